// The Qt window of a top-level window or dialog of the window system: its
// caption, its menu bar, and a client area of the template's size in which
// the controls stand at their template rectangles.
//
// The window has a fixed size and no maximize button. A dialog with an
// owner is a transient window of the owner's window, opened centred over
// it (a template position down is kept: see ShowFirstTime), and a dialog of
// child style moves with its owner; a modal dialog is window-modal. On
// Wayland, where the program draws the title bar, the window is at least
// as wide as its title needs beside the buttons. A
// dialog template without a caption gives a window without a title bar,
// drawn with its own frame.
#pragma once

#include "platform/qt/controls.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/input_sink.h"
#include "platform/screen.h"
#include "platform/window_object.h"

#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QSpacerItem;

class TopWindow : public QWidget {
    Q_OBJECT
  public:
    // owner: the owner's window (a dialog opens over it), or nullptr.
    TopWindow(InputSink* sink, HWND hwnd, TopWindow* owner, bool threeD);
    ~TopWindow() override;

    HWND Hwnd() const { return hwnd_; }
    TopWindow* Owner() const { return owner_; }
    QWidget* Client() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    // The menu bar's entry (a popup's menu action) that holds item id of the
    // window's menu, and the item's action; false when the menu has no such
    // item.
    bool FindMenuItem(int id, QAction*& popup, QAction*& item) const;
    // Activates the window and opens popup index of its menu bar (of the
    // window's menu), its first item chosen, as a menu opened from the
    // keyboard.
    void OpenMenuPopupFromKeyboard(int index);
    const DialogUnits& Units() const { return units_; }
    const std::vector<ControlView*>& Controls() const { return controls_; }
    bool ThreeD() const { return threeD_; }
    // The window is disabled in the window system: it takes no input.
    bool InputBlocked() const { return blocked_; }

    // Brings the window in line with its record after a change.
    void Mirror(WindowChange what);
    // Gives the window the keyboard focus (and activates it).
    void TakeFocus();
    // The record is gone: the window and its controls hand in no more input.
    void Detach();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildMenuBar();
    void MirrorMenu();
    void ShowFirstTime();
    void FitTitle();
    int FrameWidth() const;

    InputSink* sink_;
    HWND hwnd_;
    TopWindow* owner_;
    bool threeD_;
    bool blocked_ = false;
    bool shownBefore_ = false;
    DialogUnits units_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QSpacerItem* titleWidth_ = nullptr; // the width the title needs, where it is drawn here
    // The menu's items in the order of a walk of the menu record, popups
    // before their items; a popup's entry is its menu action.
    std::vector<QAction*> menuActions_;
    std::vector<ControlView*> controls_;
};
