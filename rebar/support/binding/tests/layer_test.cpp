#include <gtest/gtest.h>

#include <memory>

#include "TZConcreteLayer.h"
#include "test_support.h"

namespace {
using LogFn = const char16_t* (*)();

class Layers : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        load("base/PvReoBase.orx");  // messages go through the base plug-in
    }
    std::unique_ptr<TZConcreteLayer> make() { return std::unique_ptr<TZConcreteLayer>(api->newConcreteLayer()); }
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

TEST_F(Layers, BoundObjectForwardsWithNarrowedArguments)
{
    HMODULE plugin = load("layer/PvReoLayerManager.orx");
    ASSERT_NE(plugin, nullptr);
    auto layer = make();
    ASSERT_EQ(layer->module, plugin);
    EXPECT_TRUE(win::msgBoxLog().empty());
    EXPECT_NE(layer->CheckLockLayer, nullptr);
    EXPECT_NE(layer->GetUser, nullptr);

    EXPECT_EQ(layer->makeConcreteLayer(u"B1", 2 + 65536, 0, nullptr).stub(), reinterpret_cast<OdDbStub*>(0x77));
    EXPECT_EQ(layer->deleteConcreteLayer(u"B1", 1, 0, true), 1);
    EXPECT_EQ(layer->deleteUser(nullptr, u"B1", 65537, 3), 2);
    EXPECT_EQ(layer->paramsGroup(65538, -4), 5);
    EXPECT_EQ(std::u16string(layer->actGroup(nullptr, 0)), u"GROUP");
    char16_t buffer[3] = {};
    EXPECT_TRUE(layer->getGroupLayerName(2, buffer, 3, 0, true));
    EXPECT_EQ(std::u16string(buffer), u"BA");
    auto log = GetProcAs<LogFn>(plugin, "LayerDouble_Log");
    EXPECT_EQ(std::u16string(log()),
              u"MakeConcreteLayer B1 2 0;DeleteConcreteLayer 1;DeleteUser 1 3;ParamsGroup 2 -4;GetGroupLayerName 2 1;");
}
