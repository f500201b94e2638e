// Attribute definitions, the attributes block references carry, multiple inserts, the drawing's image
// settings and the blocks of attached drawings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbRasterImageDef.h"
#include "DbRasterVariables.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "ge_test_util.h"

namespace {

// Each UTF-16 unit is cut to one char, so the result is right only for text in the ASCII range.
// That covers the tags, prompts and paths compared here.
std::string narrow(const OdString& s) {
  std::string r;
  for (int i = 0; i < s.getLength(); ++i) r += char(s.getAt(i));
  return r;
}

// A block "DOOR" with a line, a tag definition and a constant definition; origin (1, 0, 0).
OdDbObjectId doorBlock(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"DOOR"));
  block->setOrigin(OdGePoint3d(1, 0, 0));
  // The record joins the block table before its entities are appended, so they go into a block
  // that already belongs to the drawing. The table is opened through a temporary pointer that lets
  // go of it at the end of the statement.
  OdDbObjectId id = OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  block->appendOdDbEntity(line);
  // The order line, NUMBER, MAKER matters: the tests reach the definitions by stepping the block's
  // iterator once and then once more. An entity added in front of these would shift what they
  // check.
  OdDbAttributeDefinitionPtr tag = OdDbAttributeDefinition::createObject();
  tag->setDatabaseDefaults(db);
  tag->setPosition(OdGePoint3d(2, 1, 0));
  tag->setHeight(0.25);
  tag->setTag(OdString(u"NUMBER"));
  tag->setPrompt(OdString(u"Door number"));
  tag->setTextString(OdString(u"D-1"));
  tag->setFieldLength(8);
  tag->setVerifiable(true);
  block->appendOdDbEntity(tag);
  OdDbAttributeDefinitionPtr fixed = OdDbAttributeDefinition::createObject();
  fixed->setDatabaseDefaults(db);
  fixed->setTag(OdString(u"MAKER"));
  fixed->setTextString(OdString(u"ACME"));
  // Being constant keeps this definition out of the attributes that frontInsert makes, so an
  // insert of this block carries one attribute and not two.
  fixed->setConstant(true);
  block->appendOdDbEntity(fixed);
  return id;
}

// An insert of the block in a front view (normal -Y) far from the origin, carrying one attribute per
// definition that is not constant.
OdDbObjectId frontInsert(OdDbDatabase* db, const OdDbObjectId& block) {
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setDatabaseDefaults(db);
  ref->setBlockTableRecord(block);
  // With this normal the plane of the insert stands upright at y = 0: the block's x runs along
  // world X and the block's y along world Z.
  ref->setNormal(OdGeVector3d(0, -1, 0));
  ref->setPosition(OdGePoint3d(5000, 0, 300));
  ref->setScaleFactors(OdGeScale3d(2, 2, 2));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // The reference goes into model space before it gets attributes, so appendAttribute below can
  // put each one into the drawing at once. The opposite order, where attributes are held until
  // later, has its own test.
  OdDbObjectId id = ms->appendOdDbEntity(ref);
  OdDbBlockTableRecordPtr b = block.safeOpenObject();
  for (OdDbObjectIteratorPtr it = b->newIterator(); !it->done(); it->step()) {
    // The cast gives null for an entity of another class, which is how the block's line is passed
    // over.
    OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::cast(it->entity());
    if (d.isNull() || d->isConstant()) continue;
    OdDbAttributePtr a = OdDbAttribute::createObject();
    // This takes the tag, text, verify flag and position over from the definition. The position
    // goes through the block transform, so the normal, position and scale of the reference must be
    // set before this call.
    a->setAttributeFromBlock(d, ref->blockTransform());
    ref->appendAttribute(a);
  }
  return id;
}

// Values copied out of an attribute, so they can be kept after the object is closed and compared
// with those read from another drawing.
struct Seen {
  std::string tag, text;
  OdGePoint3d position;
  bool verify = false;
};
// Gives the attributes in the order of the reference's iterator, which the tests rely on when they
// index the result. The reference is opened for reading only.
std::vector<Seen> attributesOf(OdDbDatabase* db, const OdDbObjectId& id) {
  OdDbBlockReferencePtr ref = id.safeOpenObject();
  std::vector<Seen> out;
  for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
    OdDbAttributePtr a = it->entity();
    out.push_back({narrow(a->tag()), narrow(a->textString()), a->position(), a->isVerifiable()});
  }
  (void)db;
  return out;
}

}  // namespace

TEST(EntAttribute, DefinitionFieldsAndDrawing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId door = doorBlock(db);
  OdDbBlockTableRecordPtr block = door.safeOpenObject();
  EXPECT_TRUE(block->hasAttributeDefinitions());
  OdDbObjectIteratorPtr it = block->newIterator();
  // One step passes the line, so the iterator now stands on the NUMBER definition.
  it->step();
  OdDbAttributeDefinitionPtr tag = it->entity();
  EXPECT_EQ(narrow(tag->prompt()), "Door number");
  EXPECT_EQ(tag->fieldLength(), 8);
  EXPECT_TRUE(tag->isVerifiable());
  // The three flags are joined, so this passes only if every one of them is off.
  EXPECT_FALSE(tag->isConstant() || tag->isInvisible() || tag->isPreset());
  // Inside a block only a constant definition draws (its value); in model space a definition shows its tag.
  OdGiRecorder inBlock;
  // A fresh recorder is used for each draw, so a record count belongs to one entity alone.
  tag->subWorldDraw(inBlock.worldDraw());
  EXPECT_TRUE(inBlock.records().empty());
  it->step();
  OdDbAttributeDefinitionPtr fixed = it->entity();
  OdGiRecorder constant;
  fixed->subWorldDraw(constant.worldDraw());
  EXPECT_EQ(constant.records().size(), 1u);
  OdDbAttributeDefinitionPtr loose = OdDbAttributeDefinition::createObject();
  loose->setTag(OdString(u"T"));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // The definition must be in model space before it is drawn, since what it shows depends on the
  // block that owns it.
  ms->appendOdDbEntity(loose);
  OdGiRecorder shown;
  loose->subWorldDraw(shown.worldDraw());
  EXPECT_EQ(shown.records().size(), 1u);
}

TEST(EntAttribute, AttributesFollowTheirReference) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId ref = frontInsert(db, doorBlock(db));
  std::vector<Seen> seen = attributesOf(db, ref);
  ASSERT_EQ(seen.size(), 1u);  // the constant definition gives none
  EXPECT_EQ(seen[0].tag, "NUMBER");
  EXPECT_EQ(seen[0].text, "D-1");
  EXPECT_TRUE(seen[0].verify);
  // Placed by the block transform: (2, 1, 0) less the origin (1, 0, 0), doubled, in the front view.
  OdDbBlockReferencePtr r = ref.safeOpenObject(OdDb::kForWrite);
  // Traced through: (2, 1, 0) less (1, 0, 0) is (1, 1, 0), doubled (2, 2, 0), which the front view
  // turns into (2, 0, 2). Added to the position (5000, 0, 300) this gives (5002, 0, 302).
  const OdGePoint3d expected = r->blockTransform() * OdGePoint3d(2, 1, 0);
  EXPECT_TRUE(near3(seen[0].position, expected));
  // The expected point comes from the same blockTransform that placed the attribute, so an error
  // there would cancel out above. This check against a plain number does not depend on it.
  EXPECT_NEAR(seen[0].position.y, 0.0, 1e-9);  // in the reference's plane
  OdDbObjectId attributeId = r->attributeIterator()->objectId();
  // The attribute is owned by the reference itself, not by model space.
  EXPECT_EQ(OdDbAttributePtr(attributeId.safeOpenObject())->ownerId(), ref);
  EXPECT_FALSE(r->openAttribute(attributeId, OdDb::kForRead).isNull());
  EXPECT_TRUE(r->openAttribute(ref, OdDb::kForRead).isNull());  // an id it does not own
  // Moving the reference moves its attributes; extents take them in.
  ASSERT_EQ(r->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 100))), eOk);
  // The expected point was worked out before the move, so the shift is added by hand: (5002, 0,
  // 302) becomes (5002, 0, 402).
  EXPECT_TRUE(near3(OdDbAttributePtr(attributeId.safeOpenObject())->position(), expected + OdGeVector3d(0, 0, 100)));
  OdGeExtents3d ext;
  ASSERT_EQ(r->getGeomExtents(ext), eOk);
  // The block's line ends at x = 5000, while the attribute stands at x = 5002, so the line alone
  // would not bring this point into the extents.
  EXPECT_TRUE(ext.contains(expected + OdGeVector3d(0, 0, 100)));
  // Invisible attributes draw nothing; the reference draws its visible ones after its block.
  OdGiRecorder before;
  r->subWorldDraw(before.worldDraw());
  // The temporary pointer closes the attribute at the end of the statement, so the change is
  // complete before the reference is drawn again.
  OdDbAttributePtr(attributeId.safeOpenObject(OdDb::kForWrite))->setInvisible(true);
  OdGiRecorder after;
  r->subWorldDraw(after.worldDraw());
  // The one attribute accounts for exactly one record. Adding 1 to the smaller count avoids a
  // subtraction of unsigned sizes.
  EXPECT_EQ(after.records().size() + 1, before.records().size());
  // Erasing the reference erases its attributes, unerasing brings them back.
  ASSERT_EQ(r->erase(), eOk);
  EXPECT_TRUE(attributeId.isErased());
  ASSERT_EQ(r->erase(false), eOk);
  EXPECT_FALSE(attributeId.isErased());
}

TEST(EntAttribute, HeldAttributesGoIntoTheDrawingWithTheirReference) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId door = doorBlock(db);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(door);
  OdDbAttributePtr a = OdDbAttribute::createObject();
  a->setTag(OdString(u"HELD"));
  EXPECT_TRUE(ref->appendAttribute(a).isNull());  // no drawing yet: held
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // Appending the reference is what brings the held attribute into the drawing. From here on it
  // must have an id of its own and name the reference as its owner.
  OdDbObjectId id = ms->appendOdDbEntity(ref);
  OdDbObjectIteratorPtr it = ref->attributeIterator();
  ASSERT_FALSE(it->done());
  EXPECT_FALSE(it->objectId().isNull());
  EXPECT_EQ(it->entity()->ownerId(), id);
}

TEST(EntAttribute, DrawingAndDxfFilesKeepAttributesAndGrids) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId door = doorBlock(db);
  OdDbObjectId ref = frontInsert(db, door);
  OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
  grid->setBlockTableRecord(door);
  grid->setPosition(OdGePoint3d(-40, 25, 0));
  grid->setColumns(3);
  grid->setRows(2);
  grid->setColumnSpacing(10);
  // The negative spacing is deliberate input: the sign has to survive both file formats along with
  // the counts.
  grid->setRowSpacing(-6);
  OdDbObjectId gridId = OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(grid);
  // Letting go of the pointer closes the grid, which was open for writing, before the drawing is
  // saved.
  grid.release();
  const std::vector<Seen> original = attributesOf(db, ref);
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("ATTRIB"), std::string::npos);
  // In DXF the attributes follow their insert as separate entities, and SEQEND closes that run.
  EXPECT_NE(dxf.find("SEQEND"), std::string::npos);
  // DXF writes a grid as an INSERT like any other, so the subclass marker is what shows that it
  // was saved as a multiple insert.
  EXPECT_NE(dxf.find("AcDbMInsertBlock"), std::string::npos);
  OdDbDatabasePtr fromDwg = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  for (OdDbDatabase* back : {fromDwg.get(), fromDxf.get()}) {
    // An object id belongs to the drawing it came from, but a handle is stored in the file. The
    // handle is therefore the way to find the same object in the loaded drawing.
    OdDbObjectId again = back->getOdDbObjectId(ref.getHandle());
    std::vector<Seen> seen = attributesOf(back, again);
    // This must stop the test on a mismatch, because the lines below read element 0.
    ASSERT_EQ(seen.size(), original.size());
    EXPECT_EQ(seen[0].tag, "NUMBER");
    EXPECT_EQ(seen[0].text, "D-1");
    EXPECT_TRUE(seen[0].verify);
    // DXF carries coordinates as decimal text, so the position is compared within 1e-6 and not for
    // equality.
    EXPECT_TRUE(near3(seen[0].position, original[0].position, 1e-6));
    // The cast gives null if the grid came back as a plain block reference, and the assertion
    // below then ends the test before g is used.
    OdDbMInsertBlockPtr g = OdDbMInsertBlock::cast(back->getOdDbObjectId(gridId.getHandle()).safeOpenObject());
    ASSERT_FALSE(g.isNull());
    EXPECT_EQ(g->columns(), 3);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->columnSpacing(), 10);
    EXPECT_EQ(g->rowSpacing(), -6);
    // The definitions come back with their prompts, flags and field lengths.
    OdDbSymbolTablePtr blocks = back->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr b = blocks->getAt(OdString(u"DOOR")).safeOpenObject();
    OdDbObjectIteratorPtr it = b->newIterator();
    // As in the block that was saved, the line comes first, then NUMBER, then MAKER. The loaded
    // block has to keep that order.
    it->step();
    OdDbAttributeDefinitionPtr d = it->entity();
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(narrow(d->prompt()), "Door number");
    EXPECT_EQ(d->fieldLength(), 8);
    it->step();
    EXPECT_TRUE(OdDbAttributeDefinitionPtr(it->entity())->isConstant());
  }
}

// Another writer's inserts with attributes, and attributes after an insert the reader can't take.
TEST(EntAttribute, OtherWritersAttributesAndOrphans) {
  // The command fails both when there is no Python at this path and when the module is absent.
  // Either way the test is skipped, not failed.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kit-attrib-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "other.dxf";
  // The script makes a block with a line and two attribute definitions, and one insert of it whose
  // attributes are filled from the given values. That insert is the only entity it adds to model
  // space.
  const std::string script = "import ezdxf\n"
                             "d = ezdxf.new('R2010')\n"
                             "b = d.blocks.new('TAG')\n"
                             "b.add_line((0, 0), (1, 0))\n"
                             "b.add_attdef('A', (0, 1), dxfattribs={'height': 0.5, 'prompt': 'first'})\n"
                             "b.add_attdef('B', (0, 2), dxfattribs={'height': 0.5, 'flags': 1})\n"
                             "r = d.modelspace().add_blockref('TAG', (100, 50))\n"
                             "r.add_auto_attribs({'A': 'one', 'B': 'two'})\n"
                             "d.saveas('" + file.string() + "')\n";
  std::ofstream(dir / "make.py") << script;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (dir / "make.py").string() + "'").c_str()), 0);
  OdDbDatabasePtr db = odDbReadFile(OdString(file.u16string().c_str()));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = ms->newIterator();
  ASSERT_FALSE(it->done());
  std::vector<Seen> seen = attributesOf(db, it->objectId());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].tag, "A");
  EXPECT_EQ(seen[0].text, "one");
  EXPECT_EQ(seen[1].tag, "B");
  EXPECT_TRUE(OdDbAttributePtr(OdDbBlockReferencePtr(it->entity())->attributeIterator()->entity())->tag() == OdString(u"A"));
  // The insert was the only entity, so one step must reach the end. Attributes wrongly placed in
  // model space would turn up here.
  it->step();
  EXPECT_TRUE(it->done());  // the attributes are the insert's, not model space's
  std::filesystem::remove_all(dir);
}

TEST(EntAttribute, ImageSettingsExternalBlocksAndFields) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  // A new drawing has no image dictionary, so asking for it gives a null id and does not create
  // one.
  EXPECT_TRUE(OdDbRasterImageDef::imageDictionary(db).isNull());
  const OdDbObjectId dict = OdDbRasterImageDef::createImageDictionary(db);
  ASSERT_FALSE(dict.isNull());
  EXPECT_EQ(OdDbRasterImageDef::createImageDictionary(db), dict);  // made once
  OdDbRasterVariablesPtr vars = OdDbRasterVariables::openRasterVariables(db, OdDb::kForWrite);
  ASSERT_FALSE(vars.isNull());
  EXPECT_EQ(vars->userScale(), 0);
  vars->setUserScale(5);
  vars->setImageQuality(OdDbRasterVariables::kImageQualityDraft);
  // The value 12 is refused with an exception, and the refusal must leave the earlier 5 in place.
  // Both loaded drawings are checked for that 5 below.
  EXPECT_THROW(vars->setUserScale(12), OdError);
  // The settings are open for writing until this release, so it has to come before the save.
  vars.release();
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  for (OdDbDatabase* d : {back.get(), fromDxf.get()}) {
    OdDbRasterVariablesPtr v = OdDbRasterVariables::openRasterVariables(d, OdDb::kForRead);
    EXPECT_EQ(v->userScale(), 5);
    EXPECT_EQ(v->imageQuality(), OdDbRasterVariables::kImageQualityDraft);
    EXPECT_FALSE(OdDbRasterImageDef::imageDictionary(d).isNull());
  }
  // An attached drawing's block: its path, in the block table, no entities.
  OdDbBlockTableRecordPtr xref =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(u"C:\\plans\\site.dwg"), OdString(u"SITE"), false);
  EXPECT_TRUE(xref->isFromExternalReference());
  EXPECT_EQ(narrow(xref->pathName()), "C:\\plans\\site.dwg");
  EXPECT_FALSE(OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject())->getAt(OdString(u"SITE")).isNull());
  // The name SITE is already taken in the block table, so the call throws although the path is a
  // different one.
  EXPECT_THROW(OdDbXRefManExt::addNewXRefDefBlock(db, OdString(u"other.dwg"), OdString(u"SITE"), true), OdError);
  EXPECT_THROW(OdDbXRefManExt::addNewXRefDefBlock(db, OdString(), OdString(u"EMPTY"), false), OdError);
  // No field engine: nothing found, nothing evaluated.
  int found = -1, evaluated = -1;
  // Both counters start at -1, so finding 0 in them proves that the call wrote them and did not
  // just return.
  EXPECT_EQ(oddbEvaluateFields(db, 1, nullptr, nullptr, OdString(), 1, &found, &evaluated), eOk);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(evaluated, 0);
}

// A drawing read in as a block keeps the attributes of the inserts it holds.
TEST(EntAttribute, InsertedDrawingsKeepTheirInsertsAttributes) {
  OdDbDatabasePtr source = OdDbDatabase::create();
  frontInsert(source, doorBlock(source));
  OdDbDatabasePtr target = OdDbDatabase::create();
  // The contents of the source's model space become the block PLAN in the target, so the insert
  // made above now has to be found inside that block.
  const OdDbObjectId block = target->insert(OdString(u"PLAN"), source.get(), false);
  ASSERT_FALSE(block.isNull());
  OdDbBlockTableRecordPtr plan = block.safeOpenObject();
  OdDbBlockReferencePtr ref;
  // The loop runs to the end but keeps only the first block reference it meets.
  for (OdDbObjectIteratorPtr it = plan->newIterator(); !it->done(); it->step())
    if (ref.isNull()) ref = OdDbBlockReference::cast(it->entity());
  ASSERT_FALSE(ref.isNull());
  std::vector<Seen> seen = attributesOf(target, ref->objectId());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tag, "NUMBER");
  OdDbObjectIteratorPtr a = ref->attributeIterator();
  // The copied attribute must belong to the target drawing and to the copied insert. A link left
  // to the source would show up in one of these two checks.
  EXPECT_EQ(a->entity()->database(), target.get());
  EXPECT_EQ(a->entity()->ownerId(), ref->objectId());
}

// An attribute that counts the transforms asked of it and of its copies.
class CountedAttribute : public OdDbAttribute {
  // This gives the class its own runtime type, so a copy made through the object's class is a
  // CountedAttribute too and its transforms are counted as well.
  ODRX_DECLARE_MEMBERS(CountedAttribute);

public:
  // Shared by all instances, because the copies tried inside transformBy are out of the test's
  // reach.
  static int transforms;
  OdResult subTransformBy(const OdGeMatrix3d& m) override {
    // Counted before the base class does its work, so a transform that is then refused counts too.
    ++transforms;
    return OdDbAttribute::subTransformBy(m);
  }
};
int CountedAttribute::transforms = 0;
ODRX_CONS_DEFINE_MEMBERS(CountedAttribute, OdDbAttribute, DBOBJECT_CONSTR)

// Attributes are tried on copies before their insert moves only under a matrix that could flatten one of
// them; any other transform costs one transform per attribute. Refused, the insert and its attributes stay
// where they were; tried and taken, they move as under any other matrix.
TEST(EntAttribute, OnlyAMatrixThatCanFlattenAnAttributeIsTriedOnCopies) {
  // The class must be registered before createObject can make one. The check keeps it from being
  // registered a second time if the test runs again in the same process.
  if (!CountedAttribute::desc()) CountedAttribute::rxInit();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"TAGS"));
  const OdDbObjectId blockId = OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
  constexpr int kAttributes = 3;
  // The three courses a transform can take: applied directly, tried on copies and then applied, or
  // turned down while the copies are being tried.
  enum Outcome { kStraight, kTriedAndTaken, kRefused };
  // This plane has its normal along Y, so the projection below drops every y. Text lying in the XY
  // plane would lose its height.
  const OdGePlane front(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis);
  // Each row holds a name for the failure message, a matrix and the expected course. Size alone
  // does not call for a trial: uniform scales of 1e-4 and 1e6 keep an attribute's shape and go
  // straight through. The last three rows squash one direction to nothing or nearly so.
  const struct {
    const char* what;
    OdGeMatrix3d m;
    Outcome outcome;
  } cases[] = {
      {"a move", OdGeMatrix3d::translation(OdGeVector3d(1000, -3, 2)), kStraight},
      {"a rotation about a slanted axis", OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3)), kStraight},
      {"a mirroring through a point", OdGeMatrix3d::mirroring(OdGePoint3d(4, 4, 0)), kStraight},
      {"a scale down to a ten-thousandth", OdGeMatrix3d::scaling(1e-4), kStraight},
      {"a scale up a millionfold", OdGeMatrix3d::scaling(1e6), kStraight},
      {"a stretch", OdGeMatrix3d::scaling(OdGeScale3d(3, 0.5, 1)), kStraight},
      // The attributes lie in the plan: a squash across it leaves them standing, but the bound cannot tell.
      {"a squash across the attributes", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 1e-12)), kTriedAndTaken},
      {"a squash along the attributes", OdGeMatrix3d::scaling(OdGeScale3d(1e-12, 1, 1)), kRefused},
      {"a projection onto a front view", OdGeMatrix3d::projection(front, OdGeVector3d::kYAxis), kRefused},
  };
  // Every case builds its own insert and attributes, so no transform carries over into the next
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(OdGePoint3d(5, 5, 0));
    // After a squash by 1e-12 the insert still has a scale of 1e6 * 1e-12 = 1e-6 in that
    // direction, so a refusal there comes from the attributes and not from the insert.
    ref->setScaleFactors(OdGeScale3d(1e6, 1e6, 1e6));  // its own placement takes the squashes
    OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref);
    std::vector<OdDbObjectId> attributes;
    for (int i = 0; i < kAttributes; ++i) {
      OdDbAttributePtr a = CountedAttribute::createObject();
      a->setTag(OdString(u"MARK"));
      a->setTextString(OdString(u"A1"));
      a->setPosition(OdGePoint3d(5 + i, 5, 0));
      // The insert is already in model space, so each call gives a usable id, which is kept to
      // read the position back after the transform.
      attributes.push_back(ref->appendAttribute(a));
    }
    const OdGePoint3d was = ref->position();
    // Reset after the setup, so that only transforms caused by the call below are counted.
    CountedAttribute::transforms = 0;
    const OdResult r = ref->transformBy(c.m);
    // A matrix applied directly costs one transform per attribute. A matrix that is tried first
    // costs two, one on the copy and one on the attribute itself.
    const int per = c.outcome == kStraight ? 1 : 2;
    // With three attributes this gives 3 for a direct transform and 6 for one tried and taken. A
    // refusal gives 1: the first copy fails, and neither the other copies nor the attributes are
    // touched.
    EXPECT_EQ(CountedAttribute::transforms, c.outcome == kRefused ? 1 : per * kAttributes);
    if (c.outcome == kRefused) {
      EXPECT_NE(r, eOk);
      EXPECT_TRUE(near3(ref->position(), was));
    } else {
      ASSERT_EQ(r, eOk);
      // For the move, (5, 5, 0) has to end at (1005, 2, 2).
      EXPECT_TRUE(near3(ref->position(), c.m * was, 1e-6));
    }
    for (int i = 0; i < kAttributes; ++i) {
      // The starting point is worked out again from the index and must match the formula used in
      // the setup. The third attribute starts at (7, 5, 0), and the move takes it to (1007, 2, 2).
      // After a refusal it has to be at (7, 5, 0) still.
      const OdGePoint3d at(5 + i, 5, 0);
      EXPECT_TRUE(near3(OdDbAttributePtr(attributes[i].safeOpenObject())->position(),
                        c.outcome == kRefused ? at : c.m * at, 1e-6));
    }
  }
}
