// The edit of several cut views at once: ChangeDescCutview_cmd (their texts) and EditCutView (everything,
// the cuts recomputed). A field the views disagree on is left to each view unless the edit sheet sets it.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "CCutViewData.h"
#include "CutViewCommands.h"
#include "CutViewCreation.h"
#include "CutViewDialogLibrary.h"
#include "DbSymbolTable.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "sds.h"
#include "win/module.h"

namespace {

// Edits several cut views through one sheet. The first view's record becomes the common one, each
// further view clears the same-value flags of the fields where it differs, and after the sheet is
// accepted the fields still flagged are copied into every view's own record, which
// setCutViewEditData applies. The four field tables drive both comparison and copying, so a field
// is described in one place. The dialog library has to stay loaded, and the common record
// registered, until the last view is written.
constexpr double kSameReal = 1e-10;

// Ties a position in sameValue to a member of the record, so one loop can handle all fields of a
// type.
template <class T>
struct Flagged {
  int flag;
  T CCutViewData::*field;
};
using Text = char16_t[CCutViewData::kTextLength];

// The 33 fields of the common edit by their same-value flag.
constexpr Flagged<double> kReals[] = {
    {0, &CCutViewData::dragStart},          {1, &CCutViewData::scale},          {13, &CCutViewData::markLineThickness},
    {14, &CCutViewData::markLineLength},    {17, &CCutViewData::markSymbolLength}, {22, &CCutViewData::textHeight},
    {23, &CCutViewData::markTextHeight},    {24, &CCutViewData::textWidthFactor}, {25, &CCutViewData::markTextWidth}};
constexpr Flagged<bool> kSwitches[] = {{2, &CCutViewData::showScale},     {5, &CCutViewData::showName},
                                       {9, &CCutViewData::markVisible},   {10, &CCutViewData::markLineContinuous},
                                       {15, &CCutViewData::markVisible2}, {18, &CCutViewData::markVisible3},
                                       {31, &CCutViewData::showElement}};
constexpr Flagged<int32_t> kNumbers[] = {{8, &CCutViewData::descFormat},       {16, &CCutViewData::markSymbol},
                                         {19, &CCutViewData::markTextAngle},   {26, &CCutViewData::barDrawDiameter},
                                         {27, &CCutViewData::barDrawChoice1},  {28, &CCutViewData::barDrawChoice2},
                                         {29, &CCutViewData::barDrawType}};
constexpr Flagged<Text> kTexts[] = {{3, &CCutViewData::scaleText},         {4, &CCutViewData::cutName},
                                    {6, &CCutViewData::description},       {7, &CCutViewData::descriptionLayer},
                                    {11, &CCutViewData::markLineType},     {12, &CCutViewData::markLayer},
                                    {20, &CCutViewData::textStyle},        {21, &CCutViewData::markTextStyle},
                                    {30, &CCutViewData::descriptionName},  {32, &CCutViewData::elementName}};
// 9 + 7 + 7 + 10 gives 33. Only the total is checked, so a new entry also needs a flag number that
// no other table uses.
static_assert(std::size(kReals) + std::size(kSwitches) + std::size(kNumbers) + std::size(kTexts) ==
                  CCutViewData::kSameValueCount,
              "one field per same-value flag");

bool differs(double a, double b) { return a - b > kSameReal || b - a > kSameReal; }
template <class T>
bool differs(const T& a, const T& b) { return a != b; }
// Arrays need their own overload, since != would compare their addresses and report a difference
// for two separate records with equal text.
bool differs(const Text& a, const Text& b) { return std::memcmp(a, b, sizeof(Text)) != 0; }

// Flags are only ever cleared here. With scales 25, 25 and 50 the third view clears flag 1, and no
// later view can set it again.
template <class T, size_t N>
void clearDiffering(CCutViewData& common, const CCutViewData& view, const Flagged<T> (&fields)[N]) {
  for (const Flagged<T>& f : fields)
    if (differs(common.*f.field, view.*f.field)) common.sameValue[f.flag] = false;
}

// Reads the flags as the sheet left them. memcpy serves all four types because the text arrays
// cannot be assigned.
template <class T, size_t N>
void copyAgreed(CCutViewData& view, const CCutViewData& common, const Flagged<T> (&fields)[N]) {
  for (const Flagged<T>& f : fields)
    if (common.sameValue[f.flag]) std::memcpy(&(view.*f.field), &(common.*f.field), sizeof(T));
}

using CutDlgEditFn = int32_t (*)(CCutViewData*, int32_t);

// Registers the record for as long as the object lives. The destructor unregisters it on early
// returns too, and setCutViewEditData refuses to work without it.
struct EditedRecord {
  explicit EditedRecord(CCutViewData* data) { SetEditedCutViewData(data); }
  ~EditedRecord() { SetEditedCutViewData(nullptr); }
};

// The views of ids (other objects left out) edited together through the edit sheet; textsOnly keeps their
// cuts as they are.
void editCutViews(const OdArray<OdDbObjectId>& ids, bool textsOnly) {
  if (ids.isEmpty()) return;
  // Declared before everything that uses it, so the library is freed last and cutDlgEdit stays
  // callable.
  const cutview::DialogLibrary library;
  if (!library.loaded()) return;
  auto cutDlgEdit = library.bind<CutDlgEditFn>("CutDlgEdit");
  if (!cutDlgEdit) return;
  {
    CCutViewData common;
    EditedRecord edited(&common);
    bool first = true, anyName = false;
    for (const OdDbObjectId& id : ids) {
      PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      CCutViewData data;
      view.object()->getCutViewEditData(&data);
      anyName = anyName || data.showName;
      if (first) {
        common = data;
        // Set after the assignment, which overwrites the flags as well.
        for (bool& same : common.sameValue) same = true;
        first = false;
        continue;
      }
      clearDiffering(common, data, kReals);
      clearDiffering(common, data, kSwitches);
      clearDiffering(common, data, kNumbers);
      clearDiffering(common, data, kTexts);
    }
    // None of the ids opened as a cut view, so there is nothing to show.
    if (first) return;
    // The sheet starts with the name switched on if at least one view shows it. The flag stays
    // cleared when the views disagree, so this alone changes none of them.
    if (anyName) common.showName = true;
    sds_getmainhwnd(reinterpret_cast<void**>(&common.mainWindow));
    // Only a result of 1 writes anything; any other leaves all views as they were.
    if (cutDlgEdit(&common, textsOnly ? 1 : 0) == 1) {
      for (const OdDbObjectId& id : ids) {
        PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForWrite);
        if (view.openStatus() != eOk) continue;
        CCutViewData data;
        // The view's own record is read again, so the fields without agreement go back with the
        // values the view already has.
        view.object()->getCutViewEditData(&data);
        copyAgreed(data, common, kReals);
        copyAgreed(data, common, kSwitches);
        copyAgreed(data, common, kNumbers);
        copyAgreed(data, common, kTexts);
        // The two bar drawing switches have no flag: the sheet's value holds.
        data.barDrawNotPerPar = common.barDrawNotPerPar;
        data.barDrawSwitch = common.barDrawSwitch;
        view.object()->setCutViewEditData(&data, textsOnly);
      }
    }
  }
}

// A layer that does not open counts as locked.
bool onLockedLayer(const OdDbEntity* entity) {
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject(OdDb::kForRead));
  if (layer.isNull()) {
    ovPrintf(u"\nCannot open OdDbLayerTableRecord");
    return true;
  }
  return layer->isLocked();
}

}  // namespace

extern "C" PVREOCUTVIEW_API void ChangeDescCutview_cmd() {
  sds_name set = {};
  // A selection made before the command is taken first, unfiltered; editCutViews later drops
  // whatever is not a cut view. Only without one is the user asked, with a filter for the class.
  if (sds_ssget(u"_I", nullptr, nullptr, nullptr, set) != RTNORM) {
    sds_resbuf* filter = sds_buildlist(RTDXF0, u"YlRcCutView", 0);
    const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, filter, set);
    sds_relrb(filter);
    if (rc != RTNORM) return;
  }
  int64_t length = 0;
  sds_sslength(set, &length);
  OdArray<OdDbObjectId> ids;
  for (int64_t i = 0; i < length; ++i) {
    sds_name e = {};
    OdDbObjectId id;
    if (sds_ssname(set, i, e) != RTNORM || ovdbGetObjectId(id, e) != eOk) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (entity.isNull()) {
      ovPrintf(u"\nCannot open an object");
      continue;
    }
    if (!onLockedLayer(entity.get())) ids.append(id);
  }
  // The ids are collected by now, so the selection set can go before the sheet opens.
  sds_ssfree(set);
  editCutViews(ids, true);
}

// Takes the ids as given, without the command's test for locked layers; a null array does nothing.
extern "C" PVREOCUTVIEW_API void EditCutView(const OdArray<OdDbObjectId>* ids) {
  if (ids) editCutViews(*ids, false);
}
