// The anchorage drag: the line from the bar end nearer the cursor, the chosen end, and a request of the
// segment dialog taken during the drag.
#include <gtest/gtest.h>

#include "DbLine.h"
#include "EditEngine.h"
#include "HostScript.h"
#include "sds.h"

namespace {

const OdGePoint3d kStart(0, 0, 0), kEnd(10, 0, 0);
const OdGeVector3d kStartDirection(0, 1, 0), kEndDirection(0, -1, 0);

TEST(AnchorJig, LineFromTheNearerEnd) {
  SegmentDialogParams dialog;
  dialog.anchorageLength = 3.0;
  AnchorJig jig;
  jig.m_dialog = &dialog;
  jig.m_startPoint = kStart;
  jig.m_endPoint = kEnd;
  jig.m_startDirection = kStartDirection;
  jig.m_endDirection = kEndDirection;
  jig.m_line = OdDbLine::createObject();
  const struct {
    OdGePoint3d cursor;
    bool start;
    OdGePoint3d from, to;
  } cases[] = {{{1, 1, 0}, true, kStart, {0, 3, 0}},
               {{9, 1, 0}, false, kEnd, {10, -3, 0}},
               {{5, 5, 0}, false, kEnd, {10, -3, 0}}};  // halfway: the end
  for (const auto& c : cases) {
    jig.m_lastPoint = c.cursor;
    EXPECT_TRUE(jig.update());
    EXPECT_EQ(jig.isNearFirstEnd(), c.start);
    EXPECT_EQ(jig.startChosen(), c.start);
    EXPECT_TRUE(jig.m_line->startPoint().isEqualTo(c.from));
    EXPECT_TRUE(jig.m_line->endPoint().isEqualTo(c.to));
  }
  dialog.anchorageLength = 0.0;
  jig.m_lastPoint = OdGePoint3d(1, 0, 0);
  jig.update();
  EXPECT_TRUE(jig.m_line->startPoint().isEqualTo(jig.m_line->endPoint()));
  EXPECT_EQ(jig.entity(), jig.m_line.get());
}

TEST(AnchorJig, Drags) {
  SegmentDialogParams dialog;
  dialog.anchorageLength = 2.0;
  {
    AnchorJig jig;
    ovhost::scriptAppend(u"drag 1,1\ndrag 9,1\n5,5\n");
    EXPECT_EQ(RunAnchorJig(jig, kStart, kStartDirection, kEnd, kEndDirection, nullptr, &dialog, u"\nEnd: "), RTNORM);
    EXPECT_EQ(dialog.pickedEnd, 2);
    EXPECT_FALSE(jig.startChosen());
    EXPECT_TRUE(jig.m_line.isNull());  // each pass releases its line
  }
  {
    // The dialog's line feed while it asks for something: taken, the drag starts again with a new line.
    AnchorJig jig;
    jig.setEnterAnswersNull(true);
    dialog.dialogState = SegmentDialogParams::kRequest;
    dialog.editKind = SegmentDialogParams::kAnchorage;
    ovhost::scriptAppend(u"drag 8,0\n\n2,1\n");
    EXPECT_EQ(RunAnchorJig(jig, kStart, kStartDirection, kEnd, kEndDirection, nullptr, &dialog, u"\nEnd: "), RTNORM);
    EXPECT_EQ(dialog.dialogState, SegmentDialogParams::kNone);
    EXPECT_EQ(dialog.pickedEnd, 1);
    EXPECT_TRUE(jig.startChosen());
    // Without a request the line feed ends the drag with no input.
    ovhost::scriptAppend(u"\n");
    EXPECT_EQ(RunAnchorJig(jig, kStart, kStartDirection, kEnd, kEndDirection, nullptr, &dialog, u"\nEnd: "), RTNONE);
    // Another kind asked for: passed on too.
    dialog.dialogState = SegmentDialogParams::kRequest;
    dialog.editKind = SegmentDialogParams::kShift;
    ovhost::scriptAppend(u"\n");
    EXPECT_EQ(RunAnchorJig(jig, kStart, kStartDirection, kEnd, kEndDirection, nullptr, &dialog, u"\nEnd: "), RTNONE);
    EXPECT_EQ(dialog.dialogState, SegmentDialogParams::kRequest);
  }
  AnchorJig jig;
  ovhost::scriptAppend(u"^C\n");
  EXPECT_EQ(RunAnchorJig(jig, kStart, kStartDirection, kEnd, kEndDirection, nullptr, &dialog, u"\nEnd: "), RTCAN);
}

}  // namespace
