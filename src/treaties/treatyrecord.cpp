/*
 * Reads the treaties from the three open tables through field handles. TakeTreatyFields takes all
 * ten handles once and fails with the name of the first field it cannot find. GoToTreaty moves the
 * main table to a record and brings the joined tables along. ReadCatalogueRow, ReadTreaty and
 * ReadTreatyBody then read the current record through those handles, so they rely on a GoToTreaty
 * that succeeded. FlagPicture decodes the stored flag bytes, and WriteFlagFile saves them in the
 * settings folder.
 */
#include "treaties/treatyrecord.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "xbase/table.h"

#include <QBuffer>
#include <QImageReader>
#include <QSaveFile>

namespace treaties {

using namespace common;

namespace {

// The named field or a note of the first one missing.
FieldHandle take(TableHandle table, const char* tableName, const char* name, QString& missing)
{
    // Asking for a field that is not there must not leave an engine error behind.
    const int previous = code4errFieldName(table ? &table->engine() : nullptr, 0);
    // The engine's previous setting is saved before the lookup and put back after it, so this call
    // changes nothing for later field lookups.
    FieldHandle f = d4field(table, QLatin1String(name));
    code4errFieldName(table ? &table->engine() : nullptr, previous);
    // Only the first missing field is noted, but every handle is still taken, so the message names
    // the earliest one in call order.
    if (!f && missing.isEmpty())
        missing = QStringLiteral("Tabel %1 tidak memiliki field %2.").arg(QLatin1String(tableName), QLatin1String(name));
    return f;
}

} // namespace

Result<TreatyFields> TakeTreatyFields(const ModDefinition& s)
{
    // If any of the three tables is not open, no handle is taken at all.
    if (!s.mainTable || !s.lookupTable || !s.auxiliaryTable)
        return Result<TreatyFields>::fail(makeError(err::TableLayout, QStringLiteral("Tabel P3B tidak terbuka.")));
    QString missing;
    TreatyFields f;
    f.idStatus = take(s.mainTable, "DFTREATY", "IDSTATUS", missing);
    f.signedOn = take(s.mainTable, "DFTREATY", "TANGGAL", missing);
    f.effective = take(s.mainTable, "DFTREATY", "TGLEFEKTIF", missing);
    f.subject = take(s.mainTable, "DFTREATY", "PERIHALDOKUMEN", missing);
    f.indver = take(s.mainTable, "DFTREATY", "INDVER", missing);
    f.bodyEnglish = take(s.mainTable, "DFTREATY", "BODYENG", missing);
    f.bodyIndonesian = take(s.mainTable, "DFTREATY", "BODYIND", missing);
    f.country = take(s.lookupTable, "DFTREATYNEGARA", "NEGARA", missing);
    f.flag = take(s.lookupTable, "DFTREATYNEGARA", "IMAGEFLAG", missing);
    f.statusName = take(s.auxiliaryTable, "DFTREATYSTATUS", "NAMASTATUSTREATY", missing);
    if (!missing.isEmpty())
        return Result<TreatyFields>::fail(makeError(err::TableLayout, missing));
    return Result<TreatyFields>::of(f);
}

int GoToTreaty(ModDefinition& s, std::int32_t record)
{
    // lastResult always holds the code of the last step. The related tables are brought along only
    // when the record move returned 0.
    s.lastResult = GoToRecord(s.mainTable, record);
    if (s.lastResult != 0)
        return s.lastResult;
    s.lastResult = relate4doAll(s.mainRelation);
    return s.lastResult;
}

CatalogueRow ReadCatalogueRow(ModDefinition& s, const TreatyFields& fields, CatalogueMode mode, int row,
                              std::int32_t record)
{
    CatalogueRow out;
    // An unreadable record gives empty texts. Its background still follows the mode with an empty
    // status: grey on even rows in the effective list, and none in the archive.
    if (GoToTreaty(s, record) != 0) {
        out.background = RowBackground(mode, row, QString());
        return out;
    }
    const QString status = TrimTrailingSpace(ReadFieldText(fields.statusName));
    // The shown number counts from 1, so row 0 reads "1".
    out.texts = {QString::number(row + 1), TrimTrailingSpace(ReadFieldText(fields.country)), status};
    out.background = RowBackground(mode, row, status);
    return out;
}

TreatyRecord ReadTreaty(const TreatyFields& f)
{
    TreatyRecord r;
    r.statusId = f4int(f.idStatus);
    r.statusName = TrimTrailingSpace(ReadFieldText(f.statusName));
    r.country = TrimTrailingSpace(ReadFieldText(f.country));
    r.signedOn = TreatyDateText(ReadFieldText(f.signedOn));
    r.effective = TreatyDateText(ReadFieldText(f.effective));
    r.indver = f4int(f.indver);
    // ReadMemoBytes sets flagReadable through its reference argument.
    r.flag = ReadMemoBytes(f.flag, r.flagReadable);
    return r;
}

TreatyBody ReadTreatyBody(const TreatyFields& f, TreatyLanguage language)
{
    TreatyBody body;
    body.rtf = ReadMemoBytes(language == TreatyLanguage::English ? f.bodyEnglish : f.bodyIndonesian, body.readable);
    return body;
}

QImage FlagPicture(const QByteArray& bytes)
{
    // Empty bytes return a null image before any reader is made.
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A flag is a small picture; a header that claims a huge one is not decoded.
    const QSize size = reader.size();
    // The product is computed in 64 bits so it cannot overflow int. A 4096×4096 header is exactly
    // 16,777,216 pixels and is still decoded, while 4097×4096 is refused. An invalid size skips
    // this check, and read() then decides.
    if (size.isValid() && qint64(size.width()) * size.height() > 16 * 1024 * 1024)
        return {};
    return reader.read();
}

ErrorInfo WriteFlagFile(const QString& settingsFolder, const QByteArray& bytes)
{
    const QString path = JoinPath(settingsFolder, QLatin1String(kFlagFileName));
    QSaveFile file(path);
    // QSaveFile writes to a separate file and replaces the old one only on commit. After any
    // failed step it is not committed, so the previous file is kept.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return makeError(err::PathFileAccess,
                         QStringLiteral("%1 tidak dapat ditulis: %2").arg(path, file.errorString()));
    return {};
}

} // namespace treaties
