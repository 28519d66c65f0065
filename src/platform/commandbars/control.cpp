/*
 * Implements the live control that wraps one QAction for each placement of an Item, plus the
 * caption helpers for display text, access keys and tooltips. A Control keeps its own copy of the
 * Item, so setCaption, setDescription and setText update that copy and push the result to the
 * action and to any attached edit or combo widget. Enabled and checked state live on the action,
 * while visibility is also kept in a flag of its own. Attached editors are held by QPointer, so a
 * widget destroyed first stops being consulted.
 */
#include "commandbars/control.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace commandbars {

// A lone '&' is dropped and the next character kept, a pair yields one '&': "Save && &Close"
// becomes "Save & Close"; a trailing '&' is dropped.
QString displayText(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Skips "&&" pairs and returns the uppercased character after the first lone '&'; the loop stops
// one short of the end, so a trailing '&' gives a null QChar. "A&&B &cetak" gives 'C'.
QChar accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

QString richToolTip(const QString& caption, const QString& description)
{
    const QString title = displayText(caption).trimmed().toHtmlEscaped();
    // Without a description only the bold title is returned, or an empty string when the caption
    // shows nothing.
    if (description.isEmpty())
        return title.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(title);
    // Qt's tool-tip label would lay a long text out on one wide line; break it ourselves.
    constexpr int kLine = 48;
    QStringList lines;
    QString line;
    // Greedy wrap at 48 characters: a word starts a new line when a space and the word would pass
    // the limit, and a longer word stays whole on its own line. SkipEmptyParts collapses runs of
    // spaces.
    for (const QString& word : description.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > kLine) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    // Escaping after wrapping makes line lengths count visible characters rather than entities.
    for (QString& l : lines)
        l = l.toHtmlEscaped();
    QString html = QStringLiteral("<p style=\"margin:0px; white-space:pre\"><b>%1</b></p>").arg(title);
    html += QStringLiteral("<p style=\"margin-top:4px; margin-left:8px; white-space:pre\">%1</p>")
                .arg(lines.join(QStringLiteral("<br/>")));
    return html;
}

Control::Control(CommandBars* bars, const Item& item, Place place, QObject* parent)
    : QObject(parent), m_bars(bars), m_item(item), m_place(place), m_action(new QAction(this))
{
    m_action->setText(item.caption);
    m_action->setIconText(displayText(item.caption));
    m_action->setEnabled(item.enabled);
    // A CheckBox is checkable even when unticked; other kinds become checkable only when they
    // start ticked or through setChecked(true).
    if (item.checked || item.kind == ItemKind::CheckBox) {
        m_action->setCheckable(true);
        m_action->setChecked(item.checked);
    }
    m_visible = item.visible;
    m_action->setVisible(item.visible);
    m_action->setData(item.id);
    if (!item.icon.isNull())
        m_action->setIcon(item.icon);
    syncToolTip();
    // QAction::changed covers text, icon, enabled, checked and visible, so listeners hear of every
    // change made through the action.
    connect(m_action, &QAction::changed, this, &Control::changed);
}

Control::~Control() = default;

void Control::syncToolTip()
{
    // Menus do not show tooltips; bars show the caption and the help text.
    m_action->setToolTip(richToolTip(m_item.caption, m_item.description));
    m_action->setStatusTip(m_item.description);
}

void Control::setCaption(const QString& caption)
{
    // An unchanged caption returns early, so the tooltip is not rebuilt.
    if (m_item.caption == caption)
        return;
    m_item.caption = caption;
    m_action->setText(caption);
    m_action->setIconText(displayText(caption));
    syncToolTip();
}

void Control::setDescription(const QString& description)
{
    if (m_item.description == description)
        return;
    m_item.description = description;
    syncToolTip();
}

// The widest text has no counterpart on the action, so changed is emitted directly.
void Control::setWidestText(const QString& text)
{
    if (m_item.widestText == text)
        return;
    m_item.widestText = text;
    emit changed();
}

bool Control::isEnabled() const
{
    return m_action->isEnabled();
}

void Control::setEnabled(bool enabled)
{
    // The attached edit or combo widget follows the action's enabled state.
    m_action->setEnabled(enabled);
    if (QWidget* w = editorWidget())
        w->setEnabled(enabled);
}

bool Control::isChecked() const
{
    return m_action->isChecked();
}

void Control::setChecked(bool checked)
{
    // Becoming checkable on demand lets the update handler tick any control; unticking never makes
    // one checkable.
    if (checked && !m_action->isCheckable())
        m_action->setCheckable(true);
    m_action->setChecked(checked);
}

bool Control::isVisible() const
{
    return m_visible;
}

void Control::setVisible(bool visible)
{
    m_visible = visible;
    m_action->setVisible(visible);
}

// Attached widgets come first: the edit's text, then the combo's current text; otherwise a label's
// caption without '&' marks, else the stored start text.
QString Control::text() const
{
    if (m_edit)
        return m_edit->text();
    if (m_combo)
        return m_combo->currentText();
    if (m_item.kind == ItemKind::Label)
        return displayText(m_item.caption);
    return m_item.text;
}

void Control::setText(const QString& text)
{
    // A label keeps its text in the caption, so this updates its icon text and tooltip as well.
    if (m_item.kind == ItemKind::Label) {
        setCaption(text);
        return;
    }
    // Stored even with no widget attached; text() returns it until an editor is attached.
    m_item.text = text;
    if (m_edit)
        m_edit->setText(text);
    if (m_combo)
        m_combo->setEditText(text);
}

void Control::attachEditor(QLineEdit* edit)
{
    m_edit = edit;
}

void Control::attachCombo(QComboBox* combo)
{
    m_combo = combo;
}

QWidget* Control::editorWidget() const
{
    if (m_edit)
        return m_edit;
    if (m_combo)
        return m_combo;
    return nullptr;
}

} // namespace commandbars
