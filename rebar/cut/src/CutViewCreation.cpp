// A cut view made from the cut view record: its cut, the placing jig, the title, scale label and element
// text under it.
#include "CutViewCreation.h"

#include <algorithm>
#include <cmath>

#include "CCutViewData.h"
#include "CallFunctions.h"
#include "CutViewTexts.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DrawingHelpers.h"
#include "PvReoDbObjectPointer.h"
#include "OvHost.h"
#include "OvResbuf.h"
#include "TZConcreteLayer.h"
#include "YlRcBarCut.h"
#include "YlRcCutViewScale.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kRefused = 353;

int32_t g_mode = 0;
CCutViewData* g_editedData = nullptr;
double g_lastViewAngle = 0.0;
double g_lastTitleAngle = 0.0;
OdDbText* g_draggedTitle = nullptr;

OdDbDatabase* workingDb() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The record's title style; false (and 5475 shown) when it is missing, false when there is no table.
bool titleStyle(const CCutViewData& data, OdDbObjectId& style) {
  if (FindTextStyleId(style, data.textStyle, workingDb()) != 0) return false;
  if (!style.isNull()) return true;
  OdString message;
  message.format(YlRcCutView::getStringDBConcrete(5475), data.textStyle);
  CallMsgBox(message.c_str(), 48);
  return false;
}

// A text of group 13 with one number filled in.
OdString promptWith(int textId, double degrees) {
  OdString prompt;
  prompt.format(YlRcCutView::getStringDBConcrete(textId), degrees);
  return prompt;
}

double degrees(double radians) { return radians * 180.0 / kPi; }

// The bar cuts the view collected, gone with a view that is not made.
void eraseBarCuts(YlRcCutView* view) {
  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  for (const OdDbObjectId& id : bars) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() == eOk) bar.object()->preEraseWholeCut(true);
  }
}

// The section the formwork lays for a view is filed with no layer of its own, which a drawing cannot hold
// (nor its picture, which takes its layer): it lies on the layer of the cut it was laid across, as the
// element's cuts do, or on the drawing's current layer.
void giveMadeCutALayer(const OdDbObjectId& made, const OdDbObjectId& reference) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(made, OdDb::kForWrite);
  if (cut.openStatus() != eOk || !cut.object()->layerId().isNull()) return;
  OdDbObjectId layer;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> from(reference, OdDb::kForRead);
    if (from.openStatus() == eOk) layer = from.object()->layerId();
  }
  if (layer.isNull()) {
    if (OdDbDatabase* db = workingDb()) layer = db->getCLAYER();
  }
  if (layer.isNull()) return;
  try {
    // The cut alone: its section outline keeps its own properties.
    cut.object()->setLayer(layer, false);
  } catch (const OdError&) {
  }
}

void eraseMadeCut(const OdDbObjectId& id) {
  if (id.isNull()) return;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite);
  if (cut.openStatus() == eOk) cut.object()->erase(true);
}

// The difference of the origins projected off the second cut's X and Y axes: the way along its normal.
OdGeVector3d alongNormal(const OdGePoint3d& from, const OdGePoint3d& to, const OdGeVector3d& x, const OdGeVector3d& y) {
  OdGeVector3d d = to - from;
  const OdGeVector3d ux = x.isZeroLength() ? x : x.normal(), uy = y.isZeroLength() ? y : y.normal();
  d -= ux * d.dotProduct(ux);
  d -= uy * d.dotProduct(uy);
  return d;
}

struct CutFrame {
  OdGePoint3d o;
  OdGeVector3d x, y, z, depth;
};

CutFrame frameOf(const YlRcFormworkCut* cut) {
  CutFrame f;
  cut->getCoordSystem(f.o, f.x, f.y, f.z);
  cut->getCutDepth(f.depth);
  return f;
}

}  // namespace

OdGeVector3d NextCutViewTextLine(const OdDbText* text) {
  OdGeVector3d v(0.0, -1.5 * text->height(), 0.0);
  return v.rotateBy(text->rotation(), text->normal());
}

OdDbObjectId CutViewTitleLayer(const char16_t* user) {
  TZConcreteLayer standard;
  OdDbObjectId layer = standard.makeConcreteLayer(user, kCutViewTitleKeyWord, 0, nullptr);
  if (layer.isNull()) layer = standard.makeConcreteLayer(user, kCutViewTextKeyWord, 0, nullptr);
  return layer;
}

void SetCutViewCreationMode(int32_t mode) { g_mode = mode; }
int32_t CutViewCreationMode() { return g_mode; }
void SetEditedCutViewData(CCutViewData* data) { g_editedData = data; }
CCutViewData* EditedCutViewData() { return g_editedData; }
OdArray<OdDbObjectId>& ChosenFormworkCuts() {
  static OdArray<OdDbObjectId> chosen;
  return chosen;
}
double LastCutViewAngle() { return g_lastViewAngle; }
double LastCutViewTitleAngle() { return g_lastTitleAngle; }

int32_t FindTextStyleId(OdDbObjectId& id, const OdChar* name, OdDbDatabase* db) {
  id = OdDbObjectId();
  if (!db) db = workingDb();
  if (!db || db->getTextStyleTableId().isNull()) return 21;
  OdDbTextStyleTablePtr table = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject(OdDb::kForRead));
  if (table.isNull()) return 21;
  if (name) id = table->getAt(name);
  return 0;
}

bool ChooseCutFrom3dCuts(OdDbObjectId& cutId) {
  OdArray<OdDbObjectId>& list = ChosenFormworkCuts();
  CCutViewData* data = CurrentCutViewData();
  if (list.isEmpty() || !data) return false;
  if (list.size() == 1) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(list[0], OdDb::kForRead);
    if (cut.openStatus() != eOk) {
      list.clear();
      return false;
    }
    const CutFrame f = frameOf(cut.object());
    data->depthVector = f.depth;
    data->cutPlane = OdGePlane(f.o, f.z);
    cutId = list[0];
    list.clear();
    return true;
  }
  // The two cuts farthest apart along the second's normal; ties keep the earlier pair.
  int first = -1, second = -1;
  double best = 0.0;
  for (unsigned i = 0; i < list.size(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> a(list[i], OdDb::kForRead);
    if (a.openStatus() != eOk) continue;
    const CutFrame fa = frameOf(a.object());
    for (unsigned j = i + 1; j < list.size(); ++j) {
      PvReoDbObjectPointer<YlRcFormworkCut> b(list[j], OdDb::kForRead);
      if (b.openStatus() != eOk) continue;
      const CutFrame fb = frameOf(b.object());
      const double distance = alongNormal(fa.o, fb.o, fb.x, fb.y).length();
      if (distance > best) {
        best = distance;
        first = static_cast<int>(i);
        second = static_cast<int>(j);
      }
    }
  }
  if (first < 0) {
    list.clear();
    return false;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> one(list[first], OdDb::kForWrite), two(list[second], OdDb::kForWrite);
  if (one.openStatus() != eOk || two.openStatus() != eOk) {
    list.clear();
    return false;
  }
  CutFrame f1 = frameOf(one.object()), f2 = frameOf(two.object());
  OdDbObjectId firstId = list[first];
  bool exchanged = false;
  for (;;) {
    const OdGeVector3d d = alongNormal(f1.o, f2.o, f2.x, f2.y);
    const OdGeVector3d& a = f1.depth;
    const OdGeVector3d& b = f2.depth;
    if (a.isCodirectionalTo(b)) {
      if (a.isCodirectionalTo(d)) {
        data->cutPlane = OdGePlane(f1.o, f1.z);
        data->depthVector = a.length() > (d + b).length() ? a : d + b;
        break;
      }
    } else {
      const OdGeVector3d u = d.isZeroLength() ? d : d.normal();
      const bool towardsPositive = u.isCodirectionalTo(OdGeVector3d::kXAxis) || u.isCodirectionalTo(-OdGeVector3d::kYAxis) ||
                                   u.isCodirectionalTo(OdGeVector3d::kZAxis);
      if (!towardsPositive) {
        data->cutPlane = OdGePlane(f1.o, f1.z);
        data->depthVector = a.isCodirectionalTo(d) ? (a.length() > d.length() ? a : d) : d + b;
        break;
      }
    }
    // The other way round, once.
    if (exchanged) return false;
    exchanged = true;
    std::swap(f1, f2);
    firstId = list[second];
  }
  cutId = firstId;
  list.clear();
  return true;
}

// ---- the jig

YlRcCutViewJig::YlRcCutViewJig(YlRcCutView* view, double startRotation) : m_view(view) {
  g_draggedTitle = nullptr;
  const CCutViewData* data = CurrentCutViewData();
  if (data) m_view->setScaleFactor(data->scale);
  m_baseRotation = startRotation;
  m_view->setJig(OdGePoint3d::kOrigin, startRotation, false);
  const OdArray<OdDbObjectId> cuts = m_view->getFormCuts();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts.isEmpty() ? m_view->getFormworkCutId() : cuts[0], OdDb::kForRead);
  if (cut.openStatus() == eOk) {
    cut.object()->getCoordSystem(m_cutOrigin, m_cutX, m_cutY, m_cutZ);
    m_mirror = m_cutZ.isCodirectionalTo(m_view->getCutDepthView());
  }
}

YlRcCutViewJig::~YlRcCutViewJig() { g_draggedTitle = nullptr; }

OvEdJig::DragStatus YlRcCutViewJig::sampler() {
  switch (m_stage) {
    case 0: {
      const OdGePoint3d was = m_sampled;
      const DragStatus status = acquirePoint(m_sampled);
      if (status == kNormal && m_sampled == was) return kNoChange;
      return status;
    }
    case 1: {
      setUserInputControls(static_cast<UserInputControls>(272));
      setEnterAnswersNull(true);
      const double was = m_userAngle;
      DragStatus status = acquireAngle(m_userAngle, m_sampled);
      if (status == kNull) {
        m_userAngle = g_lastViewAngle;
        status = kNormal;
      }
      if (status == kNormal && std::fabs(m_userAngle - was) < 2.2250738585072014e-308) return kNoChange;
      return status;
    }
    case 2: {
      setUserInputControls(static_cast<UserInputControls>(257));
      setEnterAnswersNull(false);
      const DragStatus status = acquirePoint(m_sampled);
      if (status == kNormal && m_title && m_sampled == m_title->position()) return kNoChange;
      return status;
    }
    default: {
      setUserInputControls(static_cast<UserInputControls>(272));
      setEnterAnswersNull(true);
      DragStatus status = acquireAngle(m_userAngle, m_sampled);
      if (status == kNull) {
        m_userAngle = g_lastTitleAngle;
        status = kNormal;
      }
      if (status == kNormal && m_title &&
          std::fabs(m_userAngle + m_baseRotation - m_title->rotation()) < 2.2250738585072014e-308)
        return kNoChange;
      return status;
    }
  }
}

bool YlRcCutViewJig::update() {
  if (m_stage == 2) {
    if (m_title) m_title->setPosition(m_sampled);
    return true;
  }
  if (m_stage == 3) {
    if (m_title) m_title->setRotation(m_userAngle + m_baseRotation);
    return true;
  }
  const CCutViewData* data = CurrentCutViewData();
  m_insertion = m_sampled;
  double scale = m_view->getScaleFactor();
  if (data) {
    m_baseRotation = data->dragStart;
    m_view->setInsertPointKind(static_cast<TZCut::TzInsertPoints>(data->insertPoints));
    m_view->setScaleFactor(data->scale);
    scale = data->scale;
  }
  m_view->setDragging(true);
  m_view->setJig(m_insertion, m_userAngle + m_baseRotation, m_mirror);
  m_view->placeCut2dScratch(scale);
  return true;
}

OdDbEntity* YlRcCutViewJig::entity() const {
  if (m_stage >= 2 && m_title) return m_title;
  return m_view.get();
}

bool MakeCutViewTitle(YlRcCutViewJig* jig) {
  const CCutViewData* data = CurrentCutViewData();
  if (!jig || !data || !data->showName || !data->description[0]) return false;
  OdDbObjectId style;
  if (!titleStyle(*data, style)) return false;
  const OdDbObjectId layer = CutViewTitleLayer(data->descriptionLayer);
  jig->m_view->setDescFormat(data->descFormat);
  jig->m_view->setCutDescription(data->description);
  jig->m_view->setCutDescriptionName(data->descriptionName);
  OdDbTextPtr title = OdDbText::createObject();
  OdString text;
  text.format(u"%s %s", data->description, data->descriptionName);
  title->setPosition(OdGePoint3d::kOrigin);
  title->setTextString(text);
  title->setTextStyle(style);
  title->setHeight(data->textHeight);
  title->setRotation(0.0);
  if (!layer.isNull()) title->setLayer(layer);
  title->setWidthFactor(data->textWidthFactor);
  jig->m_title = title.detach();
  g_draggedTitle = jig->m_title;
  return true;
}

namespace {

// A stage: prompt and drag unless the point was given; false when refused. Enter at an angle is the last
// angle, taken by the sampler.
// The stages take no text but their point or angle: an answer that is neither is refused with the host's words
// and asked again, as the host asks again at its own prompts, rather than dropping the whole view.
OvEdJig::DragStatus dragReading(YlRcCutViewJig* jig, bool angle) {
  for (;;) {
    const OvEdJig::DragStatus status = jig->drag();
    if (status != OvEdJig::kOther) return status;
    ovPrintf(angle ? u"Requires valid numeric angle or second point.\n" : u"Invalid point.\n");
  }
}

bool dragStage(YlRcCutViewJig* jig, int32_t stage, const OdString& prompt, bool given) {
  jig->m_stage = stage;
  if (given) return true;
  jig->setDispPrompt(prompt.c_str());
  const OvEdJig::DragStatus status = dragReading(jig, stage == 1 || stage == 3);
  return status == OvEdJig::kNormal || ((stage == 1 || stage == 3) && status == OvEdJig::kNull);
}

// A text under the title, with its style, height, rotation, layer and width factor; its id (null when it
// could not be added).
OdDbObjectId addTextUnder(const OdDbText* title, OdDbText* text, const OdGePoint3d& at) {
  text->setPosition(at);
  text->setTextStyle(title->textStyle());
  text->setHeight(title->height());
  text->setRotation(title->rotation());
  if (!title->layerId().isNull()) text->setLayer(title->layerId());
  text->setWidthFactor(title->widthFactor());
  OdDbObjectId id;
  if (AppendEntityToSpace(text, id, u"*Model_Space", 1) != 0) return OdDbObjectId();
  return id;
}

// A title laid over what the view shows goes under it: the title's top half its height below the lowest
// point of the view's content, measured along the title's own up direction; a title clear of it stays.
void keepTitleClear(const YlRcCutView* view, OdDbText* title) {
  OdGeExtents3d content, own;
  if (view->getGeomExtents(content) != eOk || !content.isValidExtents()) return;
  if (title->getGeomExtents(own) != eOk || !own.isValidExtents()) return;
  const OdGePoint3d& c0 = content.minPoint();
  const OdGePoint3d& c1 = content.maxPoint();
  const OdGePoint3d& t0 = own.minPoint();
  const OdGePoint3d& t1 = own.maxPoint();
  if (t1.x <= c0.x || t0.x >= c1.x || t1.y <= c0.y || t0.y >= c1.y) return;
  const OdGeVector3d up = OdGeVector3d(OdGeVector3d::kYAxis).rotateBy(title->rotation(), title->normal());
  double contentLow = HUGE_VAL, titleHigh = -HUGE_VAL;
  for (const double x : {c0.x, c1.x})
    for (const double y : {c0.y, c1.y}) contentLow = std::min(contentLow, OdGeVector3d(x, y, 0.0).dotProduct(up));
  for (const double x : {t0.x, t1.x})
    for (const double y : {t0.y, t1.y}) titleHigh = std::max(titleHigh, OdGeVector3d(x, y, 0.0).dotProduct(up));
  const double move = titleHigh - contentLow + 0.5 * title->height();
  if (move > 0.0 && std::isfinite(move)) title->setPosition(title->position() - up * move);
}

}  // namespace

namespace {

// A new image pictures its element's cut and lies where that cut lies, as a bar cut lies on its bar's
// layer: freezing the concrete layer hides the section too. Without the cut, the drawing's current layer.
void giveImageItsLayer(OdDbEntity* image) {
  if (OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr)
    image->setDatabaseDefaults(db);
  YlRcFormworkCut2d* picture = YlRcFormworkCut2d::cast(image).get();
  if (!picture) return;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(picture->get3dCut(), OdDb::kForRead);
  if (cut.openStatus() != eOk || cut.object()->layerId().isNull()) return;
  // The image alone: its cut keeps its own properties.
  picture->setLayer(cut.object()->layerId(), false);
}

}  // namespace

void YlRcCutView::appendCut2dScratch() {
  for (void* entry : m_cut2dScratch) {
    OdDbEntity* image = static_cast<OdDbEntity*>(entry);
    OdDbObjectId id;
    if (image) giveImageItsLayer(image);
    if (image && AppendEntityToSpace(image, id, u"*Model_Space", 1) == 0) appendCutCuts2d(id);
  }
  releaseCut2dScratch();
}

int32_t DragCutView(YlRcCutViewJig* jig, int32_t& status, const OdGePoint3d* point) {
  status = 0;
  if (!jig) return kRefused;
  YlRcCutView* view = jig->m_view.get();
  const CCutViewData* data = CurrentCutViewData();
  jig->setSpecialCursorType(-1);
  jig->setRubberBand(true, 2);
  view->make2dCuts(nullptr);
  jig->m_stage = 0;
  if (point) {
    jig->m_sampled = *point;
    jig->update();
  } else {
    const OdString prompt = OdString(u"\n") + YlRcCutView::getStringDBConcrete(5471);
    jig->setDispPrompt(prompt.c_str());
    if (dragReading(jig, false) != OvEdJig::kNormal) return kRefused;
  }
  if (!dragStage(jig, 1, promptWith(5472, degrees(g_lastViewAngle)), point != nullptr)) return kRefused;
  g_lastViewAngle = jig->m_userAngle;
  if (g_mode != 1 && g_mode != 3) view->setProjectStyle();
  view->remakeCutView();
  view->appendCut2dScratch();
  view->setDragging(false);
  OdDbObjectId viewId;
  if (AppendEntityToSpace(view, viewId, u"*Model_Space", 0) != 0) return kRefused;
  view->setCutIdToBars();
  view->setCutIdToCuts2d();
  view->setExtentsToArray();

  if (data && MakeCutViewTitle(jig)) {
    OdDbTextPtr title(jig->m_title, kOdRxObjAttach);
    const bool placed = dragStage(jig, 2, YlRcCutView::getStringDBConcrete(5473), point != nullptr) &&
                        dragStage(jig, 3, promptWith(5474, degrees(g_lastTitleAngle)), point != nullptr);
    jig->m_title = nullptr;
    g_draggedTitle = nullptr;
    if (!placed) {
      status = kRefused;
    } else {
      keepTitleClear(view, title.get());
      OdGePoint3d at = title->position();
      const OdGeVector3d step = NextCutViewTextLine(title.get());
      at += step;
      g_lastTitleAngle = jig->m_userAngle;
      OdDbObjectId titleId;
      if (AppendEntityToSpace(title.get(), titleId, u"*Model_Space", 1) == 0) view->setTextId(titleId);
      if (data->showScale) {
        OdDbTextPtr label(new YlRcCutViewScale(at, data->scaleText, data->scale, title->textStyle(), title->height(),
                                               title->rotation()),
                          kOdRxObjAttach);
        if (!title->layerId().isNull()) label->setLayer(title->layerId());
        label->setWidthFactor(title->widthFactor());
        OdDbObjectId labelId;
        if (AppendEntityToSpace(label.get(), labelId, u"*Model_Space", 1) == 0) view->setScaleId(labelId);
        at += step;
      }
      if (data->showElement) {
        sds_regapp(u"YLRC_CUTVIEW_ELEM");
        OdChar element[201] = {};
        view->getElementDescription(data->elementName, element, 201);
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(element);
        const OdDbObjectId textId = addTextUnder(title.get(), text.get(), at);
        if (!textId.isNull()) view->setDrawElement(data->elementName, textId);
      }
    }
  }
  // The sheet stays up while the view is dragged: the format goes with the label it built.
  if (data) {
    view->setDescFormat(data->descFormat);
    view->setCutDescription(data->description);
    view->setCutDescriptionName(data->descriptionName);
  }
  return 0;
}

int32_t CreateCutView(const OdGePoint3d* point, OdDbObjectId* newViewId, bool zeroStartRotation) {
  CCutViewData* data = CurrentCutViewData();
  if (!data) return kRefused;
  const int32_t mode = g_mode;
  OdDbObjectId formworkId, cutId, madeCutId;
  if (mode == 1 || mode == 3) {
    ChooseCutFrom3dCuts(cutId);
    formworkId = CallGetActualFormwork();
  } else {
    formworkId = data->formworkId;
    cutId = data->formworkCutId;
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForWrite);
    if (formwork.openStatus() != eOk) return formwork.openStatus();
    OdDbObjectId made;
    if (formwork.object()->makeCut(data->cutStart, data->cutEnd, made, cutId, true, false, true) != 0) {
      made = OdDbObjectId();
      if (formwork.object()->makeCut(data->cutStart, data->cutEnd, made, cutId, true, true, true) != 0)
        made = OdDbObjectId();
    }
    // Without a new cut the view keeps none of its own: erasing it must not take the reference cut along.
    if (!made.isNull()) {
      giveMadeCutALayer(made, cutId);
      cutId = madeCutId = made;
    }
  }
  // A cut without a depth (none, or the unset one of a formwork cut) makes no view: its depth plane would
  // have no place.
  if (data->depthVector.isZeroLength() || !std::isfinite(data->depthVector.length())) {
    eraseMadeCut(madeCutId);
    return kRefused;
  }
  // The depth goes on the view's own cut; a cut the formwork already had keeps its depth, which its plan
  // and every other view of it show.
  int32_t depth = 0;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() != eOk)
      depth = static_cast<int32_t>(cut.openStatus());
    else if (mode == 1 || mode == 3 || !madeCutId.isNull())
      depth = cut.object()->setCutDepth(data->depthVector);
  }
  if (depth != 0) {
    eraseMadeCut(madeCutId);
    return depth;
  }
  YlRcCutViewPtr view(new YlRcCutView(formworkId, cutId, madeCutId, data->cutName,
                                      static_cast<TZCut::TzInsertPoints>(data->insertPoints), data->scale),
                      kOdRxObjAttach);
  if (mode == 3)
    view->setProjectStyle(static_cast<Mobrel::TzDrawCutType>(data->barDrawType),
                          static_cast<Mobrel::TzDrawCutDiameter>(data->barDrawDiameter),
                          static_cast<Mobrel::TzDrawCutChoice>(data->barDrawChoice1),
                          static_cast<Mobrel::TzDrawCutChoice>(data->barDrawChoice2));
  view->setDescFormat(data->descFormat);
  view->setCutDescriptionLayer(data->descriptionLayer);
  if (view->setCut(OdGePlane(data->cutPlane), OdGeVector3d(data->depthVector), false) != 0) {
    eraseBarCuts(view.get());
    eraseMadeCut(madeCutId);
    return kRefused;
  }
  int32_t titleStatus = 0;
  {
    YlRcCutViewJig jig(view.get(), zeroStartRotation ? 0.0 : data->dragStart);
    if (DragCutView(&jig, titleStatus, point) != 0) {
      eraseBarCuts(view.get());
      eraseMadeCut(madeCutId);
      if (!view->objectId().isNull()) view->erase(true);
      return kRefused;
    }
  }
  if (mode == 2) view->makeCutViewMark();
  if (newViewId) *newViewId = view->objectId();
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForWrite);
    if (formwork.openStatus() == eOk) formwork.object()->appendCutView(view->objectId());
  }
  view->makeTransMatrix(nullptr);
  view->setVisibility(OdDb::kVisible);
  view->downgradeOpen();
  return 0;
}

std::uint8_t ChangeText() {
  if (!g_draggedTitle) return 1;
  const CCutViewData* data = CurrentCutViewData();
  if (!data) return 1;
  OdDbObjectId style;
  if (!titleStyle(*data, style)) return 0;
  const OdDbObjectId layer = CutViewTitleLayer(data->descriptionLayer);
  OdString text;
  text.format(u"%s %s", data->description, data->descriptionName);
  g_draggedTitle->setWidthFactor(data->textWidthFactor);
  g_draggedTitle->setHeight(data->textHeight);
  g_draggedTitle->setTextString(text);
  g_draggedTitle->setTextStyle(style);
  if (!layer.isNull()) g_draggedTitle->setLayer(layer);
  return 1;
}

// ---- the element link

namespace {
const char16_t kElementApp[] = u"YLRC_CUTVIEW_ELEM";
}

Orva::ErrorStatus YlRcCutView::getDrawElement(OdChar* name, int size, OdDbObjectId& textId) const {
  assertReadEnabled();
  OdResBufPtr link = xData(kElementApp);
  if (link.isNull()) return 126;
  if (name && size > 0) name[0] = u'\0';
  textId = OdDbObjectId();
  OdDbDatabase* db = database() ? database() : workingDb();
  bool named = false, linked = false;
  for (OdResBufPtr rb = link->next(); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1000 && !named) {
      named = true;
      const OdString& text = rb->getString();
      if (!text.isEmpty() && name && size > 0) {
        const int n = std::min(text.getLength(), size - 1);
        for (int i = 0; i < n; ++i) name[i] = text.c_str()[i];
        name[n] = u'\0';
      }
    } else if (rb->restype() == 1005 && !linked) {
      linked = true;
      if (db) textId = db->getOdDbObjectId(rb->getHandle());
    }
  }
  return 0;
}

void YlRcCutView::setDrawElement(const OdChar* name, const OdDbObjectId& textId) {
  assertWriteEnabled();
  sds_regapp(kElementApp);
  // The host registers in the current drawing; a view of another drawing needs it in its own.
  if (OdDbDatabase* db = database()) db->newRegApp(kElementApp);
  sds_resbuf* list = name ? sds_buildlist(1001, kElementApp, 1000, name, 1005, textId.getHandle().ascii().c_str(), 0)
                          : sds_buildlist(1001, kElementApp, 0);
  OdResBufPtr chain = ConvertResbufSDSToOd(list, workingDb());
  sds_relrb(list);
  if (!chain.isNull()) setXData(chain.get());
}

void FillCutViewGeometry(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& depth,
                         const OdGePoint3d& middle, int32_t dragStatus, const OdGeMatrix3d& x) {
  CCutViewData* data = CurrentCutViewData();
  if (!data) return;
  const double twoPi = 2.0 * OdaPI;
  sds_point start{p1.x, p1.y, p1.z}, end{p2.x, p2.y, p2.z}, mid{middle.x, middle.y, middle.z},
      dep{depth.x, depth.y, depth.z};
  const double lineAngle = sds_angle(start, end);
  double a = sds_angle(mid, dep) - lineAngle;
  while (a < 0.0) a += twoPi;
  while (a >= twoPi) a -= twoPi;
  const double side = a > OdaPI ? -1.0 : 1.0;
  // The depth point on the perpendicular through the middle, at its distance from the middle.
  sds_polar(mid, lineAngle + side * OdaPI / 2.0, middle.distanceTo(depth), dep);
  sds_point world[4];
  const sds_real* ucs[4] = {start, end, mid, dep};
  for (int i = 0; i < 4; ++i) {
    world[i][0] = ucs[i][0];
    world[i][1] = ucs[i][1];
    world[i][2] = ucs[i][2];
    ovdbUcs2Wcs(ucs[i], world[i], false);
  }
  OdGePoint3d points[4];
  for (int i = 0; i < 4; ++i) points[i].set(world[i][0], world[i][1], world[i][2]);
  const bool noDepth = dragStatus == 5000;
  data->pickedCutStart = points[0];
  data->pickedCutEnd = points[1];
  data->pickedDepthVector = noDepth ? OdGeVector3d::kIdentity : points[3] - points[2];
  for (OdGePoint3d& point : points) point.transformBy(x);
  data->cutStart = points[0];
  data->cutEnd = points[1];
  data->depthVector = noDepth ? OdGeVector3d::kIdentity : points[3] - points[2];

  PvReoDbObjectPointer<YlRcFormworkCut> cut(data->formworkCutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return;
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis, zAxis;
  cut.object()->getCoordSystem(origin, xAxis, yAxis, zAxis);
  const OdGeVector3d line = data->cutEnd - data->cutStart;
  // The side of the depth decides, not its direction: drawn in a tilted UCS it has a part along the cut's Z.
  if (data->depthVector.dotProduct(line.crossProduct(zAxis)) > 0.0)
    data->cutPlane.set(data->cutStart, zAxis, line);
  else
    data->cutPlane.set(data->cutStart, line, zAxis);
}
