// vestara-dbf: looks inside a table. All the work is done by xbase/inspect.h.
#include "xbase/engine.h"
#include "xbase/inspect.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// Exit status 2 marks a call that cannot be taken, the same status as a table that cannot be
// opened.
int usage()
{
    std::fputs("usage: vestara-dbf info TABLE\n"
               "       vestara-dbf dump TABLE --json\n"
               "       vestara-dbf tags TABLE --json\n"
               "       vestara-dbf check TABLE\n"
               "       vestara-dbf reindex TABLE\n",
               stderr);
    return 2;
}

// Writes raw bytes with no newline added; the inspect functions' output goes out exactly as
// returned.
void write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // --json is removed wherever it appears, so it may come before or after the table; what
    // remains must be exactly the command and the table path.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 2)
        return usage();
    const QString command = args[0];
    xbase::Engine engine;
    // A table whose structural index or memo file is missing is still read (check reports it as
    // damage; its memos read as empty).
    xbase::Table* table = engine.open(args[1], xbase::MissingIndex::Allow, xbase::MissingMemo::Allow);
    if (!table) {
        std::fprintf(stderr, "vestara-dbf: %s\n", qPrintable(engine.errorText()));
        return 2;
    }
    // check is spared these warnings because it reports the same missing files itself as problems.
    if (!table->missingIndex().isEmpty() && command != QLatin1String("check"))
        std::fprintf(stderr, "vestara-dbf: warning: the structural index %s is missing\n",
                     qPrintable(table->missingIndex()));
    if (!table->missingMemo().isEmpty() && command != QLatin1String("check"))
        std::fprintf(stderr, "vestara-dbf: warning: the memo file %s is missing; every memo reads as empty\n",
                     qPrintable(table->missingMemo()));
    if (command == QLatin1String("info")) {
        write(xbase::inspect::info(*table).toUtf8());
    } else if (command == QLatin1String("dump")) {
        // dump and tags only produce JSON, so without --json they are usage errors with exit 2,
        // even though the table is already open.
        if (!json)
            return usage();
        QStringList warnings;
        // Warnings collected during the dump go to standard error after the JSON, keeping standard
        // output parseable.
        write(xbase::inspect::dumpJson(*table, &warnings));
        for (const QString& w : warnings)
            std::fprintf(stderr, "vestara-dbf: warning: %s\n", qPrintable(w));
    } else if (command == QLatin1String("tags")) {
        if (!json)
            return usage();
        write(xbase::inspect::tagsJson(*table));
    } else if (command == QLatin1String("check")) {
        // Any problem gives exit status 1, with each problem on its own line of standard error;
        // "ok" is printed only when there are none.
        const QStringList problems = xbase::inspect::check(*table);
        if (!problems.isEmpty()) {
            for (const QString& p : problems)
                std::fprintf(stderr, "%s\n", qPrintable(p));
            return 1;
        }
        std::puts("ok");
    } else if (command == QLatin1String("reindex")) {
        // The table may have been opened without its structural index, and rebuilding is refused
        // in that case.
        if (!table->missingIndex().isEmpty()) {
            std::fprintf(stderr, "vestara-dbf: the tags cannot be rebuilt: their index %s is missing\n",
                         qPrintable(table->missingIndex()));
            return 1;
        }
        // A negative result from reindex is a failure, and the engine's error text explains it.
        if (table->reindex() < 0) {
            std::fprintf(stderr, "vestara-dbf: %s\n", qPrintable(engine.errorText()));
            return 1;
        }
        std::puts("ok");
    } else {
        return usage();
    }
    // This runs after every command, so an engine error raised while producing output still makes
    // the exit status 1, even when something was already written.
    if (engine.errorCode() < 0) {
        std::fprintf(stderr, "vestara-dbf: %s\n", qPrintable(engine.errorText()));
        return 1;
    }
    return 0;
}
