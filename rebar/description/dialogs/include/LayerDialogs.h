// The layer dialogs of the descriptions: a drop-down list per layer role with the layers the layer
// standard gives its key word, and a button per key word that has the runner open the layer manager's
// settings of that key word before the dialog shows again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/afx.h"
#include "win/types.h"

// Characters of the layer buffers of the export LayerDialog and of DescDialogData, the terminator
// included.
inline constexpr size_t kLayerBufferRoom = 100;

// One layer role of a dialog: its combo box and the key word of its list.
struct LayerRole {
    int combo;
    int32_t keyWord;
};

class CLayerDialBase : public CDialog {
public:
    // The roles in the order of the caller's buffers; the key words in the order they are asked.
    CLayerDialBase(UINT templateId, CWnd* parent, std::vector<LayerRole> roles, std::vector<int32_t> order);

    int32_t helpTopic = 0;
    size_t roleCount() const { return m_roles.size(); }
    // The name chosen for a role at OK.
    const std::u16string& chosen(size_t role) const { return m_chosen[role]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSettings(UINT id);
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // False when the layer standard refused a key word.
    bool fillLists();

    UINT m_template;
    std::vector<LayerRole> m_roles;
    std::vector<int32_t> m_order;
    CComboBox m_combos[5];
    std::vector<std::u16string> m_names;
    std::vector<std::u16string> m_chosen;
};

// Main, second, third, fourth and fifth layer (template 133).
class CGreaterLayerDial : public CLayerDialBase {
public:
    enum { IDD = 133 };
    explicit CGreaterLayerDial(CWnd* parent);
};
// Main, second, third and fourth layer (template 132).
class CLesserLayerDial : public CLayerDialBase {
public:
    enum { IDD = 132 };
    explicit CLesserLayerDial(CWnd* parent);
};
// The description layer alone (template 1094).
class CLittleLayerDia : public CLayerDialBase {
public:
    enum { IDD = 1094 };
    explicit CLittleLayerDia(CWnd* parent);
};

// The key word whose layer manager settings a settings button's code opens; 0 for another code.
int32_t SettingsKeyWord(int32_t code);
// The dialog until OK, Cancel or an abort: 1 with the chosen names in the buffers (one per role, in
// order; a null buffer is skipped; each cut to kLayerBufferRoom), 0 cancelled, -1 aborted (the layer
// standard refused a key word, or the layer manager's settings could not be run). The resource library
// is the caller's.
int32_t RunLayerDialogLoop(CLayerDialBase& dialog, char16_t* const* buffers);

// The runners of the entry points, each with the resource library for its call (-1 after "Resource
// initialization error" when it cannot be loaded; -1 for any error inside). LayerDialog: main, second,
// third, fourth and fifth buffer; a null fifth gives the four-layer dialog, which never writes it.
int32_t RunLayerDialog(HWND parent, char16_t* const buffers[5], int32_t helpTopic);
// The one layer of the edit and item-less dialogs.
int32_t RunOneLayerDialog(HWND parent, char16_t* layer, int32_t helpTopic);
