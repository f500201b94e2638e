// Named pipes "\\.\pipe\<name>" over Unix sockets. A byte-type pipe is a stream socket; a message-type pipe
// is a sequenced-packet socket, so each write is one message and a message-mode read returns one message
// (ERROR_MORE_DATA with the first part when the buffer is too small). Names are compared without regard to
// case. The socket files lie in ORVA_PIPE_DIR, else $XDG_RUNTIME_DIR/orva-pipes, else /tmp/orva-pipes-<uid>
// (a folder of the user's own, mode 0700). The client end is opened with CreateFileW and both ends use
// ReadFile, WriteFile, FlushFileBuffers (waits until the other end has read everything) and CloseHandle.
//
// Differences from Windows: all instances of one name live in one process (another process's
// CreateNamedPipeW of a served name fails with ERROR_ACCESS_DENIED); a client can connect while every
// instance is busy and waits in the socket's queue (ERROR_PIPE_BUSY only when the queue is full); the client
// end reads in byte mode; zero-length messages are not sent.
#pragma once

#include "win/file.h"
#include "win/types.h"

#define PIPE_ACCESS_INBOUND 0x1u
#define PIPE_ACCESS_OUTBOUND 0x2u
#define PIPE_ACCESS_DUPLEX 0x3u
#define PIPE_TYPE_BYTE 0x0u
#define PIPE_TYPE_MESSAGE 0x4u
#define PIPE_READMODE_BYTE 0x0u
#define PIPE_READMODE_MESSAGE 0x2u
#define PIPE_WAIT 0x0u
#define PIPE_NOWAIT 0x1u
#define PIPE_UNLIMITED_INSTANCES 255u
#define NMPWAIT_USE_DEFAULT_WAIT 0x0u
#define NMPWAIT_WAIT_FOREVER 0xFFFFFFFFu

extern "C" {
ORVA_WIN_API HANDLE CreateNamedPipeW(LPCWSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances,
                                     DWORD outBufferSize, DWORD inBufferSize, DWORD defaultTimeOut,
                                     LPSECURITY_ATTRIBUTES security);
// Waits for a client. FALSE with ERROR_PIPE_CONNECTED when one had connected before the call (a success);
// FALSE with ERROR_OPERATION_ABORTED when the handle is closed by another thread meanwhile.
ORVA_WIN_API BOOL ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped);
ORVA_WIN_API BOOL DisconnectNamedPipe(HANDLE pipe);
// TRUE when a server of the name is running (its instances accept connections at once); FALSE with
// ERROR_FILE_NOT_FOUND when there is none, as Windows answers without waiting.
ORVA_WIN_API BOOL WaitNamedPipeW(LPCWSTR name, DWORD timeOut);
// The process id of the client connected to a server end (the socket's peer credentials, taken when the
// client connected); FALSE with ERROR_PIPE_LISTENING before a client came.
ORVA_WIN_API BOOL GetNamedPipeClientProcessId(HANDLE pipe, ULONG* clientProcessId);
// The process id of the server of a client end (the socket's peer credentials, taken when it connected).
ORVA_WIN_API BOOL GetNamedPipeServerProcessId(HANDLE pipe, ULONG* serverProcessId);
}
