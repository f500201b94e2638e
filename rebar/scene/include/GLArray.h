// Object arrays with a reader/writer lock, and the plain array of 32-bit values.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class GLObject;
class GLIstream;
class GLOstream;

// The lock of an object: any number of readers, or one writer alone. A writer that waits keeps new
// readers out, so writers are not starved.
class GLSynchronizedObject {
public:
    GLSynchronizedObject() = default;
    GLSynchronizedObject(const GLSynchronizedObject&) {}  // a copy gets a lock of its own
    GLSynchronizedObject& operator=(const GLSynchronizedObject&) { return *this; }
    virtual ~GLSynchronizedObject() = default;

private:
    friend class GLOpenObject;
    void beginRead();
    void endRead();
    void beginWrite();
    void endWrite();

    std::mutex guard;
    std::condition_variable changed;
    int32_t readers = 0;
    int32_t writers = 0;  // holding or waiting
    bool writing = false;
};

// Opens an object's lock for one scope: mode 1 reading, 2 writing.
class GLOpenObject {
public:
    explicit GLOpenObject(GLSynchronizedObject* target) : target(target) {}
    GLOpenObject(GLSynchronizedObject* target, int32_t mode) : target(target) { open(mode); }
    GLOpenObject(const GLOpenObject&) = delete;
    GLOpenObject& operator=(const GLOpenObject&) = delete;
    virtual ~GLOpenObject() { close(); }

    // 0 after taking the access; 2 when already open for reading, 1 when already open for writing (nothing
    // changes); 3 without a target. Another mode is stored without taking the lock.
    int open(int32_t mode);
    void close();
    int32_t getMode() const { return mode; }

private:
    int32_t mode = 0;
    GLSynchronizedObject* target;
};

// A growable array of object pointers (grown by GLGrownCapacity); it does not own them (deleteAll deletes
// them). add takes the write lock and getAt the read lock; the other operations are used while no other
// thread works on the array.
class GLObjectArray : public GLSynchronizedObject {
public:
    GLObjectArray() = default;
    GLObjectArray(const GLObjectArray& o);
    GLObjectArray& operator=(const GLObjectArray& o);
    ~GLObjectArray() override;

    // Appends (null too) and returns the new count; GLException 1002 when memory runs out.
    uint32_t add(GLObject* object);
    // Null at the count; GLException 1003 beyond it.
    GLObject* getAt(int64_t index);
    const GLObject* getAt(int64_t index) const;
    uint32_t getCount() const { return count; }
    uint32_t getCapacity() const { return capacity; }
    int32_t getGrowBy() const { return growBy; }
    // A step below 1 counts as 1.
    void setGrowBy(int32_t step) { growBy = step < 1 ? 1 : step; }
    void deleteAll();
    void removeAll();

private:
    GLObject* lookup(int64_t index) const;

    GLObject** items = nullptr;
    int32_t growBy = 10;
    uint32_t count = 0;
    uint32_t capacity = 0;
};

// A growable array of unsigned 32-bit values, without a lock (grown by GLGrownCapacity).
// Stream record: growth step (4), count (4), then count values of 4 bytes.
class GLUIntArray {
public:
    explicit GLUIntArray(uint32_t capacity = 0, int32_t growBy = 10);
    GLUIntArray(const uint32_t* values, uint32_t n);
    GLUIntArray(const GLUIntArray& o);
    GLUIntArray& operator=(const GLUIntArray& o);
    virtual ~GLUIntArray();

    // Appends and returns the new count; GLException 1002 when memory runs out.
    uint32_t add(uint32_t value);
    // GLException 1003 when the index is not below the count.
    uint32_t* at(int64_t index);
    uint32_t* getData() { return values; }
    const uint32_t* getData() const { return values; }
    uint32_t getCount() const { return count; }
    uint32_t getCapacity() const { return capacity; }
    int32_t getGrowBy() const { return growBy; }
    void setGrowBy(int32_t step) { growBy = step < 1 ? 1 : step; }

    // A record whose count exceeds the bytes left is refused (false), and the array stays as it was.
    bool read(GLIstream& in);
    bool write(GLOstream& out) const;

private:
    uint32_t* values = nullptr;
    int32_t growBy = 10;
    uint32_t count = 0;
    uint32_t capacity = 0;
};
