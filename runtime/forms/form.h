// A window: its controls built from a layout, its life cycle (created hidden, loaded, shown,
// unloaded) and the dispatch of its events to the program's handlers, one at a time.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/backend.h"
#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/peer.h"
#include "integer.h"
#include "program.h"

namespace rt::forms {

class Form {
 public:
  explicit Form(const FormLayout& layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormLayout& layout() const { return layout_; }
  Text caption() const { return textFromUtf8(layout_.caption); }

  // The window's outer height, title bar and borders included, in twips.
  int height() const { return height_; }
  void setHeight(int twips);
  bool shown() const { return shown_; }

  std::size_t controlCount() const { return controls_.size(); }
  Control& control(std::size_t index) { return *controls_[index]; }
  template <class Kind>
  Kind& find(std::string_view name) {
    return dynamic_cast<Kind&>(controlNamed(name));
  }

  // Creates the native window hidden, runs Load, then shows the window; its timers tick
  // from then on.
  void loadAndShow();
  // Runs the Unload handler; unless it cancels, the window goes, and with the program's
  // last window the program ends.
  void unload();

  // Events from the backend. Each runs its handler to the end; none runs once the program
  // has ended. Nothing a handler throws goes back into the window system: an error that
  // no handler trapped ends the program there.
  void dispatch(const std::function<void()>& handler);
  void closeRequested() { dispatch([this] { unload(); }); }

 protected:
  virtual void load() {}
  virtual void unloading(Integer& /*cancel*/) {}

 private:
  Control& controlNamed(std::string_view name);

  const FormLayout& layout_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<FormPeer> peer_;
  int height_;
  bool shown_ = false;
};

// Builds the program's one window, loads and shows it, and runs the message loop.
template <class Window>
int runProgram(int argc, char** argv) {
  backend::initialize(argc, argv);
  static Window window;
  window.loadAndShow();
  backend::runMessageLoop();
  endProgram(0);
}

}  // namespace rt::forms
