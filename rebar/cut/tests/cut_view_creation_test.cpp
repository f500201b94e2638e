// A cut view made from the record: at a given point with its content, its title, scale label and element
// text stacked under it; refused cuts leave nothing behind; the cut chosen from 3D cuts; the dragged
// title changed by the dialogs.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "CCutViewData.h"
#include "CutViewCreation.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbText.h"
#include "CutViewCommands.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"
#include "YlRcDocData.h"
#include "cut_scene.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "row_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

const OdGeTol kClose(1e-6);

class CutViewCreation : public ::testing::Test {
public:
  void SetUp() override {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    win::msgBoxClear();
  }
  void TearDown() override {
    SetCurrentCutViewData(nullptr);
    SetCutViewCreationMode(0);
    ChosenFormworkCuts().clear();
    win::msgBoxClear();
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A cut of the formwork at z, square to Z, its depth given, outlined side by 400 from its origin.
  OdDbObjectId cut(const OdDbObjectId& formwork, double z, const OdGeVector3d& depth, double side = 1000) {
    YlRcFormworkCutPtr made = YlRcFormworkCut::createObject();
    made->setFormworkId(formwork);
    made->setCoordSystem(OdGePoint3d(0, 0, z), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    const OdGePoint3d corners[4] = {{0, 0, z}, {side, 0, z}, {side, 400, z}, {0, 400, z}};
    for (int k = 0; k < 4; ++k) {
      OdDbLinePtr edge = OdDbLine::createObject();
      edge->setStartPoint(corners[k]);
      edge->setEndPoint(corners[(k + 1) % 4]);
      made->appendEntity(edge.get());
    }
    OdDbObjectId id = append(made.get());
    made->setCutDepth(depth);
    YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(id, false);
    return id;
  }
  // The element: one cut at z 0, 500 deep, with a bar standing through it.
  void element() {
    formwork = append(YlRcFormwork::createObject().get());
    first = cut(formwork, 0.0, OdGeVector3d(0, 0, -500));
    const OdDbObjectId definition = addStraightBar(drawing.get());
    bar = append(new YlRcBarReference(OdGePoint3d(100, 100, 0.5), -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                      -OdGeVector3d::kYAxis, first, definition, YlRcCoverArray(), 1.0));
    YlRcFormworkCut::cast(first.openObject(OdDb::kForWrite))->appendBarReference(bar);
    SetActualFormwork(formwork);
  }
  // The record as the formwork's generator fills it, with the three texts asked for.
  void fill(bool title = true) {
    data.insertPoints = 6;
    data.cutPlane = OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
    data.depthVector = OdGeVector3d(0, 0, -500);
    data.formworkId = formwork;
    data.formworkCutId = first;
    data.barDrawType = 1;
    data.barDrawDiameter = 1;
    data.showName = title;
    copy(data.description, u"Section");
    copy(data.descriptionName, u"A-A");
    copy(data.cutName, u"A");
    data.showScale = true;
    copy(data.scaleText, u"M");
    data.showElement = true;
    copy(data.elementName, u"Beam");
    data.textHeight = 20.0;
    SetCurrentCutViewData(&data);
  }
  static void copy(char16_t* to, const char16_t* from) {
    int i = 0;
    for (; from[i] && i < CCutViewData::kTextLength - 1; ++i) to[i] = from[i];
    to[i] = u'\0';
  }
  size_t modelCount(const OdRxClass* kind) const {
    size_t n = 0;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (!e.isNull() && !e->isErased() && e->isA() == kind) ++n;
    }
    return n;
  }

  ScratchDrawing drawing;
  CCutViewData data;
  OdDbObjectId formwork, first, bar;
};

// Generated at a given point: no prompt; the view in model space with its bar cut and placed image, the
// formwork lists it; the title at the origin, the scale label and element text 1.5 heights under it.
TEST_F(CutViewCreation, AtAGivenPointTheViewAndItsTextsAreMade) {
  element();
  fill();
  SetCutViewCreationMode(3);
  ChosenFormworkCuts().append(first);
  const OdGePoint3d at(3000, 0, 0);
  OdDbObjectId made;
  ASSERT_EQ(CreateCutView(&at, &made, true), 0);
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(ChosenFormworkCuts().isEmpty());
  EXPECT_EQ(LastCutViewAngle(), 0.0);
  EXPECT_EQ(LastCutViewTitleAngle(), 0.0);
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(view->visibility(), OdDb::kVisible);
  EXPECT_TRUE(view->getTempFormworkCutId().isNull());
  EXPECT_EQ(OdString(view->getCutName()), OdString(u"A"));
  OdArray<OdDbObjectId> views;
  YlRcFormwork::cast(formwork.openObject())->getCutViews(views);
  EXPECT_TRUE(views.contains(made));

  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(YlRcBarCut::cast(bars[0].openObject())->getCutViewId(), made);
  // The image lies with its bottom left at the point, linked to the view.
  const OdArray<OdDbObjectId> images = view->getFormworkCuts2d();
  ASSERT_EQ(images.size(), 1u);
  YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(images[0].openObject());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->getCutViewId(), made);
  OdGeExtents3d box;
  ASSERT_EQ(image->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(at, kClose)) << box.minPoint().x << " " << box.minPoint().y;
  EXPECT_TRUE(box.maxPoint().isEqualTo(at + OdGeVector3d(1000, 400, 0), kClose));
  EXPECT_EQ(view->getCorners().size(), 4u);
  EXPECT_TRUE(view->getCut2dScratch().isEmpty());

  OdDbTextPtr title = OdDbText::cast(view->getTextId().openObject());
  ASSERT_FALSE(title.isNull());
  EXPECT_EQ(title->textString(), OdString(u"Section A-A"));
  EXPECT_EQ(title->position(), OdGePoint3d::kOrigin);
  EXPECT_EQ(title->rotation(), 0.0);
  YlRcCutViewScalePtr label = YlRcCutViewScale::cast(view->getScaleId().openObject());
  ASSERT_FALSE(label.isNull());
  EXPECT_TRUE(label->position().isEqualTo(OdGePoint3d(0, -30, 0), kClose));
  EXPECT_EQ(label->getScaleCutScale(), 1.0);
  OdChar name[100] = {};
  OdDbObjectId textId;
  ASSERT_EQ(view->getDrawElement(name, 100, textId), 0);
  EXPECT_EQ(OdString(name), OdString(u"Beam"));
  OdDbTextPtr element = OdDbText::cast(textId.openObject());
  ASSERT_FALSE(element.isNull());
  EXPECT_TRUE(element->position().isEqualTo(OdGePoint3d(0, -60, 0), kClose));
  EXPECT_EQ(element->textString().left(5), OdString(u"Beam "));
  // A null buffer still gives the text.
  OdDbObjectId again;
  EXPECT_EQ(view->getDrawElement(nullptr, 0, again), 0);
  EXPECT_EQ(again, textId);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// The formwork generator's view: its image lies on the layer of the element's cut it pictures, or on the
// drawing's current layer when that cut has none; the cut keeps its own layer either way.
TEST_F(CutViewCreation, TheGeneratedImageLiesOnItsCutsLayer) {
  auto addLayer = [&](const char16_t* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdDbSymbolTablePtr table = drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    return table->add(layer.get());
  };
  const OdDbObjectId concrete = addLayer(u"CONCRETE"), work = addLayer(u"WORK");
  drawing.get()->setCLAYER(work);
  for (const bool cutOnLayer : {true, false}) {
    SCOPED_TRACE(cutOnLayer ? "cut on its layer" : "cut without a layer");
    element();
    if (cutOnLayer) YlRcFormworkCut::cast(first.openObject(OdDb::kForWrite))->OdDbEntity::setLayer(concrete, false);
    const OdDbObjectId cutLayer = OdDbEntity::cast(first.openObject())->layerId();
    fill(false);
    OdArray<OdDbObjectId> cuts;
    cuts.append(first);
    OdGePoint3d at(3000, 0, 0);
    GenCutView(&cuts, &data, &at);
    YlRcFormworkPtr element = YlRcFormwork::cast(formwork.openObject());
    OdArray<OdDbObjectId> views;
    element->getCutViews(views);
    ASSERT_EQ(views.size(), 1u);
    const OdArray<OdDbObjectId> images = YlRcCutView::cast(views[0].openObject())->getFormworkCuts2d();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(OdDbEntity::cast(images[0].openObject())->layerId(), cutOnLayer ? concrete : work);
    EXPECT_EQ(OdDbEntity::cast(first.openObject())->layerId(), cutLayer);
  }
}

// No title (switched off, no description, or a missing style: 5475 tells), so no label and no element
// text either; the view is made all the same.
TEST_F(CutViewCreation, WithoutATitleNoTextIsMade) {
  struct Case {
    bool title;
    const char16_t* description;
    const char16_t* style;
    size_t messages;
  } cases[] = {{false, u"Section", u"STANDARD", 0}, {true, u"", u"STANDARD", 0}, {true, u"Section", u"NOSUCHSTYLE", 1}};
  element();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << " " << c.messages);
    fill(c.title);
    copy(data.description, c.description);
    copy(data.textStyle, c.style);
    SetCutViewCreationMode(3);
    ChosenFormworkCuts().append(first);
    win::msgBoxClear();
    const OdGePoint3d at(3000, 0, 0);
    OdDbObjectId made;
    ASSERT_EQ(CreateCutView(&at, &made, true), 0);
    YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
    EXPECT_TRUE(view->getTextId().isNull());
    EXPECT_TRUE(view->getScaleId().isNull());
    OdDbObjectId textId;
    EXPECT_EQ(view->getDrawElement(nullptr, 0, textId), 126);
    const auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), c.messages);
    if (c.messages) EXPECT_EQ(log[0].type, 48u);
  }
}

// A cut that catches nothing: 353, no view and no bar cut left; a cut line the formwork cannot lay leaves
// the view without a cut of its own (its erasing takes no cut of the formwork's along).
TEST_F(CutViewCreation, ARefusedCutLeavesNothingAndAFailedLineNoOwnCut) {
  element();
  fill();
  // A line of one point: the formwork lays no cut along it, the reference cut is cut.
  SetCutViewCreationMode(0);
  data.cutStart = data.cutEnd = OdGePoint3d(500, 200, 0);
  data.cutPlane = OdGePlane(OdGePoint3d(0, 0, -5000), OdGeVector3d::kZAxis);
  data.depthVector = OdGeVector3d(0, 0, -10);
  data.showName = false;
  const OdGePoint3d at(3000, 0, 0);
  OdDbObjectId made;
  EXPECT_EQ(CreateCutView(&at, &made, true), 353);
  EXPECT_TRUE(made.isNull());
  EXPECT_EQ(modelCount(YlRcCutView::desc()), 0u);
  EXPECT_EQ(modelCount(YlRcBarCut::desc()), 0u);
  EXPECT_EQ(modelCount(YlRcFormworkCut2d::desc()), 0u);

  // Cut across the element: made, without a cut of its own; the formwork's cut keeps its depth.
  fill();
  data.depthVector = OdGeVector3d(0, 0, -300);
  ASSERT_EQ(CreateCutView(&at, &made, true), 0);
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
  EXPECT_TRUE(view->getTempFormworkCutId().isNull());
  EXPECT_EQ(view->getFormworkCutId(), first);
  OdArray<OdDbObjectId> cuts;
  YlRcFormwork::cast(formwork.openObject())->getFormworkCuts(cuts);
  EXPECT_EQ(cuts.size(), 1u);
  OdGeVector3d kept;
  YlRcFormworkCut::cast(first.openObject())->getCutDepth(kept);
  EXPECT_TRUE(kept.isEqualTo(OdGeVector3d(0, 0, -500), kClose)) << kept.z;
}

// A cut across the standing bar with no formwork cut in its depth, the line of one point (no section laid):
// the user says No to a view of bars only, and the bar lists no cut of the view that was never made.
TEST_F(CutViewCreation, AViewOfBarsOnlyDeclinedLeavesTheBarAsItWas) {
  element();
  fill(false);
  SetCutViewCreationMode(0);
  data.cutStart = data.cutEnd = OdGePoint3d(90, 100, 0);
  data.cutPlane = OdGePlane(OdGePoint3d(90, 0, 0), OdGeVector3d::kXAxis);
  data.depthVector = OdGeVector3d(50, 0, 0);
  ASSERT_TRUE(YlRcBarReference::cast(bar.openObject())->getBarCutArray().isEmpty());
  win::msgBoxPushAnswer(7);
  const OdGePoint3d at(3000, 0, 0);
  OdDbObjectId made;
  EXPECT_EQ(CreateCutView(&at, &made, true), 353);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 292u);
  EXPECT_TRUE(made.isNull());
  EXPECT_TRUE(YlRcBarReference::cast(bar.openObject())->getBarCutArray().isEmpty());
  EXPECT_EQ(modelCount(YlRcBarCut::desc()), 0u);
}

// A cut line across the plan: the section the formwork lays along it is the view's own cut and its image,
// drawn where the view's cut matrix puts that cut; nothing is asked.
TEST_F(CutViewCreation, ACutLineGivesTheViewItsSection) {
  element();
  // A view from the line across the element at x, depth 50 on, placed at the point.
  auto lineView = [&](double x, const OdGePoint3d& at, OdDbObjectId& made) {
    fill(false);
    SetCutViewCreationMode(0);
    data.cutStart = OdGePoint3d(x, -100, 0);
    data.cutEnd = OdGePoint3d(x, 500, 0);
    data.cutPlane = OdGePlane(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis);
    data.depthVector = OdGeVector3d(50, 0, 0);
    return CreateCutView(&at, &made, true);
  };
  OdDbObjectId made;
  ASSERT_EQ(lineView(500, OdGePoint3d(3000, 0, 0), made), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
  const OdDbObjectId own = view->getTempFormworkCutId();
  ASSERT_FALSE(own.isNull());
  const OdArray<OdDbObjectId> cuts = view->getFormCuts();
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0], own);
  const OdArray<OdDbObjectId> images = view->getFormworkCuts2d();
  ASSERT_EQ(images.size(), 1u);
  YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(images[0].openObject());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->get3dCut(), own);
  EXPECT_EQ(image->getCutViewId(), made);
  OdGeMatrix3d c;
  ASSERT_EQ(view->getCutMatrix(c), 0);
  OdGeExtents3d box, section;
  ASSERT_EQ(image->getGeomExtents(box), eOk);
  ASSERT_EQ(YlRcFormworkCut::cast(own.openObject())->getGeomExtents(section), eOk);
  section.transformBy(c);
  EXPECT_GT(box.maxPoint().x - box.minPoint().x, 1.0);
  EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, section.maxPoint().x - section.minPoint().x, 1e-6);
  EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, section.maxPoint().y - section.minPoint().y, 1e-6);
  EXPECT_NEAR(box.minPoint().x, section.minPoint().x, 1e-6);
  EXPECT_NEAR(box.minPoint().y, section.minPoint().y, 1e-6);
  image.release();
  view.release();

  // A second view from a line 30 further on, within the first one's deeper depth.
  OdDbObjectId second;
  ASSERT_EQ(lineView(530, OdGePoint3d(6000, 0, 0), second), 0);
  OdDbObjectId theirs = YlRcCutView::cast(second.openObject())->getTempFormworkCutId();
  ASSERT_FALSE(theirs.isNull());
  // Listed by the element as one of its cuts (as the drawing dialog's temporary cut is), still temporary.
  {
    OdDbObjectId formworkId = YlRcCutView::cast(second.openObject())->getFormworkId();
    YlRcFormworkPtr formwork = YlRcFormwork::cast(formworkId.openObject(OdDb::kForWrite));
    ASSERT_FALSE(formwork.isNull());
    formwork->appendFormworkCut(theirs, false);
  }
  ASSERT_TRUE(YlRcFormworkCut::cast(theirs.openObject())->isTempCut());

  // A deeper cut keeps the section: nothing asked, one image still; the second view's section stays its own.
  YlRcCutViewPtr edited = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  EXPECT_EQ(edited->changeCut(OdGePlane(OdGePoint3d(500, 0, 0), OdGeVector3d::kXAxis), OdGeVector3d(80, 0, 0)), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
  const OdArray<OdDbObjectId> after = edited->getFormCuts();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], own);
  EXPECT_EQ(edited->getFormworkCuts2d().size(), 1u);
  edited.release();
  YlRcCutViewPtr other = YlRcCutView::cast(second.openObject(OdDb::kForWrite));
  EXPECT_EQ(other->changeCut(OdGePlane(OdGePoint3d(530, 0, 0), OdGeVector3d::kXAxis), OdGeVector3d(-60, 0, 0)), 0);
  EXPECT_EQ(other->getFormCuts(), OdArray<OdDbObjectId>({theirs}));
}

// A section laid along a cut line and the bar cuts of its view: a bar's cut lands where the section's image
// puts the bar's point, read through the image's own frame and the section's, whichever way the line runs
// (the section's axes, and so the view's mirror, follow the line).
TEST_F(CutViewCreation, ABarCutLandsWhereTheSectionPutsItsBar) {
  const struct {
    double fromY, toY;
  } lines[] = {{-100, 500}, {500, -100}};
  // The bar stands through the element at x 100, y 100, from z 0.5 down 1000.
  const OdGePoint3d barPoints[2] = {{100, 100, 0.5}, {100, 100, -999.5}};
  element();
  for (const auto& line : lines) {
    SCOPED_TRACE(testing::Message() << line.fromY << " to " << line.toY);
    fill(false);
    SetCutViewCreationMode(0);
    data.cutStart = OdGePoint3d(90, line.fromY, 0);
    data.cutEnd = OdGePoint3d(90, line.toY, 0);
    data.cutPlane = OdGePlane(OdGePoint3d(90, 0, 0), OdGeVector3d::kXAxis);
    data.depthVector = OdGeVector3d(50, 0, 0);
    const OdGePoint3d at(3000, 0, 0);
    OdDbObjectId made;
    ASSERT_EQ(CreateCutView(&at, &made, true), 0);
    YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
    const OdArray<OdDbObjectId> images = view->getFormworkCuts2d();
    ASSERT_EQ(images.size(), 1u);
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(images[0].openObject());
    YlRcFormworkCutPtr section = YlRcFormworkCut::cast(image->get3dCut().openObject());
    ASSERT_FALSE(section.isNull());
    // Where the image draws a point of the section: its section coordinates laid along the image's axes.
    OdGePoint3d so, io;
    OdGeVector3d sx, sy, sz, ix, iy, iz;
    section->getCoordSystem(so, sx, sy, sz);
    image->getCoordSys(io, ix, iy, iz);
    const double scale = image->getScale();
    auto drawn = [&](const OdGePoint3d& p) {
      const OdGeVector3d d = p - so;
      return io + ix * (d.dotProduct(sx) * scale) + iy * (d.dotProduct(sy) * scale);
    };
    OdArray<OdDbObjectId> bars;
    view->getBarCutsId(bars);
    ASSERT_EQ(bars.size(), 1u);
    YlRcBarCutPtr cut = YlRcBarCut::cast(bars[0].openObject());
    const YlRcBarVertexArray* vertices = cut->getVertices();
    ASSERT_TRUE(vertices && vertices->length() == 2);
    for (int i = 0; i < 2; ++i) {
      OdGePoint3d landed = vertices->getAt(i)->axisPoint;
      landed.z = 0.0;
      OdGePoint3d expected = drawn(barPoints[i]);
      expected.z = 0.0;
      EXPECT_TRUE(landed.isEqualTo(expected, OdGeTol(1e-6))) << i << ": " << landed.x << " " << landed.y << " not "
                                                             << expected.x << " " << expected.y;
    }
    // The bar lies inside the section's width, 100 from its edge at y 0.
    OdGeExtents3d box;
    ASSERT_EQ(image->getGeomExtents(box), eOk);
    const OdGePoint3d top = vertices->getAt(0)->axisPoint;
    EXPECT_NEAR(std::min(top.x - box.minPoint().x, box.maxPoint().x - top.x), 100.0, 1e-6);
  }
}

// The cut from chosen 3D cuts: one gives its own plane and depth; of two whose depths agree the plane of
// the one whose depth points to the other, the depth the longer of its own and the way on through the
// other; of two that disagree, the way to the other.
TEST_F(CutViewCreation, TheCutIsChosenFromThe3dCuts) {
  struct Case {
    double secondZ;
    OdGeVector3d firstDepth, secondDepth;
    int plane;  // whose plane: 0 the first, 1 the second
    OdGeVector3d depth;
  } cases[] = {
      {-300, {0, 0, -100}, {0, 0, -100}, 0, {0, 0, -400}},
      {-300, {0, 0, -500}, {0, 0, -100}, 0, {0, 0, -500}},
      {300, {0, 0, -100}, {0, 0, -100}, 1, {0, 0, -400}},
      {-300, {0, 0, -100}, {0, 0, 100}, 0, {0, 0, -300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secondZ << " " << c.firstDepth.z << " " << c.secondDepth.z);
    formwork = append(YlRcFormwork::createObject().get());
    const OdDbObjectId one = cut(formwork, 0.0, c.firstDepth), two = cut(formwork, c.secondZ, c.secondDepth);
    SetCurrentCutViewData(&data);
    ChosenFormworkCuts() = OdArray<OdDbObjectId>({one, two});
    OdDbObjectId chosen;
    ASSERT_TRUE(ChooseCutFrom3dCuts(chosen));
    EXPECT_EQ(chosen, c.plane == 0 ? one : two);
    EXPECT_TRUE(data.cutPlane.pointOnPlane().isEqualTo(OdGePoint3d(0, 0, c.plane == 0 ? 0.0 : c.secondZ), kClose));
    EXPECT_TRUE(data.depthVector.isEqualTo(c.depth, kClose)) << data.depthVector.z;
    EXPECT_TRUE(ChosenFormworkCuts().isEmpty());
  }
  // A single cut: its own plane and depth.
  formwork = append(YlRcFormwork::createObject().get());
  const OdDbObjectId single = cut(formwork, 250.0, OdGeVector3d(0, 0, -40));
  ChosenFormworkCuts() = OdArray<OdDbObjectId>({single});
  OdDbObjectId chosen;
  ASSERT_TRUE(ChooseCutFrom3dCuts(chosen));
  EXPECT_EQ(chosen, single);
  EXPECT_TRUE(data.cutPlane.pointOnPlane().isEqualTo(OdGePoint3d(0, 0, 250), kClose));
  EXPECT_EQ(data.depthVector, OdGeVector3d(0, 0, -40));
  EXPECT_FALSE(ChooseCutFrom3dCuts(chosen));  // the list is empty now
}

// ChangeText answers 1 with nothing dragged; a dragged title takes the record's texts and height; a
// missing style answers 0.
TEST_F(CutViewCreation, ChangeTextEditsTheDraggedTitle) {
  element();
  fill();
  EXPECT_EQ(ChangeText(), 1);
  YlRcCutViewPtr view(new YlRcCutView(formwork, first), kOdRxObjAttach);
  {
    YlRcCutViewJig jig(view.get(), 0.0);
    ASSERT_TRUE(MakeCutViewTitle(&jig));
    OdDbTextPtr title(jig.m_title, kOdRxObjAttach);
    jig.m_title = nullptr;
    EXPECT_EQ(title->textString(), OdString(u"Section A-A"));
    copy(data.description, u"Detail");
    data.textHeight = 35.0;
    EXPECT_EQ(ChangeText(), 1);
    EXPECT_EQ(title->textString(), OdString(u"Detail A-A"));
    EXPECT_EQ(title->height(), 35.0);
    copy(data.textStyle, u"NOSUCHSTYLE");
    EXPECT_EQ(ChangeText(), 0);
    EXPECT_EQ(title->textString(), OdString(u"Detail A-A"));
  }
  // The jig gone, nothing is dragged.
  EXPECT_EQ(ChangeText(), 1);
}

// ---- the edit record

class CutViewEditData : public CutViewCreation {
public:
  void TearDown() override {
    SetEditedCutViewData(nullptr);
    CutViewCreation::TearDown();
  }
  // A view made at (3000, 0) without texts; its id.
  OdDbObjectId plainView() {
    element();
    fill(false);
    SetCutViewCreationMode(3);
    ChosenFormworkCuts().append(first);
    const OdGePoint3d at(3000, 0, 0);
    OdDbObjectId made;
    EXPECT_EQ(CreateCutView(&at, &made, true), 0);
    fill(true);
    return made;
  }
  static OdGeExtents3d extentsOf(const OdDbObjectId& id) {
    OdGeExtents3d box;
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    if (!e.isNull()) e->getGeomExtents(box);
    return box;
  }
  CCutViewData edited;
};

// Outside the edit of several views nothing changes; inside it a view without texts gets the title at
// the top left of its extents, the label and the element text 1.5 heights under it, linked; the title
// switched off takes all three and the link away whatever their own switches say.
TEST_F(CutViewEditData, TheTextsFollowTheTitleSwitch) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  ASSERT_FALSE(view.isNull());
  view->setCutViewEditData(&data, true);
  EXPECT_TRUE(view->getTextId().isNull());

  SetEditedCutViewData(&edited);
  const OdGeExtents3d box = extentsOf(made);
  copy(data.elementCount, u"2");
  copy(data.cutName, u"K");
  view->setCutViewEditData(&data, true);
  const OdGePoint3d corner(box.minPoint().x, box.maxPoint().y, 0);
  OdDbTextPtr title = OdDbText::cast(view->getTextId().openObject());
  ASSERT_FALSE(title.isNull());
  EXPECT_EQ(title->textString(), OdString(u"Section A-A"));
  EXPECT_TRUE(title->position().isEqualTo(corner, kClose));
  EXPECT_EQ(title->rotation(), 0.0);
  EXPECT_EQ(title->height(), 20.0);
  YlRcCutViewScalePtr label = YlRcCutViewScale::cast(view->getScaleId().openObject());
  ASSERT_FALSE(label.isNull());
  EXPECT_TRUE(label->position().isEqualTo(corner + OdGeVector3d(0, -30, 0), kClose));
  EXPECT_EQ(label->rotation(), 0.0);
  OdChar name[100] = {};
  OdDbObjectId textId;
  ASSERT_EQ(view->getDrawElement(name, 100, textId), 0);
  EXPECT_EQ(OdString(name), OdString(u"Beam"));
  OdDbTextPtr element = OdDbText::cast(textId.openObject());
  ASSERT_FALSE(element.isNull());
  EXPECT_EQ(element->textString(), OdString(u"Beam 2"));
  EXPECT_TRUE(element->position().isEqualTo(corner + OdGeVector3d(0, -60, 0), kClose));
  EXPECT_EQ(OdString(view->getCutName()), OdString(u"K"));

  // Read back: the switches, the element and the title's look.
  CCutViewData back;
  view->getCutViewEditData(&back);
  EXPECT_TRUE(back.showName && back.showScale && back.showElement);
  EXPECT_EQ(OdString(back.elementName), OdString(u"Beam"));
  EXPECT_EQ(OdString(back.description), OdString(u"Section"));
  EXPECT_EQ(OdString(back.scaleText), OdString(u"M"));
  EXPECT_EQ(OdString(back.cutName), OdString(u"K"));
  EXPECT_EQ(back.textHeight, 20.0);

  // A second edit keeps the texts where they are, in the new height.
  data.textHeight = 10.0;
  view->setCutViewEditData(&data, false);
  EXPECT_EQ(view->getTextId(), title->objectId());
  EXPECT_TRUE(OdDbText::cast(view->getTextId().openObject())->position().isEqualTo(corner, kClose));
  EXPECT_TRUE(OdDbText::cast(view->getScaleId().openObject())->position().isEqualTo(corner + OdGeVector3d(0, -30, 0),
                                                                                      kClose));
  EXPECT_EQ(OdDbText::cast(view->getScaleId().openObject())->height(), 10.0);

  data.showName = false;
  view->setCutViewEditData(&data, true);
  EXPECT_TRUE(view->getTextId().isNull());
  EXPECT_TRUE(view->getScaleId().isNull());
  EXPECT_EQ(view->getDrawElement(nullptr, 0, textId), 126);
  EXPECT_TRUE(title->objectId().openObject(OdDb::kForRead, true)->isErased());
  EXPECT_TRUE(label->objectId().openObject(OdDb::kForRead, true)->isErased());
  EXPECT_TRUE(element->objectId().openObject(OdDb::kForRead, true)->isErased());
}

// The record's scale scales the 2D cuts about the view origin by its ratio to the view's; a change within
// 1e-5 does not, a record scale of 0 or less is not taken, and a view without a scale takes the record's
// without scaling.
TEST_F(CutViewEditData, TheScaleOfTheRecordScalesThe2dCuts) {
  const OdDbObjectId made = plainView();
  SetEditedCutViewData(&edited);
  data.showName = false;
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  const OdDbObjectId image = view->getFormworkCuts2d()[0];
  const OdGePoint3d origin = view->getCutOrigin();
  const OdGeExtents3d before = extentsOf(image);
  struct Case {
    double scale;
    double expectedViewScale;
    double factor;  // of the image against the first extents
  } cases[] = {{2.0, 2.0, 2.0}, {2.0 + 1e-6, 2.0 + 1e-6, 2.0}, {0.0, 2.0 + 1e-6, 2.0}, {-1.0, 2.0 + 1e-6, 2.0},
               {1.0 + 1e-6, 1.0 + 1e-6, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    data.scale = c.scale;
    view->setCutViewEditData(&data, true);
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), c.expectedViewScale);
    const OdGeExtents3d now = extentsOf(image);
    EXPECT_TRUE(now.minPoint().isEqualTo(origin + (before.minPoint() - origin) * c.factor, OdGeTol(1e-3)));
    EXPECT_TRUE(now.maxPoint().isEqualTo(origin + (before.maxPoint() - origin) * c.factor, OdGeTol(1e-3)));
  }
  // Without a scale the view takes the record's as it stands.
  view->setScaleFactor(0.0);
  data.scale = 3.0;
  view->setCutViewEditData(&data, true);
  EXPECT_EQ(view->getScaleFactor(), 3.0);
  EXPECT_TRUE(extentsOf(image).maxPoint().isEqualTo(origin + (before.maxPoint() - origin), OdGeTol(1e-3)));
}

// Texts longer than the record's fields arrive cut to 99 characters and the terminator; the field after
// each keeps its value.
TEST_F(CutViewEditData, LongTextsAreCutToTheRecord) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  const OdString longText(u'W', 150);
  view->setCutDescription(longText.c_str());
  view->setCutDescriptionName(longText.c_str());
  view->setCutDescriptionLayer(longText.c_str());
  OdChar* name = new OdChar[151];
  for (int i = 0; i < 150; ++i) name[i] = u'N';
  name[150] = u'\0';
  view->setCutName(name);
  CCutViewData back;
  back.descFormat = 77;
  back.barDrawNotPerPar = 55;
  view->getCutViewEditData(&back);
  for (const char16_t* field : {back.description, back.descriptionName, back.descriptionLayer, back.cutName}) {
    EXPECT_EQ(field[98] != u'\0' && field[99] == u'\0', true);
  }
  EXPECT_EQ(OdString(back.cutName), OdString(u'N', 99));
  EXPECT_EQ(back.descFormat, view->getDescFormat());
  EXPECT_EQ(OdString(back.markTextStyle), OdString(u"STANDARD"));  // no mark: the mark's fields stay
  EXPECT_FALSE(back.showElement);
  view->getCutViewEditData(nullptr);
}

// Without a cut line mark the view's cut is made again through the origin of its formwork cut, its bar
// cut kept once.
TEST_F(CutViewEditData, TheCutIsMadeAgainFromTheFormworkCut) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  view->setCutPlane(OdGePlane(OdGePoint3d(0, 0, 40), OdGeVector3d::kZAxis));
  view->controlVisibility(nullptr);
  EXPECT_NEAR(view->getCutPlane().pointOnPlane().z, 0.0, 1e-9);
  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  EXPECT_EQ(bars.size(), 1u);
}

}  // namespace

namespace {

// ---- names

TEST_F(CutViewCreation, CutNamesDescriptionNamesAndWeights) {
  // The description name by format.
  struct Format {
    int format;
    const char16_t* name;
  } formats[] = {{0, u""}, {1, u"A - A"}, {2, u"A-A"}, {3, u"A"}, {7, u""}};
  YlRcCutViewPtr view = YlRcCutView::createObject();
  for (const Format& f : formats) {
    view->setDescFormat(f.format);
    view->setCutDescName(u"A");
    OdChar buffer[100] = {};
    view->getCutDescriptionName(buffer);
    EXPECT_EQ(OdString(buffer), OdString(f.name)) << f.format;
  }
  // Weights: exact up to nine characters, held at the limit beyond, never wrapping round.
  struct Weight {
    const char16_t* name;
    int64_t weight;
  } weights[] = {{u"", 0},
                 {u"A", 32},
                 {u"AB", 32 * 94 + 33},
                 {u"ABC", (32 * 94 + 33) * 94 + 34},
                 {u"~~~~", 93LL * 94 * 94 * 94 + 93LL * 94 * 94 + 93LL * 94 + 93},
                 {u"~~~~~", 94LL * 94 * 94 * 94 * 94 - 1},
                 {u"~~~~~~", 94LL * 94 * 94 * 94 * 94 * 94 - 1},
                 {u"~~~~~~~~~~~~", std::numeric_limits<int64_t>::max()}};
  for (const Weight& w : weights) EXPECT_EQ(CutNameWeight(w.name), w.weight) << win::utf16ToUtf8(w.name);
  EXPECT_LT(CutNameWeight(u"ZZZZZ"), CutNameWeight(u"AAAAAA"));
}

TEST_F(CutViewCreation, TheNextCutNameFollowsTheHeaviest) {
  struct Case {
    std::vector<const char16_t*> names;
    const char16_t* next;
  } cases[] = {{{}, u"1"}, {{u"A", u"B"}, u"C"}, {{u"B", u"CC"}, u"CD"}, {{u"Z"}, u"["}};
  for (const Case& c : cases) {
    ScratchDrawing scratch;
    for (const char16_t* name : c.names) {
      YlRcCutViewPtr view = YlRcCutView::createObject();
      OdChar* own = new OdChar[4]{};
      for (int i = 0; name[i]; ++i) own[i] = name[i];
      view->setCutName(own);
      OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(view.get());
    }
    OdChar* next = YlRcCutView::setLastCutName();
    EXPECT_EQ(OdString(next), OdString(c.next));
    delete[] next;
  }
  // Views named in turn after one walk get the names a walk before each would give them.
  ScratchDrawing scratch;
  std::vector<YlRcCutViewPtr> views;
  for (const char16_t* name : {u"B", u"CC", u"A"}) {
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setCutName(new OdChar[3]{name[0], name[1], 0});
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(view.get());
    views.push_back(view);
  }
  bool walked = false;
  OdString highest = YlRcCutView::highestCutName(walked);
  ASSERT_TRUE(walked);
  EXPECT_EQ(highest, OdString(u"CC"));
  for (const char16_t* expected : {u"CD", u"CE", u"CF"}) {
    OdChar* once = YlRcCutView::nextCutName(highest, walked);
    OdChar* walking = YlRcCutView::setLastCutName();
    EXPECT_EQ(OdString(once), OdString(expected));
    EXPECT_EQ(OdString(walking), OdString(expected));
    delete[] walking;
    views.back()->setCutName(once);  // the last view takes it, as a copy is named
  }
}

// A frame collapsed to a point erases the view; the ids the mapping cloned are translated, the others stay.
TEST_F(CutViewCreation, CollapsedViewsGoAndCopiedIdsAreTranslated) {
  YlRcCutViewPtr view(new YlRcCutView(), kOdRxObjAttach);
  append(view.get());
  view->updateExtents();
  EXPECT_TRUE(view->isErased());

  const OdDbObjectId a = append(OdDbLine::createObject().get()), b = append(OdDbLine::createObject().get());
  const OdDbObjectId c = append(OdDbLine::createObject().get()), d = append(OdDbLine::createObject().get());
  YlRcCutViewPtr copy(new YlRcCutView(a, b), kOdRxObjAttach);
  append(copy.get());
  copy->appendCutCuts2d(a);
  copy->appendCutCuts2d(b);
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcCopy);
  mapping->assign(OdDbIdPair(a, c, true));
  mapping->assign(OdDbIdPair(b, d, false));
  copy->xlateCopyAll(*mapping);
  EXPECT_EQ(copy->getFormworkId(), c);
  EXPECT_EQ(copy->getFormworkCutId(), b);
  EXPECT_EQ(copy->getFormworkCuts2d(), OdArray<OdDbObjectId>({c, b}));
}

}  // namespace

namespace {

// ---- following the drawing

class CutViewChanges : public CutViewEditData {
public:
  // A bar of the straight definition standing at (x, 100) from z up along Z, listed by the cut.
  OdDbObjectId standingBar(const OdDbObjectId& cut, double x, double z) {
    const OdDbObjectId definition = addStraightBar(drawing.get());
    const OdDbObjectId id = append(new YlRcBarReference(OdGePoint3d(x, 100, z), OdGeVector3d::kZAxis,
                                                        OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, cut, definition,
                                                        YlRcCoverArray(), 1.0));
    YlRcFormworkCut::cast(cut.openObject(OdDb::kForWrite))->appendBarReference(id);
    return id;
  }
  static OdArray<OdDbObjectId> barsOf(const OdDbObjectId& view) {
    OdArray<OdDbObjectId> bars;
    YlRcCutView::cast(view.openObject())->getBarCutsId(bars);
    return bars;
  }
  static DocIdArraysItem record(const OdDbObjectId& reference, const char16_t* command = u"MOVE") {
    DocIdArraysItem item;
    item.setText(command);
    item.referenceId = reference;
    return item;
  }
  // The view's formwork cut changed by the matrix, and the view told.
  void changeFormworkCut(YlRcCutView* view, const OdGeMatrix3d& change) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(first.openObject(OdDb::kForWrite));
    cut->transformBy(change);
    view->notifyChange(cut.get(), nullptr);
    cut->downgradeOpen();
  }
  // The view's cut plane through z = planeZ, its depth depthZ along Z.
  static void expectCut(const YlRcCutView* view, double planeZ, double depthZ, const char* what) {
    EXPECT_NEAR(view->getCutPlane().distanceTo(OdGePoint3d(0, 0, planeZ)), 0.0, 1e-6) << what;
    EXPECT_TRUE(view->getCutDepthView().isEqualTo(OdGeVector3d(0, 0, depthZ), OdGeTol(1e-6))) << what;
  }
  // The mark tells the view its new cut plane and depth.
  static void markSets(YlRcCutView* view, YlRcCutViewMark* mark, OdGePlane plane, OdGeVector3d depth) {
    OdArray<void*> list;
    list.append(&plane);
    list.append(&depth);
    view->notifyChange(mark, &list);
  }
};

// A bar cut erased leaves the view's list, brought back joins it once; one not listed changes nothing.
TEST_F(CutViewChanges, ErasedBarCutsLeaveTheListOnce) {
  const OdDbObjectId made = plainView();
  const OdDbObjectId bar = barsOf(made)[0];
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  YlRcBarCutPtr cut = YlRcBarCut::cast(bar.openObject());
  struct Step {
    bool erasing;
    size_t count;
  } steps[] = {{false, 1}, {true, 0}, {true, 0}, {false, 1}, {false, 1}};
  for (const Step& step : steps) {
    view->notifyErase(cut.get(), step.erasing);
    OdArray<OdDbObjectId> bars;
    view->getBarCutsId(bars);
    EXPECT_EQ(bars.size(), step.count) << step.erasing;
  }
  view->notifyErase(nullptr, true);
  view->notifyErase(OdDbLine::cast(append(OdDbLine::createObject().get()).openObject()).get(), true);
  EXPECT_EQ(barsOf(made).size(), 1u);
}

// A definition's notice: lists of one or three entries change nothing; the view's cut of the reference is
// told; without one no cut is made (that waits for the command's end).
TEST_F(CutViewChanges, ADefinitionNoticeTellsTheCutsOfItsReference) {
  const OdDbObjectId made = plainView();
  const OdDbObjectId old = barsOf(made)[0];
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(first.openObject());
  OdDbObjectId reference = bar;
  YlRcBarReferencePtr referenceObject = YlRcBarReference::cast(bar.openObject());
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(referenceObject->getBarDefinitionId().openObject());
  referenceObject.release();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  OdArray<void*> one, two, three;
  one.append(cut.get());
  two = one;
  two.append(&reference);
  three = two;
  three.append(&reference);
  for (OdArray<void*>* list : {&one, &three, &two, &two}) view->notifyChange(definition.get(), list);
  EXPECT_EQ(barsOf(made), OdArray<OdDbObjectId>({old}));
  EXPECT_EQ(modelCount(YlRcBarCut::desc()), 1u);

  view->removeBarCutId(old);
  YlRcBarCut::cast(old.openObject(OdDb::kForWrite))->erase(true);
  view->notifyChange(definition.get(), &two);
  EXPECT_TRUE(barsOf(made).isEmpty());
  EXPECT_EQ(modelCount(YlRcBarCut::desc()), 0u);
}

// The view's formwork cut moved (flag 1) carries the cut plane along; a grip change (flag 2) only tells
// the 2D cuts.
TEST_F(CutViewChanges, TheCutFollowsItsFormworkCut) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  const double before = view->getCutPlane().pointOnPlane().z;
  {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(first.openObject(OdDb::kForWrite));
    cut->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 50)));
    ASSERT_EQ(cut->getModifyFlag() & 1, 1);
    view->notifyChange(cut.get(), nullptr);
    cut->downgradeOpen();
  }
  EXPECT_NEAR(view->getCutPlane().pointOnPlane().z, before + 50, 1e-6);
  EXPECT_NEAR(view->getCutPlane().distanceTo(OdGePoint3d(0, 0, 50)), 0.0, 1e-6);
}

// A cut 200 below its formwork cut's origin, 300 deep, through each change of the formwork cut in turn:
// a scaling, which the bars refuse, leaves it on them; a move or a turn after it carries it from where the
// formwork cut is then.
TEST_F(CutViewChanges, TheCutStaysOnItsBarsWhenItsFormworkCutIsScaled) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  markSets(view.get(), mark.get(), OdGePlane(OdGePoint3d(0, 0, -200), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -300));
  ASSERT_NEAR(view->getCutPlane().pointOnPlane().z, -200.0, 1e-9);
  const struct {
    const char* what;
    OdGeMatrix3d change;
    double planeZ, depthZ;
  } steps[] = {
      {"scaled 2 about a point above it", OdGeMatrix3d::scaling(2.0, OdGePoint3d(0, 0, 100)), -200, -300},
      {"then moved up 50", OdGeMatrix3d::translation(OdGeVector3d(0, 0, 50)), -150, -300},
      {"then scaled 0.5 about a far point", OdGeMatrix3d::scaling(0.5, OdGePoint3d(5e6, 5e6, 150)), -150, -300},
      {"then scaled 3 about its own origin", OdGeMatrix3d::scaling(3.0, OdGePoint3d(0, 0, -150)), -150, -300},
      {"then turned over about the X axis", OdGeMatrix3d::rotation(OdaPI, OdGeVector3d::kXAxis), 150, 300},
  };
  for (const auto& step : steps) {
    changeFormworkCut(view.get(), step.change);
    expectCut(view.get(), step.planeZ, step.depthZ, step.what);
  }
}

// A units change scales the bars with their formwork cut: the cut 200 below it and 300 deep scales with
// them, about the point the change scales about.
TEST_F(CutViewChanges, AUnitsChangeScalesTheCutAndItsDepth) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  markSets(view.get(), mark.get(), OdGePlane(OdGePoint3d(0, 0, -200), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -300));
  const struct {
    const char* what;
    OdGeMatrix3d change;
    double planeZ, depthZ;
  } steps[] = {
      {"halved about the origin", OdGeMatrix3d::scaling(0.5), -100, -150},
      {"then 4 times about a point above it", OdGeMatrix3d::scaling(4.0, OdGePoint3d(0, 0, 100)), -700, -600},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(runAsCommand(u"AECDWGUNITSSETUP", [&] { changeFormworkCut(view.get(), step.change); }));
    expectCut(view.get(), step.planeZ, step.depthZ, step.what);
  }
}

// A mark set to ignore its next move is not followed; otherwise the new plane and depth are taken, and a
// bar out of the new depth loses its cut.
TEST_F(CutViewChanges, AMovedMarkMovesTheCut) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  OdGePlane plane(OdGePoint3d(0, 0, -5000), OdGeVector3d::kZAxis);
  const OdGeVector3d depth(0, 0, -10);
  mark->setMarkNoTransformBy(true);
  markSets(view.get(), mark.get(), plane, depth);
  EXPECT_NEAR(view->getCutPlane().pointOnPlane().z, 0.0, 1e-9);
  mark->setMarkNoTransformBy(false);
  OdArray<void*> short_list;
  short_list.append(&plane);
  view->notifyChange(mark.get(), &short_list);
  EXPECT_NEAR(view->getCutPlane().pointOnPlane().z, 0.0, 1e-9);
  markSets(view.get(), mark.get(), plane, depth);
  EXPECT_NEAR(view->getCutPlane().pointOnPlane().z, -5000.0, 1e-9);
  EXPECT_EQ(view->getCutDepthView(), depth);
  EXPECT_TRUE(barsOf(made).isEmpty());
  EXPECT_EQ(modelCount(YlRcBarCut::desc()), 0u);
}

// The change record of a command: records of the copy-all command only leave the view alone; a new bar of
// the element in the depth gets its cut, placed; a bar cut whose reference was erased goes and is noted.
// Each record's formwork cut is judged by itself: the second one's parallel cut joins the view's list.
TEST_F(CutViewChanges, TheChangeRecordOfACommand) {
  const OdDbObjectId made = plainView();
  const OdDbObjectId old = barsOf(made)[0];
  // A second cut of the element, parallel and out of the depth, listing a bar that lies in the depth.
  const OdDbObjectId lower = cut(formwork, -1000.0, OdGeVector3d(0, 0, -500));
  const OdDbObjectId inFirst = standingBar(first, 600, -300.5);
  const OdDbObjectId inLower = standingBar(lower, 300, -400.5);
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));

  YlRcDocData copies;
  copies.barReferenceChanges.append(record(inFirst, u"YLRCCOPYALL"));
  view->notifyChange(copies);
  EXPECT_EQ(barsOf(made).size(), 1u);
  EXPECT_TRUE(copies.barReferenceChanges.isEmpty());

  YlRcDocData changes;
  changes.barReferenceChanges.append(record(inFirst));
  changes.barReferenceChanges.append(record(inLower));
  view->notifyChange(changes);
  const OdArray<OdDbObjectId> bars = barsOf(made);
  ASSERT_EQ(bars.size(), 3u);
  for (const OdDbObjectId& id : bars) {
    YlRcBarCutPtr barCut = YlRcBarCut::cast(id.openObject());
    EXPECT_EQ(barCut->getCutViewId(), made);
    OdGeExtents3d box;
    EXPECT_EQ(barCut->getGeomExtents(box), eOk);
  }
  EXPECT_TRUE(view->getFormCuts().contains(lower));

  // The first bar erased without its cut (which it no longer lists): the cut goes with the next record
  // and is noted.
  {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(bar.openObject(OdDb::kForWrite));
    reference->removeBarCutId(old);
    reference->erase(true);
  }
  ASSERT_FALSE(old.isErased());
  YlRcDocData after;
  after.barReferenceChanges.append(record(inFirst));
  view->notifyChange(after);
  EXPECT_FALSE(barsOf(made).contains(old));
  EXPECT_TRUE(old.isErased());
  ASSERT_EQ(after.eraseRecords.erasedBarCuts.size(), 1u);
  EXPECT_EQ(after.eraseRecords.erasedBarCuts[0].objectId, old);
}

// With its own formwork cut gone, the view cannot tell where a new bar's cut goes: the cut is made and
// listed but left unplaced, never given a frame of zero axes.
TEST_F(CutViewChanges, ABarCutIsNotPlacedWithoutTheViewsCut) {
  const OdDbObjectId made = plainView();
  // A cut of the element square to X, listing a bar that stands in the view's depth.
  YlRcFormworkCutPtr square = YlRcFormworkCut::createObject();
  square->setFormworkId(formwork);
  square->setCoordSystem(OdGePoint3d(600, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  OdDbObjectId side = append(square.get());
  square.release();
  YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(side, false);
  const OdDbObjectId standing = standingBar(side, 600, -300.5);
  YlRcFormworkCut::cast(first.openObject(OdDb::kForWrite))->erase(true);
  const OdArray<OdDbObjectId> before = barsOf(made);
  YlRcDocData changes;
  changes.barReferenceChanges.append(record(standing));
  YlRcCutView::cast(made.openObject(OdDb::kForWrite))->notifyChange(changes);
  ASSERT_EQ(barsOf(made).size(), before.size() + 1);
  for (const OdDbObjectId& id : barsOf(made)) {
    if (before.contains(id)) continue;
    YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject());
    ASSERT_FALSE(cut.isNull());
    EXPECT_GT(std::abs(cut->getCutMatrix().det()), 1e-9);
  }
}

}  // namespace

namespace {

// ---- the view as a whole

class CutViewWhole : public CutViewChanges {
public:
  // A view with its title, label and element text, its bar cut and its 2D cut; the ids.
  struct Parts {
    OdDbObjectId view, title, label, element, bar, image;
  };
  Parts texted() {
    Parts p;
    p.view = plainView();
    SetEditedCutViewData(&edited);
    {
      YlRcCutViewPtr view = YlRcCutView::cast(p.view.openObject(OdDb::kForWrite));
      view->setCutViewEditData(&data, true);
      p.title = view->getTextId();
      p.label = view->getScaleId();
      view->getDrawElement(nullptr, 0, p.element);
      p.bar = barsOf(p.view)[0];
      p.image = view->getFormworkCuts2d()[0];
    }
    SetEditedCutViewData(nullptr);
    return p;
  }
  static bool erased(const OdDbObjectId& id) { return id.openObject(OdDb::kForRead, true)->isErased(); }
  bool listed(const OdDbObjectId& view) const {
    OdArray<OdDbObjectId> views;
    YlRcFormwork::cast(formwork.openObject())->getCutViews(views);
    return views.contains(view);
  }
};

// Erased, the view takes its texts, cut line mark, bar cut, 2D cut and the formwork's listing along, on a
// locked layer too (locked again afterwards); brought back outside undo (OOPS), all of them return. Under
// YLRCDRAWINGEXPLODE the texts stay.
TEST_F(CutViewWhole, ErasedWithItsContent) {
  const Parts p = texted();
  const OdDbObjectId mark = append(YlRcCutViewMark::createObject().get());
  YlRcCutView::cast(p.view.openObject(OdDb::kForWrite))->appendCutLine(mark);
  const OdDbObjectId layer = OdDbEntity::cast(p.title.openObject())->layerId();
  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsLocked(true);
  ASSERT_TRUE(listed(p.view));
  OdDbEntity::cast(p.view.openObject(OdDb::kForWrite))->erase(true);
  for (const OdDbObjectId& id : {p.title, p.label, p.element, p.bar, p.image, mark}) EXPECT_TRUE(erased(id));
  EXPECT_FALSE(listed(p.view));
  EXPECT_TRUE(OdDbLayerTableRecord::cast(layer.openObject())->isLocked());

  OdDbEntity::cast(p.view.openObject(OdDb::kForWrite, true))->erase(false);
  for (const OdDbObjectId& id : {p.bar, p.image, p.title, p.label, p.element, mark}) EXPECT_FALSE(erased(id));
  EXPECT_TRUE(listed(p.view));
  EXPECT_EQ(barsOf(p.view).size(), 1u);
  EXPECT_TRUE(OdDbLayerTableRecord::cast(layer.openObject())->isLocked());
  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsLocked(false);

  // A text erased by itself before the view stays erased when the view comes back.
  const Parts r = texted();
  OdDbEntity::cast(r.element.openObject(OdDb::kForWrite))->erase(true);
  OdDbEntity::cast(r.view.openObject(OdDb::kForWrite))->erase(true);
  OdDbEntity::cast(r.view.openObject(OdDb::kForWrite, true))->erase(false);
  for (const OdDbObjectId& id : {r.title, r.label}) EXPECT_FALSE(erased(id));
  EXPECT_TRUE(erased(r.element));

  const Parts q = texted();
  ASSERT_TRUE(runAsCommand(u"YLRCDRAWINGEXPLODE",
                           [&] { OdDbEntity::cast(q.view.openObject(OdDb::kForWrite))->erase(true); }));
  for (const OdDbObjectId& id : {q.title, q.label, q.element}) EXPECT_FALSE(erased(id));
  for (const OdDbObjectId& id : {q.bar, q.image}) EXPECT_TRUE(erased(id));
}

}  // namespace

namespace {

// The frame snaps: end points of edge 3 by the nearer end, its middle, the nearest point clamped to the
// edge; a negative marker is edge 0, one past the corners and a view without a frame give nothing. The
// explode gives the frame alone, with the view's look.
TEST_F(CutViewWhole, FrameSnapsAndExplode) {
  const OdDbObjectId made = plainView();
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject(OdDb::kForWrite));
  const OdGePoint3dArray c = view->getCorners();
  ASSERT_EQ(c.size(), 4u);
  struct Case {
    OdDb::OsnapMode mode;
    OdGsMarker marker;
    OdGePoint3d pick;
    int count;
    OdGePoint3d expected;
  } cases[] = {
      {OdDb::kOsModeEnd, 3, c[3] + (c[0] - c[3]) * 0.2, 1, c[3]},
      {OdDb::kOsModeEnd, 3, c[3] + (c[0] - c[3]) * 0.8, 1, c[0]},
      {OdDb::kOsModeMid, 3, c[3], 1, c[3] + (c[0] - c[3]) * 0.5},
      {OdDb::kOsModeNear, 0, c[0] + (c[1] - c[0]) * 0.25 + OdGeVector3d(0, -50, 0), 1, c[0] + (c[1] - c[0]) * 0.25},
      {OdDb::kOsModeNear, 0, c[0] - (c[1] - c[0]) * 2.0, 1, c[0]},
      {OdDb::kOsModeMid, -7, c[1], 1, c[0] + (c[1] - c[0]) * 0.5},
      {OdDb::kOsModeMid, 4, c[1], 0, OdGePoint3d()},
      {OdDb::kOsModeCen, 1, c[1], 0, OdGePoint3d()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.mode << " " << k.marker);
    OdGePoint3dArray points;
    OdIntArray geometry;
    EXPECT_EQ(view->getOsnapPoints(k.mode, k.marker, k.pick, k.pick, OdGeMatrix3d::kIdentity, points, geometry), eOk);
    ASSERT_EQ(static_cast<int>(points.size()), k.count);
    if (k.count) EXPECT_TRUE(points[0].isEqualTo(k.expected, kClose));
  }

  view->setColorIndex(3);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(view->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  OdDbEntityPtr frame = OdDbEntity::cast(pieces[0]);
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame->colorIndex(), 3);
  EXPECT_EQ(frame->layerId(), view->layerId());
  OdGeExtents3d box;
  ASSERT_EQ(frame->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(c[0], kClose));
  EXPECT_TRUE(box.maxPoint().isEqualTo(c[2], kClose));
  EXPECT_TRUE(view->wblockClone(*OdDbIdMapping::createObject(OdDb::kDcWblock), nullptr, true).isNull());

  YlRcCutViewPtr empty = YlRcCutView::createObject();
  OdGePoint3dArray none;
  OdIntArray geometry;
  EXPECT_EQ(empty->getOsnapPoints(OdDb::kOsModeEnd, 0, c[0], c[0], OdGeMatrix3d::kIdentity, none, geometry), eOk);
  EXPECT_TRUE(none.isEmpty());
  pieces.clear();
  EXPECT_EQ(empty->explode(pieces), eOk);
  EXPECT_TRUE(pieces.isEmpty());
}

}  // namespace

namespace {

OdGeExtents3d boxOf(const OdDbObjectId& id) {
  OdGeExtents3d box;
  OdDbEntity::cast(id.openObject())->getGeomExtents(box);
  return box;
}

// MOVE carries the bar cut, the 2D cut and the three texts along in the view's plane (a z translation
// does not move it); the single grip, at the middle of the frame, moves the view the same way; another
// grip index moves nothing.
TEST_F(CutViewWhole, MovedWithItsContent) {
  const Parts p = texted();
  const OdGeVector3d offset(250, -40, 0);
  std::vector<OdGeExtents3d> before;
  for (const OdDbObjectId& id : {p.bar, p.image, p.title, p.label, p.element}) before.push_back(boxOf(id));
  auto movedBy = [&](const OdGeVector3d& by) {
    int i = 0;
    for (const OdDbObjectId& id : {p.bar, p.image, p.title, p.label, p.element}) {
      const OdGeExtents3d now = boxOf(id);
      EXPECT_TRUE(now.minPoint().isEqualTo(before[i].minPoint() + by, OdGeTol(1e-3))) << i;
      EXPECT_TRUE(now.maxPoint().isEqualTo(before[i].maxPoint() + by, OdGeTol(1e-3))) << i;
      ++i;
    }
  };
  ASSERT_TRUE(runAsCommand(u"MOVE", [&] {
    OdDbEntity::cast(p.view.openObject(OdDb::kForWrite))->transformBy(
        OdGeMatrix3d::translation(offset + OdGeVector3d(0, 0, 75)));
  }));
  movedBy(offset);
  EXPECT_NEAR(YlRcCutView::cast(p.view.openObject())->getCutOrigin().z, 0.0, 1e-9);

  YlRcCutViewPtr view = YlRcCutView::cast(p.view.openObject(OdDb::kForWrite));
  OdGePoint3dArray grips;
  ASSERT_EQ(view->getGripPoints(grips), eOk);
  ASSERT_EQ(grips.size(), 1u);
  // The middle of the frame drawn, around the texts the edit added.
  OdGiRecorder recorder;
  recorder.draw(view.get());
  std::vector<OdGePoint3d> corners;
  for (const OdGiRecord& r : recorder.records())
    if (r.kind == OdGiRecord::kPolyline) corners = r.points;
  ASSERT_EQ(corners.size(), 5u);
  EXPECT_TRUE(grips[0].isEqualTo(corners[0] + (corners[2] - corners[0]) / 2.0, kClose));
  EXPECT_EQ(view->moveGripPointsAt(OdIntArray({1}), offset), eOk);
  movedBy(offset);
  ASSERT_TRUE(runAsCommand(u"GRIP_STRETCH", [&] { EXPECT_EQ(view->moveGripPointsAt(OdIntArray({0}), offset), eOk); }));
  view.release();
  movedBy(offset * 2.0);
}

}  // namespace
