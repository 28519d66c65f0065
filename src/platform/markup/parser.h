#pragma once
// Tolerant reader of the XAML-like markup shown by markup labels.
//
// The texts come from the program's own string constants and from data files, and some
// are not well-formed XML: attributes follow each other without a blank
// (`<Run Foreground='Red'FontWeight='Bold'>`), text holds bare '>' and '&' characters, and a
// stray '<' may appear. The reader never fails: whatever cannot be read as a tag is kept as
// text, unclosed elements are closed at the end, and unmatched end tags are dropped.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace markup {

struct Node
{
    enum class Kind
    {
        Element,
        Text
    };
    Kind kind = Kind::Text;
    QString name;                                  // element name as written (matched case-insensitively)
    QString text;                                  // text content of a Text node, entities decoded
    QList<std::pair<QString, QString>> attributes; // in order, values entity-decoded
    std::vector<std::unique_ptr<Node>> children;

    bool isElement() const { return kind == Kind::Element; }
    bool is(QStringView elementName) const
    {
        return kind == Kind::Element && name.compare(elementName, Qt::CaseInsensitive) == 0;
    }
    // Value of the attribute (case-insensitive name); a null QString when absent.
    QString attribute(QStringView attributeName) const;
    bool hasAttribute(QStringView attributeName) const { return !attribute(attributeName).isNull(); }
    // Concatenated text of this node and all its descendants.
    QString textContent() const;
};

struct Document
{
    Node root;              // an Element with an empty name holding the top-level nodes
    bool wellFormed = true; // false when the reader had to repair something
};

// Reads markup text into a tree. Never throws; always returns a usable tree.
Document parse(const QString& markup);

// Decodes XML/HTML entity references (&amp; &lt; &gt; &quot; &apos; &nbsp; &#N; &#xH;).
// Unknown or unterminated references are kept as written.
QString decodeEntities(QStringView text);

} // namespace markup
