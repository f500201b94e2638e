// Loading a profile's rows into items and groups over a scratch database; the statement, the lookups,
// the column texts and the identifiers of an inserted section.
#include <gtest/gtest.h>

#include <cmath>

#include "DbResBuf.h"
#include "steel_fixture.h"
#include "win/text.h"

namespace {

std::u16string u(const char* text) { return win::utf8ToUtf16(text); }
std::string u8(const std::u16string& text) { return win::utf16ToUtf8(text); }

// The designations of the children, groups as "[key]" followed by their items.
std::string tree(YlSHandle* handle)
{
    // Recursion starts again with an empty string, so a group's first item follows its bracket
    // directly, while the next group is set off by the same ";" as an item: two groups read
    // "[a]x;y;[b]z". An empty group would still show its key.
    std::string out;
    for (YlSHandle* child : handle->children()) {
        if (!out.empty()) out += ";";
        if (child->getKind() == YlSHandle::kGroup)
            out += "[" + u8(static_cast<YlSHandleSub*>(child)->key) + "]" + tree(child);
        else
            out += u8(static_cast<YlSHandleItem*>(child)->getText(0));
    }
    return out;
}

// A column id in these tests is a position in these tables, counted from 0: in EXT_IPE 0 is Name,
// 5 is h, 6 is b and 11 is slope, 12 columns in all. Moving a column here shifts what the ids in
// the tests below refer to. The odd cells are deliberate: the text 'x80' where a number belongs, a
// NULL and mixed letter case.
const char* kBeams =
    "CREATE TABLE EXT_IPE (Name TEXT, G NUMERIC, A NUMERIC, c3 NUMERIC, c4 NUMERIC, h NUMERIC, b NUMERIC,"
    " tw NUMERIC, tf NUMERIC, r NUMERIC, r2 NUMERIC, slope NUMERIC);"
    "INSERT INTO EXT_IPE VALUES ('IPE 200', 22.4, 28.5, 0, 0, 200, 100, 5.6, 8.5, 12, 0, 0);"
    "INSERT INTO EXT_IPE VALUES ('IPE 100', 8.1, 10.3, 0, 0, 100, 55, 4.1, 5.7, 7, 0, 0);"
    "INSERT INTO EXT_IPE VALUES ('IPE zzzzz', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0);"
    "INSERT INTO EXT_IPE VALUES ('IPE ZZZZZ', 0, 0, 0, 0, 300, 150, 7.1, 10.7, 15, 0, 0);"
    "CREATE TABLE EXT_I (Name TEXT, G, A, c3, c4, h, b, tw, tf, r, r2, slope);"
    "INSERT INTO EXT_I VALUES ('I 200', 26.2, 33.4, 0, 0, 200, 90, 7.5, 11.3, 7.5, 4.5, 8);"
    "INSERT INTO EXT_I VALUES ('I 80', 5.94, 7.57, 0, 0, 'x80', 42, 3.9, 5.9, 3.9, 2.3, 8);"
    "CREATE TABLE EXT_Angle_eq (Name TEXT, G, A, c3, c4, la, lb, t);"
    "INSERT INTO EXT_Angle_eq VALUES ('L 50x50x5', 3.77, 4.8, 0, 0, 'Fifty', 50, 5);"
    "INSERT INTO EXT_Angle_eq VALUES ('L 60x60x6', 5.42, 6.91, 0, 0, 'Sixty', 60, 6);"
    "INSERT INTO EXT_Angle_eq VALUES ('L 50x50x6', 4.47, 5.69, 0, 0, 'FIFTY', 50, 6);"
    "INSERT INTO EXT_Angle_eq VALUES ('L 40x40x4', 2.42, 3.08, 0, 0, NULL, 40, 4);";

// The database is declared before the document, so it is built first and destroyed last, and the
// document never outlives the file it has opened. The constructor uses EXPECT_TRUE because the
// ASSERT macros return from the function and cannot be used in a constructor.
class SteelHandles : public ::testing::Test {
protected:
    SteelHandles() : database(kBeams) { EXPECT_TRUE(document.profileDb().open(database.path16().c_str(), 1)); }
    SteelDatabase database;
    YlSDocument document;
};

// With no order columns the rows come as they were inserted. Sorted by h they come as 100, 200,
// 300; the placeholder has h = 1 and would lead that list if it were not dropped.
TEST_F(SteelHandles, LoadsRowsInStatementOrderAndDropsPlaceholders)
{
    // Ordering by a column the ids do not select still sorts; "zzzzz" marks a placeholder, "ZZZZZ" does not.
    const struct {
        const char* orderBy;
        const char* expected;
    } cases[] = {
        {"", "IPE 200;IPE 100;IPE ZZZZZ"},
        {",h,,b,", "IPE 100;IPE 200;IPE ZZZZZ"},
        {"Name", "IPE 100;IPE 200;IPE ZZZZZ"},
    };
    for (const auto& c : cases) {
        // A profile loads only once, so each order needs a new document and profile, and the order
        // columns have to be set before loadItems.
        YlSDocument fresh;
        ASSERT_TRUE(fresh.profileDb().open(database.path16().c_str(), 1));
        YlSHandleProfile* profile = addProfile(fresh, u"EXT_IPE", kShapeI, {0, 5, 6, 7, 8, 9, 11});
        profile->setOrderColumns(u(c.orderBy));
        profile->loadItems();
        EXPECT_TRUE(profile->loaded);
        EXPECT_EQ(tree(profile), c.expected) << c.orderBy;
    }
}

TEST_F(SteelHandles, OrderColumnsSkipEmptyPiecesAndKeepBlanks)
{
    YlSHandleProfile profile;
    const struct {
        const char* text;
        std::vector<std::u16string> columns;
    } cases[] = {
        {",h,,b,", {u"h", u"b"}},
        {"", {}},
        {",,,", {}},
        {" h , b", {u" h ", u" b"}},
        {"h", {u"h"}},
    };
    for (const auto& c : cases) {
        // The stale entry shows that the call replaces the list: for the empty text an appending
        // version would leave "stale" behind instead of nothing.
        profile.orderColumns = {u"stale"};
        profile.setOrderColumns(u(c.text));
        EXPECT_EQ(profile.orderColumns, c.columns) << c.text;
    }
}

// Texts and values are stored apart under the same column id: column 8 has the value 11.3 but an
// empty text, and column 5 of the second row has the text "x80" but no value.
TEST_F(SteelHandles, CellsBecomeTextsAndValuesBySHapeKind)
{
    YlSHandleProfile* profile = addProfile(document, u"EXT_I", kShapeI, {0, 5, 6, 7, 8, 9, 11});
    profile->loadItems();
    ASSERT_EQ(profile->children().size(), 2u);
    auto* i200 = static_cast<YlSHandleItem*>(profile->children()[0]);
    EXPECT_EQ(i200->getText(0), u"I 200");
    EXPECT_EQ(i200->getText(5), u"200");
    EXPECT_EQ(i200->getText(7), u"7.5");
    EXPECT_EQ(i200->getText(8), u"");  // only 5, 6 and 7 keep their text
    EXPECT_DOUBLE_EQ(i200->getValue(5), 200.0);
    EXPECT_DOUBLE_EQ(i200->getValue(8), 11.3);
    // The slope is read in degrees and kept in radians.
    EXPECT_NEAR(i200->getValue(11), 8.0 * M_PI / 180.0, 1e-15);
    // A cell that is not a number keeps its text but has no value.
    auto* i80 = static_cast<YlSHandleItem*>(profile->children()[1]);
    EXPECT_EQ(i80->getText(5), u"x80");
    EXPECT_EQ(i80->getValue(5), 0.0);
    EXPECT_DOUBLE_EQ(i80->getValue(6), 42.0);
    // Six ids besides the name were asked for (5, 6, 7, 8, 9, 11). The cell "x80" in column 5
    // stores no value at all, not even a zero, which leaves five.
    EXPECT_EQ(i80->values.size(), 5u);
    for (auto* item : {i200, i80}) EXPECT_EQ(item->getParent(), profile);
}

// Rows 1 and 3 hold 'Fifty' and 'FIFTY' with 'Sixty' between them, so a group must be looked up
// among those already made; comparing with the previous row alone would give three named groups.
// Groups stand in the order in which their keys first appear.
TEST_F(SteelHandles, AnglesGroupByColumnFiveIgnoringCase)
{
    YlSHandleProfile* profile = addProfile(document, u"EXT_Angle_eq", kShapeW, {0, 5, 6, 7});
    profile->loadItems();
    // The first row's letter case names the group; a missing cell groups under an empty key.
    EXPECT_EQ(tree(profile), "[Fifty]L 50x50x5;L 50x50x6;[Sixty]L 60x60x6;[]L 40x40x4");
    YlSHandle* group = profile->children()[0];
    EXPECT_EQ(group->getParent(), profile);
    EXPECT_EQ(group->children()[1]->getParent(), group);
    // The item's parent is the group, so getProfile has to climb past it to reach the profile.
    EXPECT_EQ(group->children()[1]->getProfile(), profile);
    // Found inside its group, without regard to case.
    YlSHandleItem* found = document.getRoot()->findItem(0, u"l 50X50X6");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getParent(), group);
    EXPECT_EQ(document.getRoot()->findItem(0, u"L 99x99x9"), nullptr);
    EXPECT_EQ(found->getDocument(), &document);
}

TEST_F(SteelHandles, MissingTablesAndColumnsLoadWhatExists)
{
    // A column id equal to the column count is not selected; the others still load.
    YlSHandleProfile* beams = addProfile(document, u"EXT_IPE", kShapeI, {0, 5, 12, 6});
    beams->loadItems();
    ASSERT_EQ(beams->children().size(), 3u);
    EXPECT_DOUBLE_EQ(static_cast<YlSHandleItem*>(beams->children()[0])->getValue(6), 100.0);
    EXPECT_EQ(static_cast<YlSHandleItem*>(beams->children()[0])->getValue(12), 0.0);

    // A table the database does not know gets no items, and a second load does nothing.
    YlSHandleProfile* missing = addProfile(document, u"EXT_HEB", kShapeI, {0, 5});
    missing->loadItems();
    // The flag is set although nothing was found. Giving the profile the name of an existing table
    // afterwards shows that the flag, and not another failed lookup, stops the second load.
    EXPECT_TRUE(missing->loaded);
    EXPECT_TRUE(missing->children().empty());
    missing->tableName = u"EXT_IPE";
    missing->loadItems();
    EXPECT_TRUE(missing->children().empty());

    // Without a document nothing is loaded, and the profile may load later.
    YlSHandleProfile orphan;
    orphan.tableName = u"EXT_IPE";
    orphan.columnIds = {0};
    orphan.loadItems();
    EXPECT_FALSE(orphan.loaded);
}

TEST_F(SteelHandles, NamesFromTheDatabaseCannotChangeTheStatement)
{
    // Names holding brackets, quotes and statement text stay names.
    SteelDatabase hostile(
        "CREATE TABLE \"T]; DROP TABLE keep; --\" (\"Name\"\"]\" TEXT, \"b]x\", c, d, e, \"a\"\"b\");"
        "INSERT INTO \"T]; DROP TABLE keep; --\" VALUES ('HEB 100', 0, 0, 0, 0, 100);"
        "CREATE TABLE keep (x);");
    YlSDocument other;
    ASSERT_TRUE(other.profileDb().open(hostile.path16().c_str(), 1));
    YlSHandleProfile* profile = addProfile(other, u"T]; DROP TABLE keep; --", kShapeI, {0, 5});
    // The text is split at commas only, so the quote and the bracket stay part of the two column
    // names, both of which exist in the table.
    profile->setOrderColumns(u"a\"b,Name\"]");
    profile->loadItems();
    ASSERT_EQ(tree(profile), "HEB 100");
    EXPECT_DOUBLE_EQ(static_cast<YlSHandleItem*>(profile->children()[0])->getValue(5), 100.0);
    // Opening the definition of "keep" shows that the DROP text inside the table name was not run.
    SQLite::TableDefinition keep(other.profileDb());
    EXPECT_TRUE(keep.open(u"keep"));

    // An order column the table does not have is left out; the rows still load.
    YlSHandleProfile* wrong = addProfile(other, u"T]; DROP TABLE keep; --", kShapeI, {0});
    wrong->setOrderColumns(u"h] ASC; DELETE FROM keep; --");
    wrong->loadItems();
    EXPECT_EQ(tree(wrong), "HEB 100");

    // A quoted name that names nothing fails; it is never read as a text constant.
    SQLite::StatementSelect constant(other.profileDb());
    // SQLite can be built or set to take an unknown double-quoted name as a string, which would
    // make a misspelt column return its own name in every row; here prepare has to fail instead.
    // The next two lines set the limit for trailing text: a second statement is refused, a lone
    // closing semicolon is accepted.
    EXPECT_FALSE(constant.prepare(u"SELECT \"nothing\" FROM keep"));
    EXPECT_FALSE(constant.prepare(u"SELECT 1; DROP TABLE keep"));
    EXPECT_TRUE(constant.prepare(u"SELECT 1;"));
    EXPECT_EQ(SQLite::quoteIdentifier(u"a\"b]"), u"\"a\"\"b]\"");
}

TEST_F(SteelHandles, ViewFlagsAndTheViewsAnItemOffers)
{
    // The cast to a view holds only because this functor is handed to items, whose children are
    // views; enumerating the root or a profile with it would cast other kinds of handle.
    struct Collect : YlSEnumFunctor {
        std::string seen;
        bool visit(YlSHandle* handle) override
        {
            auto* view = static_cast<YlSHandleView*>(handle);
            seen += std::to_string(view->view) + (view->variant ? "v " : " ");
            return false;  // the item's views ignore the answer
        }
    };
    // In the views column a "v" after the number marks a variant, and the order is the order of
    // the offer. The flags column is indexed by view number and has a "v" exactly where the offer
    // is a variant: for kShapeU views 1 and 3 are variants, giving "-v-v-". An unflagged view may
    // still be offered, as view 1 is for kShapeI.
    const struct {
        int32_t kind;
        const char* views;
        const char* flags;  // getViewFlag for views 0..4
    } cases[] = {
        {kShapeI, "0 2 1 ", "-----"}, {kShapeU, "0 2 1v 3v ", "-v-v-"}, {kShapeW, "0 2v 4v 1v 3v ", "-vvvv"},
        {kShapeT, "0 2v 4v 1 ", "--v-v"}, {kShapeO, "0 2 ", "-----"},    {kShapeQ, "0 2 ", "-----"},
        {kShapeH, "0 2 1 ", "-----"},     {kShapeD, "0 2 ", "-----"},
    };
    for (const auto& c : cases) {
        YlSHandleProfile* profile = addProfile(document, u"EXT_X", c.kind, {0});
        auto* item = new YlSHandleItem;
        item->setParent(profile);
        profile->appendChild(item);
        Collect collect;
        item->enumChildren(collect);
        EXPECT_EQ(collect.seen, c.views) << c.kind;
        std::string flags;
        for (int32_t v = 0; v < 5; ++v) flags += profile->getViewFlag(v) ? 'v' : '-';
        EXPECT_EQ(flags, c.flags) << c.kind;
        // Every view offered now hangs under the item.
        EXPECT_EQ(document.findViewHandleByKey(0, false)->getParent(), item);
        // The lookup by key names no item, yet it answers with the item enumerated last:
        // enumerating an item's views re-hangs them, so a view's parent must not be relied on
        // after another item has been enumerated.
        EXPECT_EQ(document.findViewHandleByKey(0, false)->getItem(), item);
    }
    // The base enumeration stops at the first false answer.
    struct First : YlSEnumFunctor {
        int calls = 0;
        // The first call compares 1 < 1 and answers false, so a second call would mean that the
        // answer was ignored.
        bool visit(YlSHandle*) override { return ++calls < 1; }
    } first;
    document.getRoot()->enumChildren(first);
    EXPECT_EQ(first.calls, 1);
    // An item without a profile offers nothing.
    YlSHandleItem lone;
    Collect none;
    lone.enumChildren(none);
    EXPECT_EQ(none.seen, "");
}

TEST_F(SteelHandles, ColumnTextsBlockNamesAndExtendedData)
{
    YlSHandleProfile* beams = addProfile(document, u"EXT_IPE", kShapeI, {0, 5, 6, 7});
    YlSHandleProfile* tubes = addProfile(document, u"EXT_Pipe", kShapeO, {0});
    YlSHandleProfile* bars = addProfile(document, u"EXT_Round", kShapeD, {0});
    // Column 1 joins texts 5 and 6 for the beam and the tube but takes text 5 alone for the bar.
    // Column 2 is text 7, except for the tube, whose 2.6 comes from text 6. The block name joins
    // "TZ_S_", the table and the designation, with characters such as "/" and ":" turned into "_"
    // while blanks and dots stay: "D 21.3/2.6" becomes "D 21.3_2.6".
    const struct {
        YlSHandleProfile* profile;
        const char* name;
        const char* columns[5];
        const char* block;
    } cases[] = {
        {beams, "IPE 200", {"IPE 200", "200x100", "5.6", "SubModify", ""}, "TZ_S_EXT_IPEIPE 200"},
        {tubes, "D 21.3/2.6", {"D 21.3/2.6", "21.3x2.6", "2.6", "SubModify", ""}, "TZ_S_EXT_PipeD 21.3_2.6"},
        {bars, "R 10:a", {"R 10:a", "10", "5.6", "SubModify", ""}, "TZ_S_EXT_RoundR 10_a"},
        {nullptr, "x\\<>/?\":;*|,='y", {"x\\<>/?\":;*|,='y", "", "5.6", "SubModify", ""}, "TZ_S_x_____________y"},
    };
    for (const auto& c : cases) {
        auto* item = new YlSHandleItem;
        item->setText(0, u(c.name).c_str());
        item->setText(5, c.profile == bars ? u"10" : c.profile == tubes ? u"21.3" : u"200");
        item->setText(6, c.profile == tubes ? u"2.6" : u"100");
        item->setText(7, u"5.6");
        YlSHandle* owner = c.profile ? static_cast<YlSHandle*>(c.profile) : document.getRoot();
        // For the last case the parent stays null although the item is put into the root's list,
        // so it has no profile: column 1 is empty and the block name lacks the table part.
        item->setParent(c.profile);
        owner->appendChild(item);
        for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(u8(getColumnText(item, n)), c.columns[n]) << c.name << " " << n;
        EXPECT_EQ(u8(makeBlockName(item)), c.block);
    }

    auto* item = static_cast<YlSHandleItem*>(beams->children()[0]);
    OdResBufPtr chain = makeXData(item);
    const struct {
        int code;
        const char* text;
        // The codes are those of DXF extended data: 1001 the application name, 1000 a string, 1070
        // a 16-bit integer. The order matters, since a reader that collects the 1000 entries takes
        // the first as the table and the second as the designation.
        int value;
    } expected[] = {{1001, "TZ2D_S", 0}, {1070, nullptr, 0}, {1000, "EXT_IPE", 0}, {1070, nullptr, 1}, {1000, "IPE 200", 0}};
    OdResBufPtr rb = chain;
    for (const auto& e : expected) {
        ASSERT_FALSE(rb.isNull());
        EXPECT_EQ(rb->restype(), e.code);
        if (e.text) EXPECT_EQ(u8(rb->getString().c_str()), e.text);
        else EXPECT_EQ(rb->getInt16(), e.value);
        rb = rb->next();
    }
    EXPECT_TRUE(rb.isNull());
    // A view answers for the item it hangs under; without a profile table there is no extended data.
    YlSHandleView* view = document.findViewHandleByKey(2, false);
    // No views have been enumerated in this test, so the view must be hung under the item by hand
    // before it can answer for it.
    view->setParent(item);
    EXPECT_EQ(u8(makeBlockName(view)), "TZ_S_EXT_IPEIPE 200");
    YlSHandleItem lone;
    EXPECT_TRUE(makeXData(&lone).isNull());
    // The same item gave a full chain above; emptying the table name alone is enough to make the
    // result null.
    beams->tableName.clear();
    EXPECT_TRUE(makeXData(item).isNull());
}

TEST_F(SteelHandles, ItemStoreAndRootLookups)
{
    // A second store under the same id overwrites the first. A missing value reads as 0.0 and a
    // missing text as empty, so getValue cannot tell an absent value from a stored zero.
    YlSHandleItem item;
    item.setValue(5, 1.0);
    item.setValue(5, 2.0);
    item.setText(6, nullptr);
    item.setText(6, u"a");
    EXPECT_EQ(item.values.size(), 1u);
    EXPECT_EQ(item.getValue(5), 2.0);
    EXPECT_EQ(item.getValue(9), 0.0);
    EXPECT_EQ(item.getText(6), u"a");
    EXPECT_EQ(item.getText(9), u"");

    YlSHandleProfile* beams = addProfile(document, u"EXT_IPE", kShapeI, {0});
    // The profile is already under the root. Adding it again returns 0 and leaves the list alone,
    // which the size of 2 after the next profile confirms.
    EXPECT_EQ(document.getRoot()->addProfile(beams), 0);
    YlSHandleProfile* angles = addProfile(document, u"EXT_Angle_eq", kShapeW, {0});
    EXPECT_EQ(document.getRoot()->children().size(), 2u);
    EXPECT_EQ(document.getRoot()->findProfile(u"ext_angle_EQ"), angles);
    EXPECT_EQ(document.getRoot()->findProfile(u"EXT_HEB"), nullptr);
    EXPECT_EQ(angles->getDocument(), &document);
    // exchangeParent hands back the old parent so that the caller can restore it. The document is
    // found through the parent, so getDocument gives null while the link is cut.
    YlSHandle* previous = angles->exchangeParent(nullptr);
    EXPECT_EQ(previous, document.getRoot());
    EXPECT_EQ(angles->getDocument(), nullptr);
    angles->setParent(previous);
}

}  // namespace
