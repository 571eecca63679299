// vexilo-setup-drive: the installer, or single dialogs of its library, on
// the in-memory screen, driven by a script on standard input (one command a
// line; blank lines and lines starting with "#" are skipped).
//
//   vexilo-setup-drive [--dialogs] [--medium DIR] [--library FILE] < script
//
// Without --dialogs the installer runs as vexilo-setup does (HOME and
// XDG_DATA_HOME lead it) and the exit status is its result: 0 installed,
// 1 failed, 2 exited by the person, 3 the frame window went away. With
// --dialogs only the frame window is there, and `show` puts dialogs of the
// library into it; the exit status is 0. At the end of input the frame
// window is closed. A malformed command prints "error: LINE: REASON" on
// standard error and makes the exit status 4.
//
// Commands (ID: a control of the dialog in front; TEXT: a JSON string, or
// the rest of the line as it is):
//   show TEMPLATE PROC [help TEMPLATE]   --dialogs: shows template TEMPLATE
//                          (driver:N for the driver's own templates) with
//                          the library's exported procedure PROC
//   pop [N|all]            removes the dialogs in front (default 1)
//   symbol NAME TEXT       sets a symbol of the toolkit
//   list NAME JSON-ARRAY   sets a list symbol (an array of strings)
//   fail NAME|*|none       writes of that symbol (of every one) fail
//   reads unwritten|normal the toolkit's symbol and list reads return without
//                          writing into the buffer (or as they should)
//   click ID               a mouse click on control ID
//   key VK [shift|alt]     presses and releases a key where the focus is (with
//                          Shift or Alt held around it)
//   keydown VK, keyup VK   one half of a key
//   type ID TEXT           the person types TEXT into edit box ID
//   select ID START END    the person selects in edit box ID (it takes the focus)
//   focus ID               the focus moves to control ID
//   send MSG WPARAM LPARAM SendMessage to the dialog in front
//   call MSG WPARAM LPARAM the dialog procedure of the dialog in front, directly
//   activate               the frame window is activated again
//   close                  closes the frame window from its system menu
//   freespace BYTES|real   the free space the installer finds
//   print                  one line of JSON: the dialogs, symbols, counters and
//                          the help dialog's caption
//   control ID             one line of JSON on control ID
//   template N, icon N, bitmap N   one line of JSON on that resource of the
//                          library: a template's items, an icon's images
//                          (width, height, colours, bits), a bitmap's size
// MSG is a number or WM_COMMAND, WM_INITDIALOG, WM_ACTIVATE. `print` shows
// the result of the last send or call.
#include "platform/ansi.h"
#include "platform/memscreen.h"
#include "platform/resources.h"
#include "platform/setupkit.h"
#include "platform/window_object.h"
#include "tools/setup/destination.h"
#include "tools/setup/installer.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern const ResourceTable SetupDriveResources; // the compiled drive.rc

namespace {

constexpr int kScriptErrorStatus = 4;

class Driver {
  public:
    explicit Driver(bool dialogMode) : dialogMode_(dialogMode) {}

    int errors = 0;
    std::optional<std::uintmax_t> freeSpace; // nullopt: the real figure

    // Runs what is left of the script once nothing waits for input any more
    // (print and control still show the state).
    void Drain() {
        while (Deliver(true)) {
        }
    }

    // The input source of the in-memory screen: runs commands until one
    // gives the window system input to act on.
    bool Deliver(bool wait) {
        if (!wait)
            return true;
        for (;;) {
            std::string line;
            if (!std::getline(std::cin, line))
                return false;
            ++lineNo_;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::size_t p = line.find_first_not_of(" \t");
            if (p == std::string::npos || line[p] == '#')
                continue;
            int reactivations = setupkit::ReactivationCount();
            bool frame = setupkit::FrameWindow() != nullptr;
            if (Execute(line.substr(p)))
                return true;
            // A command that acted at once and woke the script, or took the
            // frame away, ends the wait: an empty message lets it see that.
            if (setupkit::ReactivationCount() != reactivations ||
                (frame && !setupkit::FrameWindow())) {
                PostMessage(nullptr, WM_NULL, 0, 0);
                return true;
            }
        }
    }

  private:
    void Error(const std::string& reason) {
        std::cerr << "error: " << lineNo_ << ": " << reason << "\n";
        ++errors;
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
        static const std::pair<const char*, UINT> names[] = {
            {"WM_COMMAND", WM_COMMAND},
            {"WM_INITDIALOG", WM_INITDIALOG},
            {"WM_ACTIVATE", WM_ACTIVATE},
        };
        for (auto& n : names)
            if (s == n.first) {
                out = static_cast<long>(n.second);
                return true;
            }
        return ParseNumber(s, out);
    }

    // A TEXT argument: a JSON string, or the text as it is.
    bool ParseText(const std::string& s, std::string& out) {
        if (s.empty() || s[0] != '"') {
            out = Utf8ToAnsi(s);
            return true;
        }
        nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
        if (!j.is_string())
            return false;
        out = Utf8ToAnsi(j.get<std::string>());
        return true;
    }

    static std::string Json(const std::string& ansi) {
        return nlohmann::json(AnsiToUtf8(ansi)).dump();
    }

    HWND Front() { return setupkit::DialogInFront(); }

    HWND Control(const std::string& idText) {
        long id = 0;
        if (!ParseNumber(idText, id)) {
            Error("a control number was expected");
            return nullptr;
        }
        HWND front = Front();
        HWND c = front ? GetDlgItem(front, static_cast<int>(id)) : nullptr;
        if (!c)
            Error("no control " + idText + " in the dialog in front");
        return c;
    }

    void Print() {
        std::string o = "{";
        HWND frame = setupkit::FrameWindow();
        o += std::string("\"frame\":") + (frame ? "true" : "false");
        std::vector<setupkit::ShownDialog> shown = setupkit::ShownDialogs();
        o += ",\"dialog\":" + (shown.empty() ? "null" : std::to_string(shown.back().templateId));
        o += ",\"dialogs\":[";
        for (std::size_t i = 0; i < shown.size(); ++i)
            o += (i ? "," : "") + std::to_string(shown[i].templateId);
        o += "]";
        HWND front = Front();
        o += ",\"caption\":" + (front ? Json(front->text) : std::string("null"));
        HWND focus = GetFocus();
        o += ",\"focus\":" + (focus && front && GetParent(focus) == front
                                  ? std::to_string(GetDlgCtrlID(focus))
                                  : std::string("null"));
        o += ",\"symbols\":{";
        bool first = true;
        for (auto& [name, value] : setupkit::Symbols()) {
            o += (first ? "" : ",") + Json(name) + ":" + Json(value);
            first = false;
        }
        o += "}";
        o += ",\"reactivations\":" + std::to_string(setupkit::ReactivationCount());
        o += ",\"help\":" + std::to_string(setupkit::HelpRequestCount());
        HWND help = setupkit::HelpDialog();
        o += ",\"helpdialog\":" + (help ? Json(help->text) : std::string("null"));
        o += ",\"result\":" + (result_ ? std::to_string(*result_) : std::string("null"));
        o += ",\"beeps\":" + std::to_string(BeepCount()) + "}";
        std::cout << o << std::endl;
    }

    void PrintControl(HWND c) {
        std::string o = "{\"id\":" + std::to_string(c->id) + ",\"text\":" + Json(c->text);
        o += std::string(",\"visible\":") + (c->visible ? "true" : "false");
        o += std::string(",\"enabled\":") + (c->enabled ? "true" : "false");
        o += std::string(",\"focus\":") + (GetFocus() == c ? "true" : "false");
        o += std::string(",\"pushed\":") + (c->pushed ? "true" : "false");
        if (c->kind == ControlKind::Edit)
            o += ",\"selection\":[" + std::to_string(c->selStart) + "," +
                 std::to_string(c->selEnd) + "],\"limit\":" + std::to_string(c->limit);
        else
            o += ",\"selection\":null,\"limit\":null";
        std::cout << o << "}" << std::endl;
    }

    // The resources of the library: a template as data, an icon's images, a
    // bitmap's size.
    void PrintTemplate(const DialogTemplate& t) {
        nlohmann::json items = nlohmann::json::array();
        for (std::size_t i = 0; i < t.itemCount; ++i) {
            const DialogItemTemplate& it = t.items[i];
            items.push_back({{"class", it.className},
                             {"id", it.id},
                             {"text", AnsiToUtf8(it.text ? it.text : "")},
                             {"style", it.style},
                             {"rect", {it.x, it.y, it.cx, it.cy}}});
        }
        nlohmann::json j = {{"id", t.id},
                            {"caption", AnsiToUtf8(t.caption ? t.caption : "")},
                            {"style", t.style},
                            {"rect", {t.x, t.y, t.cx, t.cy}},
                            {"font", t.fontName ? t.fontName : ""},
                            {"fontSize", t.fontSize},
                            {"items", items}};
        std::cout << j.dump() << std::endl;
    }

    static unsigned Word(const unsigned char* p) { return p[0] | (p[1] << 8u); }
    static unsigned long Long(const unsigned char* p) {
        return Word(p) | (static_cast<unsigned long>(Word(p + 2)) << 16u);
    }

    // An icon file's directory: each image's width, height, colours and bits.
    void PrintIcon(const BinaryResource& r) {
        nlohmann::json images = nlohmann::json::array();
        unsigned count = r.size >= 6 ? Word(r.data + 4) : 0;
        for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= r.size; ++i) {
            const unsigned char* e = r.data + 6 + 16 * i;
            images.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, e[2], Word(e + 6)});
        }
        std::cout << nlohmann::json({{"id", r.id}, {"images", images}}).dump() << std::endl;
    }

    // A bitmap file's size and colour depth.
    void PrintBitmap(const BinaryResource& r) {
        nlohmann::json j = {{"id", r.id}};
        if (r.size >= 30 && r.data[0] == 'B' && r.data[1] == 'M') {
            j["width"] = Long(r.data + 18);
            j["height"] = Long(r.data + 22);
            j["bits"] = Word(r.data + 28);
        }
        std::cout << j.dump() << std::endl;
    }

    bool Resource(const std::string& verb, const std::vector<std::string>& args) {
        long id = 0;
        if (args.size() != 1 || !ParseNumber(args[0], id))
            return Error(verb + " needs a resource number"), false;
        HINSTANCE lib = setupkit::DialogLibrary();
        int n = static_cast<int>(id);
        if (verb == "template") {
            if (const DialogTemplate* t = FindDialogTemplate(lib, n))
                return PrintTemplate(*t), false;
        } else if (verb == "icon") {
            if (const BinaryResource* r = FindIcon(lib, n))
                return PrintIcon(*r), false;
        } else if (const BinaryResource* r = FindBitmap(lib, n)) {
            return PrintBitmap(*r), false;
        }
        return Error("the library has no " + verb + " " + args[0]), false;
    }

    // A dialog template: N of the library, or driver:N of the driver's own.
    bool ParseTemplate(const std::string& s, long& id, HINSTANCE& module) {
        module = nullptr;
        std::string n = s;
        if (n.rfind("driver:", 0) == 0) {
            module = FindModule(SetupDriveResources.moduleName);
            n = n.substr(7);
        }
        return ParseNumber(n, id);
    }

    bool Show(const std::vector<std::string>& args) {
        long id = 0, help = 0;
        HINSTANCE module = nullptr;
        if (!dialogMode_)
            return Error("show works with --dialogs only"), false;
        if ((args.size() != 2 && args.size() != 4) || !ParseTemplate(args[0], id, module) ||
            (args.size() == 4 && (args[2] != "help" || !ParseNumber(args[3], help))))
            return Error("show needs a template, a procedure and optionally help TEMPLATE"), false;
        if (!setupkit::StartDialog(static_cast<int>(id), args[1].c_str(), static_cast<int>(help),
                                   module))
            Error("dialog " + args[0] + " with " + args[1] + " cannot be shown");
        return false;
    }

    // Sends or calls a message; the result is kept for print.
    bool Message(const std::string& verb, const std::vector<std::string>& args) {
        long msg = 0, wp = 0, lp = 0;
        if (args.size() != 3 || !ParseMessage(args[0], msg) || !ParseNumber(args[1], wp) ||
            !ParseNumber(args[2], lp))
            return Error(verb + " needs a message, wParam and lParam"), false;
        std::vector<setupkit::ShownDialog> shown = setupkit::ShownDialogs();
        if (shown.empty())
            return Error("no dialog is shown"), false;
        const setupkit::ShownDialog& front = shown.back();
        if (verb == "send")
            result_ =
                static_cast<long>(SendMessage(front.dialog, static_cast<UINT>(msg),
                                              static_cast<WPARAM>(wp), static_cast<LPARAM>(lp)));
        else
            result_ = front.procedure(front.dialog, static_cast<UINT>(msg), static_cast<WPARAM>(wp),
                                      static_cast<LPARAM>(lp));
        return false;
    }

    // Runs one command. Returns true when it gave the window system input to
    // act on (so the wait is over), false when it acted at once or only looked.
    bool Execute(const std::string& text) {
        std::istringstream in(text);
        std::string verb;
        in >> verb;
        std::vector<std::string> args;
        for (std::string a; in >> a;)
            args.push_back(a);
        // The text after the first `skip` arguments.
        auto rest = [&](int skip) {
            std::size_t p = text.find(verb) + verb.size();
            for (int i = 0; i <= skip; ++i) {
                p = text.find_first_not_of(" \t", p);
                if (p == std::string::npos)
                    return std::string();
                if (i < skip)
                    p = text.find_first_of(" \t", p);
                if (p == std::string::npos)
                    return std::string();
            }
            return text.substr(p);
        };

        if (verb == "print") {
            if (!args.empty())
                return Error("print takes no arguments"), false;
            Print();
            return false;
        }
        if (verb == "control") {
            if (args.size() != 1)
                return Error("control needs one control number"), false;
            if (HWND c = Control(args[0]))
                PrintControl(c);
            return false;
        }
        if (verb == "template" || verb == "icon" || verb == "bitmap")
            return Resource(verb, args);
        if (verb == "show")
            return Show(args);
        if (verb == "pop") {
            long n = 1;
            if (args.size() > 1 ||
                (args.size() == 1 && args[0] != "all" && !ParseNumber(args[0], n)))
                return Error("pop needs a count or all"), false;
            setupkit::PopDialogs(args.size() == 1 && args[0] == "all" ? -1 : static_cast<int>(n));
            return false;
        }
        if (verb == "symbol") {
            std::string value;
            if (args.empty() || !ParseText(rest(1), value))
                return Error("symbol needs a name and a text"), false;
            setupkit::SetSymbol(args[0], value);
            return false;
        }
        if (verb == "list") {
            nlohmann::json j = nlohmann::json::parse(rest(1), nullptr, false);
            bool ok = !args.empty() && j.is_array();
            std::vector<std::string> items;
            for (auto& e : j)
                if (e.is_string())
                    items.push_back(Utf8ToAnsi(e.get<std::string>()));
                else
                    ok = false;
            if (!ok)
                return Error("list needs a name and an array of strings"), false;
            setupkit::SetList(args[0], std::move(items));
            return false;
        }
        if (verb == "fail") {
            if (args.size() != 1)
                return Error("fail needs a symbol name, * or none"), false;
            setupkit::FailSymbolWrites(args[0] == "none" ? "" : args[0]);
            return false;
        }
        if (verb == "reads") {
            if (args.size() != 1 || (args[0] != "unwritten" && args[0] != "normal"))
                return Error("reads needs unwritten or normal"), false;
            setupkit::LeaveReadsUnwritten(args[0] == "unwritten");
            return false;
        }
        if (verb == "click") {
            if (args.size() != 1)
                return Error("click needs one control number"), false;
            HWND c = Control(args[0]);
            if (!c)
                return false;
            ClickControl(c);
            return true;
        }
        if (verb == "key") {
            long vk = 0;
            int modifier = 0;
            if (args.size() == 2 && (args[1] == "shift" || args[1] == "alt"))
                modifier = args[1] == "shift" ? VK_SHIFT : VK_MENU;
            if (args.size() != (modifier ? 2u : 1u) || !ParseNumber(args[0], vk) || vk < 0 ||
                vk > 255)
                return Error("key needs a key code and may name shift or alt"), false;
            HWND target = GetFocus() ? GetFocus() : Front();
            if (!target)
                return Error("no window takes the key"), false;
            auto post = [&](UINT msg, int code) {
                LPARAM data =
                    1 | (static_cast<LPARAM>(MapVirtualKeyToScan(static_cast<UINT>(code))) << 16);
                if (msg == WM_KEYUP)
                    data |= (1L << 30) | (1L << 31);
                PostMessage(target, msg, static_cast<WPARAM>(code), data);
            };
            if (modifier)
                post(WM_KEYDOWN, modifier);
            post(WM_KEYDOWN, static_cast<int>(vk));
            post(WM_KEYUP, static_cast<int>(vk));
            if (modifier)
                post(WM_KEYUP, modifier);
            return true;
        }
        if (verb == "keydown" || verb == "keyup") {
            long vk = 0;
            if (args.size() != 1 || !ParseNumber(args[0], vk) || vk < 0 || vk > 255)
                return Error(verb + " needs a key code"), false;
            HWND target = GetFocus() ? GetFocus() : Front();
            if (!target)
                return Error("no window takes the key"), false;
            LPARAM data =
                1 | (static_cast<LPARAM>(MapVirtualKeyToScan(static_cast<UINT>(vk))) << 16);
            if (verb == "keyup")
                data |= (1L << 30) | (1L << 31);
            PostMessage(target, verb == "keyup" ? WM_KEYUP : WM_KEYDOWN, static_cast<WPARAM>(vk),
                        data);
            return true;
        }
        if (verb == "type") {
            std::string value;
            if (args.empty() || !ParseText(rest(1), value))
                return Error("type needs an edit box and a text"), false;
            if (HWND c = Control(args[0]))
                TypeIntoEdit(c, value);
            return false;
        }
        if (verb == "select") {
            long s = 0, e = 0;
            if (args.size() != 3 || !ParseNumber(args[1], s) || !ParseNumber(args[2], e))
                return Error("select needs an edit box, a start and an end"), false;
            if (HWND c = Control(args[0])) {
                SetFocus(c);
                SendMessage(c, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
            }
            return false;
        }
        if (verb == "focus") {
            if (args.size() != 1)
                return Error("focus needs one control number"), false;
            if (HWND c = Control(args[0]))
                SetFocus(c);
            return false;
        }
        if (verb == "send" || verb == "call")
            return Message(verb, args);
        if (verb == "activate") {
            if (!args.empty())
                return Error("activate takes no arguments"), false;
            HWND frame = setupkit::FrameWindow();
            if (!frame)
                return false;
            PostMessage(frame, WM_ACTIVATE, WA_ACTIVE, 0);
            return true;
        }
        if (verb == "close") {
            if (!args.empty())
                return Error("close takes no arguments"), false;
            if (HWND frame = setupkit::FrameWindow())
                CloseFromSystemMenu(frame);
            return true;
        }
        if (verb == "freespace") {
            long n = 0;
            if (args.size() != 1 || (args[0] != "real" && (!ParseNumber(args[0], n) || n < 0)))
                return Error("freespace needs a byte count or real"), false;
            if (args[0] == "real")
                freeSpace.reset();
            else
                freeSpace = static_cast<std::uintmax_t>(n);
            return false;
        }
        Error("unknown command '" + verb + "'");
        return false;
    }

    bool dialogMode_;
    int lineNo_ = 0;
    std::optional<long> result_;
};

int Usage() {
    std::cerr << "usage: vexilo-setup-drive [--dialogs] [--medium DIR] [--library FILE] < script\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    vexsetup::InstallerOptions options =
        vexsetup::DefaultInstallerOptions(vexsetup::OwnProgramPath(argv[0]));
    bool dialogMode = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dialogs")
            dialogMode = true;
        else if (a == "--medium" && i + 1 < argc)
            options.medium = argv[++i];
        else if (a == "--library" && i + 1 < argc)
            options.library = argv[++i];
        else
            return Usage();
    }

    RegisterModule(&SetupDriveResources);
    MemoryScreen screen;
    Driver driver(dialogMode);
    screen.SetInputSource([&](bool wait) { return driver.Deliver(wait); });
    SetScreen(&screen);
    options.freeSpace = [&](const std::filesystem::path& dir) -> std::optional<std::uintmax_t> {
        return driver.freeSpace ? driver.freeSpace : vexsetup::FreeSpaceOf(dir);
    };

    int status = 0;
    if (dialogMode) {
        std::string error;
        if (!setupkit::CreateFrameWindow("Vexilo Setup") ||
            !setupkit::LoadDialogLibrary(options.library.string(), "INSTDLGS", error)) {
            std::cerr << "vexilo-setup-drive: " << (error.empty() ? "no frame window" : error)
                      << "\n";
            SetScreen(nullptr);
            return 1;
        }
        // Every wait that a dialog ends starts the next, until the frame is gone.
        while (setupkit::WaitForScript()) {
        }
    } else {
        status = static_cast<int>(vexsetup::RunInstaller(options));
    }
    driver.Drain();
    SetScreen(nullptr);
    return driver.errors ? kScriptErrorStatus : status;
}
