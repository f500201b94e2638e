// The text of a registry export file and its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace profiles {

// Larger files are no profile exports.
constexpr size_t kMaxExportBytes = 64u << 20;

// The file's text: UTF-16LE (with its mark, or without one when the bytes look like it), UTF-16BE with
// its mark, UTF-8 (with or without a mark), else the ANSI code page. False when it does not open, is
// too large or cannot be read.
bool readExportText(std::u16string_view path, std::u16string& text);
// The lines with their own line ends.
std::vector<std::u16string_view> splitLines(std::u16string_view text);
// Whether the key of a bracketed key line ("[key]" or "[-key]") is `key` or lies below it, the hive
// named in full or abbreviated, without regard to case.
bool keyLineBelow(std::u16string_view line, std::u16string_view hiveKeyPath);

}  // namespace profiles
