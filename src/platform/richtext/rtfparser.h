#pragma once
// RTF bytes to the intermediate model. Internal to the library.
#include "rtfmodel.h"

#include <QByteArrayView>
#include <QString>

namespace richtext::detail {

struct ParseOutcome
{
    bool isRtf = false; // the bytes start with {\rtf
    QString warning;    // what was cut short
};

// Reads `rtf` into `model`. With `textOnly` no formats, lists or pictures are decoded: the model
// holds the text and the structure only (paragraphs, tables, one U+FFFC per picture), which is
// all the plain text needs. Never throws; a malformed document gives what could be read.
ParseOutcome parseRtf(QByteArrayView rtf, Model& model, bool textOnly);

// The text of a model as plainText() gives it for the document built from that model.
QString modelPlainText(const Model& model);

} // namespace richtext::detail
