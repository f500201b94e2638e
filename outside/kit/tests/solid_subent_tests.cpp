// Faces and edges of 3D solids as sub-entities: their numbering, their own colours, and those colours
// kept through copies, undo, Booleans and filing (drawing files, DXF read by ezdxf's SAT parser).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbFile.h"
#include "file_test_util.h"

namespace {

OdDb3dSolidPtr box(double x, double y, double z, const OdGeVector3d& at = OdGeVector3d()) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  EXPECT_EQ(s->createBox(x, y, z), eOk);
  s->transformBy(OdGeMatrix3d::translation(at));
  return s;
}

OdDb3dSolidPtr cylinder(double h, double r, const OdGeVector3d& at = OdGeVector3d()) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  EXPECT_EQ(s->createFrustum(h, r, r, r), eOk);
  s->transformBy(OdGeMatrix3d::translation(at));
  return s;
}

OdCmColor aci(OdInt16 index) {
  OdCmColor c;
  c.setColorIndex(index);
  return c;
}

OdArray<OdDbSubentId> idsOf(const OdDb3dSolid* s, OdDb::SubentType type) {
  OdArray<OdDbSubentId> ids;
  EXPECT_EQ(s->getSubentIds(type, ids), eOk);
  return ids;
}

// Every face's or edge's colour as text ("1", "BYLAYER", "10,20,30").
std::vector<std::string> coloursOf(const OdDb3dSolid* s, OdDb::SubentType type) {
  std::vector<std::string> out;
  for (const OdDbSubentId& id : idsOf(s, type)) {
    OdCmColor c;
    EXPECT_EQ(s->getSubentColor(id, c), eOk);
    out.push_back(narrow(c.getDescription()));
  }
  return out;
}

void colourAll(OdDb3dSolid* s, const OdCmColor& c) {
  for (auto type : {OdDb::kFaceSubentType, OdDb::kEdgeSubentType})
    for (const OdDbSubentId& id : idsOf(s, type)) ASSERT_EQ(s->setSubentColor(id, c), eOk);
}

// The colour of each face with its planarity: "planar:1", "curved:5".
std::multiset<std::string> facesByKind(const OdDb3dSolid* s) {
  std::multiset<std::string> out;
  for (const OdDbSubentId& id : idsOf(s, OdDb::kFaceSubentType)) {
    bool planar = false;
    EXPECT_EQ(s->isPlanarFace(id, planar), eOk);
    OdCmColor c;
    EXPECT_EQ(s->getSubentColor(id, c), eOk);
    out.insert(std::string(planar ? "planar:" : "curved:") + narrow(c.getDescription()));
  }
  return out;
}

}  // namespace

TEST(SolidSubents, FacesAndEdgesAreNumberedFromOne) {
  OdDb3dSolidPtr b = box(1, 2, 3);
  OdArray<OdDbSubentId> faces = idsOf(b, OdDb::kFaceSubentType), edges = idsOf(b, OdDb::kEdgeSubentType);
  ASSERT_EQ(faces.size(), 6u);
  ASSERT_EQ(edges.size(), 12u);
  EXPECT_EQ(faces[0], OdDbSubentId(OdDb::kFaceSubentType, 1));
  EXPECT_EQ(edges[11], OdDbSubentId(OdDb::kEdgeSubentType, 12));
  // Every box edge bounds two faces: 6 faces of 4 edges name each of the 12 edges twice.
  std::map<OdGsMarkerIndex, int> uses;
  for (const OdDbSubentId& f : faces) {
    OdArray<OdDbSubentId> of;
    ASSERT_EQ(b->getEdgesOfFace(f, of), eOk);
    EXPECT_EQ(of.size(), 4u);
    for (const OdDbSubentId& e : of) ++uses[e.index()];
  }
  EXPECT_EQ(uses.size(), 12u);
  for (auto& [index, n] : uses) EXPECT_EQ(n, 2) << index;

  // A cylinder: two planar ends and a curved side; its seam is no edge.
  OdDb3dSolidPtr c = cylinder(2, 1);
  EXPECT_EQ(facesByKind(c), (std::multiset<std::string>{"curved:BYLAYER", "planar:BYLAYER", "planar:BYLAYER"}));
  EXPECT_EQ(idsOf(c, OdDb::kEdgeSubentType).size(), 2u);

  // Ids that name nothing, and an empty solid.
  OdCmColor colour;
  bool planar;
  OdArray<OdDbSubentId> of;
  for (const OdDbSubentId& bad : {OdDbSubentId(OdDb::kFaceSubentType, 0), OdDbSubentId(OdDb::kFaceSubentType, 7),
                                  OdDbSubentId(OdDb::kEdgeSubentType, 13), OdDbSubentId(OdDb::kVertexSubentType, 1),
                                  OdDbSubentId()}) {
    EXPECT_EQ(b->getSubentColor(bad, colour), eInvalidInput);
    EXPECT_EQ(b->setSubentColor(bad, aci(1)), eInvalidInput);
  }
  EXPECT_EQ(b->isPlanarFace(edges[0], planar), eInvalidInput);
  EXPECT_EQ(b->getEdgesOfFace(edges[0], of), eInvalidInput);
  EXPECT_EQ(b->getSubentIds(OdDb::kVertexSubentType, of), eInvalidInput);
  EXPECT_TRUE(idsOf(OdDb3dSolid::createObject(), OdDb::kFaceSubentType).isEmpty());
}

TEST(SolidSubents, ColoursAreSetReadAndCleared) {
  OdDb3dSolidPtr b = box(1, 1, 1);
  OdCmColor rgb;
  rgb.setRGB(10, 20, 30);
  const OdDbSubentId face2(OdDb::kFaceSubentType, 2), edge5(OdDb::kEdgeSubentType, 5),
      edge6(OdDb::kEdgeSubentType, 6);
  ASSERT_EQ(b->setSubentColor(face2, aci(1)), eOk);
  ASSERT_EQ(b->setSubentColor(edge5, rgb), eOk);
  ASSERT_EQ(b->setSubentColor(edge6, OdCmColor(OdCmEntityColor::kByBlock)), eOk);
  EXPECT_EQ(b->setSubentColor(face2, OdCmColor(OdCmEntityColor::kNone)), eInvalidInput);
  std::vector<std::string> faces = coloursOf(b, OdDb::kFaceSubentType), edges = coloursOf(b, OdDb::kEdgeSubentType);
  EXPECT_EQ(faces, (std::vector<std::string>{"BYLAYER", "1", "BYLAYER", "BYLAYER", "BYLAYER", "BYLAYER"}));
  EXPECT_EQ(edges[4], "10,20,30");
  EXPECT_EQ(edges[5], "BYBLOCK");
  EXPECT_EQ(edges[0], "BYLAYER");
  // Set again, then back to by layer: one colour at a time, and none left.
  ASSERT_EQ(b->setSubentColor(face2, aci(5)), eOk);
  EXPECT_EQ(coloursOf(b, OdDb::kFaceSubentType)[1], "5");
  ASSERT_EQ(b->setSubentColor(face2, OdCmColor()), eOk);
  EXPECT_EQ(coloursOf(b, OdDb::kFaceSubentType)[1], "BYLAYER");
  // A move keeps them.
  b->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  EXPECT_EQ(coloursOf(b, OdDb::kEdgeSubentType)[4], "10,20,30");
}

TEST(SolidSubents, ColoursFollowCopiesAndUndo) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDb3dSolidPtr b = box(1, 1, 1);
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 3), aci(3)), eOk);
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = ms->appendOdDbEntity(b);
  }
  b.release();
  const std::vector<std::string> before = coloursOf(OdDb3dSolidPtr(id.safeOpenObject()), OdDb::kFaceSubentType);

  // A copy, and a new solid given the body of another (the kernel's body carries the records).
  {
    OdDb3dSolidPtr s = id.safeOpenObject();
    OdDb3dSolidPtr copy = s->clone();
    EXPECT_EQ(coloursOf(copy, OdDb::kFaceSubentType), before);
    OdDb3dSolidPtr fromBody = OdDb3dSolid::createObject();
    void* body = s->body();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(fromBody->setBody(body), eOk);
    OdDb3dSolidPtr holder = OdDb3dSolid::createObject();
    ASSERT_EQ(holder->setBody(body), eOk);  // the body is the caller's; the solids keep copies
    EXPECT_EQ(coloursOf(fromBody, OdDb::kFaceSubentType), before);
  }

  db->startUndoRecord();
  {
    OdDb3dSolidPtr s = id.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(s->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 3), aci(4)), eOk);
    ASSERT_EQ(s->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 1), aci(6)), eOk);
  }
  db->undo();
  EXPECT_EQ(coloursOf(OdDb3dSolidPtr(id.safeOpenObject()), OdDb::kFaceSubentType), before);
}

// The kernel's history carries each operand's face colours to what the faces became, in Booleans and slices.
TEST(SolidSubents, ColoursFollowTheKernelsHistory) {
  struct Case {
    const char* name;
    OdDb::BoolOperType op;
    OdDb3dSolidPtr tool;
    std::multiset<std::string> faces;
  };
  const std::vector<Case> cases = {
      // A hole through the box: the box's six faces stay red, the hole's wall is the tool's blue.
      {"hole", OdDb::kBoolSubtract, cylinder(4, 0.5),
       {"planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "curved:5"}},
      // A slab through the middle cuts the box in two: every piece of a split face keeps the red, the
      // two cut faces are the slab's.
      {"split", OdDb::kBoolSubtract, box(0.5, 4, 4),
       {"planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1",
        "planar:1", "planar:5", "planar:5"}},
      // A union with a box beside it sharing the bottom and top planes: merged faces keep the base's red.
      {"union", OdDb::kBoolUnite, box(2, 2, 2, OdGeVector3d(1.5, 1, 0)),
       {"planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:5", "planar:5", "planar:5",
        "planar:5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDb3dSolidPtr base = box(2, 2, 2);
    colourAll(base, aci(1));
    colourAll(c.tool, aci(5));
    ASSERT_EQ(base->booleanOper(c.op, c.tool), eOk);
    EXPECT_TRUE(c.tool->isNull());
    EXPECT_EQ(facesByKind(base), c.faces);
  }
  // A slice: each part keeps the colours of the faces it took; the cut face has none.
  OdDb3dSolidPtr sliced = box(2, 2, 2);
  colourAll(sliced, aci(1));
  OdDb3dSolidPtr upper;
  ASSERT_EQ(sliced->getSlice(OdGePlane(OdGePoint3d(0, 0, 0.5), OdGeVector3d::kZAxis), true, upper), eOk);
  ASSERT_FALSE(upper.isNull());
  const std::multiset<std::string> half{"planar:1", "planar:1", "planar:1", "planar:1", "planar:1", "planar:BYLAYER"};
  EXPECT_EQ(facesByKind(sliced), half);
  EXPECT_EQ(facesByKind(upper), half);

  // An operand without colours adds none.
  OdDb3dSolidPtr plain = box(2, 2, 2);
  ASSERT_EQ(plain->booleanOper(OdDb::kBoolSubtract, cylinder(4, 0.5)), eOk);
  for (const std::string& f : coloursOf(plain, OdDb::kFaceSubentType)) EXPECT_EQ(f, "BYLAYER");
}

TEST(SolidSubents, ColouredFacesAndEdgesAreFiled) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDb3dSolidPtr b = box(2, 2, 2);
  OdDb3dSolidPtr cyl = cylinder(2, 1, OdGeVector3d(5, 0, 0));
  OdCmColor rgb;
  rgb.setRGB(200, 100, 50);
  // Three faces and two edges of the box, the cylinder's side and one of its edges.
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 1), aci(1)), eOk);
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), aci(2)), eOk);
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 6), rgb), eOk);
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kEdgeSubentType, 1), aci(3)), eOk);
  ASSERT_EQ(b->setSubentColor(OdDbSubentId(OdDb::kEdgeSubentType, 12), OdCmColor(OdCmEntityColor::kByBlock)), eOk);
  for (const OdDbSubentId& f : idsOf(cyl, OdDb::kFaceSubentType)) {
    bool planar = true;
    ASSERT_EQ(cyl->isPlanarFace(f, planar), eOk);
    if (!planar) ASSERT_EQ(cyl->setSubentColor(f, aci(5)), eOk);
  }
  ASSERT_EQ(cyl->setSubentColor(OdDbSubentId(OdDb::kEdgeSubentType, 2), aci(6)), eOk);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(b);
    ms->appendOdDbEntity(cyl);
  }
  auto colours = [](OdDbDatabase* d) {
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(it->entity())) {
        double v = 0;
        EXPECT_EQ(s->getVolume(v), eOk);
        out.push_back(std::to_string(std::lround(v * 1000)));
        for (auto type : {OdDb::kFaceSubentType, OdDb::kEdgeSubentType})
          for (const std::string& c : coloursOf(s, type)) out.push_back(c);
      }
    return out;
  };
  const std::vector<std::string> want = colours(db);
  ASSERT_EQ(want.size(), 2u + 6 + 12 + 3 + 2);

  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_EQ(colours(back), want);
  EXPECT_EQ(odDbSaveDrawing(back), bytes);

  std::filesystem::path dir = fileTestFolder("subent-colours");
  std::filesystem::path file = dir / "colours.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  OdDbDatabasePtr fromDxf = odDbReadFile(OdString(file.string().c_str()), {true, nullptr});
  EXPECT_EQ(colours(fromDxf), want);

  expectEzdxfAuditClean(db, "subent-colours-audit", "colours.dxf");
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // Per solid: the body read, and the colour records of faces and edges found by ezdxf's SAT parser.
    std::filesystem::path log = dir / "records.log";
    std::ofstream(dir / "read.py")
        << "import ezdxf,sys\n"
           "from ezdxf.acis import api, sat\n"
           "d=ezdxf.readfile(sys.argv[1])\n"
           "for e in d.modelspace().query('3DSOLID'):\n"
           "  b=api.load_dxf(e)\n"
           "  faces=sum(len(s.faces()) for l in b[0].lumps() for s in l.shells())\n"
           "  doc=sat.parse_sat(e.sat)\n"
           "  recs=[r for r in doc.entities if r.name=='color-adesk-attrib']\n"
           "  owners=sorted(r.data[2].name for r in recs)\n"
           "  print(len(b), faces, len(recs), owners, sorted(r.data[3] for r in recs))\n";
    std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' > '" +
                      log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The RGB face records its nearest index beside its true colour; by block is index 0.
    const std::string rgbIndex = std::to_string(OdCmEntityColor::lookUpACI(200, 100, 50));
    std::vector<std::string> idx = {"0", "1", "2", "3", rgbIndex};
    std::sort(idx.begin(), idx.end());
    std::string list = "[";
    for (std::size_t i = 0; i < idx.size(); ++i) list += (i ? ", '" : "'") + idx[i] + "'";
    EXPECT_NE(std::string::npos, read.find("1 6 5 ['edge', 'edge', 'face', 'face', 'face'] " + list + "]"))
        << read;
    EXPECT_NE(std::string::npos, read.find("1 3 2 ['edge', 'face'] ['5', '6']")) << read;
  }
  std::filesystem::remove_all(dir);
}
