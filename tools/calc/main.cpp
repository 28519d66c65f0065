// vestara-calc: the figures of the three tax calculators, for scripts and for checking them
// against other calculators. Each call is a freshly opened calculator window: the choices are
// made, the figures typed into their boxes, and "Hitung" pressed.
//
//   vestara-calc standard --kind individual|company|vat --option 2009|2010|none2009|none2010
//                         --ptkp-rule 0-2 --marital 0-11 --box0 N [--box1 N]
//   vestara-calc pph21 --window monthly|final --npwp 0|1 --ptkp-rule 0-2 --marital 0-11
//                      --first 1-12 --last 1-12 --status N [--gross-up] --row K=N ...
//
// Output, one line each: the boxes as shown ("index<TAB>text"; PPh 21: "row<TAB>text", row 24
// followed by "<TAB>red" while red), or the message that ended the click
// ("message<TAB>title<TAB>text", with tab, CR, LF and backslash written \t \r \n \\).
// Figures are written with "," grouping and "." decimals whatever the locale.
//
// Exit status: 0 when the window answered (figures or a message), 2 for a call it cannot take.
#include "calculators/pph21worksheet.h"
#include "calculators/standardcalculator.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <optional>

using namespace calculators;

namespace {

// Printed to standard error with exit status 2 for any call that cannot be taken, and to standard
// output for --help; it describes the grammar that parseOptions and the two run functions enforce.
const char kUsage[] =
    "usage:\n"
    "  vestara-calc standard --kind individual|company|vat --option 2009|2010|none2009|none2010\n"
    "                        --ptkp-rule 0-2 --marital 0-11 --box0 N [--box1 N]\n"
    "  vestara-calc pph21 --window monthly|final --npwp 0|1 --ptkp-rule 0-2 --marital 0-11\n"
    "                     --first 1-12 --last 1-12 --status N [--gross-up] --row K=N ...\n"
    "\n"
    "N is typed as a user types it: digits only (an empty N empties the box). Boxes that cannot be\n"
    "typed into keep their text (a note goes to standard error). --status is the status number:\n"
    "0 for none, else the list entry's position (monthly 1-3, final period 1-5).\n"
    "Prints the boxes as shown after \"Hitung\" (index<TAB>text; PPh 21 row<TAB>text, and <TAB>red\n"
    "for a red row 24), or the message that ended the click as message<TAB>title<TAB>text.\n";

// Writes the line as UTF-8 bytes through fwrite, so the output encoding does not follow the
// locale, then ends it with a single LF.
void out(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// Notes go to standard error so that standard output carries only the box lines or the message
// line that a script reads.
void note(const QString& text)
{
    std::fprintf(stderr, "vestara-calc: %s\n", qPrintable(text));
}

// Reports one error, repeats the usage text and yields 2, the exit status for a call the window
// cannot take; callers return this value directly.
int usageError(const QString& text)
{
    note(text);
    std::fputs(kUsage, stderr);
    return 2;
}

// Every character other than backslash, tab, CR and LF is copied as is. Escaping backslash too
// keeps the encoding reversible and the message on one tab-separated line: a title holding a tab
// between A and B comes out as the four characters A, backslash, t, B.
QString escaped(const QString& text)
{
    QString e;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            e += QStringLiteral("\\\\");
            break;
        case '\t':
            e += QStringLiteral("\\t");
            break;
        case '\r':
            e += QStringLiteral("\\r");
            break;
        case '\n':
            e += QStringLiteral("\\n");
            break;
        default:
            e += c;
        }
    }
    return e;
}

// One line: the word "message", the escaped title and the escaped text, separated by tabs.
void printMessage(const common::Notice& m)
{
    out(QStringLiteral("message\t%1\t%2").arg(escaped(m.title), escaped(m.text)));
}

// The options of one call: "--name value" or "--name=value"; --row may repeat, flags take no
// value.
struct Options
{
    // Each single-valued option, keyed by its name without the leading dashes; parseOptions
    // refuses a second occurrence.
    QHash<QString, QString> values;
    // Every --row value in command-line order, duplicates kept and not yet split into row and
    // text.
    QStringList rows;
    // The names of the value-less options that appeared; a repeated flag is appended again.
    QStringList flags;
};

// Walks the arguments once. known lists the options that take a value, and flagNames those that
// take none. It returns nullopt with error set at the first problem. A name is split at its first
// '=', so "--row=3=100" gives the name "row" and the value "3=100". Without '=', the next argument
// is taken as the value whatever it looks like, so "--box0 --box1" gives box0 the text "--box1".
std::optional<Options> parseOptions(const QStringList& args, const QStringList& known, const QStringList& flagNames,
                                    QString& error)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        // Bare words are refused, including the calculator name, which main strips before calling.
        if (!arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unexpected argument \"%1\"").arg(arg);
            return std::nullopt;
        }
        arg = arg.mid(2);
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq >= 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        // Flags are tested before the known list, so a name in both lists would be treated as a
        // flag.
        if (flagNames.contains(arg)) {
            if (hasValue) {
                error = QStringLiteral("--%1 takes no value").arg(arg);
                return std::nullopt;
            }
            o.flags << arg;
            continue;
        }
        if (!known.contains(arg)) {
            error = QStringLiteral("unknown option --%1").arg(arg);
            return std::nullopt;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("--%1 needs a value").arg(arg);
                return std::nullopt;
            }
            value = args[++i];
        }
        // Only --row may repeat; its values are collected unparsed, while any other option given
        // twice ends the parse.
        if (arg == QLatin1String("row")) {
            o.rows << value;
        } else {
            if (o.values.contains(arg)) {
                error = QStringLiteral("--%1 is given twice").arg(arg);
                return std::nullopt;
            }
            o.values.insert(arg, value);
        }
    }
    return o;
}

// Reads a required option with QString::toInt and an inclusive range. An empty, non-numeric or
// out-of-range value gives one message naming the range: --marital 12 yields "--marital takes a
// whole number from 0 to 11".
std::optional<int> wholeNumber(const Options& o, const QString& name, int low, int high, QString& error)
{
    if (!o.values.contains(name)) {
        error = QStringLiteral("--%1 is required").arg(name);
        return std::nullopt;
    }
    bool ok = false;
    const int n = o.values.value(name).toInt(&ok);
    if (!ok || n < low || n > high) {
        error = QStringLiteral("--%1 takes a whole number from %2 to %3").arg(name).arg(low).arg(high);
        return std::nullopt;
    }
    return n;
}

// What a user can type into a box: digits, no more than the box takes.
bool typable(const QString& text, int maxLength, const QString& what, QString& error)
{
    // Only ASCII 0 to 9 pass. An empty text also passes, which is how an option empties its box.
    // "1.000" is refused at the dot.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            error = QStringLiteral("%1: only digits can be typed (\"%2\")").arg(what, text);
            return false;
        }
    }
    // A maxLength of zero or less means no limit; runStandard always passes 0.
    if (maxLength > 0 && text.size() > maxLength) {
        error = QStringLiteral("%1 takes at most %2 digits").arg(what).arg(maxLength);
        return false;
    }
    return true;
}

// Checks every option before building the calculator, so a bad call never reaches it. Then it
// replays a user's steps in order: the kind, the facility, the PTKP rule, the marital status, the
// typed boxes, and finally Hitung.
int runStandard(const QStringList& args)
{
    QString error;
    const auto parsed = parseOptions(
        args, {QStringLiteral("kind"), QStringLiteral("option"), QStringLiteral("ptkp-rule"),
               QStringLiteral("marital"), QStringLiteral("box0"), QStringLiteral("box1")},
        {}, error);
    if (!parsed)
        return usageError(error);
    const Options& o = *parsed;

    static const QHash<QString, TaxpayerKind> kinds = {{QStringLiteral("individual"), TaxpayerKind::Individual},
                                                      {QStringLiteral("company"), TaxpayerKind::Company},
                                                      {QStringLiteral("vat"), TaxpayerKind::Vat}};
    static const QHash<QString, CompanyFacility> options = {{QStringLiteral("2009"), CompanyFacility::Reduced2009},
                                                           {QStringLiteral("2010"), CompanyFacility::Reduced2010},
                                                           {QStringLiteral("none2009"), CompanyFacility::None2009},
                                                           {QStringLiteral("none2010"), CompanyFacility::None2010}};
    // A missing --kind reads as an empty QString, which matches no key, so an absent kind and a
    // wrong word give the same message; --option works the same way.
    if (!kinds.contains(o.values.value(QStringLiteral("kind"))))
        return usageError(QStringLiteral("--kind takes individual, company or vat"));
    if (!options.contains(o.values.value(QStringLiteral("option"))))
        return usageError(QStringLiteral("--option takes 2009, 2010, none2009 or none2010"));
    const auto rule = wholeNumber(o, QStringLiteral("ptkp-rule"), 0, 2, error);
    if (!rule)
        return usageError(error);
    const auto marital = wholeNumber(o, QStringLiteral("marital"), 0, 11, error);
    if (!marital)
        return usageError(error);
    // parseOptions has no notion of required options, so box0 is demanded here; box1 stays
    // optional.
    if (!o.values.contains(QStringLiteral("box0")))
        return usageError(QStringLiteral("--box0 is required"));
    for (const char* box : {"box0", "box1"})
        if (o.values.contains(QLatin1String(box)) &&
            !typable(o.values.value(QLatin1String(box)), 0, QStringLiteral("--%1").arg(QLatin1String(box)), error))
            return usageError(error);

    StandardCalculator c(NumberStyle::fixed());
    const TaxpayerKind kind = kinds.value(o.values.value(QStringLiteral("kind")));
    // The kind is chosen first because the facility group's visibility is read after it. When the
    // group is hidden, --option has been checked but is not applied.
    c.chooseKind(kind);
    if (c.facilityGroupVisible())
        c.chooseFacility(options.value(o.values.value(QStringLiteral("option"))));
    c.setPtkpRule(*rule);
    c.setMaritalStatus(*marital);
    for (int box : {0, 1}) {
        const QString name = QStringLiteral("box%1").arg(box);
        if (!o.values.contains(name))
            continue;
        // A read-only box is skipped with a note on standard error and keeps its current text; the
        // run still goes on to Hitung.
        if (c.boxReadOnly(box)) {
            note(QStringLiteral("box %1 cannot be typed into here; it keeps \"%2\"").arg(box).arg(c.text(box)));
            continue;
        }
        // focusIn, setText and focusOut bracket the text the way a user enters a box, types and
        // leaves it.
        c.focusIn(box);
        c.setText(box, o.values.value(name));
        c.focusOut(box);
    }
    // A message from Hitung replaces the figures and still counts as an answer, so the exit status
    // is 0.
    const Outcome outcome = c.hitung();
    if (outcome.message) {
        printMessage(*outcome.message);
        return 0;
    }
    // Only visible boxes are printed, by index, with the text as the calculator formats it under
    // NumberStyle::fixed().
    for (int box = 0; box < StandardCalculator::kBoxes; ++box)
        if (c.boxVisible(box))
            out(QStringLiteral("%1\t%2").arg(box).arg(c.text(box)));
    return 0;
}

// Follows the same shape as runStandard: parse, check every option and row, then replay the
// settings, the typing and Hitung on a fresh worksheet.
int runPph21(const QStringList& args)
{
    QString error;
    const auto parsed = parseOptions(args,
                                     {QStringLiteral("window"), QStringLiteral("npwp"), QStringLiteral("ptkp-rule"),
                                      QStringLiteral("marital"), QStringLiteral("first"), QStringLiteral("last"),
                                      QStringLiteral("status"), QStringLiteral("row")},
                                     {QStringLiteral("gross-up")}, error);
    if (!parsed)
        return usageError(error);
    const Options& o = *parsed;
    const QString windowName = o.values.value(QStringLiteral("window"));
    if (windowName != QLatin1String("monthly") && windowName != QLatin1String("final"))
        return usageError(QStringLiteral("--window takes monthly or final"));
    const Pph21Window window = windowName == QLatin1String("monthly") ? Pph21Window::Monthly : Pph21Window::FinalPeriod;
    const auto npwp = wholeNumber(o, QStringLiteral("npwp"), 0, 1, error);
    // Each check runs only if the previous one succeeded. error therefore holds the first failure
    // only, and status is nullopt whenever any earlier check failed, so one test covers them all.
    const auto rule = npwp ? wholeNumber(o, QStringLiteral("ptkp-rule"), 0, 2, error) : std::nullopt;
    const auto marital = rule ? wholeNumber(o, QStringLiteral("marital"), 0, 11, error) : std::nullopt;
    const auto first = marital ? wholeNumber(o, QStringLiteral("first"), 1, 12, error) : std::nullopt;
    const auto last = first ? wholeNumber(o, QStringLiteral("last"), 1, 12, error) : std::nullopt;
    // The status list has 3 entries in the monthly window and 5 in the final-period one, and 0
    // means none: --status 2 is accepted for both windows, --status 4 only for final.
    const int statusCount = window == Pph21Window::Monthly ? 3 : 5;
    const auto status = last ? wholeNumber(o, QStringLiteral("status"), 0, statusCount, error) : std::nullopt;
    if (!status)
        return usageError(error);

    // Rows typed, in the order given.
    QList<std::pair<int, QString>> typed;
    // Rows are checked before the worksheet exists, so a bad --row ends with exit 2 before any
    // window state is set. The '=' must follow at least one character: both "5" and "=5" give row
    // 0 with ok false and are refused.
    for (const QString& spec : o.rows) {
        const qsizetype eq = spec.indexOf(QLatin1Char('='));
        bool ok = false;
        const int row = eq > 0 ? spec.left(eq).toInt(&ok) : 0;
        if (!ok || row < 1 || row > Pph21Worksheet::kRows)
            return usageError(QStringLiteral("--row takes K=N with K from 1 to 24 (\"%1\")").arg(spec));
        // The value is everything after the first '=', possibly empty, which empties the row.
        const QString value = spec.mid(eq + 1);
        // The length limit comes from the worksheet's description of that row in this window;
        // typable ignores it when it is not positive.
        if (!typable(value, Pph21Worksheet::row(window, row).maxLength, QStringLiteral("row %1").arg(row), error))
            return usageError(error);
        typed.append({row, value});
    }

    Pph21Worksheet w(window, NumberStyle::fixed());
    // NPWP, marital status and PTKP rule go in first. The first and last month follow, and either
    // can end the run with a message, which is printed with exit 0 like any answer of the window.
    w.setNpwp(*npwp);
    w.setMaritalStatus(*marital);
    w.setPtkpRule(*rule);
    if (auto m = w.setFirstMonth(*first)) {
        printMessage(*m);
        return 0;
    }
    if (auto m = w.setLastMonth(*last)) {
        printMessage(*m);
        return 0;
    }
    // The status is set only when it is nonzero. A nonzero status on a disabled list is a usage
    // error rather than being dropped silently.
    if (*status != 0) {
        if (!w.statusEnabled())
            return usageError(QStringLiteral("the status list is disabled for this period; give --status 0"));
        w.setStatus(*status);
    }
    if (o.flags.contains(QStringLiteral("gross-up")))
        w.chooseGrossUp(true);
    // Rows are typed in the order given, so a row given twice holds its later value at Hitung.
    // Locked rows are skipped with a note and keep their text.
    for (const auto& [row, value] : typed) {
        if (w.isLocked(row)) {
            note(QStringLiteral("row %1 cannot be typed into here; it keeps \"%2\"").arg(row).arg(w.text(row)));
            continue;
        }
        w.focusIn(row);
        w.setText(row, value);
        w.focusOut(row);
    }
    const Outcome outcome = w.hitung();
    if (outcome.message) {
        printMessage(*outcome.message);
        return 0;
    }
    // Unlike the standard calculator, every row from 1 to kRows is printed; only row 24 can carry
    // the red marker.
    for (int row = 1; row <= Pph21Worksheet::kRows; ++row) {
        QString line = QStringLiteral("%1\t%2").arg(row).arg(w.text(row));
        if (row == 24 && w.row24Red())
            line += QStringLiteral("\tred");
        out(line);
    }
    return 0;
}

} // namespace

// With no arguments the usage goes to standard error with exit 2, while --help or -h as the first
// argument prints it to standard output with exit 0. The program name and then the calculator name
// are stripped before a run function sees the rest.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.front() == QLatin1String("--help") || args.front() == QLatin1String("-h")) {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.front();
    if (command == QLatin1String("standard"))
        return runStandard(args.mid(1));
    if (command == QLatin1String("pph21"))
        return runPph21(args.mid(1));
    return usageError(QStringLiteral("unknown calculator \"%1\"").arg(command));
}
