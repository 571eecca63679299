// The windows beside the calculator on the Qt screen: the stack window
// opens at the calculator's right without taking its keyboard, keys typed
// into it are the calculator's (Alt with a menu's letter opens the
// calculator's menu), its close button closes it; the tape window's Copy
// reaches the desktop clipboard; the file-save dialog is Qt's, asking
// before a file is written over.
#include "calc/vexilo.h"
#include "platform/commdlg.h"
#include "program/tape.h"
#include "qt_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>
#include <functional>
#include <memory>

using namespace qttest;

namespace {

class ViewWindowsTest : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
        top = screen->TopOf(main);
        ASSERT_NE(top, nullptr);
        SendMessage(main, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    HWND Window(int templateId) {
        for (HWND w : TopLevelWindows())
            if (w->dialogTemplate && w->dialogTemplate->id == templateId)
                return w;
        return nullptr;
    }
    HWND Open(int command, int templateId) {
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
        Pump();
        return Window(templateId);
    }
    std::string Display() {
        char buf[64];
        GetDlgItemText(main, IDC_DISPLAY, buf, sizeof buf);
        return buf;
    }
    // A key stroke of the US keyboard as the desktop delivers it to widget.
    void Stroke(QWidget* w, int qtKey, int evdev, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString()) {
        SendKey(w, QEvent::KeyPress, qtKey, mods, X(evdev), text);
        SendKey(w, QEvent::KeyRelease, qtKey, mods, X(evdev), text);
        Pump();
    }
    HWND main = nullptr;
    TopWindow* top = nullptr;
};

TEST_F(ViewWindowsTest, TheStackWindowOpensAtTheCalculatorsRightWithoutTakingTheKeyboard) {
    HWND stack = Open(CMD_VIEW_STACK, IDD_STACK);
    ASSERT_NE(stack, nullptr);
    TopWindow* st = screen->TopOf(stack);
    ASSERT_NE(st, nullptr);
    EXPECT_TRUE(st->isVisible());
    EXPECT_EQ(st->windowTitle(), QStringLiteral("Stack"));
    EXPECT_TRUE(st->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_GT(st->frameGeometry().left(), top->frameGeometry().right())
        << "beside the calculator, not over it";
    EXPECT_EQ(st->frameGeometry().top(), top->frameGeometry().top());
    EXPECT_EQ(FrontWindow(), main);

    // The tape window stands beside the stack window.
    HWND tape = Open(CMD_VIEW_TAPE, IDD_TAPE);
    ASSERT_NE(tape, nullptr);
    TopWindow* tt = screen->TopOf(tape);
    if (st->screen()->availableGeometry().right() >
        st->frameGeometry().right() + tt->frameGeometry().width()) {
        EXPECT_GT(tt->frameGeometry().left(), st->frameGeometry().right());
    }
    EXPECT_EQ(FrontWindow(), main);
}

TEST_F(ViewWindowsTest, KeysTypedIntoTheStackWindowAreTheCalculators) {
    HWND stack = Open(CMD_VIEW_STACK, IDD_STACK);
    ASSERT_NE(stack, nullptr);
    QWidget* st = screen->TopOf(stack);
    Stroke(st, Qt::Key_4, 5, Qt::NoModifier, QStringLiteral("4"));
    Stroke(st, Qt::Key_2, 3, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(Display(), " 42_");
    char x[64];
    GetDlgItemText(stack, IDC_STACK_X, x, sizeof x);
    EXPECT_STREQ(x, " 42_");
    QLabel* label = qobject_cast<QLabel*>(Control(stack, IDC_STACK_X));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral(" 42_")) << "drawn as it is";
}

TEST_F(ViewWindowsTest, AltWithAMenuLetterInTheStackWindowOpensTheCalculatorsMenu) {
    HWND stack = Open(CMD_VIEW_STACK, IDD_STACK);
    ASSERT_NE(stack, nullptr);
    QWidget* st = screen->TopOf(stack);
    Stroke(st, Qt::Key_4, 5, Qt::NoModifier, QStringLiteral("4"));
    // Alt+V: the View menu, not the calculator's V key (1/x).
    SendKey(st, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, X(56));
    Pump();
    SendKey(st, QEvent::KeyPress, Qt::Key_V, Qt::AltModifier, X(47), QStringLiteral("v"));
    Pump();
    QMenuBar* bar = top->MenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("&View"));
    if (QMenu* menu = bar->activeAction()->menu())
        menu->close();
    SendKey(st, QEvent::KeyRelease, Qt::Key_V, Qt::AltModifier, X(47), QStringLiteral("v"));
    SendKey(st, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, X(56));
    Pump();
    EXPECT_EQ(Display(), " 4_") << "the V key did not reach the calculator";
}

TEST_F(ViewWindowsTest, TheCloseButtonClosesTheStackWindowAndTheCalculatorsClosingClosesItToo) {
    HWND stack = Open(CMD_VIEW_STACK, IDD_STACK);
    ASSERT_NE(stack, nullptr);
    screen->TopOf(stack)->close(); // the window manager's close button
    Pump();
    EXPECT_FALSE(IsWindow(stack));
    EXPECT_TRUE(IsWindow(main));
    // Opened again: a new window, closed with the calculator.
    stack = Open(CMD_VIEW_STACK, IDD_STACK);
    ASSERT_NE(stack, nullptr);
    HWND tape = Open(CMD_VIEW_TAPE, IDD_TAPE);
    ASSERT_NE(tape, nullptr);
    top->close();
    Pump();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(stack));
    EXPECT_FALSE(IsWindow(tape));
    EXPECT_EQ(screen->TopOf(stack), nullptr);
}

TEST_F(ViewWindowsTest, TheTapesCopyPutsTheTapeOnTheDesktopClipboard) {
    HWND tape = Open(CMD_VIEW_TAPE, IDD_TAPE);
    ASSERT_NE(tape, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("not the tape"));
    Pump();
    Click(Control(tape, IDC_TAPE_COPY));
    Pump();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(TapeText()));
    EXPECT_EQ(FrontWindow(), main);
    EXPECT_EQ(GetFocus(), main) << "the click gave the keyboard back to the calculator";
}

// The visible top-level widget of type T, or nullptr.
template <typename T> T* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Types a name into the file dialog's name field, as a person does.
bool TypeName(QFileDialog* d, const std::string& name) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setText(QString::fromStdString(name));
    return true;
}

// Presses the dialog's Save button once the look that calls it is over (a
// question it asks runs a loop of its own, in which the looks go on).
void Accept(QFileDialog* d) {
    QTimer::singleShot(0, d, [d] { QMetaObject::invokeMethod(d, "accept"); });
}

// Calls step every 20 ms while a dialog's loop runs, until it returns true.
// A file dialog may not yet take a name given while it still reads its
// folder, so a step tries again until the dialog has answered. After 5 s
// every dialog still open is cancelled, so that the test fails instead of
// waiting for ever.
void WhileOpen(std::function<bool()> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, step, started] {
        if (started->elapsed() > 5000) {
            ADD_FAILURE() << "the dialog did not answer";
            while (QDialog* d = Shown<QDialog>())
                d->reject();
        } else if (!step()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

TEST_F(ViewWindowsTest, TheSaveDialogIsQtsWithTheFilterAndExtensionAndAsksBeforeWritingOver) {
    const std::string existing = (dir_ / "old.txt").string();
    std::ofstream(existing) << "1\n";
    const char filter[] = "Vexilo Files(*.TXT)\0*.txt\0";
    auto ask = [&](char* file, DWORD size) {
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = main;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = size;
        ofn.lpstrDefExt = "txt";
        ofn.Flags = OFN_OVERWRITEPROMPT;
        return GetSaveFileName(&ofn);
    };

    // A new name typed without its extension gets .txt.
    QString seenFilter, seenSuffix;
    bool saveMode = false, answered = false;
    WhileOpen([&] {
        QFileDialog* d = Shown<QFileDialog>();
        if (answered || !d)
            return answered; // this dialog's part is over
        seenFilter = d->selectedNameFilter();
        seenSuffix = d->defaultSuffix();
        saveMode = d->acceptMode() == QFileDialog::AcceptSave;
        if (TypeName(d, (dir_ / "new").string()))
            Accept(d);
        return false;
    });
    char file[1024] = "";
    const BOOL saved = ask(file, sizeof file);
    answered = true;
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(file), (dir_ / "new.txt").string());
    EXPECT_TRUE(saveMode);
    EXPECT_EQ(seenFilter, QStringLiteral("Vexilo Files (*.txt)"));
    EXPECT_EQ(seenSuffix, QStringLiteral("txt"));

    // A file that exists: the dialog asks, and No keeps it open; Cancel.
    QString question;
    bool asked = false;
    WhileOpen([&] {
        if (auto* box = Shown<QMessageBox>()) {
            question = box->text();
            box->button(QMessageBox::No)->click();
            return false; // the file dialog is cancelled at the next look
        }
        QFileDialog* d = Shown<QFileDialog>();
        if (!d)
            return false;
        if (!question.isEmpty()) {
            d->reject();
            return true;
        }
        // The question comes from within accept, in a loop of its own,
        // where a later look answers it.
        if (!asked && TypeName(d, existing)) {
            Accept(d);
            asked = true;
        }
        return false;
    });
    char again[1024] = "";
    EXPECT_FALSE(ask(again, sizeof again)) << again;
    EXPECT_TRUE(question.contains(QStringLiteral("old.txt"))) << question.toStdString();
}

} // namespace
