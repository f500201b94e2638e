// OdString and OdAnsiString as the system uses them.
#include <gtest/gtest.h>

#include "plugin_log/KitTestPrint.h"

#include "OdError.h"
#include "OdString.h"

// Pins down how the kit's wide and narrow strings treat null input, code pages, printf-like
// formats, positions out of range and editing in place. The tests share no state. Within the
// editing test each call works on the text the previous one left, so the order of its lines
// matters.
TEST(OdStringTest, NullAndEmptyTextsAreEmpty) {
  EXPECT_TRUE(OdString(static_cast<const OdChar*>(nullptr)).isEmpty());
  EXPECT_TRUE(OdString(static_cast<const char*>(nullptr)).isEmpty());
  EXPECT_EQ(OdString(u"").getLength(), 0);
  EXPECT_EQ(OdString::kEmpty.c_str()[0], u'\0');
  OdString s(u"abc");
  s = static_cast<const OdChar*>(nullptr);
  EXPECT_TRUE(s.isEmpty());
  // Null compares like empty text, so "abc" is the greater.
  EXPECT_EQ(OdString(u"abc").compare(static_cast<const OdChar*>(nullptr)), 1);
}

TEST(OdStringTest, NarrowTextIsOfTheAnsiCodePage) {
  // Code page 1252 (the default): 0xE9 is e acute, 0x80 the euro sign.
  EXPECT_EQ(OdString("caf\xE9 \x80"), u"café €");
  EXPECT_EQ(OdString("\x9E", CP_ANSI_1250), u"ž");
  EXPECT_EQ(OdAnsiString(OdString(u"café")).str(), "caf\xE9");
  EXPECT_EQ(OdAnsiString(OdString(u"žluť"), CP_ANSI_1250).str(), "\x9E" "lu\x9D");
  // A character the code page lacks never vanishes silently.
  EXPECT_EQ(OdAnsiString(OdString(u"\u4E2D")).getLength(), 1);
  // Bytes turned into wide text and back through the default code page must come out unchanged.
  OdString round("\xE4\xF6\xFC", CP_ANSI_CURRENT);
  EXPECT_EQ(OdAnsiString(round).str(), "\xE4\xF6\xFC");
}

TEST(OdStringTest, FormatHasTheWindowsWideConventions) {
  struct Case {
    OdString got;
    const char16_t* want;
  };
  // In a wide format %s takes wide text and %S narrow text, while %ls and %hs name the width
  // outright. %ld and %lu read 32-bit values, hence the casts, and 1 shifted by 40 shows that
  // 64-bit values are not cut.
  const Case cases[] = {
      {OdString().format(u"%s=%d", u"n", 42), u"n=42"},
      {OdString().format(u"%S|%hs|%ls", "narrow", "short", u"long"), u"narrow|short|long"},
      {OdString().format(u"%ld %lu", static_cast<OdInt32>(-5), static_cast<OdUInt32>(7)), u"-5 7"},
      {OdString().format(u"%I64d %lld", static_cast<OdInt64>(1) << 40, -(static_cast<long long>(1) << 40)),
       u"1099511627776 -1099511627776"},
      {OdString().format(u"%.2f %5.1f|%-4d|%04d", 3.14159, 2.0, 7, 7), u"3.14   2.0|7   |0007"},
      {OdString().format(u"%c%C", u'ž', 'a'), u"ža"},
      {OdString().format(u"%x %X %o %%", 255u, 255u, 8u), u"ff FF 10 %"},
      {OdString().format(u"%s", static_cast<const OdChar*>(nullptr)), u"(null)"},
      {OdString().format(u"%.3s|%5s", u"abcdef", u"ab"), u"abc|   ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  OdAnsiString narrow;
  // In a narrow format the roles swap: %s takes narrow text and %S wide text.
  narrow.format("%s %S %d", "a", u"\u4E2D", 3);
  EXPECT_EQ(narrow.str(), "a ? 3");  // not in 1252
}

TEST(OdStringTest, PartsAndSearchesStayInBounds) {
  OdString s(u"Ricoh Aficio");
  EXPECT_EQ(s.find(u"Ricoh"), 0);
  EXPECT_EQ(s.find(u"NRG"), -1);
  // The search starts at index 2 and so skips the i at 1; the next ones are at 8 and 10.
  EXPECT_EQ(s.find(u'i', 2), 8);
  EXPECT_EQ(s.find(u'i', 99), -1);
  EXPECT_EQ(s.reverseFind(u'i'), 10);
  EXPECT_EQ(s.findOneOf(u"xyzA"), 6);
  EXPECT_EQ(s.mid(6), u"Aficio");
  // A negative start counts as 0 and does not shorten the requested count.
  EXPECT_EQ(s.mid(-3, 5), u"Ricoh");
  EXPECT_EQ(s.mid(10, 100), u"io");
  EXPECT_EQ(s.mid(50), u"");
  EXPECT_EQ(s.left(-1), u"");
  EXPECT_EQ(s.left(100), s);
  EXPECT_EQ(s.right(3), u"cio");
  EXPECT_EQ(s.spanExcluding(u" "), u"Ricoh");
  // The index equal to the length reads the terminator; one further throws.
  EXPECT_EQ(s.getAt(s.getLength()), u'\0');
  EXPECT_THROW(s.getAt(s.getLength() + 1), OdError_InvalidIndex);
  EXPECT_THROW(s.setAt(-1, u'x'), OdError_InvalidIndex);
}

TEST(OdStringTest, EditingOperations) {
  OdString s(u"  žluťoučký kůň \t\n");
  s.trimRight().trimLeft();
  EXPECT_EQ(s, u"žluťoučký kůň");
  OdString upper = s;
  upper.makeUpper();
  EXPECT_EQ(upper, u"ŽLUŤOUČKÝ KŮŇ");
  EXPECT_EQ(upper.iCompare(s.c_str()), 0);
  EXPECT_NE(upper.compare(s.c_str()), 0);
  // makeLower changes its own string, so it runs on a copy.
  EXPECT_EQ(s, OdString(upper).makeLower());

  OdString path(u"C:/data/file.dwg");
  // replace and remove return how many they changed, while insert and deleteChars return the new
  // length.
  EXPECT_EQ(path.replace(u'/', u'\\'), 2);
  EXPECT_EQ(path, u"C:\\data\\file.dwg");
  EXPECT_EQ(path.replace(u"data", u"backup"), 1);
  EXPECT_EQ(path, u"C:\\backup\\file.dwg");
  EXPECT_EQ(path.remove(u'\\'), 2);
  // Without its two backslashes the path has 16 characters; inserting one gives 17, and deleting
  // three leaves 14.
  EXPECT_EQ(path.insert(2, u"\\"), 17);
  EXPECT_EQ(path.deleteChars(0, 3), 14);
  EXPECT_EQ(path, u"backupfile.dwg");
  EXPECT_EQ(OdString(u"x").trimLeft(u'x'), u"");

  OdString buffer;
  OdChar* p = buffer.getBuffer(10);
  p[0] = u'h';
  p[1] = u'i';
  // releaseBuffer is given no length and takes it from this terminator, which makes it 2 rather
  // than 10.
  p[2] = 0;
  buffer.releaseBuffer();
  EXPECT_EQ(buffer, u"hi");
  EXPECT_EQ(buffer.getLength(), 2);

  EXPECT_EQ(OdString(u"a") + u"b" + OdString(u"c") + u'd' + "e", u"abcde");
  EXPECT_TRUE(OdString(u"abc") < OdString(u"abd"));
  EXPECT_EQ(OdString(u'-', 3), u"---");
}
