/*
 * Loads image names from a text file, then makes random picks among five actions: looking up an
 * image, drawing, attaching with a purge, idling and moving the view. The names are filled in once
 * and only read afterwards. The random generator is not seeded here, so the sequence follows the
 * seed the process already has.
 */
#include "StressTest.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImageCache.h"
#include "raster/RasterFunctions.h"
#include "sds.h"
#include "win/file.h"
#include "win/process.h"
#include "win/text.h"
#include "win/timer.h"

namespace {

struct Placed {
    int64_t entity[2];
    RasterImageHandle handle;
    size_t name;
};

void pause10()
{
    if (win::clockIsManual())
        win::clockAdvance(10);
    else
        Sleep(10);
}

// False when neither file can be opened.
bool readNames(std::vector<std::u16string>& names)
{
    FILE* file = win::openTextFile(u"MirenStressTest.txt", u"r");
    if (!file) file = win::openTextFile(u"C:\\MirenStressTest.txt", u"r");
    if (!file) return false;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        // A read takes at most 4095 characters, so a longer line arrives in pieces and becomes
        // several names.
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        names.push_back(win::utf8ToUtf16(text));
    }
    std::fclose(file);
    return true;
}

// The attaching of a new image joins with the image entities; until then it fails.
bool attachImage(const std::u16string&) { return false; }

}  // namespace

void RunStressTest()
{
    std::vector<std::u16string> names;
    if (!readNames(names)) return;
    std::vector<Placed> placed;
    for (int step = 0; step < 100000; ++step) {
        pause10();
        switch (std::rand() % 5) {
        case 0:
            // The check for an empty list also keeps the remainder from dividing by zero.
            if (!names.empty()) RasterAlloc(names[static_cast<size_t>(std::rand()) % names.size()].c_str(), 0);
            break;
        case 1:
            if (!placed.empty()) {
                // No device context and the clip-area flag clear: nothing is drawn.
                static_cast<void>(placed[static_cast<size_t>(std::rand()) % placed.size()]);
                uint8_t request[160] = {};
                RasterDraw(request);
            }
            break;
        case 2:
            if (placed.size() < 100 && !names.empty()) {
                const size_t n = static_cast<size_t>(std::rand()) % names.size();
                const bool attached = attachImage(names[n]);
                PurgeImages();
                if (attached) placed.push_back({{0, 0}, RasterAlloc(names[n].c_str(), 0), n});
            }
            break;
        case 3:
            break;
        case 4: {
            const sds_point target = {double(std::rand()), double(std::rand()), double(std::rand())};
            const sds_point direction = {0, 0, 1};
            // Codes and values alternate up to the closing 0. The casts are needed because a
            // variadic call would not turn an int into the double expected after code 40.
            sds_resbuf* view = sds_buildlist(10, target, 11, direction, 40, double(std::rand()), 50, 0.0, 0);
            if (view) {
                sds_setview(view, 0);
                // The list belongs to this step, so it is released once the view is set.
                sds_relrb(view);
            }
            break;
        }
        }
    }
}
