// The sample database's templates are real files other programs open: the workbooks are
// well-formed packages, the documents open in LibreOffice and the PDFs in poppler, each showing
// its text. The programs that are not installed are skipped.
#include "sampledb/sampledata.h"
#include "testprograms.h"
#include "xbase/engine.h"
#include "zip/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Writes the sample tax forms once for the whole suite into one temporary directory, which every
// test then reads. The pointer is static because SetUpTestSuite and TearDownTestSuite are static
// and run once, around all the tests.
class SampleForms : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        xbase::Engine engine;
        // WriteTaxForms is expected to return a false value when it succeeds. Any other result
        // stops the setup before a test looks for files in the folder.
        ASSERT_FALSE(sampledata::WriteTaxForms(engine, s_dir->path()));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the generated forms from disk. Resetting the pointer
        // keeps a later use from reaching a deleted object.
        delete s_dir;
        s_dir = nullptr;
    }
    static QStringList files(const QString& suffix)
    {
        QStringList out;
        // Only regular files under the "Formulir" subfolder are collected, searched recursively
        // and matched by extension, so the folder layout beneath it does not matter.
        QDirIterator it(QDir(s_dir->path()).filePath(QStringLiteral("Formulir")), {QStringLiteral("*.") + suffix},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        // Sorting makes the order independent of the file system. DocumentsOpenInLibreOffice takes
        // the first docx in this order.
        out.sort();
        return out;
    }
    static QString run(const QString& program, const QStringList& args)
    {
        // Only standard output is kept. The exit code and stderr are ignored, so each test judges
        // a program by the text it produced.
        return QString::fromUtf8(testsupport::RunProgram(program, args).out);
    }
    static QTemporaryDir* s_dir;
};

QTemporaryDir* SampleForms::s_dir = nullptr;

TEST_F(SampleForms, WorkbooksAreWellFormedPackages)
{
    const QStringList workbooks = files(QStringLiteral("xlsx"));
    ASSERT_GE(workbooks.size(), 4);
    for (const QString& path : workbooks) {
        zipx::Archive a;
        ASSERT_TRUE(a.open(path)) << qPrintable(path);
        // Every one of these package parts must be present, and each must parse as XML through to
        // its end.
        for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/worksheets/sheet1.xml"}) {
            QByteArray xml;
            ASSERT_TRUE(a.read(QString::fromLatin1(part), &xml)) << part;
            QXmlStreamReader reader(xml);
            // Parse errors only appear while the reader moves through the input, so the loop reads
            // the whole part before hasError is asked.
            while (!reader.atEnd())
                reader.readNext();
            EXPECT_FALSE(reader.hasError()) << part << ": " << qPrintable(reader.errorString());
        }
    }
}

TEST_F(SampleForms, DocumentsOpenInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir out;
    const QString document = files(QStringLiteral("docx")).value(0);
    ASSERT_FALSE(document.isEmpty());
    // Giving soffice a fresh profile folder inside the temporary directory keeps the conversion
    // away from any existing LibreOffice user profile.
    run(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                  document, QStringLiteral("--outdir"), out.path()});
    // The converter names its output after the document's complete base name with a .txt suffix,
    // written in --outdir.
    QFile text(QDir(out.path()).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(body.contains(QStringLiteral("Formulir ini hanya template"))) << qPrintable(body);
    EXPECT_TRUE(body.contains(QStringLiteral("Nama Wajib Pajak")));
}

TEST_F(SampleForms, PdfsOpenInPoppler)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler (pdftotext) is not installed";
    const QStringList pdfs = files(QStringLiteral("pdf"));
    ASSERT_GE(pdfs.size(), 3);
    for (const QString& pdf : pdfs) {
        // The "-" output argument makes pdftotext write the extracted text to stdout, which run
        // returns.
        const QString text = run(pdftotext, {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Formulir ini hanya template"))) << qPrintable(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Tanda Tangan"))) << qPrintable(pdf);
    }
}

} // namespace
