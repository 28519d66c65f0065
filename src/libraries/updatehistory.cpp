#include "libraries/updatehistory.h"

#include "common/files.h"
#include "common/tablecalls.h"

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

QStringList UpdateHistoryCells(const UpdateHistoryRow& r)
{
    return {QString::number(r.record), QString::number(r.number) + QLatin1Char('.'), r.name,
            r.date.isValid() ? r.date.toString(QStringLiteral("dd/MM/yyyy")) : QString(), r.size};
}

namespace {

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

UpdateHistoryCatalogue::UpdateHistoryCatalogue()
    : RowVector(
          {docview::NumberOrder("NO", &UpdateHistoryRow::number),
           {QStringLiteral("NAMAFILE"),
            [text = caseBlindCollator()](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                return text.compare(a.name, b.name);
            },
            {}},
           // No date sorts before every date.
           {QStringLiteral("TGL"),
            [](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                const auto day = [](const QDate& d) {
                    return d.isValid() ? d.toJulianDay() : std::numeric_limits<std::int64_t>::min();
                };
                return docview::CompareNumbers(day(a.date), day(b.date));
            },
            {}},
           {QStringLiteral("SIZE"),
            [text = caseBlindCollator()](const UpdateHistoryRow& a, const UpdateHistoryRow& b) {
                return compareSizes(a, b, text);
            },
            {}}},
          docview::EqualRows::FillOrder, [](const UpdateHistoryRow& r, int) { return UpdateHistoryCells(r); })
{
}

ErrorInfo UpdateHistoryCatalogue::loadAll(ModDefinition& s, const ProgressFn& progress)
{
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
    const std::pair<FieldHandle, const char*> needed[] = {
        {id, "IDHISTORY"}, {name, "NAMAFILE"}, {size, "SIZE"}, {date, "TGL"}, {notes, "KETERANGAN"}};
    for (const auto& [field, fieldName] : needed)
        if (!field)
            return makeError(err::TableLayout,
                             QStringLiteral("Tabel UPDHIST tidak memuat kolom %1.").arg(QLatin1String(fieldName)));

    s.lastResult = relate4querySet(s.mainRelation, QString());
    if (s.lastResult == 0)
        s.lastResult = relate4sortSet(s.mainRelation, QLatin1String(kUpdateHistorySort));
    if (s.lastResult != 0) {
        ErrorInfo reason = EngineError(s.codeEngine);
        CodeBaseErrorPending(s.codeEngine);
        return makeError(err::TableLayout, QStringLiteral("Riwayat update tidak dapat diurutkan.") +
                                               (reason.text.isEmpty() ? QString() : QStringLiteral("\r\n") + reason.text));
    }
    const std::int32_t total = std::max(0, relate4count(s.mainRelation));
    std::vector<UpdateHistoryRow> rows;
    rows.reserve(std::size_t(total));
    ProgressReporter percent(progress, total);
    for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0; s.lastResult = relate4skip(s.mainRelation, 1)) {
        YieldInWalk(s, s.mainRelation);
        UpdateHistoryRow r;
        r.record = d4recNoLow(s.mainTable);
        r.number = int(rows.size()) + 1;
        r.name = TrimTrailingBlanks(ReadFieldText(name));
        // A record without a date (or with a malformed one) is listed with an empty date cell.
        r.date = QDate::fromString(ReadFieldText(date), QStringLiteral("yyyyMMdd"));
        r.size = TrimTrailingBlanks(ReadFieldText(size));
        if (bytes) {
            bool ok = false;
            const qlonglong n = ReadFieldText(bytes).trimmed().toLongLong(&ok);
            r.bytes = ok && n > 0 ? n : -1; // no package is empty: 0 means not recorded
        }
        rows.push_back(std::move(r));
        percent.step(std::int64_t(rows.size()));
    }
    CodeBaseErrorPending(s.codeEngine);
    setRows(std::move(rows));
    s.recordCount = count();
    return {};
}

std::int64_t SizeTextBytes(const QString& size)
{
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
    if (!info.exists() || info.isDir())
        return d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d.state = WhatsNewDocument::State::Unreadable;
        d.problem = file.errorString();
        return d;
    }
    d.rtf = file.readAll();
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
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\pard\\f0\\fs20 "
           "{\\b Catatan paket " +
           name +
           " tidak dapat dibaca.}\\par\\par Berkas memo riwayat update (UPDHIST.fpt) rusak atau tidak "
           "lengkap. Data yang telah terpasang tidak terpengaruh; catatan paket ini akan tersedia kembali "
           "setelah paket yang sama dipasang ulang melalui Online Update.\\par}";
}

} // namespace libraries
