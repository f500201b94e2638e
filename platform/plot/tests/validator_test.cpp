/*
 * Loads the validator module as a host would and calls its extension through the validator's class
 * descriptor, so registration is tested along with the answers. SetUp loads the module and fetches
 * the extension; TearDown lets go of both before unloading. The tests compare the PDF sheets with
 * a stored listing, check devices and media of the fixture's printers, and unload and reload the
 * module by hand.
 */
#include <cstdio>

#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "plot_fixture.h"
#include "win/text.h"

using namespace plottest;

namespace {

const OdString kValidator(u"OrvaPlotSettingsValidator.orx");

class ValidatorTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    module = odrxDynamicLinker()->loadModule(kValidator, false);
    ASSERT_FALSE(module.isNull());
    pe = OdDbPlotSettingsValidatorPE::cast(OdDbPlotSettingsValidator::desc()->getX(OdDbPlotSettingsValidatorPE::desc()).get());
    ASSERT_FALSE(pe.isNull());
  }
  void TearDown() override {
    // Both pointers refer to objects that live in the module, so they must be released before it
    // is unloaded; a later release would call into code that is gone.
    pe.release();
    module.release();
    odrxDynamicLinker()->unloadModule(kValidator);
    odrxDynamicLinker()->unloadUnreferenced();
    PlotTest::TearDown();
  }
  OdRxModulePtr module;
  OdDbPlotSettingsValidatorPEPtr pe;
};

// Seventeen significant digits tell any two different doubles apart, so comparing the texts
// compares the margins exactly, not within a tolerance.
std::string text(const psvPaperInfo& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s|%s|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%d",
                win::utf16ToUtf8(r.localeName.str()).c_str(), win::utf16ToUtf8(r.canonicalName.str()).c_str(), r.w,
                r.h, r.left, r.top, r.right, r.bottom, r.units);
  return buf;
}

// All 48 records of the PDF configuration, margins as stored.
TEST_F(ValidatorTest, PdfConfigurationSheets) {
  psvPaperInfoArray list;
  // Two entries are there beforehand to show that getMediaList appends: 2 + 48 gives the 50
  // checked below, and record i is found at i + 2. The odd case of the device name checks that the
  // comparison ignores it.
  list.resize(2);
  ASSERT_EQ(pe->getMediaList(u"dwg to pdf.PC3", list), eOk);
  ASSERT_EQ(list.size(), 50u);
  const char* const expected[48] = {
#include "pdf_sheets.inc"
  };
  for (int i = 0; i < 48; ++i) EXPECT_EQ(text(list[static_cast<unsigned>(i) + 2]), expected[i]) << i;
  EXPECT_EQ(list[20].localeName, u"ARCH expand E1 (30.00 x 42.00 Inches)");  // the 19th record
  EXPECT_EQ(list[20].canonicalName, u"ARCH_expand_E1_(30.00_x_42.00_Inches)");
}

TEST_F(ValidatorTest, DevicesMediaDefaultsAndStyles) {
  OdArray<OdString> devices;
  ASSERT_EQ(pe->getDeviceList(devices), eOk);
  ASSERT_EQ(pe->getDeviceList(devices), eOk);
  size_t offices = 0;
  for (const OdString& d : devices) offices += d == u"Office";
  EXPECT_EQ(offices, 2u);  // appended twice

  psvPaperInfoArray list;
  EXPECT_EQ(pe->getMediaList(u"Office", list), eOk);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(pe->getMediaList(u"Nobody", list), eInvalidInput);
  OdString media = u"kept";
  EXPECT_EQ(pe->getDefaultMedia(u"Office", media), eOk);
  EXPECT_EQ(media, u"A4");
  media = u"kept";
  EXPECT_EQ(pe->getDefaultMedia(u"DWG To PDF.pc3", media), eInvalidInput);  // not from the table
  EXPECT_EQ(media, u"kept");
  // Run twice to show that the answer does not change from one call to the next.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pe->getClosestMediaName(u"Office", 210, 297, 1, false, media), eNotImplementedYet);
  OdArray<OdString> styles;
  EXPECT_EQ(pe->getPlotStyleSheetList(styles), eOk);
}

TEST_F(ValidatorTest, UninitWithdrawsTheExtension) {
  pe.release();
  module.release();
  odrxDynamicLinker()->unloadModule(kValidator);
  odrxDynamicLinker()->unloadUnreferenced();
  EXPECT_TRUE(OdDbPlotSettingsValidator::desc()->getX(OdDbPlotSettingsValidatorPE::desc()).isNull());
  // Loading again must register the extension again, and it leaves the module and pe as TearDown
  // expects them.
  module = odrxDynamicLinker()->loadModule(kValidator, false);
  pe = OdDbPlotSettingsValidatorPE::cast(OdDbPlotSettingsValidator::desc()->getX(OdDbPlotSettingsValidatorPE::desc()).get());
  EXPECT_FALSE(pe.isNull());
}

}  // namespace
