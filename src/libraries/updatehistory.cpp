/*
 * Loads the whole UPDHIST table into in-memory rows for the update-history grid and defines the
 * grid's columns, each with its own comparer. Sizes compare by byte count, taken from REALSIZE or,
 * when that is missing, parsed from the size text by `SizeTextBytes`. `loadAll` checks the
 * required fields, walks the table in the engine's sort and numbers the rows in that order. The
 * rest reads WhatsNew.rtf from the program folder and builds an RTF notice for a package whose
 * notes cannot be read.
 */
#include "libraries/updatehistory.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "docview/cataloguefill.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace libraries {

using namespace common;

docview::FeatureTableSet UpdateHistoryTablesSpec()
{
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    spec.tables = {{TableSlot::Main, docview::TableFolder::Database, "Update/UPDHIST"}};
    return spec;
}

namespace {

// Byte counts win when both rows have one; otherwise the size texts are compared without case. For
// example, "1,5 MB" is 1572864 bytes and sorts after "900 KB", which is 921600.
int compareSizes(const UpdateHistoryRow& a, const UpdateHistoryRow& b, const QCollator& text)
{
    const std::int64_t x = a.bytes >= 0 ? a.bytes : SizeTextBytes(a.size);
    const std::int64_t y = b.bytes >= 0 ? b.bytes : SizeTextBytes(b.size);
    if (x >= 0 && y >= 0)
        return docview::CompareNumbers(x, y);
    return text.compare(a.size, b.size);
}

QCollator caseBlindCollator()
{
    QCollator text;
    text.setCaseSensitivity(Qt::CaseInsensitive);
    return text;
}

} // namespace

QList<docview::RowColumn<UpdateHistoryRow>> UpdateHistoryColumns()
{
    using C = docview::RowColumn<UpdateHistoryRow>;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The record number is kept in a hidden column so that a row can be traced to its record.
    return {
        C::number(QStringLiteral("RecNo."), 50, &UpdateHistoryRow::record).hiddenColumn(),
        C::given(QStringLiteral("No."), 40,
                 [](const UpdateHistoryRow& r, int) { return QString::number(r.number) + QLatin1Char('.'); })
            .comparedBy(docview::NumberOrder<UpdateHistoryRow>("", &UpdateHistoryRow::number).compare)
            .aligned(right)
            .sortedBy(QStringLiteral("NO"))
            .wideEnoughFor(QStringLiteral("999.")),
        C::text(QStringLiteral("File Name"), 90, &UpdateHistoryRow::name)
            .comparedBy([text = caseBlindCollator()](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                return text.compare(a.name, b.name);
            })
            .aligned(centred)
            .sortedBy(QStringLiteral("NAMAFILE"))
            .wideEnoughFor(QStringLiteral("UPD20150601P.zip")),
        C::date(
            QStringLiteral("Date"), 70, &UpdateHistoryRow::date,
            [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); })
            // No date sorts before every date.
            .comparedBy([](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                const auto day = [](const QDate& d) {
                    // Julian day numbers give a plain integer order, and the minimum integer
                    // stands for no date.
                    return d.isValid() ? d.toJulianDay() : std::numeric_limits<std::int64_t>::min();
                };
                return docview::CompareNumbers(day(a.date), day(b.date));
            })
            .aligned(centred)
            .sortedBy(QStringLiteral("TGL"))
            .wideEnoughFor(QStringLiteral("00/00/0000")),
        C::text(QStringLiteral("Size"), 70, &UpdateHistoryRow::size)
            .comparedBy([text = caseBlindCollator()](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                return compareSizes(a, b, text);
            })
            .aligned(right)
            .sortedBy(QStringLiteral("SIZE"))
            .wideEnoughFor(QStringLiteral("999,9 MB"))};
}

QStringList UpdateHistoryCells(const UpdateHistoryRow& r)
{
    // The columns are built once on the first call and reused; the row index passed is 0 because
    // no column here uses it.
    static const QList<docview::RowColumn<UpdateHistoryRow>> columns = UpdateHistoryColumns();
    QStringList texts;
    for (const docview::RowColumn<UpdateHistoryRow>& c : columns)
        texts << c.cell(r, 0);
    return texts;
}

UpdateHistoryCatalogue::UpdateHistoryCatalogue() : RowVector(UpdateHistoryColumns()) {}

ErrorInfo UpdateHistoryCatalogue::loadAll(ModDefinition& s, const docview::ProgressFn& progress)
{
    // Clearing first means that any failure below leaves an empty catalogue with a count of 0.
    clear();
    s.recordCount = 0;
    CodeBaseErrorPending(s.codeEngine);
    FieldHandle name = d4field(s.mainTable, QStringLiteral("NAMAFILE"));
    FieldHandle size = d4field(s.mainTable, QStringLiteral("SIZE"));
    FieldHandle date = d4field(s.mainTable, QStringLiteral("TGL"));
    FieldHandle id = d4field(s.mainTable, QStringLiteral("IDHISTORY"));
    FieldHandle notes = d4field(s.mainTable, QStringLiteral("KETERANGAN"));
    // REALSIZE only orders the size column; a history without it sorts sizes by their text.
    const bool reportErrors = s.codeEngine && s.codeEngine->reportFieldNameErrors();
    if (s.codeEngine)
        s.codeEngine->setReportFieldNameErrors(false);
    FieldHandle bytes = d4field(s.mainTable, QStringLiteral("REALSIZE"));
    if (s.codeEngine)
        s.codeEngine->setReportFieldNameErrors(reportErrors);
    CodeBaseErrorPending(s.codeEngine);
    // The first field that is missing, taken in this order, is named in the error, so IDHISTORY is
    // reported before NAMAFILE.
    const std::pair<FieldHandle, const char*> needed[] = {
        {id, "IDHISTORY"}, {name, "NAMAFILE"}, {size, "SIZE"}, {date, "TGL"}, {notes, "KETERANGAN"}};
    for (const auto& [field, fieldName] : needed)
        if (!field)
            return makeError(err::TableLayout,
                             QStringLiteral("Tabel UPDHIST tidak memuat kolom %1.").arg(QLatin1String(fieldName)));

    // `index` is the walk's 0-based position, so the first record listed gets number 1.
    const auto read = [&](int index) {
        UpdateHistoryRow r;
        r.record = d4recNoLow(s.mainTable);
        r.number = index + 1;
        r.name = TrimTrailingBlanks(ReadFieldText(name));
        // A record without a date (or with a malformed one) is listed with an empty date cell.
        r.date = QDate::fromString(ReadFieldText(date), QStringLiteral("yyyyMMdd"));
        r.size = TrimTrailingBlanks(ReadFieldText(size));
        if (bytes) {
            bool ok = false;
            // For example, "1048576" gives 1048576 bytes, while text that is not a number, or a
            // value of 0 or less, gives -1 and falls back to the size text.
            const qlonglong n = ReadFieldText(bytes).trimmed().toLongLong(&ok);
            r.bytes = ok && n > 0 ? n : -1; // no package is empty: 0 means not recorded
        }
        return r;
    };
    // The engine sorts the walk; "No." numbers the rows in that order, which is the opening one.
    ErrorInfo reason;
    // The walk uses no filter and the engine sort `kUpdateHistorySort`, and it reports progress
    // while reading.
    std::optional<std::vector<UpdateHistoryRow>> rows =
        docview::WalkAll(s, {QString(), QLatin1String(kUpdateHistorySort)}, progress, read, &reason);
    // An error is returned only when the walk gave no rows and `lastResult` is non-zero; no rows
    // with a zero result load as an empty catalogue. The walk's reason follows on a new line.
    if (!rows && s.lastResult != 0)
        return makeError(err::TableLayout,
                         QStringLiteral("Riwayat update tidak dapat diurutkan.") +
                             (reason.text.isEmpty() ? QString() : QStringLiteral("\r\n") + reason.text));
    setRows(std::move(rows).value_or(std::vector<UpdateHistoryRow>{}));
    s.recordCount = count();
    return {};
}

std::int64_t SizeTextBytes(const QString& size)
{
    // Accepts a number with an optional decimal part after "." or ",", followed by an optional
    // unit of B, KB, MB or GB in any case and with surrounding blanks; anything else gives -1.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*(B|KB|MB|GB)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(size);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    const double value = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return -1;
    const QString unit = m.captured(2).toUpper();
    // Units are binary, and a number without a unit counts as bytes. For example, "999,9 MB" is
    // 999.9 × 1048576 = 1048471142.4, which rounds to 1048471142; "12 KB" is 12288.
    const double scale = unit == QLatin1String("GB")   ? 1024.0 * 1024.0 * 1024.0
                         : unit == QLatin1String("MB") ? 1024.0 * 1024.0
                         : unit == QLatin1String("KB") ? 1024.0
                                                       : 1.0;
    return std::int64_t(value * scale + 0.5);
}

QString WhatsNewPath()
{
    return JoinPath(ProgramFolder(), QStringLiteral("WhatsNew.rtf"));
}

WhatsNewDocument ReadWhatsNew()
{
    WhatsNewDocument d;
    const QString path = WhatsNewPath();
    const QFileInfo info(path);
    // A missing file, or a directory at that path, returns the default document with no problem
    // text.
    if (!info.exists() || info.isDir())
        return d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d.state = WhatsNewDocument::State::Unreadable;
        d.problem = file.errorString();
        return d;
    }
    d.rtf = file.readAll();
    // A read error counts as unreadable too, and any partial content is dropped.
    if (file.error() != QFileDevice::NoError) {
        d.state = WhatsNewDocument::State::Unreadable;
        d.problem = file.errorString();
        d.rtf.clear();
        return d;
    }
    d.state = WhatsNewDocument::State::Read;
    return d;
}

QByteArray UnreadableNotesRtf(const QString& packageName)
{
    // RTF escapes for what a file name may hold.
    QByteArray name;
    for (const QChar c : packageName) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            name += '\\' + QByteArray(1, char(u));
        else if (u < 0x80 && u >= 0x20)
            name += char(u);
        else
            name += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    // A fixed RTF message in Verdana shows the escaped package name in bold.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\pard\\f0\\fs20 "
           "{\\b Catatan paket " +
           name +
           " tidak dapat dibaca.}\\par\\par Berkas memo riwayat update (UPDHIST.fpt) rusak atau tidak "
           "lengkap. Data yang telah terpasang tidak terpengaruh; catatan paket ini akan tersedia kembali "
           "setelah paket yang sama dipasang ulang melalui Online Update.\\par}";
}

} // namespace libraries
