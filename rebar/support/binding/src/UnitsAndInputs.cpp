#include "UnitsAndInputs.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "CallFunctions.h"
#include "DllArray.h"
#include "TZDataStore.h"
#include "win/module.h"

namespace {
thread_local UnitsAndInputs::SettingsPass* g_settingsPass = nullptr;

// The base plug-in's exports as this module first bound them, by the member each goes to, kept while the
// module cache holds what it handed out then: the many short-lived objects of a build take them from here,
// with no look-up by name. A load or a give-back in the cache drops them all.
class BoundExports {
public:
    // The plug-in they were bound from, or null when the cache changed since.
    HMODULE module(const DllArray& cache) const
    {
        if (m_changes.load(std::memory_order_acquire) != cache.changes()) return nullptr;
        return m_module.load(std::memory_order_relaxed);
    }
    void restart(HMODULE module, const DllArray& cache)
    {
        m_changes.store(kNone, std::memory_order_release);
        for (std::atomic<void*>& fn : m_fns) fn.store(nullptr, std::memory_order_relaxed);
        m_module.store(module, std::memory_order_relaxed);
        m_changes.store(cache.changes(), std::memory_order_release);
    }
    void* get(size_t slot) const { return m_fns[slot].load(std::memory_order_relaxed); }
    void put(size_t slot, void* fn) { m_fns[slot].store(fn, std::memory_order_relaxed); }

    static constexpr size_t kSlots = sizeof(UnitsAndInputs) / sizeof(void*);

private:
    static constexpr unsigned long long kNone = ~0ull;
    std::atomic<unsigned long long> m_changes{kNone};
    std::atomic<HMODULE> m_module{nullptr};
    std::atomic<void*> m_fns[kSlots] = {};
};

BoundExports g_bound;
}  // namespace

UnitsAndInputs::SettingsPass::SettingsPass() : m_outer(g_settingsPass) { g_settingsPass = this; }

UnitsAndInputs::SettingsPass::~SettingsPass() { g_settingsPass = m_outer; }

UnitsAndInputs::UnitsAndInputs(TZDataStore* settings)
    : TZinitGet(nullptr), TZgetAngle(nullptr), TZgetDist(nullptr), TZgetDistScale(nullptr),
      RozmerProUlozeni(nullptr), RozmerProNacteni(nullptr), RozmerProNacteniC(nullptr),
      RozmerTextuProUlozeni(nullptr), RozmerTextuProNacteni(nullptr), RozmerTextuProUlozeniAcad(nullptr),
      RozmerTextuProNacteniAcad(nullptr), RozmerTextuAcad2XL(nullptr), RozmerTextuKotyProUlozeni(nullptr),
      RozmerTextuKotyProNacteni(nullptr), RozmerTextuKotyProNacteniDle(nullptr), RozmerTextuKotyProAcad(nullptr), RozmerTextuKotyZAcadu(nullptr),
      GetTextUnits(nullptr), GetDrawUnits(nullptr), GetDimUnits(nullptr), FormatujString(nullptr),
      FormatujDouble(nullptr), GetSettingPtr(nullptr), SetSettingPtr(nullptr), module(nullptr),
      notedSettings(nullptr)
{
    if (!settings) return;
    notedSettings = getSettingPtr();
    if (notedSettings && notedSettings != settings) {
        // The base plug-in copies a handed record into its own, so the earlier values need a copy.
        m_savedSettings = std::make_unique<TZDataStore>();
        m_savedSettings->copyFrom(*notedSettings);
    }
    setSettingPtr(settings);
}

UnitsAndInputs::~UnitsAndInputs()
{
    if (notedSettings) setSettingPtr(m_savedSettings ? m_savedSettings.get() : notedSettings);
}

bool UnitsAndInputs::bindGroup(std::initializer_list<std::pair<const char*, void*>> exports)
{
    // Mostly all are bound already: the object's own members answer, the cache is not asked.
    bool unbound = !module;
    for (const auto& entry : exports) {
        void* current = nullptr;
        std::memcpy(&current, entry.second, sizeof current);
        unbound = unbound || !current;
    }
    if (!unbound) return true;
    DllArray& cache = GetDllArray();
    HMODULE kept = g_bound.module(cache);
    if (!kept) {
        // Retried at every use while the plug-in is missing.
        kept = cache.getDll(u"PvReoBase.orx");
        if (kept) g_bound.restart(kept, cache);
    }
    if (!module) module = kept;
    if (!module) return false;
    for (const auto& [name, member] : exports) {
        void* current = nullptr;
        std::memcpy(&current, member, sizeof current);
        if (current) continue;
        // An object bound before the cache changed keeps its own module and looks up in it.
        const size_t slot =
            static_cast<size_t>(static_cast<char*>(member) - reinterpret_cast<char*>(this)) / sizeof(void*);
        void* fn = module == kept && slot < BoundExports::kSlots ? g_bound.get(slot) : nullptr;
        if (!fn) {
            fn = reinterpret_cast<void*>(cache.getProc(module, name));
            if (fn && module == kept && slot < BoundExports::kSlots) g_bound.put(slot, fn);
        }
        std::memcpy(member, &fn, sizeof fn);
    }
    return true;
}

void UnitsAndInputs::bindInputFunctions()
{
    bindGroup({{"TZinitGet", &TZinitGet}, {"TZgetAngle", &TZgetAngle}, {"TZgetDist", &TZgetDist},
               {"TZgetDistScale", &TZgetDistScale}});
}

void UnitsAndInputs::bindSizeFunctions()
{
    bindGroup({{"RozmerProUlozeni", &RozmerProUlozeni}, {"RozmerProNacteni", &RozmerProNacteni},
               {"RozmerProNacteniC", &RozmerProNacteniC}});
}

void UnitsAndInputs::bindTextSizeFunctions()
{
    bindGroup({{"RozmerTextuProUlozeni", &RozmerTextuProUlozeni}, {"RozmerTextuProNacteni", &RozmerTextuProNacteni},
               {"RozmerTextuProUlozeniAcad", &RozmerTextuProUlozeniAcad},
               {"RozmerTextuProNacteniAcad", &RozmerTextuProNacteniAcad},
               {"RozmerTextuAcad2XL", &RozmerTextuAcad2XL}});
}

void UnitsAndInputs::bindDimTextFunctions()
{
    bindGroup({{"RozmerTextuKotyProUlozeni", &RozmerTextuKotyProUlozeni},
               {"RozmerTextuKotyProNacteni", &RozmerTextuKotyProNacteni},
               {"RozmerTextuKotyProNacteniDle", &RozmerTextuKotyProNacteniDle},
               {"RozmerTextuKotyProAcad", &RozmerTextuKotyProAcad},
               {"RozmerTextuKotyZAcadu", &RozmerTextuKotyZAcadu}});
}

void UnitsAndInputs::bindUnitFunctions()
{
    bindGroup({{"GetTextUnits", &GetTextUnits}, {"GetDrawUnits", &GetDrawUnits}, {"GetDimUnits", &GetDimUnits}});
}

void UnitsAndInputs::bindFormatFunctions()
{
    bindGroup({{"FormatujString", &FormatujString}, {"FormatujDouble", &FormatujDouble}});
}

TZDataStore* UnitsAndInputs::getSettingPtr() { return settingsIn(g_settingsPass); }

TZDataStore* UnitsAndInputs::settingsIn(SettingsPass* pass)
{
    if (pass && pass->m_known) return pass->m_store;
    bindGroup({{"GetSettingPtr", &GetSettingPtr}});
    if (!GetSettingPtr) return nullptr;
    TZDataStore* store = GetSettingPtr();
    if (pass) {
        pass->m_store = store;
        pass->m_known = true;
    }
    return store;
}

void UnitsAndInputs::setSettingPtr(TZDataStore* settings)
{
    bindGroup({{"SetSettingPtr", &SetSettingPtr}});
    if (SetSettingPtr) SetSettingPtr(settings);
    for (SettingsPass* pass = g_settingsPass; pass; pass = pass->m_outer) pass->m_known = false;
}

double UnitsAndInputs::getUnitFactor()
{
    TZDataStore* s = getSettingPtr();
    return s ? s->common.Units : 1000.0;
}

double UnitsAndInputs::getScale()
{
    TZDataStore* s = getSettingPtr();
    return s ? s->common.Scale : 50.0;
}

double UnitsAndInputs::getDimUnitFactor()
{
    TZDataStore* s = getSettingPtr();
    return s && s->common.DimUnits > 0 ? s->common.DimUnits : 1.0;
}

int UnitsAndInputs::getDimPrecision()
{
    TZDataStore* s = getSettingPtr();
    return s ? s->common.DimPrecision : 0;
}

int UnitsAndInputs::tzInitGet(int flags, const char16_t* keywords)
{
    bindInputFunctions();
    return TZinitGet ? TZinitGet(flags, keywords) : kUnbound;
}

int UnitsAndInputs::tzGetAngle(double* out, const char16_t* prompt, const double* basePoint, double defaultAngle)
{
    bindInputFunctions();
    return TZgetAngle ? TZgetAngle(out, prompt, basePoint, defaultAngle) : kUnbound;
}

int UnitsAndInputs::tzGetDist(double* out, const char16_t* prompt, const OdGePoint3d* basePoint, double defaultValue)
{
    bindInputFunctions();
    return TZgetDist ? TZgetDist(out, prompt, basePoint, defaultValue) : kUnbound;
}

int UnitsAndInputs::tzGetDistScale(double* out, double* scale, const char16_t* prompt, const OdGePoint3d* basePoint,
                                   double defaultValue)
{
    bindInputFunctions();
    return TZgetDistScale ? TZgetDistScale(out, scale, prompt, basePoint, defaultValue) : kUnbound;
}

void UnitsAndInputs::rozmerProUlozeni(const char16_t* text, double* value)
{
    bindSizeFunctions();
    if (RozmerProUlozeni) RozmerProUlozeni(text, value);
}

void UnitsAndInputs::rozmerProNacteni(double* value, char16_t* buffer, int precision, int unitType)
{
    bindSizeFunctions();
    if (RozmerProNacteni) RozmerProNacteni(value, buffer, precision, unitType);
}

void UnitsAndInputs::rozmerProNacteniC(double* value, char16_t* buffer, int precision, int unitType)
{
    bindSizeFunctions();
    if (RozmerProNacteniC) RozmerProNacteniC(value, buffer, precision, unitType);
}

void UnitsAndInputs::ConvertPointFromStorage(double* point)
{
    bindSizeFunctions();
    if (!RozmerProNacteni || !point) return;
    for (int i = 0; i < 3; ++i) RozmerProNacteni(&point[i], nullptr, -1, 0);
}

void UnitsAndInputs::rozmerProNacteniVector(double* vector)
{
    if (!vector) return;
    for (int i = 0; i < 3; ++i) rozmerProNacteni(&vector[i], nullptr, -1, 0);
}

void UnitsAndInputs::rozmerTextuProUlozeni(const char16_t* text, double* value)
{
    bindTextSizeFunctions();
    if (RozmerTextuProUlozeni) RozmerTextuProUlozeni(text, value);
}

void UnitsAndInputs::rozmerTextuProNacteni(double* value, char16_t* buffer)
{
    bindTextSizeFunctions();
    if (RozmerTextuProNacteni) RozmerTextuProNacteni(value, buffer);
}

void UnitsAndInputs::rozmerTextuProUlozeniAcad(const char16_t* text, double* value)
{
    bindTextSizeFunctions();
    if (RozmerTextuProUlozeniAcad) RozmerTextuProUlozeniAcad(text, value);
}

void UnitsAndInputs::rozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    bindTextSizeFunctions();
    if (RozmerTextuProNacteniAcad) RozmerTextuProNacteniAcad(value, buffer);
}

void UnitsAndInputs::rozmerTextuAcad2XL(const char16_t* text, double* value)
{
    bindTextSizeFunctions();
    if (RozmerTextuAcad2XL) RozmerTextuAcad2XL(text, value);
}

void UnitsAndInputs::rozmerTextuKotyProNacteni(double* value, char16_t* buffer)
{
    // Only the export the call takes is bound; the pass is read once (each read of it is a call).
    if (SettingsPass* pass = g_settingsPass) {
        bindGroup({{"RozmerTextuKotyProNacteniDle", &RozmerTextuKotyProNacteniDle}});
        if (RozmerTextuKotyProNacteniDle) {
            RozmerTextuKotyProNacteniDle(settingsIn(pass), value, buffer);
            return;
        }
    }
    bindGroup({{"RozmerTextuKotyProNacteni", &RozmerTextuKotyProNacteni}});
    if (RozmerTextuKotyProNacteni) RozmerTextuKotyProNacteni(value, buffer);
}

void UnitsAndInputs::getTextUnits(char16_t* buffer, int size)
{
    bindUnitFunctions();
    if (GetTextUnits) GetTextUnits(buffer, size);
}

void UnitsAndInputs::getDrawUnits(char16_t* buffer, int size)
{
    bindUnitFunctions();
    if (GetDrawUnits) GetDrawUnits(buffer, size);
}

void UnitsAndInputs::formatujDouble(char16_t* buffer, double value, int precision)
{
    bindFormatFunctions();
    if (FormatujDouble) FormatujDouble(buffer, value, precision);
}

int CheckBarSpacing(double spacing, double diameter)
{
    UnitsAndInputs units;
    // The current bar settings are read where they are; only without them is the whole record copied,
    // whose call says what is missing and leaves the defaults.
    const TZDataBar* current = CallGetDataBar();
    std::optional<TZDataConcrete> concrete;
    if (!current) CallGetConcreteSettings(concrete.emplace());
    // To storage units (metres), the units of the bar settings; unconverted without the base plug-in.
    units.bindSizeFunctions();
    if (units.RozmerProUlozeni) units.RozmerProUlozeni(nullptr, &diameter);
    units.bindSizeFunctions();
    if (units.RozmerProUlozeni) units.RozmerProUlozeni(nullptr, &spacing);
    const TZDataBar& bar = current ? *current : concrete->dataBar;
    double minimum = bar.DistBarLenMin > bar.DistBarDiaMin * diameter ? bar.DistBarLenMin : bar.DistBarDiaMin * diameter;
    if (spacing > bar.DistBarLenMax) return 2;
    if (spacing < minimum) return 1;
    return 0;
}
