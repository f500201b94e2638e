// v7 design files: written from a database, read back element by element, refused when broken, and
// listed by GDAL's ogrinfo where it is installed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DgV7File.h"
#include "DgnTestSupport.h"

namespace {
// Model coordinates are UORs: a micrometre each in a new model.
constexpr double kUor = 1e6;

// Takes metres and answers UORs, so m(1, 2) is the point (1000000, 2000000, 0). Points read back
// from a file are in master units and are compared with plain metres instead.
OdGePoint3d m(double x, double y, double z = 0) { return OdGePoint3d(x * kUor, y * kUor, z * kUor); }

// The default tolerance of 1e-6 equals one UOR in a new model, where the master unit is a metre.
// Tests whose file has a coarser resolution pass a wider one.
void expectPoint(const OdGePoint3d& p, double x, double y, double z, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// The round trip stays in memory. The byte buffer is gone when this returns, so the file structure
// handed back has to own its strings and points.
OdDgV7File writeAndRead(OdDgDatabase* db) {
  std::vector<OdUInt8> bytes = odDgWriteV7(db);
  return odDgReadV7(bytes.data(), bytes.size());
}
}  // namespace

// Adds short helpers to the kit fixture. Its database starts with an empty default model, and the
// warnings of the services pile up over the whole of one test, so counts cover each write made so
// far.
class DgnV7Test : public DgnKitTest {
protected:
  template <class T>
  OdSmartPtr<T> add(OdSmartPtr<T> e) {
    // Answers the same element it added, so a test can go on setting properties afterwards; they
    // reach the file because writing happens later.
    model()->addElement(e.get());
    return e;
  }
  // The line is not added to any model. The caller decides whether it goes into the model, a
  // complex string or a cell definition, as an element can have one owner only.
  OdDgLine3dPtr line(OdGePoint3d a, OdGePoint3d b) {
    OdDgLine3dPtr l = OdDgLine3d::createObject();
    l->setDatabaseDefaults(db.get());
    l->setStartPoint(a);
    l->setEndPoint(b);
    return l;
  }
};

TEST_F(DgnV7Test, AModelReadsBackElementByElement) {
  OdDgElementId walls = addLevel(u"Walls", 3, 4, 2);
  OdUInt32 wallsEntry = OdDgTableRecord::cast(walls.openObject().get())->getEntryId();
  std::vector<OdUInt32> palette(256);
  // Only entry 255 goes past 24 bits: 255 * 0x010203 is 0x010100FD. It should come back as
  // 0x0100FD, which the masked check below relies on.
  for (OdUInt32 i = 0; i < 256; ++i) palette[i] = i * 0x010203u;
  db->getColorTable(OdDg::kForWrite)->setPalette(palette);

  OdDgLine3dPtr l = add(line(m(1, 2, 3), m(-4, 5.5, 0)));
  l->setColorIndex(5);
  l->setLineWeight(7);
  l->setLineStyleEntryId(3);
  l->addLinkage({OdDgAttributeLinkage::kProxy, {1, 2, 3}});
  l->addLinkage(OdDgAttributeLinkage::lineStyleModification(true, 0.5));  // kept in the database only

  OdDgLineString3dPtr ls = OdDgLineString3d::createObject();
  ls->setDatabaseDefaults(db.get());
  ls->setLevelEntryId(wallsEntry);
  // Colour, weight and style all defer to the level, which was made with 3, 4 and 2. The file has
  // to carry those resolved numbers, not the by-level markers.
  ls->setColorIndex(OdDg::kColorByLevel);
  ls->setLineWeight(OdDg::kLineWeightByLevel);
  ls->setLineStyleEntryId(OdDg::kLineStyleByLevel);
  for (int i = 0; i < 4; ++i) ls->addVertex(m(i, i * i));
  add(ls);

  OdDgShape3dPtr shape = OdDgShape3d::createObject();
  shape->setDatabaseDefaults(db.get());
  shape->setColorIndex(OdDg::kColorByCell);
  shape->setLineStyleEntryId(12);  // past 7
  shape->setLineWeight(40);        // past 31
  // The first corner is repeated as the last vertex to close the outline.
  for (OdGePoint3d p : {m(0, 0), m(1, 0), m(1, 1), m(0, 0)}) shape->addVertex(p);
  add(shape);

  OdDgArc3dPtr arc = OdDgArc3d::createObject();
  arc->setDatabaseDefaults(db.get());
  arc->setOrigin(m(10, 20, 1));
  arc->setPrimaryAxis(2 * kUor);
  arc->setSecondaryAxis(2 * kUor);
  // Angles are radians here and degrees in the file structure: a start of pi/2 reads back as 90
  // and a sweep of -pi/4 as -45, so the sign that gives the direction must survive.
  arc->setStartAngle(M_PI / 2);
  arc->setSweepAngle(-M_PI / 4);
  add(arc);

  OdDgEllipse3dPtr ellipse = OdDgEllipse3d::createObject();
  ellipse->setDatabaseDefaults(db.get());
  ellipse->setOrigin(m(-1, -2));
  ellipse->setPrimaryAxis(3 * kUor);
  ellipse->setSecondaryAxis(1 * kUor);
  // A quarter turn about Z, with the scalar part first. A quaternion holds half the angle, hence
  // the cosine and sine of pi/4 for a turn of pi/2.
  ellipse->setRotation(OdGeQuaternion(std::cos(M_PI / 4), 0, 0, std::sin(M_PI / 4)));
  add(ellipse);

  // The chain joins the model while still empty and gets its two lines afterwards. Only the chain
  // is an element of the model; the lines belong to it.
  OdDgComplexStringPtr chain = add(OdDgComplexString::createObject());
  chain->setDatabaseDefaults(db.get());
  chain->add(line(m(0, 0), m(1, 0)).get());
  chain->add(line(m(1, 0), m(1, 1)).get());

  OdDgV7File f = writeAndRead(db.get());
  EXPECT_TRUE(f.is3d);
  // The two factors multiply to the model's resolution: 1000 millimetres to the metre times 1000
  // UORs to the millimetre gives 1e6 UORs to the metre.
  EXPECT_EQ(f.subPerMaster, 1000);
  EXPECT_EQ(f.uorPerSub, 1000);
  EXPECT_EQ(f.masterName, u"m");
  EXPECT_EQ(f.subName, u"mm");
  ASSERT_TRUE(f.hasColorTable);
  EXPECT_EQ(f.palette[7], 7 * 0x010203u);
  EXPECT_EQ(f.palette[255], (255 * 0x010203u) & 0xFFFFFFu);

  ASSERT_EQ(f.elements.size(), 9u);  // colour table, line, string, shape, arc, ellipse, chain and its two lines
  const OdDgV7Element& e1 = f.elements[1];
  EXPECT_EQ(e1.type, OdDgV7Element::kLine);
  EXPECT_EQ(e1.level, 1);
  EXPECT_EQ(e1.color, 5);
  EXPECT_EQ(e1.weight, 7);
  EXPECT_EQ(e1.style, 3);
  ASSERT_EQ(e1.points.size(), 2u);
  expectPoint(e1.points[0], 1, 2, 3);
  expectPoint(e1.points[1], -4, 5.5, 0);
  // Two linkages were added, but the line style modification is not written, so just the proxy one
  // comes back, with its three bytes unchanged.
  ASSERT_EQ(e1.linkages.size(), 1u);
  EXPECT_EQ(e1.linkages[0].primaryId, OdDgAttributeLinkage::kProxy);
  EXPECT_EQ(e1.linkages[0].data, (std::vector<OdUInt8>{1, 2, 3}));

  // By-level values take the level's own; the level is the second of the file.
  const OdDgV7Element& e2 = f.elements[2];
  EXPECT_EQ(e2.type, OdDgV7Element::kLineString);
  // The default level is number 1 in the file and Walls, added after it, is number 2. These are
  // positions in the file, not entry ids.
  EXPECT_EQ(e2.level, 2);
  EXPECT_EQ(e2.color, 3);
  EXPECT_EQ(e2.weight, 4);
  EXPECT_EQ(e2.style, 2);
  ASSERT_EQ(e2.points.size(), 4u);
  expectPoint(e2.points[3], 3, 9, 0);
  EXPECT_TRUE(e2.linkages.empty());

  // By-cell colour, styles past 7 and weights past 31 have no v7 counterpart.
  const OdDgV7Element& e3 = f.elements[3];
  EXPECT_EQ(e3.type, OdDgV7Element::kShape);
  // By-cell colour and a style past 7 both fall back to 0, while a weight of 40 is held at the
  // largest value the format has, 31.
  EXPECT_EQ(e3.color, 0);
  EXPECT_EQ(e3.style, 0);
  EXPECT_EQ(e3.weight, 31);

  const OdDgV7Element& e4 = f.elements[4];
  EXPECT_EQ(e4.type, OdDgV7Element::kArc);
  EXPECT_NEAR(e4.startAngle, 90.0, 1e-6);
  EXPECT_NEAR(e4.sweepAngle, -45.0, 1e-6);
  EXPECT_NEAR(e4.primaryAxis, 2.0, 1e-9);
  expectPoint(e4.points[0], 10, 20, 1);
  // An unrotated arc must give the identity rotation, whose scalar part is 1.
  EXPECT_NEAR(e4.quaternion[0], 1.0, 1e-9);

  const OdDgV7Element& e5 = f.elements[5];
  EXPECT_EQ(e5.type, OdDgV7Element::kEllipse);
  // An ellipse has no sweep of its own in the database; it reads back as a full 360 degrees.
  EXPECT_NEAR(e5.sweepAngle, 360.0, 1e-9);
  EXPECT_NEAR(e5.secondaryAxis, 1.0, 1e-9);
  EXPECT_NEAR(e5.quaternion[0], std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(e5.quaternion[3], std::sin(M_PI / 4), 1e-6);

  EXPECT_EQ(f.elements[6].type, OdDgV7Element::kComplexString);
  EXPECT_EQ(f.elements[6].numComponents, 2);
  // The complex flag marks components and not the header that owns them. The header gives their
  // count, and they follow it directly in the file.
  EXPECT_FALSE(f.elements[6].complex);
  EXPECT_TRUE(f.elements[7].complex);
  EXPECT_TRUE(f.elements[8].complex);
  expectPoint(f.elements[8].points[1], 1, 1, 0);
}

// File coordinates are signed 32-bit integers, so at most 2147483647. At 1e6 UORs to the metre,
// 2000 m is 2.0e9 and fits, while 2200 m is 2.2e9 and needs one step down to 100 UORs a
// millimetre. A coordinate of 1e6 m is 1e12 and needs all three steps, to 1 UOR a millimetre,
// where it becomes 1e9.
TEST_F(DgnV7Test, CoordinatesBeyond32BitsLowerTheFileResolutionByPowersOfTen) {
  struct Case {
    double coordinate;  // metres
    OdInt32 uorPerSub;
  } cases[] = {{2000.0, 1000}, {2200.0, 100}, {1e6, 1}};
  for (const Case& c : cases) {
    // A new database for each case, because the resolution is chosen for the whole file and a far
    // point of an earlier case would lower it for the next.
    OdDgDatabasePtr d = services->createDatabase(true);
    OdDgModelPtr mdl = OdDgModel::cast(d->getDefaultModelId().openObject().get());
    OdDgLine3dPtr l = OdDgLine3d::createObject();
    l->setStartPoint(m(c.coordinate, -1.5));
    l->setEndPoint(m(0.25, 0));
    mdl->addElement(l.get());
    OdDgV7File f = writeAndRead(d.get());
    EXPECT_EQ(f.subPerMaster, 1000) << c.coordinate;
    EXPECT_EQ(f.uorPerSub, c.uorPerSub) << c.coordinate;
    ASSERT_EQ(f.elements.size(), 2u);
    // The tolerance is a millimetre, the size of one file UOR at the coarsest resolution tried
    // here.
    expectPoint(f.elements[1].points[0], c.coordinate, -1.5, 0, 1e-3);
  }
  // Past a metre a UOR nothing fits.
  OdDgLine3dPtr far = OdDgLine3d::createObject();
  // At 1e13 m even one UOR to the metre is past the 32-bit range, so the writer has to throw
  // instead of letting the coordinate wrap round.
  far->setEndPoint(m(1e13, 0));
  model()->addElement(far.get());
  EXPECT_THROW(odDgWriteV7(db.get()), OdError);
}

// A survey foot is 304800.6096 UORs, which gives 25400.05 to the inch. The file stores whole
// numbers, so it says 25400, and coordinates have to be scaled to match.
TEST_F(DgnV7Test, SurveyFeetKeepTheirUorsAsWholeSubUnits) {
  OdDgModelPtr mdl = model();
  OdDgUnitDescription ft, in;
  OdDgModel::fillUnitDescriptor(OdDgModel::kSurveyFeet, ft);
  OdDgModel::fillUnitDescriptor(OdDgModel::kSurveyInches, in);
  mdl->setMasterUnit(ft);
  mdl->setSubUnit(in);
  OdDgStorageUnitDescription storage;
  storage.numerator = ft.numerator, storage.denominator = ft.denominator;
  // Keeps a UOR at one micrometre for the new unit, by dividing the UORs in a metre by the survey
  // feet in a metre.
  storage.uorPerStorageUnit = 1e6 / ft.numerator * ft.denominator;
  mdl->setStorageUnit(storage);
  OdDgLine3dPtr l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(10 * storage.uorPerStorageUnit, 0, 0));
  mdl->addElement(l.get());
  OdDgV7File f = writeAndRead(db.get());
  EXPECT_EQ(f.masterName, u"ft");
  EXPECT_EQ(f.subPerMaster, 12);
  EXPECT_EQ(f.uorPerSub, 25400);
  // Ten feet are 3048006.096 model UORs. Written unscaled, they would read back as 10.00002 at
  // 304800 file UORs to the foot, which is outside this tolerance; after scaling the point is
  // right to one file UOR.
  expectPoint(f.elements[1].points[1], 10, 0, 0, 1e-5);
}

TEST_F(DgnV7Test, LevelsPast63ShareLevel63WithOneWarning) {
  // The default level takes number 1, so L0 is number 2 and L61 is number 63. L62 to L69 are past
  // the last number the file can hold.
  for (int i = 0; i < 70; ++i) addLevel(OdString().format(u"L%d", i), OdUInt32(i));
  OdDgLevelTablePtr levels = db->getLevelTable();
  // Covers the first added level, the last one with a number of its own, the first one past the
  // limit and the last level of all.
  for (int i : {0, 61, 62, 69}) {
    OdDgLine3dPtr l = line(m(i, 0), m(i, 1));
    l->setLevelEntryId(OdDgTableRecord::cast(levels->getAt(OdString().format(u"L%d", i)).openObject().get())->getEntryId());
    model()->addElement(l.get());
  }
  OdDgV7File f = writeAndRead(db.get());
  ASSERT_EQ(f.elements.size(), 5u);
  EXPECT_EQ(f.elements[1].level, 2);
  EXPECT_EQ(f.elements[2].level, 63);  // L61 is the 63rd level
  EXPECT_EQ(f.elements[3].level, 63);
  EXPECT_EQ(f.elements[4].level, 63);
  // Both L62 and L69 are in use and share level 63, yet a single warning is given, and it names
  // the first level that did not fit.
  ASSERT_EQ(services->warnings().size(), 1u);
  EXPECT_NE(services->warnings()[0].str().find(u"\"L62\""), std::u16string::npos);
}

TEST_F(DgnV7Test, LongChainsAndSharedCellsBecomeComplexElements) {
  OdDgLineString3dPtr ls = OdDgLineString3d::createObject();
  // At 250 vertices the string is too long for one element. It is cut into points 0-100, 100-200
  // and 200-249, that is 101, 101 and 50 points; the two cuts are stored twice, so the pieces
  // meet.
  for (int i = 0; i < 250; ++i) ls->addVertex(m(i, i % 2));
  ls->addLinkage({OdDgAttributeLinkage::kDependency, {9}});
  model()->addElement(ls.get());

  OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
  def->setName(u"POINT_DISPLAY");
  def->setOrigin(m(1, 1));
  db->getSharedCellDefinitionTable(OdDg::kForWrite)->add(def.get());
  // The line lies at the definition's origin (1, 1) and runs one metre along X. Placing the cell
  // measures from that origin, not from zero.
  def->add(line(m(1, 1), m(2, 1)).get());
  OdDgSharedCellReferencePtr ref = OdDgSharedCellReference::createObject();
  // The reference finds its definition by name, and the different case here must not matter.
  ref->setDefinitionName(u"point_display");
  ref->setOrigin(m(10, 10));
  ref->setTransformation(OdGeMatrix3d::scaling(2.0));
  model()->addElement(ref.get());
  OdDgSharedCellReferencePtr lost = OdDgSharedCellReference::createObject();
  // No definition has this name, so the reference cannot be expanded. It is left out with a
  // warning and the rest of the model is still written.
  lost->setDefinitionName(u"NONE");
  model()->addElement(lost.get());

  OdDgV7File f = writeAndRead(db.get());
  // Complex string, three line strings of at most 101 points that share their ends, cell, its line.
  ASSERT_EQ(f.elements.size(), 7u);
  EXPECT_EQ(f.elements[1].type, OdDgV7Element::kComplexString);
  EXPECT_EQ(f.elements[1].numComponents, 3);
  // The linkage of the long string goes on the complex header alone. Copies on the pieces would
  // turn one linkage into four.
  ASSERT_EQ(f.elements[1].linkages.size(), 1u);
  EXPECT_EQ(f.elements[2].points.size(), 101u);
  EXPECT_EQ(f.elements[4].points.size(), 50u);
  expectPoint(f.elements[3].points[0], 100, 0, 0);
  expectPoint(f.elements[4].points.back(), 249, 1, 0);
  EXPECT_TRUE(f.elements[4].linkages.empty());

  EXPECT_EQ(f.elements[5].type, OdDgV7Element::kCellHeader);
  EXPECT_EQ(f.elements[5].name, u"POINT");  // six letters of radix 50, which has no underscore
  EXPECT_EQ(f.elements[5].numComponents, 1);
  expectPoint(f.elements[5].points[0], 10, 10, 0);
  EXPECT_NEAR(f.elements[5].transformation(0, 0), 2.0, 1e-4);
  ASSERT_TRUE(f.elements[6].complex);
  // A definition point p is placed at the reference's origin plus 2 * (p - definition origin). So
  // (1, 1) lands on (10, 10), and (2, 1) on (12, 10).
  expectPoint(f.elements[6].points[0], 10, 10, 0);
  expectPoint(f.elements[6].points[1], 12, 10, 0);
  ASSERT_EQ(services->warnings().size(), 1u);
  EXPECT_NE(services->warnings()[0].str().find(u"\"NONE\""), std::u16string::npos);
}

// A definition that holds itself is left out inside itself; definitions that each place the next ten
// times, seven deep (ten million lines), fill the file up to a bound and say so.
TEST_F(DgnV7Test, SharedCellsThatHoldThemselvesOrMultiplyAreWrittenWithinABound) {
  OdDgSharedCellDefinitionTablePtr table = db->getSharedCellDefinitionTable(OdDg::kForWrite);
  // Adds the definition to its table before it has any content, so that references put into it
  // later, even to itself, can find it by name.
  auto definition = [&](const OdString& name) {
    OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
    def->setName(name);
    table->add(def.get());
    return def;
  };
  // Leaves the new reference without an owner, so it can go into a definition as well as into the
  // model.
  auto reference = [&](const OdString& name, const OdGePoint3d& at) {
    OdDgSharedCellReferencePtr ref = OdDgSharedCellReference::createObject();
    ref->setDefinitionName(name);
    ref->setOrigin(at);
    return ref;
  };
  OdDgSharedCellDefinitionPtr self = definition(u"SELF");
  self->add(line(m(0, 0), m(1, 0)).get());
  self->add(reference(u"SELF", m(5, 0)).get());
  add(reference(u"SELF", m(0, 0)));
  OdDgV7File f = writeAndRead(db.get());
  ASSERT_EQ(f.elements.size(), 3u) << "the colour table, the cell and its line";
  EXPECT_EQ(f.elements[1].type, OdDgV7Element::kCellHeader);
  // The nested SELF is left out of the component count as well as of the file. A header that still
  // counted it would claim the element after the cell as its own.
  EXPECT_EQ(f.elements[1].numComponents, 1);
  ASSERT_EQ(services->warnings().size(), 1u);
  EXPECT_NE(services->warnings()[0].str().find(u"\"SELF\" holds itself"), std::u16string::npos);

  definition(u"L0")->add(line(m(0, 0), m(1, 0)).get());
  // L0 holds one line, and L1 to L7 each place the definition below them ten times. One reference
  // to L7 thus stands for 10^7 lines, although the database itself holds only some seventy
  // references.
  for (int level = 1; level <= 7; ++level) {
    OdDgSharedCellDefinitionPtr def = definition(OdString().format(u"L%d", level));
    for (int i = 0; i < 10; ++i) def->add(reference(OdString().format(u"L%d", level - 1), m(i, 0)).get());
  }
  add(reference(u"L7", m(0, 0)));
  const std::vector<OdUInt8> bytes = odDgWriteV7(db.get());
  EXPECT_LT(bytes.size(), 200u * 1000 * 1000);
  // The services still hold the warning from the first write. The second write meets SELF again
  // and then reaches the bound, so the bound's message is the third.
  ASSERT_EQ(services->warnings().size(), 3u);
  EXPECT_NE(services->warnings()[2].str().find(u"more than 1000000 elements"), std::u16string::npos);
}

TEST_F(DgnV7Test, BrokenFilesAreRefusedWithAReason) {
  model()->addElement(line(m(0, 0), m(1, 1)).get());
  std::vector<OdUInt8> good = odDgWriteV7(db.get());
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // The control block takes 1536 bytes, so 1000 bytes end inside it.
  cases.push_back({"control block cut", std::vector<OdUInt8>(good.begin(), good.begin() + 1000)});
  std::vector<OdUInt8> notDgn = good;
  // The second byte of an element holds its type, so this changes what the first element of the
  // file claims to be.
  notDgn[1] = 0x0A;
  cases.push_back({"not a control block", notDgn});
  // The colour table ends 806 bytes after the control block; the line follows and is cut short.
  cases.push_back({"element cut", std::vector<OdUInt8>(good.begin(), good.begin() + 1536 + 806 + 40)});
  std::vector<OdUInt8> shortLine = good;
  // Bytes 2 and 3 hold the count of 16-bit words that follow, low byte first. With 4 words the
  // line would be (4 + 2) * 2 = 12 bytes long, which leaves no room for coordinates.
  shortLine[1536 + 806 + 2] = 4;  // words to follow: too few for two points
  shortLine[1536 + 806 + 3] = 0;
  cases.push_back({"body too short", shortLine});
  for (auto& c : cases) {
    try {
      odDgReadV7(c.bytes.data(), c.bytes.size());
      // Reached only when the reader accepts the broken bytes. It records a failure without
      // stopping, so the remaining cases still run.
      ADD_FAILURE() << c.what;
    } catch (const OdError& e) {
      // Broken content has to give this one code and a description that callers can show,
      // whichever check in the reader refused it.
      EXPECT_EQ(e.code(), eInvalidInput) << c.what;
      EXPECT_NE(e.description().str().find(u"Not a v7 design file"), std::u16string::npos) << c.what;
    }
  }
  // The directory does not exist, so neither reading nor writing can open the file, and both have
  // to throw instead of failing silently.
  EXPECT_THROW(odDgReadV7File(u"/nonexistent/x.dgn"), OdError);
  EXPECT_THROW(odDgWriteV7File(db.get(), u"/nonexistent/x.dgn"), OdError);
}

// An element shorter than its header that its type does not refuse (padding, another program's marker)
// is passed over: the file reads with what it holds, and a flood of them costs no memory per element.
TEST_F(DgnV7Test, ElementsShorterThanTheirHeaderArePassedOver) {
  model()->addElement(line(m(0, 0), m(1, 1)).get());
  const std::vector<OdUInt8> good = odDgWriteV7(db.get());
  // The untouched file is the measure for the cases below: whatever is put in, the elements read
  // must match these in number.
  const OdDgV7File plain = odDgReadV7(good.data(), good.size());
  ASSERT_FALSE(plain.elements.empty());
  // The line follows the colour table, 806 bytes after the control block; the end marker follows it.
  const size_t lineAt = 1536 + 806;
  // The word count does not include the first two words of the element, hence the + 2, and a word
  // is two bytes. The sum gives the offset just past the line, where the two 0xFF bytes of the end
  // marker stand.
  const size_t end = lineAt + (size_t(good[lineAt + 2] | (good[lineAt + 3] << 8)) + 2) * 2;
  ASSERT_EQ(good[end], 0xFF);
  ASSERT_EQ(good[end + 1], 0xFF);
  // Works on a copy, so the cases do not affect one another. The bytes go in between the colour
  // table and the line, which the reader can reach only by stepping over them correctly.
  const auto before = [&](std::vector<OdUInt8> inserted) {
    std::vector<OdUInt8> bytes = good;
    bytes.insert(bytes.begin() + lineAt, inserted.begin(), inserted.end());
    return bytes;
  };
  // Padded to the next 512-byte block: the data ends 2 bytes past a multiple of 4, so a word is left over.
  std::vector<OdUInt8> padded(good.begin(), good.begin() + end);
  // The end marker is cut off before padding, so the reader has to stop at the end of the data.
  // Zeros read as elements of type 0 with no words, four bytes each, and the last two bytes are
  // half of one.
  padded.resize((padded.size() / 512 + 1) * 512, 0);
  ASSERT_EQ((padded.size() - end) % 4, 2u);
  std::vector<OdUInt8> flood;
  // Four bytes each: level 1, type 0x32, and a count of zero words. The flood is 400,000 bytes
  // long and must add no elements to the result.
  for (int i = 0; i < 100000; ++i) flood.insert(flood.end(), {0x01, 0x32, 0x00, 0x00});
  const struct {
    const char* what;
    std::vector<OdUInt8> bytes;
  } cases[] = {
      {"a type 0 of no words before the line", before({0x00, 0x00, 0x00, 0x00})},
      {"an unknown type of two words before the line", before({0x01, 0x32, 0x02, 0x00, 0x11, 0x22, 0x33, 0x44})},
      {"a colour table of another level without its header", before({0x05, 0x05, 0x00, 0x00})},
      {"zero padding without the end marker", padded},
      {"100,000 headerless elements", before(flood)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDgV7File f;
    ASSERT_NO_THROW(f = odDgReadV7(c.bytes.data(), c.bytes.size()));
    ASSERT_EQ(f.elements.size(), plain.elements.size());
    EXPECT_EQ(f.elements.back().type, plain.elements.back().type);
    // An exact comparison is right here, because the line's own bytes are the same in both files
    // and only its position differs.
    EXPECT_EQ(f.elements.back().points, plain.elements.back().points);
  }
}

// GDAL's DGN driver reads what the writer wrote: types, levels, colours, weights, coordinates.
TEST_F(DgnV7Test, OgrinfoListsTheWrittenFile) {
  // The shell's exit status tells whether the tool is there. Without it the test is skipped and
  // not failed, as it checks the writer against an outside reader.
  if (system("command -v ogrinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  OdDgElementId walls = addLevel(u"Walls", 1, 2);
  OdDgLine3dPtr l = line(m(1.5, 2, 0), m(4, 6, 0));
  // The line takes colour 1 and weight 2 from Walls through the by-level markers, so the listing
  // also shows that the file carries resolved values.
  l->setLevelEntryId(OdDgTableRecord::cast(walls.openObject().get())->getEntryId());
  l->setColorIndex(OdDg::kColorByLevel);
  l->setLineWeight(OdDg::kLineWeightByLevel);
  model()->addElement(l.get());
  OdDgArc3dPtr arc = OdDgArc3d::createObject();
  arc->setOrigin(m(10, 10));
  arc->setPrimaryAxis(kUor);
  arc->setSecondaryAxis(kUor);
  arc->setSweepAngle(M_PI);
  arc->setColorIndex(5);
  model()->addElement(arc.get());

  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  std::string path = (std::filesystem::temp_directory_path() / ("dgn_v7_" + std::to_string(getpid()) + ".dgn")).string();
  odDgWriteV7File(db.get(), OdString(path.c_str()));
  std::string command = "ogrinfo -ro -al -q " + path + " 2>&1";
  std::string listing;
  // pclose as the deleter closes the pipe and waits for the tool on each way out of the test,
  // including a failed assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get())) listing += buffer;
  // The loop above has read the listing to its end, so the file can go before the checks, and a
  // failed check leaves nothing behind.
  std::filesystem::remove(path);
  // The listing shows the type numbers of the format itself: 3 is a line and, further down, 16 is
  // an arc.
  EXPECT_NE(listing.find("Type (Integer) = 3"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Level (Integer) = 2"), std::string::npos) << listing;
  EXPECT_NE(listing.find("ColorIndex (Integer) = 1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Weight (Integer) = 2"), std::string::npos) << listing;
  EXPECT_NE(listing.find("LINESTRING Z (1.5 2"), std::string::npos) << listing;
  EXPECT_NE(listing.find(",4 6 0)"), std::string::npos) << listing;
  // The arc has radius 1 about (10, 10) and starts at angle 0, so its first listed point is (11,
  // 10).
  EXPECT_NE(listing.find("(11 10 0,"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Type (Integer) = 16"), std::string::npos) << listing;
  EXPECT_NE(listing.find("ColorIndex (Integer) = 5"), std::string::npos) << listing;
}

// The writer puts 2D elements out as their 3D kinds with z = 0, so a reader needs no separate case
// for them.
TEST_F(DgnV7Test, TwoDElementsAreWrittenInTheXyPlane) {
  OdDgLine2dPtr l = OdDgLine2d::createObject();
  l->setStartPoint(OdGePoint2d(kUor, 2 * kUor));
  l->setEndPoint(OdGePoint2d(3 * kUor, 2 * kUor));
  model()->addElement(l.get());
  OdDgArc2dPtr a = OdDgArc2d::createObject();
  a->setOrigin(OdGePoint2d(5 * kUor, 0));
  a->setPrimaryAxis(kUor);
  a->setSecondaryAxis(kUor);
  a->setSweepAngle(-M_PI / 2);
  // In 2D the rotation is a single angle. It comes back as a turn about Z, and a quaternion holds
  // half of it, so pi/2 gives a scalar part of cos(pi/4).
  a->setRotationAngle(M_PI / 2);
  model()->addElement(a.get());
  OdDgV7File f = writeAndRead(db.get());
  ASSERT_EQ(f.elements.size(), 3u);
  EXPECT_EQ(f.elements[1].type, OdDgV7Element::kLine);
  expectPoint(f.elements[1].points[1], 3, 2, 0);
  EXPECT_EQ(f.elements[2].type, OdDgV7Element::kArc);
  EXPECT_NEAR(f.elements[2].sweepAngle, -90.0, 1e-6);
  expectPoint(f.elements[2].points[0], 5, 0, 0);
  EXPECT_NEAR(f.elements[2].quaternion[0], std::cos(M_PI / 4), 1e-6);
}

namespace {
// The height is in UORs, like the origin. The text is left without an owner, so the caller can put
// it into the model or into a text node.
OdDgText3dPtr text(OdDgDatabase* db, const OdString& s, OdGePoint3d origin, double height) {
  OdDgText3dPtr t = OdDgText3d::createObject();
  t->setDatabaseDefaults(db);
  t->setText(s);
  t->setOrigin(origin);
  t->setHeightMultiplier(height);
  return t;
}
// Error output is merged into the listing, so a check that fails prints what the tool complained
// about. If the pipe cannot be opened the listing is empty, and the callers' checks fail on that.
std::string ogrinfoOf(OdDgDatabase* db) {
  std::string path = (std::filesystem::temp_directory_path() / ("dgn_v7_" + std::to_string(getpid()) + ".dgn")).string();
  odDgWriteV7File(db, OdString(path.c_str()));
  std::string command = "ogrinfo -ro -al -q " + path + " 2>&1";
  std::string listing;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) listing += buffer;
  std::filesystem::remove(path);
  return listing;
}
}  // namespace

TEST_F(DgnV7Test, TextsAndTextNodesReadBackWithTheirStringsAndSizes) {
  OdDgText3dPtr t = add(text(db.get(), u"Wall A", m(1, 2, 3), 2.5 * kUor));
  t->setFontEntryId(3);
  t->setJustification(8);
  // Length and height multipliers are set apart, so the text is narrower than it is high. They
  // read back as 2.0 and 2.5, in master units and not UORs.
  t->setLengthMultiplier(2.0 * kUor);
  t->setRotation(OdGeQuaternion().set(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis)));
  t->setColorIndex(4);

  OdDgTextNode3dPtr node = OdDgTextNode3d::createObject();
  node->setDatabaseDefaults(db.get());
  node->setOrigin(m(10, 10));
  node->setHeightMultiplier(3 * kUor);
  node->setLineSpacing(2 * kUor);
  node->setJustification(7);
  // The node goes into the model before its texts do. It is written as a header with a count of
  // two, followed by the texts marked as components.
  add(node);
  node->add(text(db.get(), u"first", m(10, 10), 3 * kUor).get());
  node->add(text(db.get(), u"second line", m(10, 5), 3 * kUor).get());
  // Characters a v7 text cannot hold become '?' (the diameter sign Ø); texts past 255 characters are cut
  // with a warning.
  OdString longText;
  for (int i = 0; i < 300; ++i) longText += OdChar(u'a' + i % 26);
  // 300 letters and a euro sign make 301 characters. The cut at 255 falls within the letters, so
  // the euro sign does not reach the file.
  add(text(db.get(), longText + u"\u20ac", m(0, 0), kUor));
  add(text(db.get(), u"\u00e9t\u20ac\u2300", m(0, 1), kUor));

  OdDgV7File file = writeAndRead(db.get());
  // Leaves out the colour table, so index 0 is the first text. The six left are that text, the
  // node with its two texts, and the two texts for the character checks.
  std::vector<OdDgV7Element> els;
  for (const OdDgV7Element& e : file.elements)
    if (e.type != OdDgV7Element::kColorTable) els.push_back(e);
  ASSERT_EQ(els.size(), 6u);
  EXPECT_EQ(els[0].type, OdDgV7Element::kText);
  EXPECT_EQ(els[0].text, u"Wall A");
  EXPECT_EQ(els[0].font, 3);
  EXPECT_EQ(els[0].justification, 8);
  EXPECT_EQ(els[0].color, 4);
  EXPECT_NEAR(els[0].heightMultiplier, 2.5, 1e-4);
  EXPECT_NEAR(els[0].lengthMultiplier, 2.0, 1e-4);
  expectPoint(els[0].points.at(0), 1, 2, 3);
  EXPECT_NEAR(els[0].quaternion[0], std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(std::fabs(els[0].quaternion[3]), std::sin(M_PI / 4), 1e-6);

  EXPECT_EQ(els[1].type, OdDgV7Element::kTextNode);
  EXPECT_EQ(els[1].numComponents, 2);
  EXPECT_EQ(els[1].justification, 7);
  EXPECT_NEAR(els[1].lineSpacing, 2.0, 1e-4);
  EXPECT_NEAR(els[1].heightMultiplier, 3.0, 1e-4);
  expectPoint(els[1].points.at(0), 10, 10, 0);
  EXPECT_TRUE(els[2].complex && els[3].complex);
  EXPECT_EQ(els[3].text, u"second line");
  expectPoint(els[3].points.at(0), 10, 5, 0);

  EXPECT_EQ(els[4].text, longText.left(255));
  EXPECT_EQ(els[5].text, u"\u00e9t?\u00d8");  // the diameter sign as the 8-bit Ø
  // The long text alone gives a warning; replacing the euro sign by '?' in the other text is
  // silent.
  ASSERT_EQ(services->warnings().size(), 1u);
  EXPECT_NE(services->warnings()[0].str().find(u"255 characters"), std::u16string::npos);

  // A text cut short by the end of its element is refused.
  std::vector<OdUInt8> bytes = odDgWriteV7(db.get());
  const size_t at = 1536 + 806;  // the first text
  ASSERT_EQ(bytes[at + 1], OdDgV7Element::kText);
  // Byte 74 of a 3D text holds its character count. "Wall A" has six characters, so a count of 200
  // would read into the elements that follow if it were not checked against the element's length.
  bytes[at + 74] = 200;  // more characters than the element holds
  EXPECT_THROW(odDgReadV7(bytes.data(), bytes.size()), OdError);
}

TEST_F(DgnV7Test, OgrinfoListsTextsAtTheirOrigins) {
  if (system("command -v ogrinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  add(text(db.get(), u"Wall A", m(1, 2), 2.5 * kUor));
  OdDgTextNode3dPtr node = OdDgTextNode3d::createObject();
  node->setDatabaseDefaults(db.get());
  node->setOrigin(m(10, 10));
  add(node);
  // The text inside the node is listed as a text of its own, at its own origin, so text put in a
  // node is not lost to readers that go through the elements one by one.
  node->add(text(db.get(), u"in a node", m(10, 10), kUor).get());
  const std::string listing = ogrinfoOf(db.get());
  EXPECT_NE(listing.find("Type (Integer) = 17"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Text (String) = Wall A"), std::string::npos) << listing;
  EXPECT_NE(listing.find("POINT Z (1 2 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Text (String) = in a node"), std::string::npos) << listing;
  EXPECT_NE(listing.find("POINT Z (10 10 0)"), std::string::npos) << listing;
}

TEST_F(DgnV7Test, TagsAndReferenceAttachmentsReadBackAndAReadFileKeepsTheAttachments) {
  OdDgTagDefinitionSetPtr set = OdDgTagDefinitionSet::createObject();
  set->setName(u"DOOR");
  set->addDefinition(OdDgTagElement::kChar, u"NUMBER");
  // The set must be in its table before the tag refers to it, because elementId() is what the tag
  // keeps. The 0 given to the tag is the index of the NUMBER definition within the set.
  db->getTagDefinitionSetTable(OdDg::kForWrite)->add(set.get());
  OdDgTagElementPtr tag = OdDgTagElement::createObject();
  tag->setDatabaseDefaults(db.get());
  tag->setTagDefinitionId(set->elementId(), 0);
  tag->setString(u"D12");
  tag->setOrigin(m(100, 50));
  tag->setOffset(m(1, 2.5).asVector());
  tag->setHeightMultiplier(0.5 * kUor);
  tag->setJustification(0);
  add(tag);

  OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
  a->setFileNumber(7);
  a->setMasterOrigin(m(10, 20));
  a->setScale(2.0);
  // The rotation and the scaling are combined in one matrix, and the scale is also stored on its
  // own above. Both are checked after the round trip.
  a->setTransformation(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0));
  a->setFullFileName(u"C:\\plans\\s\u00e4te.dgn");
  a->setFileName(u"s\u00e4te.dgn");
  a->setLogicalName(u"site");
  a->setDescription(u"");
  a->setDisplayFlag(true);
  model()->addElement(a.get());
  // Both elements went in through addElement(), but the model files the attachment under its
  // control elements and only the tag under its graphic ones.
  EXPECT_TRUE(model()->elementIds().size() == 1u && model()->controlElementIds().size() == 1u);

  std::vector<OdUInt8> bytes = odDgWriteV7(db.get());
  OdDgV7File file = odDgReadV7(bytes.data(), bytes.size());
  // These point into file.elements, so that vector must not change while they are in use. They
  // stay null if an element is missing, which the assertion below catches before they are
  // followed.
  const OdDgV7Element* ref = nullptr;
  const OdDgV7Element* value = nullptr;
  for (const OdDgV7Element& e : file.elements) {
    if (e.type == OdDgV7Element::kReferenceAttachment) ref = &e;
    if (e.type == OdDgV7Element::kTagValue) value = &e;
  }
  ASSERT_TRUE(ref && value);
  EXPECT_EQ(ref->fileNumber, 7);
  // The display flag is the one flag set on the attachment, and it gives the value 1 here.
  EXPECT_EQ(ref->referenceFlags, 1);
  EXPECT_EQ(ref->fullFileName, u"C:\\plans\\s\u00e4te.dgn");
  EXPECT_EQ(ref->logicalName, u"site");
  EXPECT_TRUE(ref->description.isEmpty());
  expectPoint(ref->points.at(0), 10, 20, 0);
  EXPECT_DOUBLE_EQ(ref->scale, 2.0);
  EXPECT_TRUE(ref->transformation.isEqualTo(a->getTransformation()));
  EXPECT_EQ(value->text, u"D12");
  // The tag value names its set by entry id and its definition by index, so the numbers in the
  // file must match those of the tag set table.
  EXPECT_EQ(value->tagSet, set->getEntryId());
  EXPECT_EQ(value->tagIndex, 0);
  expectPoint(value->points.at(0), 100, 50, 0);
  EXPECT_NEAR(value->offset.y, 2.5, 1e-6);
  EXPECT_NEAR(value->heightMultiplier, 0.5, 1e-4);

  // Read into a database: the attachment is a control element of the default model, its origin in UORs.
  OdDgDatabasePtr back = odDgDatabaseOfV7(services.get(), file);
  OdDgModelPtr backModel = OdDgModel::cast(back->getModelTable()->getModelId(0).openObject().get());
  ASSERT_FALSE(backModel.isNull());
  ASSERT_EQ(backModel->controlElementIds().size(), 1u);
  OdDgReferenceAttachmentHeaderPtr backRef = OdDgReferenceAttachmentHeader::cast(backModel->controlElementIds()[0].openObject().get());
  EXPECT_EQ(backRef->getElementType(), 100u);
  EXPECT_EQ(backRef->getFileName(), u"s\u00e4te.dgn");
  OdGePoint3d origin = backRef->getMasterOrigin();
  // The database keeps the origin in UORs, so it is divided by the model's own factor to compare
  // it with the metres set at the start.
  origin.set(origin.x / backModel->uorPerMasterUnit(), origin.y / backModel->uorPerMasterUnit(), 0);
  expectPoint(origin, 10, 20, 0);

  // Names cut short by the end of the element are refused.
  size_t at = 1536 + 806;
  ASSERT_EQ(bytes[at + 1], OdDgV7Element::kColorTable);
  // The low six bits of the first byte are the level. An attachment has the same type number as
  // the colour table and differs by its level, 9. It stands right after the colour table although
  // the tag was added first, so control elements are written ahead of graphic ones.
  ASSERT_EQ(bytes[at] & 0x3F, 9);
  std::vector<OdUInt8> cut = bytes;
  // Byte 146 takes part in the length of the full file name. Raised to 0xFF, it asks for at least
  // 255 bytes, more than this element holds.
  cut[at + 146] = 0xFF;  // a full file name longer than the element
  EXPECT_THROW(odDgReadV7(cut.data(), cut.size()), OdError);
}

TEST_F(DgnV7Test, ReferenceNamesReadAsUtf8AndOtherBytesAsWindows1252) {
  OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
  // Eight plain ASCII characters take eight bytes in the file, so the cases can overwrite them in
  // place without touching any stored length.
  a->setFullFileName(u"@@@@@@@@");
  model()->addElement(a.get());
  const std::vector<OdUInt8> written = odDgWriteV7(db.get());
  const std::string placeholder(8, '@');
  // If the placeholder is not found, the search answers the end of the data, and the offset then
  // equals the size, which the assertion refuses before anything is overwritten.
  const auto at = std::search(written.begin(), written.end(), placeholder.begin(), placeholder.end()) - written.begin();
  ASSERT_LT(size_t(at), written.size());
  // A name is taken as UTF-8 only if all of it is valid. An overlong form, an encoded surrogate or
  // a sequence cut short sends the whole name to Windows-1252, byte by byte: 0xC0 0xAF becomes two
  // characters, not a slash. Literals are split after a hex escape where the next letter would
  // otherwise be read as part of it.
  struct Case {
    const char* what;
    const char bytes[9];  // eight bytes in place of the name
    const char16_t* name;
  } cases[] = {
      {"Latin-1", "pl\xe1n.dgn", u"pl\u00e1n.dgn"},
      {"Latin-1 umlauts", "s\xe4\xfc" "e.dgn", u"s\u00e4\u00fc" u"e.dgn"},
      {"UTF-8", "s\xc3\xa4te.dg", u"s\u00e4te.dg"},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80x.dg", u"\U0001F600x.dg"},
      {"an overlong form", "\xc0\xaf" "ab.dgn", u"\u00c0\u00af" u"ab.dgn"},
      {"an encoded surrogate", "\xed\xa0\x80" "a.dgn", u"\u00ed\u00a0\u20ac" u"a.dgn"},
      {"Windows-1252 dash and s caron", "a\x96\x9a" "b.dgn", u"a\u2013\u0161" u"b.dgn"},
      {"the ends of 0x80-0x9F", "\x80\x9f" "abc.dg", u"\u20ac\u0178" u"abc.dg"},
      {"bytes Windows-1252 leaves free", "\x81\x8d\x8f\x90" "a.dg", u"\u0081\u008d\u008f\u0090" u"a.dg"},
      {"a sequence cut by the end", "abc.dgn\xc3", u"abc.dgn\u00c3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OdUInt8> bytes = written;
    // Copies exactly eight bytes and leaves out the terminating zero of the literal, which would
    // overwrite the byte after the name.
    std::copy(c.bytes, c.bytes + 8, bytes.begin() + at);
    const OdDgV7File file = odDgReadV7(bytes.data(), bytes.size());
    ASSERT_FALSE(file.elements.empty());
    // The attachment is the only element in the model, so it is the last one in the file, after
    // the colour table.
    const OdDgV7Element& ref = file.elements.back();
    ASSERT_EQ(ref.type, OdDgV7Element::kReferenceAttachment);
    EXPECT_EQ(ref.fullFileName, c.name) << OdAnsiString(ref.fullFileName).c_str();
  }
}

TEST_F(DgnV7Test, ElementsGoToTheSinkInFileOrderAndAReadFileKeepsOnlyAttachments) {
  // Lines and attachments are added in turn, so both the order and the filtering are tested on a
  // mixed model.
  for (int i = 0; i < 3; ++i) {
    add(line(m(i, 0), m(i, 1)));
    OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
    a->setFullFileName(OdString().format(u"r%d.dgn", i));
    model()->addElement(a.get());
  }
  const std::vector<OdUInt8> bytes = odDgWriteV7(db.get());
  const OdDgV7File kept = odDgReadV7(bytes.data(), bytes.size());
  std::vector<OdDgV7Element> sunk;
  // With a sink, each element is moved to the caller and not stored, so the returned file has no
  // elements. This is how a large file can be read without holding all of them in memory.
  const OdDgV7File passed = odDgReadV7(bytes.data(), bytes.size(), [&](OdDgV7Element&& e) { sunk.push_back(std::move(e)); });
  EXPECT_TRUE(passed.elements.empty());
  ASSERT_EQ(sunk.size(), kept.elements.size());
  for (size_t i = 0; i < sunk.size(); ++i) {
    EXPECT_EQ(sunk[i].type, kept.elements[i].type) << i;
    EXPECT_EQ(sunk[i].points.size(), kept.elements[i].points.size()) << i;
    EXPECT_EQ(sunk[i].fullFileName, kept.elements[i].fullFileName) << i;
  }
  // The units come back in the returned structure with or without a sink, so a caller can still
  // convert coordinates after the elements have been passed on.
  EXPECT_EQ(passed.uorPerMaster(), kept.uorPerMaster());

  const std::string path = (std::filesystem::temp_directory_path() / ("dgn_sink_" + std::to_string(getpid()) + ".dgn")).string();
  odDgWriteV7File(db.get(), OdString(path.c_str()));
  // Reading through the services keeps the three attachments as control elements and leaves out
  // the three lines, so an empty element list does not mean an empty drawing.
  OdDgDatabasePtr back = services->readFile(OdString(path.c_str()));
  std::filesystem::remove(path);
  OdDgModelPtr backModel = OdDgModel::cast(back->getDefaultModelId().openObject().get());
  ASSERT_EQ(backModel->controlElementIds().size(), 3u);
  EXPECT_TRUE(backModel->elementIds().empty());
  for (int i = 0; i < 3; ++i) {
    // The attachments keep the order of the file, so r0, r1 and r2 are found at positions 0, 1 and
    // 2.
    OdDgReferenceAttachmentHeaderPtr r = OdDgReferenceAttachmentHeader::cast(backModel->controlElementIds()[size_t(i)].openObject().get());
    EXPECT_EQ(r->getFullFileName(), OdString().format(u"r%d.dgn", i));
  }
}
