// The layout tables and the music list: the bytes up to the first NUL are the "dialogs"
// table, up to the second the "controlgroup" table, the rest the "bgm" table, read over
// a fixed set of skins and styles. Whatever they hold, loading refuses rows instead of
// reading outside them, every layout that loads builds, and the controls that build can
// be dispatched to and drawn; when both tables load, the controls the tutorial may wait
// for (FindLayoutControlIds) are exactly those they make. The music plays its list through
// a few frames, the tracks of the rows the start's check reads from it (ReadMusicTable),
// and it refuses a row exactly when that reading names one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/model/tables/data_tables.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/music_table.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/music_choice.h"
#include "game/ui/toolkit/music_player.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/ui_fake_library.h"

namespace {

const char kSkins[] =
    "box\n1,2,3,4,5,6\n0,4,12,0,4,12,0,4,12\n0,0,0,4,4,4,12,12,12\n4,8,4,4,8,4,4,8,4\n4,4,4,8,8,8,4,4,4\n"
    "bar\n1,2,3,4,5,6\n0,16,32,48,52,60,0,0,0\n20,20,20,20,20,20,0,0,0\n16,16,16,4,8,4,0,0,0\n"
    "16,16,16,16,16,16,0,0,0\n";
const char kStyles[] =
    "label,0,null,16,4,2,box,box,box,box\n"
    "button,1,null,16,6,2,box,box,box,box\n"
    "hscroll,2,null,12,4,0,bar,bar,bar,bar\n"
    "vscroll,3,null,12,4,0,bar,bar,bar,bar\n"
    "edit,4,null,16,4,2,box,box,box,box\n"
    "toggle,5,null,16,6,2,box,box,box,box,box,box,box,box\n"
    "header,6,null,14,6,2,box,box,box,box\n"
    "list,7,null,14,4,2,box,box,box,box,header,vscroll,box,box,box,20,3,3,3,3\n"
    "dialog,8,null,16,7,2,box,box,box,box,24,button,23,4,18,16\n";

// The next part of the input, up to a NUL or the end.
std::string TakePart(const char*& text, size_t& size) {
  const char* end = size ? static_cast<const char*>(std::memchr(text, 0, size)) : nullptr;
  const size_t length = end ? size_t(end - text) : size;
  std::string part(text, length);
  const size_t used = end ? length + 1 : length;
  text += used;
  size -= used;
  return part;
}

void Require(bool holds) {
  if (!holds) std::abort();
}

void SetTable(const char* key, const std::string& text) {
  FindDataTable(key)->LoadFromMemory(text.data(), text.size(), std::string(key) + ".csv");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui_test::BindFake();
  SetTable("graphbox", kSkins);
  SetTable("controls", kStyles);
  const char* text = reinterpret_cast<const char*>(data);
  SetTable("dialogs", TakePart(text, size));
  SetTable("controlgroup", TakePart(text, size));
  SetTable("bgm", TakePart(text, size));

  CUI_ResourceManager resources;
  resources.Load(1);
  CUI_DialogLayoutTable layouts;
  const int layoutsRead = layouts.Load(resources);
  CUI_MessageNotify owner;
  CUI_ControlManager manager;
  manager.Bind(&resources, &owner, nullptr);
  manager.ResetMouseState();
  manager.SetLayoutTable(&layouts);
  if (manager.CreateControlGroups() == 0 && layoutsRead == 0) {
    std::set<int> made;
    for (const auto& entry : layouts.GetLayouts())
      for (const CUI_DialogLayoutItem& item : entry.second->items) made.insert(item.id);
    for (int i = 0; i < manager.GetControlCount(); ++i) made.insert(manager.GetControlAt(i)->GetID());
    Require(made == FindLayoutControlIds());
  }
  int id = 100000;
  for (const auto& entry : layouts.GetLayouts()) {
    const int handle = manager.CreateControl("dialog", id++, 0, 0, 0, 0, nullptr);
    auto* dialog = dynamic_cast<CUI_DialogBox*>(manager.GetControlAt(manager.FindIndexByHandle(handle)));
    if (dialog) dialog->ApplyLayout(entry.second.get());
  }
  for (int buttons : {0, 1, 1, 0, 2, 0}) manager.DispatchMouse(40, 40 + 10 * buttons, buttons, buttons - 1);
  manager.DrawAll();

  CZVMusicPlayer player;
  CZVMusicChoice choice;
  const int listed = choice.LoadBgmList(player, "data/");
  std::vector<CZVMusicTrack> tracks;
  std::vector<std::string> leftOut;
  Require(ReadMusicTable(*FindDataTable("bgm"), &tracks, &leftOut) == listed);
  Require(leftOut.empty() == (listed == 0));
  Require(int(tracks.size()) == player.GetTrackCount());
  for (size_t i = 0; i < tracks.size(); ++i) Require(player.GetTrack(int(i)).path == "data/" + tracks[i].file);
  choice.Choose(player, CZVMusicChoice::kSituationSealed);
  choice.Choose(player, CZVMusicChoice::kSituationNormal);
  for (int frame = 0; frame < 4; ++frame) player.Update();
  choice.Choose(player, CZVMusicChoice::kSituationFinalPhase);
  player.Update();
  return 0;
}
