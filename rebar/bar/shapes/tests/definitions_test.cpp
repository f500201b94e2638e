// TypeForms and the builders: single bars, failed generators, list checks, the pair of shape type 56.
#include <cmath>
#include <cstring>
#include <string>

#include "BarDialogParams.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeDefinitions.h"
#include "ShapeHub.h"
#include "DefinitionFactory.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "settings_scope.h"
#include "shape_slot.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcKeywordArray.h"

namespace {


// An L bar; the second bar of a pair has the shorter leg.
bool LBar(BarDialogParams& work) {
  GlobalStruct& g = TheGlobalStruct();
  const double leg = work.shapeType == 1002 ? 500 : 800;
  g.vertices.append(OdGePoint3d(0, 0, 0));
  g.vertices.append(OdGePoint3d(1000, 0, 0));
  g.vertices.append(OdGePoint3d(1000, leg, 0));
  AppendCover(OdGeVector3d(0, -1, 0), 30);
  AppendNoCover();
  SetShapeCode(u"TT2", 56);
  return true;
}
bool FailsAfterAppending(BarDialogParams&) {
  TheGlobalStruct().vertices.append(OdGePoint3d(7, 8, 0));
  return false;
}
bool TooManyCovers(BarDialogParams&) {
  GlobalStruct& g = TheGlobalStruct();
  g.vertices.append(OdGePoint3d(0, 0, 0));
  g.vertices.append(OdGePoint3d(100, 0, 0));
  AppendNoCover();
  AppendNoCover();
  return true;
}

BarDialogParams Straight(int32_t mark) {
  BarDialogParams r;
  r.marks[0] = mark;
  r.shapeType = 1;
  r.diameter = 12;
  r.shapeDims[0] = 25;
  r.shapeDims[1] = 30;
  r.shapeDims[2] = 35;
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];
  // A name field filled to its end without a terminator.
  for (int i = 0; i < 50; ++i) r.barMaterialName[i] = u'x';
  r.uniformBend = 0x00410041;  // 'A' 'A' right after the field
  TheGlobalStruct().refPoints[0] = OdGePoint3d(0, 0, 0);
  TheGlobalStruct().refPoints[1] = OdGePoint3d(1000, 0, 0);
  TheGlobalStruct().refPoints[2] = OdGePoint3d(500, 400, 0);
  return r;
}

YlRcBarDefinitionPtr DefinitionOf(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

}  // namespace

TEST(TypeForms, StraightBarBecomesItsDefinition) {
  ScratchDrawing drawing;
  EXPECT_EQ(TypeForms(nullptr), -1);
  BarDialogParams r = Straight(3);
  ASSERT_EQ(TypeForms(&r), 1);
  EXPECT_EQ(r.markSlot, 1);
  EXPECT_EQ(r.marks[0], 3);
  EXPECT_EQ(r.insertPoint[0], 25.0);
  EXPECT_EQ(r.insertPoint[1], 36.0);
  EXPECT_EQ(r.startCover, 25.0);
  EXPECT_EQ(r.endCover, 35.0);
  YlRcBarDefinitionPtr d = DefinitionOf(3);
  ASSERT_FALSE(d.isNull());
  YlRcBarVertexArray vertices;
  d->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(vertices.length(), 2);
  EXPECT_NEAR(vertices.getAt(0)->point.x, 0.0, 1e-12);
  EXPECT_GT(vertices.getAt(1)->point.x, 0.0);
  EXPECT_NEAR(vertices.getAt(1)->point.y, 0.0, 1e-12);
}

TEST(TypeForms, FailuresAndListChecks) {
  ScratchDrawing drawing;
  {
    Slot slot(50, FailsAfterAppending);
    BarDialogParams r = Straight(4);
    r.shapeType = 50;
    EXPECT_EQ(TypeForms(&r), -1);
    EXPECT_EQ(r.insertPoint[0], 7.0);  // the first vertex still gives the insertion point
    EXPECT_EQ(r.insertPoint[1], 8.0);
  }
  {
    Slot slot(100, TooManyCovers);
    BarDialogParams r = Straight(4);
    r.shapeType = 100;
    EXPECT_EQ(TypeForms(&r), 0);
    EXPECT_TRUE(DefinitionOf(4).isNull());
  }
  {
    // Types 57 and 58 give the second mark the first.
    Slot slot(57, LBar);
    BarDialogParams r = Straight(5);
    r.shapeType = 57;
    ASSERT_EQ(TypeForms(&r), 1);
    EXPECT_EQ(r.markSlot, 2);
    EXPECT_EQ(r.marks[1], 5);
  }
}

TEST(TypeForms, PairNamesBothMarks) {
  ScratchDrawing drawing;
  Slot first(1001, LBar);
  Slot second(1002, LBar);
  BarDialogParams r = Straight(1);
  r.shapeType = 56;
  {
    BarDialogParams probe = r;
    probe.shapeType = 1001;
    ASSERT_TRUE(SolveTypeShape(&probe));
    probe.marks[0] = 7;
    probe.markSlot = 1;
    EXPECT_EQ(BuildDefinitionFromWorkArea(&probe), 1);
    int32_t next = 0;
    EXPECT_TRUE(FirstFreeItem(&next));
    EXPECT_EQ(next, 8);
    EXPECT_TRUE(NamePairedDefinition(7, 7, 8));
    EXPECT_TRUE(RemoveDefinitionOfMark(7));
  }
  const int32_t result = TypeForms(&r);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(r.shapeType, 1002);
  EXPECT_EQ(r.markSlot, 2);
  EXPECT_EQ(r.marks[1], 2);
  for (int32_t mark : {1, 2}) {
    YlRcBarDefinitionPtr d = DefinitionOf(mark);
    ASSERT_FALSE(d.isNull()) << mark;
    int32_t a = 0, b = 0;
    ASSERT_TRUE(d->getPairedMarks(a, b)) << mark;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
  }
}

TEST(ShapeDefinitions, MaterialFieldsAndBendFactors) {
  BarDialogParams r = Straight(1);
  EXPECT_EQ(BarMaterialText(r), u"B500B," + std::u16string(50, u'x'));
  double under = 0, over = 0;
  struct Case {
    int32_t kind;
    double under, over;
  };
  for (const Case& c : {Case{0, 20.0, 20.0}, Case{1, 10.0, 7.0}, Case{2, 4.0, 7.0}, Case{9, 4.0, 7.0}}) {
    BendFactorsOfKind(c.kind, under, over);
    EXPECT_EQ(under, c.under) << c.kind;
    EXPECT_EQ(over, c.over) << c.kind;
  }
}

namespace {
// The bar dialog library of the module folder, held by path while the scope lasts so that the plug-in's
// lookup by name finds it. Its question about an existing mark is a message box (Yes 6, No 7), answered
// from the queue; the boxes it showed are the log's.
class ShapeDialog {
public:
  ShapeDialog()
      : m_library(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll").c_str())) {}
  ~ShapeDialog() {
    if (m_library) FreeLibrary(m_library);
  }
  bool loaded() const { return m_library != nullptr; }
  void answer(std::initializer_list<int32_t> answers) {
    win::msgBoxClear();
    for (int32_t a : answers) win::msgBoxPushAnswer(a);
  }
  int32_t asked() const { return static_cast<int32_t>(win::msgBoxLog().size()); }
  // The text of the i-th box shown since the answers were given.
  std::u16string text(size_t i) const {
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    return i < log.size() ? log[i].text : std::u16string();
  }

private:
  HMODULE m_library;
};

// The question about mark m, as the text database words it.
std::u16string ExistsQuestion(int32_t mark) {
  OdString pattern;
  GetTextById(pattern, 5148);
  return win::format(pattern.c_str(), mark, mark);
}
}  // namespace

TEST(TypeForms, PairWithExistingBars) {
  ASSERT_TRUE(LoadTextDatabase());
  ScratchDrawing drawing;
  {
    ShapeDialog dialog;
    ASSERT_TRUE(dialog.loaded()) << win::moduleLoadError();
    for (int32_t a : {6, 7}) {
      dialog.answer({a});
      EXPECT_EQ(AskBarExists(12), a);
      ASSERT_EQ(dialog.asked(), 1);
      EXPECT_EQ(dialog.text(0), ExistsQuestion(12));
      EXPECT_EQ(win::msgBoxLog()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
  }

  Slot first(1001, LBar);
  Slot second(1002, LBar);
  BarDialogParams made = Straight(1);
  made.shapeType = 56;
  ASSERT_EQ(TypeForms(&made), 1);
  ASSERT_EQ(made.marks[1], 2);

  struct Case {
    int32_t answerFirst, answerSecond;
    int32_t result, asked;
  };
  // The first bar equals mark 1: No ends with 0 before a second mark is taken; Yes goes on, and the second
  // bar equals mark 2: No gives 0, Yes completes the pair with the two existing marks.
  const Case cases[] = {{7, 6, 0, 1}, {6, 7, 0, 2}, {6, 6, 1, 2}};
  ShapeDialog dialog;
  ASSERT_TRUE(dialog.loaded());
  for (const Case& c : cases) {
    dialog.answer({c.answerFirst, c.answerSecond});
    BarDialogParams again = Straight(5);
    again.shapeType = 56;
    again.marks[1] = 77;
    EXPECT_EQ(TypeForms(&again), c.result) << c.answerFirst << " " << c.answerSecond;
    EXPECT_EQ(dialog.asked(), c.asked);
    EXPECT_EQ(dialog.text(0), ExistsQuestion(1));
    if (c.asked == 1) {
      EXPECT_EQ(again.marks[1], 77);
    } else {
      EXPECT_EQ(dialog.text(1), ExistsQuestion(2));
    }
    EXPECT_FALSE(DefinitionOf(1).isNull());
    EXPECT_FALSE(DefinitionOf(2).isNull());
  }
}

TEST(ShapeTypes, StraightFromDefinitionZero) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr zero = makeBar({{0, 0, 0}, {2000, 0, 0}});
  ASSERT_EQ(zero->setNrItemSimple(u"0"), 0);
  int32_t mark = 0;
  zero->addRef();
  // The bar is longer than the stock length: the user accepts it.
  Dialogs dialogs;
  ASSERT_TRUE(dialogs.loaded());
  dialogs.answer(IDYES);
  AppendBarDefinition(zero.get(), 0, &mark, nullptr, nullptr, nullptr, nullptr, true, false, false);
  EXPECT_EQ(dialogs.asked(), 1);
  EXPECT_EQ(dialogs.text(), 5339);
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdByName(u"0", id), 0);
  for (int32_t row : {0, 7}) {
    BarDialogParams r;
    r.shapeType = 200;
    r.shapeRow = row;
    r.diameter = 12;
    r.shapeDims[0] = 25;
    r.shapeDims[1] = 30;
    r.shapeDims[2] = 35;
    r.shapeDims[12] = M_PI / 2;
    ASSERT_TRUE(SolveTypeShape(&r));
    const GlobalStruct& g = TheGlobalStruct();
    ASSERT_EQ(g.vertices.length(), 2u);
    EXPECT_EQ(g.vertices[1], OdGePoint3d(2000, 0, 0));
    EXPECT_TRUE(g.coverDirs[0].isEqualTo(OdGeVector3d(0, -1, 0), OdGeTol(1e-9)));
    EXPECT_NEAR(g.coverDists[0], 36.0, 1e-9);
    EXPECT_EQ(r.startCover, 25.0);
    EXPECT_EQ(r.endCover, 35.0);
  }
}

namespace {
// An L bar without covers: the builder gives its straight segments their perpendiculars.
bool LBarWithoutCovers(BarDialogParams&) {
  GlobalStruct& g = TheGlobalStruct();
  g.vertices.append(OdGePoint3d(0, 0, 0));
  g.vertices.append(OdGePoint3d(1000, 0, 0));
  g.vertices.append(OdGePoint3d(1000, 800, 0));
  AppendNoCover();
  AppendNoCover();
  SetShapeCode(u"B1", 60);
  return true;
}
}  // namespace

TEST(ShapeDefinitions, MissingCoversAndAnchorEnds) {
  ScratchDrawing drawing;
  Slot slot(60, LBarWithoutCovers);
  GlobalStruct& g = TheGlobalStruct();
  const OdGeMatrix3d saved = g.insertMatrix;
  // A quarter turn about Z: the first segment runs along +Y once carried.
  g.insertMatrix = OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
  struct Case {
    int32_t ends;
    int32_t startType, endType;
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  int32_t mark = 20;
  for (const Case& c : cases) {
    BarDialogParams r = Straight(mark);
    r.shapeType = 60;
    r.anchor.anchorEnds = c.ends;
    r.anchor.anchorChoice = 0;  // the definition's anchor type 1
    r.sideLengths[0] = mark;    // only to tell the bars apart
    ASSERT_EQ(TypeForms(&r), 1) << c.ends;
    YlRcBarDefinitionPtr d = DefinitionOf(r.marks[0]);
    ASSERT_FALSE(d.isNull());
    // The missing direction of the first segment is its perpendicular turned +90 degrees, in whatever
    // frame the definition keeps; carried twice by the quarter turn it would point back along the segment.
    YlRcBarVertexArray vertices;
    d->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_GE(vertices.length(), 2);
    OdGeVector3d segment = vertices.getAt(1)->point - vertices.getAt(0)->point;
    segment.normalize();
    const OdGeVector3d first = vertices.getAt(0)->coverVector;
    EXPECT_NEAR(first.length(), 1.0, 1e-9);
    EXPECT_NEAR(first.dotProduct(segment), 0.0, 1e-9);
    EXPECT_NEAR(segment.crossProduct(first).z, 1.0, 1e-9);
    YlRcBarAnchor anchors[2];
    d->getAnchors(anchors);
    EXPECT_EQ(anchors[0].type != 0, c.startType != 0) << c.ends;
    EXPECT_EQ(anchors[1].type != 0, c.endType != 0) << c.ends;
    ++mark;
  }
  g.insertMatrix = saved;
}

namespace {

// A spring generator: pitches and heights in the side lengths, the rest in the work area.
bool Spring(BarDialogParams& work) {
  GlobalStruct& g = TheGlobalStruct();
  for (int i = 1; i <= 6; ++i) work.sideLengths[i] = 100.0 * i;
  g.curveDiameter = 400;
  g.curveValueA = 20;
  g.curveValueB = 30;
  g.curveValueC = 40;
  const int32_t coverType = 2;
  g.curveCover = 0.0;
  std::memcpy(&g.curveCover, &coverType, sizeof coverType);
  g.springVectorA = OdGeVector3d(0, 1, 0);
  g.springVectorB = OdGeVector3d(0, -1, 0);
  SetShapeCode(u"TT40", 77);
  return true;
}

}  // namespace

TEST(ShapeDefinitions, SpringsStandingAndLying) {
  ScratchDrawing drawing;
  UnitsAndInputs units;
  auto stored = [&units](double value) {
    units.rozmerProUlozeni(nullptr, &value);
    return value;
  };
  struct Case {
    int32_t type;
    int32_t mark;
    double diameter;  // two springs of one diameter would be one definition
  };
  const Case cases[] = {{103, 40, 12}, {104, 41, 16}};
  for (const Case& c : cases) {
    Slot slot(c.type, Spring);
    BarDialogParams r = Straight(c.mark);
    r.shapeType = c.type;
    r.diameter = c.diameter;
    r.barRounding[0] = 5;
    r.barRounding[1] = 10;
    // P4 beside the line P1P2: the lying spring's axis turns into the plane.
    TheGlobalStruct().refPoints[3] = OdGePoint3d(300, 400, 0);
    ASSERT_EQ(TypeForms(&r), 1) << c.type;
    EXPECT_EQ(r.sideLengths[4], 400.0);  // copied back by the hub
    YlRcBarDefinitionPtr d = DefinitionOf(c.mark);
    ASSERT_FALSE(d.isNull()) << c.type;
    YlRcBarDefinitionSpring* spring = YlRcBarDefinitionSpring::cast(d.get());
    ASSERT_NE(spring, nullptr) << c.type;
    const OdArray<double> pitches = spring->getPitchArray();
    const OdArray<double> dists = spring->getDistArray();
    ASSERT_EQ(pitches.length(), 3u);
    ASSERT_EQ(dists.length(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(pitches[i], stored(100.0 * (i + 1)));
      EXPECT_DOUBLE_EQ(dists[i], stored(100.0 * (i + 4)));
    }
    const double s = TheGlobalStruct().scaleFactor;
    const double diameter = stored(400) / s;
    EXPECT_DOUBLE_EQ(spring->getRingDiameter(), diameter);
    EXPECT_EQ(spring->coverDirType1, 2);
    EXPECT_DOUBLE_EQ(spring->ringCover1, stored(20));
    EXPECT_DOUBLE_EQ(spring->getBarDiameter(), stored(c.diameter));
    EXPECT_EQ(spring->getCloseStatus(), -2);
    EXPECT_EQ(std::u16string(spring->getName()), u"TT40");
    const OdGeMatrix3d m = spring->getBaseMatrix();
    if (c.type == 103) {
      EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity));
    } else {
      // Standing on the face: the axis Z turned onto +Y, lifted by the radius in drawing units.
      double half = diameter;
      units.rozmerProNacteni(&half, nullptr, -1, 0);
      half /= 2.0;
      const OdGePoint3d o = m * OdGePoint3d::kOrigin;
      EXPECT_NEAR(o.x, 0.0, 1e-9);
      EXPECT_NEAR(o.y, half, 1e-9);
      EXPECT_NEAR(o.z, 0.0, 1e-9);
      const OdGeVector3d z = m * OdGeVector3d::kZAxis;
      EXPECT_NEAR(z.y, 1.0, 1e-9);
    }
  }
}
