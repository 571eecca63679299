// The dialog procedures of INSTDLGS through the scripted driver, as tables
// of cases: each procedure's answer to its buttons and to the toolkit's
// messages, the edit dialog's caret, limit and "EditTextOut", the
// confirmation list, and failing symbol writes.
#include "setup_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;
using setuptest::At;
using setuptest::Quoted;
using setuptest::RunDriver;
using setuptest::TempTree;

namespace {

constexpr unsigned kCommand = 0x0111; // WM_COMMAND
// Script commands carry messages as decimal numbers, so Call() turns this one into "call 272 ..."
// and kCommand into "call 273 ...".
constexpr unsigned kInitDialog = 0x0110;
constexpr unsigned kReinit = 33804;
constexpr unsigned kReactivate = 33809;

// Which template each procedure is shown with in the tables.
std::string TemplateOf(const std::string& proc) {
    if (proc == "FINFODLGPROC")
        return "100";
    if (proc == "FINFO0DLGPROC")
        return "6400";
    if (proc == "FQUITDLGPROC")
        return "200";
    if (proc == "FEDITDLGPROC")
        return "300";
    // Any name not matched above ends up here, so a new procedure needs its own branch unless it
    // should be shown with the confirmation template.
    return "driver:500"; // FCONFIRMDLGPROC: the driver's confirmation template
}

// Runs a script in --dialogs mode that ends with one print, and returns it.
json PrintAfter(const std::string& script, const std::string& name) {
    TempTree tree(name);
    // The final command is glued straight onto the script, so the script has to end with a
    // newline. Otherwise "print" would become part of its last line.
    setuptest::DriverRun run = RunDriver(script + "print\n", true, tree);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns json. The driver's error text goes into the failure
    // message.
    EXPECT_EQ(run.status, 0) << run.err;
    // Calling back() on an empty vector is undefined behaviour, so a run that produced no output
    // gives JSON null instead.
    if (run.outputs.empty())
        return nullptr;
    // Taking the last output means that anything earlier commands of the script may have put out
    // is ignored.
    return run.outputs.back();
}

// The result becomes part of a gtest parameter name, where letters, digits and underscores are
// allowed. A message without a word here appears as its decimal number: 0x0100 gives "256".
std::string MessageName(unsigned msg) {
    switch (msg) {
    case kCommand:
        return "command";
    case kInitDialog:
        return "initdialog";
    case kReinit:
        return "reinit";
    case kReactivate:
        return "reactivate";
    default:
        return std::to_string(msg);
    }
}

// Builds one script line that hands a message directly to the procedure, without going through a
// control. Call(kCommand, 403) gives "call 273 403 0"; the last number is fixed at 0.
std::string Call(unsigned msg, long wParam) {
    return "call " + std::to_string(msg) + " " + std::to_string(wParam) + " 0\n";
}

// --- the events of each procedure --------------------------------------------

struct EventCase {
    // Picks the template through TemplateOf() and also names the temporary tree of the run.
    const char* proc;
    unsigned msg;
    long wParam;
    const char* event; // "DLGEVENT" afterwards, nullptr: not set
    int result;        // what the procedure returns
    int help;          // help requests
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the same namespace
// as EventCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.proc << " " << MessageName(c.msg) << " " << c.wParam;
}

class ProcedureEvents : public ::testing::TestWithParam<EventCase> {};

// Shows the procedure on its template, sends it a single message and checks the state printed
// afterwards. For the first row the script is "show 100 FINFODLGPROC", "call 273 2 0", "print".
TEST_P(ProcedureEvents, PostsItsEventAndReturns) {
    const EventCase& c = GetParam();
    json out = PrintAfter(
        "show " + TemplateOf(c.proc) + " " + c.proc + "\n" + Call(c.msg, c.wParam), c.proc);
    // A null event has to become JSON null explicitly, because building a json string from a null
    // char pointer is undefined. JSON null here stands for a symbol that was not set.
    EXPECT_EQ(At(out, "symbols.DLGEVENT"), c.event ? json(c.event) : json(nullptr));
    // Posting an event goes together with exactly one reactivation; a message that posts nothing
    // causes none.
    EXPECT_EQ(At(out, "reactivations"), c.event ? 1 : 0);
    EXPECT_EQ(At(out, "result"), c.result);
    EXPECT_EQ(At(out, "help"), c.help);
    // With working symbol writes the frame survives every message in the table. FailingWrite
    // covers the opposite case.
    EXPECT_EQ(At(out, "frame"), true);
    // No procedure ends its own dialog.
    EXPECT_EQ(At(out, "dialogs").size(), 1u);
}

// The procedures differ in two places. Button 424 posts EXIT everywhere except in FINFO0DLGPROC,
// which ignores it. The reactivate message posts REACTIVATE in FINFO0DLGPROC, FQUITDLGPROC and
// FEDITDLGPROC, while FINFODLGPROC and FCONFIRMDLGPROC just return 1. Buttons that post an event
// return 0, but help (408) and REACTIVATE return 1. Procedure, message and wParam together must be
// unique, since the test name is made from them.
const EventCase kEventCases[] = {
    // proc              message      wParam  event         result help
    {"FINFODLGPROC", kCommand, 2, "CANCEL", 0, 0},
    {"FINFODLGPROC", kCommand, 402, "BACK", 0, 0},
    {"FINFODLGPROC", kCommand, 403, "CONTINUE", 0, 0},
    {"FINFODLGPROC", kCommand, 424, "EXIT", 0, 0},
    {"FINFODLGPROC", kCommand, 408, nullptr, 1, 1},
    {"FINFODLGPROC", kCommand, 1, nullptr, 0, 0},
    {"FINFODLGPROC", kReactivate, 0, nullptr, 1, 0},
    {"FINFODLGPROC", kReinit, 0, nullptr, 1, 0},
    {"FINFODLGPROC", kInitDialog, 0, nullptr, 1, 0},

    {"FINFO0DLGPROC", kCommand, 2, "CANCEL", 0, 0},
    {"FINFO0DLGPROC", kCommand, 402, "BACK", 0, 0},
    {"FINFO0DLGPROC", kCommand, 403, "CONTINUE", 0, 0},
    {"FINFO0DLGPROC", kCommand, 424, nullptr, 0, 0},
    {"FINFO0DLGPROC", kCommand, 408, nullptr, 1, 1},
    {"FINFO0DLGPROC", kReactivate, 0, "REACTIVATE", 1, 0},
    {"FINFO0DLGPROC", kReinit, 0, nullptr, 1, 0},
    {"FINFO0DLGPROC", kInitDialog, 0, nullptr, 1, 0},

    {"FQUITDLGPROC", kCommand, 2, "CANCEL", 0, 0},
    {"FQUITDLGPROC", kCommand, 402, "BACK", 0, 0},
    {"FQUITDLGPROC", kCommand, 403, "CONTINUE", 0, 0},
    {"FQUITDLGPROC", kCommand, 424, "EXIT", 0, 0},
    {"FQUITDLGPROC", kCommand, 408, nullptr, 1, 1},
    {"FQUITDLGPROC", kReactivate, 0, "REACTIVATE", 1, 0},
    {"FQUITDLGPROC", kReinit, 0, nullptr, 1, 0},
    {"FQUITDLGPROC", 0x0100, 13, nullptr, 0, 0}, // WM_KEYDOWN is not its business

    {"FCONFIRMDLGPROC", kCommand, 2, "CANCEL", 0, 0},
    {"FCONFIRMDLGPROC", kCommand, 402, "BACK", 0, 0},
    {"FCONFIRMDLGPROC", kCommand, 403, "CONTINUE", 0, 0},
    {"FCONFIRMDLGPROC", kCommand, 424, "EXIT", 0, 0},
    {"FCONFIRMDLGPROC", kCommand, 408, nullptr, 1, 1},
    {"FCONFIRMDLGPROC", kReactivate, 0, nullptr, 1, 0},
    {"FCONFIRMDLGPROC", kReinit, 0, nullptr, 1, 0},
    {"FCONFIRMDLGPROC", kInitDialog, 0, nullptr, 1, 0},

    {"FEDITDLGPROC", kCommand, 2, "CANCEL", 0, 0},
    {"FEDITDLGPROC", kCommand, 402, "BACK", 0, 0},
    {"FEDITDLGPROC", kCommand, 403, "CONTINUE", 0, 0},
    {"FEDITDLGPROC", kCommand, 424, "EXIT", 0, 0},
    {"FEDITDLGPROC", kCommand, 408, nullptr, 1, 1},
    {"FEDITDLGPROC", kCommand, 1, nullptr, 0, 0},
    {"FEDITDLGPROC", kReactivate, 0, "REACTIVATE", 1, 0},
    {"FEDITDLGPROC", kReinit, 0, nullptr, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ProcedureEvents, ::testing::ValuesIn(kEventCases),
                         [](const auto& p) {
                             // The first operand has to be a std::string, as two char pointers
                             // cannot be added. The first row is named "FINFODLGPROC_command_2".
                             return std::string(p.param.proc) + "_" + MessageName(p.param.msg) +
                                    "_" + std::to_string(p.param.wParam);
                         });

// The buttons as a person clicks them, where the template has them.
struct ClickCase {
    // Given per row instead of taken from TemplateOf(), so that a procedure can also be run on a
    // template other than its usual one.
    const char* templateId;
    const char* proc;
    int button;
    const char* event;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.templateId << " " << c.proc << " " << c.button;
}

class ProcedureClicks : public ::testing::TestWithParam<ClickCase> {};

// Unlike ProcedureEvents, this goes through the button control of the template, so it also depends
// on the template having that button. The procedure's return value is not checked here.
TEST_P(ProcedureClicks, ClickPostsTheEvent) {
    const ClickCase& c = GetParam();
    json out = PrintAfter(std::string("show ") + c.templateId + " " + c.proc + "\nclick " +
                              std::to_string(c.button) + "\n",
                          c.proc);
    EXPECT_EQ(At(out, "symbols.DLGEVENT"), c.event ? json(c.event) : json(nullptr));
    EXPECT_EQ(At(out, "reactivations"), c.event ? 1 : 0);
}

// The row with template 100 and FINFO0DLGPROC pairs the procedure with a foreign template, to
// click a 424 button that this procedure does not answer: no event and no reactivation are
// expected.
const ClickCase kClickCases[] = {
    {"100", "FINFODLGPROC", 403, "CONTINUE"},       {"100", "FINFODLGPROC", 424, "EXIT"},
    {"200", "FQUITDLGPROC", 403, "CONTINUE"},       {"200", "FQUITDLGPROC", 424, "EXIT"},
    {"300", "FEDITDLGPROC", 424, "EXIT"},           {"6400", "FINFO0DLGPROC", 403, "CONTINUE"},
    {"100", "FINFO0DLGPROC", 424, nullptr},         {"driver:500", "FCONFIRMDLGPROC", 402, "BACK"},
    {"driver:500", "FCONFIRMDLGPROC", 424, "EXIT"},
};

INSTANTIATE_TEST_SUITE_P(Table, ProcedureClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& p) {
                             std::string id = p.param.templateId;
                             // A colon is not allowed in a gtest parameter name. The rfind() from
                             // position 0 is a prefix test, and substr(7) skips "driver:", so
                             // "driver:500" becomes "driver500".
                             if (id.rfind("driver:", 0) == 0)
                                 id = "driver" + id.substr(7);
                             return id + "_" + p.param.proc + "_" + std::to_string(p.param.button);
                         });

// --- the edit dialog ---------------------------------------------------------

struct FocusCase {
    // Serves as test name and as name of the temporary tree, so it must be unique in the table and
    // consist of letters, digits and underscores.
    const char* name;
    const char* textIn;  // "EditTextIn"
    const char* focus;   // "EditFocus", nullptr: not set
    const char* boxText; // what the box shows
    // Character positions; equal values mean a bare caret with nothing selected.
    int start, end;      // its selection when it has the focus
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class EditFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(EditFocus, SelectionWhenTheBoxGetsTheFocus) {
    const FocusCase& c = GetParam();
    // Both symbols are set before the dialog is shown, because the box is queried right after
    // "show" with no further message in between.
    std::string script = "symbol EditTextIn " + Quoted(c.textIn) + "\n";
    // For a null focus the line is left out altogether, which tests an unset symbol rather than an
    // empty one.
    if (c.focus)
        script += "symbol EditFocus " + Quoted(c.focus) + "\n";
    TempTree tree(c.name);
    // PrintAfter() is not used because the state of control 427 is wanted, not the output of
    // "print".
    setuptest::DriverRun run =
        RunDriver(script + "show 300 FEDITDLGPROC\ncontrol 427\n", true, tree);
    // Must be an ASSERT: the next line reads outputs[0], which would be out of range if the driver
    // gave nothing.
    ASSERT_EQ(run.outputs.size(), 1u) << run.err;
    const json& box = run.outputs[0];
    EXPECT_EQ(At(box, "text"), c.boxText);
    EXPECT_EQ(At(box, "focus"), true);
    EXPECT_EQ(At(box, "selection"), json::array({c.start, c.end}));
    // The limit is the same for every row, whatever the length of the incoming text.
    EXPECT_EQ(At(box, "limit"), 66);
}

// The table below keeps c_str() pointers into these two strings. They therefore need static
// lifetime and must stay defined above the table, since objects in one source file are initialized
// from top to bottom.
const std::string k70(70, 'x');
const std::string k66(66, 'x');

// "C:\CALC" has 7 characters, so ALL selects 0 to 7, START puts the caret at 0 and END at 7. The
// keywords are case-sensitive: "all" behaves like an unset symbol, with the caret at the end. For
// the 70-character text the positions refer to the text after cutting, so they stop at 66.
const FocusCase kFocusCases[] = {
    {"all", "C:\\CALC", "ALL", "C:\\CALC", 0, 7},
    {"start", "C:\\CALC", "START", "C:\\CALC", 0, 0},
    {"end", "C:\\CALC", "END", "C:\\CALC", 7, 7},
    {"lower_case_all", "C:\\CALC", "all", "C:\\CALC", 7, 7},
    {"unset", "C:\\CALC", nullptr, "C:\\CALC", 7, 7},
    {"empty_text", "", "ALL", "", 0, 0},
    {"cut_to_66", k70.c_str(), "ALL", k66.c_str(), 0, 66},
    {"cut_caret_at_end", k70.c_str(), "END", k66.c_str(), 66, 66},
};

INSTANTIATE_TEST_SUITE_P(Table, EditFocus, ::testing::ValuesIn(kFocusCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every button that leaves the edit dialog reports the box's text, Cancel too.
struct TextOutCase {
    unsigned msg;
    long wParam;
    // Used as the test name too, so each row needs a different event and none may be null.
    const char* event;
    bool textOut; // "EditTextOut" is set
};

void PrintTo(const TextOutCase& c, std::ostream* os) {
    *os << c.event;
}

class EditTextOut : public ::testing::TestWithParam<TextOutCase> {};

TEST_P(EditTextOut, ReportsTheTextWithTheEvent) {
    const TextOutCase& c = GetParam();
    // The typed text differs from "EditTextIn", so a match shows that the procedure reads the box
    // and does not just hand back the incoming symbol. "/opt" is missing from the expected text,
    // as "type" replaces what the box held.
    json out = PrintAfter("symbol EditTextIn /opt\nshow 300 FEDITDLGPROC\n"
                          "type 427 /home/ann/Vexilo Calc\n" +
                              Call(c.msg, c.wParam),
                          "textout");
    EXPECT_EQ(At(out, "symbols.DLGEVENT"), c.event);
    // REACTIVATE posts its event without reporting the text, so the symbol stays unset in that
    // row.
    EXPECT_EQ(At(out, "symbols.EditTextOut"),
              c.textOut ? json("/home/ann/Vexilo Calc") : json(nullptr));
    EXPECT_EQ(At(out, "reactivations"), 1);
}

const TextOutCase kTextOutCases[] = {
    {kCommand, 2, "CANCEL", true},         {kCommand, 402, "BACK", true},
    {kCommand, 403, "CONTINUE", true},     {kCommand, 424, "EXIT", true},
    {kReactivate, 0, "REACTIVATE", false},
};

INSTANTIATE_TEST_SUITE_P(Table, EditTextOut, ::testing::ValuesIn(kTextOutCases),
                         [](const auto& p) { return std::string(p.param.event); });

// The "cut_to_66" rows cover text that arrives too long through the symbol; this covers typing. Of
// 70 typed characters the first 66 are kept, and button 403 reports them in "EditTextOut".
TEST(EditLimit, TypingPast66CharactersIsRefused) {
    json out = PrintAfter(
        "show 300 FEDITDLGPROC\ntype 427 " + std::string(70, 'a') + "\nclick 403\n", "limit");
    EXPECT_EQ(At(out, "symbols.EditTextOut"), std::string(66, 'a'));
}

// --- the confirmation list ---------------------------------------------------

struct ConfirmCase {
    const char* name;
    std::vector<std::string> items;
    // Must hold six entries, because the test reads indexes 0 to 5 without checking; entry i
    // belongs to control 431 + i.
    std::vector<std::string> texts; // of 431 to 436
    // The lines go with items four to six: 438 with the fourth, 439 with the fifth and 440 with
    // the sixth.
    bool shown438, shown439, shown440;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfirmList : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmList, FillsTheTextsAndShowsTheLines) {
    const ConfirmCase& c = GetParam();
    // The vector converts to a JSON array, so dump() writes the list on a single script line, such
    // as ["a","b","c"], or [] when there are no items.
    json items = c.items;
    std::string script =
        "list ConfirmTextIn " + items.dump() + "\nshow driver:500 FCONFIRMDLGPROC\n";
    // Ten ids less 437 give nine outputs. Outputs 0 to 5 are controls 431 to 436, and 6 to 8 are
    // 438 to 440; querying another control would shift the indexes used below.
    for (int id = 431; id <= 440; ++id)
        if (id != 437)
            script += "control " + std::to_string(id) + "\n";
    TempTree tree(c.name);
    setuptest::DriverRun run = RunDriver(script, true, tree);
    ASSERT_EQ(run.outputs.size(), 9u) << run.err;
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(At(run.outputs[i], "text"), c.texts[i]) << "control " << 431 + i;
    EXPECT_EQ(At(run.outputs[6], "visible"), c.shown438);
    EXPECT_EQ(At(run.outputs[7], "visible"), c.shown439);
    EXPECT_EQ(At(run.outputs[8], "visible"), c.shown440);
}

// Has to be defined before the table, which copies it during its own initialization.
const std::string kLong(1500, 'y');

const ConfirmCase kConfirmCases[] = {
    // The template: texts "first" to "sixth", lines 438 and 439 shown, 440 hidden.
    {"empty_list", {}, {"first", "second", "third", "fourth", "fifth", "sixth"}, true, true, false},
    {"three_items",
     {"a", "b", "c"},
     {"a", "b", "c", "fourth", "fifth", "sixth"},
     true,
     true,
     false},
    {"fourth_empty_of_five",
     {"a", "b", "c", "", "e"},
     {"a", "b", "c", "", "e", "sixth"},
     false,
     true,
     false},
    {"six_items", {"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d", "e", "f"}, true, true, true},
    {"fifth_and_sixth_empty",
     {"a", "b", "c", "d", "", ""},
     {"a", "b", "c", "d", "", ""},
     true,
     false,
     false},
    {"eight_items",
     {"a", "b", "c", "d", "e", "f", "g", "h"},
     {"a", "b", "c", "d", "e", "f"},
     true,
     true,
     true},
    {"long_item_cut",
     {kLong},
     {std::string(1023, 'y'), "second", "third", "fourth", "fifth", "sixth"},
     true,
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ConfirmList, ::testing::ValuesIn(kConfirmCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- a failing symbol write destroys the frame window --------------------------

struct FailCase {
    const char* name;
    const char* proc;
    const char* failing; // the symbol whose writes fail, "*" every one
    unsigned msg;
    long wParam;
    // Also decides how many dialogs are expected: one if the frame stays, none if it is destroyed.
    bool frameStays;
    const char* event; // "DLGEVENT" afterwards
    int reactivations;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailingWrite : public ::testing::TestWithParam<FailCase> {};

// "fail" comes after "show", so the dialog is already up when writes begin to fail and the message
// sent next is what runs into the failure.
TEST_P(FailingWrite, DestroysTheFrameAndReturnsTrue) {
    const FailCase& c = GetParam();
    json out = PrintAfter("show " + TemplateOf(c.proc) + " " + c.proc + "\nfail " + c.failing +
                              "\n" + Call(c.msg, c.wParam),
                          c.name);
    EXPECT_EQ(At(out, "frame"), c.frameStays);
    EXPECT_EQ(At(out, "dialogs").size(), c.frameStays ? 1u : 0u);
    // Buttons 2, 402, 403 and 424 return 0 when their writes succeed, as kEventCases shows; after
    // a failed write they return 1.
    EXPECT_EQ(At(out, "result"), 1);
    EXPECT_EQ(At(out, "symbols.DLGEVENT"), c.event ? json(c.event) : json(nullptr));
    // Holds for every row: either the text write itself fails, or the procedure does not get as
    // far as writing it, or it has no text to report.
    EXPECT_EQ(At(out, "symbols.EditTextOut"), nullptr);
    EXPECT_EQ(At(out, "reactivations"), c.reactivations);
}

// The two edit rows with buttons fix the order of the steps. If "DLGEVENT" fails, "EditTextOut" is
// not written either; if "EditTextOut" fails, "DLGEVENT" already holds CONTINUE but no
// reactivation has happened. So the event is written first, then the text, and the reactivation
// comes last.
const FailCase kFailCases[] = {
    {"info_continue", "FINFODLGPROC", "*", kCommand, 403, false, nullptr, 0},
    {"info_exit", "FINFODLGPROC", "DLGEVENT", kCommand, 424, false, nullptr, 0},
    {"info0_reactivate", "FINFO0DLGPROC", "DLGEVENT", kReactivate, 0, false, nullptr, 0},
    {"quit_cancel", "FQUITDLGPROC", "*", kCommand, 2, false, nullptr, 0},
    {"quit_reactivate", "FQUITDLGPROC", "*", kReactivate, 0, false, nullptr, 0},
    {"confirm_back", "FCONFIRMDLGPROC", "*", kCommand, 402, false, nullptr, 0},
    {"edit_event", "FEDITDLGPROC", "DLGEVENT", kCommand, 2, false, nullptr, 0},
    {"edit_text_out", "FEDITDLGPROC", "EditTextOut", kCommand, 403, false, "CONTINUE", 0},
    // Posting REACTIVATE writes no text: the frame stays.
    {"edit_reactivate", "FEDITDLGPROC", "EditTextOut", kReactivate, 0, true, "REACTIVATE", 1},
    // Help writes no symbol at all.
    {"info_help", "FINFODLGPROC", "*", kCommand, 408, true, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, FailingWrite, ::testing::ValuesIn(kFailCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
