// Modeler bodies into the kit's solids, regions and bodies and back: counts, colours, measures, through
// copies, transforms and the drawing file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbRegion.h"
#include "md_fixture.h"

namespace fs = std::filesystem;

namespace {

// Carries modeler bodies into the kit's solids, regions and bodies, reads them back and checks
// that nothing was lost. In the main test each body is made, given one odd face colour, measured,
// stored with setBody and compared with what body() returns; the entities then go through a saved
// and reloaded drawing, which the host program finally draws. Bodies are compared by their face,
// edge and vertex counts and their sorted face colours, since the copies share no pointers. The
// later tests cover refused input, regions and colours set on the kit's side.
struct Shape {
  int faces, edges, vertices;
  bool operator==(const Shape& o) const { return faces == o.faces && edges == o.edges && vertices == o.vertices; }
};
Shape shapeOf(ENTITY* b) {
  ENTITY_LIST f, e, v;
  api_get_faces(b, f);
  api_get_edges(b, e);
  api_get_vertices(b, v);
  return {f.count(), e.count(), v.count()};
}
// Takes the modeler lock itself because it calls the kernel and md functions directly instead of
// going through m.
std::vector<int32_t> faceColours(ENTITY* b) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  ENTITY_LIST f;
  api_get_faces(b, f);
  std::vector<int32_t> c;
  for (int i = 0; i < f.count(); ++i) c.push_back(md::getEntityColor(f[i], false));
  // Sorted so that the order of the faces does not matter, while repeats stay: a box coloured 3
  // with one face 5 gives 3, 3, 3, 3, 3, 5.
  std::sort(c.begin(), c.end());
  return c;
}

// A refused body is reported as a test failure, but the entity is still returned, without that
// body.
template <class E>
OdSmartPtr<E> entityOf(BODY* b) {
  OdSmartPtr<E> e = E::createObject();
  EXPECT_EQ(eOk, e->setBody(b));
  return e;
}

// Tries the three entity kinds that can hold a body and gives null for others. The raw pointers
// outlive the temporary smart pointers because the caller keeps the entity open. The body returned
// is the caller's to delete.
void* bodyOfEntity(OdDbEntity* e) {
  if (auto* s = OdDb3dSolid::cast(e).get()) return s->body();
  if (auto* r = OdDbRegion::cast(e).get()) return r->body();
  if (auto* b = OdDbBody::cast(e).get()) return b->body();
  return nullptr;
}

}  // namespace

TEST_F(ModelerTest, BodiesThroughTheKitsEntitiesAndTheDrawingFile) {
  // Every primitive and a Boolean result, coloured 3 with one face 5; dish and dome into bodies.
  struct Made {
    const char* name;
    std::function<int32_t(ENTITY*&)> make;
    // True for open shapes, which are stored as OdDbBody and for which no volume is compared
    // later.
    bool sheet;
  } made[] = {
      {"box", [&](ENTITY*& e) { return m->createBox(SPAposition(1, 2, 3), OdGePoint3d(4, 6, 8), nullptr, 3, e); }, false},
      {"sphere", [&](ENTITY*& e) { return m->createSphere(SPAposition(20, 0, 0), 2, nullptr, 3, e); }, false},
      {"torus", [&](ENTITY*& e) { return m->createTorus(SPAposition(40, 0, 0), 5, 1, nullptr, 3, e); }, false},
      {"wedge", [&](ENTITY*& e) { return m->createWedge(OdGePoint3d(0, 20, 0), OdGePoint3d(3, 24, 0), 2, nullptr, 3, e); },
       false},
      {"elliptic cone",
       [&](ENTITY*& e) {
         return m->createEllipticCone(SPAposition(0, 40, 0), SPAvector(2, 0, 0), 0.5, OdGePoint3d(0, 40, 3), nullptr, 3, e);
       },
       false},
      {"cone", [&](ENTITY*& e) { return m->createCone(OdGePoint3d(10, 40, 0), 2, OdGePoint3d(10, 40, 3), 1, nullptr, 3, e); },
       false},
      {"elliptic cylinder",
       [&](ENTITY*& e) {
         return m->createEllipticCylinder(OdGePoint3d(20, 40, 0), OdGeVector3d(0, 2, 0), 0.5, OdGePoint3d(20, 40, 2),
                                          nullptr, 3, e);
       },
       false},
      {"cylinder",
       [&](ENTITY*& e) { return m->createCylinder(OdGePoint3d(30, 40, 0), 1, OdGePoint3d(30, 43, 0), nullptr, 3, e); },
       false},
      {"pyramid", [&](ENTITY*& e) { return m->createPyramid(10, 4, 5, 0, 3, e); }, false},
      {"frustum", [&](ENTITY*& e) { return m->createFrustum(3, 2, 1, 0.5, nullptr, 3, e); }, false},
      {"dish", [&](ENTITY*& e) { return m->createDish(OdGePoint3d(0, 60, 0), 2, nullptr, 3, e); }, true},
      {"dome", [&](ENTITY*& e) { return m->createDome(OdGePoint3d(0, 60, 0), 2, nullptr, 3, e); }, true},
      {"boolean",
       [&](ENTITY*& e) {
         ENTITY* a = nullptr;
         ENTITY* b = nullptr;
         m->createBox(SPAposition(0, 80, 0), OdGePoint3d(2, 82, 2), nullptr, 3, a);
         // The cylinder runs from z = -1 to 3, past the box's 0 to 2 at both ends, so neither of
         // its caps lies on a face of the box.
         m->createCylinder(OdGePoint3d(1, 81, -1), 0.5, OdGePoint3d(1, 81, 3), nullptr, 3, b);
         BODY* out = nullptr;
         int32_t r = m->subtract(static_cast<BODY*>(b), static_cast<BODY*>(a), out);
         e = out;
         return r;
       },
       false},
  };
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<Shape> shapes;
  std::vector<std::vector<int32_t>> colours, backColours;
  {
    // Model space is open for write only within this block. It has to be released before figures()
    // opens it again and the drawing is saved.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (const Made& mk : made) {
      SCOPED_TRACE(mk.name);
      ENTITY* e = nullptr;
      ASSERT_EQ(1, mk.make(e));
      BODY* b = static_cast<BODY*>(e);
      {
        std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
        // One face differs from the rest, so colours that are lost, or spread from one face to
        // all, show up in the comparison.
        ASSERT_TRUE(md::setEntityColor(md::firstFaceOfBody(b), 5));
      }
      // Taken after the recolouring and before the body is deleted; everything later is held
      // against these two.
      Shape want = shapeOf(b);
      std::vector<int32_t> wantColours = faceColours(b);
      OdDbEntityPtr ent;
      if (mk.sheet) ent = entityOf<OdDbBody>(b);
      else ent = entityOf<OdDb3dSolid>(b);
      m->deleteEntity(e);  // the entity took a copy
      // body() again: the same counts and colours; also after a transform and a copy of the entity.
      for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1) ASSERT_EQ(eOk, ent->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 100))));
        // Pass 0 reads the entity as stored, pass 1 after a move by 100 in z, and pass 2 reads a
        // clone of the moved entity.
        OdDbEntityPtr which = pass == 2 ? OdDbEntityPtr(ent->clone()) : ent;
        ENTITY* back = static_cast<ENTITY*>(bodyOfEntity(which.get()));
        ASSERT_NE(nullptr, back) << pass;
        EXPECT_TRUE(shapeOf(back) == want) << pass;
        EXPECT_EQ(wantColours, faceColours(back)) << pass;
        m->deleteEntity(back);
      }
      // Undoes the move of pass 1, so the drawing gets the shape at its first place.
      ASSERT_EQ(eOk, ent->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -100))));
      shapes.push_back(want);
      colours.push_back(wantColours);
      // Entities are appended in the order of made, and the comparisons after loading rely on that
      // order to match them by index.
      ms->appendOdDbEntity(ent);
    }
  }
  // SAVE, reopened strictly: the same counts, volumes and areas, extents (within the kernel's tolerance of
  // 1e-7: the SAT stored form is rebuilt from its records); a second SAVE the same bytes; the attributes.
  std::vector<bool> isExtent;
  // Walks model space and lists for each entity the area, the volume if it is a solid, and six
  // extents: 8 figures for a solid and 7 for a sheet, 11 * 8 + 2 * 7 = 102 here. Shapes and
  // colours are collected only when got is given, that is for the reloaded drawing.
  auto figures = [&](OdDbDatabase* d, std::vector<Shape>* got) {
    std::vector<double> out;
    isExtent.clear();
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      ENTITY* b = static_cast<ENTITY*>(bodyOfEntity(e.get()));
      EXPECT_NE(nullptr, b);
      if (!b) continue;
      if (got) got->push_back(shapeOf(b));
      if (got) backColours.push_back(faceColours(b));
      double area = 0;
      m->getArea(b, area);
      out.push_back(area);
      isExtent.push_back(false);
      // The comma keeps both pushes under the one condition. Apart, a sheet would add a flag
      // without a figure and shift all the flags after it.
      if (!OdDbBody::cast(e).get()) out.push_back(volume(static_cast<BODY*>(b))), isExtent.push_back(false);
      OdGeExtents3d ext;
      // The extents are asked of the entity itself, while area and volume are measured on the body
      // taken out of it.
      EXPECT_EQ(eOk, e->getGeomExtents(ext));
      for (double x : {ext.minPoint().x, ext.minPoint().y, ext.minPoint().z, ext.maxPoint().x, ext.maxPoint().y,
                       ext.maxPoint().z})
        out.push_back(x), isExtent.push_back(true);
      m->deleteEntity(b);
    }
    return out;
  };
  std::vector<double> want = figures(db, nullptr);
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  ASSERT_FALSE(back.isNull());
  std::vector<Shape> backShapes;
  std::vector<double> got = figures(back, &backShapes);
  // Must hold before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(want.size(), got.size());
  // The tolerance is relative above 1 and absolute below. An area of 200 may differ by 2e-7, while
  // an extent of 80 gets 8e-8 + 2e-7 = 2.8e-7.
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(want[i], got[i], 1e-9 * std::max(1.0, std::fabs(want[i])) + (isExtent[i] ? 2e-7 : 0.0)) << i;
  ASSERT_EQ(shapes.size(), backShapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_TRUE(shapes[i] == backShapes[i]) << made[i].name;
  // The faces' colours came through the drawing file too (all but the elliptic cone and frustum, whose
  // free-form sides the kernel does not rebuild exactly from SAT: they keep the kernel's text, which
  // carries no attributes).
  ASSERT_EQ(colours.size(), backColours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::string name = made[i].name;
    // The number of faces must still agree: the expected list has one 256 for each face of the
    // original.
    if (name == "elliptic cone" || name == "frustum") EXPECT_EQ(std::vector<int32_t>(colours[i].size(), 256), backColours[i]);
    else EXPECT_EQ(colours[i], backColours[i]) << name;
  }
  EXPECT_EQ(bytes, odDbSaveDrawing(back));

  // The drawing joins the drawing reader's fuzz corpus and the examples with the host's picture of it
  // (both renewed when ORVA_WRITE_EXAMPLES is set).
  const fs::path source(ORVA_SOURCE_DIR);
  // Also true when the example drawing does not exist yet, so such a run writes into the source
  // tree without the variable being set.
  const bool renew = std::getenv("ORVA_WRITE_EXAMPLES") || !fs::exists(source / "examples/modeler-bodies.dwg");
  // The process id keeps test runs at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("modeler_roundtrip_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Without renewal the drawing and its picture go to the temporary directory and vanish with it
  // at the end.
  const fs::path out = renew ? source / "examples" : dir;
  auto write = [&](const fs::path& file) {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  };
  write(out / "modeler-bodies.dwg");
  if (renew) write(source / "outside/kit/fuzz/corpus/dwg_read/modeler_bodies.dwg");
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the host reads it.
  std::ofstream(dir / "run.scr") << "OPEN\n" << (out / "modeler-bodies.dwg").string() << "\nPNGOUT\n"
                                 << (out / "modeler-bodies.png").string() << "\n\n\nQUIT\n";
  // The host gets a registry of its own in the temporary directory, is stopped after 120 seconds
  // if it hangs, and writes both output streams to a file that is read below.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(0, std::system(command.c_str()));
  std::ifstream said(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  // 13 is the number of rows in made, so a new row changes this text too.
  EXPECT_NE(std::string::npos, output.find("13 entities drawn, 0 skipped")) << output;
  EXPECT_TRUE(fs::exists(out / "modeler-bodies.png")) << output;
  // Comes last, since the output and, without renewal, the picture are read from this directory.
  fs::remove_all(dir);
}

TEST_F(ModelerTest, SetBodyRefusesWhatIsNoBody) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  ASSERT_EQ(eOk, s->createBox(1, 1, 1));
  // A refused body must leave the entity as it was: the volume is still that of the unit box.
  EXPECT_EQ(eInvalidInput, s->setBody(nullptr));
  double v = 0;
  s->getVolume(v);
  EXPECT_NEAR(1, v, 1e-12);
  // A new solid without geometry has no body to give.
  EXPECT_EQ(nullptr, OdDb3dSolid::createObject()->body());
  // A body of the kit's own making: no attributes, the shape as the kit has it.
  BODY* b = static_cast<BODY*>(s->body());
  ASSERT_NE(nullptr, b);
  EXPECT_NEAR(1, volume(b), 1e-12);
  ENTITY* e = b;
  m->deleteEntity(e);
  // A region body (a face of a box in the side view, coloured) into a region and back.
  OdGeMatrix3d place = OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(0, 1, 0));
  // The local variable hides the fixture's method of the same name even in its own initializer,
  // hence this->.
  BODY* box = this->box(SPAposition(0, 0, 0), OdGePoint3d(2, 3, 4), 6, &place);
  MdBodyArray regions;
  // One region for each face. The box itself stays and is deleted separately at the end.
  ASSERT_EQ(1, m->explodeToRegions(box, regions));
  ASSERT_EQ(6u, regions.size());
  OdDbRegionPtr region = OdDbRegion::createObject();
  ASSERT_EQ(eOk, region->setBody(regions[0]));
  double area = 0, want = 0;
  ASSERT_EQ(eOk, region->getArea(area));
  // The order of the faces is not assumed: the area may be 6, 8 or 12, so it is measured on the
  // very region that was stored.
  m->getArea(regions[0], want);
  EXPECT_NEAR(want, area, 1e-9);
  ENTITY* back = static_cast<ENTITY*>(region->body());
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(1, count(back, api_get_faces));
  // The colour 6 given to the whole box has to survive on the single face, through the explosion,
  // the region entity and the way back.
  EXPECT_EQ(std::vector<int32_t>{6}, faceColours(back));
  // The cast gives both list elements the same type, without which the braced list has no type to
  // deduce.
  for (ENTITY* x : {back, (ENTITY*)box}) m->deleteEntity(x);
  for (BODY* r : regions) api_del_entity(r);
}

// The kit's own face colours reach the modeler as its colour attributes.
TEST_F(ModelerTest, FaceColoursSetInTheKitAreTheModelersAttributes) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  ASSERT_EQ(eOk, s->createBox(1, 2, 3));
  OdCmColor red, cyan;
  red.setColorIndex(1);
  cyan.setColorIndex(4);
  // Two faces get different colours so that a mix-up of the two or a loss of one can be seen.
  // Which faces they are is not checked, because the colours are compared sorted.
  ASSERT_EQ(eOk, s->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), red));
  ASSERT_EQ(eOk, s->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 5), cyan));
  BODY* body = static_cast<BODY*>(s->body());
  ASSERT_NE(body, nullptr);
  std::vector<int32_t> colours = faceColours(body);
  // The faces without a colour of their own read by layer (256).
  EXPECT_EQ(colours, (std::vector<int32_t>{1, 4, 256, 256, 256, 256}));
  api_del_entity(body);
}
