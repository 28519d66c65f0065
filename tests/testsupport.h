#pragma once
// Small helpers shared by the tests.
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace testsupport {

// Folder of the interoperability corpus (tables and documents written by other tools).
QString interopDir();

// Folder of the built executables and the program folder's resources.
QString binDir();

// Saves a widget's picture under $VESTARA_SCREENSHOTS (when set) as NAME.png, so a
// person can look at it; does nothing otherwise.
void screenshot(QWidget* widget, const QString& name);

} // namespace testsupport
