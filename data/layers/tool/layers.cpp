// orva-layers: the layer standard's key-word and user files from their text sources, made by the layer
// manager's own generators.
//   orva-layers BLAYKEY.TXT BLAYKEY.BDT BLAYUSER.TXT BLAYUSER.BIN
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "LayerFiles.h"

namespace {

bool readFile(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const char* path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// One source into its file; false with a message on stderr.
bool generate(const char* source, const char* target, bool (*generator)(std::string_view, std::string&))
{
    std::string text, image;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "orva-layers: cannot read %s\n", source);
        return false;
    }
    if (!generator(text, image)) {
        std::fprintf(stderr, "orva-layers: %s holds a line over 254 bytes, a count over 999 or a short block\n", source);
        return false;
    }
    if (!writeFile(target, image)) {
        std::fprintf(stderr, "orva-layers: cannot write %s\n", target);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: orva-layers BLAYKEY.TXT BLAYKEY.BDT BLAYUSER.TXT BLAYUSER.BIN\n");
        return 2;
    }
    const bool keys = generate(argv[1], argv[2], LayerFiles::generateKeyWordFile);
    const bool users = generate(argv[3], argv[4], LayerFiles::generateUserFile);
    return keys && users ? 0 : 1;
}
