// PvReoFormwork.orx for the tests of the dialogs that name the current element: the element's name is the
// test's (none at first).
#include <string>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_name;
bool g_named = false;
}  // namespace

MODULE_EXPORT void Formwork_SetElement(const char16_t* name)
{
    g_named = name != nullptr;
    g_name = name ? name : u"";
}
MODULE_EXPORT const char16_t* GetActualElementName() { return g_named ? g_name.c_str() : nullptr; }
