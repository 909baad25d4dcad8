/*
 * Owns a window's controls and its native peer, and takes them through creation, load, show and
 * unload. Events enter through dispatch, which drops them once the program has ended and lets no
 * exception back out to the caller.
 */
#include "forms/form.h"

#include <exception>
#include <stdexcept>

#include "forms/backend.h"
#include "program.h"

namespace rt::forms {
namespace {

std::unique_ptr<Control> makeControl(Form& form, const ControlLayout& layout, std::size_t index) {
  switch (layout.kind) {
    case ControlKind::PushButton: return std::make_unique<PushButton>(form, layout, index);
    case ControlKind::ListBox: return std::make_unique<ListBox>(form, layout, index);
    case ControlKind::TextBox: return std::make_unique<TextBox>(form, layout, index);
    case ControlKind::Label: return std::make_unique<Label>(form, layout, index);
    case ControlKind::Timer: return std::make_unique<Timer>(form, layout, index);
  }
  throw std::logic_error("unknown control kind");
}

}  // namespace

Form::Form(const FormLayout& layout) : layout_(layout), height_(layout.clientArea.height) {
  // Control i comes from layout row i, so one index serves the layout, the controls and the peer.
  for (std::size_t i = 0; i < layout.controls.size(); ++i)
    controls_.push_back(makeControl(*this, layout.controls[i], i));
}

Form::~Form() = default;

Control& Form::controlNamed(std::string_view name) {
  for (auto& control : controls_)
    if (control->name() == name) return *control;
  throw std::logic_error("no control named " + std::string(name));
}

void Form::setHeight(int twips) {
  height_ = twips;
  if (peer_) peer_->setOuterHeight(twips);
}

void Form::loadAndShow() {
  peer_ = backend::createFormPeer(*this);
  // Attached before load() runs, so that what it changes reaches the native controls while the
  // window is still hidden.
  for (auto& control : controls_) control->attach(&peer_->control(control->index()));
  dispatch([this] { load(); });
  if (programHasEnded()) return;
  // Must precede the loop below: Timer::applyToPeer does nothing while shown_ is false.
  shown_ = true;
  peer_->show();
  for (auto& control : controls_)
    if (auto* timer = dynamic_cast<Timer*>(control.get())) timer->applyToPeer();
}

void Form::unload() {
  Integer cancel = 0;
  unloading(cancel);
  // Any nonzero value keeps the window and the program running.
  if (cancel != 0) return;
  shown_ = false;
  if (peer_) {
    // The controls hold plain pointers to their peers, so they drop them before the native window
    // goes.
    for (auto& control : controls_) control->attach(nullptr);
    peer_->destroy();
  }
  // The program's one window is gone, and with it the program.
  endProgram(0);
}

void Form::dispatch(const std::function<void()>& handler) {
  if (programHasEnded()) return;
  try {
    handler();
  } catch (const ProgramEnded&) {
    // Only tests make the end throw; the program has ended and handles nothing more.
  } catch (...) {
    // Unwinding through the toolkit's own frames is undefined; end here, where it is known.
    std::terminate();
  }
}

}  // namespace rt::forms
