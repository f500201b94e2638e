// The catalogue and the filter of quick select.
#include "QuickSelectManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "CompareStringsNoCase.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "OdError.h"
#include "OvDbEntityPE.h"
#include "OvLangResources.h"
#include "QuickSelectDlg.h"
#include "QuickSelectState.h"
#include "RxDwgClassName.h"
#include "win/msgbox.h"
#include "win/text.h"

using namespace qselect;

namespace {

// Pairs a raw type name with the id of its display text. Several raw names may share a text: both
// "Block Reference" and "AcDbBlockReference" lead to 4036.
struct TypeRow {
  const char16_t* raw;
  uint32_t textId;
};

// The object type table, in the order it is built.
const TypeRow kTypeRows[] = {
    {u"AcDb2dPolyline", 4068}, {u"AcDb2LineAngularDimension", 4027}, {u"AcDb3DFace", 4028},
    {u"AcDb3dSolid", 4029}, {u"AcDb3dPolyline", 4065}, {u"AcDb3PointAngularDimension", 4066},
    {u"All Objects", 4021}, {u"All Selected Objects", 4022}, {u"AcDbAlignedDimension", 4030},
    {u"AcDbArc", 4031}, {u"AcDbArcDimension", 4032}, {u"AcDbAttribute", 4033},
    {u"AcDbAttributeDefinition", 4034}, {u"AcDbBlockTableRecord", 4035}, {u"Block Reference", 4036},
    {u"AcDbBlockReference", 4036}, {u"AcDbBody", 4037}, {u"AcDbCircle", 4038},
    {u"AcDbDiametricDimension", 4039}, {u"AcDbEllipse", 4040}, {u"External Reference", 4067},
    {u"AcDbFace", 4061}, {u"AcDbHatch", 4062}, {u"AcDbLine", 4041}, {u"AcDbLeader", 4042},
    {u"AcDbMLeader", 4063}, {u"AcDbMline", 4043}, {u"AcDbMText", 4044}, {u"AcDbOle2Frame", 4064},
    {u"AcDbPolyline", 4045}, {u"AcDbPoint", 4046}, {u"AcDbRadialDimension", 4047}, {u"AcDbRay", 4048},
    {u"AcDbRegion", 4049}, {u"AcDbRotatedDimension", 4050}, {u"AcDbShape", 4051}, {u"AcDbSolid", 4052},
    {u"AcDbSpline", 4053}, {u"AcDbText", 4054}, {u"AcDbTolerance", 4055}, {u"AcDbTrace", 4056},
    {u"AcDbVaries", 4057}, {u"AcDbViewport", 4058}, {u"AcDbWipeOut", 4059}, {u"AcDbXline", 4060},
    {u"AcDbRasterImage", 4069},
};

// Built on first use and then shared. The map orders the names by their characters, which is also
// the order in which typeNameOfRaw tries them as prefixes.
const std::map<std::u16string, uint32_t>& typeTable() {
  static const std::map<std::u16string, uint32_t> table = [] {
    std::map<std::u16string, uint32_t> t;
    for (const TypeRow& row : kTypeRows) t.emplace(row.raw, row.textId);
    return t;
  }();
  return table;
}

bool equalNoCase(const std::u16string& a, const std::u16string& b) {
  return CompareStringsNoCase(OdString(a), OdString(b)) == 0;
}

// Key "Line" with 3 entities becomes "Line (3)". The result is both the text shown and the key
// under which the type is stored.
std::u16string withCount(const std::u16string& key, int32_t count) {
  return key + win::format(u" (%d)", count);
}

// Starts a type's set with its first entity, in that entity's database; prepare appends the later
// ones.
OvEdSelectionSetPtr setOf(const OdDbEntity* entity) {
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(entity->database());
  set->append(entity->objectId());
  return set;
}

// An object that can't be opened or is no entity raises an OdError instead of being skipped.
// prepare and apply don't catch it, so it ends them and passes to their caller.
OdDbEntityPtr openEntity(const OdDbObjectId& id) {
  OdDbEntityPtr entity = OdDbEntity::cast(id.safeOpenObject());
  if (entity.isNull()) throw OdError(eNotThatKindOfClass);
  return entity;
}

// Without an extension the names stay as they were, which for the callers here means empty. The
// categories and short names are fetched only because the call demands them.
void propertyNames(const OvDbEntityPE* extension, const OdDbEntity* entity, OdStringArray& names) {
  OdStringArray categories, shortNames;
  if (extension) extension->getPropertyNames(entity, names, categories, shortNames);
}

void inconsistent() {
  MessageBoxW(nullptr, u"Inconsistencies in the selection sets!", AppIdentity::getAppName().c_str(), MB_OK);
}

// The first buffer of a chain with the type code.
const OdResBuf* assoc(const OdResBuf* chain, int code) {
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
    if (rb->restype() == code) return rb;
  return nullptr;
}

// Needs only ==, != and < of the type, with e as the left side: kLess means that the entity's
// value is below the query's. An operator not listed here matches nothing.
template <class T>
bool compare(const T& e, const T& q, uint32_t op) {
  switch (op) {
    case kEqual: return e == q;
    case kNotEqual: return e != q;
    case kLess: return e < q;
    case kGreater: return q < e;
    default: return false;
  }
}

}  // namespace

// An exact name is translated directly. Otherwise a table name that starts the raw name, ignoring
// case, is replaced and the rest kept: "AcDbLine (3)" becomes the text of 4041 followed by " (3)".
// A name that fits neither way is returned unchanged.
std::u16string qselect::typeNameOfRaw(const std::u16string& raw) {
  const auto& table = typeTable();
  if (auto it = table.find(raw); it != table.end()) return text(it->second);
  for (const auto& [name, id] : table) {
    if (name.size() > raw.size() || !equalNoCase(raw.substr(0, name.size()), name)) continue;
    return text(id) + raw.substr(name.size());
  }
  return raw;
}

// The returned display name is the key of the type maps, so entities whose names translate to the
// same text share one set. The cast also accepts classes derived from the block reference, and
// these are listed with it.
std::u16string PvQuickSelectManager::objectTypeName(const OdDbEntity* entity) {
  std::u16string raw;
  if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity); !reference.isNull()) {
    raw = u"Block Reference";
    try {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().safeOpenObject());
      if (!block.isNull() && block->isFromExternalReference()) raw = u"External Reference";
    } catch (const OdError&) {
      // A reference whose block cannot be read is listed as a plain block reference.
    }
  } else {
    raw = odrxDwgClassName(entity->isA()).c_str();
  }
  return typeNameOfRaw(raw);
}

// Renames the types that hold more than one entity, in the given map and in m_typeProperties
// together, because the dialog looks up both with the same key. A type with one entity keeps its
// plain name. On failure, the types handled so far stay renamed.
bool PvQuickSelectManager::addCounts(TypeSetMap& types) {
  // The keys are copied first because the loop below erases and inserts entries in the map it
  // would otherwise be walking.
  std::vector<std::u16string> keys;
  for (const auto& [key, set] : types) keys.push_back(key);
  for (const std::u16string& key : keys) {
    OvEdSelectionSetPtr set = types[key];
    if (set->numEntities() <= 1) continue;
    const std::u16string counted = withCount(key, set->numEntities());
    auto properties = m_typeProperties.find(key);
    if (properties == m_typeProperties.end()) {
      inconsistent();
      return false;
    }
    types.erase(key);
    types[counted] = set;
    // Copied before the erase, which destroys the entry that the iterator points to.
    OdStringArray names = properties->second;
    m_typeProperties.erase(properties);
    m_typeProperties[counted] = names;
  }
  return true;
}

// Builds the catalogue that run hands to the dialog and apply searches, so it has to run before
// them. The steps depend on plain type names until addCounts renames the keys: sample values
// first, then listed values, common properties, and the counts last. m_listProperties isn't
// cleared and carries over from earlier passes.
void PvQuickSelectManager::prepare(OvEdSelectionSetPtr current, OvEdSelectionSetPtr whole,
                                   IOrvaServicesManager* services) {
  m_propertyValues.clear();
  m_typeProperties.clear();
  m_drawingTypes.clear();
  m_selectionTypes.clear();
  servicesManager() = services;

  // The whole drawing: a type's properties and the sample values come from the first entity of each type.
  OvDbEntityPEPtr classExtension = OvDbEntityPE::cast(OdDbEntity::desc());
  if (!whole.isNull()) {
    for (OvEdSelectionSetIteratorPtr it = whole->newIterator(); !it->done(); it->next()) {
      OdDbEntityPtr entity = openEntity(it->objectId());
      const std::u16string key = objectTypeName(entity);
      // A later entity of a known type only joins its set; its properties aren't asked for here.
      if (auto found = m_drawingTypes.find(key); found != m_drawingTypes.end()) {
        found->second->append(entity->objectId());
        continue;
      }
      m_drawingTypes[key] = setOf(entity);
      OvDbEntityPEPtr extension = classExtension.isNull() ? OvDbEntityPE::cast(entity) : classExtension;
      OdStringArray names;
      propertyNames(extension, entity, names);
      m_typeProperties.emplace(key, names);
      // A type without an extension is still listed, but with an empty property list.
      if (extension.isNull()) continue;
      for (const OdString& name : names) {
        OdResBufPtr value = OdResBuf::newRb();
        const OdInt32 status = extension->getPropertyValue(entity, name, value);
        // Such a property keeps its name in the type's list but gets no chain from this entity. If
        // no other type supplies one, the dialog shows no value control for it.
        if (status == OvDbEntityPE::kNotAvailable) continue;
        // Values are stored by property name alone, and emplace keeps an existing entry. When two
        // types share a property, the sample comes from the type met first.
        m_propertyValues.emplace(name.c_str(), value);
        if (status == OvDbEntityPE::kListed && value->restype() == OdResBufType::kRtString) {
          std::vector<std::u16string>& listed = m_listProperties[key];
          if (std::find(listed.begin(), listed.end(), name.c_str()) == listed.end()) listed.push_back(name.c_str());
        }
      }
    }
  }

  // The values of listed properties over every entity of their types.
  for (const auto& [key, names] : m_listProperties) {
    // m_listProperties holds plain names, so this lookup works only before addCounts turns a key
    // such as "Line" into "Line (3)".
    auto types = m_drawingTypes.find(key);
    if (types == m_drawingTypes.end()) continue;  // a type of an earlier pass that the drawing lost
    for (const std::u16string& name : names) {
      auto chain = m_propertyValues.find(name);
      if (chain == m_propertyValues.end()) continue;
      // The set takes each string once per type. With "0" in the first entity and "A" and "0" in
      // others, the chain becomes "0", "0", "A"; the dialog's sortedValueList later orders it and
      // removes the repeats.
      std::set<std::u16string> strings;
      for (OvEdSelectionSetIteratorPtr it = types->second->newIterator(); !it->done(); it->next()) {
        OdDbEntityPtr entity = openEntity(it->objectId());
        OvDbEntityPEPtr extension = OvDbEntityPE::cast(entity);
        if (extension.isNull()) continue;
        OdResBufPtr value = OdResBuf::newRb();
        if (extension->getPropertyValue(entity, OdString(name), value) != OvDbEntityPE::kNotAvailable &&
            value->restype() == OdResBufType::kRtString)
          strings.insert(value->getString().c_str());
      }
      // A property shared by several types has one chain, so each type adds its strings at the end
      // and the chain collects the values of them all.
      OdResBufPtr last = chain->second->last();
      for (const std::u16string& s : strings) last = last->insert(OdResBuf::newRb(OdResBufType::kRtString, OdString(s)));
    }
  }

  // The properties every type has, in the order of the first type's list.
  OdStringArray common;
  // The first type is the first by key, not the first met. If Circle has Color, Radius, Layer and
  // Line has Color, Layer, Length, the result is Color, Layer. This runs before the entries for
  // all types and for the selection join the map.
  if (!m_typeProperties.empty()) {
    for (const OdString& name : m_typeProperties.begin()->second) {
      bool everywhere = true;
      for (const auto& [key, names] : m_typeProperties)
        everywhere = everywhere && std::find(names.begin(), names.end(), name) != names.end();
      if (everywhere) common.push_back(name);
    }
  }

  // A single type gets neither a count nor an entry for all types. The entry for all is added
  // after addCounts so that it gets no count itself; it refers to the given set directly. If the
  // counting fails, the selection's types stay empty.
  if (m_drawingTypes.size() > 1) {
    if (!addCounts(m_drawingTypes)) return;
    m_drawingTypes[text(4021)] = whole;
    m_typeProperties[text(4021)] = common;
  }

  // The current selection: types and their property names only.
  if (!current.isNull()) {
    for (OvEdSelectionSetIteratorPtr it = current->newIterator(); !it->done(); it->next()) {
      OdDbEntityPtr entity = openEntity(it->objectId());
      const std::u16string key = objectTypeName(entity);
      if (auto found = m_selectionTypes.find(key); found != m_selectionTypes.end()) {
        found->second->append(entity->objectId());
        continue;
      }
      m_selectionTypes[key] = setOf(entity);
      // A type with several entities in the drawing may already have moved to a counted key. The
      // plain name is then missing, and its properties are asked for again so that addCounts and
      // the dialog can find them.
      if (m_typeProperties.count(key)) continue;
      OdStringArray names;
      propertyNames(OvDbEntityPE::cast(entity), entity, names);
      m_typeProperties.emplace(key, names);
    }
  }
  if (m_selectionTypes.size() > 1) {
    if (!addCounts(m_selectionTypes)) return;
    m_selectionTypes[text(4022)] = current;
    // Reuses the list common to the types of the whole drawing, not one worked out for the
    // selected types alone.
    m_typeProperties[text(4022)] = common;
  }
}

// Compares the first buffer in the entity's chain that has the query value's type code, with the
// entity on the left of the operator. A missing value on either side, or no buffer of that code,
// is no match, even for kNotEqual.
bool PvQuickSelectManager::matchValue(const OdResBuf* entityValue, const OdResBuf* queryValue, uint32_t op,
                                      OdDbDatabase* database) {
  if (!entityValue || !queryValue) return false;
  const OdResBuf* e = assoc(entityValue, queryValue->restype());
  if (!e) return false;
  // Placed after the lookup, so selecting everything still requires the entity to have a value of
  // the query's type.
  if (op == kSelectAll) return true;
  const OdResBuf* q = queryValue;
  try {
    if (q->restype() == 5011) {
      const OdCmColor ec = e->getColor(), qc = q->getColor();
      // A true colour's index is only its nearest palette entry: it equals no index colour, only its own
      // method and RGB. Less and greater still order by index.
      if ((op == kEqual || op == kNotEqual) &&
          (ec.colorMethod() == OdCmEntityColor::kByColor || qc.colorMethod() == OdCmEntityColor::kByColor))
        return (ec.color() == qc.color()) == (op == kEqual);
      // Only the index counts here: index 1 is less than index 7, whatever the colours look like.
      return compare<OdUInt16>(static_cast<OdUInt16>(ec.colorIndex()), static_cast<OdUInt16>(qc.colorIndex()), op);
    }
    switch (OdDxfCode::_getType(q->restype())) {
      case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: case OdDxfCode::Handle:
        // The text comparison yields a number below, at or above zero, and comparing it with 0
        // carries the operator over: "b" against "a" gives a positive number, so kGreater holds.
        return compare<int>(CompareStringsNoCase(e->getString(), q->getString()), 0, op);
      case OdDxfCode::Bool: return compare<bool>(e->getBool(), q->getBool(), op);
      case OdDxfCode::Integer8: return compare<OdInt8>(e->getInt8(), q->getInt8(), op);
      case OdDxfCode::Integer16: return compare<OdInt16>(e->getInt16(), q->getInt16(), op);
      case OdDxfCode::Integer32: return compare<OdInt32>(e->getInt32(), q->getInt32(), op);
      case OdDxfCode::Double: case OdDxfCode::Angle: {
        // With 2.000005 against 2.0 the difference of 0.000005 is within the tolerance, so kEqual
        // holds; kGreater holds as well, because it ignores the tolerance.
        const double a = e->getDouble(), b = q->getDouble();
        // Not equal is the negation of equal, within the same tolerance; less and greater are exact.
        const bool equal = std::fabs(a - b) < 1e-05;
        if (op == kEqual) return equal;
        if (op == kNotEqual) return !equal;
        return compare<double>(a, b, op);
      }
      case OdDxfCode::Point: {
        // Points have no order, so less and greater match nothing.
        const bool equal = e->getPoint3d().isEqualTo(q->getPoint3d(), OdGeContext::gTol);
        return op == kEqual ? equal : op == kNotEqual ? !equal : false;
      }
      case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
      case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId:
        // Both ids are resolved in the same database and compared by handle, so less and greater
        // follow the handle's number.
        return compare<OdUInt64>(OdUInt64(e->getObjectId(database).getHandle()),
                                 OdUInt64(q->getObjectId(database).getHandle()), op);
      default: return false;
    }
  } catch (const OdError&) {
    // A buffer whose data is not of its type code's kind matches nothing.
    return false;
  }
}

// Filters the set of the chosen type into m_result. The object type must be the exact map key,
// count included, as the dialog delivers it; an unknown key returns false before m_result is
// touched.
bool PvQuickSelectManager::apply(const PvQuickSelectQuery& query) {
  const TypeSetMap& source = query.scope == kCurrentSelection ? m_selectionTypes : m_drawingTypes;
  auto typeSet = source.find(query.objectType);
  if (typeSet == source.end() || typeSet->second.isNull()) return false;
  OdDbDatabase* database = typeSet->second->database();
  OvEdSelectionSetPtr working = OvEdSelectionSet::createObject(database);
  working->takeOver(typeSet->second);
  // Created only when there is none yet. Without exclude, nothing here empties an existing result,
  // so the matches are combined with what it already holds.
  if (m_result.isNull()) m_result = OvEdSelectionSet::createObject(database);

  // Excluding starts from the full scope, not just the chosen type. With a circle and two lines in
  // scope, removing the matching circle leaves both lines.
  if (query.exclude) {
    OvEdSelectionSetPtr scope;
    // prepare adds an entry for all types only when there are at least two, so a single set is
    // itself the whole scope.
    if (source.size() == 1) {
      scope = source.begin()->second;
    } else if (auto all = source.find(text(query.scope == kCurrentSelection ? 4022 : 4021)); all != source.end()) {
      scope = all->second;
    }
    m_result->takeOver(scope);
  }

  for (OvEdSelectionSetIteratorPtr it = working->newIterator(); !it->done(); it->next()) {
    OdDbEntityPtr entity = openEntity(it->objectId());
    OvDbEntityPEPtr extension = OvDbEntityPE::cast(entity);
    if (extension.isNull()) continue;
    OdResBufPtr value = OdResBuf::newRb();
    // An entity that lacks the property is neither added nor removed, so with exclude it stays in
    // the result.
    if (extension->getPropertyValue(entity, query.propertyName, value) == OvDbEntityPE::kNotAvailable) continue;
    if (!matchValue(value, query.value, query.op, database)) continue;
    if (query.include)
      m_result->append(entity->objectId());
    else
      m_result->remove(entity->objectId());
  }

  if (query.append) {
    const std::u16string allSelected = text(4022);
    for (const auto& [key, set] : m_selectionTypes) {
      for (OvEdSelectionSetIteratorPtr it = set->newIterator(); !it->done(); it->next()) m_result->append(it->objectId());
      // The entry for all selected objects holds the entire current selection, so the types after
      // it can't add anything.
      if (equalNoCase(key, allSelected)) break;
    }
  }
  return true;
}

// Shows the dialog on the catalogue built by prepare and returns its closing code. Only kApply
// changes the result; picking or cancelling leaves m_result as it was.
int PvQuickSelectManager::run(CWnd* parent) {
  // The plug-in's resources are current for the dialog's length, on every way out.
  struct Resources {
    Resources() {
      savedResourceHandle() = AfxGetResourceHandle();
      AfxSetResourceHandle(moduleInstance());
    }
    ~Resources() { AfxSetResourceHandle(savedResourceHandle()); }
  } resources;
  // Declared after the resource guard and so destroyed before it: the plug-in's resources stay
  // current until the dialog object is gone.
  PvQuickSelectDlg dialog(parent);
  dialog.setData(m_propertyValues, m_typeProperties, m_selectionTypes, m_drawingTypes);
  const int code = static_cast<int>(dialog.DoModal());
  // The windows no longer exist at this point; getQuery relies on the members filled by the last
  // exchange and on the shared flags and value.
  if (code == kApply) apply(dialog.getQuery());
  return code;
}
