// The current text style and line type by name, and the background colours.
#include <cstdlib>

#include "DbCmColor.h"
#include "DbSymbolTable.h"
#include "host_test_util.h"

namespace {

std::u16string textVar(const char16_t* name) {
  sds_resbuf rb{};
  EXPECT_EQ(sds_getvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  EXPECT_EQ(rb.restype, RTSTR);
  std::u16string value = rb.resval.rstring ? rb.resval.rstring : u"";
  std::free(rb.resval.rstring);
  return value;
}

int32_t setText(const char16_t* name, const char16_t* value) {
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(value);
  return sds_setvar(name, &rb);
}

}  // namespace

TEST_F(HostTest, CurrentTextStyleAndLineTypeByName) {
  startHost();
  EXPECT_EQ(textVar(u"TEXTSTYLE"), u"Standard");
  EXPECT_EQ(textVar(u"CELTYPE"), u"ByLayer");
  EXPECT_NE(setText(u"TEXTSTYLE", u"Narrow"), RTNORM);
  EXPECT_EQ(setText(u"CELTYPE", u"Continuous"), RTNORM);
  EXPECT_EQ(textVar(u"CELTYPE"), u"Continuous");
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr narrow = OdDbTextStyleTableRecord::createObject();
    narrow->setName(u"Narrow");
    styles->add(narrow.get());
  }
  EXPECT_EQ(setText(u"TEXTSTYLE", u"narrow"), RTNORM);
  EXPECT_EQ(textVar(u"TEXTSTYLE"), u"Narrow");
}

TEST_F(HostTest, BackgroundColoursAreKitColourValues) {
  startHost();
  struct Row {
    const char16_t* name;
    int red;
  };
  for (const Row& r : {Row{u"BKGCOLOR", 0}, Row{u"PSPACEPCOLOR", 255}}) {
    sds_resbuf rb{};
    ASSERT_EQ(sds_getvar(r.name, &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTLONG);
    OdCmEntityColor colour;
    colour.setColor(static_cast<OdUInt32>(rb.resval.rlong));
    EXPECT_EQ(colour.red(), r.red);
    EXPECT_EQ(colour.blue(), r.red);
  }
}
