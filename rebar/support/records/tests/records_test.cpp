/*
 * Checks the stored form of the TZData records against images written out by hand. The first part
 * builds the default image of each class and compares it with what a fresh record saves. Later
 * cases change fields, send records through save, load and copyFrom, and feed in images with other
 * versions or header values. Images are compared as a whole, and selected fields are also read by
 * name, because a field missing from both save and load would still give equal images.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TZDataConcrete.h"
#include "image_util.h"
#include "win/text.h"

namespace {

// Texts are stored in the ANSI code page, so the cases fix it at 1252, where U+00E1 is the byte
// E1. The former page is saved before the change and put back in TearDown, which GoogleTest runs
// even when the assertion in SetUp fails.
class Records : public ::testing::Test {
protected:
    void SetUp() override { saved = win::ansiCodePage(); ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(saved); }
    UINT saved = 1252;
};

// ---- expected default images, built field by field

Bytes barImage()
{
    ImageBuilder b;
    b.header(1).text("10 505").text("S220").text("BSt420").text("");
    b.f64(1.0).i32(1).u8(1).u8(0).f64(0.01).f64(0.01).f64(0.01).i32(-1).u8(1).u8(1);
    for (double v : {4.0, 20.0, 10.0, 7.0, 20.0, 7.0, 2.5, 2.5, 2.5, 0.0, 0.01, 2.5, 0.4, 0.25, 0.02, 1.0,
                     0.15, 0.015, 0.5, 2.0, 0.02, 1.0, 0.15, 0.015, 0.5})
        b.f64(v);
    return b.b;
}

// Version 2 adds two flag bytes in the middle of the record, not at its end, making 143 bytes
// against 141. A reader that misjudges the version therefore shifts the fields that follow.
Bytes barDrawImage(int version = 2)
{
    ImageBuilder b;
    b.header(version).text("").text("&N&P&S&D1").text("").text("&B&P&S&D1 \xe1 &A1 mm").text("&N&P&S&D1 \xe1 &A1 mm");
    b.i32(0).i32(0).i32(1).i32(0).i32(0).i32(1);
    b.u8(1).u8(1).u8(1).u8(1).u8(1);
    b.i32(0).i32(3).i32(4).i32(0).i32(0).i32(1);
    if (version >= 2)
        b.u8(0).u8(0);
    b.i32(0).u8(0).i32(0).u8(0);
    return b.b;
}

Bytes netImage() { return ImageBuilder().header(1).b; }

Bytes netDrawImage()
{
    ImageBuilder b;
    b.header(1).text("CONTINUOUS").text("CONTINUOUS").text("&M &V2 x &H2").text("&M &V2 x &H2");
    for (int i = 0; i < 8; ++i) b.i32(0);
    return b.b;
}

Bytes itemingImage()
{
    ImageBuilder b;
    b.header(1).text("STANDARD").text("STANDARD");
    b.f64(0.005).f64(0.8).f64(0.0025).f64(0.8).u8(0).i32(0).i32(1).i32(5).f64(0.001).u8(0).u8(0);
    b.f64(0.005).f64(0.0).f64(0.001);
    return b.b;
}

// The shared iteming part keeps its own header, and a second header opens the part that belongs to
// the derived record: 113 + 8 + 20 = 141 bytes.
Bytes itemingBarImage() { return ImageBuilder().append(itemingImage()).header(1).i32(0).f64(1.5).f64(0.01).b; }

Bytes itemingNetImage()
{
    return ImageBuilder().append(itemingImage()).header(1).u8(0).u8(1).f64(0.0075).f64(1.5).f64(0.01).b;
}

// Version 2, then DrawType 0, Color 3 and the cut name "1" with length 2, counting its terminator.
Bytes formworkImage() { return fromHex("01 00 00 00 02 00 00 00 00 00 00 00 03 00 00 00 02 00 00 00 31 00"); }

// Version 2 ends with one more flag byte, 95 bytes against 94.
Bytes dimImage(int version = 2)
{
    ImageBuilder b;
    b.header(version).text("STANDARD");
    for (double v : {0.0025, 0.8, 0.001, 0.002, 0.005, 0.0016, 0.005}) b.f64(v);
    b.i32(7).i32(7).i32(7).i32(7).u8(1);
    if (version >= 2)
        b.u8(0);
    return b.b;
}

// The record's own fields take 37 bytes; the eight nested images follow, each with its header, and
// add 948 to make 985. Their order here is the stored order.
Bytes concreteImage()
{
    ImageBuilder b;
    b.header(1).text("B30").i32(0).f64(1.5).u8(1).f64(1.0);
    b.append(barImage()).append(netImage()).append(barDrawImage()).append(netDrawImage());
    b.append(itemingBarImage()).append(itemingNetImage()).append(formworkImage()).append(dimImage());
    return b.b;
}

// The cases hold functions instead of records and images, so that these are made in the test body,
// after SetUp has set the code page. The size is a literal, checked apart from the length of the
// expected image.
struct DefaultCase {
    const char* name;
    std::function<std::unique_ptr<TZData>()> make;
    size_t size;
    std::function<Bytes()> expected;
};

class DefaultImage : public Records, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultImage, SizeAndBytes)
{
    const DefaultCase& c = GetParam();
    auto record = c.make();
    EXPECT_EQ(std::u16string(record->className()), win::utf8ToUtf16(c.name));
    const Bytes image = imageOf(*record);
    EXPECT_EQ(image.size(), c.size);
    // Compared as hex, so that a failure prints readable bytes.
    EXPECT_EQ(toHex(image), toHex(c.expected()));

    // Loading the default image into a fresh record gives the same image back.
    auto other = c.make();
    loadImage(*other, image);
    EXPECT_EQ(imageOf(*other), image);
}

template <class T>
std::function<std::unique_ptr<TZData>()> maker() { return [] { return std::make_unique<T>(); }; }

// Two of the image functions are wrapped in lambdas because a default argument is not part of a
// function's type, so they can't be called without arguments through std::function. The class name
// also serves as the test's suffix, which must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllRecords, DefaultImage,
    ::testing::Values(DefaultCase{"TZDataBar", maker<TZDataBar>(), 288, barImage},
                      DefaultCase{"TZDataBarDraw", maker<TZDataBarDraw>(), 143, [] { return barDrawImage(); }},
                      DefaultCase{"TZDataNet", maker<TZDataNet>(), 8, netImage},
                      DefaultCase{"TZDataNetDraw", maker<TZDataNetDraw>(), 104, netDrawImage},
                      DefaultCase{"TZDataIteming", maker<TZDataIteming>(), 113, itemingImage},
                      DefaultCase{"TZDataItemingBar", maker<TZDataItemingBar>(), 141, itemingBarImage},
                      DefaultCase{"TZDataItemingNet", maker<TZDataItemingNet>(), 147, itemingNetImage},
                      DefaultCase{"TZDataFormworkDraw", maker<TZDataFormworkDraw>(), 22, formworkImage},
                      DefaultCase{"TZDataConcreteDim", maker<TZDataConcreteDim>(), 95, [] { return dimImage(); }},
                      DefaultCase{"TZDataConcrete", maker<TZDataConcrete>(), 985, concreteImage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Records, BarImageAsStored)
{
    const Bytes image = imageOf(TZDataBar());
    ASSERT_EQ(image.size(), 288u);
    // The 58 bytes are the header (8), four texts (11 + 9 + 11 + 5), GammaS as a double (8), an
    // integer (4) and two flags (2).
    EXPECT_EQ(toHex(Bytes(image.begin(), image.begin() + 58)),
              "01 00 00 00 01 00 00 00 07 00 00 00 31 30 20 35 30 35 00 05 00 00 00 53 32 32 30 00 "
              "07 00 00 00 42 53 74 34 32 30 00 01 00 00 00 00 00 00 00 00 00 00 f0 3f 01 00 00 00 01 00");
    EXPECT_EQ(toHex(Bytes(image.end() - 8, image.end())), "00 00 00 00 00 00 e0 3f");
}

// ---- round trips with every field changed

template <class T>
void expectRoundTrip(const T& source)
{
    const Bytes image = imageOf(source);
    T target;
    TZMemFiler f;
    loadImage(target, image, &f);
    EXPECT_FALSE(f.failed());
    // The load must use up the whole image; stopping early would not by itself set a failure
    // status.
    EXPECT_EQ(f.tell(), int32_t(image.size()));
    EXPECT_EQ(imageOf(target), image);

    T copy;
    copy.copyFrom(source);
    EXPECT_EQ(imageOf(copy), image);
}

TEST_F(Records, BarRoundTrip)
{
    TZDataBar r;
    r.setSteelClassCSN(u"B500B");
    // A null text, which must come back as null and not as an empty text.
    r.setSteelClassEUR(nullptr);
    // Both letters lie outside ASCII but exist in code page 1252, so the conversion loses nothing.
    r.setSteelClassDIN(u"\u00c4\u00d6");
    r.setSteelClassBS(u"460");
    r.GammaS = 1.15; r.FirstItem = -3; r.CheckHideItem = false; r.SectionMeasure = true;
    r.RoundingType = 2; r.DivideSame = false; r.FirstLonger = false; r.CoverDiaMinBS = 3.25;
    r.BarTo20Hook = 5; r.DistBarLenMax = 0.3; r.MinReinforcementDIN = 0.125;
    expectRoundTrip(r);
    TZDataBar t;
    loadImage(t, imageOf(r));
    EXPECT_EQ(t.getSteelClassEUR(), nullptr);
    EXPECT_EQ(std::u16string(t.getSteelClassDIN()), u"\u00c4\u00d6");
    EXPECT_EQ(t.FirstItem, -3);
    EXPECT_FALSE(t.DivideSame);
    EXPECT_EQ(t.CoverDiaMinBS, 3.25);
}

TEST_F(Records, BarNullTextIsStoredAsNoText)
{
    TZDataBar r;
    r.setSteelClassBS(nullptr);
    const Bytes image = imageOf(r);
    EXPECT_EQ(image.size(), 288u - 1);
    // The fourth text starts at 8 + 11 + 9 + 11 = 39. Its length is now zero and the terminator
    // byte is gone, hence one byte less than 288.
    EXPECT_EQ(toHex(Bytes(image.begin() + 39, image.begin() + 43)), "00 00 00 00");
    TZDataBar t;
    loadImage(t, image);
    EXPECT_EQ(t.getSteelClassBS(), nullptr);
}

TEST_F(Records, BarDrawRoundTripAndVersions)
{
    TZDataBarDraw r;
    r.setBarPerpenDescMask(nullptr);
    r.setBarInSpaceDescMask(u"&N");
    r.BarDraw = 1; r.TypeProjection = 2; r.ItemingBarInSpace = false; r.BoundaryMarkSide = 9;
    r.RowDimStyle = 5; r.RowDimFirstAndLast = true; r.RowDimFirstAndLastDist = true;
    r.DescBarNumItemInCirc = 2; r.DescRowWithoutRefLine = true;
    expectRoundTrip(r);

    // Version 1 has no RowDimFirstAndLast pair: 63 bytes after the texts; the pair keeps its values.
    const Bytes v1 = barDrawImage(1);
    // Header and texts take 78 bytes, and 78 + 63 = 141.
    EXPECT_EQ(v1.size(), 141u);
    TZDataBarDraw old;
    // Both flags start as true, unlike the default, so a load that reset them would show.
    // DescRowNumItemInCirc starts at 99 to prove that the image's 0 is read.
    old.RowDimFirstAndLast = true;
    old.RowDimFirstAndLastDist = true;
    old.DescRowNumItemInCirc = 99;
    TZMemFiler f;
    loadImage(old, v1, &f);
    EXPECT_FALSE(f.failed());
    EXPECT_TRUE(old.RowDimFirstAndLast);
    EXPECT_TRUE(old.RowDimFirstAndLastDist);
    EXPECT_EQ(old.DescRowNumItemInCirc, 0);
    EXPECT_EQ(std::u16string(old.getBarPerpenDescMask()), u"");
    EXPECT_EQ(std::u16string(old.getBarRowPerpenDescMask()), u"&B&P&S&D1 \u00e1 &A1 mm");
}

TEST_F(Records, BarDrawNullMaskStaysNullAfterLoad)
{
    TZDataBarDraw r;
    r.setBarParallelDescMask(nullptr);
    TZDataBarDraw t;
    loadImage(t, imageOf(r));
    EXPECT_EQ(t.getBarParallelDescMask(), nullptr);
    // Asserted, because building a u16string from a null pointer in the next line would be
    // undefined.
    ASSERT_NE(t.getBarPerpenDescMask(), nullptr);
    EXPECT_EQ(std::u16string(t.getBarPerpenDescMask()), u"");
}

TEST_F(Records, NetRecords)
{
    TZDataNet net;
    TZMemFiler f;
    f.allocBuffer(8);
    // The header holds 7 and 9 here. The load accepts them and does not keep them, since the next
    // save writes 1 and 1 again.
    std::memcpy(f.getBuffer(), "\x07\0\0\0\x09\0\0\0", 8);
    EXPECT_TRUE(net.load(f));
    EXPECT_EQ(imageOf(net), netImage());

    TZDataNetDraw r;
    r.setNetInCutLineType(u"DASHED");
    r.setBinderNetInCutMask(nullptr);
    r.NetDraw = 1; r.BinderNetDrawInCut = 8; r.NetRowDrawInView = -1;
    expectRoundTrip(r);
    TZDataNetDraw t;
    loadImage(t, imageOf(r));
    EXPECT_EQ(t.getBinderNetInCutMask(), nullptr);
    EXPECT_EQ(std::u16string(t.getNetInCutLineType()), u"DASHED");
}

TEST_F(Records, ItemingRoundTrips)
{
    TZDataItemingBar bar;
    bar.setTextStyleNumItem(u"ISO");
    bar.setTextStyleDescItem(nullptr);
    bar.TextHeightNumItem = 0.0035; bar.BoundMarkAlongPos = true; bar.BoundMarkFree = 2;
    bar.AttachLinePerpToText = true; bar.TextAngle = 1.5; bar.DiaType = 1; bar.DiaCircle = 0.012;
    expectRoundTrip(bar);
    TZDataItemingBar tb;
    loadImage(tb, imageOf(bar));
    EXPECT_EQ(tb.getTextStyleDescItem(), nullptr);
    EXPECT_EQ(tb.DiaType, 1);

    TZDataItemingNet net;
    net.BoxWidthAlongText = true; net.BoxHeightMultHeight = false; net.BoxHeight = 0.02;
    // An empty text this time, stored with length 1, where the bar record above has a null one.
    net.setTextStyleNumItem(u"");
    expectRoundTrip(net);
    const Bytes image = imageOf(TZDataItemingNet());
    // The second header follows the shared part; the two box flags are 00 01.
    EXPECT_EQ(toHex(Bytes(image.begin() + 113, image.begin() + 123)), "01 00 00 00 01 00 00 00 00 01");
}

TEST_F(Records, FormworkDrawRoundTripAndVersions)
{
    TZDataFormworkDraw r;
    r.DrawType = 1; r.Color = 1;
    r.setCutName(u"B7");
    expectRoundTrip(r);

    TZDataFormworkDraw old;
    TZMemFiler f;
    // Version 1 stops after the two integers, at 8 + 8 = 16 bytes. A fresh record has the cut name
    // "1", so the null below shows that the load clears it.
    loadImage(old, ImageBuilder().header(1).i32(2).i32(5).b, &f);
    EXPECT_FALSE(f.failed());
    EXPECT_EQ(f.tell(), 16);
    EXPECT_EQ(old.DrawType, 2);
    EXPECT_EQ(old.Color, 5);
    EXPECT_EQ(old.CutName, nullptr);

    TZDataFormworkDraw none;
    loadImage(none, ImageBuilder().header(2).i32(0).i32(3).noText().b);
    EXPECT_EQ(none.CutName, nullptr);
    // Set and then cleared again, so the setter is tried on a null name and on a held one.
    none.setCutName(u"3");
    none.setCutName(nullptr);
    EXPECT_EQ(none.CutName, nullptr);
}

TEST_F(Records, ConcreteDimRoundTripAndVersions)
{
    TZDataConcreteDim r;
    r.setDimTextStyle(u"ROMANS");
    r.TextHeight = 0.0035; r.ExtensionLineOver = 0.002; r.BoundaryMarkColor = 1; r.TextOverDimLine = false;
    r.ExtendLinealways = true;
    expectRoundTrip(r);

    // Each case gives the version, the flag before the load and the flag expected after it. From
    // version 2 on the flag is read from the image, where it is 0; below that, with 0 and -1
    // included, it keeps its earlier value.
    struct { int version; bool before; bool after; } cases[] = {
        {1, true, true}, {1, false, false}, {2, true, false}, {3, true, false}, {0, true, true}, {-1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TZDataConcreteDim t;
        t.ExtendLinealways = c.before;
        Bytes image = dimImage(c.version >= 2 ? 2 : 1);
        // The version is the second integer of the header, little-endian from byte 4. For -1 all
        // four bytes are FF; for the other versions the upper three are 0.
        image[4] = uint8_t(c.version);
        image[5] = image[6] = image[7] = c.version < 0 ? 0xFF : 0;
        TZMemFiler f;
        loadImage(t, image, &f);
        EXPECT_FALSE(f.failed());
        EXPECT_EQ(t.ExtendLinealways, c.after);
        EXPECT_EQ(std::u16string(t.getDimTextStyle()), u"STANDARD");
        EXPECT_EQ(t.TextHeight, 0.0025);
    }
}

TEST_F(Records, ConcreteRoundTripAndCopy)
{
    TZDataConcrete r;
    r.setConcreteClass(u"C30/37");
    r.Standard = 3; r.GammaC = 1.35; r.SizeTextScale = false; r.spareValue = 2.0;
    // One field is changed in each nested record that has fields; the net record is just a header.
    r.dataBar.setSteelClassBS(u"460B");
    r.dataBarDraw.RowDimFirstAndLast = true;
    r.dataNetDraw.NetDraw = 4;
    r.dataItemingBar.DiaType = 1;
    r.dataItemingNet.BoxWidth = 0.5;
    r.dataFormworkDraw.setCutName(u"C");
    r.dataConcreteDim.ExtendLinealways = true;
    expectRoundTrip(r);

    TZDataConcrete copy;
    copy.copyFrom(r);
    // These compare addresses, not characters: a copy sharing its source's text would be equal
    // here.
    EXPECT_NE(copy.getConcreteClass(), r.getConcreteClass());
    EXPECT_NE(copy.dataBar.getSteelClassBS(), r.dataBar.getSteelClassBS());
    EXPECT_NE(copy.dataFormworkDraw.CutName, r.dataFormworkDraw.CutName);
    EXPECT_EQ(copy.dataConcreteDim.ExtendLinealways, true);
}

TEST_F(Records, ConcreteNullClassAndOddStandards)
{
    TZDataConcrete r;
    r.setConcreteClass(nullptr);
    // Outside the codes 0 to 4 that have a suffix, yet stored and loaded as it stands.
    r.Standard = 7;
    TZDataConcrete t;
    loadImage(t, imageOf(r));
    EXPECT_EQ(t.getConcreteClass(), nullptr);
    EXPECT_EQ(t.Standard, 7);

    TZDataConcrete target;
    // The target starts with the class "B30", so copying a null must clear a text already held.
    target.copyFrom(r);
    EXPECT_EQ(target.getConcreteClass(), nullptr);

    // Header values other than 1, 1 change nothing.
    Bytes image = imageOf(TZDataConcrete());
    image[0] = 9;
    image[4] = 0xFE;
    TZDataConcrete h;
    // A value that the image's 0 must replace, which shows that the fields are still read after
    // the odd header.
    h.Standard = -2;
    loadImage(h, image);
    EXPECT_EQ(imageOf(h), imageOf(TZDataConcrete()));
}

// An unknown code gives an empty suffix, not null, so the name stays as it was: code 3 makes
// "BarDlgBS", code 5 leaves "BarDlg".
TEST(ConcreteStandards, SuffixesAndNames)
{
    struct { int32_t code; const char16_t* suffix; } cases[] = {
        {0, u"CSN"}, {1, u"EUR"}, {2, u"DIN"}, {3, u"BS"}, {4, u"NEN"}, {5, u""}, {-1, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::u16string(TZDataConcrete::standardSuffix(c.code)), c.suffix);
        EXPECT_EQ(TZDataConcrete::standardName(u"BarDlg", c.code), std::u16string(u"BarDlg") + c.suffix);
    }
}

// copyFrom gives separately owned texts and the same image, for every class with texts.
TEST_F(Records, CopiesOwnTheirTexts)
{
    TZDataBar a;
    a.setSteelClassCSN(u"X");
    TZDataBar b;
    b.copyFrom(a);
    EXPECT_NE(a.getSteelClassCSN(), b.getSteelClassCSN());
    // Changing the source after the copy must leave the copy's "X" alone.
    a.setSteelClassCSN(u"Y");
    EXPECT_EQ(std::u16string(b.getSteelClassCSN()), u"X");

    TZDataBarDraw d1, d2;
    d2.copyFrom(d1);
    EXPECT_NE(d1.getBarParallelDescMask(), d2.getBarParallelDescMask());
    TZDataNetDraw n1, n2;
    n2.copyFrom(n1);
    EXPECT_NE(n1.getNetInCutMask(), n2.getNetInCutMask());
    TZDataItemingNet i1, i2;
    i2.copyFrom(i1);
    EXPECT_NE(i1.getTextStyleNumItem(), i2.getTextStyleNumItem());
    TZDataConcreteDim c1, c2;
    c2.copyFrom(c1);
    EXPECT_NE(c1.getDimTextStyle(), c2.getDimTextStyle());
    EXPECT_EQ(imageOf(c1), imageOf(c2));
}

}  // namespace
