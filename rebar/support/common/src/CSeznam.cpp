/*
 * Keeps an owning chain of nodes by relinking neighbour pointers, with head, tail and count
 * adjusted in the same call. addTail takes an item over, remove and removeAll delete items, and
 * the destructor runs removeAll, so an item that owns items takes them down with it. Membership is
 * not checked by remove or swap: the caller must pass items of this very list.
 */
#include "CSeznam.h"

#include <initializer_list>
#include <utility>

CSeznam::~CSeznam() { removeAll(); }

bool CSeznam::addTail(CSeznam* item)
{
    if (!item) return false;
    item->m_prev = m_tail;
    item->m_next = nullptr;
    if (m_tail) m_tail->m_next = item;
    else m_head = item;
    m_tail = item;
    ++m_count;
    return true;
}

bool CSeznam::remove(CSeznam* item)
{
    if (!item) return false;
    if (item->m_prev) item->m_prev->m_next = item->m_next;
    else m_head = item->m_next;
    if (item->m_next) item->m_next->m_prev = item->m_prev;
    else m_tail = item->m_prev;
    delete item;
    --m_count;
    return true;
}

bool CSeznam::contains(const CSeznam* item) const
{
    if (!item) return false;
    for (const CSeznam* p = m_head; p; p = p->m_next)
        if (p == item) return true;
    return false;
}

void CSeznam::removeAll()
{
    CSeznam* p = m_head;
    while (p) {
        // The link is read before the delete, since it lies inside the freed node.
        CSeznam* next = p->m_next;
        delete p;
        p = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

bool CSeznam::swap(CSeznam*& a, CSeznam*& b)
{
    if (a == b) return true;
    if (!a || !b) return false;
    CSeznam* x = a;
    CSeznam* y = b;
    // Exchanging the neighbour links handles the adjacent case once x stands before y.
    if (y->m_next == x) std::swap(x, y);
    CSeznam* xPrev = x->m_prev;
    CSeznam* xNext = x->m_next;
    CSeznam* yPrev = y->m_prev;
    CSeznam* yNext = y->m_next;
    // For A x y B the result is A y x B; the general branch would set x's m_prev to x itself.
    if (xNext == y) {
        x->m_prev = y;
        x->m_next = yNext;
        y->m_prev = xPrev;
        y->m_next = x;
    } else {
        x->m_prev = yPrev;
        x->m_next = yNext;
        y->m_prev = xPrev;
        y->m_next = xNext;
    }
    // The outer neighbours still name the old nodes; a missing neighbour means the node is now
    // head or tail.
    for (CSeznam* n : {x, y}) {
        if (n->m_prev) n->m_prev->m_next = n;
        else m_head = n;
        if (n->m_next) n->m_next->m_prev = n;
        else m_tail = n;
    }
    std::swap(a, b);
    return true;
}

CSeznam* CDoubleDataArray::getAt(int32_t index) const
{
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negative positions too.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(getCount())) return nullptr;
    CSeznam* p = getHead();
    while (index-- > 0) p = getNext(p);
    return p;
}
