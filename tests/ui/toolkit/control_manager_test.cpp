#include "game/ui/toolkit/control_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/toolkit/button.h"
#include "game/ui/toolkit/static_control.h"
#include "tests/ui/ui_fixture.h"

namespace {

using ui_test::Fake;

// One log for what the controls and the owner hear: "who event".
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

std::string Flag(bool value) { return value ? " double" : ""; }

// The owner of the manager: hears events with the control under the pointer as sender.
struct Owner : CUI_MessageNotify {
  int OnMouseMove(CUI_Control* c, int, int, int, bool moved) override {
    Heard().push_back("owner move " + std::to_string(c->GetID()) + (moved ? "" : " still"));
    return 0;
  }
  int OnLButtonDown(CUI_Control* c, int, int, int, bool d) override {
    Heard().push_back("owner down " + std::to_string(c->GetID()) + Flag(d));
    return 0;
  }
  int OnLButtonUp(CUI_Control* c, int, int, int, bool d) override {
    Heard().push_back("owner up " + std::to_string(c->GetID()) + Flag(d));
    return 0;
  }
  int OnRButtonDown(CUI_Control* c, int, int, int, bool d) override {
    Heard().push_back("owner rdown " + std::to_string(c->GetID()) + Flag(d));
    return 0;
  }
  int OnRButtonUp(CUI_Control* c, int, int, int, bool d) override {
    Heard().push_back("owner rup " + std::to_string(c->GetID()) + Flag(d));
    return 0;
  }
  int OnClick(CUI_Control* c, int index) override {
    Heard().push_back("owner click " + std::to_string(c->GetID()) + " " + std::to_string(index));
    return 0;
  }
};

// A plain control that logs the presses and releases it hears, answering as the base.
// With passThrough it answers -1 to releases even when the pointer is over it.
class Logged : public CUI_Static {
 public:
  explicit Logged(bool passThrough = false) : m_passThrough(passThrough) {}
  int OnLButtonDown(CUI_Control* s, int x, int y, int b, bool d) override {
    Heard().push_back(std::to_string(GetID()) + " down" + Flag(d));
    return CUI_Static::OnLButtonDown(s, x, y, b, d);
  }
  int OnLButtonUp(CUI_Control* s, int x, int y, int b, bool d) override {
    Heard().push_back(std::to_string(GetID()) + " up" + Flag(d));
    return m_passThrough ? -1 : CUI_Static::OnLButtonUp(s, x, y, b, d);
  }

 private:
  bool m_passThrough;
};

// Stands in for a dialog box: a press on it captures the mouse in its manager, the next
// left release lets it go; it logs what it hears while captured.
class Captor : public Logged {
 public:
  explicit Captor(CUI_ControlManager* manager) : m_manager(manager) {}
  int OnLButtonDown(CUI_Control* s, int x, int y, int b, bool d) override {
    const int r = Logged::OnLButtonDown(s, x, y, b, d);
    if (r == 0) m_manager->SetCapture(this);
    return r;
  }
  int OnLButtonUp(CUI_Control* s, int x, int y, int b, bool d) override {
    if (m_manager->GetCapture() == this) m_manager->ReleaseCapture();
    return Logged::OnLButtonUp(s, x, y, b, d);
  }
  int OnMouseMove(CUI_Control* s, int x, int y, int b, bool moved) override {
    if (m_manager->GetCapture() == this) Heard().push_back(std::to_string(GetID()) + " captured move");
    return Logged::OnMouseMove(s, x, y, b, moved);
  }

 private:
  CUI_ControlManager* m_manager;
};

class ControlManagerTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    Heard().clear();
    manager_.Bind(&resources_, &owner_, nullptr);
    manager_.ResetMouseState();
  }
  // Adds a control of the "label" style.
  template <class T>
  T* Add(std::unique_ptr<T> control, int id, int x, int y, int w, int h) {
    T* raw = control.get();
    EXPECT_GE(manager_.AdoptControl(std::move(control), "label", id, x, y, w, h, nullptr), 0);
    return raw;
  }
  std::vector<int> IdsInOrder() const {
    std::vector<int> ids;
    for (int i = 0; i < manager_.GetControlCount(); ++i) ids.push_back(manager_.GetControlAt(i)->GetID());
    return ids;
  }
  // Logs of one kind ("owner ..." or a control's), in order.
  static std::vector<std::string> OwnerHeard() {
    std::vector<std::string> out;
    for (const std::string& line : Heard())
      if (line.rfind("owner", 0) == 0 && line.rfind("owner move", 0) != 0) out.push_back(line);
    return out;
  }
  Owner owner_;
  CUI_ControlManager manager_;
};

TEST_F(ControlManagerTest, ControlsAreMadeByStyleNameAndUnknownStylesMakeNothing) {
  EXPECT_EQ(manager_.CreateControl("button", 1, 0, 0, 10, 10, "OK"), 0);
  EXPECT_EQ(manager_.CreateControl("nosuchstyle", 2, 0, 0, 10, 10, nullptr), -1);
  EXPECT_EQ(manager_.GetControlCount(), 1);
  CUI_Control* button = manager_.GetControlByID(1);
  ASSERT_NE(button, nullptr);
  EXPECT_NE(dynamic_cast<CUI_Button*>(button), nullptr);
  EXPECT_EQ(button->GetCreateText(), "OK");
  EXPECT_EQ(button->GetOwner(), &owner_);
  const struct {
    const char* style;
    int type;
  } kinds[] = {{"label", 0}, {"hscroll", 2}, {"vscroll", 3}, {"edit", 4}, {"toggle", 5}};
  for (const auto& kind : kinds) {
    const int handle = manager_.CreateControl(kind.style, 100 + kind.type, 0, 0, 10, 10, nullptr);
    ASSERT_GE(handle, 0) << kind.style;
    EXPECT_EQ(manager_.GetControlAt(manager_.FindIndexByHandle(handle))->GetType(), kind.type);
  }
  EXPECT_EQ(CUI_ControlManager::NewControl(9), nullptr);
  EXPECT_EQ(CUI_ControlManager::NewControl(-1), nullptr);
}

TEST_F(ControlManagerTest, HandlesAreNeverReusedAndTheOrderIsById) {
  EXPECT_EQ(manager_.CreateControl("label", 5, 0, 0, 10, 10, nullptr), 0);
  EXPECT_EQ(manager_.CreateControl("label", 3, 0, 0, 10, 10, nullptr), 1);
  EXPECT_EQ(manager_.CreateControl("label", 4, 0, 0, 10, 10, nullptr), 2);
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(manager_.FindIndexByHandle(0), 2);
  EXPECT_EQ(manager_.FindIndexByID(4), 1);
  EXPECT_EQ(manager_.FindIndexByID(99), -1);
  // A new z-order takes effect at the next creation.
  manager_.GetControlByID(5)->SetZOrder(1);
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{3, 4, 5}));
  manager_.CreateControl("label", 9, 0, 0, 10, 10, nullptr);
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{5, 3, 4, 9}));

  manager_.DestroyAll();
  EXPECT_EQ(manager_.GetControlCount(), 0);
  EXPECT_EQ(manager_.CreateControl("label", 1, 0, 0, 10, 10, nullptr), 4);
}

TEST_F(ControlManagerTest, DrawAllDrawsByIdAndMoveAllMovesEveryControl) {
  for (int id : {2, 1}) {
    manager_.CreateControl("label", id, 10 * id, 0, 10, 10, nullptr);
    manager_.GetControlByID(id)->SetText(std::to_string(id).c_str(), -1, -1);
  }
  manager_.MoveAll(5, 7);
  manager_.DrawAll();
  std::vector<std::string> texts;
  for (const auto& call : ui_test::CallsNamed("DrawTextWithFont"))
    texts.push_back(call.text + "@" + std::to_string(call.args[0]) + "," + std::to_string(call.args[1]));
  EXPECT_EQ(texts, (std::vector<std::string>{"1@17,9", "2@27,9"}));
}

TEST_F(ControlManagerTest, TheHigherIdTakesTheMouseAndTheOwnerHearsItOnce) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Add(std::make_unique<Logged>(), 2, 50, 50, 100, 100);
  manager_.DispatchMouse(75, 75, 0, 0);
  manager_.DispatchMouse(75, 75, 1, 0);
  manager_.DispatchMouse(75, 75, 0, 0);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"owner move 2", "owner move 2 still", "2 down", "owner down 2",
                                               "owner move 2 still", "2 up", "owner up 2"}));
  // Only the top control changes its look.
  EXPECT_EQ(manager_.GetControlByID(2)->GetVisualState(), kVisualHover);
  EXPECT_EQ(manager_.GetControlByID(1)->GetVisualState(), kVisualNormal);
}

TEST_F(ControlManagerTest, APressAndReleaseWhereNoControlIsNotifyNobody) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Add(std::make_unique<Logged>(), 2, 200, 0, 100, 100);
  manager_.DispatchMouse(150, 50, 1, 0);
  manager_.DispatchMouse(150, 50, 0, 0);
  // Every control hears a press elsewhere (and answers -1); the owner hears nothing.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"2 down", "1 down", "2 up", "1 up"}));
}

TEST_F(ControlManagerTest, AReleaseGoesOnBeneathAControlThatLetsItThrough) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Add(std::make_unique<Logged>(true), 2, 0, 0, 100, 100);
  manager_.DispatchMouse(50, 50, 1, 0);
  Heard().clear();
  manager_.DispatchMouse(50, 50, 0, 0);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"owner move 2 still", "2 up", "owner up 2", "1 up", "owner up 1"}));
}

TEST_F(ControlManagerTest, AButtonClicksOnAReleaseAfterAPressElsewhere) {
  manager_.CreateControl("button", 7, 0, 0, 100, 30, nullptr);
  manager_.DispatchMouse(300, 300, 1, 0);
  manager_.DispatchMouse(50, 10, 1, 0);
  manager_.DispatchMouse(50, 10, 0, 0);
  EXPECT_EQ(OwnerHeard(), (std::vector<std::string>{"owner click 7 0", "owner up 7"}));
}

TEST_F(ControlManagerTest, PressesAndReleasesWithinTheDoubleClickTimeAreDouble) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Fake().doubleClickTime = 500;
  Fake().now = 100;  // the first press after start-up is no double click, however early
  struct Step {
    int now, buttons;
  } steps[] = {{100, 1}, {150, 0}, {400, 1}, {600, 0}, {1200, 1}, {1300, 0}, {1800, 2}, {1900, 0}, {2000, 2}};
  for (const Step& s : steps) {
    Fake().now = s.now;
    manager_.DispatchMouse(10, 10, s.buttons, 0);
  }
  EXPECT_EQ(OwnerHeard(), (std::vector<std::string>{
                              "owner down 1", "owner up 1",                // nothing released before
                              "owner down 1 double", "owner up 1 double",  // 250 and 450 after the release at 150
                              "owner down 1", "owner up 1",                // 600 and 700 after the release at 600
                              "owner rdown 1", "owner rup 1", "owner rdown 1 double",  // right: its own releases
                          }));
}

TEST_F(ControlManagerTest, TheDoubleClickTimeHoldsAcrossTheClocksWrap) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Fake().now = 0x7FFFFF00;
  manager_.DispatchMouse(10, 10, 1, 0);
  manager_.DispatchMouse(10, 10, 0, 0);
  Fake().now = 0x40;  // 0x140 later, after the 31-bit clock wrapped
  manager_.DispatchMouse(10, 10, 1, 0);
  EXPECT_EQ(OwnerHeard().back(), "owner down 1 double");
}

TEST_F(ControlManagerTest, ACapturedDialogAloneHearsTheMouseUntilItLetsGo) {
  Captor* dialog = Add(std::make_unique<Captor>(&manager_), 1, 0, 0, 100, 100);
  Add(std::make_unique<Logged>(), 2, 200, 0, 100, 100);
  manager_.DispatchMouse(50, 50, 1, 0);  // press on the dialog's bare area
  ASSERT_EQ(manager_.GetCapture(), dialog);
  Heard().clear();
  manager_.DispatchMouse(250, 50, 1, 0);  // dragged over the other control
  manager_.DispatchMouse(250, 50, 0, 0);  // released there
  EXPECT_EQ(Heard(), (std::vector<std::string>{"1 captured move", "1 captured move", "1 up"}));
  EXPECT_EQ(manager_.GetCapture(), nullptr);
  Heard().clear();
  Fake().now += 1000;
  manager_.DispatchMouse(250, 50, 1, 0);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"owner move 2 still", "2 down", "owner down 2"}));
}

TEST_F(ControlManagerTest, AHiddenOrDisabledControlIsPassedOver) {
  Add(std::make_unique<Logged>(), 1, 0, 0, 100, 100);
  Logged* top = Add(std::make_unique<Logged>(), 2, 0, 0, 100, 100);
  top->SetVisible(false);
  manager_.DispatchMouse(50, 50, 1, 0);
  top->SetVisible(true);
  top->SetEnabled(false);
  manager_.DispatchMouse(50, 50, 0, 0);
  EXPECT_EQ(OwnerHeard(), (std::vector<std::string>{"owner down 1", "owner up 1"}));
}

}  // namespace
