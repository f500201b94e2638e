// A flat table of slots keyed by drawing objects (their stubs, or a stub with something beside it): open
// addressing with linear probing over a power of two of slots, at most half of them taken. A command looks
// up every object it touches; a node per entry missed the cache twice per look-up, a slot misses it once.
// Entries are only added; the table is emptied as a whole.
//
// Keys describes the slots:
//   using Key = ...;                         keys compare with ==
//   static Key keyOf(const Slot&);
//   static bool isFree(const Slot&);         a default slot is free, a stored one never is
//   static bool apart(const Key&);           a key whose slot would look free (a null stub) is kept apart
//   static std::uint64_t order(const Key&);  keys met together have numbers close together
//   static constexpr bool kInOrder;          true: a key's search starts at its number's slot, so keys met
//                                            in order walk the table forwards; false: the numbers are
//                                            scattered (Fibonacci hashing of them)
// Keys in order that crowd one stretch of the table (a search passing more than kCrowded slots) are
// scattered from then on, until the table is emptied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

template <class Slot, class Keys>
class StubTable {
public:
  using Key = typename Keys::Key;
  static constexpr std::size_t kCrowded = 32;

  StubTable() = default;
  StubTable(const StubTable& other) { *this = other; }
  StubTable(StubTable&& other) noexcept { *this = std::move(other); }
  StubTable& operator=(const StubTable& other) {
    if (this == &other) return *this;
    m_slots.reset(other.m_slots ? new Slot[other.capacity()] : nullptr);
    if (m_slots) std::copy(other.m_slots.get(), other.m_slots.get() + other.capacity(), m_slots.get());
    copyCounts(other);
    return *this;
  }
  StubTable& operator=(StubTable&& other) noexcept {
    if (this == &other) return *this;
    m_slots = std::move(other.m_slots);
    copyCounts(other);
    other.reset();
    return *this;
  }

  std::size_t size() const { return m_taken + (m_apartTaken ? 1 : 0); }
  // The slots the table holds (none until the first entry).
  std::size_t capacity() const { return m_slots ? std::size_t(1) << (64 - m_shift) : 0; }
  bool scattered() const { return m_scattered; }

  // The slot holding the key, null when none does.
  const Slot* find(const Key& key) const {
    if (Keys::apart(key)) return m_apartTaken ? &m_apart : nullptr;
    if (!m_slots) return nullptr;
    std::size_t probes = 0;
    const Slot& slot = m_slots[search(key, probes)];
    return Keys::isFree(slot) ? nullptr : &slot;
  }
  Slot* find(const Key& key) { return const_cast<Slot*>(std::as_const(*this).find(key)); }

  // The slot holding fresh's key; fresh is stored there when the key had none (second true).
  std::pair<Slot*, bool> insert(const Slot& fresh) {
    const Key key = Keys::keyOf(fresh);
    if (Keys::apart(key)) {
      const bool made = !m_apartTaken;
      if (made) m_apart = fresh;
      m_apartTaken = true;
      return {&m_apart, made};
    }
    // Grown fourfold: an index growing with its list places its entries again less often.
    if (2 * (std::size_t(m_taken) + 1) > capacity()) placeAll(capacityFor(2 * std::size_t(m_taken) + 2));
    std::size_t probes = 0;
    std::size_t i = search(key, probes);
    if (probes > kCrowded && !m_scattered) {
      m_scattered = true;
      placeAll(capacity());
      i = search(key, probes);
    }
    Slot& slot = m_slots[i];
    if (!Keys::isFree(slot)) return {&slot, false};
    slot = fresh;
    ++m_taken;
    return {&slot, true};
  }

  // Room for n entries in all without growing.
  void reserve(std::size_t n) {
    if (capacity() < capacityFor(n)) placeAll(capacityFor(n));
  }

  // Empties the table and sizes it for n entries; with none it lets its slots go. A table that was larger
  // shrinks, so that emptying a long one does not leave every later reset filling its room.
  void reset(std::size_t n = 0) {
    m_taken = 0;
    m_apartTaken = false;
    m_apart = Slot();
    m_scattered = !Keys::kInOrder;
    if (n == 0) {
      m_slots.reset();
      m_shift = 64;
      return;
    }
    const std::size_t room = capacityFor(n);
    if (capacity() == room) std::fill(m_slots.get(), m_slots.get() + room, Slot());
    else assign(room);
  }

private:
  // A power of two, at least twice n.
  static std::size_t capacityFor(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    return capacity;
  }

  void assign(std::size_t room) {
    m_slots.reset(new Slot[room]());
    m_shift = 64;
    for (std::size_t c = room; c > 1; c >>= 1) --m_shift;
  }

  void copyCounts(const StubTable& other) {
    m_taken = other.m_taken;
    m_shift = other.m_shift;
    m_scattered = other.m_scattered;
    m_apartTaken = other.m_apartTaken;
    m_apart = other.m_apart;
  }

  std::size_t startOf(const Key& key) const {
    const std::uint64_t number = Keys::order(key);
    if (m_scattered) return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> m_shift);
    return static_cast<std::size_t>(number) & mask();
  }

  // The slot holding the key, or the free one where it goes; `probes` counts the slots passed.
  std::size_t search(const Key& key, std::size_t& probes) const {
    const std::size_t within = mask();
    std::size_t i = startOf(key);
    for (probes = 0;; ++probes, i = (i + 1) & within) {
      const Slot& slot = m_slots[i];
      if (Keys::isFree(slot) || Keys::keyOf(slot) == key) return i;
    }
  }

  // The slots less one, only asked while there are slots.
  std::size_t mask() const { return ~std::uint64_t(0) >> m_shift; }

  void placeAll(std::size_t room) {
    const std::size_t held = capacity();
    const std::unique_ptr<Slot[]> old = std::move(m_slots);
    for (;;) {
      assign(room);
      bool crowded = false;
      for (const Slot& slot : std::span<const Slot>(old.get(), held)) {
        if (Keys::isFree(slot)) continue;
        std::size_t probes = 0;
        m_slots[search(Keys::keyOf(slot), probes)] = slot;
        if (probes > kCrowded && !m_scattered) {
          crowded = true;
          break;
        }
      }
      if (!crowded) return;
      m_scattered = true;
    }
  }

  // Small: a table lives in every note of a change record, so its own bytes count as much as its slots'.
  std::unique_ptr<Slot[]> m_slots;  // a power of two of them, or none
  std::uint32_t m_taken = 0;        // slots taken, the apart one not counted
  std::uint8_t m_shift = 64;        // 64 less the table's bits
  bool m_scattered = !Keys::kInOrder;
  bool m_apartTaken = false;
  Slot m_apart = Slot();
};

// The keys of slots that hold a stub pointer `stub` (null in a free slot): a stub is a heap cell, its
// address scattered; the null stub is kept apart. The address's low bits, always zero, are dropped: a
// multiplier shifted by them spreads a run of stubs less evenly.
template <class Slot>
struct StubKeys {
  using Key = decltype(Slot::stub);
  static Key keyOf(const Slot& slot) { return slot.stub; }
  static bool isFree(const Slot& slot) { return !slot.stub; }
  static bool apart(Key key) { return !key; }
  static std::uint64_t order(Key key) { return reinterpret_cast<std::uintptr_t>(key) >> 3; }
  static constexpr bool kInOrder = false;
};
