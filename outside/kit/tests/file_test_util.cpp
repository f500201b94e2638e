/*
 * Builds drawing databases with known contents for file round-trip tests and turns them into text
 * that can be compared. The database builder registers the custom test class first, then creates
 * tables, entities and dictionary data in dependency order, because later objects need the ids of
 * earlier ones. Each stored object can be dumped as its handle, class name and the hex of its DWG
 * fields, so a lost or altered field shows as a differing line. The static switches on the custom
 * class are shared by the whole process and change what is written or read. A separate path writes
 * DXF to a temporary folder and has ezdxf audit it.
 */
#include "file_test_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <set>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbMInsertBlock.h"
#include "DbRasterVariables.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbVertex.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbFcf.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbShape.h"
#include "DbTrace.h"
#include "DbLeader.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbProxy.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "RxDictionary.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"

// Three similar strings are in play: the DXF name and application name here, and the subclass
// marker "OrvaFileTest" without the final s, which the two DXF methods must spell identically.
ODRX_DXF_DEFINE_MEMBERS(FileTestObject, OdDbObject, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_FILE_TEST", u"OrvaFileTests")

OdInt16 FileTestObject::s_writeVersion = 2;
// Static, so it affects every instance and stays set until a test puts it back.
bool FileTestObject::s_readWrongType = false;

// Reads in exactly the order dwgOutFields writes, since DWG data carries no tags to resynchronise
// on. The version comes first because it decides whether a count follows.
OdResult FileTestObject::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  OdInt16 version = filer->rdInt16();
  if (version < 1) return eDwgObjectImproperlyRead;  // no writer wrote it: damage
  // A version from the future, such as 3, is not damage: this code asks for the object to be kept
  // as a proxy instead of guessing at its layout.
  if (version > 2) return eMakeMeProxy;
  name = filer->rdString();
  // With the switch on, a 32-bit integer is requested where a double was written, so this read and
  // those after it no longer match the writer's sequence.
  value = s_readWrongType ? filer->rdInt32() : filer->rdDouble();
  point = filer->rdPoint3d();
  link = filer->rdSoftPointerId();
  // Version 1 data ends after the link, so count is set to 0 rather than read past the object's
  // own fields.
  count = version >= 2 ? filer->rdInt32() : 0;
  return count < 0 ? eInvalidInput : eOk;  // a count no writer wrote
}

// Any new field has to go at the end under a higher version, with the matching read added in
// dwgInFields. Setting s_writeVersion to 3 writes the same fields as 2, but the reader then
// answers eMakeMeProxy.
void FileTestObject::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrInt16(s_writeVersion);
  filer->wrString(name);
  filer->wrDouble(value);
  filer->wrPoint3d(point);
  filer->wrSoftPointerId(link);
  if (s_writeVersion >= 2) filer->wrInt32(count);
}

// Values are matched by group code, so their order is free, and a group that is absent leaves its
// field as it was.
OdResult FileTestObject::dxfInFields(OdDbDxfFiler* filer) {
  OdResult res = OdDbObject::dxfInFields(filer);
  if (res != eOk) return res;
  if (!filer->atSubclassData(OdString(u"OrvaFileTest"))) return eBadDxfSequence;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: name = filer->rdString(); break;
      case 40: value = filer->rdDouble(); break;
      case 10: filer->rdPoint3d(point); break;
      case 330: link = filer->rdObjectId(); break;
      case 90: count = filer->rdInt32(); break;
      // The unknown group has already been consumed by nextItem, so it is pushed back for whoever
      // reads next.
      default: filer->pushBackItem(); return eOk;
    }
  }
  return eOk;
}

// Takes no notice of s_writeVersion: no version group is written and count is always included. The
// group codes must stay in step with the switch in dxfInFields.
void FileTestObject::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"OrvaFileTest"));
  filer->wrString(1, name);
  filer->wrDouble(40, value);
  filer->wrPoint3d(10, point);
  filer->wrObjectId(330, link);
  filer->wrInt32(90, count);
}

void registerFileTestClasses() {
  registerDbTestClasses();
  // A null desc() means the class is not registered, so repeated calls do not run rxInit twice.
  if (!FileTestObject::desc()) FileTestObject::rxInit();
}

// While this guard lives, FileTestObject is unknown to the class registry, as in a program that
// lacks the class.
FileTestClassUnloaded::FileTestClassUnloaded() {
  if (FileTestObject::desc()) FileTestObject::rxUninit();
}
// Leaves the class registered at scope exit, even if it was not registered when the guard was
// built.
FileTestClassUnloaded::~FileTestClassUnloaded() { registerFileTestClasses(); }

// Gathers the entities in a list first and appends them to model space in one pass at the end, so
// the returned class names follow the append order. It also adds a block and raster data to the
// database, and looks up the "Standard" dimension style.
std::vector<std::string> addEntityKinds(OdDbDatabase* db, bool everyClass) {
  std::vector<OdDbEntityPtr> list;
  {
    OdDbLinePtr e = OdDbLine::createObject();
    e->setStartPoint(OdGePoint3d(0, 0, 0));
    e->setEndPoint(OdGePoint3d(100, 50.5, 0));
    list.push_back(e);
  }
  {
    OdDbCirclePtr e = OdDbCircle::createObject();
    e->setCenter(OdGePoint3d(10, 10, 0));
    e->setRadius(2.5);
    list.push_back(e);
  }
  {
    OdDbArcPtr e = OdDbArc::createObject();
    e->setCenter(OdGePoint3d(-5, 3, 0));
    e->setRadius(4);
    e->setStartAngle(0.25);
    e->setEndAngle(2.0);
    list.push_back(e);
  }
  {
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    // A major axis of length 6 with ratio 0.5 gives a minor radius of 3.
    e->set(OdGePoint3d(1, 2, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(6, 0, 0), 0.5);
    list.push_back(e);
  }
  {
    OdDbPolylinePtr e = OdDbPolyline::createObject();
    e->addVertexAt(0, OdGePoint2d(0, 0));
    // A bulge is the tangent of a quarter of the arc angle, so 0.5 makes the segment leaving this
    // vertex an arc of about 106 degrees.
    e->addVertexAt(1, OdGePoint2d(10, 0), 0.5);
    e->addVertexAt(2, OdGePoint2d(10, 10), 0.0, 0.2, 0.4);
    e->setClosed(true);
    list.push_back(e);
  }
  {
    OdDbSplinePtr e = OdDbSpline::createObject();
    OdGePoint3dArray fit;
    fit.push_back(OdGePoint3d(0, 0, 0));
    fit.push_back(OdGePoint3d(5, 3, 0));
    fit.push_back(OdGePoint3d(9, -1, 0));
    fit.push_back(OdGePoint3d(14, 2, 0));
    e->setFitData(fit, 3, 0.0, OdGeVector3d(), OdGeVector3d());
    list.push_back(e);
  }
  {
    OdDbRayPtr e = OdDbRay::createObject();
    e->setBasePoint(OdGePoint3d(1, 1, 0));
    e->setUnitDir(OdGeVector3d(0, 1, 0));
    list.push_back(e);
  }
  {
    OdDbXlinePtr e = OdDbXline::createObject();
    e->setBasePoint(OdGePoint3d(2, 2, 0));
    e->setUnitDir(OdGeVector3d(1, 0, 0));
    list.push_back(e);
  }
  {
    OdDbPointPtr e = OdDbPoint::createObject();
    e->setPosition(OdGePoint3d(7, 8, 9));
    list.push_back(e);
  }
  {
    OdDbSolidPtr e = OdDbSolid::createObject();
    e->setPointAt(0, OdGePoint3d(0, 0, 0));
    e->setPointAt(1, OdGePoint3d(1, 0, 0));
    // Points 2 and 3 run in the same direction as 0 and 1. Listing the corners around the outline
    // instead would draw a bow tie.
    e->setPointAt(2, OdGePoint3d(0, 1, 0));
    e->setPointAt(3, OdGePoint3d(1, 1, 0));
    list.push_back(e);
  }
  {
    OdDb2dPolylinePtr e = OdDb2dPolyline::createObject();
    const double bulges[] = {0.0, 0.4, 0.0};
    for (int i = 0; i < 3; ++i) {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      // Gives (0,0), (3,1), (6,0), with the bulge on the middle vertex curving the second segment.
      v->setPosition(OdGePoint3d(i * 3.0, i % 2, 0));
      v->setBulge(bulges[i]);
      e->appendVertex(v);
    }
    list.push_back(e);
  }
  {
    OdDb3dPolylinePtr e = OdDb3dPolyline::createObject();
    for (int i = 0; i < 3; ++i) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(OdGePoint3d(i, i * 2.0, i * 0.5));
      e->appendVertex(v);
    }
    list.push_back(e);
  }
  {
    OdDbTextPtr e = OdDbText::createObject();
    e->setPosition(OdGePoint3d(1, 1, 0));
    e->setHeight(2.5);
    e->setTextString(OdString(u"Ø12 á 150"));
    list.push_back(e);
  }
  {
    OdDbMTextPtr e = OdDbMText::createObject();
    e->setLocation(OdGePoint3d(5, 5, 0));
    e->setTextHeight(3.5);
    e->setWidth(40);
    // \P is the MText paragraph break, so this is two lines: "Stirrups" and "bent bars".
    e->setContents(OdString(u"Stirrups\\Pbent bars"));
    list.push_back(e);
  }
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"KITFILE_BLOCK"));
    // The block joins the table before it is filled, so it already belongs to the database when
    // entities are appended, and its id is ready for the references below.
    OdDbObjectId blockId = OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbLinePtr inner = OdDbLine::createObject();
    inner->setDatabaseDefaults(db);
    inner->setEndPoint(OdGePoint3d(1, 1, 0));
    block->appendOdDbEntity(inner);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setDatabaseDefaults(db);
    def->setPosition(OdGePoint3d(0.5, -1, 0));
    def->setHeight(0.5);
    def->setTag(OdString(u"MARK"));
    def->setPrompt(OdString(u"Mark"));
    def->setTextString(OdString(u"A1"));
    def->setFieldLength(12);
    def->setPreset(true);
    block->appendOdDbEntity(def);
    // Closes the block, which is still open for writing, before references to it are set up.
    block.release();
    OdDbBlockReferencePtr e = OdDbBlockReference::createObject();
    e->setBlockTableRecord(blockId);
    e->setPosition(OdGePoint3d(20, 20, 0));
    e->setScaleFactors(OdGeScale3d(2, 2, 1));
    e->setRotation(0.5);
    OdDbAttributePtr value = OdDbAttribute::createObject();
    // Needs the position, scale and rotation set above, because the attribute is placed through
    // the block transform. It also brings over the definition's text "A1", so "B7" has to be set
    // afterwards.
    value->setAttributeFromBlock(def, e->blockTransform());
    value->setTextString(OdString(u"B7"));
    e->appendAttribute(value);
    list.push_back(e);
    OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
    grid->setBlockTableRecord(blockId);
    grid->setPosition(OdGePoint3d(-20, 20, 0));
    // 3 columns by 2 rows show the block six times, with the farthest copy offset by 8 in x and 5
    // in y before any rotation.
    grid->setColumns(3);
    grid->setRows(2);
    grid->setColumnSpacing(4);
    grid->setRowSpacing(5);
    list.push_back(grid);
  }
  {
    OdDbFacePtr e = OdDbFace::createObject();
    // Yields (0,0,0), (1,0,0.5), (2,1,1) and (0,1,1.5), which do not lie in one plane.
    for (OdUInt16 i = 0; i < 4; ++i) e->setVertexAt(i, OdGePoint3d(i % 3, i / 2, i * 0.5));
    e->makeEdgeInvisibleAt(2);
    list.push_back(e);
  }
  {
    OdDbLeaderPtr e = OdDbLeader::createObject();
    e->appendVertex(OdGePoint3d(0, 0, 0));
    e->appendVertex(OdGePoint3d(4, 3, 0));
    e->appendVertex(OdGePoint3d(9, 3, 0));
    e->setToSplineLeader();
    e->setDimensionStyle(OdDbSymbolTablePtr(db->getDimStyleTableId().safeOpenObject())->getAt(OdString(u"Standard")));
    list.push_back(e);
  }
  {
    OdDbDictionaryPtr images = OdDbRasterImageDef::createImageDictionary(db).safeOpenObject(OdDb::kForWrite);
    OdDbRasterVariablesPtr vars = OdDbRasterVariables::openRasterVariables(db, OdDb::kForWrite);
    vars->setUserScale(2);
    vars->setImageFrame(OdDbRasterVariables::kImageFrameBelow);
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(OdString(u"plan.png"));
    def->setSize(OdGeVector2d(640, 480));
    // Storing the definition in the dictionary is what gives it an id, and the image can refer to
    // it only through that id.
    OdDbObjectId defId = images->setAt(OdString(u"plan"), def);
    OdDbRasterImagePtr e = OdDbRasterImage::createObject();
    e->setImageDefId(defId);
    // The full edges are 64 by 48 units for 640 by 480 pixels, so a pixel is 0.1 units both ways.
    e->setOrientation(OdGePoint3d(30, 0, 0), OdGeVector3d(64, 0, 0), OdGeVector3d(0, 48, 0));
    list.push_back(e);
  }
  {
    OdDbTracePtr e = OdDbTrace::createObject();
    for (int i = 0; i < 4; ++i) e->setPointAt(i, OdGePoint3d(40 + (i % 2) * 8, i / 2, 0));
    e->setThickness(0.5);
    list.push_back(e);
  }
  {
    OdDbShapePtr e = OdDbShape::createObject();
    e->setPosition(OdGePoint3d(50, 5, 0));
    e->setName(OdString(u"BOX"));
    e->setSize(2.0);
    e->setRotation(0.25);
    e->setWidthFactor(1.5);
    list.push_back(e);
  }
  {
    OdDbFcfPtr e = OdDbFcf::createObject();
    e->setLocation(OdGePoint3d(60, 10, 0));
    // \Fgdt; switches to the font whose letters draw tolerance symbols, %%v separates cells and ^J
    // starts the second row.
    e->setText(OdString(u"{\\Fgdt;j}%%v0.1%%vA^J{\\Fgdt;r}%%v0.05"));
    e->setDimtxt(0.35);
    e->setDimensionStyle(OdDbSymbolTablePtr(db->getDimStyleTableId().safeOpenObject())->getAt(OdString(u"Standard")));
    list.push_back(e);
  }
  {
    OdDbPolyFaceMeshPtr e = OdDbPolyFaceMesh::createObject();
    for (int i = 0; i < 4; ++i) {
      OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
      v->setPosition(OdGePoint3d(70 + (i % 2) * 5, (i / 2) * 5, i * 0.5));
      e->appendVertex(v);
    }
    for (OdInt16 f = 0; f < 2; ++f) {
      OdDbFaceRecordPtr r = OdDbFaceRecord::createObject();
      // Face records number vertices from 1. The two faces are 1-2-4 and 1-3-4, triangles sharing
      // the diagonal 1-4, and the second one hides that edge (index 2, from vertex 4 back to 1).
      r->setVertexAt(0, 1);
      r->setVertexAt(1, static_cast<OdInt16>(2 + f));
      r->setVertexAt(2, 4);
      if (f == 1) r->makeEdgeInvisibleAt(2);
      e->appendFaceRecord(r);
    }
    list.push_back(e);
  }
  {
    OdDbPolygonMeshPtr e = OdDbPolygonMesh::createObject();
    e->setMSize(3);
    e->setNSize(2);
    e->setMSurfaceDensity(6);
    e->setNSurfaceDensity(7);
    e->makeNClosed();
    // The count must equal M times N, here 3 x 2 = 6. N runs fastest: i = 0 and 1 share x = 80, i
    // = 2 and 3 share x = 81.
    for (int i = 0; i < 6; ++i) {
      OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
      v->setPosition(OdGePoint3d(80 + i / 2, (i % 2) * 3, i));
      e->appendVertex(v);
    }
    list.push_back(e);
  }
  // Classes built by hand above are noted so the registry sweep does not add a bare second
  // instance of them.
  std::set<const OdRxClass*> done;
  for (auto& e : list) done.insert(e->isA());
  if (everyClass) {
    for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
      OdRxClass* c = OdRxClass::cast(it->object().get()).get();
      // Skips what cannot stand alone in model space: classes without a DXF name or constructor,
      // non-entities, proxies, and the vertices and attributes that belong to a parent entity.
      if (!c || done.count(c) || c->dxfName().isEmpty() || !c->constructor() ||
          !c->isDerivedFrom(OdDbEntity::desc()) || c->isDerivedFrom(OdDbProxyEntity::desc()) ||
          c->isDerivedFrom(OdDbVertex::desc()) || c->isDerivedFrom(OdDbAttribute::desc()))
        continue;
      // These entities keep the state their constructor gives them; no geometry is set.
      OdDbEntityPtr e = OdDbEntity::cast(c->create().get());
      if (!e.isNull()) list.push_back(e);
    }
  }
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  std::vector<std::string> names;
  for (auto& e : list) {
    // Must precede the colour, since the database defaults would overwrite it.
    e->setDatabaseDefaults(db);
    // Cycles through colours 1 to 7: the first entity gets 1, the seventh 7, the eighth 1 again.
    e->setColorIndex(static_cast<OdUInt16>(names.size() % 7 + 1));
    ms->appendOdDbEntity(e);
    names.push_back(narrow(e->isA()->name()));
  }
  return names;
}

OdDbObjectId namedEntry(OdDbDatabase* db, const char* name) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  return nod->getAt(OdString(name));
}

// Linetype, layer, entities and dictionary objects are made in that order because each step uses
// ids from the ones before.
OdDbDatabasePtr makeFileTestDatabase() {
  registerFileTestClasses();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId dashed;
  {
    OdDbLinetypeTablePtr lt = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr r = OdDbLinetypeTableRecord::createObject();
    r->setName(OdString(u"Dashed"));
    r->setComments(OdString(u"__ __ __"));
    dashed = lt->add(r);
  }
  OdDbObjectId rebar;
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr l = OdDbLayerTableRecord::createObject();
    l->setName(OdString(u"Výztuž"));  // non-ASCII on purpose
    l->setColorIndex(1);
    l->setLinetypeObjectId(dashed);
    rebar = layers->add(l);
  }
  OdDbObjectId first = addTestEntity(db, OdGePoint3d(1, 2, 3));
  OdDbObjectId second = addTestEntity(db, OdGePoint3d(-4.5, 0.25, 1e-9));
  OdDbObjectId gone = addTestEntity(db, OdGePoint3d(9, 9, 9));
  {
    DbTestEntityPtr e = second.safeOpenObject(OdDb::kForWrite);
    e->setLayer(rebar);
    e->setColorIndex(3);
    e->setLink(first);
    e->addPersistentReactor(first);
    e->createExtensionDictionary();
  }
  // Erased rather than left out, so the database also holds an id whose object is gone;
  // describeObjects marks such ids.
  gone.safeOpenObject(OdDb::kForWrite)->erase();

  FileTestObjectPtr custom = FileTestObject::createObject();
  custom->name = OdString(u"stirrup Ø12");
  // In doubles the sum is 0.30000000000000004, not 0.3, so text output needs 17 significant digits
  // to bring it back exactly.
  custom->value = 0.1 + 0.2;
  // Negative zero equals zero in a comparison, but its sign bit shows in the hex that
  // describeObject produces.
  custom->point = OdGePoint3d(1e300, -0.0, 3.5);
  custom->link = second;
  custom->count = 42;
  OdDbObjectId customId;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr mine = OdDbDictionary::createObject();
    OdDbObjectId mineId = nod->setAt(OdString(u"ORVA_DATA"), mine);
    // The object gets its id here; the extension dictionary entry below links to it.
    customId = mine->setAt(OdString(u"CUSTOM"), custom);
    OdDbXrecordPtr x = OdDbXrecord::createObject();
    OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"text"));
    chain->setNext(OdResBuf::newRb(40, 2.5));
    x->setFromRbChain(chain);
    mine->setAt(OdString(u"XREC"), x);
    (void)mineId;
  }
  // Ends the write access held since creation, so the object can be opened by id again.
  custom.release();
  {
    // Reading is enough, because the extension dictionary already exists and is opened for writing
    // by itself.
    DbTestEntityPtr e = second.safeOpenObject();
    OdDbDictionaryPtr xd = e->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    FileTestObjectPtr inner = FileTestObject::createObject();
    inner->name = OdString(u"in the extension dictionary");
    inner->link = customId;
    xd->setAt(OdString(u"INNER"), inner);
  }
  // These values differ from the usual defaults (1, 1, layer 0, origin), so a header variable that
  // gets lost on the way is noticeable.
  db->setLTSCALE(2.5);
  db->setDIMLFAC(0.5);
  db->setCLAYER(rebar);
  db->setINSBASE(OdGePoint3d(10, 20, 30));
  return db;
}

// The result is the class name, a space, and two hex digits for each byte the object writes; byte
// 10 becomes "0a".
std::string describeObject(const OdDbObject* o) {
  std::string line = narrow(o->isA()->name());
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  // Handles, unlike in-memory ids, can be compared between two databases, such as one before
  // saving and one after loading.
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  o->dwgOutFields(f);
  char hex[3];
  line += " ";
  for (OdUInt8 b : f->data()) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    line += hex;
  }
  return line;
}

std::vector<std::string> describeObjects(OdDbDatabase* db) {
  std::vector<std::string> lines;
  for (const OdDbObjectId& id : db->allObjectIds()) {
    // The true argument opens erased objects too, so their contents are described as well.
    OdDbObjectPtr o = id.openObject(OdDb::kForRead, true);
    std::string line = narrow(id.getHandle().ascii()) + (id.isErased() ? " erased " : " ");
    // An id without an object still yields a line, which keeps one line per id.
    if (o.isNull()) {
      lines.push_back(line + "(no object)");
      continue;
    }
    line += describeObject(o);
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path fileTestFolder(const std::string& name) {
  // The process id keeps test programs running at the same time apart. Within one process, a
  // second call with the same name deletes what the first one left there.
  std::filesystem::path p = std::filesystem::temp_directory_path() / ("orva_kitfile_" + name + "_" +
                                                                       std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

void expectEzdxfAuditClean(OdDbDatabase* db, const std::string& folder, const std::string& file) {
  const std::filesystem::path path = fileTestFolder(folder) / file;
  odDbWriteFile(db, OdString(path.string().c_str()), OdDb::kDxf);
  int rc = 0;
  std::string out;
  // When ezdxf is unavailable the function returns false and no expectation is evaluated.
  if (ezdxfAudit(path, rc, out)) {
    EXPECT_EQ(rc, 0) << out;
  }
  // Removes the whole folder, including the audit log. EXPECT_EQ does not leave the function on
  // failure, so this line is still reached.
  std::filesystem::remove_all(path.parent_path());
}

bool ezdxfAudit(const std::filesystem::path& file, int& rc, std::string& output) {
  // Probes for the module first; on false, rc and output are left untouched.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return false;
  std::filesystem::path log = file.string() + ".audit";
  std::string cmd = "/usr/bin/python3 -m ezdxf audit '" + file.string() + "' > '" + log.string() + "' 2>&1";
  // This is the status from std::system, not the plain exit code: on Linux an exit code of 1
  // arrives as 256. Zero means success either way.
  rc = std::system(cmd.c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
