// The plug-in's PC3GETDEVMODE: the printer and the settings of a configuration file or a printer, handed
// over through named values of the command context.
#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OvPlotTools.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "pc3_fixture.h"

namespace {

class TestContext : public OdEdCommandContext {
public:
    OdEdUserIO* userIO() override { return nullptr; }
    OdRxObject* baseDatabase() override { return nullptr; }
};

winspool::Printer laser()
{
    winspool::Printer p;
    p.name = u"Laser A4";
    p.driver = u"LaserDrv";
    p.port = u"LPT1:";
    p.offsetX = p.offsetY = 42;
    winspool::Paper a4;
    a4.number = 9;
    a4.name = u"A4";
    a4.width = 2100;
    a4.height = 2970;
    p.papers = {a4};
    p.privateBytes = {1, 2, 3};
    return p;
}

class CommandTest : public Pc3Test {
protected:
    void SetUp() override
    {
        Pc3Test::SetUp();
        winspool::setPrinters({laser()});
        std::filesystem::create_directories(dir / "plotters");
        ovhost::setPlotterFolders({win::utf8ToUtf16((dir / "plotters").string())});
        module = odrxDynamicLinker()->loadModule(u"OrvaPC3Editor.orx", false);
        ASSERT_FALSE(module.isNull());
    }
    void TearDown() override
    {
        module.release();
        odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx");
        ovhost::setPlotterFolders({});
        Pc3Test::TearDown();
    }
    // Runs the command with the inputs given (null: left out).
    void run(const char16_t* deviceName, const char16_t* printerName)
    {
        if (deviceName) context.setArbitraryData(u"deviceName", OdResBuf::newRb(OdResBufType::kRtString, OdString(deviceName)).get());
        if (printerName) context.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(printerName)).get());
        odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &context, OdEdCommandStack::kBothNames);
    }
    OdResBufPtr output(const char16_t* name) { return OdResBuf::cast(context.arbitraryData(name).get()); }

    OdRxModulePtr module;
    OdStaticRxObject<TestContext> context;
};

}  // namespace

TEST_F(CommandTest, SettingsOfAConfigurationOrAPrinter)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Laser A4");
    ASSERT_FALSE(cfg.isNull());
    cfg->media.number_of_copies = 4;
    ASSERT_TRUE(cfg->write(path("plotters/Laser.pc3")));
    OvPlotCfg3 plain(*cfg);
    plain.setCustomData(nullptr);  // no settings to give
    ASSERT_TRUE(plain.write(path("plotters/Plain.pc3")));

    struct Case {
        const char16_t* device;
        bool result;
        const char16_t* printer;
        size_t settings;
    };
    const Case cases[] = {
        {u"laser.PC3", true, u"Laser A4", sizeof(DEVMODEW) + 3},
        {u"LASER A4", true, u"LASER A4", 0},
        {u"Plain.pc3", false, u"", 0},
        {u"Missing.pc3", false, u"", 0},
        {u"", false, u"", 0},
        {u"Nobody", false, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.device));
        for (const char16_t* out : {u"result", u"printerName", u"devMode"}) context.setArbitraryData(out, nullptr);
        run(c.device, u"ignored");
        ASSERT_FALSE(output(u"result").isNull());
        EXPECT_EQ(output(u"result")->restype(), 290);
        EXPECT_EQ(output(u"result")->getBool(), c.result);
        EXPECT_EQ(output(u"printerName")->restype(), 5005);
        EXPECT_EQ(output(u"printerName")->getString(), OdString(c.printer));
        EXPECT_EQ(output(u"devMode")->restype(), 310);
        EXPECT_EQ(output(u"devMode")->getBinaryChunk().size(), c.settings);
    }

    // The settings of the file carry its copies and apply to its configuration as they are.
    context.setArbitraryData(u"devMode", nullptr);
    run(u"Laser.pc3", u"");
    const OdArray<OdUInt8>& chunk = output(u"devMode")->getBinaryChunk();
    std::vector<uint8_t> block(chunk.getPtr(), chunk.getPtr() + chunk.size());
    DEVMODEW dm;
    std::memcpy(&dm, block.data(), sizeof dm);
    EXPECT_EQ(dm.dmCopies, 4);
    bool changed = true;
    EXPECT_TRUE(cfg->updateFromDevMode(*reinterpret_cast<const DEVMODEW*>(block.data()), u"Laser A4", changed));
}

TEST_F(CommandTest, MissingInputsSetNoResult)
{
    for (auto [device, printer] : {std::pair<const char16_t*, const char16_t*>{u"Laser A4", nullptr}, {nullptr, u"Laser A4"}}) {
        OdStaticRxObject<TestContext> fresh;
        if (device) fresh.setArbitraryData(u"deviceName", OdResBuf::newRb(OdResBufType::kRtString, OdString(device)).get());
        if (printer) fresh.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(printer)).get());
        odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &fresh, OdEdCommandStack::kBothNames);
        EXPECT_TRUE(fresh.arbitraryData(u"result").isNull());
        EXPECT_TRUE(fresh.arbitraryData(u"devMode").isNull());
    }
    // A value of another kind fails the command with the kit's error, and sets nothing either.
    OdStaticRxObject<TestContext> wrong;
    wrong.setArbitraryData(u"deviceName", odrxCreateRxDictionary().get());
    wrong.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"")).get());
    EXPECT_THROW(odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &wrong, OdEdCommandStack::kBothNames), OdError);
    EXPECT_TRUE(wrong.arbitraryData(u"result").isNull());

    // The command goes with its module.
    module.release();
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx"));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE").isNull());
}
