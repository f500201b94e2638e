// The bar preview and the saved view's axes without a viewer bridge: this program runs from a folder of its
// own, where a PvReoViewEx.orx that is no library is found first, and the user is told which module it is.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BarPreview.h"
#include "BarPreviewLines.h"
#include "GlobalStruct.h"
#include "PvReoBaseExports.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "formwork_element.h"
#include "win/msgbox.h"

namespace {

class OwnFolder : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_EQ(::chdir(std::filesystem::read_symlink("/proc/self/exe").parent_path().c_str()), 0);
    ASSERT_TRUE(LoadTextDatabase());
  }
};
const auto* const g_folder = ::testing::AddGlobalTestEnvironment(new OwnFolder);

void collect(double*) {}

std::u16string shownTexts() {
  std::u16string out;
  for (const win::MsgBoxRecord& m : win::msgBoxLog()) out += m.text + u"|";
  return out;
}

}  // namespace

TEST(BarPreviewMissingBridge, TheMessageNamesTheBridge) {
  ASSERT_EQ(LoadLibraryW(u"PvReoViewEx.orx"), nullptr);
  ScratchDrawing drawing;
  FormworkElement element(drawing.get());
  element.remember(1, -1, -1, 0);
  SetActualFormwork(element.id);
  win::msgBoxClear();
  BarDialogParams r;
  double x[3] = {}, y[3] = {}, z[3] = {};
  double start = -7, end = -7;
  EXPECT_FALSE(BarPreview(-1, &collect, x, y, z, &r, &start, &end));
  EXPECT_EQ(shownTexts(), u"PvReoViewEx.orx was not found.|");

  win::msgBoxClear();
  OdGeVector3d ax = OdGeVector3d::kXAxis, ay = OdGeVector3d::kYAxis, az = OdGeVector3d::kZAxis;
  EXPECT_FALSE(SavedViewAxes(ax, ay, az, true));
  EXPECT_EQ(shownTexts(), u"PvReoViewEx.orx was not found.|");
  EXPECT_EQ(az, OdGeVector3d::kZAxis);
  win::msgBoxClear();
  EXPECT_FALSE(SavedViewAxes(ax, ay, az, false));
  EXPECT_EQ(shownTexts(), u"");
  SetActualFormwork(nullptr);
}
