// Formats, lists, fonts, styles, pictures and fields: what the destinations leave behind.
#include "rtfparser_p.h"

#include <QTextListFormat>
#include <QtEndian>
#include <algorithm>

namespace richtext::detail {

// ---------------------------------------------------------------------------------------------
// Formats

QColor Parser::color(int index) const
{
    // An index outside the colour table gives an invalid QColor, which the callers below test with
    // isValid() before setting a brush, so a bad index means no colour rather than black.
    if (index < 0 || index >= m_colors.size())
        return QColor();
    return m_colors.at(index);
}

// Turns the character properties into a QTextCharFormat; only properties that differ from the
// default are set, so unset ones inherit from the document.
QTextCharFormat Parser::makeCharFormat(const CharProps& c) const
{
    QTextCharFormat f;
    // A negative font number means none was given, so the default font is used; an unknown number
    // also falls back to the default font, and if that is missing too, no family is set.
    const int number = c.font >= 0 ? c.font : m_deff;
    auto it = m_fonts.constFind(number);
    if (it == m_fonts.constEnd())
        it = m_fonts.constFind(m_deff);
    if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
        f.setFontFamilies(QStringList{it->name});
        if (it->hint != QFont::AnyStyle)
            f.setFontStyleHint(it->hint);
    }
    // RTF sizes are half-points, so \fs24 gives 12 pt.
    f.setFontPointSize(c.size / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    switch (c.underline) {
    case Underline::None:
        break;
    case Underline::Single:
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case Underline::Dotted:
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case Underline::Dash:
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case Underline::Wave:
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // \caps wins when both it and \scaps are on.
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.scaps)
        f.setFontCapitalization(QFont::SmallCaps);
    const QColor fg = color(c.fg);
    if (fg.isValid())
        f.setForeground(fg);
    // Background index 0 is treated as no highlight, while foreground index 0 still goes through
    // color().
    const QColor bg = c.bg > 0 ? color(c.bg) : QColor();
    if (bg.isValid())
        f.setBackground(bg);
    // href and anchorNames are indices into m_hrefs and m_anchorNames and must be valid there;
    // at() does not check them.
    if (c.href >= 0) {
        f.setAnchor(true);
        f.setAnchorHref(m_hrefs.at(c.href));
    }
    if (c.anchorNames >= 0) {
        f.setAnchor(true);
        f.setAnchorNames(m_anchorNames.at(c.anchorNames));
    }
    return f;
}

// Returns the index of the paragraph run's format in m_model.charFormats, adding a new format only
// for props not seen before. In text-only mode no formats are built and every run shares index 0.
int Parser::charFormatIndex(const CharProps& c)
{
    if (m_textOnly)
        return 0;
    // Runs often repeat the previous props, so the last lookup is checked first; m_lastCharIndex
    // starts negative so this shortcut is skipped until one lookup has been made.
    if (m_lastCharIndex >= 0 && c == m_lastChar)
        return m_lastCharIndex;
    auto it = m_charFormatIndex.find(c);
    if (it == m_charFormatIndex.end()) {
        const int index = int(m_model.charFormats.size());
        m_model.charFormats.push_back(makeCharFormat(c));
        it = m_charFormatIndex.emplace(c, index).first;
    }
    m_lastChar = c;
    m_lastCharIndex = it->second;
    return it->second;
}

int Parser::blockFormatIndex(const ParaProps& p, int list)
{
    // The fields cleared here are not read below, so clearing them lets paragraphs that differ
    // only in list or table membership share one block format; the list itself is part of the key.
    ParaKey key{p, list};
    key.props.pnBefore.clear();
    key.props.pnAfter.clear();
    key.props.intbl = false;
    key.props.itap = 0;
    key.props.ls = 0;
    key.props.ilvl = 0;
    key.props.pnKind = PnKind::None;
    key.props.pnLevel = 0;
    auto it = m_blockFormatIndex.find(key);
    if (it != m_blockFormatIndex.end())
        return it->second;

    QTextBlockFormat f;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    // align 0 leaves Qt's default; the mask keeps the index inside the four-entry table, so align
    // 2 gives AlignRight.
    if (p.align != 0)
        f.setAlignment(alignments[p.align & 3]);
    // Qt indents list items by the list's indent level, counted here as 40 px per level, so that
    // much is taken off the margin to avoid indenting twice.
    const qreal listIndent = list >= 0 ? m_model.lists[size_t(list)].format.indent() * 40.0 : 0.0;
    const int li = (list >= 0 && p.li == 0) ? m_model.lists[size_t(list)].indent : p.li;
    // Twips become pixels by dividing by 15 (1440 twips per inch at 96 px per inch); li 720 in a
    // level-1 list gives 48 - 40 = 8 px of left margin.
    const qreal left = li / 15.0 - listIndent;
    if (left > 0)
        f.setLeftMargin(left);
    if (p.ri > 0)
        f.setRightMargin(p.ri / 15.0);
    // Lists draw their own marker, so the first-line indent is dropped for list paragraphs.
    if (p.fi != 0 && list < 0)
        f.setTextIndent(p.fi / 15.0);
    if (p.sb > 0)
        f.setTopMargin(p.sb / 15.0);
    if (p.sa > 0)
        f.setBottomMargin(p.sa / 15.0);
    // With \slmult the value is in 240ths of a line, so sl 360 gives 150 % proportional height;
    // otherwise positive means at least and negative means exactly, so sl -300 is a fixed 20 px.
    if (p.sl > 0 && p.slmult && p.sl != 240) // 240 with \slmult is plain single spacing
        f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.sl > 0)
        f.setLineHeight(p.sl / 15.0, QTextBlockFormat::MinimumHeight);
    else if (p.sl < 0)
        f.setLineHeight(-p.sl / 15.0, QTextBlockFormat::FixedHeight);
    // Tab stops are kept in twips until the hanging-indent stop is added, because they are
    // compared with p.li in twips.
    QList<QTextOption::Tab> twipTabs = p.tabs;
    if (p.fi < 0 && p.li > 0 && list < 0 &&
        std::none_of(twipTabs.begin(), twipTabs.end(),
                     [&p](const QTextOption::Tab& t) { return t.position <= p.li; })) {
        // A hanging first line tabs to the paragraph's indent, as if a stop stood there.
        twipTabs.prepend(QTextOption::Tab(qreal(p.li), QTextOption::LeftTab));
    }
    // Positions are converted on a copy; fi -360, li 720 and no stops gives one left stop at 48
    // px.
    if (!twipTabs.isEmpty()) {
        QList<QTextOption::Tab> tabs = twipTabs;
        for (auto& t : tabs)
            t.position /= 15.0;
        f.setTabPositions(tabs);
    }
    if (p.keep)
        f.setNonBreakableLines(true);
    if (p.pagebb)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.rtl)
        f.setLayoutDirection(Qt::RightToLeft);
    // Shading index 0 is ignored, as with the character background.
    const QColor shading = color(p.shading);
    if (p.shading > 0 && shading.isValid())
        f.setBackground(shading);
    // The new format's index is the vector's size before the push, so it matches the key stored
    // next to it.
    const int index = int(m_model.blockFormats.size());
    m_model.blockFormats.push_back(f);
    m_blockFormatIndex.emplace(std::move(key), index);
    return index;
}

namespace {

// Picks a Qt marker shape from a bullet character, taking in the U+F0xx private-use codes that
// symbol fonts produce; anything not listed becomes a disc.
QTextListFormat::Style bulletStyle(QChar c)
{
    switch (c.unicode()) {
    case u'o':
    case 0x25CB:
    case 0x25E6:
    case 0xF06F:
        return QTextListFormat::ListCircle;
    case 0x25AA:
    case 0x25A0:
    case 0x25FB:
    case 0xF0A7:
    case 0xF0A8:
    case 0xF06E:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

} // namespace

// Returns the index in m_model.lists for the paragraph's list, or -1 for none; \ls paragraphs go
// through the override and list tables, older \pn paragraphs through their own settings. Results
// are cached by a string key so all paragraphs of one list share an entry.
int Parser::listIndex(const ParaProps& p)
{
    QString key;
    QTextListFormat format;
    int levelIndent = 0;
    if (p.ls > 0) {
        // A list-table paragraph ends any run of \pn paragraphs, so a later \pn paragraph starts a
        // new list.
        m_lastWasPn = false;
        const auto over = m_listOverrides.constFind(p.ls);
        if (over == m_listOverrides.constEnd())
            return -1;
        const auto list = m_listTable.constFind(over.value());
        if (list == m_listTable.constEnd() || list->levels.empty())
            return -1;
        // ilvl is clamped to the last defined level for the lookup, but the cache key below keeps
        // the unclamped value.
        const int levelIndex = std::min<int>(p.ilvl, int(list->levels.size()) - 1);
        const ListLevelDef& level = list->levels[size_t(levelIndex)];
        key = QStringLiteral("ls%1/%2").arg(p.ls).arg(p.ilvl);
        const auto known = m_listIndex.constFind(key);
        if (known != m_listIndex.constEnd())
            return known.value();
        // The level text: its first character is its length, \'00..\'08 stand for the numbers.
        const QString& text = level.text;
        // The length in the first character is capped to the characters actually present, so a
        // too-large length cannot read past the end.
        const int length = text.isEmpty() ? 0 : std::min<int>(text.at(0).unicode(), int(text.size()) - 1);
        QString content = text.mid(1, length);
        int firstPlaceholder = -1, lastPlaceholder = -1;
        // Characters below 9 are level placeholders; the first and last of them bound the prefix
        // and suffix.
        for (int i = 0; i < content.size(); ++i) {
            if (content.at(i).unicode() < 9) {
                if (firstPlaceholder < 0)
                    firstPlaceholder = i;
                lastPlaceholder = i;
            }
        }
        switch (level.nfc) {
        // nfc 255 means no number at all, so the paragraph is treated as not in a list.
        case 255:
            return -1;
        case 23: {
            // The bullet is the first character of the level text that is not a placeholder, with
            // U+2022 if there is none.
            QChar bullet = u'\x2022';
            for (QChar c : content) {
                if (c.unicode() >= 9) {
                    bullet = c;
                    break;
                }
            }
            format.setStyle(bulletStyle(bullet));
            break;
        }
        case 1:
            format.setStyle(QTextListFormat::ListUpperRoman);
            break;
        case 2:
            format.setStyle(QTextListFormat::ListLowerRoman);
            break;
        case 3:
            format.setStyle(QTextListFormat::ListUpperAlpha);
            break;
        case 4:
            format.setStyle(QTextListFormat::ListLowerAlpha);
            break;
        default:
            format.setStyle(QTextListFormat::ListDecimal);
            break;
        }
        // Text before the first and after the last placeholder becomes prefix and suffix, with
        // placeholders and U+F000–U+F0FF characters stripped; content "(\x00)" gives prefix "("
        // and suffix ")".
        if (level.nfc != 23 && firstPlaceholder >= 0) {
            auto literal = [](QString s) {
                s.removeIf([](QChar c) {
                    return c.unicode() < 9 || (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF);
                });
                return s;
            };
            format.setNumberPrefix(literal(content.left(firstPlaceholder)));
            format.setNumberSuffix(literal(content.mid(lastPlaceholder + 1)));
        }
        // Level 0 of a list is Qt indent 1.
        format.setIndent(p.ilvl + 1);
        levelIndent = level.li;
    } else if (p.pnKind != PnKind::None && p.pnKind != PnKind::Cont) {
        // m_pnRun grows only when a \pn paragraph follows a non-\pn one, and it is part of the
        // key, so each separate run of numbered paragraphs becomes its own list and restarts its
        // numbering.
        if (!m_lastWasPn)
            ++m_pnRun;
        m_lastWasPn = true;
        key = QStringLiteral("pn%1/%2/%3/%4/%5")
                  .arg(m_pnRun)
                  .arg(int(p.pnKind))
                  .arg(p.pnLevel)
                  .arg(p.pnBefore, p.pnAfter);
        const auto known = m_listIndex.constFind(key);
        if (known != m_listIndex.constEnd())
            return known.value();
        switch (p.pnKind) {
        case PnKind::Bullet:
            format.setStyle(bulletStyle(p.pnBefore.isEmpty() ? QChar(0x2022) : p.pnBefore.at(0)));
            break;
        case PnKind::UpperAlpha:
            format.setStyle(QTextListFormat::ListUpperAlpha);
            break;
        case PnKind::LowerAlpha:
            format.setStyle(QTextListFormat::ListLowerAlpha);
            break;
        case PnKind::UpperRoman:
            format.setStyle(QTextListFormat::ListUpperRoman);
            break;
        case PnKind::LowerRoman:
            format.setStyle(QTextListFormat::ListLowerRoman);
            break;
        default:
            format.setStyle(QTextListFormat::ListDecimal);
            break;
        }
        // Bullets take their character from pnBefore, so it is not also used as a prefix.
        if (p.pnKind != PnKind::Bullet) {
            format.setNumberPrefix(p.pnBefore);
            format.setNumberSuffix(p.pnAfter);
        }
        // pnLevel 0 still gives indent 1.
        format.setIndent(std::max<int>(1, p.pnLevel));
    } else {
        // A \pn continuation paragraph is not itself in the list but keeps the run going, so the
        // next numbered paragraph continues the same list.
        if (p.pnKind != PnKind::Cont)
            m_lastWasPn = false;
        return -1;
    }
    // The list's entry is appended and cached under its key.
    const int index = int(m_model.lists.size());
    m_model.lists.push_back(ListDef{format, levelIndent});
    m_listIndex.insert(key, index);
    return index;
}

// ---------------------------------------------------------------------------------------------
// Destinations

void Parser::commitFontEntry()
{
    // An entry is stored only once a font number was read; the entry state is reset either way so
    // the next font starts empty.
    if (m_fontNumber >= 0) {
        FontDef def = m_fontEntry;
        def.name = def.name.trimmed();
        // Wingdings and Webdings are spotted by name because their bytes are mapped differently
        // from the Symbol font's.
        def.wingdings = def.name.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive) ||
                        def.name.contains(QLatin1String("Webdings"), Qt::CaseInsensitive);
        // A symbol font's code page is cleared so that the code page is worked out from the
        // charset where fonts are used.
        if (def.charset == 2 || def.cpg == SymbolCodePage)
            def.cpg = -1;
        m_fonts.insert(m_fontNumber, def);
    }
    m_fontEntry = FontDef{};
    m_fontNumber = -1;
    m_fontEntryOpen = false;
}

void Parser::finishDestination(const State& child, State& parent)
{
    // Runs when the group that started a field closes in the body; a SYMBOL field with no stored
    // result would otherwise leave nothing in the text.
    if (child.field >= 0 && child.field != parent.field && parent.dest == Dest::Body &&
        !m_fields[size_t(child.field)].hasResult) {
        // A SYMBOL field whose result was never stored: the field itself names the character.
        const char16_t symbol = symbolFieldCharacter(m_fields[size_t(child.field)].instruction);
        if (symbol)
            emitChar(symbol);
    }
    // Closing a group nested in the same destination commits nothing, except in the font table,
    // where each font's own group closes one entry.
    if (child.dest == parent.dest && child.dest != Dest::FontTable)
        return;
    switch (child.dest) {
    case Dest::FontTable:
        if (m_fontEntryOpen || m_fontNumber >= 0)
            commitFontEntry();
        break;
    // Kind 0 stores a paragraph style, kind 1 a character style; any other kind is dropped, but
    // m_style is reset in every case.
    case Dest::StyleEntry:
        if (m_styleKind == 0)
            m_paraStyles.insert(m_styleNumber, std::move(m_style));
        else if (m_styleKind == 1)
            m_charStyles.insert(m_styleNumber, std::move(m_style));
        m_style = StyleDef{};
        break;
    case Dest::LevelText:
        m_level.text = m_levelText;
        break;
    // The level's indents and font come from the properties set inside the level group.
    case Dest::ListLevel: {
        m_level.li = child.para.li;
        m_level.fi = child.para.fi;
        m_level.font = child.chr.font;
        // Bytes of the level text are read in the level's own font (bullets in Symbol).
        const auto font = m_fonts.constFind(m_level.font >= 0 ? m_level.font : m_deff);
        int cp = m_ansiCpg;
        bool wingdings = false;
        if (m_level.font >= 0 && font != m_fonts.constEnd()) {
            cp = font->cpg > 0 ? font->cpg : codePageForCharset(font->charset, m_ansiCpg);
            wingdings = font->wingdings;
        }
        // Index 0 is the length character and is skipped. Bytes held as U+F080–U+F0FF are decoded
        // in the font's code page and replaced only when they give exactly one character; in a
        // symbol font U+F020–U+F0FF go through the symbol table instead.
        for (int i = 1; i < m_level.text.size(); ++i) {
            const char16_t u = m_level.text.at(i).unicode();
            if (u >= 0xF080 && u <= 0xF0FF && cp != SymbolCodePage) {
                QString decoded;
                const char byte = char(u - 0xF000);
                m_decoder.decode(cp, &byte, 1, decoded);
                if (decoded.size() == 1)
                    m_level.text[i] = decoded.at(0);
            } else if (u >= 0xF020 && u <= 0xF0FF && cp == SymbolCodePage) {
                m_level.text[i] = QChar(symbolToUnicode(uchar(u - 0xF000), wingdings));
            }
        }
        // At most nine levels are kept; further levels are ignored.
        if (m_list.levels.size() < 9)
            m_list.levels.push_back(m_level);
        break;
    }
    case Dest::List:
        m_listTable.insert(m_list.id, m_list);
        break;
    case Dest::ListOverride:
        m_listOverrides.insert(m_overrideNumber, m_overrideList);
        break;
    case Dest::Pict:
        // A picture nested in a picture group is finished only when the outer group closes.
        if (parent.dest != Dest::Pict)
            finishPicture(parent);
        break;
    case Dest::ObjectContainer:
        // objectMark equal to m_bodyContent means nothing was added to the body since the object
        // began, so a placeholder stands in; missing sizes default to 1440 twips (96 px), clamped
        // to 1–4000 px.
        if (parent.dest == Dest::Body && child.objectMark == m_bodyContent) {
            // An embedded object with no result to show is still one object in the text.
            const QSizeF size(
                std::clamp((child.objectWidth > 0 ? child.objectWidth : 1440) / 15.0, 1.0, 4000.0),
                std::clamp((child.objectHeight > 0 ? child.objectHeight : 1440) / 15.0, 1.0, 4000.0));
            bodyImage(m_textOnly ? QImage() : placeholderImage(), size, true);
        }
        break;
    case Dest::BookmarkStart:
        // Bookmark names wait in m_pendingAnchors; blank names and text-only mode add nothing.
        if (!m_textOnly && !m_bookmark.trimmed().isEmpty())
            m_pendingAnchors.append(m_bookmark.trimmed());
        break;
    case Dest::Pn:
        // The \pn group's numbering settings are copied up, because the child state is discarded
        // when the group closes.
        parent.para.pnKind = child.para.pnKind;
        parent.para.pnLevel = child.para.pnLevel;
        parent.para.pnBefore = child.para.pnBefore;
        parent.para.pnAfter = child.para.pnAfter;
        break;
    case Dest::PnTextBefore:
        parent.para.pnBefore = m_pnText;
        break;
    case Dest::PnTextAfter:
        parent.para.pnAfter = m_pnText;
        break;
    default:
        break;
    }
}

// A 48×48 light grey square with a darker border and both diagonals, shown for pictures and
// objects that cannot be decoded.
QImage placeholderImage()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    const QRgb line = qRgb(0x99, 0x99, 0x99);
    for (int i = 0; i < 48; ++i) {
        image.setPixel(i, 0, line);
        image.setPixel(i, 47, line);
        image.setPixel(0, i, line);
        image.setPixel(47, i, line);
        image.setPixel(i, i, line);
        image.setPixel(47 - i, i, line);
    }
    return image;
}

namespace {

QImage decodeDib(const QByteArray& dib)
{
    // A packed DIB lacks the 14-byte file header that the BMP reader needs.
    if (dib.size() < 40)
        return QImage();
    const auto* d = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    // The first field is the header size; a core header is 12 bytes, and a size past the data
    // means the DIB is unusable.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return QImage();
    quint32 paletteEntries = 0;
    if (headerSize >= 40) {
        const quint16 bitCount = qFromLittleEndian<quint16>(d + 14);
        const quint32 compression = qFromLittleEndian<quint32>(d + 16);
        const quint32 used = qFromLittleEndian<quint32>(d + 32);
        // The palette has biClrUsed entries, or 2^bitCount for 8 bits per pixel or fewer;
        // BI_BITFIELDS with a 40-byte header adds three masks, and the count is capped.
        paletteEntries = used ? used : (bitCount <= 8 ? (1u << bitCount) : 0);
        if (compression == 3 && headerSize == 40)
            paletteEntries += 3; // the colour masks follow the header
        paletteEntries = std::min<quint32>(paletteEntries, 256 + 3);
    }
    // Pixel data starts after the file header, info header and palette (3-byte entries for core
    // headers, 4 otherwise); 8 bpp with a 40-byte header gives 14 + 40 + 1024 = 1078.
    const quint32 offset = 14 + headerSize + paletteEntries * (headerSize == 12 ? 3 : 4);
    QByteArray file;
    file.reserve(dib.size() + 14);
    file.append("BM", 2);
    uchar header[12];
    // File header fields: total size, four reserved bytes, pixel-data offset.
    qToLittleEndian<quint32>(quint32(dib.size() + 14), header);
    qToLittleEndian<quint32>(0, header + 4);
    qToLittleEndian<quint32>(offset, header + 8);
    file.append(reinterpret_cast<const char*>(header), 12);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

} // namespace

void Parser::finishPicture(const State& parent)
{
    if (parent.dest != Dest::Body)
        return;
    // In text-only mode a picture still takes its place in the text, with no image or size.
    if (m_textOnly) {
        bodyImage(QImage(), QSizeF(), false);
        return;
    }
    QImage image;
    bool bitmap = false;
    switch (m_pict.kind) {
    case PictData::Kind::Png:
        image = QImage::fromData(m_pict.data, "PNG");
        bitmap = true;
        break;
    case PictData::Kind::Jpeg:
        image = QImage::fromData(m_pict.data, "JPEG");
        bitmap = true;
        break;
    case PictData::Kind::Dib:
        image = decodeDib(m_pict.data);
        bitmap = true;
        break;
    // Device-dependent bitmaps are not decoded, so they end up as placeholders sized as bitmaps.
    case PictData::Kind::Ddb:
        bitmap = true;
        break;
    case PictData::Kind::Unknown:
        image = QImage::fromData(m_pict.data);
        bitmap = true;
        break;
    default:
        break;
    }
    const bool placeholder = image.isNull();
    // Display size: the goal size in twips when given, else the picture's own size.
    double w = 0, h = 0;
    // The goal size wins; a decoded image gives its pixels times 15 twips; a placeholder falls
    // back to picw/pich, then to one inch.
    if (m_pict.goalw > 0 && m_pict.goalh > 0) {
        w = m_pict.goalw;
        h = m_pict.goalh;
    } else if (!placeholder) {
        w = image.width() * 15.0;
        h = image.height() * 15.0;
    } else if (m_pict.picw > 0 && m_pict.pich > 0) {
        // Bitmaps give pixels, metafiles hundredths of a millimetre.
        const double factor = bitmap ? 15.0 : 1440.0 / 2540.0;
        w = m_pict.picw * factor;
        h = m_pict.pich * factor;
    } else {
        w = h = 1440;
    }
    // \picscalex and \picscaley are percentages; 0 and 100 leave the size alone.
    if (m_pict.scalex > 0 && m_pict.scalex != 100)
        w = w * m_pict.scalex / 100.0;
    if (m_pict.scaley > 0 && m_pict.scaley != 100)
        h = h * m_pict.scaley / 100.0;
    // Twips become pixels and each side is clamped to 1–4000 px.
    const QSizeF size(std::clamp(w / 15.0, 1.0, 4000.0), std::clamp(h / 15.0, 1.0, 4000.0));
    bodyImage(placeholder ? placeholderImage() : image, size, placeholder);
}

// The words of a field instruction: quoted arguments kept whole, \\ and \" unescaped.
QStringList fieldTokens(const QString& instruction)
{
    QStringList tokens;
    QString current;
    bool quoted = false, inToken = false;
    for (qsizetype i = 0; i < instruction.size(); ++i) {
        const QChar c = instruction.at(i);
        if (c == u'\\' && i + 1 < instruction.size() &&
            (instruction.at(i + 1) == u'\\' || instruction.at(i + 1) == u'"')) {
            current += instruction.at(++i);
            inToken = true;
        } else if (c == u'"') {
            // A closing quote always emits a token, even an empty one; an opening quote ends any
            // token it touches.
            if (quoted) {
                tokens.append(current);
                current.clear();
                inToken = false;
            } else if (inToken) {
                tokens.append(current);
                current.clear();
            }
            quoted = !quoted;
        } else if (!quoted && c.isSpace()) {
            if (inToken)
                tokens.append(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    // An unterminated quote still yields what it collected.
    if (inToken || quoted)
        tokens.append(current);
    return tokens;
}

// The character of a SYMBOL field: SYMBOL code [\f "font"] [\u] [\a|\j|\h] [\s size].
char16_t symbolFieldCharacter(const QString& instruction)
{
    // Returns 0 when the instruction is not a usable SYMBOL field; the code may be decimal or
    // 0x-prefixed hex.
    const QStringList tokens = fieldTokens(instruction);
    if (tokens.size() < 2 || tokens.first().compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) != 0)
        return 0;
    bool ok = false;
    const QString codeText = tokens.at(1);
    const uint code = codeText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? codeText.mid(2).toUInt(&ok, 16)
                          : codeText.toUInt(&ok);
    if (!ok || code == 0 || code > 0xFFFF)
        return 0;
    QString font;
    bool unicode = false;
    for (int i = 2; i < tokens.size(); ++i) {
        if (tokens.at(i).compare(QLatin1String("\\f"), Qt::CaseInsensitive) == 0 && i + 1 < tokens.size())
            font = tokens.at(++i);
        else if (tokens.at(i).compare(QLatin1String("\\u"), Qt::CaseInsensitive) == 0)
            unicode = true;
    }
    const bool wingdings = font.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive) ||
                           font.contains(QLatin1String("Webdings"), Qt::CaseInsensitive);
    // Codes below 256 in Symbol, Wingdings or Webdings go through the symbol table.
    if (code < 256 && (wingdings || font.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0))
        return symbolToUnicode(uchar(code), wingdings);
    if (unicode || code >= 256 || code < 0x80)
        return char16_t(code);
    QString decoded;
    CodePageDecoder decoder;
    const char byte = char(code);
    decoder.decode(1252, &byte, 1, decoded);
    return decoded.isEmpty() ? 0 : decoded.at(0).unicode();
}

// The target of a HYPERLINK field: its URL, with \l's location as a fragment.
QString Parser::hyperlinkTarget(const QString& instruction) const
{
    // Returns an empty string unless the instruction starts with HYPERLINK.
    const QStringList tokens = fieldTokens(instruction);
    if (tokens.isEmpty() || tokens.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString url, location;
    for (int i = 1; i < tokens.size(); ++i) {
        const QString& t = tokens.at(i);
        if (t.startsWith(u'\\') && t.size() == 2) {
            const QChar sw = t.at(1).toLower();
            // \l, \o and \t consume their argument; only \l's is kept, and other switches are
            // skipped without one.
            if ((sw == u'l' || sw == u'o' || sw == u't') && i + 1 < tokens.size()) {
                if (sw == u'l')
                    location = tokens.at(i + 1);
                ++i;
            }
        } else if (url.isEmpty()) {
            url = t;
        }
    }
    if (!location.isEmpty())
        return url + u'#' + location;
    return url;
}

} // namespace richtext::detail
