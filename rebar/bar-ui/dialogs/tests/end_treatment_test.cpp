// The end treatment dialog over the catalogue tests' stand-ins of the base plug-in (millimetres shown,
// metres stored) and the text database: the defaults and their worked values, the stored record's bytes
// and its way back, the caller's record, the entries and the picks, driven by the scripted user and, for
// the angle, answered at the host's prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HostScript.h"
#include "KoncUpr.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "sds.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180;

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

std::vector<std::u16string> messages()
{
    std::vector<std::u16string> texts;
    for (const auto& record : win::msgBoxLog()) texts.push_back(record.text);
    return texts;
}

bool readStored(CKuData1& out)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoBar", u"KU")) return false;
    const bool read = registry.GetTzBin(u"CKuData1", &out, sizeof out);
    registry.CloseTzKey();
    return read;
}

std::string hex(const void* bytes, size_t size)
{
    std::string out;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(bytes)[i]);
        out += two;
    }
    return out;
}

// The angle input as the base plug-in gives it: the host's prompt, the scripted answer in degrees.
std::vector<std::u16string> g_prompts;
int32_t hostAngle(double* out, const char16_t* prompt, const double*, double offered)
{
    g_prompts.push_back(prompt);
    const int32_t status = sds_getangle(nullptr, prompt, out);
    if (status != 5100) *out = offered;
    return status;
}

class EndTreatment : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_ui_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        GetProcAs<void (*)(double)>(GetModuleHandleW(u"PvReoBase.orx"), "CatalogueBase_SetUnits")(1000.0);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        set(13, 5114, u"Length");
        set(13, 5115, u"Angle");
        set(13, 5116, u"Mandrel");
        set(13, 5118, u"The angle must be 30 to 90 degrees.");
        set(13, 5119, u"The angle must be 0 to 30 degrees.");
        set(13, 5120, u"The value must be above 0.");
        set(13, 6732, u"Bar, 90 to 150");
        set(13, 6733, u"Bar, 150 to 180");
        set(13, 6734, u"Stirrup, 90 to 150");
        set(13, 6735, u"Stirrup, 150 to 180");
        HMODULE resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.tzr");
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        AfxSetResourceHandle(resources);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        win::registrySetPath((dir / (std::string(info->name()) + ".db")).string());
        win::msgBoxClear();
        ui::script::clear();
        g_prompts.clear();
    }
    static void script(const char16_t* text)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(text, &error)) << error;
    }
    static inline fs::path dir;
};

}  // namespace

TEST_F(EndTreatment, DefaultsFromTheBarSettings)
{
    CKoncUpr dialog(nullptr, nullptr);
    dialog.setDiameter(12, true);  // 0.012 stored
    const CKuData1& d = dialog.data;
    struct Row {
        double angle, tailMultiple, mandrelMultiple, tail, mandrel, total;
    } rows[] = {
        {90, 3, 4.0, 36, 48, 53.12},
        {30, 3, 4.0, 36, 48, 84.54},
        {90, 10, 2.5, 120, 30, 131.99},
        {30, 5, 2.5, 60, 30, 93.98},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(d.angle[k] / kDegree, rows[k].angle, 1e-9);
        EXPECT_EQ(d.tailMultiple[k], rows[k].tailMultiple);
        EXPECT_EQ(d.mandrelMultiple[k], rows[k].mandrelMultiple);
        EXPECT_NEAR(d.tailLength[k], rows[k].tail, 1e-9);
        EXPECT_NEAR(d.mandrelDiameter[k], rows[k].mandrel, 1e-9);
        EXPECT_NEAR(d.totalLength[k], rows[k].total, 0.01);
    }

    // Up to 16 mm the short multiples, above it the long one for every kind.
    struct Limit {
        double diameter;
        std::vector<double> multiples;
    } limits[] = {{16, {4, 4, 2.5, 2.5}}, {16.1, {7, 7, 7, 7}}};
    for (const Limit& l : limits) {
        CKoncUpr other(nullptr, nullptr);
        other.setDiameter(l.diameter, true);
        EXPECT_EQ(std::vector<double>(other.data.mandrelMultiple, other.data.mandrelMultiple + 4), l.multiples)
            << l.diameter;
    }
}

TEST_F(EndTreatment, StoredRecordGoldenBytesAndWayBack)
{
    CKoncUpr dialog(nullptr, nullptr);
    CKuData1& d = dialog.data;
    d.totalGiven = 1;
    d.mandrelAbsolute = 1;
    for (int k = 0; k < 4; ++k) {
        d.tailLength[k] = 10 * (k + 1);      // mm: 0.01 .. 0.04 stored
        d.mandrelDiameter[k] = 8 * (k + 1);
        d.tailMultiple[k] = 0.5 + k;
        d.mandrelMultiple[k] = 2 + k;
        d.angle[k] = 0.25 * k;
        d.totalLength[k] = 100;
    }
    dialog.saveState();
    EXPECT_EQ(d.tailLength[2], 30) << "back in display units after saving";
    CKuData1 stored;
    ASSERT_TRUE(readStored(stored));
    EXPECT_EQ(hex(&stored, 16), "01000000000000000100000000000000");
    EXPECT_EQ(hex(&stored.tailLength, 32),
              "7b14ae47e17a843f7b14ae47e17a943fb81e85eb51b89e3f7b14ae47e17aa43f");
    EXPECT_EQ(hex(&stored.tailMultiple, 32),
              "000000000000e03f000000000000f83f0000000000000440000000000000" "0c40");
    EXPECT_EQ(hex(&stored.totalLength[0], 8), "9a9999999999b93f");

    // A new object reads it back in display units; without a diameter the multiples stay as stored.
    CKoncUpr again(nullptr, nullptr);
    again.setDiameter(0, true);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(again.data.tailLength[k], d.tailLength[k]);
        EXPECT_DOUBLE_EQ(again.data.mandrelDiameter[k], d.mandrelDiameter[k]);
        EXPECT_DOUBLE_EQ(again.data.totalLength[k], 100);
        EXPECT_EQ(again.data.mandrelMultiple[k], 2 + k);
        EXPECT_EQ(again.data.angle[k], 0.25 * k);
    }
    EXPECT_EQ(again.totalCheck, 1);
    EXPECT_EQ(again.tailCheck, 0);
    EXPECT_EQ(again.mandrelCheck, 1);

    // A known diameter replaces the stored multiples with the settings'; -1 clears the modes.
    CKoncUpr known(nullptr, nullptr);
    known.setDiameter(12, true);
    EXPECT_EQ(known.data.mandrelMultiple[3], 2.5);
    CKoncUpr cleared(nullptr, nullptr);
    cleared.setDiameter(-1, true);
    EXPECT_EQ(cleared.data.totalGiven + cleared.data.mandrelAbsolute + cleared.totalCheck + cleared.mandrelCheck, 0);
}

TEST_F(EndTreatment, FillsTheCallersRecordByMode)
{
    CKoncUpr dialog(nullptr, nullptr);
    dialog.setDiameter(12, false);
    CKuData1& d = dialog.data;
    d.angle[0] = kPi / 2;
    d.mandrelMultiple[0] = 4;
    d.mandrelDiameter[0] = 50;
    d.totalLength[0] = 60;
    d.tailLength[0] = 40;
    d.tailMultiple[0] = 3;
    struct Case {
        int total, tail, mandrel;
        double diameter;
        double length, factor, bend;
    } cases[] = {
        {1, 0, 0, 12, 60 - (kPi - kPi / 2 - 1) * 24, -1, 4},
        {0, 1, 0, 12, 40, -1, 4},
        {0, 0, 0, 12, -1, 3, 4},
        {0, 0, 1, 12, -1, 3, 50.0 / 12},
        {0, 0, 1, 0, -1, 3, 4},  // no diameter: the multiple
    };
    for (const Case& c : cases) {
        d.totalGiven = c.total;
        d.tailAbsolute = c.tail;
        d.mandrelAbsolute = c.mandrel;
        dialog.setDiameter(c.diameter, false);
        BarAnchorParams anchor;
        anchor.anchorChoice = 0;
        dialog.fillAnchorParams(&anchor);
        EXPECT_NEAR(anchor.anchorLength, c.length, 1e-9) << c.total << c.tail << c.mandrel;
        EXPECT_EQ(anchor.anchorLengthFactor, c.factor);
        EXPECT_NEAR(anchor.anchorBendValue, c.bend, 1e-12);
        EXPECT_EQ(anchor.anchorAngle, kPi / 2);
    }
    EXPECT_NEAR(60 - (kPi - kPi / 2 - 1) * 24, 46.30, 0.005);

    // A record of no end treatment is left alone.
    BarAnchorParams none;
    none.anchorChoice = 4;
    FillEndTreatment(dialog, 12, none);
    EXPECT_EQ(none.anchorLength, 0);
}

// Fault: a cancelled or missing input gave back the default, which was checked again; a default out of
// range (0 for kind 0 in a cleared record) asked for ever. Only a given angle is checked now.
TEST_F(EndTreatment, AnglePickEndsOnAnythingButAGivenAngle)
{
    struct Case {
        const char* name;
        int kind;
        const char16_t* typed;  // the host's script
        double expected;        // degrees
        std::vector<std::u16string> warnings;
    } cases[] = {
        {"cancel keeps the cleared angle", 0, u"", 0, {}},
        {"out of range, then given", 0, u"95\n60\n", 60, {u"The angle must be 30 to 90 degrees."}},
        {"out of range, then cancelled", 0, u"95\n", 0, {u"The angle must be 30 to 90 degrees."}},
        {"stirrup hook over 30", 3, u"31\n20\n", 20, {u"The angle must be 0 to 30 degrees."}},
        {"a hook parallel to the bar", 1, u"0\n", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        ovhost::scriptClear();
        ovhost::scriptAppend(c.typed);
        g_prompts.clear();
        CKoncUpr dialog(nullptr, nullptr);
        dialog.setKind(c.kind);
        dialog.units.TZgetAngle = hostAngle;
        dialog.pickAngle();
        EXPECT_NEAR(dialog.data.angle[c.kind], c.expected * kDegree, 1e-9);
        EXPECT_EQ(messages(), c.warnings);
        ASSERT_FALSE(g_prompts.empty());
        EXPECT_EQ(g_prompts.front(), u"\nAngle");
    }
}

TEST_F(EndTreatment, PickLoopWithTheAngleTypedAtTheHostsPrompt)
{
    ovhost::scriptClear();
    ovhost::scriptAppend(u"95\n45\n");
    script(u"expect 136 { click 1123 }\nexpect 136 { snapshot end-treatment-dialog\nok }\n");
    CKoncUpr dialog(nullptr, nullptr);
    dialog.setDiameter(12, false);
    dialog.units.TZgetAngle = hostAngle;
    // The second showing is left as a picture for a person to look at.
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const int32_t result = RunEndTreatmentLoop(dialog);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dialog.backFromPick);
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"The angle must be 30 to 90 degrees."});
    CKuData1 stored;
    ASSERT_TRUE(readStored(stored));
    EXPECT_NEAR(stored.angle[0], 45 * kDegree, 1e-9);
    EXPECT_NEAR(stored.tailLength[0], 0.036, 1e-12) << "the defaults stored with it, in metres";
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(EndTreatment, EntriesAreCheckedAndEnterKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        int kind;
        const char16_t* actions;
        std::vector<std::u16string> warnings;
        double angle;  // degrees, of the kind
    } cases[] = {
        {"bar end at 95", 0, u"type 1051 \"95\"\nkey 1051 enter\ncancel", {u"The angle must be 30 to 90 degrees."}, 90},
        {"stirrup hook at 31", 3, u"type 1051 \"31\"\nkey 1051 enter\ncancel", {u"The angle must be 0 to 30 degrees."}, 30},
        {"bar hook at 0", 1, u"type 1051 \"0\"\nkey 1051 enter\ncancel", {}, 0},
        {"bar end at 45", 0, u"type 1051 \"45\"\nkey 1051 enter\ncancel", {}, 45},
        {"tail multiple 0", 0, u"type 1128 \"0\"\nkey 1128 enter\ncancel", {u"The value must be above 0."}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        ui::script::clear();
        script(c.actions);
        CKoncUpr dialog(nullptr, nullptr);
        dialog.setKind(c.kind);
        dialog.setDiameter(12, false);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "Enter never closes the dialog";
        // Enter warns; leaving the field for Cancel warns once more.
        const auto shown = messages();
        EXPECT_EQ(shown.size(), c.warnings.empty() ? 0u : 2u);
        for (const auto& text : shown) EXPECT_EQ(text, c.warnings.front());
        EXPECT_NEAR(dialog.data.angle[c.kind], c.angle * kDegree, 1e-9);
    }
    CKuData1 stored;
    EXPECT_FALSE(readStored(stored)) << "Cancel stores nothing";
}

TEST_F(EndTreatment, TotalAndTailModesExcludeEachOther)
{
    script(u"check 1009 1\ncheck 1314 1\nok");
    CKoncUpr dialog(nullptr, nullptr);
    dialog.setDiameter(12, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.totalCheck, 1);
    EXPECT_EQ(dialog.tailCheck, 0);
    CKuData1 stored;
    ASSERT_TRUE(readStored(stored));
    EXPECT_EQ(stored.totalGiven, 1);
    EXPECT_EQ(stored.tailAbsolute, 0);
}

namespace {

// The pick buttons with a translation's captions, shorter than the two characters a label drops.
class ShortCaptions : public CKoncUpr {
public:
    explicit ShortCaptions(const char16_t* diameterCaption = nullptr)
        : CKoncUpr(nullptr, nullptr), caption(diameterCaption)
    {
    }
    const char16_t* caption;
    std::vector<std::u16string> labels;
    std::vector<bool> buttonsShown;
    BOOL OnInitDialog() override
    {
        ::SetWindowTextW(::GetDlgItem(m_hWnd, 1123), u"A");
        if (caption) ::SetWindowTextW(::GetDlgItem(m_hWnd, 1007), caption);
        const BOOL result = CKoncUpr::OnInitDialog();
        for (int i = 0; i < 4; ++i) {
            char16_t text[64] = {};
            ::GetWindowTextW(::GetDlgItem(m_hWnd, 65535 + i), text, 64);
            labels.push_back(text);
        }
        for (int id : {1123, 1315, 1125, 1012}) buttonsShown.push_back(::IsWindowVisible(::GetDlgItem(m_hWnd, id)));
        return result;
    }
};

}  // namespace

// Fault: the labels dropped two characters of any caption; a shorter one underflowed.
TEST_F(EndTreatment, LabelsStandInForThePickButtons)
{
    script(u"cancel");
    ShortCaptions dialog;
    dialog.setPicksAllowed(false);
    dialog.setDiameter(12, false);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.labels, (std::vector<std::u16string>{u"A:", u"Total:", u"Tail:", u"Mandrel:"}));
    EXPECT_EQ(dialog.buttonsShown, (std::vector<bool>{false, false, false, false}));
}

// The caption of 1007 takes the diameter sign through its one %c; a translation with another conversion
// is shown as it stands rather than reading an argument that is not there.
TEST_F(EndTreatment, DiameterCaptionIsCheckedAsAFormat)
{
    struct Case {
        const char16_t* caption;
        std::u16string shown;
    } cases[] = {
        {u"Mandrel in |%c", u"Mandrel in |\u00C6"},
        {u"100%% of |%c", u"100% of |\u00C6"},
        {u"Mandrel in %s", u"Mandrel in %s"},
        {u"|%c or |%c", u"|%c or |%c"},
        {u"Mandrel", u"Mandrel"},
    };
    for (const Case& c : cases) {
        ui::script::clear();
        script(u"cancel");
        ShortCaptions dialog(c.caption);
        dialog.DoModal();
        ASSERT_NE(dialog.diameterCaption.text, nullptr);
        EXPECT_EQ(std::u16string(dialog.diameterCaption.text), c.shown);
    }
}

TEST_F(EndTreatment, CallersValuesAndTheObjectKeptAfterAPick)
{
    // Angle, tail, multiples all 0: the stored values stay.
    script(u"cancel");
    BarAnchorParams empty;
    CKoncUpr plain(&empty, nullptr);
    plain.setDiameter(12, false);
    plain.DoModal();
    EXPECT_NEAR(plain.data.tailLength[0], 36, 1e-9);
    EXPECT_EQ(plain.tailCheck, 0);

    // A tail of 50 opens with the tail given as a length.
    script(u"cancel");
    BarAnchorParams caller;
    caller.anchorAngle = kPi / 3;
    caller.anchorLength = 50;
    caller.anchorLengthFactor = -1;
    caller.anchorBendValue = 5;
    CKoncUpr given(&caller, nullptr);
    given.setDiameter(12, false);
    given.DoModal();
    EXPECT_EQ(given.tailCheck, 1);
    EXPECT_EQ(given.data.tailLength[0], 50);
    EXPECT_EQ(given.data.mandrelMultiple[0], 5);
    EXPECT_EQ(given.data.angle[0], kPi / 3);
    EXPECT_EQ(given.tailText, CString(u"50.00"));

    // With the total given as the stored mode, the total follows the tail and the mode stays.
    script(u"check 1314 1\nok");
    CKoncUpr store(nullptr, nullptr);
    store.setDiameter(12, false);
    ASSERT_EQ(store.DoModal(), IDOK);
    script(u"cancel");
    CKoncUpr total(&caller, nullptr);
    total.setDiameter(12, false);
    total.DoModal();
    EXPECT_EQ(total.totalCheck, 1);
    EXPECT_EQ(total.tailCheck, 0);
    // Computed before the caller's mandrel multiple is taken: with the loaded one, 4.
    EXPECT_NEAR(total.data.totalLength[0], 50 + (kPi - kPi / 3 - 1) * 4 * 12 / 2, 1e-9);

    // After a pick the same object shows its own values again, not the stored record.
    script(u"expect 136 { check 1009 1\ntype 1127 \"77\"\nclick 1125 }\nexpect 136 { cancel }\nexpect 136 { cancel }");
    ovhost::scriptClear();
    CKoncUpr picked(nullptr, nullptr);
    picked.setDiameter(12, false);
    EXPECT_EQ(RunEndTreatmentLoop(picked), IDCANCEL);
    EXPECT_EQ(picked.DoModal(), IDCANCEL);
    EXPECT_EQ(picked.tailCheck, 1);
    EXPECT_EQ(picked.tailText, CString(u"77.00")) << "the object's values, after the pick and a Cancel";

    // Kind 4 (none) selects nothing and shows the values of kind 0.
    script(u"cancel");
    CKoncUpr none(nullptr, nullptr);
    none.setKind(4);
    none.setDiameter(12, false);
    none.DoModal();
    EXPECT_EQ(none.angleText, CString(u"90.00"));
}
