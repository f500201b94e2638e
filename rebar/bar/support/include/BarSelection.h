// The crossing selection of the description plug-in, reached by name for each call.
#pragma once

#include <cstdint>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class OdRxClass;

// The export SelectByCrossing of PvReoDescription.orx: prompt; ids out; pick point out (world) or null;
// filter (entity, filter data) or null; filter data; mode flag; class to accept; a value passed through;
// a flag; further classes or null; keyword text; buffer for the keyword typed; sub-entity markers out or
// null; repeat flag; an integer or null; a further mode value.
typedef int32_t (*SelectByCrossingFunction)(const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* point,
                                            bool (*filter)(OdDbEntity*, void*), void* filterData, int32_t mode,
                                            OdRxClass* objectClass, int32_t passThrough, int32_t flag,
                                            OdArray<OdRxClass*>* furtherClasses, const char16_t* keywords,
                                            char16_t* keywordTyped, OdArray<int32_t>* markers, int32_t repeat,
                                            int32_t* value, int32_t furtherMode);

// Loads the description plug-in, calls SelectByCrossing with the arguments unchanged and frees it again;
// 12 when the plug-in or its export is missing.
PVREOBAR_API int32_t CallSelectByCrossing(const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* point,
                                          bool (*filter)(OdDbEntity*, void*), void* filterData, int32_t mode,
                                          OdRxClass* objectClass, int32_t passThrough, int32_t flag,
                                          OdArray<OdRxClass*>* furtherClasses, const char16_t* keywords,
                                          char16_t* keywordTyped, OdArray<int32_t>* markers, int32_t repeat,
                                          int32_t* value, int32_t furtherMode);
