// Name texts, path joins, relative paths and splitting at commas.
#include <gtest/gtest.h>

#include "OvString.h"
#include "OvXRef.h"
#include "XRefOperation.h"
#include "win/shlwapi.h"
#include "win/text.h"

// The empty text is the one case with another result: -5001 instead of 5100. Quotes come off only
// in pairs, layer by layer, and blanks inside them are trimmed too: `" my plan "` gives `my plan`,
// `""plan""` gives `plan`, while the lone quote of `"plan` stays.
TEST(XRefNames, NormalizeTrimsBlanksAndQuotes) {
  const struct {
    const char16_t* in;
    const char16_t* out;
    int32_t result;
  } cases[] = {
      {u"", u"", -5001},
      {u"  plan  ", u"plan", 5100},
      {u"\" my plan \"", u"my plan", 5100},
      {u"\"\"plan\"\"", u"plan", 5100},
      {u"\"plan", u"\"plan", 5100},
  };
  for (const auto& c : cases) {
    OdString text(c.in);
    // The text is changed in place, so it is compared after the call.
    EXPECT_EQ(XRefOperation::normalizeNameText(text), c.result) << win::utf16ToUtf8(c.in);
    EXPECT_EQ(std::u16string(text.c_str()), c.out);
  }
}

TEST(XRefNames, SplitKeepsEmptyPartsAndBlanks) {
  OdArray<OdString> parts;
  OvString(u"a, b,,c").splitString(OvString(u","), parts);
  // Three commas make four parts, the third being the empty one between the adjacent commas.
  // ASSERT stops here on a shorter list, before parts[1] and parts[2] are read.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(std::u16string(parts[1].c_str()), u" b");
  EXPECT_EQ(std::u16string(parts[2].c_str()), u"");
  OdArray<OdString> none;
  OvString(u"").splitString(OvString(u","), none);
  // Empty text gives no part at all, not one empty part.
  EXPECT_EQ(none.size(), 0u);
}

TEST(XRefPaths, CombineRelativeAndConvertBack) {
  char16_t out[MAX_PATH];
  const struct {
    const char16_t* folder;
    const char16_t* file;
    const char16_t* combined;
  } cases[] = {
      {u"C:\\P\\Q\\", u"..\\a.dwg", u"C:\\P\\a.dwg"},
      {u"C:\\P\\Q", u".\\b\\a.dwg", u"C:\\P\\Q\\b\\a.dwg"},
      {u"C:\\P\\Q\\", u"D:\\x.dwg", u"D:\\x.dwg"},
      {u"C:\\", u"..\\..\\a.dwg", u"C:\\a.dwg"},
      {u"/tmp/d/", u"a.dwg", u"\\tmp\\d\\a.dwg"},
  };
  for (const auto& c : cases) {
    // The buffer is shared by the cases; stopping on null keeps an earlier result from being
    // compared.
    ASSERT_NE(PathCombineW(out, c.folder, c.file), nullptr) << win::utf16ToUtf8(c.file);
    EXPECT_EQ(std::u16string(out), c.combined);
  }
  EXPECT_TRUE(PathIsRelativeW(u"..\\a.dwg"));
  EXPECT_TRUE(PathIsRelativeW(u"a.dwg"));
  EXPECT_FALSE(PathIsRelativeW(u"C:\\a.dwg"));
  EXPECT_FALSE(PathIsRelativeW(u"\\\\srv\\share\\a.dwg"));
  // A leading slash counts as rooted, even without a drive.
  EXPECT_FALSE(PathIsRelativeW(u"/tmp/a.dwg"));
  // Past the path limit nothing is written.
  const std::u16string longName(300, u'a');
  EXPECT_EQ(PathCombineW(out, u"C:\\", longName.c_str()), nullptr);

  EXPECT_EQ(std::u16string(NameBase::ConvertToRelative(u"C:\\P\\a.dwg", u"C:\\P\\Q\\").c_str()), u"..\\a.dwg");
  // The folder is matched without regard to case, yet the file name keeps its own spelling.
  EXPECT_EQ(std::u16string(NameBase::ConvertToRelative(u"c:\\p\\q\\b.dwg", u"C:\\P\\Q\\").c_str()), u".\\b.dwg");
  // With no common drive the path comes back unchanged.
  EXPECT_EQ(std::u16string(NameBase::ConvertToRelative(u"D:\\b.dwg", u"C:\\P\\").c_str()), u"D:\\b.dwg");
}
