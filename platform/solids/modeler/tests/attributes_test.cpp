// The modeler's attribute classes, their records and owner events; colours of faces and edges.
#include "md_fixture.h"

namespace {
struct Locked {
  std::lock_guard<std::recursive_mutex> g{md::getModelerLock()};
};
FACE* faceFacing(BODY* b, const SPAvector& n, double at) {
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    if (!is_PLANE(f->geometry())) continue;
    const plane& p = static_cast<PLANE*>(f->geometry())->def();
    SPAvector out = f->sense() == REVERSED ? -p.normal : SPAvector(p.normal);
    if (out % n > 0.999 && std::fabs(p.root_point % n - at) < 1e-9) return f;
  }
  return nullptr;
}
}  // namespace

TEST_F(ModelerTest, RecordsOfEachClass) {
  Locked l;
  // Eight classes registered: the record of each, and the fields it restores.
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  FACE* f = md::firstFaceOfBody(b);
  OdGeMatrix3d t = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::translation(OdGeVector3d(1e-7, 2, 3));
  OvString name(u"Beton C30/37");
  new md::CMdAcadColorAttrib(f, 7);
  new md::CMdAcadMaterialAttrib(f, 0x100000005LL);
  new md::CMdAcadMaterialMapperAttrib(f, 1, 2, 4, t);
  new md::CMdAttribMarker(f);
  new md::CMdMaterialAttrib(f, &name);
  std::string records = save_attribute_records(f);
  EXPECT_NE(std::string::npos, records.find("color-adesk-attrib 7\n"));
  EXPECT_NE(std::string::npos, records.find("material-adesk-attrib 5 0\n"));
  EXPECT_NE(std::string::npos, records.find("material_mapper-adesk-attrib 1 2 4 "));
  EXPECT_NE(std::string::npos, records.find("marker-qel-attrib\n"));
  EXPECT_NE(std::string::npos, records.find("material-qel-attrib @12 Beton C30/37\n"));
  // Restored onto another face: the same values, the mapper's sixteen reals exactly.
  FACE* g = static_cast<FACE*>([&] {
    ENTITY_LIST fs;
    api_get_faces(b, fs);
    return fs[1];
  }());
  EXPECT_EQ(5, restore_attribute_records(g, records));
  auto* c = static_cast<md::CMdAcadColorAttrib*>(find_attrib(g, md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE));
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(7, c->colour());
  auto* mat = static_cast<md::CMdAcadMaterialAttrib*>(find_attrib(g, md::CMdAcadAttrib_TYPE, md::CMdAcadMaterialAttrib_TYPE));
  ASSERT_NE(nullptr, mat);
  EXPECT_EQ(5, mat->material());
  EXPECT_EQ(0, mat->reserved());
  auto* map = static_cast<md::CMdAcadMaterialMapperAttrib*>(
      find_attrib(g, md::CMdAcadAttrib_TYPE, md::CMdAcadMaterialMapperAttrib_TYPE));
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(4, map->c());
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t.entry[r][k], map->transform().entry[r][k]);
  auto* nm = static_cast<md::CMdMaterialAttrib*>(find_attrib(g, md::CMdAttrib_TYPE, md::CMdMaterialAttrib_TYPE));
  ASSERT_NE(nullptr, nm);
  EXPECT_EQ(name, nm->name());
  EXPECT_NE(nullptr, find_attrib(g, md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE));
  // Identity by level.
  EXPECT_EQ(md::CMdAcadColorAttrib_TYPE, c->identity(0));
  EXPECT_EQ(md::CMdAcadColorAttrib_TYPE, c->identity(3));
  EXPECT_EQ(md::CMdAcadAttrib_TYPE, c->identity(2));
  EXPECT_EQ(ATTRIB_TYPE, c->identity(1));
  EXPECT_EQ(-1, c->identity(4));
  // A record whose fields do not parse is left out.
  EXPECT_EQ(0, restore_attribute_records(g, "color-adesk-attrib x\nmaterial-qel-attrib @99 short\n"));
  api_del_entity(b);
}

TEST_F(ModelerTest, ColoursFollowSplitsMergesAndCopies) {
  // A coloured top face that a slot splits in two: both pieces coloured, and each edge of the new piece
  // without a colour gets the piece's; edges that had one keep theirs. Off the main road: the slab in a
  // side view, away from the origin.
  OdGeMatrix3d place = OdGeMatrix3d::translation(OdGeVector3d(300, -20, 9));
  BODY* slab = box(SPAposition(0, 0, 0), OdGePoint3d(10, 4, 2), 256, &place);
  BODY* slot = box(SPAposition(4, -1, 1), OdGePoint3d(6, 5, 3), 256, &place);
  {
    Locked l;
    FACE* top = faceFacing(slab, SPAvector(0, 0, 1), 2);
    ASSERT_NE(nullptr, top);
    ASSERT_TRUE(md::setEntityColor(top, 3));
    ENTITY_LIST edges;
    api_get_edges(top, edges);
    ASSERT_TRUE(md::setEntityColor(edges[0], 6));  // one edge of its own colour
    new md::CMdAttribMarker(top);
  }
  BODY* cut = nullptr;
  ASSERT_EQ(1, m->subtract(slot, slab, cut));
  Locked l;
  ENTITY_LIST faces;
  api_get_faces(cut, faces);
  int coloured = 0, markers = 0;
  for (int i = 0; i < faces.count(); ++i) {
    if (md::getEntityColor(faces[i], false) == 3) ++coloured;
    if (find_attrib(faces[i], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE)) ++markers;
  }
  EXPECT_EQ(2, coloured);
  EXPECT_EQ(2, markers);
  int six = 0;
  ENTITY_LIST edges;
  api_get_edges(cut, edges);
  for (int i = 0; i < edges.count(); ++i) six += md::getEntityColor(edges[i], false) == 6;
  EXPECT_EQ(1, six);
  // A copy carries markers (copy_owner) and colours.
  BODY* copy = nullptr;
  ASSERT_TRUE(api_copy_body(cut, copy).ok());
  ENTITY_LIST cf;
  api_get_faces(copy, cf);
  int copied = 0;
  for (int i = 0; i < cf.count(); ++i) {
    int n = 0;
    for (ATTRIB* a = find_attrib(cf[i], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE); a;
         a = find_next_attrib(a, md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE))
      ++n;
    EXPECT_LE(n, 1);
    copied += n;
  }
  EXPECT_EQ(2, copied);
  api_del_entity(copy);
  api_del_entity(cut);

  // Two coloured faces merged by a union: the surviving face keeps one colour; a face without one
  // takes the other's.
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  BODY* b = box(SPAposition(1, 0, 0), OdGePoint3d(2, 1, 1));
  ASSERT_TRUE(md::setEntityColor(faceFacing(a, SPAvector(0, 0, 1), 1), 1));
  ASSERT_TRUE(md::setEntityColor(faceFacing(b, SPAvector(0, 0, 1), 1), 2));
  BODY* u = nullptr;
  ASSERT_EQ(1, m->unite(b, a, u));
  FACE* top = faceFacing(u, SPAvector(0, 0, 1), 1);
  ASSERT_NE(nullptr, top);
  int n = 0;
  for (ATTRIB* x = find_attrib(top, md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE); x;
       x = find_next_attrib(x, md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE))
    ++n;
  EXPECT_EQ(1, n);
  int32_t c = md::getEntityColor(top, false);
  EXPECT_TRUE(c == 1 || c == 2) << c;
  EXPECT_EQ(6, count(u, api_get_faces));
  api_del_entity(u);
}

TEST_F(ModelerTest, EntityColours) {
  Locked l;
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 4);
  ENTITY_LIST faces, edges;
  api_get_faces(b, faces);
  api_get_edges(b, edges);
  // Twice with different colours: one attribute each, the second colour.
  ASSERT_TRUE(md::setEntityColor(b, 9));
  for (int i = 0; i < faces.count(); ++i) {
    EXPECT_EQ(9, md::getEntityColor(faces[i], false));
    ATTRIB* first = find_attrib(faces[i], md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE);
    EXPECT_EQ(nullptr, find_next_attrib(first, md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE));
  }
  // 256 removes them all; then the colour reads 256.
  ASSERT_TRUE(md::setEntityColor(b, 256));
  EXPECT_EQ(256, md::getEntityColor(faces[0], true));
  EXPECT_EQ(0, m->hasFaceColors(b));
  // An edge without colour takes its owner chain's.
  ASSERT_TRUE(md::setEntityColor(faces[0], 5));
  md::removeEntityColor(edges[0]);
  new ATTRIB_COL(faces[1], 12);
  EDGE* e = static_cast<EDGE*>(edges[0]);
  EXPECT_NE(256, md::getEntityColor(e, false));
  // Migration of the kernel's colour on a face: both attributes stay.
  FACE* f = static_cast<FACE*>(faces[1]);
  md::removeEntityColor(f);
  find_attrib(f, ATTRIB_COL_TYPE)->lose();
  new ATTRIB_COL(f, 3);
  EXPECT_EQ(3, md::getEntityColor(f, true));
  EXPECT_NE(nullptr, find_attrib(f, md::CMdAcadAttrib_TYPE, md::CMdAcadColorAttrib_TYPE));
  EXPECT_NE(nullptr, find_attrib(f, ATTRIB_COL_TYPE));
  api_del_entity(b);
}

TEST_F(ModelerTest, ColourConversionForExportAndImport) {
  Locked l;
  std::vector<int32_t> palette(256, 0x404040);
  palette[0] = 0xFF0000;
  palette[4] = 0x0000FF;
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ENTITY_LIST faces, edges;
  api_get_faces(b, faces);
  api_get_edges(b, edges);
  new ATTRIB_COL(faces[0], 256);
  new ATTRIB_COL(faces[1], 1);
  md::exportColourTable().clear();
  EXPECT_FALSE(md::convertColoursForExport(b, 5, nullptr));
  EXPECT_NE(nullptr, find_attrib(faces[0], ATTRIB_COL_TYPE));
  ASSERT_TRUE(md::convertColoursForExport(b, 5, palette.data()));
  auto* rgb = static_cast<ATTRIB_RGB*>(find_attrib(faces[0], ATTRIB_RGB_TYPE));
  ASSERT_NE(nullptr, rgb);
  EXPECT_EQ(nullptr, find_attrib(faces[0], ATTRIB_COL_TYPE));
  EXPECT_EQ(1.0, rgb->color().blue());
  ASSERT_EQ(2u, md::exportColourTable().index.size());
  EXPECT_EQ(5, md::exportColourTable().index[0]);
  EXPECT_EQ(1, md::exportColourTable().index[1]);
  // Back on import: each RGB found in the table gets its index; faces and edges without any get the default.
  ASSERT_TRUE(md::convertColoursOnImport(b, 0, palette.data()));
  EXPECT_EQ(5, static_cast<ATTRIB_COL*>(find_attrib(faces[0], ATTRIB_COL_TYPE))->colour());
  EXPECT_EQ(1, static_cast<ATTRIB_COL*>(find_attrib(faces[1], ATTRIB_COL_TYPE))->colour());
  EXPECT_EQ(nullptr, find_attrib(faces[0], ATTRIB_RGB_TYPE));
  EXPECT_EQ(0, static_cast<ATTRIB_COL*>(find_attrib(edges[0], ATTRIB_COL_TYPE))->colour());
  // Pure red not in the table: the palette's nearest, then the table serves the second face.
  md::exportColourTable().clear();
  md::removeEntityColor(b);
  for (int i = 2; i < 4; ++i) {
    ATTRIB* col = find_attrib(faces[i], ATTRIB_COL_TYPE);
    if (col) col->lose();
    new ATTRIB_RGB(faces[i], rgb_color(1, 0, 0));
  }
  ASSERT_TRUE(md::convertColoursOnImport(b, 7, palette.data()));
  EXPECT_EQ(1, static_cast<ATTRIB_COL*>(find_attrib(faces[2], ATTRIB_COL_TYPE))->colour());
  EXPECT_EQ(1, static_cast<ATTRIB_COL*>(find_attrib(faces[3], ATTRIB_COL_TYPE))->colour());
  EXPECT_EQ(1u, md::exportColourTable().index.size());
  // Without a palette an RGB becomes the default colour.
  ATTRIB* col = find_attrib(faces[4], ATTRIB_COL_TYPE);
  if (col) col->lose();
  new ATTRIB_RGB(faces[4], rgb_color(0, 1, 0));
  ASSERT_TRUE(md::convertColoursOnImport(faces[4], 7, nullptr));
  EXPECT_EQ(7, static_cast<ATTRIB_COL*>(find_attrib(faces[4], ATTRIB_COL_TYPE))->colour());
  md::exportColourTable().clear();
  api_del_entity(b);
}
