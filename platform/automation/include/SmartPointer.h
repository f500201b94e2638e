// A counted holder of one heap object shared by several owners: the object and a 32-bit count of its
// holders live together on the heap, and the last holder to let go destroys the object through the
// deleter the holder was made with.
#pragma once

#include <cstdint>
#include <utility>

class AbstractSweeper {
public:
  virtual ~AbstractSweeper() = default;
  virtual void sweep(void* object) = 0;
};

template <class T>
class SmartPointer {
public:
  template <class U>
  class Sweeper : public AbstractSweeper {
  public:
    void sweep(void* object) override { delete static_cast<U*>(object); }
  };

  SmartPointer() = default;
  // Takes ownership of a new object: the count starts at 1.
  explicit SmartPointer(T* object) {
    if (object) m_block = new Block{object, 1, new Sweeper<T>()};
  }
  SmartPointer(const SmartPointer& other) : m_block(other.m_block) {
    if (m_block) ++m_block->count;
  }
  SmartPointer(SmartPointer&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
  SmartPointer& operator=(const SmartPointer& other) {
    SmartPointer(other).swap(*this);
    return *this;
  }
  SmartPointer& operator=(SmartPointer&& other) noexcept {
    SmartPointer(std::move(other)).swap(*this);
    return *this;
  }
  ~SmartPointer() { release(); }

  void swap(SmartPointer& other) noexcept { std::swap(m_block, other.m_block); }
  void reset() { SmartPointer().swap(*this); }

  T* get() const { return m_block ? m_block->object : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  int32_t useCount() const { return m_block ? m_block->count : 0; }

private:
  struct Block {
    T* object;
    int32_t count;
    AbstractSweeper* sweeper;
  };

  void release() {
    if (m_block && --m_block->count == 0) {
      m_block->sweeper->sweep(m_block->object);
      delete m_block->sweeper;
      delete m_block;
    }
    m_block = nullptr;
  }

  Block* m_block = nullptr;
};
