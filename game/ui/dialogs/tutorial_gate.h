// The tutorial as the facility and colony windows see it. While it runs, only the action
// its current step expects is carried out: the windows ask it about every release, and a
// matching release moves it to its next step before the window acts on it. The tutorial
// dialog (id 91000 in the frame's control manager) implements it.
#pragma once

class CUI_Control;
class CUI_DialogBox;

class CZVTutorialGate {
 public:
  static constexpr int kDialogId = 91000;
  static constexpr int kLeftButton = 0;

  virtual ~CZVTutorialGate() = default;
  virtual bool IsTutorialRunning() const = 0;
  // Whether the action is the one the current step expects: the button (0 left, 1
  // right), the control's id, two values (a list's selected row key and -1, else the
  // pointer) and whether it was a double click.
  virtual bool MatchesStep(int button, int id, int a, int b, bool isDouble) = 0;
  // The next step shown (the tutorial ends after its last). 0, or -1 without steps.
  virtual int AdvanceStep() = 0;
};

// The tutorial of the manager that holds the dialog, or null when there is none.
CZVTutorialGate* FindTutorialGate(const CUI_DialogBox& dialog);

// A left release in a game window while the tutorial may run: true when the window is
// to act on it. With a running tutorial the release must match its step (a list view
// sender gives its selected key and -1, any other sender the pointer), and a match
// advances the tutorial first; without one every release passes.
bool PassTutorialGate(const CUI_DialogBox& dialog, CUI_Control* sender, int x, int y, bool isDouble);
