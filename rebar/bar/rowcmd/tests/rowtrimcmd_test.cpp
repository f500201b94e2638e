// The row trimming command in the host, in a process of its own so that the length-change dialog it
// binds by name is the stand-in loaded first: the early ends and their messages, a picked line, rows of
// straight bars, of three-leg bars and of closed stirrups trimmed to a drawn line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DefinitionFactory.h"
#include "PvReoBaseExports.h"
#include "RxObjectImpl.h"
#include "TZBarRowInsert.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "YardDefinitions.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "drawn_mark.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "row_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

HMODULE loadByPath(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

OdDbLayerTableRecordPtr currentLayer(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
  return db->getCLAYER().safeOpenObject(mode);
}

bool layerLeft(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  const OdDbObjectId id = layers->getAt(name);
  return !id.isNull() && !id.isErased();
}

size_t occurrences(const std::u16string& text, const std::u16string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TrimCommand;

class TrimCommand : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The layer manager locks and unlocks layers in the drawing.
    ASSERT_NE(StartLayerManager(), nullptr);
    dialog = loadByPath(std::string(ROWCMD_MODS) + "/PvReoInsert.dll");
    ASSERT_NE(dialog, nullptr);
  }
  static HMODULE dialog;
  template <class F>
  static F bind(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(dialog, name));
  }
  void answers(std::initializer_list<int32_t> codes) {
    std::vector<int32_t> list(codes);
    bind<void (*)(const int32_t*, int32_t)>("ChangeLength_Reset")(list.data(), static_cast<int32_t>(list.size()));
  }
  size_t dialogCalls() {
    return bind<const std::vector<std::vector<int32_t>>* (*)()>("ChangeLength_Calls")()->size();
  }
  // A row of three straight bars across the path (0,0)-(3000,0), each standing along Y from -500 to 500,
  // in the element's plan cut, under mark 4.
  OdDbObjectId rowAcross(OdDbObjectId& definition, std::initializer_list<V> shape, int32_t closeStatus = -1,
                         int32_t type = 0) {
    element->remember(-1, -1, -1, 2);
    OdGeMatrix3d base;
    {
      YlRcBarDefinitionPtr d = makeBar(shape, 0.01, 0.01, closeStatus, type);
      d->setNrItemSimple(u"4");
      EXPECT_EQ(storeDrawnMark(db, d.get(), definition), 0);
      base = d->getBaseMatrix();
    }
    YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {3000, 0}}, 0, {{2, 1000}}, 0);
    setAxesThroughBase(row.get(), base, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
    row->setFormworkCutId(element->cuts[2]);
    return appendToModel(db, row.get());
  }
  // Picks by handle look in the current document's drawing: the commands work there.
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
    element.reset(new FormworkElement(db));
    SetActualFormwork(element->id);
  }
  void TearDown() override {
    SetActualFormwork(OdDbObjectId());
    EXPECT_EQ(currentRowInsert, nullptr);
    EXPECT_FALSE(layerLeft(db, u"YlRcTemplate1"));
  }
  OdString text(int32_t id) {
    OdString t;
    GetTextById(t, id);
    return t;
  }
  OdDbDatabase* db = hostDatabase();
  std::unique_ptr<FormworkElement> element;
};

HMODULE TrimCommand::dialog = nullptr;

// A stirrup of shape type 17 with seven segments: a hook, the left side, the bottom, the right side, the
// top, the left side again and the closing hook.
const std::initializer_list<V> kStirrup = {{0.1, 0.25, 0}, {0, 0.3, 0},  {0, 0, 0},    {1, 0, 0},
                                           {1, 0.3, 0},    {0, 0.3, 0},  {0, 0.05, 0}, {0.1, 0, 0}};

// A definition whose shape counts no segments.
class NoSegments : public YlRcBarDefinition {
public:
  ODRX_DECLARE_MEMBERS(NoSegments);
  NoSegments() = default;
  explicit NoSegments(const YlRcBarDefinition& shape) : YlRcBarDefinition(shape, u"9") {}
  int32_t getSegNr() const override { return 0; }
  static void registerOnce() {
    static bool done = false;
    if (!done) rxInit();
    done = true;
  }
};
ODRX_DXF_DEFINE_MEMBERS(NoSegments, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 1, 0, u"NOSEGMENTSDEFINITION", u"Tests")

// The solved vertices of bar k of a row in the drawing: its own sub-item's, else the shape's in its frame.
OdGePoint3dArray barPoints(OdDbObjectId rowId, int32_t k) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(rowId.openObject());
  OdGePoint3dArray points;
  if (row.isNull() || row->getEndPoints(points, true, k) == 0) return points;
  points.clear();
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(row->getBarDefinitionId().openObject());
  OdGeMatrix3d frame;
  if (d.isNull() || row->getMatrix(d.get(), k, frame) != 0 || !d->getVertexArray(points, -1, true))
    return OdGePoint3dArray();
  ScalePointsByUnits(points, true);
  for (OdGePoint3d& p : points) p.transformBy(frame);
  return points;
}

std::u16string pick(OdDbObjectId id, const char16_t* at) {
  return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u" " + at + u"\n";
}

TEST_F(TrimCommand, AStraightBarRowIsTrimmedWithoutTheDialog) {
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, {{0, 0, 0}, {1, 0, 0}});
  // The new mark is the drawing's next one (5 in a drawing of this row alone), or a mark of the same shape
  // other tests of the process left in the drawing, which the trimmed bars join.
  int32_t next = 0;
  ASSERT_TRUE(FirstFreeItem(&next));
  std::vector<OdDbObjectId> marksBefore;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(it->entity());
      if (!row.isNull() && it->objectId() != rowId) marksBefore.push_back(row->getBarDefinitionId());
    }
  }
  answers({});
  // The row, the trimming line along y = 300 (Enter ends it); the other end twice is the end first shown,
  // which Enter accepts.
  Script(pick(rowId, u"0,0") + u"-500,300\n3500,300\n\n" + std::u16string(text(5292).c_str()) + u"\n" +
         std::u16string(text(5292).c_str()) + u"\n\n");
  TrimRow_cmd();
  EXPECT_EQ(occurrences(Output(), std::u16string(text(5364).c_str())), 3u);
  EXPECT_EQ(dialogCalls(), 0u);
  EXPECT_TRUE(win::msgBoxLog().empty()) << (win::msgBoxLog().empty() ? "" : win::utf16ToUtf8(win::msgBoxLog()[0].text));
  YlRcBarRowReferencePtr old = YlRcBarRowReference::cast(rowId.openObject(OdDb::kForRead, true));
  ASSERT_FALSE(old.isNull());
  EXPECT_TRUE(old->isErased());
  // The old mark stays for the other bars of the drawing.
  YlRcBarDefinitionPtr kept = YlRcBarDefinition::cast(definition.openObject(OdDb::kForRead, true));
  ASSERT_FALSE(kept.isNull());
  EXPECT_FALSE(kept->isErased());
  // The new row: a variable row under the next mark.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int variable = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::cast(it->entity());
    if (!row.isNull() && row->getFormworkCutId() != element->cuts[2]) continue;
    if (row.isNull()) continue;
    ++variable;
    YlRcBarDefinitionPtr def = row->getBarDefinitionId().safeOpenObject();
    if (std::find(marksBefore.begin(), marksBefore.end(), def->objectId()) == marksBefore.end())
      EXPECT_EQ(OdString(def->getNrItem()), OdString(std::to_string(next).c_str()));
    EXPECT_NE(def->objectId(), definition);
    // Joined or new, the mark is the trimmed bar's: its diameter and steel.
    EXPECT_EQ(def->getBarDiameter(), kept->getBarDiameter());
    EXPECT_EQ(OdString(def->getBarMaterial()), OdString(kept->getBarMaterial()));
    // Each bar now runs from its kept end (y = -500) to the line (y = 300).
    ASSERT_EQ(row->getNrBar(false), 3);
    for (int b = 0; b < 3; ++b) {
      TZBarRowInsert probe;
      OdGePoint3dArray v;
      ASSERT_EQ(probe.getRowBarVertices(row.get(), row->getBarDefinitionId(), v, b, false), 0);
      ASSERT_EQ(v.size(), 2u);
      EXPECT_NEAR(v[0].distanceTo(v[1]), 800.0, 1e-6) << b;
      // Where they were drawn before the row became ordinary again, not centred on the path.
      EXPECT_NEAR(std::min(v[0].y, v[1].y), -500.0, 1e-6) << b;
      EXPECT_NEAR(std::max(v[0].y, v[1].y), 300.0, 1e-6) << b;
    }
  }
  EXPECT_EQ(variable, 1);
}

TEST_F(TrimCommand, APathAcrossTheRowPathIsDrawnAgain) {
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, {{0, 0, 0}, {1, 0, 0}});
  answers({});
  // The first line crosses the row's path (y = 0): text 5369, and the line is asked again from its start.
  Script(pick(rowId, u"0,0") + u"-500,-300\n3500,300\n\n\n-500,300\n3500,300\n\n\n");
  TrimRow_cmd();
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(OdString(win::msgBoxLog()[0].text.c_str()), text(5369));
  EXPECT_EQ(occurrences(Output(), std::u16string(text(5365).c_str())), 2u);
  YlRcBarRowReferencePtr old = YlRcBarRowReference::cast(rowId.openObject(OdDb::kForRead, true));
  EXPECT_TRUE(old->isErased());
}

TEST_F(TrimCommand, OpenBarsThroughTheDialog) {
  // Three legs: up, across (along the row's bars, world Y) at height 300, down.
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, {{0, 0, 0}, {0, 0.3, 0}, {1, 0.3, 0}, {1, 0, 0}});
  const std::u16string picks = pick(rowId, u"0,0") + u"-500,300\n3500,300\n\n\n";

  // Closed with nothing chosen: text 5371; No brings the dialog back, which is cancelled then. The row
  // stays as it was.
  answers({13, 17});
  win::msgBoxPushAnswer(IDNO);
  Script(picks);
  TrimRow_cmd();
  ASSERT_EQ(dialogCalls(), 2u);
  const std::vector<int32_t>& call = (*bind<const std::vector<std::vector<int32_t>>* (*)()>("ChangeLength_Calls")())[0];
  EXPECT_EQ(call, std::vector<int32_t>({3, 2, 0, 1, 0, 0, 0}));
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(OdString(win::msgBoxLog()[0].text.c_str()), text(5371));
  EXPECT_EQ(win::msgBoxLog()[0].type, 292u);
  {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(rowId.openObject(OdDb::kForRead, true));
    ASSERT_FALSE(row.isNull());
    EXPECT_FALSE(row->isErased());
    EXPECT_EQ(row->getBarDefinitionId(), definition);
  }

  // The leg across chosen and applied: the row becomes a variable row under mark 5.
  win::msgBoxClear();
  answers({13});
  const int32_t across[] = {0, 1, 0};
  bind<void (*)(const int32_t*, int32_t)>("ChangeLength_QueueFlags")(across, 3);
  Script(picks);
  TrimRow_cmd();
  EXPECT_EQ(dialogCalls(), 1u);
  EXPECT_TRUE(win::msgBoxLog().empty()) << (win::msgBoxLog().empty() ? "" : win::utf16ToUtf8(win::msgBoxLog()[0].text));
  YlRcBarRowReferencePtr old = YlRcBarRowReference::cast(rowId.openObject(OdDb::kForRead, true));
  EXPECT_TRUE(old->isErased());
}

TEST_F(TrimCommand, ClosedStirrupsByTheTableOfShapes) {
  // A stirrup of shape type 17 with seven segments: a hook, the left side, the bottom, the right side,
  // the top, the left side again and the closing hook. The line y = 300 cuts the bottom (running towards
  // the cut end) and the top (away from it).
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, kStirrup, 0, 17);
  const OdGePoint3dArray before = barPoints(rowId, 0);
  ASSERT_EQ(before.size(), 8u);
  answers({});
  Script(pick(rowId, u"0,0") + u"-500,300\n3500,300\n\n\n");
  TrimRow_cmd();
  EXPECT_EQ(dialogCalls(), 0u);
  EXPECT_TRUE(win::msgBoxLog().empty()) << (win::msgBoxLog().empty() ? "" : win::utf16ToUtf8(win::msgBoxLog()[0].text));
  YlRcBarRowReferencePtr old = YlRcBarRowReference::cast(rowId.openObject(OdDb::kForRead, true));
  ASSERT_FALSE(old.isNull());
  EXPECT_TRUE(old->isErased());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int variable = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::cast(it->entity());
    if (row.isNull() || row->getFormworkCutId() != element->cuts[2]) continue;
    ++variable;
    // Every vertex of the stirrup has its edge polyline: the picked path's pieces at vertices 3 and 4,
    // copies of the row's path through the others.
    OdArray<int32_t> firstKinds, secondKinds;
    const OdArray<OdDbEntity*> first = row->getPolyArray(firstKinds, true), second = row->getPolyArray(secondKinds, false);
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), 8u);
    for (unsigned j = 0; j < 8; ++j) EXPECT_TRUE(first[j] || second[j]) << j;
    EXPECT_EQ(row->getVarRefVersion(), 1u);
    EXPECT_NE(row->getBarDefinitionId(), definition);
    // The first bar stands where it stood: the right side (vertices 3 and 4) ends on the cut line, the
    // other vertices keep their places.
    const OdGePoint3dArray after = barPoints(row->objectId(), 0);
    ASSERT_EQ(after.size(), before.size());
    for (unsigned j = 0; j < after.size(); ++j) {
      const bool cut = j == 3 || j == 4;
      const OdGePoint3d expected = cut ? OdGePoint3d(before[j].x, 300, before[j].z) : before[j];
      EXPECT_TRUE(after[j].isEqualTo(expected, OdGeTol(1e-6))) << j << ": " << after[j].x << ", " << after[j].y
                                                              << ", " << after[j].z;
    }
  }
  EXPECT_EQ(variable, 1);
}

// The trimmed row takes the place of the old one, which goes with its bar cuts: outside the laying
// commands the element's views hear of a new row only through a change after its append.
TEST_F(TrimCommand, TheRowThatTakesTheTrimmedRowsPlaceIsToldToTheViews) {
  const std::u16string end(text(5292).c_str());
  const auto trimmed = [&](const char* name, std::initializer_list<V> shape, int32_t closeStatus, int32_t type,
                           const std::u16string& answersAfterLine) {
    SCOPED_TRACE(name);
    OdDbObjectId definition;
    const OdDbObjectId rowId = rowAcross(definition, shape, closeStatus, type);
    answers({});
    Script(pick(rowId, u"0,0") + u"-500,300\n3500,300\n" + answersAfterLine);
    OdSmartPtr<ChangesAfterAppend> notes = OdRxObjectImpl<ChangesAfterAppend>::createObject();
    db->addReactor(notes.get());
    TrimRow_cmd();
    db->removeReactor(notes.get());
    int live = 0;
    for (OdDbStub* id : notes->appended) {
      const OdDbObjectId made(id);
      if (made.isErased()) continue;
      ++live;
      EXPECT_TRUE(notes->changed.count(id)) << win::utf16ToUtf8(made.getHandle().ascii().c_str());
    }
    EXPECT_EQ(live, 1);
  };
  trimmed("straight bars", {{0, 0, 0}, {1, 0, 0}}, -1, 0, u"\n" + end + u"\n" + end + u"\n\n");
  trimmed("closed stirrups", kStirrup, 0, 17, u"\n\n");
}

// A row trimmed again is already variable: its edge polylines stay where they are, only the vertices on
// the new line move.
TEST_F(TrimCommand, ATrimmedStirrupRowTrimmedAgainKeepsItsEdges) {
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, kStirrup, 0, 17);
  const auto trimmedRow = [&]() {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::cast(it->entity());
      if (!row.isNull() && row->getFormworkCutId() == element->cuts[2]) return row;
    }
    return YlRcBarRowVarReferencePtr();
  };
  const auto ends = [](const OdDbEntity* edge) {
    std::pair<OdGePoint3d, OdGePoint3d> e;
    if (const OdDbCurve* c = OdDbCurve::cast(edge).get()) {
      c->getStartPoint(e.first);
      c->getEndPoint(e.second);
    }
    return e;
  };
  answers({});
  Script(pick(rowId, u"0,0") + u"-500,300\n3500,300\n\n\n");
  TrimRow_cmd();
  YlRcBarRowVarReferencePtr first = trimmedRow();
  ASSERT_FALSE(first.isNull());
  OdArray<int32_t> kinds;
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> before;
  {
    const OdArray<OdDbEntity*> a = first->getPolyArray(kinds, true), b = first->getPolyArray(kinds, false);
    for (unsigned j = 0; j < 8; ++j) before.push_back(ends(a[j] ? a[j] : b[j]));
  }
  const OdDbObjectId firstId = first->objectId();
  first.release();

  Script(pick(firstId, u"0,0") + u"-500,200\n3500,200\n\n\n");
  TrimRow_cmd();
  EXPECT_TRUE(win::msgBoxLog().empty()) << (win::msgBoxLog().empty() ? "" : win::utf16ToUtf8(win::msgBoxLog()[0].text));
  YlRcBarRowVarReferencePtr second = trimmedRow();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second->objectId(), firstId);
  const OdArray<OdDbEntity*> a = second->getPolyArray(kinds, true), b = second->getPolyArray(kinds, false);
  ASSERT_EQ(a.size(), 8u);
  for (unsigned j = 0; j < 8; ++j) {
    const auto e = ends(a[j] ? a[j] : b[j]);
    if (j == 3 || j == 4) {
      EXPECT_NEAR(e.first.y, 200, 1e-6) << j;
      continue;
    }
    EXPECT_TRUE(e.first.isEqualTo(before[j].first, OdGeTol(1e-6)) && e.second.isEqualTo(before[j].second, OdGeTol(1e-6)))
        << j;
  }
}

TEST_F(TrimCommand, AShapeWithoutSegmentsEndsTheCommand) {
  OdDbObjectId definition;
  const OdDbObjectId rowId = rowAcross(definition, {{0, 0, 0}, {1, 0, 0}});
  {
    // A mark that counts no segments (the bars' markers cannot be divided by them) in place of the row's.
    YlRcBarDefinitionPtr plain = definition.safeOpenObject();
    NoSegments::registerOnce();
    OdSmartPtr<NoSegments> bare(new NoSegments(*plain), kOdRxObjAttach);
    const OdDbObjectId id = db->addOdDbObject(bare.get());
    YlRcBarRowReferencePtr row = rowId.safeOpenObject(OdDb::kForWrite);
    row->setBarDefinitionId(id, false);
    definition = id;
  }
  answers({});
  Script(pick(rowId, u"0,0") + u"-500,300\n3500,300\n\n\n");
  TrimRow_cmd();
  EXPECT_EQ(dialogCalls(), 0u);
  YlRcBarRowReferencePtr row = rowId.safeOpenObject();
  EXPECT_FALSE(row->isErased());
  EXPECT_EQ(row->getBarDefinitionId(), definition);
}

TEST_F(TrimCommand, NoElementOrNoMarkEndsWithItsMessage) {
  ScratchDrawing drawing;
  FormworkElement own(drawing.get());
  SetActualFormwork(own.id);
  // A locked current layer is unlocked for the command and locked again after it.
  currentLayer(drawing.get(), OdDb::kForWrite)->setIsLocked(true);
  TrimRow_cmd();
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 16u);
  EXPECT_EQ(OdString(win::msgBoxLog()[0].text.c_str()), text(5551));
  EXPECT_TRUE(currentLayer(drawing.get())->isLocked());
  EXPECT_FALSE(layerLeft(drawing.get(), u"YlRcTemplate1"));
  currentLayer(drawing.get(), OdDb::kForWrite)->setIsLocked(false);

  win::msgBoxClear();
  own.erase();
  TrimRow_cmd();
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(OdString(win::msgBoxLog()[0].text.c_str()), text(5550));
}

TEST_F(TrimCommand, ALineIsNoRowTheRowIsAskedAgain) {
  YlRcBarItems(db).appendItem(4);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 20000, 0));
  line->setEndPoint(OdGePoint3d(100, 20000, 0));
  const OdDbObjectId id = appendToModel(db, line.get());
  Script(pick(id, u"50,20000") + u"\n");
  TrimRow_cmd();
  EXPECT_EQ(occurrences(Output(), std::u16string(text(6053).c_str())), 2u);
  EXPECT_TRUE(win::msgBoxLog().empty());
}


// A row of a running-metre mark keeps its yard definition through a trim: the yard turns free-length
// itself. A trim its shape's table refuses (text 5023) leaves the drawing as it was. It erased the yard,
// which took both rows along.
TEST_F(TrimCommand, ARunningMetreRowKeepsItsYardTrimmedOrRefused) {
  struct Case {
    const char* what;
    std::initializer_list<V> shape;
    int32_t closeStatus, type;
    std::u16string line;
    bool trimmed;
    int rowCount;
    // The length-change dialog's answers and the legs it chooses (none: not asked).
    std::vector<int32_t> dialog = {}, legs = {};
  } cases[] = {
      {"straight bars trimmed", {{0, 0, 0}, {1, 0, 0}}, -1, 0,
       u"-500,300\n3500,300\n\n" + std::u16string(text(5292).c_str()) + u"\n" + std::u16string(text(5292).c_str()) +
           u"\n\n",
       true, 2},
      {"closed bars of a shape the table lacks", kStirrup, 0, 16, u"-500,300\n3500,300\n\n\n", false, 2},
      // The yard's only row: its variable row must be filed before it goes, or the yard goes with it.
      {"the only row trimmed", {{0, 0, 0}, {1, 0, 0}}, -1, 0,
       u"-500,300\n3500,300\n\n" + std::u16string(text(5292).c_str()) + u"\n" + std::u16string(text(5292).c_str()) +
           u"\n\n",
       true, 1},
      // Three legs, the only row: the leg across chosen in the dialog, the open-shape trim's variable row.
      {"the only row of three-leg bars trimmed", {{0, 0, 0}, {0, 0.3, 0}, {1, 0.3, 0}, {1, 0, 0}}, -1, 0,
       u"-500,300\n3500,300\n\n\n", true, 1, {13}, {0, 1, 0}},
  };
  // Marks no earlier test of the process left in the drawing: a plain mark of the number would refuse the yard.
  int32_t last = 0;
  YlRcBarItems(db).getLastItem(last);
  int32_t next = std::max(7, last + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::msgBoxClear();
    element->remember(-1, -1, -1, 2);
    int32_t mark = next++;
    OdDbObjectId yard, base;
    ASSERT_EQ(AppendYardDefinition(makeBar(c.shape, 0.01, 0.01, c.closeStatus, c.type), &mark, &yard, &base, true,
                                   1.0, 0),
              YardRequest::kFiled);
    const OdGeMatrix3d frame = YlRcBarDefinitionPtr(yard.safeOpenObject())->getBaseMatrix();
    // The rows of the yard in the plan cut, counted as placing counts them.
    std::vector<OdDbObjectId> rows;
    for (int i = 0; i < c.rowCount; ++i) {
      YlRcBarRowReferencePtr row = makeRow(yard, {{0, 5000.0 * i}, {3000, 5000.0 * i}}, 0, {{2, 1000}}, 0);
      setAxesThroughBase(row.get(), frame, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
      row->setFormworkCutId(element->cuts[2]);
      const OdDbObjectId id = appendToModel(db, row.get());
      row.release();
      YlRcFormworkCutPtr cut = element->cuts[2].safeOpenObject(OdDb::kForWrite);
      ASSERT_EQ(cut->appendBarReference(id), 0);
      rows.push_back(id);
    }
    ASSERT_EQ(YardCountOf(base, yard), c.rowCount);
    const double metres = BaseMetresOf(base);
    // What U and REDO must give back: the yard's count and metres, the live rows naming it, the cut's list.
    struct State {
      bool yardErased;
      int32_t count;
      double metres;
      std::vector<OdDbObjectId> rows, listed;
      bool operator==(const State& o) const {
        return yardErased == o.yardErased && count == o.count && std::abs(metres - o.metres) < 1e-9 &&
               rows == o.rows && listed == o.listed;
      }
    };
    const auto state = [&]() {
      State s{yard.isErased(), YardCountOf(base, yard), BaseMetresOf(base), {}, {}};
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(it->entity());
        if (!row.isNull() && row->getBarDefinitionId() == yard) s.rows.push_back(it->objectId());
      }
      OdArray<OdDbObjectId> listed;
      YlRcFormworkCutPtr(element->cuts[2].safeOpenObject())->getReferenceIdArray(listed);
      s.listed.assign(listed.begin(), listed.end());
      return s;
    };
    const State before = state();
    db->startUndoRecord();
    using Codes = void (*)(const int32_t*, int32_t);
    bind<Codes>("ChangeLength_Reset")(c.dialog.data(), static_cast<int32_t>(c.dialog.size()));
    if (!c.legs.empty()) bind<Codes>("ChangeLength_QueueFlags")(c.legs.data(), static_cast<int32_t>(c.legs.size()));
    Script(pick(rows[0], u"0,0") + c.line);
    TrimRow_cmd();
    const State after = state();
    db->undo();
    EXPECT_TRUE(state() == before) << "U";
    EXPECT_EQ(YardCountOf(base, yard), c.rowCount) << "U";
    db->redo();
    EXPECT_TRUE(state() == after) << "REDO";
    EXPECT_EQ(win::msgBoxLog().size(), c.trimmed ? 0u : 1u);
    if (!c.trimmed && !win::msgBoxLog().empty()) EXPECT_EQ(OdString(win::msgBoxLog()[0].text.c_str()), text(5023));
    ASSERT_FALSE(yard.isErased());
    EXPECT_EQ(YardCountOf(base, yard), c.rowCount);
    EXPECT_FALSE(YlRcBarDefinitionPtr(yard.safeOpenObject())->isFreeLengthItem());
    // The rows of the yard in the cut: the untouched one, and the picked one or the variable row made of it.
    int onYard = 0, variable = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(it->entity());
      if (row.isNull() || row->getBarDefinitionId() != yard) continue;
      ++onYard;
      variable += YlRcBarRowVarReference::cast(row).isNull() ? 0 : 1;
    }
    EXPECT_EQ(onYard, c.rowCount);
    EXPECT_EQ(variable, c.trimmed ? 1 : 0);
    EXPECT_EQ(rows[0].isErased(), c.trimmed);
    if (c.rowCount > 1) EXPECT_FALSE(rows[1].isErased());
    if (c.trimmed) {
      EXPECT_LT(BaseMetresOf(base), metres);
      EXPECT_GT(BaseMetresOf(base), 0.0);
    } else {
      EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres);
    }
  }
}

}  // namespace

