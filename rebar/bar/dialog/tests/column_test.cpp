// The column generator's set-up: outlines by column type, the cuts taken from the formwork, the zone
// division, marks, material texts and bend values.
#include <cstring>
#include <memory>
#include <string>

#include "ColumnGenerator.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "formwork_element.h"

namespace {

std::unique_ptr<ColumnDialogParams> zeroParams() {
  auto p = std::make_unique<ColumnDialogParams>();
  std::memset(p.get(), 0, sizeof(ColumnDialogParams));
  return p;
}

void setText(char16_t* field, const std::u16string& text) { std::memcpy(field, text.data(), text.size() * 2); }

ColumnGenContext frame() {
  ColumnGenContext c;
  c.origin.set(10, 20, 0);
  c.firstDir = OdGeVector3d::kXAxis;
  c.secondDir = OdGeVector3d::kYAxis;
  c.heightDir = OdGeVector3d::kZAxis;
  return c;
}

// Drawing units per stored unit in the working drawing.
double drawingFactor() {
  double f = 1.0;
  UnitsAndInputs().rozmerProNacteni(&f, nullptr, -1, 0);
  return f;
}

}  // namespace

TEST(ColumnSetup, OutlinesByColumnType) {
  // Outlines below in stored units, scaled to drawing units around the origin.
  const double f = drawingFactor();
  const OdGePoint3d o(10, 20, 0);
  struct Case {
    int32_t type;
    double thick, d1, w1;
    OdGePoint3d p, q;
    double wt, dt;
  } cases[] = {
      {0, 0.00001, 0, 0, o, o + OdGeVector3d(0, 0, 3), 0.4, 0.3},
      {0, 0.00002, 0, 0, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.00002), 0.4, 0.3},
      {1, 0.2, 0, 0, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.2), 0.4, 0.3},
      // The column above as wide and deep as this one: the outline of type 1.
      {2, 0.2, 0.3, 0.4, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.2), 0.4, 0.3},
      {2, 0.2, 0.5, 0.2, o + OdGeVector3d(0.25, 0.1, 0), o + OdGeVector3d(0.35, 0, 3.2), 0.2, 0.5},
      {2, 0.2, 0.1, 0.2, o + OdGeVector3d(0.25, 0, 0), o + OdGeVector3d(0.35, 0.1, 3.2), 0.2, 0.1},
      {5, 0.2, 0, 0, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), 0.4, 0.3},
  };
  for (const Case& k : cases) {
    auto params = zeroParams();
    params->ColDepth = 0.3;
    params->ColWidth = 0.4;
    params->ColHeight = 3.0;
    params->ColThick = k.thick;
    params->ColumnType = k.type;
    params->ColDepthA1 = k.d1;
    params->ColWidthB1 = k.w1;
    ColumnGenContext c = frame();
    ColumnSetGeometry(c, *params);
    ASSERT_DOUBLE_EQ(c.W, 0.4 * f);
    const OdGeTol tol(1e-6);
    const OdGePoint3d bottom[4] = {k.p, k.p + OdGeVector3d(0.4, 0, 0), k.p + OdGeVector3d(0.4, 0.3, 0),
                                   k.p + OdGeVector3d(0, 0.3, 0)};
    const OdGePoint3d top[4] = {k.q, k.q + OdGeVector3d(k.wt, 0, 0), k.q + OdGeVector3d(k.wt, k.dt, 0),
                                k.q + OdGeVector3d(0, k.dt, 0)};
    const OdGePoint3d base = k.type == 5 ? OdGePoint3d(0, 0, 0) : o;
    auto scaled = [&](const OdGePoint3d& p) { return base + (p - base) * f; };
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(c.bottom[i].isEqualTo(scaled(bottom[i]), tol)) << k.type << " " << k.thick << " b" << i;
      EXPECT_TRUE(c.top[i].isEqualTo(scaled(top[i]), tol)) << k.type << " " << k.thick << " t" << i;
    }
  }
}

TEST(ColumnSetup, CutsByType) {
  struct Case {
    CutType::Type types[3];
    int section, side1, side2;  // cut indexes, -1 none
  } cases[] = {
      {{CutType::kPlan, CutType::kFront, CutType::kSide}, 0, 1, 2},
      {{CutType::kFront, CutType::kPlan, CutType::kFront}, 1, 2, -1},  // the later type-1 cut
      {{CutType::kOther, CutType::kPlan, CutType::kPlan}, 1, -1, -1},  // the first type-0 cut
      {{CutType::kOther, CutType::kOther, CutType::kOther}, -1, -1, -1},
  };
  for (const Case& k : cases) {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
      cut.object()->setType(k.types[i]);
    }
    ColumnGenContext c;
    ColumnReadCuts(c, element.id);
    auto at = [&](int i) { return i < 0 ? OdDbObjectId() : element.cuts[i]; };
    EXPECT_EQ(c.formworkId, element.id);
    EXPECT_EQ(c.sectionCut, at(k.section)) << k.section;
    EXPECT_EQ(c.sideCut1, at(k.side1)) << k.side1;
    EXPECT_EQ(c.sideCut2, at(k.side2)) << k.side2;
    // A formwork that does not open: no cuts.
    ColumnReadCuts(c, element.cuts[0]);
    EXPECT_TRUE(c.sectionCut.isNull() && c.sideCut1.isNull() && c.sideCut2.isNull());
  }
}

TEST(ColumnSetup, ZoneDivision) {
  ColumnGenContext c;
  c.tolerance = 0.01;
  const struct {
    double length, pitch, count, used;
  } cases[] = {{1.0, 0.3, 3, 0.3}, {0.005, 0.3, 0, 0}, {0.5, 0, 1, 0.5}, {0, 0, 0, 0}, {1.2, 0.2, 5, 0.2},
               {3.0 - 0.05, 0.25, 11, 0.25}};
  for (const auto& k : cases) {
    double count = -1, used = -1;
    c.zoneDivision(k.length, k.pitch, count, used);
    EXPECT_EQ(count, k.count) << k.length << " " << k.pitch;
    EXPECT_EQ(used, k.used) << k.length << " " << k.pitch;
  }
}

TEST(ColumnSetup, MarksMaterialsAndBends) {
  ScratchDrawing drawing;
  auto params = zeroParams();
  setText(params->BClass, u"B500B");
  setText(params->BMark, u"bars");
  // Full arrays without a terminator: read within the array, and the joined text within its room.
  setText(params->VertClass, std::u16string(50, u'C'));
  setText(params->VertMark, std::u16string(50, u'M'));
  setText(params->BLayer, std::u16string(100, u'L'));
  params->BMainDiam = 0.01;
  params->BStructDiam = 0.02;
  params->BMeasureType = 1;
  ColumnGenContext c;
  EXPECT_EQ(ColumnSetItems(c, *params), 0);
  EXPECT_EQ(c.nextMark, 1);  // an empty drawing
  EXPECT_FALSE(c.toAxis);
  EXPECT_EQ(std::u16string(c.stirrupMaterial), u"B500B,bars");
  EXPECT_EQ(std::u16string(c.verticalMaterial), std::u16string(50, u'C') + u"," + std::u16string(49, u'M'));
  EXPECT_DOUBLE_EQ(c.bendUnder20, 20.0 * 0.01);
  EXPECT_DOUBLE_EQ(c.bendOver20, 20.0 * 0.01);
  EXPECT_DOUBLE_EQ(c.structBendUnder20, 20.0 * 0.02);
  EXPECT_EQ(c.roundingType, -1);
  EXPECT_TRUE(c.tieLayer.isNull());  // no ties asked for

  // Marks go on from the drawing's last one.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->setNrItemSimple(u"7");
  OdDbObjectId id;
  ASSERT_EQ(YlRcBarItems(drawing.get()).mergeDef(d.get(), id), 0);
  params->BMeasureType = 0;
  EXPECT_EQ(ColumnSetItems(c, *params), 0);
  EXPECT_EQ(c.nextMark, 8);
  EXPECT_TRUE(c.toAxis);
}
