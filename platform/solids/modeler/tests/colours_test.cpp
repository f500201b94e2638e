// Colour and material assignment: whole entities, faces with their edges, edges alone, the kernel's own
// colour attribute, materials and mappers updated in place, and every change undone by a failed block.
#include "md_fixture.h"

namespace {

// Each test starts from a fresh unit box with its faces and edges listed in the kernel's order.
// The tests index into these lists, so they depend on that order where they take an edge to lie
// off a given face.
struct ColourTest : ModelerTest {
  BODY* b = nullptr;
  std::vector<FACE*> faces;
  std::vector<EDGE*> edges;
  std::vector<MdSubentRef> records;
  void SetUp() override {
    ModelerTest::SetUp();
    b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
    ENTITY_LIST fl, el;
    api_get_faces(b, fl);
    api_get_edges(b, el);
    for (int i = 0; i < fl.count(); ++i) faces.push_back(static_cast<FACE*>(fl[i]));
    for (int i = 0; i < el.count(); ++i) edges.push_back(static_cast<EDGE*>(el[i]));
    // refs() hands out pointers into this vector. Growing past the reserved 16 would move the
    // records and leave those pointers dangling, so one test may build at most 16 references.
    records.reserve(16);
  }
  void TearDown() override {
    api_del_entity(b);
    ModelerTest::TearDown();
  }
  MdSubentRefArray refs(std::initializer_list<ENTITY*> es) {
    MdSubentRefArray out;
    for (ENTITY* e : es) {
      // Whatever is not a face is recorded as kind 2, so only faces and edges should be passed.
      records.push_back(MdSubentRef{is_FACE(e) ? 1 : 2, e});
      out.append(&records.back());
    }
    return out;
  }
  // Reads the modeler's own colour attribute only: -1 means there is none, even if the kernel's
  // colour attribute is present.
  static int32_t own(ENTITY* e) {
    md::CMdAcadColorAttrib* a = md::colourOf(e);
    return a ? a->colour() : -1;
  }
  static int count(ENTITY* e, int type) {
    int n = 0;
    // The list ends at a null link or at an attribute that links to itself; without the second
    // test such an attribute would loop forever.
    for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (!a->is_lost() && a->identity(0) == type) ++n;
    return n;
  }
};

std::vector<EDGE*> edgesOf(FACE* f) {
  ENTITY_LIST l;
  api_get_edges(f, l);
  std::vector<EDGE*> out;
  for (int i = 0; i < l.count(); ++i) out.push_back(static_cast<EDGE*>(l[i]));
  return out;
}

}  // namespace

TEST_F(ColourTest, FaceColoursTakeTheFacesEdgesAlongAndEdgeColoursOnlyTheEdgesNamed) {
  ASSERT_EQ(1, m->setFaceColor(nullptr, refs({faces[0]}), 4));
  EXPECT_EQ(4, own(faces[0]));
  for (EDGE* e : edgesOf(faces[0])) EXPECT_EQ(4, own(e));
  // Colouring a face spreads to its edges but not across them to the neighbouring faces.
  EXPECT_EQ(-1, own(faces[1]));
  ASSERT_EQ(1, m->setEdgeColor(nullptr, refs({edges[11]}), 6));
  EXPECT_EQ(6, own(edges[11]));
  int coloured = 0;
  // Adds 1 for every edge that has a colour. The sum of 4 + 1 holds only because edge 11 is not on
  // the first face; otherwise it would be 4.
  for (EDGE* e : edges) coloured += own(e) != -1;
  EXPECT_EQ(5, coloured);  // the face's four and the one named
  // 256 is stored like any index here ...
  ASSERT_EQ(1, m->setEdgeColor(nullptr, refs({edges[11]}), 256));
  EXPECT_EQ(256, own(edges[11]));
  // ... and removes the colours in setColor.
  ASSERT_EQ(1, m->setColor(b, 256));
  for (FACE* f : faces) EXPECT_EQ(-1, own(f));
  for (EDGE* e : edges) EXPECT_EQ(-1, own(e));
  ASSERT_EQ(1, m->setColor(b, 2));
  for (FACE* f : faces) EXPECT_EQ(2, own(f));
  // Empty lists are done at once.
  EXPECT_EQ(1, m->setFaceColor(nullptr, MdSubentRefArray(), 3));
  EXPECT_EQ(1, m->setEdgeColor(nullptr, MdSubentRefArray(), 3));
}

TEST_F(ColourTest, AReferenceOfTheWrongKindStopsTheListAndKeepsWhatWasColoured) {
  // The list is worked in order: the first face gets 5, the edge ends the call with 0, and the
  // second face is never reached. Nothing already done is taken back.
  EXPECT_EQ(0, m->setFaceColor(nullptr, refs({faces[0], edges[0], faces[1]}), 5));
  EXPECT_EQ(5, own(faces[0]));
  EXPECT_EQ(-1, own(faces[1]));
  EXPECT_EQ(0, m->setEdgeColor(nullptr, refs({edges[3], faces[2], edges[4]}), 5));
  EXPECT_EQ(5, own(edges[3]));
  // Edge 4 comes after the wrong reference. It also has to lie off the first face, whose edges
  // took colour 5 in the call above.
  EXPECT_EQ(-1, own(edges[4]));
  MdSubentRefArray withNull;
  withNull.append(nullptr);
  EXPECT_EQ(0, m->setFaceColor(nullptr, withNull, 5));
}

TEST_F(ColourTest, TheKernelsColourAttributeTakesTheColourAndNoModelerOneIsAdded) {
  // The second face of the pair carries both attributes and the first only the kernel's, so the
  // test covers updating both as well as not adding the missing one.
  new ATTRIB_COL(faces[2], 7);
  new ATTRIB_COL(faces[3], 7);
  new md::CMdAcadColorAttrib(faces[3], 7);
  ASSERT_EQ(1, m->setFaceColor(nullptr, refs({faces[2], faces[3]}), 9));
  // The attribute found is used without a null check, so this is only for faces that were given a
  // kernel colour.
  auto kernel = [](ENTITY* e) { return static_cast<ATTRIB_COL*>(md::firstOfKind(e, ATTRIB_COL_TYPE))->colour(); };
  EXPECT_EQ(9, kernel(faces[2]));
  EXPECT_EQ(-1, own(faces[2]));
  EXPECT_EQ(9, kernel(faces[3]));
  EXPECT_EQ(9, own(faces[3]));
}

TEST_F(ColourTest, MaterialsAndMappersAreUpdatedInPlace) {
  MdSubentRef face{1, faces[0]};
  ASSERT_EQ(1, m->setSubentMaterial(face, 11));
  ASSERT_EQ(1, m->setSubentMaterial(face, 12));
  // The second call must overwrite 11 with 12 in the existing attribute; one added beside it would
  // make the count 2.
  EXPECT_EQ(1, count(faces[0], md::CMdAcadMaterialAttrib_TYPE));
  auto* mat = static_cast<md::CMdAcadMaterialAttrib*>(md::firstOfKind(faces[0], md::CMdAcadMaterialAttrib_TYPE, 0));
  EXPECT_EQ(12, mat->material());
  MdMaterialMapper rec{{1, 2, 3, 4}, OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))};
  ASSERT_EQ(1, m->setSubentMaterialMapper(face, rec));
  rec.values[0] = 5;
  rec.transform = OdGeMatrix3d::scaling(2.0);
  ASSERT_EQ(1, m->setSubentMaterialMapper(face, rec));
  EXPECT_EQ(1, count(faces[0], md::CMdAcadMaterialMapperAttrib_TYPE));
  auto* mp =
      static_cast<md::CMdAcadMaterialMapperAttrib*>(md::firstOfKind(faces[0], md::CMdAcadMaterialMapperAttrib_TYPE, 0));
  // Of the values 5, 2, 3, 4 the first, second and fourth are stored, as a, b and c.
  EXPECT_EQ(5, mp->a());
  EXPECT_EQ(2, mp->b());  // the third value is not kept
  EXPECT_EQ(4, mp->c());
  EXPECT_TRUE(mp->transform() == OdGeMatrix3d::scaling(2.0));
  // Nothing referenced: no success.
  EXPECT_EQ(0, m->setSubentMaterial(MdSubentRef{1, nullptr}, 1));
  EXPECT_EQ(0, m->setSubentMaterialMapper(MdSubentRef{1, nullptr}, rec));
}

TEST_F(ColourTest, AFailedOuterBlockUndoesEveryChange) {
  MdSubentRef face{1, faces[0]};
  // The second face starts with a colour and the first without, so the undo has to both restore an
  // old value and remove a newly made attribute.
  new md::CMdAcadColorAttrib(faces[1], 3);
  ASSERT_EQ(1, m->setSubentMaterial(face, 11));
  ASSERT_EQ(1, m->setSubentMaterialMapper(face, MdMaterialMapper{{1, 2, 2, 4}, OdGeMatrix3d()}));
  // Everything up to here lies outside the block and must survive. The calls inside report success
  // on their own, but the outer block has the last word.
  api_bb_begin();
  ASSERT_EQ(1, m->setFaceColor(nullptr, refs({faces[0], faces[1]}), 8));
  ASSERT_EQ(1, m->setSubentMaterial(face, 12));
  ASSERT_EQ(1, m->setSubentMaterialMapper(face, MdMaterialMapper{{7, 7, 7, 7}, OdGeMatrix3d::scaling(3.0)}));
  // Ending the block with a failed outcome rolls back all the changes made since api_bb_begin.
  api_bb_end(outcome(API_FAILED));
  EXPECT_EQ(-1, own(faces[0]));
  EXPECT_EQ(3, own(faces[1]));
  auto* mat = static_cast<md::CMdAcadMaterialAttrib*>(md::firstOfKind(faces[0], md::CMdAcadMaterialAttrib_TYPE, 0));
  EXPECT_EQ(11, mat->material());
  auto* mp =
      static_cast<md::CMdAcadMaterialMapperAttrib*>(md::firstOfKind(faces[0], md::CMdAcadMaterialMapperAttrib_TYPE, 0));
  // Back from 7 to the values set before the block; c is 4 because it holds the fourth value of
  // the record.
  EXPECT_EQ(1, mp->a());
  EXPECT_EQ(4, mp->c());
  EXPECT_TRUE(mp->transform() == OdGeMatrix3d());
}
