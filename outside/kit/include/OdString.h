// The kit's strings. OdString is wide text (UTF-16, OdChar); OdAnsiString is 8-bit text of a code page
// (the process ANSI code page unless given). Indexes and lengths are in code units; a null text pointer
// counts as an empty text everywhere.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "OdCodePage.h"
#include "OdaCommon.h"

class OdAnsiString;

class ORVA_KIT_API OdString {
public:
  OdString() = default;
  OdString(const OdString& source) = default;
  OdString(OdString&& source) noexcept = default;
  OdString(const OdChar* source);
  OdString(const OdChar* source, int length);
  OdString(OdChar ch, int repeat);
  // 8-bit text of the process ANSI code page.
  OdString(const char* source);
  OdString(const char* source, OdCodePageId codePage);
  OdString(const OdAnsiString& source);
  OdString(std::u16string_view source) : m_text(source) {}
  ~OdString() = default;

  static const OdString kEmpty;

  int getLength() const { return static_cast<int>(m_text.size()); }
  bool isEmpty() const { return m_text.empty(); }
  void empty() { m_text.clear(); }
  const OdChar* c_str() const { return m_text.c_str(); }
  operator const OdChar*() const { return m_text.c_str(); }
  // The same text as a standard string (for code of this project, not of the system).
  const std::u16string& str() const { return m_text; }

  // Reading outside 0..getLength() (the terminator at getLength() included) throws eInvalidIndex.
  OdChar getAt(int index) const;
  void setAt(int index, OdChar ch);
  OdChar operator[](int index) const { return getAt(index); }

  OdString& operator=(const OdString& source) = default;
  OdString& operator=(OdString&& source) noexcept = default;
  OdString& operator=(const OdChar* source);
  OdString& operator=(OdChar ch);
  OdString& operator=(const char* source);
  OdString& operator=(const OdAnsiString& source);

  OdString& operator+=(const OdString& text);
  OdString& operator+=(const OdChar* text);
  OdString& operator+=(OdChar ch);
  OdString& operator+=(const char* text);

  // Ordinal comparison (code unit by code unit) and without regard to case: negative, 0 or positive.
  int compare(const OdChar* text) const;
  int compare(const char* text) const;
  int iCompare(const OdChar* text) const;
  int iCompare(const char* text) const;
  // Comparison in the user's sort order.
  int collate(const OdChar* text) const;
  int iCollate(const OdChar* text) const;

  bool operator==(const OdString& text) const { return m_text == text.m_text; }
  bool operator==(const OdChar* text) const { return compare(text) == 0; }
  bool operator==(const char* text) const { return compare(text) == 0; }
  bool operator!=(const OdString& text) const { return !(*this == text); }
  bool operator!=(const OdChar* text) const { return compare(text) != 0; }
  bool operator!=(const char* text) const { return compare(text) != 0; }
  bool operator<(const OdString& text) const { return compare(text.c_str()) < 0; }
  bool operator<(const OdChar* text) const { return compare(text) < 0; }
  bool operator>(const OdString& text) const { return compare(text.c_str()) > 0; }
  bool operator>(const OdChar* text) const { return compare(text) > 0; }
  bool operator<=(const OdString& text) const { return compare(text.c_str()) <= 0; }
  bool operator<=(const OdChar* text) const { return compare(text) <= 0; }
  bool operator>=(const OdString& text) const { return compare(text.c_str()) >= 0; }
  bool operator>=(const OdChar* text) const { return compare(text) >= 0; }

  // Parts: a negative start counts as 0, a count reaching past the end is cut at the end.
  OdString mid(int start) const;
  OdString mid(int start, int count) const;
  OdString left(int count) const;
  OdString right(int count) const;
  OdString spanIncluding(const OdChar* charSet) const;
  OdString spanExcluding(const OdChar* charSet) const;

  OdString& makeUpper();
  OdString& makeLower();
  OdString& makeReverse();

  // Without an argument: white space (blank, tab, line feed, carriage return, vertical tab, form feed).
  OdString& trimRight();
  OdString& trimRight(OdChar ch);
  OdString& trimRight(const OdChar* charSet);
  OdString& trimLeft();
  OdString& trimLeft(OdChar ch);
  OdString& trimLeft(const OdChar* charSet);
  OdString& trim() { return trimRight().trimLeft(); }

  // The number of replacements or removals made.
  int replace(OdChar oldChar, OdChar newChar);
  int replace(const OdChar* oldText, const OdChar* newText);
  int remove(OdChar ch);
  // The new length. An index past the end appends.
  int insert(int index, OdChar ch);
  int insert(int index, const OdChar* text);
  int deleteChars(int index, int count = 1);

  // Position of the first match at or after start, or -1.
  int find(OdChar ch) const { return find(ch, 0); }
  int find(OdChar ch, int start) const;
  int find(const OdChar* text) const { return find(text, 0); }
  int find(const OdChar* text, int start) const;
  int reverseFind(OdChar ch) const;
  int findOneOf(const OdChar* charSet) const;

  // printf-style formatting with the Windows wide conventions: %s and %c take wide text and characters,
  // %S and %C narrow ones, %ls is always wide and %hs always narrow.
  OdString& format(const OdChar* formatText, ...);
  OdString& formatV(const OdChar* formatText, va_list args);

  // Direct access: room for at least minLength characters and the terminator; releaseBuffer ends the
  // text at newLength, or at the first zero character when newLength is negative.
  OdChar* getBuffer(int minLength);
  OdChar* getBufferSetLength(int length);
  void releaseBuffer(int newLength = -1);
  void freeExtra() { m_text.shrink_to_fit(); }

private:
  std::u16string m_text;
};

ORVA_KIT_API OdString operator+(const OdString& a, const OdString& b);
ORVA_KIT_API OdString operator+(const OdString& a, const OdChar* b);
ORVA_KIT_API OdString operator+(const OdChar* a, const OdString& b);
ORVA_KIT_API OdString operator+(const OdString& a, OdChar b);
ORVA_KIT_API OdString operator+(OdChar a, const OdString& b);
ORVA_KIT_API OdString operator+(const OdString& a, const char* b);
ORVA_KIT_API OdString operator+(const char* a, const OdString& b);

// 8-bit text of a code page.
class ORVA_KIT_API OdAnsiString {
public:
  OdAnsiString() = default;
  OdAnsiString(const OdAnsiString& source) = default;
  OdAnsiString(OdAnsiString&& source) noexcept = default;
  OdAnsiString(const char* source);
  OdAnsiString(const char* source, int length);
  OdAnsiString(char ch, int repeat);
  // Wide text converted to the process ANSI code page (best fit, '?' for what has no counterpart).
  OdAnsiString(const OdString& source);
  OdAnsiString(const OdString& source, OdCodePageId codePage);
  OdAnsiString(std::string_view source) : m_text(source) {}
  ~OdAnsiString() = default;

  int getLength() const { return static_cast<int>(m_text.size()); }
  bool isEmpty() const { return m_text.empty(); }
  void empty() { m_text.clear(); }
  const char* c_str() const { return m_text.c_str(); }
  operator const char*() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }

  char getAt(int index) const;
  void setAt(int index, char ch);
  char operator[](int index) const { return getAt(index); }

  OdAnsiString& operator=(const OdAnsiString& source) = default;
  OdAnsiString& operator=(OdAnsiString&& source) noexcept = default;
  OdAnsiString& operator=(const char* source);
  OdAnsiString& operator=(const OdString& source);
  OdAnsiString& operator+=(const OdAnsiString& text);
  OdAnsiString& operator+=(const char* text);
  OdAnsiString& operator+=(char ch);

  int compare(const char* text) const;
  int iCompare(const char* text) const;
  bool operator==(const OdAnsiString& text) const { return m_text == text.m_text; }
  bool operator==(const char* text) const { return compare(text) == 0; }
  bool operator!=(const OdAnsiString& text) const { return !(*this == text); }
  bool operator!=(const char* text) const { return compare(text) != 0; }
  bool operator<(const OdAnsiString& text) const { return compare(text.c_str()) < 0; }

  OdAnsiString mid(int start) const;
  OdAnsiString mid(int start, int count) const;
  OdAnsiString left(int count) const;
  OdAnsiString right(int count) const;
  OdAnsiString& makeUpper();
  OdAnsiString& makeLower();
  OdAnsiString& trimRight();
  OdAnsiString& trimLeft();
  int find(char ch, int start = 0) const;
  int find(const char* text, int start = 0) const;
  int reverseFind(char ch) const;
  int replace(char oldChar, char newChar);
  int replace(const char* oldText, const char* newText);

  // printf-style formatting of a narrow format (%s narrow, %S and %ls wide).
  OdAnsiString& format(const char* formatText, ...);
  OdAnsiString& formatV(const char* formatText, va_list args);

  char* getBuffer(int minLength);
  void releaseBuffer(int newLength = -1);

private:
  std::string m_text;
};

ORVA_KIT_API OdAnsiString operator+(const OdAnsiString& a, const OdAnsiString& b);
ORVA_KIT_API OdAnsiString operator+(const OdAnsiString& a, const char* b);
ORVA_KIT_API OdAnsiString operator+(const char* a, const OdAnsiString& b);
