// The history, related and status lists, and the attachments by kind.
#include "chm/chmfile.h"
#include "common/files.h"
#include "common/tablecalls.h"
#include "regtestenv.h"
#include "regulations/attachments.h"
#include "regulations/helpfilewriter.h"
#include "regulations/linklists.h"
#include "regulations/regulationtables.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

namespace {

// Regulation 12 dated 2010, 15 and 20 on one day of 2012 with NOMOR 7 and 3; regulation 1 lists
// them with a doubled ID, an unknown ID, a blank item and an attempt at a query of its own.
std::vector<TinyRegulation> listRows()
{
    // Regulation 1's three lists: history in plain order; related with a blank item, a doubled 15
    // and an unknown 99; status with an injected expression.
    TinyRegulation r1{1, QStringLiteral("1 Tahun 2013"), QDate(2013, 1, 1), 1};
    r1.history = QStringLiteral("12,15,20");
    r1.linkList = QStringLiteral("12,15,,20,15,99");
    r1.statusList = QStringLiteral("12 .OR. .T.,20");
    // The fourth value is the NOMOR used to order regulations that share a date: 7 for regulation
    // 15 and 3 for regulation 20.
    TinyRegulation r12{12, QStringLiteral("12/PMK.03/2010"), QDate(2010, 3, 1), 12, 2};
    r12.bc = true;
    // Regulation 12 belongs to another family than regulation 1, yet it is still listed.
    r12.pajak = false; // the lists cross families
    TinyRegulation r15{15, QStringLiteral("7/PMK.03/2012"), QDate(2012, 6, 6), 7, 2};
    TinyRegulation r20{20, QStringLiteral("3/PMK.03/2012"), QDate(2012, 6, 6), 3, 2};
    // Regulation 2 has empty lists, so BuildLinkList reports nothing for it.
    TinyRegulation r2{2, QStringLiteral("2 Tahun 2013"), QDate(2013, 2, 2), 2};
    return {r1, r12, r15, r20, r2};
}

// Maps record numbers to their ID field by moving mainTable to each record in turn. This leaves
// mainTable on the last record read.
std::vector<std::int32_t> idsOf(const std::vector<std::int32_t>& records)
{
    std::vector<std::int32_t> ids;
    FieldHandle id = d4field(md().mainTable, QStringLiteral("ID"));
    for (std::int32_t r : records) {
        GoToRecord(md().mainTable, r);
        ids.push_back(f4long(id));
    }
    return ids;
}

} // namespace

TEST(LinkLists, OrderByKindCountsRowsFoundAndNeverPastesMemoText)
{
    RegTestEnv env;
    env.buildTiny(listRows());
    env.start(QStringLiteral("DOKPAJAK"));
    ASSERT_TRUE(OpenRegulationTables(md()));

    LinkListResult history = BuildLinkList(md(), LinkListKind::History, 1);
    ASSERT_TRUE(history.listed);
    // History and related lists differ in order: history starts with the 2012 pair, related with
    // the 2010 regulation.
    EXPECT_EQ(idsOf(history.records), (std::vector<std::int32_t>{20, 15, 12}));

    LinkListResult related = BuildLinkList(md(), LinkListKind::Related, 1);
    // Oldest first, same date by NOMOR; the doubled ID once, the unknown one not at all.
    EXPECT_EQ(idsOf(related.records), (std::vector<std::int32_t>{12, 20, 15}));

    // "12 .OR. .T." is no ID: it is left out instead of widening the query to every record.
    LinkListResult status = BuildLinkList(md(), LinkListKind::Status, 1);
    // Regulation 12 is absent even though the dropped item begins with 12. The whole item is
    // discarded, not parsed in part.
    EXPECT_EQ(idsOf(status.records), (std::vector<std::int32_t>{20}));

    // An empty memo lists nothing; so does an unknown regulation.
    EXPECT_FALSE(BuildLinkList(md(), LinkListKind::History, 2).listed);
    EXPECT_FALSE(BuildLinkList(md(), LinkListKind::History, 404).listed);
    // Items are trimmed, and non-numeric or empty items are skipped. For example, " 5, 6 ,x,,7"
    // gives 5, 6, 7.
    EXPECT_EQ(MemoIds(QStringLiteral(" 5, 6 ,x,,7")), (std::vector<std::int32_t>{5, 6, 7}));
    CloseRegulationTables(md());
}

TEST(Attachments, PlansByKindAndChecksNamesFromTheData)
{
    RegTestEnv env;
    env.buildTiny(
        {{1, QStringLiteral("1 Tahun 2013"), QDate(2013, 1, 1), 1},
         {2, QStringLiteral("2"), QDate(2013, 1, 2), 2}},
        {{1, 2, QByteArrayLiteral("{\\rtf1 first}")}, {2, 2, QByteArrayLiteral("{\\rtf1 second}")}});
    env.start();
    ASSERT_TRUE(OpenRegulationTables(md()));
    ModDefinition& s = md();

    // Kind 1: a page of AttDAT.chm, only while the file holds it.
    EXPECT_EQ(PlanAttachment(s, 1, QStringLiteral("index.html"), 1).action, AttachmentAction::MissingFile);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VESTARA_CHM_FIXTURE), env.database + QStringLiteral("AttDAT.chm")));
    AttachmentPlan page = PlanAttachment(s, 1, QStringLiteral("sub\\page2.html#part"), 1);
    EXPECT_EQ(page.action, AttachmentAction::ShowPage);
    // Backslashes become slashes, a leading slash is added and the fragment is kept.
    EXPECT_EQ(page.page, QStringLiteral("/sub/page2.html#part"));
    EXPECT_EQ(HelpPageAddress(page.file, QStringLiteral("/index.html")),
              QStringLiteral("mk:@MSITStore:") + page.file + QStringLiteral("::/index.html"));
    // Parent-folder escapes, absent pages, an empty name and a full store address all resolve to
    // MissingFile.
    for (const char* bad : {"../../etc/passwd", "missing.html", "", "mk:@MSITStore:/tmp/x.chm::/index.html"})
        EXPECT_EQ(PlanAttachment(s, 1, QString::fromLatin1(bad), 1).action, AttachmentAction::MissingFile)
            << bad;

    // Kind 2: the first DFLAMP record of the regulation; none gives the notice.
    AttachmentPlan text = PlanAttachment(s, 2, QString(), 2);
    EXPECT_EQ(text.action, AttachmentAction::ShowText);
    EXPECT_EQ(text.text, QByteArrayLiteral("{\\rtf1 first}"));
    EXPECT_EQ(PlanAttachment(s, 2, QString(), 1).action, AttachmentAction::NotAvailable);

    // Kind 3: only a PDF that lies in LampPDF itself.
    QDir().mkpath(env.database + QStringLiteral("LampPDF/sub"));
    for (const char* f : {"LampPDF/PMK_1.pdf", "LampPDF/sub/inner.pdf", "secret.pdf"}) {
        QFile file(env.database + QString::fromLatin1(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // A link inside LampPDF pointing at secret.pdf outside it, used below to check that such a
    // link is not opened.
    QFile::link(env.database + QStringLiteral("secret.pdf"),
                env.database + QStringLiteral("LampPDF/link.pdf"));
    // The name matches PMK_1.pdf regardless of case, and the plan carries the real file name.
    AttachmentPlan pdf = PlanAttachment(s, 3, QStringLiteral("pmk_1.PDF"), 1);
    EXPECT_EQ(pdf.action, AttachmentAction::OpenPdf);
    EXPECT_TRUE(pdf.pdfNoticeFirst);
    EXPECT_TRUE(pdf.file.endsWith(QStringLiteral("LampPDF/PMK_1.pdf")));
    // Parent escapes, subfolders by either slash, the link, a non-PDF extension and an absent file
    // are all MissingFile. The notice flag stays set either way.
    for (const char* bad :
         {"../secret.pdf", "sub/inner.pdf", "sub\\inner.pdf", "link.pdf", "PMK_1.exe", "none.pdf"}) {
        const AttachmentPlan p = PlanAttachment(s, 3, QString::fromLatin1(bad), 1);
        EXPECT_EQ(p.action, AttachmentAction::MissingFile) << bad;
        EXPECT_TRUE(p.pdfNoticeFirst) << bad;
    }

    EXPECT_EQ(PlanAttachment(s, 4, QString(), 1).action, AttachmentAction::NotAvailable);
    // Kinds 0 and 7 plan nothing, while kind 4 reports NotAvailable.
    EXPECT_EQ(PlanAttachment(s, 0, QString(), 1).action, AttachmentAction::Nothing);
    EXPECT_EQ(PlanAttachment(s, 7, QString(), 1).action, AttachmentAction::Nothing);
    EXPECT_EQ(
        AttachmentCaption(QStringLiteral("Peraturan Menteri Keuangan"), QStringLiteral("12/PMK.03/2010")),
        QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 12/PMK.03/2010"));
    // The PDF notice is five lines joined by CRLF.
    EXPECT_EQ(PdfNoticeText().count(QStringLiteral("\r\n")), 4);
    CloseRegulationTables(md());
}

TEST(HelpFile, WrittenPagesOpenInTheReader)
{
    QTemporaryDir dir;
    QList<regulations::HelpFileEntry> pages;
    // 3000 generated pages plus one 7000-byte binary entry give 3001 entries.
    for (int i = 0; i < 3000; ++i)
        pages.append({QStringLiteral("PMK_%1_2014.htm").arg(i),
                      regulations::AttachmentPage(QStringLiteral("Lampiran %1").arg(i),
                                               {QStringLiteral("Baris %1").arg(i)})});
    pages.append({QStringLiteral("/img/logo.png"), QByteArray(7000, 'x')});
    const QString file = dir.filePath(QStringLiteral("AttDAT.chm"));
    QString error;
    ASSERT_TRUE(regulations::WriteHelpFile(file, pages, &error)) << qPrintable(error);
    std::unique_ptr<chm::ChmFile> chm = chm::ChmFile::open(file, &error);
    ASSERT_TRUE(chm) << qPrintable(error);
    EXPECT_EQ(chm->entries().size(), 3001);
    // The lookup ignores case and a missing leading slash: "pmk_2999_2014.HTM" finds
    // "PMK_2999_2014.htm".
    EXPECT_EQ(chm->read(QStringLiteral("pmk_2999_2014.HTM")).value(), pages[2999].bytes);
    EXPECT_EQ(chm->read(QStringLiteral("/img/logo.png"))->size(), 7000);
    // The indices run 0..2999, so page 3000 was never written.
    EXPECT_FALSE(chm->contains(QStringLiteral("/PMK_3000_2014.htm")));
    // Two pages of one path are refused.
    EXPECT_FALSE(regulations::WriteHelpFile(file, {pages[0], pages[0]}, &error));
}

TEST(SampleAttachments, EveryHelpPageOfTheSampleIsInItsHelpFile)
{
    RegTestEnv env;
    env.buildSample(200, 3);
    env.start();
    ASSERT_TRUE(OpenRegulationTables(md()));
    FieldHandle kind = d4field(md().mainTable, QStringLiteral("STATUSLAMP"));
    FieldHandle lamp = d4field(md().mainTable, QStringLiteral("LAMP"));
    FieldHandle id = d4field(md().mainTable, QStringLiteral("ID"));
    int pages = 0, pdfs = 0;
    // Every sample record with attachment kind 1 or 3 must plan successfully, using its own LAMP
    // text and ID.
    for (std::int32_t record : md().recordList) {
        GoToRecord(md().mainTable, record);
        const int k = f4int(kind);
        if (k != 1 && k != 3)
            continue;
        const AttachmentPlan plan = PlanAttachment(md(), k, ReadFieldText(lamp).trimmed(), f4long(id));
        EXPECT_EQ(plan.action, k == 1 ? AttachmentAction::ShowPage : AttachmentAction::OpenPdf)
            << qPrintable(ReadFieldText(lamp));
        ++(k == 1 ? pages : pdfs);
    }
    // Both counts must be non-zero, so the sample exercises both help pages and PDFs.
    EXPECT_GT(pages, 0);
    EXPECT_GT(pdfs, 0);
    CloseRegulationTables(md());
}
