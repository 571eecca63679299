// An in-memory screen whose every piece of work raises invalid-operation,
// overflow and inexact and leaves the rounding upward, as foreign code may:
// for the tests that the window system keeps a screen's floating-point
// environment away from its callers.
#pragma once

#include "platform/memscreen.h"

#include <cfenv>
#include <deque>
#include <functional>
#include <string>

class RaisingScreen : public MemoryScreen {
  public:
    bool LeavesFloatEnvironment() const override { return false; }
    void WindowCreated(HWND) override { Work(); }
    void WindowDestroyed(HWND) override { Work(); }
    void WindowChanged(HWND, WindowChange) override { Work(); }
    bool WaitForInput() override {
        Work();
        if (inputs.empty())
            return false;
        auto input = std::move(inputs.front());
        inputs.pop_front();
        input();
        return true;
    }
    void PollInput() override { Work(); }
    void Beep() override { Work(); }
    void SetClipboardText(const std::string&) override { Work(); }
    bool ClipboardTextStart(std::string& text, std::size_t count) override {
        Work();
        text = std::string("42").substr(0, count);
        return true;
    }
    char DecimalSeparator() override {
        Work();
        return ',';
    }
    bool ChooseFile(HWND, const std::string&, std::string&) override {
        Work();
        return false;
    }
    void ShowHelp(HWND, const std::string&, const std::string&, const std::string*) override {
        Work();
    }
    void CloseHelp() override { Work(); }

    // What the person does at each wait for input.
    std::deque<std::function<void()>> inputs;
    int calls = 0;

  private:
    void Work() {
        ++calls;
        volatile long double zero = 0, huge = 1e4000L;
        volatile long double nan = zero / zero;
        volatile long double inf = huge * huge;
        volatile double third = 1.0 / 3.0;
        (void)nan, (void)inf, (void)third;
        std::fesetround(FE_UPWARD);
    }
};
