// The handle manager: the integer handles that name every object the library hands out.
//
// A handle is a non-negative 32-bit value: the slot in bits 0-15, a check value in bits
// 16-25 taken from a per-type counter that runs 0-1022 and wraps, the type in bits 26-30.
// A deleted object's handle is refused even after its slot is reused, because the check
// value no longer matches. Each type has a table of slots pointing to records that the
// manager allocates; every record begins with a HandleHeader and the owning module's
// data follows.
#pragma once

#include "engine/core/base/handle_list.h"
#include "engine/core/base/thread_functions.h"

// Types managed here. 9 (text entry), 10 (network) and 11 (light) are type numbers of
// objects kept in their own modules' tables and are never registered.
enum HandleType {
  kHandleTypeImage = 1,
  kHandleTypeSoftImage = 2,
  kHandleTypeSound = 3,
  kHandleTypeSoftSound = 4,
  kHandleTypeMusic = 5,
  kHandleTypeMovie = 6,
  kHandleTypeMask = 7,
  kHandleTypeFont = 8,
  kHandleTypeTextEntry = 9,
  kHandleTypeNetwork = 10,
  kHandleTypeLight = 11,
  kHandleTypeShader = 12,
  kHandleTypeModelBase = 13,
  kHandleTypeModel = 14,
  kHandleTypeVertexBuffer = 15,
  kHandleTypeIndexBuffer = 16,
  kHandleTypeFile = 17,
};

const int kHandleTypeCount = 32;
const int kHandleSlotMask = 0xFFFF;
const int kHandleCheckShift = 16;
const int kHandleCheckMask = 0x3FF;
const int kHandleTypeShift = 26;
const int kHandleTypeBits = 0x1F;
// Check values run 0 to kHandleCheckLimit - 1.
const int kHandleCheckLimit = 1023;
// A type's slot index must fit bits 0-15.
const int kHandleMaxCountLimit = 0x10000;

inline int MakeHandle(int type, int check, int slot) {
  return (check << kHandleCheckShift) | (type << kHandleTypeShift) | slot;
}
inline int HandleSlotOf(int handle) { return handle & kHandleSlotMask; }
inline int HandleCheckOf(int handle) { return (handle >> kHandleCheckShift) & kHandleCheckMask; }
inline int HandleTypeOf(int handle) { return (handle >> kHandleTypeShift) & kHandleTypeBits; }

// The first fields of every handle record.
struct HandleHeader {
  int checkValue;
  int handle;
  int recordSize;
  int* lostFlag;       // the owner's int, set to -1 when the record is deleted; or null
  int asyncLoadCount;  // loads pending for this record
  int asyncJobSlot;    // the loading job that fills it
  ListNode node;       // in the type's list of live records
};

// Init and delete callbacks receive the record. A delete callback that returns 1 keeps
// the record (and its handle stays valid).
typedef int (*HandleRecordCallback)(HandleHeader* record);
// HandleDeleteAll keeps the records for which this returns non-zero.
typedef int (*HandleKeepPredicate)(HandleHeader* record);

// The callback that does nothing; a null callback given at registration stands for it.
int NoOpHandleCallback(HandleHeader* record);

struct HandleTypeRecord {
  int initialised;
  HandleHeader** slots;  // max count record pointers
  ListNode head;         // the live records, newest first
  ListNode tail;
  int typeTag;  // type << 26
  int recordSize;
  int maxCount;
  int liveCount;
  int lowestUsed;
  int highestUsed;
  int checkCounter;  // kept when the type is ended and registered again
  CriticalSection lock;
  HandleRecordCallback initCallback;
  HandleRecordCallback deleteCallback;
  const char* name;  // used in messages; the registrant's text, kept by pointer
};

// 0, or -1 when the type is already registered, its number or sizes are out of range
// (record smaller than a HandleHeader, max count not 1-65536) or the slots cannot be
// allocated.
int HandleTypeInit(int type, int recordSize, int maxCount, HandleRecordCallback initCallback,
                   HandleRecordCallback deleteCallback, const char* name);
// A new zeroed record of the type; returns its handle, or -1 (unregistered type, the
// limit reached, or no memory; the last two are logged). A wanted handle (one of this
// type the caller owned before, to re-create an object under the same handle) keeps its
// check value and, when its slot is free, its slot; -1 asks for a fresh handle.
int HandleAdd(int type, int wantedHandle);
// 0, or -1 for an invalid handle. Waits for a loading job that is already running.
int HandleDelete(int handle);
// The public form every module uses; the second argument is ignored.
int DeleteHandle(int handle, int ignored = 0);
// The record, or null for an invalid handle. Takes no lock.
HandleHeader* HandleLookup(int handle);
// 1 while an asynchronous load is pending, 0 when not, -1 for an invalid handle.
int HandleIsLoading(int handle);
int HandleBeginAsyncLoad(int handle, int jobSlot);
int HandleEndAsyncLoad(int handle);
// Deleting the record writes -1 through the pointer. 0 or -1.
int HandleSetLostFlag(int handle, int* lostFlag);
// Reallocates the record, keeping its contents, slot and list place. Nothing is done
// when the size equals the record-size field (the size given at creation, which stays).
// 0, or -1 for an invalid handle, a size below a HandleHeader, or no memory.
int HandleResize(int handle, int newSize);
// Deletes every record of the type except those the predicate keeps. 0 or -1.
int HandleDeleteAll(int type, HandleKeepPredicate keep);
// Deletes all records, frees the slots and the lock, and clears the type but its check
// counter. 0 or -1.
int HandleTypeTerminate(int type);
// The type's record, or null when the type is not registered.
HandleTypeRecord* GetHandleTypeRecord(int type);

// How deletion reaches the asynchronous loader, which plugs itself in at its start-up.
// cancelJob(job slot) removes a job no worker has taken yet: 0 removed, -1 no such job,
// -2 already taken (the deletion then waits, serving main-thread requests). Without
// hooks a pending load counts as cancelled.
struct HandleAsyncLoadHooks {
  int (*cancelJob)(int jobSlot);
  void (*serveMainThreadRequests)();
};
void SetHandleAsyncLoadHooks(const HandleAsyncLoadHooks* hooks);
