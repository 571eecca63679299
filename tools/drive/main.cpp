// vexilo-drive: the calculator on the in-memory screen, driven by a script
// on standard input. See the README for the commands.
#include "calc/format_text.h"
#include "calc/vexilo.h"
#include "platform/ansi.h"
#include "platform/clipboard.h"
#include "platform/memscreen.h"
#include "platform/profile.h"
#include "platform/window_object.h"
#include "platform/winhelp.h"
#include "tools/options/standard_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pending {
    long count;
    std::string command;
    int line;
};

class Driver {
public:
    explicit Driver(MemoryScreen& screen) : screen_(screen) {}

    int errors = 0;

    // The input source of the in-memory screen.
    bool Deliver(bool wait) {
        if (started_ && !MainWindow())
            return false; // the main window is gone: no more input
        if (!wait) {
            if (!pending_) {
                std::optional<std::pair<std::string, int>> next = PeekLine();
                if (!next || Verb(next->first) != "during")
                    return true;
                TakeLine();
                pending_ = ParseDuring(next->first, next->second);
                if (!pending_)
                    return true;
            }
            if (--pending_->count <= 0) {
                Pending p = *pending_;
                pending_.reset();
                Execute(p.command, p.line);
            }
            return true;
        }
        if (pending_) {
            Pending p = *pending_;
            pending_.reset();
            if (Execute(p.command, p.line))
                return true;
        }
        for (;;) {
            std::optional<std::pair<std::string, int>> next = PeekLine();
            if (!next)
                return false;
            TakeLine();
            const std::string& text = next->first;
            if (Verb(text) == "during") {
                // No program runs: the command is delivered now.
                std::optional<Pending> p = ParseDuring(text, next->second);
                if (p && Execute(p->command, p->line))
                    return true;
                continue;
            }
            if (Execute(text, next->second))
                return true;
            if (started_ && !MainWindow())
                return false;
        }
    }

    void Started() { started_ = true; }

private:
    static std::string Verb(const std::string& line) {
        std::istringstream in(line);
        std::string v;
        in >> v;
        return v;
    }

    // The next line that is not blank or a comment.
    std::optional<std::pair<std::string, int>> PeekLine() {
        while (!lookahead_) {
            std::string line;
            if (!std::getline(std::cin, line))
                return std::nullopt;
            ++lineNo_;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::size_t p = line.find_first_not_of(" \t");
            if (p == std::string::npos || line[p] == '#')
                continue;
            lookahead_ = std::make_pair(line.substr(p), lineNo_);
        }
        return lookahead_;
    }
    void TakeLine() { lookahead_.reset(); }

    void Error(int line, const std::string& reason) {
        std::cerr << "error: " << line << ": " << reason << "\n";
        ++errors;
    }

    std::optional<Pending> ParseDuring(const std::string& text, int line) {
        std::istringstream in(text);
        std::string verb, n;
        in >> verb >> n;
        long count = 0;
        if (!ParseNumber(n, count) || count < 1) {
            Error(line, "during needs a count of 1 or more");
            return std::nullopt;
        }
        std::string rest;
        std::getline(in, rest);
        std::size_t p = rest.find_first_not_of(" \t");
        if (p == std::string::npos) {
            Error(line, "during needs a command");
            return std::nullopt;
        }
        return Pending{count, rest.substr(p), line};
    }

    static bool ParseNumber(const std::string& s, long& out) {
        if (s.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 0);
        if (*end || errno)
            return false;
        out = v;
        return true;
    }

    static bool ParseMessage(const std::string& s, long& out) {
        if (s.rfind("WM_USER", 0) == 0) {
            std::string rest = s.substr(7);
            long n = 0;
            if (rest.empty()) {
                out = WM_USER;
                return true;
            }
            if (rest[0] != '+' || !ParseNumber(rest.substr(1), n))
                return false;
            out = WM_USER + n;
            return true;
        }
        return ParseNumber(s, out);
    }

    HWND Front() { return FrontWindow(); }

    HWND Control(int line, const std::string& idText) {
        long id = 0;
        if (!ParseNumber(idText, id)) {
            Error(line, "a control number was expected");
            return nullptr;
        }
        HWND front = Front();
        HWND c = front ? GetDlgItem(front, static_cast<int>(id)) : nullptr;
        if (!c)
            Error(line, "no control " + idText + " in the window in front");
        return c;
    }

    void Key(UINT msg, int vk, int scan) {
        HWND target = Front();
        if (!target)
            return;
        LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
        if (msg == WM_KEYUP)
            data |= (1L << 30) | (1L << 31);
        PostMessage(target, msg, static_cast<WPARAM>(vk), data);
    }

    void KeyHalf(UINT msg, int vk, int scan, bool shift) {
        if (shift && msg == WM_KEYDOWN)
            Key(WM_KEYDOWN, VK_SHIFT, 0x2A);
        Key(msg, vk, scan);
        if (shift && msg == WM_KEYUP)
            Key(WM_KEYUP, VK_SHIFT, 0x2A);
    }

    // The key (and Shift) that types a character on a US keyboard.
    static bool KeyOf(char ch, int& vk, bool& shift) {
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
            {' ', VK_SPACE, false},      {'+', VK_OEM_PLUS, true},    {'=', VK_OEM_PLUS, false},
            {'*', '8', true},            {'-', VK_OEM_MINUS, false},  {'_', VK_OEM_MINUS, true},
            {'/', VK_OEM_2, false},      {'?', VK_OEM_2, true},       {'.', VK_OEM_PERIOD, false},
            {'>', VK_OEM_PERIOD, true},  {',', VK_OEM_COMMA, false},  {'<', VK_OEM_COMMA, true},
            {';', VK_OEM_1, false},      {':', VK_OEM_1, true},       {'\'', VK_OEM_7, false},
            {'"', VK_OEM_7, true},       {'[', VK_OEM_4, false},      {'{', VK_OEM_4, true},
            {']', VK_OEM_6, false},      {'}', VK_OEM_6, true},       {'\\', VK_OEM_5, false},
            {'|', VK_OEM_5, true},       {'`', VK_OEM_3, false},      {'~', VK_OEM_3, true},
            {'!', '1', true},            {'@', '2', true},            {'#', '3', true},
            {'$', '4', true},            {'%', '5', true},            {'^', '6', true},
            {'&', '7', true},            {'(', '9', true},            {')', '0', true},
        };
        for (auto& e : table)
            if (e.ch == ch) {
                vk = e.vk;
                shift = e.shift;
                return true;
            }
        return false;
    }

    static std::string Json(const std::string& ansi) {
        std::string u = AnsiToUtf8(ansi), o = "\"";
        for (char c : u) {
            switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    o += b;
                } else {
                    o += c;
                }
            }
        }
        return o + "\"";
    }

    static std::string Text(HWND w, int id) {
        HWND c = GetDlgItem(w, id);
        return c ? c->text : std::string();
    }

    static std::string Number(Real v) {
        char buf[64];
        FormatReal(buf, sizeof buf, "%.21LG", v);
        return Json(buf);
    }

    template <typename T, typename F> static std::string Array(const T* v, int n, F f) {
        std::string o = "[";
        for (int i = 0; i < n; ++i)
            o += (i ? "," : "") + f(v[i]);
        return o + "]";
    }

    void Print() {
        HWND m = MainWindow();
        std::string o = "{";
        static const std::pair<const char*, int> texts[] = {
            {"display", 304}, {"lastkey", 309}, {"base", 307}, {"angle", 308}, {"mode", 310},
            {"flags", 312},   {"name", 311},    {"pstatus", 313}, {"prompt", 315}};
        for (auto& t : texts)
            o += std::string("\"") + t.first + "\":" + Json(m ? Text(m, t.second) : "") + ",";
        static const char* regs[] = {"x", "y", "z", "t", "lastx"};
        for (int i = 0; i < 5; ++i)
            o += std::string("\"") + regs[i] + "\":" + Number(State.Stack[i]) + ",";
        o += "\"vars\":" + Array(State.Variables, kVariables, Number) + ",";
        o += "\"stat\":" + Array(State.Stat, kStatSums, Number) + ",";
        auto integer = [](Word w) { return std::to_string(w); };
        o += "\"status\":" + Array(State.Status, kStatusWords, integer) + ",";
        o += "\"pflags\":" + Array(State.ProgramFlags, kProgramFlags, integer) + ",";
        HWND front = Front();
        if (front && front->modal && front->dialogTemplate)
            o += "\"dialog\":" + std::to_string(front->dialogTemplate->id) + ",";
        else
            o += "\"dialog\":null,";
        std::string clip;
        o += "\"clipboard\":" + (ClipboardCurrentText(clip) ? Json(clip) : std::string("null")) +
             ",";
        HWND paste = m ? GetDlgItem(m, 83) : nullptr;
        o += std::string("\"paste\":") + (paste && paste->enabled ? "true" : "false") + ",";
        HMENU menu = m ? GetMenu(m) : nullptr;
        o += std::string("\"pasteitem\":") +
             (menu && GetMenuState(menu, 83, MF_BYCOMMAND) == MF_ENABLED ? "true" : "false") + ",";
        const HelpViewerState& help = HelpViewer();
        if (help.open)
            o += "\"help\":{\"file\":" + Json(help.file) + ",\"page\":" + Json(help.page) +
                 ",\"search\":" + (help.searching ? Json(help.search) : std::string("null")) +
                 "},";
        else
            o += "\"help\":null,";
        o += "\"beeps\":" + std::to_string(BeepCount()) + "}";
        std::cout << o << std::endl;
    }

    void PrintControl(HWND c) {
        std::string o = "{\"id\":" + std::to_string(c->id) + ",\"text\":" + Json(c->text);
        o += std::string(",\"enabled\":") + (c->enabled ? "true" : "false");
        o += std::string(",\"visible\":") + (c->visible ? "true" : "false");
        bool button = c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
                      c->kind == ControlKind::RadioButton;
        o += std::string(",\"checked\":") +
             (button ? (c->check == BST_CHECKED ? "true" : "false") : "null");
        if (c->kind == ControlKind::ListBox) {
            o += ",\"items\":[";
            for (std::size_t i = 0; i < c->items.size(); ++i)
                o += (i ? "," : "") + Json(c->items[i]);
            o += "],\"selected\":" + std::to_string(c->selected);
        } else {
            o += ",\"items\":null,\"selected\":null";
        }
        std::cout << o << "}" << std::endl;
    }

    // Runs one command. Returns true when it gave the calculator input to
    // act on (so the wait is over), false when it only looked or set up.
    bool Execute(const std::string& text, int line) {
        std::istringstream in(text);
        std::string verb;
        in >> verb;
        std::vector<std::string> args;
        for (std::string a; in >> a;)
            args.push_back(a);
        auto rest = [&]() {
            std::size_t p = text.find(verb) + verb.size();
            if (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
                ++p;
            return text.substr(p);
        };
        HWND main = MainWindow();

        if (verb == "print") {
            if (!args.empty())
                return Error(line, "print takes no arguments"), false;
            Print();
            return false;
        }
        if (verb == "control") {
            if (args.size() != 1)
                return Error(line, "control needs one control number"), false;
            if (HWND c = Control(line, args[0]))
                PrintControl(c);
            return false;
        }
        if (verb == "click") {
            if (args.size() != 1)
                return Error(line, "click needs one control number"), false;
            HWND c = Control(line, args[0]);
            if (!c)
                return false;
            ClickControl(c);
            return true;
        }
        if (verb == "select") {
            long index = 0;
            if (args.size() != 2 || !ParseNumber(args[1], index))
                return Error(line, "select needs a control number and an index"), false;
            HWND c = Control(line, args[0]);
            if (!c)
                return false;
            SelectListItem(c, static_cast<int>(index));
            return true;
        }
        if (verb == "menu") {
            long id = 0;
            if (args.size() != 1 || !ParseNumber(args[0], id))
                return Error(line, "menu needs an item number"), false;
            if (main)
                ChooseMenuItem(main, static_cast<int>(id));
            return true;
        }
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            long vk = 0, scan = -1;
            bool shift = false;
            std::size_t n = args.size();
            if (n > 0 && args[n - 1] == "shift") {
                shift = true;
                --n;
            }
            if (n < 1 || n > 2 || !ParseNumber(args[0], vk) || vk < 0 || vk > 255 ||
                (n == 2 && (!ParseNumber(args[1], scan) || scan < 0 || scan > 255)))
                return Error(line, verb + " needs a key code, an optional scan code and shift"),
                       false;
            if (scan < 0)
                scan = static_cast<long>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
            if (verb != "keyup")
                KeyHalf(WM_KEYDOWN, static_cast<int>(vk), static_cast<int>(scan), shift);
            if (verb != "keydown")
                KeyHalf(WM_KEYUP, static_cast<int>(vk), static_cast<int>(scan), shift);
            return true;
        }
        if (verb == "type") {
            std::string t = rest();
            for (char ch : t) {
                int vk = 0;
                bool shift = false;
                if (!KeyOf(ch, vk, shift))
                    return Error(line, std::string("no key types '") + ch + "'"), false;
            }
            for (char ch : t) {
                int vk = 0;
                bool shift = false;
                KeyOf(ch, vk, shift);
                int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
                KeyHalf(WM_KEYDOWN, vk, scan, shift);
                KeyHalf(WM_KEYUP, vk, scan, shift);
            }
            return !t.empty();
        }
        if (verb == "send") {
            long msg = 0, wp = 0, lp = 0;
            if (args.size() != 3 || !ParseMessage(args[0], msg) || !ParseNumber(args[1], wp) ||
                !ParseNumber(args[2], lp))
                return Error(line, "send needs a message, wParam and lParam"), false;
            if (main)
                SendMessage(main, static_cast<UINT>(msg), static_cast<WPARAM>(wp),
                            static_cast<LPARAM>(lp));
            return true;
        }
        if (verb == "open") {
            std::string path = rest();
            if (path.empty())
                return Error(line, "open needs a path or cancel"), false;
            if (path == "cancel")
                screen_.QueueFileAnswer(std::nullopt);
            else
                screen_.QueueFileAnswer(path);
            return false;
        }
        if (verb == "clipboard") {
            std::string t = Utf8ToAnsi(rest());
            ClipboardSetFromOutside(&t);
            return false;
        }
        if (verb == "clipboard-bitmap") {
            ClipboardSetFromOutside(nullptr);
            return false;
        }
        if (verb == "close") {
            if (!args.empty())
                return Error(line, "close takes no arguments"), false;
            if (main)
                CloseFromSystemMenu(main);
            return true;
        }
        if (verb == "during")
            return Error(line, "during cannot be nested"), false;
        Error(line, "unknown command '" + verb + "'");
        return false;
    }

    MemoryScreen& screen_;
    std::optional<std::pair<std::string, int>> lookahead_;
    std::optional<Pending> pending_;
    int lineNo_ = 0;
    bool started_ = false;
};

const vexopt::Option kOptions[] = {
    {"--screen", "qt|memory",
     "the screen to run on: memory (the default, no display) or qt (a window)"},
    {"--profile-dir", "DIR", "keep the state file vexilo.ini in DIR"},
};
const vexopt::Command kCommand{"vexilo-drive", "< SCRIPT",
                               "Runs the calculator from the commands of SCRIPT, one a line, and "
                               "prints\nits state as JSON where the script says print.",
                               kOptions};

} // namespace

int main(int argc, char** argv) {
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--profile-dir" && i + 1 < argc) {
            SetProfileDirectory(argv[++i]);
        } else if (a.rfind("--profile-dir=", 0) == 0) {
            SetProfileDirectory(a.substr(14));
        } else {
            std::cerr << "usage: vexilo-drive [--profile-dir DIR] < script\n";
            return 2;
        }
    }
    MemoryScreen screen;
    Driver driver(screen);
    screen.SetInputSource([&](bool wait) { return driver.Deliver(wait); });
    SetScreen(&screen);
    HINSTANCE inst = VexiloInstance();
    // Input is read only once the main window is there.
    screen.SetInputSource([&](bool wait) {
        if (MainWindow())
            driver.Started();
        return driver.Deliver(wait);
    });
    VexiloMain(inst, nullptr, "", SW_SHOW);
    SetScreen(nullptr);
    return driver.errors ? 1 : 0;
}
