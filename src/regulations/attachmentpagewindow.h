#pragma once
// The page viewer of the attachments kept in "AttDAT.chm": one modeless window that shows a page
// of the help file and is reused for the next page while it is open. (The full viewer with its
// own bars comes with the attachment viewers; this is the program's default until then.)
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace chm {
class ChmWebView;
}

namespace regulations {

class AttachmentPageWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AttachmentPageWindow(QWidget* owner);
    ~AttachmentPageWindow() override;

    // Shows the page (binding the help file first); false when it cannot be shown.
    bool showPage(const QString& caption, const QString& helpFile, const QString& page);
    chm::ChmWebView* view() const { return m_view; }

    // The open viewer, if any.
    static AttachmentPageWindow* current();
    // Shows the page in the open viewer, or opens one owned by `owner`.
    static void open(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page);

private:
    chm::ChmWebView* m_view;
    QLabel* m_status;
};

} // namespace regulations
