#pragma once
// The data families an update package can bring, in the fixed order in which the installation
// applies them, and which files of the package become which files of the database folder. The
// installation, the package writer of the sample database and the tests all read this one table.
//
// A family is applied when its flag field in the package list holds "T". Regulations go into the
// run's staging table first; "replace" families bring whole tables whose files take the place of
// the content table's; "merge" families bring a table of the content table's layout whose records
// are merged into it by ID (MergeTableById).
#include <QString>
#include <QStringView>
#include <vector>

namespace update {

enum class FamilyKind
{
    Regulations, // the package table PERATURAN, gathered in the staging table, then into DFRULE
    Replace,     // whole tables
    Merge,       // records by ID
    Forms,       // the tax-form tree (when the package has it) and "Formulir.zip" into "Formulir"
    Learning     // the four e-learning tables, only when the package has "DFLEARNDATA.dbf"
};

// One table that a package brings under its own name: the package's files `package`.<ext> become
// the database folder's `content`.<ext>, in the order of `extensions`.
struct TableFiles
{
    const char* package;
    const char* content;
    std::vector<const char*> extensions;
};

struct Family
{
    const char* flag; // the list's field name, e.g. "PERATURANDATA"
    FamilyKind kind;
    // Regulations and Merge: the package table and the table its records go into.
    const char* packageTable = nullptr;
    const char* contentTable = nullptr;
    // Replace, Forms, Learning: the tables brought whole, in the order their files are put in place.
    std::vector<TableFiles> tables;
};

// The sixteen families in the order the installation tests their flags: regulations, document
// types, attachments, treaties, treaty countries, decree rates (replace, then merge), Bank
// Indonesia rates (replace, then merge), news, articles, reference documents, tax forms, court
// decisions, court tax types, e-learning.
const std::vector<Family>& Families();
// The family of a flag (case-insensitive); null when there is none.
const Family* FamilyByFlag(QStringView flag);

// File names of the package that the Forms and Learning families test first.
inline constexpr const char* kFormsTable = "DFFORMULIR";
inline constexpr const char* kFormsArchive = "Formulir.zip";
inline constexpr const char* kFormsFolder = "Formulir";
inline constexpr const char* kLearningMainFile = "DFLEARNDATA.dbf";
// The package's notes, stored with its history record.
inline constexpr const char* kReadmeFile = "Readme.rtf";

} // namespace update
