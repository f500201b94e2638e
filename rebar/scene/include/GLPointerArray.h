// The growable array template of the outline and text classes. It holds plain values (pointers, here)
// and never deletes what they point to: its owner does. Slots that appear by growth are not initialised.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GLGrowth.h"

// Copies elements bytewise: for pointers and other trivially copyable values.
template <class T>
struct GLArrayMemCopy {
    static void copy(T* to, const T* from, uint32_t n) {
        if (n) std::memmove(to, from, sizeof(T) * n);
    }
};

template <class T, class Copy = GLArrayMemCopy<T>>
class GLArray {
public:
    explicit GLArray(uint32_t capacity = 0, int32_t growBy = 10) : growBy(growBy) { setCapacity(capacity); }
    GLArray(const GLArray&) = delete;
    GLArray& operator=(const GLArray&) = delete;
    virtual ~GLArray() { std::free(data); }

    // Inserts before index (clipped to the count); a full array first grows (GLGrownCapacity). Nothing is
    // inserted when memory runs out.
    void insertAt(uint32_t index, const T& value) {
        T copy = value;  // value may be an element of the array
        if (index > count) index = count;
        if (count >= capacity) {
            const uint64_t grown = GLGrownCapacity(capacity, growBy);
            if (grown > UINT32_MAX) return;
            setCapacity(static_cast<uint32_t>(grown));
            if (count >= capacity) return;
        }
        Copy::copy(data + index + 1, data + index, count - index);
        data[index] = copy;
        ++count;
    }
    uint32_t append(const T& value) {
        insertAt(count, value);
        return count - 1;
    }
    void setCount(uint32_t n) {
        if (capacity < n) {
            const uint64_t grown = GLGrownCapacity(capacity, growBy);
            setCapacity(static_cast<uint32_t>(n > grown ? n : (grown > UINT32_MAX ? UINT32_MAX : grown)));
            if (capacity < n) return;
        }
        count = n;
    }
    // Reallocates to n slots keeping the first min(n, count); without memory the capacity becomes 0.
    void setCapacity(uint32_t n) {
        if (n == capacity) return;
        T* fresh = n ? static_cast<T*>(std::malloc(sizeof(T) * n)) : nullptr;
        if (n && !fresh) n = 0;
        const uint32_t keep = count < n ? count : n;
        if (keep) Copy::copy(fresh, data, keep);
        std::free(data);
        data = fresh;
        capacity = n;
        count = keep;
    }
    // No bounds check: i < count is the caller's duty.
    T& at(uint32_t i) { return data[i]; }
    const T& at(uint32_t i) const { return data[i]; }
    T* last() { return count ? &data[count - 1] : nullptr; }
    uint32_t getCount() const { return count; }
    uint32_t getCapacity() const { return capacity; }

private:
    T* data = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t growBy;
};
