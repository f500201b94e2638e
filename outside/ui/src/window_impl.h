// The window tree inside the library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/user.h"

namespace ui::detail {

// A closed combo box: its field (one row) and the drop-down button at the field's right.
constexpr int kComboFieldHeight = 21;
constexpr int kComboButtonWidth = 16;

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
    int extraBytes = 0;
};

struct Window {
    HWND handle = nullptr;
    HICON icons[2] = {};  // WM_SETICON: small (0) and big (1)
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // WS_CHILD windows
    HWND owner = nullptr;   // pop-ups
    std::vector<HWND> children;  // Z order, topmost first
    UINT id = 0;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;  // in the parent's client coordinates (the desktop for top-level windows)
    HINSTANCE instance = nullptr;
    size_t invalidations = 0;
    bool updatePending = false;  // invalidated since UpdateWindow last painted it
    HMENU menu = nullptr;  // the menu bar (SetMenu); the window's owner destroys it
    int menuBarRedraws = 0;
    int sizeState = 0;  // as ShowWindow left it: 0 normal, 1 maximised, 2 minimised (GetWindowPlacement)
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> extra;  // DWLP_* and class extra bytes
    std::thread::id thread;
    bool destroying = false;
    HFONT font = nullptr;
    std::unique_ptr<WindowData> data;
    // Dialogs
    DLGPROC dlgProc = nullptr;
    bool isDialog = false;
    bool modalEnded = false;
    INT_PTR modalResult = 0;
    bool inModalLoop = false;  // EndDialog outside a modal loop hides the dialog
    UINT templateId = 0;
};

Window* find(HWND h);
HWND makeHandle();
void registerBuiltinClasses();
LRESULT notifyParent(HWND control, WORD code);  // WM_COMMAND to the parent
LRESULT notifyParentNm(HWND control, NMHDR* header);  // WM_NOTIFY to the parent
std::u16string text16(LPCWSTR text);
int copyText(const std::u16string& text, LPWSTR buffer, int maxCount);

// Built-in control procedures.
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT tabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT upDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT trackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT progressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT dialogClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT treeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT toolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT statusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT toolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT headerProc(HWND, UINT, WPARAM, LPARAM);

// The standard look of a built-in control, drawn as it paints itself (control_look.cpp); the class
// procedures are wrapped so that the control's own WM_PAINT (owner drawing) follows.
// A tree view paints into the context of its WM_PAINT's wParam when it has one.
void paintStandardLook(HWND h, HDC given = nullptr);
std::u16string windowText(HWND h);
std::u16string tabText(HWND tabs, int index);
template <WNDPROC P>
LRESULT withStandardLook(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) paintStandardLook(h, reinterpret_cast<HDC>(wp));
    return P(h, msg, wp, lp);
}

bool upDownStep(HWND h, int delta);
void trackBarMove(HWND h, int pos);
bool preTranslate(HWND stop, MSG* msg);

// The scripted user: performs the next action for the modal window; false when none is left.
bool runNextAction(HWND modal);
void modalStarted(HWND modal);
void modalEnded(HWND modal, INT_PTR result);
// The thread's message hooks (hooks.cpp), run on each message taken with PM_REMOVE.
void runMessageHooks(MSG* msg);
// A common dialog's answer at the head of the scripted user's queue, taken when no dialog is running.
bool takeLeadingCommonAnswer(ui::CommonKind kind, ui::CommonAnswer* out);
// Pixels of bitmaps and icons (images.cpp): a .bmp, .ico or .png file's bytes; a resource of a module
// (cached); a bitmap handle (its number) from the module LoadBitmap found it in.
std::shared_ptr<const ui::Image> decodeImage(const uint8_t* data, size_t size);
std::shared_ptr<const ui::Image> resourceImage(HMODULE module, UINT id, bool icon);
// An icon resource's picture of that size when it has one, else its largest (null: none).
std::shared_ptr<const ui::Image> resourceIcon(HMODULE module, UINT id, int cx, int cy);
HGDIOBJ ownBitmap(std::shared_ptr<const ui::Image> image);
void rememberBitmap(UINT id, HMODULE module);
std::shared_ptr<const ui::Image> bitmapImage(HGDIOBJ bitmap);
// Loaded bitmap handles not yet deleted: each LoadBitmap counts one, DeleteObject takes one back.
bool releaseBitmap(HGDIOBJ bitmap);
bool bitmapLive(HGDIOBJ bitmap);
// The pixels of a bitmap of CreateCompatibleBitmap (null for any other), which drawing paints into.
std::shared_ptr<ui::Image> canvasOf(HGDIOBJ bitmap);
// Paints recorded drawing into a canvas's pixels (raster.cpp).
void paintIntoCanvas(ui::Image& canvas, const std::vector<ui::DrawOp>& ops);
// The clipboard's text (CF_UNICODETEXT), and text put on it, for the edits' Ctrl+C, Ctrl+V and Ctrl+X.
std::u16string clipboardText(HWND owner);
void setClipboardText(HWND owner, const std::u16string& text);
// Records a blit of the image's pixels from the rectangle's top left, clipped to it.
void drawImage(HDC dc, RECT r, std::shared_ptr<const ui::Image> image);
// The pixels of the compatible bitmap selected into the context, what it drew so far painted in; null
// for a context without one.
std::shared_ptr<ui::Image> canvasOfDc(HDC dc);
// Whether the handle is a context, and its window (null for a memory context).
bool isDc(HDC dc, HWND* window);
// Ends a device context and hands over what was drawn into it.
std::vector<ui::DrawOp> takeDrawing(HDC dc);
// A context or object has gone: so goes its temporary wrapper (afx_gdi.cpp).
void forgetTemporaryDc(HDC dc);
void forgetTemporaryObject(HGDIOBJ object);

}  // namespace ui::detail
