// The relaying dialog's pick of a target mark: the mark of the picked bar, nothing written past the dialog's
// buffer; nothing picked leaves it empty; yard marks are no targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "HostScript.h"
#include "ItemRelaying.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/msgbox.h"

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

}  // namespace
