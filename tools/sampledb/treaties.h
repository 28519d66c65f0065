#pragma once
// The sample treaty library: partner countries with their flags, the treaty statuses, and the
// treaties with English and Indonesian texts (DFTREATY, DFTREATYNEGARA, DFTREATYSTATUS).
// Everything is a function of the seed and the number of treaties.
#include "common/errors.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct Options;

struct TreatyCountry
{
    std::int32_t id = 0;
    QString name;       // NEGARA, as the catalogue lists it ("Japan")
    QString nameIndo;   // the name in the Indonesian texts ("Jepang")
    QString capital;    // where the other party signs
    bool jpeg = false;  // the flag is stored as a JPEG picture (the others as PNG)
};

struct Treaty
{
    std::int32_t id = 0;
    std::int32_t countryId = 0;
    int status = 1;           // 1 In Force, 2 Not In Force, 3 Terminated, 4 In Force/C
    QDate signedOn;           // 1945-01-01 when not known
    QDate effective;          // 1945-01-01 when not (yet) effective
    bool protocol = false;    // a protocol amending the country's agreement
    bool indonesian = true;   // INDVER: the Indonesian text exists
    int dividends = 10, dividendsOther = 15, interest = 10, royalties = 10, branch = 10; // rates, percent
};

struct TreatyData
{
    std::vector<TreatyCountry> countries; // by ID: countries[id - 1]
    std::vector<Treaty> treaties;         // in record order
    const TreatyCountry& country(std::int32_t id) const { return countries[std::size_t(id - 1)]; }
};

// The statuses of DFTREATYSTATUS by IDSTATUS 1 to 4.
QString TreatyStatusName(int status);

// About 70 partner countries with one treaty each, older and changed agreements beside them, a few
// signed and not yet in force; with `treaties` above that number, further protocols and older
// agreements up to it.
TreatyData GenerateTreatyData(std::uint64_t seed, int treaties = 0);

// The country's flag, drawn at `width` pixels (height two thirds of it).
QImage DrawFlag(std::int32_t countryId, int width = 96);
// The flag as the picture file IMAGEFLAG stores (PNG, or JPEG for some countries).
QByteArray FlagFile(const TreatyCountry& country);

// PERIHALDOKUMEN, BODYENG and BODYIND of a treaty.
QString TreatySubject(const TreatyData& data, const Treaty& t);
QByteArray TreatyBodyEnglish(const TreatyData& data, const Treaty& t);
QByteArray TreatyBodyIndonesian(const TreatyData& data, const Treaty& t);

// DFTREATY (tag ID_TG), DFTREATYNEGARA (tag IDNEGARA_T) and DFTREATYSTATUS (tag IDSTATUS_T) in
// `databaseFolder`.
common::ErrorInfo WriteTreatyTables(xbase::Engine& engine, const QString& databaseFolder, const TreatyData& data);

} // namespace sampledata
