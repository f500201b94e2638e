// The whole browser in the profile dialog over the delivered database: the first run's layout, the
// toolbar's switches and list modes, the history box, double clicks that end the dialog, and pictures of
// the dialog left in build/tests/steel.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "ProcAddress.h"
#include "YlSDlg.h"
#include "YlSForm.h"
#include "YlSFrame.h"
#include "YlSList.h"
#include "YlSTree.h"
#include "pane_fixture.h"
#include "png_reader.h"
#include "resource_pictures.h"
#include "ui/commctl.h"
#include "ui/menu.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "win/env.h"

namespace {

// Counts the confirmations. The tree's double click calls OnOK through a YlSDlg pointer, so the
// override sees it as well as the OK button.
class TestDialog : public YlSDlg {
public:
    using YlSDlg::YlSDlg;
    void OnOK() override
    {
        ++oks;
        YlSDlg::OnOK();
    }
    int oks = 0;
};

// The English wording of group 27 in the text library's double, as the plug-in's own text file gives it,
// before any document of the tests takes its view names.
class SteelTexts : public ::testing::Environment {
public:
    void SetUp() override
    {
        HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
        // The library is not freed, since the texts set here have to last for all tests.
        auto setText = odbc ? GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText") : nullptr;
        ASSERT_NE(setText, nullptr);
        std::ifstream file(std::string(ORVA_SOURCE_DIR) + "/data/texts/group-27-STEELTZR.txt");
        ASSERT_TRUE(file.good());
        for (std::string line; std::getline(file, line);) {
            // Rows read "number = text": in "12 = Beam" the separator is at 2, the key is "12" and
            // the text starts at 5. Headings and keys with a dot are passed over.
            const size_t eq = line.find(" = ");
            if (line.empty() || line[0] < '0' || line[0] > '9' || eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            if (key.find('.') != std::string::npos) continue;
            setText(27, std::stoi(key), win::utf8ToUtf16(line.substr(eq + 3)).c_str());
        }
    }
};
::testing::Environment* const kSteelTexts = ::testing::AddGlobalTestEnvironment(new SteelTexts);

// Starts each test with IPE 200 and its view 0 chosen, so a dialog opened right away has OK
// enabled. Settings that act at creation, such as isList or listType, must be set before open().
class SteelBrowserTest : public SteelPaneTest {
protected:
    void SetUp() override
    {
        // The base comes first, as document and item() are its own.
        SteelPaneTest::SetUp();
        ipe = item(u"EXT_IPE", u"IPE 200");
        ASSERT_NE(ipe, nullptr);
        chooseView(ipe, 0);
    }
    void TearDown() override
    {
        // The dialog works on the fixture's document, so it has to go before the base takes that
        // down. Tests that run a modal dialog of their own leave this pointer empty.
        if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
        dialog.reset();
        SteelPaneTest::TearDown();
    }
    // Shows the dialog modeless, so that the test keeps control and can look into the panes
    // between its steps.
    void open()
    {
        dialog = std::make_unique<TestDialog>(&document, 101, nullptr);
        ASSERT_TRUE(dialog->Create(101, nullptr));
        dialog->ShowWindow(SW_SHOW);
        frame = dialog->frame();
        ASSERT_NE(frame, nullptr);
    }
    // Gives null for a missing node, a hidden pane or a pane of another class, so a test can
    // assert on the result.
    template <class Pane>
    Pane* pane(tzMFC::tzSplitterLayout* node)
    {
        return node && node->m_pane ? dynamic_cast<Pane*>(node->m_pane) : nullptr;
    }
    // Looked up at each call, because hiding a pane destroys it and showing it makes a new one.
    YlSTree* tree() { return pane<YlSTree>(frame->nodes().tree); }
    YlSList* list() { return pane<YlSList>(frame->nodes().list); }
    // A failed picture is reported with the renderer's message, but the test goes on.
    void picture(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR) / "steel";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(ui::renderWindowPng(dialog->GetSafeHwnd(), (dir / (name + ".png")).string(), &error)) << error;
    }
    // The node must have its pane; a hidden one has none to measure.
    int height(tzMFC::tzSplitterLayout* node)
    {
        CRect r;
        node->m_pane->GetWindowRect(&r);
        return r.Height();
    }
    // The press on the list button's arrow part.
    std::u16string arrowClick()
    {
        CRect r;
        // Button 3 is the list button. Four pixels in from its right edge lies on the arrow, and
        // the place is worked out anew for each click because the button changes with its arrow.
        frame->toolBar().GetItemRect(3, &r);
        return u"click 40000 " + win::utf8ToUtf16(std::to_string(r.right - 4)) + u" " +
               win::utf8ToUtf16(std::to_string((r.top + r.bottom) / 2));
    }
    // Sends the message to the parent, as a real control does; MFC then reflects it to the pane's
    // own handler. A handler that reads a larger structure needs the header to be that structure's
    // first member.
    void notify(CWnd* control, NMHDR& header, UINT code)
    {
        header.hwndFrom = control->GetSafeHwnd();
        header.idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
        header.code = code;
        control->GetParent()->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }

    YlSHandleItem* ipe = nullptr;
    std::unique_ptr<TestDialog> dialog;
    YlSFrame* frame = nullptr;
};

}  // namespace

TEST_F(SteelBrowserTest, FirstRunLaysThePanesOutAndTheToolbarShowsTheSwitches)
{
    open();
    const YlSFrameNodes n = frame->nodes();
    for (auto* node : {n.tree, n.list, n.preview, n.form}) EXPECT_NE(node->m_pane, nullptr);
    EXPECT_EQ(n.details->m_pane, nullptr) << "hidden on a first run";
    // The form keeps its template's height; list and preview share the rest.
    auto* form = pane<YlSForm>(n.form);
    ASSERT_NE(form, nullptr);
    EXPECT_GE(height(n.form), form->GetTemplateSize().cy);
    // A share of 3 to 2: a list of 300 and a preview of 200 give 600 on both sides. One pixel of
    // rounding already shifts a side by 2 or 3, hence the 6.
    EXPECT_NEAR(height(n.list) * 2, height(n.preview) * 3, 6) << "without the details the list takes their fifth";
    // The frame lies above the dialog's switches.
    CRect frameRect, check;
    frame->GetWindowRect(&frameRect);
    dialog->GetDlgItem(116)->GetWindowRect(&check);
    EXPECT_LE(frameRect.bottom, check.top);

    CToolBarCtrl& bar = frame->toolBar().GetToolBarCtrl();
    ASSERT_EQ(bar.GetButtonCount(), 4);
    EXPECT_TRUE(bar.IsButtonChecked(YlSFrame::kTogglePreview));
    EXPECT_FALSE(bar.IsButtonChecked(YlSFrame::kToggleDetails));
    EXPECT_TRUE(bar.IsButtonChecked(YlSFrame::kToggleList));
    TBBUTTON b{};
    ASSERT_TRUE(bar.GetButton(3, &b));
    // TBSTYLE_CHECK is 2 and TBSTYLE_DROPDOWN is 8. Without its arrow the button has style 2,
    // which later tests look for.
    EXPECT_EQ(b.fsStyle, 10) << "a check button with its arrow";
    ASSERT_TRUE(bar.GetButton(0, &b));
    // For a separator the control reads iBitmap as a width in pixels, not as a picture.
    EXPECT_EQ(b.iBitmap, 175) << "the room of the history box";
    CRect box;
    frame->historyBox().GetWindowRect(&box);
    EXPECT_EQ(box.Width(), 175);
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowEnabled()) << "a view is chosen";
    picture("browser-ipe200-section");

    // A profile chosen: OK is off.
    tree()->GetTreeCtrl().SelectItem(tree()->GetTreeCtrl().GetRootItem());
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
}

TEST_F(SteelBrowserTest, PanesShownAndHiddenShareTheColumnsHeight)
{
    open();
    const YlSFrameNodes n = frame->nodes();
    const int list = height(n.list), preview = height(n.preview);
    // The command goes straight to the frame, so this test does not depend on where the buttons
    // lie.
    frame->SendMessage(WM_COMMAND, YlSFrame::kTogglePreview, 0);
    EXPECT_TRUE(n.preview->m_hidden);
    // The window is gone, not just invisible, so pointers to a pane must not be kept across a
    // toggle.
    EXPECT_EQ(n.preview->m_pane, nullptr);
    EXPECT_NEAR(height(n.list), list + preview, 8) << "the list takes the preview's height";

    frame->SendMessage(WM_COMMAND, YlSFrame::kTogglePreview, 0);
    ASSERT_NE(n.preview->m_pane, nullptr) << "a new pane";
    // The details start hidden, so one toggle shows them; list and preview are both visible at
    // this point.
    frame->SendMessage(WM_COMMAND, YlSFrame::kToggleDetails, 0);
    ASSERT_NE(n.details->m_pane, nullptr);
    const int p = height(n.preview), d = height(n.details);
    EXPECT_NEAR(p, d, 8) << "the details split the preview";
    CString text;
    n.details->m_pane->GetWindowText(text);
    // No selection changes after the pane is made, so it has to fetch the current item's text by
    // itself.
    EXPECT_NE(std::u16string(text.GetString()).find(u"IPE 200"), std::u16string::npos) << "filled at once";
    picture("browser-details");

    // All three hidden: the form takes the column.
    frame->SendMessage(WM_COMMAND, YlSFrame::kToggleList, 0);
    frame->SendMessage(WM_COMMAND, YlSFrame::kTogglePreview, 0);
    frame->SendMessage(WM_COMMAND, YlSFrame::kToggleDetails, 0);
    CRect column;
    n.form->m_pane->GetParent()->GetClientRect(&column);
    EXPECT_NEAR(height(n.form), column.Height(), 2);
}

// The toolbar's picture: each shown button holds its icon, pixel for pixel as the resource library has it.
TEST_F(SteelBrowserTest, TheToolbarsButtonsShowTheirIcons)
{
    open();
    // Must come before the read below, which takes this very file.
    picture("browser-toolbar");
    const Picture shot = readPng((std::filesystem::path(ORVA_TEST_DIR) / "steel" / "browser-toolbar.png").string());
    ASSERT_GT(shot.width, 0);
    CToolBarCtrl& bar = frame->toolBar().GetToolBarCtrl();
    const std::optional<ui::ImageListInfo> images =
        ui::imageList(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST, 0, 0)));
    ASSERT_TRUE(images);
    // The picture is measured from the dialog's client corner, while the button boxes count from
    // the toolbar's. The toolbar's corner, turned from screen into dialog coordinates, links the
    // two.
    RECT barRect{};
    ::GetWindowRect(bar.GetSafeHwnd(), &barRect);
    POINT corner{barRect.left, barRect.top};
    ::ScreenToClient(dialog->GetSafeHwnd(), &corner);
    int checked = 0;
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        TBBUTTON b{};
        ASSERT_TRUE(bar.GetButton(i, &b));
        // A separator's iBitmap is a width and would pick a wrong picture; hidden buttons and
        // those without a picture have nothing to compare.
        if ((b.fsStyle & TBSTYLE_SEP) || (b.fsState & TBSTATE_HIDDEN) || b.iBitmap < 0) continue;
        ASSERT_LT(static_cast<size_t>(b.iBitmap), images->images.size());
        // The image list's icon value serves as the resource number, which names the file to
        // compare with.
        const auto number = reinterpret_cast<uintptr_t>(images->images[static_cast<size_t>(b.iBitmap)].icon);
        const ResourcePicture icon = readIcon(std::string(STEEL_ICON_DIR) + "/steel_" + std::to_string(number) + ".ico",
                                            images->cx, images->cy);
        // An almost empty icon would match any background, so the comparison needs enough solid
        // pixels to mean something.
        ASSERT_GT(opaquePixels(icon), 10) << number;
        RECT box{};
        ASSERT_TRUE(bar.GetItemRect(i, &box));
        const bool down = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
        // The icon sits in the middle of its button, one pixel right and down while pressed or
        // checked. A box from 0 to 24 with a 16 pixel icon gives 4, or 5 when down.
        const int x = corner.x + (box.left + box.right - images->cx) / 2 + (down ? 1 : 0),
                  y = corner.y + (box.top + box.bottom - images->cy) / 2 + (down ? 1 : 0);
        EXPECT_EQ(missingPixels(shot, x, y, icon), 0) << "button " << b.idCommand << ", icon " << number;
        ++checked;
    }
    // Keeps the test from passing because the loop skipped its buttons.
    EXPECT_GE(checked, 3);
    EXPECT_EQ(crossedBoxPixels(shot), 0);
}

TEST_F(SteelBrowserTest, TheListButtonsMenuSwitchesTheListMode)
{
    document.settings.listType = 0;
    open();
    picture("browser-list-icons");
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->viewMode(), 0);
    // Empties the log, so that the one entry expected below can only be this menu.
    ui::popupClear();
    // The menu's answer stands before the click, because it must be known when the click opens the
    // menu.
    ui::script::runOnWindow(dialog->GetSafeHwnd(), u"menu 2\n" + arrowClick());
    ASSERT_EQ(ui::popupLog().size(), 1u);
    EXPECT_EQ(document.settings.listType, 1);
    EXPECT_EQ(list()->viewMode(), 1);
    picture("browser-list-report");

    // The entry already selected sends nothing.
    document.settings.listType = 7;
    ui::script::runOnWindow(dialog->GetSafeHwnd(), u"menu 2\n" + arrowClick());
    EXPECT_EQ(document.settings.listType, 7);
    EXPECT_EQ(list()->viewMode(), 1);
    // A click beside the arrow hides the list; its mode cannot be chosen until it is shown again.
    ui::script::runOnWindow(dialog->GetSafeHwnd(), u"click 40000 30003");
    EXPECT_EQ(frame->nodes().list->m_pane, nullptr);
    TBBUTTON b{};
    ASSERT_TRUE(frame->toolBar().GetToolBarCtrl().GetButton(3, &b));
    // The arrow's 8 is gone from the 10, which leaves a plain check button.
    EXPECT_EQ(b.fsStyle, 2);
}

TEST_F(SteelBrowserTest, WithoutTheListTheButtonGetsItsArrowWhenShown)
{
    document.isList = 0;
    // Set while no list exists yet, so the mode can only reach the new pane from the document.
    document.settings.listType = 1;
    open();
    TBBUTTON b{};
    CToolBarCtrl& bar = frame->toolBar().GetToolBarCtrl();
    ASSERT_TRUE(bar.GetButton(3, &b));
    EXPECT_EQ(b.fsStyle, 2);
    EXPECT_EQ(frame->nodes().list->m_pane, nullptr);
    frame->SendMessage(WM_COMMAND, YlSFrame::kToggleList, 0);
    ASSERT_TRUE(bar.GetButton(3, &b));
    EXPECT_EQ(b.fsStyle, 10);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->viewMode(), 1) << "the new list starts in the document's mode";
}

TEST_F(SteelBrowserTest, HistoryEntriesOfOneDesignationEachSelectTheirOwnItem)
{
    YlSHandleItem* heb = item(u"EXT_HEB", u"HEB 200");
    YlSHandleItem* upn = item(u"EXT_Channels", u"UPN 200");
    ASSERT_TRUE(heb && upn);
    // With two equal texts a lookup by name would find the same entry twice; only the index kept
    // as item data tells them apart.
    heb->setText(0, u"IPE 200");  // a second size of the same designation
    document.appendHistory(upn);
    document.appendHistory(heb);
    document.appendHistory(ipe);
    open();
    CComboBox& box = frame->historyBox();
    ASSERT_EQ(box.GetCount(), 3);
    // The box's item data is an index into document.history(), as the sorted box has an order of
    // its own. No selection gives null and fails.
    EXPECT_EQ(box.GetCurSel() >= 0 ? document.history()[box.GetItemData(box.GetCurSel())].second : nullptr, ipe);
    // Sorted by designation: the two "IPE 200" first, then "UPN 200".
    for (int i = 0; i < 3; ++i) {
        // The script picks by position in the box, so i must go through GetItemData to find the
        // matching history entry.
        ui::script::runOnWindow(dialog->GetSafeHwnd(), u"select 30000 " + win::utf8ToUtf16(std::to_string(i)));
        YlSHandleItem* chosen = document.history()[box.GetItemData(i)].second;
        EXPECT_EQ(document.getCurrentHandle(), chosen) << i;
        EXPECT_EQ(tree()->currentHandle(), chosen) << "the tree selects it";
        EXPECT_EQ(list()->shownParent(), chosen) << "the list shows its views";
        // An item is chosen, not one of its views, so there is nothing to insert yet.
        EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    }
    // Saving takes the box's order; the current item, the last chosen, is in it already and moves to the front.
    std::vector<YlSHandleItem*> order;
    for (int i = 0; i < 3; ++i) order.push_back(document.history()[box.GetItemData(i)].second);
    frame->saveState();
    const std::vector<YlSHandleItem*> expected = {order[2], order[0], order[1]};
    ASSERT_EQ(document.history().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(document.history()[static_cast<size_t>(i)].second, expected[static_cast<size_t>(i)]);
}

TEST_F(SteelBrowserTest, DoubleClicksOnAViewEndTheDialogAndSaveItsState)
{
    open();
    CTreeCtrl& t = tree()->GetTreeCtrl();
    // A profile only opens.
    t.SelectItem(t.GetRootItem());
    NMHDR click{};
    notify(tree(), click, NM_DBLCLK);
    // OnDblClk stops here, as the current handle is not a view.
    EXPECT_EQ(dialog->oks, 0);
    // A side view of the size: chosen in the tree, shown with the form, then inserted by a double click.
    HTREEITEM size = tree()->selectHandle(ipe, 1);
    ASSERT_NE(size, nullptr);
    // The first child is the section, so the next one is a side view.
    HTREEITEM side = t.GetNextSiblingItem(t.GetChildItem(size));
    ASSERT_NE(side, nullptr);
    t.SelectItem(side);
    EXPECT_NE(document.getCurrentViewNumber(), 0);
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    picture("browser-side-view");
    // Spoils the stored layout on purpose; it can only be valid again afterwards if the double
    // click saved the sizes.
    document.paneSizes[YlSDocument::kTree] = -1;
    notify(tree(), click, NM_DBLCLK);
    EXPECT_EQ(dialog->oks, 1);
    EXPECT_TRUE(document.hasValidLayout()) << "the sizes were saved";
    EXPECT_EQ(document.isPreview, 1);
    EXPECT_EQ(document.isDetails, 0);
    // Confirming puts the inserted item at the front of the history.
    EXPECT_EQ(document.history().front().second, ipe);
}

TEST_F(SteelBrowserTest, ADoubleClickOnAViewInTheListInsertsIt)
{
    // Set before open(), so that the details pane exists from the start.
    document.isDetails = 1;
    open();
    // The details take the dialog's font.
    CWnd* details = frame->nodes().details->m_pane;
    ASSERT_NE(details, nullptr);
    CFont* own = details->GetFont();
    CFont* dialogs = dialog->GetFont();
    ASSERT_TRUE(own && dialogs);
    // Compares the font handles, since MFC may wrap one font in different CFont objects.
    EXPECT_EQ(own->GetSafeHandle(), dialogs->GetSafeHandle());
    YlSList* l = list();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->shownParent(), ipe);
    NMITEMACTIVATE click{};
    // The third row. The list shows the views of ipe, so the double click falls on a view and may
    // end the dialog.
    click.iItem = 2;
    notify(l, click.hdr, NM_DBLCLK);
    EXPECT_EQ(dialog->oks, 1);
    YlSHandle* chosen = document.getCurrentHandle();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getKind(), YlSHandle::kView);
    // The current handle is now the view, while the current item is still the size it belongs to.
    EXPECT_EQ(document.getCurrentItem(), ipe);
    EXPECT_EQ(document.isDetails, 1);
}

TEST_F(SteelBrowserTest, TheScriptedUserSwitchesPanesPicksFromTheHistoryAndConfirms)
{
    // The dialog's snapshots go to a folder of their own; the one asked for is kept with the others.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orva-steel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    win::setEnv(u"ORVA_UI_SNAPSHOTS", win::utf8ToUtf16(dir.string()));
    YlSHandleItem* upn = item(u"EXT_Channels", u"UPN 200");
    ASSERT_NE(upn, nullptr);
    document.appendHistory(upn);
    document.appendHistory(ipe);

    // The details shown from the toolbar, then OK with the cross-section chosen.
    ui::script::clear();
    // Loaded before DoModal, which does not return until the script has ended the dialog.
    ASSERT_TRUE(ui::script::load(u"click 40000 30005\nsnapshot browser-scripted-details\nok\n"));
    {
        // The block destroys the dialog before the document is looked at, so what is found there
        // was really saved.
        TestDialog modal(&document, 101, nullptr);
        EXPECT_EQ(modal.DoModal(), IDOK);
        EXPECT_EQ(modal.oks, 1);
    }
    EXPECT_EQ(document.isDetails, 1) << "saved with OK";
    EXPECT_TRUE(document.hasValidLayout());

    // A pick in the history chooses a size, not a view: OK stays off and the dialog ends with Cancel.
    ASSERT_TRUE(ui::script::load(u"select 30000 \"UPN 200\"\nok\n"));
    {
        TestDialog modal(&document, 101, nullptr);
        EXPECT_EQ(modal.DoModal(), IDCANCEL);
        EXPECT_EQ(modal.oks, 0);
    }
    // The pick stays in the document although the dialog was cancelled.
    EXPECT_EQ(document.getCurrentHandle(), upn);
    // Cleared before the next assertion, so that a failure there does not leave later tests
    // writing snapshots.
    win::setEnv(u"ORVA_UI_SNAPSHOTS", std::nullopt);
    ASSERT_TRUE(std::filesystem::exists(dir / "browser-scripted-details.png"));
    const std::filesystem::path kept = std::filesystem::path(ORVA_TEST_DIR) / "steel";
    std::filesystem::create_directories(kept);
    // Overwriting lets the test run again in a build folder that already holds the picture.
    std::filesystem::copy_file(dir / "browser-scripted-details.png", kept / "browser-scripted-details.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
}

TEST_F(SteelBrowserTest, TheFormsGridPointsTellWhereTheyLie)
{
    open();
    CWnd* form = frame->nodes().form->m_pane;
    ASSERT_NE(form, nullptr);
    // The points count in rows of three from 102: 105 is 3 further and starts the middle row, 106
    // is the centre and 110 the last corner. 112 and the unknown 4242 must give an empty text, not
    // a null pointer.
    struct Case {
        int control;
        bool byWindow;
        std::u16string text;
    } cases[] = {{102, true, u"Insertion point in the corner"},       {110, false, u"Insertion point in the corner"},
                 {105, true, u"Insertion point in the middle of the edge"}, {106, true, u"Insertion point in the centre"},
                 {111, true, u"Insertion point at the origin of the section"}, {112, true, u""}, {4242, false, u""}};
    for (const Case& c : cases) {
        NMTTDISPINFOW info{};
        info.hdr.code = TTN_NEEDTEXTW;
        CWnd* control = form->GetDlgItem(c.control);
        // A tooltip names its control either by window handle, marked with TTF_IDISHWND, or by
        // plain id; the cases cover both.
        info.uFlags = c.byWindow ? TTF_IDISHWND : 0;
        info.hdr.idFrom = c.byWindow && control ? reinterpret_cast<UINT_PTR>(control->GetSafeHwnd()) : c.control;
        form->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        // The structure starts zeroed, so a pointer here shows that the form answered.
        ASSERT_NE(info.lpszText, nullptr) << c.control;
        EXPECT_EQ(std::u16string(info.lpszText), c.text) << c.control;
    }
}

TEST_F(SteelBrowserTest, TheRepeatSwitchesAndTheRectangleAreKeptOnlyWithOK)
{
    // The cases build on each other through one document: after the second both switches are 1,
    // and the third clears only 116, which leaves 0 and 1. Their order matters.
    const struct {
        const char16_t* actions;
        INT_PTR result;
        int32_t repeatInsert, repeatDlg;
    } cases[] = {
        {u"check 116 1\ncancel\n", IDCANCEL, 0, 0},  // nothing of a cancelled showing is kept
        {u"check 116 1\ncheck 117 1\nok\n", IDOK, 1, 1},
        {u"check 116 0\nok\n", IDOK, 0, 1},        // the boxes start from the document's switches
    };
    for (const auto& c : cases) {
        // Drops whatever an earlier script left over, so that only this case's actions reach the
        // dialog.
        ui::script::clear();
        ASSERT_TRUE(ui::script::load(c.actions));
        TestDialog modal(&document, 101, nullptr);
        EXPECT_EQ(modal.DoModal(), c.result) << u8(c.actions);
        EXPECT_EQ(document.settings.repeatInsert, c.repeatInsert) << u8(c.actions);
        EXPECT_EQ(document.settings.repeatDlg, c.repeatDlg) << u8(c.actions);
    }

    // A rectangle without width stays unused: the dialog keeps its template size; a real one is taken.
    const struct {
        int32_t saved[4];
        bool applied;
    } rects[] = {{{0, 0, 0, 400}, false}, {{0, 0, 0, 0}, false}, {{50, 60, 850, 660}, true}};
    for (const auto& r : rects) {
        // OK saves the dialog's rectangle into the document, so each case has to put its own in
        // first.
        std::copy(std::begin(r.saved), std::end(r.saved), document.windowRect);
        ui::script::clear();
        ASSERT_TRUE(ui::script::load(u"ok\n"));
        TestDialog modal(&document, 101, nullptr);
        ASSERT_EQ(modal.DoModal(), IDOK);
        // Read after OK, so these are the dialog's real corners: left, top, right, bottom. The
        // last case, 800 wide and 600 high, has to come back unchanged.
        const int32_t* w = document.windowRect;
        if (r.applied) {
            EXPECT_EQ(std::vector<int32_t>(w, w + 4), std::vector<int32_t>(r.saved, r.saved + 4));
        } else {
            EXPECT_GT(w[2] - w[0], 400);  // the template's 440 dialog units wide
            EXPECT_GT(w[3] - w[1], 300);
        }
    }
}

// Every control of the insertion form's template that carries a text has its row in the text database's
// section of that template, so the form speaks the user's language.
TEST(SteelFormTexts, EveryCaptionedControlOfTheFormHasItsRow)
{
    std::ifstream rc(std::string(ORVA_SOURCE_DIR) + "/rebar/tools/steel/res/PvReoSteel.rc");
    ASSERT_TRUE(rc.good());
    std::vector<int> captioned;
    bool inForm = false;
    for (std::string line; std::getline(rc, line);) {
        // Only template 100 counts: reading starts at its heading and stops at the first END that
        // begins a line, before any later template.
        if (line.rfind("100 DIALOG", 0) == 0) inForm = true;
        else if (inForm && line.rfind("END", 0) == 0) break;
        if (!inForm) continue;
        // CONTROL "<text>", <id>, ...
        const size_t open = line.find('"'), close = open == std::string::npos ? open : line.find('"', open + 1);
        if (line.find("CONTROL") == std::string::npos || close == std::string::npos || close == open + 1) continue;
        // The id follows the first comma after the caption. In CONTROL "Text", 105, the part after
        // that comma is " 105,", where stoi skips the blank and stops at the next comma.
        captioned.push_back(std::stoi(line.substr(line.find(',', close) + 1)));
    }
    // With no control found, the loop at the end would pass without checking anything.
    ASSERT_FALSE(captioned.empty());
    std::ifstream texts(std::string(ORVA_SOURCE_DIR) + "/data/texts/group-27-STEELTZR.txt");
    ASSERT_TRUE(texts.good());
    std::vector<int> rows;
    // No section has been entered yet, so rows above the first heading are not counted.
    int dialog = -1;
    for (std::string line; std::getline(texts, line);) {
        // A heading such as "dialog 100" switches the section until the next one. Within it a dot
        // before the first blank marks a key like "105.1", which is left out; "105 = a.b" counts,
        // as its dot belongs to the text.
        if (line.rfind("dialog ", 0) == 0) dialog = std::stoi(line.substr(7));
        else if (dialog == 100 && !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('.') > line.find(' '))
            rows.push_back(std::stoi(line));
    }
    // EXPECT lets the loop go on, so that one run names every control without a row.
    for (int id : captioned) EXPECT_NE(std::find(rows.begin(), rows.end(), id), rows.end()) << "control " << id;
}
