// The icons show the artwork exactly as its SVG files draw it, at every size
// drawn when the program was built; other sizes and modes are made from
// those drawings as Qt makes them for any icon.

#include "platform/gui/artwork.h"
#include "resources/baked_artwork.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <string>

namespace kavel {
namespace {

// Both sides of each comparison are converted to premultiplied ARGB so that they share one pixel
// format.
QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the SVG stretched over a size-by-size square.
QImage FromSvg(const QString& name, int size)
{
    QSvgRenderer renderer(QStringLiteral(KAVEL_ARTWORK_FOLDER "/%1.svg").arg(name));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // QImage memory starts uninitialised, so it is first cleared to fully transparent pixels.
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Counts pixels with any alpha at all, not only fully opaque ones.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The pixmap the current style makes for a mode from the normal pixmap, using the application
// palette.
QPixmap Generated(QIcon::Mode mode, const QPixmap& normal)
{
    QStyleOption option(0);
    option.palette = QGuiApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, normal, &option);
}

TEST(Artwork, EverySvgFileIsDrawnAtItsSizesExactlyAsTheSvgDraws)
{
    const QStringList files = QDir(QStringLiteral(KAVEL_ARTWORK_FOLDER)).entryList({"*.svg"});
    // The artwork folder must hold exactly 22 SVG files.
    ASSERT_EQ(files.size(), 22);
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        const std::string key = name.toStdString();
        SCOPED_TRACE(key);
        const QIcon icon = ArtworkIcon(key);
        ASSERT_FALSE(icon.isNull());
        int sizes = 0;
        // Each baked drawing with this name is one size. Every name needs at least two sizes, and
        // each must equal a fresh render of its SVG.
        for (const BakedImage& drawing : BakedArtwork()) {
            if (drawing.name != key)
                continue;
            SCOPED_TRACE(drawing.size);
            ++sizes;
            const QImage shown = Pixels(icon.pixmap(QSize(drawing.size, drawing.size)));
            EXPECT_EQ(shown, FromSvg(name, drawing.size));
            // list-3-blank must be fully transparent. Every other drawing must cover more than an
            // eighth of its square, for example more than 400/8 = 50 pixels at size 20.
            if (name == QLatin1String("list-3-blank"))
                EXPECT_EQ(OpaquePixels(shown), 0);
            else
                EXPECT_GT(OpaquePixels(shown), drawing.size * drawing.size / 8);
        }
        EXPECT_GE(sizes, 2);
    }
}

TEST(Artwork, SizesBetweenDrawingsAreScaledFromTheNextLarger)
{
    const QIcon icon = ArtworkIcon("help");
    const QImage drawn32 = FromSvg("help", 32);
    EXPECT_EQ(Pixels(icon.pixmap(QSize(24, 24))),
              drawn32.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The size 30 by 24 gives a 24-by-24 square: the icon fits the smaller side.
    EXPECT_EQ(icon.actualSize(QSize(30, 24)), QSize(24, 24));

    const QImage large = Pixels(icon.pixmap(QSize(64, 64)));
    // 64 is larger than any drawing of help, so the 40-pixel drawing is scaled up.
    EXPECT_EQ(large, FromSvg("help", 40).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

TEST(Artwork, HighDensityScreensGetTheDoubleSizeDrawing)
{
    // At device pixel ratio 2, a 20-pixel request uses the 40-pixel drawing and is marked with
    // ratio 2.
    const QPixmap pixmap = ArtworkIcon("user-add").pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(Pixels(pixmap), FromSvg("user-add", 40));
}

TEST(Artwork, ModesWithoutADrawingOfTheirOwnAreMadeByTheStyle)
{
    const QIcon icon = ArtworkIcon("search");
    const QPixmap normal = icon.pixmap(QSize(20, 20));
    for (const QIcon::Mode mode : {QIcon::Disabled, QIcon::Selected}) {
        SCOPED_TRACE(mode);
        const QImage made = Pixels(icon.pixmap(QSize(20, 20), mode));
        EXPECT_EQ(made, Pixels(Generated(mode, normal)));
        // Also checks that the mode really changed the pixels.
        EXPECT_NE(made, Pixels(normal));
    }
}

TEST(Artwork, ASelectedTreeNodeShowsItsOwnDrawing)
{
    // The second name supplies the Selected mode; the other modes use the first.
    const QIcon node = ArtworkIcon("tree-3-group", "tree-4-group-selected");
    EXPECT_EQ(Pixels(node.pixmap(QSize(20, 20))), FromSvg("tree-3-group", 20));
    EXPECT_EQ(Pixels(node.pixmap(QSize(20, 20), QIcon::Selected)), FromSvg("tree-4-group-selected", 20));
    EXPECT_EQ(Pixels(node.pixmap(QSize(20, 20), QIcon::Disabled)),
              Pixels(Generated(QIcon::Disabled, node.pixmap(QSize(20, 20)))));
}

TEST(Artwork, AnUnknownNameGivesANullIcon)
{
    EXPECT_TRUE(ArtworkIcon("no-such-artwork").isNull());
    // An unknown normal drawing gives a null icon even when the selected drawing exists. An
    // unknown selected drawing falls back to the style's generated pixmap.
    EXPECT_TRUE(ArtworkIcon("no-such-artwork", "tree-1-root-selected").isNull());
    const QIcon withoutSelected = ArtworkIcon("tree-0-root", "no-such-artwork");
    EXPECT_EQ(Pixels(withoutSelected.pixmap(QSize(20, 20), QIcon::Selected)),
              Pixels(Generated(QIcon::Selected, withoutSelected.pixmap(QSize(20, 20)))));
}

}  // namespace
}  // namespace kavel
