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
