// OdRxVariant: one value of a few kinds as a kit object, the entries of a device's property dictionary.
#pragma once

#include "OdString.h"
#include "RxObject.h"

class ORVA_KIT_API OdRxVariant : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxVariant);

public:
  enum Type { kVoid = 0, kBool, kInt32, kInt64, kDouble, kString };
  static OdSmartPtr<OdRxVariant> create();

  Type varType() const { return m_type; }
  void setBool(bool value) { m_type = kBool, m_int = value ? 1 : 0; }
  void setInt32(OdInt32 value) { m_type = kInt32, m_int = value; }
  void setInt64(OdInt64 value) { m_type = kInt64, m_int = value; }
  void setDouble(double value) { m_type = kDouble, m_double = value; }
  void setString(const OdString& value) { m_type = kString, m_string = value; }
  // Integer kinds answer their value (a double truncated, others 0).
  OdInt64 getInt64() const { return m_type == kDouble ? OdInt64(m_double) : m_int; }
  OdInt32 getInt32() const { return OdInt32(getInt64()); }
  bool getBool() const { return getInt64() != 0; }
  double getDouble() const { return m_type == kDouble ? m_double : double(m_int); }
  const OdString& getString() const { return m_string; }

private:
  Type m_type = kVoid;
  OdInt64 m_int = 0;
  double m_double = 0.0;
  OdString m_string;
};
typedef OdSmartPtr<OdRxVariant> OdRxVariantPtr;
