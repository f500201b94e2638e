/*
 * Lists the papers a Windows printer offers, each with its size, margins, units and a canonical
 * name. A request goes through getPSVPaperInfoList, which answers from a shared cache or opens the
 * printer, obtains its DEVMODE image and has the list built from the driver's answers. That image,
 * m_printerSettings, is working state: the steps write orientation and paper into it and then
 * query the driver, so their order matters. Portrait papers are read first, and those seen only in
 * landscape are added last. A separate, reference-counted sentry holds loaded driver modules.
 */
#include <algorithm>
#include <cstring>

#include "OvPlPrinterInfo.h"
#include "OvPlUtils.h"
#include "PaperNames.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "win/module.h"
#include "win/text.h"

// Shared by all objects of the class and keyed by the device name as first asked for, be it a
// printer or a .pc3 file.
std::map<OdString, psvPaperInfoArray> OvPlPrinterInfo::m_piCache;

namespace {
// Ignores case. A length of -1 means the text ends at its terminating zero; a failed comparison
// counts as different.
bool sameText(const char16_t* a, int lengthA, const char16_t* b, int lengthB) {
  return CompareStringW(0, NORM_IGNORECASE, a, lengthA, b, lengthB) == CSTR_EQUAL;
}
// The spooler functions declare names as writable but only read them. Nothing may be written
// through this pointer.
LPWSTR writable(const OvString& text) { return const_cast<LPWSTR>(text.c_str()); }
}  // namespace

OvPlPrinterSentry::~OvPlPrinterSentry() {
  if (m_hPrinter) ClosePrinter(m_hPrinter);
}

OdString OvPlTCHAR64::toOdString(const char16_t* name) {
  // A name that fills all 64 characters has no terminating zero, so the scan stops at 64 as well.
  int n = 0;
  while (n < 64 && name[n]) ++n;
  return OdString(name, n);
}

OvPlPrinterInfo::OvPlPrinterInfo(const OdString& deviceName) : m_deviceName(deviceName) {}
OvPlPrinterInfo::~OvPlPrinterInfo() = default;

// Unchecked, so the image must hold at least a full DEVMODEW; getPSVPaperInfoListImp makes sure of
// that before the first use.
DEVMODEW* OvPlPrinterInfo::settings() { return reinterpret_cast<DEVMODEW*>(m_printerSettings.asArrayPtr()); }
const DEVMODEW* OvPlPrinterInfo::settingsOrNull() const {
  // An image shorter than the public part is not handed to the spooler.
  return m_printerSettings.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(m_printerSettings.getPtr())
                                                      : nullptr;
}

// Must succeed before the capability and margin queries, which rely on the handle, driver name and
// port name it fills in.
OdResult OvPlPrinterInfo::openPrinter() {
  if (!OpenPrinterW(writable(m_deviceName), *this, nullptr)) return eInvalidInput;
  m_driverName = OvString(u"WINSPOOL");
  return getPrinterDescriptionFields(m_location, m_comment, m_portName, m_serverName, m_extra);
}

OdResult OvPlPrinterInfo::getPrinterDescriptionFields(OvString& location, OvString& comment, OvString& port,
                                                      OvString& server, OvString& extra) {
  DWORD need = 0;
  // The first call has no buffer and just reports the size needed. If that stays zero, the printer
  // could not be queried.
  GetPrinterW(handle(), 2, nullptr, 0, &need);
  OdBinaryData buffer;
  buffer.resize(std::max<DWORD>(need, 1));
  if (!need || !GetPrinterW(handle(), 2, buffer.asArrayPtr(), need, &need)) return eInvalidInput;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.getPtr());
  // The strings lie inside the buffer, so they are copied out before it goes; a null one becomes
  // empty text.
  auto text = [](LPWSTR s) { return OvString(s ? s : u""); };
  location = text(info->pLocation);
  comment = text(info->pComment);
  port = text(info->pPortName);
  server = text(info->pServerName);
  extra = OvString();
  return eOk;
}

OdResult OvPlPrinterInfo::getDefaultPaper(OdString& paperName) {
  // On this string class empty() clears the text, so no error path leaves an old name behind.
  paperName.empty();
  DWORD need = 0;
  GetPrinterW(handle(), 2, nullptr, 0, &need);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(std::max<DWORD>(need, 1));
  } catch (const std::bad_alloc&) {
    return eOutOfMemory;
  }
  if (!need || !GetPrinterW(handle(), 2, buffer.data(), need, &need)) return eInvalidInput;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // A printer without default settings has no default paper: the name stays empty.
  if (info->pDevMode) paperName = OvPlTCHAR64::toOdString(info->pDevMode->dmFormName);
  return eOk;
}

OdResult OvPlPrinterInfo::getPSVPaperInfoList(psvPaperInfoArray& list) {
  auto cached = m_piCache.find(m_deviceName);
  if (cached != m_piCache.end()) {
    list = cached->second;
    return eOk;
  }
  // Taken now because the .pc3 branch replaces m_deviceName with the printer's name, while the
  // list belongs under the name that was asked for.
  const OdString key = m_deviceName;
  OdResult result = eOk;
  const int n = m_deviceName.getLength();
  // Compares the last four characters without regard to case, so "Plot.PC3" counts too. The length
  // test keeps the pointer inside shorter names.
  if (n >= 4 && sameText(m_deviceName.c_str() + n - 4, 4, u".pc3", 4)) {
    OdString printerName;
    OdBinaryData stored;
    if (!OvPlUtils::usePC3PlotCfg(m_deviceName, printerName, stored)) return eInvalidInput;
    // Kept even before it is checked: an image too short for a DEVMODEW later makes the build
    // answer eNoDeviceSettings.
    m_printerSettings = stored;
    if (printerName.isEmpty()) return eInvalidInput;
    m_deviceName = printerName;
    result = openPrinter();
    if (result != eOk) return result;
    result = adoptStoredSettings(stored);
    if (result == eOk) result = getPSVPaperInfoListImp(list);
  } else {
    result = openPrinter();
    if (result != eOk) return result;
    // With mode 0 the driver returns the bytes it needs, its private data included, which is often
    // more than sizeof(DEVMODEW).
    LONG size = DocumentPropertiesW(nullptr, handle(), writable(m_deviceName), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return eInvalidInput;
    m_printerSettings.resize(static_cast<unsigned>(size));
    // Fills the image with the printer's present default settings.
    if (DocumentPropertiesW(nullptr, handle(), writable(m_deviceName), settings(), nullptr, DM_OUT_BUFFER) < 0)
      return eInvalidInput;
    result = getPSVPaperInfoListImp(list);
  }
  // Only a complete list is kept: a failed build is asked again next time.
  if (result == eOk) m_piCache[key] = list;
  return result;
}

// The stored settings come from a file: the driver merges them into settings of its own size, so no call
// reads or writes past what the stored image really holds.
OdResult OvPlPrinterInfo::adoptStoredSettings(const OdBinaryData& stored) {
  // The short image stays in m_printerSettings, where settingsOrNull reports it as null.
  if (stored.size() < sizeof(DEVMODEW)) return eOk;  // the build answers 16
  LONG size = DocumentPropertiesW(nullptr, handle(), writable(m_deviceName), nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEW))) return eInvalidInput;
  OdBinaryData input = stored;
  DEVMODEW head;
  std::memcpy(&head, input.getPtr(), sizeof head);
  // The two sizes in the header come from the file and are cut to what is there. For 300 stored
  // bytes, a dmSize of 220 with a dmDriverExtra of 500 is cut to 220 and 80.
  if (head.dmSize > input.size()) head.dmSize = static_cast<WORD>(input.size());
  if (size_t(head.dmSize) + head.dmDriverExtra > input.size())
    head.dmDriverExtra = static_cast<WORD>(input.size() - head.dmSize);
  std::memcpy(input.asArrayPtr(), &head, sizeof head);
  // A separate output buffer of the driver's size, so a failed merge leaves m_printerSettings as
  // it was.
  OdBinaryData merged;
  merged.resize(static_cast<unsigned>(size));
  if (DocumentPropertiesW(nullptr, handle(), writable(m_deviceName), reinterpret_cast<DEVMODEW*>(merged.asArrayPtr()),
                          reinterpret_cast<DEVMODEW*>(input.asArrayPtr()), DM_IN_BUFFER | DM_OUT_BUFFER) < 0)
    return eInvalidInput;
  m_printerSettings = merged;
  return eOk;
}

// Forgets the lists of every device, so the next request asks the driver again.
void OvPlPrinterInfo::resetCache() { m_piCache.clear(); }

// A standard paper takes its name from the table and a custom one is named by number, so 300
// becomes "USER300". A standard paper whose number is outside the table keeps the driver's local
// name.
OdString OvPlPrinterInfo::canonicalPaperName(int number, PL_PAPER::PaperType type, const OdString& localName) {
  if (type == PL_PAPER::kStandard && number >= 0 && number < kPaperNameCount) return paperName(number).name;
  if (type == PL_PAPER::kCustom) {
    OdString name;
    name.format(u"USER%d", number);
    return name;
  }
  return localName;
}

int OvPlPrinterInfo::paperUnits(int number) {
  // Numbers outside the table get 1, which record leaves in millimetres; 0 stands for inches.
  return number >= 0 && number < kPaperNameCount ? paperName(number).units : 1;
}

psvPaperInfo OvPlPrinterInfo::record(const OvPlTCHAR64& name, OdUInt16 number, PL_PAPER::PaperType type,
                                     const POINT& size, const OvPlDoubleRect& m, bool turned) {
  psvPaperInfo r;
  r.localeName = name.toOdString();
  r.canonicalName = canonicalPaperName(number, type, r.localeName);
  r.units = paperUnits(number);
  // The driver reports tenths of a millimetre: 2100 by 2970 becomes 210 by 297.
  r.w = size.x / 10.0;
  r.h = size.y / 10.0;
  // Margins read in landscape are moved round by a quarter turn. Left 1, top 2, right 3, bottom 4
  // become left 2, top 3, right 4, bottom 1; width and height are not swapped.
  if (turned) {
    r.left = m.top;
    r.top = m.right;
    r.right = m.bottom;
    r.bottom = m.left;
  } else {
    r.left = m.left;
    r.top = m.top;
    r.right = m.right;
    r.bottom = m.bottom;
  }
  // Done last, when all six values are in millimetres: a width of 215.9 becomes 8.5 inches.
  if (r.units == 0)
    for (double* v : {&r.w, &r.h, &r.left, &r.top, &r.right, &r.bottom}) *v /= 25.4;
  return r;
}

OdResult OvPlPrinterInfo::getPSVPaperInfoListImp(psvPaperInfoArray& list) {
  if (!settingsOrNull()) return eNoDeviceSettings;
  // Portrait is set before any list is read; checkDriverInconsistencies later counts the papers in
  // this state and compares them with landscape.
  settings()->dmOrientation = DMORIENT_PORTRAIT;
  settings()->dmFields |= DM_ORIENTATION;
  mergeDevModeChanges();
  OdArray<OvPlTCHAR64> names;
  OdArray<OdUInt16> numbers;
  OdArray<POINT> sizes;
  OdArray<OvPlDoubleRect> margins;
  OdArray<PL_PAPER::PaperType> types;
  OdResult result = getPrinterPaperInfo(names, numbers, sizes, margins, types);
  if (result != eOk) return result;
  psvPaperInfoArray built;
  built.reserve(names.size());
  for (unsigned i = 0; i < names.size(); ++i)
    built.append(record(names[i], numbers[i], types[i], sizes[i], margins[i], false));
  result = handleHPDesignJetDriver(built);
  // The caller's list is replaced only after both passes succeed, so an error leaves it untouched.
  if (result == eOk) list = built;
  return result;
}

// Fills parallel arrays in which one index means one paper. The first failure stops the rest, and
// margins and types come last because both need the paper numbers.
OdResult OvPlPrinterInfo::getPrinterPaperInfo(OdArray<OvPlTCHAR64>& names, OdArray<OdUInt16>& numbers,
                                              OdArray<POINT>& sizes, OdArray<OvPlDoubleRect>& margins,
                                              OdArray<PL_PAPER::PaperType>& types) {
  OdResult result = getPaperNames(names, m_portName);
  if (result == eOk) result = getPaperSizeId(numbers, m_portName);
  if (result == eOk) result = getPaperSizes(sizes);
  // A driver whose lists are shorter than its names cannot describe every paper.
  if (result == eOk && (numbers.size() < names.size() || sizes.size() < names.size())) result = eInvalidInput;
  if (result == eOk) result = getPaperMargins(numbers, margins);
  if (result == eOk) result = getMediaTypes(names, numbers, types);
  return result;
}

OdResult OvPlPrinterInfo::getPaperNames(OdArray<OvPlTCHAR64>& names, const OdString& port) {
  int count = DeviceCapabilitiesW(m_deviceName.c_str(), port.c_str(), DC_PAPERNAMES, nullptr, settingsOrNull());
  // No names at all is an error here, while the number and size queries accept zero entries.
  if (count <= 0) return eInvalidInput;
  names.resize(static_cast<unsigned>(count));
  // The driver writes 64 characters per name, so the cast relies on OvPlTCHAR64 being exactly that
  // large.
  if (DeviceCapabilitiesW(m_deviceName.c_str(), port.c_str(), DC_PAPERNAMES,
                          reinterpret_cast<LPWSTR>(names.asArrayPtr()), settingsOrNull()) < 0)
    return eInvalidInput;
  return eOk;
}

OdResult OvPlPrinterInfo::getPaperSizeId(OdArray<OdUInt16>& numbers, const OdString& port) {
  int count = DeviceCapabilitiesW(m_deviceName.c_str(), port.c_str(), DC_PAPERS, nullptr, settingsOrNull());
  if (count < 0) return eInvalidInput;
  numbers.resize(static_cast<unsigned>(count));
  // The driver writes 16-bit numbers, which is why the array holds OdUInt16. With a count of zero
  // there is nothing to fetch and the second call is skipped.
  if (count && DeviceCapabilitiesW(m_deviceName.c_str(), port.c_str(), DC_PAPERS,
                                   reinterpret_cast<LPWSTR>(numbers.asArrayPtr()), settingsOrNull()) < 0)
    return eInvalidInput;
  return eOk;
}

OdResult OvPlPrinterInfo::getPaperSizes(OdArray<POINT>& sizes) {
  // Called without a buffer, the function returns just the number of entries; the second call
  // fills one POINT for each.
  int count = DeviceCapabilitiesW(m_deviceName.c_str(), m_portName.c_str(), DC_PAPERSIZE, nullptr, settingsOrNull());
  if (count < 0) return eInvalidInput;
  sizes.resize(static_cast<unsigned>(count));
  if (count && DeviceCapabilitiesW(m_deviceName.c_str(), m_portName.c_str(), DC_PAPERSIZE,
                                   reinterpret_cast<LPWSTR>(sizes.asArrayPtr()), settingsOrNull()) < 0)
    return eInvalidInput;
  return eOk;
}

OdResult OvPlPrinterInfo::getPaperMargins(const OdArray<OdUInt16>& numbers, OdArray<OvPlDoubleRect>& margins) {
  // Every entry starts with default margins, which remain for a user-defined paper or when no
  // device context can be made.
  margins.resize(numbers.size(), OvPlDoubleRect());
  for (unsigned i = 0; i < numbers.size(); ++i) {
    if (numbers[i] == DMPAPER_USER) continue;
    // Selects each paper in the shared image in turn, so after the loop the image still names the
    // last one.
    settings()->dmPaperSize = static_cast<int16_t>(numbers[i]);
    settings()->dmFields |= DM_PAPERSIZE;
    mergeDevModeChanges();
    paperMarginsUsingDevmode(margins[i]);
  }
  return eOk;
}

// Lets the driver check the changed fields and adjust the rest. The same buffer is input and
// output, which works because it was sized by the driver's own answer.
LONG OvPlPrinterInfo::mergeDevModeChanges() {
  return DocumentPropertiesW(nullptr, handle(), writable(m_deviceName), settings(), settings(),
                             DM_IN_BUFFER | DM_OUT_BUFFER);
}

void OvPlPrinterInfo::paperMarginsUsingDevmode(OvPlDoubleRect& margins) {
  HDC dc = CreateDCW(m_driverName.c_str(), m_deviceName.c_str(), nullptr, settingsOrNull());
  if (!dc) return;
  // Pixels per millimetre: 600 dpi gives about 23.6, so an offset of 118 pixels is about 5 mm.
  const double px = GetDeviceCaps(dc, LOGPIXELSX) / 25.4, py = GetDeviceCaps(dc, LOGPIXELSY) / 25.4;
  if (px > 0 && py > 0) {
    const double W = GetDeviceCaps(dc, PHYSICALWIDTH) / px, H = GetDeviceCaps(dc, PHYSICALHEIGHT) / py;
    const double ox = GetDeviceCaps(dc, PHYSICALOFFSETX) / px, oy = GetDeviceCaps(dc, PHYSICALOFFSETY) / py;
    // The printable area is taken as centred on the sheet.
    margins.left = ox;
    margins.top = oy;
    // Comes out equal to ox, just as the next line equals oy: opposite margins get the same width.
    margins.right = W - (W - 2 * ox) - ox;
    margins.bottom = H - (H - 2 * oy) - oy;
  }
  DeleteDC(dc);
}

OdResult OvPlPrinterInfo::getMediaTypes(const OdArray<OvPlTCHAR64>& names, const OdArray<OdUInt16>& numbers,
                                        OdArray<PL_PAPER::PaperType>& types) {
  DWORD need = 0, count = 0;
  EnumFormsW(handle(), 1, nullptr, 0, &need, &count);
  std::vector<uint8_t> buffer(std::max<DWORD>(need, 1));
  // If the forms cannot be listed the count becomes zero, and every paper ends up custom.
  if (!need || !EnumFormsW(handle(), 1, buffer.data(), need, &need, &count)) count = 0;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  types.resize(names.size(), PL_PAPER::kStandard);
  for (unsigned i = 0; i < names.size(); ++i) {
    // A paper stays standard only if its number is in the name table and the spooler has a form of
    // the same name. The index test covers a numbers array shorter than the names.
    if (i >= numbers.size() || numbers[i] >= kPaperNameCount) {
      types[i] = PL_PAPER::kCustom;
      continue;
    }
    bool known = false;
    for (DWORD f = 0; f < count && !known; ++f) known = compare(forms[f], names[i]);
    if (!known) types[i] = PL_PAPER::kCustom;
  }
  return eOk;
}

bool OvPlPrinterInfo::compare(const FORM_INFO_1W& form, const OvPlTCHAR64& name) {
  OdString paper = name.toOdString();
  // The form name is zero-terminated, hence -1 for its length; a form without a name matches
  // nothing.
  return form.pName && sameText(form.pName, -1, paper.c_str(), paper.getLength());
}

bool OvPlPrinterInfo::compareNames2(const psvPaperInfo& record, const OvPlTCHAR64& name) {
  OdString paper = name.toOdString();
  // Compares local names, as the canonical name of a custom paper is made from its number.
  return sameText(record.localeName.c_str(), record.localeName.getLength(), paper.c_str(), paper.getLength());
}

// Tells how many more papers the driver lists in landscape than in portrait: 23 against 20 gives
// 3. It leaves the image in landscape, and handleHPDesignJetDriver depends on that for its own
// queries.
int OvPlPrinterInfo::checkDriverInconsistencies() {
  int portrait = DeviceCapabilitiesW(m_deviceName.c_str(), u"", DC_PAPERS, nullptr, settingsOrNull());
  settings()->dmOrientation = DMORIENT_LANDSCAPE;
  mergeDevModeChanges();
  int landscape = DeviceCapabilitiesW(m_deviceName.c_str(), u"", DC_PAPERS, nullptr, settingsOrNull());
  return landscape - portrait;
}

OdResult OvPlPrinterInfo::handleHPDesignJetDriver(psvPaperInfoArray& list) {
  // With no extra landscape papers the portrait list is already complete.
  if (checkDriverInconsistencies() < 1) return eOk;
  OdArray<OvPlTCHAR64> names;
  OdArray<OdUInt16> numbers;
  OdArray<POINT> sizes;
  OdResult result = getPaperNames(names, m_portName);
  if (result == eOk) result = getPaperSizeId(numbers, m_portName);
  if (result == eOk) result = getPaperSizes(sizes);
  if (result != eOk) return result;
  // The loop below uses one index for all three arrays, so the shorter ones must cover every name.
  if (numbers.size() < names.size() || sizes.size() < names.size()) return eInvalidInput;
  OdArray<OvPlTCHAR64> keptNames;
  OdArray<OdUInt16> keptNumbers;
  OdArray<POINT> keptSizes;
  for (unsigned i = 0; i < names.size(); ++i) {
    // Papers already listed from the portrait pass are skipped by name, which avoids duplicates.
    bool known = std::any_of(list.begin(), list.end(), [&](const psvPaperInfo& r) { return compareNames2(r, names[i]); });
    if (known) continue;
    keptNames.append(names[i]);
    keptNumbers.append(numbers[i]);
    keptSizes.append(sizes[i]);
  }
  OdArray<PL_PAPER::PaperType> types;
  OdArray<OvPlDoubleRect> margins;
  result = getMediaTypes(keptNames, keptNumbers, types);
  if (result == eOk) result = getPaperMargins(keptNumbers, margins);
  if (result != eOk) return result;
  // The last argument marks these margins as read in landscape, so record turns them back.
  for (unsigned i = 0; i < keptNames.size(); ++i)
    list.append(record(keptNames[i], keptNumbers[i], types[i], keptSizes[i], margins[i], true));
  return eOk;
}

// ---- PrinterDriverSentry

struct PrinterDriverSentry::Modules {
  // Starts at 1 for the sentry that creates the set; each copy adds one.
  int refs = 1;
  std::vector<HMODULE> handles;
};

PrinterDriverSentry::PrinterDriverSentry() : m_modules(new Modules) {}

// The delegated constructor sets up an empty set first, so each early return leaves a valid sentry
// that holds no modules.
PrinterDriverSentry::PrinterDriverSentry(OdString printerName) : PrinterDriverSentry() {
  if (!isOptimizedPrinter(printerName)) return;
  OvPlPrinterSentry printer;
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), printer, nullptr)) return;
  DWORD need = 0;
  GetPrinterDriverW(printer.handle(), nullptr, 3, nullptr, 0, &need);
  std::vector<uint8_t> buffer(std::max<DWORD>(need, 1));
  if (!need || !GetPrinterDriverW(printer.handle(), nullptr, 3, buffer.data(), need, &need)) return;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  auto load = [&](LPCWSTR name) {
    // A missing name is passed over, and a module that fails to load is left out without stopping
    // the others.
    if (!name || !*name) return;
    if (HMODULE module = LoadLibraryW(name)) m_modules->handles.push_back(module);
  };
  load(info->pDriverPath);
  load(info->pConfigFile);
  // The dependent files are zero-terminated names placed end to end, closed by an empty one.
  // Adding the length plus 1 steps over the zero to the next name.
  for (LPCWSTR name = info->pDependentFiles; name && *name; name += std::char_traits<char16_t>::length(name) + 1)
    load(name);
}

// Copies share one set of modules and raise its count; nothing is loaded again.
PrinterDriverSentry::PrinterDriverSentry(const PrinterDriverSentry& other) : m_modules(other.m_modules) {
  ++m_modules->refs;
}

PrinterDriverSentry& PrinterDriverSentry::operator=(const PrinterDriverSentry& other) {
  // Covers self-assignment as well as two sentries that already share a set.
  if (m_modules == other.m_modules) return *this;
  ++other.m_modules->refs;
  this->~PrinterDriverSentry();
  m_modules = other.m_modules;
  return *this;
}

PrinterDriverSentry::~PrinterDriverSentry() {
  // The last sentry to go frees the modules, once for each successful load, and then the set
  // itself.
  if (--m_modules->refs) return;
  for (HMODULE module : m_modules->handles) FreeLibrary(module);
  delete m_modules;
}

int PrinterDriverSentry::moduleCount() const { return static_cast<int>(m_modules->handles.size()); }

// The name test: the modules are preloaded only for a name at whose start every fragment is found, which
// no printer name is, so the sentry loads nothing and stays harmless.
bool PrinterDriverSentry::isOptimizedPrinter(const OdString& name) {
  for (const char16_t* fragment : {u"Ricoh", u"Nashuatec", u"NRG"})
    if (name.find(fragment) != 0) return false;
  return true;
}
