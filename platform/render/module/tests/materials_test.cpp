// MATERIALS in the host: the list of a new drawing, creating, renaming, applying and deleting materials
// through the scripted user, and the edit-material dialog's fields, handlers and writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbCommandContext.h"
#include "DbDictionary.h"
#include "DbFile.h"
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

// Each test seeds the fixture's drawing with addMaterial and addLine, drives the dialogs through
// run, then reads the database again with names, material and materialOf. Results are therefore
// checked against what was stored and not against what a dialog shows.
class MaterialsTest : public PvRenderTest {
protected:
  OdDbDictionaryPtr materials() { return db()->getMaterialDictionaryId().safeOpenObject(); }
  // Nothing is sorted here: the names come in the order the dictionary's iterator gives them. The
  // exact lists expected by the tests therefore also pin that order, for example Glass before
  // Global.
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (OdDbDictionaryIteratorPtr it = materials()->newIterator(); !it->done(); it->next())
      found.push_back(win::utf16ToUtf8(it->name().c_str()));
    return found;
  }
  OdDbObjectId material(const char16_t* name) { return materials()->getAt(OdString(name)); }
  // The dictionary key and the material's own name are two separate strings, set alike here. The
  // rename test later checks that both have changed.
  OdDbObjectId addMaterial(const char16_t* name) {
    OdDbMaterialPtr made = OdDbMaterial::createObject();
    made->setName(OdString(name));
    OdDbDictionaryPtr dictionary = db()->getMaterialDictionaryId().safeOpenObject(OdDb::kForWrite);
    return dictionary->setAt(OdString(name), made);
  }
  // Without an argument the line keeps a null material id, which the tests compare with
  // OdDbObjectId(). The material is set after the database defaults, so the defaults cannot
  // replace it.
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
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(ui::script::load(dialogs, &error)) << error;
    if (!answers.empty()) ovhost::scriptAppend(answers, u"test");
    EXPECT_TRUE(ovhost::runCommand(u"MATERIALS")) << win::utf16ToUtf8(ovhost::lastFailure());
    // A command can succeed although a dialog step failed, so the script's own error count is
    // checked as well.
    EXPECT_EQ(ui::script::errorCount(), 0u);
  }
  // One answer line that names an entity by its handle: handle 2F gives "#2F" and a line end.
  static std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }
  // Lines of the UI log that tell how a dialog of the template ended.
  static size_t endings(const std::string& templateId) {
    size_t n = 0;
    // The colon after the id keeps ids apart that start alike: "dialog 10: ended" does not match a
    // line for dialog 102.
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
    // The resources object lives only while the dialog is created; the block ends it before the
    // controls are used.
    PvRenderResources resources;
    ASSERT_TRUE(dialog.Create(PvMaterialsDialog::IDD));
  }
  EXPECT_EQ(textOf(dialog), "New material");  // text 4014 of the module's table
  std::vector<std::string> listed;
  // The rows are read from the list control itself, so the order checked is the one the user sees.
  for (int i = 0; i < dialog.materialList.GetCount(); ++i) {
    CString text;
    dialog.materialList.GetText(i, text);
    listed.push_back(win::utf16ToUtf8(text.GetString()));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"Brick", "ByBlock", "ByLayer", "Global"}));
  // No row has been selected by the test yet, and the button must already be disabled.
  EXPECT_FALSE(dialog.deleteButton.IsWindowEnabled());
  // Brick stands between built-in names, so the button has to become enabled and then disabled
  // again; a state that is set once and kept would fail.
  const std::pair<const char*, bool> cases[] = {{"ByBlock", false}, {"Brick", true}, {"ByLayer", false}, {"Global", false}};
  for (const auto& [name, deletable] : cases) {
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, win::utf8ToUtf16(std::string("select 1010 \"") + name + "\""), &error))
        << error;
    EXPECT_EQ(dialog.deleteButton.IsWindowEnabled() != FALSE, deletable) << name;
  }
  dialog.DestroyWindow();
}

TEST_F(MaterialsTest, NewMaterialTwiceIsStoredUnderOneKeyAndCancelStoresNothing) {
  // Each "expect 103" comes before the click that opens that dialog, because the click does not
  // return while the modal dialog runs. Two dialogs end with ok and the third with cancel, yet one
  // NewMaterial is expected below.
  run(u"expect 102 { expect 103 { ok }; click 1017; expect 103 { ok }; click 1017; snapshot materials_two_new; "
      u"expect 103 { cancel }; click 1017; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global", "NewMaterial"}));
  OdDbMaterialPtr made = material(u"NewMaterial").safeOpenObject();
  EXPECT_EQ(made->name(), OdString(u"NewMaterial"));
}

TEST_F(MaterialsTest, ARenamedMaterialKeepsItsObjectsAndTheDialogListsTheNewName) {
  const OdDbObjectId brick = addMaterial(u"Brick");
  const OdDbObjectId line = addLine(brick);
  // The second select names "Stone", so it fails, and run reports a script error, unless the list
  // was refreshed after the first edit.
  run(u"expect 102 { select 1010 \"Brick\"; expect 103 { type 1009 \"Stone\"; ok }; click 1018; "
      u"expect 103 { cancel }; select 1010 \"Stone\"; click 1018; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global", "Stone"}));
  // The id is the one Brick had: the object was renamed in place, not replaced by a new one, which
  // is why the line still refers to it.
  EXPECT_EQ(material(u"Stone"), brick);
  EXPECT_EQ(materialOf(line), brick);
  OdDbMaterialPtr renamed = brick.safeOpenObject();
  EXPECT_EQ(renamed->name(), OdString(u"Stone"));
}

TEST_F(MaterialsTest, ApplyGivesThePickedObjectsTheMaterialAndOpensTheDialogAgain) {
  const OdDbObjectId a = addLine(), b = addLine(), c = addLine();
  // Apply closes the dialog, asks for objects and opens the dialog again, hence three expect
  // blocks. The answers pick a and b and end that selection with an empty line; ^C then cancels
  // the selection made for Global.
  run(u"expect 102 { select 1010 \"ByLayer\"; click 1023 }\nexpect 102 { select 1010 \"Global\"; click 1023 }\n"
      u"expect 102 { cancel }",
      pick(a) + pick(b) + u"\n" + u"^C\n");
  // This is a real object id, so a and b can be told from c, which keeps the null id.
  const OdDbObjectId byLayer = material(u"ByLayer");
  EXPECT_EQ(materialOf(a), byLayer);
  EXPECT_EQ(materialOf(b), byLayer);
  // The cancelled selection changed nothing.
  EXPECT_EQ(materialOf(c), OdDbObjectId());
  // Two endings come from Apply and one from the final cancel.
  EXPECT_EQ(endings("102"), 3u);
}

TEST_F(MaterialsTest, ApplyWithNothingSelectedSaysSoAndTheDialogStaysUntilCancel) {
  const OdDbObjectId line = addLine();
  win::msgBoxClear();
  // The answer is queued before the click, since the message box blocks until it is answered.
  run(u"expect 102 { answer ok; click 1023; cancel }");
  const std::vector<win::MsgBoxRecord> boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(win::utf16ToUtf8(boxes[0].text), "No item selected");
  EXPECT_EQ(win::utf16ToUtf8(boxes[0].caption), "Error");
  // The low four bits of a message box type hold its button set; the mask drops the icon and other
  // flags.
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(endings("102"), 1u);
  EXPECT_EQ(materialOf(line), OdDbObjectId());
}

// Delete erases a material entities still name; the picture is rendered all the same, render after render.
TEST_F(MaterialsTest, DeletingAMaterialInUseLeavesTheDrawingRenderable) {
  const OdDbObjectId glass = addMaterial(u"Glass");
  {
    OdDbMaterialPtr m = glass.safeOpenObject(OdDb::kForWrite);
    // The material gets an opacity other than the default, so the entities refer to one with a
    // visible effect before it is erased.
    m->setOpacity(0.5, OdGiMaterialMap());
  }
  addSquare();
  {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) it->entity(OdDb::kForWrite)->setMaterial(glass);
  }
  run(u"expect 102 { select 1010 \"Glass\"; click 1046; snapshot materials_after_delete; cancel }");
  EXPECT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Global"}));
  // Each pass starts with a new grid and new materials. The square gives two triangles both times,
  // so the first capture must not spoil the second.
  for (int i = 0; i < 2; ++i) {
    auto grid = std::make_shared<PvGrid>();
    auto captured = std::make_shared<CapturedMaterials>();
    EXPECT_EQ(captureModelSpace(db(), grid, captured), 2u);
  }
}

// Materials made in the dialogs, saved as a drawing and as DXF, read back strictly: equal field by field;
// the DXF as an outside reader sees it.
TEST_F(MaterialsTest, MaterialsMadeInTheDialogsComeBackFromTheDrawingAndTheDxf) {
  // Control 1017 is a button in dialog 102 but an edit field in dialog 103. Scrolling 1014 to 50
  // is expected to store opacity 0.5, and typing 30 in 1020 reflectivity 0.3, as the list at the
  // end of the test shows.
  run(u"expect 102 { expect 103 { type 1009 \"Glass\"; check 1013 1; scroll 1014 5 50; type 1017 \"1.5\"; ok }; click 1017; "
      u"expect 103 { type 1009 \"Tiles\"; file \"/textures/tiles.bmp\"; click 1008; type 1037 \"10\"; "
      u"color 200 100 50; click 1035; ok }; click 1017; "
      u"expect 103 { type 1009 \"Mirror\"; check 1018 1; type 1020 \"30\"; ok }; click 1017; cancel }");
  // The lookups below open these materials by name, so the test stops here if one is missing.
  ASSERT_EQ(names(), (std::vector<std::string>{"ByBlock", "ByLayer", "Glass", "Global", "Mirror", "Tiles"}));
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orva-materials-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string dwg = (dir / "materials.dwg").string(), dxf = (dir / "materials.dxf").string();
  odDbWriteFile(db(), OdString(win::utf8ToUtf16(dwg)), OdDb::kDwg);
  odDbWriteFile(db(), OdString(win::utf8ToUtf16(dxf)), OdDb::kDxf);
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (const std::string& file : {dwg, dxf}) {
    SCOPED_TRACE(file);
    OdDbDatabasePtr read = odDbReadFile(OdString(win::utf8ToUtf16(file)), strict);
    ASSERT_FALSE(read.isNull());
    OdDbDictionaryPtr back = read->getMaterialDictionaryId().safeOpenObject();
    for (const char16_t* name : {u"Glass", u"Tiles", u"Mirror"}) {
      // a comes from the drawing still in memory and b from the file just read. The numbers are
      // compared exactly, so the DXF text must carry enough digits to restore the same doubles.
      OdDbMaterialPtr a = material(name).safeOpenObject(), b = back->getAt(OdString(name), OdDb::kForRead);
      ASSERT_FALSE(b.isNull());
      EXPECT_EQ(a->name(), b->name());
      EXPECT_EQ(a->reflectivity(), b->reflectivity());
      double ao = 0, bo = 0, ar = 0, br = 0;
      OdGiMaterialMap am, bm;
      a->opacity(ao, am);
      b->opacity(bo, bm);
      a->refraction(ar, am);
      b->refraction(br, bm);
      EXPECT_EQ(ao, bo);
      EXPECT_EQ(ar, br);
      OdGiMaterialColor ac, bc;
      // diffuse has to stay the last getter called: opacity and refraction also write to am and
      // bm, and the map checks below read what diffuse left there.
      a->diffuse(ac, am);
      b->diffuse(bc, bm);
      EXPECT_EQ(ac.method(), bc.method());
      EXPECT_EQ(ac.color().color(), bc.color().color());
      EXPECT_EQ(am.sourceFileName(), bm.sourceFileName());
      EXPECT_EQ(am.mapper().projection(), bm.mapper().projection());
      EXPECT_EQ(am.mapper().uTiling(), bm.mapper().uTiling());
      EXPECT_EQ(am.mapper().autoTransform(), bm.mapper().autoTransform());
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(am.mapper().transform().entry[r][c], bm.mapper().transform().entry[r][c]);
    }
  }
  // Without ezdxf only the outside reader is skipped; the comparisons above have already run.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "ezdxf is not installed";
  // The script sorts by name to get a fixed order, and repr prints an empty file name as a visible
  // pair of quotes.
  const std::string program = "import ezdxf\n"
                              "doc = ezdxf.readfile('" + dxf + "')\n"
                              "for m in sorted(doc.objects.query('MATERIAL'), key=lambda m: m.dxf.name):\n"
                              "    d = m.dxf\n"
                              "    print(d.name, d.opacity, d.refraction_index, d.reflectivity, repr(d.diffuse_map_file_name))\n";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(dir / "read.py") << program;
  std::string out;
  // Error output is joined to the normal output, so a Python traceback shows up in the comparison
  // that fails.
  FILE* p = ::popen(("/usr/bin/python3 '" + (dir / "read.py").string() + "' 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), p)) out += buffer.data();
  ::pclose(p);
  // pclose has waited for Python to end, so nothing reads the folder any more.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(out,
            "ByBlock 1.0 1.0 0.0 ''\n"
            "ByLayer 1.0 1.0 0.0 ''\n"
            "Glass 0.5 1.5 0.0 ''\n"
            "Global 1.0 1.0 0.0 ''\n"
            "Mirror 1.0 1.0 0.3 ''\n"
            "Tiles 1.0 1.0 0.0 '/textures/tiles.bmp'\n");
}

}  // namespace
