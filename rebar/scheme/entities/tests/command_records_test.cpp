// The records of the scheme commands: their defaults, the masks of each design standard, and a placement's
// matrix and reference lists.
#include <gtest/gtest.h>

#include <string>

#include "DbDatabase.h"
#include "OdaKit.h"
#include "SchemeRecords.h"

namespace {
constexpr double kPi = 3.141592653589793;
std::u16string text(const char16_t* t) { return t; }
}  // namespace

TEST(SchemeRecords, FreshRecordsHoldTheirDefaults) {
  const SchemeData data;
  EXPECT_EQ(data.BarsFrom, 2);
  EXPECT_TRUE(data.DrawOnce);
  EXPECT_FALSE(data.TwoDir);
  EXPECT_DOUBLE_EQ(data.PrimDir, 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(data.SecDir, kPi / 4);
  EXPECT_EQ(data.MainWnd, nullptr);
  EXPECT_TRUE(data.ElemIds.isEmpty() && data.ElemNames.isEmpty() && data.ElemCounts.isEmpty());

  const SchemeSettings settings;
  for (const char16_t* layer : {settings.SchemeLayer, settings.NumLayer, settings.PosLayer, settings.DescLayer})
    EXPECT_EQ(text(layer), u"0");
  EXPECT_EQ(text(settings.SegTStyle), u"STANDARD");
  EXPECT_EQ(text(settings.Mask), u"&N&P&S&D1/&L1 - &T ks");
  EXPECT_EQ(text(settings.MaskEx), u"&N&P&S&D1/&L1");
  EXPECT_EQ(text(settings.RadMask), u"R=&R1");
  EXPECT_EQ(text(settings.DiamMask), u"dbr=&D1");
  EXPECT_DOUBLE_EQ(settings.SpatAxis, 11 * kPi / 6);
  EXPECT_DOUBLE_EQ(settings.SpatPlane, kPi / 6);
  EXPECT_DOUBLE_EQ(settings.AngExtr, kPi / 2);
  EXPECT_EQ(settings.AngType, 1);
  EXPECT_TRUE(settings.DrawDiam && settings.DescObliq && settings.BubMain && settings.BubEx);
  EXPECT_FALSE(settings.DescArc);
  EXPECT_FALSE(settings.MasksFromDrawing);
  EXPECT_TRUE(settings.ItemListActive);
  EXPECT_EQ(settings.DiffFlags, 0u);
  EXPECT_EQ(settings.JigPrompts[2], nullptr);

  const SchemeLineSettings line;
  EXPECT_EQ(text(line.SegTStyle), u"STANDARD");
  EXPECT_EQ(text(line.LineType), u"DASHED");
  EXPECT_EQ(line.LWEIGHT, -1);
  EXPECT_DOUBLE_EQ(line.GapFactor, 0.4);
  EXPECT_EQ(line.DiffFlags, 0u);

  // A new opening record is all zero.
  const SumOpenParam open;
  EXPECT_FALSE(open.opened || open.startAbsolute || open.endAbsolute);
  EXPECT_EQ(open.startCount + open.proposedStartCount + open.endCount + open.proposedEndCount, 0);
  EXPECT_EQ(open.startAngle, 0.0);
  EXPECT_EQ(open.endAngle, 0.0);
}

TEST(SchemeRecords, MasksOfEachDesignStandard) {
  struct Case {
    int32_t standard;
    const char16_t *mask, *maskEx, *value, *valueEx;
  } cases[] = {
      {0, u"&N&P&S&D1/&L1 - &T ks", u"&N&P&S&D1/&L1", u"Mask_CSN", u"MaskEx_CSN"},
      {1, u"&N&P&S&D1/&L1 - &T ks", u"&N&P&S&D1/&L1", u"Mask_EURO", u"MaskEx_EURO"},
      {2, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_DIN", u"MaskEx_DIN"},
      {3, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_NEN", u"MaskEx_NEN"},  // BS takes NEN's
      {4, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_NEN", u"MaskEx_NEN"},
      {-1, u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_NEN", u"MaskEx_NEN"},
  };
  for (const Case& c : cases) {
    SchemeSettings s;
    s.setStandardMasks(c.standard);
    EXPECT_EQ(text(s.Mask), c.mask) << c.standard;
    EXPECT_EQ(text(s.MaskEx), c.maskEx) << c.standard;
    EXPECT_EQ(text(SchemeMasksOfStandard(c.standard).maskValue), c.value) << c.standard;
    EXPECT_EQ(text(SchemeMasksOfStandard(c.standard).maskExValue), c.valueEx) << c.standard;
  }
}

TEST(SchemeRecords, TextsAreCutToTheirLimitAndTerminated) {
  std::u16string longName(250, u'n');
  char16_t target[kSchemeTextChars];
  CopySchemeText(target, longName.c_str(), kSchemeNameCopy);
  EXPECT_EQ(text(target), longName.substr(0, 195));
  std::u16string longMask(400, u'm');
  CopySchemeText(target, longMask.c_str());
  EXPECT_EQ(text(target), longMask.substr(0, 299));
  CopySchemeText(target, nullptr);
  EXPECT_EQ(text(target), u"");
}

class Placement : public ::testing::Test {
protected:
  static void SetUpTestSuite() { odInitialize(nullptr); }
  void SetUp() override {
    m_db = OdDbDatabase::create();
    m_a = m_db->getModelSpaceId();
    m_b = m_db->getLayerTableId();
    m_c = m_db->getTextStyleTableId();
  }
  static OdArray<OdDbObjectId> ids(std::initializer_list<OdDbObjectId> list) {
    OdArray<OdDbObjectId> out;
    for (const OdDbObjectId& id : list) out.append(id);
    return out;
  }
  OdDbDatabasePtr m_db;
  OdDbObjectId m_a, m_b, m_c;
};

TEST_F(Placement, ConstructorsAndTheMatrix) {
  const SchemePlacement empty;
  EXPECT_EQ(empty.markNumber, 0);
  EXPECT_TRUE(empty.placement.isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(empty.definition.isNull() && empty.source.isNull() && empty.scheme.isNull());
  EXPECT_TRUE(empty.referencesA.isEmpty() && empty.referencesB.isEmpty());

  const SchemePlacement byElement(7, m_a);
  EXPECT_EQ(byElement.markNumber, 7);
  EXPECT_EQ(byElement.definition, m_a);
  EXPECT_TRUE(byElement.source.isNull());

  // A matrix with a Z translation lands in the XY plane, every other entry as it was.
  OdGeMatrix3d m = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 1, 1).normal());
  m.setTranslation(OdGeVector3d(4, 5, 6));
  const SchemePlacement atCut(3, m_a, m_b, ids({m_b, m_c}), ids({m_c}), &m);
  EXPECT_EQ(atCut.source, m_b);
  EXPECT_EQ(atCut.referencesA, ids({m_b, m_c}));
  EXPECT_EQ(atCut.referencesB, ids({m_c}));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(atCut.placement.entry[r][c], r == 2 && c == 3 ? 0.0 : m.entry[r][c]) << r << c;

  const SchemePlacement noMatrix(3, m_a, m_b, ids({}), ids({}));
  EXPECT_TRUE(noMatrix.placement.isEqualTo(OdGeMatrix3d::kIdentity));
}

TEST_F(Placement, ReferenceListsTakeEachIdOnce) {
  SchemePlacement p;
  p.addReferenceIds(OdDbObjectId(), m_b);  // an invalid first id: A unchanged, the second still joins B
  EXPECT_TRUE(p.referencesA.isEmpty());
  EXPECT_EQ(p.referencesB, ids({m_b}));
  p.addReferenceIds(m_a, m_b);
  p.addReferenceIds(m_a);
  EXPECT_EQ(p.referencesA, ids({m_a}));
  EXPECT_EQ(p.referencesB, ids({m_b}));

  p.addReferenceLists(ids({m_a, m_c, m_c}));
  EXPECT_EQ(p.referencesA, ids({m_a, m_c}));
  EXPECT_EQ(p.referencesB, ids({m_b}));
  const OdArray<OdDbObjectId> second = ids({m_c, m_b, m_a});
  p.addReferenceLists(ids({}), &second);
  EXPECT_EQ(p.referencesB, ids({m_b, m_c, m_a}));
}
