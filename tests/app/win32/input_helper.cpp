// Drives the running game from outside, as a player would: finds its window, injects
// keys and mouse clicks through SendInput at points of the game's client area, and
// finds and answers its message boxes. Run under the same Wine environment as the game;
// one command a run, so a script can take screenshots and read files between steps, or
// `serve`: the commands one a line on standard input, so that a session pays for one
// Wine process start, not one a step.
//
//   input_helper window <seconds>            waits for the game's window to show and take
//                                            its size; prints its client area on the
//                                            screen: x y width height
//   input_helper key <name> [milliseconds]   a key pressed and held that long (50 by
//                                            default): escape, enter, left, right, up, down,
//                                            backspace, end
//   input_helper click <x> <y> [right]       a click at a point of the client area
//   input_helper double <x> <y>              a double click at a point of the client area
//   input_helper drag <x1> <y1> <x2> <y2>    pressed at the first point, moved, released
//   input_helper dragout <x1> <y1> <x2> <y2> <x3> <y3>
//                                            the same, then moved at once to the third
//                                            point (outside the client area) and released
//   input_helper quick <x> <y> [clicks]      clicks (1 by default) at a point, every press
//                                            and release handed over at once, so that they
//                                            reach the game between two of its frames
//   input_helper move <x> <y>                the pointer over a point of the client area
//   input_helper type <text>                 the text typed into the focused window, one
//                                            character at a time as Unicode key events
//                                            (Japanese as well as ASCII); ends once the
//                                            game has taken every character
//   input_helper dialog <seconds>            waits for a message box of the game; prints
//                                            its caption and its text (Shift-JIS), one a line
//   input_helper answer ok|cancel            clicks that button of the game's message box
//   input_helper answers <seconds>           waits until the game's window answers a
//                                            message: its thread takes messages again
//   input_helper gone <seconds>              waits until the game's window is gone
//   input_helper serve                       reads commands from standard input until
//                                            its end, a line each, the words parted by
//                                            tabs (UTF-8); after each command's output,
//                                            the line "input_helper: done <exit code>"
//
// Exit code 0 on success, 1 when what was waited for did not come or a window is
// missing, 2 for a wrong command line.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kGameTitle[] = "港町の富を行商人に託そう";
const char kDialogClass[] = "#32770";

HWND FindGameWindow() {
  HWND window = FindWindowA(nullptr, kGameTitle);
  // The message box carries the same caption; the game's window is the other one.
  while (window) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, kDialogClass) != 0) return window;
    window = FindWindowExA(nullptr, window, nullptr, kGameTitle);
  }
  return nullptr;
}

HWND FindGameDialog() {
  HWND dialog = nullptr;
  while ((dialog = FindWindowExA(nullptr, dialog, kDialogClass, nullptr)) != nullptr) {
    if (!IsWindowVisible(dialog)) continue;
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    if (std::strcmp(caption, kGameTitle) == 0) return dialog;
  }
  return nullptr;
}

// Polls until the test holds or the time is up.
template <class Test>
bool WaitFor(double seconds, Test test) {
  const DWORD start = GetTickCount();
  while (!test()) {
    if (GetTickCount() - start > DWORD(seconds * 1000)) return false;
    Sleep(10);
  }
  return true;
}

// Waits, at most that long, until a window's thread answers a message: it is taking its
// messages again. Whether it answered.
bool Answered(HWND window, DWORD milliseconds) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &result) != 0;
}

void SendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = WORD(MapVirtualKeyA(key, 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void SendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// Moves the pointer to a point of a window's client area, in absolute screen
// coordinates as SendInput takes them (0-65535 across the primary screen).
bool MoveTo(HWND window, int x, int y) {
  POINT point = {x, y};
  if (!ClientToScreen(window, &point)) return false;
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = LONG((point.x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
  input.mi.dy = LONG((point.y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
  SetCursorPos(point.x, point.y);
  return true;
}

// The game takes at most a few messages from its queue each frame (so that a flood
// cannot starve the frame) and reads the buttons once a frame. A click here is a
// player's ordinary click, its press and release read in different frames (the `quick`
// command hands both over within one frame instead): each half waits until the game has
// taken it, seen through the key state the helper shares with the game's thread, and
// then for the frame that reads it.
class SharedInput {
 public:
  explicit SharedInput(HWND game)
      : m_self(GetCurrentThreadId()), m_game(GetWindowThreadProcessId(game, nullptr)), m_window(game) {
    m_attached = AttachThreadInput(m_self, m_game, TRUE) != 0;
  }
  ~SharedInput() {
    if (m_attached) AttachThreadInput(m_self, m_game, FALSE);
  }
  // Waits (at most the seconds given) until the game has taken the last change of the
  // button or key (down or not), then lets the frame that took it end: once the thread
  // answers a message after that frame's pump, the frame has read the change. A press
  // needs no more before its release; a release is given a while longer, so that what it
  // did is drawn on the display before the caller looks.
  bool Taken(int key, bool down, double seconds = 20) {
    const bool taken = WaitFor(seconds, [&] { return !m_attached || ((GetKeyState(key) & 0x8000) != 0) == down; });
    Sleep(kFrameMilliseconds);
    Answered(m_window, 20000);
    if (!down) Sleep(kFrameMilliseconds);
    return taken;
  }
  // The same without the pauses, for a double click's first press: the thread took the
  // change, then a frame went by.
  bool TakenQuickly(int key, bool down) {
    const bool taken = WaitFor(20, [&] { return !m_attached || ((GetKeyState(key) & 0x8000) != 0) == down; });
    for (int i = 0; i < 2; ++i) {
      Sleep(kQuickMilliseconds);
      Answered(m_window, 2000);
    }
    return taken;
  }

 private:
  static const DWORD kQuickMilliseconds = 30;
  static const DWORD kFrameMilliseconds = 200;
  DWORD m_self, m_game;
  HWND m_window;
  bool m_attached = false;
};

// The display's own pointer over a point of a window's client area, for the system's own
// windows (the message boxes), which take their clicks where the display's pointer is.
// MoveTo's injected move changes only the place Wine keeps, and Wine answers with that
// place for a moment before it reads the display's pointer back: on a loaded machine a
// press came after the moment and missed the button. SetCursorPos warps the display's
// pointer, but only when the place it is given differs from the one Wine keeps, so a kept
// place is left and taken again. The point on the screen goes to `screen` when given.
bool WarpTo(HWND window, int x, int y, POINT* screen = nullptr) {
  POINT point = {x, y};
  if (!ClientToScreen(window, &point)) return false;
  if (screen) *screen = point;
  POINT kept = {};
  if (GetCursorPos(&kept) && kept.x == point.x && kept.y == point.y) SetCursorPos(point.x + 1, point.y);
  return SetCursorPos(point.x, point.y) != 0;
}

// The pointer over points of the game's client area for one command. The display's
// pointer is warped there and, once Wine reads it back from the display, checked. Where
// it did not follow (an X server may keep its pointer where it is), the game's windows
// (its main window and the windows it shows beside it, such as its edit box) are moved
// together so that the point lies under the pointer, and go back home by the same offset
// once the input is done, those opened meanwhile too.
class PointerPlace {
 public:
  explicit PointerPlace(HWND window) : m_window(window) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    m_homeOrigin = origin;
  }
  ~PointerPlace() {
    if (m_offset.x == 0 && m_offset.y == 0) return;
    ShiftAll(-m_offset.x, -m_offset.y);
  }
  // The pointer over a point of the client area (the window at its home place).
  void Over(int x, int y) {
    if (m_offset.x == 0 && m_offset.y == 0 && Warped(x, y)) return;
    MoveTo(m_window, x, y);
    POINT told = {x, y};
    ClientToScreen(m_window, &told);
    // Wine answers with the place it was told for a moment, then with the X pointer's. On
    // a loaded machine the moment can outlast any fixed pause, and a pointer taken for
    // the told place left the windows where they were: the click then landed wherever the
    // X pointer was (the middle of the display). So the answer is awaited; a pointer that
    // keeps the told place to the end is one that did follow.
    POINT pointer = told;
    WaitFor(kFollowSeconds, [&] {
      GetCursorPos(&pointer);
      return pointer.x != told.x || pointer.y != told.y;
    });
    const POINT offset = {pointer.x - (m_homeOrigin.x + x), pointer.y - (m_homeOrigin.y + y)};
    if (offset.x == m_offset.x && offset.y == m_offset.y) return;
    ShiftAll(offset.x - m_offset.x, offset.y - m_offset.y);
    m_offset = offset;
    // Wine keeps answering with the place it was told for a while after each injected
    // event, the button events too: told once more, now where the X pointer is, both
    // answers agree, and a release cannot land where the press did not.
    MoveTo(m_window, x, y);
    // The game reads the pointer once a frame: a frame sees the new place.
    Sleep(kSettleMilliseconds);
    Answered(m_window, 20000);
  }

 private:
  // Warps the display's pointer over the point; whether it is there. For a tenth of a
  // second after a change Wine answers with the place it was told, then with the
  // display's pointer: the answer after that time is the display's, however slowly the
  // machine runs. The pause also lets the game's frames read the new place.
  bool Warped(int x, int y) {
    POINT told = {};
    if (!WarpTo(m_window, x, y, &told)) return false;
    Sleep(kWarpReadMilliseconds);
    POINT pointer = {};
    if (!GetCursorPos(&pointer) || pointer.x != told.x || pointer.y != told.y) return false;
    Answered(m_window, 20000);
    return true;
  }

  // Moves every visible top-level window of the game's thread by (dx, dy).
  void ShiftAll(int dx, int dy) {
    struct Shift {
      int dx, dy;
    } shift = {dx, dy};
    EnumThreadWindows(
        GetWindowThreadProcessId(m_window, nullptr),
        [](HWND window, LPARAM data) -> BOOL {
          const Shift& by = *reinterpret_cast<const Shift*>(data);
          if (!IsWindowVisible(window)) return TRUE;
          RECT rect = {};
          GetWindowRect(window, &rect);
          SetWindowPos(window, nullptr, rect.left + by.dx, rect.top + by.dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shift));
  }

  static const DWORD kSettleMilliseconds = 250;
  static const DWORD kWarpReadMilliseconds = 150;
  static constexpr double kFollowSeconds = 3.0;
  HWND m_window;
  POINT m_homeOrigin = {0, 0};
  POINT m_offset = {0, 0};
};

// The game reads its input once a frame: each step is held for a few frames.
const DWORD kStepMilliseconds = 100;

bool Activate(HWND window) {
  SetForegroundWindow(window);
  return WaitFor(2, [&] { return GetForegroundWindow() == window; });
}

// Brings the game to the front unless one of its windows is there already: its edit box is
// a window of its own holding the focus, which activating the main window would take.
void ActivateGame(HWND game) {
  const DWORD gameThread = GetWindowThreadProcessId(game, nullptr);
  if (GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != gameThread) Activate(game);
}

int KeyCommand(const char* name, DWORD hold) {
  struct Key {
    const char* name;
    WORD code;
  };
  const Key keys[] = {{"escape", VK_ESCAPE}, {"enter", VK_RETURN}, {"left", VK_LEFT},      {"right", VK_RIGHT},
                      {"up", VK_UP},         {"down", VK_DOWN},    {"backspace", VK_BACK}, {"end", VK_END}};
  for (const Key& key : keys) {
    if (std::strcmp(key.name, name) != 0) continue;
    HWND game = FindGameWindow();
    if (!game) return 1;
    ActivateGame(game);
    SendKey(key.code, false);
    Sleep(hold);
    SendKey(key.code, true);
    return 0;
  }
  std::fprintf(stderr, "input_helper: no key named %s\n", name);
  return 2;
}

int ClickCommand(int x, int y, bool right) {
  HWND game = FindGameWindow();
  if (!game) return 1;
  Activate(game);
  PointerPlace pointer(game);
  pointer.Over(x, y);
  SharedInput shared(game);
  const int button = right ? VK_RBUTTON : VK_LBUTTON;
  SendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  const bool pressTaken = shared.Taken(button, true);
  SendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  return shared.Taken(button, false) && pressTaken ? 0 : 1;
}

int DoubleCommand(int x, int y) {
  HWND game = FindGameWindow();
  if (!game) return 1;
  Activate(game);
  PointerPlace pointer(game);
  pointer.Over(x, y);
  SharedInput shared(game);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  const bool pressTaken = shared.TakenQuickly(VK_LBUTTON, true);
  // The first release, the second press and the second release go in together: the game
  // takes them in one frame and times both releases by that frame's clock. The game times
  // a double click from release to release by its frames, so a second release sent after
  // the first one's frame came a whole frame later, past the double-click time on a
  // loaded machine, and the game saw two clicks.
  INPUT rest[3] = {};
  for (int i = 0; i < 3; ++i) {
    rest[i].type = INPUT_MOUSE;
    rest[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
  }
  const bool restSent = SendInput(3, rest, sizeof rest[0]) == 3;
  const bool releaseTaken = shared.Taken(VK_LBUTTON, false);
  return pressTaken && restSent && releaseTaken ? 0 : 1;
}

int DragCommand(int x1, int y1, int x2, int y2) {
  HWND game = FindGameWindow();
  if (!game) return 1;
  Activate(game);
  PointerPlace pointer(game);
  pointer.Over(x1, y1);
  SharedInput shared(game);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  const bool pressTaken = shared.Taken(VK_LBUTTON, true);
  // Through the points between, so the game sees the drag move.
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    pointer.Over(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    Sleep(kStepMilliseconds / 2);
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  return shared.Taken(VK_LBUTTON, false) && pressTaken ? 0 : 1;
}

// Presses and releases of the left button in one call, with nothing in between: the game
// takes them all before its next frame reads the buttons. Then waits until its thread has
// taken them and a frame has gone by.
int QuickCommand(int x, int y, int clicks) {
  HWND game = FindGameWindow();
  if (!game || clicks < 1 || clicks > 4) return 1;
  Activate(game);
  PointerPlace pointer(game);
  pointer.Over(x, y);
  INPUT input[8] = {};
  for (int i = 0; i < 2 * clicks; ++i) {
    input[i].type = INPUT_MOUSE;
    input[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
  if (SendInput(UINT(2 * clicks), input, sizeof input[0]) != UINT(2 * clicks)) return 1;
  SharedInput shared(game);
  return shared.Taken(VK_LBUTTON, false) ? 0 : 1;
}

// A drag that leaves the client area: pressed at the first point, moved to the second,
// then at once to the third (outside) and released there.
int DragOutCommand(int x1, int y1, int x2, int y2, int x3, int y3) {
  HWND game = FindGameWindow();
  if (!game) return 1;
  Activate(game);
  PointerPlace pointer(game);
  pointer.Over(x1, y1);
  SharedInput shared(game);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  const bool pressTaken = shared.Taken(VK_LBUTTON, true);
  const int steps = 4;
  for (int i = 1; i <= steps; ++i) {
    pointer.Over(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    Sleep(kStepMilliseconds / 2);
  }
  pointer.Over(x3, y3);
  Sleep(kStepMilliseconds);
  SendMouse(MOUSEEVENTF_LEFTUP);
  return shared.Taken(VK_LBUTTON, false) && pressTaken ? 0 : 1;
}

// A key the game reads nowhere and the text box ignores, pressed after typed text: once
// the game's thread has taken it, it has taken every character before it.
const WORD kTypingDoneKey = VK_F24;
// Typing waits this long for the game to take its characters: a few a frame.
const double kTypingSeconds = 60;

// Each character as a Unicode key event: Windows turns it into WM_CHAR for the focused
// window (converted to the window's code page for a narrow one), as an input method's
// committed text would arrive. The game takes a few messages a frame: the command ends
// once it has taken them all, since the characters go to whatever window has the focus
// when the game takes them, and a click sent while some still waited moved the focus
// away from the text box and lost the rest of the name.
int TypeCommand(const wchar_t* text) {
  HWND game = FindGameWindow();
  if (!game) return 1;
  ActivateGame(game);
  SharedInput shared(game);
  for (const wchar_t* c = text; *c; ++c) {
    INPUT input[2] = {};
    for (int i = 0; i < 2; ++i) {
      input[i].type = INPUT_KEYBOARD;
      input[i].ki.wScan = *c;
      input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    if (SendInput(2, input, sizeof input[0]) != 2) return 1;
    Sleep(kStepMilliseconds / 4);
  }
  SendKey(kTypingDoneKey, false);
  const bool taken = shared.Taken(kTypingDoneKey, true, kTypingSeconds);
  SendKey(kTypingDoneKey, true);
  return shared.Taken(kTypingDoneKey, false, kTypingSeconds) && taken ? 0 : 1;
}

// The client area's place and size on the screen: x y width height.
struct ClientPlace {
  long x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ClientPlace& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

ClientPlace ClientPlaceOf(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return {origin.x, origin.y, client.right - client.left, client.bottom - client.top};
}

// The game shows its window before it gives it the style and size of its window mode, and
// takes no messages while it does: the place is read once its thread has answered a
// message and two readings a moment apart agree.
int WindowCommand(double seconds) {
  const DWORD start = GetTickCount();
  const DWORD limit = DWORD(seconds * 1000);
  HWND game = nullptr;
  if (!WaitFor(seconds, [&] { return (game = FindGameWindow()) != nullptr && IsWindowVisible(game); })) return 1;
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent > limit || !Answered(game, limit - spent)) return 1;
    const ClientPlace place = ClientPlaceOf(game);
    Sleep(100);
    if (!IsWindow(game)) return 1;
    if (ClientPlaceOf(game) == place) {
      std::printf("%ld %ld %ld %ld\n", place.x, place.y, place.width, place.height);
      return 0;
    }
  }
}

int DialogCommand(double seconds) {
  HWND dialog = nullptr;
  if (!WaitFor(seconds, [&] { return (dialog = FindGameDialog()) != nullptr; })) return 1;
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  std::printf("%s\n", caption);
  // The message text is the dialog's static child.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[64] = {}, text[1024] = {};
    GetClassNameA(child, className, sizeof className);
    if (_stricmp(className, "Static") != 0) continue;
    GetWindowTextA(child, text, sizeof text);
    if (text[0]) std::printf("%s\n", text);
  }
  return 0;
}

int AnswerCommand(const char* answer) {
  const int id = std::strcmp(answer, "ok") == 0 ? IDOK : std::strcmp(answer, "cancel") == 0 ? IDCANCEL : 0;
  if (!id) return 2;
  HWND dialog = FindGameDialog();
  HWND button = dialog ? GetDlgItem(dialog, id) : nullptr;
  if (!button) return 1;
  RECT rect = {};
  GetClientRect(button, &rect);
  // A click that missed (the pointer elsewhere when the press came) leaves the box open;
  // it is tried again.
  auto gone = [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); };
  for (int attempt = 0; attempt < 3 && !gone(); ++attempt) {
    Activate(dialog);
    if (!WarpTo(button, (rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2)) break;
    Sleep(kStepMilliseconds);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(kStepMilliseconds);
    SendMouse(MOUSEEVENTF_LEFTUP);
    if (WaitFor(5, gone)) return 0;
  }
  return gone() ? 0 : 1;
}

// The game's thread takes no messages while it loads; a message answered means its
// frames run (or its start-up still pumps: callers wait for the start-up's end first).
int AnswersCommand(double seconds) {
  return WaitFor(seconds,
                 [] {
                   HWND game = FindGameWindow();
                   DWORD_PTR result = 0;
                   return game && SendMessageTimeoutA(game, WM_NULL, 0, 0, SMTO_BLOCK, 250, &result) != 0;
                 })
             ? 0
             : 1;
}

int GoneCommand(double seconds) {
  return WaitFor(seconds, [] { return FindGameWindow() == nullptr; }) ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: input_helper window|dialog|answers|gone <seconds> | key <name> [ms] | click|double <x> <y> |\n"
               "       click <x> <y> right |\n"
               "       drag <x1> <y1> <x2> <y2> | dragout <x1> <y1> <x2> <y2> <x3> <y3> | quick <x> <y> [clicks] |\n"
               "       move <x> <y> | answer ok|cancel | type <text>\n");
  return 2;
}

// One command: its words (the command's name first) and, for `type`, the text in UTF-16.
int Run(const std::vector<std::string>& words, const std::wstring& text) {
  const int argc = int(words.size()) + 1;
  std::vector<const char*> args = {"input_helper"};
  for (const std::string& word : words) args.push_back(word.c_str());
  const char* const* argv = args.data();
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if ((command == "window" || command == "dialog" || command == "gone" || command == "answers") && argc == 3) {
    const double seconds = std::atof(argv[2]);
    if (command == "answers") return AnswersCommand(seconds);
    if (command == "window") return WindowCommand(seconds);
    if (command == "dialog") return DialogCommand(seconds);
    return GoneCommand(seconds);
  }
  if (command == "key" && (argc == 3 || argc == 4))
    return KeyCommand(argv[2], argc == 4 ? DWORD(std::atoi(argv[3])) : 50);
  if (command == "click" && (argc == 4 || argc == 5))
    return ClickCommand(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 && std::strcmp(argv[4], "right") == 0);
  if (command == "double" && argc == 4) return DoubleCommand(std::atoi(argv[2]), std::atoi(argv[3]));
  if (command == "drag" && argc == 6)
    return DragCommand(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (command == "dragout" && argc == 8)
    return DragOutCommand(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                          std::atoi(argv[6]), std::atoi(argv[7]));
  if (command == "quick" && (argc == 4 || argc == 5))
    return QuickCommand(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 1);
  if (command == "move" && argc == 4) {
    HWND game = FindGameWindow();
    return game && MoveTo(game, std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 1;
  }
  if (command == "answer" && argc == 3) return AnswerCommand(argv[2]);
  if (command == "type" && argc == 3) return TypeCommand(text.c_str());
  return Usage();
}

std::wstring FromUtf8(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], size);
  return wide;
}

// Commands from standard input until its end. A line longer than the buffer is refused
// whole rather than run in pieces; a last line without its line end still counts.
int Serve() {
  char line[4096];
  while (std::fgets(line, sizeof line, stdin)) {
    std::string text = line;
    int result = 2;
    if ((!text.empty() && text.back() == '\n') || std::feof(stdin)) {
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      std::vector<std::string> words;
      for (size_t start = 0;;) {
        const size_t tab = text.find('\t', start);
        words.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      result = Run(words, words.size() == 2 ? FromUtf8(words[1]) : std::wstring());
    } else {
      std::fprintf(stderr, "input_helper: a command line longer than %u bytes\n", unsigned(sizeof line));
      for (int c = 0; c != '\n' && c != EOF;) c = std::fgetc(stdin);
    }
    std::printf("input_helper: done %d\n", result);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return Serve();
  std::vector<std::string> words(argv + 1, argv + argc);
  // The text to type as the command line carried it, not through the narrow code page.
  std::wstring text;
  if (argc == 3 && std::strcmp(argv[1], "type") == 0) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide && count == 3) text = wide[2];
    LocalFree(wide);
    if (text.empty()) return 2;
  }
  return Run(words, text);
}
