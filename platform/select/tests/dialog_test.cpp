// The dialog, its value controls and the colour list, driven by the scripted user: modal showings for
// what the dialog returns, a modeless one where the controls are read while it is open.
#include <algorithm>

#include "AciToColorRef.h"
#include "Fixture.h"
#include "QuickSelectDlg.h"
#include "ui/script.h"
#include "ui/transcript.h"

using namespace qselect;

namespace {

bool logHas(const std::string& part) {
  for (const std::string& line : ui::transcript::lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

std::vector<std::u16string> items(CWnd* window) {
  std::vector<std::u16string> out;
  auto* combo = static_cast<CComboBox*>(window);
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    out.push_back(text.GetString());
  }
  return out;
}

OdResBufPtr chain(std::initializer_list<OdResBufPtr> buffers) {
  OdResBufPtr head, last;
  for (const OdResBufPtr& rb : buffers) last = head.isNull() ? (head = rb) : last->insert(rb);
  return head;
}

OdResBufPtr textRb(const char16_t* s, int code = OdResBufType::kRtString) {
  return OdResBuf::newRb(code, OdString(s));
}

}  // namespace

class QuickSelectDialogTest : public QuickSelectTest {
protected:
  void SetUp() override {
    QuickSelectTest::SetUp();
    snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "quick-select";
    std::filesystem::create_directories(snapshots);
    setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
    ui::transcript::clear();
    ui::script::clear();
  }
  void TearDown() override {
    if (open) open->DestroyWindow();
    open.reset();
    AfxSetResourceHandle(saved);
    unsetenv("ORVA_UI_SNAPSHOTS");
    QuickSelectTest::TearDown();
  }
  // A drawing of three lines on Walls and Doors, a circle and a text; two lines selected.
  void drawing() {
    startHost();
    lines = {line(u"Walls", 1), line(u"Doors", 256), line(u"Walls", 256)};
    circle(u"Axes", 3);
    text(u"note");
    manager.prepare(setOf({lines[0], lines[1]}), all(), nullptr);
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(moduleInstance());
  }
  // A modal showing over the manager's catalogue with the actions; its code.
  int modal(PvQuickSelectDlg& dialog, const char16_t* actions) {
    dialog.setData(manager.propertyValues(), manager.typeProperties(), manager.selectionTypes(),
                   manager.drawingTypes());
    EXPECT_TRUE(ui::script::load(actions));
    return static_cast<int>(dialog.DoModal());
  }
  // A modeless showing over a catalogue.
  PvQuickSelectDlg& modeless(const PropertyValueMap& values, const TypePropertyMap& properties,
                             const TypeSetMap& selection, const TypeSetMap& drawing) {
    open = std::make_unique<PvQuickSelectDlg>(nullptr);
    open->setData(values, properties, selection, drawing);
    EXPECT_TRUE(open->Create(4000u, nullptr));
    open->ShowWindow(SW_SHOW);
    return *open;
  }
  PvQuickSelectDlg& modeless() {
    return modeless(manager.propertyValues(), manager.typeProperties(), manager.selectionTypes(),
                    manager.drawingTypes());
  }
  void act(const char16_t* actions) {
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(open->GetSafeHwnd(), actions, &error)) << error;
  }
  CWnd* valueWindow() const {
    PvQuickSelectControl* c = open->valueControl();
    if (!c) return nullptr;
    if (CWnd* w = c->window()) return w;
    return dynamic_cast<CWnd*>(c);
  }

  std::vector<OdDbObjectId> lines;
  PvQuickSelectManager manager;
  std::unique_ptr<PvQuickSelectDlg> open;
  HINSTANCE saved = nullptr;
  std::filesystem::path snapshots;
};

// With a current selection and Append clear the dialog opens on Current Selection with the pick button
// enabled; with Append set it opens on Entire Drawing only, the pick button disabled. Cancel keeps the
// flags as the handlers last read them.
TEST_F(QuickSelectDialogTest, OpensOnTheScopeTheFlagsAllow) {
  drawing();
  {
    PvQuickSelectDlg dialog(nullptr);
    EXPECT_EQ(modal(dialog, u"snapshot qs_current_selection; check 4006 1; cancel"), kCancel);
    EXPECT_TRUE(logHas("combo 4001 \"Current Selection\" (2 items, selected 1)"));
    EXPECT_TRUE(logHas("combo 4002 \"Line\" (1 items, selected 0)"));
    EXPECT_FALSE(logHas("button 4020 \"\" (disabled)"));
    EXPECT_TRUE(applyFlags().append);
  }
  ui::transcript::clear();
  PvQuickSelectDlg dialog(nullptr);
  EXPECT_EQ(modal(dialog, u"check 4008 1; check 4006 0; cancel"), kCancel);
  EXPECT_TRUE(logHas("combo 4001 \"Entire Drawing\" (1 items, selected 0)"));
  EXPECT_TRUE(logHas("combo 4002 \"All objects\""));
  EXPECT_TRUE(logHas("(disabled)"));
  EXPECT_TRUE(applyFlags().exclude);
  EXPECT_FALSE(applyFlags().include);
  EXPECT_FALSE(applyFlags().append);
  // The pick button ends the showing with code 2.
  applyFlags() = ApplyFlags();
  PvQuickSelectDlg picking(nullptr);
  EXPECT_EQ(modal(picking, u"click 4020"), kPick);
}

// Properties are listed by their names within the category and the query carries the full name; after a
// change of the object type the listed property, the value control and the query agree; Select All takes
// the value control away and another operator brings a new one.
TEST_F(QuickSelectDialogTest, PropertyValueControlAndQueryAgree) {
  drawing();
  {
    PvQuickSelectDlg dialog(nullptr);
    EXPECT_EQ(modal(dialog, u"select 4003 \"Color\"; snapshot qs_color_list; ok"), kApply);
    EXPECT_EQ(dialog.getQuery().propertyName, OdString(u"General:Color"));
    EXPECT_NE(dynamic_cast<PvQuickSelectColorCombo*>(dialog.valueControl()), nullptr);
  }
  {
    PvQuickSelectDlg dialog(nullptr);
    EXPECT_EQ(modal(dialog, u"select 4001 0; select 4002 \"Circle\"; select 4003 \"Radius\"; snapshot qs_edit; ok"),
              kApply);
    const PvQuickSelectQuery q = dialog.getQuery();
    EXPECT_EQ(q.objectType, u"Circle");
    EXPECT_EQ(q.scope, kWholeDrawing);
    EXPECT_EQ(q.propertyName, OdString(u"Geometry:Radius"));
    EXPECT_NE(dynamic_cast<PvQuickSelectEdit*>(dialog.valueControl()), nullptr);
    EXPECT_EQ(currentValue()->restype(), OdResBufType::kRtReal);
    EXPECT_DOUBLE_EQ(currentValue()->getDouble(), 5.0);
  }
  {
    // A type change lands on the type's first property, and its value control.
    PvQuickSelectDlg dialog(nullptr);
    EXPECT_EQ(modal(dialog, u"select 4001 0; select 4002 \"Text\"; ok"), kApply);
    EXPECT_EQ(dialog.getQuery().propertyName, OdString(u"General:Color"));
    EXPECT_EQ(dialog.propertyName(), CString(u"General:Color"));
    EXPECT_TRUE(dialog.hasValueControl());
  }
  auto& dialog = modeless();
  act(u"select 4003 \"Layer\"");
  EXPECT_NE(dynamic_cast<PvQuickSelectStringCombo*>(open->valueControl()), nullptr);
  act(u"select 4004 4");
  EXPECT_EQ(open->valueControl(), nullptr);
  EXPECT_FALSE(open->GetDlgItem(4010)->IsWindowEnabled());
  EXPECT_FALSE(open->GetDlgItem(4003)->IsWindowEnabled());
  EXPECT_EQ(dialog.getQuery().op, kSelectAll);
  act(u"select 4004 1");
  EXPECT_NE(dynamic_cast<PvQuickSelectStringCombo*>(open->valueControl()), nullptr);
  EXPECT_TRUE(open->GetDlgItem(4003)->IsWindowEnabled());
}

// A type whose property list is empty opens the dialog all the same: no property, no value control, and
// its query matches nothing.
TEST_F(QuickSelectDialogTest, TypeWithoutPropertiesOpensWithoutValueControl) {
  drawing();
  TypeSetMap drawing{{u"Line", setOf({lines[0]})}};
  TypePropertyMap properties{{u"Line", OdStringArray()}};
  auto& dialog = modeless(PropertyValueMap(), properties, TypeSetMap(), drawing);
  EXPECT_EQ(dialog.valueControl(), nullptr);
  const PvQuickSelectQuery q = dialog.getQuery();
  EXPECT_TRUE(q.propertyName.isEmpty());
  PvQuickSelectManager m;
  m.prepare(setOf({}), all(), nullptr);
  PvQuickSelectQuery asked = q;
  asked.objectType = u"Line (3)";
  ASSERT_TRUE(m.apply(asked));
  EXPECT_EQ(m.result()->numEntities(), 0);
}

// The list of names: BYLAYER, Continuous and BYBLOCK in the chain's order (sorted ignoring case) show the
// host words, and choosing the ByLayer entry puts BYLAYER into the current value; a single text shows
// ByColor for ByColor; a single empty text gives an edit field whose typing is the value.
TEST_F(QuickSelectDialogTest, ListOfNamesAndItsEditField) {
  drawing();
  TypeSetMap drawing{{u"Line", setOf({lines[0]})}};
  TypePropertyMap properties{{u"Line", {OdString(u"General:Linetype"), OdString(u"General:Plot style"),
                                        OdString(u"Test:Note")}}};
  PropertyValueMap values{
      {u"General:Linetype", chain({textRb(u"BYLAYER"), textRb(u"Continuous"), textRb(u"BYLAYER"), textRb(u"BYBLOCK")})},
      {u"General:Plot style", chain({textRb(u"ByColor", 1)})},
      {u"Test:Note", chain({textRb(u"", 1)})}};
  modeless(values, properties, TypeSetMap(), drawing);
  EXPECT_EQ(items(valueWindow()), (std::vector<std::u16string>{u"ByBlock", u"ByLayer", u"Continuous"}));
  EXPECT_EQ(currentValue()->getString(), OdString(u"BYBLOCK"));
  act(u"drop 4016; snapshot qs_name_list; select 4016 1");
  EXPECT_EQ(currentValue()->getString(), OdString(u"BYLAYER"));

  act(u"select 4003 1");
  EXPECT_EQ(items(valueWindow()), (std::vector<std::u16string>{u"ByColor"}));
  EXPECT_EQ(currentValue()->getString(), OdString(u"ByColor"));

  act(u"select 4003 2");
  ASSERT_NE(valueWindow(), nullptr);
  EXPECT_TRUE(static_cast<PvQuickSelectStringCombo*>(open->valueControl())->isEditField());
  act(u"type 4016 \"beam 3\"; snapshot qs_text_field");
  EXPECT_EQ(currentValue()->getString(), OdString(u"beam 3"));
}

// The true/false list takes group code 290 only; the edit field converts integers with the C rules of
// base 0 and is built empty again, the value back at the sample, by an operator change.
TEST_F(QuickSelectDialogTest, TrueFalseListAndEditField) {
  drawing();
  OdResBufPtr flag = OdResBuf::newRb(290);
  flag->setBool(true);
  OdResBufPtr otherFlag = OdResBuf::newRb(291);
  otherFlag->setBool(true);
  OdResBufPtr count = OdResBuf::newRb(70);
  count->setInt16(3);
  TypeSetMap drawing{{u"Line", setOf({lines[0]})}};
  TypePropertyMap properties{{u"Line", {OdString(u"Test:Flag"), OdString(u"Test:Other"), OdString(u"Test:Count")}}};
  PropertyValueMap values{{u"Test:Flag", flag}, {u"Test:Other", otherFlag}, {u"Test:Count", count}};
  modeless(values, properties, TypeSetMap(), drawing);
  EXPECT_EQ(items(valueWindow()), (std::vector<std::u16string>{u"False", u"True"}));
  EXPECT_FALSE(currentValue()->getBool());
  act(u"drop 4016; snapshot qs_true_false; select 4016 1");
  EXPECT_TRUE(currentValue()->getBool());

  // Another boolean code gets no control; the current value keeps what it held.
  act(u"select 4003 1");
  EXPECT_FALSE(open->hasValueControl());
  EXPECT_EQ(currentValue()->restype(), 290);

  act(u"select 4003 2");
  const struct {
    const char16_t* typed;
    OdInt16 value;
  } cases[] = {{u"0x10", 16}, {u"010", 8}, {u"25", 25}, {u"-7", -7}};
  for (const auto& c : cases) {
    act((std::u16string(u"type 4016 \"") + c.typed + u"\"").c_str());
    EXPECT_EQ(currentValue()->getInt16(), c.value) << win::utf16ToUtf8(c.typed);
  }
  act(u"select 4004 2");
  CString shown;
  valueWindow()->GetWindowText(shown);
  EXPECT_TRUE(shown.IsEmpty());
  EXPECT_EQ(currentValue()->getInt16(), 3);
}

// The colour list: its entries, an entry's colour by the index palette, black as index 256, a colour from
// the host's dialog listed before the last entry and, chosen again, selected rather than added.
TEST_F(QuickSelectDialogTest, ColourList) {
  drawing();
  modeless();
  act(u"select 4003 \"Color\"");
  auto* colours = dynamic_cast<PvQuickSelectColorCombo*>(open->valueControl());
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(items(colours), (std::vector<std::u16string>{u"ByLayer", u"ByBlock", u"Red", u"Yellow", u"Green",
                                                          u"Cyan", u"Blue", u"Magenta", u"White",
                                                          u"Select Color..."}));
  EXPECT_EQ(currentValue()->restype(), 5011);
  EXPECT_EQ(currentValue()->getColor().colorMethod(), OdCmEntityColor::kByLayer);
  act(u"drop 4016; snapshot qs_colour_list; select 4016 4");
  EXPECT_EQ(currentValue()->getColor().colorIndex(), 3);
  act(u"select 4016 1");
  EXPECT_EQ(currentValue()->getColor().colorMethod(), OdCmEntityColor::kByBlock);

  EXPECT_EQ(CSimpleColorComboBox::paletteIndex(RGB(0, 0, 0)), 256);
  EXPECT_EQ(CSimpleColorComboBox::paletteIndex(AciToColorRef(5)), 5);
  EXPECT_EQ(CSimpleColorComboBox::paletteIndex(RGB(120, 30, 200)), 0);

  act(u"color 120 30 200; select 4016 9");
  ASSERT_EQ(colours->GetCount(), 11);
  EXPECT_EQ(items(colours)[9], u"rgb:120,30,200");
  EXPECT_EQ(colours->GetCurSel(), 9);
  const OdCmColor chosen = currentValue()->getColor();
  EXPECT_EQ(chosen.colorMethod(), OdCmEntityColor::kByColor);
  EXPECT_EQ(chosen.red(), 120);
  act(u"color 120 30 200; select 4016 10");
  EXPECT_EQ(colours->GetCount(), 11);
  EXPECT_EQ(colours->GetCurSel(), 9);
  // Cancelling the colour dialog keeps the colour.
  act(u"color cancel; select 4016 10");
  EXPECT_EQ(currentValue()->getColor().red(), 120);
  // An index colour already listed is selected by its name.
  OdCmColor red;
  red.setColorIndex(1);
  colours->addColor(red);
  EXPECT_EQ(colours->GetCurSel(), 2);
  OdCmColor other;
  other.setColorIndex(40);
  colours->addColor(other);
  EXPECT_EQ(items(colours)[colours->GetCurSel()], u"Color 40");
}

// A colour listed from the host's dialog, picked again after another entry, is the colour chosen: not an
// index colour of the same paint (true red, true black, index 10 and 255), nor a listed colour whose name
// begins with the chosen one's (index 25 after 255, 1,2,3 after 1,2,30).
TEST_F(QuickSelectDialogTest, ColourListEntriesKeepTheirColour) {
  drawing();
  modeless();
  act(u"select 4003 \"Color\"");
  auto* colours = dynamic_cast<PvQuickSelectColorCombo*>(open->valueControl());
  ASSERT_NE(colours, nullptr);
  struct Case {
    const char16_t* chosen;  // the host's colour dialog's answer, or null: an index colour listed
    int index;
    const char16_t* listed;
    OdUInt32 expected;  // method and value
  };
  const Case cases[] = {
      {u"color 255 0 0", 0, u"rgb:255,0,0", 0xC2FF0000u},
      {u"color 0 0 0", 0, u"rgb:0,0,0", 0xC2000000u},
      {nullptr, 10, u"Color 10", 0xC300000Au},
      {nullptr, 255, u"Color 255", 0xC30000FFu},
      {nullptr, 25, u"Color 25", 0xC3000019u},
      {u"color 1 2 30", 0, u"rgb:1,2,30", 0xC201021Eu},
      {u"color 1 2 3", 0, u"rgb:1,2,3", 0xC2010203u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.listed));
    if (c.chosen) {
      const std::string last = std::to_string(colours->GetCount() - 1);
      act((std::u16string(c.chosen) + u"; select 4016 " + win::utf8ToUtf16(last)).c_str());
    } else {
      OdCmColor index;
      index.setColorIndex(static_cast<OdInt16>(c.index));
      colours->addColor(index);
    }
    const int at = colours->GetCurSel();
    ASSERT_GE(at, 0);
    EXPECT_EQ(items(colours)[at], c.listed);
    act((u"select 4016 2; select 4016 " + win::utf8ToUtf16(std::to_string(at))).c_str());
    EXPECT_EQ(currentValue()->getColor().color(), c.expected);
  }
  // The basic entries stand for their own colours.
  act(u"select 4016 0");
  EXPECT_EQ(currentValue()->getColor().colorMethod(), OdCmEntityColor::kByLayer);
  act(u"select 4016 8");
  EXPECT_EQ(currentValue()->getColor().color(), 0xC3000007u);
}
