// The display line on the Qt screen while a program runs: the window
// system's text changes with every line, the widget and the screen readers
// follow at most at the frame rate, and once more when the program stops,
// as soon as the r/s that ran it returns.
#include "qt_fixture.h"

#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "program/program.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <fstream>

using namespace qttest;

namespace {

int g_displayEvents = 0;
QObject* g_display = nullptr;

void CountDisplayEvents(QAccessibleEvent* event) {
    if (event->object() == g_display && event->type() == QAccessible::TextUpdated)
        ++g_displayEvents;
}

// Qt sends accessibility events only while a screen reader listens.
void SetListening(bool on) {
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
        a->setActive(on);
}

class ProgramDisplay : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
        std::filesystem::path loop = dir_ / "sum.txt";
        {
            std::ofstream f(loop, std::ios::binary);
            f << "lbl A\n1\n+\ndse b\ngto A\n";
        }
        // The Qt screen's file dialog is a real one: the in-memory screen
        // answers this one choice.
        ReleaseProgram();
        MemoryScreen chooser;
        chooser.QueueFileAnswer(loop.string());
        SetScreen(&chooser);
        SendMessage(main, WM_COMMAND, 136, 0);
        SetScreen(screen.get());
        ASSERT_TRUE(ProgramHeld());
        display = static_cast<QLabel*>(Control(main, IDC_DISPLAY));
        ASSERT_NE(display, nullptr);
        g_display = display;
        SetListening(true);
        QAccessible::queryAccessibleInterface(display);
        QAccessible::installUpdateHandler(CountDisplayEvents);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        SetListening(false);
        g_display = nullptr;
        QtScreenTest::TearDown();
    }

    std::string Shown() const { return display->text().toStdString(); }
    std::string Held() const {
        char buf[64];
        GetDlgItemText(main, IDC_DISPLAY, buf, sizeof buf);
        return buf;
    }

    HWND main = nullptr;
    QLabel* display = nullptr;
};

TEST_F(ProgramDisplay, FollowsARunningProgramAtTheFrameRateAndShowsItsEnd) {
    // Each pass adds 1 to x: 2 lines of every 4 change the display line.
    State.Variables[1] = 200000;
    State.Stack[0] = 0;
    std::string shownWhileRunning;
    QTimer::singleShot(20, screen.get(), [&] { shownWhileRunning = Shown(); });
    g_displayEvents = 0;
    QElapsedTimer run;
    run.start();
    SendMessage(main, WM_COMMAND, 136, 0);
    const qint64 ms = run.elapsed();

    EXPECT_EQ(Held(), " 200000");
    EXPECT_EQ(Shown(), " 200000") << "the end is shown when the r/s returns";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(display)->text(QAccessible::Value),
              QStringLiteral("200000"));
    EXPECT_NE(shownWhileRunning, "") << "the widget followed while it ran";
    EXPECT_GE(g_displayEvents, 1);
    // At most one change a frame of the screen, the first and the last
    // besides.
    const QScreen* qscreen = QGuiApplication::primaryScreen();
    const double rate = qscreen && qscreen->refreshRate() >= 1 ? qscreen->refreshRate() : 60;
    EXPECT_LE(g_displayEvents, ms * rate / 1000 + 3) << ms << " ms";

    // Once the program has stopped, every change reaches the widget at once.
    SendMessage(main, WM_COMMAND, '7', 0);
    EXPECT_EQ(Shown(), " 7_");
    EXPECT_EQ(Held(), " 7_");
}

} // namespace
