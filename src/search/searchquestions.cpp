/*
 * Builds the not-found and stop-search question texts and asks them through ShowMessage, turning a
 * Yes answer into true. The asking functions reuse the text builders, so a dialog that shows the
 * same questions its own way keeps the same wording.
 */
#include "search/searchquestions.h"

#include "common/messages.h"

#include <QString>

namespace search {

using namespace common;

QString NotFoundQuestion()
{
    return QStringLiteral("Dokumen yang Anda cari tidak ditemukan.\r\nApakah Anda ingin melanjutkan "
                          "pencarian ?");
}

QString StopSearchQuestion(std::int64_t hitsSoFar)
{
    return QStringLiteral("Ada ") + QString::number(hitsSoFar) +
           QStringLiteral(" dokumen yang ditemukan dalam pencarian ini. \r\nApakah Anda ingin "
                          "menghentikan pencarian ini ?");
}

bool ReportNotFound(QWidget* parent)
{
    return ShowMessage(NotFoundQuestion(), QStringLiteral("Hasil Pencarian"), MessageIcon::Question,
                       MessageButtons::YesNo, parent) == MessageAnswer::Yes;
}

// `hitsSoFar` widens from int to the std::int64_t that StopSearchQuestion takes, so the count is
// printed as given.
bool ConfirmStopSearch(int hitsSoFar, QWidget* parent)
{
    return ShowMessage(StopSearchQuestion(hitsSoFar), QStringLiteral("Konfirmasi"), MessageIcon::Question,
                       MessageButtons::YesNo, parent) == MessageAnswer::Yes;
}

} // namespace search
