// The host's wide string class of exported interfaces, and its status numbers.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "OdString.h"
#include "OvHost.h"
#include "win/types.h"

class OvString : public OdString {
public:
  OvString() = default;
  OvString(const OdString& text) : OdString(text) {}
  OvString(const OdChar* text) : OdString(text) {}
  OvString(const char* text) : OdString(text) {}
  OvString(std::u16string_view text) : OdString(text) {}

  // Text `id` of a resource library (OvLoadAppLangResourceDLL); `text` (empty when null) when the library
  // is null or lacks it.
  // `text` and `group` are the text's source wording and resource group, by which translations know it.
  ORVA_HOST_API static OvString loadString(HINSTANCE instance, uint32_t id, const OdChar* text = nullptr,
                             const OdChar* group = nullptr);
  // The parts between each occurrence of the separator, in order (empty parts kept; an empty text gives
  // none, an empty separator the whole text).
  ORVA_HOST_API void splitString(const OvString& separator, OdArray<OdString>& parts) const;
};

// A name the drawing's symbol tables take: not empty, at most 255 characters, none of <>/\":;?*|,=` and no
// leading or trailing blank.
ORVA_HOST_API bool isValidSymbolName(const OvString& name);
// Forward slashes become backslashes; pipe characters go.
ORVA_HOST_API OvString ChangeSlashToBackslashAndRemovePipe(const OvString& path);

namespace Orva {
// Results of the host's exported operations.
enum ErrorStatus : int32_t {
  eOk = 0,
  eNotImplemented = 3,        // a base class's default body
  ePlotToFileImpossible = 4,  // the device cannot plot to a file
  eNoSuchDevice = 5,          // no such device, or a preparation failed
  eNoFileName = 51,           // a plot to file without a file name
  eWrongPlotState = 329,      // a plot engine's operation out of its order
  eNoCurrentConfig = 330,
  eNotPlotToFile = 332,       // plot to file asked of a configuration that does not plot to a file
  eStartDocFailed = 334,
  eNoPlotSettings = 337,
  eNotActiveLayout = 338,
  eNoLayout = 342,
  eInvalidPlotInfo = 343,
  eModelSpaceMismatch = 344,
  eNoViewName = 345,
  eInvalidMedia = 348,
  eNoSysvarInterface = -5001,
};
}  // namespace Orva
