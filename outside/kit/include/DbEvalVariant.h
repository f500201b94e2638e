// A value of an expression: one result buffer's type and value (40 double, 70 16-bit and 90 32-bit
// integer, 1 text).
#pragma once

#include "DbResBuf.h"

class ORVA_KIT_API OdDbEvalVariant : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbEvalVariant);

public:
  // Takes the buffer's type and value (not its chain); a null buffer gives no value.
  OdResult init(const OdResBuf* value);
  int restype() const { return m_value.isNull() ? OdResBufType::kRtNone : m_value->restype(); }
  // The value as one buffer (null: none).
  OdResBufPtr value() const { return m_value.isNull() ? OdResBufPtr() : OdResBuf::copyChain(m_value.get()); }

private:
  OdResBufPtr m_value;
};
typedef OdSmartPtr<OdDbEvalVariant> OdDbEvalVariantPtr;
