/*
 * Keeps each piece of module-wide state in a function-local static, built at the first call, so
 * that callers read and write the one instance through its accessor.
 */
#include "QuickSelectState.h"

#include "OrvaCommon.h"

namespace qselect {

HINSTANCE& moduleInstance() {
  static HINSTANCE handle = nullptr;
  return handle;
}

HINSTANCE& savedResourceHandle() {
  static HINSTANCE handle = nullptr;
  return handle;
}

// The static smart pointer owns the buffer; callers get a plain pointer to it.
OdResBuf* currentValue() {
  static OdResBufPtr value = OdResBuf::newRb();
  return value.get();
}

IOrvaServicesManager*& servicesManager() {
  static IOrvaServicesManager* services = nullptr;
  return services;
}

ApplyFlags& applyFlags() {
  static ApplyFlags flags;
  return flags;
}

std::u16string text(uint32_t id) { return __ResourceString(id, kDomain).str(); }

std::u16string hostText(uint32_t id, const char16_t* fallback) {
  std::u16string t;
  PvPrompts::getPrompt(t, id, u"ORVARES", 0, true, fallback);
  return t;
}

}  // namespace qselect
