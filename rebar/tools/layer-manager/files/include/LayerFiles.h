// The byte formats of the layer standard: the key-word file (.BDT), the user file (.BIN) and the two
// generators that make them from their text sources (BLAYKEY.TXT, BLAYUSER.TXT). Plain bytes in, plain
// bytes out: the plug-in and the build tool share this code, and neither touches a file here.
//
// Both files are records of the text module's ANSI code page, one byte a character ('?' for a character
// the code page lacks). A number field is three bytes: the decimal digits, padded with NUL bytes. A record
// is a number field L and L bytes of text, without terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LayerFiles {

// The first 23 bytes of a key-word file, without terminator.
constexpr std::string_view kKeyWordHeader = "#BETON_LAYER_DEFINITION";
// What a number field and a record can hold.
constexpr uint32_t kMaxNumber = 999;
constexpr size_t kMaxRecord = 254;

struct KeyWordEntry {
    std::u16string keyWord;
    std::u16string natPrompt;
    std::u16string group;
};

struct UserEntry {
    std::u16string name;
    uint16_t colour = 7;
    std::u16string linetype;
};

// One block of the user file: the key word of its header and the users of its non-empty records.
struct UserSet {
    std::u16string keyWord;
    std::vector<UserEntry> users;
};

// Text of the ANSI code page, one byte a character.
std::string toAnsi(std::u16string_view text);
std::u16string fromAnsi(std::string_view bytes);

// The number field of a value of at most 999; false (nothing appended) for a larger one.
bool appendNumber(std::string& out, uint32_t value);
// A record of at most 254 bytes; false (nothing appended) for a longer one.
bool appendRecord(std::string& out, std::string_view text);

// Reads fields and records from a byte image, never past its end. Every read answers false when the
// image ends before the field does, or when a record says it is longer than 254 bytes.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool skip(size_t count);
    // The digits up to the first NUL of the three bytes, read as a decimal number (0 without digits).
    bool number(uint32_t& value);
    bool record(std::string& text);
    size_t left() const { return m_bytes.size() - m_pos; }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// A record's text split at ';': consecutive separators count as one, so an empty field is skipped and
// the next one takes its place.
std::vector<std::u16string> splitFields(std::u16string_view text);

// The whole files. A reader answers false for an image that is truncated, promises more records than it
// holds or holds a record over 254 bytes; `out` is then left as it was.
bool readKeyWordFile(std::string_view bytes, std::vector<KeyWordEntry>& out);
bool readUserFile(std::string_view bytes, std::vector<UserSet>& out);
// A block's header record "[KEY]" gives KEY: the last character dropped, then an opening '['.
std::u16string keyWordOfHeader(std::u16string_view header);
// A user record "name;colour;linetype"; false for an empty record (no user).
bool parseUserRecord(std::u16string_view text, UserEntry& user);
// The whole images, or false (out unchanged) when a record would exceed 254 bytes or a count 999.
bool writeKeyWordFile(const std::vector<KeyWordEntry>& keyWords, std::string& out);
// Each set's user count is written as the number of its users.
bool writeUserFile(const std::vector<UserSet>& sets, std::string& out);

// The generators over the text sources (bytes of the ANSI code page, lines ended by LF or CR LF). The
// count written is the number of records or blocks written. False, out unchanged, for a line over 254
// bytes, a count over 999 or a block whose users the source does not hold.
bool generateKeyWordFile(std::string_view source, std::string& out);
bool generateUserFile(std::string_view source, std::string& out);

}  // namespace LayerFiles
