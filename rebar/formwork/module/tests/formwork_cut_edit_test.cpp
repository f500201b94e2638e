// A formwork cut's edits and what its bars hear of them: grips and stretches in the cut's plane, the
// modify flag and matrix, the close that tells the bars, erasing with the bars, copies that join their
// element; the point operations behind the images of cuts.
#include "BarGeometry.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "YlRcBarReference.h"
#include "YlRcCutEntity.h"
#include "YlRcFormworkCut.h"
#include "YlShArc.h"
#include "YlShLine.h"
#include "formwork_env.h"

namespace {

using P = OdGePoint3d;
using Vec = OdGeVector3d;

// An entity listed as a bar of a cut that counts what the cut tells it.
class NotifyProbe : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(NotifyProbe);

public:
  YLRC_ENTITY_SHAPE_DEFAULTS
  void subClose() override { OdDbEntity::subClose(); }
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdResult dwgInFields(OdDbDwgFiler* filer) override { return YlRcEntity::dwgInFields(filer); }
  void dwgOutFields(OdDbDwgFiler* filer) const override { YlRcEntity::dwgOutFields(filer); }
  OdResult dxfInFields(OdDbDxfFiler* filer) override { return YlRcEntity::dxfInFields(filer); }
  void dxfOutFields(OdDbDxfFiler* filer) const override { YlRcEntity::dxfOutFields(filer); }
  OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
  OdResult ifcInFields(IFCFiler*) override { return eOk; }
  void notifyErase(const OdDbObject*, bool) override {}
  void notifyChange(const OdDbObject*, const OdArray<void*>* data) override {
    ++told;
    withShapes = withShapes || (data && !data->isEmpty());
  }
  static int told;
  static bool withShapes;
};
ODRX_DXF_DEFINE_MEMBERS(NotifyProbe, YlRcEntity, DBOBJECT_CONSTR, 1, 0, 1, u"NOTIFYPROBE", u"NotifyProbe | test")
int NotifyProbe::told = 0;
bool NotifyProbe::withShapes = false;

OdDbObjectId probeIn(OdDbDatabase* db, const OdDbObjectId& cut) {
  if (!NotifyProbe::desc()) NotifyProbe::rxInit();
  const OdDbObjectId id = appendToModelSpace(db, NotifyProbe::createObject().get());
  openAs<YlRcFormworkCut>(cut, OdDb::kForWrite)->appendBarReference(id);
  return id;
}

// A plan cut in model space holding the given entities as shapes.
OdDbObjectId cutOf(OdDbDatabase* db, std::initializer_list<OdDbEntity*> entities, const char16_t* name = u"A-A") {
  YlRcFormworkCutPtr cut(new YlRcFormworkCut(name, CutType::kPlan), kOdRxObjAttach);
  for (OdDbEntity* e : entities) cut->appendEntity(e);
  return appendToModelSpace(db, cut.get());
}

const YlShLine* lineAt(const YlRcFormworkCut* cut, uint32_t i) { return YlShLine::cast((*cut)[i]).get(); }

}  // namespace

// Grip and stretch offsets lose their part along the normal: a cut's points never leave its plane.
TEST(FormworkCutEdits, GripsAndStretchesStayInThePlane) {
  ScratchDrawing scratch;
  const OdDbObjectId id = cutOf(scratch.get(), {CreateLine(P(0, 0, 0), P(10, 0, 0)).get()});
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id, OdDb::kForWrite);
  OdGePoint3dArray grips;
  ASSERT_EQ(cut->getGripPoints(grips), eOk);
  ASSERT_EQ(cut->moveGripPointsAt(OdIntArray{2}, Vec(0, 5, 7)), eOk);
  EXPECT_TRUE(lineAt(cut.get(), 0)->endPoint().isEqualTo(P(10, 5, 0)));
  EXPECT_EQ(cut->getModifyFlag(), YlRcFormworkCut::kGripped);
  ASSERT_EQ(cut->moveStretchPointsAt(OdIntArray{0}, Vec(1, 0, 3)), eOk);
  EXPECT_TRUE(lineAt(cut.get(), 0)->startPoint().isEqualTo(P(1, 0, 0)));
  EXPECT_EQ(cut->getModifyFlag(), YlRcFormworkCut::kGripped | YlRcFormworkCut::kStretched);
}

// A cut moved alone takes its bars only within its plane; with its element selected in a command, or turned,
// in full.
TEST(FormworkCutEdits, ModifyMatrixOfTheMove) {
  const Vec move(10, 0, 5);
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(0.5, Vec::kZAxis);
  const struct {
    const char* what;
    bool elementSelected, inCommand;
    OdGeMatrix3d m;
    int32_t flag;
    OdGeMatrix3d expected;
    bool previousSet = false;  // the element selected by an earlier selection, not gripped
    bool cutGripped = false;   // the cut gripped with its element
  } rows[] = {
      {"alone", false, false, OdGeMatrix3d::translation(move), YlRcFormworkCut::kMoved,
       OdGeMatrix3d::translation(Vec(10, 0, 0))},
      {"with its element", true, true, OdGeMatrix3d::translation(move), YlRcFormworkCut::kMoved,
       OdGeMatrix3d::translation(move)},
      // The previous set is an earlier command's: the cut moves alone.
      {"its element selected before, no command", true, false, OdGeMatrix3d::translation(move),
       YlRcFormworkCut::kMoved, OdGeMatrix3d::translation(Vec(10, 0, 0)), true},
      // Gripped at the prompt with the cut, the element is moved with it, as a macro moves each object
      // gripped; a cut moved beside the gripped element, not gripped itself, moves alone.
      {"its element and it gripped, no command", true, false, OdGeMatrix3d::translation(move),
       YlRcFormworkCut::kMoved, OdGeMatrix3d::translation(move), false, true},
      {"its element gripped, no command", true, false, OdGeMatrix3d::translation(move), YlRcFormworkCut::kMoved,
       OdGeMatrix3d::translation(Vec(10, 0, 0))},
      {"turned", false, false, turn, YlRcFormworkCut::kTransformed, turn},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    PlanElement element(scratch.get());
    selectAsPickfirst({});
    if (r.previousSet) {
      selectAsPrevious({element.id});
      OdDbObjectIdArray left;
      GetPickfirstOrPreviousIds(left);
      ASSERT_EQ(left, OdDbObjectIdArray({element.id}));
    } else if (r.cutGripped) {
      selectAsPickfirst({element.id, element.cut});
    } else if (r.elementSelected) {
      selectAsPickfirst({element.id});
    }
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite);
    if (r.inCommand) ASSERT_TRUE(runAs(u"MOVE", [&] { ASSERT_EQ(cut->transformBy(r.m), eOk); }));
    else ASSERT_EQ(cut->transformBy(r.m), eOk);
    EXPECT_EQ(cut->getModifyFlag(), r.flag);
    EXPECT_TRUE(cut->getModifyMatrix().isEqualTo(r.expected));
    selectAsPickfirst({});
  }
}

// The close tells the bars with the shapes as they were: not for a stretch alone, not after the bar
// placing has set the undesirable flag (which the close clears; the change stays noted for the next close),
// not a bar selected for the move.
TEST(FormworkCutEdits, CloseTellsTheBarsThatFollow) {
  const struct {
    const char* what;
    bool stretch, grip, move, undesirable, barSelected;
    int told;
  } rows[] = {
      {"a stretch alone", true, false, false, false, false, 0},
      {"a stretch, then a grip", true, true, false, false, false, 1},
      {"a move", false, false, true, false, false, 1},
      {"a move after the bar placing", false, false, true, true, false, 0},
      {"a move of a selected bar", false, false, true, false, true, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    const OdDbObjectId id = cutOf(scratch.get(), {CreateLine(P(0, 0, 0), P(10, 0, 0)).get()});
    const OdDbObjectId bar = probeIn(scratch.get(), id);
    selectAsPickfirst({});
    if (r.barSelected) selectAsPickfirst({bar});
    NotifyProbe::told = 0;
    NotifyProbe::withShapes = false;
    // The bar's selection counts only in a command (one other than MOVE, which moves every unselected bar).
    const auto edit = [&] {
      YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id, OdDb::kForWrite);
      if (r.undesirable) cut->setUndesirableNotify(true);
      OdGePoint3dArray points;
      cut->getStretchPoints(points);
      if (r.stretch) cut->moveStretchPointsAt(OdIntArray{0}, Vec(1, 0, 0));
      cut->getGripPoints(points);
      if (r.grip) cut->moveGripPointsAt(OdIntArray{2}, Vec(0, 1, 0));
      if (r.move) cut->transformBy(OdGeMatrix3d::translation(Vec(0, 3, 0)));
    };
    if (r.barSelected) ASSERT_TRUE(runAs(u"ALIGN", edit));
    else edit();
    EXPECT_EQ(NotifyProbe::told, r.told);
    EXPECT_EQ(NotifyProbe::withShapes, r.told > 0);
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id);
    EXPECT_FALSE(cut->getUndesirableNotify());
    EXPECT_EQ(cut->getModifyFlag(), r.undesirable ? YlRcFormworkCut::kMoved : 0);
    selectAsPickfirst({});
  }
}

// MOVE tells the bars beside a selected bar of their mark, also when it runs inside another command; another
// command leaves the mark to the selected bar.
TEST(FormworkCutEdits, AMoveRunInsideAnotherCommandTellsAsAMoveDoes) {
  const struct {
    const char* what;
    const char16_t *command, *outer;
    int told;
  } rows[] = {{"MOVE", u"MOVE", nullptr, 1}, {"MOVE inside another command", u"MOVE", u"OUTER", 1},
              {"ALIGN", u"ALIGN", nullptr, 0}, {"ALIGN inside MOVE", u"ALIGN", u"MOVE", 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    const OdDbObjectId id = cutOf(scratch.get(), {CreateLine(P(0, 0, 0), P(10, 0, 0)).get()});
    const OdDbObjectId selected = probeIn(scratch.get(), id);
    probeIn(scratch.get(), id);
    selectAsPickfirst({selected});
    NotifyProbe::told = 0;
    ASSERT_TRUE(runAs(r.command, [&] {
      openAs<YlRcFormworkCut>(id, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(Vec(0, 3, 0)));
    }, r.outer));
    EXPECT_EQ(NotifyProbe::told, r.told);
    selectAsPickfirst({});
  }
}

// A named cut erased takes its bars along and brings them back; the temporary cut and an unnamed cut do
// not.
TEST(FormworkCutEdits, OnlyANamedCutErasesItsBars) {
  const struct {
    const char16_t* name;
    bool barsGo;
  } rows[] = {{u"A-A", true}, {u"YLRCTMPCUT", false}, {nullptr, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name ? r.name[0] : '0');
    ScratchDrawing scratch;
    CutWithBar bar(scratch.get());
    openAs<YlRcFormworkCut>(bar.cutId, OdDb::kForWrite)->setName(r.name);
    openAs<YlRcFormworkCut>(bar.cutId, OdDb::kForWrite)->erase(true);
    EXPECT_EQ(bar.referenceId.isErased(), r.barsGo);
    openAs<YlRcFormworkCut>(bar.cutId, OdDb::kForWrite)->erase(false);
    EXPECT_FALSE(bar.referenceId.isErased());
  }
}

// Copied without its element, the copy is one more cut of it and keeps only the bars copied with it, also
// after its first move; copied with its element, the element's copy takes it and the element keeps its own.
TEST(FormworkCutEdits, ACopyJoinsItsElementWithTheBarsCopiedAlong) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, u"W1");
  const OdDbObjectId definition = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  const OdDbObjectId copied = placeBar(db, element.cut, definition);
  const OdDbObjectId left = placeBar(db, element.cut, definition);
  {
    selectAsPickfirst({element.cut, copied});
    OdDbIdMapping map(OdDb::kDcCopy);
    OdDbObjectIdArray ids;
    ids.append(element.cut);
    ids.append(copied);
    db->deepCloneObjects(ids, db->getModelSpaceId(), map);
    OdDbIdPair cutPair(element.cut), barPair(copied);
    ASSERT_TRUE(map.compute(cutPair) && map.compute(barPair));
    YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id);
    ASSERT_EQ(f->lengthCut(), 2u);
    EXPECT_EQ((*f)[1ul], cutPair.value());
    YlRcFormworkCutPtr copy = openAs<YlRcFormworkCut>(cutPair.value(), OdDb::kForWrite);
    ASSERT_EQ(copy->lengthReference(), 1u);
    EXPECT_EQ((*copy)(0u), barPair.value());
    // The copy's first move places it and tells nobody.
    copy->transformBy(OdGeMatrix3d::translation(Vec(0, 1000, 0)));
    EXPECT_EQ(copy->getModifyFlag(), 0);
    EXPECT_EQ(copy->lengthReference(), 1u);
    EXPECT_EQ(openAs<YlRcFormworkCut>(element.cut)->lengthReference(), 2u);
    EXPECT_FALSE(left.isNull());
  }
  selectAsPickfirst({element.id, element.cut});
  OdDbIdMapping map(OdDb::kDcCopy);
  OdDbObjectIdArray ids;
  ids.append(element.id);
  ids.append(element.cut);
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  selectAsPickfirst({});
  OdDbIdPair formworkPair(element.id);
  ASSERT_TRUE(map.compute(formworkPair));
  EXPECT_EQ(openAs<YlRcFormwork>(element.id)->lengthCut(), 2u);
  YlRcFormworkPtr copy = openAs<YlRcFormwork>(formworkPair.value());
  ASSERT_EQ(copy->lengthCut(), 2u);
  EXPECT_NE((*copy)[0ul], element.cut);
  EXPECT_EQ(openAs<YlRcFormworkCut>((*copy)[0ul])->getFormworkId(), formworkPair.value());
}

// Each form of appending a bar lists it once: a repeat is refused as by the id forms.
TEST(FormworkCutEdits, ABarIsListedOnce) {
  ScratchDrawing scratch;
  CutWithBar bar(scratch.get());
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(bar.cutId, OdDb::kForWrite);
  YlRcBarReferencePtr reference = openAs<YlRcBarReference>(bar.referenceId, OdDb::kForWrite);
  EXPECT_EQ(cut->appendBarReference(reference.get()), eInvalidInput);
  OdArray<OdDbObjectId> twice;
  twice.append(bar.referenceId);
  twice.append(bar.referenceId);
  EXPECT_EQ(cut->appendBarReference(twice), eOk);
  EXPECT_EQ(cut->appendBarReference(bar.referenceId), eInvalidInput);
  EXPECT_EQ(cut->lengthReference(), 1u);
}

// Bars placed as the bar plug-in places them (each appended to model space by the cut) are in the cut's
// record, which reads back from the saved drawing in strict mode with them.
TEST(FormworkCutEdits, TheRecordKeepsThePlacedBars) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, u"W1");
  const OdDbObjectId definition = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  OdDbObjectId placed[2];
  for (OdDbObjectId& id : placed) {
    YlRcBarReferencePtr bar(new YlRcBarReference(P(100, 100, 0), Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, element.cut,
                                                 definition, YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
    ASSERT_EQ(bar->appendBarReference(bar.get(), id), eOk);
    ASSERT_FALSE(id.isNull());
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(db, warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  const OdDbObjectId cutId = back->getOdDbObjectId(element.cut.getHandle(), false);
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(cutId);
  ASSERT_EQ(cut->lengthReference(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_EQ((*cut)(i).getHandle(), placed[i].getHandle());
    EXPECT_EQ(openAs<YlRcBarReference>((*cut)(i))->getFormworkCutId(), cutId);
  }
  EXPECT_EQ(cut->getFormworkId().getHandle(), element.id.getHandle());
}

// A colour and a layer set on a cut's shape itself, not through the cut, are in the saved drawing.
TEST(FormworkCutEdits, AShapesOwnPropertiesSurviveTheFile) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
  record->setName(u"OUTLINE");
  const OdDbObjectId layer =
      OdDbLayerTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(record.get());
  {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite);
    (*cut.get())[0u]->setColorIndex(2);
    (*cut.get())[0u]->setLayer(layer);
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(db, warnings);
  ASSERT_FALSE(back.isNull());
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(back->getOdDbObjectId(element.cut.getHandle(), false));
  ASSERT_EQ(cut->length(), 1u);
  EXPECT_EQ((*cut.get())[0u]->grColorIndex(), 2);
  EXPECT_EQ((*cut.get())[0u]->grLayer().getHandle(), layer.getHandle());
}

// ---- point operations for the images of cuts

namespace {

YlShEntityPtr shapeLine(const P& a, const P& b) { return YlShEntityPtr(new YlShLine(a, b), kOdRxObjAttach); }

}  // namespace

// Two lines of three grips each: the table 3, 3; index 4 names shape 1, point 1; an index at the total
// names nothing. Points already in the list count with the first shape.
TEST(FormworkCutPoints, CountTableNamesTheShapeAndItsPoint) {
  YlShEntityPtr a = shapeLine(P(0, 0, 0), P(2, 0, 0)), b = shapeLine(P(0, 1, 0), P(2, 1, 0));
  OdArray<void*> shapes;
  shapes.append(a.get());
  shapes.append(b.get());
  OdGePoint3dArray points;
  OdArray<OdInt32> counts;
  ASSERT_EQ(YlRcFormworkCut::getGripPoints(points, shapes, counts), eOk);
  EXPECT_EQ(counts, (OdArray<OdInt32>{3, 3}));
  EXPECT_EQ(points.size(), 6u);
  OdIntArray local, index;
  YlRcFormworkCut::CreateComplArcArray(OdIntArray{4, 6, 2}, counts, local, index);
  EXPECT_EQ(local, (OdIntArray{1, 2}));
  EXPECT_EQ(index, (OdIntArray{1, 0}));
  // A null shape adds no points and keeps its place.
  shapes.insertAt(1, nullptr);
  points.clear();
  YlRcFormworkCut::getGripPoints(points, shapes, counts);
  EXPECT_EQ(counts, (OdArray<OdInt32>{3, 0, 3}));
  OdGePoint3dArray two(2, 1);
  two.append(P());
  two.append(P());
  YlRcFormworkCut::getStretchPoints(two, shapes, counts);
  EXPECT_EQ(counts[0], static_cast<OdInt32>(two.size() - counts[2]));

  // The image's own shapes: a grip moves the shape it names.
  OdGePoint3dArray fresh;
  ASSERT_EQ(YlRcFormworkCut::getGripPoints(fresh, shapes, counts), eOk);
  YlRcFormworkCut::movePointsAt(OdIntArray{5}, Vec(0, 1, 0), shapes, counts, 0);
  EXPECT_TRUE(YlShLine::cast(b)->endPoint().isEqualTo(P(2, 2, 0)));
  EXPECT_TRUE(YlShLine::cast(a)->endPoint().isEqualTo(P(2, 0, 0)));
}

// An empty count table names nothing, and fewer than three entries hold no complete arc.
TEST(FormworkCutPoints, EmptyTablesAndShortListsNameNothing) {
  OdIntArray local(1, 1), index(1, 1);
  local.append(7);
  index.append(7);
  YlRcFormworkCut::CreateComplArcArray(OdIntArray{0, 1}, OdArray<OdInt32>(), local, index);
  EXPECT_TRUE(local.isEmpty());
  EXPECT_TRUE(index.isEmpty());
  const struct {
    OdIntArray shapes;
    bool complete;
  } rows[] = {{{}, false}, {{2}, false}, {{2, 2}, false}, {{1, 2, 2, 2}, true}, {{2, 2, 1, 2}, false}};
  for (const auto& r : rows) {
    OdIntArray locals, three;
    for (unsigned i = 0; i < r.shapes.size(); ++i) locals.append(static_cast<int>(i) + 10);
    EXPECT_EQ(YlRcFormworkCut::IsCompleteArc(2, r.shapes, locals, three), r.complete);
    EXPECT_EQ(three.size(), r.complete ? 3u : 0u);
    if (r.complete) EXPECT_EQ(three, (OdIntArray{11, 12, 13}));
  }
}

// On the 3D cut: an arc whose three points are named moves whole, with two only those points; grip mode
// moves only the first shape named; an index beyond the total moves nothing.
TEST(FormworkCutPoints, MovesOnTheThreeDCut) {
  const struct {
    const char* what;
    OdIntArray indices;
    int mode;
    bool arcWhole, arcStart, firstLineStart, secondLine;
  } rows[] = {
      {"the arc's three stretch points", {4, 5, 6}, 1, true, false, false, false},
      {"two of them", {4, 5}, 1, false, true, false, false},
      {"grips of two lines: the first only", {0, 3}, 0, false, false, true, false},
      {"beyond the total", {7}, 1, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(P(20, 0, 0));
    arc->setRadius(2);
    arc->setStartAngle(0);
    arc->setEndAngle(OdaPI);
    const OdDbObjectId id =
        cutOf(scratch.get(), {CreateLine(P(0, 0, 0), P(10, 0, 0)).get(), CreateLine(P(0, 5, 0), P(10, 5, 0)).get(), arc.get()});
    OdArray<OdInt32> counts;
    P arcCentre, arcEnd, arcStartPoint;
    {
      YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id);
      OdArray<void*> shapes;
      for (uint32_t i = 0; i < cut->length(); ++i) shapes.append(const_cast<YlShEntity*>((*cut.get())[i]));
      OdGePoint3dArray points;
      if (r.mode == 0)
        YlRcFormworkCut::getGripPoints(points, shapes, counts);
      else
        YlRcFormworkCut::getStretchPoints(points, shapes, counts);
      ASSERT_EQ(counts.size(), 3u);
      ASSERT_EQ(counts[2], 3);
      const YlShArc* a = YlShArc::cast((*cut.get())[2]).get();
      arcCentre = a->center();
      arcEnd = a->endPoint();
      arcStartPoint = a->startPoint();
    }
    const Vec d(0, 0.5, 0);
    // The image's frame is the cut's own: the offset goes over as it is.
    ASSERT_EQ(YlRcFormworkCut::movePointsAt(r.indices, d, P::kOrigin, Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, id,
                                            counts, r.mode),
              eOk);
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id);
    const YlShArc* a = YlShArc::cast((*cut.get())[2]).get();
    EXPECT_EQ(a->center().isEqualTo(arcCentre + d), r.arcWhole);
    EXPECT_EQ(a->startPoint().isEqualTo(arcStartPoint + d), r.arcWhole || r.arcStart);
    EXPECT_EQ(a->endPoint().isEqualTo(arcEnd), !r.arcWhole);
    EXPECT_EQ(lineAt(cut.get(), 0)->startPoint().isEqualTo(P(0, 0.5, 0)), r.firstLineStart);
    EXPECT_EQ(lineAt(cut.get(), 1)->startPoint().isEqualTo(P(0, 5, 0)), !r.secondLine);
  }
}
