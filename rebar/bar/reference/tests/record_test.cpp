// The bar reference's record: the golden typed stream, newer versions, hostile counts, and drawing files
// saved and read back in strict mode.
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

namespace {

// The defaults describe a record that reads without error, and a test changes single fields to
// spoil it. The two counts are only the numbers written in front of the lists: the lists
// themselves keep three covers and two bar cuts, so a changed count disagrees with the data after
// it.
struct Golden {
  OdDbObjectId definition, cut, barCut1, barCut2;
  OdInt32 version = 1;
  OdInt32 coverCount = 3;
  OdInt32 cutCount = 2;
};

// A record as a drawing holds it: three covers, two bar cuts, a phase and no level.
std::vector<OdUInt8> goldenRecord(const Golden& g) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  // The qualified call writes just the base class part of a fresh reference. The reference's own
  // fields follow by hand, so the expected stream does not come from the writer being tested.
  YlRcBarReference::createObject()->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(g.version);
  f->wrPoint3d(OdGePoint3d(1, 2, 3));
  f->wrInt16(1);
  f->wrInt16(5);
  f->wrVector3d(OdGeVector3d(0, 1, 0));
  f->wrVector3d(OdGeVector3d(-1, 0, 0));
  f->wrVector3d(OdGeVector3d(0, 0, 1));
  // The definition is a hard pointer, the cut and the bar cuts soft ones. The stream is compared
  // as a whole with what the reference writes, so order and kind of each value matter.
  f->wrHardPointerId(g.definition);
  f->wrSoftPointerId(g.cut);
  f->wrInt32(g.coverCount);
  for (double v : {0.025, 0.03, 0.035}) f->wrDouble(v);
  f->wrInt32(g.cutCount);
  f->wrSoftPointerId(g.barCut1);
  f->wrSoftPointerId(g.barCut2);
  f->wrInt32(3);  // "P1" and its zero byte
  f->wrBytes("P1", 3);
  // A length of 0 stands for no text: the level reads back as a null pointer, whereas the phase
  // above has a length that includes its zero byte.
  f->wrInt32(0);
  return f->data();
}

// Reads into the object it is given instead of a new one, so that a test can see which older
// values a successful or refused read leaves behind.
OdResult readRecord(YlRcBarReference* r, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return r->dwgInFields(f.get());
}

// The bytes also serve as a snapshot of all the stored fields: two equal results mean that nothing
// which is filed has changed.
std::vector<OdUInt8> writeRecord(const YlRcBarReference* r) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  r->dwgOutFields(f.get());
  return f->data();
}

// Four bar definitions stand for the definition, the cut and the two bar cuts. The tests compare
// only ids, so the class behind them does not matter here. Each call adds four new objects to the
// drawing.
Golden goldenIds(OdDbDatabase* db) {
  Golden g;
  OdDbObjectId ids[4];
  for (OdDbObjectId& id : ids) id = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  g.definition = ids[0];
  g.cut = ids[1];
  g.barCut1 = ids[2];
  g.barCut2 = ids[3];
  return g;
}

TEST(BarReferenceRecord, GoldenStreamReadsAndWritesBackUnchanged) {
  ScratchDrawing drawing;
  const Golden g = goldenIds(drawing.get());
  const std::vector<OdUInt8> golden = goldenRecord(g);
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  // These three fields are not in the record and are filled beforehand. The row and the scale must
  // survive the read, while the old definition must be cleared by it.
  r->rowRefId = g.cut;
  r->tempScale = 4.0;
  r->oldBarDefinitionId = g.cut;
  ASSERT_EQ(readRecord(r.get(), golden), eOk);
  EXPECT_EQ(r->insPoint, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(r->extraFlag2, 5);
  EXPECT_EQ(r->yAxis, OdGeVector3d(-1, 0, 0));
  EXPECT_EQ(r->barDefinitionId, g.definition);
  EXPECT_TRUE(r->oldBarDefinitionId.isNull());
  EXPECT_EQ(r->formworkCutId, g.cut);
  EXPECT_EQ(r->getCovering(), YlRcCoverArray({0.025, 0.03, 0.035}));
  // Asserted, not just expected, because the next line indexes the second entry.
  ASSERT_EQ(r->getBarCutArray().size(), 2u);
  EXPECT_EQ(r->getBarCutArray()[1], g.barCut2);
  EXPECT_EQ(OdString(r->getPhase()), OdString(u"P1"));
  EXPECT_EQ(r->level, nullptr);
  // The unstored fields keep what the object had.
  EXPECT_EQ(r->rowRefId, g.cut);
  EXPECT_EQ(r->tempScale, 4.0);
  EXPECT_EQ(writeRecord(r.get()), golden);

  // No covering and no cuts read back as empty arrays, present.
  YlRcBarReferencePtr bare = YlRcBarReference::createObject();
  YlRcBarReferencePtr back = YlRcBarReference::createObject();
  // The bare reference has a null covering, yet its record reads back as an empty array. The phase
  // differs: with nothing stored it stays a null pointer.
  ASSERT_EQ(readRecord(back.get(), writeRecord(bare.get())), eOk);
  ASSERT_NE(back->covering, nullptr);
  EXPECT_EQ(back->lengthCovering(), 0);
  ASSERT_NE(back->barCutArray, nullptr);
  EXPECT_EQ(back->phase, nullptr);
}

TEST(BarReferenceRecord, NewerVersionsStayProxiesWithValidEmptyArrays) {
  ScratchDrawing drawing;
  // One version above the known 1 and one negative: both have to be refused in the same way.
  for (OdInt32 version : {2, -1}) {
    Golden g = goldenIds(drawing.get());
    g.version = version;
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    // A full record goes in first, so the empty arrays and phase found afterwards show that the
    // refused read cleared the old values.
    ASSERT_EQ(readRecord(r.get(), goldenRecord(goldenIds(drawing.get()))), eOk);
    EXPECT_EQ(readRecord(r.get(), goldenRecord(g)), eMakeMeProxy) << version;
    ASSERT_NE(r->covering, nullptr);
    EXPECT_EQ(r->lengthCovering(), 0);
    ASSERT_NE(r->barCutArray, nullptr);
    EXPECT_TRUE(r->getBarCutArray().isEmpty());
    EXPECT_EQ(OdString(r->getPhase()), OdString(u""));
    EXPECT_EQ((*r)[0], 0.0);
    // Filed again it is a sound record.
    YlRcBarReferencePtr again = YlRcBarReference::createObject();
    // The version is put back to 1 because the reader turns the refused ones away; the rest is
    // filed just as the refused read left it.
    r->version = 1;
    EXPECT_EQ(readRecord(again.get(), writeRecord(r.get())), eOk);
  }
}

// Unlike an unknown version, which empties the arrays, a bad count must change nothing that is
// filed. The reader therefore cannot store values into the reference before the counts have proved
// good.
TEST(BarReferenceRecord, HostileCountsLeaveTheReferenceAsItWas) {
  ScratchDrawing drawing;
  const Golden ids = goldenIds(drawing.get());
  struct Case {
    const char* what;
    OdInt32 covers, cuts;
  };
  // Each case spoils one count and leaves the other right. 1 << 28 covers of 8 bytes come to 2^31
  // bytes, one more than a signed 32-bit size holds, so a size computed in that type would
  // overflow.
  const Case cases[] = {
      {"negative covering count", -1, 2},
      {"covering count beyond the stream", 1 << 28, 2},
      {"negative bar cut count", 3, -2},
      {"bar cut count beyond the stream", 3, 1 << 30},
  };
  for (const Case& c : cases) {
    Golden g = ids;
    g.coverCount = c.covers;
    g.cutCount = c.cuts;
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    ASSERT_EQ(readRecord(r.get(), goldenRecord(ids)), eOk);
    const std::vector<OdUInt8> before = writeRecord(r.get());
    EXPECT_NE(readRecord(r.get(), goldenRecord(g)), eOk) << c.what;
    EXPECT_EQ(writeRecord(r.get()), before) << c.what;
  }
}

TEST(BarReferenceRecord, DrawingFilesRoundTripInStrictModeAndDxfCarriesNoFields) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId definition, cut;
  {
    // The block closes the definition and the mark list before the drawing is used further.
    YlRcBarItems items(db.get());
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    d->setNrItemSimple(u"4");
    ASSERT_EQ(items.mergeDef(d.get(), definition), 0);
    cut = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
  }
  OdDbObjectId refId;
  {
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(5, 6, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0),
                                               OdGeVector3d::kZAxis, cut, definition,
                                               YlRcCoverArray({0.01, 0.02, 0.03, 0.04}), 1.0),
                          kOdRxObjAttach);
    r->setPhase(u"Phase 2");
    r->setLevel(u"+3.00");
    // The id goes straight into the array, without the link back that appendBarCutId makes; the
    // test needs only an entry that is filed and read again.
    r->barCutArray->append(cut);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    refId = space->appendOdDbEntity(r.get());
  }
  // Its entity part (layer, colour) comes back from the DXF text, as OPEN of a .dxf reads it.
  {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"BARS ÄÖ");
    OdDbSymbolTablePtr(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    OdDbEntityPtr e = OdDbEntity::cast(refId.safeOpenObject(OdDb::kForWrite));
    e->setLayer(OdString(u"BARS ÄÖ"));
    e->setColorIndex(3);
  }
  const std::string dxf = odDbSaveDxf(db.get());
  EXPECT_NE(dxf.find("YLRCBARREFERENCE"), std::string::npos);
  // The class name is in the text but the phase is not, which shows that the entity is written
  // without its own fields.
  EXPECT_EQ(dxf.find("Phase 2"), std::string::npos);
  {
    OdDbDatabasePtr fromDxf = ReadDxfWithoutWarnings(dxf);
    ASSERT_FALSE(fromDxf.isNull());
    // Object ids belong to one database, so the entity is looked up by its handle in each drawing
    // read back. The comparisons further down use handles for the same reason.
    OdDbEntityPtr e = OdDbEntity::cast(fromDxf->getOdDbObjectId(refId.getHandle()).openObject());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->layer(), OdString(u"BARS ÄÖ"));
    EXPECT_EQ(e->colorIndex(), 3);
  }

  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  // Collected so that a reading which succeeds but complains still fails the test.
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  const OdDbObjectId backRef = back->getOdDbObjectId(refId.getHandle());
  YlRcBarReferencePtr r = YlRcBarReference::cast(backRef.safeOpenObject().get());
  ASSERT_FALSE(r.isNull());
  EXPECT_EQ(r->insPoint, OdGePoint3d(5, 6, 0));
  EXPECT_EQ(r->xAxis, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(r->barDefinitionId.getHandle(), definition.getHandle());
  EXPECT_EQ(r->formworkCutId.getHandle(), cut.getHandle());
  EXPECT_EQ(r->getCovering(), YlRcCoverArray({0.01, 0.02, 0.03, 0.04}));
  ASSERT_EQ(r->getBarCutArray().size(), 1u);
  EXPECT_EQ(r->getBarCutArray()[0].getHandle(), cut.getHandle());
  EXPECT_EQ(OdString(r->getPhase()), OdString(u"Phase 2"));
  EXPECT_EQ(OdString(r->getLevel()), OdString(u"+3.00"));
  // Closes the reference before its drawing is saved again.
  r.release();
  // Definitions settle on their first reading; from then on the drawing saves as it reads.
  const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
  OdDbDatabasePtr third = odDbLoadDrawing(again.data(), again.size(), strict);
  ASSERT_FALSE(third.isNull());
  // The second and third savings are compared, not the first.
  EXPECT_EQ(odDbSaveDrawing(third.get()), again);
}

}  // namespace
