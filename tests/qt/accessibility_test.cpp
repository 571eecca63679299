// What screen readers hear: the accessibility tree and events that Qt hands
// to AT-SPI on the desktop, read through Qt's accessibility interfaces.
#include "calc/state.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "qt_fixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace qttest;

namespace {

// The accessibility events Qt sent, with the object each was about.
struct Heard {
    // Used as an identity to compare with a control's widget. The tests here do not look inside
    // the object.
    QObject* object;
    QAccessible::Event type;
};
// Qt's update handler is a plain function pointer with no context argument, so what it hears has
// to go into a global. The list grows until it is cleared, so a test that counts events clears it
// right before the step it measures.
std::vector<Heard> g_heard;

// The event belongs to the sender and is not kept beyond this call, so its object and type are
// copied out.
void Record(QAccessibleEvent* event) {
    g_heard.push_back({event->object(), event->type()});
}

// Qt sends accessibility events only while a screen reader listens; on the
// offscreen platform nobody does, so the tests say one does.
void SetListening(bool on) {
    // A platform without accessibility support gives null here, and the call then does nothing.
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
        a->setActive(on);
}

// A dialog procedure for tests that look at the controls of a dialog and need none of its
// behaviour. It answers the opening message with true, which by the Windows convention leaves the
// first focus to the dialog manager, and reports every other message as not handled.
BOOL QuietDlgProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

class AccessibilityTest : public QtScreenTest {
  protected:
    // The listener is switched on before the main window exists, so the window is built as it
    // would be with a screen reader running. The events of that building are dropped at the end,
    // and each test starts with an empty list. If the window cannot be made, the assertion ends
    // the set-up and the test body is skipped.
    void SetUp() override {
        QtScreenTest::SetUp();
        SetListening(true);
        QAccessible::installUpdateHandler(Record);
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
        g_heard.clear();
    }
    // Undoes the set-up in reverse: the recorder goes first, so nothing that happens while the
    // base fixture tears down is recorded.
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        SetListening(false);
        QtScreenTest::TearDown();
    }

    // Qt makes the interface at the first query for a widget, keeps it and owns it, so callers
    // must not delete it. Later queries for the same widget give the same interface while the
    // widget lives.
    QAccessibleInterface* Of(HWND hwnd) {
        return QAccessible::queryAccessibleInterface(Widget(hwnd));
    }
    QAccessibleInterface* Of(HWND dlg, int id) { return Of(GetDlgItem(dlg, id)); }
    // Counts events of every type about the control's own widget, since the last time the list was
    // cleared.
    int EventsAbout(HWND hwnd) {
        int n = 0;
        for (const Heard& h : g_heard)
            if (h.object == Widget(hwnd))
                ++n;
        return n;
    }

    // Opens a dialog of the ctrl layer from the keypad and, while it is
    // open, runs look on it; then OK closes it.
    void WithDialog(int key, const std::function<void(HWND)>& look) {
        // Command 17 is the ctrl key. The command sent below has to find the layer on, or it would
        // do what the key does without ctrl.
        SendMessage(main, WM_COMMAND, 17, 0);
        // The timer has to be set before the command is sent, because that call does not return
        // until the dialog is closed. It fires inside the dialog's own wait for input. The lambda
        // refers to this function's arguments, which are still alive then.
        QTimer::singleShot(0, [&] {
            HWND dlg = FrontWindow();
            // A failed ASSERT inside look returns from look alone, so the click on OK still
            // follows and the dialog does not stay open.
            look(dlg);
            screen->Click(GetDlgItem(dlg, IDOK));
        });
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(key), 0);
        // Ctrl is a toggle. Left on, the layer would be switched off by the first line of the next
        // call, and that call's key would then open no dialog.
        if (State.Status[S_CTRL] == 1) // the Memory dialog leaves it on without a choice
            SendMessage(main, WM_COMMAND, 17, 0);
    }

    HWND main = nullptr;
};

TEST_F(AccessibilityTest, MainWindowIsAFrameNamedByItsCaption) {
    QAccessibleInterface* a = Of(main);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("RPN Scientific Calculator"));
}

TEST_F(AccessibilityTest, DialogsAreDialogsNamedByCaptionProgramOrFirstGroupBox) {
    const struct {
        int key;
        const char* name;
    } cases[] = {
        {69, "Display"}, {71, "Angle Mode"}, {111, "Base Mode"},  {8, "Clear Mode"},
        {85, "Parts"},   {55, "Convert"},    {51, "Probability"}, {50, "Statistics"},
        {54, "Flags"},   {109, "Memory"},
    };
    // The table is walked with one calculator, so each dialog must be closed and the ctrl layer
    // off again before the next row; WithDialog sees to both.
    for (const auto& c : cases) {
        // The role and name are copied out while the dialog is open and compared after it has
        // closed. If look returns early, NoRole and the empty name remain, and the checks below
        // fail with the row's name.
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        WithDialog(c.key, [&](HWND dlg) {
            // When no dialog opened, the window in front is still the calculator.
            ASSERT_NE(dlg, main) << c.name;
            QAccessibleInterface* a = Of(dlg);
            ASSERT_NE(a, nullptr);
            role = a->role();
            name = a->text(QAccessible::Name);
        });
        EXPECT_EQ(role, QAccessible::Dialog) << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
    // A dialog with a caption is named by it.
    HWND about = CreateDialogParam(VexiloInstance(), 2100, main, QuietDlgProc, 0);
    // This dialog is modeless: the call that made it returned at once, so it can be checked here
    // without a timer.
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(Of(about)->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(about)->text(QAccessible::Name), QStringLiteral("About Vexilo"));
}

TEST_F(AccessibilityTest, RadioButtonsCheckBoxesAndGroupBoxesHaveTheirRoles) {
    // The last argument reaches the dialog procedure with its opening message and picks the button
    // that starts checked: ID_HEX here, hence 210 is checked and 207 is not.
    HWND base = CreateDialogParam(VexiloInstance(), 1400, main, BASEDLGPROC, ID_HEX);
    HWND clear = CreateDialogParam(VexiloInstance(), 800, main, QuietDlgProc, 0);
    ASSERT_TRUE(base && clear);

    QAccessibleInterface* group = Of(base, 501);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Base Mode"));

    QAccessibleInterface* hex = Of(base, 210);
    QAccessibleInterface* dec = Of(base, 207);
    EXPECT_EQ(hex->role(), QAccessible::RadioButton);
    EXPECT_EQ(hex->text(QAccessible::Name), QStringLiteral("Hexadecimal"));
    EXPECT_TRUE(hex->state().checkable);
    EXPECT_TRUE(hex->state().checked);
    EXPECT_FALSE(dec->state().checked);
    EXPECT_EQ(hex->text(QAccessible::Accelerator), QStringLiteral("Alt+H"));
    // The walk goes up exactly two levels, so a change in how the widgets are nested breaks this
    // check even when the names stay right.
    EXPECT_EQ(hex->parent()->parent()->text(QAccessible::Name), QStringLiteral("Base Mode"))
        << "the radio buttons are in the dialog";

    QAccessibleInterface* box = Of(clear, 703);
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Variables"));
    EXPECT_FALSE(box->state().checked);
    // The box is checked after its interface was fetched, and the same interface must report it:
    // the state is read from the control at each call, not kept from the first one.
    CheckDlgButton(clear, 703, BST_CHECKED);
    EXPECT_TRUE(box->state().checked);

    QAccessibleInterface* ok = Of(base, IDOK);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_TRUE(ok->state().defaultButton);
}

TEST_F(AccessibilityTest, DisplayIsAReadOnlyTextWhoseValueIsTheNumberAsItReads) {
    HWND display = GetDlgItem(main, IDC_DISPLAY);
    QAccessibleInterface* a = Of(display);
    ASSERT_NE(a, nullptr);
    // The role says what kind of control this is, and the states say that it cannot be edited.
    // Both are needed, since the role's name alone suggests the opposite.
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_FALSE(a->state().editable);
    ASSERT_NE(a->textInterface(), nullptr);

    // Typed on the keypad: the sign blank and the cursor are not read.
    for (WPARAM key : {55, 56})
        SendMessage(main, WM_COMMAND, key, 0);
    char buffer[64];
    GetWindowText(display, buffer, sizeof buffer);
    // The window's own text still has the blank and the cursor. That makes the next checks
    // meaningful: the two are left out for the reader, not removed from the display.
    ASSERT_STREQ(buffer, " 78_");
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("display"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("78"));
    // The text interface is a second way to the same characters, and its count must fit the text
    // as read: 2 for "78", not 4 for " 78_".
    EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()),
              QStringLiteral("78"));

    // Only the blank in the sign's place and the cursor at the end go. A minus sign stays, and so
    // do the blanks within a message.
    const struct {
        const char* shown;
        const char* read;
    } cases[] = {
        {"-2.50", "-2.50"}, {" 1E+50_", "1E+50"},
        {" FF", "FF"},      {"DIVISION BY ZERO", "DIVISION BY ZERO"},
        {" 0", "0"},
    };
    for (const auto& c : cases) {
        SetWindowText(display, c.shown);
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(c.read)) << c.shown;
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("display")) << c.shown;
    }
}

TEST_F(AccessibilityTest, EveryChangeIsHeardOnce) {
    HWND display = GetDlgItem(main, IDC_DISPLAY);
    HWND lastKey = GetDlgItem(main, IDC_LASTKEY);
    // The interfaces are fetched once before the counting starts, so that making them is no part
    // of a measured step. The results are not needed.
    Of(display);
    Of(lastKey);

    // The rows depend on their order, as each count follows from the text the row before left in
    // that control. " 5_" is one event the first time and none when set again, while " 56_" is a
    // change once more.
    const struct {
        HWND control;
        const char* text;
        int events;
    } steps[] = {
        {display, " 5_", 1}, {display, " 5_", 0},   {display, " 56_", 1}, {lastKey, "sto", 1},
        {lastKey, "sto", 0}, {lastKey, "x\xB2", 1}, {lastKey, "rcl", 1},
    };
    for (const auto& s : steps) {
        g_heard.clear();
        SetWindowText(s.control, s.text);
        EXPECT_EQ(EventsAbout(s.control), s.events) << s.text;
    }
    g_heard.clear();
    SetWindowText(display, " 9");
    // Stricter than the loop above: it allows one event in all, about whatever object, and it
    // guards the index in the next line.
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].type, QAccessible::TextUpdated);
}

TEST_F(AccessibilityTest, EachKeyHasItsKeyboardKeyAsShortcut) {
    const struct {
        int id;
        const char* key;
    } cases[] = {
        {81, "Q"},  {88, "X"},  {13, "Return"}, {8, "Backspace"}, {106, "*"},   {107, "+"},
        {109, "-"}, {111, "/"}, {110, "."},     {4444, "C"},      {17, "Ctrl"}, {48, "0"},
        {80, "P"},  {70, "F"},  {65, "A"},      {136, "F5"},      {216, "F6"},  {317, "F7"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* a = Of(main, c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(QAccessible::Accelerator), QString::fromUtf8(c.key)) << c.id;
        if (*c.key) {
            QAccessibleActionInterface* actions = a->actionInterface();
            ASSERT_NE(actions, nullptr);
            // A reader may ask for the shortcut as a text or as the key bindings of the press
            // action, so both must agree. Whole lists are compared, so a second binding would fail
            // too.
            EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                      QStringList{QString::fromUtf8(c.key)})
                << c.id;
        }
    }
    // In hexadecimal base A to F are digits: tan and off need Shift.
    SendMessage(main, WM_USER + 2, ID_HEX, 0);
    // The shortcut follows the base while the window is open. Q is no hexadecimal digit, so button
    // 81 keeps its plain key.
    EXPECT_EQ(Of(main, 65)->text(QAccessible::Accelerator), QStringLiteral("Shift+A"));
    EXPECT_EQ(Of(main, 70)->text(QAccessible::Accelerator), QStringLiteral("Shift+F"));
    EXPECT_EQ(Of(main, 81)->text(QAccessible::Accelerator), QStringLiteral("Q"));
}

TEST_F(AccessibilityTest, ThePressActionClicksTheButton) {
    QAccessibleInterface* seven = Of(main, 55);
    // The events are pumped before the display is read, so the test does not depend on the click
    // taking effect inside this call.
    seven->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Pump();
    char buffer[64];
    GetWindowText(GetDlgItem(main, IDC_DISPLAY), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, " 7_");
}

TEST_F(AccessibilityTest, ScreenReadersHearTheFocusMoveInADialog) {
    HWND base = CreateDialogParam(VexiloInstance(), 1400, main, BASEDLGPROC, ID_DECIMAL);
    ASSERT_NE(base, nullptr);
    ShowWindow(base, SW_SHOW);
    QApplication::processEvents();
    EXPECT_TRUE(Of(base, 207)->state().focused) << "the first tab stop";
    // Showing the dialog moved the focus too. Clearing the list here leaves the events of the move
    // to OK.
    g_heard.clear();
    SetFocus(GetDlgItem(base, IDOK));
    bool heard = false;
    // Other events may come with the move, so one focus event about the OK button anywhere in the
    // list is enough.
    for (const Heard& h : g_heard)
        heard |= h.type == QAccessible::Focus && h.object == Widget(GetDlgItem(base, IDOK));
    EXPECT_TRUE(heard);
    EXPECT_TRUE(Of(base, IDOK)->state().focused);
    EXPECT_FALSE(Of(base, 207)->state().focused);
}

// The choices of the Statistics dialog are the labels of their values, and
// a reader hears the value with the choice (as its description).
TEST_F(AccessibilityTest, TheStatisticsValuesGoWithTheirChoices) {
    State.Stat[0] = 3; // three samples: 1, 2, 3 in x
    // The sum 1 + 2 + 3. With the count of 3 it gives the mean 6 / 3 = 2 that is expected below.
    State.Stat[1] = 6;
    // The sum of the squares, 1 + 4 + 9.
    State.Stat[3] = 14;
    WithDialog(50, [&](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        // Choices and value fields are numbered in parallel, so the same offset, here 6, gives a
        // choice and the field that belongs to it.
        const int xMean = IDC_STAT_RADIO_FIRST + 6;
        const int xMeanValue = IDC_STAT_FIELD_FIRST + 6;
        QAccessibleInterface* choice = Of(dlg, xMean);
        QAccessibleInterface* value = Of(dlg, xMeanValue);
        ASSERT_NE(choice, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(choice->role(), QAccessible::RadioButton);
        EXPECT_EQ(choice->text(QAccessible::Name), QStringLiteral("x mean:"));
        EXPECT_EQ(choice->text(QAccessible::Description), QStringLiteral(" 2"));
        // The relation is checked from both ends, because a reader may start at either control:
        // from the choice to the value it labels, and further down from the value back to its
        // label.
        auto labelled = choice->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0].first->object(), value->object()) << "the choice labels its value";
        EXPECT_EQ(value->text(QAccessible::Name), QStringLiteral(" 2"));
        auto label = value->relations(QAccessible::Label);
        ASSERT_EQ(label.size(), 1);
        EXPECT_EQ(label[0].first->object(), choice->object()) << "the value's label is its choice";
        // The sums too: samples.
        EXPECT_EQ(Of(dlg, IDC_STAT_RADIO_FIRST)->text(QAccessible::Description),
                  QStringLiteral("3"));
    });
}

// The last-key line and the program's name and status fields are read-only
// texts with names of their own; their values are their texts.
TEST_F(AccessibilityTest, TheLastKeyAndProgramFieldsHaveNames) {
    const struct {
        int id;
        const char* name;
        const char* text;
    } fields[] = {
        {IDC_LASTKEY, "last key", "sto A..Z, i, (i)"},
        {IDC_PROGNAME, "program name", "loop.txt"},
        {IDC_PROGSTATUS, "program status", "idle"},
    };
    for (const auto& f : fields) {
        // The texts are put straight into the fields, so no key has to be pressed and no program
        // loaded. Unlike the display's, they must come back whole.
        SetDlgItemText(main, f.id, f.text);
        QAccessibleInterface* a = Of(main, f.id);
        ASSERT_NE(a, nullptr) << f.name;
        EXPECT_EQ(a->role(), QAccessible::EditableText) << f.name;
        EXPECT_TRUE(a->state().readOnly) << f.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(f.name));
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(f.text)) << f.name;
    }
}

// The menu's items are named by their texts; their chords are their
// shortcuts, not part of their names.
TEST_F(AccessibilityTest, MenuItemsAreNamedWithoutTheirShortcuts) {
    QMenuBar* bar = screen->TopOf(main)->MenuBar();
    ASSERT_NE(bar, nullptr);
    // The first entry of the menu bar is the menu with the editing commands. Its interface can be
    // asked for without opening the menu.
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(bar->actions()[0]->menu());
    ASSERT_NE(edit, nullptr);
    // The child number is the position in the menu, counting the entries at 1 and 3 that are not
    // checked here. An entry added among them shifts the numbers after it.
    const struct {
        int child;
        const char* name;
        const char* key;
    } items[] = {{0, "Copy", "Ctrl+C"},
                 {2, "Paste", "Ctrl+V"},
                 {4, "Undo", "Ctrl+Z"},
                 {5, "Redo", "Ctrl+Y"}};
    for (const auto& it : items) {
        QAccessibleInterface* item = edit->child(it.child);
        ASSERT_NE(item, nullptr) << it.name;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(it.name));
        EXPECT_EQ(item->text(QAccessible::Accelerator), QString::fromUtf8(it.key)) << it.name;
    }
}

namespace {
// The order of the rows is what the test is about: box 2 comes right after the text, box 3 right
// after another box.
const DialogItemTemplate kLabelledEditItems[] = {
    {"STATIC", "Path:", 1, WS_CHILD | WS_VISIBLE | SS_RIGHT, 4, 6, 24, 10},
    {"EDIT", "", 2, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 30, 4, 100, 12},
    {"EDIT", "", 3, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 30, 20, 100, 12},
};
const DialogTemplate kLabelledEditDialogs[] = {
    {1, WS_POPUP | WS_CAPTION, 0, 0, 140, 40, "Destination", nullptr, 0, "MS Sans Serif", 8,
     kLabelledEditItems, std::size(kLabelledEditItems)},
};
// Each pointer is followed by its count, and the kinds of resource that the test does not use are
// given as null and 0.
const ResourceTable kLabelledEditResources = {"A11YEDIT",
                                              "labelled edit box",
                                              kLabelledEditDialogs,
                                              std::size(kLabelledEditDialogs),
                                              nullptr,
                                              0,
                                              nullptr,
                                              0,
                                              nullptr,
                                              0,
                                              nullptr,
                                              0};
} // namespace

// An edit box is named by the text before it, its label (the installer's
// path box by "Path:"); one after another control has no such name.
TEST_F(AccessibilityTest, AnEditBoxIsNamedByTheTextBeforeIt) {
    HWND dlg =
        CreateDialogParam(RegisterModule(&kLabelledEditResources), 1, nullptr, QuietDlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    // Gives the box a content that differs from its label, so that a name taken from the content
    // would show.
    SetDlgItemText(dlg, 2, "/opt/vexilo");
    QAccessibleInterface* path = Of(dlg, 2);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->role(), QAccessible::EditableText);
    EXPECT_EQ(path->text(QAccessible::Name), QStringLiteral("Path:"));
    auto label = path->relations(QAccessible::Label);
    ASSERT_EQ(label.size(), 1);
    EXPECT_EQ(label[0].first->object(), Of(dlg, 1)->object());
    // By now the control before this box holds "/opt/vexilo". The name must stay empty, not become
    // that text or the "Path:" further up.
    EXPECT_EQ(Of(dlg, 3)->text(QAccessible::Name), QString());
    DestroyWindow(dlg);
}

} // namespace
