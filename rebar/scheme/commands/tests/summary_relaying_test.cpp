// The relaying dialog's pick of a target mark: the mark of the picked bar, nothing written past the dialog's
// buffer; nothing picked leaves it empty; yard marks are no targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "HostScript.h"
#include "OvEd.h"
#include "ItemRelaying.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "scheme_record.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class RelayPick : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }
  void SetUp() override { win::msgBoxClear(); }

  OdDbDatabase* db() const { return m_document.get(); }
  OdDbObjectId file(YlRcBarDefinition* bar, const std::u16string& mark) {
    bar->setNrItemSimple(mark.c_str());
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar, id), 0);
    return id;
  }
  OdDbObjectId place(const OdDbObjectId& definition, double y = 5) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, y, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }
  // The pick of the script into a buffer of the dialog's size with a guard behind it.
  std::u16string pick(const std::u16string& script, bool& guardKept) {
    char16_t buffer[kRelayMarkBuffer + 8];
    std::fill(std::begin(buffer), std::end(buffer), u'?');
    ovhost::scriptClear();
    ovhost::scriptAppend(script);
    PickRelayMark(buffer);
    ovhost::scriptClear();
    guardKept = std::all_of(buffer + kRelayMarkBuffer, std::end(buffer), [](char16_t c) { return c == u'?'; });
    return buffer;
  }
  static std::u16string byHandle(const OdDbObjectId& id) {
    return PickOn(id);
  }

  ScratchDocument m_document;
};

TEST_F(RelayPick, MarkOfThePickedBarWithinTheDialogsBuffer) {
  const std::u16string longMark(19, u'7');  // the longest mark a definition takes
  const OdDbObjectId shortBar = place(file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"12"));
  const OdDbObjectId longBar = place(file(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), longMark), 500);
  struct Case {
    const char* what;
    OdDbObjectId bar;
    std::u16string expected;
  } cases[] = {
      {"a short mark whole", shortBar, u"12"},
      {"the longest mark whole", longBar, longMark},
      {"nothing picked", OdDbObjectId(), u""},
  };
  for (const Case& c : cases) {
    bool guardKept = false;
    EXPECT_EQ(pick(c.bar.isNull() ? u"\x1b" : byHandle(c.bar), guardKept), c.expected) << c.what;
    EXPECT_TRUE(guardKept) << c.what;
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// Yard and base marks can be neither relaid nor a target; a bar stands for its definition.
TEST_F(RelayPick, YardMarksAreNoTargets) {
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {10, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                          0.0, 0.0, 0.0, u"Y1", 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  const OdDbObjectId yardDef = file(yard.get(), u"Y1");
  const OdDbObjectId plainDef = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"3");
  const OdDbObjectId bar = place(plainDef);
  EXPECT_TRUE(IsYardOrBaseDefinition(yardDef));
  EXPECT_TRUE(IsYardOrBaseDefinition(OdDbObjectId()));
  EXPECT_FALSE(IsYardOrBaseDefinition(plainDef));
  EXPECT_EQ(ResolveBarDefinition(bar), plainDef);
  EXPECT_TRUE(ResolveBarDefinition(plainDef).isNull());
}

std::vector<std::pair<std::u16string, int32_t>> g_offered;
void offer(const char16_t* mark, int32_t, int32_t, int32_t spatial) { g_offered.emplace_back(mark, spatial); }

// The marks the relaying dialog offers and accepts: plain and spatial marks (spatial flagged), never a yard,
// base or free-length mark; a typed mark that names nothing is refused without a word, a free-length or
// yard mark with its message.
TEST_F(RelayPick, TheDialogsMarksAndTheCheckOfATypedMark) {
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {10, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                          0.0, 0.0, 0.0, u"Y1", 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  file(yard.get(), u"Y1");
  const OdDbObjectId plain = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"3");
  YlRcBarDefinitionPtr bent = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
  YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*bent, u"4"), kOdRxObjAttach);
  file(spatial.get(), u"4");
  YlRcBarDefinitionPtr free = makeBar({{0, 0, 0}, {2, 0, 0}});
  free->setBarFreeLengthItem(true);
  const OdDbObjectId freeDef = file(free.get(), u"5");

  g_offered.clear();
  EXPECT_TRUE(EnumerateRelayMarks(offer));
  std::sort(g_offered.begin(), g_offered.end());
  EXPECT_EQ(g_offered, (std::vector<std::pair<std::u16string, int32_t>>{{u"3", 0}, {u"4", 1}}));

  // The text database is not loaded here: a refusal shows as one warning box (flags 48).
  struct Case {
    const char16_t* mark;
    int32_t answer;
    bool warned;
  } cases[] = {{u"3", 0, false}, {u"4", 0, false}, {u"77", 1, false}, {u"5", 1, true}, {u"Y1", 1, true}};
  for (const Case& c : cases) {
    win::msgBoxClear();
    EXPECT_EQ(CheckRelayMark(c.mark), c.answer) << std::string(c.mark, c.mark + 2);
    const auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), c.warned ? 1u : 0u);
    if (c.warned) EXPECT_EQ(log[0].type, 48u);
  }
  EXPECT_TRUE(IsFreeLengthDefinition(freeDef));
  EXPECT_TRUE(IsFreeLengthDefinition(OdDbObjectId()));
  EXPECT_FALSE(IsFreeLengthDefinition(plain));
}

// A placed bar stands for itself: taken, it gives its definition; otherwise only a bar of the given
// definition passes; what is not a bar, a bar cut or a scheme cut stands for nothing.
TEST_F(RelayPick, TheReferenceAPickedObjectStandsFor) {
  const OdDbObjectId one = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1");
  const OdDbObjectId two = file(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), u"2");
  const OdDbObjectId bar = place(one);
  OdDbObjectId definition;
  EXPECT_EQ(ResolveBarReference(bar, definition, true), bar);
  EXPECT_EQ(definition, one);
  EXPECT_EQ(ResolveBarReference(bar, definition, false), bar);
  OdDbObjectId other = two;
  EXPECT_TRUE(ResolveBarReference(bar, other, false).isNull());
  EXPECT_EQ(other, two);
  EXPECT_TRUE(ResolveBarReference(one, definition, true).isNull());
  EXPECT_TRUE(ResolveBarReference(OdDbObjectId(), definition, true).isNull());
  EXPECT_EQ(definition, one);
}

}  // namespace

namespace {

OdDbObjectId definitionOf(const OdDbObjectId& bar) {
  return YlRcBarReference::cast(bar.openObject())->getBarDefinitionId();
}

OdGePoint3d originOf(const OdDbObjectId& bar) {
  OdGeMatrix3d m;
  YlRcBarReference::cast(bar.openObject())->getMatrix(0, m);
  OdGePoint3d origin = OdGePoint3d::kOrigin;
  return origin.transformBy(m);
}

// YlRcItemRelaying with the relaying dialog's scripted user choosing mark 2 on its new bar's page: of three
// pre-selected bars only the first decides the mark and is relaid; of the further selection only the bars
// of that mark join. The relaid bars move alike by the dialog's placement; a cancelled dialog changes nothing.
TEST_F(RelayPick, TheCommandRelaysTheBarsOfTheFirstMark) {
  const OdDbObjectId one = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1");
  const OdDbObjectId two = file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"2");
  const OdDbObjectId first = place(one, 5), otherMark = place(two, 10), secondPreselected = place(one, 15),
                     further = place(one, 20), furtherOtherMark = place(two, 25);
  DialogUser relaying(130);
  // OK waits for a point of the changed bar picked in its preview: a grid of clicks meets it.
  std::u16string clicks;
  for (int x = 2; x < 400; x += 10)
    for (int y = 2; y < 300; y += 10) clicks += u"click 1161 " + win::intToText(x) + u" " + win::intToText(y) + u"; ";
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "cancel");
    relaying.answer({ok ? clicks + u"tab 1; select 1151 \"2\"; ok" : u"cancel"});
    sds_name set = {0, 0}, entity = {0, 0};
    for (const OdDbObjectId& id : {first, otherMark, secondPreselected}) {
      ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
      ASSERT_EQ(sds_ssadd(entity, set[0] || set[1] ? set : nullptr, set), RTNORM);
    }
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    sds_ssfree(set);
    const OdGePoint3d before = originOf(first), beforeFurther = originOf(further),
                      beforeSecond = originOf(secondPreselected);
    ovhost::scriptClear();
    ovhost::scriptAppend(u"#" + std::u16string(further.getHandle().ascii().c_str()) + u" #" +
                         std::u16string(furtherOtherMark.getHandle().ascii().c_str()) + u"\n\n");
    ItemRelaying_cmd();
    ovhost::scriptClear();
    EXPECT_EQ(relaying.shown(), 1);
    EXPECT_EQ(definitionOf(first), ok ? two : one);
    EXPECT_EQ(definitionOf(further), ok ? two : one);
    EXPECT_EQ(definitionOf(secondPreselected), one);
    EXPECT_EQ(definitionOf(furtherOtherMark), two);
    // Both relaid bars moved alike (by the dialog's placement); the others stayed.
    const OdGeVector3d moved = originOf(first) - before;
    EXPECT_TRUE((originOf(further) - beforeFurther).isEqualTo(moved, OdGeTol(1e-9)));
    EXPECT_TRUE(originOf(secondPreselected).isEqualTo(beforeSecond, OdGeTol(1e-9)));
    if (!ok) EXPECT_TRUE(moved.isZeroLength());
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

}  // namespace
