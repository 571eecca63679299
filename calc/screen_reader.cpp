#include "calc/screen_reader.h"

#include "calc/keyboard.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "dialogs/statistics.h"
#include "platform/screen.h"

#include <unordered_map>

namespace {

// The dialogs without a caption whose first group box is only one part of
// them; every other dialog is named by its caption or first group box.
const struct {
    DLGPROC procedure;
    const char* name;
} kDialogNames[] = {
    {CONVERTDLGPROC, "Convert"},
    {STATISTICSDLGPROC, "Statistics"},
};

// The fields of the display area that a screen reader names (their texts
// alone would not say what they are): read-only texts whose value is the
// text as it stands.
const struct {
    int id;
    const char* name;
} kFieldNames[] = {
    {IDC_LASTKEY, "last key"},
    {IDC_PROGNAME, "program name"},
    {IDC_PROGSTATUS, "program status"},
};

// The code that a key gives in the base, nothing awaited.
int CodeOfKey(int vk, Word base, bool shift) {
    Word status[kStatusWords] = {};
    status[S_BASE] = base;
    int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
    return TranslateKey(CorrectByScanCode(vk, scan, shift), status, shift);
}

} // namespace

std::string DisplayAsRead(const std::string& display) {
    std::string out;
    for (std::size_t i = 0; i < display.size(); ++i) {
        if ((i == 0 && display[i] == ' ') || display[i] == '_')
            continue;
        out += display[i];
    }
    return out;
}

namespace {

struct KeyOfCode {
    int vk;
    bool shift;
};

// The keyboard key of every code in one base, worked out the first time a
// screen reader asks in that base: screen readers ask at every change of a
// text, and the whole keyboard through the key translation is 510 looks.
const std::unordered_map<int, KeyOfCode>& KeysOfCodes(Word base) {
    static std::unordered_map<Word, std::unordered_map<int, KeyOfCode>> bases;
    auto [it, added] = bases.try_emplace(base);
    std::unordered_map<int, KeyOfCode>& keys = it->second;
    if (added) {
        // A key whose virtual-key code is the code it gives comes first,
        // then the first key without Shift, then with it.
        for (int k = 1; k < 256; ++k)
            if (CodeOfKey(k, base, false) == k)
                keys.try_emplace(k, KeyOfCode{k, false});
        for (bool withShift : {false, true})
            for (int k = 1; k < 256; ++k)
                if (k != VK_SHIFT)
                    if (int code = CodeOfKey(k, base, withShift); code != 0)
                        keys.try_emplace(code, KeyOfCode{k, withShift});
    }
    return keys;
}

} // namespace

bool KeyboardKeyOf(int code, Word base, int* vk, bool* shift) {
    const auto& keys = KeysOfCodes(base);
    auto found = keys.find(code);
    if (found == keys.end())
        return false;
    *vk = found->second.vk;
    *shift = found->second.shift;
    return true;
}

namespace {

// The Statistics dialog: each choice is the label of its value, which a
// reader hears with it.
bool DescribeStatistics(HWND control, AccessibleDescription* description) {
    const int id = GetDlgCtrlID(control);
    const int value = IDC_STAT_FIELD_FIRST - IDC_STAT_RADIO_FIRST;
    if (id >= IDC_STAT_RADIO_FIRST && id < IDC_STAT_RADIO_FIRST + kStatistics) {
        description->describedBy = id + value;
        description->labelFor = id + value;
        return true;
    }
    if (id >= IDC_STAT_FIELD_FIRST && id < IDC_STAT_FIELD_FIRST + kStatistics) {
        description->labelledBy = id - value;
        return true;
    }
    return false;
}

} // namespace

bool DescribeMainWindowControl(HWND control, AccessibleDescription* description) {
    HWND main = MainWindow();
    if (!main)
        return false;
    // (The dialog's procedure is known from before the dialog is made, so
    // that its controls are described from the first.)
    HWND dialog = GetParent(control);
    if (dialog && dialog != main && GetParent(dialog) == main &&
        MainItems.DialogProc == STATISTICSDLGPROC)
        return DescribeStatistics(control, description);
    if (GetParent(control) != main)
        return false;
    if (control == FrontWindow() && MainItems.DialogProc) {
        // The modal dialog the main window shows.
        for (const auto& d : kDialogNames)
            if (MainItems.DialogProc == d.procedure) {
                description->name = d.name;
                return true;
            }
        return false;
    }
    const int id = GetDlgCtrlID(control);
    if (id == IDC_DISPLAY) {
        char text[kDisplaySize + 1] = {};
        GetWindowText(control, text, sizeof text);
        description->name = "display";
        description->readOnlyText = true;
        description->value = DisplayAsRead(text);
        return true;
    }
    for (const auto& field : kFieldNames)
        if (id == field.id) {
            char text[kDisplaySize + 1] = {};
            GetWindowText(control, text, sizeof text);
            description->name = field.name;
            description->readOnlyText = true;
            description->value = text;
            return true;
        }
    return KeyboardKeyOf(id, State.Status[S_BASE], &description->shortcutVk,
                         &description->shortcutShift);
}
