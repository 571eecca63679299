// What a person does at the screen, as a script (vexilo-drive) tells it.
//
// Each screen delivers it its own way: the in-memory screen hands it to the
// window system directly (platform/memscreen.h); the Qt screen turns it into
// the desktop's own mouse, key and clipboard events, which then take the
// road a person's input takes (platform/qt/script_screen.h). Either way the
// calls return once the input has reached the window system's queue.
#pragma once

#include "platform/win.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

class ScriptInput {
  public:
    // Runs the script. With wait set the program waits for input: run
    // commands until one gave input, or return false when the script has
    // ended. Without it the program only looks (PeekMessage): deliver what is
    // due, if anything.
    using Source = std::function<bool(bool wait)>;

    virtual ~ScriptInput() = default;
    virtual void SetInputSource(Source source) = 0;

    // A mouse click on a control.
    virtual void ClickOn(HWND control) = 0;
    // A click on entry index of a list box.
    virtual void ClickEntry(HWND listBox, int index) = 0;
    // Item id of the window's menu, chosen through the menu bar.
    virtual void ChooseFromMenu(HWND window, int id) = 0;
    // Whether a key of a US keyboard has the virtual-key code vk and the PC
    // scan code scan.
    virtual bool HasKey(int vk, int scan) const = 0;
    // One half of a key stroke, for the window in front.
    virtual void KeyEvent(int vk, int scan, bool release) = 0;
    // The person activates the top-level window (a click on its title): its
    // keys go to it where it is a window beside the window in front.
    virtual void Activate(HWND window) = 0;
    // The window's close button (its system menu's Close).
    virtual void CloseByButton(HWND window) = 0;
    // Another program puts UTF-8 text on the clipboard, or (nullptr) data that
    // is not text. Returns false when the change did not reach this program.
    virtual bool PutOnClipboard(const std::string* utf8Text) = 0;
    // The desktop's locale writes this decimal separator ('.' or ','), for
    // the numbers the calculator reads and writes (the keys stay the
    // Windows keys the script names).
    virtual void SetDecimalSeparator(char separator) = 0;
    // The answer of the next file-open dialog: a path, or nullopt for Cancel.
    virtual void AnswerFileDialog(std::optional<std::string> path) = 0;
    // The answer of the next file-save dialog: a path, or nullopt for Cancel.
    virtual void AnswerSaveDialog(std::optional<std::string> path) = 0;
};

// The answers a script gives to the file-open dialogs, in their order.
class FileDialogAnswers {
  public:
    // A path, or nullopt for Cancel.
    void Add(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    // The next dialog's answer: true and the path, or false for Cancel (also
    // when the script gave no answer).
    bool Next(std::string& path);

  private:
    std::deque<std::optional<std::string>> answers_;
};
