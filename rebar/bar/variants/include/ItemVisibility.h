// The commands that isolate, hide and show marks. The visibility itself is kept by the item manager
// plug-in, reached through its export bound by name.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "win/module.h"

class PVREOBAR_API CItemVisibility {
public:
  typedef bool (*SetVisibilityFn)(const int32_t* marks, uint32_t count, int32_t visible);

  CItemVisibility();
  virtual ~CItemVisibility();
  CItemVisibility(const CItemVisibility&) = delete;
  CItemVisibility& operator=(const CItemVisibility&) = delete;

  void isolate();
  void hide();
  void show();

  // The instance of the running command, or null.
  static CItemVisibility* current();

private:
  HMODULE m_module = nullptr;
  SetVisibilityFn m_setVisibility = nullptr;
};

// The used marks of the working drawing in ascending order; false when the mark list cannot be read.
PVREOBAR_API bool UsedMarks(OdArray<int32_t>& marks);
// The mark an object carries for these commands: that of the definition of a bar cut, a placed bar, a bar
// description of a bar cut or a bar scheme (a yard definition's base mark); 0 for anything else.
PVREOBAR_API int32_t MarkOfObject(OdDbObjectId id);

extern "C" {
PVREOBAR_API void ItemIso_cmd();
PVREOBAR_API void ItemOff_cmd();
PVREOBAR_API void ItemOn_cmd();
}
