// A graphics text style filled from a drawing's text style record.
#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbTextStyleTableRecord.h"

// Stores a text style record in a new database, fills a graphics style from it by id and compares
// the settings, then tries ids of other kinds.
TEST(GiFromDbTextStyle, TakesTheRecordsSettings) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId id;
  {
    // Both pointers end with this block, so the test no longer holds the table or record when the
    // id is used.
    OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr r = OdDbTextStyleTableRecord::createObject();
    r->setName(u"Bars");
    r->setFileName(u"isocp.shx");
    r->setBigFontFileName(u"big.shx");
    r->setTextSize(2.5);
    r->setXScale(0.8);
    r->setObliquingAngle(0.25);
    // The value 6 carries the two bits behind the isBackward and isUpsideDown checks below.
    r->setFlagBits(2 | 4);
    r->setIsVertical(true);
    r->setFont(u"Arial", true, false, 0, 34);
    id = table->add(r);
  }
  OdGiTextStyle s;
  // Set beforehand so that the later check shows the fill clearing it.
  s.setUnderlined(true);
  giFromDbTextStyle(id, s);
  EXPECT_EQ(s.styleName(), OdString(u"Bars"));
  EXPECT_EQ(s.fileName(), OdString(u"isocp.shx"));
  EXPECT_EQ(s.bigFontFileName(), OdString(u"big.shx"));
  EXPECT_EQ(s.textSize(), 2.5);
  EXPECT_EQ(s.xScale(), 0.8);
  EXPECT_EQ(s.obliquingAngle(), 0.25);
  EXPECT_EQ(s.trackingPercent(), 1.0);
  EXPECT_TRUE(s.isBackward());
  EXPECT_TRUE(s.isUpsideDown());
  EXPECT_TRUE(s.isVertical());
  EXPECT_FALSE(s.isUnderlined());
  OdString face;
  // These start opposite to the expected values, so font() must write them to pass.
  bool bold = false, italic = true;
  int charset = -1, pitch = 0;
  s.font(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(pitch, 34);

  // Ids that are no text style leave the style alone.
  OdGiTextStyle kept;
  kept.setTextSize(7.0);
  giFromDbTextStyle(OdDbObjectId(), kept);
  giFromDbTextStyle(db->getLayerZeroId(), kept);
  EXPECT_EQ(kept.textSize(), 7.0);
}
