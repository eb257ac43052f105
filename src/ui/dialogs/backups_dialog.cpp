// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/backups_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/text_ids.h"
#include "storage/backup_store.h"
#include "storage/data_file.h"
#include "storage/image_diff.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {

namespace {

// Offers the stored back-up files for opening or for comparing with the document. The constructor
// builds the widgets and then fills them from FindBackUps, and from then on a table row and an
// index into backUps mean the same file. Open and Compare both start from currentPath, which turns
// the current row back into a path. Open keeps that path in chosen and accepts the dialog, so the
// caller reads it afterwards and does the loading itself. Compare loads the file on the spot and
// shows the differences in a second modal window, leaving this one open.
enum Column { kColumnDate, kColumnTime, kColumnModel, kColumnChannels, kColumnFile, kColumns };

}  // namespace

// The order of the result is the order BackUpStore::List returns, since nothing is sorted here.
// Folder names go out through QFile::encodeName and file paths come back through
// QFile::decodeName, so names outside ASCII keep the file system's encoding in both directions.
std::vector<BackUpInfo> FindBackUps(const QStringList& folders) {
  std::vector<std::string> paths;
  for (const QString& folder : folders) paths.push_back(QFile::encodeName(folder).toStdString());
  std::vector<BackUpInfo> found;
  for (const BackUpEntry& entry : BackUpStore::List(paths)) {
    BackUpInfo info;
    info.path = QFile::decodeName(QByteArray::fromStdString(entry.path));
    info.taken = QDateTime(QDate(entry.taken.year, entry.taken.month, entry.taken.day),
                           QTime(entry.taken.hour, entry.taken.minute, entry.taken.second));
    info.readable = entry.readable;
    info.model = QString::fromStdString(entry.model);
    info.channels = entry.channels;
    found.push_back(std::move(info));
  }
  return found;
}

// Holds the document and the prompter by reference, so both must outlive the dialog.
class BackUpsDialog::Private {
 public:
  Private(BackUpsDialog* dialog, const Document& document, Prompter& prompter, Language language)
      : q(dialog), document(document), prompter(prompter), language(language) {}

  void build();
  void fill(const QStringList& folders);
  QString currentPath() const;
  void showDifferences();

  BackUpsDialog* q;
  const Document& document;
  Prompter& prompter;
  Language language;
  // Entry n belongs to table row n. Sorting the table or removing a row without changing this
  // vector would make Open and Compare act on another file.
  std::vector<BackUpInfo> backUps;
  QTableWidget* table = nullptr;
  QLabel* empty = nullptr;
  QPushButton* openButton = nullptr;
  QPushButton* compareButton = nullptr;
  // Stays empty until Open is used with a row current, which is how a caller tells that nothing
  // was chosen.
  QString chosen;
};

BackUpsDialog::BackUpsDialog(const Document& document, Prompter& prompter,
                             const QStringList& folders, Language language, QWidget* parent)
    : QDialog(parent), d_(std::make_unique<Private>(this, document, prompter, language)) {
  setObjectName(QLatin1String(objname::kBackUpsDialog));
  setModal(true);
  setWindowIcon(MakeIcon(ToolIcon::Application));
  // The widgets must exist before fill, which sets rows, visibility and button states through
  // their pointers.
  d_->build();
  d_->fill(folders);
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that class.
BackUpsDialog::~BackUpsDialog() = default;

QString BackUpsDialog::chosenFile() const { return d_->chosen; }

void BackUpsDialog::Private::build() {
  q->setWindowTitle(UiText(TextId::BackUps, language));
  table = new QTableWidget(0, kColumns, q);
  table->setObjectName(QLatin1String(objname::kBackUpsTable));
  // The captions follow the order of the Column enumeration, as do the cell texts in fill; a new
  // column has to be added in all three places.
  table->setHorizontalHeaderLabels(
      {UiText(TextId::BackUpsDate, language), UiText(TextId::Time, language),
       UiText(TextId::BackUpsModel, language), UiText(TextId::BackUpsChannelsInUse, language),
       UiText(TextId::BackUpsFile, language)});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setWordWrap(false);
  empty = new QLabel(UiText(TextId::BackUpsNone, language), q);
  empty->setObjectName(QLatin1String(objname::kBackUpsEmpty));
  empty->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(q);
  openButton =
      buttons->addButton(UiText(TextId::MenuFileOpen, language), QDialogButtonBox::AcceptRole);
  openButton->setObjectName(QLatin1String(objname::kBackUpsOpen));
  compareButton = buttons->addButton(UiText(TextId::BackUpsCompareWithDocument, language),
                                     QDialogButtonBox::ActionRole);
  compareButton->setObjectName(QLatin1String(objname::kBackUpsCompare));
  QPushButton* close =
      buttons->addButton(UiText(TextId::Close, language), QDialogButtonBox::RejectRole);
  close->setObjectName(QLatin1String(objname::kDialogCancel));
  // The path is stored before accept, because the caller may ask for chosenFile as soon as the
  // dialog ends. Without a current row the path is empty and the dialog stays open.
  QObject::connect(openButton, &QPushButton::clicked, q, [this] {
    chosen = currentPath();
    if (!chosen.isEmpty()) q->accept();
  });
  QObject::connect(compareButton, &QPushButton::clicked, q, [this] { showDifferences(); });
  QObject::connect(close, &QPushButton::clicked, q, &QDialog::reject);
  // A double click goes through the Open button, so it follows the same path and does nothing
  // while that button is disabled.
  QObject::connect(table, &QTableWidget::cellDoubleClicked, q, [this] { openButton->click(); });

  auto* layout = new QVBoxLayout(q);
  layout->addWidget(table);
  layout->addWidget(empty);
  layout->addWidget(buttons);
  q->resize(q->fontMetrics().averageCharWidth() * 110, q->fontMetrics().height() * 24);
  InstallDialogHelp(q, HelpContext::ProgramBackUps, language, prompter);
}

void BackUpsDialog::Private::fill(const QStringList& folders) {
  backUps = FindBackUps(folders);
  // The rows must be there first: QTableWidget takes an item only for a cell that exists.
  table->setRowCount(static_cast<int>(backUps.size()));
  const QLocale locale;
  for (int row = 0; row < table->rowCount(); ++row) {
    const BackUpInfo& info = backUps[static_cast<std::size_t>(row)];
    // A file that could not be read still gets its row, with the message in the model column and
    // no channel count, so that a count of 0 is shown only for a readable file.
    const QString texts[kColumns] = {
        locale.toString(info.taken.date(), QLocale::ShortFormat),
        locale.toString(info.taken.time(), QStringLiteral("HH:mm:ss")),
        info.readable ? info.model : UiText(TextId::BackUpsUnreadable, language),
        info.readable ? QString::number(info.channels) : QString(),
        QFileInfo(info.path).fileName()};
    for (int column = 0; column < kColumns; ++column) {
      // The table takes ownership of the item in setItem, so it is not deleted here.
      auto* item = new QTableWidgetItem(texts[column]);
      if (column == kColumnChannels) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (column == kColumnFile) item->setToolTip(info.path);
      table->setItem(row, column, item);
    }
  }
  table->resizeColumnsToContents();
  const bool any = !backUps.empty();
  // Exactly one of the table and the "none" label is visible, and both actions are disabled when
  // there is no row to act on.
  table->setVisible(any);
  empty->setVisible(!any);
  openButton->setEnabled(any);
  compareButton->setEnabled(any);
  if (any) {
    // Selecting the first row also makes it current, so Open and Compare have a path without a
    // click.
    table->selectRow(0);
    table->setFocus();
  }
}

// currentRow is -1 when no cell is current; that and a row past the end of backUps give an empty
// path, which both callers treat as nothing to do.
QString BackUpsDialog::Private::currentPath() const {
  const int row = table->currentRow();
  if (row < 0 || row >= static_cast<int>(backUps.size())) return {};
  return backUps[static_cast<std::size_t>(row)].path;
}

QStringList BackUpsDialog::differences(const QString& path) const {
  // The file is read again at each call, so one that has been deleted or damaged since the list
  // was filled gives the unreadable line. The image is dereferenced only after both the outcome
  // and its presence are tested.
  const LoadOutcome loaded = LoadDataFile(QFile::encodeName(path).toStdString());
  if (loaded.kind != LoadOutcome::Kind::Loaded || !loaded.image)
    return {UiText(TextId::BackUpsUnreadable, d_->language)};
  QStringList lines;
  // The back-up is the first argument and the document the second, which sets the direction of the
  // differences and must agree with the heading.
  for (const std::string& line : DescribeImageDifferences(*loaded.image, d_->document.image()))
    lines << QString::fromStdString(line);
  // Tested before the heading goes in front, since afterwards the list would never be empty.
  if (lines.isEmpty()) return {UiText(TextId::BackUpsSameAsDocument, d_->language)};
  lines.prepend(UiText(TextId::BackUpsToDocument, d_->language));
  return lines;
}

void BackUpsDialog::Private::showDifferences() {
  const QString path = currentPath();
  if (path.isEmpty()) return;
  // Lives on the stack: exec returns only once the window is closed, and its child widgets are
  // destroyed with it.
  QDialog window(q);
  window.setObjectName(QLatin1String(objname::kBackUpsDifferences));
  window.setWindowTitle(
      UiText(TextId::BackUpsComparedWithDocument, language).arg(QFileInfo(path).fileName()));
  auto* text = new QPlainTextEdit(&window);
  text->setObjectName(QLatin1String(objname::kBackUpsDifferenceText));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setPlainText(q->differences(path).join(QLatin1Char('\n')));
  auto* buttons = new QDialogButtonBox(&window);
  QPushButton* close =
      buttons->addButton(UiText(TextId::Close, language), QDialogButtonBox::RejectRole);
  close->setObjectName(QLatin1String(objname::kDialogCancel));
  QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(text);
  layout->addWidget(buttons);
  window.resize(q->fontMetrics().averageCharWidth() * 90, q->fontMetrics().height() * 24);
  InstallDialogHelp(&window, HelpContext::ProgramBackUps, language, prompter);
  window.exec();
}

}  // namespace zr518
