/*
 * Mirrors the drawing's image definitions and their instances in a tree control and carries
 * property values between the drawing, the items and the caller. An object hangs on its tree item
 * as item data, and parents and children find one another through the tree. A CRasterTree has to
 * exist first, since its constructor sets the control the items use; createDrawingItem then builds
 * and reads the whole tree. setProperties changes the items alone and writeToDrawing stores what
 * is marked modified, while setState with apply acts on the drawing at once. Instances report
 * state changes to their definition, which loads or unloads its image.
 */
#include "RasterTree.h"

#include <cmath>
#include <cstdlib>

#include "CResBuf.h"
#include "ImageObjects.h"
#include "RasterApplication.h"
#include "sds_app.h"
#include "win/text.h"

namespace {

CTreeCtrlWrapper* g_tree = nullptr;

constexpr double kTolerance = 1e-4;
// The order matters: initImageList adds the icons in this sequence and setIcon takes the resulting
// position, so 132 is position 0 and 137 position 9.
const int kIconResources[10] = {132, 103, 131, 133, 135, 136, 134, 109, 105, 137};

bool sameDouble(double other, double own) { return IsNearlyEqual(own, other, kTolerance); }
// A mask field that excludes: nonzero (a NaN counts as nonzero).
bool excludes(double field) { return !(field == 0.0); }
bool excludes(int32_t field) { return field != 0; }

// The group code decides which member of resval holds the value, so these tests guard the reads in
// readFromDrawing. They accept null, which lets a chain of rbnext be tested without separate
// checks.
bool isPoint(const sds_resbuf* rb) { return rb && rb->restype >= 10 && rb->restype <= 18; }
bool isObjectId(const sds_resbuf* rb) { return rb && rb->restype >= 330 && rb->restype <= 369; }
bool isInteger(const sds_resbuf* rb)
{
    return rb && ((rb->restype >= 60 && rb->restype <= 79) || (rb->restype >= 270 && rb->restype <= 289) ||
                  (rb->restype >= 170 && rb->restype <= 179));
}

// The three items from group 281 on: brightness, contrast and fade; null unless all three are there.
sds_resbuf* displayItems(const CResBuf& list)
{
    sds_resbuf* brightness = list.Find(281);
    if (!brightness || !isInteger(brightness->rbnext) || !isInteger(brightness->rbnext->rbnext)) return nullptr;
    return brightness;
}

}  // namespace

CTreeCtrlWrapper* CurrentTreeControl() { return g_tree; }

// A nonzero field of the destination's mask keeps the destination's value. With brightness 50, a
// mask of 1 there and a source of 70, it stays 50; with a mask of 0 or no mask it becomes 70. The
// mask serves one call and is then dropped, and between two different objects modified is set even
// when no value changed.
void assignMasked(ImageProperties& destination, const ImageProperties& source)
{
    if (&destination == &source) {
        destination.mask = nullptr;
        return;
    }
    const ImageProperties* m = destination.mask;
    auto take = [m](auto& to, const auto& from, auto ImageProperties::*field) {
        if (!m || !excludes(m->*field)) to = from;
    };
    take(destination.brightness, source.brightness, &ImageProperties::brightness);
    take(destination.contrast, source.contrast, &ImageProperties::contrast);
    take(destination.fade, source.fade, &ImageProperties::fade);
    take(destination.width, source.width, &ImageProperties::width);
    take(destination.height, source.height, &ImageProperties::height);
    take(destination.rotation, source.rotation, &ImageProperties::rotation);
    take(destination.fromEntity, source.fromEntity, &ImageProperties::fromEntity);
    take(destination.transparency, source.transparency, &ImageProperties::transparency);
    take(destination.clipping, source.clipping, &ImageProperties::clipping);
    destination.modified = 1;
    destination.mask = nullptr;
}

// Fields that the mask of the first argument excludes count as equal. The mask is dropped here
// too, so a second call without a new mask compares all nine fields; modified is not compared.
bool equalsMasked(ImageProperties& a, const ImageProperties& b)
{
    const ImageProperties* m = a.mask;
    a.mask = nullptr;
    auto open = [m](auto ImageProperties::*field) { return !m || !excludes(m->*field); };
    auto ints = [&](int32_t ImageProperties::*field) { return !open(field) || a.*field == b.*field; };
    auto reals = [&](double ImageProperties::*field) { return !open(field) || sameDouble(b.*field, a.*field); };
    return ints(&ImageProperties::brightness) && ints(&ImageProperties::contrast) && ints(&ImageProperties::fade) &&
           reals(&ImageProperties::width) && reals(&ImageProperties::height) && reals(&ImageProperties::rotation) &&
           ints(&ImageProperties::fromEntity) && ints(&ImageProperties::transparency) &&
           ints(&ImageProperties::clipping);
}

// ---------------------------------------------------------------- the common item

CRItemBase::CRItemBase(HTREEITEM parent, int32_t kind, const char16_t* label, int32_t definitionNumber)
    : m_kind(kind), m_definitionNumber(definitionNumber)
{
    m_properties.reset();
    if (!parent || !g_tree || !g_tree->GetSafeHwnd()) return;
    HTREEITEM item = g_tree->InsertItem(label ? label : u"", parent, TVI_LAST);
    if (!item) return;
    m_treeItem = item;
    g_tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(this));
}

CRItemBase::~CRItemBase()
{
    m_entity[0] = m_entity[1] = 0;
    if (!m_treeItem || !g_tree || !g_tree->GetSafeHwnd()) return;
    // Looked up before the item goes, as a deleted handle can no longer be asked for its parent.
    CRItemBase* parent = of(g_tree->GetParentItem(m_treeItem));
    if (m_removeFlags & kDeleteTreeItem)
        g_tree->DeleteItem(m_treeItem);
    else
        g_tree->SetItemData(m_treeItem, 0);
    m_treeItem = nullptr;
    // deleteChildObjects switches the parent's notifications off and keeps the count itself, so a
    // child is not counted off twice.
    if (parent && parent->m_notifications) parent->onChildRemoved(this);
}

CRItemBase* CRItemBase::of(HTREEITEM item)
{
    if (!item || !g_tree || !g_tree->GetSafeHwnd()) return nullptr;
    return reinterpret_cast<CRItemBase*>(g_tree->GetItemData(item));
}

void CRItemBase::onChildRemoved(CRItemBase*)
{
    if (m_childCount > 0) --m_childCount;
}

void CRItemBase::getProperties(ImageProperties& out) { assignMasked(out, m_properties); }

CRItemBase* CRItemBase::getParent() { return m_treeItem && g_tree ? of(g_tree->GetParentItem(m_treeItem)) : nullptr; }

std::u16string CRItemBase::getText() const
{
    if (!m_treeItem || !g_tree) return {};
    return g_tree->GetItemText(m_treeItem).GetString();
}

void CRItemBase::setEntity(const int64_t* name)
{
    m_entity[0] = name ? name[0] : 0;
    m_entity[1] = name ? name[1] : 0;
}

void CRItemBase::setIcon(int position)
{
    if (m_treeItem && g_tree) g_tree->SetItemImage(m_treeItem, position, position);
}

// The next sibling is taken before the visit, because remove deletes the child and may delete its
// tree item with it.
template <typename Visit>
void CRItemBase::forEachChild(Visit visit)
{
    if (!m_treeItem || !g_tree) return;
    for (HTREEITEM child = g_tree->GetChildItem(m_treeItem); child;) {
        const HTREEITEM next = g_tree->GetNextSiblingItem(child);
        if (CRItemBase* object = of(child)) visit(object);
        child = next;
    }
}

// ---------------------------------------------------------------- instances

CRInstanceItem::CRInstanceItem(HTREEITEM parent, const char16_t* label, int32_t definitionNumber)
    : CRItemBase(parent, kInstanceItem, label, definitionNumber)
{
}

// State 1 is shown and 0 hidden. Another value gets the hidden icon and leaves the image's
// visibility as it is. With apply, the drawing is written only where it differs from the state
// asked for. The parent is told last, when m_state is already set.
void CRInstanceItem::setState(int32_t state, bool apply)
{
    m_state = state;
    setIcon(state == 1 ? CRasterTree::kInstanceShown : CRasterTree::kInstanceHidden);
    if (apply) {
        const bool shown = IsImageShown(m_entity);
        if (state == 1 && !shown) SetImageShown(m_entity, true);
        if (state == 0 && shown) SetImageShown(m_entity, false);
    }
    CRItemBase* parent = getParent();
    if (parent && parent->notifies()) parent->onChildStateChanged(this);
}

// apply does not write to the drawing here: it shows the icon for pending changes, which
// writeToDrawing replaces once it has stored them. Fields excluded by the mask keep this
// instance's own values.
void CRInstanceItem::setProperties(const ImageProperties& properties, bool apply, ImageProperties* mask)
{
    m_properties.mask = mask;
    assignMasked(m_properties, properties);
    if (apply) setIcon(m_state == 1 ? CRasterTree::kInstanceShownPending : CRasterTree::kInstanceHiddenPending);
}

void CRInstanceItem::readFromDrawing()
{
    if (m_entity[0] == 0 && m_entity[1] == 0) return;
    CResBuf list(sds_entget(m_entity));
    const sds_resbuf* at = list.Find(10);
    // Insertion point, U, V, pixel size, definition, 70, 280, then brightness, contrast and fade.
    const sds_resbuf* u = at ? at->rbnext : nullptr;
    const sds_resbuf* v = isPoint(u) ? u->rbnext : nullptr;
    const sds_resbuf* pixels = isPoint(v) ? v->rbnext : nullptr;
    const sds_resbuf* definition = isPoint(pixels) ? pixels->rbnext : nullptr;
    const sds_resbuf* flags = isObjectId(definition) ? definition->rbnext : nullptr;
    const sds_resbuf* clipState = isInteger(flags) ? flags->rbnext : nullptr;
    const sds_resbuf* brightness = isInteger(clipState) ? clipState->rbnext : nullptr;
    const sds_resbuf* contrast = isInteger(brightness) ? brightness->rbnext : nullptr;
    const sds_resbuf* fade = isInteger(contrast) ? contrast->rbnext : nullptr;
    // A pointer above is null unless the item before it had the expected kind, so an integer at
    // fade vouches for the items between. A list in another order leaves the old values untouched.
    if (!isPoint(at) || !isInteger(fade)) return;
    m_properties.brightness = brightness->resval.rint;
    m_properties.contrast = contrast->resval.rint;
    m_properties.fade = fade->resval.rint;
    const sds_point origin = {0, 0, 0};
    m_properties.rotation = sds_angle(origin, u->resval.rpoint);
    // U and V are the vectors of one pixel, so their lengths times the pixel counts give the size.
    // With U = (0.3, 0.4, 0) the length is 0.5, and 640 pixels across make a width of 320.
    m_properties.width = std::hypot(u->resval.rpoint[0], u->resval.rpoint[1], u->resval.rpoint[2]) * pixels->resval.rpoint[0];
    m_properties.height = std::hypot(v->resval.rpoint[0], v->resval.rpoint[1], v->resval.rpoint[2]) * pixels->resval.rpoint[1];
    m_properties.fromEntity = 1;
    CRItemBase* parent = getParent();
    const bool loaded = parent && IsImageDefinitionLoaded(parent->getObjectName()) != 0;
    const int16_t bits = flags->resval.rint;
    // Bit 1 alone does not make the instance count as shown; the definition has to be loaded too.
    // With flags of 13 (1 + 4 + 8) and a loaded definition it is shown, clipped and transparent.
    // apply is false, so reading does not switch the image on or off.
    setState((bits & 1) && loaded ? 1 : 0, false);
    m_properties.transparency = (bits & 8) ? 1 : 0;
    m_properties.clipping = (bits & 4) ? 1 : 0;
    m_properties.modified = 0;
}

void CRInstanceItem::writeToDrawing()
{
    if (!m_properties.modified) return;
    // An image erased or changed by other means since it was read is left as it is, its changes pending.
    CResBuf list(sds_entget(m_entity));
    sds_resbuf* flags = list.Find(70);
    sds_resbuf* brightness = displayItems(list);
    if (!flags || !brightness ||
        ApplyImageSizeAndRotation(list.Head(), m_properties.width, m_properties.height, m_properties.rotation) !=
            kRasterOk)
        return;
    // Both bits are cleared first and the rest kept. Flags of 13 with transparency on and clipping
    // off become 1, then 9.
    int16_t bits = int16_t(flags->resval.rint & ~(4 | 8));
    if (m_properties.transparency) bits |= 8;
    if (m_properties.clipping) bits |= 4;
    flags->resval.rint = bits;
    brightness->resval.rint = int16_t(m_properties.brightness);
    brightness->rbnext->resval.rint = int16_t(m_properties.contrast);
    brightness->rbnext->rbnext->resval.rint = int16_t(m_properties.fade);
    list.WriteBack(0);
    m_properties.modified = 0;
    setIcon(m_state == 1 ? CRasterTree::kInstanceShown : CRasterTree::kInstanceHidden);
}

void CRInstanceItem::setPath(const std::u16string& path)
{
    SetImageShown(m_entity, false);
    ChangeDefinitionPath(m_entity, path);
    SetImageShown(m_entity, true);
}

void CRInstanceItem::remove(int32_t flags)
{
    // Kept for the destructor, which decides by it whether the tree item goes as well. The object
    // deletes itself below, so the caller's pointer is dead after this call.
    m_removeFlags = flags;
    if (flags & kEraseObject) EraseImage(m_entity);
    delete this;
}

// ---------------------------------------------------------------- definitions

CRImageDefItem::CRImageDefItem(HTREEITEM parent, const char16_t* label, int32_t definitionNumber)
    : CRImageDefItem(parent, kDefinitionItem, label, definitionNumber)
{
}

CRImageDefItem::CRImageDefItem(HTREEITEM parent, int32_t kind, const char16_t* label, int32_t definitionNumber)
    : CRItemBase(parent, kind, label, definitionNumber)
{
    m_differs.reset();
    m_notifications = 1;
}

// The children have to go here: they are found through this object's tree item, which the base
// destructor that follows deletes or detaches.
CRImageDefItem::~CRImageDefItem() { deleteChildObjects(); }

void CRImageDefItem::deleteChildObjects()
{
    m_notifications = 0;
    if (!m_treeItem || !g_tree || !g_tree->GetSafeHwnd()) return;
    for (HTREEITEM child = g_tree->GetChildItem(m_treeItem); child;) {
        const HTREEITEM next = g_tree->GetNextSiblingItem(child);
        delete of(child);
        if (m_childCount > 0) --m_childCount;
        child = next;
    }
}

// The children's common state, or 2 when they differ or there are none. States 1, 0, 1 give 1,
// then 2, and 2 stays to the end.
int32_t CRImageDefItem::getState()
{
    int32_t common = -1;
    bool any = false;
    forEachChild([&](CRItemBase* child) {
        const int32_t s = child->getState();
        if (!any) common = s;
        else if (s != common) common = 2;
        any = true;
    });
    return any ? common : 2;
}

void CRImageDefItem::onChildStateChanged(CRItemBase*)
{
    const int32_t state = getState();
    // A mixed state of 2 counts as loaded, so the image is unloaded only when all its instances
    // are hidden; a definition without instances is loaded.
    if (state != 0)
        LoadImageDefinition(m_entity);
    else
        UnloadImageDefinition(m_entity);
    updateIcon(state);
}

void CRImageDefItem::setState(int32_t state, bool apply)
{
    // Off while the children change, so that the definition is settled once at the end. Otherwise
    // hiding three shown instances would load the image again after the first, as the state is
    // then mixed.
    m_notifications = 0;
    if (state == 0 && m_kind == kDefinitionItem) UnloadImageDefinition(m_entity);
    forEachChild([&](CRItemBase* child) { child->setState(state, apply); });
    if (state == 1 && m_kind == kDefinitionItem) LoadImageDefinition(m_entity);
    m_state = state;
    m_notifications = 1;
    onChildStateChanged(this);
}

// Fields on which the instances differ hold a placeholder: 0 for the sizes, the rotation and the
// colour values, 2 for the three flags. A field may also be 0 in its own right, so m_differs and
// not the value tells whether it is mixed.
void CRImageDefItem::applyDiffers()
{
    for (auto field : {&ImageProperties::width, &ImageProperties::height, &ImageProperties::rotation})
        if (excludes(m_differs.*field)) m_properties.*field = 0;
    for (auto field : {&ImageProperties::brightness, &ImageProperties::contrast, &ImageProperties::fade})
        if (excludes(m_differs.*field)) m_properties.*field = 0;
    for (auto field : {&ImageProperties::fromEntity, &ImageProperties::transparency, &ImageProperties::clipping})
        if (excludes(m_differs.*field)) m_properties.*field = 2;
}

void CRImageDefItem::setProperties(const ImageProperties& p, bool, ImageProperties* d)
{
    // Kept on the children: what still shows the placeholder, and what the caller left as it was.
    ImageProperties keep;
    keep.reset();
    // Brightness 40 and 60 on two instances stand here as 0. When p brings 0 with d's field above
    // 0, keep becomes 1 and both stay; when p brings 70, both become 70. With d null, the five
    // fields checked this way are passed on even when unchanged.
    auto placeholderKept = [&](auto ImageProperties::*field, bool same) {
        keep.*field = same && d && d->*field > 0 ? 1 : 0;
    };
    placeholderKept(&ImageProperties::brightness, p.brightness == m_properties.brightness);
    placeholderKept(&ImageProperties::contrast, p.contrast == m_properties.contrast);
    placeholderKept(&ImageProperties::fade, p.fade == m_properties.fade);
    placeholderKept(&ImageProperties::width, sameDouble(m_properties.width, p.width));
    placeholderKept(&ImageProperties::height, sameDouble(m_properties.height, p.height));
    keep.rotation = sameDouble(m_properties.rotation, p.rotation) ? 1 : 0;
    keep.fromEntity = p.fromEntity == m_properties.fromEntity ? 1 : 0;
    keep.transparency = p.transparency == m_properties.transparency ? 1 : 0;
    keep.clipping = p.clipping == m_properties.clipping ? 1 : 0;
    keep.modified = 0;
    m_properties.mask = nullptr;
    assignMasked(m_properties, p);
    forEachChild([&](CRItemBase* child) { child->setProperties(p, true, &keep); });
    ImageProperties cleared;
    cleared.reset();
    // Fields now given to the children lose their mark, while the kept ones retain theirs, and
    // applyDiffers then restores the placeholders of those still marked. assignMasked drops the
    // pointer to the local keep, so it does not outlive this call.
    m_differs.mask = &keep;
    assignMasked(m_differs, cleared);
    applyDiffers();
}

void CRImageDefItem::mergeChild(const ImageProperties& p, bool first)
{
    if (first) {
        m_properties.mask = nullptr;
        assignMasked(m_properties, p);
        return;
    }
    // A mark is set here but not taken back. Widths 10, 12 and 10 mark the field at the second
    // instance, which turns m_properties.width into 0; the third is compared with that 0, and the
    // mark stays as it is.
    auto mark = [&](auto ImageProperties::*field, bool same) {
        if (!same) m_differs.*field = 1;
    };
    mark(&ImageProperties::brightness, p.brightness == m_properties.brightness);
    mark(&ImageProperties::contrast, p.contrast == m_properties.contrast);
    mark(&ImageProperties::fade, p.fade == m_properties.fade);
    mark(&ImageProperties::width, sameDouble(m_properties.width, p.width));
    mark(&ImageProperties::height, sameDouble(m_properties.height, p.height));
    mark(&ImageProperties::rotation, sameDouble(m_properties.rotation, p.rotation));
    mark(&ImageProperties::fromEntity, p.fromEntity == m_properties.fromEntity);
    mark(&ImageProperties::transparency, p.transparency == m_properties.transparency);
    mark(&ImageProperties::clipping, p.clipping == m_properties.clipping);
    applyDiffers();
}

void CRImageDefItem::refreshFromChildren()
{
    if (!m_treeItem || !g_tree || !g_tree->GetChildItem(m_treeItem)) return;
    // The old marks go first, so a field on which the instances agree again shows its value.
    // Without children this point is not reached and the last values stay.
    m_differs.reset();
    bool first = true;
    forEachChild([&](CRItemBase* child) {
        if (first) {
            m_properties.mask = nullptr;
            assignMasked(m_properties, child->properties());
            first = false;
        }
        mergeChild(child->properties(), false);
    });
}

void CRImageDefItem::readFromDrawing()
{
    forEachChild([](CRItemBase* child) { child->readFromDrawing(); });
}

void CRImageDefItem::writeToDrawing()
{
    forEachChild([](CRItemBase* child) { child->writeToDrawing(); });
}

void CRImageDefItem::setPath(const std::u16string& path)
{
    ReloadImageDefinition(m_entity);
    forEachChild([&](CRItemBase* child) { child->setPath(path); });
    ChangeDefinitionPath(m_entity, path);
}

void CRImageDefItem::remove(int32_t flags)
{
    m_removeFlags = flags;
    forEachChild([&](CRItemBase* child) { child->remove(flags); });
    delete this;
}

int64_t CRImageDefItem::getObjectId()
{
    if (m_treeItem && g_tree)
        if (CRItemBase* first = of(g_tree->GetChildItem(m_treeItem))) return first->getObjectId();
    return m_entity[0];
}

void CRImageDefItem::updateIcon(int32_t state)
{
    if (state == 2) state = getState();
    const bool loaded = state != 0;
    const bool expanded = m_treeItem && g_tree && (g_tree->GetItemState(m_treeItem, TVIS_EXPANDED) & TVIS_EXPANDED);
    if (expanded)
        setIcon(loaded ? CRasterTree::kDefinitionLoadedExpanded : CRasterTree::kDefinitionUnloadedExpanded);
    else
        setIcon(loaded ? CRasterTree::kDefinitionLoaded : CRasterTree::kDefinitionUnloaded);
}

bool CRImageDefItem::buildDefinition(const int64_t* name)
{
    if (!m_treeItem) return false;
    setEntity(name);
    setIcon(CRasterTree::kDefinitionLoaded);
    m_state = 2;
    const std::u16string imageName = getText();
    // The instances' states would otherwise load or unload the definition while its later instances are
    // still to be read, and those would read its loaded state as it was changed.
    m_notifications = 0;
    int32_t counter = 0;
    CResBuf definition(sds_entget(m_entity));
    // The definition names its reactors under group 330, and a reactor names its images under the
    // same group, so the instances are found in two steps.
    for (const sds_resbuf* item = definition.Head(); item; item = item->rbnext) {
        if (item->restype != 330 || !sds_isvalid(item->resval.rlname)) continue;
        if (!IsObjectOfType(item->resval.rlname, u"IMAGEDEF_REACTOR")) continue;
        CResBuf reactor(sds_entget(item->resval.rlname));
        for (const sds_resbuf* owner = reactor.Head(); owner; owner = owner->rbnext) {
            if (owner->restype != 330 || !sds_isvalid(owner->resval.rlname)) continue;
            if (!IsObjectOfType(owner->resval.rlname, u"IMAGE")) continue;
            bool listed = false;
            // Both words of the name are compared with the entries before it, so an image that the
            // reactor names twice gets a single item.
            for (const sds_resbuf* before = reactor.Head(); before != owner; before = before->rbnext)
                if (before->restype == 330 && before->resval.rlname[0] == owner->resval.rlname[0] &&
                    before->resval.rlname[1] == owner->resval.rlname[1])
                    listed = true;
            if (listed) continue;
            ++counter;
            auto* instance = new CRInstanceItem(
                m_treeItem, win::format(u"%s (%i)", imageName.c_str(), counter).c_str(), m_definitionNumber);
            // The name comes first, since readFromDrawing returns at once while both words are
            // zero. The values have to be read before mergeChild compares them.
            instance->setEntity(owner->resval.rlname);
            instance->readFromDrawing();
            mergeChild(instance->properties(), counter == 1);
            if (counter == 1)
                m_state = instance->getState();
            else if (instance->getState() != m_state)
                m_state = 2;
        }
    }
    if (const sds_resbuf* path = definition.Find(1); path && path->resval.rstring && g_tree) {
        const std::u16string file = std::u16string(path->resval.rstring).substr(0, 511);
        g_tree->SetItemText(m_treeItem, win::format(u"%s  (%s)", imageName.c_str(), file.c_str()).c_str());
    }
    applyDiffers();
    m_childCount = counter;
    // With all instances read, a single notification loads or unloads the definition by their
    // common state.
    m_notifications = 1;
    onChildStateChanged(this);
    return true;
}

// ---------------------------------------------------------------- the drawing

CRDrawingItem::CRDrawingItem(const char16_t* label) : CRImageDefItem(TVI_ROOT, kDrawingItem, label, 0) {}

CRDrawingItem::~CRDrawingItem() { deleteChildObjects(); }

void CRDrawingItem::remove(int32_t flags)
{
    m_removeFlags = flags;
    // The drawing item does not delete itself, unlike a definition, so the tree keeps its root.
    forEachChild([&](CRItemBase* child) { child->remove(flags); });
}

void CRDrawingItem::updateIcon(int32_t)
{
    const bool expanded = m_treeItem && g_tree && (g_tree->GetItemState(m_treeItem, TVIS_EXPANDED) & TVIS_EXPANDED);
    setIcon(expanded ? CRasterTree::kDrawingExpanded : CRasterTree::kDrawing);
}

// ---------------------------------------------------------------- the tree

CRasterTree::CRasterTree()
{
    m_control.setObserver(this);
    g_tree = &m_control;
}

CRasterTree::~CRasterTree()
{
    // The tree control does not destroy an image list it was given, so its owner does.
    delete m_images;
    m_images = nullptr;
}

void CRasterTree::initImageList()
{
    if (!m_iconsLoaded) {
        m_images = new CImageList;
        m_images->Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 1);
        for (int id : kIconResources) {
            HINSTANCE module = AfxGetResourceHandle();
            m_images->Add(::LoadIconW(module, MAKEINTRESOURCEW(id)));
        }
        m_iconsLoaded = true;
    }
    m_control.SetImageList(m_images, TVSIL_NORMAL);
}

CRDrawingItem* CRasterTree::createDrawingItem()
{
    std::u16string label = HostText(114);
    sds_resbuf name{};
    if (sds_getvar(u"DWGNAME", &name) == RTNORM && name.restype == RTSTR && name.resval.rstring) {
        if (label.empty()) label = name.resval.rstring;
        sds_free(name.resval.rstring);
    }
    auto* root = new CRDrawingItem(label.c_str());
    root->updateIcon(2);
    sds_name dictionaries{};
    if (sds_namedobjdict(dictionaries) != RTNORM) return root;
    CResBuf images(sds_dictsearch(dictionaries, u"ACAD_IMAGE_DICT", 0));
    for (const sds_resbuf* rb = images.Head(); rb; rb = rb->rbnext) {
        // An entry is a name under group 3 followed by the object it stands for. The step inside
        // the loop moves onto that object, and the loop's own step then moves past it.
        if (rb->restype != 3 || !rb->rbnext) continue;
        const std::u16string imageName = std::u16string(rb->resval.rstring ? rb->resval.rstring : u"").substr(0, 1023);
        rb = rb->rbnext;
        if (!IsObjectOfType(rb->resval.rlname, u"IMAGEDEF")) continue;
        auto* definition = new CRImageDefItem(root->treeItem(), imageName.c_str(), root->getChildCount() + 1);
        root->onChildAdded();
        if (!definition->buildDefinition(rb->resval.rlname)) delete definition;
    }
    return root;
}

void CRasterTree::onDestroy()
{
    // Items are found through the window, so this has to run while it still exists. Deleting the
    // root object deletes the definitions and their instances with it.
    if (!m_control.GetSafeHwnd()) return;
    delete CRItemBase::of(m_control.GetRootItem());
}

void CRasterTree::onItemExpanded(NMHDR* notification, LRESULT* result)
{
    auto* tree = reinterpret_cast<NMTREEVIEWW*>(notification);
    if (CRItemBase* item = CRItemBase::of(tree->itemNew.hItem)) item->updateIcon(2);
    if (result) *result = 0;
}
