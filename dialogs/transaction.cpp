// What the three transactions share: their registers and the dialog
// procedure; and the decimal reading of a text.
#include "dialogs/transaction.h"

#include "calc/entry.h"
#include "calc/format.h"

Real DecimalValue(const char* text) {
    // The value of the display line in decimal base is exactly this reading.
    Word decimal[kStatusWords] = {};
    decimal[S_BASE] = ID_DECIMAL;
    return DisplayValue(text, decimal);
}

BOOL TransactionDialog(HWND dlg, UINT msg, WPARAM wParam, UINT message,
                       bool (*isChoice)(WPARAM id)) {
    HWND main = GetParent(dlg);
    switch (msg) {
    case WM_INITDIALOG:
        SendMessage(main, message, 0, 1);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(wParam);
        if (id == static_cast<int>(kTransactionOK) || id == static_cast<int>(kTransactionCancel)) {
            SendMessage(main, message, wParam, 0);
            EndDialog(dlg, id);
            return TRUE;
        }
        if (!isChoice(wParam))
            return FALSE;
        if (SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED)
            SendMessage(main, message, wParam, 0);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
