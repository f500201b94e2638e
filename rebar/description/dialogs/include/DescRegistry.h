// The stored settings of the description dialogs below section "Description" of the application key. A
// value is taken only in the type and size the dialogs write it; any other leaves its member as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DescPreview.h"
#include "TzRegistry.h"
#include "win/types.h"

inline constexpr const char16_t* kDescRegistrySection = u"Description";

// A 32-bit value of exactly 4 bytes.
std::optional<uint32_t> ReadDescDword(TzRegistry& registry, const char16_t* name);
// An 8-byte floating value.
std::optional<double> ReadDescDouble(TzRegistry& registry, const char16_t* name);
// A text value of at most `room` - 1 characters.
std::optional<std::u16string> ReadDescText(TzRegistry& registry, const char16_t* name, size_t room);
// "WinPos": the normal-position rectangle, 16 bytes.
std::optional<RECT> ReadDescWindowPos(TzRegistry& registry);
void WriteDescDword(TzRegistry& registry, const char16_t* name, uint32_t value);
void WriteDescWindowPos(TzRegistry& registry, HWND window);

// The settings of the mask dialog ("Manual desc"), each present only when found.
struct ManualDescSettings {
    std::optional<RECT> position;
    std::optional<uint32_t> refLine, withoutRefLine, inCircleOrBox;
    std::optional<std::u16string> mask;
};
// Nothing when the key cannot be opened.
std::optional<ManualDescSettings> ReadManualDescSettings();
ManualDescSettings ReadManualDescSettings(TzRegistry& registry);

// The settings of the automatic description dialog ("Auto desc"): the five kind checks, the minimum bars,
// the angle in radians and the droop check.
struct AutoDescSettings {
    std::optional<uint32_t> barPerp, barPara, barArb, rowPerp, rowPara, minBars, droopBar;
    std::optional<double> angle;
};
AutoDescSettings ReadAutoDescSettings(TzRegistry& registry);

// The settings of the row description dialog ("Row description").
struct RowDescSettings {
    std::optional<RECT> position;
    std::optional<uint32_t> suppressFirst, suppressLast, distType, bitmapType, droopBar;
};
RowDescSettings ReadRowDescSettings(TzRegistry& registry);
