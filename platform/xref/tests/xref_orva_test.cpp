// Orva.exe end to end with Tolvane.orx: plan.dwg (a red line on WALLS) attached into site.dwg at 100,50,
// scale 2, turned a quarter, typed and dragged; another drawing overlaid; each stage saved, read back
// strictly and drawn: reload after plan changed, unload, path to a copy, bind through handed-over
// answers, detach of the overlay. Through the manager dialog: attach by typed values and on screen, rename
// in the list, re-path by the found-at edit and by its browse, unload, reload, detach, both bind types, and
// open, after which the script goes on in the opened reference.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbFile.h"
#include "Fixture.h"
#include "png_reader.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isRed(uint32_t c) { return ((c >> 16) & 0xFF) > 100 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40; }

class XRefOrva : public XRefCommand {
protected:
  void writeSite() {
    OdDbDatabasePtr site = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = site->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(200, 0, 0));
    line->setColorIndex(3);
    ms->appendOdDbEntity(line);
    odDbWriteFile(site, OdString(path("site.dwg").c_str()));
  }
  std::string orva(const std::string& drawing, const std::string& script) {
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld Tolvane.orx /ld '" +
                                (fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "XRefHandOver.orx").string() +
                                "' /b run.scr " + drawing + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = readFile(dir / "out.txt");
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  static OdDbDatabasePtr strict(const fs::path& file) {
    OdDbFileReadOptions options;
    options.strict = true;
    return odDbReadFile(OdString(win::utf8ToUtf16(file.string())), options);
  }
  // The stage's drawing as DXF, for ezdxf at the end.
  void keepDxf(OdDbDatabase* db, const char* name) {
    odDbWriteFile(db, OdString(path(name).c_str()), OdDb::kDxf);
    dxfs.push_back(name);
  }
  // What ezdxf reads of each kept DXF: named blocks with their reference bits (4 attached, 12 overlaid)
  // and paths, the model space's inserts, dependent and bound layers; empty without ezdxf.
  std::string ezdxfRows() {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return {};
    std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                      "for f in sys.argv[1:]:\n"
                                      "  d=ezdxf.readfile(f)\n"
                                      "  rows=[]\n"
                                      "  for b in d.blocks:\n"
                                      "    if b.name.startswith('*'): continue\n"
                                      "    x=b.block.dxf\n"
                                      "    rows.append(('B %s %d %s'%(b.name,x.flags&12,x.get('xref_path',''))).rstrip())\n"
                                      "  for e in d.modelspace().query('INSERT'): rows.append('I '+e.dxf.name)\n"
                                      "  for l in d.layers:\n"
                                      "    if '|' in l.dxf.name or '$' in l.dxf.name: rows.append('L '+l.dxf.name)\n"
                                      "  print(f.split('/')[-1]+': '+'; '.join(sorted(rows)))\n";
    std::string command = "/usr/bin/python3 '" + (dir / "read.py").string() + "'";
    for (const std::string& f : dxfs) command += " '" + (dir / f).string() + "'";
    command += " > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir / "ezdxf.txt");
    return readFile(dir / "ezdxf.txt");
  }
  std::vector<std::string> dxfs;

  // A drawing that attaches another one that many times, as "<attached>_<n>", each placed at 0,0 with
  // `placed`.
  void write(const std::string& name, const std::string& attached, int times, bool placed = false) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    for (int i = 0; i < times; ++i) {
      OdDbBlockTableRecordPtr record = OdDbXRefManExt::addNewXRefDefBlock(
          db, OdString(path(attached.c_str()).c_str()),
          OdString(win::utf8ToUtf16(attached + "_" + std::to_string(i)).c_str()), false);
      if (!placed) continue;
      OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
      insert->setBlockTableRecord(record->objectId());
      ms->appendOdDbEntity(insert);
    }
    odDbWriteFile(db, OdString(path(name.c_str()).c_str()));
  }

  // A drawing that attaches that many drawings of their own, p0.dwg, p1.dwg ... (written empty where
  // missing), as "p<n>".
  void writeWide(const std::string& name, int count, const std::string& prefix = "p") {
    OdDbDatabasePtr db = OdDbDatabase::create();
    for (int i = 0; i < count; ++i) {
      const std::string file = prefix + std::to_string(i) + ".dwg";
      if (!fs::exists(dir / file)) odDbWriteFile(OdDbDatabase::create(), OdString(path(file.c_str()).c_str()));
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path(file.c_str()).c_str()),
                                         OdString(win::utf8ToUtf16(prefix + std::to_string(i)).c_str()), false);
    }
    odDbWriteFile(db, OdString(path(name.c_str()).c_str()));
  }

  static OdDbBlockTableRecordPtr blockOf(OdDbDatabase* db, const char16_t* name) {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    const OdDbObjectId id = table->getAt(name);
    return id.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecordPtr(id.safeOpenObject());
  }
  // The only placement of the named block; null (and a failure) when there is none or more than one.
  static OdDbBlockReferencePtr onlyPlacement(OdDbDatabase* db, const char16_t* name) {
    OdDbBlockTableRecordPtr record = blockOf(db, name);
    OdDbObjectIdArray inserts;
    if (!record.isNull()) record->getBlockReferenceIds(inserts);
    EXPECT_EQ(inserts.size(), 1u) << win::utf16ToUtf8(name);
    return inserts.size() == 1 ? OdDbBlockReferencePtr(inserts[0].safeOpenObject()) : OdDbBlockReferencePtr();
  }
  static bool layerIn(OdDbDatabase* db, const char16_t* name) {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    return layers->has(name);
  }
  // Red pixels near the column of x = 100 (the middle of the picture) and in its left half.
  int redNearMiddle(const char* png, bool leftOfIt = false) {
    Picture p = readPng((dir / png).string());
    int red = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = p.width / 2 - (leftOfIt ? 30 : 3); x <= p.width / 2 + (leftOfIt ? -8 : 3); ++x) red += isRed(p.at(x, y));
    return red;
  }
};

}  // namespace

TEST_F(XRefOrva, AttachReloadUnloadPathBindDetach) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  writeSite();

  // Stage 1: plan attached with jig samples before the typed answers, other overlaid, third attached by
  // handed-over answers.
  makePlan("third.dwg");
  std::string out = orva("site.dwg",
                         "SETVAR\nRFILEDIA\n0\n"
                         "-XREF\nATTACH\nplan\ndrag 20,20\ndrag 60,40\n100,50\ndrag 101,51\n2\n\ndrag 45\n90\n"
                         "-XREF\nOVERLAY\nother\n0,-40\n\n\n0\n"
                         "XREFHAND\n1;s:third.dwg;p:0,-80,0;p:1,1,1;r:0\n"
                         "SAVE\n" + (dir / "stage1.dwg").string() + "\n"
                         "PNGOUT\n" + (dir / "stage1.png").string() + "\n400\n200\n");
  {
    OdDbDatabasePtr db = strict(dir / "stage1.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
    ASSERT_FALSE(plan.isNull()) << out;
    EXPECT_TRUE(plan->isFromExternalReference());
    EXPECT_FALSE(plan->isFromOverlayReference());
    // The search found the name beside the drawing (the program's folder), and it is kept so.
    EXPECT_EQ(std::u16string(plan->pathName().c_str()), u"plan.dwg");
    OdDbObjectIdArray inserts;
    plan->getBlockReferenceIds(inserts);
    ASSERT_EQ(inserts.size(), 1u);
    OdDbBlockReferencePtr insert = inserts[0].safeOpenObject();
    EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(100, 50, 0)));
    EXPECT_NEAR(insert->scaleFactors().sx, 2.0, 1e-9);
    EXPECT_NEAR(insert->rotation(), M_PI / 2, 1e-9);
    EXPECT_TRUE(layerIn(db, u"plan|WALLS"));
    OdDbBlockTableRecordPtr other = blockOf(db, u"other");
    ASSERT_FALSE(other.isNull()) << out;
    EXPECT_TRUE(other->isFromOverlayReference());
    EXPECT_TRUE(layerIn(db, u"other|WALLS"));
    ASSERT_FALSE(blockOf(db, u"third").isNull()) << out;
    EXPECT_EQ(std::u16string(blockOf(db, u"third")->pathName().c_str()), u"third.dwg");
    keepDxf(db, "stage1.dxf");
  }
  EXPECT_GT(redNearMiddle("stage1.png"), 20);

  // Stage 2: plan gets a second line (drawn to the left of x 100 once turned); RELOAD draws it.
  makePlan("plan.dwg", 10.0, true);
  out = orva("stage1.dwg", "-XREF\nRELOAD\nplan\nSAVE\n" + (dir / "stage2.dwg").string() + "\nPNGOUT\n" +
                               (dir / "stage2.png").string() + "\n400\n200\n");
  EXPECT_GT(redNearMiddle("stage2.png", true), redNearMiddle("stage1.png", true)) << out;

  // Stage 3: UNLOAD draws nothing of plan and stays so after reopening.
  out = orva("stage2.dwg", "-XREF\nUNLOAD\nplan\nSAVE\n" + (dir / "stage3.dwg").string() + "\n");
  out = orva("stage3.dwg", "PNGOUT\n" + (dir / "stage3.png").string() + "\n400\n200\n");
  EXPECT_EQ(redNearMiddle("stage3.png"), 0) << out;
  {
    OdDbDatabasePtr db = strict(dir / "stage3.dwg");
    ASSERT_FALSE(db.isNull());
    EXPECT_TRUE(blockOf(db, u"plan")->isUnloaded());
    keepDxf(db, "stage3.dxf");
  }

  // Stage 4: PATH to a copy typed; then handed over: third renamed to fourth, unloaded, reloaded, given
  // its path again and inserted; plan bound (code 64); the overlay detached.
  fs::copy_file(dir / "plan.dwg", dir / "plancopy.dwg");
  out = orva("stage3.dwg", "-XREF\nPATH\nplan\nplancopy.dwg\n"
                           "XREFHAND\n7;s:third;s:fourth\n"
                           "XREFHAND\n5;s:fourth\n"
                           "XREFHAND\n4;s:fourth\n"
                           "XREFHAND\n3;s:fourth;s:third.dwg\n"
                           "XREFHAND\n2;s:fourth\n"
                           "XREFHAND\n64;s:plan\n"
                           "XREFHAND\n6;s:other\n"
                           "SAVE\n" + (dir / "stage4.dwg").string() + "\n");
  EXPECT_EQ(count(out, "1 xref path changed"), 2u) << out;
  EXPECT_NE(out.find("1 xref reference inserted"), std::string::npos) << out;
  EXPECT_NE(out.find("1 xref reference bound"), std::string::npos) << out;
  EXPECT_NE(out.find("1 xref reference detached"), std::string::npos) << out;
  {
    OdDbDatabasePtr db = strict(dir / "stage4.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
    ASSERT_FALSE(plan.isNull()) << out;
    EXPECT_FALSE(plan->isFromExternalReference()) << out;
    EXPECT_TRUE(layerIn(db, u"plan$0$WALLS")) << out;
    OdDbObjectIdArray inserts;
    plan->getBlockReferenceIds(inserts);
    EXPECT_EQ(inserts.size(), 1u);
    EXPECT_TRUE(blockOf(db, u"other").isNull()) << out;
    EXPECT_FALSE(layerIn(db, u"other|WALLS"));
    EXPECT_TRUE(blockOf(db, u"third").isNull());
    OdDbBlockTableRecordPtr fourth = blockOf(db, u"fourth");
    ASSERT_FALSE(fourth.isNull()) << out;
    EXPECT_FALSE(fourth->isFromExternalReference());
    EXPECT_TRUE(layerIn(db, u"fourth$0$WALLS")) << out;
    keepDxf(db, "stage4.dxf");
  }
  // An outside reader sees the same (skipped where ezdxf is not installed).
  const std::string rows = ezdxfRows();
  if (!rows.empty()) {
    EXPECT_NE(rows.find("stage1.dxf: B other 12 other.dwg; B plan 4 plan.dwg; B third 4 third.dwg; I other; I plan; "
                        "I third; L other|WALLS; L plan|WALLS; L third|WALLS"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("stage3.dxf: B other 12 other.dwg; B plan 4 plan.dwg;"), std::string::npos) << rows;
    EXPECT_NE(rows.find("stage4.dxf: B fourth 0; B plan 0; I fourth; I plan; L fourth$0$WALLS; L plan$0$WALLS"),
              std::string::npos)
        << rows;
  }
}

// XREF through the manager dialog, the dialogs answered by the script's dialog blocks: plan attached
// through the attach dialog with typed point, scale and rotation; then renamed in the list and given
// another file by the found-at edit; then bound as plain blocks. Each stage saved and read back strictly.
TEST_F(XRefOrva, XrefThroughTheManagerDialog) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  writeSite();
  std::string out = orva("site.dwg",
                         "SETVAR\nRFILEDIA\n0\n"
                         "!dialog\n"
                         "expect 10002 { check 10029 0; type 10032 \"100\"; type 10033 \"50\"; type 10035 \"2\"; "
                         "type 10036 \"2\"; type 10037 \"2\"; check 10031 0; type 10038 \"90\"; ok }\n"
                         "click 10002\n"
                         "!end\n"
                         "XREF\nplan\n"
                         "SAVE\n" + (dir / "manager1.dwg").string() + "\n");
  {
    OdDbDatabasePtr db = strict(dir / "manager1.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
    ASSERT_FALSE(plan.isNull()) << out;
    EXPECT_TRUE(plan->isFromExternalReference());
    OdDbObjectIdArray inserts;
    plan->getBlockReferenceIds(inserts);
    ASSERT_EQ(inserts.size(), 1u) << out;
    OdDbBlockReferencePtr insert = inserts[0].safeOpenObject();
    EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(100, 50, 0))) << out;
    EXPECT_NEAR(insert->scaleFactors().sx, 2.0, 1e-9);
    EXPECT_NEAR(insert->rotation(), M_PI / 2, 1e-9);
    EXPECT_TRUE(layerIn(db, u"plan|WALLS"));
    keepDxf(db, "manager1.dxf");
  }

  // Renamed to GROUND in the list (OK ends plainly: XREF fails), then the found-at edit takes other.dwg
  // and the dialog ends by itself.
  out = orva("manager1.dwg",
             "!dialog\nselect 10000 0\nkey 10000 f2\ntype focus \"GROUND\"\nkey focus enter\nok\n!end\nXREF\n"
             "!dialog\nselect 10000 0\ntype 10007 \"" + (dir / "other.dwg").string() + "\"\nkey 10007 tab\n!end\nXREF\n"
             "SAVE\n" + (dir / "manager2.dwg").string() + "\n");
  EXPECT_NE(out.find("1 xref reference detached"), std::string::npos) << out;
  {
    OdDbDatabasePtr db = strict(dir / "manager2.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    EXPECT_TRUE(blockOf(db, u"GROUND").isNull()) << out;
    EXPECT_TRUE(blockOf(db, u"plan").isNull()) << out;
    OdDbBlockTableRecordPtr other = blockOf(db, u"other");
    ASSERT_FALSE(other.isNull()) << out;
    OdDbObjectIdArray inserts;
    other->getBlockReferenceIds(inserts);
    ASSERT_EQ(inserts.size(), 1u) << out;
    EXPECT_TRUE(OdDbBlockReferencePtr(inserts[0].safeOpenObject())->position().isEqualTo(OdGePoint3d(100, 50, 0)));
    keepDxf(db, "manager2.dxf");
  }

  // Bound as plain blocks through the bind type dialog.
  out = orva("manager2.dwg",
             "!dialog\nselect 10000 0\nexpect 10004 { check 10046 1; ok }\nclick 10006\nok\n!end\nXREF\n"
             "SAVE\n" + (dir / "manager3.dwg").string() + "\n");
  {
    OdDbDatabasePtr db = strict(dir / "manager3.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr other = blockOf(db, u"other");
    ASSERT_FALSE(other.isNull()) << out;
    EXPECT_FALSE(other->isFromExternalReference()) << out;
    keepDxf(db, "manager3.dxf");
  }
  const std::string rows = ezdxfRows();
  if (!rows.empty()) {
    EXPECT_NE(rows.find("manager1.dxf: B plan 4 plan.dwg; I plan; L plan|WALLS"), std::string::npos) << rows;
    EXPECT_NE(rows.find("manager3.dxf: B other 0; I other"), std::string::npos) << rows;
  }
}

TEST_F(XRefOrva, ManagerActionsInOrva) {
  makePlan("plan.dwg");
  makePlan("other.dwg", 20.0);
  writeSite();
  const auto saveAs = [&](const char* name) { return "SAVE\n" + (dir / name).string() + "\n"; };
  // plan placed on screen (the point answered at the prompt), other overlaid at a typed point.
  std::string out = orva("site.dwg",
                         "SETVAR\nRFILEDIA\n0\n"
                         "!dialog\nexpect 10002 { check 10029 1; ok }\nclick 10002\n!end\nXREF\nplan\n30,40\n"
                         "!dialog\nexpect 10002 { check 10028 1; check 10029 0; type 10032 \"5\"; type 10033 \"6\"; "
                         "ok }\nclick 10002\n!end\nXREF\nother\n" + saveAs("actions1.dwg"));
  {
    OdDbDatabasePtr db = strict(dir / "actions1.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockReferencePtr placed = onlyPlacement(db, u"plan");
    ASSERT_FALSE(placed.isNull()) << out;
    EXPECT_TRUE(placed->position().isEqualTo(OdGePoint3d(30, 40, 0)));
    OdDbBlockTableRecordPtr other = blockOf(db, u"other");
    ASSERT_FALSE(other.isNull()) << out;
    EXPECT_TRUE(other->isFromExternalReference() && other->isFromOverlayReference()) << out;
    keepDxf(db, "actions1.dxf");
  }
  // The attach dialog's values as regedit exports them, after the OK of the second (typed point) attach.
  {
    const fs::path exported = dir / "xattach.reg";
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" ORVA_BIN_DIR
                                "/regedit.exe' /s /e '" + exported.string() + "' 'HKEY_CURRENT_USER\\Software'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string reg = readFile(exported);
    reg.erase(std::remove(reg.begin(), reg.end(), '\0'), reg.end());
    const size_t key = reg.find("\\Dialogs\\XattachDialog]");
    ASSERT_NE(key, std::string::npos) << reg;
    const std::string values = reg.substr(key, reg.find("\n[", key) - key);
    for (const char* value : {"\"LocationOnScreen\"=dword:00000000", "\"ScaleOnScreen\"=dword:", "\"RotationOnScreen\"=dword:",
                              "\"RetainPath\"=dword:"})
      EXPECT_NE(values.find(value), std::string::npos) << value << "\n" << values;
  }

  // Unloaded, then loaded again; the overlay detached.
  out = orva("actions1.dwg", "!dialog\nselect 10000 \"PLAN\"\nclick 10005\nok\n!end\nXREF\n" + saveAs("actions2.dwg") +
                                 "!dialog\nselect 10000 \"PLAN\"\nclick 10004\nselect 10000 \"OTHER\"\nclick 10003\nok\n"
                                 "!end\nXREF\n" + saveAs("actions3.dwg"));
  {
    OdDbDatabasePtr unloaded = strict(dir / "actions2.dwg");
    ASSERT_FALSE(unloaded.isNull()) << out;
    EXPECT_TRUE(blockOf(unloaded, u"plan")->isUnloaded()) << out;
    OdDbDatabasePtr db = strict(dir / "actions3.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    EXPECT_FALSE(blockOf(db, u"plan")->isUnloaded()) << out;
    EXPECT_TRUE(blockOf(db, u"other").isNull()) << out;
    EXPECT_TRUE(layerIn(db, u"plan|WALLS"));
    keepDxf(db, "actions3.dxf");
  }

  // The same drawing moved to another folder, chosen by the found-at browse (RFILEDIA 0: the file is asked
  // at the prompt) and taken at OK: block, name and placement stay, the path changes. Then bound (bind
  // type: bind, the layers renamed plan$0$).
  fs::create_directories(dir / "moved");
  fs::copy_file(dir / "plan.dwg", dir / "moved" / "plan.dwg", fs::copy_options::overwrite_existing);
  const std::string moved = (dir / "moved" / "plan.dwg").string();
  // First the search path by the folder browser: the empty XLOADPATH becomes the folder, which the next
  // opening of the manager shows (the UI log lists the controls as it opens).
  out = orva("actions3.dwg", "!dialog\nfolder \"" + (dir / "moved").string() + "\"\nclick 10011\nok\n!end\nXREF\n"
                                 "!dialog\nselect 10000 \"PLAN\"\nclick 10008\nok\n!end\nXREF\n" + moved + "\n" +
                                 saveAs("actions4.dwg") +
                                 "!dialog\nselect 10000 0\nexpect 10004 { check 10045 1; ok }\nclick 10006\nok\n!end\n"
                                 "XREF\n" + saveAs("actions5.dwg"));
  {
    OdDbDatabasePtr db = strict(dir / "actions4.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
    ASSERT_FALSE(plan.isNull()) << out;
    EXPECT_EQ(win::utf16ToUtf8(std::u16string(plan->pathName().c_str())), moved) << out;
    EXPECT_NE(out.find("edit 10010 \"" + (dir / "moved").string() + "\""), std::string::npos) << out;
    OdDbBlockReferencePtr placed = onlyPlacement(db, u"plan");
    ASSERT_FALSE(placed.isNull()) << out;
    EXPECT_TRUE(placed->position().isEqualTo(OdGePoint3d(30, 40, 0)));
    keepDxf(db, "actions4.dxf");
  }
  {
    OdDbDatabasePtr db = strict(dir / "actions5.dwg");
    ASSERT_FALSE(db.isNull()) << out;
    OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
    ASSERT_FALSE(plan.isNull()) << out;
    EXPECT_FALSE(plan->isFromExternalReference()) << out;
    EXPECT_TRUE(layerIn(db, u"plan$0$WALLS")) << out;
    keepDxf(db, "actions5.dxf");
  }
  const std::string rows = ezdxfRows();
  if (!rows.empty()) {
    const struct {
      const char* row;
    } expected[] = {{"actions1.dxf: B other 12 other.dwg; B plan 4 plan.dwg; I other; I plan; L other|WALLS; L plan|WALLS"},
                    {"actions3.dxf: B plan 4 plan.dwg; I plan; L plan|WALLS"},
                    {"actions5.dxf: B plan 0; I plan; L plan$0$WALLS"}};
    for (const auto& e : expected) EXPECT_NE(rows.find(e.row), std::string::npos) << e.row << "\n" << rows;
    EXPECT_NE(rows.find("actions4.dxf: B plan 4 " + moved + "; I plan; L plan|WALLS"), std::string::npos) << rows;
  }
}

// Open in the manager makes the chosen reference's drawing the current document: the rest of the script
// runs in plan.dwg, so what it saves is plan (its red line on WALLS, no references), and site is unchanged.
TEST_F(XRefOrva, OpenFromTheManagerContinuesInTheReference) {
  makePlan("plan.dwg");
  writeSite();
  std::string out = orva("site.dwg", "SETVAR\nRFILEDIA\n0\n!dialog\nexpect 10002 { check 10029 1; ok }\nclick 10002\n!end\nXREF\nplan\n0,0\nSAVE\n" +
                                         (dir / "site2.dwg").string() + "\n");
  out = orva("site2.dwg", "!dialog\nselect 10000 \"PLAN\"\nclick 10062\nok\n!end\nXREF\nSAVE\n" +
                              (dir / "opened.dwg").string() + "\n");
  OdDbDatabasePtr opened = strict(dir / "opened.dwg");
  ASSERT_FALSE(opened.isNull()) << out;
  EXPECT_TRUE(layerIn(opened, u"WALLS")) << out;
  EXPECT_FALSE(layerIn(opened, u"plan|WALLS")) << out;
  EXPECT_TRUE(blockOf(opened, u"plan").isNull()) << out;
  OdDbBlockTableRecordPtr ms = opened->getModelSpaceId().safeOpenObject();
  int lines = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbLine::cast(it->entity()).get() != nullptr) ++lines;
  EXPECT_EQ(lines, 1) << out;
  keepDxf(opened, "opened.dxf");
  const std::string rows = ezdxfRows();
  if (!rows.empty()) EXPECT_NE(rows.find("opened.dxf: \n"), std::string::npos) << rows;  // no blocks, no inserts
  OdDbDatabasePtr site = strict(dir / "site2.dwg");
  ASSERT_FALSE(site.isNull());
  EXPECT_FALSE(onlyPlacement(site, u"plan").isNull());
}

TEST_F(XRefOrva, ExplorerMadeParametersAttachWithoutTheManager) {
  makePlan("plan.dwg");
  writeSite();
  // No dialog is scripted: had the manager shown, the scripted user would have cancelled it.
  const std::string out = orva("site.dwg", "XREFEXPLORER\n" + (dir / "plan.dwg").string() + "\n7,8\nSAVE\n" +
                                               (dir / "explorer.dwg").string() + "\n");
  EXPECT_EQ(out.find("dialog TolvaneRes.dll 10000"), std::string::npos) << out;
  OdDbDatabasePtr db = strict(dir / "explorer.dwg");
  ASSERT_FALSE(db.isNull()) << out;
  OdDbBlockTableRecordPtr plan = blockOf(db, u"plan");
  ASSERT_FALSE(plan.isNull()) << out;
  EXPECT_TRUE(plan->isFromExternalReference());
  OdDbBlockReferencePtr placed = onlyPlacement(db, u"plan");
  ASSERT_FALSE(placed.isNull()) << out;
  EXPECT_TRUE(placed->position().isEqualTo(OdGePoint3d(7, 8, 0)));
}

// g0 and h0 each attach 1,030 drawings of their own: a load of either stops at its bound, and opening,
// reloading and attaching each say so in one line (the references are left unresolved, not lost: the file
// keeps them).
TEST_F(XRefOrva, ReferencesLeftUnresolvedForTheReadBoundAreToldAtOpenReloadAndAttach) {
  writeWide("g0.dwg", 1030);
  writeWide("h0.dwg", 1030);
  write("top.dwg", "g0.dwg", 1);
  const std::string out = orva("top.dwg", "-XREF\nRELOAD\ng0.dwg_0\n-XREF\nATTACH\nh0.dwg\n0,0\n\n\n0\n");
  EXPECT_EQ(count(out, "references were left unresolved: one load reads at most 1,024 drawings"), 3u)
      << out;
}

// top attaches 100 sheets that each attach the same 10 drawings (111 files, 1,100 reads): opening it and
// reloading them all leave nothing unresolved, and say nothing of it.
TEST_F(XRefOrva, SheetsThatAttachTheSameDrawingsOpenAndReloadWhole) {
  for (int i = 0; i < 100; ++i) writeWide("s" + std::to_string(i) + ".dwg", 10, "c");
  writeWide("top.dwg", 100, "s");
  const std::string out = orva("top.dwg", "-XREF\nRELOAD\n*\n-XREF\nRELOAD\ns99\n");
  EXPECT_EQ(count(out, "left unresolved"), 0u) << out;
}

// a attaches b and gone.dwg (missing), b attaches a again (a circle) and a plain drawing; d0.dwg starts a
// chain of 17 drawings. Opening top (which attaches a), reloading a and attaching d0.dwg each name what
// stays unresolved inside, once each.
TEST_F(XRefOrva, NestedReferencesLeftUnresolvedAreNamedAtOpenReloadAndAttach) {
  makePlan("plan.dwg");
  auto attaching = [&](const std::string& name, std::vector<std::string> attached) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    for (const std::string& file : attached)
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path(file.c_str()).c_str()),
                                         OdString(win::utf8ToUtf16(file.substr(0, file.size() - 4)).c_str()), false);
    odDbWriteFile(db, OdString(path(name.c_str()).c_str()));
  };
  attaching("a.dwg", {"b.dwg", "gone.dwg"});
  attaching("b.dwg", {"a.dwg", "plan.dwg"});
  attaching("top.dwg", {"a.dwg"});
  for (int i = 0; i < 16; ++i) attaching("d" + std::to_string(i) + ".dwg", {"d" + std::to_string(i + 1) + ".dwg"});
  makePlan("d16.dwg");
  const std::string out = orva("top.dwg", "-XREF\nRELOAD\na\n-XREF\nATTACH\nd0.dwg\n0,0\n\n\n0\n");
  const std::string circle = "The following xref is circular and is left unresolved: " + win::utf16ToUtf8(path("a.dwg"));
  const std::string missing =
      "The following xref was not found and is left unresolved: " + win::utf16ToUtf8(path("gone.dwg"));
  const std::string deep =
      "The following xref is nested more than 16 deep and is left unresolved: " + win::utf16ToUtf8(path("d16.dwg"));
  EXPECT_EQ(count(out, circle), 2u) << out;
  EXPECT_EQ(count(out, missing), 2u) << out;
  EXPECT_EQ(count(out, deep), 1u) << out;
  EXPECT_EQ(count(out, "The following xref"), 5u) << out;
}

// b attaches 1,030 drawings of their own: a load of b stops at its bound. a places b, top places a. Opening
// top, binding a (which loads the copy of b it brings) and undoing the bind (which reads a again) each say
// so in one line.
TEST_F(XRefOrva, ReferencesLeftUnresolvedForTheReadBoundAreToldAtBindAndItsUndo) {
  writeWide("b.dwg", 1030);
  write("a.dwg", "b.dwg", 1, true);
  write("top.dwg", "a.dwg", 1, true);
  const std::string out = orva("top.dwg", "-XREF\nBIND\na.dwg_0\nU\n");
  EXPECT_EQ(count(out, "references were left unresolved: one load reads at most 1,024 drawings"), 3u)
      << out;
}
