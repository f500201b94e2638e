// What quick select keeps module-wide: the module's instance handle, the resource handle that was current
// before the dialog, the current value the value controls edit, the services manager of the last
// catalogue pass and the three apply flags of the dialog, and its texts.
#pragma once

#include <cstdint>
#include <string>

#include "DbResBuf.h"
#include "win/types.h"

class IOrvaServicesManager;

namespace qselect {

// The resource domain of the texts.
constexpr const char16_t* kDomain = u"PVQUICKSELECT";

HINSTANCE& moduleInstance();
HINSTANCE& savedResourceHandle();
// One buffer for the life of the process; the query refers to it.
OdResBuf* currentValue();
IOrvaServicesManager*& servicesManager();

struct ApplyFlags {
  bool include = true;
  bool exclude = false;
  bool append = false;
};
ApplyFlags& applyFlags();

// Text `id` of the string table (empty when missing).
std::u16string text(uint32_t id);
std::u16string hostText(uint32_t id, const char16_t* fallback = nullptr);

}  // namespace qselect
