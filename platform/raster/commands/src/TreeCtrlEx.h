// A tree control whose single items may have their own text colour, font and bold face, painted without
// flicker through a bitmap of the client area; and its wrapper that tells an owner of the window's
// destruction and of expanded or collapsed items.
#pragma once

#include "ui/afx.h"
#include "ui/afxtempl.h"

class CTreeCtrlEx : public CTreeCtrl {
public:
    struct Color_Font {
        COLORREF color = COLORREF(-1);  // -1: the system's window-text colour
        LOGFONTW font{};                // an empty face name: the control's font
    };

    void SetItemFont(HTREEITEM item, const LOGFONTW& font);
    bool GetItemFont(HTREEITEM item, LOGFONTW* font);
    void SetItemBold(HTREEITEM item, bool bold);
    bool GetItemBold(HTREEITEM item) const;
    void SetItemColor(HTREEITEM item, COLORREF color);
    COLORREF GetItemColor(HTREEITEM item);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMap<HTREEITEM, HTREEITEM, Color_Font, const Color_Font&> m_entries;
};

class MTreeCtrlObserver {
public:
    virtual ~MTreeCtrlObserver() = default;
    virtual void onDestroy() = 0;
    virtual void onItemExpanded(NMHDR* notification, LRESULT* result) = 0;
};

class CTreeCtrlWrapper : public CTreeCtrlEx {
public:
    // Not owned; it must outlive the control window.
    void setObserver(MTreeCtrlObserver* observer) { m_observer = observer; }

protected:
    void OnDestroy();
    void OnItemExpanded(NMHDR* notification, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    MTreeCtrlObserver* m_observer = nullptr;
};
