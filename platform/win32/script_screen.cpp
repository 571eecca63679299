#include "platform/win32/script_screen.h"

#include "platform/float_env.h"
#include "platform/win32/win32screen_api.h"
#include "platform/window_object.h"

#include <iostream>

namespace {

// The work that one input starts ends within a few rounds of the queue; the
// limit only guards against a source of messages that never runs dry.
constexpr int kSettleRounds = 50;
// How long a window just shown is given to come up.
constexpr DWORD kShowMs = 60;
// How long another program's clipboard change may take to come in.
constexpr DWORD kClipboardWaitMs = 10000;

} // namespace

bool Win32ScriptScreen::WaitForInput() {
    const int before = InputCount();
    Settle();
    if (TakeShown()) {
        // A window just shown is mapped and painted by the window manager
        // and the X server in their own time: a moment for that, so that it
        // stands on the screen while the script waits.
        FloatEnvironmentKept kept;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kShowMs) {
            w32ui::Wait(nullptr, 10);
            w32ui::Dispatch();
        }
    }
    if (InputCount() != before)
        return true; // the system handed in something of its own first
    return source_ ? source_(true) : false;
}

void Win32ScriptScreen::PollInput() {
    if (source_)
        source_(false);
    Win32Screen::PollInput();
}

bool Win32ScriptScreen::ChooseFile(HWND, const std::string&, std::string& path) {
    return answers_.Next(path);
}

bool Win32ScriptScreen::ChooseSaveFile(HWND, const std::string&, const std::string&,
                                       std::string& path) {
    return saveAnswers_.Next(path);
}

void Win32ScriptScreen::Settle() {
    // The system's work (painting, layout) may raise floating-point flags;
    // the script's next command may be calculator work in this same turn.
    FloatEnvironmentKept kept;
    for (int round = 0; round < kSettleRounds; ++round)
        if (w32ui::Dispatch() == 0)
            break;
}

void Win32ScriptScreen::ClickOn(HWND control) {
    {
        FloatEnvironmentKept kept;
        // A control that is not shown cannot be clicked.
        if (w32ui::Native native = NativeOf(control); native && w32ui::IsShown(native))
            w32ui::PostClick(native);
    }
    Settle();
}

void Win32ScriptScreen::ClickEntry(HWND listBox, int index) {
    {
        FloatEnvironmentKept kept;
        w32ui::Native native = NativeOf(listBox);
        if (native && w32ui::IsShown(native) && index >= 0 &&
            index < static_cast<int>(listBox->items.size()))
            w32ui::PostListClick(native, index);
    }
    Settle();
}

void Win32ScriptScreen::ChooseFromMenu(HWND window, int id) {
    {
        FloatEnvironmentKept kept;
        w32ui::Native top = NativeOf(window);
        if (top && w32ui::IsShown(top) && w32ui::MenuPopupCount(top) > 0) {
            // The person opens the popup that holds the item (without one,
            // the first), and clicks the item where it is not grayed.
            int popup = w32ui::MenuPopupOf(top, id);
            w32ui::OpenMenuPopup(top, popup < 0 ? 0 : popup);
            if (popup >= 0 && !w32ui::MenuItemGrayed(top, id))
                w32ui::PostMenuChoice(top, id);
        }
    }
    Settle();
}

void Win32ScriptScreen::KeyEvent(int vk, int scan, bool release) {
    {
        FloatEnvironmentKept kept;
        if (w32ui::Native top = NativeOf(KeyWindow())) {
            // The key data as Windows builds it: repeat count 1, the scan
            // code, and for a release the previous state and the transition.
            std::uint32_t data = 1u | (static_cast<std::uint32_t>(scan & 0xFF) << 16);
            if (release)
                data |= (1u << 30) | (1u << 31);
            w32ui::PostKey(top, release, static_cast<unsigned>(vk), data, shift_, control_, alt_);
        }
    }
    switch (vk) {
    case VK_SHIFT:
        shift_ = !release;
        break;
    case VK_CONTROL:
        control_ = !release;
        break;
    case VK_MENU:
        alt_ = !release;
        break;
    default:
        break;
    }
    Settle();
}

void Win32ScriptScreen::Activate(HWND window) {
    TakeKeyboard(window);
    Settle();
}

void Win32ScriptScreen::CloseByButton(HWND window) {
    {
        FloatEnvironmentKept kept;
        if (w32ui::Native top = NativeOf(window))
            w32ui::PostClose(top);
    }
    Settle();
}

bool Win32ScriptScreen::PutOnClipboard(const std::string* utf8Text) {
    const int before = OutsideClipboardChanges();
    {
        FloatEnvironmentKept kept;
        w32ui::SetClipboardAsAnotherProgram(utf8Text);
        const DWORD start = GetTickCount();
        while (OutsideClipboardChanges() == before && GetTickCount() - start < kClipboardWaitMs) {
            if (w32ui::Dispatch() == 0)
                w32ui::Wait(nullptr, 50);
        }
    }
    Settle();
    return OutsideClipboardChanges() != before;
}

int RunOnWin32Screen(const std::function<int()>& body) {
    Win32Screen screen;
    if (!screen.Started()) {
        std::cerr << "cannot open a window: " << screen.WhyNot() << "\n";
        return 1;
    }
    SetScreen(&screen);
    screen.ImportClipboard();
    int result = body();
    SetScreen(nullptr);
    return result;
}

int RunOnScriptedWin32Screen(const std::function<int(ScriptInput&)>& body) {
    Win32ScriptScreen screen;
    if (!screen.Started()) {
        std::cerr << "cannot open a window: " << screen.WhyNot() << "\n";
        return 1;
    }
    SetScreen(&screen);
    int result = body(screen);
    SetScreen(nullptr);
    return result;
}
