#include "TzRegistry.h"

#include <cstring>

#include "CallFunctions.h"
#include "ProcAddress.h"
#include "win/text.h"

namespace {
void showUnableToFind(const char16_t* name)
{
    char16_t message[504];
    win::formatToBuffer(message, 504, u"Unable to find : %s", name ? name : u"");
    CallMsgBox(message, 16);
}
}  // namespace

TzRegistry::TzRegistry(int32_t type, const char16_t* libraryPath)
{
    reset();
    module = nullptr;
    if (!libraryPath) return;
    module = LoadLibraryW(libraryPath);
    if (!module) {
        showUnableToFind(libraryPath);
        return;
    }
    // Looked up in this order; the first one missing ends the binding.
    struct Entry {
        const char* name;
        void* member;
    };
    const Entry entries[] = {
        {"SetTzKey", &SetTzKey},     {"SetTzType", &SetTzType},     {"TestTzKey", &TestTzKey},
        {"OpenTzKey", &OpenTzKey},   {"CloseTzKey", &CloseTzKey},   {"SetTzString", &SetTzString},
        {"SetTzDword", &SetTzDword}, {"SetTzBin", &SetTzBin},       {"GetTzString", &GetTzString},
        {"GetTzDword", &GetTzDword}, {"GetTzBin", &GetTzBin},       {"DeleteTzKey", &DeleteTzKey},
        {"OpenKey", &OpenKey},       {"TestKey", &TestKey},         {"CloseKey", &CloseKey},
        {"SetString", &SetString},   {"SetDword", &SetDword},       {"SetBin", &SetBin},
        {"GetString", &GetString},   {"GetDword", &GetDword},       {"GetBin", &GetBin},
        {"TZDeleteKey", &TZDeleteKey},
    };
    for (const Entry& e : entries) {
        void* fn = reinterpret_cast<void*>(GetProcAddress(module, e.name));
        std::memcpy(e.member, &fn, sizeof fn);
        if (!fn) {
            showUnableToFind(win::narrowToWide(e.name).c_str());
            reset();
            FreeLibrary(module);
            module = nullptr;
            return;
        }
    }
    productType = type;
}

TzRegistry::~TzRegistry()
{
    if (module) {
        FreeLibrary(module);
        module = nullptr;
    }
}

void TzRegistry::reset()
{
    productType = 0;
    SetTzKey = nullptr;
    SetTzType = nullptr;
    CloseTzKey = nullptr;
    SetTzString = nullptr;
    SetTzDword = nullptr;
    SetTzBin = nullptr;
    GetTzString = nullptr;
    GetTzDword = nullptr;
    GetTzBin = nullptr;
    OpenKey = nullptr;
    CloseKey = nullptr;
    TestKey = nullptr;
    SetString = nullptr;
    SetDword = nullptr;
    SetBin = nullptr;
    GetString = nullptr;
    GetDword = nullptr;
    GetBin = nullptr;
    TZDeleteKey = nullptr;
    OpenTzKey = nullptr;
    TestTzKey = nullptr;
    DeleteTzKey = nullptr;
}

int TzRegistry::openTzKey(const char16_t* section, const char16_t* subsection)
{
    if (!SetTzType) return 0;
    SetTzType(productType);
    return OpenTzKey ? OpenTzKey(section, subsection) : 0;
}

bool TzRegistry::testTzKey(const char16_t* section, const char16_t* subsection)
{
    if (!SetTzType) return false;
    SetTzType(productType);
    return TestTzKey ? TestTzKey(section, subsection) != 0 : false;
}

bool TzRegistry::deleteTzKey(const char16_t* section, const char16_t* subsection)
{
    if (!SetTzType) return false;
    SetTzType(productType);
    return DeleteTzKey ? DeleteTzKey(section, subsection) != 0 : false;
}

bool ReadExactBin(TzRegistry& registry, const char16_t* name, void* buffer, uint32_t size)
{
    if (!registry.GetTzBin || size == 0 || size > kMaxExactBin) return false;
    // The library reads a shorter value into the front of the buffer and refuses a longer one: two
    // fillings that come back equal tell a value of exactly this size.
    uint8_t zeros[kMaxExactBin], ones[kMaxExactBin];
    std::memset(zeros, 0, size);
    std::memset(ones, 0xFF, size);
    if (!registry.GetTzBin(name, zeros, size) || !registry.GetTzBin(name, ones, size)) return false;
    if (std::memcmp(zeros, ones, size) != 0) return false;
    std::memcpy(buffer, zeros, size);
    return true;
}
