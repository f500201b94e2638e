// Property changes tried on a working copy, the solve-warning questions, and placing a bar onto curves.
#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbPolyline.h"
#include "Ge/GeLineSeg3d.h"
#include "TZDataBar.h"
#include "definition_env.h"
#include "settings_scope.h"
#include "win/module.h"

namespace {

// An L-shaped bar with a leg of 0.5 under the mark.
YlRcBarDefinitionPtr bar(const OdChar* mark, double diameter = 0.01) {
  // The second leg, 0.5 long, is what trips the tests that set ShortSegmentWarning to 0.6;
  // lengthen it past that and they no longer get their 355.
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  // The smart pointer takes over the one reference the new object starts with, so nothing here
  // deletes it. The three roundings are all 0.01, which the rounding test relies on.
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, diameter, u"B500B",
                                                    0.01, 0.01, 0.01, mark, 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                              kOdRxObjAttach);
}

// Stores the bar, optionally held by a formwork cut (any object that opens stands for one here).
OdDbObjectId store(YlRcBarDefinitionPtr d, bool withCut) {
  if (withCut) d->appendFormworkCut(hostDatabase()->getModelSpaceId());
  EXPECT_EQ(d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false), 0);
  // Ends the write access held since creation, so that openForWrite can later open the same object
  // by its id.
  d->downgradeOpen();
  return d->objectId();
}

// Gives a null pointer when the object does not open or is no bar definition; callers use the
// result at once, so pass the id of a stored bar that is not open elsewhere.
YlRcBarDefinitionPtr openForWrite(OdDbObjectId id) { return YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite)); }

TEST(BarChanges, SettersApplyOnlyWhatTheProbeAllows) {
  ScratchDrawing drawing;
  ASSERT_NE(CallGetDataBar(), nullptr);
  const OdDbObjectId lone = store(bar(u"1"), false);
  // The diameter of 0.012 keeps this bar distinct from mark 1. Changing it to 0.01 later is what
  // makes the two equal.
  const OdDbObjectId held = store(bar(u"2", 0.012), true);
  const OdDbObjectId temp = store(bar(u"0", 0.012), true);
  OdChar mark[20] = {0};
  OdDbObjectId found;
  OdGeMatrix3d matrix;
  {
    // No formwork cut: nothing can be told, so nothing changes, except the diameter.
    YlRcBarDefinitionPtr d = openForWrite(lone);
    EXPECT_EQ(d->setBarMaterial(u"B420", true, mark, &found, &matrix), 353);
    EXPECT_EQ(OdString(d->getBarMaterial()), OdString(u"B500B"));
    EXPECT_EQ(d->setBarDiameter(0.016, true, mark, &found, &matrix), 353);
    EXPECT_EQ(d->getBarDiameter(), 0.016);
    // An empty fillet list gets 5, not the 353 that the other setters give on this same bar.
    EXPECT_EQ(d->setBarFillet(OdArray<double>(), true, mark, &found, &matrix), 5);
    // Puts 0.01 back, since the next block needs mark 1 at that diameter to be matched.
    d->setBarDiameter(0.01, true, nullptr, nullptr, nullptr);
  }
  {
    YlRcBarDefinitionPtr d = openForWrite(held);
    EXPECT_EQ(d->setBarMaterial(u"B420", true, mark, &found, &matrix), 0);
    EXPECT_EQ(OdString(d->getBarMaterial()), OdString(u"B420"));
    // Now equal in shape to mark 1, other steel: 44 and nothing applied.
    EXPECT_EQ(d->setBarDiameter(0.01, true, mark, &found, &matrix), 44);
    EXPECT_EQ(d->getBarDiameter(), 0.012);
    // With its old steel back, this bar has the same shape, steel and diameter as the one marked
    // 0, yet the result is 0: a temporary bar does not count as a duplicate.
    EXPECT_EQ(d->setBarMaterial(u"B500B", true, mark, &found, &matrix), 0);
    // Shape, steel and diameter would now all equal mark 1, so the result is 31 and the outputs
    // name the match, while the diameter stays 0.012.
    EXPECT_EQ(d->setBarDiameter(0.01, true, mark, &found, &matrix), 31);
    EXPECT_EQ(OdString(mark), OdString(u"1"));
    EXPECT_EQ(found, lone);
    EXPECT_EQ(d->getBarDiameter(), 0.012);
  }
  {
    // The temporary bar takes the change although it equals mark 1; being temporary, it is not searched.
    YlRcBarDefinitionPtr d = openForWrite(temp);
    EXPECT_EQ(d->setBarDiameter(0.01, true, mark, &found, &matrix), 0);
    EXPECT_EQ(d->getBarDiameter(), 0.01);
  }
  YlRcBarDefinitionPtr loose = bar(u"7");
  EXPECT_EQ(loose->setCloseStatus(0, false, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(loose->getCloseStatus(), 0);
}

TEST(BarChanges, FormworkCutsHearOfTheSolvedBar) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  YlRcBarDefinitionPtr d = bar(u"1");
  EXPECT_EQ(d->updateFormCuts(), 353);
  d->appendFormworkCut(drawing.get()->getModelSpaceId());
  EXPECT_EQ(d->updateFormCuts(), 0);
  {
    // The limit lies above the 0.5 leg, so solving now raises a question. The braces end the
    // object's life before the null id is tried.
    ShortSegmentWarning warning(0.6);
    dialogs.answer(7);
    EXPECT_EQ(d->updateFormCuts(), 353);
    dialogs.answer(6);
    EXPECT_EQ(d->updateFormCuts(), 0);
    // Two questions were put in this block but the count is 1, because answer() starts the count
    // afresh.
    EXPECT_EQ(dialogs.asked(), 1);
  }
  // One good cut does not make up for a bad one: a null id in the list is enough for a non-zero
  // result.
  d->appendFormworkCut(OdDbObjectId());
  EXPECT_NE(d->updateFormCuts(), 0);
}

TEST(BarChanges, AWarningIsAppliedOnlyWhenAccepted) {
  ScratchDrawing drawing;
  const OdDbObjectId id = store(bar(u"1"), true);
  // Set only after the bar is stored, because store expects a plain 0.
  ShortSegmentWarning warning(0.6);
  YlRcBarDefinitionPtr d = openForWrite(id);
  const double step = 0.05;
  EXPECT_EQ(d->setBarRounding(&step, nullptr, nullptr, false, nullptr, nullptr, nullptr), 355);
  double total = 0, line = 0, arc = 0;
  d->getBarRounding(total, line, arc);
  EXPECT_EQ(total, 0.01);
  // The status is 355 both times; only the fourth argument decides whether the step is applied, so
  // a caller cannot tell from the status alone.
  EXPECT_EQ(d->setBarRounding(&step, nullptr, nullptr, true, nullptr, nullptr, nullptr), 355);
  d->getBarRounding(total, line, arc);
  EXPECT_EQ(total, 0.05);
  // A null pointer leaves its value alone: only the total went from 0.01 to 0.05.
  EXPECT_EQ(line, 0.01);
}

TEST(BarChanges, OneAnswerCoversTheWholeChangeSet) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  ASSERT_TRUE(dialogs.loaded());
  struct Case {
    int32_t answer;
    Orva::ErrorStatus status;
    double diameter;  // after the change
    const OdChar* steel;
  } cases[] = {{6, 0, 0.016, u"B420"}, {7, 355, 0.01, u"B500B"}};
  for (const Case& c : cases) {
    // Both bars stay in the one drawing, so each round stores its own under a separate mark.
    const OdDbObjectId id = store(bar(c.answer == 6 ? u"1" : u"2"), true);
    ShortSegmentWarning warning(0.6);
    YlRcBarDefinitionPtr d = openForWrite(id);
    dialogs.answer(c.answer);
    const double diameter = 0.016;
    // Null arguments mean no change. Steel and diameter go in together, so they are accepted or
    // dropped together: after answer 7 both keep their old values.
    EXPECT_EQ(d->changeDefinition(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"B420", nullptr, &diameter,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              c.status);
    EXPECT_EQ(dialogs.asked(), 1);
    EXPECT_EQ(dialogs.text(), 5340);
    EXPECT_EQ(d->getBarDiameter(), c.diameter);
    EXPECT_EQ(OdString(d->getBarMaterial()), OdString(c.steel));
  }
}

TEST(BarChanges, WarningPrompt) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  YlRcBarDefinitionPtr d = bar(u"1");
  // Only 354, 355 and 356 put a question, with texts 5339 to 5341; answer 6 gives 1 and 7 gives 0.
  // Status 0 gives 1 unasked, even with 7 waiting, and another status such as 31 gives -1 unasked.
  struct Case {
    Orva::ErrorStatus status;
    int32_t answer, result, asked, text;
  } cases[] = {{0, 7, 1, 0, 0},       {354, 6, 1, 1, 5339}, {355, 7, 0, 1, 5340},
               {356, 6, 1, 1, 5341}, {31, 6, -1, 0, 0}};
  for (const Case& c : cases) {
    dialogs.answer(c.answer);
    EXPECT_EQ(AskSolveWarning(nullptr, c.status), c.result) << c.status;
    EXPECT_EQ(dialogs.asked(), c.asked) << c.status;
    EXPECT_EQ(dialogs.text(), c.text) << c.status;
  }
  // An accepted stock-length warning stops checking the total length.
  dialogs.answer(6);
  EXPECT_EQ(YlRcBarDefinition::defPrompt(d.get(), 354, false), 1);
  EXPECT_EQ(d->barLengthTest, 6);
  // A declined warning removes the definition that was offered, and its dictionary names it no more.
  const OdDbObjectId id = store(bar(u"3"), false);
  // Opens the dictionary anew on each call and lets go at the end of the expression, so no read
  // access is held while defPrompt removes the entry.
  const auto marks = [] {
    OdDbDictionaryPtr named = hostDatabase()->getNamedObjectsDictionaryId().openObject();
    return OdDbDictionary::cast(named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead));
  };
  // Without this check, the empty name expected after the removal would prove nothing.
  ASSERT_FALSE(marks()->nameAt(id).isEmpty());
  dialogs.answer(7);
  YlRcBarDefinitionPtr stored = openForWrite(id);
  EXPECT_EQ(YlRcBarDefinition::defPrompt(stored.get(), 355, true), 0);
  EXPECT_TRUE(stored->isErased());
  EXPECT_TRUE(marks()->nameAt(id).isEmpty());
  int32_t answered = 1;
  EXPECT_EQ(d->askUser(354, answered), 0);  // accepted before: go on
  EXPECT_EQ(d->askUser(353, answered), 353);
  // The one question is defPrompt's, counted since answer(7); neither askUser call added to it.
  EXPECT_EQ(dialogs.asked(), 1);
}

TEST(BarChanges, SafeInverseKeepsASingularMatrix) {
  const OdGeTol tol(1e-10, 1e-10);
  const OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
  const OdGeMatrix3d moved = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::scaling(2.0);
  OdGeMatrix3d out;
  // A Z scale of 0 leaves no inverse, so the input itself comes back.
  EXPECT_EQ(SafeInverse(out, flat, tol), flat);
  EXPECT_TRUE((SafeInverse(out, moved, tol) * moved).isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_EQ(LockDocument(nullptr, nullptr, 1), 0);
}

TEST(BarChanges, FreeVerticesMoveOntoCurves) {
  ScratchDrawing drawing;
  auto freeBar = [](std::initializer_list<int> freeVertices) {
    YlRcBarDefinitionPtr d = bar(u"1");
    // Vertex 1 keeps its place, while vertex 2 moves up so that the second leg is 1 long instead
    // of 0.5.
    d->vertices->getAt(1)->point = OdGePoint3d(1, 0, 0);
    d->vertices->getAt(2)->point = OdGePoint3d(1, 1, 0);
    for (int v : freeVertices) d->vertices->getAt(v)->freeSegment = true;
    return d;
  };
  // Built from the same origin, axes and scale as the changeBarGeometry calls below. Change them
  // together, or the curves no longer lie where the expected points assume.
  OdGeMatrix3d m;
  freeBar({})->setTransformMatrix(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 1.0,
                                  m);
  // Curves given in bar units, placed in the drawing.
  auto seg = [&](OdGePoint3d a, OdGePoint3d b) { return new OdGeLineSeg3d(a.transformBy(m), b.transformBy(m)); };
  // In the second case vertex 1 slides to (3, 0, 0) and takes vertex 2 to (3, 1, 0), which then
  // slides along its own leg to y = 4. In the last case the curve would meet x = 1 only if it were
  // extended, and curves are not.
  struct Case {
    std::initializer_list<int> freeVertices;
    std::initializer_list<OdGeLineSeg3d*> curves;
    OdGePoint3d v1, v2;
  } cases[] = {
      // Vertex 1 meets x = 3 along the X axis; vertex 2 goes with it.
      {{1}, {seg({3, -5, 0}, {3, 5, 0})}, {3, 0, 0}, {3, 1, 0}},
      // One curve serves every free vertex.
      {{1, 2}, {seg({3, -5, 0}, {3, 5, 0}), seg({-5, 4, 0}, {5, 4, 0})}, {3, 0, 0}, {3, 4, 0}},
      // More free vertices than curves: the last curve serves the rest; a free vertex 0 has no line.
      {{0, 1, 2}, {seg({-5, 2, 0}, {5, 2, 0})}, {1, 0, 0}, {1, 2, 0}},
      // A curve that misses the line leaves the vertex.
      {{2}, {seg({3, -5, 0}, {4, -5, 0})}, {1, 0, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = freeBar(c.freeVertices);
    OdArray<OdGeLineSeg3d*> curves;
    for (OdGeLineSeg3d* s : c.curves) curves.append(s);
    EXPECT_EQ(d->changeBarGeometry(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                   1.0, curves),
              0);
    EXPECT_TRUE(d->vertices->getAt(1)->point.isEqualTo(c.v1)) << d->vertices->getAt(1)->point.x;
    EXPECT_TRUE(d->vertices->getAt(2)->point.isEqualTo(c.v2)) << d->vertices->getAt(2)->point.y;
    // The segments were made with new while the table was filled, and each belongs to one case, so
    // they are freed once here.
    for (OdGeLineSeg3d* s : curves) delete s;
  }
  // A curve that is no polyline ends the change and leaves every vertex where it was.
  YlRcBarDefinitionPtr d = freeBar({1, 2});
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  for (OdGePoint3d p : {OdGePoint3d(3, -5, 0), OdGePoint3d(3, 5, 0)}) {
    // The loop variable is a copy, so it can be transformed in place into drawing coordinates.
    p.transformBy(m);
    pline->addVertexAt(pline->numVerts(), OdGePoint2d(p.x, p.y));
  }
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().openObject(OdDb::kForWrite);
  OdArray<OdDbObjectId> ids;
  ids.append(space->appendOdDbEntity(pline));
  // The polyline must be free of write access before changeBarGeometry opens it by id.
  pline->downgradeOpen();
  // This id opens, but as a block table record and not as a polyline.
  ids.append(drawing.get()->getModelSpaceId());
  EXPECT_EQ(d->changeBarGeometry(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 1.0,
                                 ids),
            25);
  // The first curve alone would have taken vertex 1 to (3, 0, 0), so a good curve ahead of a bad
  // one is not applied either.
  EXPECT_TRUE(d->vertices->getAt(1)->point.isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(d->vertices->getAt(2)->point.isEqualTo(OdGePoint3d(1, 1, 0)));
}

}  // namespace
