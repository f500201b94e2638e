// The plot engine's job protocol: states and statuses of each step, the reactors' notices in order.
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotEngine.h"
#include "plot_fixture.h"

using namespace plottest;

namespace {

// Writes down every notice it gets.
class Recorder : public OvPlPlotReactor {
public:
  // Keeps a reference to the log, which must outlive the recorder. Several recorders share one
  // log, and the name in front of each note shows who was told and in what order across all of
  // them.
  explicit Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void beginPlot(OvPlPlotProgress*, PlotType type) override { note("beginPlot " + std::to_string(type)); }
  // The copies are noted, and the word file is added only when plotting to one.
  void beginDocument(OvPlPlotInfo&, const OdString&, long copies, bool toFile, const OdString&) override {
    note("beginDocument " + std::to_string(copies) + (toFile ? " file" : ""));
  }
  void beginPage(OvPlPlotPageInfo&, OvPlPlotInfo&, bool last) override { note(last ? "beginPage last" : "beginPage"); }
  void endPage(OvPlPlotProgress::SheetCancelStatus s) override { note("endPage " + std::to_string(s)); }
  void endDocument(OvPlPlotProgress::PlotCancelStatus s) override { note("endDocument " + std::to_string(s)); }
  void endPlot(OvPlPlotProgress::PlotCancelStatus s) override { note("endPlot " + std::to_string(s)); }

protected:
  void note(const std::string& what) { m_log.push_back(m_name + ": " + what); }
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Takes itself and the reactor after it off the list while it is told the document began.
class Leaver : public Recorder {
public:
  using Recorder::Recorder;
  // The note is written before it leaves, so the log proves it was told this once.
  void beginDocument(OvPlPlotInfo& i, const OdString& d, long c, bool f, const OdString& n) override {
    Recorder::beginDocument(i, d, c, f, n);
    ovplPlotReactorMgrPtr()->removeReactor(this);
  }
};

// Told a page begins, takes `gone` off the list and deletes it, as a host owning both may; puts
// `late` on it.
class Evictor : public Recorder {
public:
  using Recorder::Recorder;
  // The reactor is taken off the list before it is deleted, so the manager never holds a pointer
  // to a destroyed object. Clearing the pointer keeps another page from deleting it twice.
  void beginPage(OvPlPlotPageInfo& p, OvPlPlotInfo& i, bool last) override {
    Recorder::beginPage(p, i, last);
    ovplPlotReactorMgrPtr()->removeReactor(gone);
    delete gone;
    gone = nullptr;
    ovplPlotReactorMgrPtr()->addReactor(late);
  }
  // Must come from new, since it is deleted at the first page; the other one stays with the test
  // that made it.
  OvPlPlotReactor* gone = nullptr;
  OvPlPlotReactor* late = nullptr;
};

// Sets up a new drawing, the Office printer's configuration as the current one, and a plot info
// validated for the active layout, which is what a job needs to run without errors.
class PlotEngineTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    // Registering a class that is already registered throws, so the base class is registered only
    // when it is not there yet. It is left registered afterwards.
    if (!OvPlObject::desc()) OvPlObject::rxInit();
    OvPlPlotInfo::rxInit();
    OvPlPlotPageInfo::rxInit();
    db = OdDbDatabase::create();
    OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
    m->refreshList(OvPlPlotConfigManager::kPrinters);
    ASSERT_EQ(m->setCurrentConfig(config, u"Office"), Orva::eOk);
    // The active layout of a new drawing: its model space's.
    active = db->appServices()->layoutManager()->findLayoutNamed(db, u"Model");
    other = db->appServices()->layoutManager()->findLayoutNamed(db, u"Layout1");
    OdDbBlockTableRecordPtr block = db->getActiveLayoutBTRId().safeOpenObject();
    // Makes sure the Model layout really is the active one, since the engine's layout checks are
    // judged against it.
    ASSERT_EQ(block->getLayoutId(), active);
    info = validated(active);
  }
  void TearDown() override {
    // The reactor manager outlives the fixture, so it must not keep pointers to these members.
    // They are taken off whether or not the test had added them.
    for (OvPlPlotReactor* r : {(OvPlPlotReactor*)&first, (OvPlPlotReactor*)&second})
      ovplPlotReactorMgrPtr()->removeReactor(r);
    // The info is released while its class is still registered.
    info.release();
    OvPlPlotPageInfo::rxUninit();
    OvPlPlotInfo::rxUninit();
    PlotTest::TearDown();
  }
  // Builds a plot info for a layout on the shared configuration. Leaving out the settings gives
  // the case in which the engine has nothing to copy. The settings get the drawing as their
  // database, which the engine's copy is expected to keep.
  OvPlPlotInfoPtr validated(const OdDbObjectId& layout, bool settings = true) {
    OvPlPlotInfoPtr pi = OvPlPlotInfo::createObject();
    pi->setLayout(layout);
    if (settings) {
      OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
      ps->setDatabase(db);
      pi->setValidatedSettings(ps);
    }
    pi->setValidatedConfig(config);
    return pi;
  }

  OdDbDatabasePtr db;
  OdSmartPtr<OvPlPlotConfig> config;
  OdDbObjectId active, other;
  OvPlPlotInfoPtr info;
  OvPlPlotPageInfo pageInfo;  // no pseudo-constructor: its creator owns it
  OvPlPlotPageInfo* page = &pageInfo;
  // Declared ahead of the recorders that refer to it, so it is constructed before them and
  // destroyed after them.
  std::vector<std::string> log;
  Recorder first{log, "a"};
  Leaver second{log, "b"};
};

// Takes one job from idle through states 1 to 7 and back to idle, checking the state after every
// step, and at the end compares the notices as one list.
TEST_F(PlotEngineTest, AJobRunsThroughEveryStateAndTellsTheReactorsInOrder) {
  ovplPlotReactorMgrPtr()->addReactor(&first);
  ovplPlotReactorMgrPtr()->addReactor(nullptr);  // passed over
  OvPlPlotEngineImpl engine;
  EXPECT_EQ(engine.state(), OvPlPlotEngineImpl::kIdle);
  EXPECT_EQ(engine.beginPlot(nullptr), Orva::eOk);  // the engines of the host tell beginPlot themselves
  EXPECT_EQ(engine.state(), 1);
  EXPECT_EQ(engine.beginDocument(*info, u"Drawing1", nullptr, 2), Orva::eOk);
  EXPECT_EQ(engine.state(), 2);
  EXPECT_EQ(engine.documentName(), OdString(u"Drawing1"));
  ASSERT_NE(engine.plotSettings(), nullptr);
  EXPECT_NE(engine.plotSettings(), info->validatedSettings());  // its own copy
  EXPECT_EQ(engine.plotSettings()->database(), db.get());
  EXPECT_EQ(engine.plotInfo(), info.get());
  EXPECT_EQ(engine.beginPage(*page, *info, true), Orva::eOk);
  EXPECT_EQ(engine.state(), 3);
  EXPECT_EQ(engine.beginGenerateGraphics(), Orva::eOk);
  EXPECT_EQ(engine.state(), 4);
  EXPECT_EQ(engine.endGenerateGraphics(), Orva::eOk);
  EXPECT_EQ(engine.state(), 5);
  EXPECT_EQ(engine.endPage(), Orva::eOk);
  EXPECT_EQ(engine.state(), 6);
  EXPECT_EQ(engine.endDocument(), Orva::eOk);
  EXPECT_EQ(engine.state(), 7);
  EXPECT_EQ(engine.endPlot(), Orva::eOk);
  EXPECT_EQ(engine.state(), OvPlPlotEngineImpl::kIdle);
  // The first call, beginPlot, leaves no note, and neither do the graphics steps. The numbers on
  // the end notices are the statuses reported when the caller passes none.
  const std::vector<std::string> expected = {"a: beginDocument 2", "a: beginPage last", "a: endPage 3",
                                             "a: endDocument 1", "a: endPlot 1"};
  EXPECT_EQ(log, expected);
  ovplPlotReactorMgrPtr()->removeReactor(nullptr);

  // Idle again: the engine takes another job; the settings copy survives between jobs.
  EXPECT_EQ(engine.beginPlot(nullptr), Orva::eOk);
  EXPECT_NE(engine.plotSettings(), nullptr);
}

// Numbers the steps so that step n is the one allowed in state n and leads to state n + 1. After
// the document ends, in state 7, none of the seven is allowed.
TEST_F(PlotEngineTest, EachStepOutOfItsOrderIsRefusedAndChangesNothing) {
  using E = OvPlPlotEngineImpl;
  // The steps in order; the engine is brought to each state and every other step is tried there.
  auto step = [&](E& e, int n) {
    switch (n) {
      case 0: return e.beginPlot(nullptr);
      case 1: return e.beginDocument(*info, u"D");
      case 2: return e.beginPage(*page, *info, true);
      case 3: return e.beginGenerateGraphics();
      case 4: return e.endGenerateGraphics();
      case 5: return e.endPage();
      default: return e.endDocument();
    }
  };
  // Eight states times seven steps make 56 pairs; the seven allowed ones are skipped and the other
  // 49 must be refused. Each pair gets a new engine, so one failure cannot spoil the next.
  for (int state = 0; state <= 7; ++state) {
    for (int tried = 0; tried < 7; ++tried) {
      E engine;
      for (int s = 0; s < state; ++s) ASSERT_EQ(step(engine, s), Orva::eOk);
      ASSERT_EQ(engine.state(), state);
      if (tried == state) continue;
      EXPECT_EQ(step(engine, tried), Orva::eWrongPlotState) << "state " << state << " step " << tried;
      EXPECT_EQ(engine.state(), state);
    }
    // endPlot is taken in every state.
    E engine;
    // Brings a new engine to the state once more, since endPlot must lead back to idle from
    // anywhere, even from idle itself.
    for (int s = 0; s < state; ++s) step(engine, s);
    EXPECT_EQ(engine.endPlot(), Orva::eOk);
    EXPECT_EQ(engine.state(), E::kIdle);
  }
}

// An error in the content of a step differs from a step out of order: the engine reports it but
// still moves on to the new state.
TEST_F(PlotEngineTest, AFailedBeginKeepsItsNewState) {
  OdSmartPtr<OvPlPlotConfig> noFile = config;
  struct Case {
    const char* what;
    OvPlPlotInfoPtr info;
    bool toFile;
    const char16_t* file;
    bool configToFile;
    Orva::ErrorStatus status;
  } cases[] = {
      {"no validated settings", validated(active, false), false, u"", false, Orva::eNoCurrentConfig},
      {"another layout than the current one", validated(other), false, u"", false, Orva::eOk},
      {"no layout", validated(OdDbObjectId()), false, u"", false, Orva::eNotActiveLayout},
      {"an object that is no layout", validated(db->getModelSpaceId()), false, u"", false, Orva::eNotActiveLayout},
      {"to file, but the configuration does not", info, true, u"out.plt", false, Orva::eNotPlotToFile},
      {"to file without a name", info, true, u"", true, Orva::eNoFileName},
      {"to file with a name", info, true, u"out.plt", true, Orva::eOk},
  };
  for (const Case& c : cases) {
    // All the infos in the table point to the same configuration, so its flag has to be set again
    // for every row.
    ASSERT_EQ(config->setPlotToFile(c.configToFile), Orva::eOk);
    OvPlPlotEngineImpl engine;
    engine.beginPlot(nullptr);
    EXPECT_EQ(engine.beginDocument(*c.info, u"D", nullptr, 1, c.toFile, c.file), c.status) << c.what;
    EXPECT_EQ(engine.state(), OvPlPlotEngineImpl::kDocumentBegun) << c.what;
    // The engine makes its own copy of the settings only when the document was accepted.
    EXPECT_EQ(engine.plotSettings() != nullptr, c.status == Orva::eOk) << c.what;
  }
  // The configuration is still the manager's current one, so the flag is cleared after the last
  // row.
  config->setPlotToFile(false);

  // A page of no layout; graphics without a settings copy.
  OvPlPlotEngineImpl engine;
  OvPlPlotInfoPtr wrong = validated(OdDbObjectId());
  engine.beginPlot(nullptr);
  engine.beginDocument(*wrong, u"D");
  EXPECT_EQ(engine.beginPage(*page, *wrong, false), Orva::eNotActiveLayout);
  EXPECT_EQ(engine.state(), OvPlPlotEngineImpl::kPageBegun);
  // The document failed, so no settings were copied and the graphics cannot begin; the state
  // advances all the same.
  EXPECT_EQ(engine.beginGenerateGraphics(), Orva::eNoPlotSettings);
  EXPECT_EQ(engine.state(), OvPlPlotEngineImpl::kGraphicsBegun);
}

TEST_F(PlotEngineTest, TheAbstractEngineAnswersNotImplementedAndTellsAPreview) {
  // Adds nothing to the abstract engine, so the answers below are the base class's own.
  struct Bare : OvPlPlotEngine {};
  ovplPlotReactorMgrPtr()->addReactor(&first);
  Bare bare;
  EXPECT_EQ(bare.beginPlot(nullptr), Orva::eNotImplemented);
  EXPECT_EQ(bare.beginDocument(*info, u"D"), Orva::eNotImplemented);
  EXPECT_EQ(bare.beginPage(*page, *info, true), Orva::eNotImplemented);
  // These five take one optional pointer each, so they can be called in turn through member
  // pointers.
  for (auto op : {&OvPlPlotEngine::beginGenerateGraphics, &OvPlPlotEngine::endGenerateGraphics,
                  &OvPlPlotEngine::endPage, &OvPlPlotEngine::endDocument, &OvPlPlotEngine::endPlot})
    EXPECT_EQ((bare.*op)(nullptr), Orva::eNotImplemented);
  EXPECT_FALSE(bare.isBackgroundPackaging());
  bare.destroy();
  // Of all these calls only beginPlot reaches the reactors, although it too answers that it is not
  // implemented.
  EXPECT_EQ(log, std::vector<std::string>{"a: beginPlot 1"});
}

// A reactor that leaves the list while it is told must not shift the list under the walk.
TEST_F(PlotEngineTest, AReactorLeavingDuringANoticeDoesNotDisturbTheWalk) {
  OvPlPlotReactorMgr* mgr = ovplPlotReactorMgrPtr();
  // The leaving reactor is added first on purpose: when it goes, the other slides from place 1 to
  // place 0 in the middle of the walk. A plain walk by index would then miss it or run past the
  // end.
  mgr->addReactor(&second);
  mgr->addReactor(&first);
  OvPlPlotEngineImpl engine;
  engine.beginPlot(nullptr);
  EXPECT_NO_THROW(EXPECT_EQ(engine.beginDocument(*info, u"D"), Orva::eOk));
  EXPECT_EQ(mgr->numReactors(), 1u);
  engine.beginPage(*page, *info, false);
  const std::vector<std::string> expected = {"b: beginDocument 1", "a: beginDocument 1", "a: beginPage"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(mgr->reactorAt(0), &first);
  // One reactor is left, so index 1 is already out of range and throws.
  EXPECT_THROW(mgr->reactorAt(1), OdError);
}

// The evictor stands first and removes the second reactor during the page notice, before that
// one's turn. The walk must look again at who is still listed, and must not extend to a reactor
// added meanwhile.
TEST_F(PlotEngineTest, AReactorTakenOffByAnotherBeforeItsTurnIsNotTold) {
  OvPlPlotReactorMgr* mgr = ovplPlotReactorMgrPtr();
  Evictor evictor(log, "e");
  Recorder late(log, "l");
  // Allocated with new because the evictor deletes it.
  evictor.gone = new Recorder(log, "g");
  evictor.late = &late;
  mgr->addReactor(&evictor);
  mgr->addReactor(evictor.gone);
  OvPlPlotEngineImpl engine;
  engine.beginPlot(nullptr);
  engine.beginDocument(*info, u"D");
  engine.beginPage(*page, *info, false);  // the deleted one is not called; the one added waits
  engine.beginGenerateGraphics();
  engine.endGenerateGraphics();
  engine.endPage();
  // The evicted reactor appears for the document only. The late one misses the page's beginning,
  // which was being told when it joined, and gets its first notice at the page's end.
  const std::vector<std::string> expected = {"e: beginDocument 1", "g: beginDocument 1", "e: beginPage",
                                             "e: endPage 3", "l: endPage 3"};
  EXPECT_EQ(log, expected);
  // Both are local to this test and unknown to the fixture's cleanup, so they must leave the list
  // before they go out of scope.
  mgr->removeReactor(&evictor);
  mgr->removeReactor(&late);
  EXPECT_EQ(mgr->numReactors(), 0u);
}

}  // namespace
