/*
 * Asks how entities are to be handled and on which layer, and returns the answer through the
 * caller's PlanarizeData. OnInitDialog fills the layer list through a callback and then lets the
 * registry values override the defaults. OnOK stores the answer in the registry and then copies it
 * to the record.
 */
#include <algorithm>
#include <iterator>

#include "FormworkApp.h"
#include "FormworkDialogs.h"
#include "TzRegistry.h"

using namespace FormworkDialogs;

namespace {
constexpr const char16_t* kKey = u"PlanarDialog";
constexpr const char16_t* kActionValue = u"EntHandlingAction";
constexpr const char16_t* kLayerValue = u"LayerName";
constexpr int32_t kStoredLayerRoom = 300;
using GetAcadLayersFn = uint8_t (*)(void (*callback)(const char16_t*));
}  // namespace

BEGIN_MESSAGE_MAP(CPlanarDialog, CDialog)
END_MESSAGE_MAP()

CPlanarDialog::CPlanarDialog(PlanarizeData* data, CWnd* parent) : CDialog(IDD, parent), record(data) {}

void CPlanarDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kLayer, layers);
    DDX_Radio(dx, kFirstAction, action);
}

BOOL CPlanarDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HICON icon = LoadLibraryIcon();
    PrepareDialog(*this, IDD, icon);
    SetIcon(icon, TRUE);
    CFormworkApp* app = FormworkApp();
    if (app && app->formwork.GetAcadLayers) {
        // The callback gets nothing but the layer name, so this global tells it which box to fill.
        // It is reset on the normal and on the throwing path, because a pointer left behind would
        // outlive the dialog.
        g_comboTarget = &layers;
        try {
            CModule::slotAs<GetAcadLayersFn>(app->formwork.GetAcadLayers)(AddComboItemCallback);
        } catch (...) {
            g_comboTarget = nullptr;
            throw;
        }
        g_comboTarget = nullptr;
    }
    // Defaults for the case that the key or one of its values is absent.
    action = 0;
    layers.SetCurSel(0);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kAppName, kKey)) {
        uint32_t stored = 0;
        if (registry.GetTzDword && registry.GetTzDword(kActionValue, &stored)) action = static_cast<int>(stored);
        char16_t name[kStoredLayerRoom + 1] = {};
        if (registry.GetTzString && registry.GetTzString(kLayerValue, name, kStoredLayerRoom + 1)) {
            int found = layers.FindStringExact(-1, name);
            // A stored layer that the drawing does not list is put at the top, so it can still be
            // selected.
            if (found < 0) found = layers.InsertString(0, name);
            layers.SetCurSel(found);
        }
        registry.CloseTzKey();
    }
    UpdateData(FALSE);
    return TRUE;
}

void CPlanarDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CString layer;
    layers.GetWindowText(layer);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kAppName, kKey)) {
        const uint32_t stored = static_cast<uint32_t>(action);
        if (registry.SetTzDword) registry.SetTzDword(kActionValue, &stored);
        if (registry.SetTzString) registry.SetTzString(kLayerValue, layer.GetString());
        registry.CloseTzKey();
    }
    // Without a record the answer goes to the registry alone.
    if (record) {
        const std::u16string_view text(layer.GetString());
        // One element is kept for the null: if layerName had 256 elements, a name of 300
        // characters would leave 255. The rest of the array is cleared, so no part of a longer
        // earlier name remains.
        const size_t n = std::min<size_t>(text.size(), std::size(record->layerName) - 1);
        std::copy_n(text.data(), n, record->layerName);
        std::fill(record->layerName + n, std::end(record->layerName), u'\0');
        record->entHandlingAction = action;
    }
    EndDialog(IDOK);
}
