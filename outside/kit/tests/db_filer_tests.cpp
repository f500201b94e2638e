// The typed memory filer: round trips, strict reading, truncated images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "DbResBuf.h"
#include "DbSelectionSet.h"
#include "DbXrecord.h"
#include "db_test_util.h"

namespace {
// A strict filer refuses a field read as another type, while a lenient one converts between
// numbers and between kinds of id.
OdDbMemoryFilerPtr newFiler(bool strict) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(strict);
  return f;
}

// Must stay in step with readEveryType, field for field: the image is read in the order written
// and a strict reader refuses a field of another type. The values are picked to show losses, such
// as negative numbers near a type's limit, text outside ASCII, bytes above 127 and, for the hard
// owner, a null id.
void writeEveryType(OdDbDwgFiler* f, const OdDbObjectId& id) {
  f->wrBool(true);
  f->wrInt8(-8);
  f->wrInt16(-16000);
  f->wrInt32(-2000000000);
  f->wrInt64(-9000000000000000000LL);
  f->wrDouble(3.25);
  f->wrString(OdString(u"Bew\u00E4hrung \u4E2D"));
  const OdUInt8 bytes[5] = {0, 1, 2, 254, 255};
  f->wrBytes(bytes, 5);
  f->wrDbHandle(OdDbHandle(0x2A));
  f->wrSoftOwnershipId(id);
  f->wrHardOwnershipId(OdDbObjectId());
  f->wrHardPointerId(id);
  f->wrSoftPointerId(id);
  f->wrPoint2d(OdGePoint2d(1, 2));
  f->wrPoint3d(OdGePoint3d(1, 2, 3));
  f->wrVector2d(OdGeVector2d(4, 5));
  f->wrVector3d(OdGeVector3d(4, 5, 6));
  f->wrScale3d(OdGeScale3d(7, 8, 9));
}

// The EXPECT checks report a wrong value and go on, but a read that fails throws OdError out of
// this function, so a caller working on a cut image has to catch it.
void readEveryType(OdDbDwgFiler* f, const OdDbObjectId& id) {
  EXPECT_TRUE(f->rdBool());
  EXPECT_EQ(f->rdInt8(), -8);
  EXPECT_EQ(f->rdInt16(), -16000);
  EXPECT_EQ(f->rdInt32(), -2000000000);
  EXPECT_EQ(f->rdInt64(), -9000000000000000000LL);
  EXPECT_EQ(f->rdDouble(), 3.25);
  EXPECT_EQ(f->rdString(), OdString(u"Bew\u00E4hrung \u4E2D"));
  OdUInt8 bytes[5] = {};
  f->rdBytes(bytes, 5);
  // 254 would come back as -2 if the bytes passed through a signed type.
  EXPECT_EQ(bytes[3], 254);
  EXPECT_EQ(f->rdDbHandle(), OdDbHandle(0x2A));
  EXPECT_EQ(f->rdSoftOwnershipId(), id);
  EXPECT_TRUE(f->rdHardOwnershipId().isNull());
  EXPECT_EQ(f->rdHardPointerId(), id);
  EXPECT_EQ(f->rdSoftPointerId(), id);
  EXPECT_EQ(f->rdPoint2d(), OdGePoint2d(1, 2));
  EXPECT_EQ(f->rdPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(f->rdVector2d(), OdGeVector2d(4, 5));
  EXPECT_EQ(f->rdVector3d(), OdGeVector3d(4, 5, 6));
  EXPECT_EQ(f->rdScale3d(), OdGeScale3d(7, 8, 9));
}
}  // namespace

TEST(DbMemoryFilerTest, EveryTypeRoundTripsInBothIdForms) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId id = db->getLayerZeroId();
  // Ids can be stored as they are or as handles. A handle means something only within a drawing,
  // so the filer is given its database before anything is written or read.
  for (auto storage : {OdDbMemoryFiler::kIdsAsIds, OdDbMemoryFiler::kIdsAsHandles}) {
    OdDbMemoryFilerPtr f = newFiler(true);
    f->setDatabase(db);
    f->setIdStorage(storage);
    writeEveryType(f, id);
    // Writing leaves the position at the end of the image and reading goes on from that same
    // position, so the filer has to go back to the start first.
    f->rewind();
    readEveryType(f, id);
    EXPECT_TRUE(f->atEnd());
    EXPECT_EQ(f->filerStatus(), eOk);
  }
}

TEST(DbMemoryFilerTest, StrictModeReportsAFieldReadAsAnotherType) {
  OdDbMemoryFilerPtr f = newFiler(true);
  f->wrInt32(31);
  f->wrString(OdString(u"x"));
  f->rewind();
  try {
    f->rdInt16();
    // Reached only when rdInt16 did not throw; without it a missing error would pass unnoticed
    // until the status check.
    FAIL() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eWrongFieldType);
    // The message has to name the type that is stored, which is what someone tracing a misread
    // stream needs.
    EXPECT_NE(narrow(e.description()).find("Int32"), std::string::npos) << narrow(e.description());
  }
  EXPECT_EQ(f->filerStatus(), eWrongFieldType);
  // Nothing was consumed: the field reads with its own type.
  EXPECT_EQ(f->tell(), 0u);
  EXPECT_EQ(f->rdInt32(), 31);
  // The second mismatch also leaves the position on its field: the string can still be read by the
  // next line.
  EXPECT_THROW(f->rdDouble(), OdError);
  EXPECT_EQ(f->rdString(), OdString(u"x"));
}

// The status tells the first failure, whatever failed after it, until the filer is given new data.
TEST(DbMemoryFilerTest, TheStatusKeepsTheFirstFailure) {
  OdDbMemoryFilerPtr f = newFiler(true);
  f->wrInt32(31);
  f->rewind();
  // Two different failures in a row: a wrong type first, then, once the only field is consumed, a
  // read past the end. The status has to stay at the first although the second also threw.
  EXPECT_THROW(f->rdInt16(), OdError);
  EXPECT_EQ(f->rdInt32(), 31);
  EXPECT_THROW(f->rdInt32(), OdError);  // past the end
  EXPECT_EQ(f->filerStatus(), eWrongFieldType);

  const std::vector<OdUInt8> image = f->data();
  // Handing the filer data, even the same bytes, clears the status and starts a new record of
  // failures.
  f->setData(image);
  EXPECT_EQ(f->filerStatus(), eOk);
  // The same two failures in the opposite order. Together with the first half this shows that the
  // earlier failure is kept, not that one code outranks the other.
  f->seek(0, OdDb::kSeekFromEnd);
  EXPECT_THROW(f->rdInt32(), OdError);
  f->rewind();
  EXPECT_THROW(f->rdDouble(), OdError);
  EXPECT_EQ(f->filerStatus(), eEndOfFile);
}

TEST(DbMemoryFilerTest, LenientModeConvertsNumbersAndIdsOnly) {
  OdDbMemoryFilerPtr f = newFiler(false);
  f->wrInt32(300);
  f->wrDouble(2.0);
  f->wrSoftPointerId(OdDbObjectId());
  f->wrString(OdString(u"text"));
  f->rewind();
  // 300 fits an Int16 although it was stored as an Int32, the double 2.0 becomes the integer 2,
  // and a soft pointer id is accepted as a hard one.
  EXPECT_EQ(f->rdInt16(), 300);
  EXPECT_EQ(f->rdInt32(), 2);
  EXPECT_TRUE(f->rdHardPointerId().isNull());
  // Text is never a number.
  EXPECT_THROW(f->rdInt32(), OdError);
}

// A converted number must fit the integer kind read (NaN fits none): else the field is refused, the
// position stays on it, and nothing undefined happens.
TEST(DbMemoryFilerTest, LenientModeRefusesNumbersThatDoNotFit) {
  // Whether a number fits is judged after its fraction is dropped: 127.9 becomes 127 and -128.9
  // becomes -128, both within 8 bits, while 128.0 and -129.0 are the first whole numbers outside.
  // For 64 bits the limits are uneven: -2^63 is the lowest value and fits, but 2^63 is one more
  // than the highest. 1e-300 simply becomes 0.
  struct Case {
    double stored;
    int kind;  // 8, 16, 32, 64
    bool fits;
  } cases[] = {
      {127.9, 8, true},       {-128.9, 8, true},          {128.0, 8, false},       {-129.0, 8, false},
      {32767.0, 16, true},    {70000.0, 16, false},       {-2147483648.0, 32, true}, {2147483648.0, 32, false},
      {1e300, 32, false},     {-0x1p63, 64, true},        {0x1p63, 64, false},      {1e-300, 16, true},
      {INFINITY, 32, false},  {-INFINITY, 64, false},     {NAN, 8, false},          {NAN, 64, false},
  };
  for (const Case& c : cases) {
    OdDbMemoryFilerPtr f = newFiler(false);
    f->wrDouble(c.stored);
    f->rewind();
    // Every kind is brought to double so that one comparison serves all. Nothing is lost by it for
    // 64 bits, as the only such case that fits is -2^63, which a double holds exactly.
    const auto read = [&]() -> double {
      switch (c.kind) {
        case 8: return f->rdInt8();
        case 16: return f->rdInt16();
        case 32: return f->rdInt32();
        default: return static_cast<double>(f->rdInt64());
      }
    };
    if (c.fits) {
      EXPECT_EQ(read(), std::trunc(c.stored)) << c.stored << " as " << c.kind;
    } else {
      EXPECT_THROW(read(), OdError) << c.stored << " as " << c.kind;
      EXPECT_EQ(f->tell(), 0u);
    }
  }
}

// A merge style with no enumerator is damage in a dictionary's or an xrecord's stream.
TEST(DbMemoryFilerTest, MergeStyleWithoutAnEnumeratorIsRefused) {
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  // A known style is set so that its field can be found in the image by its bytes; the same is
  // done for the xrecord.
  dict->setMergeStyle(OdDb::kDrcMangleName);
  OdDbXrecordPtr xrec = OdDbXrecord::createObject();
  xrec->setMergeStyle(OdDb::kDrcMangleName);
  for (OdDbObject* o : {static_cast<OdDbObject*>(dict.get()), static_cast<OdDbObject*>(xrec.get())}) {
    OdDbMemoryFilerPtr out = newFiler(true);
    o->dwgOutFields(out);
    std::vector<OdUInt8> image = out->data();
    const OdUInt8 field[] = {3, 4, 0};  // Int16 tag, kDrcMangleName
    // The position of the field's tag byte. When the pattern is not found, search answers the end,
    // so the position equals the image's size and the assertion below stops the test before
    // anything is overwritten.
    const auto at = std::search(image.begin(), image.end(), std::begin(field), std::end(field)) - image.begin();
    ASSERT_LT(std::size_t(at), image.size());
    // 0 and 5 are the two ends of the accepted range, -1 and 6 lie just outside it, and 47 is far
    // out.
    for (OdInt16 style : {OdInt16(0), OdInt16(5), OdInt16(-1), OdInt16(6), OdInt16(47)}) {
      // Only the two value bytes after the tag are replaced, so the field still reads as an Int16
      // and the value alone is at fault. Each round overwrites the same two bytes, so the styles
      // do not add up.
      std::memcpy(&image[at + 1], &style, 2);
      OdDbMemoryFilerPtr in = newFiler(true);
      in->setData(image);
      OdDbObjectPtr fresh = o->isA()->create();
      // A bad value comes back as a result code here, not as an exception.
      EXPECT_EQ(fresh->dwgInFields(in), style >= 0 && style <= 5 ? eOk : eInvalidInput)
          << (o == dict.get() ? "dictionary " : "xrecord ") << style;
    }
  }
}

TEST(DbMemoryFilerTest, EveryTruncationOfAnImageFailsCleanly) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbMemoryFilerPtr full = newFiler(true);
  writeEveryType(full, db->getLayerZeroId());
  const std::vector<OdUInt8> image = full->data();
  // The loop stops short of the whole image, which would read without an error. Each shorter
  // length has to fail, at the latest in the last field.
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    OdDbMemoryFilerPtr f = newFiler(true);
    f->setData(image.data(), cut);
    // Stays eOk if the reading runs through, which then fails the comparison with eEndOfFile.
    OdResult code = eOk;
    try {
      readEveryType(f, db->getLayerZeroId());
    } catch (const OdError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, eEndOfFile) << "cut at " << cut;
    // A field that is cut short must not move the position beyond the bytes the filer was given.
    EXPECT_LE(f->tell(), cut);
  }
}

// Lenient reading does not relax this: asking for 2 or for 8 bytes of a block of 4 is refused, and
// the position stays on the block, so the exact read afterwards still gets it.
TEST(DbMemoryFilerTest, ABlockOfBytesMustBeReadWhole) {
  OdDbMemoryFilerPtr f = newFiler(false);
  const char data[4] = {'a', 'b', 'c', 'd'};
  f->wrBytes(data, 4);
  f->rewind();
  char small[2];
  EXPECT_THROW(f->rdBytes(small, 2), OdError);
  char big[8];
  EXPECT_THROW(f->rdBytes(big, 8), OdError);
  char exact[4];
  f->rdBytes(exact, 4);
  EXPECT_EQ(exact[3], 'd');
  EXPECT_THROW(f->seek(1, OdDb::kSeekFromEnd), OdError);
}

TEST(DbMemoryFilerTest, ResultBufferChainsRoundTrip) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"name"));
  OdResBufPtr tail = chain;
  // insert answers the buffer it added, so taking it as the new tail keeps the chain in the order
  // written here; the checks below count on that order.
  tail = tail->insert(OdResBuf::newRb(10, OdGePoint3d(1, 2, 3)));
  tail = tail->insert(OdResBuf::newRb(40, 1.5));
  tail = tail->insert(OdResBuf::newRb(70, OdInt32(12)));
  tail = tail->insert(OdResBuf::newRb(90, OdInt32(-70000)));
  tail = tail->insert(OdResBuf::newRb(290, OdInt32(1)));
  tail = tail->insert(OdResBuf::newRb(330, db->getLayerZeroId()));
  tail = tail->insert(OdResBuf::newRb(OdResBufType::kRtString, OdString(u"sds")));
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  x->setFromRbChain(chain);
  OdDbXrecordPtr y = OdDbXrecord::createObject();
  y->copyFrom(x);
  OdResBufPtr back = y->rbChain();
  EXPECT_TRUE(OdResBuf::chainsEqual(back, chain));
  // Four steps from the head is group 90. Its value does not fit 16 bits, so a path that narrowed
  // it would show here.
  EXPECT_EQ(back->next()->next()->next()->next()->getInt32(), -70000);
  EXPECT_TRUE(back->next()->next()->next()->next()->next()->getBool());
  EXPECT_EQ(back->last()->getString(), OdString(u"sds"));
  // The getter of another kind is an error, not a guess.
  EXPECT_THROW(back->getDouble(), OdError_InvalidResBuf);
}

// A point's 2D and vector forms, a pick set and a nested chain: held as the buffer's type allows, copied,
// compared and (the nested chain) filed with the rest; a chain cannot come to hold itself.
TEST(DbMemoryFilerTest, ResultBuffersHoldPointFormsPickSetsAndNestedChains) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdResBufPtr point = OdResBuf::newRb(10);
  point->setPoint2d(OdGePoint2d(1, 2));
  // A 2D form sets z to 0. That matters once a 3D value was there: after the vector (3, 4, 5),
  // setting (6, 7) must not leave the 5 behind.
  EXPECT_EQ(point->getPoint3d(), OdGePoint3d(1, 2, 0));
  point->setVector3d(OdGeVector3d(3, 4, 5));
  EXPECT_EQ(point->getVector3d(), OdGeVector3d(3, 4, 5));
  EXPECT_EQ(point->getPoint2d(), OdGePoint2d(3, 4));
  point->setVector2d(OdGeVector2d(6, 7));
  EXPECT_EQ(point->getVector2d(), OdGeVector2d(6, 7));
  EXPECT_EQ(point->getPoint3d().z, 0.0);
  EXPECT_THROW(OdResBuf::newRb(40)->setPoint2d(OdGePoint2d(1, 2)), OdError_InvalidResBuf);

  OdDbSelectionSetPtr set = OdDbSelectionSet::createObject(db);
  set->append(db->getLayerZeroId());
  OdResBufPtr picked = OdResBuf::newRb(OdResBufType::kRtPickSet);
  picked->setPickSet(set.get());
  EXPECT_EQ(picked->getPickSet(), set.get());
  EXPECT_THROW(OdResBuf::newRb(1)->setPickSet(set.get()), OdError_InvalidResBuf);
  EXPECT_THROW(OdResBuf::newRb(1)->getPickSet(), OdError_InvalidResBuf);
  // A copied chain refers to the same selection set, unlike a nested chain, which is copied in
  // full.
  OdResBufPtr pickedCopy = OdResBuf::copyChain(picked);
  EXPECT_EQ(pickedCopy->getPickSet(), set.get());
  EXPECT_TRUE(OdResBuf::chainsEqual(pickedCopy, picked));
  pickedCopy->setPickSet(OdDbSelectionSet::createObject(db).get());
  EXPECT_FALSE(OdResBuf::chainsEqual(pickedCopy, picked));

  OdResBufPtr inner = OdResBuf::newRb(1, OdString(u"inner"));
  inner->setNext(OdResBuf::newRb(40, 2.5).get());
  OdResBufPtr outer = OdResBuf::newRb(OdResBufType::kRtResBuf);
  outer->setResBuf(inner.get());
  outer->setNext(OdResBuf::newRb(70, OdInt32(3)).get());
  EXPECT_EQ(outer->getResBuf(), inner.get());
  EXPECT_THROW(OdResBuf::newRb(1)->setResBuf(inner.get()), OdError_InvalidResBuf);
  // Deep copies: the copy's nested chain is its own.
  OdResBufPtr copy = OdResBuf::copyChain(outer);
  ASSERT_NE(copy->getResBuf(), inner.get());
  EXPECT_TRUE(OdResBuf::chainsEqual(copy, outer));
  // Changing the copy's nested head must leave the source's text at "inner"; a shared chain would
  // change both and still compare equal.
  copy->getResBuf()->setString(OdString(u"changed"));
  EXPECT_FALSE(OdResBuf::chainsEqual(copy, outer));
  EXPECT_EQ(inner->getString(), OdString(u"inner"));
  // Filed and read back with the nested chain.
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  x->setFromRbChain(outer);
  OdDbXrecordPtr y = OdDbXrecord::createObject();
  y->copyFrom(x);
  OdResBufPtr back = y->rbChain();
  EXPECT_TRUE(OdResBuf::chainsEqual(back, outer));
  EXPECT_EQ(back->getResBuf()->next()->getDouble(), 2.5);
  // Holding itself, directly or through a chain it holds, is refused and changes nothing.
  OdResBufPtr self = OdResBuf::newRb(OdResBufType::kRtResBuf);
  EXPECT_THROW(self->setResBuf(self.get()), OdError);
  OdResBufPtr holder = OdResBuf::newRb(OdResBufType::kRtResBuf);
  // Builds the indirect case: holder already holds self, so letting self hold holder would close a
  // ring that any walk down the nesting would follow without end.
  holder->setResBuf(self.get());
  EXPECT_THROW(self->setResBuf(holder.get()), OdError);
  EXPECT_EQ(self->getResBuf(), nullptr);
}

// Nesting deeper than any value needs is made by no setter, and a stream that claims it, as a damaged one
// would, is refused as the chain is read: what is filed always reads back.
TEST(DbMemoryFilerTest, ResultBuffersNestedTooDeepAreRefused) {
  OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"deepest"));
  // Counts the levels of the chain accepted so far, the plain string being the first. The chain
  // moves up only after setResBuf succeeds, so on a refusal it is still the deepest one allowed:
  // 31 nesting buffers around the string make 32. The bound of 40 ends the loop if nothing is
  // refused.
  int levels = 1;
  for (; levels < 40; ++levels) {
    OdResBufPtr up = OdResBuf::newRb(OdResBufType::kRtResBuf);
    try {
      up->setResBuf(chain.get());
    } catch (const OdError&) {
      break;
    }
    chain = up;
  }
  EXPECT_EQ(levels, 32);
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  x->setFromRbChain(chain);
  OdDbXrecordPtr y = OdDbXrecord::createObject();
  y->copyFrom(x);
  EXPECT_TRUE(OdResBuf::chainsEqual(y->rbChain(), chain));

  // The stream is written by hand because the setters refuse to build such depths. Each nesting
  // level is two Int32 fields, a 1 and the buffer's type, and the innermost is a 1, group code 1
  // and the text. For 32 the loop writes 31 levels and the text is the 32nd, which is still
  // accepted; 33 is the first refused.
  for (int claimed : {32, 33, 1000}) {
    SCOPED_TRACE(claimed);
    OdDbMemoryFilerPtr f = newFiler(false);
    for (int i = 1; i < claimed; ++i) {
      f->wrInt32(1);
      f->wrInt32(OdResBufType::kRtResBuf);
    }
    f->wrInt32(1);
    f->wrInt32(1);
    f->wrString(OdString(u"deepest"));
    f->seek(0, OdDb::kSeekFromStart);
    if (claimed <= 32) EXPECT_FALSE(OdResBuf::dwgInChain(f.get()).isNull());
    else EXPECT_THROW(OdResBuf::dwgInChain(f.get()), OdError);
  }
}

TEST(DbMemoryFilerTest, ObjectsReadFromDamagedImagesFailWithAnError) {
  registerDbTestClasses();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 2, 3));
  // The application is registered before the entity's extended data names it in group 1001.
  db->newRegApp(OdString(u"APP"));
  OdDbMemoryFilerPtr full = OdDbMemoryFiler::createObject();
  {
    DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
    OdResBufPtr xd = OdResBuf::newRb(1001, OdString(u"APP"));
    OdArray<OdUInt8> chunk;
    chunk.push_back(7);
    OdResBufPtr bin = OdResBuf::newRb(1004);
    bin->setBinaryChunk(chunk);
    xd->setNext(bin);
    e->setXData(xd);
    e->dwgOutFields(full);
  }
  const std::vector<OdUInt8> image = full->data();
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setStrict(true);
    f->setData(image.data(), cut);
    DbTestEntityPtr fresh = DbTestEntity::createObject();
    // Here the failure leaves dwgInFields as an exception, while a bad merge style is returned as
    // a code, so code that reads untrusted images has to expect both.
    EXPECT_THROW(fresh->dwgInFields(f), OdError) << "cut at " << cut;
  }
  // Whole, it reads back.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(image);
  DbTestEntityPtr fresh = DbTestEntity::createObject();
  EXPECT_EQ(fresh->dwgInFields(f), eOk);
  EXPECT_EQ(fresh->point(), OdGePoint3d(1, 2, 3));
  // The byte lies in the second buffer of the extended data, so this shows that the chain was read
  // beyond the application's name.
  EXPECT_EQ(fresh->xData(OdString(u"APP"))->next()->getBinaryChunk()[0], 7);
}

// A view reads the caller's bytes in place as the filer's own copy would be read; asking for the image,
// exchanging it or writing makes them the filer's own first, so the caller's bytes never change and a
// write overwrites from the read position as it does in an owned image.
TEST(DbMemoryFilerTest, AViewReadsInPlaceAndBecomesTheFilersOwnWhenNeeded) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId id = db->getLayerZeroId();
  OdDbMemoryFilerPtr writer = newFiler(true);
  writer->setDatabase(db);
  writer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  writeEveryType(writer, id);
  const std::vector<OdUInt8> image = writer->data();
  // The view reads these bytes where they lie, so they have to outlive its use. The separate image
  // stays as the reference that shows whether they were changed.
  const std::vector<OdUInt8> source = image;  // what the view looks at

  OdDbMemoryFilerPtr f = newFiler(true);
  f->setDatabase(db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setView(source.data(), source.size());
  EXPECT_EQ(f->length(), image.size());
  readEveryType(f, id);
  EXPECT_TRUE(f->atEnd());
  // Every truncation of a view fails as one of an owned image does, reading nothing past it.
  for (std::size_t n = 0; n < source.size(); ++n) {
    // Setting a view also starts again at its first byte, whatever position the last failed read
    // left; the steps below depend on that too.
    f->setView(source.data(), n);
    EXPECT_THROW(readEveryType(f, id), OdError) << n;
  }

  struct Step {
    const char* what;
    std::function<void(OdDbMemoryFiler*)> act;
    std::vector<OdUInt8> image;  // the filer's afterwards
  };
  // What a write after the first field should leave: the bool's tag and value, the Int32 tag, and
  // 7 as four bytes with the lowest first, 7 0 0 0. That is 7 bytes in all, so the write also
  // drops everything that followed it in the image.
  std::vector<OdUInt8> firstThenInt32(image.begin(), image.begin() + 2);  // the bool field, then the write
  firstThenInt32.push_back(OdDbMemoryFiler::kInt32);
  for (int i = 0; i < 4; ++i) firstThenInt32.push_back(static_cast<OdUInt8>(7 >> (8 * i)));
  // Swapping twice hands the image out and takes it back, so the filer ends with the same bytes
  // although it held an empty image in between.
  const Step steps[] = {
      {"asked for", [](OdDbMemoryFiler* m) { (void)m->data(); }, image},
      {"exchanged", [](OdDbMemoryFiler* m) { std::vector<OdUInt8> mine; m->swapData(mine); m->swapData(mine); }, image},
      {"written after a read", [](OdDbMemoryFiler* m) { m->rdBool(); m->wrInt32(7); }, firstThenInt32},
  };
  for (const Step& s : steps) {
    // Each step needs a fresh view, since the one before has turned the filer's image into its
    // own.
    f->setView(source.data(), source.size());
    s.act(f.get());
    EXPECT_EQ(f->data(), s.image) << s.what;
    EXPECT_EQ(source, image) << s.what;
    f->rewind();
    EXPECT_TRUE(f->rdBool()) << s.what;
  }
}
