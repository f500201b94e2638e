// The font combo boxes and the text-style list in a host started in the test's process: shape fonts
// found by their headers in a font folder of the test's own, the screen's TrueType faces, the style and
// character-set choices, and the list's cells, edits, presses, refusals and sorting.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "FontComboBoxes.h"
#include "OrvaExplorerModel.h"
#include "OrvaInterfaces.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvRegen.h"
#include "TextStyleListCtrl.h"
#include "sds.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

const std::string kShapes10Header = "AutoCAD-86 shapes 1.0\r\n";
const std::string kShapes11 = "AutoCAD-86 shapes 1.1\r\n\x1a";
const std::string kUnifont = "AutoCAD-86 unifont 1.0\r\n\x1a";
const std::string kBigFontHeader = "AutoCAD-86 bigfont 1.0\r\n\x1a";

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The editor the list asks for the selection: the list's own.
class Selection final : public IOrvaExplorerTableRecordEditor {
public:
  CListCtrl* list = nullptr;
  void showNewRecord(const OdDbObjectId&) override {}
  void loadLinetype(OdDbObjectId&) override {}
  void getSelectedId(OdDbObjectId& id, int) override {
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    id = row < 0 ? OdDbObjectId() : OdDbObjectId(reinterpret_cast<OdDbStub*>(list->GetItemData(row)));
  }
  void getCurrentRecordId(OdDbObjectId&, int, OdDbDatabase*) override {}
  void getSelectedIds(int, OdDbObjectIdArray& ids) override {
    ids.clear();
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
      ids.append(OdDbObjectId(reinterpret_cast<OdDbStub*>(list->GetItemData(row))));
  }
  int getSelectedIndex(int) override { return list->GetNextItem(-1, LVNI_SELECTED); }
  void startRename(int) override {}
  void deleteSelected(int) override {}
  void selectAll(int) override {}
  void selectNone(int) override {
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
  }
  void refreshCurrentMark() override {}
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}
};

// A host with a font folder of shape fonts: two of each shape header, a big font, a file cut short, a
// folder named like a font and a shape font named after the TrueType face "DejaVu Serif".
class Fonts : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("explorer_fonts_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "fonts" / "folder.shx");
    writeFile(dir / "fonts" / "simplex.shx", kShapes10Header + "rest");
    writeFile(dir / "fonts" / "romans.shx", kShapes11);
    writeFile(dir / "fonts" / "uni.shx", kUnifont + "more");
    writeFile(dir / "fonts" / "chineset.shx", kBigFontHeader + "more");
    writeFile(dir / "fonts" / "cut.shx", kShapes10Header.substr(0, 22));
    writeFile(dir / "fonts" / "dejavu serif.shx", kShapes10Header);
    writeFile(dir / "fonts" / "notes.txt", kShapes10Header);
    setenv("ORVA_FONT_PATH", (dir / "fonts").string().c_str(), 1);
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options));
    resources = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 900, 300, nullptr, nullptr));
    win::msgBoxClear();
  }
  void TearDown() override {
    owner.DestroyWindow();
    ui::script::clear();
    win::msgBoxClear();
    if (ovhost::isRunning()) ovhost::stop();
    win::registrySetPath("");
    unsetenv("ORVA_FONT_PATH");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::vector<std::u16string> names(const FontCandidateList& list) {
    std::vector<std::u16string> all;
    for (const FontCandidateItem* item : list) all.push_back(item->name.c_str());
    return all;
  }
  static bool has(const std::vector<std::u16string>& all, const std::u16string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  // A sorted combo box of the owner's, as the list opens one.
  std::unique_ptr<CComboBox> combo() {
    auto box = std::make_unique<CComboBox>();
    EXPECT_TRUE(box->Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 200), &owner, 77));
    return box;
  }
  static std::vector<std::u16string> items(CComboBox& box) {
    std::vector<std::u16string> all;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      all.push_back(std::u16string(text));
    }
    return all;
  }

  fs::path dir;
  HINSTANCE resources = nullptr;
  CWnd owner;
};

TEST_F(Fonts, ShapeFontsAreToldByTheirHeadersAndAFileCutShortIsNone) {
  struct Case {
    std::string bytes;
    int kind;
  };
  const std::vector<Case> cases = {
      {kShapes10Header, kShxShapes},  {kShapes11, kShxShapes},  {kUnifont, kShxShapes},  {kBigFontHeader, kShxBigFont},
      // Each header cut by one byte: bytes never read are not compared.
      {kShapes10Header.substr(0, 22), kShxNone}, {kShapes11.substr(0, 23), kShxNone},
      {kUnifont.substr(0, 24), kShxNone},  {kBigFontHeader.substr(0, 24), kShxNone},
      {"", kShxNone},  {"AutoCAD-86 shapes 2.0\r\n", kShxNone},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const fs::path file = dir / ("case" + std::to_string(i) + ".shx");
    writeFile(file, cases[i].bytes);
    EXPECT_EQ(GetShxFontKind(OdString(file.u16string())), cases[i].kind) << i;
  }
  EXPECT_EQ(GetShxFontKind(OdString((dir / "missing.shx").u16string())), kShxNone);
  EXPECT_EQ(GetShxFontKind(OdString((dir / "fonts" / "folder.shx").u16string())), kShxNone);
}

TEST_F(Fonts, TheFontListsHaveShapeFontsFirstEachFaceOnceAndShxFilesHideTheirFaces) {
  FontCandidateList list;
  COrvaFontComboBoxModel::collectFonts(kShapeFont, list);
  // The folder named .shx, the cut file, the big font and the text file are not shape fonts.
  std::vector<std::u16string> shapes = names(list);
  std::sort(shapes.begin(), shapes.end());
  EXPECT_EQ(shapes, (std::vector<std::u16string>{u"dejavu serif.shx", u"romans.shx", u"simplex.shx", u"uni.shx"}));
  COrvaFontComboBoxModel::collectFonts(kBigFont, list);
  EXPECT_EQ(names(list), (std::vector<std::u16string>{u"chineset.shx"}));

  COrvaFontComboBoxModel::collectFonts(kTrueTypeFont | kShapeFont, list);
  const std::vector<std::u16string> all = names(list);
  ASSERT_GT(all.size(), 4u);
  EXPECT_TRUE(std::all_of(list.begin(), std::next(list.begin(), 4), [](const FontCandidateItem* f) { return f->kind == kShapeFont; }));
  EXPECT_TRUE(has(all, u"DejaVu Sans"));
  EXPECT_FALSE(has(all, u"DejaVu Serif"));  // hidden by "dejavu serif.shx"
  EXPECT_EQ(std::count(all.begin(), all.end(), u"DejaVu Sans"), 1);  // one entry for all its character sets
  DeleteFontCandidates(list);

  // In a combo box: sorted, and big fonts start with the no-big-font entry whose data is 0.
  auto box = combo();
  COrvaFontComboBoxModel model(box.get());
  model.fill(kBigFont);
  EXPECT_EQ(items(*box), (std::vector<std::u16string>{u"(none)", u"chineset.shx"}));
  EXPECT_EQ(box->GetItemData(0), 0u);
  // A font the box lacks: added once, marked not found; a face a shape font hides is refused.
  const int at = model.addFont(nullptr, kBigFont, OdString(u"gone.shx"), true);
  EXPECT_EQ(items(*box)[size_t(at)], u"gone.shx (not found)");
  EXPECT_EQ(model.addFont(nullptr, kBigFont, OdString(u"CHINESET.SHX"), false), 1);
  EXPECT_EQ(box->GetCount(), 3);
  model.fill(kTrueTypeFont | kShapeFont);
  LOGFONTW face{};
  EXPECT_EQ(model.addFont(&face, kTrueTypeFont, OdString(u"DejaVu Serif"), false), -1);
  model.freeItemData();
}

TEST_F(Fonts, StylesAndCharacterSetsFollowTheFacesAndThePreferences) {
  // DejaVu Sans has all four styles; Amiri Quran only its regular one; a face not installed none.
  struct Case {
    const char16_t* face;
    int wanted, code;
  };
  for (const Case& c : {Case{u"DejaVu Sans", 3, 3}, Case{u"DejaVu Sans", -1, 2}, Case{u"Amiri Quran", 1, 0},
                        Case{u"Amiri Quran", 3, 0}, Case{u"Amiri Quran", 2, 0}, Case{u"No Such Face", 2, 0},
                        Case{u"DejaVu Sans", 7, 0}})
    EXPECT_EQ(FontStyleCodeForTypeface(OdString(c.face), c.wanted), c.code) << std::string(c.face, c.face + 3) << c.wanted;
  EXPECT_EQ(FontStyleText(OdString(u"DejaVu Sans"), 2), OdString(u"Bold"));
  EXPECT_EQ(FontStyleText(OdString(u"Amiri Quran"), 2), OdString(u"Bold (not found)"));
  EXPECT_EQ(FontStyleCodeText(-1), OdString());

  auto box = combo();
  COrvaFontStyleComboBoxModel styles(box.get());
  styles.fill(OdString(u"Amiri Quran"), 1);  // italic is missing: added, marked and selected
  EXPECT_EQ(box->GetCount(), 2);
  CString chosen;
  box->GetLBText(box->GetCurSel(), chosen);
  EXPECT_EQ(std::u16string(chosen), u"Italic (not found)");
  styles.fill(OdString(u"Amiri Quran"), -1);  // nothing to select: the box is disabled
  EXPECT_FALSE(box->IsWindowEnabled());
  styles.freeItemData();

  // Character sets: the wanted one, else the code page's, else the first enumerated.
  std::vector<FontCharsetItem> sets;
  CollectFontCharsets(sets, OdString(u"DejaVu Sans"));
  ASSERT_FALSE(sets.empty());
  const bool cyrillic = std::any_of(sets.begin(), sets.end(), [](const FontCharsetItem& s) { return s.charset == RUSSIAN_CHARSET; });
  const bool japanese = std::any_of(sets.begin(), sets.end(), [](const FontCharsetItem& s) { return s.charset == SHIFTJIS_CHARSET; });
  ASSERT_TRUE(cyrillic);
  ASSERT_FALSE(japanese);
  EXPECT_EQ(FontCharsetForTypeface(OdString(u"DejaVu Sans"), RUSSIAN_CHARSET, 1252), RUSSIAN_CHARSET);
  EXPECT_EQ(FontCharsetForTypeface(OdString(u"DejaVu Sans"), SHIFTJIS_CHARSET, 1251), RUSSIAN_CHARSET);
  EXPECT_EQ(FontCharsetForTypeface(OdString(u"DejaVu Sans"), SHIFTJIS_CHARSET, 932), sets.front().charset);
  EXPECT_EQ(FontCharsetForTypeface(OdString(u"No Such Face"), RUSSIAN_CHARSET, 1251), 0);
  // The script names of the multi-language service; none for a set without a code page.
  EXPECT_EQ(ScriptNameOfCharset(SHIFTJIS_CHARSET), OdString(u"Japanese"));
  EXPECT_EQ(ScriptNameOfCharset(DEFAULT_CHARSET), OdString());
  EXPECT_EQ(FontLanguageText(OdString(u"DejaVu Sans"), SHIFTJIS_CHARSET), OdString(u"Japanese (not found)"));
  EXPECT_EQ(FontLanguageText(OdString(u"DejaVu Sans"), OEM_CHARSET), OdString());
  COrvaFontLangComboBoxModel languages(box.get());
  languages.fill(OdString(u"DejaVu Sans"), 77);  // no name for set 77: its number
  box->GetLBText(box->GetCurSel(), chosen);
  EXPECT_EQ(std::u16string(chosen), u"77 (not found)");
  EXPECT_EQ(box->GetItemData(box->GetCurSel()), 77u);
}

// The text-style list over "Standard" (shape font txt), "Notes" (TrueType DejaVu Sans, bold), "Plan"
// (shape font simplex.shx with big font chineset.shx), a style of a reference and a shape file.
class TextStyleList : public Fonts {
protected:
  void SetUp() override {
    Fonts::SetUp();
    db = curDoc()->database();
    standard = db->getTextStyleStandardId();
    notes = addStyle(u"Notes", [](OdDbTextStyleTableRecord* s) {
      s->setFont(OdString(u"DejaVu Sans"), true, false, ANSI_CHARSET, 34);
      s->setTextSize(2.5);
    });
    plan = addStyle(u"Plan", [](OdDbTextStyleTableRecord* s) {
      s->setFileName(OdString(u"simplex.shx"));
      s->setBigFontFileName(OdString(u"chineset.shx"));
      s->setTextSize(5.0);
    });
    addStyle(u"SITE|Notes", [](OdDbTextStyleTableRecord*) {});
    addStyle(u"Symbols", [](OdDbTextStyleTableRecord* s) { s->setIsShapeFile(true); });
    model = std::make_unique<COrvaExplorerModel>(nullptr, getSysvarManagerInterface(nullptr), nullptr);
    model->setCategoryAndDatabase(2, db);
    model->setRecordEditor(&selection);
    list = std::make_unique<OEXP_CTextStyleListCtrl>();
    list->context.model = model.get();
    list->context.resources = resources;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 900, 300), &owner, 1001));
    selection.list = list.get();
    list->setDatabase(db, true);
    win::msgBoxClear();
  }
  void TearDown() override {
    if (list && list->m_hWnd) list->DestroyWindow();
    list.reset();
    model.reset();
    Fonts::TearDown();
  }
  template <class Set>
  OdDbObjectId addStyle(const char16_t* name, Set set) {
    OdDbSymbolTablePtr table = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(name);
    set(style.get());
    return table->add(style);
  }
  OdDbTextStyleTableRecordPtr style(const OdDbObjectId& id) { return id.safeOpenObject(); }
  int row(const OdDbObjectId& id) { return FindItemByObjectId(list.get(), id); }
  std::u16string cell(const OdDbObjectId& id, int col) { return std::u16string(list->GetItemText(row(id), col)); }
  // The end of an edit as the editors send it; with data, the combo's item data.
  void endEdit(const OdDbObjectId& id, int sub, const char16_t* text, const LPARAM* data = nullptr) {
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.iItem = row(id);
    info.item.iSubItem = sub;
    info.item.pszText = const_cast<char16_t*>(text);
    info.item.mask = LVIF_TEXT | (data ? LVIF_PARAM : 0);
    info.item.lParam = data ? *data : 0;
    owner.SendMessage(WM_NOTIFY, list->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
  }
  void select(std::initializer_list<OdDbObjectId> ids) {
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED);
    for (const OdDbObjectId& id : ids) list->SetItemState(row(id), LVIS_SELECTED, LVIS_SELECTED);
  }
  std::vector<std::u16string> messages() const {
    std::vector<std::u16string> texts;
    for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
    return texts;
  }
  std::vector<std::u16string> rowNames() const {
    std::vector<std::u16string> all;
    for (int r = 0; r < list->GetItemCount(); ++r) all.push_back(std::u16string(list->GetItemText(r, 0)));
    return all;
  }

  OdDbDatabase* db = nullptr;
  OdDbObjectId standard, notes, plan;
  std::unique_ptr<COrvaExplorerModel> model;
  Selection selection;
  std::unique_ptr<OEXP_CTextStyleListCtrl> list;
};

using T = OEXP_CTextStyleListCtrl;

TEST_F(TextStyleList, RowsAndCellsShowTheStylesButNotReferencedOrShapeFileOnes) {
  EXPECT_EQ(rowNames(), (std::vector<std::u16string>{u"Standard", u"Notes", u"Plan"}));
  EXPECT_EQ(cell(notes, T::kHeight), u"2.5000");
  EXPECT_EQ(cell(notes, T::kStyle), u"Bold");
  EXPECT_EQ(cell(notes, T::kLanguage), u"Western");
  EXPECT_EQ(cell(notes, T::kBigFont), u"");
  EXPECT_EQ(cell(plan, T::kBigFont), u"chineset.shx");
  EXPECT_EQ(cell(plan, T::kStyle), u"");
  EXPECT_EQ(cell(plan, T::kFontName), u"");
  // The font names are drawn in their fonts by the host's text sample, a shape font's by its file name.
  CDC dc;
  dc.Attach(CreateCompatibleDC(nullptr));
  LVCOLUMNW column{};
  column.cx = 120;
  RECT cellBox{0, 0, 100, 18};
  list->drawSubItem(row(notes), T::kFontName, &column, cellBox, &dc);
  cellBox = RECT{0, 0, 100, 18};
  list->drawSubItem(row(plan), T::kFontName, &column, cellBox, &dc);
  std::vector<std::pair<std::u16string, std::u16string>> samples;
  for (const ui::DrawOp& op : ui::takeOps(dc.GetSafeHdc()))
    if (op.kind == ui::DrawOp::Text) samples.emplace_back(op.text, op.face);
  EXPECT_EQ(samples, (std::vector<std::pair<std::u16string, std::u16string>>{{u"DejaVu Sans", u"DejaVu Sans"},
                                                                             {u"simplex.shx", u"Arial"}}));
  // A cell narrower than two spaces draws nothing.
  column.cx = 4;
  list->drawSubItem(row(notes), T::kFontName, &column, cellBox, &dc);
  EXPECT_TRUE(ui::takeOps(dc.GetSafeHdc()).empty());
  DeleteDC(dc.Detach());
}

TEST_F(TextStyleList, EditedNumbersAreCheckedConvertedAndGoToEverySelectedStyle) {
  struct Case {
    int sub;
    const char16_t* text;
    double stored;  // NAN: refused with 10088, nothing changes
  };
  auto value = [this](int sub) {
    OdDbTextStyleTableRecordPtr s = style(plan);
    return sub == T::kHeight ? s->textSize() : sub == T::kWidthFactor ? s->xScale() : s->obliquingAngle();
  };
  for (const Case& c : {Case{T::kHeight, u"0", 0.0}, Case{T::kHeight, u"-1", NAN}, Case{T::kHeight, u"abc", NAN},
                        Case{T::kWidthFactor, u"0.01", 0.01}, Case{T::kWidthFactor, u"0.009", NAN},
                        Case{T::kOblique, u"84.9", 84.9 * M_PI / 180}, Case{T::kOblique, u"85", NAN}}) {
    win::msgBoxClear();
    const double before = value(c.sub);
    endEdit(plan, c.sub, c.text);
    EXPECT_NEAR(value(c.sub), std::isnan(c.stored) ? before : c.stored, 1e-12) << c.sub;
    EXPECT_EQ(messages(), std::isnan(c.stored) ? std::vector<std::u16string>{u"The explorer cannot do this now."}
                                               : std::vector<std::u16string>{});
  }
  EXPECT_NEAR(style(plan)->obliquingAngle(), 84.9 * M_PI / 180, 1e-12);
  // 355 degrees is -5, shown as "-5".
  endEdit(plan, T::kOblique, u"355");
  EXPECT_NEAR(style(plan)->obliquingAngle(), -5 * M_PI / 180, 1e-12);
  EXPECT_EQ(cell(plan, T::kOblique), u"-5");
  // A forbidden character is told before any conversion; with LUNITS 4 inch marks pass.
  win::msgBoxClear();
  endEdit(plan, T::kHeight, u"3\"");
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find(u"\""), std::u16string::npos);
  db->setLUNITS(4);
  win::msgBoxClear();
  endEdit(plan, T::kHeight, u"1'-6\"");
  EXPECT_TRUE(messages().empty());
  EXPECT_DOUBLE_EQ(style(plan)->textSize(), 18.0);
  endEdit(plan, T::kHeight, u"1<2");
  EXPECT_EQ(messages().size(), 1u);
  db->setLUNITS(2);
  // Three selected styles: all get the height.
  select({standard, notes, plan});
  endEdit(notes, T::kHeight, u"7");
  for (const OdDbObjectId& id : {standard, notes, plan}) EXPECT_DOUBLE_EQ(style(id)->textSize(), 7.0);
}

TEST_F(TextStyleList, PressesToggleTheFlagsOfTheSelectionOrOfThePressedRowAlone) {
  {
    OdDbTextStyleTableRecordPtr s = plan.safeOpenObject(OdDb::kForWrite);
    s->setIsBackwards(true);
  }
  select({standard, notes, plan});
  EXPECT_TRUE(list->beginCellEdit(row(notes), T::kBackwards));
  // Every selected style gets the pressed one's new value, also the one that had it.
  for (const OdDbObjectId& id : {standard, notes, plan}) EXPECT_TRUE(style(id)->isBackwards());
  // A press outside a selection of several clears it and toggles only that row.
  select({standard, notes});
  EXPECT_TRUE(list->beginCellEdit(row(plan), T::kVertical));
  EXPECT_TRUE(style(plan)->isVertical());
  EXPECT_FALSE(style(notes)->isVertical());
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  EXPECT_TRUE(list->beginCellEdit(row(plan), T::kUpsideDown));
  EXPECT_TRUE(style(plan)->isUpsideDown());
  EXPECT_FALSE(list->beginCellEdit(row(plan), T::kName));
}

TEST_F(TextStyleList, TheStandardStyleKeepsItsNameAndStaysAndNamesAreChecked) {
  EXPECT_FALSE(CanEditTextStyleCell(list.get(), standard, 0));
  EXPECT_FALSE(list->canDelete(standard));
  EXPECT_EQ(messages(), (std::vector<std::u16string>{u"The standard text style cannot be renamed.",
                                                     u"Standard is the standard text style and cannot be deleted."}));
  EXPECT_TRUE(list->canDelete(plan));
  endEdit(standard, 0, u"Other");
  EXPECT_EQ(style(standard)->getName(), OdString(u"Standard"));
  win::msgBoxClear();
  endEdit(plan, 0, u"Notes");  // taken
  EXPECT_EQ(messages().size(), 1u);
  endEdit(plan, 0, u"Pl<an");
  EXPECT_EQ(messages().size(), 2u);
  endEdit(plan, 0, u"Plans");
  EXPECT_EQ(cell(plan, 0), u"Plans");
  EXPECT_FALSE(CanEditTextStyleCell(list.get(), plan, 11));
  // A release over the name makes the style current.
  select({plan});
  EXPECT_TRUE(list->onCellClick(row(plan), T::kHeight));
  EXPECT_FALSE(list->onCellClick(row(plan), T::kName));
  EXPECT_EQ(db->getTEXTSTYLE(), plan);
}

TEST_F(TextStyleList, FontCombosOpenByFontKindAndTheirChoicesChangeTheFont) {
  EXPECT_FALSE(list->canEditCell(row(notes), T::kBigFont, RUNTIME_CLASS(COrvaInPlaceFontComboBox)));
  EXPECT_TRUE(list->canEditCell(row(notes), T::kFontName, RUNTIME_CLASS(COrvaInPlaceFontComboBox)));
  EXPECT_TRUE(list->canEditCell(row(notes), T::kStyle, RUNTIME_CLASS(COrvaInPlaceFontStyleComboBox)));
  EXPECT_FALSE(list->canEditCell(row(plan), T::kStyle, RUNTIME_CLASS(COrvaInPlaceFontStyleComboBox)));
  EXPECT_FALSE(list->canEditCell(row(plan), T::kLanguage, RUNTIME_CLASS(COrvaInPlaceFontLangComboBox)));
  EXPECT_TRUE(list->canEditCell(row(plan), T::kBigFont, RUNTIME_CLASS(COrvaInPlaceFontComboBox)));
  EXPECT_FALSE(list->canEditCell(row(plan), T::kBigFont, RUNTIME_CLASS(CComboBox)));

  // A TrueType font for a shape-font style: the file name goes, the face comes with the first style of
  // the order for no style (bold first) and the code page's character set; the pitch and family stay.
  FontCandidateItem sans;
  sans.name = OdString(u"DejaVu Sans");
  sans.kind = kTrueTypeFont;
  LPARAM data = reinterpret_cast<LPARAM>(&sans);
  endEdit(plan, T::kFontName, u"DejaVu Sans", &data);
  OdString typeface;
  bool bold = true, italic = true;
  int charset = -1, pitch = -1;
  style(plan)->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, OdString(u"DejaVu Sans"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, ANSI_CHARSET);
  EXPECT_EQ(pitch, 0);
  EXPECT_EQ(style(plan)->fileName(), OdString());
  // A shape font for a TrueType style sets only the file name; without item data nothing changes.
  FontCandidateItem romans;
  romans.name = OdString(u"romans.shx");
  romans.kind = kShapeFont;
  data = reinterpret_cast<LPARAM>(&romans);
  endEdit(notes, T::kFontName, u"romans.shx", &data);
  EXPECT_EQ(style(notes)->fileName(), OdString(u"romans.shx"));
  style(notes)->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, OdString(u"DejaVu Sans"));
  endEdit(notes, T::kFontName, u"simplex.shx");
  EXPECT_EQ(style(notes)->fileName(), OdString(u"romans.shx"));
  // Style and language: the chosen code and character set.
  data = 3;
  endEdit(notes, T::kStyle, u"Bold Oblique", &data);
  style(notes)->font(typeface, bold, italic, charset, pitch);
  EXPECT_TRUE(bold && italic);
  data = RUSSIAN_CHARSET;
  endEdit(notes, T::kLanguage, u"Cyrillic", &data);
  style(notes)->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(charset, RUSSIAN_CHARSET);
  EXPECT_EQ(pitch, 34);
  // A big font answer of null data clears it.
  const OdDbObjectId other = addStyle(u"Other", [](OdDbTextStyleTableRecord* s) {
    s->setFileName(OdString(u"simplex.shx"));
    s->setBigFontFileName(OdString(u"chineset.shx"));
  });
  select({other, standard});
  data = 0;
  endEdit(other, T::kBigFont, u"(none)", &data);
  EXPECT_EQ(style(other)->bigFontFileName(), OdString());
}

TEST_F(TextStyleList, AnOpenedFontComboListsAndSelectsTheStylesFontEvenALongUnknownOne) {
  const std::u16string longFace = u"A Typeface Whose Name Runs Past Thirty-One";
  const OdDbObjectId unknown = addStyle(u"Long", [&](OdDbTextStyleTableRecord* s) {
    s->setFont(OdString(longFace), false, false, ANSI_CHARSET, 0);
  });
  auto* box = new COrvaInPlaceFontComboBox;
  ASSERT_TRUE(box->Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 200), list.get(), 2423));
  ASSERT_TRUE(list->fillControl(row(unknown), T::kFontName, box));
  const int at = box->GetCurSel();
  ASSERT_GE(at, 0);
  const auto* entry = reinterpret_cast<const FontCandidateItem*>(box->GetItemData(at));
  EXPECT_EQ(std::u16string(entry->name.c_str()), longFace);
  EXPECT_EQ(std::u16string(entry->face.lfFaceName), longFace.substr(0, 31));
  EXPECT_EQ(box->m_row, row(unknown));
  box->DestroyWindow();  // deletes itself and its entries

  auto* big = new COrvaInPlaceFontComboBox;
  ASSERT_TRUE(big->Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 200), list.get(), 2423));
  ASSERT_TRUE(list->fillControl(row(plan), T::kBigFont, big));
  CString chosen;
  big->GetLBText(big->GetCurSel(), chosen);
  EXPECT_EQ(std::u16string(chosen), u"chineset.shx");
  EXPECT_EQ(big->GetItemData(0), 0u);
  big->DestroyWindow();
}

// A press on a font cell opens the combo over it; a choice closes it up and the style takes the font;
// Escape takes nothing.
TEST_F(TextStyleList, AChoiceInAnOpenedComboEndsTheEdit) {
  list->SetFocus();
  RECT r{LVIR_LABEL, T::kFontName, 0, 0};
  list->SendMessage(LVM_GETSUBITEMRECT, WPARAM(row(notes)), reinterpret_cast<LPARAM>(&r));
  const LPARAM point = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
  list->SendMessage(WM_LBUTTONUP, 0, point);
  CWnd* box = list->GetDlgItem(2423);
  ASSERT_NE(box, nullptr);
  const LRESULT at = box->SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"romans.shx"));
  ASSERT_GE(at, 0);
  box->SendMessage(CB_SHOWDROPDOWN, TRUE);
  box->SendMessage(CB_SETCURSEL, WPARAM(at));
  box->SendMessage(CB_SHOWDROPDOWN, FALSE);
  EXPECT_EQ(style(notes)->fileName(), OdString(u"romans.shx"));
  // Escape after moving to another entry keeps the font the style had.
  MSG pending;
  for (int n = 0; n < 100 && PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE); ++n) DispatchMessageW(&pending);
  ASSERT_EQ(list->GetDlgItem(2423), nullptr);  // the first combo closed itself
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
  list->SendMessage(WM_LBUTTONUP, 0, point);
  box = list->GetDlgItem(2423);
  ASSERT_NE(box, nullptr);
  box->SendMessage(CB_SETCURSEL, WPARAM(box->SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"simplex.shx"))));
  box->SendMessage(WM_CHAR, VK_ESCAPE, 0);
  EXPECT_EQ(style(notes)->fileName(), OdString(u"romans.shx"));
}

TEST_F(TextStyleList, SortingPutsSetFlagsAndLargerValuesFirstAndIsKept) {
  {
    OdDbTextStyleTableRecordPtr s = plan.safeOpenObject(OdDb::kForWrite);
    s->setIsBackwards(true);
    OdDbTextStyleTableRecordPtr n = notes.safeOpenObject(OdDb::kForWrite);
    n->setTextSize(5.0 + 1e-12);
  }
  EXPECT_EQ(CompareTextStyleRows(notes, plan, T::kHeight), 0);
  EXPECT_EQ(CompareTextStyleRows(notes, OdDbObjectId(), T::kName), 0);
  T::s_sortDescending = 0;
  NMLISTVIEW click{};
  click.iSubItem = T::kBackwards;
  list->onColumnClick(reinterpret_cast<NMHDR*>(&click));  // the flag flips to 1: set flags last
  EXPECT_EQ(rowNames().back(), u"Plan");
  T::s_sortDescending = 1;
  list->onColumnClick(reinterpret_cast<NMHDR*>(&click));  // 0: set flags first
  EXPECT_EQ(rowNames().front(), u"Plan");
  click.iSubItem = T::kName;
  list->onColumnClick(reinterpret_cast<NMHDR*>(&click));  // descending names
  EXPECT_EQ(rowNames(), (std::vector<std::u16string>{u"Standard", u"Plan", u"Notes"}));
  list->DestroyWindow();
  T::s_sortDescending = 0;
  ASSERT_TRUE(list->Create(WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 600, 300), &owner, 1001));
  list->setDatabase(db, true);
  EXPECT_EQ(rowNames().front(), u"Standard");
  EXPECT_EQ(T::s_sortDescending, 1);
}

}  // namespace
