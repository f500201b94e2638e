// OdArray copy on write and index checks.
#include <gtest/gtest.h>

#include "plugin_log/KitTestPrint.h"

#include <functional>

#include "OdArray.h"
#include "OdString.h"

TEST(OdArrayTest, CopiesShareTheBufferUntilOneIsChanged) {
  OdArray<OdString> a;
  a.append(u"one");
  a.append(u"two");
  OdArray<OdString> b = a;
  EXPECT_EQ(a.getPtr(), b.getPtr());
  EXPECT_EQ(a.numRefs(), 2);

  // Reading (through a const array) shares on.
  const OdArray<OdString>& cb = b;
  EXPECT_EQ(cb[1], u"two");
  EXPECT_EQ(a.getPtr(), b.getPtr());

  b[0] = u"uno";  // first write: b copies
  EXPECT_NE(a.getPtr(), b.getPtr());
  EXPECT_EQ(a[0], u"one");
  EXPECT_EQ(b[0], u"uno");
  EXPECT_EQ(a.numRefs(), 1);
  EXPECT_EQ(b.numRefs(), 1);

  OdArray<OdString> c = a;
  c.append(u"three");
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(c.size(), 3u);
  OdArray<OdString> d = a;
  d.removeAt(0);
  EXPECT_EQ(a[0], u"one");
  OdArray<OdString> e = a;
  for (OdString& s : e) s.makeUpper();  // non-const iteration copies first
  EXPECT_EQ(a[1], u"two");
  EXPECT_EQ(e[1], u"TWO");
}

TEST(OdArrayTest, EveryIndexOutsideTheArrayThrowsInvalidIndex) {
  OdIntArray a;
  a.append(1);
  a.append(2);
  const OdIntArray& ca = a;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"operator[]", [&] { (void)a[2]; }},
      {"const operator[]", [&] { (void)ca[2]; }},
      {"at", [&] { (void)a.at(5); }},
      {"getAt", [&] { (void)a.getAt(2); }},
      {"setAt", [&] { a.setAt(2, 0); }},
      {"removeAt", [&] { a.removeAt(2); }},
      {"insertAt past the end", [&] { a.insertAt(3, 0); }},
      {"removeSubArray", [&] { a.removeSubArray(1, 2); }},
      {"swap", [&] { a.swap(0, 2); }},
      {"first of empty", [] { OdIntArray().first(); }},
      {"last of empty", [] { OdIntArray().last(); }},
      {"pop_back of empty", [] { OdIntArray().pop_back(); }},
  };
  for (const auto& [name, action] : cases) {
    try {
      action();
      ADD_FAILURE() << name << " did not throw";
    } catch (const OdError_InvalidIndex& e) {
      EXPECT_EQ(e.code(), eInvalidIndex) << name;
    }
  }
  EXPECT_EQ(a.size(), 2u);  // nothing changed
  EXPECT_EQ(a[0] + a[1], 3);
}

TEST(OdArrayTest, InsertingAndRemovingKeepOrderEvenFromItself) {
  OdArray<OdString> a;
  for (const char16_t* s : {u"a", u"b", u"c"}) a.append(s);
  a.insertAt(1, a[2]);  // the value lives in the array
  a.insertAt(a.size(), a[0]);
  EXPECT_EQ(a, (OdArray<OdString>{u"a", u"c", u"b", u"c", u"a"}));
  a.append(a);
  EXPECT_EQ(a.size(), 10u);
  a.removeSubArray(2, 8);
  EXPECT_EQ(a, (OdArray<OdString>{u"a", u"c", u"a"}));
  EXPECT_TRUE(a.remove(u"c"));
  EXPECT_FALSE(a.remove(u"c"));
  OdArray<OdString>::size_type at = 99;
  EXPECT_TRUE(a.find(u"a", at, 1));
  EXPECT_EQ(at, 1u);
  a.resize(4, a[0]);
  EXPECT_EQ(a, (OdArray<OdString>{u"a", u"a", u"a", u"a"}));
  a.clear();
  EXPECT_TRUE(a.isEmpty());

  OdArray<int> empty1, empty2;
  empty1.setGrowLength(100);  // must not change the buffer all empty arrays share
  EXPECT_EQ(empty2.growLength(), 8);
  EXPECT_EQ(empty1.growLength(), 100);

  OdArray<int> grow(0, -50);  // negative grow length: percent of the length
  for (int i = 0; i < 100; ++i) grow.push_back(i);
  EXPECT_EQ(grow.size(), 100u);
  EXPECT_EQ(grow.last(), 99);
  EXPECT_GE(grow.physicalLength(), 100u);
}

// Filling a long array by appends moves its buffer a few dozen times, whatever grow length it has: a fixed
// step would move it once per step (12,500 times here), copying the whole array each time.
TEST(OdArrayTest, AppendsMoveALongArrayRarely) {
  for (int growLength : {8, 1, 100, -50}) {
    OdArray<int> a(0, growLength);
    const int* buffer = nullptr;
    int moves = 0;
    for (int i = 0; i < 100000; ++i) {
      a.append(i);
      if (a.asArrayPtr() != buffer) ++moves, buffer = a.asArrayPtr();
    }
    EXPECT_LE(moves, 60) << "grow length " << growLength;
    EXPECT_EQ(a.size(), 100000u);
    EXPECT_EQ(a[77777], 77777);
    EXPECT_EQ(a.growLength(), growLength);
  }
  OdArray<int> small;  // short arrays keep the step: no memory spent on them
  for (int i = 0; i < 9; ++i) small.append(i);
  EXPECT_EQ(small.physicalLength(), 16u);
}
