/*
 * Fetches a text by its number into the caller's buffer and returns its length, counted within
 * `capacity`.
 */
#include "LoadTextById.h"

#include "CallFunctions.h"

int32_t LoadTextById(int32_t id, char16_t* buffer, int32_t capacity) {
  if (!buffer || capacity <= 0) return 0;
  CallTzODBCStringW(13, id, buffer, capacity, 0, nullptr, 0);
  int32_t n = 0;
  while (n < capacity && buffer[n]) ++n;
  return n;
}
