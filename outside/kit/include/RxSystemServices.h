// The kit's system services: file access and times, message texts, the system code page and module
// lookup. A program may give its own (odInitialize); the kit has a default that serves all of them.
#pragma once

#include <cstdarg>

#include "RxObject.h"

#include "OdStreamBuf.h"

namespace Oda {
enum FileAccessMode { kFileRead = 0x80000000u, kFileWrite = 0x40000000u };
// Sharing is accepted but, as in the file layer, not enforced.
enum FileShareMode { kShareDenyReadWrite = 0x10, kShareDenyWrite = 0x20, kShareDenyRead = 0x30, kShareDenyNo = 0x40 };
enum FileCreationDisposition {
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5,
};
}  // namespace Oda

class ORVA_KIT_API OdRxSystemServices : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxSystemServices);

public:
  // Whether the file exists and can be opened with the access (Oda::kFileRead and/or kFileWrite); a
  // folder answers false. Paths are in Windows form.
  virtual bool accessFile(const OdString& fileName, int accessMode);
  // Seconds since 1970; -1 when the file cannot be read.
  virtual OdInt64 getFileCTime(const OdString& fileName);
  virtual OdInt64 getFileMTime(const OdString& fileName);
  // Bytes; -1 when there is no such file.
  virtual OdInt64 getFileSize(const OdString& fileName);
  // The kit's text for a result code, formatted with the arguments when given.
  virtual OdString formatMessage(unsigned int code, va_list* argList = nullptr);
  virtual OdCodePageId systemCodePage() const;
  // The full path of a module by name, or an empty text to let the module layer search for it.
  virtual OdString findModule(const OdString& moduleFileName);
  // A stream over the file (Windows creation rules: kOpenAlways keeps what the file holds). Throws
  // OdError_CantOpenFile when the file cannot be opened so.
  virtual OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode = Oda::kFileRead,
                                    Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                                    Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting);
};
typedef OdSmartPtr<OdRxSystemServices> OdRxSystemServicesPtr;

// The services given to odInitialize, or the kit's default.
ORVA_KIT_API OdRxSystemServices* odrxSystemServices();
