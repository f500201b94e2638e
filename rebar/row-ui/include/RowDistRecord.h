// The record of the row distance editor, shared by pointer between the row-distance command of the bar
// plug-in and the dialog library; 96 bytes, little-endian. "Path" is the row-line set of distances (along
// the row's own line), "perp" the bar-to-bar set (between neighbouring bars, only when all are parallel).
#pragma once

#include <cstddef>
#include <cstdint>

struct RowDistRecord {
    void* mainWindow = nullptr;  // host main window: owner of messages, focus target on OK and Cancel
    void* viewWindow = nullptr;  // drawing view window
    double pathBefore = 0.0;     // leading distance of the row-line set
    double pathAfter = 0.0;      // trailing distance of the row-line set
    double perpBefore = 0.0;     // leading distance of the bar-to-bar set
    double perpAfter = 0.0;      // trailing distance of the bar-to-bar set
    double pathTotal = 0.0;      // length of the stretch in the row-line set
    double perpTotal = 0.0;      // length of the stretch in the bar-to-bar set
    int32_t barCount = 0;        // bars of the stretch (spacings + 1)
    int32_t skipFlag = 0;        // kept by the command
    double skipValue = 0.0;      // kept by the command
    uint32_t questions = 0;      // warnings already confirmed, kept between applications
    uint32_t pathOnly = 0;       // 1: only the row-line set exists
    double minDistance = 0.0;    // smallest spacing accepted
};

static_assert(sizeof(RowDistRecord) == 96);
static_assert(offsetof(RowDistRecord, mainWindow) == 0);
static_assert(offsetof(RowDistRecord, viewWindow) == 8);
static_assert(offsetof(RowDistRecord, pathBefore) == 16);
static_assert(offsetof(RowDistRecord, pathAfter) == 24);
static_assert(offsetof(RowDistRecord, perpBefore) == 32);
static_assert(offsetof(RowDistRecord, perpAfter) == 40);
static_assert(offsetof(RowDistRecord, pathTotal) == 48);
static_assert(offsetof(RowDistRecord, perpTotal) == 56);
static_assert(offsetof(RowDistRecord, barCount) == 64);
static_assert(offsetof(RowDistRecord, skipFlag) == 68);
static_assert(offsetof(RowDistRecord, skipValue) == 72);
static_assert(offsetof(RowDistRecord, questions) == 80);
static_assert(offsetof(RowDistRecord, pathOnly) == 84);
static_assert(offsetof(RowDistRecord, minDistance) == 88);

// The bar plug-in's callbacks of the editor, found by name. Set 1 is the row-line set, 0 the bar-to-bar set.
using GetDistArrayFn = int32_t (*)(void (*sink)(double), int32_t pathSet);
using ModifyRowDistFn = bool (*)(RowDistRecord* record, int32_t mode, int32_t pathSet);
using UndoRowDistFn = bool (*)(RowDistRecord* record, int32_t* skipFlag, double* skipValue, int32_t pathSet);
// The editor's export through which ModifyRowDist collects the edited spacings.
using SetDistArrayFn = uint32_t (*)(void (*sink)(double*));
