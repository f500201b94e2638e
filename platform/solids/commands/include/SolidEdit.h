// SOLIDEDIT: faces, edges and whole bodies of 3D solids edited in place, with Undo inside the command.
// The face, edge and body loops pick faces or edges of one solid through BaseSubEntitySelect and make
// every change in one modelling step (view display off, an undo step, a transaction).
#pragma once

#include <cstdint>

#include "Db3dSolid.h"
#include "DbCurve.h"
#include "DbSubentId.h"
#include "Ge/GeMatrix3d.h"
#include "OvEdSelectionSet.h"
#include "SolidCommands.h"

class OdGsView;

// The picking of faces or edges of one solid. Selected ids belong to the chosen solid, in picking order,
// each once; the count is their number.
class SOLIDCOMMANDS_API BaseSubEntitySelect {
public:
  // The context as a drawing command context (OdError_NotThatKindOfClass otherwise); 5100.
  int32_t setContext(OdEdCommandContext* context);
  // mode 0 starts by adding, 1 by removing; edges picks edges, else faces; reset clears first. The last
  // loop's status: 5100 (something selected, or the remove loop ended), -5002, or the host's error.
  int32_t select(int32_t mode, bool edges, bool reset);
  void clear();
  // Every highlight of the chosen solid off, then the view redrawn.
  void unhighlight();
  void setSolid(const OdDbObjectId& solid);
  void selectAllFaces();
  void selectAllEdges();
  static OdArray<OdDbSubentId*> toSubentIdPointers(OdArray<OdDbSubentId>& selection);
  // The candidate whose face under the point is nearest to the viewer (the earlier of two within 1e-10).
  static bool pickFrontSolid(const OvEdSelectionSet* candidates, OdGsView* view, const OdGePoint3d& point,
                             OdDbObjectId& found);

  int32_t addSubentities(int32_t& mode, bool edges);
  int32_t removeSubentities(int32_t& mode, bool edges);
  // The Undo option of every loop: one database undo while this run counted steps; 4735 (on the command
  // line, else as an error line) once nothing is left to take back.
  void undoStep(uint32_t* counter, bool onCommandLine) const;

  OdDbCommandContextPtr m_context;
  OdArray<OdDbSubentId> m_selection;
  // The chosen solid (null until the first successful pick), opened when needed.
  OdDbObjectId m_solid;
  int32_t m_count = 0;

protected:
  OdDbDatabase* database() const { return m_context.isNull() ? nullptr : m_context->database(); }
  OdDb3dSolidPtr openSolid(OdDb::OpenMode mode) const;
  void highlightSelection(bool on) const;
  // The candidates of a first pick: every solid, region and body of the drawing. False with the status
  // when that selection fails.
  bool candidates(OvEdSelectionSetPtr& set, int32_t& status) const;
  // The modelling step: display off, the counter stepped when asked, an undo step and a transaction
  // around edit; a kit exception aborts it and gives onThrow. The status of edit otherwise.
  template <class Edit>
  int32_t modellingStep(uint32_t* counter, bool count, Edit edit, int32_t onThrow);
};

// The "Face" option.
class SOLIDCOMMANDS_API FaceSolidOperations : public BaseSubEntitySelect {
public:
  explicit FaceSolidOperations(uint32_t* counter) : m_undoSteps(counter) {}
  virtual ~FaceSolidOperations() = default;
  virtual int32_t run(OdEdCommandContext* context);

  int32_t extrude();
  int32_t move();
  int32_t rotate();
  int32_t offset();
  int32_t taper();
  int32_t deleteFaces();
  int32_t copy();
  int32_t color();

  int32_t askExtrusionHeight();
  int32_t askExtrusionPath(OdDbCurvePtr& path);
  int32_t askTaperAngle(double& angle);
  int32_t askRotationAxis(OdGeMatrix3d& rotation);
  int32_t askRotationAngle(double& angle);
  int32_t askTaperAxis(OdGePoint3d& base, OdGeVector3d& direction, double& angle);

  double m_height = 0.0;
  double m_taperAngle = 0.0;
  uint32_t* m_undoSteps;
};

// The displacement of two points (world): 5100 with the translation, else the prompt's status.
int32_t askDisplacement(OdGeMatrix3d& translation);

// The "Edge" option.
class SOLIDCOMMANDS_API EdgeSolidOperations : public BaseSubEntitySelect {
public:
  explicit EdgeSolidOperations(uint32_t* counter) : m_undoSteps(counter) {}
  virtual ~EdgeSolidOperations() = default;
  virtual int32_t run(OdEdCommandContext* context);
  int32_t copy();
  int32_t color();
  uint32_t* m_undoSteps;
};

// The "Body" option.
class SOLIDCOMMANDS_API BodySolidOperations : public BaseSubEntitySelect {
public:
  explicit BodySolidOperations(uint32_t* counter) : m_undoSteps(counter) {}
  virtual ~BodySolidOperations() = default;
  virtual int32_t run(OdEdCommandContext* context);
  int32_t imprint();
  int32_t separate();
  int32_t shell();
  int32_t clean();
  int32_t check();
  int32_t askSolid();
  uint32_t* m_undoSteps;
};

class SOLIDCOMMANDS_API SolideditCommand : public SolidCommand {
public:
  SolideditCommand();
  ~SolideditCommand() override;

  OdDbCommandContextPtr m_context;
  // Steps of this run that the Undo option may take back; zeroed at the start of every run.
  uint32_t m_undoSteps = 0;
  FaceSolidOperations m_faces;
  EdgeSolidOperations m_edges;
  BodySolidOperations m_bodies;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};
