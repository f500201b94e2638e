// The formwork: one concrete element of the model, with its name, concrete class, depth and count, the
// ids of its cuts, of the entities its sections are built from and of the cut views that show it, and
// per-element data (hole, hole layers, levels, bar over-counts).
//
// So far it carries its fields, its records, its list of cut views and its actual cuts; drawing, the
// element values' rules and the section geometry come with the rest of the formwork subsystem.
#pragma once

#include <cstdint>

#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"
#include "YlRcFormworkLevel.h"
#include "YlShShapeApi.h"

class YlRcFormworkCut;
namespace CutType {
enum Type : int32_t;
}

namespace Formwork {
// How a cut made actual turns the editor: 0 and 1 take the cut's UCS and turn the view to it (1 the
// other way round), 2 leaves UCS and view as they are.
enum ViewOps : int32_t { kViewCut = 0, kViewCutReversed = 1, kViewKeep = 2 };
}  // namespace Formwork

// One hole layer: the first value is the key the formwork orders its layers by.
struct YlRcHoleLayer {
  double values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t ints[3] = {1, 1, 4};
  int32_t version = 1;
};
static_assert(sizeof(YlRcHoleLayer) == 88, "a hole layer is packed as 88 bytes");

class PVREOFORMWORK_API YlRcFormwork : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcFormwork);

public:
  explicit YlRcFormwork(double depth = 0.0, const char16_t* name = nullptr);
  YlRcFormwork(const YlRcFormwork& other);
  YlRcFormwork& operator=(const YlRcFormwork&) = delete;
  ~YlRcFormwork() override;

  // ---- the formwork's own virtual operations, in slot order
  // A formwork cut joins the cut list (renamed while a listed cut has its name) or, hidden, the hidden
  // cuts, invisible; 5 for another object.
  virtual Orva::ErrorStatus appendFormworkCut(OdDbObject* object, bool hidden);
  // The cut list: its length and the cut at an index (the null id outside the list).
  virtual OdUInt32 lengthCut() const;
  virtual OdDbObjectId operator[](unsigned long index) const;
  virtual OdDbObjectId operator[](unsigned long index);
  // Appends the id unless it is listed already.
  virtual void appendCutView(const OdDbObjectId& id);
  // Removes the first equal id, if any.
  virtual void removeCutView(const OdDbObjectId& id);
  // ids becomes a copy of the cut-view list.
  virtual void getCutViews(OdArray<OdDbObjectId>& ids) const;
  virtual void setDepth(double depth);
  virtual double getDepth() const;
  // A new cut through the line p1-p2 laid across the template cut (null: the actual cut), appended with
  // appendFormworkCut; 5 when the template is not a cut or no section is found. Write access.
  virtual Orva::ErrorStatus makeCut(OdGePoint3d p1, OdGePoint3d p2, OdDbObjectId& newCut, OdDbObjectId templateCut,
                                    bool fullSpan, bool includeBox, bool hidden);
  // The actual cuts: false unless the cut is in the cut list and opens as a formwork cut; the bend, loop
  // and 3D setters make the cut the actual cut too. By index: false outside the cut list.
  virtual bool setActualCutBend(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCutBend(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCutLoop(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCutLoop(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCut3D(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCut3D(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCut(OdDbObjectId cut, Formwork::ViewOps op);
  virtual OdDbObjectId getActualCutBend() const;
  virtual OdDbObjectId getActualCutLoop() const;
  virtual OdDbObjectId getActualCut3D() const;
  virtual OdDbObjectId getActualCut() const;

  // ---- entity operations
  YLRC_ENTITY_SHAPE_DEFAULTS
  void subClose() override { OdDbEntity::subClose(); }
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  // The formwork's own id.
  void getFormworkId(OdDbObjectId& id) const override;

  // ---- non-virtual members
  // ids becomes a copy of the cut list.
  void getFormworkCuts(OdArray<OdDbObjectId>& ids) const;
  // The cut leaves the cut list (or the hidden cuts), and an actual cut it was is none; a cut that is not
  // listed changes nothing. Write access. For a cut made for a laying and given up again.
  void removeFormworkCut(const OdDbObjectId& cut);
  const char16_t* getName() const { return m_name; }
  // The level set of a cut type (0 to 2): a copy (empty for another type), or the element's own for
  // changing it (null for another type).
  void getLevel(int32_t cutType, YlRcFormworkLevelSet& levels) const;
  YlRcFormworkLevelSet* getLevel(int32_t cutType);
  // The extents of the element's body: those of its cuts that open, together; false when none does.
  bool getElementExtents(OdGeExtents3d& extents) const;
  const char16_t* getConcreteClass() const { return m_concreteClass; }
  OdInt32 version() const { return m_version; }

  // ---- count and bar over-counts
  // How many identical pieces the element stands for.
  double count() const;
  // Marks the count changed when the value differs (a NaN always does).
  void setCount(double count);
  // The bar number kept for the definition in one piece, 0 when none is kept.
  OdInt32 GetDefOverCount(OdDbObjectId definition) const;
  // Replaces or appends the number for the definition; 28 when the two lists differ in length.
  Orva::ErrorStatus SetDefOverCount(const OdDbObjectId& definition, int value);
  // count() times the number kept for a definition, or for a bar reference's definition; -2 when the id
  // does not open, -1 for any other object.
  double GetCountOverWrite(OdDbObjectId id) const;

  // name with its trailing number raised by one ("C9" -> "C10", "Beam" -> "Beam1"); the caller frees it.
  static void getNewName(const char16_t* name, char16_t** out);

protected:
  // The section builder: a new cut in model space from the template and the section line, not yet in
  // the cut list. p1 and p2 come back as the section's end points.
  virtual Orva::ErrorStatus makeTempCut(YlRcFormworkCut* tpl, OdGePoint3d& p1, OdGePoint3d& p2, OdDbObjectId& newCut,
                                        bool fullSpan, bool includeBox, bool hidden, int level);
  // The eight box corners in the frame of the first cut, from the cuts and entities (or the depth).
  void readCutExtents(OdGePoint3d* const corners) const;
  // The rectangle in which the plane through origin spanned by xAxis and yAxis cuts the box.
  void IntersectWithPlane(OdGePoint3d origin, OdGeVector3d xAxis, OdGeVector3d yAxis, OdGeVector3d zAxis,
                          OdGePoint3d* const result);
  // The axes of a new cut from the template's normal and the section line; sets the line direction.
  void getCoordSys(OdGeVector3d tplX, OdGeVector3d tplY, OdGeVector3d tplZ, OdGeVector3d& x, OdGeVector3d& y,
                   OdGeVector3d& z, OdGePoint3d& p1, OdGePoint3d& p2, CutType::Type tplType, bool alongY);
  // True when a listed cut (erased ones too) has the name, regardless of case.
  bool findCutName(const char16_t* name) const;
  // Frees the id lists, the over-counts, both texts and the hole layers; the readers call it first.
  virtual void destroy();

private:
  // Every list the record left absent becomes an empty one.
  void ensureLists();
  // The cut-list check and the setting shared by the actual-cut setters.
  bool makeActual(OdDbObjectId cut, Formwork::ViewOps op, OdDbObjectId* slot);
  bool makeActualAt(unsigned long index, Formwork::ViewOps op, OdDbObjectId* slot);

  OdArray<OdDbObjectId>* m_cuts = nullptr;
  OdArray<OdDbObjectId>* m_hiddenCuts = nullptr;
  OdArray<OdDbObjectId>* m_entities = nullptr;
  OdArray<OdDbObjectId>* m_cutViews = nullptr;
  double m_depth;
  OdGePoint3d m_corners[8];
  OdDbObjectId m_tempCut;
  OdDbObjectId m_actualCutBend;
  OdDbObjectId m_actualCutLoop;
  OdDbObjectId m_actualCut3D;
  OdDbObjectId m_actualCut;
  OdGeVector3d m_lineDirection;
  char16_t* m_name = nullptr;
  char16_t* m_concreteClass = nullptr;
  bool m_workOut = true;
  bool m_inclExport = true;
  double m_count = 1.0;
  double m_hole[3] = {0, 0, 0};
  bool m_holeFlag = false;
  OdArray<YlRcHoleLayer*> m_holeLayers;
  OdArray<OdInt32> m_savedVisibilities;
  YlRcFormworkLevelSet m_levels[3];
  OdArray<OdDbObjectId>* m_overCountIds = nullptr;
  OdArray<OdInt32>* m_overCounts = nullptr;
  OdInt32 m_version = 3;
  bool m_countChanged = false;
};
typedef OdSmartPtr<YlRcFormwork> YlRcFormworkPtr;
