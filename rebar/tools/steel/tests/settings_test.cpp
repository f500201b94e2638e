// The settings file: byte-exact writing, reading back, the read rules key by key, the last choice and
// the history over a scratch profile database.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "steel_fixture.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// Binary mode keeps the carriage returns, without which the byte-exact comparisons would mean
// nothing. A file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a scratch profile database and a settings path beside it. The settings file is
// removed before and after, so a test starts without one and sees only what it writes itself.
class SteelSettings : public ::testing::Test {
protected:
    // EXT_IPE gets thirty rows, IPE 20 to IPE 600 in steps of 20, each half as wide as it is high:
    // i = 10 gives IPE 200 with h 200 and b 100. The history cases count on that range, and on IPE
    // 999 being absent.
    SteelSettings()
        : database("CREATE TABLE ProfileMasterTable (TableName, SubTypeName, OrderBy, Cesky, Polish,"
                   " EnglishInternational);"
                   "INSERT INTO ProfileMasterTable VALUES ('EXT_IPE', 'I', NULL, 'IPE', 'IPE', 'IPE');"
                   "INSERT INTO ProfileMasterTable VALUES ('EXT_Angle_eq', 'W', NULL, 'L', 'L', 'L');"
                   "CREATE TABLE EXT_IPE (Name, G, A, c3, c4, h, b);"
                   "CREATE TABLE EXT_Angle_eq (Name, G, Ar, c3, c4, la, lb);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)"
                   " INSERT INTO EXT_IPE SELECT 'IPE ' || (i * 20), 0, 0, 0, 0, i * 20, i * 10 FROM n;"
                   "INSERT INTO EXT_Angle_eq VALUES ('L 50x50x5', 0, 0, 0, 0, 50, 50);")
    {
        // The settings file takes the database's name with another extension, so the two stay
        // together.
        file = database.path;
        file.replace_extension(".DAT");
        std::filesystem::remove(file);
    }
    ~SteelSettings() override { std::filesystem::remove(file); }
    std::u16string windowsFile() const { return win::windowsPath(file.string()); }
    // Replaces the whole file, and the temporary stream closes it at the end of the statement,
    // before anything reads it. Binary mode leaves the bare \n of the cases as it is, while the
    // written form uses \r\n.
    void write(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
    // A failed assertion here returns from open only; the calling test is marked as failed but
    // goes on.
    void open(YlSDocument& document) const { ASSERT_TRUE(document.loadProfiles(database.path16(), 1029)); }

    SteelDatabase database;
    std::filesystem::path file;
};

// The expected bytes, with sections and keys in writing order. The cut angle is kept in radians
// and written in degrees, M_PI / 2 as 90.000; the view angle is written without conversion,
// -12.3456 as -12.346.
const char* kWritten =
    "[TZ_S]\r\nLIST_TYPE=0\r\nINSERT_POINT=9\r\nAXIS_CUT_HOR=0\r\nAXIS_CUT_VERT=1\r\nAXIS_CUT_MODE=2\r\n"
    "AXIS_VIEW_HOR=1\r\nAXIS_VIEW_MODE=0\r\nCUT_ANGLE=90.000\r\nVIEW_ANGLE=-12.346\r\nLENGTH_MODE=0\r\n"
    "LENGTH=2500.5\r\nREPEAT_INSERT=1\r\nREPEAT_DLG=0\r\nCUR_PROF=EXT_IPE\r\nCUR_ITEM=IPE 200\r\nCUR_VIEW=2\r\n"
    "[TZ_SIZE]\r\nMAIN_LEFT=10\r\nMAIN_TOP=20\r\nMAIN_RIGHT=810\r\nMAIN_BOTTOM=620\r\nTREE=150\r\nLIST=200\r\n"
    "PREVIEW=180\r\nDETAILS=0\r\nFORM=120\r\nISLIST=1\r\nISPREVIEW=1\r\nISDETAILS=0\r\n"
    "[TZ_HISTORY]\r\nNUM=2\r\nPROF_0=EXT_IPE\r\nITEM_0=IPE 200\r\nPROF_1=EXT_Angle_eq\r\nITEM_1=L 50x50x5\r\n";

TEST_F(SteelSettings, WritesEveryKeyByteExactAndReadsThemBack)
{
    YlSDocument document;
    open(document);
    YlSDocument::Settings& s = document.settings;
    s.listType = 0;
    s.insertPoint = 9;
    s.axisCutHor = 0;
    s.axisCutMode = 2;
    s.axisViewMode = 0;
    s.cutAngle = M_PI / 2;
    s.viewAngle = -12.3456;
    s.lengthMode = 0;
    s.length = 2500.5;
    // The flag is written as 0 or 1, so 7 becomes REPEAT_INSERT=1 and reads back as 1.
    s.repeatInsert = 7;
    // The pane sizes stand in the order of the keys TREE, LIST, PREVIEW, DETAILS and FORM.
    const int32_t rect[4] = {10, 20, 810, 620}, panes[5] = {150, 200, 180, 0, 120};
    std::copy(rect, rect + 4, document.windowRect);
    std::copy(panes, panes + 5, document.paneSizes);
    YlSHandleProfile* beams = document.getRoot()->findProfile(u"EXT_IPE");
    // The items are loaded before the lookup, which goes by the name in column 0.
    beams->loadItems();
    YlSHandleItem* ipe200 = beams->findItem(0, u"IPE 200");
    ASSERT_NE(ipe200, nullptr);
    YlSHandleProfile* angles = document.getRoot()->findProfile(u"EXT_Angle_eq");
    angles->loadItems();
    document.appendHistory(ipe200);
    document.appendHistory(angles->findItem(0, u"L 50x50x5"));
    YlSHandleView* view = document.findViewHandle(2, ipe200);
    // The view gets its item as parent before it becomes current; the file must then name the
    // profile, the item and the view number together.
    view->setParent(ipe200);
    document.setCurrentHandle(view);
    document.writeSettings(windowsFile());
    EXPECT_EQ(slurp(file), kWritten);

    // A second document starts from the defaults, so a value matching the first one must have come
    // from the file.
    YlSDocument again;
    open(again);
    again.readSettings(windowsFile());
    const YlSDocument::Settings& r = again.settings;
    EXPECT_EQ(r.listType, 0);
    EXPECT_EQ(r.insertPoint, 9);
    EXPECT_EQ(r.axisCutHor, 0);
    EXPECT_EQ(r.axisCutMode, 2);
    EXPECT_EQ(r.axisViewMode, 0);
    EXPECT_NEAR(r.cutAngle, M_PI / 2, 1e-12);
    // Three decimals are all the file keeps, so the value returns rounded rather than as -12.3456.
    EXPECT_NEAR(r.viewAngle, -12.346, 1e-12);
    EXPECT_EQ(r.lengthMode, 0);
    EXPECT_EQ(r.length, 2500.5);
    EXPECT_EQ(r.repeatInsert, 1);
    // Copying the arrays into vectors makes the comparison go by element instead of by pointer.
    EXPECT_EQ(std::vector<int32_t>(again.windowRect, again.windowRect + 4), std::vector<int32_t>(rect, rect + 4));
    EXPECT_EQ(std::vector<int32_t>(again.paneSizes, again.paneSizes + 5), std::vector<int32_t>(panes, panes + 5));
    // The choice comes back as the view under its item, which heads the history.
    ASSERT_NE(again.getCurrentItem(), nullptr);
    EXPECT_EQ(again.getCurrentItem()->getText(0), u"IPE 200");
    EXPECT_EQ(again.getCurrentViewNumber(), 2);
    ASSERT_EQ(again.history().size(), 2u);
    EXPECT_EQ(again.history()[0].second, again.getCurrentItem());
    again.writeSettings(windowsFile());
    // The rounding happens once: values read from the file are written again as the same bytes,
    // and the history keeps its order.
    EXPECT_EQ(slurp(file), kWritten);
}

// Each case is read into a new document, so a refused value shows as the default: insertion point
// 4, both modes 1, length 1000, angle 0. The cases bracket the limits: insertion point 9 is taken
// but -1 and 10 are not, length 0.002 is taken but 0.0005 is not. Blanks around a number and a
// plus sign are accepted, and profile and item names match in any case.
TEST_F(SteelSettings, ReadRulesKeyByKey)
{
    const struct {
        const char* text;
        int32_t insertPoint, cutMode, lengthMode;
        double length, cutAngle;
        int32_t view;  // the current view number, -1 when the item itself is current
    } cases[] = {
        {"", 4, 1, 1, 1000, 0, 0},
        {"INSERT_POINT=10\nLENGTH=0.0005\nAXIS_CUT_MODE=3\nLENGTH_MODE=2\nCUT_ANGLE=\n", 4, 1, 1, 1000, 0, 0},
        {"INSERT_POINT=9\nLENGTH=0.002\nAXIS_CUT_MODE=0\nLENGTH_MODE=0\nCUT_ANGLE=90\n", 9, 0, 0, 0.002, M_PI / 2, 0},
        {"INSERT_POINT=-1\nLENGTH=abc\nCUT_ANGLE=north\n", 4, 1, 1, 1000, 0, 0},
        // Text that is no number keeps the value rather than reading as 0.
        {"INSERT_POINT=abc\nAXIS_CUT_MODE=x2\nLENGTH_MODE=\n", 4, 1, 1, 1000, 0, 0},
        {"INSERT_POINT= 7\nAXIS_CUT_MODE=+2\nLENGTH_MODE=0 \n", 7, 2, 0, 1000, 0, 0},
        // Numbers that are not finite keep the value: an angle or length of them draws nothing sound.
        {"LENGTH=inf\nCUT_ANGLE=nan\nVIEW_ANGLE=inf\n", 4, 1, 1, 1000, 0, 0},
        {"LENGTH=nan\nCUT_ANGLE=-inf\nVIEW_ANGLE=nan\n", 4, 1, 1, 1000, 0, 0},
        {"CUR_PROF=ext_ipe\nCUR_ITEM=ipe 40\nCUR_VIEW=1\n", 4, 1, 1, 1000, 0, 1},
        {"CUR_PROF=EXT_IPE\nCUR_ITEM=IPE 40\nCUR_VIEW=5\n", 4, 1, 1, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        write(std::string("[TZ_S]\n") + c.text);
        YlSDocument document;
        open(document);
        document.readSettings(windowsFile());
        const YlSDocument::Settings& s = document.settings;
        EXPECT_EQ(s.insertPoint, c.insertPoint) << c.text;
        EXPECT_EQ(s.axisCutMode, c.cutMode) << c.text;
        EXPECT_EQ(s.lengthMode, c.lengthMode) << c.text;
        EXPECT_DOUBLE_EQ(s.length, c.length) << c.text;
        EXPECT_NEAR(s.cutAngle, c.cutAngle, 1e-12) << c.text;
        EXPECT_TRUE(std::isfinite(s.viewAngle)) << c.text;
        // The number 0 also comes back when only an item is current, so the refused CUR_VIEW=5 is
        // read once more after the loop to look at the kind of the handle.
        EXPECT_EQ(document.getCurrentViewNumber(), c.view) << c.text;
    }
    // CUR_VIEW 5 leaves the item current, not a view.
    write("[TZ_S]\nCUR_PROF=EXT_IPE\nCUR_ITEM=IPE 40\nCUR_VIEW=5\n");
    YlSDocument document;
    open(document);
    document.readSettings(windowsFile());
    ASSERT_NE(document.getCurrentHandle(), nullptr);
    EXPECT_EQ(document.getCurrentHandle()->getKind(), YlSHandle::kItem);

    // A missing file keeps the document's layout; a file without the keys reads their defaults.
    std::filesystem::remove(file);
    YlSDocument fresh;
    fresh.readSettings(windowsFile());
    // -1 is the size a new document starts with, left alone because there was no file to read.
    EXPECT_EQ(fresh.paneSizes[0], -1);
    EXPECT_EQ(fresh.isDetails, 0);
    write("[TZ_SIZE]\nISDETAILS=5\n");
    fresh.readSettings(windowsFile());
    // The same document is read again: the file now exists but has no TREE key, so the -1 gives
    // way to the default 0. ISDETAILS=5 is reduced to 1, and the absent ISLIST gives 1.
    EXPECT_EQ(fresh.paneSizes[0], 0);
    EXPECT_EQ(fresh.isDetails, 1);
    EXPECT_EQ(fresh.isList, 1);
}

TEST_F(SteelSettings, HistoryKeepsTwentyDistinctEntriesThatExist)
{
    // Builds a file whose NUM need not match its entries. The first duplicates entries all name
    // IPE 20, the others 20 * (i + 1): history(3, 3, 2) lists IPE 20, IPE 20 and IPE 60. The
    // current item, IPE 600, lies beyond the 25 entries used at most, so it always adds one to the
    // count.
    auto history = [&](int32_t num, int32_t entries, int32_t duplicates) {
        std::string text = "[TZ_S]\nCUR_PROF=EXT_IPE\nCUR_ITEM=IPE 600\n[TZ_HISTORY]\nNUM=" + std::to_string(num) + "\n";
        for (int32_t i = 0; i < entries; ++i) {
            const int32_t size = i < duplicates ? 20 : 20 * (i + 1);
            text += "PROF_" + std::to_string(i) + "=EXT_IPE\nITEM_" + std::to_string(i) + "=IPE " +
                    std::to_string(size) + "\n";
        }
        return text;
    };
    const struct {
        std::string text;
        // Includes the current item where the text names one: history(3, 3, 2) gives two distinct
        // entries plus IPE 600, hence 3. The last case names none, so its single valid entry gives
        // 1.
        size_t count;
    } cases[] = {
        // 25 entries give 20, then the current item in front.
        {history(25, 25, 0), 21},
        // Duplicates count once.
        {history(3, 3, 2), 3},
        // A count beyond the entries stops at the first missing one; a negative count reads none.
        {history(2000000000, 4, 0), 5},
        {history(-3, 4, 0), 1},
        // A profile or item that is not there is skipped.
        {"[TZ_HISTORY]\nNUM=3\nPROF_0=EXT_NONE\nITEM_0=X\nPROF_1=EXT_IPE\nITEM_1=IPE 999\nPROF_2=EXT_IPE\nITEM_2=IPE 40\n", 1},
    };
    for (const auto& c : cases) {
        write(c.text);
        YlSDocument document;
        open(document);
        document.readSettings(windowsFile());
        EXPECT_EQ(document.history().size(), c.count) << c.text;
    }
}

// Ties the delivered file to the code in both directions. A changed default, key or number format
// has to be carried into the delivered file as well, or the byte comparison at the end fails.
TEST_F(SteelSettings, TheDeliveredDefaultsAreTheDocumentsOwn)
{
    const std::filesystem::path delivered = std::filesystem::path(ORVA_SOURCE_DIR) / "data/steel/TZ_INSERT_S.DAT";
    YlSDocument document;
    document.readSettings(win::windowsPath(delivered.string()));
    // Settings that no file has touched, to compare with those just read.
    const YlSDocument::Settings defaults;
    EXPECT_EQ(document.settings.listType, defaults.listType);
    EXPECT_EQ(document.settings.insertPoint, defaults.insertPoint);
    EXPECT_EQ(document.settings.lengthMode, defaults.lengthMode);
    EXPECT_EQ(document.settings.length, defaults.length);
    EXPECT_EQ(document.history().size(), 0u);
    // Written again from the defaults, the file is the delivered one.
    YlSDocument plain;
    // This document has read nothing, so what it writes comes from its initial values alone.
    plain.writeSettings(windowsFile());
    EXPECT_EQ(slurp(file), slurp(delivered));
}

}  // namespace
