/*
 * Checks the printer list and the spooler calls that answer from it, against a small printer file
 * with known values. The fixture writes that file to a temporary directory and loads it, and the
 * tests then query it through the Win32 calls and through the winspool helpers. Buffers are
 * usually filled in two calls: the first reports the size needed, the second gets a buffer of that
 * size. The loaded list is shared by the whole process, so a test that changes it relies on the
 * next SetUp to load it again. The last test needs no fixture, because it parses text straight
 * into a list of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "print/winspool.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "win/path.h"

namespace {

// The numbers expected below derive from this text. Paper sizes and offsets are in tenths of a
// millimetre, so 2100 is 210 mm and 42 is 4.2 mm. Letter comes first but default-paper=9 selects
// A4, and the four private bytes become the driver's extra data. Changing a line or the order of
// entries changes what several tests expect.
const char* kPrinters = R"(# two printers
printer=Office Laser
driver=Orva Laser Driver
port=FILE:
location=Room 2
comment=First floor
server=\\srv
output=pdf
dpi=300
offset=42,50
paper=1,2159,2794,Letter
paper=9,2100,2970,A4
paper=256,2000,3000,Custom
form=Letter
form=A4
default-paper=9
default=1
private=0A0B0C0D
driver-file=laser.dll
config-file=laserui.dll
dependent=laser1.dll
dependent=laser2.dll

printer=Plotter
driver=Orva Plot Driver
port=\\srv\plots
network=1
shared=1
share=plots
turn=270
paper=8,2970,4200,A3
landscape-paper=300,9000,6000,Wide
)";

class Spooler : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the directories of tests running at the same
        // time apart.
        dir = std::filesystem::temp_directory_path() / ("print_" + std::to_string(::getpid()) + "_" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the next line hands over its path.
        std::ofstream(dir / "printers.txt") << kPrinters;
        winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
        // A fatal failure here keeps the test body from running, so the bodies can dereference
        // findPrinter for the names in the file.
        ASSERT_EQ(winspool::printers().size(), 2u);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Answers nullptr when the printer cannot be opened. The name is copied first because the call
// takes a pointer to writable characters. The caller closes the handle.
HANDLE open(const char16_t* name) {
    HANDLE h = nullptr;
    std::u16string n = name;
    return OpenPrinterW(n.data(), &h, nullptr) ? h : nullptr;
}

TEST_F(Spooler, OpensByNameWithoutRegardToCaseAndReadsLevelTwo) {
    HANDLE h = open(u"office LASER");
    ASSERT_NE(h, nullptr);
    DWORD need = 0;
    // Without a buffer the call fails, yet it still sets need, which sizes the buffer for the
    // second call.
    EXPECT_FALSE(GetPrinterW(h, 2, nullptr, 0, &need));
    std::vector<uint8_t> buf(need);
    ASSERT_TRUE(GetPrinterW(h, 2, buf.data(), need, &need));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
    EXPECT_EQ(std::u16string(info->pPrinterName), u"Office Laser");
    EXPECT_EQ(std::u16string(info->pPortName), u"FILE:");
    EXPECT_EQ(std::u16string(info->pLocation), u"Room 2");
    EXPECT_EQ(std::u16string(info->pComment), u"First floor");
    EXPECT_EQ(std::u16string(info->pServerName), u"\\\\srv");
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_EQ(std::u16string(info->pDevMode->dmFormName), u"A4");
    EXPECT_EQ(info->pDevMode->dmPaperSize, 9);
    EXPECT_EQ(info->pDevMode->dmDriverExtra, 4);
    EXPECT_EQ(info->Attributes & PRINTER_ATTRIBUTE_LOCAL, PRINTER_ATTRIBUTE_LOCAL);
    // Every pointer lies inside the caller's buffer.
    for (const void* p : {static_cast<const void*>(info->pPrinterName), static_cast<const void*>(info->pDevMode),
                          static_cast<const void*>(info->pParameters)})
        EXPECT_TRUE(p >= buf.data() && p < buf.data() + buf.size());
    EXPECT_TRUE(ClosePrinter(h));
    // The first close ended the handle, so closing it again must fail.
    EXPECT_FALSE(ClosePrinter(h));
    EXPECT_EQ(open(u"Nobody"), nullptr);
}

// network=1 makes Plotter a connection while Office Laser counts as local, and shared=1 puts
// Plotter alone in the shared list. Combined flags give both printers in the file's order.
TEST_F(Spooler, EnumeratesByKindAndLevel) {
    struct Case {
        DWORD flags, level;
        std::vector<std::u16string> names;
    } cases[] = {
        {PRINTER_ENUM_LOCAL, 2, {u"Office Laser"}},
        {PRINTER_ENUM_CONNECTIONS, 4, {u"Plotter"}},
        {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 5, {u"Office Laser", u"Plotter"}},
        {PRINTER_ENUM_SHARED, 1, {u"Plotter"}},
        {PRINTER_ENUM_DEFAULT, 2, {u"Office Laser"}},
    };
    for (const Case& c : cases) {
        DWORD need = 0, count = 0;
        EnumPrintersW(c.flags, nullptr, c.level, nullptr, 0, &need, &count);
        std::vector<uint8_t> buf(need);
        ASSERT_TRUE(EnumPrintersW(c.flags, nullptr, c.level, buf.data(), need, &need, &count)) << c.flags;
        ASSERT_EQ(count, c.names.size()) << c.flags;
        for (DWORD i = 0; i < count; ++i) {
            // Each level has its own structure, so both the step between entries and the place of
            // the name depend on it. The cast has to match the level that filled the buffer.
            LPWSTR name = c.level == 1 ? reinterpret_cast<PRINTER_INFO_1W*>(buf.data())[i].pName
                          : c.level == 2 ? reinterpret_cast<PRINTER_INFO_2W*>(buf.data())[i].pPrinterName
                          : c.level == 4 ? reinterpret_cast<PRINTER_INFO_4W*>(buf.data())[i].pPrinterName
                                         : reinterpret_cast<PRINTER_INFO_5W*>(buf.data())[i].pPrinterName;
            EXPECT_EQ(std::u16string(name), c.names[i]);
        }
    }
    DWORD need = 0, count = 0;
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &need, &count));
}

TEST_F(Spooler, PaperListsFollowTheOrientation) {
    // settings points into dm, so the vector must neither be resized nor go away while settings is
    // in use.
    std::vector<uint8_t> dm = winspool::defaultDevMode(*winspool::findPrinter(u"Plotter"));
    auto* settings = reinterpret_cast<DEVMODEW*>(dm.data());
    EXPECT_EQ(DeviceCapabilitiesW(u"Plotter", u"", DC_PAPERS, nullptr, settings), 1);
    // Upright, only the A3 paper is listed. Turning the settings to landscape adds the
    // landscape-paper entry, which makes two.
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_EQ(DeviceCapabilitiesW(u"Plotter", u"", DC_PAPERNAMES, nullptr, settings), 2);
    // Each paper name fills a slot of 64 characters, so the second name starts at names.data() +
    // 64 however short the first one is.
    std::vector<char16_t> names(2 * 64);
    std::vector<WORD> numbers(2);
    std::vector<POINT> sizes(2);
    DeviceCapabilitiesW(u"Plotter", u"", DC_PAPERNAMES, names.data(), settings);
    // The output parameter is typed as text for every capability. Numbers are really written as
    // WORDs and sizes as POINTs, hence the casts.
    DeviceCapabilitiesW(u"Plotter", u"", DC_PAPERS, reinterpret_cast<LPWSTR>(numbers.data()), settings);
    DeviceCapabilitiesW(u"Plotter", u"", DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), settings);
    EXPECT_EQ(std::u16string(names.data() + 64), u"Wide");
    EXPECT_EQ(numbers[1], 300);
    EXPECT_EQ(sizes[1].x, 9000);
    EXPECT_EQ(sizes[1].y, 6000);
    EXPECT_EQ(DeviceCapabilitiesW(u"Plotter", nullptr, DC_ORIENTATION, nullptr, nullptr), 270);
    EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", nullptr, DC_PAPERS, nullptr, nullptr), -1);
}

TEST_F(Spooler, FormsAndDriverFiles) {
    HANDLE h = open(u"Office Laser");
    DWORD need = 0, count = 0;
    EnumFormsW(h, 1, nullptr, 0, &need, &count);
    std::vector<uint8_t> buf(need);
    ASSERT_TRUE(EnumFormsW(h, 1, buf.data(), need, &need, &count));
    ASSERT_EQ(count, 2u);
    auto* forms = reinterpret_cast<FORM_INFO_1W*>(buf.data());
    EXPECT_EQ(std::u16string(forms[1].pName), u"A4");
    // Form sizes are in thousandths of a millimetre: 2100 tenths in the file become 210000.
    EXPECT_EQ(forms[1].Size.cx, 210000);
    GetPrinterDriverW(h, nullptr, 3, nullptr, 0, &need);
    // Reusing buf leaves the forms pointer stale, so the checks on forms have to come before this.
    buf.assign(need, 0);
    ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 3, buf.data(), need, &need));
    auto* driver = reinterpret_cast<DRIVER_INFO_3W*>(buf.data());
    EXPECT_EQ(std::u16string(driver->pDriverPath), u"laser.dll");
    EXPECT_EQ(std::u16string(driver->pConfigFile), u"laserui.dll");
    const char16_t* dep = driver->pDependentFiles;
    EXPECT_EQ(std::u16string(dep), u"laser1.dll");
    // The dependent files are strings laid end to end and closed by an extra terminator.
    // "laser1.dll" is 10 characters plus its terminator, so the next name starts 11 further on,
    // and dep[11] after the second name is the closing terminator.
    dep += 11;
    EXPECT_EQ(std::u16string(dep), u"laser2.dll");
    EXPECT_EQ(dep[11], u'\0');
    ClosePrinter(h);
}

TEST_F(Spooler, DefaultPrinterAndProfile) {
    char16_t name[250];
    DWORD size = 3;
    EXPECT_FALSE(GetDefaultPrinterW(name, &size));
    // "Office Laser" has 12 characters, and the size reported includes the terminator.
    EXPECT_EQ(size, 13u);
    size = 250;
    ASSERT_TRUE(GetDefaultPrinterW(name, &size));
    EXPECT_EQ(std::u16string(name), u"Office Laser");
    GetProfileStringW(u"windows", u"device", u",,,", name, 250);
    EXPECT_EQ(std::u16string(name), u"Office Laser,Orva Laser Driver,FILE:");
    GetProfileStringW(u"windows", u"other", u",,,", name, 250);
    EXPECT_EQ(std::u16string(name), u",,,");
    // With no printers left there is no default, so the device entry falls back to the caller's
    // default text.
    winspool::setPrinters({});
    size = 250;
    EXPECT_FALSE(GetDefaultPrinterW(name, &size));
    GetProfileStringW(u"windows", u"device", u",,,", name, 250);
    EXPECT_EQ(std::u16string(name), u",,,");
}

// The settings images DocumentPropertiesW answers, byte for byte.
TEST_F(Spooler, DocumentPropertiesMergesSettingsImages) {
    HANDLE h = open(u"Office Laser");
    std::u16string device = u"Office Laser";
    // With mode 0 the call answers the size of the image: 220 bytes of public settings plus the 4
    // private bytes, which start at offset 220.
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, device.data(), nullptr, nullptr, 0), 224);
    std::vector<uint8_t> out(224);
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, device.data(), reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                                  DM_OUT_BUFFER), 1);
    EXPECT_EQ(out, winspool::defaultDevMode(*winspool::findPrinter(u"Office Laser")));
    auto* dm = reinterpret_cast<DEVMODEW*>(out.data());
    EXPECT_EQ(dm->dmSize, 220);
    EXPECT_EQ(out[220], 0x0A);
    EXPECT_EQ(out[223], 0x0D);

    // Letter, landscape and new private bytes, in and out of the same buffer.
    dm->dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES;
    dm->dmPaperSize = 1;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmCopies = 3;
    out[221] = 0xEE;
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, device.data(), dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    // The expected image starts from the printer's defaults, so comparing every byte also shows
    // that dmFields comes back as the printer's own set, not the three bits passed in.
    std::vector<uint8_t> expected = winspool::defaultDevMode(*winspool::findPrinter(u"Office Laser"));
    auto* e = reinterpret_cast<DEVMODEW*>(expected.data());
    e->dmPaperSize = 1;
    // Only the paper number was passed in; the width, length and form name must follow from the
    // printer's entry for paper 1.
    e->dmPaperWidth = 2159;
    e->dmPaperLength = 2794;
    // Clearing the whole field also supplies the terminator, since the 12 bytes copied next are
    // just the six characters of "Letter".
    std::fill(std::begin(e->dmFormName), std::end(e->dmFormName), u'\0');
    std::memcpy(e->dmFormName, u"Letter", 12);
    e->dmOrientation = DMORIENT_LANDSCAPE;
    e->dmCopies = 3;
    expected[221] = 0xEE;
    EXPECT_EQ(out, expected);

    // A foreign image: shorter than ours, another device, an unknown paper; only what it covers counts and
    // the private bytes stay the printer's.
    std::vector<uint8_t> foreign(80, 0);
    DEVMODEW head{};
    head.dmSize = 80;
    head.dmDriverExtra = 4;
    head.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    head.dmOrientation = DMORIENT_LANDSCAPE;
    head.dmPaperSize = 77;
    head.dmCopies = 9;  // beyond the 80 bytes
    // The first 80 bytes end right after dmPaperSize. dmCopies is flagged in dmFields but lies
    // past the cut, so the merged copies stay 1; paper 77 is not among the printer's papers, so 9
    // stays.
    std::memcpy(foreign.data(), &head, 80);
    std::vector<uint8_t> merged = winspool::defaultDevMode(*winspool::findPrinter(u"Office Laser"));
    winspool::mergeDevMode(*winspool::findPrinter(u"Office Laser"), merged, foreign.data(), foreign.size());
    auto* m = reinterpret_cast<DEVMODEW*>(merged.data());
    EXPECT_EQ(m->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m->dmPaperSize, 9);
    EXPECT_EQ(m->dmCopies, 1);
    EXPECT_EQ(merged[220], 0x0A);
    ClosePrinter(h);
}

TEST_F(Spooler, PrinterContextsAnswerTheirPaper) {
    std::vector<uint8_t> dm = winspool::defaultDevMode(*winspool::findPrinter(u"Office Laser"));
    auto* settings = reinterpret_cast<DEVMODEW*>(dm.data());
    HDC dc = CreateDCW(u"WINSPOOL", u"Office Laser", nullptr, settings);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    // Sizes round to the nearest pixel: 210 / 25.4 * 300 is 2480.3, and 297 mm gives 3507.9, hence
    // 3508.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);   // 210 mm at 300 dpi
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 50);   // 4.2 mm
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 59);
    // The printable width leaves out the 50 pixel offset on both sides.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480 - 100);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 0);
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    HDC ic = CreateICW(u"winspool", u"Office Laser", nullptr, settings);
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 3508);
    // Turning the paper swaps the offsets along with the sides: the 5 mm one, 59 pixels, is now
    // horizontal.
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETX), 59);
    DeleteDC(ic);
    EXPECT_EQ(CreateDCW(u"DISPLAY", u"Office Laser", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCW(u"WINSPOOL", u"Nobody", nullptr, nullptr), nullptr);
}

TEST(PrinterFile, RefusesMalformedLinesAndKeepsThePrinters) {
    // The list starts with one placeholder entry, so a refused text that cleared or extended it
    // would show in the size.
    std::vector<winspool::Printer> list(1);
    std::string error;
    for (const char* text : {"driver=x\n", "printer=A\npaper=9,2100\n", "printer=A\ndpi=0\n", "printer=A\nturn=180\n",
                             "printer=A\nprivate=0G\n", "printer=A\nunknown=1\n", "printer=A\nnetwork=2\n",
                             "printer=A\npaper=9,2100,2970,\n", "printer=\n", "printer=A\nnonsense\n"}) {
        EXPECT_FALSE(winspool::parsePrinterFile(text, list, error)) << text;
        EXPECT_NE(error.find("line"), std::string::npos);
        EXPECT_EQ(list.size(), 1u);
    }
    // A leading byte order mark and CRLF line ends are accepted. Commas stay in the printer's name
    // and in the paper's name, which is everything after the third comma. Success replaces the
    // placeholder instead of adding to it.
    ASSERT_TRUE(winspool::parsePrinterFile("\xEF\xBB\xBFprinter=Ä, b\r\npaper=9,2100,2970,A4, wide\r\n", list, error));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, u"Ä, b");
    EXPECT_EQ(list[0].papers[0].name, u"A4, wide");
}

}  // namespace
