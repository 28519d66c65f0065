#include "search/searchquestions.h"

#include "common/messages.h"

#include <QString>

namespace search {

using namespace vestara;

bool ReportNotFound(QWidget* parent)
{
    return ShowMessage(
               QStringLiteral("Dokumen yang Anda cari tidak ditemukan.\r\nApakah Anda ingin melanjutkan "
                              "pencarian ?"),
               QStringLiteral("Hasil Pencarian"), MessageIcon::Question, MessageButtons::YesNo,
               parent) == MessageAnswer::Yes;
}

bool ConfirmStopSearch(int hitsSoFar, QWidget* parent)
{
    return ShowMessage(
               QStringLiteral("Ada ") + QString::number(hitsSoFar) +
                   QStringLiteral(" dokumen yang ditemukan dalam pencarian ini. \r\nApakah Anda ingin "
                                  "menghentikan pencarian ini ?"),
               QStringLiteral("Konfirmasi"), MessageIcon::Question, MessageButtons::YesNo,
               parent) == MessageAnswer::Yes;
}

} // namespace search
