// The mnemonics of every dialog of the calculator, by keyboard: for each
// letter, Ctrl with it presses nothing; Alt with it presses the one button
// that has it, or, where several buttons share it, moves the focus to one
// of them and presses none.
#include "calc/vexilo.h"
#include "platform/resources.h"
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<int> g_clicked; // the controls whose BN_CLICKED reached the dialog

BOOL RecordingDlgProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED)
        g_clicked.push_back(static_cast<int>(LOWORD(wParam)));
    return msg == WM_COMMAND;
}

int MnemonicOf(const char* text) {
    for (const char* p = text ? text : ""; p[0] && p[1]; ++p) {
        if (p[0] != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(p[1]));
    }
    return 0;
}

// The buttons of a template that take the letter: push buttons, check boxes
// and radio buttons that are shown and enabled.
std::vector<int> ButtonsWith(const DialogTemplate& t, int letter, bool* textHasIt) {
    std::vector<int> ids;
    *textHasIt = false;
    for (std::size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& it = t.items[i];
        if (MnemonicOf(it.text) != letter || !(it.style & WS_VISIBLE))
            continue;
        const std::string cls = it.className ? it.className : "";
        const bool button = cls == kButtonClass && (it.style & BS_TYPEMASK) != BS_GROUPBOX;
        if (!button) {
            *textHasIt = true; // a text or group box: it leads to another control
            continue;
        }
        if (!(it.style & WS_DISABLED))
            ids.push_back(it.id);
    }
    return ids;
}

void Pump(HWND dlg) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!IsWindow(dlg) || !IsDialogMessage(dlg, &m))
            DispatchMessage(&m);
}

void Post(HWND dlg, int vk, bool release) {
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyToScan(static_cast<UINT>(vk))) << 16);
    if (release)
        data |= (1L << 30) | (1L << 31);
    PostKeyInput(dlg, vk, data, release);
}

void Chord(HWND dlg, int modifier, int vk) {
    Post(dlg, modifier, false);
    Post(dlg, vk, false);
    Post(dlg, vk, true);
    Post(dlg, modifier, true);
    Pump(dlg);
}

} // namespace

TEST(DialogMnemonics, CtrlPressesNothingAndAltPressesTheLettersOneButtonInEveryDialog) {
    HINSTANCE inst = VexiloInstance();
    const ResourceTable* table = ModuleResources(inst);
    ASSERT_NE(table, nullptr);
    int checkedLetters = 0;
    for (std::size_t d = 0; d < table->dialogCount; ++d) {
        const DialogTemplate& t = table->dialogs[d];
        if (t.className)
            continue; // the main window, whose keys are the calculator's
        for (int letter = 'A'; letter <= 'Z'; ++letter) {
            SCOPED_TRACE("dialog " + std::to_string(t.id) + ", letter " +
                         std::string(1, static_cast<char>(letter)));
            bool textHasIt = false;
            const std::vector<int> buttons = ButtonsWith(t, letter, &textHasIt);
            HWND dlg = CreateDialogParam(inst, t.id, nullptr, RecordingDlgProc, 0);
            ASSERT_NE(dlg, nullptr);
            ShowWindow(dlg, SW_SHOW);
            Pump(dlg);
            g_clicked.clear();
            HWND focus = GetFocus();
            Chord(dlg, VK_CONTROL, letter);
            EXPECT_TRUE(g_clicked.empty()) << "Ctrl pressed a control";
            EXPECT_EQ(GetFocus(), focus) << "Ctrl moved the focus";
            Chord(dlg, VK_MENU, letter);
            if (buttons.size() == 1 && !textHasIt) {
                EXPECT_EQ(g_clicked, std::vector<int>{buttons[0]});
                ++checkedLetters;
            } else if (buttons.size() > 1) {
                EXPECT_TRUE(g_clicked.empty()) << "a shared letter pressed a control";
                const int now = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
                EXPECT_NE(std::find(buttons.begin(), buttons.end(), now), buttons.end())
                    << "the focus is not on a control with the letter";
                ++checkedLetters;
            }
            DestroyWindow(dlg);
            Pump(nullptr);
        }
    }
    EXPECT_GT(checkedLetters, 40) << "the dialogs' mnemonics were tried";
    ReleaseDestroyedWindows();
}
