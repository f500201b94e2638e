// The engine's printing hooks: the Windows printer of the validated configuration made the
// application's current printer, with the plot's orientation, copies and paper.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "OvPlPlotConfig.h"
#include "OvPlPageRender.h"
#include "OvPlPlotEngine.h"
#include "OvPlUtils.h"
#include "print/afxprint.h"
#include "ui/mapping.h"

namespace {

// Movable global memory, locked for the scope; freed unless handed on.
class Block {
public:
  explicit Block(size_t bytes) : m_handle(GlobalAlloc(GHND, bytes)) {
    if (m_handle) m_data = GlobalLock(m_handle);
  }
  ~Block() {
    if (m_data) GlobalUnlock(m_handle);
    if (m_handle) GlobalFree(m_handle);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  void* data() const { return m_data; }
  HGLOBAL release() {
    if (m_data) GlobalUnlock(m_handle);
    m_data = nullptr;
    return std::exchange(m_handle, nullptr);
  }

private:
  HGLOBAL m_handle;
  void* m_data = nullptr;
};

class Printer {
public:
  ~Printer() {
    if (m_handle) ClosePrinter(m_handle);
  }
  bool open(std::u16string name) { return OpenPrinterW(name.data(), &m_handle, nullptr) && m_handle; }
  HANDLE handle() const { return m_handle; }

private:
  HANDLE m_handle = nullptr;
};

void refuse(const OdString& configName) {
  if (configName == OdString(u"None"))
    AfxMessageBox(u"No plotter is assigned. Use Page Setup Dialog to assign a plotter to the current Layout.", MB_OK);
  else
    AfxMessageBox((std::u16string(configName.c_str()) +
                   u": This printer configuration cannot be used. Use Page Setup Dialog to assign a plotter to the "
                   u"current Layout.")
                      .c_str(),
                  MB_OK);
}

// The paper number the printer gives the medium's local name (exact), or 0.
int16_t paperNumberOf(const std::u16string& printer, const std::u16string& port, const OdString& localName) {
  const int count = DeviceCapabilitiesW(printer.c_str(), port.c_str(), DC_PAPERNAMES, nullptr, nullptr);
  if (count <= 0 || localName.isEmpty()) return 0;
  if (DeviceCapabilitiesW(printer.c_str(), port.c_str(), DC_PAPERS, nullptr, nullptr) != count) return 0;
  std::vector<char16_t> names(static_cast<size_t>(count) * 64);
  std::vector<uint16_t> numbers(static_cast<size_t>(count));
  DeviceCapabilitiesW(printer.c_str(), port.c_str(), DC_PAPERNAMES, names.data(), nullptr);
  DeviceCapabilitiesW(printer.c_str(), port.c_str(), DC_PAPERS, reinterpret_cast<LPWSTR>(numbers.data()), nullptr);
  for (int i = 0; i < count; ++i) {
    const char16_t* at = names.data() + size_t(i) * 64;
    if (std::u16string(at, std::find(at, at + 64, u'\0')) == localName.c_str()) return int16_t(numbers[size_t(i)]);
  }
  return 0;
}

}  // namespace

bool OvPlPlotEngineImpl::onPreparePrinting(CPrintInfo* info) {
  if (!info) return false;
  info->m_nNumPreviewPages = 1;
  // The current printer is the process's (the framework keeps it with the application object, which a
  // host without one need not have).
  if (m_plotSettings.isNull() || !m_plotSettings->database() || !m_plotInfo) return false;
  const OvPlPlotConfig* config = m_plotInfo->validatedConfig();
  if (!config) return false;
  const OdString configName = m_plotSettings->getPlotCfgName();
  double width = 0, height = 0;
  m_plotSettings->getPlotPaperSize(width, height);
  const int rotation = int(m_plotSettings->plotRotation());
  if (rotation == 1 || rotation == 3) std::swap(width, height);

  OdString printerName;
  OdBinaryData stored;
  if (!OvPlUtils::usePC3PlotCfg(OdString(config->deviceName().c_str()), printerName, stored)) return false;

  Printer printer;
  if (!printer.open(printerName.c_str())) {
    refuse(configName);
    return false;
  }
  DWORD needed = 0;
  GetPrinterW(printer.handle(), 2, nullptr, 0, &needed);
  std::vector<uint8_t> level2(needed);
  if (!needed || !GetPrinterW(printer.handle(), 2, level2.data(), needed, &needed)) {
    refuse(configName);
    return false;
  }
  const auto* pi2 = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
  const std::u16string device = pi2->pPrinterName ? pi2->pPrinterName : printerName.c_str();
  const std::u16string port = pi2->pPortName ? pi2->pPortName : u"";

  // The device names: driver, device and port, counted in characters from the block's start.
  const std::u16string driver = u"WINSPOOL";
  const size_t chars = 4 + driver.size() + 1 + device.size() + 1 + port.size() + 1;
  Block names(chars * sizeof(char16_t));
  if (!names.data()) return false;
  {
    auto* dn = static_cast<DEVNAMES*>(names.data());
    auto* text = static_cast<char16_t*>(names.data());
    dn->wDriverOffset = 4;
    dn->wDeviceOffset = WORD(4 + driver.size() + 1);
    dn->wOutputOffset = WORD(dn->wDeviceOffset + device.size() + 1);
    dn->wDefault = 0;
    std::copy(driver.begin(), driver.end(), text + dn->wDriverOffset);
    std::copy(device.begin(), device.end(), text + dn->wDeviceOffset);
    std::copy(port.begin(), port.end(), text + dn->wOutputOffset);
  }

  // The settings: the configuration's own when it stores any, else the driver's defaults.
  std::u16string deviceBuffer = device;
  const LONG driverSize = DocumentPropertiesW(nullptr, printer.handle(), deviceBuffer.data(), nullptr, nullptr, 0);
  const bool hasStored = stored.size() >= sizeof(DEVMODEW);
  const size_t settingsSize = hasStored ? stored.size() : driverSize > 0 ? size_t(driverSize) : 0;
  if (settingsSize < sizeof(DEVMODEW)) {
    refuse(configName);
    return false;
  }
  Block settings(std::max(settingsSize, size_t(driverSize > 0 ? driverSize : 0)));
  if (!settings.data()) return false;
  auto* dm = static_cast<DEVMODEW*>(settings.data());
  if (hasStored) {
    std::memcpy(dm, stored.data(), stored.size());
    // The driver reads as much as the header states: a stored header never states more than is stored.
    if (dm->dmSize > stored.size()) dm->dmSize = WORD(sizeof(DEVMODEW));
    if (size_t(dm->dmSize) + dm->dmDriverExtra > stored.size()) dm->dmDriverExtra = WORD(stored.size() - dm->dmSize);
  }
  else if (DocumentPropertiesW(nullptr, printer.handle(), deviceBuffer.data(), dm, nullptr, DM_OUT_BUFFER) < 0) {
    refuse(configName);
    return false;
  }

  PRINTDLGW& pd = info->m_pPD->m_pd;
  if (dm->dmFields & DM_ORIENTATION) dm->dmOrientation = width > height ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (pd.nCopies == 0) pd.nCopies = 1;
  if (dm->dmFields & DM_COPIES) dm->dmCopies = int16_t(pd.nCopies);
  if (hasStored) dm->dmDefaultSource = reinterpret_cast<const DEVMODEW*>(stored.data())->dmDefaultSource;
  if ((dm->dmFields & DM_PAPERLENGTH) && (dm->dmFields & DM_PAPERWIDTH)) {
    dm->dmPaperLength = int16_t(10 * std::max(width, height));
    dm->dmPaperWidth = int16_t(10 * std::min(width, height));
  }
  dm->dmPaperSize = DMPAPER_USER;
  OdString local;
  config->getLocalMediaName(m_plotSettings->getCanonicalMediaName(), local);
  const CString dialogPort = info->m_pPD->GetPortName();
  if (int16_t number = paperNumberOf(device, dialogPort.IsEmpty() ? port : dialogPort.GetString(), local)) {
    dm->dmPaperSize = number;
    dm->dmFields |= DM_PAPERSIZE;
  }
  // The driver merges them (from a copy: its output overwrites the block).
  const std::vector<uint8_t> merged(static_cast<const uint8_t*>(settings.data()),
                                    static_cast<const uint8_t*>(settings.data()) + settingsSize);
  DocumentPropertiesW(nullptr, printer.handle(), deviceBuffer.data(), dm,
                      reinterpret_cast<DEVMODEW*>(const_cast<uint8_t*>(merged.data())), DM_IN_BUFFER | DM_OUT_BUFFER);

  pd.hDevNames = names.release();
  pd.hDevMode = settings.release();
  printarch::selectPrinter(pd.hDevNames, pd.hDevMode);
  if (!info->m_pPD->CreatePrinterDC()) {
    refuse(configName);
    return false;
  }
  return true;
}

void OvPlPlotEngineImpl::onBeginPrinting(CDC*, CPrintInfo*) {}

void OvPlPlotEngineImpl::onPrepareDC(CDC*, CPrintInfo* info) {
  if (info) info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void OvPlPlotEngineImpl::onEndPrinting(CDC*, CPrintInfo*) {}

void OvPlPlotEngineImpl::onPrint(CDC* dc, CPrintInfo* info) {
  if (!dc || !dc->GetSafeHdc() || m_plotSettings.isNull() || !m_plotInfo) return;
  // The preview draws into the window through the printer's context: the page is drawn once in printer
  // pixels and played through the preview context's mapping, again at each repaint of the same page.
  HDC printer = m_isPreview && info && info->m_pPD ? info->m_pPD->m_pd.hDC : nullptr;
  if (m_isPreview && printer && m_previewOpen && m_previewPage && info->m_nCurPage == m_lastPage) {
    ui::playOps(dc->GetSafeHdc(), *m_previewPage);
    return;
  }
  if (info) m_lastPage = info->m_nCurPage;
  int turn = 90;
  if (info) {
    const CString device = info->m_pPD->GetDeviceName();
    turn = DeviceCapabilitiesW(device.GetString(), nullptr, DC_ORIENTATION, nullptr, nullptr);
  }
  // The engine's own copy of the settings is drawn: the user's layout keeps its own.
  std::u16string why;
  HDC target = printer ? printer : dc->GetSafeHdc();
  if (printer) ui::takeOps(printer);
  const bool drawn = ovplRenderLayout(target, *m_plotSettings, m_plotInfo->layout(), m_isPreview, turn, why);
  if (printer) {
    // A page that could not be drawn stays empty: its repaints do not ask again.
    m_previewPage = std::make_unique<std::vector<ui::DrawOp>>(ui::takeOps(printer));
    if (!drawn) m_previewPage->clear();
    ui::playOps(dc->GetSafeHdc(), *m_previewPage);
  }
  if (!drawn) AfxMessageBox(why.c_str(), MB_OK);
}
