// Laying rows along a line: the line picked or continued, the rows built before the row laying dialog
// opens, and what its answers do.
#include <string>
#include <utility>
#include <vector>

#include "CKladeniData.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "formwork_element.h"
#include "input_env.h"
#include "laying_env.h"
#include "row_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

typedef std::vector<std::pair<CKladeniData, CKladeniData>> LayingLog;

class RowLine : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
    preview = PrepareLaying(command, drawing.get(), *element);
    // The stand-in in place of the library the command found; the command frees its hold, the tests
    // keep theirs.
    if (command.insertDllHandle) FreeLibrary(command.insertDllHandle);
    // Loading the same path again only raises the module's reference count, so the command and the
    // static handle in dialogs() share one module, and log() sees what the command's dialogs
    // recorded.
    command.insertDllHandle = dialogs() ? LoadLibraryW(path().c_str()) : nullptr;
  }
  static std::u16string path() { return win::utf8ToUtf16(std::string(BAR_PLACING_MODS) + "/insert/PvReoInsert.dll"); }
  static HMODULE dialogs() {
    static HMODULE module = LoadLibraryW(path().c_str());
    return module;
  }
  static void answers(std::vector<int32_t> codes) {
    GetProcAs<void (*)(const int32_t*, int32_t)>(dialogs(), "RowLaying_Reset")(codes.data(),
                                                                            static_cast<int32_t>(codes.size()));
  }
  // Refers to the module's own log, so a later call shows new layings without copying. In each
  // pair, first holds the line as the dialog received it and second the solved record.
  static const LayingLog& log() { return *GetProcAs<const LayingLog* (*)()>(dialogs(), "RowLaying_Log")(); }
  static CKladeniData bySpacing(double spacing, double last = 0.0) {
    CKladeniData record;
    record.layingKind = 1;
    record.distanceKind = 1;
    record.cenDistance = spacing;
    record.lastDistance = last;
    return record;
  }
  std::vector<std::pair<double, double>> groups(unsigned int index) {
    PvReoDbObjectPointer<YlRcBarRowReference> row(command.placedReferenceIds[index], OdDb::kForRead);
    EXPECT_EQ(row.openStatus(), eOk);
    // A row that fails to open gives an empty list, so the comparison in the test fails without
    // touching an unopened object.
    return row.openStatus() == eOk ? groupsOf(row.object()) : std::vector<std::pair<double, double>>();
  }

  // Declared first and so destroyed last, after the command and the element that were set up on
  // this drawing.
  ScratchDrawing drawing;
  UcsScope world{OdGeMatrix3d()};
  std::unique_ptr<FormworkElement> element;
  OdDbObjectId preview;
  TZBarInsert command;
};

TEST_F(RowLine, PickedLineGivesRowsBeforeTheDialog) {
  ASSERT_NE(dialogs(), nullptr);
  answers({1});
  // An end equal to the start is asked again.
  Script(u"0,0\n0,0\n1000,0\n");
  CKladeniData in = bySpacing(200);
  EXPECT_EQ(command.layRow(in), 5100);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_DOUBLE_EQ(log()[0].first.length, 1000.0);
  EXPECT_EQ(log()[0].first.flags, 0);
  // 1000 / 200 gives five spacings, hence six bars; the row stores the spacings, {5, 200}.
  EXPECT_EQ(log()[0].second.countBars, 6.0);
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  EXPECT_EQ(groups(0), (std::vector<std::pair<double, double>>{{5, 200}}));
  EXPECT_TRUE(Near(command.previousRowStart, OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(Near(command.previousRowEnd, OdGePoint3d(1000, 0, 0)));
}

TEST_F(RowLine, CountAndSpacingAskNoEndPoint) {
  answers({1});
  Script(u"0,0\n0\n");
  CKladeniData in = bySpacing(150, 60);
  in.style = 1;
  in.countBars = 4;
  in.firstDistance = 40;
  EXPECT_EQ(command.layRow(in), 5100);
  ASSERT_EQ(log().size(), 1u);
  // Four bars have three spacings between them: 40 + 3 * 150 + 60 = 550.
  EXPECT_DOUBLE_EQ(log()[0].first.length, 550.0);
  // Start and direction only: an end point prompt would have found no answer.
  EXPECT_TRUE(Near(command.rowEndPoint, OdGePoint3d(550, 0, 0)));
}

TEST_F(RowLine, ContinuedRowStartsAtTheLastBar) {
  answers({1, 1});
  Script(u"0,0\n1000,0\n1500,0\n");
  CKladeniData in = bySpacing(200, 100);
  EXPECT_EQ(command.layRow(in), 5100);
  EXPECT_DOUBLE_EQ(command.previousLastDistance, 100.0);
  // The start now comes from the previous laying, so the script holds just one more point for this
  // call.
  in.continueRow = 1;
  in.lastDistance = 0;
  EXPECT_EQ(command.layRow(in), 5100);
  // The first line ended at 1000 with 100 left after its last bar, which puts that bar at 900. The
  // new line runs from there to 1500, a length of 600.
  EXPECT_TRUE(Near(command.secondPoint, OdGePoint3d(900, 0, 0)));
  ASSERT_EQ(log().size(), 2u);
  EXPECT_DOUBLE_EQ(log()[1].first.length, 600.0);
  // The new laying went into the row of the previous one.
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  const std::vector<std::pair<double, double>> extended = groups(0);
  // Calling back() on an empty vector is undefined, so the test has to stop here.
  ASSERT_FALSE(extended.empty());
  EXPECT_DOUBLE_EQ(extended.back().second, 200.0);
}

TEST_F(RowLine, RefusedSpacingBuildsNoRows) {
  answers({1});
  Script(u"0,0\n100,0\n");
  // Centres 5 mm apart are closer than the 12 mm bar is thick, which brings up the spacing
  // question. The queued No ends the laying before the dialog opens, hence the empty log.
  CKladeniData in = bySpacing(5);
  in.diameter = 0.012;
  win::msgBoxClear();
  win::msgBoxPushAnswer(IDNO);
  EXPECT_EQ(command.layRow(in), 5100);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(command.placedReferenceIds.isEmpty());
  win::msgBoxClear();
}

TEST_F(RowLine, PickAgainLaysAnotherLineAndCancelBuildsNothing) {
  // Answer 15 sends the command back to picking a line and 1 accepts. Both passes are logged, but
  // only the second line's row remains: 400 / 200 gives two spacings.
  answers({15, 1});
  Script(u"0,0\n1000,0\n0,0\n400,0\n");
  CKladeniData in = bySpacing(200);
  EXPECT_EQ(command.layRow(in), 5100);
  ASSERT_EQ(log().size(), 2u);
  EXPECT_DOUBLE_EQ(log()[1].first.length, 400.0);
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  EXPECT_EQ(groups(0), (std::vector<std::pair<double, double>>{{2, 200}}));

  answers({});
  Script(u"^C\n");
  EXPECT_EQ(command.layRow(in), 5000);
  // The one row is still that of the accepted laying above.
  EXPECT_EQ(command.placedReferenceIds.size(), 1u);

  TZBarInsert noDialogs;
  if (noDialogs.insertDllHandle) FreeLibrary(noDialogs.insertDllHandle);
  // Cleared so that layRow finds no dialog module and the freed handle is not released a second
  // time.
  noDialogs.insertDllHandle = nullptr;
  EXPECT_EQ(noDialogs.layRow(in), -5001);
}

}  // namespace
