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
//   key VK [shift|alt|ctrl] presses and releases a key where the focus is
//                          (with Shift, Alt or Ctrl held around it)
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
#include "tools/script/json_report.h"
#include "tools/script/script_driver.h"
#include "tools/setup/destination.h"
#include "tools/setup/installer.h"
#ifdef _WIN32
#include "platform/win32/script_screen.h"

#include <memory>
#endif

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

extern const ResourceTable SetupDriveResources; // the compiled drive.rc

namespace {

constexpr int kScriptErrorStatus = 4;

const ScriptMessageName kMessages[] = {
    {"WM_COMMAND", WM_COMMAND},
    {"WM_INITDIALOG", WM_INITDIALOG},
    {"WM_ACTIVATE", WM_ACTIVATE},
};

class Driver : public ScriptDriver {
  public:
    explicit Driver(bool dialogMode)
        : ScriptDriver(std::cin, During::Off), dialogMode_(dialogMode) {}

    std::optional<std::uintmax_t> freeSpace; // nullopt: the real figure

  private:
    // A TEXT argument: a JSON string, or the text as it is.
    static bool ParseText(const std::string& s, std::string& out) {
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

    HWND Front() { return setupkit::DialogInFront(); }

    // "error: LINE: REASON" for the command that runs.
    void Error(const std::string& reason) { ScriptDriver::Error(line_, reason); }

    HWND Control(const std::string& idText) {
        return ControlOf(Front(), line_, idText, "the dialog in front");
    }

    void Print() {
        ReportJson o = ReportJson::object();
        o["frame"] = setupkit::FrameWindow() != nullptr;
        std::vector<setupkit::ShownDialog> shown = setupkit::ShownDialogs();
        o["dialog"] = shown.empty() ? ReportJson(nullptr) : ReportJson(shown.back().templateId);
        ReportJson dialogs = ReportJson::array();
        for (const setupkit::ShownDialog& d : shown)
            dialogs.push_back(d.templateId);
        o["dialogs"] = dialogs;
        HWND front = Front();
        o["caption"] = front ? ReportText(front->text) : ReportJson(nullptr);
        HWND focus = GetFocus();
        o["focus"] = focus && front && GetParent(focus) == front ? ReportJson(GetDlgCtrlID(focus))
                                                                 : ReportJson(nullptr);
        ReportJson symbols = ReportJson::object();
        for (auto& [name, value] : setupkit::Symbols())
            symbols[AnsiToUtf8(name)] = ReportText(value);
        o["symbols"] = symbols;
        o["reactivations"] = setupkit::ReactivationCount();
        o["help"] = setupkit::HelpRequestCount();
        HWND help = setupkit::HelpDialog();
        o["helpdialog"] = help ? ReportText(help->text) : ReportJson(nullptr);
        o["result"] = result_ ? ReportJson(*result_) : ReportJson(nullptr);
        o["beeps"] = BeepCount();
        PrintReport(o);
    }

    void PrintControl(HWND c) {
        ReportJson o = {
            {"id", c->id},           {"text", ReportText(c->text)}, {"visible", c->visible},
            {"enabled", c->enabled}, {"focus", GetFocus() == c},    {"pushed", c->pushed}};
        if (c->kind == ControlKind::Edit) {
            o["selection"] = {c->selStart, c->selEnd};
            o["limit"] = c->limit;
        } else {
            o["selection"] = nullptr;
            o["limit"] = nullptr;
        }
        PrintReport(o);
    }

    // The resources of the library: a template as data, an icon's images, a
    // bitmap's size. Their keys come in the order of their names.
    void PrintTemplate(const DialogTemplate& t) {
        ReportJson items = ReportJson::array();
        for (std::size_t i = 0; i < t.itemCount; ++i) {
            const DialogItemTemplate& it = t.items[i];
            items.push_back({{"class", it.className},
                             {"id", it.id},
                             {"rect", {it.x, it.y, it.cx, it.cy}},
                             {"style", it.style},
                             {"text", ReportText(it.text ? it.text : "")}});
        }
        PrintReport({{"caption", ReportText(t.caption ? t.caption : "")},
                     {"font", t.fontName ? t.fontName : ""},
                     {"fontSize", t.fontSize},
                     {"id", t.id},
                     {"items", items},
                     {"rect", {t.x, t.y, t.cx, t.cy}},
                     {"style", t.style}});
    }

    static unsigned Word(const unsigned char* p) { return p[0] | (p[1] << 8u); }
    static unsigned long Long(const unsigned char* p) {
        return Word(p) | (static_cast<unsigned long>(Word(p + 2)) << 16u);
    }

    // An icon file's directory: each image's width, height, colours and bits.
    void PrintIcon(const BinaryResource& r) {
        ReportJson images = ReportJson::array();
        unsigned count = r.size >= 6 ? Word(r.data + 4) : 0;
        for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= r.size; ++i) {
            const unsigned char* e = r.data + 6 + 16 * i;
            images.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, e[2], Word(e + 6)});
        }
        PrintReport({{"id", r.id}, {"images", images}});
    }

    // A bitmap file's size and colour depth.
    void PrintBitmap(const BinaryResource& r) {
        if (r.size >= 30 && r.data[0] == 'B' && r.data[1] == 'M')
            PrintReport({{"bits", Word(r.data + 28)},
                         {"height", Long(r.data + 22)},
                         {"id", r.id},
                         {"width", Long(r.data + 18)}});
        else
            PrintReport({{"id", r.id}});
    }

    bool Resource(const std::string& verb, const std::vector<std::string>& args) {
        long id = 0;
        if (args.size() != 1 || !ParseScriptNumber(args[0], id))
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
        return ParseScriptNumber(n, id);
    }

    bool Show(const std::vector<std::string>& args) {
        long id = 0, help = 0;
        HINSTANCE module = nullptr;
        if (!dialogMode_)
            return Error("show works with --dialogs only"), false;
        if ((args.size() != 2 && args.size() != 4) || !ParseTemplate(args[0], id, module) ||
            (args.size() == 4 && (args[2] != "help" || !ParseScriptNumber(args[3], help))))
            return Error("show needs a template, a procedure and optionally help TEMPLATE"), false;
        if (!setupkit::StartDialog(static_cast<int>(id), args[1].c_str(), static_cast<int>(help),
                                   module))
            Error("dialog " + args[0] + " with " + args[1] + " cannot be shown");
        return false;
    }

    // Sends or calls a message; the result is kept for print.
    bool Message(const std::string& verb, const std::vector<std::string>& args) {
        long msg = 0;
        long long wp = 0, lp = 0; // (64 bits on Windows too)
        if (args.size() != 3 || !ParseScriptMessage(args[0], kMessages, msg) ||
            !ParseScriptNumber(args[1], wp) || !ParseScriptNumber(args[2], lp))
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

    bool Execute(const ScriptLine& line) override {
        line_ = line.number;
        int reactivations = setupkit::ReactivationCount();
        bool frame = setupkit::FrameWindow() != nullptr;
        if (Command(line))
            return true;
        // A command that acted at once and woke the script, or took the
        // frame away, ends the wait: an empty message lets it see that.
        if (setupkit::ReactivationCount() != reactivations || (frame && !setupkit::FrameWindow())) {
            PostMessage(nullptr, WM_NULL, 0, 0);
            return true;
        }
        return false;
    }

    // Runs one command. Returns true when it gave the window system input to
    // act on (so the wait is over), false when it acted at once or only looked.
    bool Command(const ScriptLine& line) {
        const std::string& verb = line.verb;
        const std::vector<std::string>& args = line.args;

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
                (args.size() == 1 && args[0] != "all" && !ParseScriptNumber(args[0], n)))
                return Error("pop needs a count or all"), false;
            setupkit::PopDialogs(args.size() == 1 && args[0] == "all" ? -1 : static_cast<int>(n));
            return false;
        }
        if (verb == "symbol") {
            std::string value;
            if (args.empty() || !ParseText(line.After(1), value))
                return Error("symbol needs a name and a text"), false;
            setupkit::SetSymbol(args[0], value);
            return false;
        }
        if (verb == "list") {
            nlohmann::json j = nlohmann::json::parse(line.After(1), nullptr, false);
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
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            long vk = 0;
            int modifier = 0;
            if (verb == "key" && args.size() == 2)
                modifier = args[1] == "shift"  ? VK_SHIFT
                           : args[1] == "alt"  ? VK_MENU
                           : args[1] == "ctrl" ? VK_CONTROL
                                               : 0;
            if (args.size() != (modifier ? 2u : 1u) || !ParseScriptNumber(args[0], vk) || vk < 0 ||
                vk > 255)
                return Error(verb + " needs a key code" +
                             (verb == "key" ? " and may name shift, alt or ctrl" : "")),
                       false;
            HWND target = GetFocus() ? GetFocus() : Front();
            if (!target)
                return Error("no window takes the key"), false;
            auto post = [&](UINT msg, int code) {
                LPARAM data =
                    1 | (static_cast<LPARAM>(MapVirtualKeyToScan(static_cast<UINT>(code))) << 16);
                if (msg == WM_KEYUP)
                    data |= (1L << 30) | (1L << 31);
                // As a screen hands it in: with Alt held a system key.
                PostKeyInput(target, code, data, msg == WM_KEYUP);
            };
            if (verb != "keyup") {
                if (modifier)
                    post(WM_KEYDOWN, modifier);
                post(WM_KEYDOWN, static_cast<int>(vk));
            }
            if (verb != "keydown") {
                post(WM_KEYUP, static_cast<int>(vk));
                if (modifier)
                    post(WM_KEYUP, modifier);
            }
            return true;
        }
        if (verb == "type") {
            std::string value;
            if (args.empty() || !ParseText(line.After(1), value))
                return Error("type needs an edit box and a text"), false;
            if (HWND c = Control(args[0]))
                TypeIntoEdit(c, value);
            return false;
        }
        if (verb == "select") {
            long s = 0, e = 0;
            if (args.size() != 3 || !ParseScriptNumber(args[1], s) ||
                !ParseScriptNumber(args[2], e))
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
            if (args.size() != 1 ||
                (args[0] != "real" && (!ParseScriptNumber(args[0], n) || n < 0)))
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
    int line_ = 0; // the line of the command that runs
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
    [[maybe_unused]] bool win32Screen = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dialogs")
            dialogMode = true;
#ifdef _WIN32
        else if (a == "--screen" && i + 1 < argc && std::string(argv[i + 1]) == "win32")
            ++i, win32Screen = true; // the dialogs in real windows (for pictures of them)
#endif
        else if (a == "--medium" && i + 1 < argc)
            options.medium = argv[++i];
        else if (a == "--library" && i + 1 < argc)
            options.library = argv[++i];
        else
            return Usage();
    }

    RegisterModule(&SetupDriveResources);
    MemoryScreen memory;
    Screen* screen = &memory;
    ScriptInput* input = &memory;
#ifdef _WIN32
    std::unique_ptr<Win32ScriptScreen> win32;
    if (win32Screen) {
        win32 = std::make_unique<Win32ScriptScreen>();
        screen = win32.get();
        input = win32.get();
    }
#endif
    Driver driver(dialogMode);
    input->SetInputSource([&](bool wait) { return driver.Deliver(wait); });
    SetScreen(screen);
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
    input->SetInputSource(nullptr);
    SetScreen(nullptr);
    return driver.Errors() ? kScriptErrorStatus : status;
}
