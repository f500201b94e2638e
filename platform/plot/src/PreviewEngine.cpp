// The preview engine: the plotted page in a print-preview window of the plot library, shown from
// beginDocument until the user closes it, and the print view's start and end of that preview.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvPlPlotFactory.h"
#include "OvPlPreviewFrame.h"
#include "OvPlPreviewView.h"
#include "OvPlSystem.h"
#include "ui/afxdlgbar.h"
#include "ui/msgwait.h"

namespace {

constexpr UINT kFrameTemplate = 102;
constexpr UINT kToolBarTemplate = 104;
constexpr UINT kToolBarId = 0xE802;
constexpr UINT kHelpIcon = 5000;
constexpr DWORD kToolBarStyle = 0x2800;        // along the top, a border below
constexpr DWORD kPreviewViewStyle = 0x50800000;  // a visible bordered child

// The host's main window: the framework application's, else the host's own when it is a window.
HWND hostMainWindow() {
  if (CWnd* main = AfxGetMainWnd())
    if (HWND h = main->GetSafeHwnd()) return h;
  HWND h = OrvaSharedGlobals::GetMainHWND();
  return h && IsWindow(h) ? h : nullptr;
}

void setApplicationMainWindow(CWnd* window) {
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = window;
}

// The library is the current resource module while the preview's windows are made.
class LibraryResources {
public:
  LibraryResources() : m_previous(AfxGetResourceHandle()) {
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(OvPlSystem::hInstance()));
  }
  ~LibraryResources() { AfxSetResourceHandle(m_previous); }

private:
  HINSTANCE m_previous;
};

bool libraryLoaded() {
  if (OvPlSystem::hInstance()) return true;
  AfxMessageBox(u"Can't load Plot.dll", MB_OK | MB_ICONERROR);
  return false;
}

std::u16string prompt(uint32_t id, const char16_t* fallback) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVARES", 0, true, fallback);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- engine

OvPlPlotPreviewEngine::OvPlPlotPreviewEngine() { m_isPreview = true; }

Orva::ErrorStatus OvPlPlotPreviewEngine::doBeginPlot(OvPlPlotProgress* progress, void*) {
  if (m_state != kIdle) return Orva::eWrongPlotState;
  m_state = kPlotBegun;
  ovplPlotReactorMgrPtr()->notify([&](OvPlPlotReactor& r) { r.beginPlot(progress, OvPlPlotReactor::kPreview); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotPreviewEngine::doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params,
                                                         long copies, bool plotToFile, const OvString& fileName) {
  if (Orva::ErrorStatus es = OvPlPlotEngineImpl::doBeginDocument(info, documentName, params, copies, plotToFile, fileName))
    return es;
  openPreviewWindow();
  return Orva::eOk;
}

CFrameWnd* OvPlPlotPreviewEngine::previewFrame() const {
  if (!m_previewOpen || !m_printView || !m_printView->GetSafeHwnd()) return nullptr;
  return m_printView->GetParentFrame();
}

Orva::ErrorStatus OvPlPlotPreviewEngine::doBeginGenerateGraphics(void*) {
  if (m_state != kPageBegun) return Orva::eWrongPlotState;
  m_state = kGraphicsBegun;
  if (m_plotSettings.isNull()) return Orva::eNoPlotSettings;
  bool closeAsked = false;
  while (m_previewOpen) {
    MSG m;
    while (m_previewOpen && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The program ends: the preview with it, and the outer loop sees the quit again.
        PostQuitMessage(static_cast<int>(m.wParam));
        closeUnresponsivePreview();
        break;
      }
      CWinApp* app = AfxGetApp();
      if (app ? app->PreTranslateMessage(&m) : CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (!m_previewOpen || WaitMessage()) continue;
    // Nothing more will come: the preview is closed as from its system menu; one that stays is ended.
    if (!closeAsked) {
      closeAsked = true;
      if (CFrameWnd* frame = previewFrame()) frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      closeUnresponsivePreview();
    }
  }
  return Orva::eOk;
}

void OvPlPlotPreviewEngine::closeUnresponsivePreview() {
  CFrameWnd* frame = previewFrame();
  auto* view = frame ? dynamic_cast<CPreviewView*>(frame->GetActiveView()) : nullptr;
  if (view && view->m_pPrintView) {
    view->OnPreviewClose();
    if (!m_previewOpen) return;
  }
  // No preview view to close it: the frame goes and the host's window comes back all the same.
  auto* printView = dynamic_cast<OvPlPlotDummyView*>(m_printView);
  const HWND main = printView ? printView->m_savedMainWindow : nullptr;
  onEndPrintPreview();
  if (main && IsWindow(main)) ShowWindow(main, SW_SHOW);
  if (frame) frame->DestroyWindow();
}

void OvPlPlotEngineImpl::onEndPrintPreview() {
  m_previewOpen = false;
  m_printView = nullptr;  // it goes with the preview frame
}

void OvPlPlotPreviewEngine::openPreviewWindow() {
  if (!libraryLoaded()) return;
  HWND main = hostMainWindow();
  CFrameWnd* frame = nullptr;
  {
    LibraryResources resources;
    std::u16string title;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    bool placed = false;
    if (main) {
      char16_t buffer[512] = {};
      GetWindowTextW(main, buffer, 512);
      title = buffer;
      placed = GetWindowPlacement(main, &placement);
      ShowWindow(main, SW_HIDE);
    }
    if (!m_docTemplate)
      m_docTemplate = std::make_unique<CSingleDocTemplate>(kFrameTemplate, nullptr, RUNTIME_CLASS(OvPlFrameWnd),
                                                           RUNTIME_CLASS(OvPlPlotDummyView));
    frame = m_docTemplate->CreateNewFrame(nullptr, nullptr);
    OvPlPlotDummyView* view = frame ? dynamic_cast<OvPlPlotDummyView*>(frame->GetActiveView()) : nullptr;
    if (!view) {
      if (frame) frame->DestroyWindow();
      if (main) ShowWindow(main, SW_SHOW);
      return;
    }
    m_docTemplate->InitialUpdateFrame(frame, nullptr, FALSE);
    m_previewOpen = true;
    m_printView = view;
    if (placed) {
      if (placement.showCmd == SW_HIDE) placement.showCmd = SW_SHOWNORMAL;
      frame->SetWindowPlacement(&placement);
    }
    setApplicationMainWindow(frame);
    frame->SetWindowText((title + u" - Print preview").c_str());
    frame->ShowWindow(SW_SHOW);
    ::SetActiveWindow(frame->GetSafeHwnd());
    view->m_engine = this;
    view->m_savedMainWindow = main;
  }
  if (!static_cast<OvPlPlotDummyView*>(m_printView)->startPrintPreview()) {
    // A preview that cannot show gives the host its window back rather than waiting on an empty frame.
    m_previewOpen = false;
    m_printView = nullptr;
    if (main) ShowWindow(main, SW_SHOW);
    setApplicationMainWindow(main ? CWnd::FromHandlePermanent(main) : nullptr);
    frame->DestroyWindow();
  }
}

// ---------------------------------------------------------------- print view: the preview's start and end

bool OvPlPlotDummyView::startPrintPreview() {
  if (!libraryLoaded()) return false;
  LibraryResources resources;
  CWnd* parent = GetParentFrame();
  if (!parent) parent = AfxGetMainWnd();
  if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return false;
  auto* frame = static_cast<CFrameWnd*>(parent);

  auto* state = new CPrintPreviewState;
  auto* view = new OvPlPlotPreviewViewEx;
  view->SetPreviewState(state);  // the view owns it from here
  state->pViewActiveOld = frame->GetActiveView();
  printarch::setPreviewMode(frame, TRUE, state);

  auto* bar = new CDialogBar;
  auto fail = [&] {
    if (bar->GetSafeHwnd()) bar->DestroyWindow();
    delete bar;
    printarch::setPreviewMode(frame, FALSE, state);
    if (view->GetSafeHwnd()) {
      view->DestroyWindow();  // the view goes with its window
    } else {
      delete view;
    }
    return false;
  };
  if (!bar->Create(frame, kToolBarTemplate, kToolBarStyle, kToolBarId)) return fail();
  bar->SetDlgItemText(OvPlPlotPreviewViewEx::kPrint, prompt(2396, u"Print...").c_str());
  bar->SetDlgItemText(OvPlPlotPreviewViewEx::kZoomIn, prompt(2377, u"Zoom In").c_str());
  bar->SetDlgItemText(OvPlPlotPreviewViewEx::kZoomOut, prompt(2378, u"Zoom Out").c_str());
  bar->SetDlgItemText(OvPlPlotPreviewViewEx::kClose, prompt(2376, u"Close").c_str());
  if (HWND help = ::GetDlgItem(bar->GetSafeHwnd(), OvPlPlotPreviewViewEx::kHelp))
    if (HICON icon = LoadIconW(reinterpret_cast<HINSTANCE>(OvPlSystem::hInstance()), MAKEINTRESOURCEW(kHelpIcon)))
      ::SendMessageW(help, BM_SETIMAGE, 1 /* an icon */, reinterpret_cast<LPARAM>(icon));

  CRect client;
  frame->GetClientRect(&client);
  if (!view->Create(nullptr, nullptr, kPreviewViewStyle, client, frame, AFX_IDW_PANE_FIRST, nullptr)) return fail();
  view->m_pOrigView = this;
  view->attachPreviewEngine(m_engine);
  view->SetToolBar(bar);
  if (!view->SetPrintView(this)) return fail();
  bar->m_bAutoDelete = TRUE;
  frame->SetActiveView(view, TRUE);
  view->OnActivateView(TRUE, view, view);
  bar->SendMessage(WM_INITIALUPDATE, 0, 0);
  bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  frame->RecalcLayout();
  frame->UpdateWindow();
  return true;
}

void OvPlPlotDummyView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
  CPrintView::OnEndPrintPreview(dc, info, point, view);
  if (m_engine) m_engine->onEndPrintPreview();
  const HWND saved = m_savedMainWindow;
  CFrameWnd* frame = GetParentFrame();
  if (saved && IsWindow(saved)) {
    ::ShowWindow(saved, SW_SHOW);
    setApplicationMainWindow(CWnd::FromHandlePermanent(saved));
  } else {
    setApplicationMainWindow(nullptr);
  }
  HWND hostFrame = static_cast<HWND>(ovedGetOrvaFrame());
  // The frame goes, and this view with it: nothing of this object is used after.
  if (frame) frame->DestroyWindow();
  if (hostFrame && IsWindow(hostFrame)) SendMessageW(hostFrame, WM_COMMAND, 1005, 0);
}

Orva::ErrorStatus OvPlPlotFactory::createPreviewEngine(std::shared_ptr<OvPlPlotEngine>& engine, long) {
  engine = std::make_shared<OvPlPlotPreviewEngine>();
  return Orva::eOk;
}
