// The operator of a run: one action at a time at random moments on the virtual clock, on
// the main window (Start, Stop, the selectors, the dialog buttons, the configuration save, Alt+F) or on the dialog
// that is open (typing valid and invalid input, the dialog's buttons, Esc, the file name
// of a save dialog), and Exit once the run has done its exchanges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Random.h"
#include "link/MainState.h"
#include "shell/FormMain.h"
#include "ui/headless/HeadlessBackend.h"

namespace swarm {

struct OperatorWorld {
  ui::Application& App;
  ui::HeadlessBackend& Backend;
  shell::TFormMain& Form;
  serial::MainState& State;
  std::filesystem::path Folder;    // where valid file names point
  std::vector<uint8_t> Addresses;  // of the instruments on the line
};

class Operator {
 public:
  Operator(OperatorWorld world, Random& random) : w_(std::move(world)), random_(random) {}

  // Starts the chain of actions; done() tells when the run may end with Exit.
  void Begin(std::function<bool()> done);
  bool Exited() const { return exited_; }
  // The run has done its exchanges: the next action comes now rather than when it was due.
  void Hurry() {
    w_.Backend.Post([this] { Act(); });
  }
  // Actions done, by kind.
  const std::map<std::string, long>& Actions() const { return actions_; }
  // Told just before the operator clicks Stop or Start.
  std::function<void()> OnStop;
  std::function<void()> OnStart;
  // Told before each action on a dialog; first: the dialog was not open at the last action.
  std::function<void(ui::Form& dialog, bool first)> OnDialogAction;

 private:
  void Next();
  void Act();
  void OnMain();
  void OnDialog(ui::Form& dialog);
  void CheckDialogLeft();
  void Exit();
  void Count(const std::string& kind) { ++actions_[kind]; }
  template <class C>
  bool Accepts(const C& control) const {
    return control.Visible() && control.Enabled() && w_.App.AcceptsInput(control);
  }
  void Leave(ui::Form& dialog);
  void TypeText(ui::TextField& field);
  void ClickButton(std::vector<ui::Button*> buttons);
  void AnswerFileDialog();

  OperatorWorld w_;
  Random& random_;
  std::function<bool()> done_;
  bool exited_ = false;
  std::string lastDialog_;  // the dialog of the last action, if one was open
  std::map<std::string, long> actions_;
};

}  // namespace swarm
