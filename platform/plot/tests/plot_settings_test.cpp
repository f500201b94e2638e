// Plot settings through the plot library: the host services' active settings, the layout-manager
// reactor, plot information and its validation, and the utilities that set devices and papers through
// the kit's validator.
#include <cmath>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "OvPlHostAppServices.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotInfo.h"
#include "OvPlUtils.h"
#include "RxObjectImpl.h"
#include "plot_fixture.h"

using namespace plottest;

namespace {

psvPaperInfo sheet(const char16_t* name, double w, double h) {
  psvPaperInfo p;
  p.canonicalName = p.localeName = name;
  p.w = w;
  p.h = h;
  p.units = 1;
  return p;
}

// Devices of the host as the tests want them: "Office" offers A4 (its default), "Narrow" 200 x 300 and
// 300 x 200 and a turned A4, "Tiny" only 100 x 100; "Gone" is listed but has no media.
class TestExtension : public OdDbPlotSettingsValidatorPE {
public:
  OdResult getDeviceList(OdArray<OdString>& list) override {
    for (const char16_t* d : {u"Office", u"Narrow", u"Tiny", u"Gone"}) list.append(OdString(d));
    return eOk;
  }
  OdResult getMediaList(const OdString& device, psvPaperInfoArray& list) override {
    ++mediaCalls;
    if (device == u"Office") list.append(sheet(u"A4", 210, 297));
    else if (device == u"Narrow") {
      list.append(sheet(u"N200x300", 200, 300));
      list.append(sheet(u"N300x200", 300, 200));
      list.append(sheet(u"A4_turned", 297, 210));
      list.append(sheet(u"N2", 297, 210));
    } else if (device == u"Tiny") list.append(sheet(u"T100", 100, 100));
    else return eInvalidInput;
    return eOk;
  }
  OdResult getDefaultMedia(const OdString& device, OdString& media) override {
    if (device == u"Office") media = u"A4";
    else if (device == u"Narrow") media = u"N300x200";
    else return eInvalidInput;
    return eOk;
  }
  OdResult getClosestMediaName(const OdString&, double, double, int, bool, OdString&) override {
    return eNotImplementedYet;
  }
  OdResult getPlotStyleSheetList(OdArray<OdString>&) override { return eOk; }
  int mediaCalls = 0;
};

// Counts the validator's calls; otherwise the kit's.
class CountingValidator : public OdDbPlotSettingsValidator {
public:
  OdResult setPlotCfgName(OdDbPlotSettings* s, const OdString& d, const OdString& m) override {
    ++calls;
    return OdDbPlotSettingsValidator::setPlotCfgName(s, d, m);
  }
  int calls = 0;
};

class PlotSettingsTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    OdDbPlotSettingsValidator::desc()->addX(OdDbPlotSettingsValidatorPE::desc(), &extension);
    db = OdDbDatabase::create();
  }
  void TearDown() override {
    OdDbPlotSettingsValidator::desc()->delX(OdDbPlotSettingsValidatorPE::desc());
    PlotTest::TearDown();
  }
  OdDbPlotSettingsValidator* kitValidator() { return db->appServices()->plotSettingsValidator(); }
  OdDbLayoutPtr layout(const char16_t* name, OdDb::OpenMode mode = OdDb::kForRead) {
    return db->appServices()->layoutManager()->findLayoutNamed(db, name).safeOpenObject(mode);
  }

  OdStaticRxObject<TestExtension> extension;
  OdDbDatabasePtr db;
};

// ---- host services

TEST_F(PlotSettingsTest, InternalServicesKeepACopyOfTheActiveSettings) {
  OrvaPlotInternalServices* s = ovplHostAppServices()->orvaInternalServices();
  ASSERT_EQ(ovplHostAppServices()->orvaInternalServices(), s);
  EXPECT_EQ(s->numOfCopies(), 1);
  EXPECT_FALSE(s->isPrintToFile());
  EXPECT_EQ(s->printerGraphicDeviceType(), 0);
  EXPECT_TRUE(s->activePlotSettings().isNull());
  EXPECT_TRUE(s->previousModelPlotSettings().isNull());
  EXPECT_TRUE(s->previousLayoutPlotSettings().isNull());
  EXPECT_EQ(ovplHostAppServices()->getPlotLogger(), nullptr);

  // A null pointer changes nothing (it is not dereferenced).
  s->setActivePlotSettings(OdDbPlotSettingsPtr());
  EXPECT_TRUE(s->activePlotSettings().isNull());

  OdDbPlotSettingsPtr first = OdDbPlotSettings::createObject();
  kitValidator()->setPlotCfgName(first, u"Office");
  s->setActivePlotSettings(first);
  const OdDbPlotSettings* active = s->activePlotSettings().get();
  ASSERT_NE(active, nullptr);
  EXPECT_NE(active, first.get());
  EXPECT_EQ(active->database(), nullptr);  // settings of no database leave it

  // The second call copies into the same object and moves it to the settings' database.
  OdDbLayoutPtr l1 = layout(u"Layout1", OdDb::kForWrite);
  kitValidator()->setPlotCfgName(l1, u"Narrow");
  OdDbPlotSettingsPtr resident = OdDbPlotSettings::createObject();
  OdDbDictionaryPtr(db->getPlotSettingsDictionaryId().safeOpenObject(OdDb::kForWrite))->setAt(u"Page", resident);
  kitValidator()->setPlotCfgName(resident, u"Narrow");
  s->setActivePlotSettings(resident);
  EXPECT_EQ(s->activePlotSettings().get(), active);
  EXPECT_EQ(active->getPlotCfgName(), OdString(u"Narrow"));
  EXPECT_EQ(active->database(), db.get());
  kitValidator()->setPlotCfgName(resident, u"Office");  // later changes do not reach the copy
  EXPECT_EQ(active->getPlotCfgName(), OdString(u"Narrow"));

  s->setPreviousModelPlotSettings(first);
  EXPECT_EQ(first->numRefs(), 2);
  s->setPreviousModelPlotSettings(OdDbPlotSettingsPtr());
  EXPECT_EQ(first->numRefs(), 1);
}

TEST_F(PlotSettingsTest, NewLayoutsTakeTheDefaultDevice) {
  OdDbLayoutManager* manager = db->appServices()->layoutManager();
  OvPlLayoutManagerReactor::rxInit();
  OdSmartPtr<OdDbLayoutManagerReactor> reactor = OvPlLayoutManagerReactor::createObject();
  ASSERT_FALSE(reactor.isNull());
  EXPECT_EQ(reactor->numRefs(), 1);
  manager->addReactor(reactor);

  // No default device yet: the layout keeps its own.
  ASSERT_EQ(manager->createLayout(db, u"Before"), eOk);
  EXPECT_EQ(layout(u"Before")->getPlotCfgName(), OdString(u"none_device"));

  ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, u"Narrow");
  ASSERT_EQ(manager->createLayout(db, u"After"), eOk);
  OdDbLayoutPtr after = layout(u"After");
  EXPECT_EQ(after->getPlotCfgName(), OdString(u"Narrow"));
  EXPECT_EQ(after->getCanonicalMediaName(), OdString(u"N300x200"));
  EXPECT_EQ(after->plotRotation(), OdDbPlotSettings::k90degrees);

  // A device differing only in case is not the default: the layout is set (the validator names it as
  // the host lists it) and turned.
  ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, u"narrow");
  EXPECT_EQ(kitValidator()->setPlotCfgName(layout(u"Layout1", OdDb::kForWrite), u"Narrow", u"N2"), eOk);
  OdDbObjectId id = manager->findLayoutNamed(db, u"Layout1");
  reactor->layoutCreated(u"Layout1", id);
  EXPECT_EQ(layout(u"Layout1")->getCanonicalMediaName(), OdString(u"N300x200"));
  EXPECT_EQ(layout(u"Layout1")->plotRotation(), OdDbPlotSettings::k90degrees);
  // Already on the default device: nothing changes, not even the rotation.
  ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, u"Narrow");
  kitValidator()->setPlotRotation(layout(u"Layout1", OdDb::kForWrite), 2);
  reactor->layoutCreated(u"Layout1", id);
  EXPECT_EQ(layout(u"Layout1")->plotRotation(), OdDbPlotSettings::k180degrees);
  reactor->layoutCreated(u"None", OdDbObjectId());  // a null id is passed over

  manager->removeReactor(reactor);
  reactor.release();
  OvPlLayoutManagerReactor::rxUninit();
}

// ---- plot information

class PlotInfoTest : public PlotSettingsTest {
protected:
  void SetUp() override {
    PlotSettingsTest::SetUp();
    if (!OvPlObject::desc()) OvPlObject::rxInit();
    OvPlPlotInfo::rxInit();
    OvPlPlotPageInfo::rxInit();
    info = OvPlPlotInfo::createObject();
    ASSERT_FALSE(info.isNull());
    // The spooler's "Office" is the current configuration.
    OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
    m->refreshList(OvPlPlotConfigManager::kPrinters);
    ASSERT_EQ(m->setCurrentConfig(current, u"Office"), Orva::eOk);
    current->refreshMediaNameList();
    current->getCanonicalMediaNameList(officeMedia);
    ASSERT_FALSE(officeMedia.isEmpty());
  }
  void TearDown() override {
    info.release();
    OvPlPlotPageInfo::rxUninit();
    OvPlPlotInfo::rxUninit();
    PlotSettingsTest::TearDown();
  }
  OvPlPlotInfoPtr info;
  OdSmartPtr<OvPlPlotConfig> current;
  OdArray<OdString> officeMedia;
};

TEST_F(PlotInfoTest, ValidationStatuses) {
  OvPlPlotInfoValidator validator;
  EXPECT_EQ(validator.mediaBoundsWeight(), 0);
  EXPECT_EQ(validator.mediaMatchingThreshold(), 0u);
  EXPECT_EQ(validator.matchingPolicy(), OvPlPlotInfoValidator::kMatchDisabled);
  EXPECT_EQ(validator.isCustomPossible(*info), 0u);

  // No layout comes first, even without settings.
  EXPECT_EQ(validator.validate(*info), Orva::eNoLayout);
  const OdDbObjectId paper = db->appServices()->layoutManager()->findLayoutNamed(db, u"Layout1");
  const OdDbObjectId model = db->appServices()->layoutManager()->findLayoutNamed(db, u"Model");
  info->setLayout(paper);
  EXPECT_EQ(validator.validate(*info), Orva::eInvalidPlotInfo);  // no override settings

  // The override's device is the current configuration's, so its medium is checked (without case).
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  kitValidator()->setPlotCfgName(ps, u"Office");
  ASSERT_EQ(current->deviceName(), OdString(u"Office"));
  struct Case {
    const char* what;
    OdString media;
    int type;
    const char16_t* view;
    OdDbObjectId layout;
    bool modelSettings;
    int status;
  } cases[] = {
      {"a medium the configuration lacks", u"Nothing", 5, u"", paper, false, Orva::eInvalidMedia},
      {"its medium in another case", OdString(), 5, u"", paper, false, Orva::eOk},
      {"model settings on paper space", OdString(), 5, u"", paper, true, Orva::eModelSpaceMismatch},
      {"a view plot without a view", OdString(), 3, u"", paper, false, Orva::eNoViewName},
      {"a view plot with one", OdString(), 3, u"Front", paper, false, Orva::eOk},
      {"a layout plot of model space", OdString(), 5, u"", model, true, Orva::eInvalidPlotInfo},
      {"an extents plot of model space", OdString(), 1, u"", model, true, Orva::eOk},
  };
  OdString lowered = officeMedia[0];
  lowered.makeLower();
  ASSERT_NE(lowered, officeMedia[0]);
  for (const Case& c : cases) {
    OvPlPlotInfoPtr pi = OvPlPlotInfo::createObject();
    pi->setLayout(c.layout);
    // The medium of the settings as the test wants it, whatever the test's extension offers.
    OdDbPlotSettingsPtr s = OdDbPlotSettings::createObject();
    s->copyFrom(ps);
    struct Open : OdDbPlotSettings {
      static void media(OdDbPlotSettings* p, const OdString& m) { static_cast<Open*>(p)->m_ps.mediaName = m; }
    };
    Open::media(s, c.media.isEmpty() ? lowered : c.media);
    kitValidator()->setPlotType(s, c.type);
    kitValidator()->setPlotViewName(s, c.view);
    s->setModelType(c.modelSettings);
    pi->setOverrideSettings(s);
    EXPECT_EQ(validator.validate(*pi), c.status) << c.what;
    EXPECT_EQ(pi->isValidated(), c.status == Orva::eOk) << c.what;
    if (c.status == Orva::eOk) {
      EXPECT_EQ(pi->validatedConfig(), current.get());
      EXPECT_NE(pi->validatedSettings(), s.get());
      EXPECT_EQ(pi->validatedSettings()->getCanonicalMediaName(), lowered);
    }
  }

  // The standard configuration number 0 is refused even with a medium that matches.
  OdDbPlotSettingsPtr none = OdDbPlotSettings::createObject();
  none->copyFrom(ps);
  struct Open : OdDbPlotSettings {
    static void device(OdDbPlotSettings* p, const OdString& d) { static_cast<Open*>(p)->m_ps.cfgName = d; }
  };
  Open::device(none, u"None");
  info->setOverrideSettings(none);
  EXPECT_EQ(validator.validate(*info), Orva::eInvalidPlotInfo);
}

TEST_F(PlotInfoTest, CopiesShareTheirReferences) {
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  kitValidator()->setPlotCfgName(ps, u"Office");
  info->setLayout(layout(u"Layout1")->objectId());
  info->setOverrideSettings(ps);
  info->setValidatedSettings(ps);
  info->setValidatedConfig(current);
  info->setDeviceOverride(current.get());
  info->setRectDraw({1, 2, 3, 4});
  EXPECT_NE(info->overrideSettings(), ps.get());  // a private copy
  EXPECT_NE(info->deviceOverride(), current.get());
  EXPECT_EQ(info->deviceOverride()->deviceName(), OdString(u"Office"));

  OvPlPlotInfoPtr copy = OvPlPlotInfo::createObject();
  copy->copyFrom(info);
  EXPECT_EQ(copy->layout(), info->layout());
  EXPECT_EQ(copy->overrideSettings(), info->overrideSettings());
  EXPECT_EQ(copy->deviceOverride(), info->deviceOverride());
  EXPECT_EQ(copy->validatedConfig(), current.get());
  EXPECT_EQ(copy->rectDraw().bottom, 4);
  EXPECT_TRUE(copy->isValidated());
  // The setter replaces the reference: the other copy keeps its settings.
  const OdDbPlotSettings* shared = info->validatedSettings();
  copy->setValidatedSettings(ps);
  EXPECT_EQ(info->validatedSettings(), shared);
  EXPECT_NE(copy->validatedSettings(), shared);
  copy->copyFrom(copy.get());  // from itself: nothing
  EXPECT_FALSE(copy->isCompatibleDocument(info));
  EXPECT_EQ(copy->currentPage(), 1);
  EXPECT_EQ(copy->numPreviewPages(), 1);

  for (auto [source, code] : {std::pair<const OdRxObject*, int>{nullptr, 20}, {current.get(), 39}}) {
    try {
      copy->copyFrom(source);
      ADD_FAILURE() << code;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), code);
    }
  }
  try {
    OvPlPlotInfo::rxInit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  EXPECT_TRUE(OvPlPlotPageInfo::createObject().isNull());
  OvPlPlotPageInfo page;
  EXPECT_EQ(page.entityCount() + page.rasterCount() + page.oleObjectCount() + page.gradientCount(), 0);
}

// ---- utilities

TEST_F(PlotSettingsTest, SetPlotCfgNameFallsBackToTheClosestPaper) {
  OdStaticRxObject<CountingValidator> counting;
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  ASSERT_EQ(kitValidator()->setPlotCfgName(ps, u"Office", u"A4"), eOk);
  OdString device = u"Office";
  // Unchanged: true without asking the validator (even a null one).
  EXPECT_TRUE(OvPlUtils::setPlotCfgName2Validator(ps, &counting, device, u"A4", true));
  EXPECT_TRUE(OvPlUtils::setPlotCfgName2Validator(ps, nullptr, device, u"A4", true));
  EXPECT_EQ(counting.calls, 0);
  EXPECT_FALSE(OvPlUtils::setPlotCfgName2Validator(ps, nullptr, device, u"A4", false));
  EXPECT_FALSE(OvPlUtils::setPlotCfgName2Validator(nullptr, &counting, device, u"A4", false));

  struct Case {
    const char* what;
    const char16_t* device;
    double w0, h0;  // the paper before
    const char16_t* media;
    const char16_t* chosen;
    int rotation;
    const char16_t* deviceAfter;
    int units;  // a paper taken brings its own; no paper keeps the inches
  } cases[] = {
      // 210 x 297 on "Narrow": A4 turned scores 0 and ends the search before N2; landscape, so turned.
      {"the closest paper, turned", u"Narrow", 210, 297, u"A4", u"A4_turned", 1, u"Narrow", 1},
      // 200 x 290: N200x300 scores 10, stays portrait.
      {"the closest portrait paper", u"Narrow", 200, 290, u"A4", u"N200x300", 0, u"Narrow", 1},
      // The only paper of "Tiny" is kept whatever it scores; square counts as portrait turned.
      {"the only paper", u"Tiny", 210, 297, u"A4", u"T100", 1, u"Tiny", 1},
      // A device the validator refuses with and without media.
      {"an unknown device", u"Nobody", 210, 297, u"A4", u"none_user_media", 0, u"None", 0},
      {"a listed device without media", u"Gone", 210, 297, u"A4", u"none_user_media", 0, u"None", 0},
  };
  for (const Case& c : cases) {
    OdDbPlotSettingsPtr s = OdDbPlotSettings::createObject();
    ASSERT_EQ(kitValidator()->setPlotCfgName(s, u"Office", u"A4"), eOk);
    kitValidator()->setPlotPaperUnits(s, OdDbPlotSettings::kInches);
    kitValidator()->setCustomPrintScale(s, 1, 100);
    if (c.w0 != 210) {
      struct Open : OdDbPlotSettings {
        static void size(OdDbPlotSettings* p, double w, double h) {
          static_cast<Open*>(p)->m_ps.width = w;
          static_cast<Open*>(p)->m_ps.height = h;
        }
      };
      Open::size(s, c.w0, c.h0);
    }
    OdString dev = c.device;
    EXPECT_FALSE(OvPlUtils::setPlotCfgName2Validator(s, kitValidator(), dev, c.media, false)) << c.what;
    EXPECT_EQ(dev.str(), c.deviceAfter) << c.what;
    EXPECT_EQ(s->getCanonicalMediaName().str(), c.chosen) << c.what;
    EXPECT_EQ(s->plotRotation(), c.rotation) << c.what;
    // The validator's units, not those the settings had: the scale went over with them (1 inch = 100
    // units is 1 mm = 100 / 25.4), so the plot keeps its size.
    EXPECT_EQ(int(s->plotPaperUnits()), c.units) << c.what;
    double num = 0, den = 0;
    s->getCustomPrintScale(num, den);
    EXPECT_DOUBLE_EQ(num, 1) << c.what;
    EXPECT_DOUBLE_EQ(den, c.units == OdDbPlotSettings::kInches ? 100 : 100 / 25.4) << c.what;
  }
  // A medium the device offers: true.
  device = u"Narrow";
  EXPECT_TRUE(OvPlUtils::setPlotCfgName2Validator(ps, kitValidator(), device, u"N2", false));
}

TEST_F(PlotSettingsTest, PlotDefaultsAndDefaultPrinterOnLayouts) {
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  OvPlUtils::setPlotDefaults2Validator(ps, kitValidator());
  EXPECT_EQ(ps->plotType(), OdDbPlotSettings::kExtents);
  EXPECT_TRUE(ps->useStandardScale());
  EXPECT_EQ(ps->stdScaleType(), OdDbPlotSettings::kScaleToFit);
  EXPECT_TRUE(ps->plotCentered());
  OvPlUtils::setPlotDefaults2Validator(ps, nullptr);  // nothing to set through
  OvPlUtils::applyDefaultPrinterToLayouts(nullptr);

  // Three layouts; "Sheet" already on the default device keeps its rotation.
  ASSERT_EQ(db->appServices()->layoutManager()->createLayout(db, u"Sheet"), eOk);
  kitValidator()->setPlotCfgName(layout(u"Sheet", OdDb::kForWrite), u"Office");
  kitValidator()->setPlotRotation(layout(u"Sheet", OdDb::kForWrite), 2);
  ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, u"Office");
  OvPlUtils::applyDefaultPrinterToLayouts(db);
  for (const char16_t* name : {u"Model", u"Layout1", u"Sheet"}) {
    OdDbLayoutPtr l = layout(name);
    EXPECT_EQ(l->getPlotCfgName(), OdString(u"Office"));
    EXPECT_EQ(l->getCanonicalMediaName(), OdString(u"A4"));
    EXPECT_EQ(l->plotRotation(), name == OdString(u"Sheet") ? 2 : 1);
  }
}

}  // namespace
