// MATERIALS in the host: the list of a new drawing, creating, renaming, applying and deleting materials
// through the scripted user, and the edit-material dialog's fields, handlers and writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbCommandContext.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbMaterial.h"
#include "HostScript.h"
#include "OrvaInterfaces.h"
#include "PvEditMaterialDialog.h"
#include "PvMaterialsDialog.h"
#include "PvRenderDialog.h"
#include "render/SceneCapture.h"
#include "render_host_fixture.h"
#include "ui/script.h"
#include "win/msgbox.h"

namespace {

class MaterialsTest : public PvRenderTest {
protected:
  OdDbDictionaryPtr materials() { return db()->getMaterialDictionaryId().safeOpenObject(); }
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (OdDbDictionaryIteratorPtr it = materials()->newIterator(); !it->done(); it->next())
      found.push_back(win::utf16ToUtf8(it->name().c_str()));
    return found;
  }
  OdDbObjectId material(const char16_t* name) { return materials()->getAt(OdString(name)); }
  OdDbObjectId addMaterial(const char16_t* name) {
    OdDbMaterialPtr made = OdDbMaterial::createObject();
    made->setName(OdString(name));
    OdDbDictionaryPtr dictionary = db()->getMaterialDictionaryId().safeOpenObject(OdDb::kForWrite);
    return dictionary->setAt(OdString(name), made);
  }
  OdDbObjectId addLine(const OdDbObjectId& materialId = OdDbObjectId()) {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db());
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    if (!materialId.isNull()) line->setMaterial(materialId);
    return ms->appendOdDbEntity(line);
  }
  OdDbObjectId materialOf(const OdDbObjectId& entity) {
    OdDbEntityPtr e = entity.safeOpenObject();
    return e->materialId();
  }
  // MATERIALS with the dialogs' actions and the answers of its prompts.
  void run(const char16_t* dialogs, const std::u16string& answers = u"") {
    std::string error;
    ui::script::clear();
    ASSERT_TRUE(ui::script::load(dialogs, &error)) << error;
    if (!answers.empty()) ovhost::scriptAppend(answers, u"test");
    EXPECT_TRUE(ovhost::runCommand(u"MATERIALS")) << win::utf16ToUtf8(ovhost::lastFailure());
    EXPECT_EQ(ui::script::errorCount(), 0u);
  }
  static std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }
  // Lines of the UI log that tell how a dialog of the template ended.
  static size_t endings(const std::string& templateId) {
    size_t n = 0;
    for (const std::string& line : ui::script::log())
      if (line.find("dialog " + templateId + ": ended") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(MaterialsTest, ANewDrawingListsTheThreeSortedNamesWhichCannotBeDeleted) {
  addMaterial(u"Brick");
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
  PvMaterialsDialog dialog(context.get());
  {
    PvRenderResources resources;
    ASSERT_TRUE(dialog.Create(PvMaterialsDialog::IDD));
  }
  EXPECT_EQ(textOf(dialog), "New material");  // text 4014 of the module's table
  std::vector<std::string> listed;
  for (int i = 0; i < dialog.materialList.GetCount(); ++i) {
    CString text;
    dialog.materialList.GetText(i, text);
    listed.push_back(win::utf16ToUtf8(text.GetString()));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"Brick", "ByBlock", "ByLayer", "Global"}));
  EXPECT_FALSE(dialog.deleteButton.IsWindowEnabled());
  const std::pair<const char*, bool> cases[] = {{"ByBlock", false}, {"Brick", true}, {"ByLayer", false}, {"Global", false}};
  for (const auto& [name, deletable] : cases) {
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, win::utf8ToUtf16(std::string("select 1010 \"") + name + "\""), &error))
        << error;
    EXPECT_EQ(dialog.deleteButton.IsWindowEnabled() != FALSE, deletable) << name;
  }
  dialog.DestroyWindow();
}

TEST_F(MaterialsTest, NewMaterialTwiceIsStoredUnderOneKeyTheFirstErased) {
  run(u"expect 102 { expect 103 { ok }; click 1017; expect 103 { ok }; click 1017; snapshot materials_two_new; "
      u"expect 103 { cancel }; click 1017; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global", "NewMaterial"}));
  OdDbMaterialPtr made = material(u"NewMaterial").safeOpenObject();
  EXPECT_EQ(made->name(), OdString(u"NewMaterial"));
}

TEST_F(MaterialsTest, ARenamedMaterialKeepsItsObjectsAndTheDialogListsTheNewName) {
  const OdDbObjectId brick = addMaterial(u"Brick");
  const OdDbObjectId line = addLine(brick);
  run(u"expect 102 { select 1010 \"Brick\"; expect 103 { type 1009 \"Stone\"; ok }; click 1018; "
      u"expect 103 { cancel }; select 1010 \"Stone\"; click 1018; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global", "Stone"}));
  EXPECT_EQ(material(u"Stone"), brick);
  EXPECT_EQ(materialOf(line), brick);
  OdDbMaterialPtr renamed = brick.safeOpenObject();
  EXPECT_EQ(renamed->name(), OdString(u"Stone"));
}

TEST_F(MaterialsTest, ApplyGivesThePickedObjectsTheMaterialAndOpensTheDialogAgain) {
  const OdDbObjectId a = addLine(), b = addLine(), c = addLine();
  run(u"expect 102 { select 1010 \"ByLayer\"; click 1023 }\nexpect 102 { select 1010 \"Global\"; click 1023 }\n"
      u"expect 102 { cancel }",
      pick(a) + pick(b) + u"\n" + u"^C\n");
  const OdDbObjectId byLayer = material(u"ByLayer");
  EXPECT_EQ(materialOf(a), byLayer);
  EXPECT_EQ(materialOf(b), byLayer);
  // The cancelled selection changed nothing.
  EXPECT_EQ(materialOf(c), OdDbObjectId());
  EXPECT_EQ(endings("102"), 3u);
}

TEST_F(MaterialsTest, ApplyWithNothingSelectedSaysSoAndTheDialogStaysUntilCancel) {
  const OdDbObjectId line = addLine();
  win::msgBoxClear();
  run(u"expect 102 { answer ok; click 1023; cancel }");
  const std::vector<win::MsgBoxRecord> boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(win::utf16ToUtf8(boxes[0].text), "No item selected");
  EXPECT_EQ(win::utf16ToUtf8(boxes[0].caption), "Error");
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(endings("102"), 1u);
  EXPECT_EQ(materialOf(line), OdDbObjectId());
}

// Delete erases a material entities still name; the picture is rendered all the same, render after render.
TEST_F(MaterialsTest, DeletingAMaterialInUseLeavesTheDrawingRenderable) {
  const OdDbObjectId glass = addMaterial(u"Glass");
  {
    OdDbMaterialPtr m = glass.safeOpenObject(OdDb::kForWrite);
    m->setOpacity(0.5, OdGiMaterialMap());
  }
  addSquare();
  {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) it->entity(OdDb::kForWrite)->setMaterial(glass);
  }
  run(u"expect 102 { select 1010 \"Glass\"; click 1046; snapshot materials_after_delete; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global"}));
  for (int i = 0; i < 2; ++i) {
    auto grid = std::make_shared<PvGrid>();
    auto captured = std::make_shared<CapturedMaterials>();
    EXPECT_EQ(captureModelSpace(db(), grid, captured), 2u);
  }
}

}  // namespace
