/*
 * Exercises the plot configuration, its device record and the process-wide configuration manager
 * against printers set through winspool and folders made on disk. The first tests work on a
 * configuration directly, putting chosen media records and capabilities into its implementation.
 * The manager tests go through a fixed order: set printers or folders, refresh the manager's list,
 * select a device by name, then read the current configuration back. Because the manager outlives
 * a single test, its state carries over within one process. Reference counts and pointer identity
 * tell a reused configuration from a rebuilt one.
 */
#include <fstream>

#include "OvPlPlotConfigManager.h"
#include "OvPlotTools.h"
#include "plot_fixture.h"
#include "win/path.h"

using namespace plottest;

namespace {

// Reaches into the implementation so a test can replace the media list and the plot-to-file
// capability without a printer that has them.
class TestConfig : public OvPlPlotConfig {
public:
  TestConfig(const char16_t* device) : OvPlPlotConfig(OvString(device), OvString(), 0) {}
  // A reference to the live list, not a copy: what a test clears or appends here is what the media
  // queries then read.
  psvPaperInfoArray& media() { return OvPlPlotConfigImpl::getImpl(this)->m_mediaList; }
  void setCapability(PlotToFileCapability c) { OvPlPlotConfigImpl::getImpl(this)->m_plotToFileCapability = c; }
};

// Makes a media record whose four margins all differ, so that a mix-up of sides shows: bounds read
// from it must run from (1, 2), left and top, to (3, 4), right and bottom.
psvPaperInfo record(const char16_t* canonical, const char16_t* local, double w, double h) {
  psvPaperInfo r;
  r.canonicalName = canonical;
  r.localeName = local;
  r.w = w;
  r.h = h;
  r.left = 1;
  r.top = 2;
  r.right = 3;
  r.bottom = 4;
  r.units = 1;
  return r;
}

TEST_F(PlotTest, ConfigurationMediaQueries) {
  TestConfig config(u"Office");
  config.refreshMediaNameList();
  ASSERT_EQ(config.media().size(), 4u);
  // Filled once: a changed printer is not asked again.
  winspool::setPrinters({});
  // Without this reset the unchanged count could come from cached printer data rather than from
  // the configuration's own list.
  OvPlPrinterInfo::resetCache();
  config.refreshMediaNameList();
  EXPECT_EQ(config.media().size(), 4u);

  OdArray<OdString> names;
  names.append(OdString(u"x"));
  names.append(OdString(u"y"));
  // The query appends and does not clear: the two names already there keep indices 0 and 1, and
  // the four media follow, which makes six with Letter first at index 2.
  config.getCanonicalMediaNameList(names);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[0], u"x");
  EXPECT_EQ(names[2], u"Letter");
  EXPECT_EQ(names[3], u"USER9");

  // Two records whose names differ only in case. The lookup ignores case and the later record
  // wins, even when the earlier one matches the asked name exactly.
  config.media().clear();
  config.media().append(record(u"ISO_A4", u"first", 210, 297));
  config.media().append(record(u"iso_a4", u"second", 100, 200));
  OdString local = u"unchanged";
  config.getLocalMediaName(u"Iso_A4", local);
  EXPECT_EQ(local, u"second");
  OdGePoint2d page(-1, -1);
  OdGeBoundBlock2d bounds;
  // The page size comes back with width and height exchanged: the second record, 100 by 200, is
  // answered as (200, 100).
  config.getMediaBounds(u"ISO_A4", page, bounds);
  EXPECT_EQ(page, OdGePoint2d(200, 100));
  // With the later record gone the first one answers, so 210 by 297 becomes (297, 210).
  config.media().removeLast();
  config.getMediaBounds(u"ISO_A4", page, bounds);
  EXPECT_EQ(page, OdGePoint2d(297, 210));
  EXPECT_EQ(bounds.minPoint(), OdGePoint2d(1, 2));
  EXPECT_EQ(bounds.maxPoint(), OdGePoint2d(3, 4));
  // A name that is not in the list leaves the caller's string as it was.
  local = u"unchanged";
  config.getLocalMediaName(u"none", local);
  EXPECT_EQ(local, u"unchanged");

  OdString name = u"x";
  config.getCanonicalMediaName(9, name);
  EXPECT_EQ(name, u"A4");
  // Unlike the lookup by name, a number without a medium empties the string, so the A4 of the
  // previous call does not linger.
  config.getCanonicalMediaName(119, name);
  EXPECT_TRUE(name.isEmpty());
}

TEST_F(PlotTest, ConfigurationFlagsAndCopies) {
  TestConfig config(u"Office");
  EXPECT_EQ(config.setPlotToFile(true), Orva::eOk);
  EXPECT_TRUE(config.isPlotToFile());
  // Once the device cannot plot to file, the setter refuses any change, even switching the flag
  // off, and the flag keeps its last value, here true.
  config.setCapability(OvPlPlotConfig::kNoPlotToFile);
  EXPECT_EQ(config.setPlotToFile(false), Orva::ePlotToFileImpossible);
  EXPECT_TRUE(config.isPlotToFile());
  EXPECT_FALSE(config.saveToPC3(u"/tmp/x.pc3"));
  OvString ext;
  EXPECT_EQ(config.getDefaultFileExtension(ext), Orva::eOk);
  EXPECT_EQ(ext, u".dwf");
  EXPECT_EQ(config.isCustomPossible(1, 2, true, 3, 1, u"x"), 0u);

  // The source's list is filled before copying, so the empty list found in the copy is not simply
  // one that was empty to begin with.
  config.refreshMediaNameList();
  OvPlPlotConfig copy(config);
  EXPECT_EQ(copy.deviceName(), u"Office");
  EXPECT_EQ(copy.plotToFileCapability(), OvPlPlotConfig::kNoPlotToFile);
  EXPECT_TRUE(copy.isPlotToFile());
  OdArray<OdString> names;
  copy.getCanonicalMediaNameList(names);
  EXPECT_TRUE(names.isEmpty());  // the media list is not copied

  // The inner handler checks the error code and then throws again, because EXPECT_THROW has to see
  // the exception leave the statement.
  EXPECT_THROW(
      try { copy.copyFrom(nullptr); } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNullObjectPointer);
        throw;
      },
      OdError);
  // A configuration and a device record do not copy into each other: both directions throw
  // eWrongObjectType, and a call that returns normally reaches ADD_FAILURE.
  OvPlPlotConfigInfo info(u"A", u"", OvPlPlotConfigInfo::kSystemPrinter);
  try {
    copy.copyFrom(&info);
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eWrongObjectType);
  }
  try {
    info.copyFrom(&copy);
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eWrongObjectType);
  }
  // Records copy by value: renaming the copy to B leaves the source at A until it is assigned.
  OvPlPlotConfigInfo other(info);
  other.setDeviceName(u"B");
  EXPECT_EQ(info.deviceName(), u"A");
  info = other;
  EXPECT_EQ(info.deviceName(), u"B");
  OvPlPlotConfigInfo blank;
  EXPECT_EQ(blank.deviceType(), OvPlPlotConfigInfo::kUnknown);

  // The dashes mark fields before the call, so a field that was overwritten or emptied can be told
  // from one left alone. For a known printer the last field is emptied.
  OvString driver = u"-", location = u"-", comment, port, server, extra = u"-";
  config.getDescriptionFields(driver, location, comment, port, server, extra);
  EXPECT_EQ(driver, u"WINSPOOL");
  EXPECT_EQ(location, u"Room 2");
  EXPECT_EQ(port, u"FILE:");
  EXPECT_TRUE(extra.isEmpty());
  // No printer has this name, so the driver string must still hold its dash afterwards.
  TestConfig nobody(u"Nobody");
  driver = u"-";
  nobody.getDescriptionFields(driver, location, comment, port, server, extra);
  EXPECT_EQ(driver, u"-");
}

TEST_F(PlotTest, RuntimeClasses) {
  // Fixtures of other tests leave the base class registered; it is given back as found.
  const bool baseRegistered = OvPlObject::desc() != nullptr;
  if (baseRegistered) OvPlObject::rxUninit();
  OvPlObject::rxInit();
  OvPlPlotConfig::rxInit();
  OvPlPlotConfigInfo::rxInit();
  // Registering a class twice is an error, which is why the registration found at the start had to
  // be taken away first.
  try {
    OvPlObject::rxInit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  // A configuration cannot be made through its class descriptor, which answers null, while the
  // base class can and hands out an object with a single reference.
  EXPECT_TRUE(OvPlPlotConfig::createObject().isNull());
  OdRxObjectPtr object = OvPlObject::createObject();
  ASSERT_FALSE(object.isNull());
  EXPECT_EQ(object->numRefs(), 1);
  EXPECT_EQ(object->isA()->name(), u"OvPlObject");
  TestConfig config(u"Office");
  // A cast to the base gives the same address, and a cast to the unrelated sibling gives null
  // rather than throwing.
  EXPECT_EQ(OvPlObject::cast(&config).get(), &config);
  EXPECT_TRUE(OvPlPlotConfigInfo::cast(&config).isNull());
  // The object is given up while its class is still registered; the classes then go in the reverse
  // of the order in which they came.
  object.release();
  OvPlPlotConfigInfo::rxUninit();
  OvPlPlotConfig::rxUninit();
  OvPlObject::rxUninit();
  try {
    OvPlObject::rxUninit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  if (baseRegistered) OvPlObject::rxInit();
}

// Gives the manager three possible devices, two printers and one PC3 file, and three style tables.
// The process id in the folder name keeps tests running side by side out of each other's files.
class ManagerTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("plot_mgr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "plotters");
    std::filesystem::create_directories(dir / "styles");
    // The content does not matter to these tests, which look at names: X.pc3 is listed as a device
    // and notes.txt must be passed over.
    std::ofstream(dir / "plotters" / "X.pc3") << "x";
    std::ofstream(dir / "plotters" / "notes.txt") << "x";
    for (const char* f : {"mono.ctb", "acad.CTB", "named.stb"}) std::ofstream(dir / "styles" / f) << "x";
    ovhost::setPlotterFolders({win::windowsPath((dir / "plotters").string())});
    ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
    winspool::Printer a = office(), b = office();
    a.name = u"A";
    b.name = u"B";
    b.network = true;
    // The network printer is put first on purpose, so finding A ahead of B shows that the manager
    // sorts and does not just keep the given order.
    winspool::setPrinters({b, a});
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    PlotTest::TearDown();
  }
  std::filesystem::path dir;
};

// The manager lives as long as the process (CTest runs each test in a process of its own).
TEST_F(ManagerTest, NoCurrentConfigurationBeforeTheFirst) {
  OdSmartPtr<OvPlPlotConfig> config;
  EXPECT_EQ(ovplPlotConfigManagerPtr()->getCurrentConfig(config), Orva::eNoCurrentConfig);
  EXPECT_TRUE(config.isNull());
}

TEST_F(ManagerTest, ListsDevicesAndBuildsTheCurrentConfiguration) {
  OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
  ASSERT_EQ(m, ovplPlotConfigManagerPtr());
  OdSmartPtr<OvPlPlotConfig> config;
  // Starts from nothing at all. An empty device list still counts as success, and selecting by
  // name then fails and leaves the caller's pointer null.
  winspool::setPrinters({});
  ovhost::setPlotterFolders({});
  m->refreshList(OvPlPlotConfigManager::kAll);
  OdArray<OvPlPlotConfigInfo> devices;
  EXPECT_TRUE(m->getDevicesList(devices));
  EXPECT_TRUE(devices.isEmpty());
  EXPECT_EQ(m->setCurrentConfig(config, u"A"), Orva::eNoSuchDevice);
  EXPECT_TRUE(config.isNull());
  ovhost::setPlotterFolders({win::windowsPath((dir / "plotters").string())});

  winspool::Printer a = office(), b = office();
  a.name = u"A";
  b.name = u"B";
  b.network = true;
  winspool::setPrinters({b, a});
  // New printers and folders are set by now, but a refresh of the styles alone must not pick them
  // up.
  m->refreshList(OvPlPlotConfigManager::kPlotStyles);
  m->getDevicesList(devices);
  EXPECT_TRUE(devices.isEmpty());  // styles alone leave the devices
  // The value 3 reads both printers and plotter files in one refresh, giving A, B and X.pc3.
  m->refreshList(static_cast<OvPlPlotConfigManager::RefreshCode>(3));
  m->getDevicesList(devices);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].deviceName(), u"A");  // local printers first
  EXPECT_EQ(devices[1].deviceName(), u"B");
  EXPECT_EQ(devices[1].fullPath(), u"");
  EXPECT_EQ(devices[1].deviceType(), OvPlPlotConfigInfo::kSystemPrinter);
  EXPECT_EQ(devices[2].deviceName(), u"X.pc3");
  EXPECT_EQ(devices[2].fullPath().str(), win::windowsPath((dir / "plotters").string()) + u"/X.pc3");
  EXPECT_EQ(devices[2].deviceType(), OvPlPlotConfigInfo::kPC3File);

  // Devices are found without regard to case, and the configuration takes the listed spelling,
  // X.pc3, not the one asked for.
  ASSERT_EQ(m->setCurrentConfig(config, u"x.pc3"), Orva::eOk);
  // Holding the first configuration also keeps its address from being used again, so the pointer
  // comparison further down is meaningful.
  OdSmartPtr<OvPlPlotConfig> first = config;
  EXPECT_EQ(first->deviceName(), u"X.pc3");
  EXPECT_EQ(first->deviceType(), 1u);
  ASSERT_EQ(m->setCurrentConfig(config, u"x.pc3"), Orva::eOk);
  OvPlPlotConfig* second = config.get();
  EXPECT_NE(second, first.get());  // the stored name differs in case: a new configuration
  EXPECT_EQ(first->deviceName(), u"X.pc3");  // the replaced one stays valid while it is held
  // Asked for in the exact stored spelling, the current configuration is handed back instead of
  // being rebuilt.
  ASSERT_EQ(m->setCurrentConfig(config, u"X.pc3"), Orva::eOk);
  EXPECT_EQ(config.get(), second);
  OdSmartPtr<OvPlPlotConfig> current;
  EXPECT_EQ(m->getCurrentConfig(current), Orva::eOk);
  EXPECT_EQ(current.get(), second);
  // A failed selection leaves the caller's pointer on the configuration it already had.
  EXPECT_EQ(m->setCurrentConfig(config, u"Nobody"), Orva::eNoSuchDevice);
  EXPECT_EQ(config.get(), second);
}

// A is first in the list when it is selected, and after the refresh B stands in that place. A
// manager that reused its configuration by position would answer B's request with A's.
TEST_F(ManagerTest, ARefreshedListNeverHandsOutAnotherDevicesConfiguration) {
  OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
  m->refreshList(OvPlPlotConfigManager::kPrinters);
  OdSmartPtr<OvPlPlotConfig> config;
  ASSERT_EQ(m->setCurrentConfig(config, u"A"), Orva::eOk);  // the first device: local printers first
  // A goes; B takes its place in the list.
  winspool::Printer b = office();
  b.name = u"B";
  winspool::setPrinters({b});
  OvPlPrinterInfo::resetCache();
  m->refreshList(OvPlPlotConfigManager::kPrinters);
  ASSERT_EQ(m->setCurrentConfig(config, u"B"), Orva::eOk);
  EXPECT_EQ(config->deviceName(), u"B");
  OdSmartPtr<OvPlPlotConfig> current;
  ASSERT_EQ(m->getCurrentConfig(current), Orva::eOk);
  EXPECT_EQ(current->deviceName(), u"B");
}

// PLOT refreshes the list and so builds a new configuration on every run: the manager gives up the one it
// replaces, which stays valid for a caller that still holds it.
TEST_F(ManagerTest, AReplacedConfigurationGoesWithItsLastHolder) {
  OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
  m->refreshList(OvPlPlotConfigManager::kPrinters);
  OdSmartPtr<OvPlPlotConfig> held;
  ASSERT_EQ(m->setCurrentConfig(held, u"A"), Orva::eOk);
  EXPECT_EQ(held->numRefs(), 2);  // the manager's and ours
  // A refresh makes the next selection build anew even for the same device name. In each round the
  // manager drops the one before; two references, the manager's and the local one, show that
  // nothing else keeps the new one alive.
  for (int run = 0; run < 3; ++run) {
    m->refreshList(OvPlPlotConfigManager::kPrinters);
    OdSmartPtr<OvPlPlotConfig> config;
    ASSERT_EQ(m->setCurrentConfig(config, u"A"), Orva::eOk);
    EXPECT_NE(config.get(), held.get());
    EXPECT_EQ(config->numRefs(), 2) << run;
  }
  // The manager let go in the first round, so only this pointer is left, and the object can still
  // be read.
  EXPECT_EQ(held->numRefs(), 1);
  EXPECT_EQ(held->deviceName(), u"A");
  OdSmartPtr<OvPlPlotConfig> current;
  ASSERT_EQ(m->getCurrentConfig(current), Orva::eOk);
  EXPECT_EQ(current->numRefs(), 2);
}

TEST_F(ManagerTest, StandardNamesStylesAndStamp) {
  OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
  struct Name {
    int index;
    const char16_t* name;
  } names[] = {{0, u"None"}, {1, u"Default Windows System Printer.pc3"}, {3, u"DWF6 ePlot.pc3"}, {4, u""},
               {6, u"PublishToWeb DWF.pc3"}, {7, u"PublishToWeb JPG.pc3"}, {8, u"PublishToWeb PNG.pc3"},
               {9, u""}, {-1, u""}};
  // Index 4 has no name, and indices outside the list, 9 and -1, answer an empty string rather
  // than failing.
  for (const Name& n : names)
    EXPECT_EQ(m->getStdConfigName(static_cast<OvPlPlotConfigManager::StdConfigs>(n.index)), n.name) << n.index;
  // The default device name is kept in the user preference, so it changes there as well.
  EXPECT_EQ(m->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, u"Office"), Orva::eOk);
  EXPECT_EQ(m->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice), u"Office");
  EXPECT_EQ(CUserPreference::s_DefaultPrinterName.value(), u"Office");
  // Setting a name at an index outside the list reports success but stores nothing.
  EXPECT_EQ(m->setStdConfigName(static_cast<OvPlPlotConfigManager::StdConfigs>(9), u"x"), Orva::eOk);
  EXPECT_EQ(m->getStdConfigName(static_cast<OvPlPlotConfigManager::StdConfigs>(9)), u"");

  m->refreshList(OvPlPlotConfigManager::kAll);
  OdArray<OdString> styles;
  styles.append(OdString(u"old"));
  // The second argument selects the kinds of table: 4 gives the named ones, 1 the colour-dependent
  // ones, 65535 both. The list is replaced, so the old entry is gone.
  ASSERT_TRUE(m->getStyleList(styles, 4));
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0], u"named.stb");
  m->getStyleList(styles, 1);
  ASSERT_EQ(styles.size(), 2u);
  // The extension is matched without regard to case, so acad.CTB is found too.
  EXPECT_EQ(styles[0], u"acad.CTB");
  EXPECT_EQ(styles[1], u"mono.ctb");
  m->getStyleList(styles, 65535);
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[0], u"named.stb");

  OvPlPlotStampData stamp;
  stamp.setHeader(u"top");
  stamp.setFooter(u"bottom");
  // Assigning the stamp to itself must not lose its texts.
  stamp = stamp;
  EXPECT_EQ(stamp.header(), u"top");
  EXPECT_EQ(stamp.footer(), u"bottom");
  m->setPlotStampData(stamp);
  OvPlPlotStampData out;
  EXPECT_TRUE(m->plotStampData(out));
  EXPECT_EQ(out.header(), u"top");
  EXPECT_FALSE(m->plotStampOn());
  m->setPlotStampOn(true);
  EXPECT_TRUE(m->plotStampOn());
  EXPECT_TRUE(m->saveChangesToLayout());
  // The manager is shared by the whole process, so the switch is put back for whatever runs after.
  m->setPlotStampOn(false);
}

}  // namespace
