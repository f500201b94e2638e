// What a description's layout computes: its texts with the position of each, and the attach segments
// that join it to what it describes. The store owns everything it holds; the description files only the
// segments and computes the texts again.
#pragma once

#include "Ge/GeEntity3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class PVREODESCRIPTION_API StoreGeomAndText {
public:
  StoreGeomAndText() = default;
  StoreGeomAndText(const StoreGeomAndText&) = delete;
  StoreGeomAndText& operator=(const StoreGeomAndText&) = delete;
  virtual ~StoreGeomAndText();

  // Frees every text, segment and extra object and empties the store.
  void clear();
  // Appends the text (a null one only while texts and positions are as many) and its position, and the
  // segment and extra object when given. The store takes all three.
  void addText(OdChar* text, const OdGePoint3d& position, OdGeLineSeg3d* line = nullptr,
               OdGeEntity3d* extra = nullptr);

  int textCount() const { return static_cast<int>(m_texts.length()); }
  int lineCount() const { return static_cast<int>(m_lines.length()); }
  // The getters take an index below their count (the kit's array refuses others); a slot may be null.
  const OdChar* textAt(int index) const { return m_texts[static_cast<unsigned>(index)]; }
  OdGeLineSeg3d* lineAt(int index) const { return m_lines[static_cast<unsigned>(index)]; }
  OdGeEntity3d* extraAt(int index) const { return m_extras[static_cast<unsigned>(index)]; }
  OdGePoint3d& pointAt(int index, OdGePoint3d& out) const;
  OdGePoint3d& positionAt(int index) { return m_positions[static_cast<unsigned>(index)]; }

  // Replaces (and deletes) the segment at `index`, or appends it when `index` is past the end.
  void setLine(int index, OdGeLineSeg3d* line);
  // Deletes the segments from `count` on.
  void keepLines(int count);
  void setExtra(int index, OdGeEntity3d* extra);
  // False, and nothing changed, past the end.
  bool setPosition(int index, const OdGePoint3d& point);

private:
  OdArray<OdGeLineSeg3d*> m_lines;
  OdArray<OdGeEntity3d*> m_extras;
  OdArray<OdChar*> m_texts;  // malloc'd
  OdGePoint3dArray m_positions;
};
