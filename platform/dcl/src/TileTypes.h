// The engine's vocabulary: the predefined tile types, the groups the other steps test against, the kinds
// of attribute value and the attribute catalogue. Every name is compared exactly.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

// Value kinds as a setting stores them.
namespace dclkind {
constexpr int32_t Integer = 1;
constexpr int32_t Real = 2;
constexpr int32_t String = 3;
constexpr int32_t Keyword = 4;
}  // namespace dclkind

// One entry of the attribute catalogue: the kind it takes and, for keywords, its words and default word.
class AttributeInfo {
public:
    explicit AttributeInfo(int32_t kind) : m_kind(kind) {}
    AttributeInfo(std::string defaultWord, const std::vector<std::string>& words)
        : m_words(words), m_kind(dclkind::Keyword), m_default(std::move(defaultWord)) {}
    virtual ~AttributeInfo() = default;

    std::vector<std::string> m_words;
    int32_t m_kind;
    std::string m_default;
};

namespace dcltypes {
// The 23 predefined type names in their order.
const std::vector<std::string>& predefinedNames();
bool isPredefined(const std::string& name);

bool isRowKind(const std::string& type);
bool isColumnKind(const std::string& type);
bool isCluster(const std::string& type);
bool isRadioCluster(const std::string& type);
bool isBoxed(const std::string& type);
bool isActive(const std::string& type);
bool isUnboxedCluster(const std::string& type);

// The word a message prefix shows for a type: "cluster", "radio_cluster" or the type itself.
std::string tileWord(const std::string& type);
}  // namespace dcltypes

// The attribute catalogue: 35 entries in the order the engine enters them.
class AttributeCatalogue {
public:
    // Builds every entry; a failure leaves the entries made so far.
    void build();
    const AttributeInfo* find(const std::string& name) const;
    size_t size() const { return m_entries.size(); }

    // Whether a value of kind `kind` (and text `value`) is acceptable for the attribute; the orientation of
    // alignments is the audit's own test and is not made here.
    bool kindAccepted(const std::string& name, int32_t kind, const std::string& value) const;
    // A keyword setting equal to its catalogue default word.
    bool isRedundant(const std::string& name, int32_t kind, const std::string& value) const;

private:
    std::unordered_map<std::string, std::unique_ptr<AttributeInfo>> m_entries;
};
