// The row's record: the golden typed stream of its level, the older versions, newer and hostile records,
// a row without a path, and drawing files saved and read back in strict mode.
#include <cmath>
#include <functional>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "YlShPolyline.h"
#include "row_env.h"

namespace {

// The row comes from the caller instead of being made here, so a test can read into a row that
// already holds values and see what a refused read leaves in it. The result is returned unchecked
// because some tests expect a failure.
OdResult readRecord(YlRcBarRowReference* r, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return r->dwgInFields(f.get());
}

// The filer keeps its default type and id storage, unlike in fileAs and the record lambda below,
// so compare its bytes only with those of another default filer.
std::vector<OdUInt8> writeRecord(const YlRcBarRowReference* r) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  r->dwgOutFields(f.get());
  return f->data();
}

// A row with every field set: an arc in its path, two groups, indices, offsets and a fan centre.
YlRcBarRowReferencePtr fullRow(OdDbObjectId definition) {
  // The bulge of 0.5 makes the first segment an arc. The groups give the flat spacing list 2, 150,
  // 3, 200.
  YlRcBarRowReferencePtr row =
      makeRow(definition, {{0, 0, 0.5}, {1000, 0}, {1000, 800}}, 40, {{2, 150}, {3, 200}}, 60);
  row->angleInsert = 0.25;
  row->length = 1000;
  // The base offsets differ by one from the 40 and 60 that makeRow set for prvOds and posOds, so a
  // record that swaps a pair shows up in expectSameRow.
  row->prvOdsBase = 41;
  row->posOdsBase = 61;
  row->restStart = 5;
  row->restEnd = 6;
  row->skipBars = true;
  row->halfSkipDist = 75;
  row->rowKind = 3;
  row->fanCenter = OdGePoint3d(7, 8, 9);
  row->setIndDefArray(OdArray<int>({0, 1, -1}));
  row->refDirection = OdGeVector3d::kYAxis;
  return row;
}

// Kept apart from fullRow because a null offset array is a state of its own: olderRecord writes
// count 0 for it, and expectSameRow compares its presence before its values.
void addOffsets(YlRcBarRowReference* row) {
  row->offsetArray = new OdArray<OdGeVector3d>({OdGeVector3d(0.001, 0, 0), OdGeVector3d(0, 0.002, 0)});
}

// The row level as an older version wrote it: the path as the kit polyline's own record.
std::vector<OdUInt8> olderRecord(const YlRcBarRowReference* row, OdInt32 version) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  // The qualified call writes the reference part alone. A plain dwgOutFields would be virtual and
  // append the current row level as well.
  row->YlRcBarReference::dwgOutFields(f.get());
  f->wrInt32(version);
  for (double v : {row->angleInsert, row->length, row->prvOdsBase, row->posOdsBase, row->prvOds, row->posOds,
                   row->restStart, row->restEnd})
    f->wrDouble(v);
  f->wrBool(row->skipBars);
  f->wrDouble(row->halfSkipDist);
  f->wrInt8(static_cast<OdInt8>(row->rowKind));
  row->poly->dwgOutFields(f.get());
  f->wrVector3d(row->rowAxis);
  f->wrVector3d(row->refDirection);
  // The count is of numbers, not of groups: two groups write 4, then 2, 150, 3, 200.
  f->wrInt32(static_cast<OdInt32>(row->distArray->size()));
  for (double v : *row->distArray) f->wrDouble(v);
  f->wrInt32(static_cast<OdInt32>(row->indDefArray.size()));
  for (int i : row->indDefArray) f->wrInt32(i);
  // Version 0 ends with the indices, version 1 adds the fan centre and version 2 the offsets.
  // Version 3 is written here with the same fields as version 2.
  if (version >= 1) f->wrPoint3d(row->fanCenter);
  if (version >= 2) {
    f->wrInt32(row->offsetArray ? static_cast<OdInt32>(row->offsetArray->size()) : 0);
    if (row->offsetArray)
      for (const OdGeVector3d& v : *row->offsetArray) f->wrVector3d(v);
  }
  return f->data();
}

// Values that are stored as they are must match exactly; path coordinates and bulges get a small
// tolerance. pathOf gives x and y only, so a difference in height goes unnoticed here.
void expectSameRow(const YlRcBarRowReference* a, const YlRcBarRowReference* b, const char* what) {
  EXPECT_EQ(a->rowVersion, b->rowVersion) << what;
  EXPECT_EQ(a->angleInsert, b->angleInsert) << what;
  EXPECT_EQ(a->length, b->length) << what;
  EXPECT_EQ(a->prvOdsBase, b->prvOdsBase) << what;
  EXPECT_EQ(a->posOdsBase, b->posOdsBase) << what;
  EXPECT_EQ(a->prvOds, b->prvOds) << what;
  EXPECT_EQ(a->posOds, b->posOds) << what;
  EXPECT_EQ(a->restStart, b->restStart) << what;
  EXPECT_EQ(a->restEnd, b->restEnd) << what;
  EXPECT_EQ(a->skipBars, b->skipBars) << what;
  EXPECT_EQ(a->halfSkipDist, b->halfSkipDist) << what;
  EXPECT_EQ(a->rowKind, b->rowKind) << what;
  EXPECT_EQ(a->rowAxis, b->rowAxis) << what;
  EXPECT_EQ(a->refDirection, b->refDirection) << what;
  EXPECT_EQ(groupsOf(a), groupsOf(b)) << what;
  EXPECT_EQ(a->indDefArray, b->indDefArray) << what;
  EXPECT_EQ(a->fanCenter, b->fanCenter) << what;
  EXPECT_EQ(a->offsetArray != nullptr, b->offsetArray != nullptr) << what;
  // Guards the dereference: where only one row has offsets, the line above has already failed and
  // there is nothing to compare.
  if (a->offsetArray && b->offsetArray) {
    EXPECT_EQ(*a->offsetArray, *b->offsetArray) << what;
  }
  const std::vector<PathVertex> pa = pathOf(a), pb = pathOf(b);
  // A differing count leaves this helper before the loop can index past the end of pb. The calling
  // test goes on, and the last two comparisons are skipped.
  ASSERT_EQ(pa.size(), pb.size()) << what;
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_NEAR(pa[i].x, pb[i].x, 1e-9) << what;
    EXPECT_NEAR(pa[i].y, pb[i].y, 1e-9) << what;
    EXPECT_NEAR(pa[i].bulge, pb[i].bulge, 1e-12) << what;
  }
  EXPECT_EQ(a->insPoint, b->insPoint) << what;
  EXPECT_EQ(a->barDefinitionId, b->barDefinitionId) << what;
}

// The expected bytes are put together value by value instead of by the row's own writer, so a
// change of order, width or version at this level breaks the comparison even when reading and
// writing still agree with each other.
TEST(BarRowRecord, GoldenStreamOfTheRowLevel) {
  ScratchDrawing drawing;
  // The numbers fit the path: 40 + 3 * 150 + 10 = 500.
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {500, 0}}, 40, {{3, 150}}, 10);
  row->length = 500;
  row->angleInsert = -1;
  row->setIndDefArray(OdArray<int>({2}));
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  // The reference part is taken from its own writer, so this test fixes only the bytes that follow
  // it.
  row->YlRcBarReference::dwgOutFields(f.get());
  f->wrInt32(4);
  // In order: angle, length, base offsets 40 and 10, current offsets 40 and 10, and the two rest
  // spaces.
  for (double v : {-1.0, 500.0, 40.0, 10.0, 40.0, 10.0, 0.0, 0.0}) f->wrDouble(v);
  f->wrBool(false);
  f->wrDouble(0.0);
  f->wrInt8(0);
  // The path as a shape polyline: the entity block, the class header, the vertices.
  f->wrInt32(2);
  f->wrSoftPointerId(OdDbObjectId());
  f->wrDouble(1.0);
  f->wrInt16(-1);
  f->wrInt16(256);
  f->wrSoftPointerId(OdDbObjectId());
  f->wrInt32(31);
  f->wrInt32(1);
  f->wrInt32(-1);
  // Two vertices follow, each a point and then a double, which is 0.0 on this straight path.
  f->wrInt32(2);
  f->wrPoint3d(OdGePoint3d(0, 0, 0));
  f->wrDouble(0.0);
  f->wrPoint3d(OdGePoint3d(500, 0, 0));
  f->wrDouble(0.0);
  f->wrVector3d(OdGeVector3d::kZAxis);
  f->wrBool(false);
  // The row axis comes before the reference direction, as in olderRecord; swapped, Z and X would
  // change places.
  f->wrVector3d(OdGeVector3d::kZAxis);
  f->wrVector3d(OdGeVector3d::kXAxis);
  // One group makes two numbers, and its count of 3 is stored as a double like the spacing.
  f->wrInt32(2);
  f->wrDouble(3);
  f->wrDouble(150);
  // One index follows, the 2 set above.
  f->wrInt32(1);
  f->wrInt32(2);
  // An unset fan centre is still written, as the origin, and the missing offsets as a count of 0.
  f->wrPoint3d(OdGePoint3d::kOrigin);
  f->wrInt32(0);
  const std::vector<OdUInt8> golden = f->data();
  EXPECT_EQ(writeRecord(row.get()), golden);
  YlRcBarRowReferencePtr back = YlRcBarRowReference::createObject();
  ASSERT_EQ(readRecord(back.get(), golden), eOk);
  expectSameRow(back.get(), row.get(), "golden");
  // Writing the row just read must give the same bytes, which also covers stored values that
  // expectSameRow does not look at.
  EXPECT_EQ(writeRecord(back.get()), golden);
}

TEST(BarRowRecord, OlderVersionsReadAndWriteBackAsTheCurrentOne) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = fullRow(addStraightBar(drawing.get()));
  addOffsets(row.get());
  for (OdInt32 version : {0, 1, 2, 3}) {
    YlRcBarRowReferencePtr read = YlRcBarRowReference::createObject();
    ASSERT_EQ(readRecord(read.get(), olderRecord(row.get(), version)), eOk) << version;
    // The row remembers the version it was read from, but writing does not repeat it: the second
    // read below finds 4.
    EXPECT_EQ(read->rowVersion, version);
    // A field that the older record lacks keeps the value of a new row: the origin here, and no
    // offset array on the next line.
    EXPECT_EQ(read->fanCenter, version >= 1 ? row->fanCenter : OdGePoint3d::kOrigin) << version;
    EXPECT_EQ(read->offsetArray != nullptr, version >= 2) << version;
    // Written again it is a version 4 record with the same values.
    YlRcBarRowReferencePtr again = YlRcBarRowReference::createObject();
    ASSERT_EQ(readRecord(again.get(), writeRecord(read.get())), eOk) << version;
    EXPECT_EQ(again->rowVersion, 4);
    // expectSameRow compares versions too, so the older number is levelled first and only the
    // values are left to differ.
    read->rowVersion = 4;
    expectSameRow(again.get(), read.get(), "older");
    // From version 2 on the record holds every field, so the result must also match the row that
    // the record was made from.
    if (version >= 2) expectSameRow(again.get(), row.get(), "older, all fields");
  }
}

TEST(BarRowRecord, NewerVersionsAreRefusedAndHostileCountsLeaveTheRowAsItWas) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = fullRow(addStraightBar(drawing.get()));
  addOffsets(row.get());
  std::vector<OdUInt8> newer = olderRecord(row.get(), 3);
  YlRcBarRowReferencePtr probe = YlRcBarRowReference::createObject();
  // Patch the version: it follows the reference part.
  OdDbMemoryFilerPtr base = OdDbMemoryFiler::createObject();
  row->YlRcBarReference::dwgOutFields(base.get());
  // The length of the reference part is the position of the version number, because olderRecord
  // begins with the same bytes.
  const size_t at = base->data().size();
  std::vector<OdUInt8> five = olderRecord(row.get(), 2);
  OdDbMemoryFilerPtr version = OdDbMemoryFiler::createObject();
  version->wrInt32(5);
  // Overwrites the version in place. Both numbers are 32-bit integers, so nothing after them
  // shifts and only the version can cause the refusal.
  std::copy(version->data().begin(), version->data().end(), five.begin() + static_cast<long>(at));
  EXPECT_EQ(readRecord(probe.get(), five), eMakeMeProxy);

  struct Case {
    const char* what;
    size_t countIndex;  // which count of the row level to spoil: spacings, indices, offsets, group 0's spaces
    OdInt32 value;
    // Read only by the cases with countIndex 3. It replaces the first number of the spacing list
    // and leaves the list's own count correct.
    double spaces = 0.0;
  };
  // The large counts ask for far more than the record holds: 1 << 28 spacings of 8 bytes would be
  // 2 GiB. The group of 2147483647 spaces breaks a different rule, the bound on the bars of one
  // row, in a list of the right length.
  const Case cases[] = {
      {"negative spacing count", 0, -2},   {"spacing count beyond the stream", 0, 1 << 28},
      {"negative index count", 1, -1},     {"index count beyond the stream", 1, 1 << 29},
      {"negative offset count", 2, -3},    {"offset count beyond the stream", 2, 1 << 27},
      {"more bars than a row lays", 3, 0, 2147483647.0}, {"a space count of no number", 3, 0, std::nan("")},
  };
  const std::vector<OdUInt8> good = writeRecord(row.get());
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr target = YlRcBarRowReference::createObject();
    // The target holds a complete row before the bad read, so any field that a failed read
    // overwrites shows in the last check.
    ASSERT_EQ(readRecord(target.get(), good), eOk);
    // Rebuild the record with one count spoiled.
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
    // The good record is read in step with the writing of the spoiled one. Each value has to be
    // taken in stored order, or everything copied after it is misplaced.
    in->setData(good);
    target->YlRcBarReference::dwgOutFields(f.get());
    // Used only to move the input past the reference part, whose bytes the line above has already
    // written from the target.
    YlRcBarReferencePtr skip = YlRcBarReference::createObject();
    skip->dwgInFields(in.get());
    f->wrInt32(in->rdInt32());
    for (int i = 0; i < 8; ++i) f->wrDouble(in->rdDouble());
    f->wrBool(in->rdBool());
    f->wrDouble(in->rdDouble());
    f->wrInt8(in->rdInt8());
    // The path's length in the record depends on its vertices, so it is copied by a shape polyline
    // that reads and writes itself. The smart pointer takes over the new object without adding a
    // reference.
    YlShPolylinePtr shape(new YlShPolyline, kOdRxObjAttach);
    ASSERT_EQ(shape->grDwgInFields(in.get()), eOk);
    shape->grDwgOutFields(f.get());
    f->wrVector3d(in->rdVector3d());
    f->wrVector3d(in->rdVector3d());
    const OdInt32 n = in->rdInt32();
    // Only the written count is false. The loop still runs over the true n, so the input stays in
    // step for the fields after it.
    f->wrInt32(c.countIndex == 0 ? c.value : n);
    for (OdInt32 i = 0; i < n; ++i) {
      const double v = in->rdDouble();
      // Item 0 is the number of spaces in group 0, which is 2 in the good record.
      f->wrDouble(c.countIndex == 3 && i == 0 ? c.spaces : v);
    }
    const OdInt32 m = in->rdInt32();
    f->wrInt32(c.countIndex == 1 ? c.value : m);
    for (OdInt32 i = 0; i < m; ++i) f->wrInt32(in->rdInt32());
    f->wrPoint3d(in->rdPoint3d());
    const OdInt32 k = in->rdInt32();
    f->wrInt32(c.countIndex == 2 ? c.value : k);
    for (OdInt32 i = 0; i < k; ++i) f->wrVector3d(in->rdVector3d());
    EXPECT_NE(readRecord(target.get(), f->data()), eOk) << c.what;
    // Equal bytes show that the refused read changed nothing that the record stores.
    EXPECT_EQ(writeRecord(target.get()), good) << c.what;
  }
  (void)newer;
}

// A row as a later version would file it: the row level starts with version 5.
struct FutureRow : YlRcBarRowReference {
  // The reference part stays readable, then come version 5 and two values in a layout that the
  // row's reader does not know. The struct declares no runtime class of its own, so it is filed
  // under the class it inherits.
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    YlRcBarReference::dwgOutFields(filer);
    filer->wrInt32(5);
    filer->wrDouble(1.5);
    filer->wrInt32(77);
  }
};

TEST(BarRowRecord, ARowOfANewerVersionInADrawingStaysAProxyThatSavesBackUnchanged) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId rowId;
  std::vector<OdUInt8> stored;
  {
    OdSmartPtr<FutureRow> row(new FutureRow, kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The id belongs to this database. Its handle is what finds the same object in the loaded
    // drawing.
    rowId = space->appendOdDbEntity(row.get());
  }
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions options;
  std::vector<OdString> warnings;
  options.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), options);
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"proxy"), std::u16string::npos);
  // The object still opens under its handle, but it is not a row, so the cast gives null.
  EXPECT_TRUE(YlRcBarRowReference::cast(back->getOdDbObjectId(rowId.getHandle()).openObject().get()).isNull());
  const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
  EXPECT_EQ(again, saved);
}

TEST(BarRowRecord, ARowWithoutAPathWritesAnEmptyPathReadBackAsNone) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->appendDist(2, 100);
  YlRcBarRowReferencePtr back = YlRcBarRowReference::createObject();
  ASSERT_EQ(readRecord(back.get(), writeRecord(row.get())), eOk);
  // An empty stored path comes back as a null pointer, not as a polyline without vertices.
  EXPECT_TRUE(back->poly.isNull());
  EXPECT_EQ(groupsOf(back.get()), groupsOf(row.get()));
  EXPECT_EQ(writeRecord(back.get()), writeRecord(row.get()));
}

TEST(BarRowRecord, DrawingFilesRoundTripInStrictModeAndDxfCarriesOnlyTheReference) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId definition;
  {
    YlRcBarItems items(db.get());
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    d->setNrItemSimple(u"4");
    ASSERT_EQ(items.mergeDef(d.get(), definition), 0);
  }
  YlRcBarRowReferencePtr row = fullRow(definition);
  addOffsets(row.get());
  OdDbObjectId rowId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    rowId = space->appendOdDbEntity(row.get());
  }
  // The DXF text is searched for the class name only; its values are not compared.
  const std::string dxf = odDbSaveDxf(db.get());
  EXPECT_NE(dxf.find("YlRcBarRowReference"), std::string::npos);
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  {
    YlRcBarRowReferencePtr r =
        YlRcBarRowReference::cast(back->getOdDbObjectId(rowId.getHandle()).safeOpenObject().get());
    ASSERT_FALSE(r.isNull());
    // Ids differ between drawings, so the expected row is built anew on the definition id found in
    // the loaded one.
    YlRcBarRowReferencePtr expected = fullRow(r->barDefinitionId);
    addOffsets(expected.get());
    // Copied from the row that was read, so this comparison says nothing about the insertion
    // point.
    expected->insPoint = r->insPoint;
    expectSameRow(r.get(), expected.get(), "drawing");
  }
  const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
  OdDbDatabasePtr third = odDbLoadDrawing(again.data(), again.size(), strict);
  ASSERT_FALSE(third.isNull());
  // The save of the loaded drawing is the yardstick here: loading it once more and saving must
  // repeat it byte for byte.
  EXPECT_EQ(odDbSaveDrawing(third.get()), again);
}

// The path of a row laid in a drawing carries the row's layer: read back, it keeps that layer, so a drawing
// opened and saved again writes the row as it was stored, save after save.
TEST(BarRowRecord, ThePathKeepsItsLayerSoTheRowSavesBackAsStored) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId layerId;
  {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Bars");
    layerId = layers->add(layer.get());
  }
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(db.get()), {{0, 0}, {500, 0}}, 40, {{3, 150}}, 10);
  row->poly->setLayer(layerId);
  OdDbObjectId rowId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    rowId = space->appendOdDbEntity(row.get());
  }
  // Ids as handles: the same record in another drawing writes the same bytes.
  auto record = [](const YlRcBarRowReference* r) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    r->dwgOutFields(f.get());
    return f->data();
  };
  const std::vector<OdUInt8> first = record(row.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr current = db;
  // The second round starts from the drawing loaded in the first, so a layer lost or changed by
  // loading would show in the next save.
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    const std::vector<OdUInt8> saved = odDbSaveDrawing(current.get());
    current = odDbLoadDrawing(saved.data(), saved.size(), strict);
    ASSERT_FALSE(current.isNull());
    YlRcBarRowReferencePtr back =
        YlRcBarRowReference::cast(current->getOdDbObjectId(rowId.getHandle()).safeOpenObject().get());
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(back->poly.isNull());
    // Handles are compared because the two layer ids belong to different databases.
    EXPECT_EQ(back->poly->layerId().getHandle(), layerId.getHandle());
    EXPECT_EQ(record(back.get()), first);
  }
}

}  // namespace

namespace {

std::vector<OdUInt8> fileAs(const YlRcBarRowReference* row, OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  f->setDatabase(row->database());
  row->dwgOutFields(f.get());
  return f->data();
}

YlRcBarRowReferencePtr readAs(const std::vector<OdUInt8>& bytes, OdDb::FilerType type) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  f->setStrict(true);
  f->setData(bytes);
  // EXPECT instead of ASSERT, since a function that returns a value cannot use the latter. A
  // failed read is reported and the row is returned all the same.
  EXPECT_EQ(row->dwgInFields(f.get()), eOk);
  return row;
}

// Paths turned out of the XY plane, far from the origin too, with arcs: world to plan and back is not exact
// there, yet a row read and filed again files the very bytes it read, trip after trip, through each filer.
TEST(BarRowRecord, ATiltedPathFilesTheBytesItWasReadFrom) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  struct Case {
    const char* what;
    OdGeVector3d axis;
    double angle;
    OdGeVector3d shift;
  };
  const double pi = 3.14159265358979323846;
  const Case cases[] = {
      {"about X", OdGeVector3d::kXAxis, 0.7, OdGeVector3d()},
      {"about a skew axis, far off", OdGeVector3d(1, 2, 3), 1.1, OdGeVector3d(1e6, -2.5e5, 4e4)},
      {"upside down", OdGeVector3d(1, 1, 0), pi, OdGeVector3d(456.53, 123.25, -7)},
      {"nearly standing", OdGeVector3d::kYAxis, pi / 2 - 1e-3, OdGeVector3d(3e5, 3e5, 3e5)},
  };
  const OdDb::FilerType filers[] = {OdDb::kFileFiler, OdDb::kUndoFiler, OdDb::kCopyFiler};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarRowReferencePtr row =
        makeRow(definition, {{0, 0, 0.4}, {1000.1, 0.3}, {1000.7, 800.9, -0.3}, {-200.2, 900.5}}, 40, {{3, 150}}, 60);
    // The rotation applies first, then the shift. Its centre lies off the origin, so the "about X"
    // case moves the path too, although its shift is zero.
    row->poly->transformBy(OdGeMatrix3d::translation(c.shift) *
                           OdGeMatrix3d::rotation(c.angle, c.axis.normal(), OdGePoint3d(17.3, -4.1, 2.9)));
    // Makes sure that the case does leave the plan: half a turn about (1, 1, 0), for example,
    // takes the normal from Z to -Z.
    ASSERT_FALSE(row->poly->normal().isEqualTo(OdGeVector3d::kZAxis));
    for (OdDb::FilerType type : filers) {
      SCOPED_TRACE(type);
      const std::vector<OdUInt8> first = fileAs(row.get(), type);
      YlRcBarRowReferencePtr current = row;
      for (int trip = 1; trip <= 3; ++trip) {
        // Each trip starts from the row of the trip before, so a rounding error in the last digit
        // could add up. The result is still compared with the first bytes.
        current = readAs(fileAs(current.get(), type), type);
        EXPECT_TRUE(fileAs(current.get(), type) == first) << "trip " << trip;
      }
      // A copy files what its source read.
      YlRcBarRowReferencePtr copy(new YlRcBarRowReference(*current, false, 1.0), kOdRxObjAttach);
      EXPECT_TRUE(fileAs(copy.get(), type) == first);
    }
  }
}

// A path changed after a read, by the row or through the path it hands out, files the change; put back as
// it was read, it files the bytes read again.
TEST(BarRowRecord, APathChangedAfterAReadFilesTheChange) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0, 0.2}, {1000, 0}, {1000, 800}}, 40, {{3, 150}}, 60);
  row->poly->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5e4, 7e3, 11)) *
                         OdGeMatrix3d::rotation(0.9, OdGeVector3d(1, 2, 3).normal(), OdGePoint3d::kOrigin));
  const std::vector<OdUInt8> filed = fileAs(row.get(), OdDb::kUndoFiler);
  // Each change gets a fresh row read from the same bytes, so the changes do not add up.
  const auto changed = [&](const std::function<void(YlRcBarRowReference*)>& change) {
    YlRcBarRowReferencePtr read = readAs(filed, OdDb::kUndoFiler);
    change(read.get());
    const std::vector<OdUInt8> bytes = fileAs(read.get(), OdDb::kUndoFiler);
    // Checks that the changed record can be read and keeps its number of vertices. With the path
    // released, both sides are 0.
    EXPECT_EQ(pathOf(readAs(bytes, OdDb::kUndoFiler).get()).size(), pathOf(read.get()).size());
    return bytes;
  };
  OdGePoint3d start;
  row->poly->getPointAt(0, start);
  const std::vector<OdUInt8> moved =
      changed([](YlRcBarRowReference* r) { r->movePoly(OdGeVector3d(0, 0, 0.5), false, false); });
  EXPECT_TRUE(moved != filed);
  OdGePoint3d movedStart;
  readAs(moved, OdDb::kUndoFiler)->poly->getPointAt(0, movedStart);
  EXPECT_NE(movedStart, start);
  // The bulge is set on the polyline itself, with no row method called after it, so filing has to
  // notice the change in the path.
  const std::vector<OdUInt8> bulged = changed([](YlRcBarRowReference* r) { r->getPoly()->setBulgeAt(1, 0.5); });
  EXPECT_TRUE(bulged != filed);
  EXPECT_EQ(readAs(bulged, OdDb::kUndoFiler)->poly->getBulgeAt(1), 0.5);
  EXPECT_TRUE(changed([](YlRcBarRowReference* r) { r->reversePoly(); }) != filed);
  EXPECT_TRUE(changed([](YlRcBarRowReference* r) { r->poly.release(); }) != filed);
  // Vertex 1 goes one unit along x and back to the exact point saved in p. Equal bytes show that
  // the path's values decide, not the fact that it was touched.
  EXPECT_TRUE(changed([](YlRcBarRowReference* r) {
                OdGePoint2d p;
                r->poly->getPointAt(1, p);
                r->poly->setPointAt(1, OdGePoint2d(p.x + 1, p.y));
                r->poly->setPointAt(1, p);
              }) == filed);
}

}  // namespace
