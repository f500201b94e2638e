// What the engine asks of the host: the file search, configuration values, its string table and the
// command line.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

// The host's file search (a buffer of 4096 characters): its result code (5100 when found); on success the
// resolved path and whether it differs from the name, character for character. The outputs stay as they
// were on failure.
int32_t FindImageFile(const char16_t* name, std::u16string* resolved, bool* found, bool* changed);
// The same as a yes or no: false for a null name or one the search does not find.
bool ResolveImageFile(const char16_t* name, std::u16string& resolved);
// Text `id` of the host's table "RASTERUISTRINGS"; empty when it has none.
std::u16string RasterUiString(uint32_t id);
// The language resource library ("MirenRasterRes.dll") the application object loaded; null without one.
void SetRasterResources(HINSTANCE resources);
HINSTANCE RasterResources();
