#include "engine/media/movie/win32/movie_copy_files.h"

#include <cwchar>

#include "engine/core/base/log.h"

namespace {

// The copies' names: the prefix and the pattern the start looks for.
const WCHAR kCopyPrefix[] = L"zvmovie-";
const WCHAR kCopyPattern[] = L"zvmovie-*.tmp";
// Names tried before a copy is given up: one per earlier program of the same process
// number that left its copies behind.
const int kNameTries = 1000;

// A copy the library holds. The list lives on the process heap, not the library's
// allocator: work given up may hold a copy past the library's end.
struct HeldCopy {
  HeldCopy* next;
  HANDLE hold;  // the library's own handle, which keeps other programs from deleting it
  WCHAR name[MAX_PATH];
};

SRWLOCK g_heldLock = SRWLOCK_INIT;
HeldCopy* g_held = nullptr;
volatile LONG g_nextNumber = 0;

// The system's temporary folder, ending with a backslash: its length, or 0.
size_t TemporaryFolder(WCHAR* folder, size_t capacity) {
  const DWORD length = GetTempPathW(static_cast<DWORD>(capacity), folder);
  if (length == 0 || length >= capacity - 1) return 0;
  if (folder[length - 1] != L'\\') {
    folder[length] = L'\\';
    folder[length + 1] = L'\0';
    return length + 1;
  }
  return length;
}

// Takes the copy of that name out of the list: null when the library holds none.
HeldCopy* TakeHeld(const WCHAR* name) {
  AcquireSRWLockExclusive(&g_heldLock);
  HeldCopy** link = &g_held;
  while (*link != nullptr && std::wcscmp((*link)->name, name) != 0) link = &(*link)->next;
  HeldCopy* held = *link;
  if (held != nullptr) *link = held->next;
  ReleaseSRWLockExclusive(&g_heldLock);
  return held;
}

void PutHeld(HeldCopy* held) {
  AcquireSRWLockExclusive(&g_heldLock);
  held->next = g_held;
  g_held = held;
  ReleaseSRWLockExclusive(&g_heldLock);
}

// A name in the log's code page.
void ForLog(const WCHAR* name, char* out, int capacity) {
  if (WideCharToMultiByte(CP_ACP, 0, name, -1, out, capacity, nullptr, nullptr) == 0) out[0] = '\0';
}

}  // namespace

int CreateMovieCopyFile(HANDLE* writer, WCHAR* name, size_t capacity) {
  *writer = INVALID_HANDLE_VALUE;
  WCHAR folder[MAX_PATH + 1];
  const size_t length = TemporaryFolder(folder, MAX_PATH);
  if (length == 0) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return -1;
  }
  HeldCopy* held = static_cast<HeldCopy*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(HeldCopy)));
  if (held == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  const DWORD process = GetCurrentProcessId();
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < kNameTries; ++tries) {
    const LONG number = InterlockedIncrement(&g_nextNumber);
    const int written = _snwprintf(held->name, MAX_PATH, L"%ls%ls%08lx-%lx.tmp", folder, kCopyPrefix,
                                   static_cast<unsigned long>(process), static_cast<unsigned long>(number));
    if (written < 0 || written >= MAX_PATH || static_cast<size_t>(written) >= capacity) {
      HeapFree(GetProcessHeap(), 0, held);
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return -1;
    }
    file = CreateFileW(held->name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    HeapFree(GetProcessHeap(), 0, held);
    SetLastError(error);
    return -1;
  }
  // Opened while the writer still has it, so that no other program can delete it between
  // the two: reading alone, so that the graph's file reader may open it too.
  held->hold = CreateFileW(held->name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held->hold == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    DeleteFileW(held->name);
    HeapFree(GetProcessHeap(), 0, held);
    SetLastError(error);
    return -1;
  }
  std::wcscpy(name, held->name);
  PutHeld(held);
  *writer = file;
  return 0;
}

int RemoveMovieCopyFile(const WCHAR* name) {
  HeldCopy* held = TakeHeld(name);
  if (held != nullptr && held->hold != nullptr) {
    CloseHandle(held->hold);
    held->hold = nullptr;
  }
  const bool gone = DeleteFileW(name) || GetLastError() == ERROR_FILE_NOT_FOUND;
  if (held == nullptr) return gone ? 0 : -1;
  if (gone) {
    HeapFree(GetProcessHeap(), 0, held);
    return 0;
  }
  // Still open elsewhere without its deletion shared: the end tries again.
  PutHeld(held);
  return -1;
}

void RemoveMovieCopyFilesAtEnd() {
  AcquireSRWLockExclusive(&g_heldLock);
  HeldCopy* held = g_held;
  g_held = nullptr;
  ReleaseSRWLockExclusive(&g_heldLock);
  while (held != nullptr) {
    HeldCopy* next = held->next;
    if (held->hold != nullptr) CloseHandle(held->hold);
    char name[MAX_PATH * 2];
    ForLog(held->name, name, sizeof name);
    if (!DeleteFileW(held->name)) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) {
        LogPrintf(
            "ムービーの一時ファイル %s は開かれたままのため終了時に削除できませんでした。"
            "次回の起動時に削除します(エラー %lu)",
            name, static_cast<unsigned long>(error));
      }
    } else if (GetFileAttributesW(held->name) != INVALID_FILE_ATTRIBUTES) {
      // Deleted while work given up still reads it: it goes once that work lets go of it,
      // at the program's end at the latest.
      LogPrintf("終了時にムービーの一時ファイル %s を削除しました(打ち切ったグラフの処理が閉じた時点で消えます)", name);
    } else {
      LogPrintf("終了時にムービーの一時ファイル %s を削除しました", name);
    }
    HeapFree(GetProcessHeap(), 0, held);
    held = next;
  }
}

int RemoveLeftMovieCopyFiles() {
  WCHAR path[MAX_PATH + 1];
  const size_t length = TemporaryFolder(path, MAX_PATH);
  if (length == 0 || length + std::wcslen(kCopyPattern) >= MAX_PATH) return 0;
  std::wcscpy(path + length, kCopyPattern);
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(path, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || length + std::wcslen(found.cFileName) >= MAX_PATH) {
      continue;
    }
    std::wcscpy(path + length, found.cFileName);
    // A copy a program of the library plays, this one too, is held open by it, its
    // deletion not shared, and stays.
    if (!DeleteFileW(path)) continue;
    ++removed;
    char name[MAX_PATH * 2];
    ForLog(path, name, sizeof name);
    LogPrintf("以前に終了したプログラムが残したムービーの一時ファイル %s を削除しました", name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return removed;
}

int GetHeldMovieCopyFileCount() {
  int count = 0;
  AcquireSRWLockShared(&g_heldLock);
  for (const HeldCopy* held = g_held; held != nullptr; held = held->next) ++count;
  ReleaseSRWLockShared(&g_heldLock);
  return count;
}
