// The list of an element's levels in the level definition dialog: row 0 stands for no level, the levels
// follow; names and distances are edited in place, the side flag is switched with a click.
#pragma once

#include <cstdint>

#include "CSeznam.h"
#include "LevelParamRecord.h"
#include "ui/afx.h"

class CDefLevelList : public CListCtrl {
public:
    explicit CDefLevelList(bool pictureSet);
    ~CDefLevelList() override;

    // Fills the rows from the plug-in's levels and points the current level name at the dialog's; false
    // when the plug-in has no placing command (or fails).
    bool loadLevels(CString* currentName);
    void addLevelRow(const LevelParamRecord& record);
    bool insertLevel(int row, bool after);
    bool insertAfterSelected();
    bool insertBeforeSelected();
    void deleteSelected();
    bool beginEdit(int row, int column, const CRect& cell);
    // Commits the open edit; an unusable name keeps the editor open.
    void endEdit();
    bool selectedName(CString& out) const;
    int32_t indexOfName(const CString& name) const;
    // One CLevelParamData per row, the base row included.
    void saveRows(CSeznam& rows) const;
    void exportLevels(void (*callback)(void*)) const;
    void getEditCell(int32_t& row, int32_t& column) const;
    int selectedRow() const;
    LevelParamRecord recordOfRow(int row) const;

    int32_t rowCounter = 0;
    bool pictureSet;
    bool pickAllowed = false;
    double defaultCover = 0.0;
    bool editOpen = false;
    int32_t editRow = 0;
    int32_t editColumn = 0;
    CString baseName, coverPlaceholder, axisPlaceholder;
    CString* currentName = nullptr;
    CString nameBeforeEdit;
    CBitmap pictures[2];  // the side flags "0" and "1", of the set the constructor chose
    CMenu menu;           // 168, translated once
    CEdit* editor = nullptr;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnDeleteItem(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The editor loses the focus to the message that refuses its name: that is no new commit.
    bool refusing = false;

    bool insertRow(int row, double secondValue, const char16_t* number);
    void renumber();
    void select(int row);
    void closeEditor();
    bool nameTakenElsewhere(const CString& name) const;
    int columnAt(int x) const;
    int rowAt(int y) const;
    CString lengthText(double value) const;
};

// Appends a level to the list being loaded; nothing when none is.
void AddLevelRowCallback(LevelParamRecord* record);

// Translates a menu of the resource library (project, menu id) when the text database is loaded.
void CallTzODBCMenu(HMENU menu, int32_t project, int32_t menuId);
