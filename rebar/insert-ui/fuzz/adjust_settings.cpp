// The adjust panel's settings over arbitrary registry values: the input gives the stored rectangle, value,
// history count and entries (each of any size); the panel opens in the mode of the first byte over them,
// commits once and closes, saving again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "AdjustDlg.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    // Runs once per process; a false result makes later inputs return at once too. The process id
    // in the name keeps fuzzers running side by side from sharing a store. The path is built
    // before the exit handler is registered, so it still exists when the handler removes the file.
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-adjust-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        CAdjustDlg::registryLibrary = regDll.c_str();
        AfxSetResourceHandle(LoadLibraryW(win::utf8ToUtf16(INSERT_TZR).c_str()));
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    const int32_t mode = in.byte() % 2;
    {
        TzRegistry registry(0, regDll.c_str());
        if (!registry.openTzKey(kInsertAppName, u"CAdjustDlg")) return 0;
        // A length byte comes first, then the bytes: a length byte of 30 asks for 30 % 24 = 6. A
        // rectangle can thus be stored empty, short or overlong.
        const std::string rect = in.bytes(in.byte() % 24);
        registry.SetTzBin(u"Rect", rect.data(), static_cast<uint32_t>(rect.size()));
        const std::string real = in.bytes(in.byte() % 12);
        registry.SetTzBin(u"Real", real.data(), static_cast<uint32_t>(real.size()));
        uint32_t count = 0;
        // Lowest byte first: 01 02 00 00 gives 513. The count is drawn apart from the entries
        // stored below, at most eleven, so the two need not agree.
        for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(in.byte()) << (8 * i);
        registry.SetTzDword(u"ComboCount", &count);
        const int entries = in.byte() % 12;
        for (int i = 0; i < entries; ++i) {
            const std::string bytes = in.bytes(in.byte() % 12);
            registry.SetTzBin((u"Combo" + win::intToText(i)).c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        registry.CloseTzKey();
    }
    double value = 1;
    // The panel is given the address of the local value, which must outlive it. Only a panel that
    // was not created is deleted here; otherwise DestroyWindow is the last use of the pointer.
    auto* panel = new CAdjustDlg(mode, &value, nullptr);
    if (!panel->created) {
        delete panel;
        return 0;
    }
    panel->commitValue();
    panel->restorePreviousValue();
    panel->DestroyWindow();
    TzRegistry registry(0, regDll.c_str());
    // Without this, a later input that stores fewer entries would still find the Combo values of
    // this one.
    registry.deleteTzKey(kInsertAppName, u"CAdjustDlg");
    return 0;
}
