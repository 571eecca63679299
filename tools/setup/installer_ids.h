// The identifiers of the installer's own resources (tools/setup/installer.rc),
// for the templates the dialog library has none for. Each name stands on a
// line of its own as `constexpr int NAME = VALUE;` (tools/rc reads it).
#pragma once

// The question before the installer writes where it finds what is not its
// own: a destination that holds other files, a desktop entry of another
// installation. FCONFIRMDLGPROC fills its texts from "ConfirmTextIn".
constexpr int IDD_CONFIRM_INSTALL = 800;
