// Printer information: the plot library's door to the print spooler. One object per device name opens the
// printer, reads its description and default paper, and builds its media list (one kit paper record per
// paper the driver offers, with a canonical name, its size and printable margins in the paper's units).
#pragma once

#include <map>

#include "DbPlotSettingsValidator.h"
#include "OvPlExport.h"
#include "OvString.h"
#include "print/winspool.h"

typedef OdDbPlotSettingsValidatorPE::psvPaperInfo psvPaperInfo;
typedef OdArray<psvPaperInfo> psvPaperInfoArray;

// Owner of one spooler printer handle; closes it when destroyed.
class OVPL_API OvPlPrinterSentry {
public:
  OvPlPrinterSentry() = default;
  explicit OvPlPrinterSentry(HANDLE handle) : m_hPrinter(handle) {}
  virtual ~OvPlPrinterSentry();
  // The handle slot itself, for OpenPrinterW to write into.
  operator HANDLE*() { return &m_hPrinter; }
  HANDLE handle() const { return m_hPrinter; }

private:
  // One owner per handle: copies would close it twice.
  OvPlPrinterSentry(const OvPlPrinterSentry&) = delete;
  OvPlPrinterSentry& operator=(const OvPlPrinterSentry&) = delete;
  HANDLE m_hPrinter = nullptr;
};

// One paper name as the spooler delivers it.
struct OVPL_API OvPlTCHAR64 {
  char16_t m_name[64] = {};
  OdString toOdString() const { return toOdString(m_name); }
  static OdString toOdString(const char16_t* name);
};
static_assert(sizeof(OvPlTCHAR64) == 128);

// The printable margins of one paper, millimetres.
struct OvPlDoubleRect {
  double left = 0.0;
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

namespace PL_PAPER {
enum PaperType { kStandard = 0, kCustom = 1 };
}

class OVPL_API OvPlPrinterInfo : public OvPlPrinterSentry {
public:
  explicit OvPlPrinterInfo(const OdString& deviceName);
  ~OvPlPrinterInfo() override;

  const OvString& driverName() const { return m_driverName; }
  const OvString& deviceName() const { return m_deviceName; }
  const OvString& portName() const { return m_portName; }
  const OvString& location() const { return m_location; }
  const OvString& comment() const { return m_comment; }

  // 0, or 5 when the spooler does not know the printer.
  OdResult openPrinter();
  // The form name of the printer's default settings; 9 without memory, 5 when the read fails.
  OdResult getDefaultPaper(OdString& paperName);
  // The caller's array becomes the device's media list: 0, 5 (a spooler query failed, or the driver's
  // lists disagree), 16 (no printer settings).
  OdResult getPSVPaperInfoList(psvPaperInfoArray& list);
  static void resetCache();
  // The canonical name of a paper: the table's name for a standard paper, "USER<n>" for a custom one, else
  // the local name.
  static OdString canonicalPaperName(int paperNumber, PL_PAPER::PaperType type, const OdString& localName);
  // The table's units for a paper number: 0 inches, 1 millimetres (numbers of 119 and more).
  static int paperUnits(int paperNumber);

protected:
  OdResult getPrinterDescriptionFields(OvString& location, OvString& comment, OvString& port, OvString& server,
                                       OvString& extra);
  OdResult getPSVPaperInfoListImp(psvPaperInfoArray& list);
  OdResult getPrinterPaperInfo(OdArray<OvPlTCHAR64>& names, OdArray<OdUInt16>& numbers, OdArray<POINT>& sizes,
                               OdArray<OvPlDoubleRect>& margins, OdArray<PL_PAPER::PaperType>& types);
  OdResult getPaperNames(OdArray<OvPlTCHAR64>& names, const OdString& port);
  OdResult getPaperSizeId(OdArray<OdUInt16>& numbers, const OdString& port);
  OdResult getPaperSizes(OdArray<POINT>& sizes);
  OdResult getPaperMargins(const OdArray<OdUInt16>& numbers, OdArray<OvPlDoubleRect>& margins);
  void paperMarginsUsingDevmode(OvPlDoubleRect& margins);
  OdResult getMediaTypes(const OdArray<OvPlTCHAR64>& names, const OdArray<OdUInt16>& numbers,
                         OdArray<PL_PAPER::PaperType>& types);
  LONG mergeDevModeChanges();
  int checkDriverInconsistencies();
  OdResult handleHPDesignJetDriver(psvPaperInfoArray& list);
  static bool compare(const FORM_INFO_1W& form, const OvPlTCHAR64& name);
  static bool compareNames2(const psvPaperInfo& record, const OvPlTCHAR64& name);

private:
  OdResult adoptStoredSettings(const OdBinaryData& stored);
  DEVMODEW* settings();
  const DEVMODEW* settingsOrNull() const;
  // The record of one paper as the build makes it; `turned` takes the margins a quarter turn on.
  static psvPaperInfo record(const OvPlTCHAR64& name, OdUInt16 number, PL_PAPER::PaperType type, const POINT& size,
                             const OvPlDoubleRect& margins, bool turned);

  OvString m_driverName;
  OvString m_deviceName;
  OvString m_portName;
  OvString m_location;
  OvString m_comment;
  OvString m_serverName;
  OvString m_extra;
  OdBinaryData m_printerSettings;

  static std::map<OdString, psvPaperInfoArray> m_piCache;
};

// Keeps a printer driver's modules loaded while it lives (and its copies, which share them).
class OVPL_API PrinterDriverSentry {
public:
  explicit PrinterDriverSentry(OdString printerName);
  PrinterDriverSentry(const PrinterDriverSentry& other);
  PrinterDriverSentry& operator=(const PrinterDriverSentry& other);
  virtual ~PrinterDriverSentry();
  // The modules this sentry keeps loaded (for tests).
  int moduleCount() const;

private:
  PrinterDriverSentry();
  static bool isOptimizedPrinter(const OdString& name);
  struct Modules;
  Modules* m_modules;
};
