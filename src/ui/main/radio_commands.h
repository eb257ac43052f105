// SPDX-License-Identifier: GPL-3.0-or-later
// Read from Radio and Write to Radio as the main window runs them: the port probe, the VFO
// checks before a write, the confirmations and the transfer window. A read replaces the document
// only when it has completed. A write runs the one write sequence: a back-up read first when
// chosen (kept in the back-up store), the write, and a read-back that compares the rows written.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <optional>

#include "link/link_session.h"
#include "link/write_sequence.h"
#include "model/document.h"
#include "model/text_table.h"
#include "ui/main/link_settings.h"

class QWidget;

namespace zr518 {

class Prompter;
class TransferDialog;

class RadioCommands : public QObject {
  Q_OBJECT

 public:
  // The port and the back-up and verify choices are read from link when a command starts.
  RadioCommands(Document& document, Prompter& prompter, const LinkSettings& link,
                TransportFactory transports, QWidget* window,
                Language language = Language::English);

  void setLanguage(Language language) { language_ = language; }
  // The link's timing for the transfers (the tests shorten it).
  void setTiming(const LinkTiming& timing) { timing_ = timing; }
  const LinkTiming& timing() const { return timing_; }
  // The lines behind the port names (the deviation window talks over them too).
  const TransportFactory& transports() const { return transports_; }

  // Where the back-ups go: "backups" in the user's data folder unless set (tests).
  QString backUpFolder() const;
  void setBackUpFolder(const QString& folder) { backUpFolder_ = folder; }
  // The file the last back-up went to, empty before the first.
  QString lastBackUp() const { return lastBackUp_; }
  // What the radio holds after the last write that reached it ("the radio is half-written: 73
  // of 238 rows"), empty before the first.
  QString radioState() const { return radioState_; }

  // True when a read completed and the document now holds the radio's image.
  bool readFromRadio();
  // True when a write completed.
  bool writeToRadio();

 Q_SIGNALS:
  // A completed read replaced the image: the views redraw.
  void documentReplaced();
  void captionChanged();

 private:
  bool confirm(TextId first);
  // Tells the user what became of a write the transfer window has not told; true when it
  // succeeded.
  bool reportWrite(const WriteResult& result);
  void tell(QMessageBox::Icon icon, const QString& text, const QString& detail = {});
  // Probes the port; false (after telling the user) when it cannot be used.
  bool portUsable(const QString& portName);

  Document& document_;
  Prompter& prompter_;
  const LinkSettings& link_;
  QWidget* window_;
  Language language_;
  TransportFactory transports_;
  LinkTiming timing_;
  QString backUpFolder_;
  QString lastBackUp_;
  QString radioState_;
};

}  // namespace zr518
