// The help file, from the game menu and the tutorial.
#include <cstdio>
#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/library_calls.h"

int CMainFrame::OpenHelp(const char* topic) {
  const std::string page = topic ? topic : "";
  std::string file = page.substr(0, page.find("::")), path = page;
  MakeExePath(file);
  MakeExePath(path);
  // A viewer shown a missing file opens nothing and says nothing: the file is looked
  // for first.
  FILE* found = std::fopen(file.c_str(), "rb");
  if (found) std::fclose(found);
  if (found && g_UILibrary.OpenHelpFile && g_UILibrary.OpenHelpFile(path.c_str()) == 0) return 0;
  PlayErrorSe();
  m_mapView.ShowGuideMessage(GetText(found ? "help_failed" : "help_missing"));
  return -1;
}
