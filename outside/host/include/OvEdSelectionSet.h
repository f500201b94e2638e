// The host's selection-set object: an sds selection set with how each entity came into it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Gi.h"
#include "OvEd.h"
#include "sds.h"

// One selected entity. Methods: 0 selected without points, 1 pick, 2 window, 3 crossing, 4 fence.
struct OvEdSelectionEntry {
  OdDbObjectId objectId;
  // The selection markers of the entity's primitives that the pick box or window meets, in drawing order.
  std::vector<OdGsMarker> markers;
  int32_t method = 0;
  // A pick: the point, then the view direction; a window: its four corners; a polygon: its points.
  std::vector<OdGePoint3d> points;
};

class OvEdSelectionSet;

// Walks a host selection set in the order its entities came in.
class ORVA_HOST_API OvEdSelectionSetIterator : public OdRxObject {
public:
  bool done() const;
  void next();
  OdDbObjectId objectId() const;

  OdSmartPtr<OvEdSelectionSet> m_set;
  size_t m_at = 0;
};
typedef OdSmartPtr<OvEdSelectionSetIterator> OvEdSelectionSetIteratorPtr;

class ORVA_HOST_API OvEdSelectionSet : public OdRxObject {
public:
  // An empty set on a database.
  static OdSmartPtr<OvEdSelectionSet> createObject(OdDbDatabase* database);

  OdDbDatabase* database() const { return m_database; }
  int32_t numEntities() const { return static_cast<int32_t>(m_entries.size() - m_holes); }
  const std::vector<OvEdSelectionEntry>& entries() const;
  // Appends an entity selected without points; false when it is in the set already. Append and remove
  // take constant time (an index by object id), so a set of a whole drawing is built and thinned out in
  // time linear in the drawing.
  bool append(const OdDbObjectId& id);
  bool append(const OvEdSelectionEntry& entry);
  bool remove(const OdDbObjectId& id);
  bool contains(const OdDbObjectId& id) const { return m_index.count(id.stub()) != 0; }
  // Every entity of the set's drawing, model space then paper space (what "_X" collects, no filter),
  // after the entities the set holds.
  void fillWithAll();
  // The set becomes a copy of another set's entities (in its order); a null set empties it.
  void takeOver(const OvEdSelectionSet* other);
  // A walk from the first entity; appends made while walking are met, removed entities passed over.
  OvEdSelectionSetIteratorPtr newIterator() const;

  OdDbDatabase* m_database = nullptr;

  // An entry as a selection gave it, kept also when the entity is in the set already (a selection that
  // keeps repeats); the index knows the first.
  void appendRepeat(const OvEdSelectionEntry& entry);

private:
  friend class OvEdSelectionSetIterator;
  void compact() const;
  // Removed entries stay as holes (a null id) until the entries are asked for.
  mutable std::vector<OvEdSelectionEntry> m_entries;
  mutable std::unordered_map<OdDbStub*, size_t> m_index;
  mutable size_t m_holes = 0;
};
typedef OdSmartPtr<OvEdSelectionSet> OvEdSelectionSetPtr;

// The selection-set object of an sds selection set; eInvalidInput for a name that is no set.
ORVA_HOST_API OdResult ovNameToSSet(const sds_name set, OvEdSelectionSetPtr& result);

// The editor functions of selection sets and picks (the sds calls of the same meaning).
extern "C" {
ORVA_HOST_API int32_t ovedSSGet(const char16_t* mode, const void* point1, const void* point2,
                                const struct sds_resbuf* filter, sds_name result);
ORVA_HOST_API int32_t ovSSetGetName(const sds_name set, int64_t index, sds_name entity);
ORVA_HOST_API int32_t ovSSetLength(const sds_name set, int64_t* length);
ORVA_HOST_API int32_t ovedSSAdd(const sds_name entity, const sds_name set, sds_name result);
ORVA_HOST_API int32_t ovedSSFree(sds_name set);
ORVA_HOST_API int32_t ovedEntSel(const char16_t* prompt, sds_name entity, sds_point pickPoint);
}
// A new sds selection set of the object's entities (the caller frees it with sds_ssfree); eInvalidInput for
// no set.
ORVA_HOST_API OdResult ovSSetToName(const OvEdSelectionSet* set, sds_name result);
// Asks for objects with the prompt as sds_ssget asks (a script answers with picks and an empty line): the
// mode's ":?" (the prompt is given here) is taken out and the rest passed on; the four flags and the result
// flag are the editor's and change nothing here. RTNORM (5100) with the set's object when objects were
// picked, RTNONE (5000) for Enter with nothing picked, RTERROR (-5001), RTCAN (-5002).
ORVA_HOST_API int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const void* points,
                                const struct sds_resbuf* filter, OvEdSelectionSetPtr& result, bool flag1,
                                bool flag2, bool flag3, bool flag4, int32_t* resultFlag);
// The same with the editor's defaults; the mode may also be "X" (the whole drawing, as "_X") or "#" (one
// pick, with the prompt).
ORVA_HOST_API int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const struct sds_resbuf* filter,
                                OvEdSelectionSetPtr& result);

// A host extension (the real host has none): a number that changes whenever the pick-first selection or a
// previous selection set changes, another document becomes current, or an erased object comes back (U,
// UNDO, an unerase). While it stays the same, what sds_ssgetfirst and sds_ssget "_P" give is what they
// gave, less what has been erased since, so a plug-in may keep what it read and ask about it.
ORVA_HOST_API uint64_t ovedSelectionSerial();
