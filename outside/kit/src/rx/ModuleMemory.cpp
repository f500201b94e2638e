// Which loaded library an address belongs to, so that nothing of an unloaded module stays reachable.
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "RxDictionary.h"
#include "RxInternal.h"

namespace {
using Ranges = std::vector<std::pair<uintptr_t, uintptr_t>>;

// The loaded segments of the library with that handle (its load address); none when no library has it.
Ranges rangesOf(const void* moduleHandle) {
  struct Probe {
    uintptr_t handle;
    Ranges ranges;
  } probe{reinterpret_cast<uintptr_t>(moduleHandle), {}};
  if (!moduleHandle) return {};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* p = static_cast<Probe*>(data);
        const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        uintptr_t lowest = UINTPTR_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<uintptr_t>(lowest, info->dlpi_phdr[i].p_vaddr & ~(page - 1));
        // A module handle is the module's load address.
        if (lowest == UINTPTR_MAX || info->dlpi_addr + lowest != p->handle) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (ph.p_type == PT_LOAD) p->ranges.emplace_back(start, start + ph.p_memsz);
        }
        return 1;
      },
      &probe);
  return probe.ranges;
}

bool inRanges(const Ranges& ranges, const void* address) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  for (const auto& [start, end] : ranges)
    if (a >= start && a < end) return true;
  return false;
}

const void* tableOf(const OdRxObject* object) { return *reinterpret_cast<void* const*>(object); }
}  // namespace

bool kitrx::addressInModule(const void* address, const void* moduleHandle) {
  if (!address || !moduleHandle) return false;
  return inRanges(rangesOf(moduleHandle), address);
}

bool kitrx::objectInModule(const OdRxObject* object, const void* moduleHandle) {
  if (!object) return false;
  // The table of virtual operations belongs to the module that defines the object's class.
  return addressInModule(tableOf(object), moduleHandle);
}

kitrx::ModuleCode::ModuleCode(const OdRxModule* module, const void* moduleHandle) : m_ranges(rangesOf(moduleHandle)) {
  std::lock_guard<std::recursive_mutex> lock(registryLock());
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
    OdRxClassPtr c = OdRxClass::cast(it->object());
    if (c.isNull()) continue;
    if ((module && c->module() == module) || holds(reinterpret_cast<const void*>(c->constructor())))
      m_classes.insert(c.get());
  }
}

bool kitrx::ModuleCode::holds(const void* address) const { return address && inRanges(m_ranges, address); }

bool kitrx::ModuleCode::defines(const OdRxObject* object) const {
  if (!object) return false;
  if (holds(tableOf(object))) return true;
  for (const OdRxClass* c = object->isA(); c && !m_classes.empty(); c = c->myParent())
    if (m_classes.count(c)) return true;
  return false;
}
