// Every image of the program loads from the resources and draws something
// at the sizes the toolbar, tree and list use; the blank row image draws
// nothing.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

// Each name is looked up as :/kavel/icons/<name>.svg; list-3-blank is the one entry expected to
// draw no pixel at all.
const char* const kIcons[] = {
    "app",
    "group-add", "user-add", "export", "search", "mail", "url", "help",
    "tree-0-root", "tree-1-root-selected", "tree-2", "tree-3-group",
    "tree-4-group-selected", "tree-5", "tree-6", "tree-7",
    "list-0-unknown", "list-1-male", "list-2-female", "list-3-blank",
    "drag", "no-drop",
};

// Counts pixels whose alpha is above zero; the caller converts to Format_ARGB32 first, so pixel()
// yields the alpha channel directly.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

class ResourceIcon : public ::testing::TestWithParam<const char*> {};

TEST_P(ResourceIcon, DrawsAtEverySize)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString path = QStringLiteral(":/kavel/icons/%1.svg").arg(name);
    const bool blank = name == QLatin1String("list-3-blank");

    const QIcon icon(path);
    for (const int size : {16, 20, 24, 32}) {
        SCOPED_TRACE(size);
        // Two routes are checked: QIcon renders the SVG at the asked size, while QPixmap loads it
        // at its own size and scaled() stretches it, so both must come out size by size.
        const QPixmap fromIcon = icon.pixmap(QSize(size, size));
        const QPixmap fromFile = QPixmap(path).scaled(size, size);
        for (const QPixmap& pixmap : {fromIcon, fromFile}) {
            ASSERT_FALSE(pixmap.isNull()) << path.toStdString();
            EXPECT_EQ(pixmap.size(), QSize(size, size));
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            if (blank)
                EXPECT_EQ(OpaquePixels(image), 0);
            else
                EXPECT_GT(OpaquePixels(image), size * size / 8) << path.toStdString();
        }
    }
}

// GoogleTest names may hold only letters, digits and underscores, so each hyphen in the icon name
// becomes an underscore in the test name.
INSTANTIATE_TEST_SUITE_P(Kavel, ResourceIcon, ::testing::ValuesIn(kIcons),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
