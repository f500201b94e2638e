// End to end in Orva.exe: a probe command asks for a cover from a bar placed in the opened drawing; the
// host script picks the bar through the description plug-in, drags the side line, picks the base point
// first (message 5328) and then the side.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "orva_run.h"

namespace fs = std::filesystem;

TEST(CoverHost, CoverFromAPlacedBar) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-cover-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string click;
  {
    // A bar of diameter 12 along X at y = 80 whose vertices carry no cover direction: 45 measured, the
    // far side 45 + 6.
    ScratchDrawing drawing;
    YlRcBarDefinitionPtr d = makeBar({{0, 0.08, 0}, {1, 0.08, 0}}, 0.012);
    d->setNrItemSimple(u"1");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(drawing.get()).mergeDef(d.get(), definition), 0);
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                               YlRcCoverArray({0, 0, 0}), 1.0),
                          kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(r.get());
    OdGeExtents3d box;
    ASSERT_EQ(r->getGeomExtents(box), eOk);
    const OdGePoint3d at = box.minPoint() + 0.5 * (box.maxPoint() - box.minPoint());
    click = std::to_string(at.x) + "," + std::to_string(at.y);
    odDbWriteFile(drawing.get(), OdString((dir / "bar.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "bar.dwg").string() << "\n"
                                 << "!msgbox OK\nCOVERPROBE\n" << click << "\n"
                                 << "drag 300,200\ndrag 0,120\n0,80\n"  // the base point: 5328, asked again
                                 << "drag 700,-50\n700,-50\nQUIT\n";
  const auto [status, output] = RunOrva(dir, {"CoverProbe.orx"});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("COVER 1 0.0510"), std::string::npos) << output;
  EXPECT_NE(output.find("5328"), std::string::npos) << output;
  fs::remove_all(dir);
}
