// The plot engine: one plot job of the host as a fixed sequence of calls (plot, document, page,
// graphics), its state, and the plot reactors told what happens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DbLayout.h"
#include "OvPlExport.h"
#include "OvPlPlotInfo.h"
#include "OvString.h"

class CDC;
class CPrintInfo;
class CSingleDocTemplate;
class CView;
namespace ui {
struct DrawOp;
}

// Implemented by the host; the engines only hand it on to the reactors.
class OVPL_API OvPlPlotProgress {
public:
  enum SheetCancelStatus : int32_t { kSheetNotCancelled = 0 };
  enum PlotCancelStatus : int32_t { kPlotNotCancelled = 0 };
  virtual ~OvPlPlotProgress() = default;
};

// Observer of plot jobs; every notice does nothing by default.
class OVPL_API OvPlPlotReactor : public PVTCInterface {
public:
  enum PlotType : int32_t { kPlot = 0, kPreview = 1 };

  virtual void beginPlot(OvPlPlotProgress* progress, PlotType type);
  virtual void beginDocument(OvPlPlotInfo& info, const OdString& documentName, long copies, bool plotToFile,
                             const OdString& fileName);
  virtual void beginPage(OvPlPlotPageInfo& pageInfo, OvPlPlotInfo& info, bool lastPage);
  virtual void endPage(OvPlPlotProgress::SheetCancelStatus status);
  virtual void endDocument(OvPlPlotProgress::PlotCancelStatus status);
  virtual void endPlot(OvPlPlotProgress::PlotCancelStatus status);
  virtual void plotCancelled();
  virtual void pageCancelled();
  virtual ~OvPlPlotReactor();
};

// The process-wide list of registered reactors, in the order they came; null entries are passed over.
class OVPL_API OvPlPlotReactorMgr {
public:
  void addReactor(OvPlPlotReactor* reactor);
  void removeReactor(OvPlPlotReactor* reactor);
  size_t numReactors() const { return m_reactors.size(); }
  // Throws the kit's invalid-index error outside the list.
  OvPlPlotReactor* reactorAt(size_t index) const;
  // Calls `notice` on every reactor of the list as it is now: a reactor added while the others are
  // told waits for the next notice, and one taken off before its turn is not told (its owner may
  // already have deleted it).
  template <typename F>
  void notify(F notice) const {
    const std::vector<OvPlPlotReactor*> snapshot = m_reactors;
    for (OvPlPlotReactor* r : snapshot)
      if (r && contains(r)) notice(*r);
  }

private:
  bool contains(const OvPlPlotReactor* reactor) const;
  std::vector<OvPlPlotReactor*> m_reactors;
};
OVPL_API OvPlPlotReactorMgr* ovplPlotReactorMgrPtr();

// Public operations forward to the private virtual ones; the base answers 3 (not implemented).
class OVPL_API OvPlPlotEngine {
public:
  virtual ~OvPlPlotEngine();

  Orva::ErrorStatus beginPlot(OvPlPlotProgress* progress, void* params = nullptr) { return doBeginPlot(progress, params); }
  Orva::ErrorStatus beginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params = nullptr,
                                  long copies = 1, bool plotToFile = false, const OvString& fileName = OvString()) {
    return doBeginDocument(info, documentName, params, copies, plotToFile, fileName);
  }
  Orva::ErrorStatus beginPage(OvPlPlotPageInfo& pageInfo, OvPlPlotInfo& info, bool lastPage, void* params = nullptr) {
    return doBeginPage(pageInfo, info, lastPage, params);
  }
  Orva::ErrorStatus beginGenerateGraphics(void* params = nullptr) { return doBeginGenerateGraphics(params); }
  Orva::ErrorStatus endGenerateGraphics(void* params = nullptr) { return doEndGenerateGraphics(params); }
  Orva::ErrorStatus endPage(void* params = nullptr) { return doEndPage(params); }
  Orva::ErrorStatus endDocument(void* params = nullptr) { return doEndDocument(params); }
  Orva::ErrorStatus endPlot(void* params = nullptr) { return doEndPlot(params); }
  void destroy() { doDestroy(); }
  bool isBackgroundPackaging() const { return doIsBackgroundPackaging(); }

private:
  virtual Orva::ErrorStatus doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params,
                                            long copies, bool plotToFile, const OvString& fileName);
  virtual Orva::ErrorStatus doEndDocument(void* params);
  virtual Orva::ErrorStatus doBeginGenerateGraphics(void* params);
  virtual Orva::ErrorStatus doEndGenerateGraphics(void* params);
  virtual Orva::ErrorStatus doBeginPage(OvPlPlotPageInfo& pageInfo, OvPlPlotInfo& info, bool lastPage, void* params);
  virtual Orva::ErrorStatus doEndPage(void* params);
  virtual Orva::ErrorStatus doBeginPlot(OvPlPlotProgress* progress, void* params);
  virtual Orva::ErrorStatus doEndPlot(void* params);
  virtual void doDestroy();
  virtual bool doIsBackgroundPackaging() const;
};

// What the preview machinery asks of an engine.
class OVPL_API OvPlPlotEngineCallbackInterface {
public:
  virtual ~OvPlPlotEngineCallbackInterface();
  // Shows the preview window of the engine's document (the preview engine's; others do nothing).
  virtual void openPreviewWindow() = 0;
};

// The engine's job protocol: exactly one document of one page between beginPlot and endPlot. A wrong
// state answers 329 and changes nothing; the begin operations move the state before their checks, so a
// failed begin leaves the new state and only endPlot brings the engine back to idle.
class OVPL_API OvPlPlotEngineImpl : public OvPlPlotEngine, public OvPlPlotEngineCallbackInterface {
public:
  enum State : int32_t {
    kIdle = 0,
    kPlotBegun = 1,
    kDocumentBegun = 2,
    kPageBegun = 3,
    kGraphicsBegun = 4,
    kGraphicsEnded = 5,
    kPageEnded = 6,
    kDocumentEnded = 7,
  };

  OvPlPlotEngineImpl();
  ~OvPlPlotEngineImpl() override;

  State state() const { return m_state; }
  const OdDbPlotSettings* plotSettings() const { return m_plotSettings.get(); }
  OvPlPlotInfo* plotInfo() const { return m_plotInfo; }
  const OvString& documentName() const { return m_documentName; }

  // The framework's printing hooks, as a print view forwards them.
  // Selects and sets up the Windows printer of the validated configuration: its device names and
  // settings (orientation, copies, paper) become the application's current printer and the dialog of
  // `info` gets its printer context. False when that cannot be done; a printer that cannot be opened or
  // gives no context is also told the user.
  virtual bool onPreparePrinting(CPrintInfo* info);
  virtual void onBeginPrinting(CDC* dc, CPrintInfo* info);
  // A page range of unknown end prints its first page only.
  virtual void onPrepareDC(CDC* dc, CPrintInfo* info);
  // Renders the page of the current document into the context.
  virtual void onPrint(CDC* dc, CPrintInfo* info);
  virtual void onEndPrinting(CDC* dc, CPrintInfo* info);
  // The preview window closed: the preview's message loop ends.
  virtual void onEndPrintPreview();
  void openPreviewWindow() override {}

  bool isPreview() const { return m_isPreview; }
  bool previewOpen() const { return m_previewOpen; }
  CView* printView() const { return m_printView; }

protected:
  Orva::ErrorStatus doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params, long copies,
                                    bool plotToFile, const OvString& fileName) override;
  Orva::ErrorStatus doEndDocument(void* params) override;
  Orva::ErrorStatus doBeginGenerateGraphics(void* params) override;
  Orva::ErrorStatus doEndGenerateGraphics(void* params) override;
  Orva::ErrorStatus doBeginPage(OvPlPlotPageInfo& pageInfo, OvPlPlotInfo& info, bool lastPage, void* params) override;
  Orva::ErrorStatus doEndPage(void* params) override;
  Orva::ErrorStatus doBeginPlot(OvPlPlotProgress* progress, void* params) override;
  Orva::ErrorStatus doEndPlot(void* params) override;

  // 330 without validated configuration or settings, 338 when the information's layout is not the active
  // layout of the settings' database.
  static Orva::ErrorStatus checkPlotInfo(const OvPlPlotInfo& info);

  State m_state = kIdle;
  OdDbPlotSettingsPtr m_plotSettings;  // the engine's own copy of the validated settings
  OvPlPlotInfo* m_plotInfo = nullptr;  // not owned
  bool m_isPreview = false;
  bool m_previewOpen = false;
  OvString m_documentName;
  uint32_t m_lastPage = 0;
  std::unique_ptr<CSingleDocTemplate> m_docTemplate;  // of the preview frame, made on first use
  CView* m_printView = nullptr;                       // the preview frame's print view, not owned
  // The preview's page as drawn once in printer pixels: a repaint of the same page plays it again.
  std::unique_ptr<std::vector<ui::DrawOp>> m_previewPage;
};
