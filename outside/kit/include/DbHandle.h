// The 64-bit handle of a database object: unique within its database, kept in drawing files, written
// as upper-case hexadecimal text without leading zeros ("0" for the null handle).
#pragma once

#include "OdString.h"
#include "OdaCommon.h"

class ORVA_KIT_API OdDbHandle {
public:
  OdDbHandle() = default;
  OdDbHandle(OdUInt64 value) : m_value(value) {}
  // Hexadecimal text; anything that is not a hex number of at most 16 digits gives the null handle.
  explicit OdDbHandle(const OdString& hexText);
  explicit OdDbHandle(const char* hexText);

  bool isNull() const { return m_value == 0; }
  operator OdUInt64() const { return m_value; }
  OdUInt64 value() const { return m_value; }

  OdString ascii() const;
  // Writes the hex text into a buffer of at least 17 characters.
  void getIntoAsciiBuffer(OdChar* buffer) const;

  OdDbHandle& operator=(OdUInt64 value) { m_value = value; return *this; }
  OdDbHandle& operator++() { ++m_value; return *this; }
  OdDbHandle operator++(int) { OdDbHandle old(*this); ++m_value; return old; }
  OdDbHandle operator+(OdUInt64 n) const { return OdDbHandle(m_value + n); }

  bool operator==(const OdDbHandle& h) const { return m_value == h.m_value; }
  bool operator!=(const OdDbHandle& h) const { return m_value != h.m_value; }
  bool operator<(const OdDbHandle& h) const { return m_value < h.m_value; }
  bool operator>(const OdDbHandle& h) const { return m_value > h.m_value; }
  bool operator<=(const OdDbHandle& h) const { return m_value <= h.m_value; }
  bool operator>=(const OdDbHandle& h) const { return m_value >= h.m_value; }

private:
  OdUInt64 m_value = 0;
};
