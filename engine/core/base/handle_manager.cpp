#include "engine/core/base/handle_manager.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"

namespace {

HandleTypeRecord g_types[kHandleTypeCount];
HandleAsyncLoadHooks g_asyncHooks = {nullptr, nullptr};

HandleTypeRecord* RegisteredType(int type) {
  if (type < 0 || type >= kHandleTypeCount || !g_types[type].initialised) return nullptr;
  return &g_types[type];
}

// The record of a valid handle of the type, or null.
HandleHeader* ValidRecord(HandleTypeRecord* t, int handle) {
  if (handle < 0 || (handle & (kHandleTypeBits << kHandleTypeShift)) != t->typeTag) return nullptr;
  const int slot = HandleSlotOf(handle);
  if (slot >= t->maxCount) return nullptr;
  HandleHeader* record = t->slots[slot];
  if (record == nullptr || record->checkValue != HandleCheckOf(handle)) return nullptr;
  return record;
}

HandleTypeRecord* TypeOfHandle(int handle) { return handle < 0 ? nullptr : RegisteredType(HandleTypeOf(handle)); }

int ChooseSlot(HandleTypeRecord* t, int wantedSlot) {
  if (wantedSlot >= 0 && t->slots[wantedSlot] == nullptr) return wantedSlot;
  if (t->liveCount == 0) return 0;
  if (t->highestUsed + 1 < t->maxCount) return t->highestUsed + 1;
  if (t->lowestUsed > 0) return t->lowestUsed - 1;
  for (int slot = 0; slot < t->maxCount; ++slot) {
    if (t->slots[slot] == nullptr) return slot;
  }
  return -1;  // not reached: the live count is below the max count
}

// Without a loader no job can be running, so a pending load counts as cancelled.
int CancelJob(int jobSlot) { return g_asyncHooks.cancelJob != nullptr ? g_asyncHooks.cancelJob(jobSlot) : -1; }

const int kJobAlreadyTaken = -2;

}  // namespace

int NoOpHandleCallback(HandleHeader*) { return 0; }

void SetHandleAsyncLoadHooks(const HandleAsyncLoadHooks* hooks) {
  if (hooks != nullptr) {
    g_asyncHooks = *hooks;
  } else {
    g_asyncHooks.cancelJob = nullptr;
    g_asyncHooks.serveMainThreadRequests = nullptr;
  }
}

HandleTypeRecord* GetHandleTypeRecord(int type) { return RegisteredType(type); }

int HandleTypeInit(int type, int recordSize, int maxCount, HandleRecordCallback initCallback,
                   HandleRecordCallback deleteCallback, const char* name) {
  if (type < 0 || type >= kHandleTypeCount || g_types[type].initialised) return -1;
  if (recordSize < static_cast<int>(sizeof(HandleHeader)) || maxCount < 1 || maxCount > kHandleMaxCountLimit) {
    return -1;
  }
  HandleTypeRecord* t = &g_types[type];
  HandleHeader** slots = static_cast<HandleHeader**>(
      MemAllocZero(sizeof(HandleHeader*) * static_cast<size_t>(maxCount), "handle_manager.cpp", __LINE__));
  if (slots == nullptr) return -1;
  const int checkCounter = t->checkCounter;
  std::memset(static_cast<void*>(t), 0, sizeof *t);
  t->checkCounter = checkCounter;
  t->slots = slots;
  ListInit(&t->head, &t->tail);
  t->typeTag = type << kHandleTypeShift;
  t->recordSize = recordSize;
  t->maxCount = maxCount;
  CriticalSectionInit(&t->lock);
  t->initCallback = initCallback != nullptr ? initCallback : NoOpHandleCallback;
  t->deleteCallback = deleteCallback != nullptr ? deleteCallback : NoOpHandleCallback;
  t->name = name != nullptr ? name : "";
  t->initialised = 1;
  return 0;
}

int HandleAdd(int type, int wantedHandle) {
  HandleTypeRecord* t = RegisteredType(type);
  if (t == nullptr) return -1;
  // A wanted handle is honoured only when it is one of this type.
  int wantedSlot = -1;
  if (wantedHandle >= 0) {
    if ((wantedHandle & (kHandleTypeBits << kHandleTypeShift)) == t->typeTag &&
        HandleSlotOf(wantedHandle) < t->maxCount) {
      wantedSlot = HandleSlotOf(wantedHandle);
    } else {
      wantedHandle = -1;
    }
  }

  CriticalSectionEnter(&t->lock);
  if (t->liveCount == t->maxCount) {
    CriticalSectionLeave(&t->lock);
    LogPrintf("%sハンドルの数が限界数( %d )に達していて新たなハンドルを作成できません", t->name, t->maxCount);
    return -1;
  }
  const int slot = ChooseSlot(t, wantedSlot);
  HandleHeader* record = static_cast<HandleHeader*>(MemAllocZero(static_cast<size_t>(t->recordSize), "", 0));
  if (record == nullptr) {
    CriticalSectionLeave(&t->lock);
    LogPrintf("%sハンドルのデータを格納するメモリ領域の確保に失敗しました", t->name);
    return -1;
  }

  int check;
  if (wantedHandle >= 0) {
    check = HandleCheckOf(wantedHandle);
  } else {
    check = t->checkCounter + 1;
    if (check >= kHandleCheckLimit) check = 0;
    t->checkCounter = check;
  }
  const int handle = MakeHandle(type, check, slot);
  record->checkValue = check;
  record->handle = handle;
  record->recordSize = t->recordSize;
  t->slots[slot] = record;
  if (t->liveCount == 0) {
    t->lowestUsed = slot;
    t->highestUsed = slot;
  } else {
    if (slot < t->lowestUsed) t->lowestUsed = slot;
    if (slot > t->highestUsed) t->highestUsed = slot;
  }
  ++t->liveCount;
  ListInsertAfter(&t->head, &record->node, handle, record);
  t->initCallback(record);
  CriticalSectionLeave(&t->lock);
  return handle;
}

int HandleDelete(int handle) {
  HandleTypeRecord* t = TypeOfHandle(handle);
  if (t == nullptr) return -1;
  CriticalSectionEnter(&t->lock);
  HandleHeader* record = ValidRecord(t, handle);
  if (record == nullptr) {
    CriticalSectionLeave(&t->lock);
    return -1;
  }
  if (record->lostFlag != nullptr) *record->lostFlag = -1;

  if (record->asyncLoadCount > 0 && CancelJob(record->asyncJobSlot) == kJobAlreadyTaken) {
    // The running job needs the type's lock to finish, so wait without it.
    // The record is only looked at under the lock: another deleter may free it meanwhile.
    CriticalSectionLeave(&t->lock);
    for (;;) {
      CriticalSectionEnter(&t->lock);
      const bool loading = ValidRecord(t, handle) == record && record->asyncLoadCount > 0;
      CriticalSectionLeave(&t->lock);
      if (!loading) break;
      if (g_asyncHooks.serveMainThreadRequests != nullptr) g_asyncHooks.serveMainThreadRequests();
      SleepMs(0);
    }
    CriticalSectionEnter(&t->lock);
    // Another deleter may have finished the record while the lock was free.
    if (ValidRecord(t, handle) != record) {
      CriticalSectionLeave(&t->lock);
      return -1;
    }
  }

  if (t->deleteCallback(record) == 1) {
    CriticalSectionLeave(&t->lock);
    return 0;
  }

  const int slot = HandleSlotOf(handle);
  ListUnlink(&record->node);
  MemFree(record);
  t->slots[slot] = nullptr;
  --t->liveCount;
  if (t->liveCount == 0) {
    t->lowestUsed = 0;
    t->highestUsed = 0;
  } else {
    if (slot == t->highestUsed) {
      while (t->highestUsed > 0 && t->slots[t->highestUsed] == nullptr) --t->highestUsed;
    }
    if (slot == t->lowestUsed) {
      while (t->lowestUsed < t->maxCount - 1 && t->slots[t->lowestUsed] == nullptr) ++t->lowestUsed;
    }
  }
  CriticalSectionLeave(&t->lock);
  return 0;
}

int DeleteHandle(int handle, int) { return HandleDelete(handle); }

HandleHeader* HandleLookup(int handle) {
  HandleTypeRecord* t = TypeOfHandle(handle);
  return t != nullptr ? ValidRecord(t, handle) : nullptr;
}

int HandleIsLoading(int handle) {
  HandleHeader* record = HandleLookup(handle);
  if (record == nullptr) return -1;
  return record->asyncLoadCount > 0 ? 1 : 0;
}

int HandleBeginAsyncLoad(int handle, int jobSlot) {
  HandleTypeRecord* t = TypeOfHandle(handle);
  if (t == nullptr) return -1;
  CriticalSectionEnter(&t->lock);
  HandleHeader* record = ValidRecord(t, handle);
  if (record != nullptr) {
    ++record->asyncLoadCount;
    record->asyncJobSlot = jobSlot;
  }
  CriticalSectionLeave(&t->lock);
  return record != nullptr ? 0 : -1;
}

int HandleEndAsyncLoad(int handle) {
  HandleTypeRecord* t = TypeOfHandle(handle);
  if (t == nullptr) return -1;
  CriticalSectionEnter(&t->lock);
  HandleHeader* record = ValidRecord(t, handle);
  if (record != nullptr) --record->asyncLoadCount;
  CriticalSectionLeave(&t->lock);
  return record != nullptr ? 0 : -1;
}

int HandleSetLostFlag(int handle, int* lostFlag) {
  HandleHeader* record = HandleLookup(handle);
  if (record == nullptr) return -1;
  record->lostFlag = lostFlag;
  return 0;
}

int HandleResize(int handle, int newSize) {
  HandleTypeRecord* t = TypeOfHandle(handle);
  if (t == nullptr || newSize < static_cast<int>(sizeof(HandleHeader))) return -1;
  CriticalSectionEnter(&t->lock);
  HandleHeader* record = ValidRecord(t, handle);
  int result = record != nullptr ? 0 : -1;
  if (record != nullptr && newSize != record->recordSize) {
    HandleHeader* moved = static_cast<HandleHeader*>(MemRealloc(record, static_cast<size_t>(newSize), "", 0));
    if (moved == nullptr) {
      result = -1;
    } else if (moved != record) {
      t->slots[HandleSlotOf(handle)] = moved;
      moved->node.data = moved;
      moved->node.previous->next = &moved->node;
      moved->node.next->previous = &moved->node;
    }
  }
  CriticalSectionLeave(&t->lock);
  return result;
}

int HandleDeleteAll(int type, HandleKeepPredicate keep) {
  HandleTypeRecord* t = RegisteredType(type);
  if (t == nullptr) return -1;

  // First, under the lock, cancel the loads of the records that are to go.
  CriticalSectionEnter(&t->lock);
  for (int slot = t->lowestUsed; t->liveCount > 0 && slot <= t->highestUsed; ++slot) {
    HandleHeader* record = t->slots[slot];
    if (record == nullptr || (keep != nullptr && keep(record) != 0) || record->asyncLoadCount <= 0) continue;
    if (CancelJob(record->asyncJobSlot) != kJobAlreadyTaken) record->asyncLoadCount = 0;
  }
  CriticalSectionLeave(&t->lock);

  // Then delete them one by one; the used range shrinks as they go.
  for (int slot = t->lowestUsed; t->liveCount > 0 && slot <= t->highestUsed; ++slot) {
    HandleHeader* record = t->slots[slot];
    if (record == nullptr || (keep != nullptr && keep(record) != 0)) continue;
    HandleDelete(record->handle);
  }
  return 0;
}

int HandleTypeTerminate(int type) {
  HandleTypeRecord* t = RegisteredType(type);
  if (t == nullptr) return -1;
  HandleDeleteAll(type, nullptr);
  MemFree(t->slots);
  CriticalSectionDelete(&t->lock);
  const int checkCounter = t->checkCounter;
  std::memset(static_cast<void*>(t), 0, sizeof *t);
  t->checkCounter = checkCounter;
  return 0;
}
