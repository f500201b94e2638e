// What the tests of the edit dialog library share: loading a module by path, filling a record's text
// field, the message boxes shown, a script run on the dialogs a call opens, and the library's registry
// state under "PvReoEdit" through the real registry library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TzRegistry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace editui {

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The text into a field of `room` characters, cut to leave its terminator, the rest cleared.
inline void put(char16_t* field, const std::u16string& text, size_t room)
{
    std::fill(field, field + room, u'\0');
    std::copy(text.begin(), text.begin() + std::min(text.size(), room - 1), field);
}
template <size_t N>
void put(char16_t (&field)[N], const std::u16string& text)
{
    put(field, text, N);
}

inline std::vector<std::u16string> boxes()
{
    std::vector<std::u16string> out;
    for (const auto& box : win::msgBoxLog()) out.push_back(box.text);
    return out;
}

// Runs the script on the dialogs the call opens; `refused` actions may be reported as not doable.
template <class Call>
int32_t runScript(const std::u16string& script, Call&& call, size_t refused = 0)
{
    ui::script::clear();
    EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
    const int32_t answer = call();
    EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
    return answer;
}

inline bool readDword(const char16_t* key, const char16_t* name, uint32_t& value)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoEdit", key)) return false;
    const bool found = registry.GetTzDword(name, &value) != 0;
    registry.CloseTzKey();
    return found;
}

// The stored text, "?" when the key or the value is missing.
inline std::u16string readString(const char16_t* key, const char16_t* name)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    char16_t text[600] = {};
    if (!registry.openTzKey(u"PvReoEdit", key)) return u"?";
    if (!registry.GetTzString(name, text, 600)) text[0] = u'?';
    registry.CloseTzKey();
    return text;
}

inline bool keyHas(const char16_t* key, const char16_t* name)
{
    uint32_t value = 0;
    return readDword(key, name, value) || readString(key, name) != u"?";
}

inline void writeDword(const char16_t* key, const char16_t* name, uint32_t value)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", key));
    registry.SetTzDword(name, &value);
    registry.CloseTzKey();
}

inline void writeString(const char16_t* key, const char16_t* name, const std::u16string& value)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", key));
    registry.SetTzString(name, value.c_str());
    registry.CloseTzKey();
}

}  // namespace editui
