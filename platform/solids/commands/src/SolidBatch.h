// What the commands over selections of SolidCommands.orx share: the host's prompt statuses, filtered
// selections and the check of a selection of solids to cut, UCS points in the world, and the frame of a loop
// over many objects (the view's display off, the progress display above 1000 objects).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "DbRegion.h"
#include "Ge/GePoint3d.h"
#include "OvEdSelectionSet.h"
#include "OvString.h"
#include "SolidCommon.h"

class IOrvaViewInternal;

namespace solidcmd {
inline constexpr int32_t kNorm = 5100, kNone = 5000, kKeyword = -5005, kCancel = -5002, kError = -5001;

// ovedSSGet with the prompt, no points, the entity-type filter of the comma-separated types (none when
// null) and the flags (firstFlag, false, true, true); the host's status.
int32_t selectObjects(const OvString& prompt, const OdChar* mode, const OdChar* types, OvEdSelectionSetPtr& set,
                      bool firstFlag = true);
// The solids, bodies and regions to section or slice: 5100 with objects in the set; -5002 when cancelled
// or when nothing was selected (said first); the host's error raises OdEdCancel.
int32_t selectObjectsToCut(const OvString& prompt, OvEdSelectionSetPtr& set);
// One entity picked alone ("#", no filter): 5100 with its id, -5001 when nothing was picked, -5002 when
// cancelled; the host's error raises OdEdCancel.
int32_t pickOneEntity(const OvString& prompt, OdDbDatabase* database, OdDbObjectId& id);
// Two picks, each asked again until `pick` (prompt, id, whether it is the second) gives 5100; a second
// that is the first is said (`samePick`) and asked again. False when either was cancelled.
bool pickTwo(const OvString& firstPrompt, const OvString& secondPrompt, const OvString& samePick,
             const std::function<int32_t(const OvString&, OdDbObjectId&, bool)>& pick, OdDbObjectId& first,
             OdDbObjectId& second);
// A keyword answer of the host's keyword prompt: 5100 with the global keyword (without its "_"), 5000 for
// Enter, else the host's status.
int32_t askKeyword(const OvString& keywords, const OvString& prompt, std::u16string& keyword);
// Equal ignoring case.
bool sameText(const std::u16string& a, const char16_t* b);
// The ids of the set in selection order.
std::vector<OdDbObjectId> idsOf(const OvEdSelectionSet* set);
// A point of the current UCS in world coordinates.
OdGePoint3d toWorld(const OdGePoint3d& ucs);
// The host's view, null without one.
IOrvaViewInternal* activeView();
// Whether a region, or the first region a closed curve makes, encloses an area: a loop of no width (its
// points on one line, also to within the rounding of coordinates far from the origin) or one that crosses
// itself so that its parts cancel gives the kit a region of no area, and a solid of no volume from it.
bool enclosesArea(const OdDbEntity* profile);

// For the life of a loop over `count` objects: the view's display setting off, and above 1000 objects the
// progress display. At the end the setting is put back, the view updated once and the display stopped.
class BatchFrame {
public:
  explicit BatchFrame(size_t count);
  ~BatchFrame();
  BatchFrame(const BatchFrame&) = delete;
  BatchFrame& operator=(const BatchFrame&) = delete;
  // The progress after object i (i * 100 / count) when the display runs.
  void step(size_t i);

private:
  size_t m_count;
  bool m_meter;
  bool m_saved = true;
};
}  // namespace solidcmd
