/*
 * Answers the ImageList drag calls by writing each as a line of text to a log, without drawing an
 * image. One flag says whether a drag is running: an accepted begin sets it, the end clears it,
 * and enter, leave and move return it after logging their line.
 */
#include <string>
#include <vector>

#include "ui/listdrag.h"

namespace {
std::vector<std::string>& dragLog() {
    static auto* l = new std::vector<std::string>;
    return *l;
}
bool g_dragging = false;

void note(std::string line) { dragLog().push_back(std::move(line)); }
std::string xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
}  // namespace

namespace ui {
std::vector<std::string> imageDragLog() { return dragLog(); }
void clearImageDragLog() { dragLog().clear(); }
bool imageDragging() { return g_dragging; }
}  // namespace ui

extern "C" {
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY) {
    // A begin refused here leaves no line in the log, and a drag already running goes on
    // unchanged.
    if (!ui::imageList(list) || g_dragging) return FALSE;
    g_dragging = true;
    note("BeginDrag " + std::to_string(index) + " " + xy(hotX, hotY));
    return TRUE;
}
void ImageList_EndDrag() {
    g_dragging = false;
    note("EndDrag");
}
BOOL ImageList_DragEnter(HWND, int x, int y) {
    note("DragEnter " + xy(x, y));
    return g_dragging;
}
BOOL ImageList_DragLeave(HWND) {
    note("DragLeave");
    return g_dragging;
}
BOOL ImageList_DragMove(int x, int y) {
    note("DragMove " + xy(x, y));
    return g_dragging;
}
BOOL ImageList_DragShowNolock(BOOL show) {
    note("DragShowNolock " + std::to_string(show ? 1 : 0));
    return TRUE;
}
BOOL ImageList_SetDragCursorImage(HIMAGELIST list, int index, int hotX, int hotY) {
    // Logged before the list is looked up, so a call that returns FALSE has its line too.
    note("SetDragCursorImage " + std::to_string(index) + " " + xy(hotX, hotY));
    return ui::imageList(list) ? TRUE : FALSE;
}
}
