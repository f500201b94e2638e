// The bend type dialog: the standard shape types of one group as 25 thumbnails; a click selects a type, a
// double click selects it and confirms.
#pragma once

#include <cstdint>

#include "TtObr.h"
#include "ui/afx.h"

class CTypOhybyDlg : public CDialog {
public:
    enum { IDD = 140 };
    static constexpr int kPictures = 25;
    // The thumbnails' controls in member order.
    static const int kPictureIds[kPictures];

    // The laying kinds 1, 6 and 9 leave out types 16, 66 and 67.
    CTypOhybyDlg(int32_t placementKind, CWnd* parent);
    ~CTypOhybyDlg() override;

    void setGroupAndType(int32_t group, int32_t type);
    int32_t selectedType() const { return m_selectedType; }
    int32_t shapeGroup() const { return m_shapeGroup; }

    // The type a control shows for a group and laying kind (0: none).
    static int32_t typeOf(int controlId, int32_t group, int32_t placementKind);
    static bool restricted(int32_t placementKind);

    BOOL PreTranslateMessage(MSG* msg) override;

    CTtObr pictures[kPictures];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void markSelected();
    void clearSelectionMarks();

    int32_t m_shapeGroup = 0;
    int32_t m_selectedType = 0;
    int32_t m_placementKind = 0;
};

// Buttons 1039-1041 of the shape type page: the dialog for that group with the page as parent; true after OK
// with the chosen type in type, which is left as it was after Cancel.
bool ChooseShapeType(CWnd* page, int32_t placementKind, int32_t group, int32_t& type);
