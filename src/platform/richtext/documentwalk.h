#pragma once
// Reading a QTextDocument in the order and with the separators of the classic rich-edit
// control's text. Shared by plainText() and the position map. Internal to the library.
#include <QStringView>

class QTextBlock;
class QTextDocument;

namespace richtext::detail {

class DocumentVisitor
{
public:
    virtual ~DocumentVisitor() = default;
    // `length` characters of `block` from its start are characters of the text (0 for a
    // placeholder block, which holds none).
    virtual void block(const QTextBlock& block, int length) = 0;
    // Characters of the text that have no document character: "\r\n" for a paragraph or row
    // end, "\t" for a cell end.
    virtual void extra(QStringView chars) = 0;
};

void walkDocument(const QTextDocument& document, DocumentVisitor& visitor);

} // namespace richtext::detail
