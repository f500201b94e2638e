// Sketch cells: a small drawing of a bar's shape (drawn by the scheme plug-in PvReoBarSummary.orx into the
// cell's box, with its own state kept in the cell) or of a block fitted into the cell.
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "TableCell.h"
#include "win/types.h"

class OdDbMemoryFiler;
class OdGiWorldDraw;

// The scheme plug-in's exports, bound by name while bar sketches live. The state filer holds the
// sketch's own state; the caller keeps its whole content as the new state when drawBarScheme03 answers 1
// and when moveSchemeGripPointsAt answers 0.
namespace SchemeExport {
using DrawBarScheme = int32_t (*)(OdGiWorldDraw* draw, const OdDbObjectId& barDefinition, const OdGePoint3d& origin,
                                  const OdGeVector3d& xSide, const OdGeVector3d& ySide, int16_t* lineColour,
                                  int16_t* text1Colour, double* text1Height, OdDbDwgFiler* state,
                                  int32_t freeSegStyle, int32_t rotate, double* text1WidthFactor,
                                  OdDbObjectId* text1Style, int32_t text1LineWeight, int32_t lineWeight,
                                  double* text2Height, uint16_t* text2Colour, double* text2WidthFactor,
                                  OdDbObjectId* text2Style, int16_t* auxLineColour, int32_t* auxLineWeight,
                                  OdDbObjectId* auxLineType);
using GetSchemeGripPoints = int32_t (*)(OdDbDwgFiler* state, const OdGePoint3d& origin, const OdGeVector3d& xSide,
                                        const OdGeVector3d& ySide, OdGePoint3dArray* points);
using MoveSchemeGripPointsAt = int32_t (*)(OdDbDwgFiler* state, const OdGeVector3d& xSide,
                                           const OdGeVector3d& ySide, const OdArray<int32_t>* indices,
                                           const OdGeVector3d& offset);
}  // namespace SchemeExport

class PVREOBARTABLE_API TableCellScheme : public TableCell {
public:
    ~TableCellScheme() override;

    ORVA_TABLE_CELL_VALUE_OVERRIDES
    bool isSketch() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    ORVA_TABLE_CELL_TEXT_OVERRIDES

    // Draws into the area of the cell whose top-left corner is given; the settings after the height are
    // the table's sketch settings, handed on unchanged.
    virtual void draw(OdGiWorldDraw* draw, const OdGePoint3d& corner, const OdGeVector3d& alongRow,
                      const OdGeVector3d& upward, double width, double height, double text1Height,
                      int16_t lineColour, int16_t text1Colour, int32_t lineWeight, int32_t text1LineWeight,
                      double text1WidthFactor, const OdDbObjectId& text1Style, double text2Height,
                      uint16_t text2Colour, double text2WidthFactor, const OdDbObjectId& text2Style,
                      int16_t auxLineColour, int32_t auxLineWeight, const OdDbObjectId& auxLineType, bool rotate,
                      bool forSaving) = 0;
    virtual int32_t getGripPoints(OdGePoint3dArray& points) = 0;
    // Indices count among this cell's grips.
    virtual int32_t moveGripPointsAt(const OdArray<int32_t>& indices, const OdGeVector3d& offset) = 0;
    virtual void noOperation();
    virtual void setFreeSegStyle(int32_t style);

    OdDbObjectId objectId() const { return m_objectId; }
    void setObjectId(const OdDbObjectId& id) { m_objectId = id; }

    // The extents box every sketch cell of the module writes and the last one read replaced.
    static OdGeExtents3d sharedExtents();
    static void setSharedExtents(const OdGeExtents3d& extents);

protected:
    explicit TableCellScheme(const OdDbObjectId& id);
    TableCellScheme(const TableCellScheme& other);
    struct SchemeFields {
        BaseFields base;
        OdDbObjectId objectId;
        OdGePoint3d minPoint, maxPoint;
    };
    static OdResult readScheme(OdDbDwgFiler* filer, SchemeFields& fields);
    void takeScheme(SchemeFields&& fields);

private:
    OdDbObjectId m_objectId;
};

// The sketch of a bar definition, drawn by the scheme plug-in.
class PVREOBARTABLE_API TableCellSchemeByBar : public TableCellScheme {
public:
    explicit TableCellSchemeByBar(const OdDbObjectId& barDefinition = OdDbObjectId::kNull);
    // The definition and a copy of the state; origin and extents start at zero.
    TableCellSchemeByBar(const TableCellSchemeByBar& other);
    ~TableCellSchemeByBar() override;

    void assign(const TableCell& other) override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    void measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units, const TableRowArray* rows,
                 int32_t column, int32_t row) override;
    void draw(OdGiWorldDraw* draw, const OdGePoint3d& corner, const OdGeVector3d& alongRow,
              const OdGeVector3d& upward, double width, double height, double text1Height, int16_t lineColour,
              int16_t text1Colour, int32_t lineWeight, int32_t text1LineWeight, double text1WidthFactor,
              const OdDbObjectId& text1Style, double text2Height, uint16_t text2Colour, double text2WidthFactor,
              const OdDbObjectId& text2Style, int16_t auxLineColour, int32_t auxLineWeight,
              const OdDbObjectId& auxLineType, bool rotate, bool forSaving) override;
    int32_t getGripPoints(OdGePoint3dArray& points) override;
    int32_t moveGripPointsAt(const OdArray<int32_t>& indices, const OdGeVector3d& offset) override;
    void setFreeSegStyle(int32_t style) override;
    void freeSchemeData();

    // The filed state, borrowed, and its length; setSchemeData keeps a copy (none for no bytes).
    const uint8_t* schemeData(uint32_t& length) const;
    void setSchemeData(const uint8_t* data, uint32_t length);
    // A draw files nothing: a state the plug-in makes anew while drawing is kept beside the filed one, for
    // the grips, until the cell's table is open for write in a command's step: takeDrawnState files it there.
    bool drawnStateDiffers() const { return !m_drawnState.empty() && m_drawnState != m_schemeData; }
    void takeDrawnState();

    const OdGePoint3d& origin() const { return m_origin; }
    const OdGeVector3d& xExtent() const { return m_xExtent; }
    const OdGeVector3d& yExtent() const { return m_yExtent; }
    // Whether a drawing of the table has given the cell its place and size yet.
    bool placed() const { return !m_xExtent.isZeroLength() && !m_yExtent.isZeroLength(); }

    // Module-wide binding of the scheme plug-in: held while a bar sketch lives.
    static int32_t livingCount();
    static HMODULE schemeModule();
    static int32_t freeSegStyle();

private:
    static void bind();
    static void unbind();
    static std::vector<uint8_t> filerContent(OdDbMemoryFiler* filer);
    // The state the grips and the plug-in start from: the one the last draw made, else the filed one.
    const std::vector<uint8_t>& shownState() const { return m_drawnState.empty() ? m_schemeData : m_drawnState; }

    std::vector<uint8_t> m_schemeData;
    std::vector<uint8_t> m_drawnState;  // not filed
    OdGePoint3d m_origin;
    OdGeVector3d m_xExtent;
    OdGeVector3d m_yExtent;
};

// A block definition fitted into the cell; only stored tables hold these.
class PVREOBARTABLE_API TableCellSchemeByBlock : public TableCellScheme {
public:
    explicit TableCellSchemeByBlock(const OdDbObjectId& block = OdDbObjectId::kNull);
    TableCellSchemeByBlock(const TableCellSchemeByBlock& other);

    void assign(const TableCell& other) override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    void draw(OdGiWorldDraw* draw, const OdGePoint3d& corner, const OdGeVector3d& alongRow,
              const OdGeVector3d& upward, double width, double height, double text1Height, int16_t lineColour,
              int16_t text1Colour, int32_t lineWeight, int32_t text1LineWeight, double text1WidthFactor,
              const OdDbObjectId& text1Style, double text2Height, uint16_t text2Colour, double text2WidthFactor,
              const OdDbObjectId& text2Style, int16_t auxLineColour, int32_t auxLineWeight,
              const OdDbObjectId& auxLineType, bool rotate, bool forSaving) override;
    int32_t getGripPoints(OdGePoint3dArray& points) override;
    int32_t moveGripPointsAt(const OdArray<int32_t>& indices, const OdGeVector3d& offset) override;

    // The box, in the cell's units, that the block is scaled into.
    const OdGeExtents3d& extents() const { return m_extents; }
    void setExtents(const OdGeExtents3d& extents) { m_extents = extents; }

private:
    OdGeExtents3d m_extents;
};
