/*
 * Builds and runs the browser's frame: a tree pane, a nested splitter with list, preview, details
 * and form, and a toolbar with pane switches and a history box. On create the document's settings
 * decide which panes are shown and how large they are; onToggle rebuilds the nested splitter when
 * a pane is switched, and saveState writes sizes, switches, history and form values back. The
 * frame only borrows the document. Choosing a history entry sets the document's current handle and
 * then updates the views.
 */
#include "YlSFrame.h"

#include <algorithm>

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

// Gives null if the frame sits in some other kind of window, so callers must test the result.
YlSDlg* YlSFrame::getProfileDialog() const
{
    CWnd* parent = getParentWindow();
    return parent && parent->IsKindOf(RUNTIME_CLASS(YlSDlg)) ? static_cast<YlSDlg*>(parent) : nullptr;
}

// The OK button comes last because the views may still change the settings during their update, as
// the form does with the insertion point.
void YlSFrame::updateAllViews(CView* sender)
{
    tzSplitterFrame::updateAllViews(sender);
    if (YlSDlg* dialog = getProfileDialog()) dialog->updateOkButton();
}

namespace {

constexpr DWORD kToolBarStyle = 0x50402812;  // visible child; gripper, top, bottom border, tooltips, fixed
constexpr DWORD kFlat = 0x800;
constexpr DWORD kHistoryStyle = 0x50010303;  // visible child, tab stop, drop-down list, sorted, with strings
constexpr UINT kSelectionAccepted = 9;       // CBN_SELENDOK
constexpr UINT kCheck = 2, kCheckDropDown = 10;

const char16_t* text(OdString& buffer, int32_t id) { return LoadSteelText(buffer, id); }

// Plain function that leads back to the object: user is the frame pointer passed to
// addCommandCallback.
BOOL historyCallback(void* user, WPARAM wParam, LPARAM lParam, size_t)
{
    return static_cast<YlSFrame*>(user)->onHistory(wParam, lParam);
}

}  // namespace

// Fails only without a document, which supplies the state of the switches.
bool YlSFrame::createToolBars()
{
    YlSDocument* doc = document();
    if (!doc) return false;
    using Bar = tzMFC::tzToolBar;
    // One buffer for each text, all alive until the function ends, so that loading a later text
    // can't overwrite one already handed to a button.
    OdString t333, t331, t332, t337, t338;
    auto* list = new Bar::buttonList;
    // Keeps 175 pixels free at the start of the bar; the history box is created over this gap with
    // the same width, so both numbers must change together.
    list->buttons.emplace_back(new Bar::buttonSeparator(175));
    list->buttons.emplace_back(new Bar::buttonNormal(kTogglePreview, kCheck, doc->isPreview ? 1 : 0, text(t333, 333), 209));
    list->buttons.emplace_back(new Bar::buttonNormal(kToggleDetails, kCheck, doc->isDetails ? 1 : 0, text(t331, 331), 207));
    // A negative list type would turn into a huge index when cast to size_t, so it is raised to 0
    // first.
    auto* modes = new Bar::buttonDropDown(true, static_cast<size_t>(std::max(0, doc->settings.listType)),
                                          new Bar::buttonNormal(kListIcons, 0, 0, text(t337, 337), 203),
                                          new Bar::buttonNormal(kListReport, 0, 0, text(t338, 338), 202), nullptr);
    // A click on the button itself shows or hides the list, while its two menu entries send the
    // commands for icons and report.
    modes->m_command = kToggleList;
    modes->m_explicitCommand = true;
    modes->m_imagesInMenu = false;
    modes->m_tooltip = text(t332, 332);
    modes->m_style = doc->isList ? kCheckDropDown : kCheck;
    modes->m_check = doc->isList ? 1 : 0;
    // Becomes the button at position 3, after the separator, preview and details. onToggle
    // addresses it by that number, so adding a button before it means changing the number there
    // too.
    list->buttons.emplace_back(modes);
    // A toolbar or history box that cannot be made leaves the frame without it.
    if (!m_toolBar.createButtons(this, kToolBarStyle, kFlat, kToolBarId, list, CSize(16, 16))) return true;
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS);
    m_toolBar.addCommandCallback(kHistoryId, this, historyCallback);
    if (!m_history.Create(kHistoryStyle, CRect(0, 0, 175, 24), &m_toolBar, kHistoryId)) return true;
    if (YlSDlg* dialog = getProfileDialog()) m_history.SetFont(dialog->GetFont(), FALSE);
    fillHistory();
    return true;
}

// The box sorts its entries, so a position in it is not a position in the history; the item data
// keeps the history index. A history of B, A shows as A with data 1 and B with data 0.
void YlSFrame::fillHistory()
{
    YlSDocument* doc = document();
    if (!doc || !m_history.GetSafeHwnd()) return;
    const auto& history = doc->history();
    YlSHandleItem* current = doc->getCurrentItem();
    for (size_t i = 0; i < history.size(); ++i) {
        YlSHandleItem* item = history[i].second;
        const int at = m_history.AddString(item ? item->getText(0).c_str() : u"");
        // A negative position means that the string could not be added, so there is no entry to
        // carry the index.
        if (at >= 0) m_history.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    // Chosen once the sorted entries stand still.
    for (int at = 0; current && at < m_history.GetCount(); ++at) {
        const size_t i = static_cast<size_t>(m_history.GetItemData(at));
        if (i < history.size() && history[i].second == current) m_history.SetCurSel(at);
    }
}

BOOL YlSFrame::onHistory(WPARAM wParam, LPARAM)
{
    // Other notifications of the box are answered with FALSE, so merely moving through the open
    // list changes nothing.
    if (HIWORD(wParam) != kSelectionAccepted) return FALSE;
    YlSDocument* doc = document();
    const int selected = m_history.GetSafeHwnd() ? m_history.GetCurSel() : -1;
    if (!doc || selected < 0) return TRUE;
    // The index is valid as long as the document's history keeps the order it had in fillHistory;
    // code that reorders the history has to refill the box.
    const size_t index = static_cast<size_t>(m_history.GetItemData(selected));
    if (index < doc->history().size()) {
        doc->setCurrentHandle(doc->history()[index].second);
        // The null sender makes the form take part in the update as well.
        updateAllViews(nullptr);
    }
    return TRUE;
}

void YlSFrame::getFrameRect(CRect& rect) { rect = browserFrameRect(getParentWindow()); }

bool YlSFrame::create(CWnd* dialog, YlSDocument* document)
{
    if (!dialog || !document) return false;
    // The document belongs to the caller and must outlive the frame.
    setOwnsOwnerData(false);
    // Set before the base class creates the windows, because code running during creation needs
    // the document; createToolBars, for one, fails without it.
    m_ownerData = document;
    m_tree = new tzSplitterLayout(RUNTIME_CLASS(YlSTree), 0);
    m_list = new tzSplitterLayout(RUNTIME_CLASS(YlSList), 0);
    // The hidden flags are set before create, which works from these nodes.
    m_list->m_hidden = !document->isList;
    m_preview = new tzSplitterLayout(RUNTIME_CLASS(YlSPreview), 0);
    m_preview->m_hidden = !document->isPreview;
    m_details = new tzSplitterLayout(RUNTIME_CLASS(YlSDetails), 0);
    m_details->m_hidden = !document->isDetails;
    m_form = new tzSplitterLayout(RUNTIME_CLASS(YlSForm), 0);
    m_right = new tzSplitterLayout(1, m_list, m_preview, m_details, m_form, nullptr);
    tzSplitterLayout* root = new tzSplitterLayout(0, m_tree, m_right, nullptr);
    if (!tzSplitterFrame::create(root, dialog)) {
        // After a failed creation the frame must not keep pointing to the caller's document.
        m_ownerData = nullptr;
        return false;
    }
    if (m_form->m_pane && m_form->m_pane->GetSafeHwnd()) TranslateSteelDialog(m_form->m_pane->GetSafeHwnd(), YlSForm::kTemplate);
    // Stored sizes are used only if every pane to be shown has one; otherwise all sizes are
    // computed afresh. A hidden pane's stored size is not applied.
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

// Gives 0 by 0 while the form has no window.
CSize YlSFrame::formTemplateSize() const
{
    auto* form = m_form ? dynamic_cast<YlSForm*>(m_form->m_pane) : nullptr;
    return form && form->GetSafeHwnd() ? form->GetTemplateSize() : CSize(0, 0);
}

// The first three flags name the pane being switched, and onToggle sets just one of them; create
// sets only defaults. If the root has no window yet, the client area is passed as empty.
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
    // Fetches the present sizes first, so that the new distribution starts from what is on screen.
    readPaneSizes(m_right);
    // Must come before the drop-down state is set, which reads the list's hidden flag after the
    // switch.
    distribute(command == kToggleList, command == kTogglePreview, command == kToggleDetails, false);
    // The list mode can be chosen only while the list is shown.
    if (command == kToggleList && m_toolBar.GetSafeHwnd() && document())
        m_toolBar.setDropDownState(3, static_cast<size_t>(std::max(0, document()->settings.listType)),
                                   m_list->m_hidden ? kCheck : kCheckDropDown);
    // The shown panes get new windows in a new splitter.
    column->m_splitter.DestroyWindow();
    // The context carries the frame and the layout node to the panes created below.
    tzMFC::tzCreateContext context;
    context.m_pCurrentFrame = this;
    context.m_node = m_right;
    CreateSplitterPanes(column, m_right, &context);
    applyLayout(m_right);
    // One pixel more and back: the dialog and the frame lay themselves out again.
    if (CWnd* dialog = getParentWindow(); dialog && dialog->GetSafeHwnd()) {
        CRect r;
        dialog->GetWindowRect(&r);
        // MoveWindow expects parent coordinates for a child window but screen coordinates for a
        // top-level one, and GetWindowRect returns screen coordinates.
        if (CWnd* above = dialog->GetParent(); above && (dialog->GetStyle() & WS_CHILD)) above->ScreenToClient(&r);
        dialog->MoveWindow(r.left, r.top, r.Width() + 1, r.Height() + 1);
        dialog->MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    // The rebuilt panes are new windows, so they need their initial update to fill themselves from
    // the document. It comes last, when their sizes are settled.
    initialUpdateAll(m_right);
}

void YlSFrame::onListMode(UINT command)
{
    YlSDocument* doc = document();
    if (!doc || !m_list || !m_list->m_pane || !m_list->m_pane->GetSafeHwnd()) return;
    // The same numbers preselect the entry in the drop-down menu: 0 for icons, 1 for report.
    doc->settings.listType = command == kListIcons ? 0 : 1;
    if (auto* list = dynamic_cast<YlSList*>(findPane(getRoot(), RUNTIME_CLASS(YlSList))))
        list->setViewMode(doc->settings.listType);
}

// Reads from the live windows, so it has to run before the panes and the history box are
// destroyed.
void YlSFrame::saveState()
{
    YlSDocument* doc = document();
    if (!doc) return;
    // The history in the order of the box's entries, then the current item in front.
    if (m_history.GetSafeHwnd()) {
        // A copy, because clearHistory empties the original while the box's item data still refers
        // to the old order.
        const auto old = doc->history();
        doc->clearHistory();
        for (int i = 0; i < m_history.GetCount(); ++i) {
            const size_t index = static_cast<size_t>(m_history.GetItemData(i));
            if (index < old.size()) doc->appendHistory(old[index].second);
        }
    }
    // If the item is already in the history it only moves to the front; without a current item
    // nothing happens.
    doc->pushHistoryFront(doc->getCurrentItem());
    readPaneSizes(getRoot());
    doc->paneSizes[YlSDocument::kTree] = m_tree->m_size;
    struct {
        tzSplitterLayout* node;
        // A reference, so that the loop below writes straight into the document's switches.
        int32_t& shown;
        int32_t pane;
    } switches[] = {{m_list, doc->isList, YlSDocument::kList},
                    {m_preview, doc->isPreview, YlSDocument::kPreview},
                    {m_details, doc->isDetails, YlSDocument::kDetails}};
    for (auto& s : switches) {
        // A pane counts as shown if it has a window. A closed pane leaves its stored size alone,
        // so the last size is there when it is opened again.
        const bool open = s.node->m_pane && s.node->m_pane->GetSafeHwnd();
        s.shown = open ? 1 : 0;
        if (open) doc->paneSizes[s.pane] = s.node->m_size;
    }
    if (auto* list = dynamic_cast<YlSList*>(m_list->m_pane)) list->storeViewMode();
    doc->paneSizes[YlSDocument::kForm] = m_form->m_size;
    // Fetches length and length mode, which the form does not store while the user edits them.
    if (auto* form = dynamic_cast<YlSForm*>(m_form->m_pane)) form->storeValues();
}
