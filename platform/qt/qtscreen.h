// The Qt screen: the desktop under the window system.
//
// Every top-level window and dialog of the window system gets a TopWindow,
// every control a widget of its kind; the widgets mirror their records at
// each change the window system reports. The person's input goes back to
// the window system as it would on Windows: clicks, list selections and
// typing through the control calls (queued), keys through PostKeyInput to
// the window in front (WM_KEYDOWN and WM_KEYUP, or with Alt WM_SYSKEYDOWN
// and WM_SYSKEYUP), menu choices through ChooseMenuItem, the close button
// through the system menu's Close. Every key of the windows is the window
// system's: Qt's shortcuts (the menu bar's mnemonics) take none of them;
// the window system opens a menu from the keyboard through the screen.
//
// Qt's event loop runs only inside the window system's waits: WaitForInput
// (GetMessage with an empty queue) runs it until some input was handed in,
// PollInput (PeekMessage) lets pending events through without waiting. So
// the calculator's message loop, its modal dialogs and a running program's
// pumping drive the desktop as they drive the in-memory screen.
//
// A running program looks for input after every line (the window system
// calls that a busy loop): its looks let the desktop's events through every
// couple of milliseconds, and the texts it changes meanwhile (the display
// line after every line) reach their widgets, and the screen readers, at
// most once a frame of the screen and once more when the program stops.
// The window system's records change as always; only the widgets follow
// at that pace.
#pragma once

#include "platform/qt/clipboard_mirror.h"
#include "platform/qt/input_sink.h"
#include "platform/qt/keymap.h"
#include "platform/qt/qtscreen_api.h"
#include "platform/screen.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Makes the Qt application as the desktop program does (the platform, the
// names the desktop knows it by, the C locale for numbers) and runs body in
// it; where no window can be opened it says why and ends the process.
int RunWithQtApplication(int argc, char** argv, const DesktopIdentity& identity,
                         const std::function<int()>& body);

class ControlView;
class DesktopColourScheme;
class QKeyEvent;
class QSocketNotifier;
class QWidget;
class TopWindow;

class QtScreen : public QObject, public Screen, public InputSink {
    Q_OBJECT
  public:
    // Needs the QApplication; sets the application's style.
    QtScreen();
    ~QtScreen() override;

    // Screen
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, WindowChange what) override;
    bool WaitForInput() override;
    bool LookForInput() override;
    void PollInput() override;
    void BusyLoop(bool running) override;
    bool ShowsChangeLater(HWND hwnd, WindowChange what) override;
    void Beep() override;
    void SetClipboardText(const std::string& text) override;
    bool ClipboardTextStart(std::string& text, std::size_t count) override;
    // As the locale writes numbers (the rule of the comma key).
    char DecimalSeparator() override;
    bool ChooseFile(HWND owner, const std::string& filter, std::string& path) override;
    bool ChooseSaveFile(HWND owner, const std::string& filter, const std::string& defaultExtension,
                        std::string& path) override;
    // The help viewer's window (platform/qt/help_window.h).
    void ShowHelp(HWND owner, const std::string& file, const std::string& page,
                  const std::string* search) override;
    void CloseHelp() override;
    bool ShowsMenus() const override { return true; }
    void OpenMenuFromKeyboard(HWND hwnd, int index) override;

    // InputSink
    void Click(HWND control) override;
    void Select(HWND listBox, int index) override;
    void Type(HWND edit, const std::string& text) override;
    void ChooseMenu(HWND window, int id) override;
    void OpenMenu(HWND window, int index) override;
    void Close(HWND window) override;

    // Takes the text that the desktop clipboard held before the start.
    void ImportClipboard();
    // Draws the windows in dark colours where the desktop asks for a dark
    // colour scheme (platform/qt/colour_scheme.h), from the first window on
    // and whenever the setting changes.
    void FollowDesktopColourScheme();

    // The Qt window of a top-level window, the widget of a window or control
    // (nullptr for one the screen does not show).
    TopWindow* TopOf(HWND hwnd) const;
    QWidget* WidgetOf(HWND hwnd) const;
    // How many inputs the person handed in so far.
    int InputCount() const { return inputs_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the comma key is the decimal key (platform/qt/keymap.h): as
    // the locale says, unless set.
    void SetDecimalComma(bool comma) { decimalComma_ = comma; }

    // Before a wait: the windows closed since, and the objects Qt's widgets
    // handed to deleteLater, are deleted, and the texts a running program
    // changed are shown.
    void PrepareWait();
    // The keys down on the desktop's keyboard now, by its key code (the
    // X11 key code); nothing where the platform does not tell.
    virtual std::optional<std::bitset<256>> KeysDownOnDesktop() const;
    // The texts changed while a program ran, into their widgets now.
    void ShowLaterTexts();
    // No program runs any more (or the screen's own dialog comes): the
    // texts are shown, and changes go to the widgets at once again.
    void LookingEnds();
    // The modifier keys held on the keyboard now.
    virtual Qt::KeyboardModifiers ModifiersHeld() const;
    ClipboardMirror& Clipboard() { return clipboard_; }

  private:
    bool HandleKey(QWidget* receiver, TopWindow* top, QKeyEvent* event);
    void PostKey(const WindowsKey& key, bool release, bool repeat);
    // The modifier keys the window system holds down that the desktop does
    // not (the modifiers of a key event, or those held now) are let go.
    void ReleaseModifiersNotHeld(Qt::KeyboardModifiers held);
    // When one of the windows takes the keyboard again: the keys it saw go
    // down that the desktop no longer holds down are forgotten (their
    // releases went to another program), and so are the modifiers.
    void ForgetKeysLetGoElsewhere();
    static bool IsModifierKey(int vk);
    void DeleteClosedWindows();
    void Delivered() { ++inputs_; }
    // Recolours the windows; they hear of it by WM_SYSCOLORCHANGE.
    void SetDarkColours(bool dark);

    std::unordered_map<HWND, TopWindow*> tops_;
    std::unordered_map<HWND, ControlView*> controls_;
    std::vector<QPointer<TopWindow>> closed_; // hidden, deleted at the next wait
    ClipboardMirror clipboard_;
    QElapsedTimer sincePoll_;
    // The keys this screen saw go down and not yet up, by the desktop's key
    // code, with their virtual-key codes.
    std::unordered_map<quint32, int> held_;
    // The X server's detectable auto-repeat is on: Qt's auto-repeat marks
    // are not to be taken.
    bool detectableRepeat_ = false;
    int looksUntilClock_ = 0; // looks for input before the clock is read again
    // While a program runs (a busy loop): the windows whose texts changed
    // meanwhile, shown once a frame.
    bool looking_ = false;
    std::vector<HWND> laterTexts_;
    QElapsedTimer sinceTextsShown_;
    qint64 textFrameMs_ = 17; // a frame of the screen, rounded up
    QSocketNotifier* quitNotifier_ = nullptr;
    std::unique_ptr<DesktopColourScheme> colourScheme_;
    bool colourSchemeTaken_ = false; // the first window has been coloured
    int inputs_ = 0;
    bool decimalComma_; // the locale writes a decimal comma
    bool iconSet_ = false;
};
