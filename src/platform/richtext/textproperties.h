#pragma once
// Format properties that the RTF reader leaves on a QTextDocument so that the writer, the
// plain text and the rich-edit position map read the document as the RTF said it.
#include <QTextFormat>

namespace richtext {

// On a QTextBlockFormat: the block exists only because QTextDocument needs a block before a
// table (at the start of a document or of a cell, or between two tables). It is always empty,
// holds no character of the text, and is not written back as a paragraph.
constexpr int PlaceholderBlockProperty = QTextFormat::UserProperty + 0x5201;

// On a QTextTableCellFormat: how many cell marks (RTF \cell) the cell stands for in each row
// it covers. A cell merged from k cells with \clmgf/\clmrg carries k; a filler cell that pads a
// short row carries 0. Cells without it count one mark.
constexpr int CellMarksProperty = QTextFormat::UserProperty + 0x5202;

} // namespace richtext
