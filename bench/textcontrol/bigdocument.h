#pragma once
// The 300-page document that the text-control and document-viewer benchmarks open (shared by
// bench/textcontrol and bench/viewer, so that their timings speak of the same document).
#include <QByteArray>
#include <QString>

namespace benchdoc {

// About 300 A4 pages (of a regulation's attachment, say): numbered articles, justified, with bold
// and shaded runs and a rate table every 40 articles. Built on first use.
const QString& bigHtml();

// The same document as RTF, through the program's RTF writer. Built on first use.
const QByteArray& bigRtf();

} // namespace benchdoc
