#include "tools/drive/driver.h"

#include "calc/vexilo.h"
#include "platform/screen.h"
#include "platform/window_object.h"
#include "tools/drive/report.h"
#include "tools/drive/script_names.h"
#include "tools/script/json_report.h"

namespace {

const ScriptMessageName kMessages[] = {{"WM_USER", WM_USER, true}, {"WM_COMMAND", WM_COMMAND}};

// A number, or the name of an identifier (script_names.h).
bool ParseValue(const std::string& s, long& out) {
    return ParseScriptValue(s, drivenames::kIdentifiers, out);
}

// The key (and Shift) that types a character on a US keyboard.
bool KeyOf(char ch, int& vk, bool& shift) {
    shift = false;
    if (ch >= '0' && ch <= '9') {
        vk = ch;
        return true;
    }
    if (ch >= 'a' && ch <= 'z') {
        vk = ch - 'a' + 'A';
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        vk = ch;
        shift = true;
        return true;
    }
    static const struct {
        char ch;
        int vk;
        bool shift;
    } table[] = {
        {' ', VK_SPACE, false},     {'+', VK_OEM_PLUS, true},   {'=', VK_OEM_PLUS, false},
        {'*', '8', true},           {'-', VK_OEM_MINUS, false}, {'_', VK_OEM_MINUS, true},
        {'/', VK_OEM_2, false},     {'?', VK_OEM_2, true},      {'.', VK_OEM_PERIOD, false},
        {'>', VK_OEM_PERIOD, true}, {',', VK_OEM_COMMA, false}, {'<', VK_OEM_COMMA, true},
        {';', VK_OEM_1, false},     {':', VK_OEM_1, true},      {'\'', VK_OEM_7, false},
        {'"', VK_OEM_7, true},      {'[', VK_OEM_4, false},     {'{', VK_OEM_4, true},
        {']', VK_OEM_6, false},     {'}', VK_OEM_6, true},      {'\\', VK_OEM_5, false},
        {'|', VK_OEM_5, true},      {'`', VK_OEM_3, false},     {'~', VK_OEM_3, true},
        {'!', '1', true},           {'@', '2', true},           {'#', '3', true},
        {'$', '4', true},           {'%', '5', true},           {'^', '6', true},
        {'&', '7', true},           {'(', '9', true},           {')', '0', true},
    };
    for (const auto& e : table)
        if (e.ch == ch) {
            vk = e.vk;
            shift = e.shift;
            return true;
        }
    return false;
}

constexpr int kShiftScan = 0x2A; // the left Shift key

} // namespace

bool Driver::Gone() {
    if (!started_ && MainWindow())
        started_ = true;
    return started_ && !MainWindow();
}

HWND Driver::Control(int line, const std::string& idText) {
    HWND front = FrontWindow();
    // Beside a window that takes input stand the windows shown without
    // activation (the stack and the tape): their controls are found too.
    long id = 0;
    if (front && !front->modal && ParseScriptValue(idText, drivenames::kIdentifiers, id) &&
        !GetDlgItem(front, static_cast<int>(id)))
        for (HWND w : TopLevelWindows())
            if (w->visible && w->shownInactive)
                if (HWND c = GetDlgItem(w, static_cast<int>(id)))
                    return c;
    return ControlOf(front, line, idText, "the window in front", drivenames::kIdentifiers);
}

void Driver::KeyHalf(int vk, int scan, bool shift, bool release) {
    if (shift && !release)
        input_.KeyEvent(VK_SHIFT, kShiftScan, false);
    input_.KeyEvent(vk, scan, release);
    if (shift && release)
        input_.KeyEvent(VK_SHIFT, kShiftScan, true);
}

bool Driver::Key(const ScriptLine& line) {
    const std::string& verb = line.verb;
    const std::vector<std::string>& args = line.args;
    long vk = 0, scan = -1;
    bool shift = false;
    std::size_t n = args.size();
    if (n > 0 && args[n - 1] == "shift") {
        shift = true;
        --n;
    }
    if (n < 1 || n > 2 || !ParseScriptNumber(args[0], vk) || vk < 0 || vk > 255 ||
        (n == 2 && (!ParseScriptNumber(args[1], scan) || scan < 0 || scan > 255)))
        return Error(line.number, verb + " needs a key code, an optional scan code and shift"),
               false;
    if (scan < 0)
        scan = static_cast<long>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
    if (!input_.HasKey(static_cast<int>(vk), static_cast<int>(scan)))
        return Error(line.number, "no key of the keyboard has key code " + args[0] +
                                      " and scan code " + std::to_string(scan)),
               false;
    if (verb != "keyup")
        KeyHalf(static_cast<int>(vk), static_cast<int>(scan), shift, false);
    if (verb != "keydown")
        KeyHalf(static_cast<int>(vk), static_cast<int>(scan), shift, true);
    return true;
}

bool Driver::Type(const ScriptLine& line) {
    std::string t = line.Rest();
    for (char ch : t) {
        int vk = 0;
        bool shift = false;
        if (!KeyOf(ch, vk, shift))
            return Error(line.number, std::string("no key types '") + ch + "'"), false;
    }
    for (char ch : t) {
        int vk = 0;
        bool shift = false;
        KeyOf(ch, vk, shift);
        int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
        KeyHalf(vk, scan, shift, false);
        KeyHalf(vk, scan, shift, true);
    }
    return !t.empty();
}

// Runs one command. Returns true when it gave the calculator input to act
// on (so the wait is over), false when it only looked or set up.
bool Driver::Execute(const ScriptLine& line) {
    const std::string& verb = line.verb;
    const std::vector<std::string>& args = line.args;
    const int no = line.number;
    HWND main = MainWindow();

    if (verb == "print") {
        if (!args.empty())
            return Error(no, "print takes no arguments"), false;
        PrintReport(StateReport());
        return false;
    }
    if (verb == "control") {
        if (args.size() != 1)
            return Error(no, "control needs one control number"), false;
        if (HWND c = Control(no, args[0]))
            PrintReport(ControlReport(c));
        return false;
    }
    if (verb == "click") {
        if (args.size() != 1)
            return Error(no, "click needs one control number"), false;
        HWND c = Control(no, args[0]);
        if (!c)
            return false;
        input_.ClickOn(c);
        return true;
    }
    if (verb == "select") {
        long index = 0;
        if (args.size() != 2 || !ParseScriptNumber(args[1], index))
            return Error(no, "select needs a control number and an index"), false;
        HWND c = Control(no, args[0]);
        if (!c)
            return false;
        input_.ClickEntry(c, static_cast<int>(index));
        return true;
    }
    if (verb == "menu") {
        long id = 0;
        if (args.size() != 1 || !ParseValue(args[0], id))
            return Error(no, "menu needs an item number or name"), false;
        if (main)
            input_.ChooseFromMenu(main, static_cast<int>(id));
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup")
        return Key(line);
    if (verb == "type")
        return Type(line);
    if (verb == "send") {
        long msg = 0, wp = 0, lp = 0;
        if (args.size() != 3 || !ParseScriptMessage(args[0], kMessages, msg) ||
            !ParseValue(args[1], wp) || !ParseValue(args[2], lp))
            return Error(no, "send needs a message, wParam and lParam"), false;
        if (main)
            SendMessage(main, static_cast<UINT>(msg), static_cast<WPARAM>(wp),
                        static_cast<LPARAM>(lp));
        return true;
    }
    if (verb == "open" || verb == "save") {
        std::string path = line.Rest();
        if (path.empty())
            return Error(no, verb + " needs a path or cancel"), false;
        std::optional<std::string> answer;
        if (path != "cancel")
            answer = path;
        if (verb == "open")
            input_.AnswerFileDialog(answer);
        else
            input_.AnswerSaveDialog(answer);
        return false;
    }
    if (verb == "clipboard" || verb == "clipboard-bitmap") {
        std::string text = line.Rest();
        bool bitmap = verb == "clipboard-bitmap";
        if (!input_.PutOnClipboard(bitmap ? nullptr : &text))
            Error(no, "the clipboard did not change");
        return false;
    }
    if (verb == "locale") {
        if (args.size() != 1 || (args[0] != "decimal-comma" && args[0] != "decimal-point"))
            return Error(no, "locale needs decimal-comma or decimal-point"), false;
        input_.SetDecimalSeparator(args[0] == "decimal-comma" ? ',' : '.');
        return false;
    }
    if (verb == "close") {
        if (!args.empty())
            return Error(no, "close takes no arguments"), false;
        if (main)
            input_.CloseByButton(main);
        return true;
    }
    Error(no, "unknown command '" + verb + "'");
    return false;
}
