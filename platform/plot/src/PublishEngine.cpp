// The publish engine: the plot's page range printed through the spooler inside beginDocument, with the
// printing dialog and the abort procedure; endDocument finishes or aborts the spooler's document.
#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "OvPlPlotFactory.h"
#include "OvPlotTools.h"
#include "print/afxprint.h"
#include "ui/hooks.h"
#include "win/resource.h"

namespace {

bool g_abort = false;  // the framework's process-wide abort flag of print jobs

std::u16string upper(std::u16string s) {
  for (char16_t& c : s) c = static_cast<char16_t>(std::towupper(c));
  return s;
}
bool sameText(const std::u16string& a, const char16_t* b) { return upper(a) == upper(b); }

std::u16string format(const std::u16string& pattern, const std::u16string& value) {
  std::u16string out = pattern;
  size_t at = out.find(u"%s");
  if (at != std::u16string::npos) out.replace(at, 2, value);
  return out;
}
std::u16string number(long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", n);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}
std::u16string twoDigits(int n) { return std::u16string{char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)}; }

// A text of this library's string table.
std::u16string libraryString(UINT id) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString text;
  text.LoadString(id);
  return text.GetString();
}

// The job may go on: messages waiting are handled while it is not aborted.
BOOL abortProc(HDC, int) {
  MSG msg;
  while (!g_abort && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return FALSE;
    CWinApp* app = AfxGetApp();
    if (!app || !app->PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return !g_abort;
}

void enableMainWindow(BOOL enable) {
  if (CWnd* main = AfxGetMainWnd()) main->EnableWindow(enable);
}

}  // namespace

// ---- the printing dialog

OvPlPrintingDialog::OvPlPrintingDialog() { g_abort = false; }
bool OvPlPrintingDialog::aborted() { return g_abort; }

BOOL OvPlPrintingDialog::OnInitDialog() {
  SetWindowText(AppIdentity::getAppName().c_str());
  CenterWindow();
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", true);
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

void OvPlPrintingDialog::OnCancel() {
  g_abort = true;
  DestroyWindow();
}

// ---- the engine

OvPlPlotPublishEngine::OvPlPlotPublishEngine() = default;
OvPlPlotPublishEngine::~OvPlPlotPublishEngine() {
  // A document that never reached endDocument is not finished: what it printed goes.
  if (m_printerDC) m_failed = 1;
  closeJob();
  m_printingDialog.reset();
  m_printerDC.reset();
  m_printInfo.reset();
}

OvString OvPlPlotPublishEngine::spoolerJobName(const OvString& documentName) {
  std::u16string name = documentName.c_str();
  if (name.size() > 31) name.resize(31);
  return OvString(name.c_str());
}

OvString OvPlPlotPublishEngine::outputFileName(const OvString& outputPath, OvString& jobName, const std::tm& now) {
  const std::u16string path = outputPath.c_str();
  const size_t dot = path.rfind(u'.');
  if (!path.empty() && dot != std::u16string::npos) {
    const std::u16string ext = upper(path.substr(dot));
    if (ext == u".PLT" || ext == u".PRN") return outputPath;
  }
  // The date as the run time writes it (mm/dd/yy) and the time (hh:mm:ss), without their separators.
  const std::u16string stamp = twoDigits(now.tm_mon + 1) + twoDigits(now.tm_mday) + twoDigits(now.tm_year % 100) +
                               u"_" + twoDigits(now.tm_hour) + twoDigits(now.tm_min) + twoDigits(now.tm_sec);
  std::u16string job = jobName.c_str();
  if (job.size() >= 5 && (sameText(job.substr(job.size() - 4), u".DWG") || sameText(job.substr(job.size() - 4), u".DXF"))) {
    job.resize(job.size() - 4);
    jobName = OvString(job.c_str());
  }
  // Only the document's own name: its folders must not choose where the file goes.
  const size_t cut = job.find_last_of(u"\\/:");
  if (cut != std::u16string::npos) job = job.substr(cut + 1);
  job = upper(job);
  const std::u16string folder = path.empty() || path.back() == u'\\' ? path : path + u"\\";
  GlobalSearch::PathAccess access;
  for (long n = 0;; ++n) {
    const std::u16string candidate = folder + (n == 0 ? stamp : stamp + u"_" + number(n)) + u"_" + job + u".plt";
    if (!access.exists(candidate.c_str())) return OvString(candidate.c_str());
  }
}

Orva::ErrorStatus OvPlPlotPublishEngine::doBeginPlot(OvPlPlotProgress* progress, void*) {
  if (m_state != kIdle) return Orva::eWrongPlotState;
  m_state = kPlotBegun;
  ovplPlotReactorMgrPtr()->notify([&](OvPlPlotReactor& r) { r.beginPlot(progress, OvPlPlotReactor::kPlot); });
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotPublishEngine::doBeginGenerateGraphics(void*) {
  if (m_state != kPageBegun) return Orva::eWrongPlotState;
  m_state = kGraphicsBegun;
  return m_plotSettings.isNull() ? Orva::eNoPlotSettings : Orva::eOk;
}

Orva::ErrorStatus OvPlPlotPublishEngine::doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params,
                                                         long copies, bool plotToFile, const OvString& fileName) {
  if (Orva::ErrorStatus es = OvPlPlotEngineImpl::doBeginDocument(info, documentName, params, copies, plotToFile, fileName))
    return es;
  OrvaComEvents::commonBeginPlot(documentName);
  if (m_printerDC) m_failed = 1;  // a job an earlier document left open is aborted
  closeJob();
  m_printInfo = std::make_unique<CPrintInfo>();
  PRINTDLGW& pd = m_printInfo->m_pPD->m_pd;
  pd.nCopies = static_cast<WORD>(copies < 0 ? 0 : copies > 0xFFFF ? 0xFFFF : copies);
  // The document's and the job's beginnings were announced: a job that does not start ends both.
  auto notStarted = [&](Orva::ErrorStatus why) {
    ovplPlotReactorMgrPtr()->notify([](OvPlPlotReactor& r) { r.endDocument(OvPlPlotProgress::PlotCancelStatus(1)); });
    OrvaComEvents::commonEndPlot(documentName);
    return why;
  };
  if (!onPreparePrinting(m_printInfo.get()) || !pd.hDC) return notStarted(Orva::eNoSuchDevice);

  OvString jobName = documentName;
  std::u16string port = plotToFile ? std::u16string(u"FILE:") : std::u16string(m_printInfo->m_pPD->GetPortName().GetString());
  OvString outputName;
  if (sameText(port, u"FILE:") && CUserPreference::g_bUseOutputFolder) {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    outputName = outputFileName(PlotStyleTools::MakePlotOutputFilePath(), jobName, now);
  }
  jobName = spoolerJobName(jobName);

  std::u16string portText = port, output;
  UINT lineFormat = 61504;
  if (!outputName.isEmpty()) {
    output = outputName.c_str();
    const size_t cut = output.find_last_of(u"\\/");
    portText = cut == std::u16string::npos ? output : output.substr(cut + 1);
    if (portText.size() > 260) portText.resize(260);
    lineFormat = 61513;
  } else if (plotToFile) {
    output = u"FILE:";
    lineFormat = 61513;
  }
  DOCINFOW doc{40, jobName.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};

  m_printerDC = std::make_unique<CDC>();
  m_printerDC->Attach(pd.hDC);
  pd.nCopies = static_cast<WORD>(copies < 1 ? 1 : copies > 0xFFFF ? 0xFFFF : copies);
  SetAbortProc(pd.hDC, abortProc);

  enableMainWindow(FALSE);
  m_printingDialog = std::make_unique<OvPlPrintingDialog>();
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_printingDialog->Create(OvPlPrintingDialog::IDD, AfxGetMainWnd());
  }
  if (m_printingDialog->GetSafeHwnd()) {
    m_printingDialog->SetDlgItemText(OvPlPrintingDialog::kJob, jobName.c_str());
    m_printingDialog->SetDlgItemText(OvPlPrintingDialog::kDevice, m_printInfo->m_pPD->GetDeviceName().GetString());
    m_printingDialog->SetDlgItemText(OvPlPrintingDialog::kPort, format(libraryString(lineFormat), portText).c_str());
    m_printingDialog->ShowWindow(SW_SHOW);
    m_printingDialog->UpdateWindow();
  }

  if (StartDocW(pd.hDC, &doc) <= 0) {
    enableMainWindow(TRUE);
    onEndPrinting(m_printerDC.get(), m_printInfo.get());
    if (m_printingDialog->GetSafeHwnd()) m_printingDialog->DestroyWindow();
    m_printerDC->Detach();
    if (m_tellsRefusal) AfxMessageBox(libraryString(61702).c_str(), MB_OK);
    m_printInfo.reset();  // nothing is left to finish
    return notStarted(Orva::eStartDocFailed);
  }

  // The page range, inside the document's pages; a backward range prints backwards.
  const UINT minPage = m_printInfo->GetMinPage(), maxPage = m_printInfo->GetMaxPage();
  auto within = [&](UINT page) { return std::min(std::max(page, minPage), maxPage); };
  const UINT first = within(m_printInfo->GetFromPage());
  UINT last = within(m_printInfo->GetToPage());
  const int step = last < first ? -1 : 1;
  if (last != 0xFFFF) last = UINT(int(last) + step);
  std::u16string pageFormat;
  PvPrompts::getPrompt(pageFormat, 61507, u"ORVARES", 0, true, u"Page %d");
  m_failed = 0;
  // A device that makes no copies of its own is given the pages once per copy, each copy whole.
  const std::u16string device(m_printInfo->m_pPD->GetDeviceName().GetString());
  constexpr WORD kCopiesCapability = 18;  // DC_COPIES: the spooler's devices here answer -1, none
  const int32_t ownCopies = DeviceCapabilitiesW(device.c_str(), nullptr, kCopiesCapability, nullptr, nullptr);
  const WORD runs = ownCopies >= int32_t(pd.nCopies) ? 1 : pd.nCopies;
  for (WORD run = 0; run < runs && m_failed == 0; ++run) {
    m_printInfo->m_bContinuePrinting = TRUE;  // a document of unknown end stopped the last copy after its page
  for (m_printInfo->m_nCurPage = first; m_printInfo->m_nCurPage != last;
       m_printInfo->m_nCurPage = UINT(int(m_printInfo->m_nCurPage) + step)) {
    onPrepareDC(m_printerDC.get(), m_printInfo.get());
    if (!m_printInfo->m_bContinuePrinting) break;
    if (m_printingDialog->GetSafeHwnd()) {
      std::u16string text = pageFormat;
      const size_t at = text.find(u"%d");
      if (at != std::u16string::npos) text.replace(at, 2, number(long(m_printInfo->m_nCurPage)));
      m_printingDialog->SetDlgItemText(OvPlPrintingDialog::kPage, text.c_str());
    }
    // A printer context maps logical units one to one onto its pixels.
    m_printInfo->m_rectDraw.SetRect(0, 0, GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
    if (StartPage(pd.hDC) <= 0) {
      m_failed = 1;
      break;
    }
    onPrepareDC(m_printerDC.get(), m_printInfo.get());
    onPrint(m_printerDC.get(), m_printInfo.get());
    if (EndPage(pd.hDC) <= 0 || !abortProc(pd.hDC, 0)) {
      m_failed = 1;
      break;
    }
  }
  }
  return Orva::eOk;
}

Orva::ErrorStatus OvPlPlotPublishEngine::doEndDocument(void* params) {
  if (Orva::ErrorStatus es = OvPlPlotEngineImpl::doEndDocument(params)) return es;
  closeJob();
  return Orva::eOk;
}

// Finishes the spooler's document (aborts it after a failed or cancelled page) and closes the dialog.
void OvPlPlotPublishEngine::closeJob() {
  if (!m_printInfo || !m_printerDC) return;
  HDC dc = m_printerDC->GetSafeHdc();
  if (m_failed == 0)
    EndDoc(dc);
  else
    AbortDoc(dc);
  enableMainWindow(TRUE);
  onEndPrinting(m_printerDC.get(), m_printInfo.get());
  if (m_printingDialog && m_printingDialog->GetSafeHwnd()) m_printingDialog->DestroyWindow();
  m_printerDC->Detach();
  m_printerDC.reset();
  OrvaComEvents::commonEndPlot(m_documentName);
}

Orva::ErrorStatus OvPlPlotFactory::createPublishEngine(std::shared_ptr<OvPlPlotEngine>& engine) {
  engine = std::make_shared<OvPlPlotPublishEngine>();
  return Orva::eOk;
}
