// Orva.exe end to end with /ld MirenRasterSDS.dll: IMAGECLIP and the transparency switch over a drawing
// made by ezdxf, saved and read back strictly, written as DXF and read by ezdxf, pictured with PNGOUT; the
// module information dialog driven by the scripted user with a snapshot; images attached, listed and
// detached from the command line; the image manager of a script.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbRasterImage.h"
#include "OdaKit.h"
#include "OrvaPicture.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The application's LISP names in the profile of the registry the host will read.
void writeProfile(const fs::path& registry)
{
    win::registrySetPath(registry.string());
    std::u16string names;
    for (const char16_t* n : {u"c:imageattach", u"c:-imageattach", u"c:image", u"c:-image", u"c:imageclip",
                              u"c:imageabout", u"c:transparency"})
        names += std::u16string(n) + u'\0';
    names += u'\0';
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              u"Software\\Pelvare\\Orva\\Profiles\\<<Unnamed Profile>>\\Applications\\MirenRasterSDS.dll",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"LispFunctions", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names.data()),
                   DWORD(names.size() * sizeof(char16_t)));
    RegCloseKey(key);
    win::registrySetPath(std::string());
}

// The images of a saved drawing read back in strict mode, in model-space order: their clip boundary's
// kind and vertex count (kind 0 for an image without clipping); empty when it cannot be read.
std::vector<std::pair<int, size_t>> strictlyReadImages(const fs::path& drawing)
{
    std::vector<std::pair<int, size_t>> boundaries;
    odInitialize(nullptr);
    {
        OdDbFileReadOptions options;
        options.strict = true;
        OdDbDatabasePtr db = odDbReadFile(OdString(drawing.c_str()), options);
        if (!db.isNull()) {
            OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
            for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
                if (OdDbRasterImagePtr image = OdDbRasterImage::cast(it->objectId().openObject().get()); !image.isNull())
                    boundaries.push_back({image->isClipped() ? int(image->clipBoundaryType()) : 0,
                                          size_t(image->clipBoundary().size())});
        }
    }
    odUninitialize();
    return boundaries;
}

// A fresh folder for one test, or false when ezdxf, which makes and reads its drawings, is missing.
bool freshFolder(const std::string& name, fs::path& dir)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return false;
    dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return true;
}

}  // namespace

TEST(RasterCommandsOrva, ClipAndTransparencySurviveSaveDxfoutAndShowInPngout)
{
    fs::path dir;
    if (!freshFolder("orva-raster-commands", dir)) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    fs::create_directories(dir / "snapshots");
    const std::string script = "/usr/bin/python3 '" RASTER_COMMANDS_ORVA_TEST_DIR "/ezdxf_clip.py' ";
    ASSERT_EQ(std::system((script + "'" + dir.string() + "'").c_str()), 0);
    std::string first, second;
    std::istringstream(readAll(dir / "handles.txt")) >> first >> second;
    writeProfile(dir / "registry.db");

    // The first image clipped to the columns 10 to 29 and made transparent; the second to a polygon, one
    // point taken back on the way. Then the module information dialog.
    std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "bars.dxf").string() << "\n"
                                   << "(c:imageclip #" << first << ")\nNew\nRectangular\n10,0\n30,20\n"
                                   << "(c:imageclip #" << second << ")\nNew\nPolygonal\n65,2\n80,1\nUndo\n"
                                   << "95,2\n95,18\n65,18\n\n"
                                   << "(c:transparency #" << first << ")\n\n"
                                   << "SAVE\n" << (dir / "back.dwg").string() << "\n"
                                   << "DXFOUT\n" << (dir / "out.dxf").string() << "\n"
                                   << "PNGOUT\n" << (dir / "clip.png").string() << "\n500\n300\n"
                                   << "!dialog\nsnapshot about\nok\n!end\n(c:imageabout)\n";
    const std::string run = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                            "' ORVA_UI_SNAPSHOTS='" + (dir / "snapshots").string() + "' timeout 120 '" ORVA_BIN_DIR
                            "/Orva.exe' /nologo /ld '" ORVA_BIN_DIR "/MirenRasterSDS.dll' /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");

    // DXFOUT as ezdxf reads it: flags (1 shown, 2 unaligned, 4 clipped, 8 transparent), clipping state,
    // kind, count and the vertices in pixels, y from the top.
    ASSERT_EQ(std::system((script + "read '" + (dir / "out.dxf").string() + "' > '" + (dir / "images.txt").string() +
                           "'").c_str()),
              0);
    const std::string images = readAll(dir / "images.txt");
    EXPECT_NE(images.find(" 1 1 2 9.5,-0.5 29.5,19.5\n"), std::string::npos) << images << log;
    EXPECT_NE(images.find(" 1 2 5 4.5,17.5 34.5,17.5 34.5,1.5 4.5,1.5 4.5,17.5\n"), std::string::npos) << images;
    std::istringstream lines(images);
    int flagsFirst = 0, flagsSecond = 0;
    std::string rest;
    lines >> flagsFirst;
    std::getline(lines, rest);
    lines >> flagsSecond;
    EXPECT_EQ(flagsFirst & 12, 12) << images;
    EXPECT_EQ(flagsSecond & 12, 4) << images;

    // Saved and read back strictly: both boundaries kept.
    EXPECT_EQ(strictlyReadImages(dir / "back.dwg"), (std::vector<std::pair<int, size_t>>{{1, 2}, {2, 5}})) << log;

    // PNGOUT: outside the clips the background, inside them the picture's colours.
    const Picture picture = readPng(dir / "clip.png");
    ASSERT_EQ(picture.width, 500) << log;
    const double scale = std::min(500 * 0.94 / 100, 300 * 0.94 / 20);
    const double offsetX = 50 - 250 / scale, offsetY = 10 - 150 / scale;
    auto at = [&](double x, double y) { return picture.at(int((x - offsetX) * scale), int(300 - (y - offsetY) * scale)); };
    struct Case {
        const char* what;
        double x, y;
        uint32_t rgb;
    } cases[] = {
        {"first image left of its clip", 5, 10, 0x000000},  {"first image, yellow part", 15, 10, 0xFFFF00},
        {"first image, cyan part", 25, 10, 0x00FFFF},       {"first image right of its clip", 35, 10, 0x000000},
        {"second image left of its polygon", 62, 10, 0x000000}, {"second image inside, yellow", 70, 10, 0xFFFF00},
        {"second image inside, cyan", 90, 10, 0x00FFFF},    {"second image above its polygon", 80, 19.5, 0x000000},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.rgb) << c.what << "\n" << log;

    // The dialog showed the command module's product name and legal notice and was pictured.
    EXPECT_NE(log.find("Miren Raster"), std::string::npos) << log;
    EXPECT_NE(log.find("Copyright (C) Pelvare"), std::string::npos) << log;
    EXPECT_GT(readPng(dir / "snapshots" / "about.png").width, 0) << log;
    fs::remove_all(dir);
}

TEST(RasterCommandsOrva, ImagesAttachedListedAndDetachedFromTheCommandLine)
{
    fs::path dir;
    if (!freshFolder("orva-raster-attach", dir)) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    const std::string script = "/usr/bin/python3 '" RASTER_COMMANDS_ORVA_TEST_DIR "/ezdxf_attach.py' ";
    ASSERT_EQ(std::system((script + "'" + dir.string() + "'").c_str()), 0);
    writeProfile(dir / "registry.db");

    // The site plan a quarter turn round at (5, 5, 0), scale 2.5; the detail beside it; both listed, the
    // detail detached again.
    std::ofstream(dir / "run.scr") << "(c:-imageattach \"" << (dir / "site.png").string() << "\" (5 5 0) 2.5 90)\n"
                                   << "(c:-imageattach \"" << (dir / "detail.png").string() << "\" (60 0 0) 1.0 0)\n"
                                   << "(c:-image \"L\" \"*\")\n"
                                   << "(c:-image \"D\" \"detail\")\n"
                                   << "SAVE\n" << (dir / "back.dwg").string() << "\n"
                                   << "DXFOUT\n" << (dir / "out.dxf").string() << "\n"
                                   << "PNGOUT\n" << (dir / "site-plan.png").string() << "\n500\n300\n";
    const std::string run = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                            "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" ORVA_BIN_DIR
                            "/MirenRasterSDS.dll' /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");
    const std::string listing = "\n       Image Name      Path\n------------------    ---------------------------\n" +
                                std::string(12, ' ') + "detail      " + (dir / "detail.png").string() + "\n" +
                                std::string(14, ' ') + "site      " + (dir / "site.png").string() +
                                "\nTotal image instances: 2\n";
    EXPECT_NE(log.find(listing), std::string::npos) << log;

    // DXFOUT as ezdxf reads it: the site plan alone, its width along y; both definitions stay.
    ASSERT_EQ(std::system((script + "read '" + (dir / "out.dxf").string() + "' > '" + (dir / "images.txt").string() +
                           "'").c_str()),
              0);
    std::istringstream lines(readAll(dir / "images.txt"));
    std::vector<std::string> images, definitions;
    for (std::string line; std::getline(lines, line);) (line.rfind("IMAGE", 0) == 0 ? images : definitions).push_back(line);
    ASSERT_EQ(images.size(), 1u) << log;
    std::istringstream image(images[0]);
    std::string kind, insert, u, v, size, file;
    image >> kind >> insert >> u >> v >> size >> file;
    EXPECT_EQ(insert, "5,5,0");
    double ux = 0, uy = 0, vx = 0, vy = 0;
    ASSERT_EQ(std::sscanf(u.c_str(), "%lf,%lf", &ux, &uy), 2) << images[0];
    ASSERT_EQ(std::sscanf(v.c_str(), "%lf,%lf", &vx, &vy), 2) << images[0];
    EXPECT_NEAR(ux, 0, 1e-9) << images[0];
    EXPECT_GT(uy, 0) << images[0];
    EXPECT_NEAR(vx, -uy, 1e-9) << images[0];
    EXPECT_NEAR(vy, 0, 1e-9) << images[0];
    EXPECT_EQ(size, "40,20");
    EXPECT_EQ(file, (dir / "site.png").string());
    EXPECT_EQ(definitions, (std::vector<std::string>{"DEF detail " + (dir / "detail.png").string(),
                                                     "DEF site " + (dir / "site.png").string()}))
        << readAll(dir / "images.txt");

    // Saved and read back strictly: the one image, unclipped with the whole image as its boundary.
    EXPECT_EQ(strictlyReadImages(dir / "back.dwg"), (std::vector<std::pair<int, size_t>>{{0, 2}})) << log;

    // PNGOUT: the picture stands upright, its yellow half below its cyan half.
    const Picture picture = readPng(dir / "site-plan.png");
    ASSERT_EQ(picture.width, 500) << log;
    EXPECT_EQ(picture.at(250, 200), 0xFFFF00u) << log;
    EXPECT_EQ(picture.at(250, 100), 0x00FFFFu) << log;
    fs::remove_all(dir);
}

TEST(RasterCommandsOrva, AnImageAttachedThroughTheDialogOfAScript)
{
    fs::path dir;
    if (!freshFolder("orva-raster-dialog", dir)) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    const std::string script = "/usr/bin/python3 '" RASTER_COMMANDS_ORVA_TEST_DIR "/ezdxf_attach.py' ";
    ASSERT_EQ(std::system((script + "'" + dir.string() + "'").c_str()), 0);
    writeProfile(dir / "registry.db");

    // The file asked on the command line (a script runs), the dialog names the image, the engine asks
    // the point.
    std::ofstream(dir / "run.scr") << "!dialog\nexpect 132 { type 1078 \"plan\"; ok }\n!end\n"
                                   << "(c:imageattach)\n" << (dir / "detail.png").string() << "\n80,0\n"
                                   << "(c:-image \"L\" \"*\")\n"
                                   << "DXFOUT\n" << (dir / "out.dxf").string() << "\n";
    const std::string run = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                            "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" ORVA_BIN_DIR
                            "/MirenRasterSDS.dll' /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");
    EXPECT_NE(log.find("dialog MirenRasterRes.dll 132 ended: IDOK"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(14, ' ') + "plan      " + (dir / "detail.png").string() +
                       "\nTotal image instances: 1\n"),
              std::string::npos)
        << log;
    ASSERT_EQ(std::system((script + "read '" + (dir / "out.dxf").string() + "' > '" + (dir / "images.txt").string() +
                           "'").c_str()),
              0);
    EXPECT_EQ(readAll(dir / "images.txt"), "IMAGE 80,0,0 1,0 0,1 10,10 " + (dir / "detail.png").string() +
                                               "\nDEF plan " + (dir / "detail.png").string() + "\n")
        << log;
    fs::remove_all(dir);
}


TEST(RasterCommandsOrva, TheManagerOfAScriptSetsTheContrastOfADefinitionsInstances)
{
    fs::path dir;
    if (!freshFolder("orva-raster-manager", dir)) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    fs::create_directories(dir / "snapshots");
    const std::string script = "/usr/bin/python3 '" RASTER_COMMANDS_ORVA_TEST_DIR "/ezdxf_manager.py' ";
    ASSERT_EQ(std::system((script + "'" + dir.string() + "'").c_str()), 0);
    std::string first, second, third;
    std::istringstream(readAll(dir / "handles.txt")) >> first >> second >> third;
    writeProfile(dir / "registry.db");

    // The definition stays selected while its contrast is typed; Apply, a picture, OK. Then IMAGECLIP and
    // -IMAGE as commands.
    const std::string site = "Site  (" + (dir / "site.png").string() + ")";
    std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "manager.dxf").string() << "\n"
                                   << "!dialog\nexpect 129 { select 1014 \"" << site
                                   << "\"; type 1010 \"70\"; click 3; snapshot manager; ok }\n!end\n"
                                   << "IMAGE\n"
                                   << "IMAGECLIP\n#" << third << "\n\nNew\nRectangular\n0,40\n5,45\n"
                                   << "-IMAGE\nL\n*\n"
                                   << "SAVE\n" << (dir / "back.dwg").string() << "\n"
                                   << "DXFOUT\n" << (dir / "out.dxf").string() << "\n";
    const std::string run = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                            "' ORVA_UI_SNAPSHOTS='" + (dir / "snapshots").string() + "' timeout 120 '" ORVA_BIN_DIR
                            "/Orva.exe' /nologo /ld '" ORVA_BIN_DIR "/MirenRasterSDS.dll' /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");
    EXPECT_NE(log.find("dialog MirenRasterRes.dll 129 ended: IDOK"), std::string::npos) << log;
    EXPECT_NE(log.find("Total image instances: 3"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "snapshots" / "manager.png")) << log;

    // Saved and read back strictly: the Detail image clipped to a rectangle, the others whole.
    const std::vector<std::pair<int, size_t>> boundaries = strictlyReadImages(dir / "back.dwg");
    EXPECT_EQ(boundaries, (std::vector<std::pair<int, size_t>>{{0, 2}, {0, 2}, {1, 2}})) << log;
    // As ezdxf reads the DXF: contrast 70 on both Site images, their brightness as it was.
    ASSERT_EQ(std::system((script + "read '" + (dir / "out.dxf").string() + "' > '" + (dir / "images.txt").string() +
                           "'").c_str()),
              0);
    EXPECT_EQ(readAll(dir / "images.txt"), "Site 40 70 0 3 0\nSite 60 70 0 3 0\nDetail 50 50 0 7 1\n") << log;
    fs::remove_all(dir);
}
