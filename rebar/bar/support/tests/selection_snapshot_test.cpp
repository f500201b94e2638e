// The pick-first or previous selection as objects told of a change ask about it: read from the host once
// per change of it, with the answers GetPickfirstOrPreviousIds gives.
#include <vector>

#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "OvEd.h"
#include "bar_env.h"
#include "sds.h"

namespace {

OdDbObjectId appendLine(double x) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(x, 20000, 0));
  line->setEndPoint(OdGePoint3d(x + 1, 20000, 0));
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(line.get());
}

// Counts the selection queries of the current document.
class SelectionCount : public OvEdInputContextReactor {
public:
  SelectionCount() { curDoc()->inputPointManager()->addInputContextReactor(this); }
  ~SelectionCount() override { curDoc()->inputPointManager()->removeInputContextReactor(this); }
  void endSSGet(int32_t, const OdDbObjectIdArray&) override { ++queries; }
  void addRef() override {}
  void release() override {}
  int queries = 0;
};

std::vector<OdDbObjectId> copied() {
  OdDbObjectIdArray ids;
  GetPickfirstOrPreviousIds(ids);
  return std::vector<OdDbObjectId>(ids.begin(), ids.end());
}

void erase(const OdDbObjectId& id, bool erasing) {
  OdDbEntityPtr(id.openObject(OdDb::kForWrite, true))->erase(erasing);
}

}  // namespace

TEST(PickfirstOrPreviousSelection, AsksTheHostOncePerChangeAndAnswersAsTheCopy) {
  OdDbObjectId a = appendLine(0), b = appendLine(10), c = appendLine(20);
  const OdDbObjectId other = appendLine(30);
  sds_sssetfirst(nullptr, nullptr);
  sds_name previous;
  const sds_point low = {-1, 19990, 0}, high = {22, 20010, 0};
  ASSERT_EQ(sds_ssget(u"_W", low, high, nullptr, previous), RTNORM);
  // The window answers in an order of its own (it depends on what else the drawing holds): a, b and c
  // name the set's entries in the order the set holds them.
  OdDbObjectId* const names[] = {&a, &b, &c};
  int64_t length = 0;
  ASSERT_EQ(sds_sslength(previous, &length), RTNORM);
  ASSERT_EQ(length, 3);
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity;
    ASSERT_EQ(sds_ssname(previous, i, entity), RTNORM);
    ASSERT_EQ(ovdbGetObjectId(*names[i], entity), eOk);
  }
  sds_ssfree(previous);
  SelectionCount count;
  const PickfirstOrPreviousSelection selection;

  // Many objects asking about one selection: it is read once.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(copied(), (std::vector<OdDbObjectId>{a, b, c}));
    ASSERT_TRUE(selection.contains(b));
    ASSERT_FALSE(selection.contains(other));
    ASSERT_FALSE(selection.contains(OdDbObjectId()));
    ASSERT_FALSE(selection.containsAfterFirst(a));
    ASSERT_TRUE(selection.containsAfterFirst(c));
    ASSERT_TRUE(selection.single().isNull());
  }
  EXPECT_EQ(count.queries, 1);

  // Erased entities leave the previous set as the host leaves them out, without reading it again.
  struct Case {
    const char* what;
    OdDbObjectId erased;
    std::vector<OdDbObjectId> left;
    bool bAfterFirst;
    OdDbObjectId single;
  } cases[] = {
      {"a erased", a, {b, c}, false, OdDbObjectId()},
      {"c erased", c, {b}, false, b},
      {"b erased", b, {}, false, OdDbObjectId()},
  };
  for (const Case& k : cases) {
    erase(k.erased, true);
    EXPECT_EQ(copied(), k.left) << k.what;
    EXPECT_FALSE(selection.contains(k.erased)) << k.what;
    EXPECT_EQ(selection.contains(b), !b.isErased()) << k.what;
    EXPECT_EQ(selection.containsAfterFirst(b), k.bAfterFirst) << k.what;
    EXPECT_EQ(selection.single(), k.single) << k.what;
  }
  EXPECT_EQ(count.queries, 1);

  // One brought back belongs to the previous set again: the selection is read anew.
  erase(c, false);
  EXPECT_EQ(copied(), (std::vector<OdDbObjectId>{c}));
  EXPECT_EQ(selection.single(), c);
  EXPECT_EQ(count.queries, 2);

  // A pick-first set comes first and keeps what is erased, repeats too; a cleared selection holds nothing.
  sds_name first;
  ASSERT_EQ(sds_ssadd(nullptr, nullptr, first), RTNORM);
  sds_name en, grown;
  ovdbGetSdsName(en, other);
  sds_ssadd(en, first, grown);
  ovdbGetSdsName(en, a);
  sds_ssadd(en, first, grown);
  ASSERT_EQ(sds_sssetfirst(nullptr, first), RTNORM);
  sds_ssfree(first);
  EXPECT_EQ(copied(), (std::vector<OdDbObjectId>{other, a}));
  EXPECT_TRUE(selection.contains(a));
  EXPECT_TRUE(selection.containsAfterFirst(a));
  EXPECT_FALSE(selection.contains(c));
  EXPECT_TRUE(selection.single().isNull());
  PickfirstOrPreviousSelection cleared;
  cleared.clear();
  EXPECT_FALSE(cleared.contains(other));
  EXPECT_TRUE(cleared.single().isNull());
  EXPECT_TRUE(selection.contains(other));
  // One kept to the pick-first set answers as the others while it is there, as an empty one after.
  PickfirstOrPreviousSelection gripped;
  gripped.keepPickfirstOnly();
  EXPECT_FALSE(gripped.none());
  EXPECT_TRUE(gripped.contains(a));
  EXPECT_TRUE(gripped.containsAfterFirst(a));
  sds_sssetfirst(nullptr, nullptr);
  EXPECT_EQ(copied(), (std::vector<OdDbObjectId>{c}));
  EXPECT_TRUE(gripped.none());
  EXPECT_FALSE(gripped.contains(c));
  EXPECT_TRUE(gripped.single().isNull());
  EXPECT_EQ(selection.single(), c);
  EXPECT_EQ(count.queries, 3);
  erase(c, true);
  EXPECT_TRUE(copied().empty());
}
