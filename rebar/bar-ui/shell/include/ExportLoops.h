// How the exports that run a dialog in a pick loop turn its end codes into their results. Each loop is
// written against a small interface over its dialog, so the code tables are tested without windows.
#pragma once

#include <cstdint>

// A dialog shown again after each pick; `pick` answers -1 when the pick failed.
class PickLoopDialog {
public:
    virtual ~PickLoopDialog() = default;
    virtual int32_t showModal() = 0;
    virtual int32_t pick(int32_t code) = 0;
};

// The end treatment dialog: 1 stores its kind and fills the record.
class AnchorLoopDialog : public PickLoopDialog {
public:
    virtual void confirm() = 0;
};

// The placement definition dialog's picks by their two small integers, and its check.
class DefinePlaceLoopDialog {
public:
    virtual ~DefinePlaceLoopDialog() = default;
    virtual int32_t showModal() = 0;
    virtual void pickPlacement(int32_t first, int32_t second) = 0;
    virtual void pickPlacementAlt(int32_t first, int32_t second) = 0;
    virtual bool checkPlacement() = 0;
};

// 1 confirmed (after `confirm`), 2 cancelled, -1; picks 100 to 103; other codes show it again.
int32_t RunAnchorLoop(AnchorLoopDialog& dialog);
// 1, 0 cancelled, 2 for 17, 3 for 18, -1; picks 10 to 15 (laying kind 12 takes the other pick for 14 and
// 15), the check of 16.
int32_t RunDefinePlaceLoop(DefinePlaceLoopDialog& dialog, int32_t layingKind);
// 1, 0 cancelled, -1; picks 11 to 13 and 100 to 108, the callback of 109; other codes show it again.
int32_t RunInsertToPlaneLoop(PickLoopDialog& dialog);
// 2, 14, -1; picks 115, 116, 141, the steps 137 and 138; other codes (1 too) show it again.
int32_t RunInsertToBmLoop(PickLoopDialog& dialog);
// 1, 0 cancelled, 2 for 14; picks 102 to 105; any other code -1.
int32_t RunUmisteniLoop(PickLoopDialog& dialog);

// The results of the exports that run their dialog once.
int32_t BarWarning1Result(int32_t code);
int32_t BarWarning2Result(int32_t code);
int32_t BarWarningDlgResult(int32_t code);
int32_t Warning2DResult(int32_t code);
int32_t WarningCutResult(int32_t code);
int32_t LomyPrutuResult(int32_t code);

// What an export answers when its work throws: no exception leaves a C entry point.
template <class Work>
int32_t GuardedExport(int32_t failure, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return failure;
    }
}
