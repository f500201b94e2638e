/*
 * Drives modal dialogs that close whenever the user has to pick something outside them. Each loop
 * shows the dialog, looks at its end code, and either returns a final code or runs the pick and
 * shows the dialog again; a pick that returns -1 ends the loop with -1. The last two functions
 * carry values between two record types so that one kind of laying can continue with the data of
 * the other.
 */
#include "InsertLoops.h"

#include "CKladeniBmData.h"
#include "CKladeniData.h"

// Codes 1 and 24 are confirmed before they are returned, and both 2 and 17 come back as 17. Only
// 110 leads to a pick and another round.
int32_t RunModifyRowLoop(InsertLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        switch (code) {
        case 1:
        case 24:
            dialog.confirm(code);
            return code;
        case 2:
        case 17:
            return 17;
        case 110:
            if (dialog.pick(code) == -1) return -1;
            break;
        default:
            return -1;
        }
    }
}

// The sheet's own code is returned like 2, without confirm. Codes 112 and 114 lead to a pick only
// when ownCode is 16; with another ownCode, 112 ends the loop with -1.
int32_t RunRowSheetLoop(InsertLoopDialog& dialog, int32_t ownCode)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        if (code == 1) {
            dialog.confirm(code);
            return 1;
        }
        if (code == 2 || code == ownCode) return code;
        const bool arcSpacing = ownCode == 16 && (code == 112 || code == 114);
        if (code == 113 || arcSpacing || (code >= 118 && code <= 121)) {
            if (dialog.pick(code) == -1) return -1;
            continue;
        }
        return -1;
    }
}

int32_t RunPlacingLoop(PickLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        if (code == 1 || code == 2) return code;
        // The test order matters: codes below 100 return -1 without reaching pick, while those
        // from 100 up are left for pick to judge.
        if (code < 100 || dialog.pick(code) == -1) return -1;
    }
}

int32_t RunLayingSheetLoop(InsertLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        if (code == 1 || code == 2 || code == 14) return code;
        // Codes outside this list never reach pick: 118 is picked and the sheet reopens, whereas
        // 115 returns -1.
        const bool handled = code == 107 || code == 117 || (code >= 111 && code <= 114) || (code >= 118 && code <= 121);
        if (!handled || dialog.pick(code) == -1) return -1;
    }
}

int32_t ZmenaVKladeniResult(int32_t code)
{
    if (code == 1 || code == 25 || code == 26 || code == 27) return code;
    // Reports 2 as 17, the same result that RunModifyRowLoop gives for it.
    if (code == 2) return 17;
    return -1;
}

void copyRunningMetreToLaying(const CKladeniBmData& source, CKladeniData& target)
{
    target.mainWindow = source.mainWindow;
    target.style = source.layingMode;
    target.modify = source.distributionRule;
    target.spacingConfirmed = source.spacingConfirmed;
    target.barPicked = source.cut2dGiven;
    target.cenDistance = source.spacing;
    // The source has one value where the target has one for each end, so it is copied to both;
    // cover and end spacing are treated alike.
    target.firstDistance = target.lastDistance = source.edgeDistance;
    target.firstCover = target.lastCover = source.extraLength;
    target.countBars = source.countBars;
    target.countBarsM = source.barsPerMetre;
    target.length = source.laidWidth;
    target.firstSpacing = target.lastSpacing = source.endSpacing;
    target.diameter = source.diameter;
    target.scale = source.viewScale;
}

void copyLayingToRunningMetre(const CKladeniData& source, CKladeniBmData& target)
{
    target.mainWindow = source.mainWindow;
    target.layingMode = source.style;
    target.distributionRule = source.modify;
    target.spacingConfirmed = source.spacingConfirmed;
    target.cut2dGiven = source.barPicked;
    target.spacing = source.cenDistance;
    // Only the first end is taken over. Distances of 0.05 first and 0.08 last come back from a
    // round trip as 0.05 at both ends.
    target.edgeDistance = source.firstDistance;
    target.extraLength = source.firstCover;
    target.countBars = source.countBars;
    target.barsPerMetre = source.countBarsM;
    target.laidWidth = source.length;
    target.endSpacing = source.firstSpacing;
    target.diameter = source.diameter;
    target.viewScale = source.scale;
}
