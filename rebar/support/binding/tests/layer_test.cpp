#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "DbSymbolTable.h"
#include "LayerStandardCopy.h"
#include "OvHost.h"
#include "TZConcreteLayer.h"
#include "test_support.h"

namespace {
class Layers : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        load("base/PvReoBase.orx");  // messages go through the base plug-in
    }
    // The object is allocated inside the calling module; the pointer returned here owns it and
    // deletes it at the end of the scope.
    std::unique_ptr<TZConcreteLayer> make() { return std::unique_ptr<TZConcreteLayer>(api->newConcreteLayer()); }
    // Looks at the first and last looked-up pointers and at one between them, so an object left
    // half bound would be caught. The wrappers must then give their fallbacks without calling
    // through a null pointer, and leave the buffer alone.
    static void expectUnbound(TZConcreteLayer& layer)
    {
        EXPECT_EQ(layer.module, nullptr);
        EXPECT_EQ(layer.DeleteConcreteLayer, nullptr);
        EXPECT_EQ(layer.ReadUserLayer, nullptr);
        EXPECT_EQ(layer.CheckLockLayer, nullptr);
        EXPECT_TRUE(layer.makeConcreteLayer(u"BARS", 2, 0, nullptr).isNull());
        EXPECT_EQ(layer.deleteConcreteLayer(u"BARS", 1, 0, true), 0);
        EXPECT_EQ(layer.deleteUser(nullptr, u"BARS", 1, 1), 0);
        EXPECT_EQ(layer.paramsGroup(2, 0), 0);
        EXPECT_EQ(layer.actGroup(nullptr, 0), nullptr);
        EXPECT_EQ(layer.readLayerTable(nullptr, 0), nullptr);
        char16_t buffer[10] = u"keep";
        EXPECT_FALSE(layer.getGroupLayerName(2, buffer, 10, 0, false));
        EXPECT_EQ(std::u16string(buffer), u"keep");
    }
};
}  // namespace

TEST_F(Layers, MissingPluginOrExportLeavesTheObjectUnbound)
{
    struct Case {
        const char* folder;  // null: no plug-in at all
        const char16_t* named;
    };
    // Failing at the first and at the last lookup covers both ends: in the last case the other
    // exports were found, yet nothing may stay bound.
    const Case cases[] = {
        {nullptr, u"Unable to find : PvReoLayerManager.orx"},
        {"layer_lack_first/PvReoLayerManager.orx", u"Unable to find : DeleteConcreteLayer"},
        {"layer_lack_last/PvReoLayerManager.orx", u"Unable to find : ReadUserLayer"},
    };
    for (const Case& c : cases) {
        if (!c.folder && realModuleOnSearchPath("PvReoLayerManager.orx")) continue;
        win::msgBoxClear();
        HMODULE plugin = c.folder ? load(c.folder) : nullptr;
        {
            auto layer = make();
            expectUnbound(*layer);
            EXPECT_EQ(boxTexts(), std::vector<std::u16string>{c.named}) << (c.folder ? c.folder : "none");
        }
        if (plugin) FreeLibrary(plugin);
    }
}

// The real plug-in, started by the kit's linker in a running host over a copy of its standard (no
// stand-in of the base plug-in: the layer manager brings the real one).
class RealLayers : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("orva-binding-layers-" + std::to_string(::getpid()));
        // Set before the host starts, so that the plug-in loaded with it already finds the copied
        // standard.
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(LayerStandardCopy(folder)));
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        // Drops boxes shown during the start, so the counts in the tests begin at zero.
        win::msgBoxClear();
    }
    void TearDown() override
    {
        // The host stops first, while the folder and the variable that names it are still there.
        ovhost::stop();
        win::setEnv(u"TZRCBIN", std::nullopt);
        std::filesystem::remove_all(folder);
        BindingFixture::TearDown();
    }
    std::unique_ptr<TZConcreteLayer> make() { return std::unique_ptr<TZConcreteLayer>(api->newConcreteLayer()); }
    std::filesystem::path folder;
};

TEST_F(RealLayers, BoundObjectForwardsWithNarrowedArguments)
{
    auto layer = make();
    ASSERT_EQ(layer->module, GetModuleHandleW(u"PvReoLayerManager.orx"));
    EXPECT_TRUE(win::msgBoxLog().empty());
    EXPECT_NE(layer->CheckLockLayer, nullptr);
    EXPECT_NE(layer->GetUser, nullptr);

    // Key word 2 + 65536 arrives as 2: the layer of the bars' group.
    const OdDbObjectId made = layer->makeConcreteLayer(u"B1", 2 + 65536, 0, nullptr);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(made.openObject());
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(std::u16string(record->getName().c_str()), u"BAR_B1");
    // Closes the record before the next call deletes that same layer; an object still held open
    // could block the change.
    record.release();
    EXPECT_EQ(layer->deleteConcreteLayer(u"B1", 3, 2, true), 1);
    // User position 65536 arrives as 0, the actual user: refused after the message.
    EXPECT_EQ(layer->deleteUser(nullptr, u"MAIN", 65536, 2), 2);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    // 65538 is 65536 + 2, so the key word arrives as 2 once cut to 16 bits.
    EXPECT_EQ(layer->paramsGroup(65538, -4), 0);  // the group dialog's library is not built
    EXPECT_EQ(std::u16string(layer->actGroup(nullptr, 0)), u"");  // no manager given
    // Room for two characters and the terminator, so the group's layer name is cut to "BA" and the
    // call still succeeds.
    char16_t buffer[3] = {};
    EXPECT_TRUE(layer->getGroupLayerName(2, buffer, 3, 1, false));
    EXPECT_EQ(std::u16string(buffer), u"BA");
}
