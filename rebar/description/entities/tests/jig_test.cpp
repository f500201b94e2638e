// The description jig driven by script lines in the host: samples, keywords, Enter and Escape in both
// drags, the constraint direction, the prompt selector, the several reference lines and line descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlShBarDescriptionJig.h"
#include "counting_jig.h"
#include "YlShBarLineDescription.h"
#include "YlShRefLine.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// Zeroed by SetUp before each test, while selectorByte below keeps its value from one test to the
// next; a test that reads the selector sets it first.
int keywordCalls = 0;
uint8_t selectorByte = 0;
void countKeyword() {
  ++keywordCalls;
  selectorByte = 1;  // the caller switches the prompt back
}

// Each test writes the user's answers with script(), runs a jig on them and then looks at the
// drawing and the printed output of the host.
class DescriptionJig : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The plug-ins stay loaded for the whole suite. A module is looked up by its bare file name
    // but loaded by its full path, and one that is already there is skipped.
    for (const char* name : {"PvReoCutView.orx", "PvReoDescription.orx"}) {
      const OdString module(win::utf8ToUtf16(name).c_str());
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false)
                       .isNull());
    }
  }
  void SetUp() override { keywordCalls = 0; }
  // Clearing both first keeps unread lines of an earlier run from answering this jig, and lets a
  // search of the output see the prompts of this run alone.
  static void script(const char16_t* lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
    ovhost::clearOutput();
  }
  // Tests compare this count before and after a run: one more means the jig placed its
  // description, no change means it added nothing.
  static unsigned entities() {
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
    return space->entityIds().size();
  }
  // Five null layers, four colours of 0 and two zero numbers: the tests that go through here care
  // about the drags alone. The layer test calls jig.run itself.
  static bool run(YlShBarDescriptionJig& jig, OdDbObjectId& id, bool askAngle) {
    return jig.run(&id, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), false,
                   askAngle, 0, 0, 0, 0, 0.0, 0.0);
  }
};

TEST_F(DescriptionJig, PointDragSamplesKeywordAndEnter) {
  const unsigned before = entities();
  // The jig starts at 1,1, so the first scripted drag to 1,1 is already a repeat.
  CountingJig jig(OdGePoint3d(1, 1, 0), u"&I", nullptr, u"&N", nullptr, OdDbObjectId(), nullptr, nullptr, nullptr);
  jig.setKeywordCallback(countKeyword);
  jig.setPrompts(u"\nPlace the description: ", u"\nsecond");
  // The same point again is no change (no redraw); the keyword and Enter keep the drag going.
  script(u"drag 1,1\ndrag 2,2\ndrag 2,2\nYLRC\ndrag 3,3\n\n4,5\n");
  OdDbObjectId id;
  ASSERT_TRUE(run(jig, id, false));
  // Of the five scripted points only 2,2, then 3,3, then 4,5 differ from the one before; the
  // keyword and the empty line add no update.
  EXPECT_EQ(jig.updates, 3);
  EXPECT_EQ(keywordCalls, 1);
  // The rebar point cursor and the input controls 0x202, as the host knows them.
  EXPECT_EQ(jig.specialCursorType(), 0);
  EXPECT_EQ(int(jig.userInputControls()), 0);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(entities(), before + 1);
  OdDbObjectPtr placed = id.openObject();
  EXPECT_EQ(YlShBarDescription::cast(placed)->insertPoint(), OdGePoint3d(4, 5, 0));
  EXPECT_NE(ovhost::output().find(u"Place the description: "), std::u16string::npos);
  EXPECT_EQ(ovhost::output().find(u"second"), std::u16string::npos);
}

TEST_F(DescriptionJig, AngleDrag) {
  // The degrees are compared only in the rows that place something; in the two Escape rows the 0
  // is a filler.
  const struct {
    const char16_t* lines;
    bool placed;
    double degrees;
  } cases[] = {
      {u"2,2\ndrag 30\n45\n", true, 45},
      {u"2,2\ndrag 30\n\n", true, 0},  // Enter: the angle 0
      {u"2,2\n^C\n", false, 0},
      {u"^C\n", false, 0},  // Escape in the point drag
  };
  for (const auto& c : cases) {
    const unsigned before = entities();
    // A new jig for each row, so neither the point nor the angle of one case carries into the
    // next.
    YlShBarDescriptionJig jig(OdGePoint3d(), u"&I", nullptr, nullptr, nullptr, OdDbObjectId(), nullptr, nullptr,
                              nullptr);
    script(c.lines);
    // Starts as a valid id on purpose: the null check after an Escape then proves that run cleared
    // it, which an id that began null could not show.
    OdDbObjectId id = hostDatabase()->getModelSpaceId();
    EXPECT_EQ(run(jig, id, true), c.placed) << win::utf16ToUtf8(c.lines);
    EXPECT_EQ(entities(), before + (c.placed ? 1 : 0));
    if (!c.placed) {
      EXPECT_TRUE(id.isNull());
      continue;
    }
    OdDbObjectPtr placed = id.openObject();
    // The table holds degrees and the description radians, so 45 is expected as about 0.7854.
    EXPECT_NEAR(YlShBarDescription::cast(placed)->getAngle(), c.degrees * M_PI / 180, 1e-9);
    EXPECT_EQ(jig.specialCursorType(), 3);  // the rebar angle cursor 7
  }
}

TEST_F(DescriptionJig, ConstraintAndPromptSelector) {
  const OdGeVector3d along(1, 0, 0);
  // An earlier test's keyword may have left this at 1. The jig gets its address, so the 1 that
  // countKeyword writes in the middle of the drag changes the prompt at once.
  selectorByte = 0;
  YlShBarDescriptionJig jig(OdGePoint3d(1, 1, 0), u"&I", nullptr, nullptr, nullptr, OdDbObjectId(), &selectorByte,
                            &along, nullptr);
  jig.setKeywordCallback(countKeyword);
  jig.setPrompts(u"main prompt", nullptr);
  jig.setAltPrompt(u"other prompt");
  script(u"drag 3,4\nYLRC\n3,7\n");
  OdDbObjectId id;
  ASSERT_TRUE(run(jig, id, false));
  OdDbObjectPtr placed = id.openObject();
  // From the start 1,1 to the pick 3,7 is (2,6); only the part along X counts, which gives 3,1.
  EXPECT_EQ(YlShBarDescription::cast(placed)->insertPoint(), OdGePoint3d(3, 1, 0));
  const std::u16string out = ovhost::output();
  const size_t other = out.find(u"other prompt"), main = out.find(u"main prompt");
  ASSERT_NE(other, std::u16string::npos);
  ASSERT_NE(main, std::u16string::npos);
  EXPECT_LT(other, main);
}

TEST_F(DescriptionJig, SeveralLinesInOneNode) {
  // The ids are only stored and compared, so any two different objects of the drawing will do.
  OdDbObjectId first = hostDatabase()->getModelSpaceId(), second = hostDatabase()->getLayerZeroId();
  OdDbObjectIdArray ids;
  ids.append(first);
  ids.append(second);
  ids.append(first);
  // Points, ids and markers go together by index. The first id comes twice and still gets a line
  // of its own, hence a length of 3.
  YlShBarDescriptionJig jig(OdArray<OdGePoint3d>{OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0)},
                            u"&I", nullptr, u"&N", u"&D1", ids, OdArray<int32_t>{-1, 4, 5}, nullptr);
  ASSERT_EQ(jig.description->lengthRefLineNode(), 1);
  YlShRefLineNode* node = jig.description->refLineNode(0);
  ASSERT_EQ(node->length(), 3);
  EXPECT_EQ(node->lineAt(1)->objectId(), second);
  EXPECT_EQ(node->lineAt(2)->marker(), 5);
  // With several lines, the first id becomes the described object and the first point the start of
  // the drag.
  EXPECT_EQ(jig.description->getDescObjectId(), first);
  EXPECT_EQ(jig.currentPoint, OdGePoint3d(1, 0, 0));
}

TEST_F(DescriptionJig, LineDescriptionTakesFiveLayersAndFourColours) {
  OdDbSymbolTablePtr layers = hostDatabase()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectIdArray made;
  for (const char16_t* name : {u"JIG1", u"JIG2", u"JIG3", u"JIG4", u"JIG5"}) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    // The ids are kept in the order of creation, which is the order run gets them in and getLayers
    // has to return them in.
    made.append(layers->add(layer.get()));
  }
  // The layer table was opened for write; it is closed before the jig runs.
  layers.release();
  YlShBarDescriptionJig jig(OdGePoint3d(), OdGeVector3d(0, 2, 0), OdGeVector3d(1, 0, 0), u"&I", nullptr, nullptr,
                            nullptr, OdDbObjectId(), nullptr, true, nullptr, nullptr);
  script(u"0,3\n");
  OdDbObjectId id;
  ASSERT_TRUE(jig.run(&id, made[0], made[1], made[2], made[3], made[4], false, false, 1, 2, 3, 4, 0, 0));
  OdDbObjectPtr placed = id.openObject();
  // The temporary smart pointer of the cast ends with this statement; the raw pointer stays valid
  // because placed still holds the object.
  const YlShBarLineDescription* line = YlShBarLineDescription::cast(placed).get();
  ASSERT_NE(line, nullptr);
  OdDbObjectId got[5];
  line->getLayers(got[0], got[1], got[2], got[3], got[4]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], made[i]) << i;
}

}  // namespace
