#pragma once
// The texts of a calculator's number boxes, read and written as numbers.
//
// The computations are written as a list of statements, each of which is skipped when a box it
// reads does not hold a number (the others still run): `guarded([&] { set(2, num(0) - num(1)); })`.
#include "calculators/numbertext.h"

#include <QString>
#include <vector>

namespace calculators {

class BoxStore
{
public:
    BoxStore(int count, NumberStyle style) : m_texts(std::size_t(count), QStringLiteral("0")), m_style(std::move(style)) {}

    int count() const { return int(m_texts.size()); }
    const NumberStyle& style() const { return m_style; }
    const QString& text(int i) const { return m_texts[std::size_t(i)]; }
    void setText(int i, const QString& text) { m_texts[std::size_t(i)] = text; }
    void fill(const QString& text)
    {
        for (QString& t : m_texts)
            t = text;
    }

    std::optional<double> value(int i) const { return ReadNumber(text(i), m_style); }

    // Thrown by num() and set() to skip the statement that needed the number.
    struct NotANumber
    {
    };
    double num(int i) const
    {
        const std::optional<double> v = value(i);
        if (!v)
            throw NotANumber{};
        return *v;
    }
    // Writes the value's plain text.
    void set(int i, double v) { setText(i, plain(v)); }
    QString plain(double v) const
    {
        const std::optional<QString> t = PlainText(v, m_style);
        if (!t)
            throw NotANumber{};
        return *t;
    }

    // The text replaced by its plain or display form; a text that is not a number stays.
    void toPlain(int i)
    {
        if (const std::optional<double> v = value(i))
            if (const std::optional<QString> t = PlainText(*v, m_style))
                setText(i, *t);
    }
    void toDisplay(int i)
    {
        if (const std::optional<double> v = value(i))
            if (const std::optional<QString> t = DisplayText(*v, m_style))
                setText(i, *t);
    }

    template <class F> static void guarded(F&& statement)
    {
        try {
            statement();
        } catch (const NotANumber&) {
        }
    }

private:
    std::vector<QString> m_texts;
    NumberStyle m_style;
};

} // namespace calculators
