// Closing the calculator when its state cannot be saved: closed by a
// person, a box names the file and why, and the person closes anyway or
// keeps the calculator open; closed from outside, it goes without asking.
#include "calc_fixture.h"

#include "calc/command.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/window_object.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

class Closing : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        // A directory where the state file should be: no save can replace
        // it, whoever runs the test.
        fs::create_directories(dir_ / "vexilo.ini" / "inside");
    }

    // The state file's path as the calculator names it: its directory and
    // the file's name after a "/" (on Windows too).
    std::string StateFile() const { return dir_.string() + "/vexilo.ini"; }

    HWND Box() {
        for (HWND w : TopLevelWindows())
            if (w->dialogTemplate && w->dialogTemplate->id == IDD_SAVE_FAILED && IsWindow(w))
                return w;
        return nullptr;
    }

    // Does close, answering the box with the button `answer` when it
    // comes. Returns whether the box came.
    bool Answering(int answer, const std::function<void()>& close) {
        bool asked = false;
        screen_.SetInputSource([&](bool) {
            HWND box = Box();
            if (!box || asked)
                return false;
            asked = true;
            path_ = TextOf(box, IDC_SAVE_FAILED_PATH);
            reason_ = TextOf(box, IDC_SAVE_FAILED_REASON);
            ClickControl(GetDlgItem(box, answer));
            return true;
        });
        close();
        screen_.SetInputSource(nullptr);
        return asked;
    }
    // Closes the main window as a person does (the system menu's Close).
    bool CloseAnswering(int answer) {
        return Answering(answer, [&] { SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
    }

    static std::string TextOf(HWND w, int id) {
        char buf[512];
        GetDlgItemText(w, id, buf, sizeof buf);
        return buf;
    }

    std::string path_, reason_;
};

TEST_F(Closing, StayOpenKeepsTheCalculatorAndItsState) {
    Key('7', 0x08);
    ASSERT_TRUE(CloseAnswering(IDCANCEL)) << "the box came";
    EXPECT_EQ(path_, StateFile());
    EXPECT_EQ(reason_, "It is not a regular file (or a link leads to something else).");
    ASSERT_TRUE(IsWindow(hwnd)) << "the calculator stays open";
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Text(IDC_DISPLAY), " 7_");
    // A key right after the box goes on with the number.
    Key('2', 0x03);
    EXPECT_EQ(Text(IDC_DISPLAY), " 72_");
}

TEST_F(Closing, CloseAnywayClosesWithoutTryingAgain) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(CloseAnswering(IDOK));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vexilo: the state of this run was not saved to " + StateFile() +
                  ": it is not a regular file (or a link leads to something else)\n")
        << "one line, of the one save tried";
    EXPECT_TRUE(fs::is_directory(dir_ / "vexilo.ini" / "inside")) << "left as it was";
}

TEST_F(Closing, ASaveThatWorksClosesWithoutAsking) {
    fs::remove_all(dir_ / "vexilo.ini");
    Key('7', 0x08);
    EXPECT_FALSE(CloseAnswering(IDCANCEL));
    EXPECT_FALSE(IsWindow(hwnd));
    std::ifstream in(dir_ / "vexilo.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Display= 7_\n"), std::string::npos) << text;
}

TEST_F(Closing, AQuitRequestClosesWithoutAsking) {
    // Logout, Ctrl+C in a terminal: the window system closes the windows.
    RequestQuit();
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE); // the request is served here
    bool asked = false;
    screen_.SetInputSource([&](bool) {
        asked = asked || Box() != nullptr;
        return false;
    });
    while (IsWindow(hwnd) && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    screen_.SetInputSource(nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(asked);
}

TEST_F(Closing, OffThatStaysOnKeepsTheLastKeyText) {
    std::strcpy(State.LastKey, "sum");
    Key('7', 0x08);
    ASSERT_TRUE(Answering(IDCANCEL, [&] { Command(CMD_OFF); }));
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_STREQ(State.LastKey, "sum") << "as loaded, for the next save";
    EXPECT_EQ(Text(IDC_LASTKEY), "7") << "the line as it was before off";
}

} // namespace
