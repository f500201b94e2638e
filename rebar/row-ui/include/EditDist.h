// The row distance editor: the spacings of a picked stretch of a row, its leading and trailing distances
// and bar count, applied to the drawing at once through the bar plug-in and undone from there.
#pragma once

#include "BarEditApp.h"
#include "RowDistList.h"
#include "RowDistRecord.h"

class TzRegistry;

// The window's remembered place: its top-left corner and its rectangle relative to the client origin.
struct EditDistPlacement {
    int32_t x = 0, y = 0;
    RECT rect{};
};
// Reads the place kept under the key "PvReoBarEdit" when it was kept at `dpi`; otherwise, or without the
// key, `place` stays.
void LoadEditDistPlacement(TzRegistry& registry, int32_t dpi, EditDistPlacement& place);
void SaveEditDistPlacement(TzRegistry& registry, int32_t dpi, const EditDistPlacement& place);

class TZEditDist : public CRowDialog, public baredit::ListOwner {
public:
    TZEditDist(CResourceTzr* resources, const RowDistRecord& record);
    ~TZEditDist() override;

    // The command picked another stretch.
    void replaceRecord(const RowDistRecord& record);

    double minSpacing() const override { return record.minDistance; }
    double editedTrail() const override { return trail(); }
    int currentItem() const override { return current; }
    void recomputeTrail() override;

    baredit::CListEdit list;
    RowDistRecord record;
    int distSet = 0;  // 1: the row-line set, 0: the bar-to-bar set

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void commitEdit(int id) override;
    bool preTranslateOwn(MSG* msg) override;

    void OnMove(int x, int y);
    void OnSize(UINT type, int cx, int cy);
    void OnBarToBar();
    void OnRowLine();
    void OnBalance();
    void OnApply();
    void OnUndo();
    void OnLeadKillFocus();
    void OnCountKillFocus();
    void OnEditSetFocus(UINT id);
    void OnListClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    double& lead() { return distSet ? record.pathBefore : record.perpBefore; }
    double& trail() { return distSet ? record.pathAfter : record.perpAfter; }
    double& total() { return distSet ? record.pathTotal : record.perpTotal; }
    double trail() const { return distSet ? record.pathAfter : record.perpAfter; }

    void reloadList();
    void showRecord();
    void updateButtons();
    void commitLead();
    void commitCount();
    void appendFromTrail();
    void applyToRow();
    void undoApply();
    void loadPlacement();
    void savePlacement();
    void layoutControls(const RECT& rect);
    void enable(int id, bool on);

    CEditNewII leadEdit, trailEdit, countEdit;
    CString leadText, countText, totalText, trailText;
    int minWidth = 0, minHeight = 0, bottomGap = 0;
    EditDistPlacement place;
    bool trackPlacement = false;
    bool controlsReady = false;
    int current = -1;
};

// Hands the values of the list the editor made current to `sink`, one copy each, and makes no list
// current; the number of values.
uint32_t HandDistances(void (*sink)(double*));
