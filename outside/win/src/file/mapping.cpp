// Memory mappings: of the page file (anonymous shared memory) or of an open file (its descriptor, kept
// by the mapping while it lives). Views of a file start at a multiple of the allocation granularity, as
// on Windows.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "internal.h"
#include "win/file.h"
#include "win/sysinfo.h"

namespace win::detail {
namespace {

constexpr DWORD kGranularity = 0x10000;
constexpr DWORD kMappedAlignment = 1132;  // ERROR_MAPPED_ALIGNMENT

struct MappingObject : Object {
    void* base = MAP_FAILED;  // page-file mappings only
    int fd = -1;              // file mappings only: a duplicate of the file's descriptor
    size_t size = 0;
    bool writable = false;
    Kind kind() const override { return Kind::Mapping; }
    ~MappingObject() override
    {
        if (base != MAP_FAILED) ::munmap(base, size);
        if (fd >= 0) ::close(fd);
    }
};

// Every view keeps its mapping; a file view is a mapping of its own, unmapped with its length.
struct View {
    std::shared_ptr<MappingObject> mapping;
    void* start = nullptr;
    size_t length = 0;
};
struct Views {
    std::mutex mutex;
    std::multimap<const void*, View> byAddress;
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
    if (name) {
        fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    const DWORD access = protect & 0xFF;
    if (access != PAGE_READONLY && access != PAGE_READWRITE) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<MappingObject>();
    obj->writable = access == PAGE_READWRITE;
    if (file != INVALID_HANDLE_VALUE) {
        bool canRead = false, canWrite = false;
        const int fd = fileDescriptorOf(file, &canRead, &canWrite);
        if (fd < 0) {
            fail(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (!canRead || (obj->writable && !canWrite)) {
            fail(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        struct ::stat st;
        if (::fstat(fd, &st) != 0) {
            failErrno();
            return nullptr;
        }
        const uint64_t current = static_cast<uint64_t>(st.st_size);
        // Size 0 maps the file as it is; a larger size grows a writable file, as Windows does.
        if (size == 0) size = current;
        if (size == 0) {
            fail(1006);  // ERROR_FILE_INVALID: an empty file cannot be mapped
            return nullptr;
        }
        if (size > current) {
            if (!obj->writable) {
                fail(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                failErrno();
                return nullptr;
            }
        }
        obj->fd = ::dup(fd);
        if (obj->fd < 0) {
            failErrno();
            return nullptr;
        }
        obj->size = static_cast<size_t>(size);
        SetLastError(0);
        return addHandle(std::move(obj));
    }
    if (size == 0) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    obj->size = static_cast<size_t>(size);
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
    if (offset >= obj->size || ((access & FILE_MAP_WRITE) && !obj->writable)) {
        fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (bytes == 0) bytes = obj->size - offset;  // to the end of the mapping
    if (bytes > obj->size - offset) {
        fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    View v;
    v.mapping = obj;
    void* view = nullptr;
    if (obj->fd >= 0) {
        if (offset % kGranularity != 0) {
            fail(kMappedAlignment);
            return nullptr;
        }
        const int prot = (access & FILE_MAP_WRITE) ? PROT_READ | PROT_WRITE : PROT_READ;
        v.start = ::mmap(nullptr, bytes, prot, MAP_SHARED, obj->fd, static_cast<off_t>(offset));
        if (v.start == MAP_FAILED) {
            fail(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        v.length = bytes;
        view = v.start;
    } else {
        view = static_cast<char*>(obj->base) + offset;
    }
    std::lock_guard lock(views().mutex);
    // A second view of one place of the page file shares the first's address.
    views().byAddress.emplace(view, std::move(v));
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    View v;
    {
        std::lock_guard lock(views().mutex);
        auto it = views().byAddress.find(view);
        if (it == views().byAddress.end()) return fail(ERROR_INVALID_ADDRESS);
        v = std::move(it->second);
        views().byAddress.erase(it);
    }
    if (v.start) ::munmap(v.start, v.length);
    return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (!info) return;
    *info = SYSTEM_INFO{};
    const long page = ::sysconf(_SC_PAGESIZE);
    const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    info->wProcessorArchitecture = 9;  // PROCESSOR_ARCHITECTURE_AMD64
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFFull);
    info->dwActiveProcessorMask = 1;
    info->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
    info->dwAllocationGranularity = kGranularity;
}

}  // extern "C"
