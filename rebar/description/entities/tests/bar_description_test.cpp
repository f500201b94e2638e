// The bar description: its record (versions, damaged counts, strict round trips through a memory filer and
// a drawing, a proxy without the plug-in, the DXF audited), its copies, texts and masks, and the first and last bar.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "DbFile.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// Shared ground for the tests below: the plug-in is loaded once for the suite, filled() builds a
// description whose values differ from those of a fresh one, and recordOf() turns an object into
// bytes, so that two states can be compared in one step. The last test unloads the plug-in and
// loads it again, so it must leave it loaded for whatever runs next.
class BarDescription : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
    // Remembers whether the plug-in was absent before this suite. TearDownTestSuite unloads it on
    // that condition, so a plug-in that something else loaded earlier stays in place. The lookup
    // goes by the bare file name, the load by the full path.
    loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull();
    if (loadedHere) {
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
    }
  }
  static void TearDownTestSuite() {
    if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  }
  static bool loadedHere;

  // Texts, two nodes of lines, schemes, a bar range and every flag off its default.
  static YlShBarDescriptionPtr filled() {
    OdGePoint3dArray points;
    points.append(OdGePoint3d(1, 0, 0));
    points.append(OdGePoint3d(2, 0, 0));
    OdArray<OdInt32> markers;
    markers.append(1);
    markers.append(2);
    YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(5, 5, 0), points, markers, OdDbObjectId(), u"&N&P&D1",
                                                   u"&A1", false),
                            kOdRxObjAttach);
    d->addInnerText(u"x");
    // The node has to exist before the next call, which puts a line with marker 7 into node 1.
    // Counted through both nodes, that line has index 2.
    d->appendNode(new YlShRefLineNode());
    d->appendRefLine(1, new YlShRefLine(OdGePoint3d(3, 3, 0), OdGePoint3d(4, 3, 0), 7));
    d->setFirstLastBar(2, 9);
    d->setSuppressFlag(true);
    d->setIsDescPerPart(true);
    d->setAutoMode(false);
    // A shift on string 2 that is not zero lets CopiesForOneLine see that a copy starts with zero
    // shifts and does not take over those of its source.
    d->setShiftVectorAt(2, OdGeVector3d(0.5, 0, 0));
    return d;
  }

  // The bytes hold what the object files and nothing else, so equal results mean equal filed
  // state, not equal members. The filer gets neither a database nor a filer type here.
  static std::vector<OdUInt8> recordOf(const OdDbObject& o) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setStrict(true);
    o.dwgOutFields(f.get());
    return f->data();
  }
};
bool BarDescription::loadedHere = false;

// The record of `d` with its level version and the fields after the inner texts changed as given.
struct LevelEdits {
  OdInt32 version = 7;
  OdInt32 innerCount = -100;  // as the object has it
  OdInt32 schemeCount = -100;
};

// Writes the record by hand so that one value can be wrong while everything around it stays well
// formed. The field order must match what the class reads: a field added to the class's record has
// to be added here too, under its version.
OdDbMemoryFilerPtr levelRecord(const YlShBarDescription& d, const LevelEdits& e) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  // The qualified call skips virtual dispatch and writes just the part of the base class. An
  // ordinary call would write the whole record, this level included.
  d.YlShDescription::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(e.version);
  f->wrBool(true);
  f->wrSoftPointerId(OdDbObjectId());
  f->wrBool(true);
  f->wrBool(true);
  // Changes the announced count alone; the loop below still writes as many texts as the object
  // has. With innerCount 3 and a filled() description, the record promises three texts and holds
  // two.
  f->wrInt32(e.innerCount != -100 ? e.innerCount : d.innerCount());
  for (int i = 0; i < d.innerCount(); ++i) d.innerText(i)->dwgOutFields(f.get());
  f->wrDouble(2.5);
  f->wrHardPointerId(OdDbObjectId());
  f->wrVector3d(OdGeVector3d(3, 0, 0));
  for (int i = 0; i < 4; ++i) f->wrHardPointerId(OdDbObjectId());
  OdDbXrecord::createObject()->dwgOutFields(f.get());
  f->wrDouble(4.0);
  f->wrBool(true);
  // No scheme ids follow, whatever the count says. Zero is therefore the one consistent value, and
  // 1000000 announces ids that the record does not contain.
  f->wrInt32(e.schemeCount != -100 ? e.schemeCount : 0);
  f->wrBool(false);
  f->wrBool(true);
  f->wrDouble(1.5);
  // Each version adds one flag at the end: 5 has neither, 6 the reserved flag, 7 the per-part flag
  // as well. Version 8 is written like 7 and version 3 like 5, so in those two records the version
  // number is what gets refused.
  if (e.version >= 6) f->wrBool(true);
  if (e.version >= 7) f->wrBool(true);
  // Writing leaves the filer at its end; going back to the start lets the caller hand it straight
  // to dwgInFields.
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}

TEST_F(BarDescription, StrictRoundTripThroughAMemoryFiler) {
  YlShBarDescriptionPtr d = filled();
  const std::vector<OdUInt8> bytes = recordOf(*d);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes.data(), bytes.size());
  YlShBarDescriptionPtr back = YlShBarDescription::createObject();
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  // Shows that the reader took exactly as much as the writer put down. A field skipped at the end
  // would leave bytes over, even if each getter below gave the right answer.
  EXPECT_TRUE(f->atEnd());
  EXPECT_EQ(recordOf(*back), bytes);
  EXPECT_EQ(back->innerCount(), 2);
  EXPECT_EQ(back->length(), 4);
  EXPECT_EQ(back->refLineCount(), 3);
  OdInt32 first = 0, last = 0;
  ASSERT_TRUE(back->getFirstLastBar(first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 9);
  EXPECT_TRUE(back->getIsDescPerPart());
  EXPECT_FALSE(back->isCircular());
}

TEST_F(BarDescription, RecordVersions) {
  // Version 5: no reserved flag and no per-part flag; written back as 7 with both false.
  {
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    // Naming just the first member sets the version and keeps the true counts. The temporary filer
    // lives until the whole expression ends, so passing its raw pointer into the read is fine.
    ASSERT_EQ(d->dwgInFields(levelRecord(*filled(), {5}).get()), eOk);
    EXPECT_FALSE(d->reservedFlag());
    EXPECT_FALSE(d->getIsDescPerPart());
    EXPECT_DOUBLE_EQ(d->halfBoxWidth(), 1.5);
    const std::vector<OdUInt8> bytes = recordOf(*d);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setData(bytes.data(), bytes.size());
    // Reads the base part back into the same object merely to move the filer on to this level's
    // own fields, where 31 and the version stand. The object is not used after that.
    d->YlShDescription::dwgInFields(f.get());
    EXPECT_EQ(f->rdInt32(), 31);
    EXPECT_EQ(f->rdInt32(), 7);
  }
  // 6 and 7 read their flags.
  YlShBarDescriptionPtr seven = YlShBarDescription::createObject();
  ASSERT_EQ(seven->dwgInFields(levelRecord(*filled(), {7}).get()), eOk);
  EXPECT_TRUE(seven->reservedFlag() && seven->getIsDescPerPart());
  // Outside 4 to 7: a proxy.
  for (OdInt32 version : {3, 8}) {
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    EXPECT_EQ(d->dwgInFields(levelRecord(*filled(), {version}).get()), eMakeMeProxy) << version;
  }
}

TEST_F(BarDescription, DamagedCountsAreRefusedAndTheObjectStays) {
  // Two texts and no schemes would be right. The rows try one text too many, a negative number of
  // texts, a negative number of schemes, and a scheme count far beyond the record's length.
  const struct {
    OdInt32 inner, schemes;
  } rows[] = {{3, 0}, {-1, 0}, {2, -1}, {2, 1000000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.inner << " " << row.schemes);
    YlShBarDescriptionPtr d = filled();
    const std::vector<OdUInt8> before = recordOf(*d);
    LevelEdits e;
    e.innerCount = row.inner;
    e.schemeCount = row.schemes;
    EXPECT_EQ(d->dwgInFields(levelRecord(*filled(), e).get()), eInvalidInput);
    // A refused read must be without effect. The description was filled beforehand, so values
    // taken over before the bad count was noticed would show up as different bytes.
    EXPECT_EQ(recordOf(*d), before);
  }
  // More inner texts than strings: the description level has one string only.
  YlShBarDescriptionPtr one(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(), 1, OdDbObjectId()), kOdRxObjAttach);
  one->addInnerText(u"y");
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  // Takes a string away while the inner text entities stay, so the record written next has more
  // texts than strings to put in them.
  one->removeString(1);
  EXPECT_EQ(d->dwgInFields(levelRecord(*one, {}).get()), eInvalidInput);
  // No inner texts and no schemes is a valid record.
  YlShBarDescriptionPtr empty = YlShBarDescription::createObject();
  LevelEdits none;
  none.innerCount = 0;
  // Reads into the object that has just refused a record: a failed read must leave it able to take
  // a good one.
  EXPECT_EQ(d->dwgInFields(levelRecord(*empty, none).get()), eOk);
  EXPECT_EQ(d->innerCount(), 0);
}

TEST_F(BarDescription, InnerTextEntitiesAreReusedAndReplaced) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  TZDataItemingBar bar;
  d->setSummaryData(bar, u"&N", OdDbObjectId());
  // The address stands for the entity's identity: three more calls must refill this entity, not
  // create others. The pointer belongs to the description and must not be used after the read
  // below, which replaces the entities.
  const OdDbText* first = d->innerText(0);
  for (int i = 0; i < 3; ++i) d->setSummaryData(bar, u"&N", OdDbObjectId());
  EXPECT_EQ(d->innerText(0), first);
  EXPECT_EQ(d->innerCount(), 1);
  // A read replaces the entities with those of the record.
  YlShBarDescriptionPtr source = filled();
  // innerText() hands out a const pointer, hence the cast. The position marks the second text,
  // which the target did not have before, so finding it there proves that it came from the record.
  const_cast<OdDbText*>(source->innerText(1))->setPosition(OdGePoint3d(4, 2, 0));
  ASSERT_EQ(d->dwgInFields(levelRecord(*source, {}).get()), eOk);
  ASSERT_EQ(d->innerCount(), 2);
  EXPECT_EQ(d->innerText(1)->position(), OdGePoint3d(4, 2, 0));
}

TEST_F(BarDescription, CopiesForOneLine) {
  YlShBarDescriptionPtr source = filled();
  // Lines 0 and 1 are in node 0, line 2 in node 1; 3 names none.
  const struct {
    OdInt32 index;
    OdInt32 lines;
    OdInt32 marker;
  } rows[] = {{1, 1, 2}, {2, 1, 7}, {3, 0, 0}, {-1, 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    YlShBarDescriptionPtr copy(new YlShBarDescription(*source, row.index), kOdRxObjAttach);
    EXPECT_EQ(copy->refLineCount(), row.lines);
    if (row.lines) EXPECT_EQ(copy->refLineAt(0, 0)->marker(), row.marker);
    ASSERT_EQ(copy->length(), 4);
    EXPECT_EQ(copy->innerCount(), 2);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(OdString(copy->operator[](i).getString()), OdString(source->operator[](i).getString()));
      EXPECT_TRUE(copy->getShiftVectorAt(i).isZeroLength());
    }
    OdInt32 a, b;
    // The source has the range 2 to 9 and the per-part flag set; a copy for one line takes over
    // neither.
    EXPECT_FALSE(copy->getFirstLastBar(a, b));
    EXPECT_FALSE(copy->getIsDescPerPart());
    EXPECT_FALSE(copy->isCircular());
  }
}

TEST_F(BarDescription, MasksAndMarkers) {
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(), 1, OdDbObjectId(), u"abcd", u"efg"),
                          kOdRxObjAttach);
  // Eight characters and the terminator fill the nine places. The mask "abcd\efg" needs just as
  // many, so a size of 8 is one short: the call must refuse and leave the buffer alone, not cut
  // the mask off.
  char16_t buffer[9] = u"untouche";
  EXPECT_EQ(d->getDescriptionMask(buffer, 8), eInvalidInput);
  EXPECT_EQ(OdString(buffer), OdString(u"untouche"));
  EXPECT_EQ(d->getDescriptionMask(buffer, 9), eOk);
  EXPECT_EQ(OdString(buffer), OdString(u"abcd\\efg"));
  // Marker 1 is the bubble; with one inner text no marker is an inner text.
  const OdInt32 types[] = {1, 3, 3, 4};
  for (OdInt32 m = 1; m <= 4; ++m) EXPECT_EQ(d->getMarkerType(m), types[m - 1]) << m;
  EXPECT_EQ(d->getMarkerType(0), 0);
  // Both kinds of text stop at two. The two masks given to the constructor already fill the outer
  // places, while the inner side still has room for one more.
  EXPECT_FALSE(d->addOuterText(u"third"));
  EXPECT_TRUE(d->addInnerText(u"second"));
  EXPECT_FALSE(d->addInnerText(u"third"));

  // Split at the first backslash only.
  TZDataItemingBar bar;
  d->setSummaryData(bar, u"a\\b\\c", OdDbObjectId());
  OdString upper, lower;
  d->getMasks(upper, lower);
  EXPECT_EQ(upper, OdString(u"a"));
  EXPECT_EQ(lower, OdString(u"b\\c"));
  EXPECT_FALSE(d->getAutoMode());
  // The lower mask is now "b\c". A plain letter does not count as the code; the "&B" set next
  // does.
  EXPECT_FALSE(d->containsB());
  // A null lower mask is allowed and adds no string of its own, which leaves two strings in all.
  d->setMaskStrings(u"&B", nullptr);
  EXPECT_TRUE(d->containsB());
  EXPECT_EQ(d->length(), 2);
}

TEST_F(BarDescription, SettingsGoBackAsTheyCame) {
  // The values differ from field to field among those of a kind, such as 2, 3 and 4 for the three
  // marks, so that two settings swapped on the way through would be noticed.
  TZDataItemingBar in;
  in.AttachLine = true;
  in.AttachLineLength = 0.007;
  in.AttachLinePerpToText = true;
  in.BoundMark = 2;
  in.BoundMarkOnObject = 3;
  in.BoundMarkFree = 4;
  in.BoundMarkSize = 0.002;
  in.DistDescFromEdge = 0.003;
  in.TextAngle = 0.25;
  in.TextHeightDescItem = 0.004;
  in.TextHeightNumItem = 0.006;
  in.WidthFactorDescItem = 0.7;
  in.WidthFactorNumItem = 0.9;
  // Both the circle's size and its factor are set in each round, and DiaType decides which of them
  // counts. A new description per round keeps the first round's choice out of the second.
  for (int fixed : {0, 1}) {
    SCOPED_TRACE(fixed);
    in.DiaType = fixed;
    in.DiaCircle = 0.02;
    in.DiaCircleMultHeight = 1.75;
    YlShBarDescriptionPtr d = YlShBarDescription::createObject();
    d->setupDescription(in);
    EXPECT_EQ(d->fixedSize(), fixed == 1);
    TZDataItemingBar out;
    d->getSettings(out);
    EXPECT_EQ(out.AttachLine, in.AttachLine);
    EXPECT_EQ(out.AttachLinePerpToText, in.AttachLinePerpToText);
    EXPECT_EQ(out.BoundMark, 2);
    EXPECT_EQ(out.BoundMarkOnObject, 3);
    EXPECT_EQ(out.BoundMarkFree, 4);
    EXPECT_NEAR(out.AttachLineLength, in.AttachLineLength, 1e-9);
    EXPECT_NEAR(out.BoundMarkSize, in.BoundMarkSize, 1e-9);
    EXPECT_NEAR(out.DistDescFromEdge, in.DistDescFromEdge, 1e-9);
    EXPECT_NEAR(out.TextAngle, 0.25, 1e-9);
    EXPECT_NEAR(out.TextHeightDescItem, in.TextHeightDescItem, 1e-9);
    EXPECT_NEAR(out.TextHeightNumItem, in.TextHeightNumItem, 1e-9);
    EXPECT_DOUBLE_EQ(out.WidthFactorDescItem, 0.7);
    EXPECT_DOUBLE_EQ(out.WidthFactorNumItem, 0.9);
    EXPECT_EQ(out.DiaType, fixed);
    // A fixed size tells its circle; a factor is given back as the factor.
    if (fixed) EXPECT_NEAR(out.DiaCircle, 0.02, 1e-9);
    else EXPECT_DOUBLE_EQ(out.DiaCircleMultHeight, 1.75);
  }
}

// The attach length is not stored with a drawing (read, a description takes it from the settings), but an
// undo record keeps it: a scheme's bubble is read anew from its scheme's undo record, and with the settings'
// length it laid its leader out elsewhere after any U.
TEST_F(BarDescription, AnUndoRecordKeepsTheAttachLengthADrawingTakesFromTheSettings) {
  TZDataItemingBar own;
  own.AttachLineLength = 0.007;
  YlShBarDescriptionPtr d = filled();
  d->setupDescription(own);
  const double settingsLength = YlShBarDescription::createObject()->attachLen();
  // If the two lengths were equal, each case below would pass whether or not the length was kept.
  ASSERT_GT(std::fabs(d->attachLen() - settingsLength), 1e-9);
  const struct {
    OdDb::FilerType type;
    bool kept;
  } cases[] = {{OdDb::kUndoFiler, true}, {OdDb::kFileFiler, false}, {OdDb::kCopyFiler, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setStrict(true);
    // The type must be set before writing, since it decides whether the length goes into the
    // record. The same filer then does the reading, so both directions see the same type.
    f->setFilerType(c.type);
    d->dwgOutFields(f.get());
    f->seek(0, OdDb::kSeekFromStart);
    YlShBarDescriptionPtr back = YlShBarDescription::createObject();
    ASSERT_EQ(back->dwgInFields(f.get()), eOk);
    // The undo record is longer by the kept length. Were it written but not read, or the reverse,
    // the filer would not stop exactly at the end.
    EXPECT_TRUE(f->atEnd());
    EXPECT_DOUBLE_EQ(back->attachLen(), c.kept ? d->attachLen() : settingsLength);
  }
}

TEST_F(BarDescription, FirstAndLastBarAreSixteenBitValues) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  OdInt32 first = 0, last = 0;
  EXPECT_FALSE(d->getFirstLastBar(first, last));
  d->setFirstLastBar(70000, -3);
  ASSERT_TRUE(d->getFirstLastBar(first, last));
  // 70000 does not fit into sixteen bits and wraps to 70000 - 65536 = 4464; -3 fits and comes back
  // unchanged. No range is reported until one has been set.
  EXPECT_EQ(first, static_cast<OdInt16>(70000));
  EXPECT_EQ(last, -3);
}

TEST_F(BarDescription, RoundTripThroughADrawingAndAsAProxy) {
  // The saved bytes and the handle outlive the drawing. The handle finds the same object in each
  // drawing read back, where object ids would be different ones.
  std::vector<OdUInt8> saved;
  OdDbHandle handle;
  {
    ScratchDrawing drawing;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlShBarDescriptionPtr d = filled();
    handle = space->appendOdDbEntity(d.get()).getHandle();
    // Any valid id of this drawing will do as a scheme here; what matters is that one reference
    // survives the save. It is appended once the description is in the drawing.
    d->appendSchemeId(drawing.get()->getModelSpaceId());
    // Ends the writing on the description, and the next line closes the model space, before the
    // drawing is saved.
    d->downgradeOpen();
    space.release();
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
    EXPECT_TRUE(warnings.empty());
    ASSERT_FALSE(back.isNull());
    // The raw pointer outlasts the smart pointer it came from because the database holds the
    // object; it is good for as long as that database lives.
    const YlShBarDescription* read = YlShBarDescription::cast(back->getOdDbObjectId(handle).openObject()).get();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->schemeIds().length(), 1u);
    EXPECT_EQ(read->innerCount(), 2);
    EXPECT_EQ(read->refLineCount(), 3);
    saved = odDbSaveDrawing(drawing.get());

    // The process id keeps test runs at the same time from writing to each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-bar-description-" + std::to_string(::getpid()) + ".dxf");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // audit opens it.
    std::ofstream(file) << odDbSaveDxf(drawing.get());
    // Where the Python module is missing the audit is left out and the rest of the test goes on.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
      const std::string report = file.string() + ".txt";
      const int rc =
          std::system(("/usr/bin/python3 -m ezdxf audit '" + file.string() + "' > '" + report + "' 2>&1").c_str());
      std::ifstream in(report);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(rc, 0) << text;
      EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
      std::filesystem::remove(report);
    }
    std::filesystem::remove(file);
  }
  // Without the plug-in it is a proxy that saves back unchanged.
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx")));
  std::vector<OdUInt8> resaved;
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr plain = odDbLoadDrawing(saved.data(), saved.size(), strict);
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(OdDbProxyEntity::cast(plain->getOdDbObjectId(handle).openObject()).get(), nullptr);
    resaved = odDbSaveDrawing(plain.get());
  }
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
  // Needed for the read below and for whatever runs after this test. The description must then
  // come out of the proxy's bytes with the strings, lines and bar range filled() gave it.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(resaved.data(), resaved.size(), strict);
  ASSERT_FALSE(back.isNull());
  const YlShBarDescription* read = YlShBarDescription::cast(back->getOdDbObjectId(handle).openObject()).get();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->length(), 4);
  EXPECT_EQ(read->refLineCount(), 3);
  OdInt32 first = 0, last = 0;
  EXPECT_TRUE(read->getFirstLastBar(first, last) && first == 2 && last == 9);
}

}  // namespace
