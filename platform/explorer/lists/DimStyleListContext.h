// What the dimension-style list and the set-current operation know of one drawing's dimension styles:
// child styles (a parent's name, '$' and a kind digit) and whether the drawing's dimension variables
// override a style. Made for one use by InitDimStyleListContext and dropped after it.
#pragma once

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OvString.h"

struct DimStyleListContext {
  OdChar nameSeparator = u':';
  OdChar childSeparator = u'$';
  OvString overrides;
  int32_t childKinds[6] = {0, 2, 4, 3, 6, 7};
  OdDbDatabasePtr database;
  OdDbSymbolTablePtr table;

  DimStyleListContext() = default;
  DimStyleListContext(const DimStyleListContext&) = delete;
  DimStyleListContext& operator=(const DimStyleListContext&) = delete;
  ~DimStyleListContext();

  OdDbObjectId currentDimStyleId() const;
  OvString overridesText() const { return overrides; }
  // Null for an empty name or one the table lacks.
  OdDbObjectId findDimStyle(const OdString& name) const;
  // True for a child name whose parent exists; the outputs are left alone otherwise.
  bool splitChildName(const OdString& name, OdString& parent, OvString& kindText, int32_t& kind) const;
  OvString childKindText(const OdString& name) const;
  static OdString makeChildName(const OdString& parent, int32_t kind);
  // Bit 1 << kind for each child the parent has; true when it has any.
  bool childKindsOf(const OdString& parent, uint32_t& mask) const;
  // Throws OdError_NotThatKindOfClass for a record that is no dimension style; false for null.
  bool childKindsOfId(const OdDbObjectId& style, uint32_t& mask) const;
  // Whether the drawing's dimension variables differ from the style (null: the current style).
  bool hasOverrides(const OdDbObjectId& style) const;

  bool isChildKind(int32_t kind) const;
  bool hasStyle(const OdString& name) const;
};

// Fills the context for the database; the reference given is taken over.
void InitDimStyleListContext(DimStyleListContext& context, OdDbDatabasePtr database);
// Whether the name is a child style's (or a ':' name whose part before it is a style); with checkParent
// the '$' form needs its parent in the context's table.
bool IsDimStyleChildName(const DimStyleListContext& context, const OdString& name, bool checkParent);
// The text of a child kind; empty for another kind.
OvString DimStyleChildKindName(int32_t kind);
