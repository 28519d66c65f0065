// vestara-rtf: look inside an RTF document the way the program reads it.
//   vestara-rtf text FILE              plain text in UTF-8, one paragraph a line
//   vestara-rtf html FILE              the document as HTML
//   vestara-rtf roundtrip FILE         the document written back as RTF
//   vestara-rtf png FILE OUT.png [W]   the document drawn W pixels wide (default 800)
#include "richtext/rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: vestara-rtf text|html|roundtrip FILE\n"
               "       vestara-rtf png FILE OUT.png [WIDTH]\n",
               stderr);
    return 2;
}

void writeOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // A command-line tool: draw without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString command = args.at(1);
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vestara-rtf: cannot open %s: %s\n", qPrintable(args.at(2)),
                     qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray rtf = file.readAll();
    // Every command refuses bytes that are not RTF (the reader's own test: "{\rtf", after an
    // optional byte-order mark and blanks), rather than printing nothing and saying "done".
    QByteArrayView head(rtf);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    while (!head.isEmpty() && (head.front() == ' ' || (head.front() >= '\t' && head.front() <= '\r')))
        head = head.sliced(1);
    if (!head.startsWith("{\\rtf")) {
        std::fprintf(stderr, "vestara-rtf: %s is not an RTF document\n", qPrintable(args.at(2)));
        return 1;
    }

    if (command == QLatin1String("text")) {
        // The control's text separates paragraphs with CR LF; a terminal wants LF.
        QString text = richtext::plainTextFromRtf(rtf);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        writeOut(text.toUtf8());
        writeOut("\n");
        return 0;
    }
    QTextDocument document;
    const richtext::ReadResult result = richtext::readRtf(rtf, &document);
    if (!result.ok) {
        std::fprintf(stderr, "vestara-rtf: %s is not an RTF document\n", qPrintable(args.at(2)));
        return 1;
    }
    if (!result.warning.isEmpty())
        std::fprintf(stderr, "vestara-rtf: %s\n", qPrintable(result.warning));
    if (command == QLatin1String("html")) {
        writeOut(document.toHtml().toUtf8());
        return 0;
    }
    if (command == QLatin1String("roundtrip")) {
        writeOut(richtext::writeRtf(document, result.sections));
        return 0;
    }
    if (command == QLatin1String("png") && args.size() >= 4) {
        const int width = args.size() >= 5 ? std::max(100, args.at(4).toInt()) : 800;
        document.setTextWidth(width);
        const QSizeF size = document.size();
        QImage image(width, std::min(20000, int(size.height()) + 1), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.drawContents(&painter);
        painter.end();
        if (!image.save(args.at(3))) {
            std::fprintf(stderr, "vestara-rtf: cannot write %s\n", qPrintable(args.at(3)));
            return 1;
        }
        return 0;
    }
    return usage();
}
