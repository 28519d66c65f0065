// The tax-form browser's sample data: DFFORMULIR and a "Formulir" folder of real templates
// (spreadsheets and documents written here as Office Open XML, PDFs written by hand), so the
// browser has files that a spreadsheet program, a word processor and a PDF reader open.
#include "sampledb/sampledata.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// One node of the sample tree, as DFFORMULIR stores it.
struct FormRecord
{
    // Node key, written to NODEKEY and named by children in their parent.
    const char* key;
    // NODENAME; upper-cased, it is also the template's title.
    const char* name;
    // Folders get no template file and are skipped when files are written.
    bool folder;
    // Depth in the tree: 0 for the root "Main", 1 for its folders, 2 and 3 below them.
    int level;
    // Order among siblings, counted from 1.
    int position;
    // Key of the parent node; empty only for the root.
    const char* parent;
    // Empty for folders; otherwise the file name's suffix chooses the template format.
    const char* address; // as the table writes it: "\" between folders, any case
    // 0 for folders.
    int type;            // 1 Excel, 2 Word, 3 PDF, 4 other
    // KETERANGAN; may be empty.
    const char* note;
    // Relative to the Formulir folder with '/' separators; only KUP_BANDING sets it, whose address
    // differs in case from the folders on disk.
    const char* file = nullptr; // where the template lies, when the address spells it otherwise
};

// Stored out of tree order on purpose: the browser sorts by level and position.
const FormRecord kForms[] = {
    {"PPH21_A1", "Bukti Pemotongan PPh Pasal 21 (1721-A1)", false, 2, 2, "PPH21", "PPh21\\Bukti Potong 1721-A1.xlsx", 1,
     "Bukti pemotongan bagi pegawai tetap"},
    {"PPH21_PETUNJUK", "Petunjuk Pengisian 1721-A1", false, 2, 3, "PPH21", "PPh21\\Petunjuk Pengisian 1721-A1.pdf", 3,
     ""},
    {"PPH21_SPT", "SPT Masa PPh Pasal 21/26 (1721)", false, 2, 1, "PPH21", "PPh21\\SPT Masa PPh 21-26.xlsx", 1,
     "Dilaporkan paling lambat tanggal 20 bulan berikutnya"},
    {"SPT", "SPT Tahunan", true, 1, 4, "Main", "", 0, ""},
    {"PPN", "PPN dan PPnBM", true, 1, 2, "Main", "", 0, ""},
    {"KUP", "Ketentuan Umum dan Tata Cara Perpajakan", true, 1, 3, "Main", "", 0, ""},
    {"PPH21", "PPh Pasal 21/26", true, 1, 1, "Main", "", 0, ""},
    {"Main", "Formulir Perpajakan", true, 0, 1, "", "", 0, "Akar pohon formulir"},
    {"PPN_1111", "SPT Masa PPN 1111", false, 2, 1, "PPN", "PPN\\SPT Masa PPN 1111.xlsx", 1, ""},
    {"PPN_RESTITUSI", "Permohonan Pengembalian Kelebihan Pembayaran PPN", false, 2, 2, "PPN",
     "PPN\\Permohonan Restitusi PPN.docx", 2, ""},
    {"KUP_BANDING_FOLDER", "Keberatan dan Banding", true, 2, 3, "KUP", "", 0, ""},
    {"KUP_KUASA", "Surat Kuasa Khusus", false, 2, 1, "KUP", "KUP\\Surat Kuasa Khusus.docx", 2, ""},
    {"KUP_NPWP", "Formulir Pendaftaran NPWP Orang Pribadi", false, 2, 2, "KUP", "KUP\\Pendaftaran NPWP.pdf", 3, ""},
    {"KUP_BANDING", "Surat Permohonan Banding", false, 3, 2, "KUP_BANDING_FOLDER",
     "kup\\KEBERATAN\\Permohonan Banding.docx", 2, "", "KUP/Keberatan/Permohonan Banding.docx"},
    {"KUP_KEBERATAN", "Surat Keberatan", false, 3, 1, "KUP_BANDING_FOLDER", "KUP\\Keberatan\\Surat Keberatan.docx",
     2, ""},
    {"SPT_1770S", "SPT Tahunan PPh Orang Pribadi 1770 S", false, 2, 1, "SPT", "SPT Tahunan\\1770 S.pdf", 3, ""},
    {"SPT_1771", "SPT Tahunan PPh Badan 1771", false, 2, 2, "SPT", "SPT Tahunan\\1771.xlsx", 1, ""},
    {"SPT_HARTA", "Daftar Harta dan Utang (lampiran)", false, 2, 3, "SPT", "SPT Tahunan\\Daftar Harta dan Utang.csv", 4,
     ""},
};

// A template's contents: its title, a few lines naming what is filled in, and a table of
// labelled blank fields.
struct Template
{
    // Upper-cased record name.
    QString title;
    // Instruction lines printed under the title.
    QStringList lines;
    // Labels of the blank fields to fill in.
    QStringList fields;
};

// Every template gets the same lines and fields; only the title varies, e.g. "Surat Kuasa Khusus"
// becomes "SURAT KUASA KHUSUS".
Template templateFor(const FormRecord& r)
{
    Template t;
    t.title = QString::fromLatin1(r.name).toUpper();
    t.lines = {QStringLiteral("Formulir ini hanya template. Simpan salinannya (Save As) sebelum diisi."),
               QStringLiteral("Isilah dengan huruf cetak dan tinta hitam.")};
    t.fields = {QStringLiteral("Nama Wajib Pajak"), QStringLiteral("NPWP"), QStringLiteral("Alamat"),
                QStringLiteral("Masa / Tahun Pajak"), QStringLiteral("Jumlah (Rp)"),
                QStringLiteral("Tempat dan Tanggal"), QStringLiteral("Tanda Tangan")};
    return t;
}

// toHtmlEscaped covers <, >, & and quotes, which is enough for element text; the UTF-8 output
// matches the XML declaration.
QByteArray xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// One fixed timestamp for every zip entry, so the same inputs give byte-identical archives on
// every run.
const QDateTime& entryTime()
{
    static const QDateTime time(QDate(2015, 6, 30), QTime(8, 0));
    return time;
}

// After the first failure r stays failed and the remaining parts are skipped. The archive is
// committed only when every step succeeded and is otherwise discarded, and the zip library's error
// text becomes the DeviceIo error.
ErrorInfo writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts)
{
    zipx::Writer writer;
    zipx::Result r = writer.open(path);
    writer.setEntryTime(entryTime());
    for (const auto& [name, data] : parts)
        if (r)
            r = writer.addData(name, data);
    if (r)
        r = writer.commit();
    else
        writer.discard();
    return r ? ErrorInfo{} : makeError(common::err::DeviceIo, r.error);
}

// Prefixes each XML part; it declares UTF-8, the encoding xmlEscaped produces.
const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The sheet puts the title in row 1 with style 1, leaves row 2 empty and puts the lines from row
// 3. One row is skipped, then each field gets its label in A and an empty styled cell in B. With
// the two lines and seven fields, the lines take rows 3–4, row 5 is empty and the fields take rows
// 6–12.
ErrorInfo writeXlsx(const QString& path, const Template& t)
{
    QByteArray sheet = kXmlHead;
    sheet += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
             "<cols><col min=\"1\" max=\"1\" width=\"32\" customWidth=\"1\"/>"
             "<col min=\"2\" max=\"2\" width=\"40\" customWidth=\"1\"/></cols><sheetData>";
    int row = 1;
    // Inline strings keep the text in the cell itself, so the package needs no shared-strings
    // part; `style` is an index into cellXfs below.
    auto text = [](const QByteArray& ref, const QString& value, int style) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\" s=\"" + QByteArray::number(style) + "\"><is><t>" +
               xmlEscaped(value) + "</t></is></c>";
    };
    sheet += "<row r=\"1\">" + text("A1", t.title, 1) + "</row>";
    row = 3;
    for (const QString& line : t.lines) {
        const QByteArray r = QByteArray::number(row++);
        sheet += "<row r=\"" + r + "\">" + text("A" + r, line, 0) + "</row>";
    }
    // Leaves one empty row between the lines and the fields.
    ++row;
    for (const QString& field : t.fields) {
        const QByteArray r = QByteArray::number(row++);
        sheet += "<row r=\"" + r + "\">" + text("A" + r, field, 0) + "<c r=\"B" + r + "\" s=\"2\"/></row>";
    }
    sheet += "</sheetData></worksheet>";

    // The s attributes above index cellXfs: 0 is the default, 1 applies the bold 13-point font,
    // and 2 applies the thin border that frames the blank field cells.
    const QByteArray styles =
        QByteArray(kXmlHead) +
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"13\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/>"
        "<diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
        "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyNumberFormat=\"1\" "
        "applyBorder=\"1\"/></cellXfs></styleSheet>";
    // Five parts: the content types, the root relationship pointing at the workbook, the workbook
    // naming one sheet "Formulir", the workbook relationships and the styles. The sheet's r:id
    // rId1 must match the Id that workbook.xml.rels maps to the worksheet, and rId2 links the
    // styles.
    return writeZip(
        path,
        {{QStringLiteral("[Content_Types].xml"),
          QByteArray(kXmlHead) +
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "</Types>"},
         {QStringLiteral("_rels/.rels"),
          QByteArray(kXmlHead) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"xl/workbook.xml\"/></Relationships>"},
         {QStringLiteral("xl/workbook.xml"),
          QByteArray(kXmlHead) +
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<sheets><sheet name=\"Formulir\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          QByteArray(kXmlHead) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
              "Target=\"styles.xml\"/></Relationships>"},
         {QStringLiteral("xl/styles.xml"), styles},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

// The body is the title (centred and bold), an empty paragraph, the lines, another empty
// paragraph, then each field label followed by " : " and 40 dots. The section sets an A4 page
// (11906 × 16838 twips) with 1440-twip margins. The package needs only three parts: the content
// types, the root relationship and the document.
ErrorInfo writeDocx(const QString& path, const Template& t)
{
    // Bold also sets w:sz 28, i.e. 14 points in half-points; xml:space="preserve" keeps leading
    // and trailing spaces.
    auto paragraph = [](const QString& text, bool bold, bool centred) {
        QByteArray p = "<w:p>";
        if (centred)
            p += "<w:pPr><w:jc w:val=\"center\"/></w:pPr>";
        p += "<w:r>";
        if (bold)
            p += "<w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr>";
        p += "<w:t xml:space=\"preserve\">" + xmlEscaped(text) + "</w:t></w:r></w:p>";
        return p;
    };
    QByteArray body = paragraph(t.title, true, true) + paragraph(QString(), false, false);
    for (const QString& line : t.lines)
        body += paragraph(line, false, false);
    body += paragraph(QString(), false, false);
    for (const QString& field : t.fields)
        body += paragraph(field + QStringLiteral(" : ") + QString(40, QLatin1Char('.')), false, false);
    const QByteArray document =
        QByteArray(kXmlHead) +
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>"
        "</w:body></w:document>";
    return writeZip(
        path,
        {{QStringLiteral("[Content_Types].xml"),
          QByteArray(kXmlHead) +
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "</Types>"},
         {QStringLiteral("_rels/.rels"),
          QByteArray(kXmlHead) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"word/document.xml\"/></Relationships>"},
         {QStringLiteral("word/document.xml"), document}});
}

// A one-page PDF in the standard Helvetica font: the title, the lines and the fields as labelled
// rules, with a correct cross-reference table.
QByteArray pdfBytes(const Template& t)
{
    // Builds a PDF string literal from the Latin-1 bytes, escaping parentheses and backslash so
    // they do not end the string early.
    auto literal = [](const QString& text) {
        QByteArray out = "(";
        for (const char c : text.toLatin1()) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + ")";
    };
    // Coordinates are in points from the bottom-left corner. The title is at (72, 770) in F2 at 14
    // points. Lines start at y 740, 16 points apart, and a 20-point gap follows. Each field is 30
    // points below the previous one, with a rule from x 230 to 520 two points under its baseline.
    // With two lines, the lines sit at 740 and 724 and the first field at 688.
    QByteArray content = "BT /F2 14 Tf 72 770 Td " + literal(t.title) + " Tj ET\n";
    int y = 740;
    for (const QString& line : t.lines) {
        content += "BT /F1 10 Tf 72 " + QByteArray::number(y) + " Td " + literal(line) + " Tj ET\n";
        y -= 16;
    }
    y -= 20;
    for (const QString& field : t.fields) {
        content += "BT /F1 11 Tf 72 " + QByteArray::number(y) + " Td " + literal(field) + " Tj ET\n";
        content += "0.5 w 230 " + QByteArray::number(y - 2) + " m 520 " + QByteArray::number(y - 2) + " l S\n";
        y -= 30;
    }
    // Objects are numbered from 1 by their place in this list, and every "N 0 R" depends on that
    // order. 1 is the catalog, 2 the page tree, 3 the A4 page (595 × 842 points), 4 the content
    // stream, whose /Length is its byte count, and 5 and 6 are the fonts F1 and F2.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };
    // The second header line is a comment of bytes above 127, the usual way a PDF marks itself as
    // binary.
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    // Each object's byte offset is recorded before it is written; the cross-reference table lists
    // these offsets.
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, so the table has objects + 1 = 7 entries. Every entry
    // is exactly 20 bytes: a 10-digit offset, a 5-digit generation, 'n' or 'f', then a space and a
    // newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Size repeats the entry count, and startxref gives the byte offset of the "xref" keyword.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Semicolon-separated, with a header and ten numbered empty rows, each line ending in CR LF.
QByteArray csvBytes()
{
    QByteArray csv = "No;Jenis Harta / Utang;Tahun Perolehan;Nilai (Rp);Keterangan\r\n";
    for (int i = 1; i <= 10; ++i)
        csv += QByteArray::number(i) + ";;;;\r\n";
    return csv;
}

// Truncates any existing file; a short write or a failed flush is reported as DeviceIo.
ErrorInfo writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return makeError(common::err::DeviceIo, QStringLiteral("%1 cannot be written").arg(path));
    return {};
}

// Uses `file` when set; otherwise the address with backslashes turned into '/'. For example,
// "PPN\\SPT Masa PPN 1111.xlsx" becomes "<Formulir>/PPN/SPT Masa PPN 1111.xlsx".
QString templatePath(const QString& formulir, const FormRecord& r)
{
    const QString relative = r.file ? QString::fromLatin1(r.file)
                                    : QString::fromLatin1(r.address).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(formulir).filePath(relative);
}

xbase::FieldInfo field(const char* name, char type, int width = 0, int decimals = 0)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

} // namespace

// All template files are written first, and the first failure returns before DFFORMULIR is
// created. The format follows the lower-cased suffix: xlsx, docx and pdf get their own writers,
// and any other suffix (here the .csv) gets the CSV bytes. The table then gets one record per
// kForms entry, in array order, plus the NODEKEY tag.
ErrorInfo WriteTaxForms(xbase::Engine& engine, const QString& databaseFolder)
{
    const QString formulir = QDir(databaseFolder).filePath(QStringLiteral("Formulir"));
    for (const FormRecord& r : kForms) {
        if (r.folder)
            continue;
        const QString path = templatePath(formulir, r);
        // mkpath creates the whole folder chain, e.g. Formulir/KUP/Keberatan for the nested
        // objection forms.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return makeError(common::err::PathNotFound, QStringLiteral("%1 cannot be created").arg(path));
        const Template t = templateFor(r);
        const QString suffix = QFileInfo(path).suffix().toLower();
        ErrorInfo e;
        if (suffix == QLatin1String("xlsx"))
            e = writeXlsx(path, t);
        else if (suffix == QLatin1String("docx"))
            e = writeDocx(path, t);
        else if (suffix == QLatin1String("pdf"))
            e = writeBytes(path, pdfBytes(t));
        else
            e = writeBytes(path, csvBytes());
        if (e)
            return e;
    }

    const std::vector<xbase::FieldInfo> fields = {
        field("NOURUT", 'N', 5),      field("NODEKEY", 'C', 30),   field("NODENAME", 'C', 100),
        field("ASFOLDER", 'L'),       field("NODELEVEL", 'N', 3),  field("POSITION", 'N', 4),
        field("PARENTKEY", 'C', 30),  field("ALAMATFORM", 'C', 200), field("TYPE", 'N', 2),
        field("KETERANGAN", 'C', 100)};
    const QString path = QDir(databaseFolder).filePath(QStringLiteral("DFFORMULIR.dbf"));
    xbase::Table* table = engine.create(path, fields);
    if (!table)
        return makeError(common::err::TableWrite,
                         QStringLiteral("DFFORMULIR cannot be created (%1)").arg(engine.errorText()));
    // rc carries the first negative code. After it, every later call, record and the tag are
    // skipped, although the loop still runs to the end.
    int number = 0;
    int rc = 0;
    for (const FormRecord& r : kForms) {
        if (rc >= 0)
            rc = table->appendStart();
        if (rc >= 0)
            rc = table->blank();
        auto set = [&](const char* name, const QString& value) {
            if (rc >= 0)
                rc = table->field(QString::fromLatin1(name))->assign(QStringView(value));
        };
        auto setNumber = [&](const char* name, int value) {
            if (rc >= 0)
                rc = table->field(QString::fromLatin1(name))->assignLong(value);
        };
        // NOURUT counts 1 to 18 in stored order, not tree order.
        setNumber("NOURUT", ++number);
        set("NODEKEY", QString::fromLatin1(r.key));
        set("NODENAME", QString::fromLatin1(r.name));
        if (rc >= 0)
            rc = table->field(QStringLiteral("ASFOLDER"))->assignLogical(r.folder);
        setNumber("NODELEVEL", r.level);
        setNumber("POSITION", r.position);
        set("PARENTKEY", QString::fromLatin1(r.parent));
        set("ALAMATFORM", QString::fromLatin1(r.address));
        setNumber("TYPE", r.type);
        set("KETERANGAN", QString::fromLatin1(r.note));
        if (rc >= 0)
            rc = table->append();
    }
    if (rc >= 0) {
        xbase::TagInfo tag;
        tag.name = QStringLiteral("NODEKEY");
        tag.key = "NODEKEY";
        // A failed tag is turned into rc -1, so it is reported like a failed write.
        if (!table->createTag(tag))
            rc = -1;
    }
    // The error text is read before closing, so the message describes the step that failed. The
    // table is closed even after a failure.
    const QString why = engine.errorText();
    const int closed = engine.close(table);
    if (rc < 0 || closed < 0)
        return makeError(common::err::TableWrite, QStringLiteral("DFFORMULIR cannot be written (%1)").arg(why));
    return {};
}

} // namespace sampledata
