/*
 * Passes scripted input to the window system and answers file dialogs from two separate queues,
 * open and save. Both dialogs store their filter in one shared field before taking an answer, so a
 * cancelled dialog updates it too.
 */
#include "platform/memscreen.h"

#include "platform/ansi.h"
#include "platform/clipboard.h"

bool FileDialogAnswers::Next(std::string& path) {
    if (answers_.empty())
        return false; // a dialog with no answer given is cancelled
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    // A queued Cancel is used up like a path but leaves the caller's path unchanged.
    if (!answer)
        return false;
    path = *answer;
    return true;
}

bool MemoryScreen::ChooseFile(HWND, const std::string& filter, std::string& path) {
    lastFilter_ = filter;
    return answers_.Next(path);
}

bool MemoryScreen::ChooseSaveFile(HWND, const std::string& filter, const std::string&,
                                  std::string& path) {
    lastFilter_ = filter;
    return saveAnswers_.Next(path);
}

void MemoryScreen::ClickOn(HWND control) {
    ClickControl(control);
}

void MemoryScreen::ClickEntry(HWND listBox, int index) {
    SelectListItem(listBox, index);
}

// The command is posted, not sent, and a grayed or unknown item posts none.
void MemoryScreen::ChooseFromMenu(HWND window, int id) {
    ChooseMenuItem(window, id);
}

void MemoryScreen::KeyEvent(int vk, int scan, bool release) {
    HWND target = KeyWindow();
    if (!target)
        return;
    // The key data as Windows builds it: repeat count 1, the scan code, and
    // for a release the previous state and the transition bits.
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    // Scan code 0x1E gives 0x001E0001 for a press; a release makes the low 32 bits 0xC01E0001.
    if (release)
        data |= (1L << 30) | (1L << 31);
    PostKeyInput(target, vk, data, release);
}

void MemoryScreen::Activate(HWND window) {
    TakeKeyboard(window);
}

void MemoryScreen::CloseByButton(HWND window) {
    CloseFromSystemMenu(window);
}

bool MemoryScreen::PutOnClipboard(const std::string* utf8Text) {
    // Null is passed on as null, while an empty string still goes through as text.
    if (!utf8Text) {
        ClipboardSetFromOutside(nullptr);
        return true;
    }
    std::string text = Utf8ToAnsi(*utf8Text);
    ClipboardSetFromOutside(&text);
    return true;
}
