// Listeners of the image cache: a chain of monitors told of every change, and the trace lines of swapping.
#pragma once

#include <cstdint>

class CMirenBitmapCashBase;
class CMirenBitmapData;

class IMirenMonitor {
public:
    virtual void OnImageListChanged() = 0;
    virtual void OnImageReferenceChanged(CMirenBitmapCashBase* entry) = 0;
    virtual void OnProxiesChanged(CMirenBitmapCashBase* entry) = 0;
    virtual void OnTraceMessage(uint32_t id, uint32_t clock, const char16_t* text, uint8_t flag, uint32_t extra) = 0;
    virtual void OnDrawBegin(const void* request, double width, double height) = 0;
    virtual void OnDrawEnd(const void* request) = 0;
    virtual void OnImageMemoryChanged(CMirenBitmapCashBase* entry) = 0;
    virtual void OnBitmapDataChanged(CMirenBitmapData* data) = 0;

    // The next monitor of the chain; set by RegisterMonitor.
    IMirenMonitor* m_nextMonitor = nullptr;

protected:
    ~IMirenMonitor() = default;
};

// The newest monitor is told first. Unregistering one that is not in the chain changes nothing.
void RegisterMonitor(IMirenMonitor* monitor);
void UnregisterMonitor(IMirenMonitor* monitor);
bool HasMonitors();

void BroadcastImageListChanged();
void BroadcastImageReferenceChanged(CMirenBitmapCashBase* entry);
void BroadcastProxiesChanged(CMirenBitmapCashBase* entry);
void BroadcastImageMemoryChanged(CMirenBitmapCashBase* entry);
void BroadcastBitmapDataChanged(CMirenBitmapData* data);
void BroadcastDrawBegin(const void* request, double width, double height);
void BroadcastDrawEnd(const void* request);
// One clock value for every monitor; flag and extra 0.
void BroadcastTrace(uint32_t id, const char16_t* text);
// After a data object's pixels went to, or came back from, its swap file. Nothing is formatted while no
// monitor listens.
void TraceSwappedOut(CMirenBitmapData* data);
void TraceSwappedIn(CMirenBitmapData* data);

// The debug dumps on the command line; nothing while no image is open.
void DumpFull();
void DumpMemory();
