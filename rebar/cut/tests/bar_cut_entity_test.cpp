// The bar cut among the kit's entities: drawn per viewport from its bar as it is now and into saved
// graphics as last prepared, copied with its dimensions and descriptions, never by wblock, exploded into
// plain entities, listed and measured.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "OvDrag.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarReference.h"
#include "DbEvent.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "cut_scene.h"
#include "cut_tilts.h"
#include "definition_env.h"
#include "row_env.h"
#include "description_module.h"
#include "sds.h"
#include "OvEd.h"
#include "win/text.h"

namespace {

class CutEntity : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  static void select(std::initializer_list<OdDbObjectId> ids) { selectAsPickfirst(ids); }
  ScratchDrawing drawing;
};

const DrawChoice kProjection{Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false};

TEST_F(CutEntity, DrawnFromTheBarAsItIsNow) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan, kProjection, OdGePoint3d());
  EXPECT_FALSE(cut->worldDraw(OdGiRecorder().worldDraw()));
  // The bar moves in the model: the viewport drawing follows, the saved graphics show the cut as it was.
  OdDbEntity::cast(cut->refId.openObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 300, 0)));
  {
    YlRcBarReferencePtr moved = cut->refId.openObject();
    moved->getMatrix(0, cut->barMatTransForm);
  }
  OdGiRecorder saved;
  cut->saveAs(saved.worldDraw(), 0);
  OdGiRecorder shown;
  shown.draw(cut.get());
  auto firstY = [](const OdGiRecorder& r) {
    for (const OdGiRecord& record : r.records())
      if (record.kind == OdGiRecord::kPolyline) return record.points[0].y;
    return -1.0;
  };
  EXPECT_NEAR(firstY(saved), 0.0, 1e-9);
  EXPECT_NEAR(firstY(shown), 300.0, 1e-9);
  // Erased, the cut is drawn again only once prepared afresh.
  EXPECT_TRUE(cut->drawReady);
  cut->erase(true);
  EXPECT_FALSE(cut->drawReady);
}

TEST_F(CutEntity, ErasedAndBroughtBackByUndoItDrawsAsBefore) {
  // A row cut draws nothing unless prepared: the undo of its erase must leave it prepared, or the drawing
  // shows it and every saved file carries it without graphics.
  CutScene scene(drawing.get());
  OdDbObjectId id;
  {
    CutProbePtr cut = scene.cut(SceneBar::kStirrup, SceneView::kSection, kProjection, OdGePoint3d(20, 30, 0));
    id = cut->objectId();
  }
  auto savedGraphics = [&id] {
    OdGiRecorder saved;
    YlRcBarCut::cast(id.openObject())->saveAs(saved.worldDraw(), 0);
    return saved.records().size();
  };
  const size_t before = savedGraphics();
  ASSERT_GT(before, 0u);
  drawing.get()->startUndoRecord();
  ASSERT_EQ(id.openObject(OdDb::kForWrite)->erase(true), eOk);
  drawing.get()->undo();
  OdDbObjectPtr back = id.openObject();
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(static_cast<CutProbe*>(back.get())->drawReady);
  back.release();
  EXPECT_EQ(savedGraphics(), before);
}

TEST_F(CutEntity, ExplodedIntoPlainEntities) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStirrup, SceneView::kPlan, kProjection, OdGePoint3d());
  cut->setColorIndex(3);
  spatialBarFlag = true;
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(cut->explode(pieces), eOk);
  EXPECT_FALSE(spatialBarFlag);  // taken from the definition
  ASSERT_EQ(pieces.length(), 1u);
  OdDbPolylinePtr outline = OdDbPolyline::cast(pieces[0]);
  ASSERT_FALSE(outline.isNull());
  EXPECT_EQ(outline->colorIndex(), 3);
  EXPECT_GT(outline->numVerts(), 4u);

  // The bar's spatial definition, erased but still there, sets the flag.
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0}});
  YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*plain, u"3"), kOdRxObjAttach);
  cut->defId = drawing.get()->addOdDbObject(spatial.get());
  YlRcBarReference::cast(cut->getRefId().openObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(cut->defId);
  spatial->erase(true);
  spatial.release();
  pieces.clear();
  ASSERT_EQ(cut->explode(pieces), eOk);
  EXPECT_TRUE(spatialBarFlag);
  spatialBarFlag = false;
}

TEST_F(CutEntity, Listed) {
  struct Case {
    const char* what;
    int kind;  // 0 plain, 1 binder, 2 spatial
    const char16_t* type;
  } cases[] = {{"plain", 0, u"Slant Bar"}, {"binder", 1, u"Binder Bar"}, {"spatial", 2, u"Spatial Bar"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0}});
    YlRcBarDefinitionPtr definition = plain;
    if (c.kind == 1) definition = YlRcBarDefinitionPtr(new YlRcBarDefinitionBinder(*plain, u"4"), kOdRxObjAttach);
    if (c.kind == 2) definition = YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*plain, u"4"), kOdRxObjAttach);
    CutProbePtr cut = newProbe();
    cut->defId = drawing.get()->addOdDbObject(definition.get());
    ovhost::clearOutput();
    cut->list();
    const std::u16string text = ovhost::output();
    EXPECT_EQ(text.rfind(u"\n----------------------------- YlRcBarCut -----------------------------", 0), 0u);
    EXPECT_NE(text.find(std::u16string(u"     Type : ") + c.type + u"     Name : "), std::u16string::npos)
        << win::utf16ToUtf8(text);
  }
  // Without a definition: the header only.
  CutProbePtr none = newProbe();
  ovhost::clearOutput();
  none->list();
  EXPECT_EQ(ovhost::output(), u"\n----------------------------- YlRcBarCut -----------------------------");
}

// Copied with its dimensions and descriptions, unless they are selected themselves; never by wblock.
TEST_F(CutEntity, Copies) {
  CutScene scene(drawing.get());
  const OdDbObjectId description = append(OdDbLinePtr(OdDbLine::createObject()).get());
  const OdDbObjectId dimension = append(OdDbLinePtr(OdDbLine::createObject()).get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan, kProjection, OdGePoint3d());
  cut->descIdArr->append(description);
  cut->dimIdArr->append(dimension);
  const OdDbObjectId cutId = cut->objectId();
  cut.release();
  struct Case {
    const char* what;
    OdDb::DeepCloneType context;
    bool selectDescription;
    bool insertFlag, descriptionCopied;
  } cases[] = {{"copied alone", OdDb::kDcCopy, false, false, true},
               {"with its description selected", OdDb::kDcCopy, true, false, false},
               {"inserted", OdDb::kDcInsert, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.selectDescription)
      select({cutId, description});
    else
      select({cutId});
    OdDbIdMappingPtr map = OdDbIdMapping::createObject(c.context);
    drawing.get()->deepCloneObjects(OdDbObjectIdArray({cutId}), drawing.get()->getModelSpaceId(), *map);
    OdDbIdPair copy(cutId), descriptionCopy(description), dimensionCopy(dimension);
    ASSERT_TRUE(map->compute(copy) && !copy.value().isNull());
    YlRcBarCutPtr copied = YlRcBarCut::cast(copy.value().openObject());
    ASSERT_FALSE(copied.isNull());
    EXPECT_TRUE(memberOf(copied.get(), &CutProbe::justCloned));
    EXPECT_EQ(memberOf(copied.get(), &CutProbe::clonedByInsert), c.insertFlag);
    EXPECT_TRUE(map->compute(dimensionCopy) && !dimensionCopy.value().isNull());
    EXPECT_EQ(map->compute(descriptionCopy) && !descriptionCopy.value().isNull(), c.descriptionCopied);
  }
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcWblock);
  OdDbObjectPtr source = cutId.openObject();
  EXPECT_TRUE(source->wblockClone(*map, drawing.get()->getModelSpaceId().openObject(OdDb::kForWrite).get(), true).isNull());
}

// A copy is not computed again while its ids are translated: it holds and draws what its source, brought up
// to date as it was copied, handed it, which is what computing the copy again gives. Every way of drawing
// every scene cut, bars that leave the slab among them, copied in one go.
TEST_F(CutEntity, ACopyHoldsAndDrawsWhatComputingItAgainGives) {
  CutScene scene(drawing.get());
  std::vector<SceneCut> cuts = everySceneCut(scene);
  OdDbObjectIdArray ids;
  for (SceneCut& c : cuts) {
    ids.append(c.cut->objectId());
    c.cut.release();
  }
  select({});
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), *map);
  auto image = [&](const OdDbObjectId& id) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);  // filed as it stands
    filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    filer->setDatabase(drawing.get());
    id.openObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  auto drawn = [](const OdDbObjectId& id) {
    OdGiRecorder recorder;
    YlRcBarCut::cast(id.openObject())->saveAs(recorder.worldDraw(), 0);  // drawn as it stands
    return describeRecords(recorder);
  };
  int exits = 0;
  for (unsigned i = 0; i < ids.length(); ++i) {
    SCOPED_TRACE(cuts[i].name);
    OdDbIdPair pair(ids[i]);
    ASSERT_TRUE(map->compute(pair) && !pair.value().isNull());
    const OdDbObjectId copy = pair.value();
    const std::vector<OdUInt8> copied = image(copy);
    const std::string copiedDrawing = drawn(copy);
    exits += memberOf(YlRcBarCut::cast(copy.openObject()).get(), &CutProbe::exitPoints).length() > 0;
    {
      // Any filing but an undo record's brings the cut up to date first.
      OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
      filer->setFilerType(OdDb::kCopyFiler);
      copy.openObject(OdDb::kForWrite)->dwgOutFields(filer.get());
    }
    EXPECT_EQ(image(copy), copied);
    EXPECT_EQ(drawn(copy), copiedDrawing);
    EXPECT_EQ(drawn(copy), drawn(ids[i]));
  }
  EXPECT_GT(exits, 0);
}

// Files the object as it stands with each id as the copy's mapping gives it: what a copy whose ids alone
// were translated holds.
class MappedIdsFiler : public OdDbMemoryFiler {
public:
  const OdDbIdMapping* map = nullptr;
  void wrSoftOwnershipId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrSoftOwnershipId(mapped(id)); }
  void wrHardOwnershipId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrHardOwnershipId(mapped(id)); }
  void wrHardPointerId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrHardPointerId(mapped(id)); }
  void wrSoftPointerId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrSoftPointerId(mapped(id)); }

private:
  OdDbObjectId mapped(const OdDbObjectId& id) const {
    OdDbIdPair pair(id);
    return map && map->compute(pair) && !pair.value().isNull() ? pair.value() : id;
  }
};

class BeforeTranslation : public OdRxEventReactor {
public:
  std::function<void(OdDbIdMapping&)> step;
  void beginDeepCloneXlation(OdDbIdMapping& map) override { step(map); }
};

// A cut's copy takes its source's record in one round: it holds exactly what filing the source out through
// the kit's copy filer and reading it into a new cut gives, every filed byte and every member of every
// vertex and anchor (those the record leaves out at a new cut's values), for every scene cut.
TEST_F(CutEntity, ACopyHoldsWhatFilingItsSourceOutAndInGives) {
  CutScene scene(drawing.get());
  std::vector<SceneCut> cuts = everySceneCut(scene);
  OdDbObjectIdArray ids;
  for (SceneCut& c : cuts) {
    ids.append(c.cut->objectId());
    c.cut.release();
  }
  select({});
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), *map);
  // Filed as it stands; the twin with the ids the copy's translation turned (its bar, copied along).
  auto image = [&](const OdDbObject* object, const OdDbIdMapping* mapped) {
    OdSmartPtr<MappedIdsFiler> filer = OdRxObjectImpl<MappedIdsFiler>::createObject();
    filer->map = mapped;
    filer->setFilerType(OdDb::kUndoFiler);
    filer->setDatabase(drawing.get());
    object->dwgOutFields(filer.get());
    return filer->data();
  };
  auto sameVertices = [](const YlRcBarVertexArray* a, const YlRcBarVertexArray* b) {
    if (!a || !b || a->length() != b->length()) return false;
    for (int i = 0; i < a->length(); ++i) {
      const YlRcBarVertex &u = *a->getAt(i), &w = *b->getAt(i);
      if (!(u.point == w.point && u.axisPoint == w.axisPoint && u.arcStart == w.arcStart &&
            u.freeSegment == w.freeSegment && u.fillet == w.fillet && u.openAngle == w.openAngle &&
            u.coverVector == w.coverVector && u.cover == w.cover && !u.sectionPoints && !w.sectionPoints &&
            u.tangentAxis == w.tangentAxis && u.sectionAxis == w.sectionAxis && u.thirdAxis == w.thirdAxis))
        return false;
    }
    return true;
  };
  for (unsigned i = 0; i < ids.length(); ++i) {
    SCOPED_TRACE(cuts[i].name);
    OdDbIdPair pair(ids[i]);
    ASSERT_TRUE(map->compute(pair) && !pair.value().isNull());
    YlRcBarCutPtr copy = YlRcBarCut::cast(pair.value().openObject());
    // The two rounds: filed out through the copy filer, which brings the source up to date as the copy
    // did, and read into a new cut in the same space.
    YlRcBarCutPtr source = YlRcBarCut::cast(ids[i].openObject());
    YlRcBarCutPtr twin = YlRcBarCut::cast(source->isA()->create());
    append(twin.get());
    OdDbIdMappingPtr twinMap = OdDbIdMapping::createObject(OdDb::kDcCopy);
    OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(*twinMap);
    filer->setFilerType(OdDb::kDeepCloneFiler);
    filer->setDatabase(drawing.get());
    source->dwgOutFields(filer.get());
    filer->rewind();
    ASSERT_EQ(twin->dwgInFields(filer.get()), eOk);
    EXPECT_EQ(image(copy.get(), nullptr), image(twin.get(), map.get()));
    EXPECT_TRUE(sameVertices(memberOf(copy.get(), &CutProbe::vertices), memberOf(twin.get(), &CutProbe::vertices)));
    EXPECT_TRUE(
        sameVertices(memberOf(copy.get(), &CutProbe::workVertices), memberOf(twin.get(), &CutProbe::workVertices)));
    EXPECT_EQ(memberOf(copy.get(), &CutProbe::version), memberOf(twin.get(), &CutProbe::version));
    // The anchors' unfiled lengths keep a new cut's values, as in the twin.
    for (int end = 0; end < 2; ++end) {
      const YlRcBarAnchor &a = memberOf(copy.get(), &CutProbe::anchors)[end],
                          &b = memberOf(twin.get(), &CutProbe::anchors)[end];
      EXPECT_TRUE(a.type == b.type && a.bendDiameter == b.bendDiameter && a.bendAngle == b.bendAngle &&
                  a.direction == b.direction && a.straightLength == b.straightLength &&
                  a.straightLengthDiam == b.straightLengthDiam && a.length == b.length &&
                  a.givenLength == b.givenLength && a.givenLengthDiam == b.givenLengthDiam)
          << "anchor " << end;
    }
    twin->erase();
  }
}

// As the command monkey files an object: the drawing file's filer, ids as handles.
std::vector<OdUInt8> monkeyImage(OdDbDatabase* db, const OdDbHandle& handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead, true);
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kFileFiler);
  filer->setDatabase(db);
  filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(filer.get());
  return filer->data();
}

// The stirrup's cut with its bar and planes turned and moved by the tilt, computed and prepared; null when
// the computation fails.
OdDbObjectId tiltedStirrupCut(CutScene& scene, const OdGeMatrix3d& tilt) {
  OdDbObjectId id, bar;
  {
    CutProbePtr cut = scene.cut(SceneBar::kStirrup, SceneView::kSection, kProjection, OdGePoint3d(20, 30, 0));
    id = cut->objectId();
    bar = cut->refId;
  }
  OdDbEntity::cast(bar.openObject(OdDb::kForWrite))->transformBy(tilt);
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  CutProbe* cut = static_cast<CutProbe*>(object.get());
  for (OdGePlane* plane : {&cut->cutPlane, &cut->depthPlane}) plane->transformBy(tilt);
  cut->projectDir.transformBy(tilt);
  YlRcBarReferencePtr reference = bar.openObject();
  reference->getMatrix(0, cut->barMatTransForm);
  if (cut->setCutPointArray(-1, nullptr) != 0) return OdDbObjectId();
  cut->setDraw();
  return cut->getVertices()->length() > 0 ? id : OdDbObjectId();
}

// The drawing saved and opened again, in strict mode.
OdDbDatabasePtr saveAndOpen(OdDbDatabase* db) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db);
  return odDbLoadDrawing(saved.data(), saved.size(), strict);
}

// The command monkey's undo to the start, on the stirrup's cut with the whole scene turned out of the axes
// and moved far off, the drawing saved and opened: the cut files as it did at the start after the U of a
// change of its colour, each U of a change of its plane (and each REDO files the same), the U of its copy,
// and two more saves and opens. Its copy lies in the very planes of its source.
TEST_F(CutEntity, ATiltedCutFilesAsItDidAfterAnUndoToTheStart) {
  CutScene scene(drawing.get());
  for (const CutTilt& c : farTilts()) {
    SCOPED_TRACE(c.what);
    const OdDbObjectId id = tiltedStirrupCut(scene, c.tilt);
    ASSERT_FALSE(id.isNull());
    // The start, as the monkey takes it: the drawing saved and opened.
    const OdDbHandle handle = id.getHandle();
    OdDbDatabasePtr db = saveAndOpen(drawing.get());
    ASSERT_FALSE(db.isNull());
    const std::vector<OdUInt8> start = monkeyImage(db.get(), handle);
    const OdDbObjectId opened = db->getOdDbObjectId(handle);
    auto change = [&](const std::function<void(YlRcBarCut&)>& step) {
      db->startUndoRecord();
      YlRcBarCutPtr cut = YlRcBarCut::cast(opened.openObject(OdDb::kForWrite));
      step(*cut);
    };
    change([](YlRcBarCut& cut) { cut.setColorIndex(3); });
    db->undo();
    EXPECT_TRUE(monkeyImage(db.get(), handle) == start) << "U of the colour";
    change([](YlRcBarCut& cut) {
      OdGePlane plane = cut.getCutPlane();
      plane.transformBy(OdGeMatrix3d::rotation(1e-3, OdGeVector3d::kZAxis, plane.pointOnPlane()));
      cut.setCutPlane(plane);
    });
    const std::vector<OdUInt8> changed = monkeyImage(db.get(), handle);
    EXPECT_TRUE(changed != start);
    db->undo();
    EXPECT_TRUE(monkeyImage(db.get(), handle) == start) << "U of the plane";
    db->redo();
    const std::vector<OdUInt8> redone = monkeyImage(db.get(), handle);
    db->undo();
    EXPECT_TRUE(monkeyImage(db.get(), handle) == start) << "U again";
    db->redo();
    EXPECT_TRUE(monkeyImage(db.get(), handle) == redone) << "REDO again";
    db->undo();
    // Copied alone (its bar copied along), in one round.
    db->startUndoRecord();
    OdDbObjectIdArray ids;
    ids.append(opened);
    select({});
    OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
    db->deepCloneObjects(ids, db->getModelSpaceId(), *map);
    OdDbIdPair pair(opened);
    ASSERT_TRUE(map->compute(pair) && !pair.value().isNull());
    {
      YlRcBarCutPtr source = YlRcBarCut::cast(opened.openObject()), copy = YlRcBarCut::cast(pair.value().openObject());
      EXPECT_TRUE(sameFrame(copy->getCutPlane(), source->getCutPlane()));
      EXPECT_TRUE(sameFrame(copy->getDepthPlane(), source->getDepthPlane()));
    }
    db->undo();
    EXPECT_TRUE(monkeyImage(db.get(), handle) == start) << "U of the copy";
    for (int round = 1; round <= 2; ++round) {
      db = saveAndOpen(db.get());
      ASSERT_FALSE(db.isNull());
      EXPECT_TRUE(monkeyImage(db.get(), handle) == start) << "opened again " << round;
    }
  }
}

// What a command left of a cut or a view: its record as the drawing files it, its planes bit for bit and,
// for a cut, the points it computed.
struct LeftState {
  std::vector<OdUInt8> image;
  OdGePlane cut, depth;
  OdGePoint3dArray points;
};

LeftState leftState(OdDbDatabase* db, const OdDbHandle& handle) {
  LeftState s;
  s.image = monkeyImage(db, handle);
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    s.cut = cut->getCutPlane();
    s.depth = cut->getDepthPlane();
    s.points = cut->getCutPoints();
  } else if (const YlRcCutView* view = YlRcCutView::cast(object).get()) {
    s.cut = view->getCutPlane();
    s.depth = view->getCutDepthPlane();
  }
  return s;
}

bool operator==(const LeftState& a, const LeftState& b) {
  return a.image == b.image && sameFrame(a.cut, b.cut) && sameFrame(a.depth, b.depth) &&
         a.points.length() == b.points.length() &&
         std::memcmp(a.points.asArrayPtr(), b.points.asArrayPtr(), sizeof(OdGePoint3d) * a.points.length()) == 0;
}

// A cut, a row cut and a view tilted and moved kilometres off, in a drawing saved and opened; a command then
// sets or moves the planes of one of them. U and REDO, and a save and an open, give back what the command
// left: the same record, the planes bit for bit, the same computed points.
TEST_F(CutEntity, PlanesACommandSetsReadBackAsTheCommandLeftThem) {
  const OdGeMatrix3d tilt = OdGeMatrix3d::translation(OdGeVector3d(1e6, -2e6, 3e3)) *
                            OdGeMatrix3d::rotation(0.83, OdGeVector3d(2, -1, 3).normal(), OdGePoint3d(5.1, -7.3, 1.9));
  CutScene scene(drawing.get());
  const OdDbObjectId id = tiltedStirrupCut(scene, tilt);
  ASSERT_FALSE(id.isNull());
  YlRcCutViewPtr(scene.view(SceneView::kSection).openObject(OdDb::kForWrite))->transformCutAndDepth(tilt);
  OdDbObjectId rowCutId;
  {
    const OdDbObjectId definition = addStraightBar(drawing.get());
    YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
    row->formworkCutId = scene.formworkCut();
    const OdDbObjectId rowId = append(row.get());
    row->transformBy(tilt);
    OdGeMatrix3d bars[4];
    for (int i = 0; i < 4; ++i) ASSERT_EQ(row->getMatrix(i, bars[i]), 0);
    row.release();
    OdGePlane cut(OdGePoint3d(0, 1000, 0), OdGeVector3d::kYAxis), depth(OdGePoint3d(0, 600, 0), OdGeVector3d::kYAxis);
    cut.transformBy(tilt);
    depth.transformBy(tilt);
    YlRcBarRowCutPtr rowCut(new YlRcBarRowCut(definition, rowId, scene.formworkCut(),
                                              OdArray<void*>{&bars[0], &bars[1], &bars[2], &bars[3]}, cut, depth,
                                              -cut.normal(), OdDbObjectId()),
                            kOdRxObjAttach);
    rowCutId = append(rowCut.get());
    rowCut->notifyChange(nullptr, nullptr);
  }
  const OdDbHandle cutHandle = id.getHandle(), rowCutHandle = rowCutId.getHandle(),
                   viewHandle = scene.view(SceneView::kSection).getHandle();
  const OdGeVector3d axis = OdGeVector3d(0.3, 1, -0.2).normal();
  auto turned = [&](OdGePlane plane, double angle) {
    plane.transformBy(OdGeMatrix3d::rotation(angle, axis, plane.pointOnPlane()));
    return plane;
  };
  // A depth plane facing back is turned round by the computation, as the views' cuts of the creation are.
  auto setTurned = [&](OdDbDatabase* db, const OdDbHandle& handle, double angle, bool depthFacingBack = false) {
    YlRcBarCutPtr cut = db->getOdDbObjectId(handle).openObject(OdDb::kForWrite);
    cut->setCutPlane(turned(cut->getCutPlane(), angle));
    const OdGePlane depth = turned(cut->getDepthPlane(), angle);
    cut->setDepthPlane(depthFacingBack ? OdGePlane(depth.pointOnPlane(), -depth.normal()) : depth);
    cut->notifyChange(nullptr, nullptr);
  };
  auto probe = [&](OdDbDatabase* db, const OdDbHandle& handle) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForWrite);
    return object;
  };
  const struct {
    const char* what;
    OdDbHandle changed;
    std::function<void(OdDbDatabase*, double)> command;
  } cases[] = {
      {"the cut's planes set turned", cutHandle, [&](OdDbDatabase* db, double angle) { setTurned(db, cutHandle, angle); }},
      {"the row cut's planes set turned", rowCutHandle,
       [&](OdDbDatabase* db, double angle) { setTurned(db, rowCutHandle, angle); }},
      {"the cut's planes set turned, its depth facing back", cutHandle,
       [&](OdDbDatabase* db, double angle) { setTurned(db, cutHandle, angle, true); }},
      {"the row cut's planes set turned, its depth facing back", rowCutHandle,
       [&](OdDbDatabase* db, double angle) { setTurned(db, rowCutHandle, angle, true); }},
      {"the cut carried along by an insert", cutHandle,
       [&](OdDbDatabase* db, double angle) {
         OdDbObjectPtr object = probe(db, cutHandle);
         static_cast<CutProbe*>(object.get())->clonedByInsert = true;
         OdDbEntity::cast(object)->transformBy(OdGeMatrix3d::rotation(angle, axis, OdGePoint3d(-3e5, 7e5, 11.0)));
       }},
      {"the cut aligned with its bar moved with its element", cutHandle,
       [&](OdDbDatabase* db, double angle) {
         OdDbObjectPtr object = probe(db, cutHandle);
         CutProbe* cut = static_cast<CutProbe*>(object.get());
         cut->alignWithBar(OdGeMatrix3d::rotation(angle, axis, OdGePoint3d(2e5, 1e5, 0)) * cut->barMatTransForm);
       }},
      {"the view's planes turned", viewHandle,
       [&](OdDbDatabase* db, double angle) {
         YlRcCutViewPtr view = db->getOdDbObjectId(viewHandle).openObject(OdDb::kForWrite);
         view->transformCutAndDepth(OdGeMatrix3d::rotation(angle, axis, view->getCutPlane().pointOnPlane()));
       }},
  };
  // Turns of which some leave planes that compute other points, in their last bits, once read back.
  const double angles[] = {6e-4, 3.3e-3, 4.8e-3, 7.7e-3, 9.3e-3};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (double angle : angles) {
      SCOPED_TRACE(angle);
      OdDbDatabasePtr db = saveAndOpen(drawing.get());
      ASSERT_FALSE(db.isNull());
      const LeftState start = leftState(db.get(), c.changed);
      db->startUndoRecord();
      c.command(db.get(), angle);
      const LeftState left = leftState(db.get(), c.changed);
      EXPECT_FALSE(sameFrame(left.cut, start.cut)) << "the command turned nothing";
      db->undo();
      db->redo();
      EXPECT_TRUE(leftState(db.get(), c.changed) == left) << "U and REDO";
      db = saveAndOpen(db.get());
      ASSERT_FALSE(db.isNull());
      EXPECT_TRUE(leftState(db.get(), c.changed) == left) << "saved and opened";
    }
  }
}

// The translation of a copy's ids changes its ids and nothing else: each copied cut ends as it was filed in
// from its source, with the ids of what was copied along (its view, bar, a description, a dimension) turned
// into the copies and the others (its definition, formwork cut, a description not copied, every other
// cut's bar) kept. Two row cuts among them, one copied with its row and one without.
TEST_F(CutEntity, ACopysTranslationTurnsTheIdsOfWhatWasCopiedAlongAndNothingElse) {
  CutScene scene(drawing.get());
  std::vector<std::pair<YlRcBarCutPtr, std::string>> cuts;
  for (SceneCut& c : everySceneCut(scene)) cuts.emplace_back(c.cut.get(), c.name);
  const OdDbObjectId definition = addStraightBar(drawing.get());
  auto addRowCut = [&](const char* name) {
    // As the row commands make it: the row names the element's cut, which lists it.
    YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
    row->formworkCutId = scene.formworkCut();
    const OdDbObjectId rowId = append(row.get());
    OdGeMatrix3d bars[4];
    for (int i = 0; i < 4; ++i) ASSERT_EQ(row->getMatrix(i, bars[i]), 0);
    row.release();
    ASSERT_EQ(YlRcFormworkCut::cast(scene.formworkCut().openObject(OdDb::kForWrite))->appendBarReference(rowId), 0);
    const OdGePlane across(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
    YlRcBarRowCutPtr rowCut(new YlRcBarRowCut(definition, rowId, scene.formworkCut(),
                                              OdArray<void*>{&bars[0], nullptr, &bars[2], &bars[3]}, across, across,
                                              OdGeVector3d::kXAxis, OdDbObjectId()),
                            kOdRxObjAttach);
    rowCut->setCutViewId(scene.view(SceneView::kSection));
    append(rowCut.get());
    cuts.emplace_back(rowCut.get(), name);
  };
  addRowCut("row alone");
  addRowCut("row with its row");
  // The views come along: a cut copied alone takes its bar with it.
  OdDbObjectIdArray ids({scene.view(SceneView::kSection), scene.view(SceneView::kPlan)});
  std::vector<OdDbObjectId> sources, copiedAlong, keptOut, selected;
  auto withBar = [&](std::size_t i) {
    return cuts[i].second == "row with its row" || (i % 2 == 0 && cuts[i].second != "row alone");
  };
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    YlRcBarCut* cut = cuts[i].first.get();
    const OdDbObjectId along = append(OdDbLinePtr(OdDbLine::createObject()).get());
    const OdDbObjectId out = append(OdDbLinePtr(OdDbLine::createObject()).get());
    const OdDbObjectId dimension = append(OdDbLinePtr(OdDbLine::createObject()).get());
    cut->setDescIdArray(OdArray<OdDbObjectId>{along, out});
    cut->setDimIdArray(OdArray<OdDbObjectId>{dimension});
    sources.push_back(cut->objectId());
    ids.append(cut->objectId());
    ids.append(along);
    // Every other scene cut's bar is copied with it.
    if (withBar(i)) ids.append(cut->getRefId());
    copiedAlong.push_back(along);
    keptOut.push_back(out);
    cuts[i].first.release();
  }
  // A description selected with the cuts is the command's to copy: this one it leaves.
  selected = keptOut;
  for (const OdDbObjectId& id : ids) selected.push_back(id);
  selectAsPickfirst(selected);
  auto image = [&](const OdDbObjectId& id, const OdDbIdMapping* map) {
    OdSmartPtr<MappedIdsFiler> filer = OdRxObjectImpl<MappedIdsFiler>::createObject();
    filer->setFilerType(OdDb::kUndoFiler);  // filed as it stands
    filer->setDatabase(drawing.get());
    filer->map = map;
    id.openObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  std::vector<std::vector<OdUInt8>> expected(sources.size());
  int changed = 0;
  OdStaticRxObject<BeforeTranslation> before;
  before.step = [&](OdDbIdMapping& map) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      OdDbIdPair pair(sources[i]);
      if (!map.compute(pair) || pair.value().isNull()) continue;
      expected[i] = image(pair.value(), &map);
      changed += expected[i] != image(pair.value(), nullptr);
    }
  };
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  {
    // Off the event list however the clone ends: the reactor lives on this stack.
    struct Registered {
      OdRxEventReactor* reactor;
      ~Registered() { odrxEvent()->removeReactor(reactor); }
    } registered{&before};
    odrxEvent()->addReactor(&before);
    drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), *map);
  }
  EXPECT_EQ(changed, static_cast<int>(sources.size()));
  auto copyOf = [&](const OdDbObjectId& id) {
    OdDbIdPair pair(id);
    return map->compute(pair) ? pair.value() : OdDbObjectId();
  };
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(cuts[i].second);
    const OdDbObjectId copy = copyOf(sources[i]);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(image(copy, nullptr), expected[i]);
    YlRcBarCutPtr source = YlRcBarCut::cast(sources[i].openObject());
    YlRcBarCutPtr copied = YlRcBarCut::cast(copy.openObject());
    const OdDbObjectId copiedBar = copyOf(source->getRefId());
    EXPECT_EQ(!copiedBar.isNull(), withBar(i));
    EXPECT_EQ(copied->getRefId(), withBar(i) ? copiedBar : source->getRefId());
    if (!copiedBar.isNull()) {
      // Its element's cut was not copied: the bar's copy is one more bar of that cut.
      YlRcBarReferencePtr bar = YlRcBarReference::cast(copiedBar.openObject());
      ASSERT_FALSE(bar.isNull());
      EXPECT_EQ(bar->getFormworkCutId(), scene.formworkCut());
      EXPECT_TRUE(YlRcFormworkCut::cast(scene.formworkCut().openObject())->holdsReference(copiedBar));
      // And it lists the cut's copy that names it.
      EXPECT_TRUE(bar->getBarCutArray().contains(copy));
    }
    EXPECT_EQ(copied->getFormCutId(), source->getFormCutId());
    EXPECT_FALSE(copyOf(source->getCutViewId()).isNull());
    EXPECT_EQ(copied->getCutViewId(), copyOf(source->getCutViewId()));
    ASSERT_EQ(copied->getDescIdArr()->length(), 2u);
    EXPECT_EQ((*copied->getDescIdArr())[0], copyOf(copiedAlong[i]));
    EXPECT_EQ((*copied->getDescIdArr())[1], keptOut[i]);
    ASSERT_EQ(copied->getDimIdArr()->length(), 1u);
    const OdDbObjectId dimension = (*source->getDimIdArr())[0];
    EXPECT_FALSE(copyOf(dimension).isNull());
    EXPECT_EQ((*copied->getDimIdArr())[0], copyOf(dimension));
  }
}

TEST_F(CutEntity, Extents) {
  OdGeExtents3d extents(OdGePoint3d(1, 1, 1), OdGePoint3d(2, 2, 2));
  // Nothing drawn: no box, the extents untouched.
  CutProbePtr empty = newProbe();
  EXPECT_EQ(empty->getGeomExtents(extents), eInvalidExtents);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(1, 1, 1));
  // The drawn vertices, flat.
  CutProbePtr bar = newProbe();
  bar->setCutGeometry({}, {{0, 5, 3}, {10, -5, 3}}, {}, {}, 1.0);
  ASSERT_EQ(bar->getGeomExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(0, -5, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(10, 5, 0));
  // A scheme line whose second point lies left of and below the first.
  bar->perpendicular = true;
  bar->drawCutType = Mobrel::kDrawCutScheme;
  bar->schemeFlag = true;
  bar->schemePoints[0] = OdGePoint3d(8, 8, 0);
  bar->schemePoints[1] = OdGePoint3d(-2, -3, 0);
  ASSERT_EQ(bar->getGeomExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-2, -3, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(8, 8, 0));
  // Every piece of a cut seen across, its single points as well.
  CutProbePtr points = newProbe();
  points->perpendicular = true;
  points->setCutGeometry({{0, 0, 0}, {30, 4, 0}, {-6, 2, 0}}, {}, {}, {}, 1.0);
  ASSERT_EQ(points->getGeomExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-6, 0, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(30, 4, 0));
}

// While the host drags a cut, its projected bar follows the insertion point.
TEST(CutDrag, TheProjectedBarFollowsTheInsertionPoint) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  CutScene scene(hostDatabase());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan, kProjection, OdGePoint3d());
  cut->setInsPoint(OdGePoint3d(200, 30, 0));
  const std::string handle = win::utf16ToUtf8(cut->objectId().getHandle().ascii().c_str());
  cut.release();
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16("COPY\n#" + handle + "\n\n0,0\ndrag 1,1\n3,3\n"));
  ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::output());
  bool found = false;
  for (const OdGiRecord& r : ovhost::dragRecords())
    if (r.kind == OdGiRecord::kPolyline && !found) {
      found = true;
      EXPECT_TRUE(r.points.front().isEqualTo(OdGePoint3d(200, 30, 0))) << r.points.front().x << "," << r.points.front().y;
    }
  EXPECT_TRUE(found);
}

}  // namespace
