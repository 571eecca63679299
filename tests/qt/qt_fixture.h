// The Qt screen in this process on Qt's offscreen platform, with a window
// class of its own whose procedure records what reaches it, and a small
// module of test templates. Qt events are sent to the widgets directly, as
// the desktop would deliver them; the window system's queue is then read or
// dispatched by the test.
#pragma once

#include "platform/profile.h"
#include "platform/qt/controls.h"
#include "platform/qt/qtscreen.h"
#include "platform/qt/top_window.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/window_object.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace qttest {

// The X11 key code of a key: its evdev code plus 8.
constexpr quint32 X(int evdev) {
    return static_cast<quint32>(evdev + 8);
}

// The application, made once for the whole run.
inline QApplication* App() {
    static int argc = 1;
    static char name[] = "vexilo-qt-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QGuiApplication::setDesktopSettingsAware(false);
        auto* a = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C"); // as the desktop program does
        return a;
    }();
    return app;
}

// What reached the recording window procedure.
struct Logged {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

inline LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_DRAWCLIPBOARD:
        Log().push_back({msg, wParam, lParam});
        return 0;
    case WM_SYSCOMMAND:
        Log().push_back({msg, wParam, lParam});
        return 0; // recorded only: the window stays
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The test module: window 1 of class "QtTestWindow" with a control of each
// kind and menu 10; dialog 2 (modal, no caption) with an OK button.
enum : int {
    kTestWindow = 1,
    kTestDialog = 2,
    kGo = 101,
    kOff = 102,
    kOne = 201,
    kTwo = 202,
    kCheck = 301,
    kList = 401,
    kEdit = 501,
    kAmpText = 601,
    kGroup = 701,
    kMenuNew = 11,
    kMenuGray = 12,
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline const DialogItemTemplate kWindowItems[] = {
    {"BUTTON", "&Go", kGo, kChild | BS_PUSHBUTTON, 5, 5, 40, 14},
    {"BUTTON", "Off", kOff, kChild | BS_PUSHBUTTON | WS_DISABLED, 50, 5, 40, 14},
    {"BUTTON", "&Group", kGroup, kChild | BS_GROUPBOX, 2, 22, 96, 30},
    {"BUTTON", "&One", kOne, kChild | BS_AUTORADIOBUTTON | WS_GROUP, 5, 30, 40, 10},
    {"BUTTON", "&Two", kTwo, kChild | BS_AUTORADIOBUTTON, 5, 40, 40, 10},
    {"BUTTON", "&Check", kCheck, kChild | BS_AUTOCHECKBOX | WS_GROUP, 50, 30, 45, 10},
    {"LISTBOX", "", kList, kChild | LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 5, 55, 40, 40},
    {"EDIT", "", kEdit, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 55, 45, 12},
    {"STATIC", "A&&B", kAmpText, kChild | SS_LEFT, 50, 70, 45, 9},
};
inline const DialogItemTemplate kDialogItems[] = {
    {"BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 20, 40, 14},
};
inline const DialogTemplate kDialogs[] = {
    {kTestWindow, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 100,
     100, "Test Window", "QtTestWindow", 10, "MS Sans Serif", 8, kWindowItems,
     std::size(kWindowItems)},
    {kTestDialog, WS_POPUP | DS_MODALFRAME, 0, 0, 60, 40, nullptr, nullptr, 0, "MS Sans Serif", 8,
     kDialogItems, std::size(kDialogItems)},
};
inline const MenuItemTemplate kMenuItems[] = {
    {"&File", 0, MF_POPUP},          {"&New", kMenuNew, 0},  {nullptr, 0, MF_SEPARATOR},
    {"&Gray", kMenuGray, MF_GRAYED}, {nullptr, 0, kMenuEnd},
};
inline const MenuTemplate kMenus[] = {{10, kMenuItems, std::size(kMenuItems)}};
inline const ResourceTable kResources = {
    "QTTEST", "Qt screen tests",
    kDialogs, std::size(kDialogs),
    kMenus,   std::size(kMenus),
    nullptr,  0,
    nullptr,  0,
    nullptr,  0,
};

inline HINSTANCE TestInstance() {
    HINSTANCE inst = RegisterModule(&kResources);
    if (!ClassRegistered("QtTestWindow")) {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = inst;
        wc.lpszClassName = "QtTestWindow";
        RegisterClass(&wc);
    }
    return inst;
}

class QtScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        dir_ = std::filesystem::temp_directory_path() /
               ("vexilo-qt-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetProfileDirectory(dir_.string());
        screen = std::make_unique<QtScreen>();
        SetScreen(screen.get());
        Log().clear();
    }

    void TearDown() override {
        for (HWND w : TopLevelWindows())
            DestroyWindow(w);
        DropQueue();
        ReleaseDestroyedWindows();
        SetScreen(nullptr);
        screen.reset();
        std::filesystem::remove_all(dir_);
    }

    // The test window of the module, shown.
    HWND CreateTestWindow() {
        HWND w = CreateDialog(TestInstance(), kTestWindow, nullptr, nullptr);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Takes every queued message out without dispatching it.
    std::vector<MSG> TakeQueue() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message != WM_QUIT)
                out.push_back(m);
        return out;
    }
    void DropQueue() { TakeQueue(); }
    // Dispatches every queued message.
    void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }

    QWidget* Widget(HWND hwnd) { return screen->WidgetOf(hwnd); }
    QWidget* Control(HWND dlg, int id) { return screen->WidgetOf(GetDlgItem(dlg, id)); }

    // A left click in the middle of a widget, as the desktop delivers it.
    static void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
        if (at.x() < 0)
            at = w->rect().center();
        QPointF local(at), global(w->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    // A key event as the X11 platform delivers it (nativeScanCode is the X
    // key code: the evdev code plus 8).
    static void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                        quint32 nativeScanCode, const QString& text = QString(),
                        bool autoRepeat = false) {
        QKeyEvent e(type, key, mods, nativeScanCode, 0, 0, text, autoRepeat);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QtScreen> screen;
    std::filesystem::path dir_;
};

} // namespace qttest
