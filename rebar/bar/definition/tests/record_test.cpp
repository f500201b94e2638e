// The definition's record: golden typed streams of the stored versions, hostile counts, newer versions,
// and drawing files saved and read back in strict mode.
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "definition_env.h"

namespace {

// A record as a file of the given version holds it: four vertices (one arc), anchors without a kind,
// and, when asked, three sub-items.
std::vector<OdUInt8> goldenRecord(int version, bool subItems, int vertexCountField = 4, int subItemCount = 3,
                                  int vectorCount = 4) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  YlRcBarDefinition::createObject()->YlRcObject::dwgOutFields(f.get());
  f->wrInt16(31);
  f->wrInt16(static_cast<OdInt16>(version));
  f->wrString(OdString(u"7"));
  f->wrString(OdString(u"B500B"));
  f->wrString(OdString(u""));
  f->wrString(OdString(u"21;x"));
  f->wrDouble(0.012);
  f->wrInt32(vertexCountField);
  const double xs[4] = {0.0, 1.0, 2.0, 2.0};
  const double ys[4] = {0.0, 0.5, 0.0, 1.0};
  for (int i = 0; i < 4; ++i) {
    f->wrPoint3d(OdGePoint3d(xs[i], ys[i], 0));
    f->wrDouble(i == 2 ? 0.03 : 0.0);
    f->wrVector3d(i == 2 ? OdGeVector3d(-1, 0, 0) : OdGeVector3d());
    f->wrBool(i == 0);
    f->wrBool(i == 3);
    f->wrDouble(0.024);
    f->wrDouble(0.0);
  }
  for (int a = 0; a < 2; ++a) {
    f->wrInt16(0);
    f->wrDouble(4.0);
    f->wrDouble(1.5);
    f->wrVector3d(OdGeVector3d(0, a ? -1 : 1, 0));
    f->wrDouble(0.12);
    f->wrDouble(10.0);
    if (version > 3) {
      f->wrDouble(0.12);
      f->wrDouble(10.0);
    }
  }
  f->wrInt16(-2);
  f->wrInt16(-2);
  // A total step the segments already meet: solving on reading leaves the anchors alone.
  f->wrDouble(0.01);
  f->wrDouble(0.01);
  f->wrDouble(0.02);
  f->wrInt16(8);
  f->wrVector3d(OdGeVector3d(0, 1, 0));
  f->wrVector3d(OdGeVector3d());
  f->wrBool(false);
  f->wrInt16(3);
  f->wrDouble(0.025);
  f->wrDouble(0.0);
  f->wrInt16(-1);
  f->wrDouble(4.0);
  f->wrDouble(7.0);
  f->wrString(OdString(u"A"));
  f->wrString(OdString(u""));
  f->wrPoint3d(OdGePoint3d(5, 6, 7));
  f->wrBool(subItems);
  if (subItems) {
    f->wrInt16(1);
    f->wrInt16(2);
    f->wrInt32(subItemCount);
    for (int r = 0; r < 3; ++r) {
      f->wrInt32(vectorCount);
      for (int k = 0; k < 4; ++k) f->wrVector3d(OdGeVector3d(0, 0.1 * r * (k == 3), 0));
      f->wrInt32(r + 2);
    }
  }
  f->wrInt16(24);
  f->wrSoftPointerId(OdDbObjectId::kNull);
  f->wrInt32(0);
  f->wrInt32(0);
  if (version > 0) {
    f->wrPoint3d(OdGePoint3d(10, 20, 0));
    f->wrVector3d(OdGeVector3d(0, 1, 0));
    f->wrVector3d(OdGeVector3d(-1, 0, 0));
    f->wrVector3d(OdGeVector3d(0, 0, 1));
  }
  if (version > 1) f->wrPoint3d(OdGePoint3d(0, 0, 1));
  if (version > 2) f->wrBool(false);
  if (version > 4) f->wrBool(true);
  return f->data();
}

OdResult readRecord(YlRcBarDefinition* d, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return d->dwgInFields(f.get());
}

std::vector<OdUInt8> writeRecord(const YlRcBarDefinition* d) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  d->dwgOutFields(f.get());
  return f->data();
}

TEST(BarDefinitionRecord, GoldenStreamsReadAndWriteBackUnchanged) {
  struct Case {
    int version;
    bool subItems;
  };
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{8, false}, Case{8, true}}) {
    const std::vector<OdUInt8> golden = goldenRecord(c.version, c.subItems);
    YlRcBarDefinitionPtr d = YlRcBarDefinition::createObject();
    ASSERT_EQ(readRecord(d.get(), golden), eOk) << c.version;
    EXPECT_EQ(d->getObjVersion(), c.version);
    EXPECT_EQ(OdString(d->getNrItem()), OdString(u"7"));
    EXPECT_EQ(OdString(d->getBarMaterialName()), OdString(u""));
    ASSERT_EQ(d->getVertNr(), 4);
    EXPECT_TRUE(d->vertices->getAt(0)->arcStart);
    EXPECT_EQ(d->vertices->getAt(2)->cover, 0.03);
    EXPECT_EQ(d->vertices->getAt(1)->fillet, 0.024);
    EXPECT_EQ(d->roundAnchorType, 3);
    EXPECT_EQ(d->typeShape, 24);
    // Solved on reading.
    ASSERT_NE(d->vertices->getAt(3)->sectionPoints, nullptr);
    EXPECT_EQ(d->getSegLengths().size(), 2u);
    if (c.version > 3) {
      EXPECT_EQ(d->anchors[0].givenLength, 0.12);
    } else {
      EXPECT_EQ(d->anchors[0].givenLength, 0.05);
      EXPECT_EQ(d->anchors[0].givenLengthDiam, -1.0);
      EXPECT_EQ(d->anchors[0].straightLength, 0.12);
    }
    EXPECT_EQ(d->getCountOverwrite(), c.version > 4);
    EXPECT_EQ(d->baseMatrix.isEqualTo(OdGeMatrix3d::kIdentity), c.version == 0);
    EXPECT_EQ(d->spacePoint, c.version > 1 ? OdGePoint3d(0, 0, 1) : OdGePoint3d());
    EXPECT_EQ(d->visibility2D, c.version <= 2);
    if (c.subItems) {
      ASSERT_NE(d->getDistVec(), nullptr);
      ASSERT_EQ(d->getDistVec()->size(), 3u);
      EXPECT_EQ((*d->getDistVec())[2]->barCount, 4);
      EXPECT_EQ((*d->getDistVec())[2]->vectors[3], OdGeVector3d(0, 0.2, 0));
    }
    const std::vector<OdUInt8> out = writeRecord(d.get());
    size_t k = 0;
    while (k < out.size() && k < golden.size() && out[k] == golden[k]) ++k;
    EXPECT_EQ(out, golden) << c.version << " first difference at " << k << " of " << golden.size() << " / " << out.size();
  }
}

TEST(BarDefinitionRecord, SubItemsAreWrittenOnePerVertex) {
  YlRcBarDefinitionPtr d = YlRcBarDefinition::createObject();
  ASSERT_EQ(readRecord(d.get(), goldenRecord(8, true)), eOk);
  // A short record is padded with zero vectors, a long one cut; an empty slot has no vectors.
  (*d->distVec)[0]->vectors.resize(2);
  (*d->distVec)[1]->vectors.append(OdGeVector3d(9, 9, 9));
  delete (*d->distVec)[2];
  (*d->distVec)[2] = nullptr;
  YlRcBarDefinitionPtr back = YlRcBarDefinition::createObject();
  ASSERT_EQ(readRecord(back.get(), writeRecord(d.get())), eOk);
  ASSERT_EQ(back->getDistVec()->size(), 3u);
  EXPECT_EQ((*back->getDistVec())[0]->vectors.size(), 4u);
  EXPECT_EQ((*back->getDistVec())[0]->vectors[3], OdGeVector3d());
  EXPECT_EQ((*back->getDistVec())[1]->vectors.size(), 4u);
  EXPECT_EQ((*back->getDistVec())[2]->vectors.size(), 0u);
  EXPECT_EQ((*back->getDistVec())[2]->barCount, 0);
  // Without the free-length flag no sub-item field is written.
  back->barFreeLengthItem = false;
  YlRcBarDefinitionPtr plain = YlRcBarDefinition::createObject();
  ASSERT_EQ(readRecord(plain.get(), writeRecord(back.get())), eOk);
  EXPECT_EQ(plain->getDistVec(), nullptr);
}

TEST(BarDefinitionRecord, HostileCountsAndNewerVersionsLeaveTheDefinitionAsItWas) {
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;
    OdResult result;
  };
  const Case cases[] = {
      {"negative vertex count", goldenRecord(8, false, -1), eInvalidInput},
      {"vertex count beyond the stream", goldenRecord(8, false, 1000000), eInvalidInput},
      {"negative sub-item count", goldenRecord(8, true, 4, -3), eInvalidInput},
      {"vector count beyond the stream", goldenRecord(8, true, 4, 3, 1 << 28), eInvalidInput},
      {"negative vector count", goldenRecord(8, true, 4, 3, -4), eInvalidInput},
      {"newer version", goldenRecord(9, false), eMakeMeProxy},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    const std::vector<OdUInt8> before = writeRecord(d.get());
    EXPECT_EQ(readRecord(d.get(), c.bytes), c.result) << c.what;
    EXPECT_EQ(writeRecord(d.get()), before) << c.what;
  }
}

TEST(BarDefinitionRecord, AnAnchorlessBarWithATotalStepReadsBackTheSame) {
  // Reading solves the bar, and so does every later use; the total step's surplus (1.5 on a step of 0.41)
  // has no anchor to go to, so the record of a bar read back and solved again is the one it was read from.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  d->rounding[0] = 0.41;
  d->solveBar(false, false);
  YlRcBarDefinitionPtr once = YlRcBarDefinition::createObject();
  ASSERT_EQ(readRecord(once.get(), writeRecord(d.get())), eOk);
  const std::vector<OdUInt8> stable = writeRecord(once.get());
  std::vector<OdUInt8> bytes = stable;
  for (int pass = 0; pass < 3; ++pass) {
    YlRcBarDefinitionPtr back = YlRcBarDefinition::createObject();
    ASSERT_EQ(readRecord(back.get(), bytes), eOk) << pass;
    back->solveBar(false, false);
    bytes = writeRecord(back.get());
    EXPECT_EQ(bytes, stable) << pass;
  }
}

// The straight lengths read back: paired from the requested ones when one is requested, as filed when
// none is (a default anchor, whose record must read back as it was written).
TEST(BarDefinitionRecord, AnchorLengthsReadBackPairedOrAsFiled) {
  struct Case {
    double given, givenDiam, straight, straightDiam;  // requested, then as held when filed
    double readStraight, readStraightDiam;            // in bar diameters of 0.01
  };
  const Case cases[] = {
      {-1.0, -1.0, 0.0, 0.0, 0.0, 0.0},
      {-1.0, -1.0, 0.3, 7.0, 0.3, 7.0},
      {0.06, -1.0, 0.0, 0.0, 0.06, 6.0},
      {-1.0, 10.0, 0.0, 0.0, 0.1, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given + c.givenDiam + c.straight);
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    for (YlRcBarAnchor& a : d->anchors) {
      a.givenLength = c.given;
      a.givenLengthDiam = c.givenDiam;
      a.straightLength = c.straight;
      a.straightLengthDiam = c.straightDiam;
    }
    YlRcBarDefinitionPtr back = YlRcBarDefinition::createObject();
    ASSERT_EQ(readRecord(back.get(), writeRecord(d.get())), eOk);
    for (const YlRcBarAnchor& a : back->anchors) {
      EXPECT_NEAR(a.straightLength, c.readStraight, 1e-12);
      EXPECT_NEAR(a.straightLengthDiam, c.readStraightDiam, 1e-9);
    }
    if (c.given < 0.0 && c.givenDiam < 0.0) EXPECT_EQ(writeRecord(back.get()), writeRecord(d.get()));
  }
}

TEST(BarDefinitionRecord, NothingTravelsThroughDxf) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  OdDbObjectId id;
  ASSERT_EQ(items.mergeDef(d.get(), id), 0);
  const std::string dxf = odDbSaveDxf(drawing.get());
  EXPECT_NE(dxf.find("YLRCBARDEFINITION"), std::string::npos);
  EXPECT_EQ(dxf.find("B500B"), std::string::npos);
}

TEST(BarDefinitionRecord, DrawingFilesRoundTripInStrictMode) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    YlRcBarItems items(db.get());
    for (int i = 1; i <= 3; ++i) {
      YlRcBarDefinitionPtr d = makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {2 + i, 0, 0}}, 0.01 * i);
      d->setNrItemSimple(i == 2 ? u"0" : u"5");
      d->setBarViewCut(u"A-A");
      // Stored definitions are solved: their anchors take the total length's surplus.
      d->solveBar(true, false);
      OdDbObjectId id;
      ASSERT_EQ(items.mergeDef(d.get(), id), 0);
    }
  }
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  YlRcBarItems items(back.get());
  OdArray<int32_t> marks = items.items();
  ASSERT_EQ(marks.size(), 2u);  // mark 0 is a temporary bar and takes no place in the list
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdInDatabase(u"6", id, back.get()), 0);
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
  ASSERT_FALSE(d.isNull());
  EXPECT_EQ(OdString(d->getBarViewCut()), OdString(u"A-A"));
  EXPECT_EQ(d->getSegNr(), 2);
  EXPECT_EQ(d->vertices->getAt(3)->point, OdGePoint3d(5, 0, 0));
  EXPECT_EQ(d->getBarDiameter(), 0.03);
  d.release();
  // Absent anchors pair their unrequested lengths on reading; from then on the drawing saves as it reads.
  const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
  OdDbDatabasePtr third = odDbLoadDrawing(again.data(), again.size(), strict);
  ASSERT_FALSE(third.isNull());
  EXPECT_EQ(odDbSaveDrawing(third.get()), again);
}

}  // namespace
