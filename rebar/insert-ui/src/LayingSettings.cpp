/*
 * Reads and writes laying settings in the registry and keeps unusable stored values away from the
 * dialogs. Choices are checked against their highest index, and distances and counts are raised to
 * usable values. Most readers work on a key that the caller has opened, but ReadPlaneEndChoices
 * opens and closes its own.
 */
#include "LayingSettings.h"

#include <cstring>

#include "CallFunctions.h"
#include "InsertToPlaneData.h"
#include "TzRegistry.h"

namespace {
constexpr const char16_t* kPlaneSection = u"PvReoBar";
}

bool ReadStoredDouble(TzRegistry& registry, const char16_t* name, double& value)
{
    return ReadExactBin(registry, name, &value, sizeof value);
}

// On failure value is left untouched, so the caller's default stands. The comparison is unsigned,
// so a stored -1 reads as 4294967295 and is rejected along with indexes that are too high; last
// must not be negative.
bool ReadChoice(TzRegistry& registry, const char16_t* name, int32_t& value, int32_t last)
{
    uint32_t stored = 0;
    if (!ReadExactBin(registry, name, &stored, sizeof stored)) return false;
    if (stored > uint32_t(last)) return false;
    value = int32_t(stored);
    return true;
}

// Does nothing if the registry function is not bound. A negative value is stored as its bit
// pattern, which ReadChoice later rejects.
void WriteDword(TzRegistry& registry, const char16_t* name, int32_t value)
{
    const uint32_t stored = uint32_t(value);
    if (registry.SetTzDword) registry.SetTzDword(name, &stored);
}

void WriteDouble(TzRegistry& registry, const char16_t* name, double value)
{
    if (registry.SetTzBin) registry.SetTzBin(name, &value, sizeof value);
}

void ReadLayingPageSettings(TzRegistry& registry, LayingPageStored& s)
{
    ReadChoice(registry, u"Style", s.style, 3);
    ReadChoice(registry, u"DistanceR", s.distanceR, 2);
    ReadChoice(registry, u"FirstR", s.firstR, 1);
    ReadChoice(registry, u"LastR", s.lastR, 1);
    ReadChoice(registry, u"AngleR", s.angleR, 1);
    char16_t cut[100] = {};
    if (registry.GetTzString && registry.GetTzString(u"Cut", cut, 100)) {
        // Ends the text by force, in case the stored string filled the whole buffer.
        cut[99] = 0;
        s.cut = cut;
    }
    // The pairs hold pointers, so the loop corrects the members of s themselves.
    for (auto [name, value] : {std::pair{u"MinDistance", &s.minDistance}, std::pair{u"CenDistance", &s.cenDistance},
                               std::pair{u"MaxDistance", &s.maxDistance}}) {
        ReadStoredDouble(registry, name, *value);
        // Written as a negation so that a NaN is replaced as well as zero and negative values; the
        // two count checks below work the same way.
        if (!(*value > 0)) *value = 0.15;
    }
    ReadStoredDouble(registry, u"CountBars", s.countBars);
    if (!(s.countBars >= 2)) s.countBars = 2;
    ReadStoredDouble(registry, u"CountBarsM", s.countBarsM);
    if (!(s.countBarsM >= 1)) s.countBarsM = 1;
    ReadStoredDouble(registry, u"Angle", s.angle);
    // The flags let the caller tell a cover that was not stored from one stored as 0.
    s.hasFirstCover = ReadStoredDouble(registry, u"FirstCover", s.firstCover);
    s.hasLastCover = ReadStoredDouble(registry, u"LastCover", s.lastCover);
}

void ReadCurveModifySettings(TzRegistry& registry, CurveModifyStored& s)
{
    ReadChoice(registry, u"Modify", s.modify, 6);
    ReadChoice(registry, u"Measure", s.measure, 1);
    uint32_t flag = 0;
    // Any nonzero stored flag becomes 1, so skip holds only 0 or 1 after a successful read.
    if (ReadExactBin(registry, u"VynechatFlag", &flag, sizeof flag)) s.skip = flag != 0 ? 1 : 0;
    ReadStoredDouble(registry, u"Vynechat", s.skipLength);
}

void WriteCurveModifySettings(TzRegistry& registry, const CurveModifyStored& s)
{
    WriteDword(registry, u"Modify", s.modify);
    WriteDword(registry, u"Measure", s.measure);
    WriteDword(registry, u"VynechatFlag", s.skip);
    WriteDouble(registry, u"Vynechat", s.skipLength);
}

// The end choices are not stored directly but follow from the plane settings and their type. If
// the key does not open, type 0 and a newly constructed plane object supply them.
void ReadPlaneEndChoices(TzRegistry& registry, int32_t& firstR, int32_t& lastR)
{
    uint32_t type = 0;
    CInsertToPlaneData plane;
    const std::u16string key = LayingKey(u"InsertToPlane");
    if (registry.openTzKey(kPlaneSection, key.c_str())) {
        ReadExactBin(registry, u"Type", &type, sizeof type);
        plane.read(registry);
        if (registry.CloseTzKey) registry.CloseTzKey();
    }
    firstR = plane.getEdge1Given(int32_t(type));
    lastR = plane.getEdge2Given(int32_t(type));
}

std::u16string LayingKey(const char16_t* name)
{
    // The zeroed buffer holds 64 characters including the terminator, which limits the name plus
    // its suffix to 63.
    char16_t key[64] = {};
    AppendStandardSuffix(name, key, 64);
    return key;
}
