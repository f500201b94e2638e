// What the sources of PvReoLayerManager.orx share: owned texts, the module's texts, the data folder and
// the look-up of the working drawing's layer manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "YlRcLayerManager.h"

class OdDbDatabase;

namespace layermanager {

// The texts of the layer manager (group 22 of the text database); "" when the text or the library is missing.
std::u16string text(int32_t id, int32_t capacity = 200);
// A text of group 13 (the shared messages).
std::u16string sharedText(int32_t id);

// Owned copies: null stays null.
char16_t* copyText(const char16_t* text);
void freeText(char16_t*& text);
void assignText(char16_t*& field, const char16_t* value);
inline const char16_t* orEmpty(const char16_t* text) { return text ? text : u""; }
// Equal without regard to case (the system's upper-case mapping), at any length.
bool sameNoCase(const char16_t* a, const char16_t* b);
// Whether `text` begins with `prefix`, without regard to case over the prefix's length.
bool startsWithNoCase(const char16_t* text, const char16_t* prefix);
// Copies at most capacity - 1 characters and a terminator (nothing for capacity 0).
void copyBounded(char16_t* out, size_t capacity, std::u16string_view text);

// The path of a data file in the folder the variable names: the host's file search first, else the
// variable's folder (the path is made for a file that does not exist yet too). False, after text 22/71,
// when the variable is not set.
bool LocateDataFile(const char16_t* variable, const char16_t* name, std::u16string& path);
// A whole file; false when it cannot be opened or read.
bool readWholeFile(const std::u16string& path, std::string& bytes);
// Writes the whole image; false when the file cannot be opened or written.
bool writeWholeFile(const std::u16string& path, const std::string& bytes);
// Text 22/56 with the path on the command line.
void tellCannotOpen(const std::u16string& path);

// The built-in key word of a position 1..17, or null.
const char16_t* builtInKeyWord(int position);
constexpr int kBuiltInKeyWords = 17;

// The layer manager of the working drawing, opened in the mode (0 read, 1 write), or null.
YlRcLayerManagerPtr OpenLayerManager(int mode);
// The id of the drawing's manager, made when missing; null when none can be had.
OdDbObjectId GetLayerManagerId(OdDbDatabase* database);
// The last entry of the drawing's inner "YLRCLAYERMANAGER" dictionary, or null.
OdDbObjectId FindLayerManagerId(OdDbDatabase* database);
// Erases the working drawing's "YLRCLAYERMANAGER" entry of the named-object dictionary.
void EraseLayerManagerEntry();

// The system variable through the host: 0 with the value in `out` (double, int32_t widened from a short,
// or std::u16string by the type), -1 when the host does not answer or the type is not one of those.
int8_t ReadSysVar(const char16_t* name, int32_t type, void* out);

}  // namespace layermanager

namespace layermanager {

// The body of an export: no exception leaves it, the export answers its failure value instead.
template <class Result, class Body>
Result guarded(Result failure, Body body)
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}
template <class Body>
void guarded(Body body)
{
    try {
        body();
    } catch (...) {
    }
}

// A manager given by a caller, open for write for the length of one change and returned to its mode then.
class WriteScope {
public:
    explicit WriteScope(YlRcLayerManager* manager);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    YlRcLayerManager* m_manager;
    bool m_upgraded = false;
};

// The key word's users in a new order, each appended again and its layer given the user's colour and
// linetype: without the user at the 0-based position, or with it first and the others in their old order.
// A position beyond the users leaves the order. False when the manager cannot be had.
enum class Rebuild { Remove, MakeFirst };
bool RebuildUsers(uint16_t keyWord, size_t position, Rebuild how);
// The 1-based position of the active key word in the chain, 0 when it is not there.
uint16_t ActivePosition(const YlRcLayerManager* manager);

}  // namespace layermanager
