// Formwork levels and level sets: equality, copying, their DWG images and the current index.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdString.h"
#include "YlRcFormworkLevel.h"

namespace {
// One field of a filer image, as the strict memory filer stored it.
struct Field {
    OdDbMemoryFiler::FieldType type;
    std::string value;
    // Compares the type as well as the value, so an integer "1" never passes for a string or a
    // bool.
    bool operator==(const Field&) const = default;
};
using Image = std::vector<Field>;

// Cuts every character to one char, so only plain ASCII names come through unchanged; the names in
// these tests are ASCII.
std::string narrow(const OdString& s) { return std::string(s.c_str(), s.c_str() + s.getLength()); }

// Reads the image back field by field, so a test states exactly what was written.
Image fieldsOf(OdDbMemoryFiler& filer) {
    // Writing leaves the position behind the last field, so reading must start over. This function
    // in turn leaves it at the end, and callers seek to the start again before readDwg.
    filer.seek(0, OdDb::kSeekFromStart);
    Image out;
    while (!filer.atEnd()) {
        auto type = filer.nextFieldType();
        switch (type) {
            case OdDbMemoryFiler::kInt32: out.push_back({type, std::to_string(filer.rdInt32())}); break;
            case OdDbMemoryFiler::kBool: out.push_back({type, filer.rdBool() ? "true" : "false"}); break;
            // to_string keeps six decimals, so smaller differences between doubles do not show in
            // an image; the round trips compare the exact values.
            case OdDbMemoryFiler::kDouble: out.push_back({type, std::to_string(filer.rdDouble())}); break;
            case OdDbMemoryFiler::kString: out.push_back({type, "\"" + narrow(filer.rdString()) + "\""}); break;
            // ADD_FAILURE does not leave the function, and an unread field would keep the loop
            // running forever, hence the return.
            default: ADD_FAILURE() << "unexpected field"; return out;
        }
    }
    return out;
}

OdDbMemoryFilerPtr strictFiler() {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setStrict(true);
    return f;
}

// A null name gives an unnamed level, which is not the same as a level with an empty name.
YlRcFormworkLevel level(const char16_t* name, bool f1, bool f2, double v1, double v2) {
    YlRcFormworkLevel l;
    l.setName(name);
    l.flag1 = f1;
    l.flag2 = f2;
    l.value1 = v1;
    l.value2 = v2;
    return l;
}

constexpr auto I = OdDbMemoryFiler::kInt32;
constexpr auto B = OdDbMemoryFiler::kBool;
constexpr auto D = OdDbMemoryFiler::kDouble;
constexpr auto S = OdDbMemoryFiler::kString;
}  // namespace

TEST(FormworkLevel, DefaultsCopyAndAssignment) {
    YlRcFormworkLevel a;
    EXPECT_EQ(a.getName(), nullptr);
    EXPECT_FALSE(a.flag1);
    EXPECT_FALSE(a.flag2);
    EXPECT_EQ(a.value1, 0.0);
    EXPECT_EQ(a.value2, 0.0);

    YlRcFormworkLevel b = level(u"Top", true, false, 1.5, 2.5);
    YlRcFormworkLevel c(b);
    EXPECT_EQ(c, b);
    EXPECT_NE(c.getName(), b.getName());  // an owned copy
    b = b;                                // self-assignment keeps the name
    EXPECT_EQ(std::u16string(b.getName()), u"Top");
    // The argument points at the level's own stored name, so setName must copy it before releasing
    // the old one.
    b.setName(b.getName());
    EXPECT_EQ(std::u16string(b.getName()), u"Top");
    // Assigning an unnamed level drops the name the target had.
    c = a;
    EXPECT_EQ(c.getName(), nullptr);
    EXPECT_EQ(c, a);
}

TEST(FormworkLevel, Equality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equality is exact: letter case counts, values are compared without a tolerance (1 and 1 +
    // 1e-15 differ), and a null name equals only another null name. NaN is unequal to itself, so
    // two levels built alike with it are still different.
    struct Case {
        const char* what;
        YlRcFormworkLevel a, b;
        bool equal;
    } cases[] = {
        {"same", level(u"A", true, true, 1, 2), level(u"A", true, true, 1, 2), true},
        {"letter case", level(u"Top", 0, 0, 0, 0), level(u"TOP", 0, 0, 0, 0), false},
        {"flag1", level(u"A", true, 0, 0, 0), level(u"A", false, 0, 0, 0), false},
        {"flag2", level(u"A", 0, true, 0, 0), level(u"A", 0, false, 0, 0), false},
        {"value1", level(u"A", 0, 0, 1, 0), level(u"A", 0, 0, 1 + 1e-15, 0), false},
        {"value2", level(u"A", 0, 0, 0, 2), level(u"A", 0, 0, 0, 3), false},
        {"not a number", level(u"A", 0, 0, nan, 0), level(u"A", 0, 0, nan, 0), false},
        {"both unnamed", level(nullptr, 0, 0, 0, 0), level(nullptr, 0, 0, 0, 0), true},
        {"unnamed and empty", level(nullptr, 0, 0, 0, 0), level(u"", 0, 0, 0, 0), false},
        {"unnamed and named", level(nullptr, 0, 0, 0, 0), level(u"A", 0, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        // Both directions and the negated operator are checked, so the comparison must be
        // symmetric and != its exact opposite.
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
}

// An image is the integer 1, a bool telling whether a name follows, the name only if it does, then
// flag1, flag2, value1 and value2. A named level thus has seven fields and an unnamed one six; an
// empty name is still written as a string.
TEST(FormworkLevel, ImagesAndRoundTrip) {
    struct Case {
        const char* what;
        YlRcFormworkLevel level;
        Image image;
    } cases[] = {
        {"named", level(u"Base", true, false, 0.25, -1.5),
         {{I, "1"}, {B, "true"}, {S, "\"Base\""}, {B, "true"}, {B, "false"}, {D, "0.250000"}, {D, "-1.500000"}}},
        {"no name", level(nullptr, false, true, 3, 4),
         {{I, "1"}, {B, "false"}, {B, "false"}, {B, "true"}, {D, "3.000000"}, {D, "4.000000"}}},
        {"empty name", level(u"", false, false, 0, 0),
         {{I, "1"}, {B, "true"}, {S, "\"\""}, {B, "false"}, {B, "false"}, {D, "0.000000"}, {D, "0.000000"}}},
    };
    for (Case& c : cases) {
        OdDbMemoryFilerPtr f = strictFiler();
        c.level.writeDwg(f.get());
        EXPECT_EQ(fieldsOf(*f), c.image) << c.what;

        f->seek(0, OdDb::kSeekFromStart);
        // The target starts out with other contents, so a field that readDwg fails to set shows
        // up. In the unnamed case this also proves that the old name is removed.
        YlRcFormworkLevel back = level(u"old", true, true, 9, 9);
        EXPECT_EQ(back.readDwg(f.get()), eOk) << c.what;
        EXPECT_EQ(back, c.level) << c.what;
        EXPECT_EQ(back.getName() == nullptr, c.level.getName() == nullptr) << c.what;
    }
}

TEST(FormworkLevel, TruncatedImageLeavesLevelUnchanged) {
    OdDbMemoryFilerPtr f = strictFiler();
    level(u"Top", true, true, 1, 2).writeDwg(f.get());
    std::vector<OdUInt8> bytes = f->data();
    // The four missing bytes belong to value2, the field written last. Everything before it still
    // reads well, so the level stays unchanged only if readDwg stores nothing in it until the
    // whole image has been read.
    bytes.resize(bytes.size() - 4);
    f->setData(bytes);
    YlRcFormworkLevel target = level(u"Keep", false, true, 7, 8);
    EXPECT_THROW(target.readDwg(f.get()), OdError);
    EXPECT_EQ(target, level(u"Keep", false, true, 7, 8));
}

// A set is written as the integer 1, the number of levels, each level with its complete image, and
// the stored current index at the end.
TEST(FormworkLevelSet, ImagesAndRoundTrip) {
    YlRcFormworkLevelSet empty;
    // A new set stores 0, so -1 shows that the index is really written, even with no levels.
    empty.setCurrent(-1);
    YlRcFormworkLevelSet two;
    two.append(level(u"A", false, true, 1, 0));
    two.append(level(nullptr, true, true, 2, 0));
    two.setCurrent(1);
    struct Case {
        const char* what;
        YlRcFormworkLevelSet set;
        Image image;
    } cases[] = {
        {"empty", empty, {{I, "1"}, {I, "0"}, {I, "-1"}}},
        {"two levels", two,
         {{I, "1"}, {I, "2"},
          {I, "1"}, {B, "true"}, {S, "\"A\""}, {B, "false"}, {B, "true"}, {D, "1.000000"}, {D, "0.000000"},
          {I, "1"}, {B, "false"}, {B, "true"}, {B, "true"}, {D, "2.000000"}, {D, "0.000000"},
          {I, "1"}}},
    };
    for (Case& c : cases) {
        OdDbMemoryFilerPtr f = strictFiler();
        c.set.writeDwg(f.get());
        EXPECT_EQ(fieldsOf(*f), c.image) << c.what;

        // Reading replaces what the target held.
        f->seek(0, OdDb::kSeekFromStart);
        YlRcFormworkLevelSet back;
        back.append(level(u"X", 0, 0, 0, 0));
        back.append(level(u"Y", 0, 0, 0, 0));
        back.append(level(u"Z", 0, 0, 0, 0));
        back.setCurrent(2);
        EXPECT_EQ(back.readDwg(f.get()), eOk) << c.what;
        // The sizes must agree before the loop, which uses one index for both sets.
        ASSERT_EQ(back.size(), c.set.size()) << c.what;
        for (unsigned i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], c.set[i]) << c.what << i;
        EXPECT_EQ(back.storedCurrent(), c.set.storedCurrent()) << c.what;
    }
}

// setCurrent and readDwg take any index as it is; only getCurrent checks it against the number of
// levels and answers -1 outside 0 to size - 1. With two levels, 1 gives 1, but 2 gives -1 while
// storedCurrent() still answers 2. An empty set has no valid index, so even the default 0 reads as
// -1.
TEST(FormworkLevelSet, OutOfRangeCurrentIsKeptButReadsAsNone) {
    struct Case {
        int stored, levels, used;
    } cases[] = {{0, 0, -1}, {0, 2, 0}, {1, 2, 1}, {2, 2, -1}, {-1, 2, -1}, {-7, 2, -1}, {1000000, 1, -1}};
    for (const Case& c : cases) {
        YlRcFormworkLevelSet set;
        for (int i = 0; i < c.levels; ++i) set.append(YlRcFormworkLevel());
        set.setCurrent(c.stored);
        EXPECT_EQ(set.getCurrent(), c.used) << c.stored << "/" << c.levels;

        OdDbMemoryFilerPtr f = strictFiler();
        set.writeDwg(f.get());
        f->seek(0, OdDb::kSeekFromStart);
        YlRcFormworkLevelSet back;
        ASSERT_EQ(back.readDwg(f.get()), eOk);
        EXPECT_EQ(back.storedCurrent(), c.stored);  // written back unchanged
        EXPECT_EQ(back.getCurrent(), c.used);
    }
}

TEST(FormworkLevelSet, DefaultsAndSharedAssignment) {
    YlRcFormworkLevelSet a;
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.storedCurrent(), 0);
    a.append(level(u"A", 0, 0, 1, 0));
    a.setCurrent(0);
    YlRcFormworkLevelSet b;
    b = a;
    EXPECT_EQ(b.getPtr(), a.getPtr());  // shares until one of them changes
    // Appending gives b its own array first, so a keeps one level while b has two. The current
    // index came over with the assignment.
    b.append(level(u"B", 0, 0, 2, 0));
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(b.getCurrent(), 0);
}

TEST(FormworkLevelSet, HostileOrTruncatedImageLeavesSetUnchanged) {
    // The first image announces a billion levels and holds one, the second announces two and holds
    // one, and the third ends before the count. Each must end in an OdError; another exception,
    // such as a failed allocation for the huge count, would fail the test.
    std::vector<std::vector<OdInt32>> heads = {{1, 1000000000}, {1, 2}, {1}};
    for (const auto& head : heads) {
        OdDbMemoryFilerPtr f = strictFiler();
        for (OdInt32 v : head) f->wrInt32(v);
        if (head.size() > 1) level(u"only", 0, 0, 0, 0).writeDwg(f.get());
        f->seek(0, OdDb::kSeekFromStart);
        YlRcFormworkLevelSet set;
        set.append(level(u"Keep", true, false, 1, 2));
        set.setCurrent(0);
        EXPECT_THROW(set.readDwg(f.get()), OdError);
        // Levels and current index must both be the old ones, so nothing read before the error may
        // reach the set.
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0], level(u"Keep", true, false, 1, 2));
        EXPECT_EQ(set.getCurrent(), 0);
    }
}
