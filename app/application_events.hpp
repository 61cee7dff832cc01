// The program's handlers for the events that reach it: open documents and
// quit. The front ends install them while they run, with what each does to
// open a document and to quit.
#pragma once

#include "platform/core/base_types.h"

#include <functional>
#include <string>

namespace vigil::app {

class ApplicationEventHandlers {
 public:
  // openDocument gets the path of each document an open-documents event names
  // (in order) and answers whether it opened; quit is called for a quit event.
  ApplicationEventHandlers(std::function<bool(const std::string &path)> openDocument,
                           std::function<void()> quit);
  ~ApplicationEventHandlers();
  ApplicationEventHandlers(const ApplicationEventHandlers &) = delete;
  ApplicationEventHandlers &operator=(const ApplicationEventHandlers &) = delete;

 private:
  std::function<bool(const std::string &)> openDocument_;
  std::function<void()> quit_;
};

}  // namespace vigil::app
