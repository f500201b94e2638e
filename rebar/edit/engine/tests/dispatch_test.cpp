// The dialog step of each edit mode through the tests' PvReoEdit.dll: every answer of the four dialogs as the
// edit entry applies it, the record each dialog received, and one message 5068 per edit without the library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EditEngine.h"
#include "module_log.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class Dispatch : public ::testing::Test {
protected:
  void load(const char* folder) {
    standIn = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/" + folder + "/PvReoEdit.dll").c_str());
    ASSERT_NE(standIn, nullptr);
    procOf<void (*)()>(standIn, "EditDlg_Clear")();
  }
  void TearDown() override {
    if (standIn) FreeLibrary(standIn);
  }
  void answer(int32_t value) { procOf<void (*)(int32_t)>(standIn, "EditDlg_SetAnswer")(value); }
  std::vector<std::string> log() { return takeModuleLog(standIn, "EditDlg_Log", "EditDlg_Clear"); }
  HMODULE standIn = nullptr;
};

TEST_F(Dispatch, AnswersOfTheDialogs) {
  load("full");
  const int32_t answers[] = {1, 2, 36, 37, -1, 101};
  const struct {
    int32_t mode;
    const char* entry;
    int32_t results[6];  // for the answers above
  } cases[] = {
      {0, "BarEdit", {1, 2, 36, 37, -1, 101}},
      {4, "AnchorDlg", {37, kEditNothing, kEditNothing, kEditNothing, kEditNothing, kEditNothing}},
      {8, "AnchorDlg", {36, kEditNothing, kEditNothing, kEditNothing, kEditNothing, kEditNothing}},
      {5, "VertexDlg", {37, kEditNothing, kEditNothing, kEditNothing, kEditNothing, kEditNothing}},
      {9, "VertexDlg", {36, kEditNothing, kEditNothing, kEditNothing, kEditNothing, kEditNothing}},
      {11, "ringOverlapDlg", {1, 2, 36, 37, -1, 101}},
  };
  for (const auto& c : cases) {
    for (int a = 0; a < 6; ++a) {
      BarEditParams params;
      params.barDiameter = 12.0;
      params.itemNumber = 40 + a;
      answer(answers[a]);
      EXPECT_EQ(RunEditDialog(params, c.mode, -1), c.results[a]) << c.mode << " " << answers[a];
      const std::vector<std::string> calls = log();
      ASSERT_EQ(calls.size(), 1u) << c.mode;
      // The anchorage dialog gets the anchor part alone, the others the whole record.
      const std::string record = c.mode == 4 || c.mode == 8 ? hexOf(&params.anchor, sizeof params.anchor)
                                                            : hexOf(&params, sizeof params);
      EXPECT_EQ(calls[0], std::string(c.entry) + " " + record) << c.mode;
    }
  }
}

TEST_F(Dispatch, ModesWithoutADialog) {
  load("full");
  answer(1);
  BarEditParams params;
  // The length step only for a bar whose lengths may be edited; the segment steps change nothing yet.
  for (int32_t mode : {2, 6, 3, 7}) {
    for (uint8_t editable : {0, 1}) {
      params.canEditLengths = editable;
      EXPECT_EQ(RunEditDialog(params, mode, 3), kEditNothing) << mode;
    }
  }
  for (int32_t mode : {1, 10, -1, 12, 99}) EXPECT_EQ(RunEditDialog(params, mode, -1), kEditNothing) << mode;
  EXPECT_TRUE(log().empty());
}

TEST_F(Dispatch, MissingEntryPointAndLibrary) {
  load("noring");
  answer(37);
  BarEditParams params;
  win::msgBoxClear();
  EXPECT_EQ(RunEditDialog(params, 11, -1), kEditNothing);
  EXPECT_EQ(RunEditDialog(params, 0, -1), 37);
  EXPECT_TRUE(win::msgBoxLog().empty());
  FreeLibrary(standIn);
  standIn = nullptr;
  // Then the real library of the module folder answers: the sheet and the ring overlap dialog it does not
  // hold yet answer -1, the end anchor dialog applies nothing, the vertex dialog of a bar without bends
  // accepts without a dialog.
  win::msgBoxClear();
  for (int32_t mode : {0, 11}) EXPECT_EQ(RunEditDialog(params, mode, -1), -1) << mode;
  for (int32_t mode : {4, 8}) EXPECT_EQ(RunEditDialog(params, mode, -1), kEditNothing) << mode;
  EXPECT_EQ(RunEditDialog(params, 5, -1), 37);
  EXPECT_EQ(RunEditDialog(params, 9, -1), 36);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

}  // namespace
