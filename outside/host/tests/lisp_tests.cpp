// LISP lines of a script: functions modules define, lines the host cannot evaluate, and the counted layer
// table changes. A module's own function answering is shown by the layer manager's tests.
#include "OvRxModule.h"
#include "host_test_util.h"

TEST_F(HostTest, LispLinesWithoutAModuleThatAnswersFailAndLoadIsOnlyLogged) {
  startHost();
  EXPECT_EQ(sds_getfuncode(), RTERROR);  // outside a call
  EXPECT_EQ(sds_getargs(), nullptr);
  // Defined here, by a program that is no module of the host: nobody answers the call.
  ASSERT_EQ(sds_defun(u"MyFunction", 3), RTNORM);
  int32_t code = 0;
  EXPECT_TRUE(ovhost::lispFunctionDefined(u"MYFUNCTION", &code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(sds_defun(u"", 1), RTERROR);
  const int failures = run(u"(myfunction 1 2.5 \"a \\\"b\\\"\" nil)\n(NOSUCH)\n(load \"x/menu.mnl\")\n(MYFUNCTION\n(\nLINE\n0,0\n1,0\n\n");
  EXPECT_EQ(failures, 4);
  const std::string said = out();
  EXPECT_NE(said.find("; error: no module answers MYFUNCTION"), std::string::npos) << said;
  EXPECT_NE(said.find("; error: no function definition: NOSUCH"), std::string::npos) << said;
  EXPECT_NE(said.find("LISP not evaluated (the host has no interpreter): (load \"x/menu.mnl\")"), std::string::npos) << said;
  EXPECT_NE(said.find("; error: malformed list: (MYFUNCTION"), std::string::npos) << said;
  EXPECT_EQ(sds_undef(u"myFunction", 3), RTNORM);
  EXPECT_EQ(sds_undef(u"myFunction", 3), RTERROR);
  EXPECT_FALSE(ovhost::lispFunctionDefined(u"MYFUNCTION"));
  // The answers set outside a call are kept for nobody.
  EXPECT_EQ(sds_retstr(u"x"), RTNORM);
  EXPECT_EQ(sds_retvoid(), RTNORM);
}

TEST_F(HostTest, LayerTableChangesAreCountedAndNotificationsReachOnlyHostModules) {
  startHost();
  const int32_t before = ovhost::layerTableChangesApplied();
  applyCurDwgLayerTableChanges();
  applyCurDwgLayerTableChanges();
  EXPECT_EQ(ovhost::layerTableChangesApplied(), before + 2);
  EXPECT_EQ(ovhost::sendModuleNotification(u"NoSuchModule.orx", 1, 0, nullptr), -1);
  ovhost::stop();
  startHost();
  EXPECT_EQ(ovhost::layerTableChangesApplied(), 0);  // counted from the start
  EXPECT_FALSE(ovhost::lispFunctionDefined(u"MYFUNCTION"));
}
