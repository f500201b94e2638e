/*
 * Hands out message numbers from 0xC000 upward in order of first request, one per name regardless
 * of case, and 0 for an empty name or past 0xFFFF.
 */
#include "ui/registered_messages.h"

#include <map>
#include <mutex>
#include <string>

#include "win/text.h"

extern "C" UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) return 0;
  static std::mutex lock;
  static auto* numbers = new std::map<std::u16string, UINT>;
  std::lock_guard guard(lock);
  const std::u16string key = win::toUpper(std::u16string(name));
  if (auto it = numbers->find(key); it != numbers->end()) return it->second;
  const UINT next = 0xC000u + UINT(numbers->size());
  if (next > 0xFFFFu) return 0;
  numbers->emplace(key, next);
  return next;
}
