// The mark visibility commands and the break-at-point command, run by name through the loader's command
// table in the host: what the item manager is asked, what is printed and shown, and the bars a break
// leaves in the drawing.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "RxObjectImpl.h"
#include "HostScript.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "BarBreakAtPoint.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "factory_texts.h"
#include "formwork_element.h"
#include "loader/concrete.h"
#include "row_env.h"
#include "scheme_record.h"
#include "shown_cut.h"
#include "variants_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  return t.c_str();
}

OdDbObjectId toModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string handleOf(OdDbObjectId id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

class MarkCommands : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static const bool ready = [] {
      const OdString cutView(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
      if (odrxDynamicLinker()->loadModule(cutView, false).isNull()) return false;
      RegisterConcreteCommands(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/"));
      return LoadTextDatabase();
    }();
    ASSERT_TRUE(ready);
  }

  void SetUp() override {
    // A new drawing of the host's own: picks find only what is in the current document.
    run("NEW\n\n");
    db = hostDatabase();
    win::msgBoxClear();
    cutId = toModelSpace(db, YlRcFormworkCut::createObject().get());
  }

  std::u16string run(const std::string& script) {
    ovhost::clearOutput();
    ovhost::scriptAppend(win::utf8ToUtf16(script), u"test");
    ovhost::runCommands();
    return ovhost::output();
  }

  OdDbObjectId file(YlRcBarDefinition* def, int32_t mark, bool yard = false) {
    const std::u16string name = win::utf8ToUtf16(std::to_string(mark));
    def->solveBar(false, false);  // as a filed definition is
    const OdDbObjectId id = fileUnder(def, name.c_str(), yard);
    if (!yard) YlRcBarItems(db).appendItem(mark);
    return id;
  }

  OdDbObjectId place(OdDbObjectId def, const OdGePoint3d& at = OdGePoint3d::kOrigin) {
    YlRcBarReferencePtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                               cutId, def, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    const OdDbObjectId id = toModelSpace(db, r.get());
    r.release();
    YlRcFormworkCut::cast(cutId.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
    return id;
  }

  OdDbObjectId cutOf(OdDbObjectId refId) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(refId);
    const OdDbObjectId id = toModelSpace(db, cut.get());
    YlRcBarReference::cast(refId.safeOpenObject(OdDb::kForWrite))->appendBarCutId(id);
    return id;
  }

  OdDbDatabase* db = nullptr;
  NoMinimumLength noMinimum;
  OdDbObjectId cutId;
};

// ---- visibility

class MarkVisibility : public MarkCommands {
protected:
  void SetUp() override {
    MarkCommands::SetUp();
    for (int32_t mark : {1, 3, 5, 7}) defs[mark] = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), mark);
  }
  // Let go when the test ends: held, it would answer the later loads by name in place of a stand-in.
  void TearDown() override {
    if (items) FreeLibrary(items);
    MarkCommands::TearDown();
  }
  void loadItemManager() {
    if (!items) items = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx").c_str());
    ASSERT_NE(items, nullptr);
  }
  HMODULE items = nullptr;
  // The definitions shown in 2D, as a string of their marks: "1 3 5 7".
  std::string shown(std::initializer_list<OdDbObjectId> extra = {}) {
    std::string out;
    auto add = [&](const OdDbObjectId& id) {
      YlRcBarDefinitionPtr d = id.safeOpenObject();
      if (d->get2DVisibility() != OdDb::kVisible) return;
      if (!out.empty()) out += ' ';
      out += win::utf16ToUtf8(d->getNrItem());
    };
    for (int32_t mark : {1, 3, 5, 7}) add(defs[mark]);
    for (const OdDbObjectId& id : extra) add(id);
    return out;
  }
  OdDbObjectId defs[8];
};

TEST_F(MarkVisibility, WithoutTheItemManagersExportTheCommandsDoNothing) {
  HMODULE bare = LoadLibraryW(win::utf8ToUtf16(std::string(VISIBILITY_MODS) + "/PvReoItemManager.orx").c_str());
  ASSERT_NE(bare, nullptr);
  const std::string bar = handleOf(place(defs[1]));
  run("YlRcItemOff\n#" + bar + "\n\nYlRcItemIso\n#" + bar + "\n\n");
  EXPECT_EQ(shown(), "1 3 5 7");
  FreeLibrary(bare);
}

TEST_F(MarkVisibility, IsolateHidesEveryUsedMarkThatNoSelectedObjectCarries) {
  loadItemManager();
  const std::string a = handleOf(place(defs[3])), b = handleOf(place(defs[3]));
  const std::string cut5 = handleOf(cutOf(place(defs[5])));
  const std::string line = handleOf(toModelSpace(db, OdDbLine::createObject().get()));
  const std::u16string out = run("YlRcItemIso\n#" + a + " #" + b + " #" + cut5 + " #" + line + "\n\n");
  EXPECT_NE(out.find(text(5318)), std::u16string::npos) << win::utf16ToUtf8(out);
  EXPECT_EQ(shown(), "3 5");
  // A cancelled selection hides nothing.
  run("YlRcItemOn\n");
  EXPECT_EQ(shown(), "1 3 5 7");
  run("YlRcItemIso\n^C\n");
  EXPECT_EQ(shown(), "1 3 5 7");
}

TEST_F(MarkVisibility, HidePicksOneObjectAfterAnotherAndShowShowsEveryUsedMark) {
  loadItemManager();
  // A yard definition's bar counts with its base definition's mark.
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  const OdDbObjectId baseId = file(base.get(), 9);
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                                          0.0, 0.0, 0.0, u"2", 0, -2, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->setBaseId(baseId);
  const OdDbObjectId yardId = file(yard.get(), 2, true);
  const std::string yardBar = handleOf(place(yardId));
  const std::string bar7 = handleOf(place(defs[7]));
  const std::string line = handleOf(toModelSpace(db, OdDbLine::createObject().get()));
  const std::u16string out = run("YlRcItemOff\n#" + line + "\n0,0\n#" + yardBar + "\n#" + bar7 + "\n\n");
  // In order: the line has no mark, the point picks nothing; the yard bar hides its base with its yards.
  size_t at = 0;
  for (const std::u16string& step : {u"\n" + text(5317) + u"\n", u"\n" + text(5313) + u"\n"}) {
    at = out.find(step, at);
    ASSERT_NE(at, std::u16string::npos) << win::utf16ToUtf8(step) << " in " << win::utf16ToUtf8(out);
  }
  EXPECT_EQ(shown({baseId, yardId}), "1 3 5");
  run("YlRcItemOn\n");
  EXPECT_EQ(shown({baseId, yardId}), "1 3 5 7 9 2");
}

// ---- break at point

// The section is picked through the description plug-in, which answers from the host script.
class BarBreakCommand : public MarkCommands {
protected:
  // Picks the section, then gives the break point. A bar cut is first drawn in a place of its own, away
  // from the bars and from the other cuts, as its view would show it.
  std::u16string breakAt(OdDbObjectId picked, const char* point) {
    if (!YlRcBarCut::cast(picked.openObject()).isNull()) {
      const double y = -10000.0 * ++shownCuts;
      ShowCutAt(picked, {{0, y, 0}, {1000, y, 0}});
    }
    return run("YlRcBarBreakAtPoint\n" + win::utf16ToUtf8(PickOn(picked)) + point + "\n");
  }

  // Every placed bar of the drawing as its mark, its kind and its points in the drawing.
  std::vector<std::string> bars() {
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarReferencePtr r = YlRcBarReference::cast(it->objectId().openObject());
      if (r.isNull()) continue;
      YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(r->getBarDefinitionId().openObject());
      std::string line = def.isNull() ? "?" : win::utf16ToUtf8(def->getNrItem());
      line += YlRcBarRowReference::cast(r).isNull() ? " bar" : " row";
      OdGeMatrix3d placement;
      r->getMatrix(0, placement);
      for (int i = 0; !def.isNull() && i < def->vertices->length(); ++i) {
        const OdGePoint3d p = placement * (def->vertices->getAt(i)->point * 1000.0);
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.0f,%.0f", std::round(p.x) + 0.0, std::round(p.y) + 0.0);
        line += buf;
      }
      out.push_back(line);
    }
    return out;
  }

  size_t definitions() {
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead));
    return dict.isNull() ? 0 : dict->numEntries();
  }

  // A row of a straight bar in the cut, with its row cut: the cut's id.
  OdDbObjectId rowCut() {
    const OdDbObjectId def = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), 1);
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {0, 1000}}, 100, {{2, 400}}, 100);
    row->setFormworkCutId(cutId);
    const OdDbObjectId rowId = toModelSpace(db, row.get());
    row.release();
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(rowId);
    cut->setTransMatrixArray({OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity}, {false, true});
    const OdDbObjectId id = toModelSpace(db, cut.get());
    cut.release();
    return id;
  }

  int shownCuts = 0;
};

TEST_F(BarBreakCommand, ABarCutBreaksItsBarIntoTwoBarsWhereThePiecesLay) {
  const OdDbObjectId ref = place(file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), 1));
  const OdDbObjectId cut = cutOf(ref);
  EXPECT_EQ(bars(), std::vector<std::string>({"1 bar 0,0 1000,0 1000,1000"}));
  breakAt(cut, "1000,500");
  EXPECT_TRUE(win::msgBoxLog().empty());
  // The pieces are new marks (filed second piece first); the second is stored along X and turned back.
  EXPECT_EQ(bars(), std::vector<std::string>({"3 bar 0,0 1000,0 1000,500", "2 bar 1000,500 1000,1000"}));
}

// Halving a straight bar: the second half equals the first, so it reuses that mark and is placed by its
// ends and tangents so that it ends where the whole bar ended.
TEST_F(BarBreakCommand, APartEqualToAFiledPartReusesItsMark) {
  const OdDbObjectId ref = place(file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), 1), OdGePoint3d(0, 300, 0));
  const size_t before = definitions();
  breakAt(cutOf(ref), "500,300");
  EXPECT_EQ(definitions(), before + 1);
  EXPECT_EQ(bars(), std::vector<std::string>({"3 bar 0,300 500,300", "3 bar 500,300 1000,300"}));
}

// Picked in the scheme of a cut, the point is taken back through the scheme's placing and the bar of the
// scheme's cut breaks as if picked in the cut.
TEST_F(BarBreakCommand, ASchemeOfACutBreaksTheBarOfItsCut) {
  ASSERT_TRUE(startSchemePlugin());
  const OdDbObjectId def = file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), 1);
  const OdDbObjectId ref = place(def);
  const OdGeMatrix3d placing =
      OdGeMatrix3d::translation(OdGeVector3d(5000, 0, 0)) * OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
  const OdDbObjectId scheme = addScheme(db, def, {ref}, cutOf(ref), placing, YlRcBarSummaryCut::desc());
  ASSERT_FALSE(scheme.isNull());
  // As the pick hands it over: a scheme has no extents, which the host's picks go by.
  BreakSectionAt(scheme, OdGePoint3d(4500, 1000, 0));  // (1000, 500) of the bar, turned and moved into the scheme
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(bars(), std::vector<std::string>({"3 bar 0,0 1000,0 1000,500", "2 bar 1000,500 1000,1000"}));
}

// A straight bar hooked at both ends, broken at 300 and then at 700: each piece of the second break equals
// a piece of the first with the hook at the other end, so it is placed end first where it lay in the bar.
TEST_F(BarBreakCommand, ReversedEqualPartsArePlacedEndFirst) {
  YlRcBarDefinitionPtr hooked = makeBar({{0, 0, 0}, {1, 0, 0}});
  hooked->anchors[0] = hooked->anchors[1] = YlRcBarAnchor(OdGeVector3d(0, 1, 0), 1, 0.04, OdaPI2, 0.1, 0.0);
  const OdDbObjectId def = file(hooked.get(), 1);
  const OdDbObjectId a = place(def), b = place(def);
  breakAt(cutOf(a), "300,0");
  const size_t before = definitions();
  breakAt(cutOf(b), "700,0");
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(definitions(), before);
  // The first pieces are the bars themselves, the second ones their copies, appended last.
  EXPECT_EQ(bars(), std::vector<std::string>({"3 bar 0,0 300,0", "2 bar 700,0 0,0", "2 bar 300,0 1000,0",
                                              "3 bar 1000,0 700,0"}));
}

// A Z of legs 1, 4 and 1 broken in the middle of its long leg: the second piece is the first walked the
// other way, so it reuses the first's mark and lies, end first, where the bar's second half lay.
TEST_F(BarBreakCommand, ABentPieceEqualToTheOtherReversedIsPlacedEndFirst) {
  const OdDbObjectId ref = place(file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 4, 0}, {2, 4, 0}}).get(), 1));
  const size_t before = definitions();
  breakAt(cutOf(ref), "1000,2000");
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(definitions(), before + 1);
  EXPECT_EQ(bars(),
            std::vector<std::string>({"3 bar 0,0 1000,0 1000,2000", "3 bar 2000,4000 1000,4000 1000,2000"}));
}

TEST_F(BarBreakCommand, ARowCutBreaksTheRowAndTheCopyIsARowAgain) {
  const OdDbObjectId cutIdOfRow = rowCut();
  const size_t before = definitions();
  // As the pick hands it over: a row cut draws nothing yet, so that no pick finds it.
  BreakSectionAt(cutIdOfRow, OdGePoint3d(400, 0, 0));
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(definitions(), before + 2);
  const std::vector<std::string> after = bars();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].substr(0, 6), "3 row ");
  EXPECT_EQ(after[1].substr(0, 6), "2 row ");
}

// The bar that takes the second piece is new: the element's views hear of a new bar only through a change
// after its append (as a copied bar is told), else no view shows it until something writes it again.
TEST_F(BarBreakCommand, TheBarTakingTheSecondPieceIsToldToTheViews) {
  const struct {
    const char* what;
    std::function<OdDbObjectId()> section;
    OdGePoint3d point;
  } cases[] = {
      {"a bar's cut", [&] { return cutOf(place(file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), 1))); },
       {1000, 500, 0}},
      {"a row's cut", [&] { return rowCut(); }, {400, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbObjectId section = c.section();
    OdSmartPtr<ChangesAfterAppend> notes = OdRxObjectImpl<ChangesAfterAppend>::createObject();
    db->addReactor(notes.get());
    BreakSectionAt(section, c.point);
    db->removeReactor(notes.get());
    EXPECT_TRUE(win::msgBoxLog().empty());
    int live = 0;
    for (OdDbStub* id : notes->appended) {
      if (OdDbObjectId(id).isErased()) continue;
      ++live;
      EXPECT_TRUE(notes->changed.count(id)) << "the new bar was not told after its append";
    }
    EXPECT_EQ(live, 1);
  }
}

TEST_F(BarBreakCommand, SpringSpatialYardBaseAndFreeLengthMarksAreRefused) {
  fillEveryVariant(db);
  YlRcBarDefinitionPtr free = makeBar({{0, 0, 0}, {1, 0, 0}});
  free->barFreeLengthItem = true;
  OdDbObjectId yardId;
  GetBarDefinitionIdByName(u"1", yardId, YlRcBarDefinition::m_barYardDefDictName);
  OdDbObjectId spring, spatial, base;
  GetBarDefinitionIdByName(u"2", spring);
  GetBarDefinitionIdByName(u"4", spatial);
  GetBarDefinitionIdByName(u"20", base);
  const OdDbObjectId refused[] = {spring, spatial, yardId, base, file(free.get(), 30)};
  const size_t before = definitions();
  for (const OdDbObjectId& def : refused) {
    win::msgBoxClear();
    breakAt(cutOf(place(def)), "500,0");
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u) << handleOf(def);
    EXPECT_EQ(log[0].text, text(5961));
    EXPECT_EQ(log[0].type, 48u);
  }
  EXPECT_EQ(definitions(), before);
}

// A bar that cannot be opened for write (here: erased, its cut still naming it) must not be broken:
// before, its definition was broken into two new marks and the second bar was added beside the whole one.
TEST_F(BarBreakCommand, ABarThatCannotBeOpenedForWriteBreaksNothing) {
  const OdDbObjectId ref = place(file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), 1));
  const OdDbObjectId cut = cutOf(ref);
  const size_t before = definitions();
  YlRcBarCut::cast(cut.safeOpenObject())->getDefId();  // the cut knows the bar's mark
  ref.safeOpenObject(OdDb::kForWrite)->erase(true);
  // The cut goes with its bar; brought back alone, it still names the erased bar.
  cut.safeOpenObject(OdDb::kForWrite, true)->erase(false);
  breakAt(cut, "1000,500");
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, text(5960));
  EXPECT_EQ(definitions(), before);
  EXPECT_TRUE(bars().empty());
}

TEST_F(BarBreakCommand, NoBreakPointOrNoSingleSelectionEndsSilently) {
  const OdDbObjectId ref = place(file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), 1));
  const OdDbObjectId cut = cutOf(ref);
  const size_t before = definitions();
  run("YlRcBarBreakAtPoint\n^C\n");
  breakAt(cut, "^C");
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(definitions(), before);
}

// The frame move of a reused part: point onto point, tangent onto tangent about the axis, and the side
// kept on the target's side of the plane of tangent and axis (mirrored when it would not be).
TEST(PointTangentFrame, CarriesPointAndTangentAndKeepsTheSide) {
  struct Case {
    OdGePoint3d sp;
    OdGeVector3d st, ss;
    OdGePoint3d tp;
    OdGeVector3d tt, ts, axis;
    bool turned;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, true},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true},    // mirrored
      {{1, 2, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true},    // half a turn, mirrored
      {{1, 2, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, false},   // no axis: moved only
  };
  for (const Case& c : cases) {
    const OdGeMatrix3d m = PointTangentFrame(c.sp, c.st, c.ss, c.tp, c.tt, c.ts, c.axis);
    EXPECT_TRUE((m * c.sp).isEqualTo(c.tp));
    OdGeVector3d t = c.st, side = c.ss;
    t.transformBy(m);
    side.transformBy(m);
    if (!c.turned) {
      EXPECT_TRUE(t.isEqualTo(c.st));
      continue;
    }
    EXPECT_TRUE(t.normal().isEqualTo(c.tt.normal()));
    const OdGeVector3d normal = c.tt.crossProduct(c.axis);
    EXPECT_GT(side.dotProduct(normal) * c.ts.dotProduct(normal), 0.0);
  }
}

}  // namespace
