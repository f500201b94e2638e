#include "OpenOffice64Bit.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "win/module.h"
#include "win/pipe.h"
#include "win/text.h"

namespace {

// This library's module handle, its load address.
HMODULE ownModule()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownModule), &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// The bridge program's path: this library's drive and folder with the bridge's file name.
bool bridgePath(char16_t (&path)[MAX_PATH])
{
    char16_t module[MAX_PATH] = {};
    const HMODULE self = ownModule();
    const DWORD n = self ? GetModuleFileNameW(self, module, MAX_PATH) : 0;
    if (n == 0 || n >= MAX_PATH) return false;
    std::u16string_view full(module, n);
    const size_t cut = full.find_last_of(u"\\/");
    const std::u16string folder(full.substr(0, cut == std::u16string_view::npos ? 0 : cut + 1));
    return win::formatToBuffer(path, MAX_PATH, u"%s%s%s", u"", folder.c_str(), OOPipe::kBridgeProgram) >= 0;
}

}  // namespace

OpenOffice64Bit::OpenOffice64Bit() : m_pipe(INVALID_HANDLE_VALUE), m_bridge{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, 0, 0}
{
    std::memset(m_buffer, 0, sizeof m_buffer);
}

OpenOffice64Bit::~OpenOffice64Bit()
{
    // The flush waits for a bridge that may have stopped reading: the watch bounds it.
    m_busySince = GetTickCount64();
    closePipe();
    stopWatch();
    closeBridge();
}

void OpenOffice64Bit::closePipe()
{
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(m_pipe);
    DisconnectNamedPipe(m_pipe);
    CloseHandle(m_pipe);
    m_pipe = INVALID_HANDLE_VALUE;
}

void OpenOffice64Bit::closeBridge()
{
    if (m_bridge.hProcess != INVALID_HANDLE_VALUE) CloseHandle(m_bridge.hProcess);
    if (m_bridge.hThread != INVALID_HANDLE_VALUE) CloseHandle(m_bridge.hThread);
    m_bridge.hProcess = m_bridge.hThread = INVALID_HANDLE_VALUE;
}

void OpenOffice64Bit::endBridge()
{
    // Refused for a bridge that has ended already: its own exit code stands.
    if (m_bridge.hProcess != INVALID_HANDLE_VALUE) TerminateProcess(m_bridge.hProcess, kEndedCode);
}

void OpenOffice64Bit::startWatch()
{
    m_watch = std::thread([this] {
        std::unique_lock lock(m_watchMutex);
        while (!m_watchStop) {
            const ULONGLONG since = m_busySince;
            if (since != 0 && GetTickCount64() - since >= kSaveWait) {
                // The blocked write or flush then fails, and the bridge saves nothing later.
                endBridge();
                return;
            }
            m_watchWake.wait_for(lock, std::chrono::milliseconds(kSaveWait / 20));
        }
    });
}

void OpenOffice64Bit::stopWatch()
{
    if (!m_watch.joinable()) return;
    {
        std::lock_guard lock(m_watchMutex);
        m_watchStop = true;
    }
    m_watchWake.notify_one();
    m_watch.join();
}

bool OpenOffice64Bit::Close()
{
    // The pipe stays one way: an older bridge, which always ends with 0, answers as before.
    const bool whole = m_pipe != INVALID_HANDLE_VALUE && !m_lost;
    // A bridge that missed a message would still save part of the table after the export failed.
    if (!whole) endBridge();
    const ULONGLONG start = GetTickCount64();
    m_busySince = start;
    closePipe();
    stopWatch();
    DWORD code = 1;
    if (m_bridge.hProcess != INVALID_HANDLE_VALUE) {
        const ULONGLONG spent = GetTickCount64() - start;
        const DWORD left = spent < kSaveWait ? DWORD(kSaveWait - spent) : 0;
        if (WaitForSingleObject(m_bridge.hProcess, left) != WAIT_OBJECT_0) {
            // The user is told nothing was exported: no workbook may come after that.
            endBridge();
            WaitForSingleObject(m_bridge.hProcess, kEndWait);
        }
        if (!GetExitCodeProcess(m_bridge.hProcess, &code)) code = 1;
    }
    closeBridge();
    return whole && code == 0;
}

bool OpenOffice64Bit::StartUp()
{
    // A name of this start's own, made as its first instance: a process that made one of the name before
    // fails the start-up instead of receiving the table.
    std::random_device random;
    const uint64_t nonce = (uint64_t(random()) << 32) ^ random();
    std::u16string name = OOPipe::PipeNameOf(GetCurrentProcessId(), nonce);
    m_pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                              PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, OOPipe::kBufferSize,
                              OOPipe::kBufferSize, 0, nullptr);
    if (m_pipe == INVALID_HANDLE_VALUE) return false;
    char16_t program[MAX_PATH] = {};
    if (!bridgePath(program)) return false;
    // The pipe's name is the bridge's whole command line, in a buffer it may write.
    std::u16string commandLine = name;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &started))
        return false;
    m_bridge = started;
    if (!waitForBridge()) return false;
    startWatch();
    return true;
}

bool OpenOffice64Bit::waitForBridge()
{
    // The wait for a client has no time limit of its own: a watcher ends it when the bridge ends first,
    // by closing the pipe, which makes the wait fail. Either side settles the outcome under the lock.
    std::mutex mutex;
    bool settled = false, closed = false;
    std::thread watcher([&] {
        for (;;) {
            const DWORD r = WaitForSingleObject(m_bridge.hProcess, 10);
            std::lock_guard lock(mutex);
            if (settled) return;
            if (r != WAIT_TIMEOUT) {
                closed = true;
                CloseHandle(m_pipe);
                return;
            }
        }
    });
    bool connected = ConnectNamedPipe(m_pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    {
        std::lock_guard lock(mutex);
        settled = true;
        if (closed) {
            m_pipe = INVALID_HANDLE_VALUE;
            connected = false;
        }
    }
    watcher.join();
    if (!connected) return false;
    // Only the bridge started here may receive the table: any other local client fails the start-up.
    ULONG client = 0;
    return GetNamedPipeClientProcessId(m_pipe, &client) && client == m_bridge.dwProcessId;
}

void OpenOffice64Bit::write(uint32_t payloadLength)
{
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    const OOPipe::MessageHeader header{0, payloadLength};
    std::memcpy(m_buffer + 4, &header.length, sizeof header.length);
    DWORD written = 0;
    const DWORD size = OOPipe::kHeaderSize + payloadLength;
    // A bridge that stopped reading blocks the write once the pipe is full: the watch bounds it.
    m_busySince = GetTickCount64();
    if (!WriteFile(m_pipe, m_buffer, size, &written, nullptr) || written != size) m_lost = true;
    m_busySince = 0;
}

template <class... Fields>
void OpenOffice64Bit::send(OOPipe::Code code, Fields... fields)
{
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    const int32_t c = code;
    std::memcpy(m_buffer, &c, sizeof c);
    size_t at = OOPipe::kHeaderSize;
    ((std::memcpy(m_buffer + at, &fields, sizeof fields), at += sizeof fields), ...);
    write(uint32_t(at - OOPipe::kHeaderSize));
}

void OpenOffice64Bit::SelectRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    send(OOPipe::SelectRange, col1, row1, col2, row2);
}

void OpenOffice64Bit::SelectCell(int32_t col, int32_t row) { send(OOPipe::SelectCell, col, row); }

void OpenOffice64Bit::SetMerge(bool merge) { send(OOPipe::SetMerge, uint8_t(merge ? 1 : 0)); }

void OpenOffice64Bit::SetText(const char16_t* text)
{
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    // The text with its zero, cut to what the buffer holds; the last unit is always the zero.
    uint32_t length = 2;
    if (text) length = uint32_t(2 + 2 * win::lengthBounded(text, OOPipe::kMaxTextUnits + 1));
    if (length > OOPipe::kMaxPayload) length = OOPipe::kMaxPayload;
    const int32_t code = OOPipe::SetText;
    std::memcpy(m_buffer, &code, sizeof code);
    if (text) std::memcpy(m_buffer + OOPipe::kHeaderSize, text, length);
    m_buffer[OOPipe::kHeaderSize + length - 2] = 0;
    m_buffer[OOPipe::kHeaderSize + length - 1] = 0;
    write(length);
}

void OpenOffice64Bit::SetWidth(double metres) { send(OOPipe::SetWidth, metres); }

void OpenOffice64Bit::SetHeight(double metres) { send(OOPipe::SetHeight, metres); }

void OpenOffice64Bit::ApplyBorders(int32_t lineStyle, int32_t weight, int32_t colorIndex, int32_t color)
{
    send(OOPipe::ApplyBorders, lineStyle, weight, colorIndex, color);
}

void OpenOffice64Bit::SetBorder(int32_t index, bool on)
{
    m_borders.set(index, on);
    send(OOPipe::SetBorder, index, uint8_t(on ? 1 : 0));
}

void OpenOffice64Bit::SetOutline(bool on)
{
    m_borders.setOutline(on);
    send(OOPipe::SetOutline, uint8_t(on ? 1 : 0));
}

void OpenOffice64Bit::SetInside(bool on)
{
    m_borders.setInside(on);
    send(OOPipe::SetInside, uint8_t(on ? 1 : 0));
}

void OpenOffice64Bit::SetAllBorders(bool on)
{
    m_borders.setAll(on);
    send(OOPipe::SetAllBorders, uint8_t(on ? 1 : 0));
}

void OpenOffice64Bit::AddRowBreak(int32_t row) { send(OOPipe::AddRowBreak, row); }

void OpenOffice64Bit::AddColumnBreak(int32_t column) { send(OOPipe::AddColumnBreak, column); }

void OpenOffice64Bit::SetPage(double width, double height, double top, double bottom, double left, double right,
                              double header, double footer)
{
    send(OOPipe::SetPage, width, height, top, bottom, left, right, header, footer);
}

void OpenOffice64Bit::SetAlignment(int32_t horizontal, int32_t vertical)
{
    send(OOPipe::SetAlignment, horizontal, vertical);
}
