// Messages whose wording comes from the text database and takes one argument. The database text is
// checked as a format before it is used: it must hold exactly as many conversions as the argument is used
// (once or twice), each of the argument's kind;
// any other text is shown as it stands, so a translation can never read an argument that was not passed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "win/types.h"

struct DbTextArgument {
    enum class Kind { Text, Integer, Character, Real };
    Kind kind;
    const char16_t* textValue;
    int32_t intValue;
    double realValue = 0;
    static DbTextArgument text(const char16_t* value) { return {Kind::Text, value ? value : u"", 0}; }
    static DbTextArgument integer(int32_t value) { return {Kind::Integer, nullptr, value}; }
    static DbTextArgument character(char16_t value) { return {Kind::Character, nullptr, value}; }
    static DbTextArgument real(double value) { return {Kind::Real, nullptr, 0, value}; }
};

// The pattern filled with the argument (for each of its `uses` conversions) when they fit, else the
// pattern unchanged.
std::u16string FormatDbText(const char16_t* pattern, const DbTextArgument& argument, int uses = 1);
// The pattern filled with the arguments in order when its conversions match them one for one, each of its
// argument's kind; else the pattern unchanged.
std::u16string FormatDbTextArgs(const char16_t* pattern, std::initializer_list<DbTextArgument> arguments);
// Group 13 text `textId` (empty without the text database).
std::u16string LoadDbText(int32_t textId);
// The text shown through the base plug-in's message box; its answer, 0 when no box can be shown.
int ShowDbText(HWND owner, int32_t textId, int flags);
int ShowDbTextWith(HWND owner, int32_t textId, int flags, const DbTextArgument& argument, int uses = 1);
