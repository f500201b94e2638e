// Plot-style services of OrvaPlotStyleServices.orx: plot-style tables (colour-dependent .ctb tables of styles
// by colour index, named .stb tables of styles by name), their styles, and the reading and writing of table
// files. Callers load the module by file name through the kit's dynamic linker and cast its module object to
// OvPsPlotStyleServices; the plot library and the plot-style editor also link against it.
//
// The virtual operations of each interface are declared in the order of its table of virtual operations,
// after getPVTCLink and the kit's OdRxObject (or OdRxModule) slots: callers built against this header
// depend on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "OdArray.h"
#include "OdStreamBuf.h"
#include "RxModule.h"
#include "RxObject.h"

#define OVPS_API __attribute__((visibility("default")))

// The settings of one style, copied into and out of a style as a whole; shared with the plot-style editor.
struct OvPsPlotStyleData {
  // Kit entity colour: method in the top byte (0xC2 by colour), then red, green, blue.
  uint32_t color = 0xC2FFFFFFu;
  // Bit flags; value 4 is set for a colour that is not white.
  uint16_t colorPolicy = 0;
  uint8_t adaptiveLinetype = 0;
  int16_t screen = 100;
  int16_t physicalPenNumber = -1;
  int16_t virtualPenNumber = -1;
  // The kit's plot-style codes: stored, copied and written, never interpreted here.
  int16_t linetype = 31;
  int16_t fillStyle = 73;
  int16_t endStyle = 4;
  int16_t joinStyle = 5;
  double linePatternSize = 0.0;
  double lineweight = -1.0;
};
static_assert(sizeof(OvPsPlotStyleData) == 40);
static_assert(offsetof(OvPsPlotStyleData, color) == 0);
static_assert(offsetof(OvPsPlotStyleData, colorPolicy) == 4);
static_assert(offsetof(OvPsPlotStyleData, adaptiveLinetype) == 6);
static_assert(offsetof(OvPsPlotStyleData, screen) == 8);
static_assert(offsetof(OvPsPlotStyleData, physicalPenNumber) == 10);
static_assert(offsetof(OvPsPlotStyleData, virtualPenNumber) == 12);
static_assert(offsetof(OvPsPlotStyleData, linetype) == 14);
static_assert(offsetof(OvPsPlotStyleData, fillStyle) == 16);
static_assert(offsetof(OvPsPlotStyleData, endStyle) == 18);
static_assert(offsetof(OvPsPlotStyleData, joinStyle) == 20);
static_assert(offsetof(OvPsPlotStyleData, linePatternSize) == 24);
static_assert(offsetof(OvPsPlotStyleData, lineweight) == 32);

class OVPS_API OvPsPlotStyle : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvPsPlotStyle);

protected:
  OvPsPlotStyle();

public:
  ~OvPsPlotStyle() override;
  virtual OdString name() const = 0;
  virtual OdString description() const = 0;
  virtual void getData(OvPsPlotStyleData& data) const = 0;
  virtual OdString localizedName() const = 0;
  virtual void setData(const OvPsPlotStyleData& data) = 0;
  virtual void setDescription(const OdString& description) = 0;
  virtual void setName(const OdString& name) = 0;
  virtual void setLocalizedName(const OdString& localizedName) = 0;
};
typedef OdSmartPtr<OvPsPlotStyle> OvPsPlotStylePtr;
typedef OdArray<OvPsPlotStylePtr> OvPsPlotStyleArray;

// Style names compare without regard to case, in the neutral locale's sort order, over whole strings.
struct OVPS_API OvPsPlotStyleNameLess {
  bool operator()(const OdString& a, const OdString& b) const;
};
typedef std::map<OdString, OvPsPlotStylePtr, OvPsPlotStyleNameLess> OvPsPlotStyleIndex;

class OVPS_API OvPsPlotStyleTable : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvPsPlotStyleTable);

protected:
  OvPsPlotStyleTable();

public:
  ~OvPsPlotStyleTable() override;
  virtual bool isApplyFactor() const = 0;
  virtual OdString description() const = 0;
  virtual double scaleFactor() const = 0;
  virtual bool isDisplayCustomLineweightUnits() const = 0;
  // Indices at or beyond the end throw OdError_InvalidIndex.
  virtual double getLineweightAt(OdUInt32 index) const = 0;
  virtual OvPsPlotStylePtr getPlotStyleAt(OdUInt32 index) const = 0;
  // The style the name index holds for the name (any letter case), or null.
  virtual OvPsPlotStylePtr findPlotStyle(const OdString& name) const = 0;
  virtual OdUInt32 plotStyleSize() const = 0;
  virtual OdUInt32 lineweightSize() const = 0;
  virtual bool isAciTableAvailable() const = 0;
  // A new default style named name (or "Style <n>" for an empty name, n the count of styles), added.
  virtual OvPsPlotStylePtr addNewPlotStyle(const OdString& name) = 0;
  // Takes the style out of the table; the answer is the style now before it in the plot-styles list. The
  // first style of that list is not taken out (nothing changes, the answer is null); a style that list does
  // not hold leaves it alone (the answer is null).
  virtual OvPsPlotStylePtr delPlotStyle(OvPsPlotStyle* style) = 0;
  virtual void setDescription(const OdString& description) = 0;
  virtual void setScaleFactor(double scaleFactor) = 0;
  virtual void setApplyFactor(bool applyFactor) = 0;
  virtual void setDisplayCustomLineweightUnits(bool display) = 0;
  virtual void setLineweightAt(double lineweight, OdUInt32 index) = 0;
  virtual void setLineweights(const OdArray<double>& lineweights) = 0;
  virtual void setAciTableAvailable(bool available) = 0;
  virtual void setPlotStyles(const OvPsPlotStyleArray& plotStyles) = 0;
  virtual void setPlotStyleIndex(const OvPsPlotStyleIndex& index) = 0;
  virtual void addPlotStyle(OvPsPlotStyle* style) = 0;
  // Orders the plot-styles list by the names (one per colour index); an empty list, or a name the index
  // does not hold, gives the styles in the order they were added.
  virtual void setAciTable(const OdArray<OdString>& names) = 0;
};
typedef OdSmartPtr<OvPsPlotStyleTable> OvPsPlotStyleTablePtr;

class OVPS_API OvPsPlotStyleServices : public OdRxModule {
  ODRX_DECLARE_MEMBERS(OvPsPlotStyleServices);

protected:
  OvPsPlotStyleServices();

public:
  ~OvPsPlotStyleServices() override;
  // A new table read from the stream, or null when the body cannot be decompressed or a length is 0. A
  // stream too short for the head or the stated body throws the stream's error.
  virtual OvPsPlotStyleTablePtr loadPlotStyleTable(OdStreamBuf* stream) = 0;
  // Writes the table from the stream's position, which should be the start of an empty stream.
  virtual void savePlotStyleTable(OdStreamBuf* stream, OvPsPlotStyleTable* table) = 0;
  virtual OvPsPlotStyleTablePtr createPlotStyleTable() = 0;
  virtual OvPsPlotStylePtr createPlotStyle() = 0;
};
typedef OdSmartPtr<OvPsPlotStyleServices> OvPsPlotStyleServicesPtr;

// The 27 standard line widths in millimetres, 0.00 to 2.11, that the editor gives a new table.
class OVPS_API OvPsCustomLineweightTable {
public:
  OvPsCustomLineweightTable();
  OvPsCustomLineweightTable(const OvPsCustomLineweightTable& source);
  OvPsCustomLineweightTable& operator=(const OvPsCustomLineweightTable& source);
  ~OvPsCustomLineweightTable();
  const OdArray<double>& lineweights() const;

private:
  OdArray<double> m_lineweights;
};
