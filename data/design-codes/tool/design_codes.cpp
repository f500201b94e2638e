// orva-design-codes <bin folder> <source>...: writes the delivered design-code tables.
//
// A source NAME.DAT is a text table as the application reads it (comments '#' included) and goes to
// <bin folder>/DAT/NAME.DAT unchanged; a source NAME.BIN.txt lists "diameter in mm | maximum length in m"
// a line and becomes <bin folder>/BIN/NAME.BIN, the 16-byte records of the maximum bar length lookup.
// A table that the readers could not take whole (a non-ASCII byte, a line of 500 characters or more, a
// malformed length record) is refused with its line, and no table is written.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One record of a maximum length table, as the lookup reads it: two little-endian IEEE doubles.
struct MaxLengthRecord {
    double diameter;  // mm
    double length;    // m (storage units)
};
static_assert(sizeof(MaxLengthRecord) == 16);
static_assert(offsetof(MaxLengthRecord, diameter) == 0 && offsetof(MaxLengthRecord, length) == 8);
static_assert(std::endian::native == std::endian::little, "the records are written as the machine holds them");

constexpr size_t kLongestLine = 499;  // the readers' line buffer holds 500 characters with the terminator

struct Output {
    fs::path path;
    std::string bytes;
};

bool fail(const fs::path& source, int line, const std::string& why)
{
    std::cerr << source.filename().string() << ":" << line << ": " << why << "\n";
    return false;
}

bool readLines(const fs::path& source, std::vector<std::string>& lines)
{
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail(source, 0, "cannot be read");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        if (lines[i].size() > kLongestLine) return fail(source, lineNo, "longer than 499 characters");
        for (unsigned char c : lines[i])
            if (c >= 0x80 || (c < 0x20 && c != '\t')) return fail(source, lineNo, "a character outside printable ASCII");
    }
    return true;
}

bool textTable(const fs::path& source, const fs::path& binFolder, std::vector<Output>& outputs)
{
    std::vector<std::string> lines;
    if (!readLines(source, lines)) return false;
    Output out{binFolder / "DAT" / source.filename(), {}};
    for (const std::string& line : lines) out.bytes += line + "\n";
    outputs.push_back(std::move(out));
    return true;
}

// A whole field as a number, or false.
bool number(std::string text, double& value)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

bool lengthTable(const fs::path& source, const fs::path& binFolder, std::vector<Output>& outputs)
{
    std::vector<std::string> lines;
    if (!readLines(source, lines)) return false;
    Output out{binFolder / "BIN" / source.stem(), {}};  // NAME.BIN.txt -> NAME.BIN
    double previous = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNo = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|');
        MaxLengthRecord record{};
        if (bar == std::string::npos || !number(line.substr(0, bar), record.diameter) ||
            !number(line.substr(bar + 1), record.length))
            return fail(source, lineNo, "\"diameter | length\" expected");
        if (record.diameter <= previous) return fail(source, lineNo, "diameters must rise");
        if (record.length <= 0) return fail(source, lineNo, "the length must be positive");
        previous = record.diameter;
        out.bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    if (out.bytes.empty()) return fail(source, 0, "no record");
    outputs.push_back(std::move(out));
    return true;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: orva-design-codes <bin folder> <NAME.DAT | NAME.BIN.txt>...\n";
        return 2;
    }
    const fs::path binFolder = argv[1];
    std::vector<Output> outputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path source = argv[i];
        const std::string name = source.filename().string();
        bool ok = false;
        if (endsWith(name, ".DAT")) ok = textTable(source, binFolder, outputs);
        else if (endsWith(name, ".BIN.txt")) ok = lengthTable(source, binFolder, outputs);
        else ok = fail(source, 0, "neither a .DAT nor a .BIN.txt source");
        if (!ok) return 1;
    }
    for (const Output& out : outputs) {
        std::error_code ec;
        fs::create_directories(out.path.parent_path(), ec);
        std::ofstream file(out.path, std::ios::binary | std::ios::trunc);
        file.write(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
        if (!file) {
            std::cerr << out.path.string() << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
