// orva-catalogue <shapes.txt> <TTvary.dat>: writes the delivered shape catalogue from its shape table.
//
// A line of the table: type | points | covers | dimensions | variants, the variants separated by "/".
// Points, covers and dimensions are the labels of the shape picture in order; a dimension is NAME=value
// (a length in storage units) or NAME@value (an angle in degrees). A variant lists the labels it leaves
// out. Covers start as the placeholder of the minimum cover. Lines starting with '#' are comments.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "TtData.h"
#include "win/text.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

bool fail(int line, const std::string& why) {
    std::cerr << "shapes.txt:" << line << ": " << why << "\n";
    return false;
}

bool parseLine(const std::string& text, int lineNo, CSeznam& catalogue) {
    const std::vector<std::string> fields = split(text, '|');
    if (fields.size() != 5) return fail(lineNo, "five fields expected");
    auto* entry = new CTtData;
    catalogue.addTail(entry);
    entry->type = std::stoi(fields[0]);
    const std::vector<std::string> points = words(fields[1]), covers = words(fields[2]), dims = words(fields[3]);
    entry->pointCount = static_cast<int32_t>(points.size());
    entry->coverCount = static_cast<int32_t>(covers.size());
    entry->dimensionCount = static_cast<int32_t>(dims.size());
    entry->columnCount = entry->pointCount + entry->coverCount + entry->dimensionCount;
    if (entry->coverCount > kMaxShapeValues || entry->dimensionCount > kMaxShapeValues ||
        entry->columnCount > kMaxShapeColumns)
        return fail(lineNo, "too many parameters");
    // Every column's label, in column order.
    std::vector<std::string> columns = points;
    for (int32_t i = 0; i < entry->coverCount; ++i) {
        if (covers[i] != win::utf16ToUtf8(CTtData::coverLabel(i))) return fail(lineNo, "cover " + covers[i] + " out of order");
        columns.push_back(covers[i]);
        entry->covers.push_back(kCoverPlaceholder);
    }
    for (int32_t j = 0; j < entry->dimensionCount; ++j) {
        const std::string& d = dims[j];
        const size_t at = d.find_first_of("=@");
        if (at == std::string::npos) return fail(lineNo, "dimension " + d + " without a value");
        const std::string name = d.substr(0, at);
        if (name != win::utf16ToUtf8(CTtData::dimensionLabel(entry->type, j)))
            return fail(lineNo, "dimension " + name + " is not labelled so in the catalogue");
        double value = std::stod(d.substr(at + 1));
        if (d[at] == '@') {
            value *= std::numbers::pi / 180.0;
            entry->angleMask |= entry->dimensionBit(j);
        }
        entry->dimensions.push_back(value);
        columns.push_back(name);
    }
    const std::string variantText = fields[4];
    if (words(variantText).empty()) return true;
    for (const std::string& variant : split(variantText, '/')) {
        uint32_t mask = 0;
        for (const std::string& name : words(variant)) {
            size_t c = 0;
            while (c < columns.size() && columns[c] != name) ++c;
            if (c == columns.size()) return fail(lineNo, "variant label " + name + " is no column");
            mask |= 1u << (columns.size() - 1 - c);
        }
        entry->addTail(new CTtBit(mask));
        ++entry->firstGroupCount;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orva-catalogue <shapes.txt> <TTvary.dat>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    CSeznam catalogue;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        if (!parseLine(line, lineNo, catalogue)) return 1;
    }
    const std::string text = WriteShapeCatalogue(catalogue);
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    return out.good() ? 0 : 1;
}
