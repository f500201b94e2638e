// A reactor that keeps something for one drawing at a time and drops it when that stops holding: when
// the watch moves to another drawing, when it is stopped, and when the drawing goes. What it keeps
// lives in the stubs of that drawing, and a drawing opened later may take the address of one closed.
#pragma once

#include "DbDatabase.h"
#include "RxObjectImpl.h"
#include "SmartPtr.h"

class DrawingWatch : public OdDbDatabaseReactor {
public:
  // Takes the watch off the drawing it followed and puts it on db (none with null), dropping what was
  // kept; a watch already on db keeps it.
  void follow(OdDbDatabase* db) {
    if (db == m_watched) return;
    if (m_watched) m_watched->removeReactor(this);
    m_watched = db;
    if (db) db->addReactor(this);
    drop();
  }
  // Off every drawing, before the code of the watch goes with its module.
  void stop() {
    if (m_watched) m_watched->removeReactor(this);
    m_watched = nullptr;
    drop();
  }
  OdDbDatabase* watched() const { return m_watched; }

  void goodbye(const OdDbDatabase* db) override {
    if (db != m_watched) return;
    m_watched = nullptr;
    drop();
  }

protected:
  // Forgets what was kept for the watched drawing.
  virtual void drop() = 0;

private:
  OdDbDatabase* m_watched = nullptr;
};

// The watch of the slot put on db, made on first need; with db null none is made and null answered.
template <class Watch>
Watch* FollowDrawing(OdSmartPtr<Watch>& slot, OdDbDatabase* db) {
  if (slot.isNull()) {
    if (!db) return nullptr;
    slot = OdRxObjectImpl<Watch>::createObject();
  }
  slot->follow(db);
  return slot.get();
}
