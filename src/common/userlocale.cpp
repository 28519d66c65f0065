#include "common/userlocale.h"

namespace common {

QLocale UserLocale()
{
    const QLocale user; // the system's unless the program set another
    if (user.language() == QLocale::C)
        return QLocale(QLocale::Indonesian, QLocale::Indonesia);
    return user;
}

} // namespace common
