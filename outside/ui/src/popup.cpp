// Window classes registered by their styles for pop-ups made at run time.
#include "ui/popup.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "win/text.h"

// Equal arguments give equal names, so a repeated call finds the name in the list and returns the
// same pointer without registering again.
const char16_t* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex lock;
    static std::deque<std::u16string> names;  // stable addresses
    char text[96];
    std::snprintf(text, sizeof text, "OrvaAfx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    const std::u16string name = win::utf8ToUtf16(text);
    std::lock_guard<std::mutex> guard(lock);
    for (const std::u16string& known : names)
        if (known == name) return known.c_str();
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = classStyle;
    c.lpfnWndProc = DefWindowProcW;
    c.hCursor = cursor;
    c.hbrBackground = background;
    c.hIcon = icon;
    // Stored before registering, so the class name points at the deque's own string. Adding or
    // removing at the end leaves the other strings in place.
    names.push_back(name);
    c.lpszClassName = names.back().c_str();
    WNDCLASSEXW known{};
    if (!GetClassInfoExW(nullptr, c.lpszClassName, &known) && !RegisterClassExW(&c)) {
        // Forgets the name, so a later call tries to register it again.
        names.pop_back();
        return nullptr;
    }
    return names.back().c_str();
}
