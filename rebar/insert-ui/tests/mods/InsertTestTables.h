// The exports INSERTTEST knows: per export a block (its record, or a structure of its arguments), the
// fields of that block by name and offset, and how the export is called on it. A block starts as its
// type's defaults with every window field set to the host's main window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace inserttest {

enum class FieldKind {
    Int32,
    Byte,
    Real,
    Window,     // "main" or "null"
    Text,       // char16_t[count]
    RealArray,  // double*, its entries as name[i]; countField holds how many are printed
    IntArray,   // int32_t*, likewise
};

struct Field {
    std::string name;
    FieldKind kind;
    size_t offset;
    size_t count = 0;        // Text: characters of the array
    std::string countField;  // arrays: the field that tells the number of entries
};

using CallFn = std::optional<int32_t> (*)(void* export_, void* block, double* adjustValue);

struct ExportEntry {
    const char* name;
    std::vector<Field> fields;
    size_t size;
    void (*make)(void* block);
    void (*destroy)(void* block);
    CallFn call;  // nullopt for an export without a result
};

const std::vector<ExportEntry>& exportTable();

// The fields of a block nested at `offset` of another, their names prefixed.
std::vector<Field> nested(const std::vector<Field>& fields, const std::string& prefix, size_t offset);

template <class T>
ExportEntry makeEntry(const char* name, std::vector<Field> fields, CallFn call)
{
    return ExportEntry{name, std::move(fields), sizeof(T), [](void* b) { new (b) T(); },
                       [](void* b) { static_cast<T*>(b)->~T(); }, call};
}

}  // namespace inserttest

#define INSERTTEST_FIELD(Type, member, kind) \
    ::inserttest::Field { #member, ::inserttest::FieldKind::kind, offsetof(Type, member), 0, {} }
#define INSERTTEST_TEXT(Type, member) \
    ::inserttest::Field { #member, ::inserttest::FieldKind::Text, offsetof(Type, member), \
                          sizeof(Type::member) / sizeof(char16_t), {} }
#define INSERTTEST_ARRAY(Type, member, kind, countMember) \
    ::inserttest::Field { #member, ::inserttest::FieldKind::kind, offsetof(Type, member), 0, #countMember }
