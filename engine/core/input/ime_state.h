// The typed-text state: whether the game has switched the input method editor (IME) on
// for its window, whether the IME is open, the composition string, the last candidate
// list, and the close-and-reopen sequence that brings a half-typed composition back
// after the window was re-activated.
//
// The IME itself is reached through ImeContextCalls, one input context's entry points;
// the Windows side binds them to Imm32, tests to fakes.
#pragma once

const int kCompositionTextSize = 1024;

struct ImeState {
  int enabled;    // the last value given to EnableIme
  int open;       // the IME's open status as last seen
  int resetStep;  // 0 none, 1-4 the next step of the reopening sequence
  char composition[kCompositionTextSize];
  char savedComposition[kCompositionTextSize];
  int savedCompositionLength;
  void* candidateList;  // a block of the library's allocator, or null
  int candidateListSize;
  int inOpenStatusWait;  // re-entry guard of the open-status notification
  int activeTextEntry;   // -1: no text entry is active
};

extern ImeState g_ImeState;

// One input context's IME entry points. A null entry is skipped.
struct ImeContextCalls {
  void* context;
  // Copies up to size bytes of the composition string (no terminator); the bytes copied,
  // negative on error.
  long (*getComposition)(void* context, char* buffer, unsigned long size);
  // Puts text of length bytes back as the composition string.
  int (*setComposition)(void* context, const char* text, unsigned long length);
  // Cancels the composition in progress.
  int (*cancelComposition)(void* context);
  int (*setOpenStatus)(void* context, int open);
  // Candidate list 0. Without a buffer: the bytes it needs; with one: the bytes copied,
  // 0 on failure.
  unsigned long (*getCandidateList)(void* context, void* buffer, unsigned long size);
};

// Frees the candidate list and clears the whole state; no text entry is active.
void ClearTextInputState();

// Reads the composition string into text (a kCompositionTextSize field): at most
// kCompositionTextSize - 1 bytes, terminated at the length read (an error reads as
// empty). Returns the length.
int ReadCompositionText(const ImeContextCalls& calls, char text[kCompositionTextSize]);

// The composition start and end messages: from Windows Vista on (version code above
// 0x107) they also tell whether the IME is open. The end clears the composition text.
void OnImeCompositionStart(int osVersionCode);
void OnImeCompositionEnd(int osVersionCode);

const int kCandidateListNoMemory = -2;
// Replaces the kept candidate list with the current one. 0 when stored, 0 too when the
// list is empty or cannot be fetched (both logged; window and context only serve the
// log line), kCandidateListNoMemory when the block cannot be allocated: *wantedSize is
// then the size asked for and the caller ends the program.
int StoreImeCandidateList(const ImeContextCalls& calls, const void* window, unsigned long* wantedSize);
void FreeImeCandidateList();

// The state side of switching the IME off: no candidate list, no composition text.
void ForgetImeInput();

// On re-activation: when the IME is enabled and open, the next typed-text step runs the
// reopening sequence. 1 when it was requested.
int RequestImeReopenIfOpen();
// Saves and cancels the composition, closes the IME, opens it, opens it again and puts
// the saved composition back; then no reset step is pending. Does nothing without a
// pending reset step.
void RunImeReopenSequence(const ImeContextCalls& calls);
