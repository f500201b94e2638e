// orva-sample-bars <file>: writes SampleBars.dwg, the four sample bars the scheme dialogs show in their 3D
// view: a straight bar, a stirrup, a ring and a spatial bar, marks 1 to 4, placed once each with the
// handles 4D, 4E, 4F and 50 (the indexes 0 to 3 the dialogs ask for). Run in the host with the formwork and
// bar plug-ins, which the bars need; answers 1 when a bar does not get its handle or the file is not written.
#include <cstdio>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "OvHost.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr OdUInt64 kFirstHandle = 0x4D;

YlRcBarDefinitionPtr Bar(std::initializer_list<OdGePoint3d> points, double diameter) {
  YlRcBarVertexArray vertices;
  for (const OdGePoint3d& p : points) vertices.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false));
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                    OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                    diameter, u"B500B", 0.005, 0.005, 0.005, u"1", 0, -1, true, -1, 0,
                                                    u"21;x", -1.0, -1.0),
                              kOdRxObjAttach);
}

int Write(const std::string& file) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  YlRcBarDefinitionPtr stirrup = Bar({{0, 0.3, 0}, {0, 0, 0}, {0.4, 0, 0}, {0.4, 0.3, 0}, {0.05, 0.3, 0}}, 0.01);
  YlRcBarDefinitionPtr plain = Bar({{0, 0, 0}, {0.8, 0, 0}, {0.8, 0.4, 0.3}, {0.8, 0.4, 0.9}}, 0.012);
  YlRcBarDefinitionPtr definitions[] = {
      Bar({{0, 0, 0}, {2, 0, 0}}, 0.016),
      stirrup,
      YlRcBarDefinitionPtr(new YlRcBarDefinitionRing(0.6, OdGeMatrix3d::kIdentity, 0.0, 2.5 * kPi, 0, 0, nullptr,
                                                     nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, u"3", 0, -1, true, -1,
                                                     0, u"R", -1.0, -1.0),
                           kOdRxObjAttach),
      YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*plain, u"4"), kOdRxObjAttach),
  };
  OdDbObjectId ids[4];
  for (int i = 0; i < 4; ++i) {
    definitions[i]->setNrItemSimple(OdString(std::to_string(i + 1).c_str()));
    if (YlRcBarItems(db.get()).mergeDef(definitions[i].get(), ids[i]) != 0 || ids[i].isNull()) {
      std::fprintf(stderr, "orva-sample-bars: mark %d not filed\n", i + 1);
      return 1;
    }
  }
  // The bars come one after another from the handle the dialogs name.
  if (db->handseed().value() > kFirstHandle) {
    std::fprintf(stderr, "orva-sample-bars: the definitions took the handles of the bars\n");
    return 1;
  }
  db->setHandseed(OdDbHandle(kFirstHandle));
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < 4; ++i) {
    OdDbObjectPtr reference(new YlRcBarReference(OdGePoint3d(3000.0 * i, 0, 0), OdGeVector3d::kXAxis,
                                                 OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(), ids[i],
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
    const OdDbObjectId placed = space->appendOdDbEntity(OdDbEntity::cast(reference).get());
    if (placed.getHandle().value() != kFirstHandle + i) {
      std::fprintf(stderr, "orva-sample-bars: bar %d got the handle %s\n", i,
                   win::utf16ToUtf8(placed.getHandle().ascii().c_str()).c_str());
      return 1;
    }
  }
  space.release();
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16(file).c_str()));
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orva-sample-bars <bin folder> <file>\n");
    return 2;
  }
  const std::string bin = argv[1];
  ovhost::Options o;
  o.nologo = true;
  o.modules = {win::utf8ToUtf16(bin + "/PvReoFormwork.orx"), win::utf8ToUtf16(bin + "/PvReoBar.orx")};
  if (!ovhost::start(o)) {
    std::fprintf(stderr, "orva-sample-bars: the host does not start: %s\n",
                 win::utf16ToUtf8(ovhost::lastFailure()).c_str());
    return 1;
  }
  int result = 1;
  try {
    result = Write(argv[2]);
  } catch (const OdError& e) {
    std::fprintf(stderr, "orva-sample-bars: %s\n", win::utf16ToUtf8(e.description().c_str()).c_str());
  }
  ovhost::stop();
  return result;
}
