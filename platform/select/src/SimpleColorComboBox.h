// An owner-drawn drop-down list of colours: ByLayer, ByBlock, the seven basic index colours and a last
// entry that opens the host's colour dialog; colours chosen there are added before that entry.
#pragma once

#include "DbCmColor.h"
#include "ui/afx.h"

class CSimpleColorComboBox : public CComboBox {
public:
  // Adds the entries once.
  void fill();
  // Evaluates the current selection (the last entry opens the colour dialog) and answers the colour.
  OdCmColor selectedColor();
  // Makes an entry for a colour (an entry of that colour beginning with its name is reused) and selects it.
  void addColor(OdCmColor color);
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  // The index colour a swatch colour stands for: 1 to 256 (256 black), 0 for none.
  static int paletteIndex(COLORREF color);

protected:
  bool m_filled = false;
  OdCmColor m_selectedColor;
  OdCmColor m_byLayerColor;
  CString m_byLayerText;
  CString m_byBlockText;
  bool m_useByLayerColor = false;
};
