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
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>
#include <functional>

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

// Runs `then` on the widget of type T once it is shown (a nested loop
// of a dialog runs meanwhile).
template <typename T> void WhenShown(std::function<void(T*)> then) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, then] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                then(found);
                return;
            }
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
    bool saveMode = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        seenFilter = d->selectedNameFilter();
        seenSuffix = d->defaultSuffix();
        saveMode = d->acceptMode() == QFileDialog::AcceptSave;
        d->selectFile(QString::fromStdString((dir_ / "new").string()));
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    char file[1024] = "";
    ASSERT_TRUE(ask(file, sizeof file));
    EXPECT_EQ(std::string(file), (dir_ / "new.txt").string());
    EXPECT_TRUE(saveMode);
    EXPECT_EQ(seenFilter, QStringLiteral("Vexilo Files (*.txt)"));
    EXPECT_EQ(seenSuffix, QStringLiteral("txt"));

    // A file that exists: the dialog asks, and No keeps it open; Cancel.
    QString question;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        WhenShown<QMessageBox>([&, d](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
            QTimer::singleShot(20, d, [d] { d->reject(); });
        });
        d->selectFile(QString::fromStdString(existing));
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    char again[1024] = "";
    EXPECT_FALSE(ask(again, sizeof again));
    EXPECT_TRUE(question.contains(QStringLiteral("old.txt"))) << question.toStdString();
}

} // namespace
