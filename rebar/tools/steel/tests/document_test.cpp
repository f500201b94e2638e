// The document over scratch profile databases: the profiles the master table names, their kinds,
// columns and display names, the views, the history, the layout check and the icons.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "steel_fixture.h"
#include "win/text.h"

namespace {

std::string u8(const std::u16string& text) { return win::utf16ToUtf8(text); }

const char* kMaster =
    "CREATE TABLE ProfileMasterTable (TableName TEXT, SubTypeName TEXT, OrderBy TEXT, Cesky TEXT, Polish TEXT,"
    " EnglishInternational TEXT);"
    // Out of the browser's order, with a table it does not offer and one value of each kind of trouble.
    "INSERT INTO ProfileMasterTable VALUES ('EXT_Round', 'D', NULL, 'Tyče kruhové', 'Pręty okrągłe', 'Round bars');"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_IPE', 'i', 'h,b', 'IPE DIN 997 a DIN 997', 'IPE pl', 'IPE din 997');"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_Square', 'q', '', 'Čtyřhranné', NULL, 'Square bars');"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_T', 'X', NULL, 'Tyče T', 'Teowniki', 'Tees');"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_HEB', NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_Pipe', 'O', NULL, 'Trubky z tabulky', 'Rury', 'Pipes');"
    "INSERT INTO ProfileMasterTable VALUES ('EXT_Other', 'I', NULL, 'Jiné', 'Inne', 'Other');"
    "CREATE TABLE EXT_IPE (Name, G, A, c3, c4, h, b);"
    "INSERT INTO EXT_IPE VALUES ('IPE 200', 0, 0, 0, 0, 200, 100);"
    "INSERT INTO EXT_IPE VALUES ('IPE 100', 0, 0, 0, 0, 100, 55);";

struct Loaded {
    std::string tables, kinds, names;
};

Loaded load(YlSDocument& document)
{
    Loaded out;
    for (YlSHandle* child : document.getRoot()->children()) {
        auto* profile = static_cast<YlSHandleProfile*>(child);
        out.tables += u8(profile->tableName) + ";";
        out.kinds += std::to_string(profile->shapeKind) + ":" + std::to_string(profile->columnIds.size()) + ";";
        out.names += u8(profile->displayName) + ";";
    }
    return out;
}

TEST(SteelDocument, ProfilesOfTheMasterTableInTheBrowsersOrder)
{
    SteelDatabase database(kMaster);
    const struct {
        int32_t locale;
        const char* names;
    } cases[] = {
        // Only 9 picks English, only 1045 Polish; "DIN 997" goes wherever it stands, in that case only; a
        // table named by the plug-in ignores the column (its text is empty without the text library).
        {1029, "IPE  a ;;Tyče T;;Tyče kruhové;Čtyřhranné;"},
        {1033, "IPE  a ;;Tyče T;;Tyče kruhové;Čtyřhranné;"},
        {9, "IPE din 997;;Tees;;Round bars;Square bars;"},
        {1045, "IPE pl;;Teowniki;;Pręty okrągłe;;"},
    };
    for (const auto& c : cases) {
        YlSDocument document;
        ASSERT_TRUE(document.loadProfiles(database.path16(), c.locale));
        const Loaded loaded = load(document);
        EXPECT_EQ(loaded.tables, "EXT_IPE;EXT_HEB;EXT_T;EXT_Pipe;EXT_Round;EXT_Square;");
        EXPECT_EQ(loaded.names, c.names) << c.locale;
        // A letter the kinds do not know, or none, is an I with its columns; "q" is a square bar.
        EXPECT_EQ(loaded.kinds, "0:11;0:11;0:11;4:3;7:2;5:3;");
    }
    YlSDocument document;
    ASSERT_TRUE(document.loadProfiles(database.path16(), 1029));
    YlSHandleProfile* beams = document.getRoot()->findProfile(u"EXT_IPE");
    ASSERT_NE(beams, nullptr);
    EXPECT_EQ(beams->orderColumns, (std::vector<std::u16string>{u"h", u"b"}));
    EXPECT_EQ(u8(beams->subType), "i");
    EXPECT_TRUE(document.getRoot()->findProfile(u"EXT_Square")->orderColumns.empty());

    // Expanding a profile loads its items, ordered by the master table's columns.
    struct Names : YlSEnumFunctor {
        std::string seen;
        bool visit(YlSHandle* handle) override
        {
            seen += u8(static_cast<YlSHandleItem*>(handle)->getText(0)) + ";";
            return true;
        }
    } names;
    document.enumHandleChildren(beams, names);
    EXPECT_EQ(names.seen, "IPE 100;IPE 200;");
    EXPECT_EQ(u8(document.getHandleName(beams)), "IPE  a ");
    EXPECT_EQ(u8(document.getHandleName(beams->children()[0])), "IPE 100");
    EXPECT_EQ(u8(document.getHandleColumnText(beams->children()[0], 1)), "100x55");
    EXPECT_EQ(u8(document.getHandleColumnText(beams, 1)), "");
    EXPECT_EQ(u8(document.getHandleColumnText(document.getRoot(), 2)), "MOBREL_S");
}

TEST(SteelDocument, BadDatabasesGiveNoProfilesAndNoCrash)
{
    YlSDocument missing;
    EXPECT_FALSE(missing.loadProfiles(u"/nonexistent/PemmetProfiles2012.sqlite", 1029));
    EXPECT_TRUE(missing.getRoot()->children().empty());

    const std::string garbage = (std::filesystem::temp_directory_path() / "orva-steel-garbage.sqlite").string();
    std::ofstream(garbage) << "not a database at all, just text that is long enough to look like a header";
    YlSDocument broken;
    EXPECT_FALSE(broken.loadProfiles(win::utf8ToUtf16(garbage), 1029));
    std::filesystem::remove(garbage);

    // A master table without the language column prepares nothing: no profiles, but the database is open.
    SteelDatabase noLanguage("CREATE TABLE ProfileMasterTable (TableName, SubTypeName, OrderBy);"
                             "INSERT INTO ProfileMasterTable VALUES ('EXT_IPE', 'I', NULL);");
    YlSDocument document;
    EXPECT_TRUE(document.loadProfiles(noLanguage.path16(), 1029));
    EXPECT_TRUE(document.getRoot()->children().empty());
    SteelDatabase empty("CREATE TABLE other (x);");
    YlSDocument none;
    EXPECT_TRUE(none.loadProfiles(empty.path16(), 9));
    EXPECT_TRUE(none.getRoot()->children().empty());
}

TEST(SteelDocument, ViewsHistoryLayoutAndIcons)
{
    YlSDocument document;
    ASSERT_EQ(document.viewHandles().size(), 7u);
    EXPECT_EQ(document.tableNames().size(), 20u);
    YlSHandleProfile* angles = addProfile(document, u"EXT_Angle_eq", kShapeW, {0});
    YlSHandleProfile* bars = addProfile(document, u"EXT_Round", kShapeD, {0});
    auto item = [](YlSHandleProfile* profile) {
        auto* made = new YlSHandleItem;
        made->setParent(profile);
        profile->appendChild(made);
        return made;
    };
    YlSHandleItem* angle = item(angles);
    YlSHandleItem* angle2 = item(angles);
    YlSHandleItem* bar = item(bars);

    // The view an item of the profile shows; without an item the plain one.
    EXPECT_EQ(document.findViewHandle(2, angle), document.findViewHandleByKey(2, true));
    EXPECT_EQ(document.findViewHandle(2, bar), document.findViewHandleByKey(2, false));
    EXPECT_EQ(document.findViewHandle(2, nullptr), document.findViewHandleByKey(2, false));
    EXPECT_EQ(document.findViewHandle(3, bar), nullptr);
    EXPECT_EQ(document.findViewHandleByKey(4, false), nullptr);

    // The current choice through a view hung under its item.
    YlSHandleView* view = document.findViewHandle(1, angle);
    view->setParent(angle);
    document.setCurrentHandle(view);
    EXPECT_EQ(document.getCurrentItem(), angle);
    EXPECT_EQ(document.getCurrentShapeKind(), kShapeW);
    EXPECT_EQ(document.getCurrentViewNumber(), 1);
    document.setCurrentHandle(angles);
    EXPECT_EQ(document.getCurrentItem(), nullptr);
    EXPECT_EQ(document.getCurrentViewNumber(), 0);

    // History: no duplicates; appending keeps the order, the most recent item comes first and a known one
    // moves there.
    YlSHandleItem orphan;
    EXPECT_FALSE(document.appendHistory(&orphan));
    EXPECT_FALSE(document.appendHistory(nullptr));
    EXPECT_FALSE(document.pushHistoryFront(nullptr));
    EXPECT_TRUE(document.appendHistory(angle));
    EXPECT_TRUE(document.appendHistory(bar));
    EXPECT_FALSE(document.appendHistory(angle));
    auto order = [&] {
        std::vector<YlSHandleItem*> items;
        for (const auto& entry : document.history()) items.push_back(entry.second);
        return items;
    };
    EXPECT_EQ(order(), (std::vector<YlSHandleItem*>{angle, bar}));
    EXPECT_FALSE(document.pushHistoryFront(bar));
    EXPECT_EQ(order(), (std::vector<YlSHandleItem*>{bar, angle}));
    EXPECT_TRUE(document.pushHistoryFront(angle2));
    EXPECT_FALSE(document.pushHistoryFront(angle));
    EXPECT_EQ(order(), (std::vector<YlSHandleItem*>{angle, angle2, bar}));
    EXPECT_FALSE(document.pushHistoryFront(angle));
    EXPECT_EQ(order(), (std::vector<YlSHandleItem*>{angle, angle2, bar}));
    EXPECT_EQ(document.history()[2].first, bars);

    // Layout: the optional panes count only when shown; the form always.
    const struct {
        int32_t sizes[5];
        int32_t list, preview, details;
        bool valid;
    } layouts[] = {
        {{10, 0, 0, 0, 10}, 0, 0, 0, true},  {{10, 10, 10, 10, 0}, 1, 1, 1, false},
        {{10, 10, 10, 0, 10}, 1, 1, 0, true}, {{10, 10, 10, 0, 10}, 1, 1, 1, false},
        {{-1, -1, -1, -1, -1}, 1, 1, 0, false}, {{0, 10, 10, 10, 10}, 1, 1, 1, false},
    };
    for (const auto& l : layouts) {
        std::copy(std::begin(l.sizes), std::end(l.sizes), document.paneSizes);
        document.isList = l.list;
        document.isPreview = l.preview;
        document.isDetails = l.details;
        EXPECT_EQ(document.hasValidLayout(), l.valid);
    }

    // Icons by handle: the tree nodes, the side views, and the items and cross-sections by kind.
    int32_t overlay = 42;
    EXPECT_EQ(document.getHandleImage(nullptr, overlay), -1);
    EXPECT_EQ(document.getHandleImage(document.getRoot(), overlay), 0);
    EXPECT_EQ(document.getHandleImage(angles, overlay), 0);
    EXPECT_EQ(document.getHandleImage(angle, overlay), 4);    // icon 212
    EXPECT_EQ(document.getHandleImage(view, overlay), 10);    // icon 210
    YlSHandleView* section = document.findViewHandleByKey(0, false);
    section->setParent(bar);
    EXPECT_EQ(document.getHandleImage(section, overlay), 9);  // icon 216
    YlSHandleItem lone;
    EXPECT_EQ(document.getHandleImage(&lone, overlay), 2);    // icon 204
    EXPECT_EQ(overlay, 42);
    EXPECT_TRUE(document.hasHandleChildren(angle));
    EXPECT_FALSE(document.hasHandleChildren(view));
    EXPECT_FALSE(document.canExpandHandle(nullptr));
    bar->setText(5, u"10");
    EXPECT_EQ(u8(document.getHandleColumnText(section, 1)), "10");

    EXPECT_EQ(compareNoCase(nullptr, nullptr), 0);
    EXPECT_EQ(compareNoCase(nullptr, u"a"), -1);
    EXPECT_EQ(compareNoCase(u"a", nullptr), 1);
    EXPECT_EQ(compareNoCase(u"Ab", u"aB"), 0);
}

}  // namespace
