#pragma once
// Helpers shared by the engine's tests: small tables built in code, corpus paths,
// running the other readers (Perl XBase, python3-dbfread) as oracles.
#include "xbase/engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QJsonValue;

namespace xbase {
class Field;
}

namespace xbase::testing {

// Compares one value with its representation in a python3-dbfread JSON dump (dates as
// ISO text, Decimals as strings, undecodable bytes as {"raw_hex"}); "" when they agree.
QString compareWithDbfread(Field& field, const QJsonValue& expected);

QString corpusDir(); // tests/interop/dbf

// Creates `path` (no extension) with the fields and opens it.
Table* createTable(Engine& engine, const QString& path, const std::vector<FieldInfo>& fields,
                   TableFormat format = TableFormat::FoxPro2);

struct ProcessResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end (testsupport::RunProgram); nullopt when it cannot be started.
std::optional<ProcessResult> run(const QString& program, const QStringList& args);

// A Python 3 that has dbfread, or "" when none; likewise a perl with XBase.
QString pythonWithDbfread();
QString perlWithXBase();

} // namespace xbase::testing
