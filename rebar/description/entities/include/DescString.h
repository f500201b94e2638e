// Text items of descriptions and row dimensions: one description mask with its placement data, and the
// owning array that a description keeps its texts in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "PvReoDescriptionApi.h"

class OdDbDwgFiler;

class PVREODESCRIPTION_API DescString {
public:
  DescString();
  DescString(const DescString& source);
  // The text is copied when given; zero shift vector, angle 0.
  DescString(const char16_t* text, int32_t kind);
  DescString& operator=(const DescString& source) { assign(source); return *this; }
  virtual ~DescString();

  void assign(const DescString& source);
  void setText(const char16_t* text);
  // The item is left without a text.
  void clearText() { setText(nullptr); }
  // Borrowed; null when the item has no text.
  const char16_t* getString() const { return m_hasText ? m_text.c_str() : nullptr; }
  int32_t getKind() const { return m_kind; }
  void setKind(int32_t kind) { m_kind = kind; }
  double getAngle() const { return m_angle; }
  void setAngle(double angle) { m_angle = angle; }
  const OdGeVector3d& getShiftVector() const { return m_shiftVector; }
  void setShiftVector(const OdGeVector3d& vector) { m_shiftVector = vector; }

  // Record: 31, version 3, shift vector, counted text, kind, angle (versions above 1 only). A refused
  // record leaves the item as it was.
  OdResult dwgOutFields(OdDbDwgFiler* filer) const;
  OdResult dwgInFields(OdDbDwgFiler* filer);

private:
  std::u16string m_text;
  bool m_hasText = false;
  int32_t m_kind = 0;
  OdGeVector3d m_shiftVector;
  double m_angle = 0.0;
};

class PVREODESCRIPTION_API DescStringArray {
public:
  DescStringArray();
  DescStringArray(const DescStringArray& source);
  DescStringArray& operator=(const DescStringArray& source) { assign(source); return *this; }
  virtual ~DescStringArray();

  void assign(const DescStringArray& source);
  int length() const { return static_cast<int>(m_parts.size()); }
  // The index must be valid.
  DescString& partAt(int index) { return *m_parts[static_cast<size_t>(index)]; }
  const DescString& partAt(int index) const { return *m_parts[static_cast<size_t>(index)]; }

  // The zero vector for an index out of range.
  OdGeVector3d getShiftVectorAt(int index) const;
  bool setShiftVectorAt(int index, const OdGeVector3d& vector);
  const OdGeVector3d& getBaseVector() const { return m_baseVector; }
  void setBaseVector(const OdGeVector3d& vector) { m_baseVector = vector; }

  void appendCopy(const DescString& part);
  // The index must be valid.
  void setAt(int index, const DescString& part);
  // False for an index beyond the end; the length itself appends.
  bool insertAt(int index, const DescString& part);
  void removeAt(int index);
  void removeAll();
  void clear() { m_parts.clear(); }

  // Record: 31, version 1, base vector, count, the parts. The parts are read aside and replace the
  // array's only when the whole block was read; a refused block leaves the array as it was.
  OdResult dwgOutFields(OdDbDwgFiler* filer) const;
  OdResult dwgInFields(OdDbDwgFiler* filer);

private:
  std::vector<std::unique_ptr<DescString>> m_parts;
  OdGeVector3d m_baseVector;
};
