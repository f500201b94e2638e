// Curves of kit entities and the fallback intersection through them.
#include <memory>

#include "DbArc.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbText.h"
#include "DbXline.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeLineSeg3d.h"
#include "YlShCurveFallback.h"
#include "shapes_env.h"

namespace {

// Returns a line that belongs to no database, which is enough for the curve conversion and the
// intersection calls.
OdSmartPtr<OdDbLine> kitLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdSmartPtr<OdDbLine> l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return l;
}

}  // namespace

// Checks which geometry class each kit entity turns into, with and without extension, and then
// that the converted arc and polyline keep their shape.
TEST(CurveFromEntity, KindsBoundedAndExtended) {
  OdSmartPtr<OdDbLine> line = kitLine({0, 0, 0}, {1, 0, 0});
  OdSmartPtr<OdDbRay> ray = OdDbRay::createObject();
  ray->setBasePoint(OdGePoint3d(1, 1, 0));
  ray->setUnitDir(OdGeVector3d(0, 1, 0));
  OdSmartPtr<OdDbXline> xline = OdDbXline::createObject();
  xline->setUnitDir(OdGeVector3d(1, 1, 0).normal());
  OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
  arc->setRadius(2.0);
  arc->setStartAngle(0.5);
  arc->setEndAngle(2.0);
  OdDbPolylinePtr open = OdDbPolyline::createObject();
  open->addVertexAt(0, OdGePoint2d(0, 0));
  open->addVertexAt(1, OdGePoint2d(2, 0));
  // The third argument is the bulge, the tangent of a quarter of the arc's angle. A value of 1
  // makes the segment from (2, 2) to (0, 2) a half circle around (1, 2).
  open->addVertexAt(2, OdGePoint2d(2, 2), 1.0);
  open->addVertexAt(3, OdGePoint2d(0, 2));
  OdDbPolylinePtr closed = OdDbPolyline::createObject();
  closed->addVertexAt(0, OdGePoint2d(0, 0));
  closed->addVertexAt(1, OdGePoint2d(2, 0));
  closed->addVertexAt(2, OdGePoint2d(2, 2));
  closed->setClosed(true);
  YlShLine shape(OdGePoint3d(), OdGePoint3d(1, 1, 1));

  // Holds a borrowed pointer: the smart pointers declared above own the entities and must outlive
  // the table.
  struct KindCase {
    const OdDbEntity* entity;
    bool extend;
    OdGe::EntityId kind;  // kNotDefined: no curve
  };
  // Extension turns a segment or a ray into an endless line, while a closed polyline stays
  // composite even when it is asked for. A shape of this library gives no curve at all.
  const KindCase cases[] = {
      {line.get(), false, OdGe::kLineSeg3d},
      {line.get(), true, OdGe::kLine3d},
      {ray.get(), false, OdGe::kRay3d},
      {ray.get(), true, OdGe::kLine3d},
      {xline.get(), false, OdGe::kLine3d},
      {arc.get(), false, OdGe::kCircArc3d},
      {open.get(), false, OdGe::kCompositeCurve3d},
      {closed.get(), true, OdGe::kCompositeCurve3d},
      {&shape, false, OdGe::kNotDefined},
  };
  for (const KindCase& c : cases) {
    // The conversion returns a new curve that the caller must delete, hence the unique_ptr.
    std::unique_ptr<OvGeCurve3d> curve(curveFromEntity(c.entity, c.extend, -1));
    if (c.kind == OdGe::kNotDefined) {
      EXPECT_EQ(curve, nullptr);
      continue;
    }
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type(), c.kind);
  }
  // The kit arc's curve keeps its points.
  std::unique_ptr<OvGeCurve3d> a(curveFromEntity(arc.get(), false, -1));
  OdGePoint3d s;
  arc->getStartPoint(s);
  // The downcast relies on the table above, which has already shown that an unextended arc yields
  // kCircArc3d.
  EXPECT_TRUE(near3(static_cast<OdGeCircArc3d*>(a.get())->startPoint(), s));
  // The open polyline: two segments and the arc.
  std::unique_ptr<OdGeCompositeCurve3d> comp(compositeCurveFromPolyline(open.get()));
  // Four vertices without closing give three pieces. The count and the type are asserted first
  // because the indexing and the cast below depend on them.
  ASSERT_EQ(comp->numCurves(), 3);
  EXPECT_EQ(comp->curveAt(1).type(), OdGe::kLineSeg3d);
  ASSERT_EQ(comp->curveAt(2).type(), OdGe::kCircArc3d);
  EXPECT_TRUE(near3(static_cast<const OdGeCircArc3d&>(comp->curveAt(2)).center(), OdGePoint3d(1, 2, 0)));
}

TEST(CurveFromEntity, TextOutlineSwapsItsUpperCorners) {
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  text->setTextString(OdString(u"AB"));
  text->setHeight(1.0);
  // The corners come row by row, not around the box. Joined in that order, the second side would
  // run diagonally from bottom right to top left and the outline would cross itself.
  OdGePoint3dArray corners;
  text->getBoundingPoints(corners);  // bottom left, bottom right, top left, top right
  std::unique_ptr<OvGeCurve3d> curve(curveFromEntity(text.get(), false, -1));
  ASSERT_NE(curve, nullptr);
  const auto* comp = static_cast<const OdGeCompositeCurve3d*>(curve.get());
  ASSERT_EQ(comp->numCurves(), 4);
  const auto& second = static_cast<const OdGeLineSeg3d&>(comp->curveAt(1));
  EXPECT_TRUE(near3(second.endPoint(), corners[3]));  // bottom right to top right: a closed outline
}

TEST(CurveFallback, AnswersTheEntitysOwnResultUnlessNotImplemented) {
  // The kit does not intersect a curve with a text; the fallback does, through the text's outline.
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  text->setTextString(OdString(u"AB"));
  text->setHeight(1.0);
  // A vertical line at x = 0.2, from below the text to above it, so it crosses the bottom and the
  // top of the outline: two points.
  OdSmartPtr<OdDbLine> cross = kitLine({0.2, -1, 0}, {0.2, 2, 0});
  OdGePoint3dArray pts;
  // This is the precondition of the test: were the kit to answer here itself, the fallback below
  // would not be reached.
  ASSERT_EQ(cross->intersectWith(text.get(), OdDb::kOnBothOperands, pts), eNotImplementedYet);
  ASSERT_EQ(intersectWithCurveFallback(OdDb::kOnBothOperands, cross.get(), text.get(), pts,
                                       new OvGeTol(OvGeContext::gTol), -1, -1),
            eOk);
  EXPECT_EQ(pts.size(), 2u);

  // A shape as first entity is never converted: its own answer stands.
  YlShLine shape(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // The expected value is whatever the shape itself answers, so the test does not fix a particular
  // status.
  OdGePoint3dArray none;
  EXPECT_EQ(intersectWithCurveFallback(OdDb::kOnBothOperands, &shape, text.get(), none, new OvGeTol(OvGeContext::gTol),
                                       -1, -1),
            shape.intersectWith(text.get(), OdDb::kOnBothOperands, none));

  // An open light polyline extended meets a line beyond its ends; a closed one does not extend.
  OdDbPolylinePtr open = OdDbPolyline::createObject();
  // The polyline ends at x = 2 and the text starts at x = 10, so they meet only if the first
  // operand is extended. The text is set half its height below the X axis, so the extended line
  // enters through its left side and leaves through its right.
  open->addVertexAt(0, OdGePoint2d(0, 0));
  open->addVertexAt(1, OdGePoint2d(2, 0));
  OdSmartPtr<OdDbText> far = OdDbText::createObject();
  far->setTextString(OdString(u"W"));
  far->setHeight(1.0);
  far->setPosition(OdGePoint3d(10, -0.5, 0));
  OdGePoint3dArray ext;
  EXPECT_EQ(
      intersectWithCurveFallback(OdDb::kExtendThis, open.get(), far.get(), ext, new OvGeTol(OvGeContext::gTol), -1, -1),
      eOk);
  EXPECT_EQ(ext.size(), 2u);
}
