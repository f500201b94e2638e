/*
 * Maps four dialog settings to DWORD registry values through one table, so reading and writing
 * share the same names and members. Both functions work on a key the caller passes in, while
 * attachDialogKeyPath only builds the path text.
 */
#include "AttachDialogSettings.h"

#include "OrvaProfilesManager.h"

namespace {

// The remembered values, in the order they are written; the reader takes the same list.
struct SettingsField {
  const char16_t* name;
  int AttachDialogSettings::*member;
  // Inclusive upper bound for reading: 2 is accepted for RetainPath, while a stored 2 for
  // ScaleOnScreen is passed over and leaves 0.
  DWORD largest;
};
constexpr SettingsField kSettingsFields[] = {
    {u"ScaleOnScreen", &AttachDialogSettings::scaleOnScreen, 1},
    {u"RotationOnScreen", &AttachDialogSettings::rotationOnScreen, 1},
    {u"RetainPath", &AttachDialogSettings::retainPath, 2},
    {u"LocationOnScreen", &AttachDialogSettings::locationOnScreen, 1},
};

}  // namespace

std::u16string attachDialogKeyPath() {
  std::u16string path = getRegistryProfilesRootL();
  path += u'\\';
  path += getCurrentRegistryProfileNameL(true);
  path += u"\\Dialogs\\XattachDialog";
  return path;
}

AttachDialogSettings readAttachDialogSettings(HKEY key) {
  AttachDialogSettings settings;
  for (const SettingsField& field : kSettingsFields) {
    // size goes in as the buffer's capacity and comes back as the stored length, so it has to
    // start afresh for each field.
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExW(key, field.name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS)
      continue;
    if (type != REG_DWORD || size != sizeof value || value > field.largest) continue;
    settings.*field.member = static_cast<int>(value);
  }
  return settings;
}

void writeAttachDialogSettings(HKEY key, const AttachDialogSettings& settings) {
  for (const SettingsField& field : kSettingsFields) {
    const DWORD value = static_cast<DWORD>(settings.*field.member);
    RegSetValueExW(key, field.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
}
