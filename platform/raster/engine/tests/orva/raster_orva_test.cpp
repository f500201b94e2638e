// Orva.exe end to end: a drawing made by ezdxf with a transparent image and a clipped one, read with
// DXFIN and pictured with PNGOUT (the raster engine draws the pixels), saved, opened again and pictured
// once more.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbRasterImage.h"
#include "OdaKit.h"
#include "OrvaPicture.h"

namespace fs = std::filesystem;

TEST(RasterOrva, PngoutShowsTheImagesOfAnEzdxfDrawingClippedAndTransparentBeforeAndAfterSave)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    const fs::path dir = fs::temp_directory_path() / ("orva-raster-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string make = "/usr/bin/python3 '" RASTER_ORVA_TEST_DIR "/ezdxf_images.py' '" + dir.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "images.dxf").string() << "\n"
                                   << "PNGOUT\n" << (dir / "first.png").string() << "\n500\n300\n"
                                   << "SAVE\n" << (dir / "back.dwg").string() << "\n"
                                   << "OPEN\n" << (dir / "back.dwg").string() << "\n"
                                   << "PNGOUT\n" << (dir / "second.png").string() << "\n500\n300\n";
    const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                            "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");

    const Picture first = readPng(dir / "first.png"), second = readPng(dir / "second.png");
    ASSERT_EQ(first.width, 500) << log;
    ASSERT_EQ(first.height, 300) << log;
    // The frames and the line span x 0 to 100 and y -5 to 20: zoomed to them within a 3 % margin.
    const double scale = std::min(500 * 0.94 / 100, 300 * 0.94 / 25);
    const double offsetX = 50 - 250 / scale, offsetY = 7.5 - 150 / scale;
    auto at = [&](double x, double y) {
        return first.at(int((x - offsetX) * scale), int(300 - (y - offsetY) * scale));
    };
    struct Case {
        const char* what;
        double x, y;
        uint32_t rgb;
    } cases[] = {
        {"left half", 10, 10, 0xFF0000},
        {"lower right quarter", 30, 5, 0x0000FF},
        {"transparent upper right quarter: the background", 30, 15, 0x000000},
        {"left of the clip", 65, 10, 0x000000},
        {"clipped image, yellow half", 75, 10, 0xFFFF00},
        {"clipped image, cyan half", 85, 10, 0x00FFFF},
        {"right of the clip", 95, 10, 0x000000},
        {"between the images", 50, 10, 0x000000},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.rgb) << c.what << "\n" << log;
    // The frames (white, on the pixel edges at these places) are drawn over the pixels and the background.
    EXPECT_NE(at(0, 10), 0xFF0000u) << log;
    EXPECT_NE(at(60, 10), 0x000000u) << log;

    // Saved and opened again: the same picture, and the drawing reads strictly with the clip kept.
    EXPECT_EQ(second.pixels, first.pixels) << log;
    odInitialize(nullptr);
    {
        OdDbFileReadOptions options;
        options.strict = true;
        OdDbDatabasePtr db = odDbReadFile(OdString((dir / "back.dwg").c_str()), options);
        ASSERT_FALSE(db.isNull()) << log;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
        std::vector<bool> clipped;
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            if (OdDbRasterImagePtr image = OdDbRasterImage::cast(it->objectId().openObject().get()); !image.isNull())
                clipped.push_back(image->isClipped());
        EXPECT_EQ(clipped, (std::vector<bool>{false, true}));
    }
    odUninitialize();
    fs::remove_all(dir);
}
