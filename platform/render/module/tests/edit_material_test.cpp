// The edit-material dialog over a material: what it opens with, what its handlers write into its boxes
// and sliders, and what OK writes into the material.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DbMaterial.h"
#include "OrvaInterfaces.h"
#include "PvEditMaterialDialog.h"
#include "render_host_fixture.h"
#include "ui/script.h"

namespace {

class EditMaterialTest : public PvRenderTest {};

// The dialog made modeless over a material; actions done on it at once.
struct OpenEdit {
  // Members are built in this order and destroyed in reverse: the dialog is given the context's
  // raw pointer, so the context must come before it.
  OdEdCommandContextPtr context;
  OdDbMaterialPtr material;
  PvEditMaterialDialog dialog;
  OpenEdit(OdDbDatabase* db, const OdDbMaterialPtr& m)
      : context(OrvaEdCommandContext::createObject(db, getOrvaInterfaces())), material(m), dialog(m, context.get()) {
    // Needed just while Create loads the dialog template; the previous resource handle returns
    // when the constructor ends.
    PvRenderResources resources;
    EXPECT_TRUE(dialog.Create(PvEditMaterialDialog::IDD));
  }
  ~OpenEdit() {
    // A script ending in "ok" may have closed the window already, so it is destroyed here only if
    // it still exists.
    if (dialog.m_hWnd && IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
  }
  // A step that fails is reported with the script's own error text, and the test goes on.
  void act(const std::u16string& actions) {
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, actions, &error)) << error;
  }
  // True when all twelve controls of the image part are enabled. A false result shows that at
  // least one is disabled, not that all are.
  bool imagePartEnabled() const {
    for (const CWnd* c : std::initializer_list<const CWnd*>{&dialog.colorButton, &dialog.projectionList, &dialog.offsetXEdit,
                                                            &dialog.offsetYEdit, &dialog.rotationEdit, &dialog.aspectCheck,
                                                            &dialog.verticalList, &dialog.horizontalList, &dialog.browseButton,
                                                            &dialog.fileEdit, &dialog.widthEdit, &dialog.heightEdit})
      if (!c->IsWindowEnabled()) return false;
    return true;
  }
  // The chosen entry's text as UTF-8, or an empty string when nothing is chosen.
  std::string selected(const CComboBox& list) const {
    const int at = list.GetCurSel();
    if (at < 0) return "";
    CString text;
    list.GetLBText(at, text);
    return win::utf16ToUtf8(text.GetString());
  }
};

// The defaults, fully opaque and not reflective, open the dialog with both the Transparency and
// the Reflectivity box unchecked.
OdDbMaterialPtr newMaterial(double opacity = 1.0, double reflectivity = 0.0) {
  OdDbMaterialPtr m = OdDbMaterial::createObject();
  m->setName(OdString(u"Test"));
  m->setOpacity(opacity, OdGiMaterialMap());
  m->setReflectivity(reflectivity);
  return m;
}

// Reads the material itself, not the dialog, so a test sees what OK wrote. The colour read along
// with the map is dropped.
OdGiMaterialMap diffuseMap(const OdDbMaterialPtr& m) {
  OdGiMaterialColor color;
  OdGiMaterialMap map;
  m->diffuse(color, map);
  return map;
}

}  // namespace

TEST_F(EditMaterialTest, TransparentAndReflectiveMaterialsOpenWithTheirAmountsAndTheImagePartOff) {
  {
    OpenEdit open(db(), newMaterial(0.75));
    EXPECT_EQ(textOf(open.dialog), "Test");
    EXPECT_EQ(textOf(open.dialog.nameEdit), "Test");
    EXPECT_EQ(open.dialog.transparencyCheck.GetCheck(), BST_CHECKED);
    // Transparency is the percentage missing from full opacity: (1 - 0.75) * 100 = 25.
    EXPECT_EQ(open.dialog.transparencySlider.GetPos(), 25);
    EXPECT_EQ(textOf(open.dialog.transparencyEdit), "25");
    EXPECT_EQ(textOf(open.dialog.refractionEdit), "1.000000");
    // The refraction slider has 20 steps to a unit, so an index of 1.0 stands at 20 and one of 5.0
    // at 100.
    EXPECT_EQ(open.dialog.refractionSlider.GetPos(), 20);
    EXPECT_FALSE(open.dialog.colorButton.IsWindowEnabled());
    EXPECT_FALSE(open.dialog.fileEdit.IsWindowEnabled());
    EXPECT_EQ(textOf(open.dialog.fileEdit), "");
    EXPECT_EQ(open.dialog.reflectivityCheck.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(open.dialog.reflectivitySlider.IsWindowEnabled());
    // The lists: "None" sorts before "Tile"; the projections in their order, "Box" chosen.
    EXPECT_EQ(open.dialog.horizontalList.GetCount(), 2);
    EXPECT_EQ(open.selected(open.dialog.projectionList), "Box");
  }
  {
    OpenEdit open(db(), newMaterial(1.0, 0.3));
    EXPECT_EQ(open.dialog.reflectivityCheck.GetCheck(), BST_CHECKED);
    // Reflectivity is shown directly as a percentage: 0.3 gives 30.
    EXPECT_EQ(open.dialog.reflectivitySlider.GetPos(), 30);
    EXPECT_EQ(textOf(open.dialog.reflectivityEdit), "30");
    EXPECT_EQ(open.dialog.transparencyCheck.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(open.dialog.transparencySlider.IsWindowEnabled());
    EXPECT_FALSE(open.dialog.refractionEdit.IsWindowEnabled());
    EXPECT_FALSE(open.imagePartEnabled());
    // Both unchecked: the image part comes back, its file box empty.
    open.act(u"check 1018 0");
    EXPECT_TRUE(open.imagePartEnabled());
    EXPECT_EQ(textOf(open.dialog.fileEdit), "");
    // Either check box alone is enough to turn the image part off; here Transparency does it with
    // Reflectivity still unchecked.
    open.act(u"check 1013 1");
    EXPECT_FALSE(open.imagePartEnabled());
    open.act(u"check 1013 0");
    EXPECT_TRUE(open.imagePartEnabled());
  }
}

TEST_F(EditMaterialTest, AChosenFileIsTiledAt3048AndTheOffsetsComeBackOnReopening) {
  OdDbMaterialPtr material = newMaterial();
  {
    OpenEdit open(db(), material);
    // Choosing a file fills in the default size, offsets and tiling that the next lines expect,
    // without anything typed in those boxes.
    open.act(u"file \"/textures/brick.png\"\nclick 1008");
    EXPECT_EQ(textOf(open.dialog.fileEdit), "/textures/brick.png");
    EXPECT_EQ(textOf(open.dialog.widthEdit), "304.8");
    EXPECT_EQ(textOf(open.dialog.heightEdit), "304.8");
    EXPECT_EQ(textOf(open.dialog.offsetXEdit), "0.0");
    EXPECT_EQ(open.selected(open.dialog.horizontalList), "Tile");
    EXPECT_EQ(open.selected(open.dialog.verticalList), "Tile");
    open.act(u"select 1036 \"Cylindrical\"\nok");
  }
  OdGiMaterialMap map = diffuseMap(material);
  EXPECT_EQ(map.sourceFileName(), OdString(u"/textures/brick.png"));
  // The mapper's scale is the inverse of the tile size: a width of 304.8 is stored as 1 / 304.8,
  // about 0.00328.
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[0][0], 1.0 / 304.8);
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[1][1], 1.0 / 304.8);
  EXPECT_EQ(map.mapper().uTiling(), OdGiMapper::kTile);
  EXPECT_EQ(map.mapper().projection(), OdGiMapper::kCylinder);
  EXPECT_EQ(map.mapper().autoTransform(), OdGiMapper::kNone);
  EXPECT_DOUBLE_EQ(map.blendFactor(), 1.0);

  {
    OpenEdit open(db(), material);
    open.act(u"type 1037 \"10\"\ntype 1038 \"20\"\ntype 1032 \"100\"\ntype 1034 \"100\"\nselect 1044 \"None\"\nok");
  }
  map = diffuseMap(material);
  // An offset is stored negated and divided by the size on its axis: -10 / 100 = -0.1 across and
  // -20 / 100 = -0.2 up.
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[0][3], -0.1);
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[1][3], -0.2);
  // "None" in the horizontal list is written as kCrop; the vertical list was not touched and keeps
  // kTile.
  EXPECT_EQ(map.mapper().uTiling(), OdGiMapper::kCrop);
  EXPECT_EQ(map.mapper().vTiling(), OdGiMapper::kTile);
  OpenEdit again(db(), material);
  // Reopening reverses the sum: 0.1 * 100 gives 10 again. Values read back from a map show six
  // decimals, unlike the "0.0" and "304.8" filled in for a newly chosen file.
  EXPECT_EQ(textOf(again.dialog.offsetXEdit), "10.000000");
  EXPECT_EQ(textOf(again.dialog.offsetYEdit), "20.000000");
  EXPECT_EQ(textOf(again.dialog.widthEdit), "100.000000");
  EXPECT_EQ(again.selected(again.dialog.horizontalList), "None");
  EXPECT_EQ(again.selected(again.dialog.verticalList), "Tile");
  EXPECT_EQ(again.selected(again.dialog.projectionList), "Cylindrical");
}

// The ratio links width and height; one taken from a zero value would be infinite or undefined, so none is
// taken then, and the link waits for a click with both non-zero.
TEST_F(EditMaterialTest, TheAspectRatioLinksWidthAndHeightOnceBothAreNonZero) {
  struct Case {
    const char16_t* actions;
    const char *width, *height;
  };
  // In the first case the ratio taken at the click is 200 / 100 = 2, so a width of 300 makes the
  // height 300 / 2 = 150. In the second a height of 50 makes the width 50 * 2 = 100. The box typed
  // into keeps its text as typed, and the one computed from it gets six decimals. Text that is no
  // number, such as "abc", counts as zero: no ratio is taken, and a valid height typed afterwards
  // does not start the link by itself.
  const Case cases[] = {
      {u"type 1032 \"200\"; type 1034 \"100\"; check 1043 1; type 1032 \"300\"", "300", "150.000000"},
      {u"type 1032 \"200\"; type 1034 \"100\"; check 1043 1; type 1034 \"50\"", "100.000000", "50"},
      {u"type 1032 \"200\"; type 1034 \"0\"; check 1043 1; type 1032 \"300\"", "300", "0"},
      {u"type 1032 \"200\"; type 1034 \"abc\"; check 1043 1; type 1032 \"300\"; type 1034 \"100\"", "300", "100"},
      // Clicked again with both non-zero, the ratio is taken.
      {u"type 1032 \"200\"; type 1034 \"0\"; check 1043 1; type 1034 \"100\"; check 1043 0; check 1043 1; "
       u"type 1032 \"600\"", "600", "300.000000"},
      {u"type 1032 \"200\"; type 1034 \"100\"; check 1043 1; check 1043 0; type 1032 \"300\"", "300", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.actions));
    OdDbMaterialPtr material = newMaterial();
    OpenEdit open(db(), material);
    // A file name is typed first, as the sizes are later checked through the map that OK writes
    // for it.
    open.act(u"type 1031 \"/textures/brick.png\"; " + std::u16string(c.actions));
    EXPECT_EQ(textOf(open.dialog.widthEdit), c.width);
    EXPECT_EQ(textOf(open.dialog.heightEdit), c.height);
    open.act(u"ok");
    const OdGeMatrix3d& m = diffuseMap(material).mapper().transform();
    // Holds for the case that ends with a height of 0 too: the inverse scale written must still be
    // finite and positive, so OK cannot simply divide by the box's value.
    EXPECT_TRUE(std::isfinite(m.entry[0][0]) && std::isfinite(m.entry[1][1]) && m.entry[1][1] > 0.0);
  }
}

TEST_F(EditMaterialTest, AmountBoxesKeepTheirRangesAndSlidersWriteTheirBoxes) {
  struct Case {
    const char16_t* actions;
    // An empty text means that this box is not compared in the case; the three slider positions
    // are compared in all of them.
    const char *transparency, *refraction, *reflectivity;
    int transparencySlider, refractionSlider, reflectivitySlider;
  };
  // Transparency and Reflectivity checked first; the transparency box starts at 0 and its slider at 0.
  const Case cases[] = {
      {u"type 1015 \"150\"", "100", "", "", 100, 0, 0},
      {u"type 1015 \"40\"", "40", "", "", 40, 0, 0},
      {u"type 1015 \"5\"; key 1015 back", "0", "", "", 0, 0, 0},
      {u"type 1017 \"7\"", "", "5.0", "", 0, 100, 0},
      {u"type 1017 \"2.5\"", "", "2.5", "", 0, 50, 0},
      {u"type 1020 \"abc\"", "", "", "0", 0, 0, 0},
      // Line steps from the slider's position, the thumb's position while dragged; the transparency box
      // then moves its slider, the others do not.
      {u"type 1015 \"40\"; scroll 1014 0", "41", "", "", 41, 0, 0},
      {u"type 1015 \"40\"; scroll 1014 1", "39", "", "", 39, 0, 0},
      {u"scroll 1014 5 73", "73", "", "", 73, 0, 0},
      {u"scroll 1014 4 73", "", "", "", 0, 0, 0},
      {u"scroll 1019 5 40", "", "", "40", 0, 0, 0},
      {u"type 1020 \"30\"; scroll 1019 0", "", "", "31", 0, 0, 30},
      {u"scroll 1022 5 60", "", "3.000000", "", 0, 0, 0},
      {u"type 1017 \"1\"; scroll 1022 0", "", "1.000000", "", 0, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.actions));
    OpenEdit open(db(), newMaterial());
    // Both boxes are checked because the amount controls are disabled while their box is
    // unchecked.
    open.act(u"check 1013 1; check 1018 1");
    // Set directly, so that the line steps and positions expected below count from 0 and not from
    // wherever checking the box left the slider.
    open.dialog.transparencySlider.SetPos(0);
    open.act(c.actions);
    if (*c.transparency) EXPECT_EQ(textOf(open.dialog.transparencyEdit), c.transparency);
    if (*c.refraction) EXPECT_EQ(textOf(open.dialog.refractionEdit), c.refraction);
    if (*c.reflectivity) EXPECT_EQ(textOf(open.dialog.reflectivityEdit), c.reflectivity);
    EXPECT_EQ(open.dialog.transparencySlider.GetPos(), c.transparencySlider);
    EXPECT_EQ(open.dialog.refractionSlider.GetPos(), c.refractionSlider);
    EXPECT_EQ(open.dialog.reflectivitySlider.GetPos(), c.reflectivitySlider);
  }
}

TEST_F(EditMaterialTest, OkWritesNameAmountsAndColourCancelWritesNothing) {
  {
    OdDbMaterialPtr material = newMaterial();
    OpenEdit open(db(), material);
    // The colour is picked while its button is still enabled, and Transparency is checked only
    // afterwards. The earlier pick does not survive that: what counts is the button's state at OK.
    open.act(u"type 1009 \"Red glass\"; color 255 0 0; click 1035; check 1013 1; scroll 1014 5 50; "
             u"type 1017 \"1.5\"; type 1040 \"45\"; ok");
    EXPECT_EQ(material->name(), OdString(u"Red glass"));
    double opacity = 0.0, refraction = 0.0;
    OdGiMaterialMap map;
    material->opacity(opacity, map);
    material->refraction(refraction, map);
    // The thumb dragged to 50 gives an opacity of 1 - 50 / 100 = 0.5.
    EXPECT_DOUBLE_EQ(opacity, 0.5);
    EXPECT_DOUBLE_EQ(refraction, 1.5);
    EXPECT_EQ(material->reflectivity(), 0.0);
    // The colour button was disabled by Transparency: the colour is the entity's.
    OdGiMaterialColor color;
    material->diffuse(color, map);
    EXPECT_EQ(color.method(), OdGiMaterialColor::kInherit);
    EXPECT_TRUE(map.sourceFileName().isEmpty());
  }
  {
    OdDbMaterialPtr material = newMaterial(0.5, 0.4);
    OpenEdit open(db(), material);
    // The material starts half transparent and reflective. Unchecking both boxes must write the
    // neutral values, opacity 1, refraction 1 and reflectivity 0, rather than leave the old
    // amounts, and it enables the colour button again so that the pick counts.
    open.act(u"check 1013 0; check 1018 0; color 0 128 255; click 1035; ok");
    double opacity = 0.0, refraction = 0.0;
    OdGiMaterialMap map;
    material->opacity(opacity, map);
    material->refraction(refraction, map);
    EXPECT_EQ(opacity, 1.0);
    EXPECT_EQ(refraction, 1.0);
    EXPECT_EQ(material->reflectivity(), 0.0);
    OdGiMaterialColor color;
    material->diffuse(color, map);
    EXPECT_EQ(color.method(), OdGiMaterialColor::kOverride);
    EXPECT_TRUE(color.color().isByColor());
    EXPECT_EQ(color.color().red(), 0);
    EXPECT_EQ(color.color().green(), 128);
    EXPECT_EQ(color.color().blue(), 255);
  }
  {
    OdDbMaterialPtr material = newMaterial(0.75);
    // DoModal loads the template itself, so the module's resources must stay current until it
    // returns.
    PvRenderResources resources;
    OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
    // Loaded before DoModal, which returns only when the dialog closes. It is an ASSERT because
    // without the script nothing here would cancel the dialog and the test would wait.
    ASSERT_TRUE(ui::script::load(u"type 1009 \"Other\"; check 1013 0; cancel"));
    PvEditMaterialDialog dialog(material, context.get());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(material->name(), OdString(u"Test"));
    double opacity = 0.0;
    OdGiMaterialMap map;
    material->opacity(opacity, map);
    // The script unchecked Transparency, which OK would have written as an opacity of 1.0; 0.75
    // shows that handlers change the controls and leave the material alone.
    EXPECT_EQ(opacity, 0.75);
  }
}

// Whatever the rotation box holds, the map written is the same.
TEST_F(EditMaterialTest, TheRotationBoxIsNeverRead) {
  OdGeMatrix3d written[2];
  const char16_t* rotations[2] = {u"", u"45"};
  for (int i = 0; i < 2; ++i) {
    OdDbMaterialPtr material = newMaterial();
    OpenEdit open(db(), material);
    open.act(u"type 1031 \"/t.bmp\"; type 1032 \"50\"; type 1034 \"25\"; type 1037 \"5\"; type 1040 \"" +
             std::u16string(rotations[i]) + u"\"; ok");
    written[i] = diffuseMap(material).mapper().transform();
  }
  // Compared exactly, without a tolerance: both matrices come from the same inputs by the same
  // arithmetic.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(written[0].entry[r][c], written[1].entry[r][c]);
  // Two equal matrices would also result if nothing had been written, so the values are pinned as
  // well: a width of 50 gives 1 / 50, and an offset of 5 gives -5 / 50 = -0.1.
  EXPECT_DOUBLE_EQ(written[0].entry[0][0], 1.0 / 50.0);
  EXPECT_DOUBLE_EQ(written[0].entry[0][3], -0.1);
}
