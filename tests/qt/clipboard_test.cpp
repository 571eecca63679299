// The window system's clipboard mirrors the desktop's.
#include "platform/clipboard.h"
#include "qt_fixture.h"

#include <QClipboard>
#include <QMimeData>

#include <cstring>

using namespace qttest;

namespace {

// Replaces the clipboard's content with one CF_TEXT block, terminator included. Once
// SetClipboardData takes the block it belongs to the clipboard, so it is not freed here. A failed
// ASSERT_TRUE leaves only this function; the calling test goes on.
void PutText(HWND owner, const char* text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
    std::memcpy(GlobalLock(mem), text, std::strlen(text) + 1);
    GlobalUnlock(mem);
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
}

// Counts over the whole log, so the result is a running total and not the draws since the last
// call.
int Draws() {
    int n = 0;
    for (const Logged& l : Log())
        n += l.msg == WM_DRAWCLIPBOARD;
    return n;
}

class ClipboardTest : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        window = CreateTestWindow();
        next = SetClipboardViewer(window);
    }
    void TearDown() override {
        // Leaves the viewer chain before the base class tears down, handing back the neighbour
        // that SetClipboardViewer returned.
        ChangeClipboardChain(window, next);
        QtScreenTest::TearDown();
    }
    HWND window = nullptr;
    HWND next = nullptr;
};

} // namespace

TEST_F(ClipboardTest, TextTheProgramPutsGoesToTheDesktopAsUtf8AndIsNotTakenBack) {
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the 3
    // would join F7.
    PutText(window, "12\xF7"
                    "3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("12÷3"));
    // The viewers hear of our own change once, when the clipboard closes;
    // the desktop's echo of it is not a change from outside.
    EXPECT_EQ(Draws(), 1);
    std::string text;
    ASSERT_TRUE(ClipboardCurrentText(text));
    EXPECT_EQ(text, "12\xF7"
                    "3");
}

TEST_F(ClipboardTest, TextFromAnotherProgramComesInAsAnsiAndTellsTheViewers) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8("-4.5·"));
    EXPECT_EQ(Draws(), 1);
    std::string text;
    ASSERT_TRUE(ClipboardCurrentText(text));
    EXPECT_EQ(text, "-4.5\xB7");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, DataWithoutTextLeavesNoText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("1"));
    // The clipboard takes ownership of data, so the test does not delete it.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(data);
    // One draw for setText and one for setMimeData: viewers also hear of a change that leaves no
    // text.
    EXPECT_EQ(Draws(), 2);
    std::string text;
    EXPECT_FALSE(ClipboardCurrentText(text));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}
