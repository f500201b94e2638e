// Writes the browser's icons (16 x 16 and 32 x 32, 32 bits with their mask) into the folder given: small
// pictograms of the section shapes, the folders, a side view and the toolbar's switches.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Square canvas of 0xAARRGGBB pixels, stored row by row from the top. It starts at 0, fully
// transparent, and a pixel left or reset to 0 becomes a hole in the finished icon.
struct Image {
    int size;
    std::vector<uint32_t> argb;
    explicit Image(int s) : size(s), argb(static_cast<size_t>(s * s), 0) {}
    // Fills what the shape holds, in coordinates from 0 to 1 across the icon, y down.
    void fill(uint32_t colour, const std::function<bool(double, double)>& inside)
    {
        // Each pixel is tested at its centre, so at size 16 the first is tried at 0.03125 and the
        // last at 0.96875. Colours replace each other without blending, so the order of the calls
        // decides what stays visible.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (inside((x + 0.5) / size, (y + 0.5) / size)) argb[static_cast<size_t>(y * size + x)] = colour;
    }
    // The right and bottom edges are excluded, so rectangles sharing an edge do not overlap. From
    // 0.15 to 0.85 at size 16 this fills columns 2 to 13.
    void rect(uint32_t colour, double x0, double y0, double x1, double y1)
    {
        fill(colour, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }
    void disc(uint32_t colour, double cx, double cy, double r)
    {
        fill(colour, [=](double x, double y) { return std::hypot(x - cx, y - cy) < r; });
    }
};

// The top byte is the alpha; FF makes each of these opaque and keeps it out of the mask.
constexpr uint32_t kSteel = 0xFF3C5A78, kLight = 0xFF8FB4D8, kFolder = 0xFFE8B84A, kDark = 0xFF202020,
                   kWhite = 0xFFFFFFFF, kBlue = 0xFF2060C0;

using Painter = std::function<void(Image&)>;

void shapeI(Image& i)
{
    i.rect(kSteel, 0.15, 0.1, 0.85, 0.25);
    i.rect(kSteel, 0.42, 0.25, 0.58, 0.75);
    i.rect(kSteel, 0.15, 0.75, 0.85, 0.9);
}
void shapeU(Image& i)
{
    i.rect(kSteel, 0.2, 0.1, 0.8, 0.25);
    i.rect(kSteel, 0.2, 0.25, 0.36, 0.75);
    i.rect(kSteel, 0.2, 0.75, 0.8, 0.9);
}
void shapeL(Image& i)
{
    i.rect(kSteel, 0.2, 0.1, 0.36, 0.9);
    i.rect(kSteel, 0.2, 0.74, 0.85, 0.9);
}
void shapeT(Image& i)
{
    i.rect(kSteel, 0.12, 0.12, 0.88, 0.28);
    i.rect(kSteel, 0.42, 0.28, 0.58, 0.9);
}
void ring(Image& i)
{
    i.disc(kSteel, 0.5, 0.5, 0.4);
    // Colour 0 erases the middle back to transparent, so this has to follow the larger disc. The
    // wall left is 0.14 of the icon wide.
    i.disc(0, 0.5, 0.5, 0.26);
}
void hollowBox(Image& i)
{
    i.rect(kSteel, 0.12, 0.12, 0.88, 0.88);
    // Cut out after the full square, leaving walls 0.16 wide.
    i.rect(0, 0.28, 0.28, 0.72, 0.72);
}
// The tab reaches slightly into the body, so no gap opens between them at either size. The open
// folder adds a lighter front that must be painted last to cover the body.
void folder(Image& i, bool open)
{
    i.rect(kFolder, 0.08, 0.2, 0.45, 0.32);
    i.rect(kFolder, 0.08, 0.3, 0.92, 0.85);
    if (open) i.rect(0xFFF6D67A, 0.18, 0.42, 0.98, 0.85);
}
void sideView(Image& i)
{
    i.rect(kSteel, 0.05, 0.3, 0.95, 0.7);
    i.rect(kLight, 0.05, 0.38, 0.95, 0.44);
    i.rect(kLight, 0.05, 0.56, 0.95, 0.62);
}
void reportList(Image& i)
{
    for (int row = 0; row < 4; ++row) {
        // The rows start at 0.12, 0.32, 0.52 and 0.72, so the last bullet ends at 0.85, still
        // inside the icon.
        const double y = 0.12 + row * 0.2;
        i.rect(kBlue, 0.08, y, 0.24, y + 0.13);
        i.rect(kDark, 0.32, y + 0.03, 0.92, y + 0.1);
    }
}
void largeIcons(Image& i)
{
    // Squares 0.35 wide at a step of 0.45 span 0.1 to 0.45 and 0.55 to 0.9, with a gap of 0.1
    // between them.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            i.rect(kBlue, 0.1 + column * 0.45, 0.1 + row * 0.45, 0.45 + column * 0.45, 0.45 + row * 0.45);
}
void detailsText(Image& i)
{
    i.rect(kWhite, 0.1, 0.08, 0.9, 0.92);
    for (int row = 0; row < 3; ++row) i.rect(kDark, 0.2, 0.22 + row * 0.22, 0.8, 0.3 + row * 0.22);
}
void preview(Image& i)
{
    i.rect(kDark, 0.05, 0.1, 0.95, 0.9);
    i.rect(kWhite, 0.3, 0.22, 0.7, 0.3);
    i.rect(kWhite, 0.46, 0.3, 0.54, 0.7);
    i.rect(kWhite, 0.3, 0.7, 0.7, 0.78);
}

// Low byte first whatever the machine's own byte order, as icon files require: 0x0102 is written
// as 02 01.
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// One entry's picture: the bitmap header, the colours from the bottom row up, then the mask.
std::vector<uint8_t> bitmap(const Image& image)
{
    std::vector<uint8_t> out;
    const int s = image.size;
    // Mask rows hold one bit per pixel and are padded to 32 bits; both 16 and 32 pixels come to 4
    // bytes.
    const int maskRow = ((s + 31) / 32) * 4;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(s));
    // An icon's header counts the colour rows and the mask rows together, so a 16 pixel picture
    // states 32.
    put32(out, static_cast<uint32_t>(2 * s));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    // For 16 pixels this is 1024 bytes of colour plus 64 of mask, 1088 in all.
    put32(out, static_cast<uint32_t>(s * s * 4 + maskRow * s));
    for (int k = 0; k < 4; ++k) put32(out, 0);
    for (int y = s - 1; y >= 0; --y)
        for (int x = 0; x < s; ++x) put32(out, image.argb[static_cast<size_t>(y * s + x)]);
    for (int y = s - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(maskRow), 0);
        // A set bit marks a transparent pixel, with the leftmost pixel in the highest bit: x = 10
        // sets 0x20 in byte 1.
        for (int x = 0; x < s; ++x)
            if ((image.argb[static_cast<size_t>(y * s + x)] >> 24) == 0) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Paints the pictogram afresh at each size instead of scaling one, then assembles the directory
// header, one 16-byte entry per picture, and the pictures themselves.
bool write(const std::string& path, const Painter& paint)
{
    std::vector<std::vector<uint8_t>> pictures;
    for (int size : {16, 32}) {
        Image image(size);
        paint(image);
        pictures.push_back(bitmap(image));
    }
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(pictures.size()));
    // Pictures follow the 6-byte header and the two entries, so the first lies at 38. It takes 40
    // + 1088 = 1128 bytes, which puts the second at 1166.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    // Must list the same sizes in the same order as the painting loop above, since entries are
    // matched to pictures by index.
    const int sizes[] = {16, 32};
    for (size_t k = 0; k < pictures.size(); ++k) {
        out.push_back(static_cast<uint8_t>(sizes[k]));
        out.push_back(static_cast<uint8_t>(sizes[k]));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(pictures[k].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(pictures[k].size());
    }
    for (const auto& p : pictures) out.insert(out.end(), p.begin(), p.end());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace

// Exits with 2 on a wrong argument count and with 1 at the first icon that fails; icons written
// before it stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The id becomes part of the file name, so 200 gives steel_200.ico. Two ids may share one
    // painter, as 200 and 204 do.
    const struct {
        int id;
        Painter paint;
    } icons[] = {
        {200, shapeI}, {202, reportList}, {203, largeIcons}, {204, shapeI}, {205, [](Image& i) { folder(i, false); }},
        {206, [](Image& i) { folder(i, true); }}, {207, detailsText}, {209, preview}, {210, sideView},
        {211, shapeU}, {212, shapeL}, {213, shapeT}, {214, ring}, {215, hollowBox},
        {216, [](Image& i) { i.disc(kSteel, 0.5, 0.5, 0.4); }}, {217, [](Image& i) { i.rect(kSteel, 0.15, 0.15, 0.85, 0.85); }},
    };
    for (const auto& icon : icons) {
        const std::string path = dir + "/steel_" + std::to_string(icon.id) + ".ico";
        if (!write(path, icon.paint)) {
            std::fprintf(stderr, "make_icons: %s cannot be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
