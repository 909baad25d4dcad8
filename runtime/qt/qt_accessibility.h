// What the window tells screen readers beyond what Qt tells by itself, and what it keeps
// from them: nothing of this shows on screen.
#pragma once

#include <QAccessible>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace rt::qt {

// While it lives, Qt tells screen readers of no change: for changes that the program makes
// on its own and a reader should not read out one by one (the countdown's ticks), while
// a reader that asks still gets the control's new state.
class QuietAccessibility {
 public:
  QuietAccessibility();
  ~QuietAccessibility();
  QuietAccessibility(const QuietAccessibility&) = delete;
  QuietAccessibility& operator=(const QuietAccessibility&) = delete;

 private:
  QAccessible::UpdateHandler previous_;
};

// A list view whose current line is what a screen reader reads: when the list gets the
// focus, its current line (the first at first) is told as focused, so that a reader
// speaks it even when it is the only line and no arrow key can move to it; when the focus
// leaves, no line stays marked as focused.
class SpokenListView : public QListView {
 public:
  using QListView::QListView;
  void reset() override;  // a new saying starts at its first line

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int row_ = 0;  // the current line while the list has not the focus
};

// Says a text through the screen reader, once, without showing it: the text becomes the
// accessible description of the control with the focus. Readers speak a description that
// changes on the focused control (Orca: object:property-change:accessible-description),
// and the description of a control that gets the focus with it; where the focus has just
// moved, Qt's own focus event will bring the text, and a change event would have it said
// twice. The text goes when the focus leaves the control, so that it is said only once.
class Announcer : public QObject {
 public:
  explicit Announcer(QWidget& window);
  void announce(const QString& text);

 private:
  void focusChanged(QWidget* old, QWidget* now);

  QWidget& window_;
  QPointer<QWidget> holder_;   // the control whose description holds the text
  QPointer<QWidget> settled_;  // the focus when the event loop last waited
};

}  // namespace rt::qt
