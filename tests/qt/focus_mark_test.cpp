// The control that has the window system's focus shows the dotted focus
// rectangle on the Qt screen, in the 3-D look and in the plain look.
#include "calc/state.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "platform/ctl3d.h"
#include "qt_fixture.h"

#include <QImage>
#include <qpa/qwindowsysteminterface.h>

using namespace qttest;

namespace {

// Where two pictures of a widget differ: the box around the differing
// pixels, and how many of the pixels of its top row differ.
struct Difference {
    QRect box;
    int topRow = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                d.box |= QRect(x, y, 1, 1);
    if (!d.box.isEmpty())
        for (int x = d.box.left(); x <= d.box.right(); ++x)
            d.topRow += a.pixel(x, d.box.top()) != b.pixel(x, d.box.top());
    return d;
}

BOOL DisplayFixed(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The Display dialog in fixed mode, its digits list enabled.
    return DISPLAYDLGPROC(dlg, msg, wParam, msg == WM_INITDIALOG ? MAKELONG(ID_FIXED, 4) : lParam);
}

class FocusMarkTest : public QtScreenTest {
  protected:
    // A picture of control id with the focus, and one with the focus on
    // the dialog's OK button.
    std::pair<QImage, QImage> Pictures(HWND dlg, int id) {
        QWidget* w = Control(dlg, id);
        SetFocus(GetDlgItem(dlg, id));
        QApplication::processEvents();
        EXPECT_TRUE(w->hasFocus()) << id;
        QImage focused = w->grab().toImage();
        SetFocus(GetDlgItem(dlg, IDOK));
        QApplication::processEvents();
        EXPECT_FALSE(w->hasFocus()) << id;
        return {focused, w->grab().toImage()};
    }
};

TEST_F(FocusMarkTest, FocusedControlShowsTheDottedRectangleInBothLooks) {
    for (bool threeD : {true, false}) {
        Ctl3dForceFailure(!threeD);
        HWND main = CreateMainWindow(VexiloInstance(), nullptr);
        Ctl3dForceFailure(false);
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(screen->TopOf(main)->ThreeD(), threeD);
        HWND base = CreateDialogParam(VexiloInstance(), 1400, main, BASEDLGPROC, ID_DECIMAL);
        HWND clear = CreateDialogParam(VexiloInstance(), 800, main, CLEARDLGPROC, 0);
        HWND display = CreateDialogParam(VexiloInstance(), 1200, main, DisplayFixed, 0);
        const struct {
            HWND dlg;
            int id;
            const char* what;
        } controls[] = {
            {base, 207, "radio button"},
            {clear, 701, "check box"},
            {base, IDOK, "push button"},
            {display, 1102, "list box"},
        };
        for (const auto& c : controls) {
            ASSERT_NE(c.dlg, nullptr);
            ShowWindow(c.dlg, SW_SHOW);
            QApplication::processEvents();
            HWND other = c.id == IDOK ? GetDlgItem(c.dlg, c.dlg == base ? 207 : 701) : nullptr;
            std::pair<QImage, QImage> pictures;
            if (other) {
                // OK itself: with the focus, and with the focus elsewhere.
                SetFocus(GetDlgItem(c.dlg, IDOK));
                QApplication::processEvents();
                QImage focused = Control(c.dlg, IDOK)->grab().toImage();
                SetFocus(other);
                QApplication::processEvents();
                pictures = {focused, Control(c.dlg, IDOK)->grab().toImage()};
            } else {
                pictures = Pictures(c.dlg, c.id);
            }
            Difference d = Compare(pictures.first, pictures.second);
            const char* look = threeD ? "3-D" : "plain";
            ASSERT_FALSE(d.box.isEmpty()) << c.what << ", " << look << ": no focus mark";
            // Dotted: every other pixel of the rectangle's top edge.
            EXPECT_GE(d.box.width(), 8) << c.what << ", " << look;
            EXPECT_GE(d.topRow * 10, d.box.width() * 3) << c.what << ", " << look;
            EXPECT_LE(d.topRow * 10, d.box.width() * 7) << c.what << ", " << look;
        }
        for (HWND w : TopLevelWindows())
            DestroyWindow(w);
        ReleaseDestroyedWindows();
    }
}

} // namespace

TEST_F(FocusMarkTest, ClickOnTheBackgroundOrATextLeavesTheFocusWhereItIs) {
    HWND main = CreateMainWindow(VexiloInstance(), nullptr);
    HWND base = CreateDialogParam(VexiloInstance(), 1400, main, BASEDLGPROC, ID_DECIMAL);
    ASSERT_NE(base, nullptr);
    ShowWindow(base, SW_SHOW);
    QApplication::processEvents();
    QWidget* decimal = Control(base, 207);
    ASSERT_TRUE(decimal->hasFocus());
    TopWindow* top = screen->TopOf(base);
    // As the desktop hands clicks in: below the group box, beside OK (the
    // dialog's background), and on the group box's title.
    const QPoint places[] = {top->Client()->mapTo(top, QPoint(2, top->Client()->height() - 2)),
                             Control(base, 501)->mapTo(top, QPoint(10, 2))};
    ulong time = 1000;
    for (QPoint at : places)
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QWindowSystemInterface::handleMouseEvent(
                top->windowHandle(), time += 500, QPointF(at), QPointF(top->mapToGlobal(at)),
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                type);
            QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        }
    Pump();
    EXPECT_TRUE(decimal->hasFocus());
    EXPECT_EQ(GetFocus(), GetDlgItem(base, 207));
}
