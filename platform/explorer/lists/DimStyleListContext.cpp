/*
 * Answers questions about one drawing's dimension styles from their names and stored values: which
 * names are child styles, and whether the drawing's dimension variables depart from a style.
 * InitDimStyleListContext has to run first, because name lookups go through the table it opens;
 * without a table, names count as absent. Parent and child are linked by name alone, so the
 * functions that split names and makeChildName must keep to one form.
 */
#include "DimStyleListContext.h"

#include "DbDimVariables.h"
#include "OdError.h"
#include "ExplorerCategoryTable.h"

DimStyleListContext::~DimStyleListContext() {
  // The table belongs to the database, so its pointer is dropped before the one to the drawing.
  table.release();
  database.release();
}

void InitDimStyleListContext(DimStyleListContext& context, OdDbDatabasePtr database) {
  context.nameSeparator = u':';
  context.childSeparator = u'$';
  context.overrides = ExplorerText(38069, u"<Style Overrides>");
  // Digits such as 1 and 5 are not child kinds, so "A$1" is an ordinary style name.
  const int32_t kinds[6] = {0, 2, 4, 3, 6, 7};
  for (int i = 0; i < 6; ++i) context.childKinds[i] = kinds[i];
  context.table.release();
  context.database = database;
  if (!database.isNull()) context.table = database->getDimStyleTableId().safeOpenObject();
}

bool DimStyleListContext::isChildKind(int32_t kind) const {
  for (int32_t k : childKinds)
    if (k == kind) return true;
  return false;
}

bool DimStyleListContext::hasStyle(const OdString& name) const {
  return !name.isEmpty() && !table.isNull() && table->has(name);
}

OdDbObjectId DimStyleListContext::currentDimStyleId() const {
  return database.isNull() ? OdDbObjectId() : database->getDIMSTYLE();
}

OdDbObjectId DimStyleListContext::findDimStyle(const OdString& name) const {
  if (name.isEmpty() || table.isNull()) return OdDbObjectId();
  return table->getAt(name);
}

OvString DimStyleChildKindName(int32_t kind) {
  switch (kind) {
    case 0: return ExplorerText(48551, u"Linear");
    case 2: return ExplorerText(48552, u"Angular");
    case 4: return ExplorerText(48553, u"Radial");
    case 3: return ExplorerText(48554, u"Diameter");
    case 6: return ExplorerText(48555, u"Ordinate");
    case 7: return ExplorerText(48556, u"Leader");
    default: return OvString();
  }
}

bool IsDimStyleChildName(const DimStyleListContext& context, const OdString& name, bool checkParent) {
  const int dollar = name.find(context.childSeparator);
  // A '$' settles the question here, so the ':' form is tried only for names without one. With
  // checkParent false, "New$0" passes although no style "New" exists.
  if (dollar >= 0) {
    if (dollar + 1 >= name.getLength()) return false;
    const OdChar digit = name.getAt(dollar + 1);
    if (digit < u'0' || digit > u'9' || !context.isChildKind(digit - u'0')) return false;
    return !checkParent || context.hasStyle(name.left(dollar));
  }
  const int colon = name.find(context.nameSeparator);
  return colon >= 0 && context.hasStyle(name.left(colon));
}

bool DimStyleListContext::splitChildName(const OdString& name, OdString& parent, OvString& kindText,
                                         int32_t& kind) const {
  const int dollar = name.find(childSeparator);
  if (dollar < 0 || dollar + 1 >= name.getLength()) return false;
  const OdChar digit = name.getAt(dollar + 1);
  if (digit < u'0' || digit > u'9' || !isChildKind(digit - u'0') || !hasStyle(name.left(dollar))) return false;
  // For "Std$3" with "Std" in the table this gives parent "Std", kind 3 and the Diameter text.
  parent = name.left(dollar);
  kind = digit - u'0';
  kindText = DimStyleChildKindName(kind);
  return true;
}

OvString DimStyleListContext::childKindText(const OdString& name) const {
  OdString parent;
  OvString text;
  int32_t kind = -1;
  return splitChildName(name, parent, text, kind) ? text : OvString();
}

OdString DimStyleListContext::makeChildName(const OdString& parent, int32_t kind) {
  OdString name = parent;
  name += u'$';
  // One character holds the kind, so it has to be 0 to 9; "Std" and 3 give "Std$3".
  name += OdChar(u'0' + kind);
  return name;
}

bool DimStyleListContext::childKindsOf(const OdString& parent, uint32_t& mask) const {
  mask = 0;
  if (parent.isEmpty()) return false;
  // A parent with children of kinds 0 and 3 gets 1 | 8 = 9.
  for (int32_t kind : childKinds)
    if (hasStyle(makeChildName(parent, kind))) mask |= 1u << kind;
  return mask != 0;
}

bool DimStyleListContext::childKindsOfId(const OdDbObjectId& style, uint32_t& mask) const {
  if (style.isNull()) return false;
  OdDbObjectPtr object = style.safeOpenObject();
  OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::cast(object);
  if (record.isNull()) throw OdError(eNotThatKindOfClass);
  return childKindsOf(record->getName(), mask);
}

bool DimStyleListContext::hasOverrides(const OdDbObjectId& style) const {
  if (database.isNull()) return false;
  const OdDbObjectId id = style.isNull() ? currentDimStyleId() : style;
  if (id.isNull()) return false;
  // Unlike safeOpenObject in childKindsOfId, a failed open gives a null pointer here, so the
  // answer is false and no error is thrown.
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::cast(object);
  if (record.isNull()) return false;
  // The drawing's current variables over a copy of the style, so what the drawing does not keep counts
  // as the style's; then field by field, a real that is not a number differing from everything.
  OdDbDimStyleTableRecordPtr current = OdDbDimStyleTableRecord::createObject();
// The macro expands once per variable in ODDB_DIM_VARIABLES, so the copy and the comparison below
// cover the same list.
#define ORVA_DIM_COPY(stem, type, param, code, def) current->setDim##stem(type(record->dim##stem()));
  ODDB_DIM_VARIABLES(ORVA_DIM_COPY)
#undef ORVA_DIM_COPY
  database->getDimstyleData(current.get());
#define ORVA_DIM_DIFFERS(stem, type, param, code, def) \
  if (!(current->dim##stem() == record->dim##stem())) return true;
  ODDB_DIM_VARIABLES(ORVA_DIM_DIFFERS)
#undef ORVA_DIM_DIFFERS
  return false;
}
