// The layer standard's byte formats and generators.
#include "LayerFiles.h"

#include <algorithm>

#include "win/text.h"

namespace LayerFiles {

// Writers convert before appendRecord measures the text, so the limit of 254 applies to bytes of
// the code page, not to UTF-16 units.
std::string toAnsi(std::u16string_view text) { return win::wideToNarrow(text, CP_ACP, false); }

std::u16string fromAnsi(std::string_view bytes) { return win::narrowToWide(bytes, CP_ACP); }

// 7 is stored as the digit '7' and two NUL bytes, while 254 fills all three bytes.
bool appendNumber(std::string& out, uint32_t value)
{
    // Without this check the resize below would cut a digit: 1000 would be stored as 100.
    if (value > kMaxNumber) return false;
    std::string digits = std::to_string(value);
    digits.resize(3, '\0');
    out += digits;
    return true;
}

bool appendRecord(std::string& out, std::string_view text)
{
    // Checked before anything is appended. A length that passes is also within the range of
    // appendNumber, so its result needs no check.
    if (text.size() > kMaxRecord) return false;
    appendNumber(out, static_cast<uint32_t>(text.size()));
    out += text;
    return true;
}

bool Reader::skip(size_t count)
{
    // Comparing with left() avoids a sum that could overflow and keeps m_pos within the image,
    // which the unsigned subtraction in left() relies on.
    if (count > left()) return false;
    m_pos += count;
    return true;
}

bool Reader::number(uint32_t& value)
{
    if (left() < 3) return false;
    value = 0;
    for (size_t i = 0; i < 3; ++i) {
        const char c = m_bytes[m_pos + i];
        // Any character that is not a digit ends the number, not only NUL: "1x2" reads as 1. The
        // position still moves on by the whole field.
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    m_pos += 3;
    return true;
}

bool Reader::record(std::string& text)
{
    uint32_t length = 0;
    const size_t start = m_pos;
    if (!number(length)) return false;
    if (length > kMaxRecord || length > left()) {
        // number() has already consumed the length field, so the position goes back to it: a
        // failed read leaves the reader where it was.
        m_pos = start;
        return false;
    }
    text.assign(m_bytes.substr(m_pos, length));
    m_pos += length;
    return true;
}

// For "A;;B" the stops are 1, 2 and 4. At the second, stop equals pos and nothing is added, so B
// becomes field 1, not field 2.
std::vector<std::u16string> splitFields(std::u16string_view text)
{
    std::vector<std::u16string> fields;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find(u';', pos);
        const size_t stop = end == std::u16string_view::npos ? text.size() : end;
        if (stop > pos) fields.emplace_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return fields;
}

namespace {

// Records may have fewer fields than expected; the missing ones read as empty text.
std::u16string fieldAt(const std::vector<std::u16string>& fields, size_t index)
{
    return index < fields.size() ? fields[index] : std::u16string();
}

// The source's lines without their line ends; the last line may lack one.
std::vector<std::string_view> sourceLines(std::string_view source)
{
    // The lines are views into the source, so its bytes must outlive them. Empty lines are kept,
    // but a final line end does not add one: "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        const size_t next = end == std::string_view::npos ? source.size() : end + 1;
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = next;
    }
    return lines;
}

uint32_t decimalOf(std::string_view line)
{
    const std::u16string wide = fromAnsi(line);
    const int32_t value = win::toInt(wide.c_str());
    // A negative count becomes 0, since the cast alone would turn -1 into 4294967295.
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

bool readKeyWordFile(std::string_view bytes, std::vector<KeyWordEntry>& out)
{
    Reader reader(bytes);
    uint32_t count = 0;
    // The header is skipped unread: only its length matters.
    if (!reader.skip(kKeyWordHeader.size()) || !reader.number(count)) return false;
    std::vector<KeyWordEntry> read;
    std::string text;
    // The count comes from the image and is not used to reserve memory. Each record takes at least
    // three bytes, so a count that is too high soon fails at the end of the image.
    for (uint32_t i = 0; i < count; ++i) {
        if (!reader.record(text)) return false;
        const std::vector<std::u16string> fields = splitFields(fromAnsi(text));
        read.push_back({fieldAt(fields, 0), fieldAt(fields, 1), fieldAt(fields, 2)});
    }
    // Handed over only after the last record was read, so an early return cannot leave a partial
    // list in out. Bytes after the last record are ignored.
    out = std::move(read);
    return true;
}

std::u16string keyWordOfHeader(std::u16string_view header)
{
    // "[WALL]" becomes "[WALL" and then "WALL". The last character goes whatever it is, so "WALL"
    // without brackets gives "WAL".
    if (!header.empty()) header.remove_suffix(1);
    if (!header.empty() && header.front() == u'[') header.remove_prefix(1);
    return std::u16string(header);
}

bool parseUserRecord(std::u16string_view text, UserEntry& user)
{
    // Only a record of length 0 means no user; ";" has no fields but still gives a user with an
    // empty name.
    if (text.empty()) return false;
    const std::vector<std::u16string> fields = splitFields(text);
    user.name = fieldAt(fields, 0);
    const std::u16string colour = fieldAt(fields, 1);
    user.colour = static_cast<uint16_t>(win::toInt(colour.c_str()));
    user.linetype = fieldAt(fields, 2);
    return true;
}

bool readUserFile(std::string_view bytes, std::vector<UserSet>& out)
{
    Reader reader(bytes);
    uint32_t count = 0;
    if (!reader.number(count)) return false;
    std::vector<UserSet> read;
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        UserSet set;
        uint32_t users = 0;
        if (!reader.record(text) || !reader.number(users)) return false;
        set.keyWord = keyWordOfHeader(fromAnsi(text));
        // Empty records are consumed but not stored, so the set can hold fewer users than the
        // count in the file.
        for (uint32_t u = 0; u < users; ++u) {
            if (!reader.record(text)) return false;
            UserEntry user;
            if (parseUserRecord(fromAnsi(text), user)) set.users.push_back(std::move(user));
        }
        read.push_back(std::move(set));
    }
    out = std::move(read);
    return true;
}

bool writeKeyWordFile(const std::vector<KeyWordEntry>& keyWords, std::string& out)
{
    std::string image(kKeyWordHeader);
    // The cap at 1000 comes before the cast, so a huge size cannot wrap to a small valid number;
    // appendNumber then refuses 1000.
    if (!appendNumber(image, static_cast<uint32_t>(std::min<size_t>(keyWords.size(), kMaxNumber + 1)))) return false;
    for (const KeyWordEntry& k : keyWords)
        if (!appendRecord(image, toAnsi(k.keyWord + u";" + k.natPrompt + u";" + k.group))) return false;
    out = std::move(image);
    return true;
}

bool writeUserFile(const std::vector<UserSet>& sets, std::string& out)
{
    std::string image;
    if (!appendNumber(image, static_cast<uint32_t>(std::min<size_t>(sets.size(), kMaxNumber + 1)))) return false;
    for (const UserSet& set : sets) {
        // The brackets are those keyWordOfHeader strips on reading.
        if (!appendRecord(image, toAnsi(u"[" + set.keyWord + u"]"))) return false;
        if (!appendNumber(image, static_cast<uint32_t>(std::min<size_t>(set.users.size(), kMaxNumber + 1))))
            return false;
        for (const UserEntry& user : set.users)
            if (!appendRecord(image, toAnsi(user.name + u";" + win::intToText(user.colour) + u";" + user.linetype)))
                return false;
    }
    out = std::move(image);
    return true;
}

bool generateKeyWordFile(std::string_view source, std::string& out)
{
    // The count precedes the records in the image but is known only after the last line, so the
    // records are collected apart and joined at the end.
    std::string records;
    uint32_t count = 0;
    for (std::string_view line : sourceLines(source)) {
        if (line.empty()) continue;
        if (!appendRecord(records, line)) return false;
        ++count;
    }
    std::string image(kKeyWordHeader);
    if (!appendNumber(image, count)) return false;
    out = image + records;
    return true;
}

bool generateUserFile(std::string_view source, std::string& out)
{
    const std::vector<std::string_view> lines = sourceLines(source);
    std::string blocks;
    uint32_t count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank lines are skipped only between blocks. The check also guarantees that header[0]
        // below exists.
        if (lines[i].empty()) continue;
        // The header's first character is always written as '['.
        std::string header(lines[i]);
        header[0] = '[';
        if (!appendRecord(blocks, header) || i + 1 >= lines.size()) return false;
        const uint32_t users = decimalOf(lines[++i]);
        // i now stands on the count line. With four lines and the count on line index 1, 4 - 1 - 1
        // leaves room for two users; a count of 3 is refused before any line is read past the end.
        if (!appendNumber(blocks, users) || users > lines.size() - i - 1) return false;
        // User lines are taken as they are. An empty one counts as a user here and becomes a
        // record of length 0, which parseUserRecord drops on reading.
        for (uint32_t u = 0; u < users; ++u)
            if (!appendRecord(blocks, lines[++i])) return false;
        ++count;
    }
    std::string image;
    if (!appendNumber(image, count)) return false;
    out = image + blocks;
    return true;
}

}  // namespace LayerFiles
