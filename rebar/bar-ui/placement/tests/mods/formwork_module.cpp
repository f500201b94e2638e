// PvReoFormwork.orx for the insert-to-plane tests: the current element is the one the test names (none at
// first).
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_element;
bool g_hasElement = false;
}  // namespace

// Null: no current element.
EXPORT void Formwork_SetElement(const char16_t* name)
{
    g_hasElement = name != nullptr;
    g_element = name ? name : u"";
}
EXPORT const char16_t* GetActualElementName() { return g_hasElement ? g_element.c_str() : nullptr; }
