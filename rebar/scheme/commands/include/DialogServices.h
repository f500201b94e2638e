// What the scheme dialog library, the item manager and the scheme class ask of the drawing and the host by
// name: a colour pick, the texts of the marks the extract dialog lists, a live stirrup opening, the outline
// of a definition's scheme as a polyline and the formwork elements the update listed for a document.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdDbPolyline;
class OvApDocument;
class YlRcBarSummary;
struct SumOpenParam;
template <class T>
class OdSmartPtr;

// The host's colour dialog over the index; 1 chosen (the RGB of the index then given), 0 cancelled.
extern "C" PVREOBARSUMMARY_API int32_t acadColorDlg(int32_t* colorIndex, int32_t* rgb);
// Shows nothing: 5100.
extern "C" PVREOBARSUMMARY_API int32_t acadTStyleDlg();
// The texts of the definition at the index (300 characters each): mark, diameter in millimetres, length,
// steel, name and the names of its formworks joined by ", ". False for a null list or an index outside it;
// true with the buffers untouched when the id is not a definition.
extern "C" PVREOBARSUMMARY_API bool getItemParameters(const OdArray<OdDbObjectId>* ids, int32_t index,
                                                      char16_t* mark, char16_t* diameter, char16_t* length,
                                                      char16_t* steel, char16_t* name, char16_t* formworks);
// The scheme takes the opening and is drawn again; nothing when it does not open.
extern "C" PVREOBARSUMMARY_API void setSumOpenParams(const OdDbObjectId* scheme, const SumOpenParam* record);
// The outline of the definition's scheme appended to the caller's polyline (the scheme laid as the
// definition is when fromDefinition); no exception leaves.
extern "C" PVREOBARSUMMARY_API void getSchemeAsPoly(const OdDbObjectId* definition, OdSmartPtr<OdDbPolyline>* polyline,
                                                    bool fromDefinition);
// The formwork elements the update listed for the document; notCollected when the update has not scanned
// its model space yet (or there is no document or no reactor): the list is then empty.
extern "C" PVREOBARSUMMARY_API void getAllForms(OvApDocument* document, OdArray<OdDbObjectId>* elements,
                                                bool* notCollected);

// A scheme outside any drawing of the definition's kind (spring, ring, spatial, else plain), made from its
// id; null for a null id. The caller deletes it.
PVREOBARSUMMARY_API YlRcBarSummary* CreateSchemeForDefinition(const OdDbObjectId& definition);
