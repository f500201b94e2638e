// Fitting the covers of a placed straight bar to a rectangular outline of the element cut: each end and
// the segment take their cover from a picked edge, Enter keeps the definition's, Undo goes back, Finish
// pads with zeros; the cut images are hidden only while the walk runs and the temporary outline goes.
#include <string>
#include <vector>

#include "DbLine.h"
#include "DbPolyline.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "input_env.h"
#include "win/msgbox.h"

namespace {

// A bar from (0, 100) to (1000, 100) in the cut z = 0 of a rectangle from (-50, 0) to (1100, 300); the
// definition's covers: 20 at the start (towards -X), 30 for the segment (towards -Y), 40 at the end.
class CoverFitting : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
    db = hostDatabase();
    element = new FormworkElement(db);
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(element->cuts[2], OdDb::kForWrite);
      cut.object()->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                   OdGeVector3d::kZAxis);
      const OdGePoint3d corners[4] = {{-50, 0, 0}, {1100, 0, 0}, {1100, 300, 0}, {-50, 300, 0}};
      for (int i = 0; i < 4; ++i) {  // bottom, right, top, left
        OdDbLinePtr edge = OdDbLine::createObject();
        edge->setStartPoint(corners[i]);
        edge->setEndPoint(corners[(i + 1) % 4]);
        cut.object()->appendEntity(edge.get());
      }
    }
    placeBar(OdGeVector3d(-1, 0, 0));
    command.elementId = element->id;
    command.cutId = element->cuts[2];
    command.cutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
    command.cutXAxis = OdGeVector3d::kXAxis;
    command.cutNormal = OdGeVector3d::kZAxis;
  }
  // The bar, its start cover measured along startSide.
  void placeBar(const OdGeVector3d& startSide) {
    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(0, -1, 0), 0.03));
    vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
    YlRcBarDefinitionPtr definition(
        new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), startSide,
                              OdGeVector3d(1, 0, 0), nullptr, nullptr, 0.02, 0.04, 0.01, u"B500B", 0.01, 0.01, 0.01,
                              u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    command.definitionId = db->addOdDbObject(definition.get());
    bar = appendToModel(db, new YlRcBarReference(OdGePoint3d(0, 100, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, element->cuts[2], command.definitionId,
                                                 YlRcCoverArray({1.0, 2.0, 3.0}), 1.0));
  }
  void TearDown() override {
    delete element;
    win::msgBoxClear();
  }
  // The pick of an outline edge (0 bottom, 1 right, 2 top, 3 left): the outline is appended first, in
  // the order of the cut's shapes, so its handles follow the drawing's next one.
  std::u16string edge(int index) const {
    const OdDbHandle h = db->handseed() + static_cast<OdUInt64>(index);
    const char16_t* at[4] = {u"500,0", u"1100,150", u"500,300", u"-50,150"};
    return u"#" + std::u16string(h.ascii().c_str()) + u" " + at[index] + u"\n";
  }
  std::vector<double> covering() const {
    PvReoDbObjectPointer<YlRcBarReference> reference(bar, OdDb::kForRead);
    const YlRcCoverArray& c = reference.object()->getCovering();
    return std::vector<double>(c.begin(), c.end());
  }
  // The element and all its cuts are visible again, and the outline appended from seed on is gone.
  void expectShownAndTidy(const OdDbHandle& seed) const {
    for (const OdDbObjectId& id : {element->id, element->cuts[0], element->cuts[1], element->cuts[2]}) {
      PvReoDbObjectPointer<OdDbEntity> image(id, OdDb::kForRead);
      ASSERT_EQ(image.openStatus(), eOk);
      EXPECT_EQ(image.object()->visibility(), OdDb::kVisible);
    }
    for (OdUInt64 i = 0; i < 4; ++i) {
      const OdDbObjectId piece = db->getOdDbObjectId(seed + i);
      EXPECT_TRUE(piece.isNull() || piece.isErased()) << i;
    }
  }
  OdDbDatabase* db = nullptr;
  FormworkElement* element = nullptr;
  TZBarInsert command;
  OdDbObjectId bar;
};

TEST_F(CoverFitting, EachPositionFromAnEdgeOrKept) {
  struct Case {
    const char* what;
    std::vector<std::u16string> answers;  // edges by index as "e0".."e3", else as typed
    int status;
    std::vector<double> covers;
  };
  const Case cases[] = {
      {"an edge for each position", {u"e3", u"e0", u"e1"}, 5100, {50, 100, 100}},
      {"Enter keeps the definition's", {u"\n", u"\n", u"\n"}, 5000, {20, 30, 40}},
      {"Undo at the segment asks the start again", {u"e3", u"Undo\n", u"\n", u"\n", u"\n"}, 5000, {20, 30, 40}},
      {"Finish pads with zeros", {u"e3", u"Finish\n"}, -5005, {50, 0, 0}},
      {"an edge across the segment is refused", {u"\n", u"e3", u"e2", u"\n"}, 5000, {20, 200, 40}},
      {"an edge the start cannot reach is refused", {u"e0", u"e3", u"\n", u"\n"}, 5000, {50, 30, 40}},
      {"cancel keeps the covering", {u"e3", u"^C\n"}, -5002, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(bar, OdDb::kForWrite);
      reference.object()->setCovering(YlRcCoverArray({1.0, 2.0, 3.0}));
    }
    std::u16string script;
    for (const std::u16string& a : c.answers) script += a[0] == u'e' && a.size() == 2 ? edge(a[1] - u'0') : a;
    Script(script);
    Output();
    const OdDbHandle seed = db->handseed();
    EXPECT_EQ(command.fitCoversToOutline(bar, nullptr, OdGeMatrix3d::kIdentity), c.status);
    EXPECT_EQ(covering(), c.covers);
    EXPECT_TRUE(command.markerId.isNull());
    expectShownAndTidy(seed);
  }
}

TEST_F(CoverFitting, HeadersOfAStraightBarAndRefusals) {
  const OdDbObjectId other = appendToModel(db, OdDbLine::createObject().get());
  const std::u16string pickOther = u"#" + std::u16string(other.getHandle().ascii().c_str()) + u" 0,0\n";
  Script(pickOther + edge(3) + edge(3) + u"\n\n");
  Output();
  EXPECT_EQ(command.fitCoversToOutline(bar, nullptr, OdGeMatrix3d::kIdentity), 5000);
  const std::u16string out = Output();
  const size_t start = out.find(u"Start of the bar"), segment = out.find(u"Segment 1 of the bar"),
               end = out.find(u"End of the bar");
  ASSERT_NE(start, std::u16string::npos) << std::string(out.begin(), out.end());
  ASSERT_NE(segment, std::u16string::npos);
  ASSERT_NE(end, std::u16string::npos);
  EXPECT_LT(start, segment);
  EXPECT_LT(segment, end);
  EXPECT_NE(out.find(u"-> The edge does not run along the segment."), std::u16string::npos);
  // Anything but the outline: a warning, and the same position again.
  const std::vector<win::MsgBoxRecord> boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Select an edge of the outline.");
  EXPECT_EQ(covering(), (std::vector<double>{50, 30, 40}));
  OdDbEntityPtr(other.safeOpenObject(OdDb::kForWrite))->erase();
}

// A position without a side to measure on keeps the definition's cover and is not asked.
TEST_F(CoverFitting, PositionWithoutASideIsSkipped) {
  placeBar(OdGeVector3d());
  Script(edge(0) + edge(1));
  Output();
  EXPECT_EQ(command.fitCoversToOutline(bar, nullptr, OdGeMatrix3d::kIdentity), 5100);
  EXPECT_EQ(covering(), (std::vector<double>{20, 100, 100}));
  EXPECT_EQ(Output().find(u"Start of the bar"), std::u16string::npos);
}

// A covering given by the caller stands for the definition's and receives the new values.
TEST_F(CoverFitting, GivenCoveringIsStartedFromAndFilled) {
  OdArray<double> given({5.0, 6.0, 7.0});
  Script(u"\n" + edge(0) + u"\n");
  EXPECT_EQ(command.fitCoversToOutline(bar, &given, OdGeMatrix3d::kIdentity), 5000);
  EXPECT_EQ(std::vector<double>(given.begin(), given.end()), (std::vector<double>{5, 100, 7}));
  EXPECT_EQ(covering(), (std::vector<double>{5, 100, 7}));
}

// An outline polyline gives the segment under the pick.
TEST_F(CoverFitting, PolylineEdgeBySegment) {
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element->cuts[2], OdDb::kForWrite);
    OdDbPolylinePtr frame = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{-60, -10}, {1110, -10}, {1110, 310}, {-60, 310}};
    for (unsigned int i = 0; i < 4; ++i) frame->addVertexAt(i, corners[i]);
    frame->setClosed(true);
    cut.object()->appendEntity(frame.get());
  }
  const OdDbHandle h = db->handseed() + static_cast<OdUInt64>(4);  // after the four lines
  const std::u16string pick = u"#" + std::u16string(h.ascii().c_str());
  Script(pick + u" -60,150\n" + pick + u" 500,-10\n\n");
  EXPECT_EQ(command.fitCoversToOutline(bar, nullptr, OdGeMatrix3d::kIdentity), 5000);
  EXPECT_EQ(covering(), (std::vector<double>{60, 110, 40}));
}

// Everything is opened before anything is hidden; whatever happens, what was hidden is shown again.
TEST_F(CoverFitting, NothingHiddenWhenACutCannotBeOpened) {
  struct Case {
    const char* what;
    bool nullElement, erasedCut;
  };
  for (const Case& c : {Case{"no element", true, false}, Case{"the cut erased", false, true}}) {
    SCOPED_TRACE(c.what);
    if (c.nullElement) command.elementId = OdDbObjectId();
    OdDbObjectId cut = element->cuts[2];
    if (c.erasedCut) OdDbEntityPtr(cut.safeOpenObject(OdDb::kForWrite))->erase();
    Script(u"\n\n\n");
    EXPECT_EQ(command.fitCoversToOutline(bar, nullptr, OdGeMatrix3d::kIdentity), -5001);
    command.elementId = element->id;
    for (int i = 0; i < 2; ++i) {
      PvReoDbObjectPointer<OdDbEntity> image(element->cuts[i], OdDb::kForRead);
      EXPECT_EQ(image.object()->visibility(), OdDb::kVisible);
    }
    PvReoDbObjectPointer<OdDbEntity> shown(element->id, OdDb::kForRead);
    EXPECT_EQ(shown.object()->visibility(), OdDb::kVisible);
    EXPECT_EQ(covering(), (std::vector<double>{1, 2, 3}));
    if (c.erasedCut) OdDbEntityPtr(cut.safeOpenObject(OdDb::kForWrite, true))->erase(false);
  }
}

}  // namespace
