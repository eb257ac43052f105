// SPDX-License-Identifier: GPL-3.0-or-later
// The printed form of a document: the channels in use as a table (number, name, RX, TX, tones,
// power, W/N, scan) and the radio's settings as a second table, for File > Print... and
// File > Export PDF...
#pragma once

#include <QString>
#include <memory>

#include "model/document.h"
#include "model/text_table.h"

class QPagedPaintDevice;
class QTextDocument;

namespace zr518 {

// The report as a text document in the language given, headed by the window's caption.
std::unique_ptr<QTextDocument> BuildChannelReport(const Document& document, Language language);

// Lays the report out on the pages of a printer or a PDF writer.
void PrintChannelReport(const Document& document, Language language, QPagedPaintDevice& device);

}  // namespace zr518
