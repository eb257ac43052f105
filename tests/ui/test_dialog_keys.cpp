// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Escape in every OK/Cancel dialog and in the one-button About and transfer windows:
// where the key is pressed decides whether the dialog is accepted, rejected or stays open. The
// dialogs with a grid keep Enter for their cells, so neither of their buttons is pressed by it; the
// others have OK as their default button. The transfer window's Cancel is never a default: only
// Escape and Space (or a click) end a transfer.
#include <QPushButton>
#include <functional>
#include <memory>

#include "dialog_fixture.h"
#include "model/band_setup.h"
#include "recording_prompter.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_radios.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/embedded_message_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/dialogs/model_info_dialog.h"
#include "ui/dialogs/optional_features_dialog.h"
#include "ui/dialogs/radio_channels_dialog.h"
#include "ui/dialogs/transfer_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"

namespace zr518::testing {
namespace {

// Presses one key on one control of a freshly opened dialog and checks whether the dialog was
// accepted, rejected or left open. Each row of the case table names a dialog, which Kind() looks
// up to get its factory and the object names of its buttons. The test then builds the dialog,
// shows it, waits until its window is active, moves the focus if the row asks for a button, and
// sends the key to whatever has the focus. The outcome is taken from the finished signal, so a
// dialog that never finishes counts as still open.
enum class Outcome { Accepted, Rejected, StillOpen };
// Where the key goes: the control that has the focus when the dialog opens, or a button.
enum class At { Start, Ok, Cancel };

// Turns an outcome into a word, so that a failed comparison prints "rejected" instead of a bare
// number. The final return is reached only by a value outside the enumerators.
const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Accepted:
      return "accepted";
    case Outcome::Rejected:
      return "rejected";
    case Outcome::StillOpen:
      return "still open";
  }
  return "?";
}

using MakeDialog = std::function<std::unique_ptr<QDialog>(Document&, Prompter&)>;

// One way to build a dialog plus the object names by which the test finds its buttons. A null name
// also guards the table: a case that asks for a button the dialog lacks fails at once.
struct DialogKind {
  const char* name;
  MakeDialog make;
  const char* ok;      // nullptr: the dialog has no OK button
  const char* cancel;  // nullptr: no Cancel button
};

// A read from a radio that never answers, with time-outs longer than any test: the transfer
// window stays up with its Cancel button until a key ends it.
std::unique_ptr<QDialog> SilentRadioTransfer(Document& document, Prompter& prompter) {
  // Static, so the radios outlive every dialog that uses their transports and are shared by all
  // the transfer cases.
  static SimulatedRadios radios;
  // Initialising a static runs the lambda on the first call only, so the fault is added once
  // although several cases build this dialog.
  static const bool silenced = [] {
    radios.radio(SimulatedPortName()).addFault(SimFault{SimFault::Kind::Silence, std::nullopt, 0});
    return true;
  }();
  EXPECT_TRUE(silenced);
  auto dialog = std::make_unique<TransferDialog>(Conversation::CloneRead, SimulatedPortName(),
                                                 radios.transports(), document.image(),
                                                 Language::English, prompter);
  LinkTiming timing;
  // 600'000 ms are ten minutes. With shorter limits a time-out could change the window before the
  // key does, and the case would no longer measure the key.
  timing.handshakeDeadlineMs = 600'000;
  timing.replyTimeoutMs = 600'000;
  // Set before the dialog is returned, and so before the test shows it.
  dialog->setTiming(timing);
  return dialog;
}

// Finds a kind by comparing the text of the name. The table is static because the caller gets a
// reference into it.
const DialogKind& Kind(std::string_view name) {
  static const DialogKind kinds[] = {
      {"embedded message",
       [](Document& d, Prompter& p) {
         return std::make_unique<EmbeddedMessageDialog>(d, p, Language::English);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"model info",
       [](Document& d, Prompter& p) {
         return std::make_unique<ModelInfoDialog>(d, p, Language::English, nullptr);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"channel",
       [](Document& d, Prompter& p) {
         return std::make_unique<ChannelEditDialog>(d, p, 1, Language::English);
       },
       objname::kChannelEditOk, objname::kChannelEditCancel},
      {"vfo",
       [](Document& d, Prompter& p) {
         return std::make_unique<VfoEditDialog>(d, p, Language::English);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"broadcast channels",
       [](Document& d, Prompter& p) {
         return std::make_unique<RadioChannelsDialog>(d, p, Language::English);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"optional features",
       [](Document& d, Prompter& p) {
         return std::make_unique<OptionalFeaturesDialog>(d, p, Language::English);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"memory map",
       [](Document& d, Prompter& p) {
         return std::make_unique<MemoryMapDialog>(d, p, Language::English);
       },
       objname::kDialogOk, objname::kDialogCancel},
      {"about",
       [](Document&, Prompter&) { return std::make_unique<AboutDialog>(Language::English); },
       objname::kAboutOk, nullptr},
      {"transfer", SilentRadioTransfer, nullptr, objname::kTransferCancel},
  };
  for (const DialogKind& kind : kinds)
    if (name == kind.name) return kind;
  // A misspelt name in the case table is reported here. The first kind is returned all the same,
  // so the reference stays valid and the test goes on, already marked as failed.
  ADD_FAILURE() << "no dialog " << name;
  return kinds[0];
}

// One row of the table: which dialog, where the focus is, which key is pressed and what should
// come of it.
struct Case {
  const char* dialog;
  At at;
  Qt::Key key;
  Outcome expected;
};

// The table holds the rules, and the loop applies the same steps to each row. An EXPECT that fails
// lets the remaining rows run, while a failed ASSERT ends the whole test.
TEST(DialogKeys, EnterAndEscapeAcceptRejectOrLeaveTheDialogOpen) {
  using enum Outcome;
  // clang-format off
  const Case cases[] = {
    {"embedded message",   At::Start,  Qt::Key_Return, Accepted},
    {"embedded message",   At::Start,  Qt::Key_Enter,  Accepted},
    {"embedded message",   At::Start,  Qt::Key_Escape, Rejected},
    {"embedded message",   At::Ok,     Qt::Key_Return, Accepted},
    {"embedded message",   At::Cancel, Qt::Key_Return, Rejected},
    {"model info",         At::Start,  Qt::Key_Return, Accepted},
    {"model info",         At::Start,  Qt::Key_Escape, Rejected},
    {"model info",         At::Ok,     Qt::Key_Return, Accepted},
    {"model info",         At::Cancel, Qt::Key_Return, Rejected},
    {"channel",            At::Start,  Qt::Key_Return, StillOpen},  // on to the next box
    {"channel",            At::Start,  Qt::Key_Escape, Rejected},
    {"channel",            At::Ok,     Qt::Key_Return, Accepted},
    {"channel",            At::Cancel, Qt::Key_Return, Rejected},
    {"vfo",                At::Start,  Qt::Key_Return, StillOpen},
    {"vfo",                At::Start,  Qt::Key_Escape, Rejected},
    {"vfo",                At::Ok,     Qt::Key_Return, Accepted},
    {"vfo",                At::Cancel, Qt::Key_Return, Rejected},
    {"broadcast channels", At::Start,  Qt::Key_Return, StillOpen},  // opens the cell editor
    {"broadcast channels", At::Start,  Qt::Key_Escape, Rejected},
    {"broadcast channels", At::Ok,     Qt::Key_Return, StillOpen},
    {"broadcast channels", At::Cancel, Qt::Key_Return, StillOpen},
    {"optional features",  At::Start,  Qt::Key_Return, StillOpen},  // on to the next list
    {"optional features",  At::Start,  Qt::Key_Escape, Rejected},
    {"optional features",  At::Ok,     Qt::Key_Return, StillOpen},
    {"optional features",  At::Cancel, Qt::Key_Return, StillOpen},
    {"memory map",         At::Start,  Qt::Key_Return, StillOpen},  // opens the byte editor
    {"memory map",         At::Start,  Qt::Key_Escape, Rejected},
    {"memory map",         At::Ok,     Qt::Key_Return, StillOpen},
    {"memory map",         At::Cancel, Qt::Key_Return, StillOpen},
    {"about",              At::Start,  Qt::Key_Return, Accepted},
    {"about",              At::Start,  Qt::Key_Enter,  Accepted},
    {"about",              At::Start,  Qt::Key_Escape, Rejected},
    {"about",              At::Ok,     Qt::Key_Return, Accepted},
    {"about",              At::Ok,     Qt::Key_Space,  Accepted},
    {"transfer",           At::Start,  Qt::Key_Return, StillOpen},
    {"transfer",           At::Start,  Qt::Key_Escape, Rejected},
    {"transfer",           At::Cancel, Qt::Key_Return, StillOpen},
    {"transfer",           At::Cancel, Qt::Key_Enter,  StillOpen},
    {"transfer",           At::Cancel, Qt::Key_Space,  Rejected},
  };
  // clang-format on
  for (const Case& c : cases) {
    const DialogKind& kind = Kind(c.dialog);
    // All rows share the same check lines, so the trace is what tells which dialog, key and
    // control a failure belongs to.
    SCOPED_TRACE(::testing::Message()
                 << c.dialog << ", key " << QKeySequence(c.key).toString().toStdString() << " on "
                 << (c.at == At::Start ? "the first control"
                     : c.at == At::Ok  ? "OK"
                                       : "Cancel"));
    // A new document for each row: an accepted dialog may write to it, and that must not carry
    // over into the next row.
    Document document;
    document.image() = DefaultImageForBand(0);
    document.setBandLimits(*BandLimitsForCode(0));
    RecordingPrompter prompter;  // answers OK to the model change's question
    std::unique_ptr<QDialog> dialog = kind.make(document, prompter);
    // Empty means that finished was never emitted. QDialog::result() could not tell this apart,
    // because it is 0 before any answer and QDialog::Rejected is 0 as well.
    std::optional<int> result;
    QObject::connect(dialog.get(), &QDialog::finished, dialog.get(),
                     [&result](int r) { result = r; });
    dialog->show();
    dialog->activateWindow();
    // QApplication::focusWidget() reports a widget only while one of the application's windows is
    // active, so everything below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QApplication::processEvents();

    // For At::Start the focus is left where the dialog itself puts it, because that choice is part
    // of what is tested.
    if (c.at != At::Start) {
      const char* name = c.at == At::Ok ? kind.ok : kind.cancel;
      // Catches a row that asks for a button the kind does not have, such as Cancel in the about
      // window.
      ASSERT_NE(name, nullptr);
      auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr);
      button->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      // If the button did not take the focus, the key would land on another control and the result
      // would say nothing about the button.
      ASSERT_EQ(QApplication::focusWidget(), button);
    }
    // The key goes to the focused widget, as a user's key would, and not straight to the dialog.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    // Qt::Key_Enter is the key on the numeric keypad and real events carry the keypad modifier
    // with it; Qt::Key_Return is the main key.
    QTest::keyClick(target, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QApplication::processEvents();

    const Outcome outcome = !result                        ? StillOpen
                            : *result == QDialog::Accepted ? Accepted
                                                           : Rejected;
    EXPECT_EQ(Name(outcome), std::string(Name(c.expected)));
    // A cross-check: the dialog has to be visible exactly when it has not finished.
    EXPECT_EQ(dialog->isVisible(), !result.has_value());
  }
}

}  // namespace
}  // namespace zr518::testing
