// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+letter keys: within one menu, one dialog or the window itself no two entries share a
// letter where one of them is ours. The radio maker's own texts keep their letters (an owner's
// hands know them); the entries this program adds must take free ones.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <functional>
#include <map>

#include "dialog_fixture.h"
#include "model/band_setup.h"
#include "shell_fixture.h"
#include "ui/common/help_window.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/backups_dialog.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/embedded_message_dialog.h"
#include "ui/dialogs/fleet_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/dialogs/model_info_dialog.h"
#include "ui/dialogs/optional_features_dialog.h"
#include "ui/dialogs/radio_channels_dialog.h"
#include "ui/dialogs/transfer_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"

namespace zr518::testing {
namespace {

// Entries of the table numbered from here on are this program's own texts.
constexpr int kFirstOwnText = 1700;
constexpr int kLastText = 9999;

// The letter after a single "&" ("&&" is a literal ampersand), upper case; none without one.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

// A table text as a pattern: its %1..%9 stand for anything.
bool MatchesTableText(const QString& shown, int id, Language language) {
  const QString text = UiText(id, language);
  if (!text.contains(QLatin1Char('%'))) return shown == text;
  QString pattern = QRegularExpression::escape(text);
  static const QRegularExpression kArgument(QStringLiteral("%[1-9]"));
  pattern.replace(kArgument, QStringLiteral(".*"));
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(shown).hasMatch();
}

// The maker's texts: the table's entries below kFirstOwnText and the fixed texts of the channel
// context menu. Everything else (our table entries, the recent files, port paths) is ours.
bool IsMakersText(const QString& shown, Language language) {
  for (const char* fixed : {"&Copy", "&Paste", "Clear", "&Delete", "&Insert"}) {
    if (shown == QLatin1String(fixed)) return true;
  }
  for (int id = 0; id < kFirstOwnText; ++id) {
    if (HasText(id) && MatchesTableText(shown, id, language)) return true;
  }
  return false;
}

bool IsOwnText(const QString& shown, Language language) {
  if (IsMakersText(shown, language)) return false;
  for (int id = kFirstOwnText; id <= kLastText; ++id) {
    if (HasText(id) && MatchesTableText(shown, id, language)) return true;
  }
  return true;
}

// The clashes among the texts of one menu or dialog, one line each.
std::vector<std::string> Clashes(const std::string& where, const QStringList& texts,
                                 Language language) {
  std::map<QChar, QStringList> byLetter;
  for (const QString& text : texts) {
    const QChar letter = Mnemonic(text);
    if (!letter.isNull()) byLetter[letter].append(text);
  }
  std::vector<std::string> found;
  for (const auto& [letter, users] : byLetter) {
    if (users.size() < 2) continue;
    const bool ours = std::any_of(users.begin(), users.end(),
                                  [&](const QString& t) { return IsOwnText(t, language); });
    if (ours) found.push_back(where + ": " + users.join(QStringLiteral(" / ")).toStdString());
  }
  return found;
}

QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts.append(action->text());
  }
  return texts;
}

// What carries an Alt+letter inside a widget: buttons, labels, frames and tabs.
QStringList ControlTexts(const QWidget& widget) {
  QStringList texts;
  for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>())
    texts.append(button->text());
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) texts.append(label->text());
  }
  for (const QGroupBox* frame : widget.findChildren<QGroupBox*>()) texts.append(frame->title());
  for (const QTabBar* tabs : widget.findChildren<QTabBar*>()) {
    for (int i = 0; i < tabs->count(); ++i) texts.append(tabs->tabText(i));
  }
  return texts;
}

class MnemonicWalk : public ShellTest, public ::testing::WithParamInterface<Language> {};

TEST_P(MnemonicWalk, NoOwnEntryTakesALetterInUse) {
  const Language language = GetParam();
  const char* languageName = language == Language::Chinese ? "zh " : "en ";
  MainWindow& w = start();
  w.setServiceMode(true);
  w.switchLanguage(language);
  std::vector<std::string> clashes;
  const auto add = [&](const std::string& where, const QStringList& texts) {
    const std::vector<std::string> found = Clashes(languageName + where, texts, language);
    clashes.insert(clashes.end(), found.begin(), found.end());
  };

  // The menu bar's titles share the window's Alt+letters with its buttons.
  QStringList windowTexts = ControlTexts(*w.centralWidget());
  for (const QAction* title : w.menuBar()->actions()) windowTexts.append(title->text());
  add("main window", windowTexts);
  int menus = 0;
  for (const QMenu* menu : w.findChildren<QMenu*>()) {
    add("menu " + menu->title().toStdString() + " (" + menu->objectName().toStdString() + ")",
        MenuTexts(*menu));
    ++menus;
  }
  EXPECT_GE(menus, 8) << "the walk missed menus";

  // Every dialog of the window, built as the window builds it.
  Document& doc = document;
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
      {"channel", [&] { return std::make_unique<ChannelEditDialog>(doc, prompter, 1, language); }},
      {"vfo", [&] { return std::make_unique<VfoEditDialog>(doc, prompter, language); }},
      {"options",
       [&] { return std::make_unique<OptionalFeaturesDialog>(doc, prompter, language); }},
      {"radio", [&] { return std::make_unique<RadioChannelsDialog>(doc, prompter, language); }},
      {"message", [&] { return std::make_unique<EmbeddedMessageDialog>(doc, prompter, language); }},
      {"memory map", [&] { return std::make_unique<MemoryMapDialog>(doc, prompter, language); }},
      {"model",
       [&] {
         return std::make_unique<ModelInfoDialog>(doc, prompter, language, [] { return true; });
       }},
      {"deviation",
       [&] {
         return std::make_unique<DeviationDialog>(doc, prompter, QString(),
                                                  simulatedRadio.transports(), language);
       }},
      {"transfer",
       [&] {
         return std::make_unique<TransferDialog>(Conversation::CloneRead, QString(),
                                                 simulatedRadio.transports(), doc.image(), language,
                                                 prompter);
       }},
      {"fleet",
       [&] {
         return std::make_unique<FleetDialog>(doc, prompter, simulatedRadio.transports(), language);
       }},
      {"about", [&] { return std::make_unique<AboutDialog>(language); }},
      // With no folder: its list is empty, its buttons and texts are all there.
      {"back-ups",
       [&] { return std::make_unique<BackUpsDialog>(doc, prompter, QStringList(), language); }},
      {"help", [&] { return std::make_unique<HelpWindow>(prompter, language, nullptr); }},
  };
  for (const auto& [name, make] : dialogs) {
    const std::unique_ptr<QWidget> dialog = make();
    add(name + " dialog", ControlTexts(*dialog));
  }
  EXPECT_TRUE(clashes.empty()) << ::testing::PrintToString(clashes);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MnemonicWalk,
                         ::testing::Values(Language::English, Language::Chinese));

TEST(MnemonicCheck, FindsAClashOnlyWhereOneEntryIsOurs) {
  // The walk's own rule, on texts of the table: two maker's texts may share a letter (Model and
  // Model Information are in different menus, but the rule must not flag them anyway); the old
  // "&Redo" beside "&RADIO" is what the walk is there to catch.
  const Language en = Language::English;
  EXPECT_TRUE(
      Clashes("m", {QStringLiteral("&Model"), QStringLiteral("&Model Information")}, en).empty());
  EXPECT_EQ(Clashes("m", {QStringLiteral("&RADIO"), QStringLiteral("&Redo")}, en).size(), 1U);
  EXPECT_EQ(Clashes("m", {QStringLiteral("&RADIO"), QStringLiteral("&Redo: %1")}, en).size(), 1U);
  EXPECT_TRUE(
      Clashes("m", {QStringLiteral("Fish && &Chips"), QStringLiteral("&&Redo")}, en).empty());
  EXPECT_TRUE(IsMakersText(QStringLiteral("&RADIO"), en));
  EXPECT_TRUE(IsOwnText(QStringLiteral("Re&do"), en));
  EXPECT_TRUE(IsOwnText(QStringLiteral("&1 /tmp/a.dat"), en));
}

}  // namespace
}  // namespace zr518::testing
