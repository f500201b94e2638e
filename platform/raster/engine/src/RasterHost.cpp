/*
 * Wraps the host's file search and string table, and keeps the resource library handle in a
 * file-local global that the setter stores and the getter returns, without locking.
 */
#include "RasterHost.h"

#include <vector>

#include "OrvaCommon.h"
#include "sds.h"

int32_t FindImageFile(const char16_t* name, std::u16string* resolved, bool* found, bool* changed)
{
    std::vector<char16_t> buffer(4096, u'\0');
    const int32_t rc = sds_findfile(name, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (rc != RTNORM) return rc;
    const std::u16string path(buffer.data());
    if (found) *found = true;
    if (resolved) *resolved = path;
    // A null name counts as empty here, so a non-empty path found for it reports a change.
    if (changed) *changed = path != std::u16string(name ? name : u"");
    return rc;
}

bool ResolveImageFile(const char16_t* name, std::u16string& resolved)
{
    bool found = false;
    if (name) FindImageFile(name, &resolved, &found, nullptr);
    return found;
}

std::u16string RasterUiString(uint32_t id) { return __ResourceString(id, u"RASTERUISTRINGS").str(); }

namespace {
HINSTANCE g_resources = nullptr;
}

void SetRasterResources(HINSTANCE resources) { g_resources = resources; }
HINSTANCE RasterResources() { return g_resources; }
