/*
 * Turns the end codes of the dialogs into the results of the exports. The loops show a dialog,
 * carry out the pick its code stands for and show it again, until a closing code or a failure ends
 * them. They reach the dialogs only through abstract interfaces, so the code tables here hold no
 * window code. The short functions at the end do the same translation for dialogs shown once.
 */
#include "ExportLoops.h"

// The record is confirmed only on code 1. An unknown code just shows the dialog again, unlike in
// RunDefinePlaceLoop and RunUmisteniLoop, where it ends with -1.
int32_t RunAnchorLoop(AnchorLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        switch (code) {
        case 1: dialog.confirm(); return 1;
        case 2: return 2;
        case -1: return -1;
        case 100:
        case 101:
        case 102:
        case 103: dialog.pick(code); break;
        default: break;
        }
    }
}

// Codes 10 to 15 differ only in the kind and the cover flag they pass on. Laying kind 12 sends 14
// and 15 to the alternative pick, with kinds 3 and 1 in place of 2 and 0.
int32_t RunDefinePlaceLoop(DefinePlaceLoopDialog& dialog, int32_t layingKind)
{
    for (;;) {
        switch (dialog.showModal()) {
        case 1: return 1;
        case 2: return 0;
        case 10: dialog.pickPlacement(3, 0); break;
        case 11: dialog.pickPlacement(3, 1); break;
        case 12: dialog.pickPlacement(1, 0); break;
        case 13: dialog.pickPlacement(1, 1); break;
        case 14:
            if (layingKind == 12) dialog.pickPlacementAlt(3, 1);
            else dialog.pickPlacement(2, 1);
            break;
        case 15:
            if (layingKind == 12) dialog.pickPlacementAlt(1, 1);
            else dialog.pickPlacement(0, 1);
            break;
        case 16:
            // This is the one pick here whose failure ends the loop.
            if (!dialog.checkPlacement()) return -1;
            break;
        // The results are not the codes: 17 gives 2, while code 2 itself, Cancel, gives 0.
        case 17: return 2;
        case 18: return 3;
        default: return -1;
        }
    }
}

int32_t RunInsertToPlaneLoop(PickLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        if (code == 1) return 1;
        if (code == 2) return 0;
        if (code == -1) return -1;
        // The results of these picks are ignored. Only 109 can end the loop, and only with -1.
        if ((code >= 11 && code <= 13) || (code >= 100 && code <= 108)) dialog.pick(code);
        else if (code == 109 && dialog.pick(code) == -1) return -1;
    }
}

int32_t RunInsertToBmLoop(PickLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        switch (code) {
        case 2: return 2;
        case 14: return 14;
        case -1: return -1;
        case 115:
        case 116:
        case 141: dialog.pick(code); break;
        case 137:
        case 138:
            // A -1 from 137 or 138 closes the exchange, while the three picks above go on whatever
            // they answer.
            if (dialog.pick(code) == -1) return -1;
            break;
        default: break;
        }
    }
}

int32_t RunUmisteniLoop(PickLoopDialog& dialog)
{
    for (;;) {
        const int32_t code = dialog.showModal();
        switch (code) {
        case 1: return 1;
        case 2: return 0;
        // Becomes 2, which cannot be mixed up with Cancel because that gives 0.
        case 14: return 2;
        case 102:
        case 103:
            if (dialog.pick(code) == -1) return -1;
            break;
        case 104:
        case 105: dialog.pick(code); break;
        default: return -1;
        }
    }
}

// Both ways of closing the dialog count as seen, so -1 is left for a dialog that did not run.
int32_t BarWarning1Result(int32_t code) { return code == 1 || code == 2 ? 1 : -1; }

int32_t BarWarning2Result(int32_t code) { return code == 1 || code == 2 ? code : -1; }

// Cancel becomes 17 here, whereas BarWarning2Result passes 2 through.
int32_t BarWarningDlgResult(int32_t code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 17;
    case 18: return 18;
    default: return -1;
    }
}

int32_t Warning2DResult(int32_t code) { return code == 1 || code == 2 || code == 17 ? code : -1; }

int32_t WarningCutResult(int32_t code)
{
    if (code == 1) return 29;
    if (code == 21) return 21;
    return -1;
}

int32_t LomyPrutuResult(int32_t code) { return code == 1 || code == 2 ? code : -1; }
