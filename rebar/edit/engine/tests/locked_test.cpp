// The locked-layer check of an edit, the reading of the edited bar and the lookups of the segment steps.
#include <string>

#include "DbSymbolTable.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarSummary.h"
#include "YlRcFormworkCut.h"
#include "edit_scene.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

using LockedElements = EditScene;

// How many message boxes the check showed: only text 6052, with the exclamation icon.
size_t refusals() {
  const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
  const std::u16string said = SaidForText(6052);
  for (const win::MsgBoxRecord& r : log) {
    EXPECT_NE(r.text.find(said), std::u16string::npos) << win::utf16ToUtf8(r.text);
    EXPECT_EQ(r.type, 48u);
  }
  win::msgBoxClear();
  return log.size();
}

TEST_F(LockedElements, LockedElementsOfTheMark) {
  const OdDbObjectId locked = layer(u"Locked", true);
  layer(u"Open");
  const OdDbObjectId cut = formworkCut();
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId other = mark(u"2", {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId ref = reference(def, cut, u"Open");
  reference(def, cut, u"Open");
  // Another mark's bar on the locked layer in the same formwork cut: accepted.
  const OdDbObjectId otherRef = reference(other, cut, u"Locked");
  win::msgBoxClear();
  EXPECT_TRUE(CheckLockedElements(list({ref}), 0));
  // A definition without formwork cuts: accepted.
  EXPECT_TRUE(CheckLockedElements(list({store(makeBar({{0, 0, 0}, {1, 0, 0}}), u"3", u"B500B", u"x", false)}), 0));
  // Its locked bar refuses the other mark.
  EXPECT_FALSE(CheckLockedElements(list({otherRef}), 0));
  EXPECT_EQ(refusals(), 1u);
  // A bar cut of the mark on a locked layer refuses the mark, picked through any of its objects.
  const OdDbObjectId barCut = EditScene::barCut(ref, cut, OdGeMatrix3d::kIdentity, u"Locked");
  EXPECT_FALSE(CheckLockedElements(list({ref}), 0));
  EXPECT_FALSE(CheckLockedElements(list({def}), 0));
  EXPECT_FALSE(CheckLockedElements(list({barCut}), 0));
  EXPECT_EQ(refusals(), 3u);
  {
    OdDbLayerTableRecordPtr record = locked.safeOpenObject(OdDb::kForWrite);
    record->setIsLocked(false);
  }
  EXPECT_TRUE(CheckLockedElements(list({ref, OdDbObjectId(), barCut}), 0));
}

TEST_F(LockedElements, ErasedAndOpenObjects) {
  layer(u"Locked", true);
  const OdDbObjectId cut = formworkCut();
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(def, cut);
  const OdDbObjectId lockedRef = reference(def, cut, u"Locked");
  // Open for write elsewhere: read again for notify, and still found.
  {
    PvReoDbObjectPointer<YlRcBarReference> open(lockedRef, OdDb::kForWrite);
    ASSERT_EQ(open.openStatus(), eOk);
    EXPECT_FALSE(CheckLockedElements(list({ref}), 0));
  }
  // An erased bar is passed over, in the selection and in the formwork cut.
  {
    PvReoDbObjectPointer<YlRcBarReference> open(lockedRef, OdDb::kForWrite);
    open.object()->erase(true);
  }
  EXPECT_TRUE(CheckLockedElements(list({ref}), 0));
  EXPECT_TRUE(CheckLockedElements(list({lockedRef, ref}), 0));
  // A formwork cut that cannot be opened stops the edit without a message.
  {
    PvReoDbObjectPointer<YlRcFormworkCut> open(cut, OdDb::kForWrite);
    open.object()->erase(true);
  }
  win::msgBoxClear();
  EXPECT_FALSE(CheckLockedElements(list({ref}), 0));
  EXPECT_EQ(refusals(), 0u);
  // Nothing selected: nothing to refuse.
  EXPECT_TRUE(CheckLockedElements(OdArray<OdDbObjectId>(), 0));
}

TEST_F(LockedElements, ReadBarGeometry) {
  const OdDbObjectId def = mark(u"4", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  const OdDbObjectId cut = formworkCut();
  const OdDbObjectId first = reference(def, cut);
  const OdDbObjectId second = reference(def, cut);
  YlRcBarVertexArray vertices;
  ASSERT_TRUE(ReadBarGeometry(vertices, work, first, true));
  EXPECT_EQ(vertices.length(), 3);
  EXPECT_EQ(work.definitionId, def);
  EXPECT_TRUE(work.xAxis.isEqualTo(OdGeVector3d::kXAxis));
  // Through a bar cut.
  const OdDbObjectId barCut = EditScene::barCut(second, cut);
  BarEditWork other;
  ASSERT_TRUE(ReadBarGeometry(vertices, other, barCut, false));
  EXPECT_EQ(vertices.length(), 3);
  EXPECT_TRUE(other.definitionId.isNull());  // without the placement
  // A scheme without a picked reference: the reference the scheme lists first.
  YlRcBarSummaryPtr scheme = YlRcBarSummary::createObject();
  scheme->setBarDefId(def);
  scheme->setRfrSet(list({second, first}));
  const OdDbObjectId schemeId = append(scheme.get());
  scheme.release();
  {
    PvReoDbObjectPointer<YlRcBarReference> open(first, OdDb::kForWrite);
    open.object()->setInsPoint(OdGePoint3d(0, 0, 0));
  }
  {
    PvReoDbObjectPointer<YlRcBarReference> open(second, OdDb::kForWrite);
    open.object()->setInsPoint(OdGePoint3d(5, 6, 0));
  }
  BarEditWork viaScheme;
  ASSERT_TRUE(ReadBarGeometry(vertices, viaScheme, schemeId, true));
  EXPECT_TRUE(viaScheme.insertPoint.isEqualTo(OdGePoint3d(5, 6, 0)));
  // With a picked reference, that one.
  EditState().lastSegmentObject = first;
  ASSERT_TRUE(ReadBarGeometry(vertices, viaScheme, schemeId, true));
  EXPECT_TRUE(viaScheme.insertPoint.isEqualTo(OdGePoint3d(0, 0, 0)));
  EditState().lastSegmentObject = OdDbObjectId();
  // Anything else, or nothing: false.
  EXPECT_FALSE(ReadBarGeometry(vertices, viaScheme, def, true));
  EXPECT_FALSE(ReadBarGeometry(vertices, viaScheme, OdDbObjectId(), true));
}

TEST_F(LockedElements, Lookups) {
  const OdDbObjectId def = mark(u"4", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId cut = formworkCut();
  const OdDbObjectId ref = reference(def, cut);
  const OdDbObjectId barCut = EditScene::barCut(ref, cut);
  OdDbObjectId found;
  EXPECT_TRUE(DefinitionOfCut(barCut, found));
  EXPECT_EQ(found, def);
  EXPECT_FALSE(DefinitionOfCut(ref, found));
  found = OdDbObjectId();
  EXPECT_TRUE(DefinitionOfReference(ref, found));
  EXPECT_EQ(found, def);
  SegmentEditContext context;
  context.defId = cut;  // no cut and no reference: the context's own definition
  EXPECT_TRUE(DefinitionOfEditTarget(found, context));
  EXPECT_EQ(found, cut);
  context.refId = ref;
  EXPECT_TRUE(DefinitionOfEditTarget(found, context));
  EXPECT_EQ(found, def);
  context.cutId = ref;  // not a cut
  EXPECT_FALSE(DefinitionOfEditTarget(found, context));
  PvReoDbObjectPointer<OdDbObject> object(ref, OdDb::kForRead);
  EXPECT_TRUE(IsSameObject(object.object(), ref));
  EXPECT_FALSE(IsSameObject(object.object(), def));
  EXPECT_FALSE(IsSameObject(nullptr, ref));
}

}  // namespace
