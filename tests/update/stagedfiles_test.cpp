// The staged files of an update run: templates placed where the folder spells them.
#include "common/files.h"
#include "testsupport.h"
#include "update/stagedfiles.h"
#include "zip/zip.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The archive's files staged for `forms` in the run's folder `root`, and put in place.
void StageAndCommit(const QString& root, const QString& archive, const QString& forms)
{
    update::StagedFiles staged(root);
    const common::ErrorInfo e = staged.stageArchive(archive, forms);
    ASSERT_FALSE(e) << qPrintable(e.text);
    const common::ErrorInfo committed = staged.commit();
    ASSERT_FALSE(committed) << qPrintable(committed.text);
}

TEST(StagedFiles, TemplatesGoWhereTheirFolderSpellsThemWhateverTheCaseOfTheirEntries)
{
    QTemporaryDir dir;
    const QString forms = dir.filePath(QStringLiteral("Formulir"));
    testsupport::WriteFile(forms + QStringLiteral("/KUP/Lama.pdf"), "old");
    testsupport::WriteFile(forms + QStringLiteral("/own.txt"), "mine");
    const QString archive = dir.filePath(QStringLiteral("Formulir.zip"));
    const struct
    {
        const char* entry;
        const char* placed; // below the templates folder, as the folder spells it afterwards
    } entries[] = {
        {"kup/LAMA.pdf", "KUP/Lama.pdf"}, // an existing file, in other cases
        {"Kup/baru.pdf", "KUP/baru.pdf"}, // a new file in an existing folder
        {"Sub/a.pdf", "Sub/a.pdf"},       // a new folder ...
        {"SUB/b.pdf", "Sub/b.pdf"},       // ... that a later entry spells otherwise
        {"sub/deep/c.pdf", "Sub/deep/c.pdf"},
        {"top.pdf", "top.pdf"},
    };
    zipx::Writer w;
    ASSERT_TRUE(w.open(archive));
    for (const auto& e : entries)
        ASSERT_TRUE(w.addData(QLatin1String(e.entry), QByteArray("new ") + e.entry));
    ASSERT_TRUE(w.commit());

    ASSERT_NO_FATAL_FAILURE(StageAndCommit(dir.path(), archive, forms));
    QStringList files;
    for (QDirIterator it(forms, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(forms).relativeFilePath(it.next());
    files.sort();
    QStringList expected{QStringLiteral("own.txt")};
    for (const auto& entry : entries) {
        expected << QLatin1String(entry.placed);
        EXPECT_EQ(testsupport::ReadFile(forms + QLatin1Char('/') + QLatin1String(entry.placed)),
                  QByteArray("new ") + entry.entry);
    }
    expected.sort();
    // No second folder or file in another case, and nothing staged left behind.
    EXPECT_EQ(files, expected);
    QStringList folders;
    for (QDirIterator it(forms, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        folders << QDir(forms).relativeFilePath(it.next());
    folders.sort();
    EXPECT_EQ(folders,
              (QStringList{QStringLiteral("KUP"), QStringLiteral("Sub"), QStringLiteral("Sub/deep")}));
}

TEST(StagedFiles, OfTwoFoldersSpeltAlikeATemplateGoesIntoTheOneTheFolderListsFirst)
{
    // "KUP" and "kup" both there, the archive's "Kup": the template goes where a name is looked up
    // everywhere else (common::FindInFolder), whichever the folder lists first.
    QTemporaryDir dir;
    const QString forms = dir.filePath(QStringLiteral("Formulir"));
    testsupport::WriteFile(forms + QStringLiteral("/KUP/a.pdf"), "old");
    testsupport::WriteFile(forms + QStringLiteral("/kup/a.pdf"), "old");
    const QString first = common::FindInFolder(forms, QStringLiteral("Kup"));
    ASSERT_FALSE(first.isEmpty());
    const QString other = first == QLatin1String("KUP") ? QStringLiteral("kup") : QStringLiteral("KUP");
    const QString archive = dir.filePath(QStringLiteral("Formulir.zip"));
    zipx::Writer w;
    ASSERT_TRUE(w.open(archive));
    ASSERT_TRUE(w.addData(QStringLiteral("Kup/a.pdf"), "new"));
    ASSERT_TRUE(w.commit());

    ASSERT_NO_FATAL_FAILURE(StageAndCommit(dir.path(), archive, forms));
    EXPECT_EQ(testsupport::ReadFile(forms + QLatin1Char('/') + first + QStringLiteral("/a.pdf")), "new");
    EXPECT_EQ(testsupport::ReadFile(forms + QLatin1Char('/') + other + QStringLiteral("/a.pdf")), "old");
}

} // namespace
