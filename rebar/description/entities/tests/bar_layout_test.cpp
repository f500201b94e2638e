// The bar description's layout: the readability turn, the inner texts' rows, the bubble size, the side
// of the outer texts and of the attach segment.
#include <gtest/gtest.h>

#include <cmath>

#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

// Opens the layout's protected steps to the tests.
class LaidOut : public YlShBarDescription {
public:
  using YlShBarDescription::YlShBarDescription;
  using YlShBarDescription::calculateInnerExtents;
  void setDirection(const OdGeVector3d& v) { m_textDirection = v; }
  void setInnerHeight(double h) { m_innerTextSize.set(h, 0, 0); }
};

class BarLayout : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull())
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx")),
                                    false)
                       .isNull());
  }
  // A description at the origin with one leader from `leaderPoint`, the masks given, laid out.
  static OdSmartPtr<LaidOut> make(const OdGePoint3d& leaderPoint, const char16_t* upper = nullptr) {
    OdSmartPtr<LaidOut> d(new LaidOut(OdGePoint3d(), leaderPoint, 1, OdDbObjectId(), upper), kOdRxObjAttach);
    return d;
  }
  ScratchDrawing drawing;
};

TEST_F(BarLayout, TextDirectionIsTurnedBackIntoTheUpperHalf) {
  OdSmartPtr<LaidOut> d = make(OdGePoint3d(0, -10, 0), u"x");
  const struct {
    double degrees, after;
  } rows[] = {{200, 20}, {130, 130}, {0, 0}};
  for (const auto& row : rows) {
    OdGeVector3d dir = OdGeVector3d::kXAxis;
    dir.rotateBy(row.degrees * kDeg, OdGeVector3d::kZAxis);
    d->setDirection(dir);
    d->calculate(d->attachLines(), true);
    EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(d->textDirection(), OdGeVector3d::kZAxis), row.after * kDeg, 1e-9)
        << row.degrees;
  }
}

TEST_F(BarLayout, OuterTextSideFollowsTheAttachAngle) {
  // The bar lies just beside the right attach segment's end: the attach angle is that of the way from the
  // bar there.
  const struct {
    double degrees;
    bool left;
  } rows[] = {{120.001, true}, {239.999, true}, {119.9, false}, {240.1, false}, {180, true}, {90, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.degrees);
    OdSmartPtr<LaidOut> probe = make(OdGePoint3d(0, -10, 0), u"x");
    probe->calculate(probe->attachLines(), true);
    const double r = probe->getRadius();
    ASSERT_GT(r, 0.0);
    const OdGeVector3d v(std::cos(row.degrees * kDeg), std::sin(row.degrees * kDeg), 0.0);
    const double reach = r + probe->attachLen();
    OdSmartPtr<LaidOut> d = make(OdGePoint3d(reach, 0, 0) - v * 0.5, u"x");
    d->setAttachLineExists(true);
    d->calculate(d->attachLines(), true);
    EXPECT_EQ(d->wouldFlip(), row.left);
    // With an outer text the attach side ends opposite to the outer text's side.
    EXPECT_EQ(d->attachSide(), !d->wouldFlip());
    OdGePoint3d text;
    d->attachLines().pointAt(1, text);
    EXPECT_EQ(text.x < 0.0, row.left);
  }
  // Without a node the text goes right whatever the angle.
  OdSmartPtr<LaidOut> d = make(OdGePoint3d(1, 1, 0), u"x");
  d->refLineNodes().removeAll();
  d->calculate(d->attachLines(), true);
  EXPECT_FALSE(d->wouldFlip());
}

TEST_F(BarLayout, BubbleSizeAndInnerRows) {
  OdSmartPtr<LaidOut> d = make(OdGePoint3d(0, -10, 0));
  d->setAngle(0.0);
  d->addInnerText(u"second");
  d->calculate(d->attachLines(), true);
  const double hsum = std::fabs(d->innerText(0)->alignmentPoint().y - d->innerText(1)->alignmentPoint().y) / 1.5;
  EXPECT_GT(hsum, 0.0);
  EXPECT_NEAR(d->innerText(0)->alignmentPoint().y, hsum / 2, 1e-9);
  EXPECT_NEAR(d->innerText(1)->alignmentPoint().y, -hsum, 1e-9);
  // At 130 degrees the texts read turned: the first row moves up by a whole row more.
  OdGeVector3d dir = OdGeVector3d::kXAxis;
  dir.rotateBy(130 * kDeg, OdGeVector3d::kZAxis);
  d->setDirection(dir);
  d->calculate(d->attachLines(), true);
  OdGeVector3d up = dir.perpVector();
  EXPECT_NEAR((d->innerText(0)->alignmentPoint() - OdGePoint3d::kOrigin).dotProduct(up), 1.5 * hsum, 1e-9);
  EXPECT_NEAR((d->innerText(1)->alignmentPoint() - OdGePoint3d::kOrigin).dotProduct(up), -hsum, 1e-9);
  // The mask of a description without an object is shown as it is.
  EXPECT_EQ(OdString(d->attachLines().textAt(0)), OdString(u"&I"));

  // Radius from the inner height and the factor; a box fitted to the widest inner text.
  OdSmartPtr<LaidOut> box = make(OdGePoint3d(0, -10, 0));
  TZDataItemingBar bar;
  bar.DiaCircleMultHeight = 2.0;
  box->setSummaryData(bar, nullptr, OdDbObjectId());
  box->setInnerHeight(2.5);
  box->calculateInnerExtents(OdGeExtents3d(), 10.0);
  EXPECT_DOUBLE_EQ(box->getRadius(), 2.5);
  box->setIsCircular(false);
  TZDataItemingNet mesh;
  mesh.BoxWidthAlongText = true;
  box->readSettings(&bar, &mesh);
  box->calculateInnerExtents(OdGeExtents3d(), 10.0);
  EXPECT_DOUBLE_EQ(box->halfBoxWidth(), 5.5);
}

}  // namespace
