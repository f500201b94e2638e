// Lays out the resource image described in win/resource.h.
#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "rc.h"
#include "win/resource.h"

namespace rc {

namespace {

// Numbers before names, numbers ascending, names in byte order.
auto order(const ResName& n) { return std::make_tuple(n.id == 0, n.id, std::cref(n.name)); }

// An id of 0 marks a resource that goes by name.
std::string describe(const ResName& n) { return n.id ? std::to_string(n.id) : n.name; }

// Does no bounds check: the image must already have its full size.
void put(std::vector<uint8_t>& out, size_t at, const void* p, size_t n) { std::memcpy(out.data() + at, p, n); }

}  // namespace

// Sorts the resources, refuses duplicates, then lays out header, entry table, name pool and data
// blocks in that order. All offsets are fixed before a byte is copied. The list is taken by value
// because sorting reorders it.
std::vector<uint8_t> buildImage(std::vector<Resource> rs)
{
    // Stable, so duplicates keep their incoming order and the error below points at the later one
    // and names the earlier as the first.
    std::stable_sort(rs.begin(), rs.end(), [](const Resource& a, const Resource& b) {
        if (order(a.type) != order(b.type)) return order(a.type) < order(b.type);
        if (order(a.name) != order(b.name)) return order(a.name) < order(b.name);
        return a.language < b.language;
    });
    // Equal keys are neighbours after the sort, so comparing each resource with the one before it
    // finds every repeat.
    for (size_t k = 1; k < rs.size(); ++k) {
        const Resource& a = rs[k - 1];
        const Resource& b = rs[k];
        if (order(a.type) == order(b.type) && order(a.name) == order(b.name) && a.language == b.language)
            throw Error(b.pos, "resource " + describe(b.name) + " of type " + describe(b.type) +
                                   " repeats in language " + std::to_string(b.language) + " (first at " + a.pos.file +
                                   ":" + std::to_string(a.pos.line) + ")");
    }

    // Name pool: each name once.
    std::vector<uint8_t> pool;
    std::map<std::string, uint32_t> pooled;
    // Gives the number itself, or a flag combined with the offset of the name inside the pool. A
    // pooled name is a 16-bit length, low byte first, then two bytes per character: "ab" becomes
    // 02 00 61 00 62 00. Types and names share the pool.
    auto field = [&](const ResName& n) -> uint32_t {
        if (n.id) return n.id;
        auto it = pooled.find(n.name);
        if (it == pooled.end()) {
            auto at = static_cast<uint32_t>(pool.size());
            auto len = static_cast<uint16_t>(n.name.size());
            pool.push_back(static_cast<uint8_t>(len));
            pool.push_back(static_cast<uint8_t>(len >> 8));
            for (char c : n.name) {
                pool.push_back(static_cast<uint8_t>(c));
                pool.push_back(0);
            }
            it = pooled.emplace(n.name, at).first;
        }
        return win::kResourceNamed | it->second;
    };
    std::vector<win::ResourceEntry> entries(rs.size());
    for (size_t k = 0; k < rs.size(); ++k) {
        entries[k] = {};
        entries[k].type = field(rs[k].type);
        entries[k].name = field(rs[k].name);
        entries[k].language = rs[k].language;
    }

    // Rounds up to a multiple of 8: 13 becomes 16, and 16 stays.
    auto align8 = [](uint64_t v) { return (v + 7) & ~uint64_t{7}; };
    uint64_t entryOffset = sizeof(win::ResourceImageHeader);
    uint64_t nameOffset = entryOffset + entries.size() * sizeof(win::ResourceEntry);
    uint64_t size = align8(nameOffset + pool.size());
    for (size_t k = 0; k < rs.size(); ++k) {
        // Counted from the start of the image, unlike name offsets. An empty resource takes no
        // room, so the next one gets the same offset.
        entries[k].dataOffset = static_cast<uint32_t>(size);
        entries[k].dataSize = static_cast<uint32_t>(rs[k].data.size());
        size = align8(size + rs[k].data.size());
        // The sum is kept in 64 bits, so passing the limit is noticed before an offset is cut to
        // 32.
        if (size > UINT32_MAX) throw Error(rs[k].pos, "resources exceed 4 GB");
    }

    // Filled with zeros, so the padding between blocks is the same on every run.
    std::vector<uint8_t> image(size, 0);
    win::ResourceImageHeader h{};
    std::memcpy(h.magic, win::kResourceMagic, 4);
    h.version = win::kResourceVersion;
    h.headerSize = sizeof h;
    h.imageSize = static_cast<uint32_t>(size);
    h.entryCount = static_cast<uint32_t>(entries.size());
    h.entryOffset = static_cast<uint32_t>(entryOffset);
    h.nameOffset = static_cast<uint32_t>(nameOffset);
    h.nameSize = static_cast<uint32_t>(pool.size());
    put(image, 0, &h, sizeof h);
    for (size_t k = 0; k < entries.size(); ++k)
        put(image, entryOffset + k * sizeof(win::ResourceEntry), &entries[k], sizeof(win::ResourceEntry));
    if (!pool.empty()) put(image, nameOffset, pool.data(), pool.size());
    for (size_t k = 0; k < rs.size(); ++k)
        if (!rs[k].data.empty()) put(image, entries[k].dataOffset, rs[k].data.data(), rs[k].data.size());
    return image;
}

}  // namespace rc
