// The modules the picks ask: the scheme plug-in's sample bar drawing, the 3D view dialog of the view
// settings library and the element and layer table of the table settings library, each answering as the
// test sets it and telling what it was given.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

#if defined(DOUBLE_PLUGIN)
namespace {
int32_t g_created = 0, g_deleted = 0, g_answer = 0;
}
EXPORT void PicksPlugin_Set(int32_t answer) { g_answer = answer; }
EXPORT int32_t PicksPlugin_Calls(int32_t* deleted)
{
    *deleted = g_deleted;
    return g_created;
}
EXPORT int32_t createBarDatabase()
{
    ++g_created;
    return g_answer;
}
EXPORT bool deleteBarDatabase()
{
    ++g_deleted;
    return true;
}
#elif defined(DOUBLE_SETVIEW)
namespace {
int64_t g_answer = 1;
double g_direction[3] = {0, 0, 1};
HWND g_window = nullptr;
}
EXPORT void PicksView_Set(int64_t answer, double x, double y, double z)
{
    g_answer = answer;
    g_direction[0] = x, g_direction[1] = y, g_direction[2] = z;
}
EXPORT HWND PicksView_Window() { return g_window; }
EXPORT int64_t Setting3DView(HWND window, uint8_t, double* direction)
{
    g_window = window;
    if (g_answer == 1)
        for (int i = 0; i < 3; ++i) direction[i] = g_direction[i];
    return g_answer;
}
#endif

#if defined(DOUBLE_TABLE)
#include <string>

#include "ElemLayerTable.h"
#include "win/text.h"

namespace {
int32_t g_tableAnswer = 1;
std::u16string g_given;
}
EXPORT void PicksTable_Set(int32_t answer) { g_tableAnswer = answer; }
EXPORT const char16_t* PicksTable_Given() { return g_given.c_str(); }
// Tells what it was given; on 1 turns every switch and choice over, doubles the counts and adds a name.
EXPORT int32_t ElemLayerTable(uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts,
                              OdArray<int32_t>* flags, uint8_t* selectLayers, OdArray<OdString>* keyWords,
                              OdArray<int32_t>* keyWordFlags, uint8_t* includeOverwritten, int32_t mode)
{
    g_given = u"mode " + win::intToText(mode) + u" elements " + win::intToText(*selectElements) + u":";
    for (unsigned i = 0; i < names->size(); ++i)
        g_given += u" " + std::u16string((*names)[i].c_str()) + u"=" + win::format(u"%g", (*counts)[i]) + u"/" +
                   win::intToText((*flags)[i]);
    g_given += u"; layers " + win::intToText(*selectLayers) + u":";
    for (unsigned i = 0; i < keyWords->size(); ++i)
        g_given += u" " + std::u16string((*keyWords)[i].c_str()) + u"/" + win::intToText((*keyWordFlags)[i]);
    g_given += u"; over " + win::intToText(*includeOverwritten);
    if (g_tableAnswer != 1) return g_tableAnswer;
    *selectElements = *selectElements ? 0 : 1;
    *selectLayers = *selectLayers ? 0 : 1;
    for (unsigned i = 0; i < flags->size(); ++i) (*flags)[i] = (*flags)[i] ? 0 : 1;
    for (unsigned i = 0; i < counts->size(); ++i) (*counts)[i] *= 2;
    for (unsigned i = 0; i < keyWordFlags->size(); ++i) (*keyWordFlags)[i] = (*keyWordFlags)[i] ? 0 : 1;
    names->append(OdString(u"Extra"));
    return 1;
}
#endif
