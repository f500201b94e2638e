// Layouts and their plot settings: the layout manager and its reactors, the plot-settings validator over
// a host extension, and layouts saved, reopened strictly and read by ezdxf.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "DbBlockReference.h"
#include "DbDictionary.h"
#include "DbPlaceHolder.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPlotSettingsValidator.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DwgImageEdit.h"
#include "RxObjectImpl.h"
#include "file_test_util.h"

namespace {

// Drives layouts, their plot settings and their paper-space viewports through a drawing's whole
// life: made, changed, saved, reloaded and deleted. A fixture attaches a made-up host extension
// with two devices to the validator's class and gives each test a new drawing, while the layout
// manager and validator come from the shared host services. Many tests change one object step by
// step, so a later check relies on the state an earlier step left. Results are then compared after
// a drawing file, a DXF or a copy into another drawing, mostly by name or handle because object
// ids belong to one drawing. Some tests also let ezdxf read the DXF and skip that part where it is
// not installed.
typedef OdDbPlotSettingsValidatorPE::psvPaperInfo Paper;

// Width, height and margin are in the paper's own units, 0 for inches and 1 for millimetres, and
// the one margin goes on all four sides. The canonical and the local name are the same.
Paper paper(const char16_t* name, double w, double h, int units, double margin = 0.0) {
  Paper p;
  p.canonicalName = name;
  p.localeName = name;
  p.w = w;
  p.h = h;
  p.left = p.top = p.right = p.bottom = margin;
  p.units = units;
  return p;
}

// Two devices: "Office" (A4 in mm, its default; Letter in inches) and "Wide" (A3 landscape only).
class TestExtension : public OdDbPlotSettingsValidatorPE {
public:
  // The spelling given here is the one the settings end up with: asked for "office", the validator
  // stores "Office".
  OdResult getDeviceList(OdArray<OdString>& list) override {
    list.append(OdString(u"Office"));
    list.append(OdString(u"Wide"));
    return eOk;
  }
  // Devices match in any letter case. The order of the list counts, since a device without a
  // default medium gets its first one. An unknown device is refused with the list left as it was.
  OdResult getMediaList(const OdString& device, psvPaperInfoArray& list) override {
    if (device.iCompare(u"Office") == 0) {
      list.append(paper(u"A4", 210, 297, 1, 5));
      list.append(paper(u"Letter", 8.5, 11, 0, 0.25));
    } else if (device.iCompare(u"Wide") == 0) {
      list.append(paper(u"A3L", 420, 297, 1));
    } else {
      return eInvalidInput;
    }
    return eOk;
  }
  // Only Office has a default. The refusal for Wide is what sends the validator to the first
  // medium of the list, A3L.
  OdResult getDefaultMedia(const OdString& device, OdString& media) override {
    if (device.iCompare(u"Office") != 0) return eInvalidInput;
    media = u"A4";
    return eOk;
  }
  // Reports that it has no answer, yet the tests below still expect a closest medium, so the
  // validator has to find it in the media list by itself.
  OdResult getClosestMediaName(const OdString&, double, double, int, bool, OdString&) override {
    return eNotImplementedYet;
  }
  OdResult getPlotStyleSheetList(OdArray<OdString>& list) override {
    list.append(OdString(u"mono.ctb"));
    return eOk;
  }
};

// Keeps each notice's name and id at the same index of two lists, so entry 0 of both describes the
// first layout reported.
class Created : public OdDbLayoutManagerReactor {
public:
  void layoutCreated(const OdString& name, const OdDbObjectId& id) override {
    names.push_back(name);
    ids.push_back(id);
  }
  std::vector<OdString> names;
  std::vector<OdDbObjectId> ids;
};

// Gives each test the extension and a drawing with defaults. The extension hangs on the
// validator's class and not on an object, so it is in force for the whole process until it is
// taken off.
class LayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    OdDbPlotSettingsValidator::desc()->addX(OdDbPlotSettingsValidatorPE::desc(), &m_extension);
    db = OdDbDatabase::create();
  }
  // Must run before m_extension is destroyed with the fixture, or the class would go on pointing
  // to an object that is gone.
  void TearDown() override { OdDbPlotSettingsValidator::desc()->delX(OdDbPlotSettingsValidatorPE::desc()); }
  OdDbPlotSettingsValidator* validator() { return oddbHostAppServices()->plotSettingsValidator(); }
  // The manager is shared by all the tests in the process, so a reactor living on a test's stack
  // has to be removed before that test ends.
  OdDbLayoutManager* manager() { return oddbHostAppServices()->layoutManager(); }

  // A static object is owned by the fixture and not by its reference count, so releasing it does
  // not delete it.
  OdStaticRxObject<TestExtension> m_extension;
  OdDbDatabasePtr db;
};

TEST_F(LayoutTest, StandardLayoutsAndCreatedOnesAreLinkedAndReported) {
  OdStaticRxObject<Created> reactor;
  manager()->addReactor(&reactor);
  EXPECT_EQ(manager()->countLayouts(db), 2);
  // The name is asked for in lower case although the layout is called Model, since layout names
  // match in any case.
  const OdDbObjectId model = manager()->findLayoutNamed(db, u"model");
  ASSERT_FALSE(model.isNull());
  OdDbLayoutPtr m = model.safeOpenObject();
  EXPECT_TRUE(m->modelType());
  EXPECT_EQ(m->getBlockTableRecordId(), db->getModelSpaceId());
  // The link is kept on both sides: the layout names its block, and the block names its layout.
  EXPECT_EQ(OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject())->getLayoutId(), model);
  OdDbLayoutPtr paper = manager()->findLayoutNamed(db, u"Layout1").safeOpenObject();
  EXPECT_FALSE(paper->modelType());
  EXPECT_EQ(paper->getTabOrder(), 1);

  OdDbObjectId id, block;
  ASSERT_EQ(manager()->createLayout(db, u"Sheet A", &id, &block), eOk);
  // Differs from the sheet above only in letter case, so it counts as a duplicate. Neither this
  // nor the empty name leaves a layout behind: the final count of 4 is the two standard ones plus
  // Sheet A and Sheet B.
  EXPECT_EQ(manager()->createLayout(db, u"SHEET a"), eDuplicateKey);
  EXPECT_EQ(manager()->createLayout(db, OdString()), eInvalidInput);
  manager()->removeReactor(&reactor);
  ASSERT_EQ(manager()->createLayout(db, u"Sheet B"), eOk);
  ASSERT_EQ(reactor.names.size(), 1u);  // removed before the second
  EXPECT_EQ(reactor.names[0], OdString(u"Sheet A"));
  EXPECT_EQ(reactor.ids[0], id);
  OdDbLayoutPtr a = id.safeOpenObject();
  // Model and Layout1 come first, Layout1 at 1, so the first sheet made gets the next position, 2.
  EXPECT_EQ(a->getTabOrder(), 2);
  EXPECT_EQ(a->getBlockTableRecordId(), block);
  OdDbBlockTableRecordPtr btr = block.safeOpenObject();
  // Layout1 already holds the plain paper space name, so a further sheet's block takes it with a
  // number, starting at 0.
  EXPECT_EQ(btr->getName(), OdString(u"*Paper_Space0"));
  EXPECT_EQ(btr->getLayoutId(), id);
  EXPECT_EQ(manager()->countLayouts(db), 4);
}

// One settings object goes through all the steps. A refused call must leave what the last accepted
// one set, which is why most refusals are followed by a look at the device or medium.
TEST_F(LayoutTest, ValidatorSetsDevicesAndMediaFromTheExtension) {
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  OdDbPlotSettingsValidator* v = validator();
  EXPECT_EQ(v->setPlotCfgName(ps, u"Nobody"), eInvalidInput);
  EXPECT_EQ(ps->getPlotCfgName(), OdString(u"none_device"));  // unchanged

  // An empty medium is the device's default, its size and margins in millimetres.
  ASSERT_EQ(v->setPlotCfgName(ps, u"office"), eOk);
  EXPECT_EQ(ps->getPlotCfgName(), OdString(u"Office"));
  double w, h, l, b, r, t;
  ps->getPlotPaperSize(w, h);
  ps->getPlotPaperMargins(l, b, r, t);
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"A4"));
  EXPECT_DOUBLE_EQ(w, 210);
  EXPECT_DOUBLE_EQ(h, 297);
  EXPECT_DOUBLE_EQ(l, 5);
  // Inch papers become millimetres.
  ASSERT_EQ(v->setCanonicalMediaName(ps, u"letter"), eOk);
  ps->getPlotPaperSize(w, h);
  ps->getPlotPaperMargins(l, b, r, t);
  // 8.5 x 25.4 = 215.9 and 11 x 25.4 = 279.4; the margin of 0.25 inch becomes 6.35.
  EXPECT_DOUBLE_EQ(w, 215.9);
  EXPECT_DOUBLE_EQ(h, 279.4);
  EXPECT_DOUBLE_EQ(t, 6.35);
  EXPECT_EQ(v->setCanonicalMediaName(ps, u"A0"), eInvalidInput);
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"Letter"));

  // A medium the device lacks leaves device and medium; without a default the first medium is taken,
  // the device named as the host spells it.
  EXPECT_EQ(v->setPlotCfgName(ps, u"Wide", u"A4"), eInvalidInput);
  EXPECT_EQ(ps->getPlotCfgName(), OdString(u"Office"));
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"Letter"));
  EXPECT_EQ(v->setPlotCfgName(ps, u"WIDE"), eOk);
  EXPECT_EQ(ps->getPlotCfgName(), OdString(u"Wide"));
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"A3L"));

  // The closest medium: within the tolerance, not turned.
  ASSERT_EQ(v->setPlotCfgName(ps, u"Office", u"A4"), eOk);
  // 11.003 is 0.003 inch more than Letter's height and is still taken. The next call asks for A4
  // turned on its side, 297 by 210, and finds nothing.
  EXPECT_EQ(v->setClosestMediaName(ps, 8.5, 11.003, 0, false), eOk);
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"Letter"));
  EXPECT_EQ(v->setClosestMediaName(ps, 297, 210, 1, false), eInvalidInput);
  // The last argument asks for the printable area. A4 has margins of 5 on each side, so 210 - 10 =
  // 200 and 297 - 10 = 287 match it exactly.
  EXPECT_EQ(v->setClosestMediaName(ps, 200, 287, 1, true), eOk);  // the printable area of A4
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"A4"));

  OdArray<OdString> names;
  ASSERT_EQ(v->canonicalMediaNameList(ps, names), eOk);
  // The list belongs to the device set at the moment: Office has A4 and Letter, and the paper of
  // Wide is not among them.
  EXPECT_EQ(names.size(), 2u);
  // Rotation is given in quarter turns, where 3 means 270 degrees, so 4 is already out of range.
  EXPECT_EQ(v->setPlotRotation(ps, 4), eInvalidInput);
  EXPECT_EQ(v->setPlotRotation(ps, 3), eOk);
  EXPECT_EQ(ps->plotRotation(), OdDbPlotSettings::k270degrees);
  // No plotter at all is accepted as a device even though the host's list does not contain it.
  EXPECT_EQ(v->setPlotCfgName(ps, u"None", u"none_user_media"), eOk);
  EXPECT_EQ(ps->getCanonicalMediaName(), OdString(u"none_user_media"));
}

// Takes off the extension that the fixture attached. Naming a device then reports that it does not
// apply, and the settings stay without one.
TEST_F(LayoutTest, WithoutTheExtensionTheValidatorRefuses) {
  OdDbPlotSettingsValidator::desc()->delX(OdDbPlotSettingsValidatorPE::desc());
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  EXPECT_EQ(validator()->setPlotCfgName(ps, u"Office"), eNotApplicable);
  // Null settings are reported as such even without the extension, so that check comes before the
  // search for it.
  EXPECT_EQ(validator()->setPlotCfgName(nullptr, u"Office"), eNullObjectPointer);
  // Attached again because TearDown takes it off once more.
  OdDbPlotSettingsValidator::desc()->addX(OdDbPlotSettingsValidatorPE::desc(), &m_extension);
}

// A paper taken brings its own units: an inch paper into a millimetre layout is then asked and plotted
// in inches, and back; the size stays in millimetres. Each way of taking a paper does so.
TEST_F(LayoutTest, ATakenPaperBringsItsUnits) {
  OdDbPlotSettingsValidator* v = validator();
  struct Case {
    const char* what;
    const char16_t* start;
    int unitsBefore;
    // The way of taking the paper is the only thing that differs between cases; each starts on
    // Office with the named medium.
    std::function<OdResult(OdDbPlotSettings*)> take;
    const char16_t* media;
    int units;
    double width;
  };
  // The last case asks for 215.9 by 279.4 millimetres, which is Letter. The settings still end in
  // inches, because the units come from the paper found and not from the request.
  const Case cases[] = {
      {"inch paper by name", u"A4", OdDbPlotSettings::kMillimeters,
       [&](OdDbPlotSettings* ps) { return v->setCanonicalMediaName(ps, u"Letter"); }, u"Letter", 0, 215.9},
      {"millimetre paper by name", u"Letter", OdDbPlotSettings::kInches,
       [&](OdDbPlotSettings* ps) { return v->setCanonicalMediaName(ps, u"A4"); }, u"A4", 1, 210},
      {"device with an inch paper", u"A4", OdDbPlotSettings::kMillimeters,
       [&](OdDbPlotSettings* ps) { return v->setPlotCfgName(ps, u"Office", u"Letter"); }, u"Letter", 0, 215.9},
      {"device's default paper", u"Letter", OdDbPlotSettings::kInches,
       [&](OdDbPlotSettings* ps) { return v->setPlotCfgName(ps, u"Office"); }, u"A4", 1, 210},
      {"closest paper, asked in millimetres", u"A4", OdDbPlotSettings::kMillimeters,
       [&](OdDbPlotSettings* ps) { return v->setClosestMediaName(ps, 215.9, 279.4, 1, false); }, u"Letter", 0, 215.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
    ASSERT_EQ(v->setPlotCfgName(ps, u"Office", c.start), eOk);
    // Sets the starting units outright, so the units seen afterwards can be put down to the paper
    // taken and not to an earlier step.
    ASSERT_EQ(v->setPlotPaperUnits(ps, c.unitsBefore), eOk);
    ASSERT_EQ(c.take(ps.get()), eOk);
    EXPECT_EQ(ps->getCanonicalMediaName(), OdString(c.media));
    EXPECT_EQ(int(ps->plotPaperUnits()), c.units);
    double w = 0, h = 0;
    ps->getPlotPaperSize(w, h);
    // The width is in millimetres whichever units the settings have, so Letter reads 215.9 and not
    // 8.5.
    EXPECT_DOUBLE_EQ(w, c.width);
  }
  // A refused paper keeps the units as well as the paper; the paper the settings have, taken again,
  // keeps the units they were given (a drawing plotted in inches on A4).
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  ASSERT_EQ(v->setPlotCfgName(ps, u"Office", u"Letter"), eOk);
  EXPECT_EQ(v->setCanonicalMediaName(ps, u"A0"), eInvalidInput);
  EXPECT_EQ(int(ps->plotPaperUnits()), int(OdDbPlotSettings::kInches));
  ASSERT_EQ(v->setCanonicalMediaName(ps, u"A4"), eOk);
  // Puts A4 on inches, against its own units. The two calls that follow take A4 again, by medium
  // name in another letter case and by device, and neither may bring the millimetres back.
  ASSERT_EQ(v->setPlotPaperUnits(ps, OdDbPlotSettings::kInches), eOk);
  ASSERT_EQ(v->setCanonicalMediaName(ps, u"a4"), eOk);
  ASSERT_EQ(v->setPlotCfgName(ps, u"Office", u"A4"), eOk);
  EXPECT_EQ(int(ps->plotPaperUnits()), int(OdDbPlotSettings::kInches));
}

// The units a paper brings keep the plot's size: the custom scale is read in paper units, so it goes
// over with them; a standard scale stays the one chosen, and the origin is millimetres either way.
TEST_F(LayoutTest, ATakenPaperKeepsThePlotsScale) {
  OdDbPlotSettingsValidator* v = validator();
  struct Case {
    const char* what;
    const char16_t *start, *taken;
    // The numerator is in paper units and the denominator in drawing units.
    double num, den;        // the custom scale before
    double numAfter, denAfter;
  };
  // At 1 mm = 100 units an inch covers 25.4 x 100 = 2540 units. The other way, 1 inch = 1 unit
  // makes a millimetre worth 1 / 25.4 of a unit. The numerator stays and only the denominator is
  // converted.
  const Case cases[] = {
      {"1 mm = 100 units onto an inch paper", u"A4", u"Letter", 1, 100, 1, 2540},
      {"1 inch = 1 unit onto a millimetre paper", u"Letter", u"A4", 1, 1, 1, 1 / 25.4},
      {"the same paper again", u"A4", u"a4", 2, 5, 2, 5},
      {"a refused paper", u"A4", u"A0", 1, 100, 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
    ASSERT_EQ(v->setPlotCfgName(ps, u"Office", c.start), eOk);
    ASSERT_EQ(v->setCustomPrintScale(ps, c.num, c.den), eOk);
    ASSERT_EQ(v->setPlotOrigin(ps, 12.5, 7), eOk);
    // The result is not checked here, because one of the cases is a paper the device refuses.
    v->setCanonicalMediaName(ps, c.taken);
    double num = 0, den = 0, x = 0, y = 0;
    ps->getCustomPrintScale(num, den);
    EXPECT_DOUBLE_EQ(num, c.numAfter);
    EXPECT_DOUBLE_EQ(den, c.denAfter);
    ps->getPlotOrigin(x, y);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, 7);
  }
  // A standard scale is a ratio of the paper's units: 1:1 stays 1:1.
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  // No scale is set on these settings, so they still have the standard scale they were made with,
  // and changing from a millimetre to an inch paper must not turn it into a custom one.
  ASSERT_EQ(v->setPlotCfgName(ps, u"Office", u"A4"), eOk);
  ASSERT_EQ(v->setCanonicalMediaName(ps, u"Letter"), eOk);
  double factor = 0;
  ps->getStdScale(factor);
  EXPECT_TRUE(ps->useStandardScale());
  EXPECT_EQ(ps->stdScaleType(), OdDbPlotSettings::k1_1);
  EXPECT_EQ(factor, 1.0);
}

// Covers the setters on the settings themselves, then the validator's window and origin, then what
// is taken over when layouts and plain settings are copied into each other.
TEST_F(LayoutTest, DirectFlagsWindowOriginAndLocaleNames) {
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  // Each direct flag changes its own bit only.
  struct {
    bool (OdDbPlotSettings::*get)() const;
    void (OdDbPlotSettings::*set)(bool);
    int bit;
  } flags[] = {{&OdDbPlotSettings::plotViewportBorders, &OdDbPlotSettings::setPlotViewportBorders, 1},
               {&OdDbPlotSettings::showPlotStyles, &OdDbPlotSettings::setShowPlotStyles, 2},
               {&OdDbPlotSettings::plotHidden, &OdDbPlotSettings::setPlotHidden, 8},
               {&OdDbPlotSettings::scaleLineweights, &OdDbPlotSettings::setScaleLineweights, 64},
               {&OdDbPlotSettings::printLineweights, &OdDbPlotSettings::setPrintLineweights, 128},
               {&OdDbPlotSettings::drawViewportsFirst, &OdDbPlotSettings::setDrawViewportsFirst, 512}};
  for (const auto& f : flags) {
    const int before = ps->plotFlags();
    ((*ps).*f.set)(!((*ps).*f.get)());
    // The exclusive or leaves just the bits that changed. If flags of 640 became 642 it would give
    // 2, and a second bit moved along with it would make the result differ from the one expected.
    EXPECT_EQ(ps->plotFlags() ^ before, f.bit);
    EXPECT_EQ(((*ps).*f.get)(), (ps->plotFlags() & f.bit) != 0);
  }
  OdDbPlotSettingsValidator* v = validator();
  // Corners kept as given, in any order; values that are no numbers refused.
  ASSERT_EQ(v->setPlotWindowArea(ps, 10, 20, -5, 2), eOk);
  // The refused call must leave all four corners as set above, including the three that were valid
  // numbers in it.
  EXPECT_EQ(v->setPlotWindowArea(ps, 0, 0, std::nan(""), 1), eInvalidInput);
  double x0, y0, x1, y1;
  ps->getPlotWindowArea(x0, y0, x1, y1);
  EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{10, 20, -5, 2}));
  ASSERT_EQ(v->setPlotOrigin(ps, 3, -4), eOk);
  ps->getPlotOrigin(x0, y0);
  EXPECT_EQ(x0, 3);
  EXPECT_EQ(y0, -4);
  ASSERT_EQ(v->setPlotCfgName(ps, u"Office"), eOk);
  OdString locale;
  ASSERT_EQ(v->getLocaleMediaName(ps, u"letter", locale), eOk);
  EXPECT_EQ(locale, OdString(u"Letter"));
  // A3L exists, but on Wide; media are looked up on the current device only, which is Office.
  EXPECT_EQ(v->getLocaleMediaName(ps, u"A3L", locale), eInvalidInput);

  // A layout takes over plot settings and keeps its own name, block and kind.
  OdDbLayoutPtr sheet = manager()->findLayoutNamed(db, u"Layout1").safeOpenObject(OdDb::kForWrite);
  OdDbLayoutPtr model = manager()->findLayoutNamed(db, u"Model").safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId block = sheet->getBlockTableRecordId();
  // Names the settings so that the copy into the layout can be told from the layout's own name,
  // which must stay Layout1.
  ps->setPlotSettingsName(u"Office A4");
  sheet->copyFrom(ps);
  EXPECT_EQ(sheet->getLayoutName(), OdString(u"Layout1"));
  EXPECT_EQ(sheet->getBlockTableRecordId(), block);
  EXPECT_EQ(sheet->getPlotCfgName(), OdString(u"Office"));
  EXPECT_EQ(sheet->getPlotSettingsName(), OdString(u"Office A4"));
  sheet->getPlotWindowArea(x0, y0, x1, y1);
  // The -5 is the window corner set on the plain settings above, so the area has come over with
  // the device.
  EXPECT_EQ(x1, -5);
  // One class: the whole object, as a clone takes it.
  OdDbLayoutPtr copy = OdDbLayout::createObject();
  copy->copyFrom(sheet);
  EXPECT_EQ(copy->getLayoutName(), OdString(u"Layout1"));
  EXPECT_EQ(copy->getBlockTableRecordId(), block);
  // The source is the model layout, but being a model layout is not passed on: the sheet stays a
  // paper layout.
  sheet->copyPlotSettings(model);
  EXPECT_EQ(sheet->getLayoutName(), OdString(u"Layout1"));
  EXPECT_FALSE(sheet->modelType());
  model->setPlotSettingsName(u"Model setup");
  // The opposite direction, from a layout into plain settings, takes the settings' name and again
  // leaves out the model kind.
  ps->copyFrom(model);
  EXPECT_EQ(ps->getPlotSettingsName(), OdString(u"Model setup"));
  EXPECT_FALSE(ps->modelType());
  OdDbDictionaryPtr other = OdDbDictionary::createObject();
  // A class that is neither a layout nor plot settings is refused with an exception.
  EXPECT_THROW(sheet->copyFrom(other), OdError);
}

// Three layouts on different devices, papers and rotations.
void setUpLayouts(OdDbDatabase* db, OdDbPlotSettingsValidator* v, OdDbLayoutManager* m) {
  ASSERT_EQ(m->createLayout(db, u"Sheet"), eOk);
  struct {
    const char16_t* layout;
    const char16_t* device;
    const char16_t* media;
    int rotation;
  } cases[] = {{u"Model", u"Office", u"Letter", 0}, {u"Layout1", u"Office", u"A4", 1}, {u"Sheet", u"Wide", u"", 3}};
  for (auto& c : cases) {
    OdDbLayoutPtr l = m->findLayoutNamed(db, c.layout).safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(v->setPlotCfgName(l, c.device, c.media), eOk);
    v->setPlotRotation(l, c.rotation);
    v->setCurrentStyleSheet(l, u"mono.ctb");
    // The third number varies with the rotation, so Layout1 ends with 31 and Sheet with 33;
    // mixed-up layouts would show in it.
    v->setPlotWindowArea(l, 1, 2, 30 + c.rotation, 40);
    l->setPlotViewportBorders(c.rotation == 1);
  }
}

// Filters the description of the whole drawing down to the lines that mention a layout, so two
// drawings can be compared on their layouts alone.
std::vector<std::string> layoutLines(OdDbDatabase* db) {
  std::vector<std::string> out;
  for (const std::string& line : describeObjects(db))
    if (line.find("OdDbLayout") != std::string::npos) out.push_back(line);
  return out;
}

TEST_F(LayoutTest, LayoutsSurviveSaveAndStrictReopen) {
  setUpLayouts(db, validator(), manager());
  const std::vector<std::string> before = layoutLines(db);
  // Without this check, a filter that matched nothing would make the comparison after reopening
  // pass on two empty lists.
  ASSERT_EQ(before.size(), 3u);
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_EQ(layoutLines(back), before);
  OdDbLayoutPtr sheet = manager()->findLayoutNamed(back, u"Sheet").safeOpenObject();
  EXPECT_EQ(sheet->getPlotCfgName(), OdString(u"Wide"));
  // Checks the way back too: the block the sheet names must name the sheet in return.
  EXPECT_EQ(OdDbBlockTableRecordPtr(sheet->getBlockTableRecordId().safeOpenObject())->getLayoutId(),
            sheet->objectId());

  // Through DXF and back: the same names, devices, papers and rotations.
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  EXPECT_EQ(manager()->countLayouts(fromDxf), 3);
  OdDbLayoutPtr l1 = manager()->findLayoutNamed(fromDxf, u"Layout1").safeOpenObject();
  double w, h;
  l1->getPlotPaperSize(w, h);
  EXPECT_EQ(l1->getPlotCfgName(), OdString(u"Office"));
  EXPECT_EQ(l1->plotRotation(), OdDbPlotSettings::k90degrees);
  EXPECT_DOUBLE_EQ(w, 210);
  double x0, y0, x1, y1;
  l1->getPlotWindowArea(x0, y0, x1, y1);
  // 31 is 30 plus Layout1's rotation of 1, as set up above.
  EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{1, 2, 31, 40}));
  EXPECT_TRUE(l1->plotViewportBorders());
  EXPECT_EQ(OdDbBlockTableRecordPtr(db->getPaperSpaceId().safeOpenObject())->getLayoutId().isNull(), false);
}

// A drawing read from DXF has each layout's block pointing back to it as read, before anything asks the
// layout manager, and writes that pointer (group 340 of the block record) again.
TEST_F(LayoutTest, ADxfReadDrawingsBlocksPointToTheirLayouts) {
  setUpLayouts(db, validator(), manager());
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  // Saved before the layout manager is asked anything about the drawing read, so the pointers in
  // this text can come only from the reading.
  const std::string again = odDbSaveDxf(fromDxf);
  // Walks the dictionary itself, as a call to the manager could mend the links this test is about.
  OdDbDictionaryPtr layouts = fromDxf->getLayoutDictionaryId().safeOpenObject();
  int linked = 0;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    SCOPED_TRACE(narrow(it->name()));
    OdDbLayoutPtr layout = it->objectId().safeOpenObject();
    OdDbBlockTableRecordPtr btr = layout->getBlockTableRecordId().safeOpenObject();
    EXPECT_EQ(btr->getLayoutId(), it->objectId());
    // Expects group 340 directly after the block's name, holding the layout's handle.
    const std::string record = "AcDbBlockTableRecord\r\n  2\r\n" + narrow(btr->getName()) + "\r\n340\r\n" +
                               narrow(it->objectId().getHandle().ascii()) + "\r\n";
    EXPECT_NE(again.find(record), std::string::npos);
    ++linked;
  }
  // Shows that the loop has seen the three layouts and did not pass on an empty dictionary.
  EXPECT_EQ(linked, 3);
}

namespace {
// `dxf` with the value of the first group `code` after `marker` replaced (marker: a subclass and its name).
std::string withGroup(std::string dxf, const std::string& marker, const std::string& code, const std::string& value) {
  std::size_t at = dxf.find(marker);
  if (at == std::string::npos) return dxf;
  at = dxf.find("\r\n" + code + "\r\n", at);
  if (at == std::string::npos) return dxf;
  // The match starts at the line break before the code, so the value begins after two breaks of
  // two characters and the code: 3 + 4 = 7 for "330".
  at += code.size() + 4;
  return dxf.replace(at, dxf.find("\r\n", at) - at, value);
}
std::string layoutMarker(const char* name) { return std::string("AcDbLayout\r\n  1\r\n") + name + "\r\n"; }
// The name is read from the drawing, since the blocks of added sheets are named by the manager and
// not by the test.
std::string blockMarker(const OdDbObjectId& btr) {
  return "AcDbBlockTableRecord\r\n  2\r\n" + narrow(OdDbBlockTableRecordPtr(btr.safeOpenObject())->getName()) + "\r\n";
}
// -1: no block record (erased, or not one).
int entitiesIn(const OdDbObjectId& id) {
  // Opened without throwing, so an erased block gives -1 and can be told from an empty one, which
  // gives 0.
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject());
  if (btr.isNull()) return -1;
  int n = 0;
  for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step()) ++n;
  return n;
}
}  // namespace

// A DXF whose LAYOUT names another layout's block, a user's block, or no block at all, is read with one
// warning for that layout; every layout ends with a block of its own (the one whose group 340 names it where
// that holds), the model layout with the model space, so that deleting the broken one erases neither the
// model space nor another sheet nor the user's block, nor does deleting the layout it follows fail, and the
// file written again is whole. A drawing file is read alike.
TEST_F(LayoutTest, ADxfLayoutNamingAnotherOrNoBlockGetsOneOfItsOwn) {
  setUpLayouts(db, validator(), manager());
  const OdDbObjectId sheetId = manager()->findLayoutNamed(db, u"Sheet");
  const OdDbObjectId modelId = manager()->findLayoutNamed(db, u"Model");
  const OdDbObjectId sheetBlock = OdDbLayoutPtr(sheetId.safeOpenObject())->getBlockTableRecordId();
  OdDbObjectId door;  // a user's block, inserted in the model space
  {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(u"DOOR");
    door = OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(btr);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(door);
    OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(insert);
  }
  // Puts one line into each of the four blocks, so that entity counts show later which block a
  // layout ended with and whether a deletion has emptied another.
  for (const OdDbObjectId& space : {db->getModelSpaceId(), db->getPaperSpaceId(), sheetBlock, door}) {
    OdDbBlockTableRecordPtr btr = space.safeOpenObject(OdDb::kForWrite);
    btr->appendOdDbEntity(OdDbLine::createObject());
  }
  // The insert of DOOR and the line.
  constexpr int kModelEntities = 2;
  const std::string dxf = odDbSaveDxf(db);
  const std::vector<OdUInt8> dwg = odDbSaveDrawing(db);
  auto handle = [](const OdDbObjectId& id) { return narrow(id.getHandle().ascii()); };
  const std::string sheetPointer = handle(sheetBlock), backToSheet = handle(sheetId);
  const OdDbObjectId modelSpace = db->getModelSpaceId();
  const struct {
    const char* name;
    const char16_t* layout;  // the layout whose group 330 is changed
    // The handle written into the file in hexadecimal; "0" stands for none and "FFFFF" for an
    // object that does not exist.
    std::string pointer;
    OdDbObjectId block;      // the block record whose group 340 is changed
    std::string back;
    const char* warning;
    bool ownBlockBack;       // whether Sheet ends with its own block (else a new empty one)
  } cases[] = {
      {"the model space", u"Sheet", handle(modelSpace), sheetBlock, backToSheet, "names the model space", true},
      {"the model space, its block naming none", u"Sheet", handle(modelSpace), sheetBlock, "0",
       "names the model space", false},
      {"Layout1's sheet", u"Sheet", handle(db->getPaperSpaceId()), sheetBlock, backToSheet, "of layout \"Layout1\"",
       true},
      {"Layout1's sheet, its block naming none", u"Sheet", handle(db->getPaperSpaceId()), sheetBlock, "0",
       "of layout \"Layout1\"", false},
      {"a missing object", u"Sheet", "FFFFF", sheetBlock, backToSheet, "names no block record", true},
      {"null", u"Sheet", "0", sheetBlock, backToSheet, "names no block record", true},
      {"a layer", u"Sheet", handle(db->getLayerZeroId()), sheetBlock, backToSheet, "names no block record", true},
      {"a missing object, its block naming none", u"Sheet", "FFFFF", sheetBlock, "0", "names no block record", false},
      {"a user's block", u"Sheet", handle(door), sheetBlock, backToSheet, "\"DOOR\", not a sheet", true},
      {"a user's block, its block naming none", u"Sheet", handle(door), sheetBlock, "0", "\"DOOR\", not a sheet",
       false},
      // The model layout takes the model space back, even from a sheet the model space names back.
      {"Model: Sheet's sheet, the model space naming Sheet", u"Model", sheetPointer, modelSpace, backToSheet,
       "the model space taken", true},
      {"Model: Sheet's sheet, the model space naming none", u"Model", sheetPointer, modelSpace, "0",
       "the model space taken", true},
      {"Model: a user's block", u"Model", handle(door), modelSpace, handle(modelId),
       "\"DOOR\", not the model space", true},
  };
  // The DXF with Sheet's pointers changed, or the drawing file with the same fields of its stream changed
  // (the layout's block is its last soft pointer but one, the block record's layout its last).
  auto setLastPointer = [](std::vector<std::uint8_t>& stream, int fromEnd, const std::string& hex) {
    std::vector<std::size_t> at;
    for (const StreamField& f : StreamFields(stream))
      if (f.type == OdDbMemoryFiler::kSoftPointerId) at.push_back(f.value);
    ASSERT_GE(at.size(), std::size_t(fromEnd));
    const OdUInt64 value = std::stoull(hex, nullptr, 16);
    std::memcpy(stream.data() + at[at.size() - fromEnd], &value, sizeof value);
  };
  for (const bool drawingFile : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(drawingFile ? "DWG: " : "DXF: ") + c.name);
      const OdDbObjectId edited = manager()->findLayoutNamed(db, c.layout);
      std::vector<OdUInt8> brokenDwg = dwg;
      std::string broken;
      if (drawingFile) {
        ASSERT_TRUE(EditObjectStream(brokenDwg, edited.getHandle().value(),
                                     [&](auto& stream) { setLastPointer(stream, 2, c.pointer); }));
        ASSERT_TRUE(EditObjectStream(brokenDwg, c.block.getHandle().value(),
                                     [&](auto& stream) { setLastPointer(stream, 1, c.back); }));
      } else {
        // The inner call changes the block the layout names, the outer one the layout the block
        // names back.
        broken = withGroup(withGroup(dxf, layoutMarker(narrow(OdString(c.layout)).c_str()), "330", c.pointer),
                           blockMarker(c.block), "340", c.back);
        // Fails if neither replacement found its place, in which case the test would be reading an
        // unbroken file.
        ASSERT_NE(broken, dxf);
      }
      std::vector<OdString> warnings;
      OdDbFileReadOptions options;
      options.warnings = &warnings;
      // Can be called again for a second, untouched drawing, which is needed after the first has
      // had a layout deleted.
      auto load = [&]() {
        return drawingFile ? odDbLoadDrawing(brokenDwg.data(), brokenDwg.size(), options)
                           : odDbLoadDxf(broken.data(), broken.size(), options);
      };
      OdDbDatabasePtr read = load();
      int told = 0;
      for (const OdString& w : warnings)
        if (narrow(w).find("Layout \"" + narrow(OdString(c.layout)) + "\"") != std::string::npos) {
          ++told;
          EXPECT_NE(narrow(w).find(c.warning), std::string::npos) << narrow(w);
        }
      EXPECT_EQ(told, 1);
      // Together with the count above, this rules out warnings about anything other than the
      // layout that was changed.
      EXPECT_EQ(warnings.size(), std::size_t(told)) << narrow(warnings.front());
      const OdDbObjectId model = read->getModelSpaceId(), paper = read->getPaperSpaceId();
      // Checked for every case: whichever layout was broken, Model must hold the model space and
      // Layout1 the paper space.
      EXPECT_EQ(OdDbBlockTableRecordPtr(model.safeOpenObject())->getLayoutId(), manager()->findLayoutNamed(read, u"Model"));
      EXPECT_EQ(OdDbBlockTableRecordPtr(paper.safeOpenObject())->getLayoutId(), manager()->findLayoutNamed(read, u"Layout1"));
      const OdDbObjectId block = OdDbLayoutPtr(manager()->findLayoutNamed(read, u"Sheet").safeOpenObject())->getBlockTableRecordId();
      EXPECT_NE(block, model);
      EXPECT_NE(block, paper);
      // Compared by handle, because the two ids belong to different drawings. A sheet that got its
      // own block back also has its line; a new block is empty.
      EXPECT_EQ(block.getHandle() == sheetBlock.getHandle(), c.ownBlockBack);
      EXPECT_EQ(entitiesIn(block), c.ownBlockBack ? 1 : 0);

      // Written again, then read again: nothing left to repair.
      warnings.clear();
      if (drawingFile) {
        const std::vector<OdUInt8> again = odDbSaveDrawing(read);
        OdDbDatabasePtr reread = odDbLoadDrawing(again.data(), again.size(), options);
      } else {
        const std::string again = odDbSaveDxf(read);
        OdDbDatabasePtr reread = odDbLoadDxf(again.data(), again.size(), options);
      }
      EXPECT_TRUE(warnings.empty()) << narrow(warnings.front());

      const OdDbObjectId readDoor = OdDbBlockTablePtr(read->getBlockTableId().safeOpenObject())->getAt(u"DOOR");
      // The user's block must belong to no layout after the repair, even where a layout named it
      // in the file.
      EXPECT_TRUE(OdDbBlockTableRecordPtr(readDoor.safeOpenObject())->getLayoutId().isNull());
      // Deleting a layout takes its block along, so a repair that let Sheet share a block would
      // show in the counts below.
      EXPECT_EQ(manager()->deleteLayout(read, u"Sheet"), eOk);
      EXPECT_EQ(read->getModelSpaceId(), model);
      EXPECT_EQ(entitiesIn(model), kModelEntities);
      EXPECT_EQ(entitiesIn(paper), 1);
      EXPECT_EQ(entitiesIn(readDoor), 1);

      // Sheet takes the paper space from the layout it follows.
      OdDbDatabasePtr other = load();
      // Read before Layout1 is deleted, as the paper space is expected to become this very block.
      const OdDbObjectId otherSheet =
          OdDbLayoutPtr(manager()->findLayoutNamed(other, u"Sheet").safeOpenObject())->getBlockTableRecordId();
      EXPECT_EQ(manager()->deleteLayout(other, u"Layout1"), eOk);
      EXPECT_EQ(other->getPaperSpaceId(), otherSheet);
      EXPECT_EQ(entitiesIn(other->getModelSpaceId()), kModelEntities);
    }
}

// A hostile DXF of 20,000 layouts whose blocks are missing reads in time about linear in them: each gets an
// empty sheet of its own, named by the next free number rather than by counting up from the first, and
// the repairs are told in one line with their count.
TEST_F(LayoutTest, ManyLayoutsWithoutBlocksReadInTimeLinearInThem) {
  // Makes sure the saved text already has Model and Layout1 and a layout dictionary to add to.
  manager()->ensureLayouts(db);
  std::string dxf = odDbSaveDxf(db);
  const std::string dictionary = narrow(db->getLayoutDictionaryId().getHandle().ascii());
  constexpr int kLayouts = 20000;
  std::string entries, layouts;
  for (int i = 0; i < kLayouts; ++i) {
    char handle[16];
    // Handles run from 100000 to 104E1F in hexadecimal, far above those of a small new drawing.
    // The block named by each layout, FFFFFFF, lies outside that range and belongs to no object.
    std::snprintf(handle, sizeof handle, "%X", 0x100000 + i);
    const std::string name = "L" + std::to_string(i);
    entries += "  3\r\n" + name + "\r\n350\r\n" + handle + "\r\n";
    // The first group 330 is the owner, the layout dictionary; the one after the AcDbLayout marker
    // is the block. Tab positions start at 2, behind the two standard layouts.
    layouts += std::string("  0\r\nLAYOUT\r\n  5\r\n") + handle + "\r\n330\r\n" + dictionary +
               "\r\n100\r\nAcDbPlotSettings\r\n 70\r\n688\r\n100\r\nAcDbLayout\r\n  1\r\n" + name +
               "\r\n 70\r\n1\r\n 71\r\n" + std::to_string(i + 2) + "\r\n330\r\nFFFFFFF\r\n";
  }
  const std::size_t dict = dxf.find("DICTIONARY\r\n  5\r\n" + dictionary + "\r\n");
  ASSERT_NE(dict, std::string::npos);
  // The next group 0 ends the dictionary's record. Adding 2 keeps the line break that closes its
  // last pair, so the new entries start on a line of their own.
  dxf.insert(dxf.find("\r\n  0\r\n", dict) + 2, entries);
  // Searched for only after the first insertion, which moves everything behind it. The last ENDSEC
  // is the one that closes the objects.
  const std::size_t objectsEnd = dxf.rfind("  0\r\nENDSEC\r\n");
  ASSERT_NE(objectsEnd, std::string::npos);
  dxf.insert(objectsEnd, layouts);

  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  // Only the load is timed, not the building of the text.
  const auto start = std::chrono::steady_clock::now();
  OdDbDatabasePtr read = odDbLoadDxf(dxf.data(), dxf.size(), options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(manager()->countLayouts(read), kLayouts + 2);
  std::set<OdDbObjectId> blocks;
  // Looks at the first, the middle and the last layout; the set then shows that their blocks are
  // three different ones.
  for (int i : {0, kLayouts / 2, kLayouts - 1}) {
    const OdDbObjectId layout = manager()->findLayoutNamed(read, OdString(("L" + std::to_string(i)).c_str()));
    ASSERT_FALSE(layout.isNull()) << i;
    OdDbBlockTableRecordPtr btr = OdDbLayoutPtr(layout.safeOpenObject())->getBlockTableRecordId().safeOpenObject();
    EXPECT_EQ(btr->getLayoutId(), layout);
    EXPECT_EQ(entitiesIn(btr->objectId()), 0);
    blocks.insert(btr->objectId());
  }
  EXPECT_EQ(blocks.size(), 3u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(narrow(warnings[0]), "Layouts repaired: 20000; the first: Layout \"L0\": group 330 names no block "
                                 "record, an empty block record of its own given");
  // The limit is wide for a linear load. Counting up from the first number for each layout would
  // try about 20,000 x 20,000 / 2 = 200 million names.
  EXPECT_LT(seconds, 10.0);
}

TEST_F(LayoutTest, EzdxfReadsTheLayouts) {
  setUpLayouts(db, validator(), manager());
  const std::filesystem::path dir = fileTestFolder("layouts");
  const std::filesystem::path file = dir / "layouts.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  // The DXF has been written by now, so the writing is exercised even where ezdxf is missing.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::filesystem::path out = dir / "layouts.txt";
  const std::string script =
      "import ezdxf,sys\n"
      "d=ezdxf.readfile(sys.argv[1])\n"
      "rows=[]\n"
      "for l in d.layouts:\n"
      "  x=l.dxf_layout.dxf\n"
      "  rows.append('%s|%s|%s|%.1fx%.1f|%d' % (l.name,x.plot_configuration_file,x.paper_size,"
      "x.paper_width,x.paper_height,x.plot_rotation))\n"
      "open(sys.argv[2],'w').write('\\n'.join(sorted(rows)))\n";
  std::ofstream(dir / "read.py") << script;
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' '" +
                          out.string() + "' 2>'" + (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Sizes are in millimetres, so Letter shows as 215.9 by 279.4, and the last figure is the
  // rotation in quarter turns. The rows are sorted by name and do not depend on the order in the
  // file.
  EXPECT_EQ(text,
            "Layout1|Office|A4|210.0x297.0|1\n"
            "Model|Office|Letter|215.9x279.4|0\n"
            "Sheet|Wide|A3L|420.0x297.0|3");
  std::filesystem::remove_all(dir);
}

// A layout's own viewport is its block's first viewport entity and is active until a floating one is made
// so; the floating one stays active through the drawing file and DXF. A layout without viewports has none.
TEST_F(LayoutTest, TheActiveViewportIsTheLayoutsOwnUntilAFloatingOneIsMadeActive) {
  // Makes the layouts first, so that Layout1 can be found and its viewports asked for while it
  // still has none.
  manager()->ensureLayouts(db);
  OdDbObjectId layoutId = manager()->findLayoutNamed(db, u"Layout1");
  {
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    EXPECT_TRUE(layout->overallVportId().isNull());
    EXPECT_TRUE(layout->activeViewportId().isNull());
  }
  OdDbObjectId overall, floating;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr own = OdDbViewport::createObject();
    // Appended first, which is what makes it the layout's own viewport; with the two swapped, the
    // window would be taken for it.
    overall = paper->appendOdDbEntity(own);
    OdDbViewportPtr window = OdDbViewport::createObject();
    // The height of 40 marks the floating viewport, so it can be recognised after a reload.
    window->setViewHeight(40);
    floating = paper->appendOdDbEntity(window);
  }
  {
    OdDbLayoutPtr layout = layoutId.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(layout->overallVportId(), overall);
    EXPECT_EQ(layout->activeViewportId(), overall);
    layout->setActiveViewportId(floating);
  }
  // Answers the handle, which stays the same through a file, where an object id is good only in
  // its own drawing.
  auto activeHandle = [this](OdDbDatabase* in) {
    OdDbLayoutPtr layout = manager()->findLayoutNamed(in, u"Layout1").safeOpenObject();
    OdDbViewportPtr active = layout->activeViewportId().safeOpenObject();
    EXPECT_DOUBLE_EQ(active->viewHeight(), 40);
    EXPECT_NE(layout->activeViewportId(), layout->overallVportId());
    return layout->activeViewportId().getHandle().ascii();
  };
  const OdString handle = floating.getHandle().ascii();
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  // The loaded drawing is a temporary that lasts to the end of the statement, which is enough
  // because only text is kept from it.
  EXPECT_EQ(activeHandle(odDbLoadDrawing(image.data(), image.size(), strict)), handle);
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_EQ(activeHandle(odDbLoadDxf(dxf.data(), dxf.size())), handle);
}

// A viewport's own frozen layers: each once, null ids passed over, thawed one by one or all; in use for
// purge; kept through the drawing file, DXF (read by ezdxf too) and a copy into another drawing, whose
// layers they then are.
TEST_F(LayoutTest, AViewportKeepsItsFrozenLayers) {
  OdDbObjectId walls, doors;
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (const char16_t* name : {u"Walls", u"Doors"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      (name[0] == u'W' ? walls : doors) = layers->add(layer);
    }
  }
  OdDbObjectId windowId;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr window = OdDbViewport::createObject();
    window->setCenterPoint(OdGePoint3d(100, 100, 0));
    window->setWidth(80);
    window->setHeight(60);
    // Walls comes twice with a null id in between, and the list ends as Walls, Doors in the order
    // first named. The viewport is not in a drawing yet, so this works before it is appended.
    window->freezeLayersInViewport({walls, OdDbObjectId(), walls, doors});
    OdDbObjectIdArray frozen;
    window->getFrozenLayerList(frozen);
    EXPECT_EQ(frozen, (OdDbObjectIdArray{walls, doors}));
    // Layer 0 was not frozen in this viewport, and thawing it along with Doors changes nothing
    // else.
    window->thawLayersInViewport({doors, db->getLayerZeroId()});
    EXPECT_TRUE(window->isLayerFrozenInViewport(walls));
    EXPECT_FALSE(window->isLayerFrozenInViewport(doors));
    EXPECT_FALSE(window->isLayerFrozenInViewport(OdDbObjectId()));
    // Frozen again, so that both layers are on the list for the saves and the copy below.
    window->freezeLayersInViewport({doors});
    windowId = paper->appendOdDbEntity(window);
  }
  // Joins the names of the layers frozen in the paper space's viewports, in the order they are
  // stored, passing over other entities.
  auto frozenNames = [](OdDbDatabase* in) {
    OdDbBlockTableRecordPtr paper = in->getPaperSpaceId().safeOpenObject();
    OdString names;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().safeOpenObject());
      if (viewport.isNull()) continue;
      OdDbObjectIdArray frozen;
      viewport->getFrozenLayerList(frozen);
      for (const OdDbObjectId& id : frozen) {
        // A copied viewport must name layers of the drawing it is in now, not those of the drawing
        // it came from.
        EXPECT_EQ(id.database(), in);
        names += OdDbSymbolTableRecordPtr(id.safeOpenObject())->getName() + OdString(u";");
      }
    }
    return names;
  };
  EXPECT_EQ(frozenNames(db), OdString(u"Walls;Doors;"));
  OdDbObjectIdArray purged{walls, doors};
  // Purge keeps in the array the objects that could be removed, so an empty array means both
  // layers count as used.
  db->purge(purged);
  EXPECT_TRUE(purged.isEmpty()) << "a layer frozen in a viewport is in use";
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  EXPECT_EQ(frozenNames(odDbLoadDrawing(image.data(), image.size(), strict)), OdString(u"Walls;Doors;"));
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_EQ(frozenNames(odDbLoadDxf(dxf.data(), dxf.size())), OdString(u"Walls;Doors;"));
  {
    OdDbDatabasePtr other = OdDbDatabase::create();
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcWblkObjects);
    mapping->setDestDb(other);
    // Only the viewport is asked for. Its layers have to come along because it refers to them, as
    // the new drawing has neither Walls nor Doors.
    other->wblockCloneObjects({windowId}, other->getPaperSpaceId(), *mapping, OdDb::kDrcIgnore);
    EXPECT_EQ(frozenNames(other), OdString(u"Walls;Doors;"));
  }
  {
    OdDbViewportPtr window = windowId.safeOpenObject(OdDb::kForWrite);
    window->thawAllLayersInViewport();
    EXPECT_FALSE(window->isLayerFrozenInViewport(walls));
    // Leaves Doors alone on the list, so the DXF read by ezdxf below also shows that the thaw has
    // reached the file.
    window->freezeLayersInViewport({doors});
  }
  const std::filesystem::path dir = fileTestFolder("viewport-frozen");
  const std::filesystem::path file = dir / "frozen.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::string script =
      "import ezdxf,sys\n"
      "d=ezdxf.readfile(sys.argv[1])\n"
      "print(';'.join(';'.join(v.frozen_layers) for v in d.query('VIEWPORT')))\n";
  std::ofstream(dir / "read.py") << script;
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' >'" +
                          (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Doors\n");
  std::filesystem::remove_all(dir);
}

// A layer's properties per viewport: the override where a viewport has one, the layer's own value
// elsewhere; plot styles only by a name the plot-style name dictionary holds. They go through the drawing
// file (read strictly), DXF (ezdxf reads the colour, linetype, lineweight and transparency overrides) and a
// copy of the layer; the dictionary with default and its placeholders are filed as well.
TEST_F(LayoutTest, ALayerKeepsItsPropertiesPerViewport) {
  OdDbObjectId walls, left, right, dashed;
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Walls");
    layer->setColorIndex(3);
    walls = layers->add(layer);
    OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(u"Dashed");
    dashed = linetypes->add(linetype);
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectId* id : {&left, &right}) {
      OdDbViewportPtr window = OdDbViewport::createObject();
      // Sets the windows side by side, at 50 and at 150 with a width of 80, so they do not
      // overlap.
      window->setCenterPoint(OdGePoint3d(id == &left ? 50 : 150, 100, 0));
      window->setWidth(80);
      window->setHeight(60);
      *id = paper->appendOdDbEntity(window);
    }
  }
  {
    OdDbDictionaryWithDefaultPtr names = OdDbDictionaryWithDefault::cast(db->getPlotStyleNameDictionaryId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(names.isNull()) << "a new drawing's plot-style names have a default";
    names->setAt(u"Normal", OdDbPlaceHolder::createObject());
    // The default is an id in the dictionary, so its entry has to be added before it can be named.
    names->setDefaultId(names->getAt(u"Normal"));
    names->setAt(u"Thick", OdDbPlaceHolder::createObject());
  }
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    OdCmColor red;
    red.setColorIndex(1);
    layer->setColor(red, left);
    OdCmColor blue;
    blue.setRGB(0, 0, 255);
    layer->setColor(blue, left);  // replaces the first
    layer->setLinetypeObjectId(dashed, left);
    layer->setLineWeight(OdDb::kLnWt050, right);
    layer->setTransparency(OdCmTransparency(OdUInt8(127)), right);
    EXPECT_EQ(layer->setPlotStyleName(u"Thick", right), eOk);
    // A style name the dictionary lacks is refused and leaves no override, so the left viewport
    // still shows Normal in the text below.
    EXPECT_EQ(layer->setPlotStyleName(u"Unknown", left), eKeyNotFound);
    // Setting an override needs a viewport, whereas reading with a null one gives the layer's own
    // value, as the description does for its first line.
    EXPECT_THROW(layer->setColor(red, OdDbObjectId()), OdError);
  }
  // Hides the shared helper of the same name inside this test. It takes each character as a single
  // byte, which suits the plain ASCII names used here.
  auto narrow = [](const OdString& s) { return std::string(s.c_str(), s.c_str() + s.getLength()); };
  auto describe = [&](OdDbDatabase* in) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTablePtr(in->getLayerTableId().safeOpenObject())->getAt(u"Walls", OdDb::kForRead);
    std::string text;
    // The viewports are found by handle, so the same function works on the drawing and on its
    // reloaded copies. The null id comes first and gives the layer's own values.
    for (const OdDbObjectId& viewport : {OdDbObjectId(), in->getOdDbObjectId(left.getHandle()), in->getOdDbObjectId(right.getHandle())}) {
      bool over = false;
      const OdCmColor c = layer->color(viewport, &over);
      // A true colour is shown as its negative blue part and an indexed one by its number, with a
      // star for an override: RGB 0, 0, 255 becomes "-255*" and the layer's own green "3".
      text += std::to_string(c.isByColor() ? -int(c.blue()) : int(c.colorIndex())) + (over ? "*" : "") + " ";
      text += narrow(OdDbSymbolTableRecordPtr(layer->linetypeObjectId(viewport).safeOpenObject())->getName()) + " ";
      text += std::to_string(int(layer->lineWeight(viewport))) + " ";
      text += std::to_string(int(layer->transparency(viewport).alpha())) + " ";
      text += narrow(layer->plotStyleName(viewport)) + (layer->hasOverrides(viewport) ? " over" : "") + "\n";
    }
    OdDbDictionaryWithDefaultPtr names = OdDbDictionaryWithDefault::cast(in->getPlotStyleNameDictionaryId().openObject());
    text += names.isNull() ? "plain" : narrow(names->nameAt(names->defaultId()));
    text += OdDbPlaceHolder::cast(names->getAt(u"Thick", OdDb::kForRead)).isNull() ? " no placeholder" : " placeholder";
    return text;
  };
  // The lines are the layer itself, then left, then right. Where a viewport overrides nothing the
  // first line's value shows again: left has weight -3 and alpha 255, right has colour 3 and
  // Continuous.
  const std::string expected =
      "3 Continuous -3 255 Normal\n"
      "-255* Dashed -3 255 Normal over\n"
      "3 Continuous 50 127 Thick over\n"
      "Normal placeholder";
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    // Changing the layer's own linetype must leave the override alone, so the left viewport goes
    // on showing Dashed.
    layer->setLinetypeObjectId(db->getLinetypeContinuousId());
  }
  EXPECT_EQ(describe(db), expected);
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  EXPECT_EQ(describe(odDbLoadDrawing(image.data(), image.size(), strict)), expected);
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  EXPECT_EQ(describe(fromDxf), expected);
  auto placeholders = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("ACDBPLACEHOLDER"); at != std::string::npos; at = text.find("ACDBPLACEHOLDER", at + 1)) ++n;
    return n;
  };
  // One placeholder each for Normal and Thick.
  EXPECT_EQ(placeholders(dxf), 2u);
  EXPECT_EQ(placeholders(odDbSaveDxf(fromDxf)), 2u) << "read back, they are not written twice";
  {
    OdDbDatabasePtr other = OdDbDatabase::create();
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcWblkObjects);
    mapping->setDestDb(other);
    other->wblockCloneObjects({walls}, other->getLayerTableId(), *mapping, OdDb::kDrcIgnore);
    OdDbLayerTableRecordPtr copy = OdDbLayerTablePtr(other->getLayerTableId().safeOpenObject())->getAt(u"Walls", OdDb::kForRead);
    ASSERT_FALSE(copy.isNull());
    // Asked without a viewport, the copy gives its own lineweight, so the 0.50 set for the right
    // viewport has not become the layer's.
    EXPECT_EQ(copy->lineWeight(OdDbObjectId()), OdDb::kLnWtByLwDefault);
  }
  const std::filesystem::path dir = fileTestFolder("layer-overrides");
  const std::filesystem::path file = dir / "overrides.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                    "d=ezdxf.readfile(sys.argv[1])\n"
                                    "o=d.layers.get('Walls').get_vp_overrides()\n"
                                    "for v in d.query('VIEWPORT'):\n"
                                    "  h=v.dxf.handle\n"
                                    "  if o.has_overrides(h): print(o.get_color(h),o.get_rgb(h),o.get_linetype(h),o.get_lineweight(h),round(o.get_transparency(h),1))\n"
                                    "print(d.rootdict['ACAD_PLOTSTYLENAME'].dxftype(),sorted(d.rootdict['ACAD_PLOTSTYLENAME'].keys()))\n";
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' >'" +
                          (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The left override is a true colour, so the index column still shows the layer's 3 beside it.
  // An alpha of 127 is a transparency of 1 - 127/255, about 0.5. Both viewports are listed, as
  // each has some override.
  EXPECT_EQ(text,
            "3 (0, 0, 255) Dashed -3 0.0\n"
            "3 None Continuous 50 0.5\n"
            "ACDBDICTIONARYWDFLT ['Normal', 'Thick']\n");
  std::filesystem::remove_all(dir);
}

// What a layout manager's reactor hears, one line per notice.
class Heard : public OdDbLayoutManagerReactor {
public:
  void layoutToBeRemoved(const OdString& name, const OdDbObjectId&) override { say(u"to be removed ", name); }
  void layoutRemoved(const OdString& name, const OdDbObjectId&) override { say(u"removed ", name); }
  void layoutToBeRenamed(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    say(u"to be renamed ", from + OdString(u">") + to);
  }
  void layoutRenamed(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    say(u"renamed ", from + OdString(u">") + to);
  }
  void layoutSwitched(const OdString& name, const OdDbObjectId&) override { say(u"switched ", name); }
  // Builds lines such as "renamed Sheet2>Plans". They are kept in the order heard, so comparing
  // the list checks the sequence of notices too.
  void say(const char16_t* what, const OdString& name) { lines.push_back(OdString(what) + name); }
  std::vector<OdString> lines;
};

TEST_F(LayoutTest, CurrentLayoutRenameAndDeleteTellTheReactors) {
  // Asking gives a drawing no layouts (its handles stay as they were).
  {
    OdDbDatabasePtr fresh = OdDbDatabase::create();
    EXPECT_EQ(manager()->getActiveLayoutName(fresh), OdString(u"Model"));
    // Turning to paper space with no layout made yet still answers Layout1, the name that layout
    // would have.
    fresh->setTILEMODE(false);
    EXPECT_EQ(manager()->getActiveLayoutName(fresh), OdString(u"Layout1"));
    OdDbDictionaryPtr dict = fresh->getLayoutDictionaryId().safeOpenObject();
    EXPECT_EQ(dict->numEntries(), 0u);
  }
  OdStaticRxObject<Heard> heard;
  manager()->addReactor(&heard);
  // Leaves no line in the list, as Heard does not take the notice for a created layout.
  ASSERT_EQ(manager()->createLayout(db, u"Sheet2"), eOk);
  EXPECT_EQ(manager()->getActiveLayoutName(db), OdString(u"Model"));
  // Kept to show later that Layout1 holds the same block after losing the paper space and after
  // getting it back.
  const OdDbObjectId layout1Block = db->getPaperSpaceId();

  // A paper layout not holding the paper space takes it over; the drawing's entities stay where they are.
  ASSERT_EQ(manager()->setCurrentLayout(db, u"sheet2"), eOk);
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(manager()->getActiveLayoutName(db), OdString(u"Sheet2"));
  OdDbLayoutPtr sheet2 = manager()->findLayoutNamed(db, u"Sheet2").safeOpenObject();
  EXPECT_EQ(sheet2->getBlockTableRecordId(), db->getPaperSpaceId());
  // The paper space's name moves with the role: the block of Sheet2 takes it, and Layout1's block
  // gets another name while keeping its id and its entities.
  EXPECT_EQ(OdDbBlockTableRecordPtr(db->getPaperSpaceId().safeOpenObject())->getName(), OdString(u"*Paper_Space"));
  EXPECT_EQ(OdDbLayoutPtr(manager()->findLayoutNamed(db, u"Layout1").safeOpenObject())->getBlockTableRecordId(),
            layout1Block);
  EXPECT_NE(OdDbBlockTableRecordPtr(layout1Block.safeOpenObject())->getName(), OdString(u"*Paper_Space"));
  // Closes the layout before the rename and the delete below, which have to write to it.
  sheet2.release();
  EXPECT_EQ(manager()->setCurrentLayout(db, u"Sheet2"), eOk);  // already current: no notice
  EXPECT_EQ(manager()->setCurrentLayout(db, u"Nowhere"), eKeyNotFound);

  struct Rename { const char16_t *from, *to; OdResult rc; };
  // Refused in turn are a layout that does not exist, the model layout, an empty name, and a name
  // already taken in another letter case. None of them may leave a notice in the list.
  for (const Rename& c : {Rename{u"Nowhere", u"X", eKeyNotFound}, Rename{u"Model", u"Plan", eNotApplicable},
                          Rename{u"Sheet2", u"", eInvalidInput}, Rename{u"Sheet2", u"LAYOUT1", eDuplicateKey}})
    EXPECT_EQ(manager()->renameLayout(db, c.from, c.to), c.rc);
  ASSERT_EQ(manager()->renameLayout(db, u"Sheet2", u"Plans"), eOk);
  EXPECT_TRUE(manager()->findLayoutNamed(db, u"Sheet2").isNull());
  EXPECT_FALSE(manager()->findLayoutNamed(db, u"PLANS").isNull());
  {
    OdDbDictionaryPtr dict = db->getLayoutDictionaryId().safeOpenObject();
    // The dictionary has to be renamed as well as the layout, since its entries are found by that
    // name.
    EXPECT_FALSE(dict->getAt(u"Plans").isNull());
  }

  // The current sheet deleted: the next in tab order takes the paper space and is switched to.
  ASSERT_EQ(manager()->deleteLayout(db, u"Plans"), eOk);
  EXPECT_EQ(manager()->getActiveLayoutName(db), OdString(u"Layout1"));
  EXPECT_EQ(db->getPaperSpaceId(), layout1Block);
  ASSERT_EQ(manager()->setCurrentLayout(db, u"Model"), eOk);
  EXPECT_TRUE(db->getTILEMODE());
  // Removed before the later switch to Sheet3, which would otherwise add a line to the list.
  manager()->removeReactor(&heard);

  // Both removal notices come before the switch to Layout1 that follows from them. The repeated
  // switch to Sheet2 and the refused calls have no line.
  const std::vector<OdString> expected = {
      OdString(u"switched Sheet2"),         OdString(u"to be renamed Sheet2>Plans"), OdString(u"renamed Sheet2>Plans"),
      OdString(u"to be removed Plans"),     OdString(u"removed Plans"),              OdString(u"switched Layout1"),
      OdString(u"switched Model")};
  EXPECT_EQ(heard.lines, expected);

  // Saved and reopened strictly: the sheet left current is current again, with its own entity.
  ASSERT_EQ(manager()->createLayout(db, u"Sheet3"), eOk);
  ASSERT_EQ(manager()->setCurrentLayout(db, u"Sheet3"), eOk);
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr own = OdDbViewport::createObject();
    // The height of 12 marks this viewport, so finding it after the reload shows that Sheet3 still
    // has its own entity.
    own->setViewHeight(12);
    paper->appendOdDbEntity(own);
  }
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr again = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_EQ(manager()->getActiveLayoutName(again), OdString(u"Sheet3"));
  OdDbLayoutPtr sheet3 = manager()->findLayoutNamed(again, u"Sheet3").safeOpenObject();
  EXPECT_EQ(sheet3->getBlockTableRecordId(), again->getPaperSpaceId());
  OdDbViewportPtr own = sheet3->overallVportId().safeOpenObject();
  EXPECT_DOUBLE_EQ(own->viewHeight(), 12);
}

}  // namespace
