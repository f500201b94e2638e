// The table's layout: the column order, column widths from heads, bodies and feet, the fit to the page,
// row heights, paging, the reference frame of the alignment modes, the documentation heights and the
// width report.
#include <algorithm>
#include <memory>

#include "CallFunctions.h"
#include "TZDataStore.h"
#include "table_env.h"
#include "test_body.h"

namespace {

using TableLayout = TableTest;

// The layout's text styles, read through the table's own accessor.
struct TableLayoutAccess : YlShTable {
  using YlShTable::textStyle;
};

double Width(const YlShTable* t, int32_t column) { return t->GetHeadCell(column)->width(); }

TEST_F(TableLayout, ColumnsTakeTheWidestOfHeadAndBodyAndRowsTheirTextHeights) {
  TableShape shape;
  shape.heads = {u"A", u"B"};
  shape.rows = {{u"1", u"22"}, {u"3", u"4"}};
  YlShTablePtr t = MakeTable(shape);
  OdArray<int32_t> order;
  t->getColumnOrder(order);
  EXPECT_EQ(order, (OdArray<int32_t>{0, 1}));  // from the first body row
  // A 0.7 wide, 22 1.2 wide, with margins of 0.4 on either side.
  EXPECT_NEAR(Width(t.get(), 0), 1.5, 1e-9);
  EXPECT_NEAR(Width(t.get(), 1), 2.0, 1e-9);
  EXPECT_NEAR(t->GetHeadCell(0)->contentWidth(), 1.4, 1e-9);
  EXPECT_NEAR(t->GetWidthTable(), 3.5, 1e-9);
  ASSERT_EQ(t->rowHeights().size(), 3u);
  for (double h : t->rowHeights()) EXPECT_NEAR(h, 1.8, 1e-9);
  EXPECT_NEAR(t->GetHeightTable(), 5.4, 1e-9);
}

// A body cell measured once for its width and its text in the pass holds what measuring it twice, as a
// cell alone, gives: its width, shown text (a wrapped one too) and wanted width, in its column's style
// (the first column's style 1 high, the others' 2.5), and the rows take their heights from those texts.
TEST_F(TableLayout, BodyCellsMeasuredOnceHoldWhatTwoMeasuresGive) {
  TableShape shape;
  shape.heads = {u"A", u"B", u"C", u"D"};
  YlShTablePtr t = MakeTable(shape);
  t->setColumnTxtParams(1.0, 1.0, OdDbObjectId(), 256);
  t->setTableTxtParams(2.5, 0.8, OdDbObjectId(), 256);
  auto number = [](double value, int32_t precision) {
    auto* cell = new TableCellDbl(value);
    cell->setPrecision(precision);
    return cell;
  };
  const std::vector<std::vector<TableCell*>> rows = {
      {new TableCellStr(u"1"), number(12.345, 2), new TableCellStr(u"mm mm mi"), new TableCellInt(42)},
      {new TableCellStr(u"22 mi"), number(0.5, 0), new TableCellStr(u"A"), new TableCellInt(-7)},
      {new TableCellStr(), number(1234.5, 1), new TableCellStr(u"mmmmmm"), new TableCellInt(0)}};
  for (const auto& cells : rows) {
    TableRow row;
    for (TableCell* cell : cells) row.appendCell(cell);
    t->appendRow(row);
  }
  t->GetHeadCell(2)->setFixedWidth(9.0);
  t->calculate();

  const auto styleOf = &TableLayoutAccess::textStyle;
  UnitsAndInputs units;
  const TableRowArray& body = t->getTable();
  ASSERT_EQ(t->rowHeights().size(), 4u);
  int32_t i = 0;
  bool wrapped = false;
  for (const TableRow* row = body.firstRow(); row; row = row->next(), ++i) {
    double height = 0.0;
    int32_t c = 0;
    for (const TableCell* cell = row->firstCell(); cell; cell = cell->next(), ++c) {
      SCOPED_TRACE(testing::Message() << "row " << i << ", column " << c);
      const YlTzTextStyle& style = ((*t).*styleOf)(c == 0 ? YlShTable::kColumnStyle : YlShTable::kTableStyle);
      std::unique_ptr<TableCell> alone(TableCell::copyByKind(*cell));
      alone->setFixedWidth(cell->fixedWidth());
      alone->measure(false, style, &units, &body, c, i);
      alone->measure(true, style, &units, &body, c, i);
      EXPECT_EQ(cell->width(), alone->width());
      EXPECT_EQ(cell->wantedWidth(), alone->wantedWidth());
      const std::u16string shown = cell->displayText() ? cell->displayText() : u"";
      EXPECT_EQ(Utf8(shown), Utf8(alone->displayText() ? alone->displayText() : u""));
      wrapped = wrapped || shown.find(char16_t(11)) != std::u16string::npos;
      height = std::max(height, alone->displayTextHeight(style));
    }
    EXPECT_EQ(t->rowHeights()[static_cast<unsigned>(i) + 1], height);
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(TableLayout, AutoColumnsShrinkByOneRatioAndNothingIsStretched) {
  struct Case {
    double pageWidth;
    double first, second, fixed;  // the widths after the fit
  };
  // mmmm 4.8 and mm 2.8 automatic, the third fixed at 5.
  for (const Case c : {Case{8.8, 2.4, 1.4, 5.0}, Case{30.0, 4.8, 2.8, 5.0}}) {
    SCOPED_TRACE(c.pageWidth);
    TableShape shape;
    shape.heads = {u"mmmm", u"mm", u"x"};
    shape.rows = {{u"1", u"2", u"3"}};
    shape.width = c.pageWidth;
    YlShTablePtr t = MakeTable(shape);
    t->GetHeadCell(2)->setFixedWidth(5.0);
    t->calculate();
    EXPECT_NEAR(Width(t.get(), 0), c.first, 1e-9);
    EXPECT_NEAR(Width(t.get(), 1), c.second, 1e-9);
    EXPECT_NEAR(Width(t.get(), 2), c.fixed, 1e-9);
  }
}

TEST_F(TableLayout, AMergedFootLabelWidensTheAutoColumnsOfItsGroup) {
  // "Total weight" is 7.3 wide, 8.1 with its margins; merged with the next cell.
  for (bool fixedSecond : {false, true}) {
    SCOPED_TRACE(fixedSecond);
    TableShape shape;
    shape.heads = {u"A", u"B", u"C"};
    shape.rows = {{u"1", u"2", u"3"}};
    shape.foot = {{u"Total weight", u"", u"x"}};
    YlShTablePtr t = MakeTable(shape);
    t->getFootRow(0)->cellAt(0)->setMergeWithNext(1);
    if (fixedSecond) t->GetHeadCell(1)->setFixedWidth(2.0);
    t->calculate();
    if (fixedSecond) {
      // The fixed cell asks for its own width too.
      EXPECT_NEAR(Width(t.get(), 0), 8.1, 1e-9);
      EXPECT_NEAR(Width(t.get(), 1), 2.0, 1e-9);
    } else {
      EXPECT_NEAR(Width(t.get(), 0), 4.05, 1e-9);
      EXPECT_NEAR(Width(t.get(), 1), 4.05, 1e-9);
    }
    EXPECT_NEAR(Width(t.get(), 2), 1.5, 1e-9);
  }
}

// A merged run of foot cells widens its auto columns for its label whichever of its cells holds it: the
// first (a label merged over the next), the last (the bodies' way: empty cells merged into the label's)
// or one between.
TEST_F(TableLayout, AMergedFootRunWidensForItsLabelInAnyOfItsCells) {
  // "Total weight" is 8.1 wide with its margins; a body column alone is 1.5.
  struct Case {
    const char* what;
    std::vector<std::u16string> foot;
    std::vector<int> merged;  // foot cells merged with the next
    std::vector<int> run;     // the columns that share the label's width
  };
  const Case cases[] = {
      {"label in the first cell", {u"Total weight", u"", u"x", u"y"}, {0}, {0, 1}},
      {"label in the last cell", {u"", u"Total weight", u"x", u"y"}, {0}, {0, 1}},
      {"label in the last cell after a label", {u"s", u"", u"Total weight", u"y"}, {1}, {1, 2}},
      {"label in the middle cell", {u"", u"Total weight", u"", u"y"}, {0, 1}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableShape shape;
    shape.heads = {u"A", u"B", u"C", u"D"};
    shape.rows = {{u"1", u"2", u"3", u"4"}};
    shape.foot = {c.foot};
    YlShTablePtr t = MakeTable(shape);
    for (int m : c.merged) t->getFootRow(0)->cellAt(m)->setMergeWithNext(1);
    t->calculate();
    double run = 0.0;
    for (int column : c.run) {
      EXPECT_NEAR(Width(t.get(), column), 8.1 / c.run.size(), 1e-9) << column;
      run += Width(t.get(), column);
    }
    EXPECT_NEAR(run, 8.1, 1e-9);
    EXPECT_NEAR(Width(t.get(), 3), 1.5, 1e-9);
  }
}

TEST_F(TableLayout, BodyRowsArePaged) {
  // Every row 1.8 high, the head one row; a tall row of six lines is 10.8.
  struct Case {
    const char* what;
    double pageHeight;
    std::vector<int> lines;  // text lines of each body row
    int footRows;
    uint8_t sizeMode;
    std::vector<int32_t> pages;
  };
  const Case cases[] = {
      {"all on one page", 10.0, {1, 1, 1}, 0, 0, {3}},
      {"a page break", 10.0, {1, 1, 1, 1, 1, 1}, 0, 0, {4, 2}},
      {"a foot that does not fit moves one row", 10.0, {1, 1, 1, 1}, 1, 0, {3, 1}},
      {"a foot that fits stays", 12.0, {1, 1, 1, 1}, 1, 0, {4}},
      {"a row that does not fit an empty page takes the rest, less one row for the foot", 10.0, {1, 6, 1, 1}, 0, 0,
       {1, 2, 1}},
      {"a last page of one row stays", 10.0, {1, 6}, 0, 0, {1, 1}},
      {"size mode 2 is one page", 4.0, {1, 1, 1, 1, 1, 1}, 1, 2, {6}},
      {"no rows", 10.0, {}, 0, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableShape shape;
    shape.heads = {u"A"};
    // Rows keep their order under the sort by the first column: row i says i + 1.
    for (int lines : c.lines) {
      const std::u16string digit(1, char16_t(u'1' + shape.rows.size()));
      std::u16string text = digit;
      for (int i = 1; i < lines; ++i) text += u"\n" + digit;
      shape.rows.push_back({text});
    }
    for (int i = 0; i < c.footRows; ++i) shape.foot.push_back({u"9"});
    shape.height = c.pageHeight;
    shape.sizeMode = c.sizeMode;
    YlShTablePtr t = MakeTable(shape);
    const OdArray<int32_t> pages = t->GetCountRows();
    EXPECT_EQ(std::vector<int32_t>(pages.begin(), pages.end()), c.pages);
  }
}

TEST_F(TableLayout, AlignmentModesPlaceTheFirstPage) {
  struct Case {
    Mobrel::TableAlignMode mode;
    double pageHeight;  // 100: one page; 10: the head and two rows a page
    OdGePoint3d topLeft;
  };
  // Insertion point (100, 50), left border 2, top 3, content 1.5 wide; head, five rows and a foot of 1.8.
  const Case cases[] = {
      {Mobrel::kPageTopLeft, 100, {100, 50, 0}},
      {Mobrel::kContentTopLeft, 100, {98, 53, 0}},
      {Mobrel::kContentTopRight, 100, {96.5, 53, 0}},
      {Mobrel::kContentBottomLeft, 100, {98, 53 + 7 * 1.8, 0}},
      {Mobrel::kContentBottomRight, 100, {96.5, 53 + 7 * 1.8, 0}},
      // Several pages: the first page's head and rows, without the foot.
      {Mobrel::kContentBottomLeft, 10, {98, 53 + 3 * 1.8, 0}},
      {Mobrel::kContentBottomRight, 10, {96.5, 53 + 3 * 1.8, 0}},
      {static_cast<Mobrel::TableAlignMode>(9), 100, {100, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TableShape shape;
    shape.heads = {u"A"};
    shape.rows = {{u"1"}, {u"2"}, {u"3"}, {u"4"}, {u"5"}};
    shape.foot = {{u"9"}};
    shape.height = c.pageHeight;
    YlShTablePtr t = MakeTable(shape);
    t->setBorder(2, 1, 3, 1);
    t->setInsPoint(OdGePoint3d(100, 50, 0));
    t->setSchemeParams(0, 0, 0, 0, 0, 1, 0, 0, 1, 0, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(),
                       t->lineWeights(), c.mode);
    OdArray<int32_t> pages;
    OdGePoint3d corner;
    OdGeVector3d x, y;
    t->alignTopLeftPage(pages, corner, x, y);
    EXPECT_TRUE(corner.isEqualTo(c.topLeft, OdGeTol(1e-9))) << corner.x << ", " << corner.y;
    EXPECT_EQ(x, OdGeVector3d::kXAxis);
    EXPECT_EQ(y, OdGeVector3d::kYAxis);
  }
}

TEST_F(TableLayout, TheAxesTurnWithTheDirection) {
  TableShape shape;
  shape.heads = {u"A"};
  shape.rows = {{u"1"}};
  YlShTablePtr t = MakeTable(shape);
  t->setDirection(OdGeVector3d(0, 2, 0));
  OdGePoint3d point;
  OdGeVector3d x, y;
  t->GetInsertPoint(point, x, y);
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_TRUE(y.isEqualTo(-OdGeVector3d::kXAxis));
}

TEST_F(TableLayout, DocumentationRowsCountTheirSetPairs) {
  TableShape shape;
  shape.heads = {u"A"};
  shape.rows = {{u"1"}};
  YlShTablePtr t = MakeTable(shape);
  // A row is 1 + 2 x 0.33 high.
  const double row = 1.66;
  t->setDrawDocumentation(true);
  EXPECT_NEAR(t->getDocHeight(0), 0.0, 1e-9);
  t->setDrawPageCount(true);
  EXPECT_NEAR(t->getDocHeight(0), row, 1e-9);  // the page label alone
  for (int i = 0; i < 12; ++i) t->appendDocumentationTxt(0);
  t->setDocumentationTxt(1, 0);            // pair 0 by its left side
  t->setDocumentationTxt(u"Sheet 4", 11);  // pair 3 by its right side
  EXPECT_NEAR(t->getDocHeight(0), 2 * row, 1e-9);
  EXPECT_NEAR(t->getDocHeight(1), row, 1e-9);  // later pages: the label only
  t->setDocumentationOnAllPages(true);
  EXPECT_NEAR(t->getDocHeight(1), 2 * row, 1e-9);
  t->setDrawLogo(true);
  t->setLogoHeight(4);
  EXPECT_NEAR(t->getDocHeight(0), 5 + 2 * row, 1e-9);
  t->setInscription(u"Bars\vof the slab", true);
  EXPECT_NEAR(t->getInscrAndDocHeight(0), 2 * 1.25 + 5 + 2 * row, 1e-9);
  EXPECT_NEAR(t->getInscrAndDocHeight(1), 5 + 2 * row, 1e-9);
  EXPECT_FALSE(t->setDocumentationTxt(u"x", 12));
}

TEST_F(TableLayout, DocumentationRowsNameTheProjectItemsAndTheBodysElements) {
  TZDataDocumentation settings;
  CallGetDocumentationSettings(settings);
  settings.setUserText(0, u"Elements");
  settings.setUserValue(0, u"x");
  settings.setUserText(2, u"Drawn by");
  settings.setUserValue(2, u"J. Novak");
  settings.setUserText(4, u"Checked");
  settings.setUserValue(4, u"");
  CallSetDocumentationSettings(settings);
  TableShape shape;
  shape.heads = {u"A"};
  shape.rows = {{u"1"}};
  YlShTablePtr t = MakeTable(shape);
  TestTableBodyPtr body = TestTableBody::createObject();
  body->names = {u"Slab", u"Wall"};
  t->setTableBody(AddTableBody(db.get(), body.get()));
  // Left entries 0 to 7, right ones 8 to 15: codes name project items (code 1 is item 0), 0 is empty.
  for (int i = 0; i < 16; ++i) t->appendDocumentationTxt(0);
  t->setDocumentationTxt(1, 0);
  t->setDocumentationTxt(u"Sheet 4", 8);
  t->setDocumentationTxt(3, 10);
  t->setDocumentationTxt(5, 3);
  std::vector<CellText> left, right;
  t->GetDocRows(left, right);
  auto text = [](const CellText& c) { return c.empty() ? std::u16string(u"(none)") : std::u16string(c.get()); };
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  EXPECT_EQ(text(left[0]), u"Elements Slab,Wall");
  EXPECT_EQ(text(right[0]), u"Sheet 4");
  EXPECT_EQ(text(left[1]), u"(none)");
  EXPECT_EQ(text(right[1]), u"Drawn by J. Novak");
  EXPECT_EQ(text(left[2]), u"Checked");  // no value: the item's text alone
  EXPECT_EQ(text(right[2]), u"(none)");
  // Without a body the elements' item stays empty.
  t->setTableBody(OdDbObjectId());
  t->GetDocRows(left, right);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(text(left[0]), u"(none)");
}

std::vector<std::vector<std::u16string>> g_reports;

void Report(const char16_t* name, const char16_t* needed, const char16_t* actual, uint8_t flag) {
  g_reports.push_back({name ? name : u"(none)", needed, actual, flag ? u"1" : u"0"});
}

TEST_F(TableLayout, TheWidthReportNamesTheColumnsOfATooNarrowPage) {
  TableShape shape;
  shape.heads = {u"mmmm", u"B"};
  shape.rows = {{u"1", u"2"}};
  shape.width = 5.0;
  YlShTablePtr t = MakeTable(shape);
  t->GetHeadCell(1)->setFixedWidth(3.0);
  t->calculate();
  g_reports.clear();
  t->getErrorTexts(&Report);
  ASSERT_EQ(g_reports.size(), 3u);
  EXPECT_EQ(g_reports[0][0], u"(none)");
  EXPECT_EQ(g_reports[0][3], u"1");
  EXPECT_EQ(g_reports[1][0], u"mmmm");
  EXPECT_EQ(g_reports[1][3], u"0");
  EXPECT_EQ(g_reports[2][0], u"B");
  EXPECT_EQ(g_reports[2][3], u"1");
  // Needed, then had: 7.8 and 5, the first column 4.8 and 2, the fixed one 3 and 3, as the default
  // concrete settings show lengths of texts: at the scale 1:50, to one decimal.
  EXPECT_EQ(Utf8(g_reports[0][1] + u" " + g_reports[0][2] + u" | " + g_reports[1][1] + u" " + g_reports[1][2] +
                 u" | " + g_reports[2][1] + u" " + g_reports[2][2]),
            "0.2 0.1 | 0.1 0.0 | 0.1 0.1");
  // Wide enough: nothing at all.
  t->setSize(20, 100, 0);
  g_reports.clear();
  t->getErrorTexts(&Report);
  EXPECT_TRUE(g_reports.empty());
}

}  // namespace
