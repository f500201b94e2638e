// A row cut edited through the host's commands and through the automation server, in a side view of an
// element away from the origin, two rows measured by one row dimension with a scheme: an edit the cut
// refuses leaves the whole drawing as it was; one it takes moves both rows, and U gives the drawing back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "auto_test_support.h"
#include "cut_probe.h"
#include "definition_env.h"
#include "description_module.h"
#include "drawing_read.h"
#include "mark_fixture.h"
#include "row_env.h"
#include "win/msgbox.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

// The host gives its documents their automation objects, as the program sets it up; set before the test
// environment starts the host.
const bool g_documentAutomation = (ovhost::setDocumentAutomation(autoDocumentAutomation()), true);

constexpr double kPi = 3.14159265358979323846;

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// An element whose cut stands upright 20 m from the origin (its plane the model's XZ plane through
// (20000, 8000, 3000)), two rows laid in that cut, twelve bars and four, 200 apart, and a view of the cut
// placed at (5000, 0): the view sees the element from the side, so its motions are not the model's. One
// row dimension with a scheme measures both row cuts. Laid flat, the cut is the plane z 3000 and the view a
// plan; without rows, the view shows no bar cut until rows are added.
struct SideElement {
  explicit SideElement(OdDbDatabase* db, bool flat = false, bool withRows = true)
      : standing(flat ? OdGeMatrix3d::translation(OdGeVector3d(20000, 8000, 3000))
                      : OdGeMatrix3d::translation(OdGeVector3d(20000, 8000, 3000)) *
                            OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis)) {
    element = append(db, YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    cut->setCoordSystem(standing * OdGePoint3d::kOrigin, standing * OdGeVector3d::kXAxis,
                        standing * OdGeVector3d::kYAxis, standing * OdGeVector3d::kZAxis);
    formworkCut = append(db, cut.get());
    YlRcFormwork::cast(element.openObject(OdDb::kForWrite))->appendFormworkCut(formworkCut, false);
    const OdGePoint3d corners[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}};
    for (int k = 0; k < 4; ++k) {
      OdDbLinePtr edge = OdDbLine::createObject();
      edge->setStartPoint(standing * corners[k]);
      edge->setEndPoint(standing * corners[(k + 1) % 4]);
      cut->appendEntity(edge.get());
    }
    cut.release();
    if (withRows) addRows(db);
    YlRcCutViewPtr v(new YlRcCutView(element, formworkCut), kOdRxObjAttach);
    view = append(db, v.get());
    EXPECT_EQ(v->setCut(OdGePlane(standing * OdGePoint3d::kOrigin, standing * OdGeVector3d::kZAxis),
                        standing * OdGeVector3d(0, 0, -500), true),
              0);
    v->setJig(OdGePoint3d(5000, 0, 0), 0.0, false);
    EXPECT_EQ(v->remakeCutView(), 0);
    v.release();
    if (!withRows) return;
    findCuts();
    if (cuts.size() != 2) return;
    dimension = addDimension(db);
  }
  // The two rows, twelve bars and four, laid in the element's cut.
  void addRows(OdDbDatabase* db) {
    const OdDbObjectId definition = addStraightBar(db);
    for (const auto& [y, count] : {std::pair<double, double>{0, 12}, {200, 4}}) {
      YlRcBarRowReferencePtr r = makeRow(definition, {{0, y}, {1100, y}}, 0, {{count, 100}}, 0);
      r->transformBy(standing);
      r->setFormworkCutId(formworkCut);
      rows.push_back(append(db, r.get()));
      YlRcFormworkCut::cast(formworkCut.openObject(OdDb::kForWrite))->appendBarReference(rows.back());
    }
  }
  // Each row's cut in the view, in the rows' order.
  void findCuts() {
    OdArray<OdDbObjectId> ids;
    YlRcCutView::cast(view.openObject())->getBarCutsId(ids);
    cuts.clear();
    for (const OdDbObjectId& rowId : rows)
      for (const OdDbObjectId& c : ids)
        if (YlRcBarRowCutPtr row = YlRcBarRowCut::cast(c.openObject()); !row.isNull() && row->getRefId() == rowId)
          cuts.push_back(c);
  }
  // One more row dimension with a scheme measuring both row cuts.
  OdDbObjectId addDimension(OdDbDatabase* db) {
    OdDbLinePtr scheme = OdDbLine::createObject();
    scheme->setEndPoint(OdGePoint3d(0, -5000, 0));
    const OdDbObjectId schemeId = append(db, scheme.get());
    this->scheme = schemeId;
    YlShBarRowDimensionPtr d = YlShBarRowDimension::createObject();
    d->setDescribedBars(OdDbObjectIdArray({cuts[0], cuts[1]}));
    d->setSchemeIds(OdDbObjectIdArray({schemeId}));
    const OdDbObjectId id = append(db, d.get());
    d.release();
    for (const OdDbObjectId& c : cuts) YlRcBarCut::cast(c.openObject(OdDb::kForWrite))->appendBarDimId(id);
    // Laid out from its cuts, as the command that makes it leaves it.
    YlRcBarCutPtr first = YlRcBarCut::cast(cuts[0].openObject());
    YlShBarRowDimension::cast(id.openObject(OdDb::kForWrite))->notifyChange(first.get(), nullptr);
    return id;
  }
  const OdGeMatrix3d standing;  // the element's cut in the model
  OdDbObjectId element, formworkCut, view, dimension, scheme;  // the scheme of the dimension made last
  std::vector<OdDbObjectId> rows, cuts;  // each row and its cut in the view
};

// The handles whose records differ between the two, with their classes.
using Records = std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>;
std::string differences(const Records& before, const Records& after) {
  std::string out;
  for (const auto& [handle, record] : before) {
    const auto found = after.find(handle);
    if (found == after.end() || found->second != record)
      out += win::utf16ToUtf8(record.first.c_str()) + " " + std::to_string(handle) + "; ";
  }
  for (const auto& [handle, record] : after)
    if (!before.count(handle)) out += "new " + win::utf16ToUtf8(record.first.c_str()) + " " + std::to_string(handle) + "; ";
  return out;
}

OdGeMatrix3d placementOf(const OdDbObjectId& row) {
  OdGeMatrix3d m;
  YlRcBarReference::cast(row.openObject())->getMatrix(0, m);
  return m;
}

// A matrix as a client fills one, entry by entry.
Ref<IOrvaMatrix> matrixOf(const OdGeMatrix3d& m) {
  ATL::CComObject<CAutoMatrix>* made = nullptr;
  ATL::CComObject<CAutoMatrix>::CreateInstance(&made);
  made->Init(nullptr);
  Ref<IOrvaMatrix> out;
  made->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(&out.p));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->SetValue(r, c, m.entry[r][c]);
  return out;
}

// The automation's entity, reached by its handle as a client reaches it; none when it is not reached.
Ref<IOrvaEntity> entityThroughAutomation(const OdDbObjectId& id) {
  Ref<IOrvaEntity> entity;
  Ref<IOrvaDocument> automation;
  if (CastToOrvaDoc(curDoc())->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument),
                                                          reinterpret_cast<void**>(&automation.p)) != S_OK)
    return entity;
  Ref<IDispatch> wrapper;
  if (automation->HandleToObject(Bstr(std::u16string(id.getHandle().ascii().c_str())), &wrapper) != S_OK)
    return entity;
  wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p));
  return entity;
}

// The automation's TransformBy of the entity.
HRESULT transformThroughAutomation(const OdDbObjectId& id, const OdGeMatrix3d& m) {
  Ref<IOrvaEntity> entity = entityThroughAutomation(id);
  if (!entity.p) return E_UNEXPECTED;
  Ref<IOrvaMatrix> matrix = matrixOf(m);
  return entity->TransformBy(matrix);
}

class RowCutEdit : public ::testing::Test {
protected:
  void SetUp() override {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    loadDescriptionModule();
    odedRegCmds()->addCommand(u"ROW_CUT_EDIT_TEST", u"ROWCUTEDITSETTLE", u"ROWCUTEDITSETTLE", 0, [](OdEdCommandContext*) {});
  }
  void TearDown() override {
    sds_sssetfirst(nullptr, nullptr);
    odedRegCmds()->removeGroup(u"ROW_CUT_EDIT_TEST");
  }
  // What the making left for the end of a command is done before the drawing is taken.
  static void settle() {
    ovhost::scriptClear();
    ovhost::scriptAppend(u"ROWCUTEDITSETTLE\n");
    ASSERT_EQ(ovhost::runCommands(), 0);
  }
};

// What a case selects, and the entities the drawing may change in: the rows, their cuts, the dimensions
// and what is selected; the view, the element's cut and the schemes never.
enum class Select {
  kFirstCut,
  kBothCuts,
  kCutsAndDimension,
  kElementRowsCuts,
  kElementFirstRowCut,
  kCutsAndRows,
  kElementFirstCut,
  kFirstRow,
  kFirstRowCut,
  kFirstRowSecondCut,
  kSecondCutFirstRow,
  kFirstCutSecondRow,
  kSecondRowFirstCut,
  kFirstRowBothCuts,
  kFirstCutElement
};

std::vector<OdDbObjectId> selectionOf(const SideElement& e, Select what) {
  switch (what) {
    case Select::kFirstCut: return {e.cuts[0]};
    case Select::kBothCuts: return e.cuts;
    case Select::kCutsAndDimension: return {e.cuts[0], e.cuts[1], e.dimension};
    case Select::kElementRowsCuts: return {e.element, e.rows[0], e.rows[1], e.cuts[0], e.cuts[1]};
    case Select::kElementFirstRowCut: return {e.element, e.rows[0], e.cuts[0]};
    case Select::kCutsAndRows: return {e.cuts[0], e.cuts[1], e.rows[0], e.rows[1]};
    case Select::kElementFirstCut: return {e.element, e.cuts[0]};
    case Select::kFirstRow: return {e.rows[0]};
    case Select::kFirstRowCut: return {e.cuts[0], e.rows[0]};
    case Select::kFirstRowSecondCut: return {e.rows[0], e.cuts[1]};
    case Select::kSecondCutFirstRow: return {e.cuts[1], e.rows[0]};
    case Select::kFirstCutSecondRow: return {e.cuts[0], e.rows[1]};
    case Select::kSecondRowFirstCut: return {e.rows[1], e.cuts[0]};
    case Select::kFirstRowBothCuts: return {e.rows[0], e.cuts[0], e.cuts[1]};
    case Select::kFirstCutElement: return {e.cuts[0], e.element};
  }
  return {};
}

std::string handleOf(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// Each record but those the edit may change as it was.
std::string othersChanged(const Records& before, const Records& after, const std::vector<OdDbObjectId>& mayChange) {
  Records left = before, now = after;
  for (const OdDbObjectId& id : mayChange) {
    left.erase(static_cast<OdUInt64>(id.getHandle()));
    now.erase(static_cast<OdUInt64>(id.getHandle()));
  }
  return differences(left, now);
}

// Runs the host's commands, each "{sel}" replaced by the selection; the output.
std::string runScript(std::string script, const std::vector<OdDbObjectId>& selection) {
  std::string lines;
  for (const OdDbObjectId& id : selection) lines += "#" + handleOf(id) + "\n";
  for (std::size_t at; (at = script.find("{sel}\n")) != std::string::npos;) script.replace(at, 6, lines);
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(script));
  EXPECT_EQ(ovhost::runCommands(), 0);
  return win::utf16ToUtf8(ovhost::output());
}

// The view shows the element from the front, its Y the model's Z, its (5000,0) the element's top left
// corner: the view's motion by 100 up is the model's (0,0,100), its quarter turn about (5000,0) a quarter
// turn about the model's -Y through that corner.
const OdGeMatrix3d kUpInModel = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 100));
const OdGeMatrix3d kMoveInModel = OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0));  // 0,0 to 0,100 in the model
const OdGeMatrix3d kQuarterInModel = OdGeMatrix3d::rotation(-kPi / 2, OdGeVector3d::kYAxis, OdGePoint3d(20000, 0, 3400));

// A refused edit changes nothing, though the other row would take it: a lone row cut is never scaled, and
// the automation's stretch along one axis or a turn that scales is no motion for a row. A taken one moves
// every row exactly once by the motion the user gave, whatever is selected: a selected bar is moved by the
// command, the others by the selected cut of their own row, else by the cut or the row whose row dimension
// with a scheme measures them, however many such dimensions there are; under ROTATE, which turns no bar
// with its element, a selected element's cut turns its row and the rows measured with it. A row selected
// in the model and another through its cut each move once, by their own selection's motion. A row's grip
// moves the measured rows by the motion the row took, none when the offset leaves the view; a stretch
// round a whole cut moves them as MOVE of the cut does. The automation's TransformBy of each object gripped
// at the prompt moves as MOVE of the set does. U gives the drawing back.
TEST_F(RowCutEdit, EveryRowMovesOnceByTheMotionGiven) {
  struct Case {
    const char* name;
    Select what;
    bool twoDimensions;
    std::string commands;  // through the host; else the automation's TransformBy of the matrix
    OdGeMatrix3d matrix;
    bool taken;
    OdGeMatrix3d motion;  // of each row in the model
    std::optional<OdGeMatrix3d> secondMotion = {};  // the second row's, when not the first's
    bool secondShifted = false;  // the second row 300 along X: its cut spans 4800-5800 in the view, the first's 4500-5500
  } cases[] = {
      {"SCALE by 2", Select::kFirstCut, false, "SCALE\n{sel}\n\n5000,0\n2\n", {}, false, {}},
      {"TransformBy a stretch along Y", Select::kFirstCut, false, "",
       OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1), OdGePoint3d(5000, 0, 0)), false, {}},
      {"TransformBy a turn that scales", Select::kFirstCut, false, "",
       OdGeMatrix3d::rotation(kPi / 6, OdGeVector3d::kZAxis, OdGePoint3d(5000, 0, 0)) * OdGeMatrix3d::scaling(1.5),
       false, {}},
      {"MOVE one cut", Select::kFirstCut, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true, kUpInModel},
      {"ROTATE one cut", Select::kFirstCut, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true, kQuarterInModel},
      {"TransformBy a move of one cut", Select::kFirstCut, false, "", OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)),
       true, kUpInModel},
      {"MOVE both cuts", Select::kBothCuts, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true, kUpInModel},
      {"ROTATE both cuts", Select::kBothCuts, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true, kQuarterInModel},
      {"TransformBy a move of both cuts", Select::kBothCuts, false, "",
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)), true, kUpInModel},
      {"MOVE cuts and dimension", Select::kCutsAndDimension, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true, kUpInModel},
      {"ROTATE cuts and dimension", Select::kCutsAndDimension, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true,
       kQuarterInModel},
      {"MOVE element, rows and cuts", Select::kElementRowsCuts, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"ROTATE element, rows and cuts", Select::kElementRowsCuts, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true,
       OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(5000, 0, 0))},
      {"MOVE element and one cut", Select::kElementFirstCut, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"MOVE one cut, two dimensions", Select::kFirstCut, true, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true, kUpInModel},
      {"ROTATE one cut, two dimensions", Select::kFirstCut, true, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true,
       kQuarterInModel},
      {"MOVE both cuts, two dimensions", Select::kBothCuts, true, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true, kUpInModel},
      {"ROTATE element and one cut", Select::kElementFirstCut, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {}, true,
       OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(5000, 0, 0))},
      {"MOVE element, one row and its cut", Select::kElementFirstRowCut, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"ROTATE element, one row and its cut", Select::kElementFirstRowCut, false, "ROTATE\n{sel}\n\n5000,0\n90\n", {},
       true, OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(5000, 0, 0))},
      {"MOVE one row", Select::kFirstRow, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"MOVE one row and its cut", Select::kFirstRowCut, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"MOVE one row, two dimensions", Select::kFirstRow, true, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
      {"MOVE one row and the other's cut", Select::kFirstRowSecondCut, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       kMoveInModel, kUpInModel},
      {"MOVE the other's cut and one row", Select::kSecondCutFirstRow, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       kMoveInModel, kUpInModel},
      {"MOVE one cut and the other row", Select::kFirstCutSecondRow, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       kUpInModel, kMoveInModel},
      {"MOVE one row and both cuts", Select::kFirstRowBothCuts, false, "MOVE\n{sel}\n\n0,0\n0,100\n", {}, true,
       kMoveInModel, kUpInModel},
      {"TransformBy one row and the other's cut", Select::kFirstRowSecondCut, false, "",
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)), true, kMoveInModel, kUpInModel},
      {"TransformBy the other row and one cut", Select::kSecondRowFirstCut, false, "",
       OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)), true, kUpInModel, kMoveInModel},
      {"TransformBy a move of one row", Select::kFirstRow, false, "", kMoveInModel, true, kMoveInModel},
      {"TransformBy element and one cut", Select::kElementFirstCut, false, "", kMoveInModel, true, kMoveInModel},
      {"TransformBy one cut and its element", Select::kFirstCutElement, false, "", kMoveInModel, true, kMoveInModel},
      {"STRETCH round one cut", Select::kFirstCut, false, "STRETCH\n4400,-450\n5600,-350\n0,0\n0,100\n", {}, true,
       kUpInModel},
      {"STRETCH round one cut, two dimensions", Select::kFirstCut, true, "STRETCH\n4400,-450\n5600,-350\n0,0\n0,100\n",
       {}, true, kUpInModel},
      {"STRETCH round one cut and one end of the other", Select::kFirstCut, false,
       "STRETCH\n4400,-450\n5600,-150\n0,0\n0,100\n", {}, true, kUpInModel, {}, true},
      {"STRETCH round one cut and one end of the other, two dimensions", Select::kFirstCut, true,
       "STRETCH\n4400,-450\n5600,-150\n0,0\n0,100\n", {}, true, kUpInModel, {}, true},
      {"STRETCH round all of the view", Select::kCutsAndDimension, false, "STRETCH\n1000,-9000\n9000,9000\n0,0\n0,100\n",
       {}, true, kUpInModel},
      {"STRETCH round both cuts", Select::kBothCuts, false, "STRETCH\n4400,-450\n5600,-150\n0,0\n0,100\n", {}, true,
       kUpInModel},
      {"GRIP a row's middle in the view", Select::kFirstRow, false, "GRIP\n{sel}\n2\n0,100,0\n", {}, true, kMoveInModel},
      {"GRIP a row's middle out of the view", Select::kFirstRow, false, "GRIP\n{sel}\n2\n0,0,100\n", {}, true, {}},
      {"GRIP a row's other middle out of the view, two dimensions", Select::kFirstRow, true,
       "GRIP\n{sel}\n3\n0,0,100\n", {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    if (c.secondShifted) {
      YlRcBarRowReference::cast(e.rows[1].openObject(OdDb::kForWrite))
          ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(300, 0, 0)));
      EXPECT_EQ(YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->remakeCutView(), 0);
    }
    std::vector<OdDbObjectId> mayChange = {e.rows[0], e.rows[1], e.cuts[0], e.cuts[1], e.dimension};
    if (c.twoDimensions) mayChange.push_back(e.addDimension(db));
    const std::vector<OdDbObjectId> selection = selectionOf(e, c.what);
    mayChange.insert(mayChange.end(), selection.begin(), selection.end());
    if (c.what == Select::kElementRowsCuts || c.what == Select::kElementFirstCut ||
        c.what == Select::kElementFirstRowCut || c.what == Select::kFirstCutElement)
      mayChange.push_back(e.formworkCut);  // moved with its element
    // A stretch draws the view, which frames what it shows; its frame made, as a placed view has it, U
    // gives the view's record back too.
    if (c.commands.rfind("STRETCH", 0) == 0) {
      YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->updateExtents(false);
      mayChange.push_back(e.view);
    }
    ASSERT_NO_FATAL_FAILURE(settle());
    const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
    const Records before = contents(db);
    ovhost::clearOutput();
    std::string output;
    if (!c.commands.empty()) {
      output = runScript(c.commands, selection);
      EXPECT_EQ(output.find("not transformed") == std::string::npos, c.taken) << output;
    } else {
      ovhost::scriptClear();
      selectAsPickfirst(selection);
      for (const OdDbObjectId& id : selection) EXPECT_EQ(transformThroughAutomation(id, c.matrix), c.taken ? S_OK : E_FAIL);
      sds_sssetfirst(nullptr, nullptr);
    }
    if (!c.taken) {
      EXPECT_EQ(differences(before, contents(db)), "") << output;
      continue;
    }
    const OdGeMatrix3d firstMotion = placementOf(e.rows[0]) * firstWas.inverse();
    const OdGeMatrix3d secondMotion = placementOf(e.rows[1]) * secondWas.inverse();
    EXPECT_TRUE(firstMotion.isEqualTo(c.motion, OdGeTol(1e-6))) << output;
    EXPECT_TRUE(secondMotion.isEqualTo(c.secondMotion.value_or(c.motion), OdGeTol(1e-6))) << output;
    EXPECT_EQ(othersChanged(before, contents(db), mayChange), "") << output;
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  }
}

// Seen along the model's Z, in the plane of its bars, the row shows the ends of its path first.
void seeEdgeOn(const OdDbObjectId& cut) {
  struct SeenEdgeOn : YlRcBarRowCut {
    using YlRcBarCut::projectDir;
  };
  static_cast<SeenEdgeOn*>(YlRcBarRowCut::cast(cut.openObject(OdDb::kForWrite)).get())->projectDir =
      OdGeVector3d::kZAxis;
}

// A grip of a row cut in the view that its row refuses (a drag past the bars a row can count) fails the
// command and changes nothing, no row, cut, view or dimension: U then takes back the step before it, and
// REDO brings that back, also when the refused grip came between U and REDO.
TEST_F(RowCutEdit, AGripItsRowRefusesFailsAndChangesNothing) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  SideElement e(db);
  ASSERT_EQ(e.cuts.size(), 2u);
  // The cut's grip 1, along the view's X the model's, lengthens the row.
  seeEdgeOn(e.cuts[0]);
  ASSERT_NO_FATAL_FAILURE(settle());
  const Records before = contents(db);
  runScript("GRIP\n{sel}\n2\n0,100,0\n", {e.rows[0]});  // a step of its own for U
  const Records moved = contents(db);
  ASSERT_NE(differences(before, moved), "");
  const auto refusedGrip = [&](const Records& expected) {
    ovhost::clearOutput();
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16("GRIP\n#" + handleOf(e.cuts[0]) + "\n1\n1e18,0\n"));
    EXPECT_NE(ovhost::runCommands(), 0);
    const std::string output = win::utf16ToUtf8(ovhost::output());
    EXPECT_NE(output.find("The row would hold more than 2147483647 bars"), std::string::npos) << output;
    EXPECT_NE(output.find("The grips were not moved: 5"), std::string::npos) << output;
    EXPECT_EQ(differences(expected, contents(db)), "") << output;
  };
  const auto run = [&](const char16_t* command, const Records& expected) {
    ovhost::clearOutput();
    ovhost::scriptClear();
    ovhost::scriptAppend(command);
    EXPECT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(command);
    EXPECT_EQ(differences(expected, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  };
  refusedGrip(moved);
  run(u"U\n", before);
  run(u"REDO\n", moved);
  run(u"U\n", before);
  refusedGrip(before);
  run(u"REDO\n", moved);
}

// A stretch of both path ends of a row cut in the view, the start the row would take and the end it refuses,
// fails and changes nothing: not the row, its cut, the other row or the dimension.
TEST_F(RowCutEdit, AStretchOfTwoPointsItsRowRefusesChangesNothing) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  SideElement e(db);
  ASSERT_EQ(e.cuts.size(), 2u);
  seeEdgeOn(e.cuts[0]);
  ASSERT_NO_FATAL_FAILURE(settle());
  static OdDbObjectId stretched;
  static OdResult result;
  stretched = e.cuts[0];
  result = eOk;
  odedRegCmds()->addCommand(u"ROW_CUT_EDIT_TEST", u"ROWCUTEDITSTRETCHENDS", u"ROWCUTEDITSTRETCHENDS", 0,
                            [](OdEdCommandContext*) {
                              OdDbEntityPtr cut = OdDbEntity::cast(stretched.openObject(OdDb::kForWrite));
                              result = cut->moveStretchPointsAt(OdIntArray({0, 1}), OdGeVector3d(2e18, 0, 0));
                            });
  const Records before = contents(db);
  ovhost::clearOutput();
  ovhost::scriptClear();
  ovhost::scriptAppend(u"ROWCUTEDITSTRETCHENDS\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  const std::string output = win::utf16ToUtf8(ovhost::output());
  EXPECT_EQ(result, static_cast<OdResult>(5));
  EXPECT_NE(output.find("The row would hold more than 2147483647 bars"), std::string::npos) << output;
  EXPECT_EQ(differences(before, contents(db)), "") << output;
}

// A stretch of a row's path start with its first bar, across the path in plan, only changes the row's
// length: the row stays, so the row it is measured with stays too, and U gives the drawing back. The
// host's crossing window would take both rows, one above the other in plan, so one command stretches one.
TEST_F(RowCutEdit, AStretchOfARowsPathStartMovesNoOtherRow) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  SideElement e(db);
  ASSERT_EQ(e.cuts.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(settle());
  static OdDbObjectId stretched;
  static OdResult result;
  stretched = e.rows[0];
  result = eOk;
  odedRegCmds()->addCommand(u"ROW_CUT_EDIT_TEST", u"ROWCUTEDITSTRETCH", u"ROWCUTEDITSTRETCH", 0, [](OdEdCommandContext*) {
    OdDbEntityPtr row = OdDbEntity::cast(stretched.openObject(OdDb::kForWrite));
    result = row->moveStretchPointsAt(OdIntArray({0, 2}), OdGeVector3d(0, 100, 0));
  });
  const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
  const Records before = contents(db);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"ROWCUTEDITSTRETCH\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  EXPECT_EQ(result, eOk);
  const OdGeVector3d firstMoved = (placementOf(e.rows[0]) * firstWas.inverse()).translation();
  EXPECT_NEAR(firstMoved.y, 0.0, 1e-6);
  EXPECT_NEAR(firstMoved.z, 0.0, 1e-6);
  EXPECT_TRUE((placementOf(e.rows[1]) * secondWas.inverse()).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-6)));
  EXPECT_EQ(othersChanged(before, contents(db), {e.rows[0], e.cuts[0], e.dimension}), "");
  ovhost::scriptClear();
  ovhost::scriptAppend(u"U\n");
  EXPECT_EQ(ovhost::runCommands(), 0);
  EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
}

// COPY or MIRROR of cuts selected with their rows or their element: each copied row lies where the
// command's motion puts its source, with the copied element, and no source changes but the view, which lists
// the copied cuts, and the element's cut, which lists rows copied without the element; U gives the drawing back.
TEST_F(RowCutEdit, CopiedRowsGoWithTheCommandsMotion) {
  struct Case {
    const char* command;
    OdGeMatrix3d motion;  // in the model
  } commands[] = {{"COPY\n{sel}\n\n0,0\n0,100\n", OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))},
                  {"MIRROR\n{sel}\n\n0,0\n1,0\nN\n",
                   OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis))}};
  for (const auto& [command, motion] : commands) {
    for (const Select what :
         {Select::kElementRowsCuts, Select::kElementFirstRowCut, Select::kCutsAndRows, Select::kElementFirstCut}) {
      SCOPED_TRACE(std::string(command) + std::to_string(static_cast<int>(what)));
      ScratchDocument document;
      OdDbDatabase* db = document.get();
      SideElement e(db);
      ASSERT_EQ(e.cuts.size(), 2u);
      ASSERT_NO_FATAL_FAILURE(settle());
      // The source rows told apart by their bar counts.
      std::map<int, OdGeMatrix3d> sourceAt;
      for (const OdDbObjectId& row : e.rows)
        sourceAt[YlRcBarRowReference::cast(row.openObject())->getNrBar(false)] = placementOf(row);
      const Records before = contents(db);
      ovhost::clearOutput();
      const std::string output = runScript(command, selectionOf(e, what));
      const Records after = contents(db);
      int copiedRows = 0;
      for (const auto& [handle, record] : after) {
        if (before.count(handle) || record.first != u"YlRcBarRowReference") continue;
        const OdDbObjectId copy = db->getOdDbObjectId(OdDbHandle(handle));
        const int bars = YlRcBarRowReference::cast(copy.openObject())->getNrBar(false);
        ASSERT_TRUE(sourceAt.count(bars)) << bars << "\n" << output;
        EXPECT_TRUE((placementOf(copy) * sourceAt[bars].inverse()).isEqualTo(motion, OdGeTol(1e-6)))
            << bars << " bars\n" << output;
        ++copiedRows;
      }
      EXPECT_GE(copiedRows, 1) << output;
      Records sources, left = before;
      left.erase(static_cast<OdUInt64>(e.view.getHandle()));
      if (what == Select::kCutsAndRows) left.erase(static_cast<OdUInt64>(e.formworkCut.getHandle()));
      for (const auto& [handle, record] : after)
        if (left.count(handle)) sources.insert({handle, record});
      EXPECT_EQ(differences(left, sources), "") << output;
      ovhost::scriptClear();
      ovhost::scriptAppend(u"U\n");
      EXPECT_EQ(ovhost::runCommands(), 0);
      EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
    }
  }
}

// The automation's Copy of a row cut copies its row and the row dimension, which then measures the copy
// and the other row. The copy placed by the automation's TransformBy moves its own row by the motion
// carried into the model and nothing else, as the host's COPY does; a second one moves the other row
// with it. U, the automation's calls being one step, gives back the drawing as before the copy.
TEST_F(RowCutEdit, AnAutomationCopyPlacedMovesOnlyItsOwnRow) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  SideElement e(db);
  ASSERT_EQ(e.cuts.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(settle());
  const OdGeMatrix3d firstWas = placementOf(e.rows[0]);
  const Records before = contents(db);
  Ref<IOrvaEntity> source = entityThroughAutomation(e.cuts[0]);
  ASSERT_TRUE(source.p);
  Ref<IOrvaEntity> copy;
  ASSERT_EQ(source->Copy(&copy.p), S_OK);
  Bstr handle;
  ASSERT_EQ(copy->get_Handle(&handle), S_OK);
  const OdDbObjectId copyId = db->getOdDbObjectId(OdDbHandle(OdString(handle.b)));
  const OdDbObjectId copiedRow = YlRcBarCut::cast(copyId.openObject())->getRefId();
  ASSERT_NE(copiedRow, e.rows[0]);
  const OdGeMatrix3d copiedWas = placementOf(copiedRow);
  EXPECT_TRUE(copiedWas.isEqualTo(firstWas));
  const Records copied = contents(db);
  ovhost::clearOutput();
  EXPECT_EQ(copy->TransformBy(matrixOf(OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)))), S_OK);
  EXPECT_TRUE((placementOf(copiedRow) * copiedWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)));
  EXPECT_EQ(othersChanged(copied, contents(db), {copyId, copiedRow}), "");
  // Placed, the copy moves as any row cut: the copied dimension measures the other row with it.
  const OdGeMatrix3d secondWas = placementOf(e.rows[1]);
  EXPECT_EQ(copy->TransformBy(matrixOf(OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)))), S_OK);
  EXPECT_TRUE((placementOf(copiedRow) * copiedWas.inverse()).isEqualTo(kUpInModel * kUpInModel, OdGeTol(1e-6)));
  EXPECT_TRUE((placementOf(e.rows[1]) * secondWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)));
  ovhost::scriptClear();
  ovhost::scriptAppend(u"U\n");
  EXPECT_EQ(ovhost::runCommands(), 0);
  EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
}

// A case of what a command selected before: its name and the objects.
struct SelectedBefore {
  const char* name;
  std::vector<OdDbObjectId> (*selected)(const SideElement&);
};

// What a command selected before the automation's calls: MOVE by nothing leaves it as the previous set.
void leaveSelected(const std::vector<OdDbObjectId>& selection) {
  if (!selection.empty()) runScript("MOVE\n{sel}\n\n0,0\n0,0\n", selection);
  sds_sssetfirst(nullptr, nullptr);
}

OdGePoint3d originOf(const OdDbObjectId& formworkCut) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  YlRcFormworkCut::cast(formworkCut.openObject())->getCoordSystem(o, x, y, z);
  return o;
}

// The automation's TransformBy of the element, whatever a command selected before it or is gripped beside it
// (the element's cut): the element's cut and both rows move by the motion, as MOVE of the element alone
// moves them, and U gives the drawing back.
TEST_F(RowCutEdit, AnAutomationTransformOfTheElementTakesAllItsCutsAndRows) {
  const SelectedBefore gripped[] = {
      {"the element's cut gripped", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.formworkCut}; }},
  };
  const SelectedBefore cases[] = {
      {"nothing selected before", [](const SideElement&) { return std::vector<OdDbObjectId>{}; }},
      {"one cut in the view selected before", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.cuts[0]}; }},
      {"the element's cut selected before", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.formworkCut}; }},
      {"the element selected before", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element}; }},
      {"one row selected before", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.rows[0]}; }},
      {"both rows selected before", [](const SideElement& e) { return e.rows; }},
  };
  std::vector<std::pair<SelectedBefore, bool>> all;  // each case, and whether it is gripped
  for (const auto& c : cases) all.emplace_back(c, false);
  for (const auto& c : gripped) all.emplace_back(c, true);
  for (const auto& [c, grip] : all) {
    SCOPED_TRACE(c.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(settle());
    const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
    const OdGePoint3d cutWas = originOf(e.formworkCut);
    const Records before = contents(db);
    if (grip)
      selectAsPickfirst(c.selected(e));
    else
      leaveSelected(c.selected(e));
    EXPECT_EQ(transformThroughAutomation(e.element, kMoveInModel), S_OK);
    sds_sssetfirst(nullptr, nullptr);
    EXPECT_TRUE((placementOf(e.rows[0]) * firstWas.inverse()).isEqualTo(kMoveInModel, OdGeTol(1e-6)));
    EXPECT_TRUE((placementOf(e.rows[1]) * secondWas.inverse()).isEqualTo(kMoveInModel, OdGeTol(1e-6)));
    EXPECT_TRUE(originOf(e.formworkCut).isEqualTo(kMoveInModel * cutWas));
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  }
}

// The automation's TransformBy of the element's cut alone moves its rows only within its plane, side and plan,
// whatever a command selected before or is gripped beside it: the element (whose own move takes them in
// full), alone or with a row's cut or a row (whose bar only the element's own move leaves to them).
TEST_F(RowCutEdit, AnAutomationTransformOfTheElementsCutAloneKeepsItsRowsInItsPlane) {
  const OdGeMatrix3d along = OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0));
  const struct {
    const char* name;
    std::vector<OdDbObjectId> (*selected)(const SideElement&);
    bool before;  // selected by an earlier command, not gripped
  } sets[] = {
      {"nothing selected", [](const SideElement&) { return std::vector<OdDbObjectId>{}; }, true},
      {"the element selected before", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element}; }, true},
      {"the element gripped", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element}; }, false},
      {"the element and a row cut gripped",
       [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element, e.cuts[0]}; }, false},
      {"the element and a row gripped",
       [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element, e.rows[0]}; }, false},
  };
  for (const bool flat : {false, true})
    for (const auto& set : sets)
      for (const OdGeMatrix3d& motion : {kMoveInModel, along}) {
        SCOPED_TRACE(testing::Message() << (flat ? "plan, " : "side, ") << set.name << ", " << motion.translation().x);
        ScratchDocument document;
        OdDbDatabase* db = document.get();
        SideElement e(db, flat);
        ASSERT_EQ(e.cuts.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(settle());
        const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
        if (set.before)
          leaveSelected(set.selected(e));
        else
          selectAsPickfirst(set.selected(e));
        EXPECT_EQ(transformThroughAutomation(e.formworkCut, motion), S_OK);
        sds_sssetfirst(nullptr, nullptr);
        // Along the side view's normal the rows stay; any other motion lies in the cut's plane.
        const OdGeMatrix3d rowsMotion = !flat && motion.isEqualTo(kMoveInModel) ? OdGeMatrix3d::kIdentity : motion;
        EXPECT_TRUE((placementOf(e.rows[0]) * firstWas.inverse()).isEqualTo(rowsMotion, OdGeTol(1e-6)));
        EXPECT_TRUE((placementOf(e.rows[1]) * secondWas.inverse()).isEqualTo(rowsMotion, OdGeTol(1e-6)));
      }
}

// The automation's TransformBy (0,100,0) of the element and of one row cut, in either order, in a side view
// and in a plan view of an element far from the origin: with both gripped the rows move as MOVE of the two
// moves them, the element taking its bars once; with nothing gripped (nothing selected, or a previous set an
// earlier command left) the calls are no set, and the rows take the element's motion and then the one MOVE
// of the row cut alone gives. With only the other one gripped, the call moves what it moves alone: the
// element its cut and both rows by the motion, the row cut both rows as MOVE of the cut alone moves them.
// U gives the drawing back.
TEST_F(RowCutEdit, AnAutomationTransformOfTheElementAndARowCutMovesAsMoveDoes) {
  // Each row's motion in the model after the step, in a drawing made afresh.
  const auto motions = [](bool flat, const std::function<void(const SideElement&)>& step) {
    ScratchDocument document;
    SideElement e(document.get(), flat);
    std::vector<OdGeMatrix3d> out;
    if (e.cuts.size() != 2) return out;
    settle();
    const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
    const Records before = contents(document.get());
    step(e);
    out = {placementOf(e.rows[0]) * firstWas.inverse(), placementOf(e.rows[1]) * secondWas.inverse()};
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(document.get())), "") << win::utf16ToUtf8(ovhost::output());
    return out;
  };
  const auto move = [](std::vector<OdDbObjectId> (*of)(const SideElement&)) {
    return [of](const SideElement& e) { runScript("MOVE\n{sel}\n\n0,0\n0,100\n", of(e)); };
  };
  const auto elementAndCut = [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element, e.cuts[0]}; };
  const auto cutAlone = [](const SideElement& e) { return std::vector<OdDbObjectId>{e.cuts[0]}; };
  enum class Set { kGripped, kNone, kPrevious, kOtherGripped };  // the last transforms only the first
  for (const bool flat : {false, true}) {
    const std::vector<OdGeMatrix3d> together = motions(flat, move(elementAndCut));
    const std::vector<OdGeMatrix3d> alone = motions(flat, move(cutAlone));
    ASSERT_EQ(together.size(), 2u);
    ASSERT_EQ(alone.size(), 2u);
    for (const bool cutFirst : {false, true})
      for (const Set set : {Set::kGripped, Set::kNone, Set::kPrevious, Set::kOtherGripped}) {
        SCOPED_TRACE(testing::Message() << (flat ? "plan" : "side") << (cutFirst ? ", cut first" : ", element first")
                                        << ", set " << static_cast<int>(set));
        const std::vector<OdGeMatrix3d> got = motions(flat, [&](const SideElement& e) {
          std::vector<OdDbObjectId> order = elementAndCut(e);
          if (cutFirst) std::swap(order[0], order[1]);
          if (set == Set::kPrevious) leaveSelected(order);
          if (set == Set::kGripped) selectAsPickfirst(order);
          if (set == Set::kOtherGripped) {
            selectAsPickfirst({order[1]});
            order.pop_back();
          }
          for (const OdDbObjectId& id : order) EXPECT_EQ(transformThroughAutomation(id, kMoveInModel), S_OK);
          sds_sssetfirst(nullptr, nullptr);
        });
        ASSERT_EQ(got.size(), 2u);
        for (int row = 0; row < 2; ++row) {
          const OdGeMatrix3d expected = set == Set::kGripped       ? together[row]
                                        : set != Set::kOtherGripped ? kMoveInModel * alone[row]
                                        : cutFirst                  ? alone[row]
                                                                    : kMoveInModel;
          EXPECT_TRUE(got[row].isEqualTo(expected, OdGeTol(1e-6)))
              << "row " << row << " moved by " << got[row].translation().x << "," << got[row].translation().y << ","
              << got[row].translation().z;
        }
      }
  }
}

// A line the element lists as an entity of its cuts, and its view listed, as the command making the view
// leaves it; the line's id.
OdDbObjectId listEntityAndView(OdDbDatabase* db, const SideElement& e) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(20000, 8000, 3400));
  const OdDbObjectId entity = append(db, line.get());
  line.release();
  YlRcFormworkPtr element = YlRcFormwork::cast(e.element.openObject(OdDb::kForWrite));
  element->appendEntityForCut(entity);
  element->appendCutView(e.view);
  return entity;
}

// A copy of the element made while no command runs lists the entities and cut views copied with it, and only
// those, whatever a command selected before (here the view): the automation's Copy of the element alone
// lists none; a script's copy of the element and its entity into model space, the entity given before or
// after the element, lists the entity's copy and no view.
TEST_F(RowCutEdit, AnElementCopiedOutsideACommandListsWhatCameAlong) {
  enum class Way { kAutomationCopy, kElementThenEntity, kEntityThenElement };
  for (const Way way : {Way::kAutomationCopy, Way::kElementThenEntity, Way::kEntityThenElement}) {
    SCOPED_TRACE(static_cast<int>(way));
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    const OdDbObjectId entity = listEntityAndView(db, e);
    ASSERT_NO_FATAL_FAILURE(settle());
    leaveSelected({e.view});
    OdDbObjectId copy, entityCopy;
    if (way == Way::kAutomationCopy) {
      Ref<IOrvaEntity> source = entityThroughAutomation(e.element);
      ASSERT_TRUE(source.p);
      Ref<IOrvaEntity> made;
      ASSERT_EQ(source->Copy(&made.p), S_OK);
      Bstr handle;
      ASSERT_EQ(made->get_Handle(&handle), S_OK);
      copy = db->getOdDbObjectId(OdDbHandle(OdString(handle.b)));
    } else {
      // As the automation's AddItems copies into a block.
      OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
      const OdDbObjectIdArray ids = way == Way::kElementThenEntity ? OdDbObjectIdArray({e.element, entity})
                                                                    : OdDbObjectIdArray({entity, e.element});
      db->deepCloneObjects(ids, db->getModelSpaceId(), *map, false);
      OdDbIdPair element(e.element), other(entity);
      ASSERT_TRUE(map->compute(element) && map->compute(other));
      copy = element.value();
      entityCopy = other.value();
    }
    YlRcFormworkPtr copied = YlRcFormwork::cast(copy.openObject());
    ASSERT_FALSE(copied.isNull());
    OdArray<OdDbObjectId> views;
    copied->getCutViews(views);
    EXPECT_TRUE(views.isEmpty());
    std::vector<OdDbObjectId> entities;
    for (unsigned i = 0; i < copied->lengthEntityForCut(); ++i) entities.push_back((*copied)(i));
    copied.release();
    EXPECT_EQ(entities, entityCopy.isNull() ? std::vector<OdDbObjectId>{} : std::vector<OdDbObjectId>{entityCopy});
  }
}

// A copy whose clone is never translated (its translation deferred) keeps its lists when a later clone of
// the same element, through a mapping made at the same address, is translated: that mapping made another
// copy. The later copy lists nothing, as a copy of the element alone does.
TEST_F(RowCutEdit, AnUntranslatedCopyKeepsItsListsThroughALaterMappingAtItsAddress) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  SideElement e(db);
  const OdDbObjectId entity = listEntityAndView(db, e);
  ASSERT_NO_FATAL_FAILURE(settle());
  using Lists = std::pair<std::vector<OdDbObjectId>, std::vector<OdDbObjectId>>;  // entities, cut views
  const auto listsOf = [](const OdDbObjectId& id) {
    YlRcFormworkPtr copied = YlRcFormwork::cast(id.openObject());
    Lists lists;
    if (copied.isNull()) return lists;
    for (unsigned i = 0; i < copied->lengthEntityForCut(); ++i) lists.first.push_back((*copied)(i));
    OdArray<OdDbObjectId> views;
    copied->getCutViews(views);
    lists.second.assign(views.begin(), views.end());
    return lists;
  };
  std::optional<OdDbIdMapping> map;
  const auto copyOf = [&](const OdDbObjectIdArray& ids, bool deferred) {
    map.reset();
    map.emplace(OdDb::kDcObjects);
    db->deepCloneObjects(ids, db->getModelSpaceId(), *map, deferred);
    OdDbIdPair element(e.element);
    return map->compute(element) ? element.value() : OdDbObjectId();
  };
  const OdDbObjectId first = copyOf(OdDbObjectIdArray({e.element, entity}), true);
  const OdDbIdMapping* const firstMap = &*map;
  ASSERT_FALSE(first.isNull());
  const Lists was = listsOf(first);
  ASSERT_EQ(was.first.size(), 1u);
  const OdDbObjectId second = copyOf(OdDbObjectIdArray({e.element}), false);
  ASSERT_EQ(&*map, firstMap);
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(listsOf(first), was);
  EXPECT_EQ(listsOf(second), Lists());
}

// The automation's TransformBy of one row cut, whatever a command selected before, moves both rows by the
// view's motion, as with nothing selected: the cut's own row and the row its dimension measures with it. Its
// Copy, placed by a TransformBy, moves only its own row. U gives the drawing back.
TEST_F(RowCutEdit, AnAutomationEditOfARowCutGoesByTheCutAlone) {
  const SelectedBefore cases[] = {
      {"nothing", [](const SideElement&) { return std::vector<OdDbObjectId>{}; }},
      {"its row", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.rows[0]}; }},
      {"the other row", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.rows[1]}; }},
      {"both rows", [](const SideElement& e) { return e.rows; }},
      {"the other cut", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.cuts[1]}; }},
      {"both cuts", [](const SideElement& e) { return e.cuts; }},
      {"the view", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.view}; }},
      {"the element", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.element}; }},
      {"the dimension", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.dimension}; }},
  };
  // Gripped, not the cut: no caller moves the rows then, and the cut moves each once, as with nothing gripped
  // (its row, moving for itself, had the dimension move the other row a second time).
  const SelectedBefore gripped[] = {
      {"its row", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.rows[0]}; }},
      {"the other row", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.rows[1]}; }},
      {"both rows", [](const SideElement& e) { return e.rows; }},
  };
  std::vector<std::pair<SelectedBefore, bool>> all;  // each case, and whether it is gripped
  for (const auto& c : cases) all.emplace_back(c, false);
  for (const auto& c : gripped) all.emplace_back(c, true);
  for (const bool copying : {false, true})
    for (const auto& [c, grip] : all) {
      SCOPED_TRACE(std::string(copying ? "Copy, " : "TransformBy, ") + c.name + (grip ? " gripped" : " selected before"));
      ScratchDocument document;
      OdDbDatabase* db = document.get();
      SideElement e(db);
      ASSERT_EQ(e.cuts.size(), 2u);
      ASSERT_NO_FATAL_FAILURE(settle());
      const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
      if (grip)
        selectAsPickfirst(c.selected(e));
      else
        leaveSelected(c.selected(e));
      const Records left = contents(db);
      Ref<IOrvaEntity> cut = entityThroughAutomation(e.cuts[0]), copy;
      ASSERT_TRUE(cut.p);
      OdDbObjectId moved = e.rows[0];
      std::vector<OdDbObjectId> mayChange = {e.rows[0], e.rows[1], e.cuts[0], e.cuts[1], e.dimension};
      if (copying) {
        ASSERT_EQ(cut->Copy(&copy.p), S_OK);
        Bstr handle;
        ASSERT_EQ(copy->get_Handle(&handle), S_OK);
        const OdDbObjectId copyId = db->getOdDbObjectId(OdDbHandle(OdString(handle.b)));
        moved = YlRcBarCut::cast(copyId.openObject())->getRefId();
        ASSERT_NE(moved, e.rows[0]);
        mayChange = {copyId, moved};
      }
      const Records placing = contents(db);
      const OdGeMatrix3d movedWas = placementOf(moved);
      EXPECT_EQ((copying ? copy : cut)->TransformBy(matrixOf(OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0)))), S_OK);
      sds_sssetfirst(nullptr, nullptr);
      EXPECT_TRUE((placementOf(moved) * movedWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)));
      if (!copying) {
        EXPECT_TRUE((placementOf(e.rows[0]) * firstWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)));
        EXPECT_TRUE((placementOf(e.rows[1]) * secondWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)));
      }
      EXPECT_EQ(othersChanged(copying ? placing : left, contents(db), mayChange), "");
      ovhost::scriptClear();
      ovhost::scriptAppend(u"U\n");
      EXPECT_EQ(ovhost::runCommands(), 0);
      EXPECT_EQ(differences(left, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
    }
}

// The automation's Copy of the row dimension, whatever a command selected before (the dimension, its scheme,
// both), makes the copy with a copy of its scheme, as with nothing selected. U gives the drawing back.
TEST_F(RowCutEdit, AnAutomationCopyOfARowDimensionGoesByTheDimensionAlone) {
  const SelectedBefore cases[] = {
      {"nothing", [](const SideElement&) { return std::vector<OdDbObjectId>{}; }},
      {"the dimension", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.dimension}; }},
      {"its scheme", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.scheme}; }},
      {"the dimension and its scheme", [](const SideElement& e) { return std::vector<OdDbObjectId>{e.dimension, e.scheme}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " selected before");
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(settle());
    leaveSelected(c.selected(e));
    const Records left = contents(db);
    Ref<IOrvaEntity> dimension = entityThroughAutomation(e.dimension), copy;
    ASSERT_TRUE(dimension.p);
    ASSERT_EQ(dimension->Copy(&copy.p), S_OK);
    ASSERT_TRUE(copy.p);
    const Records copied = contents(db);
    std::vector<OdString> made;
    for (const auto& [handle, record] : copied)
      if (!left.count(handle)) made.push_back(record.first);
    EXPECT_EQ(made, (std::vector<OdString>{u"YlShBarRowDimension", u"OdDbLine"}));
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(left, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  }
}

// A single bar laid in the element's cut beside the first row's first bar, and its cut in the view (none
// when the view shows none).
std::pair<OdDbObjectId, OdDbObjectId> addSingleBar(OdDbDatabase* db, const SideElement& e) {
  OdGeMatrix3d first;
  YlRcBarReference::cast(e.rows[0].openObject())->getMatrix(0, first);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  first.getCoordSystem(origin, x, y, z);
  const OdDbObjectId definition = YlRcBarReference::cast(e.rows[0].openObject())->getBarDefinitionId();
  YlRcBarReferencePtr made(new YlRcBarReference(origin + e.standing * OdGeVector3d(50, 0, 0), x, y, z, e.formworkCut,
                                                definition, YlRcCoverArray(), 1.0),
                           kOdRxObjAttach);
  const OdDbObjectId bar = append(db, made.get());
  made.release();
  YlRcFormworkCut::cast(e.formworkCut.openObject(OdDb::kForWrite))->appendBarReference(bar);
  // Laid after the view, as the laying command tells the view of it.
  YlRcDocData laid;
  DocIdArraysItem change;
  change.referenceId = bar;
  laid.addBarReferenceChange(change);
  YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->notifyChange(laid);
  OdArray<OdDbObjectId> ids;
  YlRcCutView::cast(e.view.openObject())->getBarCutsId(ids);
  for (const OdDbObjectId& c : ids)
    if (YlRcBarCutPtr cut = YlRcBarCut::cast(c.openObject()); !cut.isNull() && cut->getRefId() == bar) return {bar, c};
  return {bar, OdDbObjectId()};
}

// The automation's TransformBy of a single bar's cut, whatever a command selected before (its view, its bar,
// the element), moves the bar by the view's motion, as with nothing selected, and so with the element or the
// bar gripped (no caller moves the bar then); with its view gripped it goes with the view, as the view's own
// move takes it. U gives the drawing back.
TEST_F(RowCutEdit, AnAutomationTransformOfASingleBarsCutGoesByTheCutAlone) {
  const struct {
    const char* name;
    std::vector<OdDbObjectId> (*selected)(const SideElement&, const OdDbObjectId& bar);
    bool gripped;
    OdGeMatrix3d barMotion;
  } cases[] = {
      {"nothing", [](const SideElement&, const OdDbObjectId&) { return std::vector<OdDbObjectId>{}; }, false, kUpInModel},
      {"the view", [](const SideElement& e, const OdDbObjectId&) { return std::vector<OdDbObjectId>{e.view}; }, false,
       kUpInModel},
      {"its bar", [](const SideElement&, const OdDbObjectId& bar) { return std::vector<OdDbObjectId>{bar}; }, false,
       kUpInModel},
      {"the element", [](const SideElement& e, const OdDbObjectId&) { return std::vector<OdDbObjectId>{e.element}; },
       false, kUpInModel},
      {"the view gripped", [](const SideElement& e, const OdDbObjectId&) { return std::vector<OdDbObjectId>{e.view}; },
       true, OdGeMatrix3d::kIdentity},
      {"the element gripped",
       [](const SideElement& e, const OdDbObjectId&) { return std::vector<OdDbObjectId>{e.element}; }, true,
       kUpInModel},
      {"its bar gripped", [](const SideElement&, const OdDbObjectId& bar) { return std::vector<OdDbObjectId>{bar}; },
       true, kUpInModel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.gripped ? "" : " selected before"));
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    const auto [bar, cut] = addSingleBar(db, e);
    ASSERT_FALSE(cut.isNull());
    ASSERT_FALSE(YlRcBarCut::cast(cut.openObject())->isKindOf(YlRcBarRowCut::desc()));
    ASSERT_NO_FATAL_FAILURE(settle());
    if (c.gripped)
      selectAsPickfirst(c.selected(e, bar));
    else
      leaveSelected(c.selected(e, bar));
    const OdGeMatrix3d barWas = placementOf(bar);
    const Records before = contents(db);
    EXPECT_EQ(transformThroughAutomation(cut, kMoveInModel), S_OK);
    sds_sssetfirst(nullptr, nullptr);
    EXPECT_TRUE((placementOf(bar) * barWas.inverse()).isEqualTo(c.barMotion, OdGeTol(1e-6)))
        << "moved by " << (placementOf(bar) * barWas.inverse()).translation().z;
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  }
}

// A bar cut's drawn diameter, which its computation sets from its scale.
double drawnDiameter(const OdDbObjectId& cut) {
  return static_cast<const CutProbe*>(YlRcBarCut::cast(cut.openObject()).get())->drawDiameter;
}

OdGeExtents3d extentsOf(const OdDbObjectId& id) {
  OdGeExtents3d box;
  OdDbEntity::cast(id.openObject())->getGeomExtents(box);
  return box;
}

// Each cut of the element drawn where it is expected and at the diameter, as said when.
void expectDrawn(const SideElement& e, const std::vector<OdGeExtents3d>& expected, const std::vector<double>& diameters,
                 const char* when, const std::string& output) {
  for (size_t i = 0; i < e.cuts.size(); ++i) {
    const OdGeExtents3d now = extentsOf(e.cuts[i]);
    EXPECT_TRUE(now.minPoint().isEqualTo(expected[i].minPoint(), OdGeTol(1e-6)) &&
                now.maxPoint().isEqualTo(expected[i].maxPoint(), OdGeTol(1e-6)))
        << when << " row " << i << ": " << now.minPoint().x << "," << now.minPoint().y << " to " << now.maxPoint().x
        << "," << now.maxPoint().y << ", expected " << expected[i].minPoint().x << "," << expected[i].minPoint().y
        << " to " << expected[i].maxPoint().x << "," << expected[i].maxPoint().y << "\n" << output;
    EXPECT_NEAR(drawnDiameter(e.cuts[i]), diameters[i], 1e-9) << when << " row " << i;
  }
}

// The view scaled by SCALE about a point away from it, selected alone, with its bar cuts (after it or before
// it), or with its bar cuts and their bars: its bar cuts are drawn at the view's new scale and place, their
// diameter scaled with them, by the command's end, and stay so when the view later draws them afresh from its
// frame; the bars stay where they were, and U gives the drawing back.
TEST_F(RowCutEdit, AScaledViewDrawsItsBarCutsAtItsNewScale) {
  enum class With { kNothing, kCuts, kCutsFirst, kCutsAndRows };
  struct Case {
    double factor;
    OdGePoint3d base;
    With with;
  } cases[] = {{2, {4000, -1000, 0}, With::kNothing},    {0.5, {0, 0, 0}, With::kNothing},
               {2, {4000, -1000, 0}, With::kCuts},       {0.5, {0, 0, 0}, With::kCuts},
               {2, {4000, -1000, 0}, With::kCutsFirst},  {0.5, {0, 0, 0}, With::kCutsFirst},
               {2, {4000, -1000, 0}, With::kCutsAndRows}, {0.5, {0, 0, 0}, With::kCutsAndRows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " with " << static_cast<int>(c.with));
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    const SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(settle());
    std::vector<OdGeExtents3d> expected;
    std::vector<double> diameters;
    for (const OdDbObjectId& id : e.cuts) {
      expected.push_back(extentsOf(id));
      expected.back().transformBy(OdGeMatrix3d::scaling(c.factor, c.base));
      diameters.push_back(drawnDiameter(id) * c.factor);
    }
    std::vector<OdDbObjectId> selection = {e.view};
    if (c.with != With::kNothing)
      selection.insert(c.with == With::kCutsFirst ? selection.begin() : selection.end(), e.cuts.begin(), e.cuts.end());
    if (c.with == With::kCutsAndRows) selection.insert(selection.end(), e.rows.begin(), e.rows.end());
    const OdGeMatrix3d firstWas = placementOf(e.rows[0]), secondWas = placementOf(e.rows[1]);
    const Records before = contents(db);
    ovhost::clearOutput();
    const std::string output = runScript("SCALE\n{sel}\n\n" + std::to_string(c.base.x) + "," +
                                             std::to_string(c.base.y) + "\n" + std::to_string(c.factor) + "\n",
                                         selection);
    expectDrawn(e, expected, diameters, "scaled", output);
    // The bars refuse the scaling: they stay in the model where they were.
    EXPECT_EQ(placementOf(e.rows[0]), firstWas);
    EXPECT_EQ(placementOf(e.rows[1]), secondWas);
    EXPECT_EQ(YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->remakeCutView(), 0);
    expectDrawn(e, expected, diameters, "drawn afresh", output);
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
  }
}

// The view's record filed as a drawing files it and read back into it.
OdResult filedAndReadBack(OdDbDatabase* db, YlRcCutView* view) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(db);
  view->dwgOutFields(f.get());
  f->setData(std::vector<OdUInt8>(f->data()));
  return view->dwgInFields(f.get());
}

// U gives the drawing back as it was before the last command, REDO as it was after it, record for record.
void expectUndoneAndRedone(OdDbDatabase* db, const Records& before, const Records& after) {
  for (const auto& [command, expected] : {std::pair<const char16_t*, const Records*>{u"U\n", &before}, {u"REDO\n", &after}}) {
    ovhost::scriptClear();
    ovhost::scriptAppend(command);
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(*expected, contents(db)), "") << win::utf16ToUtf8(command) << win::utf16ToUtf8(ovhost::output());
  }
}

// A view scaled before its axes were kept unit was filed with its axes and insert vector scaled by the scale
// its factor holds as well. Read again, it draws its bar cuts where a view made today draws them: as they
// were filed when it draws them afresh, then scaled by SCALE, again when drawn afresh, and as filed after U.
TEST_F(RowCutEdit, AViewFiledWithScaledAxesDrawsItsBarCutsAsOneMadeToday) {
  for (const double earlier : {3.0, 0.5}) {
    SCOPED_TRACE(earlier);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    const SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(settle());
    runScript("SCALE\n{sel}\n\n4000,-1000\n" + std::to_string(earlier) + "\n", {e.view});
    std::vector<OdGeExtents3d> filed;
    std::vector<double> diameters;
    for (const OdDbObjectId& id : e.cuts) {
      filed.push_back(extentsOf(id));
      diameters.push_back(drawnDiameter(id));
    }
    {
      // The axes and the insert vector as the earlier SCALE left them, filed and read back.
      YlRcCutViewPtr view = YlRcCutView::cast(e.view.openObject(OdDb::kForWrite));
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      view->getCoordSystem(origin, x, y, z);
      const OdGeVector3d insert = view->getCutInsertVec();
      const double scale = view->getScaleFactor();
      view->setCoordSystem(origin, x * earlier, y * earlier, z * earlier);
      view->setCutInsertVec(insert * earlier);
      ASSERT_EQ(filedAndReadBack(db, view.get()), eOk);
      OdGePoint3d o;
      OdGeVector3d axes[3];
      view->getCoordSystem(o, axes[0], axes[1], axes[2]);
      EXPECT_TRUE(axes[0].isEqualTo(x, OdGeTol(1e-12)) && axes[1].isEqualTo(y, OdGeTol(1e-12)) &&
                  axes[2].isEqualTo(z, OdGeTol(1e-12)));
      EXPECT_TRUE(view->getCutInsertVec().isEqualTo(insert, OdGeTol(1e-9)));
      EXPECT_EQ(view->getScaleFactor(), scale);
      EXPECT_EQ(view->remakeCutView(), 0);
    }
    expectDrawn(e, filed, diameters, "read and drawn afresh", "");
    std::vector<OdGeExtents3d> expected = filed;
    for (OdGeExtents3d& box : expected) box.transformBy(OdGeMatrix3d::scaling(2, OdGePoint3d(4000, -1000, 0)));
    std::vector<double> scaled = diameters;
    for (double& d : scaled) d *= 2;
    const Records before = contents(db);
    ovhost::clearOutput();
    const std::string output = runScript("SCALE\n{sel}\n\n4000,-1000\n2\n", {e.view});
    expectDrawn(e, expected, scaled, "scaled", output);
    EXPECT_EQ(YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->remakeCutView(), 0);
    expectDrawn(e, expected, scaled, "drawn afresh", output);
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(differences(before, contents(db)), "") << win::utf16ToUtf8(ovhost::output());
    expectDrawn(e, filed, diameters, "undone", "");
  }
}

// Where the rows' cuts lie in the view made with them, before any edit.
std::vector<OdGeExtents3d> cutBoxesOfAViewMadeWithItsRows(bool flat) {
  ScratchDocument document;
  const SideElement e(document.get(), flat);
  std::vector<OdGeExtents3d> boxes;
  for (const OdDbObjectId& id : e.cuts) boxes.push_back(extentsOf(id));
  return boxes;
}

// The views of the model space, in its order.
std::vector<OdDbObjectId> viewsOf(OdDbDatabase* db) {
  std::vector<OdDbObjectId> views;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcCutView::cast(it->objectId().openObject()).isNull()) views.push_back(it->objectId());
  return views;
}

// A side view and a plan view, 20 m from the origin, turned by ROTATE a quarter about a point away from
// them, or copied by MIRROR across a line away from them, with their bar cuts or before they have any: the
// view's insert vector turns with it, so the cuts it draws afterwards - those it had, drawn afresh, and
// those of rows laid in its element later - lie where the command put the view, also after its record is
// filed and read back. U gives the drawing before the command back, REDO the one after, record for record.
TEST_F(RowCutEdit, ATurnedViewDrawsItsBarCutsWhereTheTurnPutIt) {
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(4000, -1000, 0));
  const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, -1000, 0), OdGeVector3d::kYAxis));
  const std::string rotate = "ROTATE\n{sel}\n\n4000,-1000\n90\n", copy = "MIRROR\n{sel}\n\n0,-1000\n8000,-1000\nN\n";
  const struct Case {
    const char* name;
    bool flat, rowsFirst;
    const std::string& commands;
    const OdGeMatrix3d& motion;
    bool copies;
  } cases[] = {{"side view with its cuts", false, true, rotate, turn, false},
               {"side view, rows laid after the turn", false, false, rotate, turn, false},
               {"plan view with its cuts", true, true, rotate, turn, false},
               {"plan view, rows laid after the turn", true, false, rotate, turn, false},
               {"mirrored copy of a side view with its cuts", false, true, copy, mirror, true},
               {"mirrored copy of a plan view, rows laid after", true, false, copy, mirror, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OdGeExtents3d> expected = cutBoxesOfAViewMadeWithItsRows(c.flat);
    ASSERT_EQ(expected.size(), 2u);
    for (OdGeExtents3d& box : expected) box.transformBy(c.motion);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db, c.flat, c.rowsFirst);
    // Placed, the view is listed by its element, which tells it of the bars laid in its cuts.
    YlRcFormwork::cast(e.element.openObject(OdDb::kForWrite))->appendCutView(e.view);
    ASSERT_EQ(e.cuts.size(), c.rowsFirst ? 2u : 0u);
    ASSERT_NO_FATAL_FAILURE(settle());
    const OdGeVector3d insertWas = YlRcCutView::cast(e.view.openObject())->getCutInsertVec();
    ASSERT_FALSE(insertWas.isZeroLength());
    std::vector<OdDbObjectId> selection = {e.view};
    selection.insert(selection.end(), e.cuts.begin(), e.cuts.end());
    const Records before = contents(db);
    ovhost::clearOutput();
    const std::string output = runScript(c.commands, selection);
    const std::vector<OdDbObjectId> views = viewsOf(db);
    ASSERT_EQ(views.size(), c.copies ? 2u : 1u) << output;
    e.view = views.back();
    EXPECT_TRUE(YlRcCutView::cast(e.view.openObject())->getCutInsertVec().isEqualTo(c.motion * insertWas, OdGeTol(1e-9)))
        << output;
    expectUndoneAndRedone(db, before, contents(db));
    ASSERT_EQ(filedAndReadBack(db, YlRcCutView::cast(e.view.openObject(OdDb::kForWrite)).get()), eOk);
    if (!c.rowsFirst) {
      // Laid in the element's cut, the rows are told to the view at the laying command's end.
      e.addRows(db);
      YlRcDocData laid;
      for (const OdDbObjectId& row : e.rows) {
        DocIdArraysItem change;
        change.referenceId = row;
        laid.addBarReferenceChange(change);
      }
      YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->notifyChange(laid);
    }
    e.findCuts();
    ASSERT_EQ(e.cuts.size(), 2u);
    const std::vector<double> diameters = {drawnDiameter(e.cuts[0]), drawnDiameter(e.cuts[1])};
    expectDrawn(e, expected, diameters, "after the command", output);
    EXPECT_EQ(YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->remakeCutView(), 0);
    expectDrawn(e, expected, diameters, "drawn afresh", output);
  }
}

// The side view shown by its bar cuts only (its formwork cut taken out of its list), a bar of its element
// standing across the depth 5000 before it (listed by a formwork cut across the view), and a cut line mark
// of the view on its cut plane, drawn in a view of its own (the model's plan). A move of the mark the view refuses - to where
// nothing is caught (5403), or across the other bar alone, declined (5402) - by its middle grip, by MOVE of
// it alone, leaves the whole drawing as it was, the mark too: the next
// move, taken, puts the view's cut where the mark's line is. U gives the drawing before it back, REDO the
// move again.
TEST_F(RowCutEdit, AMarkMoveTheViewRefusesLeavesTheMarkOnTheViewsCut) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  const SideElement e(db);
  ASSERT_EQ(e.cuts.size(), 2u);
  YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->clearFormCuts();
  const double planeY = YlRcCutView::cast(e.view.openObject())->getCutPlane().pointOnPlane().y;
  {
    YlRcFormworkCutPtr across = YlRcFormworkCut::createObject();
    across->setFormworkId(e.element);
    across->setCoordSystem(OdGePoint3d(20500, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
    OdDbObjectId acrossId = append(db, across.get());
    across.release();
    YlRcFormwork::cast(e.element.openObject(OdDb::kForWrite))->appendFormworkCut(acrossId, false);
    const OdDbObjectId definition = YlRcBarReference::cast(e.rows[0].openObject())->getBarDefinitionId();
    YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(20500, planeY - 5000, 3100), OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, acrossId, definition,
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
    const OdDbObjectId aside = append(db, bar.get());
    bar.release();
    YlRcFormworkCut::cast(acrossId.openObject(OdDb::kForWrite))->appendBarReference(aside);
  }
  const OdDbObjectId owner = append(db, YlRcCutView::createObject().get());
  MarkShape shape;
  shape.from = OdGePoint3d(20000, planeY, 0);
  shape.to = OdGePoint3d(21000, planeY, 0);
  shape.depth = OdGeVector3d(0, 50, 0);
  YlRcCutViewMarkPtr made = newMark(shape);
  const OdDbObjectId mark = append(db, made.get());
  made->setMarkOwnerId(owner);
  made->setMarkCutId(e.view);
  made = nullptr;
  YlRcCutView::cast(owner.openObject(OdDb::kForWrite))->appendCutLine(mark);
  YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->appendOwnerLine(mark);
  // Its frame made, as a placed view has it: a command that moves its mark brings it up to date.
  YlRcCutView::cast(e.view.openObject(OdDb::kForWrite))->updateExtents(false);
  ASSERT_NO_FATAL_FAILURE(settle());
  std::string middle;
  {
    YlRcCutViewMarkPtr m = YlRcCutViewMark::cast(mark.openObject());
    OdGePoint3dArray grips;
    ASSERT_EQ(m->getGripPoints(grips), eOk);
    for (unsigned i = 0; i < grips.size(); ++i)
      if (grips[i].isEqualTo(OdGePoint3d(20500, planeY, 0))) middle = std::to_string(i);
  }
  ASSERT_FALSE(middle.empty());
  // The view's cut plane through the mark's line.
  auto onTheMarksLine = [&] {
    OdGePoint3d first, second;
    YlRcCutViewMark::cast(mark.openObject())->getLinePoints(first, second);
    const OdGePlane plane = YlRcCutView::cast(e.view.openObject())->getCutPlane();
    return std::abs(plane.distanceTo(first)) < 1e-6 && std::abs(plane.distanceTo(second)) < 1e-6;
  };
  ASSERT_TRUE(onTheMarksLine());
  const OdGeVector3d away(0, 5000, 0), acrossAside(0, -4999.75, 0);
  auto offset = [](const OdGeVector3d& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
  };
  struct Case {
    const char* name;
    std::string commands;
    int answer;  // to 5402; 0: 5403 is shown
  } const cases[] = {
      {"middle grip, nothing caught", "GRIP\n{sel}\n" + middle + "\n" + offset(away) + "\n", 0},
      {"middle grip, declined", "GRIP\n{sel}\n" + middle + "\n" + offset(acrossAside) + "\n", 7},
      {"MOVE, nothing caught", "MOVE\n{sel}\n\n0,0,0\n" + offset(away) + "\n", 0},
      {"MOVE, declined", "MOVE\n{sel}\n\n0,0,0\n" + offset(acrossAside) + "\n", 7},
  };
  const Records before = contents(db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    if (c.answer) win::msgBoxPushAnswer(c.answer);
    ovhost::clearOutput();
    const std::string output = runScript(c.commands, {mark});
    ASSERT_EQ(win::msgBoxLog().size(), 1u) << output;
    EXPECT_EQ(win::msgBoxLog()[0].type, c.answer ? 292u : 48u);
    EXPECT_EQ(differences(before, contents(db)), "") << output;
    EXPECT_TRUE(onTheMarksLine()) << output;
  }
  // Taken: the view's cut follows the mark by the offset from where both were.
  win::msgBoxClear();
  win::msgBoxPushAnswer(6);
  ovhost::clearOutput();
  const std::string output = runScript("GRIP\n{sel}\n" + middle + "\n" + offset(acrossAside) + "\n", {mark});
  EXPECT_NEAR(YlRcCutView::cast(e.view.openObject())->getCutPlane().pointOnPlane().y, planeY - 4999.75, 1e-6)
      << output;
  EXPECT_TRUE(onTheMarksLine()) << output;
  OdArray<OdDbObjectId> cutsNow;
  YlRcCutView::cast(e.view.openObject())->getBarCutsId(cutsNow);
  EXPECT_EQ(cutsNow.size(), 1u) << output;
  expectUndoneAndRedone(db, before, contents(db));
  EXPECT_TRUE(onTheMarksLine());
  win::msgBoxClear();
}

}  // namespace


// Where the description's first reference line meets its bar, in the drawing.
OdGePoint3d leaderEnd(const OdDbObjectId& description) {
  YlShBarDescriptionPtr d = YlShBarDescription::cast(description.openObject());
  const YlShRefLineNode* node = d.isNull() ? nullptr : d->refLineNode(0);
  const YlShRefLine* line = node && node->length() > 0 ? node->lineAt(0) : nullptr;
  return line && line->numPoints() > 0 ? line->pointAt(0) : OdGePoint3d(-1, -1, -1);
}

// The automation's TransformBy of a single bar's cut, the cut itself not gripped, moves the cut alone: its
// bar goes by the view's motion and its description's line follows the cut, as with nothing gripped, also with
// the description gripped (no caller moves that one: it stayed behind).
TEST_F(RowCutEdit, AnAutomationTransformOfASingleBarsCutTakesItsGrippedDescriptionAlong) {
  for (const bool gripped : {false, true}) {
    SCOPED_TRACE(gripped ? "its description gripped" : "nothing gripped");
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    SideElement e(db);
    ASSERT_EQ(e.cuts.size(), 2u);
    const auto [bar, cut] = addSingleBar(db, e);
    ASSERT_FALSE(cut.isNull());
    YlShBarDescriptionPtr made(new YlShBarDescription(OdGePoint3d(4000, 2000, 0), OdGePoint3d(), 0, cut, u"&N"),
                               kOdRxObjAttach);
    const OdDbObjectId description = append(db, made.get());
    made->notifyBarCut();
    made.release();
    ASSERT_NO_FATAL_FAILURE(settle());
    if (gripped) selectAsPickfirst({description});
    const OdGeMatrix3d barWas = placementOf(bar);
    const OdGePoint3d endWas = leaderEnd(description);
    EXPECT_EQ(transformThroughAutomation(cut, kMoveInModel), S_OK);
    sds_sssetfirst(nullptr, nullptr);
    EXPECT_TRUE((placementOf(bar) * barWas.inverse()).isEqualTo(kUpInModel, OdGeTol(1e-6)))
        << "moved by " << (placementOf(bar) * barWas.inverse()).translation().z;
    const OdGeVector3d followed = leaderEnd(description) - endWas;
    EXPECT_TRUE(followed.isEqualTo(OdGeVector3d(0, 100, 0), OdGeTol(1e-6)))
        << "the line moved by " << followed.x << "," << followed.y;
  }
}

