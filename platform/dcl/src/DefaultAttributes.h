// The values a predefined tile has when its text does not give them: 15 groups of settings, chosen by
// the tile's type name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TileAttributes;

class DefaultAttributes {
public:
    DefaultAttributes();
    virtual ~DefaultAttributes();

    // Appends every entry to its group (a second build appends a second copy; lookups take the first).
    int32_t Build();
    void Clear();

    // 5100 with the entry's text, -5001 when the type has no group or the group no such entry.
    int32_t lookupString(const std::string& type, const std::string& name, std::string& value) const;
    // Only entries tagged "f" (reals) and "i" (integers) answer these.
    int32_t lookupReal(const std::string& type, const std::string& name, double& value) const;
    int32_t lookupInteger(const std::string& type, const std::string& name, int32_t& value) const;

    size_t entryCount() const;

private:
    const TileAttributes* find(const std::string& type, const std::string& name) const;
    std::vector<std::vector<std::unique_ptr<TileAttributes>>> m_groups;
};

// The process-wide table the attribute queries consult (part of the dialog state).
DefaultAttributes& defaultAttributes();
