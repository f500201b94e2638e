// Three read-only lines about the chosen size: designation, main dimensions and one further value.
#pragma once

#include <string>

#include "YlSPane.h"
#include "ui/afxviews.h"

class YlSDetails : public CEditView, public tzMFC::tzPaneUpdate {
    DECLARE_DYNCREATE(YlSDetails)
public:
    void OnInitialUpdate() override { OnUpdate(nullptr, 0, nullptr); }
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The pane's text for the document's current choice; empty without an item.
    static std::u16string detailsText(YlSDocument* document);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    YlSPaneLink m_host;
};
