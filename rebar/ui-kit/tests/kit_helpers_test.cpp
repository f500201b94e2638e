// Resource scopes, message boxes by text id, the version stamp and the numeric and text helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiKit.h"
#include "kit_fixture.h"
#include "ui/afx.h"
#include "win/registry.h"

namespace {

class UiKitHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        win::msgBoxClear();
        kit::baseFn<void (*)()>("BaseKit_ClearLog")();
        kit::baseFn<void (*)(double)>("BaseKit_SetUnits")(1000.0);
        // Comes after the check of base(), because concrete() calls an export of that module and
        // dereferences the result.
        saved_.copyFrom(kit::concrete());
    }
    void TearDown() override
    {
        kit::concrete().copyFrom(saved_);
        win::msgBoxClear();
    }
    TZDataConcrete saved_;
};

std::u16string loadedString(UINT id)
{
    // "(none)" keeps a missing string apart from one that exists but is empty.
    CString s;
    return s.LoadString(id) ? std::u16string(s.GetString()) : u"(none)";
}

}  // namespace

TEST_F(UiKitHelpers, ResourceScopesNest)
{
    const HINSTANCE own = AfxGetResourceHandle();
    {
        CResourceTzr outer(u"UiKitTest.tzr");
        ASSERT_TRUE(outer.isLoaded());
        EXPECT_EQ(AfxGetResourceHandle(), outer.getModule());
        EXPECT_EQ(loadedString(1), u"kit resources");
        {
            CResourceTzr inner(u"UiKitOther.tzr");
            ASSERT_TRUE(inner.isLoaded());
            EXPECT_EQ(loadedString(1), u"other resources");
        }
        // Leaving the inner scope has to bring back the outer module, not the program's own
        // handle.
        EXPECT_EQ(AfxGetResourceHandle(), outer.getModule());
        {
            // A null name opens no module and, as the empty box list below confirms, raises no
            // message either.
            CResourceTzr none(nullptr);
            EXPECT_FALSE(none.isLoaded());
        }
        EXPECT_EQ(AfxGetResourceHandle(), outer.getModule());
    }
    EXPECT_EQ(AfxGetResourceHandle(), own);
    // The scope also gives up its module reference, so the library is no longer loaded once the
    // scope ends.
    EXPECT_EQ(GetModuleHandleW(u"UiKitTest.tzr"), nullptr);
    EXPECT_TRUE(kit::boxes().empty());

    CResourceTzr missing(u"PvReoNoSuch.tzr");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(AfxGetResourceHandle(), own);
    // The name is filled into text 5102, "%s was not found."
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"PvReoNoSuch.tzr was not found.");
    EXPECT_EQ(kit::boxes()[0].type, 16u);
}

TEST_F(UiKitHelpers, DatabaseTextsFillOneArgumentOnly)
{
    // Text 7001 reads "%d of %s at %x is 100%% %s": only one conversion of the argument's kind is filled.
    struct Case {
        int id;
        bool integer;
        const char16_t* shown;
    } cases[] = {
        {5102, false, u"Beam.dll was not found."},
        {7001, false, u"%d of Beam.dll at %x is 100% %s"},
        {7001, true, u"42 of %s at %x is 100% %s"},
        {9999, false, u""},  // no such text: an empty box
    };
    // With the string argument, text 7001 keeps %d and %x, fills the first %s, turns %% into % and
    // leaves the last %s. With the integer, 42 goes into %d and both %s stay.
    for (const Case& c : cases) {
        win::msgBoxClear();
        win::msgBoxPushAnswer(IDOK);
        const int answer = c.integer ? CallMsgBoxByIdInt(nullptr, c.id, 48, 42)
                                     : CallMsgBoxByIdEx(nullptr, c.id, 48, u"Beam.dll");
        EXPECT_EQ(answer, IDOK);
        ASSERT_EQ(kit::boxes().size(), 1u);
        EXPECT_EQ(kit::boxes()[0].text, c.shown) << c.id;
        EXPECT_EQ(kit::boxes()[0].type, 48u);
        EXPECT_EQ(kit::boxes()[0].caption, u"MOBREL RC");
    }
    win::msgBoxClear();
    CallMsgBoxByIdEx(nullptr, 7001, 0, nullptr);  // without an argument the text stands as it is
    EXPECT_EQ(kit::boxes().at(0).text, u"%d of %s at %x is 100%% %s");
}

TEST_F(UiKitHelpers, VersionStampDiscardsSettingsOfAnotherLayout)
{
    win::registrySetPath((kit::tempDir() / "version.db").string());
    const char16_t* key = u"Software\\Yldon\\MOBREL RC\\PvReoTest";
    auto keyExists = [&] {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    };
    // Gives -1 both for a missing key and for a key without a Version value, since a failed query
    // leaves v as it was.
    auto stored = [&]() -> double {
        double v = -1;
        DWORD size = sizeof v;
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
        RegQueryValueExW(k, u"Version", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
        RegCloseKey(k);
        return v;
    };

    CheckRegistryVersion(u"PvReoTest", 0.0);  // first run, version 0: reading makes no key
    EXPECT_FALSE(keyExists());
    CheckRegistryVersion(u"PvReoTest", 2.0);  // first run with a version: still none
    EXPECT_FALSE(keyExists());

    WriteRegistryVersion(u"PvReoTest", 2.0);
    EXPECT_EQ(stored(), 2.0);
    CheckRegistryVersion(u"PvReoTest", 2.0);
    EXPECT_EQ(stored(), 2.0);
    // Stored 2.0 against 3.0 removes the whole key, not just its Version value.
    CheckRegistryVersion(u"PvReoTest", 3.0);
    EXPECT_FALSE(keyExists());
    // The write makes the key again, so its absence after the check shows a deletion.
    WriteRegistryVersion(u"PvReoTest", std::numeric_limits<double>::quiet_NaN());
    CheckRegistryVersion(u"PvReoTest", std::numeric_limits<double>::quiet_NaN());  // NaN never matches
    EXPECT_FALSE(keyExists());
    CheckRegistryVersion(nullptr, 1.0);
    EXPECT_TRUE(kit::boxes().empty());
    // Undoes the path set at the start, so later tests do not work on version.db.
    win::registrySetPath("");
}

TEST_F(UiKitHelpers, MinimumCoverAndBendDiameter)
{
    TZDataConcrete& c = kit::concrete();
    c.dataBar.CoverLenMinCSN = 0.025;
    c.dataBar.CoverDiaMinCSN = 1.0;
    c.dataBar.CoverLenMinDIN = 0.01;
    c.dataBar.CoverDiaMinDIN = 2.0;
    struct Case {
        int32_t standard;
        double diameter;  // millimetres, the drawing's unit
        double cover;     // metres
    } cases[] = {{0, 20, 0.025}, {0, 32, 0.032}, {0, 25, 0.025}, {2, 20, 0.04}, {4, 20, 0.0}, {3, 10, 0.015}};
    // The cover is the larger of a fixed length and a multiple of the diameter in metres. Standard
    // 0 with 20 mm gives max(0.025, 1.0 * 0.020) = 0.025, and with 32 mm 0.032; standard 2 with 20
    // mm gives max(0.01, 2.0 * 0.020) = 0.04.
    for (const Case& k : cases) {
        c.Standard = k.standard;
        EXPECT_NEAR(GetMinCover(k.diameter), k.cover, 1e-12) << k.standard << " " << k.diameter;
    }

    c.dataBar.BarTo20Bend = 4;
    c.dataBar.BarUp20Bend = 7;
    c.dataBar.StirrupTo20Hook = 2.5;
    c.dataBar.StirrupTo20Bend = 3;
    struct Bend {
        int kind;
        double diameter;
        const char16_t* text;
    } bends[] = {{0, 20, u"140.00"}, {0, 19.99, u"79.96"}, {2, 20, u"140.00"}, {1, 20, u"60.00"}, {1, 10, u"25.00"},
                 {3, 20, u"unchanged"}};
    // The factor changes at exactly 20: kind 0 gives 4 * 19.99 = 79.96 just below and 7 * 20 = 140
    // at it. Kind 1 gives 2.5 * 10 = 25 and 3 * 20 = 60. An unknown kind leaves the text alone.
    for (const Bend& b : bends) {
        CString text(u"unchanged");
        FormatBendDiameter(b.kind, b.diameter, text);
        EXPECT_EQ(std::u16string(text.GetString()), b.text) << b.kind << " " << b.diameter;
    }
    EXPECT_NE(kit::baseLog().find(u"FormatujDouble 0;"), std::u16string::npos);
}

TEST_F(UiKitHelpers, PromptDistanceAndCopies)
{
    kit::baseFn<void (*)(double)>("BaseKit_SetEntered")(300.0);
    double value = 12.5;
    // The value goes in as the default, 12.5, and comes back as the entered 300 divided by the
    // scale 2.0, which is 150.
    EXPECT_TRUE(PromptDistance(5, 6041, 2.0, value));
    EXPECT_EQ(value, 150.0);
    // The flags must be set before the prompt, and the prompt is text 6041 from the database.
    EXPECT_EQ(kit::baseLog(), u"TZinitGet 5;TZgetDistScale Distance: 12.5;");

    // Filled without a terminator, so the comparison holds only if the copy writes its own.
    char16_t out[4] = {u'x', u'x', u'x', u'x'};
    SafeCopyText(u"abcdef", out, 4);
    EXPECT_EQ(std::u16string(out), u"abc");
    SafeCopyText(u"abcdef", out, 1);
    EXPECT_EQ(out[0], 0);
    // The marker shows that neither a null source nor a size of 0 writes anything, not even a
    // terminator.
    out[0] = u'y';
    SafeCopyText(nullptr, out, 4);
    SafeCopyText(u"z", out, 0);
    EXPECT_EQ(out[0], u'y');
}

TEST_F(UiKitHelpers, WideConversions)
{
    int dec = 0, sign = 0;
    // The digits carry neither point nor sign: 1235 with the point after two digits and sign 1
    // stands for -12.35.
    EXPECT_EQ(std::u16string(WideEcvt(-12.345, 4, &dec, &sign)), u"1235");
    EXPECT_EQ(dec, 2);
    EXPECT_EQ(sign, 1);
    const char16_t* shared = WideFcvt(3.14159, 2, &dec, &sign);
    EXPECT_EQ(std::u16string(shared), u"314");
    // A later call overwrites the earlier result, so a caller must copy the text before converting
    // again.
    EXPECT_EQ(WideEcvt(1.0, 2, &dec, &sign), shared) << "one buffer for both";
    // A result longer than the shared buffer is empty.
    EXPECT_EQ(std::u16string(WideFcvt(1e300, 60, &dec, &sign)), u"");

    char16_t out[400];
    EXPECT_EQ(WideGcvt(12.0, 7, out), out);
    // Trailing zeros are dropped but the decimal point stays.
    EXPECT_EQ(std::u16string(out), u"12.");
    EXPECT_EQ(std::u16string(WideGcvt(1.5e20, 3, out)), u"1.5e+020");
    // 400 significant digits of the smallest double do not fit 349 characters.
    EXPECT_EQ(std::u16string(WideGcvt(std::numeric_limits<double>::denorm_min(), 400, out)), u"");
    EXPECT_EQ(WideGcvt(1.0, 3, nullptr), nullptr);
}

TEST_F(UiKitHelpers, PageOnATab)
{
    CResourceTzr resources(u"UiKitTest.tzr");
    // The dialog and page templates below are looked up through this scope, so it must stay open
    // while they are created.
    ASSERT_TRUE(resources.isLoaded());
    CDialog host;
    ASSERT_TRUE(host.Create(310u));
    CTabCtrl* tabs = static_cast<CTabCtrl*>(CWnd::FromHandle(GetDlgItem(host.m_hWnd, 2000)));
    CPropertyPage first(300), second(301);
    EXPECT_TRUE(AddPageToTabCtrl(&host, &first, tabs, 0));
    // Inserting at index 0 again pushes the first page's tab to index 1, which is why item 0 reads
    // "Second" below.
    EXPECT_TRUE(AddPageToTabCtrl(&host, &second, tabs, 0));
    ASSERT_EQ(tabs->GetItemCount(), 2);
    char16_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    tabs->GetItem(0, &item);
    EXPECT_EQ(std::u16string(text), u"Second");
    EXPECT_EQ(GetParent(first.m_hWnd), host.m_hWnd);

    RECT area, page;
    tabs->GetWindowRect(&area);
    host.ScreenToClient(&area);
    // Shrinks the tab control's rectangle to its display area, which the page must fill exactly.
    // Both rectangles are in the host's client coordinates, because the page is a child of the
    // host and not of the tab control.
    tabs->AdjustRect(FALSE, &area);
    GetWindowRect(first.m_hWnd, &page);
    host.ScreenToClient(&page);
    EXPECT_EQ(page.left, area.left);
    EXPECT_EQ(page.top, area.top);
    EXPECT_EQ(page.right, area.right);
    EXPECT_EQ(page.bottom, area.bottom);

    // There is no page to show for 399, and the unchanged count below proves that the failed call
    // left no tab behind.
    CPropertyPage missing(399);
    EXPECT_FALSE(AddPageToTabCtrl(&host, &missing, tabs, 0));
    EXPECT_FALSE(AddPageToTabCtrl(nullptr, &missing, tabs, 0));
    EXPECT_FALSE(AddPageToTabCtrl(&host, nullptr, tabs, 0));
    EXPECT_EQ(tabs->GetItemCount(), 2);
    host.DestroyWindow();
}
