// The host's side of external references: the attach parameters another module or a dialog fills, the
// editor's notices of reference subcommands, the documents' reference-file watch lists, relative paths
// and the paging of long listings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector3d.h"
#include "OvHost.h"
#include "OvString.h"

class OvApDocument;

// What an attach is made of. A default value places the reference on screen (all three flags on), with
// the full path kept, in the current space.
class ORVA_HOST_API XRefParameters {
public:
  enum PathType { kFullPath = 0, kRelativePath = 1, kNoPath = 2 };

  void setData(const OvString& fileName, const OdGeVector3d& normal, const OdGePoint3d& insertionPoint,
               const OdGeScale3d& scale, double rotation, bool overlay);
  void getData(OvString& fileName, OdGeVector3d& normal, OdGePoint3d& insertionPoint, OdGeScale3d& scale,
               double& rotation, bool& overlay) const;
  const OvString& GetFileName() const { return m_fileName; }
  void SetFileName(const OvString& name) { m_fileName = name; }
  const OvString& GetBlockName() const { return m_blockName; }
  void SetBlockName(const OvString& name) { m_blockName = name; }
  bool isOverlay() const { return m_overlay; }
  void setOverlay(bool overlay) { m_overlay = overlay; }
  void SetScale(const OdGeScale3d& scale) { m_scale = scale; }
  void setInsertionPoint(const OdGePoint3d& point) { m_point = point; }
  void setRotation(double rotation) { m_rotation = rotation; }
  // 1: the user places that value on screen.
  int32_t insertionPointOnScreen() const { return m_pointOnScreen; }
  int32_t scaleOnScreen() const { return m_scaleOnScreen; }
  int32_t rotationOnScreen() const { return m_rotationOnScreen; }
  void setInsertionPointOnScreen(int32_t flag) { m_pointOnScreen = flag; }
  void setScaleOnScreen(int32_t flag) { m_scaleOnScreen = flag; }
  void setRotationOnScreen(int32_t flag) { m_rotationOnScreen = flag; }
  int32_t pathType() const { return m_pathType; }
  void setPathType(int32_t type) { m_pathType = type; }
  // The block record the reference goes into; null: the current space.
  const OdDbObjectId& spaceId() const { return m_space; }
  void setSpaceId(const OdDbObjectId& space) { m_space = space; }
  void SetSpaceBlockTableRecordId(const OdDbObjectId& space) { m_space = space; }

private:
  OvString m_fileName;
  OvString m_blockName;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGePoint3d m_point;
  OdGeScale3d m_scale = OdGeScale3d(1.0, 1.0, 1.0);
  double m_rotation = 0.0;
  bool m_overlay = false;
  int32_t m_pointOnScreen = 1;
  int32_t m_scaleOnScreen = 1;
  int32_t m_rotationOnScreen = 1;
  int32_t m_pathType = kFullPath;
  OdDbObjectId m_space;
};

// The editor's notices sent by the reference commands themselves: the command notices go to the editor
// reactors under the name given; the subcommand notices (an activity code, a block id, for path and
// attach a text) are logged (ovhost::xrefNotices).
class ORVA_HOST_API OrvaEditor {
public:
  static void commandWillStart(const char16_t* commandName);
  static void commandEnded(const char16_t* commandName);
  static void commandCancelled(const char16_t* commandName);
  static void commandFailed(const char16_t* commandName);
  static void xrefSubcommandBindItem(int32_t activity, const OdDbObjectId& block);
  static void xrefSubcommandDetachItem(int32_t activity, const OdDbObjectId& block);
  static void xrefSubcommandUnloadItem(int32_t activity, const OdDbObjectId& block);
  static void xrefSubcommandReloadItem(int32_t activity, const OdDbObjectId& block);
  static void xrefSubcommandPathItem(int32_t activity, const OdDbObjectId& block, const char16_t* text);
  static void xrefSubcommandAttachItem(int32_t activity, const char16_t* text);
};

// One file a document watches for changes: the reference block that names it.
struct OvXRefWatchEntry {
  std::u16string path;
  int64_t modified = 0;  // the file's last change, seconds since 1970
  OdDbObjectId block;
};

// A document's reference-file watch list (null document: nothing, empty).
ORVA_HOST_API std::vector<OvXRefWatchEntry> ovXRefWatchEntries(OvApDocument* document);
ORVA_HOST_API void ovXRefWatchUpdate(OvApDocument* document, const std::vector<OvXRefWatchEntry>& entries);
ORVA_HOST_API bool ovXRefWatchHas(OvApDocument* document, const OdDbObjectId& block);
ORVA_HOST_API void ovXRefWatchAdd(OvApDocument* document, const OvXRefWatchEntry& entry);
// The block of a reference just placed: its entry is marked placed (ovhost::xrefWatchPlaced).
ORVA_HOST_API void ovXRefWatchPlaced(OvApDocument* document, const OdDbObjectId& block);

namespace NameBase {
// A path relative to a folder ("..\\a.dwg"), both in Windows form and compared without regard to case;
// the path itself when they share no root (another drive) or either is empty or relative.
ORVA_HOST_API OvString ConvertToRelative(const OvString& path, const OvString& folder);
}  // namespace NameBase

// After one more line of a paged listing: counts it and, once a page is full, asks the user whether to go
// on (Enter goes on; Escape or "N" stops). RTNORM to go on, RTCAN to stop. The counter starts at 0.
ORVA_HOST_API int32_t listScrolCheck(int32_t& lineCounter, int32_t pageLength);

namespace ovhost {
// The subcommand notices since the host started (or the log was cleared): "<kind> <activity> <handle>"
// (handle 0 for a null id), path and attach with " <text>" after it.
ORVA_HOST_API std::vector<std::u16string> xrefNotices();
ORVA_HOST_API void clearXRefNotices();
// The blocks handed over as placed, per document, in order.
ORVA_HOST_API std::vector<OdDbObjectId> xrefWatchPlaced(OvApDocument* document);
}  // namespace ovhost
