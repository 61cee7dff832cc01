// libdbus, opened when the program first talks to a message bus (a reveal, a
// notification, a process query), not when it starts: a watch that never does
// maps neither it nor libsystemd and the compression and crypto libraries behind
// it. The definitions are visible outside libvigil, since the desktop services
// build their own messages (notifications) with the same calls.
#include "platform/core/lazy_library.hpp"

#include <dbus/dbus.h>

#include <cstdarg>
#include <cstring>

namespace {
// constinit makes this object constant-initialised, so no constructor runs before main. The name
// passed is the library's runtime soname.
constinit const vigil::core::LazyLibrary kDbus("libdbus-1.so.3");
}  // namespace

// Defines an exported function with libdbus's name and parameters that forwards to the lazily
// opened symbol. Without the library it yields a value-initialised result of the real call's type:
// a null pointer for the connection and message calls, 0 for dbus_bool_t, and nothing for void.
// Pasting name before the parenthesised arguments forms the call expression that decltype inspects
// without evaluating it.
#define VIGIL_DBUS_FUNCTION(name, parameters, arguments) \
  VIGIL_LAZY_FUNCTION_DEFINITION("default", kDbus, name, parameters, arguments, \
                                 decltype(name arguments)())
// This is the same wrapper with an explicit fallback expression. It suits calls such as the error
// helpers, whose answer must stay meaningful when libdbus is absent: dbus_error_is_set then
// reports an error only if the caller's structure already names one.
#define VIGIL_DBUS_FUNCTION_OR(name, parameters, arguments, fallback) \
  VIGIL_LAZY_FUNCTION_DEFINITION("default", kDbus, name, parameters, arguments, fallback)

// Errors live in the caller's structure: without the library they stay empty
// and are still read correctly.
VIGIL_DBUS_FUNCTION_OR(dbus_error_init, (DBusError *error), (error), void(*error = DBusError{}))
VIGIL_DBUS_FUNCTION(dbus_error_free, (DBusError *error), (error))
VIGIL_DBUS_FUNCTION_OR(dbus_error_is_set, (const DBusError *error), (error),
                       error->name != nullptr)
VIGIL_DBUS_FUNCTION_OR(dbus_error_has_name, (const DBusError *error, const char *name),
                       (error, name),
                       error->name != nullptr && std::strcmp(error->name, name) == 0)

VIGIL_DBUS_FUNCTION(dbus_connection_open_private, (const char *address, DBusError *error),
                    (address, error))
VIGIL_DBUS_FUNCTION(dbus_connection_close, (DBusConnection *connection), (connection))
VIGIL_DBUS_FUNCTION(dbus_connection_unref, (DBusConnection *connection), (connection))
VIGIL_DBUS_FUNCTION(dbus_connection_get_is_connected, (DBusConnection *connection), (connection))
VIGIL_DBUS_FUNCTION(dbus_connection_set_exit_on_disconnect,
                    (DBusConnection *connection, dbus_bool_t exit), (connection, exit))
VIGIL_DBUS_FUNCTION(dbus_connection_read_write, (DBusConnection *connection, int timeout),
                    (connection, timeout))
VIGIL_DBUS_FUNCTION(dbus_connection_pop_message, (DBusConnection *connection), (connection))
VIGIL_DBUS_FUNCTION(dbus_connection_send_with_reply_and_block,
                    (DBusConnection *connection, DBusMessage *message, int timeout,
                     DBusError *error),
                    (connection, message, timeout, error))
VIGIL_DBUS_FUNCTION(dbus_bus_register, (DBusConnection *connection, DBusError *error),
                    (connection, error))
VIGIL_DBUS_FUNCTION(dbus_bus_add_match,
                    (DBusConnection *connection, const char *rule, DBusError *error),
                    (connection, rule, error))

VIGIL_DBUS_FUNCTION(dbus_message_new_method_call,
                    (const char *destination, const char *path, const char *interface,
                     const char *method),
                    (destination, path, interface, method))
VIGIL_DBUS_FUNCTION(dbus_message_unref, (DBusMessage *message), (message))
VIGIL_DBUS_FUNCTION(dbus_message_is_signal,
                    (DBusMessage *message, const char *interface, const char *name),
                    (message, interface, name))
VIGIL_DBUS_FUNCTION(dbus_message_iter_init_append, (DBusMessage *message, DBusMessageIter *iter),
                    (message, iter))
VIGIL_DBUS_FUNCTION(dbus_message_iter_append_basic,
                    (DBusMessageIter *iter, int type, const void *value), (iter, type, value))
VIGIL_DBUS_FUNCTION(dbus_message_iter_open_container,
                    (DBusMessageIter *iter, int type, const char *signature,
                     DBusMessageIter *child),
                    (iter, type, signature, child))
VIGIL_DBUS_FUNCTION(dbus_message_iter_close_container,
                    (DBusMessageIter *iter, DBusMessageIter *child), (iter, child))
VIGIL_DBUS_FUNCTION(dbus_message_iter_abandon_container,
                    (DBusMessageIter *iter, DBusMessageIter *child), (iter, child))
VIGIL_DBUS_FUNCTION(dbus_message_iter_abandon_container_if_open,
                    (DBusMessageIter *iter, DBusMessageIter *child), (iter, child))

// The two calls with variable arguments go to the library's va_list forms.
VIGIL_DBUS_FUNCTION(dbus_message_append_args_valist,
                    (DBusMessage *message, int firstType, va_list arguments),
                    (message, firstType, arguments))
VIGIL_DBUS_FUNCTION(dbus_message_get_args_valist,
                    (DBusMessage *message, DBusError *error, int firstType, va_list arguments),
                    (message, error, firstType, arguments))

extern "C" __attribute__((visibility("default"))) dbus_bool_t dbus_message_append_args(
    DBusMessage *message, int firstType, ...) {
  // va_start needs the last named parameter, firstType. The list goes to the _valist wrapper,
  // which carries the lazy fallback. va_end runs before the result is returned, so the list is
  // closed on every path.
  va_list arguments;
  va_start(arguments, firstType);
  const dbus_bool_t appended = dbus_message_append_args_valist(message, firstType, arguments);
  va_end(arguments);
  return appended;
}

// This follows the same pattern for reading arguments. Without the library, the _valist wrapper
// returns 0, so callers see the arguments as unread.
extern "C" __attribute__((visibility("default"))) dbus_bool_t dbus_message_get_args(
    DBusMessage *message, DBusError *error, int firstType, ...) {
  va_list arguments;
  va_start(arguments, firstType);
  // The caller's DBusError is passed through unchanged, so a read failure is reported in the
  // caller's own structure.
  const dbus_bool_t read = dbus_message_get_args_valist(message, error, firstType, arguments);
  va_end(arguments);
  return read;
}
