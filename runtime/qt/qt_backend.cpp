// The forms layer's services on Qt Widgets.
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <cstdlib>

#include "forms/backend.h"
#include "qt/display_opening.h"
#include "qt/message_text.h"
#include "qt/qt_fonts.h"
#include "qt/qt_window.h"

// The icon's PNGs are compiled into this static library; nothing else would pull them in.
static void loadIconResource() { Q_INIT_RESOURCE(vavize_icon); }

namespace rt::backend {
namespace {

int storedArgc = 0;
QPointer<qt::QtWindow> shownWindow;

// The icon's two images, built into the program. The installed theme holds the same
// images for the desktop's menus; looking them up there at start-up costs more than the
// window takes to appear.
QIcon programIcon() {
  loadIconResource();
  QIcon icon;
  icon.addFile(QStringLiteral(":/vavize/vavize-16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/vavize/vavize-32.png"), QSize(32, 32));
  return icon;
}

}  // namespace

void initialize(int& argc, char** argv) {
  if (QApplication::instance()) return;
  storedArgc = argc;
  QApplication::setApplicationName(QStringLiteral("vavize"));
  QApplication::setDesktopFileName(QStringLiteral("vavize"));
  qt::openDisplayOrExit(storedArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(programIcon());
  qt::registerFontFallbacks();
  QAccessible::installFactory(qt::accessibleWindow);
}

std::unique_ptr<forms::FormPeer> createFormPeer(forms::Form& form) {
  auto window = std::make_unique<qt::QtWindow>(form);
  shownWindow = window.get();
  return window;
}

void showMessageBox(TextView prompt, MessageBoxStyle style, TextView title) {
  const QMessageBox::Icon icon =
      style == MessageBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::Information;
  QWidget* owner = shownWindow && shownWindow->isVisible() ? shownWindow.data() : nullptr;
  const QString text = qt::toQString(prompt);
  QMessageBox box(icon, qt::toQString(title), qt::breakingOnlyAtSpaces(text), QMessageBox::Ok,
                  owner);
  box.setTextFormat(Qt::PlainText);
  // A screen reader reads the text as it is, without the marks that keep words whole.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setAccessibleName(text);
  box.exec();
  // Without a window manager nothing hands the keyboard back to the window.
  if (owner) owner->activateWindow();
}

int runMessageLoop() { return QApplication::exec(); }

void exitProcess(int status) { std::_Exit(status); }

}  // namespace rt::backend
