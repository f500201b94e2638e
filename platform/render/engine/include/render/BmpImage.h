// The float picture of a render: rows of colours, the 32-bit pixels the viewer shows, the 24-bit BMP file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Color.h"

#pragma pack(push, 2)
struct BmpFileHeader {
    uint16_t type;       // "BM"
    uint32_t size;       // the whole file
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t offBits;    // where the pixel rows start
};
struct BmpInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;      // positive: rows stored bottom-up
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BmpFileHeader) == 14);
static_assert(offsetof(BmpFileHeader, size) == 2 && offsetof(BmpFileHeader, offBits) == 10);
static_assert(sizeof(BmpInfoHeader) == 40);
static_assert(offsetof(BmpInfoHeader, width) == 4 && offsetof(BmpInfoHeader, bitCount) == 14 &&
              offsetof(BmpInfoHeader, sizeImage) == 20 && offsetof(BmpInfoHeader, clrImportant) == 36);

class BmpImage {
public:
    BmpImage(int32_t w, int32_t h);
    BmpImage(const BmpImage&) = delete;
    BmpImage& operator=(const BmpImage&) = delete;
    ~BmpImage();

    // Row 0 is the bottom of the view: it goes into the last row of the picture.
    void setPixel(int32_t row, int32_t column, const FloatRgb& c);
    // width x height x 4 bytes B, G, R, 0, from the top row down.
    void toBgrx(std::unique_ptr<uint8_t[]>& out) const;
    // False when the file could not be written whole.
    bool saveBmp(const std::string& path) const;

    const FloatRgb& pixel(int32_t row, int32_t column) const { return rows[row][column]; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    const BmpFileHeader& fileHeaderRecord() const { return *fileHeader; }
    const BmpInfoHeader& infoHeaderRecord() const { return *infoHeader; }

private:
    std::vector<std::vector<FloatRgb>> rows;  // row 0 is the top
    int32_t width;
    int32_t height;
    BmpFileHeader* fileHeader;
    BmpInfoHeader* infoHeader;
};

// A colour component as a byte: times 255, truncated toward zero, kept within a byte.
uint8_t colorByte(float component);
