// The mesh jigs on their own, in the host: the box and wedge corners before and after a rotation, the
// repeated sample, and the temporary lines of the shape before the drag.
#include <gtest/gtest.h>

#include <cmath>

#include "DbPolyline.h"
#include "HostScript.h"
#include "MeshJigs.h"
#include "OvDrag.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "win/text.h"

namespace {
class MeshJigsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::scriptClear();
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/MeshCommands.orx")};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }
  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
  }
  OdDbDatabase* db() { return curDoc()->database(); }
  // A rectangle of 4 x 2 with its first corner at (1, 1).
  OdDbPolylinePtr rectangle() {
    OdDbPolylinePtr r = OdDbPolyline::createObject();
    const OdGePoint2d p[4] = {{1, 1}, {1, 3}, {5, 3}, {5, 1}};
    for (unsigned i = 0; i < 4; ++i) r->addVertexAt(i, p[i]);
    r->setClosed(true);
    return r;
  }
};

void expectPoint(const OdGePoint3d& got, const OdGePoint3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}
}  // namespace

TEST_F(MeshJigsTest, BoxCornersTurnAboutTheBasePointAndRepeatsAreNoChange) {
  OdDbPolylinePtr rect = rectangle();
  BoxMeshJig jig(db());
  jig.setUp(OdGePoint3d(0, 0, 5), rect.get(), OdGeMatrix3d(), 0.0);
  // Height 0: the top on the bottom.
  for (int i = 0; i < 4; ++i) expectPoint(jig.corners[i + 4], jig.corners[i], "flat");
  expectPoint(jig.corners[0], OdGePoint3d(1, 1, 5), "at the base point's height");
  const size_t linesBefore = ovhost::temporaryLines().size();
  const int updates = ovhost::jigPreviewCount();
  ovhost::scriptAppend(u"drag 30\ndrag 30\n90\n");
  EXPECT_EQ(jig.dragRotation(), 0);
  // The first sample is taken, its repeat is no change, the answer is taken.
  EXPECT_EQ(ovhost::jigPreviewCount() - updates, 2);
  EXPECT_EQ(ovhost::temporaryLines().size() - linesBefore, 12u);
  // Turned by 90 degrees about the base point: (1, 1) goes to (-1, 1); the rectangle follows.
  expectPoint(jig.corners[0], OdGePoint3d(-1, 1, 5), "corner 0");
  OdGePoint2d v0;
  rect->getPointAt(0, v0);
  EXPECT_NEAR(v0.x, -1, 1e-9);
  EXPECT_NEAR(v0.y, 1, 1e-9);
  EXPECT_TRUE(jig.previewList->list().isEmpty());
  // A cancel is the result.
  BoxMeshJig again(db());
  again.setUp(OdGePoint3d(0, 0, 0), rect.get(), OdGeMatrix3d(), 1.0);
  ovhost::scriptAppend(u"^C\n");
  EXPECT_EQ(again.dragRotation(), OvEdJig::kCancel);
}

TEST_F(MeshJigsTest, WedgeStandsOnTheUcsPlaneAndRefusesACancel) {
  OdDbPolylinePtr rect = rectangle();
  WedgeMeshJig jig(db());
  jig.setUp(OdGePoint3d(0, 0, 5), rect.get(), 2.0, OdGeMatrix3d());
  ASSERT_EQ(jig.corners.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(jig.corners[i].z, 0.0) << i;
  expectPoint(jig.corners[4], OdGePoint3d(1, 1, 2), "over corner 0");
  expectPoint(jig.corners[5], OdGePoint3d(1, 3, 2), "over corner 1");
  ovhost::scriptAppend(u"^C\n");
  try {
    jig.dragRotation();
    ADD_FAILURE() << "a cancel went through";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

namespace {
OdGePoint3d endOf(const OdDbLine* line) { return line->endPoint(); }
OdGePoint3d startOf(const OdDbLine* line) { return line->startPoint(); }
}  // namespace

TEST_F(MeshJigsTest, PyramidApexTetrahedronAndRubberBandBase) {
  // The square base and an apex: the band of the apex stage runs from the centre of the base.
  PyramidMeshJig square(db());
  square.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  ovhost::scriptAppend(u"drag 10,10\n10,10\n0,10\ndrag 5,5,3\n5,5,8\n");
  ASSERT_EQ(square.dragShape(), 0);
  EXPECT_EQ(square.base->points().size(), 4u);
  EXPECT_TRUE(square.base->isClosed());
  ASSERT_EQ(square.top->points().size(), 1u);
  expectPoint(square.top->points()[0], OdGePoint3d(5, 5, 8), "apex");
  expectPoint(square.rubberBase, OdGePoint3d(5, 5, 0), "band base");
  EXPECT_TRUE(square.rubberBand());
  EXPECT_FALSE(square.tetrahedron);
  EXPECT_TRUE(square.previewList->list().isEmpty());

  // The keyword, or an empty answer, at the fourth point: three base points and the band from their centroid.
  for (const char16_t* fourth : {u"T\n", u"\n"}) {
    PyramidMeshJig three(db());
    three.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(9, 0, 0));
    ovhost::scriptAppend(u"0,6\n" + std::u16string(fourth) + u"3,2,5\n");
    ASSERT_EQ(three.dragShape(), 0);
    EXPECT_TRUE(three.tetrahedron);
    EXPECT_EQ(three.base->points().size(), 3u);
    EXPECT_TRUE(three.base->isClosed());
    expectPoint(three.rubberBase, OdGePoint3d(3, 2, 0), "centroid");
  }
}

TEST_F(MeshJigsTest, PyramidRidgeLinesFollowTheirEnds) {
  PyramidMeshJig jig(db());
  jig.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  ovhost::scriptAppend(u"10,10\n0,10\nRidge\ndrag 1,1,1\n2,5,6\ndrag 7,7,7\n8,5,6\n");
  ASSERT_EQ(jig.dragShape(), 0);
  const OdGePoint3dArray top = jig.top->points();
  ASSERT_EQ(top.size(), 2u);
  expectPoint(top[0], OdGePoint3d(2, 5, 6), "ridge start");
  expectPoint(top[1], OdGePoint3d(8, 5, 6), "ridge end");
  // Corners 0 and 3 go to the start, 1 and 2 to the end; the end's band starts at the ridge's start.
  const OdGePoint3d corner[4] = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}};
  const OdGePoint3d to[4] = {{2, 5, 6}, {2, 5, 6}, {8, 5, 6}, {8, 5, 6}};
  for (int i = 0; i < 4; ++i) {
    expectPoint(startOf(jig.lines[i].get()), corner[i], "line start");
    expectPoint(endOf(jig.lines[i].get()), to[i], "line end");
  }
  expectPoint(jig.rubberBase, OdGePoint3d(2, 5, 6), "end band");
  EXPECT_EQ(jig.stage, 10);
}

TEST_F(MeshJigsTest, PyramidTopSurfaceAndRefusals) {
  // Top on a tetrahedron: three top points, the top closed.
  PyramidMeshJig jig(db());
  jig.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(9, 0, 0));
  ovhost::scriptAppend(u"0,6\nT\nTop\n1,1,4\n7,1,4\n1,5,4\n");
  ASSERT_EQ(jig.dragShape(), 0);
  EXPECT_EQ(jig.top->points().size(), 3u);
  EXPECT_TRUE(jig.top->isClosed());
  expectPoint(endOf(jig.lines[2].get()), OdGePoint3d(1, 5, 4), "third line");
  // A four-point top stays open.
  PyramidMeshJig square(db());
  square.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  ovhost::scriptAppend(u"10,10\n0,10\nTop\n2,2,5\n8,2,5\n8,8,5\n2,8,5\n");
  ASSERT_EQ(square.dragShape(), 0);
  EXPECT_EQ(square.top->points().size(), 4u);
  EXPECT_FALSE(square.top->isClosed());
  EXPECT_EQ(square.stage, 8);

  // The third point and the apex hand their status back; the fourth point and the top's points refuse.
  struct Case {
    const char16_t* answers;
    int result;  // 5: OdError 5
  };
  for (const Case& c : {Case{u"^C\n", OvEdJig::kCancel}, Case{u"10,10\n0,10\n^C\n", OvEdJig::kCancel},
                        Case{u"10,10\n^C\n", 5}, Case{u"10,10\n0,10\nTop\n2,2,5\n^C\n", 5},
                        Case{u"10,10\n0,10\nRidge\n\n", 5}}) {
    ovhost::scriptClear();
    PyramidMeshJig refused(db());
    refused.setBasePoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
    ovhost::scriptAppend(c.answers);
    int got = 0;
    try {
      got = refused.dragShape();
    } catch (const OdError& e) {
      got = int(e.code());
    }
    EXPECT_EQ(got, c.result) << win::utf16ToUtf8(c.answers);
    EXPECT_TRUE(refused.previewList->list().isEmpty());
  }
}
