// Context help: a topic number becomes a path into the help file through the string table of the help
// library PvReoHelpRes.tzr, both in the folder that TZRCHLP names.
#pragma once

#include <cstdint>

#include "win/types.h"

// True with "<folder>DOZIZUduziDI.rur::/<topic path>" in the 260-character buffer. False without TZRCHLP or
// the help library (buffer unchanged), or without the topic (buffer: the help file alone), or when the
// path would not fit (buffer unchanged).
bool GetHelpTopicPath(int32_t topic, char16_t* buffer);
// Shows the topic through HTML Help (hhctrl.ocx); nothing when it cannot be bound.
void ShowHelpTopic(HWND owner, int32_t topic);
// Hands the path as it stands to HTML Help (an empty one for a dialog without a topic).
void ShowHelpFile(HWND owner, const char16_t* path);
