#pragma once
// The text control's own XML format (README.md beside this file describes it): sections
// with their page setup, paragraphs, runs, pictures and tables, so a document saved as XML
// comes back with the same text and formats.
#include "textcontrol/documentio.h"

#include <QByteArray>

namespace textcontrol {

QByteArray writeXml(const PagedDocument& doc);
// Replaces the document's content and sections; on an error the document is left as it was.
IoResult readXml(const QByteArray& data, PagedDocument& doc);

} // namespace textcontrol
