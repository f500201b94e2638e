// A workbook read back as the folder's reader lists it (dump_book.py over openpyxl): page, breaks, sizes
// and merges, then every cell with its value, borders and alignment. For tests of the modules that export
// through the back ends; they skip the reading where openpyxl is not installed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline bool HaveWorkbookReader()
{
    return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
}

// The listing, or an empty text when the reader failed.
inline std::string WorkbookListing(const std::filesystem::path& book)
{
    const std::filesystem::path listing = book.string() + ".txt";
    const std::string command = "/usr/bin/python3 '" + std::string(ORVA_SOURCE_DIR) +
                                "/rebar/tools/spreadsheet/tests/dump_book.py' '" + book.string() + "' > '" +
                                listing.string() + "' 2>&1";
    const bool read = std::system(command.c_str()) == 0;
    std::ifstream in(listing, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return read ? text.str() : std::string();
}
