// PvReoFormwork.orx for the view settings tests: the elements of model space as the test sets them (name,
// visible, work-out, count, class; no name: one that cannot be read), the actual element, the pick's answer;
// the writes logged.
#include <cstdint>
#include <string>
#include <vector>

// Answers the formwork plug-in's exports from globals that the SetViewFormwork_ functions fill. An
// element's index is its place in the order of adding, and unreadable elements keep theirs, so one
// index serves enumeration, loading, reading and writing. Loads, picks and writes are logged, but
// a write leaves the stored elements and the actual name as they were.
#define EXPORT extern "C" __attribute__((visibility("default")))
#define STUB(name) EXPORT void name() {}

namespace {
using Factory = void (*)(int32_t, ...);
// readable tells an element added with a null name from one whose name is empty.
struct Element {
    std::u16string name, concreteClass;
    uint8_t visible, workOut;
    double count;
    bool readable;
};
std::vector<Element> g_elements;
std::u16string g_actual, g_log;
bool g_hasActual = false;
int32_t g_pick = -1;
Factory g_factory = nullptr;

// Drops the fraction: 2.9 gives "2" and -1 gives "-1".
std::u16string number(double v)
{
    std::u16string out;
    const long long whole = static_cast<long long>(v);
    for (char c : std::to_string(whole)) out += static_cast<char16_t>(c);
    return out;
}
}  // namespace

// Keeps g_factory, as the sheet test resets in mid-use and goes on.
EXPORT void SetViewFormwork_Reset()
{
    g_elements.clear();
    g_actual.clear();
    g_log.clear();
    g_hasActual = false;
    g_pick = -1;
}
EXPORT void SetViewFormwork_SetFactory(Factory factory) { g_factory = factory; }
EXPORT void SetViewFormwork_Add(const char16_t* name, uint8_t visible, uint8_t workOut, double count,
                                const char16_t* concreteClass)
{
    // A null name: an element of the drawing that cannot be read, told to the enumeration without a name.
    g_elements.push_back({name ? name : u"", concreteClass ? concreteClass : u"", visible, workOut, count, name != nullptr});
}
EXPORT void SetViewFormwork_SetActual(const char16_t* name)
{
    g_hasActual = name != nullptr;
    g_actual = name ? name : u"";
}
EXPORT void SetViewFormwork_SetPick(int32_t index) { g_pick = index; }
EXPORT const char16_t* SetViewFormwork_Log() { return g_log.c_str(); }

// Null means no actual element. The pointer holds only until the actual element is set again or
// reset.
EXPORT const char16_t* GetActualElementName() { return g_hasActual ? g_actual.c_str() : nullptr; }
EXPORT void SetActualElementByName(const char16_t* name)
{
    g_log += u"Actual " + std::u16string(name ? name : u"") + u"|";
}
EXPORT void GetElementNames(void (*callback)(const char16_t*))
{
    // An unreadable element is passed as null, not skipped, so the receiver can count its place:
    // with Wall, null, Slab, the last is still index 2.
    for (const Element& e : g_elements) callback(e.readable ? e.name.c_str() : nullptr);
}
EXPORT void LoadElement(int32_t index, uint8_t)
{
    // Logged before the checks, so a load that sends nothing still shows.
    g_log += u"Load " + number(index) + u"|";
    if (!g_factory || index < 0 || index >= static_cast<int32_t>(g_elements.size())) return;
    // The last corner's height is the index, so each element gets a face of its own shape.
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 10, 0}, d[3] = {0, 10, double(index)};
    g_factory(-1, g_elements[static_cast<size_t>(index)].name.c_str(), 3, 0);
    g_factory(3, a, b, c, d, 4, 15);
}
EXPORT void GetElementParam(int32_t index, uint8_t* visible, uint8_t* workOut, double* count,
                            const char16_t** concreteClass)
{
    // An index out of range leaves the caller's values untouched.
    if (index < 0 || index >= static_cast<int32_t>(g_elements.size())) return;
    const Element& e = g_elements[static_cast<size_t>(index)];
    *visible = e.visible, *workOut = e.workOut, *count = e.count;
    *concreteClass = e.concreteClass.c_str();
}
EXPORT void SetElementParam(int32_t index, const uint8_t* visible, const uint8_t* workOut, const double* count,
                            const char16_t* concreteClass, const char16_t* name)
{
    // The index is not checked, so a write is logged even after a reset emptied the list. Null
    // arguments show as -1 or "-": element 1 with count 7 and no name gives "Set 1 1 1 7 C25/30
    // -|".
    g_log += u"Set " + number(index) + u" " + number(visible ? *visible : -1) + u" " + number(workOut ? *workOut : -1) +
             u" " + number(count ? *count : -1) + u" " + (concreteClass ? concreteClass : u"-") + u" " +
             (name ? name : u"-") + u"|";
}
EXPORT int32_t GetElementRC(uint32_t* index)
{
    g_log += u"Pick|";
    // A negative pick stands for no choice: 0 is returned and the index stays unwritten.
    if (g_pick < 0) return 0;
    *index = static_cast<uint32_t>(g_pick);
    return 1;
}

STUB(FormworkNameExists) STUB(GetEntities) STUB(GetAcadLayers) STUB(GenGetEnts) STUB(GetPoints)
STUB(GetUserCuts) STUB(TheEnd) STUB(UniqueName) STUB(ShowSelection) STUB(AppendEntities) STUB(RemoveEntities)
STUB(SendCommandFw) STUB(ReadEdgeData) STUB(SetEdgeData)
