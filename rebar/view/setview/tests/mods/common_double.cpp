// PvReoCommon.dll for the concrete class dialog: every name its binding resolves; the class enumeration
// hands out the names the test set and answers as the test set it.
#include <cstdint>
#include <string>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::u16string> g_classes;
uint8_t g_result = 1;
}  // namespace

EXPORT void CommonDouble_SetClasses(const char16_t* const* names, int32_t count, uint8_t result)
{
    g_classes.assign(names, names + count);
    g_result = result;
}
EXPORT uint8_t GetConcreteClasses(void (*callback)(const char16_t*))
{
    for (const std::u16string& name : g_classes) callback(name.c_str());
    return g_result;
}

#define STUB(name) \
    EXPORT void name() {}
STUB(FillComboLayer)
STUB(DeleteComboLayer)
STUB(SetActComboLayer)
STUB(GetCsnStrength)
STUB(GetCsnAnchor)
STUB(GetEuroAnchor)
STUB(GetDinFyk)
STUB(GetDinAnchor)
STUB(GetNenFsrepFs)
STUB(LayerDlg)
STUB(CheckLayerName)
STUB(FillComboSteel)
STUB(FillComboDiameter)
STUB(FillListBoxDiameter)
STUB(GetDefaultClass)
STUB(SelClassSteel)
STUB(GetClassIndex)
STUB(GetDiameterIndex)
