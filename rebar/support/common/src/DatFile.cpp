/*
 * Reads a table line by line into one fixed buffer and cuts fields out of it through a cursor.
 * nextLine fills the buffer with readLine, passes over comment lines, then lets skipField and
 * readField find the value; getField restarts the cursor on the same buffer. readKeyedRow repeats
 * nextLine for the key and finishes with getField. Buffer and cursor are shared, so a new read
 * replaces the line that field calls work on.
 */
#include "DatFile.h"

#include <climits>
#include <cstring>

#include "YlTzException.h"
#include "win/env.h"
#include "win/file.h"
#include "win/text.h"

namespace {
// A fixed set of characters, independent of the locale; bytes above 127 may be negative as char,
// which isspace does not accept.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

void clearOutput(char16_t* out, int size)
{
    if (out && size > 0) out[0] = u'\0';
}
}  // namespace

DatFile::DatFile(const char16_t* fileName)
{
    std::optional<std::u16string> folder = win::getEnv(u"TZRCDAT");
    if (!folder) throw YlTzException(nullptr, 0, nullptr, nullptr, 0);
    m_path = *folder + u"\\" + (fileName ? fileName : u"");
    // Binary: the reader removes CR LF itself, so positions from tell() stay byte offsets.
    m_file = win::openFile(m_path, u"rb");
    if (!m_file) throw YlTzException(nullptr, 0, nullptr, nullptr, 0);
}

DatFile::~DatFile()
{
    if (m_file) std::fclose(m_file);
}

bool DatFile::readLine()
{
    // As a text-mode getline into 500 characters: at most 499 stored, the line end (LF or CR LF) dropped.
    int count = 0;
    // Separates a last line without a line end, which counts as read, from an end of file with
    // nothing before it.
    bool gotAny = false;
    m_line[0] = '\0';
    for (;;) {
        int c = std::fgetc(m_file);
        if (c == EOF) {
            m_line[count] = '\0';
            if (!gotAny) {
                std::clearerr(m_file);
                return false;
            }
            break;
        }
        if (c == '\n') break;
        // Only CR LF ends a line. After a lone CR the character looked at is put back and the CR
        // is stored, so "X", CR, "Y" gives three characters.
        if (c == '\r') {
            int next = std::fgetc(m_file);
            if (next == '\n') break;
            if (next != EOF) std::fseek(m_file, -1, SEEK_CUR);
            else std::clearerr(m_file);
        }
        // The line-end tests come first, so 499 characters followed by LF still pass; a 500th
        // character is what leads here.
        if (count == kLineSize - 1) {
            // Too long: what was read counts as failed, the rest is read as a line of its own.
            std::fseek(m_file, -1, SEEK_CUR);
            m_line[0] = '\0';
            return false;
        }
        m_line[count++] = static_cast<char>(c);
        gotAny = true;
    }
    m_line[count] = '\0';
    return true;
}

void DatFile::nextLine(int field, char16_t* out, int size, int* status)
{
    int localStatus = kLineRead;
    int& st = status ? *status : localStatus;
    st = kLineRead;
    m_cursor = 0;
    clearOutput(out, size);
    if (!readLine()) {
        st = kNoLine;
        return;
    }
    // Only a '#' in the first column marks a comment; one after a blank is data.
    while (m_line[0] == '#') {
        st = kLineAfterComment;
        m_cursor = 0;
        if (!readLine()) {
            st = kNoLine;
            return;
        }
    }
    const char* p = m_line;
    while (*p && isBlank(*p)) ++p;
    if (!*p) {
        st = kLineBlank;
        return;
    }
    for (int i = 0; i < field; ++i) skipField();
    readField(out, size);
}

void DatFile::skipField()
{
    int len = static_cast<int>(std::strlen(m_line));
    if (m_cursor >= len) return;
    // A bar anywhere in the rest wins over blanks: in "two words|third" the bar is at 9, so the
    // cursor moves to 10.
    if (const char* bar = std::strchr(m_line + m_cursor, '|')) {
        m_cursor = static_cast<int>(bar - m_line) + 1;
        return;
    }
    while (m_cursor < len && isBlank(m_line[m_cursor])) ++m_cursor;
    while (m_cursor < len && !isBlank(m_line[m_cursor])) ++m_cursor;
}

void DatFile::readField(char16_t* out, int size) const
{
    clearOutput(out, size);
    if (!out || size <= 0) return;
    int len = static_cast<int>(std::strlen(m_line));
    if (m_cursor >= len) return;
    int start = m_cursor;
    while (start < len && isBlank(m_line[start])) ++start;
    int end;
    // The search starts at the cursor, and blanks never carry start past a bar, so "||" or "|   |"
    // yields an empty field and not the next one.
    if (const char* bar = std::strchr(m_line + m_cursor, '|')) {
        end = static_cast<int>(bar - m_line);
        while (end > start && isBlank(m_line[end - 1])) --end;
    } else {
        end = start;
        while (end < len && !isBlank(m_line[end])) ++end;
    }
    if (end <= start) return;
    std::u16string wide = win::narrowToWide(std::string_view(m_line + start, static_cast<size_t>(end - start)));
    // One place is kept for the terminator; with size 1 nothing is copied.
    size_t n = wide.size() < static_cast<size_t>(size - 1) ? wide.size() : static_cast<size_t>(size - 1);
    wide.copy(out, n);
    out[n] = u'\0';
    out[size - 1] = u'\0';
}

void DatFile::getField(int field, char16_t* out, int size)
{
    m_cursor = 0;
    for (int i = 0; i < field; ++i) skipField();
    readField(out, size);
}

void DatFile::readKeyedRow(const char16_t* key, int field, char16_t* out, int size, int* status)
{
    int localStatus = kLineRead;
    int* st = status ? status : &localStatus;
    clearOutput(out, size);
    char16_t rowKey[100];
    for (;;) {
        nextLine(0, rowKey, 100, st);
        // An empty key comes from a blank line, from no line or from a line starting with '|'; the
        // status tells the first two apart.
        if (rowKey[0] == u'\0') return;
        if (win::compareNoCase(key ? key : u"", rowKey) == 0) break;
    }
    getField(field, out, size);
}

void DatFile::seek(int offset, int origin)
{
    std::clearerr(m_file);
    std::fseek(m_file, offset, origin);
}

int DatFile::tell()
{
    long pos = std::ftell(m_file);
    // A failed ftell gives -1, which is passed on; positions beyond INT_MAX are reported as
    // INT_MAX.
    return pos > INT_MAX ? INT_MAX : static_cast<int>(pos);
}
