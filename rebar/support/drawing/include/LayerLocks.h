// Unlocking the layers a command needs and locking exactly those again afterwards. They work on the
// layer table of the working database directly. And the making of a new layer record.
#pragma once

#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "OdResult.h"

class OdDbDatabase;

// A new layer record of that name for the database, not yet added, with the drawing's Continuous linetype
// as a layer the user makes: with none the layer lists show its linetype blank, while files write it as
// Continuous.
OdDbLayerTableRecordPtr NewLayerRecord(OdDbDatabase* database, const OdString& name);

// Opens the layer for write and locks it. The open's result; eNotThatKindOfClass for an id that is not a
// layer (nothing changes then).
OdResult LockLayer(const OdDbObjectId& layerId);
// True only when the layer was locked and has been unlocked, so the caller knows to lock it again.
bool UnlockLayer(const OdDbObjectId& layerId);
// Sets layerId null, then unlocks the entity's layer when it is locked and hands its id back. The first
// failing open's result (eNotThatKindOfClass for an id that is not an entity), else eOk.
OdResult UnlockEntityLayer(const OdDbObjectId& entityId, OdDbObjectId& layerId);
// Locks every layer of the list that is in the working database's layer table.
void LockLayers(const OdDbObjectIdArray& layerIds);
// Unlocks one layer, or with the null id every layer of the working database, appending each layer it
// unlocked to unlocked (when given). A non-null id that cannot be opened throws the kit's error; ids that
// are not layers are passed over.
void UnlockLayers(const OdDbObjectId& layerId, OdDbObjectIdArray* unlocked);
