#include "platform/memscreen.h"

bool MemoryScreen::ChooseFile(HWND, const std::string& filter, std::string& path) {
    lastFilter_ = filter;
    if (answers_.empty())
        return false; // a dialog with no answer queued is cancelled
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    if (!answer)
        return false;
    path = *answer;
    return true;
}
