// YlRcMakeLMIFromSel end to end in Orva.exe through the loader, with the real PvReoBar.dll answering its
// boxes from !dialog blocks: the coefficient edited to 1.1, marks 1 and 2 (equal diameter and grade)
// chosen and their bars selected, mark 3 of another grade warned about and refused, Enter converting;
// saved and reopened strictly. A second run converts mark 4, which SelectLMPosNum lets join the new item.
// Folder kept in build/tests/lmi-run/.
#include <filesystem>
#include <map>
#include <string>

#include "DbFile.h"
#include "PvReoBaseExports.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// A definition of the mark, each mark a shape of its own.
OdDbObjectId StoreMark(const OdChar* mark, const OdChar* grade) {
  const double leg = 0.1 * (mark[0] - u'0');
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, leg, 0}});
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                               OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, grade, 0.01,
                                               0.01, 0.01, mark, 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                         kOdRxObjAttach);
  const Orva::ErrorStatus status = d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_TRUE(status == 0 || status == 44) << status;
  return d->objectId();
}

std::string Place(OdDbDatabase* db, OdDbObjectId definition, OdDbObjectId cut, double y) {
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, y, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  OdDbEntity::cast(r)->setDatabaseDefaults(db);
  return "#" + win::utf16ToUtf8(appendToModel(db, OdDbEntity::cast(r).get()).getHandle().ascii().c_str());
}

// The base definition of the reference's yard definition; null when it has none.
OdDbObjectId BaseOf(OdDbDatabase* db, const std::string& handle) {
  YlRcBarReferencePtr reference =
      YlRcBarReference::cast(db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle.substr(1)).c_str())).openObject());
  if (reference.isNull()) return OdDbObjectId();
  YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(reference->getBarDefinitionId().openObject());
  return yard.isNull() ? OdDbObjectId() : yard->getBaseId();
}

}  // namespace

TEST(LinearMHost, MarksOfEqualBarsBecomeOneRunningMetreItemAndASecondRunJoinsIt) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "lmi-run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<std::string, std::string> bar;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    FormworkElement element(db);
    SetActualFormwork(element.id);
    const OdDbObjectId one = StoreMark(u"1", u"B500B"), two = StoreMark(u"2", u"B500B"),
                       three = StoreMark(u"3", u"B500A"), four = StoreMark(u"4", u"B500B");
    bar["a1"] = Place(db, one, element.cuts[0], 0);
    bar["a2"] = Place(db, one, element.cuts[0], 1000);
    bar["b1"] = Place(db, two, element.cuts[0], 3000);
    bar["b2"] = Place(db, two, element.cuts[0], 4000);
    bar["c1"] = Place(db, three, element.cuts[0], 6000);
    bar["d1"] = Place(db, four, element.cuts[0], 8000);
    odDbWriteFile(db, OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string first =
      RunOrva(dir, "first", "OPEN\nelement.dwg\n"
               "!dialog\nexpect 151 { click 1 }\n!end\n"
               "YlRcMakeLMIFromSel\nCoefficient\n1.1\n"
               "0,0\n" + bar["a1"] + " " + bar["a2"] + "\n\n"
               "0,6000\n"
               "0,3000\n" + bar["b1"] + " " + bar["b2"] + "\n\n"
               "\n"
               "SAVEAS\nlmi1.dwg\nQUIT\n");
  for (const char* module : {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx"})
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(module).c_str())).isNull()) << module;
  OdDbHandle item;
  {
    OdDbDatabasePtr db = ReadStrictly(dir / "lmi1.dwg");
    ASSERT_FALSE(db.isNull()) << first;
    const OdDbObjectId id = BaseOf(db.get(), bar["a1"]);
    ASSERT_FALSE(id.isNull()) << first;
    item = id.getHandle();
    for (const char* name : {"a2", "b1", "b2"}) EXPECT_EQ(BaseOf(db.get(), bar[name]), id) << name << first;
    EXPECT_TRUE(BaseOf(db.get(), bar["c1"]).isNull()) << first;
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(id.openObject());
    ASSERT_FALSE(base.isNull());
    EXPECT_NEAR(base->getBaseKoef(), 1.1, 1e-12);
  }
  // The warning box of the refused mark was shown.
  EXPECT_NE(first.find("ui: dialog PvReoBar.tzr 151 ended: IDOK"), std::string::npos) << first;

  // The second run: SelectLMPosNum lists the new item first and the new mark last; the item is chosen.
  const std::string second =
      RunOrva(dir, "second", "OPEN\nlmi1.dwg\n"
               "!dialog\nexpect 185 { select 1317 0; click 1 }\n!end\n"
               "YlRcMakeLMIFromSel\n0,8000\n" + bar["d1"] + "\n\n\n"
               "SAVEAS\nlmi2.dwg\nQUIT\n");
  OdDbDatabasePtr db = ReadStrictly(dir / "lmi2.dwg");
  ASSERT_FALSE(db.isNull()) << second;
  const OdDbObjectId joined = BaseOf(db.get(), bar["d1"]);
  ASSERT_FALSE(joined.isNull()) << second;
  EXPECT_EQ(joined.getHandle(), item) << second;
}
