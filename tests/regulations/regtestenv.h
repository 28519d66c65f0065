#pragma once
// Test folders for the regulation library: the sample database (small, made by the sample
// generator) or a tiny library made row by row, the program-wide state pointed at them with a
// running engine, and a stand-in for the main window.
#include "commandbars/iconstore.h"
#include "common/state.h"
#include "shell/host.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

// The main window as the feature windows see it: icons and tree pictures from the program folder,
// a loading panel that remembers its percents.
class FakeHost : public shell::MainWindowHost
{
public:
    FakeHost();
    ~FakeHost() override;
    QWidget* mainWindow() override { return &m_window; }
    void showLoadingPanel() override { panelVisible = true; }
    void hideLoadingPanel() override { panelVisible = false; }
    bool isLoadingPanelVisible() const override { return panelVisible; }
    void setLoadingProgress(int percent) override;
    int loadingProgress() const override { return progress; }
    void focusHomePage() override {}
    void showFeatureWindow(QWidget* featureWindow) override;
    void featureWindowClosed() override { ++closedCount; }
    const cmdbars::IconStore& iconStore1() const override { return m_icons; }
    const cmdbars::IconStore& iconStore2() const override { return m_icons; }
    QIcon treeImage(const QString& key) const override;
    QIcon featureWindowIcon() const override { return {}; }
    void themeChildFrame(QWidget*) override {}
    void updateStatusBarMain() override {}

    bool panelVisible = false;
    int progress = 0;
    int maxProgress = 0;
    std::vector<int> progressSeen;
    int closedCount = 0;
    QWidget* shown = nullptr;

private:
    QWidget m_window;
    cmdbars::IconStore m_icons;
};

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
