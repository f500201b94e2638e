// Texts, block references, hatches, polylines with vertex objects, what entities draw, and the class
// registration with DXF names.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbHatch.h"
#include "DbIdMapping.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbMText.h"
#include "DbWipeout.h"
#include "RxDwgClassName.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbXrecord.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeLineSeg2d.h"
#include "GiRecorder.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "RxDictionary.h"
#include "db_test_util.h"
#include "ge_test_util.h"

namespace {
const double kPi = 3.14159265358979323846;

OdDbObjectId addTo(const OdDbObjectId& blockId, OdDbEntity* e) {
  OdDbBlockTableRecordPtr b = blockId.safeOpenObject(OdDb::kForWrite);
  return b->appendOdDbEntity(e);
}

// A new, empty block of the name in the drawing's block table.
OdDbObjectId newBlock(OdDbDatabase* db, const char16_t* name) {
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName(OdString(name));
  OdDbBlockTablePtr bt = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  return bt->add(rec);
}
}  // namespace

TEST(EntClasses, RegisteredWithTheirDxfNames) {
  struct Case {
    const char16_t* name;
    const char16_t* dxf;
  } cases[] = {
      {u"OdDbLine", u"LINE"},         {u"OdDbArc", u"ARC"},          {u"OdDbCircle", u"CIRCLE"},
      {u"OdDbPolyline", u"LWPOLYLINE"}, {u"OdDb2dPolyline", u"POLYLINE"}, {u"OdDb3dPolyline", u"POLYLINE"},
      {u"OdDbSpline", u"SPLINE"},     {u"OdDbBlockReference", u"INSERT"}, {u"OdDbSolid", u"SOLID"},
      {u"OdDbRay", u"RAY"},           {u"OdDbXline", u"XLINE"},      {u"OdDbHatch", u"HATCH"},
      {u"OdDbText", u"TEXT"},         {u"OdDbMText", u"MTEXT"},      {u"OdDbPoint", u"POINT"},
      {u"OdDbEllipse", u"ELLIPSE"},   {u"OdDb2dVertex", u"VERTEX"},  {u"OdDb3dPolylineVertex", u"VERTEX"},
  };
  for (const Case& c : cases) {
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(c.name))).get();
    ASSERT_NE(nullptr, cls) << OdString(c.name).getLength();
    EXPECT_EQ(OdString(c.dxf), cls->dxfName());
    OdRxObjectPtr made = odrxCreateObject(OdString(c.name));
    EXPECT_TRUE(made->isKindOf(OdDbEntity::desc()));
  }
  EXPECT_TRUE(OdDbLine::desc()->isDerivedFrom(OdDbCurve::desc()));
  EXPECT_FALSE(OdDbText::desc()->isDerivedFrom(OdDbCurve::desc()));
}

TEST(EntText, AlignmentAndBoundingPoints) {
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(OdString(u"ABCD"));
  t->setHeight(2.0);
  t->setPosition(OdGePoint3d(1, 1, 0));
  OdGePoint3dArray box;
  t->getBoundingPoints(box);
  ASSERT_EQ(4u, box.size());
  EXPECT_TRUE(near3(box[1], OdGePoint3d(1 + 4 * 0.6 * 2.0, 1, 0)));
  EXPECT_TRUE(near3(box[2], OdGePoint3d(1, 3, 0)));
  struct Case {
    OdDb::TextHorzMode h;
    OdDb::TextVertMode v;
    OdGePoint3d position;
  } cases[] = {
      {OdDb::kTextCenter, OdDb::kTextBase, {10 - 2.4, 10, 0}},
      {OdDb::kTextRight, OdDb::kTextTop, {10 - 4.8, 8, 0}},
      {OdDb::kTextMid, OdDb::kTextBase, {10 - 2.4, 9, 0}},
  };
  for (const Case& c : cases) {
    t->setHorizontalMode(c.h);
    t->setVerticalMode(c.v);
    t->setAlignmentPoint(OdGePoint3d(10, 10, 0));
    t->adjustAlignment();
    EXPECT_TRUE(near3(t->position(), c.position));
  }
  ASSERT_EQ(eOk, t->transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis)));
  EXPECT_NEAR(kPi / 2, t->rotation(), 1e-12);
  ASSERT_EQ(eOk, t->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1, 3, 1))));
  EXPECT_NEAR(2.0, t->height(), 1e-12);
  EXPECT_NEAR(3.0, t->widthFactor(), 1e-12);
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { t->setHeight(-1); }));
  t->setHeight(0);
  EXPECT_EQ(0.0, t->height());
}

TEST(EntText, MTextLinesAndSizes) {
  OdDbMTextPtr m = OdDbMText::createObject();
  m->setTextHeight(1.0);
  m->setContents(OdString(u"one two three\\Pfour"));
  EXPECT_EQ(2u, m->lines().size());
  EXPECT_NEAR(13 * 0.6, m->actualWidth(), 1e-12);
  EXPECT_NEAR(1.0 + 5.0 / 3.0, m->actualHeight(), 1e-12);
  m->setWidth(0.6 * 8);  // eight characters a line: "one two" / "three" / "four"
  EXPECT_EQ(3u, m->lines().size());
  m->setAttachment(OdDbMText::kBottomRight);
  m->setLocation(OdGePoint3d(10, 0, 0));
  OdGePoint3dArray box;
  m->getBoundingPoints(box);
  ASSERT_EQ(4u, box.size());
  EXPECT_TRUE(near3(box[3], OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near3(box[0], OdGePoint3d(10 - 7 * 0.6, m->actualHeight(), 0)));
  OdRxObjectPtrArray parts;
  ASSERT_EQ(eOk, m->explode(parts));
  EXPECT_EQ(3u, parts.size());
}

TEST(EntBlockReference, TransformExplodeAndExtents) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName(OdString(u"BAR"));
  OdDbObjectId recId;
  {
    OdDbBlockTablePtr bt = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    recId = bt->add(rec);
  }
  rec = nullptr;
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(0, 0, 0));
  l->setEndPoint(OdGePoint3d(1, 0, 0));
  addTo(recId, l);
  l = nullptr;
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(0, 1, 0));
  c->setRadius(0.5);
  addTo(recId, c);
  c = nullptr;

  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  ref->setPosition(OdGePoint3d(10, 0, 0));
  ref->setRotation(kPi / 2);
  ref->setScaleFactors(OdGeScale3d(2, 2, 2));
  EXPECT_TRUE(near3(ref->blockTransform() * OdGePoint3d(1, 0, 0), OdGePoint3d(10, 2, 0)));
  OdRxObjectPtrArray parts;
  ASSERT_EQ(eOk, ref->explode(parts));
  ASSERT_EQ(2u, parts.size());
  EXPECT_TRUE(near3(OdDbLine::cast(parts[0])->endPoint(), OdGePoint3d(10, 2, 0)));
  EXPECT_NEAR(1.0, OdDbCircle::cast(parts[1])->radius(), 1e-12);
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, ref->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(7, -1, 0)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(10, 2, 0)));
  // A non-uniform insert turns the circle into an ellipse.
  ref->setScaleFactors(OdGeScale3d(2, 1, 1));
  parts.clear();
  ASSERT_EQ(eOk, ref->explode(parts));
  EXPECT_EQ(OdString(u"OdDbEllipse"), parts[1]->isA()->name());
  ASSERT_EQ(eOk, ref->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5))));
  EXPECT_TRUE(near3(ref->position(), OdGePoint3d(10, 0, 5)));
  EXPECT_EQ(eNotApplicable, ref->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1)) *
                                             OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis)));
}

// A block whose hatch takes no unequal scaling and does not explode, placed as it is, scaled, mirrored,
// scaled unequally (at the origin, and turned far out), and nested turned inside an unequal insert: an
// explode that cannot place every entity gives nothing, adds nothing to a block and leaves the caller's
// set as it was; the extents are still those of what the reference shows.
TEST(EntBlockReference, AnExplodeThatCannotPlaceAPieceGivesNothing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  auto record = [&](const char16_t* name) { return newBlock(db, name); };
  const OdDbObjectId pieces = record(u"PIECES"), outer = record(u"OUTER"), target = record(u"TARGET");
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(1, 0, 0));
  addTo(pieces, l);
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(0, 1, 0));
  c->setRadius(0.5);
  addTo(pieces, c);
  OdDbHatchPtr h = OdDbHatch::createObject();
  OdGePoint2dArray square;
  for (const OdGePoint2d& p : {OdGePoint2d(2, 2), OdGePoint2d(3, 2), OdGePoint2d(3, 3), OdGePoint2d(2, 3)})
    square.append(p);
  h->appendLoop(OdDbHatch::kExternal, square, OdGeDoubleArray());
  addTo(pieces, h);
  OdDbBlockReferencePtr inner = OdDbBlockReference::createObject();
  inner->setBlockTableRecord(pieces);
  inner->setRotation(0.5);
  addTo(outer, inner);

  const struct {
    const char* name;
    OdDbObjectId block;
    OdGePoint3d at;
    double rotation;
    OdGeScale3d scale;
    bool explodes;
  } cases[] = {
      {"as drawn", pieces, OdGePoint3d(0, 0, 0), 0.0, OdGeScale3d(1, 1, 1), true},
      {"scaled, turned", pieces, OdGePoint3d(10, 0, 0), kPi / 2, OdGeScale3d(2, 2, 2), true},
      {"mirrored", pieces, OdGePoint3d(0, 0, 0), 0.0, OdGeScale3d(-1, 1, 1), true},
      {"unequal", pieces, OdGePoint3d(0, 0, 0), 0.0, OdGeScale3d(2, 3, 1), false},
      {"unequal, turned, far out", pieces, OdGePoint3d(1e5, -2e5, 0), 0.7, OdGeScale3d(2, 3, 1), false},
      {"nested turned in unequal", outer, OdGePoint3d(0, 0, 0), 0.0, OdGeScale3d(2, 3, 1), false},
  };
  size_t pieced = 0;  // what the explodes before put into the target block
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(k.block);
    ref->setPosition(k.at);
    ref->setRotation(k.rotation);
    ref->setScaleFactors(k.scale);
    addTo(db->getModelSpaceId(), ref);
    OdRxObjectPtrArray set;
    set.append(OdRxObjectPtr(OdDbLine::createObject()));  // what the caller held before
    const OdResult exploded = ref->explode(set);
    OdDbObjectIdArray ids;
    OdResult toBlock;
    size_t held = 0;  // the entities of the target block afterwards
    {
      OdDbBlockTableRecordPtr into = target.safeOpenObject(OdDb::kForWrite);
      toBlock = ref->explodeToBlock(into.get(), &ids);
      for (OdDbObjectIteratorPtr it = into->newIterator(); !it->done(); it->step()) ++held;
    }
    OdGeExtents3d ext;
    ASSERT_EQ(eOk, ref->getGeomExtents(ext));
    const OdGeMatrix3d m = ref->blockTransform();
    // The hatch's corners are inside what the reference shows, wherever it is placed.
    for (const OdGePoint3d& p : {OdGePoint3d(2, 2, 0), OdGePoint3d(3, 3, 0)})
      EXPECT_TRUE(ext.contains(k.block == outer ? m * inner->blockTransform() * p : m * p, OdGeTol(1e-6)));
    if (k.explodes) {
      EXPECT_EQ(eOk, exploded);
      EXPECT_EQ(4u, set.size());  // the caller's and the three pieces
      EXPECT_EQ(eOk, toBlock);
      EXPECT_EQ(set.size() - 1, ids.size());
      pieced += ids.size();
      EXPECT_EQ(pieced, held);
      continue;
    }
    EXPECT_EQ(eNotApplicable, exploded);
    EXPECT_EQ(1u, set.size());
    EXPECT_EQ(eNotApplicable, toBlock);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(pieced, held);
  }
  // At the origin the unequal box is exact: the line from the origin, the circle's ellipse out to x -1, the
  // hatch's square up to (6, 9).
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(pieces);
  ref->setScaleFactors(OdGeScale3d(2, 3, 1));
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, ref->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(-1, 0, 0)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(6, 9, 0)));
}

// Exploded into a space, pieces that name another entity of the block name that entity's piece (a leader its
// annotation); the block's entities keep naming each other, and a piece naming nothing of the block is
// appended as the plain explode made it.
// An explode into a space of a reference not open throws and leaves nothing behind it: a later explode on
// the same thread gives its pieces as ever.
TEST(EntBlockReference, AnExplodeIntoASpaceThatThrowsLeavesTheNextOneWhole) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId recId = newBlock(db, u"TWO");
  for (int i = 0; i < 2; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, i, 0));
    addTo(recId, line);
  }
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  const OdDbObjectId refId = addTo(db->getModelSpaceId(), ref);
  OdDbBlockReference* closed = ref.get();
  ref = nullptr;
  ASSERT_FALSE(closed->isReadEnabled());
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectIdArray ids;
    EXPECT_THROW(closed->explodeToBlock(space, &ids), OdError);
    EXPECT_TRUE(ids.isEmpty());
  }
  for (int round = 0; round < 3; ++round) {
    OdRxObjectPtrArray pieces;
    EXPECT_EQ(eOk, OdDbBlockReferencePtr(refId.safeOpenObject())->explode(pieces));
    EXPECT_EQ(2u, pieces.size());
  }
}

namespace {
// A block NOTE of an MText at 5,5, a leader from 0,0 to it with the MText as its annotation, and a line.
struct NoteBlock {
  OdDbObjectId block, text, leader;
};
NoteBlock noteBlock(OdDbDatabase* db) {
  NoteBlock note;
  note.block = newBlock(db, u"NOTE");
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setContents(OdString(u"NOTE"));
  text->setLocation(OdGePoint3d(5, 5, 0));
  note.text = addTo(note.block, text);
  text = nullptr;
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->appendVertex(OdGePoint3d(0, 0, 0));
  leader->appendVertex(OdGePoint3d(5, 5, 0));
  note.leader = addTo(note.block, leader);
  leader = nullptr;
  OdDbLeaderPtr(note.leader.safeOpenObject(OdDb::kForWrite))->attachAnnotation(note.text);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  addTo(note.block, line);
  return note;
}

// The pieces of a grid of the block, two columns 20 apart in model space, exploded into model space; empty
// when the explode fails.
OdDbObjectIdArray explodedGrid(OdDbDatabase* db, const OdDbObjectId& block,
                               const OdGeScale3d& scale = OdGeScale3d(1, 1, 1)) {
  OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
  grid->setBlockTableRecord(block);
  grid->setScaleFactors(scale);
  grid->setColumns(2);
  grid->setColumnSpacing(20);
  addTo(db->getModelSpaceId(), grid);
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  if (grid->explodeToBlock(space, &ids) != eOk) ids.clear();
  return ids;
}
}  // namespace

TEST(EntBlockReference, ExplodedIntoASpaceThePiecesNameEachOther) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const NoteBlock note = noteBlock(db);
  const OdDbObjectId recId = note.block, textId = note.text, leaderId = note.leader;
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  ref->setPosition(OdGePoint3d(100, 50, 0));
  ref->setRotation(kPi / 2);
  addTo(db->getModelSpaceId(), ref);
  OdDbObjectIdArray ids;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(eOk, ref->explodeToBlock(space, &ids));
  }
  ref = nullptr;
  ASSERT_EQ(3u, ids.size());
  OdDbLeaderPtr piece = ids[1].safeOpenObject();
  EXPECT_EQ(piece->annotationObjId(), ids[0]);
  EXPECT_EQ(piece->annoType(), OdDbLeader::kMText);
  EXPECT_TRUE(near3(OdDbMTextPtr(ids[0].safeOpenObject())->location(), OdGePoint3d(95, 55, 0)));
  EXPECT_TRUE(near3(OdDbLinePtr(ids[2].safeOpenObject())->endPoint(), OdGePoint3d(100, 51, 0)));
  EXPECT_EQ(OdDbLeaderPtr(leaderId.safeOpenObject())->annotationObjId(), textId);
  for (const OdDbObjectId& id : ids) EXPECT_EQ(id.safeOpenObject()->ownerId(), db->getModelSpaceId());
}

// A grid of the note block, two columns: each cell's exploded leader names its own cell's exploded MText,
// never the block's nor another cell's.
TEST(EntBlockReference, ExplodedIntoASpaceAGridsPiecesNameTheirOwnCell) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const NoteBlock note = noteBlock(db);
  const OdDbObjectIdArray ids = explodedGrid(db, note.block);
  ASSERT_EQ(6u, ids.size());
  for (unsigned cell = 0; cell < 2; ++cell) {
    OdDbLeaderPtr piece = ids[3 * cell + 1].safeOpenObject();
    EXPECT_EQ(ids[3 * cell], piece->annotationObjId()) << cell;
    EXPECT_TRUE(near3(OdDbMTextPtr(ids[3 * cell].safeOpenObject())->location(), OdGePoint3d(5 + 20.0 * cell, 5, 0)));
  }
  EXPECT_EQ(note.text, OdDbLeaderPtr(note.leader.safeOpenObject())->annotationObjId());
}

// A block entity with an extension dictionary: its piece gets a copy of the dictionary, owned by the piece,
// with the same entry, so that an edit of the piece's dictionary leaves the block's entity as it was.
TEST(EntBlockReference, ExplodedIntoASpaceAPieceOwnsACopyOfItsDictionary) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId recId = newBlock(db, u"TAGGED");
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId lineId = addTo(recId, line);
  line->createExtensionDictionary();
  const OdDbObjectId dictId = line->extensionDictionary();
  line = nullptr;
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr x = OdDbXrecord::createObject();
    x->setFromRbChain(OdResBuf::newRb(1, OdString(u"kept")));
    dict->setAt(OdString(u"TAG"), x);
  }
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  ref->setPosition(OdGePoint3d(10, 0, 0));
  addTo(db->getModelSpaceId(), ref);
  OdDbObjectIdArray ids;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(eOk, ref->explodeToBlock(space, &ids));
  }
  ref = nullptr;
  ASSERT_EQ(1u, ids.size());
  OdDbLinePtr piece = ids[0].safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId copyId = piece->extensionDictionary();
  ASSERT_FALSE(copyId.isNull());
  EXPECT_NE(dictId, copyId);
  OdDbDictionaryPtr copy = copyId.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(ids[0], copy->ownerId());
  ASSERT_EQ(1u, copy->numEntries());
  OdDbXrecordPtr entry = copy->getAt(OdString(u"TAG"), OdDb::kForRead);
  ASSERT_FALSE(entry.isNull());
  EXPECT_EQ(copyId, entry->ownerId());
  EXPECT_EQ(OdString(u"kept"), entry->rbChain()->getString());
  entry = nullptr;
  copy->setAt(OdString(u"MORE"), OdDbXrecord::createObject());
  copy = nullptr;
  EXPECT_EQ(1u, OdDbDictionaryPtr(dictId.safeOpenObject())->numEntries());
  EXPECT_EQ(dictId, OdDbLinePtr(lineId.safeOpenObject())->extensionDictionary());
  EXPECT_EQ(lineId, OdDbDictionaryPtr(dictId.safeOpenObject())->ownerId());
}

namespace {
// Names another entity, and cannot be filed back in once its ids are translated.
class RefusesTranslation : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(RefusesTranslation);

public:
  OdDbObjectId other;
  OdResult dwgInFields(OdDbDwgFiler* filer) override {
    if (OdResult r = OdDbEntity::dwgInFields(filer); r != eOk) return r;
    const OdDbObjectId id = filer->rdSoftPointerId();
    if (filer->filerType() == OdDb::kIdXlateFiler) return eInvalidInput;
    other = id;
    return eOk;
  }
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    OdDbEntity::dwgOutFields(filer);
    filer->wrSoftPointerId(other);
  }
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }
};
ODRX_DXF_DEFINE_MEMBERS(RefusesTranslation, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 0,
                        u"ORVA_REFUSES_XLATE", u"OrvaEntTests")
}  // namespace

// A piece that cannot take its translation: the explode gives the error and takes back every piece it had
// appended, so that the caller, keeping the insert, does not also keep a copy of its content.
TEST(EntBlockReference, ExplodedIntoASpaceAPieceThatCannotBeTranslatedLeavesNothing) {
  if (!RefusesTranslation::desc()) RefusesTranslation::rxInit();
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId recId = newBlock(db, u"STUBBORN");
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId lineId = addTo(recId, line);
  line = nullptr;
  OdSmartPtr<RefusesTranslation> odd = RefusesTranslation::createObject();
  odd->other = lineId;
  addTo(recId, odd);
  odd = nullptr;
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  addTo(db->getModelSpaceId(), ref);
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(eInvalidInput, ref->explodeToBlock(space, &ids));
  EXPECT_TRUE(ids.isEmpty());
  int left = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++left;
  EXPECT_EQ(1, left);
}

namespace {
// A block LINKED of two lines A and B; A's extension dictionary holds an xrecord LINKS naming B, then A.
struct LinkedBlock {
  OdDbObjectId block, a, b, dictionary;
};
LinkedBlock linkedBlock(OdDbDatabase* db) {
  LinkedBlock linked;
  linked.block = newBlock(db, u"LINKED");
  for (OdDbObjectId* id : {&linked.a, &linked.b}) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, id == &linked.a ? 0 : 1, 0));
    *id = addTo(linked.block, line);
  }
  OdDbLinePtr a = linked.a.safeOpenObject(OdDb::kForWrite);
  a->createExtensionDictionary();
  linked.dictionary = a->extensionDictionary();
  OdDbDictionaryPtr dict = linked.dictionary.safeOpenObject(OdDb::kForWrite);
  OdResBufPtr chain = OdResBuf::newRb(330), next = OdResBuf::newRb(330);
  chain->setObjectId(linked.b);
  next->setObjectId(linked.a);
  chain->setNext(next);
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  x->setFromRbChain(chain);
  dict->setAt(OdString(u"LINKS"), x);
  return linked;
}

// The ids an xrecord LINKS in the dictionary names, in order.
std::vector<OdDbObjectId> links(const OdDbObjectId& dictionary) {
  OdDbDictionaryPtr dict = dictionary.safeOpenObject();
  OdDbXrecordPtr x = dict->getAt(OdString(u"LINKS"), OdDb::kForRead);
  std::vector<OdDbObjectId> ids;
  if (x.isNull()) return ids;
  for (OdResBufPtr rb = x->rbChain(); !rb.isNull(); rb = rb->next()) ids.push_back(rb->getObjectId());
  return ids;
}

// In each of a two-cell grid's cells (pieces of A then B, as explodedGrid gives them), A's piece owns a copy
// of A's dictionary whose LINKS names what names(a, b) gives of that cell's pieces.
void expectCellCopies(const OdDbObjectIdArray& ids, const LinkedBlock& linked,
                      const std::function<std::vector<OdDbObjectId>(OdDbObjectId, OdDbObjectId)>& names) {
  ASSERT_EQ(4u, ids.size());
  for (unsigned cell = 0; cell < 2; ++cell) {
    SCOPED_TRACE(cell);
    const OdDbObjectId a = ids[2 * cell], b = ids[2 * cell + 1];
    const OdDbObjectId copy = OdDbLinePtr(a.safeOpenObject())->extensionDictionary();
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(linked.dictionary, copy);
    EXPECT_EQ(a, OdDbDictionaryPtr(copy.safeOpenObject())->ownerId());
    EXPECT_EQ(names(a, b), links(copy));
  }
}

// The objects of the drawing that are not erased.
std::size_t liveObjects(OdDbDatabase* db) {
  std::size_t n = 0;
  for (OdUInt64 h = 1; h < db->handseed().value(); ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (!id.isNull() && !id.isErased()) ++n;
  }
  return n;
}
}  // namespace

// A grid of two cells of LINKED: each cell's piece of A owns a copy of its dictionary whose xrecord names
// that cell's pieces of B and A, as a deep clone would; the block's xrecord still names the block's lines.
TEST(EntBlockReference, ExplodedIntoASpaceADictionaryCopyNamesItsCellsPieces) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const LinkedBlock linked = linkedBlock(db);
  expectCellCopies(explodedGrid(db, linked.block), linked, [](auto a, auto b) { return std::vector{b, a}; });
  EXPECT_EQ((std::vector<OdDbObjectId>{linked.b, linked.a}), links(linked.dictionary));
}

// LINKED with a turned insert of an empty block, which the xrecord names last: under the grid's scaling the
// insert explodes into nothing. The copies name no entity of the block for it, as the pieces do not.
TEST(EntBlockReference, ExplodedIntoASpaceADictionaryCopyNamesNothingForAnEntityThatMadeNoPiece) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const LinkedBlock linked = linkedBlock(db);
  OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
  nested->setBlockTableRecord(newBlock(db, u"EMPTY"));
  nested->setRotation(kPi / 6);
  const OdDbObjectId nestedId = addTo(linked.block, nested);
  nested = nullptr;
  {
    OdDbDictionaryPtr dict = linked.dictionary.safeOpenObject();
    OdDbXrecordPtr x = dict->getAt(OdString(u"LINKS"), OdDb::kForWrite);
    OdResBufPtr chain = x->rbChain();
    chain->last()->setNext(OdResBuf::newRb(330, nestedId));
    x->setFromRbChain(chain);
  }
  expectCellCopies(explodedGrid(db, linked.block, OdGeScale3d(2, 1, 1)), linked,
                   [](auto a, auto b) { return std::vector{b, a, OdDbObjectId()}; });
  EXPECT_EQ((std::vector<OdDbObjectId>{linked.b, linked.a, nestedId}), links(linked.dictionary));
}

// A grid of OUTER, which holds a turned insert of LINKED: under the grid's scaling the insert explodes
// further, and in each cell the piece of A's dictionary copy names that insert's pieces of B and A.
TEST(EntBlockReference, ExplodedIntoASpaceANestedInsertsPiecesNameEachOther) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const LinkedBlock linked = linkedBlock(db);
  const OdDbObjectId outer = newBlock(db, u"OUTER");
  OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
  nested->setBlockTableRecord(linked.block);
  nested->setRotation(kPi / 6);
  addTo(outer, nested);
  nested = nullptr;
  expectCellCopies(explodedGrid(db, outer, OdGeScale3d(2, 1, 1)), linked,
                   [](auto a, auto b) { return std::vector{b, a}; });
  EXPECT_EQ((std::vector<OdDbObjectId>{linked.b, linked.a}), links(linked.dictionary));
}

// An explode that fails, at a piece after a copied dictionary or inside a dictionary's copy, takes back
// everything it made: the drawing holds the objects it held before, and saved and read back, the same.
TEST(EntBlockReference, AFailedExplodeIntoASpaceLeavesTheDrawingAsItWas) {
  if (!RefusesTranslation::desc()) RefusesTranslation::rxInit();
  for (const bool inDictionary : {false, true}) {
    SCOPED_TRACE(inDictionary ? "refused in the dictionary's copy" : "refused by a later piece");
    OdDbDatabasePtr db = OdDbDatabase::create();
    const LinkedBlock linked = linkedBlock(db);
    OdSmartPtr<RefusesTranslation> odd = RefusesTranslation::createObject();
    odd->other = linked.a;
    if (inDictionary) {
      OdDbDictionaryPtr(linked.dictionary.safeOpenObject(OdDb::kForWrite))->setAt(OdString(u"ODD"), odd);
    } else {
      addTo(linked.block, odd);
    }
    odd = nullptr;
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(linked.block);
    addTo(db->getModelSpaceId(), ref);
    const std::size_t before = liveObjects(db);
    const std::string dxfBefore = odDbSaveDxf(db);
    {
      OdDbObjectIdArray ids;
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      EXPECT_EQ(eInvalidInput, ref->explodeToBlock(space, &ids));
      EXPECT_TRUE(ids.isEmpty());
    }
    ref = nullptr;
    EXPECT_EQ(before, liveObjects(db));
    const std::string dxf = odDbSaveDxf(db);
    OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size()), first = odDbLoadDxf(dxfBefore.data(), dxfBefore.size());
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(liveObjects(first), liveObjects(back));
  }
}

TEST(EntHatch, LoopsAreaAndTransform) {
  OdDbHatchPtr h = OdDbHatch::createObject();
  EXPECT_TRUE(h->isSolidFill());
  OdGePoint2dArray outer;
  outer.append(OdGePoint2d(0, 0));
  outer.append(OdGePoint2d(10, 0));
  outer.append(OdGePoint2d(10, 10));
  outer.append(OdGePoint2d(0, 10));
  h->appendLoop(OdDbHatch::kExternal, outer, OdGeDoubleArray());
  EdgeArray hole;
  hole.append(new OdGeLineSeg2d(OdGePoint2d(2, 2), OdGePoint2d(4, 2)));
  hole.append(new OdGeLineSeg2d(OdGePoint2d(4, 2), OdGePoint2d(4, 4)));
  hole.append(new OdGeLineSeg2d(OdGePoint2d(4, 4), OdGePoint2d(2, 4)));
  hole.append(new OdGeLineSeg2d(OdGePoint2d(2, 4), OdGePoint2d(2, 2)));
  h->appendLoop(OdDbHatch::kDefault, hole);
  EXPECT_EQ(2, h->numLoops());
  EXPECT_EQ(OdDbHatch::kExternal | OdDbHatch::kPolyline, h->loopTypeAt(0));
  double area;
  ASSERT_EQ(eOk, h->getArea(area));
  EXPECT_NEAR(96.0, area, 1e-9);
  OdInt32 type;
  EdgeArray edges;
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { h->getLoopAt(0, type, edges); }));
  EXPECT_EQ(eInvalidIndex, odErrorCode([&] { h->removeLoopAt(2); }));
  ASSERT_EQ(eOk, h->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))));
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, h->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(11, 12, 3)));
  EXPECT_NEAR(3.0, h->elevation(), 1e-12);
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { h->appendLoop(0, OdGePoint2dArray(), OdGeDoubleArray()); }));
}

// An undo and a copy give the hatch back as it was: a loop the hatch was given with a point that is no
// number (left out only when a file is read) stays, beside a sound one or alone, and the undo takes the
// change back (a loop dropped there made the copy lose it and the undo of a hatch of that loop alone fail).
TEST(EntHatch, UndoAndCopyKeepALoopWhosePointsAreNoNumbers) {
  const double nan = std::nan("");
  for (bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "the loop alone" : "beside a sound loop");
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbObjectId id;
    {
      OdDbHatchPtr h = OdDbHatch::createObject();
      h->setDatabaseDefaults(db);
      if (!alone) {
        OdGePoint2dArray sound;
        for (const OdGePoint2d& p : {OdGePoint2d(20, 0), OdGePoint2d(30, 0), OdGePoint2d(30, 10)}) sound.append(p);
        h->appendLoop(OdDbHatch::kExternal, sound, OdGeDoubleArray());
      }
      EdgeArray edges;
      edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(10, nan)));
      edges.append(new OdGeCircArc2d(OdGePoint2d(nan, 0), 5, 0, M_PI));
      h->appendLoop(OdDbHatch::kExternal, edges);
      id = OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(h);
    }
    const int loops = alone ? 1 : 2;
    // The loop of points that are no numbers, last, as it was given.
    auto expectAsGiven = [&](const OdDbHatch* h) {
      ASSERT_EQ(h->numLoops(), loops);
      OdInt32 type;
      EdgeArray edges;
      h->getLoopAt(loops - 1, type, edges);
      ASSERT_EQ(edges.size(), 2u);
      EXPECT_TRUE(std::isnan(static_cast<OdGeLineSeg2d*>(edges[0])->endPoint().y));
      EXPECT_TRUE(std::isnan(static_cast<OdGeCircArc2d*>(edges[1])->center().x));
      EXPECT_EQ(static_cast<OdGeCircArc2d*>(edges[1])->radius(), 5.0);
    };
    db->clearUndo();
    db->startUndoRecord();
    OdDbHatchPtr(id.safeOpenObject(OdDb::kForWrite))->setPatternScale(2.0);
    db->undo();
    {
      OdDbHatchPtr h = id.safeOpenObject();
      EXPECT_EQ(h->patternScale(), 1.0);
      expectAsGiven(h);
      expectAsGiven(OdDbHatch::cast(h->clone()));
    }
    OdDbIdMapping map;
    db->deepCloneObjects(OdDbObjectIdArray{id}, db->getModelSpaceId(), map);
    OdDbIdPair pair(id);
    ASSERT_TRUE(map.compute(pair));
    expectAsGiven(OdDbHatchPtr(pair.value().safeOpenObject()));
  }
}

// The lines a picture paints of a family: those crossing the box, cut to it, at whole steps from the line
// through the family's point, whatever the step; never more than asked for (then further apart).
TEST(EntHatch, PatternLinesInABoxAreCutToItAndKeepTheirPhase) {
  struct Case {
    const char* name;
    double throughX, every;
    int most;
    size_t least, lines;  // how many cross the box
    double x;             // where one of them lies
  };
  const double kFar = 1e6 + 3;
  const Case cases[] = {
      {"steps of 10, from far off", kFar, 10, 1000, 10, 10, 3},
      {"a step wider than the box, from far off", kFar, 1e4, 1000, 1, 1, 3},
      {"a step wider than the box, from inside", 37, 1e4, 1000, 1, 1, 37},
      {"a step past what adds up", 37, 1e200, 1000, 1, 1, 37},
      {"a step that is no number", 37, HUGE_VAL, 1000, 1, 1, 37},
      {"a step past what adds up, from far off", kFar, 1e200, 1000, 0, 0, 0},
      {"steps finer than the lines allowed", 37, 1e-9, 50, 25, 50, 37},
  };
  const OdGePoint2d lo(0, 0), hi(100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbHatchShownLines family;
    family.through = OdGePoint2d(c.throughX, -1e9);  // the lines run upwards
    family.direction = OdGeVector2d(0, 1);
    std::vector<std::pair<OdGePoint2d, OdGePoint2d>> lines;
    odDbHatchLinesInBox(family, lo, hi, c.every, c.most, lines);
    EXPECT_GE(lines.size(), c.least);
    EXPECT_LE(lines.size(), c.lines);
    bool at = lines.empty();
    for (const auto& [a, b] : lines) {
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(std::minmax(a.y, b.y), std::minmax(0.0, 50.0));
      EXPECT_GE(a.x, 0.0);
      EXPECT_LE(a.x, 100.0);
      at = at || std::fabs(a.x - c.x) < 1e-6;
    }
    EXPECT_TRUE(at);
  }
}

// A user-defined pattern's space is a length in the drawing: SCALE, a scaled insert and the like take it
// along with the loops, as they take a predefined pattern's scale; a mirror or a turn keeps it. A transform
// the hatch cannot follow (unequal axes, a size past the numbers) changes nothing.
TEST(EntHatch, AUserDefinedPatternSpaceFollowsTheTransform) {
  struct Case {
    const char* name;
    OdGeMatrix3d m;
    OdResult result;
    double space0;                     // before
    double space, scale, degrees, x0;  // after; x0: the loop's first corner
  };
  OdGeMatrix3d squashed;
  squashed.setToScaling(OdGeScale3d(2, 1, 1));
  const Case cases[] = {
      {"scaled by 3 about 5,5", OdGeMatrix3d::scaling(3, OdGePoint3d(5, 5, 0)), eOk, 2, 6, 1.5, 30, -10},
      {"scaled by 0.5", OdGeMatrix3d::scaling(0.5), eOk, 2, 1, 0.25, 30, 0},
      // Turned over: the hatch faces down, and in its plane the lines keep their angle.
      {"mirrored in the Y axis", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), eOk,
       2, 2, 0.5, 30, 0},
      {"turned a quarter", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis), eOk, 2, 2, 0.5, 120, 0},
      {"unequal axes", squashed, eNotApplicable, 2, 2, 0.5, 30, 0},
      {"a space past the numbers", OdGeMatrix3d::scaling(1e150), eInvalidInput, 1e200, 1e200, 0.5, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbHatchPtr h = OdDbHatch::createObject();
    OdGePoint2dArray square;
    for (const OdGePoint2d& p : {OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10), OdGePoint2d(0, 10)})
      square.append(p);
    h->appendLoop(OdDbHatch::kExternal, square, OdGeDoubleArray());
    h->setPattern(OdDbHatch::kUserDefined, OdString(u"_USER"));
    h->setPatternSpace(c.space0);
    h->setPatternScale(0.5);
    h->setPatternAngle(M_PI / 6);
    ASSERT_EQ(c.result, h->transformBy(c.m));
    EXPECT_NEAR(h->patternSpace() / c.space, 1.0, 1e-12);
    EXPECT_NEAR(h->patternScale(), c.scale, 1e-9);
    EXPECT_NEAR(h->patternAngle() * 180 / M_PI, c.degrees, 1e-9);
    // The definition line other programs draw from is as far from the next.
    double angle, baseX, baseY, offsetX, offsetY;
    OdGeDoubleArray dashes;
    h->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes);
    EXPECT_NEAR(std::hypot(offsetX, offsetY) / c.space, 1.0, 1e-12);
    OdInt32 type;
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    h->getLoopAt(0, type, vertices, bulges);
    EXPECT_NEAR(vertices[0].x, c.x0, 1e-9);
  }
}

TEST(EntVertexPolylines, VerticesOwnedInTheDatabaseAndConverted) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
  const OdGePoint2d pts[] = {{0, 0}, {10, 0}, {10, 10}};
  for (int i = 0; i < 3; ++i) {
    OdDb2dVertexPtr v = OdDb2dVertex::createObject();
    v->setPosition(OdGePoint3d(pts[i].x, pts[i].y, 0));
    v->setBulge(i == 1 ? 1.0 : 0.0);
    p->appendVertex(v);
  }
  OdDbObjectId id = addTo(db->getModelSpaceId(), p);
  p = nullptr;
  {
    OdDb2dPolylinePtr r = id.safeOpenObject();
    int n = 0;
    for (OdDbObjectIteratorPtr it = r->vertexIterator(); !it->done(); it->step(), ++n) {
      EXPECT_FALSE(it->objectId().isNull());
      OdDb2dVertexPtr v = it->entity();
      EXPECT_EQ(id, v->ownerId());
    }
    EXPECT_EQ(3, n);
    OdGePoint3d mid;
    ASSERT_EQ(eOk, r->getPointAtParam(1.5, mid));
    EXPECT_TRUE(near3(mid, OdGePoint3d(15, 5, 0)));
  }
  // A vertex changed through its own id changes the polyline.
  {
    OdDb2dPolylinePtr r = id.safeOpenObject();
    OdDbObjectIteratorPtr it = r->vertexIterator();
    it->step();
    OdDbObjectId vid = it->objectId();
    r = nullptr;
    OdDb2dVertexPtr v = vid.safeOpenObject(OdDb::kForWrite);
    v->setBulge(0.0);
  }
  OdDb2dPolylinePtr r = id.safeOpenObject(OdDb::kForWrite);
  OdDbPolylinePtr light = OdDbPolyline::createObject();
  ASSERT_EQ(eOk, light->convertFrom(r.get(), false));
  ASSERT_EQ(3u, light->numVerts());
  EXPECT_EQ(0.0, light->getBulgeAt(1));
  ASSERT_EQ(eOk, r->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0))));
  OdGePoint3d s;
  r->getStartPoint(s);
  EXPECT_TRUE(near3(s, OdGePoint3d(1, 1, 0)));
  r->setPolyType(OdDb::k2dCubicSplinePoly);
  EXPECT_EQ(eNotApplicable, light->convertFrom(r.get(), false));
  EXPECT_EQ(eNotThatKindOfClass, light->convertFrom(light.get(), false));

  OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
  const OdGePoint3d q[] = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  for (const OdGePoint3d& x : q) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    v->setPosition(x);
    p3->appendVertex(v);
  }
  double len;
  OdDbCurve* curve = p3.get();
  double e;
  ASSERT_EQ(eOk, curve->getEndParam(e));
  EXPECT_EQ(2.0, e);
  ASSERT_EQ(eOk, curve->getDistAtParam(2.0, len));
  EXPECT_NEAR(17.0, len, 1e-9);
  OdGePoint3d at;
  ASSERT_EQ(eOk, curve->getPointAtParam(1.5, at));
  EXPECT_TRUE(near3(at, OdGePoint3d(3, 4, 6)));
  OdRxObjectPtrArray lines;
  ASSERT_EQ(eOk, p3->explode(lines));
  EXPECT_EQ(2u, lines.size());
  OdGePoint3dArray grips;
  p3->getGripPoints(grips);
  EXPECT_EQ(3u, grips.size());
}

TEST(EntDraw, WhatEntitiesDraw) {
  OdGiRecorder rec;
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(5, 0));
  p->addVertexAt(2, OdGePoint2d(10, 0), 1.0);
  p->addVertexAt(3, OdGePoint2d(10, 10));
  p->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(2u, rec.records().size());
  EXPECT_EQ(OdGiRecord::kPolyline, rec.records()[0].kind);
  EXPECT_EQ(3u, rec.records()[0].points.size());
  EXPECT_EQ(OdGiRecord::kCircularArc, rec.records()[1].kind);
  EXPECT_NEAR(5.0, rec.records()[1].radius, 1e-12);
  EXPECT_NEAR(kPi, rec.records()[1].sweepAngle, 1e-12);

  rec.clear();
  OdDbArcPtr a = OdDbArc::createObject();
  a->setRadius(2);
  a->setStartAngle(kPi / 2);
  a->setEndAngle(kPi);
  a->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(1u, rec.records().size());
  EXPECT_TRUE(near3(rec.records()[0].startVector, OdGeVector3d(0, 2, 0)));
  EXPECT_NEAR(kPi / 2, rec.records()[0].sweepAngle, 1e-12);

  rec.clear();
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(OdString(u"R12"));
  t->setHeight(3);
  t->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(1u, rec.records().size());
  EXPECT_EQ(OdGiRecord::kText, rec.records()[0].kind);
  EXPECT_EQ(OdString(u"R12"), rec.records()[0].text);
  EXPECT_EQ(3.0, rec.records()[0].height);

  rec.clear();
  OdDbSolidPtr s(new OdDbSolid(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0)),
                 kOdRxObjAttach);
  s->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(1u, rec.records().size());
  EXPECT_EQ(OdGiRecord::kPolygon, rec.records()[0].kind);
  EXPECT_TRUE(near3(rec.records()[0].points[2], OdGePoint3d(1, 1, 0)));
}

TEST(EntVertexPolylines, CopiesOwnTheirVerticesAndErasingTakesThemAlong) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
  for (int i = 0; i < 2; ++i) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    v->setPosition(OdGePoint3d(i, 0, 0));
    p->appendVertex(v);
  }
  OdDbObjectId id = addTo(db->getModelSpaceId(), p);
  p = nullptr;
  OdDbObjectIdArray vertexIds;
  {
    OdDb3dPolylinePtr r = id.safeOpenObject();
    OdDbEntityPtr moved;
    ASSERT_EQ(eOk, r->getTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0)), moved));
    OdGePoint3d s;
    OdDbCurvePtr(moved)->getStartPoint(s);
    EXPECT_TRUE(near3(s, OdGePoint3d(0, 5, 0)));
    r->getStartPoint(s);
    EXPECT_TRUE(near3(s, OdGePoint3d(0, 0, 0)));
    for (OdDbObjectIteratorPtr it = r->vertexIterator(); !it->done(); it->step()) vertexIds.append(it->objectId());
  }
  ASSERT_EQ(2u, vertexIds.size());
  {
    OdDb3dPolylinePtr w = id.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(eOk, w->erase());
  }
  for (const OdDbObjectId& v : vertexIds) EXPECT_TRUE(v.isErased());
}

// Without a display the kit keeps, per entity of a database, which sub-entities are highlighted and
// whether its graphics wait for the next flush; a flush drops the marks of its own database only.
TEST(EntDisplayState, SubentityHighlightAndGraphicsFlush) {
  OdDbDatabasePtr db = OdDbDatabase::create(), other = OdDbDatabase::create();
  const OdDbObjectId id = addTo(db->getModelSpaceId(), OdDbLine::createObject().get());
  const OdDbObjectId elsewhere = addTo(other->getModelSpaceId(), OdDbLine::createObject().get());
  OdDbEntityPtr line = id.safeOpenObject(OdDb::kForWrite), far = elsewhere.safeOpenObject(OdDb::kForWrite);
  const OdDbFullSubentPath edge(id, OdDb::kEdgeSubentType, 3), vertex(id, OdDb::kVertexSubentType, 3);
  line->highlight(edge);
  EXPECT_TRUE(line->isHighlighted(edge));
  EXPECT_FALSE(line->isHighlighted(vertex));
  EXPECT_FALSE(line->isHighlighted());  // the whole entity is not
  line->unhighlight(edge);
  EXPECT_FALSE(line->isHighlighted(edge));
  OdDbLinePtr loose = OdDbLine::createObject();
  loose->highlight(edge);
  EXPECT_FALSE(loose->isHighlighted(edge));  // outside a database nothing is shown

  line->recordGraphicsModified();
  far->recordGraphicsModified();
  EXPECT_TRUE(line->isGraphicsModified());
  const int32_t flushes = OdDbGraphicsFlushes();
  OdDbFlushGraphics(db.get());
  EXPECT_EQ(OdDbGraphicsFlushes(), flushes + 1);
  EXPECT_FALSE(line->isGraphicsModified());
  EXPECT_TRUE(far->isGraphicsModified());
  far->recordGraphicsModified(false);
  EXPECT_FALSE(far->isGraphicsModified());
}

namespace {
// Draws nothing in the world draw (answers false) and a circle in the viewport draw, as a rebar entity does.
class ViewportOnlyEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(ViewportOnlyEntity);

public:
  bool subWorldDraw(OdGiWorldDraw*) const override { return false; }
  void subViewportDraw(OdGiViewportDraw* vd) const override {
    vd->geometry().circle(OdGePoint3d(5, 0, 0), 1.0, OdGeVector3d::kZAxis);
  }
};
ODRX_DXF_DEFINE_MEMBERS(ViewportOnlyEntity, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 0,
                        u"ORVA_VIEWPORT_ONLY", u"OrvaEntTests")
}  // namespace

TEST(EntBlockReference, EntitiesOfTheBlockDrawAsInModelSpace) {
  if (!ViewportOnlyEntity::desc()) ViewportOnlyEntity::rxInit();
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId recId = newBlock(db, u"MIXED");
  OdDbLinePtr red = OdDbLine::createObject();
  red->setEndPoint(OdGePoint3d(1, 0, 0));
  red->setColorIndex(1);
  addTo(recId, red);
  addTo(recId, ViewportOnlyEntity::createObject());
  // Away from the origin, in a front view's plane.
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(recId);
  ref->setNormal(OdGeVector3d(0, -1, 0));
  ref->setPosition(OdGePoint3d(1e5, 0, 2e4));
  ref->setColorIndex(3);
  addTo(db->getModelSpaceId(), ref);
  OdGiRecorder rec;
  rec.draw(ref);
  const auto& r = rec.records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, OdGiRecord::kPolyline);
  EXPECT_EQ(r[0].traits.color, 1);  // the line's own colour, not the reference's
  EXPECT_EQ(r[1].kind, OdGiRecord::kCircle);
  EXPECT_TRUE(r[1].viewportGeometry);
  EXPECT_TRUE(near3(r[1].modelTransform * r[1].center, ref->blockTransform() * OdGePoint3d(5, 0, 0)));
  ref = nullptr;
  red = nullptr;
  db = nullptr;
  ViewportOnlyEntity::rxUninit();
}

TEST(EntClasses, DwgNamesOfTheKitsClassesAndBack) {
  struct Case {
    const char16_t* dwgName;
    OdRxClass* rxClass;
  } cases[] = {
      {u"AcDbLine", OdDbLine::desc()},      {u"AcDbWipeout", OdDbWipeout::desc()},
      {u"OdDbLine", OdDbLine::desc()},      {u"AcDbNoSuchThing", nullptr},
      {u"AcDb", nullptr},                   {u"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(odrxClassByDwgName(c.dwgName), c.rxClass) << OdAnsiString(OdString(c.dwgName)).c_str();
  EXPECT_EQ(odrxDwgClassName(OdDbWipeout::desc()), u"AcDbWipeout");
  EXPECT_EQ(odrxClassByDwgName(odrxDwgClassName(OdDbCircle::desc())), OdDbCircle::desc());
}

// Other programs' paragraph texts carry inline codes: their lines show the text alone.
TEST(EntText, MTextLinesShowTheTextWithoutItsInlineCodes) {
  const struct {
    const char16_t* contents;
    std::vector<const char16_t*> lines;
  } cases[] = {
      {u"{\\fArial|b1|i0|c0|p34;Bold} \\C1;red", {u"Bold red"}},
      {u"\\A1;\\H2.5x;\\W0.8;\\Q15;\\T1.1;high", {u"high"}},
      {u"\\pxi-3,l3,t3;\\LUnder\\l \\Oover\\o \\Kgone\\k", {u"Under over gone"}},
      {u"one\\Ptwo\\Xbelow", {u"one", u"two", u"below"}},
      {u"\\S1/2; \\S3^4; \\S5#6;", {u"1/2 3/4 5/6"}},
      {u"a\\~b \\\\ \\{c\\}", {u"a b \\ {c}"}},
      {u"\\fArial", {u""}},  // a code cut off at the end
  };
  for (const auto& c : cases) {
    OdDbMTextPtr m = OdDbMText::createObject();
    m->setContents(OdString(c.contents));
    const OdArray<OdString> lines = m->lines();
    ASSERT_EQ(lines.size(), c.lines.size()) << narrow(OdString(c.contents));
    for (unsigned i = 0; i < lines.size(); ++i) EXPECT_EQ(narrow(lines[i]), narrow(OdString(c.lines[i])));
  }
}
