/*
 * Keeps a growable run of vectors in one heap block that the array owns, with the first count
 * slots of capacity in use. Resizing and insertion go through the shared run templates, while
 * assignment, appending and reading handle the block here. Memory comes from nothrow new, so a
 * failed allocation shows as an emptied or unchanged array, or as a false result from read.
 */
#include "GLVectorArray.h"

#include <algorithm>
#include <new>

#include "GLGrowth.h"
#include "GLStream.h"
#include "RunStorage.h"

namespace {
GLVector* allocate(uint32_t n) { return n ? new (std::nothrow) GLVector[n] : nullptr; }
}  // namespace

GLVectorArray::GLVectorArray(uint32_t n, int32_t step) : growBy(step < 1 ? 1 : step) {
    m_data = allocate(n);
    capacity = m_data ? n : 0;
}

GLVectorArray::GLVectorArray(const GLVector* run, uint32_t n) {
    m_data = allocate(n);
    if (!m_data) return;
    CopyVectorRun(run, m_data, n);
    capacity = count = n;
}

GLVectorArray::GLVectorArray(const GLVectorArray& o) : GLVectorArray(o.m_data, o.count) { growBy = o.growBy; }

GLVectorArray& GLVectorArray::operator=(const GLVectorArray& o) {
    if (this == &o) return *this;
    if (capacity < o.count) {
        // The old values are about to be overwritten, so the block is freed before the new one is
        // requested. If that request fails, both counters drop to 0 to match the null pointer.
        delete[] m_data;
        m_data = allocate(o.count);
        if (!m_data) {
            capacity = count = 0;
            return *this;
        }
        capacity = o.count;
    }
    count = o.count;
    CopyVectorRun(o.m_data, m_data, count);
    return *this;
}

GLVectorArray::~GLVectorArray() { delete[] m_data; }

void GLVectorArray::setCapacity(uint32_t n) { ResizeRun(m_data, capacity, count, n); }

GLVectorArray& GLVectorArray::insertAt(uint32_t index, const GLVector& v) {
    InsertIntoRun(m_data, capacity, count, index, v, GLGrownCapacity(capacity, growBy));
    return *this;
}

uint32_t GLVectorArray::append(const GLVector& v) {
    insertAt(count, v);
    return count - 1;
}

void GLVectorArray::setCount(uint32_t n) {
    if (capacity < n) {
        const uint64_t grown = GLGrownCapacity(capacity, growBy);
        // With capacity 3 and step 10, n = 5 grows to 13 and n = 20 to exactly 20. The clamp keeps
        // the 64-bit result within the cast's range.
        setCapacity(static_cast<uint32_t>(std::max<uint64_t>(n, std::min<uint64_t>(grown, UINT32_MAX))));
        if (capacity < n) return;
    }
    count = n;
}

void GLVectorArray::appendArray(const GLVectorArray& other) {
    if (other.count == 0) return;
    const uint64_t sum = uint64_t(count) + other.count;
    if (sum > UINT32_MAX) return;
    if (capacity < sum) setCapacity(static_cast<uint32_t>(sum));
    if (capacity < sum) return;
    // Reading other.m_data after the resize lets an array be appended to itself: the pointer is
    // then the new block, and the source ends where the destination starts.
    CopyVectorRun(other.m_data, m_data + count, other.count);
    count = static_cast<uint32_t>(sum);
}

bool GLVectorArray::read(GLIstream& in) {
    uint32_t start = in.getPosition();
    int32_t n = 0, step = 0;
    // Bounding the count by 24 bytes per vector comes before the allocation: 48 remaining bytes
    // admit at most n = 2.
    if (!in.read(n) || !in.read(step) || n < 0 || uint64_t(n) * 24 > in.remaining()) {
        in.setPosition(start);
        return false;
    }
    GLVector* fresh = allocate(static_cast<uint32_t>(n));
    if ((n && !fresh) || !ReadVectorRun(in, fresh, static_cast<uint32_t>(n))) {
        delete[] fresh;
        in.setPosition(start);
        return false;
    }
    // The old block is replaced only after every vector was read, so a failed read leaves the
    // array as it was.
    delete[] m_data;
    m_data = fresh;
    capacity = count = static_cast<uint32_t>(n);
    growBy = step < 1 ? 1 : step;
    return true;
}

bool GLVectorArray::write(GLOstream& out) const {
    out.write(static_cast<int32_t>(count));
    out.write(growBy);
    WriteVectorRun(out, m_data, count);
    return true;
}

bool ReadVectorRun(GLIstream& in, GLVector* out, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (!out[i].read(in)) return false;
    return true;
}

bool WriteVectorRun(GLOstream& out, const GLVector* run, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (!run[i].write(out)) return false;
    return true;
}

void CopyVectorRun(const GLVector* from, GLVector* to, uint32_t n) { std::copy(from, from + n, to); }
