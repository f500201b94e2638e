// Small containers of the bar commands: a chain of straight bars with their ends on field edges, and a
// growable list of wide strings kept in one buffer. (The owning list CSeznam is in the support library.)
#pragma once

#include <cstdint>

#include "DbPolyline.h"
#include "Ge/GePoint3d.h"
#include "PvReoBarApi.h"

// One edge of a bar field or wall, kept by the field commands: what the bar chain reads of it.
struct FieldEdgeRecord {
  int32_t sideSelector = 0;
  int32_t kind = 0;  // 1: the bars run past this edge
  double firstLength = 0.0;
  double secondLength = 0.0;  // used when sideSelector is 0
};

// A straight bar of a chain; the first bar owns the rest through the next links.
class PVREOBAR_API CSingleBarData {
public:
  explicit CSingleBarData(int32_t index);
  CSingleBarData(const CSingleBarData&) = delete;
  CSingleBarData& operator=(const CSingleBarData&) = delete;
  virtual ~CSingleBarData();

  void setEnds(const OdGePoint3d& start, const OdGePoint3d& end);
  // For this bar and every following one: an end on the polyline's segment gets the edge record.
  void markEdgeEnds(const OdDbPolyline* polyline, FieldEdgeRecord* edge, int32_t segment);
  // The ends for drawing: pulled in by the cut at a free end, carried past an end on an edge of kind 1
  // by that edge's length. A bar whose ends coincide keeps them.
  void getAdjustedEnds(OdGePoint3d& start, OdGePoint3d& end, double cut) const;

  int32_t index;
  OdGePoint3d start;
  OdGePoint3d end;
  FieldEdgeRecord* startEdge = nullptr;
  FieldEdgeRecord* endEdge = nullptr;
  CSingleBarData* previous = nullptr;
  CSingleBarData* next = nullptr;  // owned
};

// Strings one after another in one buffer, each ended by 0, the list by a further 0.
class PVREOBAR_API TZSStrings {
public:
  TZSStrings() = default;
  TZSStrings(const TZSStrings& other);
  TZSStrings& operator=(const TZSStrings&) = delete;
  virtual ~TZSStrings();

  void clear();
  // False for a null string or when memory cannot be had (the list stays as it was).
  bool append(const char16_t* text);
  // Clears, then appends the zero-ended strings of the list up to the first empty one (a leading 0 is
  // skipped).
  void assign(const char16_t* list);
  const char16_t* getBuffer() const { return m_buffer; }
  void rewind() { m_cursor = m_buffer; }
  void next();
  bool atEnd() const { return m_cursor == nullptr; }
  const char16_t* current() const { return m_cursor; }
  // From the start: exact comparison, or the locale's collation; true with the cursor on the match.
  bool find(const char16_t* text, bool exact);

  uint64_t capacity() const { return m_capacity; }
  uint64_t used() const { return m_used; }

private:
  char16_t* m_buffer = nullptr;
  char16_t* m_cursor = nullptr;
  uint64_t m_capacity = 0;
  uint64_t m_used = 0;
};
