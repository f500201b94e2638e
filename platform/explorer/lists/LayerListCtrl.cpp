/*
 * Shows the layers of a drawing as rows, draws state cells from the layer records themselves and
 * turns clicks and label edits into changes of those records. insertRecordRow adds a row that
 * carries the layer's id, updateRecordRow writes its texts, and DrawItem opens the layer once so
 * that drawSubItem can read its states. A click on a property cell passes through beginCellEdit,
 * where canEditCell may refuse it, to changeProperty, which gives one value to the clicked layer
 * and the rest of the selection. The sort callback has no access to the list, so the direction is
 * shared state that must be set before a sort starts.
 */
#include "LayerListCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CompareStringsNoCase.h"
#include "DbBlockTableRecord.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "DbPlotSettingsValidator.h"
#include "DbViewport.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvPlUtils.h"
#include "OvPreferenceKey.h"
#include "OvRegen.h"
#include "OvSymbolName.h"
#include "PlotStyleDialogs.h"
#include "PlotStyleServices.h"
#include "ReferencePreviews.h"
#include "sds.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"
#include "ui/listsort.h"

// Exactly 1 reverses the order in CompareLayerRows; any other value sorts ascending, so writers
// should keep it to 0 or 1.
int OEXP_CLayerListCtrl::s_sortDescending = 0;

namespace {

// The pictures' bitmaps in the order of OEXP_CLayerListCtrl::Picture.
constexpr int kPictureBitmaps[] = {25106, 25105, 25109, 25110, 25107, 25108, 25113, 25111, 25112, 25121, 25119,
                                   25120, 25117, 25116, 10180, 10181, 10182, 10183, 10184, 10185, 10186, 10187};

// Gives a null pointer for a null id, for an object that does not open and for one that is not a
// layer, so callers need a single isNull test. The layer stays open as long as the returned
// pointer lives; release it before the same layer is opened for write elsewhere.
OdDbLayerTableRecordPtr openLayer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  if (id.isNull()) return OdDbLayerTableRecordPtr();
  return OdDbLayerTableRecord::cast(id.openObject(mode));
}


void message(int id, const char16_t* fallback) { AfxMessageBox(ExplorerText(id, fallback).c_str(), MB_OK); }

// The list's own manager wins; the global one is asked for only when the context has none. Callers
// still test the result for null.
IOrvaIOManager* ioOf(OEXP_CListCtrl* list) {
  return list->context.ioManager ? static_cast<IOrvaIOManager*>(list->context.ioManager) : getIOManagerInterface(nullptr);
}


COLORREF swatchColor(const OdCmColor& color) {
  // Only indices 1 to 255 have a palette entry, and the palette is zero-based: index 7 reads entry
  // 6. Other colors fall through to their own red, green and blue.
  if (color.isByACI() && color.colorIndex() >= 1 && color.colorIndex() <= 255) {
    const tagRGBQUAD& entry = OrvaSharedGlobals::Get_PaletteColors()[color.colorIndex() - 1];
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
  }
  return RGB(color.red(), color.green(), color.blue());
}


// The sort hands over each row's lParam, which insertRecordRow filled with the id's stub, so both
// values convert straight back to ids. What is stored there and what is read here must stay the
// same type.
int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareLayerRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                          static_cast<int>(column));
}

}  // namespace

// ---------------------------------------------------------------- free functions

OdString LinetypeNameOf(const OdDbObjectId& id) {
  // An id that does not open yields an empty text, so the cell stays blank.
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
  return record.isNull() ? OdString() : record->getName();
}

OdString LayerPercentText(int percent) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i", percent);
  return OdString(buffer);
}

bool IsColorDependentDatabase(OdDbDatabase* database) {
  if (!database) return false;
  try {
    // PSTYLEMODE is 1 in a drawing with color-dependent plot styles and 0 with named ones. A
    // drawing that cannot answer counts as not color-dependent.
    return database->getSysVar(u"PSTYLEMODE")->getInt16() == 1;
  } catch (const OdError&) {
    return false;
  }
}

int LayerCellSpace(CDC* dc) {
  const int width = dc->GetTextExtent(CString(u" ")).cx;
  // The width of a space is the unit for swatch sizes. The fallback keeps the result above zero
  // when measuring fails, and rowCellSpace relies on that: it uses 0 to mean not yet measured.
  return width > 0 ? width : 4;
}

void DrawLayerSwatch(CDC* dc, int left, const RECT& cell, int s, COLORREF color) {
  // With s = 4 the swatch runs from left + 8 to left + 32. Its right edge, 8 * s, is the width
  // drawSubItem reserves before the text, so the two must change together.
  CRect swatch(left + 2 * s, cell.top + s, left + 8 * s, cell.bottom - s);
  dc->FillSolidRect(&swatch, color);
  CBrush black(RGB(0, 0, 0));
  dc->FrameRect(&swatch, &black);
}

// Alpha 255 is opaque and gives 0, alpha 0 gives 100. Integer division rounds down: alpha 127
// gives 12800 / 255 = 50. changeProperty turns 50 percent back into 50 * 255 / 100 = 127, so a
// percentage chosen in the dialog is shown unchanged afterwards.
int TransparencyPercent(OdUInt8 alpha) { return (25500 - 100 * int(alpha)) / 255; }

// Maps a weight in hundredths of a millimetre to one of eight pictures, each limit belonging to
// the lower class: 25 gives 0, 50 gives 2, 211 gives 7. The negative values for by-layer, by-block
// and default fall into class 0. drawSubItem adds the result to kLineweightClasses, so those eight
// pictures must be consecutive.
int LineweightClass(int lineweight) {
  if (lineweight <= 25) return 0;
  if (lineweight <= 40) return 1;
  if (lineweight <= 60) return 2;
  if (lineweight <= 80) return 3;
  if (lineweight <= 100) return 4;
  if (lineweight <= 120) return 5;
  if (lineweight <= 158) return 6;
  return 7;
}

OdDbObjectId PaperViewportOf(OdDbDatabase* database) {
  if (!database) return OdDbObjectId();
  const OdDbObjectId id = database->activeViewportId();
  // In model space the active viewport is a viewport table record, not an OdDbViewport, so the
  // cast fails and the result is null. Callers take null to mean that no per-viewport freezing
  // applies.
  return id.isNull() || OdDbViewport::cast(id.openObject()).isNull() ? OdDbObjectId() : id;
}

OvString LayerColorText(CListCtrl*, const OdCmColor& color) {
  if (color.isByLayer()) return ExplorerText(2800, u"BYLAYER");
  if (color.isByBlock()) return ExplorerText(2801, u"BYBLOCK");
  char buffer[48];
  if (color.isByColor()) {
    std::snprintf(buffer, sizeof buffer, "rgb:%d,%d,%d", color.red(), color.green(), color.blue());
    return OvString(OdString(buffer).c_str());
  }
  if (color.isByACI() || color.isNone()) {
    // A color of method none takes the same path as index 257, so both get the same text.
    const int index = color.isNone() ? 257 : color.colorIndex();
    // The seven standard colors have consecutive text resources: index 1 reads 2802 and index 7
    // reads 2808. Higher indices such as 30 are shown as plain numbers.
    if (index >= 1 && index <= 7) return ExplorerText(2801 + index);
    if (index == 257) return ExplorerText(2809, u"none");
    std::snprintf(buffer, sizeof buffer, "%d", index);
    return OvString(OdString(buffer).c_str());
  }
  return OvString();
}

void RefreshListRow(OEXP_CListCtrl* list, int row) { list->updateRecordRow(row, RecordIdOfRow(list, row)); }

// Decides whether a click or label edit may go ahead, and tells the user why not: a refusal can
// open a message box, so call it once per intended change and not merely to query a state. The
// column is a column id, not a position in the list. The description column ends in the default
// branch, as it is edited in place rather than through changeProperty.
bool CanEditLayerCell(OEXP_CListCtrl* list, const OdDbObjectId& layer, int column) {
  OdDbLayerTableRecordPtr record = openLayer(layer);
  if (record.isNull()) return false;
  OdDbDatabase* database = record->database();
  auto isCurrent = [&] {
    OdDbObjectId current;
    // Without a system variable manager, or when CLAYER cannot be read, no layer counts as current
    // and the checks for the current layer let the edit pass.
    return list->context.sysvarManager && list->context.sysvarManager->getObjectId(u"CLAYER", current, database) == RTNORM &&
           current == layer;
  };
  switch (column) {
    case OEXP_CLayerListCtrl::kName:
      if (layer == database->getLayerZeroId()) return message(10085, u"Layer 0 cannot be renamed."), false;
      // A layer that comes from an external reference carries the drawing's name before a bar, as
      // in PLAN|WALLS. The bar is not allowed in ordinary layer names, so finding one is enough to
      // tell.
      if (record->getName().find(u'|') >= 0) return message(10135, u"A layer of an external reference cannot be renamed."), false;
      return true;
    case OEXP_CLayerListCtrl::kOnOff:
      // The question is asked only when the click would turn the current layer off. Yes keeps it
      // on and therefore refuses the edit; No lets it go ahead.
      if (isCurrent() && !record->isOff())
        return AfxMessageBox(ExplorerText(10089, u"The current layer is turned off. Keep it on?").c_str(),
                             MB_YESNO | MB_ICONQUESTION) != IDYES;
      return true;
    case OEXP_CLayerListCtrl::kAllViewports:
      if (isCurrent()) return message(10092, u"The current layer cannot be frozen."), false;
      return true;
    case OEXP_CLayerListCtrl::kCurrentViewport:
      if (PaperViewportOf(database).isNull()) return message(10090, u"No paper-space viewport is active."), false;
      return true;
    case OEXP_CLayerListCtrl::kPrintStyle:
      return !IsColorDependentStyleMode();
    case OEXP_CLayerListCtrl::kLocked:
    case OEXP_CLayerListCtrl::kNewViewports:
    case OEXP_CLayerListCtrl::kPrint:
    case OEXP_CLayerListCtrl::kColor:
    case OEXP_CLayerListCtrl::kLinetype:
    case OEXP_CLayerListCtrl::kLineweight:
    case OEXP_CLayerListCtrl::kTransparency:
      return true;
    default:
      return false;
  }
}

int CompareLayerRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  OdDbLayerTableRecordPtr a = openLayer(first), b = openLayer(second);
  // Rows whose layer no longer opens compare as equal to everything.
  if (a.isNull() || b.isNull()) return 0;
  int result = 0;
  // The sort passes a column position, which is translated to an id here before the cases are
  // chosen.
  switch (GetCategoryColumnId(0, column)) {
    case OEXP_CLayerListCtrl::kName: result = CompareStringsNoCase(a->getName(), b->getName()); break;
    case OEXP_CLayerListCtrl::kColor: result = a->colorIndex() - b->colorIndex(); break;
    case OEXP_CLayerListCtrl::kLinetype: {
      OdDbSymbolTableRecordPtr la = OdDbSymbolTableRecord::cast(a->linetypeObjectId().openObject());
      OdDbSymbolTableRecordPtr lb = OdDbSymbolTableRecord::cast(b->linetypeObjectId().openObject());
      result = la.isNull() || lb.isNull() ? 0 : la->getName().compare(lb->getName().c_str());
      break;
    }
    // The state columns compare 0 and 1, so ascending order puts layers that are off, locked or
    // frozen first: off against on is 0 - 1 = -1.
    case OEXP_CLayerListCtrl::kOnOff: result = int(!a->isOff()) - int(!b->isOff()); break;
    case OEXP_CLayerListCtrl::kLocked: result = int(!a->isLocked()) - int(!b->isLocked()); break;
    case OEXP_CLayerListCtrl::kAllViewports: result = int(!a->isFrozen()) - int(!b->isFrozen()); break;
    // The special weights are negative, and their absolute values sort among the thinnest: -3
    // counts as 3 and comes before 25.
    case OEXP_CLayerListCtrl::kLineweight: result = std::abs(int(a->lineWeight())) - std::abs(int(b->lineWeight())); break;
    case OEXP_CLayerListCtrl::kTransparency:
      // Compares alpha, not the percentage shown, so ascending order starts with the most
      // transparent layers: 50 percent (alpha 127) comes before 0 percent (alpha 255).
      result = int(oddbLayerTransparency(*a).alpha()) - int(oddbLayerTransparency(*b).alpha());
      break;
    case OEXP_CLayerListCtrl::kPrintStyle: result = a->plotStyleName().compare(b->plotStyleName().c_str()); break;
    case OEXP_CLayerListCtrl::kPrint: result = int(a->isPlottable()) - int(b->isPlottable()); break;
    case OEXP_CLayerListCtrl::kCurrentViewport: {
      OdDbViewportPtr viewport = OdDbViewport::cast(PaperViewportOf(a->database()).openObject());
      // Outside a paper-space viewport the result stays 0 and all rows tie in this column.
      if (!viewport.isNull())
        result = int(!viewport->isLayerFrozenInViewport(first)) - int(!viewport->isLayerFrozenInViewport(second));
      break;
    }
    case OEXP_CLayerListCtrl::kNewViewports: result = int(!a->VPDFLT()) - int(!b->VPDFLT()); break;
    case OEXP_CLayerListCtrl::kDescription: result = a->description().compare(b->description().c_str()); break;
    default: break;
  }
  return OEXP_CLayerListCtrl::s_sortDescending == 1 ? -result : result;
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(OEXP_CLayerListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_KEYDOWN()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

OEXP_CLayerListCtrl::OEXP_CLayerListCtrl(int category) : OEXP_CListCtrl(category) {}

PFNLVCOMPARE OEXP_CLayerListCtrl::sortFunction() const { return sortCallback; }
bool OEXP_CLayerListCtrl::canEditCell(const OdDbObjectId& layer, int column) { return CanEditLayerCell(this, layer, column); }

int OEXP_CLayerListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  if (result == 0) {
    setHeaderInplaceEdit(descriptionColumn());
    m_images.Create(15, 15, ILC_COLOR24 | ILC_MASK, 8, 1);
    HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
    // A picture's index in the image list is its position in the array, and the drawing code uses
    // Picture values as those indices. A new bitmap must therefore be added to the enum and the
    // array at the same place. White pixels become transparent.
    for (int bitmap : kPictureBitmaps) {
      HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(bitmap));
      ImageList_AddMasked(m_images.GetSafeHandle(), picture, RGB(255, 255, 255));
      // The image list keeps its own copy of the pixels, so the loaded bitmap has to be freed
      // here.
      if (picture) DeleteObject(picture);
    }
  }
  LoadColumnWidths(this, OvString(registryKey()), ExplorerCategoryTable[category()].columnCount);
  sortDirection() = 0;
  return result;
}

void OEXP_CLayerListCtrl::OnDestroy() {
  // The widths are read from the columns, so they are saved before the base class takes its part
  // of the window down.
  SaveColumnWidths(this, OvString(registryKey()), ExplorerCategoryTable[category()].columnCount);
  OEXP_CListCtrl::OnDestroy();
}

void OEXP_CLayerListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  // Another drawing's layers take their plot styles from that drawing's table.
  m_plotStylesRead = false;
  // Cleared before the base call, so that rows inserted during it read the new drawing's table;
  // clearing it afterwards would throw that table away again.
  m_plotStyles = OvPsPlotStyleTablePtr();
  OEXP_CListCtrl::setDatabase(database, force);
  if (!database) return;
  int column = 0, direction = 0;
  if (!LoadSortState(OvString(registryKey()), column, direction)) return;
  // Set before sorting because the comparison receives only the column and takes the direction
  // from shared state. Without a saved sort the rows stay in the order they were inserted.
  sortDirection() = direction;
  ui::sortListItems(m_hWnd, sortFunction(), column);
}

// Returns the number of rows added: 0 for a layer of an external reference while the model hides
// those, or when the control refuses the row, otherwise 1. A record that is not a layer throws.
int OEXP_CLayerListCtrl::insertRecordRow(OdDbObject* record, int row) {
  OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(record).get();
  if (!layer) throw OdError(eNotThatKindOfClass);
  if (context.model && !context.model->showDependentLayers() && layer->isDependent()) return 0;
  // The row's texts, its name included, are asked for when it is first shown (updateRecordRow writes
  // them): a drawing of many layers costs one insertion each.
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = row;
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = kNoImage;
  // The row keeps the stub behind the id and not a pointer to the record, so it holds no layer
  // open. Sorting and label editing get their layer back from this value.
  item.lParam = reinterpret_cast<LPARAM>(static_cast<OdDbStub*>(layer->objectId()));
  if (InsertItem(&item) == -1) return 0;
  if (!m_plotStylesRead) {
    // Marked as read before the attempt, so a drawing without a usable table costs one try and not
    // one for every layer.
    m_plotStylesRead = true;
    OdDbDatabase* database = layer->database();
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
    OdDbPlotSettingsPtr layout = model.isNull() ? OdDbPlotSettingsPtr() : OdDbPlotSettings::cast(model->getLayoutId().openObject());
    if (!layout.isNull()) m_plotStyles = OvPlUtils::readTableByFileName(layout->getCurrentStyleSheet());
  }
  return 1;
}

void OEXP_CLayerListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbLayerTableRecordPtr layer = openLayer(id);
  if (layer.isNull()) return;
  // The name as the row's own text: the row no longer asks for its texts.
  const OdString name = layer->getName();
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char16_t*>(name.c_str());
  SetItem(&item);
  // These columns show only the pictures made by drawSubItem. An empty text keeps anything from
  // being written over them.
  for (Column col : {kOnOff, kLocked, kAllViewports, kPrint, kCurrentViewport, kNewViewports}) SetItemText(row, col, u"");
  const OdCmColor color = layer->color();
  SetItemText(row, kColor, (color.colorName().isEmpty() ? LayerColorText(this, color) : OvString(color.colorName().c_str())).c_str());
  SetItemText(row, kLinetype, LinetypeNameOf(layer->linetypeObjectId()).c_str());
  std::u16string weight;
  IOrvaServicesManager* services = ListServicesManager(this);
  // A failed conversion may leave something in the string, so it is cleared and the cell stays
  // empty.
  if (!services || services->lineweightToString(int(layer->lineWeight()), weight) != RTNORM) weight.clear();
  SetItemText(row, kLineweight, weight.c_str());
  SetItemText(row, kTransparency, LayerPercentText(TransparencyPercent(oddbLayerTransparency(*layer).alpha())).c_str());
  OdString style = layer->plotStyleName();
  // Only the word is replaced by its translation; mid(5) keeps the underscore and the number, so
  // Color_7 becomes the translated word followed by _7.
  if (IsColorDependentDatabase(layer->database()) && style.left(6) == u"Color_")
    style = OdString(ExplorerText(10039, u"Color").c_str()) + style.mid(5);
  SetItemText(row, kPrintStyle, style.c_str());
  SetItemText(row, descriptionColumn(), layer->description().c_str());
}

void OEXP_CLayerListCtrl::drawCellPicture(int picture, const RECT& cell, int width, CDC* dc) {
  // Centres a picture 15 pixels wide: in a column of 40 it starts at left + 12. In a column
  // narrower than 16 pixels it starts to the left of the cell.
  m_images.Draw(dc, picture, CPoint(cell.left + width / 2 - 8, cell.top + 1), ILD_TRANSPARENT);
}

// Returns whether a swatch was drawn, so that the caller moves the text aside only then. A missing
// table or an unknown style simply leaves the cell with its text.
bool OEXP_CLayerListCtrl::drawPlotStyleSwatch(const OdString& name, const RECT& cell, int s, CDC* dc) {
  if (!IsColorDependentStyleMode() || m_plotStyles.isNull()) return false;
  OvPsPlotStylePtr style = m_plotStyles->findPlotStyle(name);
  if (style.isNull()) return false;
  OvPsPlotStyleData data;
  style->getData(data);
  // The style keeps red in the third byte, while a COLORREF has it in the lowest, so the bytes are
  // taken apart and packed anew: 0xFF8000 becomes RGB(255, 128, 0).
  DrawLayerSwatch(dc, cell.left, cell, s, RGB((data.color >> 16) & 0xFF, (data.color >> 8) & 0xFF, data.color & 0xFF));
  return true;
}

void OEXP_CLayerListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  // Each cell of the row draws from its layer: one open for the row, not one a cell.
  struct Drawn {
    OEXP_CLayerListCtrl* list;
    // Runs however the drawing ends, an exception included. Without it the layer would stay open
    // after the paint and block a later open for write, and rowLayer could hand out a layer that
    // no longer belongs to the row.
    ~Drawn() {
      list->m_drawnRow = -1;
      list->m_drawnLayer.release();
      list->m_drawnSpace = 0;
    }
  } drawn{this};
  m_drawnLayer = openLayer(RecordIdOfRow(this, static_cast<int>(item->itemID)));
  m_drawnRow = static_cast<int>(item->itemID);
  COrvaListCtrl::DrawItem(item);
}

OdDbLayerTableRecordPtr OEXP_CLayerListCtrl::rowLayer(int row) {
  // A row other than the one being drawn gets an open of its own, so the method also works outside
  // DrawItem.
  return row == m_drawnRow ? m_drawnLayer : openLayer(RecordIdOfRow(this, row));
}

int OEXP_CLayerListCtrl::rowCellSpace(CDC* dc) {
  // Outside DrawItem the width is measured each time and not kept, since nothing would reset it
  // before a different font or device is used.
  if (m_drawnRow < 0) return LayerCellSpace(dc);
  if (!m_drawnSpace) m_drawnSpace = LayerCellSpace(dc);
  return m_drawnSpace;
}

void OEXP_CLayerListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  LVCOLUMNW passed = *column;
  OdDbLayerTableRecordPtr layer = rowLayer(row);
  if (layer.isNull()) return COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
  const int s = rowCellSpace(dc);
  RECT here = cell;
  // On entry cell.right is the left edge of the column about to be drawn, so this cell's own
  // rectangle starts there and is column->cx wide.
  here.left = cell.right;
  here.right = here.left + column->cx;
  const int id = GetCategoryColumnId(category(), col);
  auto reserveSwatch = [&] {
    // Moves the start of the text past the swatch and narrows the column by the same amount, so
    // the right edge stays put: with s = 4, a start of 100 and width of 80 become 132 and 48. The
    // width is changed in a copy, as the caller's column is constant.
    cell.right += 8 * s;
    passed.cx -= 8 * s;
  };
  switch (id) {
    case kColor:
      DrawLayerSwatch(dc, here.left, here, s, swatchColor(layer->color()));
      reserveSwatch();
      break;
    case kPrintStyle:
      if (drawPlotStyleSwatch(layer->plotStyleName(), here, s, dc)) reserveSwatch();
      break;
    case kOnOff: drawCellPicture(layer->isOff() ? kLayerOff : kLayerOn, here, column->cx, dc); break;
    case kLocked: drawCellPicture(layer->isLocked() ? kLockedPicture : kUnlocked, here, column->cx, dc); break;
    case kPrint: drawCellPicture(layer->isPlottable() ? kPlotted : kNotPlotted, here, column->cx, dc); break;
    case kAllViewports: drawCellPicture(layer->isFrozen() ? kFrozen : kThawed, here, column->cx, dc); break;
    case kCurrentViewport: {
      OdDbViewportPtr viewport = OdDbViewport::cast(PaperViewportOf(layer->database()).openObject());
      const int picture = viewport.isNull() ? kNoPaperViewport
                          : viewport->isLayerFrozenInViewport(layer->objectId()) ? kFrozenInViewport : kThawedInViewport;
      drawCellPicture(picture, here, column->cx, dc);
      break;
    }
    case kNewViewports: drawCellPicture(layer->VPDFLT() ? kFrozenInNewViewports : kThawedInNewViewports, here, column->cx, dc); break;
    case kLineweight:
      m_images.Draw(dc, kLineweightClasses + LineweightClass(int(layer->lineWeight())), CPoint(here.left + 2 * s, here.top + 1),
                    ILD_TRANSPARENT);
      reserveSwatch();
      break;
    default: break;
  }
  COrvaListCtrl::drawSubItem(row, col, &passed, cell, dc);
}

// True means the click has been dealt with, also when the edit was refused. False for the name
// column leaves it to label editing.
bool OEXP_CLayerListCtrl::beginCellEdit(int row, int col) {
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  const int regenMode = context.model ? context.model->getRegenMode() : 0;
  const int id = GetCategoryColumnId(category(), col);
  if (id == kName) return false;
  const OdDbObjectId clicked = RecordIdOfRow(this, row);
  OdDbObjectIdArray selected;
  if (context.model && context.model->getRecordEditor()) context.model->getRecordEditor()->getSelectedIds(category(), selected);
  OdDbObjectIdArray others;
  if (selected.size() >= 2) {
    bool among = false;
    for (const OdDbObjectId& one : selected) among = among || one == clicked;
    // The change reaches the whole selection only if the clicked layer is part of it. A click on a
    // row outside a selection of two or more clears that selection and changes the clicked layer
    // alone.
    if (among) others = selected;
    else if (context.model && context.model->getRecordEditor()) context.model->getRecordEditor()->selectNone(context.model->getCategory());
  }
  if (!canEditCell(clicked, id)) return true;
  changeProperty(clicked, id, others, regenMode);
  return true;
}

// Works in two steps: the switch settles the new value and stores it in apply, then apply runs on
// the clicked layer and on the others. Leaving the switch early, as on a cancelled dialog,
// therefore changes nothing. A missing dialog manager is treated like a cancel.
bool OEXP_CLayerListCtrl::changeProperty(const OdDbObjectId& clicked, int id, const OdDbObjectIdArray& others, int regenMode) {
  OdDbLayerTableRecordPtr layer = openLayer(clicked, OdDb::kForWrite);
  if (layer.isNull()) return false;
  // The value every layer of the change gets, applied to one layer open for write.
  std::function<void(OdDbLayerTableRecord*)> apply;
  bool regenerate = false;
  IOrvaIOManager* io = ioOf(this);
  // A state switched: every layer gets the clicked one's new state.
  auto toggle = [&](bool (OdDbLayerTableRecord::*get)() const, void (OdDbLayerTableRecord::*set)(bool)) {
    // The value is taken once from the clicked layer, so a mixed selection ends up uniform: if the
    // clicked layer was on, all permitted layers go off, including those that were off already.
    const bool value = !(layer.get()->*get)();
    apply = [value, set](OdDbLayerTableRecord* l) { (l->*set)(value); };
  };
  switch (id) {
    case kOnOff: toggle(&OdDbLayerTableRecord::isOff, &OdDbLayerTableRecord::setIsOff); regenerate = true; break;
    case kLocked: toggle(&OdDbLayerTableRecord::isLocked, &OdDbLayerTableRecord::setIsLocked); break;
    case kAllViewports: toggle(&OdDbLayerTableRecord::isFrozen, &OdDbLayerTableRecord::setIsFrozen); regenerate = true; break;
    case kNewViewports: toggle(&OdDbLayerTableRecord::VPDFLT, &OdDbLayerTableRecord::setVPDFLT); break;
    case kPrint: toggle(&OdDbLayerTableRecord::isPlottable, &OdDbLayerTableRecord::setIsPlottable); break;
    case kColor: {
      OdCmColor chosen = layer->color();
      if (!io || !io->colorDialog(4, layer->color(), m_hWnd, chosen)) return true;
      apply = [chosen](OdDbLayerTableRecord* l) { l->setColor(chosen); };
      regenerate = true;
      break;
    }
    case kLinetype: {
      OdDbObjectId linetype = layer->linetypeObjectId();
      if (!io || io->linetypeDialog(3, layer->database(), linetype, m_hWnd) != RTNORM) return true;
      apply = [linetype](OdDbLayerTableRecord* l) { l->setLinetypeObjectId(linetype); };
      regenerate = true;
      break;
    }
    case kLineweight: {
      int32_t weight = int32_t(layer->lineWeight());
      if (!io || io->lineweightDialog(layer->database(), weight, m_hWnd, weight) != RTNORM) return true;
      apply = [weight](OdDbLayerTableRecord* l) { l->setLineWeight(OdDb::LineWeight(weight)); };
      regenerate = true;
      break;
    }
    case kTransparency: {
      int32_t percent = 0;
      if (!io || io->transparencyDialog(percent, TransparencyPercent(oddbLayerTransparency(*layer).alpha())) != RTNORM) return true;
      const OdCmTransparency transparency(OdUInt8((100 - percent) * 255 / 100));
      apply = [transparency](OdDbLayerTableRecord* l) { oddbSetLayerTransparency(*l, transparency); };
      regenerate = true;
      break;
    }
    case kPrintStyle:
      // changePlotStyle opens the same layer itself, first for read and then for write, so this
      // open has to end first.
      layer.release();
      return changePlotStyle(clicked);
    default:
      return true;
  }
  apply(layer.get());
  layer.release();
  for (const OdDbObjectId& other : others) {
    // Each further layer is checked on its own, since the clicked one may be allowed where another
    // is not, such as the current layer when freezing. A refused layer is skipped and the rest
    // still change.
    if (other == clicked || !canEditCell(other, id)) continue;
    if (OdDbLayerTableRecordPtr next = openLayer(other, OdDb::kForWrite); !next.isNull()) apply(next.get());
  }
  // One regeneration after the last layer, and only for properties that alter how the drawing
  // looks.
  if (regenerate && regenMode != 0) ovRegen(nullptr);
  return true;
}

bool OEXP_CLayerListCtrl::changePlotStyle(const OdDbObjectId& clicked) {
  OdDbLayerTableRecordPtr layer = openLayer(clicked);
  if (layer.isNull()) return true;
  OdDbDatabase* database = layer->database();
  // The layer was needed only to find its database; it is not held open while the dialog runs.
  layer.release();
  if (OdDbPlotSettings::cast(database->currentLayoutId().openObject()).isNull()) return true;
  const PlotStyleChoice choice = ChoosePlotStyle(database);
  if (choice.result != IDOK || choice.styleName.isEmpty()) return true;
  if (choice.tableChanged) {
    OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(database->currentLayoutId().openObject(OdDb::kForWrite));
    if (layout.isNull()) return false;
    // The table is attached to the layout before the layer gets the style name, because the chosen
    // name belongs to the chosen table.
    database->appServices()->plotSettingsValidator()->setCurrentStyleSheet(layout, choice.tableName);
  }
  if (OdDbLayerTableRecordPtr target = openLayer(clicked, OdDb::kForWrite); !target.isNull())
    target->setPlotStyleName(choice.styleName);
  return true;
}

bool OEXP_CLayerListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(category(), col) != kName) return true;
  if (context.model) context.model->setCurrent();
  return false;
}

bool OEXP_CLayerListCtrl::canDelete(const OdDbObjectId& id) {
  OdDbLayerTableRecordPtr layer = openLayer(id);
  if (layer.isNull()) return false;
  if (id == layer->database()->getLayerZeroId()) return message(10124, u"Layer 0 cannot be deleted."), false;
  if (layer->getName().find(u'|') >= 0) return message(10138, u"A layer of an external reference cannot be deleted."), false;
  return true;
}

int OEXP_CLayerListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  int& descending = sortDirection();
  // All columns share one direction, so each click flips it, even on a different column. It is
  // flipped before the sort, which reads it, and the state is saved only if the sort succeeds.
  descending = descending ? 0 : 1;
  if (ui::sortListItems(m_hWnd, sortFunction(), column)) SaveSortState(OvString(registryKey()), column, descending);
  return 0;
}

void OEXP_CLayerListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  OEXP_CListCtrl::onObjectModified(database, object);
  const OdDbObjectId id = object->objectId();
  OdDbDatabase* db = const_cast<OdDbDatabase*>(database);
  // Freezing in a viewport is stored with the viewport, not with the layer, so no layer reports a
  // change. A change of the current layout or active viewport may thus affect every row, and
  // setting the cells' text makes them repaint.
  if (id != db->currentLayoutId() && id != GetActiveViewportId(db)) return;
  for (int row = 0, n = GetItemCount(); row < n; ++row) SetItemText(row, kCurrentViewport, LPSTR_TEXTCALLBACKW);
}

void OEXP_CLayerListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key != VK_F2) return CListCtrl::OnKeyDown(key, repeat, flags);
  // F2 edits the first selected row; with no selection the key does nothing.
  const int row = GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) EditLabel(row);
}

// A result of 1 stops the edit before the box opens, 0 lets it start. Only the name is checked
// here, so descriptions of layers that cannot be renamed remain editable.
void OEXP_CLayerListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const OdDbObjectId id(reinterpret_cast<OdDbStub*>(info->item.lParam ? info->item.lParam : GetItemData(info->item.iItem)));
  if (!id.isNull() && info->item.iSubItem == 0 && !CanEditLayerCell(this, id, kName)) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

// The result stays 0 on the name path, so the control does not take over the typed text by itself.
// The row gets its new name only after the record has accepted it.
void OEXP_CLayerListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  if (info->item.iSubItem == descriptionColumn()) {
    if (OdDbLayerTableRecordPtr layer = openLayer(id, OdDb::kForWrite); !layer.isNull())
      layer->setDescription(info->item.pszText ? OdString(info->item.pszText) : OdString());
    COrvaListCtrl::onEndLabelEdit(header, result);
    return;
  }
  // A null text means that the edit was cancelled.
  if (info->item.iSubItem != 0 || !info->item.pszText) return;
  const OvString name(info->item.pszText);
  if (!isValidSymbolName(name)) {
    ShowInvalidNameMessage();
    return;
  }
  OdDbLayerTableRecordPtr layer = openLayer(id, OdDb::kForWrite);
  if (layer.isNull() || id == layer->database()->getLayerZeroId()) return;
  try {
    // setName throws when the drawing rejects the name, for instance a duplicate. The row's text
    // is set after it, so on failure the old name remains and the user gets the error.
    layer->setName(OdString(name.c_str()));
    SetItemNameText(this, name, info->item.iItem);
  } catch (const OdError& error) {
    ShowRenameError(this, error.code());
  }
}
