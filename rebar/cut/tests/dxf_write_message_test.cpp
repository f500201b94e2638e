// A drawing with reinforcement written to DXF: the user is told once per write that the reinforcement data
// stays only in DWG, and the file is written all the same; a plain drawing and a DWG save say nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AutoDoc.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "HostScript.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcCutViewMark.h"
#include "auto_test_support.h"
#include "definition_env.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace fs = std::filesystem;

namespace {

// Matched as a fragment of the output, so rewording the message fails the told rows, while the
// untold rows would still pass without proving anything.
constexpr const char* kTold = "kept only in DWG";

// Counts occurrences rather than testing for one, so a message printed twice by a single write
// gives 2 and fails. The phrase cannot overlap itself, so stepping on by one character counts no
// occurrence twice.
int timesTold(const std::string& output) {
  int n = 0;
  for (size_t at = output.find(kTold); at != std::string::npos; at = output.find(kTold, at + 1)) ++n;
  return n;
}

void append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(entity);
}

// The same version constant goes with every path, so between the .dxf and .dwg rows only the file
// name differs. A failed interface query comes back as E_NOINTERFACE, which the caller's check for
// S_OK reports.
HRESULT automationSaveAs(const std::u16string& path) {
  Ref<IOrvaDocument> automation;
  if (CastToOrvaDoc(curDoc())->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument),
                                                          reinterpret_cast<void**>(&automation.p)) != S_OK)
    return E_NOINTERFACE;
  return automation->SaveAs(Bstr(path), vovVersionR2000);
}

TEST(DxfWrite, TheUserIsToldOnceThatTheReinforcementStaysOnlyInDwg) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("orva-dxf-told-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  enum How { kDxfout, kSaveAs, kAutomation };
  struct Row {
    const char* name;
    How how;
    const char* file;
    int marks;  // rebar entities in the drawing
    bool told;
  };
  // A row is told only when it has marks and also writes .dxf: the plain rows take away the first
  // condition, the .dwg rows the second.
  const Row rows[] = {
      {"DXFOUT of a rebar drawing", kDxfout, "out.dxf", 2, true},
      {"DXFOUT of a plain drawing", kDxfout, "out.dxf", 0, false},
      {"SAVEAS .dxf of a rebar drawing", kSaveAs, "saved.dxf", 2, true},
      {"SAVEAS .dxf of a plain drawing", kSaveAs, "saved.dxf", 0, false},
      {"automation SaveAs .dxf of a rebar drawing", kAutomation, "auto.dxf", 1, true},
      {"automation SaveAs .dxf of a plain drawing", kAutomation, "auto.dxf", 0, false},
      {"SAVEAS .dwg of a rebar drawing", kSaveAs, "saved.dwg", 2, false},
      {"automation SaveAs .dwg of a rebar drawing", kAutomation, "auto.dwg", 2, false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDocument document;
    ASSERT_NE(document.get(), nullptr);
    // Every drawing holds something: a plain one is not an empty one.
    append(document.get(), OdDbLine::createObject().get());
    for (int i = 0; i < row.marks; ++i) append(document.get(), YlRcCutViewMark::createObject().get());
    // Read before the save, since saving under a new name may change the title; the message is
    // expected to carry this earlier one.
    const std::string title = win::utf16ToUtf8(curDoc()->docTitle());
    // The running number keeps rows with the same file name apart, as in 1-out.dxf and 2-out.dxf.
    // Otherwise the check that the file exists could pass on an earlier row's file.
    const fs::path file = dir / (std::to_string(++n) + "-" + row.file);
    const std::u16string path = win::utf8ToUtf16(file.string());
    ovhost::clearOutput();
    if (row.how == kAutomation) {
      ASSERT_EQ(automationSaveAs(path), S_OK);
    } else {
      ovhost::scriptClear();
      ovhost::scriptAppend((row.how == kDxfout ? u"DXFOUT\n" : u"SAVEAS\n") + path + u"\n");
      ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::output());
    }
    const std::string output = win::utf16ToUtf8(ovhost::output());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(timesTold(output), row.told ? 1 : 0) << output;
    if (row.told) {
      // Which drawing, and how many of its objects.
      EXPECT_NE(output.find(title + ": "), std::string::npos) << output;
      // The added line is not counted: two marks and a line must give 2, not 3. A told row needs
      // one or two marks, as only these wordings are covered.
      const std::string count = row.marks == 1 ? "1 reinforcement object was" : "2 reinforcement objects were";
      EXPECT_NE(output.find(count), std::string::npos) << output;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
