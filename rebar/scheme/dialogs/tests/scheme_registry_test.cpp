// The scheme dialogs' settings in the registry: what each confirmation stores, byte for byte as regedit
// exports it, what a reading takes back by design standard, and the values a reader leaves alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SchemeRegistry.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const char* const kKey = "HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoBarSummary";

class SchemeRegistry : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/scheme-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    win::registrySetPath((dir / "registry.db").string());
  }
  void TearDown() override {
    win::registrySetPath("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The key as regedit exports it, in UTF-8.
  std::string exported(const std::string& key) {
    const fs::path out = dir / "out.reg";
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                                "/regedit.exe' /e '" + out.string() + "' '" + key + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) wide.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return win::utf16ToUtf8(wide);
  }
  // A raw value of a section, as another program (or damage) may have left it.
  void store(const char16_t* section, const char16_t* name, const void* bytes, uint32_t size) {
    ASSERT_TRUE(registry.openTzKey(kSchemeRegistryKey, section));
    registry.SetTzBin(name, bytes, size);
    registry.CloseTzKey();
  }
  void storeText(const char16_t* section, const char16_t* name, const std::u16string& text) {
    ASSERT_TRUE(registry.openTzKey(kSchemeRegistryKey, section));
    registry.SetTzString(name, text.c_str());
    registry.CloseTzKey();
  }
  void read(int32_t standard) { ReadSchemeRegistry(registry, standard, data, settings, lines, items); }

  fs::path dir;
  TzRegistry registry{0, u"PvReoReg.dll"};
  SchemeData data;
  SchemeSettings settings;
  SchemeLineSettings lines;
  TZDataItemingBar items;
};

std::u16string Text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(); }

// The settings dialog's confirmation stores "SummaryParam" and the scheme look, flags as 4 bytes.
TEST_F(SchemeRegistry, TheSettingsDialogStoresAsRegeditExportsIt) {
  data.BarsFrom = 1;
  data.DrawOnce = false;
  data.TwoDir = true;
  data.PrimDir = 0.5;
  WriteSchemeSettings(registry, data, settings);
  const std::string image = exported(std::string(kKey) + "\\SummaryParam");
  EXPECT_EQ(image,
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoBarSummary\\SummaryParam]\r\n"
            "\"BarsFrom\"=hex:01,00,00,00\r\n"
            "\"DrawOnce\"=hex:00,00,00,00\r\n"
            "\"Parallel\"=hex:00,00,00,00\r\n"
            "\"PrimDir\"=hex:00,00,00,00,00,00,e0,3f\r\n"
            "\"SecDir\"=hex:18,2d,44,54,fb,21,e9,3f\r\n"
            "\"TwoDir\"=hex:01,00,00,00\r\n"
            "\r\n");
  // The look, not the texts: those are the segment text dialog's.
  const std::string look = exported(std::string(kKey) + "\\SchemeParam");
  EXPECT_NE(look.find("\"DrawDiam\"=hex:01,00,00,00\r\n"), std::string::npos) << look;
  EXPECT_NE(look.find("\"RingDimType\"=hex:00,00,00,00\r\n"), std::string::npos) << look;
  EXPECT_EQ(look.find("SegTStyle"), std::string::npos) << look;
  EXPECT_EQ(look.find("Mask"), std::string::npos) << look;
}

// Everything each confirmation stores reads back into fresh records.
TEST_F(SchemeRegistry, WhatTheDialogsStoreReadsBack) {
  data.BarsFrom = 0;
  data.Parallel = 1;
  data.SecDir = 0.25;
  settings.AngType = 2;
  settings.MinDiam = 0.02;
  settings.DescArc = true;
  settings.SpatPlane = 0.75;
  CopySchemeText(settings.SegTStyle, u"ISO");
  settings.Height = 0.0035;
  settings.ColACAD = 3;
  settings.ColRGB = 0x00FF00;
  CopySchemeText(settings.Mask, u"&N - &T");
  CopySchemeText(settings.MaskEx, u"&N");
  settings.BubEx = false;
  CopySchemeText(settings.RadMask, u"r=&R1");
  CopySchemeText(settings.DiamMask, u"d=&D1");
  CopySchemeText(lines.LineType, u"HIDDEN");
  lines.LWEIGHT = 25;
  lines.LColRGB = 0x0000FF;
  items.setTextStyleNumItem(u"NUMBERS");
  items.setTextStyleDescItem(u"DESCS");
  items.DiaType = 2;
  items.DiaCircle = 0.012;
  items.WidthFactorDescItem = 0.7;
  WriteSchemeSettings(registry, data, settings);
  WriteSchemeSegmentTexts(registry, settings);
  WriteSchemeObliqueLines(registry, lines);
  WriteSchemeMarks(registry, 1, settings, items);
  WriteSchemeRadiusMask(registry, settings);
  WriteSchemeDiameterMask(registry, settings);

  SchemeData d;
  SchemeSettings s;
  SchemeLineSettings l;
  TZDataItemingBar i;
  ReadSchemeRegistry(registry, 1, d, s, l, i);
  EXPECT_EQ(d.BarsFrom, 0);
  EXPECT_EQ(d.Parallel, 1);
  EXPECT_EQ(d.SecDir, 0.25);
  EXPECT_TRUE(d.DrawOnce);
  EXPECT_EQ(s.AngType, 2);
  EXPECT_EQ(s.MinDiam, 0.02);
  EXPECT_TRUE(s.DescArc);
  EXPECT_EQ(s.SpatPlane, 0.75);
  EXPECT_EQ(Text(s.SegTStyle), u"ISO");
  EXPECT_EQ(s.Height, 0.0035);
  EXPECT_EQ(s.ColACAD, 3);
  EXPECT_EQ(s.ColRGB, 0x00FF00);
  EXPECT_EQ(Text(s.Mask), u"&N - &T");
  EXPECT_EQ(Text(s.MaskEx), u"&N");
  EXPECT_FALSE(s.BubEx);
  EXPECT_EQ(Text(s.RadMask), u"r=&R1");
  EXPECT_EQ(Text(s.DiamMask), u"d=&D1");
  EXPECT_EQ(Text(l.LineType), u"HIDDEN");
  EXPECT_EQ(l.LWEIGHT, 25);
  EXPECT_EQ(l.LColRGB, 0x0000FF);
  EXPECT_EQ(Text(i.getTextStyleNumItem()), u"NUMBERS");
  EXPECT_EQ(Text(i.getTextStyleDescItem()), u"DESCS");
  EXPECT_EQ(i.DiaType, 2);
  EXPECT_EQ(i.DiaCircle, 0.012);
  EXPECT_EQ(i.WidthFactorDescItem, 0.7);
  // The bubble diameter type is 8 bytes, its first four the type.
  const std::string marks = exported(std::string(kKey) + "\\DataIteming");
  EXPECT_NE(marks.find("\"BubDiamType\"=hex:02,00,00,00,00,00,00,00\r\n"), std::string::npos) << marks;
}

// The oblique line dialog's and the mark settings' confirmations, each section as regedit exports it: texts
// as strings, numbers as eight bytes, colours and the line weight as four, the bubble diameter type as eight.
TEST_F(SchemeRegistry, TheObliqueLinesAndTheMarksAsRegeditExportsThem) {
  CopySchemeText(lines.LineType, u"HIDDEN");
  lines.LWEIGHT = 25;
  lines.LColRGB = 0x0000FF;
  WriteSchemeObliqueLines(registry, lines);
  items.setTextStyleNumItem(u"NUMBERS");
  items.DiaType = 2;
  items.DiaCircle = 0.012;
  WriteSchemeMarks(registry, 0, settings, items);
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[" + std::string(kKey);
  EXPECT_EQ(exported(std::string(kKey) + "\\SchemeObliqueParam"),
            head + "\\SchemeObliqueParam]\r\n"
                   "\"SegTStyle\"=\"STANDARD\"\r\n"
                   "\"Height\"=hex:fc,a9,f1,d2,4d,62,60,3f\r\n"
                   "\"WFactor\"=hex:00,00,00,00,00,00,f0,3f\r\n"
                   "\"GapFactor\"=hex:9a,99,99,99,99,99,d9,3f\r\n"
                   "\"ColACAD\"=hex:00,00,00,00\r\n"
                   "\"ColRGB\"=hex:00,00,00,00\r\n"
                   "\"LineType\"=\"HIDDEN\"\r\n"
                   "\"LColACAD\"=hex:00,00,00,00\r\n"
                   "\"LColRGB\"=hex:ff,00,00,00\r\n"
                   "\"LWEIGHT\"=hex:19,00,00,00\r\n"
                   "\r\n");
  EXPECT_EQ(exported(std::string(kKey) + "\\DataIteming"),
            head + "\\DataIteming]\r\n"
                   "\"NumTStyle\"=\"NUMBERS\"\r\n"
                   "\"NumTHeight\"=hex:7b,14,ae,47,e1,7a,74,3f\r\n"
                   "\"NumWFactor\"=hex:9a,99,99,99,99,99,e9,3f\r\n"
                   "\"BubDiamType\"=hex:02,00,00,00,00,00,00,00\r\n"
                   "\"BubDiamMult\"=hex:00,00,00,00,00,00,f8,3f\r\n"
                   "\"BubDiam\"=hex:fa,7e,6a,bc,74,93,88,3f\r\n"
                   "\"DescTStyle\"=\"STANDARD\"\r\n"
                   "\"DescTHeight\"=hex:7b,14,ae,47,e1,7a,64,3f\r\n"
                   "\"DescWFactor\"=hex:9a,99,99,99,99,99,e9,3f\r\n"
                   "\r\n");
}

// The masks of the drawing's design standard over its defaults; the mark settings store only the
// standard's own.
// A confirmed mask is taken with 299 characters at most and stored at once; in the edit of several schemes
// an empty mask keeps each scheme's own one.
TEST_F(SchemeRegistry, MaskDialogResults) {
  const std::u16string longMask(400, u'R');
  TakeSchemeMask(registry, settings, false, longMask.c_str());
  EXPECT_EQ(std::u16string(settings.RadMask), longMask.substr(0, 299));
  TakeSchemeMask(registry, settings, true, u"d=&D2");
  SchemeData d;
  SchemeSettings s;
  SchemeLineSettings l;
  TZDataItemingBar i;
  ReadSchemeRegistry(registry, 1, d, s, l, i);
  EXPECT_EQ(std::u16string(s.RadMask), longMask.substr(0, 299));
  EXPECT_EQ(std::u16string(s.DiamMask), u"d=&D2");

  SchemeSettings edited;
  CopySchemeText(edited.DiamMask, u"own");
  edited.DiffFlags = SchemeSettings::kDiffRadMask;
  TakeEditedSchemeMask(edited, true, u"");
  EXPECT_EQ(std::u16string(edited.DiamMask), u"own");
  EXPECT_EQ(edited.DiffFlags, SchemeSettings::kDiffRadMask | SchemeSettings::kDiffDiamMask);
  TakeEditedSchemeMask(edited, false, longMask.c_str());
  EXPECT_EQ(std::u16string(edited.RadMask).size(), 299u);
  EXPECT_EQ(edited.DiffFlags, SchemeSettings::kDiffDiamMask);
}

TEST_F(SchemeRegistry, MasksByDesignStandard) {
  struct Case {
    int32_t standard;
    const char16_t* mask;
    const char16_t* maskEx;
  } cases[] = {{0, u"&N&P&S&D1/&L1 - &T ks", u"&N&P&S&D1/&L1"}, {2, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2"},
               {3, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2"}, {4, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard);
    SchemeSettings s;
    CopySchemeText(s.Mask, u"given");
    ReadSchemeRegistry(registry, c.standard, data, s, lines, items);
    EXPECT_EQ(Text(s.Mask), c.mask);
    EXPECT_EQ(Text(s.MaskEx), c.maskEx);
  }
  storeText(u"SchemeParam", u"Mask_NEN", u"nen");
  storeText(u"SchemeParam", u"Mask_CSN", u"csn");
  read(4);
  EXPECT_EQ(Text(settings.Mask), u"nen");
  EXPECT_EQ(Text(settings.MaskEx), u"&N&P&D1/&L2");

  CopySchemeText(settings.Mask, u"din");
  CopySchemeText(settings.MaskEx, u"din ex");
  WriteSchemeMarks(registry, 2, settings, items);
  const std::string image = exported(std::string(kKey) + "\\SchemeParam");
  EXPECT_NE(image.find("\"Mask_DIN\"=\"din\"\r\n\"MaskEx_DIN\"=\"din ex\"\r\n"), std::string::npos) << image;
  EXPECT_NE(image.find("\"Mask_NEN\"=\"nen\"\r\n"), std::string::npos) << image;
  EXPECT_NE(image.find("\"Mask_CSN\"=\"csn\"\r\n"), std::string::npos) << image;
  EXPECT_EQ(image.find("MaskEx_NEN"), std::string::npos) << image;
}

// Masks the drawing gave stay with the bubble flags; the rest of the section is still read.
TEST_F(SchemeRegistry, MasksFromTheDrawingStay) {
  storeText(u"SchemeParam", u"Mask_CSN", u"stored");
  const uint8_t off[4] = {0, 0, 0, 0};
  store(u"SchemeParam", u"BubMain", off, 4);
  const double height = 0.004;
  store(u"SchemeParam", u"Height", &height, 8);
  settings.MasksFromDrawing = true;
  CopySchemeText(settings.Mask, u"drawing's");
  read(0);
  EXPECT_EQ(Text(settings.Mask), u"drawing's");
  EXPECT_TRUE(settings.BubMain);
  EXPECT_EQ(settings.Height, 0.004);
}

// A value of another kind or size leaves its field; a flag reads its first byte alone; texts are cut to
// their room.
TEST_F(SchemeRegistry, ValuesAReaderLeavesAlone) {
  const uint8_t drawOnce[4] = {0, 7, 7, 7};
  store(u"SummaryParam", u"DrawOnce", drawOnce, 4);
  const uint8_t shortNumber[2] = {5, 0};
  store(u"SummaryParam", u"BarsFrom", shortNumber, 2);
  storeText(u"SummaryParam", u"Parallel", u"a");  // a text of four bytes
  const uint8_t type[8] = {3, 0, 0, 0, 9, 9, 9, 9};
  store(u"DataIteming", u"BubDiamType", type, 8);
  storeText(u"SchemeParam", u"SegTStyle", std::u16string(400, u's'));
  storeText(u"SchemeParam", u"RadMask", std::u16string(400, u'r'));
  const SchemeData before;
  read(0);
  EXPECT_FALSE(data.DrawOnce);
  EXPECT_EQ(data.BarsFrom, before.BarsFrom);
  EXPECT_EQ(data.Parallel, before.Parallel);
  EXPECT_EQ(data.PrimDir, before.PrimDir);
  EXPECT_EQ(data.TwoDir, before.TwoDir);
  EXPECT_EQ(items.DiaType, 3);
  EXPECT_EQ(Text(settings.SegTStyle), std::u16string(195, u's'));
  EXPECT_EQ(Text(settings.RadMask), std::u16string(299, u'r'));

  // Unbound, nothing is read or stored.
  TzRegistry unbound(0, nullptr);
  SchemeData d;
  d.BarsFrom = 7;
  ReadSchemeRegistry(unbound, 0, d, settings, lines, items);
  EXPECT_EQ(d.BarsFrom, 7);
  WriteSchemeSettings(unbound, d, settings);
  read(0);
  EXPECT_EQ(data.BarsFrom, before.BarsFrom);
}

// The into-cut dialog's section, which the descriptions read with the scheme at a cut, as regedit exports it.
TEST_F(SchemeRegistry, TheIntoCutSectionTheDescriptionsRead) {
  SchemeCutParam cut(true);
  cut.drawDiameter = 0;
  cut.textHeight = 0.003;
  WriteSchemeCutFlags(registry, cut);
  WriteSchemeCutSegmentTexts(registry, cut);
  // The flags as four bytes each, the numbers as eight, the colours as four.
  EXPECT_EQ(exported(std::string(kKey) + "\\SchemeCutParam"),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoBarSummary\\SchemeCutParam]\r\n"
            "\"DrawDiam\"=hex:00,00,00,00\r\n"
            "\"DescSeg\"=hex:01,00,00,00\r\n"
            "\"SegTStyle\"=\"STANDARD\"\r\n"
            "\"Height\"=hex:fa,7e,6a,bc,74,93,68,3f\r\n"
            "\"WFactor\"=hex:00,00,00,00,00,00,f0,3f\r\n"
            "\"GapFactor\"=hex:9a,99,99,99,99,99,d9,3f\r\n"
            "\"ColACAD\"=hex:00,00,00,00\r\n"
            "\"ColRGB\"=hex:00,00,00,00\r\n"
            "\r\n");
  const SchemeCutParam back;
  EXPECT_EQ(back.drawDiameter, 0);
  EXPECT_EQ(back.describeSegments, 1);
  EXPECT_EQ(back.textHeight, 0.003);
  EXPECT_EQ(Text(back.segmentTextStyle), u"STANDARD");
}

// The relaying pages' display statuses: four bytes each; a missing or short value leaves the page's own.
TEST_F(SchemeRegistry, RelayingStatusesOfBothPages) {
  int32_t oldPage = 5, newPage = 6;
  ReadRelayStatuses(registry, oldPage, newPage);
  EXPECT_EQ(oldPage, 5);
  EXPECT_EQ(newPage, 6);
  WriteRelayStatuses(registry, 2, 1);
  ReadRelayStatuses(registry, oldPage, newPage);
  EXPECT_EQ(oldPage, 2);
  EXPECT_EQ(newPage, 1);
  const uint8_t shortValue[2] = {0, 0};
  store(u"YlRcRelaying", u"RfrStatusNew", shortValue, 2);
  newPage = 9;
  ReadRelayStatuses(registry, oldPage, newPage);
  EXPECT_EQ(oldPage, 2);
  EXPECT_EQ(newPage, 9);
}

}  // namespace
