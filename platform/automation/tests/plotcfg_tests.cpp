// The plot settings record: defaults, the registry key (texts, scales, pens, device settings), copies, the
// plot-parameter and custom configuration files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "OrvaProfilesManager.h"
#include "PlotCfg.h"
#include "host_app_fixture.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Reads in binary mode so the CR LF pairs of the exported files reach the comparisons untouched. A
// file that cannot be opened gives an empty string rather than an error, so a missing golden file
// shows up as a mismatch against the written text.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path golden(const char* name) {
  return std::filesystem::path(ORVA_SOURCE_DIR) / "platform/automation/tests/data/plot" / name;
}

// ORVA_WRITE_GOLDEN=1 writes the expected file anew (review the change before committing it).
std::string expected(const char* name, const std::string& written) {
  // The golden file is written before it is read back, so a run with the variable set compares the
  // output with itself. The temporary stream is destroyed at the end of this statement, which
  // flushes and closes the file before readBytes opens it. Setting the variable to an empty value
  // counts as set.
  if (std::getenv("ORVA_WRITE_GOLDEN")) std::ofstream(golden(name), std::ios::binary) << written;
  return readBytes(golden(name));
}

// Gets the buffer address through a const array, so that looking at it is not taken for a change.
// The copy test compares these addresses to see whether two records still share one pen table, and
// a non-const access could itself split the table.
const PenSettings* penBuffer(const PlotCfg& cfg) {
  return static_cast<const OdArray<PenSettings>&>(cfg.m_pens).getPtr();
}

// Builds a default printer with one paper, A4 as 2100 by 2970 tenths of a millimetre. The private
// bytes are filled with 0x5A so that a test can recognise them after they have passed through a
// record or the registry, where zeros would prove nothing.
winspool::Printer printer(const std::u16string& name, size_t privateBytes) {
  winspool::Printer p;
  p.name = name;
  p.driver = u"Orva PDF";
  p.port = u"FILE:";
  p.papers.push_back({9, u"A4", 2100, 2970});
  p.privateBytes.assign(privateBytes, 0x5A);
  p.isDefault = true;
  return p;
}

class PlotCfgTest : public HostAppTest {
protected:
  PlotCfgTest() : HostAppTest("orva-plotcfg-", false, true) {}
  void SetUp() override {
    HostAppTest::SetUp();
    // The printer list outlives a single test, so it is emptied here and again in TearDown. A test
    // that wants device settings in a new record must install its printer before it constructs the
    // PlotCfg.
    winspool::setPrinters({});
    keyPath = PlotCfg::registryKeyPath().c_str();
    // The helpers below open this path under HKEY_CURRENT_USER; an empty one would aim them at the
    // root instead of the record's own key.
    ASSERT_FALSE(keyPath.empty());
  }
  void TearDown() override {
    winspool::setPrinters({});
    HostAppTest::TearDown();
  }
  // Opens the key or creates it when it is not there yet, so the helpers work before any record
  // was written. The caller closes the handle.
  HKEY openKey() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
  }
  void setText(const char16_t* name, const std::u16string& text) {
    HKEY key = openKey();
    // The size of a registry text is in bytes and counts the terminator: "1=4" has three
    // characters and is stored as (3 + 1) * 2 = 8 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * 2));
    RegCloseKey(key);
  }
  void setBinary(const char16_t* name, const std::vector<uint8_t>& bytes) {
    HKEY key = openKey();
    RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
    RegCloseKey(key);
  }
  std::vector<uint8_t> binary(const char16_t* name) {
    HKEY key = openKey();
    std::vector<uint8_t> data(20000);
    DWORD size = DWORD(data.size());
    // A value that is missing, or longer than the 20000 bytes offered, comes back as an empty
    // vector. Callers therefore cannot tell an absent value from an empty one, and the device
    // settings test accepts either when no private bytes were kept.
    if (RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS) size = 0;
    RegCloseKey(key);
    data.resize(size);
    return data;
  }
  // A stored public part: `bytes` long, claiming dmSize and dmDriverExtra, naming the device.
  static std::vector<uint8_t> publicPart(size_t bytes, uint16_t size, uint16_t extra, const std::u16string& device) {
    // The real length and the sizes claimed inside are independent, which lets a test store a
    // value that contradicts itself, such as 72 bytes claiming a dmSize of 439.
    std::vector<uint8_t> data(bytes, 0);
    DEVMODEW d = {};
    // dmDeviceName holds 32 characters. A shorter name stays terminated because the structure was
    // zeroed, while one of 32 or more fills the array and leaves no terminator, so readers must
    // stop at 32.
    std::memcpy(d.dmDeviceName, device.data(), std::min<size_t>(device.size(), 32) * 2);
    d.dmSpecVersion = DM_SPECVERSION;
    d.dmSize = size;
    d.dmDriverExtra = extra;
    d.dmFields = DM_ORIENTATION;
    d.dmOrientation = DMORIENT_LANDSCAPE;
    // Copies no more than both sides hold: a 72-byte part gets just the start of the structure,
    // and a 300-byte part gets the whole 220 bytes followed by the zeros it was made with.
    std::memcpy(data.data(), &d, std::min(bytes, sizeof(d)));
    return data;
  }

  std::u16string keyPath;
};

}  // namespace

TEST_F(PlotCfgTest, NewRecordHoldsTheDefaultsAndTheDefaultPrinter) {
  // Constructed while the printer list is empty, which is why it ends up without device settings;
  // the second record, made after a printer is installed, picks that printer up.
  PlotCfg bare;
  EXPECT_EQ(bare.m_version, 1.0);
  EXPECT_EQ(bare.m_optimizeLevel, 4);
  EXPECT_EQ(bare.m_penWidth, 0.1);
  EXPECT_EQ(bare.units(), 0);
  EXPECT_EQ(std::u16string(bare.m_hide), u"_N");
  EXPECT_EQ(std::u16string(bare.m_plotFile), u"_NONE");
  EXPECT_EQ(std::u16string(bare.m_fillAdjust), u"_N");
  EXPECT_EQ(std::u16string(bare.m_size), u"MAX");
  EXPECT_EQ(bare.m_standardScale, 0);
  EXPECT_EQ(bare.m_useStandardScale, 1);
  EXPECT_EQ(bare.m_customNumerator, 1.0);
  EXPECT_EQ(bare.m_customDenominator, 1.0);
  // Starts at -1 so that the 0 found afterwards must have been written by the call. A null target
  // makes getPlotToFile return false.
  int32_t toFile = -1;
  EXPECT_FALSE(bare.getPlotToFile(nullptr));
  ASSERT_TRUE(bare.getPlotToFile(&toFile));
  EXPECT_EQ(toFile, 0);
  EXPECT_FALSE(bare.m_useLineweights || bare.m_scaleLineweights);
  ASSERT_EQ(bare.pens().size(), 256u);
  const PenSettings& p0 = bare.pens()[0];
  EXPECT_EQ(p0.colour + p0.penNumber + p0.lineType + p0.penSpeed, 0);
  const PenSettings& p7 = bare.pens()[7];
  EXPECT_EQ(p7.colour, 7);
  EXPECT_EQ(p7.penNumber, 7);
  EXPECT_EQ(p7.lineType, 0);
  EXPECT_EQ(p7.penSpeed, 36);
  EXPECT_EQ(p7.weight, 0.01);
  EXPECT_EQ(bare.devMode(), nullptr);  // no printer here

  winspool::setPrinters({printer(u"Office PDF", 24)});
  PlotCfg cfg;
  ASSERT_NE(cfg.devMode(), nullptr);
  EXPECT_EQ(std::u16string(cfg.m_printerName.c_str()), u"Office PDF");
  EXPECT_EQ(cfg.devMode()->dmDriverExtra, 24);
  // Private driver bytes follow the public part directly, so they begin dmSize bytes into the
  // block. With 24 of them the last is at dmSize + 23, and finding 0x5A there shows the run was
  // copied to its end.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(cfg.devMode())[cfg.devMode()->dmSize + 23], 0x5A);
}

TEST_F(PlotCfgTest, NoKeyIsWrittenFirstAndReadBackUnchanged) {
  winspool::setPrinters({printer(u"Office PDF", 16)});
  PlotCfg cfg;
  // These fields leave their defaults before the first read. If the read replaced the record with
  // defaults instead of writing it out first, the checks below would lose the rotation, the header
  // and the style sheet.
  cfg.m_rotate = 2;
  cfg.putHeader(u"Head");
  cfg.m_styleSheet = u"mono.ctb";
  EXPECT_FALSE(cfg.hasRegEntries());
  ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
  EXPECT_TRUE(cfg.hasRegEntries());
  EXPECT_EQ(cfg.m_rotate, 2);
  EXPECT_EQ(std::u16string(cfg.getHeader()), u"Head");
  EXPECT_EQ(std::u16string(cfg.m_styleSheet.c_str()), u"mono.ctb");
  EXPECT_EQ(std::u16string(cfg.m_plotFile), u"_NONE");
  EXPECT_EQ(cfg.m_standardScale, 0);
  EXPECT_EQ(cfg.m_useStandardScale, 1);
  EXPECT_EQ(cfg.pens()[7].colour, 7);
  EXPECT_EQ(cfg.pens()[7].penSpeed, 36);
  EXPECT_EQ(cfg.pens()[7].weight, 0.01);
  EXPECT_EQ(cfg.pens()[7].lineType, 31);  // the pen reader gives every pen it reads linetype 31
  ASSERT_NE(cfg.devMode(), nullptr);
  EXPECT_EQ(cfg.devMode()->dmDriverExtra, 16);
  // The two halves of the device settings are stored as separate values: 16 private bytes here,
  // and a public value exactly dmSize long with no private bytes behind it.
  EXPECT_EQ(binary(u"PrinterSettingsPrivate"), std::vector<uint8_t>(16, 0x5A));
  EXPECT_EQ(binary(u"PrinterSettingsPublic").size(), cfg.devMode()->dmSize);
}

TEST_F(PlotCfgTest, RegistryKeyOfANewRecordIsByteExact) {
  PlotCfg cfg;
  ASSERT_EQ(cfg.writePlotConfigToReg(), 5100);
  const std::filesystem::path file = m_dir / "plot.reg";
  ASSERT_EQ(win::regExportFile(win::utf8ToUtf16(file.string()), u"HKEY_CURRENT_USER\\" + keyPath), ERROR_SUCCESS);
  const std::string exported = readBytes(file);
  std::u16string text;
  win::regExportText(u"HKEY_CURRENT_USER\\" + keyPath, text);
  // This check looks at the text directly, so it still has force when the golden file is being
  // rewritten. The fields stand in the order colour, number, linetype, speed, weight, matching the
  // defaults 7, 7, 0, 36 and 0.01 of pen 7.
  EXPECT_NE(text.find(u"\"Color-7\"=\"7 7 0 36 0.010000000000000\""), std::u16string::npos);
  EXPECT_EQ(exported, expected("new-record.reg", exported));
}

TEST_F(PlotCfgTest, ScaleTextsReadAsStandardOrCustomScales) {
  // A ratio that is a known standard scale sets its index: 1=100 gives 26. Other ratios, such as
  // 2=1 or 1=3, become custom ones, clearing the use flag and leaving the index at 5. "_f" selects
  // index 0 and leaves the ratio. A text without an equals sign changes nothing, whereas "x=" has
  // the sign but no numbers and stores 0 and 0.
  struct Case {
    const char16_t* text;
    int32_t scale, use;
    double numerator, denominator;
  } cases[] = {
      {u"1=100", 26, 1, 1, 100},  {u"1=16", 21, 1, 1, 16},    {u"1=4", 18, 1, 1, 4},
      {u"1=1536", 1, 1, 1, 1536}, {u"1=0.001", 32, 1, 1, 0.001}, {u"2=1", 5, 0, 2, 1},
      {u"1=3", 5, 0, 1, 3},       {u"_f", 0, 1, 3, 7},         {u"7", 5, 1, 3, 7},
      {u"junk", 5, 1, 3, 7},      {u"x=", 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PlotCfg cfg;
    // Index 5 and ratio 3:7 match none of the texts in the table, so a field still holding them
    // afterwards was left alone by the reader.
    cfg.m_standardScale = 5;
    cfg.m_customNumerator = 3;
    cfg.m_customDenominator = 7;
    // The whole record goes out first, so every other name exists and holds the record's own
    // value; then the one text under test is replaced. The later tests that tamper with the key
    // follow the same order.
    cfg.writePlotConfigToReg();
    setText(u"Scale", c.text);
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    const std::string what = win::utf16ToUtf8(c.text);
    EXPECT_EQ(cfg.m_standardScale, c.scale) << what;
    EXPECT_EQ(cfg.m_useStandardScale, c.use) << what;
    EXPECT_EQ(cfg.m_customNumerator, c.numerator) << what;
    EXPECT_EQ(cfg.m_customDenominator, c.denominator) << what;
  }
}

TEST_F(PlotCfgTest, ScaleIsStoredAsFitOrAsTheRatio) {
  PlotCfg cfg;
  // Index 0 stands for fit and outranks the rest: the text is "_F" although the use flag is off
  // and a ratio of 2:3 is set.
  cfg.m_standardScale = 0;
  cfg.m_useStandardScale = 0;
  cfg.m_customNumerator = 2;
  cfg.m_customDenominator = 3;
  EXPECT_EQ(std::u16string(cfg.scaleText().c_str()), u"_F");
  cfg.m_standardScale = 26;
  cfg.m_useStandardScale = 1;
  cfg.m_customNumerator = 1;
  cfg.m_customDenominator = 100;
  ASSERT_EQ(cfg.writePlotConfigToReg(), 5100);
  PlotCfg back;
  ASSERT_EQ(back.readPlotConfigFromReg(), 5100);
  EXPECT_EQ(back.m_standardScale, 26);
  EXPECT_EQ(back.m_useStandardScale, 1);
  std::u16string text;
  win::regExportText(u"HKEY_CURRENT_USER\\" + keyPath, text);
  // The Scale value carries the ratio with six decimals, not the index. The 26 read back above was
  // therefore found again from 1 and 100, and a standard scale survives storage just as long as
  // its ratio can be matched.
  EXPECT_NE(text.find(u"\"Scale\"=\"1.000000=100.000000\""), std::u16string::npos);
  EXPECT_EQ(PlotCfg::standardScaleDenominator(26), 100);
  // An index with no ratio behind it gives 0, so a caller that divides by the result has to check
  // for that first.
  EXPECT_EQ(PlotCfg::standardScaleDenominator(33), 0);
}

TEST_F(PlotCfgTest, UnitsOriginAndFlagsReadByTheirRules) {
  // "_i" reads as 0, while both "_M" and "mm" read as 1. An origin needs its comma: "7" leaves 1,2
  // in place, but "a,b" is split and each half reads as 0. CenterOnPage is set by "1", and "2"
  // counts as off rather than as any non-zero number.
  struct Case {
    const char16_t *name, *text;
    int32_t units;
    double x, y;
    uint8_t center;
  } cases[] = {
      {u"Units", u"_i", 0, 1, 2, 0},        {u"Units", u"_M", 1, 1, 2, 0},   {u"Units", u"mm", 1, 1, 2, 0},
      {u"Origin", u"10.5,20", 0, 10.5, 20, 0}, {u"Origin", u"7", 0, 1, 2, 0}, {u"Origin", u"a,b", 0, 0, 0, 0},
      {u"CenterOnPage", u"1", 0, 1, 2, 1},  {u"CenterOnPage", u"2", 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    PlotCfg cfg;
    cfg.m_originX = 1;
    cfg.m_originY = 2;
    cfg.writePlotConfigToReg();
    setText(c.name, c.text);
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    const std::string what = win::utf16ToUtf8(std::u16string(c.name) + u"=" + c.text);
    EXPECT_EQ(cfg.units(), c.units) << what;
    EXPECT_EQ(cfg.m_originX, c.x) << what;
    EXPECT_EQ(cfg.m_originY, c.y) << what;
    EXPECT_EQ(cfg.m_centerOnPage, c.center) << what;
  }
}

TEST_F(PlotCfgTest, MissingNamesEmptyOrKeepTheirFields) {
  PlotCfg cfg;
  cfg.writePlotConfigToReg();
  HKEY key = openKey();
  RegDeleteValueW(key, u"StyleSheet");
  RegDeleteValueW(key, u"PlotCfg");
  RegDeleteValueW(key, u"PrinterName");
  RegDeleteValueW(key, u"Rotate");
  RegCloseKey(key);
  // Set after the write, so the key never held these texts. After the read a field is either
  // emptied because its name is missing (style sheet, configuration name) or still holds what was
  // put here (printer name, rotation).
  cfg.m_styleSheet = u"a.ctb";
  cfg.putPlotCfgName(u"cfg");
  cfg.m_printerName = u"Kept";
  cfg.m_rotate = 3;
  ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
  EXPECT_TRUE(cfg.m_styleSheet.isEmpty());
  EXPECT_TRUE(cfg.getPlotCfgName().isEmpty());
  EXPECT_EQ(std::u16string(cfg.m_printerName.c_str()), u"Kept");
  EXPECT_EQ(cfg.m_rotate, 3);
}

// Texts longer than their fields are cut to the field; a value too long for the reader is left alone.
TEST_F(PlotCfgTest, LongTextsAreCutAtTheirFields) {
  // The kept length is the field's size less its terminator: 19 for the short texts, 99 for view,
  // header and footer. A plot file of 255 characters fits whole. Each length is tried at or beyond
  // the limit, and the accessor returns the array so that one loop can serve every field.
  struct Case {
    const char16_t* name;
    size_t length, kept;
    char16_t* (*field)(PlotCfg&);
  } cases[] = {
      {u"Size", 19, 19, [](PlotCfg& c) { return c.m_size; }},
      {u"Size", 40, 19, [](PlotCfg& c) { return c.m_size; }},
      {u"Hide", 255, 19, [](PlotCfg& c) { return c.m_hide; }},
      {u"FillAdjust", 20, 19, [](PlotCfg& c) { return c.m_fillAdjust; }},
      {u"PlotFile", 255, 255, [](PlotCfg& c) { return c.m_plotFile; }},
      {u"View", 100, 99, [](PlotCfg& c) { return c.m_view; }},
      {u"Header", 255, 99, [](PlotCfg& c) { return c.m_header; }},
      {u"Footer", 99, 99, [](PlotCfg& c) { return c.m_footer; }},
  };
  for (const Case& c : cases) {
    PlotCfg cfg;
    cfg.writePlotConfigToReg();
    setText(c.name, std::u16string(c.length, u'x'));
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    EXPECT_EQ(std::u16string(c.field(cfg)), std::u16string(c.kept, u'x'))
        << win::utf16ToUtf8(c.name) << " " << c.length;
  }
  // A value the reader's 256 characters cannot hold with its terminator is not read at all.
  PlotCfg cfg;
  cfg.writePlotConfigToReg();
  // With its terminator a 256-character text needs 257 places, one more than the reader has, so
  // 255 is the longest that is read. The field then keeps the "_NONE" it had rather than a cut
  // text.
  for (size_t length : {256, 4000}) {
    setText(u"PlotFile", std::u16string(length, u'y'));
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    EXPECT_EQ(std::u16string(cfg.m_plotFile), u"_NONE") << length;
  }

  // The setters cut in the same way as the reader: 150 characters become 99, and 99 stay as they
  // are. A null header empties the field.
  cfg.putHeader(std::u16string(150, u'h').c_str());
  cfg.putFooter(std::u16string(99, u'f').c_str());
  EXPECT_EQ(std::u16string(cfg.getHeader()), std::u16string(99, u'h'));
  EXPECT_EQ(std::u16string(cfg.getFooter()), std::u16string(99, u'f'));
  cfg.putHeader(nullptr);
  EXPECT_EQ(std::u16string(cfg.getHeader()), u"");
}

TEST_F(PlotCfgTest, StoredDeviceSettingsAreTakenOnlyWhenWhole) {
  const std::u16string device = u"Plotter";
  // A public part is taken when the value holds the dmSize it claims and that size lies within the
  // accepted range: 72, where dmFields begins, passes and 70 does not, 300 passes and 440 does
  // not. The private part must match dmDriverExtra exactly; 5 or 9 bytes for a claimed 8 are
  // dropped, and the public part is kept with dmDriverExtra 0. Claiming 16000 private bytes
  // refuses the whole.
  struct Case {
    const char* what;
    std::vector<uint8_t> pub;
    std::vector<uint8_t> priv;
    bool taken;
    uint16_t size, extra;
  } cases[] = {
      {"standard", publicPart(220, 220, 8, device), std::vector<uint8_t>(8, 7), true, 220, 8},
      {"no private part", publicPart(220, 220, 0, device), {}, true, 220, 0},
      {"short private part", publicPart(220, 220, 8, device), std::vector<uint8_t>(5, 7), true, 220, 0},
      {"long private part", publicPart(220, 220, 8, device), std::vector<uint8_t>(9, 7), true, 220, 0},
      {"short public part", publicPart(156, 156, 4, device), std::vector<uint8_t>(4, 7), true, 156, 4},
      {"longer public part", publicPart(300, 300, 0, device), {}, true, 300, 0},
      {"dmSize 440", publicPart(440, 440, 0, device), {}, false, 0, 0},
      {"dmSize 0", publicPart(220, 0, 0, device), {}, false, 0, 0},
      {"dmSize short of its own sizes", publicPart(220, 70, 0, device), {}, false, 0, 0},
      {"dmSize 72", publicPart(72, 72, 0, device), {}, true, 72, 0},
      {"private 16000", publicPart(220, 220, 16000, device), {}, false, 0, 0},
      {"value shorter than dmSize", publicPart(100, 220, 0, device), {}, false, 0, 0},
      {"value shorter than 72 bytes", publicPart(70, 60, 0, device), {}, false, 0, 0},
      {"hostile sizes", publicPart(72, 439, 15999, device), {}, false, 0, 0},
      {"empty value", {}, {}, false, 0, 0},
  };
  for (const Case& c : cases) {
    PlotCfg cfg;
    cfg.writePlotConfigToReg();
    setBinary(u"PrinterSettingsPublic", c.pub);
    if (!c.priv.empty()) setBinary(u"PrinterSettingsPrivate", c.priv);
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    // A refused value leaves no device settings at all, not a partial block, so the checks that
    // read through the pointer are skipped.
    if (!c.taken) {
      EXPECT_EQ(cfg.devMode(), nullptr) << c.what;
      continue;
    }
    ASSERT_NE(cfg.devMode(), nullptr) << c.what;
    const DEVMODEW* d = cfg.devMode();
    EXPECT_EQ(d->dmSize, c.size) << c.what;
    EXPECT_EQ(d->dmDriverExtra, c.extra) << c.what;
    EXPECT_EQ(std::u16string(cfg.m_printerName.c_str()), device) << c.what;
    // The public part as stored, its dmDriverExtra saying what private bytes were kept.
    std::vector<uint8_t> pub(c.pub.begin(), c.pub.begin() + c.size);
    // The expected bytes are the stored ones with this single member adjusted: in the "short
    // private part" case the value claims 8 but the record kept none, so 0 must stand here before
    // the comparison.
    reinterpret_cast<DEVMODEW*>(pub.data())->dmDriverExtra = c.extra;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(d);
    EXPECT_EQ(std::memcmp(bytes, pub.data(), c.size), 0) << c.what;
    if (c.extra) {
      EXPECT_EQ(bytes[c.size + c.extra - 1], 7) << c.what;
    }
    // Written back as stored: the public part's own size and the private bytes that were kept.
    cfg.writePlotConfigToReg();
    EXPECT_EQ(binary(u"PrinterSettingsPublic"), pub) << c.what;
    EXPECT_EQ(binary(u"PrinterSettingsPrivate").size(), c.extra) << c.what;
  }
  // A short public part is read as a whole DEVMODEW whose missing members are zero.
  PlotCfg cfg;
  cfg.writePlotConfigToReg();
  std::vector<uint8_t> shortPart = publicPart(80, 80, 0, device);
  // dmPaperSize occupies bytes 78 and 79, so an 80-byte part ends right behind it. The paper size
  // must arrive, while dmCopies at byte 86 and everything later must read as zero and not as
  // leftover memory.
  shortPart[78] = 9;  // dmPaperSize
  setBinary(u"PrinterSettingsPublic", shortPart);
  ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
  ASSERT_NE(cfg.devMode(), nullptr);
  EXPECT_EQ(cfg.devMode()->dmPaperSize, 9);
  EXPECT_EQ(cfg.devMode()->dmCopies, 0);
  EXPECT_EQ(cfg.devMode()->dmPanningHeight, 0u);
  DEVMODEW out = {};
  EXPECT_TRUE(cfg.getDevMode(&out));
  EXPECT_EQ(out.dmPaperSize, 9);
}

TEST_F(PlotCfgTest, PrinterNameFollowsTheStoredDeviceOnThirtyCharacters) {
  const std::u16string long30 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
  // The names are compared without regard to case over their first 30 characters, and on a match
  // the device's spelling replaces the record's. "Office Printer 2" goes on after the 14
  // characters of "OFFICE PRINTER", so it differs and stays. Two long names that agree for 30
  // characters count as one printer, and the result ends in "-s" because the device name stops at
  // 32. An empty name takes the device's.
  struct Case {
    std::u16string name, device, result;
  } cases[] = {
      {u"Office Printer", u"OFFICE PRINTER", u"OFFICE PRINTER"},
      {u"", u"Plotter", u"Plotter"},
      {u"Office Printer 2", u"OFFICE PRINTER", u"Office Printer 2"},
      {long30 + u"-first", long30 + u"-second", long30 + u"-s"},  // the device name holds 32 characters
      {u"Xffice Printer", u"OFFICE PRINTER", u"Xffice Printer"},
  };
  for (const Case& c : cases) {
    PlotCfg cfg;
    cfg.m_printerName = OvString(c.name);
    cfg.writePlotConfigToReg();
    setBinary(u"PrinterSettingsPublic", publicPart(220, 220, 0, c.device));
    ASSERT_EQ(cfg.readPlotConfigFromReg(), 5100);
    EXPECT_EQ(std::u16string(cfg.m_printerName.c_str()), c.result) << win::utf16ToUtf8(c.name);
  }
}

TEST_F(PlotCfgTest, DeviceSettingsGoOutByDeviceAndDriver) {
  PlotCfg cfg;
  DEVMODEW out = {};
  EXPECT_FALSE(cfg.getDevMode(&out));

  // Ours: 220 public bytes and 4 private ones.
  std::vector<uint8_t> mine = publicPart(224, 220, 4, u"Plotter");
  std::memset(mine.data() + 220, 0xAB, 4);
  reinterpret_cast<DEVMODEW*>(mine.data())->dmCopies = 3;
  ASSERT_TRUE(cfg.setDevMode(reinterpret_cast<const DEVMODEW*>(mine.data()), u"Plotter"));
  EXPECT_EQ(std::u16string(cfg.m_printerName.c_str()), u"Plotter");

  // The same device and sizes: everything, the private bytes too.
  std::vector<uint8_t> same = publicPart(224, 220, 4, u"PLOTTER");
  ASSERT_TRUE(cfg.getDevMode(reinterpret_cast<DEVMODEW*>(same.data())));
  EXPECT_EQ(std::memcmp(same.data(), mine.data(), 224), 0);

  // The same device with room for less: the public part it has room for, no private bytes.
  std::vector<uint8_t> smaller = publicPart(156, 156, 0, u"Plotter");
  ASSERT_TRUE(cfg.getDevMode(reinterpret_cast<DEVMODEW*>(smaller.data())));
  const DEVMODEW* s = reinterpret_cast<const DEVMODEW*>(smaller.data());
  EXPECT_EQ(s->dmSize, 156);
  EXPECT_EQ(s->dmDriverExtra, 0);
  EXPECT_EQ(s->dmCopies, 3);

  // Another device: the device members only; its own name, versions and sizes stay.
  DEVMODEW other = *reinterpret_cast<const DEVMODEW*>(publicPart(220, 220, 12, u"Other").data());
  other.dmDriverVersion = 7;
  ASSERT_TRUE(cfg.getDevMode(&other));
  EXPECT_EQ(std::u16string(other.dmDeviceName), u"Other");
  EXPECT_EQ(other.dmDriverExtra, 12);
  EXPECT_EQ(other.dmDriverVersion, 7);
  EXPECT_EQ(other.dmCopies, 3);
  EXPECT_EQ(other.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(PlotCfgTest, CopiesShareNothingButThePenTableUntilChanged) {
  winspool::setPrinters({printer(u"Office PDF", 8)});
  PlotCfg a;
  a.m_plotToFile = 1;
  a.m_useLineweights = 1;
  a.m_scaleLineweights = 1;
  a.putHeader(u"A");
  a.m_rotate = 1;
  PlotCfg b(a);
  EXPECT_EQ(b.m_rotate, 1);
  EXPECT_EQ(std::u16string(b.getHeader()), u"A");
  EXPECT_EQ(b.m_plotToFile + b.m_useLineweights + b.m_scaleLineweights, 0);  // its own flags
  ASSERT_NE(b.devMode(), nullptr);
  EXPECT_NE(b.devMode(), a.devMode());
  EXPECT_EQ(std::memcmp(a.devMode(), b.devMode(), a.devMode()->dmSize + a.devMode()->dmDriverExtra), 0);
  EXPECT_EQ(penBuffer(a), penBuffer(b));
  // Asking a non-const record for its pens gives it a table of its own before the change lands, so
  // the other record's pen 3 keeps its weight of 0.01.
  b.pens()[3].weight = 0.5;
  EXPECT_NE(penBuffer(a), penBuffer(b));
  EXPECT_EQ(a.pens()[3].weight, 0.01);

  PlotCfg c;
  c.m_useLineweights = 1;
  // The target already has device settings from the printer; a source made without one must clear
  // them on assignment, not leave the old block behind.
  winspool::setPrinters({});
  PlotCfg none;
  c = none;
  EXPECT_EQ(c.devMode(), nullptr);
  EXPECT_EQ(c.m_useLineweights, 1);  // assignment leaves the target's flags
  c = c;
  EXPECT_EQ(c.m_useLineweights, 1);
}

TEST_F(PlotCfgTest, SharedRecordGoesWithItsLastHolder) {
  static int destroyed = 0;
  // Counts destructor runs through the base class pointer. The counter has to be static because a
  // local class cannot use the function's ordinary variables.
  struct Counted : PlotCfg {
    ~Counted() override { ++destroyed; }
  };
  {
    SmartPointer<PlotCfg> first(new Counted);
    SmartPointer<PlotCfg> second = first;
    EXPECT_EQ(first.useCount(), 2);
    first.reset();
    EXPECT_EQ(second.useCount(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST_F(PlotCfgTest, PlotParameterAndConfigurationFilesOfANewRecord) {
  PlotCfg cfg;
  const std::u16string pcp = win::utf8ToUtf16((m_dir / "new.pcp").string());
  const std::u16string ocp = win::utf8ToUtf16((m_dir / "new.ocp").string());
  ASSERT_EQ(cfg.exportPCP(pcp.c_str()), 5100);
  ASSERT_EQ(cfg.exportOCP(ocp.c_str()), 5100);
  const std::string pcpBytes = readBytes(m_dir / "new.pcp");
  // Searching backwards from position 0 can match at the start alone, which makes this a test for
  // the file's beginning.
  EXPECT_EQ(pcpBytes.rfind("VERSION = 1.0\r\nUNITS = 0\r\nORIGIN = 0.00,0.00\r\nSIZE = MAX\r\n", 0), 0u);
  EXPECT_EQ(pcpBytes, expected("new.pcp", pcpBytes));
  const std::string ocpBytes = readBytes(m_dir / "new.ocp");
  EXPECT_EQ(ocpBytes, expected("new.ocp", ocpBytes));
  EXPECT_EQ(cfg.exportPCP(nullptr), -5001);
  EXPECT_EQ(cfg.exportOCP(nullptr), -5001);

  // Texts outside ASCII go out in the ANSI code page, with best fit where it has no such letter.
  cfg.copyText(cfg.m_size, PlotCfg::kShortText, u"Gr\u00f6\u00dfe");
  cfg.copyText(cfg.m_plotFile, PlotCfg::kPlotFileText, u"\u0141\u00f3d\u017a");
  ASSERT_EQ(cfg.exportOCP(ocp.c_str()), 5100);
  const std::string text = readBytes(m_dir / "new.ocp");
  // The literal is split because a hex escape takes every hex digit that follows it: joined up,
  // the "e" would become part of \xdf. The same holds for the "d" after \xf3 below, where the two
  // letters missing from the code page arrive as plain L and z.
  EXPECT_NE(text.find("\tSize=Gr\xf6\xdf" "e\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tPlotFile=L\xf3" "dz\r\n"), std::string::npos);
}

TEST_F(PlotCfgTest, PlotParameterFileAsksBeforeReplacingOne) {
  PlotCfg cfg;
  const std::filesystem::path file = m_dir / "old.pcp";
  const std::u16string path = win::utf8ToUtf16(file.string());
  std::ofstream(file) << "old";
  // The answer is queued before the export, which asks while it runs. The question is whether to
  // keep the old file, so "Yes" returns -5002 and leaves it, and "no" replaces it.
  ovhost::scriptAppend(u"Yes\n", u"test");
  EXPECT_EQ(cfg.exportPCP(path.c_str()), -5002);
  EXPECT_EQ(readBytes(file), "old");
  ovhost::scriptAppend(u"no\n", u"test");
  EXPECT_EQ(cfg.exportPCP(path.c_str()), 5100);
  EXPECT_EQ(readBytes(file), readBytes(golden("new.pcp")));
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("exists. Keep it?"), std::string::npos);
  // An empty script cancels the question: its status comes back and the file stays.
  std::ofstream(file) << "old";
  EXPECT_EQ(cfg.exportPCP(path.c_str()), -5002);
  EXPECT_EQ(readBytes(file), "old");

  const std::u16string missing = win::utf8ToUtf16((m_dir / "no-such-folder" / "x.pcp").string());
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg.exportPCP(missing.c_str()), -5001);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("Cannot open the file " + win::utf16ToUtf8(missing)), std::string::npos) << error;
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg.exportOCP(missing.c_str()), -5001);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening: " + win::utf16ToUtf8(missing) + " for reading.\n");
}

TEST_F(PlotCfgTest, ImportReadsNothing) {
  PlotCfg cfg;
  cfg.m_rotate = 3;
  const std::u16string pcp = win::utf8ToUtf16((m_dir / "in.pcp").string());
  PlotCfg other;
  other.exportPCP(pcp.c_str());
  EXPECT_EQ(cfg.importPCP(pcp.c_str()), 5100);
  EXPECT_EQ(cfg.importOCP(u"nowhere.ocp"), 5100);
  EXPECT_EQ(cfg.m_rotate, 3);
}
