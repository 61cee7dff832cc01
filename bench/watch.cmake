target_link_libraries(bench_watch PRIVATE vigil_document)
target_include_directories(bench_watch PRIVATE ${PROJECT_SOURCE_DIR})

# The system calls of one check, counted with strace (bench/watch_syscalls.sh);
# the counts do not depend on the machine's speed, so the build's tests check them.
add_executable(watch_syscall_probe ${CMAKE_CURRENT_SOURCE_DIR}/watch_syscall_probe.cpp)
target_link_libraries(watch_syscall_probe PRIVATE vigil_document)
target_include_directories(watch_syscall_probe PRIVATE ${PROJECT_SOURCE_DIR})
if(VIGIL_TESTS)
  add_test(NAME watch_check_system_calls
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/watch_syscalls.sh $<TARGET_FILE:watch_syscall_probe> 200)
  set_tests_properties(watch_check_system_calls PROPERTIES LABELS unit SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
