// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Back-ups...: the back-ups taken before writes (the write's and the fleet's), the
// newest first, with the date and time, the radio's model and band and the channels in use. Open
// hands the chosen file back to the window; Compare with Document shows in words what differs
// between the back-up and the document, as zr518-cli diff does.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/text_table.h"

namespace zr518 {

class Prompter;

// One back-up file as the list shows it.
struct BackUpInfo {
  QString path;
  QDateTime taken;  // from the name the back-up was given, else the file's time
  bool readable = false;
  QString model;     // identification, model digit and band ("ZR 5301 136-174 MHz")
  int channels = 0;  // channels in use
};

// The data files named ZR518-backup-*.dat in the folders, the newest first.
std::vector<BackUpInfo> FindBackUps(const QStringList& folders);

class BackUpsDialog : public QDialog {
  Q_OBJECT

 public:
  // Object name objname::kBackUpsDialog. The document is only read.
  BackUpsDialog(const Document& document, Prompter& prompter, const QStringList& folders,
                Language language, QWidget* parent = nullptr);
  ~BackUpsDialog() override;

  // The back-up Open chose (the dialog was accepted), else empty.
  QString chosenFile() const;
  // The lines Compare with Document shows for the back-up: the differences from the back-up to
  // the document, or the one line that says they are the same.
  QStringList differences(const QString& path) const;

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
