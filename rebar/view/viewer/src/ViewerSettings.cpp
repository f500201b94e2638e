/*
 * Keeps the viewer's settings, the dialog's placement and a second rectangle in the registry under
 * HKEY_CURRENT_USER. Tables pair each value name with the member or edge it belongs to, and
 * loading and storing walk the same table, so a new value needs one new row. Loading accepts a
 * value only with the expected type and size and otherwise keeps the default. Storing returns no
 * result, so a failed write goes unreported.
 */
#include "ViewerSettings.h"

#include <algorithm>
#include <cstring>

#include "win/registry.h"

namespace {

constexpr const char16_t* kSettingsKey = u"Software\\Yldon\\PvReoViewEx\\SETTINGS";
constexpr const char16_t* kPositionKey = u"Software\\Yldon\\PvReoViewEx\\POSITION";

// The one list of the values in SETTINGS: reader and writer walk it alike.
struct Field {
    const char16_t* name;
    int32_t ViewerSettings::*number;  // or
    float* (*floats)(ViewerSettings&);
    DWORD floatCount;
};

// one and four turn a member into a plain function, so a single float and an array of four fit the
// same column of the table.
template <float ViewerSettings::*Member>
float* one(ViewerSettings& s) { return &(s.*Member); }
template <float (ViewerSettings::*Member)[4]>
float* four(ViewerSettings& s) { return s.*Member; }

const Field kFields[] = {
    {u"2D", &ViewerSettings::show2D, nullptr, 0},
    {u"3D", &ViewerSettings::show3D, nullptr, 0},
    {u"DRVTYPE", &ViewerSettings::drawMode, nullptr, 0},
    {u"PANORZOOM", &ViewerSettings::panOrZoom, nullptr, 0},
    {u"ANTIALIASING", &ViewerSettings::lineSmoothing, nullptr, 0},
    {u"ENABLEANTITRA", &ViewerSettings::blending, nullptr, 0},
    {u"DISPLAYLIST", &ViewerSettings::displayLists, nullptr, 0},
    {u"READFROMACAD", &ViewerSettings::readFromAcad, nullptr, 0},
    {u"BACKCOLOR", &ViewerSettings::backColor, nullptr, 0},
    {u"DEGRADATION", &ViewerSettings::degradation, nullptr, 0},
    {u"DENSITY", &ViewerSettings::density, nullptr, 0},
    {u"FRAMERATE", &ViewerSettings::frameRate, nullptr, 0},
    {u"FOG", &ViewerSettings::fog, nullptr, 0},
    {u"FOGTYPE", &ViewerSettings::fogType, nullptr, 0},
    {u"FOGST", nullptr, one<&ViewerSettings::fogStart>, 1},
    {u"FOGEND", nullptr, one<&ViewerSettings::fogEnd>, 1},
    {u"FOGDEN", nullptr, one<&ViewerSettings::fogDensity>, 1},
    {u"FOGCOL", nullptr, four<&ViewerSettings::fogColor>, 4},
    {u"LIGHT_DIFFUSE", nullptr, four<&ViewerSettings::lightDiffuse>, 4},
    {u"LIGHT_AMBIENT", nullptr, four<&ViewerSettings::lightAmbient>, 4},
    {u"LIGHT_SPECULAR", nullptr, four<&ViewerSettings::lightSpecular>, 4},
};

bool isBackColor(const Field& f) { return f.number == &ViewerSettings::backColor; }

// A value of exactly this type and size, else nothing.
bool readValue(HKEY key, const char16_t* name, DWORD wanted, void* out, DWORD size) {
    // The first query asks for type and size without data. The value may change before the second,
    // so its length is checked again. On false, out may hold anything, and callers use it only
    // after true.
    DWORD type = 0, got = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &got) != ERROR_SUCCESS) return false;
    if (type != wanted || got != size) return false;
    DWORD length = size;
    return RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(out), &length) == ERROR_SUCCESS &&
           length == size;
}

}  // namespace

ViewerSettings LoadViewerSettings() {
    ViewerSettings s;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (const Field& f : kFields) {
            if (f.number) {
                int32_t v = 0;
                if (readValue(key, f.name, REG_DWORD, &v, sizeof v)) s.*f.number = v;
            } else {
                // Four is the largest floatCount in the table; a row with more would need a larger
                // buffer here.
                float v[4];
                const DWORD size = f.floatCount * sizeof(float);
                if (readValue(key, f.name, REG_BINARY, v, size)) std::memcpy(f.floats(s), v, size);
            }
        }
        RegCloseKey(key);
    }
    // Applied even when the key is missing, so the frame rate is within its limits on every
    // return.
    s.frameRate = std::clamp(s.frameRate, kMinFrameRate, kMaxFrameRate);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPositionKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        WINDOWPLACEMENT p{};
        // The structure's own length field must match too, as SetWindowPlacement requires it.
        // Otherwise hasPlacement is not set here and the dialog does not apply a placement.
        if (readValue(key, u"PLACEMENT", REG_BINARY, &p, sizeof p) && p.length == sizeof p) {
            s.placement = p;
            s.hasPlacement = true;
        }
        RegCloseKey(key);
    }
    return s;
}

void StoreViewerSettings(const ViewerSettings& settings) {
    // A copy, because the floats functions take a ViewerSettings that is not const.
    ViewerSettings s = settings;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        for (const Field& f : kFields) {
            if (f.number) {
                // The colour stored earlier stays in the registry, ready for when readFromAcad is
                // switched off.
                if (isBackColor(f) && s.readFromAcad != 0) continue;
                const int32_t v = s.*f.number;
                RegSetValueExW(key, f.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
            } else {
                RegSetValueExW(key, f.name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(f.floats(s)),
                               f.floatCount * sizeof(float));
            }
        }
        RegCloseKey(key);
    }
    // Without a placement the stored one is left as it is.
    if (!s.hasPlacement) return;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kPositionKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, u"PLACEMENT", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&s.placement),
                       sizeof s.placement);
        RegCloseKey(key);
    }
}

namespace {

constexpr const char16_t* kPropertiesKey = u"Software\\Yldon\\PvReoViewEx\\PROPERTIESPOS";

// Stored numbers are any 32-bit values: edges and sizes add up modulo 2^32, as the window system's would.
LONG wrapped(LONG a, int64_t b) {
    return static_cast<LONG>(static_cast<uint32_t>(static_cast<int64_t>(a) + b));
}

// The one list of PROPERTIESPOS: the value and how it maps to and from the rectangle.
struct RectField {
    const char16_t* name;
    LONG (*get)(const RECT&);
    void (*set)(RECT&, LONG);
};
// The value Width holds bottom minus top, and Height right minus left; get and set must keep the
// same pairing, or a rectangle would come back with its sides exchanged. On loading, set puts the
// size itself into the far edge for the time being.
const RectField kRectFields[] = {
    {u"X", [](const RECT& r) { return r.left; }, [](RECT& r, LONG v) { r.left = v; }},
    {u"Y", [](const RECT& r) { return r.top; }, [](RECT& r, LONG v) { r.top = v; }},
    // Negated in 64 bits: an edge stored as the lowest number has no 32-bit negative.
    {u"Width", [](const RECT& r) { return wrapped(r.bottom, -int64_t{r.top}); }, [](RECT& r, LONG v) { r.bottom = v; }},
    {u"Height", [](const RECT& r) { return wrapped(r.right, -int64_t{r.left}); }, [](RECT& r, LONG v) { r.right = v; }},
};

}  // namespace

RECT LoadPropertiesRect() {
    // A value that is missing or of the wrong type counts as 0, so with nothing stored the result
    // is an empty rectangle at 0, 0.
    RECT stored{0, 0, 0, 0};
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPropertiesKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (const RectField& f : kRectFields) {
            int32_t v = 0;
            if (readValue(key, f.name, REG_DWORD, &v, sizeof v)) f.set(stored, v);
        }
        RegCloseKey(key);
    }
    // Width and Height were read as the sizes they hold; the rectangle's far edges follow from them.
    RECT r = stored;
    // With top 50 and bottom 250, Width was stored as 200, and 50 + 200 gives 250 again.
    r.bottom = wrapped(stored.top, stored.bottom);
    r.right = wrapped(stored.left, stored.right);
    return r;
}

void StorePropertiesRect(const RECT& rect) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kPropertiesKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    for (const RectField& f : kRectFields) {
        const int32_t v = f.get(rect);
        RegSetValueExW(key, f.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }
    RegCloseKey(key);
}
