// The walk of the collection enumerators: the items it listed and where it stands, so that a loop's body
// may delete or add items as it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "DbObject.h"
#include "OrvaAuto.h"

// An item a walk listed, known as it is known again when Item makes it anew: the object id of a
// drawing's object, the object of one in no drawing, the frame of a window (their wrappers are made anew
// for each Item), else the item itself (counted), so that no object made later at the same address passes
// for it.
class ORVA_AUTO_API AutoListedItem {
public:
  AutoListedItem() = default;
  explicit AutoListedItem(IDispatch* item);
  AutoListedItem(const AutoListedItem& other);
  AutoListedItem& operator=(const AutoListedItem& other);
  ~AutoListedItem();
  // What it is known by, for lookups: the id's stub, the object, the frame or the identity.
  const void* key() const;
  // The same key of an item as Item gives it (null for none).
  static const void* keyOf(IDispatch* item);
  // The id of a drawing's object, else null.
  const OdDbObjectId& id() const { return m_id; }
  // Whether it is a drawing's object that was erased when it was listed.
  bool erasedWhenListed() const { return m_wasErased; }
  // Whether it is a drawing's object erased since it was listed: erased now, and standing then or
  // brought back since (broughtBack: its erase now is a new one).
  bool erasedSince(bool broughtBack = false) const {
    return !m_id.isNull() && (!m_wasErased || broughtBack) && m_id.isErased();
  }
  // Whether it is a drawing's object still standing: one a step may not take for gone because it was not
  // where it was looked for (a rename moved it, adds and deletes moved it further).
  bool standing(bool broughtBack = false) const { return !m_id.isNull() && !erasedSince(broughtBack); }

private:
  void release();
  OdDbObjectId m_id;
  OdDbObjectPtr m_object;
  const void* m_frame = nullptr;
  IUnknown* m_identity = nullptr;
  bool m_wasErased = false;  // a set may hold an entity erased before the walk: it is handed out as before
};

// Next hands out the items the collection held when the walk began, in their order, each once, as long as
// it still holds them: the walk lists them at its first step (one Item each) and goes on from the one after
// the last handed out, wherever the loop's body left it. An item erased since is passed over unread (one listed
// erased counts so once brought back, by an undo or an unerase, whenever that fell between the steps); any
// other is looked for from the place after the last one handed out, moved up by as many places as items
// went since and down by those that came: the first place there holding an item still to hand out is the
// next one (the items keep their order), and the others still to hand out before it are gone. What the
// loop adds is not handed out, so that the loop ends. A step reads no more places than the items that went
// or came since, and three more; only when none of those holds an item still to hand out (all gone, or adds
// and deletes together moved them further), or one it would pass over is a drawing's object still standing
// and held (a rename moved it), does it read the whole collection.
class ORVA_AUTO_API AutoEnumCursor {
public:
  // The item at a position: a failure with end set ends Next with S_FALSE keeping what was filled, any
  // other failure clears the items and is Next's answer; S_FALSE with no item passes over that position.
  using Fetch = std::function<HRESULT(int32_t position, IDispatch** item, bool& end)>;
  // Whether the collection still holds the drawing's object of that key (its id's stub), for one that
  // can lose objects without their erasure (a selection set): one still standing but no longer held is
  // gone, not moved, and is passed over without a read of the whole collection. Null: every standing
  // object is still held.
  using Holds = std::function<bool(const void* key)>;
  // Next over a collection that holds total items now.
  HRESULT next(int32_t total, const Fetch& fetch, ULONG count, VARIANT* items, ULONG* fetched,
               const Holds& holds = {});
  // Skip by count items still to hand out (S_FALSE when fewer were left).
  HRESULT skip(int32_t total, const Fetch& fetch, ULONG count, const Holds& holds = {});
  void reset();
  // Where a walk not yet begun begins: the items at positions before it are not handed out.
  void start(int32_t position) { m_start = position; }
  // How many items it asked the collection for since it was made: the cost of the walk.
  uint64_t reads() const { return m_reads; }

private:
  HRESULT list(int32_t total, const Fetch& fetch);
  // The place of the next item to hand out and its index in m_items (found false: none left). item is that
  // item when it was the last one read, else null.
  HRESULT locate(int32_t total, const Fetch& fetch, const Holds& holds, int32_t& position, std::size_t& index,
                 IDispatch*& item, bool& found);
  // Whether m_items[k] is known gone without a read: erased since, or no longer held.
  bool gone(std::size_t k, const Holds& holds) const;
  // Whether m_items[k], erased when listed, was brought back since.
  bool broughtBack(std::size_t k) const;
  // The index of an item still to hand out with that key, SIZE_MAX for none.
  std::size_t candidate(const void* key) const;
  class BroughtBack;
  bool m_listed = false;
  int32_t m_start = 0;
  std::vector<AutoListedItem> m_items;                   // as listed
  std::vector<std::pair<const void*, std::size_t>> m_keys;  // (key, index), sorted
  std::size_t m_next = 0;  // the first of m_items not yet handed out nor passed over
  int32_t m_place = 0;     // where m_items[m_next] stood after the last step, if still there
  int32_t m_total = 0;     // the Count then
  uint64_t m_reads = 0;
  // What the drawings tell of the items listed erased; null while none was. Copies of the cursor, which
  // listed the same items, share it.
  std::shared_ptr<BroughtBack> m_broughtBack;
};
