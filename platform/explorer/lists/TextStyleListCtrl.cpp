/*
 * Shows a drawing's text styles as rows and writes edits made in the cells back to the style
 * records. Each row carries its style's object id, which sorting, drawing and editing use to open
 * the record again. A press goes through beginCellEdit, which toggles the picture columns itself.
 * For the combo box columns, canEditCell and fillControl prepare the control, and onEndLabelEdit
 * checks the finished text or choice and stores it. Both writing paths extend a change to a
 * selection of two or more and end in regenerateWhenAsked. The sort direction is static, so all
 * lists of this class share it.
 */
#include "TextStyleListCtrl.h"

#include <cmath>
#include <functional>

#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "FontComboBoxes.h"
#include "OdCodePage.h"
#include "OdError.h"
#include "OvHostInterfaces.h"
#include "OvRegen.h"
#include "OvSymbolName.h"
#include "sds.h"
#include "ui/gdi.h"
#include "ui/listsort.h"
#include "win/text.h"

int OEXP_CTextStyleListCtrl::s_sortDescending = 0;
// The starting values 0, 2 and 4 equal the indexes OnCreate receives when its six pictures load in
// order. The clear picture of each flag sits at the index itself and the set picture one above it.
int OEXP_CTextStyleListCtrl::s_backwardsPicture = 0;
int OEXP_CTextStyleListCtrl::s_upsideDownPicture = 2;
int OEXP_CTextStyleListCtrl::s_verticalPicture = 4;

namespace {

using C = OEXP_CTextStyleListCtrl;
// Column widths and the sort state are both stored under this key.
const char16_t* const kKey = u"Explorer\\Textstyles";
// Indexes ExplorerCategoryTable and must agree with the 2 that the constructor hands to
// OEXP_CListCtrl.
constexpr int kCategory = 2;
// The steepest oblique angle a style takes, in radians (a little over 84.99 degrees).
constexpr double kMaxOblique = 1.483350001;

// Never returns a null pointer: an id that cannot be opened, or a record of another class, ends in
// an OdError. Callers that may hold a null id have to test it first.
OdDbTextStyleTableRecordPtr openStyle(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.safeOpenObject(mode);
  OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object);
  if (style.isNull()) throw OdError(eNotThatKindOfClass);
  return style;
}

// The font settings of one style, as fontOf reads them in a single call. An empty typeface marks a
// style that uses a shape font file, and the other four members matter only when trueType() holds.
struct Font {
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  bool trueType() const { return !typeface.isEmpty(); }
};
Font fontOf(const OdDbTextStyleTableRecord* style) {
  Font f;
  style->font(f.typeface, f.bold, f.italic, f.charset, f.pitchAndFamily);
  return f;
}

// A record that is not in a database has no standard style to be compared with and counts as not
// standard.
bool isStandard(const OdDbTextStyleTableRecord* style) {
  return style->database() && style->objectId() == style->database()->getTextStyleStandardId();
}

void message(const OvString& text) { AfxMessageBox(text.c_str(), MB_OK); }

// A manager set in the list's context takes precedence over the global one. The result can still
// be null, so callers test it.
IOrvaFontManager* fontManagerOf(OEXP_CListCtrl* list) {
  if (list->context.fontManager) return static_cast<IOrvaFontManager*>(list->context.fontManager);
  return getOrvaFontManagerInterface(nullptr);
}

IOrvaSysvarManager* sysvarsOf(OEXP_CListCtrl* list) {
  return list->context.sysvarManager ? list->context.sysvarManager : getSysvarManagerInterface(nullptr);
}

// The typeface as the font manager names it for the code page, when it knows it.
OdString lookedUp(OEXP_CListCtrl* list, const OdString& typeface, uint32_t codePage) {
  IOrvaFontManager* fonts = fontManagerOf(list);
  if (!fonts) return typeface;
  const std::u16string name = fonts->typefaceName(typeface.c_str(), codePage);
  return name.empty() ? typeface : OdString(name);
}

// The fallback covers both a missing variable manager and a variable that cannot be read, so
// callers get a usable number either way.
int integerVariable(OEXP_CListCtrl* list, const char16_t* name, OdDbDatabase* db, int fallback) {
  int32_t value = fallback;
  IOrvaSysvarManager* sysvars = sysvarsOf(list);
  if (!sysvars || sysvars->getInt(name, value, db) != RTNORM) return fallback;
  return value;
}

// Without a services manager the cell text is simply empty.
OvString distanceText(OEXP_CListCtrl* list, double value) {
  IOrvaServicesManager* services = ListServicesManager(list);
  return services ? OvString(services->realToString(value, -1, -1)) : OvString();
}

// The style's oblique angle between -pi and pi, as shown.
double shownOblique(double angle) { return angle > M_PI ? angle - 2 * M_PI : angle; }

// Styles with a shape font give an empty text, so sorting by this column puts them together.
OdString styleText(const OdDbTextStyleTableRecord* style) {
  const Font f = fontOf(style);
  return f.trueType() ? FontStyleText(f.typeface, TextStyleCode(f.bold, f.italic)) : OdString();
}
OdString languageText(const OdDbTextStyleTableRecord* style) {
  const Font f = fontOf(style);
  return f.trueType() ? FontLanguageText(f.typeface, f.charset) : OdString();
}

// Values at most 1e-11 apart count as equal, so rounding noise in stored reals does not decide the
// order.
int compareReals(double a, double b) {
  if (std::fabs(a - b) <= 1e-11) return 0;
  return a > b ? -1 : 1;
}
// With the direction at 0, a style whose flag is set comes before one whose flag is clear.
int compareFlags(bool a, bool b) { return a == b ? 0 : a ? -1 : 1; }

// The list passes the item data of two rows, which are the object id stubs stored at insertion,
// and the column as the third value. The direction cannot come in this way, which is why
// CompareTextStyleRows reads it from s_sortDescending.
int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareTextStyleRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                              static_cast<int>(column));
}

// Falls back to 4 pixels when the device context measures nothing, so the font sample keeps a
// margin.
int spaceWidth(CDC* dc) {
  const int width = dc->GetTextExtent(CString(u" ")).cx;
  return width > 0 ? width : 4;
}

}  // namespace

int TextStyleCode(bool bold, bool italic) { return bold ? (italic ? 3 : 2) : (italic ? 1 : 0); }

// Opens the style for the name column alone; the columns from height to vertical are accepted by
// their number, and anything else is refused without a message.
bool CanEditTextStyleCell(OEXP_CListCtrl*, const OdDbObjectId& id, int column) {
  if (column == C::kName) {
    if (isStandard(openStyle(id).get())) {
      message(ExplorerText(10093, u"The standard text style cannot be renamed."));
      return false;
    }
    return true;
  }
  return column >= C::kHeight && column <= C::kVertical;
}

// Opens both records for every comparison, so the order follows the drawing's present values and
// not the cell texts, which may not have been filled yet. A null id compares as equal, and so does
// an unknown column.
int CompareTextStyleRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  if (first.isNull() || second.isNull()) return 0;
  OdDbTextStyleTableRecordPtr a = openStyle(first), b = openStyle(second);
  // The font column compares what the user sees as the font: the typeface of a TrueType style, the
  // file name of the others.
  auto fontName = [](const OdDbTextStyleTableRecord* s) {
    const Font f = fontOf(s);
    return f.trueType() ? f.typeface : s->fileName();
  };
  // A TrueType style counts as having no big font even if its record still names one, matching the
  // blank cell that updateRecordRow writes.
  auto bigFont = [](const OdDbTextStyleTableRecord* s) { return fontOf(s).trueType() ? OdString() : s->bigFontFileName(); };
  int result = 0;
  switch (column) {
    case C::kName: result = CompareCodeUnits(a->getName(), b->getName()); break;
    case C::kHeight: result = compareReals(a->textSize(), b->textSize()); break;
    case C::kWidthFactor: result = compareReals(a->xScale(), b->xScale()); break;
    case C::kOblique: result = compareReals(a->obliquingAngle(), b->obliquingAngle()); break;
    case C::kFontName: result = CompareCodeUnits(fontName(a.get()), fontName(b.get())); break;
    case C::kStyle: result = CompareCodeUnits(styleText(a.get()), styleText(b.get())); break;
    case C::kLanguage: result = CompareCodeUnits(languageText(a.get()), languageText(b.get())); break;
    case C::kBigFont: result = CompareCodeUnits(bigFont(a.get()), bigFont(b.get())); break;
    case C::kBackwards: result = compareFlags(a->isBackwards(), b->isBackwards()); break;
    case C::kUpsideDown: result = compareFlags(a->isUpsideDown(), b->isUpsideDown()); break;
    case C::kVertical: result = compareFlags(a->isVertical(), b->isVertical()); break;
    default: return 0;
  }
  // Negating is enough to reverse the order, because each comparison gives 0 for a tie and a tie
  // stays a tie.
  return C::s_sortDescending ? -result : result;
}

int InsertTextStyleRow(CListCtrl* list, OdDbObject* record, int row) {
  OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(record);
  if (style.isNull()) throw OdError(eNotThatKindOfClass);
  // The bar joins a reference's name to the style's own, as in Plan|Notes. Such a row is skipped
  // with 0, which is not an error, whereas a record of the wrong class throws.
  if (style->getName().find(u'|') >= 0 || style->isShapeFile()) return 0;
  return InsertExplorerListItem(list, OvString(style->getName().c_str()), row, style->objectId()) ? 1 : 0;
}

BEGIN_MESSAGE_MAP(OEXP_CTextStyleListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CTextStyleListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  if (result == 0) {
    // White becomes the transparent colour in the loop below, which is why the list is created
    // with a mask. It has room for ten pictures and six are added.
    m_images.Create(15, 15, ILC_COLOR24 | ILC_MASK, 10, 1);
    HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
    int* firsts[] = {&s_backwardsPicture, &s_upsideDownPicture, &s_verticalPicture};
    for (int* first : firsts) {
      // The picture for a clear flag must be added first, since drawSubItem adds 1 to the stored
      // index for a set flag. If adding it fails, the index becomes -1 and no picture is drawn for
      // that flag.
      for (int bitmap : {25115, 25114}) {
        HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(bitmap));
        const int at = ImageList_AddMasked(m_images.GetSafeHandle(), picture, RGB(255, 255, 255));
        if (bitmap == 25115) *first = at;
        // The picture list keeps its own copy, so the loaded bitmap is released here.
        if (picture) DeleteObject(picture);
      }
    }
    // The name column gets no control because it uses the list's label edit, and the three flag
    // columns get none because beginCellEdit toggles them.
    setHeaderInplaceEdit(kHeight);
    setHeaderInplaceEdit(kWidthFactor);
    setHeaderInplaceEdit(kOblique);
    // Passing this list as the filler makes the combo boxes come back to canEditCell and
    // fillControl.
    setHeaderInplaceCombobox(kFontName, RUNTIME_CLASS(COrvaInPlaceFontComboBox), 15, CBS_SORT, this);
    setHeaderInplaceCombobox(kStyle, RUNTIME_CLASS(COrvaInPlaceFontStyleComboBox), 5, 0, this);
    setHeaderInplaceCombobox(kLanguage, RUNTIME_CLASS(COrvaInPlaceFontLangComboBox), 5, CBS_SORT, this);
    setHeaderInplaceCombobox(kBigFont, RUNTIME_CLASS(COrvaInPlaceFontComboBox), 7, CBS_SORT, this);
  }
  LoadColumnWidths(this, OvString(kKey), ExplorerCategoryTable[kCategory].columnCount);
  // The direction is shared, so creating a list also resets it for the others; setDatabase then
  // puts back the saved one.
  s_sortDescending = 0;
  return result;
}

void OEXP_CTextStyleListCtrl::OnDestroy() {
  // The widths are read from the live list, so they are saved before the base class handles the
  // destruction.
  SaveColumnWidths(this, OvString(kKey), ExplorerCategoryTable[kCategory].columnCount);
  OEXP_CListCtrl::OnDestroy();
}

void OEXP_CTextStyleListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  // The base class goes first because the sort below needs the rows in place. With no saved sort
  // state, the rows stay in the order in which they were inserted.
  OEXP_CListCtrl::setDatabase(database, force);
  if (!database) return;
  int column = 0, direction = 0;
  if (!LoadSortState(OvString(kKey), column, direction)) return;
  s_sortDescending = direction;
  ui::sortListItems(m_hWnd, sortCallback, column);
}

int OEXP_CTextStyleListCtrl::insertRecordRow(OdDbObject* record, int row) {
  // A skipped style has no row at this index, so setting cell texts here would alter another
  // style's row.
  if (InsertTextStyleRow(this, record, row) != 1) return 0;
  // The other cells are asked for when the row is first shown.
  for (int col = kHeight; col <= kVertical; ++col) SetItemText(row, col, LPSTR_TEXTCALLBACKW);
  return 1;
}

void OEXP_CTextStyleListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbTextStyleTableRecordPtr style = openStyle(id);
  SetItemText(row, kName, style->getName().c_str());
  SetItemText(row, kHeight, distanceText(this, style->textSize()).c_str());
  SetItemText(row, kWidthFactor, distanceText(this, style->xScale()).c_str());
  // An angle stored as 350 degrees becomes -10: the services manager formats the 10 and the minus
  // sign is put in front.
  const double angle = shownOblique(style->obliquingAngle());
  IOrvaServicesManager* services = ListServicesManager(this);
  std::u16string oblique = services ? services->angleToString(std::fabs(angle), -1, -1) : std::u16string();
  if (angle < 0) oblique = u"-" + oblique;
  SetItemText(row, kOblique, oblique.c_str());
  // drawSubItem paints these four columns itself. Their text still has to be set to empty, because
  // it replaces the callback marker left by insertRecordRow.
  for (int col : {kFontName, kBackwards, kUpsideDown, kVertical}) SetItemText(row, col, u"");
  const Font f = fontOf(style.get());
  if (f.trueType()) {
    SetItemText(row, kStyle, FontStyleText(f.typeface, TextStyleCode(f.bold, f.italic)).c_str());
    SetItemText(row, kLanguage, FontLanguageText(f.typeface, f.charset).c_str());
    SetItemText(row, kBigFont, u"");
  } else {
    SetItemText(row, kBigFont, style->bigFontFileName().c_str());
    SetItemText(row, kStyle, u"");
    SetItemText(row, kLanguage, u"");
  }
}

void OEXP_CTextStyleListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  const OdDbObjectId id = RecordIdOfRow(this, row);
  // A row can outlive its record for a moment; opening an erased style from a paint would throw.
  if (id.isNull() || id.isErased()) return;
  const int columnId = GetCategoryColumnId(kCategory, col);
  if (columnId == kFontName) {
    const int s = spaceWidth(dc);
    // The box has to be worked out before the base call, which receives the cell by reference.
    // With the previous cell ending at 100, a column 80 wide and a space of 4, it runs from 104 to
    // 176.
    RECT box{cell.right + s, cell.top, cell.right + column->cx - s, cell.bottom - s};
    if (box.right <= box.left || box.bottom <= box.top) return;
    COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
    OdDbTextStyleTableRecordPtr style = openStyle(id);
    const Font f = fontOf(style.get());
    const OdString sample = f.trueType() ? lookedUp(this, f.typeface, GetACP()) : style->fileName();
    auto* support = static_cast<IOrvaDrxSupportInternal*>(context.supportInternal);
    if (!support) support = getOrvaDrxSupportInternalInterface(nullptr);
    if (!support) return;
    OdCmColor black;
    black.setRGB(0, 0, 0);
    const double topLeft[2] = {double(box.left), double(box.top)}, bottomRight[2] = {double(box.right), double(box.bottom)};
    support->drawTextSample(dc->GetSafeHdc(), topLeft, bottomRight, style.get(), sample.c_str(), 13.0, black);
    return;
  }
  OdDbTextStyleTableRecordPtr style = openStyle(id);
  int first = -1;
  bool on = false;
  if (columnId == kBackwards) first = s_backwardsPicture, on = style->isBackwards();
  else if (columnId == kUpsideDown) first = s_upsideDownPicture, on = style->isUpsideDown();
  else if (columnId == kVertical) first = s_verticalPicture, on = style->isVertical();
  if (first >= 0) {
    const int left = cell.right;  // the cell starts where the previous one ended
    // The pictures are 15 pixels wide, so moving back 8 from the middle centres them: a cell
    // starting at 200 with a width of 60 has its picture at 222.
    ImageList_Draw(m_images.GetSafeHandle(), first + (on ? 1 : 0), dc->GetSafeHdc(), left + column->cx / 2 - 8, cell.top + 1,
                   ILD_NORMAL);
  }
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
}

// The font combo box serves two columns and is refused for just one case, the big font of a
// TrueType style. Style and language need a typeface to choose from, so shape fonts are refused
// there.
bool OEXP_CTextStyleListCtrl::canEditCell(int row, int col, const CRuntimeClass* controlClass) {
  OdDbTextStyleTableRecordPtr style = openStyle(RecordIdOfRow(this, row));
  const bool trueType = fontOf(style.get()).trueType();
  if (controlClass == RUNTIME_CLASS(COrvaInPlaceFontComboBox))
    return !(trueType && GetCategoryColumnId(kCategory, col) == kBigFont);
  if (controlClass == RUNTIME_CLASS(COrvaInPlaceFontStyleComboBox) || controlClass == RUNTIME_CLASS(COrvaInPlaceFontLangComboBox))
    return trueType;
  return false;
}

// Fills the combo box with its choices and selects the style's present one. The row and column are
// stored in the control first, and false means the control is none of the three kinds handled
// here.
bool OEXP_CTextStyleListCtrl::fillControl(int row, int col, CWnd* control) {
  OdDbTextStyleTableRecordPtr style = openStyle(RecordIdOfRow(this, row));
  const Font f = fontOf(style.get());
  const int columnId = GetCategoryColumnId(kCategory, col);
  if (auto* fonts = dynamic_cast<COrvaInPlaceFontComboBox*>(control)) {
    fonts->m_row = row;
    fonts->m_col = col;
    if (f.trueType()) {
      fonts->fill(::kTrueTypeFont | ::kShapeFont);
      const OdString typeface = lookedUp(this, f.typeface, GetACP());
      // A drawing may name a font this machine does not have. It is then added to the choices, so
      // the cell can still show what the style uses.
      int at = fonts->FindStringExact(-1, typeface.c_str());
      if (at < 0) {
        // A typeface longer than the face-name field keeps its first 31 characters there.
        LOGFONTW face{};
        const std::u16string name(typeface.c_str());
        // The structure starts zeroed and at most 31 of its 32 characters are copied, so the name
        // stays terminated.
        std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), face.lfFaceName);
        face.lfCharSet = BYTE(f.charset);
        face.lfWeight = f.bold ? FW_BOLD : 0;
        face.lfItalic = f.italic ? 1 : 0;
        face.lfPitchAndFamily = BYTE(f.pitchAndFamily);
        at = fonts->addFont(&face, ::kTrueTypeFont, typeface, false);
      }
      fonts->SetCurSel(at);
    } else {
      const bool big = columnId == kBigFont;

      fonts->fill(big ? ::kBigFont : ::kTrueTypeFont | ::kShapeFont);
      const OdString name = big ? style->bigFontFileName() : style->fileName();
      // A style without a big font has an empty name here, and there is nothing to look up or add.
      if (!name.isEmpty()) {
        int at = fonts->FindStringExact(-1, name.c_str());
        if (at < 0) at = fonts->addFont(nullptr, big ? ::kBigFont : ::kShapeFont, name, false);
        fonts->SetCurSel(at);
      }
    }
    return true;
  }
  if (auto* styles = dynamic_cast<COrvaInPlaceFontStyleComboBox*>(control)) {
    styles->m_row = row;
    styles->m_col = col;
    if (f.trueType()) styles->fill(f.typeface, TextStyleCode(f.bold, f.italic));
    return true;
  }
  if (auto* languages = dynamic_cast<COrvaInPlaceFontLangComboBox*>(control)) {
    languages->m_row = row;
    languages->m_col = col;
    if (f.trueType()) languages->fill(f.typeface, f.charset);
    return true;
  }
  return false;
}

// Returns the whole selection whatever its size, and nothing without a model or record editor.
// Both callers drop a selection of fewer than two.
OdDbObjectIdArray OEXP_CTextStyleListCtrl::selectedStyles() {
  OdDbObjectIdArray ids;
  if (context.model && context.model->getRecordEditor()) context.model->getRecordEditor()->getSelectedIds(kCategory, ids);
  return ids;
}

void OEXP_CTextStyleListCtrl::regenerateWhenAsked() {
  if (context.model && context.model->getRegenMode() == 1) ovRegen(nullptr);
}

// Returns false for the name and for columns changed through a control, and true once a press on a
// flag has been dealt with. The base class is asked first and its true is passed on.
bool OEXP_CTextStyleListCtrl::beginCellEdit(int row, int col) {
  const OdDbObjectId pressed = RecordIdOfRow(this, row);
  OdDbObjectIdArray others = selectedStyles();
  if (others.size() >= 2) {
    bool among = false;
    for (const OdDbObjectId& one : others) among = among || one == pressed;
    if (!among) {
      others.clear();
      // A press outside a multiple selection must not change the selected styles. Clearing the
      // local copy covers the toggle below, and the record editor is told as well because
      // onEndLabelEdit asks it for the selection again.
      if (context.model && context.model->getRecordEditor()) context.model->getRecordEditor()->selectNone(context.model->getCategory());
    }
  } else {
    others.clear();
  }
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  const int id = GetCategoryColumnId(kCategory, col);
  if (id == kName) return false;
  if (pressed.isNull() || !CanEditTextStyleCell(this, pressed, id)) return true;
  if (id != kBackwards && id != kUpsideDown && id != kVertical) return false;
  auto get = [id](const OdDbTextStyleTableRecord* s) {
    return id == kBackwards ? s->isBackwards() : id == kUpsideDown ? s->isUpsideDown() : s->isVertical();
  };
  auto set = [id](OdDbTextStyleTableRecord* s, bool value) {
    if (id == kBackwards) s->setIsBackwards(value);
    else if (id == kUpsideDown) s->setIsUpsideDown(value);
    else s->setIsVertical(value);
  };
  // The new value comes from the pressed style alone and is then written, not toggled, in the
  // others. If the pressed style is off and another is on, both end up on.
  bool value = false;
  {
    // The inner block closes the pressed style before the loop, which opens it once more because
    // the selection contains it.
    OdDbTextStyleTableRecordPtr style = openStyle(pressed, OdDb::kForWrite);
    value = !get(style.get());
    set(style.get(), value);
  }
  for (const OdDbObjectId& other : others)
    if (CanEditTextStyleCell(this, other, id)) set(openStyle(other, OdDb::kForWrite).get(), value);
  regenerateWhenAsked();
  return true;
}

bool OEXP_CTextStyleListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(kCategory, col) != kName) return true;
  // A click on a name makes that record the current one through the model.
  if (context.model) context.model->setCurrent();
  return false;
}

bool OEXP_CTextStyleListCtrl::canDelete(const OdDbObjectId& id) {
  OdDbTextStyleTableRecordPtr style = openStyle(id);
  if (isStandard(style.get())) {
    message(FormatWithArgument(ExplorerText(10122, u"%1 is the standard text style and cannot be deleted."),
                               OvString(style->getName().c_str())));
    return false;
  }
  return true;
}

int OEXP_CTextStyleListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // The direction flips on every click, whichever column is clicked, and it must change before the
  // sort because the comparison reads it.
  s_sortDescending = s_sortDescending ? 0 : 1;
  const BOOL sorted = ui::sortListItems(m_hWnd, sortCallback, column);
  // The state is stored only after a successful sort, so setDatabase later restores an order that
  // was really shown.
  if (sorted) SaveSortState(OvString(kKey), column, s_sortDescending);
  return sorted;
}

void OEXP_CTextStyleListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  // CanEditTextStyleCell has already told the user why by the time it returns false; a result of 1
  // then keeps the label edit from opening.
  if (!id.isNull() && info->item.iSubItem == 0 && !CanEditTextStyleCell(this, id, 0)) {
    *result = 1;
    return;
  }
  // Symbol names hold at most 255 characters, so longer input is stopped while typing.
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CTextStyleListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // A null text means the edit was cancelled.
  if (!info->item.pszText) return;
  const OvString text(info->item.pszText);
  const int sub = info->item.iSubItem;
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  // The units are read from the drawing that owns the style, which gives the text the meaning it
  // has there.
  OdDbDatabase* db = id.isNull() ? m_database : id.database();
  const int lunits = integerVariable(this, u"LUNITS", db, 2);
  // LUNITS 4 is architectural, where a height like 1'-6" contains an inch mark. Height and width
  // factor then get the check that allows it; in other units they take the plain name check below.
  if ((sub == kHeight || sub == kWidthFactor) && lunits == 4) {
    if (!isValidSymbolNameAllowingInches(text)) {
      message(FormatWithArgument(ExplorerText(10137, u"A name cannot contain any of these characters: %1"),
                                 getInvalidCharsAllowingInches()));
      return;
    }
  } else if (sub < kFontName || sub > kBigFont) {
    if (!isValidSymbolName(text)) {
      ShowInvalidNameMessage();
      return;
    }
  }
  if (!id.isNull()) {
    // The edited style stays open for writing through the whole switch, and applyAll therefore
    // skips its id among the selected ones.
    OdDbTextStyleTableRecordPtr style = openStyle(id, OdDb::kForWrite);
    OdDbObjectIdArray selected = selectedStyles();
    if (selected.size() < 2) selected.clear();
    // A change to the edited style and, when several are selected, to each of them.
    auto applyAll = [&](const std::function<void(OdDbTextStyleTableRecord*)>& apply) {
      apply(style.get());
      for (const OdDbObjectId& other : selected)
        if (other != id) apply(openStyle(other, OdDb::kForWrite).get());
    };
    // The item data is meaningful only when the mask says so. The combo box columns rely on it: a
    // candidate pointer for the two font columns, a number for style and language.
    const bool hasData = (info->item.mask & LVIF_PARAM) != 0;
    IOrvaServicesManager* services = ListServicesManager(this);
    switch (sub) {
      case kName:
        if (isStandard(style.get())) break;
        // setName throws when the database refuses the name. The cell text is changed after it, so
        // a refused name leaves the row as it was.
        try {
          style->setName(OdString(text.c_str()));
          SetItemNameText(this, text, info->item.iItem);
        } catch (const OdError& error) {
          ShowRenameError(this, error.code());
        }
        break;
      case kHeight:
      case kWidthFactor: {
        double value = 0;
        // A height of 0 is accepted and means the style has no fixed height, while a width factor
        // must be at least 0.01. Writing the test as a negated comparison also refuses a value
        // that is not a number.
        const double least = sub == kHeight ? 0.0 : 0.01;
        if (!services || services->distanceToReal(text.c_str(), -1, &value) != RTNORM || !(value >= least)) {
          ShowExplorerMessage10088(this);
          break;
        }
        if (sub == kHeight) applyAll([value](OdDbTextStyleTableRecord* s) { s->setTextSize(value); });
        else applyAll([value](OdDbTextStyleTableRecord* s) { s->setXScale(value); });
        break;
      }
      case kOblique: {
        double value = 0;
        const int aunits = integerVariable(this, u"AUNITS", db, 0);
        const bool converted = services && services->angleToReal(text.c_str(), aunits, &value) == RTNORM;
        // Brings the input into the range of the limit test: 350 degrees becomes -10 and passes,
        // while 90 degrees, about 1.571 radians, exceeds the limit and is refused.
        if (converted && value > M_PI) value -= 2 * M_PI;
        if (!converted || !(std::fabs(value) <= kMaxOblique)) {
          ShowExplorerMessage10088(this);
          break;
        }
        applyAll([value](OdDbTextStyleTableRecord* s) { s->setObliquingAngle(value); });
        break;
      }
      case kFontName: {
        if (!hasData) break;
        const auto* candidate = reinterpret_cast<const FontCandidateItem*>(info->item.lParam);
        if (!candidate) break;
        const Font current = fontOf(style.get());
        if (candidate->kind == ::kTrueTypeFont) {
          OdString typeface = candidate->name;
          // The present bold and italic setting is offered as the one to keep; a shape font has
          // none, which -1 expresses. The charset below is handled the same way.
          const int code = FontStyleCodeForTypeface(typeface, current.trueType() ? TextStyleCode(current.bold, current.italic) : -1);
          const bool bold = code == 2 || code == 3, italic = code == 1 || code == 3;
          const int codePage = int(OdCharMapper::acadCpToAnsiCp(OdCodePageId(integerVariable(this, u"DWGCODEPAGE", db, 30))));
          const int charset = FontCharsetForTypeface(typeface, current.trueType() ? current.charset : -1, codePage);
          style->setFileName(OdString());
          typeface = lookedUp(this, typeface, 0);
          const int pitch = current.pitchAndFamily;
          applyAll([&](OdDbTextStyleTableRecord* s) { s->setFont(typeface, bold, italic, charset, pitch); });
        } else if (candidate->kind == ::kShapeFont) {
          const OdString file = candidate->name;
          applyAll([&file](OdDbTextStyleTableRecord* s) { s->setFileName(file); });
        }
        break;
      }
      case kStyle:
      case kLanguage: {
        const Font current = fontOf(style.get());
        if (!hasData || !current.trueType()) break;
        // setFont takes all the font settings together, so those not chosen are passed on from the
        // edited style. Choosing code 1 for a bold style gives bold false and italic true and
        // leaves the charset alone.
        const OdString typeface = lookedUp(this, current.typeface, 0);
        const int chosen = int(info->item.lParam);
        bool bold = current.bold, italic = current.italic;
        int charset = current.charset;
        if (sub == kStyle) bold = chosen == 2 || chosen == 3, italic = chosen == 1 || chosen == 3;
        else charset = chosen;
        applyAll([&](OdDbTextStyleTableRecord* s) { s->setFont(typeface, bold, italic, charset, current.pitchAndFamily); });
        break;
      }
      case kBigFont: {
        if (!hasData) break;
        const auto* candidate = reinterpret_cast<const FontCandidateItem*>(info->item.lParam);
        // Item data holding a null candidate is a valid choice that empties the big font name; a
        // candidate of another kind is ignored.
        if (candidate && candidate->kind != ::kBigFont) break;
        const OdString file = candidate ? candidate->name : OdString();
        applyAll([&file](OdDbTextStyleTableRecord* s) { s->setBigFontFileName(file); });
        break;
      }
      default: break;
    }
  }
  regenerateWhenAsked();
  (void)result;
}
