// AI_PYRAMID and AI_WEDGE in the host: the polyface shapes with their hidden edges and face colours, and
// the wedge's six vertices in mesh order.
#include <set>
#include <utility>

#include "DbCmColor.h"
#include "DbPolyFaceMesh.h"
#include "OdError.h"
#include "mesh_fixture.h"

namespace {
struct Polyface {
  OdGePoint3dArray positions;
  OdArray<OdInt16> corners;  // four per face
  int faces() const { return int(corners.size() / 4); }
  // The hidden edges as pairs of vertex numbers, lower first.
  std::set<std::pair<int, int>> hidden() const {
    std::set<std::pair<int, int>> out;
    for (int f = 0; f < faces(); ++f)
      for (int c = 0; c < 3; ++c)
        if (corners[f * 4 + c] < 0) {
          const int a = -corners[f * 4 + c], b = std::abs(corners[f * 4 + (c + 1) % 3]);
          out.insert({std::min(a, b), std::max(a, b)});
        }
    return out;
  }
};

class ShapeCommandsTest : public MeshCommandsTest {
protected:
  OdDbPolyFaceMeshPtr lastPolyface() {
    auto found = all<OdDbPolyFaceMesh>();
    return found.empty() ? OdDbPolyFaceMeshPtr() : found.back();
  }
  Polyface shape() {
    Polyface p;
    if (OdDbPolyFaceMeshPtr mesh = lastPolyface(); !mesh.isNull()) mesh->getShape(p.positions, p.corners);
    return p;
  }
};
}  // namespace

// ---- AI_PYRAMID

TEST_F(ShapeCommandsTest, PyramidShapesTheirFacesAndHiddenDiagonals) {
  using Edges = std::set<std::pair<int, int>>;
  struct Case {
    const char* what;
    const char16_t* answers;
    std::vector<OdGePoint3d> vertices;
    int faces;
    Edges hidden;
  };
  const Case cases[] = {
      {"tetrahedron with apex", u"0,0\n10,0\n5,8\nTetrahedron\n5,3,6\n",
       {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}, {5, 3, 6}}, 4, {}},
      // An empty answer at the fourth point is a tetrahedron too.
      {"truncated tetrahedron", u"0,0\n10,0\n5,8\n\nTop\n1,1,4\n9,1,4\n5,7,4\n",
       {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}, {1, 1, 4}, {9, 1, 4}, {5, 7, 4}}, 8, Edges{{1, 5}, {2, 6}, {3, 4}}},
      {"pyramid with apex", u"0,0\n10,0\n10,10\n0,10\n5,5,8\n",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 8}}, 6, Edges{{1, 3}}},
      {"ridge roof", u"0,0\n10,0\n10,10\n0,10\nRidge\n2,5,6\n8,5,6\n",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {2, 5, 6}, {8, 5, 6}}, 8, Edges{{1, 3}, {1, 6}, {3, 5}}},
      {"frustum", u"0,0\n10,0\n10,10\n0,10\nTop\n2,2,5\n8,2,5\n8,8,5\n2,8,5\n",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {2, 2, 5}, {8, 2, 5}, {8, 8, 5}, {2, 8, 5}},
       12,
       Edges{{1, 3}, {5, 7}, {1, 6}, {2, 7}, {3, 8}, {4, 5}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(u"AI_PYRAMID", c.answers), 1u) << c.what << out();
    const Polyface p = shape();
    ASSERT_EQ(p.positions.size(), c.vertices.size()) << c.what;
    for (size_t i = 0; i < c.vertices.size(); ++i) expectPoint(p.positions[i], c.vertices[i], c.what);
    ASSERT_EQ(p.faces(), c.faces) << c.what;
    EXPECT_EQ(p.hidden(), c.hidden) << c.what;
    // Triangles only, and every face names vertices of the mesh.
    for (int f = 0; f < p.faces(); ++f) {
      EXPECT_EQ(p.corners[f * 4 + 3], 0) << c.what;
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(std::abs(p.corners[f * 4 + k]), 1) << c.what;
        EXPECT_LE(std::abs(p.corners[f * 4 + k]), int(c.vertices.size())) << c.what;
      }
    }
  }
  // The first face of the triangular base runs against the base (1, 3, 2); the others follow their polylines.
  ASSERT_EQ(run(u"AI_PYRAMID", u"0,0\n10,0\n5,8\nT\n5,3,6\n"), 1u) << out();
  const Polyface p = shape();
  EXPECT_EQ((std::vector<int>{p.corners[0], p.corners[1], p.corners[2]}), (std::vector<int>{1, 3, 2}));
}

TEST_F(ShapeCommandsTest, PyramidFacesTakeCecolorAsItIsAtTheRun) {
  for (auto method : {OdCmEntityColor::kByLayer, OdCmEntityColor::kByBlock, OdCmEntityColor::kByACI}) {
    OdCmColor colour;
    if (method == OdCmEntityColor::kByACI) colour.setColorIndex(5);
    else colour.setColorMethod(method);
    db()->setCECOLOR(colour);
    ASSERT_EQ(run(u"AI_PYRAMID", u"0,0\n10,0\n10,10\n0,10\n5,5,8\n"), 1u) << out();
    int faces = 0;
    for (OdDbObjectIteratorPtr it = lastPolyface()->vertexIterator(); !it->done(); it->step())
      if (OdDbFaceRecordPtr face = OdDbFaceRecord::cast(it->entity()); !face.isNull()) {
        ++faces;
        EXPECT_EQ(face->color().colorMethod(), method);
        if (method == OdCmEntityColor::kByACI) EXPECT_EQ(face->colorIndex(), 5);
      }
    EXPECT_EQ(faces, 6);
  }
}

TEST_F(ShapeCommandsTest, PyramidCancelsAndRefusals) {
  // A cancel at either point prompt, or at the apex, is a quiet end.
  EXPECT_EQ(run(u"AI_PYRAMID", u"^C\n"), 0u);
  EXPECT_EQ(run(u"AI_PYRAMID", u"0,0\n^C\n"), 0u);
  EXPECT_EQ(run(u"AI_PYRAMID", u"0,0\n10,0\n10,10\n0,10\n^C\n"), 0u);
  // A cancel at the fourth base point, or once the top's kind is chosen, is an invalid input.
  for (const char16_t* answers : {u"0,0\n10,0\n10,10\n^C\n", u"0,0\n10,0\n10,10\n0,10\nRidge\n2,5,6\n^C\n",
                                  u"0,0\n10,0\n5,8\nT\nTop\n1,1,4\n^C\n"}) {
    ovhost::scriptClear();
    EXPECT_EQ(run(u"AI_PYRAMID", answers, false), 0u) << win::utf16ToUtf8(answers);
  }
  // Enter at the apex is neither a point nor a cancel of the jig: the command cancels.
  ovhost::scriptClear();
  ovhost::clearOutput();
  EXPECT_EQ(run(u"AI_PYRAMID", u"0,0\n10,0\n10,10\n0,10\n\n"), 0u);
  EXPECT_TRUE(said("*Cancel*")) << out();
}

TEST_F(ShapeCommandsTest, PyramidThroughThe3DCommand) {
  ASSERT_EQ(run(u"3D", u"Pyramid\n0,0\n10,0\n10,10\n0,10\n5,5,8\n"), 1u) << out();
  EXPECT_EQ(shape().faces(), 6);
}

// ---- AI_WEDGE

TEST_F(ShapeCommandsTest, WedgeVertexOrderCubeFlatAndHeldSizes) {
  // Enter at the first length after loading: length 0, no extent along X.
  ASSERT_EQ(run(u"AI_WEDGE", u"0,0\n\n2\n3\n0\n"), 1u) << out();
  OdGePoint3dArray p = last()->positions();
  expectShape(last(), 2, 3, false, true);
  expectPoint(p[2], p[0], "no length");

  struct Case {
    const char* what;
    const char16_t* answers;
    std::vector<OdGePoint3d> vertices;
  };
  const Case cases[] = {
      {"corner, 4, 2, 3", u"0,0\n4\n2\n3\n0\n", {{0, 0, 0}, {0, 0, 3}, {4, 0, 0}, {0, 2, 0}, {0, 2, 3}, {4, 2, 0}}},
      {"cube 5", u"1,1\n5\nCube\n0\n", {{1, 1, 0}, {1, 1, 5}, {6, 1, 0}, {1, 6, 0}, {1, 6, 5}, {6, 6, 0}}},
      {"flat", u"0,0\n4\n2\n0\n0\n", {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {0, 2, 0}, {4, 2, 0}}},
      // The corner's z plays no part: the wedge stands on the UCS plane.
      {"corner with z", u"0,0,7\n4\n2\n3\n0\n", {{0, 0, 0}, {0, 0, 3}, {4, 0, 0}, {0, 2, 0}, {0, 2, 3}, {4, 2, 0}}},
      // Enter at length and height keeps the last run's 4 and 3.
      {"held sizes", u"0,0\n\n2\n\n0\n", {{0, 0, 0}, {0, 0, 3}, {4, 0, 0}, {0, 2, 0}, {0, 2, 3}, {4, 2, 0}}},
      {"turned 90", u"0,0\n4\n2\n3\n90\n", {{0, 0, 0}, {0, 0, 3}, {0, 4, 0}, {-2, 0, 0}, {-2, 0, 3}, {-2, 4, 0}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(u"AI_WEDGE", c.answers), 1u) << c.what << out();
    expectShape(last(), 2, 3, false, true);
    p = last()->positions();
    for (int i = 0; i < 6; ++i) expectPoint(p[i], c.vertices[i], std::string(c.what) + " " + std::to_string(i));
  }
}

TEST_F(ShapeCommandsTest, WedgeRefusalsAndQuietEnds) {
  // A negative height and cancels end quietly with nothing built.
  for (const char16_t* answers : {u"0,0\n4\n2\n-1\n", u"^C\n", u"0,0\n^C\n", u"0,0\n4\n^C\n", u"0,0\n4\n2\n^C\n"}) {
    ovhost::scriptClear();
    EXPECT_EQ(run(u"AI_WEDGE", answers), 0u) << win::utf16ToUtf8(answers);
  }
  // Enter at the width, or at the corner, is an invalid input.
  for (const char16_t* answers : {u"0,0\n4\n\n", u"\n"}) {
    ovhost::scriptClear();
    EXPECT_EQ(run(u"AI_WEDGE", answers, false), 0u) << win::utf16ToUtf8(answers);
  }
}
