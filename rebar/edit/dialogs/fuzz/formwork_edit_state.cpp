// The formwork edit sheet's stored state over arbitrary registry values: "Select" and the two name
// histories under values the input writes with any kind and bytes. The tab is 0 or 1 (0 with one page),
// every history item holds at most 500 characters and no more items are loaded than values are stored.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FormworkSheet.h"
#include "fuzz_registry_values.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "formwork edit state: %s\n", what);
    std::abort();
}

const char16_t* const kNames[] = {u"Select",        u"ComboElementCount", u"ComboElement0", u"ComboElement1",
                                  u"ComboElement2", u"ComboCutCount",     u"ComboCut0",     u"ComboCut1",
                                  u"ComboCut14",    u"ComboCut15"};

void checkItems(CComboBoxNew& box)
{
    check(box.GetCount() <= 16, "no more items than values");
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        check(text.GetLength() <= 500, "an item within its room");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static HWND parent = nullptr;
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-formwork-edit-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        parent = CreateWindowExW(0, u"Static", u"parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        return parent && LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoEdit", u"CFormworkState")) return 0;
    storeFuzzValues(registry, in, kNames, 1200);

    for (bool one : {false, true}) {
        const int32_t tab = ReadFormworkTab(registry, one);
        check(tab == 0 || (tab == 1 && !one), "a tab the sheet has");
    }
    CComboBoxNew elements, cuts;
    const RECT r{0, 0, 100, 100};
    if (elements.Create(WS_CHILD | CBS_DROPDOWN, r, CWnd::FromHandle(parent), 1) &&
        cuts.Create(WS_CHILD | CBS_DROPDOWN, r, CWnd::FromHandle(parent), 2)) {
        LoadFormworkHistories(registry, elements, cuts);
        checkItems(elements);
        checkItems(cuts);
    }
    elements.DestroyWindow();
    cuts.DestroyWindow();
    registry.CloseTzKey();
    registry.deleteTzKey(u"PvReoEdit", u"CFormworkState");
    return 0;
}
