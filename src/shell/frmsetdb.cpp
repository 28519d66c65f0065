/*
 * Builds and runs the settings dialog for the online-update connection, the database folder and
 * memory optimisation. load() reads DBSOURCE through the program-wide state, shows its values and
 * sizes the help panel. Radio-button clicks enable or disable the proxy fields and the amount
 * field. save() checks the form, writes a record and then copies the derived values into the
 * shared state, in that order, so a failed write leaves the values in use unchanged. The dialog
 * must be built, then loaded, before it is shown, because load() is what fills the fields and
 * grows the height to fit the help pages.
 */
#include "shell/frmsetdb.h"

#include "commandbars/iconstore.h"
#include "common/dbsource.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "shell/dialoghelpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

using namespace common;

namespace {

// Texts the dialog accepts (the table's widths); the amount has three digits.
constexpr int kTextLimit = 225;
// Matches the validator's {0,3} pattern, so the largest amount that can be typed is 999.
constexpr int kAmountDigits = 3;

// Every text field made here starts with the same length cap; callers narrow it afterwards where
// needed, as for the port and the password.
QLineEdit* textField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(kTextLimit);
    return e;
}

} // namespace

// Returns three help pages that share one title and description. The first page covers the
// connection, and the other two cover memory optimisation; each has its own tips.
QStringList SettingsHintPages()
{
    const QString title = QStringLiteral("Konfigurasi");
    const QString description = QStringLiteral("Fitur ini digunakan untuk mengatur ") +
                                hint::Emphasis(QStringLiteral("Konfigurasi Koneksi Internet")) +
                                QStringLiteral(" untuk keperluan Online Update dan mengatur ") +
                                hint::Emphasis(QStringLiteral("Optimalisasi Penggunaan Memory")) +
                                QStringLiteral(" pada database Vestara 6.0.");
    using hint::Tip;
    return {
        hint::HelpPage(
            title, description,
            {Tip(QStringLiteral(
                     "Untuk menjalankan fasilitas Online Update, komputer Anda harus terkoneksi dengan "
                     "internet."),
                 false),
             Tip(QStringLiteral(
                     "Secara default, konfigurasi koneksi internet pada Online Update Vestara 6.0 mengikuti "
                     "konfigurasi pada ") +
                     hint::Emphasis(QStringLiteral("Browser Internet Explorer (IE) ")) + QStringLiteral("."),
                 true),
             Tip(QStringLiteral(
                     "Jika Anda ingin melakukan perubahan pada konfigurasi koneksi internet, Anda disarankan "
                     "untuk berkonsultasi dengan Staf IT yang memiliki akses terhadap keamanan jaringan di "
                     "kantor Anda."),
                 true)}),
        hint::HelpPage(
            title, description,
            {Tip(QStringLiteral(
                     "Optimalisasi penggunaan memory dapat digunakan untuk mempercepat pemrosesan database "
                     "(misalnya untuk melakukan pencarian)."),
                 false),
             Tip(QStringLiteral(
                     "Melalui teknik ini, Vestara 6.0 akan menyimpan database yang diperlukan di dalam "
                     "Memory "
                     "dan mengambilnya jika dibutuhkan (tanpa membaca database yang tersimpan di hardisk) "
                     "sehingga praktis akses pengambilan data menjadi jauh lebih cepat."),
                 true)}),
        hint::HelpPage(
            title, description,
            {Tip(QStringLiteral(
                     "Teknik ini biasanya ditujukan untuk penggunaan Multi-user atau Client-Server. ") +
                     hint::Emphasis(
                         QStringLiteral("Perhatikan ketersediaan Memory dalam menggunakan teknik ini")) +
                     QStringLiteral("."),
                 false),
             Tip(QStringLiteral(
                     "Informasi mengenai Konfigurasi Optimalisasi Penggunaan Memory dapat Anda baca di : "
                     "<Run FontWeight='Bold'TextDecorations='Underline'>User' Guide >> Pendahuluan >> "
                     "Konfigurasi yang diperlukan</Run>."),
                 true)}),
    };
}

// Builds the whole widget tree in the constructor but fills no values; until load() runs, the form
// shows only the first state set near the end.
FrmSetDB::FrmSetDB(QWidget* parent, SecretKeyStore keys) : QDialog(parent), m_keys(std::move(keys))
{
    // Pass 199 as the help panel's width; the comment gives the same width in twips.
    MakeFixedDialog(this, QStringLiteral("frmSetDB"), QStringLiteral("Konfigurasi"));

    m_hints = MakeHintPanel(this, 199); // 2980 twips

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    m_tabs->addTab(page, QStringLiteral("Konfigurasi"));

    // Connection.
    auto* conn = new QGroupBox(QStringLiteral("Connection - Online Update"), page);
    conn->setObjectName(QStringLiteral("GBConn"));
    m_optDefault = new QRadioButton(QStringLiteral("Default Connection (Microsoft Internet Explorer)"), conn);
    m_optDefault->setObjectName(QStringLiteral("optDefault"));
    m_optProxy = new QRadioButton(QStringLiteral("Named Proxy"), conn);
    m_optProxy->setObjectName(QStringLiteral("optProxy"));
    m_address = textField("txtAddress", conn);
    m_port = textField("txtPort", conn);
    // Overrides the cap that textField() applied.
    m_port->setMaxLength(10);
    m_port->setFixedWidth(64);
    m_user = textField("txtUN", conn);
    m_password = textField("txtPWD", conn);
    // The user name is masked like the password.
    m_user->setEchoMode(QLineEdit::Password);
    m_password->setEchoMode(QLineEdit::Password);
    auto* proxyGrid = new QGridLayout;
    proxyGrid->setContentsMargins(20, 0, 0, 0);
    proxyGrid->setHorizontalSpacing(6);
    proxyGrid->addWidget(new QLabel(QStringLiteral("Address     :"), conn), 0, 0);
    proxyGrid->addWidget(m_address, 0, 1);
    proxyGrid->addWidget(new QLabel(QStringLiteral("Port :"), conn), 0, 2);
    proxyGrid->addWidget(m_port, 0, 3);
    proxyGrid->addWidget(new QLabel(QStringLiteral("User Name :"), conn), 1, 0);
    proxyGrid->addWidget(m_user, 1, 1, 1, 3);
    proxyGrid->addWidget(new QLabel(QStringLiteral("Password   :"), conn), 2, 0);
    proxyGrid->addWidget(m_password, 2, 1, 1, 3);
    auto* connLayout = new QVBoxLayout(conn);
    connLayout->addWidget(m_optDefault);
    connLayout->addWidget(m_optProxy);
    connLayout->addLayout(proxyGrid);
    // Ids 0 and 1 are what the idClicked handler below compares against: 1 means the named proxy.
    auto* connGroup = new QButtonGroup(this);
    connGroup->addButton(m_optDefault, 0);
    connGroup->addButton(m_optProxy, 1);

    // Database folder: shown only. It is not changed here; "..." stays disabled.
    m_folder = textField("txtAlamat", page);
    // Read-only and disabled together, so the path can be neither edited nor focused; save() still
    // reads it back through values().
    m_folder->setReadOnly(true);
    m_folder->setEnabled(false);
    m_browse = new QPushButton(QStringLiteral("..."), page);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_browse->setFixedWidth(32);
    m_browse->setAutoDefault(false);
    m_browse->setEnabled(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Database :"), page));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);

    // Memory optimisation.
    auto* optimize = new QGroupBox(QStringLiteral("Memory Optimization"), page);
    optimize->setObjectName(QStringLiteral("GBOptimize"));
    m_optNone = new QRadioButton(QStringLiteral("None"), optimize);
    m_optNone->setObjectName(QStringLiteral("OptNone"));
    m_optStandard = new QRadioButton(QStringLiteral("Standard Optimization"), optimize);
    m_optStandard->setObjectName(QStringLiteral("OptStandard"));
    m_optCustom = new QRadioButton(QStringLiteral("Custom Optimization"), optimize);
    m_optCustom->setObjectName(QStringLiteral("OptCustom"));
    m_amount = new QLineEdit(QStringLiteral("0"), optimize);
    m_amount->setObjectName(QStringLiteral("txtNo1"));
    m_amount->setMaxLength(kAmountDigits);
    m_amount->setFixedWidth(56);
    m_amount->setAlignment(Qt::AlignRight);
    // Typed keys are filtered below; the validator keeps pasted text to digits too.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_amount));
    auto* example = new QLabel(QStringLiteral("(exp : 10 MB)"), optimize);
    QFont bold = example->font();
    bold.setBold(true);
    example->setFont(bold);
    auto* amountRow = new QHBoxLayout;
    amountRow->setContentsMargins(20, 0, 0, 0);
    amountRow->addWidget(m_amount);
    amountRow->addWidget(new QLabel(QStringLiteral("MB"), optimize));
    amountRow->addSpacing(8);
    amountRow->addWidget(example);
    amountRow->addStretch(1);
    auto* optimizeLayout = new QVBoxLayout(optimize);
    optimizeLayout->addWidget(m_optNone);
    optimizeLayout->addWidget(m_optStandard);
    optimizeLayout->addWidget(m_optCustom);
    optimizeLayout->addLayout(amountRow);
    // Button ids are the OptimizationChoice values, so checkedId() in values() converts straight
    // back to the enum.
    m_optimizeGroup = new QButtonGroup(this);
    m_optimizeGroup->addButton(m_optNone, int(OptimizationChoice::None));
    m_optimizeGroup->addButton(m_optStandard, int(OptimizationChoice::Standard));
    m_optimizeGroup->addButton(m_optCustom, int(OptimizationChoice::Custom));

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(conn);
    pageLayout->addLayout(folderRow);
    pageLayout->addWidget(optimize);
    pageLayout->addStretch(1);

    m_save = new QPushButton(QStringLiteral("Simpan"), this);
    m_save->setObjectName(QStringLiteral("cmdSimpan"));
    m_save->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Batal"), this);
    m_cancel->setObjectName(QStringLiteral("cmdBatal"));
    m_cancel->setAutoDefault(false);
    for (QPushButton* b : {m_save, m_cancel}) {
        b->setMinimumWidth(88);
        b->setIconSize(QSize(16, 16));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(m_tabs, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_hints);
    layout->addLayout(right, 1);

    // First state: the default connection and no optimisation.
    m_optDefault->setChecked(true);
    m_optNone->setChecked(true);
    // The dialog is not visible yet, so this only disables the proxy fields and moves no focus.
    proxyChosen(false);
    m_amount->setEnabled(false);

    connect(connGroup, &QButtonGroup::idClicked, this, [this](int id) { proxyChosen(id == 1); });
    connect(m_optimizeGroup, &QButtonGroup::idClicked, this, &FrmSetDB::optimizationChosen);
    connect(m_save, &QPushButton::clicked, this, &FrmSetDB::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The four proxy fields get the default watch. The amount field is limited to digits and
    // checks its value when the user leaves it.
    auto* fields = new FieldBehaviour(this);
    for (QLineEdit* e : {m_address, m_port, m_user, m_password})
        fields->watch(e);
    fields->watch(
        m_amount, [this](QLineEdit*) { checkAmountOnLeave(); }, FieldBehaviour::DigitsOnly);

    setIconStore(&DialogIcons());
    // 9150 x 6180 twips, or what the fonts need.
    const QSize hint = sizeHint();
    // The smallest size is 610 x 412 pixels; if sizeHint() asks for more in either direction, that
    // larger size is used.
    setFixedSize(qMax(610, hint.width()), qMax(412, hint.height()));
}

void FrmSetDB::setIconStore(const commandbars::IconStore* store)
{
    m_hints->setIconStore(store);
    // With a null store both buttons lose their icons rather than keep stale ones.
    m_save->setIcon(store ? store->icon(1603) : QIcon());
    m_cancel->setIcon(store ? store->icon(1602) : QIcon());
}

// Returns false only when DBSOURCE cannot be read, with formLoadFailed set in the shared state; in
// that case no field is filled and no hint pages are set.
bool FrmSetDB::load()
{
    ModDefinition& state = md();
    const auto read = ReadDbSource(state.codeEngine, state.settingsFolder, m_keys);
    if (!read.ok()) {
        state.formLoadFailed = true;
        return false;
    }
    // The form values come from the read result itself, not from the state changed below, so the
    // order of these steps does not affect what is shown.
    const SettingsFormValues v = FormFromDbSource(read.value, state.settingsFolder);
    if (read.value.hasRecord) {
        const DbSourceRecord& r = read.value.record;
        state.optimizeMemory = r.optimizeMemory;
        state.optimizeType = r.optimizeType;
        // The amount is stored in megabytes and kept in bytes at a factor of 1,000,000: 10 becomes
        // 10,000,000. An amount outside the range leaves memoryAmount as it was.
        if (r.amount >= 0 && r.amount <= kMaxMemoryAmountMegabytes)
            state.memoryAmount = std::int32_t(r.amount * 1000000);
    } else {
        // With no record, optimisation and every proxy value are reset to empty defaults.
        state.optimizeMemory = false;
        state.optimizeType = 0;
        state.memoryAmount = 0;
        state.useProxy = false;
        state.proxyName.clear();
        state.proxyPort.clear();
        state.proxyUser.clear();
        state.proxyPassword.clear();
    }
    // A limit of zero or less keeps the text cap; a positive limit can only lower it, never raise
    // it above kTextLimit.
    const int passwordLimit = MaxProxyPasswordLength(state.codeEngine, state.settingsFolder);
    if (passwordLimit > 0)
        m_password->setMaxLength(qMin(kTextLimit, passwordLimit));
    showValues(v);
    m_hints->setPages(SettingsHintPages());
    // Every help page shows whole, without scrolling.
    const QMargins margins = layout()->contentsMargins();
    // The height only grows: if the pages need 500 pixels and the dialog is 412, it becomes 500;
    // if they need less, it stays as it is.
    const int needed = m_hints->heightForPages(m_hints->width()) + margins.top() + margins.bottom();
    if (needed > height())
        setFixedHeight(needed);
    return true;
}

void FrmSetDB::showValues(const SettingsFormValues& v)
{
    showFolder(v.folder);
    switch (v.optimization) {
    case OptimizationChoice::None:
        m_optNone->setChecked(true);
        break;
    case OptimizationChoice::Standard:
        m_optStandard->setChecked(true);
        break;
    case OptimizationChoice::Custom:
        m_optCustom->setChecked(true);
        break;
    }
    m_amount->setText(v.amountText);
    // Unlike optimizationChoice(), this keeps the loaded amount text rather than resetting it to
    // "0".
    m_amount->setEnabled(v.optimization == OptimizationChoice::Custom);
    (v.namedProxy ? m_optProxy : m_optDefault)->setChecked(true);
    m_address->setText(v.address);
    m_port->setText(v.port);
    m_user->setText(v.user);
    m_password->setText(v.password);
    // Called last so the proxy fields are enabled to match the radio button just checked. Focus
    // moves only if the dialog is already showing.
    proxyChosen(v.namedProxy);
}

SettingsFormValues FrmSetDB::values() const
{
    SettingsFormValues v;
    v.folder = m_folder->text();
    // checkedId() is -1 when no button is checked; qMax turns that into 0 before the cast.
    v.optimization = OptimizationChoice(qMax(0, m_optimizeGroup->checkedId()));
    v.amountText = m_amount->text();
    v.namedProxy = m_optProxy->isChecked();
    v.address = m_address->text();
    v.port = m_port->text();
    v.user = m_user->text();
    v.password = m_password->text();
    return v;
}

// Each click resets the amount to "0", even a repeated click on the option already chosen, since
// idClicked fires on every click.
void FrmSetDB::optimizationChosen(int id)
{
    m_amount->setText(QStringLiteral("0"));
    const bool custom = id == int(OptimizationChoice::Custom);
    m_amount->setEnabled(custom);
    if (custom)
        m_amount->setFocus(Qt::OtherFocusReason);
}

void FrmSetDB::proxyChosen(bool named)
{
    for (QLineEdit* e : {m_address, m_port, m_user, m_password})
        e->setEnabled(named);
    // The isVisible() test keeps focus from moving while the dialog is still being built or
    // loaded.
    if (named && isVisible())
        m_address->setFocus(Qt::OtherFocusReason);
}

void FrmSetDB::showFolder(const QString& folder)
{
    m_folder->setText(folder);
    // A long path shows its end, where the folder's own name is; the whole path is its tip.
    m_folder->setToolTip(folder);
}

// Only these four fields can be the target of a validation problem; any other value gets nullptr,
// and save() then moves focus nowhere.
QWidget* FrmSetDB::fieldWidget(SettingsField field) const
{
    switch (field) {
    case SettingsField::Folder:
        return m_folder;
    case SettingsField::Amount:
        return m_amount;
    case SettingsField::Address:
        return m_address;
    case SettingsField::Port:
        return m_port;
    }
    return nullptr;
}

// Returns false and keeps the dialog open when validation, derivation or the write fails; only
// full success accepts it.
bool FrmSetDB::save()
{
    const SettingsFormValues v = values();
    if (const auto problem = ValidateSettings(v)) {
        ShowMessage(problem->message, problem->title, MessageIcon::Warning, MessageButtons::Ok, this);
        // A disabled field, such as the folder, cannot take focus, so the focus step is skipped
        // for it.
        if (QWidget* w = fieldWidget(problem->focus); w && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ModDefinition& state = md();
    const DbSourceRecord record = RecordFromForm(v);
    // Wraps the form's record as if it had just been read back, so the values are derived the same
    // way load() derives them; if that fails, nothing is written.
    DbSourceRead written;
    written.hasRecord = true;
    written.record = record;
    const auto derived = DeriveDbSourceValues(written, state.settingsFolder);
    ErrorInfo error =
        derived.ok() ? WriteDbSource(state.codeEngine, state.settingsFolder, record, m_keys) : derived.error;
    if (error) {
        // Nothing was stored, so the values in use stay as they were.
        error.text = QStringLiteral("Konfigurasi tidak dapat disimpan.\n\n") + error.text;
        ReportError(error, this);
        return false;
    }
    // The shared state changes only after the write succeeds, so the stored file and the values in
    // use stay in step.
    ApplyDbSourceValues(derived.value, state);
    accept();
    return true;
}

// Returns true when the field may be left. A check already under way, a hidden dialog, a disabled
// field, focus moving to Batal, or a valid amount all let it pass.
bool FrmSetDB::checkAmountOnLeave()
{
    // Leaving for "Batal" cancels the dialog, which needs no valid amount.
    if (m_checkingAmount || !isVisible() || !m_amount->isEnabled() ||
        QApplication::focusWidget() == m_cancel || IsValidAmountText(m_amount->text()))
        return true;
    // The message box takes focus from the amount field, which could start this check again; the
    // flag makes that nested call return at once.
    m_checkingAmount = true;
    ShowMessage(QString::fromUtf8(kInvalidAmountMessage), QStringLiteral("Info"), MessageIcon::Warning,
                MessageButtons::Ok, this);
    // An invalid amount is replaced with "0" and focus goes back to the field, so the user cannot
    // leave it holding bad text.
    m_amount->setText(QStringLiteral("0"));
    m_amount->setFocus(Qt::OtherFocusReason);
    m_checkingAmount = false;
    return false;
}

} // namespace shell
