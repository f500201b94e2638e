// The configuration sheet driven by the scripted user: the General, Ports and Device tabs, the device
// tree's labels and change marks, the sub-dialogs, Defaults and Save As.
#include <memory>
#include <string>

#include "OrvaPC3EditorApp.h"
#include "OvPCfgDlg.h"
#include "pc3_fixture.h"
#include "ui/commctl.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/msgbox.h"

namespace {

// Each test works on one configuration, cfg, and looks at it from two sides: the scripted actions
// change it through the sheet, and the expectations read its fields directly. A test may also
// change cfg itself before it opens the sheet.
class Pc3SheetTest : public Pc3Test {
protected:
    void SetUp() override
    {
        // The base goes first, because it empties the printer list; the laser printer set before
        // it would be lost again.
        Pc3Test::SetUp();
        winspool::setPrinters({laserPrinter()});
        ui::script::clear();
        win::msgBoxClear();
        std::filesystem::create_directories(PC3_SNAPSHOT_DIR);
        setenv("ORVA_UI_SNAPSHOTS", PC3_SNAPSHOT_DIR, 1);
        // Created by printer name, so the printer has to be in the list by now.
        cfg = OvPlotCfg3::create(u"Laser A4");
        ASSERT_FALSE(cfg.isNull());
    }
    void TearDown() override
    {
        // The window goes while the configuration and the printer list are still there; the base
        // then empties the list and deletes the folder.
        close();
        ui::script::clear();
        win::msgBoxClear();
        Pc3Test::TearDown();
    }
    // The sheet opened modeless on the configuration, so that the test looks at it between actions.
    OvPCfgDlg& open(const CString& fileName = CString())
    {
        sheet = std::make_unique<OvPCfgDlg>();
        // The configuration is handed over before Create, so that the pages have it when their
        // windows are made. The plotters folder is only named here; the test that saves into it
        // creates it.
        sheet->setPlotCfg(cfg, fileName, CString(path("plotters").c_str()));
        EXPECT_TRUE(sheet->Create());
        sheet->ShowWindow(SW_SHOW);
        return *sheet;
    }
    void close()
    {
        // May be called twice: after a test has closed its sheet, the call from TearDown finds no
        // sheet and does nothing.
        if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
        sheet.reset();
    }
    // Runs the actions on the open window and returns when they are done, so the caller can check
    // the configuration in between. The log is cleared at the end, so each call judges its own
    // lines only.
    void act(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(sheet->m_hWnd, actions, &error)) << error;
        for (const std::string& line : ui::script::log()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
        ui::script::clear();
    }
    std::u16string itemText(int page, int id) const
    {
        // The count of 600 passed below includes the closing null, so at most 599 characters are
        // compared.
        char16_t buffer[600] = u"";
        ::GetWindowTextW(::GetDlgItem(sheet->GetPage(page)->m_hWnd, id), buffer, 600);
        return buffer;
    }
    std::u16string title() const
    {
        CString t;
        sheet->GetWindowText(t);
        return t.str();
    }
    // Selects a node of the device tree as the user does, by its label.
    void selectNode(int id) { act(u"select 508 \"" + sheet->device().label(id).str() + u"\""); }
    // The mask is applied a second time because only the overlay bits count; any overlay image at
    // all is taken as a change mark.
    bool marked(int id) { return (sheet->device().tree().GetItemState(sheet->device().node(id), TVIS_OVERLAYMASK) & TVIS_OVERLAYMASK) != 0; }

    PC3ResourceSentry resources;
    OdSharedPtr<OvPlotCfg3> cfg;
    // Declared last and so destroyed first, before the configuration and the resources it uses.
    std::unique_ptr<OvPCfgDlg> sheet;
};

}  // namespace

TEST_F(Pc3SheetTest, GeneralTabShowsThePrinterItsDriverAndPort)
{
    open();
    EXPECT_EQ(title(), u"Plotter Configuration Editor - Laser A4");
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(itemText(0, 513), u"Laser A4");
    EXPECT_EQ(itemText(0, 520), u"Windows system printer");
    EXPECT_EQ(itemText(0, 523), u"Port: LPT1:");
    HWND printers = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2501);
    // The printer list is shown with the configuration's printer selected, but disabled.
    EXPECT_FALSE(::IsWindowEnabled(printers));
    EXPECT_EQ(::SendMessageW(printers, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(sheet->general().placeholderInserted());
    act(u"snapshot pc3_general");
    EXPECT_TRUE(std::filesystem::exists(PC3_SNAPSHOT_DIR "/pc3_general.png"));
    close();

    // A printer no longer installed stands at the top of the list, as a placeholder.
    winspool::setPrinters({});
    // The configuration still names Laser A4 although the list is empty now. Opened with a file
    // name, the sheet takes its title from the last part of the path, Laser.pc3, instead of the
    // printer.
    open(CString(u"C:\\Cfg\\Laser.pc3"));
    EXPECT_EQ(title(), u"Plotter Configuration Editor - Laser.pc3");
    EXPECT_TRUE(sheet->general().placeholderInserted());
    char16_t first[100] = u"";
    printers = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2501);
    ::SendMessageW(printers, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::u16string(first), u"Laser A4 (not installed)");
    EXPECT_EQ(::SendMessageW(printers, CB_GETCURSEL, 0, 0), 0);
    // Without an installed printer there is no port to show, and the label stands alone.
    EXPECT_EQ(itemText(0, 523), u"Port: ");
}

TEST_F(Pc3SheetTest, DescriptionAndOutputChangesMarkTheSheetModified)
{
    open();
    act(u"tab 1");  // choosing the stored output again changes nothing
    // The tab is left before the check, so this covers the page being left as well as the button
    // being pressed.
    act(u"check 528 1\ntab 0");
    EXPECT_FALSE(sheet->isModified());
    act(u"type 510 \"Office laser\"\ntab 1");
    EXPECT_TRUE(sheet->isModified());
    EXPECT_EQ(cfg->meta.config_description, OdString(u"Office laser"));

    // The same configuration is handed to the open sheet again before the output choices are
    // tried.
    sheet->setPlotCfg(cfg, CString(), CString());
    act(u"check 529 1\nsnapshot pc3_ports\ntab 0");
    EXPECT_TRUE(sheet->isModified());
    // The two outputs exclude each other: 529 sets plot_to_file and clears config_autospool, 530
    // below does the reverse.
    EXPECT_TRUE(cfg->io.plot_to_file);
    EXPECT_FALSE(cfg->meta.config_autospool);
    act(u"tab 1\ncheck 530 1\ntab 0");
    EXPECT_TRUE(cfg->meta.config_autospool);
    EXPECT_FALSE(cfg->io.plot_to_file);
}

TEST_F(Pc3SheetTest, DeviceTreeNodesAndLabels)
{
    // The label splits the resolution name at the underscore: 600x600_None gives resolution
    // 600x600 and quality None. With nothing before the underscore, as in _None, the whole name is
    // the resolution; an empty name leaves both parts out.
    struct Case {
        const char16_t* resolution;
        bool destination;
        bool linesOverwrite;
        const char16_t* vector;
    };
    const Case cases[] = {
        {u"600x600_None", false, false, u"Vector Graphics <256 colors, 8 bits> <Resolution: 600x600> <Quality: None>"},
        {u"_None", true, true, u"Vector Graphics <256 colors, 8 bits> <Resolution: _None>"},
        {u"DMRES_HIGH", true, false, u"Vector Graphics <256 colors, 8 bits> <Resolution: DMRES> <Quality: HIGH>"},
        {u"", false, true, u"Vector Graphics <256 colors, 8 bits>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.resolution));
        cfg->res_color_mem.resolution.name = c.resolution;
        cfg->res_color_mem.num_colors = 256;
        cfg->res_color_mem.color_depth = 8;
        // All cases share one cfg, so both optional settings are reset first; otherwise the
        // destination of one case would still be there in the next.
        cfg->media.destination.reset();
        if (c.destination) {
            cfg->media.destination.emplace();
            cfg->media.destination->name = u"Tray 1";
        }
        cfg->res_color_mem.lines_overwrite.reset();
        // The setting is optional, and node 10 is in the tree only when it holds a value.
        if (c.linesOverwrite) cfg->res_color_mem.lines_overwrite = true;
        open();
        act(u"tab 2");
        OvTabDevice& device = sheet->device();
        EXPECT_EQ(device.tree().GetItemText(device.node(7)).str(), c.vector);
        // Nodes 3 and 5 both describe the destination and so come and go together.
        EXPECT_EQ(device.node(3) != nullptr, c.destination);
        EXPECT_EQ(device.node(5) != nullptr, c.destination);
        EXPECT_EQ(device.node(10) != nullptr, c.linesOverwrite);
        if (c.destination) {
            EXPECT_EQ(device.tree().GetItemText(device.node(3)).str(), u"Source and Size <Tray 1>");
        }
        // Node 11 is selected and shows its sub-dialog; nodes without one show none.
        EXPECT_EQ(device.tree().GetSelectedItem(), device.node(11));
        EXPECT_NE(device.subDialog(11), nullptr);
        EXPECT_EQ(device.tree().GetItemText(device.node(1)).str(), u"Laser A4");
        // Both start at -1, so the 9 expected below can only have come from the tree.
        int image = -1, selected = -1;
        device.tree().GetItemImage(device.node(9), image, selected);
        EXPECT_EQ(image, 9);
        // Each case needs a tree built from its own settings, so the sheet is closed before the
        // next one opens.
        close();
    }
    // Node 4 has no sub-dialog, and the factory says so with a null pointer.
    EXPECT_EQ(createDeviceSubDlg(4, nullptr), nullptr);
}

TEST_F(Pc3SheetTest, SubDialogsWriteTheConfigurationAtOnce)
{
    // Set before the sheet is opened, because nodes 5 and 10, selected further down, exist only
    // with a destination and a lines_overwrite value.
    cfg->media.destination.emplace();
    cfg->media.destination->name = u"Tray 1";
    cfg->res_color_mem.lines_overwrite = true;
    // A known start value, so that choosing 2 is a real change and choosing 6 later puts it back.
    cfg->res_color_mem.ism_max = 6;
    open();
    act(u"tab 2");
    OvTabDevice& device = sheet->device();

    selectNode(8);
    act(u"select 505 2\nsnapshot pc3_raster");
    EXPECT_EQ(cfg->res_color_mem.ism_max, 2);
    EXPECT_TRUE(marked(8));
    EXPECT_TRUE(sheet->isModified());
    act(u"select 505 6");
    EXPECT_EQ(cfg->res_color_mem.ism_max, 6);

    // Marks belong to single nodes: the change under node 8 has left node 9 unmarked.
    EXPECT_FALSE(marked(9));
    selectNode(9);
    act(u"check 604 1");
    // Choosing graphics clears truetype_as_text, and the node's label is rewritten along with its
    // mark.
    EXPECT_FALSE(cfg->meta.truetype_as_text);
    EXPECT_TRUE(marked(9));
    EXPECT_EQ(device.tree().GetItemText(device.node(9)).str(), u"TrueType Text <Graphics>");

    selectNode(5);
    // One choice writes two fields that have to agree: entry 1 gives type 1 with Regular, entry 0
    // gives type 0 with None.
    act(u"select 526 1\nsnapshot pc3_collation");
    EXPECT_EQ(cfg->media.destination->collating_type, 1);
    EXPECT_EQ(cfg->media.destination->collating_name, OdString(u"Regular"));
    act(u"select 526 0");
    EXPECT_EQ(cfg->media.destination->collating_type, 0);
    EXPECT_EQ(cfg->media.destination->collating_name, OdString(u"None"));

    selectNode(10);
    act(u"check 606 1\nsnapshot pc3_merge");
    // Compared with an optional that holds false, since an empty optional would mean the setting
    // is absent, and that is a different state.
    EXPECT_EQ(cfg->res_color_mem.lines_overwrite, std::optional<bool>(false));

    // The vector graphics are shown, never edited.
    selectNode(7);
    act(u"snapshot pc3_vector");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(device.subDialog(7)->m_hWnd, 516)));
    // The sub-dialog of a node left is hidden; selected again, it shows again.
    EXPECT_FALSE(::IsWindowVisible(device.subDialog(8)->m_hWnd));
    selectNode(8);
    EXPECT_TRUE(::IsWindowVisible(device.subDialog(8)->m_hWnd));
    for (const char* picture : {"pc3_raster", "pc3_collation", "pc3_merge", "pc3_vector"})
        EXPECT_TRUE(std::filesystem::exists(std::string(PC3_SNAPSHOT_DIR "/") + picture + ".png")) << picture;
}

TEST_F(Pc3SheetTest, DefaultsAndDriverPropertiesWithoutChangesLeaveTheSheet)
{
    open();
    act(u"tab 2");
    OvTabDevice& device = sheet->device();
    // The answer is given before the click, because the message box is modal and needs it the
    // moment it opens.
    act(u"answer no\nclick 532");
    act(u"answer yes\nclick 532");
    // One box for each click, whether the answer was no or yes; the log is not cleared in between.
    ASSERT_EQ(win::msgBoxLog().size(), 2u);
    EXPECT_EQ(win::msgBoxLog()[0].caption, title());
    EXPECT_FALSE(sheet->isModified());
    // Nodes 3, 5 and 10 are left out, as they depend on optional settings this test does not make.
    for (int id : {1, 2, 4, 6, 7, 8, 9, 11}) EXPECT_FALSE(marked(id)) << id;

    // The driver's dialog answered OK without changes: the tree is refreshed, nothing marked; cancelled
    // after a change: nothing taken.
    selectNode(11);
    // The block after expect is kept for the dialog 2000 and has to stand before the click that
    // opens it; the ok inside it closes the driver's dialog, not the sheet.
    act(u"snapshot pc3_custom\nexpect 2000 { snapshot pc3_driver\nok }\nclick 517");
    EXPECT_FALSE(sheet->isModified());
    for (int id : {1, 2, 4, 6, 7, 8, 9, 11}) EXPECT_FALSE(marked(id)) << id;
    act(u"expect 2000 { type 2001 \"3\"\ncancel }\nclick 517");
    EXPECT_EQ(cfg->media.number_of_copies, 1);
    EXPECT_FALSE(sheet->isModified());
    // Copies and orientation edited in the driver's dialog reach the configuration.
    act(u"expect 2000 { type 2001 \"3\"\ncheck 2003 1\nok }\nclick 517");
    EXPECT_EQ(cfg->media.number_of_copies, 3);
    EXPECT_EQ(cfg->media.dm_orientation, 2);
    EXPECT_TRUE(sheet->isModified());
    // No number of copies: the driver says so and keeps its dialog open.
    win::msgBoxClear();
    // The ok is refused and the dialog stays, so the block needs the cancel to get out. The copies
    // are still 3 from the step before.
    act(u"expect 2000 { type 2001 \"\"\nok\ncancel }\nclick 517");
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(cfg->media.number_of_copies, 3);
    sheet->setPlotCfg(cfg, CString(), CString());
    // Copies and orientation go back to their earlier values directly in cfg, so that the paper is
    // the one difference Defaults will find.
    cfg->media.number_of_copies = 1;
    cfg->media.dm_orientation = 1;

    // Defaults after an edit put the driver's values back, and mark what they changed.
    const OdString paper = cfg->media.size.name;
    cfg->media.size.name = u"Letter";
    // The paper was changed behind the sheet's back, so the tree is refreshed from its root by
    // hand.
    device.updateItem(device.tree().GetRootItem(), false, true);
    act(u"answer yes\nclick 532");
    EXPECT_EQ(cfg->media.size.name, paper);
    EXPECT_TRUE(sheet->isModified());
    // The paper size belongs to node 4 and was put back, so it is marked; the raster node 8 had
    // nothing to restore.
    EXPECT_TRUE(marked(4));
    EXPECT_FALSE(marked(8));
}

TEST_F(Pc3SheetTest, SaveAsWritesTheFileOrSaysItCouldNot)
{
    std::filesystem::create_directories(dir / "plotters");
    open();
    act(u"tab 2");
    const std::u16string target = win::utf8ToUtf16((dir / "plotters" / "Office.pc3").string());
    // The file name is given ahead of the click on 506, which asks for it. The path has forward
    // slashes only, so no backslash needs doubling for the script.
    act(u"file \"" + target + u"\"\nclick 506");
    EXPECT_TRUE(std::filesystem::exists(dir / "plotters" / "Office.pc3"));
    EXPECT_EQ(sheet->fileName().str(), target);
    // The new name has to show everywhere at once: in the title, on the General tab and at the
    // root of the device tree.
    EXPECT_EQ(title(), u"Plotter Configuration Editor - Office.pc3");
    EXPECT_EQ(itemText(0, 513), u"Office.pc3");
    EXPECT_EQ(sheet->device().tree().GetItemText(sheet->device().node(1)).str(), u"Office.pc3");

    // A folder that cannot be written (a file stands in its place): string 201, and the old name and
    // title stay.
    writeBytes(dir / "locked", "not a folder");
    const std::u16string locked = win::utf8ToUtf16((dir / "locked" / "No.pc3").string());
    act(u"file \"" + locked + u"\"\nclick 506");
    // Calling back() on an empty log is undefined, so the test stops here when there was no
    // message.
    ASSERT_FALSE(win::msgBoxLog().empty());
    EXPECT_EQ(win::msgBoxLog().back().text, u"The plotter configuration could not be written.");
    EXPECT_EQ(sheet->fileName().str(), target);
    EXPECT_EQ(title(), u"Plotter Configuration Editor - Office.pc3");
}
