/*
 * Opens image files for the cache and for direct GDI+ use, choosing between GDI+ decoders and
 * format plug-ins. DiscoverPlugins fills the plug-in lists when a lookup finds no nodes, and
 * ListImageDecoders fills the decoder lists. OpenImageCache tries the built-in entry first and
 * turns to a plug-in when that fails, while LoadGdiplusBitmap asks plug-ins first for three
 * extensions. All the lists sit in one shared object, and the open, load and format-text functions
 * hold PluginLock while they use it.
 */
#include "ImageLoading.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ExternalCache.h"
#include "ImageCache.h"
#include "RasterHost.h"
#include "raster/RasterPlugin.h"
#include "sds.h"
#include "win/file.h"
#include "win/module.h"
#include "win/text.h"

using namespace Gdiplus;

namespace {

struct Lists {
    std::vector<PluginNode> nodes;  // newest first
    std::vector<std::u16string> pluginPatterns;
    std::vector<FormatGroup> pluginGroups;
    std::vector<std::u16string> decoderExtensions;
    std::vector<FormatGroup> decoderGroups;
};
Lists& lists()
{
    // The object is never deleted, so code that runs while static objects are destroyed can still
    // reach the lists.
    static Lists* l = new Lists;
    return *l;
}

constexpr const char16_t* kKnownNames[] = {u"BMP", u"TIF",  u"TIFF", u"JPG", u"JPEG", u"PNG", u"JPE",
                                           u"JFIF", u"DIB", u"RLE",  u"GIF", u"GFA",  u"GIFF", u"EMF",
                                           u"EMZ", u"ICO",  u"WMF",  u"WMZ", u"ecw",  u"ers", u"ntf"};

bool holdsKnownName(const std::u16string& text)
{
    // A case-sensitive substring match: "*.TIF;*.TIFF" passes through TIF, while "*.png" holds
    // none of the names.
    return std::any_of(std::begin(kKnownNames), std::end(kKnownNames),
                       [&](const char16_t* n) { return text.find(n) != std::u16string::npos; });
}

// The extension as _wsplitpath gives it: from the last dot of the last component, dot included.
std::u16string extensionOf(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"\\/:");
    const size_t dot = path.rfind(u'.');
    // A dot before the last separator belongs to a folder name: "C:\maps.old\plan" has no
    // extension.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    return path.substr(dot);
}

// Parts between separators, empty ones skipped (as wcstok splits).
std::vector<std::u16string> split(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos) end = text.size();
        // Each part is therefore at least one character long, and ParseFormatText relies on this
        // when it looks at the first one. "a;;b" gives "a" and "b".
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::u16string joined(const std::vector<std::u16string>& parts)
{
    std::u16string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? u";" : u"") + parts[i];
    return text;
}

void printText(uint32_t id, const char16_t* argument)
{
    const std::u16string text = RasterUiString(id);
    if (!text.empty()) sds_printf(text.c_str(), argument);
}

void printNumber(uint32_t id, int32_t number)
{
    const std::u16string text = RasterUiString(id);
    if (!text.empty()) sds_printf(text.c_str(), number);
}

// Loads one plug-in and adds its patterns to the lists. InitExtDll must be exported, but an
// exception from it is swallowed and the plug-in is still asked for its formats. Without
// GetFilter, or when that throws, the library stays loaded but gets no nodes.
void registerLibrary(const std::u16string& folder, const std::u16string& name)
{
    Lists& l = lists();
    const std::u16string full = folder + u"\\" + name;
    // The flag makes the loader look for the plug-in's own dependencies in the plug-in's folder,
    // which matters for those in the MrnExt subfolder.
    HMODULE library = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        GetLastError();
        return;
    }
    auto init = PluginFunction<MrnInitExtDll>(library, "InitExtDll");
    if (!init) {
        printText(122, name.c_str());
        printNumber(123, 0);
        printNumber(124, kPluginInterfaceVersion);
        return;  // the library stays loaded
    }
    try {
        init(kPluginInterfaceVersion, ConfigQuery);
    } catch (...) {
    }
    sds_printf(u"%s\n", name.c_str());
    auto getFilter = PluginFunction<MrnGetFilter>(library, "GetFilter");
    if (!getFilter) return;
    // Zero-filled, so a plug-in that writes nothing yields an empty text and no groups.
    std::vector<char16_t> buffer(kFilterCapacity, u'\0');
    try {
        getFilter(buffer.data(), static_cast<intptr_t>(kFilterCapacity));
    } catch (...) {
        return;
    }
    for (FormatGroup& group : ParseFormatText(buffer.data(), kFilterCapacity)) {
        for (const std::u16string& pattern : group.patterns) {
            // New nodes go to the front and PluginForPath takes the first match, so of two
            // plug-ins for the same pattern the one registered later wins.
            l.nodes.insert(l.nodes.begin(), PluginNode{pattern, library});
            l.pluginPatterns.push_back(pattern);
        }
        l.pluginGroups.push_back(std::move(group));
    }
}

// The caller holds the plug-in lock. As long as no plug-in yields a node, each call searches the
// folders again.
void discoverIfEmpty()
{
    if (lists().nodes.empty()) DiscoverPlugins();
}

}  // namespace

std::vector<FormatGroup> ParseFormatText(const char16_t* text, size_t capacity)
{
    std::vector<FormatGroup> groups;
    if (!text) return groups;
    // A plug-in that fills the whole buffer leaves no terminator: its text ends at the capacity.
    const size_t length = std::find(text, text + capacity, u'\0') - text;
    const std::vector<std::u16string> parts = split(std::u16string_view(text, length), u',');
    // Pieces come in pairs, a pattern list and then its description: ".ecw;*.ers,Raster" gives the
    // patterns "*.ecw" and "*.ers" with the description "Raster". A last list without a
    // description is kept with an empty one.
    for (size_t i = 0; i < parts.size(); i += 2) {
        FormatGroup group;
        for (std::u16string& p : split(parts[i], u';')) group.patterns.push_back(p[0] == u'*' ? p : u"*" + p);
        if (i + 1 < parts.size()) group.description = parts[i + 1];
        groups.push_back(std::move(group));
    }
    return groups;
}

HMODULE PluginForPath(const std::u16string& path)
{
    const std::u16string ext = extensionOf(path);
    // "*.ecw" is compared as ".ecw". The size test leaves out a bare "*", which would otherwise
    // match every path without an extension.
    for (const PluginNode& node : lists().nodes)
        if (node.pattern.size() > 1 && win::compareNoCase(node.pattern.substr(1), ext) == 0) return node.library;
    return nullptr;
}

size_t DiscoverPlugins()
{
    Lists& l = lists();
    // The lists are emptied before the resource check below, so a return of 0 there leaves no
    // stale nodes behind.
    l.pluginPatterns.clear();
    l.pluginGroups.clear();
    l.nodes.clear();
    char16_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string folder(program);
    const size_t slash = folder.find_last_of(u"\\/");
    folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash);
    if (!RasterResources()) return 0;
    const std::u16string search = RasterUiString(125);
    if (!search.empty()) sds_printf(search.c_str());
    for (const std::u16string& dir : {folder, folder + u"\\MrnExt"}) {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((dir + u"\\Mrn*.dll").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        // The names are gathered and the search handle closed before the first library loads, so
        // no plug-in start-up code runs in the middle of the search.
        std::vector<std::u16string> names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
        for (const std::u16string& name : names) registerLibrary(dir, name);
    }
    // Counts patterns, not libraries: one plug-in with three patterns adds three.
    return l.nodes.size();
}

void ListImageDecoders()
{
    Lists& l = lists();
    UINT count = 0, size = 0;
    if (GdipGetImageDecodersSize(&count, &size) != Ok || size == 0) return;
    // A raw byte block, because GDI+ puts the strings behind the structures in the same memory and
    // size is therefore more than count structures.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
    if (!block) return;
    auto* decoders = reinterpret_cast<ImageCodecInfo*>(block.get());
    if (GdipGetImageDecoders(count, size, decoders) != Ok) return;
    for (UINT i = 0; i < count; ++i) {
        // The string pointers lead into the block, so the text is copied before the block is
        // freed. A decoder's whole extension list, such as "*.TIF;*.TIFF", stays one entry.
        const std::u16string ext = decoders[i].FilenameExtension ? decoders[i].FilenameExtension : u"";
        l.decoderExtensions.push_back(ext);
        l.decoderGroups.push_back(
            FormatGroup{{ext}, decoders[i].FormatDescription ? decoders[i].FormatDescription : u""});
    }
}

void ClearImageLoading()
{
    Lists& l = lists();
    l.nodes.clear();
    l.pluginPatterns.clear();
    l.pluginGroups.clear();
    l.decoderExtensions.clear();
    l.decoderGroups.clear();
}

CMirenBitmapCashBase* OpenImageCache(const char16_t* path)
{
    if (!path) return nullptr;
    auto* entry = new CMirenBitmapCash;
    bool ok = false;
    try {
        ok = entry->Open(path);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        delete entry;
        entry = nullptr;
    }
    HMODULE library = nullptr;
    {
        // Held for the search and the lookup only; the plug-in opens the file after the lock is
        // released. The search also runs after a successful open, so the lists are filled either
        // way.
        std::lock_guard plugins(PluginLock());
        discoverIfEmpty();
        if (!ok) library = PluginForPath(path);
    }
    if (ok) return entry;
    if (library) {
        auto* external = new CMirenExternalBitmapCash(library);
        try {
            // Only an exception counts as failure here; the result of Open is not looked at.
            external->Open(path);
            return external;
        } catch (...) {
            delete external;
        }
    }
    // The last resort gives the caller an entry even for an unreadable file. Its Open may fail or
    // throw without changing that, so a caller must not take a non-null result as an opened image.
    auto* unopened = new CMirenBitmapCash;
    try {
        unopened->Open(path);
    } catch (...) {
    }
    return unopened;
}

Bitmap* LoadGdiplusBitmap(const char16_t* path, bool* owned)
{
    if (!path) return nullptr;
    std::u16string resolved;
    bool found = false;
    FindImageFile(path, &resolved, &found, nullptr);
    // Taken from the path as given, while the plug-in and GDI+ receive the resolved name.
    const std::u16string ext = extensionOf(path);
    bool plugins = false;
    {
        std::lock_guard lock(PluginLock());
        discoverIfEmpty();
        plugins = !lists().nodes.empty();
    }
    if (plugins && (win::compareNoCase(ext, u".ecw") == 0 || win::compareNoCase(ext, u".ers") == 0 ||
                    win::compareNoCase(ext, u".ntf") == 0)) {
        // The libraries are copied out under the lock so that it is not held while a plug-in reads
        // the file. They are tried in list order until one returns a bitmap.
        std::vector<HMODULE> candidates;
        {
            std::lock_guard lock(PluginLock());
            for (const PluginNode& node : lists().nodes)
                if (node.pattern.size() > 1 && win::compareNoCase(node.pattern.substr(1), ext) == 0)
                    candidates.push_back(node.library);
        }
        for (HMODULE library : candidates) {
            auto getBmp = PluginFunction<MrnGetBmp>(library, "GetBmp");
            if (!getBmp) continue;
            // Goes both ways: in, whether the caller is ready to own the bitmap; out, the
            // plug-in's answer, which becomes the new value of owned.
            uint8_t handOver = owned && *owned ? 1 : 0;
            Bitmap* bitmap = nullptr;
            try {
                bitmap = getBmp(resolved.c_str(), &handOver);
            } catch (...) {
                bitmap = nullptr;
            }
            if (bitmap) {
                if (owned) *owned = handOver != 0;
                return bitmap;
            }
        }
    }
    // A bitmap made by GDI+ belongs to the caller, whatever owned held before.
    if (owned) *owned = true;
    return Bitmap::FromFile(resolved.c_str(), FALSE);
}

std::u16string SupportedFormatsText(bool extensionsOnly)
{
    std::lock_guard lock(PluginLock());
    discoverIfEmpty();
    Lists& l = lists();
    std::u16string text;
    bool first = true;
    auto add = [&](const std::u16string& part) {
        if (!holdsKnownName(part)) return;
        if (!first) text += u";";
        text += part;
        first = false;
    };
    for (const std::u16string& e : l.decoderExtensions) add(e);
    for (const std::u16string& p : l.pluginPatterns) add(p);
    if (extensionsOnly) return text;
    text += u"|";
    auto entry = [&](const FormatGroup& g) {
        const std::u16string patterns = joined(g.patterns);
        // A group with "*.ecw", "*.ers" and the description "Raster" becomes "Raster
        // (*.ecw;*.ers)|*.ecw;*.ers|", the pairs of shown text and pattern that a file dialog
        // filter uses.
        text += g.description + u" (" + patterns + u")|" + patterns + u"|";
    };
    for (const FormatGroup& g : l.decoderGroups)
        if (holdsKnownName(g.description)) entry(g);
    // Plug-in groups are chosen by their patterns, decoder groups above by their description.
    for (const FormatGroup& g : l.pluginGroups)
        if (std::any_of(g.patterns.begin(), g.patterns.end(), holdsKnownName)) entry(g);
    return text;
}

const std::vector<PluginNode>& PluginNodes() { return lists().nodes; }
const std::vector<FormatGroup>& PluginGroups() { return lists().pluginGroups; }
const std::vector<std::u16string>& DecoderExtensions() { return lists().decoderExtensions; }

extern "C" int32_t ConfigQuery(const char16_t* name, char16_t* buffer, int32_t size)
{
    // Plug-ins see plain 1 or 0 instead of the host's result codes.
    return sds_getcfg(name, buffer, size) == RTNORM ? 1 : 0;
}
