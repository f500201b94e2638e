// What the new-element dialog and the wall generator's element page share: the formwork names taken, the
// count as shown, and the drawing's layers and the concrete classes in their combo boxes.
#pragma once

#include <optional>
#include <string>

#include "ComboControls.h"
#include "FormworkElementData.h"
#include "GeneratorFields.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TzRegistry;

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

// Both layer lists of an element page (the element layer index back at the first); false when either
// cannot be filled.
bool FillLayerLists(HWND owner, CComboBoxNew& entityLayers, CString& entityLayerText, CComboBox& elementLayers,
                    char16_t (&cutLayer)[100], int& elementLayerIndex);
// The depth typed, checked (above zero, else text 5100 and the focus back on the edit while `checking` is
// set) and rounded as shown into `depth` and the text; false when refused.
bool TakeDepth(HWND owner, UnitsAndInputs& units, CEdit& edit, CString& depthText, double& depth,
               uint8_t& checking);
// Whether TakeDepth would take the depth typed, without telling.
bool DepthShownPositive(UnitsAndInputs& units, const CString& depthText);
// Whether the formwork plug-in accepts the entity layer's name (it tells the user why not).
bool EntityLayerAccepted(HWND owner, const CString& layer);

// The standards-table library's answer to the element layer chosen in the box (true: the list refilled);
// nothing is asked while no entry is chosen.
std::optional<bool> SetElementLayer(CComboBox& box);
// Its answer to the element layer `index` deleted from the box.
bool DeleteElementLayer(CComboBox& box, int32_t index);

// What the element pages read from their generator's open key: the count as shown and the stored depth.
void LoadCountAndDepth(TzRegistry& registry, UnitsAndInputs& units, CString& countText, double& depth);
// Then the element names: `defaultCutName` unless the key holds one.
void LoadElementNames(TzRegistry& registry, FormworkElementData& element, const std::u16string& defaultCutName);
// Everything but the name histories into the open key: the names, the entity layer, count and depth as
// typed, the mode, the entity choice and the class.
void SaveElementSettings(TzRegistry& registry, const FormworkElementData& element, UnitsAndInputs& units,
                         const CString& entityLayerText, const CString& countText, const CString& depthText,
                         int modeIndex, int entityChoiceIndex, int classIndex);

}  // namespace element_fields
