/*
 * Keeps texts, line segments and extra entities together with their positions, and owns the
 * pointers it is given: replacing, trimming, clearing or destroying releases them.
 */
#include "StoreGeomAndText.h"

#include <cstdlib>

StoreGeomAndText::~StoreGeomAndText() { clear(); }

void StoreGeomAndText::clear() {
  // Texts must come from malloc, as they are freed here; lines and extras must come from new.
  for (unsigned i = 0; i < m_texts.length(); ++i) std::free(m_texts[i]);
  for (unsigned i = 0; i < m_lines.length(); ++i) delete m_lines[i];
  for (unsigned i = 0; i < m_extras.length(); ++i) delete m_extras[i];
  m_texts.clear();
  m_lines.clear();
  m_extras.clear();
  m_positions.clear();
}

void StoreGeomAndText::addText(OdChar* text, const OdGePoint3d& position, OdGeLineSeg3d* line,
                               OdGeEntity3d* extra) {
  // A null text still takes a slot while both arrays are equally long, keeping text i beside
  // position i. Null lines and extras take none, so their indexes can differ.
  if (text || m_texts.length() == m_positions.length()) m_texts.append(text);
  m_positions.append(position);
  if (line) m_lines.append(line);
  if (extra) m_extras.append(extra);
}

OdGePoint3d& StoreGeomAndText::pointAt(int index, OdGePoint3d& out) const {
  out = m_positions[static_cast<unsigned>(index)];
  return out;
}

void StoreGeomAndText::setLine(int index, OdGeLineSeg3d* line) {
  // Any index outside the list, negative too, appends.
  if (index >= 0 && index < lineCount()) {
    delete m_lines[static_cast<unsigned>(index)];
    m_lines[static_cast<unsigned>(index)] = line;
  } else {
    m_lines.append(line);
  }
}

void StoreGeomAndText::keepLines(int count) {
  if (count < 0) count = 0;
  while (lineCount() > count) {
    delete m_lines.last();
    m_lines.removeLast();
  }
}

void StoreGeomAndText::setExtra(int index, OdGeEntity3d* extra) {
  // The slot must already exist; nothing is appended here.
  OdGeEntity3d*& slot = m_extras[static_cast<unsigned>(index)];
  delete slot;
  slot = extra;
}

bool StoreGeomAndText::setPosition(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= static_cast<int>(m_positions.length())) return false;
  m_positions[static_cast<unsigned>(index)] = point;
  return true;
}
