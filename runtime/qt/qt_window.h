// The Qt side of a window of the forms layer: a top-level widget built from the layout,
// and one peer per control.
#pragma once

#include <QAccessible>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "forms/form.h"
#include "forms/peer.h"

namespace rt::qt {

class QtWindow;
class ListItemsModel;
class Announcer;

// A peer over one widget (or, for a timer, a QTimer); what a kind does not have, it ignores.
class QtControlPeer : public forms::ControlPeer {
 public:
  QtControlPeer(QtWindow& window, forms::Control& control);
  ~QtControlPeer() override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void setText(TextView text) override;
  void setHeight(int twips) override;
  void clearItems() override;
  void addItem(TextView item) override;

  QWidget* widget() const { return widget_; }

 private:
  QtWindow& window_;
  QWidget* widget_ = nullptr;   // owned by the window
  ListItemsModel* items_ = nullptr;  // a list's items, owned by its view
  std::unique_ptr<QTimer> timer_;
};

class QtWindow : public QWidget, public forms::FormPeer {
 public:
  explicit QtWindow(forms::Form& form);
  ~QtWindow() override;

  forms::ControlPeer& control(std::size_t index) override { return *peers_[index]; }
  void setOuterHeight(int twips) override;
  void show() override;
  void destroy() override;

  int toPixels(int twips) const;  // in Qt's scaled pixels
  forms::Form& form() const { return form_; }
  QWidget* widgetOf(std::size_t index) const { return peers_[index]->widget(); }
  QPushButton* defaultButton() const { return defaultButton_; }
  // Alt with this letter, as the forms layer's rule for access keys decides.
  void pressAccessKey(char32_t letter);

  // What screen readers are told (qt_accessibility.cpp). A control covered by another is
  // hidden, which the user cannot tell, so that neither Tab nor a reader reaches it; a
  // list read aloud has its lines said once it has been filled.
  void applyCoverage();
  void listChanged(const QtControlPeer& list);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double logicalDpi() const;
  void applyOuterHeight();
  void arrangeTabOrderAndStacking();
  void setUpAccessibility();
  void announceOnShow();
  QString spokenLines() const;

  forms::Form& form_;
  std::vector<std::unique_ptr<QtControlPeer>> peers_;
  QPushButton* defaultButton_ = nullptr;
  int outerHeightTwips_ = -1;
  Announcer* announcer_ = nullptr;  // owned by the window
  std::size_t readAloudList_ = forms::kNoControl;
  bool linesToSay_ = false;
};

QString toQString(TextView text);

// Screen readers announce a program's window as a frame; Qt would call a plain widget a filler.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object);

}  // namespace rt::qt
