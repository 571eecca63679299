// Alt and the menus from the keyboard, where the screen shows no menus: the
// keys the screens hand in become system keys while Alt is held, Alt with a
// menu's letter opens that popup (the menu messages of a popup opened with
// the mouse), and the window system takes the open menu's keys as the
// popup would.
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/window_object.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

enum : int {
    kCopy = 21,
    kPaste = 22, // grayed
    kCut = 23,   // shares its letter with Copy
    kStack = 31,
    kTape = 32,
    kAbout = 41,
};

const MenuItemTemplate kMenuItems[] = {
    {"&Edit", 0, MF_POPUP},        {"&Copy\tCtrl+C", kCopy, 0}, {nullptr, 0, MF_SEPARATOR},
    {"&Paste", kPaste, MF_GRAYED}, {"&Cut", kCut, 0},           {nullptr, 0, kMenuEnd},
    {"&View", 0, MF_POPUP},        {"&Stack", kStack, 0},       {"&Tape", kTape, 0},
    {nullptr, 0, kMenuEnd},        {"&Help", 0, MF_POPUP},      {"&About", kAbout, 0},
    {nullptr, 0, kMenuEnd},
};
const MenuTemplate kMenus[] = {{10, kMenuItems, std::size(kMenuItems)}};
const DialogItemTemplate kItems[] = {{"STATIC", "", 1, WS_CHILD | WS_VISIBLE, 0, 0, 10, 8}};
const DialogTemplate kDialogs[] = {
    {1, WS_POPUP | WS_CAPTION, 0, 0, 60, 40, "menu keys", "MenuKeysTestWindow", 10, nullptr, 8,
     kItems, std::size(kItems)},
};
const ResourceTable kResources = {"MENUKEYSTEST", "menu key tests",
                                  kDialogs,       std::size(kDialogs),
                                  kMenus,         std::size(kMenus),
                                  nullptr,        0,
                                  nullptr,        0,
                                  nullptr,        0};

struct Seen {
    UINT msg;
    WPARAM wParam;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> g_seen;

// Logs the menu messages, the commands and the keys that reach the window.
LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITMENU:
    case WM_COMMAND:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        g_seen.push_back({msg, msg == WM_INITMENU ? 0 : wParam});
        break;
    case WM_MENUSELECT:
        g_seen.push_back({msg, wParam});
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MenuKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        HINSTANCE inst = RegisterModule(&kResources);
        if (!ClassRegistered("MenuKeysTestWindow")) {
            WNDCLASS wc{};
            wc.lpfnWndProc = TestProc;
            wc.hInstance = inst;
            wc.lpszClassName = "MenuKeysTestWindow";
            RegisterClass(&wc);
        }
        window = CreateDialog(inst, 1, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        g_seen.clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        Pump();
        ReleaseDestroyedWindows();
    }

    void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    void Post(int vk, bool release) {
        LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyToScan(vk)) << 16);
        if (release)
            data |= (1L << 30) | (1L << 31);
        PostKeyInput(window, vk, data, release);
    }
    // A key pressed and let go, with a modifier held around it.
    void Key(int vk, int modifier = 0) {
        if (modifier)
            Post(modifier, false);
        Post(vk, false);
        Post(vk, true);
        if (modifier)
            Post(modifier, true);
        Pump();
    }
    std::vector<Seen> Commands() const {
        std::vector<Seen> out;
        for (const Seen& s : g_seen)
            if (s.msg == WM_COMMAND)
                out.push_back(s);
        return out;
    }
    std::vector<Seen> Keys() const {
        std::vector<Seen> out;
        for (const Seen& s : g_seen)
            if (s.msg >= WM_KEYDOWN && s.msg <= WM_SYSKEYUP)
                out.push_back(s);
        return out;
    }

    HWND window = nullptr;
};

} // namespace

TEST_F(MenuKeys, KeysHeldWithAltAreSystemKeysAndCtrlMakesThemPlainKeys) {
    Post(VK_MENU, false);
    Post('C', false);
    Post('C', true);
    Post(VK_MENU, true);
    Post(VK_MENU, false);
    Post(VK_MENU, true);
    Post(VK_CONTROL, false);
    Post(VK_MENU, false);
    Post('C', false);
    Post('C', true);
    Post(VK_MENU, true);
    Post(VK_CONTROL, true);
    std::vector<UINT> kinds;
    std::vector<bool> context;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        kinds.push_back(m.message);
        context.push_back(((m.lParam >> 29) & 1) != 0);
    }
    EXPECT_EQ(kinds, (std::vector<UINT>{
                         WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP, // Alt+C
                         WM_SYSKEYDOWN, WM_SYSKEYUP,                          // Alt alone
                         WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP,
                         WM_KEYUP, // Ctrl+Alt+C
                     }));
    EXPECT_EQ(context, (std::vector<bool>{true, true, true, false, true, true, false, false, false,
                                          false, false, false}));
    EXPECT_FALSE(KeyInputHeld(VK_MENU));
}

TEST_F(MenuKeys, AltWithAMenusLetterOpensItAndEscapeClosesItThenTheBar) {
    Key('V', VK_MENU);
    EXPECT_EQ(
        g_seen,
        (std::vector<Seen>{
            {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'V'}, {WM_INITMENU, 0}, {WM_MENUSELECT, 1}}))
        << "the View popup opens; the rest of the stroke is the menu's";
    g_seen.clear();
    Key(VK_ESCAPE); // the popup closes; its release goes on, as the bar's
    Key(VK_ESCAPE); // the bar is left; its release goes on
    Key('5');
    EXPECT_EQ(
        Keys(),
        (std::vector<Seen>{
            {WM_KEYUP, VK_ESCAPE}, {WM_KEYUP, VK_ESCAPE}, {WM_KEYDOWN, '5'}, {WM_KEYUP, '5'}}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuKeys, AnItemsLetterOrEnterChoosesItAndAGrayedItemIsNotChosen) {
    Key('V', VK_MENU);
    Key('T');
    EXPECT_EQ(Commands(), (std::vector<Seen>{{WM_COMMAND, kTape}}));
    g_seen.clear();
    Key('V', VK_MENU);
    Key(VK_RETURN); // the first item is chosen when the popup opens
    EXPECT_EQ(Commands(), (std::vector<Seen>{{WM_COMMAND, kStack}}));
    g_seen.clear();
    Key('E', VK_MENU);
    Key('P'); // Paste is grayed: nothing, the menu stays open
    Key(VK_DOWN);
    Key(VK_RETURN); // Down passes over the separator and the grayed item
    EXPECT_EQ(Commands(), (std::vector<Seen>{{WM_COMMAND, kCut}}));
}

TEST_F(MenuKeys, ALetterOfTwoItemsMovesToTheNextOfThemAndChoosesNothing) {
    Key('E', VK_MENU);
    Key('C'); // Copy is chosen already: on to Cut
    EXPECT_TRUE(Commands().empty());
    Key(VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<Seen>{{WM_COMMAND, kCut}}));
}

TEST_F(MenuKeys, TheArrowsGoOverThePopupsOfTheBar) {
    Key('H', VK_MENU);
    g_seen.clear();
    Key(VK_RIGHT); // round to Edit
    Key(VK_LEFT);  // back to Help
    Key(VK_LEFT);  // View
    EXPECT_EQ(g_seen, (std::vector<Seen>{{WM_INITMENU, 0},
                                         {WM_MENUSELECT, 0},
                                         {WM_INITMENU, 0},
                                         {WM_MENUSELECT, 2},
                                         {WM_INITMENU, 0},
                                         {WM_MENUSELECT, 1}}));
    g_seen.clear();
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<Seen>{{WM_COMMAND, kTape}}));
}

TEST_F(MenuKeys, AltWithALetterOfNoMenuBeepsAndTheKeyGoesNowhere) {
    const int beeps = BeepCount();
    Key('Q', VK_MENU);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(Commands().empty());
    // No menu is open: the next key is the window's.
    g_seen.clear();
    Key('V');
    EXPECT_EQ(Keys(), (std::vector<Seen>{{WM_KEYDOWN, 'V'}, {WM_KEYUP, 'V'}}));
}

TEST_F(MenuKeys, AltAloneHighlightsTheBarWhoseLettersThenOpenTheirPopups) {
    Key(VK_MENU);
    g_seen.clear();
    Key('5'); // no title's letter: the window's key
    EXPECT_EQ(Keys(), (std::vector<Seen>{{WM_KEYDOWN, '5'}, {WM_KEYUP, '5'}}));
    g_seen.clear();
    Key('H');
    EXPECT_EQ(g_seen, (std::vector<Seen>{{WM_INITMENU, 0}, {WM_MENUSELECT, 2}}));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    // Alt alone twice: the bar highlighted, then left again.
    Key(VK_MENU);
    Key(VK_MENU);
    g_seen.clear();
    Key('H');
    EXPECT_EQ(Keys(), (std::vector<Seen>{{WM_KEYDOWN, 'H'}, {WM_KEYUP, 'H'}}));
}

TEST_F(MenuKeys, AClickClosesTheMenuAndADisabledWindowTakesNoMenuKeys) {
    Key('E', VK_MENU);
    ClickControl(GetDlgItem(window, 1));
    Pump();
    g_seen.clear();
    Key('C');
    EXPECT_EQ(Keys(), (std::vector<Seen>{{WM_KEYDOWN, 'C'}, {WM_KEYUP, 'C'}}));
    EnableWindow(window, FALSE);
    const int beeps = BeepCount();
    SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 'E');
    EXPECT_EQ(BeepCount(), beeps + 1) << "a disabled window opens no menu";
    EnableWindow(window, TRUE);
}
