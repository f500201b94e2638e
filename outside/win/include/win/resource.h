// Resources of modules: string tables, dialog templates, menus, icons, bitmaps and raw data.
//
// A module's resources are one resource image that the resource compiler (orva-rc) builds from a resource
// script; the module exports it as `OrvaResources` (bytes) and `OrvaResourcesSize` (uint64_t). The image
// layout is below; the payloads of string tables, dialogs and menus have the Windows layouts (string
// blocks of 16 counted strings, DLGTEMPLATE/DLGTEMPLATEEX, the menu template), so code that reads a locked
// resource itself reads what it expects. Icons, bitmaps and cursors are the bytes of their files.
// docs/resources.md describes the script language, the image and the look-ups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)

#ifndef MAKELANGID
#define MAKELANGID(p, s) (static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(l) (static_cast<WORD>(static_cast<WORD>(l) & 0x3ff))
#define SUBLANGID(l) (static_cast<WORD>(static_cast<WORD>(l) >> 10))
#endif
#ifndef LANG_NEUTRAL
#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#endif

extern "C" {
// Name and type are numbers (MAKEINTRESOURCEW), "#123" for a number, or names (compared without regard
// to case). A null module is the program. The language of FindResourceW is the UI language (below);
// both fall back as described at win::setUiLanguage. Errors: ERROR_RESOURCE_DATA_NOT_FOUND (the module
// has no resources), ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_MOD_NOT_FOUND.
ORVA_WIN_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
ORVA_WIN_API HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The resource's bytes, read-only, valid while the module stays loaded.
ORVA_WIN_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
ORVA_WIN_API LPVOID LockResource(HGLOBAL data);
ORVA_WIN_API DWORD SizeofResource(HMODULE module, HRSRC resource);
// Nothing to free: resources stay mapped with their module. Returns FALSE, as on Windows.
ORVA_WIN_API BOOL FreeResource(HGLOBAL data);
// Windows rules: copies at most bufferMax - 1 characters and a terminator and returns the count; with
// bufferMax 0 stores a pointer to the read-only, unterminated string in the buffer (taken as a pointer
// variable) and returns its length; a missing string returns 0 and leaves the buffer untouched. The string
// of the UI language is taken; where that language lacks it, the next language of the fallback that has it.
ORVA_WIN_API INT LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, INT bufferMax);
}

namespace win {

// ---- The resource image (little-endian). A header, a directory of entries and a pool of names; the data
// of each resource lies at an 8-byte aligned offset. Offsets count from the start of the image.
constexpr char kResourceMagic[4] = {'O', 'R', 'E', 'S'};
constexpr uint16_t kResourceVersion = 1;
// In ResourceEntry::type and ::name: the value is an offset into the name pool, not a number. A pooled
// name is a uint16_t count and that many UTF-16 units, upper case.
constexpr uint32_t kResourceNamed = 0x80000000u;

struct ResourceImageHeader {
    char magic[4];         // "ORES"
    uint16_t version;      // kResourceVersion; an image of a later version is refused
    uint16_t headerSize;   // 32
    uint32_t imageSize;    // bytes of the whole image
    uint32_t entryCount;
    uint32_t entryOffset;  // the directory: entryCount ResourceEntry records
    uint32_t nameOffset;   // the name pool
    uint32_t nameSize;
    uint32_t reserved;     // 0
};
static_assert(sizeof(ResourceImageHeader) == 32);
static_assert(offsetof(ResourceImageHeader, imageSize) == 8);
static_assert(offsetof(ResourceImageHeader, entryOffset) == 16);

struct ResourceEntry {
    uint32_t type;         // 1..65535, or kResourceNamed | pool offset
    uint32_t name;         // likewise
    uint16_t language;     // LANGID
    uint16_t reserved;     // 0
    uint32_t dataOffset;
    uint32_t dataSize;
};
static_assert(sizeof(ResourceEntry) == 20);
static_assert(offsetof(ResourceEntry, language) == 8);
static_assert(offsetof(ResourceEntry, dataOffset) == 12);

// A resource number, or (number 0) a name.
struct ResourceId {
    uint16_t number = 0;
    std::u16string name;
    bool operator==(const ResourceId&) const = default;
};

struct ResourceItem {
    ResourceId type;
    ResourceId name;
    LANGID language = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Every resource of an image, after checking the whole image against its size; nullopt for a short,
// truncated or malformed image (with the reason in *error).
ORVA_WIN_API std::optional<std::vector<ResourceItem>> readResourceImage(const void* image, size_t size,
                                                                        std::string* error = nullptr);

// ---- The UI language of the look-ups: 0x0409 (English, United States) until set. Setting 0 restores it.
// A look-up in language L takes, in this order: L; L's primary language with the neutral sub-language;
// with the default sub-language; any other sub-language of it (lowest first); the neutral language; English
// (0x0409); any language (lowest first).
ORVA_WIN_API LANGID uiLanguage();
ORVA_WIN_API void setUiLanguage(LANGID language);

// ---- Dialog templates, as the UI framework creates dialogs from them.
struct DialogFont {
    uint16_t pointSize = 0;
    uint16_t weight = 0;   // DIALOGEX only
    uint8_t italic = 0;    // DIALOGEX only
    uint8_t charset = 0;   // DIALOGEX only
    std::u16string face;
};

struct DialogControl {
    uint32_t id = 0;             // a classic template keeps 16 bits (-1 reads 65535)
    std::u16string className;    // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" for the
                                 // predefined classes, else as written ("SysListView32", "msctls_trackbar32")
    std::u16string text;
    uint16_t textResource = 0;   // nonzero: the text is this resource number (a static's icon or bitmap)
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    bool extended = false;       // DIALOGEX
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    ResourceId menu;             // none: number 0 and no name
    ResourceId windowClass;      // none: number 0 and no name
    std::u16string caption;
    bool hasFont = false;        // DS_SETFONT (or DS_SHELLFONT) in the style
    DialogFont font;
    std::vector<DialogControl> controls;
};

// A DLGTEMPLATE or DLGTEMPLATEEX of at most `size` bytes (also one built in memory); nullopt when
// malformed or longer than size.
ORVA_WIN_API std::optional<DialogTemplate> parseDialogTemplate(const void* data, size_t size);

// ---- Menus. Flags are the Windows MF_ values; kMenuEnd is dropped, as the tree shows it.
constexpr uint16_t kMenuGrayed = 0x0001;
constexpr uint16_t kMenuDisabled = 0x0002;  // INACTIVE
constexpr uint16_t kMenuBitmap = 0x0004;
constexpr uint16_t kMenuChecked = 0x0008;
constexpr uint16_t kMenuPopup = 0x0010;
constexpr uint16_t kMenuBarBreak = 0x0020;
constexpr uint16_t kMenuBreak = 0x0040;
constexpr uint16_t kMenuEnd = 0x0080;
constexpr uint16_t kMenuOwnerDraw = 0x0100;
constexpr uint16_t kMenuSeparator = 0x0800;
constexpr uint16_t kMenuHelp = 0x4000;

struct MenuItem {
    uint16_t flags = 0;
    uint16_t id = 0;             // command id; 0 for pop-ups and separators
    std::u16string text;
    std::vector<MenuItem> items; // a pop-up's items
    bool isPopup() const { return (flags & kMenuPopup) != 0; }
    // Written as a separator, or (older templates) a plain item with no id and no text.
    bool isSeparator() const { return (flags & kMenuSeparator) || (!isPopup() && id == 0 && text.empty()); }
};

struct MenuTemplate {
    std::vector<MenuItem> items;
};

// A menu template (version 0) of at most `size` bytes; nullopt when malformed or nested deeper than 32.
ORVA_WIN_API std::optional<MenuTemplate> parseMenuTemplate(const void* data, size_t size);

// A string-table block: its 16 strings; nullopt when malformed.
ORVA_WIN_API std::optional<std::vector<std::u16string>> parseStringBlock(const void* data, size_t size);

// ---- Look-ups in a module (null: the program). Language 0: the UI language. The fallback of languages
// is that of setUiLanguage; loadString falls back string by string, like LoadStringW.
ORVA_WIN_API std::optional<DialogTemplate> findDialogTemplate(HMODULE module, UINT id, LANGID language = 0);
ORVA_WIN_API std::optional<DialogTemplate> findDialogTemplate(HMODULE module, LPCWSTR name, LANGID language = 0);
ORVA_WIN_API std::optional<MenuTemplate> findMenu(HMODULE module, UINT id, LANGID language = 0);
ORVA_WIN_API std::optional<MenuTemplate> findMenu(HMODULE module, LPCWSTR name, LANGID language = 0);
ORVA_WIN_API std::optional<std::u16string> loadString(HMODULE module, UINT id, LANGID language = 0);

}  // namespace win
