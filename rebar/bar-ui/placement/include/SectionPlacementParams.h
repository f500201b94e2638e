// The record of placing a bar into a section: the cut-insertion command fills it, the dialog library's
// UmistVPrurezu reads and writes it. Both modules compile this one declaration, so its layout is their
// contract.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "win/types.h"

struct SectionPlacementParams {
    HWND mainWindow = nullptr;     // parent of the dialog and of the view settings sheet
    char16_t layerName[50] = {};   // out: the layer of the new bars, "0" when none is chosen
    int32_t marks[5] = {};         // in/out: the marks placed together; the first one leads
    int32_t markCount = 0;         // in/out: valid entries of marks (0..5)
    int32_t pointGroups = 2;       // out: bit 0 points on the bar offered, bit 1 points on the formwork
    int32_t mirrorFlags = 0;       // out: bit 0 mirror 1 (normal X), bit 1 mirror 2 (normal Y)
    int32_t itemInM = 0;           // out
    uint8_t planarOnly = 0;        // in: only planar bars are offered
    double angle = 0.0;            // out: rotation in the section, radians
    double insertPoint[3] = {};    // out: the reference point in the section geometry's coordinates
    uint8_t barsPlaced = 0;        // in: a placement succeeded; enables OK, locks the cut
    OdDbObjectId sectionId;        // in: the cut view, null for 3D
};
static_assert(sizeof(OdDbObjectId) == 8);
static_assert(offsetof(SectionPlacementParams, layerName) == 8);
static_assert(offsetof(SectionPlacementParams, marks) == 108);
static_assert(offsetof(SectionPlacementParams, markCount) == 128);
static_assert(offsetof(SectionPlacementParams, pointGroups) == 132);
static_assert(offsetof(SectionPlacementParams, mirrorFlags) == 136);
static_assert(offsetof(SectionPlacementParams, itemInM) == 140);
static_assert(offsetof(SectionPlacementParams, planarOnly) == 144);
static_assert(offsetof(SectionPlacementParams, angle) == 152);
static_assert(offsetof(SectionPlacementParams, insertPoint) == 160);
static_assert(offsetof(SectionPlacementParams, barsPlaced) == 184);
static_assert(offsetof(SectionPlacementParams, sectionId) == 192);
static_assert(sizeof(SectionPlacementParams) == 200);
