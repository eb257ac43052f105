// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/embedded_message_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "edit/embedded_message.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/typed_box.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

constexpr HelpContext kHelpContext = HelpContext::EmbeddedMessage;

// The codes of the message as text: code n is the character U+00nn.
QString FromCodes(const std::string& codes) {
  return QString::fromLatin1(codes.data(), static_cast<qsizetype>(codes.size()));
}

bool HasCodes(const QString& typed) {
  for (const char32_t c : typed.toStdU32String())
    if (!HasEmbeddedMessageCode(c)) return false;
  return true;
}

}  // namespace

EmbeddedMessageDialog::EmbeddedMessageDialog(Document& document, Prompter& prompter,
                                             Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), document_(document) {
  setObjectName(QString::fromLatin1(objname::kEmbeddedMessageDialog));
  setModal(true);
  setWindowTitle(UiText(TextId::EmbeddedMessage, language));
  setWindowIcon(MakeIcon(ToolIcon::Application));

  messageBox_ = new QLineEdit(this);
  messageBox_->setObjectName(QString::fromLatin1(objname::kEmbeddedMessageText));
  // Typing stops at 16 characters unless some are selected, which a typed one then replaces.
  messageBox_->setMaxLength(static_cast<int>(kEmbeddedMessageLength));
  // Only typing and the keyboard's paste put text here, both through the code page filter.
  MakeTypedOnly(messageBox_);
  // The box spans the dialog: wide enough for its design size and for the caption to show.
  messageBox_->setMinimumSize(
      std::max(TwipsToPixels(2625, this), CaptionWidth(this) - 2 * TwipsToPixels(293, this)),
      TwipsToPixels(350, this));
  messageBox_->setText(FromCodes(ReadEmbeddedMessage(document_.image())));
  messageBox_->selectAll();
  messageBox_->installEventFilter(this);

  const OkCancelButtons buttons =
      NewOkCancelRow(this, {UiText(TextId::Ok, language), UiText(TextId::Cancel, language)});
  buttons.box->setCenterButtons(true);
  buttons.box->layout()->setSpacing(TwipsToPixels(200, this));
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { store(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(TwipsToPixels(293, this), TwipsToPixels(200, this),
                             TwipsToPixels(293, this), TwipsToPixels(200, this));
  layout->setVerticalSpacing(TwipsToPixels(170, this));
  layout->setHorizontalSpacing(TwipsToPixels(200, this));
  layout->addWidget(messageBox_, 0, 0, 1, 2);
  layout->addWidget(buttons.box, 1, 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  InstallDialogHelp(this, kHelpContext, language, prompter);
  messageBox_->setFocus();
}

bool EmbeddedMessageDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != messageBox_) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key == QKeySequence::Paste) {
        pasteClipboard();
        return true;
      }
      // A character without a code of its own cannot be stored: it is refused.
      return !key->text().isEmpty() && !HasCodes(key->text());
    }
    case QEvent::FocusIn:
      QTimer::singleShot(0, messageBox_, [box = messageBox_] { box->selectAll(); });
      return false;
    default:
      return false;
  }
}

void EmbeddedMessageDialog::pasteClipboard() {
  if (messageBox_->isReadOnly()) return;
  const QString pasted = QApplication::clipboard()->text();
  const std::size_t kept =
      static_cast<std::size_t>(messageBox_->text().size() - messageBox_->selectedText().size());
  const std::size_t room = kEmbeddedMessageLength > kept ? kEmbeddedMessageLength - kept : 0;
  const std::string codes = FitEmbeddedMessage(pasted.toStdU32String(), room);
  // Nothing usable on the clipboard leaves a selection where it is.
  if (!codes.empty()) messageBox_->insert(FromCodes(codes));
}

void EmbeddedMessageDialog::store() {
  const QByteArray codes = messageBox_->text().toLatin1();
  WriteEmbeddedMessage(document_.image(), std::string_view(codes.constData(), codes.size()));
  accept();
}

}  // namespace zr518
