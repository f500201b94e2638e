// Copying bars between cut views: three element cuts, each shown in a cut view of its own with its 2D
// image, and bars of the first cut drawn as bar cuts in the first view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "cut_view_fixture.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"
#include "win/text.h"

namespace {

// A formwork cut that stores a new reference and then gives it up again, answering 5.
class RefusingCut : public YlRcFormworkCut {
public:
  ODRX_DECLARE_MEMBERS(RefusingCut);
  Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id) override {
    id = OdDbObjectId();
    OdDbEntity* entity = OdDbEntity::cast(reference).get();
    OdDbBlockTableRecordPtr space = database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(entity);
    entity->erase();
    return 5;
  }
};
ODRX_DXF_DEFINE_MEMBERS(RefusingCut, YlRcFormworkCut, DBOBJECT_CONSTR, 31, 1, 0, u"TESTREFUSINGCUT", u"Tests")

std::u16string Pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }

// The cut picks find the objects of the document's own drawing: the fixture works there.
class CopyBars : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    UseCutViews();
    static bool registered = false;
    if (!registered) RefusingCut::rxInit();
    registered = true;
    definition = addStraightBar(db());
    element = appendToModel(db(), YlRcFormwork::createObject().get());
    for (int i = 0; i < 3; ++i) {
      YlRcFormworkCutPtr cut = i == 2 && refusing ? YlRcFormworkCutPtr(RefusingCut::createObject())
                                                  : YlRcFormworkCut::createObject();
      cut->setFormworkId(element);
      cut->setCoordSystem(OdGePoint3d(0, 0, 100.0 * i), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                          OdGeVector3d::kZAxis);
      cuts[i] = appendToModel(db(), cut.get());
      YlRcCutViewPtr view(new YlRcCutView(element, cuts[i]), kOdRxObjAttach);
      view->setCoordSystem(OdGePoint3d(10000.0 * i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                           OdGeVector3d::kZAxis);
      views[i] = appendToModel(db(), view.get());
      images[i] = image(cuts[i], views[i]);
      CutAlongItsCut(views[i], cuts[i], images[i]);
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(views[i]);
    }
    SetActualFormwork(element);
  }
  void TearDown() override { SetActualFormwork(nullptr); }
  OdDbDatabase* db() const { return hostDatabase(); }

  OdDbObjectId image(OdDbObjectId cut, OdDbObjectId view) {
    YlRcFormworkCut2dPtr i(new YlRcFormworkCut2d(cut, 1.0), kOdRxObjAttach);
    i->setCutViewId(view);
    return appendToModel(db(), i.get());
  }
  // A bar of cut i and its cut in view i (a row and a row cut when asked); a single bar placed by the
  // matrix from the cut's origin and the world axes.
  OdDbObjectId barCutIn(int i, bool row = false, const OdGeMatrix3d& placed = OdGeMatrix3d::kIdentity) {
    OdDbObjectId ref;
    if (row) {
      YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
      r->setFormworkCutId(cuts[i]);
      ref = appendToModel(db(), r.get());
    } else {
      const OdGePoint3d at = OdGePoint3d(0, 0, 100.0 * i).transformBy(placed);
      auto axis = [&placed](OdGeVector3d v) { return v.transformBy(placed); };
      ref = appendToModel(db(), new YlRcBarReference(at, axis(OdGeVector3d::kXAxis), axis(OdGeVector3d::kYAxis),
                                                     axis(OdGeVector3d::kZAxis), cuts[i], definition,
                                                     YlRcCoverArray({0.0, 0.0}), 1.0));
    }
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
      cut.object()->appendBarReference(ref);
    }
    OdSmartPtr<YlRcBarCut> cut(row ? static_cast<YlRcBarCut*>(new YlRcBarRowCut) : new YlRcBarCut, kOdRxObjAttach);
    cut->setRefId(ref);
    cut->setCutViewId(views[i]);
    return appendToModel(db(), cut.get());
  }
  OdArray<OdDbObjectId> referencesOf(int i) const {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    cut.object()->getReferences(definition, ids);
    return ids;
  }

  size_t barsInDrawing() const {
    size_t n = 0;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      n += YlRcBarReference::cast(it->objectId().openObject()).get() ? 1 : 0;
    return n;
  }

  bool refusing = false;
  OdDbObjectId definition, element, cuts[3], views[3], images[3];
};

const std::u16string kPoints = u"0,0\n10000,0\n";

}  // namespace

TEST_F(CopyBars, TheSourceViewIsPickedAndOnlyItsCutsGoToTheTarget) {
  const OdDbObjectId inFirst = barCutIn(0), inSecond = barCutIn(1);
  // Cuts of two views: the source is picked (view 0); the target pick in the source view asks again;
  // view 2 shows one image: no question.
  Script(u"#" + std::u16string(inFirst.getHandle().ascii().c_str()) + u" " + Pick(inSecond) + u"\n" +
         Pick(images[0]) + kPoints + Pick(images[0]) + Pick(images[2]));
  OdSmartPtr<ChangesAfterAppend> notes = OdRxObjectImpl<ChangesAfterAppend>::createObject();
  db()->addReactor(notes.get());
  CopyBars_cmd();
  db()->removeReactor(notes.get());
  EXPECT_TRUE(ovhost::scriptExhausted());
  EXPECT_EQ(referencesOf(2).size(), 1u);
  EXPECT_EQ(referencesOf(0).size(), 1u);
  EXPECT_EQ(referencesOf(1).size(), 1u);
  const OdDbObjectId copy = referencesOf(2)[0];
  YlRcBarReferencePtr made = copy.safeOpenObject();
  EXPECT_EQ(made->getFormworkCutId(), cuts[2]);
  EXPECT_FALSE(made->isKindOf(YlRcBarRowReference::desc()));
  // Moved from the plane of cut 0 to that of cut 2.
  EXPECT_NEAR(made->getInsPoint(-1).z, 200.0, 1e-9);
  // Appended once and never written again, the copy is still told to the target cut's views.
  EXPECT_TRUE(notes->changed.count(copy));
}

TEST_F(CopyBars, ARowCutGivesOneRowAndEnterTakesTheFirstOfTwoImages) {
  const OdDbObjectId rowCut = barCutIn(0, true);
  const OdDbObjectId secondImage = image(cuts[1], views[2]);
  (void)secondImage;
  Script(Pick(rowCut) + u"\n" + kPoints + Pick(images[2]) + u"\n");
  CopyBars_cmd();
  ASSERT_EQ(referencesOf(2).size(), 1u);
  EXPECT_TRUE(referencesOf(1).isEmpty());
  YlRcBarReferencePtr made = referencesOf(2)[0].safeOpenObject();
  EXPECT_TRUE(made->isKindOf(YlRcBarRowReference::desc()));
}

TEST_F(CopyBars, ALockedTargetLayerTakesTheCopiesAndIsLockedAgain) {
  const OdDbObjectId cut = barCutIn(0);
  OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr locked = OdDbLayerTableRecord::createObject();
  locked->setName(u"Locked cuts");
  const OdDbObjectId layer = layers->add(locked);
  layers.release();
  {
    OdDbEntityPtr target = cuts[2].safeOpenObject(OdDb::kForWrite);
    target->setLayer(layer);
  }
  locked->setIsLocked(true);
  locked.release();
  Script(Pick(cut) + u"\n" + kPoints + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_EQ(referencesOf(2).size(), 1u);
  EXPECT_TRUE(OdDbLayerTableRecordPtr(layer.safeOpenObject())->isLocked());
}

class RefusedCopy : public CopyBars {
protected:
  void SetUp() override {
    refusing = true;
    CopyBars::SetUp();
  }
};

TEST_F(RefusedCopy, ACopyTheCutGaveUpIsNotErasedAgain) {
  const OdDbObjectId cut = barCutIn(0);
  Script(Pick(cut) + u"\n" + kPoints + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_NE(Output().find(u"-> Failed: YlRcFormworkCut::appendBarReference("), std::u16string::npos);
  EXPECT_TRUE(referencesOf(2).isEmpty());
  EXPECT_EQ(referencesOf(0).size(), 1u);
}

// One bar of a copy: a move the bar refuses (a scaling) is reported and leaves no copy, in the cut or in the
// drawing; a single bar and a row alike. A move it takes gives the copy in the cut.
TEST_F(CopyBars, ABarRefusingItsMoveLeavesNoCopy) {
  const struct {
    const char* name;
    bool row;
    OdGeMatrix3d move;
    int status;
  } cases[] = {
      {"a bar scaled", false, OdGeMatrix3d::scaling(2.0, OdGePoint3d(500, 0, 0)), 3},
      {"a row scaled", true, OdGeMatrix3d::scaling(0.5), 3},
      {"a bar turned and moved", false,
       OdGeMatrix3d::translation(OdGeVector3d(0, 0, 200)) * OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OdDbObjectId barCut = barCutIn(0, c.row);
    YlRcBarCutPtr shown = barCut.safeOpenObject();
    YlRcBarReferencePtr bar = shown->getRefId().safeOpenObject();
    shown.release();
    const size_t before = barsInDrawing(), copiesBefore = referencesOf(2).size();
    Script(u"");
    OdDbObjectId copy;
    {
      YlRcFormworkCutPtr target = cuts[2].safeOpenObject(OdDb::kForWrite);
      EXPECT_EQ(TZBarInsert::copyBarIntoCut(*bar, c.move, *target, copy), c.status);
    }
    const bool refused = c.status != 0;
    EXPECT_EQ(copy.isNull(), refused);
    EXPECT_EQ(referencesOf(2).size(), copiesBefore + (refused ? 0 : 1));
    EXPECT_EQ(barsInDrawing(), before + (refused ? 0 : 1));
    EXPECT_EQ(Output().find(u"-> Failed: YlRcBarReference::transformBy(") != std::u16string::npos, refused);
    if (!refused)
      EXPECT_TRUE(YlRcBarReferencePtr(copy.safeOpenObject())->getInsPoint(-1).isEqualTo(
          c.move * bar->getInsPoint(-1), OdGeTol(1e-9)));
  }
}

// A source or a target view of no depth, as a depth grip dragged onto the cut line leaves it: the command
// reports it and copies nothing, and U after it leaves the bars as they were. The source's threw out of the
// command; the target's gave a copy whose normal was zero.
TEST_F(CopyBars, AViewOfNoDepthIsReportedAndGetsNoCopy) {
  odedRegCmds()->addCommand(u"COPY_BARS_TEST", u"COPYBARSTEST", u"COPYBARSTEST", 0,
                            [](OdEdCommandContext*) { CopyBars_cmd(); });
  const OdDbObjectId barCut = barCutIn(0);
  for (int flat : {0, 2}) {
    SCOPED_TRACE(flat == 0 ? "source" : "target");
    OdGeVector3d depth;
    {
      PvReoDbObjectPointer<YlRcCutView> view(views[flat], OdDb::kForWrite);
      depth = view.object()->getCutDepthView();
      view.object()->setCutDepthView(OdGeVector3d());
    }
    // A step of its own for the drawing so far: U after the command takes back no more than the command.
    db()->setUndoMark();
    const size_t before = barsInDrawing();
    Script(Pick(barCut) + u"\n" + kPoints + Pick(images[2]));
    EXPECT_TRUE(ovhost::runCommand(u"COPYBARSTEST"));
    EXPECT_NE(Output().find(u"-> Failed: YlRcCutView::getCutDepthView("), std::u16string::npos);
    EXPECT_TRUE(referencesOf(2).isEmpty());
    EXPECT_EQ(barsInDrawing(), before);
    EXPECT_TRUE(ovhost::runCommand(u"U"));
    EXPECT_TRUE(referencesOf(2).isEmpty());
    ASSERT_EQ(referencesOf(0).size(), 1u);
    EXPECT_EQ(barsInDrawing(), before);
    PvReoDbObjectPointer<YlRcCutView> view(views[flat], OdDb::kForWrite);
    view.object()->setCutDepthView(depth);
  }
  odedRegCmds()->removeGroup(u"COPY_BARS_TEST");
}

namespace {

// How the target of a copy lies: its element cut upright as a side view's own cut or in plan, turned about
// its normal by the angle, the drawing saved and opened again before the copy or not; its view's depth
// along the cut's normal, as the source view's, or against it.
struct Turn {
  const char* name;
  bool side;
  double angle;
  bool reopened;
  bool depthAgainst = false;
};
void PrintTo(const Turn& turn, std::ostream* os) { *os << turn.name; }

// A bar's place in the frame of its element cut: its insertion point and axes in the cut's axes.
struct PlaceInCut {
  OdGePoint3d at;
  OdGeVector3d x, y, z;
};

PlaceInCut placeIn(const YlRcFormworkCut& cut, const YlRcBarReference& bar) {
  OdGePoint3d o;
  OdGeVector3d cx, cy, cz, x, y, z;
  cut.getCoordSystem(o, cx, cy, cz);
  bar.getCoordSystem(x, y, z, -1);
  const OdGeVector3d d = bar.getInsPoint(-1) - o;
  auto in = [&](const OdGeVector3d& v) { return OdGeVector3d(v.dotProduct(cx), v.dotProduct(cy), v.dotProduct(cz)); };
  return {OdGePoint3d::kOrigin + in(d), in(x), in(y), in(z)};
}

class CopyIntoATurnedView : public CopyBars, public ::testing::WithParamInterface<Turn> {
protected:
  void TearDown() override {
    CopyBars::TearDown();
    if (reopened) ovDocManagerPtr()->closeDocument(reopened);
    if (!file.empty()) std::filesystem::remove(file);
  }
  // The drawing saved as a DWG file and opened as the current document: the ids become its objects'.
  void reopen() {
    file = std::filesystem::temp_directory_path() / ("copy-bars-" + std::to_string(::getpid()) + ".dwg");
    const std::u16string path = win::utf8ToUtf16(file.string());
    odDbWriteFile(db(), OdString(path));
    ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(path.c_str()), eOk);
    reopened = curDoc();
    for (OdDbObjectId* id : {&definition, &element, &cuts[0], &cuts[1], &cuts[2], &views[0], &views[1], &views[2],
                             &images[0], &images[1], &images[2]})
      *id = db()->getOdDbObjectId(id->getHandle());
    SetActualFormwork(element);
  }
  std::filesystem::path file;
  OvApDocument* reopened = nullptr;
};

}  // namespace

// A bar of the plan view of cut 0, set off and turned in its cut, copied into the view of cut 2, whose
// element cut lies away from the origin and was turned about its normal with its view's cut as a ROTATE of
// the element turns them: the copy lies in cut 2 where and as the bar lies in cut 0 (the picks are both
// the images' origin), turned with the element, also when the drawing was saved and opened before.
TEST_P(CopyIntoATurnedView, TheCopyLiesInItsElementAsTheBarInItsOwn) {
  const Turn& turn = GetParam();
  const OdGeMatrix3d setOff =
      OdGeMatrix3d::translation(OdGeVector3d(400.0, 250.0, 0.0)) * OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
  const OdDbObjectId barCut = barCutIn(0, false, setOff);
  const OdGePoint3d origin(7000.0, -4000.0, 1500.0);
  const OdGeVector3d x = turn.side ? OdGeVector3d(1.0, 1.0, 0.0).normal() : OdGeVector3d::kXAxis;
  const OdGeVector3d y = turn.side ? OdGeVector3d::kZAxis : OdGeVector3d::kYAxis;
  const OdGeVector3d z = x.crossProduct(y);
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[2], OdDb::kForWrite);
    cut.object()->setCoordSystem(origin, x, y, z);
  }
  {
    // A side view's cut faces against its depth, as the creation of one sets it.
    PvReoDbObjectPointer<YlRcCutView> view(views[2], OdDb::kForWrite);
    const OdGeVector3d depth = turn.depthAgainst ? -z : z;
    view.object()->setCutPlane(OdGePlane(origin, turn.side ? -depth : depth));
    view.object()->setCutDepthView(depth);
    view.object()->setCutDepthPlane(OdGePlane(origin + depth, depth));
    ASSERT_TRUE(view.object()->makeTransMatrix(nullptr));
  }
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[2], OdDb::kForWrite);
    cut.object()->transformBy(OdGeMatrix3d::rotation(turn.angle, z, origin + 900.0 * x + 600.0 * y));
  }
  {
    // The view's cut followed its element cut.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[2], OdDb::kForRead);
    PvReoDbObjectPointer<YlRcCutView> view(views[2], OdDb::kForRead);
    ASSERT_TRUE(cut.object()->getRefPoint().isEqualTo(view.object()->getCutPlane().pointOnPlane(), OdGeTol(1e-6)));
    ASSERT_FALSE(cut.object()->getRefPoint().isEqualTo(origin, OdGeTol(1e-6)));
  }
  if (turn.reopened) reopen();
  Script(Pick(barCut) + u"\n0,0\n0,0\n" + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_TRUE(ovhost::scriptExhausted());
  ASSERT_EQ(referencesOf(2).size(), 1u);
  PvReoDbObjectPointer<YlRcFormworkCut> source(cuts[0], OdDb::kForRead), target(cuts[2], OdDb::kForRead);
  YlRcBarReferencePtr bar = referencesOf(0)[0].safeOpenObject(), copy = referencesOf(2)[0].safeOpenObject();
  const PlaceInCut was = placeIn(*source.object(), *bar), is = placeIn(*target.object(), *copy);
  EXPECT_TRUE(is.at.isEqualTo(was.at, OdGeTol(1e-6))) << "at (" << is.at.x << ", " << is.at.y << ", " << is.at.z << ")";
  EXPECT_TRUE(is.x.isEqualTo(was.x, OdGeTol(1e-9))) << "x (" << is.x.x << ", " << is.x.y << ", " << is.x.z << ")";
  EXPECT_TRUE(is.y.isEqualTo(was.y, OdGeTol(1e-9))) << "y (" << is.y.x << ", " << is.y.y << ", " << is.y.z << ")";
  // A view looking the other way gives the mirror image: the picture kept, the bar turned to its depth side.
  const OdGeVector3d depthSide = turn.depthAgainst ? -was.z : was.z;
  EXPECT_TRUE(is.z.isEqualTo(depthSide, OdGeTol(1e-9))) << "z (" << is.z.x << ", " << is.z.y << ", " << is.z.z << ")";
}

const double kQuarter = 1.5707963267948966, kEighth = kQuarter / 2.0;
INSTANTIATE_TEST_SUITE_P(Turns, CopyIntoATurnedView,
                         ::testing::Values(Turn{"PlanQuarter", false, kQuarter, false},
                                           Turn{"PlanEighth", false, kEighth, false},
                                           Turn{"PlanQuarterReopened", false, kQuarter, true},
                                           Turn{"PlanEighthReopened", false, kEighth, true},
                                           Turn{"SideQuarter", true, kQuarter, false},
                                           Turn{"SideEighth", true, kEighth, false},
                                           Turn{"SideQuarterReopened", true, kQuarter, true},
                                           Turn{"SideEighthReopened", true, kEighth, true},
                                           Turn{"SideQuarterDepthAgainst", true, kQuarter, false, true},
                                           Turn{"PlanHalfDepthAgainst", false, 2.0 * kQuarter, false, true}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });
