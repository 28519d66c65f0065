// The treaty catalogue written as PDF and RTF: the rows of the list on screen, in its order, in
// landscape, as other readers (pdftotext, LibreOffice) see them.
#include "output/cataloguereport.h"
#include "testprograms.h"
#include "treaties/treatyrecord.h"
#include "treaties/treatytables.h"
#include "treatyfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace common;
using namespace treaties;

namespace {

// What a program wrote, or the file it wrote, once it has ended by itself.
QString run(const QString& program, const QStringList& args, const QString& outputFile = {})
{
    // Returns an empty string when the program did not end by itself and also when its output file
    // cannot be opened. Callers therefore see missing text, not an error.
    const testsupport::ProgramRun r = testsupport::RunProgram(program, args);
    if (!r.ended)
        return {};
    // With no output file named, the result is the program's standard output; pdftotext gets "-"
    // so it writes there.
    if (outputFile.isEmpty())
        return QString::fromUtf8(r.out);
    QFile f(outputFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // A leading UTF-8 byte order mark is dropped so that the text starts with its first real
    // character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Looks for each needle after the end of the previous match, so the needles must appear in this
// order without overlapping. On the first miss it stores that needle in missing, which must not be
// null, and returns false. For example, in "Japan Japan Singapore" the needles Japan, Japan,
// Singapore all match, but Singapore then Japan fails at Japan.
bool inOrder(const QString& text, const QStringList& needles, QString* missing)
{
    qsizetype from = 0;
    for (const QString& n : needles) {
        const qsizetype at = text.indexOf(n, from);
        if (at < 0) {
            *missing = n;
            return false;
        }
        from = at + n.size();
    }
    return true;
}

} // namespace

TEST(TreatyCatalogueExport, PdfAndRtfHoldTheArchiveRowsInOrderInLandscape)
{
    // Each check needs its own tool. The test is skipped only when neither tool is on the path;
    // otherwise only the checks whose tool exists run.
    const bool pdftotext = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    const bool soffice = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    if (!pdftotext && !soffice)
        GTEST_SKIP() << "neither pdftotext nor soffice is installed";
    TreatyEnv env;
    env.buildSample();
    ASSERT_TRUE(OpenTreatyTables(md()));
    TreatyCatalogue catalogue;
    // Archive mode lists every treaty. It must be the current mode before the rows are read and
    // the report is built.
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Archive), TreatyCatalogue::Switch::Switched);
    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok());
    QStringList countries; // the list's countries, each once, in catalogue order
    // Column 1 of each row holds the country. Consecutive rows of the same country collapse into
    // one entry, so a country with several treaties in a row is expected once.
    for (std::size_t i = 0; i < md().recordList.size(); ++i) {
        const QString name =
            ReadCatalogueRow(md(), fields.value, CatalogueMode::Archive, int(i), md().recordList[i]).texts[1];
        if (countries.isEmpty() || countries.back() != name)
            countries << name;
    }

    output::CatalogueReport report(QString::fromLatin1(output::kKindTreaties), output::CatalogueUse::Export);
    ASSERT_TRUE(report.loadLayout()) << qPrintable(report.error());
    ASSERT_TRUE(report.buildRows({})) << qPrintable(report.error());
    // The report must hold exactly as many rows as the catalogue has records.
    EXPECT_EQ(report.rowCount(), md().recordCount);
    const QString pdf = env.dir.filePath(QStringLiteral("Katalog P3B.pdf"));
    const QString rtf = env.dir.filePath(QStringLiteral("Katalog P3B.rtf"));
    ASSERT_TRUE(report.write(pdf, output::ExportFormat::Pdf).ok());
    ASSERT_TRUE(report.write(rtf, output::ExportFormat::Rtf).ok());

    QString missing;
    if (pdftotext) {
        // -layout keeps each row's columns on one line, and "-" sends the text to standard output,
        // which run returns.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // A long name wraps inside its column; its first word stands on the row's line.
        QStringList firstWords;
        // Only the text before the first space of each country name is searched in the PDF.
        for (const QString& c : countries)
            firstWords << c.section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(inOrder(text, firstWords, &missing)) << "PDF lacks " << qPrintable(missing);
        EXPECT_TRUE(text.contains(QStringLiteral("Not In Force")));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // 841.89 x 595.28 points is A4 landscape. The rounded form also accepts pdfinfo output in
        // whole points.
        EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.28")) || info.contains(QStringLiteral("842 x 595")))
            << qPrintable(info);
    }
    if (soffice) {
        // A throwaway profile folder keeps the conversion apart from any existing user profile.
        // The text lands in out as "Katalog P3B.txt", which run reads after the BOM is dropped.
        QTemporaryDir out, profile;
        const QString text =
            run(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"), rtf,
                 QStringLiteral("--outdir"), out.path()},
                QDir(out.path()).filePath(QStringLiteral("Katalog P3B.txt")));
        // The full country names are looked for here, unlike the first words used for the PDF.
        EXPECT_TRUE(inOrder(text, countries, &missing)) << "RTF lacks " << qPrintable(missing);
    }
    // Closes the tables opened at the start. An earlier failed ASSERT returns before reaching this
    // line.
    CloseTreatyTables(md());
}
