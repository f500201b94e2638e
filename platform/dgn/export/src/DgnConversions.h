// The entity conversions and what they share: putting an element into its owner and orientations.
#pragma once

#include <vector>

#include "DgElements.h"
#include "DgnExportContext.h"
#include "Ge/GeQuaternion.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbVertex.h"
#include "RxObjectImpl.h"

class OdDbEntity;
class OdDbMText;
class OdDbBlockReference;
class OdDbHatch;
class OdDbText;

namespace OV_DGN_EXPORT {

class OdDbLineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbRayExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbPointExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbCircleExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbArcExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbEllipseExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};

class OdDbPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  OdStaticRxObject<OdDbArcExportPE> m_arcs;  // the polyline's arc pieces
};
class OdDb2dPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  void buildPieces(const OdRxObjectPtrArray& pieces, OdDgElement* owner, OdDbEntity* polyline,
                   DgnExportContext* context) const;
  // The vertices of the polyline being converted: piece i starts at vertex i.
  mutable std::vector<OdSmartPtr<OdDb2dVertex>> m_vertices;
};
class OdDb3dPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbFaceExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbSolidExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbWipeoutPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};

// Texts become DGN texts; a multiline text one text, or a text node of its lines.
class OdDbTextExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

protected:
  // The text into owner, placed by the block of placedBy (the text, or the multiline text it is a line of).
  OdDgElementPtr exportText(OdDbText* text, const OdDbEntity& placedBy, OdDgElement* owner, DgnExportContext* context) const;
  // The multiline text being converted; its justification is that of its lines. Null for plain texts.
  mutable const OdDbMText* m_mtext = nullptr;
};
class OdDbMTextExportPE : public OdDbTextExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};

// Block references: a shared cell reference with its attributes as tags, or for an external reference a
// reference attachment. The depth counts the tag exports under way (nested references count more).
class OdDbBlockReferenceExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  void exportBlockTags(const OdDbBlockReference& reference, const OdString& setName, OdDgElement* cell,
                       const OdGePoint3d& basePoint, OdDgElement* owner, DgnExportContext* context) const;
  void exportNestedBlockTags(const OdDbBlockReference& reference, OdDgElement* cell, OdDgElement* owner,
                             DgnExportContext* context) const;
  mutable OdInt32 m_tagDepth = 0;
  // The blocks whose nested references are being walked for tags, outermost first.
  mutable std::vector<OdDbObjectId> m_tagChain;
};
// Attribute definitions: a tag definition of the set named as their block.
class OdDbAttributeDefinitionPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
// The file number the next reference attachment gets (1 when the module is loaded, never reset).
OdUInt32 nextReferenceFileNumber();

// Hatches: a cell named after the pattern holding one complex shape of the loops.
class OdDbHatchExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
// Raster images: an attachment in the active model and a frame in the owner.
class OdDbRasterImageExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
// The hatch's loops into the shape (polyline loops as line strings, edge loops as chains of lines and
// arcs; a loop with another edge is left out), in world coordinates through the hatch's plane.
void exportHatchBoundary(OdDbHatch* hatch, DgnExportContext* context, OdDgComplexShape* shape);
// The dependency linkage of an associative hatch's boundary objects that went over before it.
void exportHatchAssociation(OdDbHatch* hatch, OdDgElement* cell, DgnExportContext* context);
// The hatch's plane: its normal's frame lifted by its elevation.
OdGeMatrix3d hatchEcsOf(const OdDbHatch& hatch);

// Rotated and aligned dimensions: size-arrow dimensions of their two extension points.
class OdDbRotatedDimensionPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbAlignedDimensionPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
// Leaders: a note of their vertices and, for a multiline text annotation, a cell beside it holding the
// text (and the hook line). Null when the annotation is no multiline text.
class OdDbLeaderPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  OdStaticRxObject<OdDbMTextExportPE> m_annotation;
};

// The DGN justification code of drawing text modes; known false (and 0) for modes outside the table.
OdUInt32 dgnJustificationOf(int horizontal, int vertical, bool& known);
// Sets a text's or text node's justification; modes outside the table set nothing.
void setTextJustification(OdDgGraphicsElement* element, int horizontal, int vertical);
// A multiline text's attachment as text modes.
void mtextModesOf(const OdDbMText& mtext, int& horizontal, int& vertical);
// The element id of the DGN text style of the entity's text style (null when none); sets the element's
// text style entry id on the way.
OdDgElementId textStyleOf(OdDbEntity* entity, OdDgGraphicsElement* element, DgnExportContext* context);
// The block that owns the entity when that is not model space.
OdDbBlockTableRecordPtr ownerBlockOf(const OdDbEntity& entity);
// The base point of that block, or none.
OdGeVector3d blockOffsetOf(const OdDbEntity& entity);
// The signed distance from the text's position to its alignment point along the rotated x axis.
double textLengthOf(const OdDbText& text, const OdGeQuaternion& rotation);

// A new element with the database's defaults (none without a database).
template <class T>
OdSmartPtr<T> newDgnElement(OdDgDatabase* database) {
  OdSmartPtr<T> e = T::createObject();
  e->setDatabaseDefaults(database, false);
  return e;
}
template <class T>
OdSmartPtr<T> newDgnElement(OdDgElement* owner) {
  return newDgnElement<T>(owner ? owner->database() : nullptr);
}

// Puts the element into the owner by the owner's class; an owner of another class takes nothing.
void appendToOwner(OdDgElement* owner, OdDgElement* element);

// The orientation of a planar entity: its plane's axes turned by angle about normal. False when the
// entity has no plane.
bool rotationOf(const OdDbEntity& entity, const OdGeVector3d& normal, double angle, OdGeQuaternion& q);
// The quaternion of a rotation whose columns are the axes, and back.
OdGeQuaternion quaternionOf(const OdGeMatrix3d& m);
OdGeMatrix3d matrixOf(const OdGeQuaternion& q);

}  // namespace OV_DGN_EXPORT
