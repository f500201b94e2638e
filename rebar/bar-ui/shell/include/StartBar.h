// The bar definition loop: the sheet is shown until it closes; a pick code runs its pick in the drawing
// and shows the same sheet again; a closing code has the bar plug-in define the bar.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"

struct BarDialogParams;

// The sheet between its showings, as the loop drives it.
class BarSheetSession {
public:
    virtual ~BarSheetSession() = default;
    // One modal showing; its closing or pick code.
    virtual int32_t showModal() = 0;
    // The definition after a closing code; may ask for another showing (again) or turn the result into
    // 0; false when the bar plug-in's definition callback failed.
    virtual bool defineBar(BarSheetCall* call, int32_t code, int32_t& result, bool& again) = 0;
    // A pick code of the table; its result is not looked at.
    virtual void runPick(int32_t code) = 0;
};

// True for the pick codes that show the sheet again.
bool IsSheetPickCode(int32_t code);
// Runs the sheet to its end and answers StartBar's result; cancelDialog (may be null) restores the view
// after Cancel, a failure or an unknown code.
int32_t RunBarSheet(BarSheetSession& sheet, BarSheetCall* call, void (*cancelDialog)());

// The insertion point, the marks and their count that the definition callback wrote into the record go
// back into the call. The count comes from another module: it is held to 0..5, the marks the call has.
void CopyDefinitionBack(const BarDialogParams& record, BarSheetCall& call);
