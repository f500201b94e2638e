// The layer conversion dialog driven by the scripted user over a drawing whose layers belong to the
// delivered standard's groups: the key words listed once each, the rows of one key word, the buttons, the
// assignments and what OK and Cancel do with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DbSymbolTable.h"
#include "LayerConvDialog.h"
#include "LayerDllApp.h"
#include "YlRcLayerManager.h"
#include "help_log.h"
#include "layer_env.h"
#include "png_reader.h"
#include "resource_pictures.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

struct ConvSeen {
    std::vector<std::u16string> keyWords, rows, users;
    bool assignEnabled = true, unchangedEnabled = true;
    std::map<int, RECT> places;  // the lists' and buttons' rectangles in the dialog's client area
};

class RecordingLayerConv : public CLayerConv {
public:
    ConvSeen seen;
    ConvSeen atStart;

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CLayerConv::OnInitDialog();
        atStart = note();
        return result;
    }
    void OnOK() override
    {
        seen = note();
        CLayerConv::OnOK();
    }
    void OnCancel() override
    {
        seen = note();
        CLayerConv::OnCancel();
    }

private:
    ConvSeen note()
    {
        ConvSeen s;
        for (int i = 0; i < keyWords.GetItemCount(); ++i) s.keyWords.push_back(keyWords.GetItemText(i, 0).GetString());
        for (int i = 0; i < conversions.GetItemCount(); ++i)
            s.rows.push_back(std::u16string(conversions.GetItemText(i, 0).GetString()) + u">" +
                             conversions.GetItemText(i, 1).GetString());
        for (int i = 0; i < users.GetItemCount(); ++i) s.users.push_back(users.GetItemText(i, 0).GetString());
        s.assignEnabled = assignButton.IsWindowEnabled() != FALSE;
        s.unchangedEnabled = unchangedButton.IsWindowEnabled() != FALSE;
        for (int id : {1001, 1035, 1038, 1036, 1037}) {
            RECT r{};
            ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
            POINT a{r.left, r.top}, b{r.right, r.bottom};
            ::ScreenToClient(m_hWnd, &a);
            ::ScreenToClient(m_hWnd, &b);
            s.places[id] = RECT{a.x, a.y, b.x, b.y};
        }
        return s;
    }
};

class LayerConv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr").c_str()), nullptr);
        registry = std::filesystem::temp_directory_path() / ("orva-layer-conv-" + std::to_string(::getpid()) + ".db");
        win::registrySetPath(registry.string());
        ui::script::clear();
        resources.emplace();
        manager = YlRcLayerManager::createObject();
        ASSERT_TRUE(manager->readBDT(u"BLAYKEY.BDT"));
        ASSERT_TRUE(manager->readBIN());
        // Formwork and bars both have a layer of the old user OLD; the bars two more.
        for (const char16_t* name : {u"FORMWORK_OLD", u"BAR_OLD", u"BAR_P7", u"bar_low", u"OTHER"}) addLayer(name);
    }
    void TearDown() override
    {
        resources.reset();
        ui::script::clear();
        win::registrySetPath("");
        std::filesystem::remove(registry);
    }
    void addLayer(const char16_t* name)
    {
        OdDbLayerTablePtr table = drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        table->add(record.get());
    }
    bool hasLayer(const char16_t* name)
    {
        OdDbLayerTablePtr table = drawing.get()->getLayerTableId().safeOpenObject();
        return !table->getAt(OdString(name)).isNull();
    }
    INT_PTR run(RecordingLayerConv& dialog, const std::u16string& script)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        dialog.manager = manager.get();
        return dialog.DoModal();
    }
    // The row of the key-word list whose prompt is that of `keyWord`.
    int keyWordRow(const RecordingLayerConv& dialog, uint16_t keyWord)
    {
        const std::u16string prompt = manager->findNatPrompt(keyWord);
        for (size_t i = 0; i < dialog.atStart.keyWords.size(); ++i)
            if (dialog.atStart.keyWords[i] == prompt) return static_cast<int>(i);
        return -1;
    }
    StandardFolder folder;
    ScratchDrawing drawing;
    YlRcLayerManagerPtr manager;
    std::filesystem::path registry;
    // The module's resource library while the test runs: the key-word list loads its pictures from it
    // when the dialog object is made.
    std::optional<LayerResources> resources;
};

}  // namespace

TEST_F(LayerConv, EachKeyWordOnceWithItsOwnRows)
{
    RecordingLayerConv dialog;
    EXPECT_EQ(run(dialog, u"cancel\n"), IDCANCEL);
    const ConvSeen& s = dialog.atStart;
    ASSERT_EQ(s.keyWords.size(), 2u) << "the bars' three layers give one row";
    EXPECT_FALSE(s.assignEnabled);
    EXPECT_FALSE(s.unchangedEnabled);
    const std::u16string unchanged = LayerText(65);
    // The first key word shown at the start: its rows only, and its users.
    const std::u16string first = s.keyWords[0];
    if (first == manager->findNatPrompt(uint16_t(2))) {
        EXPECT_EQ(s.rows.size(), 3u);
        EXPECT_EQ(s.users.front(), u"MAIN");
    } else {
        EXPECT_EQ(s.rows, std::vector<std::u16string>{u"OLD>" + unchanged});
    }
    for (const std::u16string& row : s.rows) EXPECT_TRUE(row.ends_with(u">" + unchanged)) << win::utf16ToUtf8(row);
}

TEST_F(LayerConv, TheLastSelectedUserIsAssignedAndOkConvertsOnlyTheAssignedRows)
{
    RecordingLayerConv probe;
    run(probe, u"cancel\n");
    const int bars = keyWordRow(probe, 2);
    ASSERT_GE(bars, 0);
    // The bars' rows in reverse order of the layers: bar_low, P7, OLD (the table's order reversed).
    RecordingLayerConv dialog;
    const std::u16string script = u"cell 1001 " + win::intToText(bars) +
                                  u" 0\ncell 1035 0 0\ncell 1035 2 0 ctrl\ncell 1038 0 0\ncell 1038 2 0 ctrl\n"
                                  u"click 1036\nok\n";
    EXPECT_EQ(run(dialog, script), IDOK);
    ASSERT_EQ(dialog.seen.rows.size(), 3u);
    ASSERT_GE(dialog.seen.users.size(), 3u);
    const std::u16string last = dialog.seen.users[2], unchanged = LayerText(65);
    EXPECT_TRUE(dialog.seen.assignEnabled && dialog.seen.unchangedEnabled);
    size_t assigned = 0;
    for (const std::u16string& row : dialog.seen.rows) assigned += row.ends_with(u">" + last) ? 1 : 0;
    EXPECT_EQ(assigned, 2u);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    // The two assigned layers moved to the chosen user, the third kept; formwork untouched.
    const std::u16string keptRow = dialog.seen.rows[1];
    const std::u16string kept = keptRow.substr(0, keptRow.find(u'>'));
    EXPECT_TRUE(hasLayer((u"BAR_" + kept).c_str())) << win::utf16ToUtf8(kept);
    EXPECT_TRUE(hasLayer((u"BAR_" + last).c_str()));
    EXPECT_EQ(hasLayer(u"BAR_OLD") + hasLayer(u"BAR_P7") + hasLayer(u"bar_low"), 1);
    EXPECT_TRUE(hasLayer(u"FORMWORK_OLD"));
}

TEST_F(LayerConv, CancelAndTheUnchangedTextConvertNothing)
{
    RecordingLayerConv probe;
    run(probe, u"cancel\n");
    const int bars = keyWordRow(probe, 2);
    ASSERT_GE(bars, 0);
    const std::u16string pick = u"cell 1001 " + win::intToText(bars) + u" 0\n";
    RecordingLayerConv cancelled;
    EXPECT_EQ(run(cancelled, pick + u"cell 1035 0 0\ncell 1038 1 0\nclick 1036\ncancel\n"), IDCANCEL);
    EXPECT_TRUE(hasLayer(u"BAR_OLD") && hasLayer(u"BAR_P7") && hasLayer(u"bar_low"));

    // Assigned, then set back to the unchanged text: OK leaves the layer alone.
    RecordingLayerConv reverted;
    EXPECT_EQ(run(reverted, pick + u"cell 1035 0 0\ncell 1038 1 0\nclick 1036\nclick 1037\nok\n"), IDOK);
    EXPECT_EQ(reverted.seen.rows[0].substr(reverted.seen.rows[0].find(u'>') + 1), LayerText(65));
    EXPECT_TRUE(hasLayer(u"BAR_OLD") && hasLayer(u"BAR_P7") && hasLayer(u"bar_low"));

    // Without a user selected the assign button stays disabled; without a row, both.
    RecordingLayerConv buttons;
    run(buttons, pick + u"cell 1035 0 0\ncancel\n");
    EXPECT_FALSE(buttons.seen.assignEnabled);
    EXPECT_TRUE(buttons.seen.unchangedEnabled);
}

TEST_F(LayerConv, ADrawingWithoutGroupLayersListsNothing)
{
    ScratchDrawing empty;
    RecordingLayerConv dialog;
    EXPECT_EQ(run(dialog, u"ok\n"), IDOK);
    EXPECT_TRUE(dialog.seen.keyWords.empty() && dialog.seen.rows.empty() && dialog.seen.users.empty());
    EXPECT_FALSE(dialog.seen.assignEnabled || dialog.seen.unchangedEnabled);
}

TEST_F(LayerConv, PictureAndHelp)
{
    std::filesystem::create_directories(LAYER_UI_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", LAYER_UI_PICTURES, 1);
    RecordingLayerConv dialog;
    run(dialog, u"cell 1035 0 0\nsnapshot layer-conversion-87\ncancel\n");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    const std::filesystem::path file = std::filesystem::path(LAYER_UI_PICTURES) / "layer-conversion-87.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The three lists (drawn by the dialog) keep their headers: a raised band along each one's top; the
    // buttons show the library's icons; nothing is a crossed box.
    const Picture picture = readPng(file.string());
    ASSERT_GT(picture.width, 0);
    for (int list : {1001, 1035, 1038}) {
        const RECT r = dialog.seen.places.at(list);
        // Its raised edge from inside the list's border down to the first row, above and below the title.
        const int x = r.left + 10;
        EXPECT_EQ(picture.at(x, r.top + 2), systemColour(COLOR_BTNHIGHLIGHT)) << list << ": the header's top";
        EXPECT_EQ(picture.at(x, r.top + kListHeaderHeight - 1), systemColour(COLOR_BTNSHADOW)) << list << ": its bottom";
        EXPECT_EQ(picture.at(x, r.top + 4), systemColour(COLOR_BTNFACE)) << list;
    }
    const std::string res = std::string(ORVA_SOURCE_DIR) + "/rebar/tools/layer-ui/res/";
    for (const auto& [button, name] : {std::pair{1036, "assign.ico"}, std::pair{1037, "unchanged.ico"}}) {
        const RECT r = dialog.seen.places.at(button);
        const ResourcePicture icon = readIcon(res + name);
        ASSERT_GT(opaquePixels(icon), 40) << name;
        EXPECT_EQ(missingPixels(picture, (r.left + r.right - icon.width) / 2, (r.top + r.bottom - icon.height) / 2, icon), 0)
            << name;
    }
    EXPECT_EQ(crossedBoxPixels(picture), 0);
    const std::vector<std::u16string> files = HelpShownBy([&] {
        RecordingLayerConv help;
        run(help, u"click 9\ncancel\n");
    });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].ends_with(u"::/layers/layer_conversion.htm")) << win::utf16ToUtf8(files[0]);
}
