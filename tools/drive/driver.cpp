/*
 * Turns the commands of a script into keyboard, mouse, menu, dialog and clipboard input for the
 * calculator, and prints reports of its state. Execute picks the command by its verb, and its
 * result says whether the calculator was given something to act on. Key commands pass through Key
 * or Type, which check the whole command before they send anything, and then through KeyHalf,
 * which sends one press or release. Gone tells a calculator that has ended from one that has not
 * shown its main window yet.
 */
#include "tools/drive/driver.h"

#include "calc/keyboard.h"
#include "calc/keys.h"
#include "calc/vexilo.h"
#include "platform/screen.h"
#include "platform/window_object.h"
#include "tools/drive/report.h"
#include "tools/drive/script_names.h"
#include "tools/script/json_report.h"

#include <vector>

namespace {

const ScriptMessageName kMessages[] = {{"WM_USER", WM_USER, true}, {"WM_COMMAND", WM_COMMAND}};

// A number, or the name of an identifier (script_names.h).
bool ParseValue(const std::string& s, long& out) {
    return ParseScriptValue(s, drivenames::kIdentifiers, out);
}
// Serves the wParam and lParam of `send`, which can be wider than a long: on Windows a long has 32
// bits even in a 64-bit program.
bool ParseValue(const std::string& s, long long& out) {
    return ParseScriptValue(s, drivenames::kIdentifiers, out);
}

// The keys of a US keyboard by name, for `key NAME`, where the keypad has no
// button for them (the keypad's names come first).
const ScriptName kKeyboardKeys[] = {
    {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"tab", VK_TAB},       {"space", VK_SPACE},
    {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},
    {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"left", VK_LEFT},
    {"right", VK_RIGHT},    {"up", VK_UP},         {"down", VK_DOWN},     {"f1", VK_F1},
    {"f2", VK_F1 + 1},      {"f3", VK_F1 + 2},     {"f4", VK_F1 + 3},     {"f5", VK_F1 + 4},
    {"f6", VK_F1 + 5},      {"f7", VK_F1 + 6},     {"f8", VK_F1 + 7},     {"f9", VK_F1 + 8},
    {"f10", VK_F1 + 9},     {"f11", VK_F1 + 10},   {"f12", VK_F1 + 11},
};

// The key codes of a US keyboard that can type a keypad key, in the order
// they are tried: the main keys, then the numeric keypad.
std::vector<int> KeyboardCodes() {
    // The order matters: KeyByName takes the first code that fits, so moving an entry can change
    // which key a name presses.
    std::vector<int> codes = {VK_BACK, VK_TAB, VK_RETURN, VK_CONTROL, VK_ESCAPE, VK_SPACE};
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (int c : {VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,
                  VK_OEM_3, VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7})
        codes.push_back(c);
    // These codes run without a gap: ten digits, then multiply, add, separator, subtract, decimal
    // and divide. The separator is left out because a US keyboard has no such key.
    for (int c = VK_NUMPAD0; c <= VK_DIVIDE; ++c)
        if (c != VK_SEPARATOR)
            codes.push_back(c);
    for (int c = VK_F1; c < VK_F1 + 12; ++c)
        codes.push_back(c);
    return codes;
}

// `key NAME`: the key of the keyboard, and whether Shift goes with it, for
// a key of the keypad as `click` names it (the key the calculator takes for
// that button when no mode or prompt is on: "enter" is Return, "sqrt" is Q,
// "+" the keypad's plus) or for a key named in kKeyboardKeys.
bool KeyByName(const std::string& name, long& vk, bool& shift) {
    // Works backwards: each code is put through the calculator's own TranslateKey until one gives
    // the wanted id, so no second table of keypad keys has to be kept in step here. A name that is
    // an identifier but not a keypad key goes on to kKeyboardKeys.
    long id = 0;
    if (ParseScriptValue(name, drivenames::kIdentifiers, id) && FindKey(static_cast<int>(id))) {
        const Word status[kStatusWords] = {};
        // The whole list is tried without Shift before any code is tried with it. So "+" finds the
        // keypad's plus, although VK_OEM_PLUS, which needs Shift for a plus, stands earlier in the
        // list.
        for (bool withShift : {false, true})
            for (int code : KeyboardCodes()) {
                int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(code)));
                if (TranslateKey(CorrectByScanCode(code, scan, withShift), status, withShift) ==
                    id) {
                    vk = code;
                    shift = withShift;
                    return true;
                }
            }
        // A keypad key that no code can type ends the search; kKeyboardKeys is not consulted for
        // it.
        return false;
    }
    for (const ScriptName& k : kKeyboardKeys)
        if (name == k.name) {
            vk = k.value;
            shift = false;
            return true;
        }
    return false;
}

// The key (and Shift) that types a character on a US keyboard.
bool KeyOf(char ch, int& vk, bool& shift) {
    // Key codes of digits and letters equal the ASCII codes of the digits and capitals. So 'q'
    // becomes 'q' - 'a' + 'A' = 'Q' without Shift, and 'Q' is the same code with Shift.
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
    // Two characters on one key share a code and differ in Shift: '=' and '+' are both
    // VK_OEM_PLUS. The shifted digits use the digit's own code, as '*' does with '8'. A character
    // that is not listed, such as a tab or a byte outside ASCII, makes KeyOf return false.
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

// A missing main window means two things: not open yet, or closed. started_ is set once the window
// has been seen and is never cleared, so only the second case counts as gone.
bool Driver::Gone() {
    if (!started_ && MainWindow())
        started_ = true;
    return started_ && !MainWindow();
}

// The window in front comes first; the inactive ones are searched only when it lacks the control.
// A modal window in front shuts them out, so a script cannot reach past an open modal dialog. When
// nothing is found there, ControlOf still gets the front window.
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

// Shift encloses the key: it goes down before the key and comes up after it. Typing 'A' sends
// Shift down, A down, A up, Shift up. After `keydown` with shift, Shift stays down until a `keyup`
// with shift releases it.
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
    // The word shift is taken off the end first, so that n counts just the key and the scan code.
    // For `key 65 30 shift` n drops from 3 to 2; for `key shift` it drops to 0, which is refused
    // below.
    if (n > 0 && args[n - 1] == "shift") {
        shift = true;
        --n;
    }
    // A number is stored in vk by this very test; anything else is looked up as a name. The check
    // of n comes first because args[0] may not exist.
    bool named = n >= 1 && !ParseScriptNumber(args[0], vk);
    bool nameShift = false;
    if (named && !KeyByName(args[0], vk, nameShift))
        return Error(line.number, "no key of the keyboard is named '" + args[0] + "'"), false;
    shift = shift || nameShift;
    // scan is still -1 here when none was given, which is why its range is tested only when there
    // is a second argument.
    if (n < 1 || n > 2 || vk < 0 || vk > 255 ||
        (n == 2 && (!ParseScriptNumber(args[1], scan) || scan < 0 || scan > 255)))
        return Error(line.number,
                     verb + " needs a key code or name, an optional scan code and shift"),
               false;
    if (scan < 0)
        scan = static_cast<long>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
    if (!input_.HasKey(static_cast<int>(vk), static_cast<int>(scan)))
        return Error(line.number, "no key of the keyboard has key code " + args[0] +
                                      " and scan code " + std::to_string(scan)),
               false;
    // `key` passes both tests and sends a press and a release; `keydown` sends the first half
    // alone and `keyup` the second.
    if (verb != "keyup")
        KeyHalf(static_cast<int>(vk), static_cast<int>(scan), shift, false);
    if (verb != "keydown")
        KeyHalf(static_cast<int>(vk), static_cast<int>(scan), shift, true);
    return true;
}

bool Driver::Type(const ScriptLine& line) {
    std::string t = line.Rest();
    // The first pass only checks. One character that no key types refuses the whole text, so the
    // calculator never receives the beginning of a faulty line.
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
    // Without any text no key was sent, so the command does not count as input.
    return !t.empty();
}

namespace {

// A visible top-level window by the name of its kind (the calculator's, or
// one beside it) or by the number of its template; nullptr for none.
HWND WindowNamed(const std::string& name) {
    static constexpr ScriptName kWindows[] = {
        {"main", IDD_MAIN}, {"stack", IDD_STACK}, {"tape", IDD_TAPE}};
    long id = 0;
    bool found = false;
    for (const ScriptName& w : kWindows)
        if (name == w.name) {
            id = w.value;
            found = true;
        }
    // Text that is not one of the three names has to be a template number.
    if (!found && !ParseScriptNumber(name, id))
        return nullptr;
    // Hidden windows are passed over, and so are those without a template, whose pointer is tested
    // before its id is read. With several matches the first in the order of TopLevelWindows is
    // taken.
    for (HWND w : TopLevelWindows())
        if (IsWindowVisible(w) && w->dialogTemplate && w->dialogTemplate->id == id)
            return w;
    return nullptr;
}

} // namespace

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
        // No control means no input was sent, so the wait is not over.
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
        // Without a main window nothing is chosen, yet the command still counts as input.
        if (main)
            input_.ChooseFromMenu(main, static_cast<int>(id));
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup")
        return Key(line);
    if (verb == "type")
        return Type(line);
    if (verb == "send") {
        long msg = 0;
        long long wp = 0, lp = 0; // (64 bits on Windows too)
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
        // An empty optional stands for Cancel, so the word cancel cannot serve as a path. The
        // answer counts as setting up, hence the false below.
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
        // A null pointer asks for a bitmap in place of text. Either way the result is false, since
        // the calculator itself gets no input.
        if (!input_.PutOnClipboard(bitmap ? nullptr : &text))
            Error(no, "the clipboard did not change");
        return false;
    }
    if (verb == "activate") {
        // A wrong number of arguments and a window that is not open both end as nullptr and share
        // one message.
        HWND window = args.size() == 1 ? WindowNamed(args[0]) : nullptr;
        if (!window)
            return Error(no, "activate needs an open window: main, stack, tape or a template"),
                   false;
        input_.Activate(window);
        return true;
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
