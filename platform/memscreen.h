// The in-memory screen: no display. Input comes from an input source (the
// script of vexilo-drive, or a test), file-open dialogs are answered from a
// queue of answers, beeps are only counted, and the clipboard is the window
// system's own store. A script's input is handed to the window system
// directly: a click as ClickControl, a key as a posted key message.
#pragma once

#include "platform/screen.h"
#include "platform/script_input.h"

#include <functional>
#include <optional>
#include <string>

class MemoryScreen : public Screen, public ScriptInput {
  public:
    // Delivers input. With wait set the program waits for input: deliver
    // some, or return false when there will never be any. Without it the
    // program only looks (PeekMessage): deliver what is due, if anything.
    using InputSource = ScriptInput::Source;

    void SetInputSource(InputSource source) override { source_ = std::move(source); }

    // The answer for the next file-open dialog: a path, or nullopt for Cancel.
    void QueueFileAnswer(std::optional<std::string> path) { answers_.Add(std::move(path)); }
    // The answer for the next file-save dialog.
    void QueueSaveAnswer(std::optional<std::string> path) { saveAnswers_.Add(std::move(path)); }

    // Only the window system's code and the input source run here (a script
    // reader, a test); a source that computes with floating point must leave
    // the flags as it found them.
    bool LeavesFloatEnvironment() const override { return true; }
    bool WaitForInput() override { return source_ ? source_(true) : false; }
    void PollInput() override {
        if (source_)
            source_(false);
    }
    bool ChooseFile(HWND owner, const std::string& filter, std::string& path) override;
    bool ChooseSaveFile(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        std::string& path) override;
    // The filter text of the last file-open or file-save dialog.
    const std::string& LastFilter() const { return lastFilter_; }

    // ScriptInput
    void ClickOn(HWND control) override;
    void ClickEntry(HWND listBox, int index) override;
    void ChooseFromMenu(HWND window, int id) override;
    bool HasKey(int vk, int scan) const override { return true; }
    void KeyEvent(int vk, int scan, bool release) override;
    void Activate(HWND window) override;
    void CloseByButton(HWND window) override;
    bool PutOnClipboard(const std::string* utf8Text) override;
    void SetDecimalSeparator(char separator) override { decimalSeparator_ = separator; }
    char DecimalSeparator() override { return decimalSeparator_; }
    void AnswerFileDialog(std::optional<std::string> path) override {
        QueueFileAnswer(std::move(path));
    }
    void AnswerSaveDialog(std::optional<std::string> path) override {
        QueueSaveAnswer(std::move(path));
    }

  private:
    InputSource source_;
    FileDialogAnswers answers_;
    FileDialogAnswers saveAnswers_;
    std::string lastFilter_;
    char decimalSeparator_ = '.'; // a script's locale writes a decimal point
};
