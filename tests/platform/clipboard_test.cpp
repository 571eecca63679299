// The window system's clipboard: which formats it offers for each kind of
// content, that another program's text is read only when a window asks for
// it and only as far as asked, and that the viewer chain hears of every
// change, the changes of our own windows included.
#include "platform/clipboard.h"
#include "platform/memscreen.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/win.h"
#include "platform/window_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Another program's clipboard text, behind a screen that counts what is
// asked of it.
class OtherProgramScreen : public MemoryScreen {
  public:
    bool ClipboardTextStart(std::string& text, std::size_t count) override {
        asked.push_back(count);
        if (!hands)
            return false;
        text = theirs.substr(0, count);
        return true;
    }
    std::string theirs;
    bool hands = true; // whether it hands the text over
    std::vector<std::size_t> asked;
};

int g_draws = 0;
LRESULT ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWCLIPBOARD)
        ++g_draws;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window of the viewer's class, in the chain.
const DialogTemplate kViewer[] = {
    {1, WS_POPUP, 0, 0, 40, 20, "viewer", "ClipboardTestViewer", 0, nullptr, 8, nullptr, 0},
};
const ResourceTable kModule = {"CLIPTEST", "Clipboard test", kViewer, 1,       nullptr, 0, nullptr,
                               0,          nullptr,          0,       nullptr, 0};

class Clipboard : public ::testing::Test {
  public:
    void SetUp() override {
        SetScreen(&screen);
        HINSTANCE inst = RegisterModule(&kModule);
        if (!ClassRegistered("ClipboardTestViewer")) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ViewerProc;
            wc.cbWndExtra = DLGWINDOWEXTRA;
            wc.hInstance = inst;
            wc.lpszClassName = "ClipboardTestViewer";
            RegisterClass(&wc);
        }
        viewer = CreateDialog(inst, 1, nullptr, nullptr);
        ASSERT_NE(viewer, nullptr);
        next = SetClipboardViewer(viewer);
        g_draws = 0;
    }
    void TearDown() override {
        CloseClipboard();
        ChangeClipboardChain(viewer, next);
        DestroyWindow(viewer);
        ClipboardSetFromOutside(nullptr);
        SetScreen(nullptr);
    }
    void PutOurs(const char* text) {
        ASSERT_TRUE(OpenClipboard(viewer));
        EmptyClipboard();
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
        std::memcpy(GlobalLock(mem), text, std::strlen(text) + 1);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
        CloseClipboard();
    }
    // What a window reads with a buffer of size characters; -2 when the
    // clipboard could not be opened.
    int Read(int size, std::string& text) {
        if (!OpenClipboard(viewer))
            return -2;
        std::vector<char> buf(static_cast<std::size_t>(size) + 1, 'Z');
        int n = GetClipboardText(buf.data(), size);
        CloseClipboard();
        text = n >= 0 ? std::string(buf.data()) : std::string();
        return n;
    }

    OtherProgramScreen screen;
    HWND viewer = nullptr;
    HWND next = nullptr;
};

TEST_F(Clipboard, EachContentOffersItsFormats) {
    const struct {
        const char* content;
        void (*put)(Clipboard&);
        bool text, bitmap;
    } cases[] = {
        {"our own text", [](Clipboard& c) { c.PutOurs("1.5"); }, true, false},
        {"another program's text, offered", [](Clipboard&) { ClipboardOfferedFromOutside(true); },
         true, false},
        {"another program's other data", [](Clipboard&) { ClipboardOfferedFromOutside(false); },
         false, true},
        {"a script's text",
         [](Clipboard&) {
             std::string t = "2";
             ClipboardSetFromOutside(&t);
         },
         true, false},
        {"a script's picture", [](Clipboard&) { ClipboardSetFromOutside(nullptr); }, false, true},
        {"emptied",
         [](Clipboard& c) {
             ClipboardOfferedFromOutside(true);
             ASSERT_TRUE(OpenClipboard(c.viewer));
             EmptyClipboard();
             CloseClipboard();
         },
         false, false},
    };
    for (const auto& c : cases) {
        c.put(*this);
        EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT) != FALSE, c.text) << c.content;
        EXPECT_EQ(IsClipboardFormatAvailable(CF_OEMTEXT) != FALSE, c.text) << c.content;
        EXPECT_EQ(IsClipboardFormatAvailable(CF_BITMAP) != FALSE, c.bitmap) << c.content;
    }
    EXPECT_TRUE(screen.asked.empty()) << "no text is read to tell the formats";
}

TEST_F(Clipboard, AnotherProgramsTextIsReadWhenAskedAndOnlyAsFarAsAsked) {
    screen.theirs = std::string(10 << 20, '7');
    ClipboardOfferedFromOutside(true);
    EXPECT_TRUE(screen.asked.empty()) << "the copy itself reads nothing";
    std::string text;
    EXPECT_EQ(Read(52, text), 51);
    EXPECT_EQ(text, std::string(51, '7'));
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0], 51u);

    screen.theirs = "1.5";
    EXPECT_EQ(Read(52, text), 3);
    EXPECT_EQ(text, "1.5");
    // The text ends at its first terminator, as CF_TEXT does.
    screen.theirs = std::string("4\0"
                                "5",
                                3);
    EXPECT_EQ(Read(52, text), 1);
    EXPECT_EQ(text, "4");
    // A text the program does not hand over is none.
    screen.hands = false;
    EXPECT_EQ(Read(52, text), -1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "it is still offered";
}

TEST_F(Clipboard, OurOwnTextIsCopiedAsFarAsTheBufferHolds) {
    PutOurs("123456");
    std::string text;
    EXPECT_EQ(Read(4, text), 3);
    EXPECT_EQ(text, "123");
    EXPECT_EQ(Read(1, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Read(100, text), 6);
    EXPECT_TRUE(screen.asked.empty()) << "our own text is the window system's";
    // Not open, no buffer: nothing.
    char buf[8];
    EXPECT_EQ(GetClipboardText(buf, sizeof buf), -1);
    ASSERT_TRUE(OpenClipboard(viewer));
    EXPECT_EQ(GetClipboardText(nullptr, 8), -1);
    EXPECT_EQ(GetClipboardText(buf, 0), -1);
    CloseClipboard();
}

TEST_F(Clipboard, GetClipboardDataRendersAnotherProgramsTextWhole) {
    screen.theirs = "whole text";
    ClipboardOfferedFromOutside(true);
    ASSERT_TRUE(OpenClipboard(viewer));
    HGLOBAL mem = GetClipboardData(CF_TEXT);
    ASSERT_NE(mem, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(mem)), "whole text");
    GlobalUnlock(mem);
    CloseClipboard();
}

TEST_F(Clipboard, TheViewersHearEveryChangeOurOwnIncluded) {
    PutOurs("1");
    EXPECT_EQ(g_draws, 1) << "our own copy, once, at the close";
    // Opening and closing without a change tells nobody.
    ASSERT_TRUE(OpenClipboard(viewer));
    CloseClipboard();
    EXPECT_EQ(g_draws, 1);
    ClipboardOfferedFromOutside(true);
    EXPECT_EQ(g_draws, 2);
    ClipboardOfferedFromOutside(false);
    EXPECT_EQ(g_draws, 3);
    // While our copy is under way the clipboard is open: the viewer hears
    // of it only after the close, when it can look.
    ASSERT_TRUE(OpenClipboard(viewer));
    EmptyClipboard();
    EXPECT_EQ(g_draws, 3);
    CloseClipboard();
    EXPECT_EQ(g_draws, 4);
}

} // namespace
