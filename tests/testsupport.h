#pragma once
// Small helpers shared by the tests.
#include <QImage>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace testsupport {

// Folder of the interoperability corpus (tables and documents written by other tools).
QString interopDir();

// Folder of the built executables and the program folder's resources.
QString binDir();

// Takes a widget's picture and checks (a test failure otherwise) that the widget drew: the
// picture is not empty and not of one colour. Saves it under $VESTARA_SCREENSHOTS (when set) as
// NAME.png, so a person can look at it.
QImage screenshot(QWidget* widget, const QString& name);
// True when a picture shows something drawn: not empty, and more than a flat background.
bool drewSomething(const QImage& image);

} // namespace testsupport
