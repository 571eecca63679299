// Modal dialogs run their nested message loop on the Qt screen: the wait for
// input runs Qt's event loop until the person's input arrives.
#include "qt_fixture.h"

#include <QPushButton>

using namespace qttest;

namespace {

// Filled by the timer callback while DialogBoxParam is still running and checked after it returns,
// because the dialog and its widget are gone by then.
struct DialogSeen {
    HWND dialog = nullptr;
    bool ownerBlocked = false;
    bool dialogVisible = false;
    bool windowModal = false;
    QRect dialogGeometry;
    int inits = 0;
};
DialogSeen g_seen;

// TRUE marks a message as handled, FALSE leaves it to the default dialog handling. OK ends the
// dialog with 7 rather than IDOK, so the result can only have come through EndDialog.
BOOL TestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        ++g_seen.inits;
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(dlg, 7);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

TEST_F(QtScreenTest, ModalDialogRunsItsNestedLoopUntilTheClickEndsIt) {
    HWND owner = CreateTestWindow();
    TopWindow* ownerTop = screen->TopOf(owner);
    // The dialog procedure counts into this global in every test that opens the dialog, so the
    // count must start from zero here.
    g_seen = {};
    // Armed before the dialog opens, because DialogBoxParam blocks this function; the callback
    // runs from inside the nested loop.
    QTimer::singleShot(10, [&] {
        g_seen.dialog = FrontWindow();
        TopWindow* top = screen->TopOf(g_seen.dialog);
        ASSERT_NE(top, nullptr);
        g_seen.ownerBlocked = ownerTop->InputBlocked();
        g_seen.dialogVisible = top->isVisible();
        g_seen.windowModal = top->windowModality() == Qt::WindowModal;
        g_seen.dialogGeometry = top->geometry();
        Click(screen->WidgetOf(GetDlgItem(g_seen.dialog, IDOK)));
    });
    // The click in the callback becomes WM_COMMAND with IDOK, the procedure calls EndDialog with
    // 7, and the nested loop ends and returns that value.
    int result = DialogBoxParam(TestInstance(), kTestDialog, owner, TestDlgProc, 0);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(g_seen.inits, 1);
    EXPECT_NE(g_seen.dialog, owner);
    EXPECT_TRUE(g_seen.ownerBlocked) << "the owner is disabled while the dialog is open";
    EXPECT_TRUE(g_seen.dialogVisible);
    EXPECT_TRUE(g_seen.windowModal);
    EXPECT_FALSE(ownerTop->InputBlocked()) << "and enabled again after";
    EXPECT_EQ(screen->TopOf(g_seen.dialog), nullptr);

    // Centred over the owner.
    QPoint ownerCentre = ownerTop->geometry().center();
    QPoint dialogCentre = g_seen.dialogGeometry.center();
    // QRect::center() rounds to whole pixels, so the two centres may differ slightly.
    EXPECT_LE(std::abs(ownerCentre.x() - dialogCentre.x()), 2);
    EXPECT_LE(std::abs(ownerCentre.y() - dialogCentre.y()), 2);
}

TEST_F(QtScreenTest, DialogWithoutCaptionHasItsOwnFrameAndTheTemplateSize) {
    HWND owner = CreateTestWindow();
    QSize client, window;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
        TopWindow* top = screen->TopOf(FrontWindow());
        client = top->Client()->size();
        window = top->size();
        flags = top->windowFlags();
        Click(screen->WidgetOf(GetDlgItem(FrontWindow(), IDOK)));
    });
    DialogBoxParam(TestInstance(), kTestDialog, owner, TestDlgProc, 0);
    const DialogUnits du = screen->TopOf(owner)->Units(); // the same font
    EXPECT_EQ(client, QSize(du.X(60), du.Y(40)));
    // The frame takes 4 pixels on each side, so 8 are added to the width and 8 to the height.
    EXPECT_EQ(window, client + QSize(8, 8)) << "a modal frame of 4 pixels";
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
}

TEST_F(QtScreenTest, WaitForInputReturnsOnceInputWasHandedIn) {
    HWND w = CreateTestWindow();
    int before = screen->InputCount();
    QTimer::singleShot(5, [&] { Click(Control(w, kGo)); });
    EXPECT_TRUE(screen->WaitForInput());
    // Click sends a press and a release, yet the count may rise by one only.
    EXPECT_EQ(screen->InputCount(), before + 1);
    // The wait leaves the message in the queue; it reaches the recording procedure only when
    // dispatched here.
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    DispatchMessage(&m);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().msg, WM_COMMAND);
    EXPECT_EQ(Log().back().wParam, static_cast<WPARAM>(kGo));
}
