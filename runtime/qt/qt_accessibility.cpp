#include "qt/qt_accessibility.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "forms/access_keys.h"
#include "qt/qt_window.h"

namespace rt::qt {

namespace {

void dropUpdate(QAccessibleEvent* /*event*/) {}

void setDescriptionQuietly(QWidget& widget, const QString& text) {
  QuietAccessibility quiet;
  widget.setAccessibleDescription(text);
}

}  // namespace

QuietAccessibility::QuietAccessibility()
    : previous_(QAccessible::installUpdateHandler(dropUpdate)) {}

QuietAccessibility::~QuietAccessibility() { QAccessible::installUpdateHandler(previous_); }

void SpokenListView::reset() {
  row_ = 0;
  QListView::reset();
}

void SpokenListView::focusInEvent(QFocusEvent* event) {
  QAbstractItemModel* items = model();
  if (!items || items->rowCount() == 0 || !selectionModel()) {
    QListView::focusInEvent(event);
    return;
  }
  // Back on the line it left (Qt's own choice would be the first); told below, once the
  // list's own focus has been told.
  if (!currentIndex().isValid()) {
    QuietAccessibility quiet;
    selectionModel()->setCurrentIndex(items->index(std::clamp(row_, 0, items->rowCount() - 1), 0),
                                      QItemSelectionModel::NoUpdate);
  }
  QListView::focusInEvent(event);
  // Qt tells of the list's focus after this, and of its current line only when the line
  // changes: the line is told as focused once the list's focus has been told.
  QTimer::singleShot(0, this, [this] {
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
  });
}

void SpokenListView::focusOutEvent(QFocusEvent* event) {
  // Qt marks the current line as focused whether or not the list has the focus.
  if (const QModelIndex current = currentIndex(); current.isValid() && selectionModel()) {
    row_ = current.row();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent lost(this, changed);
    lost.setChild(row_);
    QAccessible::updateAccessibility(&lost);
  }
  QListView::focusOutEvent(event);
}

Announcer::Announcer(QWidget& window) : QObject(&window), window_(window) {
  connect(qApp, &QApplication::focusChanged, this, &Announcer::focusChanged);
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { settled_ = QApplication::focusWidget(); });
}

void Announcer::announce(const QString& text) {
  QWidget* target = window_.focusWidget();
  if (!target) target = &window_;
  if (holder_ && holder_ != target) setDescriptionQuietly(*holder_, QString());
  holder_ = target;
  // Emptied first: the same text again is a change all the same.
  setDescriptionQuietly(*target, QString());
  if (target == settled_ && target->hasFocus())
    target->setAccessibleDescription(text);
  else
    setDescriptionQuietly(*target, text);
}

void Announcer::focusChanged(QWidget* old, QWidget* /*now*/) {
  if (!holder_ || old != holder_) return;
  setDescriptionQuietly(*holder_, QString());
  holder_ = nullptr;
}

// --- The window's side

void QtWindow::setUpAccessibility() {
  announcer_ = new Announcer(*this);
  for (std::size_t i = 0; i < form_.controlCount(); ++i)
    if (form_.control(i).layout().readAloud) readAloudList_ = i;
  // Screen readers learn the language of the application from Qt's default locale (the
  // accessibility bus's GetLocale); nothing that the window shows is formatted by it.
  const std::string_view language = form_.layout().language;
  if (!language.empty())
    QLocale::setDefault(
        QLocale(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()))));
  applyCoverage();
}

void QtWindow::applyCoverage() {
  std::vector<forms::ControlState> states(peers_.size());
  for (std::size_t i = 0; i < peers_.size(); ++i) states[i].visible = form_.control(i).visible();
  std::vector<QWidget*> uncovered, covered, hidden;
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    QWidget* w = peers_[i]->widget();
    if (!w) continue;
    const bool isCovered = states[i].visible && forms::isCovered(form_.layout(), states, i);
    const bool wanted = states[i].visible && !isCovered;
    if (wanted && w->isHidden()) uncovered.push_back(w);
    if (!wanted && !w->isHidden()) (isCovered ? covered : hidden).push_back(w);
  }
  // Shown first, so that a control hidden with the focus gives it to the next one seen.
  for (QWidget* w : uncovered) w->setVisible(true);
  for (QWidget* w : covered) {
    // The focus goes to the control that now lies over the covered one.
    if (w == focusWidget())
      for (QWidget* above : uncovered)
        if (above->focusPolicy() != Qt::NoFocus) {
          above->setFocus(Qt::OtherFocusReason);
          break;
        }
    w->setVisible(false);
  }
  for (QWidget* w : hidden) w->setVisible(false);
  // The focus may have moved without the application's focus signal (a window not active).
  followFocus();
}

QString QtWindow::spokenLines() const {
  if (readAloudList_ == forms::kNoControl) return {};
  const auto& list = static_cast<const forms::ListBox&>(form_.control(readAloudList_));
  QStringList lines;
  for (const Text& item : list.items()) lines << toQString(item);
  return lines.join(QLatin1Char(' ')).trimmed();
}

void QtWindow::announceOnShow() {
  linesToSay_ = false;  // said here with the rest
  QString text = spokenLines();
  const std::string_view onShow = form_.layout().spokenOnShow;
  if (!onShow.empty()) {
    if (!text.isEmpty()) text += QLatin1Char(' ');
    text += toQString(textFromUtf8(onShow));
  }
  if (!text.isEmpty()) announcer_->announce(text);
}

void QtWindow::listChanged(const QtControlPeer& list) {
  if (readAloudList_ == forms::kNoControl || peers_[readAloudList_].get() != &list || linesToSay_)
    return;
  // Said once the handler that fills the list has returned, whole.
  linesToSay_ = true;
  QTimer::singleShot(0, this, [this] {
    if (!linesToSay_) return;
    linesToSay_ = false;
    if (isVisible()) announcer_->announce(spokenLines());
  });
}

}  // namespace rt::qt
