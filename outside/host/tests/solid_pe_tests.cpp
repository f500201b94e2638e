// The host's 3D solid protocol extension over the kit's faces and edges.
#include <gtest/gtest.h>

#include "Db3dSolid.h"
#include "DbBody.h"
#include "OvDb3dSolidPE.h"

TEST(Solid3dPE, FacesEdgesAndPlanarityOfASolid) {
  OdDb3dSolidPtr cyl = OdDb3dSolid::createObject();
  ASSERT_EQ(cyl->createFrustum(2, 1, 1, 1), eOk);
  OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(cyl);
  ASSERT_FALSE(pe.isNull());
  EXPECT_TRUE(OvDb3dSolidPE::cast(OdDbBody::createObject()).isNull());

  OdArray<OdDbSubentId> faces, edges, of;
  ASSERT_EQ(pe->getAllFaces(cyl, faces), eOk);
  ASSERT_EQ(pe->getAllEdges(cyl, edges), eOk);
  ASSERT_EQ(faces.size(), 3u);
  ASSERT_EQ(edges.size(), 2u);
  int planar = 0;
  for (const OdDbSubentId& f : faces) {
    planar += pe->isPlanarFace(cyl, f) ? 1 : 0;
    ASSERT_EQ(pe->getEdgesOfFace(cyl, f, of), eOk);
    // The side meets both circles, each end one.
    EXPECT_EQ(of.size(), pe->isPlanarFace(cyl, f) ? 1u : 2u);
  }
  EXPECT_EQ(planar, 2);

  // Ids naming nothing, and no solid.
  EXPECT_FALSE(pe->isPlanarFace(cyl, OdDbSubentId(OdDb::kFaceSubentType, 4)));
  EXPECT_FALSE(pe->isPlanarFace(cyl, edges[0]));
  EXPECT_EQ(pe->getEdgesOfFace(cyl, OdDbSubentId(), of), eInvalidInput);
  EXPECT_TRUE(of.isEmpty());
  EXPECT_EQ(pe->getAllFaces(nullptr, faces), eInvalidInput);
  EXPECT_TRUE(faces.isEmpty());
  EXPECT_FALSE(pe->isPlanarFace(nullptr, OdDbSubentId(OdDb::kFaceSubentType, 1)));
}

// The pick ray on a cylinder's curved side: the near side from either direction, a miss for the ends.
TEST(Solid3dPE, IntersectionPointOfThePickRayWithAFace) {
  OdDb3dSolidPtr cyl = OdDb3dSolid::createObject();
  ASSERT_EQ(cyl->createFrustum(2, 1, 1, 1), eOk);
  OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(cyl);
  OdArray<OdDbSubentId> faces;
  ASSERT_EQ(pe->getAllFaces(cyl, faces), eOk);
  OdGePoint3d hit;
  int curved = 0;
  for (const OdDbSubentId& f : faces) {
    const OdResult r = pe->getIntersectionPoint(cyl, OdGePoint3d(0, 0, 0.5), OdGeVector3d::kXAxis, 0.1, f, hit);
    if (pe->isPlanarFace(cyl, f)) {
      EXPECT_EQ(r, eInvalidInput);  // the line runs between the two ends
      continue;
    }
    ++curved;
    ASSERT_EQ(r, eOk);
    EXPECT_TRUE(hit.isEqualTo(OdGePoint3d(1, 0, 0.5))) << hit.x;
    ASSERT_EQ(pe->getIntersectionPoint(cyl, OdGePoint3d(0, 0, 0.5), -OdGeVector3d::kXAxis, 0.1, f, hit), eOk);
    EXPECT_TRUE(hit.isEqualTo(OdGePoint3d(-1, 0, 0.5))) << hit.x;
  }
  EXPECT_EQ(curved, 1);
  EXPECT_EQ(pe->getIntersectionPoint(nullptr, OdGePoint3d(), OdGeVector3d::kXAxis, 0.1, faces[0], hit), eInvalidInput);
}
