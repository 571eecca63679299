// A calculator main window in this process, on the in-memory screen, with a
// fresh state (ResetCalculator: every record as at the start of the process)
// and a temporary profile directory. Messages are sent directly;
// no message loop runs unless a test runs one.
#pragma once

#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

class CalcFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vexilo-unit-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetProfileDirectory(dir_.string());
        SetScreen(&screen_);
        ResetCalculator();
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
    }

    void TearDown() override {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        // Drop what the window left in the queue (its quit message).
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        SetScreen(nullptr);
        std::filesystem::remove_all(dir_);
    }

    std::string Text(int id) {
        char buf[256];
        GetDlgItemText(hwnd, id, buf, sizeof buf);
        return buf;
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; }
    void Command(int code) { SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(code), 0); }
    // A key pressed and released, as the keyboard routing receives it.
    void Key(int vk, int scan) {
        LPARAM data = 1 | (static_cast<LPARAM>(scan) << 16);
        SendMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), data);
        SendMessage(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), data | (3L << 30));
    }

    HWND hwnd = nullptr;
    MemoryScreen screen_;
    std::filesystem::path dir_;
};
