#include "qt/qt_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QShortcutEvent>
#include <QWindow>

#include "forms/access_keys.h"
#include "forms/client_height.h"
#include "qt/border_rows.h"
#include "forms/default_button.h"
#include "qt/list_items_model.h"
#include "qt/qt_accessibility.h"
#include "qt/qt_fonts.h"
#include "qt/wayland_title_bar.h"
#include "qt/x11_frame.h"

namespace rt::qt {

using forms::ControlKind;

namespace {

// A push button whose access key the window handles: Qt's own choice among buttons that
// share a key counts a covered button as seen, and its own click is animated and performed
// a tenth of a second later, by when a message box opened by another key may be on screen,
// or the program may have been told to end.
class AccessKeyButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  bool event(QEvent* e) override {
    QtWindow* owner = e->type() == QEvent::Shortcut ? dynamic_cast<QtWindow*>(window()) : nullptr;
    if (owner) {
      const QKeySequence keys = static_cast<QShortcutEvent*>(e)->key();
      // Qt names a letter's key by the capital letter's code.
      if (!keys.isEmpty()) owner->pressAccessKey(static_cast<char32_t>(keys[0].key()));
      return true;
    }
    return QPushButton::event(e);
  }
};

}  // namespace

QString toQString(TextView text) {
  const std::u16string shown = displayText(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

QAccessibleInterface* accessibleWindow(const QString& /*className*/, QObject* object) {
  if (auto* window = dynamic_cast<QtWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

QtControlPeer::QtControlPeer(QtWindow& window, forms::Control& control)
    : window_(window) {
  const forms::ControlLayout& layout = control.layout();
  const QString text = toQString(textFromUtf8(layout.text));
  switch (layout.kind) {
    case ControlKind::PushButton: {
      auto* button = new AccessKeyButton(&window);
      button->setAutoDefault(true);  // Enter on a focused button clicks that button
      button->setDefault(layout.isDefault);
      auto& model = static_cast<forms::PushButton&>(control);
      QObject::connect(button, &QPushButton::clicked, [&model] { model.click(); });
      widget_ = button;
      break;
    }
    case ControlKind::ListBox: {
      auto* list = new SpokenListView(&window);
      items_ = new ListItemsModel(static_cast<const forms::ListBox&>(control), list);
      list->setModel(items_);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setUniformItemSizes(true);
      // Like a plain list box: a line wider than the list is cut at its right edge, where a
      // scroll bar would hide a one-line saying.
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      widget_ = list;
      break;
    }
    case ControlKind::TextBox: {
      auto* edit = new QLineEdit(&window);
      auto& model = static_cast<forms::TextBox&>(control);
      QObject::connect(edit, &QLineEdit::textEdited, [&model](const QString& typed) {
        model.userEdited(textFromUtf8(typed.toUtf8().toStdString()));
      });
      widget_ = edit;
      break;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(&window);
      label->setFocusPolicy(Qt::NoFocus);
      label->setTextFormat(Qt::PlainText);
      widget_ = label;
      break;
    }
    case ControlKind::Timer: {
      timer_ = std::make_unique<QTimer>();
      timer_->setInterval(layout.intervalMs);
      timer_->setTimerType(Qt::CoarseTimer);
      auto& model = static_cast<forms::Timer&>(control);
      QObject::connect(timer_.get(), &QTimer::timeout, [&model] { model.tick(); });
      return;
    }
  }
  widget_->setObjectName(QString::fromUtf8(layout.name.data(),
                                           static_cast<qsizetype>(layout.name.size())));
  if (!layout.spokenName.empty())
    widget_->setAccessibleName(toQString(textFromUtf8(layout.spokenName)));
  if (layout.font) widget_->setFont(fontOf(*layout.font));  // else the window's font
  // The text only once the font is the control's own: laid out in another face first, it
  // would have that face set up for nothing.
  if (auto* button = qobject_cast<QPushButton*>(widget_)) button->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) edit->setText(text);
  if (auto* label = qobject_cast<QLabel*>(widget_)) label->setText(text);
  widget_->setGeometry(window.toPixels(layout.place.left), window.toPixels(layout.place.top),
                       window.toPixels(layout.place.width), window.toPixels(layout.place.height));
}

QtControlPeer::~QtControlPeer() = default;

void QtControlPeer::setVisible(bool /*visible*/) {
  if (widget_) window_.applyCoverage();
}

void QtControlPeer::setEnabled(bool enabled) {
  if (timer_) {
    if (enabled && !timer_->isActive()) timer_->start();
    if (!enabled) timer_->stop();
  } else if (widget_) {
    widget_->setEnabled(enabled);
  }
}

void QtControlPeer::setText(TextView text) {
  // The program's own text, the countdown's ticks: a reader that asks reads it, but it is
  // not read out at every change.
  QuietAccessibility quiet;
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) edit->setText(toQString(text));
}

void QtControlPeer::setHeight(int twips) {
  if (!widget_) return;
  int height = std::max(0, window_.toPixels(twips));
  if (items_ && height > 1)
    height = heightShowingBottomBorder(widget_->y(), height, window_.devicePixelRatioF());
  widget_->resize(widget_->width(), height);
}

void QtControlPeer::clearItems() {
  if (!items_) return;
  items_->cleared();
  window_.listChanged(*this);
}

void QtControlPeer::addItem(TextView /*item*/) {
  if (!items_) return;
  items_->appended();  // the view reads it from the list control
  window_.listChanged(*this);
}

QtWindow::QtWindow(forms::Form& form) : form_(form), frame_([this] { frameChanged(); }) {
  const forms::FormLayout& layout = form.layout();
  setObjectName(QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())));
  setWindowTitle(toQString(form.caption()));
  // The window's own face comes once each control has its own, so that no face is set up
  // for a control that does not show it; until then the window and its controls are in the
  // face that the controls carry (applicationFontFor).
  setAttribute(Qt::WA_DeleteOnClose, false);
  for (std::size_t i = 0; i < form.controlCount(); ++i) {
    peers_.push_back(std::make_unique<QtControlPeer>(*this, form.control(i)));
    if (form.control(i).layout().isDefault) {
      defaultButton_ = qobject_cast<QPushButton*>(peers_.back()->widget());
      defaultIndex_ = i;
    }
  }
  // The focus moves after the buttons' own focus handling, which in a window that is not a
  // dialog would leave a focused button and the window's default both marked.
  focusFollower_ =
      QObject::connect(qApp, &QApplication::focusChanged, this, [this] { followFocus(); });
  setFont(fontOf(layout.font));
  arrangeTabOrderAndStacking();
  setUpAccessibility();
  const forms::Place& area = layout.clientArea;
  setGeometry(toPixels(area.left), toPixels(area.top), toPixels(area.width), toPixels(area.height));
  setFixedSize(toPixels(area.width), toPixels(area.height));
}

// Deleting the controls moves the focus, after this window's own members are gone.
QtWindow::~QtWindow() { QObject::disconnect(focusFollower_); }

double QtWindow::logicalDpi() const {
  const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  return where ? where->logicalDotsPerInch() : 96.0;
}

int QtWindow::toPixels(int twips) const { return forms::twipsToPixels(twips, logicalDpi()); }

void QtWindow::arrangeTabOrderAndStacking() {
  QWidget* previous = nullptr;
  for (const auto& peer : peers_) {  // the layout lists controls in tab order
    QWidget* w = peer->widget();
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  // Raising bottom first leaves the first of the list on top.
  const auto stacking = form_.layout().stacking;
  for (auto it = stacking.rbegin(); it != stacking.rend(); ++it)
    if (QWidget* w = peers_[*it]->widget()) w->raise();
  // A label names the control it stands for, for screen readers.
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(peers_[i]->widget());
    const std::size_t named = form_.control(i).layout().names.index;
    if (label && named != forms::kNoControl) label->setBuddy(peers_[named]->widget());
  }
}

void QtWindow::setOuterHeight(int twips) {
  outerHeightTwips_ = twips;
  applyOuterHeight();
}

int QtWindow::controlsBottom(qreal ratio) const {
  int bottom = 0;
  for (const auto& peer : peers_)
    if (const QWidget* w = peer->widget(); w && !w->isHidden())
      // A screen row that its bottom edge passes through counts as room under it.
      bottom = std::max(bottom, static_cast<int>((w->y() + w->height()) * ratio + 1e-6));
  return bottom;
}

void QtWindow::applyOuterHeight() {
  if (outerHeightTwips_ < 0) return;
  // Worked out in the screen's own pixels, which Qt scales by the device pixel ratio.
  const qreal ratio = devicePixelRatioF();
  // An X11 window manager frames the window only when it maps it; until then the client
  // area takes the whole height. Asking Qt for the frame before that would also leave it
  // holding an empty frame that it does not look up again when the real one comes.
  int frame = 0;
  const QWindow* native = windowHandle();
  if (const auto announced = frame_.height())
    frame = *announced;
  else if (!onX11() || (native && native->isExposed()))
    frame = qRound((frameGeometry().height() - geometry().height()) * ratio);
  const int client = forms::clientHeightPixels(outerHeightTwips_, frame, controlsBottom(ratio),
                                               logicalDpi() * ratio);
  // Not short of that by as much as half a screen pixel, however Qt rounds its own pixels
  // to the screen's.
  int height = qRound(client / ratio);
  if (height * ratio < client - 0.5) ++height;
  setFixedHeight(std::max(1, height));
}

bool QtWindow::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  switch (e->type()) {
    case QEvent::Show:
      // The frame comes with the native window's first exposure, which the widget never
      // sees as an event of its own.
      if (QWindow* native = windowHandle()) native->installEventFilter(this);
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
      applyOuterHeight();
      break;
    default:
      break;
  }
  return handled;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == windowHandle() && e->type() == QEvent::Expose) applyOuterHeight();
  return QWidget::eventFilter(watched, e);
}

void QtWindow::followFocus() {
  std::size_t focused = forms::kNoControl;
  for (std::size_t i = 0; i < peers_.size(); ++i)
    if (QWidget* w = peers_[i]->widget(); w && w == focusWidget()) focused = i;
  const std::size_t marked = forms::buttonThatEnterClicks(form_.layout(), focused, defaultIndex_);
  for (std::size_t i = 0; i < peers_.size(); ++i)
    if (auto* button = qobject_cast<QPushButton*>(peers_[i]->widget()))
      button->setDefault(i == marked);
}

void QtWindow::show() {
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    QWidget* w = peers_[i]->widget();
    if (w && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(this)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  followFocus();
  announceOnShow();
  // Mapped once, at its final height: where the window manager tells the frame before the
  // window is mapped, the window waits for it, a moment at most.
  if (frame_.requestBeforeMap(*this)) {
    waitingForFrame_ = true;
    QTimer::singleShot(kFrameWaitMs, this, [this] { map(); });
    return;
  }
  map();
}

void QtWindow::frameChanged() {
  applyOuterHeight();
  if (waitingForFrame_) map();
}

void QtWindow::map() {
  waitingForFrame_ = false;
  if (mapped_) return;
  mapped_ = true;
  // A window manager that works out a frame for a window not yet mapped may move it.
  const forms::Place& area = form_.layout().clientArea;
  if (geometry().topLeft() != QPoint(toPixels(area.left), toPixels(area.top)))
    setGeometry(toPixels(area.left), toPixels(area.top), width(), height());
  showWithOwnTitleBar(*this);
  activateWindow();
}

void QtWindow::destroy() {
  waitingForFrame_ = false;
  mapped_ = true;  // and never again
  hide();
}

void QtWindow::pressAccessKey(char32_t letter) {
  std::vector<forms::ControlState> states(peers_.size());
  std::size_t focused = forms::kNoControl;
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    QWidget* w = peers_[i]->widget();
    states[i] = {w && w->isVisibleTo(this), w && w->isEnabled()};
    if (w && w == focusWidget()) focused = i;
  }
  const forms::AccessKeyAction action =
      forms::accessKeyAction(form_.layout(), states, focused, letter);
  using Kind = forms::AccessKeyAction::Kind;
  if (action.kind != Kind::Click && action.kind != Kind::Focus) return;
  QWidget* target = peers_[action.index]->widget();
  target->setFocus(Qt::ShortcutFocusReason);
  if (auto* button = qobject_cast<QPushButton*>(target); button && action.kind == Kind::Click)
    button->click();
}

void QtWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Keys that the focused control leaves alone click the default button.
      if (defaultButton_ && defaultButton_->isVisible() && defaultButton_->isEnabled())
        defaultButton_->click();
      event->accept();
      return;
    case Qt::Key_Escape:  // no button cancels
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void QtWindow::closeEvent(QCloseEvent* event) {
  // The window goes only through its own unloading, which ends the program.
  event->ignore();
  form_.closeRequested();
}

}  // namespace rt::qt
