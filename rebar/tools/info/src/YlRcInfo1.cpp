// The list window's life: made the module's on construction, deleted after its last message.
#include "YlRcInfo1.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "InfoColumnTable.h"
#include "UiKit.h"

namespace info {
// The module's window pointer (InfoModule.cpp).
void setInfoWindow(YlRcInfo1* window);
YlRcInfo1* currentInfoWindow();
}  // namespace info

YlRcInfo1::YlRcInfo1(CWnd* parent) : CDialog(kInfoWindowTemplate, parent) { info::setInfoWindow(this); }

YlRcInfo1::~YlRcInfo1() {
    if (info::currentInfoWindow() == this) info::setInfoWindow(nullptr);
}

BOOL YlRcInfo1::Create(UINT templateId, CWnd* parent) {
    CResourceTzr resources(u"PvReoInfo.tzr");
    if (!resources.isLoaded()) return FALSE;
    return CDialog::Create(templateId, parent);
}

void YlRcInfo1::OnCancel() { DestroyWindow(); }

void YlRcInfo1::PostNcDestroy() {
    CDialog::PostNcDestroy();
    if (info::currentInfoWindow() == this)
        closeInfoWindow();
    else
        delete this;
}

namespace {

CListCtrl* infoList() {
    YlRcInfo1* window = infoWindow();
    if (!window || !window->GetSafeHwnd()) return nullptr;
    return static_cast<CListCtrl*>(window->GetDlgItem(kInfoListControl));
}

}  // namespace

void clearInfoRows() {
    if (CListCtrl* list = infoList()) list->DeleteAllItems();
}

void showInfoRow(int row, const char16_t* mark, const char16_t* diameter, const char16_t* length,
                 const char16_t* material, const char16_t* name, const char16_t* element, const char16_t* total,
                 const char16_t* materialName, const char16_t* inElement) {
    CListCtrl* list = infoList();
    if (!list) return;
    if (row == 0) list->DeleteAllItems();
    // Three decimals whatever the caller wrote: "%f" gives six.
    const std::u16string given = length ? length : u"";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", std::strtod(std::string(given.begin(), given.end()).c_str(), nullptr));
    const std::u16string shortLength(buffer, buffer + std::char_traits<char>::length(buffer));
    const char16_t* texts[kInfoSlots] = {mark, diameter, shortLength.c_str(), material, name,
                                         element, total, materialName, inElement};
    list->InsertItem(row, u"");
    const InfoColumnTable& columns = infoColumns();
    int column = 0;
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        if (columns.visible[slot] != kInfoShown) continue;
        const int32_t id = columns.ids[slot] - kInfoFirstColumn;
        const char16_t* value = id >= 0 && id < kInfoSlots ? texts[id] : nullptr;
        list->SetItemText(row, column++, value ? value : u"");
    }
}
