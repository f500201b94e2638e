// The table editor driven by the scripted user: the general page, the form view's properties, colours,
// pens and screen, adding and deleting named styles; what the sheet's OK writes is read back.
#include <cmath>
#include <filesystem>

#include "OvPlUtils.h"
#include "editor_fixture.h"
#include "win/module.h"
#include "win/text.h"

using namespace psetest;

namespace {

class EditorDialogTest : public EditorTest {
protected:
  // A table file of the kind; styles 1 and 2 of a colour-dependent table get screens 30 and 60.
  void writeTable(bool colorDependent) {
    setBool(u"ctbFlag", colorDependent);
    run(u"_PSECREATETABLE");
    OvPsPlotStyleTablePtr table(reinterpret_cast<OvPsPlotStyleTable*>(static_cast<intptr_t>(output(u"tablePtr")->getInt64())),
                                kOdRxObjAttach);
    context->setArbitraryData(u"tablePtr", nullptr);
    if (colorDependent) {
      for (OdUInt32 i : {1u, 2u}) {
        OvPsPlotStyleData d;
        table->getPlotStyleAt(i)->getData(d);
        d.screen = static_cast<int16_t>(30 * i);
        table->getPlotStyleAt(i)->setData(d);
      }
      OvPsPlotStyleData d;
      table->getPlotStyleAt(5)->getData(d);
      d.color = 0xC2102030u;
      table->getPlotStyleAt(5)->setData(d);
    } else {
      table->addNewPlotStyle(u"Walls");
      table->addNewPlotStyle(u"Slabs");
      table->addNewPlotStyle(u"Beams");
    }
    table->setScaleFactor(2.26);
    file = colorDependent ? "road.ctb" : "road.stb";
    ASSERT_TRUE(OvPlUtils::writeTable(path(file), table));
  }
  // The editor on the file with the script; true when the file was written.
  bool edit(const std::u16string& script) {
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
    setString(u"fileName", path(file));
    setInt64(u"pWnd", 0);
    std::string error;
    EXPECT_TRUE(ui::script::load(script, &error)) << error;
    run(u"_PSEEDIT");
    OdResBufPtr result = output(u"result");
    return !result.isNull() && result->getBool();
  }
  OvPsPlotStyleTablePtr back() const { return OvPlUtils::readTable(path(file)); }
  static OvPsPlotStyleData data(const OvPsPlotStyleTablePtr& table, OdUInt32 i) {
    OvPsPlotStyleData d;
    table->getPlotStyleAt(i)->getData(d);
    return d;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& line : ui::script::log())
      if (line.find("error") != std::string::npos) out.push_back(line);
    return out;
  }
  std::string file;
};

TEST_F(EditorDialogTest, GeneralPageKeepsTheScaleFactorInItsRange) {
  writeTable(true);
  // On start 2.26 is shown and stored as 2.3.
  ASSERT_TRUE(edit(u"snapshot pse_general_page\ncheck 1196 1\nok\n"));
  EXPECT_DOUBLE_EQ(back()->scaleFactor(), 2.3);
  EXPECT_TRUE(back()->isApplyFactor());
  // Out of range becomes 0.01, kept as such by the table file.
  struct Case {
    const char16_t* typed;
    double stored;
  };
  for (const Case& c : {Case{u"12", 0.01}, Case{u"10", 10.0}, Case{u"abc", 0.01}, Case{u"0", 0.01}, Case{u"2.5", 2.5},
                        Case{u"0.5", 0.5}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.typed));
    ASSERT_TRUE(edit(u"type 1197 \"" + std::u16string(c.typed) + u"\"\ntype 1194 \"Road\"\nok\n"));
    EXPECT_DOUBLE_EQ(back()->scaleFactor(), c.stored);
    EXPECT_EQ(back()->description(), u"Road");
  }
  // Checked on OK too, with the edit still holding the focus: a partial text is no factor and becomes
  // 0.01; a factor typed last is kept.
  for (const Case& c : {Case{u"0", 0.01}, Case{u"0.", 0.01}, Case{u"0.5", 0.5}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.typed));
    ASSERT_TRUE(edit(u"type 1197 \"" + std::u16string(c.typed) + u"\"\nok\n"));
    EXPECT_DOUBLE_EQ(back()->scaleFactor(), c.stored);
  }
}

TEST_F(EditorDialogTest, FormViewSetsThePropertiesOfTheSelectedStyles) {
  writeTable(true);
  // Styles 2 and 3 (rows 1 and 2) differ in screen: typing 50 sets both; the combos store their values.
  ASSERT_TRUE(edit(u"tab 1\ncell 1207 1 0\ncell 1207 2 0 ctrl\nsnapshot pse_form_view_two\ntype 1240 \"50\"\n"
                   u"select 1236 4\nselect 1235 2\nselect 1237 3\nselect 1233 5\nselect 1234 3\nselect 1228 0\n"
                   u"select 1229 0\nselect 1230 1\nselect 1223 1\nok\n"));
  EXPECT_TRUE(errors().empty());
  OvPsPlotStyleTablePtr t = back();
  for (OdUInt32 i : {1u, 2u}) {
    const OvPsPlotStyleData d = data(t, i);
    EXPECT_EQ(d.screen, 50);
    EXPECT_EQ(d.joinStyle, 5);
    EXPECT_EQ(d.endStyle, 2);
    EXPECT_EQ(d.fillStyle, 67);
    EXPECT_EQ(d.linetype, 5);
    EXPECT_EQ(d.lineweight, 3.0);
    EXPECT_EQ(d.colorPolicy & 3, 3);
    EXPECT_EQ(d.adaptiveLinetype, 0);
    EXPECT_EQ(d.color, 0xC2FF0000u);
    EXPECT_TRUE(d.colorPolicy & 4);
  }
  EXPECT_EQ(data(t, 0).screen, 100);
  EXPECT_EQ(data(t, 3).screen, 100);

  // The fourth join entry stores 3; white clears the explicit-colour flag.
  ASSERT_TRUE(edit(u"tab 1\ncell 1207 1 0\nselect 1236 3\nselect 1223 0\nok\n"));
  EXPECT_EQ(data(back(), 1).joinStyle, 3);
  EXPECT_EQ(data(back(), 1).color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_FALSE(data(back(), 1).colorPolicy & 4);
}

TEST_F(EditorDialogTest, PensAndScreenOutOfRangeBecomeZero) {
  writeTable(true);
  struct Case {
    int edit;
    const char16_t* typed;
    int16_t OvPsPlotStyleData::*field;
    int16_t stored;
  };
  const Case cases[] = {
      {1242, u"33", &OvPsPlotStyleData::physicalPenNumber, 0},
      {1242, u"32", &OvPsPlotStyleData::physicalPenNumber, 32},
      {1014, u"256", &OvPsPlotStyleData::virtualPenNumber, 0},
      {1014, u"255", &OvPsPlotStyleData::virtualPenNumber, 255},
      {1240, u"100", &OvPsPlotStyleData::screen, 100},
      {1240, u"101", &OvPsPlotStyleData::screen, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    ASSERT_TRUE(edit(u"tab 1\ncell 1207 4 0\ntype " + win::utf8ToUtf16(std::to_string(c.edit)) + u" \"" + c.typed +
                     u"\"\nok\n"));
    EXPECT_EQ(data(back(), 4).*c.field, c.stored);
  }
}

TEST_F(EditorDialogTest, ColorDependentTablesHaveFixedStyles) {
  writeTable(true);
  // Add and Delete stay disabled; a colour of its own shows as a custom item.
  ASSERT_FALSE(edit(u"tab 1\ncell 1207 5 0\nsnapshot pse_form_view_custom\nclick 1226\nclick 1225\ncancel\n"));
  const auto e = errors();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_NE(e[0].find("1226"), std::string::npos);
  EXPECT_NE(e[1].find("1225"), std::string::npos);
  EXPECT_EQ(back()->plotStyleSize(), 255u);
  EXPECT_EQ(data(back(), 5).color, 0xC2102030u);
}

TEST_F(EditorDialogTest, NamedTablesAddAndDeleteStyles) {
  writeTable(false);
  // The first style alone: its properties and Delete are disabled.
  edit(u"tab 1\nclick 1225\ntype 1240 \"5\"\ncancel\n");
  EXPECT_EQ(errors().size(), 2u);

  // A name taken in another case is refused; a new one is added and selected.
  ASSERT_TRUE(edit(u"tab 1\nexpect 106 { type 1245 \"walls\"; snapshot pse_new_style_taken; ok; cancel }\nclick 1226\n"
                   u"expect 106 { snapshot pse_new_style; type 1245 \"Roof\"; ok }\nclick 1226\ntype 1240 \"40\"\nok\n"));
  OvPsPlotStyleTablePtr t = back();
  ASSERT_EQ(t->plotStyleSize(), 5u);
  ASSERT_FALSE(t->findPlotStyle(u"Roof").isNull());
  OvPsPlotStyleData d;
  t->findPlotStyle(u"Roof")->getData(d);
  EXPECT_EQ(d.screen, 40);
  EXPECT_EQ(d.physicalPenNumber, 0);
  EXPECT_EQ(d.lineweight, 0.0);

  // Two adjacent styles go, with exactly their rows.
  ASSERT_TRUE(edit(u"tab 1\ncell 1207 1 0\ncell 1207 2 0 ctrl\nclick 1225\nsnapshot pse_form_view_named\nok\n"));
  t = back();
  ASSERT_EQ(t->plotStyleSize(), 3u);
  EXPECT_EQ(t->getPlotStyleAt(0)->name(), u"Normal");
  EXPECT_EQ(t->getPlotStyleAt(1)->name(), u"Beams");
  EXPECT_EQ(t->getPlotStyleAt(2)->name(), u"Roof");
}

TEST_F(EditorDialogTest, TheHostColourDialogGivesAnyColour) {
  writeTable(true);
  struct Case {
    const char16_t* answer;
    uint32_t color;
    bool explicitColor;
  };
  const Case cases[] = {
      {u"color 16 32 48", 0xC2102030u, true},
      {u"color 255 255 255", 0xC2FFFFFFu, false},
      {u"color 0 0 255", 0xC20000FFu, true},
      {u"color cancel", 0xC20000FFu, true},  // a cancelled dialog changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.answer));
    ASSERT_TRUE(edit(u"tab 1\ncell 1207 3 0\n" + std::u16string(c.answer) + u"\nselect 1223 \"Select Color...\"\nok\n"));
    EXPECT_TRUE(errors().empty());
    const OvPsPlotStyleData d = data(back(), 3);
    EXPECT_EQ(d.color, c.color);
    EXPECT_EQ((d.colorPolicy & 4) != 0, c.explicitColor);
  }
}

TEST_F(EditorDialogTest, SaveAsWritesAnotherFileAtOnce) {
  writeTable(true);
  const std::string before = readAll(dir / file);
  // The extension is added unless the name ends with it in any case; Cancel keeps the edited file.
  const std::u16string copy = win::windowsPath((dir / "copy").string());
  const std::u16string upper = win::windowsPath((dir / "OTHER.CTB").string());
  EXPECT_FALSE(edit(u"tab 1\ncell 1207 4 0\ntype 1240 \"70\"\nfile \"" + copy + u"\"\nclick 1227\nfile \"" + upper +
                    u"\"\nclick 1227\ncancel\n"));
  EXPECT_EQ(readAll(dir / file), before);
  OvPsPlotStyleTablePtr saved = OvPlUtils::readTable(path("copy.ctb"));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(data(saved, 4).screen, 70);
  EXPECT_FALSE(OvPlUtils::readTable(path("OTHER.CTB")).isNull());
  EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.CTB.ctb"));
}

TEST_F(EditorDialogTest, LineweightListIsSortedAndEditedWithTheStylesFollowing) {
  writeTable(false);
  {
    OvPsPlotStyleTablePtr t = back();
    // The file keeps 27 widths: the first three out of order.
    OdArray<double> widths;
    for (OdUInt32 i = 0; i < t->lineweightSize(); ++i) widths.push_back(t->getLineweightAt(i));
    widths[0] = 0.5;
    widths[1] = 0.01;
    widths[2] = 0.03;
    t->setLineweights(widths);
    OvPsPlotStyleData d;
    t->findPlotStyle(u"Walls")->getData(d);
    d.lineweight = 1;  // 0.5, the first of the list
    t->findPlotStyle(u"Walls")->setData(d);
    ASSERT_TRUE(OvPlUtils::writeTable(path(file), t));
  }
  // Sorting keeps Walls on 0.5, now the third width; Cancel of the dialog changes nothing.
  ASSERT_TRUE(edit(u"tab 1\ncell 1207 1 0\nexpect 107 { cell 1250 1 0; check 1253 1; cancel }\nclick 1224\n"
                   u"expect 107 { snapshot pse_lineweights; click 1255; ok }\nclick 1224\nok\n"));
  EXPECT_TRUE(errors().empty());
  OvPsPlotStyleTablePtr t = back();
  ASSERT_EQ(t->lineweightSize(), 27u);
  for (OdUInt32 i = 1; i < 27; ++i) EXPECT_LE(t->getLineweightAt(i - 1), t->getLineweightAt(i));
  EXPECT_DOUBLE_EQ(t->getLineweightAt(0), 0.01);
  EXPECT_DOUBLE_EQ(t->getLineweightAt(1), 0.03);
  OvPsPlotStyleData d;
  t->findPlotStyle(u"Walls")->getData(d);
  ASSERT_GE(d.lineweight, 1.0);
  EXPECT_DOUBLE_EQ(t->getLineweightAt(static_cast<OdUInt32>(d.lineweight) - 1), 0.5);
  EXPECT_FALSE(t->isDisplayCustomLineweightUnits());

  // In inches, 0.01 typed is 0.254 mm.
  ASSERT_TRUE(edit(u"tab 1\nexpect 107 { check 1253 1; cell 1250 0 0; click 1251; type focus \"0.01\"; key focus enter; ok }\n"
                   u"click 1224\nok\n"));
  EXPECT_TRUE(errors().empty());
  t = back();
  EXPECT_TRUE(t->isDisplayCustomLineweightUnits());
  ASSERT_EQ(t->lineweightSize(), 27u);
  EXPECT_DOUBLE_EQ(t->getLineweightAt(0), 0.03);  // 0.01 mm became 0.254 mm and moved on
  int found = 0;
  for (OdUInt32 i = 0; i < 27; ++i) found += std::abs(t->getLineweightAt(i) - 0.254) < 1e-6;
  EXPECT_EQ(found, 1);
}

TEST_F(EditorDialogTest, HelpOfTheSheetIsTheCommandReference) {
  writeTable(true);
  HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  ASSERT_NE(control, nullptr);
  auto count = reinterpret_cast<size_t (*)()>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelp_Count")));
  auto topic = reinterpret_cast<DWORD_PTR (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelp_Data")));
  const size_t before = count();
  edit(u"click 9\ncancel\n");
  ASSERT_EQ(count(), before + 1);
  EXPECT_EQ(topic(before), 185u);
  FreeLibrary(control);
}

}  // namespace
