// What the new-element dialog and the wall generator's element page share: the formwork names taken, the
// count as shown, and the drawing's layers and the concrete classes in their combo boxes.
#pragma once

#include "ComboControls.h"
#include "GeneratorFields.h"
#include "ui/afx.h"

namespace element_fields {

// Whether the formwork plug-in has a formwork of the name.
bool NameExists(const char16_t* name);
// The count as the dialogs show it: three decimals.
CString CountShown(double value);
// The drawing's layers into the box; the chosen one put on top, or the first one chosen when none is.
// False, after text 5156 owned by `owner`, when the plug-in cannot list them.
bool FillDrawingLayers(HWND owner, CComboBoxNew& box, CString& chosen);
// The layer sets of key word 1 into the box, the first one selected and copied into `first`. False when
// they cannot be listed, or (after text 5156) when there is none.
bool FillElementLayers(HWND owner, CComboBox& box, char16_t (&first)[100]);
// The concrete classes into the box and `index` selected; -1 takes the first class that starts with the
// current settings' class (`fallback` without one), else the first. False when they cannot be listed.
bool FillConcreteClasses(CComboBox& box, int& index, const char16_t* fallback);

}  // namespace element_fields
