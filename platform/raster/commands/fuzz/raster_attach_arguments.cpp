// The arguments of "c:-imageattach" and -IMAGE as any LISP call may give them: chains of strings (also
// none), reals, shorts, 2D and 3D points, nil and list marks, read into the attach record, and the option
// and name list of -IMAGE taken from the strings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "AttachImage.h"
#include "FuzzBytes.h"
#include "ImageCommand.h"

namespace {

constexpr int16_t kTypes[] = {RTSTR, RTREAL, RTSHORT, RTPOINT, RT3DPOINT, RTNIL, RTLB, RTLE, RTENAME};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::deque<sds_resbuf> chain;
    std::deque<std::u16string> texts;
    size_t at = 0;
    while (at < size && chain.size() < 64) {
        const uint8_t kind = data[at++];
        chain.emplace_back();
        sds_resbuf& rb = chain.back();
        rb.restype = kTypes[kind % (sizeof kTypes / sizeof kTypes[0])];
        if (chain.size() > 1) chain[chain.size() - 2].rbnext = &rb;
        switch (rb.restype) {
        case RTSTR: {
            // A length byte, then that many characters; the top bit of the kind: no text at all.
            if (kind & 0x80) break;
            size_t n = 0;
            if (at < size) {
                n = data[at++];
                n = std::min(n, size - at);
            }
            texts.emplace_back(data + at, data + at + n);
            at += n;
            rb.resval.rstring = texts.back().data();
            break;
        }
        case RTREAL: rb.resval.rreal = real(data, size, at); break;
        case RTSHORT: rb.resval.rint = int16_t(at < size ? data[at++] * 257 : 0); break;
        case RTPOINT:
        case RT3DPOINT:
            for (double& c : rb.resval.rpoint) c = real(data, size, at);
            break;
        default: break;
        }
    }
    const sds_resbuf* head = chain.empty() ? nullptr : &chain.front();
    RasterNewRequest record;
    std::memset(&record, 0xA5, sizeof record);
    const int32_t rc = ParseAttachArguments(record, head);
    if (rc != 5100 && rc != -5001) std::abort();
    if (record.displayFlags != 7 || record.reserved != 0 || record.newEntity[0] != 0 || record.newEntity[1] != 0) std::abort();
    for (int32_t flag : {record.pickInsertion, record.pickSize, record.pickRotation})
        if (flag != 0 && flag != 1) std::abort();
    if (rc == 5100) {
        if (record.loadPath != head->resval.rstring || record.storedPath != record.loadPath) std::abort();
        // A size is taken only when neither value is 0.
        if (!record.pickSize && (std::fabs(record.size) <= 1e-12 || (record.height != 0 && std::fabs(record.height) <= 1e-12)))
            std::abort();
    } else if (record.loadPath || record.imageName) {
        std::abort();
    }
    // -IMAGE's option and names from each text.
    for (const std::u16string& text : texts) {
        ImageOption(text);
        std::vector<std::u16string> names;
        if (SplitNameList(text, names) != int32_t(names.size())) std::abort();
        for (const std::u16string& name : names)
            if (name.empty() || name.find(u',') != std::u16string::npos) std::abort();
    }
    return 0;
}
