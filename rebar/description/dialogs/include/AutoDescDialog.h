// The automatic description dialog: which kinds of bar cuts are described, the minimum number of bars, the
// angle, droop schemes and the layers, with the counts of what the description plug-in's cut store holds.
// Its buttons close it with pick codes, after which the entry point picks in the drawing and shows it
// again. Its last settings stay under "Description\Auto desc".
#pragma once

#include <cstdint>

#include "DescriptionExports.h"
#include "TZEdit.h"
#include "UiKit.h"
#include "ui/afx.h"

class CAutoDescDialog : public CDialog {
public:
    enum { IDD = 131 };
    // The pick codes the dialog closes with.
    enum PickCode : int32_t { kPickAngle = 1010, kAddCuts = 1011, kRemoveCuts = 1012, kShowCuts = 1013 };

    // Loads PvReoDescription.orx and binds GetNumbersForDialog; the layer buffers are the caller's (100
    // characters with the terminator).
    CAutoDescDialog(CWnd* parent, CResourceTzr* resources, char16_t* mainLayer, char16_t* secondLayer,
                    char16_t* thirdLayer, char16_t* fourthLayer, char16_t* fifthLayer, AutoDescData* record);
    ~CAutoDescDialog() override;

    virtual bool isReady() const { return m_ready; }
    // The record's kinds from the checks, the counts asked again; with `enable` the OK button follows them.
    void recount(bool enable);
    // The counts, the minimum bars, the angle and the droop choice into the record.
    void writeBack(bool enable);

    bool aborted() const { return m_aborted; }
    // While kept, the window takes no angle from the registry and its end looks up no layers.
    void keep() { m_keep = true; }
    bool kept() const { return m_keep; }
    const CString& angleText() const { return m_angleText; }
    void setAngleText(const char16_t* text) { m_angleText = text; }
    const CString& cutsText() const { return m_cutsText; }
    const CString& marksText() const { return m_marksText; }
    TZEdit& angleField() { return m_angle; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void OnBarDrawSettings();
    virtual void OnAddCuts();
    virtual void OnPickAngle();
    virtual void OnRemoveCuts();
    virtual void OnShowCuts();
    virtual void OnHelp();
    virtual void OnKindChanged();
    void OnLayers();
    void OnSchemeSettings();
    void OnDroopCheck();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void readRegistry();
    void writeRegistry();
    // Droop schemes only under row style 8 of the bar drawing settings.
    void decideDroop();
    void fillLayers();

    bool m_keep = false;
    CButton m_schemes;
    CEdit m_minBars;
    CButton m_ok;
    TZEdit m_angle;
    CString m_angleText;
    int m_barArb = 1, m_barPara = 1, m_barPerp = 1, m_rowPara = 1, m_rowPerp = 1;
    CString m_cutsText, m_marksText, m_minBarsText;
    int m_droop = 0;
    bool m_aborted = false;
    CResourceTzr* m_resources;
    HMODULE m_plugin = nullptr;
    bool m_ready = false;
    AutoDescData* m_record;
    char16_t* m_layers[5];
    GetNumbersForDialogFunction m_getNumbers = nullptr;
    bool m_droopAvailable = false;
};
