#include "platform/qt/script_screen.h"

#include "platform/float_env.h"
#include "platform/qt/keymap.h"
#include "platform/qt/qtscreen_api.h"
#include "platform/qt/top_window.h"
#include "platform/window_object.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Between two clicks: longer than any double-click interval.
constexpr unsigned long kClickGapMs = 1000;
// Between a press and its release, and between two key events.
constexpr unsigned long kStrokeGapMs = 40;
// Qt's work that one input starts ends within a few rounds of its loop;
// the limit only guards against a source of events that never runs dry.
constexpr int kSettleRounds = 50;
// How long another program's clipboard change may take to come in.
constexpr int kClipboardWaitMs = 10000;

// The state mask of X11 key events: Shift, Control, Alt (Mod1), and Num
// Lock (Mod2), which is on.
constexpr quint32 kXShift = 1, kXControl = 4, kXAlt = 8, kXNumLock = 16;

// A picture of one pixel (PNG): data that is not text.
const unsigned char kPixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xE5, 0x27, 0xDE, 0xFC, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

ScriptedQtScreen::ScriptedQtScreen() {
    // A script's keys are the Windows keys it names, in every locale, as on
    // the in-memory screen.
    SetDecimalComma(false);
}

ScriptedQtScreen::~ScriptedQtScreen() {
    EndOtherPrograms();
}

bool ScriptedQtScreen::WaitForInput() {
    PrepareWait();
    const int before = InputCount();
    Settle();
    if (InputCount() != before)
        return true; // the desktop handed in something of its own first
    return source_ ? source_(true) : false;
}

// The script's look comes first, as on the in-memory screen; its commands
// keep the floating-point environment themselves (Settle).
bool ScriptedQtScreen::LookForInput() {
    if (source_)
        source_(false);
    return QtScreen::LookForInput();
}

bool ScriptedQtScreen::ChooseFile(HWND, const std::string&, std::string& path) {
    return answers_.Next(path);
}

bool ScriptedQtScreen::ChooseSaveFile(HWND, const std::string&, const std::string&,
                                      std::string& path) {
    return saveAnswers_.Next(path);
}

void ScriptedQtScreen::Settle() {
    // Qt's work (layout, painting) may raise floating-point flags; the
    // script's next command may be calculator work in this same turn.
    FloatEnvironmentKept kept;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < kSettleRounds; ++round) {
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

std::optional<std::bitset<256>> ScriptedQtScreen::KeysDownOnDesktop() const {
    // The keys the script holds are its own, whatever the X server's
    // keyboard says: none is forgotten.
    return std::bitset<256>().set();
}

Qt::KeyboardModifiers ScriptedQtScreen::ModifiersHeld() const {
    Qt::KeyboardModifiers m;
    if (shift_)
        m |= Qt::ShiftModifier;
    if (control_)
        m |= Qt::ControlModifier;
    if (alt_)
        m |= Qt::AltModifier;
    return m;
}

void ScriptedQtScreen::Mouse(QWidget* widget, QPoint point, QEvent::Type type,
                             Qt::MouseButtons buttons) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    QPointF local = widget->mapTo(top, point);
    QPointF global = widget->mapToGlobal(point);
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QWindowSystemInterface::handleMouseEvent(window, clock_, local, global, buttons, button, type,
                                             ModifiersHeld());
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
}

void ScriptedQtScreen::ClickAt(QWidget* widget, QPoint point) {
    QPointer<QWidget> target(widget);
    clock_ += kClickGapMs;
    Mouse(widget, point, QEvent::MouseMove, Qt::NoButton);
    if (!target)
        return;
    Mouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton);
    clock_ += kStrokeGapMs;
    if (target) // the press may have taken it away (a popup closing)
        Mouse(widget, point, QEvent::MouseButtonRelease, Qt::NoButton);
}

void ScriptedQtScreen::ClickOn(HWND control) {
    FloatEnvironmentKept kept;
    // A control that is not shown cannot be clicked.
    if (QWidget* w = WidgetOf(control); w && w->isVisible())
        ClickAt(w, w->rect().center());
    Settle();
}

void ScriptedQtScreen::ClickEntry(HWND listBox, int index) {
    FloatEnvironmentKept kept;
    auto* list = qobject_cast<QListWidget*>(WidgetOf(listBox));
    if (list && list->isVisible() && index >= 0 && index < list->count()) {
        // The person scrolls the entry into view and clicks it.
        QListWidgetItem* item = list->item(index);
        list->scrollToItem(item);
        Settle();
        ClickAt(list->viewport(), list->visualItemRect(item).center());
    }
    Settle();
}

void ScriptedQtScreen::ChooseFromMenu(HWND window, int id) {
    FloatEnvironmentKept kept;
    TopWindow* top = TopOf(window);
    QMenuBar* bar = top ? top->MenuBar() : nullptr;
    if (!bar || !bar->isVisible()) {
        Settle();
        return;
    }
    QAction* popup = nullptr;
    QAction* item = nullptr;
    if (!top->FindMenuItem(id, popup, item)) {
        // No such item: the person opens the first menu, looks, and closes
        // it again.
        for (QAction* a : bar->actions())
            if (a->menu()) {
                popup = a;
                break;
            }
    }
    if (!popup) {
        Settle();
        return;
    }
    const QPoint title = bar->actionGeometry(popup).center();
    ClickAt(bar, title);
    Settle();
    QPointer<QMenu> menu(popup->menu());
    if (item && menu && menu->isVisible()) {
        ClickAt(menu, menu->actionGeometry(item).center());
        Settle();
    }
    if (menu && menu->isVisible()) {
        // A grayed item takes no click: a click on the title closes the menu.
        ClickAt(bar, title);
        Settle();
    }
}

bool ScriptedQtScreen::HasKey(int vk, int scan) const {
    UsKey key;
    return UsKeyFor(vk, scan, key);
}

void ScriptedQtScreen::KeyEvent(int vk, int scan, bool release) {
    FloatEnvironmentKept kept;
    UsKey key;
    TopWindow* top = TopOf(KeyWindow());
    if (UsKeyFor(vk, scan, key) && top && top->windowHandle()) {
        // As X11 reports them: the modifiers held before this event.
        Qt::KeyboardModifiers modifiers = ModifiersHeld();
        if (key.keypad)
            modifiers |= Qt::KeypadModifier;
        quint32 native =
            kXNumLock | (shift_ ? kXShift : 0) | (control_ ? kXControl : 0) | (alt_ ? kXAlt : 0);
        int qtKey = shift_ ? key.shiftedQtKey : key.qtKey;
        char c = shift_ ? key.shiftedText : key.text;
        if (control_ && c >= 'A' && c <= 'z' && std::isalpha(static_cast<unsigned char>(c)))
            c = static_cast<char>(c & 0x1F); // Ctrl with a letter types its control character
        QString text = c ? QString(QChar(c)) : QString();
        clock_ += kStrokeGapMs;
        QWindowSystemInterface::handleExtendedKeyEvent(
            top->windowHandle(), clock_, release ? QEvent::KeyRelease : QEvent::KeyPress, qtKey,
            modifiers, key.nativeScanCode, 0, native, text);
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    }
    switch (vk) {
    case VK_SHIFT:
        shift_ = !release;
        break;
    case VK_CONTROL:
        control_ = !release;
        break;
    case VK_MENU:
        alt_ = !release;
        break;
    default:
        break;
    }
    Settle();
}

void ScriptedQtScreen::Activate(HWND window) {
    FloatEnvironmentKept kept;
    // What a click on its title does: the window manager activates it.
    if (TopWindow* top = TopOf(window); top && top->isVisible()) {
        top->activateWindow();
        Settle();
        // A platform that activates no window (offscreen) does not say so:
        // the window system hears it as the window manager would tell it.
        if (KeyWindow() != window && top->windowHandle())
            QWindowSystemInterface::handleWindowActivated(top->windowHandle(),
                                                          Qt::ActiveWindowFocusReason);
    }
    Settle();
}

void ScriptedQtScreen::CloseByButton(HWND window) {
    FloatEnvironmentKept kept;
    // What the window manager's close button does: a close request.
    if (TopWindow* top = TopOf(window); top && top->windowHandle()) {
        QWindowSystemInterface::handleCloseEvent(top->windowHandle());
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    }
    Settle();
}

bool ScriptedQtScreen::PutOnClipboard(const std::string* utf8Text) {
    FloatEnvironmentKept kept;
    const int before = Clipboard().OutsideChanges();
    if (OnX11())
        return PutWithOtherProgram(utf8Text) && WaitForClipboardChange(before);
    // The offscreen platform's clipboard is this program's alone: the text
    // is set in it as from outside.
    auto* data = new QMimeData;
    if (utf8Text)
        data->setText(QString::fromUtf8(*utf8Text));
    else
        data->setData(QStringLiteral("image/png"),
                      QByteArray(reinterpret_cast<const char*>(kPixel), sizeof kPixel));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    Settle();
    return Clipboard().OutsideChanges() != before;
}

bool ScriptedQtScreen::PutWithOtherProgram(const std::string* utf8Text) {
    // xclip in the foreground owns the selection until another program
    // takes it; it reads the data from standard input.
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"xclip", "-quiet", "-selection", "clipboard", "-in"};
    if (!utf8Text) {
        args.push_back("-target");
        args.push_back("image/png");
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (spawned != 0) {
        close(in[1]);
        return false;
    }
    otherPrograms_.push_back(pid);
    std::string data =
        utf8Text ? *utf8Text : std::string(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
    // SIGPIPE would end this program if xclip went away early.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(in[1], data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    sigaction(SIGPIPE, &old, nullptr);
    close(in[1]);
    return done == data.size();
}

bool ScriptedQtScreen::WaitForClipboardChange(int before) {
    QDeadlineTimer deadline(kClipboardWaitMs);
    QTimer tick; // wakes the wait now and then to look at the deadline
    tick.start(20);
    while (Clipboard().OutsideChanges() == before) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    Settle();
    return true;
}

void ScriptedQtScreen::EndOtherPrograms() {
    if (otherPrograms_.empty())
        return;
    // The clipboard is emptied first, on this program's own connection, so
    // that the next program on this display finds it empty whatever the
    // order in which the X server hears of the owners' end.
    if (OnX11())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    for (int pid : otherPrograms_) {
        kill(pid, SIGTERM);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    otherPrograms_.clear();
}

int RunOnScriptedQtScreen(int argc, char** argv, const std::function<int(ScriptInput&)>& body) {
    return RunWithQtApplication(argc, argv, DesktopIdentity{}, [&] {
        ScriptedQtScreen screen;
        SetScreen(&screen);
        // The text on the desktop clipboard comes in before the script
        // starts, not at a moment of its own.
        screen.ImportClipboard();
        int result = body(screen);
        SetScreen(nullptr);
        return result;
    });
}
