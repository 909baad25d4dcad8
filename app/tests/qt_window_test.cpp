// The program's window as the Qt backend builds it, on Qt's offscreen platform.
#include <QAccessible>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <filesystem>
#include <QTimer>
#include <gtest/gtest.h>

#include "forms/backend.h"
#include "forms/font_fallbacks.h"
#include "forms/layout.h"
#include "frm_presentacion.h"
#include "testing/test_support.h"
#include "window_test_fixture.h"

namespace {

using rt::testing::shownBoxes;

class QtWindowTest : public app::testing::WindowTestFixture {
 protected:
  QtWindowTest() : WindowTestFixture("dos a") {}
  void start() {
    makeAndShow();
    top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("frmPresentación") && w->isVisible()) top = w;
    ASSERT_NE(top, nullptr);
  }
  template <class W = QWidget>
  W* widget(const char* name) {
    return top->findChild<W*>(QString::fromLatin1(name));
  }

  QWidget* top = nullptr;
};

TEST_F(QtWindowTest, ControlsInPixelsAt96Dpi) {
  start();
  ASSERT_EQ(top->screen()->logicalDotsPerInch(), 96.0);
  EXPECT_EQ(top->geometry().topLeft(), QPoint(22, 51)) << "client area at 330, 765 twips";
  EXPECT_EQ(top->width(), 563);
  EXPECT_EQ(top->frameGeometry().height(), 119) << "outer height 1780 twips, frame included";
  const struct {
    const char* name;
    QRect place;
  } cases[] = {
      {"cmdOtraFrase", {8, 8, 81, 25}},     {"cmdSalir", {200, 8, 81, 25}},
      {"cmdAcercaDe", {296, 8, 81, 25}},    {"cmdContar", {104, 8, 81, 25}},
      {"lstfrase", {8, 40, 545, 45}},       {"txtSegundosRiziSeguir", {528, 16, 17, 19}},
      {"lblSegundosRiziSeguir", {488, 16, 34, 17}},
      {"cmdPausa", {392, 8, 81, 25}},       {"cmdArrancarReloj", {392, 8, 81, 25}},
  };
  for (const auto& c : cases) EXPECT_EQ(widget(c.name)->geometry(), c.place) << c.name;
}

TEST_F(QtWindowTest, ListAndHeightsAreSetBeforeTheWindowIsFirstShown) {
  struct ShowWatcher : QObject {
    int items = -1, height = -1;
    QString seconds;
    bool eventFilter(QObject* o, QEvent* e) override {
      auto* w = qobject_cast<QWidget*>(o);
      if (e->type() == QEvent::Show && w && w->objectName() == QStringLiteral("frmPresentación") &&
          items < 0) {
        items = w->findChild<QListView*>()->model()->rowCount();
        height = w->frameGeometry().height();
        seconds = w->findChild<QLineEdit*>()->text();
      }
      return false;
    }
  } watcher;
  qApp->installEventFilter(&watcher);
  start();
  qApp->removeEventFilter(&watcher);
  EXPECT_EQ(watcher.items, 2);
  EXPECT_EQ(watcher.height, 119) << "1780 twips";
  EXPECT_EQ(watcher.seconds, QStringLiteral("10"));
}

TEST_F(QtWindowTest, TabOrderFocusAndDefaultButton) {
  start();
  EXPECT_EQ(top->focusWidget(), widget("cmdOtraFrase"));
  // Tab reaches the clock's button that the user sees, never the covered one.
  auto tabOrder = [&] {
    std::vector<std::string> order;
    QWidget* w = widget("cmdOtraFrase");
    do {
      order.push_back(w->objectName().toStdString());
      do w = w->nextInFocusChain(); while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(top));
    } while (w != widget("cmdOtraFrase") && order.size() < 20);
    return order;
  };
  const std::vector<std::string> before = {"cmdOtraFrase", "cmdSalir", "cmdAcercaDe", "cmdContar",
                                           "lstfrase", "txtSegundosRiziSeguir"};
  auto expected = [&](const char* clockButton) {
    auto order = before;
    order.push_back(clockButton);
    return order;
  };
  EXPECT_EQ(tabOrder(), expected("cmdPausa")) << "running: Arrancar Reloj lies covered";
  window->cmdPausa_Click();
  EXPECT_EQ(tabOrder(), expected("cmdArrancarReloj")) << "stopped: Arrancar Reloj uncovered";
  widget("cmdArrancarReloj")->setFocus();
  window->cmdArrancarReloj_Click();
  EXPECT_EQ(tabOrder(), expected("cmdPausa"));
  EXPECT_EQ(top->focusWidget(), widget("cmdPausa")) << "covered, it hands the focus to the cover";
  // The focused push button is the one Enter clicks, and the only one marked so.
  EXPECT_TRUE(widget<QPushButton>("cmdPausa")->isDefault());
  EXPECT_FALSE(widget<QPushButton>("cmdSalir")->isDefault());
  EXPECT_EQ(widget("lblSegundosRiziSeguir")->focusPolicy(), Qt::NoFocus);
  for (const char* name : {"cmdOtraFrase", "cmdSalir", "cmdAcercaDe", "cmdContar", "cmdPausa"})
    EXPECT_TRUE(widget(name)->property("text").toString().startsWith('&')) << name;
}

// One button at a time is drawn and announced as the one Enter clicks: the focused push
// button, or "Salir" while the focus is elsewhere.
TEST_F(QtWindowTest, OneDefaultButtonAtATimeFollowingTheFocus) {
  start();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  window->cmdPausa_Click();  // uncovers "Arrancar Reloj"
  const struct {
    const char* focus;
    const char* marked;
  } cases[] = {
      {"cmdOtraFrase", "cmdOtraFrase"}, {"cmdSalir", "cmdSalir"},
      {"cmdAcercaDe", "cmdAcercaDe"},   {"cmdContar", "cmdContar"},
      {"lstfrase", "cmdSalir"},         {"txtSegundosRiziSeguir", "cmdSalir"},
      {"cmdArrancarReloj", "cmdArrancarReloj"}, {"cmdOtraFrase", "cmdOtraFrase"},
      {"lstfrase", "cmdSalir"},
  };
  for (const auto& c : cases) {
    widget(c.focus)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), widget(c.focus));
    QStringList marked, announced;
    for (QPushButton* b : top->findChildren<QPushButton*>()) {
      if (b->isDefault()) marked << b->objectName();
      if (QAccessible::queryAccessibleInterface(b)->state().defaultButton)
        announced << b->objectName();
    }
    EXPECT_EQ(marked.join(' ').toStdString(), c.marked) << "focus on " << c.focus;
    EXPECT_EQ(announced.join(' ').toStdString(), c.marked) << "announced, focus on " << c.focus;
  }
}

TEST_F(QtWindowTest, EnterOnAButtonClicksItAndElsewhereClicksSalir) {
  start();
  QTest::keyClick(widget("cmdOtraFrase"), Qt::Key_Return);
  EXPECT_FALSE(rt::programHasEnded());
  EXPECT_FALSE(window->tmrAutomatico.enabled()) << "Otra Frase ran and stopped the clock";
  QTest::keyClick(widget("cmdArrancarReloj"), Qt::Key_Enter);
  EXPECT_TRUE(window->tmrAutomatico.enabled());
  QTest::keyClick(widget("lstfrase"), Qt::Key_Escape);
  QTest::keyClick(top, Qt::Key_Escape);
  EXPECT_FALSE(rt::programHasEnded()) << "Escape does nothing";
  for (const char* focus : {"lstfrase", "txtSegundosRiziSeguir"}) {
    rt::resetProgramEndedForTesting();
    QTest::keyClick(widget(focus), Qt::Key_Return);
    EXPECT_TRUE(rt::programHasEnded()) << focus;
    EXPECT_EQ(rt::programEndStatus(), 0);
  }
}

TEST_F(QtWindowTest, ParaRelojCoversArrancarReloj) {
  start();
  QWidget* pausa = widget("cmdPausa");
  const QPoint middle = pausa->geometry().center();
  EXPECT_EQ(top->childAt(middle), pausa);
  // The stacking, bottom first, as the window's children lie.
  QStringList bottomFirst;
  for (QObject* child : top->children())
    if (auto* w = qobject_cast<QWidget*>(child)) bottomFirst << w->objectName();
  EXPECT_EQ(bottomFirst, (QStringList{"lblSegundosRiziSeguir", "cmdArrancarReloj", "cmdOtraFrase",
                                      "cmdSalir", "cmdAcercaDe", "cmdContar", "lstfrase",
                                      "txtSegundosRiziSeguir", "cmdPausa"}));
  window->cmdPausa_Click();
  EXPECT_FALSE(pausa->isVisible());
  EXPECT_EQ(top->childAt(middle), widget("cmdArrancarReloj"));
  window->cmdArrancarReloj_Click();
  EXPECT_EQ(top->childAt(middle), pausa);
}

TEST_F(QtWindowTest, Fonts) {
  start();
  const QFont script = top->font();
  EXPECT_DOUBLE_EQ(script.pointSizeF(), 11.25);
  EXPECT_EQ(script.weight(), QFont::DemiBold);
  EXPECT_FALSE(script.italic() || script.underline() || script.strikeOut());
  EXPECT_EQ(widget("lstfrase")->font(), script) << "the list shows the window's font";
  const QFont sans = widget("cmdOtraFrase")->font();
  for (const char* name : {"cmdOtraFrase", "txtSegundosRiziSeguir", "lblSegundosRiziSeguir"}) {
    const QFont f = widget(name)->font();
    EXPECT_EQ(f, sans) << name;
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25);
    EXPECT_EQ(f.weight(), QFont::Normal);
  }
  EXPECT_FALSE(QFontInfo(script).family().isEmpty()) << "a face stands in where it is missing";

  // Each face is the one that Qt's own substitution of the missing face picks: the same
  // file (QFontInfo names the foundry where a family has several files) with the same glyph
  // widths, on which the list's cut rests; but asked for by a name that Qt has, so that it
  // sorts no installed fonts as fallbacks for it.
  for (const auto& fallback : rt::forms::kFontFallbacks) {
    QStringList replacements;
    for (auto face : fallback.replacements)
      replacements << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    const QString face =
        QString::fromUtf8(fallback.face.data(), static_cast<qsizetype>(fallback.face.size()));
    QFont::insertSubstitutions(face, replacements);
  }
  QString characters;  // every printable character of Windows-1252
  for (char16_t c = 0x20; c <= 0xff; ++c)
    if (c < 0x7f || c >= 0xa0) characters += QChar(c);
  characters += QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
  const struct {
    const char* face;
    QFont shown;
  } cases[] = {{"Matura MT Script Capitals", script}, {"MS Sans Serif", sans}};
  for (const auto& c : cases) {
    QFont substituted = c.shown;
    substituted.setFamily(QString::fromLatin1(c.face));
    const QFontInfo shownInfo(c.shown), substitutedInfo(substituted);
    EXPECT_EQ(shownInfo.family().toStdString(), substitutedInfo.family().toStdString()) << c.face;
    EXPECT_EQ(shownInfo.styleName().toStdString(), substitutedInfo.styleName().toStdString())
        << c.face;
    EXPECT_EQ(shownInfo.family().section(QStringLiteral(" ["), 0, 0).toStdString(),
              c.shown.family().toStdString())
        << c.face << ": asked for by the name of the face that Qt finds";
    const QFontMetricsF shownWidths(c.shown), substitutedWidths(substituted);
    for (QChar character : characters)
      EXPECT_EQ(shownWidths.horizontalAdvance(character),
                substitutedWidths.horizontalAdvance(character))
          << c.face << " U+" << std::hex << static_cast<int>(character.unicode());
  }
}

TEST_F(QtWindowTest, MessageBoxesAreModalWithTheirIconAndOneOkButton) {
  start();
  rt::testing::showRealMessageBoxes();  // the real box, answered below
  struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    int buttons = 0;
  } seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The box's text carries invisible word joiners that keep the path whole.
    seen = {box->icon(), box->windowTitle(), box->text().remove(QChar(0x2060)),
            static_cast<int>(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
  });
  window->cmdContar_Click();
  rt::testing::recordMessageBoxes();
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(seen.title, QStringLiteral("Vavize Rizi Vidivi"));
  EXPECT_EQ(seen.text, QStringLiteral("Cantidad de Vavize. Según \"d:\\vavize\\vavize.txt\" : 2 Contadas: 2"));
  EXPECT_EQ(seen.buttons, 1);
}

TEST_F(QtWindowTest, AScreenReaderCanReadTheWindow) {
  start();
  auto name = [](QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
  };
  EXPECT_EQ(name(top), QStringLiteral("Vavize Rizi Vidivi"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(top)->role(), QAccessible::Window);
  EXPECT_EQ(name(widget("cmdOtraFrase")), QStringLiteral("Otra Frase"));
  EXPECT_EQ(name(widget("cmdPausa")), QStringLiteral("Parar Reloj"));
  EXPECT_EQ(name(widget("txtSegundosRiziSeguir")), QStringLiteral("Seguir:"));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget("lstfrase"));
  QStringList items;
  for (int i = 0; i < list->childCount(); ++i) items << list->child(i)->text(QAccessible::Name);
  EXPECT_TRUE(items.contains(QStringLiteral("dos a")) && items.contains(QStringLiteral("dos b")))
      << items.join('|').toStdString();
}

}  // namespace

namespace {

TEST_F(QtWindowTest, TheWindowCarriesTheProgramsIconInBothSizes) {
  start();
  const QList<QSize> sizes = top->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));
  const QImage big = top->windowIcon().pixmap(QSize(32, 32)).toImage();
  EXPECT_EQ(big.size(), QSize(32, 32));
  EXPECT_GT(big.pixelColor(0, 0).alpha() == 0 ? 1 : 0, 0) << "a transparent corner";
}

}  // namespace

namespace {

TEST_F(QtWindowTest, AnAccessKeyClicksItsButtonAtOnce) {
  start();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  QTest::keyClick(top, Qt::Key_C, Qt::AltModifier);
  // The count report is shown within the key's own handling, not a moment later.
  ASSERT_EQ(shownBoxes().size(), 1u);
  EXPECT_FALSE(window->tmrAutomatico.enabled());
  EXPECT_EQ(top->focusWidget(), widget("cmdContar"));
  QTest::keyClick(top, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(rt::programHasEnded());
  EXPECT_EQ(rt::programEndStatus(), 0);
}

}  // namespace

namespace {

// Alt+A reaches only what the user sees: at start "Parar Reloj" covers "Arrancar Reloj",
// so "Acerca De" is clicked; with the clock stopped both are seen, and the key moves the
// focus between them without clicking either.
TEST_F(QtWindowTest, AltAReachesOnlyTheButtonsThatCanBeSeen) {
  start();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  QTest::keyClick(top, Qt::Key_A, Qt::AltModifier);
  EXPECT_FALSE(window->tmrAutomatico.enabled()) << "Acerca De stopped the clock";
  EXPECT_EQ(top->focusWidget(), widget("cmdAcercaDe"));
  for (const char* next : {"cmdArrancarReloj", "cmdAcercaDe", "cmdArrancarReloj"}) {
    QTest::keyClick(top, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(top->focusWidget(), widget(next));
    EXPECT_FALSE(window->tmrAutomatico.enabled()) << "nothing clicked, " << next;
  }
  QTest::keyClick(top, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(top->focusWidget(), widget("cmdArrancarReloj")) << "a hidden button has no key";
  EXPECT_TRUE(shownBoxes().empty());
  EXPECT_FALSE(rt::programHasEnded());
}

// The file's path is never broken across lines in a message box: the text breaks only at
// spaces. Run at 96 DPI and again on a screen of 192 DPI (offscreen-192dpi.json).
TEST_F(QtWindowTest, TheBoxesKeepThePathOnOneLine) {
  start();
  rt::testing::showRealMessageBoxes();
  struct Laid {
    QString text, name;
    int pathLines = 0, lines = 0;
  };
  const auto readAndAnswerSoon = [](Laid& laid) {
    QTimer::singleShot(0, [&laid] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      laid.text = label->text();
      laid.name = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
      // Laid out as the label draws it, in its own width.
      QTextLayout layout(laid.text, label->font());
      QTextOption option;
      option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(label->contentsRect().width());
      layout.endLayout();
      laid.lines = layout.lineCount();
      const qsizetype first = laid.text.indexOf(QStringLiteral("\"d:"));
      const qsizetype last = laid.text.indexOf(QStringLiteral(".txt\"")) + 4;
      if (first >= 0 && last > first)
        laid.pathLines = layout.lineForTextPosition(static_cast<int>(last)).lineNumber() -
                         layout.lineForTextPosition(static_cast<int>(first)).lineNumber() + 1;
      box->button(QMessageBox::Ok)->click();
    });
  };
  Laid counted, missing;
  readAndAnswerSoon(counted);
  window->cmdContar_Click();
  std::filesystem::remove(rt::testing::phraseFilePath());
  readAndAnswerSoon(missing);
  window->cmdContar.click();  // the file-not-found report, which ends the program
  rt::testing::recordMessageBoxes();
  const double dpi = top->screen()->logicalDotsPerInch() * top->screen()->devicePixelRatio();
  const struct {
    const Laid& laid;
    QString text;
  } cases[] = {
      {counted, QStringLiteral("Cantidad de Vavize. Según \"d:\\vavize\\vavize.txt\" : 2 Contadas: 2")},
      {missing, QStringLiteral("No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.laid.pathLines, 1) << dpi << " DPI, " << c.laid.lines << " lines: "
                                   << c.laid.text.toStdString();
    EXPECT_EQ(QString(c.laid.text).remove(QChar(0x2060)), c.text) << "what the box shows";
    EXPECT_EQ(c.laid.name, c.text) << "what a screen reader reads";
  }
}

// The real count report, answered as a user would; the focus is back where it was.
TEST_F(QtWindowTest, TheFocusComesBackAfterTheCountReport) {
  start();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  rt::testing::showRealMessageBoxes();
  int answered = 0;
  const auto answerSoon = [&answered] {
    QTimer::singleShot(0, [&answered] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++answered;
        box->button(QMessageBox::Ok)->click();
      }
    });
  };
  answerSoon();
  QTest::keyClick(top, Qt::Key_C, Qt::AltModifier);
  QTest::qWait(20);
  EXPECT_EQ(QApplication::focusWidget(), widget("cmdContar")) << "after Alt+C";
  widget("lstfrase")->setFocus();
  answerSoon();
  window->cmdContar_Click();
  QTest::qWait(20);
  EXPECT_EQ(QApplication::focusWidget(), widget("lstfrase")) << "after a click from the program";
  rt::testing::recordMessageBoxes();
  EXPECT_EQ(answered, 2);
}

// The tick comes a whole interval after showing: a second, never a fraction of it.
// What a screen reader finds (on the offscreen platform, where Qt sends no accessibility
// events; the events themselves are heard through Orca in tests/e2e/screen_reader.py):
// the saying, and at start the warning, as the focused control's description, taken back
// when the focus leaves; the list's current line focused while the list has the focus only.
TEST_F(QtWindowTest, ScreenReadersFindTheSayingAndTheListsLine) {
  start();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  QWidget* otraFrase = widget("cmdOtraFrase");
  EXPECT_EQ(otraFrase->accessibleDescription(),
            QStringLiteral("dos a dos b La ventana se cierra sola en diez segundos. "
                           "Alt+P detiene el reloj."));
  auto* list = widget<QListView>("lstfrase");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name),
            QStringLiteral("Frase"));
  list->setFocus();
  QTest::qWait(20);
  ASSERT_TRUE(list->hasFocus());
  EXPECT_TRUE(otraFrase->accessibleDescription().isEmpty()) << "said once";
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(list)->child(0);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->state().focused) << "the current line, the first";
  otraFrase->setFocus();
  QTest::qWait(20);
  EXPECT_FALSE(line->state().focused) << "no line focused once the focus has left";

  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  otraFrase->setFocus();
  QTest::qWait(20);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(list)->child(1)->state().focused);
  list->setFocus();
  QTest::qWait(20);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(list)->child(1)->state().focused)
      << "back on the line it left";
  otraFrase->setFocus();

  QTest::keyClick(otraFrase, Qt::Key_Return);  // Otra Frase, with the focus on it
  QTest::qWait(20);
  EXPECT_EQ(otraFrase->accessibleDescription(), QStringLiteral("dos a dos b"));
  list->setFocus();
  QTest::qWait(20);
  EXPECT_EQ(list->currentIndex().row(), 0) << "a new saying from its first line";
  otraFrase->setFocus();
  window->tmrAutomatico_Timer();
  QAccessibleTextInterface* seconds =
      QAccessible::queryAccessibleInterface(widget("txtSegundosRiziSeguir"))->textInterface();
  EXPECT_EQ(seconds->text(0, seconds->characterCount()), QStringLiteral("9"))
      << "a reader that asks reads the tick";
}

TEST_F(QtWindowTest, TheFirstTickComesNoSoonerThan900MsAfterShowing) {
  window = std::make_unique<app::FrmPresentacion>();
  window->loadAndShow();
  QElapsedTimer shown;
  shown.start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return window->segundosRestantes != 10; }, 5000));
  EXPECT_GE(shown.elapsed(), 900);
  EXPECT_EQ(window->segundosRestantes, 9);
  window->cmdPausa_Click();
}

}  // namespace

// Run also at Qt's scale factors 1.25, 1.5 and 1.75 (QT_SCALE_FACTOR), where a control's
// edges fall between the screen's pixels.
TEST_F(QtWindowTest, TheListsBottomBorderIsDrawnInsideTheWindowForOneToFiveLines) {
  start();
  for (int lines = 1; lines <= 5; ++lines) {
    std::string entry = "$\n1\n*\n1\n";
    for (int i = 0; i < lines; ++i) entry += "gqy\n";
    rt::testing::writePhraseFile(entry + "*\n");
    QTest::keyClick(widget("cmdOtraFrase"), Qt::Key_Return);
    QWidget* list = widget("lstfrase");
    const qreal ratio = top->devicePixelRatioF();
    const QImage shot = top->grab().toImage();
    ASSERT_EQ(shot.height(), qRound(top->height() * ratio));
    // Up a column through the list's middle, from the window's bottom: past the window's
    // background, the first row is the list's border, not the white of its lines.
    const int x = qRound((list->x() + list->width() / 2) * ratio);
    const QRgb background = shot.pixel(x, shot.height() - 1);
    int y = shot.height() - 1;
    while (y > 0 && shot.pixel(x, y) == background) --y;
    const QRgb border = shot.pixel(x, y);
    EXPECT_NE(border, list->palette().color(QPalette::Base).rgb())
        << lines << " line(s) at " << ratio << ": no border row under the list's white";
    EXPECT_GE(shot.height() - 1 - y, rt::forms::twipsToPixels(120, 96 * ratio) - 1)
        << lines << " line(s) at " << ratio << ": room under the list";
  }
}
