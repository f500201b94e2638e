#include "YlSFrame.h"

#include "YlSDetails.h"
#include "YlSDlg.h"
#include "SteelShared.h"
#include "YlSDocument.h"
#include "YlSForm.h"
#include "YlSList.h"
#include "YlSPreview.h"
#include "YlSTree.h"

using tzMFC::tzSplitterLayout;

IMPLEMENT_DYNAMIC(YlSFrame, tzMFC::tzSplitterFrame)

YlSDocument* YlSFrame::document() const { return dynamic_cast<YlSDocument*>(getOwnerData()); }

YlSDlg* YlSFrame::getProfileDialog() const
{
    CWnd* parent = getParentWindow();
    return parent && parent->IsKindOf(RUNTIME_CLASS(YlSDlg)) ? static_cast<YlSDlg*>(parent) : nullptr;
}

void YlSFrame::updateAllViews(CView* sender)
{
    tzSplitterFrame::updateAllViews(sender);
    if (YlSDlg* dialog = getProfileDialog()) dialog->updateOkButton();
}

bool YlSFrame::createToolBars() { return document() != nullptr; }

void YlSFrame::getFrameRect(CRect& rect) { rect = browserFrameRect(getParentWindow()); }

bool YlSFrame::create(CWnd* dialog, YlSDocument* document)
{
    if (!dialog || !document) return false;
    setOwnsOwnerData(false);
    m_ownerData = document;
    m_tree = new tzSplitterLayout(RUNTIME_CLASS(YlSTree), 0);
    m_list = new tzSplitterLayout(RUNTIME_CLASS(YlSList), 0);
    m_list->m_hidden = !document->isList;
    m_preview = new tzSplitterLayout(RUNTIME_CLASS(YlSPreview), 0);
    m_preview->m_hidden = !document->isPreview;
    m_details = new tzSplitterLayout(RUNTIME_CLASS(YlSDetails), 0);
    m_details->m_hidden = !document->isDetails;
    m_form = new tzSplitterLayout(RUNTIME_CLASS(YlSForm), 0);
    m_right = new tzSplitterLayout(1, m_list, m_preview, m_details, m_form, nullptr);
    tzSplitterLayout* root = new tzSplitterLayout(0, m_tree, m_right, nullptr);
    if (!tzSplitterFrame::create(root, dialog)) {
        m_ownerData = nullptr;
        return false;
    }
    if (m_form->m_pane && m_form->m_pane->GetSafeHwnd()) TranslateSteelDialog(m_form->m_pane->GetSafeHwnd(), YlSForm::kTemplate);
    if (document->hasValidLayout()) {
        m_tree->m_size = document->paneSizes[YlSDocument::kTree];
        if (!m_list->m_hidden) m_list->m_size = document->paneSizes[YlSDocument::kList];
        if (!m_preview->m_hidden) m_preview->m_size = document->paneSizes[YlSDocument::kPreview];
        if (!m_details->m_hidden) m_details->m_size = document->paneSizes[YlSDocument::kDetails];
        m_form->m_size = document->paneSizes[YlSDocument::kForm];
    } else {
        distribute(false, false, false, true);
    }
    applyLayout(getRoot());
    setOwnerData(document);
    ShowWindow(SW_SHOW);
    return true;
}

CSize YlSFrame::formTemplateSize() const
{
    auto* form = m_form ? dynamic_cast<YlSForm*>(m_form->m_pane) : nullptr;
    return form && form->GetSafeHwnd() ? form->GetTemplateSize() : CSize(0, 0);
}

void YlSFrame::distribute(bool list, bool preview, bool details, bool defaults)
{
    CRect rootClient(0, 0, 0, 0);
    if (getRoot() && getRoot()->m_pane && getRoot()->m_pane->GetSafeHwnd()) getRoot()->m_pane->GetClientRect(&rootClient);
    distributePaneSizes(nodes(), list, preview, details, defaults, rootClient, formTemplateSize());
}

BOOL YlSFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kToggleList || id == kTogglePreview || id == kToggleDetails) {
        onToggle(id);
        return TRUE;
    }
    if (id == kListIcons || id == kListReport) {
        onListMode(id);
        return TRUE;
    }
    return tzSplitterFrame::OnCommand(wParam, lParam);
}

void YlSFrame::onToggle(UINT command)
{
    tzMFC::tzSplitterView* column = splitterOf(m_right);
    if (!column) return;
    readPaneSizes(m_right);
    distribute(command == kToggleList, command == kTogglePreview, command == kToggleDetails, false);
    // The shown panes get new windows in a new splitter.
    column->m_splitter.DestroyWindow();
    tzMFC::tzCreateContext context;
    context.m_pCurrentFrame = this;
    context.m_node = m_right;
    CreateSplitterPanes(column, m_right, &context);
    applyLayout(m_right);
    // One pixel more and back: the dialog and the frame lay themselves out again.
    if (CWnd* dialog = getParentWindow(); dialog && dialog->GetSafeHwnd()) {
        CRect r;
        dialog->GetWindowRect(&r);
        if (CWnd* above = dialog->GetParent(); above && (dialog->GetStyle() & WS_CHILD)) above->ScreenToClient(&r);
        dialog->MoveWindow(r.left, r.top, r.Width() + 1, r.Height() + 1);
        dialog->MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    initialUpdateAll(m_right);
}

void YlSFrame::onListMode(UINT command)
{
    YlSDocument* doc = document();
    if (!doc || !m_list || !m_list->m_pane || !m_list->m_pane->GetSafeHwnd()) return;
    doc->settings.listType = command == kListIcons ? 0 : 1;
    if (auto* list = dynamic_cast<YlSList*>(findPane(getRoot(), RUNTIME_CLASS(YlSList))))
        list->setViewMode(doc->settings.listType);
}

LRESULT YlSFrame::onHistory(WPARAM, LPARAM) { return 0; }

void YlSFrame::saveState()
{
    YlSDocument* doc = document();
    if (!doc) return;
    doc->pushHistoryFront(doc->getCurrentItem());
    readPaneSizes(getRoot());
    doc->paneSizes[YlSDocument::kTree] = m_tree->m_size;
    struct {
        tzSplitterLayout* node;
        int32_t& shown;
        int32_t pane;
    } switches[] = {{m_list, doc->isList, YlSDocument::kList},
                    {m_preview, doc->isPreview, YlSDocument::kPreview},
                    {m_details, doc->isDetails, YlSDocument::kDetails}};
    for (auto& s : switches) {
        const bool open = s.node->m_pane && s.node->m_pane->GetSafeHwnd();
        s.shown = open ? 1 : 0;
        if (open) doc->paneSizes[s.pane] = s.node->m_size;
    }
    if (auto* list = dynamic_cast<YlSList*>(m_list->m_pane)) list->storeViewMode();
    doc->paneSizes[YlSDocument::kForm] = m_form->m_size;
    if (auto* form = dynamic_cast<YlSForm*>(m_form->m_pane)) form->storeValues();
}
