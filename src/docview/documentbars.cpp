/*
 * Turns shared document-viewer command ids into commandbars items, choosing the kind of item for
 * each id. Later, the find box is reached by looking its id up in the built bars.
 */
#include "docview/documentbars.h"

#include "commandbars/commandbars.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"

#include <QWidget>

namespace docview {

using commandbars::ButtonStyle;
using commandbars::Item;

namespace {

// Goes through DocumentBarCommand, so a bar's own help text, such as cmd::Copy's, is used.
Item captioned(int id)
{
    const CommandSpec c = DocumentBarCommand(id);
    return Item::button(id, c.caption, c.help).withStyle(ButtonStyle::IconAndCaption);
}

} // namespace

Item DocumentBarItem(int id)
{
    // Buttons get icon and caption. The label, edit box and check boxes take only the texts they
    // use. Any other id asserts in debug builds and yields a caption-less button.
    switch (id) {
    case cmd::FindBar:
    case cmd::ExportDocument:
    case cmd::CopyAll:
    case cmd::Print:
    case cmd::ViewerPageSetup:
    case cmd::Copy:
    case cmd::CloseViewer:
    case cmd::MarkAll:
    case cmd::FindPrevious:
    case cmd::FindNext:
        return captioned(id);
    case cmd::FindLabel:
        return Item::label(id, DocumentBarCommand(id).caption);
    case cmd::FindBox: {
        const CommandSpec c = DocumentBarCommand(id);
        return Item::edit(id, c.caption, 200, c.help);
    }
    case cmd::WholeWord:
    case cmd::MatchCase:
        // The third argument is true only for WholeWord.
        return Item::checkBox(id, DocumentBarCommand(id).caption, id == cmd::WholeWord);
    default:
        Q_ASSERT_X(false, "DocumentBarItem", "not a shared document-bar command");
        return Item::button(id, QString());
    }
}

// Each find-box helper returns empty, does nothing or returns null when the bars hold no FindBox
// control.
QString FindBoxText(const commandbars::CommandBars& bars)
{
    const commandbars::Control* c = bars.findControl(cmd::FindBox);
    return c ? c->text() : QString();
}

void SetFindBoxText(commandbars::CommandBars& bars, const QString& text)
{
    if (commandbars::Control* c = bars.findControl(cmd::FindBox))
        c->setText(text);
}

QWidget* FocusFindBox(const commandbars::CommandBars& bars)
{
    commandbars::Control* c = bars.findControl(cmd::FindBox);
    QWidget* editor = c ? c->editorWidget() : nullptr;
    if (editor)
        editor->setFocus();
    return editor;
}

} // namespace docview
