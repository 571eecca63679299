// The names that vexilo-drive's scripts may write for numbers, and that
// the expectations of its script suite (tests/drive) may write for indices
// and values of the reports.
//
// The identifiers (resources/ids.h) name controls for `click`, `control` and
// `select`, menu items for `menu`, and command codes and modes in the
// parameters of `send`. A key is named as the program language names it
// where it has a program name (sqrt, e^x, x, /), otherwise by its button
// ("sto", "<<", "r/s", "C"); a digit key as "key0" to "key9", since a number
// is always read as a number. Radio buttons are named by the program names
// of what they choose (hex, fix, rad, ip, cn,r, polarrect). The controls of
// the display area are named as the fields of `print` that show them.
#pragma once

#include "calc/state.h"
#include "tools/script/script_reader.h"

namespace drivenames {

// clang-format off
inline constexpr ScriptName kIdentifiers[] = {
    // The keypad.
    {"sqrt", IDC_KEY_SQRT}, {"e^x", IDC_KEY_EXP}, {"ln", IDC_KEY_LN}, {"y^x", IDC_KEY_POWER},
    {"inv", IDC_KEY_INV}, {"sum", IDC_KEY_SUM}, {"sto", IDC_KEY_STO}, {"rcl", IDC_KEY_RCL},
    {"reg", IDC_KEY_REG}, {"sin", IDC_KEY_SIN}, {"cos", IDC_KEY_COS}, {"tan", IDC_KEY_TAN},
    {"enter", IDC_KEY_ENTER}, {"xuy", IDC_KEY_XUY}, {"sign", IDC_KEY_SIGN}, {"E", IDC_KEY_E},
    {"<<", IDC_KEY_BACKSPACE}, {"xeq", IDC_KEY_XEQ}, {"gto", IDC_KEY_GTO}, {"ctrl", IDC_KEY_CTRL},
    {"C", IDC_KEY_C}, {"r/s", IDC_KEY_RS}, {"point", IDC_KEY_POINT},
    {"+", IDC_KEY_ADD}, {"-", IDC_KEY_SUBTRACT}, {"x", IDC_KEY_MULTIPLY}, {"/", IDC_KEY_DIVIDE},
    {"key0", IDC_KEY_0}, {"key1", IDC_KEY_1}, {"key2", IDC_KEY_2}, {"key3", IDC_KEY_3},
    {"key4", IDC_KEY_4}, {"key5", IDC_KEY_5}, {"key6", IDC_KEY_6}, {"key7", IDC_KEY_7},
    {"key8", IDC_KEY_8}, {"key9", IDC_KEY_9},
    // The command buttons, the menu's items, and the codes no control carries.
    {"copy", CMD_COPY}, {"paste", CMD_PASTE}, {"help", CMD_HELP}, {"off", CMD_OFF},
    {"contents", CMD_HELP_CONTENTS}, {"search", CMD_HELP_SEARCH},
    {"help-on-help", CMD_HELP_ON_HELP}, {"about", CMD_ABOUT}, {"undo", CMD_UNDO},
    {"redo", CMD_REDO},
    {"shift", CMD_SHIFT}, {"take-display", CMD_TAKE_DISPLAY},
    // The View menu's items and its windows' controls.
    {"view-stack", CMD_VIEW_STACK}, {"view-tape", CMD_VIEW_TAPE},
    {"stack-t", IDC_STACK_T}, {"stack-z", IDC_STACK_Z}, {"stack-y", IDC_STACK_Y},
    {"stack-x", IDC_STACK_X}, {"stack-lastx", IDC_STACK_LASTX},
    {"stack-registers", IDC_STACK_REGISTERS},
    {"tape-lines", IDC_TAPE_LINES}, {"tape-copy", IDC_TAPE_COPY},
    {"tape-clear", IDC_TAPE_CLEAR}, {"tape-save", IDC_TAPE_SAVE},
    {"tape-failed-path", IDC_TAPE_FAILED_PATH}, {"tape-failed-reason", IDC_TAPE_FAILED_REASON},
    // The box that says the state could not be saved as the calculator closes.
    {"save-failed-path", IDC_SAVE_FAILED_PATH}, {"save-failed-reason", IDC_SAVE_FAILED_REASON},
    // The display area, by the fields of `print`.
    {"display-frame", IDC_DISPLAY_FRAME}, {"display", IDC_DISPLAY}, {"lastkey", IDC_LASTKEY},
    {"base", IDC_BASEIND}, {"angle", IDC_ANGLEIND}, {"mode", IDC_MODEIND},
    {"flags", IDC_FLAGSIND}, {"name", IDC_PROGNAME}, {"pstatus", IDC_PROGSTATUS},
    {"prompt", IDC_PROMPT},
    // The secondary labels, by the program names of their functions.
    {"label-x^2", IDC_LABEL_SQUARE}, {"label-10^x", IDC_LABEL_TEN_POWER},
    {"label-log", IDC_LABEL_LOG}, {"label-%", IDC_LABEL_PERCENT},
    {"label-%chg", IDC_LABEL_PERCENT_CHANGE}, {"label-sum-", IDC_LABEL_SUM_MINUS},
    {"label-cmplx", IDC_LABEL_CMPLX}, {"label-Pi", IDC_LABEL_PI}, {"label-hyp", IDC_LABEL_HYP},
    {"label-asin", IDC_LABEL_ASIN}, {"label-acos", IDC_LABEL_ACOS},
    {"label-atan", IDC_LABEL_ATAN}, {"label-lastx", IDC_LABEL_LASTX},
    {"label-parts", IDC_LABEL_PARTS}, {"label-modes", IDC_LABEL_MODES},
    {"label-disp", IDC_LABEL_DISP}, {"label-clear", IDC_LABEL_CLEAR},
    {"label-convert", IDC_LABEL_CONVERT}, {"label-base", IDC_LABEL_BASE},
    {"label-flags", IDC_LABEL_FLAGS}, {"label-stat", IDC_LABEL_STAT},
    {"label-prob", IDC_LABEL_PROB}, {"label-mem", IDC_LABEL_MEM}, {"label-off", IDC_LABEL_OFF},
    {"label-prgm", IDC_LABEL_PRGM}, {"label-view", IDC_LABEL_VIEW},
    // The letter labels.
    {"letter-A", IDC_LETTER_A}, {"letter-B", IDC_LETTER_B}, {"letter-C", IDC_LETTER_C},
    {"letter-D", IDC_LETTER_D}, {"letter-E", IDC_LETTER_E}, {"letter-F", IDC_LETTER_F},
    {"letter-G", IDC_LETTER_G}, {"letter-H", IDC_LETTER_H}, {"letter-I", IDC_LETTER_I},
    {"letter-J", IDC_LETTER_J}, {"letter-K", IDC_LETTER_K}, {"letter-L", IDC_LETTER_L},
    {"letter-M", IDC_LETTER_M}, {"letter-N", IDC_LETTER_N}, {"letter-O", IDC_LETTER_O},
    {"letter-P", IDC_LETTER_P}, {"letter-Q", IDC_LETTER_Q}, {"letter-R", IDC_LETTER_R},
    {"letter-S", IDC_LETTER_S}, {"letter-T", IDC_LETTER_T}, {"letter-U", IDC_LETTER_U},
    {"letter-V", IDC_LETTER_V}, {"letter-W", IDC_LETTER_W}, {"letter-X", IDC_LETTER_X},
    {"letter-Y", IDC_LETTER_Y}, {"letter-Z", IDC_LETTER_Z}, {"letter-i", IDC_LETTER_INDEX},
    {"letter-(i)", IDC_LETTER_INDIRECT},
    // The dialogs' buttons.
    {"ok", IDOK}, {"cancel", IDCANCEL},
    // Display, Angle, Base.
    {"all", ID_ALL}, {"fix", ID_FIXED}, {"sci", ID_SCIENTIFIC}, {"digits", IDC_DIGITS},
    {"deg", ID_DEGREES}, {"rad", ID_RADIANS}, {"grad", ID_GRADS},
    {"dec", ID_DECIMAL}, {"bin", ID_BINARY}, {"oct", ID_OCTAL}, {"hex", ID_HEX},
    // Clear, Memory, Variables, About, Flags.
    {"clear-x", IDC_CLEAR_X}, {"clear-variables", IDC_CLEAR_VARIABLES},
    {"clear-summation", IDC_CLEAR_SUMS},
    {"system", ID_MEMORY_SYSTEM}, {"variables", ID_MEMORY_VARIABLES},
    {"program", ID_MEMORY_PROGRAM}, {"variables-list", IDC_VARIABLES_LIST},
    {"about-icon", IDC_ABOUT_ICON}, {"about-product", IDC_ABOUT_PRODUCT},
    {"about-version", IDC_ABOUT_VERSION}, {"about-copyright", IDC_ABOUT_COPYRIGHT},
    {"about-rule", IDC_ABOUT_RULE}, {"about-mode", IDC_ABOUT_MODE},
    {"about-memory", IDC_ABOUT_MEMORY}, {"about-resources", IDC_ABOUT_RESOURCES},
    {"about-coprocessor", IDC_ABOUT_COPROCESSOR}, {"about-processor", IDC_ABOUT_PROCESSOR},
    {"flag0", IDC_FLAG_0}, {"flag1", IDC_FLAG_1}, {"flag2", IDC_FLAG_2}, {"flag3", IDC_FLAG_3},
    // Statistics: the radio buttons and their value fields.
    {"samples", IDC_STAT_SAMPLES}, {"xsum", IDC_STAT_XSUM}, {"ysum", IDC_STAT_YSUM},
    {"x^2sum", IDC_STAT_X2SUM}, {"y^2sum", IDC_STAT_Y2SUM}, {"xysum", IDC_STAT_XYSUM},
    {"xmean", IDC_STAT_XMEAN}, {"ymean", IDC_STAT_YMEAN}, {"xwmean", IDC_STAT_XWMEAN},
    {"sx", IDC_STAT_SX}, {"sy", IDC_STAT_SY}, {"slope", IDC_STAT_SLOPE},
    {"inter", IDC_STAT_INTERCEPT}, {"corr", IDC_STAT_CORR},
    {"samples-value", IDC_STAT_SAMPLES_VALUE}, {"xsum-value", IDC_STAT_XSUM_VALUE},
    {"ysum-value", IDC_STAT_YSUM_VALUE}, {"x^2sum-value", IDC_STAT_X2SUM_VALUE},
    {"y^2sum-value", IDC_STAT_Y2SUM_VALUE}, {"xysum-value", IDC_STAT_XYSUM_VALUE},
    {"xmean-value", IDC_STAT_XMEAN_VALUE}, {"ymean-value", IDC_STAT_YMEAN_VALUE},
    {"xwmean-value", IDC_STAT_XWMEAN_VALUE}, {"sx-value", IDC_STAT_SX_VALUE},
    {"sy-value", IDC_STAT_SY_VALUE}, {"slope-value", IDC_STAT_SLOPE_VALUE},
    {"inter-value", IDC_STAT_INTERCEPT_VALUE}, {"corr-value", IDC_STAT_CORR_VALUE},
    // Parts, Probability.
    {"ip", ID_INTEGER}, {"fp", ID_FRACTIONAL}, {"rnd", ID_ROUND}, {"abs", ID_ABSOLUTE},
    {"cn,r", ID_COMBINATION}, {"pn,r", ID_PERMUTATION}, {"x!", ID_FACTORIAL},
    {"random", ID_RANDOM}, {"seed", ID_SEED},
    // Convert.
    {"rectpolar", ID_RECT_TO_POLAR}, {"polarrect", ID_POLAR_TO_RECT},
    {"degctodegf", ID_C_TO_F}, {"degftodegc", ID_F_TO_C},
    {"dectohms", ID_HOURS_TO_HMS}, {"hmstodec", ID_HMS_TO_HOURS},
    {"degtorad", ID_DEG_TO_RAD}, {"radtodeg", ID_RAD_TO_DEG},
    {"degtograd", ID_DEG_TO_GRAD}, {"gradtodeg", ID_GRAD_TO_DEG},
    {"radtograd", ID_RAD_TO_GRAD}, {"gradtorad", ID_GRAD_TO_RAD},
    {"lbtokilo", ID_LB_TO_KG}, {"kilotolb", ID_KG_TO_LB},
    {"gmtooz", ID_G_TO_OZ}, {"oztogm", ID_OZ_TO_G},
    {"centtoin", ID_CM_TO_IN}, {"intocent", ID_IN_TO_CM},
    {"metertoft", ID_M_TO_FT}, {"fttometer", ID_FT_TO_M},
    {"kmtomile", ID_KM_TO_MILE}, {"miletokm", ID_MILE_TO_KM},
    {"metertoyd", ID_M_TO_YD}, {"ydtometer", ID_YD_TO_M},
};

// The status words of `print`'s "status", by their names in the state
// record (S_CTRL is "ctrl"); the spare words 21 to 26 have none.
inline constexpr ScriptName kStatusWords[] = {
    {"scratch", S_SCRATCH}, {"entrypos", S_ENTRYPOS}, {"nolift", S_NOLIFT},
    {"newnum", S_NEWNUM}, {"exponent", S_EXPONENT}, {"angle", S_ANGLE}, {"sto", S_STO},
    {"rcl", S_RCL}, {"hyp", S_HYP}, {"cmplx", S_CMPLX}, {"ctrl", S_CTRL}, {"base", S_BASE},
    {"dispmode", S_DISPMODE}, {"digits", S_DIGITS}, {"regop", S_REGOP}, {"label", S_LABEL},
    {"label2", S_LABEL2}, {"running", S_RUNNING}, {"restart", S_RESTART}, {"view", S_VIEW},
    {"input", S_INPUT}, {"menuskip", S_MENUSKIP},
};

// The registers of "vars": A to Z (0 to 25), the index register i, and the
// slot saved as "(i)", as the Variables dialog names them.
inline constexpr ScriptName kRegisters[] = {
    {"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 6}, {"H", 7}, {"I", 8},
    {"J", 9}, {"K", 10}, {"L", 11}, {"M", 12}, {"N", 13}, {"O", 14}, {"P", 15}, {"Q", 16},
    {"R", 17}, {"S", 18}, {"T", 19}, {"U", 20}, {"V", 21}, {"W", 22}, {"X", 23}, {"Y", 24},
    {"Z", 25}, {"i", 26}, {"(i)", 27},
};

// The sums of "stat", by the program names of the statistics they are.
inline constexpr ScriptName kSums[] = {
    {"samples", 0}, {"xsum", 1}, {"ysum", 2}, {"x^2sum", 3}, {"y^2sum", 4}, {"xysum", 5},
};
// clang-format on

} // namespace drivenames
