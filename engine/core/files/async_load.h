// Loading on worker threads, and the requests those workers make to have a call run on
// the main thread.
//
// A loader packs its arguments into an AsyncLoadJob: it packs them once into a null
// area to learn the size, allocates the job with AsyncParamAlloc, sets its procedure,
// packs again into AsyncJobParams(job) and queues the job. A pool of 32 workers runs
// the jobs, oldest first; no more of them run at once than the machine has processors
// to spare (processors - 1, at least one). Direct3D may only be called on the main
// thread, so a job that needs it hands a MainThreadRequest to RequestMainThreadCall and
// sleeps until the message pump has run it through ServeMainThreadRequests.
//
// One critical section, the async lock, guards the job table, the request queue and the
// workers' records. It nests inside a handle type's lock and outside the allocator's.
//
// Where its functions are:
//   async_load_params.cpp                 packing and unpacking a job's parameters
//   win32/async_load_pool.cpp             the lock and the workers
//   win32/async_load_jobs.cpp             the job table
//   win32/main_thread_requests.cpp        the main-thread requests
//   posix/main_thread_requests_posix.cpp  the requests served at once (no workers)
#pragma once

#include <cstddef>
#include <cstdint>

struct AsyncLoadJob;
typedef int (*AsyncLoadProcedure)(AsyncLoadJob* job);

// The job header; the packed parameters follow it in the same allocation.
struct AsyncLoadJob {
  int slot;                      // index in the job table
  int taken;                     // 1 once a worker has taken the job
  int timeStamp;                 // milliseconds when the job was queued
  AsyncLoadProcedure procedure;  // called with the job on a worker thread
};

inline unsigned char* AsyncJobParams(AsyncLoadJob* job) { return reinterpret_cast<unsigned char*>(job + 1); }

struct MainThreadRequest;
typedef int (*MainThreadProcedure)(MainThreadRequest* request);

// Lives on the requesting worker's stack. The arguments are pointer-sized, so that a
// forwarder can hand over pointers as well as values.
const int kMainThreadRequestArguments = 8;
struct MainThreadRequest {
  MainThreadProcedure procedure;  // called on the main thread; its result goes to result
  int workerIndex;
  int result;
  uintptr_t arguments[kMainThreadRequestArguments];
};

const int kAsyncWorkerCount = 32;
const int kAsyncJobSlots = 32768;
const int kMainThreadRequestSlots = 32;

// Records the main thread and creates the async lock; plugs job cancelling and request
// serving into the handle manager. -1 when already done.
int InitAsyncLoadLock(uint32_t mainThreadId);
// Unplugs the handle manager and deletes the lock; -1 when there is none.
int DeleteAsyncLoadLock();
// Starts the pool: processorCount - 1 of its 32 workers (at least one) may run at once.
// The workers, stopped at the lowest priority, are made when the first job is queued:
// a program that loads nothing in the background does not wait for 32 threads at its
// start. -1 without the lock.
int StartAsyncLoadThreads(int processorCount);
// Ends every worker, serving their requests until they have left. 0.
int StopAsyncLoadThreads();

// A job with room for paramSize bytes of packed parameters, or null (logged).
AsyncLoadJob* AsyncParamAlloc(int paramSize);

// Packing: each call appends one field at *offset and advances it; with a null area
// only the offset advances. Bytes and texts are stored with a 16-bit length, so a field
// of 65,533 bytes or more is refused: -1 and the offset stays. 0 otherwise.
int AsyncParamPutBytes(unsigned char* area, int* offset, const void* bytes, int size);
int AsyncParamPutInt(unsigned char* area, int* offset, int value);
int AsyncParamPutText(unsigned char* area, int* offset, const char* text);
// Unpacking in the order of packing. Bytes and texts point into the job; a text packed
// from null reads back as null. size may be null.
const void* AsyncParamGetBytes(const unsigned char* area, int* offset, int* size);
int AsyncParamGetInt(const unsigned char* area, int* offset);
const char* AsyncParamGetText(const unsigned char* area, int* offset);

// Queues the job (its slot, taken flag and time stamp are set here) and lets a worker
// run it. 0. The process ends when 32,768 jobs are already queued.
int QueueAsyncLoadJob(AsyncLoadJob* job);
// Removes and frees the job in the slot: 0; -1 for an empty slot; -2 with
// onlyIfUntaken when a worker has already taken it (the job stays).
int DeleteAsyncLoadJob(int slot, int onlyIfUntaken);
int CountAsyncLoadJobs();
// Resumes one stopped worker unless allowed + extra already run.
void ResumeAsyncLoadThreads(int extra);

// On the main thread only (-1 elsewhere): runs the queued requests, at most about 2 ms
// of them a call (the first always runs), then keeps workers going while jobs wait. 0.
int ServeMainThreadRequests();
// On a worker only: queues the request, stops the worker until the main thread has run
// it, and returns the procedure's result. The process ends when the call comes from
// another thread or 32 requests are already queued. On Linux, where no worker runs, the
// request is served at once on the calling thread.
int RequestMainThreadCall(MainThreadRequest* request);
