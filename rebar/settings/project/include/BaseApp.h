// The frame of the project settings library PvReoBase.dll: its application object, the texts of group 12,
// the unit indexes, the resource library each window-showing entry point holds for its call, what every
// dialog does when it starts, and the stored defaults of new drawings ("MOBRELUNITS").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TZDataStore.h"
#include "ui/afx.h"

class TZDataStore;

// The library's module state, whose resource handle the entry points set; no start-up work of its own.
class CBaseApp : public CWinApp {
public:
    CBaseApp();
    // Text `id` of group 12, at most 1024 characters; empty while PvReoODBC.dll is not loaded (it is never
    // loaded from here) or lacks tzODBCStringW.
    static void loadText(CString& text, int32_t id);
    static std::u16string text(int32_t id);

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kBaseResourceFile = u"PvReoBase.tzr";
inline constexpr int32_t kBaseTextGroup = 12;
inline constexpr int32_t kBaseIcon = 106;
// The inch as units per metre.
inline constexpr double kInchFactor = 39.37007874015748;

// The unit index of a factor: 0 m, 1 cm, 2 mm, 3 inch, 4 the special metre format (-1), each within 1e-6
// (strictly); any other factor gives its own value truncated toward zero.
int UnitIndex(double factor);
// The factor of a unit index; -1 for any index but 0 to 3.
double UnitFactor(int index);

// PvReoBase.tzr made the module's resource source for the object's life; the previous source is put back
// and the library freed at the end.
class BaseResources {
public:
    BaseResources();
    BaseResources(const BaseResources&) = delete;
    BaseResources& operator=(const BaseResources&) = delete;
    ~BaseResources();
    bool isLoaded() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

// Icon 106 of the current resource library.
HICON LoadBaseIcon();
// The dialog's texts from the text database (group 12, its template id; only when PvReoODBC.dll is loaded
// already) and, when given, the icon as its large and small icon.
void PrepareBaseDialog(CWnd& dialog, UINT templateId, HICON icon);

// A number printed with four decimals and shortened: trailing zeros go, and the point with them when
// nothing follows it (50.0000 -> 50, 12.5000 -> 12.5).
std::u16string ShortScaleText(double value);

// A whole store image as its save operation writes it (version 1 or 2, every byte read): loaded into
// `store`; anything else leaves `store` as it was and answers false.
bool LoadStoreImage(const uint8_t* bytes, size_t size, TZDataStore& store);
// The settings of new drawings from "MOBRELUNITS" of the registry library in PvReoBase.dll's folder:
// loaded into `store` only when "DATACOMMON" holds exactly "LENDATA" bytes (at most kStoredImageLimit)
// that read completely as a whole store; else `store` keeps what it had. False when nothing was loaded.
bool ReadStoredDefaults(TZDataStore& store);
// Writes the store's image as "LENDATA" and "DATACOMMON"; false when the registry cannot be reached.
bool WriteStoredDefaults(const TZDataStore& store);
