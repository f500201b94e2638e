// 10 MB of mixed text through the utility library against zlib's own stream format at the same level (6),
// which carries its checksum as a zip item carries its CRC: ZipAdd into memory and the PIA container
// writer (line by line through its temporary files) against deflating the text in memory
// (BM_DeflateZlib), UnzipItem into memory against inflating it (BM_InflateZlib). The figures are the
// ratios, and for ZipAdd also the sizes (bytes: the zip item's body, the zlib stream 6 bytes more).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "OrvaZip.h"
#include "PIAFile.h"
#include "win/text.h"

namespace {

constexpr size_t kTextBytes = 10 * 1000 * 1000;

// Lines of a plot configuration, words, numbers and runs of hexadecimal data, in a fixed mixture.
const std::string& text()
{
    static const std::string t = [] {
        static const char* words[] = {"plot", "style", "pen", "colour", "weight", "paper", "margin", "device",
                                      "landscape", "custom", "media", "scale", "offset", "description", "table"};
        std::string s;
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        while (s.size() < kTextBytes) {
            switch (next() % 4) {
            case 0: s += " " + std::string(words[next() % 15]) + "_" + std::to_string(next() % 1000) + "=" + std::to_string(next() % 100000) + "." + std::to_string(next() % 100); break;
            case 1: for (int k = 0; k < 8; ++k) s += std::string(words[next() % 15]) + " "; break;
            case 2: s += "bin=\\"; for (int k = 0; k < 24; ++k) s += "0123456789ABCDEF"[next() % 16]; s += "\\"; break;
            default: s += "name=\"" + std::string(words[next() % 15]) + " " + std::to_string(next()); break;
            }
            s += "\n";
        }
        s.resize(kTextBytes);
        return s;
    }();
    return t;
}

// The length of the archive at the start of a block: up to its end record (no comment is written).
unsigned archiveLength(const std::vector<char>& block)
{
    std::string_view bytes(block.data(), block.size());
    size_t end = bytes.rfind(std::string_view("PK\x05\x06", 4));
    return end == std::string_view::npos ? 0 : static_cast<unsigned>(end + 22);
}

std::vector<unsigned char> deflated(int windowBits)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&z, kTextBytes));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text().data()));
    z.avail_in = static_cast<uInt>(kTextBytes);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void BM_DeflateZlib(benchmark::State& state)
{
    size_t size = 0;
    for (auto _ : state) size = deflated(MAX_WBITS).size();
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_ZipAdd(benchmark::State& state)
{
    std::vector<char> block(kTextBytes + (1 << 20));
    for (auto _ : state) {
        HZIP zip = CreateZipZ(block.data(), static_cast<unsigned>(block.size()), ZIP_MEMORY);
        if (ZipAdd(zip, u"text.txt", const_cast<char*>(text().data()), static_cast<unsigned>(kTextBytes), ZIP_MEMORY) != ZR_OK)
            state.SkipWithError("ZipAdd failed");
        CloseZipZ(zip);
    }
    HZIP back = OpenZip(block.data(), archiveLength(block), nullptr);
    ZIPENTRY e{};
    GetZipItem(back, 0, &e);
    CloseZipU(back);
    state.counters["bytes"] = static_cast<double>(e.comp_size);
    state.SetLabel("peer BM_DeflateZlib");
}

void BM_InflateZlib(benchmark::State& state)
{
    std::vector<unsigned char> in = deflated(MAX_WBITS);
    std::vector<unsigned char> out(kTextBytes);
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_UnzipItem(benchmark::State& state)
{
    std::vector<char> block(kTextBytes + (1 << 20));
    HZIP zip = CreateZipZ(block.data(), static_cast<unsigned>(block.size()), ZIP_MEMORY);
    ZipAdd(zip, u"text.txt", const_cast<char*>(text().data()), static_cast<unsigned>(kTextBytes), ZIP_MEMORY);
    CloseZipZ(zip);
    HZIP in = OpenZip(block.data(), archiveLength(block), nullptr);
    std::vector<char> out(kTextBytes);
    for (auto _ : state)
        if (UnzipItem(in, 0, out.data(), static_cast<unsigned>(out.size())) != ZR_OK) state.SkipWithError("UnzipItem failed");
    CloseZipU(in);
    state.SetLabel("peer BM_InflateZlib");
}

void BM_PiaWriter(benchmark::State& state)
{
    std::string dir = "/tmp/orva-bench-utils-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    setenv("TMP", dir.c_str(), 1);
    std::vector<std::u16string> lines;
    for (size_t at = 0; at < kTextBytes;) {
        size_t end = text().find('\n', at);
        if (end == std::string::npos) end = kTextBytes;
        lines.push_back(win::utf8ToUtf16(text().substr(at, end - at)));
        at = end + 1;
    }
    const std::u16string target = win::utf8ToUtf16(dir + "/bench.pc3");
    for (auto _ : state) {
        CPIAFileOut out;
        out.startWrite();
        for (const auto& line : lines) out.writeString(line.c_str(), true);
        if (out.endWrite(target.c_str()) != 0) state.SkipWithError("endWrite failed");
    }
    std::filesystem::remove_all(dir);
    state.SetLabel("peer BM_DeflateZlib");
}

}  // namespace

BENCHMARK(BM_DeflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiaWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnzipItem)->Unit(benchmark::kMillisecond);
