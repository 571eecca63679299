// The identifiers of INSTDLGS's resources, for the library's code, its
// resource script (tools/rc reads this file when a script includes it) and
// the installer that shows its dialogs. Each name stands on a line of its
// own as `constexpr int NAME = VALUE;`.
#pragma once

// The dialog templates the installer shows.
constexpr int IDD_WELCOME = 100;
constexpr int IDD_ASK_QUIT = 200;
constexpr int IDD_DESTINATION_PATH = 300;
constexpr int IDD_SETUP_ERROR = 400;
constexpr int IDD_EXIT_MESSAGE = 600;
constexpr int IDD_SUCCESS = 700;
constexpr int IDD_NO_ROOM = 6300;
constexpr int IDD_BAD_PATH = 6400;

// The setup disk that every dialog shows, the product's own icon, and the
// banner.
constexpr int IDI_INSTALLER = 601;
constexpr int IDI_PRODUCT = 202;
constexpr int IDB_BANNER = 1;

// The buttons whose events the procedures post (and the help button of a
// confirmation dialog).
constexpr int IDC_BACK = 402;
constexpr int IDC_CONTINUE = 403;
constexpr int IDC_EXIT = 424; // "Cancel Setup", "Exit"
constexpr int IDC_HELP = 408;

// The destination path's edit box.
constexpr int IDC_PATH = 427;

// The texts of a confirmation dialog: item i of "ConfirmTextIn" goes to
// IDC_CONFIRM_TEXT_1 - 1 + i; items 4 to 6 also show or hide the lines
// IDC_CONFIRM_LINE_4 to IDC_CONFIRM_LINE_6.
constexpr int IDC_CONFIRM_TEXT_1 = 431;
constexpr int IDC_CONFIRM_TEXT_2 = 432;
constexpr int IDC_CONFIRM_TEXT_3 = 433;
constexpr int IDC_CONFIRM_TEXT_4 = 434;
constexpr int IDC_CONFIRM_TEXT_5 = 435;
constexpr int IDC_CONFIRM_TEXT_6 = 436;
constexpr int IDC_CONFIRM_LINE_4 = 438;
constexpr int IDC_CONFIRM_LINE_5 = 439;
constexpr int IDC_CONFIRM_LINE_6 = 440;

// Texts and icons of the information dialogs, which nothing addresses.
constexpr int IDC_ASK_QUIT_ICON = 201;
constexpr int IDC_INSTALLER_ICON = 202;
constexpr int IDC_WELCOME_TEXT = 103;
constexpr int IDC_EXIT_TEXT = 104;
