/*
 * Shows, sorts and changes the layer properties that hold in the drawing's active viewport, next
 * to the columns taken over from the layer list. The list stores none of these values: filling,
 * drawing, comparing and changing each open the layer record by its id and ask the database for
 * the active viewport at that moment. A press arrives in changeProperty, which asks the host's
 * dialog, writes the override to the clicked layer and to the others that may be edited, and then
 * fills the clicked row again. Column ids from kVpColor (12) up belong to this list; lower ones
 * mostly go on to the base class.
 */
#include "LayoutLayerListCtrl.h"

#include <cstdio>

#include "CompareStringsNoCase.h"
#include "DbDictionary.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "DbPlaceHolder.h"
#include "DbPlotSettingsValidator.h"
#include "DbViewport.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvRegen.h"
#include "PlotStyleDialogs.h"
#include "PlotStyleServices.h"
#include "ReferencePreviews.h"
#include "sds.h"
#include "ui/gdi.h"

// Kept apart from the layer list's flag, so that turning the order of one kind of list leaves the
// other alone. It is static because the comparison gets two ids and a column, but no list to ask.
int OEXP_CLayerListForLayoutSpaceCtrl::s_sortDescending = 0;

namespace {

using List = OEXP_CLayerListForLayoutSpaceCtrl;

// The host's request that refreshes the display after a freeze or thaw in a viewport.
constexpr int32_t kRegenerateRequest = 4233;

// Gives a null pointer for a null id and for an object that is no layer, so callers test isNull()
// before use.
OdDbLayerTableRecordPtr openLayer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  if (id.isNull()) return OdDbLayerTableRecordPtr();
  return OdDbLayerTableRecord::cast(id.openObject(mode));
}

// A plot-style name as the layout list shows it: in colour-dependent mode a name holding "_" reads as the
// explorer's "Color" and the name past its first five characters.
OdString plotStyleText(OdDbDatabase* database, const OdString& name) {
  // Example: where the explorer's word is "Farbe", the style "Color_7" has "_7" from its sixth
  // character on and reads "Farbe_7".
  if (IsColorDependentDatabase(database) && name.find(u'_') >= 0)
    return OdString(ExplorerText(10039, u"Color").c_str()) + name.mid(5);
  return name;
}

COLORREF ownRgb(const OdCmColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// Compares instead of subtracting, so that large values cannot overflow, and reduces a result of
// any size to -1, 0 or 1.
int compareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// The first two values are the stub pointers of the rows' object ids, turned back into ids here.
// The third is the column's position, which CompareLayoutLayerRows maps to a column id.
int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareLayoutLayerRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                                static_cast<int>(column));
}

// The list's own context comes first, the global interface second. The result can be null, so
// callers test it and then do without the dialog or command.
IOrvaIOManager* ioOf(OEXP_CListCtrl* list) {
  return list->context.ioManager ? static_cast<IOrvaIOManager*>(list->context.ioManager) : getIOManagerInterface(nullptr);
}

}  // namespace

// ---------------------------------------------------------------- free functions

const OdChar* IndexColorText(OdInt16 index, OdString* destination) {
  // Static, so that the returned pointer stays valid after the call.
  static OdString text;
  // Index 1 takes the first entry and index 7 the last, hence the index - 1 below.
  static constexpr int kNames[] = {35505, 35510, 35498, 35495, 35490, 35502, 35507};  // 1 to 7
  auto hostText = [](int id) { return OdString(__ResourceString(uint32_t(id), u"ORVA_RC2").str().c_str()); };
  if (index == 0) text = u"BYBLOCK";
  else if (index == 256) text = u"BYLAYER";
  else if (index >= 1 && index <= 7) text = hostText(kNames[index - 1]);
  else if (index >= 8 && index <= 255) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%d", int(index));
    text = OdString(buffer);
  } else {
    // An index below 0 or above 256 gets the same text as index 7.
    text = hostText(35507);
  }
  if (destination) *destination = text;
  return text.c_str();
}

bool CanEditLayoutLayerCell(OEXP_CListCtrl* list, const OdDbObjectId& layer, int column) {
  switch (column) {
    case List::kCurrentViewport:
    case List::kNewViewports: {
      OdDbLayerTableRecordPtr record = openLayer(layer);
      if (record.isNull()) return false;
      // The comma shows the message first and then makes the whole expression false.
      if (PaperViewportOf(record->database()).isNull())
        return AfxMessageBox(ExplorerText(10090, u"No paper-space viewport is active.").c_str(), MB_OK), false;
      return true;
    }
    case List::kVpPrintStyle: return !openLayer(layer).isNull() && !IsColorDependentStyleMode();
    case List::kVpColor:
    case List::kVpLinetype:
    case List::kVpLineweight:
    case List::kVpTransparency: return !openLayer(layer).isNull();
    // Lower ids follow the layer list's rules. Higher ones must not reach them, because the two
    // enums overlap: 12 is kVpColor here but kDescription there. kLayoutDescription (17) is
    // therefore refused here.
    default: return column < List::kVpColor && CanEditLayerCell(list, layer, column);
  }
}

int CompareLayoutLayerRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  OdDbLayerTableRecordPtr a = openLayer(first), b = openLayer(second);
  // A layer that cannot be opened compares equal to any other, whatever the direction.
  if (a.isNull() || b.isNull()) return 0;
  const OdDbObjectId viewport = a->database()->activeViewportId();
  // The control passes a column position; the cases below are column ids of category 9.
  const int id = GetCategoryColumnId(9, column);
  int result = 0;
  switch (id) {
    case List::kName: result = CompareCodeUnits(a->getName(), b->getName()); break;
    case List::kLineweight: result = int(a->lineWeight()) - int(b->lineWeight()); break;
    // Colours are ordered by index and not by their shown text, so 9 comes before 10.
    case List::kVpColor: result = a->color(viewport).colorIndex() - b->color(viewport).colorIndex(); break;
    case List::kVpLinetype: {
      OdDbSymbolTableRecordPtr la = OdDbSymbolTableRecord::cast(a->linetypeObjectId(viewport).openObject());
      OdDbSymbolTableRecordPtr lb = OdDbSymbolTableRecord::cast(b->linetypeObjectId(viewport).openObject());
      result = la.isNull() || lb.isNull() ? 0 : CompareCodeUnits(la->getName(), lb->getName());
      break;
    }
    case List::kVpLineweight: result = int(a->lineWeight(viewport)) - int(b->lineWeight(viewport)); break;
    case List::kVpTransparency:
      // Alpha runs against the per cent in the cell: ascending order puts alpha 0 (shown as 100)
      // before alpha 255 (shown as 0).
      result = int(a->transparency(viewport).alpha()) - int(b->transparency(viewport).alpha());
      break;
    case List::kVpPrintStyle: result = CompareCodeUnits(a->plotStyleName(viewport), b->plotStyleName(viewport)); break;
    case List::kLayoutDescription: result = CompareCodeUnits(a->description(), b->description()); break;
    default:
      // An id from 12 up without a case above leaves the result at 0, as the layer list would read
      // such an id as a column of its own.
      if (id >= List::kDescription) break;
      // The layer list's comparison, in its ascending direction.
      result = compareInts(CompareLayerRows(first, second, id) * (OEXP_CLayerListCtrl::s_sortDescending == 1 ? -1 : 1), 0);
      break;
  }
  // This list's direction is applied once, here. If the layer list is descending and this one
  // ascending, layers A and B come back from CompareLayerRows as 1, the factor -1 makes that -1,
  // and A stays ahead of B.
  return List::s_sortDescending == 1 ? -result : result;
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(OEXP_CLayerListForLayoutSpaceCtrl, OEXP_CLayerListCtrl)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void OEXP_CLayerListForLayoutSpaceCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) { CListCtrl::OnKeyDown(key, repeat, flags); }

// Belongs together with sortDirection(): the comparison behind this callback reads the same flag
// that sortDirection() hands out.
PFNLVCOMPARE OEXP_CLayerListForLayoutSpaceCtrl::sortFunction() const { return sortCallback; }

bool OEXP_CLayerListForLayoutSpaceCtrl::canEditCell(const OdDbObjectId& layer, int column) {
  return CanEditLayoutLayerCell(this, layer, column);
}

void OEXP_CLayerListForLayoutSpaceCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  // The base goes first, because the colour and print style texts set below replace the ones in
  // its columns.
  OEXP_CLayerListCtrl::updateRecordRow(row, id);
  OdDbLayerTableRecordPtr layer = openLayer(id);
  if (layer.isNull()) return;
  OdDbDatabase* database = layer->database();
  const OdDbObjectId viewport = database->activeViewportId();
  SetItemText(row, kColor, IndexColorText(layer->colorIndex()));
  SetItemText(row, kPrintStyle, plotStyleText(database, layer->plotStyleName()).c_str());
  SetItemText(row, kVpColor, IndexColorText(layer->color(viewport).colorIndex()));
  SetItemText(row, kVpLinetype, LinetypeNameOf(layer->linetypeObjectId(viewport)).c_str());
  std::u16string weight;
  IOrvaServicesManager* services = ListServicesManager(this);
  // Without the service, or when it fails, the text is emptied, so the cell goes blank instead of
  // keeping an old weight.
  if (!services || services->lineweightToString(int(layer->lineWeight(viewport)), weight) != RTNORM) weight.clear();
  SetItemText(row, kVpLineweight, weight.c_str());
  SetItemText(row, kVpTransparency, LayerPercentText(TransparencyPercent(layer->transparency(viewport).alpha())).c_str());
  SetItemText(row, kVpPrintStyle, plotStyleText(database, layer->plotStyleName(viewport)).c_str());
}

void OEXP_CLayerListForLayoutSpaceCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  const int id = GetCategoryColumnId(category(), col);
  // The columns this class treats itself. Viewport linetype and transparency fall in the range
  // too, but have no picture and end in the default case as plain text.
  const bool own = id == kColor || id == kNewViewports || (id >= kVpColor && id <= kVpPrintStyle);
  OdDbLayerTableRecordPtr layer = own ? rowLayer(row) : OdDbLayerTableRecordPtr();
  // One test covers two cases: a column left to the base, and a layer that could not be opened.
  if (layer.isNull()) return OEXP_CLayerListCtrl::drawSubItem(row, col, column, cell, dc);
  // A copy, so that narrowing the column for a swatch does not change the caller's width.
  LVCOLUMNW passed = *column;
  const int s = rowCellSpace(dc);
  RECT here = cell;
  // On entry the rectangle still covers the previous column, so its right edge is where this
  // column begins.
  here.left = cell.right;
  here.right = here.left + column->cx;
  // Moves the text past the picture and keeps the column's right edge. With a space of 4 and a
  // width of 120, the text starts 32 further right and is 88 wide, so it still ends at 120 and the
  // next column starts in its place.
  auto reserveSwatch = [&] {
    cell.right += 8 * s;
    passed.cx -= 8 * s;
  };
  OdDbDatabase* database = layer->database();
  const OdDbObjectId viewport = database->activeViewportId();
  switch (id) {
    case kColor:
      DrawLayerSwatch(dc, here.left, here, s, ownRgb(layer->color()));
      reserveSwatch();
      break;
    case kVpColor:
      DrawLayerSwatch(dc, here.left, here, s, ownRgb(layer->color(viewport)));
      reserveSwatch();
      break;
    case kVpPrintStyle:
      // Room is taken only when a swatch was drawn; otherwise the name starts at the column's left
      // edge.
      if (drawPlotStyleSwatch(layer->plotStyleName(viewport), here, s, dc)) reserveSwatch();
      break;
    case kNewViewports: {
      const int picture = PaperViewportOf(database).isNull() ? kNotApplicable
                          : layer->VPDFLT()                  ? kFrozenInNewViewports
                                                             : kThawedInNewViewports;
      drawCellPicture(picture, here, column->cx, dc);
      break;
    }
    case kVpLineweight:
      m_images.Draw(dc, kLineweightClasses + LineweightClass(int(layer->lineWeight(viewport))), CPoint(here.left + 2 * s, here.top + 1),
                    ILD_TRANSPARENT);
      reserveSwatch();
      break;
    default: break;
  }
  // Passes over the layer list's version, since the picture is already drawn and ids from 12 up
  // have another meaning there.
  COrvaListCtrl::drawSubItem(row, col, &passed, cell, dc);
}

bool OEXP_CLayerListForLayoutSpaceCtrl::changeProperty(const OdDbObjectId& clicked, int id, const OdDbObjectIdArray& others,
                                                       int regenMode) {
  if (id == kCurrentViewport) return freezeInViewport(clicked, others, regenMode);
  if (id == kVpPrintStyle) return changeViewportPlotStyle(clicked);
  if (id < kVpColor || id > kVpTransparency) return OEXP_CLayerListCtrl::changeProperty(clicked, id, others, regenMode);
  OdDbLayerTableRecordPtr layer = openLayer(clicked, OdDb::kForWrite);
  if (layer.isNull()) return false;
  OdDbDatabase* database = layer->database();
  const OdDbObjectId viewport = database->activeViewportId();
  IOrvaIOManager* io = ioOf(this);
  // Looked up before the dialog opens and used at the end to fill the row again.
  const int row = FindItemByObjectId(this, clicked);
  // The override every layer of the change gets, for the active viewport.
  std::function<void(OdDbLayerTableRecord*)> apply;
  switch (id) {
    case kVpColor: {
      OdCmColor chosen = layer->color(viewport);
      if (io && io->colorDialog(4, layer->color(viewport), m_hWnd, chosen))
        apply = [chosen, viewport](OdDbLayerTableRecord* l) { l->setColor(chosen, viewport); };
      break;
    }
    case kVpLinetype: {
      // Goes in as the current linetype and comes back as the chosen one.
      OdDbObjectId linetype = layer->linetypeObjectId(viewport);
      if (io && io->linetypeDialog(3, database, linetype, m_hWnd) == RTNORM)
        apply = [linetype, viewport](OdDbLayerTableRecord* l) { l->setLinetypeObjectId(linetype, viewport); };
      break;
    }
    case kVpLineweight: {
      int32_t weight = int32_t(layer->lineWeight(viewport));
      if (io && io->lineweightDialog(database, weight, m_hWnd, weight) == RTNORM)
        apply = [weight, viewport](OdDbLayerTableRecord* l) { l->setLineWeight(OdDb::LineWeight(weight), viewport); };
      break;
    }
    case kVpTransparency: {
      int32_t percent = 0;
      if (io && io->transparencyDialog(percent, TransparencyPercent(layer->transparency(viewport).alpha())) == RTNORM) {
        // Turns the per cent into an alpha byte, rounding down: 0 gives 255, 30 gives 70 * 255 /
        // 100 = 178, and 100 gives 0.
        const OdCmTransparency transparency(OdUInt8((100 - percent) * 255 / 100));
        apply = [transparency, viewport](OdDbLayerTableRecord* l) { l->setTransparency(transparency, viewport); };
      }
      break;
    }
    default: break;
  }
  // An empty function means that the dialog was cancelled or no host was there to show it. Without
  // an active viewport there is nothing to attach the override to.
  if (apply && !viewport.isNull()) {
    apply(layer.get());
    // The clicked layer is closed before the loop checks and opens the others.
    layer.release();
    for (const OdDbObjectId& other : others) {
      // The clicked layer may be among the selected ones and already has its change; each other
      // layer has to pass the edit check by itself.
      if (other == clicked || !canEditCell(other, id)) continue;
      if (OdDbLayerTableRecordPtr next = openLayer(other, OdDb::kForWrite); !next.isNull()) apply(next.get());
    }
    if (regenMode != 0) ovRegen(nullptr);
  }
  // Covers the paths that applied nothing. The record must no longer be held for writing when the
  // row is read from it again.
  layer.release();
  // The row is written again whatever the dialog answered.
  if (row >= 0) RefreshListRow(this, row);
  return true;
}

bool OEXP_CLayerListForLayoutSpaceCtrl::freezeInViewport(const OdDbObjectId& clicked, const OdDbObjectIdArray& others, int regenMode) {
  OdDbLayerTableRecordPtr layer = openLayer(clicked);
  if (layer.isNull()) return false;
  OdDbDatabase* database = layer->database();
  layer.release();
  OdDbViewportPtr viewport = OdDbViewport::cast(PaperViewportOf(database).openObject(OdDb::kForWrite));
  // Reached when no paper-space viewport is active; the press then changes nothing.
  if (viewport.isNull()) return true;
  // Every layer goes the way the clicked one goes: a frozen one thaws them all.
  const bool thaw = viewport->isLayerFrozenInViewport(clicked);
  // The clicked layer is changed alone first and stays in the list for the second call. As the
  // direction was fixed before either call, it goes the same way again and does not flip back.
  OdDbObjectIdArray ids{clicked};
  auto change = [&] {
    if (thaw) viewport->thawLayersInViewport(ids);
    else viewport->freezeLayersInViewport(ids);
  };
  change();
  if (!others.isEmpty()) {
    for (const OdDbObjectId& one : others)
      if (canEditCell(one, kCurrentViewport)) ids.push_back(one);
    change();
  }
  // Closes the viewport before the host is asked to refresh the display.
  viewport.release();
  if (regenMode != 0)
    if (IOrvaIOManager* io = ioOf(this)) io->executeHostCommand(kRegenerateRequest, 0);
  return true;
}

bool OEXP_CLayerListForLayoutSpaceCtrl::changeViewportPlotStyle(const OdDbObjectId& clicked) {
  OdDbLayerTableRecordPtr layer = openLayer(clicked);
  if (layer.isNull()) return true;
  OdDbDatabase* database = layer->database();
  // The layer is not kept open while the user chooses; it is opened again for writing once a name
  // is known.
  layer.release();
  if (OdDbPlotSettings::cast(database->currentLayoutId().openObject()).isNull()) return true;
  const PlotStyleChoice choice = ChoosePlotStyle(database);
  if (choice.result != IDOK) return true;
  const int row = FindItemByObjectId(this, clicked);
  if (!choice.styleName.isEmpty()) {
    // The chosen table is set on the current layout before the layer is given a style name from
    // it.
    if (choice.tableChanged) {
      OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(database->currentLayoutId().openObject(OdDb::kForWrite));
      if (layout.isNull()) return false;
      database->appServices()->plotSettingsValidator()->setCurrentStyleSheet(layout, choice.tableName);
    }
    const OdDbObjectId viewport = database->activeViewportId();
    // With colour-dependent styles, or without an active viewport, no name is written and the row
    // is just filled again.
    if (!IsColorDependentDatabase(database) && !viewport.isNull()) {
      // A name the drawing's plot-style names do not hold yet gets its placeholder first.
      OdDbDictionaryPtr names = OdDbDictionary::cast(database->getPlotStyleNameDictionaryId(true).openObject());
      OdDbObjectId entry;
      // A missing dictionary gives a code that matches neither test below, so the layer keeps its
      // style.
      const OdResult found = names.isNull() ? eNullObjectId : names->getAt(choice.styleName, entry);
      if (found == eKeyNotFound) {
        // The dictionary is opened for reading and raised to writing just when an entry has to be
        // added.
        names->upgradeOpen();
        names->setAt(choice.styleName, OdDbPlaceHolder::createObject());
      }
      if (found == eOk || found == eKeyNotFound)
        if (OdDbLayerTableRecordPtr target = openLayer(clicked, OdDb::kForWrite); !target.isNull())
          target->setPlotStyleName(choice.styleName, viewport);
    }
  }
  if (row >= 0) RefreshListRow(this, row);
  return true;
}
