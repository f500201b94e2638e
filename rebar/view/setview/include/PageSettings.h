// What the view page remembers under "CPageView" in the registry: the formwork outline and tool choices
// (DWORDs) and the camera of the preview (eight 8-byte doubles). Read whole into a local record and used
// only where a value is present and sound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ButtonGl.h"

class TzRegistry;

inline constexpr const char16_t* kPageSection = u"PvReoSetView";
inline constexpr const char16_t* kPageKey = u"CPageView";
inline constexpr const char16_t* kPageCameraNames[8] = {u"Width", u"Height", u"AngleX", u"AngleY",
                                                        u"AngleZ", u"TargetX", u"TargetY", u"TargetZ"};

// The stored values as bytes, each absent when the registry has none.
struct PageRawValues {
    std::optional<std::vector<uint8_t>> formwork, type;
    std::array<std::optional<std::vector<uint8_t>>, 8> camera;
};

struct PageSettings {
    std::optional<uint32_t> formwork, type;
    // Width and height together, or nothing; a size of 0 or below, or a value that is no finite number,
    // counts as missing.
    std::optional<std::pair<double, double>> size;
    // The three angles and the target point, only when all eight camera values are sound.
    std::optional<PreviewCamera> camera;
};

// A DWORD is 4 bytes and a double 8; any other length is missing.
PageSettings ParsePageSettings(const PageRawValues& raw);
// The key's values, from the open key of `registry`.
PageRawValues ReadPageRawValues(TzRegistry& registry);
// Opens the key, reads it whole and closes it; nothing when the registry library or the key is missing.
std::optional<PageSettings> LoadPageSettings();
// Writes the choices and, when given, the camera; false when the key cannot be opened.
bool SavePageSettings(uint32_t formwork, uint32_t type, const std::optional<PreviewCamera>& camera);
