/*
 * Splits a template string into literal and placeholder parts once, so that expandTemplate can
 * fill it many times by calling a resolver for each placeholder. parseTemplate scans from left to
 * right. It gathers literal characters and flushes them as one part whenever a placeholder begins
 * or the text ends.
 */
#include "report/texttemplate.h"

namespace report {

TextTemplate parseTemplate(const QString& text)
{
    TextTemplate parts;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            parts.push_back({false, literal, {}});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A doubled brace writes one brace, so "{{x}}" gives the literal "{x}". A lone "}" is not
        // doubled and falls through to plain text below.
        if ((ch == u'{' || ch == u'}') && i + 1 < text.size() && text.at(i + 1) == ch) {
            literal += ch;
            ++i;
            continue;
        }
        if (ch == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close < 0) { // an unclosed brace is plain text
                literal += text.mid(i);
                break;
            }
            const QString inner = text.mid(i + 1, close - i - 1);
            const qsizetype colon = inner.indexOf(u':');
            flush();
            // The name is trimmed and lowercased, and the argument is kept as written after the
            // first colon: "{ Date :dd.MM}" gives the name "date" and the argument "dd.MM".
            parts.push_back({true, (colon < 0 ? inner : inner.left(colon)).trimmed().toLower(),
                             colon < 0 ? QString() : inner.mid(colon + 1)});
            i = close;
            continue;
        }
        literal += ch;
    }
    flush();
    return parts;
}

QString expandTemplate(const TextTemplate& parts,
                       const std::function<QString(const QString& name, const QString& argument)>& resolve)
{
    // An empty text parses to no parts and expands to an empty string. A lone literal is returned
    // as it is, without building a new string.
    if (parts.size() == 1 && !parts.front().placeholder)
        return parts.front().text;
    QString out;
    for (const TemplatePart& p : parts)
        out += p.placeholder ? resolve(p.text, p.argument) : p.text;
    return out;
}

} // namespace report
