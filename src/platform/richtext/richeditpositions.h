#pragma once
// Character positions as the classic rich-edit control counts them, and the map between them
// and QTextDocument (QTextCursor) positions.
//
// Positions are those of the control in its 1.0-compatible mode, which is how the program's
// stored positions (a HYPERLINK memo's start and end, find results, selection starts) were
// counted: position 0 is before the first character, and
// - every paragraph break counts two characters (CR LF);
// - every other character counts one: letters, tabs, line breaks (\line), a picture;
// - a table row is read as its cells, each cell ending in one cell mark (read as a TAB), and
//   the row itself ending in a paragraph break: a row of cells "a" and "b" reads "a\tb\t\r\n".
//   A paragraph break inside a cell counts two like any other. A cell merged from k cells
//   counts k marks; a cell merged down from the row above still counts its mark in each row;
//   nested tables follow the same rule inside their cell. This is how the control shows table
//   text (rows as paragraphs, a mark at the end of each cell), and richtext::plainText() gives
//   exactly this text, so a position is an index into plainText(document).
// - the document's last paragraph has no break after it.
//
// The map is built once per document (linear in its blocks) and answers in O(log n); it does
// not follow later edits: build it again after the document changes.
#include <vector>

class QTextDocument;

namespace richtext {

class RichEditPositions
{
public:
    RichEditPositions() = default;
    explicit RichEditPositions(const QTextDocument& document);

    // The rich-edit position of a document position. Positions inside a paragraph break or a
    // table boundary give the position just after the preceding character; positions past the
    // end give length(), negative ones 0.
    int toRichEdit(int documentPosition) const;

    // The document position of a rich-edit position. A position inside a paragraph break (between
    // CR and LF) or among the marks that end a cell or row gives the start of what follows;
    // positions past the end give the document's last cursor position, negative ones 0.
    int toDocument(int richEditPosition) const;

    // Length of the whole text in rich-edit characters: plainText(document).size().
    int length() const { return m_length; }

private:
    struct Segment
    {
        int document = 0; // first document position of a run of text characters
        int richEdit = 0; // its rich-edit position
        int length = 0;
    };
    std::vector<Segment> m_segments;
    int m_length = 0;
    int m_documentEnd = 0;
};

} // namespace richtext
