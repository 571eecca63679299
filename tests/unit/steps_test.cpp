// Undo and redo of whole steps. After an undo the record is byte for byte
// the one before the step and the main window shows what it showed then;
// after a redo both are as after the step. For every kind of step, for a
// random key sequence with undos and redos among the keys, at depth, and
// never while a program runs or a dialog is open.
#include "calc_fixture.h"

#include "calc/steps.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "program/program.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

namespace {

// The record and the transactions' registers, byte for byte.
struct Record {
    CalcState state;
    TransactionRegisters transactions;
};

Record Now() {
    Record r;
    std::memcpy(&r.state, &State, sizeof State);
    std::memcpy(&r.transactions, &Transactions, sizeof Transactions);
    return r;
}

// Where two blocks of bytes first differ, or -1.
long FirstDifference(const void* a, const void* b, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return static_cast<long>(i);
    return -1;
}

::testing::AssertionResult IsNow(const Record& want) {
    Record now = Now();
    long s = FirstDifference(&want.state, &now.state, sizeof want.state);
    long t = FirstDifference(&want.transactions, &now.transactions, sizeof want.transactions);
    if (s < 0 && t < 0)
        return ::testing::AssertionSuccess();
    auto fail = ::testing::AssertionFailure();
    if (s >= 0)
        fail << "CalcState differs at byte " << s << " ";
    if (t >= 0)
        fail << "TransactionRegisters differ at byte " << t;
    return fail;
}

int g_changed = 0, g_joined = 0, g_dropped = 0, g_undone = 0, g_redone = 0;
void CountSteps(HWND, StepKind kind) {
    if (kind == StepKind::Changed)
        ++g_changed;
    else if (kind == StepKind::Joined)
        ++g_joined;
    else if (kind == StepKind::Dropped)
        ++g_dropped;
    else if (kind == StepKind::Undone)
        ++g_undone;
    else if (kind == StepKind::Redone)
        ++g_redone;
}

constexpr int kLabelIds[][2] = {{IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST},
                                {IDC_LETTER_FIRST, IDC_LETTER_LAST}};
constexpr int kFieldIds[] = {IDC_DISPLAY, IDC_LASTKEY,  IDC_BASEIND, IDC_ANGLEIND,
                             IDC_MODEIND, IDC_FLAGSIND, IDC_PROMPT};

class Steps : public CalcFixture {
  public:
    // The rows of the step kinds reach these.
    using CalcFixture::Command;

    void SetUp() override {
        CalcFixture::SetUp();
        g_changed = g_joined = g_dropped = g_undone = g_redone = 0;
        WatchSteps(CountSteps);
        // A modal dialog takes the clicks queued for it, one each time it
        // waits; with none left it finds no input and is cancelled.
        screen_.SetInputSource([this](bool wait) {
            if (whileWaiting_)
                whileWaiting_(wait);
            if (!wait)
                return true;
            HWND front = FrontWindow();
            if (clicks_.empty() || !front || front == hwnd)
                return false;
            screen_.ClickOn(GetDlgItem(front, clicks_.front()));
            clicks_.pop_front();
            return true;
        });
    }
    void TearDown() override {
        UnwatchSteps(CountSteps);
        CalcFixture::TearDown();
    }

    // A new main window with every record as at the start.
    void Fresh() {
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ; // the quit message of the window that is gone
        // No state file either: the window that is gone saved one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ResetCalculator();
        clicks_.clear();
        whileWaiting_ = nullptr;
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
    }

    void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    // Keys as the keyboard delivers them, through the message queue (where
    // the key state follows them).
    void Chord(int vk, int scan, bool shift = false) {
        screen_.KeyEvent(VK_CONTROL, 0x1D, false);
        if (shift)
            screen_.KeyEvent(VK_SHIFT, 0x2A, false);
        screen_.KeyEvent(vk, scan, false);
        screen_.KeyEvent(vk, scan, true);
        if (shift)
            screen_.KeyEvent(VK_SHIFT, 0x2A, true);
        screen_.KeyEvent(VK_CONTROL, 0x1D, true);
        Pump();
    }
    void CtrlZ() { Chord('Z', 0x2C); }
    void CtrlY() { Chord('Y', 0x15); }
    void CtrlShiftZ() { Chord('Z', 0x2C, true); }

    void Send(UINT msg, WPARAM wParam, LPARAM lParam) { SendMessage(hwnd, msg, wParam, lParam); }
    void Keys(std::initializer_list<int> codes) {
        for (int c : codes)
            Command(c);
    }

    // What the main window shows of the record: its fields and which labels
    // are lit.
    std::string View() {
        std::ostringstream o;
        for (int id : kFieldIds)
            o << id << "='" << Text(id) << "' ";
        for (const auto& range : kLabelIds)
            for (int id = range[0]; id <= range[1]; ++id)
                if (GetDlgItem(hwnd, id))
                    o << (Enabled(id) ? "+" : "-");
        return o.str();
    }

    bool ItemEnabled(int id) {
        return GetMenuState(GetMenu(hwnd), static_cast<UINT>(id), MF_BYCOMMAND) == MF_ENABLED;
    }

    void HoldProgram(const std::string& text) {
        std::filesystem::path file = dir_ / "program.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        screen_.QueueFileAnswer(file.string());
        Command(IDC_KEY_RS); // the first r/s chooses the file
        ASSERT_TRUE(ProgramHeld());
    }

    std::deque<int> clicks_;
    std::function<void(bool wait)> whileWaiting_;
};

struct StepKindRow {
    const char* name;
    std::function<void(Steps&)> before; // brings the calculator to the step
    std::function<void(Steps&)> step;   // the one step
    std::function<void()> check;        // what the step did
};

using StepKinds = Steps;

const std::vector<StepKindRow>& KindRows() {
    using S = Steps;
    auto none = [](S&) {};
    static const std::vector<StepKindRow> rows = {
        {"digit entry",
         [](S& t) {
             t.Keys({'1', '2'});
         },
         [](S& t) { t.Keys({'3'}); }, [] { EXPECT_STREQ(State.Display, " 123_"); }},
        {"enter",
         [](S& t) {
             t.Keys({'1', '2'});
         },
         [](S& t) { t.Keys({IDC_KEY_ENTER}); }, [] { EXPECT_EQ(State.Stack[1], 12); }},
        {"operation",
         [](S& t) {
             t.Keys({'2', IDC_KEY_ENTER, '3'});
         },
         [](S& t) { t.Keys({IDC_KEY_ADD}); }, [] { EXPECT_EQ(State.Stack[0], 5); }},
        {"division by zero",
         [](S& t) {
             t.Keys({'2', IDC_KEY_ENTER, '0'});
         },
         [](S& t) { t.Keys({IDC_KEY_DIVIDE}); }, [] {}},
        {"sto waiting", [](S& t) { t.Keys({'5'}); }, [](S& t) { t.Keys({IDC_KEY_STO}); },
         [] { EXPECT_EQ(State.Status[S_STO], 1); }},
        // A prefix is part of the step that completes it.
        {"sto a", [](S& t) { t.Keys({'5'}); },
         [](S& t) {
             t.Keys({IDC_KEY_STO, IDC_KEY_SQRT});
         }, // the A key
         [] { EXPECT_EQ(State.Variables[0], 5); }},
        {"rcl+ b",
         [](S& t) {
             t.Keys({'4', IDC_KEY_STO, IDC_KEY_EXP, '1', '0'});
         },
         [](S& t) {
             t.Keys({IDC_KEY_RCL, IDC_KEY_ADD, IDC_KEY_EXP});
         }, // the B key
         [] { EXPECT_EQ(State.Stack[0], 14); }},
        {"cmplx sin after ctrl",
         [](S& t) {
             t.Keys({'1', IDC_KEY_ENTER, '2'});
         },
         [](S& t) {
             t.Keys({IDC_KEY_CTRL, IDC_KEY_STO, IDC_KEY_SIN});
         },
         [] {
             EXPECT_EQ(State.Status[S_CMPLX], 0);
             EXPECT_EQ(State.Status[S_CTRL], 0);
         }},
        {"hyp sin", [](S& t) { t.Keys({'2'}); },
         [](S& t) {
             t.Keys({IDC_KEY_CTRL, IDC_KEY_REG, IDC_KEY_SIN});
         },
         [] { EXPECT_EQ(State.Status[S_HYP], 0); }},
        {"sto in hexadecimal base",
         [](S& t) {
             t.Send(WM_USER + 2, ID_HEX, 0);
             t.Keys({'7'});
         },
         [](S& t) { t.Keys({IDC_KEY_STO}); }, [] {}},
        {"ctrl layer", none, [](S& t) { t.Keys({IDC_KEY_CTRL}); },
         [] { EXPECT_EQ(State.Status[S_CTRL], 1); }},
        {"ctrl function", [](S& t) { t.Keys({'3'}); },
         [](S& t) {
             t.Keys({IDC_KEY_CTRL, IDC_KEY_SQRT});
         }, // x²
         [] { EXPECT_EQ(State.Stack[0], 9); }},
        {"hexadecimal base",
         [](S& t) {
             t.Keys({'2', '5', '5'});
         },
         [](S& t) { t.Send(WM_USER + 2, ID_HEX, 0); },
         [] { EXPECT_EQ(State.Status[S_BASE], ID_HEX); }},
        {"fix 4", [](S& t) { t.Keys({'2'}); },
         [](S& t) {
             t.Send(WM_USER + 0, 0, ID_FIXED);
             t.Send(WM_USER + 0, 0, MAKELONG(0, 4));
         },
         [] {}}, // two steps: the mode, then the digits
        {"the random number, OK", [](S& t) { t.Keys({'2'}); },
         [](S& t) {
             t.clicks_ = {ID_RANDOM, IDOK};
             t.Keys({IDC_KEY_CTRL, IDC_KEY_3}); // the Probability dialog
         },
         [] { EXPECT_NE(Transactions.Generator, 1u); }},
        {"a conversion, OK",
         [](S& t) {
             t.Keys({'1', '0', '0'});
         },
         [](S& t) {
             t.clicks_ = {ID_C_TO_F, IDOK};
             t.Keys({IDC_KEY_CTRL, IDC_KEY_7}); // the Convert dialog
         },
         [] { EXPECT_EQ(State.Stack[0], 212); }},
        {"paste",
         [](S& t) {
             t.Keys({'9', IDC_KEY_ENTER});
         },
         [](S& t) {
             std::string text = "2.5";
             ClipboardSetFromOutside(&text);
             t.Command(CMD_PASTE);
         },
         [] { EXPECT_EQ(State.Stack[0], 2.5L); }},
        {"a label awaited", [](S& t) { t.HoldProgram("lbl A\n1\nrtn\n"); },
         [](S& t) { t.Keys({IDC_KEY_XEQ}); }, [] { EXPECT_EQ(State.Status[S_LABEL], 1); }},
        {"xeq A", [](S& t) { t.HoldProgram("lbl A\n1\nrtn\n"); },
         [](S& t) {
             t.Keys({IDC_KEY_XEQ, IDC_KEY_SQRT});
         }, // the A key
         [] {
             EXPECT_EQ(State.Status[S_LABEL], 0);
             EXPECT_EQ(State.Stack[0], 1);
         }},
        {"a whole program run",
         [](S& t) {
             t.Keys({'6', IDC_KEY_ENTER});
             t.HoldProgram("1\nenter\n2\n+\nsto c\nrandom\nhex\nfix 3\n");
         },
         [](S& t) { t.Command(IDC_KEY_RS); },
         [] {
             EXPECT_EQ(State.Variables[2], 3);
             EXPECT_EQ(State.Status[S_RUNNING], 0);
         }},
        {"a program's input", [](S& t) { t.HoldProgram("8\ninput b\n"); },
         [](S& t) { t.Command(IDC_KEY_RS); }, [] { EXPECT_EQ(State.Status[S_INPUT], 'B'); }},
    };
    return rows;
}

TEST_F(StepKinds, UndoPutsBackTheRecordAndRedoTheOneAfter) {
    for (const StepKindRow& row : KindRows()) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.before(*this);
        const Record before = Now();
        const std::string viewBefore = View();
        const int changed = g_changed;
        row.step(*this);
        row.check();
        const Record after = Now();
        const std::string viewAfter = View();
        EXPECT_FALSE(IsNow(before)) << "the step changed the record";
        EXPECT_GE(g_changed, changed + 1);
        EXPECT_TRUE(ItemEnabled(CMD_UNDO));
        EXPECT_FALSE(ItemEnabled(CMD_REDO));

        // Ctrl+Z as often as the step took steps (two for "fix 4").
        int undos = g_changed - changed;
        for (int i = 0; i < undos; ++i)
            CtrlZ();
        EXPECT_TRUE(IsNow(before)) << "after Ctrl+Z";
        EXPECT_EQ(View(), viewBefore) << "after Ctrl+Z";
        EXPECT_TRUE(ItemEnabled(CMD_REDO));
        EXPECT_EQ(g_changed, changed + undos) << "an undo is no step";

        for (int i = 0; i < undos; ++i)
            CtrlY();
        EXPECT_TRUE(IsNow(after)) << "after Ctrl+Y";
        EXPECT_EQ(View(), viewAfter) << "after Ctrl+Y";
        EXPECT_FALSE(ItemEnabled(CMD_REDO));

        for (int i = 0; i < undos; ++i)
            Command(CMD_UNDO); // Edit, Undo
        EXPECT_TRUE(IsNow(before)) << "after Edit, Undo";
        for (int i = 0; i < undos; ++i)
            CtrlShiftZ();
        EXPECT_TRUE(IsNow(after)) << "after Ctrl+Shift+Z";
        EXPECT_EQ(View(), viewAfter) << "after Ctrl+Shift+Z";
        EXPECT_EQ(g_changed, changed + undos);
        EXPECT_EQ(g_undone, 2 * undos);
        EXPECT_EQ(g_redone, 2 * undos);
        g_undone = g_redone = 0;
    }
}

// What changes nothing in the record is no step: undo goes back over the
// step before it, and the watchers hear of nothing.
TEST_F(Steps, AStepThatChangesNothingIsNoStep) {
    Keys({'5'});
    const Record beforeEnter = Now();
    Keys({IDC_KEY_ENTER});
    const int changed = g_changed;
    Command(CMD_COPY);  // x as it is: the last-key line alone changes
    Command(CMD_SHIFT); // the Shift key
    Command('7');
    Command(IDC_KEY_BACKSPACE); // back to "0"
    const Record unchanged = Now();
    Command(IDC_KEY_BACKSPACE); // nothing more to take
    Key(VK_F1 + 4, 0x3F);       // F5: a key that carries nothing
    EXPECT_TRUE(IsNow(unchanged));
    EXPECT_EQ(g_changed, changed + 2);
    CtrlZ();
    CtrlZ();
    CtrlZ();
    EXPECT_TRUE(IsNow(beforeEnter));
    EXPECT_EQ(g_changed, changed + 2);
}

// Undo is no step, also inside the key release that carries the chord: the
// step after it starts from the record it put back, and redo is gone.
TEST_F(Steps, AStepAfterAnUndoClearsRedo) {
    Keys({'4', IDC_KEY_ENTER, '2', IDC_KEY_MULTIPLY});
    CtrlZ();
    EXPECT_TRUE(RedoAvailable());
    const Record beforeMinus = Now();
    Keys({IDC_KEY_SUBTRACT});
    EXPECT_EQ(State.Stack[0], 2);
    EXPECT_FALSE(RedoAvailable());
    EXPECT_FALSE(ItemEnabled(CMD_REDO));
    CtrlY();
    EXPECT_EQ(State.Stack[0], 2);
    CtrlZ();
    EXPECT_TRUE(IsNow(beforeMinus));
}

// Reproducible: std::mt19937's sequence is fixed by the standard, and only
// its raw output is used.
class Keypad {
  public:
    explicit Keypad(unsigned seed) : rng_(seed) {}
    unsigned Next(unsigned n) { return static_cast<unsigned>(rng_() % n); }
    template <std::size_t N> int Pick(const int (&items)[N]) { return items[Next(N)]; }

  private:
    std::mt19937 rng_;
};

// Keys that open no dialog, load no program and do not switch off: the
// digits, point, E, sign, <<, C, the operators and functions, sto and rcl
// (whose next key names a register), and ctrl; in the ctrl layer its
// functions that open nothing.
constexpr int kPrimary[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',  '1',
                            '2', '5', '7', 110, 110, 69,  71,  8,   8,   4444, 13,
                            13,  107, 109, 106, 111, 81,  88,  78,  89,  86,   77,
                            85,  82,  73,  79,  65,  84,  84,  76,  76,  17,   17};
constexpr int kCtrl[] = {81, 88, 78, 89, 86, 77, 84, 82,  73,  79,  65, 76,
                         13, 56, 57, 48, 49, 52, 53, 106, 107, 110, 17};
constexpr int kBases[] = {ID_DECIMAL, ID_HEX, ID_OCTAL, ID_BINARY};
constexpr int kModes[] = {ID_ALL, ID_FIXED, ID_SCIENTIFIC};

TEST_F(Steps, UndoingEveryStepOfRandomKeysReturnsToTheStart) {
    for (unsigned seed : {1u, 2u, 3u, 20261224u}) {
        SCOPED_TRACE(seed);
        Fresh();
        g_changed = 0;
        Keypad keys(seed);
        const Record start = Now();
        // What the window showed before the first key that was a step (a
        // key before it may have changed the last-key line alone).
        std::string startView;
        for (int k = 0; k < 400; ++k) {
            if (g_changed == 0)
                startView = View();
            unsigned what = keys.Next(40);
            if (what == 0)
                SendMessage(hwnd, WM_USER + 2, static_cast<WPARAM>(keys.Pick(kBases)), 0);
            else if (what == 1)
                SendMessage(hwnd, WM_USER + 0, 0, keys.Pick(kModes));
            else
                Command(State.Status[S_CTRL] == 1 ? keys.Pick(kCtrl) : keys.Pick(kPrimary));
        }
        const Record end = Now();
        const std::string endView = View();
        int steps = 0;
        while (UndoAvailable() && steps < 2000) {
            CtrlZ();
            ++steps;
        }
        EXPECT_GT(steps, 200);
        EXPECT_TRUE(IsNow(start));
        EXPECT_EQ(View(), startView);
        EXPECT_FALSE(ItemEnabled(CMD_UNDO));
        for (int i = 0; i < steps; ++i)
            CtrlY();
        EXPECT_FALSE(RedoAvailable());
        EXPECT_TRUE(IsNow(end));
        EXPECT_EQ(View(), endView);
    }
}

// Undos and redos among the keys, each checked against what the steps were.
TEST_F(Steps, RandomUndosAndRedosAmongTheKeysFollowTheSteps) {
    Keypad keys(77);
    std::vector<Record> undo{}, redo{};
    for (int k = 0; k < 600; ++k) {
        unsigned what = keys.Next(10);
        if (what == 0) {
            ASSERT_EQ(UndoAvailable(), !undo.empty()) << "key " << k;
            if (undo.empty())
                continue;
            redo.push_back(Now());
            CtrlZ();
            ASSERT_TRUE(IsNow(undo.back())) << "undo at key " << k;
            undo.pop_back();
        } else if (what == 1) {
            ASSERT_EQ(RedoAvailable(), !redo.empty()) << "key " << k;
            if (redo.empty())
                continue;
            undo.push_back(Now());
            if (keys.Next(2))
                CtrlY();
            else
                CtrlShiftZ();
            ASSERT_TRUE(IsNow(redo.back())) << "redo at key " << k;
            redo.pop_back();
        } else {
            const Record before = Now();
            const int changed = g_changed, joined = g_joined, dropped = g_dropped;
            Command(State.Status[S_CTRL] == 1 ? keys.Pick(kCtrl) : keys.Pick(kPrimary));
            if (g_changed != changed) {
                undo.push_back(before);
                redo.clear();
            } else if (g_joined != joined) {
                // Part of the step of its prefix, which undo takes back whole.
                ASSERT_FALSE(undo.empty()) << "key " << k;
                redo.clear();
            } else if (g_dropped != dropped) {
                // Back to before the prefix: no step at all.
                ASSERT_FALSE(undo.empty()) << "key " << k;
                ASSERT_TRUE(IsNow(undo.back())) << "dropped, yet not back at key " << k;
                undo.pop_back();
                redo.clear();
            } else {
                ASSERT_TRUE(IsNow(before)) << "no step, yet the record changed at key " << k;
            }
        }
    }
    EXPECT_GT(undo.size(), 100u);
}

// At least 100 steps back; the oldest go when the history is full, and what
// is kept still leads back step by step.
TEST_F(Steps, AtLeastAHundredStepsBack) {
    std::vector<Record> before;
    for (int i = 0; i < 1100; ++i) {
        before.push_back(Now());
        Command(i % 2 ? IDC_KEY_ADD : '1');
    }
    int back = 0;
    while (UndoAvailable()) {
        CtrlZ();
        ++back;
        ASSERT_TRUE(IsNow(before[before.size() - static_cast<std::size_t>(back)]))
            << back << " steps back";
    }
    EXPECT_GE(back, 100);
    EXPECT_LE(back, 1100);
}

// While a program runs nothing is undone or redone, and the menu's items
// are grayed; the run that ends is one step.
TEST_F(Steps, NoUndoWhileAProgramRuns) {
    HoldProgram("lbl A\ngto A\n");
    Keys({'7', IDC_KEY_ENTER, '8', IDC_KEY_ENTER});
    CtrlZ(); // something to redo too
    const Record beforeRun = Now();
    int looks = 0;
    bool checked = false;
    whileWaiting_ = [&](bool) {
        ++looks;
        if (looks == 3) {
            EXPECT_FALSE(UndoAvailable());
            EXPECT_FALSE(RedoAvailable());
            EXPECT_FALSE(ItemEnabled(CMD_UNDO));
            EXPECT_FALSE(ItemEnabled(CMD_REDO));
            const Record running = Now();
            EXPECT_FALSE(UndoStep(hwnd));
            EXPECT_FALSE(RedoStep(hwnd));
            EXPECT_TRUE(OnStepCommand(hwnd, CMD_UNDO));
            SendMessage(hwnd, WM_COMMAND, CMD_UNDO, 0);
            SendMessage(hwnd, WM_COMMAND, CMD_REDO, 0);
            EXPECT_TRUE(IsNow(running));
            // Ctrl+Z typed while it runs: the run takes the keys in.
            screen_.KeyEvent(VK_CONTROL, 0x1D, false);
            screen_.KeyEvent('Z', 0x2C, false);
            screen_.KeyEvent('Z', 0x2C, true);
            screen_.KeyEvent(VK_CONTROL, 0x1D, true);
        } else if (looks == 12) {
            EXPECT_EQ(State.Status[S_RUNNING], 1);
            PostMessage(hwnd, WM_COMMAND, IDC_KEY_C, 0); // stops the run
            checked = true;
        }
    };
    Command(IDC_KEY_RS);
    whileWaiting_ = nullptr;
    ASSERT_TRUE(checked);
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    EXPECT_TRUE(ItemEnabled(CMD_UNDO));
    EXPECT_FALSE(ItemEnabled(CMD_REDO)) << "the run was a step";
    CtrlZ();
    EXPECT_TRUE(IsNow(beforeRun));
}

// While a dialog is open nothing is undone or redone, and the items are
// grayed; afterwards they are as before.
TEST_F(Steps, NoUndoWhileADialogIsOpen) {
    Keys({'7', IDC_KEY_ENTER, '8', IDC_KEY_ENTER});
    CtrlZ();
    // The ctrl that opens the dialog is part of the dialog's step.
    const Record beforeDialog = Now();
    Keys({IDC_KEY_CTRL});
    bool checked = false;
    whileWaiting_ = [&](bool wait) {
        if (!wait || checked || !MainItems.DialogProc)
            return;
        checked = true;
        EXPECT_FALSE(UndoAvailable());
        EXPECT_FALSE(RedoAvailable());
        EXPECT_FALSE(ItemEnabled(CMD_UNDO));
        EXPECT_FALSE(ItemEnabled(CMD_REDO));
        const Record open = Now();
        EXPECT_FALSE(UndoStep(hwnd));
        SendMessage(hwnd, WM_COMMAND, CMD_UNDO, 0);
        SendMessage(hwnd, WM_COMMAND, CMD_REDO, 0);
        EXPECT_TRUE(IsNow(open));
        clicks_ = {IDCANCEL};
    };
    Keys({IDC_KEY_3}); // the Probability dialog
    ASSERT_TRUE(checked);
    EXPECT_EQ(State.Status[S_CTRL], 0) << "the dialog ended the ctrl layer";
    EXPECT_TRUE(ItemEnabled(CMD_UNDO));
    CtrlZ();
    EXPECT_TRUE(IsNow(beforeDialog));
}

// A new main window starts with nothing to undo.
TEST_F(Steps, ANewWindowHasNothingToUndo) {
    Keys({'3'});
    EXPECT_TRUE(UndoAvailable());
    Fresh();
    EXPECT_FALSE(UndoAvailable());
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
}

} // namespace
