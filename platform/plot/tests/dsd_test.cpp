/*
 * Writes sheet-set descriptions to a temporary folder and compares the resulting files byte for
 * byte with the expected text. One test takes untouched data for the defaults, another fills
 * entries and settings and checks their groups and order. The others check that copies stay
 * independent, that entry indices are verified and that a failed write is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OvPlDSDData.h"
#include "win/path.h"

namespace {

// Binary mode keeps the carriage returns and the byte order mark, which the comparisons depend on.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DsdTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("plot_dsd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  OvString path(const char* name) const { return OvString(win::windowsPath((dir / name).string())); }
  std::filesystem::path dir;
};

// What follows the version groups, and any sheet groups, when nothing has been set.
const char* const kTail =
    "\r\n[Target]\r\nType=1\r\nOUT=\r\nDWF=\r\n[Vardaplan Block Data]\r\nNoOfCopies=0\r\nPWD=\r\nSheetSet Name=\r\n"
    "IsSheetSet=0\r\nIsHomogeneous=0\r\nPlotStampOn=0\r\nSelectionSetName=\r\nCategory=\r\nLogFilePath=\r\n"
    "IncludeLayer=0\r\nPromptForDwfName=0\r\nPwdProtectPublishedDWF=0\r\nPromptForPwd=0\r\n3DDWFOptions=0 1";

TEST_F(DsdTest, NewDataWritesTheDefaults) {
  OvPlDSDData data;
  ASSERT_TRUE(data.writeDSD(path("new.dsd")));
  std::string text = readAll(dir / "new.dsd");
  EXPECT_EQ(text, std::string("\xEF\xBB\xBF\r\n[DWF6Version]\r\nVer=1\r\n[DWF6MinorVersion]\r\nMinorVer=1") + kTail);
  // An empty first line, then 23 lines.
  size_t lines = 0;
  // Breaks stand before their lines and none ends the file, so counting breaks counts the lines
  // after the empty first one.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 23u);
  EXPECT_FALSE(data.readDSD(path("new.dsd")));
}

TEST_F(DsdTest, EntriesAreSheetGroupsInOrder) {
  OvPlDSDData data;
  // The 2 only reserves room: the array is still empty, and the file gets just the two sheets
  // appended below.
  OdArray<OvPlDSDEntry> entries(2);
  OvPlDSDEntry first, second;
  first.setTitle(u"Plan – Výkres");
  first.setDwgName(u"C:\\p\\plan.dwg");
  first.setLayout(u"Layout1");
  first.setNPS(u"never written");
  first.setNPSSourceDWG(u"C:\\p\\src.dwg");
  first.setHas3dDwfSetup(true);
  second.setTitle(u"B]\nC");
  entries.append(first);
  entries.append(second);
  data.setDSDEntries(entries);
  data.setNoOfCopies(3);
  data.setIsSheetSet(true);
  data.setSheetType(OvPlDSDEntry::kSingleDWF);
  data.setProjectPath(u"C:\\out");
  ASSERT_TRUE(data.writeDSD(path("two.dsd")));
  std::string text = readAll(dir / "two.dsd");
  // Text is written as UTF-8: the dash in the title becomes E2 80 93 and the accented y becomes C3
  // BD.
  std::string expected =
      "\xEF\xBB\xBF\r\n[DWF6Version]\r\nVer=1\r\n[DWF6MinorVersion]\r\nMinorVer=1"
      "\r\n[DWF6Sheet:Plan \xE2\x80\x93 V\xC3\xBDkres]\r\nDWG=C:\\p\\plan.dwg\r\nLayout=Layout1\r\n"
      "OriginalSheetPath=C:\\p\\src.dwg\r\nHas3DDWF=1"
      "\r\n[DWF6Sheet:B]\r\nC]\r\nDWG=\r\nLayout=\r\nOriginalSheetPath=\r\nHas3DDWF=0"
      "\r\n[Target]\r\nType=0\r\nOUT=C:\\out\r\nDWF=\r\n[Vardaplan Block Data]\r\nNoOfCopies=3\r\nPWD=\r\n"
      "SheetSet Name=\r\nIsSheetSet=1";
  // Compares only as far as the sheet-set flag; the lines after it are not looked at here.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(text.find("never written"), std::string::npos);
}

TEST_F(DsdTest, EntriesCopyOnChangeAndIndexIsChecked) {
  OvPlDSDData data;
  OdArray<OvPlDSDEntry> entries;
  entries.append(OvPlDSDEntry());
  data.setDSDEntries(entries);
  OvPlDSDData copy(data);
  // The entry comes back by reference, so this writes into the copy's array, and the original must
  // not see it.
  copy.DSDEntryAt(0).setLayout(u"changed");
  OdArray<OvPlDSDEntry> back;
  data.getDSDEntries(back);
  EXPECT_EQ(back[0].layout(), u"");
  EXPECT_EQ(copy.DSDEntryAt(0).layout(), u"changed");
  // The two indices just outside a list of one entry.
  for (int bad : {-1, 1}) {
    try {
      data.DSDEntryAt(bad);
      ADD_FAILURE() << bad;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidIndex);
    }
  }
  EXPECT_EQ(data.numberOfDSDEntries(), 1);
}

TEST_F(DsdTest, FailedWritesAnswerFalse) {
  OvPlDSDData data;
  EXPECT_FALSE(data.writeDSD(path("missing/folder/x.dsd")));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // This Linux device can be opened but refuses the data as if the disk were full, so the failure
  // has to be noticed after opening. It is tried only where it exists.
  if (std::filesystem::exists("/dev/full")) EXPECT_FALSE(data.writeDSD(OvString(u"/dev/full")));
}

}  // namespace
