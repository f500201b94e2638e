// The settings export file: INI text with one section per settings record of the store (named by its
// class) and one key per field, plus the 21 project parameters in a tenth section. One field list serves
// the writer and the reader, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TZDataStore;

struct SettingsField {
    enum class Kind { Real, Integer, Flag, Text };
    const char16_t* key = nullptr;
    Kind kind = Kind::Real;
    double* real = nullptr;
    int32_t* integer = nullptr;
    bool* flag = nullptr;
    std::function<const char16_t*()> text;
    std::function<void(const char16_t*)> setText;
    // A value read that its users cannot take (a unit factor of 0, a standard of 9) leaves the field.
    bool (*accepts)(double value) = nullptr;
    // A flag missing from the file reads as false, not as its current value.
    bool missingIsFalse = false;
    // Read only when the key before it was read with a non-empty value.
    bool needsPrevious = false;
};

struct SettingsSection {
    const char16_t* name = nullptr;
    std::vector<SettingsField> fields;
};

// Sections 1 to 9, bound to the fields of `store`, in file order.
std::vector<SettingsSection> SettingsSections(TZDataStore& store);

// Deletes the file and writes it anew: sections 1 to 9, then the project parameters after the store has
// computed its own entries (0, 13, 14, 20). Failures of the platform writer are not reported.
void ExportSettingsFile(TZDataStore& store, const char16_t* path);
// Reads what the file holds into the store; keys missing or empty leave their fields.
void ImportSettingsFile(TZDataStore& store, const char16_t* path);
