// SPDX-License-Identifier: GPL-3.0-or-later
// The optional features dialog frmOptFeatures: the radio's general settings on two tab pages,
// stored on OK. The power-on message and the pin follow their own key rules.
#pragma once

#include <QDialog>
#include <array>

#include "edit/option_features.h"
#include "model/document.h"
#include "model/text_table.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zr518 {

class Prompter;

class OptionalFeaturesDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the settings of the image; only OK writes them back.
  OptionalFeaturesDialog(Document& document, Prompter& prompter, Language language,
                         QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildFirstPage(QWidget* page);
  void buildSecondPage(QWidget* page);
  void showSettings();
  OptionFeatures collect() const;
  void onMessageModeChosen(int mode);
  void onPasswordClicked(bool checked);
  void onPinLeft();
  // Text 1644 with the focus put into the pin box; true when the pin stops OK or Cancel.
  bool refuseIncompletePin();
  void store();
  void cancel();
  bool filterTextKey(QLineEdit* box, QKeyEvent* key);
  void pasteInto(QLineEdit* box);

  Document& document_;
  Prompter& prompter_;
  Language language_;
  OptionFeatures opened_;  // as read at opening: the hidden work mode and the stored texts
  bool warningPin_ = false;

  QTabWidget* tabs_ = nullptr;
  QComboBox* scramblerGroup_ = nullptr;
  QComboBox* squelchLevel_ = nullptr;
  QComboBox* timeOutTimer_ = nullptr;
  QComboBox* autoPowerOff_ = nullptr;
  QComboBox* scanMode_ = nullptr;
  QComboBox* keyLock_ = nullptr;
  QComboBox* voxGain_ = nullptr;
  QComboBox* voxDelay_ = nullptr;
  QCheckBox* voxInhibit_ = nullptr;
  QComboBox* workMode_ = nullptr;
  QComboBox* batterySave_ = nullptr;
  QComboBox* beepTone_ = nullptr;
  QComboBox* rogerTone_ = nullptr;
  QComboBox* lamp_ = nullptr;
  QComboBox* channelDisplay_ = nullptr;
  QCheckBox* receiverInhibit_ = nullptr;
  QComboBox* messageMode_ = nullptr;
  QLineEdit* powerOnMessage_ = nullptr;
  QCheckBox* password_ = nullptr;
  QLineEdit* pin_ = nullptr;
};

}  // namespace zr518
