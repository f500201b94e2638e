// The module PvReoBase.orx: class registration, the two reactors and the per-document settings.
#include <cstring>
#include <memory>
#include <string>

#include "BaseInternal.h"
#include "DbDictionary.h"
#include "DllArray.h"
#include "DxfWriteWatch.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "ProcAddress.h"
#include "RxModule.h"
#include "TzRegistry.h"
#include "YlRcBaseDocReactor.h"
#include "YlShDrawingSetting.h"
#include "win/module.h"
#include "win/text.h"

namespace {

OdSmartPtr<YlRcBaseDocReactor> g_docReactor;
OdSmartPtr<YlRcBaseEditorReactor> g_editorReactor;

const char16_t* const kNotifiedModules[] = {u"PvReoCutView.orx",      u"PvReoLog.orx",
                                            u"PvReoBarSummary.orx",   u"PvReoLayerManager.orx",
                                            u"PvReoBarTable.orx",     u"PvReoItemManager.orx"};

// The store's name is missing from the drawing: table not open or no live record of that name.
bool nameMissing(OdDbDatabase* db, const OdDbObjectId& tableId, const char16_t* name) {
  OdDbObjectPtr object;
  if (tableId.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return true;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object.get());
  if (table.isNull()) return true;
  OdDbObjectId id = table->getAt(OdString(name ? name : u""));
  return !id.isValid() || id.isErased();
}

OdString recordName(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return OdString();
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object.get());
  return record.isNull() ? OdString() : record->getName();
}

void checkNames(OdDbDatabase* db, TZDataStore& store) {
  TZDataConcrete& c = store.concrete;
  OdDbObjectId lt = db->getLinetypeTableId();
  OdDbObjectId ts = db->getTextStyleTableId();
  auto byBlock = [&] { return recordName(db->getLinetypeByBlockId()); };
  auto standard = [&] { return recordName(db->getTextStyleStandardId()); };
  if (nameMissing(db, lt, c.dataNetDraw.getBinderNetInCutLineType()))
    c.dataNetDraw.setBinderNetInCutLineType(byBlock().c_str());
  if (nameMissing(db, lt, c.dataNetDraw.getNetInCutLineType())) c.dataNetDraw.setNetInCutLineType(byBlock().c_str());
  if (nameMissing(db, ts, c.dataItemingBar.getTextStyleDescItem()))
    c.dataItemingBar.setTextStyleDescItem(standard().c_str());
  if (nameMissing(db, ts, c.dataItemingBar.getTextStyleNumItem()))
    c.dataItemingBar.setTextStyleNumItem(standard().c_str());
  if (nameMissing(db, ts, c.dataItemingNet.getTextStyleDescItem()))
    c.dataItemingNet.setTextStyleDescItem(standard().c_str());
  if (nameMissing(db, ts, c.dataItemingNet.getTextStyleNumItem()))
    c.dataItemingNet.setTextStyleNumItem(standard().c_str());
  if (nameMissing(db, ts, c.dataConcreteDim.getDimTextStyle())) c.dataConcreteDim.setDimTextStyle(standard().c_str());
}

// The user's defaults written by the project settings dialogs; absent values leave the built-in ones.
void readRegistryDefaults(TZDataStore& store) {
  std::u16string folder = pvReoBaseFolder();
  if (folder.empty()) return;
  std::u16string path = folder + u"PvReoReg.dll";
  if (path.size() >= 260) return;
  // A missing library is not reported here (the binding would say so): the defaults simply stay.
  HMODULE present = LoadLibraryW(path.c_str());
  if (!present) return;
  TzRegistry reg(0, path.c_str());
  FreeLibrary(present);
  if (!reg.module || !reg.GetTzBin) return;
  if (!reg.openTzKey(u"MOBRELUNITS", nullptr)) return;
  uint32_t length = 0;
  // A claim beyond what a store image can be is not believed (nor allocated): the defaults stay.
  if (reg.GetTzBin(u"LENDATA", &length, sizeof length) && length != 0 && length <= kStoredImageLimit) {
    TZMemFiler image;
    // LENDATA is only a claim: a stored image shorter than it would read the missing fields as zeros.
    // A read one byte short must fail, so the image holds at least that many bytes.
    if (image.allocBuffer(length) && (length == 1 || !reg.GetTzBin(u"DATACOMMON", image.getBuffer(), length - 1)) &&
        reg.GetTzBin(u"DATACOMMON", image.getBuffer(), length)) {
      image.seek(0, 0);
      // A damaged image would leave zeros in the fields it lacks (units of 0): keep the defaults then.
      TZDataStore defaults;
      defaults.load(image);
      if (!image.failed()) store.copyFrom(defaults);
    }
  }
  reg.CloseTzKey();
}

// The name the user knows the drawing by: its document's title, else its file's name without folder.
std::u16string drawingName(OdDbDatabase* db, OvApDocument* document) {
  if (document && document->docTitle() && *document->docTitle()) return document->docTitle();
  std::u16string file = db ? std::u16string(db->getFilename().c_str()) : std::u16string();
  const size_t cut = file.find_last_of(u"\\/");
  return cut == std::u16string::npos ? file : file.substr(cut + 1);
}

}  // namespace

std::u16string pvReoBaseFolder() {
  HMODULE self = GetModuleHandleW(u"PvReoBase.orx");
  if (!self) return std::u16string();
  char16_t name[260] = u"";
  DWORD n = GetModuleFileNameW(self, name, 260);
  if (n == 0 || n >= 260) return std::u16string();
  std::u16string full(name, n);
  size_t cut = full.find_last_of(u"\\/");
  if (cut == std::u16string::npos) return std::u16string();
  full.resize(cut + 1);
  return full;
}

void NotifyRebarModules(const char* exportName) {
  std::u16string folder = pvReoBaseFolder();
  for (const char16_t* file : kNotifiedModules) {
    std::u16string path = folder + file;
    if (path.size() >= 260) continue;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) continue;
    if (auto fn = GetProcAs<int32_t (*)()>(module, exportName)) fn();
    FreeLibrary(module);
  }
}

YlRcBaseDocReactor* pvReoBaseDocReactor() { return g_docReactor.get(); }
YlRcBaseEditorReactor* pvReoBaseEditorReactor() { return g_editorReactor.get(); }

// ---- per-document data

YlTzBaseDocData::~YlTzBaseDocData() = default;

YlRcBaseDocReactor::YlRcBaseDocReactor() = default;

YlRcBaseDocReactor::~YlRcBaseDocReactor() {
  for (unsigned i = 0; i < m_entries.size(); ++i) delete m_entries[i];
  m_entries.clear();
}

TZDataStore* YlRcBaseDocReactor::getDocData(OvApDocument* document) {
  if (!document) return nullptr;
  YlTzBaseDocData* entry = nullptr;
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->document == document) entry = m_entries[i];
  if (!entry) {
    auto fresh = std::make_unique<YlTzBaseDocData>(document);
    readRegistryDefaults(fresh->store);
    entry = fresh.release();
    m_entries.append(entry);
  }
  if (!entry->loaded) loadSettingsFromDrawing(document->database(), entry);
  return &entry->store;
}

namespace {
// The document whose entries are being let go: a module told of its closing reads no settings of it.
OvApDocument* g_closing = nullptr;
}  // namespace

TZDataStore* YlRcBaseDocReactor::getCurrentSettings() {
  OvApDocManager* dm = ovDocManagerPtr();
  if (!dm) return nullptr;
  // The settings of the drawing worked on: a module that brings a drawing not current up to date (its
  // tables, schemes, descriptions) makes it the working database, and what it builds there takes that
  // drawing's units and formats, not those of the drawing on screen.
  OvApDocument* document = dm->curDocument();
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* working = services ? services->workingDatabase() : nullptr;
  if (working && (!document || document->database() != working))
    if (OvApDocument* owner = dm->document(working); owner && owner != g_closing) document = owner;
  return getDocData(document);
}

void YlRcBaseDocReactor::setCurrentSettings(const TZDataStore* store) {
  OvApDocManager* dm = ovDocManagerPtr();
  if (dm) setDocSettings(store, dm->curDocument());
}

void YlRcBaseDocReactor::setDocSettings(const TZDataStore* store, OvApDocument* document) {
  if (!store) return;
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->document == document && &m_entries[i]->store != store) m_entries[i]->store.copyFrom(*store);
}

void YlRcBaseDocReactor::settingsFiledBack(OdDbDatabase* database, const TZDataStore& was, const TZDataStore& now) {
  if (!database || sameUnitsAndFormats(was.common, now.common)) return;
  OvApDocManager* dm = ovDocManagerPtr();
  OvApDocument* document = dm ? dm->document(database) : nullptr;
  if (!document) return;
  for (unsigned i = 0; i < m_entries.size(); ++i)
    // Only the units and formats follow, and only while the store still holds the ones the object did:
    // values the dialogs remembered since (unfiled) stay, and a unit changed since is the user's.
    if (m_entries[i]->document == document && m_entries[i]->loaded &&
        sameUnitsAndFormats(m_entries[i]->store.common, was.common))
      takeUnitsAndFormats(m_entries[i]->store.common, now.common);
}

void YlRcBaseDocReactor::saveSettingsToDrawing(OdDbDatabase* database, const TZDataStore* store) {
  if (!database) return;
  OdDbObjectPtr object;
  if (database->getNamedObjectsDictionaryId().openObject(object, OdDb::kForRead) != eOk) return;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(object.get());
  if (dict.isNull()) return;
  const OdString key(YLRC_DRAWING_SETTINGS_KEY);
  OdDbObjectPtr entry = dict->getAt(key, OdDb::kForRead);
  if (!entry.isNull()) {
    YlShDrawingSettingPtr setting = YlShDrawingSetting::cast(entry.get());
    if (!setting.isNull()) {
      setting->upgradeOpen();
      setting->setData(store);
      return;
    }
    entry.release();
    dict->upgradeOpen();
    dict->remove(key);
  } else {
    dict->upgradeOpen();
  }
  YlShDrawingSettingPtr fresh(new YlShDrawingSetting(store), kOdRxObjAttach);
  dict->setAt(key, fresh.get());
}

void YlRcBaseDocReactor::loadSettingsFromDrawing(OdDbDatabase* database, YlTzBaseDocData* data) {
  if (!data) return;
  bool found = false;
  if (database) {
    OdDbObjectPtr object;
    if (database->getNamedObjectsDictionaryId().openObject(object, OdDb::kForRead) == eOk) {
      OdDbDictionaryPtr dict = OdDbDictionary::cast(object.get());
      if (!dict.isNull()) {
        YlShDrawingSettingPtr setting =
            YlShDrawingSetting::cast(dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDb::kForRead).get());
        if (!setting.isNull()) {
          setting->getData(data->store);
          found = true;
        }
      }
    }
    checkNames(database, data->store);
    data->loaded = true;
  }
  if (!found) data->store.getDocumentation();
}

void YlRcBaseDocReactor::documentBecameCurrent(OvApDocument* document) {
  if (document && document->database()) NotifyRebarModules("PvReoLoadDwg");
}

void YlRcBaseDocReactor::documentToBeDestroyed(OvApDocument* document) {
  for (unsigned i = m_entries.size(); i-- > 0;) {
    if (m_entries[i]->document == document) {
      delete m_entries[i];
      m_entries.removeAt(i);
    }
  }
  // The modules let go of the working database's drawing: for the call that is the closing one, also when
  // another drawing is current, whose reactors would go instead.
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* closing = document ? document->database() : nullptr;
  OdDbDatabase* working = services ? services->workingDatabase() : nullptr;
  if (closing && services) services->setWorkingDatabase(closing);
  g_closing = document;
  NotifyRebarModules("PvReoUnloadDwg");
  g_closing = nullptr;
  if (closing && services) services->setWorkingDatabase(working);
}

// ---- editor reactor

void YlRcBaseEditorReactor::beginSave(OdDbDatabase* database, const char16_t*) {
  // The saved database may belong to a document that is not current: write its own settings.
  OdDbDatabase* target = database ? database : oddbHostAppServices()->workingDatabase();
  if (!target) return;
  OvApDocManager* dm = ovDocManagerPtr();
  OvApDocument* owner = dm ? dm->document(target) : nullptr;
  // The format is the host's to choose: a DWG write files no entity through a DXF filer.
  dxfwatch::begin(target, drawingName(target, owner));
  YlRcBaseDocReactor* docs = pvReoBaseDocReactor();
  if (!docs) return;
  TZDataStore* store = owner ? docs->getDocData(owner) : docs->getCurrentSettings();
  YlRcBaseDocReactor::saveSettingsToDrawing(target, store);
}

void YlRcBaseEditorReactor::saveComplete(OdDbDatabase* database, const char16_t*) {
  dxfwatch::end(database ? database : oddbHostAppServices()->workingDatabase());
}

void YlRcBaseEditorReactor::beginDxfOut(OdDbDatabase* database) {
  if (!database) return;
  OvApDocManager* dm = ovDocManagerPtr();
  dxfwatch::begin(database, drawingName(database, dm ? dm->document(database) : nullptr));
}

void YlRcBaseEditorReactor::dxfOutComplete(OdDbDatabase* database) { dxfwatch::end(database); }

void YlRcBaseEditorReactor::databaseToBeDestroyed(OdDbDatabase* database) { dxfwatch::forget(database); }

void YlRcBaseEditorReactor::commandWillStart(const char16_t* commandName) {
  if (!commandName) return;
  std::u16string name = win::toUpper(std::u16string_view(commandName));
  if (!name.empty() && name[0] == u'_') name.erase(0, 1);
  if (name == u"QSAVE" || name == u"SAVE" || name == u"SAVEAS" || name == u"WBLOCK" || name == u"INSERT") {
    YlRcBaseDocReactor* docs = pvReoBaseDocReactor();
    if (!docs) return;
    YlRcBaseDocReactor::saveSettingsToDrawing(oddbHostAppServices()->workingDatabase(), docs->getCurrentSettings());
  }
}

// ---- the module

namespace {

class PvReoBase : public OdRxModule {
public:
  void initApp() override {
    YlTzEntity::rxInit();
    YlRcEntity::rxInit();
    YlShEntity::rxInit();
    YlTzObject::rxInit();
    YlRcObject::rxInit();
    YlShObject::rxInit();
    YlShDrawingSetting::rxInit();
    YlShTableBody::rxInit();
    g_docReactor = OdRxObjectImpl<YlRcBaseDocReactor>::createObject();
    if (ovDocManagerPtr()) ovDocManagerPtr()->addReactor(g_docReactor.get());
    g_editorReactor = OdRxObjectImpl<YlRcBaseEditorReactor>::createObject();
    if (ovEditor) ovEditor->addReactor(g_editorReactor.get());
  }
  void uninitApp() override {
    if (ovDocManagerPtr() && !g_docReactor.isNull()) ovDocManagerPtr()->removeReactor(g_docReactor.get());
    if (ovEditor && !g_editorReactor.isNull()) ovEditor->removeReactor(g_editorReactor.get());
    // Children stay valid after their parent goes: the class dictionary keeps parents alive.
    YlTzEntity::rxUninit();
    YlRcEntity::rxUninit();
    YlShEntity::rxUninit();
    YlTzObject::rxUninit();
    YlRcObject::rxUninit();
    YlShObject::rxUninit();
    YlShDrawingSetting::rxUninit();
    YlShTableBody::rxUninit();
    releaseSelfReferences();
  }

private:
  // The settings store looks this module up by name through the module cache: its entry is given back
  // with the module. The settings library the units sheet loads holds this module in its own cache: kept
  // here until this module goes, neither would ever go.
  static void releaseSelfReferences() {
    if (HMODULE self = GetModuleHandleW(u"PvReoBase.orx")) GetDllArray().release(self);
    if (HMODULE settings = GetModuleHandleW(u"PvReoBase.dll")) GetDllArray().release(settings);
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoBase)
