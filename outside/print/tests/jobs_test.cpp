// Print jobs: pages drawn into printer contexts, read back from the PDF and PNG files they wrote.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "page_readback.h"
#include "print/winspool.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "win/path.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

const char* kPrinters = R"(printer=Pdf
port=FILE:
output=pdf
dpi=100
offset=50,50
paper=9,2100,2970,A4
orientation=landscape

printer=Png
port=FILE:
output=png
dpi=50
paper=9,2100,2970,A4

printer=Large
port=FILE:
output=png
dpi=300
paper=66,4200,5940,A2

printer=Folder
output=pdf
dpi=100
paper=9,2100,2970,A4

)";

using printtest::shell;
using Png = printtest::Page;

class PrintJobs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("jobs_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "out");
        std::ofstream(dir / "printers.txt") << kPrinters << "port=" << win::utf16ToUtf8(win::windowsPath((dir / "out").string())) << "\n";
        winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
        ASSERT_EQ(winspool::printers().size(), 4u);
    }
    void TearDown() override {
        winspool::setOutputFilePrompt(nullptr);
        fs::remove_all(dir);
    }
    HDC context(const char16_t* printer) {
        HDC dc = CreateDCW(u"WINSPOOL", printer, nullptr, nullptr);
        EXPECT_NE(dc, nullptr);
        return dc;
    }
    int start(HDC dc, const fs::path& file, const char16_t* name = u"Drawing1") {
        std::u16string out = file.empty() ? std::u16string() : win::windowsPath(file.string());
        DOCINFOW doc{sizeof(DOCINFOW), name, file.empty() ? nullptr : out.c_str(), nullptr, 0};
        return StartDocW(dc, &doc);
    }
    // A red line 4 pixels wide across the page at y, from x0 to x1.
    static void redLine(HDC dc, int x0, int x1, int y) {
        HPEN pen = CreatePen(PS_SOLID, 4, 0x0000FF);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x0, y, nullptr);
        LineTo(dc, x1, y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    fs::path dir;
};

TEST_F(PrintJobs, PdfPagesAreVectorPagesOfThePapersSizeInPoints) {
    HDC dc = context(u"Pdf");
    // A4 turned at 100 dots per inch.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1169);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 827);
    redLine(dc, 0, 50, 10);  // before the job: on no page
    fs::path pdf = dir / "plot.pdf";
    ASSERT_GT(start(dc, pdf), 0);
    ASSERT_EQ(StartPage(dc), 1);
    redLine(dc, 200, 800, 400);
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(StartPage(dc), 1);
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    ASSERT_TRUE(fs::exists(pdf));
    std::string info = shell("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       841.89 x 595.276 pts"), std::string::npos) << info;
    ASSERT_EQ(shell("pdftoppm -r 100 -f 1 -l 1 -png '" + pdf.string() + "' '" + (dir / "page").string() + "'"), "");
    Png page(dir / "page-1.png");
    ASSERT_TRUE(page.ok());
    EXPECT_NEAR(page.width(), 1169, 1);  // 841.89 points at 100 dots per inch
    // The context's origin is the printable area's corner, 5 mm (20 pixels) into the paper.
    EXPECT_EQ(page.pixel(500, 420), 0xFF0000);
    EXPECT_EQ(page.pixel(500, 400), 0xFFFFFF);
    EXPECT_EQ(page.pixel(45, 30), 0xFFFFFF);  // drawn before the job began
    EXPECT_EQ(page.pixel(830, 420), 0xFFFFFF);
    EXPECT_EQ(page.pixel(810, 420), 0xFF0000);
}

TEST_F(PrintJobs, PngPagesArePicturesAtThePrintersResolution) {
    HDC dc = context(u"Png");
    fs::path png = dir / "sheet.png";
    ASSERT_GT(start(dc, png), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(StartPage(dc), 1);
        redLine(dc, 100, 300, 100 + 200 * page);
        ASSERT_EQ(EndPage(dc), 1);
    }
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    Png first(png), second(dir / "sheet-2.png");
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first.width(), 413);  // 210 mm at 50 dots per inch
    EXPECT_EQ(first.height(), 585);
    EXPECT_EQ(first.pixel(200, 100), 0xFF0000);
    EXPECT_EQ(first.pixel(200, 300), 0xFFFFFF);
    EXPECT_EQ(second.pixel(200, 300), 0xFF0000);
    EXPECT_EQ(second.pixel(200, 100), 0xFFFFFF);
    auto written = winspool::writtenFiles();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[written.size() - 1], win::utf8ToUtf16((dir / "sheet-2.png").string()));
}

// A large paper at a high resolution: the page is painted and written a band of rows at a time, its
// drawing continuous across the bands, and the whole page's pixels are never held at once.
TEST_F(PrintJobs, LargePicturePagesAreWrittenInBands) {
    HDC dc = context(u"Large");
    const int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    ASSERT_EQ(width, 4961);  // 420 mm at 300 dots per inch
    ASSERT_EQ(height, 7016);
    fs::path png = dir / "large.png";
    ASSERT_GT(start(dc, png), 0);
    ASSERT_EQ(StartPage(dc), 1);
    HPEN pen = CreatePen(PS_SOLID, 4, 0x0000FF);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 1000, 0, nullptr);
    LineTo(dc, 1000, height);  // top to bottom, through every band
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, width, height);
    SelectObject(dc, old);
    DeleteObject(pen);
    struct rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_EQ(EndPage(dc), 1);
    struct rusage after{};
    getrusage(RUSAGE_SELF, &after);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    const long fullPageKb = long(width) * height * 4 / 1024;  // 136 MB
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, fullPageKb / 2);
    Png page(png);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.width(), width);
    ASSERT_EQ(page.height(), height);
    // Every row of the vertical line is inked, the rows at band edges too; beside it, paper.
    int gaps = 0;
    for (int y = 1; y < height - 1; ++y) gaps += page.pixel(1000, y) != 0xFF0000;
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(page.pixel(1010, 3000), 0xFFFFFF);
    for (int y : {1, 1700, 3500, 5300, 7000}) {
        const int x = int(double(y) * width / height);
        EXPECT_EQ(page.pixel(x, y), 0xFF0000) << y;
        EXPECT_EQ(page.pixel(x + 8, y), 0xFFFFFF) << y;
    }
}

std::u16string g_prompted;
bool refuseFile(const std::u16string& document, std::u16string&) {
    g_prompted = document;
    return false;
}

TEST_F(PrintJobs, WhereAJobWrites) {
    // A folder port takes the document name's last component only: no name reaches outside the folder.
    HDC folder = context(u"Folder");
    ASSERT_GT(start(folder, {}, u"C:\\drawings\\..\\..\\etc/evil.dwg"), 0);
    ASSERT_EQ(EndDoc(folder), 1);
    EXPECT_TRUE(fs::exists(dir / "out" / "evil.dwg.pdf"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
    DeleteDC(folder);

    // "FILE:" asks for the file; without an answer the job does not start.
    HDC dc = context(u"Pdf");
    EXPECT_EQ(start(dc, {}), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
    winspool::setOutputFilePrompt(refuseFile);
    EXPECT_EQ(start(dc, {}, u"Refused"), SP_ERROR);
    EXPECT_EQ(g_prompted, u"Refused");
    winspool::setOutputFilePrompt([](const std::u16string&, std::u16string& file) {
        file = u"asked.pdf";
        return true;
    });
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    int job = start(dc, {});
    fs::current_path(cwd);
    ASSERT_GT(job, 0);
    EXPECT_EQ(EndDoc(dc), 1);
    EXPECT_TRUE(fs::exists(dir / "asked.pdf"));
    // A file that cannot be made.
    EXPECT_EQ(start(dc, dir / "no" / "such" / "x.pdf"), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrintJobs, OutOfOrderCallsAbortsAndDeletedContexts) {
    HDC dc = context(u"Png");
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no job
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    fs::path png = dir / "a.png";
    ASSERT_GT(start(dc, png), 0);
    EXPECT_EQ(start(dc, dir / "b.png"), SP_ERROR);  // one job at a time
    EXPECT_EQ(EndPage(dc), SP_ERROR);              // no page begun
    ASSERT_EQ(StartPage(dc), 1);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(AbortDoc(dc), 1);
    EXPECT_FALSE(fs::exists(png));

    // An abort procedure that answers FALSE ends the job at the next page, its file removed.
    ASSERT_EQ(SetAbortProc(dc, [](HDC, int) -> BOOL { return FALSE; }), 1);
    ASSERT_GT(start(dc, png), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    ASSERT_EQ(SetAbortProc(dc, [](HDC, int) -> BOOL { return TRUE; }), 1);

    // A context deleted in the middle of a job leaves no file.
    ASSERT_GT(start(dc, png), 0);
    ASSERT_EQ(StartPage(dc), 1);
    DeleteDC(dc);
    EXPECT_FALSE(fs::exists(png));

    HDC pdf = context(u"Pdf");
    POINT p{};
    ASSERT_EQ(Escape(pdf, GETPHYSPAGESIZE, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 1169);
    EXPECT_EQ(p.y, 827);
    ASSERT_EQ(Escape(pdf, GETPRINTINGOFFSET, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 20);  // 5 mm at 100 dots per inch
    EXPECT_EQ(Escape(pdf, 99, 0, nullptr, &p), 0);
    EXPECT_EQ(SetAbortProc(nullptr, nullptr), SP_ERROR);
    DeleteDC(pdf);
}

}  // namespace
