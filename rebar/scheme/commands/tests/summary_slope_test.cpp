// YlRcSlopSectDesc through scripted input: one direction for every segment of the selected schemes (Enter:
// the UCS X), the removal of picked slope sections or of all, and the segment mode with its two sides and
// the refusal of a direction along or across the segment.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "SlopeSectionCommand.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "scheme_record.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class SlopeSections : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_TRUE(LoadTextDatabase());  // the keyword lists
  }
  void SetUp() override {
    win::msgBoxClear();
    // Two sloped segments (45 and about 63 degrees) after a level one.
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2.5, 2, 0}});
    bar->setNrItemSimple(u"1");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), definition), 0);
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbObjectId& reference = m_reference;
    {
      OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      reference = space->appendOdDbEntity(OdDbEntity::cast(r).get());
    }
    m_scheme = addCommandScheme<YlRcBarSummary>(db(), definition, reference, OdGeMatrix3d::kIdentity);
    ASSERT_EQ(lines().size(), 2u);
  }

  OdDbDatabase* db() const { return m_document.get(); }
  YlRcBarSummaryPtr scheme() const { return YlRcBarSummary::cast(m_scheme.openObject()); }
  // The marker of oblique line k: numbered after the texts.
  int lineMarker(int k) const {
    int first = 0, last = 0;
    scheme()->getMarkersInterval(first, last);
    return last + 1 + k;
  }
  struct Line {
    OdGePoint3d start, end;
    OdGeVector3d direction;
  };
  // The oblique lines, in order.
  std::vector<Line> lines() const {
    std::vector<Line> found;
    for (int k = 0;; ++k) {
      Line l;
      int index = -1;
      if (!scheme()->getObliqueFromMarker(lineMarker(k), index, l.start, l.end, l.direction)) return found;
      found.push_back(l);
    }
  }
  // A pick on the first leg of oblique line k as the scheme draws it.
  std::u16string pickLine(int k) const {
    OdGiRecorder recorder;
    recorder.setDatabase(db());
    recorder.draw(scheme().get());
    for (const OdGiRecord& r : recorder.records())
      if (r.traits.selectionMarker == lineMarker(k) && r.points.size() >= 2) {
        OdGePoint3d a = r.points[0], b = r.points[1];
        a.transformBy(r.modelTransform);
        b.transformBy(r.modelTransform);
        return u"#" + std::u16string(m_scheme.getHandle().ascii().c_str()) + u" " + PickAt(a + 0.5 * (b - a));
      }
    ADD_FAILURE() << "line " << k << " not drawn";
    return u"\n";
  }
  std::u16string pick() const { return u"#" + std::u16string(m_scheme.getHandle().ascii().c_str()) + u"\n"; }
  static void run(const std::u16string& script) {
    ovhost::scriptClear();
    ovhost::scriptAppend(script);
    SlopSectDesc_cmd();
    ovhost::scriptClear();
  }

  ScratchDocument m_document;
  OdDbObjectId m_scheme, m_reference;
};

// An angle sets every segment's direction, Enter the UCS X. A keyword at the direction switches to removal:
// a picked slope section goes, then a keyword at the removal selection takes the rest. A selection without
// a scheme warns and asks again.
TEST_F(SlopeSections, OneDirectionForAllAndRemoval) {
  struct Step {
    std::u16string script;
    size_t lines;
    OdGeVector3d direction;  // of the lines left
    size_t warnings;
  };
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  const Step steps[] = {
      {pick() + u"\n30\n", 2, OdGeVector3d(c30, s30, 0), 0},
      {pick() + u"\n\n", 2, OdGeVector3d::kXAxis, 0},
      {u"\n" + pick() + u"\n\n", 2, OdGeVector3d::kXAxis, 0},  // Enter at the selection ends
      {u"Remove\n", 2, OdGeVector3d::kXAxis, 0},  // no keyword of the selection: the command ends
      {u"#" + std::u16string(m_reference.getHandle().ascii().c_str()) + u"\n\n" + pick() + u"\n30\n", 2,
       OdGeVector3d(c30, s30, 0), 1},
      {pick() + u"\nRemove\n" + pickLine(1) + u"\n", 1, OdGeVector3d(c30, s30, 0), 0},
      {pick() + u"\nRemove\nAll\n\n", 0, OdGeVector3d(c30, s30, 0), 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(win::utf16ToUtf8(s.script));
    win::msgBoxClear();
    run(s.script);
    const std::vector<Line> left = lines();
    EXPECT_EQ(left.size(), s.lines);
    for (const Line& l : left) EXPECT_TRUE(l.direction.isEqualTo(s.direction, OdGeTol(1e-9)));
    EXPECT_EQ(win::msgBoxLog().size(), s.warnings);
  }
}

// The segment mode: the direction lies on the side picked (e or f of the angle, each turned to run with
// the segment); a direction across the segment is refused and asked again, one just short of it taken; a
// keyword removes the segment's slope section; a pick beside any slope section asks again.
TEST_F(SlopeSections, OneSegmentOnTheSidePicked) {
  const Line first = lines()[0];
  const OdGeVector3d d = first.end - first.start;
  const double a = std::atan2(d.y, d.x);
  const OdGeVector3d normal(-d.y, d.x, 0);  // to the left of the segment
  const OdGePoint3d left = first.start + normal, right = first.start - normal;
  auto side = [](const OdGePoint3d& p) { return PickAt(p); };
  auto along = [&](double angle) {
    OdGeVector3d v(std::cos(angle), std::sin(angle), 0);
    return v.dotProduct(d) < 0 ? -v : v;
  };
  const double turn = a + kPi / 3;  // 60 degrees off the segment
  const double shortOfAcross = a + kPi / 2 - 0.005;
  auto degrees = [](double r) { return win::utf16ToUtf8(win::format(u"%.9f", r * 180 / kPi)); };
  struct Case {
    std::string what;
    std::u16string script;
    size_t lines;
    OdGeVector3d direction;
    size_t refusals;
  } cases[] = {
      {"left", u"Segment\n\n" + pickLine(0) + win::utf8ToUtf16(degrees(turn)) + u"\n" + side(left), 2, along(turn), 0},
      {"right", u"Segment\n\n" + pickLine(0) + win::utf8ToUtf16(degrees(turn)) + u"\n" + side(right), 2,
       along(turn + kPi / 2), 0},
      {"across refused, then just short of it",
       u"Segment\n\n" + pickLine(0) + win::utf8ToUtf16(degrees(a + kPi / 2)) + u"\n" +
           win::utf8ToUtf16(degrees(shortOfAcross)) + u"\n" + side(left),
       2, along(shortOfAcross), 1},
      {"a pick beside asks again, then the keyword removes",
       u"Segment\n\n#" + std::u16string(m_scheme.getHandle().ascii().c_str()) + u" 500,500\n" + pickLine(0) +
           u"Remove\n",
       1, OdGeVector3d(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::msgBoxClear();
    run(c.script);
    const std::vector<Line> now = lines();
    ASSERT_EQ(now.size(), c.lines);
    if (c.lines == 2) EXPECT_TRUE(now[0].direction.isEqualTo(c.direction.normal(), OdGeTol(1e-6)))
        << now[0].direction.x << "," << now[0].direction.y;
    const auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), c.refusals);
    if (c.refusals) EXPECT_EQ(log[0].type & 0xF0u, 48u);
  }
}

}  // namespace
