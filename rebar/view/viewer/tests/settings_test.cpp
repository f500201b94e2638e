// The viewer's settings in the registry: defaults, a round trip of every value, and stored values that
// must not be taken as they are (a frame rate out of range, a placement record that is not whole, values
// of another type or size).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ViewerSettings.h"
#include "win/registry.h"

namespace {

// The settings and the window placement live under two separate keys, so the helpers below take
// the key's path.
const char16_t* kSettings = u"Software\\Yldon\\PvReoViewEx\\SETTINGS";
const char16_t* kPosition = u"Software\\Yldon\\PvReoViewEx\\POSITION";

// Gives each test an empty registry file of its own and the means to write raw values past
// StoreViewerSettings, so that LoadViewerSettings can be shown values the viewer itself would not
// store.
class ViewerSettingsTest : public ::testing::Test {
protected:
    // A folder per test: the registry file keeps companions beside it while open.
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's files. A folder left by an earlier run is removed first, so the defaults test
        // really starts with nothing.
        dir = std::filesystem::temp_directory_path() /
              ("orva-viewer-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
    }
    void TearDown() override {
        // Moves the registry to another file before the folder is removed, so that the folder is
        // no longer in use. That second file is then deleted as well.
        win::registrySetPath((std::filesystem::temp_directory_path() / "orva-viewer-settings-closed.db").string());
        std::filesystem::remove_all(dir);
        std::filesystem::remove(std::filesystem::temp_directory_path() / "orva-viewer-settings-closed.db");
    }
    // Writes any type and size as given. A failed ASSERT_EQ ends this helper alone, not the
    // calling test, though it marks the test as failed.
    void put(const char16_t* keyPath, const char16_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    void putNumber(const char16_t* name, int32_t v) { put(kSettings, name, REG_DWORD, &v, sizeof v); }
    // Asks for the value with no buffers, so just its presence counts, not its type or size. A
    // missing key is the same answer as a missing value.
    bool has(const char16_t* keyPath, const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }
    std::filesystem::path dir;
};

// length is the record's own size field, and a parameter so that a test can make it disagree with
// the 44 bytes of the structure. The window is 600 by 400, from (10, 20) to (610, 420).
WINDOWPLACEMENT placementOf(UINT length) {
    WINDOWPLACEMENT p{};
    p.length = length;
    p.showCmd = SW_SHOWNORMAL;
    p.rcNormalPosition = {10, 20, 610, 420};
    return p;
}

TEST_F(ViewerSettingsTest, DefaultsWithNothingStored) {
    const ViewerSettings s = LoadViewerSettings();
    EXPECT_EQ(s.show2D, 0);
    EXPECT_EQ(s.show3D, 1);
    EXPECT_EQ(s.drawMode, 3);
    EXPECT_EQ(s.backColor, 0x808000);
    EXPECT_EQ(s.degradation, 1);
    EXPECT_EQ(s.density, 4);
    EXPECT_EQ(s.frameRate, 8);
    EXPECT_EQ(s.fogDensity, 0.5f);
    EXPECT_EQ(s.lightAmbient[0], 0.2f);
    EXPECT_EQ(s.lightSpecular[3], 1.0f);
    EXPECT_FALSE(s.hasPlacement);
}

TEST_F(ViewerSettingsTest, EveryValueRoundTrips) {
    ViewerSettings s;
    // Pointers to members let one loop fill and compare all these fields. readFromAcad is left
    // out, because with it set the background colour isn't stored.
    int32_t ViewerSettings::*numbers[] = {
        &ViewerSettings::show2D, &ViewerSettings::show3D, &ViewerSettings::drawMode, &ViewerSettings::panOrZoom,
        &ViewerSettings::lineSmoothing, &ViewerSettings::blending, &ViewerSettings::displayLists,
        &ViewerSettings::backColor, &ViewerSettings::degradation, &ViewerSettings::density,
        &ViewerSettings::frameRate, &ViewerSettings::fog, &ViewerSettings::fogType};
    int32_t n = 2;
    // The 13 fields get 2 to 14, all different, so two values crossed between storing and loading
    // would show. frameRate gets 12, which lies within 1 to 30 and so comes back unaltered.
    for (auto m : numbers) s.*m = n++;
    s.fogStart = 1.25f, s.fogEnd = 900.5f, s.fogDensity = 0.03125f;
    for (int i = 0; i < 4; ++i) {
        s.fogColor[i] = 0.1f * i;
        s.lightDiffuse[i] = 0.2f * i;
        s.lightAmbient[i] = 0.3f * i;
        s.lightSpecular[i] = 0.05f * i;
    }
    s.hasPlacement = true;
    // The length must be 44, or loading would refuse the placement.
    s.placement = placementOf(44);
    StoreViewerSettings(s);
    const ViewerSettings back = LoadViewerSettings();
    for (auto m : numbers) EXPECT_EQ(back.*m, s.*m);
    EXPECT_EQ(back.fogStart, s.fogStart);
    EXPECT_EQ(back.fogEnd, s.fogEnd);
    EXPECT_EQ(back.fogDensity, s.fogDensity);
    // Compared byte for byte: the floats must return with the same bits, not merely close.
    EXPECT_EQ(std::memcmp(back.fogColor, s.fogColor, sizeof s.fogColor), 0);
    EXPECT_EQ(std::memcmp(back.lightDiffuse, s.lightDiffuse, sizeof s.lightDiffuse), 0);
    EXPECT_EQ(std::memcmp(back.lightAmbient, s.lightAmbient, sizeof s.lightAmbient), 0);
    EXPECT_EQ(std::memcmp(back.lightSpecular, s.lightSpecular, sizeof s.lightSpecular), 0);
    ASSERT_TRUE(back.hasPlacement);
    EXPECT_EQ(std::memcmp(&back.placement, &s.placement, sizeof s.placement), 0);
}

TEST_F(ViewerSettingsTest, TheDrawingsBackgroundIsNotStored) {
    ViewerSettings s;
    // The background then belongs to the drawing, and storing it would overwrite the user's own
    // colour with the drawing's. The flag itself is stored.
    s.readFromAcad = 1;
    s.backColor = 0x123456;
    StoreViewerSettings(s);
    EXPECT_FALSE(has(kSettings, u"BACKCOLOR"));
    EXPECT_FALSE(has(kPosition, u"PLACEMENT"));  // no placement to store
    EXPECT_EQ(LoadViewerSettings().readFromAcad, 1);
}

TEST_F(ViewerSettingsTest, FrameRateBroughtIntoRange) {
    // Values outside 1 to 30 go to the nearer end, not to the default of 8: 0 and INT32_MIN give
    // 1, and 31 gives 30. The two ends themselves are kept.
    struct Case { int32_t stored, loaded; } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {30, 30}, {31, 30}, {INT32_MIN, 1}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        putNumber(u"FRAMERATE", c.stored);
        EXPECT_EQ(LoadViewerSettings().frameRate, c.loaded);
    }
}

TEST_F(ViewerSettingsTest, OnlyAWholePlacementIsTaken) {
    const WINDOWPLACEMENT whole = placementOf(44), badLength = placementOf(40);
    // The first 44 bytes are a valid record and just the stored size differs, so this case is
    // refused for its size alone.
    std::vector<uint8_t> longer(48, 0);
    std::memcpy(longer.data(), &whole, sizeof whole);
    const int32_t number = 44;
    // A placement is taken when the type is binary, the stored size is 44 and the length field
    // says 44. The refused cases each break at least one of these.
    struct Case { const char* what; DWORD type; const void* data; DWORD size; bool taken; } cases[] = {
        {"whole", REG_BINARY, &whole, 44, true},
        {"length field 40", REG_BINARY, &badLength, 44, false},
        {"short", REG_BINARY, &whole, 40, false},
        {"long", REG_BINARY, longer.data(), 48, false},
        {"a number", REG_DWORD, &number, 4, false},
        {"empty", REG_BINARY, &whole, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the value of the case before it.
        put(kPosition, u"PLACEMENT", c.type, c.data, c.size);
        const ViewerSettings s = LoadViewerSettings();
        EXPECT_EQ(s.hasPlacement, c.taken);
        // 610 is the right edge from placementOf, so the record's contents have arrived and not
        // just the flag.
        if (c.taken) EXPECT_EQ(s.placement.rcNormalPosition.right, 610);
    }
}

TEST_F(ViewerSettingsTest, ValuesOfAnotherTypeOrSizeKeepTheDefault) {
    // The text with its terminator takes 4 bytes, as many as a REG_DWORD, so the type alone must
    // give it away.
    const char16_t text[] = u"5";
    const int16_t shortNumber = 2;
    // Three floats are 12 bytes where the colour has four, 16 bytes. Taking them would leave the
    // fourth component undefined.
    const float three[3] = {0.1f, 0.2f, 0.3f};
    const float density = 0.25f;
    put(kSettings, u"DENSITY", REG_SZ, text, sizeof text);
    put(kSettings, u"DRVTYPE", REG_BINARY, &shortNumber, sizeof shortNumber);
    put(kSettings, u"FOGCOL", REG_BINARY, three, sizeof three);
    // Four bytes is the right size for the float, but the type is that of a number. The default
    // 0.5 must stay, not 0.25.
    put(kSettings, u"FOGDEN", REG_DWORD, &density, sizeof density);
    putNumber(u"2D", 1);
    const ViewerSettings s = LoadViewerSettings();
    EXPECT_EQ(s.density, 4);
    EXPECT_EQ(s.drawMode, 3);
    EXPECT_EQ(s.fogColor[0], 0.5f);
    EXPECT_EQ(s.fogDensity, 0.5f);
    EXPECT_EQ(s.show2D, 1);  // the values beside them are read
}

}  // namespace
