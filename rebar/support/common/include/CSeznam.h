// The owning doubly linked list of the rebar libraries. Every object is both a list (its first and last
// item and a count) and an item (links to its neighbours), so an item may own items of its own. The list
// deletes its items through their virtual destructors; deleting an item by itself does not unlink it.
#pragma once

#include <cstdint>

class CSeznam {
public:
    CSeznam() = default;
    CSeznam(const CSeznam&) = delete;
    CSeznam& operator=(const CSeznam&) = delete;
    virtual ~CSeznam();

    CSeznam* getHead() const { return m_head; }
    CSeznam* getTail() const { return m_tail; }
    static CSeznam* getNext(const CSeznam* item) { return item ? item->m_next : nullptr; }
    static CSeznam* getPrev(const CSeznam* item) { return item ? item->m_prev : nullptr; }
    int32_t getCount() const { return m_count; }

    // Links the item after the tail and takes ownership; false for null.
    bool addTail(CSeznam* item);
    // Unlinks and deletes an item of this list; false for null.
    bool remove(CSeznam* item);
    bool contains(const CSeznam* item) const;
    // Deletes every item from the head on.
    void removeAll();
    // Exchanges the places of two items of this list, then the two pointers, so that each names the item
    // now standing where it pointed before. True at once for the same item; false when either is null.
    bool swap(CSeznam*& a, CSeznam*& b);

private:
    CSeznam* m_head = nullptr;
    CSeznam* m_tail = nullptr;
    CSeznam* m_prev = nullptr;
    CSeznam* m_next = nullptr;
    int32_t m_count = 0;
};

// A list with access by position.
class CDoubleDataArray : public CSeznam {
public:
    // The item at the zero-based position from the head; null when the position (taken as unsigned) is
    // not below the count.
    CSeznam* getAt(int32_t index) const;
};
