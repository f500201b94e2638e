// The look of a scheme hung at a bar cut, as the row dimensions and the scheme dialogs exchange it and as
// the settings section "SchemeCutParam" of "PvReoBarSummary" keeps it (the numbers as raw bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "TzRegistry.h"

struct SchemeCutParam {
  int32_t colorIndex = 0;
  int32_t colorRgb = 0;
  int32_t drawDiameter = 1;     // used as a flag
  int32_t describeSegments = 1; // used as a flag
  double gapFactor = 0.4;
  double textHeight = 0.002;
  double widthFactor = 1.0;
  char16_t segmentTextStyle[256] = u"STANDARD";

  // The defaults, then what the settings hold; a missing value keeps its default.
  SchemeCutParam() { readSettings(); }
  explicit SchemeCutParam(bool defaultsOnly) {
    if (!defaultsOnly) readSettings();
  }

  void readSettings() {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoBarSummary", u"SchemeCutParam")) return;
    readBytes(registry, u"ColACAD", &colorIndex, sizeof colorIndex);
    readBytes(registry, u"ColRGB", &colorRgb, sizeof colorRgb);
    readBytes(registry, u"DrawDiam", &drawDiameter, sizeof drawDiameter);
    readBytes(registry, u"DescSeg", &describeSegments, sizeof describeSegments);
    readBytes(registry, u"GapFactor", &gapFactor, sizeof gapFactor);
    readBytes(registry, u"Height", &textHeight, sizeof textHeight);
    readBytes(registry, u"WFactor", &widthFactor, sizeof widthFactor);
    // At most 255 characters, always terminated.
    char16_t name[256] = {};
    if (registry.GetTzString(u"SegTStyle", name, 256)) {
      name[255] = u'\0';
      std::memcpy(segmentTextStyle, name, sizeof name);
    }
    registry.CloseTzKey();
  }

private:
  static void readBytes(TzRegistry& registry, const char16_t* name, void* value, uint32_t size) {
    unsigned char bytes[8] = {};
    if (registry.GetTzBin(name, bytes, size)) std::memcpy(value, bytes, size);
  }
};

static_assert(sizeof(SchemeCutParam) == 552, "SchemeCutParam crosses modules with this layout");
static_assert(offsetof(SchemeCutParam, colorRgb) == 4, "layout");
static_assert(offsetof(SchemeCutParam, drawDiameter) == 8, "layout");
static_assert(offsetof(SchemeCutParam, describeSegments) == 12, "layout");
static_assert(offsetof(SchemeCutParam, gapFactor) == 16, "layout");
static_assert(offsetof(SchemeCutParam, textHeight) == 24, "layout");
static_assert(offsetof(SchemeCutParam, widthFactor) == 32, "layout");
static_assert(offsetof(SchemeCutParam, segmentTextStyle) == 40, "layout");
