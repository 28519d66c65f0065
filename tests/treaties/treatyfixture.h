#pragma once
// Treaty databases for the tests: the sample library (made by the sample generator) or a tiny one
// made row by row, with the program-wide state pointed at it and an engine running.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <vector>

struct TinyCountry
{
    int id = 0;
    QString name;
    QByteArray flag; // IMAGEFLAG's bytes; empty: no flag
};

struct TinyTreaty
{
    int id = 0;
    int country = 0;
    int status = 1;
    QString signedOn = QStringLiteral("20010302"); // CCYYMMDD as stored; empty: a blank date
    QString effective = QStringLiteral("20020101");
    int indver = 1;
    QByteArray english = "{\\rtf1\\ansi English text\\par}";
    QByteArray indonesian = "{\\rtf1\\ansi Naskah bahasa Indonesia\\par}";
    QString subject = QStringLiteral("Persetujuan");
};

struct TinyLibrary
{
    std::vector<TinyCountry> countries;
    std::vector<TinyTreaty> treaties;
    // The statuses by IDSTATUS 1..n.
    std::vector<QString> statuses{QStringLiteral("In Force"), QStringLiteral("Not In Force"),
                                  QStringLiteral("Terminated"), QStringLiteral("In Force/C")};
    bool countryTag = true; // IDNEGARA_TG on DFTREATYNEGARA
};

class TreatyEnv
{
public:
    TreatyEnv();
    ~TreatyEnv();

    // The sample database with `treaties` treaties (0: the generator's own set).
    void buildSample(int treaties = 0, quint64 seed = 1);
    // A library of the given rows.
    void buildTiny(const TinyLibrary& library);
    // A fresh engine and program-wide state pointed at the folders.
    void startEngine();

    QTemporaryDir dir;
    QString settings; // with a trailing separator
    QString database; // with a trailing separator
};
