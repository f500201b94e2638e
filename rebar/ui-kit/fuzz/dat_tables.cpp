// The design-code table readers over an arbitrary file: the input is written under every table's name and
// each reader builds its tree from it; every node must be sound (lookups walk the whole tree).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CFileSez.h"
#include "YlTzException.h"
#include "win/env.h"
#include "win/text.h"

namespace {

// Adds up list sizes and text lengths over all descendants, so every field of every node is read;
// the node passed in is not counted, and one without children gives 0.
size_t walk(const CSeznam& node)
{
    size_t n = 0;
    for (CSeznam* p = node.getHead(); p; p = CSeznam::getNext(p)) {
        const CFileData* d = CFileData::child(p);
        n += 1 + d->integers.size() + d->values.size() + win::length(d->key) + win::length(d->name) +
             win::length(d->label) + win::length(d->code) + walk(*d);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set up on the first input only; the process id in the name keeps parallel runs from
    // overwriting each other's tables.
    static const std::string folder = [] {
        std::string d = "/tmp/dattables-fuzz-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(d));
        return d;
    }();
    // Exactly 1 MiB still runs; anything larger is skipped, as each input is written eight times.
    if (size > (1u << 20)) return 0;
    static const char* const names[] = {"CSNTMSDS.DAT", "EUROSFMB.DAT", "DINTMSDS.DAT", "NENTMSDS.DAT", "CSNBSA.DAT",
                                        "EUROBFC.DAT",  "DINBSAB.DAT",  "CSNSRS.DAT"};
    for (const char* name : names) {
        // Mode "wb" truncates, so no tail of a longer earlier input remains.
        FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    using Reader = bool (*)(CFileSez&);
    static const Reader readers[] = {
        [](CFileSez& t) { return t.readCsnSteel(); },       [](CFileSez& t) { return t.readEuroSteel(); },
        [](CFileSez& t) { return t.readDinSteel(); },       [](CFileSez& t) { return t.readNenSteel(); },
        [](CFileSez& t) { return t.readCsnAnchorage(); },   [](CFileSez& t) { return t.readEuroConcrete(); },
        [](CFileSez& t) { return t.readDinAnchorage(u"DINBSAB.DAT"); },
        [](CFileSez& t) { return t.readCsnStrength(); },
    };
    for (Reader read : readers) {
        // Inside the loop, so a YlTzException ends only this reader's turn and the next one still
        // runs.
        try {
            CFileSez table;
            // The result is ignored: a tree left by a reader that answered false is walked too.
            read(table);
            // volatile keeps the otherwise unused sum from being optimised away.
            volatile size_t n = walk(table);
            (void)n;
            CFileData::findByValue(table, 12.0);
            CFileData::findByName(table, u"B500B");
        } catch (const YlTzException&) {
        }
    }
    return 0;
}
