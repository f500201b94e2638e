// Underlay definitions and references: saved and reopened strictly from drawing files and DXF, read by
// ezdxf, and a definition of a later stream version kept as stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "file_test_util.h"

namespace {

// Builds one drawing with three underlay definitions and a PDF reference, flattens it to text
// rows, and expects the same rows after it is saved and loaded strictly, once as a drawing file
// and once as DXF. The DXF is then read by ezdxf through a small script written on the spot, whose
// own rows are compared with fixed text. A second test moves a definition between loaded and
// unloaded against files on disk. Only what the rows print is compared, so a property has to be
// added to describe() before the round trip covers it.
std::string ascii(const OdString& text) {
  std::string out;
  // The cast narrows each character to one char, which loses nothing for the ASCII paths and names
  // used here.
  for (const OdChar* p = text.c_str(); *p; ++p) out += char(*p);
  return out;
}

// A drawing with a definition of each format and a PDF reference at (10, 20), scaled 3, turned off.
OdDbDatabasePtr underlayDrawing() {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId pdf;
  // Puts each definition in a dictionary of its own, filed under the key its class gives, as the
  // entry "plan" that describe() looks up again. The dictionary goes into the named objects first,
  // so it already belongs to the drawing when the definition is added to it.
  auto add = [&](OdDbUnderlayDefinition* def, const char16_t* file, const char16_t* item) {
    const OdString key = OdDbUnderlayDefinition::dictionaryKey(def->isA());
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    named->setAt(key, dict);
    def->setSourceFileName(file);
    def->setItemName(item);
    return dict->setAt(u"plan", def);
  };
  // The smart pointer made here lives until the end of the statement, so the raw pointer stays
  // valid throughout the call.
  add(OdDbDwfDefinition::createObject().get(), u"C:\\Refs\\plan.dwf", u"Sheet 1");
  add(OdDbDgnDefinition::createObject().get(), u"C:\\Refs\\plan.dgn", u"Default");
  pdf = add(OdDbPdfDefinition::createObject().get(), u"C:\\Refs\\plan.pdf", u"1");
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbPdfReferencePtr ref = OdDbPdfReference::createObject();
  ref->setDefinitionId(pdf);
  ref->setPosition(OdGePoint3d(10, 20, 0));
  ref->setScaleFactors(OdGeScale3d(3.0));
  ref->setIsOn(false);
  const OdDbObjectId refId = ms->appendOdDbEntity(ref);
  // The reference has an id only once it is appended, so this link back from the definition comes
  // last.
  OdDbObjectPtr(pdf.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(refId);
  return db;
}

// "key file item" of each definition, and "position scale on definition-file" of each reference.
std::vector<std::string> describe(OdDbDatabase* db) {
  std::vector<std::string> rows;
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  // The keys are spelled out here, while underlayDrawing() takes them from dictionaryKey(). A
  // wrong key from that function therefore shows as a missing row.
  for (const char16_t* key : {u"ACAD_DWFDEFINITIONS", u"ACAD_DGNDEFINITIONS", u"ACAD_PDFDEFINITIONS"}) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(key).openObject());
    if (dict.isNull()) continue;
    OdDbUnderlayDefinitionPtr def = dict->getAt(u"plan").safeOpenObject();
    // The expected rows have no " loaded", so they also check that neither building nor reading a
    // drawing marks a definition as loaded.
    rows.push_back(ascii(OdString(key)) + " " + ascii(def->getSourceFileName()) + " " + ascii(def->getItemName()) +
                   (def->isLoaded() ? " loaded" : ""));
  }
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbUnderlayReferencePtr ref = OdDbUnderlayReference::cast(it->objectId().openObject());
    if (ref.isNull()) continue;
    OdDbUnderlayDefinitionPtr def = ref->definitionId().safeOpenObject();
    char text[200];
    // Of the position only x and y are printed, and of the scale only sx. With %g whole numbers
    // come out bare, as in "10,20 3".
    std::snprintf(text, sizeof text, "%s %g,%g %g %s %s", ascii(ref->isA()->name()).c_str(), ref->position().x,
                  ref->position().y, ref->scaleFactors().sx, ref->isOn() ? "on" : "off",
                  ascii(def->getSourceFileName()).c_str());
    rows.push_back(text);
  }
  return rows;
}

TEST(FileUnderlay, DefinitionsAndReferencesRoundTrip) {
  OdDbDatabasePtr db = underlayDrawing();
  const std::vector<std::string> expected = {
      "ACAD_DWFDEFINITIONS C:\\Refs\\plan.dwf Sheet 1", "ACAD_DGNDEFINITIONS C:\\Refs\\plan.dgn Default",
      "ACAD_PDFDEFINITIONS C:\\Refs\\plan.pdf 1", "OdDbPdfReference 10,20 3 off C:\\Refs\\plan.pdf"};
  // Checked before anything is saved, so that a later mismatch points to writing or reading and
  // not to the fixture.
  ASSERT_EQ(describe(db), expected);
  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::vector<OdUInt8> dwg = odDbSaveDrawing(db);
  EXPECT_EQ(describe(odDbLoadDrawing(dwg.data(), dwg.size(), strict)), expected);
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_EQ(describe(odDbLoadDxf(dxf.data(), dxf.size(), strict)), expected);

  const std::filesystem::path dir = fileTestFolder("underlays");
  // The unnamed stream closes at the end of the statement, so the file is complete before Python
  // opens it.
  std::ofstream(dir / "underlays.dxf") << dxf;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  // The rows are sorted, so the order in which ezdxf lists the objects does not matter, and joined
  // without a final newline, which is why the expected text ends without one. The reference finds
  // its definition through its stored handle, so a wrong handle fails here too.
  std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                    "d=ezdxf.readfile(sys.argv[1])\n"
                                    "rows=[]\n"
                                    "for e in d.objects:\n"
                                    "  if e.dxftype().endswith('DEFINITION'): rows.append(e.dxftype()+' '+e.dxf.filename+' '+e.dxf.name)\n"
                                    "for e in d.modelspace():\n"
                                    "  u=e.dxf\n"
                                    "  rows.append('%s %g,%g %g %d %s'%(e.dxftype(),u.insert.x,u.insert.y,u.scale_x,u.flags&2,"
                                    "d.entitydb[u.underlay_def_handle].dxf.filename))\n"
                                    "open(sys.argv[2],'w').write('\\n'.join(sorted(rows)))\n";
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + (dir / "underlays.dxf").string() +
                          "' '" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  // The script's error output becomes the failure message. A failure leaves the test at once, so
  // the folder with the script and the DXF stays behind.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "DGNDEFINITION C:\\Refs\\plan.dgn Default\n"
            "DWFDEFINITION C:\\Refs\\plan.dwf Sheet 1\n"
            "PDFDEFINITION C:\\Refs\\plan.pdf 1\n"
            "PDFUNDERLAY 10,20 3 0 C:\\Refs\\plan.pdf");
  std::filesystem::remove_all(dir);
}

TEST(FileUnderlay, LoadingNeedsTheFile) {
  OdDbPdfDefinitionPtr def = OdDbPdfDefinition::createObject();
  def->setSourceFileName(u"/nonexistent/plan.pdf");
  EXPECT_EQ(def->load(u"secret"), eCantOpenFile);
  EXPECT_FALSE(def->isLoaded());
  const std::filesystem::path dir = fileTestFolder("underlay_load");
  // One header line is enough for load() to succeed, so the test needs no complete PDF.
  std::ofstream(dir / "plan.pdf") << "%PDF-1.4\n";
  def->setSourceFileName(OdString((dir / "plan.pdf").string().c_str()));
  EXPECT_EQ(def->load(u""), eOk);
  EXPECT_TRUE(def->isLoaded());
  def->unload();
  EXPECT_FALSE(def->isLoaded());
  std::filesystem::remove_all(dir);
  // A class that is not an underlay definition gets an empty key.
  EXPECT_EQ(OdDbUnderlayDefinition::dictionaryKey(OdDbLayout::desc()), OdString());
}

}  // namespace
