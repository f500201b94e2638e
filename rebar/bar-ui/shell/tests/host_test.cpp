// End to end in the host program: a bar plug-in of the tests' own, loaded by full path, runs StartBar of
// the real library from its command; the script drives the sheet. Each callback prints its record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "host_run.h"

using namespace bar_host;

TEST(BarLibraryHost, MakeDefBarThroughTheSheet)
{
    // OK waits for the shape's points: the first showing takes them (pick 203).
    const HostRun run("plain",
                      "!dialog\nexpect 135 { click 1015 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                      "YlRcMakeDefBar\n0,0\n1000,0\n\n"
                      "!dialog\nexpect 135 { cancel }\n!end\nYlRcMakeDefBar\nQUIT\n",
                      "");
    ASSERT_NO_FATAL_FAILURE(
        run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 0 marks 1 0 0 0 0 count 0"}));
    EXPECT_EQ(run.callbacks(),
              (std::vector<std::string>{"SaveViewUcs", "GetShapePoints", "TypeForms", "SaveViewUcs", "CancelDialog"}))
        << run.output;
    BarDialogParams record;
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("TypeForms", record));
    EXPECT_EQ(record.marks[0], 1);
    EXPECT_EQ(record.markSlot, 1);
    EXPECT_EQ(record.inputMethod, 0);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.outerDimensions, 0);  // group 0's dimension reference: the bar settings' SectionMeasure
    EXPECT_EQ(record.anchor.anchorChoice, 0);
}

// The shape's points taken between two showings (pick 203): the page's button 1015 ends the sheet's first
// showing, the plug-in's GetShapePoints reads the script's points, the sheet comes back and OK defines the
// bar from the catalogue's type 1. Then a stirrup's mandrel diameter from the bending diameter dialog of
// the real PvReoEdit.dll, found by name in the host's folder (pick 204, button 1189: 2.5 d for a CSN bend of
// the third type), and points refused with Escape, after which Cancel writes nothing.
TEST(BarLibraryHost, ShapePointsPickedBetweenShowings)
{
    // The stirrups' type 50 of the delivered catalogue, whose mandrel diameter is not fixed, for pick 204.
    const std::string points = "!dialog\nexpect 135 { click 1015 }\n!end\n";
    const HostRun run("picks",
                      points + "!dialog\nexpect 135 { ok }\n!end\nYlRcMakeDefBar\n0,0\n1000,0\n1000,500\n\n" +
                          "!dialog\nexpect 135 { click 1038; click 1015 }\n!end\n"
                          "!dialog\nexpect 135 { click 1189 }\n!end\n!dialog\nexpect 137 { click 1066; ok }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                          "YlRcMakeDefBar\n0,0\n1000,0\n\n" +
                          points + "!dialog\nexpect 135 { cancel }\n!end\nYlRcMakeDefBar\n<ESC>\nQUIT\n",
                      "");
    ASSERT_NO_FATAL_FAILURE(run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 1 marks 1 0 0 0 0 count 1",
                                       "MAKEDEFBAR 0 marks 1 0 0 0 0 count 0"}));
    EXPECT_EQ(run.callbacks(),
              (std::vector<std::string>{"SaveViewUcs", "GetShapePoints", "TypeForms", "SaveViewUcs", "GetShapePoints",
                                        "TypeForms", "SaveViewUcs", "GetShapePoints", "CancelDialog"}))
        << run.output;
    EXPECT_EQ(linesStarting(run.output, "SHAPEPOINT"),
              (std::vector<std::string>{"SHAPEPOINT 0,0,0", "SHAPEPOINT 1000,0,0", "SHAPEPOINT 1000,500,0",
                                        "SHAPEPOINT 0,0,0", "SHAPEPOINT 1000,0,0"}))
        << run.output;
    // Shape type 1, variant 0, group 0 (a plain definition), no cut view, no second object.
    std::vector<std::string> asked;
    ASSERT_NO_FATAL_FAILURE(run.callbackLines("GetShapePoints", 3, asked));
    EXPECT_EQ(asked[0], "BARCB GetShapePoints " + std::string("01000000") + std::string(64 - 8, '0')) << run.output;

    std::vector<BarDialogParams> defined;
    ASSERT_NO_FATAL_FAILURE(run.records("TypeForms", 2, defined));
    const BarDialogParams &afterPoints = defined[0], &afterMandrel = defined[1];
    EXPECT_EQ(afterPoints.marks[0], 1);
    EXPECT_EQ(afterPoints.bendKind, 0);
    EXPECT_EQ(afterPoints.dims().shapeType, 1);
    EXPECT_GT(afterPoints.dims().dimensions[0], 0.0);  // the catalogue's A
    EXPECT_EQ(afterMandrel.bendKind, 1);
    EXPECT_EQ(afterMandrel.dims().shapeType, 50);
    EXPECT_DOUBLE_EQ(afterMandrel.bendDiameter, 0.020);  // 2.5 x 8 mm, in the host's display units (m)
}

// The sheet for a placement, of the mode and laying kind the command is given: mode 1 fixes group 0 and laying
// kind 1 numbers items, mode 2 fixes group 1.
TEST(BarLibraryHost, PlacementOfAModeAndLayingKind)
{
    const std::string showings = "!dialog\nexpect 135 { click 1015 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n";
    const HostRun run("placed",
                      showings + "YlRcMakeDefBarPlaced\n1\n1\n0,0\n1000,0\n\n" + showings +
                          "YlRcMakeDefBarPlaced\n2\n0\n0,0\n1000,0\n1000,500\n\nQUIT\n",
                      "");
    ASSERT_NO_FATAL_FAILURE(
        run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 1 marks 1 0 0 0 0 count 1"}));
    std::vector<BarDialogParams> defined;
    ASSERT_NO_FATAL_FAILURE(run.records("TypeForms", 2, defined));
    const BarDialogParams &modeOne = defined[0], &modeTwo = defined[1];
    EXPECT_EQ(modeOne.bendKind, 0);
    EXPECT_TRUE(modeOne.freeLengthItem);
    EXPECT_EQ(modeTwo.bendKind, 1);
    EXPECT_FALSE(modeTwo.freeLengthItem);
}

// Placing into a plane in the host (sheet mode 0): a level chosen, the plane picked (502), OK. Laying kind 0
// defines through TypeForms, kind 11 (no end treatment) through SetRadArcData; both get shape type 200 with
// the plane in their rows.
TEST(BarLibraryHost, InsertToPlaneWithALevel)
{
    const std::string showings =
        "!dialog\nexpect 135 { select 1309 1; click 1256 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n";
    const HostRun run("plane",
                      showings + "YlRcMakeDefBarPlaced\n0\n0\n" + showings + "YlRcMakeDefBarPlaced\n0\n11\nQUIT\n",
                      "");
    ASSERT_NO_FATAL_FAILURE(run.exited());
    EXPECT_EQ(linesStarting(run.output, "MAKEDEFBAR").size(), 2u) << run.output;
    EXPECT_FALSE(linesStarting(run.output, "PLANECB 0 0 1 ").empty()) << run.output;  // the plane picked
    for (const char* callback : {"TypeForms", "SetRadArcData"}) {
        BarDialogParams record;
        ASSERT_NO_FATAL_FAILURE(run.onlyRecord(callback, record));
        EXPECT_EQ(record.shapeType, 200) << callback;
        EXPECT_EQ(record.diameter, 12) << callback;
        EXPECT_EQ(record.anchor.anchorChoice == 4, std::string(callback) == "SetRadArcData") << callback;
        EXPECT_DOUBLE_EQ(record.shapeDims[6], 1000) << callback; // the end of the bar's line in the plane
        EXPECT_DOUBLE_EQ(record.shapeDims[12], 1.0) << callback; // the plane angle
    }
}

namespace {

// The bytes of a value as the record's hex shows them.
template <typename T>
std::string hexOf(T value)
{
    static const char digits[] = "0123456789abcdef";
    uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

// The dialogs of the shape type page in the host: 1039 chooses type 21 by a double click, 1042 its third
// variant, 1115 runs the end treatment dialog, whose angle is picked in the drawing at the host's prompt
// (95 degrees is refused for a bar end, 60 taken) before its OK stores it. The shape's points follow, then
// OK: TypeForms gets the type, the variant and the end treatment part.
TEST(BarLibraryHost, ShapeTypeVariantAndEndTreatmentChosenInTheirDialogs)
{
    const HostRun run("dialogs",
                      "!dialog\nexpect 135 {\nexpect 140 { dblclick 1077 }\nclick 1039\n"
                      "expect 138 { click 5002; ok }\nclick 1042\nclick 1115 }\n!end\n"
                      "!dialog\nexpect 136 { click 1123 }\n!end\n!dialog\nexpect 136 { ok }\n!end\n"
                      "!dialog\nexpect 135 { click 1015 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                      "YlRcMakeDefBar\n95\n60\n0,0\n1000,0\n1000,500\n\nQUIT\n",
                      "");
    ASSERT_NO_FATAL_FAILURE(run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1"}));
    EXPECT_EQ(run.callbacks(), (std::vector<std::string>{"SaveViewUcs", "GetShapePoints", "TypeForms"})) << run.output;
    EXPECT_EQ(linesStarting(run.output, "SHAPEPOINT").size(), 3u) << run.output;

    std::vector<std::string> defined;
    ASSERT_NO_FATAL_FAILURE(run.callbackLines("TypeForms", 1, defined));
    const std::string hex = defined[0].substr(defined[0].rfind(' ') + 1);
    ASSERT_EQ(hex.size(), 2 * sizeof(BarDialogParams)) << run.output;
    auto bytesAt = [&](size_t offset, size_t size) { return hex.substr(2 * offset, 2 * size); };
    EXPECT_EQ(bytesAt(216, 4), hexOf(int32_t(21)));  // shape type
    EXPECT_EQ(bytesAt(220, 4), hexOf(int32_t(2)));   // variant
    EXPECT_EQ(bytesAt(136, 4), hexOf(int32_t(0)));   // end treatment kind: a bar end
    EXPECT_EQ(bytesAt(160, 8), hexOf(-1.0));          // the tail as a multiple ...
    EXPECT_EQ(bytesAt(168, 8), hexOf(3.0));           // ... of three diameters
    const BarDialogParams record = recordOf(defined[0]);
    EXPECT_NEAR(record.anchor.anchorAngle, 60 * M_PI / 180, 1e-9);
    EXPECT_GT(record.anchor.anchorBendValue, 0.0);
    EXPECT_EQ(record.dims().shapeType, 21);
}

// The curve selection page in the host with the base plug-in: tab 2, placement 1 with a negative offset and
// the erase flag, then
// the polyline's vertices picked at the host's prompt (pick 301) between two showings; OK hands placement,
// offset and erase flag to DefineFromCurve.
TEST(BarLibraryHost, CurvePickedBetweenShowings)
{
    const HostRun run("curve",
                      "!dialog\nexpect 135 { tab 2 1002; click 1279; type 1232 \"-25\"; click 1282; click 1064 }\n"
                      "!end\n!dialog\nexpect 135 { ok }\n!end\n"
                      "YlRcMakeDefBar\n0,0\n1000,0\n1000,500\n\nQUIT\n",
                      "", {"PvReoBase.orx"});
    ASSERT_NO_FATAL_FAILURE(run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1"}));
    EXPECT_EQ(run.callbacks(), (std::vector<std::string>{"SaveViewUcs", "SelectCurve", "DefineFromCurve"}))
        << run.output;
    EXPECT_EQ(linesStarting(run.output, "CURVEPOINT"),
              (std::vector<std::string>{"CURVEPOINT 0,0,0", "CURVEPOINT 1000,0,0", "CURVEPOINT 1000,500,0"}))
        << run.output;

    BarDialogParams pick;
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("SelectCurve", pick));
    EXPECT_EQ(pick.inputMethod, 2);
    EXPECT_EQ(pick.curveMode, 1);
    EXPECT_DOUBLE_EQ(pick.cover, -25);
    EXPECT_FALSE(pick.shapeDefined);

    BarDialogParams record;
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("DefineFromCurve", record));
    EXPECT_EQ(record.marks[0], 1);
    EXPECT_EQ(record.inputMethod, 2);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.curveMode, 1);
    EXPECT_DOUBLE_EQ(record.cover, -25);
    EXPECT_TRUE(record.eraseCurve);
    EXPECT_GT(record.bendDiameter, 0.0);
}

// The transverse bars page in the host with the base plug-in's units (millimetres, no decimals): the sheet
// opened on the shape type page, then on its tab a bar of 20 mm bent with one mandrel diameter, the end
// overhang typed, the start overhang measured at the host's prompt (pick 401), the bars selected (pick 403),
// then OK: SelectBars and DefineFromSelected get the overhangs, their multiples of the diameter and the bend
// mode.
TEST(BarLibraryHost, TransverseBarsSelectedThenDefined)
{
    const HostRun run("transverse",
                      "!dialog\nexpect 135 { tab 3; select 1013 4; click 1283; type 1134 \"300\"; key 1134 enter; "
                      "click 1129 }\n!end\n!dialog\nexpect 135 { click 1079 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                      "YlRcMakeDefBar\n500\nQUIT\n",
                      "", {"PvReoBase.orx"});
    ASSERT_NO_FATAL_FAILURE(run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1"}));
    EXPECT_EQ(run.callbacks(), (std::vector<std::string>{"SaveViewUcs", "SelectBars", "DefineFromSelected"}))
        << run.output;

    BarDialogParams selected, defined;
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("SelectBars", selected));
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("DefineFromSelected", defined));
    for (const BarDialogParams& record : {selected, defined}) {
        EXPECT_EQ(record.bendKind, 0);
        EXPECT_EQ(record.uniformBend, 1);
        EXPECT_EQ(record.bendDiameter, 400);  // the default of a 20 mm bar
        EXPECT_EQ(record.startLengthMin, 500);
        EXPECT_EQ(record.startLengthFactor, 25);
        EXPECT_EQ(record.endLengthMin, 300);
        EXPECT_EQ(record.endLengthFactor, 15);
    }
    EXPECT_EQ(defined.inputMethod, 3);
    EXPECT_EQ(defined.marks[0], 1);
    EXPECT_EQ(defined.diameter, 20);
}

// The point input page in the host with the base plug-in's units (millimetres, no decimals): on its tab a bar
// of 20 mm with a typed cover and end cover, both ends extended, the outline's vertices picked at the host's
// prompt (pick 104) between two showings; OK hands cover, axis distance, end cover and extensions to
// CreateDef.
TEST(BarLibraryHost, PointsPickedThenDefined)
{
    const HostRun run("points",
                      "!dialog\nexpect 135 { tab 1; select 1013 4; type 1033 \"30\"; type 1037 \"40\"; click 1019; "
                      "type 1028 \"100\"; click 1021; type 1030 \"50\"; click 1015 }\n!end\n"
                      "!dialog\nexpect 135 { ok }\n!end\n"
                      "YlRcMakeDefBar\n0,0\n1000,0\n1000,500\n\nQUIT\n",
                      "", {"PvReoBase.orx"});
    ASSERT_NO_FATAL_FAILURE(run.ended({"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1"}));
    EXPECT_EQ(run.callbacks(), (std::vector<std::string>{"SaveViewUcs", "Points", "CreateDef"})) << run.output;
    EXPECT_EQ(linesStarting(run.output, "POINT"),
              (std::vector<std::string>{"POINT 0,0,0", "POINT 1000,0,0", "POINT 1000,500,0"}))
        << run.output;

    BarDialogParams asked, defined;
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("Points", asked));
    ASSERT_NO_FATAL_FAILURE(run.onlyRecord("CreateDef", defined));
    for (const BarDialogParams& record : {asked, defined}) {
        EXPECT_EQ(record.inputMethod, 1);
        EXPECT_EQ(record.bendKind, 0);
        EXPECT_EQ(record.diameter, 20);
        EXPECT_EQ(record.cover, 30);
        EXPECT_EQ(record.segmentOffset, 40);
        EXPECT_EQ(record.defaultEndValue, 40);
        EXPECT_EQ(record.coverFlags, 3);
        EXPECT_EQ(record.startCover, 100);
        EXPECT_EQ(record.endCover, 50);
        EXPECT_FALSE(record.perSegmentOffsets);
    }
    EXPECT_EQ(defined.marks[0], 1);
}
