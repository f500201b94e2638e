// The edit entry points the general edit command of PvReoEdit.orx finds by name: the common properties of a
// set of bar descriptions or of row dimensions merged into one record, edited in one dialog of
// PvReoEdit.dll, and written back to every object where the record no longer carries a differs marker.
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "DescEditRecord.h"
#include "OdArray.h"
#include "OdString.h"
#include "PvReoDescriptionApi.h"

class YlShBarDescription;

extern "C" {
// Nothing changes when PvReoEdit.dll or its dialog is missing or the user cancels.
PVREODESCRIPTION_API void EditBarDescription(OdDbObjectIdArray& ids);
// Nothing changes, and no dialog, when one of the ids does not open as a row dimension.
PVREODESCRIPTION_API void EditBarRowDimension(OdDbObjectIdArray& ids);
}
using EditBarDescriptionFunction = void (*)(OdDbObjectIdArray& ids);
using EditBarRowDimensionFunction = void (*)(OdDbObjectIdArray& ids);

// The layer kind codes of a description's four layer slots.
inline constexpr int32_t kDescLayerKinds[4] = {8, 8, 7, 11};

// What a description describes: 1 and 2 single cuts, 4 and 5 rows (a row dimension by its bars' Z against
// the world's), 3 anything mixed or unclassified.
PVREODESCRIPTION_API int32_t GetDescriptionKind(const YlShBarDescription* description);
// The layer's name; false for a null id, a layer that does not open or an empty name.
PVREODESCRIPTION_API bool GetLayerName(OdString& name, const OdDbObjectId& layerId);
// The name in the layer manager's user form for the kind; unchanged when the layer manager cannot say.
PVREODESCRIPTION_API void ToUserLayerName(OdString& name, int32_t layerKind);
// The text split at its first backslash into the upper line and the lower (none without a backslash).
PVREODESCRIPTION_API void SetDescriptionMask(YlShBarDescription* description, const char16_t* text);

// The record from the descriptions; `kinds` gets each id's kind, 0 for one that did not open.
PVREODESCRIPTION_API void CollectDescriptionValues(const OdDbObjectIdArray& ids, DescEditRecord& record, std::vector<int32_t>& kinds);
// The drawing's item settings, with the values all descriptions share.
PVREODESCRIPTION_API void CollectItemSettings(const OdDbObjectIdArray& ids, TZDataItemingBar& bar, TZDataItemingNet& net);
PVREODESCRIPTION_API void ApplyDescriptionValues(const OdDbObjectIdArray& ids, const std::vector<int32_t>& kinds,
                            const DescEditRecord& record, const DescEditRecord& before, const TZDataItemingBar& bar,
                            const TZDataItemingNet& net);
// False when one of the ids does not open as a row dimension.
PVREODESCRIPTION_API bool CollectRowDimensionValues(const OdDbObjectIdArray& ids, RowDimEditRecord& record);
PVREODESCRIPTION_API void ApplyRowDimensionValues(const OdDbObjectIdArray& ids, const RowDimEditRecord& record);
