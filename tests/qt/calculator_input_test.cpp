// The calculator on the Qt screen driven as a person drives it: keys as the
// desktop delivers them (X key codes, Shift and Ctrl as keys of their own),
// clicks in its dialogs, with Qt's event loop, painting and layout running
// between the calculator's steps.
#include "calc/vexilo.h"
#include "qt_fixture.h"

#include <QAbstractButton>
#include <QLabel>

#include <cstring>
#include <functional>
#include <string>

using namespace qttest;

namespace {

constexpr quint32 X(int evdev) {
    return static_cast<quint32>(evdev + 8);
} // X11 key code

// Keys of the US layout: Qt's key, the evdev code.
struct DeskKey {
    int qtKey;
    int evdev;
};
constexpr DeskKey kReturn{Qt::Key_Return, 28}, kCtrl{Qt::Key_Control, 29},
    kShift{Qt::Key_Shift, 42}, kSlash{Qt::Key_Slash, 53}, kEqual{Qt::Key_Equal, 13},
    kEight{Qt::Key_8, 9}, kLetterC{Qt::Key_C, 46}, kLetterV{Qt::Key_V, 47}, kLetterZ{Qt::Key_Z, 44},
    kLetterG{Qt::Key_G, 34}, kInsert{Qt::Key_Insert, 110}, kSeven{Qt::Key_7, 8};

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
        std::memset(&State, 0, sizeof State);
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
    void Down(DeskKey k) {
        SendKey(Receiver(), QEvent::KeyPress, k.qtKey, Mods(), X(k.evdev));
        if (k.qtKey == Qt::Key_Shift)
            shiftHeld_ = true;
        if (k.qtKey == Qt::Key_Control)
            ctrlHeld_ = true;
        Pump();
    }
    void Up(DeskKey k) {
        SendKey(Receiver(), QEvent::KeyRelease, k.qtKey, Mods(), X(k.evdev));
        if (k.qtKey == Qt::Key_Shift)
            shiftHeld_ = false;
        if (k.qtKey == Qt::Key_Control)
            ctrlHeld_ = false;
        Pump();
    }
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
    // Runs step once the modal dialog that the next input opens is up.
    static void InDialog(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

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

} // namespace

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
        InDialog([&, dlg] {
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
