// The plug-in's PC3GETDEVMODE: the printer and the settings of a configuration file or a printer, handed
// over through named values of the command context.
#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "OvPlotTools.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "pc3_fixture.h"
#include "ui/script.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// A context without user I/O or a database, so a command run in it can exchange data with the test
// only through the named values.
class TestContext : public OdEdCommandContext {
public:
    OdEdUserIO* userIO() override { return nullptr; }
    OdRxObject* baseDatabase() override { return nullptr; }
};

winspool::Printer laser()
{
    winspool::Printer p = laserPrinter();
    // These three bytes are the private part of the settings. They account for the "+ 3" in the
    // block size the first test expects.
    p.privateBytes = {1, 2, 3};
    return p;
}

class CommandTest : public Pc3Test {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already build paths from its
        // directory.
        Pc3Test::SetUp();
        winspool::setPrinters({laser()});
        std::filesystem::create_directories(dir / "plotters");
        ovhost::setPlotterFolders({win::utf8ToUtf16((dir / "plotters").string())});
        module = odrxDynamicLinker()->loadModule(u"OrvaPC3Editor.orx", false);
        ASSERT_FALSE(module.isNull());
    }
    void TearDown() override
    {
        // The fixture's reference is dropped before the unload. A test may already have released
        // and unloaded the module itself, so the unload's result is not checked here.
        module.release();
        odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx");
        ovhost::setPlotterFolders({});
        Pc3Test::TearDown();
    }
    // Runs the command with the inputs given (null: left out).
    void run(const char16_t* deviceName, const char16_t* printerName)
    {
        // A null argument skips the call instead of clearing the value. The context lives for the
        // whole test, so an input given to an earlier run stays in it unless the test resets it.
        if (deviceName) context.setArbitraryData(u"deviceName", OdResBuf::newRb(OdResBufType::kRtString, OdString(deviceName)).get());
        if (printerName) context.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(printerName)).get());
        odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &context, OdEdCommandStack::kBothNames);
    }
    // A value the command did not set comes back as a null pointer, which the tests tell apart
    // from a value that is present but empty.
    OdResBufPtr output(const char16_t* name) { return OdResBuf::cast(context.arbitraryData(name).get()); }

    OdRxModulePtr module;
    OdStaticRxObject<TestContext> context;
};

}  // namespace

TEST_F(CommandTest, SettingsOfAConfigurationOrAPrinter)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Laser A4");
    ASSERT_FALSE(cfg.isNull());
    // The number is unlike the usual single copy, so finding 4 in the block at the end proves it
    // came from this file.
    cfg->media.number_of_copies = 4;
    ASSERT_TRUE(cfg->write(path("plotters/Laser.pc3")));
    // The custom data is taken from a copy, because the original configuration is needed again at
    // the end of the test to accept the block.
    OvPlotCfg3 plain(*cfg);
    plain.setCustomData(nullptr);  // no settings to give
    ASSERT_TRUE(plain.write(path("plotters/Plain.pc3")));

    struct Case {
        const char16_t* device;
        bool result;
        const char16_t* printer;
        size_t settings;
    };
    // A file is found in any case and answers with the printer stored in it plus its public and
    // private settings. A printer name is handed back spelled as it was asked, with an empty
    // block. The remaining rows fail, yet still give a false result, an empty name and an empty
    // block.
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
        // The context is shared by all rows, so the outputs are cleared first; otherwise a value
        // left by the previous row could satisfy the checks.
        for (const char16_t* out : {u"result", u"printerName", u"devMode"}) context.setArbitraryData(out, nullptr);
        // The name printerName serves as input and as output. The text "ignored" must be gone
        // afterwards, replaced by the expected printer or by an empty string.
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
    // The whole block is copied, since the private bytes lie behind the public part and a DEVMODEW
    // variable alone would lose them. The separate dm below just serves to read the copies.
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
        // A new context for each pass keeps the input left out here from being supplied by the
        // pass before.
        OdStaticRxObject<TestContext> fresh;
        if (device) fresh.setArbitraryData(u"deviceName", OdResBuf::newRb(OdResBufType::kRtString, OdString(device)).get());
        if (printer) fresh.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(printer)).get());
        odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &fresh, OdEdCommandStack::kBothNames);
        EXPECT_TRUE(fresh.arbitraryData(u"result").isNull());
        EXPECT_TRUE(fresh.arbitraryData(u"devMode").isNull());
    }
    // A value of another kind fails the command with the kit's error, and sets nothing either.
    OdStaticRxObject<TestContext> wrong;
    // A dictionary is an object but not a result buffer, so the input is present and yet of the
    // wrong kind. That case throws, whereas an absent input ends quietly.
    wrong.setArbitraryData(u"deviceName", odrxCreateRxDictionary().get());
    wrong.setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"")).get());
    EXPECT_THROW(odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", &wrong, OdEdCommandStack::kBothNames), OdError);
    EXPECT_TRUE(wrong.arbitraryData(u"result").isNull());

    // The command goes with its module.
    module.release();
    // The fixture's reference has just been released, so the unload can succeed and take the
    // command's registration with it. TearDown then repeats both steps on an empty pointer.
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx"));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE").isNull());
}

namespace {

// Adds PC3EDIT runs to the fixture. These use a context of their own, while the inherited run()
// keeps using the shared one, so one test can edit a printer and then query the saved file.
class EditCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        std::filesystem::create_directories(PC3_SNAPSHOT_DIR);
        setenv("ORVA_UI_SNAPSHOTS", PC3_SNAPSHOT_DIR, 1);
    }
    // PC3EDIT with the inputs given (null: left out), the dialogs driven by the script.
    void edit(const char16_t* name, const bool* systemPrinter, const char16_t* actions)
    {
        // Script and message box log are emptied before the run, so whatever is found in them
        // afterwards belongs to this edit.
        ui::script::clear();
        win::msgBoxClear();
        std::string error;
        if (actions) {
            EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        }
        // The context is replaced on each call, so a missing result means that this run set none.
        // It stays alive after the call for out() to read.
        edited.release();
        edited = OdRxObjectImpl<TestContext>::createObject();
        if (name) edited->setArbitraryData(u"plotCfgName", OdResBuf::newRb(OdResBufType::kRtString, OdString(name)).get());
        if (systemPrinter) {
            OdResBufPtr flag = OdResBuf::newRb(290);
            flag->setBool(*systemPrinter);
            edited->setArbitraryData(u"bSystemPrinter", flag.get());
        }
        odedRegCmds()->executeCommand(u"_PC3EDIT", edited.get(), OdEdCommandStack::kBothNames);
        // A script step that fails shows up as a log line rather than as an exception, so the log
        // is searched here, before the clear below empties it.
        for (const std::string& line : ui::script::log()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
        ui::script::clear();
    }
    OdResBufPtr out(const char16_t* key) { return OdResBuf::cast(edited->arbitraryData(key).get()); }

    OdSmartPtr<TestContext> edited;
};

// The edit helper takes a pointer so that null can stand for "left out"; these constants give the
// two values an address.
const bool kPrinter = true;
const bool kFile = false;

}  // namespace

TEST_F(EditCommandTest, FileCancelledOrUnchangedKeepsItsName)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Laser A4");
    ASSERT_TRUE(cfg->write(path("plotters/Laser.pc3")));
    for (const char16_t* actions : {u"cancel", u"ok"}) {
        // The name is asked in lower case and the answer is the full path in the file's own
        // spelling. The result is false for "ok" as well, because nothing was changed.
        edit(u"laser.pc3", &kFile, actions);
        ASSERT_FALSE(out(u"result").isNull());
        EXPECT_FALSE(out(u"result")->getBool());
        EXPECT_EQ(out(u"fileName")->restype(), 5005);
        EXPECT_EQ(out(u"fileName")->getString(), path("plotters/Laser.pc3"));
    }
    // Missing inputs (one named, or none and no answer at the prompt), or nothing to edit: no result at
    // all, and the command line says why nothing opened.
    struct Case {
        const char16_t* name;
        const bool* systemPrinter;
        // Part of the expected output, looked up with find, so a row may give just the end of a
        // message.
        const char* said;
    } cases[] = {
        {u"laser.pc3", nullptr, "none was named, so nothing was edited."},
        {nullptr, nullptr, "PC3EDIT: no plotter configuration or printer was named; nothing was edited."},
        {u"Missing.pc3", &kFile, "PC3EDIT: the plotter configuration Missing.pc3 cannot be read"},
        {u"Nobody", &kPrinter, "PC3EDIT: the plotter configuration Nobody cannot be read"},
    };
    for (const Case& c : cases) {
        // Without this, a message printed for an earlier row could satisfy the search.
        ovhost::clearOutput();
        edit(c.name, c.systemPrinter, nullptr);
        EXPECT_TRUE(out(u"result").isNull());
        EXPECT_TRUE(out(u"fileName").isNull());
        EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find(c.said), std::string::npos) << c.said;
    }
}

TEST_F(EditCommandTest, PrinterEditedAndSavedUnderItsOwnName)
{
    // The raster sliders, the TrueType choice and Defaults answered no; then the proposed name confirmed.
    edit(u"Laser A4", &kPrinter,
         u"expect 0 { tab 2\nselect 508 \"Raster Graphics <Raster: 50> <Shaded viewports: 6> <OLE: 6>\"\n"
         u"select 505 3\nselect 501 70\nselect 508 \"TrueType Text <Text>\"\ncheck 604 1\n"
         u"answer no\nclick 532\nsnapshot pc3_device\nok }\nexpect 106 { snapshot pc3_edit_save\nok }");
    ASSERT_FALSE(out(u"result").isNull());
    EXPECT_TRUE(out(u"result")->getBool());
    // A newly saved configuration is reported by its bare name, although the file lies in the
    // plotters folder, where it is read next.
    EXPECT_EQ(out(u"fileName")->getString(), OdString(u"Laser A4.pc3"));
    bool changed = false;
    OdSharedPtr<OvPlotCfg3> saved = OvPlotCfg3::read(path("plotters/Laser A4.pc3"), changed);
    ASSERT_FALSE(saved.isNull());
    // The values are those the script selected, 3 in control 505 and 70 in control 501. They
    // survive the click on 532 because the question it raises is answered with no.
    EXPECT_EQ(saved->res_color_mem.ism_max, 3);
    EXPECT_EQ(saved->res_color_mem.preference, 70);
    EXPECT_FALSE(saved->meta.truetype_as_text);

    // The plot library asks the saved file for its printer and settings.
    context.setArbitraryData(u"devMode", nullptr);
    run(u"Laser A4.pc3", u"");
    EXPECT_TRUE(output(u"result")->getBool());
    EXPECT_EQ(output(u"printerName")->getString(), OdString(u"Laser A4"));
    EXPECT_FALSE(output(u"devMode")->getBinaryChunk().isEmpty());
}

TEST_F(EditCommandTest, NetworkPrinterProposalAndFailedSave)
{
    winspool::Printer shared = laser();
    shared.name = u"\\\\srv\\share";
    shared.network = true;
    winspool::setPrinters({laser(), shared});
    edit(u"\\\\srv\\share", &kPrinter, u"expect 0 { type 510 \"Shared\"\nok }\nexpect 106 { ok }");
    EXPECT_TRUE(out(u"result")->getBool());
    // Each backslash of the printer's name becomes an underscore: \\srv\share gives __srv_share.
    EXPECT_EQ(out(u"fileName")->getString(), OdString(u"__srv_share.pc3"));
    EXPECT_TRUE(std::filesystem::exists(dir / "plotters" / "__srv_share.pc3"));

    // A path that cannot be written: the warning, and no file name.
    writeBytes(dir / "blocked", "a file");
    const std::string blocked = (dir / "blocked" / "x.pc3").string();
    // The text is built in a temporary string, which lives until the end of this call, so the
    // pointer from c_str() stays valid while the script is loaded.
    edit(u"Laser A4", &kPrinter,
         (u"expect 0 { type 510 \"Shared\"\nok }\nexpect 106 { type 900 \"" + win::utf8ToUtf16(blocked) + u"\"\nok }").c_str());
    EXPECT_FALSE(out(u"result")->getBool());
    EXPECT_EQ(out(u"fileName")->getString(), OdString(u""));
    // The helper empties the log before each run, so the single message belongs to the failed
    // save.
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"The plotter configuration could not be written.");
    EXPECT_EQ(win::msgBoxLog()[0].caption, u"Orva");
}
