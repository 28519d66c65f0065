#pragma once
// Word documents (Office Open XML, .docx) written from a PagedDocument: paragraphs with
// alignment, indents, spacing and page breaks; runs with font, size, bold, italic,
// underline, strike-out, colours, super/subscript and links; lists; tables with column
// widths, borders, shading and merged cells; pictures; sections with paper size, margins and
// the page footer with its page-number field.
#include <QByteArray>
#include <QString>

namespace textcontrol {

class PagedDocument;

// The bytes of the .docx file; empty with `error` set when it could not be built.
QByteArray writeDocx(const PagedDocument& doc, QString* error);

} // namespace textcontrol
