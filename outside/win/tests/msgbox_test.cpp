// Message boxes answered from the queue, defaults by style, and the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Checks MessageBoxW where nobody is there to click. A call takes the oldest answer pushed with
// msgBoxPushAnswer, or falls back to the default button of its style, and adds an entry to a log.
// The queue and the log are shared by the whole process, threads included, so both are cleared
// before and after each test. A test therefore pushes its answers first, then opens the boxes,
// then compares return values with the log.
class WinMsgBox : public ::testing::Test {
protected:
    void SetUp() override { win::msgBoxClear(); }
    void TearDown() override { win::msgBoxClear(); }
};

TEST_F(WinMsgBox, AnswersFromQueueOrDefaultButton)
{
    // A queued answer whose button the box lacks is refused: MB_YESNOCANCEL with IDOK queued
    // returns IDYES and logs IDOK as refused. A refused value of 0 means nothing was turned down.
    struct Case {
        UINT type;
        int queued;  // 0: nothing queued
        int answer;
        int refused;
    } cases[] = {
        {MB_OK, 0, IDOK, 0},
        {MB_OK | MB_ICONHAND, IDCANCEL, IDOK, IDCANCEL},
        {MB_OKCANCEL, 0, IDOK, 0},
        {MB_OKCANCEL | MB_DEFBUTTON2, 0, IDCANCEL, 0},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL, 0},
        {MB_YESNO | MB_ICONQUESTION, 0, IDYES, 0},
        {MB_YESNO | MB_ICONQUESTION, IDNO, IDNO, 0},
        {MB_YESNO | MB_DEFBUTTON2, 0, IDNO, 0},
        {MB_YESNO | MB_DEFBUTTON3, 0, IDYES, 0},  // no third button: the first
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL, 0},
        {MB_YESNOCANCEL, IDOK, IDYES, IDOK},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, 0, IDRETRY, 0},
        {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE, 0},
        {MB_RETRYCANCEL, IDYES, IDRETRY, IDYES},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, 0, IDCANCEL, 0},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, 0, IDCONTINUE, 0},
    };
    for (auto& c : cases) {
        // The cases share one queue, so a refused answer must be used up too. If the IDCANCEL
        // refused by the second case stayed queued, the third would return IDCANCEL instead of
        // IDOK.
        if (c.queued) win::msgBoxPushAnswer(c.queued);
        EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", c.type), c.answer) << std::hex << c.type;
        auto log = win::msgBoxLog();
        // Stops here on an empty log, because back() on an empty container is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().answer, c.answer);
        EXPECT_EQ(log.back().refused, c.refused);
        EXPECT_EQ(log.back().type, c.type);
    }
    EXPECT_EQ(win::msgBoxLog().size(), std::size(cases));

    SetLastError(0);
    // 0 is no button's ID, so callers can tell a rejected style from an answer.
    EXPECT_EQ(MessageBoxW(nullptr, u"bad", u"c", 0x9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
}

TEST_F(WinMsgBox, QueueIsFirstInFirstOutAndRecordsEachBox)
{
    win::msgBoxPushAnswer(IDNO);
    win::msgBoxPushAnswer(IDYES);
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(MessageBoxW(owner, u"First?\nReally", u"Q", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"Second", nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, u"", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty again
    auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].owner, owner);
    EXPECT_EQ(log[0].caption, u"Q");
    EXPECT_EQ(log[0].text, u"First?\nReally");
    EXPECT_EQ(log[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[1].caption, u"Error");  // the system's default title
    EXPECT_EQ(log[2].text, u"");
    // IDOK would be a valid answer for the last box, so getting IDCANCEL there shows that the
    // pushed answer is gone.
    win::msgBoxPushAnswer(IDOK);
    win::msgBoxClear();
    EXPECT_TRUE(win::msgBoxLog().empty());
    EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);  // the queue was emptied too
}

TEST_F(WinMsgBox, LogFileGetsOneLinePerBox)
{
    char tmpl[] = "/tmp/orva-msgbox-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed; the log is handed over as a path, not as a descriptor.
    close(fd);
    setenv("ORVA_MSGBOX_LOG", tmpl, 1);
    win::msgBoxPushAnswer(IDABORT);
    MessageBoxW(nullptr, u"Line 1\nLine 2 \u010d", u"MOBREL Exception", MB_OK | MB_ICONHAND);
    MessageBoxW(nullptr, u"x", u"Msi error", MB_OK | MB_ICONEXCLAMATION);
    unsetenv("ORVA_MSGBOX_LOG");
    std::ifstream in(tmpl);
    std::stringstream s;
    s << in.rdbuf();
    unlink(tmpl);
    // The line break in the text is written as a backslash and an n, which keeps each box on one
    // line, and U+010D appears as its UTF-8 bytes C4 8D. The refused field, here 3 for IDABORT, is
    // left out when nothing was refused.
    EXPECT_EQ(s.str(),
              "MessageBox type=0x00000010 answer=1 refused=3 caption=\"MOBREL Exception\" text=\"Line 1\\nLine 2 \xc4\x8d\"\n"
              "MessageBox type=0x00000030 answer=1 caption=\"Msi error\" text=\"x\"\n");
}

TEST_F(WinMsgBox, ManyThreadsAtOnce)
{
    constexpr int kThreads = 8, kEach = 50;
    // Exactly 8 * 50 = 400 answers for 400 boxes: an answer handed out twice or lost would change
    // the count of IDNO or the default seen at the end.
    for (int i = 0; i < kThreads * kEach; ++i) win::msgBoxPushAnswer(IDNO);
    std::vector<std::thread> threads;
    std::atomic<int> no{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                if (MessageBoxW(nullptr, u"?", u"c", MB_YESNO) == IDNO) ++no;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(no.load(), kThreads * kEach);
    EXPECT_EQ(win::msgBoxLog().size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(MessageBoxW(nullptr, u"?", u"c", MB_YESNO), IDYES);
}

}  // namespace
