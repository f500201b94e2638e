#include "DescRegistry.h"

#include <iterator>

#include "ui/user.h"

static_assert(sizeof(RECT) == 16, "WinPos holds four 32-bit coordinates");

namespace {
// The library reads a text value as bytes too: one that it also reads as text is not a number or a block.
bool isText(TzRegistry& registry, const char16_t* name)
{
    char16_t probe[kMaskRoom];
    return registry.GetTzString && registry.GetTzString(name, probe, static_cast<int32_t>(std::size(probe)));
}
}  // namespace

std::optional<uint32_t> ReadDescDword(TzRegistry& registry, const char16_t* name)
{
    uint32_t value = 0;
    if (isText(registry, name) || !ReadExactBin(registry, name, &value, sizeof value)) return std::nullopt;
    return value;
}

std::optional<double> ReadDescDouble(TzRegistry& registry, const char16_t* name)
{
    double value = 0;
    if (isText(registry, name) || !ReadExactBin(registry, name, &value, sizeof value)) return std::nullopt;
    return value;
}

std::optional<std::u16string> ReadDescText(TzRegistry& registry, const char16_t* name, size_t room)
{
    if (!registry.GetTzString || room == 0) return std::nullopt;
    std::u16string text(room, u'\0');
    if (!registry.GetTzString(name, text.data(), static_cast<int32_t>(room))) return std::nullopt;
    text[room - 1] = 0;
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::optional<RECT> ReadDescWindowPos(TzRegistry& registry)
{
    RECT r{};
    if (isText(registry, u"WinPos") || !ReadExactBin(registry, u"WinPos", &r, sizeof r)) return std::nullopt;
    return r;
}

void WriteDescDword(TzRegistry& registry, const char16_t* name, uint32_t value)
{
    if (registry.SetTzDword) registry.SetTzDword(name, &value);
}

void WriteDescWindowPos(TzRegistry& registry, HWND window)
{
    // The dialogs cannot be minimised or maximised: their window rectangle is their normal position.
    RECT r{};
    if (!::GetWindowRect(window, &r) || !registry.SetTzBin) return;
    registry.SetTzBin(u"WinPos", &r, sizeof r);
}

ManualDescSettings ReadManualDescSettings(TzRegistry& registry)
{
    ManualDescSettings s;
    s.position = ReadDescWindowPos(registry);
    s.refLine = ReadDescDword(registry, u"Recline");
    s.withoutRefLine = ReadDescDword(registry, u"WithoutRefline");
    s.inCircleOrBox = ReadDescDword(registry, u"InCircleOrBox");
    s.mask = ReadDescText(registry, u"Mask", kMaskRoom);
    return s;
}

AutoDescSettings ReadAutoDescSettings(TzRegistry& registry)
{
    AutoDescSettings s;
    s.barPerp = ReadDescDword(registry, u"BarPerp");
    s.barPara = ReadDescDword(registry, u"BarPara");
    s.barArb = ReadDescDword(registry, u"BarArb");
    s.rowPerp = ReadDescDword(registry, u"RowPerp");
    s.rowPara = ReadDescDword(registry, u"RowPara");
    s.minBars = ReadDescDword(registry, u"MinBars");
    s.angle = ReadDescDouble(registry, u"Angle");
    s.droopBar = ReadDescDword(registry, u"DroopBar");
    return s;
}

RowDescSettings ReadRowDescSettings(TzRegistry& registry)
{
    RowDescSettings s;
    s.position = ReadDescWindowPos(registry);
    s.suppressFirst = ReadDescDword(registry, u"SuppressFirst");
    s.suppressLast = ReadDescDword(registry, u"SuppressLast");
    s.distType = ReadDescDword(registry, u"DistType");
    s.bitmapType = ReadDescDword(registry, u"BitmapType");
    s.droopBar = ReadDescDword(registry, u"DroopBar");
    return s;
}

std::optional<ManualDescSettings> ReadManualDescSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kDescRegistrySection, u"Manual desc")) return std::nullopt;
    ManualDescSettings s = ReadManualDescSettings(registry);
    registry.CloseTzKey();
    return s;
}
