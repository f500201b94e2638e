// Binder and spatial definitions: listings, the spatial rounding and the spatial yard plain view.
#include "GiRecorder.h"
#include "OvHost.h"
#include "variants_env.h"

namespace {

using Kind = OdGiRecord::Kind;

// Builds a definition from the constructor that takes no space point, leaving both vectors at zero
// and both anchor pointers null. kOdRxObjAttach hands over the reference the new object already
// holds. Attaching without it would add a second one and leak the object.
template <class T>
OdSmartPtr<T> kind(std::initializer_list<V> points, double d = 0.02) {
  YlRcBarVertexArray a = vertexArray(points);
  return OdSmartPtr<T>(new T(&a, OdGeMatrix3d::kIdentity, OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                             d, u"B500B", 0.0, 0.0, 0.0, u"4", 0, -1, true, -1, 0, u"K", -1.0, -1.0),
                       kOdRxObjAttach);
}

// Uses the constructor with one more argument, a space point after the matrix. The point (0, 1, 0)
// lies off the origin so that a kind which keeps it can be told from one that drops it.
template <class T>
OdSmartPtr<T> kindAt(std::initializer_list<V> points) {
  YlRcBarVertexArray a = vertexArray(points);
  return OdSmartPtr<T>(new T(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                             nullptr, nullptr, 0.0, 0.0, 0.02, u"B500B", 0.0, 0.0, 0.0, u"4", 0, -1, true, -1, 0, u"K",
                             -1.0, -1.0),
                       kOdRxObjAttach);
}

// Solving comes before listing because the listing prints the solved length. The output is cleared
// between the two, so the returned text holds what listBar wrote and nothing from the solve or
// from an earlier listing.
std::u16string listed(YlRcBarDefinition* d) {
  d->solveBar(false, false);
  ovhost::clearOutput();
  d->listBar();
  return ovhost::output();
}

TEST(BinderAndSpatial, ListingsWithTheirTypeTextAndTheVariableLengthMark) {
  const std::u16string indent(14, u' ');
  // In the drawing's millimetres; a free-length mark lists the mean length of its bars placed in rows: -1
  // without sub-items.
  auto entry = [&](const char16_t* mark, const char16_t* type, const char16_t* length = u"1000.0000") {
    // Builds the exact expected text, line breaks and spacing included. The default length belongs
    // to the one-metre bars used below: 1.0 in drawing units is listed as 1000.0000, just as the
    // diameter 0.02 is listed as 20.0000.
    return u"\n" + indent + u" Item : " + mark + u"     Type : " + type + u"     Name : K\n" + indent +
           u" Diameter : 20.0000     Length : " + length + u"\n";
  };
  YlRcBarDefinitionBinderPtr binder = kindAt<YlRcBarDefinitionBinder>({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(listed(binder.get()), entry(u"4", u"Binder Bar"));
  // This flag changes three things at once: the mark gains ".X", the type text gains its suffix
  // and the length becomes the mean over the sub-items. The binder has none, hence -1.0000.
  binder->barFreeLengthItem = true;
  EXPECT_EQ(listed(binder.get()), entry(u"4.X", u"Binder Bar - Variable Length", u"-1.0000"));
  binder->barFreeLengthItem = false;
  binder->freeLengthItem = true;  // the second flag alone keeps the plain form
  // Mark and type are plain again, yet the length is still -1.0000: either flag alone switches the
  // length to the mean, while only barFreeLengthItem changes the wording.
  EXPECT_EQ(listed(binder.get()), entry(u"4", u"Binder Bar", u"-1.0000"));
  EXPECT_EQ(listed(kind<YlRcBarDefinitionSpatial>({{0, 0, 0}, {1, 0, 0}}).get()), entry(u"4", u"Spatial Bar"));
  YlRcBarYardDefinitionSpatialPtr yardSpatial = kind<YlRcBarYardDefinitionSpatial>({{0, 0, 0}, {1, 0, 0}});
  yardSpatial->barFreeLengthItem = true;
  EXPECT_EQ(listed(yardSpatial.get()), entry(u"4.X", u"Spatial Bar - Variable Length", u"-1.0000"));
  EXPECT_EQ(listed(kindAt<YlRcBarYardDefinitionBinder>({{0, 0, 0}, {1, 0, 0}}).get()), entry(u"4", u"Binder Bar"));
  EXPECT_TRUE(binder->isKindOf(YlRcBarDefinition::desc()));
  EXPECT_TRUE(yardSpatial->isKindOf(YlRcBarYardDefinition::desc()));
  // The spatial kinds lie at the origin; the others keep the given space point.
  EXPECT_EQ(yardSpatial->getSpacePoint(), OdGePoint3d::kOrigin);
  EXPECT_EQ(binder->getSpacePoint(), OdGePoint3d(0, 1, 0));
}

TEST(BinderAndSpatial, SpatialRoundingPutsTheAxisOnThePolylineWithOneLengthPerSegment) {
  // yardLengths counts segments, not vertices, and an arc is one segment over three vertices. The
  // five-vertex case has a line from 0 to 1, an arc from 1 over 2 to 3 and a line from 3 to 4, so
  // three lengths.
  struct Case {
    std::initializer_list<V> points;
    size_t yardLengths;
  };
  for (const Case& c : {Case{{{0, 0, 0}, {1, 0, 1}}, 1},
                        Case{{{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {4, 0, 2}}, 3}}) {
    YlRcBarYardDefinitionSpatialPtr yard = kind<YlRcBarYardDefinitionSpatial>(c.points);
    EXPECT_EQ(yard->roundBar(false), 0);
    EXPECT_EQ(yard->getSegLengths().size(), c.yardLengths);
    // The comparison is exact because the axis point has to be the polyline point itself, without
    // any offset for the bar's thickness.
    for (int i = 0; i < yard->getVertNr(); ++i) EXPECT_EQ(yard->vertices->getAt(i)->axisPoint, yard->vertices->getAt(i)->point);
    // The plain spatial definition runs the definition's rounding first, which fills the list as well.
    YlRcBarDefinitionSpatialPtr plain = kind<YlRcBarDefinitionSpatial>(c.points);
    EXPECT_EQ(plain->roundBar(false), 0);
    // Each segment is entered twice here, once by each rounding: 2 entries for the single line and
    // 6 for the polyline with the arc.
    EXPECT_EQ(plain->getSegLengths().size(), 2 * c.yardLengths);
  }
  YlRcBarYardDefinitionSpatialPtr one = kind<YlRcBarYardDefinitionSpatial>({{0, 0, 0}});
  // One vertex makes no segment, so rounding answers 35 instead of 0.
  EXPECT_EQ(one->roundBar(false), 35);
}

// Keeps what one drawing call produced. The marker starts at 1 and is passed by address, so its
// final value shows how far the drawing advanced it.
struct Drawn {
  int marker = 1;
  std::vector<OdGiRecord> records;
  // With points left at 0 the size of a record is ignored, which suits circles. Otherwise only
  // records with exactly that many points count, which separates two-point isolines from
  // nine-point joint outlines.
  size_t count(Kind k, size_t points = 0) const {
    size_t n = 0;
    for (const OdGiRecord& r : records)
      if (r.kind == k && (points == 0 || r.points.size() == points)) ++n;
    return n;
  }
};

Drawn plainView(YlRcBarYardDefinitionSpatial* d, const OdGeMatrix3d& m = OdGeMatrix3d::kIdentity) {
  OdGiRecorder recorder;
  Drawn out;
  EXPECT_TRUE(d->drawPlainView(recorder.viewportDraw(), m, OdGeVector3d::kZAxis, false, &out.marker));
  // The records are taken out of the recorder before it goes out of scope, so the result can be
  // examined after the call.
  out.records = recorder.records();
  return out;
}

TEST(SpatialYardPlainView, EveryIsolineAndEndCirclesOrJointOutlines) {
  YlRcBarYardDefinitionSpatialPtr straight = kind<YlRcBarYardDefinitionSpatial>({{0, 0, 0}, {1, 0, 0}});
  straight->nrIsolines = 8;
  ASSERT_EQ(straight->solveBar(false, false), 0);
  straight->tempCloseStatus = -1;
  Drawn open = plainView(straight.get());
  // One straight segment gives one two-point line per isoline, so 8 isolines make 8 polylines.
  EXPECT_EQ(open.count(Kind::kPolyline, 2), 8u);
  EXPECT_EQ(open.count(Kind::kCircle), 0u);
  EXPECT_EQ(open.marker, 3);
  // The same solved bar is drawn again with only the close status changed: -1 draws no end
  // circles, -2 draws one at each end.
  straight->tempCloseStatus = -2;
  Drawn ends = plainView(straight.get(), OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)));
  ASSERT_EQ(ends.count(Kind::kCircle), 2u);
  for (const OdGiRecord& r : ends.records)
    if (r.kind == Kind::kCircle) {
      // The radius is half the bar diameter of 0.02. The centres at z = 5 prove that the matrix
      // passed to the drawing call reaches the circles too.
      EXPECT_NEAR(r.radius, 0.01, 1e-12);
      EXPECT_NEAR(r.center.z, 5.0, 1e-12);
    }
  // An L: the inner vertex gets the nine-point joint outline.
  YlRcBarYardDefinitionSpatialPtr bent = kind<YlRcBarYardDefinitionSpatial>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  bent->nrIsolines = 4;
  ASSERT_EQ(bent->solveBar(false, false), 0);
  bent->tempCloseStatus = -1;
  Drawn joint = plainView(bent.get());
  // Two segments with 4 isolines each make 8 two-point lines. The joint outline is counted apart
  // by its nine points.
  EXPECT_EQ(joint.count(Kind::kPolyline, 2), 8u);
  EXPECT_EQ(joint.count(Kind::kPolyline, 9), 1u);
  // Vertices without sections (never solved) and an arc start on the last vertex are skipped.
  YlRcBarYardDefinitionSpatialPtr unsolved = kind<YlRcBarYardDefinitionSpatial>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0, true}});
  unsolved->nrIsolines = 4;
  unsolved->tempCloseStatus = -1;
  Drawn none = plainView(unsolved.get());
  EXPECT_EQ(none.count(Kind::kPolyline, 2), 0u);
  EXPECT_EQ(none.count(Kind::kCircularArc), 0u);
}

}  // namespace
