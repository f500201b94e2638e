// Polyface and polygon meshes, traces, shapes, geometric tolerances and paper-space viewports.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFace.h"
#include "DbFcf.h"
#include "DbFile.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbResBuf.h"
#include "DbShape.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "ge_test_util.h"

namespace {

const double kPi = 3.14159265358979323846;

// A unit square of two triangles, the second with its third edge hidden; away from the origin.
OdDbPolyFaceMeshPtr squareMesh(const OdGePoint3d& at) {
  OdDbPolyFaceMeshPtr m = OdDbPolyFaceMesh::createObject();
  for (int i = 0; i < 4; ++i) {
    OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
    // i % 2 gives x and i / 2 gives y, so vertices 1 to 4 lie lower left, lower right, upper left,
    // upper right. The third and fourth are therefore not in the order of a walk around the
    // square, which the corner lists below allow for.
    v->setPosition(at + OdGeVector3d(i % 2, i / 2, 0));
    m->appendVertex(v);
  }
  // Corners count vertices from 1, not 0. {1, 2, 4} is the lower right half and {1, 4, 3} the
  // upper left half, both counter-clockwise and sharing the diagonal 1-4.
  const OdInt16 faces[2][3] = {{1, 2, 4}, {1, 4, 3}};
  for (int f = 0; f < 2; ++f) {
    OdDbFaceRecordPtr r = OdDbFaceRecord::createObject();
    for (OdUInt16 c = 0; c < 3; ++c) r->setVertexAt(c, faces[f][c]);
    // Edges count from 0, and edge 2 runs from the third corner back to the first: here from
    // vertex 3 to vertex 1, the left side of the square.
    if (f == 1) r->makeEdgeInvisibleAt(2);
    m->appendFaceRecord(r);
  }
  return m;
}

// Puts the entity into model or paper space and returns its new id. The space is open for write
// just for the length of the call, so a test can open it again afterwards; the caller's own
// pointer to the entity stays open until the test releases it.
OdDbObjectId append(OdDbDatabase* db, OdDbEntity* e, bool paper = false) {
  OdDbBlockTableRecordPtr space = (paper ? db->getPaperSpaceId() : db->getModelSpaceId()).safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(e);
}

// Writes the drawing as DXF text, reads it into back and returns the relevant warnings run
// together, so a test expects an empty string for a clean round trip and then examines back.
std::string saveAndLoadDxf(OdDbDatabase* db, OdDbDatabasePtr& back) {
  std::string dxf = odDbSaveDxf(db);
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  // The options hold the address of the local vector, so it has to outlive the load call; the loop
  // below reads what the loader put there.
  options.warnings = &warnings;
  back = odDbLoadDxf(dxf.data(), dxf.size(), options);
  // What concerns the entities (the kit has no class for some objects of its own output).
  std::string all;
  for (const OdString& w : warnings) {
    std::string line;
    // Each character is cut to its low byte, which is enough for finding the plain ASCII fragments
    // searched for next.
    for (int i = 0; i < w.getLength(); ++i) line += char(w.getAt(i));
    // The fragment "ntit" matches "Entity", "entity" and "entities" alike, so the filter does not
    // depend on the first letter's case.
    if (line.find("ntit") != std::string::npos || line.find("not understood") != std::string::npos) all += line;
  }
  return all;
}

}  // namespace

TEST(EntMesh, PolyfaceCountsDrawingExplodeAndTransform) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbPolyFaceMeshPtr m = squareMesh(OdGePoint3d(100, 200, 5));
  EXPECT_EQ(m->numVertices(), 4);
  EXPECT_EQ(m->numFaces(), 2);
  OdDbObjectId id = append(db, m);
  // The creating pointer is dropped before the mesh is opened by id, so what follows works on the
  // object as the drawing holds it.
  m.release();
  OdDbPolyFaceMeshPtr in = id.safeOpenObject(OdDb::kForWrite);
  // In the drawing the iterator yields the vertices, then the faces, each an object owned by the mesh.
  int vertices = 0, faces = 0;
  for (OdDbObjectIteratorPtr it = in->vertexIterator(); !it->done(); it->step()) {
    OdDbEntityPtr v = it->entity();
    EXPECT_EQ(v->ownerId(), id);
    (OdDbFaceRecord::cast(v).isNull() ? vertices : faces) += 1;
    // Once a face has been counted, a further vertex fails here, so this checks the order while
    // the counts below check the numbers. For the first four items faces is still 0 and the left
    // side passes.
    EXPECT_TRUE(faces == 0 || OdDbPolyFaceMeshVertex::cast(v).isNull());
  }
  EXPECT_EQ(vertices, 4);
  EXPECT_EQ(faces, 2);
  OdGeExtents3d ext;
  ASSERT_EQ(in->getGeomExtents(ext), eOk);
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(100, 200, 5)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(101, 201, 5)));
  // Drawn as one shell of the two triangles, the second's edge from its third corner hidden.
  OdGiRecorder rec;
  in->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecord& shell = rec.records()[0];
  EXPECT_EQ(shell.kind, OdGiRecord::kShell);
  EXPECT_EQ(shell.points.size(), 4u);
  // Each face is its corner count followed by indices from 0, one less than the mesh's own
  // numbers: {1, 2, 4} becomes 3, 0, 1, 3 and {1, 4, 3} becomes 3, 0, 3, 2.
  EXPECT_EQ(shell.faceList, (std::vector<OdInt32>{3, 0, 1, 3, 3, 0, 3, 2}));
  // One flag per edge, three for each triangle in face order; the last 0 is the edge hidden in
  // squareMesh.
  EXPECT_EQ(shell.edgeVisibility, (std::vector<OdUInt8>{1, 1, 1, 1, 1, 0}));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(in->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 2u);
  OdDbFacePtr second = OdDbFace::cast(pieces[1]);
  ASSERT_FALSE(second.isNull());
  bool visible = true;
  second->isEdgeVisibleAt(2, visible);
  EXPECT_FALSE(visible);
  OdGePoint3d corner;
  second->getVertexAt(3, corner);
  EXPECT_TRUE(near3(corner, OdGePoint3d(100, 201, 5)));  // a triangle repeats its last corner
  // The vertices are objects of their own, so the mesh has to pass the move on to them. Asking for
  // the extents again shows it did: z goes from 5 to 0.
  ASSERT_EQ(in->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -5))), eOk);
  in->getGeomExtents(ext);
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(100, 200, 0)));
  // Erasing the mesh erases its vertices and faces with it.
  ASSERT_EQ(in->erase(), eOk);
  // The iterator is not stepped, so this looks at the first vertex, reached through the mesh that
  // is still open after its erase.
  OdDbObjectIteratorPtr it = in->vertexIterator();
  EXPECT_TRUE(it->objectId().isErased());
}

// Takes one 2 x 3 grid through open, closed and mismatched states in turn; each check depends on
// the sizes and closing left by the steps before it.
TEST(EntMesh, PolygonGridClosingsTypesAndExplode) {
  OdDbPolygonMeshPtr m = OdDbPolygonMesh::createObject();
  m->setMSize(2);
  m->setNSize(3);
  for (int i = 0; i < 6; ++i) {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    // Vertices go in row by row, N running fastest: i % 3 is the place along N (x) and i / 3 the
    // row along M (y). Swapping the two would give a different grid from the same six points.
    v->setPosition(OdGePoint3d(i % 3, i / 3, 0));
    m->appendVertex(v);
  }
  OdRxObjectPtrArray cells;
  ASSERT_EQ(m->explode(cells), eOk);
  EXPECT_EQ(cells.size(), 2u);  // (M - 1) x (N - 1)
  m->makeNClosed();
  // Cleared so that the next count cannot include the two cells of the open grid.
  cells.clear();
  m->explode(cells);
  EXPECT_EQ(cells.size(), 3u);  // the closing column too
  OdGiRecorder rec;
  m->subWorldDraw(rec.worldDraw());
  // One grid with the closing column repeated: 2 rows of 3 + 1.
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].kind, OdGiRecord::kMesh);
  EXPECT_EQ(rec.records()[0].rows, 2);
  EXPECT_EQ(rec.records()[0].columns, 4);
  ASSERT_EQ(rec.records()[0].points.size(), 8u);
  // With four columns, row r ends at index 4r + 3, so points 3 and 7 repeat the first vertex of
  // their rows, (0, 0, 0) and (0, 1, 0).
  EXPECT_EQ(rec.records()[0].points[3], OdGePoint3d(0, 0, 0));
  EXPECT_EQ(rec.records()[0].points[7], OdGePoint3d(0, 1, 0));
  // Only the four kinds the format has.
  for (int t : {1, 4, 7, -1}) EXPECT_THROW(m->setPolyMeshType(OdDb::PolyMeshType(t)), OdError) << t;
  m->setPolyMeshType(OdDb::kBezierSurfaceMesh);
  EXPECT_EQ(m->polyMeshType(), OdDb::kBezierSurfaceMesh);
  // A grid whose sizes do not match its vertices explodes to nothing and draws its vertices joined.
  m->setNSize(4);
  cells.clear();
  EXPECT_EQ(m->explode(cells), eOk);
  EXPECT_TRUE(cells.isEmpty());
}

// Another writer's meshes (the format's flags, counts and vertex kinds), read and written back.
TEST(EntMesh, DxfMeshesOfAnotherWriter) {
  // Pairs of lines, a group code and then its value, with an ENTITIES section alone, so the loader
  // has to manage without header or tables. The vertices of each POLYLINE follow it up to its
  // SEQEND, and the face record comes after the vertices it numbers.
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nPOLYLINE\n  5\n40\n  8\n0\n100\nAcDbEntity\n100\nAcDbPolyFaceMesh\n 66\n1\n"
      " 10\n0\n 20\n0\n 30\n0\n 70\n64\n 71\n3\n 72\n1\n"
      "  0\nVERTEX\n  5\n41\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
      " 10\n0\n 20\n0\n 30\n0\n 70\n192\n"
      "  0\nVERTEX\n  5\n42\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
      " 10\n4\n 20\n0\n 30\n0\n 70\n192\n"
      "  0\nVERTEX\n  5\n43\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
      " 10\n0\n 20\n3\n 30\n1\n 70\n192\n"
      "  0\nVERTEX\n  5\n44\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbFaceRecord\n"
      " 10\n0\n 20\n0\n 30\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n-3\n"
      "  0\nSEQEND\n  5\n45\n  8\n0\n"
      "  0\nPOLYLINE\n  5\n50\n  8\n0\n100\nAcDbEntity\n100\nAcDbPolygonMesh\n 66\n1\n"
      " 10\n0\n 20\n0\n 30\n0\n 70\n53\n 71\n2\n 72\n2\n 73\n6\n 74\n8\n 75\n6\n"
      "  0\nVERTEX\n  5\n51\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
      " 10\n0\n 20\n0\n 30\n0\n 70\n64\n"
      "  0\nVERTEX\n  5\n52\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
      " 10\n1\n 20\n0\n 30\n0\n 70\n64\n"
      "  0\nVERTEX\n  5\n53\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
      " 10\n0\n 20\n1\n 30\n0\n 70\n64\n"
      "  0\nVERTEX\n  5\n54\n  8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
      " 10\n1\n 20\n1\n 30\n2\n 70\n64\n"
      "  0\nSEQEND\n  5\n55\n  8\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  // Handles are written in hexadecimal, so the text's 40 is 0x40 here, not decimal 40.
  OdDbPolyFaceMeshPtr pf = db->getOdDbObjectId(OdDbHandle(0x40)).safeOpenObject();
  EXPECT_EQ(pf->numVertices(), 3);
  EXPECT_EQ(pf->numFaces(), 1);
  OdGePoint3dArray pts;
  OdArray<OdInt16> corners;
  pf->getShape(pts, corners);
  // Each face takes four entries, here 1, 2, -3, 0. The size of an entry is the vertex number and
  // a minus sign hides the edge starting there.
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[2], -3);  // the third edge hidden
  // The face record has no group 74, so the fourth corner reads as 0, which marks a triangle.
  EXPECT_EQ(corners[3], 0);
  EXPECT_TRUE(near3(pts[2], OdGePoint3d(0, 3, 1)));
  OdDbPolygonMeshPtr pm = db->getOdDbObjectId(OdDbHandle(0x50)).safeOpenObject();
  EXPECT_EQ(pm->mSize(), 2);
  EXPECT_EQ(pm->nSize(), 2);
  // The flags in group 70 are 53 = 32 + 16 + 4 + 1, where 1 closes the mesh along M and 32 along
  // N.
  EXPECT_TRUE(pm->isMClosed());
  EXPECT_TRUE(pm->isNClosed());
  // Groups 73 and 74 hold different numbers, 6 and 8, so a reader that swapped the two densities
  // would fail here.
  EXPECT_EQ(pm->mSurfaceDensity(), 6);
  EXPECT_EQ(pm->nSurfaceDensity(), 8);
  EXPECT_EQ(pm->polyMeshType(), OdDb::kCubicSurfaceMesh);
  EXPECT_TRUE(near3(pm->positions()[3], OdGePoint3d(1, 1, 2)));
  // Written and read again: the same meshes.
  OdDbDatabasePtr back;
  // Handles survive the round trip, which is why the same 0x40 and 0x50 find the meshes in the
  // second drawing.
  EXPECT_EQ(saveAndLoadDxf(db, back), "");
  OdDbPolyFaceMeshPtr pf2 = back->getOdDbObjectId(OdDbHandle(0x40)).safeOpenObject();
  OdGePoint3dArray pts2;
  OdArray<OdInt16> corners2;
  pf2->getShape(pts2, corners2);
  EXPECT_EQ(pts2, pts);
  EXPECT_EQ(corners2, corners);
  OdDbPolygonMeshPtr pm2 = back->getOdDbObjectId(OdDbHandle(0x50)).safeOpenObject();
  EXPECT_EQ(pm2->positions(), pm->positions());
  EXPECT_EQ(pm2->polyMeshType(), OdDb::kCubicSurfaceMesh);
}

TEST(EntShape, SizesExtentsTransformAndDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbShapePtr s = OdDbShape::createObject();
  s->setPosition(OdGePoint3d(10, 20, 0));
  s->setSize(2);
  s->setWidthFactor(1.5);
  s->setName(OdString(u"BOX"));
  // A negative size is refused but zero is accepted, as checked below, while the width factor must
  // not be zero either.
  EXPECT_THROW(s->setSize(-1), OdError);
  EXPECT_THROW(s->setWidthFactor(0), OdError);
  s->setSize(0);  // a symbol of no size is allowed
  EXPECT_EQ(s->size(), 0.0);
  s->setSize(2);
  OdGeExtents3d ext;
  ASSERT_EQ(s->getGeomExtents(ext), eOk);
  // The box runs from the position by size x width factor across and by size up: 10 + 2 x 1.5 = 13
  // and 20 + 2 = 22.
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(13, 22, 0)));
  // A uniform scaling about the position doubles the size; a quarter turn turns the symbol.
  OdGeMatrix3d m = OdGeMatrix3d::scaling(2.0, OdGePoint3d(10, 20, 0));
  ASSERT_EQ(s->transformBy(m), eOk);
  // The scale of 2 goes into the size, 2 x 2 = 4; the width factor is a ratio and stays 1.5.
  EXPECT_NEAR(s->size(), 4.0, 1e-12);
  EXPECT_NEAR(s->widthFactor(), 1.5, 1e-12);
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(10, 20, 0))), eOk);
  EXPECT_NEAR(s->rotation(), kPi / 2, 1e-12);
  OdGiRecorder rec;
  s->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].kind, OdGiRecord::kShape);
  const OdDbObjectId id = append(db, s);
  s.release();
  OdDbDatabasePtr back;
  EXPECT_EQ(saveAndLoadDxf(db, back), "");
  // An object id belongs to its own drawing, so the entity is looked up in the reloaded one by
  // handle.
  OdDbShapePtr again = back->getOdDbObjectId(id.getHandle()).safeOpenObject();
  EXPECT_EQ(again->name(), OdString(u"BOX"));
  EXPECT_NEAR(again->size(), 4.0, 1e-12);
  EXPECT_NEAR(again->rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(again->widthFactor(), 1.5, 1e-12);
}

TEST(EntFcf, TextLinesOrientationHeightOverrideAndStyle) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbFcfPtr f = OdDbFcf::createObject();
  // %%v parts the cells of a line and ^J parts the lines, so this frame has two lines. text()
  // counts them from 0, and a line past the last, such as 2, gives an empty string instead of an
  // error.
  f->setText(OdString(u"{\\Fgdt;j}%%v0.1%%vA^J{\\Fgdt;r}%%v0.05"));
  EXPECT_EQ(f->text(1), OdString(u"{\\Fgdt;r}%%v0.05"));
  EXPECT_EQ(f->text(2), OdString());
  f->setLocation(OdGePoint3d(50, 60, 0));
  // The two halves of the orientation are kept as given.
  f->setOrientation(OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(near3(f->direction(), OdGeVector3d(0, 1, 0)));
  // A zero normal is refused, and the frame must keep the direction set before: the drawing and
  // reload checks below still find (0, 1, 0).
  EXPECT_THROW(f->setOrientation(OdGeVector3d(), OdGeVector3d(1, 0, 0)), OdError);
  const OdDbObjectId standard =
      OdDbSymbolTablePtr(db->getDimStyleTableId().safeOpenObject())->getAt(OdString(u"Standard"));
  f->setDimensionStyle(standard);
  const OdDbObjectId id = append(db, f);
  f.release();
  OdDbFcfPtr in = id.safeOpenObject(OdDb::kForWrite);
  const double styleHeight = OdDbDimStyleTableRecordPtr(standard.safeOpenObject())->dimtxt();
  // Without an override on the frame the height comes from its dimension style.
  EXPECT_EQ(in->dimtxt(), styleHeight);
  // The height override goes where the format keeps it, beside other overrides of the frame.
  OdResBufPtr other = OdResBuf::newRb(1001, OdString(u"ACAD"));
  // Builds the list ACAD, DSTYLE, {, 147, 0.9, }: an override is a pair, its code as a 1070 item
  // followed by its value. last() finds the current tail, so the items must be added in this
  // order.
  other->setNext(OdResBuf::newRb(1000, OdString(u"DSTYLE")).get());
  other->last()->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
  OdResBufPtr code = OdResBuf::newRb(1070);
  code->setInt16(147);
  other->last()->setNext(code.get());
  other->last()->setNext(OdResBuf::newRb(1040, 0.9).get());
  other->last()->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
  in->setXData(other.get());
  in->setDimtxt(0.25);
  EXPECT_EQ(in->dimtxt(), 0.25);
  // Set a second time to show that an existing height override is replaced, not joined by another.
  in->setDimtxt(0.3);
  EXPECT_EQ(in->dimtxt(), 0.3);
  int pairs = 0;
  // Each comparison adds 0 or 1, so pairs counts the codes. A second setDimtxt that added instead
  // of replacing would make it 3.
  for (OdResBufPtr rb = in->xData(OdString(u"ACAD")); !rb.isNull(); rb = rb->next()) pairs += rb->restype() == 1070;
  EXPECT_EQ(pairs, 2);  // the gap override kept, the height's replaced
  EXPECT_THROW(in->setDimtxt(-1), OdError);
  // Drawn as a frame and its text per line, along the direction.
  OdGiRecorder rec;
  in->subWorldDraw(rec.worldDraw());
  // Two lines give four records, frame then text for each, so record 1 is the first line's text.
  // There the font codes are gone and every %%v shows as a bar.
  ASSERT_EQ(rec.records().size(), 4u);
  EXPECT_EQ(rec.records()[1].kind, OdGiRecord::kText);
  EXPECT_EQ(rec.records()[1].text, OdString(u"j | 0.1 | A"));
  EXPECT_TRUE(near3(rec.records()[1].startVector, OdGeVector3d(0, 1, 0)));
  in.release();
  OdDbDatabasePtr back;
  EXPECT_EQ(saveAndLoadDxf(db, back), "");
  OdDbFcfPtr again = back->getOdDbObjectId(id.getHandle()).safeOpenObject();
  EXPECT_EQ(again->text(), OdString(u"{\\Fgdt;j}%%v0.1%%vA^J{\\Fgdt;r}%%v0.05"));
  EXPECT_EQ(again->dimtxt(), 0.3);
  // The two ids belong to different drawings, so their handles are compared.
  EXPECT_EQ(again->dimensionStyle().getHandle(), standard.getHandle());
  EXPECT_TRUE(near3(again->direction(), OdGeVector3d(0, 1, 0)));
}

// Sets values away from the usual ones, then files the viewport as DXF and as DWG and holds both
// results to the same list of expectations.
TEST(EntViewport, SettingsFlagsBorderAndFiling) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbViewportPtr v = OdDbViewport::createObject();
  EXPECT_EQ(v->number(), -1);
  v->setCenterPoint(OdGePoint3d(150, 100, 0));
  v->setWidth(80);
  v->setHeight(60);
  v->setViewCenter(OdGePoint2d(5, 6));
  v->setViewTarget(OdGePoint3d(1, 2, 3));
  v->setViewDirection(OdGeVector3d(1, 1, 1));
  v->setTwistAngle(0.5);
  v->setLensLength(35);
  v->setGridOn();
  v->setSnapOn();
  v->removeHiddenLines();
  v->setUcsIconAtCorner();
  v->setSnapBasePoint(OdGePoint2d(3, 4));
  v->setGridIncrement(OdGeVector2d(0, -1));  // kept as given
  v->setSnapIncrement(OdGeVector2d(2.5, 2.5));
  v->setOff();
  // The refused zero direction must leave (1, 1, 1) in place, which the checks after filing
  // confirm.
  EXPECT_THROW(v->setViewDirection(OdGeVector3d()), OdError);
  OdGeExtents3d ext;
  v->getGeomExtents(ext);
  // The border is centred on the centre point: 150 - 80 / 2 = 110 and 100 - 60 / 2 = 70.
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(110, 70, 0)));
  OdGiRecorder rec;
  v->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].points.size(), 5u);
  // A rotation would turn it out of its layout; a move and a uniform scaling keep it.
  EXPECT_EQ(v->transformBy(OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis)), eNotApplicable);
  // Scaling about the centre point leaves it where it is and halves the border, 80 x 60 to 40 x
  // 30. The view settings, such as the view centre, are not scaled with it.
  ASSERT_EQ(v->transformBy(OdGeMatrix3d::scaling(0.5, OdGePoint3d(150, 100, 0))), eOk);
  EXPECT_EQ(v->width(), 40.0);
  const OdDbObjectId id = append(db, v, true);
  v.release();
  auto same = [](const OdDbViewport* a) {
    EXPECT_TRUE(near3(a->centerPoint(), OdGePoint3d(150, 100, 0)));
    EXPECT_EQ(a->height(), 30.0);
    EXPECT_EQ(a->viewCenter(), OdGePoint2d(5, 6));
    EXPECT_TRUE(near3(a->viewTarget(), OdGePoint3d(1, 2, 3)));
    EXPECT_TRUE(near3(a->viewDirection(), OdGeVector3d(1, 1, 1)));
    EXPECT_NEAR(a->twistAngle(), 0.5, 1e-12);
    EXPECT_EQ(a->lensLength(), 35.0);
    EXPECT_TRUE(a->isGridOn() && a->isSnapOn() && a->hiddenLinesRemoved() && a->isUcsIconVisible());
    // Requires both to be false: the icon was put at the corner and the viewport switched off.
    EXPECT_FALSE(a->isUcsIconAtOrigin() || a->isOn());
    EXPECT_EQ(a->snapBasePoint(), OdGePoint2d(3, 4));
    EXPECT_EQ(a->gridIncrement(), OdGeVector2d(0, -1));
    EXPECT_EQ(a->snapIncrement(), OdGeVector2d(2.5, 2.5));
  };
  OdDbDatabasePtr back;
  EXPECT_EQ(saveAndLoadDxf(db, back), "");
  OdDbViewportPtr fromDxf = back->getOdDbObjectId(id.getHandle()).safeOpenObject();
  same(fromDxf);
  EXPECT_EQ(fromDxf->ownerId(), back->getPaperSpaceId());
  // Saved from the first drawing, not from the one read back, so a fault in the DXF trip cannot
  // hide or cause one here.
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr fromDwg = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  same(OdDbViewportPtr(fromDwg->getOdDbObjectId(id.getHandle()).safeOpenObject()));
}

TEST(EntTrace, CornersFiledUnderItsOwnName) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbTracePtr t = OdDbTrace::createObject();
  // The corners go in zigzag order: the third lies above the first and the fourth above the
  // second, not around the outline.
  const OdGePoint3d corners[4] = {{10, 10, 0}, {20, 10, 0}, {10, 11, 0}, {20, 11, 0}};
  for (int i = 0; i < 4; ++i) t->setPointAt(i, corners[i]);
  // Corners are numbered 0 to 3, so 4 is the first index refused.
  EXPECT_THROW(t->setPointAt(4, corners[0]), OdError);
  OdRxObjectPtrArray lines;
  ASSERT_EQ(t->explode(lines), eOk);
  EXPECT_EQ(lines.size(), 4u);
  const OdDbObjectId id = append(db, t);
  t.release();
  const std::string dxf = odDbSaveDxf(db);
  // The match includes the group code line and the CRLF line ends, so the word TRACE elsewhere in
  // the output would not satisfy it.
  EXPECT_NE(dxf.find("  0\r\nTRACE\r\n"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbTracePtr again = back->getOdDbObjectId(id.getHandle()).safeOpenObject();
  OdGePoint3d p;
  again->getPointAt(3, p);
  EXPECT_EQ(p, corners[3]);
}
