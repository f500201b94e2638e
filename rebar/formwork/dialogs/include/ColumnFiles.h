// Column parameter files: the shape, stirrup and vertical-bar values of a ColumnData in an INI-form text
// file of four sections, saved and loaded through the profile functions.
#pragma once

#include <cstddef>
#include <string>

#include "ColumnData.h"

namespace column_files {

enum class ValueKind { Number, Integer, Flag, Text };

// One key of the file: its section, its name and the record field it holds (a text's room in characters).
struct ParameterKey {
    const char16_t* section;
    const char16_t* key;
    ValueKind kind;
    size_t offset;
    size_t room;
};

// The 60 keys in the order they are written and read.
extern const ParameterKey kParameterKeys[60];

// Writes the keys of the table into `path`, after deleting the file: only these keys are left in it. A key
// that cannot be written is skipped; the result says whether all were written.
bool WriteParameterFile(const char16_t* path, const ColumnData& record);

// The keys found in `path` over the record's values: an empty or missing number or text keeps its field, a
// number that is not finite too; an integer or flag missing keeps its field. A file that cannot be read
// changes nothing.
void ReadParameterFile(const char16_t* path, ColumnData& record);

// The chosen file's folder into paramFolder: the path cut to the field's room, then ended just before the
// file name at `fileNameAt` (a name at 0 or beyond the room leaves the cut path).
void StoreParameterFolder(ColumnData& record, const char16_t* path, size_t fileNameAt);

// The folder the file dialogs start in: paramFolder, else the folder TZRCUDAT names, else empty (the
// dialog's own).
std::u16string ParameterStartFolder(const ColumnData& record);

}  // namespace column_files
