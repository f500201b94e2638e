// Storage of the growable arrays of values: new slots hold the type's default value (zero vectors,
// identity matrices).
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

// Reallocates to n slots keeping the first min(n, count) values; without memory the capacity becomes 0.
template <class T>
void ResizeRun(T*& data, uint32_t& capacity, uint32_t& count, uint32_t n) {
    if (n == capacity) return;
    T* fresh = n ? new (std::nothrow) T[n] : nullptr;
    if (n && !fresh) n = 0;
    uint32_t keep = std::min(n, count);
    if (keep) std::copy(data, data + keep, fresh);
    delete[] data;
    data = fresh;
    capacity = n;
    count = keep;
}

// Inserts a copy of value before index (clipped to the count); a full run first grows to `grown` slots.
// Nothing is inserted when memory runs out.
template <class T>
void InsertIntoRun(T*& data, uint32_t& capacity, uint32_t& count, uint32_t index, const T& value, uint64_t grown) {
    T copy = value;  // value may be an element of the run
    if (index > count) index = count;
    if (count >= capacity) {
        if (grown > UINT32_MAX) return;
        ResizeRun(data, capacity, count, static_cast<uint32_t>(grown));
        if (count >= capacity) return;
    }
    std::copy_backward(data + index, data + count, data + count + 1);
    data[index] = copy;
    ++count;
}
