#include "SchemeJigs.h"

#include <cmath>

#include "OvHost.h"

TZXlineJig::TZXlineJig(const OdGeVector3d& direction, const char16_t* prompt) : m_direction(direction) {
  for (int i = 0; prompt && prompt[i] && i < 299; ++i) m_prompt[i] = prompt[i];
}

bool TZXlineJig::run() {
  m_line = OdDbXline::createObject();
  if (m_line.isNull()) return false;
  m_line->setUnitDir(m_direction);
  m_line->setColorIndex(1, true);
  setDispPrompt(m_prompt);
  const DragStatus status = drag();
  m_line.release();
  return status == kNormal;
}

OvEdJig::DragStatus TZXlineJig::sampler() { return acquirePoint(m_point); }

bool TZXlineJig::update() {
  if (!m_line.isNull()) m_line->setBasePoint(m_point);
  return true;
}

OdDbEntity* TZXlineJig::entity() const { return m_line.get(); }

int32_t dragXline(double angle, const char16_t* prompt, double point[3]) {
  const OdGeVector3d plain(std::cos(angle), std::sin(angle), 0.0);
  OdGeVector3d d = plain;
  OdGeMatrix3d ucs;
  if (ovedGetCurrentUCS(ucs)) {
    d.transformBy(ucs);
    d.z = 0.0;
  }
  // A UCS standing upright to the world's plane gives no direction in it.
  if (d.length() < 1e-6) d = plain;
  if (!d.isZeroLength()) d.normalize();
  TZXlineJig jig(d, prompt);
  ovPrintf(u"\n");
  const bool picked = jig.run();
  ovPrintf(u"\n");
  if (point) {
    point[0] = jig.point().x;
    point[1] = jig.point().y;
    point[2] = 0.0;
  }
  return picked ? 1 : 0;
}
