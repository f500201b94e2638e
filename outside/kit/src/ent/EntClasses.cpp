// Run-time classes of the standard entities. As for the database classes, they register on first use
// of any of them (and when the library loads), so they exist before any database is read.
#include <mutex>

#include "../rx/RxClassGroup.h"
#include "Db2dPolyline.h"
#include "DbAlignedDimension.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbLeader.h"
#include "DbRasterImage.h"
#include "DbWipeout.h"
#include "DbRasterImageDef.h"
#include "DbBlockBegin.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbBlockReference.h"
#include "DbAttribute.h"
#include "DbMInsertBlock.h"
#include "DbRasterVariables.h"
#include "DbMaterial.h"
#include "DbLight.h"
#include "RxRasterServices.h"
#include "DbHatch.h"
#include "DbGroup.h"
#include "DbLayout.h"
#include "Gs.h"
#include "DbGsManager.h"
#include "GiContextForDbDatabase.h"
#include "RxVariant.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbOleFrame.h"
#include "DbText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "DbFcf.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbShape.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "EntCommon.h"

// Each row gives a class, its parent, the kind of constructor and the DXF name. The list is
// expanded twice below, once for the members of each class and once for the group that registers
// them, so a new class needs one row here and its header above. Rows with EMPTY_CONSTR or
// RXIMPL_CONSTR have an empty DXF name. A name need not be unique: DIMENSION, POLYLINE, VERTEX and
// INSERT each serve several classes. A parent that is in the list stands above its children. The
// last row also ends in a backslash, so the blank line after it is what closes the macro.
#define KITENT_CLASSES(X)                                        \
  X(OdDbCurve, OdDbEntity, EMPTY_CONSTR, u"")                    \
  X(OdDbLine, OdDbCurve, NEWOBJ_CONSTR, u"LINE")                 \
  X(OdDbCircle, OdDbCurve, NEWOBJ_CONSTR, u"CIRCLE")             \
  X(OdDbArc, OdDbCurve, NEWOBJ_CONSTR, u"ARC")                   \
  X(OdDbEllipse, OdDbCurve, NEWOBJ_CONSTR, u"ELLIPSE")           \
  X(OdDbPolyline, OdDbCurve, NEWOBJ_CONSTR, u"LWPOLYLINE")       \
  X(OdDbSpline, OdDbCurve, NEWOBJ_CONSTR, u"SPLINE")             \
  X(OdDbRay, OdDbCurve, NEWOBJ_CONSTR, u"RAY")                   \
  X(OdDbXline, OdDbCurve, NEWOBJ_CONSTR, u"XLINE")               \
  X(OdDb2dPolyline, OdDbCurve, NEWOBJ_CONSTR, u"POLYLINE")       \
  X(OdDb3dPolyline, OdDbCurve, NEWOBJ_CONSTR, u"POLYLINE")       \
  X(OdDbVertex, OdDbEntity, EMPTY_CONSTR, u"")                   \
  X(OdDb2dVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")          \
  X(OdDb3dPolylineVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")  \
  X(OdDbPoint, OdDbEntity, NEWOBJ_CONSTR, u"POINT")              \
  X(OdDbSolid, OdDbEntity, NEWOBJ_CONSTR, u"SOLID")              \
  X(OdDbText, OdDbEntity, NEWOBJ_CONSTR, u"TEXT")                \
  X(OdDbMText, OdDbEntity, NEWOBJ_CONSTR, u"MTEXT")              \
  X(OdDbBlockReference, OdDbEntity, NEWOBJ_CONSTR, u"INSERT")    \
  X(OdDbHatch, OdDbEntity, NEWOBJ_CONSTR, u"HATCH")              \
  X(OdDbOleFrame, OdDbEntity, EMPTY_CONSTR, u"")                 \
  X(OdDbOle2Frame, OdDbOleFrame, NEWOBJ_CONSTR, u"OLE2FRAME")    \
  X(OdDbDimension, OdDbEntity, EMPTY_CONSTR, u"")                \
  X(OdDbAlignedDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDbRotatedDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDb2LineAngularDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDb3PointAngularDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDbRadialDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDbDiametricDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDbOrdinateDimension, OdDbDimension, NEWOBJ_CONSTR, u"DIMENSION") \
  X(OdDbFace, OdDbEntity, NEWOBJ_CONSTR, u"3DFACE")              \
  X(OdDbLeader, OdDbEntity, NEWOBJ_CONSTR, u"LEADER")            \
  X(OdDbImage, OdDbEntity, EMPTY_CONSTR, u"")                    \
  X(OdDbRasterImage, OdDbImage, NEWOBJ_CONSTR, u"IMAGE")         \
  X(OdDbWipeout, OdDbRasterImage, NEWOBJ_CONSTR, u"WIPEOUT")     \
  X(OdDbRasterImageDef, OdDbObject, NEWOBJ_CONSTR, u"IMAGEDEF")  \
  X(OdDbRasterImageDefReactor, OdDbObject, NEWOBJ_CONSTR, u"IMAGEDEF_REACTOR") \
  X(OdDbUnderlayDefinition, OdDbObject, EMPTY_CONSTR, u"")       \
  X(OdDbDwfDefinition, OdDbUnderlayDefinition, NEWOBJ_CONSTR, u"DWFDEFINITION") \
  X(OdDbDgnDefinition, OdDbUnderlayDefinition, NEWOBJ_CONSTR, u"DGNDEFINITION") \
  X(OdDbPdfDefinition, OdDbUnderlayDefinition, NEWOBJ_CONSTR, u"PDFDEFINITION") \
  X(OdDbUnderlayReference, OdDbEntity, EMPTY_CONSTR, u"")        \
  X(OdDbDwfReference, OdDbUnderlayReference, NEWOBJ_CONSTR, u"DWFUNDERLAY") \
  X(OdDbDgnReference, OdDbUnderlayReference, NEWOBJ_CONSTR, u"DGNUNDERLAY") \
  X(OdDbPdfReference, OdDbUnderlayReference, NEWOBJ_CONSTR, u"PDFUNDERLAY") \
  X(OdDbPlotSettings, OdDbObject, NEWOBJ_CONSTR, u"PLOTSETTINGS")  \
  X(OdDbLayout, OdDbPlotSettings, NEWOBJ_CONSTR, u"LAYOUT")        \
  X(OdDbGroupIterator, OdRxObject, EMPTY_CONSTR, u"")              \
  X(OdDbGroup, OdDbObject, NEWOBJ_CONSTR, u"GROUP")                \
  X(OdDbLayoutManagerReactor, OdRxObject, EMPTY_CONSTR, u"")       \
  X(OdDbLayoutManager, OdRxObject, EMPTY_CONSTR, u"")              \
  X(OdGiRasterImage, OdRxObject, EMPTY_CONSTR, u"")                \
  X(OdGsView, OdRxObject, EMPTY_CONSTR, u"")                       \
  X(OdGsDevice, OdRxObject, EMPTY_CONSTR, u"")                     \
  X(OdGsModel, OdRxObject, EMPTY_CONSTR, u"")                      \
  X(OdGsReactor, OdRxObject, EMPTY_CONSTR, u"")                    \
  X(OdGsModule, OdRxModule, EMPTY_CONSTR, u"")                     \
  X(OdRxVariant, OdRxObject, RXIMPL_CONSTR, u"")                   \
  X(OdGiDefaultContext, OdGiContext, EMPTY_CONSTR, u"")            \
  X(OdGiContextForDbDatabase, OdGiDefaultContext, RXIMPL_CONSTR, u"") \
  X(OdGsLayoutHelper, OdGsDevice, EMPTY_CONSTR, u"")               \
  X(OdGsModelLayoutHelper, OdGsLayoutHelper, EMPTY_CONSTR, u"")    \
  X(OdGsPaperLayoutHelper, OdGsLayoutHelper, EMPTY_CONSTR, u"")    \
  X(OdDbTrace, OdDbEntity, NEWOBJ_CONSTR, u"TRACE")                \
  X(OdDbShape, OdDbEntity, NEWOBJ_CONSTR, u"SHAPE")                \
  X(OdDbFcf, OdDbEntity, NEWOBJ_CONSTR, u"TOLERANCE")              \
  X(OdDbViewport, OdDbEntity, NEWOBJ_CONSTR, u"VIEWPORT")          \
  X(OdDbPolyFaceMesh, OdDbEntity, NEWOBJ_CONSTR, u"POLYLINE")      \
  X(OdDbPolyFaceMeshVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")  \
  X(OdDbFaceRecord, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")          \
  X(OdDbPolygonMesh, OdDbEntity, NEWOBJ_CONSTR, u"POLYLINE")       \
  X(OdDbPolygonMeshVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")   \
  X(OdDbAttributeDefinition, OdDbText, NEWOBJ_CONSTR, u"ATTDEF")   \
  X(OdDbAttribute, OdDbText, NEWOBJ_CONSTR, u"ATTRIB")             \
  X(OdDbMInsertBlock, OdDbBlockReference, NEWOBJ_CONSTR, u"INSERT") \
  X(OdDbRasterVariables, OdDbObject, NEWOBJ_CONSTR, u"RASTERVARIABLES") \
  X(OdDbMaterial, OdDbObject, NEWOBJ_CONSTR, u"MATERIAL")         \
  X(OdDbLight, OdDbEntity, NEWOBJ_CONSTR, u"LIGHT")               \
  X(OdDbBlockBegin, OdDbEntity, NEWOBJ_CONSTR, u"BLOCK")          \
  X(OdDbBlockEnd, OdDbEntity, NEWOBJ_CONSTR, u"ENDBLK")           \
  X(OdRxRasterServices, OdRxModule, EMPTY_CONSTR, u"")             \

// Every class is given the same function, kitent::ensureClasses, so whichever class is asked for
// first, it is the whole group that gets registered and not that class alone.
#define KITENT_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitent::ensureClasses, Constr, Dxf)
// This stands at global scope because the listed classes are global, and their members cannot be
// defined inside the unnamed namespace below. Each class must be complete at this point, which is
// why the headers of all listed classes are included above. The rows are expanded one after
// another with nothing between them.
KITENT_CLASSES(KITENT_DEFINE)

namespace {
// The mutex is recursive so that a thread already holding it can enter again, should work done
// during registration ask for a class of this same group and come back to ensureClasses(). With a
// plain mutex such a call would block on itself.
std::recursive_mutex g_lock;
// The group is built from the same list as the member definitions, so the two cannot drift apart.
// It is defined after the lock and before g_atLoad, and that order matters at start-up.
KIT_DEFINE_CLASS_GROUP(g_classes, KITENT_CLASSES);
}  // namespace

// May be called any number of times and from several threads; g_lock is handed to the group for
// that. The lambda is the condition for going ahead: the descriptions of OdRxObject and OdDbEntity
// must both exist, because rows in the list name them as parents. The && asks for the run-time
// root first and leaves the database classes alone while the root is still missing.
void kitent::ensureClasses() {
  // Until the run time and the database classes are up a later call registers.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbEntity::desc(); })) {
    // A local static is constructed once, when control first gets here, so the clean-up object
    // exists only if ensure() has returned true at least once. Objects of static duration are
    // destroyed in reverse order of construction, so this one, made after g_lock and g_classes,
    // goes before them and can still use the group.
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
// Within one source file, objects at namespace scope are initialised in the order they are
// written. This one must therefore stay below g_lock and g_classes, so that a call to
// ensureClasses() at load time finds both ready. If the condition there does not hold yet, the
// call registers nothing and a later one does the work.
kitrx::RegisterAtLoad g_atLoad(&kitent::ensureClasses);
}  // namespace
