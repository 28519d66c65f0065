// The parser proper: tokens, control words and the routing of decoded text.
#include "rtfparser_p.h"

#include <algorithm>
#include <cstring>

namespace richtext::detail {

// Builds the control-word lookup table once and then returns it. Every formatting, structure and
// table word maps to its own Kw value. Every name in the skipped-destination list maps to
// Kw::SkipDestination. The keys are views of string literals, so they stay valid for the life of
// the program.
const std::unordered_map<std::string_view, Kw>& keywords()
{
    // A function-local static is initialised on the first call only, and the language makes that
    // first initialisation thread-safe.
    static const std::unordered_map<std::string_view, Kw> map = [] {
        std::unordered_map<std::string_view, Kw> m;
// The macro turns each list entry into a map entry: RTF_MAP(par) adds the key "par" with the value
// Kw::k_par.
#define RTF_MAP(name) m.emplace(#name, Kw::k_##name);
        RTF_STRUCTURE_WORDS(RTF_MAP)
        RTF_TABLE_WORDS(RTF_MAP)
        RTF_FORMATTING_WORDS(RTF_MAP)
#undef RTF_MAP
#define RTF_SKIP(name) m.emplace(#name, Kw::SkipDestination);
        RTF_SKIPPED_DESTINATIONS(RTF_SKIP)
#undef RTF_SKIP
        return m;
    }();
    return map;
}

// ---------------------------------------------------------------------------------------------
// Tokens

ParseOutcome Parser::run()
{
    // When the header test below fails, this outcome is returned as constructed and nothing is
    // added to the model.
    ParseOutcome outcome;
    // A byte-order mark or blanks before the opening brace are tolerated.
    if (m_end - m_p >= 3 && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
        m_p += 3;
    // Space plus the bytes from tab through carriage return (tab, line feed, vertical tab, form
    // feed, CR) may appear before the opening brace.
    while (m_p < m_end && (*m_p == ' ' || (*m_p >= '\t' && *m_p <= '\r')))
        ++m_p;
    // At least five bytes must remain and they must be exactly "{\rtf". Anything else is not RTF.
    if (m_end - m_p < 5 || std::memcmp(m_p, "{\\rtf", 5) != 0)
        return outcome;
    outcome.isRtf = true;

    // The bottom State stands outside the document's group. The document's own opening brace
    // pushes a copy of it, so inside the document the stack holds at least two states. Level 0
    // writes into the model's body, and the first section starts at item 0, so every document has
    // at least one section.
    m_stack.push_back(State{});
    m_levels.emplace_back();
    m_levels[0].flow = &m_model.body;
    m_model.sections.push_back(SectionStart{});

    // m_done is set when the document's own group closes, so bytes after its closing brace are
    // never read.
    while (m_p < m_end && !m_done) {
        // While a destination is being skipped, skipGroup consumes raw bytes up to and including
        // that group's closing brace, without interpreting them.
        if (m_skipDepth > 0) {
            skipGroup();
            continue;
        }
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            groupStart();
        } else if (c == '}') {
            ++m_p;
            groupEnd();
        } else if (c == '\\') {
            controlToken();
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else {
            textRun();
        }
    }

    // Input ended before the document's group closed. The open count is every pushed state above
    // the bottom one plus the groups dropped past MaxGroupDepth. For example, "{\rtf1 {\b x"
    // leaves 3 states, so the warning reports 2.
    if (!m_done) {
        const int open = int(m_stack.size()) - 1 + m_overflow;
        outcome.warning = QStringLiteral("The document ends early: %1 group(s) were not closed.").arg(open);
        // Skip and overflow counters are cleared first so that each groupEnd below really pops a
        // state. The last pop, at size 2, runs finishBody and sets m_done.
        m_skipDepth = 0;
        m_overflow = 0;
        while (m_stack.size() > 1)
            groupEnd();
    }
    // This runs on both the complete and the truncated path, so the model is always finished.
    finishDocument();
    return outcome;
}

void Parser::groupStart()
{
    flushPending();
    m_ucSkip = 0;
    m_star = false;
    // Beyond the depth limit no state is pushed and the text stays in the enclosing state. The
    // count lets the matching closing brace be absorbed instead of popping a real state.
    if (m_stack.size() >= size_t(MaxGroupDepth)) {
        ++m_overflow;
        return;
    }
    // The child starts as a copy of its parent's state. Formatting set inside the group is
    // therefore undone when the group pops.
    m_stack.push_back(m_stack.back());
    State& s = top();
    switch (s.dest) {
    // Each group inside the stylesheet is one style entry, so the per-entry accumulators start
    // fresh.
    case Dest::StyleSheet:
        s.dest = Dest::StyleEntry;
        m_style = StyleDef{};
        m_styleNumber = 0;
        m_styleKind = 0;
        break;
    case Dest::UprContainer:
        s.dest = Dest::UprAnsi;
        break;
    // Groups inside \object are dropped the same way until \result restores the outer destination.
    case Dest::ObjectContainer:
        s.dest = Dest::ObjectChild;
        break;
    default:
        break;
    }
}

void Parser::groupEnd()
{
    flushPending();
    m_ucSkip = 0;
    m_star = false;
    // Dropped overflow groups are always the innermost ones open, so they are closed before any
    // real state.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // Only the bottom state is left.
    if (m_stack.size() <= 1)
        return; // a stray closing brace after the document: nothing left to close
    if (m_stack.size() == 2) {
        // The document's own group closes: its last paragraph ends with the properties it
        // has now. What follows the closing brace is not RTF.
        finishBody();
        m_stack.pop_back();
        m_done = true;
        return;
    }
    // The child is moved out before the pop so that finishDestination sees both the finished child
    // and its parent, which is now the top.
    State child = std::move(m_stack.back());
    m_stack.pop_back();
    finishDestination(child, top());
}

// Counts braces until the skipped group closes. m_skipDepth starts at 1 for the group's own brace,
// so reaching 0 means its closing brace was read, and groupEnd then pops its state normally.
// Escaped characters such as \{ are stepped over so they never change the count.
void Parser::skipGroup()
{
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++m_skipDepth;
        } else if (c == '}') {
            if (--m_skipDepth == 0) {
                groupEnd();
                return;
            }
        } else if (c == '\\') {
            if (m_p >= m_end)
                break;
            if (!isLetter(*m_p)) {
                ++m_p;
                continue;
            }
            const char* name = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
            // Control words are scanned only to find \bin. Its raw bytes may contain braces, so
            // they are jumped over rather than counted. For example, \bin4 skips the next four
            // bytes.
            const bool isBin = (m_p - name) == 3 && std::memcmp(name, "bin", 3) == 0;
            bool negative = false;
            if (m_p < m_end && *m_p == '-') {
                negative = true;
                ++m_p;
            }
            qint64 value = 0;
            while (m_p < m_end && isDigit(*m_p)) {
                // The value stops growing once it reaches 0x7fffffff, so a long digit run cannot
                // overflow.
                if (value < 0x7fffffff)
                    value = value * 10 + (*m_p - '0');
                ++m_p;
            }
            if (m_p < m_end && *m_p == ' ')
                ++m_p;
            // The jump is limited to the bytes that remain. A negative or zero length skips
            // nothing.
            if (isBin && !negative && value > 0)
                m_p += std::min<qint64>(value, m_end - m_p);
        }
    }
}

// Marks the current group as skipped. The run loop then hands the rest of the group to skipGroup,
// and the group's own closing brace ends the skip.
void Parser::beginSkip()
{
    top().dest = Dest::Skipped;
    m_skipDepth = 1;
}

// A control word is letters followed by an optional signed number and one optional space. That
// space is a delimiter and is consumed. A '-' counts as a sign only when a digit follows it, so in
// "\b-x" the minus stays as text.
void Parser::controlToken()
{
    ++m_p; // the backslash
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    if (isLetter(c)) {
        const char* name = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const qsizetype nameLength = m_p - name;
        bool hasParam = false;
        bool negative = false;
        qint64 value = 0;
        if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        if (m_p < m_end && isDigit(*m_p)) {
            hasParam = true;
            while (m_p < m_end && isDigit(*m_p)) {
                if (value < 0x7fffffffll)
                    value = value * 10 + (*m_p - '0');
                ++m_p;
            }
        }
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        // The magnitude is clamped before the sign is applied. For example, \li99999999999 becomes
        // 2147483647 and \fs-5 becomes -5.
        value = std::min<qint64>(value, 0x7fffffff);
        const int param = int(negative ? -value : value);

        Kw kw = Kw::Unknown;
        // No known keyword is longer than 32 letters, so longer names skip the hash lookup and
        // stay Unknown.
        if (nameLength <= 32) {
            const auto& map = keywords();
            const auto it = map.find(std::string_view(name, size_t(nameLength)));
            if (it != map.end())
                kw = it->second;
        }
        // The payload is kept only in a picture destination, outside a fallback skip, and when
        // images are wanted. Either way the pointer moves past it. \bin with no parameter, a zero
        // or a negative value consumes no bytes.
        if (kw == Kw::k_bin) {
            // The blob is one fallback unit and is never text.
            flushPending();
            const qint64 size = (hasParam && param > 0) ? std::min<qint64>(param, m_end - m_p) : 0;
            if (m_ucSkip == 0 && top().dest == Dest::Pict && !m_textOnly)
                m_pict.data.append(m_p, qsizetype(size));
            m_p += size;
            if (m_ucSkip > 0)
                --m_ucSkip;
            m_star = false;
            return;
        }
        controlWord(kw, param, hasParam);
    } else if (c == '\'') {
        ++m_p;
        if (m_end - m_p >= 2) {
            const int hi = hexValue(m_p[0]);
            const int lo = hexValue(m_p[1]);
            if (hi >= 0 && lo >= 0) {
                m_p += 2;
                hexByte(uchar(hi * 16 + lo));
                return;
            }
        }
        // A broken escape: the characters after it are read as text.
    } else {
        // Any other character after a backslash is a control symbol of exactly one character.
        ++m_p;
        controlSymbol(c);
    }
}

// Collects the longest run of plain bytes and routes it as a single span of text.
void Parser::textRun()
{
    const char* start = m_p;
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n')
            break;
        ++m_p;
    }
    textBytes(start, m_p - start);
}

void Parser::textBytes(const char* data, qsizetype size)
{
    m_star = false;
    if (m_ucSkip > 0) {
        const qsizetype n = std::min<qsizetype>(m_ucSkip, size);
        m_ucSkip -= int(n);
        data += n;
        size -= n;
    }
    if (size <= 0)
        return;
    State& s = top();
    switch (s.dest) {
    case Dest::Body:
    case Dest::FieldInst:
    case Dest::BookmarkStart:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
        emitDecoded(data, size);
        break;
    // Level text ends at ';'. Bytes 0x80 and above are stored as U+F000 plus the byte so that the
    // original byte value is kept.
    case Dest::LevelText:
        for (qsizetype i = 0; i < size; ++i) {
            const uchar b = uchar(data[i]);
            if (b == ';')
                break;
            m_levelText += QChar(b < 0x80 ? char16_t(b) : char16_t(0xF000 + b));
        }
        break;
    // A ';' ends a font entry. The pieces of the name before it are decoded with the entry's own
    // code page: \cpg wins over \fcharset, and the symbol code page is kept as Latin-1. The loop
    // also runs at i == size so that a name split across runs keeps its last fragment.
    case Dest::FontTable: {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= size; ++i) {
            if (i == size || data[i] == ';') {
                if (i > start) {
                    const int cp = m_fontEntry.cpg > 0 ? m_fontEntry.cpg
                                                       : codePageForCharset(m_fontEntry.charset, m_ansiCpg);
                    if (cp == SymbolCodePage)
                        m_fontEntry.name += QString::fromLatin1(data + start, i - start);
                    else
                        m_decoder.decode(cp, data + start, i - start, m_fontEntry.name);
                    m_fontEntryOpen = true;
                }
                if (i < size) {
                    m_fontEntryOpen = true;
                    commitFontEntry();
                }
                start = i + 1;
            }
        }
        break;
    }
    // Only the ';' separators matter here, because the components arrive through \red, \green and
    // \blue. An entry that sets none of them becomes an invalid QColor.
    // "{\colortbl;\red255\green0\blue0;}" therefore gives [invalid, red].
    case Dest::ColorTable:
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] == ';') {
                m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
        }
        break;
    // Hex digits are paired into bytes and other characters, such as line breaks, are ignored. A
    // lone nibble waits in pendingNibble, so "a" at the end of one run and "b" at the start of the
    // next give the byte 0xAB.
    case Dest::Pict:
        if (m_textOnly)
            break;
        for (qsizetype i = 0; i < size; ++i) {
            const int v = hexValue(data[i]);
            if (v < 0)
                continue;
            if (m_pict.pendingNibble < 0) {
                m_pict.pendingNibble = v;
            } else {
                m_pict.data.append(char(m_pict.pendingNibble * 16 + v));
                m_pict.pendingNibble = -1;
            }
        }
        break;
    default:
        break;
    }
}

void Parser::hexByte(uchar b)
{
    m_star = false;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    State& s = top();
    switch (s.dest) {
    case Dest::Body:
    case Dest::FieldInst:
    case Dest::BookmarkStart:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter: {
        const char c = char(b);
        emitDecoded(&c, 1);
        break;
    }
    case Dest::LevelText:
        m_levelText += QChar(b < 0x80 ? char16_t(b) : char16_t(0xF000 + b));
        break;
    // Font-table bytes go through textBytes so that a ';' written as an escape still ends the
    // entry, and the byte is decoded with the entry's code page.
    case Dest::FontTable: {
        const char c = char(b);
        textBytes(&c, 1);
        break;
    }
    default:
        break;
    }
}

// After a lead byte of a double-byte code page, an escaped \\, \{ or \} is the trail byte. It is
// appended so that the pair decodes together.
void Parser::controlSymbol(char c)
{
    if ((c == '\\' || c == '{' || c == '}') && !m_pending.isEmpty() && m_ucSkip == 0) {
        // The second byte of a double-byte character may be one of RTF's own specials.
        m_pending.append(c);
        return;
    }
    flushPending();
    // \* only marks the next control word. controlWord reads the mark and clears it.
    if (c == '*') {
        m_star = true;
        return;
    }
    m_star = false;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // In the font table an escaped special becomes part of the name. In a picture it is not a
        // hex digit, so it is ignored.
        if (top().dest == Dest::FontTable || top().dest == Dest::Pict) {
            textBytes(&c, 1);
            return;
        }
        emitChar(char16_t(c));
        break;
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    // A backslash followed by a line break is a paragraph break, but only in the body.
    case '\r':
    case '\n':
        if (top().dest == Dest::Body)
            bodyParagraph();
        break;
    case '\t':
        emitChar(u'\t');
        break;
    default:
        break; // \: \| and unknown symbols
    }
}

// ---------------------------------------------------------------------------------------------
// Control words

void Parser::controlWord(Kw kw, int param, bool hasParam)
{
    flushPending();
    const bool star = m_star;
    m_star = false;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    State& s = top();
    // Formatting words in a style entry are recorded so that applyStyle can replay them later.
    // They still go on to formattingWord, like any formatting word.
    if (s.dest == Dest::StyleEntry && isFormatting(kw))
        m_style.tokens.push_back(StyleToken{kw, param, hasParam});
    if (isFormatting(kw)) {
        formattingWord(kw, param, hasParam);
        return;
    }
    // For toggle words, a missing parameter or a non-zero one means on. \landscape0 turns
    // landscape off.
    const bool on = !hasParam || param != 0;
    const bool body = s.dest == Dest::Body;
    switch (kw) {
    // An unknown word is ignored. After \* it marks an optional destination, and the whole group
    // is skipped when canSwitchDestination allows it.
    case Kw::Unknown:
        if (star && canSwitchDestination())
            beginSkip();
        return;
    case Kw::SkipDestination:
        if (canSwitchDestination())
            beginSkip();
        return;
    case Kw::k_rtf:
        return;
    case Kw::k_ansi:
        m_ansiCpg = 1252;
        return;
    case Kw::k_mac:
        m_ansiCpg = 10000;
        return;
    case Kw::k_pc:
        m_ansiCpg = 437;
        return;
    case Kw::k_pca:
        m_ansiCpg = 850;
        return;
    case Kw::k_ansicpg:
        if (param > 0)
            m_ansiCpg = param;
        return;
    case Kw::k_deff:
        m_deff = param;
        return;
    case Kw::k_deftab:
        if (param > 0)
            m_model.defaultTab = std::min(param, 31680);
        return;
    case Kw::k_uc:
        // The count is part of the group's state, so it reverts when the group closes.
        s.uc = std::clamp(param, 0, 16);
        return;
    case Kw::k_u:
        emitUnicode(param);
        m_ucSkip = s.uc;
        return;
    case Kw::k_upr:
        if (canSwitchDestination()) {
            s.outerDest = s.dest;
            s.dest = Dest::UprContainer;
        }
        return;
    case Kw::k_ud:
        if (s.dest == Dest::UprAnsi)
            s.dest = s.outerDest;
        return;

    // fonts
    case Kw::k_fonttbl:
        if (canSwitchDestination()) {
            s.dest = Dest::FontTable;
            m_fontEntry = FontDef{};
            // -1 means no \f has been read yet for this table, so the first \f has nothing to
            // commit.
            m_fontNumber = -1;
            m_fontEntryOpen = false;
        }
        return;
    case Kw::k_fcharset:
        if (s.dest == Dest::FontTable)
            m_fontEntry.charset = param;
        return;
    case Kw::k_cpg:
        if (s.dest == Dest::FontTable)
            m_fontEntry.cpg = param;
        return;
    case Kw::k_fnil:
        return;
    case Kw::k_froman:
        // Family hints are set on the pending font entry whatever the destination.
        m_fontEntry.hint = QFont::Serif;
        return;
    case Kw::k_fswiss:
        m_fontEntry.hint = QFont::SansSerif;
        return;
    case Kw::k_fmodern:
        m_fontEntry.hint = QFont::TypeWriter;
        return;
    case Kw::k_fscript:
        m_fontEntry.hint = QFont::Cursive;
        return;
    case Kw::k_fdecor:
        m_fontEntry.hint = QFont::Decorative;
        return;
    case Kw::k_ftech:
        return;

    // colours
    case Kw::k_colortbl:
        if (canSwitchDestination()) {
            s.dest = Dest::ColorTable;
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
        }
        return;
    case Kw::k_red:
        // Components are clamped to 0..255 and mark the entry as set, so the next ';' stores a
        // real colour.
        m_red = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;
    case Kw::k_green:
        m_green = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;
    case Kw::k_blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;

    // styles
    case Kw::k_stylesheet:
        if (canSwitchDestination())
            s.dest = Dest::StyleSheet;
        return;
    // Inside a style entry, \s numbers a paragraph style (kind 0). In the body it replays that
    // style's recorded words. It does not do so during a replay or in text-only mode.
    case Kw::k_s:
        if (s.dest == Dest::StyleEntry) {
            m_styleKind = 0;
            m_styleNumber = param;
        } else if (body && !m_replaying && !m_textOnly) {
            applyStyle(m_paraStyles, param, 0);
        }
        return;
    case Kw::k_cs:
        if (s.dest == Dest::StyleEntry) {
            m_styleKind = 1;
            m_styleNumber = param;
        } else if (body && !m_replaying && !m_textOnly) {
            applyStyle(m_charStyles, param, 0);
        }
        return;
    case Kw::k_ds:
    // Kind 2 entries still record their words, but they are kept apart from the paragraph (0) and
    // character (1) kinds.
    case Kw::k_ts:
        if (s.dest == Dest::StyleEntry)
            m_styleKind = 2;
        return;
    case Kw::k_sbasedon:
        if (s.dest == Dest::StyleEntry)
            m_style.basedOn = param;
        return;

    // lists
    case Kw::k_listtable:
        if (canSwitchDestination())
            s.dest = Dest::ListTable;
        return;
    case Kw::k_list:
        if (s.dest == Dest::ListTable) {
            s.dest = Dest::List;
            m_list = ListTableEntry{};
        }
        return;
    case Kw::k_listid:
        if (s.dest == Dest::List)
            m_list.id = param;
        else if (s.dest == Dest::ListOverride)
            m_overrideList = param;
        return;
    case Kw::k_listlevel:
        // A list level starts with default paragraph properties. Its font is set to -2, a negative
        // value, so currentFont falls back to \deff until the level gives its own \f.
        if (s.dest == Dest::List) {
            s.dest = Dest::ListLevel;
            s.para = ParaProps{};
            s.chr.font = -2;
            m_level = ListLevelDef{};
        }
        return;
    case Kw::k_levelnfc:
    case Kw::k_levelnfcn:
        if (s.dest == Dest::ListLevel)
            m_level.nfc = param;
        return;
    case Kw::k_levelstartat:
        if (s.dest == Dest::ListLevel)
            m_level.start = param;
        return;
    case Kw::k_leveltext:
        // \leveltext has meaning only inside a list level. Anywhere else its group is skipped.
        if (s.dest == Dest::ListLevel) {
            s.dest = Dest::LevelText;
            m_levelText.clear();
        } else if (canSwitchDestination()) {
            beginSkip();
        }
        return;
    case Kw::k_listoverridetable:
        if (canSwitchDestination())
            s.dest = Dest::ListOverrideTable;
        return;
    case Kw::k_listoverride:
        if (s.dest == Dest::ListOverrideTable) {
            s.dest = Dest::ListOverride;
            m_overrideList = 0;
            m_overrideNumber = 0;
        }
        return;
    case Kw::k_pn:
        // Old-style numbering starts as decimal at level 1 with empty text before and after, until
        // the words in the \pn group change it.
        if (canSwitchDestination()) {
            s.dest = Dest::Pn;
            s.para.pnKind = PnKind::Decimal;
            s.para.pnLevel = 1;
            s.para.pnBefore.clear();
            s.para.pnAfter.clear();
        }
        return;
    case Kw::k_pntext:
    case Kw::k_listtext:
        // The number as an older reader would show it; ours comes from the list itself.
        if (canSwitchDestination())
            beginSkip();
        return;
    case Kw::k_pntxta:
    case Kw::k_pntxtb:
        if (s.dest == Dest::Pn) {
            s.dest = kw == Kw::k_pntxta ? Dest::PnTextAfter : Dest::PnTextBefore;
            m_pnText.clear();
        } else if (canSwitchDestination()) {
            beginSkip();
        }
        return;
    case Kw::k_pnlvl:
        // The level is clamped to 1..9 and stored in the group's paragraph properties.
        s.para.pnLevel = quint8(std::clamp(param, 1, 9));
        return;
    case Kw::k_pnlvlblt:
        s.para.pnKind = PnKind::Bullet;
        s.para.pnLevel = 1;
        return;
    case Kw::k_pnlvlbody:
        s.para.pnLevel = 1;
        return;
    case Kw::k_pnlvlcont:
        s.para.pnKind = PnKind::Cont;
        return;
    case Kw::k_pndec:
    case Kw::k_pnucltr:
    case Kw::k_pnlcltr:
    case Kw::k_pnucrm:
    case Kw::k_pnlcrm:
        // The table is indexed by the distance from k_pndec. It therefore relies on the five Kw
        // values being consecutive in this order. Bullet and continuation kinds are not
        // overwritten by a number style.
        if (s.para.pnKind != PnKind::Bullet && s.para.pnKind != PnKind::Cont) {
            static const PnKind kinds[] = {PnKind::Decimal, PnKind::UpperAlpha, PnKind::LowerAlpha,
                                           PnKind::UpperRoman, PnKind::LowerRoman};
            s.para.pnKind = kinds[int(kw) - int(Kw::k_pndec)];
        }
        return;

    // fields and bookmarks
    case Kw::k_field:
        if (canSwitchDestination()) {
            // The field remembers the destination it appeared in. Its \fldinst and \fldrslt groups
            // inherit s.field through the state copy and use it to find this entry.
            s.field = int(m_fields.size());
            m_fields.push_back(FieldDef{QString(), s.dest});
        }
        return;
    case Kw::k_fldinst:
        // Instruction text is collected into the field's own entry through instField. Without an
        // enclosing \field, the group is skipped.
        if (s.field >= 0 && canSwitchDestination()) {
            s.dest = Dest::FieldInst;
            s.instField = s.field;
        } else if (canSwitchDestination()) {
            beginSkip();
        }
        return;
    case Kw::k_fldrslt:
        // The result appears in the field's outer destination. By this point the instruction group
        // has closed, so hyperlinkTarget sees the whole instruction. Equal targets share one index
        // through m_hrefIndex, and the group's text carries that index as its link.
        if (s.field >= 0 && canSwitchDestination()) {
            const FieldDef& field = m_fields[size_t(s.field)];
            s.dest = field.outerDest;
            if (s.dest == Dest::Body) {
                const QString href = hyperlinkTarget(field.instruction);
                if (!href.isEmpty()) {
                    auto it = m_hrefIndex.find(href);
                    if (it == m_hrefIndex.end()) {
                        it = m_hrefIndex.insert(href, int(m_hrefs.size()));
                        m_hrefs.append(href);
                    }
                    s.chr.href = it.value();
                }
            }
        }
        return;
    case Kw::k_bkmkstart:
        if (canSwitchDestination()) {
            s.dest = Dest::BookmarkStart;
            m_bookmark.clear();
        }
        return;

    // pictures
    case Kw::k_pict:
        if (canSwitchDestination()) {
            // Each picture starts with empty data and default properties. The format words that
            // follow set its kind whatever the destination.
            s.dest = Dest::Pict;
            m_pict = PictData{};
        }
        return;
    case Kw::k_shppict:
        return; // a container: its \pict is the picture
    case Kw::k_pngblip:
        m_pict.kind = PictData::Kind::Png;
        return;
    case Kw::k_jpegblip:
        m_pict.kind = PictData::Kind::Jpeg;
        return;
    case Kw::k_dibitmap:
        m_pict.kind = PictData::Kind::Dib;
        return;
    case Kw::k_wbitmap:
        m_pict.kind = PictData::Kind::Ddb;
        return;
    case Kw::k_emfblip:
        m_pict.kind = PictData::Kind::Emf;
        return;
    case Kw::k_wmetafile:
        m_pict.kind = PictData::Kind::Wmf;
        return;
    case Kw::k_macpict:
        m_pict.kind = PictData::Kind::Pict;
        return;
    case Kw::k_pmmetafile:
        m_pict.kind = PictData::Kind::Other;
        return;
    case Kw::k_picw:
        m_pict.picw = param;
        return;
    case Kw::k_pich:
        m_pict.pich = param;
        return;
    case Kw::k_picwgoal:
        m_pict.goalw = param;
        return;
    case Kw::k_pichgoal:
        m_pict.goalh = param;
        return;
    case Kw::k_picscalex:
        m_pict.scalex = param;
        return;
    case Kw::k_picscaley:
        m_pict.scaley = param;
        return;
    case Kw::k_object:
        // The enclosing destination and the current m_bodyContent value are saved on the group.
        // \result returns to that destination.
        if (canSwitchDestination()) {
            s.outerDest = s.dest;
            s.dest = Dest::ObjectContainer;
            s.objectMark = m_bodyContent;
        }
        return;
    case Kw::k_objw:
        // Object sizes are clamped to 0..100000.
        s.objectWidth = std::clamp(param, 0, 100000);
        return;
    case Kw::k_objh:
        s.objectHeight = std::clamp(param, 0, 100000);
        return;
    case Kw::k_result:
        if (s.dest == Dest::ObjectChild)
            s.dest = s.outerDest;
        return;

    // special characters and breaks
    case Kw::k_par:
        if (body)
            bodyParagraph();
        return;
    case Kw::k_sect:
        if (body)
            bodySection();
        return;
    case Kw::k_page:
        if (body)
            bodyPage();
        return;
    // A column break becomes an ordinary paragraph break.
    case Kw::k_column:
        if (body)
            bodyParagraph();
        return;
    case Kw::k_line:
        // U+2028 is a line separator, which QTextDocument lays out as a line break inside the same
        // block.
        if (body)
            emitChar(0x2028);
        return;
    case Kw::k_tab:
        emitChar(u'\t');
        return;
    // Cell and row ends affect the body only. The nested variants pass true so they close the
    // nested table level.
    case Kw::k_cell:
        if (body)
            bodyCell(false);
        return;
    case Kw::k_nestcell:
        if (body)
            bodyCell(true);
        return;
    case Kw::k_row:
        if (body)
            bodyRow(false);
        return;
    case Kw::k_nestrow:
        if (body)
            bodyRow(true);
        return;
    case Kw::k_nesttableprops:
        // Table-definition words in the rest of this group fill slot 1, the nested row definition,
        // instead of slot 0.
        s.nestProps = true;
        return;
    case Kw::k_emdash:
        emitChar(0x2014);
        return;
    case Kw::k_endash:
        emitChar(0x2013);
        return;
    case Kw::k_emspace:
        emitChar(0x2003);
        return;
    case Kw::k_enspace:
        emitChar(0x2002);
        return;
    case Kw::k_qmspace:
        emitChar(0x2005);
        return;
    case Kw::k_bullet:
        emitChar(0x2022);
        return;
    case Kw::k_lquote:
        emitChar(0x2018);
        return;
    case Kw::k_rquote:
        emitChar(0x2019);
        return;
    case Kw::k_ldblquote:
        emitChar(0x201C);
        return;
    case Kw::k_rdblquote:
        emitChar(0x201D);
        return;
    case Kw::k_zwj:
        emitChar(0x200D);
        return;
    case Kw::k_zwnj:
        emitChar(0x200C);
        return;
    case Kw::k_ltrmark:
        emitChar(0x200E);
        return;
    case Kw::k_rtlmark:
        emitChar(0x200F);
        return;

    // page layout
    case Kw::k_paperw:
        // A zero or negative paper size is ignored. Margins are clamped to 0..MaxPageTwips
        // instead.
        if (param > 0)
            m_docPage.paperWidth = std::min(param, MaxPageTwips);
        return;
    case Kw::k_paperh:
        if (param > 0)
            m_docPage.paperHeight = std::min(param, MaxPageTwips);
        return;
    case Kw::k_margl:
        m_docPage.marginLeft = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margr:
        m_docPage.marginRight = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margt:
        m_docPage.marginTop = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margb:
        m_docPage.marginBottom = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_landscape:
        m_docPage.landscape = on;
        return;
    case Kw::k_sectd:
        // \sectd clears the section overrides that the *sxn words below fill.
        m_sectOverrides = SectionOverrides{};
        return;
    case Kw::k_pgwsxn:
        if (param > 0)
            m_sectOverrides.w = std::min(param, MaxPageTwips);
        return;
    case Kw::k_pghsxn:
        if (param > 0)
            m_sectOverrides.h = std::min(param, MaxPageTwips);
        return;
    case Kw::k_marglsxn:
        m_sectOverrides.l = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margrsxn:
        m_sectOverrides.r = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margtsxn:
        m_sectOverrides.t = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_margbsxn:
        m_sectOverrides.b = std::clamp(param, 0, MaxPageTwips);
        return;
    case Kw::k_lndscpsxn:
        m_sectOverrides.landscape = on;
        return;

    // tables
    case Kw::k_trowd: {
        // Slot 0 holds the outer table's row definition and slot 1 the nested one. \trowd empties
        // the selected slot and the pending cell properties.
        const int t = s.nestProps ? 1 : 0;
        m_rowDefs[t] = RowDef{};
        m_cellDefs[t] = CellDef{};
        m_borderTarget = BorderTarget::None;
        return;
    }
    case Kw::k_cellx: {
        const int t = s.nestProps ? 1 : 0;
        // Cell properties collected since the last \cellx belong to the cell this \cellx closes.
        // "\clmgf\cellx1000\clmrg\cellx2000" gives two cells, with right edges 1000 and 2000,
        // merged horizontally. At most MaxCellsPerRowDef cells are kept, and the pending
        // properties start over afterwards.
        CellDef& def = m_cellDefs[t];
        def.right = param;
        def.hasRight = true;
        if (m_rowDefs[t].cells.size() < size_t(MaxCellsPerRowDef))
            m_rowDefs[t].cells.push_back(def);
        def = CellDef{};
        m_borderTarget = BorderTarget::None;
        return;
    }
    case Kw::k_clmgf:
        m_cellDefs[s.nestProps ? 1 : 0].mergeFirst = true;
        return;
    case Kw::k_clmrg:
        m_cellDefs[s.nestProps ? 1 : 0].mergeNext = true;
        return;
    case Kw::k_clvmgf:
        m_cellDefs[s.nestProps ? 1 : 0].vmergeFirst = true;
        return;
    case Kw::k_clvmrg:
        m_cellDefs[s.nestProps ? 1 : 0].vmergeNext = true;
        return;
    case Kw::k_clcbpat:
        m_cellDefs[s.nestProps ? 1 : 0].background = color(param);
        return;
    case Kw::k_clvertalt:
        m_cellDefs[s.nestProps ? 1 : 0].verticalAlign = 0;
        return;
    case Kw::k_clvertalc:
        m_cellDefs[s.nestProps ? 1 : 0].verticalAlign = 1;
        return;
    case Kw::k_clvertalb:
        m_cellDefs[s.nestProps ? 1 : 0].verticalAlign = 2;
        return;
    // Border words only choose what the following border style applies to.
    case Kw::k_clbrdrt:
    case Kw::k_clbrdrl:
    case Kw::k_clbrdrb:
    case Kw::k_clbrdrr:
        m_borderTarget = BorderTarget::Cell;
        return;
    case Kw::k_trbrdrt:
    case Kw::k_trbrdrl:
    case Kw::k_trbrdrb:
    case Kw::k_trbrdrr:
    case Kw::k_trbrdrh:
    case Kw::k_trbrdrv:
        m_borderTarget = BorderTarget::Row;
        return;
    case Kw::k_brdrt:
    case Kw::k_brdrl:
    case Kw::k_brdrb:
    case Kw::k_brdrr:
    case Kw::k_box:
        m_borderTarget = BorderTarget::Paragraph;
        return;
    case Kw::k_brdrs:
    case Kw::k_brdrth:
    case Kw::k_brdrsh:
    case Kw::k_brdrdb:
    case Kw::k_brdrdot:
    case Kw::k_brdrdash:
    case Kw::k_brdrhair:
        // A style sets the borders flag on the pending cell or on the row. For a paragraph target,
        // nothing is recorded here.
        if (m_borderTarget == BorderTarget::Cell)
            m_cellDefs[s.nestProps ? 1 : 0].borders = true;
        else if (m_borderTarget == BorderTarget::Row)
            m_rowDefs[s.nestProps ? 1 : 0].borders = true;
        return;
    case Kw::k_brdrw:
    case Kw::k_brdrnone:
        return;
    case Kw::k_trgaph:
        // The gap is clamped to 0..2000 twips, and \trleft to ±30000.
        m_rowDefs[s.nestProps ? 1 : 0].gap = std::clamp(param, 0, 2000);
        return;
    case Kw::k_trleft:
        m_rowDefs[s.nestProps ? 1 : 0].left = std::clamp(param, -30000, 30000);
        return;
    case Kw::k_trql:
        m_rowDefs[s.nestProps ? 1 : 0].align = 0;
        return;
    case Kw::k_trqc:
        m_rowDefs[s.nestProps ? 1 : 0].align = 1;
        return;
    case Kw::k_trqr:
        m_rowDefs[s.nestProps ? 1 : 0].align = 2;
        return;
    case Kw::k_trhdr:
        m_rowDefs[s.nestProps ? 1 : 0].header = true;
        return;
    default:
        return;
    }
}

// Formatting words change the top state's character and paragraph properties, so the closing brace
// of the group undoes them. applyStyle also calls this to replay a style's recorded words.
void Parser::formattingWord(Kw kw, int param, bool hasParam)
{
    State& s = top();
    CharProps& c = s.chr;
    ParaProps& p = s.para;
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::k_plain: {
        // \plain resets every character property except the link, so the text of a hyperlink stays
        // a link.
        const int href = c.href;
        c = CharProps{};
        c.href = href; // a hyperlink's result stays a link through \plain
        break;
    }
    case Kw::k_f:
        // In the font table, \f starts a new entry. The previous entry is committed first if it
        // was opened or numbered. Elsewhere, \f without a number leaves the font unchanged.
        if (s.dest == Dest::FontTable) {
            if (m_fontEntryOpen || m_fontNumber >= 0)
                commitFontEntry();
            m_fontNumber = param;
            m_fontEntryOpen = true;
        } else if (hasParam) {
            c.font = param;
        }
        break;
    case Kw::k_fs:
        // Sizes are in half-points. A zero, negative or missing size gives 24, which is 12 pt.
        // Other sizes are clamped to 2..3276.
        c.size = param > 0 ? std::clamp(param, 2, 3276) : 24;
        break;
    case Kw::k_b:
        c.bold = on;
        break;
    case Kw::k_i:
        c.italic = on;
        break;
    case Kw::k_ul:
    case Kw::k_ulw:
    case Kw::k_uldb:
    case Kw::k_ulth:
        c.underline = on ? Underline::Single : Underline::None;
        break;
    case Kw::k_uld:
        c.underline = on ? Underline::Dotted : Underline::None;
        break;
    case Kw::k_uldash:
    case Kw::k_uldashd:
    case Kw::k_uldashdd:
        c.underline = on ? Underline::Dash : Underline::None;
        break;
    case Kw::k_ulwave:
    case Kw::k_ulhwave:
    case Kw::k_ululdbwave:
        c.underline = on ? Underline::Wave : Underline::None;
        break;
    case Kw::k_ulnone:
        c.underline = Underline::None;
        break;
    case Kw::k_strike:
    case Kw::k_striked:
        c.strike = on;
        break;
    case Kw::k_super:
        c.vertical = on ? 1 : 0;
        break;
    case Kw::k_sub:
        c.vertical = on ? -1 : 0;
        break;
    case Kw::k_nosupersub:
        c.vertical = 0;
        break;
    case Kw::k_up:
        c.vertical = (hasParam && param == 0) ? 0 : 1;
        break;
    case Kw::k_dn:
        c.vertical = (hasParam && param == 0) ? 0 : -1;
        break;
    case Kw::k_caps:
        c.caps = on;
        break;
    case Kw::k_scaps:
        c.scaps = on;
        break;
    case Kw::k_v:
        c.hidden = on;
        break;
    case Kw::k_cf:
        // The colour number is stored as written and looked up later in the colour table.
        c.fg = param;
        break;
    case Kw::k_cb:
    case Kw::k_chcbpat:
    case Kw::k_highlight:
        c.bg = param;
        break;
    case Kw::k_pard: {
        p = ParaProps{};
        break;
    }
    case Kw::k_ql:
        p.align = 0;
        break;
    case Kw::k_qc:
        p.align = 1;
        break;
    case Kw::k_qr:
        p.align = 2;
        break;
    case Kw::k_qj:
    case Kw::k_qd:
        p.align = 3;
        break;
    case Kw::k_li:
    case Kw::k_lin:
        // Indents are clamped to ±31680 twips, and space before and after is clamped to 0..31680.
        p.li = std::clamp(param, -31680, 31680);
        break;
    case Kw::k_ri:
    case Kw::k_rin:
        p.ri = std::clamp(param, -31680, 31680);
        break;
    case Kw::k_fi:
        p.fi = std::clamp(param, -31680, 31680);
        break;
    case Kw::k_sb:
        p.sb = std::clamp(param, 0, 31680);
        break;
    case Kw::k_sa:
        p.sa = std::clamp(param, 0, 31680);
        break;
    case Kw::k_sl:
        p.sl = std::clamp(param, -31680, 31680);
        break;
    case Kw::k_slmult:
        p.slmult = on;
        break;
    case Kw::k_tqr:
        // A tab type word applies to the next \tx only. \tx adds the stop and sets the pending
        // type back to left.
        m_pendingTabType = QTextOption::RightTab;
        break;
    case Kw::k_tqc:
        m_pendingTabType = QTextOption::CenterTab;
        break;
    case Kw::k_tqdec:
        m_pendingTabType = QTextOption::DelimiterTab;
        break;
    case Kw::k_tx:
        // Positions are in twips. A zero or negative position adds no stop, and no stop is added
        // past MaxTabs. A decimal stop aligns on '.'.
        if (p.tabs.size() < MaxTabs && param > 0) {
            QTextOption::Tab tab(qreal(param), m_pendingTabType,
                                 m_pendingTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
            p.tabs.append(tab);
        }
        m_pendingTabType = QTextOption::LeftTab;
        break;
    case Kw::k_tb:
        // \tb adds no stop. It only resets the pending type.
        m_pendingTabType = QTextOption::LeftTab;
        break;
    case Kw::k_keep:
        p.keep = on;
        break;
    case Kw::k_keepn:
        p.keepn = on;
        break;
    case Kw::k_pagebb:
        p.pagebb = on;
        break;
    case Kw::k_intbl:
        p.intbl = on;
        break;
    case Kw::k_itap:
        // The table depth is clamped to the deepest nesting the model keeps.
        p.itap = std::clamp(param, 0, MaxTableDepth);
        break;
    case Kw::k_cbpat:
        p.shading = param;
        break;
    case Kw::k_rtlpar:
        p.rtl = true;
        break;
    case Kw::k_ltrpar:
        p.rtl = false;
        break;
    case Kw::k_ls:
        // Inside a list override, \ls numbers the override. Elsewhere it is the paragraph's list.
        if (s.dest == Dest::ListOverride)
            m_overrideNumber = param;
        else
            p.ls = param;
        break;
    case Kw::k_ilvl:
        p.ilvl = std::clamp(param, 0, 8);
        break;
    default:
        break;
    }
}

// Replays a style's recorded words. The base style is replayed first, so the derived style's own
// words win. The depth limit stops chains such as A based on B based on A. m_replaying is saved
// and restored, so it stays set through nested calls and is cleared only by the outermost one.
void Parser::applyStyle(const QHash<int, StyleDef>& styles, int number, int depth)
{
    const auto it = styles.constFind(number);
    if (it == styles.constEnd() || depth > 8)
        return;
    if (it->basedOn >= 0 && it->basedOn != number)
        applyStyle(styles, it->basedOn, depth + 1);
    const bool wasReplaying = m_replaying;
    m_replaying = true;
    // Words from the style are routed through formattingWord, the same path as words read from the
    // input.
    for (const StyleToken& t : it->tokens) {
        // Paragraph styles carry no table or list membership of their own here.
        if (t.kw == Kw::k_intbl || t.kw == Kw::k_itap)
            continue;
        formattingWord(t.kw, t.param, t.hasParam);
    }
    m_replaying = wasReplaying;
}

// ---------------------------------------------------------------------------------------------
// Text

const FontDef* Parser::currentFont() const
{
    // A negative font number means none was set, so the \deff font is used. The returned pointer
    // refers into m_fonts.
    const int number = m_stack.back().chr.font >= 0 ? m_stack.back().chr.font : m_deff;
    const auto it = m_fonts.constFind(number);
    return it == m_fonts.constEnd() ? nullptr : &it.value();
}

// Code page order: the font's \cpg first, then its charset mapped through codePageForCharset, then
// the document's \ansicpg. With no known font, only \ansicpg is used.
int Parser::currentCodePage() const
{
    const FontDef* font = currentFont();
    if (!font)
        return m_ansiCpg;
    if (font->cpg > 0)
        return font->cpg;
    if (font->charset >= 0)
        return codePageForCharset(font->charset, m_ansiCpg);
    return m_ansiCpg;
}

// Decodes the buffered bytes with the code page they were buffered under and routes the result to
// the current destination. Callers run this before any change of state that could change how later
// bytes are decoded.
void Parser::flushPending()
{
    if (m_pending.isEmpty())
        return;
    QString text;
    m_decoder.decode(m_pendingCodePage, m_pending.constData(), m_pending.size(), text);
    m_pending.clear();
    emitString(text);
}

// Turns raw bytes into text for the current font. In a symbol font each byte maps on its own, and
// bytes below 0x20 are kept as they are.
void Parser::emitDecoded(const char* data, qsizetype size)
{
    const int cp = currentCodePage();
    if (cp == SymbolCodePage) {
        const FontDef* font = currentFont();
        const bool wingdings = font && font->wingdings;
        QString text(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) {
            const uchar b = uchar(data[i]);
            text[i] = QChar(b < 0x20 ? char16_t(b) : symbolToUnicode(b, wingdings));
        }
        emitString(text);
        return;
    }
    // Multi-byte bytes are buffered because the bytes of one character can arrive in separate
    // tokens, such as a \'hh lead byte followed by a literal trail byte. A change of code page
    // decodes the old buffer first.
    if (isMultiByteCodePage(cp)) {
        if (!m_pending.isEmpty() && m_pendingCodePage != cp)
            flushPending();
        m_pendingCodePage = cp;
        m_pending.append(data, size);
        return;
    }
    // Plain ASCII is by far the most common text: no decoding table needed.
    bool ascii = true;
    // Latin-1 decoding gives the same characters as any single-byte code page below 0x80, so pure
    // ASCII skips the decoder.
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = uchar(data[i]) < 0x80;
    if (ascii) {
        emitString(QString::fromLatin1(data, size));
        return;
    }
    QString text;
    m_decoder.decode(cp, data, size, text);
    emitString(text);
}

void Parser::emitUnicode(int value)
{
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0x10FFFF)
        return;
    if (top().dest == Dest::LevelText) {
        // Level text keeps only characters that fit in one UTF-16 unit.
        if (value <= 0xFFFF)
            m_levelText += QChar(char16_t(value));
        return;
    }
    if (value >= 0xF020 && value <= 0xF0FF) {
        // Word writes symbol-font characters as U+F0xx; show them as what they look like.
        const FontDef* font = currentFont();
        // Only the font's charset is checked here. A match maps the low byte, so 0xF0B7 is shown
        // as symbol byte 0xB7.
        if (font && codePageForCharset(font->charset, m_ansiCpg) == SymbolCodePage) {
            emitChar(symbolToUnicode(uchar(value - 0xF000), font->wingdings));
            return;
        }
    }
    // Characters outside the BMP are built with fromUcs4, which gives a surrogate pair.
    if (value > 0xFFFF) {
        const char32_t cp = char32_t(value);
        emitString(QString::fromUcs4(&cp, 1));
        return;
    }
    emitChar(char16_t(value));
}

// Routes decoded text by destination. Destinations not listed here drop it. Empty strings do
// nothing.
void Parser::emitString(QStringView s)
{
    if (s.isEmpty())
        return;
    State& st = top();
    switch (st.dest) {
    case Dest::Body:
        bodyText(s);
        break;
    case Dest::FieldInst:
        if (st.instField >= 0)
            m_fields[size_t(st.instField)].instruction += s;
        break;
    case Dest::BookmarkStart:
        m_bookmark += s;
        break;
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
        m_pnText += s;
        break;
    case Dest::LevelText:
        m_levelText += s;
        break;
    case Dest::FontTable:
        // Decoded text in the font table is appended to the pending name and marks the entry as
        // open, so the next \f or ';' commits it.
        m_fontEntry.name += s;
        m_fontEntryOpen = true;
        break;
    default:
        break;
    }
}

// Fills the given model in place and reports whether the input was RTF, with a warning if it ended
// early. textOnly leaves out picture data and the replay of styles named by \s and \cs.
ParseOutcome parseRtf(QByteArrayView rtf, Model& model, bool textOnly)
{
    Parser parser(rtf, model, textOnly);
    return parser.run();
}

} // namespace richtext::detail
