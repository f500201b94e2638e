// The table's drawing on the kit's recorder: frames after each page, the zig-zag placement, the page
// label, the baselines and alignments of cell texts, the colour rule, merged foot cells, the lines at the
// top of body rows and the foot's lines.
#include <algorithm>
#include <memory>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "table_env.h"

namespace {

using TableDraw = TableTest;

// The drawing routines a test calls on their own.
class DrawProbe : public YlShTable {
public:
  using YlShTable::drawCellText;
};

// The index of the first record of a text, or of the n-point polyline number `which`.
size_t TextAt(const std::vector<OdGiRecord>& records, const std::u16string& text) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].kind == OdGiRecord::kText && std::u16string(records[i].text.c_str()) == text) return i;
  ADD_FAILURE() << "no text " << Utf8(text);
  return records.size();
}

std::vector<size_t> PolylineIndices(const std::vector<OdGiRecord>& records, size_t points) {
  std::vector<size_t> found;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].kind == OdGiRecord::kPolyline && records[i].points.size() == points) found.push_back(i);
  return found;
}

// Two-point lines running along x (horizontal) at height y, and along y at x.
size_t HorizontalLinesAt(const std::vector<OdGiRecord>& records, double y) {
  size_t n = 0;
  for (const OdGiRecord* r : Polylines(records, 2))
    if (std::fabs(r->points[0].y - y) < 1e-9 && std::fabs(r->points[1].y - y) < 1e-9) ++n;
  return n;
}

size_t VerticalLinesAt(const std::vector<OdGiRecord>& records, double x, double belowY) {
  size_t n = 0;
  for (const OdGiRecord* r : Polylines(records, 2))
    if (std::fabs(r->points[0].x - x) < 1e-9 && std::fabs(r->points[1].x - x) < 1e-9 && r->points[0].y <= belowY + 1e-9)
      ++n;
  return n;
}

// Six body rows r1 ... r6 and a foot: three pages of a page 8 high (head and three rows, then two rows,
// then the last row with the foot).
TableShape ThreePages() {
  TableShape shape;
  shape.heads = {u"A", u"B"};
  for (int i = 1; i <= 6; ++i) shape.rows.push_back({u"r" + std::u16string(1, char16_t(u'0' + i)), u"2"});
  shape.foot = {{u"Sum", u"9"}};
  shape.height = 8.0;
  return shape;
}

TEST_F(TableDraw, EachPageGetsItsFrameAfterItsRowsAndTheLastAfterTheFoot) {
  {
    TableShape shape;
    shape.heads = {u"A"};
    shape.rows = {{u"1"}};
    shape.foot = {{u"9"}};
    YlShTablePtr t = MakeTable(shape);
    const std::vector<OdGiRecord> records = Draw(t.get());
    const std::vector<size_t> frames = PolylineIndices(records, 5);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GT(frames[0], TextAt(records, u"9"));
    EXPECT_EQ(PolylineIndices(records, 3).size(), 4u);  // the corner marks
  }
  YlShTablePtr t = MakeTable(ThreePages());
  ASSERT_EQ(t->GetCountRows(), (OdArray<int32_t>{3, 2, 1}));
  const std::vector<OdGiRecord> records = Draw(t.get());
  const std::vector<size_t> frames = PolylineIndices(records, 5);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_GT(frames[0], TextAt(records, u"r3"));
  EXPECT_LT(frames[0], TextAt(records, u"r4"));
  EXPECT_GT(frames[1], TextAt(records, u"r5"));
  EXPECT_LT(frames[1], TextAt(records, u"r6"));
  EXPECT_GT(frames[2], TextAt(records, u"Sum"));
  // The frames enclose head and rows: 1.8 each.
  const double heights[] = {4 * 1.8, 3 * 1.8, 3 * 1.8};
  for (size_t k = 0; k < 3; ++k) {
    const OdGiRecord& frame = records[frames[k]];
    EXPECT_NEAR(frame.points[0].y - frame.points[1].y, heights[k], 1e-9) << k;
  }
  EXPECT_EQ(PolylineIndices(records, 3).size(), 12u);
}

TEST_F(TableDraw, AZigZagFramePutsEverySecondPagesContentAgainstItsRightSide) {
  for (bool zigZag : {true, false}) {
    SCOPED_TRACE(zigZag);
    TableShape shape = ThreePages();
    shape.width = 200.0;
    YlShTablePtr t = MakeTable(shape);
    t->setBorder(10, 10, 0, 0);
    t->GetHeadCell(0)->setFixedWidth(75);
    t->GetHeadCell(1)->setFixedWidth(75);
    t->setZigZagFrame(zigZag);
    t->calculate();
    ASSERT_NEAR(t->GetWidthTable(), 150, 1e-9);
    const std::vector<OdGiRecord> records = Draw(t.get());
    const std::vector<size_t> frames = PolylineIndices(records, 5);
    ASSERT_EQ(frames.size(), 3u);
    const double second = zigZag ? 240.0 : 210.0;
    EXPECT_NEAR(records[frames[0]].points[0].x, 10, 1e-9);
    EXPECT_NEAR(records[frames[1]].points[0].x, second, 1e-9);
    EXPECT_NEAR(records[frames[2]].points[0].x, 410, 1e-9);
  }
}

TEST_F(TableDraw, ThePageLabelCountsThePagesRightAlignedToTheContent) {
  TableShape shape = ThreePages();
  shape.height = 9.0;  // the label takes a row of 1.66 on every page
  YlShTablePtr t = MakeTable(shape);
  t->setDrawDocumentation(true);
  t->setDrawPageCount(true);
  ASSERT_EQ(t->GetCountRows().size(), 3u);
  const std::vector<OdGiRecord> records = Draw(t.get());
  // The delivered prefix: one blank between it and the page number, as the user reads "Page 2/3".
  EXPECT_EQ(Utf8(t->pageLabel()), "Page");
  const double pageWidth = t->pageWidth();
  for (int page = 0; page < 3; ++page) {
    const std::u16string label = u"Page " + std::u16string(1, char16_t(u'1' + page)) + u"/3";
    SCOPED_TRACE(Utf8(label));
    const OdGiRecord* r = TextRecord(records, label);
    ASSERT_NE(r, nullptr);
    OdGePoint2d size;
    t->textStyle(YlShTable::kDocStyle).measureText(size, label.c_str(), true, 0, false);
    // Every second page stands against its right side: the content starts one border (0) from it.
    const double contentLeft = page * pageWidth + (page == 1 ? pageWidth - t->GetWidthTable() : 0.0);
    EXPECT_NEAR(r->points[0].x + size.x, contentLeft + t->GetWidthTable(), 1e-9);
    EXPECT_NEAR(r->points[0].y, -1.0, 1e-9);  // one text height below the page top
  }
}

TEST_F(TableDraw, TheLogoIsFittedToItsHeightAboveTheTable) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"LOGO"));
  OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId logoId = blocks->add(block.get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 5, 0));
  block->appendOdDbEntity(line.get());
  TableShape shape;
  shape.heads = {u"A"};
  shape.rows = {{u"1"}};
  YlShTablePtr t = MakeTable(shape);
  t->setBorder(3, 0, 1, 0);
  t->setLogoId(logoId);
  t->setLogoHeight(2);
  const double headBaseline = TextRecord(Draw(t.get()), u"A")->points[0].y;
  t->setDrawLogo(true);
  const std::vector<OdGiRecord> records = Draw(t.get());
  // The box 10 x 5 scaled by 2 / 5, its top-left corner at the content's corner (3, -1).
  const OdGiRecord* drawn = nullptr;
  for (const OdGiRecord& r : records)
    if (r.kind == OdGiRecord::kPolyline && r.depth > 0) drawn = &r;  // the block's line
  ASSERT_NE(drawn, nullptr);
  const OdGePoint3d start = drawn->modelTransform * drawn->points[0];
  const OdGePoint3d end = drawn->modelTransform * drawn->points[1];
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(3, -3, 0), OdGeTol(1e-9))) << start.x << ", " << start.y;
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(7, -1, 0), OdGeTol(1e-9))) << end.x << ", " << end.y;
  // What follows moves down by 1.25 logo heights.
  EXPECT_NEAR(TextRecord(records, u"A")->points[0].y, headBaseline - 2.5, 1e-9);
}

TEST_F(TableDraw, CellTextsStandInTheMiddleOfTheRowAndAlignInTheirBlock) {
  OdSmartPtr<DrawProbe> probe(new DrawProbe, kOdRxObjAttach);
  probe->setTableTxtParams(2.5, 1.0, OdDbObjectId(), 256);
  probe->makeTxtStyles();
  const YlTzTextStyle& style = probe->textStyle(YlShTable::kTableStyle);
  TableCell::setRowMarginFactor(0.4);
  TableCell::setColumnMarginFactor(0.4);
  struct Case {
    int32_t alignment;
    const char16_t* text;
    double width, contentWidth;
    std::vector<OdGePoint3d> positions;  // from the cell's top-left (0, 0)
  };
  // Text 2.5 high, margins 1; "mm00" is 8 wide.
  const Case cases[] = {
      {0, u"a\nb", 30, 20, {{1, -4, 0}, {1, -8.5, 0}}},
      {1, u"mm00", 30, 20, {{11, -6.25, 0}}},
      {2, u"mm00", 30, 20, {{21, -6.25, 0}}},
      {3, u"mm00", 30, 20, {{16, -6.25, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    OdGiRecorder recorder;
    probe->drawCellText(recorder.worldDraw(), style, c.alignment, c.text, c.width, 10.0, c.contentWidth,
                        OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
    const std::vector<OdGiRecord>& records = recorder.records();
    ASSERT_EQ(records.size(), c.positions.size());
    for (size_t i = 0; i < records.size(); ++i)
      EXPECT_TRUE(records[i].points[0].isEqualTo(c.positions[i], OdGeTol(1e-9)))
          << records[i].points[0].x << ", " << records[i].points[0].y;
  }
}

TEST_F(TableDraw, AColourOfZeroIsTheTablesOwn) {
  for (uint16_t stored : {uint16_t(0), uint16_t(256), uint16_t(5)}) {
    SCOPED_TRACE(stored);
    TableShape shape;
    shape.heads = {u"A", u"B"};
    shape.rows = {{u"1", u"2"}, {u"3", u"4"}};
    shape.foot = {{u"9", u"9"}};
    YlShTablePtr t = MakeTable(shape);
    t->setColorIndex(3);
    for (auto set : {&YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams, &YlShTable::setColumnTxtParams,
                     &YlShTable::setTableTxtParams})
      (t.get()->*set)(1.0, 1.0, OdDbObjectId(), stored);
    for (auto set : {&YlShTable::setLineFrame, &YlShTable::setLineHead, &YlShTable::setLineSumRow,
                     &YlShTable::setLineHorzLn, &YlShTable::setLineVertLn})
      (t.get()->*set)(false, static_cast<int16_t>(stored), 0.4);
    const std::vector<OdGiRecord> records = Draw(t.get());
    const uint16_t shown = stored == 0 ? 3 : stored;
    size_t drawn = 0;
    for (const OdGiRecord& r : records) {
      if (r.kind != OdGiRecord::kText && r.kind != OdGiRecord::kPolyline) continue;
      EXPECT_EQ(r.traits.color, shown);
      ++drawn;
    }
    EXPECT_GT(drawn, 10u);
  }
}

// A damaged record may carry any number as a weight: the frame draws by layer, known weights stand.
TEST_F(TableDraw, AnUnknownStoredWeightDrawsByLayer) {
  struct Case {
    int32_t stored;
    OdDb::LineWeight drawn;
  } cases[] = {{7699, OdDb::kLnWtByLayer}, {-4, OdDb::kLnWtByLayer}, {12, OdDb::kLnWtByLayer},
               {211, OdDb::kLnWt211}, {-3, OdDb::kLnWtByLwDefault}, {50, OdDb::kLnWt050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TableShape shape;
    shape.heads = {u"A", u"B"};
    shape.rows = {{u"1", u"2"}};
    YlShTablePtr t = MakeTable(shape);
    YlShTable::LineWeights weights;
    weights.fill(c.stored);
    t->setSchemeParams(0, 0, 0, 0, 0, 1, 0, 0, 1, 0, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), weights,
                       Mobrel::kContentBottomRight);
    size_t lines = 0;
    for (const OdGiRecord* r : Polylines(Draw(t.get()), 2)) {
      EXPECT_EQ(r->traits.lineWeight, c.drawn);
      ++lines;
    }
    EXPECT_GE(lines, 3u);
  }
}

TEST_F(TableDraw, AMergedFootCellHandsItsWidthToTheNextWithoutALineBetween) {
  TableShape shape;
  shape.heads = {u"A", u"B", u"C"};
  shape.rows = {{u"1", u"2", u"3"}};
  shape.foot = {{u"", u"Total", u"x"}};
  YlShTablePtr t = MakeTable(shape);
  t->setLineSumRow(false, 256, 0.4);
  t->getFoot().rowAt(0)->cellAt(0)->setMergeWithNext(1);
  t->calculate();
  const double a = t->GetHeadCell(0)->width(), b = t->GetHeadCell(1)->width();
  const std::vector<OdGiRecord> records = Draw(t.get());
  const OdGiRecord* total = TextRecord(records, u"Total");
  ASSERT_NE(total, nullptr);
  // Placed in both columns' width from the first column's left edge.
  const TableCell* cell = t->getFoot().rowAt(1 - 1)->cellAt(1);
  ASSERT_EQ(cell->alignment(), 1);
  const double e = TableCell::textWidth(u"Total", t->textStyle(YlShTable::kFootStyle));
  EXPECT_NEAR(total->points[0].x, (a + b - e) / 2, 1e-9);
  const double footTop = -2 * 1.8;
  EXPECT_EQ(VerticalLinesAt(records, a, footTop), 0u);
  EXPECT_EQ(VerticalLinesAt(records, a + b, footTop), 1u);
}

TEST_F(TableDraw, ALaterPagesFirstRowGetsItsLineAndNoFootNoSumLine) {
  TableShape shape = ThreePages();
  shape.foot.clear();
  shape.height = 8.0;  // three rows a page: [3, 3]
  YlShTablePtr t = MakeTable(shape);
  ASSERT_EQ(t->GetCountRows(), (OdArray<int32_t>{3, 3}));
  const std::vector<OdGiRecord> records = Draw(t.get());
  // Under the head (1.8): the head line alone on the first page; the head line and the row's line on the
  // second.
  const double pageWidth = t->pageWidth();
  auto linesAt = [&](int page, double y) {
    size_t n = 0;
    for (const OdGiRecord* r : Polylines(records, 2)) {
      const double left = std::min(r->points[0].x, r->points[1].x);
      if (std::fabs(r->points[0].y - y) < 1e-9 && std::fabs(r->points[1].y - y) < 1e-9 && left >= page * pageWidth - 1e-9 &&
          left < (page + 1) * pageWidth)
        ++n;
    }
    return n;
  };
  EXPECT_EQ(linesAt(0, -1.8), 1u);
  EXPECT_EQ(linesAt(1, -1.8), 2u);
  // The last row's bottom is the frame's: no sum row line there.
  EXPECT_EQ(linesAt(1, -4 * 1.8), 0u);
  EXPECT_EQ(HorizontalLinesAt(records, -4 * 1.8), 0u);
}

}  // namespace
