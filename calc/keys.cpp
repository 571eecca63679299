// The key table, in the order of the keypad's rows, and its lookups.
#include "calc/keys.h"

#include "calc/command.h"
#include "calc/complex.h"
#include "calc/ctrl_dialogs.h"
#include "calc/entry.h"
#include "calc/realops.h"
#include "calc/registers.h"
#include "dialogs/dialogs.h"

#include <array>

namespace {

// A digit key types its digit: its code is the digit's character.
template <int Code> void Digit(HWND hwnd) {
    // Run in the key table is a plain pointer to a routine that receives only the window, so the
    // digit travels as a template argument: each digit key gets an instance of its own, and
    // Digit<IDC_KEY_7> hands IDC_KEY_7 to DigitKey.
    DigitKey(hwnd, Code);
}

using A = AfterCtrl;
// Both pointers are null and RunKeyFunction tests each by itself, so a layer filled with this
// shows no text and runs nothing. It also fills the primary layer of keys that route themselves,
// such as gto and r/s: a row found for a code need not have a routine.
constexpr KeyFunction kNothing{nullptr, nullptr};

// Texts are Windows ANSI: "\xB2" is "²", "\xF7" is "÷".
// clang-format off
constexpr KeypadKey kKeys[] = {
    // code             letter primary                          ctrl layer                                    cmplx prefix                        hyp prefix              ctrl layer, hyp prefix
    {IDC_KEY_SQRT,      'A', {OpSqrt, "sqrt"},                  {OpSquare, "x\xB2"},          A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_EXP,       'B', {OpExp, "e^x"},                    {OpTenPower, "10^x"},         A::Ends,  {CxExp, "cmplx e^x"},               kNothing,               kNothing},
    {IDC_KEY_LN,        'C', {OpLn, "ln"},                      {OpLog, "log"},               A::Ends,  {CxLn, "cmplx ln"},                 kNothing,               kNothing},
    {IDC_KEY_POWER,     'D', {OpPower, "y^x"},                  {OpPercent, "%"},             A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_INV,       'E', {OpInverse, "inv"},                {OpPercentChange, "% chg"},   A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_SUM,       'F', {SumPlus, "sum"},                  {SumMinus, "sum-"},           A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_STO,       'G', {StartStore, nullptr},             {OpCmplxPrefix, "cmplx"},     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_RCL,       'H', {StartRecall, nullptr},            {OpPi, "Pi"},                 A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_REG,       'I', {OpRoll, "reg"},                   {OpHypPrefix, "hyp"},         A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_SIN,       'J', {OpSin, "sin"},                    {OpAsin, "asin"},             A::Ends,  {CxSin, "cmplx sin"},               {OpSinh, "sinh"},       {OpHypAsin, "hyp asin"}},
    {IDC_KEY_COS,       'K', {OpCos, "cos"},                    {OpAcos, "acos"},             A::Ends,  {CxCos, "cmplx cos"},               {OpCosh, "cosh"},       {OpHypAcos, "hyp acos"}},
    {IDC_KEY_TAN,       'L', {OpTan, "tan"},                    {OpAtan, "atan"},             A::Ends,  {CxTan, "cmplx tan"},               {OpTanh, "tanh"},       {OpHypAtan, "hyp atan"}},
    {IDC_KEY_ENTER,     'M', {OpEnter, "enter"},                {OpLastX, "last x"},          A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_XUY,       'N', {OpSwap, "xuy"},                   {PartsDialog, nullptr},       A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_SIGN,      'O', {SignKey, "sign"},                 {AngleDialog, "modes"},       A::Ends,  {CxSign, "cmplx sign"},             kNothing,               kNothing},
    {IDC_KEY_E,         'P', {ExponentKey, nullptr},            {DisplayDialog, "disp"},      A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_BACKSPACE, 0,   {BackspaceKey, "<<"},              {ClearDialog, nullptr},       A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_XEQ,       0,   kNothing,                          kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_7,         'Q', {Digit<IDC_KEY_7>, nullptr},       {ConvertDialog, nullptr},     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_8,         'R', {Digit<IDC_KEY_8>, nullptr},       kNothing,                     A::Stays, kNothing,                           kNothing,               kNothing},
    {IDC_KEY_9,         'S', {Digit<IDC_KEY_9>, nullptr},       kNothing,                     A::Stays, kNothing,                           kNothing,               kNothing},
    {IDC_KEY_DIVIDE,    0,   {OpDivide, "\xF7"},                {BaseDialog, "base"},         A::Ends,  {CxDivide, "cmplx \xF7"},           kNothing,               kNothing},
    {IDC_KEY_GTO,       0,   kNothing,                          kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_4,         'T', {Digit<IDC_KEY_4>, nullptr},       kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_5,         'U', {Digit<IDC_KEY_5>, nullptr},       kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_6,         'V', {Digit<IDC_KEY_6>, nullptr},       {FlagsDialog, "flags"},       A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_MULTIPLY,  0,   {OpMultiply, "X"},                 kNothing,                     A::Ends,  {CxMultiply, "cmplx X"},            kNothing,               kNothing},
    {IDC_KEY_CTRL,      0,   kNothing,                          kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_1,         'W', {Digit<IDC_KEY_1>, nullptr},       kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_2,         'X', {Digit<IDC_KEY_2>, nullptr},       {StatisticsDialog, "stat"},   A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_3,         'Y', {Digit<IDC_KEY_3>, nullptr},       {ProbabilityDialog, nullptr}, A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_SUBTRACT,  0,   {OpSubtract, "-"},                 {MemoryDialog, "mem"},        A::Own,   {CxSubtract, "cmplx -"},            kNothing,               kNothing},
    {IDC_KEY_C,         0,   {OpClearX, "clear x"},             {SwitchOff, nullptr},         A::Own,   kNothing,                           kNothing,               kNothing},
    {IDC_KEY_0,         'Z', {Digit<IDC_KEY_0>, nullptr},       kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_POINT,     'i', kNothing,                          kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_RS,        0,   kNothing,                          kNothing,                     A::Ends,  kNothing,                           kNothing,               kNothing},
    {IDC_KEY_ADD,       0,   {OpAdd, "+"},                      {StartView, nullptr},         A::Ends,  {CxAdd, "cmplx +"},                 kNothing,               kNothing},
};
// clang-format on

// The row of every code, by code: one look per key.
constexpr int kCodeLimit = [] {
    // Found at compile time from the table itself, so a new row with a higher code widens
    // kRowOfCode without another edit. Codes must not be negative, because they serve as array
    // indexes below.
    int most = 0;
    for (const KeypadKey& k : kKeys)
        most = k.Code > most ? k.Code : most;
    // This is a size, not an index: with a highest code of 200 the array needs 201 places, 0 to
    // 200, and FindKey refuses 201 and above.
    return most + 1;
}();

constexpr auto kRowOfCode = [] {
    std::array<signed char, kCodeLimit> rows{};
    // The array starts as zeros, but 0 is a real row, that of sqrt. Without the -1, a code that
    // falls in a gap between the keys' codes would be looked up as sqrt.
    for (signed char& r : rows)
        r = -1;
    // Codes must be unique: of two rows with the same code the later would overwrite the earlier
    // here, and FindKey could no longer reach the first. Rows may be reordered, since their
    // numbers are taken afresh at each build.
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i)
        rows[static_cast<std::size_t>(kKeys[i].Code)] = static_cast<signed char>(i);
    return rows;
}();

// Leads from a register letter back to its key's code, with A at place 0 and Z at 25: C stands on
// the ln row, so place 2 holds IDC_KEY_LN.
constexpr auto kCodeOfLetter = [] {
    std::array<int, 26> codes{};
    // Rows without a letter and the point are passed over. The point's small i would otherwise
    // give 'i' - 'A' = 40, beyond the 26 places.
    for (const KeypadKey& k : kKeys)
        if (k.Letter >= 'A' && k.Letter <= 'Z')
            codes[static_cast<std::size_t>(k.Letter - 'A')] = k.Code;
    return codes;
}();

// A signed char reaches 127, and -1 is taken for codes without a key. A longer table needs a wider
// element type in kRowOfCode and a matching cast where it is filled.
static_assert(std::size(kKeys) < 128, "rows are numbered in a signed char");
// A place still 0 means that no row carries the letter, so the build stops if an edit of the table
// drops one. The test also bars 0 as the code of a lettered key, which leaves LetterKeyCode free
// to return 0 for no key.
static_assert(
    [] {
        for (int code : kCodeOfLetter)
            if (code == 0)
                return false;
        return true;
    }(),
    "every register letter A to Z is on a key");

} // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and is not the
// caller's to free. Callers must test it for nullptr before reading the row, as IsHexDigitKey
// does.
const KeypadKey* FindKey(int code) {
    // The range is tested while the code is still signed: a negative code cast to std::size_t
    // would become a huge index.
    if (code < 0 || code >= kCodeLimit)
        return nullptr;
    int row = kRowOfCode[static_cast<std::size_t>(code)];
    return row < 0 ? nullptr : &kKeys[row];
}

// Only capitals count: the small i gives 0 like any other character, although the point's row
// carries it.
int LetterKeyCode(char letter) {
    return letter >= 'A' && letter <= 'Z' ? kCodeOfLetter[static_cast<std::size_t>(letter - 'A')]
                                          : 0;
}

// The text goes first, so that a routine that writes the last-key line itself has the last word. A
// null text leaves the line to the routine: StartStore, for one, puts up its own prompt. Choosing
// the layer and acting on CtrlEnd are left to the caller.
void RunKeyFunction(HWND hwnd, const KeyFunction& function) {
    if (function.LastKey)
        ShowLastKey(hwnd, function.LastKey);
    if (function.Run)
        function.Run(hwnd);
}
