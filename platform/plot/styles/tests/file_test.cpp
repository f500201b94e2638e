// Plot-style table files: golden bytes, the body's lines, and damaged or odd files.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>
#include <zlib.h>

#include <cstring>

#include "RxSystemServices.h"
#include "plot_styles_fixture.h"
#include "tables.h"
#include "win/text.h"

namespace pstest {
namespace {

// The folder lies in the source tree, so golden files written on request replace the ones kept
// with the sources.
const std::filesystem::path kGolden = std::filesystem::path(ORVA_SOURCE_DIR) / "platform/plot/styles/tests/golden";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so a
// missing golden file shows up as a failed comparison in the caller.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Matches a whole line, indent included: "screen=4" is not found in "  screen=40". The line end
// put in front of the body lets its first line match too; a last line without a line end is not
// found.
bool hasLine(const std::string& body, const std::string& line) {
  return ("\n" + body).find("\n" + line + "\n") != std::string::npos;
}

// The caller must keep at + n within the bytes, as the index is not checked. The cast to unsigned
// char stops sign extension: a char holding 0xB1 would otherwise print as FFFFFFB1 where char is
// signed.
std::string hex(const std::string& bytes, size_t at, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += win::formatNarrow("%02X", static_cast<unsigned char>(bytes[at + i]));
  return out;
}

class PlotStyleFile : public PlotStyles {};

// The expected text of named.stb up to its open lineweight section; the golden test appends the 27
// rows and the closing brace. Texts start with a quote that is never closed, and colours are
// signed 32-bit decimals: -1022749666 is 0xC30A141E, the colour 10,20,30 under a top byte of C3.
const char kNamedBody[] =
    "description=\"Named\n"
    "aci_table_available=FALSE\n"
    "scale_factor=2.5\n"
    "apply_factor=FALSE\n"
    "custom_lineweight_display_units=1\n"
    "plot_style{\n"
    " 0{\n  name=\"Normal\n  localized_name=\"Normal\n  description=\"\n  color=-1006632961\n"
    "  mode_color=-1006632961\n  color_policy=0\n  physical_pen_number=-1\n  virtual_pen_number=-1\n"
    "  screen=100\n  linepattern_size=0.0\n  linetype=31\n  adaptive_linetype=FALSE\n  lineweight=-1\n"
    "  fill_style=73\n  end_style=4\n  join_style=5\n }\n"
    " 1{\n  name=\"Heavy\n  localized_name=\"Heavy\n  description=\"\n  color=-1022749666\n"
    "  mode_color=-1022749666\n  color_policy=4\n  physical_pen_number=-1\n  virtual_pen_number=-1\n"
    "  screen=100\n  linepattern_size=0.0\n  linetype=31\n  adaptive_linetype=FALSE\n  lineweight=4\n"
    "  fill_style=73\n  end_style=4\n  join_style=5\n }\n"
    " 2{\n  name=\"Dashed\n  localized_name=\"Dashed\n  description=\"\n  color=-1006632961\n"
    "  mode_color=-1006632961\n  color_policy=0\n  physical_pen_number=-1\n  virtual_pen_number=-1\n"
    "  screen=50\n  linepattern_size=0.0\n  linetype=3\n  adaptive_linetype=FALSE\n  lineweight=2\n"
    "  fill_style=73\n  end_style=4\n  join_style=5\n }\n"
    "}\n"
    "custom_lineweight_table{\n";

// Runs each sample table through write, compare, read and write again. The comparison covers the
// packed bytes too, so a zlib that packs the same text differently fails here even if the tables
// are equal.
TEST_F(PlotStyleFile, GoldenFilesAreWrittenReadAndWrittenAgainByteForByte) {
  struct Case {
    const char* file;
    OvPsPlotStyleTablePtr (*make)(OvPsPlotStyleServices*);
    const char* head;
    const char* mark;
  } cases[] = {{"small.ctb", smallColorTable, "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec", "31B14849"},
               {"named.stb", namedTable, "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec", "202E5A74"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string written = write(c.make(services.get()).get());
    // With the variable set, the file is written before it is read below, so the comparison then
    // checks the output against itself. The temporary stream closes at the end of the statement,
    // which puts the bytes on disk before fileBytes opens the file.
    if (std::getenv("ORVA_WRITE_GOLDEN")) std::ofstream(kGolden / c.file, std::ios::binary) << written;
    const std::string golden = fileBytes(kGolden / c.file);
    ASSERT_EQ(written, golden);
    // The head is 60 bytes: 48 of text, a 4-byte checksum, then two little-endian lengths at 52
    // and 56, for the unpacked and the packed body. The zlib data starts at 60 and runs to the end
    // of the file.
    EXPECT_EQ(golden.substr(0, 48), c.head);
    EXPECT_EQ(hex(golden, 48, 4), c.mark);
    EXPECT_EQ(le32(golden, 52), bodyOf(golden).size());
    EXPECT_EQ(le32(golden, 56), golden.size() - 60);

    OvPsPlotStyleTablePtr back = read(golden);
    ASSERT_FALSE(back.isNull());
    // An equal second write shows that reading loses nothing the writer puts out.
    EXPECT_EQ(write(back.get()), golden);
  }
  std::string named = kNamedBody;
  // Kept as text because the written form is what counts: 0.1 and not 0.10, but 2.0 with its
  // decimal.
  const char* weights[] = {"0.0",  "0.05", "0.09", "0.1",  "0.33", "0.15", "0.18", "0.2", "0.25",
                           "0.3",  "0.35", "0.4",  "0.45", "0.5",  "0.53", "0.6",  "0.65", "0.7",
                           "0.8",  "0.9",  "1.0",  "1.06", "1.2",  "1.4",  "1.58", "2.0",  "2.11"};
  for (int i = 0; i < 27; ++i) named += win::formatNarrow(" %d=%s\n", i, weights[i]);
  EXPECT_EQ(bodyOf(fileBytes(kGolden / "named.stb")), named + "}\n");

  OvPsPlotStyleTablePtr t = read(fileBytes(kGolden / "small.ctb"));
  EXPECT_EQ(t->description(), OdString(u"Plan"));
  EXPECT_TRUE(t->isAciTableAvailable() && t->isApplyFactor() && !t->isDisplayCustomLineweightUnits());
  ASSERT_EQ(t->plotStyleSize(), 3u);
  ASSERT_EQ(t->lineweightSize(), 27u);
  EXPECT_EQ(t->getLineweightAt(26), 2.11);
  const OvPsPlotStyleData third = dataOf(t->getPlotStyleAt(2));
  EXPECT_EQ(t->getPlotStyleAt(2)->description(), OdString(u"Thin hidden"));
  // In memory the top byte is C2 where the file has C3; the rest is the colour 0,128,255.
  EXPECT_EQ(third.color, 0xC20080FFu);
  EXPECT_EQ(third.colorPolicy, 6);
  EXPECT_EQ(third.adaptiveLinetype, 1);
  EXPECT_EQ(third.linePatternSize, 0.5);
  EXPECT_EQ(third.lineweight, 9.0);
  EXPECT_EQ(third.joinStyle, 1);
}

// Names count from 1 and entries from 0, so entry 0 is Color_1 and entry 254 is the last. A line "
// 255{" would mean one style too many.
TEST_F(PlotStyleFile, ColourTableOf255StylesKeepsItsOrder) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setAciTableAvailable(true);
  for (int i = 0; i < 255; ++i) t->addNewPlotStyle(OdString().format(u"Color_%d", i + 1));
  const std::string body = bodyOf(write(t.get()));
  EXPECT_TRUE(hasLine(body, "aci_table{"));
  EXPECT_TRUE(hasLine(body, " 0=\"Color_1"));
  EXPECT_TRUE(hasLine(body, " 254=\"Color_255"));
  EXPECT_TRUE(hasLine(body, " 254{"));
  EXPECT_FALSE(hasLine(body, " 255{"));

  // Stored in reverse, the colour-index section puts them back in colour order.
  std::string reversed = body.substr(0, body.find("plot_style{\n") + 12);
  // Each screen value follows from the style's number, so a name that came back with another
  // style's data would show: Color_255 carries 254 % 100 = 54.
  for (int i = 254; i >= 0; --i)
    reversed += win::formatNarrow(" %d{\n  name=\"Color_%d\n  screen=%d\n }\n", i, i + 1, i % 100);
  reversed += "}\ncustom_lineweight_table{\n}\n";
  OvPsPlotStyleTablePtr back = read(fileOf(reversed));
  ASSERT_EQ(back->plotStyleSize(), 255u);
  for (OdUInt32 i = 0; i < 255; ++i) {
    EXPECT_EQ(back->getPlotStyleAt(i)->name(), OdString().format(u"Color_%d", i + 1));
    // The same formula as in the stored blocks, now taken from the position after reading.
    EXPECT_EQ(dataOf(back->getPlotStyleAt(i)).screen, static_cast<int>(i % 100));
  }
}

// Without a colour section nothing reorders the styles, so positions 0 and 2 must hold the first
// and last block of the file. The lookup of "heavy" also shows that the name index is filled on
// reading and ignores case.
TEST_F(PlotStyleFile, NamedTableHasNoColourSectionAndKeepsFileOrder) {
  const std::string body = bodyOf(write(namedTable(services.get()).get()));
  EXPECT_EQ(body.find("aci_table{"), std::string::npos);
  OvPsPlotStyleTablePtr back = read(fileOf(body, false));
  ASSERT_EQ(back->plotStyleSize(), 3u);
  EXPECT_EQ(back->getPlotStyleAt(0)->name(), OdString(u"Normal"));
  EXPECT_EQ(back->getPlotStyleAt(2)->name(), OdString(u"Dashed"));
  EXPECT_EQ(back->findPlotStyle(OdString(u"heavy")), back->getPlotStyleAt(1));
  EXPECT_FALSE(back->isAciTableAvailable());
  EXPECT_TRUE(back->isDisplayCustomLineweightUnits());
  EXPECT_EQ(back->scaleFactor(), 2.5);
}

TEST_F(PlotStyleFile, HeadTextIsNotLookedAtButLengthsMustBeThere) {
  std::string file = write(namedTable(services.get()).get());
  std::string foreign = file;
  // 52 bytes cover the text and the checksum, so neither is compared on reading. The lengths from
  // 52 on stay as they were, and the body can still be found.
  for (size_t i = 0; i < 52; ++i) foreign[i] = static_cast<char>('A' + i % 26);
  OvPsPlotStyleTablePtr t = read(foreign);
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t->plotStyleSize(), 3u);

  // A zero in either length gives a null table and no exception, unlike a file that is cut short.
  for (size_t at : {52u, 56u}) {
    std::string zero = file;
    std::memset(zero.data() + at, 0, 4);
    EXPECT_TRUE(read(zero).isNull()) << at;
  }
}

// Covers both directions: the writer puts C3 in the top byte and repeats the colour as mode_color,
// the reader puts C2 back. Bit 4 of the policy is set for a real colour and cleared for white.
TEST_F(PlotStyleFile, ColoursAndTheirPolicyBit) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->addNewPlotStyle(OdString(u"White"));
  setData(t->addNewPlotStyle(OdString(u"Blue")), [](OvPsPlotStyleData& d) { d.color = 0xC20000FFu; });
  const std::string body = bodyOf(write(t.get()));
  EXPECT_TRUE(hasLine(body, "  color=-1006632961"));  // 0xC3FFFFFF
  EXPECT_TRUE(hasLine(body, "  mode_color=-1006632961"));
  EXPECT_TRUE(hasLine(body, "  color=-1023409921"));  // 0xC30000FF

  // The colour decides bit 4 of the policy; a policy line after it has the last word.
  const char* blocks =
      "plot_style{\n"
      " 0{\n  color_policy=7\n  color=-1006632961\n }\n"
      " 1{\n  color_policy=3\n  color=-1023409921\n }\n"
      " 2{\n  color=-1006632961\n  color_policy=5\n }\n"
      " 3{\n  color=16777215\n }\n"
      "}\n";
  OvPsPlotStyleTablePtr back = read(fileOf(blocks, false));
  ASSERT_EQ(back->plotStyleSize(), 4u);
  struct Want {
    // Worked through block by block: policy 7 then white clears bit 4 and leaves 3; policy 3 then
    // blue sets it and gives 7; white then policy 5 stays 5. The last block gives 16777215, which
    // is 0xFFFFFF without a top byte, and still comes back as 0xC2FFFFFF.
    uint32_t color;
    uint16_t policy;
  } want[] = {{0xC2FFFFFFu, 3}, {0xC20000FFu, 7}, {0xC2FFFFFFu, 5}, {0xC2FFFFFFu, 0}};
  for (OdUInt32 i = 0; i < 4; ++i) {
    const OvPsPlotStyleData d = dataOf(back->getPlotStyleAt(i));
    EXPECT_EQ(d.color, want[i].color) << i;
    EXPECT_EQ(d.colorPolicy, want[i].policy) << i;
  }
}

// Written numbers have their own formats: the scale factor and the pattern size go out with one
// decimal, 1.26 as 1.3 and 0.26 as 0.3, while lineweights keep theirs, as 0.25 does.
TEST_F(PlotStyleFile, NumbersAsTheirFormatsSay) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setScaleFactor(1.26);
  t->setLineweights(OdArray<double>{2.0, 0.25, 1.06});
  setData(t->addNewPlotStyle(OdString(u"Pens")), [](OvPsPlotStyleData& d) {
    d.physicalPenNumber = -1;
    // The lowest value 16 bits can hold, to show that the sign and the full range survive.
    d.virtualPenNumber = -32768;
    d.linePatternSize = 0.26;
  });
  const std::string body = bodyOf(write(t.get()));
  for (const char* line : {" 0=2.0", " 1=0.25", " 2=1.06", "scale_factor=1.3", "  physical_pen_number=-1",
                           "  virtual_pen_number=-32768", "  linepattern_size=0.3"})
    EXPECT_TRUE(hasLine(body, line)) << line;
  // The rounding is lasting: the table read back has 1.3, not the 1.26 that was set.
  EXPECT_EQ(read(fileOf(body))->scaleFactor(), 1.3);

  OvPsPlotStyleTablePtr t2 = services->createPlotStyleTable();
  t2->setScaleFactor(1.0);
  EXPECT_TRUE(hasLine(bodyOf(write(t2.get())), "scale_factor=1.0"));
  // A factor that one decimal would make 0 keeps its digits.
  t2->setScaleFactor(0.01);
  // One decimal would turn 0.01 into 0.0, and the factor would be lost on the next read.
  const std::string small = bodyOf(write(t2.get()));
  EXPECT_TRUE(hasLine(small, "scale_factor=0.01"));
  EXPECT_EQ(read(fileOf(small))->scaleFactor(), 0.01);

  // Integer keys read "%d": a fraction is cut, a word keeps the default; lineweights the file does not
  // list are 0.0, and indices outside the 27 are passed over.
  const char* text =
      "description=Plan\n"
      "scale_factor=abc\n"
      "plot_style{\n"
      " 0{\n  lineweight=0.25\n  screen=abc\n  linetype= 12x\n  fill_style=70000\n  linepattern_size=1e-1\n"
      "  unknown=1\n }\n"
      "}\n"
      "custom_lineweight_table{\n 2=0.5\n 26=2.11\n 27=9\n -1=9\n x=9\n 5 =9\n no number\n}\n";
  OvPsPlotStyleTablePtr back = read(fileOf(text, false));
  EXPECT_EQ(back->description(), OdString(u"Plan"));  // no quote reads the same
  // The word gives no number, and 0.0 is what a new table starts with.
  EXPECT_EQ(back->scaleFactor(), 0.0);
  const OvPsPlotStyleData d = dataOf(back->getPlotStyleAt(0));
  // The lineweight is a double in the data, but its key is read as an integer, so 0.25 becomes 0.
  EXPECT_EQ(d.lineweight, 0.0);
  EXPECT_EQ(d.screen, 100);
  // Reading skips the blank before the number and stops at the x.
  EXPECT_EQ(d.linetype, 12);
  // The value is cut to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(d.fillStyle, static_cast<int16_t>(70000));
  EXPECT_EQ(d.linePatternSize, 0.1);
  ASSERT_EQ(back->lineweightSize(), 27u);
  // Rows 2 and 26 alone are taken. The row " 5 =9" does not count for index 5, because of the
  // blank before its equals sign, so that entry stays 0.0.
  for (OdUInt32 i = 0; i < 27; ++i)
    EXPECT_EQ(back->getLineweightAt(i), i == 2 ? 0.5 : i == 26 ? 2.11 : 0.0) << i;
  EXPECT_EQ(read(fileOf("description=\"Plan\n"))->description(), OdString(u"Plan"));
}

// A text of the model with a line end in it is written with a blank there, so the file keeps its styles.
TEST_F(PlotStyleFile, LineEndsInTextsBecomeBlanks) {
  // The colour section is switched on so that the style name goes out twice, once there and once
  // in the style's block; a raw line end in either place would split a line.
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setAciTableAvailable(true);
  t->setDescription(OdString(u"two\r\nlines"));
  OvPsPlotStylePtr s = t->addNewPlotStyle(OdString(u"A\nB"));
  s->setDescription(OdString(u"x\ry"));
  s->setLocalizedName(OdString(u"\n"));
  t->addNewPlotStyle(OdString(u"C"));
  OvPsPlotStyleTablePtr back = read(write(t.get()));
  // Each character is replaced by itself, so the pair \r\n becomes two blanks.
  EXPECT_EQ(back->description(), OdString(u"two  lines"));
  ASSERT_EQ(back->plotStyleSize(), 2u);
  EXPECT_EQ(back->getPlotStyleAt(0)->name(), OdString(u"A B"));
  EXPECT_EQ(back->getPlotStyleAt(0)->description(), OdString(u"x y"));
  // A text of nothing but a line end becomes one blank and not an empty text.
  EXPECT_EQ(back->getPlotStyleAt(0)->localizedName(), OdString(u" "));
  EXPECT_EQ(back->getPlotStyleAt(1)->name(), OdString(u"C"));
}

// Texts go out in the ANSI code page and come back.
TEST_F(PlotStyleFile, TextsInTheAnsiCodePage) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->addNewPlotStyle(OdString(u"Bew\u00e4hrung"));
  const std::string file = write(t.get());
  // The letter U+00E4 is the single byte E4 in the file. The escape in the literal ends before the
  // h, as h is no hex digit.
  EXPECT_NE(bodyOf(file).find("Bew\xe4hrung\n"), std::string::npos);
  EXPECT_EQ(read(file)->getPlotStyleAt(0)->name(), OdString(u"Bew\u00e4hrung"));
}

// Separates three outcomes: eEndOfFile for missing bytes, eInvalidInput for a body that unpacks
// too large, and a null table without an exception for broken zlib data.
TEST_F(PlotStyleFile, DamagedFilesGiveAnErrorOrNoTable) {
  const std::string good = write(smallColorTable(services.get()).get());
  std::string said;
  // Returns the error code, or 0 when nothing was thrown, whether or not a table came back; null
  // tables are therefore checked with read directly. The text in said is set on an error alone, so
  // it belongs to the last call that threw.
  auto code = [&](const std::string& bytes) {
    try {
      read(bytes);
    } catch (const OdError& e) {
      said = win::utf16ToUtf8(e.description().c_str());
      return static_cast<int>(e.code());
    }
    return 0;
  };
  // Cut short: in the head, before the lengths' end, inside the body.
  for (size_t n : {0u, 30u, 55u, 60u, 100u}) EXPECT_EQ(code(good.substr(0, n)), eEndOfFile) << n;
  // The missing byte is part of the checksum that closes the zlib data, so even a body whose text
  // is all there counts as cut short.
  EXPECT_EQ(code(good.substr(0, good.size() - 1)), eEndOfFile);

  // Lengths that claim 4 GB: the body is never taken beyond what the stream holds or zlib gives.
  std::string huge = good;
  // Eight bytes from 52 set both lengths to 0xFFFFFFFF, which is the 4294967295 in the message
  // below.
  std::memset(huge.data() + 52, 0xFF, 8);
  EXPECT_EQ(code(huge), eEndOfFile);
  EXPECT_EQ(code(huge.substr(0, 60)), eEndOfFile);  // a head alone stating 4 GB
  EXPECT_EQ(said, "The plot-style table is cut short: its body holds 0 of 4294967295 bytes");
  EXPECT_EQ(code(good.substr(0, 55)), eEndOfFile);
  // Both lengths are fetched in one read of 8 bytes; 52 + 8 = 60 goes past the 55 bytes there are.
  EXPECT_EQ(said, "End of file: 8 bytes wanted at offset 52 of 55");
  std::string wide = good;
  // Here the unpacked length alone is wrong. It serves as an upper limit, and zlib marks its own
  // end, so the table is read whole.
  std::memset(wide.data() + 52, 0xFF, 4);
  OvPsPlotStyleTablePtr t = read(wide);
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t->plotStyleSize(), 3u);

  // A body that inflates to more than any table holds (a few hundred bytes of zlib standing for hundreds of
  // megabytes) is refused once the bound is passed, whatever the head states.
  {
    // 64 << 20 is 67108864 blanks, which pack very small because they are all alike.
    std::string zeros(64u << 20, ' ');
    // compress2 takes this variable as the room available and returns the packed size in it. The
    // string must be cut to that size afterwards, or its unused tail would count as packed data.
    uLongf packedSize = compressBound(uLong(zeros.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(zeros.data()), uLong(zeros.size()), 9),
              Z_OK);
    packed.resize(packedSize);
    std::string bomb = good.substr(0, 60) + packed;
    // Both lengths are true, so the refusal comes from the size limit and not from a mismatch with
    // the head. Copied as they lie in memory, they fit the file's byte order on a little-endian
    // machine.
    const uint32_t lengths[2] = {uint32_t(zeros.size()), uint32_t(packed.size())};
    std::memcpy(bomb.data() + 52, lengths, 8);
    EXPECT_EQ(code(bomb), eInvalidInput);
    EXPECT_NE(said.find("more than a table holds"), std::string::npos) << said;
  }

  // A damaged zlib head, or a block of no known type, gives no table.
  for (size_t at : {60u, 62u}) {
    // Offset 60 is the first byte of the zlib head. Offset 62 is the first byte after that head,
    // where 0xFF gives block type 3, which deflate does not define.
    std::string damaged = good;
    damaged[at] = static_cast<char>(0xFF);
    EXPECT_TRUE(read(damaged).isNull()) << at;
  }

  // A stated body shorter than the text: what fits is read.
  const std::string body = bodyOf(good);
  // The colour section has rows like " 1=", so the first " 1{" is the second style's block.
  // Cutting there leaves one whole style and drops the lineweight section behind it.
  const size_t cut = body.find(" 1{");
  OvPsPlotStyleTablePtr part = read(fileOf(body, true, static_cast<int64_t>(cut)));
  ASSERT_FALSE(part.isNull());
  EXPECT_EQ(part->plotStyleSize(), 1u);  // the colour names stay unmatched: styles in file order
  EXPECT_EQ(part->getPlotStyleAt(0)->name(), OdString(u"Color_1"));
  EXPECT_EQ(part->lineweightSize(), 0u);
}

// A style counts from its opening line on, so a body ending right after " 1{" gives two styles. In
// these cases the lineweights come as all 27 or none: a single row such as " 1=0.5" is enough for
// 27, even with no section line before it.
TEST_F(PlotStyleFile, BodiesThatEndEarly) {
  struct Case {
    const char* body;
    OdUInt32 styles;
    OdUInt32 lineweights;
  } cases[] = {
      {"", 0, 0},
      {"description=\"Only a head", 0, 0},
      {"aci_table{\n 0=\"A\n", 0, 0},
      {"plot_style{\n 0{\n  name=\"A\n  screen=5", 1, 0},
      {"plot_style{\n 0{\n  name=\"A\n }\n 1{\n", 2, 0},
      {"plot_style{\n}\n", 0, 0},
      {"plot_style{\n}\ncustom_lineweight_table{\n 1=0.5", 0, 27},
      {"no sections at all\n 1=0.5\n", 0, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The stated length is at least 1, as a length of 0 in the head gives no table at all. For the
    // empty body it is enough that a table comes back.
    OvPsPlotStyleTablePtr t = read(fileOf(c.body, false, std::max<int64_t>(1, std::strlen(c.body))));
    if (!*c.body) {
      EXPECT_FALSE(t.isNull());
      continue;
    }
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t->plotStyleSize(), c.styles);
    EXPECT_EQ(t->lineweightSize(), c.lineweights);
  }
}

// A style block ends at its closing line, at column 0 or indented, whatever lines of no item it holds: the
// styles after it and the lineweights stay what they are.
TEST_F(PlotStyleFile, AStyleBlockEndsAtItsClosingLine) {
  // Rows after the styles show whether the reader found the end of the section: if a block ran on
  // too far, or a brace at column 0 closed the whole section, style B or the lineweight 0.5 would
  // be lost.
  const char* tail = "}\ncustom_lineweight_table{\n 1=0.5\n}\n";
  const struct {
    const char* styles;
  } cases[] = {
      {" 0{\n  name=\"A\n  a line of no item\n}\n 1{\n  name=\"B\n  screen=40\n }\n"},
      {" 0{\n  name=\"A\n\n }\n 1{\n  name=\"B\n  screen=40\n}\n"},
      {" 0{\n  name=\"A\n}\n 1{\n  name=\"B\n  screen=40\n  }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.styles);
    OvPsPlotStyleTablePtr t = read(fileOf(std::string("plot_style{\n") + c.styles + tail, false));
    ASSERT_FALSE(t.isNull());
    ASSERT_EQ(t->plotStyleSize(), 2u);
    OvPsPlotStylePtr b = t->getPlotStyleAt(1);
    EXPECT_EQ(b->name(), OdString(u"B"));
    // The default screen is 100, so 40 proves that the block of B was read and not merely opened.
    EXPECT_EQ(dataOf(b).screen, 40);
    ASSERT_EQ(t->lineweightSize(), 27u);
    EXPECT_EQ(t->getLineweightAt(1), 0.5);
  }
}

// A head whose checksum and lengths are 8 bytes wide each (ezdxf's writer) is read when the standard head
// gives no table; the table is written back with the standard head.
TEST_F(PlotStyleFile, AHeadOfEightByteFieldsIsReadAndWrittenStandard) {
  const std::string standard = write(namedTable(services.get()).get());
  const std::string packed = standard.substr(60);
  auto le64 = [](uint64_t v) {
    std::string out(8, '\0');
    // Lowest byte first, as in the standard head.
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const std::string body = bodyOf(standard);
  // The wide head is 48 + 3 * 8 = 72 bytes. Read as a standard head, the length at 52 falls on the
  // upper half of the checksum, which is 0 here, so that attempt gives no table and the wide form
  // gets its turn. The checksum is made up, and the file is read all the same.
  const std::string wide = standard.substr(0, 48) + le64(0x12345678u) + le64(body.size()) + le64(packed.size()) + packed;
  OvPsPlotStyleTablePtr t = read(wide);
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t->plotStyleSize(), 3u);
  EXPECT_EQ(write(t.get()), standard);
  // Lengths beyond what the standard head can state are no table.
  const std::string huge = standard.substr(0, 48) + le64(0) + le64(body.size() + (uint64_t(1) << 32)) +
                           le64(packed.size()) + packed;
  // The low 32 bits of this length equal the true one, so a reader that cut it to 32 bits would
  // accept the file.
  EXPECT_TRUE(read(huge).isNull());
}

TEST_F(PlotStyleFile, ThroughFileStreamsOfTheSystemServices) {
  // The process id in the name keeps test runs at the same time apart.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orva-ps-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const OdString name(win::utf8ToUtf16((dir / "plan.ctb").string()));
  OdRxSystemServices* sys = odrxSystemServices();
  {
    // The block around the stream releases it before the file is compared, so that all bytes are
    // written and the file is closed by then.
    OdStreamBufPtr out = sys->createFile(name, Oda::kFileWrite, Oda::kShareDenyWrite, Oda::kOpenAlways);
    services->savePlotStyleTable(out.get(), smallColorTable(services.get()).get());
  }
  ASSERT_TRUE(sys->accessFile(name, Oda::kFileRead));
  // The stream of the system services must give the same bytes as the golden file.
  EXPECT_EQ(fileBytes(dir / "plan.ctb"), fileBytes(kGolden / "small.ctb"));
  OdStreamBufPtr in = sys->createFile(name, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  OvPsPlotStyleTablePtr t = services->loadPlotStyleTable(in.get());
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t->plotStyleSize(), 3u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pstest
