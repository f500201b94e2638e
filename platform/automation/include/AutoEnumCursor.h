// The walk of the collection enumerators: where it stands, where it ends, and what it handed out last, so
// that a loop's body may delete or add items as it goes.
#pragma once

#include <cstdint>
#include <functional>

#include "DbObject.h"
#include "OrvaAuto.h"

// What an enumerator handed out last, at which position and out of how many items: the object id of a
// drawing's object, the object of one in no drawing, the frame of a window (their wrappers are made anew
// for each Item), else the item itself (counted), so that no object made later at the same address passes
// for it.
class ORVA_AUTO_API AutoHandedItem {
public:
  AutoHandedItem() = default;
  AutoHandedItem(const AutoHandedItem& other);
  AutoHandedItem& operator=(const AutoHandedItem& other);
  ~AutoHandedItem();
  void set(IDispatch* item, int32_t position, int32_t count);
  void clear();
  bool empty() const { return m_position < 0; }
  int32_t position() const { return m_position; }
  // The collection's Count when it was handed out.
  int32_t count() const { return m_count; }
  // Whether item stands for the object handed out.
  bool is(IDispatch* item) const;
  // Whether it is a drawing's object erased since.
  bool erased() const { return !m_id.isNull() && m_id.isErased(); }

private:
  OdDbObjectId m_id;
  OdDbObjectPtr m_object;
  const void* m_frame = nullptr;
  IUnknown* m_identity = nullptr;
  int32_t m_position = -1;
  int32_t m_count = 0;
};

// Next hands out Item of consecutive positions and stops at the Count the walk began with. Each step first
// finds where the item handed out last now stands: still at its place, further up by as many places as
// items went since (deletes before it), one place down (one came in before it, as in a sorted collection),
// or gone (the rest moved up one); the position and the end move with it. So each item is handed out once,
// and none added by the loop. A step looks at no more places than items went since, and three at most
// otherwise: never a walk.
class ORVA_AUTO_API AutoEnumCursor {
public:
  // The item at a position: a failure with end set ends Next with S_FALSE keeping what was filled, any
  // other failure clears the items and is Next's answer; S_FALSE with no item passes over that position.
  using Fetch = std::function<HRESULT(int32_t position, IDispatch** item, bool& end)>;
  // Next over a collection that holds total items now.
  HRESULT next(int32_t total, const Fetch& fetch, ULONG count, VARIANT* items, ULONG* fetched);
  // Skip by count, stopping at total (S_FALSE when it had to).
  HRESULT skip(int32_t total, ULONG count);
  void reset();
  // Where a clone begins: this one's place, nothing handed out yet by it but what this one handed.
  int32_t position() const { return m_position; }
  void start(int32_t position) { m_position = position; }

private:
  void follow(int32_t total, const Fetch& fetch);
  int32_t m_position = 0;
  int32_t m_end = -1;  // the Count when the walk began, moved with the items (-1: not begun)
  AutoHandedItem m_handed;
};
