// Page-file-backed memory mappings: anonymous shared memory.
#include <sys/mman.h>

#include <map>
#include <mutex>

#include "internal.h"
#include "win/file.h"

namespace win::detail {
namespace {

struct MappingObject : Object {
    void* base = MAP_FAILED;
    size_t size = 0;
    bool writable = false;
    Kind kind() const override { return Kind::Mapping; }
    ~MappingObject() override
    {
        if (base != MAP_FAILED) ::munmap(base, size);
    }
};

// Every view keeps its mapping's memory.
struct Views {
    std::mutex mutex;
    std::map<const void*, std::shared_ptr<MappingObject>> byAddress;
};
Views& views()
{
    static Views* v = new Views;
    return *v;
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name)
{
    if (file != INVALID_HANDLE_VALUE || name) {
        fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    const DWORD access = protect & 0xFF;
    if (size == 0 || (access != PAGE_READONLY && access != PAGE_READWRITE)) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<MappingObject>();
    obj->size = static_cast<size_t>(size);
    obj->writable = access == PAGE_READWRITE;
    obj->base = ::mmap(nullptr, obj->size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (obj->base == MAP_FAILED) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(0);
    return addHandle(std::move(obj));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    auto obj = lookupAs<MappingObject>(mapping);
    if (!obj) {
        fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset >= obj->size || bytes > obj->size - offset || ((access & FILE_MAP_WRITE) && !obj->writable)) {
        fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    char* view = static_cast<char*>(obj->base) + offset;
    std::lock_guard lock(views().mutex);
    // A second view of one place shares the first's entry.
    views().byAddress.emplace(view, obj);
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    std::lock_guard lock(views().mutex);
    if (views().byAddress.erase(view) == 0) return fail(ERROR_INVALID_ADDRESS);
    return TRUE;
}

}  // extern "C"
