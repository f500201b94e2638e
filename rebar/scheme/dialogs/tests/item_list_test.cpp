// The modeless mark list of the bar extraction on the library's template 127, over rows of the test's own
// and the description dialog tests' layer manager: the numeric order of the marks, a clicked row answering
// the prompt only while the command lets it, rows deleted by mark, and the scheme layer chosen.
#include <filesystem>
#include <string>
#include <vector>

#include "DlgItemExt.h"
#include "dialog_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Mark {
    const char16_t* mark;
    const char16_t* diameter;
};
std::vector<Mark> g_marks;

bool Rows(void*, int32_t index, char16_t* mark, char16_t* diameter, char16_t* length, char16_t* steel,
          char16_t* name, char16_t* elements)
{
    if (index < 0 || index >= static_cast<int32_t>(g_marks.size())) return false;
    std::u16string(g_marks[index].mark).copy(mark, 300);
    std::u16string(g_marks[index].diameter).copy(diameter, 300);
    std::u16string(u"1.250").copy(length, 300);
    std::u16string(u"B500B").copy(steel, 300);
    std::u16string(u"stirrup").copy(name, 300);
    std::u16string(u"S1, S2").copy(elements, 300);
    return true;
}

class ItemList : public SchemeDialogFixture<DlgItemExt> {
protected:
    void SetUp() override
    {
        prepare("scheme-item-list");
        setLayers(5, u"SCHEMES|SCHEMES_B");
        g_marks = {{u"10", u"12"}, {u"9", u"8"}, {u"100", u"16"}, {u"A", u"10"}};
    }
    void open(bool withContext = true)
    {
        auto made = std::make_unique<DlgItemExt>();
        made->setUp(&settings, &data, &items, withContext ? &context : nullptr, Rows);
        show(std::move(made), DlgItemExt::kTemplate);
    }
    CListCtrl& list() const { return *static_cast<CListCtrl*>(dialog->GetDlgItem(DlgItemExt::kList)); }
    std::u16string marks() const
    {
        std::u16string shown;
        for (int i = 0; i < list().GetItemCount(); ++i) shown += list().GetItemText(i, 0).GetString() + std::u16string(u" ");
        return shown;
    }

    SchemeData data;
    SchemeSettings settings;
    TZDataItemingBar items;
    int context = 0;
};

// Rows in the numeric order of their marks (a mark without digits as 0), each with its six columns.
TEST_F(ItemList, RowsInNumericOrder)
{
    open();
    EXPECT_EQ(marks(), u"A 9 10 100 ");
    EXPECT_EQ(list().GetItemText(1, 1), CString(u"8"));
    EXPECT_EQ(list().GetItemText(3, 5), CString(u"S1, S2"));
    CString combo;
    dialog->GetDlgItemText(DlgItemExt::kLayers, combo);
    EXPECT_EQ(std::u16string(combo.GetString()), u"SCHEMES");
}

// A click answers with its row's mark and takes the row away only while the command lets the list answer;
// deleting by mark ignores the case and leaves the list alone for a mark it does not hold.
TEST_F(ItemList, ClickedAndDeletedRows)
{
    HWND view = ::CreateWindowExW(0, u"STATIC", u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    data.ViewWnd = view;
    settings.ItemListActive = false;
    open();
    const std::u16string click = u"select 1117 1";
    run(click);
    EXPECT_EQ(marks(), u"A 9 10 100 ") << "the command does not take marks now";
    settings.ItemListActive = true;
    run(click);
    EXPECT_EQ(marks(), u"A 10 100 ");
    EXPECT_EQ(::GetFocus(), view);
    EXPECT_FALSE(dialog->deleteItem(u"7"));
    EXPECT_TRUE(dialog->deleteItem(u"a"));
    EXPECT_EQ(marks(), u"10 100 ");
    ::DestroyWindow(view);
}

// Without the rows' context nothing is taken and the window starts empty.
TEST_F(ItemList, NothingWithoutTheContext)
{
    open(false);
    EXPECT_EQ(list().GetItemCount(), 0);
}

// A layer chosen goes to the record's scheme layer, cut to 195 characters; a layer list that cannot be
// rebuilt leaves the record's layer.
TEST_F(ItemList, LayerChosen)
{
    const std::u16string longName(250, u'L');
    setLayers(5, (u"SCHEMES|" + longName).c_str());
    open();
    run(u"select 1005 1");
    // The layer manager here keeps its order, so the first entry comes back.
    EXPECT_EQ(std::u16string(settings.SchemeLayer), u"SCHEMES");
    setLayers(5, (longName + u"|SCHEMES").c_str());
    run(u"select 1005 1");
    EXPECT_EQ(std::u16string(settings.SchemeLayer), longName.substr(0, 195));
    GetProcAs<void (*)(int32_t)>(s_layers, "DescLayers_Refuse")(5);
    CopySchemeText(settings.SchemeLayer, u"KEPT");
    run(u"select 1005 0");
    EXPECT_EQ(std::u16string(settings.SchemeLayer), u"KEPT");
}

TEST_F(ItemList, Snapshot)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    open();
    run(u"snapshot scheme_item_list");
    EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / "scheme_item_list.png"));
}

}  // namespace
