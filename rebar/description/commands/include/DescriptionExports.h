// What PvReoDescription.orx exports by plain name to the description dialogs, the settings dialogs, the
// bar edit plug-in and the command table, and the records that cross with them. The callers find each
// export with GetProcAddress and call it through the function type declared beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class YlShBarDescription;

// The counting request of the automatic description dialog: which kind slots take part, and what the
// cut selection store holds of them.
struct DescCountRequest {
  uint8_t kinds[6];       // slot n + 1 takes part when kinds[n] is not 0
  int32_t cuts;           // stored cuts of the flagged slots among 1 to 5
  int32_t cutsOfKind6;    // stored cuts of slot 6 when it is flagged, else 0
  int32_t marks;          // distinct item numbers over the flagged slots among 1 to 5
  int32_t marksOfKind6;   // distinct item numbers of slot 6 when it is flagged, else 0
};
static_assert(offsetof(DescCountRequest, kinds) == 0, "shared with the dialog library");
static_assert(offsetof(DescCountRequest, cuts) == 8, "shared with the dialog library");
static_assert(offsetof(DescCountRequest, cutsOfKind6) == 12, "shared with the dialog library");
static_assert(offsetof(DescCountRequest, marks) == 16, "shared with the dialog library");
static_assert(offsetof(DescCountRequest, marksOfKind6) == 20, "shared with the dialog library");
static_assert(sizeof(DescCountRequest) == 24, "shared with the dialog library");

// The record of the automatic description dialog; it begins with the counting request.
struct AutoDescData {
  DescCountRequest counts;  // kinds 1 to 5 from the dialog's check boxes, kind 6 the caller's
  int32_t minBars;
  double angle;             // radians
  void* schemeCutParams;    // SchemeCutParam of the droop-scheme settings button; null: the button does nothing
  uint8_t drawSchemes;
  uint8_t rowStyle8;        // the bar drawing settings' row style was 8 when OK was pressed
};
static_assert(offsetof(AutoDescData, counts) == 0, "shared with the dialog library");
static_assert(offsetof(AutoDescData, minBars) == 24, "shared with the dialog library");
static_assert(offsetof(AutoDescData, angle) == 32, "shared with the dialog library");
static_assert(offsetof(AutoDescData, schemeCutParams) == 40, "shared with the dialog library");
static_assert(offsetof(AutoDescData, drawSchemes) == 48, "shared with the dialog library");
static_assert(offsetof(AutoDescData, rowStyle8) == 49, "shared with the dialog library");
static_assert(sizeof(AutoDescData) == 56, "shared with the dialog library");

// An object id crosses as the kit's id value: one pointer.
static_assert(sizeof(OdDbObjectId) == sizeof(void*), "an object id crosses as one pointer");

// Characters of each preview line buffer of ModelessParams and ItemlessParams, the terminator included.
constexpr int32_t kDescPreviewLine = 60;

extern "C" {
// Commands of the command table that do nothing: every description goes through SemiAutoDesc_cmd.
PVREODESCRIPTION_API void ManualDesc_cmd();
PVREODESCRIPTION_API void AutoDesc_cmd();
PVREODESCRIPTION_API void BarDesc_cmd();

// ---- callbacks of the description dialogs
// The two preview lines of a mask (the settings' mask of the cut kind when null) for one object, each at
// most 59 characters and the terminator; a null buffer is not written. Always true.
PVREODESCRIPTION_API uint8_t ModelessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind,
                                            OdDbObjectId object);
// The same for a set of bar cuts; false for a null array.
PVREODESCRIPTION_API uint8_t ItemlessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind,
                                            const OdDbObjectIdArray* objects);
// The mask, upper line '\' lower line, into a description open for writing.
PVREODESCRIPTION_API void ChangeMasks(const char16_t* mask, YlShBarDescription* description);
// The layer of that name (key word 11) as the fourth layer of a description open for writing; nothing when
// the layer standard refuses it.
PVREODESCRIPTION_API void ChangeDescLayer(const char16_t* layerName, YlShBarDescription* description);
// Fills the request from the cut selection store; answers its marks of kind 6 (0 for a null request).
PVREODESCRIPTION_API int32_t GetNumbersForDialog(DescCountRequest* request);
// Puts cuts the user selects back from the removed list. Always 0.
PVREODESCRIPTION_API int32_t AddEntities();
// Takes the cuts the user selects out of the store, selection after selection.
PVREODESCRIPTION_API void RemoveEntities(void* unused);
// Shows the stored cuts highlighted until the user answers. Always 0.
PVREODESCRIPTION_API int32_t ShowEntities();

// ---- helpers other modules call
// While removing is suspended, descriptions keep the lines to bars of another definition. Not counted:
// one ResumeRemoving ends any number of SuspendRemoving calls.
PVREODESCRIPTION_API void SuspendRemoving();
PVREODESCRIPTION_API void ResumeRemoving();
// Whether model space holds a bar description (of any kind).
PVREODESCRIPTION_API uint8_t DescriptionExists();
// The colour index the layer standard gives the layer in the group of key word number `keyWord`; 0 when
// the group has no such layer, the name is null or the layer manager cannot be bound.
PVREODESCRIPTION_API int32_t GetLayerColor(const char16_t* layerName, uint16_t keyWord);
// Lets the user pick a description and copies its mask into the buffer (`size` characters with the
// terminator); false, the buffer untouched, when nothing fit or nothing was picked.
PVREODESCRIPTION_API uint8_t GetMaskFromDescription(char16_t* buffer, int32_t size, int32_t unused);
// The text to the host's command line as typed, the view window given the focus. Always 0.
PVREODESCRIPTION_API int64_t SendString(const char16_t* text);
// A row cut exploded into single cuts, one per bar (`pieces[k]` shows bar k, null where the bar was not
// in the cut): its descriptions and row dimensions describe the single cuts from now on and leave the row
// cut's lists, so that the row cut's erase takes none of them. False for a row cut that does not open.
PVREODESCRIPTION_API uint8_t PassRowCutDescriptions(OdDbObjectId rowCut, const OdDbObjectId* pieces, int32_t count);
// The working drawing's units or number formats changed: every row dimension and bar description of model
// space is laid out again in them, open for write (else each kept its old texts until an edit of its bars).
PVREODESCRIPTION_API void changeDocDescriptions();
}

// The types the callers bind the exports as.
using DescCommandFunction = void (*)();
using ModelessParamsFunction = uint8_t (*)(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind,
                                           OdDbObjectId object);
using ItemlessParamsFunction = uint8_t (*)(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind,
                                           const OdDbObjectIdArray* objects);
using ChangeMasksFunction = void (*)(const char16_t* mask, YlShBarDescription* description);
using ChangeDescLayerFunction = void (*)(const char16_t* layerName, YlShBarDescription* description);
using GetNumbersForDialogFunction = int32_t (*)(DescCountRequest* request);
using AddEntitiesFunction = int32_t (*)();
using RemoveEntitiesFunction = void (*)(void* unused);
using ShowEntitiesFunction = int32_t (*)();
using RemovingSwitchFunction = void (*)();
using DescriptionExistsFunction = uint8_t (*)();
using GetLayerColorFunction = int32_t (*)(const char16_t* layerName, uint16_t keyWord);
using GetMaskFromDescriptionFunction = uint8_t (*)(char16_t* buffer, int32_t size, int32_t unused);
using SendStringFunction = int64_t (*)(const char16_t* text);
using PassRowCutDescriptionsFunction = uint8_t (*)(OdDbObjectId rowCut, const OdDbObjectId* pieces, int32_t count);

struct DescriptionSelection;
// The cut selection store of the automatic description dialog: one for the module, empty when the module
// file is loaded; only AddEntities and RemoveEntities change it in the system.
PVREODESCRIPTION_API DescriptionSelection& DescriptionCutStore();
