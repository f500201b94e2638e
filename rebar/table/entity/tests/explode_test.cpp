// The table's explode: what a table yields (lines of frames, corner marks and doubled lines, one text per
// text line), the text style records it finds or makes, and the capturing context on its own: rotations,
// block references under a pushed transform, the transform stack and light polylines.
#include <cmath>
#include <memory>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "OdError.h"
#include "TableExplode.h"
#include "table_env.h"

namespace {

using TableExplode = TableTest;

struct Yield {
  size_t lines = 0, texts = 0, others = 0;
  std::vector<std::u16string> strings;
};

Yield Count(const OdRxObjectPtrArray& pieces) {
  Yield y;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    if (OdDbLine::cast(pieces[i].get()))
      ++y.lines;
    else if (const OdDbText* text = OdDbText::cast(pieces[i].get()).get()) {
      ++y.texts;
      y.strings.emplace_back(text->textString().c_str());
    } else
      ++y.others;
  }
  return y;
}

YlShTablePtr TwoColumns(const std::u16string& cell = u"1") {
  TableShape shape;
  shape.heads = {u"A", u"B"};
  shape.rows = {{cell, u"2"}};
  return MakeTable(shape);
}

TEST_F(TableExplode, ATableYieldsLinesAndOneTextPerTextLine) {
  // The heading row's column line and head line, the body's column line, the frame (4) and the corner
  // marks (8).
  struct Case {
    const char* what;
    bool borderSign, doubledHead;
    std::u16string cell;
    size_t lines, texts;
  };
  const Case cases[] = {
      {"plain", true, false, u"1", 15, 4},
      {"without corner marks", false, false, u"1", 7, 4},
      {"a doubled head line", true, true, u"1", 16, 4},
      {"a two-line cell", true, false, u"1\n3", 15, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlShTablePtr t = TwoColumns(c.cell);
    t->setDrawBorderSign(c.borderSign);
    t->setLineHead(c.doubledHead, 256, 0.4);
    t->calculate();
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(t->explode(pieces), eOk);
    const Yield y = Count(pieces);
    EXPECT_EQ(y.lines, c.lines);
    EXPECT_EQ(y.texts, c.texts);
    EXPECT_EQ(y.others, 0u);
  }
}

TEST_F(TableExplode, TextsTakeTheTablesTraitsAndAnExistingStyleStaysAsItIs) {
  YlShTablePtr t = TwoColumns();
  // Colours of 0 are the table's own.
  t->setColorIndex(4);
  for (auto set : {&YlShTable::setHeadTxtParams, &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams})
    (t.get()->*set)(1.0, 1.0, OdDbObjectId(), 0);
  for (auto set : {&YlShTable::setLineFrame, &YlShTable::setLineHead, &YlShTable::setLineHorzLn,
                   &YlShTable::setLineVertLn})
    (t.get()->*set)(false, 0, 0.4);
  OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject();
  const OdDbObjectId standard = db->getTEXTSTYLE();
  OdDbTextStyleTableRecordPtr before = standard.safeOpenObject();
  const double size = before->textSize(), xScale = before->xScale();
  const unsigned records = [&] {
    unsigned n = 0;
    for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }();
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(t->explode(pieces), eOk);
  size_t texts = 0;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    OdDbEntity* e = OdDbEntity::cast(pieces[i].get()).get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->colorIndex(), 4);
    if (const OdDbText* text = OdDbText::cast(e).get()) {
      ++texts;
      EXPECT_EQ(text->textStyle(), standard);
      EXPECT_NEAR(text->height(), 1.0, 1e-12);
    }
  }
  EXPECT_EQ(texts, 4u);
  OdDbTextStyleTableRecordPtr after = standard.safeOpenObject();
  EXPECT_EQ(after->textSize(), size);
  EXPECT_EQ(after->xScale(), xScale);
  unsigned now = 0;
  for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) ++now;
  EXPECT_EQ(now, records);
}

TEST_F(TableExplode, AMissingStyleIsMadeWithTheStylesSettings) {
  OdGiTextStyle style;
  style.setStyleName(OdString(u"SCHEDULE"));
  style.setTextSize(2.5);
  style.setXScale(0.8);
  style.setObliquingAngle(0.1);
  const OdDbObjectId id = ExplodeTextStyleRecord(style);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(ExplodeTextStyleRecord(style), id);  // found the second time
  OdDbTextStyleTableRecordPtr record = id.safeOpenObject();
  EXPECT_EQ(std::u16string(record->getName().c_str()), u"SCHEDULE");
  EXPECT_NEAR(record->textSize(), 2.5, 1e-12);
  EXPECT_NEAR(record->xScale(), 0.8, 1e-12);
  EXPECT_NEAR(record->obliquingAngle(), 0.1, 1e-12);
  // Without a working drawing the text keeps the default style.
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  EXPECT_TRUE(ExplodeTextStyleRecord(style).isNull());
  oddbHostAppServices()->setWorkingDatabase(db.get());
}

TEST_F(TableExplode, ATextBelowTheXAxisTurnsTheOtherWay) {
  OdRxObjectPtrArray pieces;
  ExplodeWorldDraw capture(pieces);
  OdGiTextStyle style;
  style.setTextSize(1.0);
  const double angle = -M_PI / 6;
  const OdGeVector3d direction(std::cos(angle), std::sin(angle), 0);
  capture.geometry().text(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, direction, u"x", -1, false, &style);
  capture.geometry().text(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, direction, 2.0, 0.5, 0.0, OdString(u"y"));
  ASSERT_EQ(pieces.size(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    const OdDbText* text = OdDbText::cast(pieces[i].get()).get();
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(std::sin(text->rotation()), -0.5, 1e-9);
    EXPECT_NEAR(std::cos(text->rotation()), std::cos(angle), 1e-9);
  }
  EXPECT_NEAR(OdDbText::cast(pieces[1].get())->height(), 2.0, 1e-12);
}

TEST_F(TableExplode, ABlockDrawnUnderAPushedTransformBecomesAReference) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"LOGO"));
  OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId blockId = blocks->add(block.get());
  OdRxObjectPtrArray pieces;
  ExplodeWorldDraw capture(pieces);
  capture.traits().setColor(2);
  capture.geometry().pushModelTransform(OdGeMatrix3d::scaling(0.5, OdGePoint3d(4, 4, 0)));
  capture.geometry().draw(block.get());
  capture.geometry().popModelTransform();
  // A push and two pops: the second does nothing.
  capture.geometry().pushModelTransform(OdGeVector3d(10, 0, 0));
  capture.geometry().popModelTransform();
  capture.geometry().popModelTransform();
  EXPECT_EQ(capture.geometry().getModelToWorldTransform(), OdGeMatrix3d::kIdentity);
  const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
  capture.geometry().polyline(2, line);
  ASSERT_EQ(pieces.size(), 2u);
  const OdDbBlockReference* reference = OdDbBlockReference::cast(pieces[0].get()).get();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->blockTableRecord(), blockId);
  EXPECT_EQ(reference->colorIndex(), 2);
  EXPECT_NEAR(reference->scaleFactors().sx, 0.5, 1e-12);
  EXPECT_TRUE(reference->position().isEqualTo(OdGePoint3d(2, 2, 0)));
  const OdDbLine* drawn = OdDbLine::cast(pieces[1].get()).get();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->endPoint(), OdGePoint3d(1, 0, 0));
}

// A light polyline primitive, with or without a database polyline behind it.
class Pline : public OdGiPolyline {
public:
  explicit Pline(OdRxObjectPtr behind) : m_behind(behind) {}
  void addRef() override {}
  void release() override {}
  unsigned int numVerts() const override { return 2; }
  bool isClosed() const override { return false; }
  OdGeVector3d normal() const override { return OdGeVector3d::kZAxis; }
  double thickness() const override { return 0.0; }
  double elevation() const override { return 0.0; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool isOnlyLines() const override { return true; }
  void getPointAt(unsigned int i, OdGePoint2d& p) const override { p.set(i, 0); }
  double getBulgeAt(unsigned int) const override { return 0.0; }
  void getWidthsAt(unsigned int, double& s, double& e) const override { s = e = 0.0; }
  SegType segType(unsigned int) const override { return kLine; }
  void getLineSegAt(unsigned int, OdGeLineSeg3d&) const override {}
  void getArcSegAt(unsigned int, OdGeCircArc3d&) const override {}
  OdRxObjectPtr getDbPolyline() const override { return m_behind; }

private:
  OdRxObjectPtr m_behind;
};

TEST_F(TableExplode, ALightPolylineIsCopiedAndOneOfAnotherClassIsRefused) {
  OdDbPolylinePtr source = OdDbPolyline::createObject();
  source->addVertexAt(0, OdGePoint2d(0, 0));
  source->addVertexAt(1, OdGePoint2d(3, 0));
  source->addVertexAt(2, OdGePoint2d(3, 3));
  OdRxObjectPtrArray pieces;
  ExplodeWorldDraw capture(pieces);
  capture.geometry().pushModelTransform(OdGeVector3d(0, 5, 0));
  capture.geometry().pline(Pline(source.get()));
  ASSERT_EQ(pieces.size(), 1u);
  const OdDbPolyline* copy = OdDbPolyline::cast(pieces[0].get()).get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source.get());
  ASSERT_EQ(copy->numVerts(), 3u);
  OdGePoint3d last;
  copy->getPointAt(2, last);
  EXPECT_TRUE(last.isEqualTo(OdGePoint3d(3, 8, 0)));
  for (OdRxObjectPtr wrong : {OdRxObjectPtr(), OdRxObjectPtr(OdDbLine::createObject().get())}) {
    try {
      capture.geometry().pline(Pline(wrong));
      ADD_FAILURE() << "no error";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotThatKindOfClass);
    }
  }
  EXPECT_EQ(pieces.size(), 1u);
}

// A table whose drawing ends with a light polyline of no database polyline.
class PlineTable : public YlShTable {
public:
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    YlShTable::subWorldDraw(wd);
    wd->geometry().pline(Pline(OdRxObjectPtr()));
    return true;
  }
};

TEST_F(TableExplode, AWrongPolylineEndsTheExplodeWithNothingHandedBack) {
  OdSmartPtr<PlineTable> t(new PlineTable, kOdRxObjAttach);
  std::unique_ptr<TableRow> heading(TextRow({u"A"}));
  t->appendHeadRow(*heading);
  std::unique_ptr<TableRow> row(TextRow({u"1"}));
  t->appendRow(*row);
  t->calculate();
  OdRxObjectPtrArray pieces;
  OdRxObjectPtr kept(OdDbLine::createObject().get());
  pieces.append(kept);  // what the caller held stays
  EXPECT_EQ(t->explode(pieces), eNotThatKindOfClass);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].get(), kept.get());
}

TEST_F(TableExplode, ADamagedTableThatTheKitCannotPlaceExplodesIntoNothing) {
  YlShTablePtr t = TwoColumns();
  t->setInsPoint(OdGePoint3d(std::nan(""), 0, 0));
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(t->explode(pieces), eInvalidInput);
  EXPECT_TRUE(pieces.isEmpty());
}

}  // namespace
