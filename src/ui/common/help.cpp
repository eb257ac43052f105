// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace zr518 {
namespace {

// Turns a help context into a place in the manual and makes that place reachable, either inside
// the program or in the desktop's browser. HelpTopic looks the context up in a table of ranges and
// gives a topic string, a page name with an optional anchor, which the URL functions take as
// input. HelpResourceUrl points straight at the compiled-in page, while HelpFileUrl first has
// ExtractHelp copy the pages to HelpFolder and then builds a file URL. OpenHelpInWebBrowser hands
// that file URL to the desktop.
struct TopicRange {
  // Both ends are inclusive and compared by enumerator value, so a row covers whatever HelpContext
  // declares between them; reordering or inserting enumerators can change what a row matches.
  HelpContext first;
  HelpContext last;
  const char* anchor;
};

// The manual's anchor of each context: the menus, the channel menu, the VFO row, the grid.
// clang-format off
constexpr TopicRange kTopics[] = {
    {HelpContext::FileMenu,            HelpContext::FileMenu,         "file-menu"},
    {HelpContext::FileNew,             HelpContext::FileNew,          "new"},
    {HelpContext::FileOpen,            HelpContext::FileOpen,         "open"},
    {HelpContext::FileSave,            HelpContext::FileSave,         "save"},
    {HelpContext::FileSaveAs,          HelpContext::FileSaveAs,       "save-as"},
    {HelpContext::FileExit,            HelpContext::FileExit,         "exit"},
    {HelpContext::ModelMenu,           HelpContext::ModelMenu,        "model"},
    {HelpContext::ModelInfo,           HelpContext::ModelInfo,        "model"},
    {HelpContext::EditMenu,            HelpContext::EditMenu,         "edit-menu"},
    {HelpContext::OptionalFeatures,    HelpContext::OptionalFeatures, "optional-features"},
    {HelpContext::BroadcastRadio,      HelpContext::BroadcastRadio,   "broadcast-radio"},
    {HelpContext::EmbeddedMessage,     HelpContext::EmbeddedMessage,  "embedded-message"},
    {HelpContext::ProgramMenu,         HelpContext::ProgramMenu,      "program"},
    {HelpContext::ProgramRead,         HelpContext::ProgramRead,      "read"},
    {HelpContext::ProgramWrite,        HelpContext::ProgramWrite,     "write"},
    {HelpContext::FleetWrite,          HelpContext::FleetWrite,       "fleet"},
    {HelpContext::ProgramBackUps,      HelpContext::ProgramBackUps,   "back-ups"},
    {HelpContext::PortMenu,            HelpContext::PortMenu,         "port"},
    {HelpContext::LanguageMenu,        HelpContext::LanguageMenu,     "language"},
    {HelpContext::ChannelCopy,         HelpContext::ChannelInsert,    "channel-list"},
    {HelpContext::VfoReceiveFrequency, HelpContext::VfoDecode,        "vfo"},
    {HelpContext::GridReceiveFrequency, HelpContext::GridScan,        "channels"},
    {HelpContext::GridAllColumns,      HelpContext::GridAllColumns,   "all-columns"},
    {HelpContext::ChannelEditDialog,   HelpContext::ChannelEditDialog, "channel-edit"},
    {HelpContext::VfoEditDialog,       HelpContext::VfoEditDialog,    "vfo-edit"},
    {HelpContext::DeviationWindow,     HelpContext::DeviationWindow,  "deviation"},
    {HelpContext::MemoryMapWindow,     HelpContext::MemoryMapWindow,  "memory-map"},
};
// clang-format on

}  // namespace

QString HelpTopic(HelpContext context, Language language) {
  QString page = language == Language::Chinese ? QStringLiteral("manual_zh.html")
                                               : QStringLiteral("manual.html");
  // The first matching row wins. ProgramRead in a language other than Chinese gives
  // "manual.html#read".
  for (const TopicRange& topic : kTopics) {
    if (context >= topic.first && context <= topic.last) {
      return page + QLatin1Char('#') + QLatin1String(topic.anchor);
    }
  }
  return page;
}

QString HelpFolder() {
  // Only the path is built here; ExtractHelp creates the folder.
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
}

bool ExtractHelp(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  // One page that fails does not stop the loop: the remaining pages are still written, and the
  // result is false.
  bool ok = true;
  // Without the Subdirectories flag only files directly under :/help are visited, so the bare file
  // name is enough for the target.
  QDirIterator it(QStringLiteral(":/help"), QDir::Files);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = folder + QLatin1Char('/') + it.fileName();
    QFile in(source);
    QFile out(target);
    // Rewritten every time, so the pages always match the program that shows them.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(in.readAll()) < 0) {
      ok = false;
    }
  }
  return ok;
}

// The topic is parsed as part of the URL text, so its "#" starts the fragment without being split
// off.
QUrl HelpResourceUrl(const QString& topic) { return QUrl(QStringLiteral("qrc:/help/") + topic); }

QUrl HelpFileUrl(const QString& topic) {
  const QString folder = HelpFolder();
  if (!ExtractHelp(folder)) return {};
  const qsizetype hash = topic.indexOf(QLatin1Char('#'));
  // fromLocalFile takes its argument as a path, where "#" would count as part of the file name, so
  // the anchor is set separately. For "manual.html#read" hash is 11: the file is "manual.html" and
  // the fragment "read".
  QUrl url =
      QUrl::fromLocalFile(folder + QLatin1Char('/') + topic.left(hash < 0 ? topic.size() : hash));
  if (hash >= 0) url.setFragment(topic.mid(hash + 1));
  return url;
}

bool OpenHelpInWebBrowser(const QString& topic) {
  const QUrl url = HelpFileUrl(topic);
  // An empty URL from a failed extraction stops here, before the desktop is asked.
  return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

}  // namespace zr518
