// The main window: the top bar that selects the connection and starts, stops and opens
// the service dialogs; the body of value boxes the polls fill; the bottom bar with the
// model line and the progress bar. Controls keep their design names.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/Exchange.h"
#include "link/MainState.h"
#include "link/TraceFile.h"
#include "platform/PortList.h"
#include "platform/SerialPort.h"
#include "shell/MainWindowLink.h"
#include "shell/MeasurementPanel.h"
#include "shell/ProtocolServices.h"
#include "shell/SelectorFollower.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Timer.h"

namespace shell {

// The dialogs the main window opens; app/ wires them in, since they stand above the shell.
class MainDialogs {
 public:
  virtual ~MainDialogs() = default;
  virtual void OpenSettings() = 0;
  virtual void OpenUserText() = 0;
  virtual void OpenCuts() = 0;
  virtual void OpenCalibr() = 0;
  virtual void OpenReadADC() = 0;
  virtual void OpenFindApparat() = 0;
  // The trend window, beside the main window: the poll goes on.
  virtual void OpenTrend() = 0;
};

struct MainServices {
  serial::MainState& State;
  platform::PortOpener& Opener;
  std::function<platform::PortChoice()> ListPorts;
  MainDialogs* Dialogs = nullptr;
  std::string TracePath = serial::TraceFile::FileName;  // the window's own in its working folder
};

class TFormMain : public ui::Form {
 public:
  static constexpr const char* NotFoundText = "Прибор не найден";

  TFormMain(ui::Application& app, MainServices services);

  // Top bar.
  ui::Panel Panel1{this, "Panel1", 0, 0, 696, 25};
  ui::ComboBox ComboBoxNumCom{&Panel1, "ComboBoxNumCom", 0, 0, 66, 21};
  ui::ComboBox ComboBoxBaudRate{&Panel1, "ComboBoxBaudRate", 67, 0, 68, 21};
  ui::SpinEdit SpinEditAdr{&Panel1, "SpinEditAdr", 136, 0, 66, 22};
  ui::ComboBox ComboBoxProtocol{&Panel1, "ComboBoxProtocol", 202, 0, 81, 21};
  ui::Button ButtonTrend{&Panel1, "ButtonTrend", 284, 0, 32, 20};
  ui::SpeedButton SpeedButtonStart{&Panel1, "SpeedButtonStart", 317, 0, 52, 20};
  ui::SpeedButton SpeedButtonStop{&Panel1, "SpeedButtonStop", 366, 0, 53, 20};
  ui::Button ButtonSettinds{&Panel1, "ButtonSettinds", 420, 0, 65, 20};
  ui::Button ButtonUserMsg{&Panel1, "ButtonUserMsg", 485, 0, 39, 20};
  ui::Button ButtonCalibr{&Panel1, "ButtonCalibr", 524, 0, 76, 20};
  ui::Button ButtonCuts{&Panel1, "ButtonCuts", 600, 0, 46, 20};
  ui::Button ButtonExit{&Panel1, "ButtonExit", 645, 0, 46, 20};

  // Measurements grid.
  ui::GroupBox GroupBox1{this, "GroupBox1", 7, 26, 674, 170};
  ui::Edit EditUa{&GroupBox1, "EditUa", 19, 25, 130, 21};
  ui::Edit EditUb{&GroupBox1, "EditUb", 19, 64, 130, 21};
  ui::Edit EditUc{&GroupBox1, "EditUc", 19, 103, 130, 21};
  ui::Edit EditIa{&GroupBox1, "EditIa", 182, 25, 130, 21};
  ui::Edit EditIb{&GroupBox1, "EditIb", 182, 64, 130, 21};
  ui::Edit EditIc{&GroupBox1, "EditIc", 182, 103, 130, 21};
  ui::Edit EditPa{&GroupBox1, "EditPa", 348, 25, 130, 21};
  ui::Edit EditPb{&GroupBox1, "EditPb", 348, 64, 130, 21};
  ui::Edit EditPc{&GroupBox1, "EditPc", 348, 103, 130, 21};
  ui::Edit EditP{&GroupBox1, "EditP", 348, 136, 130, 21};
  ui::Edit EditQa{&GroupBox1, "EditQa", 509, 25, 130, 21};
  ui::Edit EditQb{&GroupBox1, "EditQb", 509, 64, 130, 21};
  ui::Edit EditQc{&GroupBox1, "EditQc", 509, 103, 130, 21};
  ui::Edit EditQ{&GroupBox1, "EditQ", 509, 136, 130, 21};
  ui::Edit EditK{&GroupBox1, "EditK", 110, 136, 130, 21};

  // Transformer ratios.
  ui::GroupBox GroupBox3{this, "GroupBox3", 7, 208, 298, 53};
  ui::Edit EditKn{&GroupBox3, "EditKn", 19, 20, 105, 21};
  ui::Edit EditKt{&GroupBox3, "EditKt", 171, 20, 105, 21};

  // Setpoints.
  ui::GroupBox GroupBox2{this, "GroupBox2", 317, 201, 364, 85};
  ui::Edit EditMin1{&GroupBox2, "EditMin1", 38, 12, 130, 21};
  ui::Edit EditMax1{&GroupBox2, "EditMax1", 204, 12, 130, 21};
  ui::Edit EditMin2{&GroupBox2, "EditMin2", 38, 49, 130, 21};
  ui::Edit EditMax2{&GroupBox2, "EditMax2", 204, 49, 130, 21};

  // Device clock.
  ui::Label LabelTime{this, "LabelTime", 28, 273, 100, 13};
  ui::Edit EditDate{this, "EditDate", 156, 266, 105, 21};
  ui::Edit EditTime{this, "EditTime", 156, 284, 105, 21};

  ui::GroupBox GroupBox4{this, "GroupBox4", 26, 306, 279, 46};
  ui::Edit EditUserText{&GroupBox4, "EditUserText", 13, 20, 252, 21};
  ui::GroupBox GroupBox5{this, "GroupBox5", 366, 290, 247, 46};
  ui::Edit EditStatus{&GroupBox5, "EditStatus", 59, 20, 117, 21};
  // Beside the status register: the configuration read by the last poll, saved to a file.
  ui::Button ButtonSaveConfig{this, "ButtonSaveConfig", 366, 344, 247, 22};

  // Bottom bar.
  ui::Panel Panel2{this, "Panel2", 0, 375, 696, 22};
  ui::Label Label1{&Panel2, "Label1", 0, 0, 300, 13};
  ui::ProgressBar ProgressBar1{&Panel2, "ProgressBar1", 337, 0, 344, 18};

  ui::Timer Timer1;

  // The dialogs stand above the shell; the program entry hands them over once both exist.
  void SetDialogs(MainDialogs* dialogs) { services_.Dialogs = dialogs; }
  serial::MainState& State() { return services_.State; }
  serial::Exchange& Link() { return exchange_; }
  // The instrument's services in the protocol the selector names.
  serial::InstrumentService& Service() { return protocols_.Selected(); }
  // The selectors as a settings write makes them follow the instrument.
  serial::ConnectionFollower& Follower() { return follower_; }
  serial::MainWindow& Window() { return window_; }
  MeasurementPanel& Panel() { return panel_; }
  serial::TraceFile& Trace() { return trace_; }
  // The I/O error of the last trace file that could not be created; empty when it was.
  const std::string& TraceError() const { return traceError_; }
  // Every value box of the body, in the window's order.
  std::vector<ui::Edit*> ValueBoxes();

  // Handlers.
  void FormCreate();
  void SpeedButtonStartClick();
  void SpeedButtonStopClick();
  void SelectorChange();  // ComboBoxNumComChange, ComboBoxBaudRateChange, ComboBoxProtocolChange, SpinEditAdrChange
  void ButtonSettindsClick();
  void ButtonUserMsgClick();
  void ButtonCalibrClick();
  void ButtonCutsClick();
  void ButtonExitClick();
  void ButtonTrendClick();
  void ButtonSaveConfigClick();
  void FormKeyDown(uint16_t& key, int shift);
  void FormClose(ui::CloseAction& action);

  // Ends a running exchange and closes the port, before anything that changes the
  // connection or leaves the polling view.
  void StopRule();

  // One poll pass at the selections, with no search dialog when nothing answers: what the
  // window reads back after the settings dialog's writes. False when no instrument answers.
  bool PollOnePass();

 private:
  void SetUpControls();
  void WireEvents();
  // Creates the trace file; when it cannot, says why and what to do after lead, and is false.
  bool CreateTrace(const std::string& lead);
  // The identification, the layout for the type and the poll, with the port open.
  void IdentifyAndPoll();
  void LayOutAndPoll();
  // No whole pass and no values read: nothing to save.
  void ForgetPoll();
  void RunPoll();

  MainServices services_;
  bool startRunning_ = false;  // a Start handler is on the stack
  serial::TraceFile trace_;
  std::string traceError_;
  MainWindowLink window_;
  serial::Exchange exchange_;
  ProtocolServices protocols_;
  SelectorFollower follower_;
  MeasurementPanel panel_;
  // Ends the poll of PollOnePass once a whole pass has run.
  ui::Timer passWatch_;
};

}  // namespace shell
