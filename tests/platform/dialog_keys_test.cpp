// The dialog manager's keyboard on a dialog of every kind of control: the
// focus goes over the tab stops and within groups, buttons are pressed by
// Space, Enter and Escape, and a control that wants keys gets them.
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/window_object.h"
#include "platform/window_system.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Opens one dialog made from a template, posts key messages to it, and checks where the focus
// went, what is checked or selected, and which commands reached the dialog procedure. The
// procedure records WM_COMMAND in a global list, which the tests clear before the step they
// measure. Messages are only queued by the fixture's posting helper; nothing happens until Pump
// runs them through the dialog manager and then dispatches what it did not take. A test calls Open
// first, and may choose the initial focus before that.
enum : int {
    kModes = 100, // group box
    kOne = 101,
    kTwo = 102,
    kThree = 103,
    kFlag = 201,
    kFlag2 = 202,
    kDigits = 301, // list box
    kPath = 401,   // edit box
    kLabel = 501,  // "&Path:" text before the edit box
    kOff = 601,    // disabled, a tab stop
    kGone = 602,   // hidden, a tab stop
    kMore = 603,
};

// Gone leaves this out and names only WS_CHILD, which is what makes it hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order of the rows is the tab order. WS_GROUP starts a group that lasts until the next row
// with WS_GROUP, so One, Two and Three form one group, the two flags another, and the buttons from
// Off to More a third. Among the radio buttons only One is a tab stop; the others are reached by
// arrow keys or mnemonics. Moving a row or a WS_GROUP changes the expected focus sequences below.
const DialogItemTemplate kItems[] = {
    {"BUTTON", "&Modes", kModes, kChild | BS_GROUPBOX, 4, 4, 60, 44},
    {"BUTTON", "&One", kOne, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 14, 50, 10},
    {"BUTTON", "&Two", kTwo, kChild | BS_AUTORADIOBUTTON, 8, 24, 50, 10},
    {"BUTTON", "T&hree", kThree, kChild | BS_AUTORADIOBUTTON, 8, 34, 50, 10},
    {"BUTTON", "&Flag", kFlag, kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 70, 14, 50, 10},
    {"BUTTON", "F&lag 2", kFlag2, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 70, 24, 50, 10},
    {"LISTBOX", "", kDigits, kChild | LBS_NOTIFY | WS_BORDER | WS_GROUP | WS_TABSTOP, 4, 50, 40,
     34},
    {"STATIC", "&Path:", kLabel, kChild | SS_LEFT | WS_GROUP, 50, 50, 20, 8},
    {"EDIT", "", kPath, kChild | WS_BORDER | WS_TABSTOP, 72, 50, 60, 12},
    {"BUTTON", "Off", kOff, kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_GROUP, 4, 90, 30,
     14},
    {"BUTTON", "Gone", kGone, WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, 36, 90, 30, 14},
    {"BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 90, 30, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 100, 90, 30, 14},
    {"BUTTON", "Mo&re", kMore, kChild | BS_PUSHBUTTON | WS_TABSTOP, 132, 90, 30, 14},
};
const DialogTemplate kDialogs[] = {
    {1, WS_POPUP | DS_MODALFRAME, 0, 0, 170, 110, nullptr, nullptr, 0, "MS Sans Serif", 8, kItems,
     std::size(kItems)},
};
const ResourceTable kResources = {"DLGKEYSTEST", "dialog manager tests",
                                  kDialogs,      std::size(kDialogs),
                                  nullptr,       0,
                                  nullptr,       0,
                                  nullptr,       0,
                                  nullptr,       0};

// What reached the dialog procedure: WM_COMMAND identifiers and codes.
struct Command {
    int id;
    WORD code;
    // Lets the tests compare whole vectors of commands at once.
    bool operator==(const Command&) const = default;
};
// Global because the dialog procedure is a plain function without access to the fixture.
std::vector<Command> g_commands;
// The control the procedure gives the focus at WM_INITDIALOG (0: none, and
// the procedure returns TRUE).
int g_initialFocus = 0;

BOOL TestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // The fifteen entries "1" to "15" have the indices 0 to 14, so the selection set to 3
        // below is the entry "4".
        for (int i = 1; i <= 15; ++i)
            SendDlgItemMessage(dlg, kDigits, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
        SendDlgItemMessage(dlg, kDigits, LB_SETCURSEL, 3, 0);
        // Two is checked although One is the group's tab stop, so a test can tell which of them
        // gets the first focus.
        CheckRadioButton(dlg, kOne, kThree, kTwo);
        if (g_initialFocus) {
            SetFocus(GetDlgItem(dlg, g_initialFocus));
            // FALSE from WM_INITDIALOG tells the dialog manager that the focus is already set and
            // must not be moved to the first tab stop.
            return FALSE;
        }
        return TRUE;
    case WM_COMMAND:
        // The identifier is in wParam and the notification code in the high word of lParam.
        g_commands.push_back(
            {static_cast<int>(wParam), HIWORD(static_cast<std::uintptr_t>(lParam))});
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        g_commands.clear();
        g_initialFocus = 0;
    }
    void TearDown() override {
        // A test may end with the dialog gone or never opened, so it is destroyed only if it still
        // exists. The queue is then drained before the destroyed windows are released, so no
        // message is left waiting for one of them.
        if (IsWindow(dlg))
            DestroyWindow(dlg);
        Pump();
        ReleaseDestroyedWindows();
    }

    void Open() {
        dlg = CreateDialogParam(RegisterModule(&kResources), 1, nullptr, TestDlgProc, 0);
        ASSERT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        // Creating and showing the dialog may already send notifications; dropping them here lets
        // the tests count only what their keys cause.
        g_commands.clear();
    }

    // The loop of a dialog: the dialog manager first, as a modal loop has it.
    void Pump() {
        MSG m;
        // PeekMessage does not wait, so the loop ends when the queue is empty. Once the dialog is
        // destroyed its messages go straight to DispatchMessage.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsWindow(dlg) || !winsys::DialogKeyMessage(dlg, m))
                DispatchMessage(&m);
    }
    void Post(UINT msg, int vk) {
        // Packs the key data as Windows does: repeat count 1 in the low word and the scan code
        // from bit 16. Space with scan code 0x39 gives 0x390001. A release also sets bit 30, the
        // key was down before, and bit 31, it is going up, which makes 0xC0390001.
        LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyToScan(vk)) << 16);
        if (msg == WM_KEYUP)
            data |= (1L << 30) | (1L << 31);
        PostMessage(dlg, msg, static_cast<WPARAM>(vk), data);
    }
    // Separate from Up so that a test can look at a button while the key is held.
    void Down(int vk) {
        Post(WM_KEYDOWN, vk);
        Pump();
    }
    void Up(int vk) {
        Post(WM_KEYUP, vk);
        Pump();
    }
    // A key pressed and let go, with Shift or Alt held around it.
    void Key(int vk, int modifier = 0) {
        // All messages are queued before the pump runs, with the modifier's press first and its
        // release last, so the key itself is handled in between. Alt is posted as a plain
        // WM_KEYDOWN too.
        if (modifier)
            Post(WM_KEYDOWN, modifier);
        Post(WM_KEYDOWN, vk);
        Post(WM_KEYUP, vk);
        if (modifier)
            Post(WM_KEYUP, modifier);
        Pump();
    }

    // The commands of buttons, without the edit box's notifications.
    std::vector<Command> Clicks() {
        std::vector<Command> out;
        for (const Command& c : g_commands)
            if (c.code == BN_CLICKED)
                out.push_back(c);
        return out;
    }
    // 0 stands for no focus, and no control of the template has that identifier.
    int Focus() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    HWND Item(int id) { return GetDlgItem(dlg, id); }

    HWND dlg = nullptr;
};

TEST_F(DialogKeys, FirstTabStopTakesTheFocusAsTheCheckedButtonOfItsGroup) {
    Open();
    EXPECT_EQ(Focus(), kTwo) << "the group's tab stop is One, but Two is checked";
}

TEST_F(DialogKeys, FocusSetByTheProcedureThatReturnsFalseStays) {
    // Must be set before Open, since WM_INITDIALOG is handled during creation.
    g_initialFocus = kFlag2;
    Open();
    EXPECT_EQ(Focus(), kFlag2);
}

TEST_F(DialogKeys, TabAndShiftTabGoOverTheTabStopsInTemplateOrder) {
    Open();
    // Off is disabled and Gone hidden: both are passed over.
    const std::vector<int> forward = {kFlag, kFlag2, kDigits, kPath, IDOK, IDCANCEL, kMore, kTwo};
    for (int id : forward) {
        Key(VK_TAB);
        EXPECT_EQ(Focus(), id);
    }
    const std::vector<int> back = {kMore, IDCANCEL, IDOK, kPath, kDigits, kFlag2, kFlag, kTwo};
    for (int id : back) {
        Key(VK_TAB, VK_SHIFT);
        EXPECT_EQ(Focus(), id);
    }
    EXPECT_TRUE(Clicks().empty()) << "moving the focus presses nothing";
    // Once enabled, Off becomes reachable. It is the next stop back from OK because Gone, which
    // lies between them, is still hidden.
    EnableWindow(Item(kOff), TRUE);
    SetFocus(Item(IDOK));
    Key(VK_TAB, VK_SHIFT);
    EXPECT_EQ(Focus(), kOff);
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckTheRadioButtonsTheyReach) {
    Open();
    struct Step {
        int vk, focus, checked;
    };
    // Starting from Two, the second Down goes from Three round to One and the following Up goes
    // back round to Three, so both ends of the group are crossed.
    const Step steps[] = {
        {VK_DOWN, kThree, kThree}, {VK_DOWN, kOne, kOne},      {VK_UP, kThree, kThree},
        {VK_LEFT, kTwo, kTwo},     {VK_RIGHT, kThree, kThree},
    };
    for (const Step& s : steps) {
        Key(s.vk);
        EXPECT_EQ(Focus(), s.focus);
        for (int id : {kOne, kTwo, kThree})
            EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.checked ? BST_CHECKED : BST_UNCHECKED)
                << "after moving to " << s.focus << ", button " << id;
        // Fatal on purpose of the next line: back() on an empty vector is undefined.
        ASSERT_FALSE(g_commands.empty());
        EXPECT_EQ(g_commands.back(), (Command{s.checked, BN_CLICKED}));
    }
    EXPECT_EQ(g_commands.size(), std::size(steps)) << "one click per button reached";

    // In a group of check boxes the arrows move the focus and check nothing.
    Key(VK_TAB);
    g_commands.clear();
    Key(VK_DOWN);
    EXPECT_EQ(Focus(), kFlag2);
    Key(VK_DOWN);
    EXPECT_EQ(Focus(), kFlag);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kFlag), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kFlag2), BST_UNCHECKED);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogKeys, SpacePressesTheButtonWhileHeldAndClicksItWhenLetGo) {
    Open();
    struct Case {
        int id;
        UINT checkAfter;
    };
    // The three kinds of button: a check box, a push button and a radio button. A push button has
    // no check, so its last value is not compared.
    const Case cases[] = {{kFlag, BST_CHECKED}, {IDCANCEL, BST_UNCHECKED}, {kOne, BST_CHECKED}};
    for (const Case& c : cases) {
        SetFocus(Item(c.id));
        // Cleared after SetFocus, so that only what Space does is counted.
        g_commands.clear();
        Down(VK_SPACE);
        // Bit 30 says that the key was already down. Such a repeat must neither click the button
        // nor let it go.
        PostMessage(dlg, WM_KEYDOWN, VK_SPACE, 1 | (0x39 << 16) | (1L << 30)); // its repeat
        Pump();
        EXPECT_TRUE(Item(c.id)->pushed) << c.id;
        EXPECT_TRUE(g_commands.empty()) << c.id << ": nothing happens before the release";
        Up(VK_SPACE);
        EXPECT_FALSE(Item(c.id)->pushed) << c.id;
        EXPECT_EQ(g_commands, (std::vector<Command>{{c.id, BN_CLICKED}})) << c.id;
        if (c.id != IDCANCEL) {
            EXPECT_EQ(IsDlgButtonChecked(dlg, c.id), c.checkAfter) << c.id;
        }
    }
    EXPECT_EQ(IsDlgButtonChecked(dlg, kTwo), BST_UNCHECKED) << "One took the group's check";

    // The focus leaving while Space is held lets the button go unclicked; the
    // release then presses nothing.
    SetFocus(Item(kMore));
    g_commands.clear();
    Down(VK_SPACE);
    Key(VK_TAB);
    EXPECT_FALSE(Item(kMore)->pushed);
    // The focus is on another button by now, and that one never saw Space go down, so the release
    // must not click it either.
    Up(VK_SPACE);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogKeys, EnterPressesTheFocusedPushButtonElseTheDefaultAndEscapeIsCancel) {
    Open();
    struct Case {
        int focus;
        int vk;
        int command;
    };
    // Radio buttons and the edit box do not take Enter for themselves, so it goes to OK. Cancel
    // and More are push buttons and take it when focused. Escape gives IDCANCEL even with the
    // focus on OK.
    const Case cases[] = {
        {kTwo, VK_RETURN, IDOK},   {kPath, VK_RETURN, IDOK},    {IDCANCEL, VK_RETURN, IDCANCEL},
        {kMore, VK_RETURN, kMore}, {IDOK, VK_ESCAPE, IDCANCEL}, {kFlag, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SetFocus(Item(c.focus));
        g_commands.clear();
        Key(c.vk);
        EXPECT_EQ(g_commands, (std::vector<Command>{{c.command, BN_CLICKED}}))
            << "key " << c.vk << " with the focus on " << c.focus;
        HWND def = DefaultPushButton(dlg);
        ASSERT_NE(def, nullptr);
        // The default moves with the focus: it is More while More has the focus, and OK again in
        // the next case.
        EXPECT_EQ(def->id, c.focus == IDCANCEL || c.focus == kMore ? c.focus : IDOK)
            << "the push button with the focus is the default one";
    }
}

TEST_F(DialogKeys, FocusedListBoxMovesItsSelectionWithTheNavigationKeys) {
    Open();
    SetFocus(Item(kDigits));
    // 34 units high: four entries in view, a page of three.
    struct Step {
        int vk, selected;
    };
    // From index 3, Page Down adds three and gives 6, End gives 14, and Page Up gives 11. Down at
    // 14 and Up at 0 stay where they are. Right and Left act like Down and Up.
    const Step steps[] = {{VK_DOWN, 4},   {VK_UP, 3},   {VK_NEXT, 6}, {VK_END, 14},  {VK_DOWN, 14},
                          {VK_PRIOR, 11}, {VK_HOME, 0}, {VK_UP, 0},   {VK_RIGHT, 1}, {VK_LEFT, 0}};
    for (const Step& s : steps) {
        g_commands.clear();
        int before = Item(kDigits)->selected;
        Key(s.vk);
        EXPECT_EQ(Item(kDigits)->selected, s.selected) << "key " << s.vk;
        EXPECT_EQ(Focus(), kDigits);
        std::vector<Command> want;
        // A key that leaves the selection in place, such as Down on the last entry, must send no
        // LBN_SELCHANGE.
        if (s.selected != before)
            want.push_back({kDigits, LBN_SELCHANGE});
        EXPECT_EQ(g_commands, want) << "key " << s.vk;
    }
    // A letter is still a mnemonic there.
    Key('H');
    EXPECT_EQ(Focus(), kThree);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kThree), BST_CHECKED);
}

TEST_F(DialogKeys, EditBoxKeepsLettersUnlessAltIsHeldAndIsSelectedWhenTabbedTo) {
    Open();
    SetWindowText(Item(kPath), "/opt/vexilo");
    // The list box is the tab stop just before the edit box, so the Tab that follows enters the
    // box by keyboard; the label between them is no tab stop.
    SetFocus(Item(kDigits));
    Key(VK_TAB);
    EXPECT_EQ(Focus(), kPath);
    EXPECT_EQ(Item(kPath)->selStart, 0);
    EXPECT_EQ(Item(kPath)->selEnd, 11) << "the text is selected";

    // R is the mnemonic of More, so without Alt it would press that button if the edit box did not
    // claim it.
    Key('R');
    Key(VK_LEFT);
    EXPECT_EQ(Focus(), kPath) << "typing and the arrows stay in the box";
    EXPECT_TRUE(Clicks().empty());
    Key('R', VK_MENU);
    EXPECT_EQ(Focus(), kMore);
    EXPECT_EQ(Clicks(), (std::vector<Command>{{kMore, BN_CLICKED}}));

    // The mnemonic of a text gives the focus to the control after it.
    Key('P');
    EXPECT_EQ(Focus(), kPath);
}

TEST_F(DialogKeys, ClickGivesTheControlTheFocus) {
    Open();
    // The braces turn the enumerators into int, because a braced list in a range loop needs
    // elements of one type and IDCANCEL is a plain int. Clicking Cancel does not close the dialog,
    // since the procedure only records the command.
    for (int id : {int{kFlag}, int{kDigits}, int{kPath}, IDCANCEL}) {
        ClickControl(Item(id));
        Pump();
        EXPECT_EQ(Focus(), id);
    }
    // The focus is on Cancel from the loop before, so this shows that selecting an entry moves it
    // to the list box.
    SelectListItem(Item(kDigits), 7);
    Pump();
    EXPECT_EQ(Focus(), kDigits);
    // Texts and group boxes take no focus from a click.
    ClickControl(Item(kModes));
    Pump();
    EXPECT_EQ(Focus(), kDigits);
}

} // namespace
