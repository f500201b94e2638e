// The current text style and line type by name, the background colours, the view settings of the active
// viewport record, and the inverse and exact colours.
#include <cstdlib>

#include "DbCmColor.h"
#include "DbSymbolTable.h"
#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEdServices.h"
#include "host_test_util.h"

namespace {

// Reads a string variable and hands it back as an owned copy. The string that sds_getvar allocates
// belongs to the caller, so it is copied first and then given to free. Since rb starts zeroed, a
// read that fills in nothing yields an empty string and a harmless free of null. The checks are
// EXPECTs, so a failed read marks the test and still returns.
std::u16string textVar(const char16_t* name) {
  sds_resbuf rb{};
  EXPECT_EQ(sds_getvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  EXPECT_EQ(rb.restype, RTSTR);
  std::u16string value = rb.resval.rstring ? rb.resval.rstring : u"";
  std::free(rb.resval.rstring);
  return value;
}

// Returns the status unchecked, because many callers expect a refusal. The cast is there only
// because the resbuf field is not const: the values are string literals, which must not be written
// through it.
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
  // No style of this name is in the table yet, so the set fails; the same variable takes the name
  // further down, once the record exists.
  EXPECT_NE(setText(u"TEXTSTYLE", u"Narrow"), RTNORM);
  EXPECT_EQ(setText(u"CELTYPE", u"Continuous"), RTNORM);
  EXPECT_EQ(textVar(u"CELTYPE"), u"Continuous");
  {
    // The block closes the table and the new record before the variable is set again and the name
    // has to be found.
    OdDbDatabase* db = curDoc()->database();
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr narrow = OdDbTextStyleTableRecord::createObject();
    narrow->setName(u"Narrow");
    styles->add(narrow.get());
  }
  // Typed in lower case but read back as "Narrow": the lookup ignores case and the value carries
  // the record's spelling.
  EXPECT_EQ(setText(u"TEXTSTYLE", u"narrow"), RTNORM);
  EXPECT_EQ(textVar(u"TEXTSTYLE"), u"Narrow");
}

// CLAYER never names a reference's layer: the variable keeps its value, the call answers an error and the
// command line says why. Frozen and turned-off layers of the drawing's own are taken as any other.
TEST_F(HostTest, TheCurrentLayerIsNeverAReferencesLayer) {
  startHost();
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    // No reference is attached here: the bar in "X|WALLS" is all that sets it apart. "Walls" has
    // the same part after the bar, so a match on that part alone would show.
    for (const char16_t* name : {u"Walls", u"X|WALLS", u"Frozen", u"Off"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      // Wrapped in a string because comparing two char16_t pointers would compare addresses, not
      // text.
      layer->setIsFrozen(std::u16string(name) == u"Frozen");
      layer->setIsOff(std::u16string(name) == u"Off");
      layers->add(layer.get());
    }
  }
  const char* refusal = "Cannot set current layer to an xref-dependent layer.";
  struct Case {
    const char16_t* name;
    bool refused;
  };
  for (const Case& c : {Case{u"Walls", false}, {u"X|WALLS", true}, {u"x|walls", true}, {u"Frozen", false},
                        {u"Off", false}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.name));
    // Back to "0" before each case, so that a refusal has a known value to keep; without it
    // "X|WALLS" would leave "Walls" from the case before.
    ASSERT_EQ(setText(u"CLAYER", u"0"), RTNORM);
    // The refusal printed for "x|walls" would otherwise still be found when "Frozen" is checked
    // for having none.
    ovhost::clearOutput();
    EXPECT_EQ(setText(u"CLAYER", c.name), c.refused ? RTERROR : RTNORM);
    EXPECT_EQ(win::toUpper(textVar(u"CLAYER")), c.refused ? u"0" : win::toUpper(c.name));
    EXPECT_EQ(out().find(refusal) != std::string::npos, c.refused) << out();
  }
  // The SETVAR command fails the same way.
  ASSERT_EQ(setText(u"CLAYER", u"Walls"), RTNORM);
  ovhost::clearOutput();
  // A result of 1 means that the command failed, where a script that goes through gives 0.
  EXPECT_EQ(run(u"SETVAR\nCLAYER\nX|WALLS\n"), 1);
  EXPECT_EQ(textVar(u"CLAYER"), u"Walls");
  EXPECT_NE(out().find(refusal), std::string::npos) << out();
  // The current linetype and text style likewise.
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbSymbolTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(u"X|DASHED");
    linetypes->add(dashed.get());
    OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr notes = OdDbTextStyleTableRecord::createObject();
    notes->setName(u"X|NOTES");
    styles->add(notes.get());
  }
  struct Record {
    const char16_t* variable;
    const char16_t* name;
    const char* told;
  };
  for (const Record& r : {Record{u"CELTYPE", u"X|DASHED", "Cannot set current linetype to an xref-dependent linetype."},
                          Record{u"TEXTSTYLE", u"X|NOTES", "Cannot set current text style to an xref-dependent style."}}) {
    SCOPED_TRACE(win::utf16ToUtf8(r.variable));
    // The value to be kept is read rather than written out, so the check does not depend on what
    // the drawing starts with.
    const std::u16string before = textVar(r.variable);
    ovhost::clearOutput();
    EXPECT_EQ(setText(r.variable, r.name), RTERROR);
    EXPECT_EQ(textVar(r.variable), before);
    EXPECT_NE(out().find(r.told), std::string::npos) << out();
  }
}

TEST_F(HostTest, BackgroundColoursAreKitColourValues) {
  startHost();
  struct Row {
    const char16_t* name;
    int red;
  };
  // One number per row serves both red and blue: 0 for BKGCOLOR, 255 for PSPACEPCOLOR. The long is
  // a packed colour value, which setColor takes apart.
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

// The view's settings live in each drawing's "*Active" viewport record: written through the variables,
// read back from the record, and a second drawing keeps its own; a value of the wrong kind or range is
// refused and changes nothing.
TEST_F(HostTest, ViewSettingsAreTheActiveViewportRecords) {
  startHost();
  // Asks for the current document at each call, so after NEW the same lambda gives the new
  // drawing's record.
  auto record = [] {
    OdDbViewportTablePtr table = curDoc()->database()->getViewportTableId().safeOpenObject();
    return OdDbViewportTableRecordPtr(table->getAt(OdString(u"*Active")).safeOpenObject());
  };
  auto setShort = [](const char16_t* name, int v) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = int16_t(v);
    return sds_setvar(name, &rb);
  };
  auto setPoint = [](const char16_t* name, double x, double y) {
    sds_resbuf rb{};
    rb.restype = RTPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    return sds_setvar(name, &rb);
  };
  auto getShort = [](const char16_t* name) {
    sds_resbuf rb{};
    EXPECT_EQ(sds_getvar(name, &rb), RTNORM);
    return int(rb.resval.rint);
  };
  // The value is a sum of bits: 1 shows the icon, 2 puts it at the origin. Hence 3 at the start,
  // and after setting 1 the record has iconEnabled true and iconAtOrigin false.
  EXPECT_EQ(getShort(u"UCSICON"), 3);
  EXPECT_EQ(getShort(u"GRIDMODE"), 0);
  EXPECT_EQ(setShort(u"UCSICON", 1), RTNORM);
  EXPECT_EQ(setShort(u"GRIDMODE", 1), RTNORM);
  EXPECT_EQ(setPoint(u"GRIDUNIT", 5, 2.5), RTNORM);
  EXPECT_EQ(setPoint(u"SNAPBASE", 1, 2), RTNORM);
  sds_resbuf angle{};
  angle.restype = RTREAL;
  angle.resval.rreal = 0.5;
  EXPECT_EQ(sds_setvar(u"SNAPANG", &angle), RTNORM);
  {
    // Kept in a block so that the record is closed again before the variables are next set.
    OdDbViewportTableRecordPtr r = record();
    EXPECT_TRUE(r->iconEnabled());
    EXPECT_FALSE(r->iconAtOrigin());
    EXPECT_TRUE(r->gridEnabled());
    EXPECT_EQ(r->gridIncrements(), OdGeVector2d(5, 2.5));
    EXPECT_EQ(r->snapBase(), OdGePoint2d(1, 2));
    EXPECT_DOUBLE_EQ(r->snapAngle(), 0.5);
  }
  struct Refused {
    const char16_t* name;
    int value;
  };
  // Each value lies just outside its range: 4 and -1 around 0 to 3, and 2 above the on/off pair.
  for (const Refused& c : {Refused{u"UCSICON", 4}, Refused{u"UCSICON", -1}, Refused{u"GRIDMODE", 2}})
    EXPECT_NE(setShort(c.name, c.value), RTNORM) << win::utf16ToUtf8(c.name) << " " << c.value;
  EXPECT_NE(setPoint(u"GRIDUNIT", -1, 1), RTNORM);
  EXPECT_EQ(getShort(u"UCSICON"), 1);
  EXPECT_EQ(getShort(u"GRIDMODE"), 1);

  // The new drawing becomes the current one and shows 3 and 0 again, not the 1 and 1 written to
  // the first.
  ASSERT_EQ(run(u"NEW\n\n"), 0) << out();
  EXPECT_EQ(getShort(u"UCSICON"), 3);
  EXPECT_EQ(getShort(u"GRIDMODE"), 0);
  EXPECT_TRUE(record()->iconAtOrigin());
}

// The inverse of an index colour stands out against it; the exact-colour flag is off until set.
TEST_F(HostTest, InverseColourIndexAndExactColourFlag) {
  struct Case {
    OdInt16 index, inverse;
  };
  // Light colours give the dark 250 and dark ones the light 7: 2 (yellow) gives 250, 1 (red) gives
  // 7. ByBlock (0) and ByLayer (256) have no colour of their own and come back unchanged.
  for (const Case& c : {Case{7, 250}, Case{250, 7}, Case{1, 7}, Case{2, 250}, Case{0, 0}, Case{256, 256}})
    EXPECT_EQ(PvCommonUtils::getInverseColorIndex(c.index), c.inverse) << c.index;
  EXPECT_FALSE(OrvaSharedGlobals::getUseExactColorFlag());
  OrvaSharedGlobals::setUseExactColorFlag(true);
  EXPECT_TRUE(OrvaSharedGlobals::getUseExactColorFlag());
  // The flag is global to the process, so it is put back for tests that run later and expect it
  // off.
  OrvaSharedGlobals::setUseExactColorFlag(false);
}

// A drawing setting outside its range is refused by SETVAR with the value kept; the values at the ends
// of the range are taken.
TEST_F(HostTest, DrawingSettingsRefuseValuesOutsideTheirRange) {
  startHost();
  // Several rows sit on both sides of a limit, such as LUPREC 9 and 8 or ISOLINES 2048 and 2047.
  // Zero is refused for TEXTSIZE but taken for DIMSCALE. PDMODE is no plain range: a shape from 0
  // to 4 plus 32 and 64, so 35 (32+3) and 100 (64+32+4) are taken while 5 is refused.
  const struct {
    const char16_t* name;
    const char16_t* refused;
    const char16_t* taken;
  } cases[] = {
      {u"TEXTSIZE", u"-5", u"0.5"}, {u"TEXTSIZE", u"0", u"2.5"},  {u"LTSCALE", u"0", u"0.01"},
      {u"CELTSCALE", u"-1", u"3"},  {u"PDMODE", u"1000", u"35"},   {u"PDMODE", u"5", u"100"},
      {u"PDMODE", u"-1", u"0"},     {u"LUPREC", u"9", u"8"},       {u"LUNITS", u"0", u"5"},
      {u"AUNITS", u"5", u"4"},      {u"DIMSCALE", u"-2", u"0"},    {u"ISOLINES", u"2048", u"2047"},
  };
  for (const auto& c : cases) {
    const std::string what = win::utf16ToUtf8(c.name) + " " + win::utf16ToUtf8(c.refused);
    const std::u16string set = u"SETVAR\n" + std::u16string(c.name) + u"\n";
    // The accepted value goes in first, so the refusal that follows has a known value to leave in
    // place.
    ASSERT_EQ(run(set + c.taken + u"\n"), 0) << what << out();
    sds_resbuf before{};
    ASSERT_EQ(sds_getvar(c.name, &before), RTNORM);
    ovhost::clearOutput();
    EXPECT_EQ(run(set + c.refused + u"\n"), 1) << what;
    EXPECT_NE(out().find("Cannot set " + win::utf16ToUtf8(c.name) + " to " + win::utf16ToUtf8(c.refused)),
              std::string::npos)
        << what << out();
    sds_resbuf after{};
    ASSERT_EQ(sds_getvar(c.name, &after), RTNORM);
    EXPECT_EQ(after.restype, before.restype) << what;
    // The type decides which member of the union is valid: TEXTSIZE is a real, LUPREC an integer.
    // Reals are compared exactly, since a refused set must not touch the value at all.
    if (before.restype == RTREAL) EXPECT_EQ(after.resval.rreal, before.resval.rreal) << what;
    else EXPECT_EQ(after.resval.rint, before.resval.rint) << what;
  }
}
