#include "EditorPages.h"

#include "resource.h"

IMPLEMENT_DYNAMIC(OvPsTbEditGeneralPage, CPropertyPage)
BEGIN_MESSAGE_MAP(OvPsTbEditGeneralPage, CPropertyPage)
END_MESSAGE_MAP()

OvPsTbEditGeneralPage::OvPsTbEditGeneralPage() : CPropertyPage(IDD_GENERAL_PAGE) {}

IMPLEMENT_DYNAMIC(OvPsTbEditFormViewPage, CPropertyPage)
BEGIN_MESSAGE_MAP(OvPsTbEditFormViewPage, CPropertyPage)
END_MESSAGE_MAP()

OvPsTbEditFormViewPage::OvPsTbEditFormViewPage() : CPropertyPage(IDD_FORM_VIEW_PAGE) {}
