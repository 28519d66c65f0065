/*
 * Turns a catalogue kind into a finished report. The kind picks a layout file under the program
 * folder's "Face". loadLayout reads that file into the renderer with the product, user and company
 * parameters. buildRows then makes the matching recordset, binds it and sets the page, and write
 * renders to PDF or RTF. The renderer is always detached before the owned recordset is released,
 * so it never points at freed rows. Calls must run in order: loadLayout, then buildRows, then
 * write.
 */
#include "output/cataloguereport.h"

#include "common/files.h"
#include "common/state.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>

namespace output {

// Kinds compare exactly, letter case included; an unknown kind gives an empty name, which
// loadLayout reports as an unknown catalogue.
QString LayoutFileName(const QString& kind)
{
    if (kind == QLatin1String(kKindRegulations))
        return QStringLiteral("Catalogue.xml");
    if (kind == QLatin1String(kKindTreaties))
        return QStringLiteral("Treaty.xml");
    if (kind == QLatin1String(kKindKursBI))
        return QStringLiteral("BI.xml");
    return {};
}

QString LayoutPath(const QString& kind)
{
    // For "Treaty" this is the program folder, then "Face", then "Treaty.xml"; an empty answer
    // from ResolvePath keeps the expected path so messages show where the file was sought.
    const QString expected = common::JoinPath(
        common::JoinPath(common::ProgramFolder(), QStringLiteral("Face")), LayoutFileName(kind));
    const QString found = common::ResolvePath(expected);
    return found.isEmpty() ? expected : found;
}

CatalogueReport::CatalogueReport(QString kind, CatalogueUse use)
    : m_kind(std::move(kind)), m_use(use), m_renderer(std::make_unique<report::Renderer>())
{}

CatalogueReport::~CatalogueReport()
{
    // The renderer must let go of the recordset before it is released.
    m_renderer->setRecordset(nullptr);
}

qint32 CatalogueReport::rowCount() const
{
    return m_recordset ? m_recordset->rowCount() : 0;
}

bool CatalogueReport::loadLayout()
{
    m_error.clear();
    const QString file = LayoutFileName(m_kind);
    // Kurs BI has only a preview layout, so its export is refused here as an unknown catalogue
    // before any file is touched.
    if (file.isEmpty() || (m_use == CatalogueUse::Export && m_kind == QLatin1String(kKindKursBI))) {
        m_error = QStringLiteral("Katalog \"%1\" tidak dikenal.").arg(m_kind);
        return false;
    }
    const QString path = LayoutPath(m_kind);
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("File tata letak laporan \"%1\" tidak ditemukan:\n%2")
                      .arg(file, QDir::toNativeSeparators(path));
        return false;
    }
    report::LayoutResult loaded = report::loadLayout(path, QString::fromLatin1(kReportName));
    if (!loaded.ok()) {
        m_error =
            QStringLiteral("File tata letak laporan \"%1\" tidak dapat dibaca:\n%2").arg(file, loaded.error);
        return false;
    }
    // Rows bound to the old layout no longer fit, so they are detached and released before the
    // layout is swapped; buildRows must run again afterwards.
    m_renderer->setRecordset(nullptr);
    m_recordset.reset();
    m_renderer->setLayout(std::move(*loaded.layout));
    const common::ModDefinition& state = common::md();
    m_renderer->setParameters({{QStringLiteral("productTitle"), state.productTitle},
                               {QStringLiteral("userName"), state.userName},
                               {QStringLiteral("companyName"), state.companyName}});
    m_layoutLoaded = true;
    return true;
}

bool CatalogueReport::buildRows(const RowProgress& progress, const std::optional<QPageLayout>& previewPage)
{
    m_error.clear();
    m_cancelled = false;
    if (!m_layoutLoaded) {
        m_error = QStringLiteral("Tata letak laporan belum dimuat.");
        return false;
    }
    // The old rows go first: the renderer must never point at a released recordset.
    m_renderer->setRecordset(nullptr);
    m_recordset.reset();
    const bool treaty = m_kind == QLatin1String(kKindTreaties);
    const bool export_ = m_use == CatalogueUse::Export;
    try {
        if (m_kind == QLatin1String(kKindRegulations)) {
            if (export_)
                m_recordset = std::make_unique<ClassExportCatalog>(progress);
            else
                m_recordset = std::make_unique<ClassKatalog>(progress);
        } else if (treaty) {
            if (export_)
                m_recordset = std::make_unique<ClassExportTreaty>(progress);
            else
                m_recordset = std::make_unique<ClassTreaty>(progress);
        } else {
            // loadLayout has already limited the remaining kinds to Kurs BI, built from the grid
            // rows given to setKursBI.
            m_recordset = std::make_unique<ClassBI>(m_kursBI.rows, progress);
        }
    } catch (const BuildError& e) {
        m_error = e.description();
        m_cancelled = e.cancelled();
        return false;
    } catch (const report::RecordsetError& e) {
        m_error = e.description();
        return false;
    }
    // A non-empty text means the layout's fields do not match the recordset; the rows are dropped
    // so hasRows() and write() see no data.
    if (const QString bindError = m_renderer->setRecordset(m_recordset.get()); !bindError.isEmpty()) {
        m_recordset.reset();
        m_error = QStringLiteral("File tata letak laporan \"%1\" tidak sesuai dengan data katalog:\n%2")
                      .arg(LayoutFileName(m_kind), bindError);
        return false;
    }

    report::PageSetup& page = m_renderer->editLayout().page;
    // The preview page is adopted only when previewing; the lines after it then force landscape
    // for treaties and portrait for exports, so only previews of regulations and Kurs BI keep the
    // page's own orientation.
    if (!export_ && previewPage)
        page.adopt(*previewPage);
    if (treaty)
        page.orientation = QPageLayout::Landscape;
    else if (export_)
        page.orientation = QPageLayout::Portrait;
    if (m_kind == QLatin1String(kKindKursBI))
        addKursBITitles();
    return true;
}

void CatalogueReport::addKursBITitles()
{
    // A layout without section 1 gets no titles and no error.
    report::Section* header = m_renderer->editLayout().sectionByNumber(1);
    if (!header)
        return;
    header->visible = true;
    struct Title
    {
        QString text;
        QRect place;
        double size;
    };
    // Each title is 10000 twips wide, and the four start at 0, 400, 650 and 900 from the top; the
    // first has size 14 and the others 10.
    const Title titles[4] = {
        {QStringLiteral("KURS BANK INDONESIA"), QRect(0, 0, 10000, 800), 14},
        {m_kursBI.kursLabel, QRect(0, 400, 10000, 600), 10},
        {m_kursBI.mataUangLabel, QRect(0, 650, 10000, 600), 10},
        {m_kursBI.tanggalLabel, QRect(0, 900, 10000, 400), 10},
    };
    // Replacing by id keeps each title once however often the report is rendered again.
    for (int i = 0; i < 4; ++i)
        header->setControl(report::Control::makeText(QString::fromLatin1(kTitleFieldIds[i]), titles[i].text,
                                                     titles[i].place, titles[i].size, true));
}

report::RenderResult CatalogueReport::write(const QString& path, ExportFormat format)
{
    // Without rows nothing is rendered; the failure carries the last build error, or a generic
    // note when no build ran.
    if (!m_recordset) {
        report::RenderResult r;
        r.outcome = report::Outcome::Failed;
        r.error = m_error.isEmpty() ? QStringLiteral("Data katalog belum disiapkan.") : m_error;
        return r;
    }
    return format == ExportFormat::Pdf ? m_renderer->writePdf(path) : m_renderer->writeRtf(path);
}

} // namespace output
