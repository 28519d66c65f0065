#pragma once
// What the regulation windows ask of the parts of the program that stand above them: the search
// dialogs, the comparison, the favourites dialogs and the two attachment viewers. Each is a slot
// that the owning subsystem fills when it registers; an empty slot shows the one "not available
// in this version" message. (Printing and export sit below the windows: they call output.h.)
//
//   regulations::services().search = [](QWidget* owner) { ...; return listChanged; };
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace regulations {

struct RegulationServices
{
    // The catalogue dialogs (1001 search, 1002 save a result, 1003 follow-up search, 1005 saved
    // results). They publish a new list through the program-wide state; true when the catalogue
    // must take it (`recordList`, `recordCount`, `highlightWords` changed).
    std::function<bool(QWidget* owner)> search;
    std::function<bool(QWidget* owner)> saveSearch;
    std::function<bool(QWidget* owner)> nextSearch;
    std::function<bool(QWidget* owner)> searchHistory;

    // Side-by-side comparison (1007): the first document's title and plain text.
    std::function<void(QWidget* owner, const QString& baseTitle, const QString& plainText)> compare;

    // Favourites: add a regulation (name proposed, its ID) and the manager. True when FAVORITE
    // changed, so the favourites tree is read again.
    std::function<bool(QWidget* owner, const QString& name, std::int32_t regulationId)> addFavorite;
    std::function<bool(QWidget* owner)> manageFavorites;

    // The attachment viewers. Each keeps its own window: a request while it is open refills it.
    // The stored-text viewer gets the RTF; the page viewer the help file and the page in it.
    std::function<void(QWidget* owner, const QString& caption, const QByteArray& rtf)> showAttachmentText;
    std::function<void(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page)>
        showAttachmentPage;
    // Opens a PDF attachment with the desktop's viewer; `failed` runs (perhaps later) when there is
    // no viewer or it could not open the file.
    std::function<void(const QString& pdfPath, std::function<void()> failed)> openPdf;
};

// The program's services (the default: the desktop's PDF viewer; the rest empty until the
// subsystems register).
RegulationServices& services();
// Back to the defaults (tests).
void resetServices();

} // namespace regulations
