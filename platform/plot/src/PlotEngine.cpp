// The plot engine's job protocol and the plot reactors.
#include "OvPlPlotEngine.h"

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "ui/afxdlgbar.h"
#include "ui/gdi.h"

void OvPlPlotReactor::beginPlot(OvPlPlotProgress*, PlotType) {}
void OvPlPlotReactor::beginDocument(OvPlPlotInfo&, const OdString&, long, bool, const OdString&) {}
void OvPlPlotReactor::beginPage(OvPlPlotPageInfo&, OvPlPlotInfo&, bool) {}
void OvPlPlotReactor::endPage(OvPlPlotProgress::SheetCancelStatus) {}
void OvPlPlotReactor::endDocument(OvPlPlotProgress::PlotCancelStatus) {}
void OvPlPlotReactor::endPlot(OvPlPlotProgress::PlotCancelStatus) {}
void OvPlPlotReactor::plotCancelled() {}
void OvPlPlotReactor::pageCancelled() {}
OvPlPlotReactor::~OvPlPlotReactor() = default;

void OvPlPlotReactorMgr::addReactor(OvPlPlotReactor* reactor) { m_reactors.push_back(reactor); }
void OvPlPlotReactorMgr::removeReactor(OvPlPlotReactor* reactor) {
  auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it != m_reactors.end()) m_reactors.erase(it);
}
bool OvPlPlotReactorMgr::contains(const OvPlPlotReactor* reactor) const {
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}
OvPlPlotReactor* OvPlPlotReactorMgr::reactorAt(size_t index) const {
  if (index >= m_reactors.size()) throw OdError(eInvalidIndex);
  return m_reactors[index];
}

OvPlPlotReactorMgr* ovplPlotReactorMgrPtr() {
  static OvPlPlotReactorMgr manager;
  return &manager;
}

// ---- the abstract engine

OvPlPlotEngine::~OvPlPlotEngine() = default;
Orva::ErrorStatus OvPlPlotEngine::doBeginDocument(OvPlPlotInfo&, const OvString&, void*, long, bool, const OvString&) {
  return Orva::eNotImplemented;
}
Orva::ErrorStatus OvPlPlotEngine::doEndDocument(void*) { return Orva::eNotImplemented; }
Orva::ErrorStatus OvPlPlotEngine::doBeginGenerateGraphics(void*) { return Orva::eNotImplemented; }
Orva::ErrorStatus OvPlPlotEngine::doEndGenerateGraphics(void*) { return Orva::eNotImplemented; }
Orva::ErrorStatus OvPlPlotEngine::doBeginPage(OvPlPlotPageInfo&, OvPlPlotInfo&, bool, void*) {
  return Orva::eNotImplemented;
}
Orva::ErrorStatus OvPlPlotEngine::doEndPage(void*) { return Orva::eNotImplemented; }
Orva::ErrorStatus OvPlPlotEngine::doBeginPlot(OvPlPlotProgress* progress, void*) {
  ovplPlotReactorMgrPtr()->notify([&](OvPlPlotReactor& r) { r.beginPlot(progress, OvPlPlotReactor::kPreview); });
  return Orva::eNotImplemented;
}
Orva::ErrorStatus OvPlPlotEngine::doEndPlot(void*) { return Orva::eNotImplemented; }
void OvPlPlotEngine::doDestroy() {}
bool OvPlPlotEngine::doIsBackgroundPackaging() const { return false; }

// ---- the engine's protocol

OvPlPlotEngineCallbackInterface::~OvPlPlotEngineCallbackInterface() = default;

OvPlPlotEngineImpl::OvPlPlotEngineImpl() = default;
OvPlPlotEngineImpl::~OvPlPlotEngineImpl() = default;

Orva::ErrorStatus OvPlPlotEngineImpl::checkPlotInfo(const OvPlPlotInfo& info) {
  const OdDbPlotSettings* validated = info.validatedSettings();
  if (!info.validatedConfig() || !validated) return Orva::eNoCurrentConfig;
  OdDbDatabase* db = validated->database();
  if (!db) return Orva::eNotActiveLayout;
  // Any layout of the drawing plots (each is rendered from its own block), the current one or not.
  OdDbLayoutPtr layout = OdDbLayout::cast(info.layout().openObject().get());
  return !layout.isNull() && layout->database() == db ? Orva::eOk : Orva::eNotActiveLayout;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doBeginPlot(OvPlPlotProgress*, void*) {
  if (m_state != kIdle) return Orva::eWrongPlotState;
  m_state = kPlotBegun;
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void*,
                                                      long copies, bool plotToFile, const OvString& fileName) {
  if (m_state != kPlotBegun) return Orva::eWrongPlotState;
  m_state = kDocumentBegun;
  m_documentName = documentName;
  if (Orva::ErrorStatus es = checkPlotInfo(info)) return es;
  m_plotInfo = &info;
  if (plotToFile) {
    if (!info.validatedConfig()->isPlotToFile()) return Orva::eNotPlotToFile;
    if (fileName.isEmpty()) return Orva::eNoFileName;
  }
  OdDbPlotSettingsPtr copy = OdDbPlotSettings::createObject();
  if (copy.isNull()) return Orva::eNoSuchDevice;
  copy->copyFrom(info.validatedSettings());
  copy->setDatabase(info.validatedSettings()->database());
  m_plotSettings = copy;
  ovplPlotReactorMgrPtr()->notify(
      [&](OvPlPlotReactor& r) { r.beginDocument(info, documentName, copies, plotToFile, fileName); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doBeginPage(OvPlPlotPageInfo& pageInfo, OvPlPlotInfo& info, bool lastPage,
                                                  void*) {
  if (m_state != kDocumentBegun) return Orva::eWrongPlotState;
  m_state = kPageBegun;
  if (Orva::ErrorStatus es = checkPlotInfo(info)) return es;
  m_plotInfo = &info;
  ovplPlotReactorMgrPtr()->notify([&](OvPlPlotReactor& r) { r.beginPage(pageInfo, info, lastPage); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doBeginGenerateGraphics(void*) {
  if (m_state != kPageBegun) return Orva::eWrongPlotState;
  m_state = kGraphicsBegun;
  return m_plotSettings.isNull() ? Orva::eNoPlotSettings : Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doEndGenerateGraphics(void*) {
  if (m_state != kGraphicsBegun) return Orva::eWrongPlotState;
  m_state = kGraphicsEnded;
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doEndPage(void*) {
  if (m_state != kGraphicsEnded) return Orva::eWrongPlotState;
  m_state = kPageEnded;
  ovplPlotReactorMgrPtr()->notify([](OvPlPlotReactor& r) { r.endPage(OvPlPlotProgress::SheetCancelStatus(3)); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doEndDocument(void*) {
  if (m_state != kPageEnded) return Orva::eWrongPlotState;
  m_state = kDocumentEnded;
  ovplPlotReactorMgrPtr()->notify([](OvPlPlotReactor& r) { r.endDocument(OvPlPlotProgress::PlotCancelStatus(1)); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotEngineImpl::doEndPlot(void*) {
  m_previewPage.reset();
  m_state = kIdle;
  ovplPlotReactorMgrPtr()->notify([](OvPlPlotReactor& r) { r.endPlot(OvPlPlotProgress::PlotCancelStatus(1)); });
  return Orva::eOk;
}
