// Temporary drawables of a layout: shown over the drawing in one view, the active view or all views,
// through the views' model or directly; moved with the active viewport; removed one by one or in one
// sweep. Also the background drawables of a view and the temporary view over the active viewport.
#include <mutex>

#include "DbLayout.h"
#include "OvDbGsPath.h"
#include "OvGsLayout.h"

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

// The result points into the vector, so it holds only while m_lock is held and no entry is added
// or erased. Callers take the lock first.
OvGsLayout::TemporaryEntry* OvGsLayout::findTemporary(OdGiDrawable* drawable) {
  for (TemporaryEntry& e : m_temporaryDrawables)
    if (e.drawable.get() == drawable) return &e;
  return nullptr;
}

// The model is told before the device. With direct set, or with no model, only the device learns
// of the drawable.
void OvGsLayout::showInView(OdGiDrawable* drawable, OdGsView* view, bool direct) {
  OdGsModel* model = direct || m_layoutDevice.isNull() ? nullptr : m_layoutDevice->gsModel();
  if (model) model->onAdded(drawable, nullptr);
  // The device keeps the mode and the model of what it shows itself; it is told the drawable and view.
  if (!m_device.isNull()) m_device->addToTemporaryView(drawable, view);
}

// Shows the drawable in the given view, the active view or all views except the overall one. True
// is returned only when it went to the overall view because that was active; addTemporaryDrawable
// keeps this as overallOnly for makeViewportActive.
bool OvGsLayout::showTemporary(OdGiDrawable* drawable, OdGsView* view, bool activeOnly, bool direct) {
  OdGsView* active = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->activeView();
  if (activeOnly && !view) view = active;
  if (view) {
    // With activeOnly, a given view that is not the active one shows nothing for now.
    if (!activeOnly || view == active) showInView(drawable, view, direct);
    return false;
  }
  const OdGsViewPtr overall = overallView();
  if (active && active == overall.get()) {
    showInView(drawable, active, direct);
    return true;
  }
  // The overall view is left out: with three views and the overall one at index 0, the drawable is
  // shown in views 1 and 2.
  if (!m_layoutDevice.isNull())
    for (int i = 0; i < m_layoutDevice->numViews(); ++i)
      if (m_layoutDevice->viewAt(i) != overall.get()) showInView(drawable, m_layoutDevice->viewAt(i), direct);
  return false;
}

void OvGsLayout::addTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr mode, OdGsView* view, bool activeOnly, bool direct,
                                      int autoRemove) {
  if (!drawable) return;
  {
    // Held only for the lookup, so the model and the device are called without the lock. A
    // drawable that is already recorded is neither shown nor stored again.
    Lock hold(m_lock);
    if (findTemporary(drawable)) return;
  }
  TemporaryEntry entry;
  entry.drawable = drawable;
  entry.view = view;
  entry.activeOnly = activeOnly;
  entry.inModel = !direct;
  entry.mode = OdInt32(mode);
  // Filled from the showing itself, so the entry must be pushed after this call.
  entry.overallOnly = showTemporary(drawable, view, activeOnly, direct);
  Lock hold(m_lock);
  m_temporaryDrawables.push_back(entry);
  // A second list that removeAutoTemporaryDrawables sweeps; the drawable stays in the main list as
  // well.
  if (autoRemove) m_autoRemoveDrawables.push_back(OdGiDrawablePtr(drawable));
}

void OvGsLayout::addTemporaryDrawableToViews(OdGiDrawable* drawable, OdIntPtr mode, bool activeOnly, int autoRemove) {
  addTemporaryDrawable(drawable, mode, nullptr, activeOnly, false, autoRemove);
}

void OvGsLayout::removeTemporaryDrawable(OdGiDrawable* drawable, OdGsView* view) {
  TemporaryEntry entry;
  {
    Lock hold(m_lock);
    TemporaryEntry* found = findTemporary(drawable);
    if (!found) return;
    // The entry is copied because the pointer is not valid once the lock is released, and the
    // device calls below run without it.
    entry = *found;
  }
  OdGsModel* model = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->gsModel();
  if (entry.view.get() == view && !m_device.isNull()) {
    if (view) {
      m_device->removeFromTemporaryView(drawable, view);
      if (entry.inModel && model) model->onErased(drawable, nullptr);
      else m_device->update(nullptr);
    } else {
      // Without a single view the drawable may have been shown in several, so it is taken out of
      // each, followed by one device update.
      for (OdGsView* v : views()) {
        m_device->removeFromTemporaryView(drawable, v);
        if (entry.inModel && model) model->onErased(drawable, nullptr);
      }
      m_device->update(nullptr);
    }
  }
  // The lock is taken afresh and the entry searched again, because the vector may have changed
  // during the device calls.
  Lock hold(m_lock);
  for (auto it = m_temporaryDrawables.begin(); it != m_temporaryDrawables.end(); ++it)
    if (it->drawable.get() == drawable) {
      m_temporaryDrawables.erase(it);
      break;
    }
}

void OvGsLayout::removeTemporaryDrawableEverywhere(OdGiDrawable* drawable) { removeTemporaryDrawable(drawable, nullptr); }

void OvGsLayout::removeAutoTemporaryDrawables() {
  std::vector<OdGiDrawablePtr> sweep;
  {
    Lock hold(m_lock);
    // Swapping empties the shared list in one step under the lock. The removals then run unlocked,
    // as they take m_lock themselves and a std::mutex must not be locked twice by one thread.
    sweep.swap(m_autoRemoveDrawables);
  }
  if (sweep.empty()) return;
  for (const OdGiDrawablePtr& d : sweep) removeTemporaryDrawableEverywhere(d.get());
  // One refresh covers the whole sweep.
  refresh(nullptr, false, 0);
}

// Shows the drawable without recording it, so this call alone gives removeTemporaryDrawable no
// entry to find. The mode is not used.
void OvGsLayout::showTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr, OdGsView* view, bool activeOnly, bool direct) {
  if (drawable) showTemporary(drawable, view, activeOnly, direct);
}

void OvGsLayout::showTemporaryDrawableInViews(OdGiDrawable* drawable, OdIntPtr mode, bool activeOnly) {
  showTemporaryDrawable(drawable, mode, nullptr, activeOnly, false);
}

// A null view means all views of the layout. The entries in the temporary list are not touched.
void OvGsLayout::eraseFromTemporaryView(const OvArray<OdGiDrawable*>* drawables, OdGsView* view) {
  if (m_device.isNull() || !drawables) return;
  if (view) {
    m_device->eraseFromTemporaryView(drawables, view);
    return;
  }
  for (OdGsView* v : views()) m_device->eraseFromTemporaryView(drawables, v);
}

void OvGsLayout::eraseFromTemporaryViews(const OvArray<OdGiDrawable*>* drawables) { eraseFromTemporaryView(drawables, nullptr); }

OdIntPtr OvGsLayout::addBackgroundDrawable(OdGiDrawable* drawable, OdGsModel* model, OdGsView* view) {
  // A view that has no device view in this layout is ignored; the result is 0 either way.
  if (OvGsView* own = deviceViewOf(view)) own->addBackgroundDrawable(drawable, model);
  return 0;
}

OdIntPtr OvGsLayout::removeBackgroundDrawable(OdGiDrawable* drawable, OdGsView* view) {
  if (OvGsView* own = deviceViewOf(view)) own->removeBackgroundDrawable(drawable);
  return 0;
}

OdIntPtr OvGsLayout::notifyDrawableModified(OdGiDrawable* drawable) {
  if (OdGsModel* model = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->gsModel()) model->onModified(drawable, nullptr);
  return 0;
}

void OvGsLayout::highlightTemporaryDrawable(OdDbEntity* entity, bool) {
  if (!entity) return;
  {
    Lock hold(m_lock);
    TemporaryEntry* entry = findTemporary(entity);
    // Only recorded drawables that went through the model can be highlighted, since the highlight
    // below is applied by the model.
    if (!entry || !entry->inModel) return;
    entry->mode = 2;
  }
  // The model is reached through the entity's own cache node; an entity without one is left as it
  // is, though its entry already carries the new mode.
  OdGsCache* node = entity->gsNode();
  OdGsModel* model = node ? node->model() : nullptr;
  if (!model) return;
  OdDbLayoutPtr layout = layoutId().safeOpenObject();
  // The path is a hand-managed chain, so it is freed on the normal way out and also before an
  // exception is passed on.
  OvDbGsPath::Node* path = OvDbGsPath::entityPath(layout->getBlockTableRecordId(), entity);
  try {
    model->highlight(*path, true, nullptr);
  } catch (...) {
    OvDbGsPath::freeChain(path);
    throw;
  }
  OvDbGsPath::freeChain(path);
}

OdIntPtr OvGsLayout::openTemporaryView(OdGiDrawable* drawable) {
  if (m_layoutDevice.isNull()) return 0;
  OdDbObjectPtr viewport = activeViewportId().openObject();
  const OdGsViewPtr overall = overallView();
  OdGsView* active = m_layoutDevice->activeView();
  // With the overall view active no temporary view is opened; the answer is the one already held,
  // or 0.
  if (!overall.isNull() && overall.get() == active) return OdIntPtr(m_temporaryView.get());
  if (m_temporaryView.isNull()) {
    // A smart pointer taken before the insertion, so the view to return to is fixed even if
    // inserting changes the active one.
    OdGsViewPtr previous(active);
    m_temporaryView = insertViewportView(viewport.get());
    if (m_temporaryView.isNull()) return 0;
    m_savedActiveView = previous;
    if (!previous.isNull()) previous->hide();
    m_temporaryView->add(drawable, m_layoutDevice->gsModel());
    return OdIntPtr(m_temporaryView.get());
  }
  // Reached when a temporary view already exists: it is reused, made active and shown again in
  // place of the current view.
  m_savedActiveView = active;
  if (active) active->hide();
  m_temporaryView->add(drawable, m_layoutDevice->gsModel());
  setActiveView(m_temporaryView.get());
  m_temporaryView->show();
  return OdIntPtr(m_temporaryView.get());
}

void OvGsLayout::closeTemporaryView() {
  if (m_temporaryView.isNull() || m_savedActiveView.isNull()) return;
  // The saved view becomes active and visible first, so the temporary view is no longer the active
  // one when it is emptied and erased.
  setActiveView(m_savedActiveView.get());
  m_savedActiveView->show();
  m_temporaryView->eraseAll();
  eraseView(m_temporaryView.get());
  // With both pointers cleared, a second close does nothing and the next open inserts a new view.
  m_temporaryView.release();
  m_savedActiveView.release();
}

// Entries without a view of their own follow the active view; entries bound to the old view are not
// shown elsewhere.
bool OvGsLayout::makeViewportActive(const OdDbObjectId& viewportId) {
  OdGsView* oldView = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->activeView();
  OdGsView* newView = viewForViewport(viewportId);
  // No drawable has to move when the view stays the same; if both are null the result is false.
  if (oldView == newView) return newView != nullptr;
  OdGsModel* model = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->gsModel();
  std::vector<TemporaryEntry> moving;
  if (oldView) {
    Lock hold(m_lock);
    // Matching entries are copied under the lock, so the model and device calls that follow run
    // without it.
    for (const TemporaryEntry& e : m_temporaryDrawables)
      if (e.activeOnly && (e.view.isNull() || e.view.get() == oldView)) moving.push_back(e);
  }
  for (const TemporaryEntry& e : moving) {
    // Taken out of the old view before the new one becomes active, so the drawable does not remain
    // behind in a view it no longer follows.
    if (!m_device.isNull()) m_device->removeFromTemporaryView(e.drawable.get(), oldView);
    if (e.inModel && model) model->onErased(e.drawable.get(), nullptr);
  }
  if (newView) setActiveView(newView);
  const OdGsViewPtr overall = overallView();
  for (const TemporaryEntry& e : moving) {
    if (!e.view.isNull() || !newView) continue;
    // An entry shown because the overall view was active is not carried into an ordinary
    // viewport's view.
    if (e.overallOnly && newView != overall.get()) continue;
    // Negating inModel restores the direct argument the entry was added with, so it is shown again
    // in the same way.
    showInView(e.drawable.get(), newView, !e.inModel);
  }
  return newView != nullptr;
}
