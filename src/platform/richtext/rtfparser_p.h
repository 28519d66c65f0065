/*
 * Declares the RTF parser's vocabulary and working state. X-macro lists of control words become
 * the Kw enum, and the formatting words sit between FirstFormatting and LastFormatting so that one
 * range test sorts them out. The Parser walks a byte range token by token and keeps one State per
 * open brace group in m_stack, so a group's end brings back the outer character, paragraph and
 * destination state. The font, colour, style, list, field and picture tables fill up as their
 * destinations are read, and are consulted when body text arrives. Body content goes through a
 * stack of Levels, one per open table nesting, and formats are deduplicated into indexes of the
 * model through hash maps.
 */
#pragma once
// The RTF parser's own types: control words, the group state, the parser class. Shared by
// rtfparser.cpp (tokens, control words, text), rtfbody.cpp (paragraphs and tables of the
// model) and rtfformats.cpp (formats, lists, fonts, pictures, fields). Internal to the library.
#include "rtfcodepage.h"
#include "rtfparser.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richtext::detail {

// ---------------------------------------------------------------------------------------------
// Control words

// clang-format off
#define RTF_STRUCTURE_WORDS(X) \
    X(rtf) X(ansi) X(mac) X(pc) X(pca) X(ansicpg) X(deff) X(deftab) X(uc) X(u) X(bin) X(upr) X(ud) \
    X(fonttbl) X(fcharset) X(cpg) X(fnil) X(froman) X(fswiss) X(fmodern) X(fscript) X(fdecor) \
    X(ftech) X(colortbl) X(red) X(green) X(blue) X(stylesheet) X(s) X(cs) X(ds) X(ts) X(sbasedon) \
    X(listtable) X(list) X(listid) X(listlevel) X(levelnfc) X(levelnfcn) X(levelstartat) \
    X(leveltext) X(listoverridetable) X(listoverride) X(pn) X(pntext) X(listtext) X(pntxta) \
    X(pntxtb) X(field) X(fldinst) X(fldrslt) X(bkmkstart) X(pict) X(shppict) X(pngblip) X(jpegblip) \
    X(emfblip) X(wmetafile) X(dibitmap) X(wbitmap) X(macpict) X(pmmetafile) X(picw) X(pich) \
    X(picwgoal) X(pichgoal) X(picscalex) X(picscaley) X(object) X(objw) X(objh) X(result) \
    X(nesttableprops) X(par) X(sect) X(page) X(line) X(tab) X(cell) X(row) X(nestcell) X(nestrow) \
    X(column) X(emdash) X(endash) X(emspace) X(enspace) X(qmspace) X(bullet) X(lquote) X(rquote) \
    X(ldblquote) X(rdblquote) X(zwj) X(zwnj) X(ltrmark) X(rtlmark) X(paperw) X(paperh) X(margl) \
    X(margr) X(margt) X(margb) X(landscape) X(sectd) X(pgwsxn) X(pghsxn) X(marglsxn) X(margrsxn) \
    X(margtsxn) X(margbsxn) X(lndscpsxn) X(trowd) X(cellx) X(clmgf) X(clmrg) X(clvmgf) X(clvmrg)

// Table, border and old numbering words. They are listed before FirstFormatting, so isFormatting
// is false for each of them.
#define RTF_TABLE_WORDS(X) \
    X(clcbpat) X(clvertalt) X(clvertalc) X(clvertalb) X(clbrdrt) X(clbrdrl) X(clbrdrb) X(clbrdrr) \
    X(trbrdrt) X(trbrdrl) X(trbrdrb) X(trbrdrr) X(trbrdrh) X(trbrdrv) X(brdrt) X(brdrl) X(brdrb) \
    X(brdrr) X(box) X(brdrs) X(brdrth) X(brdrsh) X(brdrdb) X(brdrdot) X(brdrdash) X(brdrhair) \
    X(brdrw) X(brdrnone) X(trgaph) X(trleft) X(trql) X(trqc) X(trqr) X(trhdr) X(pnlvl) X(pnlvlblt) \
    X(pnlvlbody) X(pnlvlcont) X(pndec) X(pnucltr) X(pnlcltr) X(pnucrm) X(pnlcrm)

// Character and paragraph formatting: a style sheet entry records these and \sN replays them.
#define RTF_FORMATTING_WORDS(X) \
    X(plain) X(f) X(fs) X(b) X(i) X(ul) X(uld) X(uldb) X(ulw) X(uldash) X(uldashd) X(uldashdd) \
    X(ulth) X(ulwave) X(ulhwave) X(ululdbwave) X(ulnone) X(strike) X(striked) X(super) X(sub) \
    X(nosupersub) X(up) X(dn) X(caps) X(scaps) X(v) X(cf) X(cb) X(highlight) X(chcbpat) X(pard) \
    X(ql) X(qc) X(qr) X(qj) X(qd) X(li) X(lin) X(ri) X(rin) X(fi) X(sb) X(sa) X(sl) X(slmult) X(tx) \
    X(tqr) X(tqc) X(tqdec) X(tb) X(keep) X(keepn) X(pagebb) X(intbl) X(itap) X(cbpat) X(rtlpar) \
    X(ltrpar) X(ls) X(ilvl)

// Destinations that never reach the body.
#define RTF_SKIPPED_DESTINATIONS(X) \
    X(info) X(header) X(headerl) X(headerr) X(headerf) X(footer) X(footerl) X(footerr) X(footerf) \
    X(footnote) X(annotation) X(atnid) X(atnauthor) X(atndate) X(atnref) X(nonshppict) X(do) \
    X(objdata) X(objclass) X(objname) X(xe) X(tc) X(tcn) X(template) X(background) X(txe) X(ftnsep) \
    X(ftnsepc) X(ftncn) X(aftnsep) X(aftnsepc) X(aftncn) X(falt) X(panose) X(levelnumbers) \
    X(listname) X(lfolevel) X(pnseclvl) X(bkmkend) X(nonesttables) X(generator) X(fontemb) \
    X(fontfile) X(picprop) X(blipuid) X(docvar) X(revtbl) X(rsidtbl) X(xmlnstbl) X(themedata) \
    X(colorschememapping) X(datastore) X(latentstyles) X(pgdsctbl) X(userprops) X(filetbl) \
    X(listpicture) X(mmathPr) X(expandedcolortbl) X(comment) X(title) X(subject) X(author) \
    X(operator) X(keywords) X(doccomm) X(company) X(manager) X(category) X(hlinkbase) X(formfield) \
    X(datastore2) X(wgrffmtfilter) X(protusertbl) X(passwordhash) X(pgptbl)
// clang-format on

enum class Kw : quint16
{
    // Unknown and SkipDestination come before every generated value, so neither can fall inside
    // the formatting range.
    Unknown,
    SkipDestination,
// Each listed name X becomes Kw::k_X; for example X(par) yields Kw::k_par. Values follow list
// order: structure words, then table words, then the formatting words.
#define RTF_ENUM(name) k_##name,
    // FirstFormatting and LastFormatting are markers, not control words. They bracket exactly the
    // RTF_FORMATTING_WORDS entries.
    RTF_STRUCTURE_WORDS(RTF_ENUM) RTF_TABLE_WORDS(RTF_ENUM) FirstFormatting,
    RTF_FORMATTING_WORDS(RTF_ENUM) LastFormatting
#undef RTF_ENUM
};

inline bool isFormatting(Kw kw)
{
    // Strict comparisons leave out the two markers themselves. k_plain, the first formatting word,
    // is the smallest value that passes, and k_ilvl is the largest.
    return kw > Kw::FirstFormatting && kw < Kw::LastFormatting;
}
// The control words we know, by name.
const std::unordered_map<std::string_view, Kw>& keywords();

// ---------------------------------------------------------------------------------------------
// Parser state

enum class Dest : quint8
{
    // The destination a group's content goes to. A default State starts in Body; the other values
    // are set on States as destination words are read.
    Body,
    Skipped,
    FontTable,
    ColorTable,
    StyleSheet,
    StyleEntry,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pict,
    FieldInst,
    BookmarkStart,
    Pn,
    PnTextBefore,
    PnTextAfter,
    UprContainer,
    UprAnsi,
    ObjectContainer,
    ObjectChild,
};

enum class Underline : quint8
{
    None,
    Single,
    Dotted,
    Dash,
    Wave
};

// The character state of one group. Defaulted equality, together with CharPropsHash, makes it the
// key of m_charFormatIndex, so equal props share one char format index.
struct CharProps
{
    int font = -1; // font number; -1 is \deff
    // The default 24 half-points is 12 pt.
    int size = 24; // half-points
    int fg = -1;   // colour table index
    int bg = -1;
    // -1 means no link. Otherwise it is a position in m_hrefs, so runs with the same target can
    // share a format.
    int href = -1;        // index into Parser::m_hrefs
    int anchorNames = -1; // index into Parser::m_anchorNames
    Underline underline = Underline::None;
    qint8 vertical = 0; // 1 superscript, -1 subscript
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool caps = false;
    bool scaps = false;
    bool operator==(const CharProps&) const = default;
};

struct CharPropsHash
{
    // FNV-style mixing over every CharProps member: the font seeds the hash, and each other field
    // is xored in and then multiplied by the 64-bit FNV prime.
    size_t operator()(const CharProps& c) const noexcept
    {
        size_t h = size_t(c.font) * 1000003u;
        auto mix = [&h](size_t v) { h = (h ^ v) * 0x100000001b3ull; };
        mix(size_t(c.size));
        // The small offsets keep fields that share a value, such as fg and bg both -1, from
        // feeding identical inputs in sequence; fg -1 wraps to 6 and bg -1 wraps to 10.
        mix(size_t(c.fg) + 7);
        mix(size_t(c.bg) + 11);
        mix(size_t(c.href) + 13);
        mix(size_t(c.anchorNames) + 17);
        // Packs the small fields into one word. underline takes the low bits, vertical + 2 maps
        // -1..1 to 1..3 at bit 4, and the six flags take bits 8 to 13.
        mix(size_t(c.underline) | size_t(c.vertical + 2) << 4 | size_t(c.bold) << 8 | size_t(c.italic) << 9 |
            size_t(c.strike) << 10 | size_t(c.hidden) << 11 | size_t(c.caps) << 12 | size_t(c.scaps) << 13);
        return h;
    }
};

enum class PnKind : quint8
{
    None,
    Bullet,
    Decimal,
    UpperAlpha,
    LowerAlpha,
    UpperRoman,
    LowerRoman,
    Cont
};

// The paragraph state of one group. Defaulted equality covers the tab list and the number texts,
// so two paragraphs share a block format only if everything matches.
struct ParaProps
{
    QList<QTextOption::Tab> tabs; // positions in twips
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    int ls = 0, ilvl = 0, itap = 0;
    int shading = -1;
    quint8 align = 0; // 0 left, 1 centre, 2 right, 3 justify
    bool slmult = false;
    bool keep = false;
    bool keepn = false;
    bool pagebb = false;
    bool intbl = false;
    bool rtl = false;
    PnKind pnKind = PnKind::None;
    quint8 pnLevel = 0;
    QString pnBefore;
    QString pnAfter;
    bool operator==(const ParaProps&) const = default;
};

// The key of m_blockFormatIndex: the paragraph props plus the list index they resolved to (-1 for
// none).
struct ParaKey
{
    ParaProps props;
    int list = -1;
    bool operator==(const ParaKey&) const = default;
};

struct ParaKeyHash
{
    // keepn, intbl, pnBefore and pnAfter are not hashed, so keys that differ only in them share a
    // bucket. The defaulted operator== still tells such keys apart.
    size_t operator()(const ParaKey& k) const noexcept
    {
        const ParaProps& p = k.props;
        // The 64-bit FNV-1a offset basis; 0x100000001b3 is the matching FNV prime.
        size_t h = 1469598103934665603ull;
        auto mix = [&h](size_t v) { h = (h ^ v) * 0x100000001b3ull; };
        for (int v : {p.li, p.ri, p.fi, p.sb, p.sa, p.sl, p.ls, p.ilvl, p.itap, p.shading, k.list})
            mix(size_t(v));
        mix(size_t(p.align) | size_t(p.slmult) << 3 | size_t(p.keep) << 4 | size_t(p.pagebb) << 5 |
            size_t(p.rtl) << 6 | size_t(p.pnKind) << 7 | size_t(p.pnLevel) << 11);
        for (const auto& t : p.tabs)
            mix(size_t(t.position * 8) ^ size_t(t.type) << 24);
        return h;
    }
};

// One entry of m_stack per open group. top() is the innermost one, and the properties it holds are
// the ones that apply to the text being read.
struct State
{
    CharProps chr;
    ParaProps para;
    Dest dest = Dest::Body;
    Dest outerDest = Dest::Body; // where \fldrslt, \result and \ud send their content
    int field = -1;              // the \field group this state is in
    int instField = -1;          // the field whose instruction this group collects
    int uc = 1;
    bool nestProps = false; // inside \*\nesttableprops
    qint64 objectMark = -1; // body content count when this \object began
    int objectWidth = 0;    // \objw, \objh in twips
    int objectHeight = 0;
};

// An entry of m_fonts, keyed by font number. A charset or cpg of -1 means the entry did not give
// one.
struct FontDef
{
    QString name;
    int charset = -1;
    int cpg = -1;
    QFont::StyleHint hint = QFont::AnyStyle;
    bool wingdings = false;
};

// One control word recorded inside a style sheet entry, with its parameter and whether one was
// present, so it can be replayed later as if it appeared in the text.
struct StyleToken
{
    Kw kw;
    int param;
    bool hasParam;
};

struct StyleDef
{
    // The recorded words, in document order. basedOn names the parent style, or is -1 when there
    // is none.
    std::vector<StyleToken> tokens;
    int basedOn = -1;
};

struct ListLevelDef
{
    int nfc = 0;
    int start = 1;
    QString text;
    int li = 0;
    int fi = 0;
    int font = -1;
};

struct ListTableEntry
{
    int id = 0;
    std::vector<ListLevelDef> levels;
};

// One \field group. State::field and State::instField are indexes into m_fields. hasResult is set
// once text or a picture lands in its result.
struct FieldDef
{
    QString instruction;
    Dest outerDest = Dest::Body;
    bool hasResult = false;
};

struct PictData
{
    enum class Kind
    {
        Unknown,
        Png,
        Jpeg,
        Dib,
        Ddb,
        Emf,
        Wmf,
        Pict,
        Other
    } kind = Kind::Unknown;
    QByteArray data;
    // The scale factors default to 100 (percent), so a picture without \picscalex or \picscaley
    // keeps its goal size.
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int pendingNibble = -1;
};

// Tells which element the following border words apply to: a cell, the row, or a paragraph.
enum class BorderTarget : quint8
{
    None,
    Cell,
    Row,
    Paragraph
};

struct SectionOverrides
{
    // Every value is optional, so a section only overrides the fields it actually states and keeps
    // the document page for the rest.
    std::optional<int> w, h, l, r, t, b;
    std::optional<bool> landscape;
};

// One level of the flow being built: the body (level 0) or an open table (levels 1 and up).
struct Level
{
    // The flow this level appends finished paragraphs and tables to.
    Flow* flow = nullptr;
    Paragraph para;
    bool fresh = true; // the paragraph has received nothing yet
    // The open table at this level, with the row and cell still being filled in; the body level
    // has none.
    Table* table = nullptr;
    Row row;
    Cell cell;
};

// Braces nested deeper than this are counted in m_overflow instead of being pushed, so hostile
// nesting cannot grow m_stack without bound.
constexpr int MaxGroupDepth = 3000;
// 1440 twips is one inch, so the cap is 288000 twips.
constexpr int MaxPageTwips = 1440 * 200; // no page is 200 inches long
constexpr int MaxTabs = 64;
constexpr int MaxCellsPerRowDef = 256;

inline bool isLetter(char c)
{
    // ASCII only and independent of the locale, which matches RTF control words.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int hexValue(char c)
{
    // Returns the value of one hex digit, for example 'B' gives 11, and -1 for any other
    // character.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Helpers of the destinations (rtfformats.cpp).
QStringList fieldTokens(const QString& instruction);
char16_t symbolFieldCharacter(const QString& instruction);
QImage placeholderImage();

class Parser
{
public:
    // Reserves room for the body level plus every table level up to MaxTableDepth. Opening a level
    // within that bound therefore never moves the existing Levels.
    Parser(QByteArrayView data, Model& model, bool textOnly)
        : m_p(data.data()), m_end(data.data() + data.size()), m_model(model), m_textOnly(textOnly)
    {
        m_levels.reserve(MaxTableDepth + 2);
        m_stack.reserve(64);
    }

    ParseOutcome run();

private:
    State& top() { return m_stack.back(); }

    // tokens
    void groupStart();
    void groupEnd();
    void controlToken();
    void textRun();
    void skipGroup();
    void controlWord(Kw kw, int param, bool hasParam);
    void formattingWord(Kw kw, int param, bool hasParam);
    void controlSymbol(char c);
    void hexByte(uchar b);
    void textBytes(const char* data, qsizetype size);
    void beginSkip();
    // True only while m_stack holds more than two states.
    bool canSwitchDestination() const { return m_stack.size() > 2; }

    // text routing
    int currentCodePage() const;
    const FontDef* currentFont() const;
    void flushPending();
    void emitDecoded(const char* data, qsizetype size);
    void emitString(QStringView s);
    void emitChar(char16_t c) { emitString(QStringView(&c, 1)); }
    void emitUnicode(int value);

    // body
    int contentLevel(const ParaProps& p) const;
    // 0 while only the body level exists; 1 inside a top-level table.
    int depth() const { return int(m_levels.size()) - 1; }
    Level& ensureLevel(int level);
    // The paragraph that text or a picture of `st` goes into, with the content counted and the
    // field it stands in marked as having a result.
    Paragraph& contentParagraph(const State& st);
    void openTable();
    void closeTable();
    void commitParagraph(Level& level, bool keepEmpty);
    void finishCell(Level& level, bool keepEmpty);
    void finishRow(Level& level, const RowDef& def);
    void bodyText(QStringView s);
    void bodyImage(const QImage& image, QSizeF size, bool placeholder);
    void bodyParagraph();
    void bodyCell(bool nested);
    void bodyRow(bool nested);
    void bodySection();
    void bodyPage();
    void finishBody();
    void finishDocument();

    // formats
    int charFormatIndex(const CharProps& c);
    QTextCharFormat makeCharFormat(const CharProps& c) const;
    int blockFormatIndex(const ParaProps& p, int list);
    int listIndex(const ParaProps& p);
    QColor color(int index) const;

    // destinations
    void finishDestination(const State& child, State& parent);
    void commitFontEntry();
    void applyStyle(const QHash<int, StyleDef>& styles, int number, int depth);
    void finishPicture(const State& parent);
    QString hyperlinkTarget(const QString& instruction) const;
    PageSetup currentSectionPage() const;

    const char* m_p;
    const char* m_end;
    Model& m_model;
    bool m_textOnly;

    std::vector<State> m_stack;
    // Balances the braces beyond the depth limit, so their closing braces do not pop real states.
    int m_overflow = 0;  // braces past MaxGroupDepth, counted but not stacked
    int m_skipDepth = 0; // > 0 while a destination is being skipped
    int m_ucSkip = 0;    // fallback units still to skip after \uN
    bool m_star = false;
    bool m_done = false;
    bool m_replaying = false;

    // 1252 until \ansicpg sets another code page.
    int m_ansiCpg = 1252;
    int m_deff = 0;
    CodePageDecoder m_decoder;
    QByteArray m_pending; // multi-byte text waiting for its last byte
    int m_pendingCodePage = 1252;

    QHash<int, FontDef> m_fonts;
    int m_fontNumber = -1;
    FontDef m_fontEntry;
    bool m_fontEntryOpen = false;

    QList<QColor> m_colors;
    // The components of the colour entry currently being read; m_colorSet records whether any of
    // them was given.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    QHash<int, StyleDef> m_paraStyles;
    QHash<int, StyleDef> m_charStyles;
    StyleDef m_style;
    int m_styleNumber = 0;
    int m_styleKind = 0; // 0 paragraph, 1 character, 2 other

    QHash<int, ListTableEntry> m_listTable;
    QHash<int, int> m_listOverrides;
    ListTableEntry m_list;
    ListLevelDef m_level;
    QString m_levelText;
    int m_overrideList = 0;
    int m_overrideNumber = 0;
    QHash<QString, int> m_listIndex;
    int m_pnRun = 0;
    bool m_lastWasPn = false;

    std::vector<FieldDef> m_fields;
    QStringList m_hrefs;
    QHash<QString, int> m_hrefIndex;
    QList<QStringList> m_anchorNames;
    QStringList m_pendingAnchors;
    QString m_bookmark;
    QString m_pnText;

    PictData m_pict;
    QTextOption::TabType m_pendingTabType = QTextOption::LeftTab;

    RowDef m_rowDefs[2];
    CellDef m_cellDefs[2];
    BorderTarget m_borderTarget = BorderTarget::None;

    PageSetup m_docPage;
    SectionOverrides m_sectOverrides;

    std::vector<Level> m_levels;
    Table* m_closedTable = nullptr; // the table closed last, which rows right after it continue
    bool m_pageBreakNext = false;
    qint64 m_bodyContent = 0; // text runs and pictures put into the body so far

    std::unordered_map<CharProps, int, CharPropsHash> m_charFormatIndex;
    // The last CharProps looked up and its index; -1 means nothing is remembered yet.
    CharProps m_lastChar;
    int m_lastCharIndex = -1;
    std::unordered_map<ParaKey, int, ParaKeyHash> m_blockFormatIndex;
};

} // namespace richtext::detail
