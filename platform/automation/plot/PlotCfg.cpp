/*
 * Holds a plot configuration (pens, scale, plot window, texts and printer device settings) and
 * moves it between memory, the registry and two kinds of text file. One table of fields drives
 * both registry directions, so value names and order agree; reading fills a copy of the record and
 * assigns it back at the end. The device settings sit in a single heap block, m_devMode, which the
 * object owns and which replaceDevMode rebuilds whether the source is the default printer, the
 * registry, a caller or another record. The two exports share writeSettings and differ in the
 * table of line formats they pass to it.
 */
#include "PlotCfg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OrvaCommon.h"
#include "OrvaProfilesManager.h"
#include "OvHostInterfaces.h"
#include "win/file.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/version.h"

namespace {

// exportPCP also compares the prompt's status with kRtNorm and hands any other status straight
// back to its caller.
constexpr int32_t kRtNorm = 5100;
constexpr int32_t kRtError = -5001;
constexpr int32_t kRtCancel = -5002;

constexpr DWORD kTextBytes = 256 * sizeof(char16_t);
// Read buffer for the stored public part. It is larger than kMaxPublicSize, so a value may carry
// bytes beyond its claimed dmSize and still be read; one above 880 bytes makes the query fail and
// is ignored.
constexpr DWORD kPublicRoom = 880;
constexpr uint16_t kMaxPublicSize = 439;
constexpr uint16_t kMaxPrivateSize = 15999;
// The device members run from dmFields to the end of the public DEVMODEW.
constexpr size_t kFieldsOffset = offsetof(DEVMODEW, dmFields);
// With the Unicode DEVMODEW of 220 bytes, dmFields starts at 72: 64 bytes of device name, then
// four 2-byte words. That leaves the 148 bytes asserted below.
constexpr size_t kFieldsBytes = sizeof(DEVMODEW) - kFieldsOffset;
static_assert(kFieldsBytes == 148);
constexpr size_t kPrinterNameMatch = 30;

// The index is the scale code, so the order is part of the stored data's meaning: code 0 has no
// ratio, codes 1 to 15 are the inch row and 16 to 32 the metric ones. Code 8 is 1=48, code 21 is
// 1=16. CalculateScaleParameters relies on the split at 16.
constexpr double kScaleDenominators[PlotCfg::kStandardScales] = {
    0,   1536, 768, 384, 192, 128, 96, 64, 48, 32,  24,   16,    12,  4,    2,    1,    // inch scales
    1,   2,    4,   8,   10,  16,  20, 30, 40, 50,  100,                                // metric scales
    0.5, 0.25, 0.125, 0.1, 0.01, 0.001};
static_assert(sizeof(kScaleDenominators) / sizeof(double) == 33);

// A registry text of at most 256 characters, terminated within what was read; false when the value is
// missing or longer.
bool readText(HKEY key, const char16_t* name, std::u16string& text) {
  char16_t data[kTextBytes / 2] = {};
  DWORD size = kTextBytes;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    return false;
  // The query returns a size in bytes; halving gives characters and drops an odd last byte. The
  // bounded length then stops at the first terminator, or at the end of the data when none was
  // stored.
  const size_t chars = std::min<size_t>(size / 2, kTextBytes / 2);
  text.assign(data, win::lengthBounded(data, chars));
  return true;
}

void writeText(HKEY key, const char16_t* name, const std::u16string& text) {
  // The size of a REG_SZ is in bytes and includes the terminator, so "_N" is stored as (2 + 1) * 2
  // = 6 bytes.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

void writeBinary(HKEY key, const char16_t* name, const uint8_t* data, DWORD size) {
  RegSetValueExW(key, name, 0, REG_BINARY, data, size);
}

// Reads a little-endian 16-bit value byte by byte, with no alignment needed: DC 00 gives 220. The
// caller must make sure that offset + 1 lies within the data.
uint16_t word(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The length is bounded because a name that fills all of dmDeviceName has no terminator.
std::u16string deviceName(const DEVMODEW* settings) {
  return std::u16string(settings->dmDeviceName, win::lengthBounded(settings->dmDeviceName, CCHDEVICENAME));
}

// The narrow form of a text in the plot-settings files: the ANSI code page with best fit.
std::string narrow(const char16_t* text) { return win::wideToNarrow(text ? text : u"", CP_ACP, true); }

void errorLine(const std::u16string& text) {
  std::fputs(win::utf16ToUtf8(text).c_str(), stderr);
  std::fflush(stderr);
}

// The values of the registry key, in the order they are written. Reader and writer both walk this list.
enum class Kind { Units, Origin, Text, Int, Double, Scale, Pens, Flag, Name, NameKept, Device };

// One row of the table. The kind decides which accessor is set and the others stay null, so a
// switch on kind may use only the accessor belonging to that case. Units, Origin, Scale, Pens and
// Device use none and reach their members directly.
struct Field {
  const char16_t* name;
  Kind kind;
  int32_t PlotCfg::*integer = nullptr;
  double PlotCfg::*real = nullptr;
  uint8_t PlotCfg::*flag = nullptr;
  OvString PlotCfg::*string = nullptr;
  // The text members are arrays of different lengths, which a single pointer-to-member type cannot
  // describe, so a function returns the start of the buffer instead. The capacity must be the one
  // of that same array, because copyText trusts it when a value is read.
  char16_t* (*text)(PlotCfg&) = nullptr;
  int32_t capacity = 0;
};

Field intField(const char16_t* name, int32_t PlotCfg::*m) { return {name, Kind::Int, m}; }
Field realField(const char16_t* name, double PlotCfg::*m) { return {name, Kind::Double, nullptr, m}; }
Field flagField(const char16_t* name, uint8_t PlotCfg::*m) { return {name, Kind::Flag, nullptr, nullptr, m}; }
Field nameField(const char16_t* name, OvString PlotCfg::*m, Kind kind) {
  return {name, kind, nullptr, nullptr, nullptr, m};
}
Field textField(const char16_t* name, char16_t* (*text)(PlotCfg&), int32_t capacity) {
  return {name, Kind::Text, nullptr, nullptr, nullptr, nullptr, text, capacity};
}
Field special(const char16_t* name, Kind kind) { return {name, kind}; }

// Built once, on first use. PrinterName has to stay ahead of PrinterSettingsPublic: the device
// case of the reader compares the stored device name with the printer name read just before. The
// names are registry value names, so renaming one orphans what users have already saved. A new
// plain number, flag or text needs only a row here to be both written and read.
const std::vector<Field>& fields() {
  static const std::vector<Field> list = {
      realField(u"Version", &PlotCfg::m_version),
      special(u"Units", Kind::Units),
      special(u"Origin", Kind::Origin),
      textField(u"Size", [](PlotCfg& c) { return c.m_size; }, PlotCfg::kShortText),
      intField(u"Rotate", &PlotCfg::m_rotate),
      textField(u"Hide", [](PlotCfg& c) { return c.m_hide; }, PlotCfg::kShortText),
      realField(u"PenWidth", &PlotCfg::m_penWidth),
      special(u"Scale", Kind::Scale),
      textField(u"PlotFile", [](PlotCfg& c) { return c.m_plotFile; }, PlotCfg::kPlotFileText),
      textField(u"FillAdjust", [](PlotCfg& c) { return c.m_fillAdjust; }, PlotCfg::kShortText),
      intField(u"OptimizeLevel", &PlotCfg::m_optimizeLevel),
      special(u"Color", Kind::Pens),
      intField(u"PrintArea", &PlotCfg::m_printArea),
      flagField(u"OnlyWindowArea", &PlotCfg::m_onlyWindowArea),
      realField(u"FromX", &PlotCfg::m_windowFromX),
      realField(u"FromY", &PlotCfg::m_windowFromY),
      realField(u"ToX", &PlotCfg::m_windowToX),
      realField(u"ToY", &PlotCfg::m_windowToY),
      textField(u"View", [](PlotCfg& c) { return c.m_view; }, PlotCfg::kLongText),
      textField(u"Header", [](PlotCfg& c) { return c.m_header; }, PlotCfg::kLongText),
      textField(u"Footer", [](PlotCfg& c) { return c.m_footer; }, PlotCfg::kLongText),
      flagField(u"PlotStampOn", &PlotCfg::m_plotStampOn),
      flagField(u"CenterOnPage", &PlotCfg::m_centerOnPage),
      nameField(u"StyleSheet", &PlotCfg::m_styleSheet, Kind::Name),
      nameField(u"PlotCfg", &PlotCfg::m_plotCfgName, Kind::Name),
      nameField(u"PrinterName", &PlotCfg::m_printerName, Kind::NameKept),
      special(u"PrinterSettingsPublic", Kind::Device),
  };
  return list;
}

// Five fields separated by blanks: colour 7, pen 7, line type 0, speed 36 and weight 0.25 give "7
// 7 0 36 0.250000000000000".
std::u16string penText(const PenSettings& pen) {
  return win::format(u"%d %d %d %d %.15f", pen.colour, pen.penNumber, pen.lineType, pen.penSpeed, pen.weight);
}

}  // namespace

// An unknown code gives 0.0, the same result as code 0, so callers must not divide by it
// unchecked.
double PlotCfg::standardScaleDenominator(int32_t code) {
  return code >= 0 && code < kStandardScales ? kScaleDenominators[code] : 0.0;
}

// The capacity counts characters including the terminator, so at most capacity - 1 are kept and
// longer text is cut silently: with a capacity of 4, "_NONE" becomes "_NO". The field ends up
// terminated even when nothing is copied, and memmove allows the text to overlap the field.
void PlotCfg::copyText(char16_t* field, int32_t capacity, const char16_t* text) {
  if (!field || capacity <= 0) return;
  const size_t n = win::lengthBounded(text, size_t(capacity - 1));
  if (n) std::memmove(field, text, n * sizeof(char16_t));
  field[n] = 0;
}

PlotCfg::PlotCfg() {
  copyText(m_hide, kShortText, u"_N");
  copyText(m_plotFile, kPlotFileText, u"_NONE");
  copyText(m_fillAdjust, kShortText, u"_N");
  copyText(m_size, kShortText, u"MAX");
  m_pens.resize(kPens);
  // Slot 0 is only a filler that lets the index serve as the pen's colour; the registry writer and
  // the file export both start at 1.
  m_pens[0] = PenSettings{0, 0, 0, 0, 0.0};
  for (int32_t i = 1; i < kPens; ++i) m_pens[i] = PenSettings{i, i, 0, 36, 0.01};
  // The result is ignored on purpose of construction alone: with no default printer the object is
  // still complete, just without device settings from one.
  getSystemDefaultPrinterSettings();
}

// The copy's own plot-to-file and lineweight flags keep their defaults: assignment leaves them.
PlotCfg::PlotCfg(const PlotCfg& other) { *this = other; }

// Copies member by member, so a new member has to be added here too; otherwise it is lost in
// copies and also when the registry is read, since that ends in an assignment from a copy.
PlotCfg& PlotCfg::operator=(const PlotCfg& other) {
  if (this == &other) return *this;
  m_rotate = other.m_rotate;
  m_optimizeLevel = other.m_optimizeLevel;
  m_version = other.m_version;
  m_originX = other.m_originX;
  m_originY = other.m_originY;
  m_penWidth = other.m_penWidth;
  m_standardScale = other.m_standardScale;
  m_useStandardScale = other.m_useStandardScale;
  m_customNumerator = other.m_customNumerator;
  m_customDenominator = other.m_customDenominator;
  m_paperUnits = other.m_paperUnits;
  copyText(m_hide, kShortText, other.m_hide);
  copyText(m_plotFile, kPlotFileText, other.m_plotFile);
  copyText(m_fillAdjust, kShortText, other.m_fillAdjust);
  copyText(m_size, kShortText, other.m_size);
  m_pens = other.m_pens;
  m_printArea = other.m_printArea;
  m_windowFromX = other.m_windowFromX;
  m_windowFromY = other.m_windowFromY;
  m_windowToX = other.m_windowToX;
  m_windowToY = other.m_windowToY;
  copyText(m_view, kLongText, other.m_view);
  copyText(m_header, kLongText, other.m_header);
  copyText(m_footer, kLongText, other.m_footer);
  m_plotStampOn = other.m_plotStampOn;
  m_onlyWindowArea = other.m_onlyWindowArea;
  m_centerOnPage = other.m_centerOnPage;
  if (other.m_devMode) {
    const DEVMODEW* d = other.m_devMode;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(d);
    // The private driver data begins dmSize bytes into the block, not at sizeof(DEVMODEW), because
    // the public part may be shorter or longer than the structure known here. Each record gets its
    // own block, so the destructors do not free the same memory.
    replaceDevMode(bytes, d->dmSize, bytes + d->dmSize, d->dmDriverExtra);
  } else {
    delete[] reinterpret_cast<uint8_t*>(m_devMode);
    m_devMode = nullptr;
  }
  m_styleSheet = other.m_styleSheet;
  m_plotCfgName = other.m_plotCfgName;
  m_printerName = other.m_printerName;
  return *this;
}

PlotCfg::~PlotCfg() { delete[] reinterpret_cast<uint8_t*>(m_devMode); }

// Takes the two parts separately because the registry stores them as two values. The caller
// guarantees that publicSize and privateSize bytes can be read.
void PlotCfg::replaceDevMode(const uint8_t* publicPart, uint16_t publicSize, const uint8_t* privatePart,
                             uint16_t privateSize) {
  // At least a whole DEVMODEW is allocated and zeroed, so members beyond a short public part can
  // still be accessed. For sizes 220 and 1000 the block has 1220 bytes.
  const size_t bytes = std::max<size_t>(sizeof(DEVMODEW), size_t(publicSize) + privateSize);
  uint8_t* block = new uint8_t[bytes]();
  std::memcpy(block, publicPart, publicSize);
  if (privatePart && privateSize) std::memcpy(block + publicSize, privatePart, privateSize);
  DEVMODEW* next = reinterpret_cast<DEVMODEW*>(block);
  // Stored as it came, so a short public part is written back with its own size.
  next->dmSize = publicSize;
  // Without private data the extra size must be 0, or later copies would read past what was
  // stored.
  next->dmDriverExtra = privatePart ? privateSize : 0;
  // The old block is freed only after the copy, so the parts passed in may point into m_devMode
  // itself.
  delete[] reinterpret_cast<uint8_t*>(m_devMode);
  m_devMode = next;
}

// The form that CalculateScaleParameters parses: code 0 gives "_F", while 1 and 48 give
// "1.000000=48.000000".
OvString PlotCfg::scaleText() const {
  if (m_standardScale == 0) return OvString(u"_F");
  return OvString(win::format(u"%f=%f", m_customNumerator, m_customDenominator));
}

// Returns an empty string when the profile root cannot be determined; callers check for that
// before touching the registry.
OvString PlotCfg::registryKeyPath() {
  std::vector<char16_t> root(2049, 0);
  if (!getRegCurrentProfileRoot(root.data(), int32_t(root.size()), true)) return OvString();
  return OvString(std::u16string(root.data()) + u"\\Config\\plot");
}

// Tests only whether the key can be opened for reading, not whether it holds values.
bool PlotCfg::hasRegEntries() {
  const OvString path = registryKeyPath();
  if (path.isEmpty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

int32_t PlotCfg::writePlotConfigToReg() {
  const OvString path = registryKeyPath();
  HKEY key = nullptr;
  if (path.isEmpty() || RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return kRtError;
  for (const Field& f : fields()) {
    switch (f.kind) {
      case Kind::Units:
        // Code 1 is stored as "_M" and any other code as "_I"; the reader maps "_I" to 0 and other
        // text to 1.
        writeText(key, f.name, m_paperUnits == 1 ? u"_M" : u"_I");
        break;
      case Kind::Origin:
        writeText(key, f.name, win::format(u"%f,%f", m_originX, m_originY));
        break;
      case Kind::Text:
        writeText(key, f.name, f.text(*this));
        break;
      case Kind::Int:
        writeText(key, f.name, win::format(u"%d", this->*f.integer));
        break;
      case Kind::Double:
        writeText(key, f.name, win::format(u"%f", this->*f.real));
        break;
      case Kind::Scale:
        writeText(key, f.name, scaleText().c_str());
        break;
      case Kind::Pens:
        // Each pen has its own value, "Color-1", "Color-2" and so on.
        for (int32_t i = 1; i < int32_t(m_pens.size()); ++i)
          writeText(key, win::format(u"%s-%d", f.name, i).c_str(), penText(m_pens[i]));
        break;
      case Kind::Flag:
        writeText(key, f.name, win::format(u"%d", int(this->*f.flag)));
        break;
      case Kind::Name:
      case Kind::NameKept:
        writeText(key, f.name, (this->*f.string).c_str());
        break;
      case Kind::Device:
        if (m_devMode) {
          const uint8_t* bytes = reinterpret_cast<const uint8_t*>(m_devMode);
          // Two values, split at dmSize. The public one holds both sizes in its header, which is
          // how the reader knows how much private data to expect.
          writeBinary(key, u"PrinterSettingsPublic", bytes, m_devMode->dmSize);
          writeBinary(key, u"PrinterSettingsPrivate", bytes + m_devMode->dmSize, m_devMode->dmDriverExtra);
        }
        break;
    }
  }
  RegCloseKey(key);
  return kRtNorm;
}

// Accepts "_F" in any case, or a ratio such as "1.000000=48.000000". Other text leaves the scale
// untouched.
void PlotCfg::CalculateScaleParameters(const char16_t* text) {
  const std::u16string scale = text ? text : u"";
  if (win::compareNoCase(scale, u"_F") == 0) {
    m_standardScale = 0;
    m_useStandardScale = 1;
    return;
  }
  const size_t equals = scale.rfind(u'=');
  if (equals == std::u16string::npos) return;  // no ratio given: the scale stays as it was
  // Eight characters are just what "%f" yields for a one-digit numerator: "1.000000". A longer one
  // loses only trailing decimals, as 12.000000 does when cut to "12.00000".
  const std::u16string numerator = scale.substr(0, 8);
  const std::u16string denominator = scale.substr(equals + 1, 19);
  m_customNumerator = win::toDouble(numerator.c_str());
  m_customDenominator = win::toDouble(denominator.c_str());
  // The ratio counts as custom until a table entry matches. Only ratios with numerator 1 can
  // match, since the table holds denominators alone.
  m_useStandardScale = 0;
  if (m_customNumerator != 1.0) return;
  // The metric codes first: 1, 2, 4 and 16 belong to both rows and read as metric.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t from = pass == 0 ? 16 : 1, to = pass == 0 ? kStandardScales : 16;
    // Exact comparison works because the table values have at most three decimals and survive the
    // six of "%f". A denominator of 48 is not among the metric codes and is found as code 8 in the
    // second pass; 16 stops at code 21 in the first. Code 0 is left out of the search.
    for (int32_t code = from; code < to; ++code)
      if (kScaleDenominators[code] == m_customDenominator) {
        m_standardScale = code;
        m_useStandardScale = 1;
        return;
      }
  }
}

// When the key does not exist yet, the current values are written first, so the read that follows
// finds them. A missing key or profile root after that gives kRtError and leaves the record
// unchanged.
int32_t PlotCfg::readPlotConfigFromReg() {
  if (!hasRegEntries()) writePlotConfigToReg();
  const OvString path = registryKeyPath();
  HKEY key = nullptr;
  if (path.isEmpty() || RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return kRtError;
  // Everything lands in a copy first; the record takes it whole at the end.
  PlotCfg next(*this);
  std::u16string text;
  for (const Field& f : fields()) {
    switch (f.kind) {
      case Kind::Units:
        if (readText(key, f.name, text)) next.m_paperUnits = win::compareNoCase(text, u"_I") == 0 ? 0 : 1;
        break;
      case Kind::Origin:
        if (readText(key, f.name, text)) {
          // "1.500000,2.000000" splits at index 8 into 1.5 and 2. Without a comma both coordinates
          // keep their values.
          const size_t comma = text.find(u',');
          if (comma != std::u16string::npos) {
            next.m_originX = win::toDouble(text.substr(0, comma).c_str());
            next.m_originY = win::toDouble(text.c_str() + comma + 1);
          }
        }
        break;
      case Kind::Text:
        if (readText(key, f.name, text)) copyText(f.text(next), f.capacity, text.c_str());
        break;
      case Kind::Int:
        if (readText(key, f.name, text)) next.*f.integer = win::toInt(text.c_str());
        break;
      case Kind::Double:
        if (readText(key, f.name, text)) next.*f.real = win::toDouble(text.c_str());
        break;
      case Kind::Scale:
        if (readText(key, f.name, text)) next.CalculateScaleParameters(text.c_str());
        break;
      case Kind::Pens:
        PenSettings::readFromReg(key, next.m_pens, nullptr);
        break;
      case Kind::Flag:
        // Only the number 1 switches a flag on; any other number reads as off.
        if (readText(key, f.name, text)) next.*f.flag = win::toInt(text.c_str()) == 1 ? 1 : 0;
        break;
      case Kind::Name:
        next.*f.string = readText(key, f.name, text) ? OvString(text) : OvString();
        break;
      case Kind::NameKept:
        if (readText(key, f.name, text)) next.*f.string = OvString(text);
        break;
      case Kind::Device: {
        std::vector<uint8_t> data(kPublicRoom, 0);
        DWORD size = kPublicRoom;
        if (RegQueryValueExW(key, u"PrinterSettingsPublic", nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS)
          break;
        // Sizes are read only from bytes that were stored, and the public part must hold what it claims,
        // its own two sizes among them.
        if (size < kFieldsOffset) break;
        const uint16_t publicSize = word(data.data(), offsetof(DEVMODEW, dmSize));
        const uint16_t privateSize = word(data.data(), offsetof(DEVMODEW, dmDriverExtra));
        if (publicSize < kFieldsOffset || publicSize > kMaxPublicSize || privateSize > kMaxPrivateSize ||
            size < publicSize)
          break;
        std::vector<uint8_t> extra(privateSize, 0);
        bool havePrivate = false;
        if (privateSize) {
          // Goes in as the buffer size and comes back as the stored length. Private data that is
          // missing, shorter or longer than announced is dropped as a whole, and the public part
          // is then used with an extra size of 0.
          DWORD got = privateSize;
          havePrivate = RegQueryValueExW(key, u"PrinterSettingsPrivate", nullptr, nullptr, extra.data(), &got) ==
                            ERROR_SUCCESS &&
                        got == privateSize;
        }
        next.replaceDevMode(data.data(), publicSize, havePrivate ? extra.data() : nullptr,
                            havePrivate ? privateSize : 0);
        const std::u16string device = deviceName(next.m_devMode);
        // An empty printer name, or one that agrees with the device in the compared characters,
        // takes the device's spelling. A different name is kept. The comparison is limited because
        // dmDeviceName has room for only 32 characters.
        if (next.m_printerName.isEmpty() ||
            win::compareNoCaseN(next.m_printerName.c_str(), device.c_str(), kPrinterNameMatch) == 0)
          next.m_printerName = OvString(device);
        break;
      }
    }
  }
  RegCloseKey(key);
  *this = next;
  return kRtNorm;
}

// Null settings change nothing, the printer name included, and the result then tells whether
// device settings were already held. Otherwise the block must really extend over dmSize +
// dmDriverExtra bytes.
bool PlotCfg::setDevMode(const DEVMODEW* settings, const OvString& printerName) {
  if (!settings) return m_devMode != nullptr;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(settings);
  replaceDevMode(bytes, settings->dmSize, bytes + settings->dmSize, settings->dmDriverExtra);
  m_printerName = printerName;
  return m_devMode != nullptr;
}

// The caller fills in the device name, versions and sizes beforehand, since they decide how much
// is copied.
bool PlotCfg::getDevMode(DEVMODEW* settings) {
  if (!m_devMode || !settings) return false;
  uint8_t* target = reinterpret_cast<uint8_t*>(settings);
  const uint8_t* source = reinterpret_cast<const uint8_t*>(m_devMode);
  if (win::compareNoCaseN(settings->dmDeviceName, m_devMode->dmDeviceName, CCHDEVICENAME) == 0 &&
      settings->dmSpecVersion == m_devMode->dmSpecVersion &&
      settings->dmDriverVersion == m_devMode->dmDriverVersion) {
    if (settings->dmSize == m_devMode->dmSize && settings->dmDriverExtra == m_devMode->dmDriverExtra) {
      // Same device, same driver and same sizes: the private data fits the caller's block and is
      // copied along with the public part.
      std::memcpy(target, source, size_t(m_devMode->dmSize) + m_devMode->dmDriverExtra);
    } else {
      // The caller's block keeps the size it has room for.
      const WORD callerSize = settings->dmSize;
      // This copy overwrites dmSize, so the caller's value is saved before and restored after.
      // With 220 bytes stored and 188 offered, 188 are copied; the extra size becomes 0 because no
      // private data went along.
      std::memcpy(target, source, std::min(callerSize, m_devMode->dmSize));
      settings->dmSize = callerSize;
      settings->dmDriverExtra = 0;
    }
    return true;
  }
  // For another device or driver only the members from dmFields on are taken over. The caller's
  // name, versions and sizes stay, and so does its private data, whose layout belongs to its own
  // driver.
  std::memcpy(target + kFieldsOffset, source + kFieldsOffset, kFieldsBytes);
  return true;
}

// Finds the default printer by the means each Windows family offers, fetches its PRINTER_INFO_2W
// and passes the settings to setDevMode. On failure it returns false with the current settings
// unchanged.
bool PlotCfg::getSystemDefaultPrinterSettings() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return false;
  HANDLE printer = nullptr;
  std::vector<uint8_t> info;
  DWORD needed = 0;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    DWORD returned = 0;
    // The first call has no buffer and serves only to learn the size needed; GetPrinterW below is
    // used in the same two steps.
    EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 2, nullptr, 0, &needed, &returned);
    if (!needed) return false;
    info.assign(needed, 0);
    if (!EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 2, info.data(), needed, &needed, &returned) || !returned)
      return false;
  } else {
    std::u16string name;
    if (version.dwMajorVersion < 5) {
      char16_t device[256] = {};
      GetProfileStringW(u"windows", u"device", u",,,", device, 256);
      const std::u16string entry = device;
      // The entry reads "name,driver,port", so the name ends at the first comma. The default ",,,"
      // gives an empty name, which is rejected below.
      name = entry.substr(0, entry.find(u','));
    } else {
      char16_t buffer[250] = {};
      DWORD size = 250;
      if (!GetDefaultPrinterW(buffer, &size)) return false;
      name = buffer;
    }
    if (name.empty()) return false;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return false;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    bool ok = needed >= sizeof(PRINTER_INFO_2W);
    if (ok) {
      info.assign(needed, 0);
      ok = GetPrinterW(printer, 2, info.data(), needed, &needed);
    }
    ClosePrinter(printer);
    if (!ok) return false;
  }
  // The pointers inside the structure lead into info itself, so the vector has to live until
  // setDevMode has made its copies. Closing the printer handle earlier does not affect them.
  const PRINTER_INFO_2W* p = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
  if (!p->pDevMode) return false;
  setDevMode(p->pDevMode, OvString(p->pPrinterName ? p->pPrinterName : u""));
  return true;
}

bool PlotCfg::putHeader(const char16_t* text) {
  copyText(m_header, kLongText, text);
  return true;
}

bool PlotCfg::putFooter(const char16_t* text) {
  copyText(m_footer, kLongText, text);
  return true;
}

bool PlotCfg::putPlotCfgName(const OvString& name) {
  m_plotCfgName = name;
  return true;
}

// The flag is neither in the registry table nor copied by assignment, so reading the registry
// leaves it alone. False is returned only for a null pointer.
bool PlotCfg::getPlotToFile(int32_t* value) const {
  if (!value) return false;
  *value = m_plotToFile;
  return true;
}

// A directory does not count as a file, and neither does a path whose attributes cannot be
// queried.
bool PlotCfg::fileExists(const char16_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The lines of the two plot-settings files: a number's format, or a text's lead before the text itself.
struct FileLines {
  // The tables below fill these by position, so the order here must match theirs. Each format also
  // has to suit the argument writeSettings passes: %d for integers, %f for doubles.
  const char *title, *version, *units, *origin, *size, *rotate, *hide, *penWidth, *scale, *plotFile, *fillAdjust,
      *optimizeLevel, *colour, *penNumber, *lineType, *penSpeed, *penWeight, *penEnd;
  bool unitsAsText;  // "_I" or "_M" as the registry keeps them, else the code
};

constexpr FileLines kParameterFile = {
    "",           "VERSION = %.1f\n",    "UNITS = %d\n",          "ORIGIN = %.2f,%.2f\n", "SIZE = ",
    "ROTATE = %d\n", "HIDE = ",            "PEN_WIDTH = %f\n",      "SCALE = ",             "PLOT_FILE = ",
    "FILL_ADJUST = ", "OPTIMIZE_LEVEL = %d\n\n", "BEGIN_COLOR = %d\n", "  PEN_NUMBER = %d\n",
    "  HW_LINETYPE = %d\n", "  PEN_SPEED = %d\n", "  PEN_WEIGHT = %f\n", "END_COLOR\n\n", false};

// Each "[Color-n]" heading opens a new pen section, so no closing line is needed and the last text
// is empty.
constexpr FileLines kConfigurationFile = {
    "[Orvalis Custom Plot Configuration File]\n", "\tVersion=%.2f\n", "\tUnits=", "\tOrigin=%.2f,%.2f\n",
    "\tSize=",      "\tRotate=%d\n",     "\tHide=",     "\tPenWidth=%f\n", "\tScale=",     "\tPlotFile=",
    "\tFillAdjust=", "\tOptimizeLevel=%d\n", "[Color-%d]\n", "\tPenNumber=%d\n", "\tLineType=%d\n",
    "\tPenSpeed=%d\n", "\tPenWeight=%.15f\n", "", true};

// The text is appended rather than used as a format, so a percent sign in a file name comes out
// unchanged.
std::string textLine(const char* lead, const char16_t* text) { return lead + narrow(text) + "\n"; }

// Builds the whole content in memory and writes it with one call, so there is a single write
// result to check. Numbers are rounded as the format says: an origin of 3.14159 is exported as
// 3.14, whereas the registry keeps six decimals.
bool writeSettings(FILE* file, const FileLines& f, const PlotCfg& cfg) {
  std::string out = f.title;
  out += win::formatNarrow(f.version, cfg.m_version);
  out += f.unitsAsText ? textLine(f.units, cfg.m_paperUnits == 1 ? u"_M" : u"_I")
                       : win::formatNarrow(f.units, cfg.m_paperUnits);
  out += win::formatNarrow(f.origin, cfg.m_originX, cfg.m_originY);
  out += textLine(f.size, cfg.m_size);
  out += win::formatNarrow(f.rotate, cfg.m_rotate);
  out += textLine(f.hide, cfg.m_hide);
  out += win::formatNarrow(f.penWidth, cfg.m_penWidth);
  out += textLine(f.scale, cfg.scaleText().c_str());
  out += textLine(f.plotFile, cfg.m_plotFile);
  out += textLine(f.fillAdjust, cfg.m_fillAdjust);
  out += win::formatNarrow(f.optimizeLevel, cfg.m_optimizeLevel);
  const OdArray<PenSettings>& pens = cfg.m_pens;
  for (unsigned i = 1; i < pens.size(); ++i) {
    const PenSettings& pen = pens[i];
    out += win::formatNarrow(f.colour, pen.colour);
    out += win::formatNarrow(f.penNumber, pen.penNumber);
    out += win::formatNarrow(f.lineType, pen.lineType);
    out += win::formatNarrow(f.penSpeed, pen.penSpeed);
    out += win::formatNarrow(f.penWeight, pen.weight);
    out += f.penEnd;
  }
  return std::fputs(out.c_str(), file) >= 0;
}

}  // namespace

int32_t PlotCfg::exportPCP(const char16_t* path) {
  if (!path) return kRtError;
  if (fileExists(path)) {
    IOrvaIOManager* io = getIOManagerInterface(nullptr);
    if (!io) return kRtError;
    const std::u16string prompt = win::format(__ResourceString(37482, u"ORVA_RC2"), path);
    std::u16string answer;
    const int32_t status = io->getString(false, prompt.c_str(), answer);
    if (status != kRtNorm) return status;
    // The question is whether to keep the file: only "NO" lets the export overwrite it.
    if (win::compareNoCase(answer, u"NO") != 0) return kRtCancel;
  }
  FILE* file = win::openTextFile(path, u"w");
  if (!file) {
    errorLine(win::format(__ResourceString(36847, u"ORVA_RC2"), path));
    return kRtError;
  }
  const bool written = writeSettings(file, kParameterFile, *this);
  // Closing is a statement of its own so that it also happens after a failed write. Its result
  // matters because buffered data may reach the disk only now.
  const bool closed = std::fclose(file) == 0;
  return written && closed ? kRtNorm : kRtError;
}

// Unlike exportPCP this asks nothing: mode "w" replaces an existing file at once.
int32_t PlotCfg::exportOCP(const char16_t* path) {
  if (!path) return kRtError;
  FILE* file = win::openTextFile(path, u"w");
  if (!file) {
    errorLine(win::format(u"Error opening: %s for reading.\n", path));
    return kRtError;
  }
  const bool written = writeSettings(file, kConfigurationFile, *this);
  const bool closed = std::fclose(file) == 0;
  return written && closed ? kRtNorm : kRtError;
}

// Reading either file is not offered: the record stays as it is.
int32_t PlotCfg::importPCP(const char16_t*) { return kRtNorm; }
int32_t PlotCfg::importOCP(const char16_t* path) { return importPCP(path); }
