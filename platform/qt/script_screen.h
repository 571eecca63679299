// The Qt screen driven by a script (vexilo-drive --screen qt).
//
// The windows are the desktop program's: shown, painted, with Qt's event
// loop running between the script's commands. The script's input becomes
// the desktop's own events and enters Qt where the platform (X11, or the
// offscreen platform) hands over a person's: a click is a mouse press and
// release at the middle of the control's widget, a list selection a click
// on the entry, a menu choice a click on the menu bar's title and one on the
// item, a key a key event with the X11 key code of the US keyboard's key
// (what platform/qt/keymap.cpp reads), a close the close request that the
// window manager's close button makes. Another program's clipboard text is
// put on the desktop's clipboard by another program (xclip) on X11, and
// comes in as any program's would; on the offscreen platform, which has no
// clipboard shared with other programs, it is set in Qt's own clipboard as
// from outside. The answers to file-open dialogs come from the script, as on
// the in-memory screen: no file dialog is shown.
//
// Every input call returns when Qt's events have settled: what the input
// started has run and the window system's queue holds what it posted. The
// events carry time stamps of their own, far enough apart that two clicks
// are never a double click and a key release is never taken for an
// auto-repeat; the modifier keys held are those the script holds, whatever
// the X server's keyboard says.
#pragma once

#include "platform/qt/qtscreen.h"
#include "platform/script_input.h"

#include <QEvent>
#include <QPoint>

#include <optional>
#include <string>
#include <vector>

class ScriptedQtScreen : public QtScreen, public ScriptInput {
  public:
    ScriptedQtScreen();
    ~ScriptedQtScreen() override;

    // Screen
    bool WaitForInput() override;
    bool LookForInput() override;
    bool ChooseFile(HWND owner, const std::string& filter, std::string& path) override;
    bool ChooseSaveFile(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        std::string& path) override;

    // ScriptInput
    void SetInputSource(Source source) override { source_ = std::move(source); }
    void ClickOn(HWND control) override;
    void ClickEntry(HWND listBox, int index) override;
    void ChooseFromMenu(HWND window, int id) override;
    bool HasKey(int vk, int scan) const override;
    void KeyEvent(int vk, int scan, bool release) override;
    void Activate(HWND window) override;
    void CloseByButton(HWND window) override;
    bool PutOnClipboard(const std::string* utf8Text) override;
    void SetDecimalSeparator(char separator) override { decimalSeparator_ = separator; }
    char DecimalSeparator() override { return decimalSeparator_; }
    void AnswerFileDialog(std::optional<std::string> path) override {
        answers_.Add(std::move(path));
    }
    void AnswerSaveDialog(std::optional<std::string> path) override {
        saveAnswers_.Add(std::move(path));
    }

  protected:
    Qt::KeyboardModifiers ModifiersHeld() const override;
    std::optional<std::bitset<256>> KeysDownOnDesktop() const override;

  private:
    // Runs what the input started until nothing is left to do now.
    void Settle();
    // A press and release of the left button at point (in widget's
    // coordinates), after a move there.
    void ClickAt(QWidget* widget, QPoint point);
    void Mouse(QWidget* widget, QPoint point, QEvent::Type type, Qt::MouseButtons buttons);
    bool PutWithOtherProgram(const std::string* utf8Text);
    // Waits until a change of the desktop's clipboard from outside has come
    // in (after changes counted before).
    bool WaitForClipboardChange(int before);
    void EndOtherPrograms();

    Source source_;
    FileDialogAnswers answers_;
    FileDialogAnswers saveAnswers_;
    unsigned long clock_ = 0; // the time stamp of the last event made, in ms
    bool shift_ = false, control_ = false, alt_ = false; // modifier keys held
    std::vector<int> otherPrograms_; // the clipboard owners started (process ids)
    char decimalSeparator_ = '.';    // as on the in-memory screen, whatever the locale
};
