// The context of one DGN export and the per-entity export protocol.
#pragma once

#include <cstddef>

#include <map>
#include <set>
#include <unordered_map>

#include "DbObjectId.h"
#include "DgDatabase.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "RxObject.h"

class OdDbEntity;

namespace OV_DGN_EXPORT {

// What every export step and entity conversion of one export shares.
class DgnExportContext {
public:
  void setScale(double scale) { m_scale = scale; }
  double scale() const { return m_scale; }
  double scaleLength(double d) const { return d * m_scale; }
  OdGePoint2d scalePoint2d(const OdGePoint2d& p) const { return OdGePoint2d(p.x * m_scale, p.y * m_scale); }
  OdGePoint3d scalePoint3d(const OdGePoint3d& p) const { return OdGePoint3d(p.x * m_scale, p.y * m_scale, p.z * m_scale); }

  // The DGN element recorded for a DWG object; null when none is.
  OdDgElementId dgnIdOf(const OdDbObjectId& dwgId) const;
  // A null id (an entity in no drawing, as the pieces of an exploded entity) records nothing.
  void setDgnIdOf(const OdDbObjectId& dwgId, const OdDgElementId& dgnId) {
    if (!dwgId.isNull()) m_dgnIds[dwgId.stub()] = dgnId;
  }

  // Names handed out once each; a reserved name is kept for the one claim that asks for it.
  void reserveName(const OdString& name) { m_names[name.str()] = false; }
  OdString claimName(const OdString& name);

  // Whether the face is one of the system's TrueType faces (exact case).
  bool isTrueTypeFont(const OdString& faceName);

  OdDgElementId pointDisplayCellId() const { return m_pointDisplayCell; }
  // The nested references the tags of this export's block references have walked so far.
  std::size_t& nestedTagWalks() { return m_nestedTagWalks; }
  void setPointDisplayCellId(const OdDgElementId& id) { m_pointDisplayCell = id; }

private:
  double m_scale = 1.0;
  OdDgElementId m_pointDisplayCell;
  std::size_t m_nestedTagWalks = 0;
  // By the object's stub: one per object, and hashing it costs no ordering of handles (a record per entity).
  std::unordered_map<const OdDbStub*, OdDgElementId> m_dgnIds;
  std::set<std::u16string> m_trueTypeFaces;
  std::map<std::u16string, bool> m_names;  // name -> claimed
};

// The export protocol of one DWG class: registered as a protocol extension on the class for the export.
class DgnExportPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(DgnExportPE);

public:
  // The element made of the entity inside owner (a model or a shared cell definition). The default makes
  // nothing and throws "Export of <class> has not been implemented".
  virtual OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const;
};
typedef OdSmartPtr<DgnExportPE> DgnExportPEPtr;

// Entities of these classes are not converted; they fail as the default does.
class IgnoredElementExportPE : public DgnExportPE {};

// The protocol extensions on the DWG classes, for the time of one export.
void registerExportProtocol();
void unregisterExportProtocol();

// The registered class names of the DWG classes the export registers on, in registration order.
const std::vector<const char16_t*>& exportProtocolClassNames();

}  // namespace OV_DGN_EXPORT
