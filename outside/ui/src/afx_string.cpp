// CString over UTF-16 text.
#include <algorithm>

#include "ui/afx.h"
#include "win/resource.h"
#include "win/text.h"

// Wraps a std::u16string in the CString interface, with int positions and lengths that count
// UTF-16 units. Most methods clamp or reject positions outside the text before they reach the
// standard string, which would throw, and turn npos into -1. Editing methods work in place, and
// the trimming and case methods return the string itself so that calls can be chained. GetBuffer
// and ReleaseBuffer form a pair around direct writing into the text.
CString::CString(const char* text) : m_str(text ? win::narrowToWide(text) : std::u16string()) {}

int CString::Compare(const char16_t* s) const { return win::compareOrdinal(m_str, s ? s : u""); }
int CString::CompareNoCase(const char16_t* s) const { return win::compareNoCase(m_str, s ? s : u""); }

CString CString::Left(int n) const { return CString(m_str.substr(0, static_cast<size_t>(std::clamp(n, 0, GetLength())))); }
CString CString::Right(int n) const {
    // Clamping first keeps the subtraction below from wrapping: Right(10) of a three-unit string
    // takes all three.
    n = std::clamp(n, 0, GetLength());
    return CString(m_str.substr(m_str.size() - n));
}
CString CString::Mid(int first) const { return Mid(first, GetLength()); }
CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // The count is limited to what is left after first, so Mid(3, 10) of five units returns two.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.substr(first, count));
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_str.find(ch, start);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}
int CString::Find(const char16_t* sub, int start) const {
    // Unlike the search for one character, start may equal the length here.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t p = m_str.find(sub, start);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}
int CString::ReverseFind(char16_t ch) const {
    size_t p = m_str.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}
int CString::FindOneOf(const char16_t* chars) const {
    if (!chars) return -1;
    size_t p = m_str.find_first_of(chars);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char16_t from, char16_t to) {
    int n = 0;
    for (auto& c : m_str)
        if (c == from) c = to, ++n;
    return n;
}
// Returns the number of replacements. An empty search text is refused, as it would match
// everywhere.
int CString::Replace(const char16_t* from, const char16_t* to) {
    if (!from || !*from) return 0;
    // Copies, so that either argument may point into this string while it changes.
    std::u16string f(from), t(to ? to : u"");
    int n = 0;
    // The search goes on after the inserted text, so a replacement that contains the search text
    // can't loop. Replacing "a" by "aa" in "aXa" matches at 0 and 3 and gives "aaXaa" with a
    // result of 2.
    for (size_t p = m_str.find(f); p != std::u16string::npos; p = m_str.find(f, p + t.size())) {
        m_str.replace(p, f.size(), t);
        ++n;
    }
    return n;
}
int CString::Remove(char16_t ch) {
    size_t before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}
int CString::Insert(int index, char16_t ch) {
    index = std::clamp(index, 0, GetLength());
    m_str.insert(m_str.begin() + index, ch);
    return GetLength();
}
int CString::Insert(int index, const char16_t* text) {
    index = std::clamp(index, 0, GetLength());
    if (text) m_str.insert(index, text);
    return GetLength();
}
int CString::Delete(int index, int count) {
    // A position outside the text deletes nothing; a count that is too large stops at the end, so
    // Delete(3, 10) on five units removes two.
    if (index >= 0 && index < GetLength() && count > 0) m_str.erase(index, std::min(count, GetLength() - index));
    return GetLength();
}
CString& CString::MakeUpper() {
    m_str = win::toUpper(m_str);
    return *this;
}
CString& CString::MakeLower() {
    m_str = win::toLower(m_str);
    return *this;
}
CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

static const char16_t kSpaces[] = u" \t\r\n\v\f";
CString& CString::Trim() { return TrimLeft().TrimRight(); }
CString& CString::TrimLeft() { return TrimLeft(kSpaces); }
CString& CString::TrimRight() { return TrimRight(kSpaces); }
CString& CString::Trim(const char16_t* chars) { return TrimLeft(chars).TrimRight(chars); }
CString& CString::TrimLeft(const char16_t* chars) {
    size_t p = m_str.find_first_not_of(chars ? chars : u"");
    // If every character is in the set, the whole string is erased.
    m_str.erase(0, p == std::u16string::npos ? m_str.size() : p);
    return *this;
}
CString& CString::TrimRight(const char16_t* chars) {
    size_t p = m_str.find_last_not_of(chars ? chars : u"");
    m_str.erase(p == std::u16string::npos ? 0 : p + 1);
    return *this;
}

// Call repeatedly with the same start until it becomes -1. For "a,b" with "," the first call
// returns "a" and sets start to 2, the second returns "b" and sets it to 4, and the third sets it
// to -1. Runs of delimiters are skipped, so no empty token is returned between them.
CString CString::Tokenize(const char16_t* delimiters, int& start) const {
    std::u16string d = delimiters ? delimiters : u"";
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t b = m_str.find_first_not_of(d, start);
    if (b == std::u16string::npos) {
        start = -1;
        return CString();
    }
    size_t e = m_str.find_first_of(d, b);
    if (e == std::u16string::npos) e = m_str.size();
    start = static_cast<int>(std::min(e + 1, m_str.size() + 1));
    return CString(m_str.substr(b, e - b));
}

void CString::Format(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}
// The result is complete before it replaces m_str, so an argument may point into this string's old
// text.
void CString::FormatV(const char16_t* format, va_list args) { m_str = format ? win::formatV(format, args) : u""; }
void CString::AppendFormat(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    if (format) m_str += win::formatV(format, args);
    va_end(args);
}

// On failure the old text is kept.
BOOL CString::LoadString(UINT id) {
    auto s = win::loadString(reinterpret_cast<HMODULE>(AfxGetResourceHandle()), id);
    if (!s) return FALSE;
    m_str = *s;
    return TRUE;
}

// The pointer holds only until the string is next resized or changed. Growing changes the length
// too, so ReleaseBuffer must follow to set the real one.
char16_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_str.resize(minLength);
    return m_str.data();
}
char16_t* CString::GetBufferSetLength(int length) {
    m_str.resize(std::max(length, 0));
    return m_str.data();
}
void CString::ReleaseBuffer(int newLength) {
    // A negative length means to cut at the first terminator; otherwise the length can shrink the
    // text but not grow it.
    if (newLength < 0) {
        size_t n = m_str.find(u'\0');
        if (n != std::u16string::npos) m_str.resize(n);
    } else
        m_str.resize(std::min<size_t>(newLength, m_str.size()));
}
