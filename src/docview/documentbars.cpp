#include "docview/documentbars.h"

#include "commandbars/commandbars.h"
#include "docview/commandtexts.h"

#include <QWidget>

namespace docview {

using commandbars::ButtonStyle;
using commandbars::Item;

namespace {

constexpr int kFindBox = 1701;

Item captioned(int id, const QString& caption, const QString& help = {})
{
    return Item::button(id, caption, help).withStyle(ButtonStyle::IconAndCaption);
}

} // namespace

Item DocumentBarItem(int id)
{
    switch (id) {
    case 1008:
    case 1009:
    case 1010:
    case 1048: {
        const CommandSpec shared = SharedCommand(id);
        return captioned(id, shared.caption, shared.help);
    }
    case 1032:
        return captioned(id, QStringLiteral("Pengaturan Halaman"),
                         QStringLiteral("Pengaturan Halaman, digunakan untuk mengatur halaman atau "
                                        "dokumen yang akan dicetak."));
    case 1047:
        return captioned(id, QStringLiteral("Salin"),
                         QStringLiteral("Salin, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam "
                                        "memory yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah "
                                        "kata seperti MS Word, Wordpad, Notepad dsb."));
    case 1602:
        return captioned(id, QStringLiteral("Tutup"));
    case 1607:
        return captioned(id, QStringLiteral("Tandai Semua"));
    case 1610:
        return captioned(id, QStringLiteral("Sebelumnya"));
    case 1611:
        return captioned(id, QStringLiteral("Berikutnya"));
    case 1700:
        return Item::label(id, QStringLiteral("Cari Kata :"));
    case kFindBox:
        return Item::edit(id, QStringLiteral("Pencarian Kata"), 200,
                          QStringLiteral("Ketik kata yang ingin anda cari..."));
    case 1702:
        return Item::checkBox(id, QStringLiteral("Cari Kata yang Tepat"), true);
    case 1703:
        return Item::checkBox(id, QStringLiteral("Perhatikan BESAR/kecil Huruf"));
    default:
        Q_ASSERT_X(false, "DocumentBarItem", "not a shared document-bar command");
        return Item::button(id, QString());
    }
}

QString FindBoxText(const commandbars::CommandBars& bars)
{
    const commandbars::Control* c = bars.findControl(kFindBox);
    return c ? c->text() : QString();
}

void SetFindBoxText(commandbars::CommandBars& bars, const QString& text)
{
    if (commandbars::Control* c = bars.findControl(kFindBox))
        c->setText(text);
}

QWidget* FocusFindBox(const commandbars::CommandBars& bars)
{
    commandbars::Control* c = bars.findControl(kFindBox);
    QWidget* editor = c ? c->editorWidget() : nullptr;
    if (editor)
        editor->setFocus();
    return editor;
}

} // namespace docview
