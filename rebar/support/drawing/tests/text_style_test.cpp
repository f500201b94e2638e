// Measuring texts in a text style, the style's setters, and the world-draw wrapper.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "DbBaseDatabasePE.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "RxObjectImpl.h"
#include "MeasureTextSize.h"
#include "TZWorldDraw.h"
#include "YlTzTextStyle.h"

namespace {
class TextStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = OdDbDatabase::create();
        oddbHostAppServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override { oddbHostAppServices()->setWorkingDatabase(nullptr); }
    OdDbDatabasePtr db;
};

// The kit's one font: A 0.7 wide, m 1.0, i 0.3, digits 0.6, blank 0.5; tops at 1, g and y reach 0.3 below.
OdGePoint2d measured(const YlTzTextStyle& style, const OdChar* text, bool keepBlanks = false) {
    OdGePoint2d size(-1, -1);
    style.measureText(size, text, keepBlanks, 0, false);
    return size;
}
// A text measured with all of MeasureTextSize's inputs, and all it gives back.
struct MeasureCase {
    const OdGiTextStyle* style;
    const OdChar* text;
    bool keepBlanks;
    int length;
    bool raw;
};
struct Measured {
    OdGePoint2d size;
    OdGePoint3d low, high;
    bool operator==(const Measured& o) const { return size == o.size && low == o.low && high == o.high; }
};
// The corners start where no measure puts them, so that one left as it was shows.
Measured measure(const MeasureCase& c) {
    Measured m{OdGePoint2d(-1, -1), OdGePoint3d(7, 7, 7), OdGePoint3d(7, 7, 7)};
    MeasureTextSize(m.size, *c.style, c.text, c.keepBlanks, c.length, c.raw, &m.low, &m.high);
    return m;
}
}  // namespace

// Measured in the context the database's protocol extension hands out; blanks at either end count only
// when kept; no database or no extension measures nothing and leaves the corners as they were.
TEST_F(TextStyleTest, MeasureTextSizeKeepsBlanks) {
    OdDbBaseDatabasePEPtr pe = OdDbBaseDatabasePE::cast(db.get());
    ASSERT_FALSE(pe.isNull());
    EXPECT_EQ(pe->createGiContext(db.get())->database(), db.get());
    EXPECT_TRUE(pe->createGiContext(nullptr).isNull());

    OdGiTextStyle style;
    style.setTextSize(2.0);
    struct Case {
        const char* what;
        const OdChar* text;
        bool keepBlanks;
        int length;
        double width, height, lowX, lowY;
    } cases[] = {
        {"plain", u"A", false, -1, 1.4, 2.0, 0.0, 0.0},
        {"plain, kept", u"A", true, -1, 1.4, 2.0, 0.0, 0.0},
        {"trailing blank dropped", u"A ", false, -1, 1.4, 2.0, 0.0, 0.0},
        {"trailing blank kept", u"A ", true, -1, 2.4, 2.0, 0.0, 0.0},
        {"leading blank kept", u" A", true, -1, 2.4, 2.0, 0.0, 0.0},
        {"both ends kept", u" A ", true, -1, 3.4, 2.0, 0.0, 0.0},
        {"inner blank always counts", u"A A", false, -1, 3.8, 2.0, 0.0, 0.0},
        {"length cuts before the blanks are looked at", u"A B", true, 2, 2.4, 2.0, 0.0, 0.0},
        {"length cuts, blanks dropped", u"A B", false, 2, 1.4, 2.0, 0.0, 0.0},
        {"empty", u"", false, -1, 0.0, 0.0, 0.0, 0.0},
        {"empty, kept", u"", true, -1, 0.0, 0.0, 0.0, 0.0},
        {"null", nullptr, true, -1, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        OdGePoint2d size(-1, -1);
        OdGePoint3d low(7, 7, 7), high(7, 7, 7);
        MeasureTextSize(size, style, c.text, c.keepBlanks, c.length, false, &low, &high);
        EXPECT_NEAR(size.x, c.width, 1e-9) << c.what;
        EXPECT_NEAR(size.y, c.height, 1e-9) << c.what;
        EXPECT_NEAR(low.x, c.lowX, 1e-9) << c.what;
        EXPECT_NEAR(low.y, c.lowY, 1e-9) << c.what;
        EXPECT_NEAR(high.x - low.x, c.width, 1e-9) << c.what;
    }

    // The kept blank is the width of a blank: the difference of the two measures.
    OdGePoint2d kept, dropped;
    MeasureTextSize(kept, style, u"12  ", true, -1, false);
    MeasureTextSize(dropped, style, u"12  ", false, -1, false);
    EXPECT_NEAR(kept.x - dropped.x, 2.0, 1e-9);

    const OdGePoint3d untouched(7, 7, 7);
    auto expectNothing = [&](const char* what) {
        OdGePoint2d size(-1, -1);
        OdGePoint3d low(untouched), high(untouched);
        MeasureTextSize(size, style, u"A", true, -1, false, &low, &high);
        EXPECT_EQ(size, OdGePoint2d(0, 0)) << what;
        EXPECT_EQ(low, untouched) << what;
        EXPECT_EQ(high, untouched) << what;
    };
    OdRxObjectPtr removed = OdDbDatabase::desc()->delX(OdDbBaseDatabasePE::desc());
    ASSERT_FALSE(removed.isNull());
    expectNothing("a database without the extension");
    OdDbDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), removed.get());
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    expectNothing("no working database");
}

TEST_F(TextStyleTest, MeasureText) {
    YlTzTextStyle style;
    style.setTextSize(2.0);
    OdGePoint2d diameter;
    MeasureTextSize(diameter, style, u"%%c", false, -1, false);
    ASSERT_GT(diameter.x, 0.0);
    struct Case {
        const char* what;
        const OdChar* text;
        bool keepBlanks;
        double width, height;
    } cases[] = {
        {"empty", u"", false, 0, 0},
        {"null", nullptr, false, 0, 0},
        {"one character", u"A", false, 1.4, 2.0},
        {"widths add up", u"Ami", false, 4.0, 2.0},
        {"%%c is one piece", u"%%c", false, diameter.x, diameter.y},
        {"the character after a piece stands alone", u"%%cA", false, diameter.x + 1.4, 2.0},
        {"a descent counts once", u"gyg", false, 4.2, 2.6},
        {"blanks count nothing", u"A A", false, 2.8, 2.0},
        {"kept blanks count", u"A A", true, 3.8, 2.0},
        {"a control sequence cut short by the end", u"A%%", false, 1.4 + 2.8, 2.0},
    };
    for (const Case& c : cases) {
        OdGePoint2d size = measured(style, c.text, c.keepBlanks);
        EXPECT_NEAR(size.x, c.width, 1e-9) << c.what;
        EXPECT_NEAR(size.y, c.height, 1e-9) << c.what;
    }
}

// A pass shares one drawing context among the texts it measures: each text, whatever its style, height,
// blanks or length, measures what it measures alone, in any order; a text of another working database, or
// of none, measures as it does without the pass; the pass ends with its scope and nests.
TEST_F(TextStyleTest, APassMeasuresEachTextAsAlone) {
    OdGiTextStyle small, tall, narrow;
    small.setTextSize(2.0);
    tall.setTextSize(7.5);
    narrow.setTextSize(3.0);
    narrow.setXScale(0.4);
    narrow.setObliquingAngle(0.2);
    const MeasureCase cases[] = {
        {&small, u"A", false, -1, false},   {&tall, u"gy A ", true, -1, false}, {&narrow, u"12 34", true, 3, false},
        {&small, u"%%c12", false, -1, false}, {&tall, u"%%c12", false, -1, true}, {&narrow, u" i", true, -1, false},
        {&tall, u"", true, -1, false},       {&small, u"Ami", false, 0, false},
    };
    std::vector<Measured> alone;
    for (const MeasureCase& c : cases) alone.push_back(measure(c));
    OdDbDatabasePtr other = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(other.get());
    const Measured inOther = measure(cases[1]);
    oddbHostAppServices()->setWorkingDatabase(db.get());

    EXPECT_EQ(TextMeasuringPass::current(), nullptr);
    {
        const TextMeasuringPass pass;
        EXPECT_EQ(TextMeasuringPass::current(), &pass);
        EXPECT_NE(pass.contextFor(db.get()), nullptr);
        EXPECT_EQ(pass.contextFor(other.get()), nullptr);
        for (int round = 0; round < 2; ++round)
            for (size_t k = 0; k < std::size(cases); ++k) {
                const size_t i = round == 0 ? k : std::size(cases) - 1 - k;
                EXPECT_TRUE(measure(cases[i]) == alone[i]) << "text " << i << ", round " << round;
            }
        oddbHostAppServices()->setWorkingDatabase(other.get());
        EXPECT_TRUE(measure(cases[1]) == inOther);
        oddbHostAppServices()->setWorkingDatabase(nullptr);
        const Measured none = measure(cases[0]);
        EXPECT_EQ(none.size, OdGePoint2d(0, 0));
        EXPECT_EQ(none.low, OdGePoint3d(7, 7, 7));
        {
            const TextMeasuringPass inner;
            EXPECT_EQ(TextMeasuringPass::current(), &inner);
            EXPECT_EQ(inner.contextFor(nullptr), nullptr);
            oddbHostAppServices()->setWorkingDatabase(db.get());
            EXPECT_TRUE(measure(cases[2]) == alone[2]);
        }
        EXPECT_EQ(TextMeasuringPass::current(), &pass);
        EXPECT_TRUE(measure(cases[3]) == alone[3]);
    }
    EXPECT_EQ(TextMeasuringPass::current(), nullptr);
}

// Many texts in two styles kept by one pass, looked up in another order than they were kept in, each
// measure as it does alone: the kept boxes grow and find each text wherever it went.
TEST_F(TextStyleTest, ManyKeptTextsMeasureAsAlone) {
    OdGiTextStyle a, b;
    a.setTextSize(2.5);
    b.setTextSize(2.5);
    b.setXScale(0.8);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 700; ++i) {
        const std::string n = std::to_string(i * 37 % 1000) + (i % 3 ? "" : ".5") + std::string(i % 5, '0');
        texts.emplace_back(n.begin(), n.end());
    }
    auto measure = [](const OdGiTextStyle& style, const std::u16string& text) {
        OdGePoint2d size;
        MeasureTextSize(size, style, text.c_str(), true, -1, false);
        return size;
    };
    std::vector<OdGePoint2d> alone;
    for (const std::u16string& t : texts) {
        alone.push_back(measure(a, t));
        alone.push_back(measure(b, t));
    }
    const TextMeasuringPass pass;
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < texts.size(); ++k) {
            const size_t i = round == 0 ? k : (k * 211) % texts.size();
            ASSERT_EQ(measure(a, texts[i]), alone[2 * i]) << i << " round " << round;
            ASSERT_EQ(measure(b, texts[i]), alone[2 * i + 1]) << i << " round " << round;
        }
}

// Short texts that differ from one another only in what their key must tell apart (a character at either
// end of eight, the length that cuts them, blanks kept or not, raw or not, the style) each measure as
// they do alone, measured in a pass after any of the others, in two orders; nine characters and more as
// well.
TEST_F(TextStyleTest, ShortTextsMeasureAsAloneWhateverCameBefore) {
    OdGiTextStyle a, b;
    a.setTextSize(2.5);
    b.setTextSize(2.5);
    b.setXScale(0.8);
    const MeasureCase cases[] = {
        {&a, u"12", true, -1, false},        {&b, u"12", true, -1, false},         {&a, u"12 ", true, -1, false},
        {&a, u"12 ", false, -1, false},      {&a, u"%%c12", false, -1, false},     {&a, u"%%c12", false, -1, true},
        {&a, u"1234567i", true, -1, false},  {&a, u"m234567i", true, -1, false},   {&a, u"1234567m", true, -1, false},
        {&a, u"1234567i", true, 3, false},   {&a, u"1234567i", true, 8, false},    {&a, u"1234567", true, -1, false},
        {&a, u"1234567ii", true, -1, false}, {&a, u"1234567im", true, -1, false},  {&a, u"", true, -1, false},
        {&a, u" ", true, -1, false},         {&a, u"gy", true, 0, false},          {&b, u"gy", true, -1, false},
        // Characters past one byte: the same low byte as "1", a wide one, a surrogate pair and a lone half.
        {&a, u"1", true, -1, false},         {&a, u"\u0131", true, -1, false},     {&a, u"\u4e00\u0169", true, -1, false},
        {&a, u"\U0001F600", true, -1, false}, {&a, u"\xD83D", true, -1, false},
    };
    std::vector<Measured> alone;
    for (const MeasureCase& c : cases) alone.push_back(measure(c));
    const size_t n = std::size(cases);
    for (size_t first = 0; first < n; ++first) {
        const TextMeasuringPass pass;
        measure(cases[first]);
        for (int round = 0; round < 2; ++round)
            for (size_t k = 0; k < n; ++k) {
                const size_t i = round == 0 ? k : n - 1 - k;
                EXPECT_TRUE(measure(cases[i]) == alone[i]) << "text " << i << " after " << first << ", round " << round;
            }
    }
}

// A style numbered afresh after the kept styles were dropped takes no box of the style that held its
// number before: a short text measured in one style, the styles filled with a long text, the same short
// text in another.
TEST_F(TextStyleTest, AShortTextOfADroppedStyleGoesWithIt) {
    OdGiTextStyle first, other, next;
    first.setTextSize(2.5);
    next.setTextSize(2.5);
    next.setXScale(0.8);
    auto measure = [](const OdGiTextStyle& style, const OdChar* text) {
        OdGePoint2d size;
        MeasureTextSize(size, style, text, true, -1, false);
        return size;
    };
    const OdGePoint2d alone = measure(next, u"125");
    const TextMeasuringPass pass;
    measure(first, u"125");
    for (int i = 1; i < 4096; ++i) {
        other.setTextSize(10.0 + i);
        measure(other, u"a longer text");
    }
    EXPECT_EQ(measure(next, u"125"), alone);
}

// A style held by a pass measures as it does alone, also after so many other styles were measured that the
// kept styles were dropped and numbered again (the held number then belongs to another style).
TEST_F(TextStyleTest, AHeldStyleMeasuresAsAloneAfterTheStylesWereDropped) {
    OdGiTextStyle held, other;
    held.setTextSize(2.5);
    held.setXScale(0.8);
    auto measure = [](const OdGiTextStyle& style, const OdChar* text) {
        OdGePoint2d size;
        MeasureTextSize(size, style, text, true, -1, true);
        return size;
    };
    const OdGePoint2d alone = measure(held, u"125"), padded = measure(held, u" 12 ");
    TextMeasuringPass pass;
    pass.holdStyle(held);
    EXPECT_EQ(measure(held, u"125"), alone);
    for (int i = 0; i < 4200; ++i) {
        other.setTextSize(10.0 + i);
        measure(other, u"125");
    }
    EXPECT_EQ(measure(held, u"125"), alone);
    EXPECT_EQ(measure(held, u" 12 "), padded);
}

// What a pass measured goes on to the next pass of the drawing: a style changed in place between them, in
// any of its values, measures as it does alone, and so does the drawing after a pass in another.
TEST_F(TextStyleTest, KeptBoxesFollowTheStyleFromPassToPass) {
    auto alone = [](const OdGiTextStyle& style, const OdChar* text, bool raw) {
        OdGePoint2d size(-1, -1);
        OdGePoint3d low(7, 7, 7), high(7, 7, 7);
        MeasureTextSize(size, style, text, true, -1, raw, &low, &high);
        return std::vector<double>{size.x, size.y, low.x, low.y, high.x, high.y};
    };
    void (*const changes[])(OdGiTextStyle&) = {
        [](OdGiTextStyle& t) { t.setTextSize(3.5); },
        [](OdGiTextStyle& t) { t.setXScale(0.7); },
        [](OdGiTextStyle& t) { t.setObliquingAngle(-0.25); },
        [](OdGiTextStyle& t) { t.setTrackingPercent(1.3); },
        [](OdGiTextStyle& t) { t.setFileName(u"romans.shx"); },
        [](OdGiTextStyle& t) { t.setFont(u"Arial", true, false, 0, 34); },
        [](OdGiTextStyle& t) { t.setBackward(true); },
        [](OdGiTextStyle& t) { t.setUnderlined(true); },
    };
    const OdChar* texts[] = {u"%%c12", u" 250 ", u"gyA"};
    OdGiTextStyle style;
    style.setTextSize(2.0);
    for (auto change : changes) {
        for (const OdChar* text : texts)
            for (const bool raw : {false, true}) {
                const OdGiTextStyle before = style;
                { const TextMeasuringPass pass; alone(style, text, raw); }
                change(style);
                const std::vector<double> expected = alone(style, text, raw);
                {
                    const TextMeasuringPass pass;
                    EXPECT_EQ(alone(style, text, raw), expected);
                    EXPECT_EQ(alone(before, text, raw), alone(before, text, raw));
                }
                style = before;
            }
        change(style);
    }
    // A pass in another drawing between two of this one's.
    const std::vector<double> expected = alone(style, u"A", false);
    { const TextMeasuringPass pass; alone(style, u"A", false); }
    OdDbDatabasePtr other = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(other.get());
    { const TextMeasuringPass pass; EXPECT_EQ(alone(style, u"A", false), expected); }
    oddbHostAppServices()->setWorkingDatabase(db.get());
    { const TextMeasuringPass pass; EXPECT_EQ(alone(style, u"A", false), expected); }
}

// A host that resolves fonts per drawing: its contexts measure every box scaled by the drawing's TEXTSIZE.
class ScalingContext : public OdGiContext {
public:
    OdDbDatabase* database() const override { return db; }
    void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, OdUInt32 flags,
                        OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* endPos) override {
        OdGiContext::textExtentsBox(style, text, length, flags, minPoint, maxPoint, endPos);
        const double scale = db->getTEXTSIZE();
        minPoint = OdGePoint3d::kOrigin + minPoint.asVector() * scale;
        maxPoint = OdGePoint3d::kOrigin + maxPoint.asVector() * scale;
    }
    OdDbDatabase* db = nullptr;
};
class ScalingPE : public OdDbBaseDatabasePE {
public:
    OdGiContextPtr createGiContext(OdRxObject* database) const override {
        auto context = OdRxObjectImpl<ScalingContext>::createObject();
        context->db = OdDbDatabase::cast(database).get();
        return OdGiContextPtr(context.get());
    }
};

// A drawing made in one place every time: the allocator may well put a new drawing where a closed one was.
class SamePlaceDatabase : public OdDbDatabase {
public:
    static void* operator new(size_t size);
    static void operator delete(void*) {}
};
alignas(OdRxObjectImpl<SamePlaceDatabase>) unsigned char g_place[sizeof(OdRxObjectImpl<SamePlaceDatabase>)];
void* SamePlaceDatabase::operator new(size_t size) {
    if (size > sizeof g_place) throw std::bad_alloc();
    return g_place;
}

// A drawing's kept boxes go when it closes: a drawing made later at the same address, whose fonts measure
// otherwise, measures its own.
TEST_F(TextStyleTest, AClosedDrawingsKeptBoxesGoWithIt) {
    OdStaticRxObject<ScalingPE> pe;
    struct Restore {
        OdRxObjectPtr before;
        ~Restore() { OdDbDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), before.get()); }
    } restore{OdDbDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), &pe)};
    OdGiTextStyle style;
    style.setTextSize(2.0);
    auto width = [&] {
        OdGePoint2d size(-1, -1);
        MeasureTextSize(size, style, u"Ami", false, -1, false);
        return size.x;
    };
    double before = 0.0;
    const void* address = nullptr;
    for (const double scale : {1.0, 3.0}) {
        OdDbDatabasePtr drawing = OdRxObjectImpl<SamePlaceDatabase, OdDbDatabase>::createObject();
        ASSERT_TRUE(address == nullptr || drawing.get() == address);
        address = drawing.get();
        drawing->setTEXTSIZE(scale);
        oddbHostAppServices()->setWorkingDatabase(drawing.get());
        const double alone = width();
        if (before != 0.0) EXPECT_DOUBLE_EQ(alone, 3.0 * before);
        before = alone;
        { const TextMeasuringPass pass; EXPECT_EQ(width(), alone) << "scale " << scale; }
        oddbHostAppServices()->setWorkingDatabase(db.get());
    }
}

TEST_F(TextStyleTest, MeasureWithoutAWorkingDatabase) {
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    YlTzTextStyle style;
    EXPECT_EQ(measured(style, u"Ag%%c"), OdGePoint2d(0, 0));
}

TEST_F(TextStyleTest, ConstructorsAndSetters) {
    YlTzTextStyle plain;
    EXPECT_EQ(plain.textSize(), OdGiTextStyle().textSize());
    EXPECT_EQ(plain.xScale(), 1.0);

    YlTzTextStyle full(u"isocp.shx", u"big.shx", 2.5, 0.8, 0.1, 1.2, true, false, true, false, true, 99, u"Bars");
    EXPECT_EQ(full.fileName(), OdString(u"isocp.shx"));
    EXPECT_EQ(full.bigFontFileName(), OdString(u"big.shx"));
    EXPECT_EQ(full.textSize(), 2.5);
    EXPECT_EQ(full.xScale(), 0.8);
    EXPECT_EQ(full.obliquingAngle(), 0.1);
    EXPECT_EQ(full.trackingPercent(), 1.2);
    EXPECT_TRUE(full.isBackward());
    EXPECT_FALSE(full.isUpsideDown());
    EXPECT_TRUE(full.isVertical());
    EXPECT_FALSE(full.isOverlined());
    EXPECT_TRUE(full.isUnderlined());
    EXPECT_EQ(full.styleName(), OdString(u"Bars"));

    // Through a pointer, as the description entities change their styles.
    YlTzTextStyle* p = &full;
    p->setFileName(u"romans.shx");
    p->setUpsideDown(true);
    p->setOverlined(true);
    p->setXScale(1.0);
    p->setTrackingPercent(1.0);
    p->setObliquingAngle(0.0);
    EXPECT_EQ(full.fileName(), OdString(u"romans.shx"));
    EXPECT_TRUE(full.isUpsideDown());
    EXPECT_TRUE(full.isOverlined());
    // The width factor is measured: "A" at size 2.5.
    EXPECT_NEAR(measured(full, u"A").x, 0.7 * 2.5, 1e-9);
}

TEST_F(TextStyleTest, StyleFromATextStyleRecord) {
    OdDbObjectId id;
    {
        OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr r = OdDbTextStyleTableRecord::createObject();
        r->setName(u"Marks");
        r->setTextSize(3.5);
        r->setXScale(0.9);
        id = table->add(r);
    }
    YlTzTextStyle style;
    GiTextStyleFromId(style, id);
    EXPECT_EQ(style.styleName(), OdString(u"Marks"));
    EXPECT_EQ(style.textSize(), 3.5);
    EXPECT_EQ(style.xScale(), 0.9);
}

TEST(TZWorldDraw, IsNotCounted) {
    TZWorldDraw wd;
    EXPECT_EQ(wd.numRefs(), 0);
    wd.addRef();
    wd.addRef();
    EXPECT_EQ(wd.numRefs(), 0);
    wd.release();
    EXPECT_EQ(wd.numRefs(), 0);
}

TEST(TZWorldDraw, SetWorldDrawStartsTheTraitsAfresh) {
    OdGiRecorder first, host;
    TZWorldDraw wd;
    wd.setWorldDraw(first.worldDraw());
    wd.traits().setCurrentIndex(4);
    wd.subEntityTraits().setSelectionMarker(7);
    wd.subEntityTraits().setSelectionMarker(8);
    ASSERT_EQ(wd.traits().markerCount(), 2);

    wd.setWorldDraw(host.worldDraw());
    EXPECT_EQ(wd.worldDraw(), host.worldDraw());
    EXPECT_EQ(wd.traits().worldDraw(), host.worldDraw());
    EXPECT_EQ(wd.traits().viewportDraw(), nullptr);
    EXPECT_EQ(wd.traits().markerCount(), 0);
    EXPECT_EQ(wd.traits().currentIndex(), 0);
    EXPECT_TRUE(wd.traits().shapeMarkers().isEmpty());
    EXPECT_TRUE(wd.traits().subEntityIndices().isEmpty());
}

TEST(TZWorldDraw, PassesThroughExceptTraitsAndDragging) {
    OdGiRecorder host;
    host.setRegenType(kOdGiForExplode);
    host.setDeviation(0.5);
    host.setNumberOfIsolines(3);
    host.setDragging(true);
    TZWorldDraw wd;
    wd.setWorldDraw(host.worldDraw());
    EXPECT_EQ(wd.regenType(), kOdGiForExplode);
    EXPECT_EQ(wd.deviation(kOdGiMaxDevForCurve, OdGePoint3d()), 0.5);
    EXPECT_EQ(wd.numberOfIsolines(), 3u);
    EXPECT_FALSE(wd.regenAbort());
    EXPECT_EQ(wd.context(), host.worldDraw()->context());
    EXPECT_EQ(&wd.rawGeometry(), &host.worldDraw()->rawGeometry());
    EXPECT_EQ(&wd.subEntityTraits(), &wd.traits());
    EXPECT_FALSE(wd.isDragging());  // asks the host, which is not dragging

    // Traits reach the wrapped context; markers are renumbered.
    wd.subEntityTraits().setColor(2);
    wd.traits().setCurrentIndex(1);
    wd.subEntityTraits().setSelectionMarker(40);
    OdGePoint3d pts[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
    wd.geometry().polyline(2, pts);
    ASSERT_EQ(host.records().size(), 1u);
    EXPECT_EQ(host.records()[0].traits.color, 2);
    EXPECT_EQ(host.records()[0].traits.selectionMarker, 1);
    EXPECT_EQ(wd.traits().subEntityIndexAt(1), 1);
    EXPECT_EQ(wd.traits().shapeMarkerAt(1), 40);
}
