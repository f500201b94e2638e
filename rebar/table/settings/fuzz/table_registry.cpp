// The stored settings of the format page, the column, row and free-length setups and the documentation block over arbitrary
// registry values: the input gives each value a kind (none, 32-bit, text, binary of any size) and its
// bytes. A value is taken only in the size it is written in, and nothing read names a column, a kind or
// a count beyond what there is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "DocumentationDlg.h"
#include "PageTbl.h"
#include "TablesDLL.h"
#include "TblSetup.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
// Cursor over the input, which it borrows and does not own. Reading past the end is no error:
// byte() then gives 0 and bytes() gives fewer bytes than asked, so even an empty input runs
// through every section.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string bytes(size_t n)
    {
        std::string out;
        while (n-- && at < size) out += static_cast<char>(data[at++]);
        return out;
    }
};

// Aborts rather than returning a status, so a broken rule ends the process and the fuzzer keeps
// the input. Unlike assert it also works in builds with NDEBUG.
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "table settings: %s\n", what);
    std::abort();
}

// Each name gets a value of the kind the input chooses; the bytes of the watched one come back.
std::string storeAll(const char16_t* section, const char16_t* subKey, Reader& in,
                     std::initializer_list<const char16_t*> names, const char16_t* watched = nullptr)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // Without this, a name that gets no value now would still show the one an earlier input
    // stored.
    registry.deleteTzKey(section, subKey);
    if (!registry.openTzKey(section, subKey)) return {};
    std::string watchedBytes;
    for (const char16_t* name : names) {
        // Kind 0 stores nothing, which is also what every name gets once the input has run out. A
        // byte of 6 gives kind 2, a text.
        const int kind = in.byte() % 4;
        if (kind == 1) {
            // Zeroed first because fewer than four bytes may be left; the bytes not copied then
            // stay 0.
            uint32_t value = 0;
            const std::string b = in.bytes(4);
            std::memcpy(&value, b.data(), b.size());
            registry.SetTzDword(name, &value);
            // Four bytes either way.
            if (watched && std::u16string(name) == watched) watchedBytes.assign(reinterpret_cast<const char*>(&value), 4);
        } else if (kind == 2) {
            const std::string b = in.bytes(in.byte());
            std::u16string text;
            // Setting bit 0x20 keeps every unit nonzero, so c_str() is never cut short: 0x00
            // becomes 0x20 and 0x41 becomes 0x61. The cast to uint8_t stops a negative char from
            // being sign-extended.
            for (char c : b) text += char16_t(uint8_t(c) | 0x20);
            registry.SetTzString(name, text.c_str());
            // A text is stored as its UTF-16 units and the terminator, and read back as such.
            if (watched && std::u16string(name) == watched)
                watchedBytes.assign(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
        } else if (kind == 3) {
            const std::string b = in.bytes(in.byte() % 130);
            registry.SetTzBin(name, b.data(), static_cast<uint32_t>(b.size()));
            if (watched && std::u16string(name) == watched) watchedBytes = b;
        }
    }
    registry.CloseTzKey();
    // Empty when no name is watched, when the watched one got no value, or when it got a binary of
    // no bytes.
    return watchedBytes;
}
}  // namespace

// Each round stores one key and then builds the object that reads it in a block of its own, so
// that object is gone before the next key is filled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process. The process id in the path keeps parallel runs from sharing a store,
    // and the path is static so that the exit handler, which captures nothing, can still use it.
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-table-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(win::utf8ToUtf16(REG_DLL).c_str()) != nullptr;
    }();
    if (!ready) return 0;
    // Set before the objects are built, and changed below together with the section passed to
    // storeAll.
    currentTableKey = u"COLUMNTABLE";
    // One cursor serves all the rounds, so the order of the calls and of their names decides what
    // a saved input means; reordering them changes it.
    Reader in{data, size};

    const std::string orientation =
        storeAll(u"COLUMNTABLE", nullptr, in,
                 {u"CORNER", u"SCHEME", u"ALTERNATE", u"FORM1", u"FORM2", u"OFF1", u"OFF2", u"OFF3", u"OFF4", u"SIGN",
                  u"HEI", u"WID", u"ORIENT_MODE"},
                 u"ORIENT_MODE");
    {
        PageTblFormat page(nullptr, 1);
        // Only the size counts, not the kind: the one-letter text "a" is stored as 61 00 00 00,
        // four bytes, so 97 is expected, while a five-byte binary leaves the 0.
        int32_t expected = 0;
        if (orientation.size() == 4) std::memcpy(&expected, orientation.data(), 4);
        check(page.orientationMode() == expected, "ORIENT_MODE taken only as 4 bytes");
        TableData out;
        page.writeToTableData(out, nullptr);  // any form2: a standard format or none
    }

    storeAll(u"COLUMNTABLE", u"CSN", in,
             {u"COLUMNINSERT", u"FIXEDWIDTH", u"WIDTHVALUE", u"UNITS", u"SUMM", u"COUNTBTN", u"POSBTN", u"TXT1",
              u"TXT9", u"PREC_TOTALLEN"});
    {
        TblSetupColumn setup(nullptr, nullptr);
        // An empty order passes; the bound on the ids is checked separately.
        check(setup.order().size() <= 15, "order beyond the columns");
        for (uint32_t id : setup.order()) check(id < 15, "an id beyond the columns");
        TZToolBar strip;
        setup.fillColumnStrip(strip, 0);
        const int32_t code = setup.summaryCode();
        check(code == 1 || code == 8 || code == 9 || code == -1, "sum column");
    }

    storeAll(u"COLUMNTABLE", u"DOCUMENTATION", in,
             {u"DRAWLOGO", u"LOGOHEIGHT", u"DOC", u"DOCONALLPG", u"PGCOUNT", u"COMBNAMEOFF", u"HEI", u"STYLE"});
    {
        DocumentationDlg dialog(nullptr);
        // rowKind indexes its array unchecked, so the loop must stay below kRows.
        for (int32_t row = 0; row < DocumentationDlg::kRows; ++row)
            check(dialog.rowKind(row) >= 0 && dialog.rowKind(row) <= 21, "a row kind beyond the parameters");
        TableData out;
        dialog.writeToTableData(out, nullptr);
    }

    currentTableKey = u"ROWTABLE";
    storeAll(u"ROWTABLE", u"CSN", in,
             {u"FIXEDWIDTH", u"WIDTHVALUE", u"COUNTBTN", u"POSBTN", u"SMARK_TYPE", u"DRWLEFTOVER", u"UNITS",
              u"LEFTOVERSTR", u"TXT2", u"TXT8", u"PREC_RESTS"});
    {
        TblSetupRow setup(nullptr, nullptr);
        check(setup.order().size() <= 6, "order beyond the columns");
        for (uint32_t id : setup.order()) check(id < 6, "an id beyond the columns");
        TZToolBar strip;
        setup.fillColumnStrip(strip, 0);
        // Fixed whatever was stored, unlike the column table's code, which may be any of four.
        check(setup.summaryCode() == 5, "a row table's sum code");
    }

    currentTableKey = u"FREELENGTHTABLE";
    storeAll(u"FREELENGTHTABLE", u"CSN", in,
             {u"FIXEDWIDTH", u"WIDTHVALUE", u"COUNTBTN", u"POSBTN", u"UNIT_0", u"UNIT_4", u"SEGOFF", u"TXT5",
              u"TXT_SUMLEN", u"PREC_SEG", u"CH_SUMLEN", u"CH_SUMMASS"});
    {
        TblSetupFree setup(nullptr, nullptr);
        check(setup.order().size() <= 5, "order beyond the columns");
        for (uint32_t id : setup.order()) check(id < 5, "an id beyond the columns");
        TZToolBar strip;
        setup.fillColumnStrip(strip, 0);
        TableData out;
        // The record itself is not examined; this step only has to run through with a null table.
        setup.writeToTableData(out, nullptr);
        check(setup.summaryCode() == 3, "a free-length table's sum code");
    }
    return 0;
}
