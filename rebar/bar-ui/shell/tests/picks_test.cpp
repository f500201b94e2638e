// The shape type page's picks in the drawing (lengths, angles, covers, covers from bars) over one catalogue
// entry: what the input is asked, and what a normal answer, a cancelled one, an unbound input and a
// missing entry leave in the entry. Display units are millimetres, storage units metres.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BarDialogDims.h"
#include "BarSheetRecords.h"
#include "ProcAddress.h"
#include "TtData.h"
#include "TypTvaryState.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kNormal = 5100, kCancel = -5002;

// What the input stub was last asked. Scale stays 0 for an angle, and calls grows from one request
// to the next until the test resets it.
struct Asked {
    std::u16string prompt;
    double offered = 0, scale = 0;
    int calls = 0;
};
Asked g_asked;
int g_answerCode = kNormal;
double g_answer = 0;

// Stands in for the distance input. It logs the request, then writes the answer only on kNormal;
// with any other code the offered default stays in out, so the page has to go by the returned code
// and not by the value.
int32_t distScale(double* out, double* scale, const char16_t* prompt, const OdGePoint3d* base, double offered)
{
    // The braced value is built in full before it is assigned, so g_asked.calls + 1 still reads
    // the old count.
    g_asked = {prompt, offered, *scale, g_asked.calls + 1};
    EXPECT_EQ(base, nullptr);
    EXPECT_EQ(*out, offered);  // the value to fill in is the default
    if (g_answerCode == kNormal) *out = g_answer;
    return g_answerCode;
}
int32_t angle(double* out, const char16_t* prompt, const double* base, double offered)
{
    g_asked = {prompt, offered, 0, g_asked.calls + 1};
    EXPECT_EQ(base, nullptr);
    if (g_answerCode == kNormal) *out = g_answer;
    return g_answerCode;
}

// What the cover callback was handed. The shape is a copy, so the test can look at it after the
// pick has returned; a mask of -1 means no call was made.
struct CoverBarsCall {
    int32_t mask = -1;
    BarDialogDims shape;
    double diameter = 0;
    int64_t cutView = 0;
    int calls = 0;
};
CoverBarsCall g_coverBars;
// Stands in for measuring covers from bars. The value has to come in as 0, and on any code but
// kNormal it is left so and false is returned.
bool coverBars(int32_t mask, BarDialogDims* shape, double* value, double diameter, int64_t cutView, OdDbObjectId)
{
    EXPECT_EQ(*value, 0.0);
    g_coverBars = {mask, *shape, diameter, cutView, g_coverBars.calls + 1};
    if (g_answerCode != kNormal) return false;
    *value = g_answer;
    return true;
}

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

}  // namespace

TEST(ShapePagePicks, MeasuredValuesReachTheSelectedRows)
{
    ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
    HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_NE(odbc, nullptr);
    // 1000 display units to one storage unit: a measured 250 is stored as 0.25. GetModuleHandleW
    // finds just modules that are already loaded, so the base library has to be loaded first.
    GetProcAs<void (*)(double)>(GetModuleHandleW(u"PvReoBase.orx"), "CatalogueBase_SetUnits")(1000.0);
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    // These texts come back in the prompts the cases expect: lengths and angles get a line break
    // in front, covers do not.
    setText(13, 5114, u"Length:");
    setText(13, 5115, u"Angle:");
    setText(13, 5117, u"Cover:");

    // Dimensions A, B (an angle), C, D and covers K1-K3; variant 0 hides C and K2.
    const std::string line = "4|0|4|1|0|7|0|3|4|0.01|0.02|0.03|1|2|3|4|34";
    enum Input { Bound, Unbound };
    enum Entry { Present, Missing };
    // One pick and the state it must leave. The rows count the visible rows of the pick's own
    // kind, not positions in the entry; dimensions and covers are the entry's full expected
    // contents, so a write to a wrong place shows too.
    struct Case {
        const char* name;
        int pick;
        std::vector<int32_t> rows;
        int answerCode;
        double answer;
        Input input;
        Entry entry;
        std::vector<double> dimensions, covers;
        const char16_t* prompt;  // null: the input is not asked
    };
    const std::vector<double> dims{1, 2, 3, 4}, covers{0.01, 0.02, 0.03};
    // With B an angle and C hidden, length rows 0 and 1 are A and D, so 250 lands as 0.25 at
    // positions 0 and 3. Angle row 0 is B, at position 1, and takes 0.5 unscaled. A picked cover
    // of 40 becomes 0.04, while a cover from bars is already in storage units and goes in as 0.05.
    const std::vector<Case> cases = {
        {"length", 200, {0, 1}, kNormal, 250, Bound, Present, {0.25, 2, 3, 0.25}, covers, u"\nLength:"},
        {"length cancelled", 200, {0, 1}, kCancel, 0, Bound, Present, dims, covers, u"\nLength:"},
        {"length, input unbound", 200, {0}, kNormal, 250, Unbound, Present, dims, covers, nullptr},
        {"length, no entry", 200, {0}, kNormal, 250, Bound, Missing, dims, covers, nullptr},
        {"angle in radians", 201, {0}, kNormal, 0.5, Bound, Present, {1, 0.5, 3, 4}, covers, u"\nAngle:"},
        {"angle cancelled", 201, {0}, kCancel, 0.5, Bound, Present, dims, covers, u"\nAngle:"},
        {"angle, input unbound", 201, {0}, kNormal, 0.5, Unbound, Present, dims, covers, nullptr},
        {"cover: row 1 is K3", 202, {1}, kNormal, 40, Bound, Present, dims, {0.01, 0.02, 0.04}, u"Cover:"},
        {"cover cancelled", 202, {1}, kCancel, 40, Bound, Present, dims, covers, u"Cover:"},
        {"cover from bars", 205, {0, 1}, kNormal, 0.05, Bound, Present, dims, {0.05, 0.02, 0.05}, nullptr},
        {"cover from bars, nothing measured", 205, {1}, kCancel, 0.05, Bound, Present, dims, covers, nullptr},
        {"cover from bars, callback unbound", 205, {1}, kNormal, 0.05, Unbound, Present, dims, covers, nullptr},
        {"cover from bars, no entry", 205, {1}, kNormal, 0.05, Bound, Missing, dims, covers, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, because the picks write into the entry.
        CSeznam list;
        ReadShapeCatalogue(line, list);
        auto* entry = static_cast<CTtData*>(list.getHead());
        ASSERT_NE(entry, nullptr);
        // A missing entry is passed as null while the real one stays in the list, so the checks
        // below can still show that it was not touched.
        CTtData* shape = c.entry == Present ? entry : nullptr;
        UnitsAndInputs units;
        if (c.input == Bound) {
            units.TZgetDistScale = distScale;
            units.TZgetAngle = angle;
        }
        TypTvaryState page;
        page.shapeGroup = 0;
        page.record.setShapeType(0, 4);
        page.selectedRows = c.rows;
        // The value the first pick must offer as its default.
        page.pickedValue = 100;
        g_asked = {};
        g_coverBars = {};
        g_answerCode = c.answerCode;
        g_answer = c.answer;
        BarSheetCall call;
        // Fills each byte of the id with 0x21, a pattern that the callback must receive unchanged
        // as 0x2121212121212121.
        std::memset(static_cast<void*>(&call.cutViewId), 0x21, sizeof call.cutViewId);
        switch (c.pick) {
        case 200: page.pickLength(units, shape, 50.0); break;
        case 201: page.pickAngle(units, shape); break;
        case 202: page.pickCover(units, shape, 50.0); break;
        case 205: page.pickCoverFromBars(c.input == Bound ? coverBars : nullptr, shape, call, 12.0); break;
        }
        // Vectors compare exactly, with no tolerance: 40 has to become the very double that 0.04
        // is.
        EXPECT_EQ(entry->dimensions, c.dimensions);
        EXPECT_EQ(entry->covers, c.covers);
        EXPECT_EQ(g_asked.calls, c.prompt ? 1 : 0);
        if (c.prompt) {
            EXPECT_EQ(g_asked.prompt, c.prompt);
            EXPECT_EQ(g_asked.offered, 100.0);
            EXPECT_EQ(g_asked.scale, c.pick == 201 ? 0.0 : 50.0);  // angles take no scale
        }
        // The answer code is left out on purpose: the callback is asked in the cancelled case too,
        // and just its result is dropped.
        if (c.pick == 205 && c.input == Bound && c.entry == Present) {
            ASSERT_EQ(g_coverBars.calls, 1);
            // One bit for each cover by its place in the entry, not by its row: K1 is 1 and K3 is
            // 4, so both give 5. The hidden K2, bit 2, is never set.
            EXPECT_EQ(g_coverBars.mask, c.rows.size() == 2 ? 5 : 4);  // K1 and K3, or K3
            EXPECT_EQ(g_coverBars.shape.shapeType, 4);
            // A is still 1 in storage units at the time of the call, and the callback gets it
            // times 1000.
            EXPECT_EQ(g_coverBars.shape.dimensions[0], 1000.0);  // drawing units
            EXPECT_EQ(g_coverBars.diameter, 12.0);
            EXPECT_EQ(g_coverBars.cutView, 0x2121212121212121);
        } else {
            EXPECT_EQ(g_coverBars.calls, 0);
        }
        // A measured value is kept as it was measured, in display units, and the next pick offers it so.
        if (c.pick != 205 && c.answerCode == kNormal && g_asked.calls) {
            EXPECT_DOUBLE_EQ(page.pickedValue, c.answer);
            // With no rows selected and a cancelled answer the second pick can change nothing, yet
            // it still asks, which shows the default it offers: 250 after the length case, not
            // 0.25.
            page.selectedRows.clear();
            g_answerCode = kCancel;
            if (c.pick == 200) page.pickLength(units, shape, 50.0);
            if (c.pick == 201) page.pickAngle(units, shape);
            if (c.pick == 202) page.pickCover(units, shape, 50.0);
            EXPECT_EQ(g_asked.offered, c.answer);
        }
    }
}

// ---- the sibling dialog libraries of the tests: found by name once loaded, as the sheet's bindings find
// them, and their calls logged.

#include "CModule.h"

TEST(SiblingStandIns, BoundByNameAndLogged)
{
    const std::string folder = std::string(BAR_UI_MODS) + "/host/";
    HMODULE edit = loadBy(folder + "PvReoEdit.dll"), concrete = loadBy(folder + "PvReoConcrete.dll"),
            setView = loadBy(folder + "PvReoSetView.dll");
    ASSERT_TRUE(edit && concrete && setView) << win::moduleLoadError();
    MEditDll editDll;
    MConcreteDll concreteDll;
    MSetViewDll setViewDll;
    ASSERT_TRUE(editDll.bindAll());
    ASSERT_TRUE(concreteDll.bindAll());
    ASSERT_TRUE(setViewDll.bindAll());

    BarStartParams request;
    request.barDiameterMm = 12;
    EXPECT_EQ(CModule::slotAs<int32_t (*)(HWND, BarStartParams*)>(editDll.CurDiaDlg)(nullptr, &request), 1);
    EXPECT_EQ(request.mandrelDiameter, 32.0);

    double steps[3] = {0.005, 0.01, 0.05};
    uint8_t divide = 1, first = 0;
    int32_t type = 2;
    auto rounding = CModule::slotAs<int32_t (*)(HWND, void*, double*, double*, double*, uint8_t*, uint8_t*, int32_t*)>(
        concreteDll.RoundingDlg);
    // The steps and flags go by pointer, so a dialog could change them; the answer 2 is Cancel.
    EXPECT_EQ(rounding(nullptr, nullptr, &steps[0], &steps[1], &steps[2], &divide, &first, &type), 2);
    EXPECT_EQ(steps[2], 0.05);  // Cancel writes nothing back
    EXPECT_EQ(CModule::slotAs<int32_t (*)(HWND, int32_t, void*)>(setViewDll.SetView)(nullptr, 1, nullptr), 1);

    // Joins the number of logged lines with the first line, so one comparison checks both. Three
    // libraries were called once each and each count must be 1, so the logs are separate; an
    // earlier call to one of these dialogs in the same process would raise its count.
    auto log = [](HMODULE module, const char* reader) {
        char line[512] = {};
        const int count = GetProcAs<int (*)(int, char*, int)>(module, reader)(0, line, sizeof line);
        return std::to_string(count) + " " + line;
    };
    // The whole line is compared, so the three spaces before 12 matter.
    EXPECT_EQ(log(edit, "Edit_Log"), "1 EDIT CurDiaDlg   12 1");
    EXPECT_EQ(log(concrete, "Concrete_Log"), "1 CONCRETE RoundingDlg 0.005 0.01 0.05 1 0 2");
    EXPECT_EQ(log(setView, "SetView_Log"), "1 SETVIEW SetView 1");
}
