// The plot system: start and end of the library in the host, and its two reactors.
#include "OvPlSystem.h"

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OrvaCommon.h"
#include "OvPlObject.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotInfo.h"
#include "OvPlUtils.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

ODRX_DEFINE_MEMBERS_EX(OvPlSysvarReactor, OvEditorReactor, RXIMPL_CONSTR, 0, 0, 0, OdString::kEmpty, OdString::kEmpty, 0)

namespace {

// The kit's error 5 with the message as its text.
OdError refusedChange(const std::u16string& message) { return OdError(OdResult(5), OdString(message)); }

bool sameNoCase(const OdString& a, const char16_t* b) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(b));
  return CompareStringW(0, NORM_IGNORECASE, a.c_str(), a.getLength(), b, n) == CSTR_EQUAL;
}

// The database's current layout.
OdDbLayoutPtr currentLayout(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().safeOpenObject());
  if (block.isNull()) throw OdError_NotThatKindOfClass(nullptr, OdDbBlockTableRecord::desc());
  OdDbObjectPtr layout = block->getLayoutId().safeOpenObject();
  OdDbLayoutPtr l = OdDbLayout::cast(layout);
  if (l.isNull()) throw OdError_NotThatKindOfClass(layout->isA(), OdDbLayout::desc());
  return l;
}

// Marks the reactor's own setting back for as long as it runs.
class OwnChange {
public:
  explicit OwnChange(bool& flag) : m_flag(flag) { m_flag = true; }
  ~OwnChange() { m_flag = false; }
  OwnChange(const OwnChange&) = delete;
  OwnChange& operator=(const OwnChange&) = delete;

private:
  bool& m_flag;
};

OdDbDatabase* currentDatabase() {
  OvApDocument* doc = ovDocManagerPtr() ? ovDocManagerPtr()->curDocument() : nullptr;
  return doc ? doc->database() : nullptr;
}

}  // namespace

void OvPlSysvarReactor::sysVarWillChange(const char16_t* name) {
  if (!name) return;
  const std::u16string_view n(name);
  if (n == u"CPLOTSTYLE") m_previousPlotStyle = OvPlUtils::getCPLOTSTYLE();
  else if (n == u"PRINTSTYLEPATH") m_previousStylePath = OvPlUtils::getPRINTSTYLEPATH();
}

void OvPlSysvarReactor::sysVarChanged(const char16_t* name, bool) {
  if (!name || m_undoing) return;
  const std::u16string_view n(name);
  if (n == u"CPLOTSTYLE") validateCPLOTSTYLE(currentDatabase());
  else if (n == u"PRINTSTYLEPATH") validatePRINTSTYLEPATH(currentDatabase());
}

void OvPlSysvarReactor::validateCPLOTSTYLE(OdDbDatabase* db) {
  const OdString value = OvPlUtils::getCPLOTSTYLE();
  if (value == m_previousPlotStyle) return;
  if (sameNoCase(value, u"BYLAYER") || sameNoCase(value, u"BYBLOCK") || sameNoCase(value, u"Normal")) return;
  OdString sheet;
  if (db) {
    sheet = currentLayout(db)->getCurrentStyleSheet();
    if (!sheet.isEmpty()) {
      OvPsPlotStyleTablePtr table = OvPlUtils::readTableByFileName(sheet);
      if (!table.isNull() && !table->findPlotStyle(value).isNull()) return;
    }
    // The refused name leaves the drawing's plot-style names.
    OdDbObjectId dictId = db->getPlotStyleNameDictionaryId();
    if (!dictId.isNull()) {
      OdDbObjectPtr object = dictId.safeOpenObject(OdDb::kForWrite);
      OdDbDictionaryPtr dict = OdDbDictionary::cast(object);
      if (dict.isNull()) throw OdError_NotThatKindOfClass(object->isA(), OdDbDictionary::desc());
      dict->remove(value);
    }
  }
  // Setting it back notifies again: that notice is not checked (it could refuse without end), and the
  // value to go back to is taken first, as the notice before the change replaces it.
  const OdString back = m_previousPlotStyle;
  {
    OwnChange own(m_undoing);
    OvPlUtils::setCPLOTSTYLE(back);
  }
  throw refusedChange(u"<" + std::u16string(value.c_str()) + u"> is not defined in active plot style table <" +
                      (sheet.isEmpty() ? std::u16string(u"None") : std::u16string(sheet.c_str())) +
                      u">.\nCannot set CPLOTSTYLE to that value.");
}

void OvPlSysvarReactor::validatePRINTSTYLEPATH(OdDbDatabase*) {
  const OdString value = OvPlUtils::getPRINTSTYLEPATH();
  if (value == m_previousStylePath) return;
  GlobalSearch::PathAccess access;
  if (access.exists(value.c_str())) {
    OwnChange own(m_undoing);
    OvPlUtils::setPRINTSTYLEPATH(value);  // and into the file preferences
    return;
  }
  const OdString back = m_previousStylePath;
  if (access.exists(back.c_str())) {
    OwnChange own(m_undoing);
    OvPlUtils::setPRINTSTYLEPATH(back);
  }
  throw refusedChange(u"<" + std::u16string(value.c_str()) + u"> path does not exist.\nCannot set PRINTSTYLEPATH to that value.");
}

// ---- the document-manager reactor

OvPlSystem::OvPlDocManagerReactor::OvPlDocManagerReactor() : m_layoutReactor(OvPlLayoutManagerReactor::createObject()) {}
OvPlSystem::OvPlDocManagerReactor::~OvPlDocManagerReactor() { detach(); }

void OvPlSystem::OvPlDocManagerReactor::documentCreated(OvApDocument* document) {
  OdDbDatabase* db = document ? document->database() : nullptr;
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr;
  if (!layouts || m_layoutReactor.isNull()) return;
  layouts->addReactor(m_layoutReactor.get());
  if (std::find(m_joined.begin(), m_joined.end(), layouts) == m_joined.end()) m_joined.push_back(layouts);
}

void OvPlSystem::OvPlDocManagerReactor::detach() {
  for (OdDbLayoutManager* layouts : m_joined) layouts->removeReactor(m_layoutReactor.get());
  m_joined.clear();
}

// ---- the system

HMODULE OvPlSystem::m_hInstance = nullptr;
OdSmartPtr<OvPlSystem::OvPlDocManagerReactor> OvPlSystem::m_spPlDocReactor;
OvPlSysvarReactorPtr OvPlSystem::m_spPlSysvarReactor;

HMODULE OvPlSystem::hInstance() { return m_hInstance; }

namespace {
using Init = void (*)();
const Init kInits[] = {&OvPlObject::rxInit, &OvPlPlotInfo::rxInit, &OvPlPlotConfig::rxInit,
                       &OvPlLayoutManagerReactor::rxInit, &OvPlSysvarReactor::rxInit};
const Init kUninits[] = {&OvPlObject::rxUninit, &OvPlPlotInfo::rxUninit, &OvPlPlotConfig::rxUninit,
                         &OvPlLayoutManagerReactor::rxUninit, &OvPlSysvarReactor::rxUninit};
}  // namespace

void OvPlSystem::initialize() {
  for (Init init : kInits) init();  // the first one registered already raises 313
  m_hInstance = LoadLibraryW(u"Plot.dll");
  if (!m_hInstance) {
    MessageBoxW(nullptr, u"Can't load Plot.dll", u"Plot", MB_OK | MB_ICONERROR);
    return;
  }
  if (OvApDocManager* docs = ovDocManagerPtr()) {
    m_spPlDocReactor = OdRxObjectImpl<OvPlDocManagerReactor>::createObject();
    docs->addReactor(m_spPlDocReactor.get());
  }
  if (OvEditor* editor = ovEditorPtr()) {
    m_spPlSysvarReactor = OvPlSysvarReactor::createObject();
    editor->addReactor(m_spPlSysvarReactor.get());
  }
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  OdString printer(CUserPreference::s_DefaultPrinterName.value());
  if (printer == OdString(u"None")) {
    OdString system;
    if (OvPlUtils::getSystemDefaultPrinterName(system)) printer = system;
  }
  manager->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, OvString(printer.c_str()));
}

void OvPlSystem::uninitialize() {
  if (OvApDocManager* docs = ovDocManagerPtr(); docs && !m_spPlDocReactor.isNull()) docs->removeReactor(m_spPlDocReactor.get());
  if (!m_spPlDocReactor.isNull()) m_spPlDocReactor->detach();
  if (OvEditor* editor = ovEditorPtr(); editor && !m_spPlSysvarReactor.isNull()) editor->removeReactor(m_spPlSysvarReactor.get());
  for (Init uninit : kUninits) uninit();  // the first one not registered raises 255
  m_hInstance = nullptr;
}
