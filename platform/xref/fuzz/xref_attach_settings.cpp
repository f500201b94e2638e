// The attach dialog's remembered values from registry values of any type, size and content: what is read
// is always a choice the dialog has, and what it writes reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "XRefAttachDialog.h"
#include "win/registry.h"

namespace {
const char16_t* const kNames[] = {u"LocationOnScreen", u"ScaleOnScreen", u"RotationOnScreen", u"RetainPath"};

void prepare() {
  static const bool done = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-fuzz-xattach-" + std::to_string(::getpid()) + ".db");
    win::registrySetPath(file.string());
    static const std::filesystem::path* const made = new std::filesystem::path(file);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(*made, error);
    });
    return true;
  }();
  (void)done;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare();
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Fuzz\\XattachDialog", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 0;
  size_t at = 0;
  for (const char16_t* name : kNames) {
    if (at >= size) {
      RegDeleteValueW(key, name);
      continue;
    }
    // A type, a length and that many bytes (or what is left).
    const DWORD type = data[at++] % 12;
    const size_t length = at < size ? data[at++] % 9 : 0;
    const size_t taken = length < size - at ? length : size - at;
    RegSetValueExW(key, name, 0, type, data + at, DWORD(taken));
    at += taken;
  }
  const AttachDialogSettings read = readAttachDialogSettings(key);
  for (int flag : {read.locationOnScreen, read.scaleOnScreen, read.rotationOnScreen})
    if (flag != 0 && flag != 1) __builtin_trap();
  if (read.retainPath < 0 || read.retainPath > 2) __builtin_trap();
  writeAttachDialogSettings(key, read);
  const AttachDialogSettings again = readAttachDialogSettings(key);
  if (again.locationOnScreen != read.locationOnScreen || again.scaleOnScreen != read.scaleOnScreen ||
      again.rotationOnScreen != read.rotationOnScreen || again.retainPath != read.retainPath)
    __builtin_trap();
  RegCloseKey(key);
  return 0;
}
