// Running-metre marks: a bar shape filed as a yard definition under the base definition of its mark.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "PvReoBarApi.h"
#include "YlRcBarDefinition.h"

// Results: 1 filed (mark and both ids returned), -1 failed (nothing stored), -2 the requested mark belongs
// to a base definition of another diameter or steel grade (nothing stored).
namespace YardRequest {
enum : int32_t { kFailed = -1, kOtherBar = -2, kFiled = 1 };
}

// Builds a temporary plain, binder (kind 1) or spatial (kind 2) definition from the geometry and files it
// with AppendYardDefinition (count 0); the temporary definition never enters the drawing.
PVREOBAR_API int32_t CreateYardBarDefinition(int32_t* mark, OdDbObjectId* yardId, OdDbObjectId* baseId,
                                             bool createBase, YlRcBarVertexArray* vertices,
                                             OdGeVector3d* coverVectorStart, OdGeVector3d* coverVectorEnd,
                                             YlRcBarAnchor* anchorStart, YlRcBarAnchor* anchorEnd,
                                             double coverStart, double coverEnd, double diameter,
                                             const OdChar* steel, double roundTotal, double roundLine,
                                             double roundArc, int32_t typeShape, int32_t closeStatus, bool barToAxe,
                                             double under20, double over20, int32_t kind, double baseKoef,
                                             int32_t* roundType, int32_t* roundAnchorType);
// Files a copy of the source as a yard definition under the base definition of the running-metre mark
// (made, chosen by the user among compatible marks, or joined) and records it there with the count.
PVREOBAR_API int32_t AppendYardDefinition(const YlRcBarDefinitionPtr& source, int32_t* mark, OdDbObjectId* yardId,
                                          OdDbObjectId* baseId, bool createBase, double baseKoef, int32_t count);
// After a yard bar's reference was edited into a new temporary definition: files the new shape under
// the old yard definition's base (same diameter, steel name beginning alike), points the reference at the
// new yard definition (PointBarAtYard) and erases the temporary one; a bar whose new shape cannot be filed
// keeps the temporary one. Only a definition the edit made (madeByEdit) is erased: an edit that matched a
// mark already in the drawing leaves that mark and its bars.
class YlRcBarReference;
PVREOBAR_API void RefileYardDefinition(OdDbObjectId newId, OdDbObjectId oldId, YlRcBarReference* reference,
                                       bool madeByEdit = true);
// Every refiling of a placed bar (or row) under another definition points it here: a yard definition it
// leaves counts it no more, and goes, as with its last bar's erase, when no other bar names it. The bar is
// open for write; leaving a plain definition takes nothing.
PVREOBAR_API void PointBarAtYard(YlRcBarReference* bar, OdDbObjectId yardId, OdDbObjectId leftId);
// The end of every edit of a placed bar's definition: a bar of a yard definition whose edit made a plain
// definition gets its new shape filed under its base (RefileYardDefinition); any other bar is left alone.
PVREOBAR_API void ApplyDefinitionBaseMatrix(OdDbObjectId newId, OdDbObjectId oldId, YlRcBarReference* reference,
                                           bool madeByEdit = true);
