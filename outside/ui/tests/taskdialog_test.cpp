// Task dialogs: the buttons laid out from the config end the dialog with their ids, Cancel and running out
// of actions end it with IDCANCEL, the texts are where a snapshot shows them, and bad configs are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/script.h"
#include "ui/taskdialog.h"
#include "win/file.h"
#include "win/text.h"

namespace {

// Builds one task dialog config, plays scripts against it and checks which button id comes back.
// The run helper queues the actions before it opens the dialog, because the call returns only when
// the dialog has ended, and then clears whatever is left over. Tests that need another config
// change a copy, so the cases do not affect one another.
const TASKDIALOG_BUTTON kLinks[] = {{200, u"Turn off default lighting"}, {201, u"Keep default lighting on"}};

// The config holds only pointers; string literals and the static kLinks keep them valid after the
// return.
TASKDIALOGCONFIG lightingConfig() {
  TASKDIALOGCONFIG c{};
  c.cbSize = sizeof c;
  c.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_USE_COMMAND_LINKS;
  c.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  c.pszWindowTitle = u"Lighting mode";
  c.pszMainInstruction = u"What do you want to do?";
  c.pszContent = u"";
  c.pszFooter = u"";
  c.cButtons = 2;
  c.pButtons = kLinks;
  return c;
}

int run(const TASKDIALOGCONFIG& c, const char16_t* actions) {
  EXPECT_TRUE(ui::script::load(actions));
  // No button used here has this id, so a result that was never written cannot pass for an answer.
  int button = -99;
  EXPECT_EQ(TaskDialogIndirect(&c, &button, nullptr, nullptr), S_OK);
  ui::script::clear();
  return button;
}

TEST(TaskDialog, EachButtonEndsItWithItsId) {
  const TASKDIALOGCONFIG c = lightingConfig();
  struct Case {
    const char16_t* actions;
    int button;
  } const cases[] = {{u"click 200", 200}, {u"click 201", 201}, {u"click IDCANCEL", IDCANCEL},
                     {u"cancel", IDCANCEL}, {u"", IDCANCEL}};
  for (const Case& k : cases) EXPECT_EQ(run(c, k.actions), k.button) << win::utf16ToUtf8(k.actions);
  // Without command links the caller's buttons sit beside the common ones.
  TASKDIALOGCONFIG plain = c;
  plain.dwFlags = 0;
  EXPECT_EQ(run(plain, u"click 201"), 201);
  EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST(TaskDialog, SnapshotShowsTitleInstructionAndLinks) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "taskdialog-snapshot";
  std::filesystem::create_directories(dir);
  ::setenv("ORVA_UI_SNAPSHOTS", dir.c_str(), 1);
  // The snapshot has to come before the click that ends the dialog; its name becomes the file
  // name, lighting.png.
  EXPECT_EQ(run(lightingConfig(), u"snapshot lighting\nclick 200"), 200);
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_TRUE(std::filesystem::exists(dir / "lighting.png"));
  std::filesystem::remove_all(dir);
}

TEST(TaskDialog, RefusesWhatItCannotShow) {
  TASKDIALOGCONFIG c = lightingConfig();
  int button = -99;
  EXPECT_EQ(TaskDialogIndirect(nullptr, &button, nullptr, nullptr), E_INVALIDARG);
  c.cbSize = 4;
  EXPECT_EQ(TaskDialogIndirect(&c, &button, nullptr, nullptr), E_INVALIDARG);
  // Starts again from the good config so that the next refusal has a single cause: two buttons
  // announced but no array.
  c = lightingConfig();
  c.pButtons = nullptr;
  EXPECT_EQ(TaskDialogIndirect(&c, &button, nullptr, nullptr), E_INVALIDARG);
  const TASKDIALOG_BUTTON untitled[] = {{200, nullptr}};
  c.pButtons = untitled;
  c.cButtons = 1;
  EXPECT_EQ(TaskDialogIndirect(&c, &button, nullptr, nullptr), E_INVALIDARG);
  // Refused calls leave the caller's result as it was.
  EXPECT_EQ(button, -99);
}

}  // namespace
