// The calculator on the Qt screen driven as a person drives it: keys as the
// desktop delivers them (X key codes, Shift and Ctrl as keys of their own),
// clicks in its dialogs, with Qt's event loop, painting and layout running
// between the calculator's steps.
#include "calc/vexilo.h"
#include "qt_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>

#include <cstring>
#include <functional>
#include <string>

using namespace qttest;

namespace {

// Keys of the US layout: Qt's key, the evdev code.
struct DeskKey {
    int qtKey;
    int evdev;
};
constexpr DeskKey kReturn{Qt::Key_Return, 28}, kCtrl{Qt::Key_Control, 29},
    kShift{Qt::Key_Shift, 42}, kSlash{Qt::Key_Slash, 53}, kEqual{Qt::Key_Equal, 13},
    kEight{Qt::Key_8, 9}, kLetterC{Qt::Key_C, 46}, kLetterV{Qt::Key_V, 47}, kLetterQ{Qt::Key_Q, 16},
    kLetterG{Qt::Key_G, 34}, kInsert{Qt::Key_Insert, 110}, kSeven{Qt::Key_7, 8},
    kComma{Qt::Key_Comma, 51}, kPeriod{Qt::Key_Period, 52};

DeskKey Digit(char d) {
    return d == '0' ? DeskKey{Qt::Key_0, 11} : DeskKey{Qt::Key_0 + (d - '0'), d - '0' + 1};
}

// The desktop's own code raises floating-point exceptions: the X11 platform
// raises the invalid-operation flag while it maps a window, and painting
// raises inexact results. The offscreen platform does not, so this filter
// does it for every window shown and painted.
class RaisingDesktop : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Paint) {
            volatile double zero = 0.0;
            volatile double invalid = zero / zero;
            (void)invalid;
        }
        return false;
    }
};

class CalculatorInputTest : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        qApp->installEventFilter(&desktop_);
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
        top = screen->TopOf(main);
        ASSERT_NE(top, nullptr);
    }

    // The modifiers Qt reports with a key event: the held modifier keys,
    // and for a modifier key itself, as X does, its state before the event.
    Qt::KeyboardModifiers Mods() const {
        Qt::KeyboardModifiers m;
        if (shiftHeld_)
            m |= Qt::ShiftModifier;
        if (ctrlHeld_)
            m |= Qt::ControlModifier;
        return m;
    }
    // One half of a key stroke: the key pressed or released.
    void Stroke(DeskKey k, bool press) {
        SendKey(Receiver(), press ? QEvent::KeyPress : QEvent::KeyRelease, k.qtKey, Mods(),
                X(k.evdev));
        if (k.qtKey == Qt::Key_Shift)
            shiftHeld_ = press;
        if (k.qtKey == Qt::Key_Control)
            ctrlHeld_ = press;
        Pump();
    }
    void Down(DeskKey k) { Stroke(k, true); }
    void Up(DeskKey k) { Stroke(k, false); }
    void Press(DeskKey k) {
        Down(k);
        Up(k);
    }
    void Type(const char* digits) {
        for (const char* p = digits; *p; ++p)
            Press(Digit(*p));
    }
    // The window in front takes the keys, as the desktop's focus does.
    QWidget* Receiver() {
        TopWindow* t = screen->TopOf(FrontWindow());
        return t ? static_cast<QWidget*>(t) : top;
    }
    // Runs step from Qt's event loop (inside a modal dialog's wait for
    // input) once ready() holds, or after about two seconds at the latest,
    // so that a fault fails the test instead of leaving a dialog waiting.
    static void When(std::function<bool()> ready, std::function<void()> step, int tries = 2000) {
        QTimer::singleShot(1, [=] {
            if (tries > 0 && !ready())
                When(ready, step, tries - 1);
            else
                step();
        });
    }
    // Runs step once the modal dialog that the next input opens is up.
    void InDialog(std::function<void()> step) {
        When([this] { return FrontWindow() != main; }, std::move(step));
    }

    std::string Label(int id) {
        return static_cast<QLabel*>(Control(main, id))->text().toStdString();
    }
    std::string Display() { return Label(304); }
    std::string LastKey() { return Label(309); }
    bool Pushed(int id) { return static_cast<QAbstractButton*>(Control(main, id))->isDown(); }

    void TearDown() override {
        qApp->removeEventFilter(&desktop_);
        QtScreenTest::TearDown();
    }

    HWND main = nullptr;
    TopWindow* top = nullptr;
    RaisingDesktop desktop_;
    bool shiftHeld_ = false, ctrlHeld_ = false;
};

// The calculator in a locale that writes its decimal point as a comma, or
// one that writes a point.
class LocaleInputTest : public CalculatorInputTest,
                        public ::testing::WithParamInterface<QLocale::Country> {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, GetParam()));
        CalculatorInputTest::SetUp();
    }
    void TearDown() override {
        CalculatorInputTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
    // The keypad's decimal key of a German keyboard (KP_Separator).
    void PressKeypadComma() {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            SendKey(Receiver(), type, Qt::Key_Comma, Qt::KeypadModifier, X(83));
            Pump();
        }
    }
};

} // namespace

// In Germany the comma key types the decimal point, as the point key does;
// in Switzerland (where German writes a decimal point) it does nothing. The
// keypad's decimal key types the point in both.
TEST_P(LocaleInputTest, TheCommaKeyIsTheDecimalPointWhereTheLocaleWritesOne) {
    const bool comma = GetParam() == QLocale::Germany;
    Type("1");
    Press(kComma);
    Type("5");
    EXPECT_EQ(Display(), comma ? " 1.5_" : " 15_");
    Press(kReturn);
    Type("2");
    Press(kPeriod);
    Type("5");
    EXPECT_EQ(Display(), " 2.5_");
    Press(kReturn);
    Type("3");
    PressKeypadComma();
    Type("5");
    EXPECT_EQ(Display(), " 3.5_");
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleInputTest,
                         ::testing::Values(QLocale::Germany, QLocale::Switzerland),
                         [](const ::testing::TestParamInfo<QLocale::Country>& param) {
                             return param.param == QLocale::Germany ? "Germany" : "Switzerland";
                         });

// Qt's painting and layout run between the steps of the Base dialog; the
// exceptions they raise are not the calculator's.
TEST_F(CalculatorInputTest, BaseDialogShowsXInHexadecimalAndKeepsIt) {
    Type("255");
    Press(kReturn);
    Press(kCtrl);
    std::string shownInDialog;
    InDialog([&] {
        HWND dlg = FrontWindow();
        ASSERT_NE(dlg, main);
        Click(Control(dlg, 210)); // Hexadecimal
        // The dialog took the click when its button is checked.
        When([dlg] { return IsDlgButtonChecked(dlg, 210) == BST_CHECKED; },
             [&, dlg] {
                 shownInDialog = Display();
                 Click(Control(dlg, IDOK));
             });
    });
    Press(kSlash);
    EXPECT_EQ(shownInDialog, " FF");
    EXPECT_EQ(Display(), " FF");
    Press(kReturn);
    EXPECT_EQ(State.Stack[0], 255.0L);
    EXPECT_EQ(State.Stack[1], 255.0L);
}

// The Return that confirms a dialog closes it with its press; its release
// reaches the main window, which did not take the press: it does nothing.
TEST_F(CalculatorInputTest, ReturnThatClosesADialogIsNotEnterInTheCalculator) {
    Type("1");
    Press(kReturn);
    Type("2");
    Press(kReturn);
    Type("7");
    Press(kCtrl);
    HWND dialog = nullptr;
    InDialog([&] {
        dialog = FrontWindow();
        SendKey(Receiver(), QEvent::KeyPress, kReturn.qtKey, Qt::NoModifier, X(kReturn.evdev));
    });
    Press(kLetterG); // sign, in the ctrl layer: the Angle dialog
    ASSERT_NE(dialog, main);
    EXPECT_EQ(FrontWindow(), main) << "Return closed the dialog";
    Up(kReturn);
    EXPECT_EQ(LastKey(), "modes");
    EXPECT_EQ(Display(), " 7_");
    EXPECT_EQ(State.Stack[1], 2.0L);
    EXPECT_FALSE(Pushed(13));
}

// Shift let go before its key: the key does what it did when pressed, and
// the button drawn pushed at the press is released.
TEST_F(CalculatorInputTest, ShiftReleasedBeforeItsKeyKeepsTheShiftedCommand) {
    struct Case {
        const char* name;
        DeskKey key;
        int button;
        double x;
    } cases[] = {{"plus", kEqual, 107, 12}, {"times", kEight, 106, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type("5");
        Press(kReturn);
        Type("7");
        Down(kShift);
        Down(c.key);
        EXPECT_TRUE(Pushed(c.button));
        Up(kShift);
        Up(c.key);
        EXPECT_FALSE(Pushed(c.button));
        EXPECT_EQ(State.Stack[0], c.x);
        Press(kLetterC); // clear x
    }
    // In hexadecimal base Shift+C is clear x, C alone the digit C.
    SendMessage(main, WM_USER + 2, 210, 0);
    Press(kLetterC);
    EXPECT_EQ(Display(), " C_");
    Down(kShift);
    Down(kLetterC);
    Up(kShift);
    Up(kLetterC);
    EXPECT_EQ(Display(), " 0");
    EXPECT_EQ(LastKey(), "clear x");
}

// Ctrl with another key is a chord of the desktop, not the ctrl key.
TEST_F(CalculatorInputTest, CtrlChordsCopyAndPasteAndLeaveTheCtrlLayerAlone) {
    auto chord = [&](DeskKey k, DeskKey modifier = kCtrl) {
        Down(modifier);
        Press(k);
        Up(modifier);
    };
    Type("42");
    chord(kLetterC);
    ASSERT_TRUE(IsWindow(main)) << "Ctrl+C is not ctrl, C (off)";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    EXPECT_EQ(LastKey(), "copy");
    EXPECT_EQ(State.Status[S_CTRL], 0);

    QGuiApplication::clipboard()->setText(QStringLiteral("1.5"));
    chord(kLetterV);
    EXPECT_EQ(LastKey(), "paste") << "Ctrl+V is not ctrl, V (% chg)";
    EXPECT_EQ(State.Stack[0], 1.5L);
    // (A ctrl layer left on would make the chords below open dialogs.)
    ASSERT_EQ(State.Status[S_CTRL], 0);

    QGuiApplication::clipboard()->setText(QStringLiteral("2.5"));
    chord(kInsert, kShift);
    EXPECT_EQ(State.Stack[0], 2.5L);
    chord(kInsert);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2.5"));

    chord(kLetterQ);
    chord(kSeven);
    EXPECT_EQ(State.Status[S_CTRL], 0) << "other chords do nothing";
    EXPECT_FALSE(Pushed(17));
    EXPECT_EQ(State.Stack[0], 2.5L);
    Press(kCtrl);
    EXPECT_EQ(State.Status[S_CTRL], 1) << "Ctrl alone is the ctrl key";
    EXPECT_EQ(LastKey(), "ctrl");
}

// The window's close button (the window manager's close request) saves the
// whole state, and the next start keeps the modes, also after a start with
// an empty last-key text.
TEST_F(CalculatorInputTest, ClosingWithTheCloseButtonKeepsTheModes) {
    ASSERT_EQ(LastKey(), "");
    SendMessage(main, WM_USER + 1, 602, 0);     // radians
    SendMessage(main, WM_USER + 0, 0, 0x20000); // 2 digits
    SendMessage(main, WM_USER + 0, 0, 1101);    // fixed
    SendMessage(main, WM_USER + 2, 209, 0);     // octal
    top->close();
    Pump();
    ASSERT_FALSE(IsWindow(main)) << "the close request closed the calculator";
    DropQueue(); // its quit message
    ResetCalculator();
    main = CreateMainWindow(VexiloInstance(), nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Label(308), "rad");
    EXPECT_EQ(Label(310), "fix 2");
    EXPECT_EQ(Label(307), "oct");
}
