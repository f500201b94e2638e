/*
 * Reads and writes single integers, texts and lengths under a registry key the caller has already
 * opened. A reader that fails returns false and leaves its output as it was, so callers set their
 * default first. The writers do nothing when the library function they need is not bound.
 */
#include "EditRegistry.h"

#include <cmath>

namespace {
// The library reads any value as bytes, a short text too: a number or a length is taken only from a value of
// its own size that is no text.
bool readExact(TzRegistry& registry, const char16_t* name, void* buffer, uint32_t size)
{
    char16_t probe[16];
    // Without GetTzString the text probe is skipped and ReadExactBin alone decides.
    if (registry.GetTzString && registry.GetTzString(name, probe, 16)) return false;
    return ReadExactBin(registry, name, buffer, size);
}
}  // namespace

bool ReadRegistryInt(TzRegistry& registry, const char16_t* name, int32_t& value)
{
    uint32_t stored = 0;
    if (!readExact(registry, name, &stored, sizeof stored)) return false;
    // Negative numbers survive the unsigned storage: 0xFFFFFFFF reads back as -1.
    value = static_cast<int32_t>(stored);
    return true;
}

bool ReadRegistryText(TzRegistry& registry, const char16_t* name, CString& value)
{
    char16_t buffer[100] = {};
    if (!registry.GetTzString || !registry.GetTzString(name, buffer, 100)) return false;
    // The last place is forced to zero, so at most 99 characters are taken.
    buffer[99] = 0;
    value = buffer;
    return true;
}

bool ReadRegistryLength(TzRegistry& registry, const char16_t* name, double& value)
{
    double stored = 0;
    // A stored NaN or infinity counts as no value.
    if (!readExact(registry, name, &stored, sizeof stored) || !std::isfinite(stored)) return false;
    value = stored;
    return true;
}

void WriteRegistryInt(TzRegistry& registry, const char16_t* name, int32_t value)
{
    const uint32_t stored = static_cast<uint32_t>(value);
    if (registry.SetTzDword) registry.SetTzDword(name, &stored);
}

void WriteRegistryText(TzRegistry& registry, const char16_t* name, const CString& value)
{
    if (registry.SetTzString) registry.SetTzString(name, value.GetString());
}

void WriteRegistryLength(TzRegistry& registry, const char16_t* name, double value)
{
    if (registry.SetTzBin) registry.SetTzBin(name, &value, sizeof value);
}
