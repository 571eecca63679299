// The Qt screen: the desktop under the window system.
//
// Every top-level window and dialog of the window system gets a TopWindow,
// every control a widget of its kind; the widgets mirror their records at
// each change the window system reports. The person's input goes back to
// the window system as it would on Windows: clicks, list selections and
// typing through the control calls (queued), keys as WM_KEYDOWN and WM_KEYUP
// posted to the window in front, menu choices through ChooseMenuItem, the
// close button through the system menu's Close.
//
// Qt's event loop runs only inside the window system's waits: WaitForInput
// (GetMessage with an empty queue) runs it until some input was handed in,
// PollInput (PeekMessage) lets pending events through without waiting. So
// the calculator's message loop, its modal dialogs and a running program's
// pumping drive the desktop as they drive the in-memory screen.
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

#include <functional>
#include <memory>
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
    void PollInput() override;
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
    // handed to deleteLater, are deleted.
    void PrepareWait();
    // Posts the key-up that waits for a possible auto-repeat press.
    void FlushRelease();
    // The modifier keys held on the keyboard now.
    virtual Qt::KeyboardModifiers ModifiersHeld() const;
    ClipboardMirror& Clipboard() { return clipboard_; }

  private:
    bool HandleKey(QWidget* receiver, TopWindow* top, QKeyEvent* event);
    void PostKey(const WindowsKey& key, bool release, bool repeat);
    void ReleaseStaleShift();
    void DeleteClosedWindows();
    void Delivered() { ++inputs_; }
    // Recolours the windows; they hear of it by WM_SYSCOLORCHANGE.
    void SetDarkColours(bool dark);

    std::unordered_map<HWND, TopWindow*> tops_;
    std::unordered_map<HWND, ControlView*> controls_;
    std::vector<QPointer<TopWindow>> closed_; // hidden, deleted at the next wait
    ClipboardMirror clipboard_;
    QElapsedTimer sincePoll_;
    // A key release seen by Qt, held back for a moment: the X server's
    // auto-repeat may send each repeat as a release and a press with the
    // same time stamp, which Qt does not always mark as a repeat.
    struct PendingRelease {
        bool active = false;
        quint32 nativeScanCode = 0;
        int qtKey = 0;
        quint64 timestamp = 0;
        WindowsKey key;
    };
    PendingRelease pendingRelease_;
    QTimer releaseTimer_;
    QSocketNotifier* quitNotifier_ = nullptr;
    std::unique_ptr<DesktopColourScheme> colourScheme_;
    bool colourSchemeTaken_ = false; // the first window has been coloured
    int inputs_ = 0;
    bool shiftDown_ = false; // a Shift key-down was posted without its key-up
    bool decimalComma_;      // the locale writes a decimal comma
    bool iconSet_ = false;
};
