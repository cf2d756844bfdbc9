// Build tool: draws the program's SVG artwork at the sizes the windows ask
// for and writes the pixels as C++ source, so that the program shows its
// images without loading Qt's SVG plug-ins or drawing a path at start.
//
// bake_artwork <out.cpp> <name>=<file.svg>@<size>,<size>... ...
//
// Each image is drawn as Qt's SVG icon engine draws it: a square of
// premultiplied ARGB pixels, cleared, with the whole drawing scaled into it.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

struct Drawing {
    QString name;
    int size = 0;
    QImage image;
};

QImage Draw(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// Parses "<name>=<file.svg>@<size>,<size>..." and draws every size.
bool DrawAll(const QString& argument, std::vector<Drawing>& drawings)
{
    const qsizetype equals = argument.indexOf(u'=');
    const qsizetype at = argument.lastIndexOf(u'@');
    if (equals <= 0 || at <= equals) {
        std::fprintf(stderr, "bake_artwork: expected <name>=<file.svg>@<sizes>: %s\n", qPrintable(argument));
        return false;
    }
    const QString name = argument.left(equals);
    const QString file = argument.mid(equals + 1, at - equals - 1);
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || renderer.defaultSize().width() != renderer.defaultSize().height()) {
        std::fprintf(stderr, "bake_artwork: %s is no square SVG drawing\n", qPrintable(file));
        return false;
    }
    for (const QString& text : argument.mid(at + 1).split(u',')) {
        bool number = false;
        const int size = text.toInt(&number);
        if (!number || size <= 0 || size > 512) {
            std::fprintf(stderr, "bake_artwork: bad size '%s' for %s\n", qPrintable(text), qPrintable(name));
            return false;
        }
        drawings.push_back({name, size, Draw(renderer, size)});
    }
    return true;
}

QByteArray Source(std::vector<Drawing>& drawings)
{
    // The pixels go smallest size first: the images of the sizes a window
    // shows at start lie together in the program.
    std::stable_sort(drawings.begin(), drawings.end(),
                     [](const Drawing& a, const Drawing& b) { return a.size < b.size; });
    std::vector<std::size_t> offsets;
    QByteArray pixels;
    std::size_t offset = 0;
    char number[16];
    for (const Drawing& drawing : drawings) {
        offsets.push_back(offset);
        for (int y = 0; y < drawing.size; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(drawing.image.constScanLine(y));
            for (int x = 0; x < drawing.size; ++x) {
                std::snprintf(number, sizeof number, "0x%08xu,", row[x]);
                pixels += number;
                pixels += (++offset % 8 == 0) ? '\n' : ' ';
            }
        }
    }

    // The list of images goes by name, then by size.
    std::vector<std::size_t> order(drawings.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(drawings[a].name, drawings[a].size) < std::tie(drawings[b].name, drawings[b].size);
    });
    QByteArray images;
    for (const std::size_t i : order)
        images += QStringLiteral("    {\"%1\", %2, kPixels + %3},\n")
                      .arg(drawings[i].name)
                      .arg(drawings[i].size)
                      .arg(offsets[i])
                      .toUtf8();

    return "// Drawn by bake_artwork from the SVG files in resources/icons.\n"
           "#include \"resources/baked_artwork.h\"\n\n"
           "namespace kavel {\nnamespace {\n\n"
           "const std::uint32_t kPixels[] = {\n" +
           pixels +
           "};\n\n"
           "constexpr BakedImage kImages[] = {\n" +
           images +
           "};\n\n"
           "}  // namespace\n\n"
           "std::span<const BakedImage> BakedArtwork()\n{\n    return kImages;\n}\n\n"
           "}  // namespace kavel\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: bake_artwork <out.cpp> <name>=<file.svg>@<size>,<size>... ...\n", stderr);
        return 2;
    }
    std::vector<Drawing> drawings;
    for (int i = 2; i < argc; ++i)
        if (!DrawAll(QString::fromLocal8Bit(argv[i]), drawings))
            return 1;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(Source(drawings)) < 0 || !out.flush()) {
        std::fprintf(stderr, "bake_artwork: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
