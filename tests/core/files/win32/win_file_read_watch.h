// Watches, and on request holds, the ReadFile calls this program makes on one file.
//
// The watch puts a function of its own into the program's import slot for ReadFile, so it
// sees the system reads of the code under test (on whatever thread they run) without any
// hook in that code. Calls on other files pass straight through. While the gate is
// closed, a read of the watched file waits at it (at most kGateLimitMs, after which the
// watch notes the time-out and lets it go), so a test can tell whether a caller returned
// before the data was read.
//
// One watch at a time; the file's readers must be closed before the watch ends.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace win_file_test {

class ReadFileWatch {
 public:
  using ReadFileFunction = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

  // One system read of the watched file: where it started, how much it asked for and got.
  struct Call {
    int64_t offset;
    DWORD asked;
    DWORD got;
    DWORD threadId;
  };

  static constexpr DWORD kGateLimitMs = 30000;

  explicit ReadFileWatch(const std::string& path) {
    InitializeCriticalSection(&lock_);
    gateOpen_ = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(probe, &identity_)) {
      ADD_FAILURE() << "cannot identify " << path;
    }
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    // Through the import slot: this is the address the program calls.
    system_ = &::ReadFile;
    slot_ = FindImportSlot(reinterpret_cast<ULONG_PTR>(system_));
    if (slot_ == nullptr) {
      ADD_FAILURE() << "no import slot for ReadFile";
      return;
    }
    active_ = this;
    WriteSlot(reinterpret_cast<ULONG_PTR>(&Watched));
  }

  ~ReadFileWatch() {
    OpenGate();  // a test that stopped early must not leave a read waiting
    if (slot_ != nullptr) WriteSlot(reinterpret_cast<ULONG_PTR>(system_));
    active_ = nullptr;
    CloseHandle(gateOpen_);
    DeleteCriticalSection(&lock_);
  }
  ReadFileWatch(const ReadFileWatch&) = delete;
  ReadFileWatch& operator=(const ReadFileWatch&) = delete;

  std::vector<Call> Calls() {
    EnterCriticalSection(&lock_);
    std::vector<Call> copy = calls_;
    LeaveCriticalSection(&lock_);
    return copy;
  }

  // Whether the calls from index first on have read every byte of [begin, end).
  bool Covered(size_t first, int64_t begin, int64_t end) {
    std::vector<Call> calls = Calls();
    if (first > calls.size()) return false;
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(first));
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.offset < b.offset; });
    int64_t reached = begin;
    for (const Call& c : calls) {
      if (c.offset > reached) break;
      reached = std::max(reached, c.offset + static_cast<int64_t>(c.got));
    }
    return reached >= end;
  }

  // Polls until Covered holds, at most timeoutMs; only a fault ever waits that long.
  bool WaitUntilCovered(size_t first, int64_t begin, int64_t end, DWORD timeoutMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (!Covered(first, begin, end)) {
      if (GetTickCount64() > until) return false;
      Sleep(1);
    }
    return true;
  }

  void CloseGate() { ResetEvent(gateOpen_); }
  void OpenGate() { SetEvent(gateOpen_); }
  // Polls until a read waits at the closed gate, at most timeoutMs.
  bool WaitForHeldRead(DWORD timeoutMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (InterlockedCompareExchange(&held_, 0, 0) == 0) {
      if (GetTickCount64() > until) return false;
      Sleep(1);
    }
    return true;
  }
  // Whether a read waited the full limit at the gate: its caller did not return before it.
  bool GateTimedOut() { return InterlockedCompareExchange(&gateTimedOut_, 0, 0) != 0; }

 private:
  static BOOL WINAPI Watched(HANDLE handle, LPVOID buffer, DWORD n, LPDWORD got, LPOVERLAPPED overlapped) {
    ReadFileWatch* watch = active_;
    if (watch == nullptr || overlapped != nullptr || !watch->IsWatchedFile(handle)) {
      return system_(handle, buffer, n, got, overlapped);
    }
    if (WaitForSingleObject(watch->gateOpen_, 0) != WAIT_OBJECT_0) {
      InterlockedIncrement(&watch->held_);
      if (WaitForSingleObject(watch->gateOpen_, kGateLimitMs) != WAIT_OBJECT_0) {
        InterlockedExchange(&watch->gateTimedOut_, 1);
      }
    }
    LARGE_INTEGER zero = {};
    LARGE_INTEGER at = {};
    SetFilePointerEx(handle, zero, &at, FILE_CURRENT);
    DWORD read = 0;
    const BOOL ok = system_(handle, buffer, n, &read, nullptr);
    if (got != nullptr) *got = read;
    EnterCriticalSection(&watch->lock_);
    watch->calls_.push_back(Call{at.QuadPart, n, read, GetCurrentThreadId()});
    LeaveCriticalSection(&watch->lock_);
    return ok;
  }

  bool IsWatchedFile(HANDLE handle) const {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return false;
    return info.dwVolumeSerialNumber == identity_.dwVolumeSerialNumber &&
           info.nFileIndexHigh == identity_.nFileIndexHigh && info.nFileIndexLow == identity_.nFileIndexLow;
  }

  // The import-address entry of this program that holds target.
  static ULONG_PTR* FindImportSlot(ULONG_PTR target) {
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
      for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function != 0; ++t) {
        if (t->u1.Function == target) return reinterpret_cast<ULONG_PTR*>(&t->u1.Function);
      }
    }
    return nullptr;
  }

  void WriteSlot(ULONG_PTR value) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    InterlockedExchangePointer(reinterpret_cast<PVOID*>(slot_), reinterpret_cast<PVOID>(value));
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }

  static inline ReadFileWatch* volatile active_ = nullptr;
  static inline ReadFileFunction system_ = nullptr;

  CRITICAL_SECTION lock_;
  HANDLE gateOpen_ = nullptr;
  BY_HANDLE_FILE_INFORMATION identity_ = {};
  ULONG_PTR* slot_ = nullptr;
  std::vector<Call> calls_;
  volatile LONG held_ = 0;
  volatile LONG gateTimedOut_ = 0;
};

}  // namespace win_file_test
