/*
 * Builds JSON snapshots of the running calculator and of a single control, read from live state at
 * the moment of the call. StateReport gathers the main window's field texts, the global State
 * record, the window in front, the clipboard, the menu and the help viewer. Both reports write the
 * same keys in every state, with null or an empty text for what is absent, so a reader need not
 * test for missing keys.
 */
#include "tools/drive/report.h"

#include "calc/format_text.h"
#include "calc/vexilo.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "platform/window_object.h"
#include "platform/winhelp.h"

namespace {

using Json = ReportJson;

// A null window or an absent control gives an empty text, so a report can be made without a main
// window.
std::string FieldText(HWND w, int id) {
    HWND c = w ? GetDlgItem(w, id) : nullptr;
    return c ? c->text : std::string();
}

// Registers go out as texts with 21 significant digits, so that no digit of
// the 64-bit significand is lost.
Json Number(Real v) {
    // A 64-bit significand needs 21 digits to survive a round trip: 64 × log10(2) is about 19.3,
    // plus one, rounded up.
    char buf[64];
    FormatReal(buf, sizeof buf, "%.21LG", v);
    return ReportText(buf);
}

// n must not exceed the length of v; zero gives [], not null.
template <typename T, typename F> Json Array(const T* v, int n, F f) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(f(v[i]));
    return a;
}

} // namespace

ReportJson StateReport() {
    HWND m = MainWindow();
    Json o = Json::object();
    static const std::pair<const char*, int> fields[] = {
        {"display", IDC_DISPLAY}, {"lastkey", IDC_LASTKEY},    {"base", IDC_BASEIND},
        {"angle", IDC_ANGLEIND},  {"mode", IDC_MODEIND},       {"flags", IDC_FLAGSIND},
        {"name", IDC_PROGNAME},   {"pstatus", IDC_PROGSTATUS}, {"prompt", IDC_PROMPT}};
    for (const auto& [name, id] : fields)
        o[name] = ReportText(FieldText(m, id));
    static const char* regs[] = {"x", "y", "z", "t", "lastx"};
    // The names follow the order of State.Stack: index 0 is x, 4 is lastx.
    for (int i = 0; i < 5; ++i)
        o[regs[i]] = Number(State.Stack[i]);
    o["vars"] = Array(State.Variables, kVariables, Number);
    o["stat"] = Array(State.Stat, kStatSums, Number);
    auto integer = [](Word w) { return Json(w); };
    o["status"] = Array(State.Status, kStatusWords, integer);
    o["pflags"] = Array(State.ProgramFlags, kProgramFlags, integer);
    HWND front = FrontWindow();
    // A modal window made without a template has no id to give and reports null.
    if (front && front->modal && front->dialogTemplate)
        o["dialog"] = front->dialogTemplate->id;
    else
        o["dialog"] = nullptr;
    // The control of the window in front that has the keyboard focus.
    HWND focus = GetFocus();
    if (focus && front && GetParent(focus) == front)
        o["focus"] = GetDlgCtrlID(focus);
    else
        o["focus"] = nullptr;
    std::string clip;
    o["clipboard"] = ClipboardCurrentText(clip) ? ReportText(clip) : Json(nullptr);
    HWND paste = m ? GetDlgItem(m, CMD_PASTE) : nullptr;
    o["paste"] = paste && paste->enabled;
    HMENU menu = m ? GetMenu(m) : nullptr;
    // The state must equal MF_ENABLED exactly, so a grayed item gives false.
    o["pasteitem"] = menu && GetMenuState(menu, CMD_PASTE, MF_BYCOMMAND) == MF_ENABLED;
    o["undoitem"] = menu && GetMenuState(menu, CMD_UNDO, MF_BYCOMMAND) == MF_ENABLED;
    o["redoitem"] = menu && GetMenuState(menu, CMD_REDO, MF_BYCOMMAND) == MF_ENABLED;
    const HelpViewerState& help = HelpViewer();
    if (help.open)
        o["help"] = {{"file", ReportText(help.file)},
                     {"page", ReportText(help.page)},
                     {"search", help.searching ? ReportText(help.search) : Json(nullptr)}};
    else
        o["help"] = nullptr;
    o["beeps"] = BeepCount();
    return o;
}

ReportJson ControlReport(HWND c) {
    Json o = Json::object();
    o["id"] = c->id;
    o["text"] = ReportText(c->text);
    o["enabled"] = c->enabled;
    o["visible"] = c->visible;
    bool button = c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
                  c->kind == ControlKind::RadioButton;
    // A check state other than BST_CHECKED gives false; null means the control is no button.
    o["checked"] = button ? Json(c->check == BST_CHECKED) : Json(nullptr);
    o["pushed"] = button ? Json(c->pushed) : Json(nullptr);
    o["focus"] = GetFocus() == c;
    // An empty list box gives [], any other kind null.
    if (c->kind == ControlKind::ListBox) {
        Json items = Json::array();
        for (const std::string& item : c->items)
            items.push_back(ReportText(item));
        o["items"] = items;
        o["selected"] = c->selected;
    } else {
        o["items"] = nullptr;
        o["selected"] = nullptr;
    }
    return o;
}
