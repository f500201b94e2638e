// Values no drawing holds (huge, infinite, NaN angles; huge or broken axes) read from a block, set or
// drawn: each is aligned or refused in constant time, and a refused block leaves the shape as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLine.h"
#include "GiRecorder.h"
#include "shapes_env.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// The shape's block with its last doubles (each a tag byte and eight bytes) replaced.
std::vector<OdUInt8> blockWithLastDoubles(const YlShEntity* shape, std::vector<double> last) {
  OdDbMemoryFilerPtr f = newFiler();
  shape->grDwgOutFields(f.get());
  std::vector<OdUInt8> data = f->data();
  std::size_t at = data.size() - 9 * last.size();
  for (double v : last) {
    std::memcpy(&data[at + 1], &v, sizeof v);
    at += 9;
  }
  return data;
}

OdResult readBlock(YlShEntity* shape, const std::vector<OdUInt8>& block) {
  OdDbMemoryFilerPtr f = newFiler();
  f->setData(block);
  return shape->grDwgInFields(f.get());
}

// Same direction: the two angles differ by whole turns, within the rounding of a value of size scale.
bool sameDirection(double a, double b, double scale) {
  return std::fabs(std::remainder(a - b, kTwoPi)) <= 1e-15 * std::max(1.0, scale);
}

struct AngleCase {
  double start, end;
  bool kept;
};

const AngleCase kAngleCases[] = {
    {1e-300, 1.0, true},   {-1e-300, 1.0, true},     {5e-324, -5e-324, true},  {-1.0, -0.5, true},
    {3.0, 3.0, true},      {6.2e6, 6.2e6 + 1, true}, {-6.2e6, 3.0, true},      {2.0, -6.2e6, true},
    {1e300, 1.0, false},   {-4.8e52, -2.7e12, false}, {1.0, -2.7e12, false},   {6.3e6, 1.0, false},
    {kInf, 1.0, false},    {1.0, -kInf, false},      {kNaN, 1.0, false},       {1.0, kNaN, false},
};

}  // namespace

TEST(DamagedValues, ArcAnglesAlignOrAreRefused) {
  for (const AngleCase& c : kAngleCases) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.end);
    const YlShArc before(OdGePoint3d(1, 2, 0), 2.0, 0.25, 1.5);
    YlShArc read(before.center(), before.radius(), before.startAngle(), before.endAngle());
    const OdResult r = readBlock(&read, blockWithLastDoubles(&before, {c.start, c.end}));
    YlShArc set(before.center(), before.radius(), before.startAngle(), before.endAngle());
    const Orva::ErrorStatus rs = set.setStartAngle(c.start) == eOk ? set.setEndAngle(c.end) : Orva::ErrorStatus(eInvalidInput);
    if (!c.kept) {
      EXPECT_EQ(r, eDwgObjectImproperlyRead);
      EXPECT_EQ(read.startAngle(), 0.25);
      EXPECT_EQ(read.endAngle(), 1.5);
      EXPECT_EQ(rs, eInvalidInput);
      continue;
    }
    ASSERT_EQ(r, eOk);
    ASSERT_EQ(rs, eOk);
    for (const YlShArc* a : {&read, &set}) {
      const double s = a->startAngle(), e = a->endAngle();
      EXPECT_LE(s, e);
      EXPECT_LE(e - s, kTwoPi);
      EXPECT_GE(e, 0.0);
      EXPECT_LE(s, kTwoPi);
      const double scale = std::max(std::fabs(c.start), std::fabs(c.end));
      EXPECT_TRUE(sameDirection(s, c.start, scale)) << s;
      EXPECT_TRUE(sameDirection(e, c.end, scale)) << e;
    }
  }
}

TEST(DamagedValues, EllipseAnglesAreRefused) {
  const auto ellipse = [] {
    return YlShEllipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0), 0.5, 2.0);
  };
  const YlShEllipse before = ellipse();
  for (const AngleCase& c : kAngleCases) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.end);
    YlShEllipse read = ellipse();
    const OdResult r = readBlock(&read, blockWithLastDoubles(&before, {c.start, c.end, 0.1}));
    EXPECT_EQ(r, c.kept ? eOk : eDwgObjectImproperlyRead);
    EXPECT_EQ(read.getStartAngle(), c.kept ? c.start : 0.5);
    EXPECT_EQ(read.getEndAngle(), c.kept ? c.end : 2.0);
  }
}

// However large (or broken) the axes, drawing takes a bounded number of points.
TEST(DamagedValues, EllipseStepsStayBounded) {
  for (double length : {1e-300, 1.0, 1e12, 1e300, kInf, kNaN}) {
    YlShEllipse e(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(length, 0, 0), OdGeVector3d(0, 1, 0), 0.0, 3.0);
    OdGiRecorder rec;
    rec.setPixelsPerUnit(10.0);
    rec.draw(&e);
    ASSERT_EQ(rec.records().size(), 1u) << length;
    EXPECT_GE(rec.records()[0].points.size(), 12u) << length;
    EXPECT_LE(rec.records()[0].points.size(), 10001u) << length;
  }
}

// In a drawing, the owner of a damaged arc stays as it was stored and says so; the rest reads.
TEST(DamagedValues, DrawingWithADamagedArcOpens) {
  OdDbDatabasePtr db = drawingWithArcAngles(-4.8e52, -2.7e12);
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);

  std::vector<OdString> warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, &warnings});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"(TestShapeOwner): kept as it was stored"),
            std::u16string::npos);
  int owners = 0, lines = 0;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    owners += e->isAProxy() ? 1 : 0;
    if (OdDbLinePtr line = OdDbLine::cast(e); !line.isNull()) lines += line->endPoint() == OdGePoint3d(1, 1, 0);
  }
  EXPECT_EQ(owners, 1);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(odDbSaveDrawing(back), bytes);
}

// In DXF, an arc entity with an angle no drawing holds is skipped with a warning; the rest reads.
TEST(DamagedValues, DxfArcWithFarAnglesIsSkipped) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbHandle arcHandle, lineHandle;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    arcHandle = space->appendOdDbEntity(YlShEntityPtr(new YlShArc(OdGePoint3d(), 1.0, 0.0, 1.0), kOdRxObjAttach))
                    .getHandle();
    lineHandle = space->appendOdDbEntity(YlShEntityPtr(new YlShLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)), kOdRxObjAttach))
                     .getHandle();
  }
  const std::string dxf = odDbSaveDxf(db.get());
  for (const char* angle : {"-4.8e52", "inf", "nan"}) {
    std::string damaged = dxf;
    const std::size_t group = damaged.find("141\r\n", damaged.find("100\r\nYlShArc\r\n"));
    ASSERT_NE(group, std::string::npos);
    const std::size_t value = group + 5;
    damaged.replace(value, damaged.find("\r\n", value) - value, angle);
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = odDbLoadDxf(damaged.data(), damaged.size(), {false, &warnings});
    EXPECT_TRUE(back->getOdDbObjectId(arcHandle).openObject().isNull()) << angle;
    EXPECT_FALSE(back->getOdDbObjectId(lineHandle).openObject().isNull()) << angle;
    EXPECT_FALSE(warnings.empty()) << angle;
  }
}
