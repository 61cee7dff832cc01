#include "platform/events/x_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace vigil::events {
namespace {

// Windows may vanish between a listing and a query; such errors are expected
// and must not end the program, as Xlib's default handler would.
int IgnoreError(Display *, XErrorEvent *) { return 0; }

// A server that goes away must not end the program, as Xlib's default handler
// of a broken connection would: the connection is then only left unusable.
void KeepRunning(Display *, void *) {}

// Runs work on a connection of its own to the server DISPLAY names (so that a
// server that ended or changed is never used again), or answers nothing.
template <typename Work>
auto WithDisplay(Work work) -> decltype(work(static_cast<Display *>(nullptr))) {
  static std::mutex mutex;  // the error handler is the process's
  const char *name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return {};
  std::lock_guard lock(mutex);
  Display *display = XOpenDisplay(name);
  if (display == nullptr) return {};
  XSetIOErrorExitHandler(display, KeepRunning, nullptr);
  const auto previous = XSetErrorHandler(IgnoreError);
  auto result = work(display);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return result;
}

std::optional<unsigned long> CardinalProperty(Display *display, Window window, const char *name,
                                              Atom type) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return std::nullopt;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count,
                         &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<unsigned long> value;
  if (data != nullptr && actualType == type && format == 32 && count == 1) {
    value = *reinterpret_cast<unsigned long *>(data);
  }
  if (data != nullptr) XFree(data);
  return value;
}

std::optional<pid_t> ProcessOfWindow(Display *display, Window window) {
  const auto pid = CardinalProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
  if (!pid || *pid == 0) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

std::vector<Window> ChildrenOf(Display *display, Window window) {
  Window root = None;
  Window parent = None;
  Window *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::vector<Window> list(children, children + count);
  if (children != nullptr) XFree(children);
  return list;
}

// The top-level windows of a process: children of the root, or of a window
// manager's frames (one level down).
std::vector<Window> WindowsOfProcess(Display *display, pid_t pid) {
  std::vector<Window> found;
  for (const Window top : ChildrenOf(display, DefaultRootWindow(display))) {
    if (ProcessOfWindow(display, top) == pid) {
      found.push_back(top);
      continue;
    }
    for (const Window inner : ChildrenOf(display, top)) {
      if (ProcessOfWindow(display, inner) == pid) found.push_back(inner);
    }
  }
  return found;
}

bool WindowManagerRuns(Display *display) {
  return CardinalProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK",
                          XA_WINDOW)
      .has_value();
}

}  // namespace

std::optional<pid_t> ActiveWindowProcess() {
  return WithDisplay([](Display *display) -> std::optional<pid_t> {
    const Window root = DefaultRootWindow(display);
    Window window = None;
    if (const auto active = CardinalProperty(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW)) {
      window = static_cast<Window>(*active);
    }
    if (window == None) {
      int revert = 0;
      XGetInputFocus(display, &window, &revert);
    }
    if (window == None || window == PointerRoot || window == root) return std::nullopt;
    // The focus may be a child of the top-level window that names the process.
    while (window != None && window != root) {
      if (const auto pid = ProcessOfWindow(display, window)) return pid;
      Window rootReturn = None;
      Window parent = None;
      Window *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) break;
      if (children != nullptr) XFree(children);
      window = parent;
    }
    return pid_t{0};
  });
}

bool ActivateProcessWindow(pid_t pid) {
  return WithDisplay([pid](Display *display) -> bool {
    const auto windows = WindowsOfProcess(display, pid);
    if (windows.empty()) return false;
    const Window window = windows.front();
    if (WindowManagerRuns(display)) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // a request from a pager, which window managers honour
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, DefaultRootWindow(display), False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
      XRaiseWindow(display, window);
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XFlush(display);
    return true;
  });
}

bool IconifyProcessWindows(pid_t pid) {
  return WithDisplay([pid](Display *display) -> bool {
    for (const Window window : WindowsOfProcess(display, pid)) {
      XIconifyWindow(display, window, DefaultScreen(display));
    }
    XFlush(display);
    return true;
  });
}

std::optional<KeyboardState> QueryKeyboardState() {
  return WithDisplay([](Display *display) -> std::optional<KeyboardState> {
    KeyboardState state;
    XQueryKeymap(display, reinterpret_cast<char *>(state.keys.data()));
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y,
                       &state.mask)) {
      state.mask = 0;
    }
    return state;
  });
}

std::optional<LayoutNames> KeyboardLayoutNames() {
  return WithDisplay([](Display *display) -> std::optional<LayoutNames> {
    const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False,
                           XA_STRING, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
      return std::nullopt;
    }
    // Five strings, each ended by a zero byte.
    std::string fields[5];
    size_t field = 0;
    for (unsigned long i = 0; i < count && field < 5; ++i) {
      if (data[i] == '\0') {
        ++field;
      } else {
        fields[field] += static_cast<char>(data[i]);
      }
    }
    XFree(data);
    if (format != 8) return std::nullopt;
    return LayoutNames{fields[0], fields[1], fields[2], fields[3], fields[4]};
  });
}

}  // namespace vigil::events
