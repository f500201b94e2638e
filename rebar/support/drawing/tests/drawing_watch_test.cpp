// A watch of one drawing at a time: what reaches it, and when what it keeps is dropped.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DrawingWatch.h"

namespace {

// Counts the lines appended to the drawing it watches and the drops.
class CountingWatch : public DrawingWatch {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++appended; }
  int appended = 0;
  int dropped = 0;

protected:
  void drop() override { ++dropped; }
};

void appendLine(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(OdDbLine::createObject());
}

// Moved, the watch leaves the drawing it followed; stopped, it leaves every drawing; the watched drawing
// going drops what was kept and leaves no drawing watched, while another drawing going drops nothing.
TEST(DrawingWatch, FollowsOneDrawingAndDropsWhenItGoes) {
  OdDbDatabasePtr a = OdDbDatabase::create(), b = OdDbDatabase::create();
  OdSmartPtr<CountingWatch> slot;
  EXPECT_EQ(FollowDrawing(slot, nullptr), nullptr);
  EXPECT_TRUE(slot.isNull());

  CountingWatch* watch = FollowDrawing(slot, a.get());
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->watched(), a.get());
  appendLine(a.get());
  EXPECT_EQ(FollowDrawing(slot, a.get()), watch);  // already there: nothing dropped
  EXPECT_EQ(watch->appended, 1);

  const int afterA = watch->dropped;
  watch->follow(b.get());
  EXPECT_EQ(watch->dropped, afterA + 1);
  appendLine(a.get());
  EXPECT_EQ(watch->appended, 1);
  appendLine(b.get());
  EXPECT_EQ(watch->appended, 2);

  a.release();  // not watched: nothing dropped
  EXPECT_EQ(watch->dropped, afterA + 1);
  b.release();
  EXPECT_EQ(watch->dropped, afterA + 2);
  EXPECT_EQ(watch->watched(), nullptr);

  OdDbDatabasePtr c = OdDbDatabase::create();
  watch->follow(c.get());
  watch->stop();
  EXPECT_EQ(watch->watched(), nullptr);
  appendLine(c.get());
  EXPECT_EQ(watch->appended, 2);
  const int stopped = watch->dropped;
  c.release();
  EXPECT_EQ(watch->dropped, stopped);
}

}  // namespace
