// The wall-bar builders when the drawing's bar settings cannot be had: with the last document closed the base
// plug-in has no settings record to give, and the record's defaults stand in.
#include <memory>

#include "CallFunctions.h"
#include "HostScript.h"
#include "OvHost.h"
#include "TZDataBar.h"
#include "WallBarBuilders.h"
#include "definition_env.h"

namespace {

class NoSettings : public ::testing::Test {
protected:
  void SetUp() override {
    static bool closed = false;  // once per program
    if (!closed) {
      ovhost::scriptClear();
      ovhost::scriptAppend(u"CLOSE\n");
      ASSERT_EQ(ovhost::runCommands(), 0);
      closed = true;
    }
    drawing = std::make_unique<ScratchDrawing>();
    ASSERT_EQ(CallGetDataBar(), nullptr);
  }
  std::unique_ptr<ScratchDrawing> drawing;
  const TZDataBar defaults;
};

}  // namespace

TEST_F(NoSettings, WallBarBuilders) {
  for (auto builder : {CreateUBarDefinition, CreateClosedStirrupDefinition}) {
    OdDbObjectId id;
    OdGeMatrix3d matrix;
    int32_t counter = -1;
    builder(&id, 0.6, 0.3, 0.05, 0.012, u"B500B", u"B500A", true, &matrix, &counter);
    ASSERT_FALSE(id.isNull());
    YlRcBarDefinitionPtr d = id.safeOpenObject();
    EXPECT_DOUBLE_EQ(d->under20, defaults.BarTo20Bend * 0.012);
    EXPECT_DOUBLE_EQ(d->over20, defaults.BarUp20Bend * 0.012);
  }
}
