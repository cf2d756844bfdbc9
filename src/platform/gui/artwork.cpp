/*
 * Looks up the drawings baked into the program by name and turns them into a QIcon whose engine
 * makes each pixmap on request. The engine picks the smallest drawing at least as large as the
 * asked side and scales it only when the sizes differ. It keeps every pixmap it made, one per side
 * and mode. For any mode other than Normal, without a selected drawing, the style derives the
 * pixmap from the normal one.
 */
#include "platform/gui/artwork.h"

#include "resources/baked_artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <span>
#include <vector>

namespace kavel {
namespace {

// Compares a drawing's name with a name, either way round. The search takes
// iterators, not std::ranges: clang 14, which builds the fuzz targets, cannot
// compile libstdc++ 12's std::ranges::subrange.
struct ByName {
    bool operator()(const BakedImage& image, std::string_view name) const { return image.name < name; }
    bool operator()(std::string_view name, const BakedImage& image) const { return name < image.name; }
};

// The drawings of one artwork, smallest first.
std::span<const BakedImage> DrawingsOf(std::string_view name)
{
    const std::span<const BakedImage> all = BakedArtwork();
    // equal_range needs the baked table sorted by name. A missing name gives an empty span, which
    // IconOf turns into a null icon.
    const auto [first, last] = std::equal_range(all.begin(), all.end(), name, ByName{});
    if (first == last)
        qWarning("no artwork named %.*s", static_cast<int>(name.size()), name.data());
    return {first, last};
}

class ArtworkIconEngine final : public QIconEngine {
public:
    ArtworkIconEngine(std::span<const BakedImage> normal, std::span<const BakedImage> selected)
        : m_normal(normal), m_selected(selected)
    {
    }

    // The state is ignored, and the side is the shorter edge, so a 32×24 request is answered with
    // a 24-pixel square. Made pixmaps are searched in order of making.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        for (const Made& made : m_made)
            if (made.side == side && made.mode == mode)
                return made.pixmap;
        QPixmap pixmap = Make(side, mode);
        // The pixmap is stored, so a later call with the same side and mode returns it without
        // scaling again.
        m_made.push_back({side, mode, pixmap});
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        // Matches pixmap(): always a square of the shorter edge, or an invalid size when an edge
        // is zero or less.
        const int side = std::min(size.width(), size.height());
        return side > 0 ? QSize(side, side) : QSize();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        // Asking in device pixels makes a 16-pixel rect on a screen of ratio 2 use a 32-pixel
        // drawing. drawPixmap then fits it back into the rect.
        if (painter->device() != nullptr)
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QString key() const override { return QStringLiteral("kavel-artwork"); }
    // The copy shares the spans but starts with no made pixmaps.
    QIconEngine* clone() const override { return new ArtworkIconEngine(m_normal, m_selected); }

private:
    struct Made {
        int side;
        QIcon::Mode mode;
        QPixmap pixmap;
    };

    QPixmap Make(int side, QIcon::Mode mode) const
    {
        // A selected drawing is used only in Selected mode and only when one was given; every
        // other case starts from the normal drawings.
        const bool ownDrawing = mode == QIcon::Selected && !m_selected.empty();
        const std::span<const BakedImage> drawings = ownDrawing ? m_selected : m_normal;
        // With drawings of 16, 24 and 32 pixels, side 20 takes the 24 and scales it down. Side 48
        // finds none and falls back to back(), the 32, scaled up.
        const auto larger = std::find_if(drawings.begin(), drawings.end(),
                                         [side](const BakedImage& image) { return image.size >= side; });
        const BakedImage& drawing = larger != drawings.end() ? *larger : drawings.back();
        // The pixels are read as a square of premultiplied ARGB32, drawing.size pixels on each
        // side.
        const QImage image(reinterpret_cast<const uchar*>(drawing.pixels), drawing.size, drawing.size,
                           QImage::Format_ARGB32_Premultiplied);
        QPixmap pixmap = QPixmap::fromImage(
            drawing.size == side ? image : image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (mode == QIcon::Normal || ownDrawing)
            return pixmap;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    std::span<const BakedImage> m_normal;
    std::span<const BakedImage> m_selected;
    std::vector<Made> m_made;
};

QIcon IconOf(std::span<const BakedImage> normal, std::span<const BakedImage> selected)
{
    // DrawingsOf has already warned; a null icon lets callers go on.
    if (normal.empty())
        return {};
    return QIcon(new ArtworkIconEngine(normal, selected));
}

}  // namespace

QIcon ArtworkIcon(std::string_view name)
{
    // An empty selected span makes Selected mode fall back to the style's version of the normal
    // drawing.
    return IconOf(DrawingsOf(name), {});
}

QIcon ArtworkIcon(std::string_view name, std::string_view selectedName)
{
    return IconOf(DrawingsOf(name), DrawingsOf(selectedName));
}

}  // namespace kavel
