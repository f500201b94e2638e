/*
 * Growable arrays of object pointers and of unsigned integers, with the reader/writer lock that
 * guards add and getAt of the pointer array. GLOpenObject holds that lock in one mode at a time,
 * and those methods go through it. Both arrays get new storage from regrow when they are copied or
 * must grow, and an add that can't grow throws 1002. The integer array takes no lock and can be
 * written to a stream and read back.
 */
#include "GLArray.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "GLException.h"
#include "GLGrowth.h"
#include "GLObject.h"
#include "GLStream.h"

void GLSynchronizedObject::beginRead() {
    // Queued writers count in writers too, so new readers hold back once a writer waits, and a
    // steady flow of readers can't starve it. A thread that already reads must not begin again
    // meanwhile, or it and the writer wait for each other.
    std::unique_lock lock(guard);
    changed.wait(lock, [&] { return writers == 0; });
    ++readers;
}

void GLSynchronizedObject::endRead() {
    std::lock_guard lock(guard);
    if (--readers == 0) changed.notify_all();
}

void GLSynchronizedObject::beginWrite() {
    std::unique_lock lock(guard);
    // Counted before the wait so that later readers queue behind this writer; writing marks the
    // one that got in.
    ++writers;
    changed.wait(lock, [&] { return readers == 0 && !writing; });
    writing = true;
}

void GLSynchronizedObject::endWrite() {
    std::lock_guard lock(guard);
    writing = false;
    --writers;
    // Readers and writers sleep on the same condition, so all are woken and test their own
    // predicate again.
    changed.notify_all();
}

int GLOpenObject::open(int32_t m) {
    // Results: 0 opened, 1 already open for writing, 2 already open for reading, 3 no target.
    // Reading isn't upgraded to writing; close first.
    if (!target) return 3;
    if (mode == 1) return 2;
    if (mode == 2) return 1;
    if (m == 1)
        target->beginRead();
    else if (m == 2)
        target->beginWrite();
    mode = m;
    return 0;
}

void GLOpenObject::close() {
    if (!target) return;
    if (mode == 1)
        target->endRead();
    else if (mode == 2)
        target->endWrite();
    // With the mode back at 0, a second close releases nothing.
    mode = 0;
}

namespace {

// New storage of n slots holding the first `keep` of the old ones, or null (n > 0) when memory runs out.
template <class T>
T* regrow(const T* old, uint32_t keep, uint64_t n) {
    // The 64-bit n lets a grown capacity beyond 32 bits be refused here instead of wrapping. Slots
    // past keep are zeroed, and the old block stays with the caller to free.
    if (n > UINT32_MAX) return nullptr;
    T* fresh = n ? new (std::nothrow) T[n]() : nullptr;
    if (fresh && keep) std::copy(old, old + keep, fresh);
    return fresh;
}

}  // namespace

// Copies pointers, not objects: both arrays then refer to the same objects, so deleteAll may run
// on one of them at most.
GLObjectArray::GLObjectArray(const GLObjectArray& o)
    : GLSynchronizedObject(), growBy(o.growBy), count(o.count), capacity(o.capacity) {
    items = regrow(o.items, o.capacity, o.capacity);
    if (!items) count = capacity = 0;
}

GLObjectArray& GLObjectArray::operator=(const GLObjectArray& o) {
    if (this == &o) return *this;
    delete[] items;
    items = regrow(o.items, o.capacity, o.capacity);
    growBy = o.growBy;
    count = items ? o.count : 0;
    capacity = items ? o.capacity : 0;
    return *this;
}

GLObjectArray::~GLObjectArray() { delete[] items; }

uint32_t GLObjectArray::add(GLObject* object) {
    GLOpenObject open(this, 2);
    if (count == capacity) {
        const uint64_t n = GLGrownCapacity(capacity, growBy);
        GLObject** fresh = regrow(items, count, n);
        if (!fresh) throw GLException(1002);
        delete[] items;
        items = fresh;
        capacity = static_cast<uint32_t>(n);
    }
    items[count] = object;
    // The new element's index is the result minus one.
    return ++count;
}

GLObject* GLObjectArray::lookup(int64_t index) const {
    // One past the end is an end mark, not an error: with count 3, index 3 gives null, while 4 and
    // -1 throw.
    if (index == count) return nullptr;
    if (index < 0 || index > count) throw GLException(1003);
    return items[index];
}

GLObject* GLObjectArray::getAt(int64_t index) {
    GLOpenObject open(this, 1);
    return lookup(index);
}

const GLObject* GLObjectArray::getAt(int64_t index) const {
    GLOpenObject open(const_cast<GLObjectArray*>(this), 1);
    return lookup(index);
}

void GLObjectArray::deleteAll() {
    if (!items) return;
    // The array must own its objects, each listed once; a null slot does no harm.
    for (uint32_t i = 0; i < count; ++i) delete items[i];
    removeAll();
}

void GLObjectArray::removeAll() {
    if (!items) return;
    delete[] items;
    items = nullptr;
    count = capacity = 0;
}

GLUIntArray::GLUIntArray(uint32_t n, int32_t step) : growBy(step < 1 ? 1 : step) {
    if (n > 0) {
        values = regrow<uint32_t>(nullptr, 0, n);
        if (!values) throw GLException(1002);
        capacity = n;
    }
}

GLUIntArray::GLUIntArray(const uint32_t* source, uint32_t n) : growBy(10), count(n), capacity(n) {
    if (n) {
        values = regrow(source, n, n);
        if (!values) throw GLException(1002);
    }
}

GLUIntArray::GLUIntArray(const GLUIntArray& o) : growBy(o.growBy), count(o.count), capacity(o.capacity) {
    if (capacity) {
        values = regrow(o.values, capacity, capacity);
        if (!values) throw GLException(1002);
    }
}

GLUIntArray& GLUIntArray::operator=(const GLUIntArray& o) {
    if (this == &o) return *this;
    // The new block is made before the old one goes, so a throw leaves this array as it was.
    uint32_t* fresh = o.capacity ? regrow(o.values, o.capacity, o.capacity) : nullptr;
    if (o.capacity && !fresh) throw GLException(1002);
    delete[] values;
    values = fresh;
    growBy = o.growBy, count = o.count, capacity = o.capacity;
    return *this;
}

GLUIntArray::~GLUIntArray() { delete[] values; }

uint32_t GLUIntArray::add(uint32_t value) {
    if (count == capacity) {
        const uint64_t n = GLGrownCapacity(capacity, growBy);
        uint32_t* fresh = regrow(values, count, n);
        if (!fresh) throw GLException(1002);
        delete[] values;
        values = fresh;
        capacity = static_cast<uint32_t>(n);
    }
    values[count] = value;
    return ++count;
}

uint32_t* GLUIntArray::at(int64_t index) {
    // Unlike GLObjectArray::lookup, index == count throws here. The pointer returned is good until
    // the storage is replaced.
    if (index < 0 || index >= count) throw GLException(1003);
    return &values[index];
}

bool GLUIntArray::read(GLIstream& in) {
    int32_t step = 0;
    uint32_t n = 0;
    uint32_t start = in.getPosition();
    // The size is checked before memory is taken, in 64 bits: n = 1073741825 needs 4294967300
    // bytes, which would wrap to 4 in 32 bits. On failure the stream goes back to start and the
    // array keeps its contents.
    if (!in.read(step) || !in.read(n) || uint64_t(n) * 4 > in.remaining()) {
        in.setPosition(start);
        return false;
    }
    uint32_t* fresh = n ? new (std::nothrow) uint32_t[n] : nullptr;
    if (n && (!fresh || !in.readBytes(fresh, uint64_t(n) * 4))) {
        delete[] fresh;
        in.setPosition(start);
        return false;
    }
    delete[] values;
    values = fresh;
    growBy = step < 1 ? 1 : step;
    count = capacity = n;
    return true;
}

bool GLUIntArray::write(GLOstream& out) const {
    // Same order as read expects. The capacity isn't stored, so an array read back has no spare
    // slots.
    out.write(growBy);
    out.write(count);
    if (count) out.writeBytes(values, uint64_t(count) * 4);
    return true;
}
