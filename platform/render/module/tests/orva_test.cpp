// Orva.exe end to end with /ld SolidCommands.orx /ld PvRender.orx: a box and a sphere rendered by the
// scripted user, the picture saved and read back by an outside reader; nothing to render; a picture
// that cannot be written; a layout current.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RenderOrva : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orva-render-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the host with both modules over the script (after the shell's `limits`, when given); its output.
  std::string run(const std::string& script, const std::string& limits = "") {
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "cd '" + dir.string() + "' && " + limits + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' ORVA_UI_SNAPSHOTS='" + dir.string() + "' timeout 120 '" ORVA_BIN_DIR
                                "/Orva.exe' /nologo /ld SolidCommands.orx /ld PvRender.orx /b run.scr > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = readFile(dir / "out.txt");
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  fs::path dir;
};

std::string python(const std::string& program) {
  std::string out;
  FILE* p = ::popen(("/usr/bin/python3 -c \"" + program + "\" 2>&1").c_str(), "r");
  if (!p) return out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), p)) out += buffer.data();
  ::pclose(p);
  return out;
}

bool havePil() { return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0; }

const char* kBoxAndSphere = "BOX\n-20,-20\nCube\n40\nSPHERE\n30,25\n8\n";

}  // namespace

TEST_F(RenderOrva, ABoxAndASphereRenderedShownAndSaved) {
  const fs::path bmp = dir / "box.bmp";
  const std::string out = run(std::string(kBoxAndSphere) +
                              "RENDER\n!dialog\n"
                              "type 1004 \"4\"\ntype 1005 \"320\"\ntype 1006 \"240\"\nclick 1002\nsettle\n"
                              "snapshot render_box_sphere\n"
                              "file \"" + bmp.string() + "\"\nclick 1018\ncancel\n!end\n");
  EXPECT_NE(out.find("dialog PvRender.orx 101 \"Render\" opened"), std::string::npos) << out;
  EXPECT_NE(out.find("ended: IDCANCEL"), std::string::npos) << out;
  // A 24-bit file of the asked size: 54 bytes of headers and rows of 960 bytes.
  const std::string bytes = readFile(bmp);
  ASSERT_EQ(bytes.size(), 54u + 960u * 240u);
  EXPECT_EQ(bytes[28], 24);
  ASSERT_TRUE(fs::exists(dir / "render_box_sphere.png"));
  if (!havePil()) GTEST_SKIP() << "python3-pil is not installed";
  // The top of the white box faces the eye and the default light above it: 0.35 x 0.4 + 0.65 / pi x 4
  // in each channel; nothing is hit in the corners.
  EXPECT_EQ(python("from PIL import Image\n"
                   "im = Image.open('" + bmp.string() + "')\n"
                   "print(im.size, im.mode, im.getpixel((160, 120)), im.getpixel((0, 0)), im.getpixel((319, 239)))\n"),
            "(320, 240) RGB (246, 246, 246) (0, 0, 0) (0, 0, 0)\n");
  // The snapshot shows the picture (the box's lit top at the viewer's centre) on the grey viewer.
  const std::string shown = python("from PIL import Image\n"
                                   "im = Image.open('" + (dir / "render_box_sphere.png").string() + "').convert('RGB')\n"
                                   "w, h = im.size\n"
                                   "print(im.getpixel((30, 30)), max(im.getpixel((x, 250)) for x in range(300, 560)))\n");
  EXPECT_EQ(shown, "(128, 128, 128) (246, 246, 246)\n") << shown;
}

// Nothing the tracer can show: said at the command line, and no dialog opens.
TEST_F(RenderOrva, NothingToRenderIsSaidAndNoDialogOpens) {
  const char* const models[] = {
      "",                                                            // an empty model space
      "LINE\n0,0\n10,10\n\nCIRCLE\n5,5\n2\n",                       // curves only
      "POINTLIGHT\n!dialog\nclick 200\n!end\n0,0,10\n\n",              // a light only
      "BOX\n0,0\nCube\n4\nERASE\nL\n\n",                               // a solid, erased
  };
  for (const char* model : models) {
    const std::string out = run(std::string(model) + "RENDER\n!dialog\nclick 1002\nsnapshot never\n!end\n");
    EXPECT_NE(out.find("Nothing to render."), std::string::npos) << model << "\n" << out;
    EXPECT_EQ(out.find("dialog PvRender.orx 101"), std::string::npos) << model << "\n" << out;
    EXPECT_FALSE(fs::exists(dir / "never.png")) << model;
  }
}

TEST_F(RenderOrva, APictureThatCannotBeWrittenIsReportedWithItsName) {
  const std::string target = (dir / "missing" / "folder" / "x.bmp").string();
  const std::string out = run(std::string(kBoxAndSphere) +
                              "RENDER\n!dialog\ntype 1005 \"16\"\ntype 1006 \"12\"\nclick 1002\n"
                              "file \"" + target + "\"\nanswer ok\nclick 1018\ncancel\n!end\n");
  const size_t box = out.find("caption=\"Error\" text=\"The image could not be saved to ");
  ASSERT_NE(box, std::string::npos) << out;
  EXPECT_NE(out.find(target, box), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(RenderOrva, ALayoutCurrentOnlyPrintsTheMessage) {
  const std::string out = run(std::string(kBoxAndSphere) + "SETVAR\nTILEMODE\n0\nRENDER\n");
  EXPECT_NE(out.find("** Command only valid in Model space **"), std::string::npos) << out;
  EXPECT_EQ(out.find("dialog PvRender.orx 101"), std::string::npos) << out;
}

// MATERIALS by the scripted user: a half-transparent material for the sphere, a tiled image for the box
// (white: its file is no picture the raster services read), each dialog snapshotted; RENDER, SAVE, OPEN and RENDER again give
// the same picture, and the reopened drawing still names the materials.
TEST_F(RenderOrva, MaterialsMadeAppliedRenderedSavedAndRenderedAgain) {
  const std::string texture = (dir / "tiles.bmp").string();
  std::ofstream(texture) << "not read";
  auto render = [](const std::string& name) {
    return "RENDER\n!dialog\ntype 1005 \"64\"\ntype 1006 \"48\"\nclick 1002\nsettle\nsnapshot " + name +
           "\nfile \"" + name + ".bmp\"\nclick 1018\ncancel\n!end\n";
  };
  const std::string out = run(
      "SETVAR\nCECOLOR\n1\n" + std::string(kBoxAndSphere) + "VPOINT\n1,-1,1\n" + render("plain") +
      "MATERIALS\n!dialog\nsnapshot materials_new_drawing\n"
      "expect 103 { type 1009 \"Glass\"; check 1013 1; scroll 1014 5 50; snapshot edit_material_transparent; ok }\n"
      "click 1017\n"
      "expect 103 { type 1009 \"Tiles\"; file \"" + texture + "\"; click 1008; type 1032 \"10\"; type 1034 \"10\"; "
      "snapshot edit_material_image; ok }\n"
      "click 1017\nselect 1010 \"Tiles\"\nsnapshot materials_listed\nclick 1023\n!end\n"
      "ALL\n\n"
      "!dialog\nselect 1010 \"Glass\"\nclick 1023\n!end\nL\n\n"
      "!dialog\ncancel\n!end\n" +
      render("first") + "SAVE\nmaterials.dwg\nOPEN\nmaterials.dwg\n" + render("again"));
  EXPECT_NE(out.find("dialog PvRender.orx 102 \"New material\" opened"), std::string::npos) << out;
  EXPECT_NE(out.find("dialog PvRender.orx 103 \"NewMaterial\" opened"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  for (const char* picture : {"materials_new_drawing", "materials_listed", "edit_material_transparent", "edit_material_image"})
    EXPECT_TRUE(fs::exists(dir / (std::string(picture) + ".png"))) << picture;
  const std::string plain = readFile(dir / "plain.bmp"), first = readFile(dir / "first.bmp"), again = readFile(dir / "again.bmp");
  ASSERT_EQ(first.size(), 54u + 192u * 48u);
  EXPECT_EQ(first, again);
  // The materials change the picture: the glass sphere and the box's white texture over the red box.
  EXPECT_NE(first, plain);
}

namespace {
long brightness(const std::string& bmp) {
  long sum = 0;
  for (size_t i = 54; i < bmp.size(); ++i) sum += static_cast<unsigned char>(bmp[i]);
  return sum;
}
}  // namespace

// A point light placed after turning default lighting off, then a spot aimed at the box's side that faces
// +x: each light changes the picture, the spot's cone brightens it, and the saved drawing renders the same
// again.
TEST_F(RenderOrva, LightsPlacedRenderedSavedAndRenderedAgain) {
  auto render = [](const std::string& name) {
    return "RENDER\n!dialog\ntype 1005 \"64\"\ntype 1006 \"48\"\nclick 1002\nsettle\nsnapshot " + name +
           "\nfile \"" + name + ".bmp\"\nclick 1018\ncancel\n!end\n";
  };
  const std::string out = run(
      "SETVAR\nCECOLOR\n1\n" + std::string(kBoxAndSphere) + "VPOINT\n1,-1,1\n" + render("plain") +
      "POINTLIGHT\n!dialog\nsnapshot lighting_mode\nclick 200\n!end\n60,-60,80\nName\nKey\n\n" + render("point") +
      "SPOTLIGHT\n100,0,20\n20,0,20\nHotspot\n30\nFalloff\n45\n\n" + render("spot") +
      "SAVE\nlights.dwg\nOPEN\nlights.dwg\n" + render("again"));
  EXPECT_NE(out.find("\"Lighting mode\" opened"), std::string::npos) << out;
  EXPECT_NE(out.find("ended: 200"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  // The spot light asks no question: model space holds a light by then.
  EXPECT_EQ(out.find("\"Lighting mode\" opened"), out.rfind("\"Lighting mode\" opened")) << out;
  EXPECT_TRUE(fs::exists(dir / "lighting_mode.png"));
  const std::string plain = readFile(dir / "plain.bmp"), point = readFile(dir / "point.bmp"),
                    spot = readFile(dir / "spot.bmp"), again = readFile(dir / "again.bmp");
  ASSERT_EQ(spot.size(), 54u + 192u * 48u);
  EXPECT_TRUE(point != plain);
  EXPECT_TRUE(spot != point);
  EXPECT_GT(brightness(spot), brightness(point));
  EXPECT_TRUE(spot == again);
}

namespace {
// The pixels of a 24-bit picture that are not black.
long litPixels(const std::string& bmp) {
  long lit = 0;
  for (size_t i = 54; i + 2 < bmp.size(); i += 3) lit += bmp[i] || bmp[i + 1] || bmp[i + 2];
  return lit;
}
}  // namespace

// A box zoomed to its extents renders alike near the origin and away from it: two million units off in X
// and Y, a storey's height and two million units up in Z, and off in all three at once; in plan, seen from
// the south-east above and from the east (the eye stood beside the origin and saw the box far away as a
// dot; one at an elevation was behind it or beside it, and the picture was black).
TEST_F(RenderOrva, ABoxFarFromTheOriginRendersAsOneNearIt) {
  struct Case {
    const char* name;
    const char* corner;
  };
  const Case cases[] = {{"near", "0,0,0"},
                        {"far", "2000000,2000000,0"},
                        {"far the other way", "-3000000,-1000000,0"},
                        {"up a storey", "0,0,100"},
                        {"far up", "0,0,2000000"},
                        {"far every way", "2000000.3,-3000000.7,1500000.2"}};
  const char* views[] = {"0,0,1", "1,-1,1", "1,0,0"};
  for (const char* view : views) {
    long nearLit = 0, nearLight = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " from " + view);
      const std::string out =
          run(std::string("BOX\n") + c.corner + "\nCube\n30\nZOOM\nE\nVPOINT\n" + view +
              "\nRENDER\n!dialog\ntype 1005 \"320\"\ntype 1006 \"240\"\nclick 1002\nsettle\nfile \"box.bmp\"\n"
              "click 1018\ncancel\n!end\n");
      const std::string bmp = readFile(dir / "box.bmp");
      ASSERT_EQ(bmp.size(), 54u + 960u * 240u) << out;
      const long lit = litPixels(bmp), light = brightness(bmp);
      if (nearLit == 0) nearLit = lit, nearLight = light;
      // The box fills a good part of the picture (in plan and from the east all of it), as much as near the
      // origin, and its faces are lit as they are there.
      EXPECT_GT(lit, 320 * 240 / 4);
      EXPECT_NEAR(lit, nearLit, nearLit / 50.0);
      EXPECT_NEAR(light, nearLight, nearLight / 50.0);
    }
  }
}

// A picture larger than the memory the host may take (its address space held to 3 GB; 16384 x 16384
// needs more than that for its colours alone) is said in a box, and the dialog stays and renders a
// smaller one (the command failed with the allocation's error and the dialog was gone).
TEST_F(RenderOrva, APictureTooLargeForTheMemoryIsSaidAndASmallerOneRenders) {
  const std::string out = run(
      "BOX\n0,0\nCube\n30\nVPOINT\n1,-1,1\n"
      "RENDER\n!dialog\ntype 1005 \"16384\"\ntype 1006 \"16384\"\nclick 1002\nsettle\n"
      "type 1005 \"64\"\ntype 1006 \"48\"\nclick 1002\nsettle\nfile \"small.bmp\"\nclick 1018\ncancel\n!end\n",
      "ulimit -v 3000000;");
  EXPECT_NE(out.find("text=\"There is not enough memory to render a picture of 16384 x 16384.\""), std::string::npos)
      << out;
  EXPECT_EQ(readFile(dir / "small.bmp").size(), 54u + 192u * 48u) << out;
}

// A light read from a drawing file with a negative intensity factor (the prompt refuses one, a file may
// hold one) renders as one of factor 0, neither darker than that nor black, and the file read and written
// again keeps the factor it held.
TEST_F(RenderOrva, ALightReadWithANegativeIntensityRendersAsZeroAndKeepsIt) {
  const std::string render = "RENDER\n!dialog\ntype 1005 \"64\"\ntype 1006 \"48\"\nclick 1002\nsettle\nfile \"r.bmp\"\n"
                             "click 1018\ncancel\n!end\n";
  run(std::string(kBoxAndSphere) + "VPOINT\n1,-1,1\nPOINTLIGHT\n!dialog\nclick 200\n!end\n60,-60,80\nIntensity\n0.5\n\n"
      "DXFOUT\n" + (dir / "made.dxf").string() + "\n");
  // Where the light's factor is written: the value of its first 40 group (lines end in CR LF).
  auto factorAt = [](const std::string& dxf, size_t& value, size_t& end) {
    const size_t group = dxf.find("\n 40\r\n", dxf.find("\nAcDbLight\r\n"));
    if (group == std::string::npos) return false;
    value = group + 6;
    end = dxf.find('\r', value);
    return end != std::string::npos;
  };
  const std::string made = readFile(dir / "made.dxf");
  size_t value = 0, end = 0;
  ASSERT_TRUE(factorAt(made, value, end));
  ASSERT_EQ(made.substr(value, end - value), "0.5");
  auto renderWith = [&](const std::string& factor) {
    std::ofstream(dir / "light.dxf", std::ios::binary) << made.substr(0, value) + factor + made.substr(end);
    fs::remove(dir / "again.dxf");
    const std::string out = run("OPEN\n" + (dir / "light.dxf").string() + "\n" + render + "DXFOUT\n" +
                                (dir / "again.dxf").string() + "\n");
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    const std::string again = readFile(dir / "again.dxf");
    size_t at = 0, to = 0;
    EXPECT_TRUE(factorAt(again, at, to)) << out;
    if (to > at) EXPECT_EQ(std::stod(again.substr(at, to - at)), std::stod(factor)) << "the factor kept";
    return readFile(dir / "r.bmp");
  };
  const std::string zero = renderWith("0.0"), two = renderWith("2.0");
  ASSERT_EQ(zero.size(), 54u + 192u * 48u);
  EXPECT_GT(brightness(two), brightness(zero));
  for (const char* factor : {"-0.5", "-1.0", "-5.0", "-1e30"}) {
    SCOPED_TRACE(factor);
    EXPECT_TRUE(renderWith(factor) == zero);
  }
}
