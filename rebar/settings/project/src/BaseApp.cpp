/*
 * Texts, resources, unit conversions and the stored defaults of the settings library. The helper
 * libraries are bound at run time, and without them the functions fall back to an empty text,
 * untouched resources or false. WriteStoredDefaults puts a store's image into the registry as a
 * length and its bytes; ReadStoredDefaults fetches both and leaves it to LoadStoreImage whether
 * they replace the caller's store.
 */
#include "BaseApp.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(CBaseApp, CWinApp)
END_MESSAGE_MAP()

CBaseApp::CBaseApp() : CWinApp(u"PvReoBase") {}

std::u16string CBaseApp::text(int32_t id)
{
    char16_t buffer[1024] = u"";
    // GetModuleHandleW adds no reference to the library, so there is nothing to free afterwards.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto fn = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            fn(kBaseTextGroup, id, buffer, 1024, 0, nullptr, 0);
    // Ends the string inside the buffer whatever the library wrote, so at most 1023 characters
    // come back.
    buffer[1023] = u'\0';
    return buffer;
}

void CBaseApp::loadText(CString& target, int32_t id) { target = text(id).c_str(); }

int UnitIndex(double factor)
{
    // The fallback for an unlisted factor, which must fit an int. A listed one is replaced below:
    // 39.37... is first 39, then 3.
    int index = static_cast<int>(factor);
    // The position in this array is the unit index, so its order has to match the cases of
    // UnitFactor.
    const double factors[] = {1.0, 100.0, 1000.0, kInchFactor, -1.0};
    for (int i = 0; i < 5; ++i)
        if (std::fabs(factor - factors[i]) < 1e-6) index = i;
    return index;
}

double UnitFactor(int index)
{
    switch (index) {
    case 0: return 1.0;
    case 1: return 100.0;
    case 2: return 1000.0;
    case 3: return kInchFactor;
    default: return -1.0;
    }
}

BaseResources::BaseResources()
{
    m_module = LoadLibraryW(kBaseResourceFile);
    if (!m_module) return;
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_module);
}

BaseResources::~BaseResources()
{
    if (!m_module) return;
    // The old handle goes back before the library is freed, so the current handle never names an
    // unloaded module. Nested objects must end in reverse order, since each restores the handle it
    // found.
    AfxSetResourceHandle(m_previous);
    FreeLibrary(m_module);
}

HICON LoadBaseIcon() { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kBaseIcon)); }

void PrepareBaseDialog(CWnd& dialog, UINT templateId, HICON icon)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kBaseTextGroup, static_cast<int32_t>(templateId));
    if (!icon) return;
    dialog.SetIcon(icon, TRUE);
    dialog.SetIcon(icon, FALSE);
}

std::u16string ShortScaleText(double value)
{
    std::u16string text = win::format(u"%.4f", value);
    // Stopping at the point protects the zeros before it: 50.0000 loses four zeros and the point,
    // and 50 stays instead of becoming 5.
    while (!text.empty()) {
        const char16_t c = text.back();
        if (c == u'.') {
            text.pop_back();
            break;
        }
        if (c != u'0') break;
        text.pop_back();
    }
    return text;
}

bool LoadStoreImage(const uint8_t* bytes, size_t size, TZDataStore& store)
{
    if (!bytes || size < 2 * sizeof(int32_t) || size > kStoredImageLimit) return false;
    // Copied out because the bytes need not be aligned for an int32_t.
    int32_t head[2] = {0, 0};
    std::memcpy(head, bytes, sizeof head);
    if (head[0] != 1 || (head[1] != 1 && head[1] != 2)) return false;
    TZMemFiler image;
    if (!image.allocBuffer(static_cast<uint32_t>(size))) return false;
    std::memcpy(image.getBuffer(), bytes, size);
    image.seek(0, 0);
    // A damaged image would leave zeros (units of 0) in the fields it lacks; one with bytes left over is
    // not one store either.
    TZDataStore stored;
    if (!stored.load(image) || image.failed() || image.tell() != static_cast<int32_t>(size)) return false;
    // Reached only after all checks; loading into a local store first is what keeps the caller's
    // store unchanged on failure.
    store.copyFrom(stored);
    return true;
}

bool ReadStoredDefaults(TZDataStore& store)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.GetTzBin || !registry.openTzKey(u"MOBRELUNITS", nullptr)) return false;
    bool loaded = false;
    uint32_t length = 0;
    // The length is checked before it sizes the vector, so a damaged value cannot ask for a huge
    // allocation, and ruling out 0 keeps `length - 1` from wrapping.
    if (ReadExactBin(registry, u"LENDATA", &length, sizeof length) && length != 0 && length <= kStoredImageLimit) {
        std::vector<uint8_t> image(length);
        // The library reads a shorter value into the front of the buffer and refuses a longer one: a value
        // of exactly `length` bytes is one that fits `length` and not `length - 1`.
        if ((length == 1 || !registry.GetTzBin(u"DATACOMMON", image.data(), length - 1)) &&
            registry.GetTzBin(u"DATACOMMON", image.data(), length))
            loaded = LoadStoreImage(image.data(), image.size(), store);
    }
    registry.CloseTzKey();
    return loaded;
}

bool WriteStoredDefaults(const TZDataStore& store)
{
    TZMemFiler image;
    // The image is complete before the registry is opened, so a failed save leaves the stored
    // defaults alone.
    if (!store.save(image) || image.failed()) return false;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.openTzKey(u"MOBRELUNITS", nullptr)) return false;
    const uint32_t length = static_cast<uint32_t>(image.getSize());
    // The length goes first, and the bytes are not written if that fails. The reader takes the
    // bytes only when their size equals this length.
    const bool written = registry.SetTzBin(u"LENDATA", &length, sizeof length) &&
                         registry.SetTzBin(u"DATACOMMON", image.getBuffer(), length);
    registry.CloseTzKey();
    return written;
}
