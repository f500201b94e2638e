/*
 * Shows the bar sheet repeatedly and turns its closing code into the caller's result. A pick code
 * runs its pick and reopens the sheet, while a defining code goes to defineBar, which can ask for
 * another showing. CopyDefinitionBack carries a record's insertion point and marks into the call.
 */
#include "StartBar.h"

#include <algorithm>

#include "BarDialogParams.h"

bool IsSheetPickCode(int32_t code)
{
    return (code >= 100 && code <= 108) || (code >= 200 && code <= 205) || (code >= 300 && code <= 303) ||
           (code >= 400 && code <= 403) || (code >= 500 && code <= 504);
}

namespace {

// The result of a closing code that makes a definition; 0 for the others.
int32_t definitionResult(int32_t code)
{
    switch (code) {
    case 1: return 1;
    case 13: return 2;
    case 19: return 3;
    case 14: return 4;
    case 20: return 5;
    default: return 0;
    }
}

}  // namespace

int32_t RunBarSheet(BarSheetSession& sheet, BarSheetCall* call, void (*cancelDialog)())
{
    auto cancel = [&] {
        if (cancelDialog) cancelDialog();
    };
    for (;;) {
        int32_t code;
        try {
            code = sheet.showModal();
        } catch (...) {
            // An exception takes the same path as an unknown code: definitionResult gives 0, so
            // the dialog is cancelled and -1 returned.
            code = -1;
        }
        if (IsSheetPickCode(code)) {
            sheet.runPick(code);
            continue;
        }
        if (code == 17) return 6;
        if (code == 2) {
            cancel();
            return 0;
        }
        int32_t result = definitionResult(code);
        if (result == 0) {  // -1 or a code outside the table
            cancel();
            return -1;
        }
        bool again = false;
        // A failed definition returns -1 without calling cancelDialog.
        if (!sheet.defineBar(call, code, result, again)) return -1;
        if (!again) return result;
    }
}

void CopyDefinitionBack(const BarDialogParams& record, BarSheetCall& call)
{
    std::copy(record.insertPoint, record.insertPoint + 3, call.insertPoint);
    // The clamp keeps the copy within five marks: a markSlot of 7 copies 5, and -1 copies none.
    const int32_t count = std::clamp(record.markSlot, 0, 5);
    std::copy(record.marks, record.marks + count, call.marks);
    call.markCount = count;
}
