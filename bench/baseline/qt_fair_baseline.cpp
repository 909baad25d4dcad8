// The fair start-up baseline on Qt: the kinds of controls that the program's window holds,
// built plainly in one window, with the program's two faces (the script face and its
// stand-ins for the window and the list, the sans face for the rest) and a window icon
// from pixels compiled in. What the program does beyond this is its own cost.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QWidget>

#include "forms/font_fallbacks.h"
#include "vavize_icon_pixels.h"

namespace {

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPixmap iconImage(const std::uint32_t* pixels, int size) {
  return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels), size, size,
                                   size * 4, QImage::Format_ARGB32));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (const auto& fallback : rt::forms::kFontFallbacks) {
    QStringList faces;
    for (auto face : fallback.replacements) faces << fromView(face);
    QFont::insertSubstitutions(fromView(fallback.face), faces);
  }
  QIcon icon;
  icon.addPixmap(iconImage(vavize_icon::kPixels16, vavize_icon::kSize16));
  icon.addPixmap(iconImage(vavize_icon::kPixels32, vavize_icon::kSize32));
  QApplication::setWindowIcon(icon);

  QFont sans(QStringLiteral("MS Sans Serif"));
  sans.setPointSizeF(8.25);
  QApplication::setFont(sans);
  QFont script(QStringLiteral("Matura MT Script Capitals"));
  script.setPointSizeF(11.25);
  script.setWeight(QFont::DemiBold);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.setFont(script);
  window.setGeometry(22, 51, 563, 96);
  const char* buttons[] = {"&Otra Frase", "&Salir", "&Acerca De", "&Contar", "&Parar Reloj",
                           "&Arrancar Reloj"};
  int left = 8;
  for (const char* text : buttons) {
    auto* button = new QPushButton(&window);
    button->setFont(sans);
    button->setText(QString::fromUtf8(text));
    button->setGeometry(left, 8, 81, 25);
    left += 96;
  }
  auto* list = new QListView(&window);
  list->setModel(new QStringListModel({QStringLiteral("Quien madruga, Dios le ayuda.")}, list));
  list->setGeometry(8, 40, 545, 23);
  auto* seconds = new QLineEdit(&window);
  seconds->setFont(sans);
  seconds->setText(QStringLiteral("10"));
  seconds->setGeometry(528, 16, 17, 19);
  auto* label = new QLabel(&window);
  label->setFont(sans);
  label->setText(QStringLiteral("Seguir:"));
  label->setGeometry(488, 16, 34, 17);
  QTimer timer;
  timer.start(1000);
  window.show();
  return app.exec();
}
