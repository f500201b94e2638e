// The description masks a drawing keeps per design standard: loaded into the scheme settings, stored back,
// and kept through a saved and strictly reopened drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbXrecord.h"
#include "PvReoBaseExports.h"
#include "SchemeMasks.h"
#include "SchemeRecords.h"
#include "TZDataConcrete.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

// The xrecord of the entry, null when the drawing has none.
OdDbXrecordPtr EntryOf(OdDbDatabase* db, const OdString& entry) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  // A drawing without the dictionary gives null here, and the cast passes that null on, so a test
  // can ask for an entry before anything was stored.
  OdDbDictionaryPtr masks = OdDbDictionary::cast(named->getAt(OdString(u"YlRc_SummaryDict"), OdDb::kForRead));
  if (masks.isNull()) return OdDbXrecordPtr();
  return OdDbXrecord::cast(masks->getAt(entry, OdDb::kForRead));
}

// Links the groups into one buffer chain in the order given. Values come as text so that one list
// can hold both kinds: {90, "0"} becomes the 32-bit integer 0, {1, "A"} stays a string. An empty
// list gives a null chain.
OdResBufPtr Chain(std::initializer_list<std::pair<int, std::u16string>> groups) {
  OdResBufPtr head, tail;
  for (const auto& [code, value] : groups) {
    OdResBufPtr rb = OdResBuf::newRb(code);
    // Narrowing character by character suits plain digits only; std::stoi throws on text that does
    // not begin with a number.
    if (code == 90 || code == 91) rb->setInt32(std::stoi(std::string(value.begin(), value.end())));
    else rb->setString(OdString(value.c_str()));
    if (tail.isNull()) head = rb;
    else tail->setNext(rb.get());
    tail = rb;
  }
  return head;
}

// The plugin starts once for the suite, while each test gets its own drawing. Most calls name no
// database and the tests then look into m_drawing, so they rely on it being the drawing those
// calls act on.
class SchemeMasks : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }
  ScratchDrawing m_drawing;
};

TEST_F(SchemeMasks, NoDictionaryLoadsNothingAndStoreMakesIt) {
  SchemeSettings s;
  // Copied before the load, to show that a drawing without an entry leaves the default mask as it
  // was.
  const std::u16string mask(s.Mask);
  LoadSchemeMasks(&s);
  EXPECT_FALSE(s.MasksFromDrawing);
  EXPECT_EQ(std::u16string(s.Mask), mask);
  EXPECT_TRUE(EntryOf(m_drawing.get(), SchemeMaskEntryName(getConcreteStandard())).isNull());

  CopySchemeText(s.Mask, u"&N - &T");
  CopySchemeText(s.MaskEx, u"&N");
  // The two flags differ, so a store or load that swapped them would fail below.
  s.BubMain = false;
  s.BubEx = true;
  StoreSchemeMasks(&s);
  OdDbXrecordPtr record = EntryOf(m_drawing.get(), SchemeMaskEntryName(getConcreteStandard()));
  ASSERT_FALSE(record.isNull());
  std::vector<int> codes;
  for (OdResBufPtr rb = record->rbChain(); !rb.isNull(); rb = rb->next()) codes.push_back(rb->restype());
  // The order written is BubMain (90), Mask (1), BubEx (91), MaskEx (2).
  EXPECT_EQ(codes, (std::vector<int>{90, 1, 91, 2}));

  SchemeSettings back;
  LoadSchemeMasks(&back);
  EXPECT_TRUE(back.MasksFromDrawing);
  EXPECT_EQ(std::u16string(back.Mask), u"&N - &T");
  EXPECT_EQ(std::u16string(back.MaskEx), u"&N");
  EXPECT_FALSE(back.BubMain);
  EXPECT_TRUE(back.BubEx);

  // Stored again, the one xrecord takes the new values.
  CopySchemeText(s.Mask, u"&T");
  StoreSchemeMasks(&s);
  SchemeSettings again;
  LoadSchemeMasks(&again);
  EXPECT_EQ(std::u16string(again.Mask), u"&T");
}

// MasksFromDrawing comes out true only where all four values were taken; a partial record still
// hands over what it has. With 91 missing, BubEx keeps its starting true while BubMain turns false
// from 90. A flag of 7 reads as true.
TEST_F(SchemeMasks, WhatAnXrecordGives) {
  const std::u16string longMask(350, u'M');
  const struct {
    const char* what;
    OdResBufPtr chain;
    std::u16string mask, maskEx;
    bool bubMain, bubEx, fromDrawing;
  } cases[] = {
      {"all four", Chain({{90, u"0"}, {1, u"A"}, {91, u"0"}, {2, u"B"}}), u"A", u"B", false, false, true},
      {"an empty text is not taken", Chain({{90, u"0"}, {1, u""}, {91, u"0"}, {2, u"B"}}), u"keep", u"B", false,
       false, false},
      {"three codes of four", Chain({{1, u"A"}, {2, u"B"}, {90, u"0"}}), u"A", u"B", false, true, false},
      {"other codes passed over", Chain({{999, u"x"}, {90, u"7"}, {1, u"A"}, {300, u"y"}, {91, u"1"}, {2, u"B"}}), u"A",
       u"B", true, true, true},
      {"a mask beyond 299 characters is cut", Chain({{90, u"1"}, {1, longMask}, {91, u"1"}, {2, u"B"}}),
       longMask.substr(0, 299), u"B", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    ASSERT_EQ(record->setFromRbChain(c.chain.get()), eOk);
    SchemeSettings s;
    // Starting values that differ from those in the chains tell a value left alone from one read.
    // MaskEx needs none, as each chain carries group 2.
    CopySchemeText(s.Mask, u"keep");
    s.BubMain = s.BubEx = true;
    ReadSchemeMasks(record.get(), nullptr, &s);
    EXPECT_EQ(std::u16string(s.Mask), c.mask);
    EXPECT_EQ(std::u16string(s.MaskEx), c.maskEx);
    EXPECT_EQ(s.BubMain, c.bubMain);
    EXPECT_EQ(s.BubEx, c.bubEx);
    EXPECT_EQ(s.MasksFromDrawing, c.fromDrawing);
  }
}

TEST_F(SchemeMasks, EachStandardHasItsEntry) {
  const struct {
    int32_t standard;
    const char16_t* entry;
  } cases[] = {{0, u"Mask_CSN"}, {1, u"Mask_EURO"}, {2, u"Mask_DIN"}, {3, u"Mask_NEN"}, {7, u"Mask_NEN"}};
  // Standard 7 shares the entry of 3.
  for (const auto& c : cases) EXPECT_EQ(SchemeMaskEntryName(c.standard), OdString(c.entry)) << c.standard;
  TZDataConcrete* concrete = getDataConcrete();
  if (!concrete) GTEST_SKIP() << "no concrete settings in this host";
  // The settings object is reached through a shared pointer, so the standard is put back right
  // after the store. The final load needs that too: it must look under the earlier standard, which
  // has to be one whose entry is not Mask_NEN.
  const int32_t kept = concrete->Standard;
  concrete->Standard = 3;
  SchemeSettings s;
  CopySchemeText(s.Mask, u"NEN");
  StoreSchemeMasks(&s);
  concrete->Standard = kept;
  EXPECT_FALSE(EntryOf(m_drawing.get(), OdString(u"Mask_NEN")).isNull());
  // Another standard does not see it.
  SchemeSettings other;
  LoadSchemeMasks(&other);
  EXPECT_FALSE(other.MasksFromDrawing);
}

TEST_F(SchemeMasks, KeptThroughASavedAndReopenedDrawing) {
  // The process id keeps test processes running side by side from writing the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("orva-scheme-masks-" + std::to_string(::getpid()) + ".dwg");
  SchemeSettings s;
  CopySchemeText(s.Mask, u"&N&P&S&D1/&L1 - &T ks");
  CopySchemeText(s.MaskEx, u"&N&P");
  s.BubMain = true;
  s.BubEx = false;
  StoreSchemeMasks(&s);
  odDbWriteFile(m_drawing.get(), OdString(win::utf8ToUtf16(file.string()).c_str()));
  OdDbDatabasePtr back = readStrict(file);
  ASSERT_FALSE(back.isNull());
  SchemeSettings read;
  // The reopened database is passed explicitly because m_drawing is still open with the same
  // masks; reading that one would prove nothing about the file.
  LoadSchemeMasks(&read, back.get());
  EXPECT_TRUE(read.MasksFromDrawing);
  EXPECT_EQ(std::u16string(read.Mask), u"&N&P&S&D1/&L1 - &T ks");
  EXPECT_EQ(std::u16string(read.MaskEx), u"&N&P");
  EXPECT_TRUE(read.BubMain);
  EXPECT_FALSE(read.BubEx);
  std::filesystem::remove(file);
}

}  // namespace
