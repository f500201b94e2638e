// The kit's exception: every kit failure that is not reported by a result code is thrown as an
// OdError carrying its OdResult. Subclasses exist for the cases the kit's callers catch by type.
#pragma once

#include <string>

#include "OdaCommon.h"
#include "OdResult.h"

class OdString;
class OdRxClass;

class ORVA_KIT_API OdError {
public:
  explicit OdError(OdResult code);
  // A kit error with its own text only; its code is eExtendedError.
  explicit OdError(const OdString& description);
  OdError(OdResult code, const OdString& description);
  OdError(const OdError&) = default;
  OdError& operator=(const OdError&) = default;
  virtual ~OdError();

  OdResult code() const { return m_code; }
  // The text of the error: the one given at construction, otherwise the text of its code.
  OdString description() const;

protected:
  OdResult m_code;
  std::u16string m_text;
};

class ORVA_KIT_API OdError_NotThatKindOfClass : public OdError {
public:
  OdError_NotThatKindOfClass();
  OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass);
};

class ORVA_KIT_API OdError_InvalidIndex : public OdError {
public:
  OdError_InvalidIndex();
};

class ORVA_KIT_API OdError_InvalidResBuf : public OdError {
public:
  OdError_InvalidResBuf();
};

class ORVA_KIT_API OdError_XdataSizeExceeded : public OdError_InvalidResBuf {
public:
  OdError_XdataSizeExceeded();
};

class ORVA_KIT_API OdError_CantOpenFile : public OdError {
public:
  explicit OdError_CantOpenFile(const OdString& fileName);
};

// The text the kit gives for a result code ("Not that kind of class" for 63 ...).
ORVA_KIT_API OdString odResultDescription(OdResult code);
