// The recording drawing context: what a drawable draws, with the traits and model transform in force,
// nested drawables, and what the contexts answer (regen type, dragging, deviation, viewport).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DbPolyline.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeCircArc3d.h"
#include "GiRecorder.h"

namespace {

// Makes an opaque id from a plain number, so that layers and line types can be compared without a
// database. The tests only compare such ids and do not follow them.
OdDbStub* stub(OdIntPtr n) { return reinterpret_cast<OdDbStub*>(n); }

// A drawable whose drawing is a function: world draw answers what the function answers.
class Sketch : public OdGiDrawable {
public:
  // The default callbacks draw nothing and set nothing, so a test replaces just the ones it looks
  // at. World draw answers true by default, because a false answer brings the viewport callback
  // into play.
  std::function<bool(OdGiWorldDraw*)> world = [](OdGiWorldDraw*) { return true; };
  std::function<void(OdGiViewportDraw*)> viewport = [](OdGiViewportDraw*) {};
  std::function<OdUInt32(OdGiDrawableTraits*)> attributes = [](OdGiDrawableTraits*) { return 0u; };

  // Reference counting does nothing because each sketch is a local variable of its test. A release
  // that deleted the object would free stack memory, and the sketch has to outlive the draw call.
  void addRef() override {}
  void release() override {}
  // The overrides are const, yet a callback may still change what it captured by reference; the
  // tests use this to count calls and to carry values out of the drawing.
  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override { return attributes(traits); }
  bool subWorldDraw(OdGiWorldDraw* wd) const override { return world(wd); }
  void subViewportDraw(OdGiViewportDraw* vd) const override { viewport(vd); }
};

// A light polyline of line segments in the XY plane.
class Square : public OdGiPolyline {
public:
  void addRef() override {}
  void release() override {}
  unsigned int numVerts() const override { return 4; }
  bool isClosed() const override { return true; }
  OdGeVector3d normal() const override { return OdGeVector3d::kZAxis; }
  double thickness() const override { return 0.0; }
  // This height has to agree with the z written in getLineSegAt. The recorded polyline points are
  // expected to carry it as their z.
  double elevation() const override { return 2.0; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool isOnlyLines() const override { return true; }
  // The index wraps round, so the closing segment can ask for vertex 4 and get vertex 0: segment 3
  // runs from (0, 4) back to (0, 0).
  void getPointAt(unsigned int i, OdGePoint2d& p) const override { p = kPoints[i % 4]; }
  // One vertex alone has a bulge, so a recorded list that is shifted by one or left at zero
  // differs from the expected 0, 0.5, 0, 0.
  double getBulgeAt(unsigned int i) const override { return i == 1 ? 0.5 : 0.0; }
  void getWidthsAt(unsigned int, double& s, double& e) const override { s = e = 0.0; }
  SegType segType(unsigned int) const override { return kLine; }
  void getLineSegAt(unsigned int i, OdGeLineSeg3d& line) const override {
    OdGePoint2d a, b;
    getPointAt(i, a);
    getPointAt(i + 1, b);
    line.set(OdGePoint3d(a.x, a.y, 2.0), OdGePoint3d(b.x, b.y, 2.0));
  }
  void getArcSegAt(unsigned int, OdGeCircArc3d&) const override {}

  static constexpr OdGePoint2d kPoints[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
};

OdGeMatrix3d translation(double x, double y, double z) { return OdGeMatrix3d::translation(OdGeVector3d(x, y, z)); }

// The sketch changes traits and transform between its primitives, and the table further down gives
// the state expected at each one. Every record has to keep the state of its own moment, not the
// state at the end of the drawing.
TEST(GiRecorder, RecordsEachPrimitiveWithTheTraitsAndTransformInForce) {
  Sketch s;
  s.world = [](OdGiWorldDraw* wd) {
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    OdGiWorldGeometry& geo = wd->geometry();
    traits.setColor(1);
    traits.setLayer(stub(0x10));
    traits.setSelectionMarker(5);
    geo.circle(OdGePoint3d(1, 2, 0), 3.0, OdGeVector3d::kZAxis);
    // Set after the circle, so the fill and line type may show from the polygon onwards but not in
    // the first record.
    traits.setFillType(kOdGiFillAlways);
    traits.setLineType(stub(0x20));
    const OdGePoint3d tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    geo.polygon(3, tri);
    geo.pushModelTransform(translation(10, 0, 0));
    traits.setColor(3);
    traits.setLineWeight(OdDb::kLnWt035);
    geo.circularArc(OdGePoint3d::kOrigin, 2.0, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, OdaPI2);
    // The second push combines with the first: (10, 0) and (0, 5) give (10, 5) for the polyline
    // drawn next.
    geo.pushModelTransform(translation(0, 5, 0));
    traits.setSelectionMarker(6);
    // The last argument is the base marker of the polyline's segments. It is recorded apart from
    // the selection marker 6 set in the traits just before.
    geo.polyline(2, tri, nullptr, 7);
    geo.popModelTransform();
    geo.popModelTransform();
    // Both pops bring the transform back to the identity but leave the traits alone: colour 3, the
    // 0.35 weight and marker 6 still hold for the last polyline.
    traits.setFillType(kOdGiFillNever);
    geo.polyline(3, tri);
    return true;
  };
  OdGiRecorder rec;
  EXPECT_TRUE(rec.draw(&s));

  // One row per primitive in drawing order. Layer and line type are numbers that go through stub()
  // when compared, and dx and dy are the sum of the translations pushed at that point.
  struct Expected {
    OdGiRecord::Kind kind;
    OdUInt16 color;
    OdIntPtr layer, lineType;
    OdGiFillType fill;
    OdDb::LineWeight weight;
    OdGsMarker marker;
    double dx, dy;
  };
  const Expected expected[] = {
      {OdGiRecord::kCircle, 1, 0x10, 0, kOdGiFillNever, OdDb::kLnWtByLayer, 5, 0, 0},
      {OdGiRecord::kPolygon, 1, 0x10, 0x20, kOdGiFillAlways, OdDb::kLnWtByLayer, 5, 0, 0},
      {OdGiRecord::kCircularArc, 3, 0x10, 0x20, kOdGiFillAlways, OdDb::kLnWt035, 5, 10, 0},
      {OdGiRecord::kPolyline, 3, 0x10, 0x20, kOdGiFillAlways, OdDb::kLnWt035, 6, 10, 5},
      {OdGiRecord::kPolyline, 3, 0x10, 0x20, kOdGiFillNever, OdDb::kLnWt035, 6, 0, 0},
  };
  const auto& records = rec.records();
  // This has to stop the test on a mismatch, because the loop runs over the records and indexes
  // the table with the same counter; an extra record would read past its end.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const OdGiRecord& r = records[i];
    const Expected& e = expected[i];
    EXPECT_EQ(r.kind, e.kind);
    EXPECT_EQ(r.traits.color, e.color);
    EXPECT_EQ(r.traits.layer, stub(e.layer));
    EXPECT_EQ(r.traits.lineType, stub(e.lineType));
    EXPECT_EQ(r.traits.fillType, e.fill);
    EXPECT_EQ(r.traits.lineWeight, e.weight);
    EXPECT_EQ(r.traits.selectionMarker, e.marker);
    EXPECT_TRUE(r.modelTransform.isEqualTo(translation(e.dx, e.dy, 0)));
    // Everything here came through the world geometry of the drawable handed to draw() itself,
    // hence no viewport mark and nesting depth 0.
    EXPECT_FALSE(r.viewportGeometry);
    EXPECT_EQ(r.depth, 0);
  }
  EXPECT_EQ(records[3].baseSubEntMarker, 7);
  // The last polyline was drawn without a base marker, which is recorded as -1 rather than 0.
  EXPECT_EQ(records[4].baseSubEntMarker, -1);
  ASSERT_EQ(records[4].points.size(), 3u);
  EXPECT_TRUE(records[4].points[2].isEqualTo(OdGePoint3d(0, 1, 0)));
  EXPECT_EQ(rec.transformDepth(), 0);
}

// Circles and arcs can be given by centre or through three points. For the second form the
// recorder has to work out centre and radius, so those are compared with a tolerance.
TEST(GiRecorder, RecordsCirclesAndArcsByCentreAndThroughThreePoints) {
  Sketch s;
  s.world = [](OdGiWorldDraw* wd) {
    OdGiWorldGeometry& geo = wd->geometry();
    geo.circle(OdGePoint3d(1, 2, 3), 4.0, OdGeVector3d::kXAxis);
    // All three points lie 2 away from the origin, which gives centre (0, 0, 0) and radius 2. The
    // points themselves are kept as well, while the centre form leaves the list empty.
    geo.circle(OdGePoint3d(2, 0, 0), OdGePoint3d(0, 2, 0), OdGePoint3d(-2, 0, 0));
    // The negative sweep has to be stored with its sign; turning it into a positive angle would
    // reverse the arc.
    geo.circularArc(OdGePoint3d(5, 5, 0), 1.5, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, -OdaPI, kOdGiArcChord);
    geo.circularArc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0), kOdGiArcSector);
    return true;
  };
  OdGiRecorder rec;
  rec.draw(&s);
  const auto& r = rec.records();
  ASSERT_EQ(r.size(), 4u);

  EXPECT_TRUE(r[0].center.isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_DOUBLE_EQ(r[0].radius, 4.0);
  EXPECT_TRUE(r[0].normal.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(r[0].points.empty());

  EXPECT_EQ(r[1].kind, OdGiRecord::kCircle);
  EXPECT_EQ(r[1].points.size(), 3u);
  EXPECT_TRUE(r[1].center.isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_NEAR(r[1].radius, 2.0, 1e-12);

  EXPECT_EQ(r[2].kind, OdGiRecord::kCircularArc);
  EXPECT_TRUE(r[2].startVector.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_DOUBLE_EQ(r[2].sweepAngle, -OdaPI);
  EXPECT_EQ(r[2].arcType, kOdGiArcChord);

  EXPECT_TRUE(r[3].center.isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_NEAR(r[3].radius, 1.0, 1e-12);
  // The sign of the sweep goes with the direction of the normal found from the points, which is
  // not checked here, so only the size of the half turn is compared.
  EXPECT_NEAR(std::fabs(r[3].sweepAngle), OdaPI, 1e-9);
  EXPECT_TRUE(r[3].startVector.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(r[3].arcType, kOdGiArcSector);
}

TEST(GiRecorder, RecordsTextsShellsMeshesAndPlines) {
  OdGiTextStyle style;
  style.setTextSize(2.5);
  style.setXScale(0.8);
  style.setObliquingAngle(0.25);
  Square square;
  Sketch s;
  s.world = [&](OdGiWorldDraw* wd) {
    OdGiWorldGeometry& geo = wd->geometry();
    // The length 5 cuts the string after "%%c12". The control code stays in the record as written,
    // since the recorder stores the text and does not expand it.
    geo.text(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, u"%%c12 and more", 5, false, &style);
    geo.text(OdGePoint3d(2, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 3.0, 0.9, 0.1, OdString(u"Label"));
    const OdGePoint3d box[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Each face is a count followed by that many vertex indices: 4 with four indices, then -3 with
    // three, making the 9 entries passed to shell(). The negative count has to be recorded with
    // its sign.
    const OdInt32 faces[] = {4, 0, 1, 2, 3, -3, 0, 1, 2};
    geo.shell(4, box, 9, faces);
    // A mesh of 2 rows and 2 columns takes 2 x 2 = 4 points, so it can use the same box as the
    // shell.
    geo.mesh(2, 2, box);
    // Start index 1 and segment count 2 are recorded as a range beside the geometry; the record
    // still holds all four vertices.
    geo.pline(square, 1, 2);
    return true;
  };
  OdGiRecorder rec;
  rec.draw(&s);
  const auto& r = rec.records();
  ASSERT_EQ(r.size(), 5u);

  EXPECT_EQ(r[0].kind, OdGiRecord::kText);
  EXPECT_EQ(r[0].text, OdString(u"%%c12"));
  EXPECT_TRUE(r[0].hasStyle);
  EXPECT_FALSE(r[0].raw);
  // This form of text() takes no height, width factor or slant of its own, so the three values
  // have to come from the style. The second text passes them directly and has no style.
  EXPECT_DOUBLE_EQ(r[0].height, 2.5);
  EXPECT_DOUBLE_EQ(r[0].widthFactor, 0.8);
  EXPECT_DOUBLE_EQ(r[0].oblique, 0.25);
  EXPECT_TRUE(r[0].startVector.isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_TRUE(r[0].points.at(0).isEqualTo(OdGePoint3d(1, 1, 0)));

  EXPECT_EQ(r[1].text, OdString(u"Label"));
  EXPECT_FALSE(r[1].hasStyle);
  EXPECT_DOUBLE_EQ(r[1].height, 3.0);
  EXPECT_DOUBLE_EQ(r[1].widthFactor, 0.9);
  EXPECT_DOUBLE_EQ(r[1].oblique, 0.1);

  EXPECT_EQ(r[2].kind, OdGiRecord::kShell);
  EXPECT_EQ(r[2].points.size(), 4u);
  EXPECT_EQ(r[2].faceList, (std::vector<OdInt32>{4, 0, 1, 2, 3, -3, 0, 1, 2}));

  EXPECT_EQ(r[3].kind, OdGiRecord::kMesh);
  EXPECT_EQ(r[3].rows, 2);
  EXPECT_EQ(r[3].columns, 2);
  EXPECT_EQ(r[3].points.size(), 4u);

  EXPECT_EQ(r[4].kind, OdGiRecord::kPline);
  ASSERT_EQ(r[4].points.size(), 4u);
  EXPECT_TRUE(r[4].points[2].isEqualTo(OdGePoint3d(4, 4, 2)));
  EXPECT_EQ(r[4].bulges, (std::vector<double>{0.0, 0.5, 0.0, 0.0}));
  EXPECT_TRUE(r[4].closed);
  EXPECT_EQ(r[4].fromIndex, 1u);
  EXPECT_EQ(r[4].numSegs, 2u);
}

// Pushing a vector instead of a matrix stands for the transform from the plane with that normal to
// the world, combined with what is already pushed.
TEST(GiRecorder, PushingANormalDrawsInThePlaneOfThatNormal) {
  Sketch s;
  OdGeMatrix3d modelToWorld;
  s.world = [&](OdGiWorldDraw* wd) {
    wd->geometry().pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)));
    wd->geometry().pushModelTransform(OdGeVector3d::kXAxis);
    // Read while both transforms are in force, so that what the geometry answers during drawing
    // can be compared with what the record stores.
    modelToWorld = wd->geometry().getModelToWorldTransform();
    const OdGePoint3d p[2] = {{0, 0, 0}, {1, 0, 0}};
    wd->geometry().polyline(2, p);
    wd->geometry().popModelTransform();
    wd->geometry().popModelTransform();
    wd->geometry().popModelTransform();  // one too many: the identity stays
    wd->geometry().polyline(2, p);
    return true;
  };
  OdGiRecorder rec;
  rec.draw(&s);
  const OdGeMatrix3d expected =
      OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::planeToWorld(OdGeVector3d::kXAxis);
  ASSERT_EQ(rec.records().size(), 2u);
  EXPECT_TRUE(rec.records()[0].modelTransform.isEqualTo(expected));
  EXPECT_TRUE(modelToWorld.isEqualTo(expected));
  EXPECT_TRUE(rec.records()[1].modelTransform.isEqualTo(OdGeMatrix3d()));
  // Recorded points stay in model coordinates, so the stored transform has to be applied to reach
  // the world. The plane passes through (1, 2, 3) across the world X axis, so x stays 1 whichever
  // way the axes in the plane are turned.
  OdGePoint3d end = rec.records()[0].points[1];
  end.transformBy(rec.records()[0].modelTransform);
  EXPECT_NEAR(end.x, 1.0, 1e-12);  // model X lies in the world's YZ plane
}

// The inner drawable changes layer, colour and transform and does not clean up. The outer circle
// drawn after it shows whether any of that leaks out.
TEST(GiRecorder, NestedDrawablesKeepTheOuterTraitsAndTransform) {
  Sketch inner;
  inner.attributes = [](OdGiDrawableTraits* t) {
    // The cast is unchecked and relies on the recorder passing its sub-entity traits to the
    // attributes call.
    static_cast<OdGiSubEntityTraits*>(t)->setLayer(stub(0x77));
    return static_cast<OdUInt32>(OdGiDrawable::kDrawableIsAnEntity);
  };
  inner.world = [](OdGiWorldDraw* wd) {
    wd->subEntityTraits().setColor(5);
    wd->geometry().pushModelTransform(translation(0, 0, 9));  // left pushed on purpose
    wd->geometry().circle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
    return true;
  };
  Sketch outer;
  outer.world = [&](OdGiWorldDraw* wd) {
    wd->subEntityTraits().setColor(2);
    wd->subEntityTraits().setLayer(stub(0x11));
    wd->geometry().pushModelTransform(translation(3, 0, 0));
    // What the inner sketch records gets depth 1, and its push adds to the outer one: (3, 0, 0)
    // with (0, 0, 9) gives (3, 0, 9).
    wd->geometry().draw(&inner);
    wd->geometry().circle(OdGePoint3d::kOrigin, 2.0, OdGeVector3d::kZAxis);
    wd->geometry().popModelTransform();
    return true;
  };
  OdGiRecorder rec;
  rec.draw(&outer);
  const auto& r = rec.records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].depth, 1);
  EXPECT_EQ(r[0].traits.color, 5);
  EXPECT_EQ(r[0].traits.layer, stub(0x77));
  EXPECT_TRUE(r[0].modelTransform.isEqualTo(translation(3, 0, 9)));
  EXPECT_EQ(r[1].depth, 0);
  EXPECT_EQ(r[1].traits.color, 2);
  EXPECT_EQ(r[1].traits.layer, stub(0x11));
  EXPECT_TRUE(r[1].modelTransform.isEqualTo(translation(3, 0, 0)));
  // The outer sketch pops only its own push, so a depth of 0 means that the transform left by the
  // inner sketch was taken off when its draw ended.
  EXPECT_EQ(rec.transformDepth(), 0);
}

// One draw() call runs the world draw once, then the viewport draw because the answer was false,
// and hands that false back to the caller.
TEST(GiRecorder, ADrawableThatAnswersFalseIsDrawnAgainPerViewport) {
  Sketch s;
  int worldCalls = 0;
  s.world = [&](OdGiWorldDraw*) {
    ++worldCalls;
    return false;
  };
  OdGePoint2d pixels;
  // Starts away from the identity, so the identity expected later must have been written by the
  // viewport callback.
  OdGeMatrix3d worldToEye = translation(1, 1, 1);
  OdGeVector3d viewDir;
  s.viewport = [&](OdGiViewportDraw* vd) {
    vd->viewport().getNumPixelsInUnitSquare(OdGePoint3d::kOrigin, pixels);
    worldToEye = vd->viewport().getWorldToEyeTransform();
    viewDir = vd->viewport().viewDir();
    // A polyline with no points and a null pointer still makes a record, which is why two records
    // are expected.
    vd->geometry().polylineEye(0, nullptr);
    vd->rawGeometry().circle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
  };
  OdGiRecorder rec;
  rec.setPixelsPerUnit(12.5);
  EXPECT_FALSE(rec.draw(&s));
  EXPECT_EQ(worldCalls, 1);
  EXPECT_DOUBLE_EQ(pixels.x, 12.5);
  EXPECT_DOUBLE_EQ(pixels.y, 12.5);
  EXPECT_TRUE(worldToEye.isEqualTo(OdGeMatrix3d()));
  EXPECT_TRUE(viewDir.isEqualTo(OdGeVector3d::kZAxis));
  ASSERT_EQ(rec.records().size(), 2u);
  EXPECT_EQ(rec.records()[0].kind, OdGiRecord::kPolylineEye);
  EXPECT_TRUE(rec.records()[1].viewportGeometry);
}

TEST(GiRecorder, ContextsAnswerTheRegenTypeDraggingAndDeviationSet) {
  struct Case {
    OdGiRegenType regenType;
    bool dragging;
    double deviation;
  };
  const Case cases[] = {
      {kOdGiStandardDisplay, false, 0.01},
      {kOdGiHideOrShadeCommand, true, 0.5},
      {kOdGiRenderCommand, false, 1e-4},
      {kOdGiForExplode, true, 2.0},
      {kOdGiSaveWorldDrawForProxy, false, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regenType);
    OdGiRecorder rec;
    rec.setRegenType(c.regenType);
    rec.setDragging(c.dragging);
    rec.setDeviation(c.deviation);
    rec.setNumberOfIsolines(7);
    // The world and viewport contexts are looked at through their common base, so the same
    // settings are checked on both.
    for (OdGiCommonDraw* draw : {static_cast<OdGiCommonDraw*>(rec.worldDraw()),
                                 static_cast<OdGiCommonDraw*>(rec.viewportDraw())}) {
      EXPECT_EQ(draw->regenType(), c.regenType);
      EXPECT_EQ(draw->isDragging(), c.dragging);
      EXPECT_DOUBLE_EQ(draw->deviation(kOdGiMaxDevForCircle, OdGePoint3d::kOrigin), c.deviation);
      EXPECT_EQ(draw->numberOfIsolines(), 7u);
      EXPECT_FALSE(draw->regenAbort());
      // The addresses are compared, not the values: both contexts and the recorder share one
      // traits object, so a change made through any of them is seen by the others.
      EXPECT_EQ(&draw->subEntityTraits(), &rec.traits());
    }
  }
  OdGiRecorder rec;
  // The abort flag is set on a fresh recorder, as the loop above expects it to be off by default.
  // Both the draw object and its context have to report it.
  rec.setRegenAbort(true);
  EXPECT_TRUE(rec.worldDraw()->regenAbort());
  EXPECT_TRUE(rec.worldDraw()->context()->regenAbort());
}

TEST(GiRecorder, TopLevelDrawStartsFromDefaultTraitsThenTheDrawablesAttributes) {
  Sketch s;
  s.attributes = [](OdGiDrawableTraits* t) {
    auto* traits = static_cast<OdGiSubEntityTraits*>(t);
    traits->setColor(4);
    traits->setLineTypeScale(2.0);
    return 0u;
  };
  s.world = [](OdGiWorldDraw* wd) {
    wd->geometry().circle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
    return true;
  };
  OdGiRecorder rec;
  // Values left in the traits before a top-level draw must not reach the record: colour 9 gives
  // way to the drawable's 4, and marker 3 falls back to 0 because the drawable sets none.
  rec.traits().setColor(9);
  rec.traits().setSelectionMarker(3);
  rec.draw(&s);
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecordedTraits& t = rec.records()[0].traits;
  EXPECT_EQ(t.color, 4);
  EXPECT_EQ(t.selectionMarker, 0);
  EXPECT_DOUBLE_EQ(t.lineTypeScale, 2.0);
  // The index colour and the true colour are kept in step. setColor(4) makes the true colour an
  // index colour of 4, and below a by-block true colour gives index 0.
  EXPECT_TRUE(t.trueColor.isByACI());
  EXPECT_EQ(t.trueColor.colorIndex(), 4);

  rec.traits().setTrueColor(OdCmEntityColor(OdCmEntityColor::kByBlock));
  EXPECT_EQ(rec.currentTraits().color, 0);
  rec.clear();
  EXPECT_TRUE(rec.records().empty());
}

TEST(GiRecorder, ContextsAreKitObjectsOfTheirInterfaceClasses) {
  OdGiRecorder rec;
  ASSERT_NE(OdGiDrawable::desc(), nullptr);
  EXPECT_TRUE(rec.worldDraw()->isKindOf(OdGiWorldDraw::desc()));
  EXPECT_TRUE(rec.worldDraw()->isKindOf(OdGiCommonDraw::desc()));
  EXPECT_FALSE(rec.worldDraw()->isKindOf(OdGiViewportDraw::desc()));
  EXPECT_TRUE(rec.viewportDraw()->isKindOf(OdGiViewportDraw::desc()));
  // cast() gives a null pointer when the object is not of the class asked for. The world context
  // must therefore offer world geometry that is not viewport geometry, and the viewport context
  // must offer viewport geometry.
  EXPECT_FALSE(OdGiWorldGeometry::cast(&rec.worldDraw()->rawGeometry()).isNull());
  EXPECT_TRUE(OdGiViewportGeometry::cast(&rec.worldDraw()->rawGeometry()).isNull());
  EXPECT_FALSE(OdGiViewportGeometry::cast(&rec.viewportDraw()->rawGeometry()).isNull());
  EXPECT_TRUE(rec.traits().isKindOf(OdGiDrawableTraits::desc()));
  EXPECT_EQ(rec.worldDraw()->context()->database(), nullptr);
}

}  // namespace

// A lightweight polyline marks its straight segments for picking, one more than the segment index: a run
// of straight segments carries the marker of its first; an arc between them breaks the run.
TEST(GiRecorder, PolylineRunsCarryTheMarkerOfTheirFirstSegment) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(10, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees, here from
  // (20, 0) to (20, 10).
  p->addVertexAt(2, OdGePoint2d(20, 0), 1.0);  // the third segment is a half circle
  p->addVertexAt(3, OdGePoint2d(20, 10));
  p->addVertexAt(4, OdGePoint2d(30, 10));
  OdGiRecorder rec;
  rec.draw(p.get());
  const auto& records = rec.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, OdGiRecord::kPolyline);
  // Segments 0 and 1 join into one polyline of three points with marker 0 + 1 = 1. Segment 2 is
  // the arc, so the last run starts at segment 3 and carries marker 4.
  EXPECT_EQ(records[0].baseSubEntMarker, 1);
  EXPECT_EQ(records[0].points.size(), 3u);
  EXPECT_EQ(records[1].kind, OdGiRecord::kCircularArc);
  EXPECT_EQ(records[2].kind, OdGiRecord::kPolyline);
  EXPECT_EQ(records[2].baseSubEntMarker, 4);
}

// A recorder cleared between drawables (as the save does per entity) reuses its point lists: what it
// records next holds exactly the new points, whatever longer or shorter lists came before.
TEST(GiRecorder, RecordsAfterAClearHoldOnlyTheNewPoints) {
  OdGiRecorder rec;
  std::vector<OdGePoint3d> drawn;
  Sketch sketch;
  sketch.world = [&](OdGiWorldDraw* wd) {
    // The list is captured by reference, so each round draws whatever the loop below has just put
    // into it.
    wd->geometry().polyline(static_cast<OdInt32>(drawn.size()), drawn.data());
    wd->geometry().polygon(static_cast<OdInt32>(drawn.size()), drawn.data());
    wd->geometry().polyline(0, nullptr);
    return true;
  };
  // The lengths fall, rise, drop to zero and rise again, so a reused list that kept an old tail or
  // failed to grow would differ in some round.
  for (int n : {5, 2, 7, 0, 3}) {
    drawn.clear();
    // All three coordinates depend on the index, as in (2, 4, -2) for i = 2, so a stale or
    // misplaced point does not match.
    for (int i = 0; i < n; ++i) drawn.emplace_back(i, 2.0 * i, -i);
    rec.clear();
    rec.draw(&sketch);
    ASSERT_EQ(rec.records().size(), 3u) << n;
    EXPECT_EQ(rec.records()[0].points, drawn) << n;
    EXPECT_EQ(rec.records()[1].points, drawn) << n;
    EXPECT_TRUE(rec.records()[2].points.empty()) << n;
  }
}
