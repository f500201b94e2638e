// The scheme dialog library's load: each module it binds and each name it binds missing in turn, told with
// the file name and the load refused with nothing left loaded; the resource library taken when it is there.
// The bare names are looked up beside the program, so the cases run in a copy of it in a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <dlfcn.h>
#include <unistd.h>

#include "czech_texts.h"
#include "Ge/GeMatrix3d.h"
#include "ProcAddress.h"
#include "SchemeCutParam.h"
#include "SchemeExports.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const char16_t* const kBound[] = {u"PvReoCommon.dll", u"PvReoBarSummary.orx", u"PvReoConcrete.dll"};

std::u16string boxes()
{
    std::u16string texts;
    for (const auto& box : win::msgBoxLog())
        texts += box.text + u" (" + win::intToText(static_cast<int>(box.type & MB_ICONMASK)) + u")|";
    return texts;
}

bool mapped(const char16_t* name) { return GetModuleHandleW(name) != nullptr; }

// Runs the test again in a copy of the program in a folder of its own (the bare names are looked up beside
// it); the rerun leaves a marker when it passed.
void runAlone(const char* testName)
{
    const fs::path dir = fs::temp_directory_path() / ("scheme-dialogs-alone-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    fs::copy_file(self, dir / self.filename());
    for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "libOrvaKit.so", "libOrvaAcis.so", "libOrvaGl.so",
                             "PVTCInterface.dll"})
        fs::copy_file(fs::path(ORVA_BIN_DIR) / file, dir / file);
    const fs::path marker = dir / "ran";
    const std::string command = "cd '" + dir.string() + "' && PATH=/usr/bin:/bin SCHEME_DIALOGS_ALONE='" +
                                marker.string() + "' ORVA_REGISTRY='" + (dir / "r.db").string() + "' './" +
                                self.filename().string() + "' --gtest_filter=" + testName + " > out.txt 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << output;
    EXPECT_TRUE(fs::exists(marker)) << output;
    fs::remove_all(dir);
}

// The base plug-in for the message boxes (or the double whose inputs answer from a queue) and the text
// database's with the two texts of a load.
HMODULE loadHelpers(const char* basePlugin = SCHEME_TEST_BASE)
{
    HMODULE base = LoadLibraryW(win::utf8ToUtf16(basePlugin).c_str());
    EXPECT_NE(base, nullptr) << win::moduleLoadError();
    HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_ODBC).c_str());
    EXPECT_NE(odbc, nullptr) << win::moduleLoadError();
    if (!odbc) return nullptr;
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    setText(13, 5640, u"Cannot load ");
    setText(13, 0, u"A function is missing in ");
    return odbc;
}

// The folder holds the library, its resource library unless told, and the doubles of the bound modules but
// `missing`, the one of `lacking` without its last name.
void arrange(const std::u16string& missing, const std::u16string& lacking, bool resources)
{
    const fs::path here = fs::current_path();
    const fs::path mods = SCHEME_TEST_MODS;
    for (const char* file : {"PvReoBarSummary.dll", "PvReoBarSummary.tzr", "PvReoCommon.dll", "PvReoBarSummary.orx",
                             "PvReoConcrete.dll"})
        fs::remove(here / file);
    fs::copy_file(fs::path(SCHEME_TEST_LIBRARY), here / "PvReoBarSummary.dll");
    if (resources) fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoBarSummary.tzr", here / "PvReoBarSummary.tzr");
    for (const char16_t* name : kBound) {
        if (name == missing) continue;
        const std::string file = win::utf16ToUtf8(name);
        fs::copy_file(mods / (name == lacking ? "lacking" : "full") / file, here / file);
    }
}

TEST(SchemeDialogsLoad, BoundModules)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsLoad.BoundModules");
    ASSERT_NE(loadHelpers(), nullptr);
    // The GL library first, as a preview library loaded before would have it: brought in by this library's
    // own load it stays mapped, and keeps the library mapped with it after the library is freed.
    ASSERT_NE(::dlopen("libOrvaGl.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << ::dlerror();

    const struct {
        const char* what;
        std::u16string missing, lacking;
        bool resources;
        bool loads;
        std::u16string boxes;
    } cases[] = {
        {"all there", u"", u"", true, true, u""},
        {"no resource library: the module's own resources", u"", u"", false, true, u""},
        {"no common library", u"PvReoCommon.dll", u"", true, false, u"Cannot load PvReoCommon.dll (16)|"},
        {"no scheme plug-in", u"PvReoBarSummary.orx", u"", true, false, u"Cannot load PvReoBarSummary.orx (16)|"},
        {"no concrete library", u"PvReoConcrete.dll", u"", true, false, u"Cannot load PvReoConcrete.dll (16)|"},
        {"common library without DeleteComboLayer", u"", u"PvReoCommon.dll", true, false,
         u"A function is missing in PvReoCommon.dll (16)|"},
        {"plug-in without acadColorDlg", u"", u"PvReoBarSummary.orx", true, false,
         u"A function is missing in PvReoBarSummary.orx (16)|"},
        {"concrete library without SelDescriptionMask", u"", u"PvReoConcrete.dll", true, false,
         u"A function is missing in PvReoConcrete.dll (16)|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        arrange(c.missing, c.lacking, c.resources);
        win::msgBoxClear();
        HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
        EXPECT_EQ(library != nullptr, c.loads) << win::moduleLoadError();
        EXPECT_EQ(boxes(), c.boxes);
        if (library) {
            for (const char16_t* name : kBound) EXPECT_TRUE(mapped(name)) << win::utf16ToUtf8(name);
            EXPECT_EQ(mapped(u"PvReoBarSummary.tzr"), c.resources);
            FreeLibrary(library);
        }
        // A refused load and a freed library leave nothing of theirs loaded.
        EXPECT_FALSE(mapped(u"PvReoBarSummary.dll"));
        for (const char16_t* name : kBound) EXPECT_FALSE(mapped(name)) << win::utf16ToUtf8(name);
        EXPECT_FALSE(mapped(u"PvReoBarSummary.tzr"));
    }
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

template <class Fn>
Fn exported(HMODULE library, const char* name)
{
    Fn fn = GetProcAs<Fn>(library, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// The exports before their dialogs exist: the calls a record or a module is missing for, the key-word layers
// (the first of each, a long one cut to its field), the item list's plug-in name, and the calls that need an
// open item list without one.
TEST(SchemeDialogsExports, WithoutTheirDialogs)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.WithoutTheirDialogs");
    ASSERT_NE(loadHelpers(), nullptr);
    arrange(u"", u"", true);
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto summary = exported<decltype(&showSummaryDlg)>(library, "showSummaryDlg");
    auto itemExt = exported<decltype(&showDlgItemExt)>(library, "showDlgItemExt");
    SchemeData data;
    SchemeSettings settings;
    SchemeLineSettings lines;
    TZDataItemingBar items;
    int itemArray = 0;

    // Neither the layer manager nor the registry library.
    EXPECT_EQ(summary(&data, &settings, &lines, &items), 0);
    EXPECT_EQ(itemExt(&data, &settings, &lines, &items, &itemArray), 0);

    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoReg.dll", fs::current_path() / "PvReoReg.dll");
    HMODULE layers = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_LAYERS).c_str());
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    auto setLayers = GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set");
    auto refuse = GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse");
    const std::u16string longName(400, u'L');
    setLayers(8, (longName + u"|SECOND").c_str());
    setLayers(7, u"NUMBERS|OTHER");
    setLayers(5, u"SCHEMES");
    CopySchemeText(settings.DescLayer, u"KEPT");
    // The layers are read before the settings dialog opens; cancelled, it confirms nothing.
    ASSERT_TRUE(ui::script::load(u"expect 101 { cancel }"));
    EXPECT_EQ(summary(&data, &settings, &lines, &items), 2);
    EXPECT_EQ(std::u16string(settings.PosLayer), longName.substr(0, 299));
    EXPECT_EQ(std::u16string(settings.NumLayer), u"NUMBERS");
    EXPECT_EQ(std::u16string(settings.DescLayer), u"KEPT");
    EXPECT_EQ(std::u16string(settings.SchemeLayer), u"SCHEMES");
    // The scheme plug-in's double has no getItemParameters.
    EXPECT_EQ(itemExt(&data, &settings, &lines, &items, &itemArray), -1);

    // A key word the layer manager refuses: the ones after it are not read.
    SchemeSettings refused;
    refuse(11);
    EXPECT_EQ(summary(&data, &refused, &lines, &items), -1);
    EXPECT_EQ(std::u16string(refused.NumLayer), u"NUMBERS");
    EXPECT_EQ(std::u16string(refused.SchemeLayer), std::u16string(SchemeSettings().SchemeLayer));
    EXPECT_EQ(itemExt(&data, &refused, &lines, &items, &itemArray), 0);

    // A null record: -1, no dialog; a null id pointer of the opening too.
    win::msgBoxClear();
    EXPECT_EQ(summary(nullptr, &settings, &lines, &items), -1);
    EXPECT_EQ(summary(&data, &settings, &lines, nullptr), -1);
    EXPECT_EQ(exported<decltype(&showDlgParamExt)>(library, "showDlgParamExt")(&data, nullptr, &lines, &items), -1);
    uint32_t unchanged = 0;
    EXPECT_EQ(exported<decltype(&showDlgForEdit)>(library, "showDlgForEdit")(&data, &settings, nullptr, &items, &unchanged), -1);
    EXPECT_EQ(itemExt(&data, &settings, &lines, &items, nullptr), -1);
    SumOpenParam opening;
    OdDbObjectId id;
    auto openingDlg = exported<decltype(&showDlgOpening)>(library, "showDlgOpening");
    EXPECT_EQ(openingDlg(nullptr, &opening), -1);
    EXPECT_EQ(openingDlg(&id, nullptr), -1);
    EXPECT_EQ(exported<decltype(&showDlgCut)>(library, "showDlgCut")(nullptr, nullptr), -1);
    char16_t newMark[195] = {}, second[195] = {};
    OdGeMatrix3d placement;
    auto relaying = exported<decltype(&showDlgItemRelaying)>(library, "showDlgItemRelaying");
    EXPECT_EQ(relaying(nullptr, nullptr, nullptr, nullptr, nullptr, newMark, second, &placement), -1);
    EXPECT_EQ(relaying(nullptr, u"1", nullptr, nullptr, nullptr, newMark, second, nullptr), -1);
    auto replaceAll = exported<decltype(&showDlgReplaceAll)>(library, "showDlgReplaceAll");
    EXPECT_EQ(replaceAll(nullptr, u"1", nullptr, &placement), -1);
    EXPECT_EQ(replaceAll(nullptr, u"1", u"2", nullptr), -1);
    EXPECT_EQ(boxes(), u"");

    // No item list open.
    EXPECT_EQ(exported<decltype(&hideDlgItemExt)>(library, "hideDlgItemExt")(), 0);
    EXPECT_EQ(exported<decltype(&deleteBarItem)>(library, "deleteBarItem")(u"1"), 0);
    EXPECT_EQ(exported<decltype(&enableDlgParameters)>(library, "enableDlgParameters")(1), 0);
    exported<decltype(&setDlgVisibility)>(library, "setDlgVisibility")(1);
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The item list through the library: open with the plug-in's rows in the numeric order of their marks, a
// second open refused while it is, a row deleted by its mark, the parameters button disabled, and closed.
TEST(SchemeDialogsExports, ItemList)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.ItemList");
    ASSERT_NE(loadHelpers(), nullptr);
    arrange(u"", u"", true);
    fs::remove(fs::current_path() / "PvReoBarSummary.orx");
    fs::copy_file(fs::path(SCHEME_TEST_MODS) / "rows" / "PvReoBarSummary.orx", fs::current_path() / "PvReoBarSummary.orx");
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoReg.dll", fs::current_path() / "PvReoReg.dll");
    HMODULE layers = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_LAYERS).c_str());
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set")(5, u"SCHEMES");
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto itemExt = exported<decltype(&showDlgItemExt)>(library, "showDlgItemExt");
    SchemeData data;
    SchemeSettings settings;
    SchemeLineSettings lines;
    TZDataItemingBar items;
    int itemArray = 0;
    ASSERT_EQ(itemExt(&data, &settings, &lines, &items, &itemArray), 1);
    EXPECT_EQ(itemExt(&data, &settings, &lines, &items, &itemArray), -2);
    EXPECT_EQ(exported<decltype(&deleteBarItem)>(library, "deleteBarItem")(u"3"), 0);
    EXPECT_EQ(exported<decltype(&deleteBarItem)>(library, "deleteBarItem")(u"1"), 1);
    EXPECT_EQ(exported<decltype(&deleteBarItem)>(library, "deleteBarItem")(u"1"), 0) << "deleted already";
    EXPECT_EQ(exported<decltype(&enableDlgParameters)>(library, "enableDlgParameters")(0), 0) << "was enabled";
    EXPECT_NE(exported<decltype(&enableDlgParameters)>(library, "enableDlgParameters")(1), 0) << "was disabled";
    EXPECT_NE(exported<decltype(&hideDlgItemExt)>(library, "hideDlgItemExt")(), 0);
    EXPECT_EQ(exported<decltype(&hideDlgItemExt)>(library, "hideDlgItemExt")(), 0);
    EXPECT_EQ(itemExt(&data, &settings, &lines, &items, &itemArray), 1) << "open again once closed";
    EXPECT_NE(exported<decltype(&hideDlgItemExt)>(library, "hideDlgItemExt")(), 0);
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The scheme at a cut: the segment text button opens the segment text dialog on the same record and shows
// the flags again as the user left them; OK stores both parts into the record and the registry, Cancel
// neither.
TEST(SchemeDialogsExports, SchemeAtACut)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.SchemeAtACut");
    ASSERT_NE(loadHelpers(), nullptr);
    arrange(u"", u"", true);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoReg.dll", fs::current_path() / "PvReoReg.dll");
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto show = exported<decltype(&showDlgCut)>(library, "showDlgCut");

    SchemeCutParam cut(true);
    ASSERT_TRUE(ui::script::load(u"expect 129 { check 1141 0; click 1018 }; expect 108 { type 1048 \"0.7\"; ok }; "
                                 u"expect 129 { click 1021; ok }"));
    EXPECT_EQ(show(&cut, nullptr), 1);
    EXPECT_EQ(cut.drawDiameter, 0);
    EXPECT_EQ(cut.describeSegments, 0);
    EXPECT_DOUBLE_EQ(cut.gapFactor, 0.7);
    const SchemeCutParam stored;
    EXPECT_EQ(stored.drawDiameter, 0);
    EXPECT_EQ(stored.describeSegments, 0);
    EXPECT_DOUBLE_EQ(stored.gapFactor, 0.7);

    // The segment texts cancelled, then the whole: nothing of either taken.
    SchemeCutParam kept(true);
    ASSERT_TRUE(ui::script::load(u"expect 129 { click 1022; click 1018 }; expect 108 { type 1048 \"0.1\"; cancel }; "
                                 u"expect 129 { check 1141 0; cancel }"));
    EXPECT_EQ(show(&kept, nullptr), 2);
    EXPECT_EQ(kept.drawDiameter, 1);
    EXPECT_EQ(kept.describeSegments, 1);
    EXPECT_DOUBLE_EQ(kept.gapFactor, 0.4);
    EXPECT_EQ(SchemeCutParam().drawDiameter, 0) << "the registry keeps the first call's flags";
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

int32_t g_listed = 0;
// The command's lister: mark 3 is a spatial bar.
bool ListMarks(SchemeMarkAdder add)
{
    ++g_listed;
    for (const char16_t* mark : {u"12", u"7", u"3"}) add(mark, 0, 0, mark[0] == u'3' ? 1 : 0);
    return true;
}
int32_t AnyMark(const char16_t*) { return 0; }
void PickTwelve(char16_t* mark) { std::copy_n(u"12", 3, mark); }

// The relaying entries: a dialog that cannot be prepared answers -1 unshown; replace-all takes the given
// mark at once (OK writes the placement, Cancel leaves it); the relaying asks the command for its marks and
// a cancelled run leaves the caller's buffers and the stored statuses alone.
TEST(SchemeDialogsExports, RelayingEntries)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.RelayingEntries");
    ASSERT_NE(loadHelpers(), nullptr);
    arrange(u"", u"", true);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoReg.dll", fs::current_path() / "PvReoReg.dll");
    fs::copy_file(fs::path(SCHEME_TEST_MODS) / "relay" / "PvReoBar.orx", fs::current_path() / "PvReoBar.orx");
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "GLOBJECT.GLR", fs::current_path() / "GLOBJECT.GLR");
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto replaceAll = exported<decltype(&showDlgReplaceAll)>(library, "showDlgReplaceAll");
    auto relaying = exported<decltype(&showDlgItemRelaying)>(library, "showDlgItemRelaying");
    const OdGeMatrix3d junk = OdGeMatrix3d::translation(OdGeVector3d(5, 6, 7));

    OdGeMatrix3d placement = junk;
    ui::script::clear();
    EXPECT_EQ(replaceAll(nullptr, u"7", u"7", &placement), -1) << "a mark replaced by itself";
    EXPECT_EQ(replaceAll(nullptr, u"7", u"", &placement), -1);
    EXPECT_EQ(placement, junk);

    ASSERT_TRUE(ui::script::load(u"expect 130 { cancel }"));
    EXPECT_EQ(replaceAll(nullptr, u"7", u"8", &placement), IDCANCEL);
    EXPECT_EQ(placement, junk);
    ASSERT_TRUE(ui::script::load(u"expect 130 { ok }"));
    EXPECT_EQ(replaceAll(nullptr, u"7", u"8", &placement), IDOK);
    EXPECT_EQ(placement, OdGeMatrix3d()) << "no point picked, no turn: the new bar stays where it is";

    char16_t newMark[200] = u"keep", second[200] = u"keep";
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, nullptr, nullptr, newMark, second, &placement), -1)
        << "no mark checker";
    EXPECT_EQ(g_listed, 0);
    ASSERT_TRUE(ui::script::load(u"expect 130 { cancel }"));
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, nullptr, &AnyMark, newMark, second, &placement), IDCANCEL);
    EXPECT_EQ(g_listed, 1);
    EXPECT_EQ(std::u16string(newMark), u"keep");
    EXPECT_EQ(std::u16string(second), u"keep");
    TzRegistry registry(0, u"PvReoReg.dll");
    int32_t status = 0;
    if (registry.openTzKey(u"PvReoBarSummary", u"YlRcRelaying")) {
        EXPECT_FALSE(registry.GetTzBin(u"RfrStatusOld", &status, sizeof status));
        registry.CloseTzKey();
    }

    // A point of the changed bar picked in the preview, the new mark from the command's picker: OK hands
    // back the mark and keeps both statuses as they were read.
    if (registry.openTzKey(u"PvReoBarSummary", u"YlRcRelaying")) {
        const int32_t both = 2;
        registry.SetTzBin(u"RfrStatusOld", &both, sizeof both);
        registry.CloseTzKey();
    }
    std::u16string clicks;
    for (int x = 2; x < 400; x += 10)
        for (int y = 2; y < 300; y += 10)
            clicks += u"click 1161 " + win::intToText(x) + u" " + win::intToText(y) + u"; ";
    ASSERT_TRUE(ui::script::load(u"expect 130 { " + clicks + u"tab 1; click 1171 }; expect 130 { ok }"));
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, &PickTwelve, &AnyMark, newMark, second, &placement), IDOK)
        << [] { std::string all; for (const auto& line : ui::script::log()) all += line + "\n"; return all; }();
    EXPECT_EQ(std::u16string(newMark), u"12");
    EXPECT_EQ(std::u16string(second), u"");
    if (registry.openTzKey(u"PvReoBarSummary", u"YlRcRelaying")) {
        EXPECT_TRUE(registry.GetTzBin(u"RfrStatusOld", &status, sizeof status));
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(registry.GetTzBin(u"RfrStatusNew", &status, sizeof status));
        EXPECT_EQ(status, 0);
        registry.CloseTzKey();
    }
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The relaying's picks between its showings: the rotation picked in the drawing (1170) turns the new bar, the
// item manager (1183) chooses the new mark, and the reference point construction (1172) is shown again after
// its angle (1178) and distance (1181) picks; the relaying dialog comes back after each until OK.
TEST(SchemeDialogsExports, RelayingCycles)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.RelayingCycles");
    ASSERT_NE(loadHelpers(SCHEME_TEST_INPUT_BASE), nullptr);
    const fs::path pictures = SCHEME_TEST_PICTURES;
    fs::create_directories(pictures);
    ::setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
    const char* const snapshots[] = {"scheme_relay_changed_bar.png", "scheme_relay_new_bar.png",
                                     "scheme_reference_point.png"};
    for (const char* picture : snapshots) fs::remove(pictures / picture);
    arrange(u"", u"", true);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoReg.dll", fs::current_path() / "PvReoReg.dll");
    fs::copy_file(fs::path(SCHEME_TEST_MODS) / "relay" / "PvReoBar.orx", fs::current_path() / "PvReoBar.orx");
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "GLOBJECT.GLR", fs::current_path() / "GLOBJECT.GLR");
    fs::copy_file(fs::path(SCHEME_TEST_ITEMS), fs::current_path() / "PvReoItemManager.dll");
    HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
    HMODULE items = LoadLibraryW(u"PvReoItemManager.dll");
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_TRUE(base && items && library) << win::moduleLoadError();
    auto relaying = exported<decltype(&showDlgItemRelaying)>(library, "showDlgItemRelaying");
    const auto input = [base](int32_t code, double value) {
        GetProcAs<void (*)(int32_t, double)>(base, "SchemeBase_Answer")(code, value);
    };
    const auto inputs = [base] { return std::u16string(GetProcAs<const char16_t* (*)()>(base, "SchemeBase_Log")()); };
    const auto ended = [](const std::string& what) {
        const auto lines = ui::script::log();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    constexpr int32_t kPicked = 5100;
    std::u16string pick;  // a grid of clicks over the changed bar's preview: one of them picks a point
    for (int x = 2; x < 400; x += 10)
        for (int y = 2; y < 300; y += 10) pick += u"click 1161 " + win::intToText(x) + u" " + win::intToText(y) + u"; ";
    char16_t newMark[200] = {}, second[200] = {};

    // A right angle picked for the rotation: the placement turns by +90 degrees about Z.
    OdGeMatrix3d placement;
    input(kPicked, 1.5707963267948966);
    ASSERT_TRUE(ui::script::load(u"expect 130 { " + pick + u"snapshot scheme_relay_changed_bar; tab 1; select 1151 \"12\"; "
                                 u"snapshot scheme_relay_new_bar; click 1170 }; expect 130 { ok }"));
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, &PickTwelve, &AnyMark, newMark, second, &placement), IDOK);
    EXPECT_NE(inputs().find(u"angle "), std::u16string::npos) << win::utf16ToUtf8(inputs());
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    placement.getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kYAxis, OdGeTol(1e-9))) << x.x << " " << x.y << " " << x.z;
    EXPECT_TRUE(y.isEqualTo(-OdGeVector3d::kXAxis, OdGeTol(1e-9))) << y.x << " " << y.y << " " << y.z;
    EXPECT_EQ(ui::script::pendingCount(), 0u);

    // The item manager's mark, one of the command's: chosen.
    GetProcAs<void (*)(int32_t, const char16_t*)>(items, "ItemManager_Set")(1, u"3");
    ASSERT_TRUE(ui::script::load(u"expect 130 { " + pick + u"tab 1; click 1183 }; expect 130 { ok }"));
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, &PickTwelve, &AnyMark, newMark, second, &placement), IDOK);
    EXPECT_EQ(std::u16string(newMark), u"3");
    EXPECT_EQ(ui::script::pendingCount(), 0u);

    // The construction: its angle and distance picked in turn, each time shown again; OK back to the
    // relaying dialog, whose OK ends it.
    ui::script::clear();
    GetProcAs<void (*)()>(base, "SchemeBase_Clear")();
    input(kPicked, 1.5707963267948966);
    input(kPicked, 0.25);
    ASSERT_TRUE(ui::script::load(u"expect 130 { " + pick + u"click 1172 }; expect 139 { snapshot scheme_reference_point; click 1178 }; "
                                 u"expect 139 { click 1181 }; expect 139 { ok }; expect 130 { tab 1; select 1151 \"12\"; ok }"));
    EXPECT_EQ(relaying(nullptr, u"7", &ListMarks, &PickTwelve, &AnyMark, newMark, second, &placement), IDOK);
    const std::u16string asked = inputs();
    ASSERT_NE(asked.find(u"angle "), std::u16string::npos) << win::utf16ToUtf8(asked);
    EXPECT_LT(asked.find(u"angle "), asked.find(u"dist ")) << win::utf16ToUtf8(asked);
    std::string all;
    for (const auto& line : ui::script::log()) all += line + "\n";
    EXPECT_EQ(ended("dialog 139: ended: 1178"), 1) << all;
    EXPECT_EQ(ended("dialog 139: ended: 1181"), 1);
    EXPECT_EQ(ended("dialog 130: ended: 1172"), 1);
    for (const char* picture : snapshots) EXPECT_TRUE(fs::exists(pictures / picture)) << picture;
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// With the text database in Czech the dialogs take their caption, labels and buttons from group 11.
TEST(SchemeDialogsExports, CzechTexts)
{
    const char* alone = std::getenv("SCHEME_DIALOGS_ALONE");
    if (!alone) return runAlone("SchemeDialogsExports.CzechTexts");
    arrange(u"", u"", true);
    const auto quit = OpenCzechTexts();
    ASSERT_NE(quit, nullptr) << win::moduleLoadError();
    HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    std::u16string caption, start, cancel;
    ui::script::setActionSource([&](std::vector<std::u16string>& lines) {
        const HWND dialog = ::GetActiveWindow();
        char16_t text[100] = {};
        ::GetWindowTextW(dialog, text, 99);
        caption = text;
        ::GetDlgItemTextW(dialog, 1124, text, 99);
        start = text;
        ::GetDlgItemTextW(dialog, IDCANCEL, text, 99);
        cancel = text;
        lines = {u"cancel"};
        return true;
    });
    OdDbObjectId scheme;
    SumOpenParam record;
    EXPECT_EQ(exported<decltype(&showDlgOpening)>(library, "showDlgOpening")(&scheme, &record), IDCANCEL);
    ui::script::setActionSource({});
    EXPECT_EQ(win::utf16ToUtf8(caption), "Otevření schématu");
    EXPECT_EQ(win::utf16ToUtf8(start), "Otevřít začátek");
    EXPECT_EQ(win::utf16ToUtf8(cancel), "Storno");
    quit();
    FreeLibrary(library);
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

}  // namespace
