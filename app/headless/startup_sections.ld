/* The code every start runs before any function of the program (.init) and the
   stubs through which it calls the C library (.plt) go first in the code, next
   to the functions that start a watch, instead of after all the program's code
   in a block of their own. */
SECTIONS {
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .plt : { *(.plt) }
} INSERT BEFORE .text;
