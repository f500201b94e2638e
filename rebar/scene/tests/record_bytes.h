// Stream records as hex, for golden bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GLStream.h"

inline std::string hex(const std::vector<uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) s += d[c >> 4], s += d[c & 15];
    return s;
}

inline std::vector<uint8_t> unhex(const std::string& s) {
    std::vector<uint8_t> b;
    for (size_t i = 0; i + 1 < s.size(); i += 2) b.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return b;
}

// Writes through a stream with room to spare and gives the bytes written and the write's answer.
template <class T>
std::vector<uint8_t> written(T& object, bool* result = nullptr) {
    std::vector<uint8_t> buffer(4096);
    GLOstream out(buffer.data(), buffer.size());
    bool ok = object.write(out);
    if (result) *result = ok;
    buffer.resize(out.getPosition());
    return buffer;
}
