// The graphics system's interfaces (neutral bodies) and the kit's device, view, model and module.
#include "GsBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "DbCmColor.h"
#include "GiDrawable.h"
#include "Ge/GeScale3d.h"

// ---------------------------------------------------------------- interfaces

void OdGsView::setViewport(const OdGePoint2d&, const OdGePoint2d&) {}
void OdGsView::getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  lowerLeft.set(0.0, 0.0);
  upperRight.set(1.0, 1.0);
}
// Built on the integer rectangle, so a view that keeps fractional edges has to override this one
// too.
void OdGsView::getViewport(OdGsDCRectDouble& screenRect) const {
  OdGsDCRect r;
  getViewport(r);
  screenRect = OdGsDCRectDouble(double(r.m_min.x), double(r.m_max.x), double(r.m_min.y), double(r.m_max.y));
}
OdGsDevice* OdGsView::device() const { return nullptr; }
void OdGsView::clientViewInfo(OdGsClientViewInfo& info) const { info = OdGsClientViewInfo(); }
void OdGsView::setView(const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&, double, double, Projection) {}
OdGePoint3d OdGsView::position() const { return OdGePoint3d(0.0, 0.0, 1.0); }
OdGePoint3d OdGsView::target() const { return OdGePoint3d::kOrigin; }
OdGeVector3d OdGsView::upVector() const { return OdGeVector3d::kYAxis; }
double OdGsView::fieldWidth() const { return 1.0; }
double OdGsView::fieldHeight() const { return 1.0; }
bool OdGsView::isPerspective() const { return false; }
void OdGsView::zoom(double) {}
OdGeMatrix3d OdGsView::viewingMatrix() const { return OdGeMatrix3d(); }
OdGeMatrix3d OdGsView::projectionMatrix() const { return OdGeMatrix3d(); }
OdGeMatrix3d OdGsView::screenMatrix() const { return OdGeMatrix3d(); }
// The rightmost matrix applies first: world to eye, eye to the [-1, 1] range, then to device
// pixels.
OdGeMatrix3d OdGsView::worldToDeviceMatrix() const { return screenMatrix() * projectionMatrix() * viewingMatrix(); }
// Takes the smaller and larger edge on each axis, so a rectangle whose minimum and maximum are
// swapped still works. Points on the edge count as inside.
bool OdGsView::pointInViewport(const OdGePoint2d& p) const {
  OdGsDCRectDouble r;
  getViewport(r);
  return p.x >= std::min(r.m_min.x, r.m_max.x) && p.x <= std::max(r.m_min.x, r.m_max.x) &&
         p.y >= std::min(r.m_min.y, r.m_max.y) && p.y <= std::max(r.m_min.y, r.m_max.y);
}
void OdGsView::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelArea, bool) const {
  pixelArea.set(1.0, 1.0);
}
void OdGsView::viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  lowerLeft.set(0.0, 0.0);
  upperRight.set(0.0, 0.0);
}
bool OdGsView::viewExtents(OdGeBoundBlock3d&) const { return false; }
void OdGsView::setVSmin(const OdGePoint3d& point) { m_vsMin = point; }
OdGePoint3d OdGsView::getVSmin() const { return m_vsMin; }
void OdGsView::setVSmax(const OdGePoint3d& point) { m_vsMax = point; }
OdGePoint3d OdGsView::getVSmax() const { return m_vsMax; }
bool OdGsView::add(OdGiDrawable*, OdGsModel*) { return false; }
bool OdGsView::erase(OdGiDrawable*) { return false; }
void OdGsView::eraseAll() {}
void OdGsView::hide() {}
void OdGsView::show() {}
bool OdGsView::isVisible() const { return true; }
void OdGsView::setViewportBorderProperties(ODCOLORREF, int) {}
void OdGsView::getViewportBorderProperties(ODCOLORREF& color, int& width) const {
  color = 0;
  width = 0;
}
void OdGsView::setViewportBorderVisibility(bool) {}
bool OdGsView::isViewportBorderVisible() const { return false; }
void OdGsView::setLineweightToDcScale(double) {}
double OdGsView::lineweightToDcScale() const { return 0.0; }
void OdGsView::setLineweightEnum(int, const OdUInt8*) {}
void OdGsView::setAlternateLinetypeScaleMultiplier(double) {}
void OdGsView::setMode(RenderMode) {}
OdGsView::RenderMode OdGsView::mode() const { return k2DOptimized; }
void OdGsView::invalidate() {}
void OdGsView::invalidate(const OdGsDCRect&) {}
bool OdGsView::isValid() const { return false; }
void OdGsView::select(const OdGsDCPoint*, int, OdGsSelectionReactor*, SelectionMode) {}

void OdGsDevice::getSize(OdGsDCRect& outputRect) const { outputRect = OdGsDCRect(); }
void OdGsDevice::invalidate() {}
void OdGsDevice::invalidate(const OdGsDCRect&) {}
bool OdGsDevice::isValid() const { return false; }
// The view list is ignored here: a device that does not override this repaints through update.
void OdGsDevice::updateFiltered(OdGsView* const*, int, OdGsDCRect* updatedRect) { update(updatedRect); }
void OdGsDevice::updateAsync(OdGsDCRect* updatedRect) { update(updatedRect); }
bool OdGsDevice::setBackgroundColor(ODCOLORREF) { return false; }
ODCOLORREF OdGsDevice::getBackgroundColor() { return 0; }
void OdGsDevice::setLogicalPalette(const ODCOLORREF*, int) {}
const ODCOLORREF* OdGsDevice::getLogicalPalette(int& numColors) const {
  numColors = 0;
  return nullptr;
}
void OdGsDevice::setUserGiContext(OdGiContext*) {}
OdGiContext* OdGsDevice::userGiContext() const { return nullptr; }
OdGsViewPtr OdGsDevice::createView(const OdGsClientViewInfo*, bool) { return OdGsViewPtr(); }
void OdGsDevice::addView(OdGsView*) {}
void OdGsDevice::insertView(int, OdGsView*) {}
bool OdGsDevice::eraseView(OdGsView*) { return false; }
bool OdGsDevice::eraseView(int) { return false; }
void OdGsDevice::eraseAllViews() {}
OdGsModelPtr OdGsDevice::createModel() { return OdGsModelPtr(); }

OdGsModel::~OdGsModel() = default;
OdGsReactor::~OdGsReactor() = default;
void OdGsReactor::viewWasCreated(OdGsView*) {}
void OdGsReactor::viewToBeDestroyed(OdGsView*) {}
void OdGsReactor::gsToBeUnloaded(OdGsModule*) {}
OdGsModule::~OdGsModule() = default;

OdSmartPtr<OdRxVariant> OdRxVariant::create() { return OdRxObjectImpl<OdRxVariant>::createObject(); }

namespace {
// Counts starts that have not yet been matched by an odgsUninitialize.
std::atomic<int> g_gsStarts{0};
}  // namespace

void odgsInitialize() { ++g_gsStarts; }
// A call when the count is already zero leaves it there, so an extra shutdown does not cancel a
// later start.
void odgsUninitialize() {
  if (g_gsStarts > 0) --g_gsStarts;
}

// ---------------------------------------------------------------- palettes and lineweights

namespace {
// Must stay in ascending order, because odgsLineweightIndex takes the last entry that is not above
// its argument.
const int kLineweights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
}  // namespace

// The table is built on the first call and kept in a static, so the returned pointer stays valid
// between calls. It has 256 entries of the form 0xRRGGBB.
const OdUInt32* odcmAcadDarkPalette() {
  static const std::vector<OdUInt32> dark = [] {
    std::vector<OdUInt32> p(256);
    for (int i = 1; i < 256; ++i) p[size_t(i)] = OdCmEntityColor::lookUpRGB(OdUInt8(i));
    // Entries 0 and 7 are set after the loop so that they override the looked-up colour: black for
    // the background and white for the default pen.
    p[0] = 0x000000u;
    p[7] = 0xFFFFFFu;
    return p;
  }();
  return dark.data();
}

// Rounds down to a listed weight: 27 gives index 7, which is weight 25. Negative weights give 0,
// and weights above 211 give the last index, 23.
int odgsLineweightIndex(int lineweight) {
  int best = 0;
  for (int i = 0; i < int(sizeof(kLineweights) / sizeof(kLineweights[0])); ++i)
    if (kLineweights[i] <= lineweight) best = i;
  return best;
}

// ---------------------------------------------------------------- view

OdGsBaseView::OdGsBaseView() = default;
// The models keep plain pointers to their views, so each root has to be detached here or a later
// model change would call a destroyed view.
OdGsBaseView::~OdGsBaseView() {
  for (Root& r : m_roots)
    if (auto* model = dynamic_cast<OdGsBaseModel*>(r.model.get())) model->detachView(this);
}

// A null info keeps the client information already held, which lets insertView bind a device
// without wiping it.
void OdGsBaseView::init(OdGsBaseDevice* device, const OdGsClientViewInfo* info) {
  m_device = device;
  if (info) m_info = *info;
}

// The viewport is kept either in device pixels or as fractions of the output, and m_ndc tells
// which form counts. A pixel viewport stays put when the output is resized.
void OdGsBaseView::setViewport(const OdGsDCRect& r) {
  m_ndc = false;
  m_dc = OdGsDCRectDouble(double(r.m_min.x), double(r.m_max.x), double(r.m_min.y), double(r.m_max.y));
  invalidate();
}
void OdGsBaseView::getViewport(OdGsDCRect& r) const {
  const OdGsDCRectDouble d = screenRect();
  r = OdGsDCRect(long(std::lround(d.m_min.x)), long(std::lround(d.m_max.x)), long(std::lround(d.m_min.y)),
                 long(std::lround(d.m_max.y)));
}
// Fractions are resolved in screenRect at each query, so this form follows the output size.
void OdGsBaseView::setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) {
  m_ndc = true;
  m_ll = lowerLeft;
  m_ur = upperRight;
  invalidate();
}
// A pixel viewport is turned into fractions of the output: 200 to 600 in an output from 0 to 800
// gives 0.25 to 0.75.
void OdGsBaseView::getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  if (m_ndc || !m_device) {
    lowerLeft = m_ll, upperRight = m_ur;
    return;
  }
  const OdGsDCRect out = m_device->outputRect();
  const double w = double(out.m_max.x - out.m_min.x), h = double(out.m_max.y - out.m_min.y);
  // An empty output would mean dividing by zero, so the last stored fractions are returned.
  if (w == 0 || h == 0) {
    lowerLeft = m_ll, upperRight = m_ur;
    return;
  }
  lowerLeft.set((m_dc.m_min.x - out.m_min.x) / w, (m_dc.m_min.y - out.m_min.y) / h);
  upperRight.set((m_dc.m_max.x - out.m_min.x) / w, (m_dc.m_max.y - out.m_min.y) / h);
}
void OdGsBaseView::getViewport(OdGsDCRectDouble& r) const { r = screenRect(); }

// The common source of the viewport in pixels for the matrices, the scale and the hit test. With
// fractions 0.25 to 0.75 of an output from 0 to 800 it gives 200 to 600. The result is not
// rounded.
OdGsDCRectDouble OdGsBaseView::screenRect() const {
  if (!m_ndc) return m_dc;
  OdGsDCRect out;
  if (m_device) out = m_device->outputRect();
  const double w = double(out.m_max.x - out.m_min.x), h = double(out.m_max.y - out.m_min.y);
  return OdGsDCRectDouble(out.m_min.x + m_ll.x * w, out.m_min.x + m_ur.x * w, out.m_min.y + m_ll.y * h,
                          out.m_min.y + m_ur.y * h);
}

OdGsDevice* OdGsBaseView::device() const { return m_device; }
void OdGsBaseView::clientViewInfo(OdGsClientViewInfo& info) const { info = m_info; }

void OdGsBaseView::setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                           double fieldWidth, double fieldHeight, Projection projection) {
  m_position = position;
  m_target = target;
  // The eye axes need a direction, so a zero up vector is replaced by Y.
  m_up = upVector.isZeroLength() ? OdGeVector3d::kYAxis : upVector;
  // Field sizes are stored without sign; pixelsPerUnit treats a zero size as not given.
  m_fieldWidth = std::fabs(fieldWidth);
  m_fieldHeight = std::fabs(fieldHeight);
  m_projection = projection;
  invalidate();
}
OdGePoint3d OdGsBaseView::position() const { return m_position; }
OdGePoint3d OdGsBaseView::target() const { return m_target; }
OdGeVector3d OdGsBaseView::upVector() const { return m_up; }
double OdGsBaseView::fieldWidth() const { return m_fieldWidth; }
double OdGsBaseView::fieldHeight() const { return m_fieldHeight; }
bool OdGsBaseView::isPerspective() const { return m_projection == kPerspective; }
// A factor of 2 halves the field and so doubles the size on screen.
void OdGsBaseView::zoom(double factor) {
  // Written as a negated comparison so that NaN is refused along with zero and negative factors.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  m_fieldWidth /= factor;
  m_fieldHeight /= factor;
  invalidate();
}

// Builds the eye axes in world space, with the origin at the target and z pointing from the target
// to the viewer, then inverts that frame to get world to eye.
OdGeMatrix3d OdGsBaseView::viewingMatrix() const {
  OdGeVector3d z = m_position - m_target;
  // With position and target equal there is no view direction, so the view looks down the Z axis.
  if (z.isZeroLength()) z = OdGeVector3d::kZAxis;
  z.normalize();
  OdGeVector3d x = m_up.crossProduct(z);
  // An up vector parallel to the view direction gives a zero cross product, so some perpendicular
  // is taken to keep the frame invertible.
  if (x.isZeroLength()) x = z.perpVector();
  x.normalize();
  // Already of unit length, since z and x are perpendicular unit vectors.
  const OdGeVector3d y = z.crossProduct(x);
  OdGeMatrix3d eyeToWorld;
  eyeToWorld.setCoordSystem(m_target, x, y, z);
  return eyeToWorld.inverse();
}

// One scale serves both axes, so shapes are not stretched. A field of 10 by 5 in 800 by 600 pixels
// allows 80 and 120; the smaller, 80, keeps the whole field visible.
double OdGsBaseView::pixelsPerUnit() const {
  const OdGsDCRectDouble r = screenRect();
  const double w = std::fabs(r.m_max.x - r.m_min.x), h = std::fabs(r.m_max.y - r.m_min.y);
  // The negated tests also catch NaN. With one usable field size that axis alone sets the scale;
  // with none the scale is 1.
  if (!(m_fieldWidth > 0) && !(m_fieldHeight > 0)) return 1.0;
  if (!(m_fieldWidth > 0)) return h / m_fieldHeight;
  if (!(m_fieldHeight > 0)) return w / m_fieldWidth;
  return std::min(w / m_fieldWidth, h / m_fieldHeight);
}

// Eye to [-1, 1] over the field as it is fitted into the rectangle.
OdGeMatrix3d OdGsBaseView::projectionMatrix() const {
  const OdGsDCRectDouble r = screenRect();
  const double s = pixelsPerUnit();
  const double w = std::fabs(r.m_max.x - r.m_min.x), h = std::fabs(r.m_max.y - r.m_min.y);
  OdGeMatrix3d m;
  // At 80 pixels per unit in 800 by 600, x is scaled by 0.2, so x = 5 lands on 1. The y factor is
  // about 0.267, so y = 2.5 reaches only 0.67 and the spare height stays empty. An axis without
  // pixels keeps factor 1.
  m.setToScaling(OdGeScale3d(w > 0 ? 2 * s / w : 1.0, h > 0 ? 2 * s / h : 1.0, 1.0));
  return m;
}

// Maps -1 and 1 to the two edges of the rectangle: for 0 to 800, -1 gives 0 and 1 gives 800. The
// differences keep their sign, so a rectangle with swapped edges mirrors that axis.
OdGeMatrix3d OdGsBaseView::screenMatrix() const {
  const OdGsDCRectDouble r = screenRect();
  OdGeMatrix3d scale, move;
  scale.setToScaling(OdGeScale3d((r.m_max.x - r.m_min.x) / 2, (r.m_max.y - r.m_min.y) / 2, 1.0));
  move.setToTranslation(OdGeVector3d((r.m_min.x + r.m_max.x) / 2, (r.m_min.y + r.m_max.y) / 2, 0.0));
  // Scaling has to come before the move, otherwise the centre would be scaled as well.
  return move * scale;
}

OdGeMatrix3d OdGsBaseView::worldToDeviceMatrix() const { return screenMatrix() * projectionMatrix() * viewingMatrix(); }

// The base version asks the virtual getViewport, so the test uses this view's exact screenRect.
bool OdGsBaseView::pointInViewport(const OdGePoint2d& p) const { return OdGsView::pointInViewport(p); }

// The point is ignored: the scale is the same everywhere in the view and on both axes.
void OdGsBaseView::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelArea, bool) const {
  const double s = pixelsPerUnit();
  pixelArea.set(s, s);
}

// Takes two opposite corners of the device's whole output, not of this view's rectangle, and
// expresses them in eye coordinates.
void OdGsBaseView::viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  OdGsDCRect out;
  if (m_device) out = m_device->outputRect();
  const OdGeMatrix3d toEye = worldToDeviceMatrix().inverse() ;
  OdGePoint3d a(double(out.m_min.x), double(out.m_min.y), 0.0), b(double(out.m_max.x), double(out.m_max.y), 0.0);
  a = toEye * a, b = toEye * b;
  // Back to eye coordinates: the inverse above is device to world.
  a = viewingMatrix() * a, b = viewingMatrix() * b;
  // A mirrored axis can swap the corners, so they are sorted again on each axis.
  lowerLeft.set(std::min(a.x, b.x), std::min(a.y, b.y));
  upperRight.set(std::max(a.x, b.x), std::max(a.y, b.y));
}

// Returns false for a null drawable or one that is already a root, even under another model. The
// model may be null; only a kit model is told about the view and given a node for the drawable.
bool OdGsBaseView::add(OdGiDrawable* sceneGraph, OdGsModel* model) {
  if (!sceneGraph) return false;
  for (const Root& r : m_roots)
    if (r.drawable.get() == sceneGraph) return false;
  m_roots.push_back(Root{OdGiDrawablePtr(sceneGraph), OdSmartPtr<OdGsModel>(model)});
  if (auto* base = dynamic_cast<OdGsBaseModel*>(model)) {
    base->attachView(this);
    base->ensureNode(sceneGraph);
  }
  invalidate();
  return true;
}

bool OdGsBaseView::erase(OdGiDrawable* sceneGraph) {
  for (auto it = m_roots.begin(); it != m_roots.end(); ++it) {
    if (it->drawable.get() != sceneGraph) continue;
    // The model is reached through the root, so it has to be detached before the root and its
    // reference go. One detach matches the one attach made in add.
    if (auto* base = dynamic_cast<OdGsBaseModel*>(it->model.get())) base->detachView(this);
    m_roots.erase(it);
    invalidate();
    return true;
  }
  return false;
}

// Each pass removes exactly one root, since add refuses duplicates, so the loop ends with the list
// empty.
void OdGsBaseView::eraseAll() {
  while (!m_roots.empty()) erase(m_roots.back().drawable.get());
}

void OdGsBaseView::hide() { m_visible = false, invalidate(); }
void OdGsBaseView::show() { m_visible = true, invalidate(); }
bool OdGsBaseView::isVisible() const { return m_visible; }
void OdGsBaseView::setViewportBorderProperties(ODCOLORREF color, int width) {
  m_borderColor = color;
  // A width below 1 is raised to 1; hiding the border is done with the visibility flag.
  m_borderWidth = std::max(1, width);
}
void OdGsBaseView::getViewportBorderProperties(ODCOLORREF& color, int& width) const {
  color = m_borderColor;
  width = m_borderWidth;
}
void OdGsBaseView::setViewportBorderVisibility(bool visible) { m_border = visible; }
bool OdGsBaseView::isViewportBorderVisible() const { return m_border; }
// Setting a scale discards the table given to setLineweightEnum, so a table has to be set after
// the scale to stay in force.
void OdGsBaseView::setLineweightToDcScale(double scale) {
  m_lineweightScale = scale;
  m_lineweights.clear();
}
double OdGsBaseView::lineweightToDcScale() const { return m_lineweightScale; }
void OdGsBaseView::setLineweightEnum(int numLineweights, const OdUInt8* lineweights) {
  // A null pointer or a count of zero or less gives an empty range, which clears the table.
  m_lineweights.assign(lineweights, lineweights + (lineweights && numLineweights > 0 ? numLineweights : 0));
}
void OdGsBaseView::setMode(RenderMode mode) { m_mode = mode; }
OdGsView::RenderMode OdGsBaseView::mode() const { return m_mode; }
// Also marks the device invalid, because the device's picture includes this view.
void OdGsBaseView::invalidate() {
  m_valid = false;
  if (m_device) m_device->invalidate();
}
void OdGsBaseView::invalidate(const OdGsDCRect&) { invalidate(); }
bool OdGsBaseView::isValid() const { return m_valid; }

// ---------------------------------------------------------------- model

class OdGsBaseModel::Node : public OdGsCache {
public:
  OdGsBaseModel* owner = nullptr;
  const OdGiDrawable* drawable = nullptr;
  // Gives null once the model is destroyed, because its destructor clears owner.
  OdGsModel* model() const override { return owner; }
  // Removes the node from its model's map. The node may be destroyed by that, so no member may be
  // touched after the erase.
  void setDrawableNull() override {
    if (owner && drawable) owner->m_nodes.erase(drawable);  // the last reference may go here
  }
};

OdGsBaseModel::OdGsBaseModel() = default;
OdGsBaseModel::~OdGsBaseModel() {
  for (auto& [drawable, node] : m_nodes) {
    // Someone else may still hold the node, so it is cut loose first; a later setDrawableNull then
    // does nothing.
    static_cast<Node*>(node.get())->owner = nullptr;
    // The keys are plain pointers that are followed here, so an entry must leave the map before
    // its drawable dies. The comparison spares a node that belongs to another model.
    if (drawable->gsNode() == node.get()) const_cast<OdGiDrawable*>(drawable)->setGsNode(nullptr);
  }
}

// Does nothing for a null drawable or one that already has a node here.
void OdGsBaseModel::ensureNode(OdGiDrawable* drawable) {
  if (!drawable || m_nodes.count(drawable)) return;
  OdSmartPtr<Node> node = OdRxObjectImpl<Node>::createObject();
  node->owner = this;
  node->drawable = drawable;
  m_nodes.emplace(drawable, node);
  // A drawable shown by two models has a node in each map but carries the first one, so an
  // existing node is not replaced.
  if (!drawable->gsNode()) drawable->setGsNode(node.get());
}

void OdGsBaseModel::dropNode(OdGiDrawable* drawable) {
  auto it = m_nodes.find(drawable);
  if (it == m_nodes.end()) return;
  // Clears the drawable's pointer before the map entry goes, since the erase may destroy the node
  // it points to.
  if (drawable->gsNode() == it->second.get()) drawable->setGsNode(nullptr);
  m_nodes.erase(it);
}

void OdGsBaseModel::onAdded(OdGiDrawable* added, OdGiDrawable*) {
  if (added) ensureNode(added);
  invalidate();
}
void OdGsBaseModel::onModified(OdGiDrawable*, OdGiDrawable*) { invalidate(); }
// A highlight may be filed under the drawable's address or its database id, so both keys are
// removed. Otherwise a new object at the same address could appear highlighted.
void OdGsBaseModel::onErased(OdGiDrawable* erased, OdGiDrawable*) {
  if (erased) {
    dropNode(erased);
    m_highlighted.erase(erased);
    if (erased->isPersistent()) m_highlighted.erase(erased->id());
  }
  invalidate();
}

// The key is the persistent id if there is one, else the transient drawable's address. The view is
// ignored, so the highlight holds for the whole model. Highlights are not counted: one call with
// doIt false undoes several with true.
void OdGsBaseModel::highlight(const OdGiPathNode& path, bool doIt, const OdGsView*) {
  const void* key = path.persistentDrawableId() ? static_cast<const void*>(path.persistentDrawableId())
                                                 : static_cast<const void*>(path.transientDrawable());
  if (!key) return;
  if (doIt) m_highlighted.insert(key);
  else m_highlighted.erase(key);
  invalidate();
}

bool OdGsBaseModel::isHighlighted(OdDbStub* id, const OdGiDrawable* drawable) const {
  // Skips the lookups in the usual case of no highlights at all.
  if (m_highlighted.empty()) return false;
  return (id && m_highlighted.count(id)) || (drawable && m_highlighted.count(drawable));
}

// Raises the change count and passes the news on to each attached view, which in turn marks its
// device invalid.
void OdGsBaseModel::invalidate() {
  ++m_changes;
  for (auto& [view, count] : m_views) view->invalidate();
}
// Counts one for each root that a view shows from this model. A view with three such roots is
// listed once, with count 3, and is invalidated once per change.
void OdGsBaseModel::attachView(OdGsView* view) { ++m_views[view]; }
// The view leaves the map only when its last root is detached; an unknown view is ignored.
void OdGsBaseModel::detachView(OdGsView* view) {
  auto it = m_views.find(view);
  if (it != m_views.end() && --it->second <= 0) m_views.erase(it);
}

// ---------------------------------------------------------------- device

OdGsBaseDevice::OdGsBaseDevice() : m_properties(odrxCreateRxDictionary()) {
  // Both names exist from the start with a 64-bit zero, so callers can look them up and fill in
  // values before any window is known.
  for (const char16_t* name : {u"WindowHWND", u"WindowHDC"}) {
    OdRxVariantPtr value = OdRxVariant::create();
    value->setInt64(0);
    m_properties->putAt(OdString(name), value);
  }
}

// Goes through eraseView, so the module's reactors hear of each view; the module must therefore
// still exist.
OdGsBaseDevice::~OdGsBaseDevice() { eraseAllViews(); }

void OdGsBaseDevice::setOutputRect(const OdGsDCRect& outputRect) {
  m_output = outputRect;
  invalidate();
}
void OdGsBaseDevice::onSize(const OdGsDCRect& outputRect) {
  m_size = outputRect;
  m_sized = true;
  invalidate();
}
// Once onSize has been called its rectangle wins for good, even over a later setOutputRect.
OdGsDCRect OdGsBaseDevice::outputRect() const { return m_sized ? m_size : m_output; }
void OdGsBaseDevice::getSize(OdGsDCRect& outputRect) const { outputRect = this->outputRect(); }
void OdGsBaseDevice::invalidate() { m_valid = false; }
void OdGsBaseDevice::invalidate(const OdGsDCRect&) { m_valid = false; }
bool OdGsBaseDevice::isValid() const { return m_valid; }
int OdGsBaseDevice::numViews() const { return int(m_views.size()); }
OdGsView* OdGsBaseDevice::viewAt(int viewIndex) {
  return viewIndex >= 0 && viewIndex < numViews() ? m_views[size_t(viewIndex)].get() : nullptr;
}
// Hands out the device's own dictionary, so changes made by the caller are what integerProperty
// reads.
OdRxDictionaryPtr OdGsBaseDevice::properties() { return m_properties; }

// A missing entry, or one that is not a variant, reads as 0.
OdInt64 OdGsBaseDevice::integerProperty(const OdString& name) const {
  OdRxVariantPtr value = OdRxVariant::cast(m_properties->getAt(name).get());
  return value.isNull() ? 0 : value->getInt64();
}

bool OdGsBaseDevice::setBackgroundColor(ODCOLORREF color) {
  m_background = color;
  invalidate();
  return true;
}
ODCOLORREF OdGsBaseDevice::getBackgroundColor() { return m_background; }
void OdGsBaseDevice::setLogicalPalette(const ODCOLORREF* logicalPalette, int numColors) {
  // A null pointer or a count of zero or less empties the palette, and paletteRgb then uses the
  // built-in tables.
  m_palette.assign(logicalPalette, logicalPalette + (logicalPalette && numColors > 0 ? numColors : 0));
  invalidate();
}
// The pointer leads into the device's own storage and holds until the next setLogicalPalette.
const ODCOLORREF* OdGsBaseDevice::getLogicalPalette(int& numColors) const {
  numColors = int(m_palette.size());
  return m_palette.empty() ? nullptr : m_palette.data();
}

OdUInt32 OdGsBaseDevice::paletteRgb(int index) const {
  if (index >= 0 && index < int(m_palette.size())) {
    const ODCOLORREF c = m_palette[size_t(index)];
    // Turns a value with red in the low byte into 0xRRGGBB: pure red 0x0000FF becomes 0xFF0000.
    return (OdUInt32(ODGETRED(c)) << 16) | (OdUInt32(ODGETGREEN(c)) << 8) | ODGETBLUE(c);
  }
  // The weighted brightness of the background picks the built-in table: white gives 255 and the
  // light palette, black gives 0 and the dark one. This also serves indices beyond a short logical
  // palette.
  const double lum = 0.299 * ODGETRED(m_background) + 0.587 * ODGETGREEN(m_background) + 0.114 * ODGETBLUE(m_background);
  const OdUInt32* p = lum > 128 ? odcmAcadLightPalette() : odcmAcadDarkPalette();
  // An index outside 0 to 255 is drawn as colour 7.
  return p[index >= 0 && index < 256 ? index : 7];
}

void OdGsBaseDevice::setUserGiContext(OdGiContext* userGiContext) { m_context = userGiContext; }
OdGiContext* OdGsBaseDevice::userGiContext() const { return m_context; }

// The view is bound to the device but not placed in its list; it is painted only after addView or
// insertView.
OdGsViewPtr OdGsBaseDevice::createView(const OdGsClientViewInfo* viewInfo, bool) {
  OdSmartPtr<OdGsBaseView> view = OdRxObjectImpl<OdGsBaseView>::createObject();
  view->init(this, viewInfo);
  // Comes after init, so that a reactor asking the new view for its device gets an answer.
  if (auto* module = dynamic_cast<OdGsBaseModule*>(m_module)) module->fireViewWasCreated(view.get());
  return OdGsViewPtr(view.get());
}

void OdGsBaseDevice::addView(OdGsView* view) { insertView(numViews(), view); }
void OdGsBaseDevice::insertView(int viewIndex, OdGsView* view) {
  if (!view) return;
  // Binds a view that has no device yet; one that already has a device keeps it.
  if (auto* base = dynamic_cast<OdGsBaseView*>(view); base && !base->baseDevice()) base->init(this, nullptr);
  // Positions outside the list are moved to its nearest end, so a negative index puts the view
  // first and a large one puts it last.
  viewIndex = std::clamp(viewIndex, 0, numViews());
  m_views.insert(m_views.begin() + viewIndex, OdGsViewPtr(view));
  invalidate();
}
// Removes the first entry that matches the pointer and returns false if there is none.
bool OdGsBaseDevice::eraseView(OdGsView* view) {
  for (int i = 0; i < numViews(); ++i)
    if (m_views[size_t(i)].get() == view) return eraseView(i);
  return false;
}
bool OdGsBaseDevice::eraseView(int viewIndex) {
  if (viewIndex < 0 || viewIndex >= numViews()) return false;
  // This reference keeps the view alive until the function returns, after the list has let go of
  // it.
  OdGsViewPtr view = m_views[size_t(viewIndex)];
  // Reactors are told while the view is still in the list, so they can still find it on the
  // device.
  if (auto* module = dynamic_cast<OdGsBaseModule*>(m_module)) module->fireViewToBeDestroyed(view.get());
  m_views.erase(m_views.begin() + viewIndex);
  invalidate();
  return true;
}
void OdGsBaseDevice::eraseAllViews() {
  while (numViews() > 0) eraseView(numViews() - 1);
}

OdGsModelPtr OdGsBaseDevice::createModel() {
  // With a module the model comes from its createModel, so a derived module can supply its own
  // kind; without one a plain kit model is made.
  if (m_module) return m_module->createModel(0);
  return OdGsModelPtr(OdRxObjectImpl<OdGsBaseModel>::createObject().get());
}

// Common to the full and the filtered update. It starts from an empty paint list, sets size and
// background, lets the views add to the list in the given order, and then presents it.
void OdGsBaseDevice::paintViews(const std::vector<OdGsView*>& views) {
  m_paint = OdGsPaintList();
  const OdGsDCRect out = outputRect();
  // The output rectangle may run from a larger to a smaller coordinate, so the size is taken
  // without sign.
  m_paint.width = int(std::labs(out.m_max.x - out.m_min.x));
  m_paint.height = int(std::labs(out.m_max.y - out.m_min.y));
  // With a logical palette, entry 0 is the background; without one, the background colour below
  // replaces this value.
  m_paint.background = paletteRgb(0);
  if (m_palette.empty())
    m_paint.background = (OdUInt32(ODGETRED(m_background)) << 16) | (OdUInt32(ODGETGREEN(m_background)) << 8) |
                         ODGETBLUE(m_background);
  for (OdGsView* view : views)
    if (auto* base = dynamic_cast<OdGsBaseView*>(view); base && base->isVisible()) base->vectorize(m_paint);
  ++m_updates;
  present(m_paint);
  // Set last: if present throws, the device is not marked as up to date.
  m_valid = true;
}

// The rectangle is neither read nor filled in; each update repaints the whole output.
void OdGsBaseDevice::update(OdGsDCRect*) {
  std::vector<OdGsView*> views;
  for (const OdGsViewPtr& v : m_views) views.push_back(v.get());
  paintViews(views);
}
void OdGsBaseDevice::updateFiltered(OdGsView* const* views, int numViews, OdGsDCRect*) {
  std::vector<OdGsView*> chosen;
  // Walks the device's own list, so the painting order stays that of the device, and views it does
  // not hold are ignored. With a null list nothing is chosen, and a bare background is presented.
  for (const OdGsViewPtr& v : m_views)
    if (views && std::find(views, views + std::max(0, numViews), v.get()) != views + std::max(0, numViews))
      chosen.push_back(v.get());
  paintViews(chosen);
}
// Runs the update at once and returns when it is done.
void OdGsBaseDevice::updateAsync(OdGsDCRect* updatedRect) { update(updatedRect); }

// ---------------------------------------------------------------- module

OdGsBaseModule::OdGsBaseModule() = default;
OdGsBaseModule::~OdGsBaseModule() = default;
OdGsModelPtr OdGsBaseModule::createModel(int kind) {
  OdSmartPtr<OdGsBaseModel> model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  model->setKind(kind);
  return OdGsModelPtr(model.get());
}
// The list holds a smart pointer to the reactor. One added twice is told twice and has to be
// removed twice.
void OdGsBaseModule::addReactor(OdGsReactor* reactor) {
  if (reactor) m_reactors.push_back(OdGsReactorPtr(reactor));
}
void OdGsBaseModule::removeReactor(OdGsReactor* reactor) {
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(), [&](const OdGsReactorPtr& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}
void OdGsBaseModule::initApp() { odgsInitialize(); }
void OdGsBaseModule::uninitApp() {
  // Reactors hear of the unload while the module still stands; a reactor may remove itself.
  const std::vector<OdGsReactorPtr> reactors = m_reactors;
  for (const OdGsReactorPtr& r : reactors) r->gsToBeUnloaded(this);
  // Cleared only after the notices, so reactors are still registered while they hear them.
  m_reactors.clear();
  odgsUninitialize();
}
// Works on a copy of the list, so a reactor may add or remove reactors while it is being called.
// One removed during the round is still told this time, and the copy keeps it alive until then.
void OdGsBaseModule::fireViewWasCreated(OdGsView* view) {
  const std::vector<OdGsReactorPtr> reactors = m_reactors;
  for (const OdGsReactorPtr& r : reactors) r->viewWasCreated(view);
}
// Called by eraseView before the view leaves the device; the copied list serves the same purpose
// as for creation.
void OdGsBaseModule::fireViewToBeDestroyed(OdGsView* view) {
  const std::vector<OdGsReactorPtr> reactors = m_reactors;
  for (const OdGsReactorPtr& r : reactors) r->viewToBeDestroyed(view);
}
