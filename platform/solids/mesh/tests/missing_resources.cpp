// Without MeshCommandsRes.dll beside the program the module says so and does not load: no command.
#include <gtest/gtest.h>

#include "EdCommandStack.h"
#include "OvHost.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

TEST(MeshCommandsWithoutResources, MessageBoxAndNoCommand) {
  win::msgBoxClear();
  HMODULE module = LoadLibraryW(win::utf8ToUtf16(ORVA_BIN_DIR "/MeshCommands.orx").c_str());
  EXPECT_EQ(module, nullptr);
  const auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Can't load MeshCommandsRes.dll\nSolids commands will be unavailable.");
  EXPECT_EQ(boxes[0].caption, u"Orva");
  EXPECT_EQ(boxes[0].type & 0xF0u, 0x10u);  // the error icon
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_AI_BOX").isNull());
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_3D").isNull());
}
