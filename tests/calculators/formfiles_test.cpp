// A form's address opens a document inside the templates folder and nothing else.
#include "calculators/formfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calculators;

namespace {

class FormFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_database = m_dir.filePath(QStringLiteral("Table"));
        // The folder's own case differs from the "Formulir" the program asks for.
        m_forms = QDir(m_database).filePath(QStringLiteral("FORMULIR"));
        testsupport::WriteFile(file(QStringLiteral("PPh21/SPT Masa.xlsx")), "PK\x03\x04 workbook");
        testsupport::WriteFile(file(QStringLiteral("Panduan.PDF")), "%PDF-1.4\n");
        testsupport::WriteFile(file(QStringLiteral("data.csv")), "No;Nama\r\n");
        testsupport::WriteFile(file(QStringLiteral("run.sh")), "echo hi\n");
        testsupport::WriteFile(file(QStringLiteral("setup.exe")), "MZ\x90");
        testsupport::WriteFile(file(QStringLiteral("script.pdf")), "#!/bin/sh\nrm -rf ~\n");
        testsupport::WriteFile(file(QStringLiteral("program.docx")), "\177ELF\x02\x01");
        testsupport::WriteFile(file(QStringLiteral("launcher.pdf")), "\n[Desktop Entry]\nExec=sh\n");
        testsupport::WriteFile(file(QStringLiteral("form.desktop")), "[Desktop Entry]\nExec=sh\n");
        QDir().mkpath(file(QStringLiteral("Kosong.pdf"))); // a folder named like a document
        testsupport::WriteFile(m_dir.filePath(QStringLiteral("secret.pdf")), "%PDF-1.4 secret\n");
        testsupport::WriteFile(m_dir.filePath(QStringLiteral("Outside/other.pdf")), "%PDF-1.4 other\n");
        QFile::link(m_dir.filePath(QStringLiteral("secret.pdf")), file(QStringLiteral("link-out.pdf")));
        QFile::link(file(QStringLiteral("Panduan.PDF")), file(QStringLiteral("link-in.pdf")));
        QFile::link(m_dir.filePath(QStringLiteral("Outside")), file(QStringLiteral("Luar")));
    }

    QString file(const QString& relative) const { return QDir(m_forms).filePath(relative); }
    QString resolve(const QString& address) const { return ResolveFormDocument(m_database + QLatin1Char('/'), address); }

    QTemporaryDir m_dir;
    QString m_database;
    QString m_forms;
};

TEST_F(FormFiles, DocumentsInsideTheFolderOpenWhateverTheCaseAndSeparator)
{
    EXPECT_EQ(FormFolder(m_database), m_forms);
    EXPECT_EQ(FormFolder(m_database + QLatin1Char('/')), m_forms);
    const QString workbook = QFileInfo(file(QStringLiteral("PPh21/SPT Masa.xlsx"))).canonicalFilePath();
    for (const char* address : {"PPh21\\SPT Masa.xlsx", "pph21\\spt masa.XLSX", "PPh21/SPT Masa.xlsx",
                                " PPh21\\\\SPT Masa.xlsx ", ".\\PPh21\\.\\SPT Masa.xlsx"})
        EXPECT_EQ(resolve(QString::fromLatin1(address)), workbook) << address;
    EXPECT_EQ(resolve(QStringLiteral("panduan.pdf")),
              QFileInfo(file(QStringLiteral("Panduan.PDF"))).canonicalFilePath());
    EXPECT_FALSE(resolve(QStringLiteral("data.csv")).isEmpty());
    // A link that stays inside the folder is followed.
    EXPECT_EQ(resolve(QStringLiteral("link-in.pdf")), QFileInfo(file(QStringLiteral("Panduan.PDF"))).canonicalFilePath());
}

TEST_F(FormFiles, AnythingElseIsNotFound)
{
    const char* refused[] = {
        "",
        "   ",
        "missing.pdf",
        "PPh21",                  // a folder
        "Kosong.pdf",             // a folder named like a document
        "..\\secret.pdf",         // out of the folder
        "PPh21\\..\\..\\secret.pdf",
        "../Table/FORMULIR/Panduan.PDF", // back in again, still refused
        "link-out.pdf",           // a link leading out
        "Luar\\other.pdf",        // through a linked folder leading out
        "/etc/passwd",
        "\\\\server\\share\\form.pdf",
        "C:\\Formulir\\Panduan.pdf",
        "c:Panduan.pdf",
        "run.sh",                 // not a document
        "setup.exe",
        "form.desktop",
        "script.pdf",             // a script dressed as a document
        "program.docx",           // a program dressed as a document
        "launcher.pdf",           // a desktop entry dressed as a document
        "Pan\tduan.PDF",
    };
    for (const char* address : refused)
        EXPECT_EQ(resolve(QString::fromLatin1(address)), QString()) << address;
}

TEST_F(FormFiles, WhatAFileIsDecidesNotWhatItIsCalled)
{
    const QFileDevice::Permissions plain =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions runnable =
        plain | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    struct Case
    {
        const char* name;
        QByteArray contents;
        bool executableBit;
        bool opens;
    } cases[] = {
        // Documents of any kind open, whatever their extension.
        {"Lampiran.htm", "<html><body>Formulir</body></html>", false, true},
        {"Data.xml", "<?xml version=\"1.0\"?><formulir/>", false, true},
        {"Arsip.zip", QByteArray("PK\x03\x04", 4) + "entries", false, true},
        {"Petunjuk", "%PDF-1.4\n", false, true},
        {"Catatan.md", "# Catatan\nIsi formulir\n", false, true},
        // A document format of its own opens even with the executable bit a Windows disk gives.
        {"SPT.pdf", "%PDF-1.4\n", true, true},
        {"SPT.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), true, true},
        // Text or unknown bytes with the bit could be run.
        {"catatan.txt", "echo hi\n", true, false},
        {"halaman.htm", "<html></html>", true, false},
        {"blob.dat", QByteArray("\x01\x02\x03\x04", 4), true, false},
        // Programs and what the desktop runs or follows, by contents or by kind.
        {"alat", QByteArray("\177ELF\x02\x01", 6), false, false},
        {"Formulir.class", QByteArray("\xca\xfe\xba\xbe\0\0\0\x34", 8), false, false},
        {"peluncur", "# dibuat otomatis\n\n[Desktop Entry]\nExec=sh\n", false, false},
        {"jalan.py", "print('hi')\n", false, false},
        {"aplikasi.jar", QByteArray("PK\x03\x04", 4) + "classes", false, false},
        {"pasang.bat", "@echo off\r\n", false, false},
        {"pintasan.lnk", QByteArray("L\0\0\0\x01\x14\x02\0", 8), false, false},
        {"paket.deb", "!<arch>\ndebian-binary", false, false},
        {"FORM.EXE", "plain words\n", false, false},
    };
    for (const Case& c : cases) {
        const QString path = file(QStringLiteral("Jenis/") + QLatin1String(c.name));
        testsupport::WriteFile(path, c.contents);
        ASSERT_TRUE(QFile::setPermissions(path, c.executableBit ? runnable : plain)) << c.name;
        EXPECT_EQ(IsOpenableDocument(path), c.opens) << c.name;
        EXPECT_EQ(!resolve(QStringLiteral("Jenis\\") + QLatin1String(c.name)).isEmpty(), c.opens) << c.name;
    }
}

TEST_F(FormFiles, NoFolderNoForms)
{
    const QString empty = m_dir.filePath(QStringLiteral("Empty"));
    QDir().mkpath(empty);
    EXPECT_EQ(FormFolder(empty), QString());
    EXPECT_EQ(ResolveFormDocument(empty, QStringLiteral("Panduan.pdf")), QString());
    // A file called "Formulir" is not the folder.
    testsupport::WriteFile(QDir(empty).filePath(QStringLiteral("Formulir")), "x");
    EXPECT_EQ(FormFolder(empty), QString());
    EXPECT_EQ(FormFolder(QString()), QString());
}

} // namespace
