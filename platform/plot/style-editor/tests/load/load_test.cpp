// The module's start without its language resource library: this program's folder has no language
// folder.
#include "OdaKit.h"
#include "OvHost.h"
#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Starts the host program inside the test with a registry file of its own, asks the dynamic linker
// for the editor module and checks the refusal from three sides: a null module, no _PSEEDIT
// command registered, and exactly one error box without an owner window. The registry path is set
// before the start, and the message log is cleared after it, so only boxes raised by the load are
// counted.
TEST(EditorLoad, WithoutItsResourceLibraryTheModuleRefusesToLoad) {
  ovhost::Options options;
  options.nologo = true;
  win::registrySetPath((std::filesystem::temp_directory_path() / ("pse_load_" + std::to_string(::getpid()))).string());
  ASSERT_TRUE(ovhost::start(options));
  win::msgBoxClear();
  OdRxModulePtr refused = odrxDynamicLinker()->loadModule(u"OrvaPlotStyleEditor.orx", true);
  EXPECT_TRUE(refused.isNull());
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PSEEDIT").isNull());
  const auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Orvalis");
  EXPECT_EQ(boxes[0].text, u"Can't load OrvaPlotStyleEditorRes.dll\nPlot Style Editor commands will be unavailable.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(boxes[0].owner, nullptr);
  ovhost::stop();
  std::filesystem::remove(std::filesystem::temp_directory_path() / ("pse_load_" + std::to_string(::getpid())));
}

}  // namespace
