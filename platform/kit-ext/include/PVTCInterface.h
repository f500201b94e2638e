// Root marker class of every kit object: the first base of OdRxObject, so every kit object of every
// module converts to a PVTCInterface whose link is the object itself.
#pragma once

// Exported with default visibility on both sides: the table of virtual operations and the typeinfo
// are data of PVTCInterface.dll that every module refers to.
#define PVTC_API __attribute__((visibility("default")))

class PVTC_API PVTCInterface {
public:
  PVTCInterface();
  PVTCInterface(const PVTCInterface& source);
  PVTCInterface& operator=(const PVTCInterface& source);

  // The only slot of the table: the object itself.
  virtual PVTCInterface* getPVTCLink() const;

  // Null-safe link of any kit object; dispatches through the table, so an override decides the link.
  static PVTCInterface* getPVTCInterface(const PVTCInterface* object);

protected:
  // Not virtual: the table holds exactly one slot. Kit objects are destroyed through their own root
  // class, never through this one, so the destructor is not public.
  ~PVTCInterface() = default;
};
