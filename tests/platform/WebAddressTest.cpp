#include "platform/desktop/WebAddress.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

using platform::webAddressUrl;

namespace {

struct AddressCase {
    const char* text;
    const char* url; // empty: not a web address
};

TEST(WebAddress, OnlyHttpAndHttpsAddressesAndBareWwwOnesAreWebAddresses)
{
    // The scheme and host are lowercased, and surrounding blanks are trimmed. Spaces and quotes in
    // the path are percent-encoded, while a blank in the host, a line break, a non-numeric port or
    // a missing "//" refuse the address.
    const std::vector<AddressCase> cases = {
        {"http://www.example.org/stats/", "http://www.example.org/stats/"},
        {"https://example.org", "https://example.org"},
        {"HTTP://x", "http://x"},
        {" http://x ", "http://x"},
        {"www.example.org", "http://www.example.org"},
        {"WWW.Example.org/a", "http://www.example.org/a"},
        {"www.example.org/a b", "http://www.example.org/a%20b"},
        {"http://x/a\"b c", "http://x/a%22b%20c"},
        {"wwwx.org", ""},
        {"example.org", ""},
        {"javascript:alert(1)", ""},
        {"javascript:", ""},
        {"file:///etc/passwd", ""},
        {"FILE:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"C:\\tmp\\webstats.txt", ""},
        {"x.desktop", ""},
        {"xterm -e sh", ""},
        {"ftp://example.org/webstats.txt", ""},
        {"mailto:someone@example.org", ""},
        {"", ""},
        {"   ", ""},
        {"http://", ""},
        {"http:x", ""},
        {"http:/x", ""},
        {"//example.org", ""},
        {"http://a b.org/", ""},
        {"http://x\n--y", ""},
        {"www.example.org:port", ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = webAddressUrl(QString::fromUtf8(c.text));
        if (*c.url == '\0') {
            // gtest builds this message only when the check fails, which is when `url` holds a
            // value.
            EXPECT_FALSE(url.has_value()) << url->toString(QUrl::FullyEncoded).toStdString();
        } else {
            ASSERT_TRUE(url.has_value());
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(c.url));
        }
    }
}

} // namespace
