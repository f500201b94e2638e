// Module bindings against stand-in modules under the real file names, and against the built
// PvReoCommon.dll.
#include <gtest/gtest.h>

#include "CModule.h"
#include "kit_fixture.h"

namespace {

class UiKitBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        win::msgBoxClear();
    }
    void TearDown() override
    {
        for (HMODULE m : loaded_) FreeLibrary(m);
        win::msgBoxClear();
    }
    HMODULE load(const std::string& relative)
    {
        HMODULE m = LoadLibraryW(kit::modPath(relative).c_str());
        EXPECT_NE(m, nullptr) << relative << ": " << win::moduleLoadError();
        if (m) loaded_.push_back(m);
        return m;
    }
    // Reading does not empty the log: a second call returns the earlier messages again until
    // msgBoxClear.
    static std::vector<std::u16string> texts()
    {
        std::vector<std::u16string> out;
        for (const win::MsgBoxRecord& r : win::msgBoxLog()) {
            EXPECT_EQ(r.type, 16u) << "stop icon";
            out.push_back(r.text);
        }
        return out;
    }
    static int filled(const MBarArx& bar)
    {
        int n = 0;
        // The slots are walked as one array of pointers, which needs CutNames to be the first of
        // 69 adjacent pointer members.
        const void* const* slot = &bar.CutNames;
        for (int i = 0; i < 69; ++i) n += slot[i] != nullptr;
        return n;
    }
    std::vector<HMODULE> loaded_;
};

}  // namespace

TEST_F(UiKitBinding, BarPlugInReportsTheFirstMissingExportInBindOrder)
{
    // A slot added to or removed from MBarArx stops the build here until the 69 in filled() and
    // the expected counts follow.
    static_assert(sizeof(MBarArx) - sizeof(CModule) == 69 * sizeof(void*));
    struct Case {
        const char* variant;
        bool bound;
        int filled;
        const char16_t* reported;
    } cases[] = {
        {"bar_full", true, 69, nullptr},
        {"bar_lack_two", false, 0, u"SetRadArcData was not found."},  // bind position 1: nothing further tried
        {"bar_lack_last", false, 68, u"SelectBarForDef was not found."},  // the very last of 69 lookups
    };
    for (const Case& c : cases) {
        HMODULE plugin = load(std::string(c.variant) + "/PvReoBar.orx");
        {
            // The inner scope ends the binding before FreeLibrary; the variants share one file
            // name, so each should be gone before the next is loaded.
            MBarArx bar;
            EXPECT_FALSE(bar.isLoaded());
            EXPECT_EQ(bar.bindAll(), c.bound) << c.variant;
            EXPECT_EQ(filled(bar), c.filled) << c.variant;
            EXPECT_EQ(bar.module, plugin);
            if (c.bound) EXPECT_EQ(bar.GetSteel, win::moduleSymbol(plugin, "GetSteel"));
        }
        EXPECT_EQ(texts(), c.reported ? std::vector<std::u16string>{c.reported} : std::vector<std::u16string>{}) << c.variant;
        win::msgBoxClear();
        FreeLibrary(plugin);
        loaded_.pop_back();
    }
}

TEST_F(UiKitBinding, SetViewReportsSetViewFirst)
{
    load("setview_lean/PvReoSetView.dll");
    MSetViewDll setView;
    EXPECT_FALSE(setView.bindAll());
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"SetView was not found."});
    EXPECT_EQ(setView.SetVisibilityDlg, nullptr);
}

TEST_F(UiKitBinding, CommonBindsTheBuiltLibrary)
{
    MCommonDll common;
    ASSERT_TRUE(common.bindAll()) << win::moduleLoadError();
    EXPECT_EQ(common.GetDiameterIndex, win::moduleSymbol(common.module, "GetDiameterIndex"));
    EXPECT_TRUE(texts().empty());
}

TEST_F(UiKitBinding, SharedModuleAndRelease)
{
    // References to the module: plugin, first and second make 3; deleting first leaves 2, freeing
    // plugin 1. Loading kept raises it to 2, and the two renames bring it to 0, which the last
    // check sees.
    HMODULE plugin = load("bar_full/PvReoBar.orx");
    auto* first = new MBarArx;
    MBarArx second;
    ASSERT_TRUE(first->bindAll());
    ASSERT_TRUE(second.bindAll());
    EXPECT_EQ(first->module, second.module);
    delete first;  // the other binding keeps its reference
    EXPECT_NE(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
    EXPECT_EQ(second.module, plugin);

    // A binding that does not free on destruction still gives its module back when renamed.
    FreeLibrary(plugin);
    loaded_.clear();
    {
        MBarArx kept;
        kept.freeOnDestroy = false;
        ASSERT_TRUE(kept.load());
        second.setModuleName(u"PvReoBar.orx");  // releases the second binding's reference
        EXPECT_FALSE(second.isLoaded());
        // With freeOnDestroy off the destructor would leave the reference, so this rename has to
        // release it; a null name returns false.
        EXPECT_TRUE(kept.setModuleName(nullptr) == false && kept.moduleName == nullptr);
        EXPECT_FALSE(kept.isLoaded());
    }
    EXPECT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr) << "a reference was kept";
}

TEST_F(UiKitBinding, MissingModuleIsToldAtEveryAttemptAndUnusedBindingsLoadNothing)
{
    {
        MBarArx unused;
    }
    EXPECT_TRUE(texts().empty());

    CModule plain(u"PvReoNoSuch.dll", true);
    // A non-null marker tells a slot left alone from one set to null, the two outcomes checked
    // below.
    void* slot = reinterpret_cast<void*>(1);
    EXPECT_FALSE(plain.resolve(slot, "Anything"));
    EXPECT_FALSE(plain.resolve(slot, "Anything"));
    EXPECT_EQ(plain.getModule(), nullptr);
    // Two resolves and one getModule make three messages: a failed load is tried and reported
    // afresh each time.
    EXPECT_EQ(texts(), (std::vector<std::u16string>(3, u"PvReoNoSuch.dll was not found.")));
    EXPECT_EQ(slot, reinterpret_cast<void*>(1)) << "the slot is left when the module is missing";

    win::msgBoxClear();
    CModule unnamed(nullptr, true);
    EXPECT_FALSE(unnamed.load());
    EXPECT_TRUE(texts().empty());

    CModule common(u"PvReoCommon.dll", true);
    // Here the module loads but the export is missing, so the slot is overwritten with null.
    EXPECT_FALSE(common.resolve(slot, "NoSuchExport"));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(common.open(u"PvReoCommon.dll", false));
    EXPECT_TRUE(common.isLoaded());
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"NoSuchExport was not found."});
    common.setModuleName(nullptr);
}
