// How the entry points turn their dialogs' end codes into results, and the copies between the
// running-metre record and the laying record. Each loop is written against a small interface over its
// dialog, so the code tables are tested without windows.
#pragma once

#include <cstdint>

#include "ExportLoops.h"

struct CKladeniBmData;
struct CKladeniData;

// A dialog shown again after each request it ends with; `confirm` writes its out-values for a code that
// is returned with them.
class InsertLoopDialog : public PickLoopDialog {
public:
    virtual void confirm(int32_t code) = 0;
};

// 1 and 24 confirmed, 2 and 17 as 17, the pick 110 shows it again; anything else -1.
int32_t RunModifyRowLoop(InsertLoopDialog& dialog);
// The row sheets: 1 confirmed, 2 and the sheet's own re-pick code returned as they are, the picks 113 and
// 118 to 121 (and 112 and 114 for the arc, whose code is 16) show it again unless they fail; anything
// else -1.
int32_t RunRowSheetLoop(InsertLoopDialog& dialog, int32_t ownCode);
// The running-metre, radial and tangential bar dialogs: 1 and 2 returned as they are; a request the
// dialog's `pick` performs (1) shows it again; a failed or unknown one (-1) and every other code -1.
int32_t RunPlacingLoop(PickLoopDialog& dialog);
// The laying sheet: 1, 2 and 14 returned, the layer dialog (107), the view settings (117) and the picks
// 111 to 114 and 118 to 121 show it again unless they fail; anything else -1.
int32_t RunLayingSheetLoop(InsertLoopDialog& dialog);
// The three-action dialog run once: 1, 17 for 2, 25 to 27, else -1.
int32_t ZmenaVKladeniResult(int32_t code);

// The fields both records carry; everything else keeps the laying record's own values.
void copyRunningMetreToLaying(const CKladeniBmData& source, CKladeniData& target);
// The same pairs back; of the laying record's two ends the first one counts.
void copyLayingToRunningMetre(const CKladeniData& source, CKladeniBmData& target);
