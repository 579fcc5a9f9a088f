// What the balance sheet and the profit-and-loss statement share: one week of the
// firm's books at a time, opened at the current week and stepped back and forth through
// the weeks reached so far, never before week 1 or beyond the current week.
//
// The window fills itself only when it opens and when its week changes: while it stays
// open, days pass under it and the current week keeps the figures of the moment it was
// filled.
//
// The info buttons in the window (4004, 4101-4103) need nothing here: the dialog box
// hands every release inside it to the frame with the button as sender, so the command
// dispatcher hears each of them once.
#pragma once

#include <string>

#include "game/ui/toolkit/dialog_box.h"

class CZVAccountSet;
class CZVGameModel;
class CZVPeriod;

class CZVStatementDlg : public CUI_DialogBox {
 public:
  // The children the week steps use.
  struct WeekControls {
    int close;
    int weekLabel;
    int previous;
    int next;
  };

  // Binds the model, shows the current week and makes the window visible. 0.
  int Open(CZVGameModel* model);
  // The same at the week that closed last, the one before the current week (the first
  // week while none has closed): a week just begun has nothing booked yet. 0.
  int OpenLastClosedWeek(CZVGameModel* model);
  // The shown week and the game's current week (from 1; 1 without a model).
  int GetShownWeek() const { return m_week; }
  int GetCurrentWeek() const;

 protected:
  explicit CZVStatementDlg(const WeekControls& controls) : m_controls(controls) {}

  // Close, previous week and next week; every other release is left to the frame. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Writes the statement of the shown week; a null period shows every amount as 0.
  virtual void Fill(const CZVPeriod* period) = 0;

  // An account's label and amount in a set (empty and 0 when the set or the account is
  // missing).
  static std::string AccountLabel(const CZVAccountSet* set, int account);
  static int64_t Amount(const CZVAccountSet* set, int account);

  CZVGameModel* m_model = nullptr;
  int m_week = 1;

 private:
  // Binds the model, shows the week that many weeks before the current one (never
  // before week 1) and makes the window visible. 0.
  int OpenWeeksBack(CZVGameModel* model, int weeksBack);
  // The week's statements from the firm's books, the week texts, then Fill.
  void Refill();
  void FillWeekTexts();

  WeekControls m_controls;
};
