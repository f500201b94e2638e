// The current element and the element queries of PvReoFormwork.orx: the module-wide element list in
// model-space order, and the exports the loader, the base plug-in and the dialog libraries call by name.
#pragma once

#include <cstdint>

#include "CallFunctions.h"
#include "DbObjectId.h"
#include "FormworkEdgeCallbacks.h"
#include "OdArray.h"
#include "YlShShapeApi.h"

class YlRcFormwork;

namespace Formwork {

// The elements' ids as of the last refresh; index n is the element of the n-th name of GetElementNames.
PVREOFORMWORK_API OdArray<OdDbObjectId>& ElementList();
// The list replaced by the ids of every element of the working drawing's model space, in iterator order.
PVREOFORMWORK_API void CollectElements(OdArray<OdDbObjectId>& list);
// ElementList() refreshed only when elements were appended, erased or unerased in the working drawing
// since its last walk (or the drawing changed): the sheet reads every row by index.
PVREOFORMWORK_API OdArray<OdDbObjectId>& RefreshedElementList();
// The watch of the working drawing's elements leaves its drawing (the plug-in's unload).
PVREOFORMWORK_API void StopWatchingElements();
// setName on an element open for writing; a name it refuses is reported (text 15002) and the answer is
// false (the element keeps its old name).
PVREOFORMWORK_API bool RenameElement(YlRcFormwork* element, const char16_t* name);

}  // namespace Formwork

extern "C" {
PVREOFORMWORK_API void SetActualElement_cmd();
PVREOFORMWORK_API int32_t SetActualElementById(OdDbStub* id);
// The plug-in's copy of the current element's name, kept until the next call; null without one.
PVREOFORMWORK_API const char16_t* GetActualElementName();
PVREOFORMWORK_API void SetActualElementByName(const char16_t* name);
PVREOFORMWORK_API OdDbStub* FindActualElement();
PVREOFORMWORK_API void GetElementNames(TzTextCallback callback);
PVREOFORMWORK_API void GetWorkoutElement(OdArray<OdDbObjectId>* ids, OdArray<double>* counts);
PVREOFORMWORK_API void GetWorkoutElementStr(TzTextValueCallback callback);
// Elements by index of the element list; an index outside it changes nothing.
PVREOFORMWORK_API void LoadElement(int32_t index, uint8_t unused);
PVREOFORMWORK_API void GetElementParam(int32_t index, uint8_t* visible, uint8_t* workOut, double* count,
                                       const char16_t** concreteClass);
PVREOFORMWORK_API void SetElementParam(int32_t index, const uint8_t* visible, const uint8_t* workOut,
                                       const double* count, const char16_t* concreteClass, const char16_t* name);
PVREOFORMWORK_API int32_t GetElementRC(uint32_t* index);
PVREOFORMWORK_API int32_t ReadEdgeData(int32_t edge, EdgeReadCallback callback);
PVREOFORMWORK_API int32_t SetEdgeData(int32_t edges, EdgeAnswerCallback callback);
}
