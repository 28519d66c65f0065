#pragma once
// The one locale every window writes and reads its numbers and dates by: the calculators' boxes,
// the rate grids and documents, the date formats of the rate windows.
#include <QLocale>

namespace common {

// The user's locale: the default locale (the system's, unless the program set another), or
// Indonesian when that is the C/POSIX locale of a session that names no language, so a figure
// is grouped and its decimals marked the same way in every window.
QLocale UserLocale();

} // namespace common
