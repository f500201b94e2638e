// The records of the variants: golden typed streams of a ring and a spring, hostile spring counts, and a
// drawing holding every class saved and read back in strict mode.
#include <cmath>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "YlRcBarBaseDefinition.h"
#include "variants_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The definition part of a ring's record: no vertices, no anchors, no rounding steps, bar-to-axis.
void definitionPart(OdDbMemoryFiler* f, const OdChar* mark) {
  // The qualified call bypasses virtual dispatch and writes only the YlRcObject level of a fresh
  // object. Everything after it is spelled out by hand, so a change in the order, type or number
  // of the definition's fields shows up as a difference from these bytes. Int16 and Int32 must not
  // be interchanged, because a strict reader rejects the wrong type.
  YlRcBarDefinition::createObject()->YlRcObject::dwgOutFields(f);
  f->wrInt16(31);
  f->wrInt16(8);
  f->wrString(OdString(mark));
  f->wrString(OdString(u"B500B"));
  f->wrString(OdString(u""));
  f->wrString(OdString(u"R"));
  f->wrDouble(0.012);
  // Both anchors take their full eight fields in the stream even though the ring has none. Leaving
  // them out would shift every later field.
  for (int a = 0; a < 2; ++a) {
    f->wrInt16(0);
    f->wrDouble(4.0);
    f->wrDouble(1.5);
    f->wrVector3d(OdGeVector3d(0, 1, 0));
    f->wrDouble(0.12);
    f->wrDouble(10.0);
    f->wrDouble(0.12);
    f->wrDouble(10.0);
  }
  f->wrInt16(1);   // closing
  f->wrInt16(-1);  // working closing
  f->wrDouble(0.0);
  f->wrDouble(0.0);
  f->wrDouble(0.0);
  f->wrInt16(8);  // isolines
  f->wrVector3d(OdGeVector3d());
  f->wrVector3d(OdGeVector3d());
  f->wrBool(true);
  f->wrInt16(0);
  f->wrDouble(0.0);
  f->wrDouble(0.0);
  f->wrInt16(-1);
  f->wrDouble(4.0);
  f->wrDouble(7.0);
  f->wrString(OdString(u"?"));
  f->wrString(OdString(u"?"));
  f->wrPoint3d(OdGePoint3d());
  f->wrBool(false);
  f->wrInt16(0);
  f->wrSoftPointerId(OdDbObjectId::kNull);
  f->wrInt32(0);
  f->wrInt32(0);
  f->wrPoint3d(OdGePoint3d());
  f->wrVector3d(OdGeVector3d(0, 1, 0));
  f->wrVector3d(OdGeVector3d(-1, 0, 0));
  f->wrVector3d(OdGeVector3d(0, 0, 1));
  f->wrPoint3d(OdGePoint3d());
  f->wrBool(true);
  f->wrBool(false);
}

void ringPart(OdDbMemoryFiler* f, double angle) {
  // The values differ from one another so that two swapped fields would be noticed. After the
  // covers 0.03 and 0.04 come the ring diameter 0.5, the start angle 0.25 and the ring angle.
  f->wrInt16(1);   // first cover direction type
  f->wrInt16(-1);  // second
  f->wrDouble(0.03);
  f->wrDouble(0.04);
  f->wrDouble(0.5);
  f->wrDouble(0.25);
  f->wrDouble(angle);
}

std::vector<OdUInt8> goldenRing() {
  // Half a circle of diameter 0.5 under mark 9. The same bytes serve the ring and the yard ring,
  // whose records have the same layout.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  definitionPart(f.get(), u"9");
  ringPart(f.get(), kPi);
  return f->data();
}

// The spring's count is Int16, the yard spring's Int32.
std::vector<OdUInt8> goldenSpring(bool yard, int32_t count = 2) {
  // The count is written as given while the stream always holds two pairs, which lets a caller
  // announce more segments than there are. Each pair is a pitch and a distance: 0.1 at pitch 0.05
  // is 2 turns and 0.6 at pitch 0.15 is 4 turns.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  definitionPart(f.get(), u"10");
  ringPart(f.get(), 0.0);
  if (yard)
    f->wrInt32(count);
  else
    f->wrInt16(static_cast<OdInt16>(count));
  const double pairs[2][2] = {{0.05, 0.1}, {0.15, 0.6}};
  for (const auto& pair : pairs) {
    f->wrDouble(pair[0]);
    f->wrDouble(pair[1]);
  }
  return f->data();
}

// Strict mode must be on before the fields are read, since it turns a field of the wrong type into
// an error. The result is handed back unchecked so that callers can expect failures as well.
OdResult readRecord(OdDbObject* d, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return d->dwgInFields(f.get());
}

// Returns the whole record, base levels included, so it can be compared byte for byte with the
// golden streams.
std::vector<OdUInt8> writeRecord(const OdDbObject* d) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  d->dwgOutFields(f.get());
  return f->data();
}

TEST(VariantRecords, GoldenRingReadsSolvedAndWritesBackUnchanged) {
  for (bool yard : {false, true}) {
    OdDbObjectPtr object = yard ? OdDbObjectPtr(YlRcBarYardDefinitionRing::createObject())
                                : OdDbObjectPtr(YlRcBarDefinitionRing::createObject());
    ASSERT_EQ(readRecord(object.get(), goldenRing()), eOk) << yard;
    // A borrowed pointer: object holds the reference and has to outlive d. The cast works for both
    // classes because the yard ring is a YlRcBarDefinition too.
    const YlRcBarDefinition* d = static_cast<const YlRcBarDefinition*>(object.get());
    EXPECT_EQ(OdString(d->getNrItem()), OdString(u"9"));
    // The half circle is 18 steps of ten degrees plus the starting vertex, 19 in all.
    EXPECT_EQ(d->getVertNr(), 19) << yard;
    // Nothing here calls solveBar, so section points on the last vertex show that reading the
    // record has solved the ring.
    EXPECT_NE(d->vertices->getAt(18)->sectionPoints, nullptr);
    // Half the circumference of a circle of 0.5 is 0.25 times pi. The bar diameter of 0.012 adds
    // nothing because the record has the bar-to-axis flag set.
    EXPECT_NEAR(d->getLength(true, true, false, 0), 0.25 * kPi, 1e-12);
    // Written after the solve that reading triggers, so equality also proves that solving alters
    // none of the stored fields.
    EXPECT_EQ(writeRecord(object.get()), goldenRing()) << yard;
  }
  YlRcBarDefinitionRingPtr ring = YlRcBarDefinitionRing::createObject();
  ASSERT_EQ(readRecord(ring.get(), goldenRing()), eOk);
  TZBar::TzCoverDirType t1 = 0, t2 = 0;
  double c1 = 0, c2 = 0;
  ring->getRingCover(&t1, &t2, &c1, &c2);
  EXPECT_EQ(t1, 1);
  EXPECT_EQ(t2, -1);
  EXPECT_EQ(c1, 0.03);
  EXPECT_EQ(c2, 0.04);
  EXPECT_EQ(ring->getStartAngle(), 0.25);
  EXPECT_EQ(ring->getRingAngle(), kPi);
  // The yard ring's record holds no yard level: read back, it belongs to no base.
  YlRcBarYardDefinitionRingPtr yard = YlRcBarYardDefinitionRing::createObject();
  // The base is set before reading to show that the read leaves it alone, and the fresh object
  // below shows that without this call it is null.
  yard->setBaseId(hostDatabase()->getModelSpaceId());
  ASSERT_EQ(readRecord(yard.get(), goldenRing()), eOk);
  EXPECT_EQ(yard->getBaseId(), hostDatabase()->getModelSpaceId());
  EXPECT_TRUE(YlRcBarYardDefinitionRing::createObject()->getBaseId().isNull());
}

TEST(VariantRecords, GoldenSpringsCountInInt16AndInt32) {
  for (bool yard : {false, true}) {
    OdDbObjectPtr object = yard ? OdDbObjectPtr(YlRcBarYardDefinitionSpring::createObject())
                                : OdDbObjectPtr(YlRcBarDefinitionSpring::createObject());
    ASSERT_EQ(readRecord(object.get(), goldenSpring(yard)), eOk) << yard;
    const YlRcBarDefinition* d = static_cast<const YlRcBarDefinition*>(object.get());
    // Six turns of 36 steps plus the starting vertex give 217.
    EXPECT_EQ(d->getVertNr(), 217) << yard;
    // The height is the sum of the two distances, 0.1 + 0.6.
    EXPECT_NEAR(d->vertices->last()->point.z, 0.7, 1e-12);
    EXPECT_EQ(writeRecord(object.get()), goldenSpring(yard)) << yard;
    // The other count width is a type error in strict mode.
    OdDbObjectPtr other = yard ? OdDbObjectPtr(YlRcBarYardDefinitionSpring::createObject())
                               : OdDbObjectPtr(YlRcBarDefinitionSpring::createObject());
    // Only a failure is required here, not a particular code.
    EXPECT_NE(readRecord(other.get(), goldenSpring(!yard)), eOk) << yard;
  }
  // A spring without segments: count 0, read back with empty arrays and no vertices.
  YlRcBarDefinitionSpringPtr none = makeSpring(0.3, {}, {});
  // The same object is read into twice, so the second read also has to replace the empty arrays
  // left by the first.
  YlRcBarDefinitionSpringPtr back = YlRcBarDefinitionSpring::createObject();
  ASSERT_EQ(readRecord(back.get(), writeRecord(none.get())), eOk);
  EXPECT_EQ(back->getPitchLen(), 0);
  EXPECT_EQ(back->getVertNr(), 0);
  // Arrays of different lengths are written over their common pairs.
  YlRcBarDefinitionSpringPtr uneven = makeSpring(0.3, {0.1, 0.2}, {0.5});
  ASSERT_EQ(readRecord(back.get(), writeRecord(uneven.get())), eOk);
  // Two pitches and one distance share one pair, so each array comes back with a single entry and
  // the second pitch is dropped.
  EXPECT_EQ(back->getPitchLen(), 1);
  EXPECT_EQ(back->getDistLen(), 1);
}

TEST(VariantRecords, HostileSpringCountsLeaveTheSegmentsAsTheyWere) {
  for (bool yard : {false, true}) {
    // The counts are a negative one, one more than the two pairs in the stream, and one far beyond
    // it. All three fit in Int16, so the cast in goldenSpring leaves them intact for the plain
    // spring.
    for (int32_t count : {-1, 3, 30000}) {
      OdArray<double> before;
      if (yard) {
        // The spring starts with a segment whose values do not occur in the golden pairs. A reader
        // that stored pairs before noticing the bad count would therefore change the length or the
        // distance checked below.
        YlRcBarYardDefinitionSpringPtr s = makeYardSpring(0.3, {0.1}, {0.4});
        EXPECT_EQ(readRecord(s.get(), goldenSpring(true, count)), eInvalidInput) << count;
        EXPECT_EQ(s->getPitchLen(), 1);
        EXPECT_EQ(s->getDistArray()[0], 0.4);
      } else {
        YlRcBarDefinitionSpringPtr s = makeSpring(0.3, {0.1}, {0.4});
        EXPECT_EQ(readRecord(s.get(), goldenSpring(false, count)), eInvalidInput) << count;
        EXPECT_EQ(s->getPitchLen(), 1);
        EXPECT_EQ(s->getDistArray()[0], 0.4);
      }
    }
  }
}

TEST(VariantRecords, NoRingDataTravelsThroughDxf) {
  ScratchDrawing drawing;
  fileUnder(makeRing(0.4, kPi).get(), u"3", false);
  const std::string dxf = odDbSaveDxf(drawing.get());
  // The class name proves that the ring itself was written to the DXF. The text B500B then stands
  // for the definition's fields, and its absence shows that they were left out.
  EXPECT_NE(dxf.find("YLRCBARDEFINITIONRING"), std::string::npos);
  EXPECT_EQ(dxf.find("B500B"), std::string::npos);
}

TEST(VariantRecords, EveryClassRoundTripsThroughADrawingFileInStrictMode) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  fillEveryVariant(db.get());
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  // The options hold a pointer to the vector, so the vector must live as long as they are used.
  // Without the check that it stays empty, a load that succeeds with complaints would pass.
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  // Every class came back as itself.
  const char16_t* expected[][2] = {
      {u"YLRC_BAR_DICT", u"20"}, {u"YLRC_BAR_DICT", u"1"},  {u"YLRC_BAR_DICT", u"2"},  {u"YLRC_BAR_DICT", u"3"},
      {u"YLRC_BAR_DICT", u"4"},  {u"YLRC_YARD_DICT", u"1"}, {u"YLRC_YARD_DICT", u"2"}, {u"YLRC_YARD_DICT", u"3"},
      {u"YLRC_YARD_DICT", u"4"}, {u"YLRC_YARD_DICT", u"5"}};
  // Runs parallel to expected: entry i is the class filed under dictionary and mark i. A new class
  // needs a line in both lists at the same position, because the loop takes its length from
  // expected alone.
  const OdRxClass* classes[] = {YlRcBarBaseDefinition::desc(),       YlRcBarDefinitionRing::desc(),
                                YlRcBarDefinitionSpring::desc(),     YlRcBarDefinitionBinder::desc(),
                                YlRcBarDefinitionSpatial::desc(),    YlRcBarYardDefinition::desc(),
                                YlRcBarYardDefinitionRing::desc(),   YlRcBarYardDefinitionSpring::desc(),
                                YlRcBarYardDefinitionBinder::desc(), YlRcBarYardDefinitionSpatial::desc()};
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
  for (size_t i = 0; i < std::size(expected); ++i) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(expected[i][0]), OdDb::kForRead));
    ASSERT_FALSE(dict.isNull());
    OdDbObjectPtr object = dict->getAt(OdString(expected[i][1]), OdDb::kForRead);
    ASSERT_FALSE(object.isNull()) << i;
    // isA is compared rather than isKindOf, so an object that came back as a proxy or as a base
    // class fails.
    EXPECT_EQ(object->isA(), classes[i]) << i;
  }
  OdDbDictionaryPtr yards = OdDbDictionary::cast(named->getAt(OdString(u"YLRC_YARD_DICT"), OdDb::kForRead));
  YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(yards->getAt(OdString(u"1"), OdDb::kForRead));
  // The plain yard definition keeps its base through the file. The yard ring under mark 2 has a
  // null base, as its record has no place for one.
  EXPECT_FALSE(yard->getBaseId().isNull());
  EXPECT_TRUE(YlRcBarYardDefinition::cast(yards->getAt(OdString(u"2"), OdDb::kForRead))->getBaseId().isNull());
  YlRcBarYardDefinitionSpringPtr spring =
      YlRcBarYardDefinitionSpring::cast(yards->getAt(OdString(u"3"), OdDb::kForRead));
  EXPECT_EQ(spring->getPitchArray()[0], 0.1);
  // Three turns of 36 steps plus the starting vertex give 109.
  EXPECT_EQ(spring->getVertNr(), 109);
  // Releasing the pointers closes the objects opened for reading before the database is saved
  // again.
  yard.release();
  spring.release();
  yards.release();
  named.release();
  // From the first reading on the drawing saves as it reads.
  const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
  OdDbDatabasePtr third = odDbLoadDrawing(again.data(), again.size(), strict);
  ASSERT_FALSE(third.isNull());
  // The comparison is between the second and the third saving. The first one, saved, is left out
  // because the bytes need to be stable only after one reading.
  EXPECT_EQ(odDbSaveDrawing(third.get()), again);
}

}  // namespace

