// What the game windows ask of the main frame: the sound effects of a selection, a build
// and a removal, and the help file. The main frame implements it and hands itself to the facility and colony
// windows; a window without a host plays nothing.
#pragma once

class CZVWindowHost {
 public:
  virtual ~CZVWindowHost() = default;
  // Effect 1: a selection in the facility and colony windows.
  virtual int PlayClickSe() = 0;
  // Effect 3: something was built.
  virtual int PlayBuildSe() = 0;
  // Effect 4: something was removed.
  virtual int PlayRemoveSe() = 0;
  // The help file beside the program opened, at a topic ("zvhelp.chm::/page.html") or
  // its first page ("zvhelp.chm"). When it cannot be (no file, no viewer) the player
  // hears the refusal and reads why on the guide line instead. 0, or -1.
  virtual int OpenHelp(const char* topic) = 0;
};
