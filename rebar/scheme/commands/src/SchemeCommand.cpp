/*
 * Runs the interactive command that draws bar schemes. Picked objects are reduced to the cut views
 * behind them, which must share one formwork element; an empty answer leads to a rotation prompt
 * and a run without cut views. The dialog then settles the options, the bars are gathered into
 * plan, elevation, other and element lists, and CreateAndPlaceSchemes draws from those lists. The
 * masks are stored only after the dialog is accepted.
 */
#include "SchemeCommand.h"

#include <cmath>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbTextFormat.h"
#include "FormworkLookups.h"
#include "OvEdSelectionSet.h"
#include "PlacementCollection.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeCreation.h"
#include "SchemeDialog.h"
#include "SchemeMasks.h"
#include "SchemeRecords.h"
#include "SummaryServices.h"
#include "TZDataIteming.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"
#include "win/text.h"

namespace {
constexpr int kWarning = 48;
constexpr double kPi = 3.141592653589793;

OdDbDatabase* WorkingDatabase() {
  return oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
}

void AddOnce(OdArray<OdDbObjectId>& list, const OdDbObjectId& id) {
  if (!id.isNull() && !list.contains(id)) list.append(id);
}
}  // namespace

void SchemeDesc() {}
void BarSummaryAlign() {}

// Appends to ids without clearing it. An entity that yields no valid id is passed over, and an
// unreadable set adds nothing.
void SelectionToIds(const sds_name set, OdArray<OdDbObjectId>& ids) {
  int64_t n = 0;
  if (sds_sslength(set, &n) != RTNORM) return;
  for (int64_t i = 0; i < n; ++i) {
    sds_name entity = {0, 0};
    if (sds_ssname(set, i, entity) != RTNORM) continue;
    OdDbObjectId id;
    if (ovdbGetObjectId(id, entity) == eOk && id.isValid()) AddOnce(ids, id);
  }
}

// A picked cut view stands for itself, while a bar cut or formwork cut is replaced by the view it
// belongs to. Two cuts of one view therefore give a single id, and other kinds of object are
// ignored.
void ResolveCutViews(const OdArray<OdDbObjectId>& picked, OdArray<OdDbObjectId>& cutViews) {
  for (const OdDbObjectId& id : picked) {
    // Holds the object open while the raw pointers from the casts below are in use.
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull()) continue;
    if (object->isKindOf(YlRcCutView::desc())) AddOnce(cutViews, id);
    else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) AddOnce(cutViews, cut->getCutViewId());
    else if (const YlRcFormworkCut2d* cut2d = YlRcFormworkCut2d::cast(object).get())
      AddOnce(cutViews, cut2d->getCutViewId());
  }
}

// The mark, attachment line and angle fields are reset even when there are no base settings to
// copy; the result only tells whether there were.
bool LoadSchemeItemingSettings(TZDataItemingBar& record) {
  const TZDataItemingBar* base = getDataItemingBar();
  if (base) record.copyFrom(*base);
  record.BoundMarkAlongPos = false;
  record.BoundMark = record.BoundMarkOnObject = record.BoundMarkFree = 0;
  record.BoundMarkSize = 0.0;
  record.AttachLine = record.AttachLinePerpToText = false;
  record.AttachLineLength = 0.0;
  record.TextAngle = 0.0;
  return base != nullptr;
}

void FixItemingTextStyles(TZDataItemingBar& record) {
  OdDbDatabase* db = WorkingDatabase();
  if (!db) return;
  OdString current;
  if (OdDbSymbolTableRecordPtr style = OdDbSymbolTableRecord::cast(db->getTEXTSTYLE().openObject()); !style.isNull())
    current = style->getName();
  if (current.isEmpty()) current = u"STANDARD";
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
  // A null or empty name counts as missing, and so does every name when the style table can't be
  // opened.
  auto missing = [&table](const char16_t* name) {
    return !name || !*name || table.isNull() || !table->has(OdString(name));
  };
  if (missing(record.getTextStyleNumItem())) record.setTextStyleNumItem(current.c_str());
  if (missing(record.getTextStyleDescItem())) record.setTextStyleDescItem(current.c_str());
}

void Scheme_cmd() {
  SchemeData data;
  SchemeSettings settings;
  SchemeLineSettings lines;
  TZDataItemingBar itemSettings;
  OdArray<OdDbObjectId> cutViews;
  OdDbObjectId element;
  const std::u16string prompt = u"\n" + LoadDbText(5643);
  bool withCutViews = false;
  for (;;) {
    OvEdSelectionSetPtr selection;
    const int32_t status =
        ovedSSGet(prompt.c_str(), u":?", nullptr, nullptr, selection, true, false, true, true, nullptr);
    if (status == RTERROR) break;
    // Enter without a pick: the angle is shown in degrees but kept in radians, so a Rotation of
    // pi/2 is offered as 90.000. Another Enter keeps it, and cancelling ends the command.
    if (status == RTNONE) {
      const std::u16string ask =
          LoadDbText(5763) + u" <" + win::format(u"%.3f", data.Rotation * 180.0 / kPi) + u">:";
      sds_real angle = data.Rotation;
      const int32_t answered = sds_getangle(nullptr, ask.c_str(), &angle);
      if (answered == RTCAN) return;
      if (answered == RTNORM) data.Rotation = angle;
      break;
    }
    if (status != RTNORM || selection.isNull()) return;
    sds_name set = {0, 0};
    OdArray<OdDbObjectId> picked;
    if (ovSSetToName(selection.get(), set) == eOk) {
      SelectionToIds(set, picked);
      sds_ssfree(set);
    }
    cutViews.clear();
    ResolveCutViews(picked, cutViews);
    element = OdDbObjectId();
    GetCommonFormworkOfCutViews(cutViews, element);
    if (!element.isNull()) {
      withCutViews = true;
      break;
    }
    // Without a common element the pick is refused and the prompt comes round again.
    CallMsgBoxByIdWithName(5644, kWarning);
    cutViews.clear();
  }
  // Must come before the dialog call, which takes these ids as its candidates and narrows them to
  // the elements it can list.
  CollectModelSpaceFormworks(data.ElemIds);
  LoadSchemeItemingSettings(itemSettings);
  LoadSchemeMasks(&settings);
  if (CallSchemeDialog(data, settings, lines, &itemSettings, "showSummaryDlg") != 1) return;
  StoreSchemeMasks(&settings);
  // Done after the dialog, since the user may have changed the style names there.
  FixItemingTextStyles(itemSettings);
  PlacementList plan, elevation, other, elements;
  if (withCutViews) {
    OdArray<OdDbObjectId> barCuts;
    CollectCutViewBarCuts(data.BarsFrom, cutViews, barCuts);
    SortCutsIntoPlacements(barCuts, data, settings, plan, elevation, other);
  }
  if (data.BarsFrom == 0 || data.BarsFrom == 1)
    CollectElementPlacements(plan, elevation, other, data, settings, elements);
  else if (data.BarsFrom == 2)
    settings.ElemFilter.append(element);
  CreateAndPlaceSchemes(plan, elevation, other, elements, data, settings, lines, &itemSettings);
}
