// The transparency dialog from the host's resource library, driven by the scripted user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OrvaCommon.h"
#include "TransparencyDialog.h"
#include "colorbook_fixture.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Brackets each test with an open resource library and an empty message box log, so boxes left by
// one test are not counted in the next.
class TransparencyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so no dialog is built without its resources.
    ASSERT_TRUE(resources.open());
    win::msgBoxClear();
  }
  void TearDown() override {
    resources.close();
    win::msgBoxClear();
  }
  // Runs the dialog on the value with the script; the result, the value after it and the boxes shown.
  INT_PTR run(int32_t start, const std::u16string& script, int32_t& after) {
    std::string error;
    // The script has to be loaded before DoModal, which returns only once the dialog closes. The
    // check is an EXPECT because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(ui::script::load(script, &error)) << error;
    TransparencyDialog dialog;
    dialog.value = start;
    const INT_PTR result = dialog.DoModal();
    after = dialog.value;
    return result;
  }
  // Counts only the boxes that match both the caption and the refusal text, so a different message
  // does not pass for a refusal.
  int errorBoxes() const {
    int n = 0;
    for (const auto& box : win::msgBoxLog())
      n += box.caption == u"Vardaplan" && box.text == __ResourceString(60220, u"ORVARES").str();
    return n;
  }

  colortest::HostResources resources;
};

TEST_F(TransparencyTest, TheBoxAndTheSliderFollowEachOther) {
  // A refused IDOK leaves the dialog open and the script goes on: "95" brings one box, then "30"
  // is typed and taken, giving IDOK, 30 and one error. The row opened with 100 shows that an
  // untouched box is checked too.
  struct Case {
    const char* what;
    int32_t start;
    std::u16string script;
    INT_PTR result;
    int32_t value;  // after IDOK
    int errors;
  } cases[] = {
      {"opened with 40", 40, u"snapshot layer_transparency\nclick 60680\n", IDOK, 40, 0},
      {"slider dragged to 62", 10, u"select 60676 62\nclick 60680\n", IDOK, 62, 0},
      {"75 typed", 0, u"type 60678 \"75\"\nclick 60680\n", IDOK, 75, 0},
      {"95 typed: refused, then 30", 20, u"type 60678 \"95\"\nclick 60680\ntype 60678 \"30\"\nclick 60680\n", IDOK, 30, 1},
      {"12a typed: refused until corrected", 20, u"type 60678 \"12a\"\nclick 60680\ntype 60678 \" 12\"\nclick 60680\n",
       IDOK, 12, 1},
      {"cleared gives 0", 55, u"type 60678 \"\"\nclick 60680\n", IDOK, 0, 0},
      {"opened with 100", 100, u"click 60680\ntype 60678 \"90\"\nclick 60680\n", IDOK, 90, 1},
      {"overflow refused", 5, u"type 60678 \"99999999999\"\nclick 60680\ntype 60678 \"+7\"\nok\n", IDOK, 7, 1},
      {"negative refused", 5, u"type 60678 \"-1\"\nclick 60680\ncancel\n", IDCANCEL, -1, 1},
      {"cancel after the slider moved", 40, u"select 60676 80\nclick 60679\n", IDCANCEL, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::msgBoxClear();
    int32_t after = -1;
    EXPECT_EQ(run(c.start, c.script, after), c.result);
    // After a cancel the value is not compared, so the -1 in those rows is never used.
    if (c.result == IDOK) {
      EXPECT_EQ(after, c.value);
    }
    EXPECT_EQ(errorBoxes(), c.errors);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    // Drops steps that were not reached, so they cannot run in the next case's dialog.
    ui::script::clear();
  }
}

TEST_F(TransparencyTest, OpeningShowsTheValueAndClampsOnlyTheSlider) {
  // Reads the controls straight after the base class has filled them, before the script cancels.
  // Starting with 100, the box shows "100" while the slider stands at 90.
  struct Probe : TransparencyDialog {
    BOOL OnInitDialog() override {
      const BOOL result = TransparencyDialog::OnInitDialog();
      CString text;
      editBox.GetWindowText(text);
      shown = text.str();
      position = slider.GetPos();
      low = slider.GetRangeMin();
      high = slider.GetRangeMax();
      return result;
    }
    std::u16string shown;
    int position = -1, low = -1, high = -1;
  };
  for (int32_t start : {40, 100, 0}) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(ui::script::load(u"cancel\n"));
    Probe dialog;
    dialog.value = start;
    dialog.DoModal();
    EXPECT_EQ(dialog.shown, win::intToText(start));
    EXPECT_EQ(dialog.position, start > 90 ? 90 : start);
    EXPECT_EQ(dialog.low, 0);
    EXPECT_EQ(dialog.high, 90);
  }
}

// Leading blanks and a sign are taken, trailing characters are not. 4294967336 is 2^32 + 40, so a
// parser that wrapped to 32 bits would wrongly accept it as 40.
TEST(TransparencyNumbers, OnlyWholeNumbersFromZeroToNinetyAreTaken) {
  struct Case {
    const char16_t* text;
    bool valid;
    int percent;
  } cases[] = {
      {u"", true, 0},   {u"0", true, 0},     {u"90", true, 90},  {u"  45", true, 45}, {u"+3", true, 3},
      {u"-0", true, 0}, {u"91", false, 0},   {u"-1", false, 0},  {u"12a", false, 0}, {u"4 ", false, 0},
      {u" ", false, 0}, {u"+", false, 0},    {u"0x10", false, 0}, {u"4294967336", false, 0},
  };
  for (const Case& c : cases) {
    // -7 lies outside the accepted range, so a success that stored nothing would show.
    int percent = -7;
    EXPECT_EQ(TransparencyDialog::parsePercent(c.text, percent), c.valid) << win::utf16ToUtf8(c.text);
    if (c.valid) {
      EXPECT_EQ(percent, c.percent);
    }
  }
  int untouched = 5;
  EXPECT_FALSE(TransparencyDialog::parsePercent(u"x", untouched));
  EXPECT_EQ(untouched, 5);
}

}  // namespace
