// The host's services of the dialog and raster engines: colours, the profile's Config key, temporary
// vectors, view pixels and views, DIASTAT, slides, handles, and what the program exports by name.
#include <cmath>
#include <cstdio>

#include "DbCmColor.h"
#include "OvView.h"
#include "host_test_util.h"
#include "ui/gdi.h"

namespace {

class DialogServices : public HostTest {};

TEST_F(DialogServices, ColourIndexAndRgb)
{
    // Black is compared with the kit's own lookup, not with a fixed index, so the two palettes
    // have to agree.
    EXPECT_EQ(sds_getColorIndex(int32_t(OdCmEntityColor(0, 0, 0).color())), OdCmEntityColor::lookUpACI(0, 0, 0));
    EXPECT_EQ(sds_getColorIndex(int32_t(OdCmEntityColor(255, 0, 0).color())), 1);
    OdCmEntityColor index;
    index.setColorIndex(5);
    EXPECT_EQ(sds_getColorIndex(int32_t(index.color())), 5);
    EXPECT_EQ(sds_getrgbvalue(1), 0x0000FF);  // red in the low byte
    EXPECT_EQ(sds_getrgbvalue(5), 0xFF0000);
    // Indices outside 0 to 255 give 0, on both sides of the range.
    EXPECT_EQ(sds_getrgbvalue(-1), 0);
    EXPECT_EQ(sds_getrgbvalue(256), 0);
}

TEST_F(DialogServices, ConfigValuesOfTheProfile)
{
    HKEY key = nullptr;
    const std::u16string config = ovhost::hostUserKey() + u"\\Profiles\\Work\\Config";
    // The key is written before startHost, so the value is already in the profile when the host
    // starts with it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, config.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string value = u"64";
    // The size is in bytes and counts the terminating null: u"64" takes 3 units, 6 bytes.
    RegSetValueExW(key, u"MirenTmpCacheMaxSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * 2));
    RegCloseKey(key);
    startHost({}, u"Work");
    char16_t buffer[64] = u"";
    ASSERT_EQ(sds_getcfg(u"MirenTmpCacheMaxSize", buffer, 64), RTNORM);
    EXPECT_EQ(std::u16string(buffer), u"64");
    EXPECT_EQ(sds_getcfg(u"MirenTmpCache", buffer, 64), RTERROR);
    ASSERT_EQ(sds_setcfg(u"MirenTmpCache", u"/tmp/cache"), RTNORM);
    // A capacity of 4 includes the terminating null, so three characters fit. The value is cut and
    // the call still succeeds.
    ASSERT_EQ(sds_getcfg(u"MirenTmpCache", buffer, 4), RTNORM);
    EXPECT_EQ(std::u16string(buffer), u"/tm");
    // Kept in the key for the next session.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, config.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    char16_t stored[64] = {};
    // Holds back one character of the buffer, so the text stays terminated even if the stored
    // value has no null of its own.
    DWORD size = sizeof(stored) - 2, type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"MirenTmpCache", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::u16string(stored), u"/tmp/cache");
}

// Builds the list sds_grvecs takes: a colour, then points that are read in pairs, each pair one
// vector. The caller owns the chain and frees it with sds_relrb.
sds_resbuf* vectorList(int colour, std::initializer_list<std::pair<double, double>> points)
{
    sds_resbuf* head = sds_newrb(RTSHORT);
    head->resval.rint = int16_t(colour);
    sds_resbuf* at = head;
    for (auto [x, y] : points) {
        at->rbnext = sds_newrb(RTPOINT);
        at = at->rbnext;
        at->resval.rpoint[0] = x;
        at->resval.rpoint[1] = y;
    }
    return head;
}

TEST_F(DialogServices, TemporaryVectorsToggle)
{
    startHost();
    const size_t before = ovhost::shownVectors().size();
    sds_resbuf* two = vectorList(1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(sds_grvecs(two, nullptr), RTNORM);
    EXPECT_EQ(ovhost::shownVectors().size(), before + 2);
    sds_resbuf* first = vectorList(1, {{0, 0}, {1, 1}});
    // Drawing the same vector again in the same colour takes it off. Of the two shown, (0,0)-(1,1)
    // goes and the one ending at x = 3 stays.
    ASSERT_EQ(sds_grvecs(first, nullptr), RTNORM);
    ASSERT_EQ(ovhost::shownVectors().size(), before + 1);
    EXPECT_DOUBLE_EQ(ovhost::shownVectors().back().to.x, 3.0);
    // Through a matrix: moved by (10, 20).
    sds_matrix m = {{1, 0, 0, 10}, {0, 1, 0, 20}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The offsets stand in the last column of the matrix, so the vector now starts at (10, 20). It
    // no longer coincides with anything shown and is added.
    ASSERT_EQ(sds_grvecs(first, m), RTNORM);
    EXPECT_DOUBLE_EQ(ovhost::shownVectors().back().from.y, 20.0);
    // One point makes no pair, so the whole list is refused.
    sds_resbuf* odd = vectorList(2, {{0, 0}});
    EXPECT_EQ(sds_grvecs(odd, nullptr), RTERROR);
    sds_relrb(two);
    sds_relrb(first);
    sds_relrb(odd);
}

TEST_F(DialogServices, ViewPixelsAndViews)
{
    startHost();
    sds_point centre = {0, 0, 0};
    double x = 0, y = 0;
    ASSERT_EQ(sds_unlimit_ucs2pix_double(centre, &x, &y), RTNORM);
    // The world origin falls on the middle of a 1024 by 768 window.
    EXPECT_DOUBLE_EQ(x, 512.0);
    EXPECT_DOUBLE_EQ(y, 384.0);
    sds_point middle = {5, 6, 0};
    // Group 10 is the centre, 40 the height and 41 the width; the closing 0 ends the argument
    // list.
    sds_resbuf* view = sds_buildlist(10, middle, 40, 50.0, 41, 80.0, 0);
    ASSERT_NE(view, nullptr);
    const int before = ovhost::currentViewState().count;
    ASSERT_EQ(sds_setview(view, -1), RTNORM);
    sds_relrb(view);
    EXPECT_EQ(ovhost::currentViewState().count, before + 1);
    sds_resbuf rb{};
    ASSERT_EQ(sds_getvar(u"VIEWSIZE", &rb), RTNORM);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 50.0);
    // Away from the centre, beyond the window: not limited to it.
    sds_point far = {5 + 100, 6 - 50, 0};
    ASSERT_EQ(sds_unlimit_ucs2pix_double(far, &x, &y), RTNORM);
    // The height sets the scale: 768 / 50 = 15.36 pixels a unit. The point 100 units right of the
    // centre and 50 below it lands on (2048, 1152), outside the window, with y growing downward.
    EXPECT_NEAR(x, 512.0 + 100 * 768.0 / 50.0, 1e-9);
    EXPECT_NEAR(y, 384.0 + 50 * 768.0 / 50.0, 1e-9);
    EXPECT_EQ(sds_setview(nullptr, 0), RTERROR);
}

TEST_F(DialogServices, DialogStatusVariable)
{
    startHost();
    sds_resbuf rb{};
    ASSERT_EQ(sds_getvar(u"DIASTAT", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, 0);
    rb.resval.rint = 1;
    ASSERT_EQ(sds_setvar(u"DIASTAT", &rb), RTNORM);
    // A fresh buffer, so the 1 read back comes from the host and not from the value just passed
    // in.
    sds_resbuf back{};
    sds_getvar(u"DIASTAT", &back);
    EXPECT_EQ(back.resval.rint, 1);
}

TEST_F(DialogServices, SlidesAreDrawingsDrawnIntoTheRectangle)
{
    startHost();
    const std::u16string slide = path("slide.dwg");
    // The blank line ends LINE before SAVEAS starts. The drawing's extents are 100 by 50, the same
    // proportions as the rectangle below.
    ASSERT_EQ(run(u"LINE\n100,100\n200,150\n\nSAVEAS\n" + slide + u"\n"), 0) << out();
    HDC dc = CreateCompatibleDC(nullptr);
    RECT rect{10, 20, 110, 70};
    ASSERT_EQ(OrvaDrawSlide(slide.c_str(), dc, &rect), RTNORM);
    // Takes the operations recorded for the first drawing before the later calls use the same
    // device context.
    std::vector<ui::DrawOp> ops = ui::takeOps(dc);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Line);
    // The line fills the rectangle less its margin, y pointing down.
    EXPECT_GE(ops[0].from.x, 10);
    EXPECT_LE(ops[0].to.x, 110);
    // The line starts at its lower end, (100, 100), which is the larger y on the device.
    EXPECT_GT(ops[0].from.y, ops[0].to.y);
    EXPECT_EQ(OrvaDrawSlide(path("missing").c_str(), dc, &rect), RTERROR);
    // A name without extension finds the drawing.
    const std::u16string bare = slide.substr(0, slide.size() - 4);
    EXPECT_EQ(OrvaDrawSlide(bare.c_str(), dc, &rect), RTNORM);
    DeleteDC(dc);
}

TEST_F(DialogServices, HandlesWithinTheirCapacity)
{
    startHost();
    ASSERT_EQ(run(u"LINE\n0,0\n1,1\n\n"), 0) << out();
    sds_name last;
    ASSERT_EQ(sds_entlast(last), RTNORM);
    char16_t handle[32] = u"";
    ASSERT_EQ(sds_enthandle_s(last, handle, 32), RTNORM);
    EXPECT_FALSE(std::u16string(handle).empty());
    // One character has room for the null only. Unlike sds_getcfg, which cuts a long value, a
    // handle that does not fit is an error.
    EXPECT_EQ(sds_enthandle_s(last, handle, 1), RTERROR);
    sds_resbuf* list = sds_entget(last);
    ASSERT_NE(list, nullptr);
    // The list goes back unchanged, so this checks that what sds_entget returns is accepted as it
    // is.
    EXPECT_EQ(sds_entmod_ex(list, 1), RTNORM);
    sds_relrb(list);
    // sds_free has to accept memory that came from malloc.
    sds_free(std::malloc(16));
}

// The dialog engine looks these up in the program's own module.
TEST(DialogServicesProgram, OrvaExportsWhatTheEngineLooksUp)
{
    // Reads the dynamic symbol table, since a lookup by name at run time sees only the symbols
    // exported there.
    FILE* pipe = popen("nm -D --defined-only '" ORVA_BIN_DIR "/Orva.exe'", "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) symbols += line;
    pclose(pipe);
    // The " T " before the name asks for a defined global function, and the line end after it
    // keeps a longer name with the same beginning from matching. A C++ mangled name would not
    // match, so these need C linkage.
    for (const char* name : {"sds_getmainhwnd", "sds_findfile", "sds_getvar", "sds_setvar", "sds_getColorIndex",
                             "sds_getrgbvalue", "OrvaDrawSlide"})
        EXPECT_NE(symbols.find(std::string(" T ") + name + "\n"), std::string::npos) << name;
}

}  // namespace
