// Kit-internal parts of the graphics interface shared by its drawing contexts.
#pragma once

#include "GiRecorder.h"

namespace kitgi {

// Registers the OdGi classes once, whoever asks first (a no-op until the run time is up).
void ensureClasses();

// Objects handed out by a context live inside it: reference counting does nothing.
template <class Base>
class Owned : public Base {
public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};

// Sub-entity traits that keep their values in an OdGiRecordedTraits.
class Traits : public Owned<OdGiSubEntityTraits> {
public:
  OdGiRecordedTraits t;

  void setColor(OdUInt16 color) override {
    t.color = color;
    if (color <= 257) t.trueColor.setColorIndex(static_cast<OdInt16>(color));
  }
  void setTrueColor(const OdCmEntityColor& color) override {
    t.trueColor = color;
    t.color = static_cast<OdUInt16>(color.colorIndex());
  }
  void setLayer(OdDbStub* layerId) override { t.layer = layerId; }
  void setLineType(OdDbStub* lineTypeId) override { t.lineType = lineTypeId; }
  void setSelectionMarker(OdGsMarker marker) override { t.selectionMarker = marker; }
  void setFillType(OdGiFillType fillType) override { t.fillType = fillType; }
  void setLineWeight(OdDb::LineWeight lineWeight) override { t.lineWeight = lineWeight; }
  void setLineTypeScale(double lineTypeScale) override { t.lineTypeScale = lineTypeScale; }
  void setThickness(double thickness) override { t.thickness = thickness; }
  void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId) override {
    t.plotStyleNameType = type;
    t.plotStyleNameId = plotStyleNameId;
  }
  void setMaterial(OdDbStub* materialId) override { t.material = materialId; }
  void setMapper(const OdGiMapper* mapper) override {
    t.hasMapper = mapper != nullptr;
    t.mapper = mapper ? *mapper : OdGiMapper();
  }
  OdUInt16 color() const override { return t.color; }
  OdCmEntityColor trueColor() const override { return t.trueColor; }
  OdDbStub* layer() const override { return t.layer; }
  OdDbStub* lineType() const override { return t.lineType; }
  OdGiFillType fillType() const override { return t.fillType; }
  OdDb::LineWeight lineWeight() const override { return t.lineWeight; }
  double lineTypeScale() const override { return t.lineTypeScale; }
  double thickness() const override { return t.thickness; }
  OdDb::PlotStyleNameType plotStyleNameType() const override { return t.plotStyleNameType; }
  OdDbStub* plotStyleNameId() const override { return t.plotStyleNameId; }
  OdDbStub* material() const override { return t.material; }
  const OdGiMapper* mapper() const override { return t.hasMapper ? &t.mapper : nullptr; }
};

}  // namespace kitgi
