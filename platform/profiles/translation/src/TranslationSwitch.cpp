// The translation assistant switch and its commands.
#include "TranslationSwitch.h"

#include <string>

#include "OrvaCommon.h"
#include "OrvaProfilesManager.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace translation {
namespace {

constexpr char16_t kValue[] = u"TranslationEnabledOnStartup";

std::u16string settingsPath() { return std::u16string(getRegistryORVARootL()) + u"\\Settings"; }

std::u16string prompt(uint32_t id, const char16_t* fallback = nullptr) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVA_RC2", 0, true, fallback);
  return text;
}

// Both sides are raised to upper case, so "Enabled" as the prompt offers it matches u"ENABLED".
bool sameWithoutCase(const std::u16string& a, const char16_t* b) {
  return win::toUpper(a) == win::toUpper(std::u16string(b));
}

}  // namespace

// When the result is false, "on" keeps the caller's value; askSwitch and startUp rely on this by
// setting it to false first. Opening with KEY_READ does not create the key.
bool readSwitch(bool& on) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  uint32_t value = 0;
  const bool read = OvRegQueryValue(key, kValue, value);
  RegCloseKey(key);
  // Any number but 0 counts as on; writeSwitch itself stores just 1 or 0.
  if (read) on = value != 0;
  return read;
}

bool writeSwitch(bool on) {
  HKEY key = OvRegOpenKey(settingsPath().c_str());
  if (!key) return false;
  const bool written = OvRegSetValue(key, kValue, on ? 1u : 0u);
  RegCloseKey(key);
  return written;
}

// A failed load stores null, so the next call tries again.
HMODULE ensureAssistant() {
  if (!OrvaSharedGlobals::GetTranslationInstance())
    OrvaSharedGlobals::SetTranslationInstance(LoadLibraryW(kAssistantLibrary));
  return OrvaSharedGlobals::GetTranslationInstance();
}

void freeAssistant() {
  if (HMODULE assistant = OrvaSharedGlobals::GetTranslationInstance()) {
    FreeLibrary(assistant);
    // Clearing the handle lets a second call pass without a double release and lets
    // ensureAssistant load the library again.
    OrvaSharedGlobals::SetTranslationInstance(nullptr);
  }
}

void showAssistant() {
  try {
    HMODULE assistant = ensureAssistant();
    if (!assistant) return;
    using ShowDialog = void (*)(int32_t, HWND);
    if (auto show = reinterpret_cast<ShowDialog>(reinterpret_cast<void*>(GetProcAddress(assistant, "showDialog"))))
      show(4, OrvaSharedGlobals::GetMainHWND());
  } catch (...) {
    // The assistant is an outside component: whatever it raises ends here.
  }
}

// The command only stores the switch. It neither loads nor frees the assistant; startUp acts on
// the stored value at the next start.
void askSwitch(IOrvaIOManager* io) {
  bool on = false;
  // The missing value is written even when there is no input to ask with, hence before the null
  // test.
  if (!readSwitch(on)) writeSwitch(false);
  if (!io) return;
  io->printMessage(prompt(38488).c_str());
  io->printMessage(prompt(on ? 38489 : 38490).c_str());
  io->printMessage(u"\n");
  io->initGet(0, prompt(38491, u"Enabled Disabled ~_Enabled ~_Disabled").c_str());
  std::u16string keyword;
  const int32_t rc = io->getKeyword(prompt(38492).c_str(), keyword);
  if (rc == RTNORM) {
    if (sameWithoutCase(keyword, u"ENABLED"))
      writeSwitch(true);
    else if (sameWithoutCase(keyword, u"DISABLED"))
      writeSwitch(false);
    else
      io->printMessage(u"\nValue not changed - invalid keyword");
  } else if (rc == RTNONE) {
    // Enter without a keyword turns the switch on. Any other result, such as a cancel, leaves the
    // stored value as it is.
    writeSwitch(true);
  }
}

void startUp() {
  bool on = false;
  if (!readSwitch(on)) writeSwitch(false);
  // "on" is still false here when the value was missing, so a first start writes the value and
  // loads nothing.
  if (on) ensureAssistant();
}

}  // namespace translation
