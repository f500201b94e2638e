#include "PVTCInterface.h"

// Out of line so that the constructors, the table of virtual operations and the typeinfo are exports
// of this library and of no other module.
PVTCInterface::PVTCInterface() = default;

PVTCInterface::PVTCInterface(const PVTCInterface&) {}

PVTCInterface& PVTCInterface::operator=(const PVTCInterface&) { return *this; }

PVTCInterface* PVTCInterface::getPVTCLink() const { return const_cast<PVTCInterface*>(this); }

PVTCInterface* PVTCInterface::getPVTCInterface(const PVTCInterface* object) {
  return object ? object->getPVTCLink() : nullptr;
}
