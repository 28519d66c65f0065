// A process for the crash-safety tests to kill: it runs one operation that replaces or grows a
// table's files, and stops dead (SIGKILL) at the point named by VESTARA_TEST_CRASH_AT.
//
//   vestara-crashchild pack TABLE              packs (drops the deleted records)
//   vestara-crashchild compress TABLE          compresses the memo file
//   vestara-crashchild restore LIVE SOURCE     replaces LIVE's rows by SOURCE's (the restore routine)
//   vestara-crashchild fill TABLE BYTES MEMO   with files limited to BYTES, appends records (each
//                                              with a MEMO-byte memo) until one fails; prints the
//                                              number appended and the error text
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace common;

namespace {

int fail(const char* what, xbase::Engine& engine)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(engine.errorText()));
    return 2;
}

int pack(xbase::Engine& engine, const QString& path, bool memoOnly)
{
    xbase::Table* t = engine.open(path);
    if (!t)
        return fail("open", engine);
    if (memoOnly)
        return t->compressMemo() == 0 ? 0 : fail("compress", engine);
    return t->pack() == 0 ? 0 : fail("pack", engine);
}

int restore(xbase::Engine& engine, const QString& livePath, const QString& sourcePath)
{
    TableHandle live = engine.open(livePath);
    TableHandle source = live ? engine.open(sourcePath) : nullptr;
    if (!source)
        return fail("open", engine);
    TableRestore how;
    how.fillInto = [&](TableHandle fresh) -> std::function<bool(int)> {
        return [fresh, source](int) {
            for (int i = 0; i < source->fieldCount(); ++i) {
                xbase::Field* from = source->field(i);
                xbase::Field* to = fresh->field(i);
                if (from->type() == 'M' ? to->assignMemo(from->memo()) != 0 : to->assign(from->raw()) != 0)
                    return false;
            }
            return true;
        };
    };
    how.closeLive = [&] { engine.close(live); };
    how.reopenLive = [&] { return engine.open(livePath) != nullptr; };
    const RestoreResult r = RestoreTableRows(&engine, live, source, how);
    if (r.end != RestoreEnd::Done) {
        std::fprintf(stderr, "restore: %d %s\n", int(r.end), qPrintable(r.error.text));
        return 2;
    }
    return 0;
}

int fill(xbase::Engine& engine, const QString& path, long long limit, int memoBytes)
{
    xbase::Table* t = engine.open(path);
    if (!t)
        return fail("open", engine);
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    const rlimit lim{rlim_t(limit), rlim_t(limit)};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
        return 3;
    int appended = 0;
    for (int i = 0; i < 1000000; ++i) {
        const QByteArray key = QByteArray::number(i).rightJustified(7, '0') + "Child" + QByteArray(150, 'k');
        if (t->appendStart() != 0 || t->field(0)->assign(QByteArrayView(key)) != 0 ||
            t->field(1)->assignLong(i) != 0 ||
            (memoBytes > 0 && t->field(2)->assignMemo(QByteArray(memoBytes, char('a' + i % 26))) != 0))
            return fail("assign", engine);
        if (t->append() != 0)
            break;
        ++appended;
    }
    std::printf("%d\n%s\n", appended, qPrintable(engine.errorText()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    xbase::Engine engine;
    if (a.size() == 3 && a[1] == QLatin1String("pack"))
        return pack(engine, a[2], false);
    if (a.size() == 3 && a[1] == QLatin1String("compress"))
        return pack(engine, a[2], true);
    if (a.size() == 4 && a[1] == QLatin1String("restore"))
        return restore(engine, a[2], a[3]);
    if (a.size() == 5 && a[1] == QLatin1String("fill"))
        return fill(engine, a[2], a[3].toLongLong(), a[4].toInt());
    std::fputs("usage: see the head of crashchild.cpp\n", stderr);
    return 2;
}
