// A test dialog (template 500 of ScenePreview.tzr) whose button 1001 is a preview view, run by the
// scripted user. The dialog keeps what the view told it; the view reports its state after each message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "COpenGLBtn.h"
#include "ui/script.h"
#include "win/module.h"

namespace preview {

// A view that calls `after` once it has handled a message.
template <class View>
class Observed : public View {
public:
    using View::View;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT r = View::WindowProc(message, wParam, lParam);
        if (after) after(message, wParam);
        return r;
    }
    std::function<void(UINT, WPARAM)> after;
    CMenu& topMenu() { return this->menu; }
};

struct Heard {
    UINT message = 0;
    WPARAM wParam = 0;
    HWND from = nullptr;
    POINT point{-1, -1};   // 0x8078: the client point
    int menuItems = -1;    // 0x8079: the sub-menu's items
    UINT firstCommand = 0;
};

class PreviewDialog : public CDialog {
public:
    explicit PreviewDialog(COpenGLBtn& view) : CDialog(500u), view(view) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        view.SubclassDlgItem(1001, this);
        if (init) init(*this);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        Heard h{msg->message, msg->wParam, msg->hwnd};
        if (msg->message == WM_OPENGLBTN_RCLICK) {
            h.point = *reinterpret_cast<POINT*>(msg->lParam);
            heard.push_back(h);
        } else if (msg->message == WM_OPENGLBTN_POPUPMENU) {
            auto* sub = reinterpret_cast<CMenu*>(msg->lParam);
            h.menuItems = sub->GetMenuItemCount();
            h.firstCommand = sub->GetMenuItemID(0);
            heard.push_back(h);
        }
        return CDialog::PreTranslateMessage(msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        if (atEnd) atEnd(*this);
        CDialog::OnOK();
    }

    COpenGLBtn& view;
    std::function<void(PreviewDialog&)> init, atEnd;
    std::vector<Heard> heard;
    std::vector<UINT> commands;
};

// The tests' resource library, current for the whole run.
inline HMODULE previewResources() {
    static HMODULE module = [] {
        HMODULE m = LoadLibraryW(u"ScenePreview.tzr");
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(m));
        return m;
    }();
    return module;
}

inline INT_PTR run(PreviewDialog& dialog, const char16_t* script) {
    EXPECT_NE(previewResources(), nullptr);
    ui::script::clear();
    std::string error;
    EXPECT_TRUE(ui::script::load(script, &error)) << error;
    INT_PTR result = dialog.DoModal();
    EXPECT_EQ(ui::script::errorCount(), 0u);
    return result;
}

// The centre of the view in its client coordinates.
inline POINT centre(HWND view) {
    RECT r{};
    GetClientRect(view, &r);
    return POINT{r.right / 2, r.bottom / 2};
}

}  // namespace preview
