// The document's operations: saving, closing, exporting and importing, printing, purging, regenerating,
// shape files and objects by handle.
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "AutoDoc.h"
#include "DbField.h"
#include "OvHostInterfaces.h"
#include "AutoEntities.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "DocInternal.h"
#include "OvApp.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "ui/user.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {
std::u16string text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

// The extension of a path as the shell finds it: from the last dot after the last separator, dot included.
std::u16string extensionOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  return path.substr(dot);
}

int32_t exportCode(const std::u16string& extension) {
  static const struct {
    const char16_t* ext;
    int32_t code;
  } codes[] = {{u"PDF", 3}, {u"SVG", 4}, {u"BMP", 5}, {u"WMF", 6}, {u"EMF", 7}, {u"DWF", 9}, {u"SLD", 10}};
  for (const auto& c : codes)
    if (win::compareNoCase(extension, c.ext) == 0) return c.code;
  return -1;
}

int32_t versionCode(FileVersions version) {
  static const int32_t codes[] = {9, 10, 11, 13, 16, 19, 21, 23, 25, 27};
  const int32_t v = int32_t(version);
  return v >= 0 && v < 10 ? codes[v] : 29;
}

std::u16string currentDirectory() {
  char buffer[2049] = {};
  if (!getcwd(buffer, sizeof buffer - 1)) return {};
  return win::utf8ToUtf16(buffer);
}
}  // namespace

HRESULT CAutoDoc::Activate() {
  if (!orvaApp()) return E_POINTER;
  return activateDocument(m_document);
}

HRESULT CAutoDoc::Save() {
  if (!m_document) return E_FAIL;
  const std::u16string path = m_document->GetPathName();
  const bool named = !path.empty() && !extensionOf(m_document->reportedFileName()).empty();
  return m_document->DoSave(named ? path.c_str() : nullptr, false) ? S_OK : E_FAIL;
}

HRESULT CAutoDoc::Close(VARIANT_BOOL saveChanges, BSTR fileArg) {
  if (!m_document) return E_FAIL;
  if (saveChanges == VARIANT_TRUE) {
    const std::u16string path = m_document->GetPathName();
    std::u16string file = text(fileArg);
    int saved = 0;
    if (path.empty() || extensionOf(m_document->reportedFileName()).empty()) {
      saved = m_document->DoSave(file.empty() ? nullptr : file.c_str(), false);
    } else {
      if (file.empty()) file = path;
      else if (file.find_first_of(u"\\/") == std::u16string::npos) file = currentDirectory() + u"/" + file;
      if (file.find(u'.') == std::u16string::npos) file += u".dwg";
      const bool replace = win::compareNoCase(file, path) != 0;
      saved = m_document->DoSave(file.c_str(), replace);
    }
    if (!saved) return E_FAIL;
    if (!m_document) return S_OK;  // an EndSave sink closed it already
  }
  if (IOrvaIOManager* io = getIOManagerInterface(nullptr)) io->postHostCommand(5311, m_document);
  return S_OK;
}

HRESULT CAutoDoc::Export(BSTR fileName, BSTR extension, IOrvaSelectionSet* selectionSet) {
  const std::u16string name = text(fileName), ext = text(extension);
  if (name.empty() || name.find(u'.') != std::u16string::npos) return E_INVALIDARG;
  const int32_t code = ext.empty() ? -1 : exportCode(ext);
  if (code < 0) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  int64_t hostSet[2] = {0, 0};
  if (selectionSet && FAILED(buildHostSelectionSet(selectionSet, hostSet, m_document))) return E_FAIL;
  // Without a set the whole drawing goes.
  const HRESULT hr = m_document->exportTo(name + u"." + ext, code, selectionSet ? hostSet : nullptr);
  if (selectionSet) sds_ssfree(hostSet);
  return hr;
}

HRESULT CAutoDoc::WBlock(BSTR fileName, IOrvaSelectionSet* selectionSet, IOrvaPoint* origin) {
  const std::u16string name = text(fileName);
  if (name.empty() || !selectionSet) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  OdGePoint3d base = autoent::readPoint(origin);
  int64_t hostSet[2] = {0, 0};
  if (FAILED(buildHostSelectionSet(selectionSet, hostSet, m_document))) return E_FAIL;
  // The base point the written file takes is this drawing's INSBASE, current drawing or not.
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = base.x, rb.resval.rpoint[1] = base.y, rb.resval.rpoint[2] = base.z;
  if (setDocVar(m_document, u"INSBASE", rb) != RTNORM) {
    sds_ssfree(hostSet);
    return E_INVALIDARG;
  }
  const HRESULT hr = m_document->exportTo(name, 0, hostSet);
  sds_ssfree(hostSet);
  return hr;
}

HRESULT CAutoDoc::SaveAs(BSTR saveFile, FileVersions version) {
  const std::u16string file = text(saveFile);
  if (file.empty()) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  const int32_t kept = m_document->m_outputFormat;
  orvaDocManager()->saveVersion = versionCode(version);  // stays after the member
  const std::u16string ext = extensionOf(file);
  int32_t format;
  if (ext.empty() || ext == u"." || win::compareNoCase(ext, u".DWG") == 0) format = 0;
  else if (win::compareNoCase(ext, u".DXF") == 0) format = 1;
  else return E_INVALIDARG;
  m_document->m_outputFormat = format;
  const int ok = m_document->OnSaveDocument(file.c_str());
  if (m_document) m_document->m_outputFormat = kept;  // gone when a save sink closed it
  return ok ? S_OK : E_FAIL;
}

// The frame's "new window" command, sent and handled before the member returns. The window commands and
// printing act on the active view and frame: a closed document's would act on another drawing.
HRESULT CAutoDoc::NewWindow() {
  if (!m_document) return E_FAIL;
  COrvaApp* app = orvaApp();
  if (HWND frame = app ? app->mainFrame() : nullptr) SendMessageW(frame, WM_COMMAND, 4009, 0);
  return S_OK;
}

HRESULT CAutoDoc::PrintDrawing(int16_t copies) {
  if (copies <= 0) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  for (int16_t i = 0; i < copies; ++i)
    if (!ovPrintCurrentView()) return E_FAIL;
  return S_OK;
}

HRESULT CAutoDoc::PrintPreview() {
  if (!m_document) return E_FAIL;
  if (IOrvaIOManager* io = getIOManagerInterface(nullptr)) {
    io->postHostCommand(4060, nullptr);
    io->postHostCommand(4020, nullptr);
  }
  return S_OK;
}

HRESULT CAutoDoc::PurgeAll() {
  if (!m_document) return E_FAIL;
  return autoent::guarded([&] {
    m_document->purgeAll();
    return S_OK;
  });
}

HRESULT CAutoDoc::Regen(WhichViewport viewports) {
  if (viewports != vovActiveViewport && viewports != vovAllViewports) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  m_document->regen(viewports == vovAllViewports);
  return S_OK;
}

HRESULT CAutoDoc::LoadShapeFile(BSTR fileName) {
  const std::u16string name = text(fileName);
  if (name.empty()) return E_INVALIDARG;
  if (!m_document) return E_FAIL;
  m_document->loadShapeFile(name);
  return S_OK;
}

// A handle that names no object of the drawing: E_FAIL; an object that is no entity: E_INVALIDARG.
HRESULT CAutoDoc::HandleToObject(BSTR handle, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(autoent::fromBstr(handle)), false);
    if (id.isNull() || id.isErased()) return E_FAIL;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (!object) return E_FAIL;
    if (!OdDbEntity::cast(object)) return E_INVALIDARG;
    IDispatch* wrapper = nullptr;
    if (FAILED(CreateAutoObject(m_document, nullptr, object, &wrapper)) || !wrapper) return E_FAIL;
    const HRESULT hr = wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal));
    wrapper->Release();
    return hr;
  });
}

// The reference goes into the current space; the block of the file's base name is inserted once.
HRESULT CAutoDoc::Import(BSTR fileName, IOrvaPoint* insertionPoint, double scaleFactor) {
  const std::u16string file = text(fileName);
  if (file.empty()) return E_INVALIDARG;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  const std::u16string ext = extensionOf(file);
  const bool dxf = win::compareNoCase(ext, u".DXF") == 0;
  if (!dxf && win::compareNoCase(ext, u".DWG") != 0) return E_INVALIDARG;
  if (!db) return E_FAIL;
  // The block name: the file name without folder and extension, for any length.
  const size_t slash = file.find_last_of(u"\\/");
  std::u16string blockName = file.substr(slash == std::u16string::npos ? 0 : slash + 1);
  blockName = blockName.substr(0, blockName.size() - ext.size());
  if (blockName.empty()) return E_INVALIDARG;
  return autoent::guarded([&]() -> HRESULT {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(db);
    OdDbObjectId blockId;
    {
      OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForRead);
      blockId = blocks->getAt(OdString(blockName));
    }
    if (blockId.isNull()) {
      OdDbDatabasePtr source;
      try {
        source = odDbReadFile(OdString(file));
      } catch (const OdError&) {
        return E_FAIL;
      }
      if (source.isNull()) return E_FAIL;
      blockId = db->insert(OdString(blockName), source.get(), false);
      if (blockId.isNull()) return E_FAIL;
      OdDbObjectIdArray ids;
      ids.append(blockId);
      oddbEvaluateFields(db, 1, &ids);
    }
    ref->setBlockTableRecord(blockId);
    ref->setScaleFactors(OdGeScale3d(scaleFactor, scaleFactor, scaleFactor));
    ref->setPosition(autoent::readPoint(insertionPoint));
    // The attributes of the block's definitions that are not constant, placed as the reference is.
    if (IOrvaEntityManager* entities = getEntityManagerInterface(nullptr)) entities->appendAttributes(ref);
    OdDbBlockTableRecordPtr space = m_document->currentSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(ref.get());
    m_document->SetModifiedFlag(true);
    // Only an import that took makes the document write DXF from then on; a refused one changes nothing.
    if (dxf) m_document->m_outputFormat = 1;
    return S_OK;
  });
}
