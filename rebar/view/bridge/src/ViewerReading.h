// The viewer command's steps that tests and the command share.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"

struct ViewCameraRecord;

// The ids of a selection set's entities in its order; without a set, the entities the current space
// shows (not erased, not invisible, on a layer that opens and is neither frozen, locked nor off).
void CollectViewObjects(OdDbObjectIdArray& list, const int64_t* set);
// The current view through a temporary saved view in world coordinates; false when it was not saved (the
// record stays zero where the capture stopped).
bool CaptureCurrentView(ViewCameraRecord& record);

#define VIEWEX_EXPORT extern "C" __attribute__((visibility("default")))

// The viewer's calls back into the bridge. ReadNextObject sends the next batch of at most 10 objects to
// the viewer's factory: 1 when it sent one, 0 when none (the reading then ends as by ReadTerminate).
VIEWEX_EXPORT uint8_t ReadNextObject(int32_t density);
VIEWEX_EXPORT void ReadTerminate();
VIEWEX_EXPORT void SetCameraToAcad(const ViewCameraRecord* record);
// The background of the space the user sees, 0x00BBGGRR; answers 1.
VIEWEX_EXPORT uint8_t GetAcadBackground(int32_t* colour);
