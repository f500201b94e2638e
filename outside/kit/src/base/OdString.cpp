/*
 * Implements the wide and the narrow string on top of standard strings, with int lengths and -1
 * for "not found". Pointer arguments pass through view(), which makes null an empty text, and the
 * shared templates do the trimming, cutting and replacing for both classes. Conversion between the
 * two, case mapping and formatting go to kittext. Most edits work in place and return the string
 * itself or a count. The last part maps code page ids to Windows numbers and back, which the
 * constructors taking a code page depend on.
 */
#include "OdString.h"

#include <algorithm>

#include "KitText.h"
#include "OdError.h"

namespace {

// Counts units up to the terminating zero, not characters: a surrogate pair counts as two. Null
// counts as empty.
template <class Ch>
size_t textLength(const Ch* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Null gives an empty view that still points at a real zero unit, so callers need no null check of
// their own. The view does not own the text and must not outlive it.
template <class Ch>
std::basic_string_view<Ch> view(const Ch* s) {
  static const Ch kNothing[1] = {Ch(0)};
  return std::basic_string_view<Ch>(s ? s : kNothing, textLength(s));
}

// Out-of-range requests are cut, not refused. On "abcdef", start 4 with count 10 gives "ef", and
// start -2 with count 3 gives "abc", as the count is not reduced for the skipped part. Comparing
// count with length - start avoids overflow when the count is very large.
template <class S>
S midOf(const S& text, int start, int count) {
  const int length = static_cast<int>(text.size());
  if (start < 0) start = 0;
  if (count < 0 || start >= length) return S();
  if (count > length - start) count = length - start;
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

// A fixed list that ignores the locale; a no-break space, for one, is not trimmed.
template <class Ch>
bool isSpace(Ch c) {
  return c == Ch(' ') || c == Ch('\t') || c == Ch('\n') || c == Ch('\r') || c == Ch('\v') || c == Ch('\f');
}

template <class S, class Pred>
void trimRightIf(S& text, Pred pred) {
  size_t n = text.size();
  while (n > 0 && pred(text[n - 1])) --n;
  text.resize(n);
}

// Counts first and erases once, so the rest of the text is shifted a single time.
template <class S, class Pred>
void trimLeftIf(S& text, Pred pred) {
  size_t n = 0;
  while (n < text.size() && pred(text[n])) ++n;
  text.erase(0, n);
}

template <class S, class Ch>
int replaceAll(S& text, std::basic_string_view<Ch> oldText, std::basic_string_view<Ch> newText) {
  // An empty text is found at every position, so the loop below might never end.
  if (oldText.empty()) return 0;
  int count = 0;
  size_t pos = 0;
  while ((pos = text.find(oldText, pos)) != S::npos) {
    text.replace(pos, oldText.size(), newText);
    // Continues behind the inserted text, so a replacement that contains the old text is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
    pos += newText.size();
    ++count;
  }
  return count;
}

// Brings any comparison result down to -1, 0 or 1, so callers may test for these exact values.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// For a text of length 3, reading allows 0 to 3, where 3 is the terminator, and writing allows 0
// to 2. Anything else throws.
template <class S>
void checkIndex(const S& text, int index, bool allowEnd) {
  const int limit = static_cast<int>(text.size()) + (allowEnd ? 1 : 0);
  if (index < 0 || index >= limit) throw OdError_InvalidIndex();
}

}  // namespace

// ---- OdString ---------------------------------------------------------------------------------

// Other statics use it during start-up. clang cannot constant-initialise an empty std::u16string of
// this library, so there it is constructed ahead of every other static of the module instead.
#if defined(__clang__)
__attribute__((init_priority(101))) const OdString OdString::kEmpty;
#else
// constinit makes the build fail if this object would need construction at run time.
constinit const OdString OdString::kEmpty;
#endif

OdString::OdString(const OdChar* source) : m_text(view(source)) {}

// Takes exactly length units, zeros included, so the source must hold that many. Null or a length
// below 1 gives an empty string.
OdString::OdString(const OdChar* source, int length) {
  if (source && length > 0) m_text.assign(source, static_cast<size_t>(length));
}

OdString::OdString(OdChar ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

OdString::OdString(const char* source) : m_text(kittext::toWide(view(source))) {}

OdString::OdString(const char* source, OdCodePageId codePage) {
  // An id without a row in the code page table reaches toWide as 0.
  OdUInt32 windows = odCodePageToWindows(codePage);
  m_text = kittext::toWide(view(source), windows);
}

OdString::OdString(const OdAnsiString& source) : m_text(kittext::toWide(source.str())) {}

// An index equal to the length returns the terminating zero, so a scan may run until it meets
// zero.
OdChar OdString::getAt(int index) const {
  checkIndex(m_text, index, true);
  return m_text.c_str()[index];
}

void OdString::setAt(int index, OdChar ch) {
  checkIndex(m_text, index, false);
  m_text[static_cast<size_t>(index)] = ch;
}

OdString& OdString::operator=(const OdChar* source) {
  m_text.assign(view(source));
  return *this;
}

OdString& OdString::operator=(OdChar ch) {
  m_text.assign(1, ch);
  return *this;
}

OdString& OdString::operator=(const char* source) {
  m_text = kittext::toWide(view(source));
  return *this;
}

OdString& OdString::operator=(const OdAnsiString& source) {
  m_text = kittext::toWide(source.str());
  return *this;
}

OdString& OdString::operator+=(const OdString& text) {
  m_text += text.m_text;
  return *this;
}

OdString& OdString::operator+=(const OdChar* text) {
  m_text += view(text);
  return *this;
}

OdString& OdString::operator+=(OdChar ch) {
  m_text.push_back(ch);
  return *this;
}

OdString& OdString::operator+=(const char* text) {
  m_text += kittext::toWide(view(text));
  return *this;
}

int OdString::compare(const OdChar* text) const { return sign(std::u16string_view(m_text).compare(view(text))); }

// The narrow text is widened first, so the comparison is always between wide units. The temporary
// lives until the call has returned.
int OdString::compare(const char* text) const { return compare(OdString(text).c_str()); }

int OdString::iCompare(const OdChar* text) const { return sign(kittext::compareNoCase(m_text, view(text))); }

int OdString::iCompare(const char* text) const { return iCompare(OdString(text).c_str()); }

int OdString::collate(const OdChar* text) const { return sign(kittext::compareCollated(m_text, view(text), false)); }

int OdString::iCollate(const OdChar* text) const { return sign(kittext::compareCollated(m_text, view(text), true)); }

// Asks for more than can be left; midOf cuts the count to the remainder.
OdString OdString::mid(int start) const { return mid(start, getLength()); }

OdString OdString::mid(int start, int count) const { return OdString(std::u16string_view(midOf(m_text, start, count))); }

OdString OdString::left(int count) const { return mid(0, count); }

// On "abcdef", a count of 2 becomes mid(4, 2), which is "ef". The two early returns keep the start
// from going negative or past the end.
OdString OdString::right(int count) const {
  if (count <= 0) return OdString();
  if (count >= getLength()) return *this;
  return mid(getLength() - count, count);
}

// Returns the leading run made up of units from the set: "123abc" with "0123456789" gives "123". A
// null or empty set gives an empty string.
OdString OdString::spanIncluding(const OdChar* charSet) const {
  size_t n = m_text.find_first_not_of(view(charSet));
  return left(n == std::u16string::npos ? getLength() : static_cast<int>(n));
}

// The counterpart of spanIncluding: stops at the first unit that is in the set. A null or empty
// set matches nothing, so the whole text comes back.
OdString OdString::spanExcluding(const OdChar* charSet) const {
  size_t n = m_text.find_first_of(view(charSet));
  return left(n == std::u16string::npos ? getLength() : static_cast<int>(n));
}

// Each unit is mapped to one unit, so the length stays the same and letters whose upper case needs
// two are not expanded.
OdString& OdString::makeUpper() {
  for (auto& c : m_text) c = kittext::toUpper(c);
  return *this;
}

OdString& OdString::makeLower() {
  for (auto& c : m_text) c = kittext::toLower(c);
  return *this;
}

OdString& OdString::makeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

OdString& OdString::trimRight() {
  trimRightIf(m_text, isSpace<OdChar>);
  return *this;
}

OdString& OdString::trimRight(OdChar ch) {
  trimRightIf(m_text, [ch](OdChar c) { return c == ch; });
  return *this;
}

// The set is a list of single units in any order, not a suffix to match. A null or empty set trims
// nothing.
OdString& OdString::trimRight(const OdChar* charSet) {
  auto set = view(charSet);
  trimRightIf(m_text, [set](OdChar c) { return set.find(c) != std::u16string_view::npos; });
  return *this;
}

OdString& OdString::trimLeft() {
  trimLeftIf(m_text, isSpace<OdChar>);
  return *this;
}

OdString& OdString::trimLeft(OdChar ch) {
  trimLeftIf(m_text, [ch](OdChar c) { return c == ch; });
  return *this;
}

OdString& OdString::trimLeft(const OdChar* charSet) {
  auto set = view(charSet);
  trimLeftIf(m_text, [set](OdChar c) { return set.find(c) != std::u16string_view::npos; });
  return *this;
}

int OdString::replace(OdChar oldChar, OdChar newChar) {
  int count = 0;
  for (auto& c : m_text) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

// A null or empty newText deletes each occurrence; a null or empty oldText changes nothing and
// returns 0.
int OdString::replace(const OdChar* oldText, const OdChar* newText) {
  return replaceAll(m_text, view(oldText), view(newText));
}

int OdString::remove(OdChar ch) {
  size_t before = m_text.size();
  // std::remove moves the kept units forward and erase drops the leftover tail; the change in
  // length is the number removed.
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

// An index outside the text is moved to the nearest end: inserting at 100 in "abc" appends and
// returns the new length, 4.
int OdString::insert(int index, OdChar ch) {
  index = std::clamp(index, 0, getLength());
  m_text.insert(m_text.begin() + index, ch);
  return getLength();
}

int OdString::insert(int index, const OdChar* text) {
  index = std::clamp(index, 0, getLength());
  m_text.insert(static_cast<size_t>(index), view(text));
  return getLength();
}

int OdString::deleteChars(int index, int count) {
  if (index < 0) index = 0;
  // The index is checked here because erase throws for one past the end; a count that is too large
  // is cut by erase itself.
  if (count > 0 && index < getLength()) m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return getLength();
}

// A start equal to the length is refused, since no unit can be there. The overload for text allows
// it, because an empty text can be found at the very end.
int OdString::find(OdChar ch, int start) const {
  if (start < 0 || start >= getLength()) return -1;
  size_t n = m_text.find(ch, static_cast<size_t>(start));
  return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int OdString::find(const OdChar* text, int start) const {
  if (start < 0 || start > getLength()) return -1;
  size_t n = m_text.find(view(text), static_cast<size_t>(start));
  return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int OdString::reverseFind(OdChar ch) const {
  size_t n = m_text.rfind(ch);
  return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int OdString::findOneOf(const OdChar* charSet) const {
  size_t n = m_text.find_first_of(view(charSet));
  return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

OdString& OdString::format(const OdChar* formatText, ...) {
  va_list args;
  va_start(args, formatText);
  formatV(formatText, args);
  va_end(args);
  return *this;
}

OdString& OdString::formatV(const OdChar* formatText, va_list args) {
  // The old text is replaced only after formatting has finished, so an argument may point into
  // this same string.
  m_text = kittext::formatV(formatText, args);
  return *this;
}

// Makes at least minLength units writable and fills new ones with zeros. Until releaseBuffer is
// called, the length includes that padding. The pointer becomes invalid once the string
// reallocates.
OdChar* OdString::getBuffer(int minLength) {
  if (minLength > getLength()) m_text.resize(static_cast<size_t>(minLength));
  return m_text.data();
}

// Unlike getBuffer, this also shortens: a longer text is cut to the given length, and a negative
// length empties it.
OdChar* OdString::getBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(length < 0 ? 0 : length));
  return m_text.data();
}

// A negative length means up to the first zero: after getBuffer(260) and writing "abc" with its
// terminator, the length becomes 3. It only shortens; a newLength above the current length is
// ignored.
void OdString::releaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(textLength(m_text.c_str()));
  if (newLength < getLength()) m_text.resize(static_cast<size_t>(newLength));
}

// In each of these a new string is made from the left operand and the right one appended, so
// neither operand changes. Narrow operands are widened on the way.
OdString operator+(const OdString& a, const OdString& b) { return OdString(a) += b; }
OdString operator+(const OdString& a, const OdChar* b) { return OdString(a) += b; }
OdString operator+(const OdChar* a, const OdString& b) { return OdString(a) += b; }
OdString operator+(const OdString& a, OdChar b) { return OdString(a) += b; }
// The repeat count of 1 selects the constructor that builds a string from one unit.
OdString operator+(OdChar a, const OdString& b) { return OdString(a, 1) += b; }
OdString operator+(const OdString& a, const char* b) { return OdString(a) += b; }
OdString operator+(const char* a, const OdString& b) { return OdString(a) += b; }

// ---- OdAnsiString -----------------------------------------------------------------------------

OdAnsiString::OdAnsiString(const char* source) : m_text(view(source)) {}

OdAnsiString::OdAnsiString(const char* source, int length) {
  if (source && length > 0) m_text.assign(source, static_cast<size_t>(length));
}

OdAnsiString::OdAnsiString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

OdAnsiString::OdAnsiString(const OdString& source) : m_text(kittext::toNarrow(source.str())) {}

// An id without a table row is passed on to toNarrow as 0.
OdAnsiString::OdAnsiString(const OdString& source, OdCodePageId codePage)
    : m_text(kittext::toNarrow(source.str(), odCodePageToWindows(codePage))) {}

char OdAnsiString::getAt(int index) const {
  checkIndex(m_text, index, true);
  return m_text.c_str()[index];
}

void OdAnsiString::setAt(int index, char ch) {
  checkIndex(m_text, index, false);
  m_text[static_cast<size_t>(index)] = ch;
}

OdAnsiString& OdAnsiString::operator=(const char* source) {
  m_text.assign(view(source));
  return *this;
}

OdAnsiString& OdAnsiString::operator=(const OdString& source) {
  m_text = kittext::toNarrow(source.str());
  return *this;
}

OdAnsiString& OdAnsiString::operator+=(const OdAnsiString& text) {
  m_text += text.m_text;
  return *this;
}

OdAnsiString& OdAnsiString::operator+=(const char* text) {
  m_text += view(text);
  return *this;
}

OdAnsiString& OdAnsiString::operator+=(char ch) {
  m_text.push_back(ch);
  return *this;
}

// Bytes compare as unsigned values, so those from 0x80 up sort after ASCII even where char is
// signed.
int OdAnsiString::compare(const char* text) const { return sign(std::string_view(m_text).compare(view(text))); }

int OdAnsiString::iCompare(const char* text) const {
  // Both sides are widened so that case is ignored for whole letters, not for single bytes.
  return sign(kittext::compareNoCase(kittext::toWide(m_text), kittext::toWide(view(text))));
}

OdAnsiString OdAnsiString::mid(int start) const { return mid(start, getLength()); }

// Start and count are in bytes; in a multi-byte code page one character can take up several
// positions.
OdAnsiString OdAnsiString::mid(int start, int count) const {
  return OdAnsiString(std::string_view(midOf(m_text, start, count)));
}

OdAnsiString OdAnsiString::left(int count) const { return mid(0, count); }

OdAnsiString OdAnsiString::right(int count) const {
  if (count <= 0) return OdAnsiString();
  if (count >= getLength()) return *this;
  return mid(getLength() - count, count);
}

OdAnsiString& OdAnsiString::makeUpper() {
  // Through wide text, so letters of the code page beyond ASCII change case too.
  std::u16string w = kittext::toWide(m_text);
  for (auto& c : w) c = kittext::toUpper(c);
  m_text = kittext::toNarrow(w);
  return *this;
}

OdAnsiString& OdAnsiString::makeLower() {
  std::u16string w = kittext::toWide(m_text);
  for (auto& c : w) c = kittext::toLower(c);
  // The text is rebuilt, not edited in place, because the converted result need not have the same
  // number of bytes.
  m_text = kittext::toNarrow(w);
  return *this;
}

OdAnsiString& OdAnsiString::trimRight() {
  trimRightIf(m_text, isSpace<char>);
  return *this;
}

OdAnsiString& OdAnsiString::trimLeft() {
  trimLeftIf(m_text, isSpace<char>);
  return *this;
}

int OdAnsiString::find(char ch, int start) const {
  if (start < 0 || start >= getLength()) return -1;
  size_t n = m_text.find(ch, static_cast<size_t>(start));
  return n == std::string::npos ? -1 : static_cast<int>(n);
}

// As in the wide class, a start equal to the length is allowed here but not when searching for a
// single char.
int OdAnsiString::find(const char* text, int start) const {
  if (start < 0 || start > getLength()) return -1;
  size_t n = m_text.find(view(text), static_cast<size_t>(start));
  return n == std::string::npos ? -1 : static_cast<int>(n);
}

int OdAnsiString::reverseFind(char ch) const {
  size_t n = m_text.rfind(ch);
  return n == std::string::npos ? -1 : static_cast<int>(n);
}

int OdAnsiString::replace(char oldChar, char newChar) {
  int count = 0;
  for (auto& c : m_text) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

int OdAnsiString::replace(const char* oldText, const char* newText) {
  return replaceAll(m_text, view(oldText), view(newText));
}

OdAnsiString& OdAnsiString::format(const char* formatText, ...) {
  va_list args;
  va_start(args, formatText);
  formatV(formatText, args);
  va_end(args);
  return *this;
}

OdAnsiString& OdAnsiString::formatV(const char* formatText, va_list args) {
  m_text = kittext::formatNarrowV(formatText, args);
  return *this;
}

// Works as a pair with releaseBuffer, as in the wide class: new bytes are zero and count towards
// the length until it is released.
char* OdAnsiString::getBuffer(int minLength) {
  if (minLength > getLength()) m_text.resize(static_cast<size_t>(minLength));
  return m_text.data();
}

void OdAnsiString::releaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(textLength(m_text.c_str()));
  if (newLength < getLength()) m_text.resize(static_cast<size_t>(newLength));
}

OdAnsiString operator+(const OdAnsiString& a, const OdAnsiString& b) { return OdAnsiString(a) += b; }
OdAnsiString operator+(const OdAnsiString& a, const char* b) { return OdAnsiString(a) += b; }
OdAnsiString operator+(const char* a, const OdAnsiString& b) { return OdAnsiString(a) += b; }

// ---- Code pages -------------------------------------------------------------------------------

namespace {
struct CodePageRow {
  OdCodePageId id;
  OdUInt32 windows;
};
// Each id and each Windows number occurs once, so the lookups in both directions are unambiguous.
constexpr CodePageRow kCodePages[] = {
    {CP_ANSI_874, 874},   {CP_ANSI_932, 932},   {CP_ANSI_936, 936},   {CP_ANSI_949, 949},
    {CP_ANSI_950, 950},   {CP_UNICODE_1200, 1200}, {CP_ANSI_1250, 1250}, {CP_ANSI_1251, 1251},
    {CP_ANSI_1252, 1252}, {CP_ANSI_1253, 1253}, {CP_ANSI_1254, 1254}, {CP_ANSI_1255, 1255},
    {CP_ANSI_1256, 1256}, {CP_ANSI_1257, 1257},
};
}  // namespace

OdUInt32 OdCharMapper::acadCpToAnsiCp(OdCodePageId id) { return odCodePageToWindows(id); }

OdUInt32 odCodePageToWindows(OdCodePageId id) {
  // The current page has no fixed number and therefore no row; it is asked for at each call.
  if (id == CP_ANSI_CURRENT) return kittext::ansiCodePage();
  for (const auto& row : kCodePages)
    if (row.id == id) return row.windows;
  // Zero stands for an id that is not in the table.
  return 0;
}

// Does not return CP_ANSI_CURRENT: 1252 gives CP_ANSI_1252 even if that is the current page. A
// number outside the table, such as 65001, gives CP_UNDEFINED.
OdCodePageId odWindowsToCodePage(OdUInt32 windowsCodePage) {
  for (const auto& row : kCodePages)
    if (row.windows == windowsCodePage) return row.id;
  return CP_UNDEFINED;
}
