// The edit control over the real native edit box in the library's window: clicks and
// typing are injected with SendInput, and each frame runs as the game's does (the
// library's message pump, then the control manager's mouse pass).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/screen_mode.h"
#include "engine/library/game_library.h"
#include "game/model/base/model_messages.h"
#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/cursor_table.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "game/ui/toolkit/win32/native_edit_box.h"
#include "tests/core/core_test_support.h"
#include "tests/ui/toolkit/win32/x_display_capture.h"

namespace {

const char kSoftwareCopy[] = "ZV_EDIT_TEST_SOFTWARE_COPY";

// What the edits tell their owner.
struct EditOwner : CUI_MessageNotify {
  std::vector<int> changes;  // the sender's id of each change
  int OnEditNotify(CUI_Control* sender, int code) override {
    if (code == kEditNotifyChange) changes.push_back(sender->GetID());
    return 0;
  }
};

void SendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void SendKey(WORD virtualKey, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

// A character as typed text, whatever the keyboard layout.
void SendChar(wchar_t character) {
  INPUT input[2] = {};
  for (INPUT& one : input) {
    one.type = INPUT_KEYBOARD;
    one.ki.wScan = character;
    one.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, input, sizeof input[0]), 2u);
}

class NativeEditTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new core_test::TempDir();
    SetLogFolder(folder_->path().c_str());
    SetMainWindowTitle(("zv edit " + std::to_string(GetCurrentProcessId())).c_str());
    SetRunWhileInactive(1);
    ChangeWindowMode(1);
    SetScreenMode(640, 480, 16, 60);
    // A copy started by the test of the GDI present path runs without Direct3D.
    if (GetEnvironmentVariableA(kSoftwareCopy, nullptr, 0) != 0) EnableHardwareRendering(0);
    started_ = EngineStartup() == 0;
    if (!started_) return;
    BindToolkitLibrary();
    created_ = CreateNativeEditBox(GetModuleHandleA(nullptr)) == 0;
    const std::string tables = ZV_TEST_SOURCE_DIR "/../data/table/";
    FindDataTable("graphbox")->Load(tables + "graphbox.csv");
    FindDataTable("controls")->Load(tables + "controls.csv");
    // No drawing yet: the skin picture cannot be loaded, and the styles get no fonts.
    resources_ = new CUI_ResourceManager();
    resourcesLoaded_ = resources_->Load(-1) == 0;
  }
  static void TearDownTestSuite() {
    delete resources_;
    resources_ = nullptr;
    DestroyNativeEditBox();
    if (started_) EngineShutdown();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetLogFolder("");
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << "the library did not start";
    ASSERT_TRUE(created_) << "no native edit box";
    ASSERT_TRUE(resourcesLoaded_) << "the game's style tables were refused";
    manager_.Bind(resources_, &owner_, nullptr);
    manager_.ResetMouseState();
    // Two edits and, between them, bare window: "edit" has a border of 2.
    ASSERT_GE(manager_.CreateControl("edit", 10, 40, 40, 240, 24, nullptr), 0);
    ASSERT_GE(manager_.CreateControl("edit", 11, 40, 200, 240, 24, nullptr), 0);
    first_ = static_cast<CUI_Edit*>(manager_.GetControlByID(10));
    second_ = static_cast<CUI_Edit*>(manager_.GetControlByID(11));
    first_->SetText("old name", -1, -1);
    second_->SetText("other", -1, -1);
    HWND window = GetMainWindow();
    SetForegroundWindow(window);
    ASSERT_TRUE(RunUntil([] { return GetForegroundWindow() == GetMainWindow(); }));
  }
  void TearDown() override {
    SendMouse(MOUSEEVENTF_LEFTUP);
    manager_.DestroyAll();
  }

  // One frame of the game: the pump, then the mouse pass in logical coordinates.
  void Frame() {
    ServiceWindowMessages();
    int x = 0, y = 0;
    g_UILibrary.GetCursorPosition(&x, &y);
    manager_.DispatchMouse(x, y, g_UILibrary.GetMouseButtons(), g_UILibrary.TakeWheelNotches(1));
  }
  // Runs frames until the condition holds or ten seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > 10000) return false;
      Frame();
      Sleep(5);
    }
    return true;
  }
  // A click at a point of the client area: the press is seen by a frame, then the release.
  void Click(int x, int y) {
    int client[4];
    GetClientRectOnScreen(client);
    ASSERT_TRUE(SetCursorPos(client[0] + x, client[1] + y));
    ASSERT_TRUE(RunUntil([&] {
      int cx = -1, cy = -1;
      g_UILibrary.GetCursorPosition(&cx, &cy);
      return cx == x && cy == y;
    }));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(RunUntil([] { return (g_UILibrary.GetMouseButtons() & 1) != 0; }));
    Frame();
    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(RunUntil([] { return (g_UILibrary.GetMouseButtons() & 1) == 0; }));
    Frame();
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) SendChar(c);
  }
  // What the box holds, in the game's Shift-JIS.
  std::string BoxText() const {
    wchar_t wide[256] = {};
    GetWindowTextW(GetNativeEditWindow(), wide, 256);
    char text[512] = {};
    WideCharToMultiByte(932, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
  }
  // The box's characters as code points, for a failure message that shows what arrived.
  std::string BoxCodes() const {
    wchar_t wide[256] = {};
    GetWindowTextW(GetNativeEditWindow(), wide, 256);
    std::string codes;
    for (const wchar_t* c = wide; *c; ++c) {
      char one[8];
      snprintf(one, sizeof one, "U+%04X ", unsigned(*c));
      codes += one;
    }
    return codes;
  }

  static core_test::TempDir* folder_;
  static bool started_, created_, resourcesLoaded_;
  static CUI_ResourceManager* resources_;
  EditOwner owner_;
  CUI_ControlManager manager_;
  CUI_Edit* first_ = nullptr;
  CUI_Edit* second_ = nullptr;
};

core_test::TempDir* NativeEditTest::folder_ = nullptr;
bool NativeEditTest::started_ = false;
bool NativeEditTest::created_ = false;
bool NativeEditTest::resourcesLoaded_ = false;
CUI_ResourceManager* NativeEditTest::resources_ = nullptr;

TEST_F(NativeEditTest, AClickOpensTheBoxOverTheEditWithItsTextSelected) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  HWND dialog = GetNativeEditDialog();
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_NE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  int client[4];
  GetClientRectOnScreen(client);
  RECT box;
  GetWindowRect(dialog, &box);
  // The client area of the edit is (42, 42) 236 x 20; the library's font is not there
  // yet, so a line is 16 high: 42 + (20 - 16) / 2, and 16 + one line high.
  EXPECT_EQ(box.left - client[0], 42);
  EXPECT_EQ(box.top - client[1], 44);
  EXPECT_EQ(box.right - box.left, 236);
  EXPECT_EQ(box.bottom - box.top, 17);
  EXPECT_EQ(BoxText(), "old name");
  DWORD start = 0, end = 0;
  SendMessageA(GetNativeEditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 8u);
  EXPECT_EQ(GetFocus(), GetNativeEditWindow());
  EXPECT_TRUE(IsPointOnNativeEditBox(42, 44));
  EXPECT_TRUE(IsPointOnNativeEditBox(278, 61));  // the right and bottom edges belong to it
  EXPECT_FALSE(IsPointOnNativeEditBox(41, 50));
  EXPECT_FALSE(IsPointOnNativeEditBox(100, 62));
}

TEST_F(NativeEditTest, TypedTextReachesTheControlOnEnterAndEachChangeIsTold) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  owner_.changes.clear();
  Type(L"Port 7");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "Port 7"; })) << BoxText();
  EXPECT_EQ(first_->GetText(), "old name");  // not before the edit ends
  std::string live;
  first_->GetEditText(live);
  EXPECT_EQ(live, "Port 7");
  EXPECT_EQ(owner_.changes, std::vector<int>(6, 10));  // one change a character
  SendKey(VK_RETURN, true);
  SendKey(VK_RETURN, false);
  ASSERT_TRUE(RunUntil([] { return CUI_Edit::GetActiveEdit() == nullptr; }));
  EXPECT_EQ(first_->GetText(), "Port 7");
  EXPECT_FALSE(IsWindowVisible(GetNativeEditDialog()));
  EXPECT_FALSE(IsPointOnNativeEditBox(100, 52));
}

// What the display shows inside the box: light background and dark text pixels, and the
// rightmost column that holds text.
struct BoxLook {
  int light = 0, dark = 0, total = 0, textRight = -1;
  int markedLeft = -1, markedRight = -1;  // the columns of anything but background (text, selection)
};

BoxLook LookAtBox(const x_capture::Picture& picture, const RECT& box) {
  BoxLook look;
  // The outermost pixels may be the box's border: only its inside counts.
  for (int y = box.top + 1; y < box.bottom - 1; ++y) {
    for (int x = box.left + 1; x < box.right - 1; ++x) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      const uint32_t c = picture.At(x, y);
      const int sum = int(c >> 16 & 255) + int(c >> 8 & 255) + int(c & 255);
      ++look.total;
      if (sum >= 600) {
        ++look.light;
      } else {
        if (look.markedLeft < 0 || x < look.markedLeft) look.markedLeft = x;
        if (x > look.markedRight) look.markedRight = x;
      }
      if (sum <= 240) {
        ++look.dark;
        if (x > look.textRight) look.textRight = x;
      }
    }
  }
  return look;
}

std::string Describe(const BoxLook& look) {
  return "light " + std::to_string(look.light) + ", dark " + std::to_string(look.dark) + " of " +
         std::to_string(look.total) + ", text up to x " + std::to_string(look.textRight) + ", marks from x " +
         std::to_string(look.markedLeft) + " to " + std::to_string(look.markedRight);
}

// The box must be seen on the display while the player types: a light background with
// dark text that grows as more is typed, not an unpainted (black) window.
TEST_F(NativeEditTest, TheDisplayShowsTheBoxWithTheTypedText) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  Type(L"Port");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "Port"; })) << BoxText();
  RECT box;
  GetWindowRect(GetNativeEditDialog(), &box);
  x_capture::Picture picture;
  std::string why;
  ASSERT_TRUE(x_capture::CaptureDisplay([&] { Frame(); }, &picture, &why)) << why;
  const BoxLook first = LookAtBox(picture, box);
  EXPECT_GT(first.light * 2, first.total) << Describe(first);  // mostly background
  EXPECT_GT(first.dark, 20) << Describe(first);                // some text
  EXPECT_LT(first.dark * 3, first.total) << Describe(first);   // not a dark box

  Type(L" Seven Harbour");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "Port Seven Harbour"; })) << BoxText();
  ASSERT_TRUE(x_capture::CaptureDisplay([&] { Frame(); }, &picture, &why)) << why;
  const BoxLook more = LookAtBox(picture, box);
  EXPECT_GT(more.light * 2, more.total) << Describe(more);
  EXPECT_GT(more.dark, first.dark + 20) << Describe(first) << " then " << Describe(more);
  EXPECT_GT(more.textRight, first.textRight + 40) << Describe(first) << " then " << Describe(more);
}

// The same on the GDI present path: a copy of this program started without Direct3D
// runs the display test, while this one keeps serving its own window.
TEST_F(NativeEditTest, TheDisplayShowsTheBoxOnTheGdiPresentPathToo) {
  if (GetEnvironmentVariableA(kSoftwareCopy, nullptr, 0) != 0) GTEST_SKIP() << "runs in the first copy only";
  EXPECT_EQ(IsSoftwareRendering(), 0) << "this copy should present through Direct3D";
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string commandLine = std::string("\"") + self +
                            "\" --gtest_filter=NativeEditTest.TheDisplayShowsTheBoxWithTheTypedText:"
                            "NativeEditTest.TheGdiPresentPathIsTheOneRunning";
  SetEnvironmentVariableA(kSoftwareCopy, "1");
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL created =
      CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA(kSoftwareCopy, nullptr);
  ASSERT_TRUE(created);
  DWORD wait = WAIT_TIMEOUT;
  const DWORD begin = GetTickCount();
  while (wait == WAIT_TIMEOUT && GetTickCount() - begin < 120000) {
    Frame();
    wait = WaitForSingleObject(process.hProcess, 10);
  }
  if (wait == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  ASSERT_EQ(wait, WAIT_OBJECT_0) << "the copy did not end";
  EXPECT_EQ(exitCode, 0u) << "the display test failed on the GDI present path (its output is above)";
}

TEST_F(NativeEditTest, TheGdiPresentPathIsTheOneRunning) {
  if (GetEnvironmentVariableA(kSoftwareCopy, nullptr, 0) == 0) GTEST_SKIP() << "runs in the copy only";
  EXPECT_EQ(IsSoftwareRendering(), 1);
}

// The name the box opens with is shown from its first character, selected: the box must
// not keep the scroll of an earlier, narrower size and show only the name's tail.
TEST_F(NativeEditTest, TheBoxOpensShowingTheWholeNameFromItsStart) {
  first_->SetText("Harbour of Winds", -1, -1);
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  RECT box;
  GetWindowRect(GetNativeEditDialog(), &box);
  x_capture::Picture picture;
  std::string why;
  ASSERT_TRUE(x_capture::CaptureDisplay([&] { Frame(); }, &picture, &why)) << why;
  const BoxLook look = LookAtBox(picture, box);
  EXPECT_GE(look.markedLeft, box.left) << Describe(look);
  EXPECT_LE(look.markedLeft, box.left + 6) << Describe(look);           // the selection starts at the left
  EXPECT_GT(look.markedRight - look.markedLeft, 80) << Describe(look);  // the whole name, not its tail
  EXPECT_GT(look.light, 0) << Describe(look);                           // room after the name
}

TEST_F(NativeEditTest, JapaneseTextGoesIntoTheBoxAndComesBackByteForByte) {
  first_->SetText("港町の富ソ表", -1, -1);  // trail bytes that look like backslashes too
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  EXPECT_EQ(GetWindowTextLengthW(GetNativeEditWindow()), 6);  // six characters, not twelve bytes
  EXPECT_EQ(BoxText(), "港町の富ソ表");
  SendKey(VK_RETURN, true);
  SendKey(VK_RETURN, false);
  ASSERT_TRUE(RunUntil([] { return CUI_Edit::GetActiveEdit() == nullptr; }));
  EXPECT_EQ(first_->GetText(), "港町の富ソ表");
}

// Typed double-byte characters arrive whole through the library's pump, each as one
// character and one change, and the control gets them back as Shift-JIS.
TEST_F(NativeEditTest, TypedJapaneseArrivesWholeCharacterByCharacter) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  owner_.changes.clear();
  Type(L"海風商会");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "海風商会"; })) << BoxCodes();
  EXPECT_EQ(GetWindowTextLengthW(GetNativeEditWindow()), 4);
  EXPECT_EQ(owner_.changes, std::vector<int>(4, 10));
  Type(L"ソ表 No.1");  // trail bytes that look like backslashes, then single bytes after them
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "海風商会ソ表 No.1"; })) << BoxCodes();
  SendKey(VK_RETURN, true);
  SendKey(VK_RETURN, false);
  ASSERT_TRUE(RunUntil([] { return CUI_Edit::GetActiveEdit() == nullptr; }));
  EXPECT_EQ(first_->GetText(), "海風商会ソ表 No.1");
}

// An input method hands its result to the focused window as character messages, wide
// or narrow (a double-byte character then as one WM_IME_CHAR, or as a lead and a trail
// WM_CHAR): through the library's pump each form arrives as the one character.
TEST_F(NativeEditTest, CharactersAnInputMethodPostsArriveWhole) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  HWND box = GetNativeEditWindow();
  struct Post {
    bool wide;
    UINT message;
    WPARAM wParam;
  };
  const struct Case {
    const char* name;
    std::vector<Post> posts;
  } cases[] = {
      {"wide WM_IME_CHAR", {{true, WM_IME_CHAR, 0x6D77}}},                        // 海
      {"narrow WM_IME_CHAR", {{false, WM_IME_CHAR, 0x8A43}}},                     // 海, lead byte high
      {"narrow WM_CHAR pair", {{false, WM_CHAR, 0x8A}, {false, WM_CHAR, 0x43}}},  // 海 as two bytes
      {"wide WM_CHAR", {{true, WM_CHAR, 0x6D77}}},
  };
  for (const Case& c : cases) {
    SetWindowTextW(box, L"");
    for (const Post& post : c.posts) {
      ASSERT_TRUE(post.wide ? PostMessageW(box, post.message, post.wParam, 1)
                            : PostMessageA(box, post.message, post.wParam, 1));
    }
    EXPECT_TRUE(RunUntil([&] { return BoxText() == "海"; })) << c.name << ": " << BoxCodes();
  }
}

// The library's window is a narrow one: through the pump, a double-byte character
// reaches its procedure as the lead byte, then the trail byte, in Shift-JIS.
std::vector<WPARAM> g_mainWindowChars;
WNDPROC g_mainWindowProc = nullptr;
LRESULT CALLBACK RecordingMainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) g_mainWindowChars.push_back(wParam);
  return CallWindowProcA(g_mainWindowProc, window, message, wParam, lParam);
}

TEST_F(NativeEditTest, TheNarrowMainWindowGetsACharacterAsLeadAndTrailBytes) {
  HWND window = GetMainWindow();
  ASSERT_FALSE(IsWindowUnicode(window));
  g_mainWindowChars.clear();
  g_mainWindowProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingMainWindowProc)));
  ASSERT_TRUE(PostMessageW(window, WM_CHAR, 0x6D77, 1));  // 海, 0x8A 0x43
  ASSERT_TRUE(PostMessageW(window, WM_CHAR, L'a', 1));
  const bool arrived = RunUntil([] { return g_mainWindowChars.size() >= 3; });
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainWindowProc));
  ASSERT_TRUE(arrived) << g_mainWindowChars.size();
  EXPECT_EQ(g_mainWindowChars, (std::vector<WPARAM>{0x8A, 0x43, 'a'}));
}

TEST_F(NativeEditTest, APressElsewhereCommitsAndAPressOnTheOtherEditMovesTheBox) {
  Click(100, 52);
  Type(L"abc");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "abc"; })) << BoxText();
  Click(100, 212);  // the other edit: the first commits, the second opens
  EXPECT_EQ(first_->GetText(), "abc");
  ASSERT_TRUE(second_->IsActiveEdit());
  EXPECT_EQ(BoxText(), "other");
  Type(L"xyz");
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "xyz"; })) << BoxText();
  Click(400, 130);  // bare window
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  EXPECT_EQ(second_->GetText(), "xyz");
  EXPECT_FALSE(IsWindowVisible(GetNativeEditDialog()));
}

TEST_F(NativeEditTest, DeletingTheEditBeingEditedClosesTheBox) {
  Click(100, 52);
  ASSERT_TRUE(first_->IsActiveEdit());
  manager_.DestroyAll();
  EXPECT_EQ(CUI_Edit::GetActiveEdit(), nullptr);
  EXPECT_FALSE(IsWindowVisible(GetNativeEditDialog()));
  // A change the box reports now reaches nothing.
  SetWindowTextW(GetNativeEditWindow(), L"late");
  Frame();
}

TEST_F(NativeEditTest, TheClassCursorIsReadAndWrittenWholeThroughThePointerWideField) {
  HWND window = GetMainWindow();
  const LONG_PTR original = GetClassLongPtrA(window, GCLP_HCURSOR);
  CUI_CursorTable cursors;
  ASSERT_EQ(cursors.Load(), 0);
  EXPECT_EQ(cursors.GetCurrent(), -2);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(cursors.GetSavedClassCursor()), original);
  EXPECT_EQ(cursors.GetCursor(kCursorSizeWe), LoadCursorA(nullptr, IDC_SIZEWE));
  EXPECT_EQ(cursors.GetCursor(kCursorHelp), LoadCursorA(nullptr, IDC_HELP));
  EXPECT_EQ(cursors.GetCursor(kCursorHelp + 1), nullptr);
  EXPECT_EQ(cursors.GetCursor(CUI_CursorTable::kCursorCount), nullptr);
  ASSERT_EQ(cursors.Put(kCursorSizeWe), 0);
  EXPECT_EQ(cursors.GetCurrent(), kCursorSizeWe);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_SIZEWE));
  EXPECT_EQ(cursors.Put(50), -1);  // an empty entry changes nothing
  EXPECT_EQ(cursors.GetCurrent(), kCursorSizeWe);
#ifdef _WIN64
  // A handle with bits above the low 32 is kept whole (a 32-bit read would cut them).
  const LONG_PTR wide = static_cast<LONG_PTR>(0x123456789ABCll);
  SetClassLongPtrA(window, GCLP_HCURSOR, wide);
  cursors.Load();
  SetClassLongPtrA(window, GCLP_HCURSOR, original);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(cursors.GetSavedClassCursor()), wide);
#endif
  SetClassLongPtrA(window, GCLP_HCURSOR, original);
}

}  // namespace
