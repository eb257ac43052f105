// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/grid/cell_editor_delegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "edit/channel_dialog_rules.h"
#include "edit/channel_fields.h"
#include "model/channel_table.h"
#include "ui/common/help_context.h"
#include "ui/common/object_names.h"
#include "ui/common/tone_popup.h"
#include "ui/common/window_texts.h"
#include "ui/grid/channel_table_model.h"

namespace zr518 {

namespace {

constexpr int kFrequencyTextLimit = 9;  // ddd.ddddd
constexpr const char* kChosen = "userChoseItem";
constexpr const char* kOpenedText = "openedText";

Language LanguageOf(const QModelIndex& index) {
  const auto* model = qobject_cast<const ChannelTableModel*>(index.model());
  return model ? model->language() : Language::English;
}

QLineEdit* NewTextEditor(QWidget* parent, const char* name, int limit) {
  auto* text = new QLineEdit(parent);
  text->setObjectName(name);
  text->setFrame(false);
  text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  text->setMaxLength(limit);
  // Its own edit menu never shows: a right click asks for the channel menu instead.
  text->setContextMenuPolicy(Qt::PreventContextMenu);
  text->setDragEnabled(false);
  text->setAcceptDrops(false);
  // Characters arrive as key presses only, so the character rules hold for every keyboard.
  text->setAttribute(Qt::WA_InputMethodEnabled, false);
  return text;
}

}  // namespace

CellEditorDelegate::CellEditorDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  const int column = index.column();
  const Language language = LanguageOf(index);
  QWidget* editor = nullptr;
  if (column == kColRx || column == kColTx || column == kColOffset) {
    editor = NewTextEditor(parent, objname::kChannelTextEditor, kFrequencyTextLimit);
  } else if (column == kColName) {
    auto* name = NewTextEditor(parent, objname::kChannelNameEditor, kChannelNameLength);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The name box's own filter, for typed and pasted text alike.
    connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
      const QString filtered = QString::fromLatin1(FilterChannelName(text.toStdU32String()));
      if (filtered != text) name->setText(filtered);
    });
    editor = name;
  } else if (column == kColDecode || column == kColEncode) {
    auto* tones = new QComboBox(parent);
    tones->setObjectName(objname::kChannelToneEditor);
    FillToneList(tones, language);
    editor = tones;
  } else if (column == kColPower || column == kColScan) {
    auto* choice = new QComboBox(parent);
    choice->setObjectName(objname::kChannelChoiceEditor);
    // The power editor offers Low and High only; Mid is set in the channel dialog.
    if (column == kColPower) {
      choice->addItem(UiText(TextId::Low, language));
      choice->addItem(UiText(TextId::High, language));
    } else {
      choice->addItem(UiText(TextId::No, language));
      choice->addItem(UiText(TextId::Yes, language));
    }
    editor = choice;
  } else if (IsExtraColumn(column)) {
    auto* choice = new QComboBox(parent);
    choice->setObjectName(objname::kChannelChoiceEditor);
    for (const TextId id : ChannelFieldChoices(FieldOfColumn(column)))
      choice->addItem(UiText(id, language));
    editor = choice;
  }
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    // Only a choice of the user's is written back: a list merely opened and left again must not
    // turn a Mid channel (shown as High) into a High one.
    connect(list, &QComboBox::activated, list, [list] { list->setProperty(kChosen, true); });
  }
  if (editor) {
    SetHelpContext(editor, GridColumnHelp(column));
    editor->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->setProperty(kOpenedText, text);
    line->selectAll();
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    if (index.column() == kColDecode || index.column() == kColEncode ||
        IsExtraColumn(index.column())) {
      // A text that matches no item leaves the list without a selection.
      list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
      list->setCurrentIndex(list->itemText(0) == text ? 0 : 1);
    }
  }
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // A text left as it was is no edit: validating it again could move the channel to the other
    // raster and re-snap its TX frequency although the user changed nothing.
    if (line->text() == line->property(kOpenedText).toString()) return;
    model->setData(index, line->text(), Qt::EditRole);
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    if (!list->property(kChosen).toBool()) return;
    if (index.column() == kColDecode || index.column() == kColEncode ||
        IsExtraColumn(index.column()))
      model->setData(index, list->currentIndex(), Qt::EditRole);
    else
      model->setData(index, list->currentText(), Qt::EditRole);
  }
}

void CellEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
  QRect rect = option.rect;
  // The lists keep their own height; the text box covers the cell exactly.
  if (qobject_cast<QComboBox*>(editor)) rect.setHeight(editor->sizeHint().height());
  editor->setGeometry(rect);
}

bool CellEditorDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  return editor && hook_ && hook_(editor, event);
}

}  // namespace zr518
