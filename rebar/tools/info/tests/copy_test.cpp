// The complete copy of an element: one formwork with its plan cut, two cut views (and an erased one),
// bars of one mark shown in them by bar cuts and a row cut, a description and row dimensions shared by
// several cuts, a scheme shared by the dimensions, and a bar shown in no view. The copy is checked by
// what every copied object names and where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CopyCompletDrawing.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "DbText.h"
#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "Ge/GeExtents3d.h"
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
#include "YlShRefLine.h"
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
  // A description whose leaders go from (0,0) to a point near each cut.
  OdDbObjectId description(std::initializer_list<OdDbObjectId> cuts) {
    OdSmartPtr<YlShBarDescription> d(new YlShBarDescription(), kOdRxObjAttach);
    auto* node = new YlShRefLineNode();
    double y = 10;
    for (const OdDbObjectId& c : cuts) {
      auto* line = new YlShRefLine(OdGePoint3d(40, y, 0), OdGePoint3d::kOrigin, 1);
      line->setObjectId(c);
      node->append(line);
      y += 10;
    }
    d->refLineNodes().appendNode(node);
    const OdDbObjectId id = append(d.get());
    return id;
  }
  // The points of every leader of the description, in their order.
  static OdGePoint3dArray leaderPoints(const OdDbObjectId& id) {
    OdGePoint3dArray all;
    OdSmartPtr<YlShDescription> d = openAs<YlShDescription>(id);
    const YlShRefLineNodeArray& nodes = d->refLineNodes();
    for (OdInt32 n = 0; n < nodes.lengthRefLineNode(); ++n)
      for (OdInt32 i = 0; nodes.refLineNode(n) && i < nodes.refLineNode(n)->length(); ++i) {
        OdGePoint3dArray points;
        nodes.refLineNode(n)->lineAt(i)->getPoints(points);
        all.append(points);
      }
    return all;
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
    text = description({barInFirst, barInSecond});
    sharedScheme = scheme();
    chain = dimension({sharedScheme});
    otherChain = dimension({sharedScheme});
    describe(barInFirst, {text}, {chain});
    describe(barInSecond, {text}, {chain, otherChain});
    describe(rowInFirst, {}, {});
  }
  // A description of the dimension `chain`, listed by it.
  OdDbObjectId describeChain() {
    OdSmartPtr<YlShBarDescription> d(new YlShBarDescription(), kOdRxObjAttach);
    d->setDescObjectId(chain);
    d->setInsertPoint(OdGePoint3d(60, -40, 0));
    const OdDbObjectId id = append(d.get());
    openAs<YlShBarRowDimension>(chain, OdDb::kForWrite)->appendDescId(id, 0);
    return id;
  }
  // What the object files to a drawing file.
  static std::vector<OdUInt8> filed(const OdDbObjectId& id) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(OdDb::kFileFiler);
    f->setDatabase(hostDatabase());
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    id.openObject()->dwgOutFields(f.get());
    return f->data();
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

  // The drawing read back strictly holds each copied kind twice over.
  static void expectReadBackTwiceOver() {
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(hostDatabase(), warnings);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(allOf<YlRcFormwork>(back.get()).size(), 2u);
    EXPECT_EQ(allOf<YlRcCutView>(back.get()).size(), 4u);
    EXPECT_EQ(allOf<YlRcBarReference>(back.get()).size(), 6u);
    EXPECT_EQ(allOf<YlRcBarCut>(back.get()).size(), 6u);
    EXPECT_EQ(allOf<YlShBarDescription>(back.get()).size(), 2u);
    EXPECT_EQ(allOf<YlShBarRowDimension>(back.get()).size(), 4u);
  }

  ScratchDocument document;
  OdDbObjectId plan, formwork, definition, first, second, erased, bar, row, alone;
  OdDbObjectId barInFirst, barInSecond, rowInFirst, text, sharedScheme, chain, otherChain;
};

TEST_F(CopyElement, EveryCopyNamesCopiesAndLiesMovedInThePlane) {
  build();
  const std::set<OdDbStub*> before = sources();
  const OdGePoint3dArray sourceLeaders = leaderPoints(text);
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
  // The copied description's leaders lie beside the source's as it was, each moved with the label.
  const OdGePoint3dArray copyLeaders = leaderPoints(texts[0]);
  ASSERT_EQ(sourceLeaders.size(), 4u);
  ASSERT_EQ(copyLeaders.size(), sourceLeaders.size());
  for (unsigned i = 0; i < copyLeaders.size(); ++i)
    EXPECT_TRUE(copyLeaders[i].isEqualTo(d * sourceLeaders[i], OdGeTol(1e-9))) << "leader point " << i;
  const std::set<OdDbStub*> copyViews = idsOf(views), copyCuts = idsOf(cuts), copyRefs = idsOf(refs);
  const std::set<OdDbStub*> copyTexts = idsOf(texts), copyChains = idsOf(chains), copySchemes = idsOf(schemes);

  // The formwork keeps both views of its copy and none of the source's; the source keeps its own.
  OdArray<OdDbObjectId> listed;
  openAs<YlRcFormwork>(formworks[0])->getCutViews(listed);
  EXPECT_EQ(idsOf(listed), copyViews);
  openAs<YlRcFormwork>(formwork)->getCutViews(listed);
  EXPECT_EQ(idsOf(listed), idsOf(OdArray<OdDbObjectId>({first, second, erased})));

  unsigned listedCuts = 0;
  for (const OdDbObjectId& id : views) {
    YlRcCutViewPtr v = openAs<YlRcCutView>(id);
    EXPECT_EQ(v->getFormworkId(), formworks[0]);
    EXPECT_EQ(v->getFormworkCutId(), plans[0]);
    OdArray<OdDbObjectId> barCuts;
    v->getBarCutsId(barCuts);
    for (const OdDbObjectId& c : barCuts) EXPECT_TRUE(copyCuts.count(c)) << "a copied view lists a source cut";
    listedCuts += barCuts.size();
    EXPECT_TRUE(v->getCutPlane().pointOnPlane().isEqualTo(d * kPlane.pointOnPlane(), OdGeTol(1e-9)));
    EXPECT_TRUE(v->getCutDepthPlane().pointOnPlane().isEqualTo(d * kDepth.pointOnPlane(), OdGeTol(1e-9)));
  }
  EXPECT_EQ(listedCuts, 3u);  // each copied cut once, by its own view
  for (const OdDbObjectId& id : cuts) {
    YlRcBarCutPtr c = openAs<YlRcBarCut>(id);
    EXPECT_TRUE(copyRefs.count(c->getRefId()));
    EXPECT_TRUE(copyViews.count(c->getCutViewId()));
    // The copied view lists it: a view that does not is never told when the copied bar changes.
    OdArray<OdDbObjectId> listedByView;
    openAs<YlRcCutView>(c->getCutViewId())->getBarCutsId(listedByView);
    EXPECT_TRUE(listedByView.contains(id)) << "the copied view does not list the copied cut";
    if (const OdArray<OdDbObjectId>* ids = c->getDescIdArr()) {
      for (const OdDbObjectId& t : *ids) EXPECT_TRUE(copyTexts.count(t));
    }
    if (const OdArray<OdDbObjectId>* ids = c->getDimIdArr()) {
      for (const OdDbObjectId& t : *ids) EXPECT_TRUE(copyChains.count(t));
    }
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

  expectReadBackTwiceOver();
}

// The copied descriptions are laid out over the copied bars in the copy's step: left to the next draw, a
// copy filed its source's attach segments (a save or DXFOUT before a draw wrote them), and the layout the
// draw then filed was recorded by no step. Both paths: a description of the cuts, copied with them, and
// one of a row dimension, deep-cloned with it.
TEST_F(CopyElement, TheCopiedDescriptionsAreLaidOutInTheCopysStep) {
  build();
  const OdDbObjectId ofChain = describeChain();
  const OdDbObjectId described[] = {text, ofChain};
  for (const OdDbObjectId& id : described) openAs<YlShBarDescription>(id, OdDb::kForWrite)->followBars();
  const std::set<OdDbStub*> before = sources();
  ASSERT_EQ(run(handleOf(first) + u"\n0,0\n3000,100\n"), 0) << win::utf16ToUtf8(ovhost::lastFailure());
  const OdGeMatrix3d d = OdGeMatrix3d::translation({3000, 100, 0});
  const OdArray<OdDbObjectId> copies = copiesOf<YlShBarDescription>(before);
  ASSERT_EQ(copies.size(), 2u);
  for (const OdDbObjectId& source : described) {
    const OdGePoint3d at = d * openAs<YlShBarDescription>(source)->insertPoint();
    const auto copy = std::find_if(copies.begin(), copies.end(), [&](const OdDbObjectId& c) {
      return openAs<YlShBarDescription>(c)->insertPoint().isEqualTo(at, OdGeTol(1e-9));
    });
    ASSERT_NE(copy, copies.end());
    SCOPED_TRACE(source == text ? "of the cuts" : "of the row dimension");
    const OdGePoint3dArray theirs = openAs<YlShBarDescription>(source)->attachSegmentPoints();
    const OdGePoint3dArray ours = openAs<YlShBarDescription>(*copy)->attachSegmentPoints();
    ASSERT_FALSE(theirs.isEmpty());
    ASSERT_EQ(ours.size(), theirs.size());
    for (unsigned i = 0; i < ours.size(); ++i)
      EXPECT_TRUE(ours[i].isEqualTo(d * theirs[i], OdGeTol(1e-6))) << "segment point " << i;
    // Drawn now, it has nothing to lay out anew.
    const std::vector<OdUInt8> copied = filed(*copy);
    OdGiRecorder recorder;
    recorder.draw(OdDbEntity::cast(copy->openObject()).get());
    EXPECT_EQ(filed(*copy), copied);
  }
}

// The copy goes by the element alone, whatever an earlier command left as the previous selection: a set
// holding the dimension's description held it back as the command's own to copy, so the copied dimension
// named the source's (an ERASE of the copy then erased it), and one holding the dimension without its cuts
// held the dimension back.
TEST_F(CopyElement, ASelectionLeftByAnEarlierCommandHoldsNothingBack) {
  const struct {
    const char* what;
    std::u16string moved;  // what the MOVE before the copy selects
  } cases[] = {
      {"the dimension's description", u"description"},
      {"the dimension", u"dimension"},
      {"everything", u"ALL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDocument scratch;
    // Each case on its own: a fatal failure in one leaves the next ones to run.
    [&] {
      build();
      const OdDbObjectId ofChain = describeChain();
      const std::u16string selection =
          c.moved == u"description" ? handleOf(ofChain) : c.moved == u"dimension" ? handleOf(chain) : c.moved;
      ovhost::scriptAppend(u"MOVE\n" + selection + u"\n\n0,0\n10,0\n");
      ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
      const std::set<OdDbStub*> before = sources();
      ASSERT_EQ(run(handleOf(first) + u"\n0,0\n3000,500\n"), 0) << win::utf16ToUtf8(ovhost::lastFailure());
      EXPECT_EQ(copiesOf<YlShBarDescription>(before).size(), 2u);
      const OdArray<OdDbObjectId> dimensions = copiesOf<YlShBarRowDimension>(before);
      ASSERT_EQ(dimensions.size(), 2u);
      size_t listed = 0;
      for (const OdDbObjectId& id : dimensions) {
        OdDbObjectIdArray descriptions;
        openAs<YlShBarRowDimension>(id)->getDescIdArray(descriptions);
        listed += descriptions.size();
        for (const OdDbObjectId& d : descriptions) EXPECT_FALSE(before.count(d)) << "a copy names a source";
      }
      EXPECT_EQ(listed, 1u);
      OdDbObjectIdArray own;
      openAs<YlShBarRowDimension>(chain)->getDescIdArray(own);
      EXPECT_EQ(own, OdDbObjectIdArray({ofChain}));
    }();
    ovhost::scriptClear();
  }
}

// MOVE of a description alone lays it out in the command's step, near the origin and far from it: it
// filed its new insertion with the old attach segments until a draw, so a save before the draw wrote a
// stale layout, and the draw's layout was in no step. U gives back what it filed before, REDO the move.
TEST_F(CopyElement, AMovedDescriptionIsLaidOutInTheMovesStep) {
  const struct {
    const char* what;
    std::u16string points;
  } moves[] = {
      {"near the origin", u"0,0\n10,0\n"},
      {"far from the origin", u"0,0\n2000000,2000500\n"},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    ScratchDocument scratch;
    build();
    const OdDbObjectId described[] = {text, describeChain()};
    for (const OdDbObjectId& id : described) {
      SCOPED_TRACE(id == text ? "of the cuts" : "of the row dimension");
      openAs<YlShBarDescription>(id, OdDb::kForWrite)->followBars();
      const std::vector<OdUInt8> before = filed(id);
      const OdGePoint3dArray segments = openAs<YlShBarDescription>(id)->attachSegmentPoints();
      ovhost::scriptAppend(u"MOVE\n" + handleOf(id) + u"\n\n" + m.points);
      ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
      const std::vector<OdUInt8> moved = filed(id);
      ASSERT_NE(moved, before);
      EXPECT_NE(openAs<YlShBarDescription>(id)->attachSegmentPoints(), segments);
      // Drawn now, it has nothing to lay out anew.
      OdGiRecorder recorder;
      recorder.draw(OdDbEntity::cast(id.openObject()).get());
      EXPECT_EQ(filed(id), moved);
      ovhost::scriptAppend(u"U\n");
      ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
      EXPECT_EQ(filed(id), before) << "undone";
      ovhost::scriptAppend(u"REDO\n");
      ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
      EXPECT_EQ(filed(id), moved) << "redone";
      ovhost::scriptClear();
    }
  }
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

// U takes the whole copy back and REDO brings it again, for a copy far from the origin too: after U
// no source names a copy (the mark's list of formwork cuts included) and nothing of the copy is left; after
// REDO the copies name copies again, and the drawing reads back strictly with each kind twice over.
TEST_F(CopyElement, UTakesTheCopyBackAndRedoBringsItAgain) {
  const struct {
    const char* where;
    std::u16string points;
  } placements[] = {
      {"at the origin", u"0,0\n3000,0\n"},
      {"copied far from the origin", u"0,0\n2000000,2000500\n"},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p.where);
    ScratchDocument scratch;
    build();
    const std::set<OdDbStub*> before = sources();
    auto knownCuts = [&] {
      OdArray<OdDbObjectId> known;
      openAs<YlRcBarDefinition>(definition)->getFormworkCut(&known);
      return idsOf(known);
    };
    auto listedViews = [&] {
      OdArray<OdDbObjectId> listed;
      openAs<YlRcFormwork>(formwork)->getCutViews(listed);
      return idsOf(listed);
    };
    const std::set<OdDbStub*> sourceKnown = knownCuts(), sourceViews = listedViews();
    ovhost::scriptAppend(u"YlRcCopyAll\n" + handleOf(first) + u"\n" + p.points + u"U\n");
    ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
    EXPECT_EQ(sources(), before) << "U left copies";
    EXPECT_EQ(knownCuts(), sourceKnown) << "the mark names an erased formwork cut";
    EXPECT_EQ(listedViews(), sourceViews);
    EXPECT_EQ(openAs<YlRcBarReference>(bar)->getBarCutArray(), OdArray<OdDbObjectId>({barInFirst, barInSecond}));

    ovhost::scriptAppend(u"REDO\n");
    ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
    const OdArray<OdDbObjectId> plans = copiesOf<YlRcFormworkCut>(before), refs = copiesOf<YlRcBarReference>(before),
                                cuts = copiesOf<YlRcBarCut>(before), views = copiesOf<YlRcCutView>(before);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(refs.size(), 3u);
    EXPECT_EQ(cuts.size(), 3u);
    EXPECT_EQ(views.size(), 2u);
    std::set<OdDbStub*> known = sourceKnown;
    known.insert(plan);  // the copy tells the mark of both cuts
    known.insert(plans[0]);
    EXPECT_EQ(knownCuts(), known);
    const std::set<OdDbStub*> copyRefs = idsOf(refs), copyViews = idsOf(views);
    for (const OdDbObjectId& id : cuts) {
      YlRcBarCutPtr c = openAs<YlRcBarCut>(id);
      EXPECT_TRUE(copyRefs.count(c->getRefId()));
      EXPECT_TRUE(copyViews.count(c->getCutViewId()));
    }
    expectReadBackTwiceOver();
    ovhost::scriptClear();
  }
}

// The fixture loads the cut view's module: run alone, the test would find no bar cut class.
using CopyIdMapping = CopyElement;

TEST_F(CopyIdMapping, OnlyClonedPairsAnswerAndTheCutsOfAReferenceKeepTheirOrder) {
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

namespace {

// The main road's drawing before and after its complete copy (scripts/run.sh sets ORVA_COPY_ELEMENT_RUN
// to its folder: cut-view.dwg and copy-element.dwg), both read strictly. An object of the copied drawing
// is a source when the drawing before held its handle; every link of a copy must name a copy (or a shared
// object: a mark, a formwork cut's plan), every link of a source a source.
class CopyElementRoad : public CopyElement {
protected:
  void SetUp() override {
    const char* dir = std::getenv("ORVA_COPY_ELEMENT_RUN");
    if (!dir) GTEST_SKIP() << "ORVA_COPY_ELEMENT_RUN names no road run";
    CopyElement::SetUp();
    // The road's drawings also hold the layer standard, the item manager's filter and the bar schedule.
    for (const char* name : {"PvReoLayerManager.orx", "PvReoItemManager.orx", "PvReoBarTable.orx"}) {
      const OdString module(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str());
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(module, false).isNull()) << name;
    }
    before = read(std::string(dir) + "/cut-view.dwg");
    after = read(std::string(dir) + "/copy-element.dwg");
  }
  static OdDbDatabasePtr read(const std::string& path) {
    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(path).c_str()), strict);
    EXPECT_FALSE(db.isNull()) << path;
    for (const OdString& w : warnings) ADD_FAILURE() << path << ": " << win::utf16ToUtf8(w.c_str());
    return db;
  }
  static std::string hex(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }
  bool isSource(const OdDbObjectId& id) const {
    return !before->getOdDbObjectId(id.getHandle()).isNull();
  }
  // Each copy's links name copies, each source's links sources.
  void expectSameSide(const OdDbObjectId& owner, const OdDbObjectId& linked, const char* what) const {
    if (linked.isNull()) return;
    EXPECT_EQ(isSource(owner), isSource(linked))
        << what << " of " << hex(owner) << " names " << hex(linked);
  }
  void expectSameSide(const OdDbObjectId& owner, const OdArray<OdDbObjectId>& linked, const char* what) const {
    for (const OdDbObjectId& id : linked) expectSameSide(owner, id, what);
  }
  // The copies and the sources of a class in the drawing after the copy.
  template <class T>
  std::pair<OdArray<OdDbObjectId>, OdArray<OdDbObjectId>> split() const {
    std::pair<OdArray<OdDbObjectId>, OdArray<OdDbObjectId>> sides;
    for (const OdDbObjectId& id : allOf<T>(after.get())) (isSource(id) ? sides.second : sides.first).append(id);
    return sides;
  }

  OdDbDatabasePtr before, after;
};

TEST_F(CopyElementRoad, TheCopyReadsBackStrictlyWithItsLinksAmongCopiesAndMovedBesideItsSource) {
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  const OdGeMatrix3d d = OdGeMatrix3d::translation({3000, 0, 0});
  const auto [formworks, sourceFormworks] = split<YlRcFormwork>();
  const auto [views, sourceViews] = split<YlRcCutView>();
  const auto [refs, sourceRefs] = split<YlRcBarReference>();
  const auto [cuts, sourceCuts] = split<YlRcBarCut>();
  const auto [texts, sourceTexts] = split<YlShBarDescription>();
  const auto [chains, sourceChains] = split<YlShBarRowDimension>();
  ASSERT_EQ(sourceFormworks.size(), 1u);
  EXPECT_EQ(formworks.size(), 1u);
  ASSERT_FALSE(sourceViews.isEmpty());
  EXPECT_EQ(views.size(), sourceViews.size());
  ASSERT_FALSE(sourceRefs.isEmpty());
  EXPECT_EQ(refs.size(), sourceRefs.size());
  ASSERT_FALSE(sourceCuts.isEmpty());
  EXPECT_EQ(cuts.size(), sourceCuts.size());
  EXPECT_EQ(texts.size(), sourceTexts.size());
  EXPECT_EQ(chains.size(), sourceChains.size());

  for (const auto* side : {&refs, &sourceRefs})
    for (const OdDbObjectId& id : *side) {
      YlRcBarReferencePtr r = openAs<YlRcBarReference>(id);
      expectSameSide(id, r->getBarCutArray(), "a bar cut");
      expectSameSide(id, r->getFormworkCutId(), "the formwork cut");
    }
  for (const auto* side : {&cuts, &sourceCuts})
    for (const OdDbObjectId& id : *side) {
      YlRcBarCutPtr c = openAs<YlRcBarCut>(id);
      expectSameSide(id, c->getRefId(), "the reference");
      expectSameSide(id, c->getCutViewId(), "the cut view");
      if (const OdArray<OdDbObjectId>* ids = c->getDescIdArr()) expectSameSide(id, *ids, "a description");
      if (const OdArray<OdDbObjectId>* ids = c->getDimIdArr()) expectSameSide(id, *ids, "a dimension");
    }
  for (const auto* side : {&views, &sourceViews})
    for (const OdDbObjectId& id : *side) {
      YlRcCutViewPtr v = openAs<YlRcCutView>(id);
      expectSameSide(id, v->getFormworkId(), "the formwork");
      OdArray<OdDbObjectId> barCuts;
      v->getBarCutsId(barCuts);
      expectSameSide(id, barCuts, "a bar cut");
    }
  for (const auto* side : {&chains, &sourceChains})
    for (const OdDbObjectId& id : *side) {
      OdDbObjectIdArray schemes;
      openAs<YlShBarRowDimension>(id)->getSchemeIdArray(schemes);
      expectSameSide(id, OdArray<OdDbObjectId>(schemes), "a scheme");
    }
  for (const auto* side : {&texts, &sourceTexts})
    for (const OdDbObjectId& id : *side) {
      OdDbObjectIdArray described;
      openAs<YlShBarDescription>(id)->getDescObjects(described, false);
      expectSameSide(id, OdArray<OdDbObjectId>(described), "a described object");
    }

  // The copied descriptions' leaders go to the copied bars: each lies where a source's lies, moved.
  for (const OdDbObjectId& id : texts) {
    const OdGePoint3dArray at = leaderPoints(id);
    EXPECT_TRUE(std::any_of(sourceTexts.begin(), sourceTexts.end(), [&](const OdDbObjectId& s) {
      const OdGePoint3dArray source = leaderPoints(s);
      if (source.size() != at.size()) return false;
      for (unsigned i = 0; i < at.size(); ++i)
        if (!at[i].isEqualTo(d * source[i], OdGeTol(1e-9))) return false;
      return true;
    })) << "description " << hex(id);
  }

  // The mark of the copied bars lists the formwork cuts of both elements.
  for (const OdDbObjectId& id : refs) {
    YlRcBarReferencePtr r = openAs<YlRcBarReference>(id);
    OdArray<OdDbObjectId> known;
    YlRcBarDefinitionPtr definition = openAs<YlRcBarDefinition>(r->getBarDefinitionId());
    ASSERT_FALSE(definition.isNull());
    definition->getFormworkCut(&known);
    EXPECT_TRUE(idsOf(known).count(r->getFormworkCutId())) << "the mark does not know the copied formwork cut";
    EXPECT_TRUE(std::any_of(known.begin(), known.end(), [&](const OdDbObjectId& k) { return isSource(k); }));
  }

  // Every copy lies at the place of a source moved by the displacement.
  auto movedFromASource = [&](const OdArray<OdDbObjectId>& sources, auto&& same) {
    return std::any_of(sources.begin(), sources.end(), same);
  };
  for (const OdDbObjectId& id : refs) {
    const OdGePoint3d at = openAs<YlRcBarReference>(id)->getInsPoint(0);
    EXPECT_TRUE(movedFromASource(sourceRefs, [&](const OdDbObjectId& s) {
      return (d * openAs<YlRcBarReference>(s)->getInsPoint(0)).isEqualTo(at, OdGeTol(1e-9));
    })) << "reference " << hex(id);
  }
  for (const OdDbObjectId& id : cuts) {
    YlRcBarCutPtr c = openAs<YlRcBarCut>(id);
    EXPECT_TRUE(movedFromASource(sourceCuts, [&](const OdDbObjectId& s) {
      YlRcBarCutPtr source = openAs<YlRcBarCut>(s);
      return sameMatrix(d * source->getCutMatrix() * d.inverse(), c->getCutMatrix()) &&
             sameMatrix(d * source->getBarMatTransForm(), c->getBarMatTransForm());
    })) << "bar cut " << hex(id);
  }
  for (const OdDbObjectId& id : views) {
    YlRcCutViewPtr v = openAs<YlRcCutView>(id);
    EXPECT_TRUE(movedFromASource(sourceViews, [&](const OdDbObjectId& s) {
      YlRcCutViewPtr source = openAs<YlRcCutView>(s);
      return (d * source->getCutPlane().pointOnPlane()).isEqualTo(v->getCutPlane().pointOnPlane(), OdGeTol(1e-9)) &&
             source->getCutPlane().normal().isEqualTo(v->getCutPlane().normal(), OdGeTol(1e-9));
    })) << "cut view " << hex(id);
  }
}

TEST_F(CopyElementRoad, EachViewFrameHoldsItsOwnBarCuts) {
  // The copied views show the copied bars: every drawn bar cut lies within the frame of the view it names,
  // the copies' in the copies' frames (none left over the source's section).
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  int drawn = 0, copiesDrawn = 0;
  for (const OdDbObjectId& id : allOf<YlRcBarCut>(after.get())) {
    YlRcBarCutPtr cut = openAs<YlRcBarCut>(id);
    OdGeExtents3d box, frame;
    if (cut->getGeomExtents(box) != eOk || !box.isValidExtents()) continue;
    YlRcCutViewPtr view = YlRcCutView::cast(cut->getCutViewId().openObject());
    ASSERT_FALSE(view.isNull()) << "bar cut " << hex(id);
    ASSERT_EQ(view->getGeomExtents(frame), eOk);
    ++drawn;
    if (!isSource(id)) ++copiesDrawn;
    EXPECT_TRUE(box.minPoint().x >= frame.minPoint().x - 1e-6 && box.maxPoint().x <= frame.maxPoint().x + 1e-6 &&
                box.minPoint().y >= frame.minPoint().y - 1e-6 && box.maxPoint().y <= frame.maxPoint().y + 1e-6)
        << (isSource(id) ? "source" : "copied") << " bar cut " << hex(id) << " at " << box.minPoint().x << ","
        << box.minPoint().y << " - " << box.maxPoint().x << "," << box.maxPoint().y << " outside its view " << hex(view->objectId())
        << " " << frame.minPoint().x << "," << frame.minPoint().y << " - " << frame.maxPoint().x << ","
        << frame.maxPoint().y;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_GT(copiesDrawn, 0);

  // A copied view's title keeps its source's form with the copy's own name ("Section 1 - 1" gives
  // "Section 3 - 3").
  auto titleOf = [](const YlRcCutView* view) {
    OdDbTextPtr title = OdDbText::cast(view->getTextId().openObject());
    return title.isNull() ? std::string() : win::utf16ToUtf8(title->textString().c_str());
  };
  const OdGeMatrix3d d = OdGeMatrix3d::translation({3000, 0, 0});
  int titled = 0;
  const auto [views, sourceViews] = split<YlRcCutView>();
  for (const OdDbObjectId& id : views) {
    YlRcCutViewPtr copy = openAs<YlRcCutView>(id);
    for (const OdDbObjectId& s : sourceViews) {
      YlRcCutViewPtr source = openAs<YlRcCutView>(s);
      if (!(d * source->getCutPlane().pointOnPlane()).isEqualTo(copy->getCutPlane().pointOnPlane(), OdGeTol(1e-9))) continue;
      std::string expected = titleOf(source.get());
      if (expected.empty()) continue;
      const std::string from = win::utf16ToUtf8(source->getCutName()), to = win::utf16ToUtf8(copy->getCutName());
      ASSERT_FALSE(from.empty());
      // The name's places in the label after the description ("Section"), each given the copy's name.
      OdChar description[100] = {0};
      source->getCutDescription(description);
      for (size_t at = expected.find(from, win::utf16ToUtf8(description).size()); at != std::string::npos;
           at = expected.find(from, at + to.size()))
        expected.replace(at, from.size(), to);
      EXPECT_EQ(titleOf(copy.get()), expected) << "copied view " << hex(id);
      ++titled;
    }
  }
  EXPECT_GT(titled, 0);
}

}  // namespace
