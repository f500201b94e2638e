// The complete copy of an element: one formwork with its plan cut, two cut views (and an erased one),
// bars of one mark shown in them by bar cuts and a row cut, a description and row dimensions shared by
// several cuts, a scheme shared by the dimensions, and a bar shown in no view. The copy is checked by
// what every copied object names and where it lies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CopyCompletDrawing.h"
#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "variants_env.h"
#include "win/text.h"

extern "C" void CopyCompletDrawing_cmd();

namespace {

template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  return T::cast(id.safeOpenObject(mode));
}

OdDbObjectId append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::set<OdDbStub*> idsOf(const OdArray<OdDbObjectId>& ids) {
  std::set<OdDbStub*> out;
  for (const OdDbObjectId& id : ids) out.insert(static_cast<OdDbStub*>(id));
  return out;
}

// The model space's entities of a class, in their order.
template <class T>
OdArray<OdDbObjectId> allOf(OdDbDatabase* db = hostDatabase()) {
  OdArray<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (!object.isNull() && object->isKindOf(T::desc())) ids.append(it->objectId());
  }
  return ids;
}

template <class T>
OdArray<OdDbObjectId> copiesOf(const std::set<OdDbStub*>& sources) {
  OdArray<OdDbObjectId> copies;
  for (const OdDbObjectId& id : allOf<T>())
    if (!sources.count(static_cast<OdDbStub*>(id))) copies.append(id);
  return copies;
}

bool sameMatrix(const OdGeMatrix3d& a, const OdGeMatrix3d& b) { return a.isEqualTo(b, OdGeTol(1e-9)); }

const OdGeMatrix3d kCut = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis) * OdGeMatrix3d::translation({100, 50, 7});
const OdGeMatrix3d kBar = OdGeMatrix3d::translation({1, 2, 3});
const OdGePlane kPlane(OdGePoint3d(10, 20, 30), OdGeVector3d::kYAxis);
const OdGePlane kDepth(OdGePoint3d(10, 320, 30), OdGeVector3d::kYAxis);

class CopyElement : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoDescription.orx", "PvReoBarSummary.orx"}) {
      const OdString module(win::utf8ToUtf16(name).c_str());
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false)
                       .isNull());
    }
  }
  void SetUp() override {
    odedRegCmds()->addCommand(u"INFO_COPY_TEST", u"YlRcCopyAll", u"YlRcCopyAll", 0,
                              [](OdEdCommandContext*) { CopyCompletDrawing_cmd(); });
  }
  void TearDown() override {
    odedRegCmds()->removeGroup(u"INFO_COPY_TEST");
    ovhost::scriptClear();
  }

  OdDbObjectId view(const OdGePoint3d& origin) {
    YlRcCutViewPtr v(new YlRcCutView(formwork, plan), kOdRxObjAttach);
    v->setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    v->setCutPlane(kPlane);
    v->setCutDepthPlane(kDepth);
    const OdDbObjectId id = append(v.get());
    v.release();
    openAs<YlRcFormwork>(formwork, OdDb::kForWrite)->appendCutView(id);
    return id;
  }
  OdDbObjectId reference() {
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    r->barDefinitionId = definition;
    r->setFormworkCutId(plan);
    const OdDbObjectId id = append(r.get());
    r.release();
    openAs<YlRcFormworkCut>(plan, OdDb::kForWrite)->appendBarReference(id);
    return id;
  }
  // A cut of the reference in the view; a row cut with the transforms (null: a bar not in the cut).
  OdDbObjectId cut(const OdDbObjectId& ref, const OdDbObjectId& inView, bool row = false) {
    YlRcBarCutPtr c = row ? YlRcBarCutPtr(YlRcBarRowCut::createObject()) : YlRcBarCut::createObject();
    c->setRefId(ref);
    c->setCutViewId(inView);
    c->setCutMatrixC(kCut);
    c->setFormMatrix(kBar);
    c->setCutPlane(kPlane);
    c->setDepthPlane(kDepth);
    if (row)
      YlRcBarRowCut::cast(c.get())->setTransMatrixArray({kBar, OdGeMatrix3d(), kBar * kBar}, {true, false, true});
    const OdDbObjectId id = append(c.get());
    c.release();
    openAs<YlRcCutView>(inView, OdDb::kForWrite)->appendBarCutId(id);
    openAs<YlRcBarReference>(ref, OdDb::kForWrite)->appendBarCutId(id);
    return id;
  }
  OdDbObjectId scheme() {
    YlRcBarSummaryPtr s = YlRcBarSummary::createObject();
    s->setBarDefId(definition);
    const OdDbObjectId id = append(s.get());
    return id;
  }
  OdDbObjectId dimension(std::initializer_list<OdDbObjectId> schemes) {
    OdSmartPtr<YlShBarRowDimension> d(new YlShBarRowDimension(), kOdRxObjAttach);
    for (const OdDbObjectId& s : schemes) d->appendSchemeId(s);
    const OdDbObjectId id = append(d.get());
    return id;
  }
  OdDbObjectId description() {
    OdSmartPtr<YlShBarDescription> d(new YlShBarDescription(), kOdRxObjAttach);
    const OdDbObjectId id = append(d.get());
    return id;
  }
  void describe(const OdDbObjectId& cutId, std::initializer_list<OdDbObjectId> descriptions,
                std::initializer_list<OdDbObjectId> dimensions) {
    YlRcBarCutPtr c = openAs<YlRcBarCut>(cutId, OdDb::kForWrite);
    c->setDescIdArray(OdArray<OdDbObjectId>(descriptions));
    c->setDimIdArray(OdArray<OdDbObjectId>(dimensions));
  }

  // The element: plan cut and formwork, views at 5000 and 8000 and an erased one, two references shown
  // in both views (one by a row cut), one shown in none; a description on two cuts, a dimension on two
  // cuts, another on one, one scheme listed by both dimensions.
  void build() {
    YlRcFormworkCutPtr p = YlRcFormworkCut::createObject();
    p->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    plan = append(p.get());
    p.release();
    YlRcFormworkPtr f(new YlRcFormwork(300, u"W1"), kOdRxObjAttach);
    formwork = append(f.get());
    f->appendFormworkCut(plan, false);
    f.release();
    definition = fileUnder(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), u"1", false);
    first = view({5000, 0, 0});
    second = view({8000, 0, 0});
    erased = view({11000, 0, 0});
    openAs<YlRcCutView>(erased, OdDb::kForWrite)->erase();
    // The formwork forgets an erased view; a list read from a drawing may still name one.
    openAs<YlRcFormwork>(formwork, OdDb::kForWrite)->appendCutView(erased);
    bar = reference();
    row = reference();
    alone = reference();
    barInFirst = cut(bar, first);
    barInSecond = cut(bar, second);
    rowInFirst = cut(row, first, true);
    text = description();
    sharedScheme = scheme();
    chain = dimension({sharedScheme});
    otherChain = dimension({sharedScheme});
    describe(barInFirst, {text}, {chain});
    describe(barInSecond, {text}, {chain, otherChain});
    describe(rowInFirst, {}, {});
  }
  // Every entity of the drawing before the copy.
  std::set<OdDbStub*> sources() { return idsOf(allOf<OdDbEntity>()); }
  // Runs the command with the answers; the failures of the command loop.
  int run(const std::u16string& answers) {
    ovhost::scriptAppend(u"YlRcCopyAll\n" + answers);
    return ovhost::runCommands();
  }
  static std::u16string handleOf(const OdDbObjectId& id) {
    return u"#" + std::u16string(id.getHandle().ascii().c_str());
  }

  ScratchDocument document;
  OdDbObjectId plan, formwork, definition, first, second, erased, bar, row, alone;
  OdDbObjectId barInFirst, barInSecond, rowInFirst, text, sharedScheme, chain, otherChain;
};

TEST_F(CopyElement, EveryCopyNamesCopiesAndLiesMovedInThePlane) {
  build();
  const std::set<OdDbStub*> before = sources();
  // The points at different heights: the copy moves in X and Y only.
  run(handleOf(first) + u"\n0,0,5\n3000,100,-7\n");
  const OdGeMatrix3d d = OdGeMatrix3d::translation({3000, 100, 0});

  const OdArray<OdDbObjectId> formworks = copiesOf<YlRcFormwork>(before), plans = copiesOf<YlRcFormworkCut>(before),
                              views = copiesOf<YlRcCutView>(before), refs = copiesOf<YlRcBarReference>(before),
                              cuts = copiesOf<YlRcBarCut>(before), texts = copiesOf<YlShBarDescription>(before),
                              chains = copiesOf<YlShBarRowDimension>(before),
                              schemes = copiesOf<YlRcBarSummary>(before);
  ASSERT_EQ(formworks.size(), 1u);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(views.size(), 2u);   // the erased view stays behind
  EXPECT_EQ(refs.size(), 3u);    // the bar shown in no view too
  EXPECT_EQ(cuts.size(), 3u);
  EXPECT_EQ(texts.size(), 1u);   // on two cuts, copied once
  EXPECT_EQ(chains.size(), 2u);  // the chain on two cuts deep-cloned once
  EXPECT_EQ(schemes.size(), 1u); // listed by both chains, copied once
  const std::set<OdDbStub*> copyViews = idsOf(views), copyCuts = idsOf(cuts), copyRefs = idsOf(refs);
  const std::set<OdDbStub*> copyTexts = idsOf(texts), copyChains = idsOf(chains), copySchemes = idsOf(schemes);

  // The formwork keeps both views of its copy and none of the source's; the source keeps its own.
  OdArray<OdDbObjectId> listed;
  openAs<YlRcFormwork>(formworks[0])->getCutViews(listed);
  EXPECT_EQ(idsOf(listed), copyViews);
  openAs<YlRcFormwork>(formwork)->getCutViews(listed);
  EXPECT_EQ(idsOf(listed), idsOf(OdArray<OdDbObjectId>({first, second, erased})));

  for (const OdDbObjectId& id : views) {
    YlRcCutViewPtr v = openAs<YlRcCutView>(id);
    EXPECT_EQ(v->getFormworkId(), formworks[0]);
    EXPECT_EQ(v->getFormworkCutId(), plans[0]);
    OdArray<OdDbObjectId> barCuts;
    v->getBarCutsId(barCuts);
    for (const OdDbObjectId& c : barCuts) EXPECT_TRUE(copyCuts.count(c)) << "a copied view lists a source cut";
    EXPECT_TRUE(v->getCutPlane().pointOnPlane().isEqualTo(d * kPlane.pointOnPlane(), OdGeTol(1e-9)));
    EXPECT_TRUE(v->getCutDepthPlane().pointOnPlane().isEqualTo(d * kDepth.pointOnPlane(), OdGeTol(1e-9)));
  }
  for (const OdDbObjectId& id : cuts) {
    YlRcBarCutPtr c = openAs<YlRcBarCut>(id);
    EXPECT_TRUE(copyRefs.count(c->getRefId()));
    EXPECT_TRUE(copyViews.count(c->getCutViewId()));
    if (const OdArray<OdDbObjectId>* ids = c->getDescIdArr())
      for (const OdDbObjectId& t : *ids) EXPECT_TRUE(copyTexts.count(t));
    if (const OdArray<OdDbObjectId>* ids = c->getDimIdArr())
      for (const OdDbObjectId& t : *ids) EXPECT_TRUE(copyChains.count(t));
    EXPECT_TRUE(sameMatrix(c->getCutMatrix(), d * kCut * d.inverse()));
    EXPECT_TRUE(sameMatrix(c->getBarMatTransForm(), d * kBar));
    EXPECT_TRUE(c->getCutPlane().pointOnPlane().isEqualTo(d * kPlane.pointOnPlane(), OdGeTol(1e-9)));
    EXPECT_TRUE(c->getCutPlane().normal().isEqualTo(kPlane.normal()));
    if (YlRcBarRowCutPtr r = YlRcBarRowCut::cast(c)) {
      // The row's absent bar stays absent in the copy.
      OdArray<void*> m;
      r->getTransMatrixArray(m);
      ASSERT_EQ(m.size(), 3u);
      EXPECT_EQ(m[1], nullptr);
      ASSERT_NE(m[0], nullptr);
      ASSERT_NE(m[2], nullptr);
      EXPECT_TRUE(sameMatrix(*static_cast<OdGeMatrix3d*>(m[0]), d * kBar));
      EXPECT_TRUE(sameMatrix(*static_cast<OdGeMatrix3d*>(m[2]), d * kBar * kBar));
    }
  }
  unsigned withoutCuts = 0;
  for (const OdDbObjectId& id : refs) {
    YlRcBarReferencePtr r = openAs<YlRcBarReference>(id);
    EXPECT_EQ(r->getFormworkCutId(), plans[0]);
    EXPECT_EQ(r->getBarDefinitionId(), definition);
    if (r->getBarCutArray().isEmpty()) ++withoutCuts;
    for (const OdDbObjectId& c : r->getBarCutArray()) {
      EXPECT_TRUE(copyCuts.count(c));
      EXPECT_EQ(openAs<YlRcBarCut>(c)->getRefId(), id);
    }
  }
  EXPECT_EQ(withoutCuts, 1u);
  OdArray<OdDbObjectId> planRefs;
  openAs<YlRcFormworkCut>(plans[0])->getReferenceIdArray(planRefs);
  EXPECT_EQ(idsOf(planRefs), copyRefs);
  for (const OdDbObjectId& id : chains) {
    OdDbObjectIdArray s;
    openAs<YlShBarRowDimension>(id)->getSchemeIdArray(s);
    for (const OdDbObjectId& t : s) EXPECT_TRUE(copySchemes.count(t));
  }

  // The mark knows both formwork cuts.
  OdArray<OdDbObjectId> known;
  openAs<YlRcBarDefinition>(definition)->getFormworkCut(&known);
  EXPECT_EQ(idsOf(known), idsOf(OdArray<OdDbObjectId>({plan, plans[0]})));

  // The sources still name sources.
  YlRcBarCutPtr source = openAs<YlRcBarCut>(barInSecond);
  EXPECT_EQ(source->getRefId(), bar);
  EXPECT_EQ(source->getCutViewId(), second);
  EXPECT_EQ(*source->getDimIdArr(), OdArray<OdDbObjectId>({chain, otherChain}));
  EXPECT_TRUE(sameMatrix(source->getCutMatrix(), kCut));
  source.release();
  EXPECT_EQ(openAs<YlRcBarReference>(bar)->getBarCutArray(), OdArray<OdDbObjectId>({barInFirst, barInSecond}));
  OdArray<OdDbObjectId> sourceCuts;
  openAs<YlRcCutView>(first)->getBarCutsId(sourceCuts);
  EXPECT_EQ(idsOf(sourceCuts), idsOf(OdArray<OdDbObjectId>({barInFirst, rowInFirst})));
  EXPECT_EQ(openAs<YlRcCutView>(first)->getFormworkId(), formwork);

  // The drawing read back strictly holds each kind twice over.
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(hostDatabase(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(allOf<YlRcFormwork>(back.get()).size(), 2u);
  EXPECT_EQ(allOf<YlRcCutView>(back.get()).size(), 4u);
  EXPECT_EQ(allOf<YlRcBarReference>(back.get()).size(), 6u);
  EXPECT_EQ(allOf<YlRcBarCut>(back.get()).size(), 6u);
  EXPECT_EQ(allOf<YlShBarRowDimension>(back.get()).size(), 4u);
}

// A formwork none of whose cuts holds a bar: the element and its views are copied, no bar, and the views'
// planes are left as the clone and its first move gave them (a view copied with its formwork takes its
// cut along at that move).
TEST_F(CopyElement, AnElementWithoutBarsCopiesNoBars) {
  build();
  for (const OdDbObjectId& id : {bar, row, alone}) openAs<YlRcFormworkCut>(plan, OdDb::kForWrite)->removeBarReference(id);
  const std::set<OdDbStub*> before = sources();
  run(handleOf(second) + u"\n0,0\n0,1000\n");
  const OdGeMatrix3d d = OdGeMatrix3d::translation({0, 1000, 0});
  EXPECT_EQ(copiesOf<YlRcCutView>(before).size(), 2u);
  EXPECT_EQ(copiesOf<YlRcBarReference>(before).size(), 0u);
  EXPECT_EQ(copiesOf<YlRcBarCut>(before).size(), 0u);
  OdArray<OdDbObjectId> known;
  openAs<YlRcBarDefinition>(definition)->getFormworkCut(&known);
  EXPECT_TRUE(known.isEmpty());
  for (const OdDbObjectId& id : copiesOf<YlRcCutView>(before)) {
    YlRcCutViewPtr v = openAs<YlRcCutView>(id);
    EXPECT_TRUE(v->getCutPlane().pointOnPlane().isEqualTo(d * kPlane.pointOnPlane(), OdGeTol(1e-9)));
    EXPECT_TRUE(v->getCutDepthPlane().pointOnPlane().isEqualTo(d * kDepth.pointOnPlane(), OdGeTol(1e-9)));
  }
}

// The early ends change nothing: a cancelled pick, a pick that is no cut view, a cancelled point.
TEST_F(CopyElement, TheEarlyEndsChangeNothing) {
  build();
  const std::set<OdDbStub*> before = sources();
  const struct {
    const char* what;
    std::u16string answers;
  } cases[] = {
      {"cancelled pick", u"\x1b\n"},
      {"not a cut view", handleOf(bar) + u"\n"},
      {"cancelled base point", handleOf(first) + u"\n\x1b\n"},
      {"cancelled second point", handleOf(first) + u"\n0,0\n\x1b\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.answers);
    ovhost::scriptClear();
    EXPECT_EQ(sources(), before);
  }
}

// A kit error the copy's own checks do not catch (here an append that throws) ends the command inside the
// export, as a failed step does: the host sees no failure come out of it.
TEST_F(CopyElement, AKitErrorEndsTheCommandInsideTheExport) {
  build();
  struct Throwing : OdDbDatabaseReactor {
    void objectAppended(const OdDbDatabase*, const OdDbObject*) override { throw OdError(eInvalidInput); }
  };
  OdStaticRxObject<Throwing> reactor;
  hostDatabase()->addReactor(&reactor);
  const int failures = run(handleOf(first) + u"\n0,0\n3000,0\n");
  hostDatabase()->removeReactor(&reactor);
  EXPECT_EQ(failures, 0) << win::utf16ToUtf8(ovhost::lastFailure());
  EXPECT_EQ(copiesOf<YlRcBarReference>(sources()).size(), 0u);
}

// The cut classes come with the modules the copy tests load; ctest runs this test alone.
class CopyIdMapping : public CopyElement {};

TEST_F(CopyIdMapping, OnlyClonedPairsAnswerAndTheCutsOfAReferenceKeepTheirOrder) {
  ScratchDrawing drawing;
  OdDbObjectId a = append(OdSmartPtr<YlRcBarCut>(YlRcBarCut::createObject()).get());
  OdDbObjectId b = append(OdSmartPtr<YlRcBarCut>(YlRcBarCut::createObject()).get());
  OdDbObjectId ref = append(YlRcBarReference::createObject().get());
  OdDbObjectId other = append(YlRcBarReference::createObject().get());
  openAs<YlRcBarCut>(a, OdDb::kForWrite)->setRefId(ref);
  openAs<YlRcBarCut>(b, OdDb::kForWrite)->setRefId(other);
  OdDbIdMapping mapping(OdDb::kDcObjects);
  mapping.assign(OdDbIdPair(a, b, true));
  mapping.assign(OdDbIdPair(ref, other, false));
  EXPECT_EQ(FindClonedId(a, mapping), b);
  EXPECT_TRUE(FindClonedId(ref, mapping).isNull());   // held, not cloned
  EXPECT_TRUE(FindClonedId(other, mapping).isNull()); // not held
  EXPECT_EQ(MapClonedIds({ref, a, OdDbObjectId()}, mapping), OdArray<OdDbObjectId>({OdDbObjectId(), b, OdDbObjectId()}));
  // A reference, an id of another class and a null id: only the cuts of the reference, in order.
  EXPECT_EQ(SelectCutsOfReference({b, a, ref, OdDbObjectId(), a}, ref), OdArray<OdDbObjectId>({a, a}));
}

}  // namespace
