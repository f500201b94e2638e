// On random drawings (marks of three grades and four diameters, elements of several counts, single bars
// and rows on three layers, overwritten numbers, layer filters with and without the overwritten marks, a
// free-length mark with rows of its variants) every cell of the column, row and free-length bodies
// equals what this test computes on its own from the bars, elements and the base plug-in's formatter.
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "UnitsAndInputs.h"
#include "YlRcFormwork.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"

namespace {

// Expected texts go through the same formatter call as the base plug-in's, so a mismatch points to
// a wrong number, precision or unit, not to rounding done differently here. The formatter takes
// the value by pointer and fills a zeroed buffer.
std::u16string fmt(double value, int precision, int unit) {
    static UnitsAndInputs units;
    char16_t buffer[260] = {};
    units.rozmerProNacteni(&value, buffer, precision, unit);
    return buffer;
}

// The mass is rounded to three decimals before anything is multiplied by it. For d = 0.012 the
// product is 0.8878 and the result 0.888, so 25 m weigh 22.2 and not 22.195. Every weight below
// builds on the rounded figure.
double weightPerMetre(double d) { return std::floor(1000.0 * 3.141592653589793 / 4 * d * d * 7850.0 + 0.5) / 1000.0; }

struct Mark {
    OdDbObjectId id;
    std::u16string number;
    double d, length;
    std::u16string grade;
    bool overwritten;
};

// element, mark and layer are indices into the test's own arrays, not database ids. A bars value
// of 1 means a single bar, anything larger a row.
struct Bar {
    int element, mark, bars, layer;
    std::vector<int> variants;
};

const std::vector<std::u16string> kColumnHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                                  u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};
// The last head spans one column for each pair of grade and diameter in use, so those cells begin
// at index 5.
const std::vector<std::u16string> kRowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};

}  // namespace

class EquivalenceTest : public BodyTest, public ::testing::WithParamInterface<int> {};

TEST_P(EquivalenceTest, EveryCellAsRecomputed) {
    // mt19937 yields the same sequence on every platform, and the plain remainder below keeps it
    // so, which the standard distributions would not. A seed therefore names one drawing, and an
    // added or moved pick() changes everything drawn after it.
    std::mt19937 random(GetParam());
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const OdDbObjectId layers[3] = {layer(u"L0"), layer(u"L1"), layer(u"L2")};
    // The fractions 0.5 and 1.2 make piece totals that are not whole, which brings the rounding up
    // into play.
    const double counts[] = {0.5, 1.0, 1.2, 2.0, 3.0};
    std::vector<OdDbObjectId> elements;
    std::vector<double> elementCount;
    for (int e = 0; e < 4; ++e) {
        elementCount.push_back(counts[pick(5)]);
        elements.push_back(element(elementCount.back()));
    }
    const char16_t* grades[] = {u"B500A", u"B500B", u"B420"};
    const double diameters[] = {0.008, 0.010, 0.012, 0.016};
    std::vector<Mark> marks;
    for (int m = 0; m < 12; ++m) {
        Mark k;
        k.number = win::utf8ToUtf16(std::to_string(m + 1));
        k.d = diameters[pick(4)];
        // The random part is at most 0.10 and the step 0.25, so lengths rise strictly: 0.50 to
        // 0.60 for the first mark, 0.75 to 0.85 for the second.
        k.length = 0.5 + m * 0.25 + pick(3) * 0.05;  // every mark its own shape: none merges with another
        k.grade = grades[pick(3)];
        k.overwritten = pick(4) == 0;
        k.id = filedMark(k.number.c_str(), k.d, k.length);
        YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(k.id.safeOpenObject(OdDb::kForWrite));
        // The definition holds its material as a raw C string, so the old text is freed and the
        // new one allocated with room for the terminator, which the copy includes.
        std::free(d->barMaterial);
        d->barMaterial = static_cast<OdChar*>(std::malloc((k.grade.size() + 1) * sizeof(OdChar)));
        std::copy(k.grade.c_str(), k.grade.c_str() + k.grade.size() + 1, d->barMaterial);
        d->setCountOverwrite(k.overwritten);
        marks.push_back(k);
    }
    std::vector<Bar> bars;
    for (int r = 0; r < 50; ++r) {
        // About seven in ten are rows of 2 to 20 bars. The braces fix the order of the picks from
        // left to right, which plain call arguments would not.
        Bar b{pick(4), pick(12), pick(10) < 7 ? 2 + pick(19) : 1, pick(3), {}};
        if (b.bars == 1)
            single(elements[b.element], marks[b.mark].id, layers[b.layer]);
        else
            row(elements[b.element], marks[b.mark].id, b.bars, {}, layers[b.layer]);
        bars.push_back(b);
    }
    // Overwritten numbers some elements keep.
    std::map<std::pair<int, int>, int> over;
    for (int e = 0; e < 4; ++e)
        for (int m = 0; m < 12; ++m)
            if (marks[m].overwritten && pick(2)) {
                // Only overwritten marks get a number, and only about half the time. An
                // overwritten mark without one falls back to its counted bars. The number may also
                // land on an element without bars of the mark, where it must have no effect.
                over[{e, m}] = 1 + pick(9);
                YlRcFormworkPtr f = YlRcFormwork::cast(elements[e].safeOpenObject(OdDb::kForWrite));
                f->SetDefOverCount(marks[m].id, over[{e, m}]);
            }
    // Three of the elements, a layer filter or none, the overwritten marks in or out.
    const std::vector<int> chosen = {0, 1, 3};
    std::set<int> filter;
    // Two equal picks collapse in the set, so the filter holds one or two layers. An empty set
    // means no filter.
    if (pick(3)) filter = {pick(3), pick(3)};
    const bool include = pick(2);

    // Pieces per mark, over the chosen elements that hold bars of it: an element's number replaces its bars.
    std::map<int, double> pieces;
    for (int e : chosen)
        for (int m = 0; m < 12; ++m) {
            // An element without bars of the mark adds nothing, even if it keeps an overwritten
            // number for it.
            bool holds = false;
            for (const Bar& b : bars) holds = holds || (b.element == e && b.mark == m);
            if (!holds) continue;
            double c = 0.0;
            auto o = over.find({e, m});
            const bool fromOver = marks[m].overwritten && o != over.end();
            if (fromOver) {
                // The element's number ignores layers. It drops out only when a filter is set and
                // overwritten marks are left out; without a filter the include flag has no effect.
                c = !filter.empty() && !include ? 0.0 : o->second;
            } else {
                for (const Bar& b : bars) {
                    if (b.element != e || b.mark != m) continue;
                    // Under a filter an overwritten mark follows the include flag whatever its
                    // bars' layers, while an ordinary mark follows the layer of each bar.
                    const bool counts = filter.empty() || (marks[m].overwritten ? include : filter.count(b.layer) > 0);
                    if (counts) c += b.bars;
                }
            }
            pieces[m] += c * elementCount[e];
        }
    std::vector<int> listed;
    for (int m = 0; m < 12; ++m) {
        double& n = pieces[m];
        // Rounding up comes after the sum over the elements: 3 bars times 0.5 and 2 bars times 1.2
        // give 3.9, so 4 pieces, where rounding per element would give 5. The tolerance keeps
        // floating-point noise just above a whole number from adding a piece. The reference writes
        // the result back for all later sums.
        if (n - std::floor(n) > 1e-6) n = std::ceil(n);
        if (n > 1e-5) listed.push_back(m);
    }
    OdArray<OdDbObjectId> layerIds;
    for (int l : filter) layerIds.append(layers[l]);
    std::vector<OdDbObjectId> chosenIds;
    for (int e : chosen) chosenIds.push_back(elements[e]);

    // The column table, row by row in mark order.
    YlShBarTableBodyPtr column = YlShBarTableBody::createObject();
    column->setLayerIds(layerIds);
    column->setInclOverwritten(include);
    YlShTablePtr columnTable = build(column.get(), kColumnHeads, {u"Sum"}, 9, chosenIds);
    const auto rows = BodyTexts(columnTable.get());
    ASSERT_EQ(rows.size(), listed.size());
    double weight = 0.0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const Mark& k = marks[listed[i]];
        const double n = pieces[listed[i]], w = weightPerMetre(k.d);
        const std::vector<std::u16string> expected = {
            k.number, fmt(n, -2, -1), fmt(k.d, -2, 1), fmt(k.d, -2, 1), k.grade, u"", fmt(k.length, 3, 1),
            fmt(w, 3, -1), fmt(n * k.length, 3, 1), fmt(w * k.length * n, 3, -1), fmt(w * k.length, 3, -1), u"21",
            u"USEKY", u"", u""};
        EXPECT_EQ(rows[i], expected) << GetParam() << " mark " << Utf8(k.number);
        // The sum takes unrounded weights, so the foot can differ from the sum of the texts shown:
        // three rows of 1.0004 read 1.000 each, but the foot reads 3.001.
        weight += w * k.length * n;
    }
    EXPECT_EQ(FootTexts(columnTable.get())[0][9], fmt(weight, 3, -1));

    // The row table: the grouping, the columns and the foot.
    YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
    rowBody->setLayerIds(layerIds);
    rowBody->setInclOverwritten(include);
    YlShTablePtr rowTable = build(rowBody.get(), kRowHeads, {u"L", u"w", u"G", u"Left", u"Total"}, -1, chosenIds);
    // The sorted maps give the column order as well, grade first and then diameter. Doubles can
    // serve as keys because all diameters come from one array and compare exactly.
    std::map<std::u16string, std::map<double, double>> lengths;  // grade, diameter: total length
    for (int m : listed) lengths[marks[m].grade][marks[m].d] += pieces[m] * marks[m].length;
    std::vector<std::pair<std::u16string, double>> columnsInOrder;
    for (const auto& g : lengths)
        for (const auto& d : g.second) columnsInOrder.emplace_back(g.first, d.first);
    const auto rowRows = BodyTexts(rowTable.get());
    ASSERT_EQ(rowRows.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const Mark& k = marks[listed[i]];
        std::vector<std::u16string> expected = {k.number, fmt(pieces[listed[i]], -2, -1), fmt(k.d, -2, 1),
                                                fmt(k.d, -2, 3), fmt(k.length, 3, 1)};
        // Only the column of the mark's own grade and diameter is filled, the others stay empty.
        // With columns B420 10, B500A 12 and B500A 16, a B500A 12 mark fills cell 6 of cells 5 to
        // 7.
        for (const auto& c : columnsInOrder)
            expected.push_back(c.first == k.grade && c.second == k.d ? fmt(pieces[listed[i]] * k.length, 3, 1) : u"");
        EXPECT_EQ(rowRows[i], expected) << GetParam() << " mark " << Utf8(k.number);
    }
    const auto foot = FootTexts(rowTable.get());
    ASSERT_EQ(foot.size(), 5u);
    // The first five cells belong to the fixed columns. From here c moves in step with the sorted
    // grades and diameters.
    size_t c = 5;
    for (const auto& g : lengths) {
        double gradeWeight = 0.0;
        for (const auto& d : g.second) {
            const double w = weightPerMetre(d.first);
            EXPECT_EQ(foot[0][c], d.second > 0 ? fmt(d.second, 3, 1) : u"");
            EXPECT_EQ(foot[1][c], fmt(w, 3, -1));
            EXPECT_EQ(foot[2][c], fmt(d.second * w, 3, -1));
            gradeWeight += d.second * w;
            ++c;
        }
        // Left-over and total are figures per grade and stand in the grade's last column, which is
        // c - 1 once its diameters are done. A grade weight of 40 gives 2 and 42.
        EXPECT_EQ(foot[3][c - 1], fmt(0.05 * gradeWeight, 3, -1));
        EXPECT_EQ(foot[4][c - 1], fmt(1.05 * gradeWeight, 3, -1));
    }
    EXPECT_EQ(c, foot[0].size());

    // A free-length mark whose rows use its variants.
    std::vector<double> extra;
    for (int v = 0; v < 5; ++v) extra.push_back(pick(3) * 0.25);
    const OdDbObjectId item = freeMark(u"50", 0.012, 1.0, extra);
    std::vector<double> variantCounts(5, 0.0);
    for (int r = 0; r < 6; ++r) {
        const int e = pick(4), l = pick(3);
        std::vector<int> variants;
        // The picks run from -1 to 4. A -1 is still a bar of the row but names no variant, so it
        // is counted nowhere.
        for (int b = 0; b < 1 + pick(5); ++b) variants.push_back(pick(6) - 1);
        row(elements[e], item, static_cast<int>(variants.size()), variants, layers[l]);
        const bool inList = e != 2;
        // Element 2 is not among the chosen ones. All picks of the pass are made before this skip,
        // so the filter does not shift the random sequence.
        if (!inList || (!filter.empty() && !filter.count(l))) continue;
        for (int v : variants)
            if (v >= 0) variantCounts[v] += elementCount[e];
    }
    YlShBarFreeLengthTableBodyPtr free = YlShBarFreeLengthTableBody::createObject();
    free->SetItemId(item);
    free->setLayerIds(layerIds);
    SummTxtData total(0, u"Total");
    free->setSummDatas(OdArray<SummTxtData*>({&total}));
    YlShTablePtr freeTable = build(free.get(), {u"i", u"n", u"L", u"nL", u"x"}, {}, -1, chosenIds);
    struct Group {
        double length, count;
    };
    // Each variant is rounded up before merging, so two variants of one length with 1.5 pieces
    // each give 4, not 3. Only neighbours merge: lengths 1.25, 1.00, 1.25 stay three groups, while
    // a variant without pieces is skipped and does not part its neighbours.
    std::vector<Group> groups;
    for (int v = 0; v < 5; ++v) {
        double n = variantCounts[v];
        if (n - std::floor(n) > 1e-6) n = std::ceil(n);
        if (n < 1e-6) continue;
        const double length = 1.0 + extra[v];
        if (!groups.empty() && std::fabs(groups.back().length - length) < 1e-6)
            groups.back().count += n;
        else
            groups.push_back({length, n});
    }
    const auto freeRows = BodyTexts(freeTable.get());
    ASSERT_EQ(freeRows.size(), groups.size()) << GetParam();
    double sum = 0.0;
    // This looks at all five variants, also those without pieces, so the last column may be filled
    // even when a single group remains.
    const bool varies = std::set<double>(extra.begin(), extra.end()).size() > 1;
    for (size_t r = 0; r < groups.size(); ++r) {
        const Group& g = groups[r];
        char16_t name[2] = {static_cast<char16_t>(u'a' + r), 0};
        std::vector<std::u16string> expected = {name, fmt(g.count, -2, -1), fmt(g.length, 3, 1),
                                                fmt(g.count * g.length, 3, 1), varies ? fmt(g.length, 3, 1) : u""};
        EXPECT_EQ(freeRows[r], expected) << GetParam();
        sum += g.count * g.length;
    }
    EXPECT_EQ(FootTexts(freeTable.get())[0][3], fmt(sum, 3, 1));
}

// The range is half open: the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(RandomDrawings, EquivalenceTest, ::testing::Range(1, 13));
