// The calculator's main window on the Qt screen: drawn from template 300.
#include "calc/vexilo.h"
#include "platform/clipboard.h"
#include "platform/ctl3d.h"
#include "qt_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace qttest;

namespace {

// The base SetUp installs the Qt screen before the window is made, and the base TearDown destroys
// every top-level window, so this fixture needs no TearDown of its own.
class MainWindowTest : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use main and top
        // without checking them again.
        ASSERT_NE(main, nullptr);
        top = screen->TopOf(main);
        ASSERT_NE(top, nullptr);
    }
    QString Name(int id) { return Text(id, QAccessible::Name); }
    QString Value(int id) { return Text(id, QAccessible::Value); }
    // A control without an accessible interface yields an empty string, so a test reports a wrong
    // name rather than reading through a null pointer.
    QString Text(int id, QAccessible::Text which) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Control(main, id));
        return a ? a->text(which) : QString();
    }
    HWND main = nullptr;
    TopWindow* top = nullptr;
};

} // namespace

TEST_F(MainWindowTest, EveryControlStandsAtItsTemplateRectangleInPixels) {
    const DialogTemplate* tpl = FindDialogTemplate(VexiloInstance(), 300);
    ASSERT_NE(tpl, nullptr);
    // The expected pixels are worked out from the template's own font, apart from the window. The
    // base units are compared first, since a difference there would shift the controls' rectangles
    // too.
    const DialogUnits du = DialogUnits::Of(TemplateFont(tpl));
    EXPECT_EQ(top->Units().baseX, du.baseX);
    EXPECT_EQ(top->Units().baseY, du.baseY);
    EXPECT_EQ(top->Client()->size(), QSize(du.X(tpl->cx), du.Y(tpl->cy)));
    // The fixed count keeps the loop below from passing on an empty or shortened template.
    ASSERT_EQ(tpl->itemCount, 105u);
    for (std::size_t i = 0; i < tpl->itemCount; ++i) {
        const DialogItemTemplate& it = tpl->items[i];
        QWidget* w = Control(main, it.id);
        ASSERT_NE(w, nullptr) << "control " << it.id;
        EXPECT_EQ(w->geometry(), QRect(du.X(it.x), du.Y(it.y), du.X(it.cx), du.Y(it.cy)))
            << "control " << it.id;
        // A widget's geometry is relative to its parent, so the rectangles above match the
        // template only if the client area, not the whole window with its menu bar, is the parent.
        EXPECT_EQ(w->parentWidget(), top->Client());
    }
}

TEST_F(MainWindowTest, WindowHasItsCaptionIconMenuAndFixedSize) {
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle(), QStringLiteral("RPN Scientific Calculator"));
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(top->minimumSize(), top->maximumSize()) << "the window cannot be resized";
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(top->windowIcon().isNull());

    QMenuBar* bar = top->MenuBar();
    ASSERT_NE(bar, nullptr);
    // The View menu stands between Edit and Help.
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("&View"));
    EXPECT_EQ(bar->actions()[2]->text(), QStringLiteral("&Help"));
    // The indexes used below are 0 for Copy, 2 for Paste, 4 for Undo and 5 for Redo. An item added
    // to this menu shifts them.
    QList<QAction*> edit = bar->actions()[0]->menu()->actions();
    // Copy, Paste, then Undo and Redo (greyed with nothing to undo or redo),
    // each named by its text and with its chord as its shortcut.
    ASSERT_EQ(edit.size(), 6);
    EXPECT_EQ(edit[4]->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(edit[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_FALSE(edit[4]->isEnabled());
    EXPECT_EQ(edit[5]->text(), QStringLiteral("&Redo"));
    EXPECT_EQ(edit[5]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_FALSE(edit[5]->isEnabled());
    EXPECT_EQ(edit[0]->text(), QStringLiteral("Co&py"));
    EXPECT_EQ(edit[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_TRUE(edit[0]->isEnabled());
    EXPECT_EQ(edit[2]->text(), QStringLiteral("Pa&ste"));
    EXPECT_EQ(edit[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_FALSE(edit[2]->isEnabled());
    // These counts are of actions, and Qt counts a separator as an action too.
    EXPECT_EQ(bar->actions()[1]->menu()->actions().size(), 2);
    EXPECT_EQ(bar->actions()[2]->menu()->actions().size(), 5);
}

TEST_F(MainWindowTest, StartsWithTheStateDrawn) {
    // The zero has no underscore after it. Once a digit is keyed the line ends in one, as in " 7_"
    // in the next test.
    EXPECT_EQ(static_cast<QLabel*>(Control(main, 304))->text(), QStringLiteral(" 0"));
    EXPECT_EQ(static_cast<QLabel*>(Control(main, 307))->text(), QStringLiteral("dec"));
    EXPECT_FALSE(Control(main, 83)->isEnabled()) << "paste starts disabled";
    EXPECT_FALSE(Control(main, 2000)->isEnabled());
    EXPECT_FALSE(Control(main, 3000)->isEnabled());
    EXPECT_TRUE(Control(main, 80)->isEnabled());
}

TEST_F(MainWindowTest, AClickOnAKeyRunsItsCommand) {
    // The control id is the character code of the key's digit: '7' is 55, and '4' is 52 in the
    // test of typed keys.
    Click(Control(main, 55)); // "7"
    Pump();
    EXPECT_EQ(static_cast<QLabel*>(Control(main, 304))->text(), QStringLiteral(" 7_"));
    Click(Control(main, 17)); // ctrl lights the secondary labels
    Pump();
    EXPECT_TRUE(Control(main, 2000)->isEnabled());
}

TEST_F(MainWindowTest, TypedKeysRunTheirCommandsWhenReleased) {
    // The scan argument is the evdev code, and adding 8 gives the X key code: 0x05 for the 4 key
    // becomes 13.
    auto key = [&](int qtKey, Qt::KeyboardModifiers mods, int scan, QEvent::Type type) {
        SendKey(top, type, qtKey, mods, static_cast<quint32>(scan + 8));
    };
    key(Qt::Key_4, Qt::NoModifier, 0x05, QEvent::KeyPress);
    // Pumping between press and release lets the held state be seen, because the release ends it.
    Pump();
    EXPECT_TRUE(static_cast<QAbstractButton*>(Control(main, 52))->isDown())
        << "the key's button is drawn pushed while the key is held";
    key(Qt::Key_4, Qt::NoModifier, 0x05, QEvent::KeyRelease);
    Pump();
    EXPECT_FALSE(static_cast<QAbstractButton*>(Control(main, 52))->isDown());
    EXPECT_EQ(static_cast<QLabel*>(Control(main, 304))->text(), QStringLiteral(" 4_"));
}

TEST_F(MainWindowTest, PasteButtonMirrorsTheClipboard) {
    QWidget* paste = Control(main, 83);
    EXPECT_FALSE(paste->isEnabled());
    // There is no Pump after this call, so the button has to change while the clipboard reports
    // its new text.
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    EXPECT_TRUE(paste->isEnabled()) << "another program put text on the clipboard";
    // The clipboard still holds "42" here. The widget must follow the window's enabled state, not
    // look at the clipboard for itself.
    EnableWindow(GetDlgItem(main, 83), FALSE);
    EXPECT_FALSE(paste->isEnabled());
}

TEST_F(MainWindowTest, KeysHaveReadableAccessibleNames) {
    EXPECT_EQ(Name(111), QStringLiteral("divide"));
    EXPECT_EQ(Name(110), QStringLiteral("decimal point"));
    EXPECT_EQ(Name(106), QStringLiteral("multiply"));
    EXPECT_EQ(Name(8), QStringLiteral("backspace"));
    EXPECT_EQ(Name(136), QStringLiteral("run or stop"));
    EXPECT_EQ(Name(81), QStringLiteral("square root"));
    EXPECT_EQ(Name(80), QStringLiteral("copy"));
    EXPECT_EQ(Name(55), QStringLiteral("7"));
    EXPECT_EQ(Name(2000), QStringLiteral("x squared"));
    // The display line is named "display"; its value is the number as it
    // reads, and follows it.
    EXPECT_EQ(Name(304), QStringLiteral("display"));
    EXPECT_EQ(Value(304), QStringLiteral("0"));
    // The new text has to reach the accessible value without a Pump, and its leading space is
    // dropped: " 12" reads as "12".
    SetDlgItemText(main, 304, " 12");
    EXPECT_EQ(Name(304), QStringLiteral("display"));
    EXPECT_EQ(Value(304), QStringLiteral("12"));
}

TEST_F(MainWindowTest, ThreeDLookHasTheButtonFaceBackground) {
    EXPECT_TRUE(top->ThreeD());
    EXPECT_EQ(top->Client()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}

// This builds on QtScreenTest because the failure must be forced before the window is created, and
// MainWindowTest creates its window in SetUp.
TEST_F(QtScreenTest, FailedThreeDRegistrationGivesThePlainLook) {
    Ctl3dForceFailure(true);
    HWND main = CreateMainWindow(VexiloInstance(), nullptr);
    // The switch is turned off before the assertion, which leaves the test when it fails and would
    // otherwise keep the failure forced for later tests.
    Ctl3dForceFailure(false);
    ASSERT_NE(main, nullptr);
    TopWindow* top = screen->TopOf(main);
    EXPECT_FALSE(top->ThreeD());
    EXPECT_EQ(top->Client()->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(MainWindowTest, FocusComesBackToTheMainWindowAfterADialog) {
    HWND focusBefore = GetFocus();
    EXPECT_EQ(focusBefore, main);
    // The timer is set before the dialog opens, because the dialog holds up the code below until
    // it is closed. The callback runs inside that wait, so the locals it captures by reference are
    // still alive.
    QTimer::singleShot(0, [&] {
        // The About dialog is open over the main window.
        HWND about = FrontWindow();
        ASSERT_NE(about, main);
        EXPECT_TRUE(top->InputBlocked());
        // Return closes the dialog on the press alone. Its evdev code 28 gives X key code 36.
        SendKey(screen->TopOf(about), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 28 + 8);
    });
    ChooseMenuItem(main, 90); // Help, About
    Pump();
    EXPECT_EQ(GetFocus(), main);
    EXPECT_FALSE(top->InputBlocked());
    // The keyboard belongs to the top window itself, not to one of its buttons. Typed keys are
    // sent to that same widget in the test above.
    EXPECT_EQ(top->focusWidget(), top);
}
