// The modeless list of the marks whose schemes the bar extraction still has to place, template 127: one row
// per bar definition in the numeric order of the marks, six columns. While the command's list-answers flag
// is set a clicked row answers the running prompt with its mark and leaves the list; the layer combo gives
// the schemes' layer. The application object owns the one open list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "SchemeControls.h"
#include "SchemeRecords.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "ui/afx.h"

class DlgItemExt : public CDialog {
public:
    static constexpr UINT kTemplate = 127;
    static constexpr int kList = 1117, kLayers = 1005, kLayerGroup = 1004, kParameters = 1119;
    static constexpr UINT kQueryMessage = 0x7101;
    static constexpr int kColumns = 6;
    // The row source: the texts of row `index` of `context` into six buffers; false past the last row.
    using RowSource = bool (*)(void* context, int32_t index, char16_t* mark, char16_t* diameter, char16_t* length,
                               char16_t* steel, char16_t* name, char16_t* elements);

    explicit DlgItemExt(CWnd* parent = nullptr);

    // The caller's records and the rows' context; nothing is taken when one of them is missing.
    void setUp(SchemeSettings* drawRecord, SchemeData* commandRecord, TZDataItemingBar* itemSettings, void* context,
               RowSource rows);
    // The first row whose mark equals `mark` (case ignored) goes; whether there was one.
    bool deleteItem(const char16_t* mark);

    std::array<std::u16string, kColumns> titles;
    TZConcreteLayer layers;
    int layerIndex = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    void onRowClicked(NMHDR* header, LRESULT* result);
    void onLayerChosen();
    void onLayerGroup();
    void onParameters();
    LRESULT onQuery(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool ready() const { return m_draw && m_command && m_itemSettings && m_context && m_rows; }
    bool refillLayers();
    void takeFirstLayer();

    SchemeSettings* m_draw = nullptr;
    SchemeData* m_command = nullptr;
    TZDataItemingBar* m_itemSettings = nullptr;
    void* m_context = nullptr;
    RowSource m_rows = nullptr;
    HWND m_view = nullptr;
    int32_t m_queryAnswer = 0;
    CListCtrl m_list;
    LayerCombo m_layerCombo;
};
