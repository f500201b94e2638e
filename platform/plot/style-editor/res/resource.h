// Resource numbers of OrvaPlotStyleEditorRes.dll.
#pragma once

#define IDD_GENERAL_PAGE 103
#define IDD_FORM_VIEW_PAGE 105
