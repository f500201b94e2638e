// The singly linked chains of a table: the cells of a row and the rows of a list. The owner keeps the
// first and last node and the count; each node keeps its link.
#pragma once

#include <cstdint>

template <class Node>
class LinkedChain {
public:
    LinkedChain(Node*& first, Node*& last, int32_t& count, Node* Node::*next)
        : m_first(first), m_last(last), m_count(count), m_next(next) {}

    // The index-th node from 0, or null.
    Node* at(int32_t index) const {
        if (index < 0) return nullptr;
        Node* node = m_first;
        for (; node && index > 0; --index) node = node->*m_next;
        return node;
    }

    // Links the node before the given one, at the end when there is none.
    void insertBefore(Node* node, Node* before) {
        ++m_count;
        if (!before) {
            node->*m_next = nullptr;
            if (m_last) m_last->*m_next = node;
            else m_first = node;
            m_last = node;
            return;
        }
        node->*m_next = before;
        if (before == m_first) {
            m_first = node;
            return;
        }
        Node* previous = m_first;
        while (previous->*m_next != before) previous = previous->*m_next;
        previous->*m_next = node;
    }

    // Links the node before the index-th one; false (nothing linked) when the index is not below the count.
    bool insertAt(int32_t index, Node* node) {
        if (!node || index < 0 || index >= m_count) return false;
        insertBefore(node, at(index));
        return true;
    }

    // Takes the index-th node out of the chain; null when there is none.
    Node* unlinkAt(int32_t index) {
        if (index < 0 || index >= m_count) return nullptr;
        Node* previous = index > 0 ? at(index - 1) : nullptr;
        Node* node = previous ? previous->*m_next : m_first;
        (previous ? previous->*m_next : m_first) = node->*m_next;
        if (node == m_last) m_last = previous;
        node->*m_next = nullptr;
        --m_count;
        return node;
    }

    // Deletes every node.
    void clear() {
        for (Node* node = m_first; node;) {
            Node* next = node->*m_next;
            delete node;
            node = next;
        }
        m_first = m_last = nullptr;
        m_count = 0;
    }

    // Moves the other chain's nodes into this one (whose nodes go); the other is left empty.
    void take(LinkedChain& other) {
        clear();
        m_first = other.m_first;
        m_last = other.m_last;
        m_count = other.m_count;
        other.m_first = other.m_last = nullptr;
        other.m_count = 0;
    }

private:
    Node*& m_first;
    Node*& m_last;
    int32_t& m_count;
    Node* Node::*m_next;
};
