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

// The rows of the open list window; both do nothing without one. Row 0 deletes the rows before it; the
// length is shown with three decimals.
PVREOINFO_API void showInfoRow(int row, const char16_t* mark, const char16_t* diameter, const char16_t* length,
                               const char16_t* material, const char16_t* name, const char16_t* element,
                               const char16_t* total, const char16_t* materialName, const char16_t* inElement);
PVREOINFO_API void clearInfoRows();
