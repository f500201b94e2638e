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
#include "definition_env.h"
#include "win/module.h"

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbMemoryFilerPtr strictFiler(OdDbDatabase* db) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(db);
  filer->setStrict(true);
  return filer;
}

// The rows of a formwork record as a drawing holds them, written by hand.
struct FormworkRows {
  OdInt32 version = 3;
  OdArray<OdDbObjectId> cuts, cutViews;
  OdDbObjectId actual[4];
  OdInt32 visibilities = 1;
  OdInt32 holeLayers = 1;
  OdInt32 holeLayerBlocks = -1;  // the blocks written after the count; -1 as many as it says
  OdInt32 holeLayerVersion = 1;

  void write(OdDbDwgFiler* f, bool withEntityPart = true) const {
    if (withEntityPart) YlRcFormwork::createObject()->YlRcEntity::dwgOutFields(f);
    f->wrInt32(31);
    f->wrInt32(version);
    f->wrDouble(2.5);
    f->wrInt32(3);
    f->wrBytes("W1", 3);
    f->wrInt32(0);
    for (int i = 0; i < 8; ++i) f->wrPoint3d(OdGePoint3d(i, 0, 0));
    f->wrInt32(static_cast<OdInt32>(cuts.size()));
    for (const OdDbObjectId& id : cuts) f->wrHardPointerId(id);
    f->wrInt32(0);
    f->wrInt32(0);
    f->wrInt32(static_cast<OdInt32>(cutViews.size()));
    for (const OdDbObjectId& id : cutViews) f->wrSoftPointerId(id);
    if (version > 1) {
      f->wrInt32(0);
      f->wrInt32(0);
    }
    for (const OdDbObjectId& id : actual) f->wrSoftPointerId(id);
    f->wrBool(false);
    f->wrDouble(4.0);
    for (double h : {1.0, 2.0, 3.0}) f->wrDouble(h);
    f->wrBool(true);
    f->wrInt32(visibilities);
    for (OdInt32 i = 0; i < visibilities; ++i) f->wrInt32(1);
    f->wrInt32(holeLayers);
    for (OdInt32 i = 0; i < (holeLayerBlocks < 0 ? holeLayers : holeLayerBlocks); ++i) {
      f->wrInt32(holeLayerVersion);
      for (int k = 0; k < 8; ++k) f->wrDouble(k + 0.5);
      f->wrBytes("\x01\x00\x00\x00", 4);
      f->wrDouble(8.5);
      f->wrBytes("\x02\x00\x00\x00", 4);
      f->wrBytes("\x04\x00\x00\x00", 4);
    }
    if (version >= 1) {
      f->wrInt32(3);
      for (int i = 0; i < 3; ++i) YlRcFormworkLevelSet().writeDwg(f);
    }
    if (version >= 3) f->wrBool(false);
  }
};

OdResult readRows(const FormworkRows& rows, YlRcFormwork* into, OdDbDatabase* db) {
  OdDbMemoryFilerPtr filer = strictFiler(db);
  rows.write(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  return into->dwgInFields(filer.get());
}

// The entity's record after the common entity part, as the filer type writes it.
std::vector<OdUInt8> ownRecord(const YlRcEntity* entity, OdDbDatabase* db, OdDb::FilerType type = OdDb::kFileFiler) {
  OdDbMemoryFilerPtr filer = strictFiler(db);
  filer->setFilerType(type);
  entity->YlRcEntity::dwgOutFields(filer.get());
  const std::size_t common = filer->data().size();
  filer->reset();
  entity->dwgOutFields(filer.get());
  return std::vector<OdUInt8>(filer->data().begin() + static_cast<std::ptrdiff_t>(common), filer->data().end());
}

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

TEST(FormworkRecord, OlderNewerAndDamagedRecords) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  // Versions 1 and 0 read without over-counts (and 0 without levels) and are held as 3; written again,
  // the record has the over-count block and reads back.
  for (OdInt32 version : {1, 0}) {
    FormworkRows rows;
    rows.version = version;
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    ASSERT_EQ(readRows(rows, f.get(), db), eOk) << version;
    EXPECT_EQ(f->version(), 3);
    OdDbMemoryFilerPtr again = strictFiler(db);
    f->dwgOutFields(again.get());
    again->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(YlRcFormwork::createObject()->dwgInFields(again.get()), eOk) << version;
  }
  struct Case {
    const char* what;
    FormworkRows rows;
    OdResult expected;
  } cases[] = {
      {"newer version", [] { FormworkRows r; r.version = 4; return r; }(), eMakeMeProxy},
      {"version negative as unsigned", [] { FormworkRows r; r.version = -1; return r; }(), eMakeMeProxy},
      {"newer hole layer", [] { FormworkRows r; r.holeLayerVersion = 2; return r; }(), eMakeMeProxy},
      {"negative visibility count", [] { FormworkRows r; r.visibilities = -1; return r; }(), eInvalidInput},
      {"hole layers beyond the data",
       [] {
         FormworkRows r;
         r.holeLayers = 0x7fffffff;
         r.holeLayerBlocks = 1;
         return r;
       }(),
       eInvalidInput},
  };
  for (Case& c : cases) {
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    const OdResult got = readRows(c.rows, f.get(), db);
    EXPECT_EQ(got, c.expected) << c.what;
    // Whatever the record, the formwork keeps its lists.
    OdArray<OdDbObjectId> views;
    f->getCutViews(views);
    EXPECT_TRUE(views.isEmpty()) << c.what;
  }
}

TEST(FormworkRecord, DxfCarriesValuesNotLists) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  FormworkRows rows;
  rows.cutViews.append(appendToModelSpace(db, YlRcFormworkCut2d::createObject().get()));
  rows.actual[3] = rows.cutViews[0];
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  OdDbDxfWriterPtr writer = OdDbDxfWriter::create(db);
  f->dxfOutFields(writer.get());
  const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(writer->text().data(), writer->text().size());
  OdDbDxfReaderPtr reader = OdDbDxfReader::create(db, groups.data(), groups.size());
  YlRcFormworkPtr back = YlRcFormwork::createObject();
  ASSERT_EQ(back->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(OdString(back->getName()), OdString(u"W1"));
  EXPECT_EQ(back->getDepth(), 2.5);
  EXPECT_EQ(back->getActualCut(), rows.cutViews[0]);
  OdArray<OdDbObjectId> views;
  back->getCutViews(views);
  EXPECT_TRUE(views.isEmpty());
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

// An element with one plan cut outlined by the rectangle 0..1000 x 0..400 in the world XY plane, 300 deep.
struct PlanElement {
  explicit PlanElement(OdDbDatabase* db) {
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{0, 0}, {1000, 0}, {1000, 400}, {0, 400}};
    for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
    outline->setClosed(true);
    YlRcFormworkCutPtr plan = YlRcFormworkCut::createObject();
    plan->setType(CutType::kPlan);
    plan->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    plan->appendEntity(outline.get());
    cut = appendToModelSpace(db, plan.get());
    FormworkRows rows;
    rows.cuts.append(cut);
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    readRows(rows, f.get(), db);
    f->setDepth(300);
    id = appendToModelSpace(db, f.get());
  }
  OdDbObjectId id, cut;
};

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
