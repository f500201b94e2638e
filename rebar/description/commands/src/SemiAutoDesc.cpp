// The semi-automatic description: one bubble for a picked bar cut and the further bars of its mark chosen
// in its cut view while the mask dialog stays open, until the user ends the pick.
#include "SemiAutoDesc.h"

#include <cstdlib>
#include <string>

#include "CBarCutScout.h"
#include "CBubbleCreator.h"
#include "CollectSelectedBars.h"
#include "DescDialogData.h"
#include "DescDialogExports.h"
#include "DescDialogSupport.h"
#include "DescQuantities.h"
#include "DescTextHelpers.h"
#include "EditPickedDescriptions.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "SelectByCrossing.h"
#include "YlRcBarCut.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int32_t kTextPickPrompt = 5603, kTextFurtherBars = 5593, kTextKeyword = 60, kTextCaption = 5599,
                  kTextModuleMissing = 5068, kStopIcon = 16;
constexpr size_t kLayerChars = 100;

std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  return std::u16string(t.c_str());
}

// Bounded copy with the terminator; a longer text is cut.
template <size_t N>
void copyInto(char16_t (&to)[N], const char16_t* from) {
  size_t i = 0;
  for (; from && from[i] && i + 1 < N; ++i) to[i] = from[i];
  to[i] = 0;
}

// Gives a null id when the cut cannot be opened, is of another class or has no view, so callers
// can compare the result without further checks.
OdDbObjectId firstCutView(const OdDbObjectId& cutId) {
  OdDbObjectPtr object;
  if (cutId.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return OdDbObjectId();
  OdArray<OdDbObjectId> views;
  cut->getCutViewId(views);
  return views.isEmpty() ? OdDbObjectId() : views[0];
}

// The mask dialog of the dialog library while further bars are selected; closed with the library freed
// when it goes. It opens only when both of its exports are there: a dialog without its End would outlive
// the record it shares and the library under it.
class MaskDialog {
public:
  // The dialog keeps the address of the record, so the record must outlive this object. When
  // loading fails, m_library stays null and the pass goes on without a dialog.
  MaskDialog(DescDialogData& record) {
    m_library = LoadLibraryW(kDescDialogLibrary);
    if (!m_library) {
      ShowMessageById(kTextModuleMissing, kStopIcon);
      return;
    }
    auto open = GetProcAs<ModMaskDialogFunction>(m_library, "ModMaskDialog");
    m_end = GetProcAs<ModMaskDialogEndFunction>(m_library, "ModMaskDialogEnd");
    if (!open || !m_end) {
      FreeLibrary(m_library);
      m_library = nullptr;
      return;
    }
    void* main = nullptr;
    sds_getmainhwnd(&main);
    open(static_cast<HWND>(main), static_cast<HWND>(sds_getviewhwnd()), &record);
    record.dialogOpen = 1;
  }
  ~MaskDialog() {
    if (!m_library) return;
    // The dialog must end before the library is freed, since its code lives there; a null
    // m_library means it never opened.
    m_end();
    FreeLibrary(m_library);
  }
  // A copy would end the dialog and free the library a second time.
  MaskDialog(const MaskDialog&) = delete;
  MaskDialog& operator=(const MaskDialog&) = delete;

private:
  HMODULE m_library = nullptr;
  ModMaskDialogEndFunction m_end = nullptr;
};

}  // namespace

SemiAutoRun::SemiAutoRun() {
  for (int g = 0; g < 3; ++g) {
    masks[g][0] = 0;
    taken[g] = false;
  }
}

int SemiAutoRun::groupOf(int32_t cutKind) {
  switch (cutKind) {
    case 1:
    case 4:
      return 0;
    case 2:
    case 5:
      return 1;
    default:
      return 2;
  }
}

void SemiAutoRun::maskFor(int32_t cutKind, char16_t (&mask)[300]) {
  const int g = groupOf(cutKind);
  // Until a mask has been kept, the default is fetched afresh on each call, and a failed fetch
  // gives an empty mask.
  if (!taken[g]) {
    masks[g][0] = 0;
    char16_t* upper = nullptr;
    if (GetDescriptionMaskTexts(cutKind, &upper, nullptr, false, true, false) && upper) copyInto(masks[g], upper);
    // The text was handed over to this function, so it is freed whether or not it was copied;
    // freeing null does nothing.
    std::free(upper);
  }
  copyInto(mask, masks[g]);
}

// The mask of one pass goes to all three groups, so the next pass starts with it whatever the
// orientation of its cut.
void SemiAutoRun::keep(const char16_t* mask) {
  for (int g = 0; g < 3; ++g) {
    copyInto(masks[g], mask);
    taken[g] = true;
  }
}

SemiAutoPick SelectFurtherBars(const OdDbObjectId& cutView, int32_t item, OdDbObjectIdArray& cutIds,
                               OdArray<int32_t>& bars) {
  cutIds.clear();
  bars.clear();
  const std::u16string instruction = u"\n" + text(kTextFurtherBars), keyword = text(kTextKeyword);
  ovPrintf(u"%s", instruction.c_str());
  sds_name set = {0, 0};
  const int32_t status = sds_ssget(u"_:D", nullptr, keyword.c_str(), nullptr, set);
  // An empty answer or an error status counts as the end of the selection, which lets SemiAutoPass
  // create the description; RTCAN gives it up.
  if (status == RTNONE || status == RTERROR) return SemiAutoPick::kFinished;
  if (status == RTCAN) return SemiAutoPick::kCancelled;
  if (status != RTNORM) return SemiAutoPick::kOther;
  OdDbObjectIdArray ids;
  OdArray<int32_t> indexes;
  const bool read = CollectSelectedBars(set, ids, indexes, &item);
  sds_ssfree(set);
  if (!read) return SemiAutoPick::kNone;
  for (unsigned i = 0; i < ids.size(); ++i) {
    // Bars seen in another cut view are left out. The two output arrays run in parallel, so an id
    // and its bar index must be appended together.
    if (firstCutView(ids[i]) != cutView) continue;
    cutIds.append(ids[i]);
    bars.append(indexes[i]);
  }
  return cutIds.isEmpty() ? SemiAutoPick::kNone : SemiAutoPick::kNormal;
}

// Finds attach points without a further selection: the builder's first attach point is carried
// over to all bars of the row, or, when it has none, the middle points of the cut are used.
bool TakeBarsAtPickedSpot(CBubbleCreator& builder, const OdDbObjectId& cutId) {
  CBarCutScout scout;
  if (scout.loadFromId(cutId) != 0) return false;
  OdArray<OdGePoint3d> points;
  OdArray<int> indexes;
  OdGePoint3d first;
  int32_t bar = -1;
  if (builder.firstAttach(first, bar)) {
    // A bar index of -1 marks a cut that is no row; nothing is mapped then, and addAll receives
    // empty arrays.
    if (bar >= 0) scout.mapPointToAllBars(first, bar, points, indexes);
  } else {
    scout.middlePoints(points, &indexes);
  }
  OdArray<int32_t> bars;
  for (int i : indexes) bars.append(i);
  return builder.addAll(cutId, points, bars);
}

// Runs one description from the picked cut to the finished object. It returns false when the cut
// is unusable, the user cancels or creation fails, and the command then simply asks for the next
// pick.
bool SemiAutoPass(SemiAutoRun& run, const OdDbObjectId& picked, const OdGePoint3d& pickPoint) {
  OdDbObjectIdArray cutIds;
  OdArray<OdGePoint3d> points;
  OdArray<int32_t> bars;
  int32_t kind = 0, item = 0;
  OdDbObjectId cutView;
  {
    // The cut is open only inside this block, so it is closed again before the dialog and the
    // further selection run.
    OdDbObjectPtr object;
    if (picked.openObject(object, OdDb::kForRead) != eOk) return false;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (!cut || GetItemNumber(object.get(), item) != 0 || item <= 0) return false;
    CBarCutScout scout;
    if (scout.loadFromObject(cut) != 0) return false;
    OdGePoint3d nearest;
    int bar = -1;
    // Only a row has bar placements; for a single cut no index is asked for and -1 is stored.
    const bool row = !scout.barPlacements.empty();
    if (scout.findNearest(pickPoint, nearest, nullptr, row ? &bar : nullptr) != 0) return false;
    cutIds.append(picked);
    points.append(nearest);
    bars.append(row ? bar : -1);
    GetRowCutOrientation(kind, cut);
    OdArray<OdDbObjectId> views;
    cut->getCutViewId(views);
    if (!views.isEmpty()) cutView = views[0];
  }
  CBubbleCreator builder;
  // The picked bar goes into the builder first, because SelectFurtherBars clears cutIds and bars.
  builder.addAll(picked, points, bars);

  char16_t mainLayer[kLayerChars] = {}, secondLayer[kLayerChars] = {}, thirdLayer[kLayerChars] = {},
           fourthLayer[kLayerChars] = {};
  std::u16string caption = text(kTextCaption);
  DescDialogData record{};
  record.cutKind = kind;
  record.itemNumber = item;
  record.describedObject = picked;
  // The record holds bare pointers to these local buffers, so they must live as long as the dialog
  // can write to them; the layers are made from their contents afterwards.
  record.mainLayer = mainLayer;
  record.secondLayer = secondLayer;
  record.thirdLayer = thirdLayer;
  record.fourthLayer = fourthLayer;
  record.text = caption.data();
  run.maskFor(kind, record.mask);
  record.cancelled = 0;
  record.semiAutomatic = 1;
  record.sendKeys = 1;
  record.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  // The line end makes the keyword a complete input when these keys are sent to the command line.
  copyInto(record.keys, (text(kTextKeyword) + u"\n").c_str());

  SemiAutoPick pick;
  bool create = false;
  {
    // The block bounds the life of the dialog: it is closed at the closing brace, before the mask,
    // the layers and the cancelled flag are read.
    MaskDialog dialog(record);
    pick = SelectFurtherBars(cutView, item, cutIds, bars);
    switch (pick) {
      case SemiAutoPick::kNormal:
        create = builder.collectAttachPoints(cutIds, bars);
        break;
      case SemiAutoPick::kFinished:
        // The result is ignored on purpose of the flow below: the picked bar is already in the
        // builder, so a description is created even if no more bars are added.
        TakeBarsAtPickedSpot(builder, picked);
        create = true;
        break;
      case SemiAutoPick::kCancelled:
        break;
      default:
        // What the selection gave beyond these describes the bar picked.
        create = true;
        break;
    }
  }
  record.text = nullptr;
  // Kept before the test for cancelling, so a mask edited in a cancelled pass still serves the
  // next one.
  run.keep(record.mask);
  if (record.cancelled || pick == SemiAutoPick::kCancelled || !create) return false;

  OdDbObjectId layers[4];
  if (!MakeLayers(mainLayer, secondLayer, thirdLayer, fourthLayer, &layers[0], &layers[1], &layers[2], &layers[3]))
    return false;
  OdDbObjectId created;
  if (!builder.createDescription(layers[0], layers[1], layers[2], layers[3], record, &created, false)) return false;
  if (!builder.getDescriptionId(created)) return false;
  EditDescriptionQuantities(true, created);
  OdDbObjectPtr object;
  if (created.openObject(object, OdDb::kForWrite) == eOk)
    if (YlShBarDescription* description = YlShBarDescription::cast(object).get()) {
      description->setIsDescPerPart(false);
      // Laid out now, in the command's step: the jig appends it unlaid, and the first draw, which records
      // nothing, filed its texts and attach segments (a save before it wrote none).
      description->followBars();
    }
  return true;
}

extern "C" void SemiAutoDesc_cmd() {
  if (RequireCutsInDrawing(true, true) != 1) return;
  const std::u16string prompt = u"\n" + text(kTextPickPrompt);
  OdArray<OdRxClass*> others;
  others.append(YlShBarDescription::desc());
  // Drops any selection made before the command, so that it does not mix with the picks that
  // follow.
  sds_sssetfirst(nullptr, nullptr);
  // Lives across all passes, which is how a mask set in one carries over to the next.
  SemiAutoRun run;
  for (;;) {
    OdDbObjectIdArray ids;
    OdGePoint3d point;
    int32_t result;
    do {
      ids.clear();
      // Bar list mode is on and equal marks are listed once, so the user chooses between marks.
      // Descriptions are admitted as the other class.
      result = SelectByCrossing(prompt.c_str(), &ids, &point, nullptr, nullptr, 1, YlRcBarCut::desc(), 1, 0, &others,
                                nullptr, nullptr, nullptr, 0, nullptr, 0);
    } while (result == CrossingResult::kNoBar || result == CrossingResult::kListCancelled);
    // Every other result, such as an empty input or a cancel, ends the command.
    if (result != CrossingResult::kDone || ids.isEmpty()) return;
    // When this call has dealt with the pick as a description, no new one is made and the prompt
    // returns.
    if (EditPickedDescriptions(ids[0])) continue;
    SemiAutoPass(run, ids[0], point);
  }
}
