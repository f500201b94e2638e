// OdArray<T>: the kit's dynamic array. Copies share one buffer until one of them is changed (copy on
// write): the first change of a shared array copies the elements into a buffer of its own. Every access
// by index is checked: an index outside the array throws OdError_InvalidIndex; a failed allocation
// throws OdError(eOutOfMemory).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "OdAlloc.h"
#include "OdError.h"
#include "OdString.h"

// Element policies. The array copies elements with their copy constructors (or memcpy for trivially
// copyable types) whatever the policy; the policies are kept so the kit's array types can be named.
template <class T> struct OdObjectsAllocator { typedef T value_type; };
template <class T> struct OdMemoryAllocator { typedef T value_type; };
template <class T> struct OdPlainObjectsAllocator { typedef T value_type; };
template <class T> struct OdClrMemAllocator { typedef T value_type; };

// The shared header in front of every array buffer.
struct alignas(16) OdArrayBuffer {
  // Counts the arrays that hold the buffer. It is atomic, so arrays in different threads can take
  // and drop references to one buffer; the other three fields are plain.
  std::atomic<int> m_nRefCounter;
  // Positive is a least step in elements, negative a percentage. The constructor turns 0 into 8
  // and setGrowLength ignores it.
  int m_nGrowBy;
  unsigned int m_nAllocated;
  // Exactly the elements that are constructed: releaseBuffer runs this many destructors, so it may
  // not run ahead of construction.
  unsigned int m_nLength;

  ORVA_KIT_API static OdArrayBuffer g_empty_array_buffer;
};

// The policy A takes part in the type only, so arrays of the same T with different policies are
// still different types.
template <class T, class A = OdObjectsAllocator<T>>
class OdArray {
public:
  typedef unsigned int size_type;
  typedef T value_type;
  typedef T* iterator;
  typedef const T* const_iterator;
  typedef T& reference;
  typedef const T& const_reference;

  // The physical length is capacity, not size: OdIntArray a(5) is empty with room for 5, while
  // OdIntArray a{5} holds the single element 5.
  explicit OdArray(size_type physicalLength = 0, int growLength = 8) {
    if (growLength == 0) growLength = 8;
    if (physicalLength == 0 && growLength == 8) {
      m_pData = emptyData();  // the shared empty buffer, with the default growth
      ++buffer()->m_nRefCounter;
    } else {
      m_pData = allocate(physicalLength, growLength);
    }
  }
  OdArray(const OdArray& source) : m_pData(source.m_pData) { ++buffer()->m_nRefCounter; }
  // The source is left on the shared empty buffer, not on null: buffer() steps back from m_pData
  // without a test, so every array must point behind a header at all times.
  OdArray(OdArray&& source) noexcept : m_pData(source.m_pData) {
    source.m_pData = emptyData();
    ++source.buffer()->m_nRefCounter;
  }
  OdArray(std::initializer_list<T> values) : OdArray(static_cast<size_type>(values.size())) {
    for (const T& v : values) push_back(v);
  }
  ~OdArray() { releaseBuffer(buffer()); }

  // The new reference is counted and m_pData switched before the old buffer is released. Releasing
  // may destroy elements, and source itself may live inside one of them.
  OdArray& operator=(const OdArray& source) {
    if (m_pData != source.m_pData) {
      ++source.buffer()->m_nRefCounter;
      OdArrayBuffer* old = buffer();
      m_pData = source.m_pData;
      releaseBuffer(old);
    }
    return *this;
  }
  // Swaps instead of releasing: the former elements of this array live on in source until that is
  // changed or destroyed.
  OdArray& operator=(OdArray&& source) noexcept {
    if (this != &source) std::swap(m_pData, source.m_pData);
    return *this;
  }

  // ---- size
  size_type size() const { return buffer()->m_nLength; }
  size_type length() const { return buffer()->m_nLength; }
  size_type logicalLength() const { return buffer()->m_nLength; }
  size_type physicalLength() const { return buffer()->m_nAllocated; }
  size_type capacity() const { return buffer()->m_nAllocated; }
  bool isEmpty() const { return size() == 0; }
  bool empty() const { return size() == 0; }
  int growLength() const { return buffer()->m_nGrowBy; }
  OdArray& setGrowLength(int growLength) {
    if (growLength != 0) {
      // The grow length lies in the shared header, so it needs an own buffer even though no
      // element changes; otherwise the other arrays on the buffer would get it too.
      copyIfShared(physicalLength());
      buffer()->m_nGrowBy = growLength;
    }
    return *this;
  }
  // Gives exactly n, without the growth step. When the capacity is already enough nothing happens,
  // and a shared buffer stays shared.
  void reserve(size_type n) {
    if (n > physicalLength()) reallocate(n, true);
  }
  // Always moves to a new buffer, and cuts off the elements beyond n first, since reallocate does
  // not go below the current length.
  OdArray& setPhysicalLength(size_type n) {
    if (n < size()) resize(n);
    reallocate(n, true);
    return *this;
  }
  OdArray& setLogicalLength(size_type n) {
    resize(n);
    return *this;
  }
  void resize(size_type n) {
    size_type len = size();
    if (n > len) {
      prepareGrow(n);
      // T() value-initialises, so new numbers are 0, new bools false and new pointers null.
      for (size_type i = len; i < n; ++i) ::new (static_cast<void*>(m_pData + i)) T();
    } else if (n < len) {
      // The copy must come before the destruction: the tail may be destroyed only in a buffer no
      // other array reads.
      copyIfShared(physicalLength());
      destroy(m_pData + n, len - n);
    }
    buffer()->m_nLength = n;
  }
  void resize(size_type n, const T& value) {
    size_type len = size();
    if (n > len) {
      T copy(value);  // value may live in this array
      prepareGrow(n);
      for (size_type i = len; i < n; ++i) ::new (static_cast<void*>(m_pData + i)) T(copy);
      buffer()->m_nLength = n;
    } else {
      resize(n);
    }
  }
  void clear() { resize(0); }

  // ---- elements
  const T& operator[](size_type i) const {
    checkIndex(i);
    return m_pData[i];
  }
  T& operator[](size_type i) {
    // The index is tested before the copy, so a bad one throws without detaching the buffer.
    // Reading through a non-const array also lands here and copies a shared buffer; a const
    // reference avoids that.
    checkIndex(i);
    copyIfShared(physicalLength());
    return m_pData[i];
  }
  const T& at(size_type i) const { return (*this)[i]; }
  T& at(size_type i) { return (*this)[i]; }
  const T& getAt(size_type i) const { return (*this)[i]; }
  OdArray& setAt(size_type i, const T& value) {
    checkIndex(i);
    if (&m_pData[i] != &value) {
      T copy(value);
      copyIfShared(physicalLength());
      m_pData[i] = std::move(copy);
    }
    return *this;
  }
  const T& first() const { return (*this)[0]; }
  T& first() { return (*this)[0]; }
  const T& last() const {
    // Without this test size() - 1 would wrap to 4294967295, and the line below reads without
    // checkIndex.
    if (isEmpty()) throw OdError_InvalidIndex();
    return m_pData[size() - 1];
  }
  T& last() {
    if (isEmpty()) throw OdError_InvalidIndex();
    return (*this)[size() - 1];
  }

  // Never detaches. For an empty array the pointer is not null but has no element behind it, so
  // test the size, not the pointer.
  const T* getPtr() const { return m_pData; }
  const T* asArrayPtr() const { return m_pData; }
  // The buffer is made this array's own at the moment of the call only: a pointer kept while the
  // array is copied afterwards writes into the buffer both then share. Growth makes the pointer
  // stale.
  T* asArrayPtr() {
    copyIfShared(physicalLength());
    return m_pData;
  }
  const T* data() const { return m_pData; }
  T* data() { return asArrayPtr(); }

  // Whichever of begin() and end() runs first detaches the buffer; the second finds it unshared,
  // so both point into the same one.
  iterator begin() { return asArrayPtr(); }
  iterator end() { return asArrayPtr() + size(); }
  const_iterator begin() const { return m_pData; }
  const_iterator end() const { return m_pData + size(); }
  const_iterator cbegin() const { return m_pData; }
  const_iterator cend() const { return m_pData + size(); }

  // ---- adding
  size_type append(const T& value) {
    push_back(value);
    return size() - 1;
  }
  iterator append() {
    resize(size() + 1);
    return end() - 1;
  }
  OdArray& append(const OdArray& other) {
    // The const copy matters twice: it holds the old elements while this array detaches and grows,
    // and its begin() and end() are the const ones, which do not copy.
    const OdArray copy(other);  // other may be this array
    insert(end(), copy.begin(), copy.end());
    return *this;
  }
  void push_back(const T& value) {
    size_type len = size();
    if (isShared() || len >= physicalLength()) {
      T copy(value);  // value may live in this array
      prepareGrow(len + 1);
      ::new (static_cast<void*>(m_pData + len)) T(std::move(copy));
    } else {
      ::new (static_cast<void*>(m_pData + len)) T(value);
    }
    buffer()->m_nLength = len + 1;
  }
  void pop_back() {
    // An empty array has to stop here: resize(size() - 1) would be a request to grow to 4294967295
    // elements.
    if (isEmpty()) throw OdError_InvalidIndex();
    resize(size() - 1);
  }
  // Index 0..size() (size() appends).
  OdArray& insertAt(size_type index, const T& value) {
    size_type len = size();
    if (index > len) throw OdError_InvalidIndex();
    T copy(value);
    prepareGrow(len + 1);
    ::new (static_cast<void*>(m_pData + len)) T();
    // The new last slot is constructed and counted before the shift, so an exception in a move
    // assignment leaves only constructed elements within the length. T therefore needs a default
    // constructor.
    buffer()->m_nLength = len + 1;
    // Runs from the end so that nothing is overwritten before it has moved: x at index 1 of a, b,
    // c moves c to 3 and b to 2, giving a, x, b, c. With index equal to the length nothing moves.
    for (size_type i = len; i > index; --i) m_pData[i] = std::move(m_pData[i - 1]);
    m_pData[index] = std::move(copy);
    return *this;
  }
  iterator insert(iterator before, const T& value) {
    // Kept as an index because insertAt may replace the buffer, which makes the iterator stale.
    size_type index = indexOf(before);
    insertAt(index, value);
    return m_pData + index;
  }
  void insert(iterator before, const_iterator first, const_iterator last) {
    size_type index = indexOf(before);
    if (first == last) return;
    OdArray copy;  // the range may belong to this array
    copy.reserve(static_cast<size_type>(last - first));
    for (const_iterator it = first; it != last; ++it) copy.push_back(*it);
    // Each insertAt shifts the whole tail by one, so putting 10 elements before 1000 costs 10000
    // moves; at the end there is no tail to shift.
    for (size_type k = 0; k < copy.size(); ++k) insertAt(index + k, copy.m_pData[k]);
  }

  // ---- removing
  OdArray& removeAt(size_type index) {
    checkIndex(index);
    copyIfShared(physicalLength());
    size_type len = size();
    for (size_type i = index; i + 1 < len; ++i) m_pData[i] = std::move(m_pData[i + 1]);
    destroy(m_pData + len - 1, 1);
    buffer()->m_nLength = len - 1;
    return *this;
  }
  // Elements startIndex..endIndex, both included.
  OdArray& removeSubArray(size_type startIndex, size_type endIndex) {
    if (startIndex > endIndex || endIndex >= size()) throw OdError_InvalidIndex();
    copyIfShared(physicalLength());
    size_type len = size();
    size_type count = endIndex - startIndex + 1;
    // Removing 1..2 from a, b, c, d, e has count 2: d goes to 1, e to 2, and slots 3 and 4 are
    // destroyed below.
    for (size_type i = startIndex; i + count < len; ++i) m_pData[i] = std::move(m_pData[i + count]);
    destroy(m_pData + len - count, count);
    buffer()->m_nLength = len - count;
    return *this;
  }
  OdArray& removeFirst() { return removeAt(0); }
  OdArray& removeLast() {
    if (isEmpty()) throw OdError_InvalidIndex();
    return removeAt(size() - 1);
  }
  // Removes the first element equal to value at or after start; false when there is none.
  bool remove(const T& value, size_type start = 0) {
    size_type index = 0;
    if (!find(value, index, start)) return false;
    removeAt(index);
    return true;
  }
  iterator erase(iterator where) {
    size_type index = indexOf(where);
    removeAt(index);
    return begin() + index;
  }
  iterator erase(iterator first, iterator last) {
    size_type a = indexOf(first);
    size_type b = indexOf(last);
    // The iterator range excludes its last, removeSubArray includes it, hence b - 1. An empty
    // range removes nothing, and the test also keeps b - 1 from wrapping at 0.
    if (b > a) removeSubArray(a, b - 1);
    return begin() + a;
  }

  // ---- searching and the rest
  bool contains(const T& value, size_type start = 0) const {
    size_type index;
    return find(value, index, start);
  }
  // foundAt is set only on success. A start at or past the end finds nothing and does not throw.
  bool find(const T& value, size_type& foundAt, size_type start = 0) const {
    for (size_type i = start; i < size(); ++i) {
      if (m_pData[i] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }
  OdArray& setAll(const T& value) {
    // value may be an element of this array, which the detaching or the loop itself would change.
    T copy(value);
    copyIfShared(physicalLength());
    for (size_type i = 0; i < size(); ++i) m_pData[i] = copy;
    return *this;
  }
  OdArray& reverse() {
    copyIfShared(physicalLength());
    std::reverse(m_pData, m_pData + size());
    return *this;
  }
  OdArray& swap(size_type first, size_type second) {
    checkIndex(first);
    checkIndex(second);
    copyIfShared(physicalLength());
    std::swap(m_pData[first], m_pData[second]);
    return *this;
  }
  void swap(OdArray& other) noexcept { std::swap(m_pData, other.m_pData); }
  // The range may belong to this array: it is copied out in full before the buffers are swapped.
  // The grow length comes from the new array, so one set earlier is not kept.
  void assign(const_iterator first, const_iterator last) {
    OdArray copy;
    copy.insert(copy.end(), first, last);
    *this = std::move(copy);
  }
  // Two arrays on one buffer are still compared element by element, so an array of doubles holding
  // a NaN is unequal even to itself.
  bool operator==(const OdArray& other) const {
    if (size() != other.size()) return false;
    for (size_type i = 0; i < size(); ++i)
      if (!(m_pData[i] == other.m_pData[i])) return false;
    return true;
  }
  bool operator!=(const OdArray& other) const { return !(*this == other); }

  // How many arrays share this buffer (1 when it is this array's own).
  int numRefs() const { return buffer()->m_nRefCounter.load(); }

private:
  T* m_pData;

  static T* emptyData() { return reinterpret_cast<T*>(&OdArrayBuffer::g_empty_array_buffer + 1); }
  OdArrayBuffer* buffer() const { return reinterpret_cast<OdArrayBuffer*>(m_pData) - 1; }
  // The empty buffer counts as shared even at a count of 1, which sends a first append to a real
  // allocation.
  bool isShared() const { return buffer()->m_nRefCounter.load() > 1 || m_pData == emptyData(); }

  void checkIndex(size_type i) const {
    if (i >= size()) throw OdError_InvalidIndex();
  }
  size_type indexOf(const_iterator it) const {
    if (it < m_pData || it > m_pData + size()) throw OdError_InvalidIndex();
    return static_cast<size_type>(it - m_pData);
  }

  static T* allocate(size_type capacity, int growBy) {
    static_assert(alignof(T) <= alignof(OdArrayBuffer), "over-aligned element type");
    size_t bytes = sizeof(OdArrayBuffer) + static_cast<size_t>(capacity) * sizeof(T);
    // The byte count above may have wrapped, but it is not used before this test. The second limit
    // keeps the capacity within a signed 32-bit integer.
    if (capacity > (static_cast<size_t>(-1) - sizeof(OdArrayBuffer)) / sizeof(T) || capacity > 0x7FFFFFFFu)
      throw OdError(eOutOfMemory);
    void* raw = ::odrxAlloc(bytes);
    if (!raw) throw OdError(eOutOfMemory);
    OdArrayBuffer* header = ::new (raw) OdArrayBuffer;
    header->m_nRefCounter.store(1);
    header->m_nGrowBy = growBy;
    header->m_nAllocated = capacity;
    header->m_nLength = 0;
    return reinterpret_cast<T*>(header + 1);
  }

  static void destroy(T* first, size_type count) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (size_type i = 0; i < count; ++i) first[i].~T();
    }
  }

  static void releaseBuffer(OdArrayBuffer* header) {
    // The empty buffer is a static object, not heap memory, so it is not freed even when its count
    // reaches 0.
    if (--header->m_nRefCounter == 0 && header != &OdArrayBuffer::g_empty_array_buffer) {
      destroy(reinterpret_cast<T*>(header + 1), header->m_nLength);
      header->~OdArrayBuffer();
      ::odrxFree(header);
    }
  }

  // Capacity for n elements after growth by the grow length (a negative grow length grows by that
  // percentage of the current length). A positive grow length is a least step: a long array grows by half
  // its length, so filling one by appends costs time linear in its length, not quadratic.
  size_type grownCapacity(size_type n) const {
    int growBy = growLength();
    size_type len = size();
    size_type target;
    if (growBy > 0) {
      // With a grow length of 8, appends take the capacity from 0 to 8, 16, 24, 36 and 54: from 16
      // elements on, half the length is at least the step.
      target = len + std::max(static_cast<size_type>(growBy), len / 2);
    } else {
      target = len + static_cast<size_type>(static_cast<unsigned long long>(len) * static_cast<unsigned>(-growBy) / 100);
    }
    // A percentage can round down to no growth: -50 with 1 element adds 0, so n decides. With 10
    // elements it gives 15.
    return std::max(target, n);
  }

  // Makes room for n elements in an unshared buffer.
  void prepareGrow(size_type n) {
    // Afterwards the buffer is unshared and has room for n. A shared buffer that is large enough
    // is copied at its present capacity, so the reserve survives the copy.
    if (isShared()) {
      reallocate(std::max(n > physicalLength() ? grownCapacity(n) : physicalLength(), n), false);
    } else if (n > physicalLength()) {
      reallocate(grownCapacity(n), true);
    }
  }

  // An own buffer before a change (the shared empty buffer counts as shared: it is never changed).
  void copyIfShared(size_type capacity) {
    if (isShared()) reallocate(capacity, false);
  }

  // A new buffer of the given capacity holding the elements (moved when this array owns them alone).
  void reallocate(size_type capacity, bool mayMove) {
    OdArrayBuffer* old = buffer();
    size_type len = old->m_nLength;
    if (capacity < len) capacity = len;
    T* fresh = allocate(capacity, old->m_nGrowBy);
    // Elements may be moved out only when no other array can see them.
    bool move = mayMove && old->m_nRefCounter.load() == 1 && old != &OdArrayBuffer::g_empty_array_buffer;
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (len) std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(m_pData), len * sizeof(T));
    } else {
      size_type done = 0;
      try {
        for (; done < len; ++done) {
          if (move) ::new (static_cast<void*>(fresh + done)) T(std::move(m_pData[done]));
          else ::new (static_cast<void*>(fresh + done)) T(m_pData[done]);
        }
      } catch (...) {
        // The fresh buffer's length is still 0 here, so the elements built so far are destroyed by
        // their own count. m_pData has not been switched, and the array keeps its old buffer.
        destroy(fresh, done);
        OdArrayBuffer* header = reinterpret_cast<OdArrayBuffer*>(fresh) - 1;
        header->~OdArrayBuffer();
        ::odrxFree(header);
        throw;
      }
    }
    (reinterpret_cast<OdArrayBuffer*>(fresh) - 1)->m_nLength = len;
    // Switched only once the new buffer is complete. Releasing the old one then also destroys the
    // elements that were moved from, as its length still counts them.
    m_pData = fresh;
    releaseBuffer(old);
  }
};

typedef OdArray<int> OdIntArray;
typedef OdArray<double> OdDoubleArray;
typedef OdArray<OdUInt8> OdUInt8Array;
typedef OdArray<OdUInt32> OdUInt32Array;
typedef OdArray<OdInt32> OdInt32Array;
typedef OdArray<OdUInt16> OdUInt16Array;
// One real bool for each element, unlike std::vector<bool>, so references and pointers to elements
// work as for other types.
typedef OdArray<bool> OdBoolArray;
typedef OdArray<void*> OdVoidPtrArray;
typedef OdArray<OdString> OdStringArray;
