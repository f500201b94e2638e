// The scene graph's error object, its resource library and the shared resource folder.
//
// Error ids: 1002 memory, 1003 index, 1004 class registration, 1005 resource library not loaded or no
// module, 1006 no library; 1007 and 1008 the viewer bridge's (faceting plug-in or dialog library not
// loaded). Their texts, the message box title (strings 1 and 1000) and the message layout
// (string 1001: the message, three detail texts and a number) come from "GLOBJECT.GLR".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/resource.h"

class GLException {
public:
    GLException(int32_t id, const char16_t* detail1 = nullptr, const char16_t* detail2 = nullptr,
                const char16_t* detail3 = nullptr, int32_t number = 0);
    GLException(const GLException&) = default;
    GLException& operator=(const GLException&) = default;
    virtual ~GLException() = default;

    // Shows the message in a message box; the layout of "GLOBJECT.GLR" is used only when its conversions
    // are four texts and a number, else "%s\n%s\n%d" with the message, the third detail and the number.
    // Returns the box's answer.
    int showMessage(HWND owner, UINT style) const;
    // The text showMessage shows.
    std::u16string text() const;

    int32_t getId() const { return id; }
    const char16_t* getMessage() const { return message.c_str(); }
    const char16_t* getDetail1() const { return detail1.c_str(); }
    const char16_t* getDetail2() const { return detail2.c_str(); }
    const char16_t* getCaption() const { return caption ? caption->c_str() : nullptr; }
    const char16_t* getFormat() const { return format ? format->c_str() : nullptr; }

private:
    std::u16string detail2;
    std::u16string detail1;
    std::u16string message;
    std::optional<std::u16string> caption;
    std::u16string detail3;
    std::optional<std::u16string> format;
    int32_t number = 0;
    int32_t id = 0;
};

// Whether a layout takes exactly four texts and then one number (%s %s %s %s %d, with flags, widths and
// precisions, but no '*' and no other conversion).
bool IsMessageLayout(const char16_t* format);

// A resource library for the length of a scope, optionally made MFC's current resource module meanwhile.
class GLResourceSupp {
public:
    // Raises GLException 1006: there is no library.
    GLResourceSupp();
    // An already loaded module; GLException 1005 for a null handle.
    GLResourceSupp(HMODULE module, bool switchResources);
    // Loads the library by its bare name; failing that, from the folder of the loaded module `moduleName`
    // when one is given, else from the shared resource folder. GLException 1005 when none loads.
    GLResourceSupp(const char16_t* fileName, bool switchResources, const char16_t* moduleName = nullptr);
    GLResourceSupp(const GLResourceSupp&) = delete;
    GLResourceSupp& operator=(const GLResourceSupp&) = delete;
    virtual ~GLResourceSupp();

    // The resource loaded (FindResourceW, LoadResource), or null; its size in *size when asked.
    HGLOBAL findResource(UINT id, const char16_t* type, DWORD* size = nullptr) const;
    HGLOBAL findResource(const char16_t* name, const char16_t* type, DWORD* size = nullptr) const;
    HMODULE getModule() const { return module; }

    static HINSTANCE getResourceHandle();
    static void setResourceHandle(HINSTANCE handle);

private:
    HMODULE library = nullptr;         // loaded by this object
    HMODULE module = nullptr;          // the module whose resources are read
    HINSTANCE previousHandle = nullptr;
    bool switchResources = false;
};

// "<common files folder>\Yldon Shared\<file name>", with the folder from the local machine's
// "CommonFilesDir"; nothing when the setting is missing or the result is longer than 260 characters.
std::optional<std::u16string> GetSharedFilePath(const char16_t* fileName);
