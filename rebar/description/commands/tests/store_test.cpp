// The layout store: replacing and appending segments, positions past the end, texts and clearing; the
// text style lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DescTextHelpers.h"
#include "OdError.h"
#include "StoreGeomAndText.h"

namespace {

OdChar* heapText(const char16_t* text) {
  const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  auto* copy = static_cast<OdChar*>(std::malloc(bytes));
  std::memcpy(copy, text, bytes);
  return copy;
}

TEST(StoreGeomAndText, SegmentsTextsAndPositions) {
  StoreGeomAndText store;
  store.clear();  // an empty store stays empty
  store.setLine(0, new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)));  // at the count: appended
  store.setLine(5, new OdGeLineSeg3d(OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0)));  // past it: appended
  store.setLine(0, new OdGeLineSeg3d(OdGePoint3d(0, 2, 0), OdGePoint3d(1, 2, 0)));  // replaced
  ASSERT_EQ(store.lineCount(), 2);
  EXPECT_EQ(store.lineAt(0)->startPoint(), OdGePoint3d(0, 2, 0));
  EXPECT_THROW(store.lineAt(2), OdError);

  store.addText(heapText(u"12"), OdGePoint3d(1, 1, 0), new OdGeLineSeg3d());
  store.addText(nullptr, OdGePoint3d(2, 2, 0));  // a null text keeps texts and points in step
  EXPECT_EQ(store.textCount(), 2);
  EXPECT_EQ(store.lineCount(), 3);
  EXPECT_EQ(std::u16string(store.textAt(0)), u"12");
  EXPECT_EQ(store.textAt(1), nullptr);
  EXPECT_TRUE(store.setPosition(1, OdGePoint3d(3, 3, 0)));
  EXPECT_FALSE(store.setPosition(2, OdGePoint3d(9, 9, 0)));
  OdGePoint3d p;
  EXPECT_EQ(store.pointAt(1, p), OdGePoint3d(3, 3, 0));

  store.clear();
  EXPECT_EQ(store.textCount(), 0);
  EXPECT_EQ(store.lineCount(), 0);
  EXPECT_FALSE(store.setPosition(0, OdGePoint3d()));
}

TEST(GetTextStyleIdByName, NamedCurrentOrNone) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services->workingDatabase();
  ASSERT_NE(db, nullptr);
  OdDbObjectId id;
  EXPECT_TRUE(GetTextStyleIdByName(u"Standard", id));
  EXPECT_EQ(id, db->getTextStyleStandardId());
  EXPECT_TRUE(GetTextStyleIdByName(u"NoSuchStyle", id));
  EXPECT_EQ(id, db->getTEXTSTYLE());
  // Without a working drawing there is nothing to fall back on.
  services->setWorkingDatabase(nullptr);
  ClearDebugTrace();
  EXPECT_FALSE(GetTextStyleIdByName(u"Standard", id));
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Text style id not found");
  services->setWorkingDatabase(db);
}

}  // namespace
