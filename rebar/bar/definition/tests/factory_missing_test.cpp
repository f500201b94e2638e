// The factory's calls by name when the dialog library and the item manager are missing, or the item manager
// lacks its export: this program runs from a folder of its own, with that item manager in a folder below.
#include <unistd.h>

#include <filesystem>

#include "DefinitionFactory.h"
#include "OvHost.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "DbBlockTableRecord.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "win/module.h"
#include "win/text.h"
#include "win/msgbox.h"

namespace {

// The current folder is searched too: make it this program's folder.
class OwnFolder : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_EQ(::chdir(std::filesystem::read_symlink("/proc/self/exe").parent_path().c_str()), 0);
    ASSERT_TRUE(LoadTextDatabase());
  }
};
const auto* const g_folder = ::testing::AddGlobalTestEnvironment(new OwnFolder);

std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  EXPECT_FALSE(t.isEmpty()) << id;
  return t.c_str();
}

// The boxes of the factory. The bar dialog library found first here is no library and cannot be loaded;
// a library that loads but misses a callback it binds names each with text 5102: those boxes are the
// library's own.
std::vector<std::pair<std::u16string, UINT>> shown() {
  const std::u16string missing = text(5102);
  const size_t arg = missing.find(u"%s");
  auto isLibraryBinding = [&](const std::u16string& t) {
    if (arg == std::u16string::npos) return false;
    const std::u16string head = missing.substr(0, arg), tail = missing.substr(arg + 2);
    return t.size() >= head.size() + tail.size() && t.compare(0, head.size(), head) == 0 &&
           t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
  };
  std::vector<std::pair<std::u16string, UINT>> out;
  for (const win::MsgBoxRecord& m : win::msgBoxLog())
    if (!isLibraryBinding(m.text)) out.emplace_back(m.text, m.type);
  return out;
}

int32_t create(int32_t mark, double length, int32_t* cell355, int32_t* markOut) {
  YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {length, 0, 0}, {length, 0.5, 0}});
  OdGeVector3d cs, ce;
  int32_t roundType = -1, anchorType = 0;
  return CreateBarDefinition(mark, markOut, &v, &cs, &ce, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01, 0.01,
                             0.01, 0, -1, true, false, u"21", -1.0, -1.0, 0, nullptr, cell355, &roundType,
                             &anchorType, true, false, false);
}

TEST(FactoryMissingModules, EachCallByNameFallsBack) {
  ASSERT_EQ(LoadLibraryW(u"PvReoBar.dll"), nullptr);
  ASSERT_EQ(LoadLibraryW(u"PvReoItemManager.orx"), nullptr);
  win::msgBoxClear();
  EXPECT_EQ(CallWarningDlg(3), -1);
  EXPECT_EQ(CallBarWarningDlg(3), -1);
  EXPECT_EQ(AskSolveWarning(nullptr, 355), 0);
  EXPECT_FALSE(CallRenameItem(3, 4));
  const UINT error = MB_OK | MB_ICONERROR;
  EXPECT_EQ(shown(), (std::vector<std::pair<std::u16string, UINT>>{
                         {text(5316), error}, {text(5316), error}, {text(5316), error}, {text(5068), error}}));
  win::msgBoxClear();
  // The scheme plug-in is the real one, in the process with the bar plug-in: definitions that do not open
  // are refused without a message, and its -1 is a failure.
  EXPECT_FALSE(CallReplaceAllItems(OdDbObjectId(), OdDbObjectId()));
  int32_t next = 0;
  EXPECT_TRUE(CallFirstFreeItem(&next));  // the plug-in itself is loaded
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// A plug-in found without the export: false, and no message. A module of the name already loaded is
// found first.
TEST(FactoryMissingModules, PluginWithoutTheExportFallsBackQuietly) {
  const std::string path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "noexport/PvReoItemManager.orx";
  HMODULE bare = LoadLibraryW(win::utf8ToUtf16(path).c_str());
  ASSERT_NE(bare, nullptr);
  win::msgBoxClear();
  EXPECT_FALSE(CallRenameItem(3, 4));
  EXPECT_TRUE(win::msgBoxLog().empty());
  FreeLibrary(bare);
}

TEST(FactoryMissingModules, ClashesAndWarningsWithoutTheDialogs) {
  ScratchDrawing drawing;
  int32_t mark = 0;
  ASSERT_EQ(create(4, 1.0, nullptr, &mark), 1);
  // An unplaced mark of another shape: no WarningDlg, the new bar is refused.
  win::msgBoxClear();
  EXPECT_EQ(create(4, 2.0, nullptr, &mark), 0);
  EXPECT_EQ(YlRcBarItems().items(), OdArray<int32_t>({4}));
  // A placed one whose question cannot be shown fails: no answer renumbers the placed mark, so the item
  // manager is never asked.
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdByNumber(4, id), 0);
  {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), id, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }
  win::msgBoxClear();
  EXPECT_EQ(create(4, 2.0, nullptr, &mark), -1);
  EXPECT_EQ(shown(), (std::vector<std::pair<std::u16string, UINT>>{{text(5316), MB_OK | MB_ICONERROR}}));
  EXPECT_EQ(YlRcBarItems().items(), OdArray<int32_t>({4}));
}

// The scheme plug-in's replace-all finds no dialog library here: its message, and nothing relayed.
TEST(FactoryMissingModules, ReplaceAllWithoutTheSchemeDialogLibrary) {
  ScratchDrawing drawing;
  int32_t mark = 0;
  ASSERT_EQ(create(4, 1.0, nullptr, &mark), 1);
  ASSERT_EQ(create(5, 2.0, nullptr, &mark), 1);
  OdDbObjectId oldId, newId;
  ASSERT_EQ(GetBarDefinitionIdByNumber(4, oldId), 0);
  ASSERT_EQ(GetBarDefinitionIdByNumber(5, newId), 0);
  OdDbObjectPtr placed(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                            OdGeVector3d::kZAxis, OdDbObjectId(), oldId, YlRcCoverArray(), 1.0),
                       kOdRxObjAttach);
  {
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(OdDbEntity::cast(placed).get());
  }
  win::msgBoxClear();
  EXPECT_FALSE(CallReplaceAllItems(newId, oldId));  // its -1 is a failure
  EXPECT_EQ(shown(), (std::vector<std::pair<std::u16string, UINT>>{
                         {text(5640) + u"PvReoBarSummary.dll", MB_OK | MB_ICONERROR}}));
  EXPECT_EQ(YlRcBarReference::cast(placed)->getBarDefinitionId(), oldId);
}

}  // namespace
