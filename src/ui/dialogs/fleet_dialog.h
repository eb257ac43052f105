// SPDX-License-Identifier: GPL-3.0-or-later
// The Fleet Write window: the document's image into the radios on the ports ticked (and any
// number of simulated radios), each backed up, written with its own message and verified side by
// side, one row per radio with its state, progress and time left; Cancel stops them all, Save
// Report keeps what became of each. The document is only read.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "link/fleet_job.h"
#include "link/port_names.h"
#include "model/document.h"
#include "model/text_table.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace zr518 {

class Prompter;

class FleetDialog : public QDialog {
  Q_OBJECT

 public:
  // transports: the lines behind the port names, the simulated radios' "sim:1", "sim:2", ...
  // among them.
  FleetDialog(const Document& document, Prompter& prompter, TransportFactory transports,
              Language language, QWidget* parent = nullptr);
  ~FleetDialog() override;

  // Before Start: the link's timing (the tests shorten it), the back-up choice as the single
  // write has it and where back-ups go unless the user picks another folder.
  void setTiming(const LinkTiming& timing) { timing_ = timing; }
  void setBackUp(bool on, const QString& folder);
  // The back-up folder as the window shows it now (the user may have picked another).
  QString backUpFolder() const;

  // The job of the last Start (null before the first), and whether it still runs.
  const FleetJob* job() const { return job_.get(); }
  bool running() const;

  // The system's ports beyond COM1..COM4, asked every pollMs while the window is shown and no
  // job runs, so that a cable plugged in after the window opened is offered too. OtherSystemPorts
  // unless set (the tests give their own and ask more often).
  using PortSource = std::function<QList<SystemPort>()>;
  static constexpr int kPortPollMs = 1500;
  void setPortSource(PortSource source, int pollMs = kPortPollMs);

 Q_SIGNALS:
  // The job of the last Start has ended; every row shows its radio's result.
  void jobFinished();

 public Q_SLOTS:
  // Closing while radios are being written asks first; Yes stops every radio.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildPortList(QGridLayout* grid);
  void followPorts();
  void showPorts(const QList<ListedPort>& ports);
  void showPortPresent(QListWidgetItem* item, bool present) const;
  void updatePortPoll();
  void buildOptions(QGridLayout* grid);
  void buildTable();
  void widenColumns(int row);
  void buildButtons();
  QStringList chosenPorts() const;
  std::optional<FleetOptions> chosenOptions();
  void start();
  void addRow(int index);
  void showRow(int index);
  void showSummary();
  void finished();
  void setRunning(bool running);
  void chooseFolder();
  void saveReport();
  void warn(const QString& text);

  const Document& document_;
  Prompter& prompter_;
  TransportFactory transports_;
  Language language_;
  LinkTiming timing_;
  std::unique_ptr<FleetJob> job_;
  PortSource portSource_ = OtherSystemPorts;
  QTimer* portPoll_ = nullptr;

  QListWidget* ports_ = nullptr;
  QSpinBox* simulated_ = nullptr;
  QCheckBox* backUp_ = nullptr;
  QLineEdit* backUpFolder_ = nullptr;
  QPushButton* browse_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QLineEdit* message_ = nullptr;
  QSpinBox* firstUnit_ = nullptr;
  QSpinBox* retries_ = nullptr;
  QCheckBox* keepGoing_ = nullptr;
  QSpinBox* count_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* saveReport_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zr518
