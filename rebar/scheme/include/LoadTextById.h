// The scheme plug-in's texts from the text database (group 13) into a fixed buffer.
#pragma once

#include <cstdint>

// Asks the text database, when it is loaded (it is never loaded here), for text id into the buffer of that
// many characters; the length of what the buffer then holds, whatever the lookup answered. The buffer
// keeps what the caller put in when there is no text.
int32_t LoadTextById(int32_t id, char16_t* buffer, int32_t capacity);
