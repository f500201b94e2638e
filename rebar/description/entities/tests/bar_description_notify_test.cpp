// The bar description and what it describes: erasing a cut takes its lines and, with the last, the
// description, in both directions of the link; a changed cut carries their lines along; a row
// dimension's move carries its descriptions along except those being edited themselves; an undo, redo and
// undo of an erased description leave the row dimension's list as each step had it; an explode, however
// it reaches a description, is undone to what the description filed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CBarCutScout.h"
#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "command_end.h"
#include "definition_env.h"
#include "row_cut_env.h"
#include "sds.h"
#include "win/text.h"

namespace {

class BarDescriptionNotify : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : {"PvReoCutView.orx", "PvReoDescription.orx"}) {
      const OdString module(win::utf8ToUtf16(name));
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name));
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
      loaded().push_back(module);
    }
  }
  static void TearDownTestSuite() {
    for (auto it = loaded().rbegin(); it != loaded().rend(); ++it) odrxDynamicLinker()->unloadModule(*it);
    loaded().clear();
  }
  static std::vector<OdString>& loaded() {
    static std::vector<OdString> modules;
    return modules;
  }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }

  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId newCut() { return append(YlRcBarCut::createObject().get()); }
  // A description with one line to each object, registered with the cuts among them.
  OdDbObjectId describe(std::initializer_list<OdDbObjectId> objects) {
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    for (const OdDbObjectId& id : objects) {
      YlShRefLine* line = new YlShRefLine(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), 1);
      line->setObjectId(id);
      d->appendRefLine(line);
    }
    const OdDbObjectId id = append(d.get());
    EXPECT_EQ(d->notifyBarCut(), 0);
    return id;
  }
  // A description without lines, of one object.
  OdDbObjectId describeOnly(const OdDbObjectId& object) {
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    d->setDescObjectId(object);
    return append(d.get());
  }
  OdDbObjectId rowCutOf(std::initializer_list<double> xs, const OdDbObjectId& definition = OdDbObjectId()) {
    return AppendRowCutOf(drawing.get(), xs, definition);
  }
  static void placeRow(YlRcBarRowCut* cut, std::initializer_list<double> xs) { PlaceRowBars(cut, xs); }
  static void setErased(const OdDbObjectId& id, bool erasing) {
    ASSERT_EQ(id.openObject(OdDb::kForWrite, true)->erase(erasing), eOk);
  }
  static bool erased(const OdDbObjectId& id) { return id.openObject(OdDb::kForRead, true)->isErased(); }
  static OdInt32 lines(const OdDbObjectId& id) {
    return YlShBarDescription::cast(id.openObject(OdDb::kForRead, true))->numLines();
  }
  // What the object files to a drawing file.
  std::vector<OdUInt8> filed(const OdDbObjectId& id) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(OdDb::kFileFiler);
    f->setDatabase(drawing.get());
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    id.openObject(OdDb::kForRead, true)->dwgOutFields(f.get());
    return f->data();
  }
  static OdArray<OdDbObjectId> listOf(const OdDbObjectId& cut) {
    return *YlRcBarCut::cast(cut.openObject(OdDb::kForRead, true))->getDescIdArr();
  }

  ScratchDrawing drawing;
};

TEST_F(BarDescriptionNotify, ErasingACutTakesItsLinesAndWithTheLastTheDescriptionUntilTheCutComesBack) {
  const OdDbObjectId a = newCut(), b = newCut();
  const OdDbObjectId both = describe({a, a, b}), onlyA = describe({a});
  EXPECT_EQ(listOf(a), OdArray<OdDbObjectId>({both, onlyA}));
  EXPECT_EQ(listOf(b), OdArray<OdDbObjectId>({both}));

  // The descriptions learn of an erased cut when the command ends.
  CommandRun run(drawing.get());
  drawing.get()->startUndoRecord();
  setErased(a, true);
  drawing.get()->undo();
  run.end();
  EXPECT_EQ(lines(both), 3);
  EXPECT_FALSE(erased(onlyA));
  setErased(a, true);
  EXPECT_EQ(lines(both), 3);
  run.end();
  EXPECT_EQ(lines(both), 1);
  EXPECT_FALSE(erased(both));
  EXPECT_TRUE(erased(onlyA));
  setErased(b, true);
  run.end();
  EXPECT_TRUE(erased(both));
  // A cut coming back brings back the description that went with it, its lines kept, and the lines a
  // description lost while others stayed; one that went with another cut waits for that one.
  setErased(a, false);
  run.end();
  EXPECT_FALSE(erased(onlyA));
  EXPECT_EQ(lines(onlyA), 1);
  EXPECT_TRUE(erased(both));
  setErased(b, false);
  run.end();
  EXPECT_FALSE(erased(both));
  EXPECT_EQ(lines(both), 3);
}

TEST_F(BarDescriptionNotify, WithoutLinesTheDescriptionFollowsItsObjectAndTellsTheCut) {
  const OdDbObjectId cut = newCut();
  const OdDbObjectId d = describeOnly(cut);
  {
    YlShBarDescriptionPtr desc = YlShBarDescription::cast(d.openObject(OdDb::kForWrite));
    EXPECT_EQ(desc->notifyBarCut(), 0);
    EXPECT_EQ(desc->notifyBarCut(), 0);  // listed once
  }
  EXPECT_EQ(listOf(cut), OdArray<OdDbObjectId>({d}));
  EXPECT_EQ(YlShBarDescription::cast(describeOnly(newCut()).openObject(OdDb::kForWrite))->notifyBarCut(), 0);
  const OdDbObjectId line = append(YlShBarRowDimension::createObject().get());
  EXPECT_EQ(YlShBarDescription::cast(describeOnly(line).openObject(OdDb::kForWrite))->notifyBarCut(), 4);

  // The description going leaves the cut's list, coming back joins it again.
  setErased(d, true);
  EXPECT_TRUE(listOf(cut).isEmpty());
  setErased(d, false);
  EXPECT_EQ(listOf(cut), OdArray<OdDbObjectId>({d}));
  // The cut going takes the description along at the command's end; told of its return, the description
  // comes back.
  CommandRun run(drawing.get());
  setErased(cut, true);
  run.end();
  EXPECT_TRUE(erased(d));
  YlShBarDescription::cast(d.openObject(OdDb::kForWrite, true))->notifyErase(cut.openObject(OdDb::kForRead, true), false);
  EXPECT_FALSE(erased(d));
}

TEST_F(BarDescriptionNotify, AChangedCutCarriesTheLinesOfItsDescriptions) {
  const OdDbObjectId cutId = rowCutOf({0, 10, 20});
  OdGePoint3d middle[3];
  {
    const CBarCutScout scout(cutId);
    for (int bar = 0; bar < 3; ++bar) ASSERT_EQ(scout.middlePoint(middle[bar], bar), 0);
  }
  // Lines to bars 1 and 2 of the row; another description only to bar 2.
  auto describeBars = [&](std::initializer_list<OdInt32> bars) {
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    for (OdInt32 bar : bars) {
      YlShRefLine* line = new YlShRefLine(middle[bar], OdGePoint3d(50, 50, 0), bar);
      line->setObjectId(cutId);
      d->appendRefLine(line);
    }
    const OdDbObjectId id = append(d.get());
    EXPECT_EQ(d->notifyBarCut(), 0);
    return id;
  };
  const OdDbObjectId both = describeBars({1, 2}), last = describeBars({2});
  auto firstPoint = [](const OdDbObjectId& id) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject(OdDb::kForRead, true));
    OdGePoint3dArray points;
    d->getAttachPoints(points);
    return points.isEmpty() ? OdGePoint3d(-1, -1, -1) : points[0];
  };

  // The row loses its last bar and its middle bar moves by 5: the line to bar 2 goes, the line to bar 1
  // follows it; the description whose only line led to bar 2 goes.
  // The descriptions are told of the changed cut, as the cut's own change notice tells them.
  drawing.get()->startUndoRecord();
  placeRow(YlRcBarRowCut::cast(cutId.openObject(OdDb::kForWrite)).get(), {0, 15});
  {
    OdDbObjectPtr changed = cutId.openObject();
    OdArray<void*> noTransform;
    for (const OdDbObjectId& id : {both, last})
      YlShBarDescription::cast(id.openObject(OdDb::kForWrite))->notifyChange(changed.get(), &noTransform);
  }
  EXPECT_EQ(lines(both), 1);
  const OdGePoint3d followed = firstPoint(both);
  EXPECT_FALSE(followed.isEqualTo(middle[1]));
  OdGePoint3d onBar;
  const int bar1 = 1;
  ASSERT_EQ(CBarCutScout(cutId).findNearest(followed, onBar, nullptr, nullptr, &bar1, OdDbObjectId()), 0);
  EXPECT_TRUE(onBar.isEqualTo(followed));
  EXPECT_TRUE(erased(last));
  // Gone without lines, it has told no cut: it stays listed and is passed over.
  EXPECT_EQ(listOf(cutId), OdArray<OdDbObjectId>({both, last}));

  // Undone, everything is back as it was.
  drawing.get()->undo();
  EXPECT_EQ(lines(both), 2);
  EXPECT_TRUE(firstPoint(both).isEqualTo(middle[1]));
  EXPECT_FALSE(erased(last));
  EXPECT_EQ(listOf(cutId), OdArray<OdDbObjectId>({both, last}));
}

// Erasing a row dimension's description takes it off the dimension's list, and an undo puts it back; so
// after a redo and another undo. The redo erases the description again before it restores the dimension:
// told then, the dimension dropped the description unrecorded, and the next undo restored it without.
TEST_F(BarDescriptionNotify, UndoRedoAndUndoOfAnErasedDescriptionGiveTheRowDimensionItBack) {
  const OdDbObjectId dimension = append(YlShBarRowDimension::createObject().get());
  const OdDbObjectId d = describeOnly(dimension);
  YlShBarRowDimension::cast(dimension.openObject(OdDb::kForWrite))->appendDescId(d, 0);
  auto listed = [&] {
    OdDbObjectIdArray ids;
    YlShBarRowDimension::cast(dimension.openObject(OdDb::kForRead, true))->getDescIdArray(ids);
    return ids;
  };
  OdDbDatabase* db = drawing.get();
  db->startUndoRecord();
  setErased(d, true);
  EXPECT_TRUE(listed().isEmpty());
  db->startUndoRecord();
  for (const char* step : {"undo", "redo", "undo"}) {
    SCOPED_TRACE(step);
    if (std::string(step) == "undo") db->undo();
    else db->redo();
    const bool back = std::string(step) == "undo";
    EXPECT_EQ(erased(d), !back);
    EXPECT_EQ(listed(), back ? OdDbObjectIdArray({d}) : OdDbObjectIdArray());
  }
}

TEST_F(BarDescriptionNotify, ARowDimensionMovesItsDescriptionsExceptASelectedOne) {
  const OdDbObjectId dimension = append(YlShBarRowDimension::createObject().get());
  const OdDbObjectId moved = describeOnly(dimension), kept = describeOnly(dimension);
  sds_name entity, set = {0, 0};
  ASSERT_EQ(ovdbGetSdsName(entity, kept), eOk);
  ASSERT_EQ(sds_ssadd(entity, nullptr, set), RTNORM);
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);

  OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(4, 0, 0));
  OdArray<void*> data;
  data.append(&shift);
  OdDbObjectPtr dim = dimension.openObject();
  for (const OdDbObjectId& id : {moved, kept})
    YlShBarDescription::cast(id.openObject(OdDb::kForWrite))->notifyChange(dim.get(), &data);
  EXPECT_TRUE(YlShBarDescription::cast(moved.openObject())->insertPoint().isEqualTo(OdGePoint3d(4, 0, 0)));
  EXPECT_TRUE(YlShBarDescription::cast(kept.openObject())->insertPoint().isEqualTo(OdGePoint3d()));
  // Without a matrix nothing moves.
  data[0] = nullptr;
  YlShBarDescription::cast(moved.openObject(OdDb::kForWrite))->notifyChange(dim.get(), &data);
  EXPECT_TRUE(YlShBarDescription::cast(moved.openObject())->insertPoint().isEqualTo(OdGePoint3d(4, 0, 0)));
}

// A description whose filed inner text is not what its layout gives, as a hidden one keeps it once its
// mark is hidden: it lays itself out no more while hidden.
class StaleDescription : public YlShBarDescription {
public:
  using YlShBarDescription::YlShBarDescription;
  void fileInnerText(const OdString& text) { m_innerTexts[0]->setTextString(text); }
};

// Exploding lays a hidden description out anew. The erase after the explode must not take the new layout
// into its undo record: U gives back what the description filed before, byte for byte, however the explode
// reached it.
TEST_F(BarDescriptionNotify, UndoOfAnExplodeGivesBackTheDescriptionAsFiled) {
  enum Way { kReadOpen, kWriteOpen, kByItsRowDimension };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"exploded open for read, then erased", kReadOpen},
              {"exploded and erased open for write (EXPLODE)", kWriteOpen},
              {"its row dimension exploded, then it erased", kByItsRowDimension}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const OdDbObjectId dimension = append(YlShBarRowDimension::createObject().get());
    OdSmartPtr<StaleDescription> made(
        new StaleDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", u"B", true),
        kOdRxObjAttach);
    made->setDescObjectId(dimension);
    OdRxObjectPtrArray shown;
    ASSERT_EQ(made->explode(shown), eOk);  // laid out once, as shown before its mark was hidden
    made->fileInnerText(u"1");
    made->setVisibility(OdDb::kInvisible);
    const OdDbObjectId d = append(made.get());
    made.release();
    YlShBarRowDimension::cast(dimension.openObject(OdDb::kForWrite))->appendDescId(d, 0);
    const std::vector<OdUInt8> before = filed(d);

    OdDbDatabase* db = drawing.get();
    db->startUndoRecord();
    OdRxObjectPtrArray pieces;
    if (way.way == kWriteOpen) {
      OdDbObjectPtr object = d.openObject(OdDb::kForWrite);
      ASSERT_EQ(OdDbEntity::cast(object)->explode(pieces), eOk);
      object->erase();
    } else {
      const OdDbObjectId exploded = way.way == kReadOpen ? d : dimension;
      ASSERT_EQ(OdDbEntity::cast(exploded.openObject(OdDb::kForRead))->explode(pieces), eOk);
      setErased(d, true);
    }
    EXPECT_FALSE(pieces.isEmpty());
    EXPECT_NE(filed(d), before);  // the layout changed it
    db->undo();
    EXPECT_FALSE(erased(d));
    EXPECT_EQ(filed(d), before);
  }
}

// Grips, stretch points, the size and side of the layout and an explode whose upgrade is refused lay a
// description open only for read out anew; nothing records that, so the next undo record would take the
// new layout. What it files stays as it was, and the answers are those of a fresh layout all the same.
TEST_F(BarDescriptionNotify, AskingADescriptionNotOpenForWriteLeavesWhatItFiles) {
  auto gripsOf = [](const YlShBarDescription& d) {
    OdGePoint3dArray points;
    d.getGripPoints(points);
    return points;
  };
  const struct {
    const char* name;
    OdDb::OpenMode mode;
    std::function<void(const YlShBarDescription&)> ask;
  } asks[] = {
      {"grip points", OdDb::kForRead, [&](const YlShBarDescription& d) { gripsOf(d); }},
      {"stretch points", OdDb::kForRead,
       [](const YlShBarDescription& d) {
         OdGePoint3dArray points;
         d.getStretchPoints(points);
       }},
      {"size of the layout", OdDb::kForRead,
       [](const YlShBarDescription& d) {
         double w = 0.0, h = 0.0;
         d.getDescExtents(w, h);
       }},
      {"side of the texts", OdDb::kForRead, [](const YlShBarDescription& d) { d.wouldFlip(); }},
      {"explode open for notify (no upgrade)", OdDb::kForNotify,
       [](const YlShBarDescription& d) {
         OdRxObjectPtrArray pieces;
         EXPECT_EQ(d.explode(pieces), eOk);
         EXPECT_FALSE(pieces.isEmpty());
       }},
  };
  for (const auto& ask : asks) {
    SCOPED_TRACE(ask.name);
    OdSmartPtr<StaleDescription> made(
        new StaleDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", u"B", true),
        kOdRxObjAttach);
    OdRxObjectPtrArray shown;
    ASSERT_EQ(made->explode(shown), eOk);
    made->fileInnerText(u"1");
    const OdDbObjectId d = append(made.get());
    made.release();
    const std::vector<OdUInt8> before = filed(d);
    {
      OdDbObjectPtr object = d.openObject(ask.mode);
      ASSERT_FALSE(object.isNull());
      ask.ask(*YlShBarDescription::cast(object));
      EXPECT_EQ(filed(d), before);
    }
    EXPECT_EQ(filed(d), before);
    // Read or written, the grips are the same.
    const OdGePoint3dArray read = gripsOf(*YlShBarDescription::cast(d.openObject(OdDb::kForRead)));
    const OdGePoint3dArray written = gripsOf(*YlShBarDescription::cast(d.openObject(OdDb::kForWrite)));
    ASSERT_EQ(read.length(), written.length());
    for (unsigned i = 0; i < read.length(); ++i) EXPECT_TRUE(read[i].isEqualTo(written[i])) << i;
  }
}

// A command that changes the bars of a cut lays the cut's descriptions out before it ends, those of its row
// dimensions too, so that its step holds the new layout: left to the next draw, which records nothing, U
// left the edit's texts filed (and REDO the old ones) until something drew the description again.
TEST_F(BarDescriptionNotify, ADescriptionOfAChangedCutIsLaidOutInTheCommandsStep) {
  for (const bool ofDimension : {false, true}) {
    SCOPED_TRACE(ofDimension ? "described through the cut's row dimension" : "described through its lines");
    const OdDbObjectId cutId = rowCutOf({0, 10, 20});
    OdDbObjectId described = cutId;
    if (ofDimension) {
      described = append(YlShBarRowDimension::createObject().get());
      YlRcBarCut::cast(cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({described}));
    }
    OdSmartPtr<StaleDescription> made(
        new StaleDescription(OdGePoint3d(50, 50, 0), OdGePoint3d(), 0, described, u"&I", u"B", true), kOdRxObjAttach);
    made->fileInnerText(u"stale");  // as laid out for the bars before
    const OdDbObjectId d = append(made.get());
    made.release();
    if (ofDimension)
      YlShBarRowDimension::cast(described.openObject(OdDb::kForWrite))->appendDescId(d, 0);
    else
      EXPECT_EQ(YlShBarDescription::cast(d.openObject(OdDb::kForWrite))->notifyBarCut(), 0);
    const std::vector<OdUInt8> before = filed(d);
    auto inner = [&] { return YlShBarDescription::cast(d.openObject())->innerText(0)->textString(); };

    OdDbDatabase* db = drawing.get();
    CommandRun run(db);
    db->startUndoRecord();
    placeRow(YlRcBarRowCut::cast(cutId.openObject(OdDb::kForWrite)).get(), {0, 15, 20});
    run.end();
    EXPECT_NE(inner(), OdString(u"stale"));
    const std::vector<OdUInt8> edited = filed(d);
    // Drawn now, it finds nothing to lay out anew.
    OdGiRecorder recorder;
    recorder.draw(OdDbEntity::cast(d.openObject()).get());
    EXPECT_FALSE(recorder.records().empty());
    EXPECT_EQ(filed(d), edited);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(filed(d), before);
    db->redo();
    EXPECT_EQ(filed(d), edited);
  }
}

}  // namespace

namespace {

// A description that counts its layouts.
class CountedDescription : public YlShBarDescription {
public:
  using YlShBarDescription::YlShBarDescription;
  int layouts = 0;

protected:
  void commonDraw(OdGiCommonDraw* draw, bool ownLayer) override {
    ++layouts;
    YlShBarDescription::commonDraw(draw, ownLayer);
  }
};

}  // namespace

// A command's end lays each description of its changed cuts out once, however many of them it describes
// (laid out per cut, one over k moved cuts was laid out k times, each layout drawing k leaders). One over a
// cut the command erased waits for the erase to be told: laid out while that cut's lines stood, it counted
// the erased cut's bars. The cuts show rows of one mark, as a description's bars are: the line to each
// row's moved bar stays (over bars of several marks the end lets go of a changed cut's lines).
TEST_F(BarDescriptionNotify, ACommandsEndLaysEachDescriptionOutOnceAndNotOverAnErasedCut) {
  for (const bool oneErased : {false, true}) {
    SCOPED_TRACE(oneErased ? "one of its cuts erased, the others changed" : "its three cuts changed");
    const OdDbObjectId mark = AddRowBar(drawing.get());
    const OdDbObjectId cuts[] = {rowCutOf({0, 10, 20}, mark), rowCutOf({100, 110, 120}, mark),
                                 rowCutOf({200, 210, 220}, mark)};
    OdSmartPtr<CountedDescription> made(new CountedDescription(), kOdRxObjAttach);
    made->setMaskStrings(u"&N", u"B");
    for (const OdDbObjectId& cut : cuts) {
      OdGePoint3d middle;
      ASSERT_EQ(CBarCutScout(cut).middlePoint(middle, 1), 0);
      YlShRefLine* line = new YlShRefLine(middle, OdGePoint3d(50, 50, 0), 1);
      line->setObjectId(cut);
      made->appendRefLine(line);
    }
    const OdDbObjectId d = append(made.get());
    made.release();
    EXPECT_EQ(YlShBarDescription::cast(d.openObject(OdDb::kForWrite))->notifyBarCut(), 0);
    auto layouts = [&] { return static_cast<CountedDescription*>(d.openObject(OdDb::kForRead, true).get())->layouts; };
    const int before = layouts();

    CommandRun run(drawing.get());
    drawing.get()->startUndoRecord();
    if (oneErased) setErased(cuts[0], true);
    for (int i = oneErased ? 1 : 0; i < 3; ++i)
      placeRow(YlRcBarRowCut::cast(cuts[i].openObject(OdDb::kForWrite)).get(), {100.0 * i, 100.0 * i + 15, 100.0 * i + 20});
    run.end();
    EXPECT_EQ(layouts() - before, oneErased ? 0 : 1);
    EXPECT_EQ(lines(d), oneErased ? 2 : 3);
  }
}
