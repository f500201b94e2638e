// A layer always ends with a linetype, whoever makes it: added plainly, copied, read from DXF in any
// table order; and what the drawing files keeps as it was filed.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbSymbolTable.h"
#include "db_test_util.h"
#include "file_test_util.h"

namespace {

// Makes layers by several routes and checks the linetype each one ends with. Small helpers make or
// find a layer and read its linetype. The main test is a table of makers, each building a drawing
// and answering the name of its new layer, with one shared set of checks run over the results.
// Later tests follow the Continuous record through undo, a drawing file saved twice, and a DXF
// read back by a Python script. A layer without a linetype has to be made by clearing the field
// after the add, since the add fills it in.
OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  return layers->add(layer);
}

// Looks the name up in the layer table alone. A name not held gives a null id, which the main test
// asserts against before it opens the layer.
OdDbObjectId layerNamed(OdDbDatabase* db, const char16_t* name) {
  return OdDbSymbolTablePtr(db->getLayerTableId().safeOpenObject())->getAt(OdString(name));
}

// Returns the id as the record stores it, null included, so a caller can tell a layer without a
// linetype from one with Continuous.
OdDbObjectId linetypeOf(const OdDbObjectId& layer) {
  return OdDbLayerTableRecordPtr(layer.safeOpenObject())->linetypeObjectId();
}

// Opens without throwing and casts, so a null or erased id comes out as "(none)" and shows up as a
// failed comparison rather than an exception.
std::string nameOf(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
  return record.isNull() ? std::string("(none)") : narrow(record->getName());
}

// A layer that lost its linetype, as an old drawing file may hold one.
OdDbObjectId addLayerWithoutLinetype(OdDbDatabase* db, const char16_t* name) {
  // The order matters: the add gives the layer Continuous, so a linetype cleared before it would
  // be filled in again.
  const OdDbObjectId id = addLayer(db, name);
  OdDbLayerTableRecordPtr(id.safeOpenObject(OdDb::kForWrite))->setLinetypeObjectId(OdDbObjectId());
  return id;
}

// Joins the tables in the order the caller gives them, which lets the cases put the layers before
// or after the linetypes they name.
std::string dxfOf(const std::string& tables, const std::string& entities = "") {
  return "  0\nSECTION\n  2\nTABLES\n" + tables + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}
// Group 73 counts the two group 49 elements, 0.5 and -0.25, whose lengths add up to the 0.75 in
// group 40. There is no Continuous record here, so the one expected after a load has to come from
// the reader.
const std::string kLinetypes =
    "  0\nTABLE\n  2\nLTYPE\n 70\n1\n"
    "  0\nLTYPE\n  2\nDASHED\n 70\n0\n  3\n__ __\n 72\n65\n 73\n2\n 40\n0.75\n 49\n0.5\n 74\n0\n 49\n-0.25\n 74\n0\n"
    "  0\nENDTAB\n";
// BARE has no group 6, DASHES names the linetype of the table above, and LACKED names one that
// neither table holds.
const std::string kLayers =
    "  0\nTABLE\n  2\nLAYER\n 70\n3\n"
    "  0\nLAYER\n  2\nBARE\n 70\n0\n 62\n1\n"
    "  0\nLAYER\n  2\nDASHES\n 70\n0\n 62\n2\n  6\nDASHED\n"
    "  0\nLAYER\n  2\nLACKED\n 70\n0\n 62\n3\n  6\nNOWHERE\n"
    "  0\nENDTAB\n";

TEST(LayerTable, EveryMakerEndsWithALinetype) {
  struct Case {
    const char* maker;
    // Makes the drawing and answers it with its new layer's name.
    std::function<OdDbDatabasePtr(const char16_t*&)> make;
    // "Continuous" also turns on the identity checks at the end of the loop; another name is
    // compared as text only.
    const char* linetype;
  };
  const Case cases[] = {
      {"added to a new drawing",
       [](const char16_t*& name) {
         OdDbDatabasePtr db = OdDbDatabase::create();
         // The assignment passes the same literal to the add and to the caller, and a literal
         // outlives the lambda.
         addLayer(db, name = u"Plain");
         return db;
       },
       "Continuous"},
      {"added to a drawing made without defaults",
       [](const char16_t*& name) {
         OdDbDatabasePtr db = OdDbDatabase::create(false);
         addLayer(db, name = u"Bare");
         return db;
       },
       "Continuous"},
      {"added again after the Continuous made for the first was undone",
       [](const char16_t*& name) {
         // Without defaults the drawing holds no Continuous until a layer is added, so undoing the
         // first add takes back both the layer and its linetype. The second add then needs a new
         // one instead of the erased one.
         OdDbDatabasePtr db = OdDbDatabase::create(false);
         db->startUndoRecord();
         addLayer(db, u"Undone");
         db->undo();
         EXPECT_TRUE(db->getLinetypeContinuousId().isNull());  // the undone record is none
         addLayer(db, name = u"Again");
         return db;
       },
       "Continuous"},
      {"copied within its drawing",
       [](const char16_t*& name) {
         OdDbDatabasePtr db = OdDbDatabase::create();
         OdDbObjectIdArray ids;
         ids.push_back(addLayerWithoutLinetype(db, u"Source"));
         OdDbIdMapping map(OdDb::kDcCopy);
         db->deepCloneObjects(ids, db->getLayerTableId(), map);
         // The pair carries the source id as its key, and compute fills in the id of the copy.
         OdDbIdPair pair(ids[0]);
         EXPECT_TRUE(map.compute(pair));
         // The copy cannot share its source's name within one table, so its name is read back. The
         // string is static because the caller uses the pointer after the lambda has returned.
         static OdString copied;
         copied = OdDbSymbolTableRecordPtr(pair.value().safeOpenObject())->getName();
         name = copied.c_str();
         return db;
       },
       "Continuous"},
      {"copied into another drawing, as a bind does",
       [](const char16_t*& name) {
         // The source drawing goes away when the lambda returns, so the copied layer has to name a
         // linetype of the receiving drawing.
         OdDbDatabasePtr source = OdDbDatabase::create();
         OdDbObjectIdArray ids;
         ids.push_back(addLayerWithoutLinetype(source, name = u"Taken"));
         OdDbDatabasePtr db = OdDbDatabase::create();
         OdDbIdMapping map(OdDb::kDcWblkObjects);
         db->wblockCloneObjects(ids, db->getLayerTableId(), map, OdDb::kDrcIgnore);
         return db;
       },
       "Continuous"},
      {"read from DXF without a linetype",
       [](const char16_t*& name) {
         const std::string text = dxfOf(kLinetypes + kLayers);
         name = u"BARE";
         return OdDbDatabasePtr(odDbLoadDxf(text.data(), text.size()));
       },
       "Continuous"},
      {"read from DXF with a linetype the file lacks",
       [](const char16_t*& name) {
         const std::string text = dxfOf(kLinetypes + kLayers);
         name = u"LACKED";
         return OdDbDatabasePtr(odDbLoadDxf(text.data(), text.size()));
       },
       "Continuous"},
      {"read from DXF with its layers before its linetypes",
       [](const char16_t*& name) {
         const std::string text = dxfOf(kLayers + kLinetypes);
         name = u"BARE";
         return OdDbDatabasePtr(odDbLoadDxf(text.data(), text.size()));
       },
       "Continuous"},
      {"read from DXF naming a linetype that comes after its layers",
       [](const char16_t*& name) {
         // When DASHES is read its linetype is not there yet, so the name can be matched only
         // after the later table has been read.
         const std::string text = dxfOf(kLayers + kLinetypes);
         name = u"DASHES";
         return OdDbDatabasePtr(odDbLoadDxf(text.data(), text.size()));
       },
       "DASHED"},
      {"read from DXF with no linetype table",
       [](const char16_t*& name) {
         const std::string text = dxfOf(kLayers);
         name = u"DASHES";
         return OdDbDatabasePtr(odDbLoadDxf(text.data(), text.size()));
       },
       "Continuous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maker);
    const char16_t* name = nullptr;
    OdDbDatabasePtr db = c.make(name);
    const OdDbObjectId layer = layerNamed(db, name);
    ASSERT_FALSE(layer.isNull());
    const OdDbObjectId linetype = linetypeOf(layer);
    EXPECT_EQ(nameOf(linetype), c.linetype);
    if (std::string(c.linetype) != "Continuous") continue;
    // The drawing's own Continuous, the one its other layers and entities name.
    EXPECT_EQ(linetype, db->getLinetypeContinuousId());
    // A copy still naming its source drawing's linetype would fail here, and a layer given the
    // undone record would fail on the next check.
    EXPECT_EQ(linetype.database(), db.get());
    EXPECT_FALSE(linetype.isErased());
  }
}

TEST(LayerTable, TheContinuousMadeForALayerIsANewDrawingsAndGoesWithItsUndo) {
  OdDbDatabasePtr made = OdDbDatabase::create(false);
  // Opens the record that the first undo below takes back, covering both layers and the Continuous
  // made for the first of them.
  made->startUndoRecord();
  const OdDbObjectId layer = addLayer(made, u"First");
  const OdDbObjectId continuous = made->getLinetypeContinuousId();
  OdDbLinetypeTableRecordPtr record = continuous.safeOpenObject();
  OdDbLinetypeTableRecordPtr standard = OdDbDatabase::create()->getLinetypeContinuousId().safeOpenObject();
  EXPECT_EQ(narrow(record->getName()), "Continuous");
  EXPECT_EQ(record->comments(), standard->comments());
  EXPECT_EQ(record->numDashes(), 0);
  EXPECT_EQ(record->patternLength(), 0.0);
  // Closes the linetype before the undo that erases it.
  record.release();
  // A second layer takes the same one.
  EXPECT_EQ(linetypeOf(addLayer(made, u"Second")), continuous);
  made->undo();
  EXPECT_TRUE(layer.isErased());
  EXPECT_TRUE(continuous.isErased());
  // The drawing no longer answers the undone record, so a layer made with what it answers ends with a live one.
  EXPECT_TRUE(made->getLinetypeContinuousId().isNull());
  made->startUndoRecord();
  {
    OdDbLayerTablePtr table = made->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr again = OdDbLayerTableRecord::createObject();
    again->setName(u"Again");
    // Passes on the null id just checked, so the add has to treat a linetype set to null like one
    // not set at all.
    again->setLinetypeObjectId(made->getLinetypeContinuousId());
    const OdDbObjectId id = table->add(again);
    table.release();
    again.release();
    const OdDbObjectId linetype = linetypeOf(id);
    EXPECT_EQ(nameOf(linetype), "Continuous");
    EXPECT_FALSE(linetype.isErased());
    EXPECT_EQ(linetype, made->getLinetypeContinuousId());
  }
  // Takes back the second Continuous as well, so that one found in the table below could come only
  // from the refused layer.
  made->undo();
  // A layer refused makes nothing.
  OdDbLayerTablePtr layers = made->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  // The record is given no name, which is what makes the add throw.
  OdDbLayerTableRecordPtr nameless = OdDbLayerTableRecord::createObject();
  EXPECT_THROW(layers->add(nameless), OdError);
  EXPECT_TRUE(OdDbSymbolTablePtr(made->getLinetypeTableId().safeOpenObject())->getAt(u"Continuous").isNull());
}

// The drawing file keeps a layer filed without a linetype as it was filed: opening it changes nothing
// and saving it again writes the same bytes. DXF writes Continuous for it.
TEST(LayerTable, ADrawingFileKeepsALayerFiledWithoutALinetype) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  addLayerWithoutLinetype(db, u"Old");
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size());
  EXPECT_TRUE(linetypeOf(layerNamed(back, u"Old")).isNull());
  // Compares whole images, so a linetype filled in while loading or saving would show as a
  // difference in bytes.
  EXPECT_EQ(odDbSaveDrawing(back), image);
  const std::string dxf = odDbSaveDxf(back);
  OdDbDatabasePtr viaDxf = odDbLoadDxf(dxf.data(), dxf.size());
  EXPECT_EQ(linetypeOf(layerNamed(viaDxf, u"Old")), viaDxf->getLinetypeContinuousId());
}

// Layers made in a drawing without defaults and copied in without a linetype, written as DXF: ezdxf
// audits the file clean, and each layer names a linetype the file's own table holds.
TEST(LayerTable, EzdxfFindsEveryLayersLinetype) {
  OdDbDatabasePtr db = OdDbDatabase::create(false);
  // One layer gets its linetype from the plain add, the other from the copy out of a second
  // drawing; neither drawing step names a linetype.
  addLayer(db, u"Bare");
  OdDbDatabasePtr source = OdDbDatabase::create();
  OdDbObjectIdArray ids;
  ids.push_back(addLayerWithoutLinetype(source, u"Taken"));
  OdDbIdMapping map(OdDb::kDcWblkObjects);
  db->wblockCloneObjects(ids, db->getLayerTableId(), map, OdDb::kDrcIgnore);
  expectEzdxfAuditClean(db, "layer-linetypes-audit", "layers.dxf");
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::filesystem::path dir = fileTestFolder("layer-linetypes");
  const std::filesystem::path file = dir / "layers.dxf", out = dir / "layers.txt";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  // The file's own records, before ezdxf's loading adds what it finds missing.
  std::ofstream(dir / "read.py") << "import sys\n"
                                    "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
                                    "tags=list(ascii_tags_loader(open(sys.argv[1])))\n"
                                    "kinds,layers,linetypes=[],{},set()\n"
                                    "for t in tags:\n"
                                    "  if t.code==0: kinds.append([t.value,None,None])\n"
                                    "  elif kinds and t.code in (2,6) and kinds[-1][t.code//4+1] is None: kinds[-1][t.code//4+1]=t.value\n"
                                    "for kind,name,lt in kinds:\n"
                                    "  if kind=='LTYPE': linetypes.add(name.lower())\n"
                                    "  if kind=='LAYER': layers[name]=lt\n"
                                    "rows=['%s:%s:%s' % (n,lt,(lt or '').lower() in linetypes) for n,lt in layers.items()]\n"
                                    "open(sys.argv[2],'w').write('|'.join(sorted(rows)))\n";
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' '" +
                          out.string() + "' 2>'" + (dir / "err.txt").string() + "'";
  // On failure the message carries what the script wrote to its error output.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The script stores a record's first group 2 at index 2//4+1 = 1 and its first group 6 at 6//4+1
  // = 2, so a row reads name, linetype, whether the table holds it. Layer 0 does not appear, as
  // the drawing was made without defaults.
  EXPECT_EQ(text, "Bare:Continuous:True|Taken:Continuous:True");
  // The folder stays after a failure, with the DXF and the script's output in it.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
