// The reactors that keep a drawing surface and its layouts in step with the kit: the command stack, the
// database's transactions and notices, the layout manager, each layout object, and the device's views;
// and the lists that gather the entities
// a transaction changed so that they are drawn once when it ends.
#pragma once

#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbTransactionReactor.h"
#include "EdCommandStack.h"
#include "Ge/GeExtents3d.h"
#include "GiDrawable.h"
#include "OvGsClasses.h"

class OvGsDrawingSurfaceImpl;
class OvGsLayout;

// The ids of entities to draw as one drawable: its drawing draws each listed object in turn.
class OVGS_API OvGsDrawableObjectList : public OdGiDrawable, public OvArray<OdDbObjectId> {
public:
  static OdSmartPtr<OvGsDrawableObjectList> createObject();
  bool isPersistent() const override { return false; }
  OdDbStub* id() const override { return nullptr; }
  void setGsNode(OdGsCache* gsNode) override { m_gsNode = gsNode; }
  OdGsCache* gsNode() const override { return m_gsNode; }
  OdUInt32 subSetAttributes(OdGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  // The union of the listed entities' extents (invalid: 1e20 .. -1e20 when none has any).
  virtual OdResult listExtents(OdGeExtents3d& extents) const;

private:
  OdGsCache* m_gsNode = nullptr;
};
typedef OdSmartPtr<OvGsDrawableObjectList> OvGsDrawableObjectListPtr;

// Extents b joined into a: an invalid a becomes b, a valid one takes b in coordinate by coordinate.
OVGS_API void ovgsUniteExtents(OdGeExtents3d& a, const OdGeExtents3d& b);

// What one transaction changed on one surface; drawn when the transaction has ended.
class OVGS_API OvGsTransactedObjectStack {
public:
  explicit OvGsTransactedObjectStack(OvGsDrawingSurfaceImpl* surface) : m_surface(surface) {}
  virtual ~OvGsTransactedObjectStack() = default;
  void flush();

  OvGsDrawableObjectListPtr modifiedList, secondList, thirdList;

private:
  OvGsDrawingSurfaceImpl* m_surface;
};

class OVGS_API OvGsCommandReactor : public OdEdCommandStackReactor {
public:
  OvGsCommandReactor();
  ~OvGsCommandReactor() override;
  void commandAdded(OdEdCommand* command) override;
  void commandWillBeRemoved(OdEdCommand* command) override;

  OvGsDrawingSurfaceImpl* surface = nullptr;
  // "_VPORTS", "_VIEWPORT", "_UCS", "_SAVE", "_LIMITS", "_OPEN".
  OdEdCommandPtr commands[6];
};
typedef OdSmartPtr<OvGsCommandReactor> OvGsCommandReactorPtr;

class OVGS_API OvGsDbTransactionReactor : public OdDbTransactionReactor {
  ODRX_DECLARE_MEMBERS(OvGsDbTransactionReactor);

public:
  void transactionAboutToEnd(OdDbDatabase* database) override;
  void transactionEnded(OdDbDatabase* database) override;
  virtual void transactionOperation8() {}

  OvGsDrawingSurfaceImpl* surface = nullptr;

private:
  bool serves() const;
};
typedef OdSmartPtr<OvGsDbTransactionReactor> OvGsDbTransactionReactorPtr;

// A surface's reactor on the host's layout manager: a new layout of its drawing gets its graphics layout,
// a removed one loses it, a switch shows the layout switched to (built first when needed). Only while
// its surface is the active one, and only for layouts of its drawing.
class OVGS_API OvGsLayoutManagerReactor : public OdDbLayoutManagerReactor {
  ODRX_DECLARE_MEMBERS(OvGsLayoutManagerReactor);

public:
  void layoutCreated(const OdString& name, const OdDbObjectId& layoutId) override;
  void layoutToBeRemoved(const OdString& name, const OdDbObjectId& layoutId) override;
  void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) override;

  OvGsDrawingSurfaceImpl* surface = nullptr;

private:
  bool surfaceIsActive() const;
  bool ofSurfaceDatabase(const OdDbObjectId& layoutId) const;
};
typedef OdSmartPtr<OvGsLayoutManagerReactor> OvGsLayoutManagerReactorPtr;

// A graphics layout's reactor on its layout object: a change of the object's active viewport makes that
// viewport's view the layout's active view. Off the object once it is erased (or its erasure undone).
class OVGS_API OvGsLayoutReactor : public OdDbObjectReactor {
  ODRX_DECLARE_MEMBERS(OvGsLayoutReactor);

public:
  ~OvGsLayoutReactor() override;
  void erased(const OdDbObject* object, bool erasing = true) override;
  void openedForModify(const OdDbObject* object) override;
  void modified(const OdDbObject* object) override;

  // Onto the layout's layout object (none when it has no object; another class is the class error).
  void attachToLayout(OvGsLayout* layout);
  // Off the layout object, never raising; the layout forgotten.
  void detachFromLayout();
  OvGsLayout* layout() const { return m_layout; }

private:
  OdDbObjectId m_layoutObjectId, m_previousActiveViewportId;
  OvGsLayout* m_layout = nullptr;
};
typedef OdSmartPtr<OvGsLayoutReactor> OvGsLayoutReactorPtr;

class OVGS_API OvGsDatabaseReactor : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) override {}
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
  void headerSysVarWillChange(const OdDbDatabase* database, const OdString& name) override;
  void headerSysVarChanged(const OdDbDatabase* database, const OdString& name) override;
  void goodbye(const OdDbDatabase* database) override;

  OvGsDrawingSurfaceImpl* surface = nullptr;

private:
  void redrawAtOnce(const OdDbDatabase* database, const OdDbObject* object);
};
typedef OdSmartPtr<OvGsDatabaseReactor> OvGsDatabaseReactorPtr;

// What a device module tells a layout's reactor of its views.
class OVGS_API OvGsDeviceReactorInterface {
public:
  virtual void viewWillUpdate(OdGsView* view) = 0;
  virtual void viewUpdated(OdGsView* view) = 0;
  virtual void viewWillBeDestroyed(OdGsView* view) = 0;
  virtual void deviceReactorOperation4() {}
  virtual void deviceReactorOperation5() {}
  virtual void deviceReactorOperation6() {}
  virtual void deviceReactorOperation7() {}
  virtual void deviceReactorOperation8() {}
  virtual void deviceReactorOperation9() {}

protected:
  ~OvGsDeviceReactorInterface() = default;
};

class OVGS_API OvGsDeviceReactor : public OdGsReactor, public OvGsDeviceReactorInterface {
  ODRX_DECLARE_MEMBERS(OvGsDeviceReactor);

public:
  void viewWasCreated(OdGsView*) override {}
  void viewToBeDestroyed(OdGsView*) override {}
  void gsToBeUnloaded(OdGsModule*) override {}
  void viewWillUpdate(OdGsView* view) override;
  void viewUpdated(OdGsView* view) override;
  void viewWillBeDestroyed(OdGsView* view) override;

  OvGsLayout* layout = nullptr;
  OvGsModulePtr module;

private:
  void tell(OdGsView* view, void (OvGsReactor::*notice)(const OdGsView*));
};
typedef OdSmartPtr<OvGsDeviceReactor> OvGsDeviceReactorPtr;

namespace OvGsDeviceReactorService {
OVGS_API OdRxClass* OvGsDeviceReactorDesc();
}
