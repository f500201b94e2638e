// The crossing pick: the script answers the pick jig; the drawing holds a line, a circle and bars.
#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "GiWorldDraw.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "SelectByCrossing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "ui/script.h"
#include "win/msgbox.h"
#include "win/text.h"

// A line that counts its draws: finding a selection's markers draws what the selection holds.
class CountedLine : public OdDbLine {
  ODRX_DECLARE_MEMBERS(CountedLine);

public:
  static int draws;
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    ++draws;
    return OdDbLine::subWorldDraw(wd);
  }
};
int CountedLine::draws = 0;
ODRX_CONS_DEFINE_MEMBERS(CountedLine, OdDbLine, DBOBJECT_CONSTR)

namespace {

OdDbObjectId appendToModel(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// What one call gave.
struct Picked {
  int32_t result;
  OdDbObjectIdArray ids;
  OdGePoint3d point;
  OdArray<int32_t> markers;
  std::u16string text;
  int32_t number;
};

struct Call {
  const char16_t* script;
  int32_t barList = 0;
  OdRxClass* objectClass = OdDbLine::desc();
  OdArray<OdRxClass*>* others = nullptr;
  const char16_t* keywords = nullptr;
  bool numberMode = false;
  int32_t returnText = 0;
  int32_t keepSameMarks = 0;
  int32_t descriptionsOnly = 0;
};

Picked pick(const Call& c, OdDbObjectId before = OdDbObjectId()) {
  ovhost::scriptClear();
  ovhost::scriptAppend(c.script);
  Picked p{-1, {}, OdGePoint3d(-1, -1, -1), {}, {}, 0};
  if (!before.isNull()) p.ids.append(before);
  char16_t text[500] = {};
  p.result = SelectByCrossing(u"Pick", &p.ids, &p.point, nullptr, nullptr, c.barList, c.objectClass, 0,
                              c.keepSameMarks, c.others, c.keywords, text, &p.markers, c.returnText,
                              c.numberMode ? &p.number : nullptr, c.descriptionsOnly);
  p.text = text;
  return p;
}

class Crossing : public ::testing::Test {
protected:
  void SetUp() override {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(0, 0, 0));
    l->setEndPoint(OdGePoint3d(10, 0, 0));
    line = appendToModel(l.get());
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(50, 0, 0));
    c->setRadius(1);
    circle = appendToModel(c.get());
  }
  void TearDown() override {
    for (OdDbObjectId id : {line, circle}) id.safeOpenObject(OdDb::kForWrite)->erase();
    ovhost::scriptClear();
  }
  OdDbObjectId line, circle;
};

}  // namespace

TEST_F(Crossing, PicksAndTheirResults) {
  OdArray<OdRxClass*> circles;
  circles.append(OdDbCircle::desc());
  const OdDbObjectId sentinel = circle;
  struct Case {
    const char* what;
    Call call;
    int32_t result;
    std::vector<OdDbObjectId> ids;
  } cases[] = {
      {"escape", {u"<ESC>\n"}, CrossingResult::kCancelled, {sentinel}},
      {"Enter", {u"\n"}, CrossingResult::kEmpty, {sentinel}},
      {"Enter, descriptions only", {u"\n", 0, OdDbLine::desc(), nullptr, nullptr, false, 0, 0, 1},
       CrossingResult::kEmptyDescription, {sentinel}},
      {"a click on the line", {u"5,0\n"}, CrossingResult::kDone, {line}},
      {"empty space, then the line", {u"30,30\n5,0\n"}, CrossingResult::kDone, {line}},
      {"only another class, then escape", {u"50,1\n<ESC>\n"}, CrossingResult::kCancelled, {sentinel}},
      {"a further class", {u"50,1\n", 0, OdDbLine::desc(), &circles}, CrossingResult::kDone, {circle}},
      {"bar list mode over a line", {u"5,0\n", 1}, CrossingResult::kNoBar, {sentinel}},
      {"a keyword", {u"Right\n", 0, OdDbLine::desc(), nullptr, u"Left Right"}, CrossingResult::kText, {sentinel}},
      {"a number", {u"12\n", 0, OdDbLine::desc(), nullptr, nullptr, true}, CrossingResult::kNumber, {sentinel}},
      {"0 typed as text", {u"0\n", 0, OdDbLine::desc(), nullptr, nullptr, true, 1}, CrossingResult::kText,
       {sentinel}},
      // Text that starts with no digit is a text too (a mark like "Y1"), never a click.
      {"a mark of letters typed", {u"Y1\n", 0, OdDbLine::desc(), nullptr, nullptr, false, 1}, CrossingResult::kText,
       {sentinel}},
      {"letters typed without returning text: asked again", {u"abc\n<ESC>\n"}, CrossingResult::kCancelled,
       {sentinel}},
      {"a minus sign typed", {u"-5\n<ESC>\n", 0, OdDbLine::desc(), nullptr, nullptr, true},
       CrossingResult::kCancelled, {sentinel}},
      {"0 typed without returning text: asked again", {u"0\n<ESC>\n", 0, OdDbLine::desc(), nullptr, nullptr, true},
       CrossingResult::kCancelled, {sentinel}},
  };
  for (const Case& k : cases) {
    const Picked p = pick(k.call, sentinel);
    EXPECT_EQ(p.result, k.result) << k.what;
    EXPECT_EQ(std::vector<OdDbObjectId>(p.ids.begin(), p.ids.end()), k.ids) << k.what;
    // Point and marker only with a pick that is taken.
    EXPECT_EQ(p.markers.size(), k.result == CrossingResult::kDone ? 1u : 0u) << k.what;
    if (k.result != CrossingResult::kDone) EXPECT_EQ(p.point, OdGePoint3d(-1, -1, -1)) << k.what;
  }
  // A pick of another kind is told, naming what the prompt needs.
  ovhost::clearOutput();
  pick({u"50,1\n<ESC>\n"});
  EXPECT_NE(ovhost::output().find(u"cannot be picked here: pick a " + std::u16string(OdDbLine::desc()->name().c_str())),
            std::u16string::npos)
      << win::utf16ToUtf8(ovhost::output());
  ovhost::clearOutput();
  pick({u"30,30\n<ESC>\n"});
  EXPECT_EQ(ovhost::output().find(u"cannot be picked"), std::u16string::npos) << "empty space is no refused kind";
  // Every other pick the prompt asks again after says why too, naming what it wants.
  const struct {
    const char* what;
    Call call;
    const char16_t* told;
  } told[] = {
      {"letters typed", {u"abc\n<ESC>\n"}, u"\n-> That is no pick: pick a "},
      {"empty space", {u"30,30\n<ESC>\n"}, u"\n-> Nothing to pick there: pick a "},
      {"a cut whose bars cannot be listed", {u"5,0\n", 1}, u"cannot be described here: pick a "},
  };
  for (const auto& t : told) {
    ovhost::clearOutput();
    pick(t.call);
    EXPECT_NE(ovhost::output().find(t.told), std::u16string::npos) << t.what << ": " << win::utf16ToUtf8(ovhost::output());
  }
  EXPECT_EQ(pick({u"5,0\n"}).point, OdGePoint3d(5, 0, 0));
  EXPECT_EQ(pick({u"Right\n", 0, OdDbLine::desc(), nullptr, u"Left Right"}).text, u"Right");
  EXPECT_EQ(pick({u"12\n", 0, OdDbLine::desc(), nullptr, nullptr, true}).number, 12);
  EXPECT_EQ(pick({u"0\n", 0, OdDbLine::desc(), nullptr, nullptr, true, 1}).text, u"0");
  EXPECT_EQ(pick({u"Y1\n", 0, OdDbLine::desc(), nullptr, nullptr, true, 1}).text, u"Y1");
}

TEST_F(Crossing, BarMarksUnderThePickBox) {
  // Two references of one mark and one of another, all at the same place.
  OdDbObjectId defs[2];
  for (int i = 0; i < 2; ++i) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    d->setNrItemSimple(i == 0 ? u"1" : u"2");
    ASSERT_EQ(YlRcBarItems(hostDatabase()).mergeDef(d.get(), defs[i]), 0);
  }
  std::vector<OdDbObjectId> bars;
  for (int i : {0, 0, 1}) {
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 50, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, OdDbObjectId(), defs[i],
                                               YlRcCoverArray({0, 0, 0}), 1.0),
                          kOdRxObjAttach);
    bars.push_back(appendToModel(r.get()));
  }
  OdGeExtents3d box;
  ASSERT_EQ(OdDbEntity::cast(bars[0].safeOpenObject())->getGeomExtents(box), eOk);
  const OdGePoint3d at = box.minPoint() + 0.5 * (box.maxPoint() - box.minPoint());
  const std::u16string click = win::utf8ToUtf16(std::to_string(at.x) + "," + std::to_string(at.y) + "\n");

  // The same mark twice is one item: no list, the first reference taken.
  bars[2].safeOpenObject(OdDb::kForWrite)->erase();
  win::msgBoxClear();
  Picked p = pick({click.c_str(), 1, YlRcBarReference::desc()});
  EXPECT_EQ(p.result, CrossingResult::kDone);
  EXPECT_EQ(std::vector<OdDbObjectId>(p.ids.begin(), p.ids.end()), std::vector<OdDbObjectId>{bars[0]});
  EXPECT_TRUE(win::msgBoxLog().empty());
  // Both kept, or two marks: the bar list dialog of bin is reached (no message). The in-process host's
  // main window is a handle that is no window, so the dialog, its owner missing, is not made: the list
  // counts as cancelled (127), the ids stay as they were.
  Call keep{click.c_str(), 1, YlRcBarReference::desc()};
  keep.keepSameMarks = 1;
  for (const Call& call : {keep, Call{click.c_str(), 1, YlRcBarReference::desc()}}) {
    if (call.keepSameMarks == 0) bars[2].safeOpenObject(OdDb::kForWrite, true)->erase(false);
    win::msgBoxClear();
    ASSERT_TRUE(ui::script::load(u"ok"));
    p = pick(call, bars[2]);
    EXPECT_EQ(p.result, CrossingResult::kListCancelled);
    EXPECT_EQ(std::vector<OdDbObjectId>(p.ids.begin(), p.ids.end()), std::vector<OdDbObjectId>{bars[2]});
    EXPECT_TRUE(win::msgBoxLog().empty());
    ui::script::clear();
  }
  for (OdDbObjectId id : bars) id.safeOpenObject(OdDb::kForWrite)->erase();
}

// In a layout the pick box is 0.02 x the unit factor (20 in millimetres) whatever the zoom: a click 10
// beside a line of the layout takes it, where the box of model space (VIEWSIZE x PICKBOX / 768) misses the
// line beside it there.
TEST_F(Crossing, PickBoxOfALayout) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(0, 0, 0));
  l->setEndPoint(OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecordPtr paper = hostDatabase()->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId inLayout = paper->appendOdDbEntity(l.get());
  paper.release();
  EXPECT_EQ(pick({u"5,10\n<ESC>\n"}).result, CrossingResult::kCancelled);
  hostDatabase()->setTILEMODE(false);
  const Picked p = pick({u"5,10\n<ESC>\n"});
  hostDatabase()->setTILEMODE(true);
  EXPECT_EQ(p.result, CrossingResult::kDone);
  EXPECT_EQ(std::vector<OdDbObjectId>(p.ids.begin(), p.ids.end()), std::vector<OdDbObjectId>{inLayout});
  inLayout.safeOpenObject(OdDb::kForWrite)->erase();
}

// Under a moved and turned UCS the click is typed in the UCS and the crossing lies where it was clicked:
// the line's middle is taken, given back as a world point; a click at the line's world coordinates, which
// lie elsewhere in that UCS, finds nothing.
TEST_F(Crossing, UnderAMovedAndTurnedUcs) {
  OdGeMatrix3d ucs;
  const double turn = 0.5235987755982988;  // 30 degrees
  ucs.setCoordSystem(OdGePoint3d(1000, 500, 0), OdGeVector3d(std::cos(turn), std::sin(turn), 0),
                     OdGeVector3d(-std::sin(turn), std::cos(turn), 0), OdGeVector3d::kZAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(ucs));
  const OdGePoint3d onLine = OdGePoint3d(5, 0, 0).transformBy(ucs.inverse());
  const std::u16string click = win::utf8ToUtf16(std::to_string(onLine.x) + "," + std::to_string(onLine.y) + "\n");
  const Picked p = pick({click.c_str()});
  const Picked elsewhere = pick({u"5,0\n<ESC>\n"});
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  EXPECT_EQ(p.result, CrossingResult::kDone);
  EXPECT_EQ(std::vector<OdDbObjectId>(p.ids.begin(), p.ids.end()), std::vector<OdDbObjectId>{line});
  EXPECT_TRUE(p.point.isEqualTo(OdGePoint3d(5, 0, 0), OdGeTol(1e-6))) << p.point.x << "," << p.point.y;
  EXPECT_EQ(elsewhere.result, CrossingResult::kCancelled);
}

// A crossing over many entities, with their markers asked for, draws each of them once for its markers
// (the host's set with markers is made once per pick): made again for each entity taken, one pick drew
// the entities under it as many times over as there were, and over a busy drawing the host stopped
// answering.
TEST_F(Crossing, MarkersOfACrossingOverManyEntitiesDrawEachOnce) {
  CountedLine::rxInit();
  constexpr int kLines = 40;
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < kLines; ++i) {
    OdSmartPtr<CountedLine> l = CountedLine::createObject();
    const double a = 3.141592653589793 * i / kLines;
    l->setStartPoint(OdGePoint3d(200 - 5 * std::cos(a), 200 - 5 * std::sin(a), 0));
    l->setEndPoint(OdGePoint3d(200 + 5 * std::cos(a), 200 + 5 * std::sin(a), 0));
    lines.push_back(appendToModel(l.get()));
  }
  int draws[2] = {};
  for (bool markers : {false, true}) {
    ovhost::scriptClear();
    ovhost::scriptAppend(u"200,200\n");
    OdDbObjectIdArray ids;
    OdArray<int32_t> found;
    char16_t text[500] = {};
    CountedLine::draws = 0;
    EXPECT_EQ(SelectByCrossing(u"Pick", &ids, nullptr, nullptr, nullptr, 0, OdDbLine::desc(), 0, 0, nullptr, nullptr,
                               text, markers ? &found : nullptr, 0, nullptr, 0),
              CrossingResult::kDone);
    draws[markers] = CountedLine::draws;
    EXPECT_EQ(ids.size(), unsigned(kLines)) << "markers " << markers;
    if (markers) EXPECT_EQ(found.size(), 1u) << "the marker of the entity taken first";
  }
  EXPECT_LE(draws[1] - draws[0], kLines) << draws[0] << " draws without markers, " << draws[1] << " with";
  for (OdDbObjectId id : lines) id.safeOpenObject(OdDb::kForWrite)->erase();
  CountedLine::rxUninit();
}
