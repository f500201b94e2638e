// The references storage over drawings with external drawings, images and underlays: kinds and their
// containers (absent ones, one learnt later), names, counts of live references, detaching, loading and
// unloading, paths, renaming, purging and pasting between drawings.
#include "BlockTableStorage.h"
#include "DbDictionary.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "XRefRecordsStorage.h"
#include "storage_fixture.h"

namespace {

// Builds each kind of external record in a drawing the way it is linked there: a definition in its
// container, and where a test needs it, a placed entity in model space that the definition knows
// through its persistent reactors.
class References : public StorageTest {
protected:
  OdDbObjectId xref(OdDbDatabase* db, const char16_t* name) {
    return OdDbXRefManExt::addNewXRefDefBlock(db, OdString(u"plans/") + name + u".dwg", name, false)->objectId();
  }
  OdDbObjectId imageDef(OdDbDatabase* db, const char16_t* name) {
    OdDbDictionaryPtr dict = OdDbRasterImageDef::createImageDictionary(db).safeOpenObject(OdDb::kForWrite);
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(OdString(name) + u".png");
    return dict->setAt(name, def);
  }
  OdDbObjectId image(OdDbDatabase* db, const OdDbObjectId& def) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbRasterImagePtr picture = OdDbRasterImage::createObject();
    picture->setImageDefId(def);
    // The picture must be in the database before its reactor is made, because the reactor is added
    // with the picture's id as its owner.
    const OdDbObjectId id = ms->appendOdDbEntity(picture);
    OdDbRasterImageDefReactorPtr reactor = OdDbRasterImageDefReactor::createObject();
    const OdDbObjectId reactorId = db->addOdDbObject(reactor, id);
    picture->setReactorId(reactorId);
    // An image definition reaches its pictures in two steps: it holds the reactor's id, and the
    // reactor belongs to the picture. Without this line the definition would know of no picture.
    OdDbObjectPtr(def.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(reactorId);
    return id;
  }
  // The source file ends in .pdf whatever Definition is, so a test that checks a path should use
  // the PDF class.
  template <class Definition>
  OdDbObjectId underlayDef(OdDbDatabase* db, const char16_t* name) {
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    const OdString key = OdDbUnderlayDefinition::dictionaryKey(Definition::desc());
    OdDbObjectId dictId = named->getAt(key);
    // The first definition of a class creates its dictionary; later ones find it by the same key
    // and join it.
    if (dictId.isNull()) dictId = named->setAt(key, OdDbDictionary::createObject());
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<Definition> def = Definition::createObject();
    def->setSourceFileName(OdString(name) + u".pdf");
    return dict->setAt(name, def);
  }
  OdDbObjectId pdfReference(OdDbDatabase* db, const OdDbObjectId& def) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbPdfReferencePtr ref = OdDbPdfReference::createObject();
    ref->setDefinitionId(def);
    const OdDbObjectId id = ms->appendOdDbEntity(ref);
    // Unlike a picture, an underlay reference is itself the persistent reactor of its definition,
    // with no object between them.
    OdDbObjectPtr(def.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(id);
    return id;
  }
  // Keeps the order in which the storage appends its ids, so comparing the result also checks the
  // order of the kinds.
  static std::vector<std::u16string> names(XRefRecordsStorage& storage) {
    OdDbObjectIdArray ids;
    storage.getRecordIds(ids);
    std::vector<std::u16string> out;
    for (const OdDbObjectId& id : ids) out.push_back(storage.getRecordName(id.safeOpenObject()).c_str());
    return out;
  }
  // The code of the kit error the call threw, 0 for none.
  template <class Call>
  static int errorOf(Call call) {
    // Only OdError is turned into a code; any other exception passes through and fails the test.
    try {
      call();
    } catch (const OdError& error) {
      return error.code();
    }
    return 0;
  }
  // The smart pointer closes the picture on return, so a later call can open it for write.
  static bool shown(const OdDbObjectId& id) {
    OdDbRasterImagePtr picture = id.safeOpenObject();
    return picture->isSetDisplayOpt(OdDbRasterImage::kShow);
  }
  static bool on(const OdDbObjectId& id) {
    OdDbUnderlayReferencePtr ref = id.safeOpenObject();
    return ref->isOn();
  }
};

TEST_F(References, DrawingWithoutImagesListsItsExternalDrawingsOnly) {
  xref(a, u"PLAN");
  const OdDbObjectId door = addBlock(a, u"DOOR");
  XRefRecordsStorage storage(a, 8);
  // Kind 0 is the external drawings, 1 the images and 4 the PDF underlays. A kind whose container
  // was never created counts 0 and does not throw.
  for (int kind = 1; kind < 5; ++kind) EXPECT_EQ(storage.getRecordCountOfKind(kind), 0);
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"PLAN"}));
  EXPECT_EQ(storage.getRecordCount(), 1);
  // A plain block lives in the same table as the external drawings, yet here it has no name, is no
  // member and is not found under kind 0.
  EXPECT_EQ(storage.getRecordName(door.safeOpenObject()), OdString());
  EXPECT_FALSE(storage.hasRecord(door));
  EXPECT_TRUE(storage.getRecordIdOfKind(u"DOOR", 0).isNull());
  // Five is the first kind out of range. Asking for an id by such a kind throws, while listing the
  // ids of one, as with 7 below, just gives 0.
  EXPECT_THROW(storage.getRecordIdOfKind(u"PLAN", 5), OdError_InvalidIndex);
  // The temporary array lives until the end of the whole expression, so the reference passed to
  // the call stays valid.
  EXPECT_EQ(storage.getRecordIdsOfKind(*std::make_unique<OdDbObjectIdArray>(), 7), 0);
  EXPECT_TRUE(storage.createNamedRecord(u"X").isNull());
  EXPECT_TRUE(storage.getRecordIdStub(u"X").isNull());
}

TEST_F(References, LearnsTheFirstImageDictionaryWhenTold) {
  // The storage is made while the drawing has no image dictionary; the order matters, as the test
  // is about a container that appears later.
  XRefRecordsStorage storage(a, 8);
  const OdDbObjectId def = imageDef(a, u"photo");
  // The definition is already in the drawing, but the storage does not look for a new container by
  // itself: the count stays 0 until onRecordAppended hands it a record.
  EXPECT_EQ(storage.getRecordCountOfKind(1), 0);
  storage.onRecordAppended(def.safeOpenObject());
  EXPECT_EQ(storage.getRecordCountOfKind(1), 1);
  const OdDbObjectId pdf = underlayDef<OdDbPdfDefinition>(a, u"sheet");
  storage.onRecordAppended(pdf.safeOpenObject());
  EXPECT_EQ(storage.getRecordCountOfKind(4), 1);
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"photo", u"sheet"}));
  EXPECT_EQ(storage.getRecordPath(pdf), OdString(u"sheet.pdf"));
}

TEST_F(References, NamesAcrossKindsAndCountsLiveReferences) {
  const OdDbObjectId plan = xref(a, u"SITE");
  const OdDbObjectId def = imageDef(a, u"SITE");
  insert(a, plan);
  insert(a, plan);
  const OdDbObjectId first = image(a, def);
  image(a, def);
  image(a, def);
  // Three pictures were placed and one is erased, which leaves two live ones. The erased one still
  // has its reactor on the definition, so counting reactors alone would not do.
  first.safeOpenObject(OdDb::kForWrite)->erase(true);
  XRefRecordsStorage storage(a, 8);
  EXPECT_EQ(storage.getRecordId(u"SITE"), plan);  // drawings are searched first
  EXPECT_EQ(storage.getRecordIdOfKind(u"SITE", 1), def);
  EXPECT_EQ(storage.getReferenceCount(def), 2u);
  // Either SITE gives 2 here: the drawing has two inserts, the image three pictures less the
  // erased one.
  EXPECT_EQ(storage.getReferenceCountByName(u"SITE"), 2u);
  EXPECT_EQ(storage.getReferenceCount(OdDbObjectId()), 0u);
  OdDbObjectIdArray ids;
  // The result is the number of ids this call added, not the size of the array, so it is 2 both
  // times while the array grows to 4.
  EXPECT_EQ(storage.getRecordIds(ids), 2);
  EXPECT_EQ(storage.getRecordIds(ids), 2);
  EXPECT_EQ(ids.size(), 4u);  // not emptied: listed twice
}

TEST_F(References, DetachesUnloadsAndReloads) {
  const OdDbObjectId def = imageDef(a, u"photo");
  const OdDbObjectId one = image(a, def), two = image(a, def);
  const OdDbObjectId pdf = underlayDef<OdDbPdfDefinition>(a, u"sheet");
  const OdDbObjectId sheet = pdfReference(a, pdf);
  XRefRecordsStorage storage(a, 8);
  OdDbObjectIdArray ids;
  ids.append(def);
  ids.append(pdf);
  // One call takes definitions of different kinds. Unloading an image clears the show flag of both
  // its pictures; unloading an underlay switches its reference off.
  storage.unloadRecords(ids);
  EXPECT_FALSE(shown(one));
  EXPECT_FALSE(shown(two));
  EXPECT_FALSE(on(sheet));
  storage.reloadRecords(ids);
  EXPECT_TRUE(shown(one));
  EXPECT_TRUE(shown(two));
  EXPECT_TRUE(on(sheet));

  // The count is of definitions: 2, although five objects end up erased, since the placed entities
  // go with them.
  EXPECT_EQ(storage.deleteRecords(ids), 2);
  for (const OdDbObjectId& id : {def, one, two, pdf, sheet}) EXPECT_TRUE(id.isErased());
}

TEST_F(References, PathsAndNamesChangePerKind) {
  const OdDbObjectId plan = xref(a, u"PLAN");
  const OdDbObjectId def = imageDef(a, u"photo");
  const OdDbObjectId pdf = underlayDef<OdDbPdfDefinition>(a, u"sheet");
  XRefRecordsStorage storage(a, 8);
  // An empty path is ignored, so the name given by imageDef stays.
  storage.setRecordPath(def, u"");
  EXPECT_EQ(storage.getRecordPath(def), OdString(u"photo.png"));
  storage.setRecordPath(def, u"other.png");
  EXPECT_EQ(storage.getRecordPath(def), OdString(u"other.png"));
  {
    // The inner block closes the definition again before the storage is called with other changes.
    OdDbRasterImageDefPtr image = def.safeOpenObject();
    EXPECT_FALSE(image->isLoaded());  // not reloaded
  }
  // The new path is kept even though no such file exists; only the status of the reference tells
  // that loading failed.
  storage.setRecordPath(plan, u"missing/plan2.dwg");
  EXPECT_EQ(storage.getRecordPath(plan), OdString(u"missing/plan2.dwg"));
  {
    OdDbBlockTableRecordPtr block = plan.safeOpenObject();
    EXPECT_EQ(block->xrefStatus(), OdDb::kXrfFileNotFound);  // loaded again at once
  }
  storage.renameRecordByName(u"photo", u"picture");
  storage.renameRecord(pdf, u"page");
  storage.renameRecordByName(u"PLAN", u"GROUND");
  // The order goes by kind, not by name: the underlay "page" comes after the image "picture".
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"GROUND", u"picture", u"page"}));
  // A dynamic block's true name in other letters is taken: the reference would be found in its place.
  const OdDbObjectId gate = addBlock(a, u"*U1", true, u"GATE");
  EXPECT_EQ(errorOf([&] { storage.renameRecord(plan, u"gate"); }), int(eDuplicateKey));
  EXPECT_EQ(storage.getRecordName(plan.safeOpenObject()), OdString(u"GROUND"));
  EXPECT_EQ(BlockTableStorage(a, 6, a->getBlockTableId()).getRecordId(u"GATE"), gate);
}

// A reference renamed in either list takes its dependent records with it ("PLAN|..." becomes "GROUND|...",
// a nested reference's too); records of other prefixes stay. A new name one of them would take from another
// record leaves everything as it was.
TEST_F(References, RenameTakesTheDependentRecordsAlong) {
  const OdDbObjectId plan = xref(a, u"PLAN");
  // The prefix is matched without regard to case, so "plan|DOORS|FRAMES" belongs to PLAN as well.
  // Only the part before the first bar is replaced.
  const OdDbObjectId walls = addLayer(a, u"PLAN|WALLS"), nested = addLayer(a, u"plan|DOORS|FRAMES");
  // Two near misses: PLANB only begins with the same letters, and the layer PLAN has no bar and so
  // depends on nothing.
  const OdDbObjectId other = addLayer(a, u"PLANB|WALLS"), own = addLayer(a, u"PLAN");
  OdDbObjectId dashed;
  {
    // A linetype beside the layers shows that the rename reaches more than one symbol table. The
    // inner block closes the table before the rename needs it.
    OdDbLinetypeTablePtr linetypes = a->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(u"PLAN|DASHED");
    dashed = linetypes->add(linetype);
  }
  auto nameOf = [](const OdDbObjectId& id) {
    return std::u16string(OdDbSymbolTableRecordPtr(id.safeOpenObject())->getName().c_str());
  };
  XRefRecordsStorage storage(a, 8);
  storage.renameRecordByName(u"PLAN", u"GROUND");
  EXPECT_EQ(nameOf(plan), u"GROUND");
  EXPECT_EQ(nameOf(walls), u"GROUND|WALLS");
  EXPECT_EQ(nameOf(nested), u"GROUND|DOORS|FRAMES");
  EXPECT_EQ(nameOf(dashed), u"GROUND|DASHED");
  EXPECT_EQ(nameOf(other), u"PLANB|WALLS");
  EXPECT_EQ(nameOf(own), u"PLAN");

  // Through the blocks' list the same; a taken new name of a dependent record changes nothing.
  BlockTableStorage blocks(a, 6, a->getBlockTableId());
  // Renaming GROUND to SITE would turn GROUND|WALLS into SITE|WALLS, which this layer already
  // holds. The clash is in the layer table, while the name SITE is free among the blocks.
  addLayer(a, u"SITE|WALLS");
  EXPECT_EQ(errorOf([&] { blocks.renameRecord(plan, u"SITE"); }), int(eDuplicateKey));
  EXPECT_EQ(nameOf(plan), u"GROUND");
  EXPECT_EQ(nameOf(walls), u"GROUND|WALLS");
  // The linetype's new name SITE|DASHED was free, yet it too stays: one clash stops the rename in
  // every table.
  EXPECT_EQ(nameOf(dashed), u"GROUND|DASHED");
  blocks.renameRecord(plan, u"YARD");
  EXPECT_EQ(nameOf(plan), u"YARD");
  EXPECT_EQ(nameOf(walls), u"YARD|WALLS");
  EXPECT_EQ(nameOf(dashed), u"YARD|DASHED");
  // A plain block keeps the records that only look like a reference's.
  const OdDbObjectId door = addBlock(a, u"DOOR");
  const OdDbObjectId look = addLayer(a, u"DOOR|LEAF");
  blocks.renameRecord(door, u"GATE");
  EXPECT_EQ(nameOf(look), u"DOOR|LEAF");
  // Refused in the references' list, the rename leaves the block table as it found it, not open for write.
  EXPECT_EQ(errorOf([&] { storage.renameRecord(plan, u"SITE"); }), int(eDuplicateKey));
  EXPECT_EQ(nameOf(plan), u"YARD");
  // openObject gives a null pointer instead of throwing when the object cannot be opened, so a
  // table left open shows up in the check below.
  OdDbObjectPtr table = a->getBlockTableId().openObject();
  EXPECT_TRUE(!table.isNull() && !table->isWriteEnabled());
}

TEST_F(References, PurgeKeepsWhatIsUsed) {
  const OdDbObjectId used = imageDef(a, u"used");
  const OdDbObjectId gone = imageDef(a, u"gone");
  image(a, used);
  // A definition whose only picture is erased counts as unused, the same as one never placed.
  image(a, gone).safeOpenObject(OdDb::kForWrite)->erase(true);
  const OdDbObjectId placed = underlayDef<OdDbPdfDefinition>(a, u"placed");
  const OdDbObjectId idle = underlayDef<OdDbPdfDefinition>(a, u"idle");
  pdfReference(a, placed);
  const OdDbObjectId kept = xref(a, u"KEPT");
  const OdDbObjectId loose = xref(a, u"LOOSE");
  // KEPT and LOOSE are made alike; this insert alone saves the first from the purge.
  insert(a, kept);
  XRefRecordsStorage storage(a, 8);
  storage.purgeRecords();
  EXPECT_FALSE(used.isErased());
  EXPECT_TRUE(gone.isErased());
  EXPECT_FALSE(placed.isErased());
  EXPECT_TRUE(idle.isErased());
  EXPECT_FALSE(kept.isErased());
  EXPECT_TRUE(loose.isErased());
}

TEST_F(References, PastesIntoTheContainerOfEachKind) {
  // The target starts with a DWF dictionary only. The paste has to create the PDF and image
  // containers, and must not put the PDF into the one that exists.
  underlayDef<OdDbDwfDefinition>(b, u"model");
  const OdDbObjectId pdf = underlayDef<OdDbPdfDefinition>(a, u"sheet");
  const OdDbObjectId photo = imageDef(a, u"photo");
  XRefRecordsStorage target(b, 8);
  OdDbObjectIdArray ids;
  ids.append(pdf);
  ids.append(photo);
  // The call reports 5100 when all was pasted, and -5001 both for an empty list and when some kind
  // fails.
  EXPECT_EQ(target.copyRecords(ids), 5100);
  OdDbDictionaryPtr named = b->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr pdfs = named->getAt(u"ACAD_PDFDEFINITIONS").safeOpenObject();
  EXPECT_TRUE(pdfs->has(u"sheet"));
  OdDbDictionaryPtr dwfs = named->getAt(u"ACAD_DWFDEFINITIONS").safeOpenObject();
  EXPECT_EQ(dwfs->numEntries(), 1u);
  OdDbDictionaryPtr images = OdDbRasterImageDef::imageDictionary(b).safeOpenObject();
  EXPECT_TRUE(images->has(u"photo"));
  EXPECT_EQ(target.copyRecords(OdDbObjectIdArray()), -5001);

  // A kind that fails (a layer is no drawing to paste) makes the paste fail, though the image is pasted.
  ids.clear();
  ids.append(addLayer(a, u"WALLS"));
  ids.append(imageDef(a, u"second"));
  EXPECT_EQ(target.copyRecords(ids), -5001);
  // A failed paste is not rolled back, so a caller cannot take -5001 to mean that the target is
  // unchanged.
  EXPECT_TRUE(images->has(u"second"));
}

TEST_F(References, SplitsByKind) {
  OdDbObjectIdArray ids;
  ids.append(xref(a, u"PLAN"));
  ids.append(imageDef(a, u"photo"));
  ids.append(underlayDef<OdDbDwfDefinition>(a, u"d"));
  ids.append(underlayDef<OdDbDgnDefinition>(a, u"g"));
  ids.append(underlayDef<OdDbPdfDefinition>(a, u"p"));
  // A null id and an entity that is no reference end up in none of the five arrays.
  ids.append(OdDbObjectId());
  ids.append(line(a, u"0"));
  // The ids above were appended in the order of the arrays, so the id at index k is the one
  // expected in array k.
  OdDbObjectIdArray kinds[5];
  kinds[0].append(ids[6]);  // emptied first
  SplitReferencesByKind(ids, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
  for (int k = 0; k < 5; ++k) {
    // ASSERT ends the test here when an array is empty, before the next line would read its first
    // element.
    ASSERT_EQ(kinds[k].size(), 1u) << k;
    EXPECT_EQ(kinds[k][0], ids[k]);
  }
}

}  // namespace
