#include "commandbars/toolbar.h"

#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace cmdbars {

Toolbar::Toolbar(CommandBars* bars, const QString& title, const QList<Item>& items, QWidget* parent)
    : QWidget(parent), m_bars(bars), m_title(title)
{
    setObjectName(QStringLiteral("cmdbarsToolbar"));
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_layout->setSpacing(1);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, qOverload<>(&QWidget::update));
    setItems(items);
}

void Toolbar::setItems(const QList<Item>& items)
{
    for (QWidget* w : m_widgets)
        delete w;
    for (Control* c : m_controls)
        delete c;
    m_widgets.clear();
    m_controls.clear();
    m_separatorBefore.clear();
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (const Item& item : items) {
        Control* control = m_bars->createControl(item, Place::Toolbar, this);
        QWidget* w = createBarWidget(m_bars, control, ButtonMode::Small, this, false);
        if (item.beginGroup && !m_widgets.isEmpty()) {
            m_layout->addSpacing(9);
            m_separatorBefore.append(w);
        }
        m_layout->addWidget(w);
        m_widgets.append(w);
        m_controls.append(control);
    }
    m_layout->addStretch(1);
}

void Toolbar::setBorders(Qt::Edges edges)
{
    m_borders = edges;
    update();
}

QSize Toolbar::sizeHint() const
{
    return {QWidget::sizeHint().width(), 27};
}

void Toolbar::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.fillRect(rect(), t.toolbar.brush(rect()));
    p.setPen(t.toolbarBorder);
    if (m_borders & Qt::BottomEdge)
        p.drawLine(0, height() - 1, width(), height() - 1);
    if (m_borders & Qt::TopEdge)
        p.drawLine(0, 0, width(), 0);
    if (m_borders & Qt::LeftEdge)
        p.drawLine(0, 0, 0, height());
    if (m_borders & Qt::RightEdge)
        p.drawLine(width() - 1, 0, width() - 1, height());
    for (QWidget* w : m_separatorBefore) {
        if (w->isVisible())
            paint::vSeparator(p, w->x() - 5, 3, height() - 3, t.groupSeparator);
    }
}

} // namespace cmdbars
