// The numbering sheet (template 126): the bar and mesh numbering pages. A page that needs a length from the
// drawing closes the sheet with its pick code; the entry point's pick loop hands the code to
// dispatchResultCode and runs the same sheet again, which reopens on the tab that was current.
#pragma once

#include <cstdint>

#include "ConcreteFrame.h"
#include "ConcreteSheet.h"

class TZDataItemingBar;
class TZDataItemingNet;

class TZSheet : public ConcreteTabSheet, public ConcreteLoopDialog {
public:
    static constexpr UINT IDD = 126;
    static constexpr int kHelpTopic = 94;
    // Bits of the flags: leave out the bar page, leave out the mesh page.
    static constexpr int32_t kNoBarPage = 1, kNoMeshPage = 2;

    TZSheet(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode, int32_t flags, const char16_t* caption,
            int32_t edgeDistance, CWnd* parent);

    // Every page in tab order gets the code; the page that asked performs its pick.
    void dispatchResultCode(int32_t code);
    int32_t showModal() override { return static_cast<int32_t>(DoModal()); }
    void pick(int32_t code) override { dispatchResultCode(code); }
};
