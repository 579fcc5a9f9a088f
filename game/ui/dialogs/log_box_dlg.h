// The event log of the game screen (dialog 6000, layout "logbox"): each event of a game
// day becomes a dated line; the box shows the newest line, or the last eight lines with
// the newest at the bottom. The lines are kept until a new game starts or a game is
// loaded; a loaded game's log starts with a line saying so. A decided scenario is a line
// too, written to the program's log as well. The title names the scenario's outcome
// while the model holds one: after the decision as play goes on, and after a load of a
// decided game.
#pragma once

#include <string>
#include <vector>

#include "game/ui/toolkit/dialog_box.h"

class CZVGameModel;

// The date text of a 0-based game day: the text of "date" filled with the week (from 1)
// and the day of the week (1-7), at most 255 bytes.
std::string FormatGameDate(int day);

class CZVLogBoxDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 6000;
  static constexpr int kShowRecentButton = 6001;
  static constexpr int kShowLatestButton = 6002;
  static constexpr int kLatestText = 6011;
  static constexpr int kRecentText = 6012;
  static constexpr int kHiddenControl = 6019;
  static constexpr int kVisibleLines = 8;
  // The buffers the texts are formatted into.
  static constexpr size_t kEventTextSize = 1024;
  static constexpr size_t kDateTextSize = 256;
  // How many stops from the end of its route an army's arrival starts telling the war's
  // clock.
  static constexpr int kWarClockStops = 3;

  CZVLogBoxDlg() = default;
  ~CZVLogBoxDlg() override;

  // Once, after the layout: the model the event texts name colonies and nations from,
  // the geometry of both views (the layout's height for the eight lines, the box cut 8
  // pixels below the newest line for one), no text in the eight-line view, the one-line
  // view. 0.
  int Setup(CZVGameModel* model);
  // The model whose colonies and nations the texts name (a new game or a load replaces
  // the session's model).
  void BindModel(CZVGameModel* model) { m_model = model; }
  // One event of the day: the date text, " : " and the event's text become the newest
  // line; an army's arrival near the end of its route adds the war's clock (WarClockText)
  // as a line of its own. 0; -1 (nothing added) for a code without a text.
  int AddEvent(int day, int code, int first, int second);
  // The line that a game was loaded from the save file of the name (the lines are not
  // part of a save): the date text, " : " and the text of "log_game_loaded" naming the
  // file, the name cut as far as needed for the line to fit the one-line view. 0.
  int AddLoadedLine(int day, const std::string& fileName);
  // The scenario decided on the day (result -1 defeat, 1 victory, 2 perfect victory): the
  // date text, " : " and the text of "log_scenario_decided" naming the outcome become
  // the newest line, the same line goes to the program's log, and the title is shown
  // afresh (ShowTitle). 0; -1 (nothing changed) for another result.
  int AddScenarioResult(int day, int result);
  // The title from the model: the layout's, or while the model's scenario is decided with
  // a result, the text of "logbox_title_decided" naming the layout's title and the
  // outcome. 0.
  int ShowTitle();
  // While the scenario is undecided, how near the war's end an arrival brings it: the
  // hero three stops or fewer from the evil army's castle, the evil army three stops or
  // fewer from the first stop of the route (the war's end decides the game). Empty for any
  // other event or distance.
  std::string WarClockText(int code) const;
  // The text of an event, empty for a code without one (1100 and every unknown code).
  std::string FormatEvent(int code, int first, int second) const;
  // The two texts from the lines. 0.
  int Redraw();
  // No lines, both texts empty, the view kept; the title from the model (ShowTitle). 0.
  int Clear();
  // The last eight lines / the newest line only. 0.
  int ShowRecentLines();
  int ShowLatestLine();

  const std::vector<std::string>& GetLines() const { return m_lines; }
  bool IsShowingRecentLines() const { return m_recentView; }

 protected:
  // The two view buttons. 0.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  // The name of the colony of the id, or of the nation at the index; "" for none.
  std::string ColonyName(int colonyId) const;
  std::string NationName(int nationIndex) const;
  void SetView(bool recent);

  CZVGameModel* m_model = nullptr;
  std::vector<std::string> m_lines;
  std::string m_layoutTitle;
  int m_savedX = 0, m_savedY = 0, m_savedWidth = 0;
  int m_shortHeight = 0, m_longHeight = 0;
  bool m_recentView = false;
};
