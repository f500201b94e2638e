// The OpenOffice back end: every operation of the spreadsheet interface becomes one message on the named
// pipe to the bridge program YlTzToOOWin32.exe, started from this library's folder. The traffic is one
// way; failures are swallowed until Close, which answers from the bridge's exit code. The border flags
// are kept here as well, so that GetBorder answers. A bridge that takes no message, or does not finish
// saving, within kSaveWait is ended, so that the command never hangs and no workbook comes later.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "BorderFlags.h"
#include "Excel.h"
#include "PipeProtocol.h"
#include "win/process.h"

class OpenOffice64Bit : public Excel {
public:
    OpenOffice64Bit();
    // Flushes the pipe (the bridge has then read every message), disconnects and closes it; the bridge
    // is not waited for, but ended when the flush runs out of time.
    ~OpenOffice64Bit() override;
    OpenOffice64Bit(const OpenOffice64Bit&) = delete;
    OpenOffice64Bit& operator=(const OpenOffice64Bit&) = delete;

    // Creates the pipe, starts the bridge and waits until it connects. False when the pipe cannot be
    // made, the bridge cannot be started, the bridge ends before it connects, or another process's
    // client comes first.
    bool StartUp();

    bool NewWorkbook() override { return true; }
    bool NewSheet() override { return true; }
    bool SelectWorkbook(int32_t) override { return true; }
    bool SelectSheet(int32_t) override { return true; }
    void SelectRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    void SelectCell(int32_t col, int32_t row) override;
    void SetMerge(bool merge) override;
    void SetNumber(double) override {}
    void SetInteger(int32_t) override {}
    void SetText(const char16_t* text) override;
    double GetWidth() override { return 1.0; }
    double GetHeight() override { return 1.0; }
    void SetWidth(double metres) override;
    void SetHeight(double metres) override;
    void ApplyBorders(int32_t lineStyle, int32_t weight, int32_t colorIndex, int32_t color) override;
    void SetBorder(int32_t index, bool on) override;
    void SetOutline(bool on) override;
    void SetInside(bool on) override;
    void SetAllBorders(bool on) override;
    bool GetBorder(int32_t index) override { return m_borders.get(index); }
    void AddRowBreak(int32_t row) override;
    void AddColumnBreak(int32_t column) override;
    void SetPage(double width, double height, double top, double bottom, double left, double right, double header,
                 double footer) override;
    void SetAlignment(int32_t horizontal, int32_t vertical) override;
    // Closes the pipe as the destructor does and waits for the bridge, which saves the workbook and then
    // ends: true when every message went whole and the bridge ended with 0 within kSaveWait. A bridge
    // still running then is ended, as is one that lost a message: it saves nothing after the answer.
    bool Close() override;

#ifdef ORVA_OFFICE_SAVE_WAIT
    static constexpr DWORD kSaveWait = ORVA_OFFICE_SAVE_WAIT;  // the tests' short wait
#else
    static constexpr DWORD kSaveWait = 60000;  // milliseconds
#endif
    // The exit code of a bridge this library ended, and how long an ended bridge may take to go.
    static constexpr UINT kEndedCode = 7;
    static constexpr DWORD kEndWait = 5000;

private:
    // Builds the message in the buffer from the payload's fields, in order, and writes it whole.
    template <class... Fields>
    void send(OOPipe::Code code, Fields... fields);
    void write(uint32_t payloadLength);
    bool waitForBridge();
    // The watch ends the bridge when one write, or the flush and save after the last one, takes longer
    // than kSaveWait: a blocked write or flush then fails at once.
    void startWatch();
    void stopWatch();
    void endBridge();
    void closePipe();
    void closeBridge();

    BorderFlags m_borders;
    HANDLE m_pipe;
    PROCESS_INFORMATION m_bridge;
    bool m_lost = false;  // a message that did not go whole
    std::atomic<ULONGLONG> m_busySince{0};  // when the pending write or the close began; 0: none
    std::thread m_watch;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_watchStop = false;
    uint8_t m_buffer[OOPipe::kBufferSize];
};
