// DXF as other programs write it: groups in other orders than the kit writes them, rounded values, and
// groups the kit's own output leaves out. Each fixture is cut from a file that showed the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Db3dSolid.h"
#include "acis.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "Db2dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbEntityTransparency.h"
#include "DbDictionary.h"
#include "DbDimension.h"
#include "DbDimVariables.h"
#include "DbHatch.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbMemoryFiler.h"
#include "Ge/GeMatrix3d.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbProxy.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbSymbolTable.h"
#include "DbVertex.h"
#include "DbViewport.h"
#include "DwgImageEdit.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeNurbCurve2d.h"
#include "file_test_util.h"

namespace {

// Groups as "code value" pairs separated by '|', the way a file has them one per line.
std::string groups(const std::string& pairs) {
  std::string out;
  std::size_t b = 0;
  while (b < pairs.size()) {
    std::size_t e = pairs.find('|', b);
    if (e == std::string::npos) e = pairs.size();
    std::string pair = pairs.substr(b, e - b);
    std::size_t sp = pair.find(' ');
    out += pair.substr(0, sp) + "\n" + (sp == std::string::npos ? std::string() : pair.substr(sp + 1)) + "\n";
    b = e + 1;
  }
  return out;
}

// A drawing with layer L1, linetype DASHED and block B1, and the given entities.
std::string drawing(const std::string& entities) {
  return groups(
             "0 SECTION|2 TABLES|0 TABLE|2 LTYPE|70 1|"
             "0 LTYPE|2 DASHED|70 0|3 dashes|72 65|73 2|40 1.0|49 0.5|49 -0.5|0 ENDTAB|"
             "0 TABLE|2 LAYER|70 1|0 LAYER|2 L1|70 0|62 5|6 CONTINUOUS|0 ENDTAB|0 ENDSEC|"
             "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 B1|70 0|10 0|20 0|30 0|"
             "0 LINE|8 0|10 0|20 0|30 0|11 1|21 1|31 0|0 ENDBLK|8 0|0 ENDSEC|"
             "0 SECTION|2 ENTITIES|") +
         groups(entities) + groups("0 ENDSEC|0 EOF");
}

// The edges of a hatch's only loop (the hatch keeps them).
EdgeArray onlyLoopEdges(const OdDbHatch* h) {
  EdgeArray edges;
  EXPECT_EQ(h->numLoops(), 1);
  if (h->numLoops() != 1) return edges;
  OdInt32 type = 0;
  h->getLoopAt(0, type, edges);
  return edges;
}

OdDbEntityPtr onlyEntity(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = ms->newIterator();
  if (it->done()) return OdDbEntityPtr();
  OdDbEntityPtr e = it->entity();
  it->step();
  EXPECT_TRUE(it->done()) << "more than one entity";
  return e;
}

OdDbEntityPtr readOne(const std::string& entity) {
  const std::string text = drawing(entity);
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  OdDbEntityPtr e = onlyEntity(db);
  // The entity stays alive with its database.
  static std::vector<OdDbDatabasePtr> keep;
  keep.push_back(db);
  return e;
}

// The same read again from the kit's own DXF output of it.
OdDbEntityPtr throughOwnOutput(const OdDbEntityPtr& e) {
  const std::string again = odDbSaveDxf(e->database());
  OdDbDatabasePtr db = odDbLoadDxf(again.data(), again.size());
  static std::vector<OdDbDatabasePtr> keep;
  keep.push_back(db);
  return onlyEntity(db);
}

// Runs a script on the DXF text with Debian's ezdxf ("d" is the read drawing; the script writes its answer
// to "out"); its answer, or the script's errors after "FAILED: ".
std::string ezdxfAnswer(const std::string& folder, const std::string& dxf, const std::string& script) {
  const std::filesystem::path dir = fileTestFolder(folder);
  std::ofstream(dir / "in.dxf") << dxf;
  std::ofstream(dir / "read.py") << "import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\nout=open(sys.argv[2],'w')\n"
                                 << script;
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + (dir / "in.dxf").string() +
                          "' '" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  const bool ok = std::system(cmd.c_str()) == 0;
  std::ifstream in(dir / (ok ? "out.txt" : "err.txt"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove_all(dir);
  return ok ? text : "FAILED: " + text;
}

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// The common groups LibreCAD writes after the subclass marker: 440 a transparency of alpha 127, and 284
// a group the kit does not read, in between.
const char* const kCommonAfterMarker = "8 L1|62 1|440 33554559|370 25|284 0|6 DASHED|";

struct Case {
  const char* name;
  std::string entity;
  std::function<void(OdDbEntity*)> check;
};

TEST(FileDxfForeign, CommonGroupsAfterTheSubclassMarkerAreRead) {
  const std::string common = kCommonAfterMarker;
  const Case cases[] = {
      // patterns/misc02.dxf, LINE 35
      {"line", "0 LINE|5 35|100 AcDbEntity|100 AcDbLine|" + common + "10 0.0|20 20.0|30 0.0|11 10.0|21 0.0|31 0.0",
       [](OdDbEntity* e) {
         OdDbLinePtr l = OdDbLine::cast(e);
         ASSERT_FALSE(l.isNull());
         EXPECT_EQ(l->startPoint(), OdGePoint3d(0, 20, 0));
         EXPECT_EQ(l->endPoint(), OdGePoint3d(10, 0, 0));
       }},
      {"circle", "0 CIRCLE|5 36|100 AcDbEntity|100 AcDbCircle|" + common + "10 1.5|20 2.5|30 0|40 0.75",
       [](OdDbEntity* e) {
         OdDbCirclePtr c = OdDbCircle::cast(e);
         ASSERT_FALSE(c.isNull());
         EXPECT_EQ(c->center(), OdGePoint3d(1.5, 2.5, 0));
         EXPECT_DOUBLE_EQ(c->radius(), 0.75);
       }},
      // openscad's dxf/transform-insert.dxf: without its name the insert points to no block
      {"insert", "0 INSERT|5 37|100 AcDbEntity|100 AcDbBlockReference|" + common + "2 B1|10 4|20 5|30 0|41 2|42 2|43 1|50 90",
       [](OdDbEntity* e) {
         OdDbBlockReferencePtr r = OdDbBlockReference::cast(e);
         ASSERT_FALSE(r.isNull());
         OdDbBlockTableRecordPtr b = r->blockTableRecord().openObject();
         ASSERT_FALSE(b.isNull());
         EXPECT_EQ(narrow(b->getName()), "B1");
         EXPECT_EQ(r->position(), OdGePoint3d(4, 5, 0));
         EXPECT_NEAR(r->rotation(), M_PI / 2, 1e-12);
         EXPECT_EQ(r->scaleFactors().sx, 2.0);
       }},
      {"mtext", "0 MTEXT|5 38|100 AcDbEntity|100 AcDbMText|" + common + "10 1|20 2|30 0|40 2.5|41 30|71 1|72 1|1 two\\Plines|7 STANDARD",
       [](OdDbEntity* e) {
         OdDbMTextPtr t = OdDbMText::cast(e);
         ASSERT_FALSE(t.isNull());
         EXPECT_EQ(narrow(t->contents()), "two\\Plines");
         EXPECT_DOUBLE_EQ(t->textHeight(), 2.5);
       }},
      // openscad's dxf/ellipse-reverse.dxf
      {"ellipse", "0 ELLIPSE|5 39|100 AcDbEntity|100 AcDbEllipse|" + common + "10 3|20 4|30 0|11 2|21 0|31 0|40 0.5|41 0|42 3.14159",
       [](OdDbEntity* e) {
         OdDbEllipsePtr el = OdDbEllipse::cast(e);
         ASSERT_FALSE(el.isNull());
         EXPECT_EQ(el->center(), OdGePoint3d(3, 4, 0));
         EXPECT_EQ(el->majorAxis(), OdGeVector3d(2, 0, 0));
         EXPECT_DOUBLE_EQ(el->radiusRatio(), 0.5);
         EXPECT_FALSE(el->isClosed());
       }},
      {"point", "0 POINT|5 3A|100 AcDbEntity|100 AcDbPoint|" + common + "10 7|20 8|30 9",
       [](OdDbEntity* e) {
         OdDbPointPtr p = OdDbPoint::cast(e);
         ASSERT_FALSE(p.isNull());
         EXPECT_EQ(p->position(), OdGePoint3d(7, 8, 9));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbEntityPtr e = readOne(c.entity);
    ASSERT_FALSE(e.isNull());
    // The same entity read twice in one file reads the same: what was learnt from the first holds.
    for (OdDbEntityPtr x : {e, throughOwnOutput(e)}) {
      c.check(x);
      EXPECT_EQ(narrow(x->layer()), "L1");
      EXPECT_EQ(x->colorIndex(), 1);
      EXPECT_EQ(x->lineWeight(), OdDb::kLnWt025);
      EXPECT_EQ(narrow(x->linetype()), "DASHED");
      EXPECT_TRUE(oddbEntityTransparency(*x) == OdCmTransparency(127));
    }
  }
}

TEST(FileDxfForeign, ASecondEntityOfTheSameFormReadsTheSame) {
  const std::string common = kCommonAfterMarker;
  const std::string line = "100 AcDbEntity|100 AcDbLine|" + common + "10 1|20 2|30 0|11 3|21 4|31 0";
  const std::string text = drawing("0 LINE|5 40|" + line + "|0 LINE|5 41|" + line);
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  int n = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step(), ++n) {
    OdDbLinePtr l = it->entity();
    EXPECT_EQ(l->endPoint(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(l->colorIndex(), 1);
    EXPECT_EQ(narrow(l->layer()), "L1");
  }
  EXPECT_EQ(n, 2);
}

// patterns/hexagon_b.dxf, patterns/arcs.dxf: old entities without markers, the colour after the points.
TEST(FileDxfForeign, OldEntitiesKeepAColourAfterTheirPoints) {
  const struct { const char* colour; OdUInt16 index; } colours[] = {{"7", 7}, {"0", 0}, {"3", 3}};
  for (const auto& c : colours) {
    SCOPED_TRACE(c.colour);
    const std::string tail = std::string("|62 ") + c.colour + "|6 DASHED";
    OdDbEntityPtr line = readOne("0 LINE|8 L1|10 0|20 0|30 0|11 5|21 5|31 0" + tail);
    EXPECT_EQ(line->colorIndex(), c.index);
    EXPECT_EQ(OdDbLinePtr(line)->endPoint(), OdGePoint3d(5, 5, 0));
    EXPECT_EQ(narrow(line->linetype()), "DASHED");
    OdDbEntityPtr arc = readOne("0 ARC|8 L1|10 1|20 1|30 0|40 2|50 0|51 90" + tail);
    EXPECT_EQ(arc->colorIndex(), c.index);
    EXPECT_DOUBLE_EQ(OdDbArcPtr(arc)->radius(), 2.0);
  }
}

// library/elektro/power/pe20.dxf: LibreCAD writes a whole turn as 6.28318530718, a hair above 2 pi.
TEST(FileDxfForeign, AnEllipseEndingAHairAboveTwoPiIsClosed) {
  const struct { const char* end; bool closed; double span; } cases[] = {
      {"6.28318530718", true, 2 * M_PI}, {"6.283185307", true, 2 * M_PI}, {"6.2831", false, 6.2831},
      {"3.14159", false, 3.14159}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    OdDbEllipsePtr e = readOne(std::string("0 ELLIPSE|5 4D|100 AcDbEntity|8 0|6 CONTINUOUS|62 7|370 70|"
                                           "100 AcDbEllipse|10 3.707965|20 7.782515|30 0|11 -3.72646400401|"
                                           "21 0|31 0|40 0.99759|41 0|42 ") + c.end);
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->isClosed(), c.closed);
    EXPECT_NEAR(e->endParam() - e->startParam(), c.span, 1e-12);
    // Drawn whole: its length is the full circumference when closed.
    double length = 0;
    double endParam = 0;
    ASSERT_EQ(e->getEndParam(endParam), eOk);
    ASSERT_EQ(e->getDistAtParam(endParam, length), eOk);
    EXPECT_GT(length, c.span * 3.7);
  }
}

// pe20.dxf, HATCH 47: an edge that is a whole circle (arc 0 to 360 degrees).
TEST(FileDxfForeign, AHatchEdgeOfAWholeCircleStaysOne) {
  OdDbHatchPtr h = readOne(
      "0 HATCH|5 47|100 AcDbEntity|8 0|6 CONTINUOUS|62 7|370 70|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|"
      "2 SOLID|70 1|71 0|91 1|92 0|93 1|72 2|10 14.682390327|20 3.4273535996|40 0.572646400401|50 0|51 360|"
      "73 1|97 0|75 0|76 1|98 0");
  ASSERT_FALSE(h.isNull());
  for (OdDbHatchPtr x : {h, OdDbHatchPtr(throughOwnOutput(h))}) {
    const EdgeArray edges = onlyLoopEdges(x);
    ASSERT_EQ(edges.size(), 1u);
    const OdGeCircArc2d* arc = dynamic_cast<const OdGeCircArc2d*>(edges[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->endAng() - arc->startAng(), 2 * M_PI, 1e-12);
    double area = 0;
    ASSERT_EQ(x->getArea(area), eOk);
    EXPECT_NEAR(area, M_PI * 0.572646400401 * 0.572646400401, 1e-3);
  }
  // Written out, the edge says 0 to 360 degrees (0 to 0 is an empty arc to other readers).
  const std::string text = odDbSaveDxf(h->database());
  EXPECT_NE(text.find("\r\n 50\r\n0.0\r\n 51\r\n360.0\r\n"), std::string::npos);
}

// library/elektro/electronics/trig.dxf: line spacing style and factor.
TEST(FileDxfForeign, MTextLineSpacingIsKept) {
  OdDbMTextPtr t = readOne(
      "0 MTEXT|5 50|100 AcDbEntity|8 0|100 AcDbMText|10 1|20 2|30 0|40 2.5|41 0|71 1|72 1|1 a\\Pb|7 STANDARD|"
      "73 2|44 1.5");
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(narrow(t->contents()), "a\\Pb");
  for (OdDbMTextPtr x : {t, OdDbMTextPtr(throughOwnOutput(t))}) {
    EXPECT_EQ(x->lineSpacingStyle(), OdDb::kExactly);
    EXPECT_DOUBLE_EQ(x->lineSpacingFactor(), 1.5);
  }
  // And in the drawing file's stream.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  t->dwgOutFields(f);
  f->rewind();
  OdDbMTextPtr copy = OdDbMText::createObject();
  ASSERT_EQ(copy->dwgInFields(f), eOk);
  EXPECT_EQ(copy->lineSpacingStyle(), OdDb::kExactly);
  EXPECT_DOUBLE_EQ(copy->lineSpacingFactor(), 1.5);
  EXPECT_THROW(copy->setLineSpacingStyle(static_cast<OdDb::LineSpacingStyle>(3)), OdError);
}

// Thickness 0 is what an entity has without the group: other writers leave it out.
TEST(FileDxfForeign, ThicknessIsWrittenOnlyWhenThere) {
  OdDbLinePtr l = readOne("0 LINE|5 60|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 0|31 0");
  ASSERT_FALSE(l.isNull());
  auto entityText = [](OdDbEntity* e) {
    const std::string text = odDbSaveDxf(e->database());
    const std::size_t b = text.find("\r\nLINE\r\n", text.find("\r\nENTITIES\r\n"));
    return text.substr(b, text.find("\r\n  0\r\n", b) - b);
  };
  EXPECT_EQ(entityText(l).find("\r\n 39\r\n"), std::string::npos);
  l->upgradeOpen();
  l->setThickness(2.5);
  EXPECT_NE(entityText(l).find("\r\n 39\r\n2.5\r\n"), std::string::npos);
}

// openscad's scad/misc/dim-all.dxf: one dimension of each kind, without their blocks.
TEST(FileDxfForeign, EveryDimensionKindIsReadAndWrittenAsItsKind) {
  const std::string head = "0 DIMENSION|100 AcDbEntity|8 0|62 256|370 -1|6 ByLayer|100 AcDbDimension|";
  const struct { const char* kind; std::string groups; } cases[] = {
      {"OdDbDiametricDimension",
       "10 -109.86393923832145|20 -59.18363542992862|30 0|11 -101.84948860718526|21 0.30824810119754|31 0|70 3|"
       "71 5|72 1|41 1|42 0|1 diameter|3 Standard|100 AcDbDiametricDimension|15 -90.13606076167855|"
       "25 59.18363542992863|35 0|40 0"},
      {"OdDb2LineAngularDimension",
       "10 -100|20 60|30 0|11 0|21 0|31 0|70 2|71 5|72 1|41 1|42 0|1 arc|3 Standard|100 AcDb2LineAngularDimension|"
       "13 -100|23 0|33 0|14 -48.55042445724735|24 30.869745325651586|34 0|15 -100|25 0|35 0|16 -50|26 50|36 0"},
      {"OdDbAlignedDimension",
       "10 -93.55435290116257|20 -10.74274516472905|30 0|11 -68.79424467121285|21 6.29992673380777|31 0|70 1|71 5|"
       "72 0|41 1|42 0|1 aligned|3 Standard|100 AcDbAlignedDimension|13 -100|23 0|33 0|14 -48.55042445724735|"
       "24 30.869745325651586|34 0"},
      {"OdDbRotatedDimension",
       "10 -110|20 30.869745325651593|30 0|11 -111.875|21 45.4348726628258|31 0|70 0|71 5|72 0|41 1|42 0|"
       "1 linearY|3 Standard|100 AcDbAlignedDimension|13 -100|23 60|33 0|14 -48.55042445724735|"
       "24 30.869745325651586|34 0|50 90|100 AcDbRotatedDimension"},
      {"OdDbRadialDimension",
       "10 -100|20 0|30 0|11 0|21 0|31 0|70 4|71 5|72 1|41 1|42 0|1 radius|3 Standard|100 AcDbRadialDimension|"
       "15 -48.55042445724735|25 30.869745325651586|35 0|40 0"},
      {"OdDbOrdinateDimension",
       "10 -69.17542445724735|20 60.869745325651586|30 0|11 -2.022646679469574|21 50.869745325651586|31 0|70 6|"
       "71 5|72 1|41 1|1 ordinateY|3 Standard|100 AcDbOrdinateDimension|13 -49.17542445724735|"
       "23 30.869745325651586|33 0|14 -9.175424457247345|24 50.869745325651586|34 0"},
      {"OdDbOrdinateDimension",
       "10 -69.17542445724735|20 60.869745325651586|30 0|11 -9.175424457247345|21 62.745|31 0|70 70|71 5|72 1|"
       "41 1|1 ordinateX|3 Standard|100 AcDbOrdinateDimension|13 -49.17542445724735|23 30.869745325651586|33 0|"
       "14 -9.175424457247345|24 60.87|34 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OdDbDimensionPtr d = readOne(head + c.groups);
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(narrow(d->isA()->name()), c.kind);
    EXPECT_GT(std::fabs(d->getMeasurement()), 1e-9);
    OdDbDimensionPtr again = throughOwnOutput(d);
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(narrow(again->isA()->name()), c.kind);
    EXPECT_NEAR(again->getMeasurement(), d->getMeasurement(), 1e-9);
    EXPECT_EQ(again->textPosition(), d->textPosition());
  }
}

}  // namespace

namespace {
// A rotated dimension whose block "*D1" holds one circle: nothing its own pieces would make.
const char* const kDimensionWithBlock =
    "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 *D1|70 1|10 0|20 0|30 0|3 *D1|"
    "0 CIRCLE|8 0|62 0|10 5|20 3|30 0|40 7|0 ENDBLK|8 0|0 ENDSEC|"
    "0 SECTION|2 ENTITIES|0 DIMENSION|5 2A|8 0|100 AcDbEntity|100 AcDbDimension|2 *D1|10 5|20 3|30 0|"
    "11 5|21 3.5|31 0|70 32|1 |3 Standard|100 AcDbAlignedDimension|13 0|23 0|33 0|14 10|24 0|34 0|50 0|"
    "100 AcDbRotatedDimension|0 ENDSEC|0 EOF";

OdDbDimensionPtr firstDimension(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbDimensionPtr d = OdDbDimension::cast(it->entity()); !d.isNull()) return d;
  return OdDbDimensionPtr();
}

// Whether the dimension explodes into its block's circle (drawn from its block) or into pieces of its own.
bool explodesIntoTheCircle(const OdDbDimension& d) {
  OdRxObjectPtrArray parts;
  EXPECT_EQ(d.explode(parts), eOk);
  return parts.size() == 1 && !OdDbCircle::cast(parts[0]).isNull() &&
         std::fabs(OdDbCirclePtr(OdDbCircle::cast(parts[0]))->radius() - 7.0) < 1e-12;
}
}  // namespace

TEST(FileDxfForeign, ADimensionIsDrawnFromItsBlockUntilItChanges) {
  const std::string text = groups(kDimensionWithBlock);
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  OdDbDimensionPtr d = firstDimension(db);
  ASSERT_FALSE(d.isNull());
  ASSERT_FALSE(d->dimBlockId().isNull());
  EXPECT_EQ(OdDbBlockTableRecordPtr(d->dimBlockId().safeOpenObject())->getName(), OdString(u"*D1"));
  EXPECT_TRUE(explodesIntoTheCircle(*d));

  // Our output names the same block and makes none of the pieces; read back, it is still drawn from it.
  const std::string out = odDbSaveDxf(db);
  EXPECT_NE(out.find("\r\n  2\r\n*D1\r\n"), std::string::npos);
  EXPECT_EQ(out.find("*D" + narrow(d->objectId().getHandle().ascii()) + "\r\n"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(out.data(), out.size());
  OdDbDimensionPtr again = firstDimension(back);
  ASSERT_FALSE(again.isNull());
  ASSERT_FALSE(again->dimBlockId().isNull());
  EXPECT_TRUE(explodesIntoTheCircle(*again));

  // The DWG stream keeps it too; a changed dimension no longer shows its block and files none.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  d->dwgOutFields(filer);
  filer->seek(0, OdDb::kSeekFromStart);
  OdDbRotatedDimensionPtr read = OdDbRotatedDimension::createObject();
  ASSERT_EQ(read->dwgInFields(filer), eOk);
  EXPECT_EQ(read->dimBlockId(), d->dimBlockId());
  EXPECT_TRUE(explodesIntoTheCircle(*read));
  d->upgradeOpen();
  d->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(d->dimBlockId().isNull());
  EXPECT_FALSE(explodesIntoTheCircle(*d));
  const std::string handle = narrow(d->objectId().getHandle().ascii());
  d.release();
  const std::string moved = odDbSaveDxf(db);
  EXPECT_NE(moved.find("*D" + handle + "\r\n"), std::string::npos);
  read->setDimensionText(OdString(u"<> mm"));
  EXPECT_TRUE(read->dimBlockId().isNull());
  // An erased block is no block to draw from: the pieces come back.
  OdDbBlockTableRecordPtr(again->dimBlockId().safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_FALSE(explodesIntoTheCircle(*again));
}

TEST(FileDxfForeign, ADimensionStreamWithoutTheBlockStillReads) {
  // The stream before the block was filed (version 2): the same fields without it.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  OdDbRotatedDimensionPtr source = OdDbRotatedDimension::createObject();
  source->OdDbEntity::dwgOutFields(filer);
  filer->wrInt16(2);
  filer->wrPoint3d(OdGePoint3d(5, 3.5, 0));
  filer->wrBool(false);
  filer->wrString(OdString(u"<> mm"));
  filer->wrDouble(0.0);
  filer->wrDouble(0.0);
  filer->wrVector3d(OdGeVector3d::kZAxis);
  filer->wrHardPointerId(OdDbObjectId());
  filer->wrInt16(0);
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(5, 3, 0)}) filer->wrPoint3d(p);
  filer->wrDouble(0.0);
  filer->seek(0, OdDb::kSeekFromStart);
  OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
  ASSERT_EQ(d->dwgInFields(filer), eOk);
  EXPECT_EQ(d->xLine2Point(), OdGePoint3d(10, 0, 0));
  EXPECT_EQ(d->dimensionText(), OdString(u"<> mm"));
  EXPECT_NEAR(d->getMeasurement(), 10.0, 1e-12);
  EXPECT_TRUE(d->dimBlockId().isNull());
}

// Files before AC1021 hold their texts in the code page $DWGCODEPAGE names (ezdxf writes them so when
// asked for a code page); from AC1021 on they are UTF-8 whatever the header says.
TEST(FileDxfForeign, TextsOfOlderFilesAreReadInTheirCodePage) {
  const struct {
    const char* version;
    const char* codePage;  // none: no group
    std::string bytes;     // the layer's and the text's
    std::u16string text;
  } cases[] = {
      {"AC1015", "ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
      {"AC1009", "ANSI_1250", "\xA3\xF3\x64\x9F \xF5", u"Łódź ő"},
      {"AC1018", "ANSI_932", "\x83\x65\x83\x4C\x83\x58\x83\x67", u"テキスト"},
      {"AC1015", "ansi_1252 ", "Gr\xFC\xDF\x65 \x80", u"Grüße €"},
      {"AC1015", nullptr, "Gr\xFC\xDF\x65", u"Grüße"},
      {"AC1015", "ANSI_1", "Gr\xFC\xDF\x65", u"Grüße"},    // a pseudo page, not a file's
      {"AC1015", "ANSI_4242", "Gr\xFC\xDF\x65", u"Grüße"}, // no such page
      {"AC1015", "ANSI_1251", "\xD0\x9F\xD1\x80\xD0\xB8", u"При"},         // already UTF-8
      {"AC1021", "ANSI_1251", "\xD0\x9F\xD1\x80\xD0\xB8", u"При"},
      {"AC1015", "ANSI_1251", "\\U+4E2D \xE4", u"中 д"},                   // an escape beside the page's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + (c.codePage ? c.codePage : "-"));
    std::string header = std::string("0 SECTION|2 HEADER|9 $ACADVER|1 ") + c.version + "|";
    if (c.codePage) header += std::string("9 $DWGCODEPAGE|3 ") + c.codePage + "|";
    const std::string text =
        groups(header + "0 ENDSEC|0 SECTION|2 TABLES|0 TABLE|2 LAYER|70 1|0 LAYER|2 " + c.bytes +
               "|70 0|62 5|6 CONTINUOUS|0 ENDTAB|0 ENDSEC|0 SECTION|2 ENTITIES|0 TEXT|8 " + c.bytes +
               "|10 0|20 0|30 0|40 1|1 " + c.bytes + "|0 ENDSEC|0 EOF");
    OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
    OdDbTextPtr t = OdDbText::cast(onlyEntity(db));
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t->textString(), OdString(c.text));
    EXPECT_EQ(t->layer(), OdString(c.text));
    // The kit's own output is UTF-8 and reads back the same.
    OdDbTextPtr again = OdDbText::cast(throughOwnOutput(t));
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again->textString(), OdString(c.text));
  }
  // Another read on the thread afterwards is back on 1252.
  OdDbTextPtr after = OdDbText::cast(readOne("0 TEXT|8 0|10 0|20 0|30 0|40 1|1 \xE4"));
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(after->textString(), OdString(u"ä"));
}

// R12 has no subclass markers: a multiple insert is an INSERT with counts (ezdxf's R12 output).
TEST(FileDxfForeign, AnR12InsertWithCountsIsAMultipleInsert) {
  OdDbMInsertBlockPtr m = OdDbMInsertBlock::cast(
      readOne("0 INSERT|5 125|8 0|2 B1|10 50.0|20 50.0|30 0.0|70 3|71 2|44 5.0|45 4.0"));
  ASSERT_FALSE(m.isNull());
  for (OdDbMInsertBlockPtr x : {m, OdDbMInsertBlockPtr(OdDbMInsertBlock::cast(throughOwnOutput(m)))}) {
    ASSERT_FALSE(x.isNull());
    EXPECT_EQ(x->columns(), 3);
    EXPECT_EQ(x->rows(), 2);
    EXPECT_DOUBLE_EQ(x->columnSpacing(), 5.0);
    EXPECT_DOUBLE_EQ(x->rowSpacing(), 4.0);
    EXPECT_EQ(x->position(), OdGePoint3d(50, 50, 0));
  }
  // Counts of one, or none, leave a plain insert; so does a zero count beside another, which no grid takes
  // (the INSERT was always read as plain, it must not go).
  for (const char* plain : {"0 INSERT|8 0|2 B1|10 1|20 2|30 0|70 1|71 1", "0 INSERT|8 0|2 B1|10 1|20 2|30 0",
                            "0 INSERT|8 0|2 B1|10 1|20 2|30 0|70 2|71 0", "0 INSERT|8 0|2 B1|10 1|20 2|30 0|70 0|71 3"}) {
    OdDbEntityPtr e = readOne(plain);
    ASSERT_FALSE(e.isNull()) << plain;
    EXPECT_TRUE(OdDbMInsertBlock::cast(e).isNull()) << plain;
    EXPECT_FALSE(OdDbBlockReference::cast(e).isNull()) << plain;
  }
}

// ezdxf's hatches: a rational spline edge with fit data (from AC1024) between two lines, and a gradient
// whose stops give their colour by 421 alone.
TEST(FileDxfForeign, AHatchKeepsItsSplineEdgeAndItsGradientColours) {
  OdDbHatchPtr h = readOne(
      "0 HATCH|5 60|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|71 0|91 1|"
      "92 1|93 3|72 1|10 0|20 0|11 4|21 0|"
      "72 4|94 3|73 1|74 0|95 8|96 4|40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1|"
      "10 4|20 0|42 1|10 5|20 2|42 2|10 3|20 4|42 2|10 0|20 4|42 1|97 2|11 4|21 0|11 0|21 4|12 1|22 0|13 -1|23 0|"
      "72 1|10 0|20 4|11 0|21 0|97 0|75 1|76 1|98 0|"
      "450 1|451 0|452 0|453 2|460 0|461 0|463 0|421 16711680|463 1|421 255|470 LINEAR");
  ASSERT_FALSE(h.isNull());
  for (OdDbHatchPtr x : {h, OdDbHatchPtr(throughOwnOutput(h))}) {
    const EdgeArray edges = onlyLoopEdges(x);
    ASSERT_EQ(edges.size(), 3u);
    const OdGeNurbCurve2d* spline = dynamic_cast<const OdGeNurbCurve2d*>(edges[1]);
    ASSERT_NE(spline, nullptr);
    int degree = 0;
    bool rational = false, periodic = false;
    OdGeKnotVector knots;
    OdGePoint2dArray points;
    OdGeDoubleArray weights;
    spline->getDefinitionData(degree, rational, periodic, knots, points, weights);
    EXPECT_EQ(degree, 3);
    EXPECT_TRUE(rational);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], OdGePoint2d(5, 2));
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_DOUBLE_EQ(weights[2], 2.0);
    EXPECT_EQ(knots.length(), 8);
    // What follows the fit data is read too.
    EXPECT_EQ(x->hatchStyle(), OdDbHatch::kOuter);
    EXPECT_TRUE(x->isGradient());
    OdArray<OdCmColor> colours;
    OdArray<double> values;
    x->getGradientColors(colours, values);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].color() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(colours[1].color() & 0xFFFFFF, 0x0000FFu);
    EXPECT_DOUBLE_EQ(values[1], 1.0);
  }
}

// R12 dimension styles name their arrow blocks (5, 6, 7): the file's own block of a standard arrow, a
// block of the drawing, and a name no block has (the default arrow, with a warning).
TEST(FileDxfForeign, AnR12DimensionStyleKeepsItsArrowBlocks) {
  const std::string text = groups(
      "0 SECTION|2 HEADER|9 $ACADVER|1 AC1009|0 ENDSEC|0 SECTION|2 TABLES|0 TABLE|2 DIMSTYLE|70 1|"
      "0 DIMSTYLE|105 20|2 TICKS|70 0|3 |4 |5 ARCHTICK|6 B1|7 NOSUCH|40 1.0|41 2.5|0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 _ARCHTICK|70 0|10 0|20 0|30 0|0 LINE|8 0|10 -0.5|20 -0.5|30 0|"
      "11 0.5|21 0.5|31 0|0 ENDBLK|8 0|0 BLOCK|8 0|2 B1|70 0|10 0|20 0|30 0|0 ENDBLK|8 0|0 ENDSEC|0 EOF");
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
  OdDbSymbolTablePtr styles = db->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr style = styles->getAt(OdString(u"TICKS")).safeOpenObject();
  OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject();
  EXPECT_EQ(style->dimVar(OdDbDimVar::blk).id, blocks->getAt(OdString(u"_ARCHTICK")));
  EXPECT_EQ(style->dimVar(OdDbDimVar::blk1).id, blocks->getAt(OdString(u"B1")));
  EXPECT_TRUE(style->dimVar(OdDbDimVar::blk2).id.isNull());
  // The file's own arrow block stays the only one of its name, with its line.
  OdDbBlockTableRecordPtr tick = blocks->getAt(OdString(u"_ARCHTICK")).safeOpenObject();
  OdDbObjectIteratorPtr it = tick->newIterator();
  ASSERT_FALSE(it->done());
  EXPECT_FALSE(OdDbLine::cast(it->entity()).isNull());
  bool warned = false;
  for (const OdString& w : warnings) warned = warned || w.find(OdString(u"NOSUCH")) >= 0;
  EXPECT_TRUE(warned);
}

// Newer files repeat an MTEXT's columns after group 101 with the codes of its own part: the repeat
// (place 1,0, height 10, width 20) is no data of the text.
TEST(FileDxfForeign, AnMTextKeepsItsOwnDataBeforeAnEmbeddedObject) {
  OdDbMTextPtr t = readOne(
      "0 MTEXT|5 50|100 AcDbEntity|8 L1|100 AcDbMText|10 60|20 61|30 0|40 2.5|41 10|46 20|71 1|"
      "1 col one\\Ncol two|101 Embedded Object|70 1|10 1|20 0|30 0|11 60|21 61|31 0|40 10|41 20|42 21|"
      "43 20|71 1|72 2|44 10|45 1|73 0|74 0");
  ASSERT_FALSE(t.isNull());
  for (OdDbMTextPtr x : {t, OdDbMTextPtr(throughOwnOutput(t))}) {
    EXPECT_TRUE(x->location().isEqualTo(OdGePoint3d(60, 61, 0)));
    EXPECT_DOUBLE_EQ(x->textHeight(), 2.5);
    EXPECT_DOUBLE_EQ(x->width(), 10.0);
    EXPECT_EQ(x->flowDirection(), OdDbMText::kLtoR);
    EXPECT_EQ(x->attachment(), OdDbMText::kTopLeft);
    EXPECT_EQ(narrow(x->contents()), "col one\\Ncol two");
    EXPECT_TRUE(x->direction().isEqualTo(OdGeVector3d::kXAxis));
  }
}

// A layer only entities name (no record in the table, or no table at all, as small writers do) is
// made as the file is read, white and Continuous, so the entities keep it.
TEST(FileDxfForeign, ALayerMissingFromTheTableIsMade) {
  const std::string withTable = drawing(
      "0 LINE|5 50|100 AcDbEntity|8 VIEWPORTS|62 3|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0|"
      "0 LINE|5 51|100 AcDbEntity|8 viewports|100 AcDbLine|10 0|20 0|30 0|11 2|21 2|31 0|"
      "0 LINE|5 52|100 AcDbEntity|8 L1|100 AcDbLine|10 0|20 0|30 0|11 3|21 3|31 0");
  const std::string entitiesOnly = groups(
      "0 SECTION|2 ENTITIES|0 LINE|8 VIEWPORTS|62 3|10 0|20 0|30 0|11 1|21 1|31 0|"
      "0 LINE|8 viewports|10 0|20 0|30 0|11 2|21 2|31 0|0 LINE|8 BROKEN|10 abc|20 0|11 1|21 1|0 ENDSEC|0 EOF");
  for (const std::string* text : {&withTable, &entitiesOnly}) {
    OdDbDatabasePtr db = odDbLoadDxf(text->data(), text->size());
    ASSERT_FALSE(db.isNull());
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    ASSERT_TRUE(layers->has(OdString(u"VIEWPORTS")));
    OdDbLayerTableRecordPtr made = layers->getAt(OdString(u"VIEWPORTS")).safeOpenObject();
    EXPECT_EQ(made->colorIndex(), 7);
    OdDbLinetypeTableRecordPtr lt = made->linetypeObjectId().safeOpenObject();
    EXPECT_EQ(narrow(lt->getName()), "Continuous");
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    int lines = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step(), ++lines) {
      OdDbEntityPtr e = it->entity();
      // The second line names the layer in other letters: the same layer.
      EXPECT_EQ(e->layerId(), lines < 2 ? made->objectId() : layers->getAt(OdString(u"L1"))) << lines;
    }
    EXPECT_EQ(lines, text == &withTable ? 3 : 2);
    // A line that does not read (it is left out) makes no layer.
    EXPECT_FALSE(layers->has(OdString(u"BROKEN")));
    // It stays through the kit's own output.
    const std::string again = odDbSaveDxf(db);
    OdDbDatabasePtr back = odDbLoadDxf(again.data(), again.size());
    OdDbLayerTablePtr backLayers = back->getLayerTableId().safeOpenObject();
    EXPECT_TRUE(backLayers->has(OdString(u"VIEWPORTS")));
  }
}

// A linetype's text and shape dashes name their style by handle (340), and the styles come after the
// linetypes: the dash keeps its style, through the kit's own output too.
TEST(FileDxfForeign, ALinetypeDashKeepsItsStyle) {
  const std::string text = groups(
      "0 SECTION|2 TABLES|0 TABLE|2 LTYPE|5 5|70 2|"
      "0 LTYPE|5 20|100 AcDbSymbolTableRecord|100 AcDbLinetypeTableRecord|2 GAS|70 0|3 Gas|72 65|73 3|"
      "40 0.95|49 0.5|74 0|49 -0.2|74 2|75 0|340 29|46 0.1|50 0|44 -0.1|45 -0.05|9 GAS|49 -0.25|74 0|"
      "0 LTYPE|5 21|100 AcDbSymbolTableRecord|100 AcDbLinetypeTableRecord|2 NOSTYLE|70 0|72 65|73 2|"
      "40 0.7|49 0.5|74 0|49 -0.2|74 2|75 0|340 77|46 0.1|9 X|0 ENDTAB|"
      "0 TABLE|2 STYLE|5 3|70 1|0 STYLE|5 29|100 AcDbSymbolTableRecord|100 AcDbTextStyleTableRecord|"
      "2 LTTEXT|70 0|40 0|41 1|50 0|71 0|42 2.5|3 txt|4 |0 ENDTAB|0 ENDSEC|0 EOF");
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  ASSERT_FALSE(db.isNull());
  for (OdDbDatabasePtr x : {db, [&] {
         const std::string again = odDbSaveDxf(db);
         return odDbLoadDxf(again.data(), again.size());
       }()}) {
    OdDbSymbolTablePtr lts = x->getLinetypeTableId().safeOpenObject();
    OdDbLinetypeTableRecordPtr gas = lts->getAt(OdString(u"GAS")).safeOpenObject();
    ASSERT_EQ(gas->numDashes(), 3);
    EXPECT_TRUE(gas->shapeStyleAt(0).isNull());
    OdDbSymbolTablePtr styles = x->getTextStyleTableId().safeOpenObject();
    EXPECT_EQ(gas->shapeStyleAt(1), styles->getAt(OdString(u"LTTEXT")));
    EXPECT_EQ(narrow(gas->textAt(1)), "GAS");
    EXPECT_TRUE(gas->shapeStyleAt(2).isNull());
    // A handle that names no style leaves the dash without one.
    OdDbLinetypeTableRecordPtr none = lts->getAt(OdString(u"NOSTYLE")).safeOpenObject();
    ASSERT_EQ(none->numDashes(), 2);
    EXPECT_TRUE(none->shapeStyleAt(1).isNull());
  }
}

// ezdxf gives a hatch's spline edge by its fit points alone (no control points, knots that define
// nothing): the edge is the curve through them, and the loop stays closed.
TEST(FileDxfForeign, AHatchSplineEdgeOfFitPointsAloneIsKept) {
  OdDbHatchPtr h = readOne(
      "0 HATCH|5 B7|100 AcDbEntity|8 0|62 5|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|"
      "71 0|91 1|92 1|93 2|72 4|94 3|73 0|74 0|95 8|96 0|40 0|40 0|40 0|40 0|40 -3|40 -3|40 -3|40 -3|"
      "97 3|11 0|21 0|11 5|21 3|11 10|21 0|72 1|10 10|20 0|11 0|21 0|97 0|75 0|76 1|98 0");
  ASSERT_FALSE(h.isNull());
  for (OdDbHatchPtr x : {h, OdDbHatchPtr(throughOwnOutput(h))}) {
    const EdgeArray edges = onlyLoopEdges(x);
    ASSERT_EQ(edges.size(), 2u);
    const OdGeNurbCurve2d* spline = dynamic_cast<const OdGeNurbCurve2d*>(edges[0]);
    ASSERT_NE(spline, nullptr);
    OdGePoint2d start, end;
    ASSERT_TRUE(spline->hasStartPoint(start) && spline->hasEndPoint(end));
    EXPECT_TRUE(start.isEqualTo(OdGePoint2d(0, 0)));
    EXPECT_TRUE(end.isEqualTo(OdGePoint2d(10, 0)));
    EXPECT_TRUE(spline->isOn(OdGePoint2d(5, 3), OdGeTol(1e-6))) << "through its middle fit point";
  }
}

// Files leave MLINE out of the CLASSES section, and ezdxf MESH and MULTILEADER too: without a reading of
// their own they are kept as the proxies a listed class would give, with their groups, not dropped.
TEST(FileDxfForeign, AMeshMultileaderOrMLineOfNoClassesEntryIsKept) {
  auto proxyOf = [](const char* name, const char* dxfName) {
    return [=](OdDbEntity* e) {
      OdDbProxyEntity* p = OdDbProxyEntity::cast(e).get();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(narrow(p->originalClass().name), name);
      EXPECT_EQ(narrow(p->originalClass().dxfName), dxfName);
    };
  };
  const Case cases[] = {
      {"mesh",
       "0 MESH|5 B1|100 AcDbEntity|8 L1|62 2|100 AcDbSubDMesh|71 2|72 0|91 0|92 3|10 0|20 0|30 0|10 1|20 0|"
       "30 0|10 0|20 1|30 0|93 4|90 3|90 0|90 1|90 2|94 0|95 0|90 0",
       proxyOf("AcDbSubDMesh", "MESH")},
      {"multileader",
       "0 MULTILEADER|5 C1|100 AcDbEntity|8 L1|62 2|100 AcDbMLeader|270 2|300 CONTEXT_DATA{|40 1|"
       "10 100|20 100|30 0|41 4|304 MLeader|301 }|340 12|90 6816768|170 1",
       proxyOf("AcDbMLeader", "MULTILEADER")},
      {"mline",
       "0 MLINE|5 D1|100 AcDbEntity|8 L1|62 2|100 AcDbMline|2 Standard|340 0|40 1|70 0|71 1|72 2|73 1|"
       "10 0|20 0|30 0|210 0|220 0|230 1|11 0|21 0|31 0|12 1|22 0|32 0|13 0|23 1|33 0|74 2|41 0|41 0|75 0|"
       "11 10|21 0|31 0|12 1|22 0|32 0|13 0|23 1|33 0|74 2|41 0|41 0|75 0",
       proxyOf("AcDbMline", "MLINE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbEntityPtr e = readOne(c.entity);
    ASSERT_FALSE(e.isNull());
    for (OdDbEntityPtr x : {e, throughOwnOutput(e)}) {
      c.check(x.get());
      EXPECT_EQ(narrow(OdDbLayerTableRecordPtr(x->layerId().safeOpenObject())->getName()), "L1");
      EXPECT_EQ(x->colorIndex(), 2);
      // Its own groups go back as they came.
      const std::vector<OdDbDxfGroup> kept = OdDbProxyEntity::cast(x)->dxfGroups();
      ASSERT_FALSE(kept.empty());
      EXPECT_EQ(kept.back().code, std::atoi(c.entity.substr(c.entity.rfind('|') + 1).c_str()));
    }
  }
}

// A flat spline read without 210 lies in the default plane; the kit's output faces it the same way
// whichever way its control points turn (the spline keeps no normal of its own).
TEST(FileDxfForeign, AFlatSplineWithoutANormalKeepsTheDefaultOne) {
  for (const char* turn : {"10 0|20 0|30 0|10 5|20 5|30 0|10 10|20 0|30 0",
                           "10 10|20 0|30 0|10 5|20 5|30 0|10 0|20 0|30 0"}) {
    SCOPED_TRACE(turn);
    OdDbEntityPtr e = readOne(std::string("0 SPLINE|5 B1|100 AcDbEntity|8 0|100 AcDbSpline|70 8|71 2|72 6|"
                                          "73 3|74 0|40 0|40 0|40 0|40 1|40 1|40 1|") + turn);
    ASSERT_FALSE(OdDbSpline::cast(e).isNull());
    const std::string out = odDbSaveDxf(e->database());
    const std::size_t at = out.find("AcDbSpline");
    ASSERT_NE(at, std::string::npos);
    std::istringstream groupsAfter(out.substr(at));
    std::string marker, code;
    double x = 9, y = 9, z = 9;
    groupsAfter >> marker >> code >> x;
    ASSERT_EQ(code, "210") << "a planar spline names its plane first";
    groupsAfter >> code >> y >> code >> z;
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_NEAR(z, 1, 1e-9);
  }
}

// An R12 file holds a second paper space as block "*Paper_Space0"; other readers keep it, with what it
// holds, only when a layout of the kit's output names it. Of the layouts the output gives such a file, the
// model layout alone has the model flag.
TEST(FileDxfForeign, AnR12SecondPaperSpaceKeepsALayout) {
  const std::string text = groups(
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 *Paper_Space|70 0|10 0|20 0|30 0|0 ENDBLK|8 0|"
      "0 BLOCK|8 0|2 *Paper_Space0|70 0|10 0|20 0|30 0|"
      "0 LINE|8 0|10 0|20 0|30 0|11 4|21 3|31 0|0 CIRCLE|8 0|10 1|20 1|30 0|40 2|0 ENDBLK|8 0|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|30 0|11 1|21 1|31 0|0 ENDSEC|0 EOF");
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr again = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbSymbolTablePtr blocks = again->getBlockTableId().safeOpenObject();
  EXPECT_TRUE(blocks->has(OdString(u"*Paper_Space0")));
  OdDbDictionaryPtr layouts = again->getLayoutDictionaryId().safeOpenObject();
  std::map<std::string, bool> model;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
    model[narrow(it->name())] = OdDbLayoutPtr(it->objectId().safeOpenObject())->modelType();
  EXPECT_EQ(model, (std::map<std::string, bool>{{"Layout1", false}, {"Layout2", false}, {"Model", true}}));
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  // ezdxf's audit deletes a paper-space block record that no layout names.
  EXPECT_EQ(ezdxfAnswer("r12_paper_space0", dxf,
                        "d.audit()\n"
                        "rows=['%s %s %d %d'%(l.name,l.block_record.dxf.name,len(list(l)),"
                        "l.dxf_layout.dxf.plot_layout_flags&1024) for l in d.layouts]\n"
                        "out.write('\\n'.join(sorted(rows)))\n"),
            "Layout1 *Paper_Space 0 0\n"
            "Layout2 *Paper_Space0 2 0\n"
            "Model *Model_Space 1 1024");
}

// A user-defined pattern is drawn by other readers from its definition lines alone: the kit writes them,
// and reads its spacing back from them, with the seed points that follow.
TEST(FileDxfForeign, AUserDefinedPatternKeepsItsDefinitionLines) {
  OdDbHatchPtr h = readOne(
      "0 HATCH|5 B7|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 _USER|70 0|71 0|"
      "91 1|92 3|72 0|73 1|93 3|10 0|20 0|10 10|20 0|10 10|20 10|97 0|75 0|76 0|52 30|41 1|77 1|78 2|"
      "53 30|43 0|44 0|45 -1.5|46 2.598076211|79 0|53 120|43 0|44 0|45 -2.598076211|46 -1.5|79 0|"
      "98 1|10 4|20 3");
  ASSERT_FALSE(h.isNull());
  for (OdDbHatchPtr x : {h, OdDbHatchPtr(throughOwnOutput(h))}) {
    EXPECT_EQ(x->patternType(), OdDbHatch::kUserDefined);
    EXPECT_NEAR(x->patternSpace(), 3.0, 1e-6);
    EXPECT_TRUE(x->patternDouble());
    ASSERT_EQ(x->numSeedPoints(), 1);
    EXPECT_TRUE(x->getSeedPointAt(0).isEqualTo(OdGePoint2d(4, 3)));
  }
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("user_pattern", odDbSaveDxf(h->database()),
                        "h=d.modelspace().query('HATCH')[0]\n"
                        "rows=['%.3f %.3f'%(l.angle,(l.offset[0]**2+l.offset[1]**2)**0.5) for l in h.pattern.lines]\n"
                        "out.write('\\n'.join(rows))\n"),
            "30.000 3.000\n120.000 3.000");
}

// MLINESTYLE is never listed in CLASSES and the kit has no class of it: the styles MLINE entities name
// are kept as proxy objects in their dictionary, and written back for other readers.
TEST(FileDxfForeign, AnMLineStyleIsKeptAsAProxy) {
  const std::string text = groups(
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|330 0|100 AcDbDictionary|3 ACAD_MLINESTYLE|350 17|"
      "0 DICTIONARY|5 17|330 C|100 AcDbDictionary|3 Wall|350 18|"
      "0 MLINESTYLE|5 18|330 17|100 AcDbMlineStyle|2 Wall|70 0|3 two lines|62 256|51 90|52 90|71 2|"
      "49 0.5|62 1|6 BYLAYER|49 -0.5|62 256|6 BYLAYER|0 ENDSEC|0 EOF");
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  std::string dxf;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr styles = nod->getAt(OdString(u"ACAD_MLINESTYLE")).safeOpenObject();
    OdDbObjectPtr wall = styles->getAt(OdString(u"Wall")).openObject();
    ASSERT_FALSE(wall.isNull());
    const OdDbProxyData* p = odDbProxyData(wall.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(narrow(p->originalClass().dxfName), "MLINESTYLE");
    dxf = odDbSaveDxf(db);
    db = odDbLoadDxf(dxf.data(), dxf.size());
  }
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("mline_style", dxf,
                        "s=d.mline_styles.get('Wall')\n"
                        "out.write('%s %d %g'%(s.dxf.description,len(s.elements),s.elements[0].offset))\n"),
            "two lines 2 0.5");
}

namespace {
// The drawing of the DXF text saved, opened again and written as DXF.
std::string throughDrawing(const std::string& dxf) {
  OdDbDatabasePtr db = odDbLoadDxf(dxf.data(), dxf.size());
  const std::vector<OdUInt8> dwg = odDbSaveDrawing(db);
  OdDbDatabasePtr again = odDbLoadDrawing(dwg.data(), dwg.size());
  return odDbSaveDxf(again);
}

// The only entity of the DXF text, as the kit reads it (its database kept alive).
OdDbEntityPtr onlyEntityOf(const std::string& dxf) {
  OdDbDatabasePtr db = odDbLoadDxf(dxf.data(), dxf.size());
  static std::vector<OdDbDatabasePtr> keep;
  keep.push_back(db);
  return onlyEntity(db);
}

// The value of the first group of that code after the subclass marker in the DXF text, up to the next
// entity ("" for none).
std::string groupAfter(const std::string& dxf, const std::string& marker, int code) {
  const std::size_t at = dxf.find("\n" + marker + "\r\n");
  if (at == std::string::npos) return std::string();
  std::istringstream in(dxf.substr(at + 1));
  std::string c, v;
  std::getline(in, c);
  while (std::getline(in, c) && std::getline(in, v)) {
    if (std::stoi(c) == 0) break;
    if (!v.empty() && v.back() == '\r') v.pop_back();
    if (std::stoi(c) == code) return v.substr(std::min(v.size(), v.find_first_not_of(' ')));
  }
  return std::string();
}

// One field of a memory stream copied to another as it is.
void copyField(OdDbMemoryFiler* from, OdDbDwgFiler* to) {
  using F = OdDbMemoryFiler;
  switch (from->nextFieldType()) {
    case F::kBool: to->wrBool(from->rdBool()); break;
    case F::kInt8: to->wrInt8(from->rdInt8()); break;
    case F::kInt16: to->wrInt16(from->rdInt16()); break;
    case F::kInt32: to->wrInt32(from->rdInt32()); break;
    case F::kInt64: to->wrInt64(from->rdInt64()); break;
    case F::kDouble: to->wrDouble(from->rdDouble()); break;
    case F::kString: to->wrString(from->rdString()); break;
    case F::kHandle: to->wrDbHandle(from->rdDbHandle()); break;
    case F::kSoftOwnershipId: to->wrSoftOwnershipId(from->rdSoftOwnershipId()); break;
    case F::kHardOwnershipId: to->wrHardOwnershipId(from->rdHardOwnershipId()); break;
    case F::kHardPointerId: to->wrHardPointerId(from->rdHardPointerId()); break;
    case F::kSoftPointerId: to->wrSoftPointerId(from->rdSoftPointerId()); break;
    case F::kPoint2d: to->wrPoint2d(from->rdPoint2d()); break;
    case F::kPoint3d: to->wrPoint3d(from->rdPoint3d()); break;
    case F::kVector2d: to->wrVector2d(from->rdVector2d()); break;
    case F::kVector3d: to->wrVector3d(from->rdVector3d()); break;
    case F::kScale3d: to->wrScale3d(from->rdScale3d()); break;
    default: throw std::runtime_error("a field that cannot be copied");
  }
}

int fieldCount(OdDbMemoryFiler* f) {
  OdDbMemoryFilerPtr scratch = OdDbMemoryFiler::createObject();
  f->seek(0, OdDb::kSeekFromStart);
  int n = 0;
  for (; f->nextFieldType() != OdDbMemoryFiler::kNoField; ++n) copyField(f, scratch);
  f->seek(0, OdDb::kSeekFromStart);
  return n;
}

// The stream an older version of the object's class wrote: its stream now with `version` after the base
// class's part (what `base` writes) and the last `dropped` fields left out.
OdDbMemoryFilerPtr olderStream(const OdDbObject* object, const std::function<void(OdDbDwgFiler*)>& base,
                               OdInt16 version, int dropped) {
  OdDbMemoryFilerPtr now = OdDbMemoryFiler::createObject(), head = OdDbMemoryFiler::createObject();
  object->dwgOutFields(now);
  base(head);
  const int headFields = fieldCount(head), total = fieldCount(now);
  OdDbMemoryFilerPtr older = OdDbMemoryFiler::createObject();
  for (int i = 0; i < total - dropped; ++i) {
    if (i == headFields) {
      now->rdInt16();
      older->wrInt16(version);
    } else {
      copyField(now, older);
    }
  }
  older->seek(0, OdDb::kSeekFromStart);
  return older;
}
// Entities as ezdxf writes them: a gradient at 45 degrees, shifted and tinted; a flat spline facing -Z;
// an MTEXT of a defined height; a viewport third in the stack, zooming circles at 100 %.
const char* const kGradientHatch =
    "0 HATCH|5 44|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|71 0|91 1|"
    "92 3|72 0|73 1|93 3|10 0|20 0|10 1|20 0|10 1|20 1|97 0|75 0|76 1|98 0|450 1|451 0|"
    "460 0.7853981633974483|461 0.3|452 0|462 0.6|453 2|463 0|421 16711680|463 1|421 255|470 LINEAR";
const char* const kSplineFacingDown =
    "0 SPLINE|5 45|100 AcDbEntity|8 0|100 AcDbSpline|210 0|220 0|230 -1|70 8|71 2|72 6|73 3|74 0|"
    "40 0|40 0|40 0|40 1|40 1|40 1|10 0|20 0|30 0|10 5|20 5|30 0|10 10|20 0|30 0";
const char* const kMTextOfDefinedHeight =
    "0 MTEXT|5 31|100 AcDbEntity|8 0|100 AcDbMText|10 0|20 0|30 0|40 2.5|41 30|46 7.5|71 1|73 2|1 plain";
const char* const kStackedViewport =
    "0 VIEWPORT|5 50|100 AcDbEntity|8 0|100 AcDbViewport|10 5|20 5|30 0|40 10|41 8|68 3|69 2|"
    "12 0|22 0|13 0|23 0|14 10|24 10|15 10|25 10|16 0|26 0|36 1|17 0|27 0|37 0|42 50|43 0|44 0|45 8|"
    "50 0|51 0|72 100|90 32864";
}  // namespace

// A gradient's angle, shift and tint (460, 461, 462; ezdxf's rotation 45, centered 0.3, tint 0.6) stay
// through the drawing and its DXF.
TEST(FileDxfForeign, AHatchGradientKeepsItsAngleShiftAndTint) {
  const std::string out = throughDrawing(drawing(kGradientHatch));
  OdDbHatchPtr h = onlyEntityOf(out);
  ASSERT_FALSE(h.isNull());
  EXPECT_NEAR(h->gradientAngle(), M_PI / 4, 1e-12);
  EXPECT_DOUBLE_EQ(h->gradientShift(), 0.3);
  EXPECT_DOUBLE_EQ(h->shadeTintValue(), 0.6);
  EXPECT_EQ(narrow(h->gradientName()), "LINEAR");
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("gradient", out,
                        "g=d.modelspace().query('HATCH')[0].gradient\n"
                        "out.write('%.6f %.6f %.6f %s'%(g.rotation,g.centered,g.tint,g.name))\n"),
            "45.000000 0.300000 0.600000 LINEAR");
}

// The dimension variables of newer files (lineweights, text fill and its colour, angular zeros, fixed
// extension lines, arc symbol) stay in a style and in a dimension's overrides. DIMTFILLCLR is a style's
// second group 70.
TEST(FileDxfForeign, NewerDimensionVariablesAreKept) {
  const std::string text = groups(
      "0 SECTION|2 TABLES|0 TABLE|2 DIMSTYLE|70 1|"
      "0 DIMSTYLE|105 2F|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 X|70 0|40 1.0|41 2.5|"
      "49 2.5|69 2|70 3|79 2|90 1|290 1|371 35|372 50|0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 DIMENSION|5 30|100 AcDbEntity|8 0|100 AcDbDimension|3 X|10 0|20 3|30 0|"
      "11 2.5|21 3|31 0|70 32|1 <>|100 AcDbAlignedDimension|13 0|23 0|33 0|14 5|24 0|34 0|50 0|"
      "100 AcDbRotatedDimension|1001 ACAD|1000 DSTYLE|1002 {|1070 69|1070 1|1070 371|1070 18|1070 49|"
      "1040 3.0|1070 90|1070 2|1002 }|0 ENDSEC|0 EOF");
  const std::string out = throughDrawing(text);
  OdDbDatabasePtr db = odDbLoadDxf(out.data(), out.size());
  OdDbSymbolTablePtr styles = db->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr x = styles->getAt(OdString(u"X")).safeOpenObject();
  EXPECT_EQ(x->dimlwd(), 35);
  EXPECT_EQ(x->dimlwe(), 50);
  EXPECT_EQ(x->dimtfill(), 2);
  EXPECT_EQ(x->dimtfillclr().colorIndex(), 3);
  EXPECT_EQ(x->dimazin(), 2);
  EXPECT_DOUBLE_EQ(x->dimfxl(), 2.5);
  EXPECT_TRUE(x->dimfxlon());
  EXPECT_EQ(x->dimarcsym(), 1);
  OdDbDimensionPtr d = onlyEntity(db);
  ASSERT_FALSE(d.isNull());
  EXPECT_EQ(d->dimtfill(), 1);
  EXPECT_EQ(d->dimlwd(), 18);
  EXPECT_DOUBLE_EQ(d->dimfxl(), 3.0);
  EXPECT_EQ(d->dimarcsym(), 2);
  EXPECT_EQ(d->dimlwe(), 50) << "not overridden: the style's";
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("dim_variables", out,
                        "s=d.dimstyles.get('X').dxf\n"
                        "o=d.modelspace().query('DIMENSION')[0].override()\n"
                        "out.write('%d %d %d %d %d %g %d %d | %d %d %g %d'%(s.dimlwd,s.dimlwe,s.dimtfill,"
                        "s.dimtfillclr,s.dimazin,s.dimfxl,s.dimfxlon,s.dimarcsym,"
                        "o.get('dimtfill'),o.get('dimlwd'),o.get('dimfxl'),o.get('dimarcsym')))\n"),
            "35 50 2 3 2 2.5 1 1 | 1 18 3 2");
}

// An MTEXT's defined height (46) stays; the spline's normal a file gave (210) too, while the spline
// lies in its plane.
TEST(FileDxfForeign, AnMTextHeightAndASplineNormalAreKept) {
  {
    const std::string out = throughDrawing(drawing(kMTextOfDefinedHeight));
    OdDbMTextPtr t = onlyEntityOf(out);
    ASSERT_FALSE(t.isNull());
    EXPECT_DOUBLE_EQ(t->height(), 7.5);
    EXPECT_DOUBLE_EQ(t->width(), 30.0);
    if (haveEzdxf()) {
      EXPECT_EQ(ezdxfAnswer("mtext_height", out,
                            "m=d.modelspace().query('MTEXT')[0]\nout.write('%g'%m.dxf.defined_height)\n"),
                "7.5");
    }
  }
  const std::string out = throughDrawing(drawing(kSplineFacingDown));
  EXPECT_EQ(groupAfter(out, "AcDbSpline", 230), "-1.0");
  // Turned with the drawing, the normal turns along (a spline of no normal would face +Y).
  OdDbEntityPtr e = onlyEntityOf(out);
  e->upgradeOpen();
  ASSERT_EQ(e->transformBy(OdGeMatrix3d::rotation(-M_PI / 2, OdGeVector3d::kXAxis)), eOk);
  EXPECT_EQ(groupAfter(odDbSaveDxf(e->database()), "AcDbSpline", 220), "-1.0");
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("spline_normal", out,
                        "s=d.modelspace().query('SPLINE')[0]\nout.write('%g %g %g'%tuple(s.dxf.extrusion))\n"),
            "0 0 -1");
}

// MTEXT columns: after the "101 Embedded Object" of newer files, in the "ACAD" extended data of older
// ones (which the kit writes); either way once in the kit's output, for other readers.
TEST(FileDxfForeign, MTextColumnsAreKept) {
  const struct {
    const char* name;
    const char* mtext;
    OdDbMText::ColumnType type;
    int count;
    const char* heights;  // as ezdxf gives them
  } cases[] = {
      {"static, embedded",
       "0 MTEXT|5 2F|100 AcDbEntity|8 0|100 AcDbMText|10 60|20 61|30 0|40 2.5|41 10|46 20|71 1|"
       "1 col one\\Ncol two|101 Embedded Object|70 1|10 1|20 0|30 0|11 60|21 61|31 0|40 10|41 20|42 21|"
       "43 20|71 1|72 2|44 10|45 1|73 0|74 0",
       OdDbMText::kStaticColumns, 2, "[]"},
      {"dynamic of manual heights, embedded",
       "0 MTEXT|5 2F|100 AcDbEntity|8 0|100 AcDbMText|10 60|20 61|30 0|40 2.5|41 10|46 0|71 1|1 a\\Nb\\Nc|"
       "101 Embedded Object|70 1|10 1|20 0|30 0|11 60|21 61|31 0|40 10|41 0|42 32|43 7|71 2|72 3|44 10|45 1|"
       "73 0|74 0|46 5|46 6|46 7",
       OdDbMText::kDynamicColumns, 3, "[5.0, 6.0, 7.0]"},
      {"dynamic of manual heights, extended data",
       "0 MTEXT|5 2F|100 AcDbEntity|8 0|100 AcDbMText|10 60|20 61|30 0|40 2.5|41 10|46 0|71 1|1 a\\Nb\\Nc|"
       "1001 ACAD|1000 ACAD_MTEXT_COLUMN_INFO_BEGIN|1070 75|1070 2|1070 79|1070 0|1070 76|1070 3|1070 78|"
       "1070 0|1070 48|1040 10.0|1070 49|1040 1.0|1070 50|1070 3|1040 5.0|1040 6.0|1040 7.0|"
       "1000 ACAD_MTEXT_COLUMN_INFO_END",
       OdDbMText::kDynamicColumns, 3, "[5.0, 6.0, 7.0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = groups("0 SECTION|2 TABLES|0 TABLE|2 APPID|70 1|0 APPID|2 ACAD|70 0|0 ENDTAB|"
                                    "0 ENDSEC|0 SECTION|2 ENTITIES|") +
                             groups(c.mtext) + groups("0 ENDSEC|0 EOF");
    const std::string out = throughDrawing(text);
    OdDbMTextPtr t = onlyEntityOf(out);
    ASSERT_FALSE(t.isNull());
    const OdDbMText::Columns columns = t->columns();
    EXPECT_EQ(columns.type, c.type);
    EXPECT_EQ(columns.count, c.count);
    EXPECT_DOUBLE_EQ(columns.width, 10.0);
    EXPECT_DOUBLE_EQ(columns.gutter, 1.0);
    EXPECT_EQ(columns.heights.size(), c.type == OdDbMText::kDynamicColumns ? 3u : 0u);
    EXPECT_TRUE(t->xData(OdString(u"ACAD")).isNull()) << "the columns are the text's, not its extended data's";
    EXPECT_EQ(out.find("ACAD_MTEXT_COLUMN_INFO_BEGIN"), out.rfind("ACAD_MTEXT_COLUMN_INFO_BEGIN"));
    if (!haveEzdxf()) continue;
    EXPECT_EQ(ezdxfAnswer("mtext_columns", out,
                          "c=d.modelspace().query('MTEXT')[0].columns\n"
                          "out.write('%d %d %g %g %s'%(c.column_type,c.count,c.width,c.gutter_width,c.heights))\n"),
              std::to_string(int(c.type)) + " " + std::to_string(c.count) + " 10 1 " + c.heights);
  }
}

// A column set holding a value no columns can have is left out with a warning; the text and the rest of
// the drawing stay, and the output carries no run of the bad values (nor a second run beside good ones).
TEST(FileDxfForeign, MTextColumnsOfHostileValuesAreLeftOutAndTold) {
  const std::string head = "0 MTEXT|5 2F|100 AcDbEntity|8 0|100 AcDbMText|10 60|20 61|30 0|40 2.5|41 10|71 1|1 kept|";
  const std::string embedded = "101 Embedded Object|70 1|10 1|20 0|30 0|11 60|21 61|31 0|40 10|41 20|42 21|43 20|";
  const auto run = [](const std::string& pairs) {
    return "1001 ACAD|1000 ACAD_MTEXT_COLUMN_INFO_BEGIN|" + pairs + "|1000 ACAD_MTEXT_COLUMN_INFO_END";
  };
  const std::string goodRun = "1070 76|1070 2|1070 48|1040 10.0|1070 49|1040 1.0";
  const struct {
    const char* name;
    std::string tail;
    OdDbMText::ColumnType type;  // what the text keeps
  } cases[] = {
      {"embedded kind 5", embedded + "71 5|72 2|44 10|45 1", OdDbMText::kNoColumns},
      {"embedded kind -1", embedded + "71 -1|72 2|44 10|45 1", OdDbMText::kNoColumns},
      {"embedded count -5", embedded + "71 1|72 -5|44 10|45 1", OdDbMText::kNoColumns},
      {"embedded width NaN", embedded + "71 1|72 2|44 nan|45 1", OdDbMText::kNoColumns},
      {"run kind 1e300", run("1070 75|1040 1e300|" + goodRun), OdDbMText::kNoColumns},
      {"run kind NaN", run("1070 75|1040 nan|" + goodRun), OdDbMText::kNoColumns},
      {"run kind 1.5", run("1070 75|1040 1.5|" + goodRun), OdDbMText::kNoColumns},
      {"run kind 3", run("1070 75|1070 3|" + goodRun), OdDbMText::kNoColumns},
      {"run count 1e20", run("1070 75|1070 1|1070 76|1040 1e20|1070 48|1040 10.0"), OdDbMText::kNoColumns},
      {"run count NaN", run("1070 75|1070 1|1070 76|1040 nan|1070 48|1040 10.0"), OdDbMText::kNoColumns},
      {"run heights -1e300", run("1070 75|1070 2|" + goodRun + "|1070 50|1040 -1e300|1040 5.0"), OdDbMText::kNoColumns},
      {"run heights NaN", run("1070 75|1070 2|" + goodRun + "|1070 50|1040 nan|1040 5.0"), OdDbMText::kNoColumns},
      {"run width NaN", run("1070 75|1070 1|1070 76|1070 2|1070 48|1040 nan"), OdDbMText::kNoColumns},
      {"run without its end",
       "1001 ACAD|1000 ACAD_MTEXT_COLUMN_INFO_BEGIN|1070 75|1070 1|" + goodRun, OdDbMText::kNoColumns},
      {"good embedded, bad run", embedded + "71 1|72 2|44 10|45 1|" + run("1070 75|1040 nan|" + goodRun),
       OdDbMText::kStaticColumns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = groups("0 SECTION|2 TABLES|0 TABLE|2 APPID|70 1|0 APPID|2 ACAD|70 0|0 ENDTAB|"
                                    "0 ENDSEC|0 SECTION|2 ENTITIES|") +
                             groups(head + c.tail + "|0 LINE|8 0|10 0|20 0|30 0|11 1|21 1|31 0") +
                             groups("0 ENDSEC|0 EOF");
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(warnings.size(), 1u);
    if (!warnings.empty()) EXPECT_EQ(narrow(warnings[0]), "Columns of MTEXT entities that do not read skipped");
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = ms->newIterator();
    ASSERT_FALSE(it->done());
    OdDbMTextPtr t = it->entity();
    ASSERT_FALSE(t.isNull());
    it->step();
    ASSERT_FALSE(it->done());
    EXPECT_FALSE(OdDbLinePtr(it->entity()).isNull());
    EXPECT_EQ(narrow(t->contents()), "kept");
    EXPECT_EQ(t->columns().type, c.type);
    EXPECT_TRUE(t->xData(OdString(u"ACAD")).isNull()) << "the bad run stays in the extended data";
    const std::string out = odDbSaveDxf(db);
    const std::size_t begin = out.find("ACAD_MTEXT_COLUMN_INFO_BEGIN");
    EXPECT_EQ(begin, out.rfind("ACAD_MTEXT_COLUMN_INFO_BEGIN"));
    EXPECT_EQ(begin == std::string::npos, c.type == OdDbMText::kNoColumns);
    EXPECT_EQ(out.find("nan"), std::string::npos);
  }
}

// A viewport's stack place (68) and circle zoom (72) stay as the file gave them; one switched off is
// written as off.
TEST(FileDxfForeign, AViewportKeepsItsStackPlaceAndCircleZoom) {
  const std::string out = throughDrawing(drawing(kStackedViewport));
  EXPECT_EQ(groupAfter(out, "AcDbViewport", 68), "3");
  EXPECT_EQ(groupAfter(out, "AcDbViewport", 69), "2");
  EXPECT_EQ(groupAfter(out, "AcDbViewport", 72), "100");
  OdDbViewportPtr v = onlyEntityOf(out);
  ASSERT_FALSE(v.isNull());
  v->upgradeOpen();
  v->setOff();
  EXPECT_EQ(groupAfter(odDbSaveDxf(v->database()), "AcDbViewport", 68), "0");
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(ezdxfAnswer("viewport", out,
                        "v=d.modelspace().query('VIEWPORT')[0].dxf\n"
                        "out.write('%d %d %d'%(v.status,v.id,v.circle_zoom))\n"),
            "3 2 100");
}

// Streams of the versions before these fields still read, the fields at their defaults.
TEST(FileDxfForeign, StreamsOfEarlierVersionsStillRead) {
  const auto entityPart = [](const OdDbObject* o) {
    return [o](OdDbDwgFiler* f) { static_cast<const OdDbEntity*>(o)->OdDbEntity::dwgOutFields(f); };
  };
  {
    OdDbHatchPtr h = readOne(kGradientHatch);
    ASSERT_FALSE(h.isNull());
    OdDbMemoryFilerPtr older = olderStream(h, entityPart(h), 1, 3);
    h->upgradeOpen();
    ASSERT_EQ(h->dwgInFields(older), eOk);
    EXPECT_EQ(h->gradientAngle(), 0.0);
    EXPECT_EQ(h->gradientShift(), 0.0);
    EXPECT_EQ(h->shadeTintValue(), 0.0);
    EXPECT_EQ(h->numLoops(), 1);
    EXPECT_EQ(narrow(h->gradientName()), "LINEAR");
  }
  {
    OdDbMTextPtr t = readOne(kMTextOfDefinedHeight);
    ASSERT_FALSE(t.isNull());
    OdDbMemoryFilerPtr older = olderStream(t, entityPart(t), 2, 1);
    t->upgradeOpen();
    ASSERT_EQ(t->dwgInFields(older), eOk);
    EXPECT_EQ(t->height(), 0.0);
    EXPECT_EQ(t->lineSpacingStyle(), OdDb::kExactly);
  }
  {
    OdDbEntityPtr s = readOne(kSplineFacingDown);
    ASSERT_FALSE(s.isNull());
    OdDbMemoryFilerPtr older = olderStream(s, entityPart(s), 1, 1);
    s->upgradeOpen();
    ASSERT_EQ(s->dwgInFields(older), eOk);
    EXPECT_EQ(groupAfter(odDbSaveDxf(s->database()), "AcDbSpline", 230), "1.0");
  }
  {
    OdDbEntityPtr v = readOne(kStackedViewport);
    ASSERT_FALSE(v.isNull());
    OdDbMemoryFilerPtr older = olderStream(v, entityPart(v), 2, 2);
    v->upgradeOpen();
    ASSERT_EQ(v->dwgInFields(older), eOk);
    const std::string out = odDbSaveDxf(v->database());
    EXPECT_EQ(groupAfter(out, "AcDbViewport", 68), "2") << "on: its number";
    EXPECT_EQ(groupAfter(out, "AcDbViewport", 72), "1000");
  }
  {
    const std::string text = groups("0 SECTION|2 TABLES|0 TABLE|2 DIMSTYLE|70 1|0 DIMSTYLE|105 2F|"
                                    "100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 X|70 0|"
                                    "41 4|49 2.5|69 2|70 3|371 35|0 ENDTAB|0 ENDSEC|0 EOF");
    OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
    OdDbSymbolTablePtr styles = db->getDimStyleTableId().safeOpenObject();
    OdDbDimStyleTableRecordPtr x = styles->getAt(OdString(u"X")).safeOpenObject(OdDb::kForWrite);
    const int added = int(OdDbDimVar::kCount) - int(OdDbDimVar::kCountOfOlderRecords);
    OdDbMemoryFilerPtr older = olderStream(
        x, [&](OdDbDwgFiler* f) {
          x->OdDbSymbolTableRecord::dwgOutFields(f);
          for (int i = 0; i < 8; ++i) f->wrDouble(0.0);  // version 1's eight variables before the version
        },
        2, added);
    ASSERT_EQ(x->dwgInFields(older), eOk);
    EXPECT_EQ(x->dimasz(), 4.0);
    EXPECT_EQ(x->dimlwd(), -2);
    EXPECT_EQ(x->dimtfill(), 0);
    EXPECT_EQ(x->dimfxl(), 1.0);
  }
}

// Every line ezdxf draws for the hatch in `text` (its pattern laid in the hatch's plane, cut to the loops,
// taken to the world and seen from above) runs along one of our families and on one of its lines, and every
// family has some of them. (ezdxf takes a hatch's 210 only from a file that gives its version.)
static void expectLinesAsEzdxfDrawsThem(const std::string& text, const std::vector<OdDbHatchShownLines>& families) {
  const std::string answer = ezdxfAnswer(
      "pattern_plane", groups("0 SECTION|2 HEADER|9 $ACADVER|1 AC1018|0 ENDSEC|") + drawing(text),
      "from ezdxf.render import hatching\nfrom ezdxf.math import Vec3\n"
      "h=d.modelspace().query('HATCH')[0]\nocs=h.ocs()\nz=h.dxf.elevation.z\n"
      "paths=hatching.hatch_boundary_paths(h)\n"
      "for base in hatching.pattern_baselines(h):\n"
      "  for l in hatching.hatch_paths(base,paths):\n"
      "    p=Vec3(ocs.to_wcs((l.start.x,l.start.y,z)));q=Vec3(ocs.to_wcs((l.end.x,l.end.y,z)))\n"
      "    out.write('%.12f %.12f %.12f %.12f\\n'%(p.x,p.y,q.x,q.y))\n");
  ASSERT_EQ(answer.rfind("FAILED", 0), std::string::npos) << answer;
  std::istringstream in(answer);
  std::vector<int> met(families.size(), 0);
  int segments = 0;
  double x1, y1, x2, y2;
  while (in >> x1 >> y1 >> x2 >> y2) {
    ++segments;
    const OdGeVector2d along = OdGeVector2d(x2 - x1, y2 - y1).normal();
    bool on = false;
    for (size_t i = 0; i < families.size() && !on; ++i) {
      const OdDbHatchShownLines& f = families[i];
      const double across = (OdGePoint2d(x1, y1) - f.through).dotProduct(f.across()) / f.step;
      on = std::fabs(f.direction.crossProduct(along)) < 1e-6 && std::fabs(across - std::round(across)) < 1e-6;
      if (on) ++met[i];
    }
    EXPECT_TRUE(on) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  EXPECT_GT(segments, 5) << answer;
  for (size_t i = 0; i < families.size(); ++i) EXPECT_GT(met[i], 0) << "family " << i;
}

// A pattern hatch as ezdxf writes it (ANSI31 at 30 degrees over the square 20..60 x 10..40 of its plane)
// is drawn with its lines laid out in that plane: facing -Z, they run mirrored in the world. Each case is
// checked against ezdxf's own hatch lines.
TEST(FileDxfForeign, PatternLinesAreLaidOutInTheHatchPlane) {
  struct PlaneCase {
    const char* name;
    OdGeVector3d normal;
    double elevation, scale;
    double worldDegrees;  // the lines' direction seen from above; NaN: ezdxf alone tells
    bool shows;
  };
  const double kAny = std::nan("");
  const PlaneCase cases[] = {
      {"facing up", {0, 0, 1}, 0, 1, 75, true},
      {"facing down", {0, 0, -1}, 0, 1, 105, true},
      {"facing down, raised and scaled", {0, 0, -1}, 5, 2, 105, true},
      {"tilted", {0, 0.6, 0.8}, 3, 1, kAny, true},
      {"upright", {1, 0, 0}, 0, 1, kAny, false},
  };
  const bool ezdxf = haveEzdxf();
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double a = 75 * M_PI / 180, space = 3.175 * c.scale;
    char text[1024];
    std::snprintf(text, sizeof text,
                  "0 HATCH|5 2F|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 %.17g|210 %.17g|220 %.17g|"
                  "230 %.17g|2 ANSI31|70 0|71 0|91 1|92 3|72 0|73 1|93 4|10 20|20 10|10 60|20 10|10 60|20 40|"
                  "10 20|20 40|97 0|75 1|76 1|52 30|41 %.17g|77 0|78 1|53 75|43 0|44 0|45 %.17g|46 %.17g|79 0|98 0",
                  c.elevation, c.normal.x, c.normal.y, c.normal.z, c.scale, -std::sin(a) * space,
                  std::cos(a) * space);
    OdDbHatchPtr h = readOne(text);
    ASSERT_FALSE(h.isNull());
    std::vector<OdDbHatchShownLines> families;
    ASSERT_EQ(odDbHatchShownLines(h.get(), OdGeMatrix3d(), families), c.shows);
    if (!c.shows) {
      EXPECT_TRUE(families.empty());
      continue;
    }
    ASSERT_EQ(families.size(), 1u);
    if (!std::isnan(c.worldDegrees)) {
      const double w = c.worldDegrees * M_PI / 180;
      EXPECT_NEAR(std::fabs(families[0].direction.crossProduct(OdGeVector2d(std::cos(w), std::sin(w)))), 0.0, 1e-9);
      EXPECT_NEAR(families[0].step, space, 1e-9);
    }
    if (ezdxf) expectLinesAsEzdxfDrawsThem(text, families);
  }
}

// A user-defined pattern shows its own lines: at its angle, its space apart whatever the scale, a second
// family square to the first when doubled; ezdxf draws the same from the file's definition lines.
TEST(FileDxfForeign, UserDefinedPatternLinesAreItsOwn) {
  struct UserCase {
    const char* name;
    double degrees, space, scale;
    bool doubled;
    double normalZ;
  };
  const UserCase cases[] = {
      {"single", 20, 4, 1, false, 1},
      {"single, scaled (the space is in drawing units)", 0, 2.5, 3, false, 1},
      {"doubled", 20, 4, 1, true, 1},
      {"doubled, facing down", 60, 3, 1, true, -1},
  };
  const bool ezdxf = haveEzdxf();
  for (const UserCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double a = c.degrees * M_PI / 180;
    std::string lines;
    char line[256];
    for (int i = 0; i < (c.doubled ? 2 : 1); ++i) {
      const double ai = a + i * M_PI / 2;
      std::snprintf(line, sizeof line, "|53 %.17g|43 0|44 0|45 %.17g|46 %.17g|79 0", c.degrees + 90 * i,
                    -std::sin(ai) * c.space, std::cos(ai) * c.space);
      lines += line;
    }
    char text[1024];
    std::snprintf(text, sizeof text,
                  "0 HATCH|5 2F|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 %g|2 _USER|70 0|"
                  "71 0|91 1|92 3|72 0|73 1|93 4|10 20|20 10|10 60|20 10|10 60|20 40|10 20|20 40|97 0|75 1|76 0|"
                  "52 %.17g|41 %.17g|77 %d|78 %d%s|98 0",
                  c.normalZ, c.degrees, c.scale, c.doubled ? 1 : 0, c.doubled ? 2 : 1, lines.c_str());
    OdDbHatchPtr h = readOne(text);
    ASSERT_FALSE(h.isNull());
    std::vector<OdDbHatchShownLines> families;
    ASSERT_TRUE(odDbHatchShownLines(h.get(), OdGeMatrix3d(), families));
    ASSERT_EQ(families.size(), c.doubled ? 2u : 1u);
    for (size_t i = 0; i < families.size(); ++i) {
      const double ai = a + i * M_PI / 2;
      const OdGeVector2d expected(std::cos(ai) * c.normalZ, std::sin(ai));  // facing down: mirrored in X
      EXPECT_NEAR(std::fabs(families[i].direction.crossProduct(expected)), 0.0, 1e-9) << i;
      EXPECT_NEAR(families[i].step, c.space, 1e-9) << i;
    }
    if (ezdxf) expectLinesAsEzdxfDrawsThem(text, families);
  }
}

// A predefined pattern's lines as its file gives them (the kit has no pattern library): drawn as their
// families, kept through DXF and the drawing file, turned and scaled with the pattern and the hatch, and
// dropped when the pattern is another. A hatch whose file gives none keeps its DXF bytes.
TEST(FileDxfForeign, APredefinedPatternKeepsTheLinesItsFileGives) {
  const std::string text =
      "0 HATCH|5 2F|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 NETDASH|70 0|71 0|91 1|"
      "92 3|72 0|73 1|93 4|10 20|20 10|10 60|20 10|10 60|20 40|10 20|20 40|97 0|75 1|76 1|52 0|41 1|77 0|78 2|"
      "53 0|43 0|44 0|45 0|46 4|79 2|49 3|49 -1|53 90|43 1|44 0|45 -4|46 0|79 0|98 0";
  struct Line {
    double degrees, baseX, baseY, offsetX, offsetY;
    std::vector<double> dashes;
  };
  // The entities of a DXF (handles elsewhere are the database's own).
  const auto entities = [](OdDbDatabase* db) {
    const std::string text = odDbSaveDxf(db);
    const size_t from = text.find("ENTITIES");
    return text.substr(from, text.find("ENDSEC", from) - from);
  };
  const auto expectLines = [](const OdDbHatch* h, const std::vector<Line>& lines) {
    ASSERT_EQ(h->numPatternDefinitions(), int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
      double angle, baseX, baseY, offsetX, offsetY;
      OdGeDoubleArray dashes;
      h->getPatternDefinitionAt(i, angle, baseX, baseY, offsetX, offsetY, dashes);
      const Line& l = lines[i];
      EXPECT_NEAR(std::remainder(angle * 180 / M_PI - l.degrees, 360), 0, 1e-9) << i;
      EXPECT_NEAR(baseX, l.baseX, 1e-9) << i;
      EXPECT_NEAR(baseY, l.baseY, 1e-9) << i;
      EXPECT_NEAR(offsetX, l.offsetX, 1e-9) << i;
      EXPECT_NEAR(offsetY, l.offsetY, 1e-9) << i;
      ASSERT_EQ(dashes.size(), l.dashes.size()) << i;
      for (unsigned k = 0; k < dashes.size(); ++k) EXPECT_NEAR(dashes[k], l.dashes[k], 1e-9) << i;
    }
  };
  const std::vector<Line> asRead = {{0, 0, 0, 0, 4, {3, -1}}, {90, 1, 0, -4, 0, {}}};
  OdDbHatchPtr h = readOne(text);
  ASSERT_FALSE(h.isNull());
  expectLines(h.get(), asRead);
  std::vector<OdDbHatchShownLines> families;
  ASSERT_TRUE(odDbHatchShownLines(h.get(), OdGeMatrix3d(), families));
  ASSERT_EQ(families.size(), 2u);
  EXPECT_NEAR(families[0].direction.y, 0, 1e-12);
  EXPECT_NEAR(families[1].direction.x, 0, 1e-12);
  EXPECT_NEAR(families[0].step, 4, 1e-12);
  EXPECT_NEAR(families[1].through.x, 1, 1e-12);

  // Written and read again, as DXF and as a drawing file: the same lines, and the same DXF once more.
  OdDbHatchPtr again = throughOwnOutput(h);
  expectLines(again.get(), asRead);
  const std::string own = odDbSaveDxf(again->database());
  OdDbDatabasePtr ownBack = odDbLoadDxf(own.data(), own.size());
  ASSERT_FALSE(ownBack.isNull());
  EXPECT_EQ(entities(ownBack), entities(again->database()));
  const std::vector<OdUInt8> saved = odDbSaveDrawing(h->database());
  OdDbDatabasePtr loaded = odDbLoadDrawing(saved.data(), saved.size());
  ASSERT_FALSE(loaded.isNull());
  expectLines(OdDbHatch::cast(onlyEntity(loaded.get())).get(), asRead);

  h->upgradeOpen();
  h->setPatternScale(2);
  expectLines(h.get(), {{0, 0, 0, 0, 8, {6, -2}}, {90, 2, 0, -8, 0, {}}});
  h->setPatternAngle(M_PI / 2);
  expectLines(h.get(), {{90, 0, 0, -8, 0, {6, -2}}, {180, 0, 2, 0, -8, {}}});
  ASSERT_EQ(h->transformBy(OdGeMatrix3d::scaling(0.5, OdGePoint3d(100, 100, 0))), eOk);
  expectLines(h.get(), {{90, 0, 0, -4, 0, {3, -1}}, {180, 0, 1, 0, -4, {}}});
  h->setPattern(OdDbHatch::kPreDefined, OdString(u"OTHER"));
  expectLines(h.get(), {});

  // A file's lines that are no numbers leave the pattern without lines; its own drawing stands in.
  std::string bad = text;
  bad.replace(bad.find("|45 -4|"), 7, "|45 nan|");
  const std::string badText = drawing(bad);
  OdDbDatabasePtr badDb = odDbLoadDxf(badText.data(), badText.size());
  if (!badDb.isNull()) expectLines(OdDbHatch::cast(onlyEntity(badDb.get())).get(), {});

  // A hatch made here has no lines: its DXF is as before, and stays so.
  OdDbDatabasePtr db = oddbCreateDatabase();
  OdDbHatchPtr made = OdDbHatch::createObject();
  made->setPattern(OdDbHatch::kPreDefined, OdString(u"ANSI31"));
  OdGePoint2dArray square;
  for (const OdGePoint2d& p : {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1)}) square.append(p);
  made->appendLoop(OdDbHatch::kExternal, square, OdGeDoubleArray());
  OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(made);
  const std::string first = odDbSaveDxf(db);
  OdDbDatabasePtr back = odDbLoadDxf(first.data(), first.size());
  ASSERT_FALSE(back.isNull());
  expectLines(OdDbHatch::cast(onlyEntity(back.get())).get(), {});
  EXPECT_EQ(entities(back), entities(db));
}

namespace {
int activeViewports(OdDbDatabase* db, OdGePoint2d* centre) {
  OdDbSymbolTablePtr table = db->getViewportTableId().safeOpenObject();
  int n = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewportTableRecordPtr r = OdDbViewportTableRecord::cast(it->getRecord().get());
    if (r.isNull() || r->getName().iCompare(OdString(u"*Active")) != 0) continue;
    ++n;
    if (centre) *centre = r->centerPoint();
  }
  return n;
}
}  // namespace

// Model space is shown through the "*Active" viewport record: a file that has none (entities alone, or
// an empty viewport table) gets one, and keeps it through writing and reading again; a file's own is kept.
TEST(FileDxfForeign, AFileWithoutAnActiveViewportGetsOne) {
  const std::string line = "0 LINE|8 0|10 0|20 0|11 10|21 5|";
  const struct {
    const char* name;
    std::string text;
    OdGePoint2d centre;  // of the file's own record
  } cases[] = {
      {"entities alone", groups("0 SECTION|2 ENTITIES|" + line + "0 ENDSEC|0 EOF"), OdGePoint2d()},
      {"an empty viewport table",
       groups("0 SECTION|2 TABLES|0 TABLE|2 VPORT|70 0|0 ENDTAB|0 ENDSEC|0 SECTION|2 ENTITIES|" + line +
              "0 ENDSEC|0 EOF"),
       OdGePoint2d()},
      {"its own",
       groups("0 SECTION|2 TABLES|0 TABLE|2 VPORT|70 1|0 VPORT|2 *ACTIVE|70 0|12 5|22 7|40 20|41 1.5|0 ENDTAB|"
              "0 ENDSEC|0 SECTION|2 ENTITIES|" + line + "0 ENDSEC|0 EOF"),
       OdGePoint2d(5, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr db = odDbLoadDxf(c.text.data(), c.text.size());
    OdGePoint2d centre(-1, -1);
    EXPECT_EQ(activeViewports(db.get(), &centre), 1);
    EXPECT_TRUE(centre.isEqualTo(c.centre)) << centre.x << "," << centre.y;
    const std::string out = odDbSaveDxf(db.get());
    OdDbDatabasePtr again = odDbLoadDxf(out.data(), out.size());
    EXPECT_EQ(activeViewports(again.get(), nullptr), 1);
  }
}

// The drawing a reader makes (load with its options), with the reader's warnings one a line.
OdDbDatabasePtr withWarnings(const std::function<OdDbDatabasePtr(const OdDbFileReadOptions&)>& load,
                             std::string& warned) {
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = load(options);
  warned.clear();
  for (const OdString& w : warnings) warned += narrow(w) + "\n";
  return db;
}

// The drawing a DXF text reads into, with the reader's warnings one a line.
OdDbDatabasePtr loadWarned(const std::string& file, std::string& warned) {
  return withWarnings([&](const OdDbFileReadOptions& o) { return odDbLoadDxf(file.data(), file.size(), o); }, warned);
}

// A value the entity's own setter refuses (a pattern scale of no size, negative or not a number, an
// elevation or a constant width that is no number) leaves the entity at its default with a warning that
// names the group; the entity and the rest of the file are read.
TEST(FileDxfForeign, AValueTheEntityRefusesKeepsTheDefaultWithAWarning) {
  for (const char* bad : {"nan", "0", "-1", "-inf"}) {
    SCOPED_TRACE(bad);
    const std::string b(bad);
    const std::string text = drawing(
        "0 HATCH|5 B7|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 " + b + "|210 0|220 0|230 1|2 ANSI31|70 0|"
        "71 0|91 1|92 3|72 0|73 1|93 3|10 0|20 0|10 10|20 0|10 10|20 10|97 0|75 0|76 1|52 0|41 " + b + "|77 0|"
        "78 0|98 0|"
        "0 LWPOLYLINE|5 B8|100 AcDbEntity|8 0|100 AcDbPolyline|90 2|70 0|43 " + (b == "0" ? "-1" : b) +
        "|10 0|20 0|10 5|20 5|"
        "0 LINE|5 B9|100 AcDbEntity|8 L1|100 AcDbLine|10 0|20 0|30 0|11 7|21 0|31 0");
    std::string all;
    OdDbDatabasePtr db = loadWarned(text, all);
    OdDbHatchPtr hatch;
    OdDbPolylinePtr poly;
    OdDbLinePtr line;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e->isKindOf(OdDbHatch::desc())) hatch = e;
      else if (e->isKindOf(OdDbPolyline::desc())) poly = e;
      else if (e->isKindOf(OdDbLine::desc())) line = e;
    }
    ASSERT_FALSE(hatch.isNull());
    ASSERT_FALSE(poly.isNull());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(hatch->patternScale(), 1.0);
    EXPECT_EQ(hatch->numLoops(), 1);
    EXPECT_EQ(poly->numVerts(), 2u);
    EXPECT_EQ(line->endPoint(), OdGePoint3d(7, 0, 0));
    EXPECT_NE(all.find("Entities of type HATCH: values of group 41 out of range, the default kept"),
              std::string::npos) << all;
    EXPECT_NE(all.find("Entities of type LWPOLYLINE: values of group 43"), std::string::npos) << all;
    const bool elevationIsANumber = b == "0" || b == "-1";
    // The elevation is the seed point's z: its warning names that coordinate's group.
    EXPECT_EQ(all.find("HATCH: values of group 30") != std::string::npos, !elevationIsANumber) << all;
    EXPECT_EQ(all.find("HATCH: values of group 10"), std::string::npos) << all;
    EXPECT_TRUE(std::isfinite(hatch->elevation()));
    EXPECT_TRUE(std::isfinite(poly->getConstantWidth()) && poly->getConstantWidth() >= 0.0);
    // What was kept writes a file that reads again without a word.
    loadWarned(odDbSaveDxf(db), all);
    EXPECT_EQ(all, "");
  }
}

// The same for the numbers of lines, texts, multiline texts, splines and 2d polylines that their setters
// refuse or that cannot mean a tolerance: each entity is read with its default in the refused number's
// place, and the warning names its group.
TEST(FileDxfForeign, TextAndLineNumbersTheSettersRefuseKeepTheDefault) {
  struct Case {
    std::string entity;  // '@' is the refused value
    const char* bad;
    const char* warning;
    std::function<double(OdDbEntity*)> value;
    double fallback;
  };
  // The drawing's text size, 2.5, is a new text's height.
  const std::string text = "0 TEXT|5 C1|100 AcDbEntity|8 0|100 AcDbText|10 0|20 0|30 0|";
  const std::string mtext = "0 MTEXT|5 C2|100 AcDbEntity|8 0|100 AcDbMText|10 1|20 2|30 0|";
  const std::string spline = "0 SPLINE|5 C3|100 AcDbEntity|8 0|100 AcDbSpline|70 8|71 3|72 8|73 4|74 0|";
  const std::string knots =
      "40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1|10 0|20 0|30 0|10 1|20 1|30 0|10 2|20 0|30 0|10 3|20 1|30 0";
  auto nurbsTolerance = [](OdDbEntity* e, bool controlPoints) {
    int degree;
    bool rational, closed, periodic;
    OdGePoint3dArray cps;
    OdGeDoubleArray kv, weights;
    double cpTol = -1, knotTol = -1;
    OdDbSpline::cast(e)->getNurbsData(degree, rational, closed, periodic, cps, kv, weights, cpTol, knotTol);
    return controlPoints ? cpTol : knotTol;
  };
  auto asText = [](OdDbEntity* e) { return OdDbText::cast(e); };
  auto asMText = [](OdDbEntity* e) { return OdDbMText::cast(e); };
  const Case cases[] = {
      {"0 LINE|5 C0|100 AcDbEntity|8 0|100 AcDbLine|39 @|10 0|20 0|30 0|11 1|21 0|31 0", "nan",
       "LINE: values of group 39", [](OdDbEntity* e) { return OdDbLine::cast(e)->thickness(); }, 0.0},
      {text + "40 @|1 abc", "-1", "TEXT: values of group 40",
       [&](OdDbEntity* e) { return asText(e)->height(); }, 2.5},
      {text + "40 1|1 abc|41 @", "0", "TEXT: values of group 41",
       [&](OdDbEntity* e) { return asText(e)->widthFactor(); }, 1.0},
      {mtext + "40 @|71 1|1 ab", "-inf", "MTEXT: values of group 40",
       [&](OdDbEntity* e) { return asMText(e)->textHeight(); }, 2.5},
      {mtext + "40 2|41 @|71 1|1 ab", "-3", "MTEXT: values of group 41",
       [&](OdDbEntity* e) { return asMText(e)->width(); }, 0.0},
      {mtext + "40 2|71 1|1 ab|44 @", "0", "MTEXT: values of group 44",
       [&](OdDbEntity* e) { return asMText(e)->lineSpacingFactor(); }, 1.0},
      {mtext + "40 2|46 @|71 1|1 ab", "-2", "MTEXT: values of group 46",
       [&](OdDbEntity* e) { return asMText(e)->height(); }, 0.0},
      {spline + "42 @|43 1e-9|" + knots, "nan", "SPLINE: values of group 42",
       [&](OdDbEntity* e) { return nurbsTolerance(e, false); }, 1e-10},
      {spline + "42 1e-9|43 @|" + knots, "-1", "SPLINE: values of group 43",
       [&](OdDbEntity* e) { return nurbsTolerance(e, true); }, 1e-10},
      {spline + "42 1e-9|43 1e-9|44 @|" + knots, "inf", "SPLINE: values of group 44",
       [&](OdDbEntity* e) { return OdDbSpline::cast(e)->fitTolerance(); }, 0.0},
      {"0 POLYLINE|5 C4|100 AcDbEntity|8 0|100 AcDb2dPolyline|66 1|10 0|20 0|30 @|70 0|"
       "0 VERTEX|5 C5|100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb2dVertex|10 0|20 0|30 0|"
       "0 VERTEX|5 C6|100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb2dVertex|10 4|20 0|30 0|0 SEQEND|5 C7|8 0", "nan",
       "POLYLINE: values of group 30", [](OdDbEntity* e) { return OdDb2dPolyline::cast(e)->elevation(); }, 0.0},
  };
  for (const Case& c : cases) {
    std::string entity = c.entity;
    entity.replace(entity.find('@'), 1, c.bad);
    SCOPED_TRACE(entity);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(entity), all);
    OdDbEntityPtr e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(c.value(e.get()), c.fallback);
    EXPECT_NE(all.find(std::string("Entities of type ") + c.warning + " out of range, the default kept"),
              std::string::npos) << all;
  }
}

namespace {
std::string ellipseDxf(const std::string& center, const std::string& major, const std::string& normal,
                       const std::string& ratio, const std::string& start, const std::string& end) {
  return "0 ELLIPSE|5 4D|100 AcDbEntity|8 0|100 AcDbEllipse|" + center + "|" + major + "|" + normal + "|40 " +
         ratio + "|41 " + start + "|42 " + end;
}
const char* const kCenter = "10 1|20 2|30 0";
const char* const kMajor = "11 3|21 0|31 0";
const char* const kNormal = "210 0|220 0|230 1";

// The drawing file of the DXF's only entity with its stream edited, read with its warnings one a line: the
// values go into the fields of a type from the one counted from the end on (a double or a triple each).
struct DwgField {
  std::uint8_t type;
  int fromEnd;
  std::vector<double> values;
};
// The fields are those of the object of that handle; without one, of the only entity.
OdDbDatabasePtr dwgEdited(const std::string& dxf, const std::vector<DwgField>& fields, std::string& warned,
                          OdUInt64 handle = 0) {
  std::string ignored;
  OdDbDatabasePtr base = loadWarned(dxf, ignored);
  if (handle == 0) handle = onlyEntity(base)->objectId().getHandle().value();
  std::vector<OdUInt8> image = odDbSaveDrawing(base);
  const bool edited = EditObjectStream(image, handle, [&](std::vector<std::uint8_t>& stream) {
    for (const DwgField& f : fields) {
      std::vector<std::size_t> at;
      for (const StreamField& field : StreamFields(stream))
        if (field.type == f.type) at.push_back(field.value);
      const std::size_t width = f.type == OdDbMemoryFiler::kDouble                                             ? 1
                                : f.type == OdDbMemoryFiler::kPoint2d || f.type == OdDbMemoryFiler::kVector2d ? 2
                                                                                                              : 3;
      ASSERT_GE(at.size(), std::size_t(f.fromEnd));
      ASSERT_LE(f.values.size(), f.fromEnd * width);
      for (std::size_t i = 0; i < f.values.size(); i += width)
        std::memcpy(stream.data() + at[at.size() - f.fromEnd + i / width], &f.values[i], width * sizeof(double));
    }
  });
  EXPECT_TRUE(edited);
  return withWarnings([&](const OdDbFileReadOptions& o) { return odDbLoadDrawing(image.data(), image.size(), o); },
                      warned);
}
double number(const char* text) { return std::strtod(text, nullptr); }
// The drawing written as DXF and as a drawing file reads again without a warning.
void expectReadsBackQuietly(OdDbDatabase* db) {
  std::string all;
  loadWarned(odDbSaveDxf(db), all);
  EXPECT_EQ(all, "");
  std::vector<OdString> warnings;
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions options{true, &warnings};
  odDbLoadDrawing(image.data(), image.size(), options);
  EXPECT_TRUE(warnings.empty()) << narrow(warnings.front());
}
}  // namespace

// A ratio above 1 (the minor axis the longer) is the same curve with the axes swapped, as other readers
// take it; a ratio that is no number, or none, keeps the default with a warning. A drawing file holding
// such a ratio (written from such a DXF before) is read alike.
TEST(FileDxfForeign, AnEllipseRatioAboveOneSwapsItsAxes) {
  const struct { const char* ratio; const char* start; const char* end; bool refused; } cases[] = {
      {"2", "0.3", "2.5", false}, {"1.5", "0", "6.283185307179586", false}, {"4", "5.5", "1", false},
      {"inf", "0.3", "2.5", true}, {"nan", "0.3", "2.5", true}, {"0", "0.3", "2.5", true},
      {"-0.5", "0.3", "2.5", true}, {"1e308", "0.3", "2.5", true}};
  for (const bool dwg : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(dwg ? "DWG " : "DXF ") + c.ratio);
      std::string all;
      OdDbDatabasePtr db =
          dwg ? dwgEdited(drawing(ellipseDxf(kCenter, kMajor, kNormal, "0.5", "0", "1")),
                          {{OdDbMemoryFiler::kDouble, 3, {number(c.ratio), number(c.start), number(c.end)}}}, all)
              : loadWarned(drawing(ellipseDxf(kCenter, kMajor, kNormal, c.ratio, c.start, c.end)), all);
      OdDbEllipsePtr e = OdDbEllipse::cast(onlyEntity(db));
      ASSERT_FALSE(e.isNull()) << all;
      EXPECT_GT(e->radiusRatio(), 0.0);
      EXPECT_LE(e->radiusRatio(), 1.0);
      EXPECT_EQ(all.find("Entities of type ELLIPSE: values of group 40 out of range, the default kept") !=
                    std::string::npos,
                c.refused)
          << all;
      // The file's curve: centre + major cos t + minor sin t, the minor axis along +Y.
      const double r = c.refused ? 1.0 : std::atof(c.ratio), t0 = std::atof(c.start), t1 = std::atof(c.end);
      auto onFile = [&](double t) { return OdGePoint3d(1 + 3 * std::cos(t), 2 + 3 * r * std::sin(t), 0); };
      OdGePoint3d p0, p1, mid;
      ASSERT_EQ(e->getStartPoint(p0), eOk);
      ASSERT_EQ(e->getEndPoint(p1), eOk);
      ASSERT_EQ(e->getPointAtParam(0.5 * (e->startParam() + e->endParam()), mid), eOk);
      EXPECT_TRUE(p0.isEqualTo(onFile(t0), OdGeTol(1e-9))) << p0.x << "," << p0.y;
      EXPECT_TRUE(p1.isEqualTo(onFile(t1), OdGeTol(1e-9))) << p1.x << "," << p1.y;
      EXPECT_TRUE(mid.isEqualTo(onFile(t0 + 0.5 * (e->endParam() - e->startParam())), OdGeTol(1e-9)))
          << mid.x << "," << mid.y;
      EXPECT_NEAR(e->majorAxis().length(), std::max(3.0, 3 * r), 1e-12);
      expectReadsBackQuietly(db);
    }
}

// An ellipse with no place (a centre that is no number) or no plane (a major axis or normal of no length,
// or not finite) has nothing to stand in for it: the DXF reader leaves it out, the drawing file's keeps it
// as stored, each with a warning, and the rest of the file is read.
TEST(FileDxfForeign, AnEllipseWithoutAPlaceOrAPlaneIsRefused) {
  const double nan = std::nan(""), inf = INFINITY;
  const struct {
    const char* what;
    std::string center, major, normal;
    DwgField dwg;
  } cases[] = {
      {"centre nan", "10 nan|20 2|30 0", kMajor, kNormal, {OdDbMemoryFiler::kPoint3d, 1, {nan, 2, 0}}},
      {"centre inf", "10 1|20 2|30 -inf", kMajor, kNormal, {OdDbMemoryFiler::kPoint3d, 1, {1, 2, -inf}}},
      {"major zero", kCenter, "11 0|21 0|31 0", kNormal, {OdDbMemoryFiler::kVector3d, 1, {0, 0, 0}}},
      {"major nan", kCenter, "11 3|21 nan|31 0", kNormal, {OdDbMemoryFiler::kVector3d, 1, {3, nan, 0}}},
      {"major inf", kCenter, "11 inf|21 0|31 0", kNormal, {OdDbMemoryFiler::kVector3d, 1, {inf, 0, 0}}},
      {"normal nan", kCenter, kMajor, "210 0|220 0|230 nan", {OdDbMemoryFiler::kVector3d, 2, {0, 0, nan}}},
      {"normal too long to measure", kCenter, kMajor, "210 0|220 0|230 1e308",
       {OdDbMemoryFiler::kVector3d, 2, {0, 0, 1e308}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(ellipseDxf(c.center, c.major, c.normal, "0.5", "0", "1")), all);
    EXPECT_TRUE(onlyEntity(db).isNull());
    EXPECT_NE(all.find("Entities of type ELLIPSE not understood"), std::string::npos) << all;

    db = dwgEdited(drawing(ellipseDxf(kCenter, kMajor, kNormal, "0.5", "0", "1")), {c.dwg}, all);
    OdDbEntityPtr e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isAProxy());
    EXPECT_NE(all.find("(OdDbEllipse): kept as it was stored"), std::string::npos) << all;
  }
}

// A major axis off the plane of the normal (a writer that gave the axis of a tilted ellipse as seen in its
// plane) is turned into that plane, its length kept, with a warning, by both readers; one square within
// rounding is kept to the bit, one along the normal has no place in the plane and is refused.
TEST(FileDxfForeign, AnEllipseAxisOffItsPlaneIsTurnedIntoIt) {
  const double tilted = std::sqrt(9 + 0.16);
  const struct {
    const char* what;
    std::string major, normal;
    std::vector<double> dwg;  // the normal and the major axis
    OdGeVector3d axis;         // as read; zero: refused
    bool turned;
  } cases[] = {
      {"tilted", "11 3|21 0|31 0.4", kNormal, {0, 0, 1, 3, 0, 0.4}, OdGeVector3d(tilted, 0, 0), true},
      {"tilted below", "11 0|21 -3|31 -0.4", kNormal, {0, 0, 1, 0, -3, -0.4}, OdGeVector3d(0, -tilted, 0), true},
      {"on a turned normal", "11 3|21 0|31 4", "210 1|220 0|230 0", {1, 0, 0, 3, 0, 4}, OdGeVector3d(0, 0, 5), true},
      {"square within rounding", "11 3|21 0|31 1e-12", kNormal, {0, 0, 1, 3, 0, 1e-12}, OdGeVector3d(3, 0, 1e-12),
       false},
      {"along the normal", "11 0|21 0|31 3", kNormal, {0, 0, 1, 0, 0, 3}, OdGeVector3d(), false},
  };
  const std::string warning =
      "Entities of type ELLIPSE: values of group 11 not square to group 210, turned into its plane";
  for (const bool dwg : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(dwg ? "DWG " : "DXF ") + c.what);
      std::string all;
      OdDbDatabasePtr db =
          dwg ? dwgEdited(drawing(ellipseDxf(kCenter, kMajor, kNormal, "0.5", "0", "1")),
                          {{OdDbMemoryFiler::kVector3d, 2, c.dwg}}, all)
              : loadWarned(drawing(ellipseDxf(kCenter, c.major, c.normal, "0.5", "0", "1")), all);
      OdDbEntityPtr read = onlyEntity(db);
      if (c.axis.isZeroLength()) {
        EXPECT_TRUE(dwg ? !read.isNull() && read->isAProxy() : read.isNull()) << all;
        continue;
      }
      OdDbEllipsePtr e = OdDbEllipse::cast(read);
      ASSERT_FALSE(e.isNull()) << all;
      EXPECT_EQ(all.find(warning) != std::string::npos, c.turned) << all;
      // Turned to within rounding; kept, to the bit.
      EXPECT_TRUE(c.turned ? e->majorAxis().isEqualTo(c.axis, OdGeTol(1e-12)) : e->majorAxis() == c.axis)
          << e->majorAxis().x << "," << e->majorAxis().y << "," << e->majorAxis().z;
      // The kit's own setter takes the ellipse as read.
      e->upgradeOpen();
      EXPECT_EQ(e->set(e->center(), e->normal(), e->majorAxis(), e->radiusRatio(), e->startAngle(), e->endAngle()),
                eOk);
      expectReadsBackQuietly(db);
    }
}

// An entity the DXF reader leaves out (a circle of negative radius, a polyline with a vertex that does
// not read, an insert's attribute that does not read) leaves nothing behind that the drawing saved from
// it holds as damaged: the drawing file reads without a warning and shows what the DXF reading kept.
TEST(FileDxfForeign, AnEntityLeftOutLeavesNoDamageInTheDrawingFile) {
  const struct {
    const char* what;
    std::string entities;
    const char* warning;
    int kept;  // entities of the model space
  } cases[] = {
      {"circle", "0 CIRCLE|5 B1|100 AcDbEntity|8 0|100 AcDbCircle|10 1|20 2|30 0|40 -5|"
                 "0 LINE|5 B2|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0",
       "Entities of type CIRCLE not understood", 1},
      {"arc", "0 ARC|5 B1|100 AcDbEntity|8 0|100 AcDbCircle|10 1|20 2|30 0|40 -5|100 AcDbArc|50 0|51 90",
       "Entities of type ARC not understood", 0},
      {"polyline vertex",
       "0 POLYLINE|5 B1|100 AcDbEntity|8 0|100 AcDb2dPolyline|66 1|10 0|20 0|30 0|70 0|"
       "0 VERTEX|5 B2|100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb2dVertex|10 0|20 0|30 0|"
       "0 VERTEX|5 B3|100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb3dPolylineVertex|10 2|20 1|30 0|"
       "0 SEQEND|5 B4|100 AcDbEntity|8 0",
       "Entities of type POLYLINE not understood", 0},
      {"attribute",
       "0 INSERT|5 B1|100 AcDbEntity|8 0|100 AcDbBlockReference|66 1|2 B1|10 0|20 0|30 0|"
       "0 ATTRIB|5 B2|100 AcDbEntity|8 0|100 AcDbText|10 0|20 0|30 0|40 1|1 v|100 AcDbLine|2 T|70 0|"
       "0 SEQEND|5 B3|100 AcDbEntity|8 0",
       "Entities of type ATTRIB not understood", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(c.entities), all);
    EXPECT_NE(all.find(c.warning), std::string::npos) << all;
    const std::vector<OdUInt8> image = odDbSaveDrawing(db);
    std::vector<OdString> warnings;
    OdDbFileReadOptions options{true, &warnings};
    OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), options);
    EXPECT_TRUE(warnings.empty()) << narrow(warnings.front());
    int kept = 0;
    OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++kept;
    EXPECT_EQ(kept, c.kept);
  }
}

// Files of R2013 and later keep the ACIS data of their solids, regions and bodies in section ACDSDATA, as
// SAB: bytes the kernel cannot take leave each kind of entity without its shape and are told of, not read
// silently as empty; a file without such data, or whose records name no entity read, gives no warning.
TEST(FileDxfForeign, ASolidWhoseAcisDataIsInAcdsDataIsToldOf) {
  const std::string solid = "0 3DSOLID|5 B1|100 AcDbEntity|8 0|100 AcDbModelerGeometry|290 1|"
                            "2 {5F0B0AD6-5E29-4A36-8F2E-3A8F3C0C3A54}|100 AcDb3dSolid|350 0";
  const std::string region = "0 REGION|5 B2|100 AcDbEntity|8 0|100 AcDbModelerGeometry|290 1|"
                             "2 {6F0B0AD6-5E29-4A36-8F2E-3A8F3C0C3A54}";
  auto record = [](const char* handle) {
    return std::string("0 ACDSRECORD|90 0|2 AcDbDs::ID|280 10|320 ") + handle +
           "|2 ASM_Data|280 15|94 4|310 41434953";
  };
  auto withData = [](const std::string& dxf, const std::string& records) {
    const std::string section = groups("0 SECTION|2 ACDSDATA|70 2|71 6|0 ACDSSCHEMA|90 0|1 AcDb3DSolid_ASM_Data|" +
                                       records + "|0 ENDSEC");
    const std::size_t eof = dxf.rfind("0\nEOF");
    return dxf.substr(0, eof) + section + dxf.substr(eof);
  };
  const std::string told = "their ACIS data in section ACDSDATA (binary) not read, kept without a shape";
  const struct {
    const char* what;
    std::string dxf;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a solid and a region", withData(drawing(solid + "|" + region), record("B1") + "|" + record("B2")),
       {"Entities of type 3DSOLID: " + told, "Entities of type REGION: " + told}},
      {"two records of the solid, none of the region", withData(drawing(solid + "|" + region), record("B1") + "|" + record("B1")),
       {"Entities of type 3DSOLID: " + told}},
      {"a record naming nothing read", withData(drawing(solid), record("C9")), {}},
      {"no section", drawing(solid), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    OdDbDatabasePtr db = odDbLoadDxf(c.dxf.data(), c.dxf.size(), options);
    std::vector<std::string> got;
    for (const OdString& w : warnings) got.push_back(narrow(w));
    EXPECT_EQ(got, c.warnings);
    EXPECT_FALSE(OdDb3dSolid::cast(OdDbObjectPtr(db->getOdDbObjectId(OdDbHandle(0xB1)).openObject())).isNull());
  }
}

// The SAB of such a record gives the solid its shape, which a DXFOUT and a read of that file keep; SAB cut
// short gives none, told of, and the rest of the file is read.
TEST(FileDxfForeign, ASolidTakesItsShapeFromTheSabInAcdsData) {
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  ASSERT_EQ(box->createBox(10, 20, 30), eOk);
  box->transformBy(OdGeMatrix3d::translation(OdGeVector3d(500, -300, 40)));
  std::string sab;
  {
    ENTITY_LIST list;
    list.add(static_cast<ENTITY*>(box->body()));
    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    ASSERT_TRUE(api_save_entity_list(out, false, list).ok());
    std::fclose(out);
    sab.assign(buffer, length);
    std::free(buffer);
    api_del_entity(list[0]);
  }
  auto hexRuns = [](const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string runs;
    for (std::size_t at = 0; at < bytes.size(); at += 127) {
      runs += "|310 ";
      for (std::size_t i = at; i < std::min(bytes.size(), at + 127); ++i)
        runs += {digits[(unsigned char)bytes[i] >> 4], digits[(unsigned char)bytes[i] & 15]};
    }
    return runs;
  };
  const std::string solid = "0 3DSOLID|5 B1|100 AcDbEntity|8 0|100 AcDbModelerGeometry|290 1|"
                            "2 {5F0B0AD6-5E29-4A36-8F2E-3A8F3C0C3A54}|100 AcDb3dSolid|350 0";
  auto withSab = [&](const std::string& bytes) {
    const std::string dxf = drawing(solid + "|0 LINE|5 B2|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0");
    const std::string section =
        groups("0 SECTION|2 ACDSDATA|70 2|71 6|0 ACDSSCHEMA|90 0|1 AcDb3DSolid_ASM_Data|0 ACDSRECORD|90 0|"
               "2 AcDbDs::ID|280 10|320 B1|2 ASM_Data|280 15|94 " + std::to_string(bytes.size()) + hexRuns(bytes) +
               "|0 ENDSEC");
    const std::size_t eof = dxf.rfind("0\nEOF");
    return dxf.substr(0, eof) + section + dxf.substr(eof);
  };
  auto volumeOf = [](OdDbDatabase* db) {
    OdDb3dSolidPtr s = OdDb3dSolid::cast(OdDbObjectPtr(db->getOdDbObjectId(OdDbHandle(0xB1)).openObject()));
    if (s.isNull() || s->isNull()) return -1.0;
    OdGeExtents3d ext;
    EXPECT_EQ(s->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.minPoint().x, 495, 1e-6);
    EXPECT_NEAR(ext.maxPoint().z, 55, 1e-6);
    double v = 0;
    EXPECT_EQ(s->getVolume(v), eOk);
    return v;
  };
  const std::string whole = withSab(sab);
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDxf(whole.data(), whole.size(), options);
  EXPECT_TRUE(warnings.empty()) << narrow(warnings.front());
  EXPECT_NEAR(volumeOf(db), 6000, 1e-6);
  const std::string out = odDbSaveDxf(db);
  ASSERT_FALSE(out.empty());
  OdDbDatabasePtr back = odDbLoadDxf(out.data(), out.size(), options);
  EXPECT_NEAR(volumeOf(back), 6000, 1e-6);

  const std::string cut = withSab(sab.substr(0, sab.size() / 2));
  warnings.clear();
  OdDbDatabasePtr shortDb = odDbLoadDxf(cut.data(), cut.size(), options);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(narrow(warnings.front()),
            "Entities of type 3DSOLID: their ACIS data in section ACDSDATA (binary) not read, kept without a shape");
  EXPECT_EQ(volumeOf(shortDb), -1.0);
  EXPECT_FALSE(OdDbLine::cast(OdDbObjectPtr(shortDb->getOdDbObjectId(OdDbHandle(0xB2)).openObject())).isNull());
}

// A file of another program: ezdxf writes an R2018 DXF whose cube's SAB it made itself.
TEST(FileDxfForeign, ASolidOfAnotherProgramsR2018FileHasItsShape) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf.acis' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::filesystem::path dir = fileTestFolder("acds-ezdxf");
  const std::filesystem::path file = dir / "cube.dxf";
  std::ofstream(dir / "make.py") << "import ezdxf,sys\n"
                                    "from ezdxf.render import forms\n"
                                    "from ezdxf.acis import api\n"
                                    "d=ezdxf.new('R2018')\n"
                                    "s=d.modelspace().add_3dsolid()\n"
                                    "api.export_dxf(s,[api.body_from_mesh(forms.cube().scale_uniform(100).translate(500,500,0))])\n"
                                    "d.saveas(sys.argv[1])\n";
  const std::string cmd = "/usr/bin/python3 '" + (dir / "make.py").string() + "' '" + file.string() + "' 2>'" +
                          (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(file.string().c_str()), options);
  ASSERT_FALSE(db.isNull());
  for (const OdString& w : warnings) EXPECT_EQ(narrow(w).find("ACDSDATA"), std::string::npos) << narrow(w);
  int solids = 0;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDb3dSolidPtr s = OdDb3dSolid::cast(OdDbObjectPtr(it->objectId().openObject()));
    if (s.isNull()) continue;
    ++solids;
    double v = 0;
    ASSERT_EQ(s->getVolume(v), eOk);
    EXPECT_NEAR(v, 1e6, 1e-3);
    OdGeExtents3d ext;
    ASSERT_EQ(s->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.minPoint().x, 450, 1e-6);
    EXPECT_NEAR(ext.maxPoint().y, 550, 1e-6);
  }
  EXPECT_EQ(solids, 1);
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

// A spline whose control or fit points, knots, weights or tangents are no number has nothing to stand in
// for them: the DXF reader leaves it out and the drawing file's keeps it as stored, each with a warning,
// so that the drawing can still be written as DXF (such a spline failed the whole DXFOUT).
TEST(FileDxfForeign, ASplineOfValuesThatAreNoNumbersIsRefused) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::string head = "0 SPLINE|5 B1|100 AcDbEntity|8 0|100 AcDbSpline|70 ";
  const std::string knots = "|71 2|72 6|73 3|74 0|40 0|40 0|40 0|40 1|40 1|40 1|";
  const struct {
    const char* what;
    std::string dxf;
    DwgField dwg;
  } cases[] = {
      {"control point", head + "8" + knots + "10 0|20 0|30 0|10 5|20 nan|30 0|10 10|20 0|30 0",
       {OdDbMemoryFiler::kPoint3d, 1, {10, nan, 0}}},
      {"last knot", head + "8|71 2|72 6|73 3|74 0|40 0|40 0|40 0|40 1|40 1|40 inf|10 0|20 0|30 0|10 5|20 5|30 0|10 10|20 0|30 0",
       {OdDbMemoryFiler::kDouble, 1, {inf}}},
      {"weight; the first knot in the drawing file", head + "12" + knots + "41 1|41 nan|41 1|10 0|20 0|30 0|10 5|20 5|30 0|10 10|20 0|30 0",
       {OdDbMemoryFiler::kDouble, 6, {-inf}}},
      {"fit point; the start tangent in the drawing file", head + "8|71 3|74 3|11 0|21 0|31 0|11 5|21 inf|31 0|11 10|21 0|31 0",
       {OdDbMemoryFiler::kVector3d, 3, {nan, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(c.dxf + "|0 LINE|5 B2|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|"
                                                     "11 1|21 1|31 0"),
                                    all);
    EXPECT_NE(all.find("Entities of type SPLINE not understood"), std::string::npos) << all;
    EXPECT_NO_THROW(odDbSaveDxf(db));

    db = dwgEdited(drawing(head + "8" + knots + "10 0|20 0|30 0|10 5|20 5|30 0|10 10|20 0|30 0"), {c.dwg}, all);
    OdDbEntityPtr e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isAProxy());
    EXPECT_NE(all.find("(OdDbSpline): kept as it was stored"), std::string::npos) << all;
    EXPECT_NO_THROW(odDbSaveDxf(db));
  }
}

// A line, text or paragraph text placed at a point, or turned by an angle, that is no number has nothing
// to stand in for it: the DXF reader leaves it out and the drawing file's keeps it as stored, each with a
// warning (read as it stood, it made PNGOUT fail with a matrix that could not be inverted).
TEST(FileDxfForeign, ALineOrTextAtAPlaceThatIsNoNumberIsRefused) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::string line = "0 LINE|5 B1|100 AcDbEntity|8 0|100 AcDbLine|10 @|20 0|30 0|11 1|21 1|31 0";
  const std::string text = "0 TEXT|5 B1|100 AcDbEntity|8 0|100 AcDbText|10 @|20 0|30 0|40 1|1 t|50 0|100 AcDbText";
  const std::string turned = "0 TEXT|5 B1|100 AcDbEntity|8 0|100 AcDbText|10 0|20 0|30 0|40 1|1 t|50 @|100 AcDbText";
  const std::string mtext = "0 MTEXT|5 B1|100 AcDbEntity|8 0|100 AcDbMText|10 @|20 0|30 0|40 1|1 m";
  const std::string mturned = "0 MTEXT|5 B1|100 AcDbEntity|8 0|100 AcDbMText|10 0|20 0|30 0|40 1|1 m|11 1|21 @|31 0";
  const struct {
    const char* what;
    std::string entity;  // '@' is the bad value
    const char* bad;
    DwgField dwg;
    const char* type, *cls;
  } cases[] = {
      {"line start", line, "nan", {OdDbMemoryFiler::kPoint3d, 2, {nan, 0, 0}}, "LINE", "OdDbLine"},
      {"line end", line, "inf", {OdDbMemoryFiler::kPoint3d, 1, {1, inf, 1}}, "LINE", "OdDbLine"},
      {"text position", text, "nan", {OdDbMemoryFiler::kPoint3d, 2, {nan, 0, 0}}, "TEXT", "OdDbText"},
      {"text rotation", turned, "nan", {OdDbMemoryFiler::kDouble, 3, {nan}}, "TEXT", "OdDbText"},
      {"mtext location", mtext, "nan", {OdDbMemoryFiler::kPoint3d, 1, {nan, 0, 0}}, "MTEXT", "OdDbMText"},
      {"mtext direction", mturned, "nan", {OdDbMemoryFiler::kVector3d, 1, {nan, 0, 0}}, "MTEXT", "OdDbMText"},
  };
  auto with = [](std::string entity, const char* value) { return entity.replace(entity.find('@'), 1, value); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(with(c.entity, c.bad)), all);
    EXPECT_TRUE(onlyEntity(db).isNull());
    EXPECT_NE(all.find(std::string("Entities of type ") + c.type + " not understood"), std::string::npos) << all;

    db = dwgEdited(drawing(with(c.entity, "0")), {c.dwg}, all);
    OdDbEntityPtr e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isAProxy());
    EXPECT_NE(all.find(std::string("(") + c.cls + "): kept as it was stored"), std::string::npos) << all;
  }
}

// The same for the other entities placed by points, a normal or a turn: a point, a block reference, a solid,
// a lightweight polyline's vertex, a polyline's vertex, a construction line or ray and a circle's or an arc's
// centre (read as they stood, "nan" went back out in DXF and an arc was left out of the picture).
TEST(FileDxfForeign, AnEntityPlacedAtAPointThatIsNoNumberIsRefused) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::string ent = "0 @|5 B1|100 AcDbEntity|8 0|";
  const std::string point = ent + "100 AcDbPoint|10 @|20 0|30 0";
  const std::string turned = ent + "100 AcDbPoint|10 0|20 0|30 0|50 @";
  const std::string insert = ent + "100 AcDbBlockReference|2 B1|10 @|20 0|30 0";
  const std::string scaled = ent + "100 AcDbBlockReference|2 B1|10 0|20 0|30 0|41 @";
  const std::string solid = ent + "100 AcDbTrace|10 0|20 0|30 0|11 1|21 0|31 0|12 0|22 1|32 0|13 @|23 1|33 0";
  const std::string lw = ent + "100 AcDbPolyline|90 2|70 0|10 0|20 0|10 @|20 1";
  const std::string vertex = "100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb2dVertex|10 ";
  const std::string poly = ent + "100 AcDb2dPolyline|66 1|10 0|20 0|30 0|0 VERTEX|5 B2|" + vertex + "0|20 0|30 0|" +
                           "0 VERTEX|5 B3|" + vertex + "@|20 1|30 0|0 SEQEND|5 B4|100 AcDbEntity|8 0";
  const std::string base = "|10 @|20 0|30 0|11 1|21 0|31 0", turn = "|10 0|20 0|30 0|11 @|21 1|31 0";
  const std::string circle = ent + "100 AcDbCircle|10 0|20 @|30 0|40 1";
  const struct {
    const char* what;
    std::string entity;  // the first '@' is the type, the second the bad value
    const char* bad;
    DwgField dwg;
    const char* type, *cls;
    OdUInt64 stored = 0;  // the object the drawing file keeps as stored; none: the entity
  } cases[] = {
      {"point", point, "nan", {OdDbMemoryFiler::kPoint3d, 1, {nan, 0, 0}}, "POINT", "OdDbPoint"},
      {"point turned", turned, "nan", {OdDbMemoryFiler::kDouble, 1, {inf}}, "POINT", "OdDbPoint"},
      {"insert", insert, "inf", {OdDbMemoryFiler::kPoint3d, 1, {0, nan, 0}}, "INSERT", "OdDbBlockReference"},
      {"insert scaled", scaled, "nan", {OdDbMemoryFiler::kScale3d, 1, {1, nan, 1}}, "INSERT", "OdDbBlockReference"},
      {"solid corner", solid, "nan", {OdDbMemoryFiler::kPoint3d, 1, {nan, 1, 0}}, "SOLID", "OdDbSolid"},
      {"lwpolyline vertex", lw, "nan", {OdDbMemoryFiler::kPoint2d, 1, {nan, 1}}, "LWPOLYLINE", "OdDbPolyline"},
      {"lwpolyline normal", ent + "100 AcDbPolyline|90 1|70 0|10 0|20 0|210 0|220 @|230 1", "nan", {OdDbMemoryFiler::kVector3d, 1, {0, nan, 1}},
       "LWPOLYLINE", "OdDbPolyline"},
      {"polyline vertex", poly, "-inf", {OdDbMemoryFiler::kPoint3d, 1, {-inf, 1, 0}}, "POLYLINE", "OdDb2dVertex", 0xB3},
      {"xline base", ent + "100 AcDbXline" + base, "nan", {OdDbMemoryFiler::kPoint3d, 1, {nan, 0, 0}},
       "XLINE", "OdDbXline"},
      {"ray direction", ent + "100 AcDbRay" + turn, "nan", {OdDbMemoryFiler::kVector3d, 1, {nan, 0, 0}}, "RAY", "OdDbRay"},
      {"circle centre", circle, "nan", {OdDbMemoryFiler::kPoint3d, 1, {0, nan, 0}}, "CIRCLE", "OdDbCircle"},
      {"arc centre", circle + "|100 AcDbArc|50 0|51 90", "inf", {OdDbMemoryFiler::kPoint3d, 1, {inf, 0, 0}}, "ARC",
       "OdDbArc"},
  };
  auto with = [](std::string entity, const char* type, const char* value) {
    entity.replace(entity.find('@'), 1, type);
    const std::size_t at = entity.find('@');
    return at == std::string::npos ? entity : entity.replace(at, 1, value);
  };
  const std::string sound = "|0 LINE|5 C1|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(with(c.entity, c.type, c.bad) + sound), all);
    OdDbEntityPtr e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isKindOf(OdDbLine::desc()));  // the sound one comes through
    EXPECT_NE(all.find(std::string("Entities of type ") + c.type + " not understood"), std::string::npos) << all;
    EXPECT_EQ(odDbSaveDxf(db).find("nan"), std::string::npos);

    db = dwgEdited(drawing(with(c.entity, c.type, "0")), {c.dwg}, all, c.stored);
    e = onlyEntity(db);
    ASSERT_FALSE(e.isNull());
    if (c.stored == 0) EXPECT_TRUE(e->isAProxy());
    EXPECT_NO_THROW(odDbSaveDxf(db));
    EXPECT_NE(all.find(std::string("(") + c.cls + "): kept as it was stored"), std::string::npos) << all;
  }
}

// A bulge, a width or a thickness that is no number keeps the default, with the warning naming its group,
// from a drawing file as from DXF (read as it stood, "nan" went back out in DXF and reached the pictures); a
// circle or an arc of an infinite radius is refused by both readers, as one of a radius that is no number.
TEST(FileDxfForeign, ABulgeWidthOrThicknessThatIsNoNumberKeepsTheDefault) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::string ent = "100 AcDbEntity|8 0|";
  const std::string vertex = ent + "100 AcDbVertex|100 AcDb2dVertex|";
  // '@' is the value a case puts in: "0" in the drawing file's source, the bad one in DXF.
  const std::string poly = "0 POLYLINE|5 C4|" + ent + "100 AcDb2dPolyline|66 1|10 0|20 0|30 0|39 @|70 0|" +
                           "0 VERTEX|5 C5|" + vertex + "10 0|20 0|30 0|40 @|42 @|0 VERTEX|5 C6|" + vertex +
                           "10 4|20 0|30 0|0 SEQEND|5 C7|8 0";
  const std::string lw = "0 LWPOLYLINE|5 C8|" + ent + "100 AcDbPolyline|90 2|70 0|39 @|10 0|20 0|40 @|41 0|42 @|10 5|20 5|40 0|41 0";
  const std::string hatch = "0 HATCH|5 C9|" + ent + "100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|71 0|" +
                            "91 1|92 3|72 1|73 1|93 3|10 0|20 0|42 0|10 10|20 0|42 @|10 10|20 10|42 0|97 0|75 0|76 1|98 0";
  auto only = [](OdDbDatabase* db) { return onlyEntity(db); };
  auto firstVertex = [](OdDbDatabase* db) {
    OdDb2dPolylinePtr p = OdDb2dPolyline::cast(onlyEntity(db));
    return OdDb2dVertexPtr(OdDb2dVertex::cast(p->vertexIterator()->entity()));
  };
  auto lwAt = [&](OdDbDatabase* db) { return OdDbPolyline::cast(only(db)); };
  using Value = std::function<double(OdDbDatabase*)>;
  const struct {
    const char* what;
    std::string entity;
    DwgField dwg;
    const char* type;  // the DXF type and group the warning names
    int code;
    Value value;
    double fallback;
    OdUInt64 stored = 0;  // the object whose stream holds the field; none: the only entity
  } cases[] = {
      {"line thickness", "0 LINE|5 C1|" + ent + "100 AcDbLine|39 @|10 0|20 0|30 0|11 1|21 0|31 0",
       {OdDbMemoryFiler::kDouble, 1, {nan}}, "LINE", 39, [&](OdDbDatabase* db) { return OdDbLine::cast(only(db))->thickness(); }, 0.0},
      {"point thickness", "0 POINT|5 C1|" + ent + "100 AcDbPoint|10 0|20 0|30 0|39 @",
       {OdDbMemoryFiler::kDouble, 2, {inf}}, "POINT", 39, [&](OdDbDatabase* db) { return OdDbPoint::cast(only(db))->thickness(); }, 0.0},
      {"circle thickness", "0 CIRCLE|5 C1|" + ent + "100 AcDbCircle|39 @|10 0|20 0|30 0|40 1",
       {OdDbMemoryFiler::kDouble, 1, {nan}}, "CIRCLE", 39, [&](OdDbDatabase* db) { return OdDbCircle::cast(only(db))->thickness(); }, 0.0},
      {"arc thickness", "0 ARC|5 C1|" + ent + "100 AcDbCircle|39 @|10 0|20 0|30 0|40 1|100 AcDbArc|50 0|51 90",
       {OdDbMemoryFiler::kDouble, 3, {-inf}}, "ARC", 39, [&](OdDbDatabase* db) { return OdDbArc::cast(only(db))->thickness(); }, 0.0},
      {"solid thickness", "0 SOLID|5 C1|" + ent + "100 AcDbTrace|10 0|20 0|30 0|11 1|21 0|31 0|12 0|22 1|32 0|13 1|23 1|33 0|39 @",
       {OdDbMemoryFiler::kDouble, 1, {nan}}, "SOLID", 39, [&](OdDbDatabase* db) { return OdDbSolid::cast(only(db))->thickness(); }, 0.0},
      {"text thickness", "0 TEXT|5 C1|" + ent + "100 AcDbText|39 @|10 0|20 0|30 0|40 1|1 abc",
       {OdDbMemoryFiler::kDouble, 5, {nan}}, "TEXT", 39, [&](OdDbDatabase* db) { return OdDbText::cast(only(db))->thickness(); }, 0.0},
      {"lwpolyline thickness", lw, {OdDbMemoryFiler::kDouble, 7, {nan}}, "LWPOLYLINE", 39,
       [&](OdDbDatabase* db) { return lwAt(db)->thickness(); }, 0.0},
      {"lwpolyline bulge", lw, {OdDbMemoryFiler::kDouble, 6, {nan}}, "LWPOLYLINE", 42,
       [&](OdDbDatabase* db) { return lwAt(db)->getBulgeAt(0); }, 0.0},
      {"lwpolyline width", lw, {OdDbMemoryFiler::kDouble, 5, {inf}}, "LWPOLYLINE", 40,
       [&](OdDbDatabase* db) { double s, e; lwAt(db)->getWidthsAt(0, s, e); return s; }, 0.0},
      {"polyline thickness", poly, {OdDbMemoryFiler::kDouble, 3, {nan}}, "POLYLINE", 39,
       [&](OdDbDatabase* db) { return OdDb2dPolyline::cast(only(db))->thickness(); }, 0.0},
      {"vertex width", poly, {OdDbMemoryFiler::kDouble, 4, {nan}}, "VERTEX", 40,
       [&](OdDbDatabase* db) { return firstVertex(db)->startWidth(); }, 0.0, 0xC5},
      {"vertex bulge", poly, {OdDbMemoryFiler::kDouble, 2, {nan}}, "VERTEX", 42,
       [&](OdDbDatabase* db) { return firstVertex(db)->bulge(); }, 0.0, 0xC5},
      {"hatch bulge", hatch, {OdDbMemoryFiler::kDouble, 5, {nan}}, "HATCH", 42,
       [&](OdDbDatabase* db) {
         OdInt32 type;
         OdGePoint2dArray vertices;
         OdGeDoubleArray bulges;
         OdDbHatch::cast(only(db))->getLoopAt(0, type, vertices, bulges);
         return bulges.size() == 3 ? bulges[1] : -1.0;
       }, 0.0},
  };
  auto with = [](std::string entity, const char* value) {
    for (std::size_t at; (at = entity.find('@')) != std::string::npos;) entity.replace(at, 1, value);
    return entity;
  };
  const std::string warning = " out of range, the default kept";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string named = std::string("Entities of type ") + c.type + ": values of group " + std::to_string(c.code);
    std::string all;
    OdDbDatabasePtr db = loadWarned(drawing(with(c.entity, "nan")), all);
    ASSERT_FALSE(onlyEntity(db).isNull()) << all;
    EXPECT_EQ(c.value(db), c.fallback);
    EXPECT_NE(all.find(named + warning), std::string::npos) << all;
    EXPECT_EQ(odDbSaveDxf(db).find("nan"), std::string::npos);

    db = dwgEdited(drawing(with(c.entity, "0")), {c.dwg}, all, c.stored);
    ASSERT_FALSE(onlyEntity(db).isNull()) << all;
    EXPECT_FALSE(onlyEntity(db)->isAProxy()) << all;
    EXPECT_EQ(c.value(db), c.fallback);
    EXPECT_NE(all.find(named + warning), std::string::npos) << all;
    EXPECT_EQ(odDbSaveDxf(db).find("nan"), std::string::npos);
    expectReadsBackQuietly(db);
  }
}

// A hatch loop with a number that is none (a polyline loop's vertex, a line edge's end, an ellipse edge's
// axis or ratio, an arc edge's radius or angle, a spline edge's control point, knot or weight) is left out
// with a warning, from a drawing file as from DXF; the hatch keeps its other loops, and one left without
// any is refused as other unreadable entities are (read as it stood, the loop drew garbage and "nan" went
// back out in DXF; a number the geometry refused cost the whole hatch, or a spline edge went unnoticed).
TEST(FileDxfForeign, AHatchLoopWhosePointsAreNoNumbersIsLeftOut) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::string head = "0 HATCH|5 C9|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|71 0|";
  // '@' is the bad value in DXF, "1" in the drawing file's source; the sound loop's first vertex is 20,0.
  const std::string polyline = "92 3|72 0|73 1|93 3|10 0|20 0|10 @|20 0|10 10|20 10|97 0|";
  const std::string lines = "92 1|93 3|72 1|10 0|20 0|11 10|21 0|72 1|10 10|20 0|11 10|21 @|72 1|10 10|20 10|11 0|21 0|97 0|";
  const std::string ellipse = "92 1|93 2|72 3|10 5|20 0|11 @|21 0|40 0.5|50 0|51 180|73 1|72 1|10 0|20 0|11 10|21 0|97 0|";
  const std::string spline = "92 1|93 2|72 4|94 1|73 0|74 0|95 4|96 2|40 0|40 0|40 1|40 1|10 0|20 0|10 10|20 @|"
                             "72 1|10 10|20 0|11 0|21 0|97 0|";
  // Numbers the geometry itself refuses: an arc's radius or angle, an ellipse's ratio, a knot, a weight.
  const std::string arc = "92 1|93 2|72 2|10 0|20 0|40 #|50 0|51 $|73 1|72 1|10 -5|20 0|11 5|21 0|97 0|";
  const std::string knot = "92 1|93 2|72 4|94 1|73 0|74 0|95 4|96 2|40 0|40 0|40 @|40 1|10 0|20 0|10 10|20 0|"
                           "72 1|10 10|20 0|11 0|21 0|97 0|";
  const std::string weight = "92 1|93 2|72 4|94 1|73 1|74 0|95 4|96 2|40 0|40 0|40 1|40 1|10 0|20 0|42 1|10 10|"
                             "20 0|42 @|72 1|10 10|20 0|11 0|21 0|97 0|";
  const std::string sound = "92 3|72 0|73 1|93 3|10 20|20 0|10 30|20 0|10 30|20 10|97 0|";
  const std::string tail = "75 0|76 1|98 0";
  auto replaced = [](std::string text, const std::string& what, const char* by) {
    return text.replace(text.find(what), what.size(), by);
  };
  const struct {
    const char* what;
    std::string loop;
    const char* bad;
    DwgField dwg;  // the same value in the bad loop's stream, counted from the end with the sound loop's
  } cases[] = {
      {"polyline vertex", polyline, "nan", {OdDbMemoryFiler::kPoint2d, 5, {nan, 0}}},
      {"line end", lines, "inf", {OdDbMemoryFiler::kPoint2d, 6, {10, inf}}},
      {"ellipse axis", ellipse, "nan", {OdDbMemoryFiler::kVector2d, 2, {nan, 0}}},
      {"ellipse ratio", replaced(replaced(ellipse, "@", "10"), "40 0.5", "40 @"), "nan",
       {OdDbMemoryFiler::kDouble, 9, {nan}}},
      {"spline control point", spline, "-inf", {OdDbMemoryFiler::kPoint2d, 6, {10, -inf}}},
      // After the sound loop's three bulges: the arc's radius, start and end angle, the gradient's three.
      {"arc radius", replaced(replaced(arc, "#", "@"), "$", "180"), "nan", {OdDbMemoryFiler::kDouble, 9, {nan}}},
      {"arc angle", replaced(replaced(arc, "#", "5"), "$", "@"), "inf", {OdDbMemoryFiler::kDouble, 7, {inf}}},
      {"spline knot", knot, "nan", {OdDbMemoryFiler::kDouble, 8, {nan}}},
      {"spline weight", weight, "nan", {OdDbMemoryFiler::kDouble, 7, {nan}}},
  };
  auto with = [](std::string text, const char* value) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, value);
    return text;
  };
  const std::string warning = "Entities of type HATCH: loops whose points are no numbers left out";
  auto expectSoundLoopOnly = [](OdDbDatabase* db) {
    OdDbHatchPtr h = OdDbHatch::cast(onlyEntity(db));
    ASSERT_FALSE(h.isNull());
    ASSERT_EQ(h->numLoops(), 1);
    OdInt32 type;
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    h->getLoopAt(0, type, vertices, bulges);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], OdGePoint2d(20, 0));
    const std::string dxf = odDbSaveDxf(db);
    EXPECT_EQ(dxf.find("nan"), std::string::npos);
    EXPECT_EQ(dxf.find("inf"), std::string::npos);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    const std::string two = head + "91 2|" + c.loop + sound + tail;
    OdDbDatabasePtr db = loadWarned(drawing(with(two, c.bad)), all);
    expectSoundLoopOnly(db);
    EXPECT_NE(all.find(warning), std::string::npos) << all;
    expectReadsBackQuietly(db);

    db = dwgEdited(drawing(with(two, "1")), {c.dwg}, all);
    expectSoundLoopOnly(db);
    EXPECT_NE(all.find(warning), std::string::npos) << all;

    // Alone, the loop leaves nothing to draw: DXF drops the hatch, the drawing file keeps it as stored.
    const std::string one = head + "91 1|" + c.loop + tail;
    const std::string line = "|0 LINE|5 C1|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0";
    db = loadWarned(drawing(with(one, c.bad) + line), all);
    ASSERT_FALSE(onlyEntity(db).isNull());
    EXPECT_TRUE(onlyEntity(db)->isKindOf(OdDbLine::desc()));
    EXPECT_NE(all.find("Entities of type HATCH not understood"), std::string::npos) << all;

    DwgField alone = c.dwg;
    alone.fromEnd -= 3;  // without the sound loop's vertices
    if (alone.type == OdDbMemoryFiler::kVector2d) alone.fromEnd = c.dwg.fromEnd;
    db = dwgEdited(drawing(with(one, "1")), {alone}, all);
    ASSERT_FALSE(onlyEntity(db).isNull());
    EXPECT_TRUE(onlyEntity(db)->isAProxy());
    EXPECT_NE(all.find("(OdDbHatch): kept as it was stored"), std::string::npos) << all;
  }
}

TEST(FileDxfForeign, ACircleOrArcOfAnInfiniteRadiusIsRefused) {
  const std::string circle = "0 @|5 B1|100 AcDbEntity|8 0|100 AcDbCircle|10 0|20 0|30 0|40 #";
  const std::string sound = "|0 LINE|5 C1|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0";
  const struct {
    const char* type, *cls, *tail;
    int fromEnd;  // the radius among the stream's doubles, from the end
  } cases[] = {{"CIRCLE", "OdDbCircle", "", 2}, {"ARC", "OdDbArc", "|100 AcDbArc|50 0|51 90", 4}};
  for (const auto& c : cases)
    for (const char* bad : {"inf", "-inf", "1e400"}) {
      SCOPED_TRACE(std::string(c.type) + " " + bad);
      std::string entity = circle + c.tail;
      entity.replace(entity.find('@'), 1, c.type);
      const std::size_t radius = entity.find('#');
      std::string all;
      OdDbDatabasePtr db = loadWarned(drawing(std::string(entity).replace(radius, 1, bad) + sound), all);
      ASSERT_FALSE(onlyEntity(db).isNull());
      EXPECT_TRUE(onlyEntity(db)->isKindOf(OdDbLine::desc()));  // the sound one comes through
      EXPECT_NE(all.find(std::string("Entities of type ") + c.type + " not understood"), std::string::npos) << all;
      EXPECT_EQ(odDbSaveDxf(db).find("inf"), std::string::npos);

      db = dwgEdited(drawing(std::string(entity).replace(radius, 1, "1")),
                     {{OdDbMemoryFiler::kDouble, c.fromEnd, {number(bad)}}}, all);
      ASSERT_FALSE(onlyEntity(db).isNull());
      EXPECT_TRUE(onlyEntity(db)->isAProxy());
      EXPECT_NE(all.find(std::string("(") + c.cls + "): kept as it was stored"), std::string::npos) << all;
      EXPECT_EQ(odDbSaveDxf(db).find("inf"), std::string::npos);
    }
}

// An MTEXT's background (90 its flags, 63 the colour by index, 421 the true colour, 45 the margin, 441
// the transparency) and the fit data of a hatch's spline edge given by control points (97 the count, 11
// the fit points, 12 and 13 the tangents) are kept: read from DXF, filed in the drawing file and written
// again where other readers take them (both were passed over and lost).
TEST(FileDxfForeign, AnMTextBackgroundAndASplineEdgesFitDataAreKept) {
  const std::string text = drawing(
      "0 MTEXT|5 C1|100 AcDbEntity|8 0|100 AcDbMText|10 1|20 2|30 0|40 2|41 0|71 1|72 1|1 ab|73 1|44 1|"
      "90 1|63 3|421 16744448|45 1.25|441 33554559|"
      "0 HATCH|5 C2|100 AcDbEntity|8 0|100 AcDbHatch|10 0|20 0|30 0|210 0|220 0|230 1|2 SOLID|70 1|71 0|91 1|"
      "92 1|93 2|72 4|94 3|73 0|74 0|95 8|96 4|40 0|40 0|40 0|40 0|40 1|40 1|40 1|40 1|"
      "10 0|20 0|10 3|20 5|10 7|20 5|10 10|20 0|97 3|11 0|21 0|11 5|21 3.75|11 10|21 0|12 1|22 1|13 1|23 -1|"
      "72 1|10 10|20 0|11 0|21 0|97 0|75 0|76 1|98 0");
  std::string all;
  OdDbDatabasePtr read = loadWarned(text, all);
  EXPECT_EQ(all, "");
  auto check = [](OdDbDatabase* db) {
    OdDbMTextPtr mtext;
    OdDbHatchPtr hatch;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      if (mtext.isNull()) mtext = OdDbMText::cast(it->entity());
      if (hatch.isNull()) hatch = OdDbHatch::cast(it->entity());
    }
    ASSERT_FALSE(mtext.isNull());
    ASSERT_FALSE(hatch.isNull());
    const OdDbMText::Background b = mtext->background();
    EXPECT_EQ(b.flags, OdDbMText::kFillOn);
    EXPECT_TRUE(b.color.isByColor());
    EXPECT_EQ(b.color.color() & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(b.scale, 1.25);
    EXPECT_TRUE(b.transparency.isByAlpha());
    EXPECT_EQ(b.transparency.alpha(), 127);
    const EdgeArray edges = onlyLoopEdges(hatch);
    ASSERT_EQ(edges.size(), 2u);
    const OdGeNurbCurve2d* spline = dynamic_cast<const OdGeNurbCurve2d*>(edges[0]);
    ASSERT_NE(spline, nullptr);
    // The definition stays the file's: the fit data does not make another curve.
    ASSERT_EQ(spline->numControlPoints(), 4);
    EXPECT_EQ(spline->controlPointAt(1), OdGePoint2d(3, 5));
    OdGePoint2dArray fit;
    OdGeTol tol;
    bool tangents = false;
    OdGeVector2d start, end;
    ASSERT_TRUE(spline->getFitData(fit, tol, tangents, start, end));
    ASSERT_EQ(fit.size(), 3u);
    EXPECT_EQ(fit[1], OdGePoint2d(5, 3.75));
    EXPECT_EQ(start, OdGeVector2d(1, 1));
    EXPECT_EQ(end, OdGeVector2d(1, -1));
  };
  SCOPED_TRACE("read from DXF");
  check(read);
  const std::vector<OdUInt8> image = odDbSaveDrawing(read);
  std::vector<OdString> warnings;
  OdDbFileReadOptions strict{true, &warnings};
  OdDbDatabasePtr filed = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_TRUE(warnings.empty());
  {
    SCOPED_TRACE("through the drawing file");
    check(filed);
  }
  const std::string written = odDbSaveDxf(filed);
  {
    SCOPED_TRACE("through the kit's DXF");
    check(loadWarned(written, all));
    EXPECT_EQ(all, "");
  }
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(ezdxfAnswer("mtext_background", written,
                        "m=d.modelspace().query('MTEXT')[0].dxf\n"
                        "out.write('%d %d %x %g %x\\n'%(m.bg_fill,m.bg_fill_color,m.bg_fill_true_color,"
                        "m.box_fill_scale,m.bg_fill_transparency))\n"
                        "e=d.modelspace().query('HATCH')[0].paths[0].edges[0]\n"
                        "out.write(' '.join('%g,%g'%(p[0],p[1]) for p in e.fit_points)+'|%g,%g|%g,%g|%d'%("
                        "e.start_tangent[0],e.start_tangent[1],e.end_tangent[0],e.end_tangent[1],"
                        "len(e.control_points)))\n"),
            "1 30 ff8000 1.25 200007f\n0,0 5,3.75 10,0|1,1|1,-1|4");
}

TEST(FileDxfForeign, ATransparencyIsKeptBesideTheEntitysXData) {
  // As other programs write it: group 440 alone, the entity's own xdata after it; also for an entity
  // kept as a proxy. Group 440 is the transparency where the xdata keeps another one (by alpha 200): a
  // program that changed it rewrote the group and left the xdata the kit writes beside it.
  const char* const xdata = "1001 ACAD|1000 kept|1070 7";
  const std::string line =
      "0 LINE|5 42|100 AcDbEntity|8 L1|440 33554559|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0|";
  const std::string entities[] = {
      line + xdata,
      line + xdata + "|1001 AcCmTransparency|1071 33554632",
      std::string("0 MESH|5 43|100 AcDbEntity|8 L1|440 33554559|100 AcDbSubDMesh|71 2|72 0|91 0|92 3|10 0|20 0|"
                  "30 0|10 1|20 0|30 0|10 0|20 1|30 0|93 4|90 3|90 0|90 1|90 2|94 0|95 0|90 0|") + xdata,
  };
  for (const std::string& entity : entities) {
    SCOPED_TRACE(entity.substr(0, 8) + entity.substr(entity.rfind('|')));
    OdDbEntityPtr e = readOne(entity);
    ASSERT_FALSE(e.isNull());
    for (OdDbEntityPtr x : {e, throughOwnOutput(e)}) {
      EXPECT_TRUE(oddbEntityTransparency(*x) == OdCmTransparency(127));
      OdResBufPtr rb = x->xData(OdString(u"ACAD"));
      ASSERT_FALSE(rb.isNull());
      ASSERT_FALSE(rb->next().isNull());
      EXPECT_EQ(narrow(rb->next()->getString()), "kept");
    }
  }
}
