/*
 * Shows a drawing's external references, that is reference blocks, raster image definitions and
 * underlay definitions, in one list of category 8. GetReferenceInfo works out a row's facts from
 * the database object and the file on disk, and both the filling and the sorting of rows go
 * through it. Database events arrive in the onObject methods, which first tell the count cache
 * m_counts and then add or refresh rows. Renames, new paths and deletions go through the
 * category's records storage, while the sort direction and the kind pictures are static and shared
 * by every list of this class.
 */
#include "ExternalReferencesListCtrl.h"

#include <ctime>
#include <memory>
#include <string>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "DeleteRecordUI.h"
#include "ExplorerCategoryTable.h"
#include "ListPreviews.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "ReferencePreviews.h"
#include "XRefRecordsStorage.h"
#include "sds.h"
#include "OvRegen.h"
#include "ui/afxfile.h"
#include "ui/listcallback.h"
#include "ui/listsort.h"
#include "ui/mapping.h"
#include "ui/tooltips.h"
#include "ui/treedraw.h"
#include "win/text.h"

// The sort callback receives two records and a column and nothing else, so the direction reaches
// the comparison through this static.
int OEXP_CExternalReferencesListCtrl::s_sortDescending = 0;
// Indexes into m_kinds by reference kind, set in OnCreate; -1 means that no picture could be
// loaded and none is drawn.
int OEXP_CExternalReferencesListCtrl::s_kindPictures[OEXP_CExternalReferencesListCtrl::kKindCount] = {-1, -1, -1, -1, -1, -1};
HINSTANCE OEXP_CExternalReferencesListCtrl::s_resources = nullptr;

namespace {

using List = OEXP_CExternalReferencesListCtrl;
const char16_t* const kKey = u"Explorer\\Xrefs";

int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareReferenceRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                              static_cast<int>(column));
}

IOrvaIOManager* ioManager(OEXP_CListCtrl* list) {
  return list->context.ioManager ? static_cast<IOrvaIOManager*>(list->context.ioManager) : getIOManagerInterface(nullptr);
}

// The key of a definition in the dictionary that owns it.
OdString keyInOwner(const OdDbObject* definition) {
  OdDbObjectPtr owner;
  // An owner that cannot be opened or is no dictionary ends as an empty name, not as an error.
  if (definition->ownerId().openObject(owner, OdDb::kForRead) != eOk) return OdString();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(owner);
  return dictionary.isNull() ? OdString() : dictionary->nameAt(definition->objectId());
}

// A file the host finds by the name (RTNORM with a path), with slashes as backslashes; empty otherwise.
OdString hostFoundFile(OEXP_CListCtrl* list, const OdString& name) {
  IOrvaIOManager* io = ioManager(list);
  std::u16string found;
  if (name.isEmpty() || !io || io->findFile(name.c_str(), found) != RTNORM) return OdString();
  for (char16_t& c : found)
    if (c == u'/') c = u'\\';
  return OdString(found.c_str());
}

OdString upper(const OdString& text) { return OdString(win::toUpper(text.c_str()).c_str()); }

// Compares without subtracting, since a 64-bit difference cut to int can lose its meaning:
// 4294967296 minus 0 has 32 zero low bits and would count as equal.
int compareNumbers(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

// Tells by the owner alone whether an object goes into the container for its kind: the block
// table, the image dictionary or the named dictionary of its underlay class. onObjectAppended
// needs this for a definition that the storage does not list yet.
bool EntersReferenceContainer(const OdDbDatabase* database, const OdDbObject* object) {
  auto* db = const_cast<OdDbDatabase*>(database);
  if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get())
    return block->isFromExternalReference() && block->ownerId() == db->getBlockTableId();
  if (object->isKindOf(OdDbRasterImageDef::desc())) return object->ownerId() == OdDbRasterImageDef::imageDictionary(db);
  if (!object->isKindOf(OdDbUnderlayDefinition::desc())) return false;
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  // Each underlay class has its own dictionary key; a class without one gives an empty key and the
  // answer is false.
  const OdString key = OdDbUnderlayDefinition::dictionaryKey(object->isA());
  return !named.isNull() && !key.isEmpty() && object->ownerId() == named->getAt(key);
}

namespace {

// A canvas of width by height, black, its y axis up, for the renderer; restores the context at the end.
class PreviewCanvas {
public:
  PreviewCanvas(CDC* window, int width, int height) : width(width), height(height) {
    memory = CreateCompatibleDC(window ? window->GetSafeHdc() : nullptr);
    bitmap = memory && window ? CreateCompatibleBitmap(window->GetSafeHdc(), width, height) : nullptr;
    // The memory context may exist without a bitmap. made() is then false, and the destructor
    // deletes the context alone.
    if (!bitmap) return;
    previous = SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // Filled before the mapping changes, while the rectangle's units are still pixels counted from
    // the top.
    FillRect(memory, &all, black);
    DeleteObject(black);
    // The mode has to be set before the extents, because the default MM_TEXT mode ignores
    // SetWindowExtEx.
    mode = SetMapMode(memory, MM_ANISOTROPIC);
    GetWindowOrgEx(memory, &origin);
    GetWindowExtEx(memory, &extent);
    // Origin and negative extent together turn the y axis over. With a height of 100 and extents
    // of 1, y = 0 maps to (0 - 100) / -1 = 100, the bottom edge, and y = 100 maps to 0, the top.
    SetWindowOrgEx(memory, 0, height, nullptr);
    SetWindowExtEx(memory, extent.cx, -extent.cy, nullptr);
  }
  ~PreviewCanvas() {
    if (bitmap) {
      // The extent goes back before the mode for the same reason: once the mode is MM_TEXT again
      // the call would do nothing.
      SetWindowExtEx(memory, extent.cx, extent.cy, nullptr);
      SetWindowOrgEx(memory, origin.x, origin.y, nullptr);
      SetMapMode(memory, mode);
      // A bitmap still selected into a context cannot be deleted, so the former one is selected
      // back first.
      SelectObject(memory, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
  }
  PreviewCanvas(const PreviewCanvas&) = delete;
  PreviewCanvas& operator=(const PreviewCanvas&) = delete;
  bool made() const { return bitmap != nullptr; }
  HDC dc() const { return memory; }
  // The canvas as the caller's bitmap.
  CBitmap* take() {
    // Call this only when made() is true, and once. The bitmap leaves the context first, since a
    // bitmap can be selected into one context at a time and the caller will want to use it in
    // another.
    SetWindowExtEx(memory, extent.cx, extent.cy, nullptr);
    SetWindowOrgEx(memory, origin.x, origin.y, nullptr);
    SetMapMode(memory, mode);
    SelectObject(memory, previous);
    auto* out = new CBitmap;
    out->Attach(bitmap);
    // Clearing the handle passes ownership to the returned object; the destructor then deletes
    // only the context.
    bitmap = nullptr;
    return out;
  }
  const int width, height;

private:
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  int mode = MM_TEXT;
  POINT origin{};
  SIZE extent{};
};

}  // namespace

// ---------------------------------------------------------------- the row's facts

int CountReferences(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return 0;
  if (object->isKindOf(OdDbBlockTableRecord::desc())) {
    int live = 0, listed = 0;
    CountBlockReferences(id, live, listed);
    return live;
  }
  const bool image = object->isKindOf(OdDbRasterImageDef::desc());
  if (!image && !object->isKindOf(OdDbUnderlayDefinition::desc())) return 0;
  int count = 0;
  // Images and underlays keep no count of their uses, so their persistent reactors are counted.
  // The owning dictionary is a reactor too and is left out: the dictionary, two live users and one
  // erased user give 2.
  for (const OdDbObjectId& reactor : object->getPersistentReactors()) {
    if (reactor.isNull() || reactor.isErased() || reactor == object->ownerId()) continue;
    OdDbObjectPtr user;
    if (reactor.openObject(user, OdDb::kForRead) != eOk || user->isErased()) continue;
    // An image's reactor belongs to the image entity, which must be there too.
    if (image && (user->ownerId().isNull() || user->ownerId().isErased())) continue;
    ++count;
  }
  return count;
}

// Starts from empty facts, so a record that cannot be opened keeps only the status "Not found". A
// record without a saved path keeps its name and count as well, but has no type, size or date.
void GetReferenceInfo(const OdDbObjectId& id, ReferenceInfo& info) {
  info = ReferenceInfo();
  const OdString notFound = ExplorerText(41120, u"Not found").c_str();
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) {
    info.status = notFound;
    return;
  }
  bool loaded = false;
  if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
    info.savedPath = block->pathName();
    loaded = !block->isUnloaded();
    info.name = block->getName();
  } else if (const OdDbRasterImageDef* image = OdDbRasterImageDef::cast(object).get()) {
    info.savedPath = image->sourceFileName();
    loaded = image->isLoaded();
    info.name = keyInOwner(image);
  } else if (const OdDbUnderlayDefinition* underlay = OdDbUnderlayDefinition::cast(object).get()) {
    info.savedPath = underlay->getSourceFileName();
    loaded = underlay->isLoaded();
    info.name = keyInOwner(underlay);
  }
  info.references = CountReferences(id);
  if (info.savedPath.isEmpty()) {
    info.status = notFound;
    return;
  }
  CFile file;
  // The path is tried as it was saved, and the host's search is asked only when that fails.
  // Sharing is not denied, so a file that another program has open for writing can still be looked
  // at.
  bool opened = file.Open(info.savedPath.c_str(), CFile::modeRead | CFile::shareDenyNone);
  if (!opened) {
    OdDbDatabase* database = object->database();
    OdDbHostAppServices* services = database && database->appServices() ? database->appServices() : oddbHostAppServices();
    const OdString found = services ? services->findFile(info.savedPath, database, OdDbHostAppServices::kXRefDrawing) : OdString();
    opened = !found.isEmpty() && file.Open(found.c_str(), CFile::modeRead | CFile::shareDenyNone);
  }
  CFileStatus status;
  // Size and date come from the file that was really opened, which may lie elsewhere than the
  // saved path says.
  if (opened && file.GetStatus(status)) {
    info.size = status.m_size;
    const std::time_t seconds = static_cast<std::time_t>(status.m_mtime);
    std::tm local{};
    if (localtime_r(&seconds, &local)) info.date = OdString(win::formatTime(u"%x", local).substr(0, 127).c_str());
    file.Close();
    // The order of the tests matters: a found file with no uses is "Unreferenced" even when it is
    // loaded. One with 3 uses is "Loaded" or "Unloaded", and a file that is not found is "Not
    // found" whatever the record says.
    info.status = info.references == 0 ? OdString(ExplorerText(60047, u"Unreferenced").c_str())
                  : loaded             ? OdString(ExplorerText(41119, u"Loaded").c_str())
                                       : OdString(ExplorerText(41118, u"Unloaded").c_str());
  } else {
    info.status = notFound;
  }
  // The type is the saved path's, wherever the file was found.
  const int dot = info.savedPath.reverseFind(u'.');
  // "C:\Jobs\plan.dwg" gives "DWG"; a path without a dot gives the whole path in capitals.
  // referenceKindOfRow later reads the kind back from this text.
  info.type = upper(dot >= 0 ? info.savedPath.mid(dot + 1) : info.savedPath);
}

OdString ReferenceSizeText(int64_t size) {
  // The limit itself still counts as kilobytes: 1048576 gives "1024.0 Kb", 1572864 gives "1.5 Mb",
  // and the 0 of a file that was not found gives "0.0 Kb".
  const bool megabytes = size > 0x100000;
  const double value = megabytes ? double(size) / 1048576.0 : double(size) / 1024.0;
  return OdString(win::format(u"%3.1f %s", value, megabytes ? u"Mb" : u"Kb").c_str());
}

int CompareReferenceRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  if (first.isNull() || second.isNull()) return 0;
  ReferenceInfo a, b;
  // Both records are read afresh for each comparison, files included, so sorting n rows opens
  // files many more than n times.
  GetReferenceInfo(first, a);
  GetReferenceInfo(second, b);
  int result = 0;
  switch (column) {
    case List::kName: result = CompareCodeUnits(a.name, b.name); break;
    case List::kStatus: result = CompareCodeUnits(a.status, b.status); break;
    case List::kType: result = CompareCodeUnits(a.type, b.type); break;
    case List::kDate: result = CompareCodeUnits(a.date, b.date); break;
    case List::kSavedPath: result = CompareCodeUnits(a.savedPath, b.savedPath); break;
    case List::kReferences: result = a.references - b.references; break;
    case List::kSize: result = compareNumbers(a.size, b.size); break;
    default: break;
  }
  // Turning the sign round leaves equal rows equal; an unknown column makes all rows equal in both
  // directions.
  return List::s_sortDescending ? -result : result;
}

int InsertReferenceRow(OEXP_CExternalReferencesListCtrl* list, OdDbObject* definition, int row) {
  // Returns 1 when a row was added and 0 otherwise. Only the name is written here, and the picture
  // is left to be asked for, so that adding a row does not open the reference's file.
  COrvaExplorerModel* model = list->context.model;
  OrvaRecordsStorage* storage = model ? model->getStorage(model->getDatabase().get(), 8) : nullptr;
  if (!storage || !definition) return 0;
  const OdString name = storage->getRecordName(OdDbObjectPtr(definition));
  if (!InsertExplorerListItem(list, OvString(name.c_str()), row, definition->objectId())) return 0;
  // A definition entering its dictionary has no key yet: its name is asked for when shown.
  if (name.isEmpty()) list->SetItemText(row, OEXP_CExternalReferencesListCtrl::kName, LPSTR_TEXTCALLBACKW);
  AskRowPictureWhenShown(list, row);
  return 1;
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(OEXP_CExternalReferencesListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
  ON_NOTIFY(TTN_NEEDTEXTW, 0, onNeedToolTipText)
END_MESSAGE_MAP()

OEXP_CExternalReferencesListCtrl::OEXP_CExternalReferencesListCtrl() : OEXP_CListCtrl(8) {}

// Asked for once, when a row's kind or a file's type first needs it: asking loads the raster engine, which
// looks for its format libraries, and the explorer opening on another category need not wait for that.
const OdString& OEXP_CExternalReferencesListCtrl::rasterFilter() {
  // The flag and not the text records the reading, so an empty filter is not asked for again on
  // every call.
  if (!m_rasterFilterRead) GetRasterFileFilter(m_rasterFilter);
  m_rasterFilterRead = true;
  return m_rasterFilter;
}

OEXP_CExternalReferencesListCtrl::~OEXP_CExternalReferencesListCtrl() = default;

OrvaRecordsStorage* OEXP_CExternalReferencesListCtrl::referenceStorage() {
  // Null without a model, so every caller tests the result before using it.
  return context.model ? context.model->getStorage(context.model->getDatabase().get(), 8) : nullptr;
}

int OEXP_CExternalReferencesListCtrl::OnCreate(LPCREATESTRUCT create) {
  // The base class goes first, because the pictures and column widths set below need the created
  // list.
  const int result = OEXP_CListCtrl::OnCreate(create);
  s_resources = context.resources;
  m_kinds.DeleteImageList();
  m_kinds.Create(15, 15, ILC_COLOR24 | ILC_MASK, 5, 5);
  HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
  for (int kind = 0; kind < kKindCount; ++kind) {
    // The picture numbers run on from 41112 in the order of the kinds, so reordering the kinds
    // means reordering the bitmaps. White becomes transparent.
    HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(41112 + kind));
    s_kindPictures[kind] = picture ? ImageList_AddMasked(m_kinds.GetSafeHandle(), picture, RGB(255, 255, 255)) : -1;
    // The image list has its own copy by now, so the loaded bitmap can go.
    if (picture) DeleteObject(picture);
  }
  RecreateThumbnailImages(this, m_previews, m_previewWidth, m_previewHeight);
  s_sortDescending = 0;
  LoadColumnWidths(this, OvString(kKey), kColumns);
  return result;
}

void OEXP_CExternalReferencesListCtrl::OnDestroy() {
  // The widths are saved before the base class handles the destruction, while the columns can
  // still be read.
  SaveColumnWidths(this, OvString(kKey), kColumns);
  OEXP_CListCtrl::OnDestroy();
}

BOOL OEXP_CExternalReferencesListCtrl::sortRows(int column) {
  // The scope has to enclose the whole sort, since each comparison counts the uses of two records
  // again.
  ScopedBlockReferenceCounts counts(&m_counts);
  return ui::sortListItems(m_hWnd, sortCallback, column);
}

void OEXP_CExternalReferencesListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  // Counts of the former drawing must be gone before the base class takes over the new one, or
  // rows filled from then on could show them.
  m_counts.forget();
  OEXP_CListCtrl::setDatabase(database, force);
  int column = 0, type = 0;
  // Without a saved state the rows stay in the order the base class gave them.
  if (!LoadSortState(OvString(kKey), column, type)) return;
  s_sortDescending = type;
  sortRows(column);
}

int OEXP_CExternalReferencesListCtrl::insertRecordRow(OdDbObject* record, int row) { return InsertReferenceRow(this, record, row); }

void OEXP_CExternalReferencesListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return;
  ReferenceInfo info;
  {
    // The inner block ends the counting scope before the preview is made.
    ScopedBlockReferenceCounts counts(&m_counts);
    GetReferenceInfo(id, info);
  }
  SetItemText(row, kName, info.name.c_str());
  SetItemText(row, kSavedPath, info.savedPath.c_str());
  SetItemText(row, kStatus, info.status.c_str());
  SetItemText(row, kReferences, win::format(u"%d", info.references).c_str());
  SetItemText(row, kType, info.type.c_str());
  SetItemText(row, kDate, info.date.c_str());
  SetItemText(row, kSize, ReferenceSizeText(info.size).c_str());
  std::unique_ptr<CBitmap> preview(makeReferencePreview(object.get(), m_previewWidth, m_previewHeight));
  // A row filled again replaces its own picture: the previews grow with the rows, not with the fills. (The
  // row's picture is not read from the list view: a row still asking for it would ask this fill again.)
  const auto own = m_previewOfRecord.find(static_cast<OdDbStub*>(id));
  // The picture's index is looked up by record and not by row, so it still holds after a sort or
  // an insertion has moved the row. Without an earlier picture, or when replacing fails, the code
  // goes on to append one.
  if (preview && own != m_previewOfRecord.end() &&
      ImageList_Replace(m_previews.GetSafeHandle(), own->second, static_cast<HBITMAP>(preview->GetSafeHandle()), nullptr)) {
    SetImageList(&m_previews, LVSIL_NORMAL);
    return;
  }
  // Read before the append, because the new picture takes the index that equals the old count:
  // with 5 pictures it becomes number 5.
  const int index = m_previews.GetImageCount();
  if (AppendRowPicture(this, m_previews, row, preview.get())) {
    // When appending fails, a record that had a picture keeps it, and only a record that never had
    // one is marked as having none.
    m_previewOfRecord[static_cast<OdDbStub*>(id)] = index;
  } else if (own == m_previewOfRecord.end()) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = kNoImage;  // not asked again on every paint
    SetItem(&item);
  }
}

// The caller owns the returned bitmap. It is null when there is no definition, window or usable
// size, or when the canvas cannot be made; a reference whose file is missing still gets a picture.
CBitmap* OEXP_CExternalReferencesListCtrl::makeReferencePreview(OdDbObject* definition, int width, int height) {
  if (!definition || width <= 0 || height <= 0 || !m_hWnd) return nullptr;
  DetachedDrawingReactor detached(m_database, m_reactor.get());
  CDC* window = GetDC();
  CBitmap* result = nullptr;
  {
    // The enclosing block destroys the canvas before the window's context, from which it was made,
    // is released.
    PreviewCanvas canvas(window, width, height);
    if (canvas.made()) {
      CDC memory;
      memory.Attach(canvas.dc());
      IOrvaDrxSupportInternal* support = ListDrawingSupport(this);
      const double from[2] = {0, 0}, to[2] = {double(width), double(height)};
      if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(definition).get()) {
        const OdString path = hostFoundFile(this, block->pathName());
        // A reference drawing is previewed from its file first; the block's own contents are drawn
        // only when the file is not found or yields no bitmap.
        if (!path.isEmpty()) result = MakeDrawingPreviewBitmap(OvString(path.c_str()), width, height, &memory, m_database);
        if (!result && support) support->drawBlockPreview(canvas.dc(), from, to, block, 0);
      } else if (OdDbRasterImageDef* image = OdDbRasterImageDef::cast(definition).get()) {
        const OdString path = hostFoundFile(this, image->sourceFileName());
        if (!path.isEmpty()) result = MakeImageFilePreviewBitmap(OvString(path.c_str()), width, height, &memory);
      } else if (OdDbUnderlayDefinition* underlay = OdDbUnderlayDefinition::cast(definition).get()) {
        if (support) support->drawUnderlayPreview(canvas.dc(), from, to, underlay);
      }
      // The canvas owns the context, so the wrapper must let go of it here; its destructor would
      // otherwise delete the context before the canvas does.
      memory.Detach();
      // With no bitmap from a file the canvas itself is the answer, black where nothing could be
      // drawn.
      if (!result) result = canvas.take();
    }
  }
  ReleaseDC(window);
  return result;
}

int OEXP_CExternalReferencesListCtrl::referenceKindOfRow(int row) {
  if (row < 0 || row >= GetItemCount()) return kUnknownKind;
  // Reads the kind from the row's type text and not from the record, so a row whose type is still
  // empty counts as unknown.
  const OdString type(static_cast<const char16_t*>(GetItemText(row, kType)));
  if (type.isEmpty()) return kUnknownKind;
  if (type.iCompare(u"DWG") == 0) return kDrawingKind;
  if (type.iCompare(u"DWF") == 0) return kDwfKind;
  if (type.iCompare(u"DGN") == 0) return kDgnKind;
  if (type.iCompare(u"PDF") == 0) return kPdfKind;
  // The filter is searched for the pattern of the file type, so "PNG" is looked up as "*.png". The
  // four fixed types are settled above, and a list holding only those never loads the raster
  // filter.
  const OdString pattern = OdString(u"*.") + OdString(win::toLower(type.c_str()).c_str());
  return rasterFilter().find(pattern.c_str()) >= 0 ? kImageKind : kUnknownKind;
}

void OEXP_CExternalReferencesListCtrl::DrawItem(LPDRAWITEMSTRUCT item) { COrvaListCtrl::DrawItem(item); }

void OEXP_CExternalReferencesListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  if (GetCategoryColumnId(8, col) == kType && dc && column) {
    SIZE space{};
    GetTextExtentPoint32W(dc->GetSafeHdc(), u" ", 1, &space);
    // The rectangle handed in ends where this column starts: the picture takes its first 8 spaces and
    // the text what is left.
    cell.left = cell.right;
    // The base class takes the rectangle's right edge as the start of the text, so the edge is
    // moved past the picture.
    cell.right = cell.left + 8 * space.cx;
    // The kind is used directly as an index, so every kind, kUnknownKind included, must lie
    // between 0 and kKindCount - 1.
    const int picture = s_kindPictures[referenceKindOfRow(row)];
    if (picture >= 0)
      ImageList_Draw(m_kinds.GetSafeHandle(), picture, dc->GetSafeHdc(), cell.left + 2 * space.cx, cell.top, ILD_NORMAL);
    // The column is const, so a copy is narrowed. With a column of 70 and spaces 3 wide, the
    // picture's part is 24, the picture starts 6 in and the text keeps 46; a column under 24 gets
    // 0 and not a negative width.
    LVCOLUMNW narrower = *column;
    narrower.cx = std::max(0, column->cx - 8 * int(space.cx));
    return COrvaListCtrl::drawSubItem(row, col, &narrower, cell, dc);
  }
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
}

bool OEXP_CExternalReferencesListCtrl::beginCellEdit(int row, int col) {
  // False lets the label edit of a name begin, which ends in onEndLabelEdit. True means that
  // nothing is left to edit in the cell, because the edit was done here, was given up or is not
  // offered.
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  const int column = GetCategoryColumnId(8, col);
  if (column == kName) return false;
  if (column != kSavedPath) return true;
  const OdDbObjectId id = RecordIdOfRow(this, row);
  auto* storage = dynamic_cast<XRefRecordsStorage*>(referenceStorage());
  if (id.isNull() || !storage) return true;
  const OdString current = storage->getRecordPath(id);
  OvString extra;
  // This call also fills m_rasterFilter, which the next line reads directly, so the two must stay
  // in this order.
  if (!rasterFilter().isEmpty())
    extra = OvString(u",") + ExplorerText(10179, u"Image files") + OvString(u"|;") + OvString(m_rasterFilter.c_str()) + OvString(u";");
  std::u16string filter(ExplorerText(10178, u"Drawings|;*.dwg;%s").c_str());
  const size_t at = filter.find(u"%s");
  // The image part takes the place of "%s": the fallback text becomes "Drawings|;*.dwg;,Image
  // files|;" followed by the raster patterns and ";". Without raster patterns the mark is simply
  // removed.
  if (at != std::u16string::npos) filter.replace(at, 2, extra.c_str());
  const OvString chosen = FindReferenceFile(OvString(current.c_str()), ExplorerText(2709, u"Select a new path"), OvString(filter));
  if (chosen.isEmpty()) return true;
  IOrvaIOManager* io = ioManager(this);
  std::u16string found;
  const int32_t rc = io ? io->findFile(chosen.c_str(), found) : RTERROR;
  // The path is refused only when the search fails and also gives no path. Without an IO manager
  // both hold, so the message appears then too.
  if (rc != RTNORM && found.empty()) {
    AfxMessageBox(ExplorerText(10171, u"The file cannot be found.").c_str(), MB_OK);
    return true;
  }
  try {
    // What is stored is the path as chosen, not the one the search returned.
    storage->setRecordPath(id, OdString(chosen.c_str()));
  } catch (const OdError&) {
    ShowExplorerMessage10088(this);
  }
  return true;
}

bool OEXP_CExternalReferencesListCtrl::onCellClick(int, int col) {
  // The row is not needed, as the model works from the list's selection.
  if (GetCategoryColumnId(8, col) == kName && context.model) context.model->attachSelectedReference();
  return true;
}

void OEXP_CExternalReferencesListCtrl::onBeginLabelEdit(NMHDR*, LRESULT* result) {
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CExternalReferencesListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  // The text is null when the edit was cancelled. The result stays 0 on every way out, so the list
  // view never takes the typed text by itself; the cell changes only after a successful rename.
  if (!info->item.pszText || !*info->item.pszText || id.isNull() || info->item.iSubItem != 0) return;
  OrvaRecordsStorage* storage = referenceStorage();
  const OdString name(info->item.pszText);
  // A name any reference has already (its own included) is let go without a word.
  if (!storage || storage->hasRecordName(name)) return;
  // A drawing reference is a block and follows the block names' rule; images and underlays are
  // dictionary keys, which hold any name but an empty one ("Site, rev=2").
  OdDbObjectPtr record;
  const bool block = id.openObject(record) == eOk && OdDbBlockTableRecord::cast(record).get();
  // The record was opened only to learn its kind and must not stay open for reading while the
  // storage renames it.
  record.release();
  if (block && !isValidSymbolName(OvString(name.c_str()))) return ShowInvalidNameMessage();
  try {
    storage->renameRecord(id, name);
    // Reached only when the rename did not throw, so a refused name leaves the old one in the row.
    SetItemNameText(this, OvString(name.c_str()), info->item.iItem);
  } catch (const OdError& error) {
    ShowRenameError(this, error.code());
  }
}

void OEXP_CExternalReferencesListCtrl::deleteSelected() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaViewInternal* view = interfaces ? interfaces->getViewInternalInterface() : nullptr;
  const bool wasEnabled = view && view->displayEnabled();
  // The display is off while records are deleted, and each way out has to put back the state found
  // on entry, which may itself have been off.
  if (view) view->setDisplayEnabled(false);
  auto* storage = dynamic_cast<XRefRecordsStorage*>(referenceStorage());
  if (!storage || !m_database) {
    if (view) view->setDisplayEnabled(wasEnabled);
    return;
  }
  OdDbObjectIdArray ids, drawings, images, dwf, dgn, pdf;
  DeleteSelectedRecords(this, ids);
  // Only drawing references are symbol table records, which the deletion dialog below handles; the
  // other four groups go straight to the storage.
  SplitReferencesByKind(ids, drawings, images, dwf, dgn, pdf);
  if (!drawings.isEmpty()) {
    CDeleteSymbolTableRecordUIListboxFiler filer(this);
    CDeleteSymbolTableRecordUI ui(m_database, &filer, this);
    ui.deleteRecords(drawings);
  }
  if (view) {
    view->setDisplayEnabled(wasEnabled);
    view->update(0, true, 0);
  }
  bool changed = false;
  // Whether a drawing reference really went is read from its id, since the dialog may leave some
  // in place.
  for (const OdDbObjectId& id : ids) changed = changed || id.isErased();
  for (OdDbObjectIdArray* group : {&images, &dwf, &dgn, &pdf})
    if (!group->isEmpty()) {
      storage->deleteRecords(*group);
      changed = true;
    }
  // One regeneration serves the whole deletion, and only when something changed and the model's
  // regeneration mode is not 0.
  if (changed && context.model && context.model->getRegenMode() != 0) ovRegen(nullptr);
}

int OEXP_CExternalReferencesListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // Every click turns the direction round, on a new column as well. After OnCreate has set 0 and
  // with no saved state, the first click sorts descending.
  s_sortDescending = s_sortDescending ? 0 : 1;
  const BOOL sorted = sortRows(column);
  // setDatabase reads this state back under the same key, so a sort that failed is not remembered.
  if (sorted) SaveSortState(OvString(kKey), column, s_sortDescending);
  return sorted;
}

void OEXP_CExternalReferencesListCtrl::onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  // Told before any early return, because objects that never get a row, such as block references,
  // change the counts too.
  m_counts.objectChanged(object);
  const bool definition = object->isKindOf(OdDbRasterImageDef::desc()) || object->isKindOf(OdDbUnderlayDefinition::desc());
  if (!definition && !object->isKindOf(OdDbSymbolTableRecord::desc())) return;
  auto* storage = dynamic_cast<XRefRecordsStorage*>(context.model ? context.model->getStorage(const_cast<OdDbDatabase*>(database), 8) : nullptr);
  if (!storage) return;
  // The storage hears of a new definition first, so that the test below can already find it.
  if (definition) storage->onRecordAppended(OdDbObjectPtr(const_cast<OdDbObject*>(object)));
  // An object may be appended before the storage lists it; its owner then decides whether it
  // belongs here.
  if (!storage->hasRecord(object->objectId()) && !EntersReferenceContainer(database, object)) return;
  // The search keeps a record that already has a row from getting a second one.
  if (FindItemByObjectId(this, object->objectId()) < 0) insertRecordRow(const_cast<OdDbObject*>(object), GetItemCount());
  context.model->notifyUcsReactors();
}

void OEXP_CExternalReferencesListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  m_counts.objectChanged(object);
  OrvaRecordsStorage* storage = context.model ? context.model->getStorage(const_cast<OdDbDatabase*>(database), 8) : nullptr;
  const OdDbObjectId id = object->objectId();
  if (object->isKindOf(OdDbBlockTableRecord::desc())) {
    // Model space and paper space change with ordinary drawing and are no references, so they end
    // here without a notification.
    if (!storage || id == database->getModelSpaceId() || id == database->getPaperSpaceId()) return;
    const int row = FindItemByObjectId(this, id);
    // A block only has its existing row refreshed, whereas a listed image or underlay without a
    // row is given one further down.
    if (storage->hasRecord(id) && row >= 0) updateRecordRow(row, id);
    context.model->notifyUcsReactors();
    return;
  }
  if (!object->isKindOf(OdDbRasterImageDef::desc()) && !object->isKindOf(OdDbUnderlayDefinition::desc())) return;
  if (!storage || !storage->hasRecord(id) || object->isErased()) return;
  const int row = FindItemByObjectId(this, id);
  if (row >= 0) updateRecordRow(row, id);
  else insertRecordRow(const_cast<OdDbObject*>(object), GetItemCount());
  context.model->notifyUcsReactors();
}

void OEXP_CExternalReferencesListCtrl::onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
  m_counts.objectChanged(object);
  if (database != m_database) return;
  if (const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get()) {
    const OdDbObjectId block = reference->blockTableRecord();
    OdDbObjectPtr record;
    // When the block has gone as well, there is no count left to refresh.
    if (block.isNull() || block.isErased() || block.openObject(record, OdDb::kForRead) != eOk) return;
    const OdDbBlockTableRecord* xref = OdDbBlockTableRecord::cast(record).get();
    // The reference's row counts one use less.
    if (xref && xref->xrefStatus() != OdDb::kXrfNotAnXref) onObjectModified(database, xref);
    return;
  }
  OEXP_CListCtrl::onObjectErased(database, object, erased);
}

void OEXP_CExternalReferencesListCtrl::onNeedToolTipText(NMHDR* header, LRESULT* result) {
  auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
  *result = 0;
  // A request whose tool is the list window itself is left unanswered here.
  if ((request->uFlags & TTF_IDISHWND) && request->hdr.idFrom == reinterpret_cast<UINT_PTR>(m_hWnd)) return;
  const DWORD at = GetMessagePos();
  // The casts to short keep the sign of screen positions left of or above the main monitor: a low
  // word of 65336 means x = -200.
  POINT point{short(LOWORD(at)), short(HIWORD(at))};
  ScreenToClient(&point);
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int row = SubItemHitTest(&hit);
  if (row < 0) return;
  const std::u16string text = win::format(u"%s: %s", static_cast<const char16_t*>(GetItemText(row, kType)),
                                          static_cast<const char16_t*>(GetItemText(row, kName)));
  // The buffer holds 80 characters, so at most 79 are copied, followed by the closing null; a
  // longer text is cut.
  lstrcpynW(request->szText, text.c_str(), 80);
  request->lpszText = request->szText;
  *result = 1;
}
