// Which loaded library an address belongs to, so that nothing of an unloaded module stays reachable.
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "RxInternal.h"

namespace {
struct Probe {
  uintptr_t address;
  uintptr_t handle;
  bool found;
};
}  // namespace

bool kitrx::addressInModule(const void* address, const void* moduleHandle) {
  if (!address || !moduleHandle) return false;
  Probe probe{reinterpret_cast<uintptr_t>(address), reinterpret_cast<uintptr_t>(moduleHandle), false};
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
          uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (ph.p_type == PT_LOAD && p->address >= start && p->address < start + ph.p_memsz) p->found = true;
        }
        return 1;
      },
      &probe);
  return probe.found;
}

bool kitrx::objectInModule(const OdRxObject* object, const void* moduleHandle) {
  if (!object) return false;
  // The table of virtual operations belongs to the module that defines the object's class.
  const void* table = *reinterpret_cast<void* const*>(object);
  return addressInModule(table, moduleHandle);
}
