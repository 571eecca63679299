// The Win32 screen driven by a script (vexilo-drive --screen win32).
//
// The script's input is made into the messages the system itself sends the
// real windows: a click is a press and a release of the left button at the
// middle of the control, a list's entry is scrolled into view and clicked,
// a key is the key message for the window the keys go to, with the
// keyboard's state (Shift, Ctrl, Alt) set as the script holds them, and the
// menu keys are the window system's; a
// menu's item opens its popup (WM_INITMENUPOPUP) and, where the real menu
// has it enabled, is chosen; the close button is the system menu's Close.
// From there each takes the road a person's input takes. Another program's
// clipboard change comes from a window of its own, through the clipboard's
// listener. No file dialog is shown: the script's answers are the dialogs'
// results, as on the in-memory screen.
//
// Each command returns once the system's queue is empty.
#pragma once

#include "platform/script_input.h"
#include "platform/win32/win32screen.h"

class Win32ScriptScreen : public Win32Screen, public ScriptInput {
  public:
    // A script's keys are the Windows keys it names, in every locale, and
    // its help opens no browser, as on the in-memory screen.
    Win32ScriptScreen() { SetDecimalComma(false); }
    void ShowHelp(HWND, const std::string&, const std::string&, const std::string*) override {}

    // Screen
    // A script's menu keys are the window system's, as on the in-memory
    // screen: the system's menu loop, opened from the keyboard, runs modal
    // in the script's own thread and would hold its next commands. (A
    // menu's item chosen by the script still goes through the real menu.)
    bool ShowsMenus() const override { return false; }
    bool WaitForInput() override;
    void PollInput() override;
    bool ChooseFile(HWND owner, const std::string& filter, std::string& path) override;
    bool ChooseSaveFile(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        std::string& path) override;

    // ScriptInput
    void SetInputSource(Source source) override { source_ = std::move(source); }
    void ClickOn(HWND control) override;
    void ClickEntry(HWND listBox, int index) override;
    void ChooseFromMenu(HWND window, int id) override;
    bool HasKey(int vk, int scan) const override { return vk > 0 && vk < 256; }
    void KeyEvent(int vk, int scan, bool release) override;
    void Activate(HWND window) override;
    void CloseByButton(HWND window) override;
    void SetDecimalSeparator(char separator) override { decimalSeparator_ = separator; }
    char DecimalSeparator() override { return decimalSeparator_; }
    bool PutOnClipboard(const std::string* utf8Text) override;
    void AnswerFileDialog(std::optional<std::string> path) override {
        answers_.Add(std::move(path));
    }
    void AnswerSaveDialog(std::optional<std::string> path) override {
        saveAnswers_.Add(std::move(path));
    }

  protected:
    // Only the script's own other program changes the clipboard: the
    // changes of other programs that run at the same time are not the
    // script's.
    void ClipboardChanged(bool inProcess) override {
        if (inProcess)
            Win32Screen::ClipboardChanged(inProcess);
    }
    // Only the script activates windows: what the system activates as
    // windows come and go is not the person's choice.
    void Activated(void*) override {}

  private:
    void Settle();

    Source source_;
    FileDialogAnswers answers_;
    FileDialogAnswers saveAnswers_;
    bool shift_ = false, control_ = false, alt_ = false;
    char decimalSeparator_ = '.'; // a script's locale writes a decimal point
};
