// Fuzz target: the dialog procedures of INSTDLGS under random messages and
// symbol values. The library is loaded as the installer loads it (dlopen of
// libinstdlgs.so into a host that exports the toolkit's calls), its dialogs
// are started in the toolkit's frame window, and the bytes choose the symbol
// values, the failing symbol writes, the dialogs started and removed, and
// the messages, clicks, keys and texts they get. After every step: what the
// procedures hand to the script is one of their events, and the edit box's
// answer fits the symbol buffers.
#include "harness.h"

#include "platform/screen.h"
#include "platform/setupkit.h"
#include "platform/window_object.h"
#include "platform/window_system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef INSTDLGS_LIBRARY
#error "INSTDLGS_LIBRARY names the dialog library to load"
#endif

namespace {

constexpr int kTemplates[] = {100, 200, 300, 400, 600, 700, 6300, 6400};
constexpr const char* kProcedures[] = {"FINFODLGPROC", "FQUITDLGPROC", "FCONFIRMDLGPROC",
                                       "FEDITDLGPROC", "FINFO0DLGPROC"};
constexpr int kControls[] = {IDOK, IDCANCEL, 402, 403, 408, 424, 427, 431, 437, 440};
constexpr UINT kNotifications[] = {BN_CLICKED, EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE};
constexpr const char* kFailing[] = {"*", "DLGEVENT", "EditTextOut", "Other"};
constexpr const char* kFocus[] = {"ALL", "START", "END", ""};
constexpr std::size_t kEditTextMax = 66; // what the edit box and its symbol take
constexpr int kStepsMax = 300;

template <typename T, std::size_t N> const T& Pick(fuzz::Bytes& in, const T (&table)[N]) {
    return table[in.Byte() % N];
}

// A text of up to about 2 KB: a piece repeated, so that buffers of 67 and
// 1024 bytes are overrun by what is offered.
std::string LongText(fuzz::Bytes& in) {
    std::string piece = in.Text(80);
    int times = 1 + in.Byte() % 32;
    std::string t;
    for (int k = 0; k < times && !piece.empty(); ++k)
        t += piece;
    return t;
}

void Pump() {
    MSG msg;
    int guard = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
        if (msg.message == WM_QUIT || msg.message == WM_NULL)
            continue;
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
            HWND front = setupkit::DialogInFront();
            if (front && IsWindowEnabled(front)) {
                MSG m = msg;
                if (m.hwnd == setupkit::FrameWindow() || m.hwnd == nullptr)
                    m.hwnd = front;
                if (winsys::DialogKeyMessage(front, m))
                    continue;
            }
        }
        DispatchMessage(&msg);
    }
}

void CheckAnswers() {
    if (setupkit::HasSymbol("DLGEVENT")) {
        std::string e = setupkit::Symbol("DLGEVENT");
        if (e != "CANCEL" && e != "BACK" && e != "CONTINUE" && e != "EXIT" && e != "REACTIVATE")
            fuzz::Fail("DLGEVENT is '" + e + "'");
    }
    if (setupkit::Symbol("EditTextOut").size() > kEditTextMax)
        fuzz::Fail("EditTextOut longer than the edit box takes");
    for (const setupkit::ShownDialog& d : setupkit::ShownDialogs())
        if (!IsWindow(d.dialog))
            fuzz::Fail("a shown dialog is gone");
}

HWND Front() {
    return setupkit::DialogInFront();
}

void SetSymbols(fuzz::Bytes& in) {
    setupkit::SetSymbol("EditTextIn", LongText(in));
    setupkit::SetSymbol("EditFocus", Pick(in, kFocus));
    std::vector<std::string> items(in.Byte() % 12);
    for (std::string& item : items)
        item = LongText(in);
    setupkit::SetList("ConfirmTextIn", items);
}

void Step(fuzz::Bytes& in) {
    HWND front = Front();
    switch (in.Byte() % 12) {
    case 0:
    case 1: {
        int helpTemplate = in.Byte() & 1 ? Pick(in, kTemplates) : 0;
        int templateId = Pick(in, kTemplates);
        const char* procedure = Pick(in, kProcedures);
        setupkit::StartDialog(templateId, procedure, helpTemplate);
        break;
    }
    case 2:
    case 3:
        if (front) {
            WPARAM id = in.Byte() < 240 ? static_cast<WPARAM>(Pick(in, kControls)) : in.Word();
            SendMessage(front, WM_COMMAND, id, MAKELONG(0, Pick(in, kNotifications)));
        }
        break;
    case 4:
        if (front) {
            static constexpr UINT msgs[] = {WM_INITDIALOG, setupkit::kMsgReinitDialog,
                                            setupkit::kMsgReactivate};
            SendMessage(front, Pick(in, msgs), 0, 0);
        }
        break;
    case 5: {
        // Any message straight to the procedure: it must pass over what it
        // does not know (its parameters are never pointers it reads).
        auto shown = setupkit::ShownDialogs();
        if (shown.empty())
            break;
        const setupkit::ShownDialog& d = shown.back();
        UINT msg = in.Word();
        WPARAM w = in.Word();
        LPARAM l = static_cast<LPARAM>(in.Word() | (static_cast<std::uint32_t>(in.Word()) << 16));
        d.procedure(d.dialog, msg, w, l);
        break;
    }
    case 6:
        if (front && !front->children.empty())
            ClickControl(front->children[in.Byte() % front->children.size()]);
        break;
    case 7:
        if (front) {
            std::string t = LongText(in);
            SetDlgItemText(front, 427, t.c_str());
            WORD start = in.Word();
            WORD end = in.Word();
            SendDlgItemMessage(front, 427, EM_SETSEL, 0, MAKELONG(start, end));
        }
        break;
    case 8:
        if (front) {
            int vk = in.Byte();
            LPARAM data = 1;
            PostMessage(front, WM_KEYDOWN, static_cast<WPARAM>(vk), data);
            PostMessage(front, WM_CHAR, static_cast<WPARAM>(in.Byte()), data);
            PostMessage(front, WM_KEYUP, static_cast<WPARAM>(vk), data | (3L << 30));
        }
        break;
    case 9:
        setupkit::PopDialogs(static_cast<int>(in.Byte() % 3) - 1);
        break;
    case 10:
        if (HWND frame = setupkit::FrameWindow())
            PostMessage(frame, WM_ACTIVATE, in.Byte() & 1 ? WA_ACTIVE : WA_INACTIVE, 0);
        break;
    default:
        if (in.Byte() & 1)
            SetSymbols(in);
        else
            setupkit::FailSymbolWrites(in.Byte() < 128 ? "" : Pick(in, kFailing));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryScreen screen;
    static bool loaded = [] {
        screen.SetInputSource([](bool) { return false; });
        SetScreen(&screen);
        std::string error;
        if (!setupkit::CreateFrameWindow("Vexilo Setup") ||
            !setupkit::LoadDialogLibrary(INSTDLGS_LIBRARY, "INSTDLGS", error)) {
            std::fprintf(stderr, "cannot load %s: %s\n", INSTDLGS_LIBRARY, error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)loaded;
    if (!setupkit::FrameWindow())
        setupkit::CreateFrameWindow("Vexilo Setup"); // a failed write destroyed it
    setupkit::ResetSymbols();

    fuzz::Bytes in(data, size);
    SetSymbols(in);
    for (int steps = 0; !in.Empty() && steps < kStepsMax; ++steps) {
        Step(in);
        Pump();
        CheckAnswers();
    }
    setupkit::PopDialogs(-1);
    if (HWND help = setupkit::HelpDialog())
        DestroyWindow(help);
    setupkit::FailSymbolWrites("");
    Pump();
    ReleaseDestroyedWindows();
    return 0;
}
