// Files from outside read as an attacker would write them: a block that inserts itself, a size the header
// only claims, lengths inside an object's stream that the stream cannot hold.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <csignal>
#include <random>

#include "Db2dPolyline.h"
#include "DbVertex.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DbProxy.h"
#include "DbSpline.h"
#include "DbSymbolTable.h"
#include "DwgImageEdit.h"
#include "RxObjectImpl.h"
#include "GiRecorder.h"
#include "Ge/GeExtents3d.h"
#include "file_test_util.h"

namespace {

// Block A holds a line and a reference to itself; B and C hold each other; model space holds A and B.
const char* kSelfInsertingDxf =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nA\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nINSERT\n8\n0\n2\nA\n10\n1\n20\n1\n30\n0\n"
    "0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\nC\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nC\n70\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\n0\n2\nA\n10\n100\n20\n100\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

std::vector<OdDbBlockReferencePtr> modelSpaceReferences(OdDbDatabase* db) {
  std::vector<OdDbBlockReferencePtr> out;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->entity()); !ref.isNull()) out.push_back(ref);
  return out;
}

// The warnings name two cycles: the block named, and one of the two blocks that hold each other.
void expectTwoCycles(const std::vector<OdString>& warnings, const std::string& block) {
  std::vector<std::string> text;
  for (const OdString& w : warnings) text.push_back(narrow(w));
  EXPECT_NE(std::find(text.begin(), text.end(), "Block " + block + " inserts itself: its references are not drawn inside it"),
            text.end());
  EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& t) { return t.find("inserts itself") != std::string::npos; }),
            2);
}

// Drawn, measured and exploded without end, whatever the file holds; the warnings name each cycle.
void walkEverything(OdDbDatabase* db, const std::vector<OdString>& warnings) {
  expectTwoCycles(warnings, "A");
  const std::vector<OdDbBlockReferencePtr> refs = modelSpaceReferences(db);
  ASSERT_EQ(refs.size(), 2u);
  OdGiRecorder rec;
  rec.setDatabase(db);
  for (const OdDbBlockReferencePtr& ref : refs) rec.draw(ref.get());
  EXPECT_FALSE(rec.records().empty()) << "A's line is drawn";
  OdGeExtents3d ext;
  ASSERT_EQ(refs[0]->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, 100, 1e-9);
  EXPECT_NEAR(ext.maxPoint().x, 110, 1e-9);
  EXPECT_NE(refs[1]->getGeomExtents(ext), eOk) << "B and C draw nothing but each other";
  for (const OdDbBlockReferencePtr& ref : refs) {
    OdRxObjectPtrArray parts;
    ref->explode(parts);  // one level, as always: the nested reference comes out as a reference
  }
}

TEST(FileHostile, ABlockThatInsertsItselfIsReadDrawnMeasuredAndExplodedWithoutEnd) {
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(kSelfInsertingDxf, std::strlen(kSelfInsertingDxf), options);
  walkEverything(db, warnings);
  // The drawing file keeps the cycle as it was read, and its reader names it as well.
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  warnings.clear();
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), options);
  walkEverything(back, warnings);
}

// A dimension drawn from its block: *D1 holds a circle and a dimension drawn from *D1 again, *D2 and *D3
// hold dimensions drawn from each other; model space holds a dimension of each.
std::string dimensionOf(const char* block, const char* handle) {
  return std::string("0\nDIMENSION\n5\n") + handle + "\n8\n0\n100\nAcDbEntity\n100\nAcDbDimension\n2\n" + block +
         "\n10\n5\n20\n3\n30\n0\n11\n5\n21\n3.5\n31\n0\n70\n32\n1\n\n3\nStandard\n100\nAcDbAlignedDimension\n"
         "13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n50\n0\n100\nAcDbRotatedDimension\n";
}
std::string blockOf(const char* name, const std::string& entities) {
  return std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n1\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + entities +
         "0\nENDBLK\n8\n0\n";
}
const std::string kDimensionCyclesDxf =
    "0\nSECTION\n2\nBLOCKS\n" +
    blockOf("*D1", "0\nCIRCLE\n8\n0\n10\n5\n20\n3\n30\n0\n40\n7\n" + dimensionOf("*D1", "2B")) +
    blockOf("*D2", dimensionOf("*D3", "2C")) + blockOf("*D3", dimensionOf("*D2", "2D")) +
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + dimensionOf("*D1", "2A") + dimensionOf("*D2", "2E") +
    "0\nENDSEC\n0\nEOF\n";

// Each dimension of model space draws its block once: the one met again inside itself draws nothing there.
// The readers name both cycles.
void drawDimensionCycles(OdDbDatabase* db, const std::vector<OdString>& warnings) {
  expectTwoCycles(warnings, "*D1");
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  std::vector<std::size_t> circles;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdGiRecorder rec;
    rec.setDatabase(db);
    rec.draw(it->entity().get());
    circles.push_back(std::count_if(rec.records().begin(), rec.records().end(),
                                    [](const OdGiRecord& r) { return r.kind == OdGiRecord::kCircle; }));
  }
  EXPECT_EQ(circles, (std::vector<std::size_t>{1, 0})) << "*D1's circle once; *D2 and *D3 hold nothing else";
}

TEST(FileHostile, ADimensionDrawnFromTheBlockItLiesInIsDrawnWithoutEnd) {
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(kDimensionCyclesDxf.data(), kDimensionCyclesDxf.size(), options);
  ASSERT_FALSE(db.isNull());
  drawDimensionCycles(db, warnings);
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  warnings.clear();
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), options);
  drawDimensionCycles(back, warnings);
}

// A "{ACAD_REACTORS" or "{ACAD_XDICTIONARY" group left open runs to the end of its object: an entity and an
// object cut off so are read without reading past them, and what follows them is read.
TEST(FileHostile, AnOpenBraceGroupEndsWithItsObject) {
  const char* dxf =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n1A0\n330\n1F\n102\n{ACAD_REACTORS\n330\n1F\n"
      "0\nLINE\n5\n1A1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
      "0\nENDSEC\n"
      "0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\nD\n"
      "0\nDICTIONARY\n5\nD\n102\n{ACAD_XDICTIONARY\n360\n1B0\n"
      "0\nXRECORD\n5\n1B1\n330\nC\n100\nAcDbXrecord\n1\nkept\n"
      "0\nENDSEC\n0\nEOF\n";
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(dxf, std::strlen(dxf), options);
  ASSERT_FALSE(db.isNull());
  OdDbObjectPtr line = db->getOdDbObjectId(OdDbHandle(0x1A1)).openObject();
  ASSERT_FALSE(line.isNull()) << "the line after the cut-off one";
  EXPECT_NEAR(OdDbLine::cast(line)->endPoint().x, 10, 1e-12);
}

// A nesting that doubles at every level ends as well: one walk enters a bounded number of references.
TEST(FileHostile, ANestingThatDoublesAtEveryLevelEnds) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId inner;
  for (int level = 0; level < 40; ++level) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"L") + OdString(std::to_string(level).c_str()));
    const OdDbObjectId id = table->add(block);
    if (inner.isNull()) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(1, 0, 0));
      block->appendOdDbEntity(line);
    } else {
      for (int i = 0; i < 2; ++i) block->appendOdDbEntity(OdDbBlockReferencePtr(new OdDbBlockReference(OdGePoint3d(i, 0, 0), inner)));
    }
    inner = id;
  }
  table.release();
  OdDbBlockReferencePtr top(new OdDbBlockReference(OdGePoint3d(), inner));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(top);
  OdGiRecorder rec;
  rec.setDatabase(db);
  rec.draw(top.get());  // 2^39 lines unbounded; bounded, it ends
  EXPECT_FALSE(rec.records().empty());
}

// What work answers, run in a child process under a 2 GB address space and an alarm after the seconds
// (none for 0): "killed" when it ran out of room or time (or crashed).
std::string inChild(const std::function<std::string()>& work, unsigned seconds) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    rlimit limit{2048ull << 20, 2048ull << 20};
    setrlimit(RLIMIT_AS, &limit);
    if (seconds) alarm(seconds);
    const std::string answer = work();
    if (write(pipeFds[1], answer.data(), answer.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "killed";
}

// The container's body length is the header's claim: a block that claims gigabytes within it allocates no
// more than the bytes the file really holds. Under a 2 GB limit a file of about 2 MB that claims 3 GB is
// refused with the reader's error, in a child process, whose peak memory stays small.
TEST(FileHostile, ASizeTheHeaderOnlyClaimsIsRefusedWithinAFewMegabytes) {
  const std::vector<OdUInt8> good = odDbSaveDrawing(makeFileTestDatabase());
  OdDbFileHeader h;
  std::memcpy(&h, good.data(), sizeof h);
  // The body: seed, no standard ids, then a header-variable block claiming 3,000,000,000 bytes, of which
  // two megabytes of noise (which does not pack) really follow.
  std::vector<OdUInt8> body(8 + 4 + 4, 0);
  const OdUInt32 claim = 3000000000u;
  std::memcpy(body.data() + 12, &claim, 4);
  std::mt19937 random(7);
  for (int i = 0; i < (2 << 20); ++i) body.push_back(OdUInt8(random()));
  uLongf packedSize = compressBound(uLong(body.size()));
  std::vector<OdUInt8> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, body.data(), uLong(body.size()), 6), Z_OK);
  packed.resize(packedSize);
  std::vector<OdUInt8> hostile = good;
  ASSERT_TRUE(ReplacePackedBody(hostile, packed, OdUInt64(packed.size()) * 1040));
  ASSERT_GT(hostile.size(), 2u << 20);

  const std::string report = inChild([&] {
    std::string result = "no error";
    try {
      odDbLoadDrawing(hostile.data(), hostile.size());
    } catch (const OdError& e) {
      result = std::to_string(int(e.code())) + " " + narrow(e.description());
    } catch (const std::exception& e) {
      result = std::string("exception ") + e.what();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::to_string(usage.ru_maxrss) + " " + result;
  }, 0);
  ASSERT_NE(report, "killed") << "the reader aborted";
  const long peakKb = std::stol(report);
  const std::string error = report.substr(report.find(' ') + 1);
  EXPECT_EQ(error.substr(0, error.find(' ')), std::to_string(int(eDwgObjectImproperlyRead))) << error;
  RecordProperty("peak_kb", std::to_string(peakKb));
  std::printf("peak memory of the refused read: %ld kB\n", peakKb);
  EXPECT_LT(peakKb, 400 * 1024) << "the test process itself and a few megabytes of the file";
}

// A proxy's stream and graphics lengths are read from its object's own stream: a length that stream cannot
// hold is damage, refused without allocating what it claims.
TEST(FileHostile, AProxyLengthItsStreamCannotHoldIsRefused) {
  OdDbProxyObjectPtr proxy = OdDbProxyObject::createObject();
  OdDbFileClass c;
  c.name = u"SOMECLASS";
  proxy->setProxyData(c, std::vector<OdUInt8>(100, 7));
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  proxy->dwgOutFields(out);
  std::vector<OdUInt8> bytes = out->data();
  int changed = 0;
  for (const StreamField& f : StreamFields(bytes)) {
    OdInt32 v = 0;
    if (f.value + 4 > bytes.size()) continue;
    std::memcpy(&v, bytes.data() + f.value, 4);
    // The first is the proxy's own length field; the byte block after it carries its length again.
    if (v == 100 && changed++ == 0) {
      const OdInt32 huge = 0x7FFFFFF0;
      std::memcpy(bytes.data() + f.value, &huge, 4);
    }
  }
  ASSERT_GE(changed, 1);
  OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
  in->setData(bytes.data(), bytes.size());
  OdDbProxyObjectPtr back = OdDbProxyObject::createObject();
  EXPECT_EQ(back->dwgInFields(in), eInvalidInput);
  EXPECT_TRUE(back->originalStream().empty());
}

// Reads as the memory filer does, except that a failed read only sets the status and answers a zero value,
// as a filer may: a reader has to stop at the status, not at an exception.
class QuietFiler : public OdDbMemoryFiler {
public:
#define QUIET_READ(Type, name) \
  Type name() override {       \
    try {                      \
      return OdDbMemoryFiler::name(); \
    } catch (const OdError&) { \
      return Type();           \
    }                          \
  }
  QUIET_READ(bool, rdBool)
  QUIET_READ(OdInt8, rdInt8)
  QUIET_READ(OdInt16, rdInt16)
  QUIET_READ(OdInt32, rdInt32)
  QUIET_READ(OdInt64, rdInt64)
  QUIET_READ(double, rdDouble)
  QUIET_READ(OdString, rdString)
  QUIET_READ(OdDbHandle, rdDbHandle)
  QUIET_READ(OdDbObjectId, rdSoftOwnershipId)
  QUIET_READ(OdDbObjectId, rdHardOwnershipId)
  QUIET_READ(OdDbObjectId, rdHardPointerId)
  QUIET_READ(OdDbObjectId, rdSoftPointerId)
  QUIET_READ(OdGePoint2d, rdPoint2d)
  QUIET_READ(OdGePoint3d, rdPoint3d)
  QUIET_READ(OdGeVector2d, rdVector2d)
  QUIET_READ(OdGeVector3d, rdVector3d)
  QUIET_READ(OdGeScale3d, rdScale3d)
#undef QUIET_READ
  void rdBytes(void* buffer, OdUInt32 n) override {
    try {
      OdDbMemoryFiler::rdBytes(buffer, n);
    } catch (const OdError&) {
    }
  }
};

// The result of reading image into a new entity of the class, in a child process given 20 s (inChild):
// a code, or "killed".
std::string childRead(OdRxClass* cls, const std::vector<OdUInt8>& image, bool quiet) {
  return inChild([&] {
    int code = -1;
    try {
      OdDbEntityPtr e = OdDbEntity::cast(cls->create().get());
      OdStaticRxObject<QuietFiler> q;
      OdDbMemoryFilerPtr plain = OdDbMemoryFiler::createObject();
      OdDbMemoryFiler* in = quiet ? static_cast<OdDbMemoryFiler*>(&q) : plain.get();
      in->setData(image);
      code = int(e->dwgInFields(in));
    } catch (const OdError& err) {
      code = int(err.code());
    } catch (...) {
      code = -2;
    }
    return std::to_string(code);
  }, 20);
}

// A count of 2^31 - 1 that ends a record cut short: every counted list of an entity (a hatch's
// seed points and a loop's vertices, a polyline's vertices, a spline's fit points, a 2d polyline's vertex
// objects) stops at the filer's first error, whether the filer throws or only sets its status, and takes
// no room for what the data does not hold.
TEST(FileHostile, AHugeCountInATruncatedRecordEndsAtTheFilersError) {
  struct Case {
    const char* name;
    std::function<OdDbEntityPtr()> make;
    OdInt32 count;               // the filed count to damage
    OdDbMemoryFiler::FieldType element;  // the type of the field after it
  };
  auto hatch = [] {
    OdDbHatchPtr h = OdDbHatch::createObject();
    OdGePoint2dArray v;
    for (int i = 0; i < 3; ++i) v.append(OdGePoint2d(i, i * i));
    h->appendLoop(OdDbHatch::kExternal, v, OdGeDoubleArray());
    for (int i = 0; i < 5; ++i) h->setSeedPointAt(i, OdGePoint2d(i, 1));
    return OdDbEntityPtr(h);
  };
  const Case cases[] = {
      {"hatch seed points", hatch, 5, OdDbMemoryFiler::kPoint2d},
      {"hatch loop vertices", hatch, 3, OdDbMemoryFiler::kPoint2d},
      {"polyline vertices",
       [] {
         OdDbPolylinePtr p = OdDbPolyline::createObject();
         for (unsigned i = 0; i < 6; ++i) p->addVertexAt(i, OdGePoint2d(i, 0));
         return OdDbEntityPtr(p);
       },
       6, OdDbMemoryFiler::kPoint2d},
      {"spline fit points",
       [] {
         OdDbSplinePtr s = OdDbSpline::createObject();
         OdGePoint3dArray fit;
         for (int i = 0; i < 7; ++i) fit.append(OdGePoint3d(i, i % 2, 0));
         s->setFitData(fit, 3, 0.0, OdGeVector3d(), OdGeVector3d());
         return OdDbEntityPtr(s);
       },
       7, OdDbMemoryFiler::kPoint3d},
      {"2d polyline vertices",
       [] {
         OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
         for (int i = 0; i < 5; ++i) {
           OdDb2dVertexPtr v = OdDb2dVertex::createObject();
           v->setPosition(OdGePoint3d(i, 1, 0));
           p->appendVertex(v);
         }
         return OdDbEntityPtr(p);
       },
       5, OdDbMemoryFiler::kBool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbEntityPtr e = c.make();
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    e->dwgOutFields(out.get());
    std::vector<OdUInt8> image = out->data();
    OdUInt8 field[6] = {OdDbMemoryFiler::kInt32, 0, 0, 0, 0, c.element};
    std::memcpy(field + 1, &c.count, 4);
    const auto at = std::search(image.begin(), image.end(), std::begin(field), std::end(field));
    ASSERT_NE(at, image.end());
    const OdInt32 huge = 0x7FFFFFFF;
    std::memcpy(&*at + 1, &huge, 4);
    image.resize(std::size_t(at - image.begin()) + 5);  // the record ends with the count
    for (bool quiet : {false, true}) {
      SCOPED_TRACE(quiet ? "status only" : "throwing");
      // The read past the end: the filer keeps its first failure whatever the reader tries after it.
      EXPECT_EQ(childRead(e->isA(), image, quiet), std::to_string(int(eEndOfFile)));
    }
  }
}

}  // namespace
