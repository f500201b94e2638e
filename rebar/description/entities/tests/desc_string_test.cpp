// Text items and their records: the typed stream, older records, and records that must be refused
// without touching what the item or the array held.
#include <gtest/gtest.h>

#include <vector>

#include "DbMemoryFiler.h"
#include "DescString.h"
#include "DwgText.h"

namespace {

// Checks how text parts and arrays of them are filed, read back, copied and edited. One helper
// files an item into bytes and another opens bytes for strict reading, so a test can write a
// record, read it into an item that already holds something, and file that again. Comparing whole
// records covers every filed field at once, including those without a check of their own.
// Hand-written streams supply the older versions and the damaged blocks that the classes do not
// write themselves.
OdDbMemoryFilerPtr strictReader(const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return f;
}

template <class T> std::vector<OdUInt8> record(const T& item) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
  // one.
  EXPECT_EQ(item.dwgOutFields(f.get()), eOk);
  return f->data();
}

// One part with every field set, one without text and one with an empty text, so a round trip has
// to keep the last two apart.
DescStringArray sample() {
  DescStringArray a;
  a.setBaseVector(OdGeVector3d(0.5, -1, 0));
  DescString first(u"&N&P&D1", 0);
  first.setShiftVector(OdGeVector3d(1, 2, 3));
  first.setAngle(0.75);
  a.appendCopy(first);
  a.appendCopy(DescString(nullptr, 4));
  a.appendCopy(DescString(u"", 0));
  return a;
}

TEST(DescString, RecordIsTheTypedStream) {
  DescString s(u"12%%c12", 2);
  s.setShiftVector(OdGeVector3d(1, 0, 0));
  s.setAngle(0.25);
  OdDbMemoryFilerPtr expected = OdDbMemoryFiler::createObject();
  expected->wrInt32(31);
  // Version 3, the layout that ends with the angle; the version 1 records further down stop after
  // the kind.
  expected->wrInt32(3);
  expected->wrVector3d(OdGeVector3d(1, 0, 0));
  WriteDwgText(expected.get(), u"12%%c12");
  expected->wrInt32(2);
  expected->wrDouble(0.25);
  EXPECT_EQ(record(s), expected->data());
}

TEST(DescStringArray, StrictRoundTrip) {
  const DescStringArray a = sample();
  const std::vector<OdUInt8> bytes = record(a);
  DescStringArray b;
  // Reading has to replace what the array held: three parts are expected afterwards, not four.
  b.appendCopy(DescString(u"old", 0));
  OdDbMemoryFilerPtr f = strictReader(bytes);
  ASSERT_EQ(b.dwgInFields(f.get()), eOk);
  EXPECT_TRUE(f->atEnd());
  ASSERT_EQ(b.length(), 3);
  EXPECT_EQ(std::u16string(b.partAt(0).getString()), u"&N&P&D1");
  EXPECT_EQ(b.partAt(1).getString(), nullptr);  // an absent text stays absent
  EXPECT_EQ(b.partAt(1).getKind(), 4);
  ASSERT_NE(b.partAt(2).getString(), nullptr);  // the empty text is not the absent one
  EXPECT_EQ(std::u16string(b.partAt(2).getString()), u"");
  EXPECT_EQ(b.partAt(0).getAngle(), 0.75);
  EXPECT_EQ(b.getShiftVectorAt(0), OdGeVector3d(1, 2, 3));
  EXPECT_EQ(b.getBaseVector(), OdGeVector3d(0.5, -1, 0));
  // Filing the result again also covers what was not compared above, such as the shifts and angles
  // of the later parts.
  EXPECT_EQ(record(b), bytes);
}

TEST(DescString, VersionOneHasNoAngle) {
  OdDbMemoryFilerPtr old = OdDbMemoryFiler::createObject();
  old->wrInt32(31);
  old->wrInt32(1);
  old->wrVector3d(OdGeVector3d(0, 1, 0));
  WriteDwgText(old.get(), u"&I");
  old->wrInt32(0);
  DescString fresh;
  OdDbMemoryFilerPtr f = strictReader(old->data());
  ASSERT_EQ(fresh.dwgInFields(f.get()), eOk);
  // Being at the end shows that the reader asked for no angle; the 0 checked next is the one the
  // new part started with.
  EXPECT_TRUE(f->atEnd());
  EXPECT_EQ(fresh.getAngle(), 0.0);
  EXPECT_EQ(std::u16string(fresh.getString()), u"&I");
  EXPECT_EQ(fresh.getShiftVector(), OdGeVector3d(0, 1, 0));
}

TEST(DescString, PartsWithoutTextCopiesAndOlderRecordsIntoKeptAngles) {
  // A part without text files the length 0 alone and reads back without text, over one that had one.
  DescString bare(nullptr, 5);
  OdDbMemoryFilerPtr expected = OdDbMemoryFiler::createObject();
  expected->wrInt32(31);
  expected->wrInt32(3);
  expected->wrVector3d(OdGeVector3d());
  // A lone count of 0 means no text, so an empty text has to be filed differently to come back as
  // empty.
  expected->wrInt32(0);
  expected->wrInt32(5);
  expected->wrDouble(0.0);
  EXPECT_EQ(record(bare), expected->data());
  DescString read(u"had one", 0);
  // The temporary filer lives until the end of this statement, which is long enough for the read;
  // its raw pointer must not be kept.
  ASSERT_EQ(read.dwgInFields(strictReader(record(bare)).get()), eOk);
  EXPECT_EQ(read.getString(), nullptr);
  EXPECT_EQ(read.getKind(), 5);

  // A record of version 1 into a part whose angle was set: the angle stays.
  OdDbMemoryFilerPtr old = OdDbMemoryFiler::createObject();
  old->wrInt32(31);
  old->wrInt32(1);
  old->wrVector3d(OdGeVector3d());
  WriteDwgText(old.get(), u"&N");
  old->wrInt32(0);
  DescString angled(u"x", 0);
  angled.setAngle(2.0);
  ASSERT_EQ(angled.dwgInFields(strictReader(old->data()).get()), eOk);
  EXPECT_EQ(angled.getAngle(), 2.0);
  EXPECT_EQ(std::u16string(angled.getString()), u"&N");

  // Assigning a part without text leaves none; a copy keeps its text when the source goes.
  DescString target(u"old text", 1);
  target.assign(bare);
  EXPECT_EQ(target.getString(), nullptr);
  EXPECT_EQ(target.getKind(), 5);
  auto* source = new DescString(u"%%c12", 2);
  source->setAngle(0.5);
  DescString copy(*source);
  // Deleted before the copy is looked at, so a copy sharing the source's text would be left with a
  // dangling pointer.
  delete source;
  EXPECT_EQ(std::u16string(copy.getString()), u"%%c12");
  EXPECT_EQ(copy.getAngle(), 0.5);
  // Clearing drops the text alone; the kind stays 2.
  copy.clearText();
  EXPECT_EQ(copy.getString(), nullptr);
  EXPECT_EQ(copy.getKind(), 2);
}

// Counts from a drawing are not trusted; a refused or broken block leaves the array as it was.
TEST(DescStringArray, RefusedBlocksChangeNothing) {
  // Files the start of an array record only: the version, a base vector unlike the sample's and
  // the promised count. Whatever parts a case needs are appended by the caller.
  auto header = [](OdInt32 count) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->wrInt32(31);
    f->wrInt32(1);
    f->wrVector3d(OdGeVector3d(9, 9, 9));
    f->wrInt32(count);
    return f;
  };
  OdDbMemoryFilerPtr negative = header(-1);
  // The largest int32, with no part behind it.
  OdDbMemoryFilerPtr huge = header(0x7fffffff);
  // Two parts promised, one given.
  OdDbMemoryFilerPtr truncated = header(2);
  DescString(u"x", 0).dwgOutFields(truncated.get());
  // A part whose text count runs past the end.
  OdDbMemoryFilerPtr badText = header(1);
  badText->wrInt32(31);
  badText->wrInt32(3);
  badText->wrVector3d(OdGeVector3d());
  // Claims a text of 1000 with nothing following, so the failure comes inside a part, after the
  // array's header was read.
  badText->wrInt32(1000);
  struct Case {
    const char* name;
    OdDbMemoryFiler* filer;
    OdResult result;
  };
  // eOk in the last column does not mean success: it leaves the error code open, and the read must
  // still fail.
  const Case cases[] = {{"negative", negative.get(), eInvalidInput},
                        {"huge", huge.get(), eInvalidInput},
                        {"truncated", truncated.get(), eOk},
                        {"bad text", badText.get(), eInvalidInput}};
  for (const Case& c : cases) {
    // A new array for each case, so that damage done by one cannot hide in the next.
    DescStringArray a = sample();
    const std::vector<OdUInt8> before = record(a);
    OdDbMemoryFilerPtr f = strictReader(c.filer->data());
    const OdResult read = a.dwgInFields(f.get());
    EXPECT_NE(read, eOk) << c.name;
    if (c.result != eOk) {
      EXPECT_EQ(read, c.result) << c.name;
    }
    // The base vector (9, 9, 9) precedes the count in the stream, so equal records also show that
    // it was not taken over from a refused block.
    EXPECT_EQ(record(a), before) << c.name;
  }

  DescStringArray a = sample();
  // A count of 0 is valid: the parts go and the base vector is taken.
  OdDbMemoryFilerPtr f = strictReader(header(0)->data());
  ASSERT_EQ(a.dwgInFields(f.get()), eOk);
  EXPECT_EQ(a.length(), 0);
  EXPECT_EQ(a.getBaseVector(), OdGeVector3d(9, 9, 9));
}

TEST(DescStringArray, EditsAndCopies) {
  DescStringArray a = sample();
  // An index up to the length is accepted, the length itself meaning the end: with three parts 3
  // appends and 4 is refused.
  EXPECT_FALSE(a.insertAt(4, DescString(u"late", 0)));
  EXPECT_EQ(a.length(), 3);
  EXPECT_TRUE(a.insertAt(3, DescString(u"end", 0)));
  EXPECT_TRUE(a.insertAt(0, DescString(u"front", 0)));
  EXPECT_EQ(std::u16string(a.partAt(0).getString()), u"front");
  EXPECT_EQ(std::u16string(a.partAt(4).getString()), u"end");
  // With five parts the last index is 4. Outside the range reading gives a zero vector and setting
  // reports false.
  EXPECT_EQ(a.getShiftVectorAt(5), OdGeVector3d());
  EXPECT_EQ(a.getShiftVectorAt(-1), OdGeVector3d());
  EXPECT_FALSE(a.setShiftVectorAt(5, OdGeVector3d(1, 1, 1)));
  EXPECT_TRUE(a.setShiftVectorAt(4, OdGeVector3d(1, 1, 1)));

  // Copies are deep: changing the copy leaves the source.
  DescStringArray b(a);
  b.partAt(0).setText(u"changed");
  b.setAt(1, DescString(u"set", 7));
  EXPECT_EQ(std::u16string(a.partAt(0).getString()), u"front");
  EXPECT_EQ(std::u16string(a.partAt(1).getString()), u"&N&P&D1");
  EXPECT_EQ(b.partAt(1).getKind(), 7);
  // The part replaced had the angle 0.75; setAt exchanges the whole part, not just its text and
  // kind.
  EXPECT_EQ(b.partAt(1).getAngle(), 0.0);

  b.removeAt(0);
  EXPECT_EQ(std::u16string(b.partAt(0).getString()), u"set");
  b.removeAll();
  EXPECT_EQ(b.length(), 0);
  // Assigned over an emptied array; the equal records show that the base vector is copied along
  // with the parts.
  b = a;
  EXPECT_EQ(record(b), record(a));
}

}  // namespace
