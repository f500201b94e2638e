// Helpers of the engine's tests: a temporary folder, a file as hex, Python with Pillow.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "render/Scene.h"

namespace rtest {

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/render-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root = made ? made : "/tmp";
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string path(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

inline std::string hexOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// What the script printed on its standard output.
inline std::string runPython(const std::string& script)
{
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// A hit at the point with that normal, made by a ray of that unit direction from one unit before it.
inline ShadeRecord recordAt(Scene& scene, const OdGePoint3d& point, const OdGeVector3d& normal, const OdGeVector3d& rayDir,
                     int depth = 0)
{
    ShadeRecord r(scene);
    r.hitAnObject = true;
    r.hitPoint = point;
    r.normal = normal;
    r.ray = OdGeRay3d(point - rayDir, rayDir);
    r.depth = depth;
    return r;
}

inline bool pythonHasPil()
{
    return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

}  // namespace rtest
