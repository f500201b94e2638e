// Resource look-ups in a module's resource image. The image is checked as a whole when first used (and
// again after any module is unloaded), so a damaged image (or a module whose export only pretends to be
// one) reads as "no resources".
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "../module/unloads.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

std::atomic<LANGID> g_uiLanguage{0x0409};

constexpr LANGID kEnglishUs = 0x0409;

// Place of a resource language in the fallback for the wanted language; lower is better.
int languageRank(LANGID want, LANGID have)
{
    // For a wanted 0x0807 the ranks are 0x0807: 0, 0x0007: 1, 0x0407: 2, 0x0C07: 3, 0x0000: 4,
    // 0x0409: 5 and 0x040C: 6. A wanted language with a neutral primary part skips the
    // same-language steps.
    if (have == want) return 0;
    WORD primary = PRIMARYLANGID(want);
    if (primary != LANG_NEUTRAL && PRIMARYLANGID(have) == primary) {
        if (SUBLANGID(have) == SUBLANG_NEUTRAL) return 1;
        if (SUBLANGID(have) == SUBLANG_DEFAULT) return 2;
        return 3;
    }
    if (PRIMARYLANGID(have) == LANG_NEUTRAL) return 4;
    if (have == kEnglishUs) return 5;
    return 6;
}

// Equal ranks fall back to the smaller language id, so the choice between two languages doesn't
// depend on directory order. Two entries of one language compare as equal, as a sort predicate
// must have it.
bool better(LANGID want, LANGID a, LANGID b)
{
    int ra = languageRank(want, a), rb = languageRank(want, b);
    return ra != rb ? ra < rb : a < b;
}

// What a caller names: a number, or a name in upper case.
struct Key {
    uint16_t number = 0;
    std::u16string name;
    bool valid() const { return number != 0 || !name.empty(); }
};

// Null gives an invalid Key, and so does "#0". Only ASCII letters are raised to upper case;
// matches() then compares the units exactly, so a stored name with lower-case ASCII letters is not
// found by text.
Key keyOf(LPCWSTR p)
{
    Key k;
    if (!p) return k;
    if (IS_INTRESOURCE(p)) {
        k.number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
        return k;
    }
    std::u16string s;
    for (const char16_t* q = p; *q && s.size() < 0x10000; ++q) s.push_back(*q);
    if (s.size() > 1 && s[0] == u'#') {
        // "#123" names the number 123.
        uint32_t v = 0;
        bool digits = true;
        for (size_t i = 1; i < s.size() && digits; ++i) {
            if (s[i] < u'0' || s[i] > u'9') digits = false;
            else v = v * 10 + (s[i] - u'0');
            // Leaving the loop as soon as v passes 65535 also keeps v from overflowing. "#70000"
            // and "#12a" both end with digits false and go on as plain names.
            if (v > 0xFFFF) digits = false;
        }
        if (digits) {
            k.number = static_cast<uint16_t>(v);
            return k;
        }
    }
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    k.name = std::move(s);
    return k;
}

template <typename T>
T readAt(const uint8_t* base, size_t offset)
{
    // Copied bytewise because an offset in an image need not be aligned for T. There is no bounds
    // check here, so the range must have been checked before.
    T v;
    std::memcpy(&v, base + offset, sizeof v);
    return v;
}

// A checked view of one image.
class Image {
public:
    // Bounds the header, directory and name pool before reading the entries in them. entry(),
    // matches() and idOf() do no checks of their own and rely on a true result here. After false
    // the object may be half filled and must not be used.
    bool open(const uint8_t* data, size_t size, std::string* error)
    {
        auto fail = [&](const char* why) {
            if (error) *error = why;
            return false;
        };
        if (!data || size < sizeof(win::ResourceImageHeader)) return fail("image shorter than its header");
        auto h = readAt<win::ResourceImageHeader>(data, 0);
        if (std::memcmp(h.magic, win::kResourceMagic, 4) != 0) return fail("not a resource image");
        if (h.version != win::kResourceVersion) return fail("unsupported resource image version");
        if (h.headerSize < sizeof h || h.imageSize > size || h.headerSize > h.imageSize)
            return fail("image size does not match its header");
        // The sums are made in 64 bits: an offset near 4 GiB plus a length would wrap in 32 bits
        // and pass the test.
        if (uint64_t{h.entryOffset} + uint64_t{h.entryCount} * sizeof(win::ResourceEntry) > h.imageSize)
            return fail("directory beyond the end of the image");
        if (uint64_t{h.nameOffset} + h.nameSize > h.imageSize) return fail("name pool beyond the end of the image");
        // Set before the entry loop because entry() and validId() read through these fields. From
        // here on the limit is the header's imageSize, which may be smaller than the size passed
        // in.
        base_ = data;
        size_ = h.imageSize;
        count_ = h.entryCount;
        entryOffset_ = h.entryOffset;
        nameOffset_ = h.nameOffset;
        nameSize_ = h.nameSize;
        for (uint32_t i = 0; i < count_; ++i) {
            win::ResourceEntry e = entry(i);
            if (!validId(e.type) || !validId(e.name)) return fail("bad resource type or name");
            if (uint64_t{e.dataOffset} + e.dataSize > size_) return fail("resource data beyond the end of the image");
        }
        return true;
    }

    uint32_t count() const { return count_; }
    const uint8_t* base() const { return base_; }
    win::ResourceEntry entry(uint32_t i) const
    {
        return readAt<win::ResourceEntry>(base_, entryOffset_ + size_t{i} * sizeof(win::ResourceEntry));
    }
    const uint8_t* entryAddress(uint32_t i) const
    {
        return base_ + entryOffset_ + size_t{i} * sizeof(win::ResourceEntry);
    }
    // The index of the entry at that address, or -1.
    int64_t indexOf(const void* p) const
    {
        // Compared as integers, since p may be any pointer a caller passes. Only the exact start
        // of an entry counts; an address inside one leaves a remainder and gives -1.
        auto a = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(entryAddress(0));
        if (a < first) return -1;
        uintptr_t d = a - first;
        if (d % sizeof(win::ResourceEntry) || d / sizeof(win::ResourceEntry) >= count_) return -1;
        return static_cast<int64_t>(d / sizeof(win::ResourceEntry));
    }

    bool matches(uint32_t field, const Key& k) const
    {
        // With kResourceNamed clear the field is the number itself; with it set, the other bits
        // are an offset into the name pool, where a 16-bit unit count precedes the text. Numbers
        // and names never match each other.
        if (!(field & win::kResourceNamed)) return k.number != 0 && field == k.number;
        if (k.number != 0) return false;
        uint32_t off = field & ~win::kResourceNamed;
        uint16_t n = readAt<uint16_t>(base_, nameOffset_ + size_t{off});
        if (n != k.name.size()) return false;
        return std::memcmp(base_ + nameOffset_ + off + 2, k.name.data(), size_t{n} * 2) == 0;
    }

    win::ResourceId idOf(uint32_t field) const
    {
        win::ResourceId id;
        if (!(field & win::kResourceNamed)) {
            id.number = static_cast<uint16_t>(field);
            return id;
        }
        uint32_t off = field & ~win::kResourceNamed;
        uint16_t n = readAt<uint16_t>(base_, nameOffset_ + size_t{off});
        id.name.resize(n);
        std::memcpy(id.name.data(), base_ + nameOffset_ + off + 2, size_t{n} * 2);
        return id;
    }

private:
    bool validId(uint32_t field) const
    {
        if (!(field & win::kResourceNamed)) return field >= 1 && field <= 0xFFFF;
        uint64_t off = field & ~win::kResourceNamed;
        // The length word must lie in the pool before it is read. In a pool of 10 bytes a name at
        // offset 4 may have 2 units (4 + 2 + 4 = 10), while 3 units would end at 12 and fail.
        if (off + 2 > nameSize_) return false;
        uint16_t n = readAt<uint16_t>(base_, nameOffset_ + off);
        return n > 0 && off + 2 + uint64_t{n} * 2 <= nameSize_;
    }

    const uint8_t* base_ = nullptr;
    size_t size_ = 0;
    uint32_t count_ = 0, entryOffset_ = 0, nameOffset_ = 0, nameSize_ = 0;
};

// The checked images of the modules looked in, while no module has been unloaded since: a look-up then
// needs neither the loader's symbol search nor a new check of the whole image.
struct ImageCache {
    std::mutex mutex;
    uint64_t unloads = 0;
    std::unordered_map<HMODULE, Image> images;
};
ImageCache& imageCache()
{
    static auto* cache = new ImageCache;  // never destroyed: look-ups may come from static destructors
    return *cache;
}

DWORD checkedImage(HMODULE module, Image& image);

// The image of a module; 0 or the error code.
DWORD moduleImage(HMODULE module, Image& image)
{
    ImageCache& cache = imageCache();
    // Taken before the image is checked, so an unload during the check shows up as a changed count
    // at the end and the result is not cached.
    const uint64_t unloads = win::moduleUnloads();
    {
        std::lock_guard lock(cache.mutex);
        // The cached views point into module memory, which may be gone after an unload. The count
        // doesn't tell which module went, so all entries are dropped.
        if (cache.unloads != unloads) {
            cache.images.clear();
            cache.unloads = unloads;
        }
        if (auto it = cache.images.find(module); it != cache.images.end()) {
            image = it->second;
            return 0;
        }
    }
    // Runs without the lock, so a long check doesn't hold up other look-ups. Two threads may check
    // the same module at once; emplace then keeps the first result. Failures are not cached, so a
    // module without resources is asked again each time.
    if (DWORD e = checkedImage(module, image)) return e;
    std::lock_guard lock(cache.mutex);
    // Kept only when no unload came in between.
    if (cache.unloads == unloads && win::moduleUnloads() == unloads) cache.images.emplace(module, image);
    return 0;
}

DWORD checkedImage(HMODULE module, Image& image)
{
    auto* data = static_cast<const uint8_t*>(win::moduleSymbol(module, "OrvaResources"));
    auto* size = static_cast<const uint64_t*>(win::moduleSymbol(module, "OrvaResourcesSize"));
    if (!data || !size) {
        // Tell a missing module from a module without resources.
        DWORD e = GetLastError();
        return e == ERROR_MOD_NOT_FOUND ? e : static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    uint64_t n;
    std::memcpy(&n, size, sizeof n);
    // With a 32-bit size_t a plain cast could turn a huge length into a small one; the minimum
    // caps it instead.
    if (!image.open(data, static_cast<size_t>(std::min<uint64_t>(n, SIZE_MAX)), nullptr))
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    return 0;
}

// The entries of that type and name, best language first; the error code when there are none.
DWORD candidates(const Image& image, const Key& type, const Key& name, LANGID language, std::vector<uint32_t>& out)
{
    out.clear();
    if (!type.valid()) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    if (!name.valid()) return ERROR_RESOURCE_NAME_NOT_FOUND;
    bool typeSeen = false;
    for (uint32_t i = 0; i < image.count(); ++i) {
        win::ResourceEntry e = image.entry(i);
        if (!image.matches(e.type, type)) continue;
        typeSeen = true;
        if (image.matches(e.name, name)) out.push_back(i);
    }
    if (out.empty()) return typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    // Entries with the same type, name and language keep their directory order, so the first of
    // them wins.
    std::stable_sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
        return better(language, image.entry(a).language, image.entry(b).language);
    });
    return 0;
}

// Language 0 stands for the current UI language, so a caller cannot ask for neutral resources as
// such; they come in through the ranks.
LANGID effective(LANGID language) { return language ? language : g_uiLanguage.load(); }

HRSRC find(HMODULE module, const Key& type, const Key& name, LANGID language)
{
    Image image;
    if (DWORD e = moduleImage(module, image)) {
        SetLastError(e);
        return nullptr;
    }
    std::vector<uint32_t> found;
    if (DWORD e = candidates(image, type, name, effective(language), found)) {
        SetLastError(e);
        return nullptr;
    }
    // The handle is the entry's address inside the module, not something allocated, so it needs no
    // release and holds only while the module stays loaded. resourceData() turns it back into an
    // index.
    return reinterpret_cast<HRSRC>(const_cast<uint8_t*>(image.entryAddress(found.front())));
}

// The data of a found resource, checked against the module's image.
bool resourceData(HMODULE module, HRSRC resource, const uint8_t*& data, uint32_t& size)
{
    Image image;
    if (DWORD e = moduleImage(module, image)) {
        SetLastError(e);
        return false;
    }
    int64_t i = resource ? image.indexOf(resource) : -1;
    if (i < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    win::ResourceEntry e = image.entry(static_cast<uint32_t>(i));
    data = image.base() + e.dataOffset;
    size = e.dataSize;
    return true;
}

// String `index` of a block: its units and length; false when the block ends before it.
bool stringInBlock(const uint8_t* data, uint32_t size, unsigned index, const char16_t*& text, uint16_t& length)
{
    // pos never passes size, so `size - pos` cannot wrap. With the 8 bytes 02 00 48 00 69 00 00
    // 00, index 0 gives 2 units at offset 2, index 1 an empty string, and index 2 returns false
    // because no bytes are left.
    size_t pos = 0;
    for (unsigned i = 0;; ++i) {
        if (size - pos < 2) return false;
        uint16_t n = readAt<uint16_t>(data, pos);
        pos += 2;
        if (size_t{n} * 2 > size - pos) return false;
        if (i == index) {
            // Points into the image: the text has no terminator and may sit at an odd address, so
            // it has to be read by its length and copied bytewise.
            text = reinterpret_cast<const char16_t*>(data + pos);
            length = n;
            return true;
        }
        pos += size_t{n} * 2;
    }
}

// The string of that id: the first language of the fallback that has it non-empty, else an empty one
// that some language has. Sets the error and returns false when none has it.
bool findString(HMODULE module, UINT id, LANGID language, const char16_t*& text, uint16_t& length)
{
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    Image image;
    if (DWORD e = moduleImage(module, image)) {
        SetLastError(e);
        return false;
    }
    Key type, block;
    type.number = 6;
    // Strings are stored in blocks of 16. Id 100 is in block 100 / 16 + 1 = 7 at index 4; id
    // 65535, the last one, is in block 4096 at index 15.
    block.number = static_cast<uint16_t>((id >> 4) + 1);
    std::vector<uint32_t> found;
    if (DWORD e = candidates(image, type, block, effective(language), found)) {
        SetLastError(e);
        return false;
    }
    bool any = false;
    for (uint32_t i : found) {
        win::ResourceEntry e = image.entry(i);
        const char16_t* t = nullptr;
        uint16_t n = 0;
        if (!stringInBlock(image.base() + e.dataOffset, e.dataSize, id & 15, t, n)) continue;
        // The first hit is taken even when empty; after that only a non-empty one replaces it. A
        // block too short for the string was skipped above, as the next language may still have
        // it.
        if (!any || n > 0) {
            text = t;
            length = n;
            any = true;
        }
        if (n > 0) return true;
    }
    if (!any) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return any;
}

template <typename T, typename Parse>
std::optional<T> findParsed(HMODULE module, LPCWSTR name, WORD type, LANGID language, Parse parse)
{
    Key t;
    t.number = type;
    HRSRC r = find(module, t, keyOf(name), language);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // When find() failed its error must stand, so resourceData() is not called with null, which
    // could put ERROR_INVALID_HANDLE in its place.
    if (!r || !resourceData(module, r, data, size)) return std::nullopt;
    std::optional<T> parsed = parse(data, size);
    if (!parsed) SetLastError(ERROR_INVALID_DATA);
    return parsed;
}

// Ids outside 1 to 65535 give null; MAKEINTRESOURCEW alone keeps just the low 16 bits, so 65537
// would name resource 1.
LPCWSTR numbered(UINT id) { return id >= 1 && id <= 0xFFFF ? MAKEINTRESOURCEW(id) : nullptr; }

}  // namespace

extern "C" {

// Name comes before type here, the reverse of FindResourceExW. The catch keeps C++ exceptions,
// such as a failed allocation, from crossing the C interface.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    try {
        return find(module, keyOf(type), keyOf(name), 0);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    try {
        return find(module, keyOf(type), keyOf(name), language);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

// Returns the payload in place, without a copy; the pointer holds as long as the module is loaded
// and must not be freed.
HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!resourceData(module, resource, data, size)) return nullptr;
    return const_cast<uint8_t*>(data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!resourceData(module, resource, data, size)) return 0;
    return size;
}

// Nothing was allocated, so there is nothing to free; FALSE is the success result of this call.
BOOL FreeResource(HGLOBAL) { return FALSE; }

INT LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, INT bufferMax)
{
    if (!buffer || bufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = nullptr;
    uint16_t length = 0;
    try {
        if (!findString(instance, id, 0, text, length)) return 0;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // With a size of 0 the buffer receives a pointer to the text in the module, and the result is
    // its length, as the text has no terminator. An odd address is refused because the caller
    // would read it as char16_t units.
    if (bufferMax == 0) {
        if (reinterpret_cast<uintptr_t>(text) % alignof(char16_t) != 0) {
            SetLastError(ERROR_INVALID_DATA);
            return 0;
        }
        // The buffer is the caller's pointer variable; it may sit at any address.
        std::memcpy(buffer, &text, sizeof text);
        return length;
    }
    // One unit is kept for the terminator: "Hello" with bufferMax 4 gives "Hel" and returns 3.
    INT n = std::min<INT>(length, bufferMax - 1);
    std::memcpy(buffer, text, static_cast<size_t>(n) * sizeof(char16_t));
    buffer[n] = 0;
    return n;
}

}  // extern "C"

namespace win {

LANGID uiLanguage() { return g_uiLanguage.load(); }

void setUiLanguage(LANGID language) { g_uiLanguage.store(language ? language : kEnglishUs); }

// The items' data pointers lead into `image`, which must outlive them, whereas type and name are
// copies. On failure `error`, if given, gets the reason.
std::optional<std::vector<ResourceItem>> readResourceImage(const void* image, size_t size, std::string* error)
{
    Image view;
    if (!view.open(static_cast<const uint8_t*>(image), size, error)) return std::nullopt;
    std::vector<ResourceItem> items;
    items.reserve(view.count());
    for (uint32_t i = 0; i < view.count(); ++i) {
        ResourceEntry e = view.entry(i);
        ResourceItem item;
        item.type = view.idOf(e.type);
        item.name = view.idOf(e.name);
        item.language = e.language;
        item.data = view.base() + e.dataOffset;
        item.size = e.dataSize;
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<DialogTemplate> findDialogTemplate(HMODULE module, LPCWSTR name, LANGID language)
{
    try {
        return findParsed<DialogTemplate>(module, name, 5, language, [](const uint8_t* d, uint32_t n) {
            return parseDialogTemplate(d, n);
        });
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
}

std::optional<DialogTemplate> findDialogTemplate(HMODULE module, UINT id, LANGID language)
{
    // An id that cannot be a resource number fails here, before the module is looked at.
    // numbered() returns LPCWSTR, so the call below picks the text overload and does not recurse.
    if (!numbered(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    return findDialogTemplate(module, numbered(id), language);
}

std::optional<MenuTemplate> findMenu(HMODULE module, LPCWSTR name, LANGID language)
{
    try {
        return findParsed<MenuTemplate>(module, name, 4, language, [](const uint8_t* d, uint32_t n) {
            return parseMenuTemplate(d, n);
        });
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
}

std::optional<MenuTemplate> findMenu(HMODULE module, UINT id, LANGID language)
{
    if (!numbered(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    return findMenu(module, numbered(id), language);
}

// An empty string is a result of its own: some language has the id, but none that was read has
// text for it. No value means a failure, with the last error set. The string is a copy and stays
// valid after the module is unloaded.
std::optional<std::u16string> loadString(HMODULE module, UINT id, LANGID language)
{
    try {
        const char16_t* text = nullptr;
        uint16_t length = 0;
        if (!findString(module, id, language, text, length)) return std::nullopt;
        std::u16string s(length, u'\0');
        std::memcpy(s.data(), text, size_t{length} * sizeof(char16_t));
        return s;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
}

}  // namespace win
