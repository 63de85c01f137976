// The ADC samples dialog headless on virtual time, against a far end that answers each
// sample request with chosen bytes: the request per channel, the file and the memo, and
// what a series does with replies that bring no sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/UnitReadADC.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "platform/DecimalSeparator.h"
#include "support/LinkFixture.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormReadADC;
using testing_support::Bytes;
using testing_support::ScriptedPeer;

// The sample request for an object to address 0, as it goes out with FcbState 0.
Bytes Request(uint16_t object) {
  serial::MainState s;
  // The length has to be stored before Ft12CompleteFrame, which works on the state and gets no
  // other hint of where the frame ends.
  s.TxLength = ft12::ParameterRead(s.TxBuffer, 0, object);
  ft12::Ft12CompleteFrame(s);
  return Bytes(s.TxBuffer.begin(), s.TxBuffer.begin() + s.TxLength);
}

// The instrument's answer carrying a sample: 16 bytes, the sample at 12 and 13.
Bytes SampleReply(uint16_t object, uint16_t sample) {
  serial::MainState s;
  // The low byte goes first: 0x1234 is sent as 34 12.
  const uint8_t value[] = {uint8_t(sample), uint8_t(sample >> 8)};
  // A write has the same layout as the answer, so one is built and then its control byte and cause
  // are replaced. Both changes come before the frame is completed, because the checksum in byte 14
  // must cover them.
  s.TxLength = ft12::ParameterWrite(s.TxBuffer, 0, object, value);
  s.TxBuffer[4] = 0x08;
  s.TxBuffer[8] = ft12::CauseParameterRead;
  ft12::Ft12CompleteFrame(s);
  return Bytes(s.TxBuffer.begin(), s.TxBuffer.begin() + s.TxLength);
}

// A file that does not exist also reads as an empty string, so a test that expects an empty file
// has to check separately that it exists. Binary mode keeps the \r\n pairs as written.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the dialog against a scripted far end on COM2. A test registers replies with Answer, then
// passes RunDialog a script, which usually calls Read for one or more series. Results are checked
// in the memo while the dialog is open, and in the files, the port's writes and the message boxes
// afterwards.
class ReadAdcDialog : public testing_support::ProgramFixture {
 protected:
  ReadAdcDialog() { state.DeviceType = 'K'; }
  // The reply is bound to the exact bytes of the request. Calling this again for the same object
  // replaces the reply, which lets one test change the far end's behaviour between series.
  void Answer(uint16_t object, const Bytes& reply) { peer.Answer(Request(object), {{500, reply}}); }
  void RunDialog(const std::function<void(TFormReadADC&)>& script) {
    // ShowModal returns only when the dialog has closed, so the script is registered beforehand
    // and starts once the dialog is the modal form. The Close after the script is what lets
    // ShowModal return.
    backend.When([this] { return dynamic_cast<TFormReadADC*>(app.ModalForm()) != nullptr; },
                 [this, script] {
                   auto& dialog = *dynamic_cast<TFormReadADC*>(app.ModalForm());
                   script(dialog);
                   dialog.Close();
                 });
    app.ShowModal(std::make_unique<TFormReadADC>(form));
  }
  // One series: the file chosen in the save dialog, the channel and the count, then "Прочитать".
  void Read(TFormReadADC& d, const std::string& file, int channel, int count) {
    // The answer is queued before the click, because the save dialog is opened and answered while
    // the click is being handled.
    backend.AnswerSaveDialog(file);
    d.RadioGroup1.SetItemIndex(channel);
    d.SpinEditNum.SetValue(count);
    app.Dispatch([&] { d.ButtonOK.Click(); });
  }

  ScriptedPeer peer{com2};
};

TEST_F(ReadAdcDialog, OpensWithItsDesignValues) {
  RunDialog([&](TFormReadADC& d) {
    EXPECT_EQ(d.Caption(), "Чтение АЦП");
    EXPECT_EQ(d.Width(), 695) << "enlarged for the plot beside the memo";
    EXPECT_EQ(d.Height(), 326);
    EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
    EXPECT_TRUE(d.SystemMenu);
    EXPECT_EQ(d.Position, ui::FormPosition::MainFormCenter);
    EXPECT_EQ(d.RadioGroup1.Caption(), "Канал");
    EXPECT_EQ(d.RadioGroup1.Hint(), "Выберете необходимый канал");
    EXPECT_EQ(d.RadioGroup1.Items, (std::vector<std::string>{"Ia", "Ib", "Ic", "Ua", "Ub", "Uc", "Vref"}));
    EXPECT_EQ(d.RadioGroup1.ItemIndex(), 0);
    EXPECT_EQ(d.RadioGroup1.Width(), 52);
    EXPECT_EQ(d.RadioGroup1.Height(), 176);
    EXPECT_EQ(d.SpinEditNum.Hint(), "Количество выборок");
    EXPECT_EQ(d.SpinEditNum.MinValue, 0);
    EXPECT_EQ(d.SpinEditNum.MaxValue, 50000);
    EXPECT_EQ(d.SpinEditNum.Value(), 100);
    EXPECT_TRUE(d.MemoData.VerticalScrollBar);
    EXPECT_TRUE(d.MemoData.Lines().empty());
    EXPECT_EQ(d.ButtonOK.Caption(), "Прочитать");
    EXPECT_TRUE(d.ButtonOK.Default);
    EXPECT_EQ(d.ButtonClose.Caption(), "Закрыть");
    EXPECT_EQ(d.ButtonClose.ButtonModalResult, ui::ModalResult::Cancel);
    EXPECT_EQ(d.SaveDialog1.DefaultExt, "txt");
    EXPECT_EQ(d.SaveDialog1.Filter, "текстовые(*.txt)|*.txt");
    const ui::Control* order[] = {&d.ButtonOK, &d.ButtonClose, &d.RadioGroup1, &d.SpinEditNum, &d.MemoData};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i]->TabOrder(), i) << order[i]->Name();
    for (const ui::Control* c : {(ui::Control*)&d.RadioGroup1, (ui::Control*)&d.SpinEditNum})
      EXPECT_TRUE(c->ShowHint()) << c->Name();
  });
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

TEST_F(ReadAdcDialog, CountZeroCreatesAnEmptyFileOpensAndClosesThePortAndSendsNothing) {
  form.ComboBoxBaudRate.SetItemIndex(3);  // 9600: the port takes it when it opens
  // Start is pressed beforehand so that Stop being down at the end can only come from the run.
  form.SpeedButtonStart.SetDown(true);
  RunDialog([&](TFormReadADC& d) { Read(d, "zero", 0, 0); });
  EXPECT_TRUE(std::filesystem::exists("zero.txt")) << "the default extension is added";
  EXPECT_EQ(FileText("zero.txt"), "");
  // Nothing is sent, so the new baud rate is the evidence that the port was really opened.
  EXPECT_EQ(com2.Settings().Baud, 9600);
  EXPECT_TRUE(form.SpeedButtonStop.Down()) << "ClosePort presses Stop";
  EXPECT_FALSE(com2.Opened());
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(ReadAdcDialog, EachChannelReadsItsObjectAndWritesOneDecimalLinePerSample) {
  // The object is 131 plus the channel: 0 gives 131, 3 gives 134 and 6 gives 137.
  const struct {
    int Channel;
    uint16_t Object;
  } cases[] = {{0, 131}, {3, 134}, {6, 137}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Object);
    Answer(c.Object, SampleReply(c.Object, 0x1234));
    // The port is shared by the rounds; without this the second round would count six writes
    // instead of three.
    com2.ClearWrites();
    RunDialog([&](TFormReadADC& d) {
      Read(d, "samples.txt", c.Channel, 3);
      EXPECT_EQ(d.MemoData.Lines(), (std::vector<std::string>{"4660", "4660", "4660"}));
    });
    EXPECT_EQ(FileText("samples.txt"), "4660\r\n4660\r\n4660\r\n");
    ASSERT_EQ(com2.Writes().size(), 3u);
    // The three requests are byte for byte the same: nothing in the frame alternates from one
    // sample to the next.
    for (const auto& w : com2.Writes()) EXPECT_EQ(w.Bytes, Request(c.Object));
    EXPECT_FALSE(com2.Opened());
  }
}

TEST_F(ReadAdcDialog, SecondSeriesAddsToTheMemoAndFillsOnlyItsOwnFile) {
  RunDialog([&](TFormReadADC& d) {
    // The largest 16-bit value shows that samples are unsigned: as a signed number it would be -1.
    Answer(131, SampleReply(131, 65535));
    Read(d, "first.txt", 0, 2);
    Answer(131, SampleReply(131, 7));
    Read(d, "second.txt", 0, 3);
    EXPECT_EQ(d.MemoData.Lines(), (std::vector<std::string>{"65535", "65535", "7", "7", "7"}));
  });
  EXPECT_EQ(FileText("first.txt"), "65535\r\n65535\r\n");
  EXPECT_EQ(FileText("second.txt"), "7\r\n7\r\n7\r\n");
}

// The samples change as the series runs: the plot gets each one as it arrives, the figures
// follow, and a new series starts a plot and figures of its own.
TEST_F(ReadAdcDialog, ThePlotAndTheFiguresFollowTheSeriesAsItArrives) {
  RunDialog([&](TFormReadADC& d) {
    EXPECT_EQ(d.LabelMin.Caption(), "Мин: ") << "no figures before a series";
    const uint16_t samples[] = {100, 140, 90, 130};
    Answer(131, SampleReply(131, samples[0]));
    for (size_t i = 1; i < std::size(samples); ++i)
      backend.When([&d, i] { return d.MemoData.Lines().size() == i; },
                   [this, i, &samples] { Answer(131, SampleReply(131, samples[i])); });
    backend.When([&d] { return d.MemoData.Lines().size() == 2; },
                 [&d] { EXPECT_EQ(d.PlotSamples.RowCount(), 2u) << "drawn as the samples arrive"; });
    Read(d, "samples.txt", 0, 4);
    ASSERT_EQ(d.PlotSamples.RowCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(d.PlotSamples.X(i), double(i + 1));
      EXPECT_EQ(d.PlotSamples.Value(i, 0), samples[i]);
    }
    EXPECT_EQ(d.PlotSamples.Series().front().Name, "Ia");
    const std::string mean = std::string("Среднее: 115") + platform::DecimalSeparator() + "0";
    EXPECT_EQ(d.LabelMin.Caption(), "Мин: 90");
    EXPECT_EQ(d.LabelMax.Caption(), "Макс: 140");
    EXPECT_EQ(d.LabelMean.Caption(), mean);
    EXPECT_EQ(d.LabelRange.Caption(), "Размах: 50");
    EXPECT_EQ(d.MemoData.Lines(), (std::vector<std::string>{"100", "140", "90", "130"})) << "the memo as before";
    Answer(134, SampleReply(134, 7));
    Read(d, "second.txt", 3, 1);
    EXPECT_EQ(d.PlotSamples.RowCount(), 1u);
    EXPECT_EQ(d.PlotSamples.Series().front().Name, "Ua");
    EXPECT_EQ(d.LabelRange.Caption(), "Размах: 0");
  });
  EXPECT_EQ(FileText("samples.txt"), "100\r\n140\r\n90\r\n130\r\n");
}

// Each sample's line is in the file as soon as it is shown; the close box and Esc end a long
// series after the sample in flight, leaving the file whole. The close box then closes the
// dialog, Esc leaves it open.
TEST_F(ReadAdcDialog, EachLineIsWrittenAsItComesAndTheCloseBoxOrEscEndsTheSeries) {
  const struct {
    const char* Name;
    bool CloseBox;
  } cases[] = {{"close box", true}, {"Esc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Answer(131, SampleReply(131, 12));
    std::string onDisk;
    size_t shown = 0;
    bool stillOpen = false;
    backend.When([this] { return app.ModalForm() && dynamic_cast<TFormReadADC*>(app.ModalForm()); },
                 [&, this] {
                   auto& d = *dynamic_cast<TFormReadADC*>(app.ModalForm());
                   backend.When([&d] { return d.MemoData.Lines().size() == 3; },
                                [&, this] {
                                  onDisk = FileText("long.txt");
                                  if (c.CloseBox)
                                    d.Close();
                                  else
                                    backend.Key(d, ui::VK_ESCAPE, ui::ShiftNone, &d.MemoData);
                                });
                   Read(d, "long.txt", 0, 50000);
                   shown = d.MemoData.Lines().size();
                   stillOpen = d.GetModalResult() == ui::ModalResult::None;
                   d.Close();
                 });
    app.ShowModal(std::make_unique<TFormReadADC>(form));
    EXPECT_EQ(onDisk, "12\r\n12\r\n12\r\n");
    EXPECT_GE(shown, 3u);
    EXPECT_LE(shown, 4u);
    std::string whole;
    for (size_t i = 0; i < shown; ++i) whole += "12\r\n";
    EXPECT_EQ(FileText("long.txt"), whole);
    EXPECT_EQ(stillOpen, !c.CloseBox);
    EXPECT_FALSE(com2.Opened());
  }
}

TEST_F(ReadAdcDialog, ExistingFileIsOverwritten) {
  // The old content is 33 bytes and the new one 3, so a file that was not truncated would show a
  // leftover tail.
  std::ofstream("old.txt", std::ios::binary) << "123456789\r\n123456789\r\n123456789\r\n";
  // A sample of zero is still a sample and gets its line.
  Answer(131, SampleReply(131, 0));
  RunDialog([&](TFormReadADC& d) { Read(d, "old.txt", 0, 1); });
  EXPECT_EQ(FileText("old.txt"), "0\r\n");
  EXPECT_TRUE(backend.MessageBoxes().empty()) << "no question";
}

TEST_F(ReadAdcDialog, RequestsThatBringNoSampleAddNoLineAndAreCountedAtTheEnd) {
  // 13 bytes end before the sample's high byte; 14 bytes hold it but end before the
  // checksum, and a wrong checksum is no sample either.
  const Bytes full = SampleReply(131, 0x0102);
  Bytes badChecksum = full;
  // Only the checksum byte changes. The sample bytes stay intact, so the checksum is the sole
  // ground for turning the reply down.
  badChecksum[14] ^= 0x01;
  RunDialog([&](TFormReadADC& d) {
    // The good series comes first so that a valid sample has already passed through the receive
    // buffer. A later series that looked at old bytes would then produce another 258.
    Answer(131, full);
    Read(d, "good.txt", 0, 1);
    Answer(131, Bytes(full.begin(), full.begin() + 13));
    Read(d, "short.txt", 0, 2);
    Answer(131, Bytes(full.begin(), full.begin() + 14));
    Read(d, "fourteen.txt", 0, 1);
    Answer(131, badChecksum);
    Read(d, "checksum.txt", 0, 1);
    // An empty list of replies makes the far end stay silent for this request.
    peer.Answer(Request(131), {});
    const int64_t before = clock.NowMs();
    Read(d, "silent.txt", 0, 3);
    // No wait before WaitReply: a 12 ms pause for 14 bytes at 19200 baud, then one 9 ms tick.
    EXPECT_EQ(clock.NowMs() - before, 3 * (12 + 9));
    // One line from five series: 0x0102 is 258, and the other four add nothing.
    EXPECT_EQ(d.MemoData.Lines(), (std::vector<std::string>{"258"}));
  });
  EXPECT_EQ(FileText("good.txt"), "258\r\n");
  EXPECT_EQ(FileText("short.txt"), "");
  EXPECT_EQ(FileText("fourteen.txt"), "");
  EXPECT_EQ(FileText("checksum.txt"), "");
  EXPECT_EQ(FileText("silent.txt"), "") << "old bytes of RxBuffer are never taken";
  // The good series shows no box, so the four boxes belong to the short, fourteen, checksum and
  // silent series in that order. There is one box per series, not one per lost sample.
  ASSERT_EQ(backend.MessageBoxes().size(), 4u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text, dialogs::MissingSamplesText(2, 2));
  EXPECT_EQ(backend.MessageBoxes()[0].Text, "Не получено выборок: 2 из 2");
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Чтение АЦП");
  EXPECT_EQ(backend.MessageBoxes()[1].Text, "Не получено выборок: 1 из 1");
  EXPECT_EQ(backend.MessageBoxes()[3].Text, "Не получено выборок: 3 из 3");
}

TEST_F(ReadAdcDialog, CancelledSaveDialogReadsAndWritesNothing) {
  RunDialog([&](TFormReadADC& d) {
    backend.AnswerSaveDialog(std::nullopt);
    app.Dispatch([&] { d.ButtonOK.Click(); });
  });
  EXPECT_TRUE(com2.Writes().empty());
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
    files.push_back(entry.path().filename().string());
  // The whole scratch directory is listed, so a sample file under an unexpected name would be
  // noticed too.
  EXPECT_EQ(files, std::vector<std::string>{"io_debug.txt"}) << "no sample file";
}

TEST_F(ReadAdcDialog, FileThatCannotBeCreatedLeavesThePortClosed) {
  RunDialog([&](TFormReadADC& d) { Read(d, "no/such/dir/x.txt", 0, 5); });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  // Only the beginning of the text is held fixed; the rest is free to differ.
  EXPECT_EQ(backend.MessageBoxes()[0].Text.rfind("I/O error", 0), 0u) << backend.MessageBoxes()[0].Text;
  EXPECT_EQ(backend.MessageBoxes()[0].Icon, ui::MessageIcon::Error);
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_FALSE(state.PortOpen);
}

TEST_F(ReadAdcDialog, PortThatCannotBeOpenedLeavesTheCreatedFileEmpty) {
  com2.FailOpen = true;
  RunDialog([&](TFormReadADC& d) { Read(d, "empty.txt", 0, 5); });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text.rfind("Ошибка подключения к СОМ-порту.\r\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists("empty.txt"));
  EXPECT_EQ(FileText("empty.txt"), "");
  EXPECT_TRUE(com2.Writes().empty());
}

TEST_F(ReadAdcDialog, ReadDuringARunningSeriesDoesNotStartAnother) {
  Answer(131, SampleReply(131, 1));
  RunDialog([&](TFormReadADC& d) {
    // The condition becomes true once the first of two requests is out, so the second click falls
    // in the middle of the series.
    backend.When([&] { return com2.Writes().size() == 1; },
                 [&] {
                   // If the click did start a series, it would take this answer and create
                   // nested.txt, which the check below would find.
                   backend.AnswerSaveDialog("nested.txt");
                   d.ButtonOK.Click();
                 });
    Read(d, "outer.txt", 0, 2);
  });
  // Both writes belong to the outer series.
  EXPECT_EQ(com2.Writes().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists("nested.txt"));
  EXPECT_EQ(FileText("outer.txt"), "1\r\n1\r\n");
}

}  // namespace
