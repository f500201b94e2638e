// Functions the other plug-ins reach by name through the binding layer.
#include <string>

#include "PvReoBaseExports.h"
#include "YlRcFormwork.h"

// The name of the current element (null for an unnamed one). The text stays the plug-in's: a copy held
// until the next call, since the element's own buffer goes with the object once it closes.
extern "C" PVREOFORMWORK_API const char16_t* GetActualElementName() {
  static std::u16string name;
  OdDbObjectPtr object;
  const OdDbObjectId id(GetActualFormwork());
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return nullptr;
  YlRcFormworkPtr formwork = YlRcFormwork::cast(object.get());
  if (formwork.isNull()) return nullptr;
  if (!formwork->getName()) return nullptr;
  name = formwork->getName();
  return name.c_str();
}

// Nothing to build: the wall generator makes its elements through the element commands.
extern "C" PVREOFORMWORK_API void CreateWall() {}
