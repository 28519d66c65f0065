#pragma once
// `frmSetDB`, the settings dialog ("Konfigurasi"): the proxy of the online update and the engine's
// memory optimisation, kept in DBSOURCE (settings folder), beside the database folder, which it
// shows but does not change. Saving writes the table first and changes the program-wide values
// only when the table took them.
#include "common/secretbox.h"
#include "shell/settingsform.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace commandbars {
class IconStore;
}

namespace shell {

class HintPanel;

// The three help pages of the dialog.
QStringList SettingsHintPages();

class FrmSetDB : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSetDB(QWidget* parent = nullptr, common::SecretKeyStore keys = common::SecretKeyStore());

    // Reads DBSOURCE into the dialog and the optimisation values of the program-wide state. When the
    // table cannot be read it sets `formLoadFailed` and shows nothing; the caller discards the dialog.
    bool load();

    void setIconStore(const commandbars::IconStore* store);

    SettingsFormValues values() const;

    // The controls, by their names.
    QLineEdit* folderField() const { return m_folder; }
    QPushButton* browseButton() const { return m_browse; }
    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* addressField() const { return m_address; }
    QLineEdit* portField() const { return m_port; }
    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QRadioButton* optionDefault() const { return m_optDefault; }
    QRadioButton* optionProxy() const { return m_optProxy; }
    QRadioButton* optionNone() const { return m_optNone; }
    QRadioButton* optionStandard() const { return m_optStandard; }
    QRadioButton* optionCustom() const { return m_optCustom; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    HintPanel* hintPanel() const { return m_hints; }

    // The save button's work (checks, table, program-wide values); true when saved and closed.
    bool save();

protected:
private:
    void showValues(const SettingsFormValues& v);
    void showFolder(const QString& folder);
    void optimizationChosen(int id);
    void proxyChosen(bool named);
    QWidget* fieldWidget(SettingsField field) const;
    bool checkAmountOnLeave();

    common::SecretKeyStore m_keys;
    HintPanel* m_hints;
    QTabWidget* m_tabs;
    QRadioButton* m_optDefault;
    QRadioButton* m_optProxy;
    QLineEdit* m_address;
    QLineEdit* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QRadioButton* m_optNone;
    QRadioButton* m_optStandard;
    QRadioButton* m_optCustom;
    QButtonGroup* m_optimizeGroup;
    QLineEdit* m_amount;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_checkingAmount = false;
};

} // namespace shell
