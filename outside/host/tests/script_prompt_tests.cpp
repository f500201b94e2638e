// The script language, the command line and the prompts fed by the script.
#include <clocale>
#include <cmath>

#include "host_test_util.h"
#include "win/msgbox.h"

// Exercises the text side of the host: command line switches, script lines queued with
// scriptAppend, the prompts and message boxes that use them up, and the variables and profile
// values behind them. Many tests run a table of cases in a loop, and where these queue scripts,
// scriptClear first drops what an earlier case left over. A prompt that finds the script empty
// does not wait but answers as if Escape was pressed, so RTCAN often means that the last line was
// refused. The host is started once per test, so its state, such as the last point, carries over
// from case to case.
TEST(HostCommandLine, ReadsTheSwitches) {
  struct Case {
    std::vector<std::u16string> args;
    bool ok;
    std::u16string profile, script, drawing;
    std::vector<std::u16string> modules;
    bool nologo;
    // An unknown switch is counted here and does not fail the parse: /unknown gives 1, while the
    // unusual spellings /NOLOGO and -P are understood and add nothing.
    size_t ignored;
  } cases[] = {
      {{u"/p", u"Rebar", u"/nologo", u"/ld", u"A.orx", u"/ld", u"B.orx", u"/b", u"x.scr"}, true, u"Rebar", u"x.scr", u"",
       {u"A.orx", u"B.orx"}, true, 0},
      {{u"C:\\Jobs\\Slab.dwg", u"/NOLOGO", u"/unknown", u"-P", u"X"}, true, u"X", u"", u"C:\\Jobs\\Slab.dwg", {}, true, 1},
      {{u"/ld"}, false, u"", u"", u"", {}, false, 0},
      {{u"/b"}, false, u"", u"", u"", {}, false, 0},
  };
  for (const auto& c : cases) {
    ovhost::Options o;
    std::u16string error;
    ASSERT_EQ(ovhost::parseCommandLine(c.args, o, error), c.ok);
    // A switch that needs a value but stands last, such as a lone /ld, fails the parse. Then only
    // the message is checked, and the options are left alone.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.profile, c.profile);
    EXPECT_EQ(o.script, c.script);
    EXPECT_EQ(o.drawing, c.drawing);
    EXPECT_EQ(o.modules, c.modules);
    EXPECT_EQ(o.nologo, c.nologo);
    EXPECT_EQ(o.ignored.size(), c.ignored);
  }
}

TEST_F(HostTest, ScriptSkipsCommentsAndHandsOverMessageBoxAnswersAndDialogBlocks) {
  ovhost::scriptAppend(u"; a comment\n!msgbox yes\n!dialog\nclick IDOK\n; inside\ntype 1001 abc\n!end\n  LINE  \n\n");
  ovhost::ScriptLine line;
  // One call passes the comment, the message box line and the whole dialog block, and stops at the
  // first line meant for a command.
  ASSERT_TRUE(ovhost::scriptNext(line));
  EXPECT_EQ(line.text, u"LINE");
  // Skipped lines count too, from 1: the comment is 1, !msgbox is 2, the block takes 3 to 7 and
  // LINE is 8.
  EXPECT_EQ(line.line, 8);
  std::vector<std::u16string> actions;
  ASSERT_TRUE(ovhost::takeDialogActions(actions));
  EXPECT_EQ(actions, (std::vector<std::u16string>{u"click IDOK", u"type 1001 abc"}));
  // Taking a block uses it up, so a second call finds none.
  EXPECT_FALSE(ovhost::takeDialogActions(actions));
  // Drops the yes that the first script handed over and no box has taken; left in place, it could
  // answer the box below ahead of the NO.
  win::msgBoxClear();
  ovhost::scriptClear();
  ovhost::scriptAppend(u"!msgbox NO\n");
  // A script holding only a !msgbox line counts as exhausted, because that line is an answer for a
  // box and not input for a command.
  EXPECT_TRUE(ovhost::scriptExhausted());
  EXPECT_EQ(MessageBoxW(nullptr, u"Sure?", u"Q", 4 /* yes/no */), IDNO);
}

// With No as the default, IDYES can only come from a line that was accepted, so the two outcomes
// cannot be confused.
TEST_F(HostTest, MessageBoxAnswerNumbersOutOfRangeAreRefused) {
  // Yes/No with No as the default: a refused line leaves the default to answer.
  const UINT yesNoDefaultNo = 4 | 0x100;
  struct Case {
    const char16_t* line;
    int answer;
  };
  // 4294967302 is 2^32 + 6 and 8589934598 is 2^33 + 6. Cut to 32 bits both would turn into 6,
  // which is IDYES, so the range has to be checked before the number is narrowed.
  for (Case c : {Case{u"!msgbox 6", IDYES}, Case{u"!msgbox yes", IDYES}, Case{u"!msgbox 4294967302", IDNO},
                 Case{u"!msgbox 8589934598", IDNO}, Case{u"!msgbox 0", IDNO}, Case{u"!msgbox -6", IDNO},
                 Case{u"!msgbox 6x", IDNO}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.line));
    win::msgBoxClear();
    ovhost::scriptClear();
    ovhost::scriptAppend(c.line);
    EXPECT_TRUE(ovhost::scriptExhausted());
    EXPECT_EQ(MessageBoxW(nullptr, u"Sure?", u"Q", yesNoDefaultNo), c.answer);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    // A bad number is dropped before any box sees it, so the box has no answer to refuse and its
    // count stays 0.
    EXPECT_EQ(win::msgBoxLog()[0].refused, 0);
  }
  win::msgBoxClear();
}

// A box that asks and finds no answer in the script takes its default and the run's output names it; a
// scripted answer (also one the style refuses) and a box that only informs add no line.
TEST_F(HostTest, AMessageBoxTheScriptDoesNotAnswerIsNamedInTheOutput) {
  startHost();
  // 0x100 makes the second button the default, which is No in a box with Yes, No and Cancel.
  const UINT yesNo = 4, okOnly = 0, yesNoCancelDefaultNo = 3 | 0x100;
  struct Case {
    const char16_t* script;  // queued before the box
    UINT type;
    int answer;
    const char* line;  // expected in the output, empty: none
  } cases[] = {
      {u"", yesNo, IDYES, "Message box \"Q\" found no answer in the script (\"!msgbox\"): \"Sure?\" took its default YES.\n"},
      {u"", yesNoCancelDefaultNo, IDNO, "took its default NO.\n"},
      {u"!msgbox no\n", yesNo, IDNO, ""},
      {u"!msgbox retry\n", yesNo, IDYES, ""},  // refused, and told as refused
      {u"", okOnly, IDOK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script) + " type " + std::to_string(c.type));
    win::msgBoxClear();
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    EXPECT_TRUE(ovhost::scriptExhausted());
    // The output keeps growing over the cases, so only the text added after this length belongs to
    // the box below.
    const size_t before = ovhost::output().size();
    EXPECT_EQ(MessageBoxW(nullptr, u"Sure?", u"Q", c.type), c.answer);
    const std::string added = win::utf16ToUtf8(ovhost::output().substr(before));
    if (*c.line) {
      EXPECT_NE(added.find(c.line), std::string::npos) << added;
    } else {
      // The retry case ends here as well: a Yes/No box has no Retry button and falls back to YES,
      // but the script did hold an answer, so the "found no answer" line must not appear.
      EXPECT_EQ(added, "");
    }
  }
  // Once the host has stopped, nobody is told.
  ovhost::stop();
  win::msgBoxClear();
  const size_t before = ovhost::output().size();
  EXPECT_EQ(MessageBoxW(nullptr, u"Sure?", u"Q", yesNo), IDYES);
  EXPECT_EQ(ovhost::output().size(), before);
}

// The order of the cases matters: @1,1 is relative to the point that the case before it entered,
// so x is 1.5 + 1 = 2.5. A case put between the two that enters another point would change that
// result.
TEST_F(HostTest, PromptsReadTheScript) {
  startHost();
  enum Kind { Point, Dist, Angle, Int, Real, Kword };
  struct Case {
    Kind kind;
    int32_t flags;
    const char16_t* keywords;
    const char16_t* script;
    int32_t rc;
    double value;       // x of a point, or the number
    const char16_t* kw; // sds_getinput / sds_getkword result
  } cases[] = {
      {Point, 0, nullptr, u"1.5,-2", RTNORM, 1.5, nullptr},
      {Point, 0, nullptr, u"@1,1", RTNORM, 2.5, nullptr},  // from the last point (1.5,-2)
      {Point, 0, nullptr, u"\n", RTNONE, 0, nullptr},
      {Point, RSG_NONULL, nullptr, u"\n3,4", RTNORM, 3, nullptr},
      {Point, 0, nullptr, u"^C", RTCAN, 0, nullptr},
      {Point, 0, nullptr, u"\n", RTNONE, 0, nullptr},
      {Point, 0, u"Left Right _ Links Rechts", u"ri", RTKWORD, 0, u"Rechts"},
      {Point, 0, u"eXit", u"x", RTKWORD, 0, u"eXit"},
      {Point, RSG_OTHER, nullptr, u"hello", RTKWORD, 0, u"hello"},
      {Point, 0, nullptr, u"nonsense\n7,8", RTNORM, 7, nullptr},
      {Point, 0, nullptr, u"nonsense", RTCAN, 0, nullptr},  // exhausted: Escape
      {Dist, 0, nullptr, u"2.5", RTNORM, 2.5, nullptr},
      {Dist, RSG_NONEG, nullptr, u"-1\n0,0\n3,4", RTNORM, 5, nullptr},
      {Dist, RSG_NOZERO, nullptr, u"0\n<ESC>", RTCAN, 0, nullptr},
      {Angle, 0, nullptr, u"90", RTNORM, M_PI / 2, nullptr},
      {Int, 0, nullptr, u"1.5\n40000\n-12", RTNORM, -12, nullptr},
      {Real, 0, nullptr, u"1e3", RTNORM, 1000, nullptr},
      {Kword, 0, u"Yes No", u"maybe\nn", RTNORM, 0, u"No"},
      {Kword, 0, u"Yes No", u"\n", RTNONE, 0, u""},
      // The scripted input error.
      {Point, 0, nullptr, u"!error", RTERROR, 0, nullptr},
      {Kword, 0, u"Yes No", u"!ERROR", RTERROR, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    // The flags and keywords hold for the next prompt only, so they are set again for each case,
    // right before its one call.
    sds_initget(c.flags, c.keywords);
    sds_point p = {0, 0, 0};
    sds_real r = 0;
    int32_t i = 0;
    char16_t text[64] = u"";
    int32_t rc = 0;
    double value = 0;
    switch (c.kind) {
      case Point: rc = sds_getpoint(nullptr, u"Point: ", p); value = p[0]; break;
      // Two points also answer a distance prompt: after -1 is refused by RSG_NONEG, the points 0,0
      // and 3,4 give 5.
      case Dist: rc = sds_getdist(nullptr, u"Distance: ", &r); value = r; break;
      case Angle: rc = sds_getangle(nullptr, u"Angle: ", &r); value = r; break;
      // The result is an int32_t, yet the prompt takes only 16-bit whole numbers: 1.5 and 40000
      // (above 32767) are both refused before -12 is accepted.
      case Int: rc = sds_getint(u"Integer: ", &i); value = i; break;
      case Real: rc = sds_getreal(u"Real: ", &r); value = r; break;
      case Kword: rc = sds_getkword(u"Keyword: ", text, 64); break;
    }
    EXPECT_EQ(rc, c.rc);
    if (rc == RTNORM && c.kind != Kword) {
      EXPECT_NEAR(value, c.value, 1e-12);
    }
    // The point prompt only reports that a keyword came; its text needs this second call. The
    // answer "ri" matches Right, the second word before the underscore, and yields Rechts, the
    // second word after it.
    if (rc == RTKWORD) sds_getinput(text, 64);
    // A null kw leaves the text unchecked, while an empty one demands that the text is empty.
    if (c.kw) {
      EXPECT_EQ(std::u16string(text), std::u16string(c.kw));
    }
  }
}

// In a script a refused answer is a failed line: the command goes on asking, the run's count says so.
TEST_F(HostTest, RefusedAnswersCountAsFailedLines) {
  startHost();
  struct Case {
    const char16_t* script;
    // Each refused line adds one: x and y make 2 in the third case, and in the last the unknown
    // command and the refused "bad" make 2 again.
    int failures;
  } cases[] = {
      {u"LINE\n0,0\n10,0\n\n", 0},
      {u"LINE\nnonsense\n0,0\n10,0\n\n", 1},
      {u"LINE\n0,0\nx\ny\n10,0\n\nLINE\n0,0\n5,5\n\n", 2},
      {u"NOSUCHCOMMAND\nLINE\nbad\n0,0\n1,1\n\n", 2},
  };
  for (const Case& c : cases) {
    ovhost::scriptClear();
    // The count is for this script alone; the failures of earlier cases are not added to it.
    EXPECT_EQ(run(c.script), c.failures) << win::utf16ToUtf8(c.script) << out();
  }
  // This reads the failure left by the last case in the table, so a case added at the end has to
  // keep "bad" as its last refused answer or change this text.
  EXPECT_NE(ovhost::lastFailure().find(u"the answer \"bad\" was refused"), std::u16string::npos)
      << win::utf16ToUtf8(ovhost::lastFailure());
}

// A typed angle is read in the unit of AUNITS and in the direction of ANGDIR, and is not shifted
// by ANGBASE. An angle shown by two points is measured from ANGBASE instead.
TEST_F(HostTest, AnglePromptsObeyTheAngleSettings) {
  startHost();
  // A failing ASSERT inside this lambda leaves only the lambda: the test is marked as failed but
  // goes on with the old setting.
  const auto set = [](const char16_t* name, int16_t shortValue, double realValue, bool real) {
    sds_resbuf rb{};
    rb.restype = real ? RTREAL : RTSHORT;
    if (real) rb.resval.rreal = realValue;
    else rb.resval.rint = shortValue;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM);
  };
  const struct {
    int16_t angdir, aunits;
    double angbase;
    const char16_t* script;
    // In radians. From 0,0 to 0,1 is pi/2, so a base of 0.5 leaves pi/2 - 0.5, and the clockwise
    // direction gives 2 pi - pi/2 = 3 pi/2. A typed 90 under the clockwise direction stays
    // negative, at -pi/2, and is not brought into the range from 0 to 2 pi.
    double value;
  } cases[] = {
      {0, 0, 0.0, u"90", M_PI / 2},       {0, 3, 0.0, u"1.5", 1.5},
      {0, 2, 0.0, u"100", M_PI / 2},      {1, 0, 0.0, u"90", -M_PI / 2},
      {0, 0, 0.5, u"90", M_PI / 2},       // typed: relative to the base already
      {0, 0, 0.5, u"0,0\n0,1", M_PI / 2 - 0.5},
      {1, 0, 0.0, u"0,0\n0,1", 3 * M_PI / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    set(u"ANGDIR", c.angdir, 0, false);
    set(u"AUNITS", c.aunits, 0, false);
    set(u"ANGBASE", 0, c.angbase, true);
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    sds_real r = 0;
    ASSERT_EQ(sds_getangle(nullptr, u"Angle: ", &r), RTNORM);
    EXPECT_NEAR(r, c.value, 1e-12);
  }
  set(u"ANGDIR", 0, 0, false);
  set(u"AUNITS", 0, 0, false);
  set(u"ANGBASE", 0, 0.0, true);
}

TEST_F(HostTest, NumbersReadTheSameUnderACommaLocale) {
  // A process locale with a decimal comma must not change how typed numbers read.
  std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // The second locale is tried only when the first is not installed. If neither is, setlocale has
  // changed nothing, and the test can skip without restoring anything.
  if (!std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  startHost();
  struct Case {
    const char16_t* script;
    int32_t rc;
    double value;
  };
  // The refused texts end in RTCAN because the script then runs out. 2,5 must not pass as a number
  // just because the locale writes it so, 1e999 does not fit a double, and 0x10 is a form that
  // strtod would accept.
  for (Case c : {Case{u"2.5", RTNORM, 2.5}, Case{u"-1.25e2", RTNORM, -125}, Case{u"2,5", RTCAN, 0},
                 Case{u"1e999", RTCAN, 0}, Case{u"0x10", RTCAN, 0}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    sds_real r = 0;
    EXPECT_EQ(sds_getreal(u"Real: ", &r), c.rc);
    if (c.rc == RTNORM) EXPECT_DOUBLE_EQ(r, c.value);
  }
  // The locale belongs to the whole process, so leaving it changed would reach the tests that run
  // later. A failing ASSERT placed above this line would skip it.
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(HostTest, GetStringCutsAtTheFirstBlankUnlessAskedNotTo) {
  startHost();
  ovhost::scriptAppend(u"two words\ntwo words\n");
  char16_t text[64];
  EXPECT_EQ(sds_getstring(0, u"Word: ", text, 64), RTNORM);
  EXPECT_EQ(std::u16string(text), u"two");
  // The size includes the terminator, so 4 leaves room for three characters. The text is "two" as
  // in the call before, and only the return code tells the cut by size from the cut at the blank.
  EXPECT_EQ(sds_getstring(1, u"Text: ", text, 4), RTINPUTTRUNCATED);
  EXPECT_EQ(std::u16string(text), u"two");
  // The part cut off by the call before is not kept for the next prompt: both lines are used up,
  // and the prompt gets Escape.
  EXPECT_EQ(sds_getstring(1, u"Text: ", text, 64), RTCAN);
}

// A comma separates alternatives, so a,b without the backquote would mean the two patterns a and
// b, and the text "a,b" would match neither. A leading ~ turns the result around: X matches X*, so
// ~X* refuses it.
TEST(HostWcmatch, MatchesThePatternRules) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    bool match;
  } cases[] = {
      {u"LINE", u"LINE", true},          {u"line", u"LINE", true},       {u"LWPOLYLINE", u"*LINE", true},
      {u"ARC", u"LINE,ARC", true},       {u"CIRCLE", u"LINE,ARC", false}, {u"A1", u"@#", true},
      {u"AB", u"@#", false},             {u"A-", u"A.", true},            {u"B", u"[ABC]", true},
      {u"D", u"[~ABC]", true},           {u"7", u"[0-9]", true},          {u"X", u"~X*", false},
      {u"Y", u"~X*", true},              {u"a,b", u"a`,b", true},         {u"AB", u"A?", true},
      {u"A", u"A?", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sds_wcmatch(c.text, c.pattern) == RTNORM, c.match)
        << win::utf16ToUtf8(c.text) << " ~ " << win::utf16ToUtf8(c.pattern);
}

TEST_F(HostTest, ResultBuffersAndSystemVariables) {
  startHost();
  sds_point pt = {1, 2, 3};
  // The arguments are pairs of a type code and a value, closed by a 0. Without that 0 the call
  // would read on past its arguments.
  sds_resbuf* list = sds_buildlist(RTSTR, u"abc", RTSHORT, 7, RT3DPOINT, pt, RTREAL, 2.5, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::u16string(list->resval.rstring), u"abc");
  EXPECT_EQ(list->rbnext->resval.rint, 7);
  EXPECT_EQ(list->rbnext->rbnext->resval.rpoint[2], 3.0);
  EXPECT_EQ(list->rbnext->rbnext->rbnext->resval.rreal, 2.5);
  EXPECT_EQ(list->rbnext->rbnext->rbnext->rbnext, nullptr);
  sds_relrb(list);

  struct Case {
    const char16_t* name;
    int16_t type;
    double value;
    // RTERROR stands for three different refusals: VIEWSIZE is read-only, NOSUCHVAR does not
    // exist, and OSMODE is offered text instead of an integer.
    int32_t setRc;
  } cases[] = {
      {u"OSMODE", RTSHORT, 33, RTNORM},   {u"osmode", RTSHORT, 0, RTNORM},  {u"LUPREC", RTSHORT, 2, RTNORM},
      {u"TEXTSIZE", RTREAL, 3.5, RTNORM}, {u"VIEWSIZE", RTREAL, 5, RTERROR}, {u"NOSUCHVAR", RTSHORT, 1, RTERROR},
      {u"OSMODE", RTSTR, 0, RTERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.name));
    sds_resbuf rb{};
    rb.restype = c.type;
    if (c.type == RTSHORT) rb.resval.rint = int16_t(c.value);
    else if (c.type == RTREAL) rb.resval.rreal = c.value;
    else rb.resval.rstring = const_cast<char16_t*>(u"x");
    EXPECT_EQ(sds_setvar(c.name, &rb), c.setRc);
    if (c.setRc == RTNORM) {
      sds_resbuf back{};
      ASSERT_EQ(sds_getvar(c.name, &back), RTNORM);
      EXPECT_EQ(back.restype, c.type);
      EXPECT_EQ(c.type == RTSHORT ? back.resval.rint : back.resval.rreal, c.value);
    }
  }
  sds_resbuf layer{};
  ASSERT_EQ(sds_getvar(u"CLAYER", &layer), RTNORM);
  EXPECT_EQ(std::u16string(layer.resval.rstring), u"0");
  // The text that sds_getvar puts in the buffer belongs to the caller, who releases it with free.
  std::free(layer.resval.rstring);
  sds_resbuf other{};
  other.restype = RTSTR;
  other.resval.rstring = const_cast<char16_t*>(u"NOSUCHLAYER");
  // Only an existing layer can be made current. Layer 0 is then accepted through the same buffer,
  // so it was the name that was refused and not the way it was passed.
  EXPECT_EQ(sds_setvar(u"CLAYER", &other), RTERROR);
  other.resval.rstring = const_cast<char16_t*>(u"0");
  EXPECT_EQ(sds_setvar(u"CLAYER", &other), RTNORM);
  sds_resbuf screen{};
  ASSERT_EQ(sds_getvar(u"SCREENSIZE", &screen), RTNORM);
  EXPECT_EQ(screen.restype, RTPOINT);
}

TEST_F(HostTest, EnvironmentLivesInTheProfile) {
  startHost({}, u"Rebar");
  char16_t value[64];
  EXPECT_EQ(sds_getenv(u"OrvaHostTestValue", value, 64), RTERROR);
  EXPECT_EQ(sds_setenv(u"OrvaHostTestValue", u"42"), RTNORM);
  // The name was stored in mixed case and is found in capitals, so case does not matter.
  EXPECT_EQ(sds_getenv(u"ORVAHOSTTESTVALUE", value, 64), RTNORM);
  EXPECT_EQ(std::u16string(value), u"42");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Pelvare\\Orva\\Profiles\\Rebar\\General", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ::setenv("ORVA_HOST_TEST_ENV", "from process", 1);
  // This name was never stored with sds_setenv, so the value has to come from the environment of
  // the process.
  EXPECT_EQ(sds_getenv(u"ORVA_HOST_TEST_ENV", value, 64), RTNORM);
  EXPECT_EQ(std::u16string(value), u"from process");
}

// A value too long to read must cost only itself. If reading the key stopped at the first such
// value, an overlong AAA met early would take MENU and SUPPORT with it.
TEST_F(HostTest, AnOverlongProfileValueIsSkippedNotTheRest) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Pelvare\\Orva\\Profiles\\Long\\Config", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Overlong text or name values on either side of ordinary ones, whatever order the values come in.
  const std::u16string longText(9000, u'x');
  const std::u16string longName(300, u'N');
  struct Case {
    std::u16string name, value;
  };
  const std::vector<Case> cases{{u"AAA", longText}, {u"MENU", u"C:\\Data\\Menu"}, {longName, u"v"},
                                {u"SUPPORT", u"C:\\Support"}, {u"ZZZ", longText}};
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueExW(key, c.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(c.value.c_str()),
                             DWORD((c.value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
  RegCloseKey(key);
  startHost({}, u"Long");
  EXPECT_EQ(ovhost::profileValue(u"Config\\MENU"), u"C:\\Data\\Menu");
  EXPECT_EQ(ovhost::profileValue(u"Config\\SUPPORT"), u"C:\\Support");
  // A skipped value reads as empty text and not as a shortened one; the message checked next is
  // what tells the user about it.
  EXPECT_EQ(ovhost::profileValue(u"Config\\AAA"), u"");
  EXPECT_NE(out().find("is too long and is ignored"), std::string::npos) << out();
}

TEST_F(HostTest, ProfileIsReadFromTheRegistry) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Pelvare\\Orva\\Profiles\\Rebar\\Config", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char16_t menu[] = u"C:\\Data\\Menu";
  // The size is in bytes and includes the terminator: 12 characters and the zero make 26. This
  // works because menu is an array; for a pointer, sizeof would give the size of the pointer.
  RegSetValueExW(key, u"MENU", 0, REG_SZ, reinterpret_cast<const BYTE*>(menu), sizeof(menu));
  RegCloseKey(key);
  startHost({}, u"Rebar");
  EXPECT_EQ(ovhost::profileValue(u"Config\\MENU"), menu);
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"CPROFILE", &rb), RTNORM);
  EXPECT_EQ(std::u16string(rb.resval.rstring), u"Rebar");
  std::free(rb.resval.rstring);
}
