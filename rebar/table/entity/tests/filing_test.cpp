// The table's stream: strict round trips, the older layouts of versions 1 to 6 written by a writer of
// the tests' own, a newer version refused, damaged counts and cells refused cleanly, the accessors that
// share fields, and the extended data of older tables.
#include <memory>

#include "DbResBuf.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "TableCellScheme.h"
#include "YlTzException.h"
#include "table_env.h"
#include "win/msgbox.h"

namespace {

OdDbObjectId AddTextStyle(OdDbDatabase* db, const char16_t* name) {
  OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
  OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
  record->setName(name);
  return styles->add(record.get());
}

YlShTable::LineWeights Weights(int32_t first) {
  YlShTable::LineWeights weights;
  for (int i = 0; i < YlShTable::kLineWeightCount; ++i) weights[i] = first + i;
  return weights;
}

// A table with every field away from its default.
YlShTablePtr FullTable(OdDbDatabase* db) {
  TableShape shape;
  shape.heads = {u"Mark", u"Length"};
  shape.rows = {{u"2", u"1.25"}, {u"1", u"3.5"}};
  shape.foot = {{u"Sum", u"4.75"}};
  YlShTablePtr t = MakeTable(shape);
  const OdDbObjectId a = AddTextStyle(db, u"A"), b = AddTextStyle(db, u"B");
  t->setInsPoint(OdGePoint3d(1, 2, 3));
  t->setBorder(1, 2, 3, 4);
  t->setCornerSignSize(5);
  t->setZigZagFrame(false);
  t->setDrawBorderSign(false);
  t->setSchemeRotate(true);
  t->setInscription(u"", true);
  t->setLogoHeight(7);
  t->setDrawLogo(true);
  t->setDrawDocumentation(true);
  t->setDocumentationOnAllPages(true);
  t->setDrawPageCount(true);
  t->appendDocumentationTxt(3);
  t->appendDocumentationTxt(0);
  t->appendDocumentationTxt(u"Project X");
  t->appendDocumentationTxt(50);
  t->setFreeSegStyle(2);
  t->setLineHead(true, 5, 0.25);
  t->setSchemeParams(8, 9, 10, 11, 12, 0.7, 13, 14, 0.9, 15, a, b, OdDbObjectId(), Weights(13),
                     Mobrel::kContentBottomRight);
  return t;
}

// The table's own part in the layout of an older version: the entity levels of `base`, then the fields
// the version has, a body of `bodyRows` rows of one text cell and one column.
struct OldStream {
  int32_t version = 6;
  int bodyRows = 2;
  std::vector<double> rowHeights;
  bool withDocumentation = true;
  int32_t documentationCount = 2;  // another count is written without its entries
};

void WriteOld(OdDbDwgFiler* f, const YlShTable& base, const OldStream& s) {
  base.YlShEntity::dwgOutFields(f);
  f->wrInt32(31);
  f->wrInt32(s.version);
  f->wrPoint3d(OdGePoint3d(1, 2, 0));
  f->wrVector3d(OdGeVector3d(200, 0, 0));
  f->wrVector3d(OdGeVector3d(100, 0, 0));
  for (int i = 0; i < 4; ++i) f->wrVector3d(OdGeVector3d());
  f->wrVector3d(OdGeVector3d::kXAxis);
  f->wrInt8(0);
  std::unique_ptr<TableRow> heading(TextRow({u"Mark"}));
  if (s.version >= 4) {
    TableRowArray head;
    head.appendCopy(*heading);
    head.dwgOut(f);
  } else {
    heading->dwgOut(f);
  }
  TableRowArray().dwgOut(f);  // foot
  TableRowArray body;
  for (int i = 0; i < s.bodyRows; ++i) body.appendRow(TextRow({std::u16string(1, char16_t(u'1' + i))}));
  body.dwgOut(f);
  f->wrInt32(1);
  f->wrInt32(0);  // column order
  for (int i = 0; i < 5; ++i) {
    f->wrVector3d(OdGeVector3d(1, 0, 0));
    f->wrDouble(1.0);
    f->wrHardPointerId(OdDbObjectId());
    f->wrInt16(256);
  }
  f->wrInt32(static_cast<OdInt32>(s.rowHeights.size()));
  for (double h : s.rowHeights) f->wrDouble(h);
  for (int i = 0; i < 5; ++i) {
    f->wrBool(false);
    f->wrInt16(256);
    f->wrDouble(i == 0 ? 0.33 : 0.4);
  }
  for (int i = 0; i < 3; ++i) f->wrVector3d(OdGeVector3d());
  f->wrInt16(0);
  f->wrInt16(0);
  f->wrBool(true);
  f->wrBool(true);
  f->wrBool(false);
  f->wrVector3d(OdGeVector3d());
  f->wrSoftPointerId(OdDbObjectId());
  f->wrString(OdString(u"Title"));
  f->wrBool(true);
  f->wrInt32(0);  // grip counts
  if (s.version >= 2) {
    f->wrVector3d(OdGeVector3d(4, 0, 0));
    f->wrBool(true);
    f->wrHardPointerId(OdDbObjectId());
  }
  if (s.version >= 3) {
    f->wrBool(s.withDocumentation);
    f->wrBool(false);
    f->wrBool(false);
    f->wrVector3d(OdGeVector3d(1, 0, 0));
    f->wrDouble(1.0);
    f->wrHardPointerId(OdDbObjectId());
    f->wrInt16(256);
    f->wrInt32(s.documentationCount);
    if (s.documentationCount != 2) return;
    f->wrInt32(2);
    f->wrInt32(51);
    f->wrString(OdString(u"Drawn by"));
  }
  if (s.version >= 5) f->wrInt32(1);
}

OdResult ReadOld(YlShTable* table, const OldStream& s) {
  OdDbMemoryFilerPtr f = StrictFiler();
  WriteOld(f.get(), *table, s);
  f->rewind();
  const OdResult r = table->dwgInFields(f.get());
  EXPECT_TRUE(r != eOk || f->atEnd()) << "fields left unread in version " << s.version;
  return r;
}

using TableFiling = TableTest;

TEST_F(TableFiling, EveryFieldComesBackStrict) {
  YlShTablePtr t = FullTable(db.get());
  const std::vector<OdUInt8> written = Bytes(t.get());
  OdDbMemoryFilerPtr f = StrictFiler();
  f->setData(written);
  YlShTablePtr back = YlShTable::createObject();
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_TRUE(f->atEnd());
  EXPECT_EQ(Bytes(back.get()), written);
  // An empty inscription is an empty text, not none.
  ASSERT_NE(back->inscription(), nullptr);
  EXPECT_EQ(std::u16string(back->inscription()), u"");
  ASSERT_EQ(back->documentationTxt(), 4);
  EXPECT_EQ(back->documentationTxt(0).code, 3);
  EXPECT_EQ(back->documentationTxt(1).code, 0);
  EXPECT_EQ(back->documentationTxt(1).text, nullptr);
  EXPECT_EQ(std::u16string(back->documentationTxt(2).text), u"Project X");
  EXPECT_EQ(back->documentationTxt(3).code, 50);
  EXPECT_EQ(back->lineWeights(), Weights(13));
  EXPECT_EQ(back->alignMode(), Mobrel::kContentBottomRight);
  EXPECT_EQ(back->getTable().rowCount(), 2);
  EXPECT_EQ(std::u16string(back->getTable().firstRow()->firstCell()->text()), u"1");
  EXPECT_EQ(back->version(), 7);
}

TEST_F(TableFiling, WeightsAndAlignmentAreSignExtendedAndColoursKeepSixteenBits) {
  YlShTablePtr t = FullTable(db.get());
  YlShTable::LineWeights weights = Weights(0);
  weights[2] = -3;
  t->setSchemeParams(0, 0, 0, 0xFFFF, 0, 1, 0, 0x8001, 1, 300, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(),
                     weights, static_cast<Mobrel::TableAlignMode>(-2));
  OdDbMemoryFilerPtr f = StrictFiler();
  t->dwgOutFields(f.get());
  f->rewind();
  YlShTablePtr back = YlShTable::createObject();
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_EQ(back->lineWeights()[2], -3);
  EXPECT_EQ(static_cast<int32_t>(back->alignMode()), -2);
  double a, b, c, wf1, h2, wf2;
  uint16_t line, text1, text2, aux;
  OdDbObjectId s1, s2, lt;
  YlShTable::LineWeights w;
  Mobrel::TableAlignMode mode;
  back->getSchemeParams(a, b, c, line, text1, wf1, h2, text2, wf2, aux, s1, s2, lt, w, mode);
  EXPECT_EQ(line, 0xFFFF);
  EXPECT_EQ(text2, 0x8001);
  EXPECT_EQ(aux, 300);
}

TEST_F(TableFiling, OlderLayoutsTakeWhatTheyHold) {
  struct Case {
    int32_t version;
    bool laidOut;  // the row heights are made again
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, true}, Case{6, false}}) {
    SCOPED_TRACE(c.version);
    YlShTablePtr t = YlShTable::createObject();
    OldStream s;
    s.version = c.version;
    s.rowHeights = {5.0, 6.0, 7.0};  // head and two body rows, not what the rows need
    ASSERT_EQ(ReadOld(t.get(), s), eOk);
    EXPECT_EQ(t->version(), c.version);
    // The single row of the oldest layouts is the head.
    ASSERT_EQ(t->getHead().rowCount(), 1);
    EXPECT_EQ(std::u16string(t->GetHeadCell(0)->text()), u"Mark");
    EXPECT_EQ(t->getTable().rowCount(), 2);
    ASSERT_EQ(t->rowHeights().size(), 3u);
    if (c.laidOut)
      EXPECT_NEAR(t->rowHeights()[1], 1.8, 1e-9);
    else
      EXPECT_EQ(t->rowHeights()[1], 6.0);
    // Version 1 has no logo; later ones do.
    EXPECT_EQ(t->drawLogo(), c.version >= 2);
    EXPECT_EQ(t->logoHeight(), c.version >= 2 ? 4.0 : 0.0);
    if (c.version >= 3) {
      ASSERT_EQ(t->documentationTxt(), 2);
      EXPECT_EQ(t->documentationTxt(0).code, 2);
      EXPECT_EQ(std::u16string(t->documentationTxt(1).text), u"Drawn by");
      EXPECT_TRUE(t->getDrawDocumentation());
    } else {
      EXPECT_EQ(t->documentationTxt(), 0);
    }
    EXPECT_EQ(t->freeSegStyle(), c.version >= 5 ? 1 : 0);
    YlShTable::LineWeights byLayer;
    byLayer.fill(-1);
    EXPECT_EQ(t->lineWeights(), byLayer);
    EXPECT_EQ(t->alignMode(), Mobrel::kPageTopLeft);
    EXPECT_EQ(std::u16string(t->inscription()), u"Title");
  }
}

TEST_F(TableFiling, RowHeightsThatDoNotNumberTheRowsAreMadeAgain) {
  for (int32_t version : {6, 7}) {
    SCOPED_TRACE(version);
    YlShTablePtr t = YlShTable::createObject();
    if (version == 6) {
      OldStream s;
      s.rowHeights = {5.0};  // one height for three rows
      ASSERT_EQ(ReadOld(t.get(), s), eOk);
    } else {
      TableShape shape;
      shape.heads = {u"Mark"};
      shape.rows = {{u"1"}, {u"2"}};
      YlShTablePtr source = MakeTable(shape);
      // A body row more than the heights number, as a body leaves it before its layout.
      std::unique_ptr<TableRow> extra(TextRow({u"3"}));
      source->appendRow(*extra);
      OdDbMemoryFilerPtr f = StrictFiler();
      source->dwgOutFields(f.get());
      f->rewind();
      ASSERT_EQ(t->dwgInFields(f.get()), eOk);
    }
    ASSERT_EQ(t->rowHeights().size(), 1u + t->getTable().rowCount());
    OdArray<int32_t> pages;
    OdGePoint3d corner;
    OdGeVector3d x, y;
    t->alignTopLeftPage(pages, corner, x, y);
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_FALSE(Draw(t.get()).empty());
  }
}

TEST_F(TableFiling, ANewerVersionIsRefusedAndChangesNothingButTheVersion) {
  YlShTablePtr t = FullTable(db.get());
  const std::vector<OdUInt8> before = Bytes(t.get());
  OdDbMemoryFilerPtr f = StrictFiler();
  t->YlShEntity::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(8);
  f->wrPoint3d(OdGePoint3d(9, 9, 9));
  f->rewind();
  EXPECT_EQ(t->dwgInFields(f.get()), eMakeMeProxy);
  EXPECT_EQ(t->version(), 8);
  EXPECT_EQ(Bytes(t.get()), before);
}

TEST_F(TableFiling, DamagedStreamsAreRefusedAndTheTableKeepsWhatItHeld) {
  YlShTablePtr source = FullTable(db.get());
  const std::vector<OdUInt8> good = Bytes(source.get());
  struct Damage {
    const char* what;
    void (*write)(OdDbDwgFiler* f, const YlShTable& base);
    bool reported = false;  // with a message box
  };
  const Damage damages[] = {
      {"column order count beyond the data",
       [](OdDbDwgFiler* f, const YlShTable& base) {
         base.YlShEntity::dwgOutFields(f);
         f->wrInt32(31);
         f->wrInt32(6);
         f->wrPoint3d(OdGePoint3d());
         for (int i = 0; i < 7; ++i) f->wrVector3d(OdGeVector3d());
         f->wrInt8(0);
         for (int i = 0; i < 3; ++i) TableRowArray().dwgOut(f);
         f->wrInt32(1000000);
         f->wrInt32(0);
       }},
      {"a cell kind of no class",
       [](OdDbDwgFiler* f, const YlShTable& base) {
         base.YlShEntity::dwgOutFields(f);
         f->wrInt32(31);
         f->wrInt32(7);
         f->wrPoint3d(OdGePoint3d());
         for (int i = 0; i < 7; ++i) f->wrVector3d(OdGeVector3d());
         f->wrInt8(0);
         TableRowArray().dwgOut(f);
         TableRowArray().dwgOut(f);
         f->wrInt32(1);  // body: one row of one cell of kind 7
         f->wrInt32(0);
         f->wrInt32(1);
         f->wrInt32(1);
         f->wrInt32(0);
         f->wrBool(false);
         f->wrInt32(1);
         const uint8_t kind[4] = {7, 0, 0, 0};
         f->wrBytes(kind, 4);
       },
       true},
      {"documentation count beyond the data",
       [](OdDbDwgFiler* f, const YlShTable& base) {
         OldStream s;
         s.documentationCount = 0x7fffffff;
         WriteOld(f, base, s);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    OdDbMemoryFilerPtr in = StrictFiler();
    in->setData(good);
    YlShTablePtr t = YlShTable::createObject();
    ASSERT_EQ(t->dwgInFields(in.get()), eOk);
    OdDbMemoryFilerPtr f = StrictFiler();
    d.write(f.get(), *t);
    f->rewind();
    win::msgBoxClear();
    EXPECT_EQ(t->dwgInFields(f.get()), eDwgObjectImproperlyRead);
    // A cell of no class is told to the user, by its own text; damage of the counts is not.
    const std::vector<win::MsgBoxRecord> boxes = win::msgBoxLog();
    if (d.reported) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, YlRcException(nullptr, 0, nullptr, nullptr, 15004).messageText());
      EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(Bytes(t.get()), good);
    EXPECT_EQ(std::u16string(t->inscription()), u"");
    EXPECT_EQ(t->documentationTxt(), 4);
  }
}

TEST_F(TableFiling, ReadingAgainReplacesTheRows) {
  YlShTablePtr t = FullTable(db.get());
  const std::vector<OdUInt8> bytes = Bytes(t.get());
  for (int round = 0; round < 2; ++round) {
    OdDbMemoryFilerPtr f = StrictFiler();
    f->setData(bytes);
    ASSERT_EQ(t->dwgInFields(f.get()), eOk);
  }
  EXPECT_EQ(t->getHead().rowCount(), 1);
  EXPECT_EQ(t->getTable().rowCount(), 2);
  EXPECT_EQ(t->getFoot().rowCount(), 1);
  EXPECT_EQ(Bytes(t.get()), bytes);
}

TEST_F(TableFiling, SchemeParamsShareTheTableTextsWidthFactorAndStyle) {
  const OdDbObjectId a = AddTextStyle(db.get(), u"A"), b = AddTextStyle(db.get(), u"B");
  YlShTablePtr t = YlShTable::createObject();
  t->setTableTxtParams(2.5, 0.8, a, 3);
  t->setSchemeParams(1, 2, 3, 4, 5, 0.6, 7, 8, 0.9, 10, b, a, OdDbObjectId(), Weights(0), Mobrel::kPageTopLeft);
  double height, widthFactor;
  OdDbObjectId style;
  int32_t colour;
  t->getTableTxtParams(height, widthFactor, style, colour);
  EXPECT_EQ(height, 2.5);
  EXPECT_EQ(widthFactor, 0.6);
  EXPECT_EQ(style, b);
  EXPECT_EQ(colour, 3);
}

TEST_F(TableFiling, AHeadRowSetBelowZeroMakesTheHead) {
  YlShTablePtr t = YlShTable::createObject();
  std::unique_ptr<TableRow> row(TextRow({u"A", u"B"}));
  t->setHeadRow(*row, -1);
  ASSERT_EQ(t->getHead().rowCount(), 1);
  EXPECT_EQ(t->getHead().firstRow()->cellCount(), 2);
  t->setHeadRow(*row, 2);
  EXPECT_EQ(t->getHead().rowCount(), 3);
  EXPECT_EQ(t->getHead().rowAt(1)->cellCount(), 0);
}

// ---- extended data of older tables

class Migration : public TableTest {
protected:
  YlShTablePtr OldTable() {
    YlShTablePtr t = YlShTable::createObject();
    OldStream s;
    EXPECT_EQ(ReadOld(t.get(), s), eOk);
    return t;
  }
  static void SetOtherData(YlShTable* t, bool applied) {
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"YLSHTABLE_OTHERDATA"));
    OdResBufPtr tail = head;
    auto add = [&](OdResBufPtr rb) { tail = tail->insert(rb.get()); };
    OdResBufPtr handle = OdResBuf::newRb(1005);
    handle->setHandle(OdDbHandle(OdString(u"1A")));
    add(handle);
    for (int i = 0; i < 12; ++i) add(OdResBuf::newRb(1071, OdInt32(i == 3 ? 500 : 5 * i)));
    add(OdResBuf::newRb(1071, OdInt32(4)));
    add(OdResBuf::newRb(1042, 2.5));
    if (applied) add(OdResBuf::newRb(1070, OdInt32(1)));
    t->setXData(head.get());
  }
  static std::vector<double> Offsets(const YlShTable* t) {
    std::vector<double> o;
    int32_t doubled, colour;
    double offset;
    for (auto get : {&YlShTable::getLineFrame, &YlShTable::getLineHead, &YlShTable::getLineSumRow,
                     &YlShTable::getLineHorzLn, &YlShTable::getLineVertLn}) {
      (t->*get)(doubled, colour, offset);
      o.push_back(offset);
    }
    return o;
  }
  static int Markers(const YlShTable* t) {
    int n = 0;
    for (OdResBufPtr rb = t->xData(u"YLSHTABLE_OTHERDATA"); !rb.isNull(); rb = rb->next())
      if (rb->restype() == 1070) ++n;
    return n;
  }
};

TEST_F(Migration, ExtendedDataIsAppliedOnce) {
  YlShTablePtr t = OldTable();
  SetOtherData(t.get(), false);
  t->applyXDataOnGlobs();
  // The font measures capitals 1.0 and a descender 0.3 of the size.
  const std::vector<double> once = Offsets(t.get());
  EXPECT_NEAR(once[0], 0.3, 1e-9);
  EXPECT_NEAR(once[1], 0.55, 1e-9);
  EXPECT_NEAR(once[2], 0.55, 1e-9);
  EXPECT_NEAR(once[3], 0.55, 1e-9);
  EXPECT_NEAR(once[4], 0.4, 1e-9);
  EXPECT_EQ(Markers(t.get()), 1);
  YlShTable::LineWeights expected{0, 5, 10, -1, 20, 25, 30, 35, 40, 45, 50, 55, -1};
  EXPECT_EQ(t->lineWeights(), expected);
  EXPECT_EQ(t->alignMode(), Mobrel::kContentBottomRight);
  t->applyXDataOnGlobs();
  EXPECT_EQ(Offsets(t.get()), once);
  EXPECT_EQ(Markers(t.get()), 1);
  EXPECT_EQ(t->lineWeights(), expected);
}

TEST_F(Migration, WithoutExtendedDataTheMarginsChangeOnce) {
  YlShTablePtr t = OldTable();
  t->applyXDataOnGlobs();
  const std::vector<double> once = Offsets(t.get());
  EXPECT_NEAR(once[1], 0.55, 1e-9);
  t->applyXDataOnGlobs();
  EXPECT_EQ(Offsets(t.get()), once);
  EXPECT_EQ(t->lineWeights()[0], -1);
}

TEST_F(Migration, AppliedDataSetsTheWeightsButNotTheMargins) {
  YlShTablePtr t = OldTable();
  SetOtherData(t.get(), true);
  const std::vector<double> before = Offsets(t.get());
  t->applyXDataOnGlobs();
  EXPECT_EQ(Offsets(t.get()), before);
  EXPECT_EQ(t->lineWeights()[1], 5);
  EXPECT_EQ(Markers(t.get()), 1);
}

TEST_F(Migration, ATableOfTheCurrentVersionKeepsItsWeights) {
  YlShTablePtr t = FullTable(db.get());
  SetOtherData(t.get(), false);
  const std::vector<OdUInt8> before = Bytes(t.get());
  t->applyXDataOnGlobs();
  EXPECT_EQ(Bytes(t.get()), before);
  EXPECT_EQ(t->lineWeights(), Weights(13));
}

}  // namespace

namespace {

// What the drawing files name the class by; registering it twice is refused.
TEST_F(TableFiling, TheClassIsRegisteredAsTheDrawingsKnowIt) {
  const OdRxClass* c = YlShTable::desc();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), OdString(u"YlShTable"));
  EXPECT_EQ(c->myParent(), YlShEntity::desc());
  EXPECT_EQ(c->dxfName(), OdString(u"YLSHTABLE"));
  EXPECT_EQ(c->appName(), OdString(u"YlShTable | Description: MOBREL+ RC"));
  int maintenance = 0;
  EXPECT_EQ(c->getClassVersion(&maintenance), 31);
  EXPECT_EQ(maintenance, 7);
  EXPECT_EQ(c->proxyFlags(), 125);
  try {
    YlShTable::rxInit();
    ADD_FAILURE() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
}

}  // namespace
