// Printer access, the node values a printer device gives, and the printer settings mapping with the
// defaults of a printer's driver.
#include <cmath>
#include <cstring>
#include <string>

#include "DevModeBlock.h"
#include "OvPrnHelper.h"
#include "pc3_fixture.h"
#include "ui/gdi.h"

namespace {

// Width and height are in tenths of a millimetre, so A4 is 2100 by 2970.
winspool::Paper paper(int16_t number, const char16_t* name, int w, int h)
{
    winspool::Paper p;
    p.number = number;
    p.name = name;
    p.width = w;
    p.height = h;
    return p;
}

// The stand-in printers every mapping test runs over.
std::vector<winspool::Printer> standInPrinters()
{
    winspool::Printer laser;
    laser.name = u"Laser A4";
    laser.driver = u"LaserDrv";
    laser.port = u"LPT1:";
    laser.dpi = 600;
    laser.offsetX = 42;
    laser.offsetY = 64;
    // The order matters: the first paper is the one a new configuration is expected to take, and
    // the record tests look papers up by their position in this list.
    laser.papers = {paper(9, u"A4", 2100, 2970), paper(8, u"A3", 2970, 4200), paper(1, u"Letter", 2159, 2794)};
    laser.privateBytes = {0x0A, 0xB0, 0xFF};
    winspool::Printer file;
    file.name = u"File Plotter";
    file.driver = u"PlotDrv";
    // This port is what makes a new configuration plot to file. The printer also has no private
    // bytes, which covers the block that ends with its public part.
    file.port = u"file:";
    file.dpi = 300;
    file.offsetX = file.offsetY = 30;
    file.papers = {paper(9, u"A4", 2100, 2970)};
    winspool::Printer wide;
    wide.name = u"Net Wide";
    wide.driver = u"WideDrv";
    wide.port = u"\\\\srv\\wide";
    wide.network = true;
    wide.dpi = 200;
    wide.offsetX = wide.offsetY = 50;
    wide.papers = {paper(2, u"A1", 5940, 8410), paper(3, u"A0", 8410, 11890)};
    wide.defaultOrientation = DMORIENT_LANDSCAPE;
    wide.privateBytes = {1, 2, 3, 4, 5, 6, 7, 8};
    return {laser, file, wide};
}

// Reads the public part of a block that may be shorter than DEVMODEW. The structure is zeroed
// first, so fields behind the end of the block read as 0. With a short block the private bytes
// land in the later public fields of the copy.
DEVMODEW publicOf(const OdArray<unsigned char>& block)
{
    DEVMODEW dm;
    std::memset(&dm, 0, sizeof dm);
    std::memcpy(&dm, block.getPtr(), std::min<size_t>(block.size(), sizeof dm));
    return dm;
}

// A block with room for a whole public part behind it, as a caller hands one in.
struct Block {
    // The room is at least a whole DEVMODEW plus 16 bytes, zero-filled, so dm() can be read and
    // written in full even when the source block is shorter or empty.
    explicit Block(const OdArray<unsigned char>& b) : bytes(std::max<size_t>(b.size(), sizeof(DEVMODEW)) + 16, 0)
    {
        std::memcpy(bytes.data(), b.getPtr(), b.size());
    }
    // Refers into the vector itself, so a changed field and the private bytes behind it travel
    // together when dm() is passed on.
    DEVMODEW& dm() { return *reinterpret_cast<DEVMODEW*>(bytes.data()); }
    std::vector<uint8_t> bytes;
};

class DeviceTest : public Pc3Test {
protected:
    void SetUp() override
    {
        Pc3Test::SetUp();
        winspool::setPrinters(standInPrinters());
    }
};

}  // namespace

TEST_F(DeviceTest, BoundsFromTheDevice)
{
    OvMediaNode media;
    EXPECT_TRUE(media.emptyBounds());
    // The cast picks the overload that takes a device context; a null one must fail and leave the
    // bounds empty.
    EXPECT_FALSE(media.setBounds(HDC(nullptr)));
    // Arguments are dots per inch, margins and paper size in dots, and the results are
    // millimetres: 100 / 600 * 25.4 = 4.2333. The upper right x expected here is (4960 - 2 * 100)
    // / 600 * 25.4 = 201.5067, while the media bound is the full 4960 dots, 209.9733.
    EXPECT_TRUE(media.setBounds(600, 600, 100, 150, 4960, 7016));
    const OvMediaDescriptionNode& d = media.size.media_description;
    EXPECT_NEAR(media.actual_printable_bounds_llx, 4.2333, 5e-5);
    EXPECT_NEAR(media.actual_printable_bounds_lly, 6.35, 5e-5);
    EXPECT_NEAR(media.actual_printable_bounds_urx, 201.5067, 5e-5);
    EXPECT_NEAR(media.actual_printable_bounds_ury, 284.3107, 5e-5);
    EXPECT_EQ(d.printable_bounds_llx, media.actual_printable_bounds_llx);
    EXPECT_EQ(d.printable_bounds_ury, media.actual_printable_bounds_ury);
    // The area follows from the rounded bounds above: (201.5067 - 4.2333) * (284.3107 - 6.35),
    // about 54834.23.
    EXPECT_NEAR(d.printable_area, 54834.2272, 5e-5);
    EXPECT_NEAR(d.media_bounds.urx, 209.9733, 5e-5);
    EXPECT_NEAR(d.media_bounds.ury, 297.0107, 5e-5);
    EXPECT_FALSE(media.emptyBounds());
    // The return value tells whether anything changed, so the same numbers a second time give
    // false.
    EXPECT_FALSE(media.setBounds(600, 600, 100, 150, 4960, 7016));

    OvMediaNode swapped = media;
    // Exchanges x and y in the printable bounds of both nodes and in the media bounds. The area is
    // a product of the two sides and stays as it is.
    swapped.swapBounds();
    EXPECT_EQ(swapped.actual_printable_bounds_llx, media.actual_printable_bounds_lly);
    EXPECT_EQ(swapped.actual_printable_bounds_ury, media.actual_printable_bounds_urx);
    EXPECT_EQ(swapped.size.media_description.printable_bounds_lly, d.printable_bounds_llx);
    EXPECT_EQ(swapped.size.media_description.media_bounds.urx, d.media_bounds.ury);
    EXPECT_EQ(swapped.size.media_description.printable_area, d.printable_area);

    media.actual_printable_bounds_llx = 0;  // a printer without a margin is taken as not measured yet
    EXPECT_TRUE(media.emptyBounds());

    // A printer context of the spooler: the same computation over its answers.
    HDC dc = CreateDCW(u"WINSPOOL", u"Laser A4", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    OvMediaNode fromDc;
    EXPECT_TRUE(fromDc.setBounds(dc));
    OvMediaNode expected;
    expected.setBounds(600, 600, 99, 151, 4961, 7016);
    EXPECT_DOUBLE_EQ(fromDc.actual_printable_bounds_llx, expected.actual_printable_bounds_llx);
    EXPECT_DOUBLE_EQ(fromDc.size.media_description.media_bounds.ury, expected.size.media_description.media_bounds.ury);
    DeleteDC(dc);
}

TEST_F(DeviceTest, ResolutionFromAndIntoSettings)
{
    HDC dc = CreateDCW(u"WINSPOOL", u"Laser A4", nullptr, nullptr);  // 600 dots per inch
    ASSERT_NE(dc, nullptr);
    struct Case {
        int16_t quality, y;
        bool withDc;
        const char16_t* oldName;
        const char16_t* newName;
        bool changed;
        double x;
    };
    // A positive quality is a resolution and is written as "300x300"; a negative one is a DMRES
    // code and takes its x resolution from the device. What followed the old resolution or code is
    // kept, so "720x720_draft_a" becomes "DMRES_DRAFT_a". An empty old name gets "_None", and an
    // old name without a suffix gets none.
    const Case cases[] = {
        {300, 300, false, u"DMRES_HIGH", u"300x300_HIGH", true, 300},
        {300, 150, false, u"", u"300x150_None", true, 300},
        {-3, 600, true, u"", u"DMRES_MEDIUM_None", true, 600},
        {-3, 600, true, u"600x600", u"DMRES_MEDIUM", true, 600},
        {-1, 600, true, u"720x720_draft_a", u"DMRES_DRAFT_a", true, 600},
        // A code applied to a name of a code keeps what followed that code, never the code's own "_".
        {-3, 600, true, u"DMRES_MEDIUM", u"DMRES_MEDIUM", true, 600},
        {-4, 600, true, u"DMRES_MEDIUM", u"DMRES_HIGH", true, 600},
        {-3, 600, true, u"dmres_draft_Color", u"DMRES_MEDIUM_Color", true, 600},
        {-4, 600, false, u"600x600", u"600x600", false, 1.0},  // a quality code needs the device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(win::utf16ToUtf8(c.oldName)));
        OvResolutionNode r;
        r.name = c.oldName;
        DEVMODEW dm{};
        dm.dmPrintQuality = c.quality;
        dm.dmYResolution = c.y;
        EXPECT_EQ(r.set(dm, c.withDc ? dc : nullptr), c.changed);
        EXPECT_EQ(r.name, OdString(c.newName));
        // For the row that changes nothing, the expected 1.0 is the value a new node already has.
        EXPECT_EQ(r.phys_resolution_x, c.x);
        EXPECT_EQ(r.effective_resolution_x, c.x);
        if (c.changed) {
            EXPECT_EQ(r.addr_resolution_y, c.y);
            OvResolutionNode again(r);
            // The result of this first repeat is not checked. The rule tested is that the name has
            // stopped changing by the second repeat.
            again.set(dm, c.withDc ? dc : nullptr);
            EXPECT_FALSE(again.set(dm, c.withDc ? dc : nullptr));  // settled
        }
    }
    DeleteDC(dc);

    struct Into {
        const char16_t* name;
        double x, y;
        int16_t quality, yres;
        DWORD fields;
    };
    // A DMRES name decides over the numbers: "dmres_draft_None" gives -1 despite 300 by 300. A
    // bare "DMRES" is no code, so the numbers are used. A zero number is not written and sets no
    // field bit, while a NaN is written as 0 with its bit set.
    const Into into[] = {
        {u"dmres_draft_None", 300, 300, -1, 7, DM_PRINTQUALITY},
        {u"DMRES_HIGH", 300, 300, -4, 7, DM_PRINTQUALITY},
        {u"DMRES_MEDIUM_x", 0, 0, -3, 7, DM_PRINTQUALITY},
        {u"DMRES_LOW", 0, 0, -2, 7, DM_PRINTQUALITY},
        {u"600x300", 600, 300, 600, 300, DM_PRINTQUALITY | DM_YRESOLUTION},
        {u"DMRES", 0, 200, 0, 200, DM_YRESOLUTION},
        {u"", 0, 0, 0, 7, 0},
        // Values of a hostile file are cut to the fields' range.
        {u"huge", 1e30, -1e30, 32767, -32768, DM_PRINTQUALITY | DM_YRESOLUTION},
        {u"nan", std::nan(""), 0, 0, 7, DM_PRINTQUALITY},
    };
    for (const Into& c : into) {
        OvResolutionNode r;
        r.name = c.name;
        r.phys_resolution_x = c.x;
        r.phys_resolution_y = c.y;
        DEVMODEW dm{};
        // A marker: wherever the table expects 7, the y resolution must have been left alone.
        dm.dmYResolution = 7;
        r.get(dm);
        EXPECT_EQ(dm.dmPrintQuality, c.quality) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(dm.dmYResolution, c.yres) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(dm.dmFields, c.fields) << win::utf16ToUtf8(c.name);
    }
}

TEST_F(DeviceTest, CollationAndPaperName)
{
    OvDestinationNode d;
    EXPECT_TRUE(d.setCollating(true));
    EXPECT_EQ(d.collating_type, 1);
    EXPECT_EQ(d.collating_name, OdString(u"Regular"));
    EXPECT_FALSE(d.setCollating(true));
    EXPECT_TRUE(d.setCollating(false));
    EXPECT_EQ(d.collating_name, OdString(u"None"));

    OvSizeNode s;
    EXPECT_FALSE(s.setName(nullptr));
    EXPECT_TRUE(s.setName(u"A4"));
    EXPECT_FALSE(s.setName(u"A4"));
    // A name that differs just in case counts as a change here, although papers are searched for
    // in any case.
    EXPECT_TRUE(s.setName(u"a4"));
    EXPECT_EQ(s.name, OdString(u"a4"));
}

TEST_F(DeviceTest, PrinterRecord)
{
    // The printer is installed as "Laser A4", so this also shows that it is found in any case.
    OvPrnHelper helper(u"laser a4");
    EXPECT_TRUE(helper.isValid());
    OdString ports;
    EXPECT_TRUE(helper.getPorts(ports));
    EXPECT_EQ(ports, OdString(u"LPT1:"));
    EXPECT_FALSE(helper.getNewPlotCfg3Ptr().isNull());
    OvPrnRecord& r = helper.record();
    OdString driver;
    EXPECT_TRUE(r.getDriverName(driver));
    EXPECT_EQ(driver, OdString(u"LaserDrv"));
    EXPECT_EQ(r.getDefaultDevMode().size(), sizeof(DEVMODEW) + 3);
    // The result is a position in the printer's list, not a paper number: A3 has number 8 and
    // stands at 1, and Letter has number 1 and stands at 2.
    EXPECT_EQ(r.findPaperByName(u"a3"), 1);
    EXPECT_EQ(r.findPaperByName(u"A5"), -1);
    EXPECT_EQ(r.findPaperByNumber(1), 2);
    EXPECT_EQ(r.findPaperByNumber(7), -1);
    EXPECT_EQ(r.paperName(2), OdString(u"Letter"));

    OvPrnHelper missing(u"Nobody");
    EXPECT_FALSE(missing.isValid());
    // The variable still holds "LPT1:" from the first helper, so the check below shows that a
    // failed call empties it.
    EXPECT_FALSE(missing.getPorts(ports));
    EXPECT_TRUE(ports.isEmpty());
    EXPECT_FALSE(missing.record().getDriverName(driver));
    EXPECT_TRUE(missing.record().getDefaultDevMode().empty());
    EXPECT_EQ(missing.record().findPaperByName(u"A4"), -1);

    // A driver that lists more paper names than paper numbers: only the papers that have both are
    // searched, and the extra names are never read as papers.
    auto printers = standInPrinters();
    winspool::Paper ghost = paper(0, u"Ghost", 0, 0);
    ghost.nameOnly = true;
    // Added at the end, so the positions of the real papers stay as they were and Letter is still
    // at 2.
    printers[0].papers.push_back(ghost);
    winspool::setPrinters(printers);
    OvPrnRecord faulty(u"Laser A4");
    EXPECT_EQ(faulty.findPaperByName(u"Ghost"), -1);
    EXPECT_EQ(faulty.findPaperByName(u"Letter"), 2);
    // The extra paper was built with number 0, so finding it by that number would mean it had been
    // read as a paper.
    EXPECT_EQ(faulty.findPaperByNumber(0), -1);
}

TEST_F(DeviceTest, ConfigurationOfEveryPrinterWritesReadsAndAppliesAgain)
{
    for (const auto& p : standInPrinters()) {
        SCOPED_TRACE(win::utf16ToUtf8(p.name));
        OdString name(std::u16string_view(p.name));
        OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(name);
        ASSERT_FALSE(cfg.isNull());
        EXPECT_EQ(cfg->meta.win_device_name, name);
        EXPECT_EQ(cfg->meta.friendly_net_name, name);
        EXPECT_EQ(cfg->meta.win_driver_name, OdString(std::u16string_view(p.driver)));
        EXPECT_EQ(cfg->meta.driver_tag_line, OdString(u"Windows System Driver from Autodesk"));
        EXPECT_EQ(cfg->meta.canonical_model_name, OdString(u"System"));
        EXPECT_EQ(cfg->media.size.name, OdString(std::u16string_view(p.papers[0].name)));
        EXPECT_FALSE(cfg->media.emptyBounds());
        ASSERT_TRUE(cfg->media.destination.has_value());
        EXPECT_EQ(cfg->media.destination->name, OdString(u"Default"));
        EXPECT_EQ(cfg->io.plot_to_file, p.port == u"file:");
        EXPECT_EQ(cfg->res_color_mem.resolution.phys_resolution_x, p.dpi);

        ASSERT_TRUE(cfg->write(path("made.pc3")));
        // Starts as true, so the read has to set it to false for the check to pass.
        bool changed = true;
        OdSharedPtr<OvPlotCfg3> back = OvPlotCfg3::read(path("made.pc3"), changed);
        ASSERT_FALSE(back.isNull());
        EXPECT_FALSE(changed);
        ASSERT_TRUE(back->write(path("again.pc3")));
        // The first file is compared with one written from what was read back, so a value lost or
        // altered by reading shows as a difference.
        EXPECT_EQ(containerText("again.pc3"), containerText("made.pc3"));  // node by node the same

        OdArray<unsigned char> block = back->toDevMode();
        ASSERT_EQ(block.size(), sizeof(DEVMODEW) + p.privateBytes.size());
        // The private bytes follow directly behind the public part. For the printer that has none,
        // the comparison covers zero bytes.
        EXPECT_EQ(std::memcmp(block.getPtr() + sizeof(DEVMODEW), p.privateBytes.data(), p.privateBytes.size()), 0);
        const DEVMODEW dm = publicOf(block);
        EXPECT_EQ(win::utf16ToUtf8(dm.dmDeviceName), win::utf16ToUtf8(p.name));
        EXPECT_EQ(dm.dmPaperSize, p.papers[0].number);
        EXPECT_EQ(win::utf16ToUtf8(dm.dmFormName), win::utf16ToUtf8(p.papers[0].name));
        EXPECT_EQ(dm.dmOrientation, p.defaultOrientation);
        Block b(block);
        // The first application may still report a change; the second has the same block and must
        // not.
        EXPECT_TRUE(back->updateFromDevMode(b.dm(), name, changed));
        EXPECT_TRUE(back->updateFromDevMode(b.dm(), name, changed));
        EXPECT_FALSE(changed);  // the same block twice
        // The block is unchanged, so the refusal comes from the device name alone.
        EXPECT_FALSE(back->updateFromDevMode(b.dm(), u"Other", changed));
    }
}

TEST_F(DeviceTest, SettingsBlockFromTheConfiguration)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"File Plotter");
    ASSERT_FALSE(cfg.isNull());
    // No private bytes: no private text, a block of the public part alone.
    int extra = -1;
    // Starting from -1 shows that the 0 was really read from the custom data.
    ASSERT_TRUE(cfg->customData()->getInt(extra, u"dmDriverExtra"));
    EXPECT_EQ(extra, 0);
    OdString priv;
    EXPECT_FALSE(cfg->customData()->getPrivateData(priv));
    EXPECT_EQ(cfg->toDevMode().size(), sizeof(DEVMODEW));

    struct Paper {
        const char16_t* name;
        int16_t size, width, length;
        DWORD bits;
    };
    const DWORD three = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    // "User" in any case followed by a number gives that paper number and the size, here rounded
    // to whole millimetres before being put into tenths: 210.4 gives 2100 and 297.6 gives 2980.
    // Without a number, or with a name the printer does not list, no paper field is set. A listed
    // name gives its number and the form name, with no size.
    const Paper papers[] = {
        {u"User256", 256, 2100, 2980, three},
        {u"user12", 12, 2100, 2980, three},
        {u"User", 0, 0, 0, 0},
        {u"Userx", 0, 0, 0, 0},
        {u"Tabloid", 0, 0, 0, 0},
        {u"a4", 9, 0, 0, DM_PAPERSIZE | DM_FORMNAME},
    };
    for (const Paper& c : papers) {
        OvPlotCfg3 p(*cfg);
        // Clears the stored field bits, so the paper bits found in the block come from the name
        // being tested.
        p.customData()->setInt(0, u"dmFields", false);
        p.media.size.name = c.name;
        p.media.size.media_description.media_bounds.urx = 210.4;
        p.media.size.media_description.media_bounds.ury = 297.6;
        const DEVMODEW dm = publicOf(p.toDevMode());
        SCOPED_TRACE(win::utf16ToUtf8(c.name));
        // The mask leaves out the bits of other settings, such as copies or orientation, which are
        // not the subject here.
        EXPECT_EQ(dm.dmFields & (three | DM_FORMNAME), c.bits);
        EXPECT_EQ(dm.dmPaperSize, c.size);
        EXPECT_EQ(dm.dmPaperWidth, c.width);
        EXPECT_EQ(dm.dmPaperLength, c.length);
    }

    // A device name longer than the field is cut to 31 characters and a terminator.
    auto printers = standInPrinters();
    printers[1].name = u"File Plotter of forty characters, ok....";
    ASSERT_EQ(printers[1].name.size(), 40u);
    winspool::setPrinters(printers);
    // The printer is looked up under its full 40 characters; the cut concerns the name inside the
    // block.
    OdSharedPtr<OvPlotCfg3> longName = OvPlotCfg3::create(OdString(std::u16string_view(printers[1].name)));
    ASSERT_FALSE(longName.isNull());
    const DEVMODEW dm = publicOf(longName->toDevMode());
    EXPECT_EQ(std::u16string(dm.dmDeviceName), printers[1].name.substr(0, 31));
}

TEST_F(DeviceTest, HostileSizesGiveNoBlock)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Laser A4");
    ASSERT_FALSE(cfg.isNull());
    // Built while the sizes are still valid, so an update refused below is due to the altered
    // entry and not to the block passed in.
    Block good(cfg->toDevMode());
    struct Case {
        const char16_t* entry;
        const char16_t* text;
        size_t size;  // 0: no block
    };
    // Both sizes have to fit a 16-bit field: 65535 is accepted and 65536 refused, and the largest
    // int must not overflow when the private size is added. The private size must also agree with
    // the stored private text, so 4 fails against three bytes.
    const Case cases[] = {
        {u"dmSize", u"2147483647", 0},
        {u"dmSize", u"65536", 0},
        {u"dmSize", u"-1", 0},
        {u"dmDriverExtra", u"70000", 0},
        {u"dmDriverExtra", u"4", 0},  // the private text holds three bytes
        {u"dmSize", u"65535", 65535 + 3},
        {u"dmSize", u"80", 80 + 3},  // ends behind dmPaperSize: nothing later is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.text));
        OvPlotCfg3 p(*cfg);
        // The entries are kept as text, so a number of any size can be put in directly, as a file
        // could hold it.
        p.customData()->numbers[c.entry] = c.text;
        OdArray<unsigned char> block = p.toDevMode();
        EXPECT_EQ(block.size(), c.size);
        bool changed = true;
        if (c.size == 0) {
            // The sizes that give no block also make the update fail, and changed, true until
            // then, must come back false.
            EXPECT_FALSE(p.updateFromDevMode(good.dm(), u"Laser A4", changed));
            EXPECT_FALSE(changed);
        }
        if (c.size == 83) {
            const DEVMODEW dm = publicOf(block);
            // The paper size occupies bytes 78 and 79 and so just fits into 80. The copies start
            // at byte 86, behind the 83 bytes of the block, and read as the 0 that publicOf filled
            // in.
            EXPECT_EQ(dm.dmPaperSize, 9);
            EXPECT_EQ(dm.dmCopies, 0);
            // The private bytes begin where dmSize says the public part ends, here at 80, not at
            // the size of DEVMODEW.
            EXPECT_EQ(std::memcmp(block.getPtr() + 80, "\x0A\xB0\xFF", 3), 0);
        }
    }
    // Without a custom section there is no block, and nothing to apply to.
    OvPlotCfg3 plain;
    // The name matches the one passed below, so the refusal is due to the missing custom section.
    plain.meta.win_device_name = u"Laser A4";
    EXPECT_TRUE(plain.toDevMode().isEmpty());
    bool changed = true;
    EXPECT_FALSE(plain.updateFromDevMode(good.dm(), u"Laser A4", changed));
    EXPECT_FALSE(plain.setToDefault());
    EXPECT_FALSE(OvPlotCfg3().setToDefault());
}

TEST_F(DeviceTest, AppliedSettings)
{
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Laser A4");
    ASSERT_FALSE(cfg.isNull());
    EXPECT_FALSE(cfg->setToDefault());  // nothing differs from the driver's defaults
    bool changed = false;

    Block b(cfg->toDevMode());
    b.dm().dmCopies = 3;
    b.dm().dmCollate = 1;
    // The device name is compared without regard to case.
    ASSERT_TRUE(cfg->updateFromDevMode(b.dm(), u"LASER A4", changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(cfg->media.number_of_copies, 3);
    EXPECT_EQ(cfg->media.destination->collating_name, OdString(u"Regular"));
    // Returns true because the three copies and the collation set above differ from the driver's
    // defaults; the copies go back to 1.
    EXPECT_TRUE(cfg->setToDefault());
    EXPECT_EQ(cfg->media.number_of_copies, 1);

    // A new orientation: the bounds of the turned paper, then swapped.
    const OvMediaNode before = cfg->media;
    Block turned(cfg->toDevMode());
    turned.dm().dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(cfg->updateFromDevMode(turned.dm(), u"Laser A4", changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(cfg->media.dm_orientation, DMORIENT_LANDSCAPE);
    // The turned A4 sheet measures 297 by 210, and the swap brings that back to 210 by 297. The
    // bounds therefore equal the earlier ones, and the orientation alone records the turn.
    EXPECT_DOUBLE_EQ(cfg->media.size.media_description.media_bounds.urx, before.size.media_description.media_bounds.urx);
    EXPECT_DOUBLE_EQ(cfg->media.actual_printable_bounds_llx, before.actual_printable_bounds_llx);

    // A user paper number comes in as its name without asking the driver; an unlisted number fails.
    Block user(cfg->toDevMode());
    // The field bit marks the paper number as meant to be applied.
    user.dm().dmFields |= DM_PAPERSIZE;
    user.dm().dmPaperSize = 300;
    ASSERT_TRUE(cfg->updateFromDevMode(user.dm(), u"Laser A4", changed));
    // The number becomes part of the name, in the same form that toDevMode turns back into a paper
    // number.
    EXPECT_EQ(cfg->media.size.name, OdString(u"User300"));
    Block unknown(cfg->toDevMode());
    unknown.dm().dmFields |= DM_PAPERSIZE;
    // The printer lists 9, 8 and 1, so this number has no name to take.
    unknown.dm().dmPaperSize = 77;
    EXPECT_FALSE(cfg->updateFromDevMode(unknown.dm(), u"Laser A4", changed));

    // A block whose private bytes differ keeps them as upper-case text.
    Block priv(cfg->toDevMode());
    // The first private byte lies directly behind the public part. Changing it from 0A to C3 turns
    // the stored text, two digits per byte, into C3B0FF.
    priv.bytes[sizeof(DEVMODEW)] = 0xC3;
    ASSERT_TRUE(cfg->updateFromDevMode(priv.dm(), u"Laser A4", changed));
    EXPECT_TRUE(changed);
    OdString text;
    cfg->customData()->getPrivateData(text);
    EXPECT_EQ(text, OdString(u"C3B0FF"));

    // A block of another size is refused.
    Block other(cfg->toDevMode());
    // The block now claims a public size other than the one this configuration holds.
    other.dm().dmSize = 200;
    EXPECT_FALSE(cfg->updateFromDevMode(other.dm(), u"Laser A4", changed));
    EXPECT_FALSE(OvPlotCfg3::create(u"Nobody").get());
}

// A printer without margins measures a left bound of 0: its driver's defaults applied again change nothing.
TEST_F(DeviceTest, APrinterWithoutMarginsIsNoChangeWhenNothingChanged)
{
    winspool::Printer p = laserPrinter();
    p.name = u"Borderless";
    // With no margin the left bound measures 0, the same value emptyBounds takes for "not measured
    // yet". Such a printer may be measured again, so change has to be judged by comparing the
    // values.
    p.offsetX = p.offsetY = 0;
    winspool::setPrinters({p});
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Borderless");
    ASSERT_FALSE(cfg.isNull());
    EXPECT_EQ(cfg->media.actual_printable_bounds_llx, 0.0);
    // The right bound shows that the page was really measured and the 0 on the left is a result.
    EXPECT_GT(cfg->media.actual_printable_bounds_urx, 200.0);
    EXPECT_FALSE(cfg->setToDefault());
    // Repeated to show that the first call left nothing behind that a second would report as a
    // change.
    EXPECT_FALSE(cfg->setToDefault());
    EXPECT_EQ(cfg->media.actual_printable_bounds_llx, 0.0);
}
