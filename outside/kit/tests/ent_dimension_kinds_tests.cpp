// The dimension kinds: measurements and pieces (also off the XY plane and far from the origin), the
// variables in force (override, style, current style), the arrow blocks, and the files: drawing-file
// round trips, drawings saved before the dimension base, DXF with the "DSTYLE" overrides and every
// variable of the dimension-style records.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "DbAlignedDimension.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "file_test_util.h"

namespace {

// One dimension of each kind, its defining points from an origin and in the plane of a normal (the
// points in that plane's own coordinates, carried to the world).
struct Kind {
  const char* name;
  // Sets the defining points only, already carried to the world by the matrix. The caller must
  // also call setNormal when the matrix turns the plane; dimensionDrawing only translates and so
  // leaves the normal alone.
  std::function<OdDbDimensionPtr(const OdGeMatrix3d&)> make;
  // Expected result in drawing units, or in radians for the angular kinds. One value serves every
  // placement because the matrices used only turn and move, never scale.
  double measurement;
};

OdGePoint3d at(const OdGeMatrix3d& m, double x, double y) { return OdGePoint3d(x, y, 0).transformBy(m); }

// The order matters: MeasureAndDrawInTheirPlane takes index 2 as the two-line angular dimension,
// and dimensionDrawing appends in this order, so the aligned one comes first in its model space.
std::vector<Kind> kinds() {
  return {
      {"aligned",
       [](const OdGeMatrix3d& m) {
         OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
         d->setXLine1Point(at(m, 0, 0));
         d->setXLine2Point(at(m, 3, 4));
         // The measured points are a 3-4-5 triangle apart, giving 5. The dimension line point (-4,
         // 3) lies square to that direction, since -4*3 + 3*4 = 0.
         d->setDimLinePoint(at(m, -4, 3));
         return OdDbDimensionPtr(d);
       },
       5.0},
      {"rotated",
       [](const OdGeMatrix3d& m) {
         // Same two points as the aligned kind, but no rotation is set, so only the horizontal
         // extent counts: 3, not 5.
         OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
         d->setXLine1Point(at(m, 0, 0));
         d->setXLine2Point(at(m, 3, 4));
         d->setDimLinePoint(at(m, 0, 8));
         return OdDbDimensionPtr(d);
       },
       3.0},
      {"two-line angular",
       [](const OdGeMatrix3d& m) {
         OdDb2LineAngularDimensionPtr d = OdDb2LineAngularDimension::createObject();
         // The lines lie on the x and y axes from 1 to 5 and don't touch; extended, they meet at
         // the origin. The arc point (6, 6) lies in the quadrant between them, which gives 90
         // degrees.
         d->setXLine1Start(at(m, 1, 0));
         d->setXLine1End(at(m, 5, 0));
         d->setXLine2Start(at(m, 0, 1));
         d->setXLine2End(at(m, 0, 5));
         d->setArcPoint(at(m, 6, 6));
         return OdDbDimensionPtr(d);
       },
       M_PI / 2},
      {"three-point angular",
       [](const OdGeMatrix3d& m) {
         OdDb3PointAngularDimensionPtr d = OdDb3PointAngularDimension::createObject();
         d->setCenterPoint(at(m, 0, 0));
         d->setXLine1Point(at(m, 4, 0));
         d->setXLine2Point(at(m, 2, 2));
         // The rays run at 0 and 45 degrees. The arc point (3, 1) lies at about 18 degrees,
         // between them, so the angle wanted is 45 degrees and not the remaining 315.
         d->setArcPoint(at(m, 3, 1));
         return OdDbDimensionPtr(d);
       },
       M_PI / 4},
      {"radial",
       [](const OdGeMatrix3d& m) {
         OdDbRadialDimensionPtr d = OdDbRadialDimension::createObject();
         d->setCenter(at(m, 0, 0));
         d->setChordPoint(at(m, 0, 2.5));
         d->setLeaderLength(1.0);
         return OdDbDimensionPtr(d);
       },
       2.5},
      {"diametric",
       [](const OdGeMatrix3d& m) {
         OdDbDiametricDimensionPtr d = OdDbDiametricDimension::createObject();
         d->setChordPoint(at(m, 3, 0));
         d->setFarChordPoint(at(m, -3, 0));
         d->setLeaderLength(2.0);
         return OdDbDimensionPtr(d);
       },
       6.0},
      {"ordinate",
       [](const OdGeMatrix3d& m) {
         OdDbOrdinateDimensionPtr d = OdDbOrdinateDimension::createObject();
         d->setOrigin(at(m, 0, 0));
         // The expected 7 is the y distance from the origin; the x distance would be 2, so a
         // mix-up of the axes shows.
         d->setDefiningPoint(at(m, 2, 7));
         d->setLeaderEndPoint(at(m, 2, 12));
         return OdDbDimensionPtr(d);
       },
       7.0},
  };
}

// Gathers sample points by type: both ends of a line, the location of a text, the centre of an
// arc. Pieces of other types are skipped, so the plane check says nothing about them.
OdGePoint3dArray piecePoints(const OdRxObjectPtrArray& pieces) {
  OdGePoint3dArray points;
  for (const OdRxObjectPtr& p : pieces) {
    // The cast result is a temporary, but the raw pointer stays valid because the array still
    // holds a reference to the piece.
    if (OdDbLine* l = OdDbLine::cast(p).get()) {
      points.push_back(l->startPoint());
      points.push_back(l->endPoint());
    } else if (OdDbMText* t = OdDbMText::cast(p).get()) {
      points.push_back(t->location());
    } else if (OdDbArc* a = OdDbArc::cast(p).get()) {
      points.push_back(a->center());
    }
  }
  return points;
}

// Model space is open for writing only until this returns, so callers can open it again straight
// away.
OdDbObjectId appended(OdDbDatabase* db, OdDbEntity* e) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return ms->appendOdDbEntity(e);
}

}  // namespace

// Each kind in the XY plane at the origin, and in a front and a side view far from it: the same
// measurement, and every piece in the dimension's plane.
TEST(DimensionKinds, MeasureAndDrawInTheirPlane) {
  const OdGeMatrix3d flat;
  const OdGeVector3d front(0, -1, 0);
  // The right-hand matrix applies first: the plane is turned to its normal at the origin and then
  // moved. In the other order the offset would be turned as well.
  const OdGeMatrix3d frontFar = OdGeMatrix3d::translation(OdGeVector3d(1e5, -250, 3e4)) * OdGeMatrix3d::planeToWorld(front);
  const OdGeVector3d side(1, 0, 0);
  const OdGeMatrix3d sideFar = OdGeMatrix3d::translation(OdGeVector3d(-4e3, 7e4, 12)) * OdGeMatrix3d::planeToWorld(side);
  for (const Kind& k : kinds()) {
    for (const auto& [m, normal] : {std::pair{flat, OdGeVector3d::kZAxis}, std::pair{frontFar, front}, std::pair{sideFar, side}}) {
      OdDbDimensionPtr d = k.make(m);
      // The points are already in world coordinates, so the normal has to be given separately to
      // match the plane they were placed in.
      d->setNormal(normal);
      // Doubles near 1e5 are about 1.5e-11 apart, so 1e-9 leaves room for rounding far from the
      // origin while still catching a real error.
      EXPECT_NEAR(d->getMeasurement(), k.measurement, 1e-9) << k.name;
      // Comes after the points and the normal are set and before explode, so that the pieces
      // reflect the final geometry.
      d->recomputeDimBlock(true);
      OdRxObjectPtrArray pieces;
      ASSERT_EQ(d->explode(pieces), eOk) << k.name;
      // A lower bound only, since the number of pieces differs between kinds.
      EXPECT_GE(pieces.size(), 2u) << k.name;
      for (const OdGePoint3d& p : piecePoints(pieces)) {
        const OdGePoint3d local = p;
        // The distance from the plane: the vector from the image of the plane's origin, projected
        // on the normal. In the front view the origin goes to (1e5, -250, 3e4), so a piece in the
        // plane has y = -250 and gives 0.
        EXPECT_NEAR((local - at(m, 0, 0)).dotProduct(normal), 0.0, 1e-6) << k.name;
      }
      // The text: the measurement, with its decimals (angles in degrees).
      bool text = false;
      // Only a non-empty text is asked for here, and the last text piece decides. The exact
      // wording is checked below for one angular dimension.
      for (const OdRxObjectPtr& p : pieces)
        if (OdDbMText* t = OdDbMText::cast(p).get()) text = !t->contents().isEmpty();
      EXPECT_TRUE(text) << k.name;
    }
  }
  OdDb2LineAngularDimensionPtr a = OdDb2LineAngularDimension::cast(kinds()[2].make(flat));
  // One decimal for angles: the measurement of pi/2 radians must read as 90.0 with a degree sign,
  // which shows both the conversion to degrees and the kept trailing zero.
  a->setDimadec(1);
  OdRxObjectPtrArray pieces;
  a->explode(pieces);
  bool found = false;
  for (const OdRxObjectPtr& p : pieces)
    if (OdDbMText* t = OdDbMText::cast(p).get()) found = t->contents() == OdString(u"90.0\u00B0");
  EXPECT_TRUE(found);
}

// A variable reads its override, else the style's value, else (no style, no drawing) the kit's default.
TEST(DimensionKinds, VariablesInForce) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId styleId;
  {
    // The inner scope lets go of the table and the record, both open for writing, before
    // dimensions read the style through its id.
    OdDbDimStyleTablePtr t = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::createObject();
    s->setName(u"Big");
    s->setDimasz(9.0);
    s->setDimpost(u"<> m");
    styleId = t->add(s);
  }
  // Never attached to a drawing or a style, so its reads can only fall through to the defaults.
  OdDbRadialDimensionPtr loose = OdDbRadialDimension::createObject();
  EXPECT_EQ(loose->dimasz(), 2.5);  // the default
  EXPECT_EQ(loose->dimtolj(), 1);
  EXPECT_TRUE(loose->dimclrd().isByBlock());
  OdDbRadialDimensionPtr d = OdDbRadialDimension::createObject();
  d->setDatabaseDefaults(db);
  appended(db, d);
  EXPECT_EQ(d->dimensionStyle(), db->getDimStyleStandardId());  // the current style when appended
  d->setDimensionStyle(styleId);
  EXPECT_EQ(d->dimasz(), 9.0);
  EXPECT_EQ(d->dimpost(), OdString(u"<> m"));
  // The override hides the style's 9.0 for this dimension alone; the record itself must stay at
  // 9.0, as checked below.
  d->setDimasz(1.5);
  EXPECT_EQ(d->dimasz(), 1.5);
  // Exactly one: neither reading variables nor changing the style may leave an override behind.
  ASSERT_EQ(d->dimOverrides().size(), 1u);
  EXPECT_EQ(d->dimOverrides()[0].first, OdDbDimVar::asz);
  OdDbDimStyleTableRecordPtr s = styleId.safeOpenObject();
  EXPECT_EQ(s->dimasz(), 9.0);
  // The values in force into a record, and every variable of a record as overrides.
  OdDbDimStyleTableRecordPtr copy = OdDbDimStyleTableRecord::createObject();
  // Writes resolved values, wherever they come from: 1.5 is the dimension's override, while the
  // text comes from the style.
  d->getDimstyleData(copy);
  EXPECT_EQ(copy->dimasz(), 1.5);
  EXPECT_EQ(copy->dimpost(), OdString(u"<> m"));
  // The opposite direction doesn't compare with what is already in force: variables equal to the
  // default become overrides too, hence the full count.
  loose->setDimstyleData(copy);
  EXPECT_EQ(loose->dimOverrides().size(), size_t(OdDbDimVar::kCount));
  EXPECT_EQ(loose->dimpost(), OdString(u"<> m"));
  // The table's rows: names and group codes.
  EXPECT_STREQ(oddbDimVarInfo(OdDbDimVar::asz).name, "DIMASZ");
  EXPECT_EQ(oddbDimVarInfo(OdDbDimVar::blk2).dxfCode, 344);
  EXPECT_EQ(oddbDimVarOfCode(289), OdDbDimVar::atfit);
  // kCount doubles as the answer for a group code that belongs to no dimension variable.
  EXPECT_EQ(oddbDimVarOfCode(1), OdDbDimVar::kCount);
}

// The first request for a standard name makes its block in the drawing; later requests must return
// the same id instead of a second block.
TEST(DimensionKinds, ArrowBlocksMadeOnceByName) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId dot = OdDmUtil::getArrowId(u"_Dot", db);
  ASSERT_FALSE(dot.isNull());
  EXPECT_EQ(OdDmUtil::arrowName(dot), OdString(u"_Dot"));
  // The leading underscore may be left out and letter case is ignored, yet arrowName gives back
  // the one standard spelling.
  EXPECT_EQ(OdDmUtil::getArrowId(u"dot", db), dot);
  EXPECT_EQ(OdDmUtil::getArrowId(u"_DOT", db), dot);
  EXPECT_TRUE(OdDmUtil::getArrowId(u"", db).isNull());
  // An unknown name is reported by a null id here, whereas the style record's setter below throws
  // for the same name.
  EXPECT_TRUE(OdDmUtil::getArrowId(u"Nothing", db).isNull());
  EXPECT_EQ(OdDmUtil::arrowName(OdDbObjectId()), OdString());
  OdDbBlockTableRecordPtr block = dot.safeOpenObject();
  EXPECT_FALSE(block->entityIds().isEmpty());
  for (const OdString& n : OdDmUtil::standardArrowNames()) EXPECT_FALSE(OdDmUtil::getArrowId(n, db).isNull());
  // A style record resolves arrow names in its drawing.
  OdDbDimStyleTablePtr t = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
  OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::createObject();
  s->setName(u"Arrows");
  // The record must be in the table before names are set on it, because the setter looks the arrow
  // up in the record's own drawing.
  t->add(s);
  s->setDimblk1(OdString(u"Closed"));
  EXPECT_EQ(OdDmUtil::arrowName(s->dimblk1()), OdString(u"_Closed"));
  EXPECT_THROW(s->setDimblk2(OdString(u"Nothing")), OdError);
  // An empty name clears the arrow back to a null id and, unlike an unknown one, doesn't throw.
  s->setDimblk1(OdString());
  EXPECT_TRUE(s->dimblk1().isNull());
}

namespace {
// A drawing with one dimension of each kind, overrides of every kind of value, and a style with every
// variable changed.
OdDbDatabasePtr dimensionDrawing(OdDbObjectId& styleId) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDimStyleTablePtr t = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
  OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::createObject();
  s->setName(u"Every");
  styleId = t->add(s);
  // Walks the variables by number and picks a value by kind, so a variable added to the
  // enumeration later is covered by the round trips without a change here.
  for (int i = 0; i < int(OdDbDimVar::kCount); ++i) {
    const OdDbDimVar var = OdDbDimVar(i);
    OdDbDimVarValue v = s->dimVar(var);
    switch (oddbDimVarInfo(var).kind) {
      // The amount added depends on the index, for example 3.5 for variable 3, so values written
      // under one another's codes are likely to show up as differences.
      case OdDbDimVarKind::kReal: v.real += 0.5 + i; break;
      case OdDbDimVarKind::kText: v.text = OdString(u"[]x"); break;
      case OdDbDimVarKind::kId: v.id = OdDmUtil::getArrowId(u"_Oblique", db); break;
      case OdDbDimVarKind::kColor: {
        OdCmColor c;
        // Gives indices 1 to 200, which keeps clear of 0 and 256, the indices that stand for
        // ByBlock and ByLayer.
        c.setColorIndex(OdInt16(1 + i % 200));
        v.integer = OdInt32(c.color());
        break;
      }
      case OdDbDimVarKind::kFlag: v.integer = !v.integer; break;
      // Stays within 1 to 5; variable 7, for instance, gets 1 + 7 % 5 = 3.
      default: v.integer = 1 + i % 5; break;
    }
    // The text style is an id as well, but of a text style and not a block, so it replaces the
    // arrow id the switch has just put in.
    if (var == OdDbDimVar::txsty) v.id = db->getTextStyleStandardId();
    s->setDimVar(var, v);
  }
  // Both were open for writing; they are released before the dimensions below refer to the style.
  t.release();
  s.release();
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(20, 30, 0));
  for (const Kind& k : kinds()) {
    OdDbDimensionPtr d = k.make(m);
    d->setDatabaseDefaults(db);
    d->setDimensionStyle(styleId);
    // The overrides from here to the colour cover a real, a flag, an integer, a text, an id and a
    // colour. The -1 also shows whether a negative integer keeps its sign in the files.
    d->setDimasz(0.75);
    d->setDimtol(true);
    d->setDimtad(-1);
    d->setDimpost(u"P<>S");
    d->setDimblk1(OdDmUtil::getArrowId(u"_Dot", db));
    OdCmColor red;
    red.setColorIndex(1);
    d->setDimclrd(red);
    d->setDimensionText(u"<> mm");
    // An explicit place, (21, 31) after the move, so the files must carry the text position and
    // not recompute it.
    d->setTextPosition(at(m, 1, 1));
    appended(db, d);
  }
  return db;
}

// Returns the dimensions in model space order, which callers rely on when they pair two drawings
// by index or take the first one. Other entities cast to null and are left out.
std::vector<OdDbDimensionPtr> dimensionsOf(OdDbDatabase* db) {
  std::vector<OdDbDimensionPtr> out;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (const OdDbObjectId& id : ms->entityIds())
    if (OdDbDimensionPtr d = OdDbDimension::cast(id.openObject()); !d.isNull()) out.push_back(d);
  return out;
}

// Pairs dimensions by position, so a reader that changes their order fails too. A failed ASSERT
// leaves only this function; the calling test goes on.
void expectSameDimensions(OdDbDatabase* a, OdDbDatabase* b, bool handlesKept) {
  const auto da = dimensionsOf(a), db = dimensionsOf(b);
  ASSERT_EQ(da.size(), db.size());
  for (size_t i = 0; i < da.size(); ++i) {
    EXPECT_EQ(da[i]->isA(), db[i]->isA());
    EXPECT_NEAR(da[i]->getMeasurement(), db[i]->getMeasurement(), 1e-9) << OdAnsiString(da[i]->isA()->name()).c_str();
    EXPECT_TRUE(da[i]->textPosition().isEqualTo(db[i]->textPosition()));
    EXPECT_EQ(da[i]->dimensionText(), db[i]->dimensionText());
    // Overrides are compared pair by pair, so their order must survive as well as their values.
    const auto oa = da[i]->dimOverrides(), ob = db[i]->dimOverrides();
    ASSERT_EQ(oa.size(), ob.size());
    for (size_t k = 0; k < oa.size(); ++k) {
      EXPECT_EQ(oa[k].first, ob[k].first);
      // Ids belong to their own drawing and can't be compared across two, so arrows are compared
      // by name.
      if (oddbDimVarInfo(oa[k].first).kind == OdDbDimVarKind::kId)
        EXPECT_EQ(OdDmUtil::arrowName(oa[k].second.id), OdDmUtil::arrowName(ob[k].second.id));
      else
        EXPECT_TRUE(oa[k].second == ob[k].second) << oddbDimVarInfo(oa[k].first).name;
    }
    OdDbSymbolTableRecordPtr sa = da[i]->dimensionStyle().safeOpenObject(), sb = db[i]->dimensionStyle().safeOpenObject();
    EXPECT_EQ(sa->getName(), sb->getName());
  }
  OdDbDimStyleTablePtr ta = a->getDimStyleTableId().safeOpenObject(), tb = b->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr ra = ta->getAt(u"Every", OdDb::kForRead), rb = tb->getAt(u"Every", OdDb::kForRead);
  ASSERT_FALSE(rb.isNull());
  for (int i = 0; i < int(OdDbDimVar::kCount); ++i) {
    const OdDbDimVar var = OdDbDimVar(i);
    if (oddbDimVarInfo(var).kind == OdDbDimVarKind::kId) {
      // A style's ids point to arrow blocks or to a text style. Both are symbol table records, so
      // the record name serves for either, which arrowName would not.
      OdDbSymbolTableRecordPtr x = OdDbSymbolTableRecord::cast(ra->dimVar(var).id.openObject());
      OdDbSymbolTableRecordPtr y = OdDbSymbolTableRecord::cast(rb->dimVar(var).id.openObject());
      ASSERT_FALSE(y.isNull()) << oddbDimVarInfo(var).name;
      EXPECT_EQ(x->getName(), y->getName());
    } else {
      EXPECT_TRUE(ra->dimVar(var) == rb->dimVar(var)) << oddbDimVarInfo(var).name;
    }
  }
  (void)handlesKept;
}
}  // namespace

TEST(DimensionKinds, DrawingFileRoundTripInStrictMode) {
  OdDbObjectId style;
  OdDbDatabasePtr db = dimensionDrawing(style);
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdDbHandle> kept;
  // The options hold only a pointer, so the list must outlive the load. It is expected to stay
  // empty: no object may be merely kept as stored.
  strict.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
  EXPECT_TRUE(kept.empty());
  expectSameDimensions(db, back, true);
  // Goes beyond the dimensions: the descriptions of the two drawings' objects must match as well.
  // The DXF test doesn't ask for this.
  EXPECT_EQ(describeObjects(db), describeObjects(back));
}

// A drawing of the kit before the dimension base (aligned dimensions holding their eighteen variables, a
// style of eight) opens strictly and reads the same: its variables are the dimensions' overrides.
TEST(DimensionKinds, DrawingSavedBeforeReadsTheSame) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdDbHandle> kept;
  strict.keptAsStored = &kept;
  OdDbDatabasePtr db = odDbReadFile(OdString(ORVA_SOURCE_DIR u"/outside/kit/tests/data/dimensions-before.dwg"), strict);
  EXPECT_TRUE(kept.empty());
  OdDbDimStyleTablePtr t = db->getDimStyleTableId().safeOpenObject();
  OdDbDimStyleTableRecordPtr old = t->getAt(u"OLD", OdDb::kForRead);
  ASSERT_FALSE(old.isNull());
  EXPECT_EQ(old->dimscale(), 2.0);
  EXPECT_EQ(old->dimasz(), 3.5);
  EXPECT_EQ(old->dimtxt(), 4.0);
  EXPECT_EQ(old->dimexo(), 0.25);
  EXPECT_EQ(old->dimexe(), 0.75);
  EXPECT_EQ(old->dimgap(), -0.5);
  EXPECT_EQ(old->dimdec(), 3);
  EXPECT_EQ(old->dimtxsty(), db->getTextStyleStandardId());
  EXPECT_EQ(old->dimtolj(), 1);  // a variable it did not have: the default
  const auto dims = dimensionsOf(db);
  ASSERT_EQ(dims.size(), 2u);
  OdDbAlignedDimensionPtr a = OdDbAlignedDimension::cast(dims[0]);
  ASSERT_FALSE(a.isNull());
  EXPECT_TRUE(a->xLine1Point().isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_TRUE(a->dimLinePoint().isEqualTo(OdGePoint3d(5, 6, 0)));
  EXPECT_DOUBLE_EQ(a->getMeasurement(), 10.0);
  EXPECT_EQ(a->dimensionText(), OdString(u"L=<>"));
  EXPECT_EQ(a->dimscale(), 2.0);
  // Differs from the 3.5 of the style above, so the value must come from the dimension itself.
  EXPECT_EQ(a->dimasz(), 1.5);
  EXPECT_EQ(a->dimgap(), -0.5);
  EXPECT_EQ(a->dimdec(), 3);
  EXPECT_EQ(a->dimtmove(), 2);
  EXPECT_EQ(a->dimclrd().colorIndex(), 3);
  EXPECT_EQ(a->dimclre().colorIndex(), 4);
  EXPECT_EQ(a->dimclrt().colorIndex(), 5);
  EXPECT_TRUE(a->dimsah());
  EXPECT_TRUE(a->dimtix());
  EXPECT_FALSE(a->dimtih());
  EXPECT_TRUE(a->isUsingDefaultTextPosition());
  OdDbAlignedDimensionPtr b = OdDbAlignedDimension::cast(dims[1]);
  EXPECT_FALSE(b->isUsingDefaultTextPosition());
  EXPECT_TRUE(b->textPosition().isEqualTo(OdGePoint3d(7, 7, 0)));
  // Neither the 3.5 of the OLD style nor the 1.5 of the first dimension: each dimension keeps its
  // own stored value.
  EXPECT_EQ(b->dimasz(), 2.5);
  // Saved again, it reads back the same.
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr again = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
  EXPECT_EQ(describeObjects(db), describeObjects(again));
}

TEST(DimensionKinds, DxfKindsOverridesAndStyles) {
  OdDbObjectId style;
  OdDbDatabasePtr db = dimensionDrawing(style);
  // Made current before saving, so that the header's reference to a style other than the standard
  // one is tested too.
  db->setDIMSTYLE(style);
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("DSTYLE"), std::string::npos);
  EXPECT_NE(dxf.find("AcDb3PointAngularDimension"), std::string::npos);
  EXPECT_NE(dxf.find("AcDbOrdinateDimension"), std::string::npos);
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size(), options);
  // A negative result from find means the word is absent. Warnings on other subjects are allowed.
  for (const OdString& w : warnings) EXPECT_LT(w.find(u"DIMENSION"), 0) << OdAnsiString(w).c_str();
  expectSameDimensions(db, back, false);
  OdDbSymbolTableRecordPtr current = back->getDIMSTYLE().safeOpenObject();
  EXPECT_EQ(current->getName(), OdString(u"Every"));
  // The list went into the overrides: the dimensions carry no extended data of their own.
  for (const OdDbDimensionPtr& d : dimensionsOf(back)) EXPECT_TRUE(d->xData().isNull());
  // A DIMENSION of a kind the kit does not know (group 70's low bits 7) is not understood.
  std::string odd = dxf;
  const size_t p = odd.find("AcDbDimension");
  ASSERT_NE(p, std::string::npos);
  // The search starts at the first dimension's subclass marker, so a group 70 belonging to an
  // earlier object isn't hit.
  const size_t seventy = odd.find("\n 70\r\n", p);
  ASSERT_NE(seventy, std::string::npos);
  // The match begins at the line break before the code. Searching from one further on finds the
  // break that ends the code line, and the value starts right after it.
  const size_t value = odd.find('\n', seventy + 1) + 1;
  // Stopping at the carriage return keeps the line ending, so a replacement of another length
  // leaves the following groups intact.
  const size_t end = odd.find('\r', value);
  odd.replace(value, end - value, "39");  // 32 | 7
  // The options still point to this list, so it is emptied to make sure that a warning found below
  // comes from the second load.
  warnings.clear();
  OdDbDatabasePtr fewer = odDbLoadDxf(odd.data(), odd.size(), options);
  // Only the altered dimension is dropped; the others must still load.
  EXPECT_EQ(dimensionsOf(fewer).size(), dimensionsOf(db).size() - 1);
  EXPECT_FALSE(warnings.empty());
}

// Another program's overrides list (ezdxf writes the same) with a pair the kit does not know and a text
// and a handle.
TEST(DimensionKinds, ForeignOverridesListReadsIntoOverrides) {
  OdDbObjectId style;
  OdDbDatabasePtr db = dimensionDrawing(style);
  std::string dxf = odDbSaveDxf(db);
  // The first DSTYLE list gains an unknown code (999 is no variable) before its closing brace.
  const size_t list = dxf.find("DSTYLE");
  ASSERT_NE(list, std::string::npos);
  // Finds the start of the group that closes the list, so text inserted there falls between two
  // whole groups.
  const size_t close = dxf.find("1002\r\n}", list);
  ASSERT_NE(close, std::string::npos);
  // The list holds pairs: a 1070 group with the variable's code, then a group with its value. This
  // adds code 999 with the value 1 as the last pair.
  dxf.insert(close, "1070\r\n   999\r\n1070\r\n     1\r\n");
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  const auto dims = dimensionsOf(back);
  ASSERT_FALSE(dims.empty());
  // The known pairs must survive the unknown one. The four checks cover a real, a text, a handle
  // and an integer.
  EXPECT_EQ(dims[0]->dimasz(), 0.75);
  EXPECT_EQ(dims[0]->dimpost(), OdString(u"P<>S"));
  EXPECT_EQ(OdDmUtil::arrowName(dims[0]->dimblk1()), OdString(u"_Dot"));
  EXPECT_EQ(dims[0]->dimtad(), -1);
  // A list cut short stays in the extended data; the dimension keeps the style's values.
  std::string cut = odDbSaveDxf(db);
  const size_t l2 = cut.find("DSTYLE");
  const size_t c2 = cut.find("1002\r\n}", l2);
  // The nine characters are the closing group with its line ending: 4 for the code, 2 for the
  // break, 1 for the brace, 2 for the break. In their place comes a variable code with no value
  // after it, and the list is never closed.
  cut.replace(c2, 9, "1070\r\n    41\r\n");
  OdDbDatabasePtr broken = odDbLoadDxf(cut.data(), cut.size());
  const auto bd = dimensionsOf(broken);
  ASSERT_FALSE(bd.empty());
  // The whole list is refused, not just its tail: the size override stood complete before the cut
  // and still isn't applied.
  EXPECT_NE(bd[0]->dimasz(), 0.75);
  // The unread list is kept under its application name and so isn't lost, in contrast to a list
  // that was taken in, which leaves no extended data.
  EXPECT_FALSE(bd[0]->xData(u"ACAD").isNull());
}
