// The Win32 screen: Windows itself under the window system.
//
// Every top-level window and dialog of the window system is mirrored in a
// real window, every control in the stock control of its kind with the
// same style (push buttons, check boxes and radio buttons that are not
// automatic, so that the window system keeps owning the check, group boxes,
// texts, edit boxes, list boxes), every menu in a real menu. The window
// system tells the screen each change and the screen brings the real window
// up to date.
//
// The person's input goes back to the window system as the Qt screen hands
// it over: a click on a button (BN_CLICKED) through ClickControl, a list's
// new selection through SelectListItem, typing in an edit box through
// TypeIntoEdit, a menu's item through ChooseMenuItem (and OpenMenuPopup as
// its popup opens), the close button through the system menu's Close, the
// activation of a window through TakeKeyboard. Every key goes to the window
// the keys go to (KeyWindow) through PostKeyInput as it comes (virtual-key
// code, scan code, and the repeat taken from the message's previous-state
// bit); an edit box keeps the keys of typing. The menus are real menus
// (ShowsMenus): Alt pressed and released alone and F10 open the menu bar
// the system's way, and Alt with a letter is the window system's, which
// opens the popup of that mnemonic here (OpenMenuFromKeyboard) or beeps.
// Where the user's locale writes a decimal comma (LOCALE_SDECIMAL), the
// comma key is the keypad's decimal key, as on the Qt screen, and numbers
// are copied and pasted with the comma. Help pages open in the person's
// web browser (platform/win32/help_pages.h).
//
// The system's message loop runs inside the window system's waits:
// WaitForInput dispatches until some input was handed in (and wakes for a
// request to end, platform/signals.h), PollInput lets waiting messages
// through. The session's end (WM_ENDSESSION) closes the main windows, so
// the state is saved before the system ends the program.
#pragma once

#include "platform/screen.h"
#include "platform/win32/native_ui.h"

#include <string>
#include <unordered_map>
#include <vector>

class Win32Screen : public Screen, protected w32ui::Events {
  public:
    // Starts the system's side; Started says whether windows can be made.
    Win32Screen();
    ~Win32Screen() override;
    bool Started() const { return started_; }
    const std::string& WhyNot() const { return why_; }

    // Screen
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, WindowChange what) override;
    bool WaitForInput() override;
    void PollInput() override;
    void Beep() override;
    bool ShowsMenus() const override { return true; }
    void OpenMenuFromKeyboard(HWND hwnd, int index) override;
    bool ClipboardTextStart(std::string& text, std::size_t count) override;
    void SetClipboardText(const std::string& text) override;
    char DecimalSeparator() override;
    bool ChooseFile(HWND owner, const std::string& filter, std::string& path) override;
    bool ChooseSaveFile(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        std::string& path) override;
    void ShowHelp(HWND owner, const std::string& file, const std::string& page,
                  const std::string* search) override;

    // Takes what the clipboard offered before the start.
    void ImportClipboard();

  protected:
    // Whether the comma key is the decimal key: as the user's locale says,
    // unless set.
    void SetDecimalComma(bool comma) { decimalComma_ = comma; }
    // The real window of a window or control (nullptr for none).
    w32ui::Native NativeOf(HWND hwnd) const;
    int InputCount() const { return inputs_; }
    int OutsideClipboardChanges() const { return clipboardChanges_; }
    void Delivered() { ++inputs_; }

    // w32ui::Events
    void Clicked(void* control) override;
    void ListChose(void* list, int index) override;
    void EditTyped(void* edit, const std::string& ansiText) override;
    bool Key(void* top, void* focus, bool release, bool system, unsigned vk,
             std::uint32_t keyData) override;
    void MenuOpens(void* top, int index) override;
    void MenuChosen(void* top, int id) override;
    void CloseAsked(void* top) override;
    void SessionEnds() override;
    void ClipboardChanged(bool inProcess) override;
    void MenuLoopEnded() override;
    void Activated(void* top) override;
    // Whether a top-level window was shown since the last call.
    bool TakeShown() {
        bool shown = shown_;
        shown_ = false;
        return shown;
    }

  private:
    struct Top {
        w32ui::Native native = nullptr;
        std::vector<HWND> controls;
        bool placed = false;
    };
    struct ControlState {
        w32ui::Native native = nullptr;
        std::vector<std::string> items; // what the real list shows
        bool isDefault = false;
    };
    void MirrorTop(HWND hwnd, Top& top, WindowChange what);
    void MirrorControl(HWND hwnd, ControlState& c, WindowChange what);
    void MirrorDefaultButton(HWND dlg);
    void Place(HWND hwnd, Top& top);
    HWND Live(void* user) const;

    std::unordered_map<HWND, Top> tops_;
    std::unordered_map<HWND, ControlState> controls_;
    bool started_ = false;
    std::string why_;
    int inputs_ = 0;
    int clipboardChanges_ = 0;
    bool iconSet_ = false;
    bool decimalComma_ = false;
    bool shown_ = false;
    // The keys posted down whose release has not been posted, in order.
    std::vector<unsigned> down_;
    bool keyWithAlt_ = false; // a key went down while Alt was held
};
