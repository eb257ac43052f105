// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"
#include "version.h"

namespace zr518 {

// Builds the modal box that shows the product, version and licence. The two static functions
// compose its texts in the given language as lines joined by newlines, and the constructor puts
// them in labels, the icon beside the first and the licence below both. Distances are given in
// twips and converted with the dialog's own logical DPI, so the proportions hold on denser
// screens.
QString AboutDialog::aboutText(Language language) {
  const QString name = ProductName();
  QStringList lines;
  // The empty entry survives the join as a blank line between the name lines and the version
  // lines.
  lines << name + QLatin1Char(' ') + UiText(TextId::RadioProgrammingSoftware, language)
        << UiText(TextId::For, language) + QLatin1Char(' ') + name << QString()
        << UiText(TextId::Version, language) + QLatin1Char(' ') + QString::fromUtf8(kVersion)
        << UiText(TextId::Release, language) + QStringLiteral(" 11/16/2009  ");
  return lines.join(QLatin1Char('\n'));
}

QString AboutDialog::licenceText(Language language) {
  const QString year = FromUtf8(kReleaseDate.substr(0, 4));
  return QStringList{UiText(TextId::AboutCopyright, language).arg(year),
                     UiText(TextId::AboutLicence, language),
                     UiText(TextId::AboutNoWarranty, language)}
      .join(QLatin1Char('\n'));
}

AboutDialog::AboutDialog(Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(objname::kAboutDialog);
  setModal(true);
  setWindowTitle(UiText(TextId::About, language) + QLatin1Char(' ') + ProductName());

  auto* icon = new QLabel(this);
  // Half an inch: 720 twips give 48 pixels at 96 DPI.
  const int side = TwipsToPixels(720, this);
  icon->setPixmap(MakeIcon(ToolIcon::Application).pixmap(side, side));
  // The label is stretched to the height of the row; without this the icon would sit at mid-height
  // beside the text.
  icon->setAlignment(Qt::AlignTop);

  auto* textLabel = new QLabel(aboutText(language), this);
  textLabel->setObjectName(objname::kAboutText);

  // Word-wrapped to the width of the box, and selectable so the licence's address can be copied.
  auto* licenceLabel = new QLabel(licenceText(language), this);
  licenceLabel->setObjectName(kLicenceObjectName);
  licenceLabel->setWordWrap(true);
  // 6000 twips are 400 pixels at 96 DPI. The fixed width settles where the lines wrap, and with
  // that the label's height.
  licenceLabel->setFixedWidth(TwipsToPixels(6000, this));
  licenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  const OneButton ok = NewOneButtonRow(this, {UiText(TextId::Ok, language), objname::kAboutOk});
  // It is also the cancel button: Escape (reject) closes the box the same way.
  connect(ok.box, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->setSpacing(TwipsToPixels(240, this));
  top->addWidget(icon);
  // The stretch factor gives spare width to the text, not to the icon.
  top->addWidget(textLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(300, this), TwipsToPixels(300, this),
                             TwipsToPixels(300, this), TwipsToPixels(240, this));
  layout->addLayout(top);
  layout->addSpacing(TwipsToPixels(180, this));
  layout->addWidget(licenceLabel);
  layout->addSpacing(TwipsToPixels(180, this));
  layout->addWidget(ok.box);
  // Holds the dialog at the layout's size hint, so it follows the length of the texts in each
  // language and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zr518
