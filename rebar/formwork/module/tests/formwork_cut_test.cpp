// The formwork cut in the host with the bar plug-in: registration, record, reference list and the move
// its bar references follow.
#include <algorithm>
#include <cfloat>
#include <set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlShLine.h"
#include "formwork_env.h"

namespace {

YlRcFormworkCutPtr openCut(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead) {
  return YlRcFormworkCut::cast(id.safeOpenObject(mode, true));
}

TEST(FormworkCut, RegisteredUnderTheOwnerWithItsDefaults) {
  OdRxClass* c = YlRcFormworkCut::desc();
  int maintenance = -1;
  EXPECT_EQ(c->getClassVersion(&maintenance), 31);
  EXPECT_EQ(maintenance, 0);
  EXPECT_EQ(c->proxyFlags(), 125);
  EXPECT_EQ(c->dxfName(), OdString(u"YLRCFORMWORKCUT"));
  EXPECT_EQ(c->appName(), OdString(u"YlRcFormworkCut | Description: MOBREL+ RC"));
  EXPECT_EQ(c->myParent(), YlRcOwner::desc());
  EXPECT_EQ(YlRcOwner::desc()->dxfName(), OdString(u"YLRCOWNER"));

  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  EXPECT_EQ(cut->getType(), CutType::kOther);
  EXPECT_EQ(cut->getCutDepth(), DBL_MAX);
  EXPECT_EQ(cut->getAreaReinforcement(), 0.0);
  EXPECT_EQ(cut->getName(), nullptr);
  EXPECT_FALSE(cut->isTempCut());
  EXPECT_EQ(cut->lengthReference(), 0u);
  EXPECT_EQ(cut->operator()(0), OdDbObjectId::kNull);
  EXPECT_EQ(cut->length(), 0u);
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(o, x, y, z);
  EXPECT_EQ(x, OdGeVector3d::kXAxis);
  EXPECT_EQ(z, OdGeVector3d::kZAxis);
  cut->setName(u"YLRCTMPCUT");
  EXPECT_TRUE(cut->isTempCut());
}

TEST(FormworkCut, RecordKeepsFieldsShapesAndOnlyBarReferences) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  OdDbLinePtr stray = OdDbLine::createObject();
  const OdDbObjectId lineId = appendToModelSpace(db, stray.get());
  stray.release();
  {
    YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
    cut->setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
    cut->setType(CutType::kSide);
    cut->setCutDepth(-2.5);
    cut->setFormworkId(bar.definitionId);
    EXPECT_EQ(cut->appendBarReference(lineId), 0);
  }
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(db);
  openCut(bar.cutId)->dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  YlRcFormworkCutPtr copy = YlRcFormworkCut::createObject();
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(OdString(copy->getName()), OdString(u"A-A"));
  EXPECT_EQ(copy->getType(), CutType::kSide);
  EXPECT_EQ(copy->getCutDepth(), -2.5);
  EXPECT_EQ(copy->getFormworkId(), bar.definitionId);
  EXPECT_EQ(copy->getRefPoint(), OdGePoint3d(1, 2, 3));
  ASSERT_EQ(copy->length(), 1u);
  EXPECT_TRUE(YlShLine::cast((*copy)[0u]).get() != nullptr);
  // The line among the references is not a bar reference and leaves the list on reading.
  ASSERT_EQ(copy->lengthReference(), 1u);
  EXPECT_EQ((*copy)(0u), bar.referenceId);
}

TEST(FormworkCut, NewerClassVersionStaysAProxyWithAList) {
  // An empty owner part, then the cut's level and a class version it does not know.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  YlRcOwner::createObject()->dwgOutFields(filer.get());
  filer->wrInt32(31);
  filer->wrInt32(1);
  filer->seek(0, OdDb::kSeekFromStart);
  YlRcFormworkCutPtr read = YlRcFormworkCut::createObject();
  EXPECT_EQ(read->dwgInFields(filer.get()), eMakeMeProxy);
  EXPECT_EQ(read->lengthReference(), 0u);
  EXPECT_EQ(read->appendBarReference(OdArray<OdDbObjectId>()), eInvalidInput);
}

// Bars taken off one by one from the middle, the front and the back, between appends and questions: the
// list keeps its order and the cut answers for each bar what the list holds.
TEST(FormworkCut, RemovalsKeepTheListAndItsAnswers) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
  std::vector<OdDbObjectId> bars{bar.referenceId};
  for (int i = 0; i < 7; ++i) {
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    r->barDefinitionId = bar.definitionId;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    bars.push_back(space->appendOdDbEntity(r.get()));
    ASSERT_EQ(cut->appendBarReference(bars.back()), eOk);
  }
  std::vector<OdDbObjectId> expected = bars;
  auto check = [&](const char* step) {
    OdArray<OdDbObjectId> listed;
    cut->getReferenceIdArray(listed);
    EXPECT_EQ(std::vector<OdDbObjectId>(listed.begin(), listed.end()), expected) << step;
    for (const OdDbObjectId& id : bars)
      EXPECT_EQ(cut->holdsReference(id), std::find(expected.begin(), expected.end(), id) != expected.end()) << step;
  };
  const struct {
    const char* step;
    size_t at;
  } removals[] = {{"the middle", 3}, {"the front", 0}, {"the back", 5}, {"the middle again", 2}};
  for (const auto& r : removals) {
    const OdDbObjectId id = expected[r.at];
    EXPECT_EQ(cut->removeBarReference(id), eOk) << r.step;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(r.at));
    check(r.step);
    EXPECT_EQ(cut->removeBarReference(id), eInvalidInput) << r.step << ", twice";
  }
  // Listed again at the end, and taken off again.
  EXPECT_EQ(cut->appendBarReference(bars[3]), eOk);
  expected.push_back(bars[3]);
  check("appended again");
  EXPECT_EQ(cut->removeBarReference(bars[3]), eOk);
  expected.pop_back();
  check("taken off again");
}

// Bars erased or taken off from the front of the list, as an ERASE takes them, between questions, a removal
// from the middle, a bar brought back, the record and a read of the list: the list and the cut's answers
// are those of removals made one at a time.
TEST(FormworkCut, RemovalsFromTheFrontLeaveTheListAsOneAtATime) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  std::vector<OdDbObjectId> bars{bar.referenceId};
  for (int i = 0; i < 9; ++i) bars.push_back(placeBar(db, bar.cutId, bar.definitionId));
  std::vector<OdDbObjectId> expected = bars;
  // The questions, which leave the list as it lies.
  auto answers = [&](const YlRcFormworkCut* cut, const char* step) {
    for (const OdDbObjectId& id : bars)
      EXPECT_EQ(cut->holdsReference(id), std::find(expected.begin(), expected.end(), id) != expected.end()) << step;
  };
  auto listed = [&](const YlRcFormworkCut* cut, const char* step) {
    std::vector<OdDbObjectId> ids;
    for (uint32_t i = 0; i < cut->lengthReference(); ++i) ids.push_back((*cut)(i));
    EXPECT_EQ(ids, expected) << step;
  };
  auto recorded = [&](const char* step) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setDatabase(db);
    openCut(bar.cutId)->dwgOutFields(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    YlRcFormworkCutPtr copy = YlRcFormworkCut::createObject();
    ASSERT_EQ(copy->dwgInFields(filer.get()), eOk) << step;
    listed(copy.get(), step);
  };
  // Erased one by one, each bar tells the cut, as ERASE does.
  for (int i = 0; i < 3; ++i) {
    OdDbEntityPtr first = expected.front().safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(first->erase(true), eOk);
    expected.erase(expected.begin());
    answers(openCut(bar.cutId).get(), "erased from the front");
  }
  recorded("the record after three erased from the front");
  {
    YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
    for (const char* step : {"taken off the front", "taken off the front again"}) {
      EXPECT_EQ(cut->removeBarReference(expected.front()), eOk) << step;
      expected.erase(expected.begin());
      answers(cut.get(), step);
    }
    EXPECT_EQ(cut->removeBarReference(expected[2]), eOk);
    expected.erase(expected.begin() + 2);
    answers(cut.get(), "then one from the middle");
    listed(cut.get(), "then one from the middle");
    EXPECT_EQ(cut->removeBarReference(expected.front()), eOk);
    expected.erase(expected.begin());
  }
  // The first erased bar brought back is listed again, at its place: the front.
  {
    OdDbEntityPtr back = bars.front().safeOpenObject(OdDb::kForWrite, true);
    ASSERT_EQ(back->erase(false), eOk);
    expected.insert(expected.begin(), bars.front());
  }
  listed(openCut(bar.cutId).get(), "a bar brought back");
  recorded("the record after a bar brought back");
  {
    // Every bar off the front, then one listed again.
    YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
    while (!expected.empty()) {
      EXPECT_EQ(cut->removeBarReference(expected.front()), eOk);
      expected.erase(expected.begin());
    }
    answers(cut.get(), "every bar taken off");
    EXPECT_EQ(cut->lengthReference(), 0u);
    EXPECT_EQ(cut->appendBarReference(bars[5]), eOk);
    expected.push_back(bars[5]);
    answers(cut.get(), "one listed again");
    listed(cut.get(), "one listed again");
  }
}

TEST(FormworkCut, ReferenceListForms) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
  // A repeat is refused and listed once; an invalid id is refused.
  EXPECT_EQ(cut->appendBarReference(bar.referenceId), eInvalidInput);
  EXPECT_EQ(cut->appendBarReference(OdDbObjectId()), eInvalidInput);
  EXPECT_EQ(cut->lengthReference(), 1u);
  OdArray<OdDbObjectId> mine, other;
  cut->getReferences(bar.definitionId, mine);
  cut->getReferences(bar.cutId, other);
  EXPECT_EQ(mine.size(), 1u);
  EXPECT_TRUE(other.isEmpty());
  EXPECT_EQ(cut->removeBarReference(bar.definitionId), eInvalidInput);
  EXPECT_EQ(cut->removeBarReference(bar.referenceId), eOk);
  EXPECT_EQ(cut->lengthReference(), 0u);
  EXPECT_FALSE(cut->holdsReference(bar.referenceId));
  // Taken off, it is listed again, once.
  EXPECT_EQ(cut->appendBarReference(bar.referenceId), eOk);
  EXPECT_TRUE(cut->holdsReference(bar.referenceId));
  EXPECT_EQ(cut->appendBarReference(OdArray<OdDbObjectId>{bar.referenceId, bar.referenceId}), eOk);
  EXPECT_EQ(cut->lengthReference(), 1u);
  EXPECT_EQ(cut->removeBarReference(bar.referenceId), eOk);
  // A restored reference comes back, an erased one leaves.
  YlRcBarReferencePtr r = YlRcBarReference::cast(bar.referenceId.safeOpenObject());
  cut->notifyErase(r.get(), false);
  cut->notifyErase(r.get(), false);
  EXPECT_EQ(cut->lengthReference(), 1u);
  cut->notifyErase(r.get(), true);
  EXPECT_EQ(cut->lengthReference(), 0u);
  // Explode is refused while references are listed.
  cut->notifyErase(r.get(), false);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(cut->subExplode(pieces), eNotApplicable);
  // The temporary outline is given all the same, a line for the line shape.
  ASSERT_EQ(cut->explodeTmp(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  OdDbLinePtr piece = OdDbLine::cast(pieces[0]);
  ASSERT_FALSE(piece.isNull());
  EXPECT_TRUE(piece->endPoint().isEqualTo(OdGePoint3d(2, 0, 0)));
  EXPECT_TRUE(piece->objectId().isNull());
}

// Erase notices in any order take each bar's entry out, the rest keeping their order, and the cut answers
// at once whether it still lists a bar: from the front, from the back, from the middle, brought back.
TEST(FormworkCut, ErasedBarsLeaveTheListInAnyOrder) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  std::vector<OdDbObjectId> ids{bar.referenceId};
  for (int i = 1; i < 7; ++i) ids.push_back(placeBar(db, bar.cutId, bar.definitionId));
  YlRcFormworkCutPtr cut = openCut(bar.cutId, OdDb::kForWrite);
  for (const OdDbObjectId& id : ids) cut->appendBarReference(id);
  ASSERT_EQ(cut->lengthReference(), 7u);
  const auto notice = [&](int i, bool erasing) {
    cut->notifyErase(ids[i].safeOpenObject(OdDb::kForRead, true).get(), erasing);
  };
  const auto listed = [&] {
    OdArray<OdDbObjectId> now;
    cut->getReferences(bar.definitionId, now);
    std::vector<int> at;
    for (const OdDbObjectId& id : now) at.push_back(int(std::find(ids.begin(), ids.end(), id) - ids.begin()));
    return at;
  };
  for (int i : {0, 6, 3}) {
    notice(i, true);
    EXPECT_FALSE(cut->holdsReference(ids[i])) << i;
  }
  EXPECT_EQ(listed(), (std::vector<int>{1, 2, 4, 5}));
  notice(3, true);  // not listed any more: nothing
  notice(0, false);
  EXPECT_TRUE(cut->holdsReference(ids[0]));
  EXPECT_EQ(listed(), (std::vector<int>{0, 1, 2, 4, 5}));
  for (int i : {5, 1, 0, 2, 4}) notice(i, true);
  EXPECT_EQ(cut->lengthReference(), 0u);
  for (const OdDbObjectId& id : ids) EXPECT_FALSE(cut->holdsReference(id));
}

// Bars erased one at a time, each telling the cut (ERASE), and brought back (OOPS) take their places in the
// list again, together or one by one in any order: between returns the list, read by index or asked for
// each bar, is the old one without the bars still away.
TEST(FormworkCut, BarsBroughtBackTakeTheirPlacesInTheList) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  std::vector<OdDbObjectId> bars{bar.referenceId};
  for (int i = 1; i < 7; ++i) bars.push_back(placeBar(db, bar.cutId, bar.definitionId));
  auto erase = [&](int i, bool erasing) {
    OdDbEntityPtr b = bars[i].safeOpenObject(OdDb::kForWrite, true);
    ASSERT_EQ(b->erase(erasing), eOk);
  };
  auto expectListed = [&](const std::set<int>& away) {
    std::vector<OdDbObjectId> expected;
    for (int i = 0; i < 7; ++i)
      if (!away.count(i)) expected.push_back(bars[i]);
    YlRcFormworkCutPtr cut = openCut(bar.cutId);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cut->holdsReference(bars[i]), !away.count(i)) << i;
    std::vector<OdDbObjectId> byIndex;
    for (uint32_t i = 0; i < cut->lengthReference(); ++i) byIndex.push_back((*cut)(i));
    EXPECT_EQ(byIndex, expected);
  };
  const struct {
    std::vector<int> out;
    std::vector<std::vector<int>> back;
  } cases[] = {
      {{3}, {{3}}},
      {{1, 3}, {{1, 3}}},
      {{3, 1}, {{1}, {3}}},
      {{0, 1, 2}, {{2}, {0}, {1}}},
      {{6, 5, 0}, {{0, 6}, {5}}},
      {{2, 4, 3, 0}, {{4, 2, 3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "out first " << c.out.front() << " of " << c.out.size());
    std::set<int> away;
    for (int i : c.out) erase(i, true), away.insert(i);
    expectListed(away);
    for (const std::vector<int>& group : c.back) {
      for (int i : group) erase(i, false), away.erase(i);
      expectListed(away);
    }
  }
}

TEST(FormworkCut, MoveOnItsOwnStaysInThePlane) {
  ScratchDrawing scratch;
  CutWithBar bar(scratch.get());
  struct Case {
    OdGeMatrix3d m;
    bool withZ;
    int32_t flag;
    OdGeMatrix3d expected;
  };
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 5));
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
  const Case cases[] = {
      {move, false, YlRcFormworkCut::kMoved, OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0))},
      {move, true, YlRcFormworkCut::kMoved, move},
      {turn, false, YlRcFormworkCut::kTransformed, turn},
  };
  for (const Case& c : cases) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->moveWithZ(c.withZ);
    cut->transformBy(c.m);
    EXPECT_EQ(cut->getModifyFlag(), c.flag);
    EXPECT_TRUE(cut->getModifyMatrix().isEqualTo(c.expected));
  }
}

// The depth from a vector along the normal: its length, negative when it points the normal's way (also when
// it is only nearly parallel); a vector off the normal is refused and changes nothing.
TEST(FormworkCut, DepthAsAVectorAlongTheNormal) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  const struct {
    OdGeVector3d vector;
    Orva::ErrorStatus status;
    double depth;
  } cases[] = {{{0, 0, -2}, 0, 2.0}, {{0, 0, 2}, 0, -2.0}, {{1, 0, 0}, 5, -2.0}, {{0.0005, 0, 3}, 0, -3.0000000416666661}};
  for (const auto& c : cases) {
    EXPECT_EQ(cut->setCutDepth(c.vector), c.status);
    EXPECT_DOUBLE_EQ(cut->getCutDepth(), c.depth);
    OdGeVector3d back;
    cut->getCutDepth(back);
    if (c.status == 0 && c.vector.x == 0) EXPECT_TRUE(back.isEqualTo(c.vector)) << c.depth;
  }
}

TEST(FormworkCut, DefaultPlanAngleOfHorizontalCuts) {
  const struct {
    OdGeVector3d x, y, z;
    double angle;
  } cases[] = {
      {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, -OdGeVector3d::kZAxis, -OdaPI},
      {OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, OdaPI2},
      {OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 0.0},
  };
  for (const auto& c : cases) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setCoordSystem(OdGePoint3d(1, 2, 3), c.x, c.y, c.z);
    EXPECT_NEAR(cut->getDefaultPlanAngle(), c.angle, 1e-12);
  }
}

// The box of the shapes measured in the cut's own axes: its lower corner in the world and the axes scaled by
// its sizes; without shapes the origin and the plain axes.
TEST(FormworkCut, BoxInTheCutsOwnFrame) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  OdGePoint3d corner;
  OdGeVector3d x, y, z;
  cut->getGeomExtents(corner, x, y, z);
  EXPECT_EQ(corner, OdGePoint3d::kOrigin);
  EXPECT_EQ(x, OdGeVector3d::kYAxis);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(5, 1, 2));
  line->setEndPoint(OdGePoint3d(5, 4, 6));
  cut->appendEntity(line.get());
  cut->getGeomExtents(corner, x, y, z);
  EXPECT_TRUE(corner.isEqualTo(OdGePoint3d(5, 1, 2)));
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d(0, 3, 0)));
  EXPECT_TRUE(y.isEqualTo(OdGeVector3d(0, 0, 4)));
  EXPECT_TRUE(z.isZeroLength());
}

// Turning the view: along the normal, fitted to the cut; unforced, a view that looks that way already
// stays. The UCS takes the cut's frame.
TEST(FormworkCut, ViewAndUcsTurnToTheCut) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setCoordSystem(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 20, 0));
  cut->appendEntity(line.get());
  cut->setView(true);
  const ovhost::ViewState forced = ovhost::currentViewState();
  EXPECT_TRUE(forced.direction.isCodirectionalTo(OdGeVector3d::kZAxis));
  EXPECT_DOUBLE_EQ(forced.width, 11.0);
  EXPECT_DOUBLE_EQ(forced.height, 22.0);
  EXPECT_TRUE(forced.center.isEqualTo(OdGePoint2d(5, 10)));
  cut->setView(false);
  EXPECT_EQ(ovhost::currentViewState().count, forced.count);

  YlRcFormworkCutPtr side = YlRcFormworkCut::createObject();
  side->setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  side->setUcs();
  OdGeMatrix3d ucs;
  ASSERT_TRUE(ovedGetCurrentUCS(ucs));
  EXPECT_TRUE(OdGePoint3d(0, 0, 0).transformBy(ucs).isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(OdGeVector3d(1, 0, 0).transformBy(ucs).isEqualTo(OdGeVector3d::kYAxis));
  side->setView(false);
  EXPECT_EQ(ovhost::currentViewState().count, forced.count + 1);
  EXPECT_TRUE(ovhost::currentViewState().direction.isCodirectionalTo(OdGeVector3d::kXAxis));
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

// Hidden with its sub-entities, the cut hides the bars placed in it too; its listing names its values.
TEST(FormworkCut, VisibilityReachesTheBarsAndTheListingShowsTheCut) {
  ScratchDrawing scratch;
  CutWithBar bar(scratch.get());
  openCut(bar.cutId, OdDb::kForWrite)->setVisibility(OdDb::kInvisible, true);
  EXPECT_EQ(OdDbEntity::cast(bar.referenceId.safeOpenObject())->visibility(), OdDb::kInvisible);
  openCut(bar.cutId, OdDb::kForWrite)->setVisibility(OdDb::kVisible, false);
  EXPECT_EQ(OdDbEntity::cast(bar.referenceId.safeOpenObject())->visibility(), OdDb::kInvisible);
  ovhost::clearOutput();
  openCut(bar.cutId)->list();
  const std::u16string out = ovhost::output();
  EXPECT_NE(out.find(u"YlRcFormworkCut ---"), std::u16string::npos);
  EXPECT_NE(out.find(u"Number of entities 1"), std::u16string::npos);
  EXPECT_NE(out.find(u"My name: A-A"), std::u16string::npos);
  EXPECT_NE(out.find(u"Reference to YlRcBarReference 1:"), std::u16string::npos);
}

}  // namespace
