// What the channel and VFO edit dialogs share: Enter moving on like Tab, the out-of-range
// warning through the prompter, F1 at the dialog's help topic, a caption without its mnemonic and
// the frequency boxes' set-up.
#pragma once

#include <QString>

#include "model/codes.h"
#include "model/text_table.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace zr518 {

class Prompter;

// Moves the focus on from widget, as the Tab key would.
void FocusNextControl(QWidget* widget);
bool IsEnterKey(const QKeyEvent* event);

// The warning box (title "ZR518") with text id.
void WarnOutOfRange(Prompter& prompter, QWidget* parent, TextId id, Language language);

// Opens the manual at the help context; when no page can be shown, says so through the prompter.
void ShowDialogHelp(Prompter& prompter, QWidget* parent, int helpContext, Language language);

// A button caption as a window caption: "Channel E&dit" -> "Channel Edit", "信道编辑(&d)" ->
// "信道编辑".
QString WithoutMnemonic(const QString& caption);

// A frequency box: right-aligned, wide enough for "000.00000", no edit menu, no drag and drop,
// no input method (only what the box's key rule lets through reaches the text).
void SetUpFrequencyBox(QLineEdit* box);

// The frequency a box shows, digit for digit (its text has been checked or came from the image).
Freq BoxFrequency(const QLineEdit* box);

// A list from the 265 tone texts, opening as a scrolling list.
void FillToneList(QComboBox* list, Language language);

}  // namespace zr518
