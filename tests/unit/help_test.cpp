// The help viewer stand-in and the calculator's help commands.
#include "calc_fixture.h"

#include "platform/winhelp.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests drive the help viewer at two levels: WinHelp called directly on a small book made
// here, and the calculator's command codes on the real one. A call changes the viewer state that
// HelpViewer returns and asks the current screen to show the result, which HelpScreen records as
// text. That viewer state is shared by all tests, so the fixtures close the viewer when they
// finish. The keywords are chosen to overlap: "ro" fits one page, "su" and "st" fit two.
const HelpPage kPages[] = {
    {"contents", "Contents", "contents", 0, "<html></html>"},
    {"stack", "The Stack", "stack; lift; roll down", 10, "<html></html>"},
    {"stat", "Statistics", "statistics; standard deviation; sum", 11, "<html></html>"},
    {"sums", "Sums", "summation", 0, "<html></html>"},
};
// The last number is the count of kPages and has to change with it.
const HelpBook kBook = {"TEST.HLP", "Test Help", "contents", kPages, 4};

// Remembers what the viewer asked the screen to show.
class HelpScreen : public MemoryScreen {
  public:
    void ShowHelp(HWND, const std::string& file, const std::string& page,
                  const std::string* search) override {
        // A null search means a plain page, while an empty one means the search is open with no
        // text. The recorded line keeps them apart: only the second ends in " search:".
        shown.push_back(file + " " + page + (search ? " search:" + *search : ""));
    }
    void CloseHelp() override { shown.push_back("closed"); }
    std::vector<std::string> shown;
};

class WinHelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHelpFile(&kBook);
        SetScreen(&screen);
    }
    void TearDown() override {
        HelpViewerClosed();
        // The screen is a member of the fixture, so it is unregistered before it is destroyed.
        SetScreen(nullptr);
    }
    // The addresses of two members serve as distinct window handles. They only identify a user of
    // the viewer; no real window is behind them.
    HWND One() { return reinterpret_cast<HWND>(&one_); }
    HWND Two() { return reinterpret_cast<HWND>(&two_); }
    // WinHelp takes its last argument as an integer, so a keyword travels as a pointer in it.
    static ULONG_PTR Key(const char* k) { return reinterpret_cast<ULONG_PTR>(k); }

    HelpScreen screen;
    int one_ = 0, two_ = 0;
};

TEST_F(WinHelpTest, ContentsOpensTheBookAtItsContentsPage) {
    // The name is given in lower case and still finds the book; the viewer then reports the book's
    // own spelling.
    EXPECT_TRUE(WinHelp(One(), "test.hlp", HELP_CONTENTS, 0));
    EXPECT_TRUE(HelpViewer().open);
    EXPECT_EQ(HelpViewer().file, "TEST.HLP");
    EXPECT_EQ(HelpViewer().page, "contents");
    EXPECT_FALSE(HelpViewer().searching);
    EXPECT_EQ(screen.shown, std::vector<std::string>{"TEST.HLP contents"});
}

TEST_F(WinHelpTest, UnknownFilesAndCommandsDoNothing) {
    EXPECT_FALSE(WinHelp(One(), "NOSUCH.HLP", HELP_CONTENTS, 0));
    EXPECT_FALSE(WinHelp(One(), "TEST.HLP", 0x0999, 0));
    // No page of the book has the context number 99.
    EXPECT_FALSE(WinHelp(One(), "TEST.HLP", HELP_CONTEXT, 99));
    EXPECT_FALSE(HelpViewer().open);
    EXPECT_TRUE(screen.shown.empty());
}

// A partial key goes straight to a page when just one page has a fitting keyword; with none,
// several or an empty key, the search opens over the contents page with the text filled in.
// HELP_KEY wants the whole keyword in either case: "Sum" finds "sum" although "summation" begins
// with it too, and "su" is not enough.
TEST_F(WinHelpTest, KeysFindPagesOrOpenTheSearch) {
    const struct {
        UINT command;
        const char* key;
        const char* shown;
    } cases[] = {
        {HELP_PARTIALKEY, "", "TEST.HLP contents search:"},
        {HELP_PARTIALKEY, "ro", "TEST.HLP stack"},              // only "roll down"
        {HELP_PARTIALKEY, "ST", "TEST.HLP contents search:ST"}, // stack and statistics
        {HELP_PARTIALKEY, "su", "TEST.HLP contents search:su"}, // two pages begin "su"
        {HELP_PARTIALKEY, "zzz", "TEST.HLP contents search:zzz"},
        {HELP_KEY, "Sum", "TEST.HLP stat"},
        {HELP_KEY, "su", "TEST.HLP contents search:su"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from a closed viewer and an empty record, so the single entry checked
        // below belongs to its own call.
        HelpViewerClosed();
        screen.shown.clear();
        EXPECT_TRUE(WinHelp(One(), "TEST.HLP", c.command, Key(c.key)));
        ASSERT_EQ(screen.shown.size(), 1u);
        EXPECT_EQ(screen.shown[0], c.shown);
    }
    EXPECT_TRUE(WinHelp(One(), "TEST.HLP", HELP_CONTEXT, 11));
    EXPECT_EQ(HelpViewer().page, "stat");
}

TEST_F(WinHelpTest, SearchListsKeywordsInOrder) {
    auto all = SearchHelp(&kBook, "");
    // The keywords of the four pages: 1 + 3 + 3 + 1.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all.front().first, "contents");
    EXPECT_EQ(all.back().first, "summation");
    // The leading blank is ignored. The hits come in alphabetical order and not in page order:
    // "standard deviation" precedes "statistics", though the page lists them the other way round.
    auto st = SearchHelp(&kBook, " st");
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].first, "stack");
    EXPECT_EQ(st[1].first, "standard deviation");
    EXPECT_EQ(st[1].second->name, std::string("stat"));
}

// The viewer keeps the windows that asked for help, and a quit takes out only the caller. It
// succeeds even while the viewer stays open for another window.
TEST_F(WinHelpTest, QuitClosesOnlyWhenTheLastUserQuits) {
    WinHelp(One(), "TEST.HLP", HELP_CONTENTS, 0);
    WinHelp(Two(), "TEST.HLP", HELP_KEY, Key("stack"));
    EXPECT_TRUE(WinHelp(One(), "TEST.HLP", HELP_QUIT, 0));
    EXPECT_TRUE(HelpViewer().open) << "the other window still uses it";
    EXPECT_TRUE(WinHelp(Two(), "TEST.HLP", HELP_QUIT, 0));
    EXPECT_FALSE(HelpViewer().open);
    EXPECT_EQ(screen.shown.back(), "closed");
    // A quit from a window that never asked for help changes nothing.
    WinHelp(One(), "TEST.HLP", HELP_CONTENTS, 0);
    WinHelp(Two(), "TEST.HLP", HELP_QUIT, 0);
    EXPECT_TRUE(HelpViewer().open);
}

TEST_F(WinHelpTest, HelpOnHelpIsTheViewersOwnBook) {
    // This command needs no file name, so null is accepted.
    EXPECT_TRUE(WinHelp(One(), nullptr, HELP_HELPONHELP, 0));
    EXPECT_EQ(HelpViewer().file, "WINHELP.HLP");
    // A full path is matched by its last part, without regard to case.
    ASSERT_NE(FindHelpFile("C:\\WINDOWS\\winhelp.hlp"), nullptr);
    EXPECT_NE(FindHelpPage(FindHelpFile("WINHELP.HLP"), "contents"), nullptr);
}

TEST_F(WinHelpTest, TheScreenReportsWhatThePersonDid) {
    WinHelp(One(), "TEST.HLP", HELP_PARTIALKEY, Key(""));
    // The screen calls this when a page is chosen by hand, which also ends the search opened
    // above.
    HelpViewerShowsPage("sums");
    EXPECT_EQ(HelpViewer().page, "sums");
    EXPECT_FALSE(HelpViewer().searching);
    HelpViewerClosed();
    EXPECT_FALSE(HelpViewer().open);
    // Closing by hand forgets all users at once, with no quit from their windows.
    EXPECT_TRUE(HelpViewer().users.empty());
}

class HelpCommandTest : public CalcFixture {
  protected:
    void TearDown() override {
        HelpViewerClosed();
        CalcFixture::TearDown();
    }
};

TEST_F(HelpCommandTest, EachCodeCallsTheViewerAsItsTableSays) {
    const struct {
        int code;
        const char* file;
        bool search;
    } cases[] = {
        {72, "VEXILO.HLP", false},
        {74, "VEXILO.HLP", false},
        {87, "WINHELP.HLP", false},
        {91, "VEXILO.HLP", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Closed first, so that an open viewer left by the previous code cannot pass for the
        // result of this one.
        HelpViewerClosed();
        Command(c.code);
        EXPECT_TRUE(HelpViewer().open);
        EXPECT_EQ(HelpViewer().file, c.file);
        EXPECT_EQ(HelpViewer().page, "contents");
        EXPECT_EQ(HelpViewer().searching, c.search);
        EXPECT_EQ(HelpViewer().search, "");
    }
    HelpViewerClosed();
    // Called directly, past the window's own command handling, to reach codes that are not in the
    // table.
    HelpCommand(hwnd, 999);
    HelpCommand(hwnd, 2);
    EXPECT_FALSE(HelpViewer().open) << "other codes do nothing";
}

TEST_F(HelpCommandTest, ClosingTheWindowClosesHelp) {
    Command(74);
    ASSERT_TRUE(HelpViewer().open);
    // The calculator's window is the only user here, so its end closes the viewer.
    DestroyWindow(hwnd);
    EXPECT_FALSE(HelpViewer().open);
}

} // namespace
