/*
 * Loads a module's language library, taking the name from the module and the folder from the
 * running program; null means some step failed.
 */
#include "OvLangResource.h"

#include <string>

#include "win/file.h"
#include "win/module.h"

HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module) {
  if (!module) return nullptr;
  char16_t buffer[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameW(module, buffer, MAX_PATH);
  // A result of MAX_PATH means the path was cut short, so it is refused.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::u16string file(buffer, n);
  const size_t slash = file.find_last_of(u"\\/");
  std::u16string name = file.substr(slash == std::u16string::npos ? 0 : slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::u16string program(buffer, n);
  const size_t end = program.find_last_of(u"\\/");
  const std::u16string folder = end == std::u16string::npos ? std::u16string() : program.substr(0, end + 1);
  const char16_t sep = end == std::u16string::npos ? u'\\' : program[end];
  const std::u16string path = folder + u"lang" + sep + u"ENU" + sep + name + u"Res.dll";
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  return LoadLibraryW(path.c_str());
}
