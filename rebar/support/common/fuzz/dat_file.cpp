// DatFile over an arbitrary file: the first byte picks a field index and a buffer size, the rest is the
// file. Every read must stay inside the line buffer and the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "DatFile.h"
#include "YlTzException.h"
#include "win/env.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string folder = [] {
        std::string d = "/tmp/datfile-fuzz-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(d));
        return d;
    }();
    if (size < 1 || size > (1u << 20)) return 0;
    int field = data[0] & 7;
    int bufSize = 1 + (data[0] >> 3);
    FILE* f = std::fopen((folder + "/F.DAT").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    try {
        DatFile dat(u"F.DAT");
        std::u16string out(static_cast<size_t>(bufSize), u'\0');
        int status = 0;
        for (int i = 0; i < 1000 && status != DatFile::kNoLine; ++i) {
            dat.nextLine(field, out.data(), bufSize, &status);
            dat.getField(field + 1, out.data(), bufSize);
        }
        dat.seek(0, SEEK_SET);
        dat.readKeyedRow(u"KEY", field, out.data(), bufSize, &status);
    } catch (const YlTzException&) {
    }
    return 0;
}
