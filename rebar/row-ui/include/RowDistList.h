// The list of spacings of the row distance editor and its in-place editor. These are this library's own
// controls, not the UI kit's classes of the same names.
#pragma once

#include <cstdint>
#include <vector>

#include "EditControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

namespace baredit {

class CListEdit;

// What the list needs of its dialog.
class ListOwner {
public:
    virtual ~ListOwner() = default;
    virtual double minSpacing() const = 0;
    // The trail of the edited set as it stands.
    virtual double editedTrail() const = 0;
    // The item of the last click or selection change, -1 for none.
    virtual int currentItem() const = 0;
    virtual void recomputeTrail() = 0;
};

// Appends to `out` the old values from `p` up to the run at `start`, then the run of `count` values
// refilled with `v`: as many as keep the run's sum S with the trail t no further than one v from
// filled (t + S - i * v <= v, at least floor(S / v) and 1). A v that is not finite or not above 0 and
// `minDistance`, or that would make more than kMaxSpacings values, keeps the run as it was. `p` moves
// past the run.
void refillRun(const std::vector<double>& old, size_t& p, size_t start, size_t count, double v, double trail,
               double minDistance, std::vector<double>& out);
constexpr size_t kMaxSpacings = 100000;

// Where a drop at client y of a list with items `h` high lands: before the item of that index (count:
// at the end), from the top visible item onwards.
int dropIndex(int topIndex, int y, int itemHeight, int count);

class CEditList : public CEditNew {
public:
    CEditList() : CEditNew(4) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKillFocus(CWnd* next);
    bool inPlace = false;

protected:
    DECLARE_MESSAGE_MAP()
};

class CListEdit : public CListCtrl {
public:
    CListEdit();
    ~CListEdit() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    void setOwner(ListOwner* o) { owner = o; }
    // Adds an item (its 1-based position, the formatted value) and the value.
    void appendDistance(double value);
    void deleteAllDistances();
    void setDistances(const std::vector<double>& values);
    const std::vector<double>& distances() const { return values; }

    bool beginEdit(int item, int column, const RECT& cell);
    void cancelEdit();
    void commitEdit();
    void deleteSelected();
    void moveSelectedTo(int before);
    bool isEditing() const { return editing; }
    bool isDragging() const { return dragging; }

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnBeginDrag(NMHDR* header, LRESULT* result);

    CEditList editor;

private:
    void rebuildItems();
    void clearSnapshot();
    void endDrag(bool drop, CPoint point);
    double valueAt(int item) const;

    ListOwner* owner = nullptr;
    std::vector<double> values;
    UnitsAndInputs units;
    bool editing = false;
    int editItem = -1;
    int editColumn = -1;
    std::vector<UINT> selectedAtClick;
    std::vector<int> runIndices;  // two or more selected: their indices, ascending
    bool dragging = false;
    bool buttonDown = false;
    int dragItem = -1;
    HIMAGELIST dragImage = nullptr;
    HCURSOR dragCursor = nullptr;
    HCURSOR dropCursor = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

}  // namespace baredit
