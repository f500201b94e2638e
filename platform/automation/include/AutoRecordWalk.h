// Where positional reads of one symbol table stand: its live records in table order, kept while the
// drawing's erasures are unchanged and extended by the records added since (a table adds at the end; an
// undo that puts back another list makes it list the table again). A
// client that reads the positions one by one (a For loop over Count, an enumerator) so costs a step per
// record, not a walk from the first one for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "OrvaAuto.h"

class COrvaDoc;
class OdDbDictionary;
class OdDbGroup;
class OdDbSymbolTable;

class ORVA_AUTO_API AutoRecordWalk {
public:
  // The live record at position in table order (erased ones not counted); a null id past the end.
  // Without a document erasures are not heard of: the table is listed anew on every call then.
  OdDbObjectId at(COrvaDoc* document, const OdDbSymbolTable* table, int32_t position);
  // The number of live records.
  int32_t count(COrvaDoc* document, const OdDbSymbolTable* table);
  // How many times it listed the table from the first record.
  uint64_t listings() const { return m_listings; }

private:
  void update(COrvaDoc* document, const OdDbSymbolTable* table);

  std::vector<OdDbObjectId> m_live;
  std::size_t m_seen = 0;  // the table's records (erased ones too) m_live was made from
  OdDbObjectId m_tail;     // the last of them
  uint64_t m_changes = 0;
  bool m_listed = false;
  std::size_t m_last = SIZE_MAX;  // the position last handed out
  uint64_t m_listings = 0;
};

// Where positional reads of one dictionary (its live entries in sorted order) or one group (its live
// members in order) stand: the list is made once and kept while no dictionary entry or group member
// changed (oddbEntryChanges) and the drawing's erasures are unchanged, or the one erasure since is that of
// the entry last handed out, so that a loop over the positions, one that deletes what it reads too, costs
// a step per entry, not a sort or a walk from the first one for each.
class ORVA_AUTO_API AutoEntryWalk {
public:
  // The entry at position (a null id outside) and the number of entries; without a document erasures
  // are not heard of, and the list is made anew on every call.
  OdDbObjectId at(COrvaDoc* document, const OdDbDictionary* dictionary, int32_t position);
  int32_t count(COrvaDoc* document, const OdDbDictionary* dictionary);
  OdDbObjectId at(COrvaDoc* document, const OdDbGroup* group, int32_t position);
  int32_t count(COrvaDoc* document, const OdDbGroup* group);
  // How many times it made the list.
  uint64_t listings() const { return m_listings; }

private:
  template <class List>
  const std::vector<OdDbObjectId>& live(COrvaDoc* document, const OdDbObjectId& source, List list);
  OdDbObjectId entryAt(const std::vector<OdDbObjectId>& ids, int32_t position);

  std::vector<OdDbObjectId> m_live;
  OdDbObjectId m_source;
  uint64_t m_entryChanges = 0;
  uint64_t m_changes = 0;
  bool m_listed = false;
  std::size_t m_last = SIZE_MAX;  // the position last handed out
  uint64_t m_listings = 0;
};
