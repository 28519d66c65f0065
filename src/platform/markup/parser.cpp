/*
 * Turns markup text into a Node tree in one pass of the private Reader. Characters collect as
 * pending text until a '<', which is read as a comment, processing instruction, end tag or start
 * tag, or otherwise stays text. A stack of open elements, starting at the nameless root, receives
 * each new node. Start tags that are not self-closing are pushed, and end tags pop back to their
 * match. Every repair clears wellFormed, but reading never stops. Entities are decoded in text and
 * attribute values, not in names.
 */
#include "markup/parser.h"

namespace markup {

QString Node::attribute(QStringView attributeName) const
{
    // The first attribute whose name matches, ignoring case, wins. A stored null value is returned
    // as an empty non-null string, so hasAttribute still reports it; an absent attribute gives a
    // null QString.
    for (const auto& [key, value] : attributes) {
        if (key.compare(attributeName, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QStringLiteral("") : value;
    }
    return {};
}

QString Node::textContent() const
{
    // Elements concatenate their children depth-first, so <Bold>a<Run>b</Run></Bold> gives "ab".
    if (kind == Kind::Text)
        return text;
    QString out;
    for (const auto& child : children)
        out += child->textContent();
    return out;
}

QString decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // Entity names are short; a far-away ';' means the '&' is a plain character.
        if (semi < 0 || semi - i > 10) {
            out += c;
            ++i;
            continue;
        }
        // The name lies between '&' and ';': "&amp;" with i=0 and semi=4 gives "amp". In "a & b;
        // c" the name " b" matches nothing, so decoded stays null and only the '&' is kept.
        const QStringView name = text.sliced(i + 1, semi - i - 1);
        QString decoded;
        if (name == u"amp")
            decoded = QStringLiteral("&");
        else if (name == u"lt")
            decoded = QStringLiteral("<");
        else if (name == u"gt")
            decoded = QStringLiteral(">");
        else if (name == u"quot")
            decoded = QStringLiteral("\"");
        else if (name == u"apos")
            decoded = QStringLiteral("'");
        else if (name == u"nbsp")
            decoded = QString(QChar(0x00A0));
        else if (name.startsWith(u'#') && name.size() > 1) {
            bool ok = false;
            uint code = 0;
            // "&#x41;" reads "41" as hex and "&#65;" reads "65" as decimal, so both give code 65.
            if (name[1] == u'x' || name[1] == u'X')
                code = name.sliced(2).toUInt(&ok, 16);
            else
                code = name.sliced(1).toUInt(&ok, 10);
            // Control characters and surrogates would only corrupt the rendered text.
            if (ok && code >= 0x20 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            else if (ok && (code == 0x9 || code == 0xA || code == 0xD))
                decoded = QString(QChar(code));
        }
        if (decoded.isNull()) {
            out += c;
            ++i;
            continue;
        }
        out += decoded;
        i = semi + 1;
    }
    return out;
}

namespace {

// A name starts with a letter or '_'; digits, '.', ':' and '-' may only follow, so Grid.Row or
// x:Name each read as one name.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u':' || c == u'-';
}

class Reader
{
public:
    explicit Reader(const QString& s) : m_s(s) {}

    Document run()
    {
        Document doc;
        doc.root.kind = Node::Kind::Element;
        // stack.back() is always the element that new nodes attach to. The root at index 0 is
        // never popped, because closeElement stops above it.
        std::vector<Node*> stack{&doc.root};
        QString pendingText;
        // Makes the text gathered since the last tag into one decoded Text node under the current
        // element. It runs before any tag changes the stack, so text lands in the right parent.
        auto flushText = [&] {
            if (pendingText.isEmpty())
                return;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Text;
            node->text = decodeEntities(pendingText);
            stack.back()->children.push_back(std::move(node));
            pendingText.clear();
        };

        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            if (c != u'<') {
                pendingText += c;
                ++m_pos;
                continue;
            }
            // Comments and processing instructions carry nothing to show.
            if (m_s.mid(m_pos, 4) == u"<!--") {
                const qsizetype end = m_s.indexOf(u"-->", m_pos + 4);
                // An unterminated comment falls through. Since '!' cannot start a name,
                // readStartTag fails and the '<' is kept as text.
                if (end >= 0) {
                    flushText();
                    m_pos = end + 3;
                    continue;
                }
            }
            if (m_s.mid(m_pos, 2) == u"<?") {
                const qsizetype end = m_s.indexOf(u"?>", m_pos + 2);
                if (end >= 0) {
                    flushText();
                    m_pos = end + 2;
                    continue;
                }
            }
            if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == u'/') {
                // End tag.
                qsizetype p = m_pos + 2;
                const qsizetype nameStart = p;
                while (p < m_s.size() && isNameChar(m_s[p]))
                    ++p;
                const QString name = m_s.mid(nameStart, p - nameStart);
                while (p < m_s.size() && m_s[p].isSpace())
                    ++p;
                // An end tag needs a name and then '>' after optional blanks. Otherwise only the
                // '<' becomes text and scanning resumes at the next character.
                if (name.isEmpty() || p >= m_s.size() || m_s[p] != u'>') {
                    m_wellFormed = false;
                    pendingText += c;
                    ++m_pos;
                    continue;
                }
                flushText();
                m_pos = p + 1;
                closeElement(stack, name);
                continue;
            }
            auto element = readStartTag();
            if (!element) {
                // Not a tag after all: keep the '<' as text.
                m_wellFormed = false;
                pendingText += c;
                ++m_pos;
                continue;
            }
            flushText();
            // readStartTag reports a self-closing tag through m_lastSelfClosing. Such an element
            // gets no children and is never pushed.
            const bool selfClosing = m_lastSelfClosing;
            Node* raw = element.get();
            stack.back()->children.push_back(std::move(element));
            if (!selfClosing)
                stack.push_back(raw);
        }
        flushText();
        // Elements still open at the end stay in the tree as they are; only the flag records them.
        if (stack.size() > 1)
            m_wellFormed = false;
        doc.wellFormed = m_wellFormed;
        return doc;
    }

private:
    void closeElement(std::vector<Node*>& stack, const QString& name)
    {
        // Searches from the innermost open element outward and skips the root. With the stack
        // root, Grid, Bold, "</Grid>" pops both Bold and Grid and clears wellFormed because Bold
        // was left open.
        for (qsizetype i = qsizetype(stack.size()) - 1; i > 0; --i) {
            if (stack[size_t(i)]->name.compare(name, Qt::CaseInsensitive) == 0) {
                if (i != qsizetype(stack.size()) - 1)
                    m_wellFormed = false;
                stack.resize(size_t(i));
                return;
            }
        }
        m_wellFormed = false; // an end tag with no open element: dropped
    }

    // Reads "<Name attr='v' attr2=\"v\" attr3=v/>" at m_pos. Returns null (and leaves m_pos)
    // when the text there is not a start tag.
    std::unique_ptr<Node> readStartTag()
    {
        // Only a letter or '_' right after '<' starts a tag, so "a < b" keeps its '<' as text.
        qsizetype p = m_pos + 1;
        if (p >= m_s.size() || !isNameStart(m_s[p]))
            return nullptr;
        const qsizetype nameStart = p;
        while (p < m_s.size() && isNameChar(m_s[p]))
            ++p;
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Element;
        node->name = m_s.mid(nameStart, p - nameStart);
        m_lastSelfClosing = false;
        for (;;) {
            while (p < m_s.size() && m_s[p].isSpace())
                ++p;
            if (p >= m_s.size())
                return nullptr;
            if (m_s[p] == u'>') {
                m_pos = p + 1;
                return node;
            }
            if (m_s[p] == u'/' && p + 1 < m_s.size() && m_s[p + 1] == u'>') {
                m_lastSelfClosing = true;
                m_pos = p + 2;
                return node;
            }
            if (!isNameStart(m_s[p]))
                return nullptr;
            const qsizetype attrStart = p;
            while (p < m_s.size() && isNameChar(m_s[p]))
                ++p;
            const QString attrName = m_s.mid(attrStart, p - attrStart);
            while (p < m_s.size() && m_s[p].isSpace())
                ++p;
            // <Image Stretch> stores Stretch with an empty value, and the loop then reads on from
            // the same position.
            if (p >= m_s.size() || m_s[p] != u'=') {
                // An attribute without a value.
                node->attributes.append({attrName, QStringLiteral("")});
                m_wellFormed = false;
                continue;
            }
            ++p;
            while (p < m_s.size() && m_s[p].isSpace())
                ++p;
            if (p >= m_s.size())
                return nullptr;
            QString value;
            const QChar quote = m_s[p];
            if (quote == u'\'' || quote == u'"') {
                // The value runs to the next quote of the same kind, so the other kind may appear
                // inside it. A missing closing quote means the whole tag is read as text.
                const qsizetype end = m_s.indexOf(quote, p + 1);
                if (end < 0)
                    return nullptr;
                value = m_s.mid(p + 1, end - p - 1);
                p = end + 1;
                // No blank before the next attribute is accepted as written.
            } else {
                const qsizetype valueStart = p;
                while (p < m_s.size() && !m_s[p].isSpace() && m_s[p] != u'>' &&
                       !(m_s[p] == u'/' && p + 1 < m_s.size() && m_s[p + 1] == u'>'))
                    ++p;
                value = m_s.mid(valueStart, p - valueStart);
                m_wellFormed = false;
            }
            node->attributes.append({attrName, decodeEntities(value)});
        }
    }

    // The Reader refers to the caller's string, which must outlive it; parse keeps the string
    // alive for the whole run.
    const QString& m_s;
    qsizetype m_pos = 0;
    bool m_wellFormed = true;
    bool m_lastSelfClosing = false;
};

} // namespace

Document parse(const QString& markup)
{
    return Reader(markup).run();
}

} // namespace markup
