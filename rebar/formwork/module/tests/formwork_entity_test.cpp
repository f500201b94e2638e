// The formwork in the drawing: its box, snaps and listing, how it moves, copies, hides, closes and erases
// with its cuts and cut views, the clone list, its element values and temporary cut, the exported members.
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbXrecord.h"
#include "FormworkCloneList.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "TZStringArray.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShLine.h"
#include "YlTzException.h"
#include "formwork_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

using P = OdGePoint3d;

// A 2D cut that notes what its cut views would hear.
class HearingView : public YlRcFormworkCut2d {
  ODRX_DECLARE_MEMBERS(HearingView);

public:
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override {
    heard.push_back({changed, data ? *data : OdArray<void*>()});
  }
  struct Call {
    const OdDbObject* changed;
    OdArray<void*> data;
  };
  static std::vector<Call> heard;
};
std::vector<HearingView::Call> HearingView::heard;
ODRX_DXF_DEFINE_MEMBERS(HearingView, YlRcFormworkCut2d, DBOBJECT_CONSTR, 31, 1, 0, u"HEARINGVIEW", u"HearingView | test")

struct HearingClass {
  HearingClass() { HearingView::rxInit(); }
  ~HearingClass() { HearingView::rxUninit(); }
};

OdDbObjectId addCut(OdDbDatabase* db, const char16_t* name) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(name);
  OdDbLinePtr edge = OdDbLine::createObject();
  edge->setStartPoint(P(0, 0, 0));
  edge->setEndPoint(P(1000, 0, 0));
  cut->appendEntity(edge.get());
  const OdDbObjectId id = appendToModelSpace(db, cut.get());
  return id;
}

OdGePoint3d cutOrigin(const OdDbObjectId& id) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  openAs<YlRcFormworkCut>(id)->getCoordSystem(o, x, y, z);
  return o;
}

std::vector<OdGePoint3d> quad(const OdDbObjectId& id) {
  OdGePoint3d c[8];
  openAs<YlRcFormwork>(id, OdDb::kForWrite)->getQuad(c);
  return std::vector<OdGePoint3d>(c, c + 8);
}

void expectPoints(const OdGePoint3dArray& got, const std::vector<OdGePoint3d>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(got[static_cast<unsigned>(i)].isEqualTo(want[i], OdGeTol(1e-6))) << i;
}

// The box of the plan element: x 0..1000, y 0..400, z -300..0, corners in the order of the box.
const std::vector<OdGePoint3d> kBox = {P(1000, 400, 0),    P(1000, 0, 0),    P(0, 0, 0),    P(0, 400, 0),
                                       P(1000, 400, -300), P(1000, 0, -300), P(0, 0, -300), P(0, 400, -300)};

TEST(FormworkInDrawing, DrawsTwelveEdgesOfItsSectionsBox) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get(), u"W1");
  EXPECT_EQ(quad(element.id), kBox);
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id);
  OdGiRecorder recorder;
  recorder.setDatabase(scratch.get());
  EXPECT_TRUE(recorder.draw(f.get()));
  std::vector<std::vector<OdGePoint3d>> lines;
  for (const OdGiRecord& r : recorder.records())
    if (r.kind == OdGiRecord::kPolyline) lines.push_back(r.points);
  const std::vector<std::vector<OdGePoint3d>> want = {
      {kBox[0], kBox[1], kBox[2], kBox[3]}, {kBox[0], kBox[3]}, {kBox[4], kBox[5], kBox[6], kBox[7]},
      {kBox[4], kBox[7]}, {kBox[0], kBox[4]}, {kBox[1], kBox[5]}, {kBox[2], kBox[6]}, {kBox[3], kBox[7]}};
  EXPECT_EQ(lines, want);
  OdGeExtents3d extents;
  ASSERT_EQ(f->getGeomExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), P(0, 0, -300));
  EXPECT_EQ(extents.maxPoint(), P(1000, 400, 0));
  // No grips, no stretch, no pieces.
  OdGePoint3dArray grips;
  EXPECT_EQ(f->getGripPoints(grips), eNotImplementedYet);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(f->explode(pieces), eNotApplicable);
  ovhost::clearOutput();
  f->list();
  EXPECT_NE(ovhost::output().find(u"Name:\t\t\tW1"), std::u16string::npos);
  EXPECT_NE(ovhost::output().find(u"Reference point: 1000.000, 400.000, 0.000"), std::u16string::npos);
}

TEST(FormworkInDrawing, SnapsToCornersAndEdgeMiddlesInTheTemporaryCutsPlane) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  quad(element.id);
  auto snaps = [&](OdDb::OsnapMode mode, OdResult expected) {
    OdGePoint3dArray points;
    OdIntArray ids;
    EXPECT_EQ(openAs<YlRcFormwork>(element.id)->getOsnapPoints(mode, 0, P(), P(), OdGeMatrix3d(), points, ids),
              expected);
    return points;
  };
  expectPoints(snaps(OdDb::kOsModeEnd, eOk), kBox);
  auto mid = [](int a, int b) { return kBox[a] + (kBox[b] - kBox[a]) / 2.0; };
  const std::vector<OdGePoint3d> middles = {mid(0, 1), mid(0, 4), mid(1, 2), mid(1, 5), mid(2, 3), mid(2, 6),
                                            mid(3, 0), mid(3, 7), mid(4, 5), mid(5, 6), mid(6, 7), mid(7, 4)};
  expectPoints(snaps(OdDb::kOsModeMid, eOk), middles);
  EXPECT_TRUE(snaps(OdDb::kOsModeCen, eInvalidInput).isEmpty());
  // A temporary front cut along y = 200: the snaps lie in its plane.
  OdDbObjectId tpl = element.cut;
  ASSERT_EQ(openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->makeTempCut(tpl, P(-100, 200, 0), P(1200, 200, 0)), 0);
  std::vector<OdGePoint3d> inPlane = kBox;
  for (OdGePoint3d& p : inPlane) p.y = 200;
  expectPoints(snaps(OdDb::kOsModeEnd, eOk), inPlane);
}

// A hidden cut (a cut view's own section) filed after its element stays the element's when the drawing is
// read again, and moves with it: the element closes after its read before the cut is read.
TEST(FormworkInDrawing, AHiddenCutFiledAfterItsElementStaysItsOwnWhenReadAgain) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  OdDbObjectId hidden = addCut(scratch.get(), u"H");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
  ASSERT_GT(hidden.getHandle(), element.id.getHandle());
  const OdDbHandle elementHandle = element.id.getHandle(), hiddenHandle = hidden.getHandle();
  const std::vector<OdUInt8> filed = odDbSaveDrawing(scratch.get());
  const OdDbDatabasePtr back = odDbLoadDrawing(filed.data(), filed.size());
  ASSERT_FALSE(back.isNull());
  const OdDbObjectId elementBack = back->getOdDbObjectId(elementHandle), hiddenBack = back->getOdDbObjectId(hiddenHandle);
  OdArray<OdDbObjectId> live;
  openAs<YlRcFormwork>(elementBack)->getCutsByLife(live, nullptr);
  EXPECT_TRUE(live.contains(hiddenBack));
  selectAsPickfirst({});
  openAs<YlRcFormwork>(elementBack, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(OdGeVector3d(30, -20, 0)));
  EXPECT_EQ(cutOrigin(hiddenBack), P(30, -20, 0));
}

// A hidden cut erased along with its view moves with its element, so that OOPS brings it back in place.
TEST(FormworkInDrawing, AnErasedHiddenCutMovesWithItsElement) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  OdDbObjectId hidden = addCut(scratch.get(), u"H");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
  ASSERT_EQ(hidden.openObject(OdDb::kForWrite)->erase(true), eOk);
  selectAsPickfirst({});
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(OdGeVector3d(30, -20, 0)));
  ASSERT_EQ(hidden.openObject(OdDb::kForWrite, true)->erase(false), eOk);
  EXPECT_EQ(cutOrigin(hidden), P(30, -20, 0));
  EXPECT_EQ(cutOrigin(element.cut), P(30, -20, 0));
}

// A view's own cut erased with the view stays its element's: a copy of the element, and the copy's moves,
// leave it where it was, so OOPS brings the view back on its element (the copy used to name and carry it).
TEST(FormworkInDrawing, ACopyLeavesTheSourcesErasedHiddenCutWhereItWas) {
  for (const char16_t* command : {u"COPY", u"MIRROR"}) {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    PlanElement element(db);
    OdDbObjectId hidden = addCut(db, u"H");
    openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
    ASSERT_EQ(hidden.openObject(OdDb::kForWrite)->erase(true), eOk);
    selectAsPickfirst({element.id});
    OdDbObjectId copied;
    ASSERT_TRUE(runAs(command, [&] {
      OdDbIdMapping map(OdDb::kDcCopy);
      db->deepCloneObjects(OdDbObjectIdArray({element.id}), db->getModelSpaceId(), map);
      OdDbIdPair pair(element.id);
      if (map.compute(pair)) copied = pair.value();
      openAs<YlRcFormwork>(copied, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5000, 0, 0)));
    }));
    ASSERT_FALSE(copied.isNull());
    ASSERT_EQ(hidden.openObject(OdDb::kForWrite, true)->erase(false), eOk);
    EXPECT_EQ(cutOrigin(hidden), P(0, 0, 0)) << (command[0] == u'C' ? "COPY" : "MIRROR");
    EXPECT_EQ(openAs<YlRcFormworkCut>(hidden)->getFormworkId(), element.id) << (command[0] == u'C' ? "COPY" : "MIRROR");
    OdArray<OdDbObjectId> live, erased;
    openAs<YlRcFormwork>(copied)->getCutsByLife(live, &erased);
    EXPECT_FALSE(live.contains(hidden) || erased.contains(hidden)) << (command[0] == u'C' ? "COPY" : "MIRROR");
  }
}

// A section view's own cut lost from its element's hidden list (earlier builds' reopen dropped it, and saved
// the drawing so) is taken back as the drawing is read, whichever of view, element and cut the file holds
// last; it then moves with its element. A sound drawing reads and saves to the same bytes.
TEST(FormworkInDrawing, AViewsOwnCutLostFromItsElementIsTakenBackWhenRead) {
  if (!YlRcCutView::desc())
    odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str()));
  const OdGeVector3d away(25000, -14000, 0);
  // The order of the three in the file: e element, v view, c cut.
  for (const char* order : {"ecv", "evc", "vec", "vce", "cev", "cve"}) {
    for (const bool listed : {true, false}) {
      for (const OdGeVector3d& at : {OdGeVector3d(), away}) {
        SCOPED_TRACE(testing::Message() << order << (listed ? " listed" : " lost") << " at " << at.x << "," << at.y);
        ScratchDrawing scratch;
        OdDbDatabase* db = scratch.get();
        const OdUInt64 base = db->handseed().value() + 0x100;
        const auto idOf = [&](char kind) {
          return db->getOdDbObjectId(OdDbHandle(base + 0x10 * (std::string(order).find(kind))), true);
        };
        const OdDbObjectId elementId = idOf('e'), viewId = idOf('v'), cutId = idOf('c');
        const auto add = [&](OdDbEntity* entity, const OdDbObjectId& id) {
          OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
          db->addOdDbObject(entity, space->objectId(), id.getHandle());
          space->appendOdDbEntity(entity);
        };
        for (const char kind : std::string(order)) {
          if (kind == 'e') {
            YlRcFormworkPtr element(new YlRcFormwork(300, u"B1"), kOdRxObjAttach);
            add(element.get(), elementId);
          } else if (kind == 'v') {
            YlRcCutViewPtr view(new YlRcCutView(elementId, cutId), kOdRxObjAttach);
            add(view.get(), viewId);
          } else {
            YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
            cut->setName(u"A");
            cut->setCoordSystem(P() + at, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
            add(cut.get(), cutId);
          }
        }
        {
          YlRcFormworkPtr element = openAs<YlRcFormwork>(elementId, OdDb::kForWrite);
          element->appendCutView(viewId);
          if (listed) {
            OdDbObjectId hidden = cutId;
            ASSERT_EQ(element->appendFormworkCut(hidden, true), 0);
          } else {
            YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(cutId, OdDb::kForWrite);
            cut->setFormworkId(elementId);
            cut->setVisibility(OdDb::kInvisible, true);
          }
        }
        const std::vector<OdUInt8> filed = odDbSaveDrawing(db);
        const OdDbDatabasePtr back = odDbLoadDrawing(filed.data(), filed.size());
        ASSERT_FALSE(back.isNull());
        const OdDbObjectId elementBack = back->getOdDbObjectId(elementId.getHandle());
        const OdDbObjectId cutBack = back->getOdDbObjectId(cutId.getHandle());
        OdArray<OdDbObjectId> live;
        openAs<YlRcFormwork>(elementBack)->getCutsByLife(live, nullptr);
        EXPECT_EQ(live, OdArray<OdDbObjectId>({cutBack}));
        if (listed) EXPECT_TRUE(odDbSaveDrawing(back.get()) == filed);
        selectAsPickfirst({});
        openAs<YlRcFormwork>(elementBack, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(OdGeVector3d(30, -20, 0)));
        EXPECT_EQ(cutOrigin(cutBack), P(30, -20, 0) + at);
      }
    }
  }
}

// ERASE of a section view takes its own cut; ERASE of the element then, and OOPS, brings back the element
// with what that ERASE took, not the cut of the view still erased.
TEST(FormworkInDrawing, OopsOfTheElementLeavesTheCutOfAViewErasedBeforeErased) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, u"W1");
  OdDbObjectId gone = addCut(db, u"H1"), standing = addCut(db, u"H2");
  for (OdDbObjectId* hidden : {&gone, &standing})
    openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(*hidden, true);
  ASSERT_EQ(gone.openObject(OdDb::kForWrite)->erase(true), eOk);
  ASSERT_TRUE(runAs(u"ERASE", [&] { openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->erase(true); }));
  ASSERT_TRUE(standing.isErased() && element.cut.isErased());
  ASSERT_EQ(element.id.openObject(OdDb::kForWrite, true)->erase(false), eOk);
  EXPECT_TRUE(gone.isErased());
  EXPECT_FALSE(standing.isErased());
  EXPECT_FALSE(element.cut.isErased());
  OdArray<OdDbObjectId> live, erased;
  openAs<YlRcFormwork>(element.id)->getCutsByLife(live, &erased);
  EXPECT_EQ(live, OdArray<OdDbObjectId>({element.cut, standing}));
  EXPECT_EQ(erased, OdArray<OdDbObjectId>({gone}));
}

// Read from a file, the hidden list's null ids go (a write-block leaves one for each cut it does not take
// along): the element files as though they had never been. The cut list keeps its places, which the kept
// visibilities count by.
TEST(FormworkInDrawing, NullHiddenIdsOfAFileGoTheCutListKeepsItsPlaces) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  const OdDbObjectId hidden = addCut(db, u"H");
  const auto readFromFile = [&](const OdArray<OdDbObjectId>& hiddenCuts) {
    FormworkRows rows;
    rows.cuts = OdArray<OdDbObjectId>({element.cut, OdDbObjectId()});
    rows.hiddenCuts = hiddenCuts;
    OdDbMemoryFilerPtr filer = strictFiler(db);
    filer->setFilerType(OdDb::kFileFiler);
    rows.write(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->dwgInFields(filer.get()), eOk);
    EXPECT_EQ(openAs<YlRcFormwork>(element.id)->lengthCut(), 2u);
    return ownRecord(openAs<YlRcFormwork>(element.id).get(), db);
  };
  const std::vector<OdUInt8> sound = readFromFile(OdArray<OdDbObjectId>({hidden}));
  EXPECT_EQ(readFromFile(OdArray<OdDbObjectId>({OdDbObjectId(), hidden, OdDbObjectId()})), sound);
}

TEST(FormworkInDrawing, OutsideADrawingTheCornersMoveInsideTheCuts) {
  ScratchDrawing scratch;
  YlRcFormworkPtr loose = YlRcFormwork::createObject();
  loose->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)));
  OdGePoint3d c[8];
  loose->getQuad(c);
  EXPECT_EQ(c[5], P(1, 2, 3));

  PlanElement element(scratch.get());
  OdDbObjectId hidden = addCut(scratch.get(), u"H");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
  selectAsPickfirst({});
  const OdGeMatrix3d up = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 100));
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 100));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 100));
  EXPECT_EQ(quad(element.id)[0], P(1000, 400, 100));
  // Cuts the command moves itself (the selection) are left to it; while no command runs, so are those
  // gripped at the prompt (a macro moves each), but the previous set is an earlier command's: every cut moves.
  selectAsPickfirst({element.id, element.cut});
  ASSERT_TRUE(runAs(u"MOVE", [&] { openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(up); }));
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 100));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 200));
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 100));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 300));
  selectAsPrevious({element.id, element.cut});
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 200));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 400));
  selectAsPrevious({element.id});
  // SCALE of the formwork alone scales its cuts with it, the listed and the hidden ones, so that its box
  // follows; the units setup leaves the listed ones to itself.
  ASSERT_TRUE(runAs(u"SCALE", [&] {
    openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(OdGeMatrix3d::scaling(2.0));
  }));
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 400));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 800));
  EXPECT_EQ(quad(element.id)[0], P(2000, 800, 400));
  ASSERT_TRUE(runAs(u"AECDWGUNITSSETUP", [&] {
    openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->transformBy(OdGeMatrix3d::scaling(0.5));
  }));
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 400));
  EXPECT_EQ(cutOrigin(hidden), P(0, 0, 400));
}

// The box is filed as the cuts stand, drawn or not: a cut moved alone and its move undone leave the
// formwork's record as it was, although the formwork was drawn with the cut moved and never opened for write.
TEST(FormworkInDrawing, FilesTheBoxOfItsCutsAsTheyStandAfterAnUndo) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  quad(element.id);
  const std::vector<OdUInt8> before = ownRecord(openAs<YlRcFormwork>(element.id).get(), db);
  db->startUndoRecord();
  openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -50)));
  const std::vector<OdUInt8> moved = ownRecord(openAs<YlRcFormwork>(element.id).get(), db);
  EXPECT_NE(moved, before);
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  EXPECT_TRUE(recorder.draw(openAs<YlRcFormwork>(element.id).get()));
  db->undo();
  EXPECT_EQ(cutOrigin(element.cut), P(0, 0, 0));
  EXPECT_EQ(ownRecord(openAs<YlRcFormwork>(element.id).get(), db), before);
}

// Copied with some of its entities and cut views, the copy keeps only those and takes the next free name;
// under YlRcCopyAll it keeps every cut view. Its cuts come along and name the copy.
TEST(FormworkInDrawing, CopyKeepsWhatIsCopiedWithItAndTakesTheNextName) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, u"W1");
  const OdDbObjectId e1 = appendToModelSpace(db, OdDbLine::createObject().get());
  const OdDbObjectId e2 = appendToModelSpace(db, OdDbLine::createObject().get());
  const OdDbObjectId v1 = appendToModelSpace(db, YlRcFormworkCut2d::createObject().get());
  const OdDbObjectId v2 = appendToModelSpace(db, YlRcFormworkCut2d::createObject().get());
  {
    YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
    f->appendEntityForCut(OdDbObjectIdArray({e1, e2}));
    f->appendCutView(v1);
    f->appendCutView(v2);
  }
  auto copy = [&](const char16_t* command) {
    OdDbObjectId made;
    EXPECT_TRUE(runAs(command, [&] {
      OdDbIdMapping map(OdDb::kDcCopy);
      db->deepCloneObjects(OdDbObjectIdArray({element.id}), db->getModelSpaceId(), map);
      OdDbIdPair pair(element.id);
      if (map.compute(pair)) made = pair.value();
    }));
    return made;
  };
  selectAsPickfirst({element.id, e2, v1});
  const OdDbObjectId copied = copy(u"COPY");
  ASSERT_FALSE(copied.isNull());
  YlRcFormworkPtr c = openAs<YlRcFormwork>(copied);
  EXPECT_EQ(OdString(c->getName()), OdString(u"W2"));
  EXPECT_EQ(c->lengthEntityForCut(), 1u);
  EXPECT_EQ((*c)(0ul), e2);
  OdArray<OdDbObjectId> views;
  c->getCutViews(views);
  EXPECT_EQ(views, OdArray<OdDbObjectId>(OdDbObjectIdArray({v1})));
  ASSERT_EQ(c->lengthCut(), 1u);
  EXPECT_NE((*c)[0ul], element.cut);
  EXPECT_EQ(openAs<YlRcFormworkCut>((*c)[0ul])->getFormworkId(), copied);
  c.release();
  EXPECT_TRUE(YlRcFormwork::findName(u"W2"));

  const OdDbObjectId all = copy(u"YlRcCopyAll");
  openAs<YlRcFormwork>(all)->getCutViews(views);
  EXPECT_EQ(views.size(), 2u);
  EXPECT_EQ(OdString(openAs<YlRcFormwork>(all)->getName()), OdString(u"W3"));

  // A name that cannot be registered (the list held open for notification, so it cannot be written): the
  // copy is made without one, the user told by text 15002.
  OdDbObjectPtr held;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    ASSERT_EQ(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY)).openObject(held, OdDb::kForNotify), eOk);
  }
  win::msgBoxClear();
  const OdDbObjectId nameless = copy(u"COPY");
  held.release();
  ASSERT_FALSE(nameless.isNull());
  EXPECT_EQ(openAs<YlRcFormwork>(nameless)->getName(), nullptr);
  // The box is text 15002 ("Unknown exception" where the text database is not loaded, as here).
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  const YlRcException refused(nullptr, 0, nullptr, nullptr, 15002);
  EXPECT_EQ(win::msgBoxLog()[0].text, refused.messageText());
  EXPECT_EQ(win::msgBoxLog()[0].caption, refused.captionText());
  selectAsPickfirst({});
}

// A write-block copy of the drawing takes the name list along.
TEST(FormworkInDrawing, WriteBlockTranslationTakesTheNameList) {
  ScratchDrawing scratch;
  YlRcFormwork::appendName(u"W1");
  YlRcFormwork::appendName(u"B2");
  OdDbDatabasePtr target = OdDbDatabase::create();
  auto names = [](OdDbDatabase* db) {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    TZStringArrayPtr list = TZStringArray::cast(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead));
    return list.isNull() ? -1 : list->numStrings();
  };
  for (OdDb::DeepCloneType context : {OdDb::kDcCopy, OdDb::kDcWblock}) {
    OdDbIdMapping map(context);
    map.setOrigDb(scratch.get());
    map.setDestDb(target.get());
    Orva::ErrorStatus status = 0;
    YlRcFormwork::beginDeepCloneXlation(map, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(names(target.get()), context == OdDb::kDcWblock ? 2 : -1);
  }
}

// Erased by ERASE the formwork takes its cuts and cut views along; by another command it keeps them and
// only frees its name; without a name nothing else happens.
TEST(FormworkInDrawing, EraseTakesCutsOnlyUnderTheEraseCommand) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  for (const char16_t* command : {u"ERASE", u"OOPSERASE"}) {
    for (const char16_t* name : {u"W1", static_cast<const char16_t*>(nullptr)}) {
      PlanElement element(db, name);
      const OdDbObjectId view = appendToModelSpace(db, YlRcFormworkCut2d::createObject().get());
      openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendCutView(view);
      ASSERT_TRUE(runAs(command, [&] { openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->erase(true); }));
      const bool takes = name && std::u16string(command) == u"ERASE";
      EXPECT_EQ(openAs<YlRcFormworkCut>(element.cut)->isErased(), takes);
      EXPECT_EQ(openAs<YlRcFormworkCut2d>(view)->isErased(), takes);
      EXPECT_EQ(openAs<YlRcFormwork>(element.id)->lengthCut(), takes ? 0u : 1u);
      if (name) EXPECT_FALSE(YlRcFormwork::findName(name));
    }
  }
}

TEST(FormworkInDrawing, HiddenAndShownAgainEachCutTakesBackItsOwnVisibility) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  OdDbObjectId second = addCut(scratch.get(), u"B");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(second, false);
  openAs<YlRcFormworkCut>(second, OdDb::kForWrite)->setVisibility(OdDb::kInvisible);
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->setVisibility(OdDb::kInvisible, true);
  EXPECT_EQ(openAs<YlRcFormworkCut>(element.cut)->visibility(), OdDb::kInvisible);
  EXPECT_EQ(openAs<YlRcFormworkCut>(second)->visibility(), OdDb::kInvisible);
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->setVisibility(OdDb::kVisible, true);
  EXPECT_EQ(openAs<YlRcFormwork>(element.id)->visibility(), OdDb::kVisible);
  EXPECT_EQ(openAs<YlRcFormworkCut>(element.cut)->visibility(), OdDb::kVisible);
  EXPECT_EQ(openAs<YlRcFormworkCut>(second)->visibility(), OdDb::kInvisible);
  // Without sub-entities only the formwork changes.
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->setVisibility(OdDb::kInvisible, false);
  EXPECT_EQ(openAs<YlRcFormworkCut>(element.cut)->visibility(), OdDb::kVisible);
}

// A cut appended as visible is renamed while a listed cut has its name; one listed already keeps it.
// The cut views hear of every cut that joins.
TEST(FormworkInDrawing, AppendedCutsGetAFreeNameAndTheCutViewsHear) {
  HearingClass hearing;
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  const OdDbObjectId view = appendToModelSpace(db, HearingView::createObject().get());
  openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite)->setName(u"A");
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  f->appendCutView(view);
  HearingView::heard.clear();
  OdDbObjectId a1 = addCut(db, u"A1"), a = addCut(db, u"a");
  EXPECT_EQ(f->appendFormworkCut(a1, false), 0);
  EXPECT_EQ(f->appendFormworkCut(a, false), 0);
  EXPECT_EQ(OdString(openAs<YlRcFormworkCut>(a)->getName()), OdString(u"a2"));
  EXPECT_EQ(f->appendFormworkCut(a1, false), 0);
  EXPECT_EQ(OdString(openAs<YlRcFormworkCut>(a1)->getName()), OdString(u"A1"));
  EXPECT_EQ(f->lengthCut(), 3u);
  ASSERT_EQ(HearingView::heard.size(), 2u);
  EXPECT_EQ(HearingView::heard[0].changed, f.get());
  ASSERT_EQ(HearingView::heard[0].data.size(), 2u);
  EXPECT_EQ(HearingView::heard[0].data[0], nullptr);
  EXPECT_NE(HearingView::heard[0].data[1], nullptr);
  OdDbObjectId notACut = view;
  EXPECT_EQ(f->appendFormworkCut(notACut, false), 5);
  OdDbObjectId none;
  EXPECT_EQ(f->appendFormworkCut(none, true), 5);
  // A changed cut is passed on, without data; anything else is not.
  HearingView::heard.clear();
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(a);
  f->notifyChange(cut.get(), nullptr);
  OdArray<void*> data;
  f->notifyChange(cut.get(), &data);
  f->notifyChange(f.get(), nullptr);
  ASSERT_EQ(HearingView::heard.size(), 1u);
  EXPECT_EQ(HearingView::heard[0].changed, cut.get());
  EXPECT_TRUE(HearingView::heard[0].data.isEmpty());
}

// An erased cut leaves the list and the actual cuts, an unerased one comes back; cut views likewise. At a
// modified close every cut names its formwork and ids that are no cuts go.
TEST(FormworkInDrawing, ListsFollowTheirCutsAndCutViews) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  if (!YlRcCutView::desc())
    odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str()));
  PlanElement element(db);
  const OdDbObjectId stray = appendToModelSpace(db, OdDbLine::createObject().get());
  const OdDbObjectId other = addCut(db, u"O");
  {
    FormworkRows rows;
    rows.cuts = OdDbObjectIdArray({element.cut, stray, other});
    rows.actual[0] = rows.actual[3] = element.cut;
    YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
    ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  }
  EXPECT_EQ(openAs<YlRcFormwork>(element.id)->lengthCut(), 2u);
  EXPECT_EQ(openAs<YlRcFormworkCut>(other)->getFormworkId(), element.id);

  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(element.cut);
  openAs<YlRcFormwork>(element.id)->notifyErase(cut.get(), true);
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id);
  EXPECT_TRUE(f->getActualCutBend().isNull());
  EXPECT_TRUE(f->getActualCut().isNull());
  EXPECT_EQ(f->lengthCut(), 1u);
  f->notifyErase(cut.get(), false);
  f->notifyErase(cut.get(), false);
  EXPECT_EQ(f->lengthCut(), 2u);
  EXPECT_EQ((*f)[1ul], element.cut);
  f.release();

  YlRcCutViewPtr view(new YlRcCutView(element.id, element.cut), kOdRxObjAttach);
  appendToModelSpace(db, view.get());
  view->downgradeOpen();
  openAs<YlRcFormwork>(element.id)->notifyErase(view.get(), false);
  OdArray<OdDbObjectId> views;
  openAs<YlRcFormwork>(element.id)->getCutViews(views);
  EXPECT_EQ(views.size(), 1u);
  openAs<YlRcFormwork>(element.id)->notifyErase(view.get(), true);
  openAs<YlRcFormwork>(element.id)->getCutViews(views);
  EXPECT_TRUE(views.isEmpty());
}

TEST(FormworkInDrawing, WholeModelSelectionNeedsAFormworkOrAllItsCuts) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  OdDbObjectId second = addCut(db, u"B");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(second, false);
  openAs<YlRcFormworkCut>(second, OdDb::kForWrite)->setFormworkId(element.id);
  const OdDbObjectId line = appendToModelSpace(db, OdDbLine::createObject().get());
  const struct {
    std::initializer_list<OdDbObjectId> selection;
    bool whole;
  } cases[] = {
      {{element.id}, true}, {{element.cut}, false}, {{element.cut, second}, true}, {{line}, false}, {{}, false},
  };
  for (const auto& c : cases) {
    selectAsPickfirst(c.selection);
    EXPECT_EQ(YlRcFormwork::isSelectWholeModel(), c.whole) << c.selection.size();
  }
  selectAsPickfirst({});
}

TEST(FormworkInDrawing, BarReferencesOfTheCutsEachOnce) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  const OdDbObjectId otherCut = addCut(db, u"X");
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId definition = db->addOdDbObject(d.get());
  d.release();
  auto reference = [&](const OdDbObjectId& cut) {
    YlRcBarReferencePtr r(new YlRcBarReference(P(1, 1, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    return appendToModelSpace(db, r.get());
  };
  const OdDbObjectId mine = reference(element.cut), foreign = reference(otherCut);
  const OdDbObjectId line = appendToModelSpace(db, OdDbLine::createObject().get());
  {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite);
    for (const OdDbObjectId& id : {mine, foreign, line}) cut->appendBarReference(id);
  }
  OdArray<OdDbObjectId> references;
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->getBarReferences(references);
  EXPECT_EQ(references, OdArray<OdDbObjectId>(OdDbObjectIdArray({mine, line})));
}

// A cut view's own section is a hidden cut of the element: the bars drawn in it belong to the element (a
// schedule counts them), after those of the listed cuts; one whose own cut is another's stays out.
TEST(FormworkInDrawing, BarReferencesOfTheHiddenCutsToo) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  OdDbObjectId hidden = addCut(db, u"H");
  const OdDbObjectId otherCut = addCut(db, u"X");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId definition = db->addOdDbObject(d.get());
  d.release();
  const OdDbObjectId inView = placeBar(db, hidden, definition), listed = placeBar(db, element.cut, definition);
  const OdDbObjectId foreign = placeBar(db, otherCut, definition);
  openAs<YlRcFormworkCut>(hidden, OdDb::kForWrite)->appendBarReference(foreign);
  OdArray<OdDbObjectId> references;
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->getBarReferences(references);
  EXPECT_EQ(references, OdArray<OdDbObjectId>(OdDbObjectIdArray({listed, inView})));
}

// An erased cut stays in the element's lists, but its bars are none of the element's: neither those it lists
// nor a live one that names it from another cut. U brings them all back.
TEST(FormworkInDrawing, BarReferencesOfErasedCutsLeftOut) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  OdDbObjectId hidden = addCut(db, u"H"), second = addCut(db, u"S");
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(hidden, true);
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendFormworkCut(second, false);
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId definition = db->addOdDbObject(d.get());
  d.release();
  const OdDbObjectId listed = placeBar(db, element.cut, definition);
  // Named the second cut, listed by the first: the second's erase does not reach it.
  const OdDbObjectId naming = placeBar(db, element.cut, definition);
  openAs<YlRcBarReference>(naming, OdDb::kForWrite)->setFormworkCutId(second);
  const OdDbObjectId inSecond = placeBar(db, second, definition), inHidden = placeBar(db, hidden, definition);
  // Listed by the second cut, named the first: the second's erase passes it over, and it stays the element's.
  const OdDbObjectId listedBySecond = placeBar(db, second, definition);
  openAs<YlRcBarReference>(listedBySecond, OdDb::kForWrite)->setFormworkCutId(element.cut);
  const auto references = [&] {
    OdArray<OdDbObjectId> ids;
    openAs<YlRcFormwork>(element.id, OdDb::kForRead)->getBarReferences(ids);
    return ids;
  };
  const OdArray<OdDbObjectId> all(OdDbObjectIdArray({listed, naming, inSecond, listedBySecond, inHidden}));
  ASSERT_EQ(references(), all);

  db->startUndoRecord();
  for (const OdDbObjectId& cut : {second, hidden}) openAs<YlRcFormworkCut>(cut, OdDb::kForWrite)->erase();
  ASSERT_FALSE(naming.isErased());
  ASSERT_FALSE(listedBySecond.isErased());
  EXPECT_EQ(references(), OdArray<OdDbObjectId>(OdDbObjectIdArray({listed, listedBySecond})));
  EXPECT_EQ(openAs<YlRcFormwork>(element.id, OdDb::kForRead)->lengthCut(), 2u);
  db->undo();
  EXPECT_EQ(references(), all);
}

TEST(FormworkCloneList, CopiesOfTheCommandOrTheSelection) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const OdDbObjectId a = appendToModelSpace(db, OdDbLine::createObject().get());
  const OdDbObjectId b = appendToModelSpace(db, OdDbLine::createObject().get());
  OdArray<OdDbObjectId> ids;
  AddIdOnce(ids, a);
  AddIdOnce(ids, a);
  AddIdOnce(ids, OdDbObjectId());
  AddIdOnce(ids, b);
  EXPECT_EQ(ids, OdArray<OdDbObjectId>(OdDbObjectIdArray({a, b})));

  selectAsPickfirst({b});
  EXPECT_FALSE(HasCloneList(db));
  OdArray<OdDbObjectId> got(1, 1);
  got.append(a);
  GetCloneListOrSelection(got, db);
  EXPECT_EQ(got, OdArray<OdDbObjectId>(OdDbObjectIdArray({b})));
  AddIdOnce(CloneList(db), a);
  GetCloneListOrSelection(got, db);
  EXPECT_EQ(got, OdArray<OdDbObjectId>(OdDbObjectIdArray({a})));
  ClearCloneList(db);
  EXPECT_TRUE(HasCloneList(db));
  GetCloneListOrSelection(got, db);
  EXPECT_EQ(got, OdArray<OdDbObjectId>(OdDbObjectIdArray({b})));
  RemoveCloneList(db);
  EXPECT_FALSE(HasCloneList(db));
  ClearCloneList(db);
  EXPECT_FALSE(HasCloneList(db));
  selectAsPickfirst({});
}

TEST(FormworkValues, HoleLayersInOrderOfTheirFirstValue) {
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  for (double key : {3.0, 1.0, 2.0}) {
    YlRcHoleLayer layer;
    layer.values[0] = key;
    layer.ints[2] = static_cast<int32_t>(key);
    EXPECT_TRUE(f->appendHoleLayer(layer));
  }
  YlRcHoleLayer again;
  again.values[0] = 2.0;
  EXPECT_FALSE(f->appendHoleLayer(again));
  ASSERT_EQ(f->getCountHoleLayers(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    YlRcHoleLayer layer;
    ASSERT_TRUE(f->getHoleLayer(i, layer));
    EXPECT_EQ(layer.values[0], i + 1.0);
    EXPECT_EQ(layer.ints[2], static_cast<int32_t>(i + 1));
  }
  YlRcHoleLayer out;
  EXPECT_FALSE(f->getHoleLayer(3, out));
  EXPECT_FALSE(f->removeHoleLayer(3));
  EXPECT_TRUE(f->removeHoleLayer(0));
  EXPECT_EQ(f->getCountHoleLayers(), 2u);
  // A copy has layers of its own.
  YlRcFormworkPtr copy(new YlRcFormwork(*f), kOdRxObjAttach);
  f->removeHoleLayer(0);
  EXPECT_EQ(copy->getCountHoleLayers(), 2u);

  bool set = true;
  double a = 1, b = 1, c = 1;
  f->getHole(set, a, b, c);
  EXPECT_FALSE(set);
  f->setHole(0.1, 0.2, 0.3);
  f->getHole(set, a, b, c);
  EXPECT_TRUE(set);
  EXPECT_EQ(c, 0.3);
}

TEST(FormworkValues, LevelsCountsAndOverCounts) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  YlRcFormworkLevel top;
  top.setName(u"Top");
  f->getLevel(0)->append(top);
  YlRcFormworkLevelSet other;
  f->getLevel(5, other);
  EXPECT_EQ(other.size(), 1u);
  EXPECT_EQ(f->getLevel(-1), f->getLevel(0));

  EXPECT_FALSE(f->isCountChanged());
  f->setCount(4.0);
  EXPECT_TRUE(f->isCountChanged());
  EXPECT_FALSE(f->isCountChanged());
  f->setCount(4.0);
  EXPECT_FALSE(f->isCountChanged());
  f->setCount(std::nan(""));
  f->isCountChanged();
  f->setCount(std::nan(""));
  EXPECT_TRUE(f->isCountChanged());

  f->setCount(4.0);
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId definition = db->addOdDbObject(d.get());
  d.release();
  const OdDbObjectId unlisted = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
  EXPECT_EQ(f->SetCountOverWrite(definition, 10), 0);
  EXPECT_EQ(f->GetDefOverCount(definition), 2);
  EXPECT_EQ(f->GetCountOverWrite(definition), 8.0);
  EXPECT_EQ(f->GetCountOverWrite(unlisted), 0.0);
  EXPECT_EQ(f->GetCountOverWrite(u"no such mark"), -2.0);
  EXPECT_EQ(f->GetCountOverWrite(OdDbObjectId()), -2.0);
  EXPECT_EQ(f->RemoveCountOverWrite(unlisted), -2);
  EXPECT_EQ(f->RemoveCountOverWrite(definition), -3);
  EXPECT_EQ(f->GetDefOverCount(definition), 0);
  // A count near zero stores the total; a tiny one stays within the Int32 range.
  f->setCount(0.0);
  EXPECT_EQ(f->SetCountOverWrite(definition, 7), 0);
  EXPECT_EQ(f->GetDefOverCount(definition), 7);
  f->setCount(1e-4);
  EXPECT_EQ(f->SetCountOverWrite(definition, 2000000000), 0);
  EXPECT_EQ(f->GetDefOverCount(definition), INT32_MAX);
}

// The count overwritten for a mark by its text is the element's own drawing's, also while another drawing
// is the current one.
TEST(FormworkValues, AMarksOverwrittenCountIsAskedInTheElementsOwnDrawing) {
  ScratchDrawing own;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});  // mark "1"
  ASSERT_EQ(d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false), 0);
  const OdDbObjectId definition = d->objectId();
  ASSERT_FALSE(definition.isNull());
  d->downgradeOpen();
  d.release();
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  f->setCount(4.0);
  own.get()->addOdDbObject(f.get());
  ASSERT_EQ(f->SetCountOverWrite(definition, 10), 0);
  EXPECT_EQ(f->GetCountOverWrite(u"1"), 8.0);
  {
    ScratchDrawing other;  // current meanwhile, without that mark
    EXPECT_EQ(f->GetCountOverWrite(u"1"), 8.0);
  }
  EXPECT_EQ(f->GetCountOverWrite(u"no such mark"), -2.0);
  EXPECT_EQ(f->GetCountOverWrite(static_cast<const char16_t*>(nullptr)), -2.0);
}

TEST(FormworkValues, ActualCutOnlyFromTheCutList) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  const OdDbObjectId stranger = addCut(scratch.get(), u"S");
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  EXPECT_FALSE(f->setActualCut3D(stranger, Formwork::kViewKeep));
  EXPECT_TRUE(f->getActualCut().isNull());
  EXPECT_TRUE(f->setActualCut3D(element.cut, Formwork::kViewKeep));
  EXPECT_EQ(f->getActualCut3D(), element.cut);
  EXPECT_EQ(f->getActualCut(), element.cut);
  // Turning the editor to it: the view looks down the cut's normal.
  const int before = ovhost::currentViewState().count;
  EXPECT_TRUE(f->setActualCut(element.cut, Formwork::kViewCutReversed));
  EXPECT_EQ(ovhost::currentViewState().count, before + 1);
  EXPECT_TRUE(ovhost::currentViewState().direction.isCodirectionalTo(OdGeVector3d::kZAxis));
}

TEST(FormworkTempCut, ReplacedByTheNextAndNeverListed) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  OdDbObjectId tpl = element.cut, none;
  EXPECT_EQ(f->deleteTempCut(), 0);
  EXPECT_FALSE(f->setTempView(Formwork::kViewKeep));
  EXPECT_FALSE(f->appendLineToTempCut(P(500, 200, 0)));
  EXPECT_EQ(f->makeTempCut(none, P(0, 200, 0), P(10, 200, 0)), 5);
  ASSERT_EQ(f->makeTempCut(tpl, P(-100, 200, 0), P(1200, 200, 0)), 0);
  OdDbObjectId first;
  f->getTempCut(first);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(f->lengthCut(), 1u);
  ASSERT_EQ(f->makeTempCut(tpl, P(-100, 100, 0), P(1200, 100, 0)), 0);
  OdDbObjectId second;
  f->getTempCut(second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(openAs<YlRcFormworkCut>(first)->isErased());
  EXPECT_TRUE(f->setTempView(Formwork::kViewKeep));

  // A line through a point, along the section's height, across its outline.
  EXPECT_TRUE(f->appendLineToTempCut(P(500, 50, -100)));
  EXPECT_EQ(f->getTempCut()->length(), 2u);
  EXPECT_FALSE(f->appendLineToTempCut(P(5000, 100, -100)));
  {
    // An outline the line meets once adds nothing.
    YlRcFormworkCutPtr temp = f->getTempCut();
    temp->upgradeOpen();
    temp->destroyObjArray();
    OdDbLinePtr flat = OdDbLine::createObject();
    flat->setStartPoint(P(0, 100, -10));
    flat->setEndPoint(P(1000, 100, -10));
    temp->appendEntity(flat.get());
  }
  EXPECT_FALSE(f->appendLineToTempCut(P(500, 100, -100)));
  EXPECT_EQ(f->getTempCut()->length(), 1u);
  EXPECT_EQ(f->deleteTempCut(), 0);
  EXPECT_TRUE(openAs<YlRcFormworkCut>(second)->isErased());
}

// The members every exported class gets: creation and casts, placement and array allocation.
TEST(FormworkExports, CreationCastsAndAllocation) {
  EXPECT_FALSE(YlRcFormwork::createObject().isNull());
  EXPECT_FALSE(YlRcOwner::createObject().isNull());
  EXPECT_FALSE(YlShLine::createObject().isNull());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  EXPECT_EQ(cut->getType(), CutType::kOther);
  EXPECT_EQ(cut->getName(), nullptr);
  EXPECT_TRUE(YlShLine::cast(cut.get()).isNull());
  EXPECT_FALSE(YlRcOwner::cast(cut.get()).isNull());
  EXPECT_TRUE(YlRcOwner::cast(YlShLine::createObject().get()).isNull());
  EXPECT_TRUE(YlRcOwner::cast(nullptr).isNull());
  alignas(YlRcFormwork) unsigned char place[sizeof(YlRcFormwork)];
  YlRcFormwork* placed = new (place) YlRcFormwork();
  EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(place));
  EXPECT_EQ(placed->getDepth(), 0.0);
  placed->~YlRcFormwork();
  YlRcFormwork* many = new YlRcFormwork[2];
  EXPECT_EQ(many[1].count(), 1.0);
  delete[] many;
  // Either registration entry point refuses a class registered already.
  for (bool withCallback : {false, true}) {
    try {
      withCallback ? YlRcFormwork::rxInit(nullptr) : YlRcFormwork::rxInit();
      ADD_FAILURE() << "registered twice";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eExtendedError);
    }
  }
  EXPECT_FALSE(YlRcFormwork::createObject().isNull());
  HMODULE module = GetModuleHandleW(u"PvReoFormwork.orx");
  ASSERT_NE(module, nullptr);
  auto createWall = GetProcAs<void (*)()>(module, "CreateWall");
  ASSERT_NE(createWall, nullptr);
  createWall();
}

}  // namespace
