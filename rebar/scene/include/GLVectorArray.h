// A growable array of vectors (vertex, normal and texture-coordinate lists of entities).
// Stream record: count (4), growth step (4), then count vectors of 24 bytes.
#pragma once

#include <cstdint>

#include "GLMath.h"

class GLVectorArray {
public:
    // Allocates `capacity` zero vectors (none when that fails). A growth step below 1 counts as 1.
    explicit GLVectorArray(uint32_t capacity = 0, int32_t growBy = 10);
    GLVectorArray(const GLVector* run, uint32_t n);
    GLVectorArray(const GLVectorArray& o);
    GLVectorArray& operator=(const GLVectorArray& o);
    ~GLVectorArray();

    // Inserts a copy of v before `index` (0..count); a full array grows (GLGrownCapacity).
    GLVectorArray& insertAt(uint32_t index, const GLVector& v);
    uint32_t append(const GLVector& v);  // the new element's index
    void setCount(uint32_t n);
    // Copies the other's elements after the existing ones; a short capacity becomes exactly the sum.
    void appendArray(const GLVectorArray& other);
    void setCapacity(uint32_t n);
    // No bounds check: i < count is the caller's duty.
    GLVector* at(uint32_t i) { return &m_data[i]; }
    const GLVector* at(uint32_t i) const { return &m_data[i]; }
    void get(uint32_t i, GLVector& out) const { out = m_data[i]; }
    GLVector* last() { return count ? &m_data[count - 1] : nullptr; }
    uint32_t getCount() const { return count; }
    uint32_t getCapacity() const { return capacity; }
    int32_t getGrowBy() const { return growBy; }
    void setGrowBy(int32_t step) { growBy = step < 1 ? 1 : step; }
    GLVector* data() { return m_data; }
    const GLVector* data() const { return m_data; }

    // A record whose count exceeds the bytes left is refused (false), and the array stays as it was.
    bool read(GLIstream& in);
    bool write(GLOstream& out) const;

private:
    GLVector* m_data = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t growBy = 10;
};

// Runs of n vectors on plain buffers, in the record form (three doubles each, no count).
bool ReadVectorRun(GLIstream& in, GLVector* out, uint32_t n);
bool WriteVectorRun(GLOstream& out, const GLVector* run, uint32_t n);
void CopyVectorRun(const GLVector* from, GLVector* to, uint32_t n);
