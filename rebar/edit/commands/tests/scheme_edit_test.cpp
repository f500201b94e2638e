// The scheme edit: the row arithmetic, the callbacks with and without an edit set up, the prompts of the
// reference point and angle, the property write-back, and a whole edit run in the order the operations
// are meant for, with the tests' scheme editor changing a segment length through ChangeSeg.
#include <cmath>

#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "command_scene.h"
#include "module_log.h"
#include "win/text.h"

namespace {

class SchemeEdit : public CommandScene {
protected:
  void SetUp() override {
    CommandScene::SetUp();
    items = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx").c_str());
    ASSERT_NE(items, nullptr);
  }
  void TearDown() override {
    CommandScene::TearDown();
    if (items) FreeLibrary(items);
  }
  // Mark 7 of the bar dictionary: an L bar of legs 1 and 0.5 (storage units), and a scheme of it.
  void makeScheme() {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(u"7");
    bar->appendFormworkCut(home.isNull() ? (home = formworkCut()) : home);
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), definition), 0);
    YlRcBarSummaryPtr made = YlRcBarSummary::createObject();
    made->setBarDefId(definition);
    schemeId = append(made.get());
  }
  // The edit set up as far as the dialog: scheme, saved matrix, working copy, temporary reference, record.
  void setUpEdit() {
    makeScheme();
    SchemeEditState& state = SchemeState();
    pickFirst({schemeId});
    OdArray<OdDbObjectId> picked;
    ASSERT_TRUE(SelectSchemeObjects(picked, 1));
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_TRUE(IsBarScheme(picked[0]));
    ASSERT_TRUE(IsSchemeEditable(picked[0]));
    state.schemeId = picked[0];
    EditState().currentScheme = picked[0];
    OdDbObjectId shown;
    ASSERT_TRUE(GetSchemeDefinition(state.schemeId, state.savedSchemeMatrix, shown));
    ASSERT_EQ(shown, definition);
    ASSERT_TRUE(LoadWorkingDefinition(shown, state.workingDefinition));
    ASSERT_TRUE(SetSchemeTempDef(state.workingDefinition, state.schemeId));
    CreateTemporaryReference(state.savedSchemeMatrix, shown);
    ASSERT_FALSE(state.referenceId.isNull());
    selection = list({state.referenceId});
    EXPECT_TRUE(PrepareSchemeEdit(state.schemeId, &record, &work, selection));
  }
  std::vector<OdGePoint3d> verticesOf(const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlRcBarDefinition> d(id, OdDb::kForRead);
    YlRcBarVertexArray vertices;
    d.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<OdGePoint3d> out;
    for (int i = 0; i < vertices.length(); ++i) out.push_back(vertices[i]->point);
    return out;
  }
  static bool erased(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    return id.openObject(object, OdDb::kForRead) != eOk;
  }

  HMODULE items = nullptr;
  OdDbObjectId definition, schemeId;
  BarEditParams record;
  BarEditWork work;
  OdArray<OdDbObjectId> selection;
};

TEST_F(SchemeEdit, RecalcRow) {
  const struct {
    double a, b, x, y, expectX, expectY;
  } cases[] = {
      {0, 90, 3, 4, 0, 5},      // the length turned to the angle
      {10, 0, 3, 4, 6, 8},      // the direction kept, the length given
      {10, 0, 0, 0, 0, 0},      // a zero vector stays zero
      {-5, 0, 3, 4, -3, -4},    // a negative length reverses it
      {0, 180, 0, 2, -2, 0},
  };
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    RecalcRow(c.a, c.b, &x, &y);
    EXPECT_NEAR(x, c.expectX, 1e-9) << c.a << " " << c.b;
    EXPECT_NEAR(y, c.expectY, 1e-9) << c.a << " " << c.b;
  }
  RecalcRow(1, 0, nullptr, nullptr);
}

TEST_F(SchemeEdit, EveryCallbackFailsWithoutAnEdit) {
  makeScheme();
  BarEditParams p;
  double angle = 7.0;
  ovhost::scriptAppend(u"1,1\n0\n");
  EXPECT_EQ(ChangeSeg(0, 100, 0, 50, 0, 0, -1), 0);
  EXPECT_EQ(RedrawSummary(), 0);
  EXPECT_EQ(FillSegmentInfo(&p), 0);
  EXPECT_EQ(GetRefPointAndAngle(&angle, &p), 0);
  EXPECT_EQ(UpdateParams(&p), 0);
  EXPECT_EQ(angle, 7.0);
  EXPECT_EQ(p.segmentInfo, nullptr);
  EXPECT_FALSE(ovhost::scriptExhausted());  // nothing was asked
  BarSummaryEdit();
  // A scheme without the reference: the segment change and the write-back still refuse.
  SchemeState().schemeId = schemeId;
  EXPECT_EQ(ChangeSeg(0, 100, 0, 50, 0, 0, -1), 0);
  EXPECT_EQ(UpdateParams(&p), 0);
}

TEST_F(SchemeEdit, OneTextPrompt) {
  const struct {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"Base angle <%s>: ", u"Base angle <12.5>: "},
      {u"Angle %d: ", u"Angle %d: "},        // a number conversion: as it stands
      {u"%s and %s", u"%s and %s"},          // two conversions
      {u"100%% <%s>", u"100% <12.5>"},
      {u"No default: ", u"No default: "},
      {u"Ends in %", u"Ends in %"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatOneTextPrompt(c.text, u"12.5"), std::u16string(c.shown));
  EXPECT_EQ(FormatOneTextPrompt(nullptr, u"x"), std::u16string());
}

// Segment j joins vertices j and j + 1 of the working copy: outside it nothing changes.
TEST_F(SchemeEdit, SegmentOutsideTheWorkingCopyChangesNothing) {
  setUpEdit();
  const YlRcBarDefinition* working = SchemeState().workingDefinition;
  const std::vector<OdGePoint3d> before = verticesOf(definition);
  for (const int32_t j : {-1, 2, 3, 100}) EXPECT_EQ(ChangeSeg(j, 800, 0, 1000, 0, 0, -1), 0) << j;
  EXPECT_EQ(SchemeState().workingDefinition, working);
  EXPECT_EQ(verticesOf(definition), before);
  // Without a working copy likewise.
  SchemeState().workingDefinition = nullptr;
  EXPECT_EQ(ChangeSeg(0, 800, 0, 1000, 0, 0, -1), 0);
  SchemeState().workingDefinition = const_cast<YlRcBarDefinition*>(working);
  ClearSchemeTempDef(SchemeState().schemeId);
}

TEST_F(SchemeEdit, FixedPointParameter) {
  setUpEdit();
  const OdDbObjectId ref = SchemeState().referenceId;
  OdGeMatrix3d m;
  {
    PvReoDbObjectPointer<YlRcBarReference> r(ref, OdDb::kForRead);
    r.object()->getMatrix(0, m);
  }
  const double unit = ToDrawingUnits(1.0);
  const struct {
    double along;
    double parameter;
  } cases[] = {{0.5, 0.5}, {0.999995, 1.0}, {0.000004, 0.0}, {1.7, 1.0}, {-0.3, 0.0}};
  for (const auto& c : cases) {
    double t = -1;
    ASSERT_TRUE(FixedPointParameter(ref, 0, OdGePoint3d(c.along * unit, 0, 0).transformBy(m), t));
    EXPECT_NEAR(t, c.parameter, 1e-12) << c.along;
  }
  double t = 5;
  EXPECT_FALSE(FixedPointParameter(ref, 2, OdGePoint3d(), t));
  EXPECT_FALSE(FixedPointParameter(OdDbObjectId(), 0, OdGePoint3d(), t));
  EXPECT_EQ(t, 5);
  ClearSchemeTempDef(SchemeState().schemeId);
}

// The segment list measured from the reference point: from the origin until one is picked; the point and
// angle prompts, an empty angle taking the last one, a cancel keeping both.
TEST_F(SchemeEdit, ReferencePointAndAngle) {
  setUpEdit();
  SchemeEditState& state = SchemeState();
  ASSERT_EQ(FillSegmentInfo(&record), 1);
  ASSERT_EQ(record.segmentInfoCount, 2);
  EXPECT_NEAR(record.segmentInfo[0].angle, 0.0, 1e-9);  // away from the origin: along +X
  EXPECT_NEAR(record.segmentInfo[0].length, ToDrawingUnits(1.0), 1e-9);
  // A point beyond the first leg's far end: its direction turns round.
  const double unit = ToDrawingUnits(1.0);
  ovhost::scriptAppend(win::format(u"%g,0\n30\n", 3 * unit));
  double angle = 0;
  const double thirty = 30 * 3.14159265358979323846 / 180;
  ASSERT_EQ(GetRefPointAndAngle(&angle, &record), 1);
  EXPECT_NEAR(angle, thirty, 1e-9);
  EXPECT_NEAR(state.referencePoint.x, 3 * unit, 1e-9);
  EXPECT_NEAR(std::fabs(record.segmentInfo[0].angle), 180.0, 1e-6);
  // An empty angle: the last one.
  ovhost::scriptAppend(u"0,0\n\n");
  angle = 0;
  ASSERT_EQ(GetRefPointAndAngle(&angle, &record), 1);
  EXPECT_NEAR(angle, thirty, 1e-9);
  EXPECT_NEAR(state.referencePoint.x, 0.0, 1e-9);
  // Cancelled at the point or at the angle: false, point and angle stay.
  for (const char16_t* script : {u"^C\n", u"5,5\n^C\n"}) {
    ovhost::scriptAppend(script);
    EXPECT_EQ(GetRefPointAndAngle(&angle, &record), 0);
    EXPECT_NEAR(state.referencePoint.x, 0.0, 1e-9);
    EXPECT_NEAR(state.lastReferenceAngle, thirty, 1e-9);
  }
  ClearSchemeTempDef(state.schemeId);
}

TEST_F(SchemeEdit, UpdateParams) {
  setUpEdit();
  bool toAxis = false;
  double diameter = 0;
  auto read = [&] {
    PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
    toAxis = d.object()->isBarToAxe();
    diameter = d.object()->getBarDiameter();
  };
  read();
  const bool axisBefore = toAxis;
  const double diameterBefore = diameter;
  // Face setting -1 and diameter 0: neither is touched.
  BarEditParams p = record;
  p.faceDimensions = -1;
  p.barDiameter = 0;
  ASSERT_EQ(UpdateParams(&p), 1);
  read();
  EXPECT_EQ(toAxis, axisBefore);
  EXPECT_EQ(diameter, diameterBefore);
  // Both given: written.
  p.faceDimensions = axisBefore ? 1 : 0;
  p.barDiameter = 16.0;
  ASSERT_EQ(UpdateParams(&p), 1);
  read();
  EXPECT_NE(toAxis, axisBefore);
  EXPECT_NEAR(diameter, 0.016, 1e-12);
  ClearSchemeTempDef(SchemeState().schemeId);
}

// The whole road: the tests' scheme editor changes the first leg's length; committed, the definition has
// it, the scheme draws its own definition again and the temporary reference is gone.
TEST_F(SchemeEdit, EditCommittedThroughTheTestEditor) {
  setUpEdit();
  SchemeEditState& state = SchemeState();
  const double unit = ToDrawingUnits(1.0);
  answer(1);
  procOf<void (*)(int32_t, double, double)>(dialogs, "CmdDlg_AddSegmentChange")(0, 0.8 * unit, unit);
  EXPECT_TRUE(RunSumBarEdit(&record));
  std::vector<std::string> calls = dialogCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("SumBarEdit ", 0), 0u);
  EXPECT_EQ(calls[1], "ChangeSeg 0 1");
  // The scheme shows the changed working copy.
  {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForRead);
    ASSERT_NE(scheme.object()->getTempDef(), nullptr);
    YlRcBarVertexArray shown;
    scheme.object()->getTempDef()->getVertices(shown, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(shown.length(), 3);
    EXPECT_NEAR(shown[0]->point.distanceTo(shown[1]->point), 0.8, 1e-6);
  }
  EXPECT_EQ(CommitSchemeEdit(nullptr, nullptr, state.schemeId, &record, &work, selection), 1);
  const OdDbObjectId reference = state.referenceId;
  EXPECT_TRUE(EraseObjectById(reference));
  EXPECT_TRUE(erased(reference));
  PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForRead);
  EXPECT_EQ(scheme.object()->getTempDef(), nullptr);
  const std::vector<OdGePoint3d> now = verticesOf(scheme.object()->getBarDefId());
  ASSERT_EQ(now.size(), 3u);
  EXPECT_NEAR(now[0].distanceTo(now[1]), 0.8, 1e-6);
  EXPECT_NEAR(now[1].distanceTo(now[2]), 0.5, 1e-6);
}

// After a segment change the list is that of the working copy the scheme shows, not the mark's stored
// definition: the editor takes its next baseline from it, and a list showing the old length would send it
// back at the next Apply.
TEST_F(SchemeEdit, SegmentListShowsTheWorkingCopy) {
  setUpEdit();
  SchemeEditState& state = SchemeState();
  // Two bars of the mark in its cut: the change gives the temporary reference a definition of its own.
  reference(definition, home);
  reference(definition, home);
  const double unit = ToDrawingUnits(1.0);
  ASSERT_EQ(record.segmentInfoCount, 2);
  EXPECT_NEAR(record.segmentInfo[0].length, unit, 1e-9);
  ASSERT_EQ(ChangeSeg(0, 0.8 * unit, 0, unit, 0, 0, -1), 1);
  ASSERT_EQ(FillSegmentInfo(&record), 1);
  ASSERT_EQ(record.segmentInfoCount, 2);
  EXPECT_NEAR(record.segmentInfo[0].length, 0.8 * unit, 1e-6);
  EXPECT_NEAR(record.segmentInfo[1].length, 0.5 * unit, 1e-6);
  EXPECT_NEAR(record.segmentInfo[0].x, 0.8 * unit, 1e-6);
  // The mark's own definition is untouched until the edit is committed.
  const std::vector<OdGePoint3d> stored = verticesOf(definition);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_NEAR(stored[0].distanceTo(stored[1]), 1.0, 1e-9);
  ClearSchemeTempDef(state.schemeId);
}

// Two length changes in adjacent rows of one apply: the second keeps the end of its segment nearer the
// point the first left (the first leg's new end), so the legs stay joined where the first put them.
TEST_F(SchemeEdit, AdjacentLengthChanges) {
  setUpEdit();
  SchemeEditState& state = SchemeState();
  const double unit = ToDrawingUnits(1.0);
  ASSERT_EQ(ChangeSeg(0, 0.8 * unit, 0, unit, 0, 0, -1), 1);
  ASSERT_EQ(ChangeSeg(1, 0.3 * unit, 0, 0.5 * unit, 0, 1, 0), 1);
  OdGeMatrix3d m;
  ASSERT_TRUE(GetSchemeMatrix(state.schemeId, m));
  EXPECT_TRUE(state.referencePoint.isEqualTo(OdGePoint3d(0.8 * unit, 0, 0).transformBy(m), OdGeTol(1e-6)));
  YlRcBarVertexArray shown;
  state.workingDefinition->getVertices(shown, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(shown.length(), 3);
  EXPECT_NEAR(shown[0]->point.distanceTo(shown[1]->point), 0.8, 1e-6);
  EXPECT_NEAR(shown[1]->point.distanceTo(shown[2]->point), 0.3, 1e-6);
  EXPECT_TRUE((shown[2]->point - shown[1]->point).isCodirectionalTo(OdGeVector3d::kYAxis));
  ClearSchemeTempDef(state.schemeId);
}

// Cancelled, or failed (-1, which is never an acceptance): the scheme back on its definition, where it
// was; the definition untouched.
TEST_F(SchemeEdit, EditCancelledPutsTheSchemeBack) {
  setUpEdit();
  answer(-1);
  EXPECT_FALSE(RunSumBarEdit(&record));
  answer(37);
  EXPECT_TRUE(RunSumBarEdit(&record));
  SchemeEditState& state = SchemeState();
  const std::vector<OdGePoint3d> before = verticesOf(definition);
  answer(2);
  EXPECT_FALSE(RunSumBarEdit(&record));
  EXPECT_TRUE(ClearSchemeTempDef(state.schemeId));
  EXPECT_EQ(RestoreScheme(state.schemeId), 0);
  EXPECT_TRUE(EraseObjectById(state.referenceId));
  EXPECT_EQ(verticesOf(definition), before);
  OdGeMatrix3d now;
  ASSERT_TRUE(GetSchemeMatrix(state.schemeId, now));
  EXPECT_TRUE(now.isEqualTo(state.savedSchemeMatrix));
  // The reference gone is no scheme, nor is a definition.
  EXPECT_FALSE(IsBarScheme(state.referenceId));
  EXPECT_FALSE(IsSchemeEditable(definition));
}

// Applied in the editor and then cancelled: the drawing is as it was before the edit, whether the mark has
// bars in its cut (the change went to a definition of the temporary reference's own) or none (the temporary
// reference stands for every bar of the mark, so a change reshapes the mark's own definition), and whether a
// leg or the bar's properties were applied.
struct CancelCase {
  const char* what;
  int bars;
  bool leg;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.what; }

class SchemeCancel : public SchemeEdit, public testing::WithParamInterface<CancelCase> {};

TEST_P(SchemeCancel, AfterApplyLeavesTheMarkAsItWas) {
  const CancelCase& c = GetParam();
  const double unit = ToDrawingUnits(1.0);
  setUpEdit();
  SchemeEditState& state = SchemeState();
  std::vector<OdDbObjectId> bars;
  for (int i = 0; i < c.bars; ++i) bars.push_back(reference(definition, home));
  const std::vector<OdGePoint3d> before = verticesOf(definition);
  const OdArray<int32_t> marks = YlRcBarItems(db()).items();
  double diameter = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
    diameter = d.object()->getBarDiameter();
  }
  if (c.leg) {
    ASSERT_EQ(ChangeSeg(0, 0.8 * unit, 0, unit, 0, 0, -1), 1);
  } else {
    BarEditParams p = record;
    p.barDiameter = 20.0;
    ASSERT_EQ(UpdateParams(&p), 1);
  }
  ASSERT_EQ(RedrawSummary(), 1);
  // Cancelled: the scheme back, the temporary reference gone.
  EXPECT_TRUE(ClearSchemeTempDef(state.schemeId));
  EXPECT_EQ(RestoreScheme(state.schemeId), 0);
  EXPECT_TRUE(EraseObjectById(state.referenceId));
  {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForRead);
    ASSERT_EQ(scheme.openStatus(), eOk);
    EXPECT_EQ(scheme.object()->getBarDefId(), definition);
  }
  PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
  ASSERT_EQ(d.openStatus(), eOk);
  EXPECT_EQ(verticesOf(definition), before);
  EXPECT_EQ(d.object()->getBarDiameter(), diameter);
  std::vector<int32_t> now, was;
  for (int32_t m : YlRcBarItems(db()).items()) now.push_back(m);
  for (int32_t m : marks) was.push_back(m);
  EXPECT_EQ(now, was);
  for (const OdDbObjectId& bar : bars) {
    PvReoDbObjectPointer<YlRcBarReference> placed(bar, OdDb::kForRead);
    ASSERT_EQ(placed.openStatus(), eOk);
    EXPECT_EQ(placed.object()->getBarDefinitionId(), definition);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SchemeCancel,
                         testing::Values(CancelCase{"LegNoBars", 0, true}, CancelCase{"LegTwoBars", 2, true},
                                         CancelCase{"PropertiesNoBars", 0, false},
                                         CancelCase{"PropertiesTwoBars", 2, false}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.what); });

}  // namespace
