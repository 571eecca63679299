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
#include <QTabWidget>
#include <QTextBrowser>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace qttest;

namespace {

class CalculatorOnQtScreen : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        QGuiApplication::clipboard()->clear();
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        HelpViewerClosed();
        CloseHelpWindow();
        QtScreenTest::TearDown();
    }
    bool MenuItemEnabled() { return GetMenuState(GetMenu(main), 83, MF_BYCOMMAND) == MF_ENABLED; }
    HWND main = nullptr;
};

TEST_F(CalculatorOnQtScreen, ThePasteStateFollowsTheDesktopClipboard) {
    QWidget* paste = Control(main, CMD_PASTE);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));

    QGuiApplication::clipboard()->setText(QStringLiteral("1e3"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));
    EXPECT_TRUE(paste->isEnabled()) << "the button is drawn enabled";
    EXPECT_TRUE(MenuItemEnabled());

    SendMessage(main, WM_COMMAND, 83, 0);
    EXPECT_EQ(State.Stack[0], 1000);

    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, CMD_PASTE)));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(MenuItemEnabled());
}

TEST_F(CalculatorOnQtScreen, CopyPutsXOnTheDesktopClipboard) {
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
    auto* tabs = help->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 1);
    auto* key = help->findChild<QLineEdit*>("helpSearchKey");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->text().isEmpty());
    auto* hits = help->findChild<QListWidget*>("helpSearchHits");
    ASSERT_NE(hits, nullptr);
    EXPECT_GT(hits->count(), 0);
    key->setText(QStringLiteral("zzzz-no-such-word"));
    EXPECT_EQ(hits->count(), 0);

    // The person closes the window: the viewer knows.
    help->close();
    EXPECT_FALSE(HelpViewer().open);

    SendMessage(main, WM_COMMAND, 87, 0);
    help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("How to Use Help"));
    DestroyWindow(main);
    EXPECT_EQ(HelpWindowWidget(), nullptr) << "quit closes the window";
}

// The session manager ends the session: Qt's quit event closes the windows,
// which the Qt screen takes as the system menu's Close, so WM_DESTROY saves
// the state.
TEST_F(CalculatorOnQtScreen, TheEndOfTheSessionClosesTheWindowAndSaves) {
    std::strcpy(State.LastKey, "sum");
    State.Stack[0] = 42;
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    Pump();
    EXPECT_FALSE(IsWindow(main));
    std::ifstream in(dir_ / "vexilo.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Stack[0]=42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Last Key=sum\n"), std::string::npos);
}

} // namespace
