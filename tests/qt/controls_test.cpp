// The widgets mirror their records, and the person's clicks, selections and
// typing reach the window system as the real controls hand them in.
#include "platform/window_system.h"
#include "qt_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace qttest;

namespace {

// An entry counts only when the message, the whole of wParam and the high word of lParam all
// agree. The control id stands alone in wParam and the notification code travels in lParam, so a
// caller passes the bare id. An empty log gives false.
bool Has(const std::vector<Logged>& log, UINT msg, WPARAM wParam, WORD code) {
    for (const Logged& l : log)
        if (l.msg == msg && l.wParam == wParam && HIWORD(static_cast<DWORD>(l.lParam)) == code)
            return true;
    return false;
}

} // namespace

TEST_F(QtScreenTest, ClickOnAButtonGivesItsCommandWhenTheLoopDispatchesIt) {
    HWND w = CreateTestWindow();
    Click(Control(w, kGo));
    // Nothing may reach the window procedure from inside Qt's mouse handling. The command shows up
    // in the log only once Pump has run the message loop.
    EXPECT_TRUE(Log().empty()) << "the click is queued";
    Pump();
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kGo, BN_CLICKED));
}

TEST_F(QtScreenTest, DisabledButtonIgnoresClicksUntilEnabled) {
    HWND w = CreateTestWindow();
    QWidget* off = Control(w, kOff);
    EXPECT_FALSE(off->isEnabled());
    Click(off);
    Pump();
    // Only this command must be missing. Looking for it by id and code leaves room for other
    // messages in the log.
    EXPECT_FALSE(Has(Log(), WM_COMMAND, kOff, BN_CLICKED));

    // The handle is enabled, not the widget. The widget is looked at before any Pump, so it has to
    // follow within the call.
    EnableWindow(GetDlgItem(w, kOff), TRUE);
    EXPECT_TRUE(off->isEnabled());
    Click(off);
    Pump();
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kOff, BN_CLICKED));
}

TEST_F(QtScreenTest, PushedStateFollowsTheButtonStateMessage) {
    HWND w = CreateTestWindow();
    auto* go = static_cast<QPushButton*>(Control(w, kGo));
    // The message is sent, not posted, so the button must look pushed as soon as the call returns.
    SendDlgItemMessage(w, kGo, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(go->isDown());
    SendDlgItemMessage(w, kGo, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(go->isDown());
}

TEST_F(QtScreenTest, RadioButtonShowsTheCheckOnlyWhenTheWindowSystemSetsIt) {
    HWND w = CreateTestWindow();
    // Checks kOne and clears the other buttons from kOne to kTwo, which gives the test a known
    // start.
    CheckRadioButton(w, kOne, kTwo, kOne);
    auto* one = static_cast<QRadioButton*>(Control(w, kOne));
    auto* two = static_cast<QRadioButton*>(Control(w, kTwo));
    EXPECT_TRUE(one->isChecked());

    Click(two);
    // A plain QRadioButton would check itself and clear its neighbour during the click. Here both
    // must keep their old state until the queued click is handled, or the widget and its record
    // could disagree.
    EXPECT_FALSE(two->isChecked()) << "the widget does not check itself";
    EXPECT_TRUE(one->isChecked());
    Pump();
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(one->isChecked());
    // The record is asked as well as the widget, since the two must agree after the loop has run.
    EXPECT_EQ(IsDlgButtonChecked(w, kTwo), BST_CHECKED);
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kTwo, BN_CLICKED));
}

// As on Windows, the whole rectangle of a radio button or check box takes
// the click, also the blank right of its text.
TEST_F(QtScreenTest, RadioButtonAndCheckBoxTakeAClickAnywhereInTheirRectangle) {
    HWND w = CreateTestWindow();
    for (int id : {kTwo, kCheck}) {
        QWidget* button = Control(w, id);
        Log().clear();
        // Two pixels in from the right edge, at half height: for a button 80 by 20 that is (78,
        // 10). Qt by itself takes clicks only in the style's click rectangle, which may end where
        // the text ends.
        Click(button, QPoint(button->width() - 2, button->height() / 2));
        Pump();
        EXPECT_TRUE(Has(Log(), WM_COMMAND, id, BN_CLICKED)) << "control " << id;
    }
}

TEST_F(QtScreenTest, CheckBoxTogglesThroughTheWindowSystem) {
    HWND w = CreateTestWindow();
    auto* check = static_cast<QCheckBox*>(Control(w, kCheck));
    Click(check);
    EXPECT_FALSE(check->isChecked());
    Pump();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(IsDlgButtonChecked(w, kCheck), BST_CHECKED);
    // The second click must take the check away again, so a handler that only ever sets the check
    // would fail here.
    Click(check);
    Pump();
    EXPECT_FALSE(check->isChecked());
    // Setting the check from the program's side needs no Pump, because the widget follows the
    // record directly. Only the person's clicks go through the queue.
    CheckDlgButton(w, kCheck, BST_CHECKED);
    EXPECT_TRUE(check->isChecked());
}

TEST_F(QtScreenTest, ListBoxMirrorsItemsAndSelectsThroughTheWindowSystem) {
    HWND w = CreateTestWindow();
    // The third item is the single byte F7, the division sign in the Windows Western code page.
    // The widget must show the Unicode character, so the text has to be converted on its way to
    // Qt.
    for (const char* item : {"one", "two", "\xF7"})
        SendDlgItemMessage(w, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    auto* list = static_cast<QListWidget*>(Control(w, kList));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QString::fromUtf8("÷"));

    // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the list widget around it.
    QRect second = list->visualItemRect(list->item(1));
    Click(list->viewport(), second.center());
    EXPECT_EQ(list->currentRow(), -1) << "the widget waits for the window system";
    Pump();
    // Rows count from 0 on both sides, so the second item is 1 in the record and in the widget.
    EXPECT_EQ(SendDlgItemMessage(w, kList, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kList, LBN_SELCHANGE));

    SendDlgItemMessage(w, kList, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(list->currentRow(), 2);
    SendDlgItemMessage(w, kList, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(list->count(), 0);
}

// Deleting an item moves the selection with the items after it (and drops
// it with its own item); the widget shows what the list holds after every
// change, also where only its end changed.
TEST_F(QtScreenTest, ListBoxDeletesItemsAndTheWidgetFollows) {
    HWND w = CreateTestWindow();
    // The text is null unless given, so one helper serves messages with a string and those with
    // only an index. Its answers come from the record, while shown below reads the widget.
    auto send = [&](UINT msg, WPARAM wp, const char* text = nullptr) {
        return SendDlgItemMessage(w, kList, msg, wp, reinterpret_cast<LPARAM>(text));
    };
    for (const char* item : {"a", "b", "c", "d"})
        send(LB_ADDSTRING, 0, item);
    auto* list = static_cast<QListWidget*>(Control(w, kList));
    auto shown = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    };
    send(LB_SETCURSEL, 3);
    // LB_DELETESTRING answers with the number of items left. Of a, b, c, d the item b goes and 3
    // remain, so the selected d moves from index 3 to 2.
    EXPECT_EQ(send(LB_DELETESTRING, 1), 3);
    EXPECT_EQ(send(LB_GETCURSEL, 0), 2) << "the selection moves up with its item";
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "c", "d"}));
    // Index 2 is now d, the selected item. Removing it leaves a and c, so the answer is 2 and
    // there is no selection to report.
    EXPECT_EQ(send(LB_DELETESTRING, 2), 2);
    EXPECT_EQ(send(LB_GETCURSEL, 0), LB_ERR) << "the selected item is gone";
    // With two items left the valid indexes are 0 and 1, so index 2 is refused and the list stays
    // as it was.
    EXPECT_EQ(send(LB_DELETESTRING, 2), LB_ERR);
    // The list has three items again, as when it was last compared, and differs only in the last
    // one. A widget refreshed by count alone could go on showing d.
    send(LB_ADDSTRING, 0, "e");
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "c", "e"}));
    send(LB_RESETCONTENT, 0);
    send(LB_ADDSTRING, 0, "a");
    EXPECT_EQ(shown(), (std::vector<std::string>{"a"}));
}

TEST_F(QtScreenTest, ListBoxArrowKeysMoveTheSelection) {
    HWND w = CreateTestWindow();
    for (const char* item : {"a", "b", "c"})
        SendDlgItemMessage(w, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(w, kList, LB_SETCURSEL, 0, 0);
    SetFocus(GetDlgItem(w, kList));
    QWidget* list = Control(w, kList);
    // The native code is the Linux key code plus 8, as X numbers its keys.
    SendKey(list, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, 108 + 8);
    SendKey(list, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, 108 + 8);
    // The key reaches the window system, whose dialog manager gives it to
    // the list box that has the focus.
    std::vector<MSG> queue = TakeQueue();
    // One press and one release give exactly two messages. They were taken out of the queue, so
    // the test hands them to the dialog manager itself.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].message, WM_KEYDOWN);
    EXPECT_EQ(queue[0].wParam, static_cast<WPARAM>(VK_DOWN));
    for (const MSG& m : queue)
        EXPECT_TRUE(winsys::DialogKeyMessage(w, m));
    // The selection goes from 0 to 1, a single step: the key-up is taken by the dialog manager too
    // but must not move it again.
    EXPECT_EQ(SendDlgItemMessage(w, kList, LB_GETCURSEL, 0, 0), 1);
    // Arrow keys in a dialog can also move the focus between controls. In a list box they must
    // stay with the list.
    EXPECT_EQ(GetFocus(), GetDlgItem(w, kList));
}

TEST_F(QtScreenTest, EditBoxTypingReachesTheRecordAndEnterGoesToTheDialog) {
    HWND w = CreateTestWindow();
    HWND edit = GetDlgItem(w, kEdit);
    SetFocus(edit);
    auto* line = static_cast<QLineEdit*>(Control(w, kEdit));
    // SetFocus was called on the handle; Qt's own focus inside the window has to follow, or typed
    // keys would go to another widget.
    EXPECT_EQ(screen->TopOf(w)->focusWidget(), line);

    SendKey(line, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0x1E + 8, QStringLiteral("a"));
    SendKey(line, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0x1E + 8, QStringLiteral("a"));
    char text[16];
    // Read without a Pump: the record must hold the letter by the time the key event returns, and
    // the change notification must be in the log by then.
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "a");
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kEdit, EN_CHANGE));
    EXPECT_TRUE(TakeQueue().empty()) << "typing is the edit box's own";

    SendKey(line, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 28 + 8);
    std::vector<MSG> queue = TakeQueue();
    // Only the press was sent, so one message is expected. Enter is not kept by the edit box,
    // because the dialog needs it for its default button.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].message, WM_KEYDOWN);
    EXPECT_EQ(queue[0].wParam, static_cast<WPARAM>(VK_RETURN));

    // The other direction: text set through the handle reaches the widget, with the byte F7
    // converted as in the list box.
    SetWindowText(edit, "x\xF7y");
    EXPECT_EQ(line->text(), QString::fromUtf8("x÷y"));
}

TEST_F(QtScreenTest, TextsVisibilityAndEnablingAreMirrored) {
    HWND w = CreateTestWindow();
    auto* label = static_cast<QLabel*>(Control(w, kAmpText));
    EXPECT_EQ(label->text(), QStringLiteral("A&&B"));
    // "&&" is a literal ampersand: the label reads "A&B".
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("A&B"));

    SetDlgItemText(w, kGo, "Sto&p");
    EXPECT_EQ(static_cast<QPushButton*>(Control(w, kGo))->text(), QStringLiteral("Sto&p"));
    // Qt makes a shortcut from the letter after "&" in a button's text, here Alt+P. It has to be
    // removed, or Qt could act on the key before the window system sees it.
    EXPECT_TRUE(static_cast<QPushButton*>(Control(w, kGo))->shortcut().isEmpty())
        << "mnemonics are the window system's, not Qt shortcuts";

    ShowWindow(GetDlgItem(w, kGo), SW_HIDE);
    // isHidden tells whether this widget itself was hidden, whatever the state of its parent.
    EXPECT_TRUE(Control(w, kGo)->isHidden());
    ShowWindow(GetDlgItem(w, kGo), SW_SHOW);
    EXPECT_FALSE(Control(w, kGo)->isHidden());

    EnableWindow(GetDlgItem(w, kAmpText), FALSE);
    EXPECT_FALSE(label->isEnabled());
    SetWindowText(w, "Caption \xF7");
    EXPECT_EQ(screen->TopOf(w)->windowTitle(), QString::fromUtf8("Caption ÷"));
}

TEST_F(QtScreenTest, ControlsStandAtTheirTemplateRectangles) {
    HWND w = CreateTestWindow();
    TopWindow* top = screen->TopOf(w);
    ASSERT_NE(top, nullptr);
    const DialogUnits& du = top->Units();
    for (const DialogItemTemplate& it : kWindowItems) {
        // The template gives a position and a size, while RECT wants edges: x 10 with cx 30
        // becomes left 10 and right 40.
        RECT r{it.x, it.y, it.x + it.cx, it.y + it.cy};
        EXPECT_EQ(Control(w, it.id)->geometry(), du.ToPixels(r)) << "control " << it.id;
        // The rectangles are relative to the client area, so each control must be a child of that
        // widget and not of the top window.
        EXPECT_EQ(Control(w, it.id)->parentWidget(), top->Client());
    }
    EXPECT_EQ(top->Client()->size(), QSize(du.X(100), du.Y(100)));
}

TEST_F(QtScreenTest, CloseButtonGoesToTheSystemMenu) {
    HWND w = CreateTestWindow();
    TopWindow* top = screen->TopOf(w);
    // close returns false when the close event is refused. Qt must not hide the window on its own;
    // the request goes into the queue as a system command.
    EXPECT_FALSE(top->close()) << "the window system decides";
    Pump();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().msg, WM_SYSCOMMAND);
    EXPECT_EQ(Log().back().wParam, SC_CLOSE);
    // The command was only logged, so the window and its widget must both still be there.
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(top->isVisible());
}

TEST_F(QtScreenTest, DisabledWindowTakesNoClicks) {
    HWND w = CreateTestWindow();
    EnableWindow(w, FALSE);
    EXPECT_TRUE(screen->TopOf(w)->InputBlocked());
    Click(Control(w, kGo));
    screen->TopOf(w)->close();
    Pump();
    // Still empty after the loop has run, so the click and the close request were dropped and not
    // kept for later.
    EXPECT_TRUE(Log().empty());
    EnableWindow(w, TRUE);
    Click(Control(w, kGo));
    Pump();
    EXPECT_TRUE(Has(Log(), WM_COMMAND, kGo, BN_CLICKED));
}

TEST_F(QtScreenTest, DestroyedWindowLeavesTheScreen) {
    HWND w = CreateTestWindow();
    // A QPointer turns null when its object is deleted, which lets the test tell a hidden widget
    // from a deleted one.
    QPointer<QWidget> top = screen->TopOf(w);
    // Fetched while the window still exists, since afterwards the dialog can no longer be asked
    // for its control.
    HWND go = GetDlgItem(w, kGo);
    DestroyWindow(w);
    EXPECT_EQ(screen->TopOf(w), nullptr);
    EXPECT_EQ(screen->WidgetOf(go), nullptr);
    // The handles are forgotten at once, but the Qt object must outlive DestroyWindow and only be
    // hidden for now.
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->isVisible());
    TakeQueue(); // the next look for input deletes the Qt window
    EXPECT_FALSE(top);
}
