// A temporary folder, the printers of one test, and containers made from and read back to their text.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OvPlotCfg3.h"
#include "print/winspool.h"
#include "win/text.h"

// A laser printer with one paper (A4) on LPT1:.
inline winspool::Printer laserPrinter()
{
    // Name, driver and port are the strings the sheet tests later look for in titles, labels and
    // the port line.
    winspool::Printer p;
    p.name = u"Laser A4";
    p.driver = u"LaserDrv";
    p.port = u"LPT1:";
    p.offsetX = p.offsetY = 42;
    winspool::Paper a4;
    a4.number = 9;
    a4.name = u"A4";
    // A4 is 210 x 297 mm, so 2100 and 2970 are tenths of a millimetre.
    a4.width = 2100;
    a4.height = 2970;
    p.papers = {a4};
    return p;
}

// The installed printers are state shared by the whole process, so the list is emptied both before
// and after each test.
class Pc3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/orva-pc3-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "tmp");
        setenv("TMP", (dir / "tmp").c_str(), 1);
        winspool::setPrinters({});
    }
    void TearDown() override
    {
        winspool::setPrinters({});
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    OdString path(const std::string& name) const
    {
        return OdString(std::u16string_view(win::utf8ToUtf16((dir / name).string())));
    }
    static std::string readBytes(const std::filesystem::path& p)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::filesystem::path& p, const std::string& bytes)
    {
        std::ofstream out(p, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A container of the text (the head's checksum is not read back, so it is left 0).
    void writeContainer(const std::string& name, const std::string& text) const
    {
        // compressBound gives the worst case for the buffer; compress2 then puts the real length
        // into size, and the body is cut to it.
        uLongf size = compressBound(text.size());
        std::string body(size, '\0');
        compress2(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
        body.resize(size);
        // The text is 48 bytes long; with 4 checksum bytes and two 4-byte lengths the head is 60
        // bytes, the offset at which containerText starts to inflate.
        std::string head = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
        head.append(4, '\0');
        // Lowest byte first, whatever the host's order: 300 goes out as 2C 01 00 00.
        auto put = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) head += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(static_cast<uint32_t>(text.size()));
        put(static_cast<uint32_t>(body.size()));
        writeBytes(dir / name, head + body);
    }
    // The text inside a container.
    std::string containerText(const std::string& name) const
    {
        std::string bytes = readBytes(dir / name);
        if (bytes.size() < 60) return "";
        uint32_t len = 0;
        // The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended and
        // setting the higher bits. Offset 52 is the length of the plain text.
        for (int i = 0; i < 4; ++i) len |= uint32_t(uint8_t(bytes[52 + i])) << (8 * i);
        std::string text(len, '\0');
        uLongf size = len;
        // size goes in as the room available and comes back as the bytes written; a stream longer
        // than the stored length fails and gives an empty text.
        if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(bytes.data() + 60),
                       bytes.size() - 60) != Z_OK)
            return "";
        text.resize(size);
        return text;
    }
    static std::string sourceFile(const std::string& rel)
    {
        return readBytes(std::filesystem::path(ORVA_SOURCE_DIR) / "platform/plot/pc3" / rel);
    }

    static winspool::Printer printer(const std::string& name, const std::string& driver, bool network = false)
    {
        winspool::Printer p;
        p.name = win::utf8ToUtf16(name);
        p.driver = win::utf8ToUtf16(driver);
        p.network = network;
        p.port = u"LPT1:";
        p.papers.push_back({9, u"A4", 2100, 2970});
        return p;
    }

    std::filesystem::path dir;
};
