// Field values: a typed value (integer, double, text, object id or result-buffer chain) with its
// formatting. OdFieldValue is the reference-counted form that fields and evaluators exchange.
#pragma once

#include "DbObjectId.h"
#include "DbResBuf.h"

class ORVA_KIT_API OdValue {
public:
  enum DataType { kUnknown = 0, kLong = 1, kDouble = 2, kString = 4, kObjectId = 0x40, kResbuf = 0x100 };

  OdValue() = default;
  explicit OdValue(OdInt32 value) { set(value); }
  explicit OdValue(double value) { set(value); }
  explicit OdValue(const OdString& value) { set(value); }
  explicit OdValue(const OdDbObjectId& value) { set(value); }
  OdValue(const OdValue& other);
  OdValue& operator=(const OdValue& other);
  virtual ~OdValue();

  DataType dataType() const { return m_type; }
  bool isValid() const { return m_type != kUnknown; }
  void reset();
  void set(OdInt32 value);
  void set(double value);
  void set(const OdString& value);
  void set(const OdDbObjectId& value);
  // A copy of the chain (null: no value).
  void set(const OdResBuf* chain);
  // False when the value is of another type.
  bool get(OdInt32& value) const;
  bool get(double& value) const;
  bool get(OdString& value) const;
  bool get(OdDbObjectId& value) const;
  // The value as a chain: a chain value as it is; any other value as three links: its data type (90),
  // 0 (90), the value itself (90 integer, 40 double, 1 text, 330 object id). False for no value.
  bool get(OdResBufPtr& chain) const;

  // Formats by the format text's codes: "%lu<n>" linear units (1 scientific, 2 decimal, any other
  // decimal too), "%pr<n>" precision 0-8 (default 4 for doubles). Integers and texts come as they are,
  // an object id as its handle in hexadecimal. False (text unchanged) for no value, a chain, or a format
  // text with an unknown "%" code.
  bool format(const OdString& formatText, OdString& text) const;

  bool operator==(const OdValue& other) const;

private:
  DataType m_type = kUnknown;
  OdInt32 m_long = 0;
  double m_double = 0.0;
  OdString m_string;
  OdDbObjectId m_id;
  OdResBufPtr m_chain;
};

class ORVA_KIT_API OdFieldValue : public OdRxObject, public OdValue {
  ODRX_DECLARE_MEMBERS(OdFieldValue);

public:
  OdFieldValue() = default;
  OdFieldValue(const OdFieldValue& other) : OdRxObject(), OdValue(other) {}
  explicit OdFieldValue(const OdValue& value) : OdValue(value) {}
  OdFieldValue& operator=(const OdValue& value) {
    OdValue::operator=(value);
    return *this;
  }
};
typedef OdSmartPtr<OdFieldValue> OdFieldValuePtr;
