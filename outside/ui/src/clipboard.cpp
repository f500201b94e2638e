// The process clipboard over global memory blocks.
#include "ui/clipboard.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Bytes behind one global memory handle. The handle is the address of this Block, not of its
// bytes, so the memory has to be reached through GlobalLock.
struct Block {
    std::vector<unsigned char> bytes;
};

struct Clipboard {
    std::mutex mutex;
    std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
    std::map<UINT, HGLOBAL> data;
    bool open = false;
};

Clipboard& board() {
    // Created on first use and never destroyed, so the clipboard stays usable while other static
    // objects are being torn down.
    static Clipboard* c = new Clipboard;
    return *c;
}

// The caller must hold the mutex. The pointer is good only until the block is erased, so it should
// not outlive that lock.
Block* block(HGLOBAL h) {
    auto it = board().blocks.find(h);
    return it == board().blocks.end() ? nullptr : it->second.get();
}

void freeLocked(HGLOBAL h) { board().blocks.erase(h); }

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
    auto b = std::make_unique<Block>();
    b->bytes.assign(bytes ? bytes : 1, 0);
    HGLOBAL h = b.get();
    std::lock_guard lock(board().mutex);
    // The handle was read from b before this move, which leaves b empty.
    board().blocks[h] = std::move(b);
    return h;
}

LPVOID GlobalLock(HGLOBAL h) {
    std::lock_guard lock(board().mutex);
    Block* b = block(h);
    return b ? b->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL h) {
    (void)h;
    return FALSE;  // no lock count is kept: the block is unlocked after every call
}

size_t GlobalSize(HGLOBAL h) {
    std::lock_guard lock(board().mutex);
    Block* b = block(h);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    std::lock_guard lock(board().mutex);
    if (!block(h)) return h;
    freeLocked(h);
    return nullptr;
}

BOOL OpenClipboard(HWND) {
    std::lock_guard lock(board().mutex);
    if (board().open) return FALSE;
    board().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard lock(board().mutex);
    bool was = board().open;
    board().open = false;
    return was ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
    std::lock_guard lock(board().mutex);
    if (!board().open) return FALSE;
    for (auto& [format, h] : board().data) freeLocked(h);
    board().data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    std::lock_guard lock(board().mutex);
    // The clipboard takes only handles that GlobalAlloc made and that are still alive. A null
    // return means ownership stayed with the caller.
    if (!board().open || !block(data)) return nullptr;
    auto it = board().data.find(format);
    // From a successful call on, the clipboard owns the block, so the one it replaces is freed
    // here. Setting the same handle again must not free it.
    if (it != board().data.end() && it->second != data) freeLocked(it->second);
    board().data[format] = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    std::lock_guard lock(board().mutex);
    if (!board().open) return nullptr;
    auto it = board().data.find(format);
    return it == board().data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    std::lock_guard lock(board().mutex);
    return board().data.count(format) ? TRUE : FALSE;
}

}  // extern "C"

namespace ui::detail {

std::u16string clipboardText(HWND owner) {
    std::u16string text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        // The mutex is not recursive, so it is taken only after GetClipboardData has released it,
        // and is given up before CloseClipboard takes it again.
        std::lock_guard lock(board().mutex);
        if (Block* b = block(h))
            for (size_t i = 0; i + 1 < b->bytes.size(); i += 2) {
                // Low byte first: 0x41, 0x00 gives u'A'. An odd last byte is never read, and a
                // block without a terminator ends at its size.
                char16_t c = static_cast<char16_t>(b->bytes[i] | (b->bytes[i + 1] << 8));
                if (c == 0) break;
                text += c;
            }
    }
    CloseClipboard();
    return text;
}

void setClipboardText(HWND owner, const std::u16string& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    // Two bytes a character plus the terminator: "Hi" takes (2 + 1) * 2 = 6 bytes. GlobalAlloc
    // fills with zeros, so the loop below need not write the terminator.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (size_t i = 0; i < text.size(); ++i) {
        p[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        p[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    GlobalUnlock(h);
    if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);
    CloseClipboard();
}

}  // namespace ui::detail
