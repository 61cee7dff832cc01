// Xlib, opened when the program first talks to an X server (the front window,
// key state, raising and hiding windows): a watch without a display never maps
// it nor the X protocol libraries it pulls in.
#include "platform/core/lazy_library.hpp"

#include <X11/Xlib.h>

namespace {
// constinit gives kX11 constant initialization, so the functions below can be called even from
// other files' static initializers without depending on the order in which files are initialized.
constinit const vigil::core::LazyLibrary kX11("libX11.so.6");
}  // namespace

// Each entry names an Xlib function, gives its parameter list as Xlib.h declares it, and then
// lists the same parameters in order as the arguments passed on. The two lists must agree in count
// and order. Every X call made in x_display.cpp has an entry here, while DefaultRootWindow and
// DefaultScreen are macros and need none.
VIGIL_LAZY_FUNCTION(kX11, XOpenDisplay, (_Xconst char *name), (name))
VIGIL_LAZY_FUNCTION(kX11, XCloseDisplay, (Display *display), (display))
VIGIL_LAZY_FUNCTION(kX11, XFlush, (Display *display), (display))
VIGIL_LAZY_FUNCTION(kX11, XSync, (Display *display, Bool discard), (display, discard))
VIGIL_LAZY_FUNCTION(kX11, XFree, (void *data), (data))
VIGIL_LAZY_FUNCTION(kX11, XInternAtom, (Display *display, _Xconst char *name, Bool onlyIfExists),
                    (display, name, onlyIfExists))
VIGIL_LAZY_FUNCTION(kX11, XGetInputFocus, (Display *display, Window *focus, int *revertTo),
                    (display, focus, revertTo))
VIGIL_LAZY_FUNCTION(kX11, XSetInputFocus,
                    (Display *display, Window focus, int revertTo, Time time),
                    (display, focus, revertTo, time))
VIGIL_LAZY_FUNCTION(kX11, XGetWindowProperty,
                    (Display *display, Window window, Atom property, long offset, long length,
                     Bool remove, Atom requestedType, Atom *actualType, int *actualFormat,
                     unsigned long *itemCount, unsigned long *bytesAfter, unsigned char **value),
                    (display, window, property, offset, length, remove, requestedType, actualType,
                     actualFormat, itemCount, bytesAfter, value))
VIGIL_LAZY_FUNCTION(kX11, XIconifyWindow, (Display *display, Window window, int screen),
                    (display, window, screen))
VIGIL_LAZY_FUNCTION(kX11, XRaiseWindow, (Display *display, Window window), (display, window))
VIGIL_LAZY_FUNCTION(kX11, XQueryKeymap, (Display *display, char keys[32]), (display, keys))
VIGIL_LAZY_FUNCTION(kX11, XQueryPointer,
                    (Display *display, Window window, Window *root, Window *child, int *rootX,
                     int *rootY, int *windowX, int *windowY, unsigned int *mask),
                    (display, window, root, child, rootX, rootY, windowX, windowY, mask))
VIGIL_LAZY_FUNCTION(kX11, XQueryTree,
                    (Display *display, Window window, Window *root, Window *parent,
                     Window **children, unsigned int *childCount),
                    (display, window, root, parent, children, childCount))
VIGIL_LAZY_FUNCTION(kX11, XSendEvent,
                    (Display *display, Window window, Bool propagate, long eventMask,
                     XEvent *event),
                    (display, window, propagate, eventMask, event))
VIGIL_LAZY_FUNCTION(kX11, XSetErrorHandler, (XErrorHandler handler), (handler))
VIGIL_LAZY_FUNCTION(kX11, XSetIOErrorExitHandler,
                    (Display *display, XIOErrorExitHandler handler, void *data),
                    (display, handler, data))
