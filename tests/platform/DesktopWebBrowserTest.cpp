/*
 * Checks that the desktop web browser service hands only web addresses to the desktop. UrlCatcher
 * registers itself as the QDesktopServices handler for five schemes, so any URL of those schemes
 * that reaches QDesktopServices::openUrl is recorded in urls instead of launched. The test opens
 * file, path, script, desktop-entry, ftp and empty text and expects nothing caught. It then
 * expects an https address as given and a bare www host with http prepended.
 */
#include "platform/desktop/DesktopWebBrowser.h"
#include "platform/Service.h"
#include "tests/support/TestEnvironment.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's handlers, so nothing is launched.
class UrlCatcher final : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        // setUrlHandler calls the slot by its name, so catchUrl must stay a slot; Q_OBJECT and the
        // moc include at the end provide it.
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "catchUrl");
    }
    ~UrlCatcher() override
    {
        // Unsetting keeps the desktop from calling into a destroyed object after the test.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_DISABLE_COPY_MOVE(UrlCatcher)

    QList<QUrl> urls;

public slots:
    void catchUrl(const QUrl& url) { urls.append(url); }

private:
    // file, javascript and ftp are caught too, so a non-web address wrongly passed on shows up in
    // urls rather than being opened.
    const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                 QStringLiteral("javascript"), QStringLiteral("ftp")};
};

TEST(DesktopWebBrowser, HandsOnlyWebAddressesToTheDesktop)
{
    UrlCatcher catcher;
    platform::WebBrowser& browser = platform::service<platform::WebBrowser>();
    // Without this check the test could pass against a different WebBrowser implementation.
    ASSERT_NE(dynamic_cast<platform::DesktopWebBrowser*>(&browser), nullptr);

    for (const QString& text : {QStringLiteral("file:///etc/passwd"), QStringLiteral("/usr/bin/xterm"),
                                QStringLiteral("javascript:"), QStringLiteral("x.desktop"),
                                QStringLiteral("ftp://example.org/"), QString()})
        browser.open(text);
    EXPECT_TRUE(catcher.urls.isEmpty());

    browser.open(QStringLiteral("https://example.org/a"));
    browser.open(QStringLiteral("www.example.org"));
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/a")),
                                         QUrl(QStringLiteral("http://www.example.org"))}));
}

} // namespace

#include "DesktopWebBrowserTest.moc"
