// The binding to the edit dialogs: the tests' PvReoEdit.dll, loaded first by full path, answers the bare
// name; the records cross byte for byte; without the library every entry point is null and text 5068 shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EditEngine.h"
#include "RxDynamicLinker.h"
#include "module_log.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

std::string lastLine(HMODULE module) {
  auto read = procOf<int (*)(int, char*, int)>(module, "EditDlg_Log");
  static char line[4096];
  const int count = read(0, line, 1);
  line[0] = 0;
  if (count > 0) read(count - 1, line, sizeof line);
  return line;
}

HMODULE loadStandIn(const char* folder) {
  return LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/" + folder + "/PvReoEdit.dll").c_str());
}

template <class Record>
void fillDistinct(Record& record) {
  auto* bytes = reinterpret_cast<unsigned char*>(&record);
  for (size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
}

TEST(EditDialogs, RecordsCrossUnchanged) {
  HMODULE standIn = loadStandIn("full");
  ASSERT_NE(standIn, nullptr);
  {
    EditDialogTable table;
    ASSERT_NE(table.barEdit, nullptr);
    ASSERT_NE(table.vertexDlg, nullptr);
    ASSERT_NE(table.anchorDlg, nullptr);
    ASSERT_NE(table.ringOverlapDlg, nullptr);
    EXPECT_EQ(table.library, standIn);
    BarEditParams params;
    fillDistinct(params);
    const std::string sent = hexOf(&params, sizeof params);
    procOf<void (*)(int32_t)>(standIn, "EditDlg_SetAnswer")(37);
    EXPECT_EQ(table.barEdit(&params), 37);
    EXPECT_EQ(lastLine(standIn), "BarEdit " + sent);
    EXPECT_EQ(hexOf(&params, sizeof params), sent);
    EXPECT_EQ(table.anchorDlg(nullptr, nullptr, 10.0, &params.anchor), 37);
    EXPECT_EQ(lastLine(standIn), "AnchorDlg " + sent.substr(2 * 1048, 2 * sizeof(BarAnchorParams)));
    procOf<void (*)(int32_t)>(standIn, "EditDlg_SetAnswer")(1);
  }
  SegmentDialogParams segment;
  fillDistinct(segment);
  const std::string sent = hexOf(&segment, sizeof segment);
  EXPECT_EQ(procOf<int32_t (*)(SegmentDialogParams*)>(standIn, "EditBarSegmentsDlg")(&segment), 1);
  EXPECT_EQ(lastLine(standIn), "EditBarSegmentsDlg " + sent);
  EXPECT_EQ(hexOf(&segment, sizeof segment), sent);
  FreeLibrary(standIn);
}

TEST(EditDialogs, MissingEntryPointsAndLibrary) {
  // The table holds its own reference: two tables in a row load and free the library each time.
  HMODULE standIn = loadStandIn("noring");
  ASSERT_NE(standIn, nullptr);
  win::msgBoxClear();
  for (int pass = 0; pass < 2; ++pass) {
    EditDialogTable table;
    EXPECT_NE(table.barEdit, nullptr);
    EXPECT_EQ(table.ringOverlapDlg, nullptr);  // missing without a message
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
  FreeLibrary(standIn);
  // Then the real library of the module folder: every entry point bound, no message.
  EditDialogTable table;
  EXPECT_NE(table.library, nullptr);
  EXPECT_NE(table.barEdit, nullptr);
  EXPECT_NE(table.vertexDlg, nullptr);
  EXPECT_NE(table.anchorDlg, nullptr);
  EXPECT_NE(table.ringOverlapDlg, nullptr);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// What the edit dialogs bind of the plug-in, given no object: nothing drawn (the angles kept), nothing edited.
TEST(EditDialogs, CallbacksOfThePlugin) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  HMODULE plugin = GetModuleHandleW(u"PvReoEdit.orx");
  ASSERT_NE(plugin, nullptr);
  double angles[2] = {0.25, 0.5};
  EXPECT_EQ(procOf<uint8_t (*)(OdDbStub*, void*, double*, double*)>(plugin, "EditBarPreview")(nullptr, nullptr,
                                                                                               &angles[0], &angles[1]),
            0);
  EXPECT_EQ(angles[0], 0.25);
  EXPECT_FALSE(procOf<bool (*)(OdDbStub*)>(plugin, "EditBarSegments")(nullptr));
  for (const char* name : {"PrepareForDistEdit", "BackAfterDistEdit", "CleanAfterDistEdit"}) {
    auto callback = procOf<void (*)(OdDbStub*)>(plugin, name);
    ASSERT_NE(callback, nullptr) << name;
    callback(nullptr);
  }
  EXPECT_EQ(procOf<uint8_t (*)(int32_t, uint8_t)>(plugin, "ValidItemNumber")(12, 0), 1);
}

}  // namespace
