// A picture control of a given client size in a parent window, with a font of a given height.
#pragma once

#include <memory>

#include "TtBObr.h"
#include "recording.h"

namespace pictures_test {

class Host {
public:
    Host(int width, int height, unsigned flags = 1, LONG fontHeight = -12, bool withFont = true) : control(flags) {
        parent.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, width + 40, height + 40, nullptr, nullptr);
        control.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 10 + width, 10 + height}, &parent, 1000);
        if (withFont) {
            LOGFONTW lf{};
            lf.lfHeight = fontHeight;
            lf.lfWeight = FW_NORMAL;
            const char16_t face[] = u"MS Shell Dlg";
            std::copy(std::begin(face), std::end(face), lf.lfFaceName);
            font = std::make_unique<CFont>();
            font->CreateFontIndirect(&lf);
            control.SetFont(font.get(), FALSE);
        }
    }
    ~Host() {
        control.DestroyWindow();
        parent.DestroyWindow();
    }

    // Paints the control and gives what it drew after its frame: the picture.
    recording::Ops paint(int type, int index = 0) {
        control.setShapeType(type);
        control.activeDimension = index;
        all = ui::paint(control.GetSafeHwnd());
        auto frame = std::find_if(all.begin(), all.end(),
                                  [](const ui::DrawOp& o) { return o.kind == ui::DrawOp::Frame && o.brushColor == 0; });
        return frame == all.end() ? recording::Ops{} : recording::Ops(frame + 1, all.end());
    }

    CWnd parent;
    CTtBObr control;
    std::unique_ptr<CFont> font;
    recording::Ops all;  // the whole drawing of the last paint
};

}  // namespace pictures_test
