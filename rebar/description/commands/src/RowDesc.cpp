// The row description: a picked bar cut (a whole row, or single cuts of one mark) or a row dimension to be
// described anew; dimensions dragged part by part beside the row description dialog, a bubble on every
// segment, the bars the description type hides, and droop schemes beside the cut.
#include "CRowDescCreator.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "CBarCutScout.h"
#include "CallFunctions.h"
#include "CollectSelectedBars.h"
#include "DescDialogExports.h"
#include "DescDialogSupport.h"
#include "DescQuantities.h"
#include "DescSchemes.h"
#include "DescTextHelpers.h"
#include "DescriptionHelpers.h"
#include "DroopScheme2Cut.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoBaseExports.h"
#include "RxDynamicLinker.h"
#include "SelectByCrossing.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescriptionJig.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShBarRowDimensionJig.h"
#include "sds.h"
#include "win/module.h"
#include "ui/user.h"

namespace {

// kRefused is what a run returns when the user cancels a selection, declines the confirmation, or
// a drag throws. kPickRefused is only compared with the status of setInvisibleExcept and leads to
// another pick, not to the end of the run.
constexpr int32_t kRefused = 353, kMissingModule = 12, kPickRefused = 4;
constexpr int32_t kTextPick = 5582, kTextOnePartPlain = 5583, kTextPartsPlain = 5584, kTextBubblePlain = 5585,
                  kTextPickKept = 5589, kTextSelectKept = 5590, kTextSelectCuts = 5594, kTextPickRefused = 5598,
                  kTextOnePart = 5627, kTextParts = 5628, kTextBubble = 5629, kTextConfirmCuts = 6357,
                  kTextKeyword = 60, kTextModuleMissing = 5068, kTextExportMissing = 5024,
                  kTextContentPick = 5573;
constexpr int32_t kStopIcon = 16, kWarningIcon = 48, kYesNoQuestion = 36, kYes = 6;
constexpr int kPreviewChars = 60;

// The characters are copied out of the local OdString, so the result stays valid after it is gone.
std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  return std::u16string(t.c_str());
}
std::u16string promptText(int32_t id) { return u"\n" + text(id); }

// A null pointer means failure, and status then holds the reason: the open error, or
// eNotThatKindOfClass when the object opened but has another class. Callers can therefore return
// status straight after a null check. The object stays open as long as the returned pointer holds
// it, which is why many callers below use short blocks or release() before they open the same
// object again.
template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode, OdResult* status = nullptr) {
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, mode);
  if (status) *status = opened;
  if (opened != eOk) return OdSmartPtr<T>();
  OdSmartPtr<T> typed = T::cast(object);
  if (typed.isNull() && status) *status = eNotThatKindOfClass;
  return typed;
}

// The first "&B" of the text replaced by the number.
std::u16string withCount(std::u16string text, int32_t count) {
  const size_t at = text.find(u"&B");
  if (at == std::u16string::npos) return text;
  const std::string digits = std::to_string(count);
  return text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
}

int16_t colorOf(int32_t value) { return static_cast<int16_t>(value); }

// The kept bars of description type 8 and 9 are picked only among the described cuts.
bool isDescribedCut(OdDbEntity* entity, void* data) {
  const auto* cuts = static_cast<const OdDbObjectIdArray*>(data);
  return entity && cuts->contains(entity->objectId());
}

}  // namespace

// ---- the dialog beside the drags ----

bool CRowDescCreator::openDialog() {
  if (dialogLibrary && dialogData.dialogOpen) return false;
  if (!dialogLibrary) {
    dialogLibrary = LoadLibraryW(kDescDialogLibrary);
    if (!dialogLibrary) {
      ShowMessageById(kTextModuleMissing, kStopIcon);
      return false;
    }
  }
  void* main = nullptr;
  sds_getmainhwnd(&main);
  dialogData.mainWindow = static_cast<HWND>(main);
  dialogData.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  dialogData.hasLayout = 1;
  dialogData.hasRatedDist = 1;
  // The fourth name (the second layer) stays: the dialog keeps it between showings.
  dialogData.layerMain[0] = dialogData.layerThird[0] = dialogData.layerFourth[0] = dialogData.layerFifth[0] = 0;
  // The dialog calls a static function, so the creator travels along as context. The library also
  // gets the address of dialogData below, so this object must outlive the dialog;
  // placeInsideDialog closes it before returning.
  dialogData.refresh = &CRowDescCreator::refreshPreview;
  dialogData.context = this;
  dialogData.arcPart = 0;
  dialogData.barCount = 0;
  auto open = GetProcAs<RowDescDialogFunction>(dialogLibrary, "RowDescDialog");
  if (!open) {
    ShowMessageById(kTextExportMissing, kStopIcon);
    // The handle is cleared together with the library, because updateDialog, closeDialog and
    // makeLayers take a non-null handle as a loaded library.
    FreeLibrary(dialogLibrary);
    dialogLibrary = nullptr;
    return false;
  }
  open(&dialogData);
  // The new dialog may hold the keyboard focus; it goes back to the drawing view, where the drags
  // take place.
  SetFocus(dialogData.viewWindow);
  dialogData.dialogOpen = 1;
  return true;
}

// Called whenever placeParts changes barCount or arcPart in dialogData, so that the open dialog
// can show them. Without a dialog or the export it silently does nothing.
void CRowDescCreator::updateDialog() {
  if (!dialogLibrary || !dialogData.dialogOpen) return;
  if (auto update = GetProcAs<UpdateDialogFunction>(dialogLibrary, "UpdateDialog")) update();
}

// True means that the dialog has ended, by this call or earlier by the user. False means that no
// library was loaded or its end function was missing; in the latter case the library is still
// freed and the flags are reset.
bool CRowDescCreator::closeDialog() {
  if (!dialogLibrary) return false;
  bool ended = true;
  // A dialog the user closed by hand has ended itself: only the library is left to free.
  if (dialogData.dialogOpen) {
    if (auto end = GetProcAs<RowDescDialogEndFunction>(dialogLibrary, "RowDescDialogEnd")) {
      end();
    } else {
      ShowMessageById(kTextExportMissing, kStopIcon);
      ended = false;
    }
    dialogData.dialogOpen = 0;
  }
  FreeLibrary(dialogLibrary);
  dialogLibrary = nullptr;
  return ended;
}

// GetCurLayers has to run before the names in dialogData are read. The fourth name is passed ahead
// of the third, so by position layerIds[2] belongs to the fourth and layerIds[3] to the third.
// placeDescriptions undoes this by handing the ids on as 0, 1, 3, 2, 4. Without a loaded library
// the ids keep their former values.
bool CRowDescCreator::makeLayers() {
  if (!dialogLibrary) return false;
  auto layers = GetProcAs<GetCurLayersFunction>(dialogLibrary, "GetCurLayers");
  if (!layers || !layers()) return false;
  return MakeLayers(dialogData.layerMain, dialogData.layerSecond, dialogData.layerFourth, dialogData.layerThird,
                    &layerIds[0], &layerIds[1], &layerIds[2], &layerIds[3], dialogData.layerFifth, &layerIds[4]);
}

// Called by the dialog to fill its two preview texts. The return value tells whether the layers
// could be made, not whether the texts were filled; a null context gives 0 at once.
int32_t CRowDescCreator::refreshPreview(char16_t* upper, char16_t* lower, void* context, RowDescDialogData* record) {
  auto* creator = static_cast<CRowDescCreator*>(context);
  if (!creator) return 0;
  const TZDataBarDraw* settings = getDataBarDraw();
  const char16_t* mask = settings ? settings->getBarRowPerpenDescMask() : nullptr;
  const OdDbObjectId first = creator->cuts.isEmpty() ? OdDbObjectId() : creator->cuts[0];
  // The count goes into the mask before it is expanded: the expansion would take "&B" for its own code.
  std::u16string text(mask ? mask : u"");
  // The dialog's own record takes precedence; the creator's count serves only when no record is
  // passed.
  const int32_t count = record ? record->barCount : creator->dialogData.barCount;
  const size_t slash = text.find(u'\\');
  // The backslash parts the upper text from the lower one. withCount replaces one "&B" per call,
  // so each half is treated separately: with 5 bars, "&B a" before the backslash and "&B b" after
  // it become "5 a" and "5 b".
  text = slash == std::u16string::npos
             ? withCount(text, count)
             : withCount(text.substr(0, slash), count) + u'\\' + withCount(text.substr(slash + 1), count);
  GetDescriptionDialogTexts(upper, lower, 4, first, kPreviewChars, text.c_str());
  return creator->makeLayers() ? 1 : 0;
}

// ---- the descriptions of one dimension ----

// The description forms here take no radial flag: a bubble of a fan part is placed as any other.
int32_t CRowDescCreator::placeDescriptions(const OdDbObjectId& dimensionId, OdDbObjectId& previous, bool) {
  OdResult status = eOk;
  int32_t descType = 0;
  bool whole = false;
  {
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForRead, &status);
    if (dimension.isNull()) return status;
    descType = dimension->getDescType();
    // Types 6 and 7 get one description for the whole dimension even if the dimension itself is
    // not set so.
    whole = dimension->descWholeDim() || descType == 6 || descType == 7;
  }
  loadRowMask();
  const TZDataBarDraw* drawing = getDataBarDraw();
  // Without drawing settings the texts run parallel to the dimension. DescParallel works the other
  // way round from its name here: 0 gives true.
  const bool parallel = !drawing || drawing->DescParallel == 0;
  const TZDataConcrete* concrete = getDataConcrete();
  // The colours stay 0 unless both settings records are there.
  int16_t colors[4] = {0, 0, 0, 0};
  if (drawing && concrete) {
    const TZDataConcreteDim& dim = concrete->dataConcreteDim;
    colors[0] = colorOf(dim.TextColor);
    colors[1] = colorOf(dim.DimLineColor);
    colors[2] = colorOf(dim.BoundaryMarkColor);
    colors[3] = colorOf(dim.ExtensionLineColor);
  }
  YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
  if (dimension.isNull()) return status;
  dimension->setDescDimParallel(parallel);
  dimension->setDescWholeDimension(whole);
  dimension->downgradeOpen();
  // The walk is built after the whole-dimension setting is written and while the dimension is
  // open, but it is stepped through after the release.
  YlShBarRowDimensionIterator walk(dimension.get(), whole);
  const bool allBars = dimension->getDimAllBars();
  dimension.release();

  const std::u16string openPrompt = promptText(kTextBubble), plainPrompt = promptText(kTextBubblePlain),
                       keywords = text(kTextKeyword);
  // An empty lower mask is passed on as null, not as an empty string.
  const char16_t* lower = lowerMask[0] ? lowerMask : nullptr;
  YlShBarRowDimension::DescAttachType kind = YlShBarRowDimension::DescAttachDimLine;
  OdGePoint3d point;
  OdGeVector3d a, b;
  bool first = true;
  // One pass per segment: read its geometry, mark the dimension, let the user drag, restore the
  // dimension, then attach the result. ordinal counts the segments from 0, so three segments are
  // appended with 0, 1 and 2. point, a, b and kind live outside the loop because a pass after an
  // end attachment reuses them.
  for (int32_t ordinal = 0;; ++ordinal) {
    int s = -1, e = -1;
    walk.currentRange(s, e, false);
    const bool isFirst = walk.atFirst(), isLast = walk.atLast();
    dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
    if (dimension.isNull()) return status;
    // After an end attachment the last attachment serves again.
    if (first || kind != YlShBarRowDimension::DescAttachEnd) {
      bool onBar = false;
      dimension->descAttachment(kind, point, a, b, s, e, isFirst, isLast, onBar);
    }
    const double angle = dimension->getDescTextAngle(s, e);
    const double alongDim = dimension->getDescTextAngle(true, s, e);
    const double alongBars = dimension->getDescTextAngle(false, s, e);
    const bool oneSegment = isFirst && isLast;
    OdDbObjectIdArray shown;
    // These entities exist only for the drag. Their ids are kept, as are the old colour and
    // angles, because the dimension is closed while the jig runs and the jig gets only its id.
    dimension->getSubDimEnts(whole, s, e, shown);
    const OdUInt16 color = dimension->colorIndex();
    dimension->setColorIndex(7);
    dimension.release();

    std::unique_ptr<YlShBarDescriptionJig> jig;
    // The second place is offered only when a single segment covers everything. For type 3 it
    // coincides with the first, otherwise it lies at the other end of b.
    const OdGePoint3d second = descType == 3 ? point : point + b;
    switch (kind) {
      case YlShBarRowDimension::DescAttachDimLine:
      case YlShBarRowDimension::DescAttachStraightArc:
        // Only the direction of the segment matters here, measured counterclockwise from the X
        // axis about Z: b along (0, 1, 0) gives a quarter turn, (0, -1, 0) three quarters.
        jig.reset(new YlShBarDescriptionJig(OdGeVector3d::kXAxis.angleTo(b, OdGeVector3d::kZAxis), u"&I", nullptr,
                                            upperMask, lower, dimensionId, &dialogData.dialogOpen,
                                            kind == YlShBarRowDimension::DescAttachStraightArc));
        break;
      case YlShBarRowDimension::DescAttachMiddle:
      case YlShBarRowDimension::DescAttachCorner:
        jig.reset(new YlShBarDescriptionJig(point, u"&I", nullptr, upperMask, lower, dimensionId,
                                            &dialogData.dialogOpen, nullptr, oneSegment ? &second : nullptr));
        break;
      case YlShBarRowDimension::DescAttachEnd: {
        // The first segment carries its description at the start, a later one at the far end of b.
        // If there is only one segment, the far end goes along as the alternative.
        const OdGePoint3d at = isFirst ? point : point + b;
        const OdGePoint3d end = point + b;
        jig.reset(new YlShBarDescriptionJig(at, u"&I", nullptr, upperMask, lower, dimensionId,
                                            &dialogData.dialogOpen, &b, oneSegment ? &end : nullptr));
        break;
      }
      case YlShBarRowDimension::DescAttachSide:
        // The jig gets the middle of the far side and the two half sides from it. With point (0,
        // 0), a = (0, 10) and b = (100, 0) the middle is (50, 10), the halves are (-50, 0) and
        // (50, 0), and -a = (0, -10) leads back to the side of point.
        jig.reset(new YlShBarDescriptionJig(point + a + b * 0.5, -b * 0.5, -a, b * 0.5, -a, u"&I", nullptr, upperMask,
                                            lower, dimensionId, &dialogData.dialogOpen));
        break;
      default: {
        OdGePoint3d start;
        OdGeVector3d along;
        const OdGePoint3d* startAt = nullptr;
        const OdGeVector3d* alongAt = nullptr;
        // From the second segment on, the jig also gets the insertion point and direction of the
        // line placed just before. The test on first keeps the last line of another part out,
        // since previous survives from one dimension to the next.
        if (!first && !previous.isNull()) {
          YlShBarLineDescriptionPtr line = openAs<YlShBarLineDescription>(previous, OdDb::kForRead, &status);
          if (line.isNull()) return status;
          start = line->insertPoint();
          along = line->getParaVec();
          startAt = &start;
          alongAt = &along;
        }
        jig.reset(new YlShBarDescriptionJig(point, a, b, u"&I", nullptr, upperMask, lower, dimensionId,
                                            &dialogData.dialogOpen, allBars, startAt, alongAt));
        break;
      }
    }
    first = false;
    jig->setPrompts(openPrompt.c_str(), nullptr);
    jig->setAltPrompt(plainPrompt.c_str());
    jig->setKeywordList(keywords.c_str());
    jig->setAngle(angle);
    // The bars of this segment, as against those of the whole dimension, are what the text is
    // about.
    jig->setFirstLastBar(s, e);
    jig->setKeywordCallback(CallOnRowDescParams);
    OdDbObjectId placed;
    const bool done = jig->run(&placed, layerIds[0], layerIds[1], layerIds[3], layerIds[2], layerIds[4], false, false,
                               colors[0], colors[1], colors[2], colors[3], alongDim, alongBars);
    // The jig is destroyed before the dimension it was dragged for is opened for writing again.
    jig.reset();

    dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
    if (dimension.isNull()) return status;
    // The cleanup comes before the test of done, so a cancelled drag also leaves neither the
    // helper entities nor the temporary colour behind.
    for (const OdDbObjectId& id : shown) {
      OdDbObjectPtr entity;
      if (id.openObject(entity, OdDb::kForWrite) == eOk) entity->erase();
    }
    dimension->setColorIndex(color);
    dimension.release();
    if (!done) return 0;

    {
      YlShBarDescriptionPtr description = openAs<YlShBarDescription>(placed, OdDb::kForWrite, &status);
      // Only a dimension described anew has settings to hand over. Its old text angle is replaced
      // by the one measured for this segment, since the new dimension may lie in another
      // direction.
      if (!description.isNull() && takeOverSettings) {
        itemBar.TextAngle = parallel ? alongDim : alongBars;
        description->readSettings(&itemBar, &itemNet);
      }
    }
    dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
    if (dimension.isNull()) return status;
    dimension->setDescDimParallel(parallel);
    dimension->appendDescId(placed, ordinal);
    dimension.release();
    {
      // Laid out now, in the command's step, once the dimension names it: the jig appends it unlaid, and
      // the first draw, which records nothing, filed its texts and attach segments (a save before it wrote none).
      YlShBarDescriptionPtr description = openAs<YlShBarDescription>(placed, OdDb::kForWrite, &status);
      if (!description.isNull()) description->followBars();
    }
    previous = placed;
    if (!walk.next()) break;
  }
  return 0;
}

// ---- the parts of the row ----

int32_t CRowDescCreator::placeParts() {
  // The dimension described anew goes only now: a run that failed before keeps it.
  if (!m_replaced.isNull()) {
    OdDbObjectPtr old;
    if (m_replaced.openObject(old, OdDb::kForWrite) == eOk) old->erase();
    m_replaced = OdDbObjectId();
  }
  makeLayers();
  // n parts are held as n + 1 bounds, so two entries mean one part, and the prompts then speak of
  // one.
  const bool onePart = bounds.length() <= 2;
  const std::u16string first = promptText(onePart ? kTextOnePart : kTextParts),
                       second = promptText(onePart ? kTextOnePartPlain : kTextPartsPlain), keywords = text(kTextKeyword);
  YlShBarRowDimensionJig straight;
  YlShBarArcDimensionJig arc;
  // The jigs keep bare pointers into these strings, which must therefore live until the loop is
  // over.
  straight.promptDialog = arc.promptDialog = first.c_str();
  straight.promptPlain = arc.promptPlain = second.c_str();
  straight.keywords = arc.keywords = keywords.c_str();
  // Both jigs point to the very record the dialog was given, not to a copy, so choices made there
  // during a drag are visible to them.
  straight.descSettings = arc.descSettings = &dialogData;
  straight.layerId = arc.layerId = layerIds[4];

  OdDbObjectId previous, last;
  bool schemesChecked = false, schemeDrawn = false;
  // Neighbouring parts share their boundary bar. Bounds {0, 4, 9} give bars 0 to 4 and 4 to 9, so
  // the dialog shows counts of 5 and 6. A part whose ends coincide is skipped.
  for (unsigned k = 0; k + 1 < bounds.length(); ++k) {
    const int32_t s = bounds[k], e = bounds[k + 1];
    if (e - s <= 0) continue;
    dialogData.barCount = e - s + 1;
    updateDialog();
    // The flag arrays may be shorter than the list of parts; a part without a flag counts as
    // straight and uncurved.
    const bool radial = k < radialPart.length() && radialPart[k];
    OdDbObjectId dimension;
    if (radial) {
      // An arc dimension needs at least three bars: 4 to 6 is taken, 4 to 5 is passed over, while
      // a straight part would accept both.
      if (e - s < 2) continue;
      dialogData.arcPart = 1;
      updateDialog();
      arc.setUp(fixedLength, cuts, s, e, this);
      if (arc.run(dimension) != eOk) break;
    } else {
      dialogData.arcPart = 0;
      updateDialog();
      straight.setUp(isRowCut, fixedLength, cuts, s, e, -2, k < curvedPart.length() && curvedPart[k], this);
      if (straight.run(dimension) != eOk) break;
    }
    // A drag can succeed without leaving a dimension; the next part is then taken up.
    if (dimension.isNull()) continue;
    NotifyRowDimensionObjects(dimension);
    if (placeDescriptions(dimension, previous, radial) != 0) break;
    // Must follow the descriptions: it hides bars and then renews the texts of the finished
    // dimension.
    const int32_t typed = applyDescriptionType(dimension);
    if (typed != 0) return typed;
    last = dimension;
    // The cuts are the same for each part, so they are tested once, after the first placed
    // dimension. If none can carry a scheme, the setting is switched off for the remaining parts
    // as well.
    if (dialogData.drawSchemes && !schemesChecked) {
      schemesChecked = true;
      OdDbObjectIdArray usable;
      SelectSchemeCuts(cuts, usable);
      if (usable.isEmpty()) dialogData.drawSchemes = 0;
    }
    if (dialogData.drawSchemes && drawDroopSchemes(dimension) == 0) schemeDrawn = true;
  }
  // The schemes stand for the bars of the last dimension: its cuts are hidden.
  if (schemeDrawn) {
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(last, OdDb::kForRead);
    OdDbObjectIdArray described;
    if (!dimension.isNull()) dimension->getDescribedBars(described);
    dimension.release();
    for (const OdDbObjectId& id : described) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->setVisibility(OdDb::kInvisible);
    }
  }
  return 0;
}

// Lets the user select the bars to stay visible and leaves the hiding to the dimension. The
// selection set is freed before its contents are judged, so no path out of here leaks it. A
// cancelled or unreadable selection gives kRefused and changes nothing.
int32_t CRowDescCreator::hideAllBut(const OdDbObjectId& dimensionId, bool keepInner) {
  ovPrintf(u"%s", promptText(kTextSelectKept).c_str());
  sds_name set = {0, 0};
  if (sds_ssget(u"_:D", nullptr, nullptr, nullptr, set) != RTNORM) return kRefused;
  OdDbObjectIdArray ids;
  OdArray<int32_t> indexes;
  const bool read = CollectSelectedBars(set, ids, indexes, nullptr);
  sds_ssfree(set);
  if (!read) return kRefused;
  OdResult status = eOk;
  YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
  if (dimension.isNull()) return status;
  return dimension->setInvisibleExcept(ids, indexes, keepInner);
}

// Asks for one bar after another until each segment has its kept bar, as the segment walk itself
// reports. A missed pick only repeats the prompt; any other failure of the selection ends the loop
// and is returned.
int32_t CRowDescCreator::pickKeptBars(const OdDbObjectId& dimensionId, bool keepInner) {
  OdResult status = eOk;
  YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForRead, &status);
  if (dimension.isNull()) return status;
  YlShBarRowDimensionIterator segments(dimension.get(), false);
  dimension.release();
  segments.markGaps();
  const std::u16string prompt = promptText(kTextPickKept);
  for (;;) {
    OdDbObjectIdArray ids;
    OdGePoint3d point;
    const int32_t picked = SelectByCrossing(prompt.c_str(), &ids, &point, isDescribedCut, &cuts, 1, YlRcBarCut::desc(),
                                            1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
    if (picked == CrossingResult::kListCancelled || picked == CrossingResult::kNoBar) continue;
    if (picked != 0) return picked;
    if (ids.isEmpty()) continue;
    int bar = 0;
    // In a row cut all bars share one object id, so the picked bar has to be found as the one
    // nearest to the pick point. With single cuts the id alone names the bar and the number stays
    // 0.
    if (isRowCut) {
      CBarCutScout scout;
      if (const int loaded = scout.loadFromId(ids[0])) return loaded;
      OdGePoint3d nearest;
      if (const int found = scout.findNearest(point, nearest, nullptr, &bar)) return found;
    }
    dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
    if (dimension.isNull()) return status;
    const Orva::ErrorStatus kept = dimension->setInvisibleExcept(ids[0], bar, segments, keepInner);
    // Closed before the message box can appear and before the next pick starts.
    dimension.release();
    if (kept == kPickRefused) {
      ShowMessageById(kTextPickRefused, kWarningIcon);
      continue;
    }
    if (kept != eOk) return kept;
    if (segments.isComplete()) return 0;
  }
}

// Types 1, 7 and 10 keep a selection of bars, 6 and 11 do so with keepInner set; 8 and 9 ask for
// bars segment by segment, again without and with keepInner. Type 5 hides the inner bars without
// asking, and the others hide nothing. The texts are refreshed last, for each type, but not after
// a failed or cancelled step.
int32_t CRowDescCreator::applyDescriptionType(const OdDbObjectId& dimensionId) {
  OdResult status = eOk;
  int32_t type = 0;
  {
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForRead, &status);
    if (dimension.isNull()) return status;
    type = dimension->getDescType();
  }
  int32_t acted = 0;
  switch (type) {
    case 1:
    case 7:
    case 10:
      acted = hideAllBut(dimensionId, false);
      break;
    case 6:
    case 11:
      acted = hideAllBut(dimensionId, true);
      break;
    case 8:
      acted = pickKeptBars(dimensionId, false);
      break;
    case 9:
      acted = pickKeptBars(dimensionId, true);
      break;
    case 5: {
      YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
      if (dimension.isNull()) return status;
      acted = dimension->setInvisibleInnerBars();
      break;
    }
    default:
      break;
  }
  if (acted != 0) return acted;
  YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
  if (dimension.isNull()) return status;
  return dimension->refreshTexts();
}

// Works in two stages: the bars and their points are gathered while the dimension is open for
// reading, then the schemes are drawn with it closed, because each finished one is appended to it
// in a new open for writing. Finding no bar to draw is not an error and gives 0.
int32_t CRowDescCreator::drawDroopSchemes(const OdDbObjectId& dimensionId) {
  struct Scheme {
    int32_t bar;
    OdGePoint3d first, second;
  };
  std::vector<Scheme> schemes;
  OdDbObjectId described;
  {
    OdResult status = eOk;
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForRead, &status);
    if (dimension.isNull()) return status;
    OdArray<OdInt32> states;
    dimension->getVisibilities(states);
    OdDbObjectIdArray objects;
    dimension->getDescribedBars(objects);
    if (!objects.isEmpty()) described = objects[0];
    const int32_t firstBar = dimension->getFirstDescribedBar(), lastBar = dimension->getLastDescribedBar();
    const OdGePoint3d insert = dimension->getInsertPoint();
    const OdGeVector3d sum = dimension->getDirVecSum(), ext = dimension->getExtLineVec();
    const YlShBarArcDimension* arc = YlShBarArcDimension::cast(dimension.get()).get();
    const int32_t n = static_cast<int32_t>(states.length());
    auto add = [&](int32_t bar) {
      // The two points lie at the start and end of the dimension, moved by the extension line
      // vector. On an arc they depend on the bar, so the arc replaces them.
      Scheme scheme{bar, insert + ext, insert + sum + ext};
      if (arc) arc->getDroopPoints(bar, scheme.first, scheme.second);
      schemes.push_back(scheme);
    };
    if (n > 2) {
      // Indexes outside the row count as hidden, so the first bar needs no special case when its
      // neighbours are tested.
      auto visible = [&](int32_t i) { return i >= 0 && i < n && states[i] != 0; };
      int32_t firstVisible = -1;
      // A visible bar gets a scheme if both neighbours are hidden. With states {0, 1, 0, 1, 1, 0},
      // first bar 0 and last bar 5, only bar 1 stands alone; 3 and 4 rule each other out.
      for (int32_t i = std::max(firstBar, 0); i < n && i < lastBar; ++i) {
        if (!visible(i)) continue;
        if (firstVisible < 0) firstVisible = i;
        if (!visible(i - 1) && !visible(i + 1)) add(i);
      }
      // If no bar stands alone, as when all are visible, the first visible one represents the row
      // with a single scheme.
      if (schemes.empty() && firstVisible >= 0) add(firstVisible);
    } else if (n == 2) {
      for (int32_t i = std::max(firstBar, 0); i < n; ++i)
        if (states[i] == 1) {
          add(i);
          break;
        }
    }
  }
  // Held in a local until the function returns, so the module stays referenced while the schemes
  // are drawn.
  const OdRxModulePtr module = StartSchemeModule();
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.orx");
  if (!library) {
    ShowMessageById(kTextModuleMissing, 0);
    return kMissingModule;
  }
  auto droop = GetProcAs<DroopScheme2CutFn>(library, "droopScheme2Cut");
  if (!droop) {
    FreeLibrary(library);
    return kMissingModule;
  }
  for (const Scheme& scheme : schemes) {
    OdDbObjectId made;
    droop(&described, &scheme.first, &scheme.second, scheme.bar, &schemeCutParams, &dimensionId, &made);
    // A scheme that could not be made is passed over; the others are still drawn and appended.
    if (made.isNull()) continue;
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite);
    if (!dimension.isNull()) dimension->appendSchemeId(made);
  }
  FreeLibrary(library);
  return 0;
}

// ---- single cuts ----

namespace {

// What makes single cuts one row: the definition (a yard definition's base), the bar's direction and its
// normal in the drawing.
struct CutKey {
  OdDbObjectId definition;
  OdGeVector3d direction = OdGeVector3d::kXAxis, normal = OdGeVector3d::kYAxis;
};

// False only for a null cut. If the definition cannot be opened, the key keeps the X and Y axes as
// its directions, still turned by the cut's matrices.
bool keyOf(const YlRcBarCut* cut, CutKey& key) {
  if (!cut) return false;
  const OdGeMatrix3d matrix = cut->getCutMatrix() * cut->getTransMatrix();
  key.definition = cut->getDefId();
  OdDbObjectPtr object;
  if (key.definition.openObject(object, OdDb::kForRead) == eOk)
    if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get()) {
      definition->getTangentAt(key.direction, -1);
      // Z cross the tangent turns it a quarter to the left: a tangent along X gives a normal along
      // Y. Comparing both vectors tells mirrored cuts from merely parallel ones.
      key.normal = OdGeVector3d::kZAxis.crossProduct(key.direction);
    }
  OdDbObjectId base;
  // Replaced only after the tangent was read from the cut's own definition. Cuts of different yard
  // definitions with the same base thus get equal keys.
  if (!GetYardBaseId(base, key.definition).isNull()) key.definition = base;
  // Being vectors, these take up rotation, mirroring and scale but no displacement, so cuts at
  // different places along a row still match.
  key.direction.transformBy(matrix);
  key.normal.transformBy(matrix);
  return true;
}

}  // namespace

// Adds to cuts those selected cuts whose key equals that of the first one, the cut originally
// picked. Selected cuts that do not match are dropped silently; the user sees the outcome in
// confirmCuts.
int32_t CRowDescCreator::collectMatchingCuts() {
  ovPrintf(u"%s", promptText(kTextSelectCuts).c_str());
  // The filter admits only entities with this DXF name. The list is allocated by sds_buildlist, so
  // it is released right after the selection, whatever its result.
  sds_resbuf* filter = sds_buildlist(RTDXF0, u"YLRCBARCUT", 0);
  sds_name set = {0, 0};
  const int32_t selected = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (selected != RTNORM) return kRefused;
  CutKey reference;
  {
    OdResult status = eOk;
    YlRcBarCutPtr first = openAs<YlRcBarCut>(cuts.isEmpty() ? OdDbObjectId() : cuts[0], OdDb::kForRead, &status);
    if (first.isNull()) {
      sds_ssfree(set);
      return status;
    }
    keyOf(first.get(), reference);
  }
  // The vectors are compared as transformed, without normalising, so a difference in length beyond
  // 0.01 separates two cuts just as one in direction does.
  const OdGeTol tolerance(0.01, 0.01);
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity;
    OdDbObjectId id;
    if (sds_ssname(set, i, entity) != RTNORM || ovdbGetObjectId(id, entity) != eOk || cuts.contains(id)) continue;
    CutKey key;
    // The temporary pointer closes the cut at the end of this statement. An entity that cannot be
    // opened gives a null pointer, which keyOf turns down.
    if (!keyOf(openAs<YlRcBarCut>(id, OdDb::kForRead).get(), key)) continue;
    if (key.definition == reference.definition && key.direction.isEqualTo(reference.direction, tolerance) &&
        key.normal.isEqualTo(reference.normal, tolerance))
      cuts.append(id);
  }
  sds_ssfree(set);
  return 0;
}

// Shows the collected cuts highlighted while the question is up. The highlight is taken off before
// the answer is looked at, so a refusal leaves no trace in the drawing.
int32_t CRowDescCreator::confirmCuts() {
  auto highlight = [this](bool on) {
    for (const OdDbObjectId& id : cuts) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) continue;
      if (const OdDbEntity* entity = OdDbEntity::cast(object).get()) on ? entity->highlight() : entity->unhighlight();
    }
  };
  highlight(true);
  const int32_t answer = ShowMessageById(kTextConfirmCuts, kYesNoQuestion);
  highlight(false);
  return answer == kYes ? 0 : kRefused;
}

// Puts single cuts in order along the row and makes them one straight part.
void CRowDescCreator::makeOnePart() {
  if (!cuts.isEmpty()) {
    OdGeVector3d direction = OdGeVector3d::kXAxis;
    if (YlRcBarCutPtr first = openAs<YlRcBarCut>(cuts[0], OdDb::kForRead); !first.isNull()) {
      OdInt32 type = 0;
      first->getDimensionDir(direction, type);
    }
    // Descending along the row: the key of each cut is its position's projection on the direction.
    std::vector<std::pair<double, OdDbObjectId>> keyed;
    for (const OdDbObjectId& id : cuts) {
      OdGePoint3d at = OdGePoint3d::kOrigin;
      if (YlRcBarCutPtr cut = openAs<YlRcBarCut>(id, OdDb::kForRead); !cut.isNull()) at = cut->getTransMatrix() * at;
      // Height is dropped so that only the position in plan decides the order.
      at.z = 0;
      keyed.emplace_back(at.asVector().dotProduct(direction), id);
    }
    // With the direction along X and cuts at 100, 300 and 200, the order becomes 300, 200, 100.
    // Bar numbers in bounds are indexes into this order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    cuts.clear();
    for (const auto& k : keyed) cuts.append(k.second);
  }
  // Three cuts give {0, 2}. An empty list gives {0, -1}, a part that placeParts skips.
  bounds = OdArray<int32_t>{0, static_cast<int32_t>(cuts.length()) - 1};
  radialPart = OdArray<uint8_t>{0};
  curvedPart = OdArray<uint8_t>{0};
}

// ---- the runs ----

int32_t CRowDescCreator::placeInsideDialog() {
  openDialog();
  int32_t placed = 0;
  // Whatever a drag throws ends here, with the dialog closed, not in the command table.
  try {
    placed = placeParts();
  } catch (...) {
    CallMsgBox(u"Exception in jigIt", kStopIcon);
    placed = kRefused;
  }
  closeDialog();
  return placed;
}

// A row cut already holds all its bars and is only split into parts; a single cut has to be joined
// by matching ones that the user selects and confirms. The dialog opens only after all this has
// succeeded.
int32_t CRowDescCreator::describeCut(const OdDbObjectId& cutId) {
  OdResult status = eOk;
  {
    YlRcBarCutPtr cut = openAs<YlRcBarCut>(cutId, OdDb::kForRead, &status);
    if (cut.isNull()) return status;
    // These flags and the mark number must be set before the parts are placed, since the jigs and
    // the picking of kept bars depend on them.
    isRowCut = !YlRcBarRowCut::cast(cut.get()).isNull();
    YlRcBarDefinitionPtr definition = openAs<YlRcBarDefinition>(cut->getDefId(), OdDb::kForRead, &status);
    if (definition.isNull()) return status;
    if (!GetDefinitionItemNumber(definition.get(), dialogData.markNumber)) return kRefused;
    isYard = !YlRcBarYardDefinition::cast(definition.get()).isNull();
    fixedLength = !definition->isFreeLengthItem();
  }
  cuts.clear();
  cuts.append(cutId);
  if (isRowCut) {
    if (const int32_t split = splitRowIntoParts()) return split;
    return placeInsideDialog();
  }
  dialogData.drawSchemes = 0;
  if (const int32_t collected = collectMatchingCuts()) return collected;
  if (const int32_t confirmed = confirmCuts()) return confirmed;
  makeOnePart();
  return placeInsideDialog();
}

// Fills the dialog record from the old dimension, so the dialog starts with its former choices,
// then places a new one over the same bars. The early returns below give 0 and leave the old
// dimension in the drawing, because only placeParts erases it.
int32_t CRowDescCreator::redescribe(const OdDbObjectId& dimensionId) {
  OdResult status = eOk;
  OdDbObjectIdArray described;
  int32_t firstBar = 0, lastBar = 0;
  {
    YlShBarRowDimensionPtr dimension = openAs<YlShBarRowDimension>(dimensionId, OdDb::kForWrite, &status);
    if (dimension.isNull()) return status;
    // The bounds are brought up to date before the described bars and their first and last numbers
    // are read.
    dimension->recalcBounds();
    dimension->getDescribedBars(described);
    firstBar = dimension->getFirstDescribedBar();
    lastBar = dimension->getLastDescribedBar();
    dialogData.redescribe = 1;
    dialogData.suppressFirst = dimension->getSuppressFirst();
    dialogData.suppressLast = dimension->getSuppressLast();
    dialogData.drawSchemes = dimension->schemeReclined();
    dialogData.descType = dimension->getDescType();
    // An irregular dimension gives 2 whatever its direction; a regular one gives 1 if it follows
    // the bar direction and 0 if not.
    dialogData.layout = !dimension->getIsRegular() ? 2 : dimension->dimDirectionBar() ? 1 : 0;
    dialogData.ratedDist = dimension->getRatedDist();
    dimension->changeSettings();
    takeOverSettings = dimension->getSettings(itemBar, itemNet);
  }
  // Erased only once the new one is about to be placed.
  m_replaced = dimensionId;
  if (described.isEmpty()) return 0;
  {
    YlRcBarCutPtr cut = openAs<YlRcBarCut>(described[0], OdDb::kForRead, &status);
    if (cut.isNull()) return 0;
    isRowCut = !YlRcBarRowCut::cast(cut.get()).isNull();
    YlRcBarDefinitionPtr definition = openAs<YlRcBarDefinition>(cut->getDefId(), OdDb::kForRead, &status);
    if (definition.isNull()) return 0;
    dialogData.markNumber = definition->getNrItemInt();
  }
  cuts = described;
  // One object is split like a freshly picked row; several are single cuts and are sorted into one
  // part.
  if (cuts.length() == 1) {
    if (splitRowIntoParts() != 0) return 0;
  } else {
    makeOnePart();
  }
  // Replaces the bounds just computed, so that only the old stretch is described. If the row
  // splits at {0, 4, 9} and the dimension covered bars 2 to 7, the bounds become {2, 7}.
  bounds = OdArray<int32_t>{firstBar, lastBar};
  // One part remains, so at most the first flag of each array is kept; an empty array stays empty
  // and counts as straight.
  radialPart.setLogicalLength(std::min(radialPart.length(), 1u));
  curvedPart.setLogicalLength(std::min(curvedPart.length(), 1u));
  placeInsideDialog();
  return 0;
}

// ---- the commands ----

extern "C" void RowDesc_cmd() {
  OdDbObjectId choice;
  sds_name implied = {0, 0};
  if (sds_ssget(u"_I", nullptr, nullptr, nullptr, implied) == RTNORM) {
    int64_t length = 0;
    sds_sslength(implied, &length);
    sds_name entity;
    OdDbObjectId id;
    // An object selected beforehand counts only if it is alone and is a cut or a row dimension;
    // otherwise the command asks as usual.
    if (length == 1 && sds_ssname(implied, 0, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk && !id.isNull()) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) == eOk &&
          (object->isKindOf(YlRcBarCut::desc()) || object->isKindOf(YlShBarRowDimension::desc())))
        choice = id;
    }
    sds_ssfree(implied);
    // The earlier selection is cleared so that it does not stay active through the drags.
    sds_sssetfirst(nullptr, nullptr);
  }
  const std::u16string prompt = promptText(kTextPick);
  OdArray<OdRxClass*> others;
  others.append(YlShBarRowDimension::desc());
  for (;;) {
    if (choice.isNull()) {
      sds_initget(0, u" ");
      OdDbObjectIdArray ids;
      OdGePoint3d point;
      const int32_t picked = SelectByCrossing(prompt.c_str(), &ids, &point, nullptr, nullptr, 1, YlRcBarCut::desc(), 1,
                                              0, &others, nullptr, nullptr, nullptr, 0, nullptr, 0);
      // A pick into the void repeats the prompt; cancelling or any other failure ends the command.
      if (picked == CrossingResult::kListCancelled || picked == CrossingResult::kNoBar) continue;
      if (picked != 0 || ids.isEmpty()) return;
      choice = ids[0];
    }
    bool isCut = false, isDimension = false;
    {
      // The block closes the object before the creator opens it again, for a dimension in write
      // mode.
      OdDbObjectPtr object;
      if (choice.openObject(object, OdDb::kForRead) != eOk) return;
      isCut = object->isKindOf(YlRcBarCut::desc());
      isDimension = object->isKindOf(YlShBarRowDimension::desc());
    }
    if (isCut) {
      CRowDescCreator creator;
      creator.result = creator.describeCut(choice);
      return;
    }
    if (isDimension) {
      CRowDescCreator creator;
      creator.result = creator.redescribe(choice);
      return;
    }
    // An object of neither kind is forgotten; otherwise the loop would examine it again without
    // asking.
    choice = OdDbObjectId();
  }
}

extern "C" void ContDescModi_cmd(void*) {
  const std::u16string prompt = promptText(kTextContentPick);
  OdArray<OdRxClass*> others;
  // Bar summaries can be picked as well as descriptions.
  others.append(YlRcBarSummary::desc());
  for (;;) {
    OdDbObjectIdArray ids;
    const int32_t picked = SelectByCrossing(prompt.c_str(), &ids, nullptr, nullptr, nullptr, 0, YlShBarDescription::desc(),
                                            1, 1, &others, nullptr, nullptr, nullptr, 0, nullptr, 0);
    if (picked != 0 || ids.isEmpty()) return;
    // A description on a locked layer is left as it is: another is asked for.
    if (EditDescriptionQuantities(false, ids[0])) return;
  }
}

extern "C" void ModiCompDesc_cmd(void*) {}
