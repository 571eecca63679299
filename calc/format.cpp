// ShowValue and ShowResult: x into the display line, or the message of the
// error that the operation left in ErrorState.
#include "calc/format.h"

#include "calc/format_text.h"
#include "calc/fpu.h"
#include "calc/messages.h"

#include <cerrno>
#include <cstring>

namespace {

void PutMessage(char* buffer, const char* message) {
    std::memset(buffer, 0, kDisplaySize);
    // The zero fill above keeps the text terminated even when it is cut here.
    std::strncpy(buffer, message, kDisplaySize - 1);
}

} // namespace

void ShowValue(HWND hwnd, char* buffer, const Real* value, Word* status) {
    if (ErrorPending()) {
        // The buffer already holds the message; clearing the record lets the next call format a
        // number again.
        ErrorState = ErrorStateRecord{};
    } else {
        std::memset(buffer, 0, kDisplaySize);
        FormatDisplayText(buffer, kDisplaySize, *value, status[S_BASE], status[S_DISPMODE],
                          status[S_DIGITS]);
    }
    // What formatting raised is nobody's error.
    ClearFloatingPointExceptions();
    SetDlgItemText(hwnd, IDC_DISPLAY, buffer);
}

void ShowResult(HWND hwnd, char* buffer, const Real* x, Word* status) {
    // Must come before the tests below, because it sets FpeKind from the raised flags.
    CollectFloatingPointExceptions();
    if (ErrorState.MathError == EDOM)
        PutMessage(buffer, MSG_DOMAIN_ERROR);
    else if (ErrorState.MathError == ERANGE)
        PutMessage(buffer, MSG_RANGE_ERROR);
    // Later messages overwrite earlier ones: a refused index wins over a floating-point message,
    // and that over a math error.
    if (const char* message = FpeMessage(ErrorState.FpeKind))
        PutMessage(buffer, message);
    if (ErrorState.InvalidIndex) {
        PutMessage(buffer, MSG_INVALID_INDEX);
        status[S_STO] = 0;
        status[S_RCL] = 0;
    }
    // ErrorState is still set after an error, so ShowValue keeps the message instead of formatting
    // x.
    ShowValue(hwnd, buffer, x, status);
    status[S_NEWNUM] = 1;
    status[S_NOLIFT] = 0;
}
