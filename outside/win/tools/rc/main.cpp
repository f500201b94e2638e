// orva-rc [-I folder]... -o out.cpp [--image out.bin] [--depfile out.d] script.rc
//
// Compiles a resource script into a C++ source that defines the module's resource image, exported as
// OrvaResources and OrvaResourcesSize. --image also writes the bare image, --depfile the files read.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "rc.h"

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::cerr << "usage: orva-rc [-I folder]... -o out.cpp [--image out.bin] [--depfile out.d] script.rc\n";
    return 2;
}

// Written beside the target and renamed, so a failed run leaves no half file behind.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write '" + tmp + "'");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write '" + tmp + "'");
    }
    fs::rename(tmp, path);
}

std::string source(const std::vector<uint8_t>& image, const std::string& script)
{
    std::string s;
    s += "// Resources of " + fs::path(script).filename().string() + ", compiled by orva-rc. Do not edit.\n";
    s += "#include <cstdint>\n\n";
    s += "extern \"C\" __attribute__((visibility(\"default\"))) const uint64_t OrvaResourcesSize = " +
         std::to_string(image.size()) + "u;\n";
    s += "extern \"C\" __attribute__((visibility(\"default\"), aligned(16))) const unsigned char OrvaResources[" +
         std::to_string(image.size() + 1) + "] =\n";
    static const char digits[] = "01234567";
    for (size_t k = 0; k < image.size(); k += 32) {
        s += "    \"";
        for (size_t j = k; j < image.size() && j < k + 32; ++j) {
            uint8_t b = image[j];
            s += '\\';
            s += digits[(b >> 6) & 7];
            s += digits[(b >> 3) & 7];
            s += digits[b & 7];
        }
        s += "\"\n";
    }
    s += "    ;\n";
    return s;
}

std::string escapeDep(const std::string& p)
{
    std::string out;
    for (char c : p) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    rc::Options options;
    std::string output, imagePath, depfile, script;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        auto value = [&]() -> std::string {
            if (k + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++k];
        };
        try {
            if (a == "-I") options.includeDirs.push_back(value());
            else if (a.rfind("-I", 0) == 0) options.includeDirs.push_back(a.substr(2));
            else if (a == "-o") output = value();
            else if (a == "--image") imagePath = value();
            else if (a == "--depfile") depfile = value();
            else if (!a.empty() && a[0] == '-') return usage();
            else if (script.empty()) script = a;
            else return usage();
        } catch (const std::exception& e) {
            std::cerr << "orva-rc: " << e.what() << "\n";
            return usage();
        }
    }
    if (script.empty() || (output.empty() && imagePath.empty())) return usage();

    try {
        rc::Macros macros;
        rc::addBuiltinSymbols(macros);
        std::vector<std::string> files;
        std::vector<rc::Token> tokens = rc::preprocess(script, options, macros, files);
        std::vector<rc::Resource> resources = rc::parse(tokens, script, options, files);
        std::vector<uint8_t> image = rc::buildImage(std::move(resources));
        if (!imagePath.empty()) writeFile(imagePath, std::string(image.begin(), image.end()));
        if (!output.empty()) writeFile(output, source(image, script));
        if (!depfile.empty()) {
            std::string d = escapeDep(fs::absolute(output.empty() ? imagePath : output).lexically_normal().string()) + ":";
            for (const std::string& f : files) d += " \\\n  " + escapeDep(f);
            writeFile(depfile, d + "\n");
        }
    } catch (const rc::Error& e) {
        std::cerr << e.pos.file << ":" << e.pos.line << ": error: " << e.what() << "\n";
        for (const std::string& p : {output, imagePath, depfile}) {
            std::error_code ec;
            if (!p.empty()) fs::remove(p, ec);
        }
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "orva-rc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
