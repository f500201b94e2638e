// Reader of the text tables in the data folder named by TZRCDAT: narrow (ANSI) text, one record per line,
// fields separated by '|' where the rest of the line still holds one and by whitespace elsewhere. Values
// are handed out as wide text in the caller's buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class DatFile {
public:
    // Line status written by nextLine and readKeyedRow.
    enum : int {
        kLineRead = 0,
        kLineAfterComment = 1,
        kLineBlank = 2,
        kNoLine = 3,  // end of file, read error or a line of 500 characters or more
    };
    static constexpr int kLineSize = 500;

    // Opens TZRCDAT + "\" + fileName; throws YlTzException (text 1001) when TZRCDAT is unset or the
    // file cannot be opened.
    explicit DatFile(const char16_t* fileName);
    DatFile(const DatFile&) = delete;
    DatFile& operator=(const DatFile&) = delete;
    virtual ~DatFile();

    // Reads the next line that is not a comment and copies its field `field` (0 is the key).
    void nextLine(int field, char16_t* out, int size, int* status);
    // Field `field` of the current line; reads nothing.
    void getField(int field, char16_t* out, int size);
    // Reads forward until a line whose key equals `key` (without regard to case) and copies its field
    // `field`; a blank line or the end of the file ends the search with an empty output.
    void readKeyedRow(const char16_t* key, int field, char16_t* out, int size, int* status);
    // Clears the end-of-file state and moves (origin SEEK_SET, SEEK_CUR or SEEK_END).
    void seek(int offset, int origin);
    int tell();

    void skipField();
    void readField(char16_t* out, int size) const;

    const std::u16string& path() const { return m_path; }

private:
    // false: end of file, read error or a line too long (then the rest stays for the next read).
    bool readLine();

    FILE* m_file = nullptr;
    std::u16string m_path;
    char m_line[kLineSize] = {};
    int m_cursor = 0;
};
