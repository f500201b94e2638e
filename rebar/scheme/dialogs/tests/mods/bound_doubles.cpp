// The three modules the scheme dialog library binds at load, each with its names (the lacking build leaves
// out the last one of its module); the names are only looked up, never called.
#define EXPORT extern "C" __attribute__((visibility("default")))

#if defined(DOUBLE_COMMON)
EXPORT void FillComboAllDiameter() {}
#ifndef DOUBLE_LACKING
EXPORT void DeleteComboLayer() {}
#endif
#elif defined(DOUBLE_PLUGIN)
EXPORT void dragXline() {}
#ifdef DOUBLE_ROWS
#include <cstdint>
#include <string>
// Two marks, "2" before "1", for the item list; the other columns left empty.
EXPORT bool getItemParameters(const void*, int32_t index, char16_t* mark, char16_t*, char16_t*, char16_t*, char16_t*,
                              char16_t*)
{
    if (index < 0 || index > 1) return false;
    mark[0] = index == 0 ? u'2' : u'1';
    mark[1] = u'\0';
    return true;
}
#endif
#ifndef DOUBLE_LACKING
EXPORT void acadColorDlg() {}
#endif
#elif defined(DOUBLE_CONCRETE)
#ifndef DOUBLE_LACKING
EXPORT void SelDescriptionMask() {}
#endif
#endif
