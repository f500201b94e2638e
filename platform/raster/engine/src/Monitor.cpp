/*
 * Tells registered monitors about changes in the image cache and prints the debug dumps. The
 * monitors are linked through their own m_nextMonitor, so the chain allocates nothing, and a
 * broadcast walks it under one lock. The swap traces build their text and then go out through
 * BroadcastTrace like other messages. The dumps do not use the chain: they walk the open images
 * under the registry lock.
 */
#include "Monitor.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "BitmapData.h"
#include "ImageCache.h"
#include "sds.h"
#include "win/text.h"
#include "win/timer.h"

namespace {
// The broadcasts walk the chain from any thread under its lock, so that a monitor taken out of it (the
// monitor window as it closes, before it is deleted) is called no more once UnregisterMonitor returns.
std::atomic<IMirenMonitor*> g_chain{nullptr};  // read without the lock to skip work while nobody listens

// Recursive, so that a monitor may broadcast or register from within a callback on the same thread
// without blocking itself.
std::recursive_mutex& chainLock()
{
    static auto* lock = new std::recursive_mutex;  // outlives the static objects that broadcast as they go
    return *lock;
}

template <typename F>
void forEach(F&& call)
{
    std::lock_guard lock(chainLock());
    // The link is read after the call returns, so a monitor must still exist when its own callback
    // ends.
    for (IMirenMonitor* m = g_chain; m; m = m->m_nextMonitor) call(m);
}
}  // namespace

void RegisterMonitor(IMirenMonitor* monitor)
{
    if (!monitor) return;
    std::lock_guard lock(chainLock());
    // A monitor must not be in the chain already: linking it twice would close the chain into a
    // ring and the walk would not end.
    monitor->m_nextMonitor = g_chain;
    g_chain = monitor;
}

void UnregisterMonitor(IMirenMonitor* monitor)
{
    std::lock_guard lock(chainLock());
    if (!monitor) return;
    if (g_chain == monitor) {
        g_chain = monitor->m_nextMonitor;
        monitor->m_nextMonitor = nullptr;
        return;
    }
    for (IMirenMonitor* m = g_chain; m; m = m->m_nextMonitor) {
        // Looks one link ahead, because the predecessor's link has to change and the chain has no
        // way back.
        if (m->m_nextMonitor == monitor) {
            m->m_nextMonitor = monitor->m_nextMonitor;
            monitor->m_nextMonitor = nullptr;
            return;
        }
    }
}

// Only a hint, since the answer may be outdated at once. A broadcast to an empty chain does
// nothing, so callers lose no more than some formatting work.
bool HasMonitors() { return g_chain != nullptr; }

void BroadcastImageListChanged() { forEach([](IMirenMonitor* m) { m->OnImageListChanged(); }); }
void BroadcastImageReferenceChanged(CMirenBitmapCashBase* e) { forEach([e](IMirenMonitor* m) { m->OnImageReferenceChanged(e); }); }
void BroadcastProxiesChanged(CMirenBitmapCashBase* e) { forEach([e](IMirenMonitor* m) { m->OnProxiesChanged(e); }); }
void BroadcastImageMemoryChanged(CMirenBitmapCashBase* e) { forEach([e](IMirenMonitor* m) { m->OnImageMemoryChanged(e); }); }
void BroadcastBitmapDataChanged(CMirenBitmapData* d) { forEach([d](IMirenMonitor* m) { m->OnBitmapDataChanged(d); }); }
void BroadcastDrawBegin(const void* r, double w, double h) { forEach([=](IMirenMonitor* m) { m->OnDrawBegin(r, w, h); }); }
void BroadcastDrawEnd(const void* r) { forEach([r](IMirenMonitor* m) { m->OnDrawEnd(r); }); }

void BroadcastTrace(uint32_t id, const char16_t* text)
{
    const uint32_t now = static_cast<uint32_t>(win::clockNow());
    forEach([&](IMirenMonitor* m) { m->OnTraceMessage(id, now, text, 0, 0); });
}

void TraceSwappedOut(CMirenBitmapData* data)
{
    // Gives null for a null pointer and for data of another class, which has no swap file to
    // report; both are passed over.
    auto* cached = dynamic_cast<CMirenBitmapCashedData*>(data);
    if (!g_chain || !cached) return;
    // The low 32 bits of the address serve as the id: 0x7FF612345678 becomes 0x12345678.
    const uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
    const std::u16string text = win::format(u"0x%X data are stored to %s (%u bytes)", id,
                                            cached->SwapFileName().c_str(), cached->MappedSize());
    BroadcastTrace(id, text.c_str());
}

void TraceSwappedIn(CMirenBitmapData* data)
{
    auto* cached = dynamic_cast<CMirenBitmapCashedData*>(data);
    if (!g_chain || !cached) return;
    const uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
    const std::u16string text = win::format(u"0x%X data are restored from %s", id, cached->SwapFileName().c_str());
    BroadcastTrace(id, text.c_str());
}

void DumpFull()
{
    ImageRegistryLock lock;
    if (!ImageRegistry()) return;
    for (CMirenBitmapCashBase* entry : *ImageRegistry()) entry->DumpDebugInfo();
}

void DumpMemory()
{
    ImageRegistryLock lock;
    if (!ImageRegistry()) return;
    std::vector<DebugInfoItem> items;
    for (CMirenBitmapCashBase* entry : *ImageRegistry()) entry->CollectDebugInfo(items);
    std::sort(items.begin(), items.end(), [](const DebugInfoItem& a, const DebugInfoItem& b) {
        // Highest count first, equal counts by text in descending order: 5 "b", 5 "a", 3 "c".
        return a.count != b.count ? a.count > b.count : a.text > b.text;
    });
    for (const DebugInfoItem& item : items)
        sds_prompt(win::format(u"      %8d: %s\n", item.count, item.text.c_str()).c_str());
}
