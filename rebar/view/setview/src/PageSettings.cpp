/*
 * Loads and saves the page's radio choices and preview camera in the registry. Loading has two
 * steps: raw bytes are copied out while the key is open, then they are checked and converted with
 * no registry access. A missing or malformed value becomes an empty optional, so one bad entry
 * doesn't discard the others.
 */
#include "PageSettings.h"

#include <cmath>
#include <cstring>

#include "TzRegistry.h"

namespace {

// Only an entry of exactly four bytes counts. The copy avoids reading an integer from a byte
// buffer through a cast pointer.
std::optional<uint32_t> dwordOf(const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes || bytes->size() != sizeof(uint32_t)) return std::nullopt;
    uint32_t value;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
}

// NaN and infinity are refused as well as a wrong size, so they never reach the camera.
std::optional<double> doubleOf(const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes || bytes->size() != sizeof(double)) return std::nullopt;
    double value;
    std::memcpy(&value, bytes->data(), sizeof value);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::vector<uint8_t>> readBin(TzRegistry& registry, const char16_t* name, uint32_t size)
{
    std::vector<uint8_t> bytes(size);
    if (!ReadExactBin(registry, name, bytes.data(), size)) return std::nullopt;
    return bytes;
}

// The number is turned back into bytes so that it passes through the same raw form and size check
// as the binary values.
std::optional<std::vector<uint8_t>> readDword(TzRegistry& registry, const char16_t* name)
{
    uint32_t value = 0;
    if (!registry.GetTzDword || !registry.GetTzDword(name, &value)) return std::nullopt;
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

}  // namespace

// The size needs a positive width and height, and the camera needs all eight values. With width
// 100, height 50 and no angleY, the size is (100, 50) and the camera stays empty. Formwork and
// type aren't range checked here; CPageView::loadSettings does that.
PageSettings ParsePageSettings(const PageRawValues& raw)
{
    PageSettings s;
    s.formwork = dwordOf(raw.formwork);
    s.type = dwordOf(raw.type);
    std::optional<double> v[8];
    for (int i = 0; i < 8; ++i) v[i] = doubleOf(raw.camera[static_cast<size_t>(i)]);
    if (v[0] && v[1] && *v[0] > 0 && *v[1] > 0) s.size = std::make_pair(*v[0], *v[1]);
    bool all = s.size.has_value();
    for (int i = 2; i < 8; ++i) all = all && v[i].has_value();
    if (all) {
        PreviewCamera c;
        c.width = *v[0], c.height = *v[1];
        c.angleX = *v[2], c.angleY = *v[3], c.angleZ = *v[4];
        c.targetX = *v[5], c.targetY = *v[6], c.targetZ = *v[7];
        s.camera = c;
    }
    return s;
}

PageRawValues ReadPageRawValues(TzRegistry& registry)
{
    PageRawValues raw;
    raw.formwork = readDword(registry, u"Formwork");
    raw.type = readDword(registry, u"Type");
    for (size_t i = 0; i < 8; ++i) raw.camera[i] = readBin(registry, kPageCameraNames[i], sizeof(double));
    return raw;
}

std::optional<PageSettings> LoadPageSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kPageSection, kPageKey)) return std::nullopt;
    const PageRawValues raw = ReadPageRawValues(registry);
    registry.CloseTzKey();
    return ParsePageSettings(raw);
}

// Without a camera the eight stored camera values are left as they were. False means that the key
// could not be opened and nothing was written.
bool SavePageSettings(uint32_t formwork, uint32_t type, const std::optional<PreviewCamera>& camera)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kPageSection, kPageKey)) return false;
    registry.SetTzDword(u"Formwork", &formwork);
    registry.SetTzDword(u"Type", &type);
    if (camera) {
        const double values[8] = {camera->width,  camera->height,  camera->angleX,  camera->angleY,
                                  camera->angleZ, camera->targetX, camera->targetY, camera->targetZ};
        for (size_t i = 0; i < 8; ++i) registry.SetTzBin(kPageCameraNames[i], &values[i], sizeof(double));
    }
    registry.CloseTzKey();
    return true;
}
