// What PvReoInfo.orx exports beside its C functions: the monitor, the list window and the document
// reactor, so that whoever switches the bar information on reaches them by their C++ names.
#pragma once

#define PVREOINFO_API __attribute__((visibility("default")))

class YlRcInputPointMonitor;
class YlRcInfo1;
struct InfoColumnTable;

// The module-wide state: the one monitor, the list window (null when closed) and the column table.
PVREOINFO_API YlRcInputPointMonitor& infoMonitor();
PVREOINFO_API YlRcInfo1* infoWindow();
PVREOINFO_API InfoColumnTable& infoColumns();
// Deletes the list window when there is one and forgets it.
PVREOINFO_API void closeInfoWindow();
