// The record of the modeless segment dialog, which keeps a pointer to it while the segment editor of the
// edit plug-in runs and both sides read and write it: 112 bytes, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct SegmentDialogParams {
    enum Kind : int32_t { kLength = 0, kAngle = 1, kAnchorage = 2, kShift = 3 };
    enum State : int32_t { kNone = 0, kRequest = 1, kFinished = 2, kClosed = 3 };
    enum Flags : uint32_t { kOkAllowed = 1, kShiftEditable = 2 };

    void* mainWindow = nullptr;  // parent of the dialog, gets the focus back
    void* viewWindow = nullptr;  // receives the line feed that wakes the waiting step
    int32_t editKind = kLength;
    int32_t anchorageVariant = 0;  // 0 straight extension, 1 along the formwork outline
    int32_t anchorageCodeHint = 4;
    int32_t dialogState = kNone;
    int32_t pickedEnd = 0;  // 1 start, 2 end, as the anchorage drag chose
    double segmentLength = 0.0;
    double anchorageLength = 0.0;
    double segmentAngle = 0.0;  // radians
    double secondAngle = 0.0;
    double cover = 0.0;
    double shiftDistance = 0.0;
    double auxValue = 0.0;
    double anchorageFactor = 0.0;
    uint32_t flags = 0;
};
static_assert(sizeof(SegmentDialogParams) == 112);
static_assert(offsetof(SegmentDialogParams, editKind) == 16);
static_assert(offsetof(SegmentDialogParams, anchorageCodeHint) == 24);
static_assert(offsetof(SegmentDialogParams, dialogState) == 28);
static_assert(offsetof(SegmentDialogParams, pickedEnd) == 32);
static_assert(offsetof(SegmentDialogParams, segmentLength) == 40);
static_assert(offsetof(SegmentDialogParams, segmentAngle) == 56);
static_assert(offsetof(SegmentDialogParams, shiftDistance) == 80);
static_assert(offsetof(SegmentDialogParams, anchorageFactor) == 96);
static_assert(offsetof(SegmentDialogParams, flags) == 104);
