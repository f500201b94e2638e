// The printer file: one printer per "printer=" line and the lines after it, key=value, UTF-8.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "print/winspool.h"
#include "win/path.h"
#include "win/text.h"

namespace winspool {
namespace {

// A carriage return is removed at the end only, which makes lines ending in CR LF read like those
// ending in LF.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one number in the range: "12x", "+5" and an empty text are
// refused. The output is written only on success.
bool toInt(std::string_view s, long long lo, long long hi, long long& out) {
    s = trim(s);
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool toBool(std::string_view s, bool& out) {
    long long v = 0;
    if (!toInt(s, 0, 1, v)) return false;
    out = v != 0;
    return true;
}

// "<number>,<width>,<height>,<name>": the name last, so it may hold commas.
bool toPaper(std::string_view s, Paper& paper) {
    long long n[3];
    const long long high[3] = {32767, 100000, 100000};
    for (int i = 0; i < 3; ++i) {
        // Each round cuts the text up to the next comma, so what is left after three rounds is the
        // name: "9,2100,2970,A4, plain" gives 9, 2100, 2970 and "A4, plain".
        size_t comma = s.find(',');
        if (comma == std::string_view::npos || !toInt(s.substr(0, comma), 1, high[i], n[i])) return false;
        s.remove_prefix(comma + 1);
    }
    std::u16string name;
    if (!win::utf8ToUtf16Strict(trim(s), name) || name.empty() || name.size() > 64) return false;
    paper.number = static_cast<int16_t>(n[0]);
    paper.width = static_cast<int32_t>(n[1]);
    paper.height = static_cast<int32_t>(n[2]);
    paper.name = std::move(name);
    return true;
}

// Two digits make one byte, in either case: "0aFF" gives 0x0A and 0xFF. An empty text is valid and
// clears the bytes; an odd length is refused.
bool toHex(std::string_view s, std::vector<uint8_t>& out) {
    s = trim(s);
    if (s.size() % 2 || s.size() / 2 > kMaxPrivateBytes) return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        // Checking the end pointer catches pairs such as "1g", where the conversion succeeds after
        // a single digit.
        if (r.ec != std::errc() || r.ptr != s.data() + i + 2) return false;
        bytes.push_back(static_cast<uint8_t>(v));
    }
    out = std::move(bytes);
    return true;
}

// The value must be valid UTF-8 for every key, numbers included. A repeated single-value key
// replaces the earlier one, while papers, forms and dependent files add up. An unknown key answers
// false, and the whole file is then refused.
bool setKey(Printer& p, std::string_view key, std::string_view value) {
    std::u16string text;
    if (!win::utf8ToUtf16Strict(trim(value), text)) return false;
    // True while there is room for another paper; ordinary, landscape and name-only papers share
    // the one limit.
    auto paperCount = [&] { return p.papers.size() < kMaxPapers; };
    long long v = 0;
    if (key == "driver") p.driver = text;
    else if (key == "port") p.port = text;
    else if (key == "server") p.server = text;
    else if (key == "share") p.share = text;
    else if (key == "location") p.location = text;
    else if (key == "comment") p.comment = text;
    else if (key == "driver-file") p.driverFile = text;
    else if (key == "config-file") p.configFile = text;
    else if (key == "dependent") {
        if (text.empty() || p.dependentFiles.size() >= 64) return false;
        p.dependentFiles.push_back(text);
    } else if (key == "network") return toBool(value, p.network);
    else if (key == "shared") return toBool(value, p.shared);
    else if (key == "default") return toBool(value, p.isDefault);
    else if (key == "output") {
        if (text != u"pdf" && text != u"png") return false;
        p.output = text;
    } else if (key == "dpi") {
        if (!toInt(value, 1, 4800, v)) return false;
        p.dpi = static_cast<int32_t>(v);
    } else if (key == "offset") {
        size_t comma = value.find(',');
        long long x = 0, y = 0;
        // Both numbers are read before either is stored, so a bad second one does not leave half
        // an offset.
        if (comma == std::string_view::npos || !toInt(value.substr(0, comma), 0, 10000, x) ||
            !toInt(value.substr(comma + 1), 0, 10000, y))
            return false;
        p.offsetX = static_cast<int32_t>(x);
        p.offsetY = static_cast<int32_t>(y);
    } else if (key == "turn") {
        // The range alone would let 180 through, so the two permitted angles are tested as well.
        if (!toInt(value, 90, 270, v) || (v != 90 && v != 270)) return false;
        p.landscapeTurn = static_cast<int16_t>(v);
    } else if (key == "orientation") {
        if (text == u"portrait") p.defaultOrientation = DMORIENT_PORTRAIT;
        else if (text == u"landscape") p.defaultOrientation = DMORIENT_LANDSCAPE;
        else return false;
    } else if (key == "default-paper") {
        // Only the range is checked, not whether the printer has such a paper: its "paper" line
        // may still follow.
        if (!toInt(value, 1, 32767, v)) return false;
        p.defaultPaper = static_cast<int16_t>(v);
    } else if (key == "paper" || key == "landscape-paper") {
        Paper paper;
        if (!paperCount() || !toPaper(value, paper)) return false;
        paper.landscapeOnly = key == "landscape-paper";
        p.papers.push_back(std::move(paper));
    } else if (key == "name-only") {
        // Such a line gives a name and nothing else; number and size keep the defaults of Paper.
        if (!paperCount() || text.empty() || text.size() > 64) return false;
        Paper paper;
        paper.name = text;
        paper.nameOnly = true;
        p.papers.push_back(std::move(paper));
    } else if (key == "form") {
        if (text.empty() || text.size() > 64 || p.forms.size() >= kMaxPapers) return false;
        p.forms.push_back(text);
    } else if (key == "private") return toHex(value, p.privateBytes);
    else return false;
    return true;
}

}  // namespace

// All or nothing: the printers are collected aside and handed over only when every line was read,
// so on failure the caller's list is untouched and error names the first bad line.
bool parsePrinterFile(std::string_view text, std::vector<Printer>& printers, std::string& error) {
    // A UTF-8 byte order mark would otherwise become part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Printer> result;
    int lineNo = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines count too, so the number in the error matches the one an editor
        // shows.
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        // The first "=" divides the line, so a value may hold more of them. A line without one is
        // an error.
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
        bool ok = eq != std::string_view::npos;
        if (ok && key == "printer") {
            std::u16string name;
            ok = result.size() < kMaxPrinters && win::utf8ToUtf16Strict(trim(value), name) && !name.empty() &&
                 name.size() <= 220;
            if (ok) {
                result.emplace_back();
                result.back().name = std::move(name);
            }
        } else if (ok) {
            // A key before the first "printer=" line has no printer to belong to and is refused.
            ok = !result.empty() && setKey(result.back(), key, value);
        }
        if (!ok) {
            error = "printer file, line " + std::to_string(lineNo) + ": cannot read \"" + std::string(line.substr(0, 80)) + "\"";
            return false;
        }
    }
    printers = std::move(result);
    return true;
}

namespace {
// loaded means the list may be used as it is, even if empty; pathSet means the environment is no
// longer asked for a path.
struct State {
    bool loaded = false;
    bool pathSet = false;
    std::u16string path;
    std::vector<Printer> printers;
};
// The object is never deleted, so the printers can still be used by code that runs while the
// program's statics are destroyed.
State& state() {
    static auto* s = new State;
    return *s;
}
}  // namespace

// The file is read at once and a failure is not reported here; the list is then empty. Call
// reloadPrinters with an error string to learn the reason.
void setPrinterFile(const std::u16string& path) {
    state().path = path;
    state().pathSet = true;
    reloadPrinters();
}

bool reloadPrinters(std::string* error) {
    State& s = state();
    // The environment is asked only when no path or list was set before, and only once; later
    // calls read the same path again.
    if (!s.pathSet) {
        const char* env = std::getenv("ORVA_PRINTERS");
        s.path = env ? win::utf8ToUtf16(env) : std::u16string();
        s.pathSet = true;
    }
    // Set before reading, so after a failure printers() returns the empty list and does not try
    // the file again at each call.
    s.loaded = true;
    s.printers.clear();
    // No path is not an error: there are simply no printers.
    if (s.path.empty()) return true;
    std::ifstream in(win::hostPath(s.path), std::ios::binary);
    std::string why;
    if (!in) why = "printer file cannot be read: " + win::utf16ToUtf8(s.path);
    else {
        std::ostringstream text;
        text << in.rdbuf();
        if (parsePrinterFile(text.str(), s.printers, why)) return true;
    }
    if (error) *error = why;
    return false;
}

const std::vector<Printer>& printers() {
    if (!state().loaded) reloadPrinters();
    return state().printers;
}

// Both flags are set so that neither the file nor the environment replaces this list on the next
// printers() call. An explicit reloadPrinters still does, from the stored path.
void setPrinters(std::vector<Printer> list) {
    state().loaded = true;
    state().pathSet = true;
    state().printers = std::move(list);
}

// Case is ignored and the first match wins if two printers share a name. The pointer leads into
// the shared list, so it is valid only until the list is reloaded or set again.
const Printer* findPrinter(std::u16string_view name) {
    for (const Printer& p : printers())
        if (CompareStringW(0, NORM_IGNORECASE, p.name.data(), static_cast<int32_t>(p.name.size()), name.data(),
                           static_cast<int32_t>(name.size())) == CSTR_EQUAL)
            return &p;
    return nullptr;
}

}  // namespace winspool
