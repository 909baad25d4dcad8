// The start-up baseline on Qt: the least a Qt Widgets program can show, one window with one
// label.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Baseline");
  window.resize(561, 96);
  QLabel label("Vavize Rizi Vidivi", &window);
  label.move(8, 8);
  window.show();
  return app.exec();
}
