// The list window's life: made the module's on construction, deleted after its last message.
#include "YlRcInfo1.h"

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
