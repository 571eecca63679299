// The identifiers of the calculator's resources, for its code and for its
// resource scripts alike: the resource compiler (tools/rc) reads this file
// when a script includes it. Each name stands on a line of its own as
// `constexpr int NAME = VALUE;`, VALUE a number or a name defined above it.
//
// The keypad's buttons carry their command codes as identifiers: for most
// keys the virtual-key code of the keyboard key that presses them (sqrt is
// Q). The modes are stored in the status words as the identifiers of the
// radio buttons that choose them, and the dialog transactions name their
// choices by their radio buttons, so those identifiers are values as well
// (ID_ names); IDC_ names are controls that only the code addresses.
#pragma once

// ---------------------------------------------------------------------------
// The main window, its menu, icon and strings
// ---------------------------------------------------------------------------
constexpr int IDD_MAIN = 300;
constexpr int IDM_MAIN = 100;
constexpr int IDI_VEXILO = 100;
constexpr int IDS_FILTER = 98; // the file-open dialog's filter of program files

// The command buttons above the display area and the menu's items. Copy and
// paste are both a button and a menu item.
constexpr int CMD_COPY = 80;
constexpr int CMD_PASTE = 83;
constexpr int CMD_HELP = 72; // the help button: help contents
constexpr int CMD_OFF = 70;
constexpr int CMD_HELP_CONTENTS = 74;
constexpr int CMD_HELP_SEARCH = 91;
constexpr int CMD_HELP_ON_HELP = 87;
constexpr int CMD_ABOUT = 90;
// The items beyond the keypad: undo and redo of whole steps (Edit menu), the
// stack window and the tape (View menu). No key carries these codes.
constexpr int CMD_UNDO = 9001;
constexpr int CMD_REDO = 9002;
constexpr int CMD_VIEW_STACK = 9003;
constexpr int CMD_VIEW_TAPE = 9004;
// Codes that no control carries: the Shift key's (it does nothing), and the
// take-display command that the interpreter sends after it has written a
// number into the display buffer.
constexpr int CMD_SHIFT = 16;
constexpr int CMD_TAKE_DISPLAY = 8888;

// ---------------------------------------------------------------------------
// The keypad: each button's identifier is its command code
// ---------------------------------------------------------------------------
constexpr int IDC_KEY_SQRT = 81;
constexpr int IDC_KEY_EXP = 88; // e^x
constexpr int IDC_KEY_LN = 78;
constexpr int IDC_KEY_POWER = 89; // y^x
constexpr int IDC_KEY_INV = 86;
constexpr int IDC_KEY_SUM = 77;
constexpr int IDC_KEY_STO = 84;
constexpr int IDC_KEY_RCL = 76;
constexpr int IDC_KEY_REG = 82; // roll down
constexpr int IDC_KEY_SIN = 73;
constexpr int IDC_KEY_COS = 79;
constexpr int IDC_KEY_TAN = 65;
constexpr int IDC_KEY_ENTER = 13;
constexpr int IDC_KEY_XUY = 85; // exchange x and y
constexpr int IDC_KEY_SIGN = 71;
constexpr int IDC_KEY_E = 69;        // exponent entry
constexpr int IDC_KEY_BACKSPACE = 8; // "<<"
constexpr int IDC_KEY_XEQ = 216;
constexpr int IDC_KEY_GTO = 317;
constexpr int IDC_KEY_CTRL = 17;
constexpr int IDC_KEY_C = 4444; // clear x
constexpr int IDC_KEY_RS = 136; // r/s
constexpr int IDC_KEY_0 = 48;
constexpr int IDC_KEY_1 = 49;
constexpr int IDC_KEY_2 = 50;
constexpr int IDC_KEY_3 = 51;
constexpr int IDC_KEY_4 = 52;
constexpr int IDC_KEY_5 = 53;
constexpr int IDC_KEY_6 = 54;
constexpr int IDC_KEY_7 = 55;
constexpr int IDC_KEY_8 = 56;
constexpr int IDC_KEY_9 = 57;
constexpr int IDC_KEY_POINT = 110;
constexpr int IDC_KEY_ADD = 107;
constexpr int IDC_KEY_SUBTRACT = 109;
constexpr int IDC_KEY_MULTIPLY = 106;
constexpr int IDC_KEY_DIVIDE = 111;

// ---------------------------------------------------------------------------
// The display area
// ---------------------------------------------------------------------------
constexpr int IDC_DISPLAY_FRAME = 101;
constexpr int IDC_DISPLAY = 304; // the display line
constexpr int IDC_LASTKEY = 309; // the last-key line
constexpr int IDC_BASEIND = 307;
constexpr int IDC_ANGLEIND = 308;
constexpr int IDC_MODEIND = 310;
constexpr int IDC_FLAGSIND = 312;
constexpr int IDC_PROGNAME = 311;
constexpr int IDC_PROGSTATUS = 313;
constexpr int IDC_PROMPT = 315;

// ---------------------------------------------------------------------------
// The secondary labels above the keys, lit while the ctrl layer is on. The
// numbers between them belong to no control, so enabling the range from
// first to last enables exactly these.
// ---------------------------------------------------------------------------
constexpr int IDC_LABEL_SQUARE = 2000; // x² over sqrt
constexpr int IDC_LABEL_TEN_POWER = 2001;
constexpr int IDC_LABEL_LOG = 2002;
constexpr int IDC_LABEL_PERCENT = 2003;
constexpr int IDC_LABEL_PERCENT_CHANGE = 2004;
constexpr int IDC_LABEL_SUM_MINUS = 2005;
constexpr int IDC_LABEL_CMPLX = 2006;
constexpr int IDC_LABEL_PI = 2007;
constexpr int IDC_LABEL_HYP = 2008;
constexpr int IDC_LABEL_ASIN = 2009;
constexpr int IDC_LABEL_ACOS = 2010;
constexpr int IDC_LABEL_ATAN = 2011;
constexpr int IDC_LABEL_LASTX = 2012;
constexpr int IDC_LABEL_PARTS = 2013;
constexpr int IDC_LABEL_MODES = 2014;
constexpr int IDC_LABEL_DISP = 2015;
constexpr int IDC_LABEL_CLEAR = 2016;
constexpr int IDC_LABEL_CONVERT = 2018;
constexpr int IDC_LABEL_BASE = 2021;
constexpr int IDC_LABEL_FLAGS = 2025;
constexpr int IDC_LABEL_STAT = 2028;
constexpr int IDC_LABEL_PROB = 2029;
constexpr int IDC_LABEL_MEM = 2030;
constexpr int IDC_LABEL_OFF = 2031;
constexpr int IDC_LABEL_PRGM = 2034;
constexpr int IDC_LABEL_VIEW = 2035;
constexpr int IDC_SECONDARY_FIRST = IDC_LABEL_SQUARE;
constexpr int IDC_SECONDARY_LAST = IDC_LABEL_VIEW;

// ---------------------------------------------------------------------------
// The letter labels at the keys' lower right, lit while a register or label
// is awaited; "A" to "F" also in hexadecimal base, where those six keys
// enter the digits.
// ---------------------------------------------------------------------------
constexpr int IDC_LETTER_A = 3000;
constexpr int IDC_LETTER_B = 3001;
constexpr int IDC_LETTER_C = 3002;
constexpr int IDC_LETTER_D = 3003;
constexpr int IDC_LETTER_E = 3004;
constexpr int IDC_LETTER_F = 3005;
constexpr int IDC_LETTER_G = 3006;
constexpr int IDC_LETTER_H = 3007;
constexpr int IDC_LETTER_I = 3008;
constexpr int IDC_LETTER_J = 3009;
constexpr int IDC_LETTER_K = 3010;
constexpr int IDC_LETTER_L = 3011;
constexpr int IDC_LETTER_M = 3012;
constexpr int IDC_LETTER_N = 3013;
constexpr int IDC_LETTER_O = 3014;
constexpr int IDC_LETTER_P = 3015;
constexpr int IDC_LETTER_Q = 3016;
constexpr int IDC_LETTER_R = 3017;
constexpr int IDC_LETTER_S = 3018;
constexpr int IDC_LETTER_T = 3019;
constexpr int IDC_LETTER_U = 3020;
constexpr int IDC_LETTER_V = 3021;
constexpr int IDC_LETTER_W = 3022;
constexpr int IDC_LETTER_X = 3023;
constexpr int IDC_LETTER_Y = 3024;
constexpr int IDC_LETTER_Z = 3025;
constexpr int IDC_LETTER_INDEX = 3026;    // "i", beside the point
constexpr int IDC_LETTER_INDIRECT = 3027; // "(i)", beside r/s
constexpr int IDC_LETTER_FIRST = IDC_LETTER_A;
constexpr int IDC_LETTER_LAST = IDC_LETTER_INDIRECT;

// ---------------------------------------------------------------------------
// The dialogs of the ctrl layer and the menu
// ---------------------------------------------------------------------------
constexpr int IDD_ANGLE = 200;
constexpr int IDD_FLAGS = 400;
constexpr int IDD_STATISTICS = 500;
constexpr int IDD_PARTS = 600;
constexpr int IDD_CLEAR = 800;
constexpr int IDD_PROBABILITY = 1000;
constexpr int IDD_DISPLAY = 1200;
constexpr int IDD_BASE = 1400;
constexpr int IDD_CONVERT = 1800;
constexpr int IDD_MEMORY = 1900;
constexpr int IDD_VARIABLES = 2035;
constexpr int IDD_ABOUT = 2100;

// Group boxes, which nothing addresses: the one around a dialog's choices,
// the one around a list, and the further ones of the larger dialogs.
constexpr int IDC_CHOICES_GROUP = 501;
constexpr int IDC_LIST_GROUP = 505;
constexpr int IDC_STATISTICS_GROUP = 502;
constexpr int IDC_REGRESSION_GROUP = 521;
constexpr int IDC_DISPLAY_MODE_GROUP = 801;
constexpr int IDC_ANGLE_GROUP = 1801;
constexpr int IDC_TIME_GROUP = 1802;
constexpr int IDC_TEMPERATURE_GROUP = 1803;
constexpr int IDC_MASS_GROUP = 1806;
constexpr int IDC_LENGTH_GROUP = 1810;

// Display: the display modes and the list of digit counts.
constexpr int ID_ALL = 802;
constexpr int ID_FIXED = 1101;
constexpr int ID_SCIENTIFIC = 803;
constexpr int IDC_DIGITS = 1102;

// Angle: the angle modes.
constexpr int ID_DEGREES = 201;
constexpr int ID_RADIANS = 602;
constexpr int ID_GRADS = 603;

// Base: the bases.
constexpr int ID_DECIMAL = 207;
constexpr int ID_BINARY = 208;
constexpr int ID_OCTAL = 209;
constexpr int ID_HEX = 210;

// Clear: what OK clears.
constexpr int IDC_CLEAR_X = 701;
constexpr int IDC_CLEAR_VARIABLES = 703;
constexpr int IDC_CLEAR_SUMS = 704;

// Memory: the choices, which are the dialog's result.
constexpr int ID_MEMORY_PROGRAM = 1903;
constexpr int ID_MEMORY_VARIABLES = 1904;
constexpr int ID_MEMORY_SYSTEM = 1905;

// Variables: the list of the nonzero registers.
constexpr int IDC_VARIABLES_LIST = 2036;

// About: the product's lines, and the five lines about this machine.
constexpr int IDC_ABOUT_ICON = 2101;
constexpr int IDC_ABOUT_PRODUCT = 2102;
constexpr int IDC_ABOUT_VERSION = 2103;
constexpr int IDC_ABOUT_COPYRIGHT = 2104;
constexpr int IDC_ABOUT_RULE = 2105;
constexpr int IDC_ABOUT_MODE = 2106;
constexpr int IDC_ABOUT_MEMORY = 2110;
constexpr int IDC_ABOUT_RESOURCES = 2108;
constexpr int IDC_ABOUT_COPROCESSOR = 2111;
constexpr int IDC_ABOUT_PROCESSOR = 2112;

// Flags: the check boxes of the program flags 0 to 3.
constexpr int IDC_FLAG_0 = 419;
constexpr int IDC_FLAG_1 = 401;
constexpr int IDC_FLAG_2 = 408;
constexpr int IDC_FLAG_3 = 416;

// Statistics: statistic k has the radio button IDC_STAT_RADIO_FIRST + k and
// the value field IDC_STAT_FIELD_FIRST + k, in the order of the statistics.
constexpr int IDC_STAT_SAMPLES = 900;
constexpr int IDC_STAT_XSUM = 901;
constexpr int IDC_STAT_YSUM = 902;
constexpr int IDC_STAT_X2SUM = 903;
constexpr int IDC_STAT_Y2SUM = 904;
constexpr int IDC_STAT_XYSUM = 905;
constexpr int IDC_STAT_XMEAN = 906;
constexpr int IDC_STAT_YMEAN = 907;
constexpr int IDC_STAT_XWMEAN = 908;
constexpr int IDC_STAT_SX = 909;
constexpr int IDC_STAT_SY = 910;
constexpr int IDC_STAT_SLOPE = 911;
constexpr int IDC_STAT_INTERCEPT = 912;
constexpr int IDC_STAT_CORR = 913;
constexpr int IDC_STAT_SAMPLES_VALUE = 914;
constexpr int IDC_STAT_XSUM_VALUE = 915;
constexpr int IDC_STAT_YSUM_VALUE = 916;
constexpr int IDC_STAT_X2SUM_VALUE = 917;
constexpr int IDC_STAT_Y2SUM_VALUE = 918;
constexpr int IDC_STAT_XYSUM_VALUE = 919;
constexpr int IDC_STAT_XMEAN_VALUE = 920;
constexpr int IDC_STAT_YMEAN_VALUE = 921;
constexpr int IDC_STAT_XWMEAN_VALUE = 922;
constexpr int IDC_STAT_SX_VALUE = 923;
constexpr int IDC_STAT_SY_VALUE = 924;
constexpr int IDC_STAT_SLOPE_VALUE = 925;
constexpr int IDC_STAT_INTERCEPT_VALUE = 926;
constexpr int IDC_STAT_CORR_VALUE = 927;
constexpr int IDC_STAT_RADIO_FIRST = IDC_STAT_SAMPLES;
constexpr int IDC_STAT_FIELD_FIRST = IDC_STAT_SAMPLES_VALUE;

// Parts: the choices of the number-parts transaction.
constexpr int ID_INTEGER = 601;
constexpr int ID_FRACTIONAL = 605;
constexpr int ID_ROUND = 608;
constexpr int ID_ABSOLUTE = 609;

// Probability: the choices of the probability transaction.
constexpr int ID_COMBINATION = 1001;
constexpr int ID_PERMUTATION = 1002;
constexpr int ID_FACTORIAL = 1004;
constexpr int ID_SEED = 1005;
constexpr int ID_RANDOM = 1006;

// Convert: the choices of the conversion transaction.
constexpr int ID_RECT_TO_POLAR = 1103;
constexpr int ID_POLAR_TO_RECT = 1104;
constexpr int ID_C_TO_F = 1106;
constexpr int ID_F_TO_C = 1805;
constexpr int ID_HOURS_TO_HMS = 1501;
constexpr int ID_HMS_TO_HOURS = 1502;
constexpr int ID_DEG_TO_RAD = 1701;
constexpr int ID_RAD_TO_DEG = 1702;
constexpr int ID_DEG_TO_GRAD = 1703;
constexpr int ID_GRAD_TO_DEG = 1704;
constexpr int ID_RAD_TO_GRAD = 1705;
constexpr int ID_GRAD_TO_RAD = 1706;
constexpr int ID_LB_TO_KG = 1808;
constexpr int ID_KG_TO_LB = 1809;
constexpr int ID_CM_TO_IN = 1811;
constexpr int ID_IN_TO_CM = 1812;
constexpr int ID_M_TO_FT = 1813;
constexpr int ID_FT_TO_M = 1814;
constexpr int ID_KM_TO_MILE = 1815;
constexpr int ID_MILE_TO_KM = 1816;
constexpr int ID_M_TO_YD = 1817;
constexpr int ID_YD_TO_M = 1818;
constexpr int ID_G_TO_OZ = 1819;
constexpr int ID_OZ_TO_G = 1820;

// ---------------------------------------------------------------------------
// The windows beside the calculator (View menu): the stack window and the
// tape window, and the box that says a tape could not be saved
// ---------------------------------------------------------------------------
constexpr int IDD_STACK = 9100;
constexpr int IDC_STACK_T_LABEL = 9101;
constexpr int IDC_STACK_Z_LABEL = 9102;
constexpr int IDC_STACK_Y_LABEL = 9103;
constexpr int IDC_STACK_X_LABEL = 9104;
constexpr int IDC_STACK_LASTX_LABEL = 9105;
constexpr int IDC_STACK_T = 9111;
constexpr int IDC_STACK_Z = 9112;
constexpr int IDC_STACK_Y = 9113;
constexpr int IDC_STACK_X = 9114;
constexpr int IDC_STACK_LASTX = 9115;
constexpr int IDC_STACK_RULE = 9116;
constexpr int IDC_STACK_REGISTERS_LABEL = 9117;
constexpr int IDC_STACK_REGISTERS = 9118; // the registers that are not 0

constexpr int IDD_TAPE = 9200;
constexpr int IDC_TAPE_LINES = 9201;
constexpr int IDC_TAPE_COPY = 9202;
constexpr int IDC_TAPE_CLEAR = 9203;
constexpr int IDC_TAPE_SAVE = 9204;

constexpr int IDD_TAPE_FAILED = 9300;
constexpr int IDC_TAPE_FAILED_TEXT = 9301;
constexpr int IDC_TAPE_FAILED_PATH = 9302;
constexpr int IDC_TAPE_FAILED_REASON = 9303;

// ---------------------------------------------------------------------------
// The box that says, as a person closes the calculator, that its state
// could not be saved: close anyway (IDOK) or stay open (IDCANCEL)
// ---------------------------------------------------------------------------
constexpr int IDD_SAVE_FAILED = 9400;
constexpr int IDC_SAVE_FAILED_TEXT = 9401;
constexpr int IDC_SAVE_FAILED_PATH = 9402;
constexpr int IDC_SAVE_FAILED_REASON = 9403;
constexpr int IDC_SAVE_FAILED_LOST = 9404;
