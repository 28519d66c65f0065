#pragma once
// Test folders for the regulation library: the sample database (small, made by the sample
// generator) or a tiny library made row by row, and the program-wide state pointed at them with a
// running engine. The main window's stand-in is the shared one (support/standinhost.h).
#include "common/state.h"
#include "support/standinhost.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// One regulation row of a tiny library.
struct TinyRegulation
{
    int id = 0;
    QString number;
    QDate date;
    int nomor = 0;
    int type = 1;
    QString subject;
    QByteArray body; // RTF; empty: a one-paragraph body made from the number
    int regStatus = 0;
    int statusLamp = 0;
    QString lamp;
    QString history, statusList, linkList, hyperlink;
    bool pajak = true, bc = false, tambah = false;
};

struct TinyFavorite
{
    int nourut;
    QString key;
    QString name;
    QString asFolder;
    int level;
    int position;
    QString parentKey;
    int document;
};

class RegTestEnv
{
public:
    RegTestEnv();
    ~RegTestEnv();
    RegTestEnv(const RegTestEnv&) = delete;
    RegTestEnv& operator=(const RegTestEnv&) = delete;

    QString settings; // ends with "/"
    QString database; // ends with "/"

    // The sample database of `regulations` regulations.
    void buildSample(int regulations = 60, std::uint64_t seed = 1);
    // A tiny library: LISTJENIS (types 1 "Undang-Undang" in every family, 2 "Peraturan Menteri
    // Keuangan" in tax and customs, 3 "Surat Edaran" in tax), DFRULE with these rows, DFLAMP with
    // (id, regulation, text) rows, FAVORITE (a root when none given) and SETTING.
    void buildTiny(const std::vector<TinyRegulation>& rules,
                   const std::vector<std::tuple<int, int, QByteArray>>& attachments = {},
                   const std::vector<TinyFavorite>& favorites = {}, bool candidateFavoriteKey = false);
    // Writes FAVORITE anew with these rows (and the tag NKEY_TG, candidate when asked).
    void writeFavorites(const QString& folder, const std::vector<TinyFavorite>& rows,
                        const QString& name = "FAVORITE", bool candidateKey = false);

    // Starts md().codeEngine and points the state at the folders.
    void start(const QString& family = QString());

private:
    QTemporaryDir m_dir;
};

// A plain RTF body of one paragraph.
QByteArray PlainRtf(const QString& text);
