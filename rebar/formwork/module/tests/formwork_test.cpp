// The formwork and the 2D formwork cut: registration, their records row by row, the cut views and the
// actual cuts of a formwork, the links of a 2D cut.
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include <string>
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShLine.h"
#include "formwork_env.h"
#include "win/module.h"

namespace {

TEST(FormworkSlices, RegisteredUnderTheEntityBase) {
  struct Row {
    OdRxClass* c;
    int maintenance;
    const char16_t* dxf;
    const char16_t* app;
  } rows[] = {
      {YlRcFormwork::desc(), 3, u"YLRCFORMWORK", u"YlRcFormwork | Description: MOBREL+ RC"},
      {YlRcFormworkCut2d::desc(), 1, u"YLRCFORMWORKCUT2D", u"YlRcFormworkCut2d | Description: MOBREL+ RC"},
  };
  for (const Row& row : rows) {
    int maintenance = -1;
    EXPECT_EQ(row.c->getClassVersion(&maintenance), 31);
    EXPECT_EQ(maintenance, row.maintenance);
    EXPECT_EQ(row.c->proxyFlags(), 125);
    EXPECT_EQ(row.c->dxfName(), OdString(row.dxf));
    EXPECT_EQ(row.c->appName(), OdString(row.app));
    EXPECT_EQ(row.c->myParent(), YlRcEntity::desc());
  }
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  EXPECT_EQ(f->getDepth(), 0.0);
  EXPECT_EQ(f->getName(), nullptr);
  EXPECT_EQ(f->version(), 3);
  EXPECT_TRUE(f->getActualCut().isNull());
  OdArray<OdDbObjectId> views;
  f->getCutViews(views);
  EXPECT_TRUE(views.isEmpty());
  YlRcFormworkCut2dPtr c = YlRcFormworkCut2d::createObject();
  EXPECT_EQ(c->getScale(), 1.0);
  EXPECT_TRUE(c->get3dCut().isNull());
  EXPECT_EQ(c->imageLength(), 0u);
}

TEST(FormworkRecord, RowsReadAndWrittenInTheirOrder) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  FormworkRows rows;
  rows.cuts.append(appendToModelSpace(db, YlRcFormworkCut::createObject().get()));
  rows.cutViews.append(appendToModelSpace(db, YlRcFormworkCut2d::createObject().get()));
  rows.actual[1] = rows.cuts[0];
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  EXPECT_EQ(f->getDepth(), 2.5);
  EXPECT_EQ(OdString(f->getName()), OdString(u"W1"));
  EXPECT_EQ(f->getConcreteClass(), nullptr);
  EXPECT_EQ(f->getActualCutLoop(), rows.cuts[0]);
  OdArray<OdDbObjectId> views;
  f->getCutViews(views);
  EXPECT_EQ(views, rows.cutViews);
  // Written back, the record is the same stream, typed field by typed field.
  OdDbMemoryFilerPtr expected = strictFiler(db);
  rows.write(expected.get(), false);
  EXPECT_EQ(ownRecord(f.get(), db), expected->data());

  // A new formwork: empty lists, no hole layers, the export flag; read back the same.
  YlRcFormworkPtr fresh(new YlRcFormwork(1.5, u"B-2"), kOdRxObjAttach);
  fresh->appendCutView(rows.cutViews[0]);
  fresh->appendCutView(rows.cutViews[0]);
  OdDbMemoryFilerPtr filer = strictFiler(db);
  fresh->dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  YlRcFormworkPtr back = YlRcFormwork::createObject();
  ASSERT_EQ(back->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(OdString(back->getName()), OdString(u"B-2"));
  back->getCutViews(views);
  EXPECT_EQ(views.size(), 1u);
  EXPECT_EQ(ownRecord(back.get(), db), ownRecord(fresh.get(), db));
}

// A new formwork, row by row: its lists and the over-count block as Int32 0, no saved visibilities and no
// hole layers, three empty level sets and the export flag.
TEST(FormworkRecord, NewFormworkWritesEmptyListsThreeLevelSetsAndTheExportFlag) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcFormworkPtr fresh = YlRcFormwork::createObject();
  OdDbMemoryFilerPtr expected = strictFiler(db);
  expected->wrInt32(31);
  expected->wrInt32(3);
  expected->wrDouble(0.0);
  expected->wrInt32(0);  // no name
  expected->wrInt32(0);  // no concrete class
  for (int i = 0; i < 8; ++i) expected->wrPoint3d(OdGePoint3d::kOrigin);
  for (int list = 0; list < 5; ++list) expected->wrInt32(0);  // cuts, hidden cuts, entities, cut views, over-count ids
  expected->wrInt32(0);                                        // over-counts
  for (int i = 0; i < 4; ++i) expected->wrSoftPointerId(OdDbObjectId());
  expected->wrBool(true);
  expected->wrDouble(1.0);
  for (int i = 0; i < 3; ++i) expected->wrDouble(0.0);
  expected->wrBool(false);
  expected->wrInt32(0);  // saved visibilities
  expected->wrInt32(0);  // hole layers
  expected->wrInt32(3);
  for (int i = 0; i < 3; ++i) YlRcFormworkLevelSet().writeDwg(expected.get());
  expected->wrBool(true);
  EXPECT_EQ(ownRecord(fresh.get(), db), expected->data());
}

// Versions 0 to 3 read; 1 has no over-counts and 0 no level sets (the sets the formwork had stay). Held as 3,
// the record written back is a version-3 record.
TEST(FormworkRecord, OlderVersionsReadAndComeBackAsTheNewest) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  for (OdInt32 version : {0, 1, 2, 3}) {
    FormworkRows rows;
    rows.version = version;
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    YlRcFormworkLevel level;
    level.setName(u"+0.00");
    f->getLevel(0)->append(level);
    ASSERT_EQ(readRows(rows, f.get(), db), eOk) << version;
    EXPECT_EQ(f->version(), 3) << version;
    EXPECT_DOUBLE_EQ(f->count(), 4.0) << version;
    EXPECT_EQ(f->getCountHoleLayers(), 1u) << version;
    YlRcFormworkLevelSet plan;
    f->getLevel(0, plan);
    EXPECT_EQ(plan.size(), version == 0 ? 1u : 0u) << version;
    // An older record leaves the export flag as it was (true for a new formwork).
    EXPECT_EQ(f->inclExport(), version < 3) << version;
    FormworkRows newest = rows;
    newest.version = 3;
    newest.exportFlag = f->inclExport();
    OdDbMemoryFilerPtr expected = strictFiler(db);
    newest.write(expected.get(), false);
    if (version > 0) EXPECT_EQ(ownRecord(f.get(), db), expected->data()) << version;
  }
}

TEST(FormworkRecord, NewerRecordsAndLayersAreRefusedKeepingWhatWasRead) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  struct Case {
    const char* what;
    FormworkRows rows;
    OdResult expected;
    unsigned layersKept;
  } cases[] = {
      {"newer version", [] { FormworkRows r; r.version = 4; return r; }(), eMakeMeProxy, 0},
      {"version negative as unsigned", [] { FormworkRows r; r.version = -1; return r; }(), eMakeMeProxy, 0},
      {"second hole layer newer",
       [] {
         FormworkRows r;
         r.holeLayers = 2;
         r.lastHoleLayerVersion = 2;
         return r;
       }(),
       eMakeMeProxy, 1},
      {"negative visibility count", [] { FormworkRows r; r.visibilities = -1; return r; }(), eInvalidInput, 0},
      {"hole layers beyond the data",
       [] {
         FormworkRows r;
         r.holeLayers = 0x7fffffff;
         r.holeLayerBlocks = 1;
         return r;
       }(),
       eInvalidInput, 0},
  };
  for (Case& c : cases) {
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    EXPECT_EQ(readRows(c.rows, f.get(), db), c.expected) << c.what;
    EXPECT_EQ(f->getCountHoleLayers(), c.layersKept) << c.what;
    YlRcHoleLayer first;
    if (c.layersKept) EXPECT_TRUE(f->getHoleLayer(0, first) && first.values[0] == 0.5) << c.what;
    // Whatever the record, the formwork keeps its lists.
    OdArray<OdDbObjectId> views;
    f->getCutViews(views);
    EXPECT_TRUE(views.isEmpty()) << c.what;
    EXPECT_EQ(f->lengthCut(), 0u) << c.what;
  }
}

namespace {

std::vector<OdDbDxfGroup> dxfGroupsOf(const YlRcFormwork* f, OdDbDatabase* db) {
  OdDbDxfWriterPtr writer = OdDbDxfWriter::create(db);
  f->dxfOutFields(writer.get());
  return odDbDxfGroups(writer->text().data(), writer->text().size());
}

OdResult readDxf(const std::vector<OdDbDxfGroup>& groups, YlRcFormwork* into, OdDbDatabase* db) {
  OdDbDxfReaderPtr reader = OdDbDxfReader::create(db, groups.data(), groups.size());
  return into->dxfInFields(reader.get());
}

}  // namespace

// DXF keeps the values and the actual cuts; the lists, over-counts and hole layers do not travel.
TEST(FormworkRecord, DxfCarriesValuesNotLists) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  FormworkRows rows;
  rows.cuts.append(appendToModelSpace(db, YlRcFormworkCut::createObject().get()));
  rows.cutViews.append(appendToModelSpace(db, YlRcFormworkCut2d::createObject().get()));
  rows.actual[1] = rows.cuts[0];
  rows.actual[3] = rows.cutViews[0];
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  f->setConcreteClass(u"C30/37");
  f->setInclExport(false);
  ASSERT_EQ(f->SetDefOverCount(rows.cuts[0], 3), 0);
  YlRcFormworkPtr back = YlRcFormwork::createObject();
  back->setCount(9.0);
  ASSERT_EQ(readDxf(dxfGroupsOf(f.get(), db), back.get(), db), eOk);
  EXPECT_EQ(OdString(back->getName()), OdString(u"W1"));
  EXPECT_EQ(OdString(back->getConcreteClass()), OdString(u"C30/37"));
  EXPECT_EQ(back->getDepth(), 2.5);
  EXPECT_EQ(back->count(), 4.0);
  bool holeSet = false;
  double hole[3] = {};
  back->getHole(holeSet, hole[0], hole[1], hole[2]);
  EXPECT_TRUE(holeSet);
  EXPECT_EQ(hole[2], 3.0);
  EXPECT_FALSE(back->workOut());
  EXPECT_FALSE(back->inclExport());
  EXPECT_EQ(back->getActualCutLoop(), rows.cuts[0]);
  EXPECT_EQ(back->getActualCut(), rows.cutViews[0]);
  EXPECT_EQ(back->lengthCut(), 0u);
  EXPECT_EQ(back->lengthEntityForCut(), 0u);
  OdArray<OdDbObjectId> views;
  back->getCutViews(views);
  EXPECT_TRUE(views.isEmpty());
  EXPECT_EQ(back->GetDefOverCount(rows.cuts[0]), 0);
  EXPECT_EQ(back->getCountHoleLayers(), 0u);
  // Unnamed: an empty group 1, read back without a name.
  YlRcFormworkPtr unnamed = YlRcFormwork::createObject();
  ASSERT_EQ(readDxf(dxfGroupsOf(YlRcFormwork::createObject().get(), db), unnamed.get(), db), eOk);
  EXPECT_EQ(unnamed->getName(), nullptr);
}

// Group 91 is the record version: 0 to 3 are held (0 then writes no level sets), a newer one is refused as
// the DWG reader refuses it, so that no unreadable DWG record follows.
TEST(FormworkRecord, DxfVersionAboveTheNewestIsRefused) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  for (const char* version : {"0", "2", "4", "-1"}) {
    std::vector<OdDbDxfGroup> groups = dxfGroupsOf(YlRcFormwork::createObject().get(), db);
    for (OdDbDxfGroup& g : groups)
      if (g.code == 91) g.value = version;
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    const bool known = version[0] == '0' || version[0] == '2';
    EXPECT_EQ(readDxf(groups, f.get(), db), known ? eOk : eMakeMeProxy) << version;
    EXPECT_EQ(f->lengthCut(), 0u) << version;
    OdDbMemoryFilerPtr again = strictFiler(db);
    f->dwgOutFields(again.get());
    again->seek(0, OdDb::kSeekFromStart);
    YlRcFormworkPtr read = YlRcFormwork::createObject();
    EXPECT_EQ(read->dwgInFields(again.get()), eOk) << version;
    EXPECT_EQ(read->version(), 3) << version;
  }
}

TEST(FormworkCuts, ListAndOnlyListedCutsBecomeActual) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  FormworkRows rows;
  rows.cuts.append(appendToModelSpace(db, YlRcFormworkCut::createObject().get()));
  rows.cuts.append(appendToModelSpace(db, YlRcFormworkCut2d::createObject().get()));  // not a cut
  const OdDbObjectId unlisted = appendToModelSpace(db, YlRcFormworkCut::createObject().get());
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  const OdDbObjectId cut = rows.cuts[0];
  EXPECT_EQ(f->lengthCut(), 2u);
  EXPECT_EQ((*f)[0ul], cut);
  EXPECT_TRUE((*f)[2ul].isNull());
  OdArray<OdDbObjectId> listed;
  f->getFormworkCuts(listed);
  EXPECT_EQ(listed, rows.cuts);

  EXPECT_TRUE(f->setActualCut3D(cut, Formwork::kViewKeep));
  EXPECT_EQ(f->getActualCut3D(), cut);
  EXPECT_EQ(f->getActualCut(), cut);
  EXPECT_TRUE(f->getActualCutBend().isNull());
  EXPECT_FALSE(f->setActualCutBend(unlisted, Formwork::kViewKeep));
  EXPECT_FALSE(f->setActualCutBend(rows.cuts[1], Formwork::kViewKeep));
  EXPECT_FALSE(f->setActualCut(OdDbObjectId(), Formwork::kViewKeep));
  EXPECT_FALSE(f->setActualCutLoop(2ul, Formwork::kViewKeep));
  EXPECT_TRUE(f->getActualCutBend().isNull());
  EXPECT_TRUE(f->getActualCutLoop().isNull());
  EXPECT_TRUE(f->setActualCutLoop(0ul, Formwork::kViewKeep));
  EXPECT_EQ(f->getActualCutLoop(), cut);

  // A cut given up leaves the list and the actual cuts it was; an unlisted one changes nothing.
  f->removeFormworkCut(unlisted);
  EXPECT_EQ(f->lengthCut(), 2u);
  f->removeFormworkCut(cut);
  EXPECT_EQ(f->lengthCut(), 1u);
  EXPECT_EQ((*f)[0ul], rows.cuts[1]);
  EXPECT_TRUE(f->getActualCut().isNull());
  EXPECT_TRUE(f->getActualCut3D().isNull());
  EXPECT_TRUE(f->getActualCutLoop().isNull());
  EXPECT_FALSE(f->setActualCut(cut, Formwork::kViewKeep));
}

TEST(FormworkCut2d, RecordLinksAndScale) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  const OdDbObjectId formwork = appendToModelSpace(db, f.get());
  YlRcFormworkCutPtr cut3d = YlRcFormworkCut::createObject();
  cut3d->setFormworkId(formwork);
  const OdDbObjectId cutId = appendToModelSpace(db, cut3d.get());
  cut3d.release();

  YlRcFormworkCut2dPtr c(new YlRcFormworkCut2d(cutId, 3.0), kOdRxObjAttach);
  c->setCoordSys(OdGePoint3d(1, 2, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  c->setCutViewId(formwork);
  EXPECT_EQ(c->formworkId(), formwork);
  OdArray<OdDbObjectId> views(1, 1);
  views.append(cutId);
  c->getCutViewId(views);
  EXPECT_EQ(views.size(), 2u);  // appended, not replaced
  c->setScale(0.5);
  EXPECT_EQ(c->getScale(), 0.5);

  OdDbMemoryFilerPtr filer = strictFiler(db);
  c->dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  YlRcFormworkCut2dPtr back = YlRcFormworkCut2d::createObject();
  ASSERT_EQ(back->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(back->get3dCut(), cutId);
  EXPECT_EQ(back->getCutViewId(), formwork);
  EXPECT_EQ(back->getScale(), 0.5);
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  back->getCoordSys(o, x, y, z);
  EXPECT_EQ(o, OdGePoint3d(1, 2, 0));
  EXPECT_EQ(x, OdGeVector3d::kYAxis);
  EXPECT_EQ(y, -OdGeVector3d::kXAxis);

  // A zero scale vector stays zero; a 3D cut that does not open gives no formwork.
  YlRcFormworkCut2dPtr flat(new YlRcFormworkCut2d(OdDbObjectId(), 0.0), kOdRxObjAttach);
  flat->setScale(2.0);
  EXPECT_EQ(flat->getScale(), 0.0);
  EXPECT_TRUE(flat->formworkId().isNull());
}

TEST(FormworkCut2d, OnlyACopyCarriesItsPicture) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcFormworkCut2dPtr c = YlRcFormworkCut2d::createObject();
  // A copy's own record: the file part, grip counts, then one line shape by class name and graphic block.
  const std::vector<OdUInt8> file = ownRecord(c.get(), db);
  OdDbMemoryFilerPtr image = strictFiler(db);
  image->setFilerType(OdDb::kCopyFiler);
  c->YlRcEntity::dwgOutFields(image.get());
  const std::size_t common = image->data().size();
  std::vector<OdUInt8> bytes = image->data();
  bytes.insert(bytes.end(), file.begin(), file.end());
  image->setData(bytes);
  image->seek(0, OdDb::kSeekFromEnd);
  for (OdInt32 v : {2, 3, 4, 1}) image->wrInt32(v);
  image->wrString(OdString(u"YlShLine"));
  YlShLine::createObject()->grDwgOutFields(image.get());
  image->seek(0, OdDb::kSeekFromStart);
  YlRcFormworkCut2dPtr held = YlRcFormworkCut2d::createObject();
  ASSERT_EQ(held->dwgInFields(image.get()), eOk);
  EXPECT_EQ(held->imageLength(), 1u);
  // Written by a copy filer, the picture travels on; a file filer leaves it out.
  EXPECT_EQ(ownRecord(held.get(), db, OdDb::kCopyFiler),
            std::vector<OdUInt8>(image->data().begin() + static_cast<std::ptrdiff_t>(common), image->data().end()));
  EXPECT_EQ(ownRecord(held.get(), db), file);
}

}  // namespace

namespace {

void frameOf(OdDbObjectId cut, OdGePoint3d& o, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
  YlRcFormworkCutPtr c = cut.safeOpenObject();
  c->getCoordSystem(o, x, y, z);
}

}  // namespace

// A section line across a plan cut gives a front cut from one outline edge to the other, the element's
// depth high, in the cut list; a line missing the element is laid through its centre and the cut moved
// back; no template cut or equal points give 5 and nothing.
TEST(FormworkCuts, SectionLineAcrossACutMakesANewCut) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  YlRcFormworkPtr f = element.id.safeOpenObject(OdDb::kForWrite);
  OdDbObjectId made;
  ASSERT_EQ(f->makeCut(OdGePoint3d(-100, 200, 0), OdGePoint3d(1200, 200, 0), made, element.cut, true, true, false),
            eOk);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(f->lengthCut(), 2u);
  EXPECT_EQ((*f)[1ul], made);
  {
    YlRcFormworkCutPtr cut = made.safeOpenObject();
    EXPECT_EQ(cut->getType(), CutType::kFront);
    EXPECT_EQ(cut->getFormworkId(), element.id);
    EXPECT_EQ(cut->length(), 1u);
    OdGeExtents3d box;
    ASSERT_EQ(cut->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(0, 200, -300), OdGeTol(1e-6)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(1000, 200, 0), OdGeTol(1e-6)));
  }
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  frameOf(made, o, x, y, z);
  EXPECT_TRUE(o.isEqualTo(OdGePoint3d(0, 200, -300), OdGeTol(1e-6)));
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(y.isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_TRUE(z.isEqualTo(-OdGeVector3d::kYAxis));

  OdDbObjectId missed;
  ASSERT_EQ(f->makeCut(OdGePoint3d(-100, 1000, 0), OdGePoint3d(1200, 1000, 0), missed, element.cut, true, true, false),
            eOk);
  frameOf(missed, o, x, y, z);
  EXPECT_TRUE(o.isEqualTo(OdGePoint3d(0, 1000, -300), OdGeTol(1e-6)));

  OdDbObjectId none;
  EXPECT_EQ(f->makeCut(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 50), none, element.cut, true, true, false), 5);
  EXPECT_EQ(f->makeCut(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), none, element.id, true, true, false), 5);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(f->lengthCut(), 3u);
}

// The body of an element far from the origin, with a cut that holds no shapes: the empty cut adds nothing (it used to add the origin, and the box spanned half the world). Taken
// in a frame turned about the vertical, the body is measured along that frame's axes: the plan's corners
// turned, not a box round them.
TEST(FormworkCuts, TheElementsBodyLeavesOutCutsWithoutShapesAndFollowsAFrame) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get(), nullptr, OdGePoint2d(3000000, -2000000), OdGePoint2d(3001000, -1999600));
  YlRcFormworkPtr f = element.id.safeOpenObject(OdDb::kForWrite);
  YlRcFormworkCutPtr empty = YlRcFormworkCut::createObject();
  empty->setFormworkId(element.id);
  appendToModelSpace(scratch.get(), empty.get());
  ASSERT_EQ(empty->length(), 0u);
  f->appendFormworkCut(empty.get(), false);
  empty.release();
  OdGeExtents3d plan;
  ASSERT_EQ(YlRcFormworkCutPtr(element.cut.safeOpenObject())->getGeomExtents(plan), eOk);
  OdGeExtents3d body;
  ASSERT_TRUE(f->getElementExtents(body));
  EXPECT_TRUE(body.minPoint().isEqualTo(plan.minPoint(), OdGeTol(1e-6))) << body.minPoint().x << "," << body.minPoint().y;
  EXPECT_TRUE(body.maxPoint().isEqualTo(plan.maxPoint(), OdGeTol(1e-6))) << body.maxPoint().x << "," << body.maxPoint().y;

  const OdGeMatrix3d intoFrame = OdGeMatrix3d::rotation(-OdaPI / 6, OdGeVector3d::kZAxis, OdGePoint3d(3000000, -2000000, 0)) *
                                 OdGeMatrix3d::translation(OdGeVector3d(-3000000, 2000000, 0));
  OdGeExtents3d framed;
  ASSERT_TRUE(f->getElementExtents(framed, intoFrame));
  OdGeExtents3d expected;
  for (const OdGePoint3d& corner : {plan.minPoint(), plan.maxPoint(), OdGePoint3d(plan.minPoint().x, plan.maxPoint().y, 0),
                                    OdGePoint3d(plan.maxPoint().x, plan.minPoint().y, 0)})
    expected.addPoint(OdGePoint3d(corner.x, corner.y, plan.minPoint().z).transformBy(intoFrame));
  EXPECT_NEAR(framed.minPoint().x, expected.minPoint().x, 1e-6);
  EXPECT_NEAR(framed.minPoint().y, expected.minPoint().y, 1e-6);
  EXPECT_NEAR(framed.maxPoint().x, expected.maxPoint().x, 1e-6);
  EXPECT_NEAR(framed.maxPoint().y, expected.maxPoint().y, 1e-6);

  // An element of no cut has no body; one whose cuts hold no shapes keeps the origin they answer.
  EXPECT_FALSE(YlRcFormwork::createObject()->getElementExtents(body));
  YlRcFormworkCutPtr alone = YlRcFormworkCut::createObject();
  appendToModelSpace(scratch.get(), alone.get());
  YlRcFormworkPtr bare = YlRcFormwork::createObject();
  bare->appendFormworkCut(alone.get(), false);
  alone.release();
  OdGeExtents3d origin;
  ASSERT_TRUE(bare->getElementExtents(origin));
  EXPECT_EQ(origin.minPoint(), OdGePoint3d::kOrigin);
  EXPECT_EQ(origin.maxPoint(), OdGePoint3d::kOrigin);
}

TEST(FormworkCuts, NewNameRaisesTheTrailingNumber) {
  for (auto row : {std::make_pair(u"C9", u"C10"), std::make_pair(u"Beam", u"Beam1"), std::make_pair(u"B007", u"B8"),
                   std::make_pair(u"X2147483647", u"X1")}) {
    char16_t* out = nullptr;
    YlRcFormwork::getNewName(row.first, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out), std::u16string(row.second));
    std::free(out);
  }
}

namespace {

// The plug-in's by-name answer for the current element, as the other plug-ins bind it.
TEST(FormworkExports, ActualElementNameFollowsTheCurrentElement) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  HMODULE module = GetModuleHandleW(u"PvReoFormwork.orx");
  ASSERT_NE(module, nullptr);
  auto name = GetProcAs<const char16_t* (*)()>(module, "GetActualElementName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name(), nullptr);  // no current element

  const OdDbObjectId wall = appendToModelSpace(db, YlRcFormworkPtr(new YlRcFormwork(0.3, u"W1"), kOdRxObjAttach).get());
  const OdDbObjectId unnamed = appendToModelSpace(db, YlRcFormwork::createObject().get());
  SetActualFormwork(wall);
  ASSERT_NE(name(), nullptr);
  EXPECT_EQ(std::u16string(name()), u"W1");
  SetActualFormwork(unnamed);
  EXPECT_EQ(name(), nullptr);
  // A current id that is not an element, or is gone, names nothing.
  SetActualFormwork(appendToModelSpace(db, YlShLine::createObject().get()));
  EXPECT_EQ(name(), nullptr);
  SetActualFormwork(wall);
  {
    OdDbObjectPtr object = wall.safeOpenObject(OdDb::kForWrite);
    object->erase();
  }
  EXPECT_EQ(name(), nullptr);
}

}  // namespace
