// The edit and replace-all exports called by name when the scheme dialog library is missing, or lacks its
// dialog: this program runs from a folder of its own, whose PvReoBarSummary.dll is no library, with a
// library without dialogs in a folder below.
#include <unistd.h>

#include <filesystem>

#include "CallFunctions.h"
#include "ProcAddress.h"
#include "SchemeRecords.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "scheme_record.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The current folder is searched too: make it this program's folder.
class OwnFolder : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_EQ(::chdir(program().parent_path().c_str()), 0);
    ASSERT_TRUE(LoadTextDatabase());
    ASSERT_TRUE(startSchemePlugin());
  }
  static std::filesystem::path program() { return std::filesystem::read_symlink("/proc/self/exe"); }
};
const auto* const g_folder = ::testing::AddGlobalTestEnvironment(new OwnFolder);

// The scheme plug-in's text of the id, from the text database.
std::u16string text(int32_t id) {
  char16_t t[300] = {};
  CallTzODBCStringW(13, id, t, 300, 0, nullptr, 0);
  EXPECT_NE(t[0], u'\0') << id;
  return t;
}

TEST(SchemeDialogsMissing, EditAndReplaceAllTellTheMissingLibraryThenTheMissingDialog) {
  ScratchDrawing drawing;
  OdDbObjectId defs[2];
  for (int i = 0; i < 2; ++i) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1.0 + i, 0, 0}});
    bar->setNrItemSimple(i == 0 ? u"1" : u"2");
    ASSERT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), defs[i]), 0);
  }
  const OdDbObjectId scheme = addScheme(drawing.get(), defs[0], OdArray<OdDbObjectId>());
  const OdArray<OdDbObjectId> schemes({scheme});

  // Called by name, as the edit plug-in and the definition factories call them.
  HMODULE plugin = GetModuleHandleW(u"PvReoBarSummary.orx");
  ASSERT_NE(plugin, nullptr);
  const auto edit = GetProcAs<void (*)(const OdArray<OdDbObjectId>*)>(plugin, "EditSummary");
  const auto replaceAll = GetProcAs<int32_t (*)(const OdDbObjectId*, const OdDbObjectId*)>(plugin, "replaceAllItems");
  ASSERT_TRUE(edit && replaceAll);

  const UINT error = MB_OK | MB_ICONERROR;
  for (int32_t missing : {5640, 5930}) {
    SCOPED_TRACE(missing);
    if (missing == 5930) {
      ASSERT_EQ(LoadLibraryW(u"PvReoBarSummary.dll"), nullptr);
      // The library without dialogs, loaded by path: the bare name finds it.
      const std::u16string bare =
          win::utf8ToUtf16((OwnFolder::program().parent_path() / "nodialogs" / "PvReoBarSummary.dll").string());
      ASSERT_NE(LoadLibraryW(bare.c_str()), nullptr);
    }
    win::msgBoxClear();
    edit(&schemes);
    EXPECT_EQ(replaceAll(&defs[1], &defs[0]), -1);
    const std::u16string told = text(missing) + u"PvReoBarSummary.dll";
    const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
    ASSERT_EQ(shown.size(), 2u);
    for (const win::MsgBoxRecord& m : shown) {
      EXPECT_EQ(m.text, told);
      EXPECT_EQ(m.type, error);
    }
  }
}

}  // namespace
