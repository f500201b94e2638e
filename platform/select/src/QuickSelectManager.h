// The quick-select manager: the catalogue of the drawing's and the current selection's entities by object
// type with their properties and values, the dialog run, and the filter that builds the result set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DbEntity.h"
#include "DbResBuf.h"
#include "OdArray.h"
#include "OvEdSelectionSet.h"
#include "win/types.h"

class IOrvaServicesManager;
class CWnd;

namespace qselect {
// Keys in the ordinal, case-sensitive order of the framework's strings.
using PropertyValueMap = std::map<std::u16string, OdResBufPtr>;
using TypePropertyMap = std::map<std::u16string, OdStringArray>;
using TypeSetMap = std::map<std::u16string, OvEdSelectionSetPtr>;
using ListPropertyMap = std::map<std::u16string, std::vector<std::u16string>>;

// Scopes and operators of a query.
enum Scope : uint32_t { kWholeDrawing = 0, kCurrentSelection = 1 };
enum Operator : uint32_t { kEqual = 0, kNotEqual = 1, kLess = 2, kGreater = 3, kSelectAll = 4 };
// Result codes of the dialog.
enum Code : int { kPick = 2, kApply = 3, kCancel = 4 };

// The dialog's query: which entities, which property, how to compare and how to combine.
struct PvQuickSelectQuery {
  std::u16string objectType;
  OdString propertyName;
  uint32_t scope = kWholeDrawing;
  uint32_t op = kEqual;
  bool include = true;
  bool append = false;
  bool exclude = false;
  OdResBufPtr value;
};

// The display name of an object type's raw name, by the object type table.
std::u16string typeNameOfRaw(const std::u16string& raw);
}  // namespace qselect

class PvQuickSelectManagerInterface {
public:
  virtual ~PvQuickSelectManagerInterface() = default;
  // Shows the dialog and applies its query; the dialog's code (2 pick, 3 apply, 4 cancel).
  virtual int run(CWnd* parent) = 0;
  // A new reference to the result set; null until a query was applied.
  virtual OvEdSelectionSetPtr result() = 0;

protected:
  OvEdSelectionSetPtr m_result;
};

class PvQuickSelectManager : public PvQuickSelectManagerInterface {
public:
  int run(CWnd* parent) override;
  OvEdSelectionSetPtr result() override { return m_result; }

  // Builds the catalogue from the current set and the whole-drawing set.
  void prepare(OvEdSelectionSetPtr current, OvEdSelectionSetPtr whole, IOrvaServicesManager* services);
  // The display name of an entity's object type.
  static std::u16string objectTypeName(const OdDbEntity* entity);
  // Applies a query to the catalogue: false (nothing changed) when its type is not in the scope's map.
  bool apply(const qselect::PvQuickSelectQuery& query);
  static bool matchValue(const OdResBuf* entityValue, const OdResBuf* queryValue, uint32_t op,
                         OdDbDatabase* database);

  const qselect::PropertyValueMap& propertyValues() const { return m_propertyValues; }
  const qselect::TypePropertyMap& typeProperties() const { return m_typeProperties; }
  const qselect::TypeSetMap& selectionTypes() const { return m_selectionTypes; }
  const qselect::TypeSetMap& drawingTypes() const { return m_drawingTypes; }
  const qselect::ListPropertyMap& listProperties() const { return m_listProperties; }

private:
  bool addCounts(qselect::TypeSetMap& types);

  qselect::PropertyValueMap m_propertyValues;
  qselect::TypePropertyMap m_typeProperties;
  qselect::TypeSetMap m_selectionTypes;
  qselect::TypeSetMap m_drawingTypes;
  qselect::ListPropertyMap m_listProperties;
};
