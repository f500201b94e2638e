/*
 * Implements the document object that automation and plug-ins work with, laid over the host's own
 * document state. A reactor on the database feeds each document's change counters and modified
 * flag, and a successful save clears the flag unless the save closed the document. Saving can run
 * event sinks that close documents, so code that goes on after such a call finds its document
 * again by serial number instead of trusting a pointer. A document either belongs to the host's
 * list or owns its state, and that decides which way it is written. The selection of the current
 * document is the host's pickfirst list, while the others keep their own.
 */
#include "OvDoc.h"
#include "OvEdSelectionSet.h"

#include <filesystem>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "OdError.h"
#include "DbSelectionSet.h"
#include "DbSymbolTable.h"
#include "OvResbuf.h"
#include "HostImpl.h"
#include "OvOutput.h"
#include "OvPicture.h"
#include "OvPlotStyleUsage.h"
#include "RxObjectImpl.h"
#include "sds.h"
#include "win/text.h"

namespace {
// Writes through pointers into the document that made it. watch sets all three before it registers
// the reactor, and the destructor takes the reactor off while the counters still exist.
class ListWatch : public OdDbDatabaseReactor {
public:
  uint64_t* changes = nullptr;
  uint64_t* entityChanges = nullptr;
  bool* modified = nullptr;
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { *modified = true; }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { *modified = true; }
  // Also called when an erase is undone, so erasing an entity and bringing it back counts as two
  // changes.
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override {
    changed(object);
    *modified = true;
  }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { changed(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { changed(object); }
  // The current UCS is filed with the drawing: a change is one to save.
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
    if (name == u"UCS") *modified = true;
  }

private:
  // One entity's delete is one change of its block's list: what goes with it (a polyline's vertices, an
  // insert's attributes, extension dictionaries) is owned elsewhere.
  void changed(const OdDbObject* object) {
    ++*changes;
    // The owner is opened even when it is erased itself, so an entity still counts if its block
    // went first.
    if (object && OdDbBlockTableRecord::cast(object->ownerId().openObject(OdDb::kForRead, true).get())) ++*entityChanges;
  }
};

// One set of hooks for the whole program, used when a document is built and again when it is
// destroyed.
ovhost::DocumentAutomation& automation() {
  static ovhost::DocumentAutomation a;
  return a;
}
}  // namespace

namespace {
std::unique_ptr<OvApDocument::Impl> ownState(OdDbDatabase* database) {
  auto d = std::make_unique<OvApDocument::Impl>();
  d->database = database;
  d->fileName = d->title = u"Drawing.dwg";
  return d;
}
}  // namespace

COrvaDoc::COrvaDoc(OdDbDatabase* database) : COrvaDoc(ownState(database)) {}

// The base class is built first, so it gets the raw pointer before the member takes ownership. A
// filled m_own later marks the document as one that writes itself; no automation object is made
// for it.
COrvaDoc::COrvaDoc(std::unique_ptr<Impl> own) : OvApDocument(own.get()), m_own(std::move(own)) { watch(); }

// For a document of the host: the state stays the host's, and the create hook, if set, supplies
// the automation object that the destructor releases.
COrvaDoc::COrvaDoc(Impl* impl) : OvApDocument(impl) {
  watch();
  if (automation().create) m_pAutoDoc = automation().create(this);
}

void COrvaDoc::watch() {
  OdDbDatabase* db = database();
  if (!db) return;
  auto w = OdRxObjectImpl<ListWatch>::createObject();
  w->changes = &m_listChanges;
  w->entityChanges = &m_entityListChanges;
  w->modified = &m_modified;
  m_watch = w;
  // The database keeps a plain pointer to the reactor; m_watch holds the reference that keeps it
  // alive until the destructor.
  db->addReactor(m_watch.get());
}

COrvaDoc::~COrvaDoc() {
  if (m_plotStyleUsage) m_plotStyleUsage->release();
  // Runs before the members go, so a database held by m_own is still there to take the reactor
  // from.
  if (OdDbDatabase* db = database(); db && m_watch) db->removeReactor(m_watch.get());
  if (m_pAutoDoc) {
    // The automation object is detached before the release, since outside holders may keep it
    // alive longer than this document.
    if (automation().detach) automation().detach(m_pAutoDoc);
    m_pAutoDoc->Release();
  }
}

OdDbDatabase* COrvaDoc::database() const { return impl() ? impl()->database.get() : nullptr; }
void COrvaDoc::SetModifiedFlag(bool modified) { m_modified = modified; }
void COrvaDoc::modificationNotice(int32_t) { ++m_notices; }

// Mode 3 highlights and mode 4 takes the highlight off; other modes fail before the entity is
// opened.
HRESULT COrvaDoc::redrawEntity(const OdDbObjectId& id, int32_t mode) {
  if (mode != 3 && mode != 4) return E_FAIL;
  OdDbObjectPtr object;
  if (id.openObject(object) != eOk || !object) return E_FAIL;
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (!entity) return E_FAIL;
  if (mode == 3)
    entity->highlight();
  else
    entity->unhighlight();
  return S_OK;
}

OdDbObjectId COrvaDoc::currentSpaceId() const {
  OdDbDatabase* db = database();
  return db ? db->getActiveLayoutBTRId() : OdDbObjectId();
}

// Empty until the drawing has a name of its own. reportedFileName gives the title in that case, so
// its callers still get something to show or save under.
std::u16string COrvaDoc::GetPathName() const { return impl()->named ? impl()->fileName : std::u16string(); }
std::u16string COrvaDoc::GetTitle() const { return impl()->title; }
std::u16string COrvaDoc::reportedFileName() const { return impl()->named ? impl()->fileName : impl()->title; }

namespace {
// A document of no host list saves as the host's would, without the editor's notifications.
bool writeOwn(OvApDocument::Impl* d, const std::u16string& path, int format, bool rename, std::u16string& error) {
  try {
    // The path has a say in the format, so the result and not the argument decides below between
    // DXF (1) and DWG. A DXF gets no thumbnail.
    format = ovhost::saveFormatFor(path, format);
    if (format != 1) ovhost::storeThumbnail(d->database.get());
    odDbWriteFile(d->database.get(), OdString(path), format == 1 ? OdDb::kDxf : OdDb::kDwg);
  } catch (const OdError& e) {
    error = u"Cannot save the drawing " + path + u": " + std::u16string(e.description().c_str());
    return false;
  }
  // Reached only after the write succeeded: a failed save keeps the old name and title.
  if (rename) {
    d->fileName = path;
    const size_t cut = path.find_last_of(u"\\/");
    // C:\jobs\plan.dwg gives the title plan.dwg; a path without a separator is its own title.
    d->title = cut == std::u16string::npos ? path : path.substr(cut + 1);
    d->named = true;
  }
  return true;
}

// Writes the drawing; closed tells that a save sink closed it meanwhile, its document object gone with it.
bool writeDrawing(OvApDocument::Impl* d, bool own, const std::u16string& path, int format, bool rename,
                  bool& closed) {
  // Read before the save, because d may be gone afterwards. A document without a serial, or one
  // that owns its state, is never reported as closed.
  const uint64_t serial = d->serial;
  std::u16string error;
  const bool ok = own ? writeOwn(d, path, format, rename, error)
                      : ovhost::saveDocument(d, path, error, format, rename);
  closed = !own && serial && !ovhost::documentOfSerial(serial);
  if (!ok) ovPrintf(u"%s\n", error.c_str());
  return ok;
}
}  // namespace

int COrvaDoc::DoSave(const char16_t* path, bool replace) {
  // Without a path the drawing is saved under its own name, which it keeps from then on.
  if (!path || !*path) replace = true;
  std::u16string target = path && *path ? std::u16string(path) : reportedFileName();
  bool closed = false;
  if (!writeDrawing(impl(), m_own != nullptr, target, 0, replace, closed)) return 0;
  // When a sink closed the document, this object no longer exists, so no member may be touched.
  if (!closed) m_modified = false;
  return 1;
}

// Writes a copy in the format set in m_outputFormat. The document keeps its name, unlike in DoSave
// with replace, yet it counts as saved.
int COrvaDoc::OnSaveDocument(const char16_t* path) {
  if (!path || !*path) return 0;
  bool closed = false;
  if (!writeDrawing(impl(), m_own != nullptr, path, m_outputFormat, false, closed)) return 0;
  if (!closed) m_modified = false;
  return 1;
}

int COrvaDoc::DoFileSave() { return DoSave(nullptr, true); }

// Code 0 writes a DWG and code 3 paints a picture. Without a host set the whole drawing is meant;
// a set that is unknown or empty is refused before anything is recorded.
HRESULT COrvaDoc::exportTo(const std::u16string& path, int32_t code, const int64_t* hostSet) {
  OdDbDatabase* db = database();
  if (!db) return E_FAIL;
  const std::vector<OdDbObjectId>* ids = hostSet ? ovhost::selectionSetIds(hostSet) : nullptr;
  if (hostSet && (!ids || ids->empty())) return E_INVALIDARG;
  // Recorded before the output starts, so an export that fails later is in the list too. A count
  // of -1 stands for the whole drawing.
  m_exports.push_back({path, code, ids ? int32_t(ids->size()) : -1});
  try {
    // What is written or pictured is what a save would file, also inside an automation block that changed
    // the drawing; an entity the update erased (a scheme left without bars) is not written.
    if (code == 0 || code == 3) ovedOutputBegins(db);
    if (code == 0) {
      OdDbDatabasePtr out;
      if (ids) {
        OdDbObjectIdArray list;
        for (const OdDbObjectId& id : *ids)
          if (!id.isErased()) list.push_back(id);
        // A set the update left with nothing writes nothing, as a set left so before.
        if (list.empty()) return E_FAIL;
        out = db->wblock(list, db->getINSBASE());
      } else {
        out = db->wblock();
      }
      odDbWriteFile(out.get(), OdString(path), OdDb::kDwg);
      return S_OK;
    }
    if (code == 3) {
      sds_resbuf bk{};
      uint32_t background = 0;
      // The background is white only when BKGCOLOR is the index 7; another value, or one that
      // can't be read, leaves it black.
      if (sds_getvar(u"BKGCOLOR", &bk) == RTNORM && bk.restype == RTSHORT && bk.resval.rint == 7) background = 0xFFFFFF;
      ovhost::PictureScene scene = ovhost::collectPicture(db, currentSpaceId(), background);
      std::string error, file = win::utf16ToUtf8(path);
      for (char& c : file)
        if (c == '\\') c = '/';
      return ovhost::paintPicture(scene, file, 1600, 1000, error) ? S_OK : E_FAIL;
    }
  } catch (const OdError& e) {
    ovPrintf(u"Cannot export %s: %s\n", path.c_str(), e.description().c_str());
    return E_FAIL;
  }
  return S_OK;
}

int32_t COrvaDoc::purgeAll() {
  OdDbDatabase* db = database();
  if (!db) return 0;
  // The ids are gathered first and erased afterwards, so no symbol table is changed while an
  // iterator runs over it.
  OdDbObjectIdArray ids;
  for (OdDbObjectId table : {db->getLayerTableId(), db->getLinetypeTableId(), db->getTextStyleTableId(),
                             db->getBlockTableId()}) {
    OdDbSymbolTablePtr t = OdDbSymbolTable::cast(table.openObject(OdDb::kForRead));
    if (!t) continue;
    for (OdDbSymbolTableIteratorPtr it = t->newIterator(); !it->done(); it->step()) ids.push_back(it->getRecordId());
  }
  // Cuts the array down in place to the records nothing refers to. Without this step the loop
  // below would try to erase layers and blocks still in use.
  db->purge(ids);
  int32_t n = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite);
    // Counts the erasures that worked: if four records are left and one refuses, the result is 3.
    if (o && o->erase() == eOk) ++n;
  }
  return n;
}

void COrvaDoc::regen(bool) { ++m_regens; }

// Fails in the Model tab, where there is no layout viewport to enter. In a layout it chooses
// between working inside a floating viewport and working on the sheet, and isPaperSpaceActive
// answers from the same flag.
HRESULT COrvaDoc::setModelSpace(bool model) {
  OdDbDatabase* db = database();
  if (!db || db->getTILEMODE()) return E_FAIL;
  m_floatingModel = model;
  // The layout's active viewport follows: a floating one (its view the one view), or its own.
  ovhost::activateFloatingViewport(db, model);
  return S_OK;
}

bool COrvaDoc::isPaperSpaceActive() const {
  OdDbDatabase* db = database();
  return db && !db->getTILEMODE() && !m_floatingModel;
}

// Lets the user pick through the editor and copies the ids into a set of this database. A pick
// that doesn't return RTNORM gives a null pointer, not an empty set.
OdDbSelectionSetPtr COrvaDoc::selectOnScreen(const OdResBuf* filter) {
  sds_resbuf* list = ConvertResbufOdToSDS(filter);
  sds_name set = {0, 0};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, list, set);
  // The converted filter belongs to this method and is freed before the result is looked at, so
  // both ways out are covered.
  sds_relrb(list);
  if (rc != RTNORM) return OdDbSelectionSetPtr();
  OdDbSelectionSetPtr out = OdDbSelectionSet::createObject(database());
  if (const std::vector<OdDbObjectId>* ids = ovhost::selectionSetIds(set))
    for (const OdDbObjectId& id : *ids) out->append(id);
  // The editor's set is freed only after its ids are copied, as ids points into what the host
  // keeps for it.
  sds_ssfree(set);
  return out;
}

// Which list comes back depends on the document being current at the time of the call, so a
// reference shouldn't be kept across a change of document.
std::vector<OdDbObjectId>& COrvaDoc::currentSelection() {
  if (curDoc() != this) return m_selection;
  // The caller may change it through the reference.
  ovhost::selectionChanged();
  return ovhost::host().pickFirst;
}

OvEdSelectionSetPtr COrvaDoc::pickfirstSelectionSet() {
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database());
  for (const OdDbObjectId& id : currentSelection())
    if (!id.isNull() && !id.isErased()) set->append(id);
  return set;
}

// Replaces the whole selection; a null set just clears it. On a document that isn't current, the
// host's pickfirst list stays as it is.
void COrvaDoc::setPickfirstSelectionSet(const OvEdSelectionSet* set) {
  std::vector<OdDbObjectId>& ids = currentSelection();
  ids.clear();
  if (set)
    for (const OvEdSelectionEntry& e : set->entries()) ids.push_back(e.objectId);
}

OvEdSelectionSetPtr COrvaDoc::previousSelectionSet() const {
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database());
  if (impl())
    for (const OdDbObjectId& id : impl()->previousSet)
      if (!id.isNull() && !id.isErased()) set->append(id);
  return set;
}

// Replaces the stored ids as given. Null and erased ones are sifted out on reading, in
// previousSelectionSet, because an entity may be erased after it was stored.
void COrvaDoc::setPreviousSelectionSet(const OvEdSelectionSet* set) {
  if (!impl()) return;
  impl()->previousSet.clear();
  if (set)
    for (const OvEdSelectionEntry& e : set->entries()) impl()->previousSet.push_back(e.objectId);
  ovhost::selectionChanged();
}

// Hands no object back: out is emptied in every case, and the counter goes up even when no
// document is current.
void COrvaDocManager::setSelection(const OvEdSelectionSet* set, OdRxObjectPtr& out) {
  out.release();
  ++selectionsHanded;
  if (COrvaDoc* doc = CastToOrvaDoc(curDoc())) doc->setPickfirstSelectionSet(set);
}

void COrvaDoc::setPlotStyleUsage(PlotStyleUsage* usage) {
  if (usage == m_plotStyleUsage) return;
  // The new object gets its reference before the old one loses its own, and setting the same
  // object again returns early, so the count never drops to zero in between.
  if (usage) usage->addRef();
  if (m_plotStyleUsage) m_plotStyleUsage->release();
  m_plotStyleUsage = usage;
}

COrvaDoc* CastToOrvaDoc(OvApDocument* document) { return dynamic_cast<COrvaDoc*>(document); }

COrvaDocManager* orvaDocManager() {
  static COrvaDocManager manager;
  return &manager;
}

std::vector<COrvaDoc*> COrvaDocTemplate::documents() const {
  std::vector<COrvaDoc*> out;
  for (auto& d : ovhost::host().docs)
    if (COrvaDoc* doc = CastToOrvaDoc(d->doc.get())) out.push_back(doc);
  return out;
}

namespace {
// Saves the documents open when it starts, each looked up again by its serial before its turn: a save's
// sinks may close drawings, and a document opened where a closed one lay is not one of them.
bool saveEach(bool modifiedOnly, bool stopAtFailure) {
  std::vector<uint64_t> serials;
  for (auto& d : ovhost::host().docs) serials.push_back(d->serial);
  bool ok = true;
  for (uint64_t serial : serials) {
    OvApDocument::Impl* impl = ovhost::documentOfSerial(serial);
    COrvaDoc* d = impl ? CastToOrvaDoc(impl->doc.get()) : nullptr;
    // Goes on to the next when the document is closed, needs no save, or was saved; what falls
    // through is a failure.
    if (!d || (modifiedOnly && !d->IsModified()) || d->DoFileSave()) continue;
    ok = false;
    if (stopAtFailure) break;
  }
  return ok;
}
}  // namespace

// With three changed drawings of which the second can't be written, this still saves the third and
// returns false; SaveAll stops at the second and leaves the third unsaved.
bool COrvaDocTemplate::SaveAllModified() { return saveEach(true, false); }

bool COrvaDocTemplate::SaveAll() { return saveEach(false, true); }

// Closes from the end of the list and reads the list afresh each turn, since a close may take
// other documents with it. The loop relies on closeDocument removing the entry.
void COrvaDocTemplate::CloseAllDocuments(bool) {
  while (!ovhost::host().docs.empty()) ovhost::closeDocument(ovhost::host().docs.back().get());
}

COrvaDocTemplate* orvaDocTemplate() {
  static COrvaDocTemplate t;
  return &t;
}

namespace {
int32_t& prints() {
  static int32_t n = 0;
  return n;
}
}  // namespace

bool ovPrintCurrentView() {
  OvApDocument* current = curDoc();
  if (!current) return false;
  ++prints();
  ovPrintf(u"Printed %s.\n", current->docTitle());
  return true;
}

namespace ovhost {

int32_t printCount() { return prints(); }

// Replaces all hooks at once. Documents that exist already get no new automation object, but their
// destructor will call the detach hook set here.
void setDocumentAutomation(DocumentAutomation a) { automation() = std::move(a); }

// Lists the sinks connected to the source's first connection point. Each pointer carries a
// reference that the caller has to release, as raiseDocumentEvent does.
std::vector<IDispatch*> eventSinks(IDispatch* source) {
  std::vector<IDispatch*> sinks;
  IConnectionPointContainer* cpc = nullptr;
  if (!source || FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))))
    return sinks;
  IEnumConnectionPoints* points = nullptr;
  if (SUCCEEDED(cpc->EnumConnectionPoints(&points))) {
    IConnectionPoint* cp = nullptr;
    ULONG n = 0;
    if (points->Next(1, &cp, &n) == S_OK) {
      IEnumConnections* e = nullptr;
      if (SUCCEEDED(cp->EnumConnections(&e))) {
        CONNECTDATA cd;
        while (e->Next(1, &cd, &n) == S_OK) sinks.push_back(static_cast<IDispatch*>(cd.pUnk));
        e->Release();
      }
      cp->Release();
    }
    points->Release();
  }
  cpc->Release();
  return sinks;
}

void raiseDocumentEvent(COrvaDoc* document, int32_t id, VARIANT* args, uint32_t count) {
  if (!document || !document->m_pAutoDoc) return;
  // The sinks are gathered before the first is called, so one that disconnects, or closes the
  // document, doesn't disturb the loop: from here on the document is not touched.
  for (IDispatch* d : eventSinks(document->m_pAutoDoc)) {
    DISPPARAMS params{args, nullptr, count, 0};
    d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    d->Release();
  }
}

// A close posted for a document: its BeginDocClose sinks may cancel it (Cancel read back), then BeginClose.
// A sink may close documents itself (Documents.CloseAll): the document is looked up again after each event,
// by its serial, so that neither a closed one nor one made in its place is taken for it.
void runPostedCommands() {
  std::vector<Host::Posted> posted;
  // The queue is emptied before any event is raised. A close that a sink posts meanwhile waits for
  // the next run and doesn't change the list being walked.
  posted.swap(host().posted);
  const auto open = [](const Host::Posted& p) -> OvApDocument::Impl* {
    for (auto& doc : host().docs)
      if (doc->doc.get() == p.document && doc->serial == p.serial) return doc.get();
    return nullptr;
  };
  for (const Host::Posted& p : posted) {
    OvApDocument::Impl* d = open(p);
    if (!d) continue;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BOOL | VT_BYREF;
    // The argument is passed by reference, so a sink's answer lands in cancel. Event 24 below has
    // no argument and can't stop the close.
    arg.pboolVal = &cancel;
    raiseDocumentEvent(CastToOrvaDoc(d->doc.get()), 25, &arg, 1);
    if (cancel || !(d = open(p))) continue;
    raiseDocumentEvent(CastToOrvaDoc(d->doc.get()), 24, nullptr, 0);
    if ((d = open(p))) closeDocument(d);
  }
}

}  // namespace ovhost

// Deletes a definition that nothing inserts. Layout blocks and blocks with references give
// E_INVALIDARG, a wrong or unreadable id E_FAIL; both checks come before the first erase.
HRESULT COrvaDoc::deleteBlock(const OdDbObjectId& block) {
  try {
    OdDbObjectPtr object;
    if (block.isNull() || block.openObject(object, OdDb::kForWrite) != eOk) return E_FAIL;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
    if (record.isNull()) return E_FAIL;
    OdDbObjectIdArray refs;
    record->getBlockReferenceIds(refs);
    if (record->isLayout() || !refs.isEmpty()) return E_INVALIDARG;
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity(OdDb::kForWrite);
      if (!e.isNull()) e->erase();
    }
    record->erase();
    SetModifiedFlag(true);
    return S_OK;
  } catch (const OdError&) {
    return E_FAIL;
  }
}

// Kinds 1 and 2 only report whether the file is there, 3 binds the xref and 4 detaches it. An
// empty path means the one stored in the block.
HRESULT COrvaDoc::xrefOperation(int32_t kind, const std::u16string& path, const OdDbObjectId& block) {
  if (kind < 1 || kind > 4) return E_INVALIDARG;
  try {
    OdDbObjectPtr object;
    if (block.isNull() || block.openObject(object, OdDb::kForWrite) != eOk) return E_FAIL;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
    if (record.isNull() || !record->isFromExternalReference()) return E_INVALIDARG;
    const OdString file = path.empty() ? record->pathName() : OdString(path);
    std::error_code ec;
    // With the error code passed in, a path that can't be examined counts as absent and throws
    // nothing.
    const bool present = std::filesystem::exists(win::utf16ToUtf8(std::u16string(file.c_str())), ec);
    if (kind <= 2) return present ? S_OK : E_FAIL;
    if (kind == 4) {
      OdDbObjectIdArray refs;
      record->getBlockReferenceIds(refs);
      // The references go before their definition, so none is left pointing to an erased block.
      for (const OdDbObjectId& id : refs) {
        OdDbObjectPtr ref;
        if (id.openObject(ref, OdDb::kForWrite) == eOk) ref->erase();
      }
      record->erase();
      SetModifiedFlag(true);
      return S_OK;
    }
    // Bind: the drawing read in as an ordinary block of the same name, which the references then name.
    if (!present) return E_FAIL;
    OdDbDatabasePtr source = odDbReadFile(file);
    if (source.isNull()) return E_FAIL;
    const OdString name = record->getName();
    OdDbObjectIdArray refs;
    // Collected while the xref's record is still alive; the list is needed after its erasure to
    // point the references at the new block.
    record->getBlockReferenceIds(refs);
    // The xref still holds its name, so PLAN comes in as PLAN$0$bound and takes the name PLAN once
    // the old record is erased. If the insert yields no record, the xref is still untouched.
    const OdDbObjectId bound = database()->insert(name + OdString(u"$0$bound"), source.get(), false);
    OdDbSymbolTableRecordPtr boundRecord = OdDbSymbolTableRecord::cast(bound.openObject(OdDb::kForWrite));
    if (boundRecord.isNull()) return E_FAIL;
    record->erase();
    boundRecord->setName(name);
    for (const OdDbObjectId& id : refs) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite));
      if (!ref.isNull()) ref->setBlockTableRecord(bound);
    }
    SetModifiedFlag(true);
    return S_OK;
  } catch (const OdError&) {
    return E_FAIL;
  }
}
