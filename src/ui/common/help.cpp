#include "ui/common/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace zr518 {
namespace {

struct TopicRange {
  int first;
  int last;
  const char* anchor;
};

// Context numbers of the menus, the VFO row, the grid columns and the channel menu.
constexpr TopicRange kTopics[] = {
    {2, 2, "file-menu"},
    {2100, 2100, "new"},
    {2200, 2200, "open"},
    {2300, 2300, "save"},
    {2400, 2400, "save-as"},
    {2600, 2600, "exit"},
    {3, 3, "model"},
    {3100, 3100, "model"},
    {4, 4, "edit-menu"},
    {4100, 4100, "optional-features"},
    {4300, 4300, "broadcast-radio"},
    {4400, 4400, "embedded-message"},
    {5, 5, "program"},
    {5100, 5100, "read"},
    {5200, 5200, "write"},
    {6, 6, "port"},
    {7, 7, "language"},
    {1001, 1005, "channel-list"},
    {7001, 7005, "vfo"},
    {7007, 7012, "channels"},
};

}  // namespace

QString HelpTopic(int helpContext, Language language) {
  const QString page = language == Language::Chinese ? QStringLiteral("manual_zh.html")
                                                     : QStringLiteral("manual.html");
  for (const TopicRange& topic : kTopics) {
    if (helpContext >= topic.first && helpContext <= topic.last) {
      return page + QLatin1Char('#') + QLatin1String(topic.anchor);
    }
  }
  return page;
}

QString HelpFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
}

bool ExtractHelp(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  bool ok = true;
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

QUrl HelpUrl(int helpContext, Language language) {
  const QString folder = HelpFolder();
  if (!ExtractHelp(folder)) return {};
  const QString topic = HelpTopic(helpContext, language);
  const qsizetype hash = topic.indexOf(QLatin1Char('#'));
  QUrl url =
      QUrl::fromLocalFile(folder + QLatin1Char('/') + topic.left(hash < 0 ? topic.size() : hash));
  if (hash >= 0) url.setFragment(topic.mid(hash + 1));
  return url;
}

bool ShowHelp(int helpContext, Language language) {
  const QUrl url = HelpUrl(helpContext, language);
  return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

}  // namespace zr518
