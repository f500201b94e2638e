// orva-materials: turns the colour table (one "red green blue alpha" line per material, '#' comments)
// into the material table of the scene graph's resource library: a 32-bit count, two unused 32-bit
// integers, then one record of four little-endian floats per material.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orva-materials colours.txt out.bin\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::vector<float> values;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        int n = 0;
        while (words >> word) {
            float v = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
            if (ec != std::errc() || end != word.data() + word.size() || v < 0 || v > 1) {
                std::cerr << argv[1] << ":" << number << ": error: '" << word << "' is no colour value 0..1\n";
                return 1;
            }
            values.push_back(v);
            ++n;
        }
        if (n != 4) {
            std::cerr << argv[1] << ":" << number << ": error: four values expected\n";
            return 1;
        }
    }
    uint32_t head[3] = {static_cast<uint32_t>(values.size() / 4), 0, 0};
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
    return out ? 0 : 1;
}
