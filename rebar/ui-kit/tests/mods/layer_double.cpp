// Stands in for the layer manager's layer-set exports; each call is noted in a log the tests read.
#include <cstdint>
#include <string>

#include "win/text.h"
#include "win/types.h"

// Answers the layer-set calls with values chosen through LayerKit_Reset and writes the arguments
// of most of them to one log. Log and answers belong to the module, so a test resets them before
// the calls it wants to check.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
int32_t g_deleteAnswer = 1;
uint8_t g_setAnswer = 1;
}  // namespace

EXPORT const char16_t* LayerKit_Log() { return g_log.c_str(); }
EXPORT void LayerKit_Reset(int32_t deleteAnswer, uint8_t setAnswer)
{
    g_log.clear();
    g_deleteAnswer = deleteAnswer;
    g_setAnswer = setAnswer;
}

EXPORT uint8_t CheckNameLayer(HWND, const char16_t* name)
{
    // A null name counts as empty and passes, while "A/B" gives 0.
    return std::u16string(name ? name : u"").find_first_of(u"\"'*,/<=>?`|") == std::u16string::npos ? 1 : 0;
}
EXPORT uint8_t GetKeyWordLayers(void (*callback)(const char16_t*), uint16_t keyWord)
{
    g_log += u"GetKeyWordLayers " + win::intToText(keyWord) + u";";
    callback(u"Set A");
    // A null between two names tests that the callback copes with it and still takes the next one.
    callback(nullptr);
    // The name depends on the key word, so the caller's list shows which was asked for.
    callback(keyWord == 2 ? u"Set B2" : u"Set B");
    return 1;
}
EXPORT uint8_t SetActualUser(uint16_t keyWord, uint16_t position)
{
    g_log += u"SetActualUser " + win::intToText(keyWord) + u" " + win::intToText(position) + u";";
    return g_setAnswer;
}
EXPORT int32_t DeleteUser(HWND owner, const char16_t* name, uint16_t position, uint16_t keyWord)
{
    // Only the presence of an owner is logged, as a handle's value is not predictable.
    g_log += u"DeleteUser " + std::u16string(name) + u" " + win::intToText(position) + u" " + win::intToText(keyWord) +
             (owner ? u" owner" : u"") + u";";
    return g_deleteAnswer;
}
EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value1, int32_t value2)
{
    g_log += u"ParamsGroup " + win::intToText(keyWord) + u" " + win::intToText(value1) + u" " + win::intToText(value2) + u";";
    return 1;
}
