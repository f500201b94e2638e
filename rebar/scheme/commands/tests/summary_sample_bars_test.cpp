// The sample bars of the scheme dialogs' 3D view: the drawing the build writes, read into memory, its bars
// handed to the viewer bridge, released; the folder variable missing, the drawing missing or damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbFile.h"
#include "SampleBars.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

class SampleBars : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }
  void SetUp() override {
    deleteBarDatabase();
    win::msgBoxClear();
    m_folder = fs::temp_directory_path() / ("orva-sample-bars-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    deleteBarDatabase();
    ::unsetenv("TZRCDWG");
    fs::remove_all(m_folder);
  }
  fs::path m_folder;
};

TEST_F(SampleBars, TheBuildWritesFourBarsOfFourMarks) {
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/DWG/SampleBars.dwg").c_str()));
  ASSERT_FALSE(db.isNull());
  const char* handles[] = {"4D", "4E", "4F", "50"};
  std::vector<std::u16string> marks;
  for (const char* h : handles) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(db->getOdDbObjectId(OdDbHandle(h)).openObject());
    ASSERT_FALSE(bar.isNull()) << h;
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull()) << h;
    marks.push_back(definition->getNrItem());
  }
  EXPECT_EQ(marks, (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
}

TEST_F(SampleBars, ReadHandedOnAndReleased) {
  EXPECT_FALSE(deleteBarDatabase());
  EXPECT_FALSE(LoadBarToSlide(0));  // nothing held
  ::setenv("TZRCDWG", (std::string(ORVA_BIN_DIR) + "/DWG").c_str(), 1);
  ASSERT_EQ(createBarDatabase(), 0);
  // A second read replaces the first.
  ASSERT_EQ(createBarDatabase(), 0);
  for (int index : {4, -1}) EXPECT_FALSE(LoadBarToSlide(index)) << index;
  EXPECT_TRUE(win::msgBoxLog().empty());
  for (int index : {0, 1, 2, 3}) EXPECT_TRUE(LoadBarToSlide(index)) << index;
  EXPECT_TRUE(deleteBarDatabase());
  EXPECT_FALSE(deleteBarDatabase());
  EXPECT_FALSE(LoadBarToSlide(0));
}

TEST_F(SampleBars, MissingFolderVariableMissingOrDamagedDrawing) {
  ::unsetenv("TZRCDWG");
  EXPECT_EQ(createBarDatabase(), 57);
  // A folder without the drawing: one message naming the whole path (the text database is not loaded here,
  // so the path stands alone).
  const std::string folder = m_folder.string();
  ::setenv("TZRCDWG", folder.c_str(), 1);
  win::msgBoxClear();
  EXPECT_EQ(createBarDatabase(), 53);
  auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(win::utf8ToUtf16(folder) + u"\\SampleBars.dwg"), std::u16string::npos);
  EXPECT_EQ(boxes[0].type & 0xF0u, 16u);
  // A drawing that is there but cannot be read holds nothing and says so.
  std::ofstream(m_folder / "SampleBars.dwg") << "not a drawing";
  win::msgBoxClear();
  EXPECT_EQ(createBarDatabase(), 53);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_FALSE(LoadBarToSlide(0));
  EXPECT_FALSE(deleteBarDatabase());
}

}  // namespace
