#include "platform/qt/qtscreen.h"

#include "platform/ctl3d.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/colour_scheme.h"
#include "platform/qt/controls.h"
#include "platform/qt/desktop_start.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/help_window.h"
#include "platform/qt/icon_file.h"
#include "platform/qt/keymap.h"
#include "platform/qt/look.h"
#include "platform/qt/qtscreen_api.h"
#include "platform/qt/top_window.h"
#include "platform/qt/x11_keyboard.h"
#include "platform/signals.h"
#include "platform/window_object.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <optional>

const WNDCLASS* FindWindowClass(const char* className); // platform/window.cpp

// For the sanitizer build: the font configuration and D-Bus libraries keep
// a few blocks for the life of the process, which Qt never hands back (Qt's
// own D-Bus module too, when its connection thread is still starting as the
// program ends), and so do Qt's Wayland platform and the EGL library it
// starts; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libQt6DBus.so\n"
           "leak:libwayland-client.so\nleak:libQt6WaylandClient.so\nleak:libEGL_mesa.so\n";
}

namespace {

// A running program looks for input after every line; the desktop's events
// are let through at most this often. The clock is read only every so many
// looks (a line takes well under a microsecond; a read of the clock costs a
// good part of one).
constexpr qint64 kPollIntervalMs = 2;
constexpr int kLooksPerClock = 32;
// The texts a running program changes reach their widgets at most once a
// frame of the screen (60 a second where the screen does not say).
constexpr qreal kDefaultFrameRate = 60;

// The window of ours that a widget belongs to (not a popup menu of it).
TopWindow* OurWindowOf(QObject* obj) {
    if (!obj || !obj->isWidgetType())
        return nullptr;
    for (QWidget* w = static_cast<QWidget*>(obj); w; w = w->parentWidget()) {
        if (auto* top = qobject_cast<TopWindow*>(w))
            return top;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// A popup menu of one of our windows' menu bars.
bool OurMenu(QObject* obj) {
    auto* menu = qobject_cast<QMenu*>(obj);
    for (QWidget* w = menu; w; w = w->parentWidget())
        if (qobject_cast<TopWindow*>(w))
            return true;
    return false;
}

// No event loop of Qt's own runs (exec), so the objects that Qt widgets
// hand to deleteLater outside an event are deleted here.
void DeleteLaterObjects() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

QtScreen::QtScreen()
    : clipboard_([this] { Delivered(); }), decimalComma_(HasDecimalComma(QLocale())) {
    InstallAccessibility();
    QApplication::setStyle(new LookStyle);
    QApplication::setPalette(LookPalette(true));
    qApp->installEventFilter(this);
    sincePoll_.start();
    // A held key's repeats are presses alone, told from strokes at once
    // (platform/qt/x11_keyboard.h); elsewhere Qt marks them.
    detectableRepeat_ = UseDetectableAutoRepeat();
    sinceTextsShown_.start();
    // A quit signal ends the wait; GetMessage then closes the main windows.
    // The notifier rests until the next wait, so that a request the window
    // system has not served yet does not keep waking the loop.
    if (int fd = QuitRequestFd(); fd >= 0) {
        quitNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(quitNotifier_, &QSocketNotifier::activated, this, [this] {
            quitNotifier_->setEnabled(false);
            Delivered();
        });
    }
}

QtScreen::~QtScreen() {
    qApp->removeEventFilter(this);
    if (GetScreen() == this)
        SetScreen(nullptr);
    std::vector<QPointer<TopWindow>> all;
    for (auto& [hwnd, top] : tops_) {
        top->Detach();
        all.emplace_back(top);
    }
    for (auto& top : closed_)
        all.emplace_back(top);
    tops_.clear();
    controls_.clear();
    closed_.clear();
    for (auto& top : all)
        delete top.data(); // an owner takes its owned windows with it
    SetDarkLook(false);    // the colours of the next screen are its own
}

void QtScreen::WindowCreated(HWND hwnd) {
    if (!hwnd || tops_.count(hwnd))
        return;
    if (colourScheme_ && !colourSchemeTaken_) {
        colourSchemeTaken_ = true;
        SetDarkColours(colourScheme_->PrefersDark());
    }
    HWND ownerHwnd = hwnd->owner ? hwnd->owner : hwnd->parent;
    auto owner = tops_.find(ownerHwnd);
    auto* top =
        new TopWindow(this, hwnd, owner != tops_.end() ? owner->second : nullptr, Ctl3dActive());
    tops_[hwnd] = top;
    for (ControlView* c : top->Controls())
        controls_[c->Hwnd()] = c;

    // The program's icon is the icon of its window class.
    if (!iconSet_)
        if (const WNDCLASS* wc = FindWindowClass(hwnd->className.c_str()); wc && wc->hIcon) {
            QIcon icon = IconFromResource(static_cast<const BinaryResource*>(wc->hIcon));
            if (!icon.isNull()) {
                QApplication::setWindowIcon(icon);
                iconSet_ = true;
            }
        }
    if (hwnd->visible)
        top->Mirror(WindowChange::Visible);
}

void QtScreen::WindowDestroyed(HWND hwnd) {
    laterTexts_.erase(std::remove(laterTexts_.begin(), laterTexts_.end(), hwnd), laterTexts_.end());
    auto it = tops_.find(hwnd);
    if (it == tops_.end()) {
        auto c = controls_.find(hwnd);
        if (c != controls_.end()) {
            c->second->Detach();
            c->second->Widget()->hide();
            controls_.erase(c);
        }
        return;
    }
    TopWindow* top = it->second;
    for (ControlView* c : top->Controls())
        controls_.erase(c->Hwnd());
    top->Detach();
    tops_.erase(it);
    top->hide();
    closed_.push_back(top);
}

void QtScreen::WindowChanged(HWND hwnd, WindowChange what) {
    if (auto it = tops_.find(hwnd); it != tops_.end()) {
        if (what != WindowChange::Focus || GetFocus() == hwnd)
            it->second->Mirror(what);
        return;
    }
    auto c = controls_.find(hwnd);
    if (c == controls_.end())
        return;
    ControlView* view = c->second;
    if (what != WindowChange::Focus) {
        view->Mirror(what);
        return;
    }
    // The control that has the window system's focus has Qt's; a dialog's
    // push buttons learn which of them Enter presses now.
    if (GetFocus() == hwnd) {
        QWidget* w = view->Widget();
        if (w->window()->isVisible() && !w->window()->isActiveWindow())
            w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    if (auto top = tops_.find(hwnd->parent); top != tops_.end())
        for (ControlView* sibling : top->second->Controls())
            sibling->Mirror(WindowChange::Focus);
}

void QtScreen::DeleteClosedWindows() {
    std::vector<QPointer<TopWindow>> closed;
    closed.swap(closed_);
    for (auto& top : closed) {
        if (!top)
            continue;
        // A window that still exists keeps its Qt window, even when its
        // owner's goes.
        for (auto& [hwnd, live] : tops_)
            if (live->parentWidget() == top.data())
                live->setParent(nullptr, live->windowFlags());
        delete top.data();
    }
}

void QtScreen::LookingEnds() {
    looking_ = false;
    ShowLaterTexts();
}

void QtScreen::PrepareWait() {
    // The program (if one ran) has stopped: its last texts are shown.
    LookingEnds();
    DeleteClosedWindows();
    DeleteLaterObjects();
}

bool QtScreen::ShowsChangeLater(HWND hwnd, WindowChange what) {
    if (!looking_ || what != WindowChange::Text)
        return false;
    if (std::find(laterTexts_.begin(), laterTexts_.end(), hwnd) == laterTexts_.end())
        laterTexts_.push_back(hwnd);
    return true;
}

void QtScreen::ShowLaterTexts() {
    sinceTextsShown_.restart();
    if (laterTexts_.empty())
        return;
    std::vector<HWND> texts;
    texts.swap(laterTexts_);
    for (HWND hwnd : texts)
        WindowChanged(hwnd, WindowChange::Text);
}

bool QtScreen::WaitForInput() {
    PrepareWait();
    if (quitNotifier_)
        quitNotifier_->setEnabled(true);
    const int before = inputs_;
    while (inputs_ == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

bool QtScreen::LookForInput() {
    if (looking_) {
        if (--looksUntilClock_ > 0)
            return false;
        looksUntilClock_ = kLooksPerClock;
    }
    return sincePoll_.elapsed() >= kPollIntervalMs;
}

void QtScreen::BusyLoop(bool running) {
    if (!running) {
        LookingEnds();
        return;
    }
    looking_ = true;
    looksUntilClock_ = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate =
        screen && screen->refreshRate() >= 1 ? screen->refreshRate() : kDefaultFrameRate;
    textFrameMs_ = static_cast<qint64>(std::ceil(1000 / rate)); // never more often
}

void QtScreen::PollInput() {
    sincePoll_.restart();
    if (sinceTextsShown_.elapsed() >= textFrameMs_)
        ShowLaterTexts();
    DeleteClosedWindows();
    DeleteLaterObjects();
    if (quitNotifier_)
        quitNotifier_->setEnabled(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtScreen::Beep() {
    QApplication::beep();
}

void QtScreen::SetClipboardText(const std::string& text) {
    clipboard_.Put(text);
}

bool QtScreen::ClipboardTextStart(std::string& text, std::size_t count) {
    return clipboard_.TextStart(text, count);
}

char QtScreen::DecimalSeparator() {
    return HasDecimalComma(QLocale()) ? ',' : '.';
}

// The file dialogs and the help window run Qt's events on their own: the
// windows show what they hold first.
bool QtScreen::ChooseFile(HWND owner, const std::string& filter, std::string& path) {
    LookingEnds();
    return AskForFile(TopOf(owner), filter, path);
}

bool QtScreen::ChooseSaveFile(HWND owner, const std::string& filter,
                              const std::string& defaultExtension, std::string& path) {
    LookingEnds();
    return AskForSaveFile(TopOf(owner), filter, defaultExtension, path);
}

void QtScreen::ShowHelp(HWND owner, const std::string& file, const std::string& page,
                        const std::string* search) {
    LookingEnds();
    // The help opens by the window that asked for it (its top-level window).
    HWND top = owner;
    while (top && !TopOf(top) && top->parent)
        top = top->parent;
    ShowHelpWindow(TopOf(top), file, page, search);
}

void QtScreen::CloseHelp() {
    CloseHelpWindow();
}

void QtScreen::Click(HWND control) {
    ClickControl(control);
    Delivered();
}

void QtScreen::Select(HWND listBox, int index) {
    SelectListItem(listBox, index);
    Delivered();
}

void QtScreen::Type(HWND edit, const std::string& text) {
    TypeIntoEdit(edit, text);
    Delivered();
}

void QtScreen::ChooseMenu(HWND window, int id) {
    ChooseMenuItem(window, id);
    Delivered();
}

void QtScreen::OpenMenu(HWND window, int index) {
    OpenMenuPopup(window, index);
}

void QtScreen::Close(HWND window) {
    CloseFromSystemMenu(window);
    Delivered();
}

void QtScreen::ImportClipboard() {
    clipboard_.Import();
}

void QtScreen::FollowDesktopColourScheme() {
    if (colourScheme_)
        return;
    colourScheme_ =
        std::make_unique<DesktopColourScheme>([this](bool dark) { SetDarkColours(dark); });
    colourScheme_->Ask(SessionBusAddress());
}

void QtScreen::SetDarkColours(bool dark) {
    if (dark == DarkLook())
        return;
    SetDarkLook(dark);
    // As on Windows, every top-level window hears that the system colours
    // changed.
    for (auto& [hwnd, top] : tops_)
        PostMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    if (!tops_.empty())
        Delivered();
}

TopWindow* QtScreen::TopOf(HWND hwnd) const {
    auto it = tops_.find(hwnd);
    return it == tops_.end() ? nullptr : it->second;
}

QWidget* QtScreen::WidgetOf(HWND hwnd) const {
    if (TopWindow* top = TopOf(hwnd))
        return top;
    auto c = controls_.find(hwnd);
    return c == controls_.end() ? nullptr : c->second->Widget();
}

bool QtScreen::HandleKey(QWidget* receiver, TopWindow* top, QKeyEvent* event) {
    if (qobject_cast<QMenuBar*>(receiver))
        return false; // the menu bar opened from the keyboard takes its keys
    const bool release = event->type() == QEvent::KeyRelease;
    // Holding a key repeats its key-down only: it stays pushed until let go.
    // Where the platform repeats a key as a release and a press (Wayland, an
    // X server without detectable auto-repeat), Qt marks both. With the X
    // server's detectable auto-repeat a repeat is a press of a key still
    // down, which PostKeyInput marks as Windows does, and every release is
    // the key let go: Qt's mark, which it guesses from a release and a press
    // with one time stamp, would take two fast strokes for one. Either way a
    // release goes on at once.
    const bool markedRepeat = !detectableRepeat_ && event->isAutoRepeat();
    if (release && markedRepeat)
        return true;
    // The edit box that has the focus keeps its typing (also when it passes
    // keys on to its parents unused).
    if (auto* view = dynamic_cast<ControlView*>(top->focusWidget()); view && view->KeepsKey(*event))
        return false;
    WindowsKey key = TranslateQtKey(*event, decimalComma_);
    if (key.vk != 0 && !IsModifierKey(key.vk))
        ReleaseModifiersNotHeld(event->modifiers());
    if (key.vk != 0) {
        PostKey(key, release, !release && markedRepeat);
        if (const quint32 code = event->nativeScanCode(); code != 0) {
            if (release)
                held_.erase(code);
            else
                held_[code] = key.vk;
        }
    }
    // Alt goes on to Qt as well: pressed and released alone it opens the
    // menu bar, as on Windows.
    return key.vk != VK_MENU;
}

void QtScreen::PostKey(const WindowsKey& key, bool release, bool repeat) {
    if (HWND front = KeyWindow()) {
        PostKeyInput(front, key.vk, KeyData(key, release, repeat), release);
        Delivered();
    }
}

void QtScreen::ReleaseModifiersNotHeld(Qt::KeyboardModifiers held) {
    // A modifier key let go while another program had the keyboard (Alt+Tab
    // away): its key-up never came to this one, GetKeyState would report it
    // held for ever, and Alt or Ctrl would make every key a menu key or a
    // chord.
    static constexpr struct {
        int vk;
        Qt::KeyboardModifier flag;
    } kModifiers[] = {{VK_SHIFT, Qt::ShiftModifier},
                      {VK_CONTROL, Qt::ControlModifier},
                      {VK_MENU, Qt::AltModifier}};
    for (const auto& m : kModifiers) {
        if (!KeyInputHeld(m.vk) || (held & m.flag))
            continue;
        WindowsKey key{m.vk, static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(m.vk))), false};
        PostKey(key, true, false);
    }
}

bool QtScreen::IsModifierKey(int vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

void QtScreen::OpenMenuFromKeyboard(HWND hwnd, int index) {
    if (TopWindow* top = TopOf(hwnd))
        top->OpenMenuPopupFromKeyboard(index);
}

void QtScreen::ForgetKeysLetGoElsewhere() {
    // A key let go while another program had the keyboard: its release
    // never came here, and its next press would be taken for a repeat.
    const std::optional<std::bitset<256>> down = KeysDownOnDesktop();
    for (auto it = held_.begin(); it != held_.end();) {
        const bool stillDown = down && it->first < 256 && (*down)[it->first];
        if (stillDown || IsModifierKey(it->second)) {
            ++it;
            continue;
        }
        ForgetKeyInput(it->second);
        it = held_.erase(it);
    }
    ReleaseModifiersNotHeld(ModifiersHeld());
}

std::optional<std::bitset<256>> QtScreen::KeysDownOnDesktop() const {
    return X11KeysDown();
}

Qt::KeyboardModifiers QtScreen::ModifiersHeld() const {
    return QGuiApplication::queryKeyboardModifiers();
}

bool QtScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Every key of our windows and their menus is the window system's:
        // no shortcut of Qt's (the menu bar's Alt with a letter, a menu
        // item's shortcut) takes it first. A modifier alone goes on, so
        // that Alt pressed and released alone reaches the menu bar.
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Alt || k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Meta ||
            k == Qt::Key_AltGr)
            return false;
        if (!OurWindowOf(watched) && !OurMenu(watched))
            return false;
        event->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        TopWindow* top = OurWindowOf(watched);
        if (!top)
            return false;
        return HandleKey(static_cast<QWidget*>(watched), top, static_cast<QKeyEvent*>(event));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: {
        // A window the window system disabled takes no clicks.
        TopWindow* top = OurWindowOf(watched);
        return top && top->InputBlocked();
    }
    case QEvent::WindowActivate:
        // The person (or the window manager) gave one of our windows the
        // keyboard: a window beside the calculator takes its keys.
        if (TopWindow* top = OurWindowOf(watched); top && top == watched) {
            ForgetKeysLetGoElsewhere();
            if (top->Hwnd())
                TakeKeyboard(top->Hwnd());
        }
        return false;
    default:
        return false;
    }
}

int RunWithQtApplication(int argc, char** argv, const DesktopIdentity& identity,
                         const std::function<int()>& body) {
    // Start-up lean: no platform theme (the windows draw their own look) and
    // no input method (the calculator's windows take keys, not text).
    QGuiApplication::setDesktopSettingsAware(false);
    qputenv("QT_IM_MODULE", "none");
    ChooseQtPlatform();
    NameApplication(identity);
    int qtArgc = argc;
    std::optional<PlatformStartGuard> guard(std::in_place, argc > 0 ? argv[0] : nullptr);
    QApplication app(qtArgc, argv);
    guard.reset();
    app.setQuitOnLastWindowClosed(false);
    // Qt took the user's locale for the C library too; the calculator's
    // numbers are written and read with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    return body();
}

int RunOnQtScreen(int argc, char** argv, const DesktopIdentity& identity,
                  const std::function<int()>& body) {
    return RunWithQtApplication(argc, argv, identity, [&] {
        QtScreen screen;
        SetScreen(&screen);
        // The question to the desktop's portal goes out now; its answer is
        // waited for when the first window is made.
        screen.FollowDesktopColourScheme();
        // The text already on the desktop clipboard comes in once the
        // window is up.
        QTimer::singleShot(100, &screen, [&screen] { screen.ImportClipboard(); });
        // So does the icon theme's window icon, in place of the program's own:
        // reading image files wakes Qt's image plugins, which the start
        // can do without.
        QTimer::singleShot(100, &screen, [&identity] {
            QIcon themed = ThemeWindowIcon(identity);
            if (themed.isNull())
                return;
            // For the windows still to come; those already open are told
            // one by one (Qt tells them itself only in its own event loop,
            // for which the calculator's message loop stands in).
            QApplication::setWindowIcon(themed);
            for (QWidget* window : QApplication::topLevelWidgets())
                if (QWindow* handle = window->windowHandle();
                    handle && !window->testAttribute(Qt::WA_SetWindowIcon))
                    handle->setIcon(themed);
            // Sent at once: the message loop may wait for input without
            // flushing what a timer asked of the display.
            QGuiApplication::sync();
        });
        int result = body();
        SetScreen(nullptr);
        return result;
    });
}

int RunOnQtScreen(int argc, char** argv, const std::function<int()>& body) {
    return RunOnQtScreen(argc, argv, DesktopIdentity{}, body);
}
