// The plot-style table file: a 60-byte head, then the body text compressed as one zlib stream.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "OvPsPlotStyleServices.h"

static_assert(std::endian::native == std::endian::little, "the head is stored little-endian as it stands");

struct OvPsFileLengths {
  uint32_t uncompressed;  // bytes of the body text
  uint32_t compressed;    // bytes of the zlib stream that follows the head
};
static_assert(sizeof(OvPsFileLengths) == 8);

struct OvPsFileHead {
  char text[48];     // "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec" (STBVER1 for a named table)
  uint8_t mark[4];   // 31 B1 48 49 after the colour-dependent text, 20 2E 5A 74 after the named one
  OvPsFileLengths lengths;
};
static_assert(sizeof(OvPsFileHead) == 60);
static_assert(offsetof(OvPsFileHead, mark) == 48);
static_assert(offsetof(OvPsFileHead, lengths) == 52);
static_assert(offsetof(OvPsFileHead, lengths) + offsetof(OvPsFileLengths, uncompressed) == 52);
static_assert(offsetof(OvPsFileHead, lengths) + offsetof(OvPsFileLengths, compressed) == 56);

// The head of a table of that kind, lengths 0.
OvPsFileHead ovpsFileHead(bool colorDependent);

// A new table read from the stream, null when a length is 0 or the body does not decompress.
OvPsPlotStyleTablePtr ovpsReadPlotStyleTable(OdStreamBuf* stream);
void ovpsWritePlotStyleTable(OdStreamBuf* stream, const OvPsPlotStyleTable* table);
