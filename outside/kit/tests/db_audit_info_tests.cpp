/*
 * Checks that found errors add up (2 + 1 gives 3) apart from fixes, and that printing two messages
 * keeps their order and leaves the error count at 3.
 */
#include <gtest/gtest.h>

#include "DbAuditInfo.h"

TEST(DbAuditInfo, CountsAndKeepsPrintedErrorsInOrder) {
  OdDbAuditInfo info;
  EXPECT_FALSE(info.fixErrors());
  info.setFixErrors(true);
  info.errorsFound(2);
  info.errorsFound(1);
  info.errorsFixed(1);
  info.printError(u"A", u"0", u"bad", u"good");
  info.printError(u"B", u"1", u"worse", u"better");
  EXPECT_EQ(info.numErrors(), 3);
  EXPECT_EQ(info.numFixes(), 1);
  ASSERT_EQ(info.messages().size(), 2u);
  EXPECT_EQ(info.messages()[0].name, OdString(u"A"));
  EXPECT_EQ(info.messages()[1].defaultValue, OdString(u"better"));
}
