// SPDX-License-Identifier: GPL-3.0-or-later
// The model information dialog: the question before a change, the offer to save unsaved work,
// and the change itself checked in the image and the document.
#include <QPushButton>

#include "dialog_fixture.h"
#include "edit/model_change.h"
#include "model/channel_table.h"
#include "ui/dialogs/model_info_dialog.h"

namespace zr518::testing {
namespace {

// Each test prepares the fixture's document, builds a ModelInfoDialog on it, works its widgets and
// then compares image bytes, band limits and the dialog's result. The dialog asks through the
// scripted prompter and calls back into the fixture for the save offer: the callback counts into
// offers and returns keepGoing, which decides whether the change goes on. The usual order is load,
// open, choose, queue an answer, ok, because the question is answered while the click is still
// being handled.
class ModelInfoTest : public DialogTest {
 protected:
  // Replaces the dialog of an earlier call, so a list returned before that is no longer valid. The
  // callback reads keepGoing when it runs, so a test may set it up to the moment it calls ok().
  QComboBox* open(Language language = Language::English) {
    dialog = std::make_unique<ModelInfoDialog>(document, prompter, language, [this] {
      ++offers;
      return keepGoing;
    });
    Show(*dialog);
    return Child<QComboBox>(*dialog, "cboModelType");
  }
  // A saved document of the band with channels at the given frequencies.
  void load(int bandCode, std::initializer_list<Freq> channels) {
    // Channels are numbered from 1 in the order given; an empty list leaves the default image of
    // the band. Frequencies count in units of 10 Hz, so 14500000 is 145.00000 MHz.
    RadioImage image = DefaultImageForBand(bandCode);
    int n = 1;
    for (const Freq f : channels) {
      Channel(image, n).setRxFreq(f);
      Channel(image, n).setOffsetFreq(0);
      Channel(image, n).setByte(12, 0x02);
      Channel(image, n).setByte(13, 0x00);
      SetChannelInUse(image, n++, true);
    }
    // The file name matters: tests tell a reset name, Untitled, from this one.
    document.adoptImage(image, "/data/club.dat");
  }
  void choose(QComboBox* list, int entry) {
    // Real arrow keys make the combo box report a user's choice, which setCurrentIndex would not
    // do in full. The entry must exist, since the loops end only on reaching it.
    list->setFocus();
    while (list->currentIndex() < entry) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > entry) QTest::keyClick(list, Qt::Key_Up);
  }
  void ok() { Child<QPushButton>(*dialog, "cmdOK")->click(); }

  std::unique_ptr<ModelInfoDialog> dialog;
  int offers = 0;
  bool keepGoing = true;
};

TEST_F(ModelInfoTest, OkWithoutAChoiceAsksAndStillResetsTheVfoAndTheFileName) {
  load(0, {14500000});
  Vfo(document.image()).setRxFreq(15000000);
  // Makes the moved VFO part of the unmodified state, so a later difference can come only from the
  // dialog.
  document.takeSnapshot();
  QComboBox* list = open();
  EXPECT_EQ(dialog->windowTitle(), "Model Information");
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->itemText(0), " VHF  136-174MHz");
  EXPECT_EQ(list->itemText(4), " UHF4 430-520MHz");
  EXPECT_EQ(list->currentIndex(), 0);
  prompter.answers = {QMessageBox::Ok};
  ok();
  ASSERT_EQ(prompter.prompts.size(), 1u);
  const Prompt& question = prompter.prompts[0];
  EXPECT_EQ(question.text, "The Data will be changed!");
  EXPECT_EQ(question.title, "warning");
  EXPECT_EQ(question.icon, QMessageBox::Warning);
  EXPECT_EQ(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  // The save offer is made even though the list still stands on the band that was loaded.
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(dialog->changed());
  // The VFO goes from 150 MHz to 136 MHz, the low end of the band, while channel 1 survives
  // because the band is the same.
  EXPECT_EQ(Vfo(document.image()).rxFreq(), 13600000);
  EXPECT_TRUE(IsChannelInUse(document.image(), 1));
  EXPECT_EQ(document.currentFileName(), "Untitled");
  EXPECT_FALSE(document.isModified());
}

TEST_F(ModelInfoTest, ChangingTheVariantReplacesTheImage) {
  load(0, {14500000});
  QComboBox* list = open();
  choose(list, 2);
  prompter.answers = {QMessageBox::Ok};
  ok();
  // Built from the default image alone, so the comparison also fails if anything of the loaded VHF
  // image is carried over.
  RadioImage expected = DefaultImageForBand(2);
  ApplyBandChange(expected, {400, 470});
  EXPECT_EQ(document.image(), expected);
  EXPECT_EQ(document.image().byte(0x810), 130);
  EXPECT_EQ(document.bandLimits(), (BandLimits{400, 470}));
  EXPECT_EQ(document.caption(), "ZR518 [400-470 MHz] [File Name: Untitled]");
}

TEST_F(ModelInfoTest, ChangingTheUhfBandKeepsChannelsInsideIt) {
  load(2, {41000000, 44000000, 46900000});
  QComboBox* list = open();
  EXPECT_EQ(list->currentIndex(), 2);
  choose(list, 4);
  prompter.answers = {QMessageBox::Ok};
  ok();
  // From 400-470 to 430-520 MHz, 410 MHz falls below the new band and its channel is dropped; 440
  // and 469 MHz lie inside and stay.
  EXPECT_FALSE(IsChannelInUse(document.image(), 1));
  EXPECT_TRUE(IsChannelInUse(document.image(), 2));
  EXPECT_TRUE(IsChannelInUse(document.image(), 3));
  EXPECT_EQ(document.image().byte(0xD07), 4);
  EXPECT_EQ(document.bandLimits(), (BandLimits{430, 520}));
}

TEST_F(ModelInfoTest, AnUnknownBandCodeOpensAsVhf) {
  load(0, {});
  // The list has entries 0 to 4, so code 7 matches none and entry 0 is shown. OK then writes the
  // shown entry's code over the 7.
  document.image().setByte(0xD07, 7);
  QComboBox* list = open();
  EXPECT_EQ(list->currentText(), " VHF  136-174MHz");
  EXPECT_EQ(dialog->limits(), (BandLimits{136, 174}));
  prompter.answers = {QMessageBox::Ok};
  ok();
  EXPECT_EQ(document.image().byte(0xD07), 0);
}

TEST_F(ModelInfoTest, DecliningLeavesTheImageUntouched) {
  load(2, {44000000});
  // Away from the band's low end, so that a VFO reset slipping through would show in the
  // comparison.
  Vfo(document.image()).setRxFreq(45000000);
  const RadioImage before = document.image();
  struct Case {
    const char* what;
    QMessageBox::StandardButton answer;
    bool keepGoing;
    int offers;
  };
  // The offer counts fix the order: Cancel in the question ends the matter before the save offer
  // (0), while Ok leads on to it (1).
  const Case cases[] = {{"Cancel in the question", QMessageBox::Cancel, true, 0},
                        {"the save offer cancelled", QMessageBox::Ok, false, 1}};
  for (const Case& c : cases) {
    offers = 0;
    keepGoing = c.keepGoing;
    QComboBox* list = open();
    choose(list, 0);
    prompter.answers = {c.answer};
    ok();
    EXPECT_EQ(offers, c.offers) << c.what;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.what;
    EXPECT_FALSE(dialog->changed()) << c.what;
    // The list had been moved to entry 0; a declined change must put it back, or the dialog would
    // show a band the document does not have.
    EXPECT_EQ(list->currentIndex(), 2) << c.what;
    EXPECT_EQ(dialog->limits(), (BandLimits{400, 470})) << c.what;
    EXPECT_EQ(document.image(), before) << c.what;
  }
  QComboBox* list = open();
  choose(list, 1);
  Child<QPushButton>(*dialog, "cmdCancel")->click();
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(document.currentFileName(), "/data/club.dat") << "the main window resets the name";
}

TEST_F(ModelInfoTest, BothLanguagesShowEveryTextInFull) {
  for (const Language language : {Language::English, Language::Chinese}) {
    open(language);
    ExpectNothingClipped(*dialog);
  }
  // The loop ended with Chinese, and that dialog is still open for these checks.
  EXPECT_EQ(dialog->windowTitle(), "机型信息");
  prompter.answers = {QMessageBox::Cancel};
  ok();
  EXPECT_EQ(prompter.prompts[0].title, "警告");
  EXPECT_EQ(prompter.prompts[0].text, "信道数据将被更新!");
}

}  // namespace
}  // namespace zr518::testing
