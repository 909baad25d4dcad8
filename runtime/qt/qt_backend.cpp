// The forms layer's services on Qt Widgets.
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <cstdlib>

#include "forms/backend.h"
#include "qt/display_opening.h"
#include "qt/message_text.h"
#include "qt/qt_fonts.h"
#include "qt/qt_window.h"
#include "vavize_icon_pixels.h"

namespace rt::backend {
namespace {

int storedArgc = 0;
QPointer<qt::QtWindow> shownWindow;

// The icon's two images, built into the program as pixels. The installed theme holds the
// same images for the desktop's menus; looking them up there at start-up costs more than
// the window takes to appear, and decoding a PNG would have Qt load every image-format
// plugin first.
QPixmap iconImage(const std::uint32_t* pixels, int size) {
  const QImage image(reinterpret_cast<const uchar*>(pixels), size, size, size * 4,
                     QImage::Format_ARGB32);
  return QPixmap::fromImage(image);  // a copy: the image only wraps the constant pixels
}

QIcon programIcon() {
  QIcon icon;
  icon.addPixmap(iconImage(vavize_icon::kPixels16, vavize_icon::kSize16));
  icon.addPixmap(iconImage(vavize_icon::kPixels32, vavize_icon::kSize32));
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
  QAccessible::installFactory(qt::accessibleWindow);
}

std::unique_ptr<forms::FormPeer> createFormPeer(forms::Form& form) {
  // The face that the controls carry becomes the application's before the window is made,
  // so that the window and every control start in it: Qt passes a new application font on
  // to the widgets there are only once its message loop runs. A control laid out in Qt's
  // default face first would have that face set up for nothing, and where the default's
  // name is no installed face, searched for among every installed font.
  if (const auto font = qt::applicationFontFor(form.layout())) QApplication::setFont(*font);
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
