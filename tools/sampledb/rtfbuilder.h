#pragma once
// Writes RTF documents of paragraphs, formatted runs and simple tables, and keeps count of the
// rich-edit character position of everything written: each character counts 1, each paragraph
// break 2 (CR LF), each table cell its text plus one mark, each table row ends with a paragraph
// break, and the document's last paragraph has no break after it. So a position taken while
// writing is where the rich-text box puts the same character.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace sampledata {

enum class Align
{
    Left,
    Center,
    Right,
    Justify
};

enum class ListKind
{
    Numbered, // 1. 2. 3. ...
    Bulleted
};

struct RunStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class RtfBuilder
{
public:
    RtfBuilder();

    // Starts a new paragraph (closing the previous one with a break).
    void paragraph(Align align = Align::Justify, int leftIndentTwips = 0, int firstLineTwips = 0,
                   int spaceAfterTwips = 120);
    // Appends text to the current paragraph. Characters outside Windows-1252 are written as \u.
    void text(const QString& text, RunStyle style = {});
    void bold(const QString& t) { text(t, RunStyle{true, false, false}); }
    void italic(const QString& t) { text(t, RunStyle{false, true, false}); }
    // A heading in a paragraph of its own: bold, level 1 centred at 14 pt, level 2 left at 11 pt,
    // with space before it. Text added afterwards goes to a new paragraph.
    void heading(const QString& text, int level = 1);
    // One item of a list: a paragraph with a hanging indent, numbered (consecutive items count on)
    // or bulleted. The marker is the list's, not text: it takes no character position.
    void listItem(const QString& text, ListKind kind = ListKind::Numbered);

    // A table: every row the same column widths (twips); the first row optionally bold. The
    // current paragraph is closed first; a new paragraph must follow the table.
    void table(const std::vector<int>& widths, const std::vector<QStringList>& rows, bool headerBold = true);

    // Rich-edit position of the next character to be written.
    int position() const { return m_position; }
    // The plain text as the rich-text box reads it (paragraphs joined by CR LF, cells ended by a
    // tab, rows by CR LF).
    const QString& plainText() const { return m_plain; }

    // The finished document.
    QByteArray finish();

private:
    void closeParagraph();
    void escape(const QString& text, QByteArray& out);

    QByteArray m_rtf;
    QString m_plain;
    int m_position = 0;
    bool m_inParagraph = false;
    bool m_anyParagraph = false;
    bool m_tableOpen = false;
    int m_listNumber = 0; // the number of the last numbered item of the running list
};

} // namespace sampledata
