// The calculator's main window on the Qt screen: the paste button and menu
// item follow a real clipboard change from another program, and the help
// commands open and close the help window.
#include "qt_fixture.h"

#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/qt/help_window.h"
#include "platform/winhelp.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace qttest;

// A rectangle in a failure message.
static void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// Creates the real calculator window on the Qt screen of the base fixture. The tests drive it by
// sending WM_COMMAND with the numbers of its commands, then look at the Qt widgets, the clipboard
// or the calculator's State.
class CalculatorOnQtScreen : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        // The clipboard belongs to the application, which outlives each test; text left by an
        // earlier test would let paste start enabled.
        QGuiApplication::clipboard()->clear();
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        // The help window is closed before the base class destroys the remaining windows and the
        // screen.
        HelpViewerClosed();
        CloseHelpWindow();
        QtScreenTest::TearDown();
    }
    // MF_ENABLED is zero, so it cannot be tested as a bit: only a comparison of the whole state
    // shows that no grayed or disabled flag is set.
    bool MenuItemEnabled() { return GetMenuState(GetMenu(main), 83, MF_BYCOMMAND) == MF_ENABLED; }
    HWND main = nullptr;
};

TEST_F(CalculatorOnQtScreen, ThePasteStateFollowsTheDesktopClipboard) {
    QWidget* paste = Control(main, CMD_PASTE);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));

    // No messages are pumped between the clipboard change and the checks, so the button and the
    // menu item must follow within setText itself.
    QGuiApplication::clipboard()->setText(QStringLiteral("1e3"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));
    EXPECT_TRUE(paste->isEnabled()) << "the button is drawn enabled";
    EXPECT_TRUE(MenuItemEnabled());

    // The menu's paste command reads the text as a number: "1e3" puts 1000 in x, which is
    // Stack[0].
    SendMessage(main, WM_COMMAND, 83, 0);
    EXPECT_EQ(State.Stack[0], 1000);

    // The clipboard takes ownership of the data in setMimeData, so it is not deleted here. It
    // holds an image and no text, which must disable paste again.
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(MenuItemEnabled());
}

TEST_F(CalculatorOnQtScreen, CopyPutsXOnTheDesktopClipboard) {
    // The number and its display text are both set by hand, since no key is pressed here that
    // would bring them into step.
    State.Stack[0] = -2.5L;
    std::strcpy(State.Display, "-2.5");
    SendMessage(main, WM_COMMAND, 80, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-2.5"));
}

TEST_F(CalculatorOnQtScreen, HelpOpensTheHelpWindowAndTheExitClosesIt) {
    SendMessage(main, WM_COMMAND, 74, 0);
    QWidget* help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Vexilo Help"));
    auto* page = help->findChild<QTextBrowser*>("helpPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Vexilo"))) << "the contents page";

    // Search: the search tab is open with an empty key, listing keywords.
    SendMessage(main, WM_COMMAND, 91, 0);
    // The help window is still the one opened by command 74; the search command must switch its
    // tab, not replace the window.
    auto* tabs = help->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 1);
    auto* key = help->findChild<QLineEdit*>("helpSearchKey");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->text().isEmpty());
    auto* hits = help->findChild<QListWidget*>("helpSearchHits");
    ASSERT_NE(hits, nullptr);
    EXPECT_GT(hits->count(), 0);
    // Changing the text refills the list at once, without the event loop. The check above that it
    // had entries makes the zero meaningful.
    key->setText(QStringLiteral("zzzz-no-such-word"));
    EXPECT_EQ(hits->count(), 0);

    // The person closes the window: the viewer knows.
    help->close();
    EXPECT_FALSE(HelpViewer().open);

    SendMessage(main, WM_COMMAND, 87, 0);
    // The widget is fetched again, because the pointer from before the close need not belong to
    // the window now open.
    help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("How to Use Help"));
    // TearDown still works after this: it destroys only the windows that TopLevelWindows lists,
    // and does not use main.
    DestroyWindow(main);
    EXPECT_EQ(HelpWindowWidget(), nullptr) << "quit closes the window";
}

// The search tab is for typing a word, however it is chosen; its results
// show their titles whole, wrapped where the list is too narrow.
TEST_F(CalculatorOnQtScreen, TheSearchTabTakesTheKeyboardAndShowsWholeTitles) {
    SendMessage(main, WM_COMMAND, 74, 0);
    QWidget* help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    auto* tabs = help->findChild<QTabWidget*>();
    auto* key = help->findChild<QLineEdit*>("helpSearchKey");
    auto* hits = help->findChild<QListWidget*>("helpSearchHits");
    auto* searchButton = help->findChild<QPushButton*>("helpSearchButton");
    ASSERT_TRUE(tabs && key && hits && searchButton);
    ASSERT_EQ(tabs->currentIndex(), 0);
    // The field must not have the focus yet, or the checks below would pass without anything
    // moving it.
    EXPECT_NE(help->focusWidget(), key);

    QTabBar* bar = tabs->tabBar();
    // The point is given explicitly, because Click would otherwise hit the middle of the whole
    // bar, which need not lie on this tab.
    Click(bar, bar->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(help->focusWidget(), key) << "a click on the tab";
    // Going back to the first tab makes the button switch tabs and move the focus itself, rather
    // than find both already done.
    Click(bar, bar->tabRect(0).center());
    ASSERT_EQ(tabs->currentIndex(), 0);
    Click(searchButton);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(help->focusWidget(), key) << "the Search button";
    SendMessage(main, WM_COMMAND, 74, 0);
    SendMessage(main, WM_COMMAND, 91, 0);
    EXPECT_EQ(help->focusWidget(), key) << "Search for Help on...";

    key->setText(QStringLiteral("s"));
    QCoreApplication::processEvents(); // the list lays out its items
    ASSERT_GT(hits->count(), 5);
    // Remembers whether some title is wider than the list. Without one, the loop would pass even
    // if wrapping did not work.
    bool longTitle = false;
    const int width = hits->viewport()->width();
    for (int i = 0; i < hits->count(); ++i) {
        QListWidgetItem* item = hits->item(i);
        QRect r = hits->visualItemRect(item);
        // The height of 10000 leaves room for any number of lines, so the result is the height the
        // title needs when wrapped at the list's width. A row lower than that would cut the title
        // off.
        QRect text = hits->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                      item->text());
        longTitle |= hits->fontMetrics().horizontalAdvance(item->text()) > width;
        EXPECT_LE(r.right(), width) << item->text().toStdString();
        EXPECT_GE(r.height(), text.height()) << item->text().toStdString();
    }
    EXPECT_TRUE(longTitle) << "a title longer than the list is wide";
    EXPECT_EQ(hits->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
}

// The help window opens beside the calculator's window where there is room
// on its screen, else over it; never beyond the screen.
TEST(HelpWindowPlace, BesideTheOwnerOrOverIt) {
    // The preferred size. A gap of 4 pixels separates the windows: on the right 100 + 300 + 4 =
    // 404, on the left 1500 - 4 - 830 = 666.
    const QSize help(830, 600);
    // Each case gives the owner, the usable part of its screen and the place expected. When
    // centred over the owner, the middle at 597 less half the width, 415, gives 182. A window that
    // would pass the bottom moves up: 1080 - 600 = 480 instead of 700.
    const struct {
        const char* name;
        QRect owner, available, expected;
    } cases[] = {
        {"room on the right", QRect(100, 100, 300, 380), QRect(0, 0, 1920, 1080),
         QRect(404, 100, 830, 600)},
        {"room on the left only", QRect(1500, 100, 300, 380), QRect(0, 0, 1920, 1080),
         QRect(666, 100, 830, 600)},
        {"narrower to fit on the right", QRect(0, 0, 296, 385), QRect(0, 0, 1024, 768),
         QRect(300, 0, 724, 600)},
        {"no room beside: over it", QRect(0, 0, 296, 385), QRect(0, 0, 800, 600),
         QRect(0, 0, 800, 600)},
        {"narrower to fit on the left", QRect(600, 50, 296, 385), QRect(0, 0, 1200, 900),
         QRect(0, 50, 596, 600)},
        {"no room on either side: over it, centred", QRect(450, 50, 296, 385),
         QRect(0, 0, 1200, 900), QRect(182, 50, 830, 600)},
        {"moved up to stay on the screen", QRect(100, 700, 300, 380), QRect(0, 0, 1920, 1080),
         QRect(404, 480, 830, 600)},
        {"on the second screen", QRect(2000, 50, 300, 380), QRect(1920, 0, 1280, 1024),
         QRect(2304, 50, 830, 600)},
        {"below a panel", QRect(100, 0, 300, 380), QRect(0, 32, 1920, 1048),
         QRect(404, 32, 830, 600)},
    };
    for (const auto& c : cases) {
        // 560 is the least width accepted beside the owner. The 724 pixels on the right and the
        // 596 on the left are enough, so the window is narrowed to them; with 500 on the right, or
        // 446 and 450 on the two sides, it goes over the owner.
        QRect at = PlaceBeside(c.owner, help, 560, c.available);
        EXPECT_EQ(at, c.expected) << c.name;
        EXPECT_TRUE(c.available.contains(at)) << c.name;
    }
}

TEST_F(CalculatorOnQtScreen, TheHelpWindowOpensOnTheCalculatorsScreenByIt) {
    QWidget* calculator = screen->TopOf(main);
    ASSERT_NE(calculator, nullptr);
    SendMessage(main, WM_COMMAND, 74, 0);
    QWidget* help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->screen(), calculator->screen());
    // Frame geometry includes the window's borders and title bar, which must fit on the screen
    // too.
    EXPECT_TRUE(calculator->screen()->availableGeometry().contains(help->frameGeometry()));
    // The size comes from the open window, which may already have been narrowed; placing that size
    // again must give the same rectangle.
    EXPECT_EQ(help->frameGeometry(),
              PlaceBeside(calculator->frameGeometry(), help->frameGeometry().size(), 560,
                          calculator->screen()->availableGeometry()));
}

// The session manager ends the session: Qt's quit event closes the windows,
// which the Qt screen takes as the system menu's Close, so WM_DESTROY saves
// the state.
TEST_F(CalculatorOnQtScreen, TheEndOfTheSessionClosesTheWindowAndSaves) {
    std::strcpy(State.LastKey, "sum");
    State.Stack[0] = 42;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    // Dispatches what the close put in the window system's queue; the window is expected to be
    // gone only after that.
    Pump();
    EXPECT_FALSE(IsWindow(main));
    // The base fixture made this directory empty for this test and set it as the profile
    // directory, so the file can only come from this run.
    std::ifstream in(dir_ / "vexilo.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line end is part of the search, so a value such as 420 or 42.5 would not match.
    EXPECT_NE(text.find("Stack[0]=42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Last Key=sum\n"), std::string::npos);
}

} // namespace
