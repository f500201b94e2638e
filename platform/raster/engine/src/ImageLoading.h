// How an image file is read: GDI+ decoders for what they know, format plug-in libraries ("Mrn*.dll" in
// the program's folder and its "MrnExt") for the rest; the text of supported formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/gdiplus.h"
#include "win/module.h"
#include "win/types.h"

class CMirenBitmapCashBase;

struct FormatGroup {
    std::vector<std::u16string> patterns;
    std::u16string description;
};

struct PluginNode {
    std::u16string pattern;  // always begins with "*"
    HMODULE library = nullptr;
};

inline constexpr int32_t kPluginInterfaceVersion = 20071111;
inline constexpr size_t kFilterCapacity = 8192;

// A new, opened entry for the path (unopened when nothing reads it); none for a null path.
CMirenBitmapCashBase* OpenImageCache(const char16_t* path);
// Searches both folders and registers every plug-in; gives the new node count. The caller holds the
// plug-in lock.
size_t DiscoverPlugins();
// The GDI+ decoders' patterns and groups, taken once after GDI+ started.
void ListImageDecoders();
// A bitmap for the file (a plug-in's for .ecw, .ers and .ntf, otherwise GDI+'s, which may carry an error
// status); `owned` set when the caller must delete it. None for a null path.
Gdiplus::Bitmap* LoadGdiplusBitmap(const char16_t* path, bool* owned);
std::u16string SupportedFormatsText(bool extensionsOnly);
// The configuration callback every plug-in receives.
extern "C" int32_t ConfigQuery(const char16_t* name, char16_t* buffer, int32_t size);

// Splits a plug-in's format text (pattern lists and descriptions separated by commas, patterns by
// semicolons, empty parts skipped) into groups; at most `capacity` characters are read.
std::vector<FormatGroup> ParseFormatText(const char16_t* text, size_t capacity);
// The library of the first node whose pattern (from its second character on) equals the path's
// extension without regard to case; null when none.
HMODULE PluginForPath(const std::u16string& path);

// An export of a plug-in library as the function type it has; null when the library lacks it.
template <typename F>
F PluginFunction(HMODULE library, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The lists, for the tests and the monitor window.
const std::vector<PluginNode>& PluginNodes();
const std::vector<FormatGroup>& PluginGroups();
const std::vector<std::u16string>& DecoderExtensions();
// Forgets the plug-in nodes and the decoder lists (the libraries stay loaded), as at unload.
void ClearImageLoading();
