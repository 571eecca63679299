// The menu bar mirrors the window's menu; choosing an item goes through the
// window system's menu messages.
#include "qt_fixture.h"

#include <QMenu>
#include <QMenuBar>

using namespace qttest;

namespace {

QAction* FindAction(QWidget* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* found = FindAction(a->menu(), text))
                return found;
    }
    return nullptr;
}

std::vector<UINT> Messages() {
    std::vector<UINT> out;
    for (const Logged& l : Log())
        out.push_back(l.msg);
    return out;
}

} // namespace

TEST_F(QtScreenTest, MenuBarIsBuiltFromTheMenuWithItsGrayedItems) {
    HWND w = CreateTestWindow();
    QMenuBar* bar = screen->TopOf(w)->MenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QAction* file = bar->actions()[0];
    EXPECT_EQ(file->text(), QStringLiteral("&File"));
    ASSERT_NE(file->menu(), nullptr);
    QList<QAction*> items = file->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&New"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_TRUE(bar->isVisible() || !screen->TopOf(w)->isVisible());
}

TEST_F(QtScreenTest, ChoosingAnItemSendsInitMenuAndMenuSelectThenPostsTheCommand) {
    HWND w = CreateTestWindow();
    QAction* item = FindAction(screen->TopOf(w)->MenuBar(), QStringLiteral("&New"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_INITMENU, WM_MENUSELECT}));
    Pump();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_INITMENU, WM_MENUSELECT, WM_COMMAND}));
    EXPECT_EQ(Log().back().wParam, static_cast<WPARAM>(kMenuNew));
}

// Opening a menu of the bar starts a menu selection also when it closes
// again without a choice (a grayed item, or a click elsewhere): the key
// message that closes or follows it is then not taken as a key.
TEST_F(QtScreenTest, OpeningAMenuWithoutChoosingSendsInitMenuAndMenuSelect) {
    HWND w = CreateTestWindow();
    ShowWindow(w, SW_SHOW);
    QMenuBar* bar = screen->TopOf(w)->MenuBar();
    QAction* file = bar->actions()[0];
    Click(bar, bar->actionGeometry(file).center());
    ASSERT_TRUE(file->menu()->isVisible());
    file->menu()->hide();
    Pump();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_INITMENU, WM_MENUSELECT}));
    EXPECT_EQ(Log().back().wParam, 0u) << "the first popup of the bar";
}

TEST_F(QtScreenTest, EnablingAMenuItemIsMirrored) {
    HWND w = CreateTestWindow();
    QAction* gray = FindAction(screen->TopOf(w)->MenuBar(), QStringLiteral("&Gray"));
    ASSERT_NE(gray, nullptr);
    EnableMenuItem(GetMenu(w), kMenuGray, MF_ENABLED);
    EXPECT_TRUE(gray->isEnabled());
    gray->trigger();
    Pump();
    EXPECT_EQ(Log().back().msg, WM_COMMAND);
    EXPECT_EQ(Log().back().wParam, static_cast<WPARAM>(kMenuGray));
    EnableMenuItem(GetMenu(w), kMenuGray, MF_GRAYED);
    EXPECT_FALSE(gray->isEnabled());
}
