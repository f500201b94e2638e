// Sketch cells: the box a bar sketch hands the scheme plug-in, the binding of that plug-in while bar
// sketches live, and a block fitted into its cell.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "TableCellScheme.h"
#include "cells_env.h"

namespace {

void drawInto(TableCellScheme& cell, OdGiWorldDraw* draw, const OdGePoint3d& corner, double width, double height,
              bool forSaving = false) {
    cell.draw(draw, corner, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, width, height, 0.0025, 1, 2, 13, 18, 1.0,
              OdDbObjectId::kNull, 0.002, 3, 0.8, OdDbObjectId::kNull, 4, 25, OdDbObjectId::kNull, false, forSaving);
}

// The sketch box leaves a twentieth of the cell free on every side, whether or not the scheme plug-in
// can draw; an id that is no bar definition draws nothing and keeps no state, and a state the plug-in
// cannot read has no grips and is kept as it was.
TEST_F(CellsTest, BarSketchBoxAndAMissingSchemeModule) {
    ASSERT_EQ(TableCellSchemeByBar::livingCount(), 0);
    OdGiRecorder recorder;
    TableCellSchemeByBar sketch(db->getModelSpaceId());
    drawInto(sketch, recorder.worldDraw(), OdGePoint3d(0, 50, 0), 100, 50);
    EXPECT_EQ(sketch.origin(), OdGePoint3d(5, 2.5, 0));
    EXPECT_EQ(sketch.xExtent(), OdGeVector3d(90, 0, 0));
    EXPECT_EQ(sketch.yExtent(), OdGeVector3d(0, 45, 0));
    drawInto(sketch, recorder.worldDraw(), OdGePoint3d(0, 50, 0), 100, 50, true);
    EXPECT_TRUE(recorder.records().empty());
    uint32_t length = 7;
    EXPECT_EQ(sketch.schemeData(length), nullptr);
    EXPECT_EQ(length, 0u);
    OdGePoint3dArray grips;
    EXPECT_EQ(sketch.getGripPoints(grips), 0);
    EXPECT_TRUE(grips.isEmpty());
    const uint8_t state[] = {9, 8, 7};
    sketch.setSchemeData(state, sizeof state);
    EXPECT_EQ(sketch.getGripPoints(grips), 6);
    EXPECT_TRUE(grips.isEmpty());
    OdArray<int32_t> indices;
    indices.append(0);
    EXPECT_EQ(sketch.moveGripPointsAt(indices, OdGeVector3d(1, 0, 0)), 6);
    sketch.schemeData(length);
    EXPECT_EQ(length, 3u);
    sketch.freeSchemeData();
    sketch.schemeData(length);
    EXPECT_EQ(length, 0u);

    sketch.measure(true, style, &units, nullptr, 0, 0);
    EXPECT_EQ(shown(&sketch), u"");
    EXPECT_EQ(sketch.width(), 0.0);
    sketch.setFreeSegStyle(2);
    EXPECT_EQ(TableCellSchemeByBar::freeSegStyle(), 2);
    sketch.setFreeSegStyle(0);
    EXPECT_TRUE(sketch.isSketch());
    EXPECT_FALSE(sketch.greaterThan(sketch));
    EXPECT_TRUE(sketch.equalTo(TableCellSchemeByBlock(db->getModelSpaceId())));
    EXPECT_FALSE(sketch.equalTo(TableCellSchemeByBar()));
}

// The scheme plug-in is bound by its file name with the first living bar sketch and let go with the
// last; a later sketch binds it again.
TEST_F(CellsTest, SchemeModuleIsHeldWhileBarSketchesLive) {
    ASSERT_EQ(TableCellSchemeByBar::livingCount(), 0);
    EXPECT_EQ(TableCellSchemeByBar::schemeModule(), nullptr);
    for (int round = 0; round < 2; ++round) {
        auto first = std::make_unique<TableCellSchemeByBar>();
        const HMODULE bound = TableCellSchemeByBar::schemeModule();
        EXPECT_NE(bound, nullptr) << round;
        {
            TableCellSchemeByBar copy(*first);
            EXPECT_EQ(TableCellSchemeByBar::livingCount(), 2);
            std::unique_ptr<TableCell> byKind(TableCell::copyByKind(copy));
            EXPECT_EQ(TableCellSchemeByBar::livingCount(), 3);
            EXPECT_EQ(TableCellSchemeByBar::schemeModule(), bound);
        }
        first.reset();
        EXPECT_EQ(TableCellSchemeByBar::livingCount(), 0);
        EXPECT_EQ(TableCellSchemeByBar::schemeModule(), nullptr) << round;
    }
}

// A block sketch scales the block, its origin included, to the height of its box and centres the box
// in the cell.
TEST_F(CellsTest, BlockSketchFitsItsBlockIntoTheCell) {
    OdDbObjectId blockId;
    {
        OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(u"SKETCH");
        blockId = blocks->add(block);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(1, 0, 0));
        line->setEndPoint(OdGePoint3d(3, 4, 0));  // with the origin the block is 4 high
        block->appendOdDbEntity(line);
    }
    TableCellSchemeByBlock sketch(blockId);
    sketch.setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 20, 0)));
    OdGiRecorder recorder;
    drawInto(sketch, recorder.worldDraw(), OdGePoint3d(100, 40, 0), 30, 40);  // the cell's bottom lies at y = 0
    ASSERT_EQ(recorder.records().size(), 1u);
    const OdGiRecord& drawn = recorder.records()[0];
    ASSERT_EQ(drawn.points.size(), 2u);
    OdGePoint3d start = drawn.points[0], end = drawn.points[1];
    start.transformBy(drawn.modelTransform);
    end.transformBy(drawn.modelTransform);
    // Scale 20 / 4 = 5 from the base point 10 along the row and 10 above the bottom.
    EXPECT_EQ(start, OdGePoint3d(110 + 5, 10, 0));
    EXPECT_EQ(end, OdGePoint3d(110 + 15, 10 + 20, 0));
    OdGePoint3dArray grips;
    EXPECT_EQ(sketch.getGripPoints(grips), 0);

    // A block that cannot be opened draws nothing.
    TableCellSchemeByBlock lost;
    OdGiRecorder nothing;
    drawInto(lost, nothing.worldDraw(), OdGePoint3d(0, 0, 0), 30, 40);
    EXPECT_TRUE(nothing.records().empty());
}

}  // namespace
