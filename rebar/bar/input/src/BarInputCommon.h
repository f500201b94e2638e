// What the input sources share: prompts from the text database and small list helpers.
#pragma once

#include <cstdint>

#include "Ge/GeCircArc3d.h"
#include "Ge/GePoint3d.h"
#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdError.h"
#include "OdString.h"
#include "YlRcKeywordArray.h"

namespace barinput {

// Text id of group 13 with a line feed in front.
inline OdString Prompt(int32_t id) {
  OdString text;
  GetTextById(text, id);
  OdString prompt(u"\n");
  prompt += text;
  return prompt;
}

inline OdString Text(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

inline bool Listed(const OdArray<int32_t>& list, int32_t value) {
  for (unsigned int i = 0; i < list.length(); ++i)
    if (list[i] == value) return true;
  return false;
}

inline OdGePoint3d Flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

inline OdGePoint3d FromSds(const double p[3]) { return OdGePoint3d(p[0], p[1], 0.0); }

// The vector turned by a quarter turn counter-clockwise about Z.
inline OdGeVector3d TurnLeft(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, 0.0); }

inline OdGeVector3d Unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// Collinear vectors; a zero vector counts as lying on every line.
inline bool OnLine(const OdGeVector3d& a, const OdGeVector3d& b) {
  return a.isZeroLength() || b.isZeroLength() || a.isParallelTo(b);
}

// The arc from a through b to c; false for collinear or coincident points.
inline bool ArcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGeCircArc3d& arc) {
  try {
    arc.set(a, b, c);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// Text 5329 up to the blank in front of its "<", with a line feed: the distance input adds " <default>:".
OdString coverPrompt();
// An arrow marker in model space at the UCS point, pointing along the UCS direction; null when it cannot
// be added. eraseArrow takes it away again.
OdDbObjectId showArrow(const OdGePoint3d& at, const OdGeVector3d& direction, double size);
void eraseArrow(const OdDbObjectId& id);

// A host system variable (an integer) set for the length of one input; the saved value comes back with
// the destructor, also when the input failed.
class SysVarScope {
public:
  SysVarScope(const char16_t* name, int16_t value);
  ~SysVarScope();
  SysVarScope(const SysVarScope&) = delete;
  SysVarScope& operator=(const SysVarScope&) = delete;
  int32_t status() const { return m_status; }

private:
  const char16_t* m_name;
  int32_t m_status;
  int16_t m_saved = 0;
  bool m_set = false;
};

}  // namespace barinput
