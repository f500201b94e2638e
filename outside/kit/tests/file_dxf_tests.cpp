// DXF filers, DXF output (checked with ezdxf where installed) and DXF input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "DbAlignedDimension.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DbGroup.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "file_test_util.h"

namespace {

OdResult dxfError(const std::string& text, OdString* message = nullptr) {
  try {
    odDbLoadDxf(text.data(), text.size());
    return eOk;
  } catch (const OdError& e) {
    if (message) *message = e.description();
    return e.code();
  }
}

std::string contains(const std::vector<OdString>& lines, const char* what) {
  for (const OdString& l : lines)
    if (narrow(l).find(what) != std::string::npos) return narrow(l);
  return std::string();
}

// A custom entity whose DXF writing fails half way, as a plug-in's may.
class DxfFailingEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DxfFailingEntity);

public:
  void dxfOutFields(OdDbDxfFiler* filer) const override {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"OrvaDxfFailing"));
    throw OdError(eNotApplicable, OdString(u"no DXF form"));
  }
};
ODRX_DXF_DEFINE_MEMBERS(DxfFailingEntity, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_DXF_FAILING", u"OrvaDxfTests")

// One whose DXF writing fails only while `failing` is set: written before, it goes through another program
// and comes back.
class DxfLaterFailing : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DxfLaterFailing);

public:
  static bool failing;
  void dxfOutFields(OdDbDxfFiler* filer) const override {
    OdDbEntity::dxfOutFields(filer);
    if (failing) throw OdError(eNotApplicable, OdString(u"no DXF form"));
  }
};
bool DxfLaterFailing::failing = false;
ODRX_DXF_DEFINE_MEMBERS(DxfLaterFailing, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_DXF_LATER_FAILING", u"OrvaDxfTests")

TEST(FileDxf, WriterGroups) {
  registerFileTestClasses();
  struct Case { const char* what; void (*write)(OdDbDxfWriter*); const char* text; };
  const Case cases[] = {
      {"code width", [](OdDbDxfWriter* w) { w->wrString(0, OdString(u"LINE")); }, "  0\r\nLINE\r\n"},
      {"utf-8", [](OdDbDxfWriter* w) { w->wrString(1, OdString(u"Ø 12")); }, "  1\r\n\xC3\x98 12\r\n"},
      {"line breaks", [](OdDbDxfWriter* w) { w->wrString(1, OdString(u"a\nb")); }, "  1\r\na b\r\n"},
      {"marker", [](OdDbDxfWriter* w) { w->wrSubclassMarker(OdString(u"AcDbLine")); }, "100\r\nAcDbLine\r\n"},
      {"int16", [](OdDbDxfWriter* w) { w->wrInt16(70, -3); }, " 70\r\n-3\r\n"},
      {"double exact", [](OdDbDxfWriter* w) { w->wrDouble(40, 0.1 + 0.2); }, " 40\r\n0.30000000000000004\r\n"},
      {"double integral", [](OdDbDxfWriter* w) { w->wrDouble(40, 2.0); }, " 40\r\n2.0\r\n"},
      {"double precision", [](OdDbDxfWriter* w) { w->wrDouble(40, 1.0 / 3.0, 4); }, " 40\r\n0.3333\r\n"},
      {"point", [](OdDbDxfWriter* w) { w->wrPoint3d(10, OdGePoint3d(1, -2.5, 0)); },
       " 10\r\n1.0\r\n 20\r\n-2.5\r\n 30\r\n0.0\r\n"},
      {"handle", [](OdDbDxfWriter* w) { w->wrHandle(5, OdDbHandle(0x1F)); }, "  5\r\n1F\r\n"},
      {"binary", [](OdDbDxfWriter* w) { const OdUInt8 b[] = {0x00, 0xAB}; w->wrBinaryChunk(310, b, 2); },
       "310\r\n00AB\r\n"},
  };
  for (const Case& c : cases) {
    OdDbDxfWriterPtr w = OdDbDxfWriter::create(nullptr);
    c.write(w);
    EXPECT_EQ(w->text(), c.text) << c.what;
  }
}

TEST(FileDxf, ReaderWalksGroups) {
  const std::string text = "  0\nLINE\n100\nAcDbEntity\n  8\nWalls\n100\nAcDbLine\n 10\n1.5\n 20\n-2\n 30\n0\n"
                           " 62\n  7  \n 40\n1e3\n";
  std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
  ASSERT_EQ(groups.size(), 9u);
  OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data() + 1, groups.size() - 1);
  EXPECT_FALSE(r->atSubclassData(OdString(u"AcDbLine")));
  EXPECT_TRUE(r->atSubclassData(OdString(u"AcDbEntity")));
  EXPECT_EQ(r->nextItem(), 8);
  EXPECT_EQ(r->rdString(), OdString(u"Walls"));
  EXPECT_TRUE(r->atSubclassData(OdString(u"AcDbLine")));
  EXPECT_EQ(r->nextItem(), 10);
  OdGePoint3d p;
  r->rdPoint3d(p);
  EXPECT_EQ(p, OdGePoint3d(1.5, -2, 0));
  EXPECT_EQ(r->nextItem(), 62);
  r->pushBackItem();
  EXPECT_EQ(r->nextItem(), 62);
  EXPECT_EQ(r->rdInt16(), 7);
  EXPECT_EQ(r->nextItem(), 40);
  EXPECT_EQ(r->rdDouble(), 1000.0);
  EXPECT_TRUE(r->atEOF());
  EXPECT_EQ(r->nextItem(), -1);

  // A value of the wrong kind is a clear error.
  OdDbDxfReaderPtr r2 = OdDbDxfReader::create(nullptr, groups.data() + 2, 1);
  r2->nextItem();
  EXPECT_THROW(r2->rdDouble(), OdError);
}

// Integer groups written as reals are taken when the real fits 64 bits; beyond it (or NaN) the group is
// refused rather than converted.
TEST(FileDxf, IntegerGroupsWrittenAsReals) {
  struct Case { const char* value; bool read; OdInt64 want; } cases[] = {
      {"1.0", true, 1}, {"-7.9", true, -7}, {"9.2e18", true, 9200000000000000000LL}, {"1e20", false, 0},
      {"-1e300", false, 0}, {"inf", false, 0}, {"nan", false, 0},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(" 70\n") + c.value + "\n";
    std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
    ASSERT_EQ(groups.size(), 1u) << c.value;
    OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data(), groups.size());
    r->nextItem();
    if (c.read) {
      EXPECT_EQ(r->rdInt64(), c.want) << c.value;
    } else {
      EXPECT_THROW(r->rdInt64(), OdError) << c.value;
      EXPECT_THROW(r->rdInt16(), OdError) << c.value;
    }
  }
}

TEST(FileDxf, DamagedTextGivesClearError) {
  struct Case { const char* what; std::string text; };
  const Case cases[] = {
      {"empty", ""},
      {"code not a number", "  0\nSECTION\nxx\nHEADER\n"},
      {"value missing", "  0\nSECTION\n  2\n"},
      {"section not ended", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n"},
      {"no section", "  0\nLINE\n  0\nEOF\n"},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)},
      {"bytes", std::string("\x01\x02\xff\n\n", 5)},
  };
  for (const Case& c : cases) {
    OdString message;
    EXPECT_EQ(dxfError(c.text, &message), eBadDxfSequence) << c.what;
    EXPECT_FALSE(message.isEmpty()) << c.what;
  }
}

TEST(FileDxf, OutputReadsBack) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<std::string> kinds = addEntityKinds(db, false);
  std::string dxf = odDbSaveDxf(db);
  ASSERT_EQ(dxf.rfind("  0\r\nEOF\r\n"), dxf.size() - 10);
  EXPECT_NE(dxf.find("$ACADVER\r\n  1\r\nAC1021"), std::string::npos);
  EXPECT_NE(dxf.find("CLASS\r\n  1\r\nORVA_FILE_TEST\r\n  2\r\nFileTestObject\r\n  3\r\nOrvaFileTests"), std::string::npos);

  std::vector<OdString> warnings;
  OdDbDxfReadCounts counts;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  options.dxfCounts = &counts;
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size(), options);
  // and the line and the attribute definition in the block, and the insert's attribute
  EXPECT_EQ(counts.entities, static_cast<int>(kinds.size()) + 3);
  EXPECT_EQ(counts.understood, counts.entities);
  EXPECT_EQ(back->getLTSCALE(), 2.5);
  EXPECT_EQ(back->getDIMLFAC(), 0.5);
  EXPECT_EQ(back->getINSBASE(), OdGePoint3d(10, 20, 30));
  OdDbLayerTableRecordPtr layer = back->getCLAYER().safeOpenObject();
  EXPECT_EQ(layer->getName(), OdString(u"Výztuž"));
  EXPECT_EQ(layer->colorIndex(), 1);
  EXPECT_EQ(OdDbSymbolTableRecordPtr(layer->linetypeObjectId().safeOpenObject())->getName(), OdString(u"Dashed"));
  EXPECT_EQ(layer->objectId().getHandle(), db->getCLAYER().getHandle());
  EXPECT_EQ(back->getModelSpaceId().getHandle(), db->getModelSpaceId().getHandle());

  OdDbDictionaryPtr mine = namedEntry(back, "ORVA_DATA").safeOpenObject();
  FileTestObjectPtr custom = mine->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
  ASSERT_FALSE(custom.isNull());
  EXPECT_EQ(custom->name, OdString(u"stirrup Ø12"));
  EXPECT_EQ(custom->value, 0.1 + 0.2);
  EXPECT_EQ(custom->point, OdGePoint3d(1e300, -0.0, 3.5));
  EXPECT_EQ(custom->count, 42);
  OdDbXrecordPtr x = mine->getAt(OdString(u"XREC"), OdDb::kForRead);
  ASSERT_FALSE(x.isNull());
  OdDbXrecordPtr xOriginal = OdDbDictionaryPtr(namedEntry(db, "ORVA_DATA").safeOpenObject())
                                 ->getAt(OdString(u"XREC"), OdDb::kForRead);
  EXPECT_TRUE(OdResBuf::chainsEqual(x->rbChain(), xOriginal->rbChain()));
  // Only what the kit has no class for (layouts, the plot style placeholder) is skipped.
  EXPECT_EQ(contains(warnings, "not understood"), "");
  EXPECT_EQ(contains(warnings, "ORVA_FILE_TEST"), "");
  EXPECT_EQ(contains(warnings, "Entities"), "");

  // Every entity with a DXF name comes back with its handle and its whole state.
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  int compared = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e->isA()->dxfName().isEmpty()) continue;
    OdDbObjectId id = back->getOdDbObjectId(e->objectId().getHandle());
    OdDbEntityPtr read = OdDbEntity::cast(id.openObject().get());
    ASSERT_FALSE(read.isNull()) << narrow(e->isA()->name());
    EXPECT_EQ(read->isA(), e->isA());
    EXPECT_EQ(read->ownerId(), back->getModelSpaceId());
    EXPECT_EQ(describeObject(read), describeObject(e)) << narrow(e->isA()->name());
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(kinds.size()));

  // What was read writes again and reads again.
  std::string again = odDbSaveDxf(back);
  OdDbDatabasePtr third = odDbLoadDxf(again.data(), again.size());
  EXPECT_EQ(third->getCLAYER().getHandle(), db->getCLAYER().getHandle());
}

TEST(FileDxf, OldFileWithoutHandlesOrMarkers) {
  // Blocks refer to each other before they are defined; a POLYLINE carries its vertices up to SEQEND.
  const std::string text =
      "999\nwritten by hand\n"
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
      "  0\nLAYER\n  2\nWALLS\n 70\n0\n 62\n-3\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nBLOCKS\n"
      "  0\nBLOCK\n  8\n0\n  2\nOUTER\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
      "  0\nINSERT\n  8\n0\n  2\nINNER\n 10\n1\n 20\n1\n 30\n0\n  0\nENDBLK\n  8\n0\n"
      "  0\nBLOCK\n  8\n0\n  2\nINNER\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
      "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n  0\nENDBLK\n  8\n0\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  8\nWALLS\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n5\n 31\n0\n"
      "  0\nPOLYLINE\n  8\nWALLS\n 66\n1\n 70\n1\n"
      "  0\nVERTEX\n  8\nWALLS\n 10\n0\n 20\n0\n 30\n0\n"
      "  0\nVERTEX\n  8\nWALLS\n 10\n4\n 20\n0\n 30\n0\n 42\n0.5\n"
      "  0\nVERTEX\n  8\nWALLS\n 10\n4\n 20\n4\n 30\n0\n"
      "  0\nSEQEND\n  8\nWALLS\n"
      "  0\nINSERT\n  8\n0\n  2\nOUTER\n 10\n5\n 20\n5\n 30\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  OdDbDxfReadCounts counts;
  OdDbFileReadOptions options;
  options.dxfCounts = &counts;
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
  EXPECT_EQ(counts.entities, 5);
  EXPECT_EQ(counts.understood, 5);
  OdDbLayerTableRecordPtr walls =
      OdDbSymbolTablePtr(db->getLayerTableId().safeOpenObject())->getAt(OdString(u"WALLS"), OdDb::kForRead);
  ASSERT_FALSE(walls.isNull());
  EXPECT_TRUE(walls->isOff());
  EXPECT_EQ(walls->colorIndex(), 3);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  std::vector<std::string> kinds;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    kinds.push_back(narrow(e->isA()->name()));
    EXPECT_FALSE(e->objectId().getHandle().isNull());
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"OdDbLine", "OdDb2dPolyline", "OdDbBlockReference"}));
  // The written form of what was read passes the same way.
  std::string again = odDbSaveDxf(db);
  OdDbDxfReadCounts second;
  options.dxfCounts = &second;
  odDbLoadDxf(again.data(), again.size(), options);
  EXPECT_EQ(second.understood, 5);
}

TEST(FileDxf, UnknownTypesAreSkippedWithWarnings) {
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nFOOBAR\n  5\n40\n  8\n0\n 10\n1\n"
      "  0\nMYSTERY\n  8\n0\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nODD\n350\n41\n"
      "  0\nODDOBJECT\n  5\n41\n330\nC\n"
      "  0\nENDSEC\n  0\nEOF\n";
  std::vector<OdString> warnings;
  OdDbDxfReadCounts counts;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  options.dxfCounts = &counts;
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
  EXPECT_NE(contains(warnings, "FOOBAR"), "");
  EXPECT_NE(contains(warnings, "MYSTERY"), "");
  EXPECT_NE(contains(warnings, "ODDOBJECT"), "");
  EXPECT_EQ(counts.entities, 2);
  EXPECT_EQ(counts.understood, 0);
  // What the file lacks is there: standard tables, records and spaces.
  EXPECT_FALSE(db->getModelSpaceId().isNull());
  EXPECT_FALSE(db->getLayerZeroId().isNull());
  EXPECT_FALSE(db->getLayoutDictionaryId().isNull());
  EXPECT_EQ(db->getNamedObjectsDictionaryId().getHandle(), OdDbHandle(0xC));
  EXPECT_GT(db->handseed().value(), 0x41u);
}

// The drawing written as DXF and audited by ezdxf (skipped without it).
void auditWithEzdxf(OdDbDatabase* db, const std::filesystem::path& file) {
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  int rc = 0;
  std::string out;
  if (!ezdxfAudit(file, rc, out)) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("No errors found"), std::string::npos) << out;
}

TEST(FileDxf, EzdxfAuditPasses) {
  std::filesystem::path dir = fileTestFolder("ezdxf");
  OdDbDatabasePtr db = makeFileTestDatabase();
  addEntityKinds(db, false);
  auditWithEzdxf(db, dir / "audit.dxf");
  std::filesystem::remove_all(dir);
}
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Other programs draw a dimension from its block: the writer makes one of its pieces, named by the
// dimension's handle, with handles past the drawing's own.
TEST(FileDxf, DimensionGetsTheBlockOfItsPieces) {
  std::filesystem::path dir = fileTestFolder("dimension");
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
  d->setXLine1Point(OdGePoint3d(0, 0, 0));
  d->setXLine2Point(OdGePoint3d(10, 0, 0));
  d->setDimLinePoint(OdGePoint3d(0, 3, 0));
  d->setDimensionText(u"10");
  const OdDbObjectId id =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(d.get());
  const OdUInt64 seed = db->handseed().value();
  const std::string dxf = odDbSaveDxf(db);
  const std::string name = "*D" + narrow(id.getHandle().ascii());
  EXPECT_NE(dxf.find("AcDbDimension\r\n  2\r\n" + name + "\r\n"), std::string::npos);
  const size_t block = dxf.find("AcDbBlockBegin\r\n  2\r\n" + name + "\r\n 70\r\n1\r\n");
  ASSERT_NE(block, std::string::npos) << dxf;
  const std::string pieces = dxf.substr(block, dxf.find("ENDBLK", block) - block);
  for (const char* piece : {"\r\nLINE\r\n", "\r\nSOLID\r\n", "\r\nMTEXT\r\n"})
    EXPECT_NE(pieces.find(piece), std::string::npos) << piece;
  // Every handle given to what the drawing does not hold lies below the seed written.
  const std::string seedGroup = "$HANDSEED\r\n  5\r\n";
  const size_t at = dxf.find(seedGroup);
  ASSERT_NE(at, std::string::npos);
  EXPECT_GE(std::stoull(dxf.substr(at + seedGroup.size(), 16), nullptr, 16), seed + 3 + 6);
  // Read back, the dimension is whole and builds its pieces itself: the block is not kept.
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbBlockTablePtr blocks = back->getBlockTableId().safeOpenObject();
  EXPECT_FALSE(blocks->has(OdString(wide(name).c_str())));
  OdDbBlockTableRecordPtr model = back->getModelSpaceId().safeOpenObject();
  int dimensions = 0, others = 0;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbAlignedDimensionPtr read = OdDbAlignedDimension::cast(it->entity());
    if (read.isNull()) {
      ++others;
      continue;
    }
    ++dimensions;
    EXPECT_TRUE(read->xLine2Point().isEqualTo(OdGePoint3d(10, 0, 0)));
    EXPECT_TRUE(read->dimLinePoint().isEqualTo(OdGePoint3d(0, 3, 0)));
    EXPECT_EQ(read->dimensionText(), OdString(u"10"));
  }
  EXPECT_EQ(dimensions, 1);
  EXPECT_EQ(others, 0);
  auditWithEzdxf(db, dir / "dimension.dxf");
  std::filesystem::remove_all(dir);
}

// Each handle a DXF names (groups 5 and 105) with the type of the record it names.
std::map<OdUInt64, std::string> namedHandles(const std::string& dxf) {
  std::vector<std::string> lines;
  for (size_t lineStart = 0, end; (end = dxf.find("\r\n", lineStart)) != std::string::npos; lineStart = end + 2)
    lines.push_back(dxf.substr(lineStart, end - lineStart));
  std::map<OdUInt64, std::string> named;
  std::string type;
  for (size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == "  9" && lines[i + 1] == "$HANDSEED") i += 2;  // the seed itself names nothing
    else if (lines[i] == "  0") type = lines[i + 1];
    else if (lines[i] == "  5" || lines[i] == "105") named[std::stoull(lines[i + 1], nullptr, 16)] = type;
  return named;
}

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* e) {
  return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(e);
}

OdDbDatabasePtr databaseWithADimension() {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
  d->setXLine2Point(OdGePoint3d(10, 0, 0));
  d->setDimLinePoint(OdGePoint3d(0, 3, 0));
  appendToModelSpace(db, d.get());
  return db;
}

// The handles a DXF gives to what the drawing does not hold (BLOCK, ENDBLK, layouts, a dimension's block
// and pieces) are never handed to an object made later: the drawing saved afterwards, or a later DXF, would
// name another object by a handle the first file already used.
TEST(FileDxf, HandlesTheFileGivesAwayAreNotHandedOutAgain) {
  OdDbDatabasePtr db = databaseWithADimension();
  const std::map<OdUInt64, std::string> named = namedHandles(odDbSaveDxf(db));
  ASSERT_GT(named.size(), 10u);
  for (int i = 0; i < 20; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    const OdUInt64 h = appendToModelSpace(db, line.get()).getHandle().value();
    EXPECT_EQ(named.count(h), 0u) << std::hex << h;
  }
}

// Outputs of one drawing, two in a row and one after a line was added: a handle two of them use names the
// same kind of record in both, and each object of the drawing keeps its handle in every one.
TEST(FileDxf, OutputsOfOneDrawingNeverNameTwoRecordsByOneHandle) {
  OdDbDatabasePtr db = databaseWithADimension();
  std::vector<std::map<OdUInt64, std::string>> outputs = {namedHandles(odDbSaveDxf(db)), namedHandles(odDbSaveDxf(db))};
  OdDbLinePtr line = OdDbLine::createObject();
  appendToModelSpace(db, line.get());
  outputs.push_back(namedHandles(odDbSaveDxf(db)));
  for (size_t a = 0; a < outputs.size(); ++a)
    for (size_t b = a + 1; b < outputs.size(); ++b)
      for (const auto& [h, type] : outputs[a]) {
        const auto other = outputs[b].find(h);
        if (other != outputs[b].end())
          EXPECT_EQ(other->second, type) << std::hex << h << " in outputs " << a << " and " << b;
        else
          EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(h)).isNull()) << std::hex << h << " of the drawing left out";
      }
  EXPECT_EQ(outputs[2].count(line->objectId().getHandle().value()), 1u);
}
}  // namespace

TEST(FileDxf, BinaryGroupsThatAreNotHexAreSkippedNotInvented) {
  // Each chain holds a good binary group, a broken one (odd length, then a letter past F) and a text.
  const std::string text =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nAPPID\n 70\n1\n"
      "  0\nAPPID\n  2\nORVA_HEX\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n40\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
      "1001\nORVA_HEX\n1004\n0A0B\n1004\n0A0\n1000\nkept\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nHEX\n350\n41\n"
      "  0\nXRECORD\n  5\n41\n330\nC\n100\nAcDbXrecord\n310\nFF01\n310\n0G\n  1\nkept\n"
      "  0\nENDSEC\n  0\nEOF\n";
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
  EXPECT_NE(contains(warnings, "not hex"), "");
  auto codes = [](OdResBufPtr rb) {
    std::vector<std::string> out;
    for (; !rb.isNull(); rb = rb->next()) {
      if (rb->restype() == 1004 || rb->restype() == 310) {
        std::string hex;
        const OdArray<OdUInt8>& b = rb->getBinaryChunk();
        for (OdUInt8 x : b) hex += "0123456789ABCDEF"[x >> 4], hex += "0123456789ABCDEF"[x & 15];
        out.push_back(std::to_string(rb->restype()) + ":" + hex);
      } else if (rb->restype() == 1000 || rb->restype() == 1) {
        out.push_back(std::to_string(rb->restype()) + ":" + narrow(rb->getString()));
      }
    }
    return out;
  };
  OdDbEntityPtr line = db->getOdDbObjectId(OdDbHandle(0x40)).safeOpenObject();
  EXPECT_EQ(codes(line->xData(OdString(u"ORVA_HEX"))), (std::vector<std::string>{"1004:0A0B", "1000:kept"}));
  OdDbXrecordPtr x = db->getOdDbObjectId(OdDbHandle(0x41)).safeOpenObject();
  EXPECT_EQ(codes(x->rbChain()), (std::vector<std::string>{"310:FF01", "1:kept"}));
}

// A DXF-read drawing written again keeps the file's handles for its tables and their records, which
// read back as they were.
TEST(FileDxf, ARoundTripOfADxfReadDrawingKeepsTheTablesHandles) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  addEntityKinds(db, false);
  // With its layouts, as every drawing of the host: the writer's own for a drawing without any are read as
  // the spaces' layouts, which the drawing first read did not have.
  oddbHostAppServices()->layoutManager()->ensureLayouts(db);
  const std::string first = odDbSaveDxf(db);
  OdDbDatabasePtr once = odDbLoadDxf(first.data(), first.size());
  const std::string second = odDbSaveDxf(once);
  OdDbDatabasePtr twice = odDbLoadDxf(second.data(), second.size());
  typedef OdDbObjectId (OdDbDatabase::*Table)() const;
  for (Table t : {&OdDbDatabase::getBlockTableId, &OdDbDatabase::getLayerTableId, &OdDbDatabase::getTextStyleTableId,
                  &OdDbDatabase::getLinetypeTableId, &OdDbDatabase::getViewTableId, &OdDbDatabase::getUCSTableId,
                  &OdDbDatabase::getViewportTableId, &OdDbDatabase::getRegAppTableId,
                  &OdDbDatabase::getDimStyleTableId}) {
    const OdDbHandle h = (once.get()->*t)().getHandle();
    EXPECT_EQ((twice.get()->*t)().getHandle(), h);
    EXPECT_EQ((db.get()->*t)().getHandle(), h);
    OdDbSymbolTablePtr a = (once.get()->*t)().safeOpenObject(), b = (twice.get()->*t)().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = a->newIterator(); !it->done(); it->step()) {
      const OdString name = it->getRecord()->getName();
      ASSERT_TRUE(b->has(name)) << narrow(name);
      EXPECT_EQ(b->getAt(name).getHandle(), it->getRecordId().getHandle()) << narrow(name);
      EXPECT_EQ(describeObject(b->getAt(name).safeOpenObject()), describeObject(it->getRecord())) << narrow(name);
    }
    EXPECT_EQ(describeObject(b), describeObject(a));
  }
}

// An entity without a layer goes out on "0", never with an empty group 8.
TEST(FileDxf, AnEntityWithoutALayerIsWrittenOnLayerZero) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1e5, 3, -2));
  OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
  ASSERT_TRUE(line->layerId().isNull());
  line.release();
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_EQ(dxf.find("\r\n  8\r\n\r\n"), std::string::npos);
  expectEzdxfAuditClean(db, "dxf_no_layer", "nolayer.dxf");
}

// The table groups the automation sets: a viewport record's grid, snap and icon, a layer frozen in new
// viewports, and a linetype's text and shape dashes come back as written.
TEST(FileDxf, TableRecordsKeepGridSnapIconsAndDashShapes) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    OdDbViewportTablePtr vports = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::createObject();
    vp->setName(OdString(u"Plan"));
    vp->setGridEnabled(true);
    vp->setSnapEnabled(true);
    vp->setIconEnabled(false);
    vp->setIconAtOrigin(true);
    vp->setGridIncrements(OdGeVector2d(2, 3));
    vp->setSnapIncrements(OdGeVector2d(0.5, 0.25));
    vp->setSnapBase(OdGePoint2d(1, 2));
    vp->setSnapAngle(0.5);
    vports->add(vp);
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr la = OdDbLayerTableRecord::createObject();
    la->setName(OdString(u"Frozen new"));
    la->setVPDFLT(true);
    layers->add(la);
    OdDbLinetypeTablePtr lts = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
    lt->setName(OdString(u"GAS"));
    lt->setNumDashes(3);
    lt->setDashLengthAt(0, 0.5);
    lt->setDashLengthAt(1, -0.2);
    lt->setTextAt(1, OdString(u"GAS"));
    lt->setShapeScaleAt(1, 0.1);
    lt->setShapeOffsetAt(1, OdGeVector2d(-0.1, -0.05));
    lt->setShapeStyleAt(1, db->getTEXTSTYLE());
    lt->setDashLengthAt(2, -0.25);
    lt->setShapeNumberAt(2, 40000);
    lt->setShapeRotationAt(2, 1.5);
    lts->add(lt);
  }
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbViewportTableRecordPtr vp =
      OdDbViewportTable::cast(back->getViewportTableId().safeOpenObject())->getAt(OdString(u"Plan"), OdDb::kForRead);
  ASSERT_FALSE(vp.isNull());
  EXPECT_TRUE(vp->gridEnabled());
  EXPECT_TRUE(vp->snapEnabled());
  EXPECT_FALSE(vp->iconEnabled());
  EXPECT_TRUE(vp->iconAtOrigin());
  EXPECT_EQ(vp->gridIncrements(), OdGeVector2d(2, 3));
  EXPECT_EQ(vp->snapIncrements(), OdGeVector2d(0.5, 0.25));
  EXPECT_EQ(vp->snapBase(), OdGePoint2d(1, 2));
  EXPECT_EQ(vp->snapAngle(), 0.5);
  OdDbLayerTableRecordPtr la =
      OdDbLayerTable::cast(back->getLayerTableId().safeOpenObject())->getAt(OdString(u"Frozen new"), OdDb::kForRead);
  ASSERT_FALSE(la.isNull());
  EXPECT_TRUE(la->VPDFLT());
  EXPECT_FALSE(la->isFrozen());
  OdDbLinetypeTableRecordPtr lt =
      OdDbLinetypeTable::cast(back->getLinetypeTableId().safeOpenObject())->getAt(OdString(u"GAS"), OdDb::kForRead);
  ASSERT_FALSE(lt.isNull());
  ASSERT_EQ(lt->numDashes(), 3);
  EXPECT_EQ(lt->dashLengthAt(0), 0.5);
  EXPECT_EQ(lt->textAt(0), OdString());
  EXPECT_EQ(lt->textAt(1), OdString(u"GAS"));
  EXPECT_EQ(lt->shapeScaleAt(1), 0.1);
  EXPECT_EQ(lt->shapeOffsetAt(1), OdGeVector2d(-0.1, -0.05));
  EXPECT_EQ(lt->shapeNumberAt(2), 40000);
  EXPECT_EQ(lt->shapeRotationAt(2), 1.5);
  EXPECT_EQ(lt->dashLengthAt(2), -0.25);
}

namespace {

// A layer's description goes out as the xdata group other programs keep it in and comes back as the
// description, twice over: the layer table comes before the application table in the file, so the reader
// must not need the application registered yet, and the group must not stay as xdata beside it (a second
// writing would carry it twice).
TEST(FileDxf, ALayersDescriptionComesBackOnceWithoutAWarning) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr la = OdDbLayerTableRecord::createObject();
    la->setName(OdString(u"Doors"));
    la->setDescription(OdString(u"to the garden"));
    layers->add(la);
  }
  std::string dxf = odDbSaveDxf(db);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size(), options);
    EXPECT_EQ(contains(warnings, "not understood"), "");
    OdDbLayerTableRecordPtr layer =
        OdDbLayerTable::cast(back->getLayerTableId().safeOpenObject())->getAt(OdString(u"Doors"), OdDb::kForRead);
    ASSERT_FALSE(layer.isNull());
    EXPECT_EQ(layer->description(), OdString(u"to the garden"));
    EXPECT_TRUE(layer->xData(OdString(u"AcAecLayerStandard")).isNull());
    dxf = odDbSaveDxf(back);
    size_t groups = 0;
    for (size_t at = dxf.find("1001\r\nAcAecLayerStandard"); at != std::string::npos;
         at = dxf.find("1001\r\nAcAecLayerStandard", at + 1))
      ++groups;
    EXPECT_EQ(groups, 1u);
  }
}

}  // namespace

namespace {

// A text style's TrueType face comes back from its "ACAD" group (which then leaves the xdata, so a second
// writing carries it once), and its oblique angle, kept in degrees in the file, as the same radians.
TEST(FileDxf, ATextStylesFaceAndObliqueAngleComeBack) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr st = OdDbTextStyleTableRecord::createObject();
    st->setName(OdString(u"Notes"));
    st->setFont(OdString(u"DejaVu Sans"), true, false, 204, 34);
    st->setObliquingAngle(-5 * M_PI / 180);
    styles->add(st);
  }
  std::string dxf = odDbSaveDxf(db);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size(), OdDbFileReadOptions());
    OdDbTextStyleTableRecordPtr st = OdDbTextStyleTableRecord::cast(
        OdDbSymbolTablePtr(back->getTextStyleTableId().safeOpenObject())->getAt(OdString(u"Notes")).openObject());
    ASSERT_FALSE(st.isNull());
    OdString typeface;
    bool bold = false, italic = true;
    int charset = 0, pitch = 0;
    st->font(typeface, bold, italic, charset, pitch);
    EXPECT_EQ(typeface, OdString(u"DejaVu Sans"));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 204);
    EXPECT_EQ(pitch, 34);
    EXPECT_NEAR(st->obliquingAngle(), -5 * M_PI / 180, 1e-12);
    EXPECT_TRUE(st->xData(OdString(u"ACAD")).isNull());
    dxf = odDbSaveDxf(back);
  }
}

}  // namespace

// An entity whose writing fails leaves the DXF short of it alone: the rest is written, the entity and what
// it owns (its extension dictionary) are left out whole and named by handle and type. Without a list to
// name it in, the write fails, naming it (the whole DXFOUT failed on a bare error before).
TEST(FileDxf, AnEntityThatCannotBeWrittenIsLeftOutAndNamed) {
  registerFileTestClasses();
  if (!DxfFailingEntity::desc()) DxfFailingEntity::rxInit();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId failing, failingDictionary, block;
  int before = 0;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr first = OdDbLine::createObject();
    first->setEndPoint(OdGePoint3d(1, 0, 0));
    ms->appendOdDbEntity(first);
    OdSmartPtr<DxfFailingEntity> e = DxfFailingEntity::createObject();
    e->setDatabaseDefaults(db);
    failing = ms->appendOdDbEntity(e);
    e->createExtensionDictionary();
    failingDictionary = e->extensionDictionary();
    OdDbLinePtr after = OdDbLine::createObject();
    after->setEndPoint(OdGePoint3d(3, 4, 0));
    ms->appendOdDbEntity(after);
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++before;
    // One in a block too: the block keeps its other entities.
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName(OdString(u"WITHFAILING"));
    block = blocks->add(b);
    b->appendOdDbEntity(OdSmartPtr<DxfFailingEntity>(DxfFailingEntity::createObject()));
    b->appendOdDbEntity(OdDbLinePtr(OdDbLine::createObject()));
  }
  const std::string handle = narrow(failing.getHandle().ascii());
  try {
    odDbSaveDxf(db);
    ADD_FAILURE() << "written without a word";
  } catch (const OdError& e) {
    // The block's comes first: blocks are written before the model space.
    EXPECT_EQ(e.code(), eNotApplicable);
    EXPECT_EQ(narrow(e.description()).rfind("Entity ", 0), 0u);
    EXPECT_NE(narrow(e.description()).find(" (ORVA_DXF_FAILING) could not be written: no DXF form"), std::string::npos);
  }
  std::vector<OdString> leftOut;
  const std::string text = odDbSaveDxf(db, 16, &leftOut);
  ASSERT_EQ(leftOut.size(), 2u);
  EXPECT_EQ(narrow(leftOut[0]).rfind("Entity ", 0), 0u);
  EXPECT_NE(contains(leftOut, ("Entity " + handle + " (ORVA_DXF_FAILING) could not be written: no DXF form").c_str()), "");
  EXPECT_EQ(text.find("OrvaDxfFailing"), std::string::npos);
  EXPECT_EQ(text.find("\r\n" + narrow(failingDictionary.getHandle().ascii()) + "\r\n"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(text.data(), text.size());
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  int after = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++after;
  EXPECT_EQ(after, before - 1);
  EXPECT_TRUE(back->getOdDbObjectId(failing.getHandle()).isNull());
  OdDbBlockTableRecordPtr b = back->getOdDbObjectId(block.getHandle()).safeOpenObject();
  int inBlock = 0;
  for (OdDbObjectIteratorPtr it = b->newIterator(); !it->done(); it->step()) ++inBlock;
  EXPECT_EQ(inBlock, 1);
  // What is written is a sound file for other readers too.
  const std::filesystem::path dir = fileTestFolder("dxf_left_out");
  std::ofstream(dir / "out.dxf", std::ios::binary) << text;
  int rc = 0;
  std::string output;
  if (ezdxfAudit(dir / "out.dxf", rc, output)) {
    EXPECT_EQ(rc, 0) << output;
  }
  std::filesystem::remove_all(dir);
}

// A group's member and a sort table's entry (the draw order another program gave) that name an entity left
// out go with it: another program reading the file finds neither naming a handle the file does not hold
// (both were written as they stood).
TEST(FileDxf, ReferencesToAnEntityLeftOutGoWithIt) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  registerFileTestClasses();
  if (!DxfLaterFailing::desc()) DxfLaterFailing::rxInit();
  struct Reset {
    ~Reset() { DxfLaterFailing::failing = false; }
  } reset;
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<OdDbObjectId> members;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3; ++i) {
      OdDbEntityPtr e = i == 1 ? OdDbEntityPtr(DxfLaterFailing::createObject()) : OdDbEntityPtr(OdDbLine::createObject());
      e->setDatabaseDefaults(db);
      members.push_back(ms->appendOdDbEntity(e));
    }
    OdDbDictionaryPtr groups = db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbGroupPtr g = OdDbGroup::createObject();
    for (const OdDbObjectId& id : members) ASSERT_EQ(g->append(id), eOk);
    groups->setAt(OdString(u"G1"), g);
  }
  std::vector<std::string> h;
  for (const OdDbObjectId& id : members) h.push_back(narrow(id.getHandle().ascii()));
  const std::filesystem::path dir = fileTestFolder("dxf_left_out_references");
  std::ofstream(dir / "first.dxf", std::ios::binary) << odDbSaveDxf(db);
  // The other program gives the draw order (a sort table in model space's extension dictionary).
  std::ofstream(dir / "run.py") << "import ezdxf,sys\n"
                                   "d=ezdxf.readfile(sys.argv[2])\n"
                                   "m=d.modelspace()\n"
                                   "if sys.argv[1]=='order':\n"
                                   "  m.set_redraw_order([(x,'%X'%(0xFFF0+i)) for i,x in enumerate(sys.argv[4:])])\n"
                                   "  d.saveas(sys.argv[3])\n"
                                   "else:\n"
                                   "  a=d.audit()\n"
                                   "  print('errors', a.has_errors, [str(e) for e in a.errors])\n"
                                   "  print('order', ' '.join(x for x,_ in m.get_redraw_order()))\n";
  const std::string run = "/usr/bin/python3 '" + (dir / "run.py").string() + "' ";
  ASSERT_EQ(std::system((run + "order '" + (dir / "first.dxf").string() + "' '" + (dir / "ordered.dxf").string() +
                         "' " + h[2] + " " + h[1] + " " + h[0]).c_str()),
            0);
  std::ifstream ordered(dir / "ordered.dxf", std::ios::binary);
  const std::string orderedText((std::istreambuf_iterator<char>(ordered)), std::istreambuf_iterator<char>());
  OdDbDatabasePtr back = odDbLoadDxf(orderedText.data(), orderedText.size());
  DxfLaterFailing::failing = true;
  std::vector<OdString> leftOut;
  const std::string text = odDbSaveDxf(back, 16, &leftOut);
  ASSERT_EQ(leftOut.size(), 1u);
  EXPECT_NE(narrow(leftOut[0]).find("Entity " + h[1] + " (ORVA_DXF_LATER_FAILING)"), std::string::npos);
  EXPECT_EQ(text.find("340\r\n" + h[1] + "\r\n"), std::string::npos);
  EXPECT_EQ(text.find("331\r\n" + h[1] + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("340\r\n" + h[2] + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("331\r\n" + h[2] + "\r\n"), std::string::npos);
  std::ofstream(dir / "out.dxf", std::ios::binary) << text;
  const std::string report = (dir / "report.txt").string();
  ASSERT_EQ(std::system((run + "read '" + (dir / "out.dxf").string() + "' > '" + report + "'").c_str()), 0);
  std::ifstream in(report);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("errors False []"), std::string::npos) << said;
  EXPECT_NE(said.find("order " + h[2] + " " + h[0] + "\n"), std::string::npos) << said;
  OdDbDatabasePtr again = odDbLoadDxf(text.data(), text.size());
  OdDbGroupPtr g = OdDbDictionaryPtr(again->getGroupDictionaryId().safeOpenObject())->getAt(OdString(u"G1")).safeOpenObject();
  EXPECT_EQ(g->numEntities(), 2u);
  std::filesystem::remove_all(dir);
}
