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
