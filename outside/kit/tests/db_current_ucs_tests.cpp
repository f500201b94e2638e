// A drawing's current UCS kept with its header: saved and read back in both formats, taken back by undo,
// read by name and refused to setSysVar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DbCurrentUcs.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "DbSysVarDesc.h"

namespace {

struct Drawing {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId north;
  Drawing() {
    OdDbUCSTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(u"North");
    north = table->add(ucs);
  }
  // Turned a quarter about z, at (5, 6, 7), set from North as orthographic kind 3.
  OdDbCurrentUcs turned() const {
    OdDbCurrentUcs ucs;
    ucs.toWorld.setCoordSystem(OdGePoint3d(5, 6, 7), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    ucs.named = north;
    ucs.orthographic = 3;
    return ucs;
  }
};

std::string narrow(const OdString& s) {
  std::string out;
  for (const char16_t* c = s.c_str(); *c; ++c) out += static_cast<char>(*c);
  return out;
}

void expectUcs(const OdDbDatabase* db, const OdDbCurrentUcs& want, const char* what) {
  const OdDbCurrentUcs now = odDbCurrentUcs(db);
  EXPECT_TRUE(now.toWorld.isEqualTo(want.toWorld)) << what << ": origin x " << now.toWorld.getCsOrigin().x;
  EXPECT_EQ(now.orthographic, want.orthographic) << what;
  if (want.named.isNull()) {
    EXPECT_TRUE(now.named.isNull()) << what;
  } else {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(now.named.openObject());
    ASSERT_FALSE(record.isNull()) << what;
    EXPECT_EQ(record->getName(), OdString(u"North")) << what;
  }
}

TEST(CurrentUcs, IsSavedWithTheDrawingInBothFormats) {
  Drawing d;
  const OdDbCurrentUcs turned = d.turned();
  odDbSetCurrentUcs(d.db, turned);
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  const std::vector<OdUInt8> image = odDbSaveDrawing(d.db);
  expectUcs(odDbLoadDrawing(image.data(), image.size(), strict), turned, "drawing file");
  const std::string dxf = odDbSaveDxf(d.db);
  for (const char* name : {"$UCSORG", "$UCSXDIR", "$UCSYDIR", "$UCSNAME", "$UCSORTHOVIEW"})
    EXPECT_NE(dxf.find(name), std::string::npos) << name;
  expectUcs(odDbLoadDxf(dxf.data(), dxf.size(), strict), turned, "DXF");
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? std::string() : narrow(warnings.front()));
}

// A file from before the UCS was kept, or one without the variables, opens with the world's; axes that
// span no plane are damage: the world's, with a warning.
TEST(CurrentUcs, AFileWithoutItOrWithAxesOfNoPlaneOpensWithTheWorlds) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr older = odDbReadFile(OdString(ORVA_SOURCE_DIR u"/outside/kit/tests/data/dimensions-before.dwg"), strict);
  ASSERT_FALSE(older.isNull());
  expectUcs(older, OdDbCurrentUcs(), "older drawing file");

  Drawing d;
  odDbSetCurrentUcs(d.db, d.turned());
  const std::string dxf = odDbSaveDxf(d.db);
  // Each header variable is "  9", "$NAME" and its groups up to the next "  9", on lines ending in CR LF.
  auto without = [](std::string text, const std::string& name) {
    const size_t at = text.find("\r\n$" + name + "\r\n");
    const size_t from = text.rfind("\r\n", at - 1), next = text.find("\r\n  9\r\n", at + 1);
    return text.erase(from, next - from);
  };
  std::string stripped = dxf;
  for (const char* name : {"UCSORG", "UCSXDIR", "UCSYDIR", "UCSNAME", "UCSORTHOVIEW"}) stripped = without(stripped, name);
  ASSERT_EQ(stripped.find("$UCS"), std::string::npos);
  warnings.clear();
  expectUcs(odDbLoadDxf(stripped.data(), stripped.size(), strict), OdDbCurrentUcs(), "DXF without them");
  EXPECT_TRUE(warnings.empty());

  // The Y axis along the X axis.
  std::string flat = dxf;
  const size_t y = flat.find("$UCSYDIR");
  const size_t x = flat.find(" 10\r\n", y);
  flat.replace(x, flat.find("\r\n 30\r\n", y) - x, " 10\r\n0.0\r\n 20\r\n1.0");
  warnings.clear();
  OdDbCurrentUcs keptName = d.turned();
  keptName.toWorld.setToIdentity();
  expectUcs(odDbLoadDxf(flat.data(), flat.size(), strict), keptName, "DXF of axes of no plane");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"UCS"), std::u16string::npos);
}

// Axes a file gives that are not of unit length or not square are made so from X, with one warning, in
// both formats: left as they came they scale and skew every point typed in the UCS. A turned UCS whose axes
// come back as they were, or off by their rounding to fewer digits, opens without a warning.
TEST(CurrentUcs, AFilesAxesThatAreNotUnitAndSquareAreMadeSoFromX) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const OdGeVector3d rounded = OdGeVector3d(0.8660254, 0.5, 0).normal();
  struct Case {
    const char* what;
    OdGeVector3d x, y;
    OdGeVector3d wantX, wantY;
    size_t warnings;
  } cases[] = {
      {"scaled and skewed", {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 1},
      {"skewed out of the plane", {0, 0, 3}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}, 1},
      {"turned a twelfth", {c, s, 0}, {-s, c, 0}, {c, s, 0}, {-s, c, 0}, 0},
      {"turned a twelfth, in seven digits", {0.8660254, 0.5, 0}, {-0.5, 0.8660254, 0}, rounded,
       {-rounded.y, rounded.x, 0}, 0},
  };
  for (const Case& k : cases) {
    Drawing d;
    OdDbCurrentUcs filed;
    filed.toWorld.setCoordSystem(OdGePoint3d(5, 6, 7), k.x, k.y, k.x.crossProduct(k.y));
    odDbSetCurrentUcs(d.db, filed);
    OdDbCurrentUcs want;
    want.toWorld.setCoordSystem(OdGePoint3d(5, 6, 7), k.wantX, k.wantY, k.wantX.crossProduct(k.wantY));
    const std::vector<OdUInt8> image = odDbSaveDrawing(d.db);
    const std::string dxf = odDbSaveDxf(d.db);
    for (const bool asDxf : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (asDxf ? " DXF" : " drawing file"));
      OdDbFileReadOptions strict;
      strict.strict = true;
      std::vector<OdString> warnings;
      strict.warnings = &warnings;
      OdDbDatabasePtr read = asDxf ? odDbLoadDxf(dxf.data(), dxf.size(), strict)
                                   : odDbLoadDrawing(image.data(), image.size(), strict);
      ASSERT_FALSE(read.isNull());
      expectUcs(read, want, k.what);
      ASSERT_EQ(warnings.size(), k.warnings);
      if (k.warnings) EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"UCS"), std::u16string::npos);
    }
  }
}

// Undo gives back the UCS set, and the other variables reached by name only (they were left as set).
TEST(CurrentUcs, UndoGivesItBackWithTheVariablesReachedByName) {
  Drawing d;
  d.db->clearUndo();
  d.db->startUndoRecord();
  odDbSetCurrentUcs(d.db, d.turned());
  d.db->setSysVar(u"UCSBASE", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"North")));
  d.db->setSysVar(u"DEFAULTLIGHTING", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)));
  d.db->undo();
  expectUcs(d.db, OdDbCurrentUcs(), "after undo");
  EXPECT_EQ(d.db->getSysVar(u"UCSBASE")->getString(), OdString());
  EXPECT_EQ(d.db->getSysVar(u"DEFAULTLIGHTING")->getInt16(), 1);
  d.db->redo();
  expectUcs(d.db, d.turned(), "after redo");
  EXPECT_EQ(d.db->getSysVar(u"DEFAULTLIGHTING")->getInt16(), 0);
  // Set and set back in one step: nothing to take back.
  d.db->clearUndo();
  d.db->startUndoRecord();
  odDbSetCurrentUcs(d.db, OdDbCurrentUcs());
  odDbSetCurrentUcs(d.db, d.turned());
  EXPECT_FALSE(d.db->hasUndo());
}

// By name the UCS reads as the header gives it (unit axes); it and the extents are the drawing's own and
// setSysVar refuses them, changing nothing.
TEST(CurrentUcs, ReadsByNameAndIsRefusedToSetSysVarWithTheExtents) {
  Drawing d;
  OdDbCurrentUcs scaled = d.turned();
  scaled.toWorld.setCoordSystem(OdGePoint3d(5, 6, 7), OdGeVector3d(0, 2, 0), OdGeVector3d(-2, 0, 0), OdGeVector3d(0, 0, 4));
  odDbSetCurrentUcs(d.db, scaled);
  EXPECT_EQ(d.db->getSysVar(u"ucsorg")->getPoint3d(), OdGePoint3d(5, 6, 7));
  EXPECT_EQ(d.db->getSysVar(u"UCSXDIR")->getPoint3d(), OdGePoint3d(0, 1, 0));
  EXPECT_EQ(d.db->getSysVar(u"UCSYDIR")->getPoint3d(), OdGePoint3d(-1, 0, 0));
  EXPECT_EQ(d.db->getSysVar(u"UCSNAME")->getString(), OdString(u"North"));
  EXPECT_EQ(d.db->getSysVar(u"UCSORTHOVIEW")->getInt16(), 3);
  d.db->setEXTMIN(OdGePoint3d(1, 1, 1));
  for (const char16_t* name : {u"EXTMIN", u"extmax", u"UCSORG", u"UCSXDIR", u"UCSYDIR"}) {
    EXPECT_TRUE(odDbSysVarReadOnly(name));
    EXPECT_THROW(d.db->setSysVar(name, OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(9, 9, 9))), OdError)
        << narrow(OdString(name));
  }
  EXPECT_THROW(d.db->setSysVar(u"UCSNAME", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"North"))), OdError);
  EXPECT_EQ(d.db->getEXTMIN(), OdGePoint3d(1, 1, 1));
  expectUcs(d.db, scaled, "after the refusals");
  EXPECT_FALSE(odDbSysVarReadOnly(u"INSBASE"));
}

}  // namespace
