// OdDbAlignedDimension: a linear dimension measured along the line between its two extension points, its
// dimension line through a third point. The dimension variables it uses are held on the entity (taken from
// a dimension style with setDimstyleData and overridden one by one). Its pieces (two extension lines, the
// dimension line, two arrowheads, the text) are built from them whenever it is drawn or exploded;
// recomputeDimBlock places the default text position.
#pragma once

#include "DbEntity.h"
#include "OdString.h"

class OdDbDimStyleTableRecord;

class ORVA_KIT_API OdDbAlignedDimension : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);

public:
  OdDbAlignedDimension();
  ~OdDbAlignedDimension() override;

  OdGePoint3d xLine1Point() const;
  void setXLine1Point(const OdGePoint3d& point);
  OdGePoint3d xLine2Point() const;
  void setXLine2Point(const OdGePoint3d& point);
  OdGePoint3d dimLinePoint() const;
  void setDimLinePoint(const OdGePoint3d& point);
  // Empty: the measurement; "<>" in it stands for the measurement.
  OdString dimensionText() const;
  void setDimensionText(const OdString& text);
  // The middle of the text: the one set, or where recomputeDimBlock put it (the middle of the dimension
  // line) while the default position is in use.
  OdGePoint3d textPosition() const;
  void setTextPosition(const OdGePoint3d& position);
  void useDefaultTextPosition();
  bool isUsingDefaultTextPosition() const;
  // The distance between the two extension points.
  double measurement() const;

  // DIMSCALE, DIMASZ, DIMTXT, DIMEXO, DIMEXE, DIMGAP, DIMDEC and DIMTXSTY from the style record.
  void setDimstyleData(const OdDbDimStyleTableRecord* record);
  double dimscale() const { return m_vars.scale; }
  void setDimscale(double value) { assertWriteEnabled(); m_vars.scale = value; }
  double dimasz() const { return m_vars.asz; }
  void setDimasz(double value) { assertWriteEnabled(); m_vars.asz = value; }
  double dimtxt() const { return m_vars.txt; }
  void setDimtxt(double value) { assertWriteEnabled(); m_vars.txt = value; }
  double dimexo() const { return m_vars.exo; }
  void setDimexo(double value) { assertWriteEnabled(); m_vars.exo = value; }
  double dimexe() const { return m_vars.exe; }
  void setDimexe(double value) { assertWriteEnabled(); m_vars.exe = value; }
  double dimgap() const { return m_vars.gap; }
  void setDimgap(double value) { assertWriteEnabled(); m_vars.gap = value; }
  OdInt16 dimdec() const { return m_vars.dec; }
  void setDimdec(OdInt16 value) { assertWriteEnabled(); m_vars.dec = value; }
  OdInt16 dimtmove() const { return m_vars.tmove; }
  void setDimtmove(OdInt16 value) { assertWriteEnabled(); m_vars.tmove = value; }
  OdDbObjectId dimtxsty() const { return m_vars.txsty; }
  void setDimtxsty(const OdDbObjectId& id) { assertWriteEnabled(); m_vars.txsty = id; }
  // The arrow block; null: a filled triangle.
  OdDbObjectId dimblk() const { return m_vars.blk; }
  void setDimblk(const OdDbObjectId& id) { assertWriteEnabled(); m_vars.blk = id; }
  // Colour indices of the dimension line, the extension lines and the text (0 by block, 256 by layer).
  OdUInt16 dimclrd() const { return m_vars.clrd; }
  void setDimclrd(OdUInt16 index) { assertWriteEnabled(); m_vars.clrd = index; }
  OdUInt16 dimclre() const { return m_vars.clre; }
  void setDimclre(OdUInt16 index) { assertWriteEnabled(); m_vars.clre = index; }
  OdUInt16 dimclrt() const { return m_vars.clrt; }
  void setDimclrt(OdUInt16 index) { assertWriteEnabled(); m_vars.clrt = index; }
  bool dimalt() const { return m_vars.alt; }
  void setDimalt(bool value) { assertWriteEnabled(); m_vars.alt = value; }
  bool dimsah() const { return m_vars.sah; }
  void setDimsah(bool value) { assertWriteEnabled(); m_vars.sah = value; }
  bool dimtix() const { return m_vars.tix; }
  void setDimtix(bool value) { assertWriteEnabled(); m_vars.tix = value; }
  bool dimtih() const { return m_vars.tih; }
  void setDimtih(bool value) { assertWriteEnabled(); m_vars.tih = value; }
  bool dimtoh() const { return m_vars.toh; }
  void setDimtoh(bool value) { assertWriteEnabled(); m_vars.toh = value; }

  // Puts the text position where the pieces put it (the default position in use), whatever the flag.
  void recomputeDimBlock(bool forceUpdate = true);

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // The pieces, with the dimension's properties and the variables' colours.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  struct Vars {
    double scale = 1.0, asz = 2.5, txt = 2.5, exo = 0.625, exe = 1.25, gap = 0.625;
    OdInt16 dec = 2, tmove = 0;
    OdDbObjectId txsty, blk;
    OdUInt16 clrd = 0, clre = 0, clrt = 0;
    bool alt = false, sah = false, tix = false, tih = true, toh = true;
  };
  OdString shownText() const;
  void buildPieces(OdRxObjectPtrArray& pieces, OdGePoint3d& textAt) const;

  OdGePoint3d m_xLine1, m_xLine2, m_dimLine, m_textPosition;
  OdString m_text;
  bool m_defaultTextPosition = true;
  Vars m_vars;
};
typedef OdSmartPtr<OdDbAlignedDimension> OdDbAlignedDimensionPtr;
