// The framework's hash map of keys to values (CMap): set, look up, remove and count; the default table
// size of the framework's, grown as the standard library's map grows.
#pragma once

#include <cstddef>
#include <unordered_map>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    explicit CMap(std::size_t blockSize = 10) : m_map(17) { (void)blockSize; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_map[key] = value; }
    VALUE& operator[](ARG_KEY key) { return m_map[key]; }
    bool Lookup(ARG_KEY key, VALUE& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) return false;
        value = it->second;
        return true;
    }
    // The stored value itself, null without one.
    VALUE* PLookup(ARG_KEY key)
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &it->second;
    }
    bool RemoveKey(ARG_KEY key) { return m_map.erase(key) != 0; }
    void RemoveAll() { m_map.clear(); }
    std::size_t GetCount() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }

private:
    std::unordered_map<KEY, VALUE> m_map;
};
