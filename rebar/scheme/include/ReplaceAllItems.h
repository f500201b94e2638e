// Moving the placed bars of one mark onto another: the export the definition factories call by name, and
// the collection and relaying it is built from.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

// The bar references (rows too) of the definition in the model space of its own drawing, erased ones passed
// over; 24 when model space does not open.
int32_t CollectReferencesOfDefinition(const OdDbObjectId& definition, OdArray<OdDbObjectId>& references);
// Re-points each listed reference of the old definition at the new one, moved so that it sits where it sat,
// changed by `transform`; then both definitions are marked modified and the old one's schemes are told.
void RelayReferences(const OdArray<OdDbObjectId>& references, const OdGeMatrix3d& transform,
                     const OdDbObjectId& newDefinition, const OdDbObjectId& oldDefinition);

// Asks the replace-all dialog whether every placed bar of the old mark is to take the new one and does it on
// OK (1). The dialog's answer, or -1 when either definition does not open or has no mark, or the dialog
// library or its function is missing (after a message).
extern "C" PVREOBARSUMMARY_API int32_t replaceAllItems(const OdDbObjectId* newDefinition,
                                                      const OdDbObjectId* oldDefinition);
