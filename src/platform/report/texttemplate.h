#pragma once
// Texts of a layout are templates: "{name}" and "{name:argument}" stand for values given
// when the text is drawn; "{{" and "}}" write braces.
#include <QString>
#include <functional>
#include <vector>

namespace report {

struct TemplatePart
{
    bool placeholder = false;
    QString text;     // the literal text, or the placeholder's name (lower case)
    QString argument; // after the colon, as written
};

using TextTemplate = std::vector<TemplatePart>;

TextTemplate parseTemplate(const QString& text);

// Joins the parts, each placeholder replaced by what `resolve` gives for it.
QString expandTemplate(const TextTemplate& parts,
                       const std::function<QString(const QString& name, const QString& argument)>& resolve);

} // namespace report
