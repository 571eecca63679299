// How a desktop program meets the desktop at its start: which Qt platform it
// asks for, what the desktop knows it by, and what it says when no window
// can be opened at all.
#pragma once

#include "platform/qt/qtscreen_api.h"

#include <QIcon>

// Where QT_QPA_PLATFORM is not set: X11 where there is an X display (also
// XWayland on a Wayland desktop), since on native Wayland a program cannot
// place its dialogs centred over its window; native Wayland where there is
// only a compositor.
void ChooseQtPlatform();

// Gives Qt the names the desktop matches the windows against (the X11
// window class, the desktop entry: the Wayland app id). Before the
// application object exists.
void NameApplication(const DesktopIdentity& identity);

// The window icon of the icon theme, or a null icon where the theme has none
// (the program's own icon stays then). After the application object.
QIcon ThemeWindowIcon(const DesktopIdentity& identity);

// Lives while the Qt application object is made. Qt's messages of trying the
// platforms are held back; where no platform can be started, Qt's abort
// becomes one line on standard error that says why, and exit status 1.
class PlatformStartGuard {
  public:
    explicit PlatformStartGuard(const char* argv0);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};
