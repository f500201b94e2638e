// The implementations of the plot-style and table interfaces, and the module's current services object.
#pragma once

#include "OvPsPlotStyleServices.h"

// Holds plot styles and tables in memory behind their interfaces. A style hands its texts and data
// record out by copy, so an edit counts only once it is set back. A table reaches its styles
// through an index by name, a list by position and a list in order of adding; addPlotStyle enters
// a style in all three. The index takes its key at that moment, so a style needs its name before
// it is added. Readers by position see m_plotStyles, which setAciTable rebuilds from the other
// two.
class OvPsPlotStyleImpl : public OvPsPlotStyle {
public:
  OdString name() const override { return m_name; }
  OdString description() const override { return m_description; }
  void getData(OvPsPlotStyleData& data) const override { data = m_data; }
  OdString localizedName() const override { return m_localizedName; }
  void setData(const OvPsPlotStyleData& data) override { m_data = data; }
  void setDescription(const OdString& description) override { m_description = description; }
  void setName(const OdString& name) override { m_name = name; }
  void setLocalizedName(const OdString& localizedName) override { m_localizedName = localizedName; }

private:
  OdString m_name;
  OdString m_localizedName;
  OdString m_description;
  OvPsPlotStyleData m_data;
};

class OvPsPlotStyleTableImpl : public OvPsPlotStyleTable {
public:
  // Bits of m_flags, each its own power of two so that they combine: apply factor with a
  // colour-index table gives 1 | 4 = 5.
  enum Flags : OdUInt8 { kApplyFactor = 1, kDisplayCustomLineweightUnits = 2, kAciTableAvailable = 4 };

  OvPsPlotStyleTableImpl();
  ~OvPsPlotStyleTableImpl() override;

  bool isApplyFactor() const override { return m_flags & kApplyFactor; }
  OdString description() const override { return m_description; }
  double scaleFactor() const override { return m_scaleFactor; }
  bool isDisplayCustomLineweightUnits() const override { return m_flags & kDisplayCustomLineweightUnits; }
  double getLineweightAt(OdUInt32 index) const override;
  OvPsPlotStylePtr getPlotStyleAt(OdUInt32 index) const override;
  OvPsPlotStylePtr findPlotStyle(const OdString& name) const override;
  OdUInt32 plotStyleSize() const override { return m_plotStyles.size(); }
  OdUInt32 lineweightSize() const override { return m_lineweights.size(); }
  bool isAciTableAvailable() const override { return m_flags & kAciTableAvailable; }
  OvPsPlotStylePtr addNewPlotStyle(const OdString& name) override;
  OvPsPlotStylePtr delPlotStyle(OvPsPlotStyle* style) override;
  void setDescription(const OdString& description) override { m_description = description; }
  void setScaleFactor(double scaleFactor) override { m_scaleFactor = scaleFactor; }
  void setApplyFactor(bool applyFactor) override { setFlag(kApplyFactor, applyFactor); }
  void setDisplayCustomLineweightUnits(bool display) override { setFlag(kDisplayCustomLineweightUnits, display); }
  void setLineweightAt(double lineweight, OdUInt32 index) override;
  void setLineweights(const OdArray<double>& lineweights) override { m_lineweights = lineweights; }
  void setAciTableAvailable(bool available) override { setFlag(kAciTableAvailable, available); }
  // Replaces the list by position alone; the index and the insertion list stay, so a later
  // setAciTable builds from those and drops what was set here.
  void setPlotStyles(const OvPsPlotStyleArray& plotStyles) override { m_plotStyles = plotStyles; }
  void setPlotStyleIndex(const OvPsPlotStyleIndex& index) override { m_index = index; }
  void addPlotStyle(OvPsPlotStyle* style) override;
  void setAciTable(const OdArray<OdString>& names) override;

  OdRxObjectPtr clone() const override;
  void copyFrom(const OdRxObject* source) override;

  // The insertion list: every style in the order it was added.
  const OvPsPlotStyleArray& insertionList() const { return m_insertion; }

private:
  // Changes one bit and keeps the others: with m_flags 5, clearing kApplyFactor leaves 4.
  void setFlag(OdUInt8 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  // Everything but the insertion list.
  void copyContents(const OvPsPlotStyleTableImpl& other);

  // The module stays loaded while a table exists; released last.
  OdRxModulePtr m_module;
  OdString m_description;
  double m_scaleFactor = 0.0;
  OdUInt8 m_flags = 0;
  OdArray<double> m_lineweights;
  // Finds styles by name, one style per name; a second style of the same name is in the lists
  // only.
  OvPsPlotStyleIndex m_index;
  // What getPlotStyleAt and plotStyleSize answer from. After setAciTable a style can stand here at
  // several positions, or at none while the index still finds it.
  OvPsPlotStyleArray m_plotStyles;
  OvPsPlotStyleArray m_insertion = OvPsPlotStyleArray(256);
};

// The services object started by initApp, null outside initApp/uninitApp.
OvPsPlotStyleServices* ovpsCurrentServices();
// A new default style and a new empty table, as the services make them.
OvPsPlotStylePtr ovpsNewPlotStyle();
OvPsPlotStyleTablePtr ovpsNewPlotStyleTable();
