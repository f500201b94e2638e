// MeshCommands.orx: the module-wide resource handle, the texts of the module, the command-object form
// every mesh command shares, the commit sequence the commands build in, and the vertex generators.
#pragma once

#include <cstdint>
#include <functional>

#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "DbPolygonMesh.h"
#include "EdCommandStack.h"
#include "Ge/GePoint3d.h"
#include "OvString.h"
#include "RxObjectImpl.h"
#include "win/types.h"

#define MESHCOMMANDS_API __attribute__((visibility("default")))

inline constexpr const OdChar* kMeshCommandsGroup = u"ORVA_COMMAND_BASIC3D";
inline constexpr const OdChar* kMeshCommandsContext = u"MESHCOMMANDS";

// The loaded MeshCommandsRes.dll, null when it is not loaded (or after uninitApp).
MESHCOMMANDS_API HINSTANCE& meshResources();

// Text `id` of the resource library, else the English default.
OvString meshText(uint32_t id, const OdChar* text);

// The shared form: local name (loaded by id), global name, group; a command's own members follow.
class MESHCOMMANDS_API MeshCommandBase : public OdStaticRxObject<OdEdCommand> {
public:
  MeshCommandBase(uint32_t textId, const OdChar* englishName, bool needsResources = true);
  ~MeshCommandBase() override;

  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  // The preamble (resource check, module state, context cast, database held), then run.
  void execute(OdEdCommandContext* context) override;
  const OdRxModule* module() const override { return nullptr; }
  // OdError(3) either way.
  void undefine(bool undefineIt) override;
  OdInt32 flags() const override { return 0; }

protected:
  virtual void run(OdDbCommandContext* context, OdDbDatabase* database) = 0;

private:
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
  bool m_needsResources = true;
};

// One row of the command table: text id, English name, and how to make the command object (null until
// its class is built; the row is then skipped).
struct MeshCommandRow {
  uint32_t textId;
  const OdChar* name;
  OdEdCommandPtr (*make)();
};
// The 17 rows in registration order.
MESHCOMMANDS_API const MeshCommandRow* meshCommandTable(int32_t& count);

// ---- the commit sequence

// The view's display state set aside (set off) for the life of the object, put back and the view
// redrawn on every way out.
class MESHCOMMANDS_API MeshViewBracket {
public:
  MeshViewBracket();
  ~MeshViewBracket();
  MeshViewBracket(const MeshViewBracket&) = delete;
  MeshViewBracket& operator=(const MeshViewBracket&) = delete;

private:
  bool m_saved = true;
};

// A new mesh with the database defaults, its sizes and closing.
MESHCOMMANDS_API OdDbPolygonMeshPtr newPolygonMesh(OdDbDatabase* database, int32_t m, int32_t n, bool mClosed,
                                                   bool nClosed);
// Appends one simple vertex at the world point.
MESHCOMMANDS_API void appendMeshVertex(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& world);

// The build inside a transaction (and, unless withoutView, the view bracket): the entity the build
// makes is committed to the drawing and the transaction ended; an exception from the build or the
// commit aborts the transaction and is absorbed. True when the entity went into the drawing. A build
// that answers null adds nothing (the transaction is ended).
MESHCOMMANDS_API bool commitMeshEntity(OdDbDatabase* database, const std::function<OdDbEntityPtr()>& build,
                                       bool withoutView = false);

// ---- the vertex generators (points in the UCS; each vertex taken to world coordinates as it is appended)

inline constexpr int32_t kMeshOk = 5100, kMeshRefused = -5001;
// The largest count a 16-bit mesh size holds.
inline constexpr int32_t kMaxMeshSize = 32767;

MESHCOMMANDS_API int32_t coneRings(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                   double baseRadius, double topRadius, double height, int32_t n);
MESHCOMMANDS_API int32_t cylinderRings(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                       double radius, double height, int32_t n);
// Turns the profile (n points, changed in place) m times about the UCS z axis through the centre, one row
// per turn; the progress meter above 1,000 vertices.
MESHCOMMANDS_API int32_t revolveProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                        OdGePoint3d* profile, int32_t n, int32_t m);
MESHCOMMANDS_API int32_t dishProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                     double radius, int32_t m, int32_t n);
MESHCOMMANDS_API int32_t domeProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                     double radius, int32_t m, int32_t n);
MESHCOMMANDS_API int32_t sphereProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                       double radius, int32_t m, int32_t n);
MESHCOMMANDS_API int32_t torusProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& centre,
                                      double wholeRadius, double bodyRadius, int32_t n, int32_t m);

// ---- prompts shared by the commands

// The statuses of the prompts.
namespace meshio {
inline constexpr int32_t kNorm = 5100, kNone = 5000, kError = -5001, kCancel = -5002, kKeyword = -5005;
// A point of the UCS to world coordinates and back.
OdGePoint3d toWorld(const OdGePoint3d& ucs);
OdGePoint3d toUcs(const OdGePoint3d& world);
// A division count: Enter gives the default. A value below `low` prints the low message, one above
// `high` "The valid range is 2 to 32767 divisions:", and the prompt comes again. False on cancel; an
// error status raises OdEdCancel (OdError 5 with errorIsInvalidInput).
bool askCount(uint32_t promptId, const OdChar* prompt, int32_t fallback, int32_t low, uint32_t lowId,
              const OdChar* lowText, int32_t high, int32_t& count, bool errorIsInvalidInput = false);
}  // namespace meshio
