// The shared services of the scheme commands and the cut-scheme exports the descriptions call by name.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DroopScheme2Cut.h"
#include "SummaryServices.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "CallFunctions.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/msgbox.h"

namespace {

// Checks the shared helpers directly and the cut-scheme exports against a scratch drawing. The
// first two tests need no drawing: one reads logged message boxes back, the other switches a
// shared layer-name target on and off. The fixture's tests build a chain in model space, from a
// merged definition to a bar reference, a cut of that bar and finally a scheme at the cut. Each
// step hands its object id to the next, so the order is fixed.
TEST(SummaryServices, MessageBoxNameCutTo50Characters) {
  win::msgBoxClear();
  std::u16string name;
  // The letters repeat every 26, so the kept part ends at index 49, where 49 % 26 = 23 gives 'X';
  // a cut one character off changes the expected text.
  for (int i = 0; i < 80; ++i) name += char16_t(u'A' + i % 26);
  CallMsgBoxByIdWithName(5901, 48, name.c_str());
  CallMsgBoxByIdWithName(5901, 16);
  const auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  // The message's text as the text database gives it (empty while none is loaded), the name after it.
  char16_t text[300] = {};
  // The buffer starts zero-filled, so the string made from it is empty when the call writes
  // nothing.
  CallTzODBCStringW(13, 5901, text, 299, 0, nullptr, 0);
  const std::u16string lead(text);
  EXPECT_EQ(boxes[0].text, lead + name.substr(0, 50));
  // The mask keeps the icon bits of the box type (48 is 0x30, 16 is 0x10) and ignores the button
  // bits.
  EXPECT_EQ(boxes[0].type & 0xF0u, 48u);
  EXPECT_EQ(boxes[1].text, lead);
  EXPECT_EQ(boxes[1].type & 0xF0u, 16u);
}

TEST(SummaryServices, LayerNamesGoToTheTargetOnlyWhileOneIsSet) {
  CollectKeyWordLayerName(u"dropped");
  OdArray<char16_t*> names;
  KeyWordLayerNameTarget() = &names;
  CollectKeyWordLayerName(u"RC-BARS");
  CollectKeyWordLayerName(nullptr);
  CollectKeyWordLayerName(u"");
  // The target points at a local array, so it is reset before that array goes out of scope.
  KeyWordLayerNameTarget() = nullptr;
  CollectKeyWordLayerName(u"late");
  // Of the three calls made while the target is set, the null name adds nothing and the empty one
  // still adds an entry.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(std::u16string(names[0]), u"RC-BARS");
  EXPECT_EQ(std::u16string(names[1]), u"");
  // The array holds raw pointers and does not free them; each name is a separate new[] copy left
  // to the caller.
  for (char16_t* n : names) delete[] n;
  EXPECT_DOUBLE_EQ(DegreesToRadians(90.0), 3.141592653589793 / 2);
  EXPECT_DOUBLE_EQ(RadiansToDegrees(3.141592653589793), 180.0);
}

class CutSchemeExports : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId merge(YlRcBarDefinition* definition, const char16_t* mark) {
    definition->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(definition, id), 0);
    return id;
  }
  OdDbObjectId cutOf(const OdDbObjectId& definition) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    const OdDbObjectId bar = toModel(OdDbEntity::cast(r).get());
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(bar);
    return toModel(cut.get());
  }
  // The scheme id is both input and output of the export; taking it by value leaves the caller's
  // id unchanged, and the result is returned.
  OdDbObjectId droop(const OdDbObjectId& cut, OdDbObjectId scheme = OdDbObjectId()) {
    SchemeCutParam params(true);
    const OdGePoint3d p;
    const OdDbObjectId owner;
    droopScheme2Cut(&cut, &p, &p, 0, &params, &owner, &scheme);
    return scheme;
  }
  ScratchDrawing m_drawing;
};

// A valid scheme id on entry is kept and nothing is made; rings, spatial bars and base definitions get no
// scheme at a cut; the look is read back from a scheme at a cut only.
TEST_F(CutSchemeExports, DroopAndTheLookReadBack) {
  const OdDbObjectId plain = merge(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1");
  const OdDbObjectId cut = cutOf(plain);
  const OdDbObjectId line = toModel(OdDbLine::createObject().get());
  // Even the id of a plain line is kept, so the entry check does not ask for a scheme.
  EXPECT_EQ(droop(cut, line), line);
  const OdDbObjectId scheme = droop(cut);
  ASSERT_TRUE(scheme.isValid());
  EXPECT_EQ(YlRcBarSummaryCut::cast(scheme.openObject())->getBarCutId(), cut);

  YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.8, OdGeMatrix3d::kIdentity, 0.0, 3.0 * 3.141592653589793, 0,
                                                      0, nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, u"5", 0,
                                                      -1, true, -1, 0, u"R", -1.0, -1.0),
                            kOdRxObjAttach);
  YlRcBarBaseDefinitionPtr base(new YlRcBarBaseDefinition(), kOdRxObjAttach);
  for (YlRcBarDefinition* definition : {static_cast<YlRcBarDefinition*>(ring.get()),
                                        static_cast<YlRcBarDefinition*>(base.get())}) {
    SCOPED_TRACE(definition == ring.get() ? "ring" : "base");
    EXPECT_FALSE(droop(cutOf(merge(definition, definition == ring.get() ? u"5" : u"9"))).isValid());
  }

  SchemeCutParam look(true);
  // Zeroed first, so a positive height afterwards can only come from the call.
  look.textHeight = 0.0;
  EXPECT_EQ(getSchemeCutParam(&scheme, &look), 0);
  EXPECT_GT(look.textHeight, 0.0);
  const OdDbObjectId none;
  EXPECT_EQ(getSchemeCutParam(&none, &look), 5);
  // A valid id of another kind of object is told apart from a null id: 63 against 5.
  EXPECT_EQ(getSchemeCutParam(&line, &look), 63);
}

}  // namespace
