#include "DialogFunctions.h"

#include <algorithm>
#include <cstring>

#include "AuditLevelProcessor.h"
#include "DclText.h"
#include "DialogBuilder.h"
#include "Main.h"
#include "ScreenObject.h"
#include "TileTree.h"

namespace {

std::string numberText(const int32_t* handle) { return handle ? std::to_string(*handle) : std::string(); }

Tree* treeOf(const int32_t* handle)
{
    if (!handle) return nullptr;
    auto& trees = dclMain().m_dialogTrees;
    auto it = trees.find(numberText(handle));
    return it == trees.end() ? nullptr : it->second;
}

Dialog* dialogOf(Tree* tree)
{
    return tree && tree->root() ? dynamic_cast<Dialog*>(tree->root()->tile().screenObject()) : nullptr;
}

ScreenObject* tileOf(int32_t* handle, const char16_t* key)
{
    std::string k;
    if (!key || !dcl::toAnsi(key, k)) return nullptr;
    return dclMain().FindTile(handle, k);
}

void takeOffStack(int32_t number)
{
    auto& stack = dclMain().m_dialogStack;
    auto it = std::find(stack.rbegin(), stack.rend(), number);
    if (it != stack.rend()) stack.erase(std::next(it).base());
}

// Drops the key map of a dialog number (its tiles stay with the tree until their objects are deleted).
void dropKeyMap(const std::string& number)
{
    auto& maps = dclMain().m_keyMaps;
    auto it = maps.find(number);
    if (it == maps.end()) return;
    if (it->second) it->second->clear();
    maps.erase(it);
}

// Destroys a dialog's window and deletes the screen objects of its tree (the dialog's handle cell too).
void discardScreenObjects(Tree& tree)
{
    TreeNode* root = tree.root();
    if (!root) return;
    if (Dialog* d = dialogOf(&tree); d && d->m_hWnd) d->DestroyWindow();
    root->DetachScreenObjects();
    tree.m_window = nullptr;
    tree.m_keyMap = nullptr;
    tree.m_cancelTile = nullptr;
}

// A build that failed leaves nothing behind: no number on the stack (whose end would re-enable a window
// that never ran), no key map, no objects, no cell, no copy of the definition, and a null handle.
int32_t failBuild(Tree& tree, int32_t** handle)
{
    if (!tree.m_dialogNumber.empty()) {
        try {
            takeOffStack(std::stoi(tree.m_dialogNumber));
        } catch (...) {
        }
        dropKeyMap(tree.m_dialogNumber);
    }
    discardScreenObjects(tree);
    dclMain().m_parser.DropCopy(&tree);
    if (handle) *handle = nullptr;
    return DCL_ERROR;
}

// A value copied into a UTF-16 buffer: cut to `keep` bytes, converted, then the first `length` units get it
// followed by zeros (`fill`) or just its terminator.
void copyOut(const std::string& value, size_t keep, char16_t* buffer, int32_t length, bool fill)
{
    if (!buffer || length <= 0) return;
    std::u16string text = dcl::fromAnsi(value.substr(0, std::min(keep, value.size())));
    if (text.size() >= size_t(length)) text.resize(size_t(length) - 1);
    if (fill) std::fill(buffer, buffer + length, u'\0');
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

bool isRadioCluster(const ScreenObject& tile)
{
    TreeNode* n = tile.node();
    if (!n) return false;
    const std::string& t = n->tile().m_typeName;
    return t == "radio_row" || t == "radio_column" || t == "boxed_radio_row" || t == "boxed_radio_column";
}

// Whether the tile lies inside the container's subtree.
bool within(const ScreenObject& tile, const ScreenObject& container)
{
    const TreeNode* top = container.node();
    for (const TreeNode* n = tile.node(); n && top; n = n->parent())
        if (n->parent() == top) return true;
    return false;
}

void enable(HWND window, bool on)
{
    if (window && IsWindow(window)) EnableWindow(window, on ? TRUE : FALSE);
}

HWND windowOfNumber(int32_t number)
{
    auto& trees = dclMain().m_dialogTrees;
    auto it = trees.find(std::to_string(number));
    Dialog* d = it == trees.end() ? nullptr : dialogOf(it->second);
    return d ? d->m_hWnd : nullptr;
}

int32_t newDialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback, bool positioned, int32_t x,
                  int32_t y, int32_t** handle)
{
    if (handle) *handle = nullptr;
    std::string n;
    if (!name || !handle || !dcl::toAnsi(name, n)) return DCL_ERROR;
    Main& state = dclMain();
    Tree* definition = state.m_parser.FindDialog(n, fileNumber);
    if (!definition || !definition->root()) return DCL_ERROR;
    Tree* tree = state.TreeForNewDialog(definition, fileNumber, !positioned);
    try {
        if (dclbuild::BuildScreenObjects(*tree, state.m_parser) != DCL_OK) return failBuild(*tree, handle);
        Dialog* d = dialogOf(tree);
        if (!d) return failBuild(*tree, handle);
        const int32_t number = std::stoi(tree->m_dialogNumber);
        d->m_cell = new int32_t(number);
        *handle = d->m_cell;
        state.m_dialogStack.push_back(number);
        if (dclbuild::SizeTiles(*tree) != DCL_OK || dclbuild::StretchTiles(*tree) != DCL_OK ||
            dclbuild::WidenTiles(*tree) != DCL_OK || dclbuild::PlaceTiles(*tree) != DCL_OK ||
            dclbuild::CreateTileWindows(*tree) != DCL_OK || !d->m_hWnd)
            return failBuild(*tree, handle);
        d->m_defaultCallback = defaultCallback;

        RECT host{};
        if (state.m_hostWindow && IsWindow(state.m_hostWindow)) GetWindowRect(state.m_hostWindow, &host);
        else GetWindowRect(GetDesktopWindow(), &host);
        RECT r = d->m_rect;
        const int32_t width = r.right - r.left, height = r.bottom - r.top;
        int32_t left = 0, top = 0;
        if (positioned && x > 0 && x < 640 && y > 0 && y < 480) {
            left = x;
            top = y;
        } else {
            left = std::max((host.left + host.right) / 2 - width / 2, 0);
            top = std::max((host.top + host.bottom) / 2 - height / 2, 0);
        }
        d->MoveWindow(r.left + left, r.top + top, width, height, TRUE);
        d->ShowWindow(SW_SHOW);
        return DCL_OK;
    } catch (...) {
        return failBuild(*tree, handle);
    }
}

// Steps 2 to 5 of ending a dialog.
int32_t endDialog(int32_t* handle, Tree* tree, int32_t status)
{
    Dialog* d = dialogOf(tree);
    const std::string number = numberText(handle);
    if (status >= -1 && d && d->m_hWnd) {
        d->m_done = 1;
        d->EndModalLoop(status);
    }
    AuditLevelProcessor::SetDialogStatus(status);
    if (dclMain().m_keyMaps.count(number)) {
        dropKeyMap(number);
        takeOffStack(*handle);
        if (tree) tree->m_keyMap = nullptr;
        *handle = 0;
    }
    return DCL_OK;
}

}  // namespace

namespace dclfn {

int32_t new_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback, int32_t** handle)
{
    return guarded([&] { return newDialog(name, fileNumber, defaultCallback, false, 0, 0, handle); });
}

int32_t new_positioned_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback, int32_t x,
                              int32_t y, int32_t** handle)
{
    return guarded([&] { return newDialog(name, fileNumber, defaultCallback, true, x, y, handle); });
}

int32_t unload_dialog(int32_t fileNumber)
{
    return guarded([&] {
        Main& state = dclMain();
        if (state.m_parser.IsBuiltIn(fileNumber)) return DCL_ERROR;
        // A running dialog's objects live in its tree: while one of the file's dialogs is open nothing goes.
        for (int32_t number : state.m_dialogStack) {
            auto it = state.m_dialogTrees.find(std::to_string(number));
            if (it != state.m_dialogTrees.end() && state.m_parser.UnloadWouldDelete(fileNumber, it->second))
                return DCL_ERROR;
        }
        // Nor while one still runs its modal loop after its end was asked (term_dialog, done_dialog in a
        // callback that then unloads): the loop and the control whose callback asks stand on the objects.
        for (const auto& [number, tree] : state.m_dialogTrees)
            if (Dialog* d = dialogOf(tree); d && d->m_running && state.m_parser.UnloadWouldDelete(fileNumber, tree))
                return DCL_ERROR;
        for (auto it = state.m_dialogTrees.begin(); it != state.m_dialogTrees.end();) {
            if (!state.m_parser.UnloadWouldDelete(fileNumber, it->second)) {
                ++it;
                continue;
            }
            // A dialog built and ended without running still holds its window and objects.
            dropKeyMap(it->first);
            discardScreenObjects(*it->second);
            it = state.m_dialogTrees.erase(it);
        }
        return state.m_parser.Unload(fileNumber);
    });
}

int32_t start_dialog(int32_t* handle, int32_t* status)
{
    return guarded([&] {
        Tree* tree = treeOf(handle);
        Dialog* d = dialogOf(tree);
        if (!d || !d->m_hWnd) return DCL_OK;
        // Started again from one of its own callbacks: the inner run's end would delete the window and the
        // tiles the outer run and the calling control still stand on.
        if (d->m_running) return DCL_ERROR;
        Main& state = dclMain();
        const int32_t number = *handle;
        const std::string key = numberText(handle);
        enable(state.m_hostWindow, false);
        if (state.m_dialogStack.size() >= 2) enable(windowOfNumber(state.m_dialogStack[state.m_dialogStack.size() - 2]), false);
        if (d->m_attributes) {
            const std::string focus = d->m_attributes->text("initial_focus");
            if (tree->m_keyMap && !focus.empty()) {
                auto it = tree->m_keyMap->find(focus);
                if (it != tree->m_keyMap->end() && it->second) it->second->Focus();
            }
        }
        d->m_running = 1;
        d->EnableWindow(TRUE);
        d->m_cancelTile = tree->m_cancelTile;
        d->m_done = 0;
        const int result = d->RunModalLoop(MLF_NOIDLEMSG);
        int32_t outcome = 0;
        if (d->m_done) {
            outcome = result;
        } else {
            // Closed by its window: its number and its key map go as an end would take them.
            takeOffStack(number);
            dropKeyMap(key);
            tree->m_keyMap = nullptr;
        }
        d->m_running = 0;
        // The modal loop gives its owner (the host window) back when it ends; while dialogs below this one
        // still run the host window stays disabled.
        if (!state.m_dialogStack.empty()) enable(state.m_hostWindow, false);
        HWND next = state.m_dialogStack.empty() ? state.m_hostWindow : windowOfNumber(state.m_dialogStack.back());
        if (next && IsWindow(next)) {
            EnableWindow(next, TRUE);
            SetFocus(next);
            ShowWindow(next, SW_SHOW);
        }
        if (status) *status = outcome;
        if (state.m_listTile && state.m_listTile->dialog() == d) state.m_listTile = nullptr;
        if (state.m_imageTile && state.m_imageTile->dialog() == d) state.m_imageTile = nullptr;
        discardScreenObjects(*tree);
        // A copy made because its definition had built a dialog already serves this run only: kept, each
        // dialog shown would add one to the file until it is unloaded.
        state.m_parser.DropCopy(tree);
        return DCL_OK;
    });
}

int32_t done_dialog(int32_t* handle, int32_t status)
{
    return guarded([&] {
        Tree* tree = treeOf(handle);
        if (!tree) return DCL_ERROR;
        return endDialog(handle, tree, status);
    });
}

int32_t done_positioned_dialog(int32_t* handle, int32_t status, int32_t* x, int32_t* y)
{
    return guarded([&] {
        if (!handle || !dclMain().m_keyMaps.count(numberText(handle))) return DCL_OK;
        Tree* tree = treeOf(handle);
        if (Dialog* d = dialogOf(tree); d && d->m_hWnd) {
            RECT r{};
            d->GetWindowRect(&r);
            if (x) *x = r.left;
            if (y) *y = r.top;
        }
        return endDialog(handle, tree, status);
    });
}

int32_t term_dialog()
{
    return guarded([&] {
        std::vector<int32_t> stack = dclMain().m_dialogStack;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            int32_t cell = *it;
            if (Tree* tree = treeOf(&cell)) endDialog(&cell, tree, -1);
        }
        return DCL_OK;
    });
}

int32_t action_tile(int32_t* handle, const char16_t* key, DclCallback callback)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        return tile ? tile->Action(callback) : DCL_ERROR;
    });
}

int32_t client_data_tile(int32_t* handle, const char16_t* key, void* data)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        if (!tile) return DCL_ERROR;
        tile->ClientData(data);
        return DCL_OK;
    });
}

int32_t dimensions_tile(int32_t* handle, const char16_t* key, int32_t* width, int32_t* height)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        if (!tile) return DCL_ERROR;
        int32_t w = 0, h = 0;
        tile->Dimensions(w, h);
        if (width) *width = w;
        if (height) *height = h;
        return DCL_OK;
    });
}

int32_t mode_tile(int32_t* handle, const char16_t* key, int32_t mode)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        return tile ? tile->Mode(mode) : DCL_ERROR;
    });
}

int32_t set_tile(int32_t* handle, const char16_t* key, const char16_t* value)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        std::string k, v;
        if (!tile || !dcl::toAnsi(key, k) || !value || !dcl::toAnsi(value, v)) return DCL_ERROR;
        int32_t result = tile->SetValue(k, v);
        // The value names a button of the cluster; a key of any other tile leaves that tile alone.
        if (result == DCL_OK && isRadioCluster(*tile))
            if (ScreenObject* button = dclMain().FindTile(handle, v); button && within(*button, *tile))
                result = button->SetValue(v, "1");
        return result;
    });
}

int32_t get_tile(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length)
{
    return guarded([&] {
        if (length < 2 || !buffer) return DCL_ERROR;
        ScreenObject* tile = tileOf(handle, key);
        if (!tile) return DCL_ERROR;
        std::string value;
        if (isRadioCluster(*tile)) {
            for (const auto& child : tile->node()->children()) {
                ScreenObject* o = child->tile().screenObject();
                if (!o) continue;
                std::string v;
                o->GetValue(v, length);
                value = v;
                if (v == "1") {
                    value = child->tile().m_attributes.text("key");
                    break;
                }
            }
        } else {
            tile->GetValue(value, length);
        }
        copyOut(value, size_t(length) - 2, buffer, length, false);
        return DCL_OK;
    });
}

int32_t get_attr(int32_t* handle, const char16_t* key, const char16_t* attribute, char16_t* buffer, int32_t length)
{
    return guarded([&] {
        if (length <= 0 || !buffer) return DCL_ERROR;
        ScreenObject* tile = tileOf(handle, key);
        std::string name;
        if (!tile || !attribute || !dcl::toAnsi(attribute, name)) return DCL_ERROR;
        std::string text;
        tile->GetAttribute(name, text, length);
        copyOut(text, size_t(length) - 1, buffer, length, true);
        return DCL_OK;
    });
}

int32_t get_attr_string(void** tileHandle, const char16_t* attribute, char16_t* buffer, int32_t length)
{
    return guarded([&] {
        if (!tileHandle || !*tileHandle || length <= 0 || !buffer) return DCL_ERROR;
        auto* tile = static_cast<ScreenObject*>(*tileHandle);
        std::string text;
        int32_t result = DCL_OK;
        if (tile->m_inheritedAction) {
            TreeNode* n = tile->node();
            if (n && n->parent()) text = n->parent()->tile().m_attributes.text("key");
        } else {
            std::string name;
            if (!attribute || !dcl::toAnsi(attribute, name)) return DCL_ERROR;
            result = tile->GetAttribute(name, text, length);
        }
        copyOut(text, size_t(length) - 1, buffer, length, false);
        return result;
    });
}

int32_t start_list(int32_t* handle, const char16_t* key, int32_t operation, int32_t index)
{
    return guarded([&] {
        ScreenObject* tile = tileOf(handle, key);
        if (!tile) return DCL_ERROR;
        dclMain().m_listTile = tile;
        tile->m_listCounter = 1;
        tile->m_listOperation = operation;
        tile->m_listIndex = index;
        return DCL_OK;
    });
}

int32_t add_list(const char16_t* item)
{
    return guarded([&] {
        ScreenObject* tile = dclMain().m_listTile;
        std::string text;
        if (!tile || !item || !dcl::toAnsi(item, text)) return DCL_ERROR;
        return tile->AddListItem(text);
    });
}

int32_t end_list()
{
    return guarded([&] {
        ScreenObject* tile = dclMain().m_listTile;
        if (!tile) return DCL_ERROR;
        tile->SetValue("", "");
        tile->m_listOperation = -1;
        tile->m_listIndex = -1;
        dclMain().m_listTile = nullptr;
        return DCL_OK;
    });
}

int32_t get_list_string(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length, int32_t index)
{
    return guarded([&] {
        if (length <= 0 || !buffer) return DCL_ERROR;
        ScreenObject* tile = tileOf(handle, key);
        if (!tile) return DCL_ERROR;
        std::string text;
        tile->GetListItem(text, index);
        copyOut(text, size_t(length) - 1, buffer, length, true);
        return DCL_OK;
    });
}

int32_t start_image(int32_t* handle, const char16_t* key)
{
    return guarded([&] {
        auto* image = dynamic_cast<ImageButton*>(tileOf(handle, key));
        if (!image) return DCL_ERROR;
        dclMain().m_imageTile = image;
        image->StartDrawing();
        return DCL_OK;
    });
}

namespace {
ImageButton* imageInProgress() { return dynamic_cast<ImageButton*>(dclMain().m_imageTile); }
}  // namespace

int32_t fill_image(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    return guarded([&] {
        ImageButton* image = imageInProgress();
        return image ? image->Fill(x, y, width, height, colour) : DCL_ERROR;
    });
}

int32_t vector_image(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    return guarded([&] {
        ImageButton* image = imageInProgress();
        return image ? image->Line(x1, y1, x2, y2, colour) : DCL_ERROR;
    });
}

int32_t slide_image(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* slide)
{
    return guarded([&] {
        ImageButton* image = imageInProgress();
        std::string name;
        if (image && slide && dcl::toAnsi(slide, name)) image->Slide(x, y, width, height, name);
        return DCL_OK;
    });
}

int32_t end_image()
{
    return guarded([&] {
        ImageButton* image = imageInProgress();
        if (!image) return DCL_ERROR;
        image->EndDrawing();
        dclMain().m_imageTile = nullptr;
        return DCL_OK;
    });
}

}  // namespace dclfn
