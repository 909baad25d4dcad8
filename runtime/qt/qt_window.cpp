#include "qt/qt_window.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcutEvent>
#include <QStringList>

#include "forms/font_fallbacks.h"
#include "qt/list_items_model.h"

namespace rt::qt {

using forms::ControlKind;

namespace {

// A push button that its access key clicks at once. Qt's own button animates the click and
// performs it a tenth of a second later, by when a message box opened by another key may be
// on screen, or the program may have been told to end.
class AccessKeyButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
      setFocus(Qt::ShortcutFocusReason);
      click();
      return true;
    }
    return QPushButton::event(e);  // a key shared by two buttons moves the focus between them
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

void registerFontFallbacks() {
  for (const auto& fallback : forms::kFontFallbacks) {
    QStringList faces;
    for (auto face : fallback.replacements)
      faces << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    QFont::insertSubstitutions(
        QString::fromUtf8(fallback.face.data(), static_cast<qsizetype>(fallback.face.size())),
        faces);
  }
}

QFont fontOf(const forms::FontLayout& layout) {
  QFont font(QString::fromUtf8(layout.face.data(), static_cast<qsizetype>(layout.face.size())));
  font.setPointSizeF(layout.points);
  font.setWeight(static_cast<QFont::Weight>(layout.weight));
  font.setItalic(layout.italic);
  font.setUnderline(layout.underline);
  font.setStrikeOut(layout.strikethrough);
  return font;
}

QtControlPeer::QtControlPeer(QtWindow& window, forms::Control& control)
    : window_(window) {
  const forms::ControlLayout& layout = control.layout();
  const QString text = toQString(textFromUtf8(layout.text));
  switch (layout.kind) {
    case ControlKind::PushButton: {
      auto* button = new AccessKeyButton(text, &window);
      button->setAutoDefault(true);  // Enter on a focused button clicks that button
      button->setDefault(layout.isDefault);
      auto& model = static_cast<forms::PushButton&>(control);
      QObject::connect(button, &QPushButton::clicked, [&model] { model.click(); });
      widget_ = button;
      break;
    }
    case ControlKind::ListBox: {
      auto* list = new QListView(&window);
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
      auto* edit = new QLineEdit(text, &window);
      auto& model = static_cast<forms::TextBox&>(control);
      QObject::connect(edit, &QLineEdit::textEdited, [&model](const QString& typed) {
        model.userEdited(textFromUtf8(typed.toUtf8().toStdString()));
      });
      widget_ = edit;
      break;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(text, &window);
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
  if (layout.font) widget_->setFont(fontOf(*layout.font));  // else the window's font
  widget_->setGeometry(window.toPixels(layout.place.left), window.toPixels(layout.place.top),
                       window.toPixels(layout.place.width), window.toPixels(layout.place.height));
}

QtControlPeer::~QtControlPeer() = default;

void QtControlPeer::setVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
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
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) edit->setText(toQString(text));
}

void QtControlPeer::setHeight(int twips) {
  if (widget_) widget_->resize(widget_->width(), std::max(0, window_.toPixels(twips)));
}

void QtControlPeer::clearItems() {
  if (items_) items_->cleared();
}

void QtControlPeer::addItem(TextView /*item*/) {
  if (items_) items_->appended();  // the view reads it from the list control
}

QtWindow::QtWindow(forms::Form& form) : form_(form) {
  const forms::FormLayout& layout = form.layout();
  setObjectName(QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())));
  setWindowTitle(toQString(form.caption()));
  setFont(fontOf(layout.font));
  setAttribute(Qt::WA_DeleteOnClose, false);
  for (std::size_t i = 0; i < form.controlCount(); ++i) {
    peers_.push_back(std::make_unique<QtControlPeer>(*this, form.control(i)));
    if (form.control(i).layout().isDefault)
      defaultButton_ = qobject_cast<QPushButton*>(peers_.back()->widget());
  }
  arrangeTabOrderAndStacking();
  const forms::Place& area = layout.clientArea;
  setGeometry(toPixels(area.left), toPixels(area.top), toPixels(area.width), toPixels(area.height));
  setFixedSize(toPixels(area.width), toPixels(area.height));
}

QtWindow::~QtWindow() = default;

int QtWindow::toPixels(int twips) const {
  const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  return forms::twipsToPixels(twips, where ? where->logicalDotsPerInch() : 96.0);
}

void QtWindow::arrangeTabOrderAndStacking() {
  QWidget* previous = nullptr;
  for (std::size_t i = 0; i < peers_.size(); ++i) {  // the layout lists controls in tab order
    QWidget* w = peers_[i]->widget();
    if (!w || form_.control(i).layout().tabIndex < 0 || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  // Raising bottom first leaves the first of the list on top.
  const auto stacking = form_.layout().stacking;
  for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
    for (std::size_t i = 0; i < peers_.size(); ++i)
      if (form_.control(i).name() == *it && peers_[i]->widget()) peers_[i]->widget()->raise();
  }
  // A label names the control it stands for, for screen readers.
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(peers_[i]->widget());
    const auto names = form_.control(i).layout().names;
    if (!label || names.empty()) continue;
    for (std::size_t j = 0; j < peers_.size(); ++j)
      if (form_.control(j).name() == names) label->setBuddy(peers_[j]->widget());
  }
}

void QtWindow::setOuterHeight(int twips) {
  outerHeightPx_ = toPixels(twips);
  applyOuterHeight();
}

void QtWindow::applyOuterHeight() {
  if (outerHeightPx_ < 0) return;
  // The frame's height is known once the window system has framed the window; until then
  // the client area takes the whole height, and it is set again when the frame appears.
  const int frame = std::max(0, frameGeometry().height() - geometry().height());
  setFixedHeight(std::max(1, outerHeightPx_ - frame));
}

bool QtWindow::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  if (e->type() == QEvent::Show || e->type() == QEvent::Move) applyOuterHeight();
  return handled;
}

void QtWindow::show() {
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    QWidget* w = peers_[i]->widget();
    if (w && form_.control(i).layout().tabIndex >= 0 && w->focusPolicy() != Qt::NoFocus &&
        w->isVisibleTo(this)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  QWidget::show();
  activateWindow();
}

void QtWindow::destroy() { hide(); }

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
