// Edits of 3D solids in place (faces, edges, the body) and picks of their faces and edges along a line,
// on a cube of edge 10 centred on the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Db3dSolid.h"
#include "DbCmColor.h"
#include "DbCurve.h"
#include "DbLine.h"
#include "DbRegion.h"
#include "Ge/GePlane.h"

namespace {

OdDb3dSolidPtr cube(const OdGeVector3d& at = OdGeVector3d()) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  EXPECT_EQ(s->createBox(10, 10, 10), eOk);
  s->transformBy(OdGeMatrix3d::translation(at));
  return s;
}

double volumeOf(const OdDb3dSolid* s) {
  double v = -1;
  EXPECT_EQ(s->getVolume(v), eOk);
  return v;
}

size_t count(const OdDb3dSolid* s, OdDb::SubentType type) {
  OdArray<OdDbSubentId> ids;
  EXPECT_EQ(s->getSubentIds(type, ids), eOk);
  return ids.size();
}

// The sub-entities the line through the point along the direction meets, nearest to its tip first.
std::vector<OdDbSubentId> picked(const OdDb3dSolid* s, OdDb::SubentType type, const OdGePoint3d& p,
                                 const OdGeVector3d& towardsViewer) {
  OdGeMatrix3d eyeToWorld;
  eyeToWorld.setToPlaneToWorld(towardsViewer);
  int n = 0;
  OdDbFullSubentPath* paths = nullptr;
  EXPECT_EQ(s->getSubentPathsAtGsMarker(type, 0, p, eyeToWorld, n, paths), eOk);
  std::vector<OdDbSubentId> out;
  for (int i = 0; i < n; ++i) out.push_back(paths[i].subentId());
  delete[] paths;
  return out;
}

// The face whose outward normal is n (picked from outside along n).
OdDbSubentId faceTowards(const OdDb3dSolid* s, const OdGeVector3d& n) {
  const OdGePoint3d through = OdGePoint3d::kOrigin + n * 1.0 + n.perpVector().normal() * 1.0;
  std::vector<OdDbSubentId> hits = picked(s, OdDb::kFaceSubentType, through, n);
  return hits.empty() ? OdDbSubentId() : hits.front();
}

OdArray<OdDbSubentId*> pointers(std::vector<OdDbSubentId>& ids) {
  OdArray<OdDbSubentId*> out;
  for (OdDbSubentId& id : ids) out.append(&id);
  return out;
}

const OdGeVector3d kSides[] = {OdGeVector3d::kXAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                               -OdGeVector3d::kYAxis};

}  // namespace

TEST(SolidFaceEdits, PicksAlongTheViewLineNearestFirst) {
  OdDb3dSolidPtr s = cube();
  // From above, a line through (1, 2) crosses the top and then the bottom face.
  std::vector<OdDbSubentId> faces = picked(s, OdDb::kFaceSubentType, OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis);
  ASSERT_EQ(faces.size(), 2u);
  OdGePoint3d hit;
  ASSERT_EQ(s->intersectFaceWithLine(faces[0], OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, hit), eOk);
  EXPECT_TRUE(hit.isEqualTo(OdGePoint3d(1, 2, 5))) << hit.z;
  ASSERT_EQ(s->intersectFaceWithLine(faces[1], OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, hit), eOk);
  EXPECT_NEAR(hit.z, -5, 1e-9);
  // From below the order turns round.
  std::vector<OdDbSubentId> fromBelow = picked(s, OdDb::kFaceSubentType, OdGePoint3d(1, 2, 0), -OdGeVector3d::kZAxis);
  ASSERT_EQ(fromBelow.size(), 2u);
  EXPECT_EQ(fromBelow[0], faces[1]);
  // A line beside the cube meets nothing; an edge is found near the line, not elsewhere.
  EXPECT_TRUE(picked(s, OdDb::kFaceSubentType, OdGePoint3d(20, 0, 0), OdGeVector3d::kZAxis).empty());
  std::vector<OdDbSubentId> edges = picked(s, OdDb::kEdgeSubentType, OdGePoint3d(5.05, 0, 0), OdGeVector3d::kZAxis);
  ASSERT_EQ(edges.size(), 2u);  // the top and bottom edges at x = 5
  EXPECT_TRUE(picked(s, OdDb::kEdgeSubentType, OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis).empty());
  // Only marker 0 and faces or edges.
  int n = 0;
  OdDbFullSubentPath* paths = nullptr;
  EXPECT_NE(s->getSubentPathsAtGsMarker(OdDb::kVertexSubentType, 0, OdGePoint3d(), OdGeMatrix3d(), n, paths), eOk);
  EXPECT_NE(s->getSubentPathsAtGsMarker(OdDb::kFaceSubentType, 7, OdGePoint3d(), OdGeMatrix3d(), n, paths), eOk);
}

// Each edit of the top face (or of the side faces) with the volume it leaves.
TEST(SolidFaceEdits, FaceEditsGiveTheirVolumes) {
  struct Case {
    const char* name;
    std::function<OdResult(OdDb3dSolid*, OdArray<OdDbSubentId*>&)> edit;
    bool sides;
    double volume;
  };
  const double taperVolume = [] {
    const double top = 10 - 20 * std::tan(10 * M_PI / 180);
    return 10.0 / 3 * (100 + top * top + 10 * top);
  }();
  const Case cases[] = {
      {"extrude 5", [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) { return s->extrudeFaces(f, 5, 0); }, false, 1500},
      {"extrude -3", [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) { return s->extrudeFaces(f, -3, 0); }, false, 700},
      {"move up 2",
       [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) {
         return s->transformFaces(f, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 2)));
       },
       false, 1200},
      // Within its plane the face stays where it is; only the part along its normal moves it.
      {"move sideways and up",
       [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) {
         return s->transformFaces(f, OdGeMatrix3d::translation(OdGeVector3d(3, 0, 2)));
       },
       false, 1200},
      {"offset 1", [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) { return s->offsetFaces(f, 1); }, false, 1100},
      {"offset -2", [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) { return s->offsetFaces(f, -2); }, false, 800},
      {"taper sides 10 degrees from the bottom",
       [](OdDb3dSolid* s, OdArray<OdDbSubentId*>& f) {
         return s->taperFaces(f, OdGePoint3d(0, 0, -5), OdGeVector3d::kZAxis, 10 * M_PI / 180);
       },
       true, taperVolume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDb3dSolidPtr s = cube();
    std::vector<OdDbSubentId> ids;
    if (c.sides)
      for (const OdGeVector3d& n : kSides) ids.push_back(faceTowards(s, n));
    else
      ids.push_back(faceTowards(s, OdGeVector3d::kZAxis));
    OdArray<OdDbSubentId*> faces = pointers(ids);
    ASSERT_EQ(c.edit(s, faces), eOk);
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-6);
    EXPECT_EQ(count(s, OdDb::kFaceSubentType), 6u);
  }
  EXPECT_NEAR(taperVolume, 688.8, 0.05);
}

// Refused edits leave the solid as it was.
TEST(SolidFaceEdits, RefusedEditsChangeNothing) {
  OdDb3dSolidPtr s = cube();
  std::vector<OdDbSubentId> top{faceTowards(s, OdGeVector3d::kZAxis)};
  OdArray<OdDbSubentId*> faces = pointers(top);
  // The sides cannot close where the top was.
  EXPECT_NE(s->removeFaces(faces), eOk);
  // Faces are moved or turned, not scaled or mirrored.
  EXPECT_EQ(s->transformFaces(faces, OdGeMatrix3d::scaling(2)), eInvalidInput);
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis));
  EXPECT_EQ(s->transformFaces(faces, mirror), eInvalidInput);
  // An offset through the whole solid, an id that names no face, an edge where faces are asked.
  EXPECT_NE(s->offsetFaces(faces, -20), eOk);
  std::vector<OdDbSubentId> bad{OdDbSubentId(OdDb::kFaceSubentType, 7)}, edge{OdDbSubentId(OdDb::kEdgeSubentType, 1)};
  EXPECT_EQ(s->extrudeFaces(pointers(bad), 5, 0), eInvalidInput);
  EXPECT_EQ(s->extrudeFaces(pointers(edge), 5, 0), eInvalidInput);
  EXPECT_EQ(s->taperFaces(faces, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI / 2), eInvalidInput);
  EXPECT_NEAR(volumeOf(s), 1000, 1e-6);
  EXPECT_EQ(count(s, OdDb::kFaceSubentType), 6u);
  // The same face is still the top: the numbering did not change.
  EXPECT_EQ(faceTowards(s, OdGeVector3d::kZAxis), top[0]);
}

TEST(SolidFaceEdits, FacesAndEdgesAreCopied) {
  OdDb3dSolidPtr s = cube();
  OdDbEntityPtr copy;
  ASSERT_EQ(s->copyFace(faceTowards(s, OdGeVector3d::kZAxis), copy), eOk);
  OdDbRegionPtr region = OdDbRegion::cast(copy);
  ASSERT_FALSE(region.isNull());
  double area = 0;
  ASSERT_EQ(region->getArea(area), eOk);
  EXPECT_NEAR(area, 100, 1e-9);
  ASSERT_EQ(s->copyEdge(OdDbSubentId(OdDb::kEdgeSubentType, 1), copy), eOk);
  OdDbLinePtr line = OdDbLine::cast(copy);
  ASSERT_FALSE(line.isNull());
  EXPECT_NEAR(line->startPoint().distanceTo(line->endPoint()), 10, 1e-9);
  // subentPtr answers the same way; a path that names nothing gives nothing.
  EXPECT_FALSE(OdDbRegion::cast(s->subentPtr(OdDbFullSubentPath(OdDb::kFaceSubentType, 1))).isNull());
  EXPECT_FALSE(OdDbCurve::cast(s->subentPtr(OdDbFullSubentPath(OdDb::kEdgeSubentType, 12))).isNull());
  EXPECT_TRUE(s->subentPtr(OdDbFullSubentPath(OdDb::kEdgeSubentType, 13)).isNull());
  EXPECT_NE(s->copyFace(OdDbSubentId(OdDb::kEdgeSubentType, 1), copy), eOk);
  EXPECT_NEAR(volumeOf(s), 1000, 1e-9);
}

TEST(SolidFaceEdits, ImprintThenClean) {
  OdDb3dSolidPtr s = cube();
  OdDbLinePtr across = OdDbLine::createObject();
  across->setStartPoint(OdGePoint3d(-5, 0, 5));
  across->setEndPoint(OdGePoint3d(5, 0, 5));
  OdGePoint3dArray meet;
  ASSERT_EQ(s->intersectWith(across, OdDb::kOnBothOperands, meet), eOk);
  EXPECT_FALSE(meet.isEmpty());
  ASSERT_EQ(s->imprintEntity(across), eOk);
  EXPECT_EQ(count(s, OdDb::kFaceSubentType), 7u);
  EXPECT_NEAR(volumeOf(s), 1000, 1e-6);
  // Cleaning merges the two halves of the top again.
  ASSERT_EQ(s->cleanBody(), eOk);
  EXPECT_EQ(count(s, OdDb::kFaceSubentType), 6u);
  // A line away from the cube meets nothing and imprints nothing.
  OdDbLinePtr away = OdDbLine::createObject();
  away->setStartPoint(OdGePoint3d(20, 0, 0));
  away->setEndPoint(OdGePoint3d(30, 0, 0));
  meet.clear();
  ASSERT_EQ(s->intersectWith(away, OdDb::kOnBothOperands, meet), eOk);
  EXPECT_TRUE(meet.isEmpty());
  EXPECT_EQ(s->imprintEntity(away), eInvalidInput);
  EXPECT_EQ(count(s, OdDb::kFaceSubentType), 6u);
}

TEST(SolidFaceEdits, SeparateAndShell) {
  OdDb3dSolidPtr a = cube(), b = cube(OdGeVector3d(30, 0, 0));
  ASSERT_EQ(a->booleanOper(OdDb::kBoolUnite, b), eOk);
  OdArray<OdDb3dSolidPtr> parts;
  ASSERT_EQ(a->separateBody(parts), eOk);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_NEAR(volumeOf(a), 1000, 1e-6);
  EXPECT_NEAR(volumeOf(parts[0]), 1000, 1e-6);
  // One lump is nothing to separate.
  EXPECT_EQ(a->separateBody(parts), eInvalidInput);
  EXPECT_TRUE(parts.isEmpty());

  // Shelled over the five faces but the top (left open), 1 thick inwards; over all six, a closed void.
  struct Case {
    bool openTop;
    double volume;
  };
  for (const Case& c : {Case{true, 424}, Case{false, 488}}) {
    SCOPED_TRACE(c.openTop);
    OdDb3dSolidPtr s = cube();
    const OdDbSubentId top = faceTowards(s, OdGeVector3d::kZAxis);
    std::vector<OdDbSubentId> kept;
    OdArray<OdDbSubentId> all;
    ASSERT_EQ(s->getSubentIds(OdDb::kFaceSubentType, all), eOk);
    for (const OdDbSubentId& id : all)
      if (!c.openTop || !(id == top)) kept.push_back(id);
    ASSERT_EQ(s->shellBody(pointers(kept), 1), eOk);
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-6);
  }
  // No face to shell over.
  OdDb3dSolidPtr s = cube();
  std::vector<OdDbSubentId> none;
  EXPECT_EQ(s->shellBody(pointers(none), 1), eInvalidInput);
  EXPECT_NEAR(volumeOf(s), 1000, 1e-6);
}

// Edits one after another (each on what a Boolean or another edit left): a box from 0 to 10 extruded
// 5 at the top, the top moved up 2, the sides tapered 5 degrees from the bottom, shelled 1 thick.
TEST(SolidFaceEdits, EditsFollowEachOther) {
  OdDb3dSolidPtr s = cube(OdGeVector3d(5, 5, 5));
  auto top = [&] {
    std::vector<OdDbSubentId> ids{picked(s, OdDb::kFaceSubentType, OdGePoint3d(5, 4, 0), OdGeVector3d::kZAxis).front()};
    return ids;
  };
  std::vector<OdDbSubentId> ids = top();
  ASSERT_EQ(s->extrudeFaces(pointers(ids), 5, 0), eOk);
  ids = top();
  ASSERT_EQ(s->transformFaces(pointers(ids), OdGeMatrix3d::translation(OdGeVector3d(0, 0, 2))), eOk);
  EXPECT_NEAR(volumeOf(s), 1700, 1e-6);
  std::vector<OdDbSubentId> sides;
  for (const OdGeVector3d& n : kSides)
    sides.push_back(picked(s, OdDb::kFaceSubentType, OdGePoint3d(5, 5, 3) + n * 20, n).front());
  ASSERT_EQ(s->taperFaces(pointers(sides), OdGePoint3d(), OdGeVector3d::kZAxis, 5 * M_PI / 180), eOk);
  const double t = std::tan(5 * M_PI / 180), slant = 1 / std::cos(5 * M_PI / 180);
  const auto frustum = [](double h, double a, double b) { return h / 3 * (a * a + b * b + a * b); };
  EXPECT_NEAR(volumeOf(s), frustum(17, 10, 10 - 34 * t), 1e-6);
  OdArray<OdDbSubentId> all;
  ASSERT_EQ(s->getSubentIds(OdDb::kFaceSubentType, all), eOk);
  std::vector<OdDbSubentId> kept(all.begin(), all.end());
  ASSERT_EQ(s->shellBody(pointers(kept), 1), eOk);
  EXPECT_NEAR(volumeOf(s), frustum(17, 10, 10 - 34 * t) - frustum(15, 10 - 2 * t - 2 * slant, 10 - 32 * t - 2 * slant),
              1e-6);
}

// A face turned about a line: the top about the edge at y = -5 (along x) or about its own normal, a side
// about the edge at x = 5, y = -5 (along z). The neighbours keep their planes.
TEST(SolidFaceEdits, FacesTurnAboutALine) {
  const double lift = 500 * std::tan(10 * M_PI / 180);  // the wedge a 10 degree turn adds or takes
  struct Case {
    const char* name;
    OdGeVector3d face;
    OdGeVector3d axis;
    OdGePoint3d through;
    double degrees;
    double volume;
    double topZ;
  };
  const Case cases[] = {
      {"top up", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGePoint3d(0, -5, 5), 10, 1000 + lift,
       5 + 10 * std::tan(10 * M_PI / 180)},
      {"top down", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGePoint3d(0, -5, 5), -10, 1000 - lift, 5},
      {"top about its normal", OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, OdGePoint3d(), 30, 1000, 5},
      {"side inwards", OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, OdGePoint3d(5, -5, 0), 10, 1000 - lift, 5},
      // About a line off the face: the same turn as about the line where old and new plane meet.
      {"top about a line below", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGePoint3d(0, -5, 0), 10,
       -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDb3dSolidPtr s = cube();
    std::vector<OdDbSubentId> ids{faceTowards(s, c.face)};
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(c.degrees * M_PI / 180, c.axis, c.through);
    ASSERT_EQ(s->transformFaces(pointers(ids), turn), eOk);
    EXPECT_EQ(count(s, OdDb::kFaceSubentType), 6u);
    OdGeExtents3d ext;
    ASSERT_EQ(s->getGeomExtents(ext), eOk);
    if (c.volume < 0) {
      // The top's plane turned about (0, -5, 0): it passes through (0, -5 - 5 sin, 5 cos) and leans 10 degrees.
      const double a = 10 * M_PI / 180, y0 = -5 - 5 * std::sin(a), z0 = 5 * std::cos(a);
      const auto zAt = [&](double y) { return z0 + (y - y0) * std::tan(a); };
      EXPECT_NEAR(volumeOf(s), 100 * ((zAt(-5) + zAt(5)) / 2 + 5), 1e-6);
      EXPECT_NEAR(ext.maxPoint().z, zAt(5), 1e-6);
      continue;
    }
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-6);
    EXPECT_NEAR(ext.maxPoint().z, c.topZ, 1e-6);
  }

  // The four sides turned together about the z axis: the cube turned, its volume kept.
  OdDb3dSolidPtr s = cube();
  std::vector<OdDbSubentId> sides;
  for (const OdGeVector3d& n : kSides) sides.push_back(faceTowards(s, n));
  const double a = 10 * M_PI / 180;
  ASSERT_EQ(s->transformFaces(pointers(sides), OdGeMatrix3d::rotation(a, OdGeVector3d::kZAxis)), eOk);
  EXPECT_NEAR(volumeOf(s), 1000, 1e-6);
  OdGeExtents3d ext;
  ASSERT_EQ(s->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.maxPoint().x, 5 * (std::cos(a) + std::sin(a)), 1e-6);
  // A curved face is not turned; the cylinder stays as it was.
  OdDb3dSolidPtr cylinder = OdDb3dSolid::createObject();
  ASSERT_EQ(cylinder->createFrustum(10, 5, 5, 5), eOk);
  const double before = volumeOf(cylinder);
  std::vector<OdDbSubentId> side{faceTowards(cylinder, OdGeVector3d::kXAxis)};
  OdDbEntityPtr curved;
  ASSERT_EQ(cylinder->copyFace(side[0], curved), eOk);
  ASSERT_TRUE(OdDbRegion::cast(curved).isNull());
  EXPECT_EQ(cylinder->transformFaces(pointers(side), OdGeMatrix3d::rotation(a, OdGeVector3d::kYAxis)), eInvalidInput);
  EXPECT_NEAR(volumeOf(cylinder), before, 1e-9);
}

// A colour given to one face stays with that face through edits of other faces and of the body.
TEST(SolidFaceEdits, FaceColoursOutliveOtherEdits) {
  const auto side = [](OdDb3dSolid* s) { return std::vector<OdDbSubentId>{faceTowards(s, OdGeVector3d::kXAxis)}; };
  struct Case {
    const char* name;
    std::function<OdResult(OdDb3dSolid*)> edit;
    size_t faces;
  };
  const Case cases[] = {
      {"move",
       [&](OdDb3dSolid* s) {
         auto f = side(s);
         return s->transformFaces(pointers(f), OdGeMatrix3d::translation(OdGeVector3d(2, 0, 0)));
       },
       6},
      {"turn",
       [&](OdDb3dSolid* s) {
         auto f = side(s);
         return s->transformFaces(pointers(f),
                                  OdGeMatrix3d::rotation(0.1, OdGeVector3d::kZAxis, OdGePoint3d(5, -5, 0)));
       },
       6},
      {"offset", [&](OdDb3dSolid* s) { auto f = side(s); return s->offsetFaces(pointers(f), 1); }, 6},
      {"taper",
       [&](OdDb3dSolid* s) {
         auto f = side(s);
         return s->taperFaces(pointers(f), OdGePoint3d(0, 0, -5), OdGeVector3d::kZAxis, 0.1);
       },
       6},
      {"extrude", [&](OdDb3dSolid* s) { auto f = side(s); return s->extrudeFaces(pointers(f), 3, 0); }, 6},
      {"imprint",
       [](OdDb3dSolid* s) {
         OdDbLinePtr across = OdDbLine::createObject();
         across->setStartPoint(OdGePoint3d(5, 0, -5));
         across->setEndPoint(OdGePoint3d(5, 0, 5));
         return s->imprintEntity(across);
       },
       7},
      {"shell open at the side",
       [](OdDb3dSolid* s) {
         OdArray<OdDbSubentId> all;
         s->getSubentIds(OdDb::kFaceSubentType, all);
         const OdDbSubentId open = faceTowards(s, OdGeVector3d::kXAxis);
         std::vector<OdDbSubentId> kept;
         for (const OdDbSubentId& id : all)
           if (!(id == open)) kept.push_back(id);
         return s->shellBody(pointers(kept), 1);
       },
       11},
  };
  OdCmColor red;
  red.setRGB(255, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDb3dSolidPtr s = cube();
    ASSERT_EQ(s->setSubentColor(faceTowards(s, OdGeVector3d::kZAxis), red), eOk);
    ASSERT_EQ(c.edit(s), eOk);
    EXPECT_EQ(count(s, OdDb::kFaceSubentType), c.faces);
    OdCmColor top, bottom;
    ASSERT_EQ(s->getSubentColor(faceTowards(s, OdGeVector3d::kZAxis), top), eOk);
    EXPECT_TRUE(top.isByColor() && top.red() == 255 && top.green() == 0);
    ASSERT_EQ(s->getSubentColor(faceTowards(s, -OdGeVector3d::kZAxis), bottom), eOk);
    EXPECT_FALSE(bottom.isByColor());
  }
  // A boss on the top deleted face by face: the bottom keeps its colour.
  {
    OdDb3dSolidPtr s = cube();
    OdDb3dSolidPtr boss = OdDb3dSolid::createObject();
    ASSERT_EQ(boss->createBox(2, 2, 2), eOk);
    boss->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 6)));
    ASSERT_EQ(s->booleanOper(OdDb::kBoolUnite, boss), eOk);
    ASSERT_EQ(s->setSubentColor(faceTowards(s, -OdGeVector3d::kZAxis), red), eOk);
    std::vector<OdDbSubentId> bossFaces{picked(s, OdDb::kFaceSubentType, OdGePoint3d(0.5, 0.5, 0), OdGeVector3d::kZAxis)[0]};
    for (const OdGeVector3d& n : kSides)
      bossFaces.push_back(picked(s, OdDb::kFaceSubentType, OdGePoint3d(0, 0, 6) + n.perpVector().normal() * 0.5, n)[0]);
    ASSERT_EQ(s->removeFaces(pointers(bossFaces)), eOk);
    EXPECT_NEAR(volumeOf(s), 1000, 1e-6);
    OdCmColor bottom;
    ASSERT_EQ(s->getSubentColor(faceTowards(s, -OdGeVector3d::kZAxis), bottom), eOk);
    EXPECT_TRUE(bottom.isByColor() && bottom.red() == 255);
  }
  // Lumps separated keep the colours of their faces.
  OdDb3dSolidPtr a = cube(), b = cube(OdGeVector3d(30, 0, 0));
  ASSERT_EQ(a->booleanOper(OdDb::kBoolUnite, b), eOk);
  OdArray<OdDbSubentId> all;
  ASSERT_EQ(a->getSubentIds(OdDb::kFaceSubentType, all), eOk);
  for (const OdDbSubentId& id : all) ASSERT_EQ(a->setSubentColor(id, red), eOk);
  OdArray<OdDb3dSolidPtr> parts;
  ASSERT_EQ(a->separateBody(parts), eOk);
  ASSERT_EQ(parts.size(), 1u);
  for (const OdDb3dSolidPtr& s : {a, parts[0]}) {
    OdArray<OdDbSubentId> faces;
    ASSERT_EQ(s->getSubentIds(OdDb::kFaceSubentType, faces), eOk);
    for (const OdDbSubentId& id : faces) {
      OdCmColor c;
      ASSERT_EQ(s->getSubentColor(id, c), eOk);
      EXPECT_TRUE(c.isByColor() && c.red() == 255);
    }
  }
}
