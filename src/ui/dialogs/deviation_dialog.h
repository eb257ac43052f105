// SPDX-License-Identifier: GPL-3.0-or-later
// The deviation tuning window frmdeviation, a service window: the QT deviation value of every
// tone of the nine band segments and the DQT value, edited in place, stored into the image by
// Apply, and read from or written to the radio on their own (rows 0x81..0x8A). A read changes
// the image only once all ten rows have arrived.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "edit/deviation_read.h"
#include "edit/deviation_table.h"
#include "link/link_session.h"
#include "model/document.h"
#include "model/text_table.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zr518 {

class CellValueEditor;
class Prompter;

class DeviationDialog : public QDialog {
  Q_OBJECT

 public:
  // portName and transports: the line the Read and Write buttons talk over.
  DeviationDialog(Document& document, Prompter& prompter, QString portName,
                  TransportFactory transports, Language language, QWidget* parent = nullptr);
  ~DeviationDialog() override;

  // Other timing than the radio's (tests).
  void setTiming(const LinkTiming& timing) { timing_ = timing; }

  // A committed edit differed from the text it replaced; stays set until the window closes.
  bool deviationChanged() const { return changed_; }
  // A conversation with the radio is running.
  bool transferRunning() const { return session_ != nullptr; }

  enum Button { Read = 0, Write = 1, Close = 2, Apply = 3 };

 Q_SIGNALS:
  // The image changed (Apply, a completed read): one undo step for the main window.
  void imageChanged();
  // A conversation ended, whichever way (tests wait for it).
  void transferEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildGrids(QWidget* frame);
  // LoadDeviationTables: the tables of the image's model digit, every grid and the DQT box.
  void loadTables();
  // ReloadDeviationGrids: the values again from the image, edits discarded.
  void reloadValues();
  void showTexts(const DeviationTexts& texts);
  DeviationTexts currentTexts() const;
  void paintCell(int segment, int column);
  // The segment whose grid shows the cell.
  int segmentOf(const QModelIndex& cell) const;
  bool cellTakesEdit(int segment, int column) const;
  // An edit's text into its cell, and into the cells that mirror the first segment's.
  void takeCellText(int segment, int column, const QString& typed);
  void commitDqt();
  // The question of Write and Apply when there are changes; false for Cancel.
  bool settleChanges();
  void applyToImage();
  void startTransfer(Conversation conversation);
  void endTransfer();
  void onFinished();
  // Whether a read may change the document's model digit: asked only when it would.
  ModelChange askModelChange();
  void onFailed(const TransferFailure& failure);
  void setBusy(bool busy, TextId label = TextId::NowReading);

  Document& document_;
  Prompter& prompter_;
  QString portName_;
  TransportFactory transports_;
  Language language_;
  LinkTiming timing_;
  const DeviationTables* tables_ = nullptr;
  bool changed_ = false;
  QString dqtOriginal_;
  LinkSession* session_ = nullptr;
  Conversation conversation_ = Conversation::DeviationRead;

  std::array<QTableWidget*, kDeviationSegments> grids_{};
  CellValueEditor* cellEditor_ = nullptr;
  QLineEdit* dqtBox_ = nullptr;
  QLabel* busyLabel_ = nullptr;
  std::array<QPushButton*, 4> buttons_{};
};

}  // namespace zr518
